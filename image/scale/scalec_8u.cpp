// Scaling with constants from 8-bit unsigned sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Scales 8u pixels through scaleC, leaving identity constants to the entries declared here except
// when the destination is 64f.
WYQ_DECLARE_ENTRY(wyqiConvert_8u16s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8u16u_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8u32s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8u8s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_C1R)

using namespace wyq::WYQ_CODE;

// The in-place form calls the 8u entry, so it must stay below it. Its source and destination
// coincide, so unless the constants are the identity scaleC works one element at a time.
WYQ_SCALEC_ENTRY(8u, 8u, 8u, WYQ_SC_COPY(wyqiCopy_8u_C1R, Wyq8u))
WYQ_SCALEC_ENTRY(8u8s, 8u, 8s, WYQ_SC_SFS(wyqiConvert_8u8s_C1RSfs))
WYQ_SCALEC_ENTRY(8u16u, 8u, 16u, WYQ_SC_CONV(wyqiConvert_8u16u_C1R))
WYQ_SCALEC_ENTRY(8u16s, 8u, 16s, WYQ_SC_CONV(wyqiConvert_8u16s_C1R))
WYQ_SCALEC_ENTRY(8u32s, 8u, 32s, WYQ_SC_CONV(wyqiConvert_8u32s_C1R))
WYQ_SCALEC_ENTRY(8u32f, 8u, 32f, WYQ_SC_CONV(wyqiConvert_8u32f_C1R))
WYQ_SCALEC_ENTRY(8u64f, 8u, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(8u)
