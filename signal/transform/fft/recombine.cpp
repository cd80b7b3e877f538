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
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace fft {

namespace {

// Half lengths from which the tables take the two-level form (real double orders 18 and above, float 19
// and above), and its block length P.
template <class T>
constexpr int64_t kTwoLevelHalf = sizeof(T) == 8 ? int64_t{1} << 17 : int64_t{1} << 18;
template <class T>
constexpr int64_t kBlock = sizeof(T) == 8 ? 512 : 1024;

// Both recombinations run on blocks of L indices k0 .. k0 + L - 1 (k0 = 1 + i L) and their partners
// j = m - k, which are loaded as one register and reversed, so that lane l holds the pair of k0 + l in
// either register; the lanes compute the scalar formulas, so the register width (that of the integer
// lanes, which the reversal needs) changes no bit. The last block holds k = m/2 in both registers: its k
// outputs are stored first and its j outputs over them, as the scalar order leaves j's values there.
// m/2 is a multiple of L (m >= 16; L is at most 8).
template <class T>
struct Pairs {
  using V = simd::Vec<T, simd::kIntBytes>;
  static constexpr int L = simd::kIntBytes / sizeof(T);
  // The factors of k0 .. k0 + L - 1 (k0 odd) straight from the one-level table's records: double
  // records (f k, f k+1, g k, g k+1), float records (f k+1, g k+1, f k, g k), one per two indices.
  static void tableFactors(const T* tab, int64_t k0, V& f, V& g) {
    const T* r = tab + 2 * (k0 - 1);
    if constexpr (sizeof(T) == 8) {
      f = simd::loadHalves<V>(r, r + 4), g = simd::loadHalves<V>(r + 2, r + 6);
    } else if constexpr (L == 4) {
      const V a = simd::load<V>(r), b = simd::load<V>(r + 4);
      f = __builtin_shufflevector(a, b, 2, 0, 6, 4), g = __builtin_shufflevector(a, b, 3, 1, 7, 5);
    } else {
      // Records 0 and 2 in a, 1 and 3 in b, so that each block's picks stay in the block.
      const V a = simd::loadHalves<V>(r, r + 8), b = simd::loadHalves<V>(r + 4, r + 12);
      f = __builtin_shufflevector(a, b, 2, 0, 10, 8, 6, 4, 14, 12);
      g = __builtin_shufflevector(a, b, 3, 1, 11, 9, 7, 5, 15, 13);
    }
  }
  // The two-level factors (cos t_k, -sin t_k) of k0 .. k0 + L - 1 (k0 = 1 + i L): the factor of
  // k = P m + r is the complex product of level-2 entry m and level-1 entry r; with the stored -sin
  // values the products and sums round as cos f cos t - sin f sin t and -(cos f sin t + sin f cos t) do.
  // A block lies in one level-2 entry, and its level-1 entries r0 .. r0 + L - 1 (r0 odd) are read as
  // the one-level table's records.
  static void twoLevelFactors(const T* tab, int64_t k0, V& cs, V& ms) {
    const int64_t m = (k0 - 1) / kBlock<T>, r0 = (k0 - 1) % kBlock<T> + 1;
    const T* l2 = tab + 2 * kBlock<T> + 2 * m;
    const V c2 = simd::splat<V>(l2[0]), s2 = simd::splat<V>(l2[1]);
    V ct, mt;
    tableFactors(tab, r0, ct, mt);
    cs = simd::unfused(c2 * ct) - simd::unfused(s2 * mt);
    ms = simd::unfused(c2 * mt) + simd::unfused(s2 * ct);
  }
  // Pair k of p is at p[2k + o, 2k + 1 + o]: o = -1 for the packed layout, whose pairs sit one place
  // down (pair 0 is then never touched).
  static void loadK(const T* p, int64_t o, int64_t k0, V& re, V& im) { simd::deinterleave(p + (2 * k0 + o), re, im); }
  static void storeK(T* p, int64_t o, int64_t k0, V re, V im) { simd::interleaveStore(p + (2 * k0 + o), re, im); }
  // The lanes in reverse order (an integer shuffle of the bits).
  static V rev(V v) {
    using I = simd::Vec<std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>, sizeof(V)>;
    return simd::as<V>(simd::reverse<sizeof(T)>(simd::as<I>(v)));
  }
  // The partners' block from its last element down: for 32-byte double registers its 16-byte pieces are
  // loaded (and stored) in falling order, so an in-block shuffle both separates the parts and reverses
  // the lanes. Floats keep the reversal: the shuffles there lead the compiler to order the operands of
  // some sums the other way, which changes which NaN a sum of two NaNs returns.
  static void loadJ(const T* p, int64_t o, int64_t m, int64_t k0, V& re, V& im) {
    const T* b = p + (2 * (m - k0 - L + 1) + o);
    if constexpr (sizeof(V) == 32 && sizeof(T) == 8) {
      const V x = simd::loadHalves<V>(b + 6, b + 2), y = simd::loadHalves<V>(b + 4, b);
      re = __builtin_shufflevector(x, y, 0, 4, 2, 6), im = __builtin_shufflevector(x, y, 1, 5, 3, 7);
    } else {
      simd::deinterleave(b, re, im);
      re = rev(re), im = rev(im);
    }
  }
  static void storeJ(T* p, int64_t o, int64_t m, int64_t k0, V re, V im) {
    T* b = p + (2 * (m - k0 - L + 1) + o);
    if constexpr (sizeof(V) == 32 && sizeof(T) == 8) {
      simd::storeHalves(b + 6, b + 2, V(__builtin_shufflevector(re, im, 0, 4, 2, 6)));
      simd::storeHalves(b + 4, b, V(__builtin_shufflevector(re, im, 1, 5, 3, 7)));
    } else {
      simd::interleaveStore(b, rev(re), rev(im));
    }
  }
};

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
