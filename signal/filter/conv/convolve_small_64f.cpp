// Full linear convolution of short double shapes with the outputs in registers, without a lane mask (the
// x86-64 SSSE3 build, two lanes a register: the masked form's extra operation per term measured 0.6-0.8
// of the tap-outer loop there).
#include "signal/filter/conv/convolve_small.h"

#if WYQ_CONV_SMALL_NEAREST
#include <xmmintrin.h>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace conv {
// The signal is copied between zeros; output m is a sum from +0 over j in order of pad[m - j] k[j], as the
// tap-outer loop forms it. A term outside the signal is then k[j] times +0, that is +0 or -0 for a finite
// tap, and in round-to-nearest adding either zero leaves every sum from +0 as it is (a sum from +0 is never
// -0 there, and +0 + -0 is +0): such terms may be added or left out, so a group of registers takes only the
// taps that reach one of its outputs. The other rounding modes run the loop (toward -inf, +0 + -0 is -0).
// An infinite or NaN tap meets the zeros as a NaN, and wherever an output is a NaN the loop runs too (its
// compiled operand order decides which payload survives where two NaNs meet).
namespace {
constexpr int W = 2, G = 4;
}  // namespace

bool convolveSmallNearest(const Wyq64f* src1, int32_t len1, const Wyq64f* src2, int32_t len2, Wyq64f* dst,
                          const Wyq8u* buffer) {
  if (!src1 || !src2 || !dst || !buffer || (_mm_getcsr() & _MM_ROUND_MASK) != _MM_ROUND_NEAREST) return false;
  const bool swap = len2 > len1;
  const Wyq64f* s = swap ? src2 : src1;
  const Wyq64f* k = swap ? src1 : src2;
  const int64_t len = swap ? len2 : len1, n = swap ? len1 : len2;
  const int64_t outLen = len + n - 1;
  using V = simd::Vec<double, 16>;
  using M = typename simd::Lanes<V>::Mask;
  constexpr int64_t kPad = 2 * kSmallOut + G * W;
  const int64_t groups = (outLen + G * W - 1) / (G * W);
  alignas(64) double pad[kPad];
  alignas(64) double out[kSmallOut + G * W];
  // pad: n - 1 zeros, the signal, zeros up to the last entry a group reads (groups G W + n - 1).
  const int64_t q1 = groups * G * W + n - 1;
  for (int64_t i = 0; i < q1; i += W) simd::store(pad + i, simd::zero<V>());
  for (int64_t i = 0; i + W <= len; i += W) simd::store(pad + (n - 1) + i, simd::load<V>(s + i));
  if (len & 1) pad[n - 1 + len - 1] = s[len - 1];
  M nan = M{} == 1;
  for (int64_t g = 0; g < groups; ++g) {
    const int64_t m0 = g * G * W;
    // Taps that reach an output of m0 .. m0 + G W - 1: m - j inside [0, len).
    const int64_t j0 = m0 - (len - 1) > 0 ? m0 - (len - 1) : 0;
    const int64_t j1 = m0 + G * W - 1 < n - 1 ? m0 + G * W - 1 : n - 1;
    V a[G];
    for (int r = 0; r < G; ++r) a[r] = simd::zero<V>();
    for (int64_t j = j0; j <= j1; ++j) {
      const V t = simd::splat<V>(k[j]);
      const double* p = pad + (n - 1 + m0 - j);
#pragma GCC unroll 4
      for (int r = 0; r < G; ++r) a[r] = a[r] + simd::load<V>(p + r * W) * t;
    }
    for (int r = 0; r < G; ++r) {
      nan |= a[r] != a[r];
      simd::store(out + m0 + r * W, a[r]);
    }
  }
  if (nan[0] | nan[1]) return false;
  for (int64_t i = 0; i + W <= outLen; i += W) simd::store(dst + i, simd::load<V>(out + i));
  if (outLen & 1) dst[outLen - 1] = out[outLen - 1];
  return true;
}

}  // namespace conv
WYQ_NS_END
#endif
