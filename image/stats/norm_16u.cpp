// Norms of unsigned 16-bit images (the rules are in norm_int.h). Their checks test the steps before the
// size; the L1 norm of one image is its sum (wyqiSum_16u_*), after a test of the step that comes first.
#include "image/stats/norm_int.h"

WYQ_DECLARE_ENTRY(wyqiSum_16u_C1R)
WYQ_DECLARE_ENTRY(wyqiSum_16u_C3R)
WYQ_DECLARE_ENTRY(wyqiSum_16u_C4R)

#define WYQ_NORM_L1_16U(L, P)                                                                                \
  extern "C" StatusCode WYQ_FN(wyqiNorm_L1_16u_##L##R)(const Wyq16u* src, int32_t srcStep, Size2D roiSize, \
                                                       Wyq64f value[P]) {                                   \
    if (srcStep < 1) return ErrStep;                                                                        \
    return WYQ_FN(wyqiSum_16u_##L##R)(src, srcStep, roiSize, value);                                        \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiNorm_L1_16u_##L##R);

WYQ_NORM_INT_ONES(16u, Inf)
WYQ_NORM_L1_16U(C1, 1)
WYQ_NORM_L1_16U(C3, 3)
WYQ_NORM_L1_16U(C4, 4)
WYQ_NORM_INT_ONES(16u, L2)
WYQ_NORM_INT_LAYOUTS(16u, Inf)
WYQ_NORM_INT_LAYOUTS(16u, L1)
WYQ_NORM_INT_LAYOUTS(16u, L2)
