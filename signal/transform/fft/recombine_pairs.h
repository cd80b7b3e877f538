// The pair blocks of the real-spectrum recombinations (recombine.cpp), shared with the passes that run
// a recombination together with other steps on the same pairs.
#ifndef WYQ_SIGNAL_TRANSFORM_FFT_RECOMBINE_PAIRS_H
#define WYQ_SIGNAL_TRANSFORM_FFT_RECOMBINE_PAIRS_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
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

}  // namespace
}  // namespace fft
WYQ_NS_END

#endif
