// Composites of 32f images with one, three and four channels.
#include "vision/morph/advanced_ops.h"

WYQ_ADV_ROW(32f, C1, Wyq32f, 1, 13, GradAlign, Wyq32f, &borderValue, WYQ_ADV_BYVAL)
WYQ_ADV_ROW(32f, C3, Wyq32f, 3, 13, GradParseFirst, const Wyq32f*, borderValue, WYQ_ADV_BYPTR)
WYQ_ADV_ROW(32f, C4, Wyq32f, 4, 13, GradParseFirst, const Wyq32f*, borderValue, WYQ_ADV_BYPTR)
