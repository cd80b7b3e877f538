// Scaling with constants from 16-bit signed sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Exports the 16s scaling calls, which return through one of the conversion or copy entries
// declared here when the constants are the identity, and otherwise run scaleC.
WYQ_DECLARE_ENTRY(wyqiConvert_16s16u_C1Rs)
WYQ_DECLARE_ENTRY(wyqiConvert_16s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16s32s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16s8s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_16s8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_16s_C1R)

using namespace wyq::WYQ_CODE;

// The shortcut comes before scaleC's argument checks and drops the hint, so with m = 1 and a = 0
// the status is whatever the conversion returns.
WYQ_SCALEC_ENTRY(16s8u, 16s, 8u, WYQ_SC_CONV(wyqiConvert_16s8u_C1R))
WYQ_SCALEC_ENTRY(16s8s, 16s, 8s, WYQ_SC_SFS(wyqiConvert_16s8s_C1RSfs))
WYQ_SCALEC_ENTRY(16s16u, 16s, 16u, WYQ_SC_CONV(wyqiConvert_16s16u_C1Rs))
WYQ_SCALEC_ENTRY(16s, 16s, 16s, WYQ_SC_COPY(wyqiCopy_16s_C1R, Wyq16s))
WYQ_SCALEC_ENTRY(16s32s, 16s, 32s, WYQ_SC_CONV(wyqiConvert_16s32s_C1R))
WYQ_SCALEC_ENTRY(16s32f, 16s, 32f, WYQ_SC_CONV(wyqiConvert_16s32f_C1R))
WYQ_SCALEC_ENTRY(16s64f, 16s, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(16s)
