// Cosine-sum windows: Hann 0.5 - 0.5 cos t, Hamming 0.54 - 0.46 cos t and Blackman
// (a + 1)/2 - 0.5 cos t - (a/2) cos 2t, t = 2 pi k / (N - 1), with the optimal and the standard choice of a.
//
// The cosines are g(k) = A cos(k w0), A = 0.5 (Hann, Blackman) or 0.46 (Hamming), from the three-term
// recurrence g(k + s) = 2 cos(s w0) g(k) - g(k - s) on s independent lanes, so each weight depends on its
// index only. The lanes start from g(-s) .. g(s - 1), formed one at a time in extended precision from
// g(0) = A and g(-1) = A cos w0. The weights are then
//   Hann, Hamming   (1 - A) - g
//   Blackman        (g g)(-4a) + ((a + 0.5) - g); 16-bit forms (-4a g) g + ((a + 0.5) - g); extended
//                   precision ((a + 0.5) - g) - (g g) 4a.
// Per element type (R the recurrence precision, s the lane step):
//   16s, 16sc   R float, s 4 / 2; every P pairs the lanes restart from x87 cosines (Hann and Hamming P =
//               176 / 88, Blackman 120 / 56); leftover pairs weighted in extended precision.
//   32f, 32fc   Hann, Hamming: R double, s 2 / 1, weights rounded to float. Blackman: g by the extended
//               recurrence (s 1) rounded to float, weight in float, exact zeros at both ends.
//   64f, 64fc   R double, s 2 / 1.
// Blackman above 512 pairs (all but the 16-bit forms) runs in extended precision one pair at a time.
// cos w0 and cos s w0 come once per call from the double vector-math cosine (A50 for the single-precision
// and 16-bit forms, A53 for the 64f Blackman forms) or from the scalar cosine (64f Hann and Hamming).
#include "signal/generate/window.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsCos_64f_A53)

WYQ_NS_BEGIN

namespace {

enum class Fam { Hann, Hamming, Blackman };

constexpr double kTwoPi = 6.283185307179586;

// The x87 cosine: exact argument reduction is not needed, |x| stays below 2 pi.
inline long double cosExtended(long double x) {
  long double r;
  __asm__("fcos" : "=t"(r) : "0"(x));
  return r;
}

template <class F, Fam M>
struct Plan {
  using E = typename F::Elem;
  static constexpr bool k16 = std::is_same_v<E, Wyq16s>;
  static constexpr bool k32 = std::is_same_v<E, Wyq32f>;
  static constexpr bool kBlackman = M == Fam::Blackman;
  // The 32f Blackman lanes run the extended recurrence one index at a time.
  using R = std::conditional_t<k16, float, std::conditional_t<k32 && kBlackman, long double, double>>;
  static constexpr int kStep = k16 ? 4 / F::kParts : (k32 && kBlackman ? 1 : 2 / F::kParts);
  static constexpr int kReseed = !k16 ? 0 : kBlackman ? (F::kParts == 1 ? 120 : 56) : (F::kParts == 1 ? 176 : 88);
  static constexpr bool kLongPath = kBlackman && !k16;  // above 512 pairs
  static constexpr bool kZeroEnds = kBlackman && k32;
};

template <class F, Fam M, class A>
struct Window {
  using P = Plan<F, M>;
  using W = typename F::W;
  using R = typename P::R;
  R rest;        // 1 - A in the lane precision: 0.5 or 0.54
  A alpha;       // Blackman a (float or double), unused otherwise
  long double ampL, alphaL;

