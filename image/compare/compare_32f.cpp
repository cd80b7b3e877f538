// Comparisons of single-precision images, with images and with per-channel constants, exact (ordered) and
// within a tolerance, in every layout.
#include "image/compare/entries.h"

// Expands into the exported 32f entry points, each a thin wrapper that passes its arguments to the
// shared templates, which check them and write one mask byte per pixel, 255 or 0. The C1 constant
// arrives by value and is passed on by address, so only the array forms can fail on a null value
// pointer. Exact and tolerant equality differ on infinities: two equal ones give 255 under CmpEQ
// but 0 within any eps, because their difference is NaN. A NaN eps passes the check and yields an
// all-zero mask.
WYQ_ICMP_TYPE(32f)

#define WYQ_ICMP_EPS(L, VALUE, VP)                                                                              \
  extern "C" StatusCode WYQ_FN(wyqiCompareEqualEps_32f_##L##R)(const Wyq32f* src1, int32_t src1Step,           \
                                                               const Wyq32f* src2, int32_t src2Step, Wyq8u* dst, \
                                                               int32_t dstStep, Size2D roiSize, Wyq32f eps) {    \
    return wyq_icmp::equalEps<wyq_icmp::Lay::L>(src1, src1Step, src2, src2Step, dst, dstStep, roiSize, eps);     \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiCompareEqualEps_32f_##L##R);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiCompareEqualEpsC_32f_##L##R)(const Wyq32f* src, int32_t srcStep, VALUE,       \
                                                                Wyq8u* dst, int32_t dstStep, Size2D roiSize,     \
                                                                Wyq32f eps) {                                    \
    return wyq_icmp::equalEpsConst<wyq_icmp::Lay::L>(src, srcStep, VP, dst, dstStep, roiSize, eps);              \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiCompareEqualEpsC_32f_##L##R);

WYQ_ICMP_EPS(C1, Wyq32f value, &value)
WYQ_ICMP_EPS(C3, const Wyq32f value[3], value)
WYQ_ICMP_EPS(AC4, const Wyq32f value[3], value)
WYQ_ICMP_EPS(C4, const Wyq32f value[4], value)
