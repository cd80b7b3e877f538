// Scaling with constants from double-precision sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"


using namespace wyq::WYQ_CODE;

WYQ_SCALEC_ENTRY(64f8u, 64f, 8u, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f8s, 64f, 8s, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f16u, 64f, 16u, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f16s, 64f, 16s, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f32s, 64f, 32s, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f32f, 64f, 32f, WYQ_SC_NONE)
WYQ_SCALEC_ENTRY(64f, 64f, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(64f)
