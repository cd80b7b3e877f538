// Inverse normal distribution function dst[i] = cdfnorminv(src[i]) = -sqrt(2) erfcinv(2 src[i]) at three
// accuracies, single and double precision: the ErfcInv method on x = 2p (exact) with tables of their
// own (fits of -sqrt(2) erfcinv(z)/(z - 1)), so G > 0 and the sign comes from 2p - 1; p = 0.5 gives +0.
//
// Central range: 2^-54 <= p < 1 (double), 2^-25 <= p < 1 (single). Below it, both precisions take the
// double far tail dCdfNormInv_Tail; the poles 0 and 1, NaN and the domain are per-element rules. Every
// kernel computes under the caller's rounding and denormal modes (EnvMasksOnly), except that a subnormal
// float reaches the tail as itself: it is widened from its bit pattern, since the conversion instruction
// would read it as zero under the caller's denormals-are-zero and the tail is defined for p > 0 only.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/erfinv_common.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace erfinv {
namespace {

// The per-element rules of the single kernels, on the bit pattern b of p: the tail for 0 < p < 2^-25
// (in double, rounded once), the poles, NaN, the domain.
int32_t sCdfNormInv_SC(const float* pp, float* slot) {
  const float p = *pp;
  const uint32_t b = simd::bitsOf(p);
  if (b - 1u < 0x3F7FFFFFu) {
    *slot = static_cast<float>(dCdfNormInv_Tail(widenExact(p)));
    return 0;
  }
  if ((b & 0x7FFFFFFFu) == 0 || b == 0x3F800000u) {
    *slot = b == 0x3F800000u ? infF() : -infF();
    return StatusCode(WarnSingularity);
  }
  if ((b & 0x7FFFFFFFu) > 0x7F800000u) {
    *slot = quieted(p);
    return 0;
  }
  *slot = defaultNaNF();
  return StatusCode(WarnDomain);
}

}  // namespace
}  // namespace erfinv
}  // namespace vm

#define WYQ_CDFNORMINV_KERNEL(name, T, K, text)                                                        \
  StatusCode name(const vm::ErrorSink& k, const T* s, T* d, int32_t n) {                               \
    return vm::runMaskedUnary<vm::LaneKernel<vm::erfinv::K>, vm::EnvMasksOnly>(k, text, s, d, n);       \
  }
#define WYQ_CDFNORMINV_FLOAT(level) InverseFloat<vm::erfinv::Level::level, true, vm::erfinv::sCdfNormInv_SC>
#define WYQ_CDFNORMINV_DOUBLE(level) InverseDouble<vm::erfinv::Level::level, true>
WYQ_CDFNORMINV_KERNEL(own_wyqs_sCdfNormInv_R2LAynn, Wyq32f, WYQ_CDFNORMINV_FLOAT(LA), "CdfNormInv 32f LA")
WYQ_CDFNORMINV_KERNEL(own_wyqs_sCdfNormInv_R2HAynn, Wyq32f, WYQ_CDFNORMINV_FLOAT(HA), "CdfNormInv 32f HA")
WYQ_CDFNORMINV_KERNEL(own_wyqs_sCdfNormInv_R2EPnnn, Wyq32f, WYQ_CDFNORMINV_FLOAT(EP), "CdfNormInv 32f EP")
WYQ_CDFNORMINV_KERNEL(own_wyqs_dCdfNormInv_R2LAynn, Wyq64f, WYQ_CDFNORMINV_DOUBLE(LA), "CdfNormInv 64f LA")
WYQ_CDFNORMINV_KERNEL(own_wyqs_dCdfNormInv_R2HAynn, Wyq64f, WYQ_CDFNORMINV_DOUBLE(HA), "CdfNormInv 64f HA")
WYQ_CDFNORMINV_KERNEL(own_wyqs_dCdfNormInv_R2EPnnn, Wyq64f, WYQ_CDFNORMINV_DOUBLE(EP), "CdfNormInv 64f EP")
#undef WYQ_CDFNORMINV_FLOAT
#undef WYQ_CDFNORMINV_DOUBLE
#undef WYQ_CDFNORMINV_KERNEL

WYQ_NS_END

WYQ_VM_EXPORT(sCdfNormInv)
WYQ_VM_EXPORT(dCdfNormInv)
