// Kaiser window: w(k) = I0(alpha * sqrt(k * (N - 1 - k))) / I0(beta), beta = |alpha| * (N - 1) / 2, I0 the
// modified Bessel function of order 0 by fixed polynomial approximations (the classic 9.8.1/9.8.2 pair for
// the single-precision forms, a longer pair for the double forms; Horner from the highest coefficient).
//
// Precisions, which fix the bits:
// - 16s, 16sc, 32f, 32fc: groups of four weights (two for complex pairs) in float: e^x as 2^n times the
//   (3,3) Pade approximant of e^r, the quotients 3.75 / x and the Pade ratio by the reciprocal estimate and
//   one Newton step, 1 / sqrt(x) by the square-root estimate and one Newton step. The pairs after the last
//   group are weighted one at a time in extended precision (e^x as 2^f by F2XM1, scaled).
// - 64f: pairs of weights in double, e^x formed in extended precision and rounded; a leftover pair in
//   extended precision. 64fc: every weight in extended precision.
// The normaliser 1 / I0(beta) is formed in double and rounded to the weight type.
//
// In float, e^x overflows above x = 88.7 and the normaliser underflows soon after, so the float weights
// would come out as NaN or 0 although beta up to 308 is accepted; for beta of 88 and more the single-
// precision forms therefore weight every pair in extended precision with an unrounded normaliser.
#include "signal/generate/window.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using F4 = simd::Vec<float, 16>;
using I4 = simd::Vec<int32_t, 16>;

// Constant v in the arithmetic R (a float vector, float, double or long double): the decimal rounded to
// double, then to R's lanes.
template <class R>
R c(double v) {
  if constexpr (std::is_same_v<R, F4>) return F4{} + static_cast<float>(v);
  else return static_cast<R>(v);
}

// The approximations of I0 for x >= 0 in the arithmetic of R, given e^x and 1/sqrt(x) (or sqrt(x)) for the
// large-argument branch. Single: the 9.8.1/9.8.2 coefficients; Double: the longer pair.
struct SingleI0 {
  static constexpr double kBreak = 3.75;
  template <class R>
  static R small(R x) {
    const R a = x * c<R>(0.26666666666666666), t = a * a;
    return c<R>(1) + t * (c<R>(3.5156229) + t * (c<R>(3.0899424) + t * (c<R>(1.2067492) + t * (c<R>(0.2659732) +
                                                                                  t * (c<R>(0.0360768) + t * c<R>(0.0045813))))));
  }
  template <class R>
  static R large(R u) {  // u = 3.75 / x
    return c<R>(0.39894228) +
           u * (c<R>(0.01328592) +
                u * (c<R>(0.00225319) +
                     u * (c<R>(-0.00157565) +
                          u * (c<R>(0.00916281) +
                               u * (c<R>(-0.02057706) + u * (c<R>(0.02635537) + u * (c<R>(-0.01647633) + u * c<R>(0.00392377))))))));
  }
};

struct DoubleI0 {
  static constexpr double kBreak = 4.0;
  template <class R>
  static R small(R x) {
    const R y = (x * c<R>(0.25)) * (x * c<R>(0.25));
    return c<R>(0.9999999985) +
           y * (c<R>(4.0000001935) +
                y * (c<R>(3.9999959541) +
                     y * (c<R>(1.777809969) +
                          y * (c<R>(0.4443189384) + y * (c<R>(0.0713758187) + y * (c<R>(0.0075942968) + y * c<R>(0.0008267816)))))));
  }
  template <class R>
  static R large(R v) {  // v = 4 / x
    return c<R>(0.3989422809) +
           v * (c<R>(0.0124667783) +
                v * (c<R>(0.0017623668) +
                     v * (c<R>(0.00026) +
                          v * (c<R>(0.0022585672) +
                               v * (c<R>(-0.0128314822) +
                                    v * (c<R>(0.0495811118) +
                                         v * (c<R>(-0.1209940805) +
                                              v * (c<R>(0.1895476618) +
                                                   v * (c<R>(-0.1867783276) +
                                                        v * (c<R>(0.1113315511) +
                                                             v * (c<R>(-0.0366694767) + v * c<R>(0.0051246015))))))))))));
  }
};

// e^x in extended precision: 2^(x log2 e) as 2^f (F2XM1, |f| <= 1/2) scaled by 2^i (FSCALE). x87
// instructions, which the layer does not hold; no library call, so the library needs no libm.
long double expExtended(long double x) {
  const long double y = x * 1.4426950408889634073599246810018921L;
  const long double i = window::roundExtended(y);
  long double f = y - i;
  __asm__("f2xm1" : "+t"(f));
  long double r;
  __asm__("fscale" : "=t"(r) : "0"(f + 1.0L), "u"(i));
  return r;
}

// I0 in extended precision (the leftover pairs and the 64fc form).
template <class A>
long double i0Extended(long double x) {
  if (x < static_cast<long double>(A::kBreak)) return A::small(x);
  return expExtended(x) / simd::sqrtOf(x) * A::large(static_cast<long double>(A::kBreak) / x);
}

// x(k) = |sqrt(k (N - 1 - k)) alpha| in extended precision (the pairs weighted one at a time).
inline long double extendedArgument(int32_t k, int32_t n, long double alpha) {
  return __builtin_fabsl(simd::sqrtOf(static_cast<long double>(k) * (static_cast<long double>(n - 1) - k)) * alpha);
}

// I0(beta) for the normaliser: double precision, e^beta and sqrt(beta) from the scalar helpers.
template <class A>
double i0Normaliser(double b) {
  if (b < A::kBreak) return A::small(b);
  return wyqsExpOne(b) / wyqsSqrtOne(b) * A::large(A::kBreak / b);
}

