// Scaling with constants from single-precision sources: the seven pairs and the in-place form.
#include "image/scale/scalec.h"

// Scales 32f pixels through scaleC or, for identity constants and a destination other than 64f,
// hands the call to an entry declared here.
WYQ_DECLARE_ENTRY(wyqiConvert_32f16s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f16u_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f32s_C1RSfs)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8s_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_32f8u_C1R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)

using namespace wyq::WYQ_CODE;

// Shortcuts to integers pass RoundNear themselves, while scaled calls round in the caller's mode.
// A NaN that is scaled stores the lowest value: 0 in 8u, -128 in 8s.
WYQ_SCALEC_ENTRY(32f8u, 32f, 8u, WYQ_SC_NEAR(wyqiConvert_32f8u_C1R))
WYQ_SCALEC_ENTRY(32f8s, 32f, 8s, WYQ_SC_NEAR(wyqiConvert_32f8s_C1R))
WYQ_SCALEC_ENTRY(32f16u, 32f, 16u, WYQ_SC_NEAR(wyqiConvert_32f16u_C1R))
WYQ_SCALEC_ENTRY(32f16s, 32f, 16s, WYQ_SC_NEAR(wyqiConvert_32f16s_C1R))
WYQ_SCALEC_ENTRY(32f32s, 32f, 32s, WYQ_SC_SFS(wyqiConvert_32f32s_C1RSfs))
WYQ_SCALEC_ENTRY(32f, 32f, 32f, WYQ_SC_COPY(wyqiCopy_32f_C1R, Wyq32f))
WYQ_SCALEC_ENTRY(32f64f, 32f, 64f, WYQ_SC_NONE)
WYQ_SCALEC_INPLACE(32f)
