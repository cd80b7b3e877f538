// Inverse complementary error function dst[i] = erfcinv(src[i]) at three accuracies, single and double
// precision (the central method in erfinv_common.h).
//
// Double kernels: central range 2^-53 <= x < 2; everything else goes to the per-element fallback
// (the far tail below 2^-53, poles at 0 and 2, NaN, the domain). They compute under the caller's rounding
// and denormal modes: their frame sets only the exception masks (EnvMasksOnly). x = 1 gives -0.
// Single kernels: central range 2^-24 < x < 2 in the standard environment; the rare-lane routine has a
// double-precision tail method of its own (a logarithm, a square root and a rational function), rounded
// once to float. x = 1 gives +0 (a zero row).
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/erf/erfinv_common.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace erfinv {
namespace {

// The rare-lane routine of the single kernels: NaN, infinities, the poles 0 and 2, the domain, and the far
// tail 0 < x <= 2^-24 in double precision.
int32_t serfcinvRare(const float* px, float* slot) {
  const float x = *px;
  const uint32_t bx = simd::bitsOf(x);
  if ((bx & 0x7F800000u) == 0x7F800000u) {
    if (bx & 0x007FFFFFu) {
      *slot = quieted(x);
      return 0;
    }
    *slot = defaultNaNF();
    return StatusCode(WarnDomain);
  }
  const double v = static_cast<double>(x);
  if (!(v > 0.0 && v < 2.0)) {
    if (v == 0.0 || v == 2.0) {
      *slot = v == 0.0 ? infF() : -infF();
      return StatusCode(WarnSingularity);
    }
    *slot = defaultNaNF();
    return StatusCode(WarnDomain);
  }
  // 0 < x <= 2^-24: L = -log x by a 16-row reduction, t = sqrt(L) by a 32-row one, y = N(t) t / D(t).
  constexpr double g1 = -0.5, g2 = 0.33333328156643721, g3 = -0.2499999410336998, g4 = 0.20018256952634969,
                   g5 = -0.16684320900397767, kLn2 = 0.69314718055994529;
  constexpr double h1 = 0.5, h2 = -0.12499999263337706, h3 = 0.062499987435133186, h4 = -0.039088627026070459,
                   h5 = 0.027372607860466944;
  constexpr double num[7] = {-0.64504646723695847, 44.691295572380426, 92.931619778430729, 164.33735062464936,
                             127.03817107734285,   24.893836758717732, 1.0000462738424927};
  constexpr double den[7] = {45.919189451305975, 116.47524058138094, 194.82152019132499, 200.86785611999429,
                             129.43615693639939, 24.902128134969256, 1.0};
  const uint64_t bv = simd::bitsOf(v);
  const int32_t j = static_cast<int32_t>((bv >> 48) & 0xF);
  const double e = static_cast<double>(static_cast<int32_t>(bv >> 52) - 1023);
  const double m = simd::doubleOf((bv & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const double r = kErfcInvRareRcp[j] * m - 1.0;
  const double G = ((((g5 * r + g4) * r + g3) * r + g2) * r + g1) * r * r;
  const double lg = ((e * kLn2 + kErfcInvRareLogm[j]) + G) + r;
  const double L = -lg;
  const uint64_t bL = simd::bitsOf(L);
  const int32_t eL = static_cast<int32_t>(bL >> 52) - 1023;
  const int32_t hL = eL >> 1, par = eL - 2 * hL;
  const double Lp = simd::doubleOf((bL & 0x000FFFFFFFFFFFFFull) | (static_cast<uint64_t>(1023 + par) << 52));
  const int32_t k = 16 * par + static_cast<int32_t>((bL >> 48) & 0xF);
  const double q = kErfcInvRareRcp[k] * Lp - 1.0;
  const double scale = simd::doubleOf(static_cast<uint64_t>(1023 + hL) << 52);
  const double t = (scale * kErfcInvRareSqm[k]) * (1.0 + ((((h5 * q + h4) * q + h3) * q + h2) * q + h1) * q);
  double N = num[6], D = den[6];
  for (int i = 5; i >= 0; --i) {
    N = N * t + num[i];
    D = D * t + den[i];
  }
  *slot = static_cast<float>((N * t) / D);
  return 0;
}

}  // namespace
}  // namespace erfinv
}  // namespace vm

#define WYQ_ERFCINV_KERNEL(name, T, K, Env, text)                                  \
  StatusCode name(const vm::ErrorSink& k, const T* s, T* d, int32_t n) {           \
    return vm::runMaskedUnary<vm::LaneKernel<vm::erfinv::K>, vm::Env>(k, text, s, d, n); \
  }
#define WYQ_ERFCINV_FLOAT(level) InverseFloat<vm::erfinv::Level::level, false, vm::erfinv::serfcinvRare>
#define WYQ_ERFCINV_DOUBLE(level) InverseDouble<vm::erfinv::Level::level, false>
WYQ_ERFCINV_KERNEL(own_wyqs_sErfcInv_R2LAynn, Wyq32f, WYQ_ERFCINV_FLOAT(LA), EnvStandard, "ErfcInv 32f LA")
WYQ_ERFCINV_KERNEL(own_wyqs_sErfcInv_R2HAynn, Wyq32f, WYQ_ERFCINV_FLOAT(HA), EnvStandard, "ErfcInv 32f HA")
WYQ_ERFCINV_KERNEL(own_wyqs_sErfcInv_R2EPnnn, Wyq32f, WYQ_ERFCINV_FLOAT(EP), EnvStandard, "ErfcInv 32f EP")
WYQ_ERFCINV_KERNEL(own_wyqs_dErfcInv_R2LAynn, Wyq64f, WYQ_ERFCINV_DOUBLE(LA), EnvMasksOnly, "ErfcInv 64f LA")
WYQ_ERFCINV_KERNEL(own_wyqs_dErfcInv_R2HAynn, Wyq64f, WYQ_ERFCINV_DOUBLE(HA), EnvMasksOnly, "ErfcInv 64f HA")
WYQ_ERFCINV_KERNEL(own_wyqs_dErfcInv_R2EPnnn, Wyq64f, WYQ_ERFCINV_DOUBLE(EP), EnvMasksOnly, "ErfcInv 64f EP")
#undef WYQ_ERFCINV_FLOAT
#undef WYQ_ERFCINV_DOUBLE
#undef WYQ_ERFCINV_KERNEL

WYQ_NS_END

WYQ_VM_EXPORT(sErfcInv)
WYQ_VM_EXPORT(dErfcInv)
