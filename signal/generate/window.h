// Shared shape of the window functions: an array of N elements (real, or complex pairs) multiplied by
// symmetric weights w(k), k = 0 .. N/2 - 1, each weight applied to element k and to element N - 1 - k; an
// odd N's middle element (weight 1) is copied by the out-of-place forms and left alone in place.
//
// Weights come in two precisions: the weight type W of the form (float for 16s, 16sc, 32f, 32fc; double
// for 64f, 64fc), multiplied in W; and extended precision (long double) for the pairs a kernel weights one
// at a time, multiplied in long double and rounded once to the element type. 16-bit elements are widened
// to W (or long double), and the product is rounded to nearest even in the current mode and saturated.
#ifndef WYQ_SIGNAL_GENERATE_WINDOW_H
#define WYQ_SIGNAL_GENERATE_WINDOW_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace window {

// The element type E (Wyq16s, Wyq32f, Wyq64f) and whether each element is a complex pair of them.
template <class E, bool Complex>
struct Form {
  using Elem = E;
  using W = std::conditional_t<std::is_same_v<E, Wyq64f>, double, float>;
  static constexpr int kParts = Complex ? 2 : 1;
  static constexpr bool kInteger = std::is_same_v<E, Wyq16s>;
  // Weights per vector of 16 bytes: one per element (real) or per pair of parts (complex).
  static constexpr int kLanes = 16 / static_cast<int>(sizeof(W)) / kParts;
};

// Rounds x to an integer in the x87 unit's current rounding mode, whatever its precision setting (the
// layer has no long double operations; FRNDINT is the one instruction that does exactly this).
inline long double roundExtended(long double x) {
  long double r;
  __asm__("frndint" : "=t"(r) : "0"(x));
  return r;
}

template <class E, class W>
inline E productOf(E x, W w) {
  if constexpr (std::is_same_v<E, Wyq16s>) {
    W p = static_cast<W>(x) * w;
    p = p > W(-32768) ? p : W(-32768);
    p = p < W(32767) ? p : W(32767);
    if constexpr (std::is_same_v<W, long double>) return static_cast<E>(roundExtended(p));
    else return static_cast<E>(simd::toInt32(p));
  } else {
    return static_cast<E>(static_cast<W>(x) * w);
  }
}

// The source and destination of one call (the same array in place) and its length.
template <class F>
struct Span {
  using E = typename F::Elem;
  const E* src;
  E* dst;
  int32_t n;

  // Weight w (type W, or long double) on element k and element n - 1 - k, every part.
  template <class Wt>
  void pair(int32_t k, Wt w) const {
    const int32_t j = n - 1 - k;
    for (int p = 0; p < F::kParts; ++p) {
      const E a = src[k * F::kParts + p], b = src[j * F::kParts + p];
      dst[k * F::kParts + p] = productOf(a, w);
      dst[j * F::kParts + p] = productOf(b, w);
    }
  }
  void middle() const {
    if ((n & 1) && src != dst)
      for (int p = 0; p < F::kParts; ++p) dst[(n / 2) * F::kParts + p] = src[(n / 2) * F::kParts + p];
  }
  // (0, x1, 0) for length 3, both parts of a complex element.
  void three() const {
    for (int p = 0; p < F::kParts; ++p) {
      dst[p] = E(0);
      dst[F::kParts + p] = src[F::kParts + p];
      dst[2 * F::kParts + p] = E(0);
    }
  }
};

}  // namespace window
WYQ_NS_END

#endif
