// Scaling with constants from 32-bit integer sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Scales 32s pixels through scaleC, with identity constants sent to the entries declared here
// unless the destination is 64f.
WYQ_DECLARE_ENTRY(wyqiConvert_32s16s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_32s16u_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_32s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32s8s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32s8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_32s_C1R)

using namespace wyq::WYQ_CODE;

// The 32s copy also keeps precision: 16777217 stays exact, while the fast path, rounding to
// nearest, would make it 16777216. Scaled calls need HintAccurate to keep every source bit.
WYQ_SCALEC_ENTRY(32s8u, 32s, 8u, WYQ_SC_CONV(wyqiConvert_32s8u_C1R))
WYQ_SCALEC_ENTRY(32s8s, 32s, 8s, WYQ_SC_CONV(wyqiConvert_32s8s_C1R))
WYQ_SCALEC_ENTRY(32s16u, 32s, 16u, WYQ_SC_SFS(wyqiConvert_32s16u_C1RSfs))
WYQ_SCALEC_ENTRY(32s16s, 32s, 16s, WYQ_SC_SFS(wyqiConvert_32s16s_C1RSfs))
WYQ_SCALEC_ENTRY(32s, 32s, 32s, WYQ_SC_COPY(wyqiCopy_32s_C1R, Wyq32s))
WYQ_SCALEC_ENTRY(32s32f, 32s, 32f, WYQ_SC_CONV(wyqiConvert_32s32f_C1R))
WYQ_SCALEC_ENTRY(32s64f, 32s, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(32s)
