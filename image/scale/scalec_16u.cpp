// Scaling with constants from 16-bit unsigned sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Instantiates scaleC for 16u sources and diverts identity constants to the entries declared here,
// except for 64f, which takes the scaling path whatever the constants.
WYQ_DECLARE_ENTRY(wyqiConvert_16u16s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_16u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16u32s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16u8s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_16u8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_16s_C1R)

using namespace wyq::WYQ_CODE;

// The 16u copy can use the 16s entry because it moves bits, not values: 65535 travels as -1 and
// lands as 65535.
WYQ_SCALEC_ENTRY(16u8u, 16u, 8u, WYQ_SC_CONV(wyqiConvert_16u8u_C1R))
WYQ_SCALEC_ENTRY(16u8s, 16u, 8s, WYQ_SC_SFS(wyqiConvert_16u8s_C1RSfs))
WYQ_SCALEC_ENTRY(16u, 16u, 16u, WYQ_SC_COPY(wyqiCopy_16s_C1R, Wyq16s))
WYQ_SCALEC_ENTRY(16u16s, 16u, 16s, WYQ_SC_SFS(wyqiConvert_16u16s_C1RSfs))
WYQ_SCALEC_ENTRY(16u32s, 16u, 32s, WYQ_SC_CONV(wyqiConvert_16u32s_C1R))
WYQ_SCALEC_ENTRY(16u32f, 16u, 32f, WYQ_SC_CONV(wyqiConvert_16u32f_C1R))
WYQ_SCALEC_ENTRY(16u64f, 16u, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(16u)
