// Real-spectrum recombination: the half-length complex spectrum Z of z[m] = x[2m] + i x[2m+1] to the
// spectrum X of the real signal (forward), and the packed spectrum back to twice the half-length spectrum
// (inverse). Both run k = 1 .. M/2 with j = M - k, reading both pairs before writing either; at k = M/2
// the two are the same pair. Sums are associated as written (no fused multiply-add):
//   forward, A = cos(t)/2, B = 1/2 - sin(t)/2:  Re X[k] = (c + A (b + d)) + B (a - c),
//     Im X[k] = (B (b + d) - A (a - c)) - d,  Re X[j] = (a - A (b + d)) - B (a - c),
//     Im X[j] = (B (b + d) - A (a - c)) - b;
//   inverse:  Re Y[k] = ((a + c) - sin (a - c)) - cos (b + d),  Im Y[k] = ((b - d) + cos (a - c)) - sin (b + d),
//     Re Y[j] = ((a + c) + sin (a - c)) + cos (b + d),  Im Y[j] = (cos (a - c) - sin (b + d)) - (b - d).
#include <type_traits>

#include "signal/transform/fft/fft.h"
#include "signal/transform/fft/recombine_pairs.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// Forward pass of the two-level form: the inputs halved, then u = (g + l) cos - (e - f) sin and
// v = -(g + l) sin - (e - f) cos; Re X[k] = (e + f) + u, Im X[k] = (g - l) + v, Re X[j] = (e + f) - u,
// Im X[j] = v - (g - l).
template <class T, bool Packed>
void realRecombineTwoLevel(T* data, int32_t m, const T* tab) {
  using R = Pairs<T>;
  using V = typename R::V;
  const V half = simd::splat<V>(T(0.5));
  V f, l;
  if constexpr (Packed) R::loadJ(data, 0, m, 1, f, l);
  for (int64_t k0 = 1; k0 <= m / 2; k0 += R::L) {
    V cs, ms, e, g;
    R::twoLevelFactors(tab, k0, cs, ms);
    R::loadK(data, 0, k0, e, g);
    if constexpr (!Packed) R::loadJ(data, 0, m, k0, f, l);
    e = e * half, g = g * half, f = f * half, l = l * half;
    const V gl = g + l, ef = e - f, sum = e + f, dif = g - l;
    const V u = simd::unfused(gl * cs) + simd::unfused(ef * ms);
    const V v = simd::unfused(gl * ms) - simd::unfused(ef * cs);
    if constexpr (Packed) {
      if (k0 + R::L <= m / 2) R::loadJ(data, 0, m, k0 + R::L, f, l);  // as in the one-level form
    }
    R::storeK(data, Packed ? -1 : 0, k0, sum + u, dif + v);
    R::storeJ(data, Packed ? -1 : 0, m, k0, sum - u, v - dif);
  }
}

}  // namespace

// Packed, the stores go one place down and reach the top of the next partners' block, which is then read
// ahead; the next k block lies above what either store reaches.
template <class T, bool Packed>
void realRecombineOneLevel(T* data, int32_t m, const T* tab) {
  using R = Pairs<T>;
  using V = typename R::V;
  V c, d;
  if constexpr (Packed) R::loadJ(data, 0, m, 1, c, d);
  for (int64_t k0 = 1; k0 <= m / 2; k0 += R::L) {
    V A, B, a, b;
    R::tableFactors(tab, k0, A, B);
    R::loadK(data, 0, k0, a, b);
    if constexpr (!Packed) R::loadJ(data, 0, m, k0, c, d);
    const V bd = b + d, ac = a - c;
    const V u = simd::unfused(A * bd), v = simd::unfused(B * ac);
    const V w = simd::unfused(B * bd) - simd::unfused(A * ac);
    const V kre = (c + u) + v, kim = w - d, jre = (a - u) - v, jim = w - b;
    if constexpr (Packed) {
      if (k0 + R::L <= m / 2) R::loadJ(data, 0, m, k0 + R::L, c, d);
    }
    R::storeK(data, Packed ? -1 : 0, k0, kre, kim);
    R::storeJ(data, Packed ? -1 : 0, m, k0, jre, jim);
  }
}

template <class T>
void realRecombine(T* data, bool packed, int32_t m, const T* tab) {
  if (m >= kTwoLevelHalf<T>) {
    if (packed) realRecombineTwoLevel<T, true>(data, m, tab);
    else realRecombineTwoLevel<T, false>(data, m, tab);
  } else if (packed) realRecombineOneLevel<T, true>(data, m, tab);
  else realRecombineOneLevel<T, false>(data, m, tab);
}

// Packed pairs in place of dst sit one place up, so a block's k store reaches the first value of the
// next k block, which is read ahead. The partners' store stays in their own block.
template <class T, bool Packed>
void ccsRecombineFrom(const T* src, T* dst, int32_t m, const T* tab) {
  using R = Pairs<T>;
  using V = typename R::V;
  constexpr int64_t o = Packed ? -1 : 0;
  const bool twoLevel = m >= kTwoLevelHalf<T>;
  V a, b;
  if constexpr (Packed) R::loadK(src, o, 1, a, b);
  for (int64_t k0 = 1; k0 <= m / 2; k0 += R::L) {
    V cs, ms, c, d;  // cos t, -sin t
    if (twoLevel) R::twoLevelFactors(tab, k0, cs, ms);
    else R::tableFactors(tab, k0, cs, ms);
    if constexpr (!Packed) R::loadK(src, o, k0, a, b);
    R::loadJ(src, o, m, k0, c, d);
    const V apc = a + c, amc = a - c, bpd = b + d, bmd = b - d;
    const V sa = simd::unfused(ms * amc), cb = simd::unfused(cs * bpd);
    const V ca = simd::unfused(cs * amc), sb = simd::unfused(ms * bpd);
    if constexpr (Packed) {
      if (k0 + R::L <= m / 2) R::loadK(src, o, k0 + R::L, a, b);
    }
    R::storeK(dst, 0, k0, (apc + sa) - cb, (bmd + ca) + sb);
    R::storeJ(dst, 0, m, k0, (apc - sa) + cb, (ca + sb) - bmd);
  }
}

template <class T>
void ccsRecombine(const T* src, bool packed, T* dst, int32_t m, const T* tab) {
  if (packed) ccsRecombineFrom<T, true>(src, dst, m, tab);
  else ccsRecombineFrom<T, false>(src, dst, m, tab);
}

template void realRecombine<double>(double*, bool, int32_t, const double*);
template void realRecombine<float>(float*, bool, int32_t, const float*);
template void ccsRecombine<double>(const double*, bool, double*, int32_t, const double*);
template void ccsRecombine<float>(const float*, bool, float*, int32_t, const float*);

}  // namespace fft
WYQ_NS_END
