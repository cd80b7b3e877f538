// Separable filters of single-precision sources, one, three and four channels.
#include "vision/filter/separable_entry.h"

WYQ_SEPARABLE(32f, Wyq32f, Wyq32f, float, 1)
WYQ_SEPARABLE(32f, Wyq32f, Wyq32f, float, 3)
WYQ_SEPARABLE(32f, Wyq32f, Wyq32f, float, 4)
