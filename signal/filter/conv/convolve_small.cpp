// Full linear convolution of short shapes with the outputs in registers (the x86-64 AVX2 build).
#include <string.h>

#include <type_traits>

#include "signal/filter/conv/convolve_small.h"

#if WYQ_CONV_SMALL
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace conv {
// Short shapes (outLen <= kSmallOut): the tap-outer loop's sums with the outputs in registers (that loop
// reloads each output right after storing it one element further on, and waits on the store each time).
// The signal is copied between zeros with a lane mask beside it; each output m is a sum from +0 over j in
// order of pad[m - j] k[j], the products of terms outside the signal masked to +0, which leaves a sum from
// +0 as it is in every rounding mode (as in convolve.cpp's edge blocks), whatever the kernel holds. Where an
// output is a NaN (so wherever an input holds one) the loop runs instead: its compiled operand order decides which payload survives where two NaNs meet
// (without a NaN among the inputs every NaN made is the default one).
namespace {

template <class T>
bool small(const T* s, int64_t len, const T* k, int64_t n, T* dst) {
  if (len + n - 1 > kSmallOut) return false;
  using V = simd::Vec<T, simd::kFloatBytes>;
  using M = typename simd::Lanes<V>::Mask;
  using I = std::remove_reference_t<decltype(M{}[0])>;
  constexpr int W = simd::Lanes<V>::kN, G = 4;
  constexpr int64_t kPad = 2 * kSmallOut + G * W;
  const int64_t outLen = len + n - 1;
  const int64_t groups = (outLen + G * W - 1) / (G * W);
  const int64_t q1 = groups * G * W + n - 1;  // pad entries read: [0, q1)
  alignas(64) T pad[kPad];
  alignas(64) I valid[kPad];
  alignas(64) T out[kSmallOut + G * W];
  memset(pad, 0, static_cast<size_t>(q1) * sizeof(T));
  memcpy(pad + (n - 1), s, static_cast<size_t>(len) * sizeof(T));
  memset(valid, 0, static_cast<size_t>(q1) * sizeof(I));
  memset(valid + (n - 1), 0xFF, static_cast<size_t>(len) * sizeof(I));
  M nan = M{} == 1;
  for (int64_t g = 0; g < groups; ++g) {
    const int64_t base = g * G * W + n - 1;
    V a[G];
    for (int r = 0; r < G; ++r) a[r] = simd::zero<V>();
    for (int64_t j = 0; j < n; ++j) {
      const V t = simd::splat<V>(k[j]);
      const T* p = pad + (base - j);
      const I* v = valid + (base - j);
#pragma GCC unroll 4
      for (int r = 0; r < G; ++r)
        a[r] = a[r] + simd::as<V>(simd::as<M>(simd::load<V>(p + r * W) * t) & simd::load<M>(v + r * W));
    }
    for (int r = 0; r < G; ++r) {
      nan |= a[r] != a[r];
      simd::store(out + g * G * W + r * W, a[r]);
    }
  }
  // A NaN input makes NaN outputs (every term it takes part in is one); lanes past outLen hold +0.
  for (int l = 0; l < W; ++l)
    if (nan[l]) return false;
  memcpy(dst, out, static_cast<size_t>(outLen) * sizeof(T));
  return true;
}

}  // namespace

bool convolveSmall(const Wyq32f* s, int64_t len, const Wyq32f* k, int64_t n, Wyq32f* dst) {
  return small(s, len, k, n, dst);
}
bool convolveSmall(const Wyq64f* s, int64_t len, const Wyq64f* k, int64_t n, Wyq64f* dst) {
  return small(s, len, k, n, dst);
}

}  // namespace conv
WYQ_NS_END
#endif
