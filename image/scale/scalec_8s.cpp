// Scaling with constants from 8-bit signed sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Scales 8s pixels through scaleC, while identity constants lead to the entries declared here for
// all destinations but 64f.
WYQ_DECLARE_ENTRY(wyqiConvert_8s16s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8s16u_C1Rs)
WYQ_DECLARE_ENTRY(wyqiConvert_8s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8s32s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8s8u_C1Rs)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)

using namespace wyq::WYQ_CODE;

// Negative results saturate to 0 in unsigned destinations, so an offset is needed to keep them: m
// = 1, a = 128 maps -128 to 0 and 127 to 255.
WYQ_SCALEC_ENTRY(8s8u, 8s, 8u, WYQ_SC_CONV(wyqiConvert_8s8u_C1Rs))
WYQ_SCALEC_ENTRY(8s, 8s, 8s, WYQ_SC_COPY(wyqiCopy_8u_C1R, Wyq8u))
WYQ_SCALEC_ENTRY(8s16u, 8s, 16u, WYQ_SC_CONV(wyqiConvert_8s16u_C1Rs))
WYQ_SCALEC_ENTRY(8s16s, 8s, 16s, WYQ_SC_CONV(wyqiConvert_8s16s_C1R))
WYQ_SCALEC_ENTRY(8s32s, 8s, 32s, WYQ_SC_CONV(wyqiConvert_8s32s_C1R))
WYQ_SCALEC_ENTRY(8s32f, 8s, 32f, WYQ_SC_CONV(wyqiConvert_8s32f_C1R))
WYQ_SCALEC_ENTRY(8s64f, 8s, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(8s)
