// Separable filters of 8-bit sources, one, three and four channels.
#include "vision/filter/separable_rows.h"
#include "vision/filter/separable_entry.h"

WYQ_SEPARABLE(8u, Wyq8u, Wyq8u, int16_t, 1)
WYQ_SEPARABLE(8u, Wyq8u, Wyq8u, int16_t, 3)
WYQ_SEPARABLE(8u, Wyq8u, Wyq8u, int16_t, 4)
WYQ_SEPARABLE(8u16s, Wyq8u, Wyq16s, int16_t, 1)
WYQ_SEPARABLE(8u16s, Wyq8u, Wyq16s, int16_t, 3)
WYQ_SEPARABLE(8u16s, Wyq8u, Wyq16s, int16_t, 4)
