// Separable filters of 16-bit sources, one, three and four channels.
#include "vision/filter/separable_rows.h"
#include "vision/filter/separable_entry.h"

WYQ_SEPARABLE(16s, Wyq16s, Wyq16s, int16_t, 1)
WYQ_SEPARABLE(16s, Wyq16s, Wyq16s, int16_t, 3)
WYQ_SEPARABLE(16s, Wyq16s, Wyq16s, int16_t, 4)
WYQ_SEPARABLE(16u, Wyq16u, Wyq16u, float, 1)
WYQ_SEPARABLE(16u, Wyq16u, Wyq16u, float, 3)
WYQ_SEPARABLE(16u, Wyq16u, Wyq16u, float, 4)
