// Composites of 16u and 16s images.
#include "vision/morph/advanced_ops.h"

WYQ_ADV_ROW(16u, C1, Wyq16u, 1, 5, GradValueAlign, Wyq16u, &borderValue, WYQ_ADV_BYVAL)
WYQ_ADV_ROW(16s, C1, Wyq16s, 1, 7, GradValueAlign, Wyq16s, &borderValue, WYQ_ADV_BYVAL)
