// Composites of 8u images with one, three and four channels.
#include "vision/morph/advanced_ops.h"

WYQ_ADV_ROW(8u, C1, Wyq8u, 1, 1, GradValue, Wyq8u, &borderValue, WYQ_ADV_BYVAL)
WYQ_ADV_ROW(8u, C3, Wyq8u, 3, 1, GradValue, const Wyq8u*, borderValue, WYQ_ADV_BYPTR)
WYQ_ADV_ROW(8u, C4, Wyq8u, 4, 1, GradValue, const Wyq8u*, borderValue, WYQ_ADV_BYPTR)