  // The weight of cosine value g in the lane precision; the weight type follows.
  W weight(R g) const {
    if constexpr (M != Fam::Blackman) {
      return static_cast<W>(rest - g);
    } else if constexpr (P::k16) {
      const float a = static_cast<float>(alpha);
      return (-4.0f * a * g) * g + ((a + 0.5f) - g);
    } else if constexpr (std::is_same_v<R, long double>) {
      const float gf = static_cast<float>(g), a = static_cast<float>(alpha);
      return (gf * gf) * (-4.0f * a) + ((a + 0.5f) - gf);
    } else {
      const R a = static_cast<R>(alpha);
      return static_cast<W>((g * g) * (-4 * a) + ((a + 0.5) - g));
    }
  }
  long double weightExtended(long double g) const {
    if constexpr (M != Fam::Blackman) return (1.0L - ampL) - g;
    else return ((alphaL + 0.5L) - g) - (g * g) * (4.0L * alphaL);
  }
};

// Fills lane[l] = g(k + l) and prev[l] = g(k - s + l) from g(k) and g(k - 1) by the extended recurrence.
template <int S, class R>
void seedLanes(long double gk, long double gk1, long double twoC, R* lane, R* prev) {
  long double v[2 * S + 1];
  // v[S + j] = g(k + j), j = -S .. S - 1 (v[2S] unused).
  v[S] = gk;
  v[S - 1] = gk1;
  for (int j = 1; j < S; ++j) v[S + j] = twoC * v[S + j - 1] - v[S + j - 2];
  for (int j = 2; j <= S; ++j) v[S - j] = twoC * v[S - j + 1] - v[S - j + 2];
  for (int l = 0; l < S; ++l) {
    lane[l] = static_cast<R>(v[S + l]);
    prev[l] = static_cast<R>(v[l]);
  }
}

template <class F, Fam M, class A>
StatusCode cosineWindow(const typename F::Elem* src, typename F::Elem* dst, int32_t n, A alpha) {
  using P = Plan<F, M>;
  using R = typename P::R;
  using E = typename F::Elem;
  if (!src || !dst) return ErrNullPointer;
  if (n < 3) return ErrSize;
  const window::Span<F> sp{src, dst, n};
  // Length 3 shortcut: all but Hamming and the 64f Hann forms.
  if (n == 3 && (M == Fam::Blackman || (M == Fam::Hann && !std::is_same_v<E, Wyq64f>))) {
    sp.three();
    return StatusOk;
  }
  constexpr int S = P::kStep;
  const double w0 = kTwoPi / static_cast<double>(n - 1);
  double c[2];
  {
    const double arg[2] = {w0, S * w0};
    if constexpr (std::is_same_v<E, Wyq64f> && M != Fam::Blackman) {
      c[0] = wyqsCosOne(arg[0]);
      c[1] = wyqsCosOne(arg[1]);
    } else if constexpr (std::is_same_v<E, Wyq64f>) {
      WYQ_FN(wyqsCos_64f_A53)(arg, c, 2);
    } else {
      WYQ_FN(wyqsCos_64f_A50)(arg, c, 2);
    }
  }
  const double ampD = M == Fam::Hamming ? 0.46 : 0.5;
  const Window<F, M, A> win{static_cast<R>(M == Fam::Hamming ? 0.54 : 0.5), alpha, static_cast<long double>(ampD),
                            static_cast<long double>(alpha)};
  const long double twoC1 = 2.0L * static_cast<long double>(c[0]);
  const int32_t pairs = n / 2;

  if (P::kLongPath && pairs > 512) {
    long double gPrev = win.ampL * static_cast<long double>(c[0]), g = win.ampL;
    for (int32_t k = 0; k < pairs; ++k) {
      sp.pair(k, win.weightExtended(g));
      const long double next = twoC1 * g - gPrev;
      gPrev = g;
      g = next;
    }
  } else {
    R lane[S], prev[S];
    seedLanes<S>(win.ampL, win.ampL * static_cast<long double>(c[0]), twoC1, lane, prev);
    const R twoCs = static_cast<R>(2.0L * static_cast<long double>(c[1]));
    int32_t k = 0;
    for (; k + S <= pairs; k += S) {
      if (P::kReseed && k && k % P::kReseed == 0) {
        const long double kw = static_cast<long double>(k) * static_cast<long double>(w0);
        seedLanes<S>(win.ampL * cosExtended(kw), win.ampL * cosExtended(kw - static_cast<long double>(w0)), twoC1,
                     lane, prev);
      }
      for (int l = 0; l < S; ++l) {
        sp.pair(k + l, win.weight(lane[l]));
        const R next = twoCs * lane[l] - prev[l];
        prev[l] = lane[l];
        lane[l] = next;
      }
    }
    for (int l = 0; k < pairs; ++k, ++l) {
      if constexpr (P::k16) sp.pair(k, win.weightExtended(lane[l]));
      else sp.pair(k, win.weight(lane[l]));
    }
  }
  sp.middle();
  if constexpr (P::kZeroEnds)
    for (int p = 0; p < F::kParts; ++p) dst[p] = dst[(n - 1) * F::kParts + p] = E(0);
  return StatusOk;
}

// The optimal Blackman a = -0.5 / (1 + cos(2 pi / (N - 1))), from the cosine source of the form.
template <class F, class A>
StatusCode blackmanOpt(const typename F::Elem* src, typename F::Elem* dst, int32_t n) {
  if (n < 4) return ErrSize;
  if (!src || !dst) return ErrNullPointer;
  const double w0 = kTwoPi / static_cast<double>(n - 1);
  double c;
  if constexpr (std::is_same_v<typename F::Elem, Wyq64f>) WYQ_FN(wyqsCos_64f_A53)(&w0, &c, 1);
  else WYQ_FN(wyqsCos_64f_A50)(&w0, &c, 1);
  return cosineWindow<F, Fam::Blackman, A>(src, dst, n, static_cast<A>(-0.5 / (1.0 + c)));
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// A: the Blackman parameter type of the form (float for 16s, 16sc, 32f, 32fc; double for 64f, 64fc).
#define WYQ_COSINE_WINDOWS(T, E, C, A)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsWinHann_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {                 \
    return cosineWindow<window::Form<E, C>, Fam::Hann, A>(reinterpret_cast<const E*>(src),                     \
                                                          reinterpret_cast<E*>(dst), len, A(0));                \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinHann_##T);                                                                         \
  extern "C" StatusCode WYQ_FN(wyqsWinHann_##T##_I)(Wyq##T * srcDst, int32_t len) {                             \
    return cosineWindow<window::Form<E, C>, Fam::Hann, A>(reinterpret_cast<const E*>(srcDst),                  \
                                                          reinterpret_cast<E*>(srcDst), len, A(0));             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinHann_##T##_I);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsWinHamming_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {              \
    return cosineWindow<window::Form<E, C>, Fam::Hamming, A>(reinterpret_cast<const E*>(src),                  \
                                                             reinterpret_cast<E*>(dst), len, A(0));             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinHamming_##T);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsWinHamming_##T##_I)(Wyq##T * srcDst, int32_t len) {                          \
    return cosineWindow<window::Form<E, C>, Fam::Hamming, A>(reinterpret_cast<const E*>(srcDst),               \
                                                             reinterpret_cast<E*>(srcDst), len, A(0));          \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinHamming_##T##_I);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackman_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len, A alpha) {    \
    return cosineWindow<window::Form<E, C>, Fam::Blackman, A>(reinterpret_cast<const E*>(src),                 \
                                                              reinterpret_cast<E*>(dst), len, alpha);           \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackman_##T);                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackman_##T##_I)(Wyq##T * srcDst, int32_t len, A alpha) {                \
    return cosineWindow<window::Form<E, C>, Fam::Blackman, A>(reinterpret_cast<const E*>(srcDst),              \
                                                              reinterpret_cast<E*>(srcDst), len, alpha);        \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackman_##T##_I);                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackmanStd_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {          \
    return cosineWindow<window::Form<E, C>, Fam::Blackman, A>(reinterpret_cast<const E*>(src),                 \
                                                              reinterpret_cast<E*>(dst), len, A(-0.16));        \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackmanStd_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackmanStd_##T##_I)(Wyq##T * srcDst, int32_t len) {                      \
    return cosineWindow<window::Form<E, C>, Fam::Blackman, A>(reinterpret_cast<const E*>(srcDst),              \
                                                              reinterpret_cast<E*>(srcDst), len, A(-0.16));     \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackmanStd_##T##_I);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackmanOpt_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {          \
    return blackmanOpt<window::Form<E, C>, A>(reinterpret_cast<const E*>(src), reinterpret_cast<E*>(dst), len); \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackmanOpt_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsWinBlackmanOpt_##T##_I)(Wyq##T * srcDst, int32_t len) {                      \
    return blackmanOpt<window::Form<E, C>, A>(reinterpret_cast<const E*>(srcDst), reinterpret_cast<E*>(srcDst), \
                                              len);                                                             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsWinBlackmanOpt_##T##_I);

WYQ_COSINE_WINDOWS(16s, Wyq16s, false, Wyq32f)
WYQ_COSINE_WINDOWS(16sc, Wyq16s, true, Wyq32f)
WYQ_COSINE_WINDOWS(32f, Wyq32f, false, Wyq32f)
WYQ_COSINE_WINDOWS(32fc, Wyq32f, true, Wyq32f)
WYQ_COSINE_WINDOWS(64f, Wyq64f, false, Wyq64f)
WYQ_COSINE_WINDOWS(64fc, Wyq64f, true, Wyq64f)
