// The fixed thresholds of 32f images: every form, layout and in-place form.
#include "image/threshold/threshold.h"

WYQ_ITHR_TYPE(32f)