// One Newton step on the reciprocal estimate of d.
F4 reciprocal(F4 d) {
  const F4 r = simd::rcpEstimate(d);
  return r * (F4{} + 2.0f - d * r);
}

// Four single-precision weights at x (x >= 0, below 88): I0(x) * norm.
F4 singleWeights(F4 x, float norm) {
  const F4 small = SingleI0::small(x);
  // e^x = 2^n (Pade(r)), n = nearest integer to x log2 e by the 1.5 * 2^23 constant.
  const F4 big = F4{} + 12582912.0f;
  const F4 n = (x * 1.44269504f + big) - big;
  const F4 r = (x - n * 0.693359375f) - n * -0.00021219444f;
  const F4 num = 120.0f + r * (60.0f + r * (12.0f + r));
  const F4 den = 120.0f + r * (-60.0f + r * (12.0f - r));
  const I4 scale = (__builtin_convertvector(n, I4) + 127) << 23;
  const F4 e = (num * reciprocal(den)) * reinterpret_cast<F4>(scale);
  // 1 / sqrt(x) by the estimate and one Newton step.
  const F4 y = simd::rsqrtEstimate(x);
  const F4 s = y * (1.5f - (0.5f * x) * (y * y));
  const F4 large = (e * s) * SingleI0::large(3.75f * reciprocal(x));
  return simd::select(x < 3.75f, small, large) * norm;
}

// Two double weights at x: I0(x) * norm, e^x from extended precision.
void doubleWeights(const double x[2], double norm, double w[2]) {
  for (int l = 0; l < 2; ++l) {
    const double i0 = x[l] < DoubleI0::kBreak
                          ? DoubleI0::small(x[l])
                          : static_cast<double>(expExtended(x[l])) / simd::sqrtOf(x[l]) * DoubleI0::large(4.0 / x[l]);
    w[l] = i0 * norm;
  }
}

template <class F>
StatusCode kaiser(const typename F::Elem* src, typename F::Elem* dst, int32_t n, typename F::W alpha) {
  using W = typename F::W;
  constexpr bool kSingle = std::is_same_v<W, float>;
  using A = std::conditional_t<kSingle, SingleI0, DoubleI0>;
  if (!src || !dst) return ErrNullPointer;
  if (n < 1) return ErrSize;
  const double last = static_cast<double>(n - 1);
  if (wyqsFabsOne(static_cast<double>(alpha)) * last * 0.5 > 308) return ErrKaiserAlpha;
  const window::Span<F> s{src, dst, n};
  if (n == 1) {
    s.middle();
    return StatusOk;
  }
  const double beta = kSingle ? wyqsFabsOne(static_cast<double>(static_cast<float>(static_cast<float>(n - 1) * alpha)) * 0.5)
                              : wyqsFabsOne(last * static_cast<double>(alpha) * 0.5);
  const double normD = 1.0 / i0Normaliser<A>(beta);
  const W norm = static_cast<W>(normD);
  const int32_t pairs = n / 2;
  int32_t k = 0;
  if constexpr (kSingle) {
    if (beta < 88) {
      constexpr int L = F::kLanes;  // 4 real, 2 complex
      const float lastF = static_cast<float>(n - 1);
      for (; k + L <= pairs; k += L) {
        F4 kf;
        for (int l = 0; l < 4; ++l) kf[l] = static_cast<float>(k + (l % L));
        F4 x = simd::sqrtOf(kf * (lastF - kf)) * alpha;
        x = simd::absBits(x);
        const F4 w = singleWeights(x, norm);
        for (int l = 0; l < L; ++l) s.pair(k + l, w[l]);
      }
    }
    const long double normL = beta < 88 ? static_cast<long double>(norm) : 1.0L / i0Extended<A>(beta);
    for (; k < pairs; ++k) {
      const long double x = extendedArgument(k, n, alpha);
      s.pair(k, i0Extended<A>(x) * normL);
    }
  } else {
    if constexpr (F::kParts == 1) {
      for (; k + 2 <= pairs; k += 2) {
        double x[2], w[2];
        for (int l = 0; l < 2; ++l)
          x[l] = __builtin_fabs(simd::sqrtOf(static_cast<double>(k + l) * (last - (k + l))) * alpha);
        doubleWeights(x, norm, w);
        s.pair(k, w[0]);
        s.pair(k + 1, w[1]);
      }
    }
    for (; k < pairs; ++k) {
      const long double x = extendedArgument(k, n, alpha);
      s.pair(k, i0Extended<A>(x) * static_cast<long double>(norm));
    }
  }
  s.middle();
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_KAISER_ENTRIES(T, E, C, A)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqsWinKaiser_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len, A alpha) { \
    return kaiser<window::Form<E, C>>(reinterpret_cast<const E*>(src), reinterpret_cast<E*>(dst), len, alpha); \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsWinKaiser_##T);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsWinKaiser_##T##_I)(Wyq##T * srcDst, int32_t len, A alpha) {             \
    return kaiser<window::Form<E, C>>(reinterpret_cast<const E*>(srcDst), reinterpret_cast<E*>(srcDst), len, \
                                      alpha);                                                              \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsWinKaiser_##T##_I);

WYQ_KAISER_ENTRIES(16s, Wyq16s, false, float)
WYQ_KAISER_ENTRIES(16sc, Wyq16s, true, float)
WYQ_KAISER_ENTRIES(32f, Wyq32f, false, float)
WYQ_KAISER_ENTRIES(32fc, Wyq32f, true, float)
WYQ_KAISER_ENTRIES(64f, Wyq64f, false, double)
WYQ_KAISER_ENTRIES(64fc, Wyq64f, true, double)
