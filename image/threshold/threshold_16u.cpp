// The fixed thresholds of 16u images: every form, layout and in-place form.
#include "image/threshold/threshold.h"

WYQ_ITHR_TYPE(16u)
