// Bartlett (triangular) window: w(k) = 2k / (N - 1) for the first half, mirrored.
//
// The weights are sums, not products, on a fixed lane schedule: L lanes (four float or two double weights
// per 16 bytes, half that for complex pairs) start at (0, x, 2x, 3x) with x = 2 / (N - 1) in the weight
// type, and each group of L pairs advances every lane by L * x. The pairs after the last whole group
// continue from the next group's first weight, adding x in extended precision. Above 640 pairs the 32f and
// 32fc forms accumulate every weight in extended precision instead (k * x exactly, so the float sums'
// drift over long windows never appears).
#include "signal/generate/window.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class F>
StatusCode bartlett(const typename F::Elem* src, typename F::Elem* dst, int32_t n) {
  using W = typename F::W;
  if (!src || !dst) return ErrNullPointer;
  if (n < 3) return ErrSize;
  const window::Span<F> s{src, dst, n};
  if (n == 3) {
    s.three();
    return StatusOk;
  }
  const int32_t pairs = n / 2;
  const W x = static_cast<W>(2.0 / static_cast<double>(n - 1));
  constexpr bool kLongPath = std::is_same_v<typename F::Elem, Wyq32f>;
  int32_t k = 0;
  long double w = 0;
  if (!(kLongPath && pairs > 640)) {
    constexpr int L = F::kLanes;
    W lane[L];
    for (int l = 0; l < L; ++l) lane[l] = static_cast<W>(l) * x;
    const W step = static_cast<W>(L) * x;
    for (; k + L <= pairs; k += L)
      for (int l = 0; l < L; ++l) {
        s.pair(k + l, lane[l]);
        lane[l] = lane[l] + step;
      }
    w = lane[0];
  }
  for (; k < pairs; ++k) {
    s.pair(k, w);
    w += static_cast<long double>(x);
  }
  s.middle();
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_BARTLETT_ENTRIES(T, E, C)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsWinBartlett_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {   \
    return bartlett<window::Form<E, C>>(reinterpret_cast<const E*>(src), reinterpret_cast<E*>(dst), len); \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsWinBartlett_##T);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsWinBartlett_##T##_I)(Wyq##T * srcDst, int32_t len) {               \
    return bartlett<window::Form<E, C>>(reinterpret_cast<const E*>(srcDst), reinterpret_cast<E*>(srcDst), len); \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsWinBartlett_##T##_I);

WYQ_BARTLETT_ENTRIES(16s, Wyq16s, false)
WYQ_BARTLETT_ENTRIES(16sc, Wyq16s, true)
WYQ_BARTLETT_ENTRIES(32f, Wyq32f, false)
WYQ_BARTLETT_ENTRIES(32fc, Wyq32f, true)
WYQ_BARTLETT_ENTRIES(64f, Wyq64f, false)
WYQ_BARTLETT_ENTRIES(64fc, Wyq64f, true)
