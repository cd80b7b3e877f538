// The accuracy sweep: every real vector-math entry against a correctly rounded reference (MPFR: the
// functions at 40 bits for 32f and 64 for 64f, the correctly rounded and exact operations at 128) over a fixed, seeded set of
// about 10^5 arguments per function and type (Powx: 65 exponents of about 1600 bases each). Each entry must stay inside the bound the public header states for it (the level's bound unless
// the function names its own); the worst error of every entry is printed.
//
// Arguments: random bit patterns, values spread over the function's working range, the neighbourhoods of
// 1, -1, 0, the integers and the function's own thresholds (overflow, underflow, table and branch
// switches), subnormals and the special values. Errors are in ulps of the result type at the exact value
// (subnormal results in units of the smallest subnormal), or relative errors (A11, A26), relative to the
// smallest normal number at least, so that subnormal results are measured by their absolute error.
//
// The sweep runs in every vector-math build, AVX2 and SSSE3 of both word sizes (the 32-bit builds' code
// differs from the x86-64 builds'), over the same arguments in all four, and not in the sanitizer tree.
// About 40 s of one core per x86-64 build and 75 s per 32-bit one (MPFR's 32-bit limbs), half of it MPFR's
// erfc between 2.5 and 13 (for Erfc, CdfNorm and the inverses' Newton steps), spread over the test shards.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;

namespace {

// ---- the reference ------------------------------------------------------------------------------------

// An MPFR number of the sweep's working precision.
struct Mp {
  mpfr_t v;
  explicit Mp(mpfr_prec_t p) { mpfr_init2(v, p); }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp&) = delete;
  Mp& operator=(const Mp&) = delete;
};

// 64 bits serve the functions (the reference's own error is then below 2^-11 ulp of a double); the
// correctly rounded operations and the exact ones are measured at 128 bits, where a double sum, product
// or square is exact or nearly so.
constexpr mpfr_prec_t kExactPrec = 128;
// 40 bits for the 32f functions (2^-16 ulp of a float; MPFR's erfc is several times faster there than at
// 64 bits), 64 for the 64f ones.
template <class T>
constexpr mpfr_prec_t kFunctionPrec = sizeof(T) == 4 ? 40 : 64;

template <class T>
void setMp(mpfr_t r, T x) {
  if constexpr (sizeof(T) == 4)
    mpfr_set_flt(r, x, MPFR_RNDN);
  else
    mpfr_set_d(r, x, MPFR_RNDN);
}

using Ref1 = void (*)(mpfr_t r, const mpfr_t x);
using Ref2 = void (*)(mpfr_t r, const mpfr_t x, const mpfr_t y);

#define WYQ_REF1(name, call) \
  void name(mpfr_t r, const mpfr_t x) { call(r, x, MPFR_RNDN); }
WYQ_REF1(refAbs, mpfr_abs)
WYQ_REF1(refSqr, mpfr_sqr)
WYQ_REF1(refSqrt, mpfr_sqrt)
WYQ_REF1(refCbrt, mpfr_cbrt)
WYQ_REF1(refExp, mpfr_exp)
WYQ_REF1(refExpm1, mpfr_expm1)
WYQ_REF1(refLn, mpfr_log)
WYQ_REF1(refLog10, mpfr_log10)
WYQ_REF1(refLog1p, mpfr_log1p)
WYQ_REF1(refSin, mpfr_sin)
WYQ_REF1(refCos, mpfr_cos)
WYQ_REF1(refTan, mpfr_tan)
WYQ_REF1(refAtan, mpfr_atan)
WYQ_REF1(refAsin, mpfr_asin)
WYQ_REF1(refAcos, mpfr_acos)
WYQ_REF1(refSinh, mpfr_sinh)
WYQ_REF1(refCosh, mpfr_cosh)
WYQ_REF1(refTanh, mpfr_tanh)
WYQ_REF1(refAsinh, mpfr_asinh)
WYQ_REF1(refAcosh, mpfr_acosh)
WYQ_REF1(refAtanh, mpfr_atanh)
WYQ_REF1(refErf, mpfr_erf)
WYQ_REF1(refErfc, mpfr_erfc)
WYQ_REF1(refRint, mpfr_rint)
#undef WYQ_REF1
// x - trunc(x) with the sign of x; an infinity gives a zero of its sign.
void refFrac(mpfr_t r, const mpfr_t x) {
  if (mpfr_inf_p(x))
    mpfr_set_zero(r, mpfr_sgn(x));
  else
    mpfr_frac(r, x, MPFR_RNDN);
}
void refCeil(mpfr_t r, const mpfr_t x) { mpfr_ceil(r, x); }
void refFloor(mpfr_t r, const mpfr_t x) { mpfr_floor(r, x); }
void refTrunc(mpfr_t r, const mpfr_t x) { mpfr_trunc(r, x); }
void refRound(mpfr_t r, const mpfr_t x) { mpfr_round(r, x); }
void refInv(mpfr_t r, const mpfr_t x) { mpfr_ui_div(r, 1, x, MPFR_RNDN); }
void refInvCbrt(mpfr_t r, const mpfr_t x) {
  mpfr_cbrt(r, x, MPFR_RNDN);
  mpfr_ui_div(r, 1, r, MPFR_RNDN);
}
// |x|^(2/3) (the square of the real cube root) and x^(3/2) (NaN below 0).
void refPow2o3(mpfr_t r, const mpfr_t x) {
  mpfr_cbrt(r, x, MPFR_RNDN);
  mpfr_sqr(r, r, MPFR_RNDN);
}
// 1/sqrt(x): -0 gives -inf.
void refInvSqrt(mpfr_t r, const mpfr_t x) {
  if (mpfr_zero_p(x))
    mpfr_set_inf(r, mpfr_signbit(x) ? -1 : 1);
  else
    mpfr_rec_sqrt(r, x, MPFR_RNDN);
}
void refPow3o2(mpfr_t r, const mpfr_t x) {
  if (mpfr_sgn(x) < 0) return mpfr_set_nan(r);  // -inf too
  Mp h(8);
  mpfr_set_d(h.v, 1.5, MPFR_RNDN);
  mpfr_pow(r, x, h.v, MPFR_RNDN);
}
// Phi(x) = erfc(-x / sqrt 2) / 2, the quotient carried 32 bits further (its relative error is
// amplified about x^2 times in the tail).
void refCdfNorm(mpfr_t r, const mpfr_t x) {
  Mp q(mpfr_get_prec(r) + 32);
  mpfr_sqrt_ui(q.v, 2, MPFR_RNDN);
  mpfr_div(q.v, x, q.v, MPFR_RNDN);
  mpfr_neg(q.v, q.v, MPFR_RNDN);
  mpfr_erfc(r, q.v, MPFR_RNDN);
  mpfr_div_2ui(r, r, 1, MPFR_RNDN);
}

// The inverses of erfc by Newton's method on ln erfc(x) = ln p from the start x0 (the HA entry's result,
// so that one step reaches the working precision; more where it is further off), next to p = 1 on
// erf(x) = 1 - p; zeros, infinities and NaNs of the inverse are given by their definitions.
void erfInvNewton(mpfr_t r, const mpfr_t a, double x0);
void erfcInvFrom(mpfr_t r, const mpfr_t p, double x0) {
  const mpfr_prec_t prec = mpfr_get_prec(r);
  if (mpfr_nan_p(p) || mpfr_cmp_ui(p, 0) < 0 || mpfr_cmp_ui(p, 2) > 0) return mpfr_set_nan(r);
  if (mpfr_zero_p(p)) return mpfr_set_inf(r, 1);
  if (mpfr_cmp_ui(p, 2) == 0) return mpfr_set_inf(r, -1);
  if (mpfr_cmp_ui(p, 1) == 0) return mpfr_set_zero(r, 1);
  Mp x(prec), e(prec), d(prec), lp(prec), t(prec);
  // Within 1/2 of 1, erfc(x) = p is erf(x) = 1 - p (exact): ln erfc would cancel there.
  mpfr_ui_sub(t.v, 1, p, MPFR_RNDN);
  mpfr_abs(d.v, t.v, MPFR_RNDN);
  if (mpfr_cmp_d(d.v, 0.5) < 0) {
    erfInvNewton(r, d.v, std::fabs(x0));
    if (mpfr_sgn(t.v) < 0) mpfr_neg(r, r, MPFR_RNDN);
    return;
  }
  // Below 1 the inverse is positive: ln erfc is then well conditioned; above 1 the sweep uses the
  // symmetry erfcinv(p) = -erfcinv(2 - p) (2 - p exact at this precision).
  const bool upper = mpfr_cmp_ui(p, 1) > 0;
  if (upper) {
    mpfr_ui_sub(lp.v, 2, p, MPFR_RNDN);
    x0 = -x0;
  } else {
    mpfr_set(lp.v, p, MPFR_RNDN);
  }
  const double q = mpfr_get_d(lp.v, MPFR_RNDN);
  if (!(x0 > -30 && x0 < 30) || x0 != x0) x0 = q < 1 ? std::sqrt(-std::log(q > 0 ? q : 1e-300)) : 0;
  mpfr_log(lp.v, lp.v, MPFR_RNDN);
  mpfr_set_d(x.v, x0, MPFR_RNDN);
  for (int it = 0; it < 40; ++it) {
    // g = ln erfc(x) - ln p, g' = -2/sqrt(pi) e^(-x^2) / erfc(x).
    mpfr_erfc(e.v, x.v, MPFR_RNDN);
    mpfr_log(d.v, e.v, MPFR_RNDN);
    mpfr_sub(d.v, d.v, lp.v, MPFR_RNDN);  // g
    mpfr_sqr(t.v, x.v, MPFR_RNDN);
    mpfr_neg(t.v, t.v, MPFR_RNDN);
    mpfr_exp(t.v, t.v, MPFR_RNDN);
    mpfr_div(t.v, t.v, e.v, MPFR_RNDN);
    mpfr_const_pi(e.v, MPFR_RNDN);
    mpfr_sqrt(e.v, e.v, MPFR_RNDN);
    mpfr_div(t.v, t.v, e.v, MPFR_RNDN);
    mpfr_mul_2ui(t.v, t.v, 1, MPFR_RNDN);  // -g'
    mpfr_div(d.v, d.v, t.v, MPFR_RNDN);    // -g / g' ... as g / (-g')
    mpfr_add(x.v, x.v, d.v, MPFR_RNDN);
    // From a start within 2^-20 one step squares the error below the working precision.
    if (mpfr_zero_p(d.v) || mpfr_get_exp(d.v) < mpfr_get_exp(x.v) - 20) break;
  }
  mpfr_set(r, x.v, MPFR_RNDN);
  if (upper) mpfr_neg(r, r, MPFR_RNDN);
}

// Newton on erf(x) = a for 0 < a < 1/2 from the start x0 >= 0.
void erfInvNewton(mpfr_t r, const mpfr_t a, double x0) {
  const mpfr_prec_t prec = mpfr_get_prec(r);
  Mp x(prec), d(prec), t(prec);
  {
    if (!(x0 < 1)) x0 = 0.5;
    mpfr_set_d(x.v, x0 > 0 ? x0 : mpfr_get_d(a, MPFR_RNDN), MPFR_RNDN);
    for (int it = 0; it < 40; ++it) {
      mpfr_erf(d.v, x.v, MPFR_RNDN);
      mpfr_sub(d.v, d.v, a, MPFR_RNDN);
      mpfr_sqr(t.v, x.v, MPFR_RNDN);
      mpfr_neg(t.v, t.v, MPFR_RNDN);
      mpfr_exp(t.v, t.v, MPFR_RNDN);
      mpfr_const_pi(r, MPFR_RNDN);
      mpfr_sqrt(r, r, MPFR_RNDN);
      mpfr_div(t.v, t.v, r, MPFR_RNDN);
      mpfr_mul_2ui(t.v, t.v, 1, MPFR_RNDN);
      mpfr_div(d.v, d.v, t.v, MPFR_RNDN);
      mpfr_sub(x.v, x.v, d.v, MPFR_RNDN);
      if (mpfr_zero_p(d.v) || mpfr_get_exp(d.v) < mpfr_get_exp(x.v) - 20) break;
    }
    mpfr_set(r, x.v, MPFR_RNDN);
  }
}

// erfinv(y): Newton on erf(x) = |y| where |y| < 1/2, the inverse of erfc at 1 - |y| (exact) beyond.
void erfInvFrom(mpfr_t r, const mpfr_t y, double x0) {
  if (mpfr_nan_p(y) || mpfr_cmpabs_ui(y, 1) > 0) return mpfr_set_nan(r);
  if (mpfr_zero_p(y)) {
    mpfr_set(r, y, MPFR_RNDN);
    return;
  }
  Mp a(mpfr_get_prec(r));
  mpfr_abs(a.v, y, MPFR_RNDN);
  x0 = std::fabs(x0);
  if (mpfr_cmp_d(a.v, 0.5) >= 0) {
    mpfr_ui_sub(a.v, 1, a.v, MPFR_RNDN);
    erfcInvFrom(r, a.v, x0);
  } else {
    erfInvNewton(r, a.v, x0);
  }
  if (mpfr_sgn(y) < 0) mpfr_neg(r, r, MPFR_RNDN);
}

// ---- bounds -------------------------------------------------------------------------------------------

enum class Measure { Ulps, Relative };
struct Bound {
  Measure m;
  double v;
};

// The levels' bounds as the public header states them; a function that names its own overrides them
// (kOwnBounds).
enum Level { LA, HA, EP, Rounded, Exact };
template <class T>
Bound levelBound(Level l) {
  switch (l) {
    case LA:
      return {Measure::Ulps, 4};
    case HA:
      return {Measure::Ulps, 1};
    case EP:
      return {Measure::Relative, sizeof(T) == 4 ? 0x1p-10 : 0x1p-25};
    case Rounded:
      return {Measure::Ulps, 0.5};
    case Exact:
      break;
  }
  return {Measure::Ulps, 0};
}

struct OwnBound {
  const char* name;
  Bound b;
};
const OwnBound kOwnBounds[] = {
    {"wyqsErfcInv_32f_A24", {Measure::Ulps, 0.501}},
    {"wyqsErfcInv_32f_A21", {Measure::Ulps, 3.05}},
    {"wyqsErfcInv_32f_A11", {Measure::Relative, 6.66e-5}},
    {"wyqsErfcInv_64f_A50", {Measure::Ulps, 2.18}},
    {"wyqsErfcInv_64f_A26", {Measure::Relative, 7.3e-9}},
    {"wyqsCdfNormInv_32f_A24", {Measure::Ulps, 0.501}},
    {"wyqsCdfNormInv_32f_A21", {Measure::Ulps, 2.5}},
    {"wyqsCdfNormInv_32f_A11", {Measure::Relative, 6.7e-5}},
    {"wyqsCdfNormInv_64f_A53", {Measure::Ulps, 2}},
    {"wyqsCdfNormInv_64f_A50", {Measure::Ulps, 3}},
    {"wyqsCdfNormInv_64f_A26", {Measure::Relative, 7.3e-9}},
    {"wyqsLog10_64f_A53", {Measure::Ulps, 1.01}},
    {"wyqsPow3o2_32f_A24", {Measure::Ulps, 1.19}},
    {"wyqsPowx_32f_A21", {Measure::Ulps, 4.8}},
    {"wyqsPowx_64f_A26", {Measure::Relative, 1.6e-7}},
};

template <class T>
Bound boundOf(const std::string& name, Level l) {
  for (const OwnBound& o : kOwnBounds)
    if (name == o.name) return o.b;
  return levelBound<T>(l);
}

// The error of got against the exact value e (precision of e far above T's).
template <class T>
double errorOf(T got, const mpfr_t e, Measure m, mpfr_t tmp) {
  using L = std::numeric_limits<T>;
  if (mpfr_nan_p(e) || std::isnan(got)) return mpfr_nan_p(e) && std::isnan(got) ? 0 : HUGE_VAL;
  if (mpfr_inf_p(e)) return std::isinf(got) && (got > 0) == (mpfr_sgn(e) > 0) ? 0 : HUGE_VAL;
  Mp g(mpfr_get_prec(e));
  if (std::isinf(got)) {
    // Right where the exact value is beyond the largest finite number; otherwise measured as the first
    // power of two beyond the range.
    if ((got > 0) != (mpfr_sgn(e) > 0)) return HUGE_VAL;
    setMp(tmp, L::max());
    if (mpfr_cmpabs(e, tmp) > 0) return 0;
    mpfr_set_si_2exp(g.v, got > 0 ? 1 : -1, L::max_exponent, MPFR_RNDN);
  } else {
    setMp(g.v, got);
  }
  mpfr_sub(tmp, g.v, e, MPFR_RNDN);
  mpfr_abs(tmp, tmp, MPFR_RNDN);
  if (m == Measure::Relative) {
    Mp den(mpfr_get_prec(e));
    mpfr_abs(den.v, e, MPFR_RNDN);
    if (mpfr_cmp_d(den.v, static_cast<double>(L::min())) < 0) mpfr_set_d(den.v, static_cast<double>(L::min()), MPFR_RNDN);
    mpfr_div(tmp, tmp, den.v, MPFR_RNDN);
    return mpfr_get_d(tmp, MPFR_RNDN);
  }
  // |e| in [2^(ex-1), 2^ex): an ulp is 2^(ex - digits), at least the smallest subnormal, at most that of
  // the largest binade.
  long ex = mpfr_zero_p(e) ? L::min_exponent : mpfr_get_exp(e);
  if (ex > L::max_exponent) ex = L::max_exponent;
  const long ue = std::max<long>(ex - L::digits, L::min_exponent - L::digits);
  mpfr_mul_2si(tmp, tmp, -ue, MPFR_RNDN);
  return mpfr_get_d(tmp, MPFR_RNDN);
}

// ---- arguments ----------------------------------------------------------------------------------------

template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <class T>
T fromBits(Bits<T> b) {
  T x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// The next representable value k steps away (k of either sign), through the ordered integer images.
template <class T>
T stepped(T x, int k) {
  for (; k > 0; --k) x = std::nextafter(x, std::numeric_limits<T>::infinity());
  for (; k < 0; ++k) x = std::nextafter(x, -std::numeric_limits<T>::infinity());
  return x;
}

// A row's seed, from its function's name: the 64-bit std::hash of GCC's library (a multiply-shift hash of
// 8-byte words), spelled out so that the 32-bit builds, whose std::hash is another function, sweep the
// same arguments as the x86-64 ones. The accuracy figures of the public header were measured on these
// argument sets.
uint64_t seedOf(const char* name) {
  const uint64_t mul = 0xc6a4a7935bd1e995ull;
  const auto mix = [](uint64_t v) { return v ^ (v >> 47); };
  const size_t len = std::strlen(name);
  uint64_t h = 0xc70f6907ull ^ (len * mul);
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t w;
    std::memcpy(&w, name + i, 8);
    h = (h ^ (mix(w * mul) * mul)) * mul;
  }
  if (i < len) {
    uint64_t w = 0;
    for (size_t k = len; k-- > i;) w = (w << 8) + static_cast<unsigned char>(name[k]);
    h = (h ^ w) * mul;
  }
  return mix(mix(h) * mul);
}

// The special values every sweep holds.
template <class T>
void addSpecials(std::vector<T>& v) {
  using L = std::numeric_limits<T>;
  for (T s : {T(0), L::infinity(), L::quiet_NaN(), L::signaling_NaN(), L::min(), L::max(), L::denorm_min(),
              stepped(L::min(), -1), T(1), T(2), T(0.5), T(10)}) {
    v.push_back(s);
    v.push_back(-s);
  }
}

// A seeded argument set for a one-argument function: n values, a share each of random bit patterns,
// uniform and log-uniform values of [lo, hi], the neighbourhoods of 1, -1 and 0 (from the subnormals up),
// of the integers in [lo, hi] and of the given points, then the specials.
template <class T>
std::vector<T> argumentsFor(T lo, T hi, const std::vector<double>& points, size_t n, uint64_t seed) {
  Rng r(seed);
  std::vector<T> v;
  v.reserve(n + 64);
  const size_t part = n / 8;
  auto sign = [&] { return (r.next() & 1) ? T(1) : T(-1); };
  for (size_t i = 0; i < part; ++i) v.push_back(fromBits<T>(static_cast<Bits<T>>(r.next())));
  for (size_t i = 0; i < 2 * part; ++i) v.push_back(static_cast<T>(lo + (static_cast<long double>(hi) - lo) * r.unit()));
  // Log-uniform magnitudes over the whole range, either sign.
  const int topExp = std::numeric_limits<T>::max_exponent,
            lowExp = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
  for (size_t i = 0; i < part; ++i)
    v.push_back(sign() * static_cast<T>(std::ldexp(1 + r.unit(), lowExp + static_cast<int>(r.below(topExp - lowExp)))));
  // Next to 1, -1 and 0: a few ulps, then relative distances 2^-k.
  for (size_t i = 0; i < part; ++i) {
    const int which = static_cast<int>(r.below(3));
    const T base = which == 0 ? T(1) : which == 1 ? T(-1) : T(0);
    if (which == 2) {
      v.push_back(sign() * fromBits<T>(static_cast<Bits<T>>(r.below(sizeof(T) == 4 ? 0x02000000u : 0x0040000000000000u))));
    } else if (i % 2 == 0) {
      v.push_back(stepped(base, static_cast<int>(r.below(129)) - 64));
    } else {
      const int k = 1 + static_cast<int>(r.below(std::numeric_limits<T>::digits + 8));
      v.push_back(static_cast<T>(base * (1 + sign() * std::ldexp(1 + r.unit(), -k))));
    }
  }
  // Next to integers of the range (and to half-integers, the rounding functions' ties) and next to the
  // function's points.
  const double ilo = std::max(static_cast<double>(lo), -1e6), ihi = std::min(static_cast<double>(hi), 1e6);
  for (size_t i = 0; i < part; ++i) {
    const double k = std::floor(ilo + (ihi - ilo) * r.unit());
    const T base = static_cast<T>(i % 4 == 3 ? k + 0.5 : k);
    v.push_back(stepped(base, static_cast<int>(r.below(9)) - 4));
  }
  const size_t rest = n > v.size() ? n - v.size() : 0;
  for (size_t i = 0; i < rest && !points.empty(); ++i) {
    const T p = static_cast<T>(points[i % points.size()]);
    if (i % 2 == 0)
      v.push_back(stepped(p, static_cast<int>(r.below(65)) - 32));
    else
      v.push_back(static_cast<T>(p * (1 + sign() * std::ldexp(1 + r.unit(), -1 - static_cast<int>(r.below(30))))));
  }
  while (v.size() < n) v.push_back(static_cast<T>(lo + (static_cast<long double>(hi) - lo) * r.unit()));
  addSpecials(v);
  for (double p : points) v.push_back(static_cast<T>(p));
  return v;
}

// ---- the entries --------------------------------------------------------------------------------------

template <class T>
using Unary = StatusCode (*)(const T*, T*, int32_t);
template <class T>
using Binary = StatusCode (*)(const T*, const T*, T*, int32_t);
template <class T>
using TwoDst = StatusCode (*)(const T*, T*, T*, int32_t);
template <class T>
using WithValue = StatusCode (*)(const T*, T, T*, int32_t);

template <class F>
struct Entry {
  const char* name;
  F fn;
  Level level;
};

#define WYQ_LEVELS(F, t, la, ha, ep) \
  { {"wyqs" #F "_" #t "_" #la, wyqs##F##_##t##_##la, LA}, {"wyqs" #F "_" #t "_" #ha, wyqs##F##_##t##_##ha, HA}, \
    {"wyqs" #F "_" #t "_" #ep, wyqs##F##_##t##_##ep, EP} }
#define WYQ_L32(F) WYQ_LEVELS(F, 32f, A21, A24, A11)
#define WYQ_L64(F) WYQ_LEVELS(F, 64f, A50, A53, A26)

// Worst error per entry, printed and checked.
struct Worst {
  double err = 0;
  double at = 0, at2 = 0, got = 0;
};

template <class T>
void report(const std::string& name, Level l, const Worst& w) {
  const Bound b = boundOf<T>(name, l);
  std::printf("[ sweep    ] %-26s %s %-11.4g bound %-9.3g at %.17g %.17g\n", name.c_str(),
              b.m == Measure::Ulps ? "ulps" : "rel ", w.err, b.v, w.at, w.at2);
  EXPECT_LE(w.err, b.v) << name << " at " << w.at << " " << w.at2 << " gives " << w.got;
}

#define WYQ_SWEEP_SKIP_SANITIZED() \
  if (librarySanitized()) GTEST_SKIP() << "the accuracy sweep does not run in the sanitizer tree"

void setRange() {
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
}

// One-argument functions: every entry over one argument set, against one reference per argument.
template <class T>
struct UnaryRow {
  const char* func;
  Ref1 ref;
  std::vector<Entry<Unary<T>>> entries;
  T lo, hi;
  std::vector<double> points;
};

template <class T>
void sweepUnary(const UnaryRow<T>& row) {
  // The inverses have no reference function: ErfInv, ErfcInv and CdfNormInv (-sqrt(2) erfcinv(2p)).
  const std::string f = row.func;
  const bool inverse = row.ref == nullptr;
  const double scale = f == "CdfNormInv" ? 2 : 1;
  setRange();
  std::vector<T> x = argumentsFor<T>(row.lo, row.hi, row.points, 100000, seedOf(row.func));
  const int32_t n = static_cast<int32_t>(x.size());
  std::vector<std::vector<T>> y(row.entries.size(), std::vector<T>(x.size()));
  for (size_t k = 0; k < row.entries.size(); ++k) row.entries[k].fn(x.data(), y[k].data(), n);
  std::vector<Worst> w(row.entries.size());
  const mpfr_prec_t prec = row.entries[0].level >= Rounded ? kExactPrec : kFunctionPrec<T>;
  Mp in(prec), e(prec), tmp(prec);
  for (size_t i = 0; i < x.size(); ++i) {
    setMp(in.v, x[i]);
    if (inverse) {
      // scale 2: CdfNormInv(p) = -sqrt(2) erfcinv(2p); scale 1: erfcinv(p); the start is the HA result.
      double x0 = 0;
      for (size_t k = 0; k < row.entries.size(); ++k)
        if (row.entries[k].level == HA) x0 = static_cast<double>(y[k][i]);
      mpfr_mul_d(in.v, in.v, scale, MPFR_RNDN);
      if (f == "ErfInv")
        erfInvFrom(e.v, in.v, x0);
      else
        erfcInvFrom(e.v, in.v, scale == 1 ? x0 : -x0 / std::sqrt(2.0));
      if (scale != 1) {
        mpfr_sqrt_ui(tmp.v, 2, MPFR_RNDN);
        mpfr_mul(e.v, e.v, tmp.v, MPFR_RNDN);
        mpfr_neg(e.v, e.v, MPFR_RNDN);
      }
    } else {
      row.ref(e.v, in.v);
    }
    for (size_t k = 0; k < row.entries.size(); ++k) {
      const Bound b = boundOf<T>(row.entries[k].name, row.entries[k].level);
      const double err = errorOf(y[k][i], e.v, b.m, tmp.v);
      if (err > w[k].err) w[k] = {err, static_cast<double>(x[i]), 0, static_cast<double>(y[k][i])};
    }
  }
  for (size_t k = 0; k < row.entries.size(); ++k) report<T>(row.entries[k].name, row.entries[k].level, w[k]);
}


// Two-argument functions: pairs of random bit patterns, of independent log-uniform magnitudes, of
// magnitudes within a few binades of each other (cancellation, the diagonal of atan2), the function's own
// pairs (gen) and every pair of specials.
template <class T>
struct BinaryRow {
  const char* func;
  Ref2 ref;
  std::vector<Entry<Binary<T>>> entries;
};

template <class T>
T logUniform(Rng& r) {
  const int topExp = std::numeric_limits<T>::max_exponent,
            lowExp = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
  const T m = static_cast<T>(std::ldexp(1 + r.unit(), lowExp + static_cast<int>(r.below(topExp - lowExp))));
  return (r.next() & 1) ? m : -m;
}

// Pairs for the power: x^y across the whole range of results (y = t / ln|x|), bases next to 1 with large
// exponents, negative bases with integer exponents.
template <class T>
void powPair(Rng& r, T& x, T& y) {
  const double lnMax = std::log(static_cast<double>(std::numeric_limits<T>::max()));
  switch (r.below(3)) {
    case 0: {
      x = std::fabs(logUniform<T>(r));
      const double t = (2 * r.unit() - 1) * 1.1 * (lnMax + 40);
      y = static_cast<T>(x == 1 ? t : t / std::log(static_cast<double>(x)));
      break;
    }
    case 1:
      x = static_cast<T>(1 + ((r.next() & 1) ? 1 : -1) * std::ldexp(1 + r.unit(), -1 - static_cast<int>(r.below(std::numeric_limits<T>::digits))));
      y = logUniform<T>(r);
      break;
    default:
      x = -static_cast<T>(std::exp((2 * r.unit() - 1) * 8));
      y = static_cast<T>(std::floor((2 * r.unit() - 1) * lnMax / 8));
      break;
  }
}

template <class T>
void sweepBinary(const BinaryRow<T>& row, bool pow = false) {
  setRange();
  Rng r(seedOf(row.func));
  std::vector<T> a, b;
  const size_t n = 100000;
  for (size_t i = 0; i < n; ++i) {
    T x, y;
    switch (i % 4) {
      case 0:
        x = fromBits<T>(static_cast<Bits<T>>(r.next())), y = fromBits<T>(static_cast<Bits<T>>(r.next()));
        break;
      case 1:
        x = logUniform<T>(r), y = logUniform<T>(r);
        break;
      case 2:
        x = logUniform<T>(r), y = static_cast<T>(x * std::ldexp((r.next() & 1 ? 1 : -1) * (1 + r.unit()), static_cast<int>(r.below(9)) - 4));
        if (r.next() & 1) x = stepped(y, static_cast<int>(r.below(9)) - 4);
        break;
      default:
        if (pow) {
          powPair(r, x, y);
        } else {
          x = static_cast<T>((2 * r.unit() - 1) * 4), y = static_cast<T>((2 * r.unit() - 1) * 4);
        }
        break;
    }
    a.push_back(x), b.push_back(y);
  }
  std::vector<T> sp;
  addSpecials(sp);
  for (T x : sp)
    for (T y : sp) a.push_back(x), b.push_back(y);
  const int32_t len = static_cast<int32_t>(a.size());
  std::vector<std::vector<T>> out(row.entries.size(), std::vector<T>(a.size()));
  for (size_t k = 0; k < row.entries.size(); ++k) row.entries[k].fn(a.data(), b.data(), out[k].data(), len);
  std::vector<Worst> w(row.entries.size());
  Mp x(kExactPrec), y(kExactPrec), e(kExactPrec), tmp(kExactPrec);
  for (size_t i = 0; i < a.size(); ++i) {
    setMp(x.v, a[i]);
    setMp(y.v, b[i]);
    row.ref(e.v, x.v, y.v);
    for (size_t k = 0; k < row.entries.size(); ++k) {
      const Bound bd = boundOf<T>(row.entries[k].name, row.entries[k].level);
      const double err = errorOf(out[k][i], e.v, bd.m, tmp.v);
      if (err > w[k].err) w[k] = {err, static_cast<double>(a[i]), static_cast<double>(b[i]), static_cast<double>(out[k][i])};
    }
  }
  for (size_t k = 0; k < row.entries.size(); ++k) report<T>(row.entries[k].name, row.entries[k].level, w[k]);
}

void refAdd(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_add(r, x, y, MPFR_RNDN); }
void refSub(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_sub(r, x, y, MPFR_RNDN); }
void refMul(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_mul(r, x, y, MPFR_RNDN); }
void refDiv(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_div(r, x, y, MPFR_RNDN); }
void refPow(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_pow(r, x, y, MPFR_RNDN); }
void refHypot(mpfr_t r, const mpfr_t x, const mpfr_t y) { mpfr_hypot(r, x, y, MPFR_RNDN); }
void refAtan2(mpfr_t r, const mpfr_t y, const mpfr_t x) { mpfr_atan2(r, y, x, MPFR_RNDN); }

// Two results of one argument: each against its own reference.
template <class T>
struct TwoDstRow {
  const char* func;
  Ref1 ref1, ref2;
  std::vector<Entry<TwoDst<T>>> entries;
  T lo, hi;
  std::vector<double> points;
};

template <class T>
void sweepTwoDst(const TwoDstRow<T>& row) {
  setRange();
  std::vector<T> x = argumentsFor<T>(row.lo, row.hi, row.points, 100000, seedOf(row.func));
  const int32_t n = static_cast<int32_t>(x.size());
  const size_t m = row.entries.size();
  std::vector<std::vector<T>> y1(m, std::vector<T>(x.size())), y2(m, std::vector<T>(x.size()));
  for (size_t k = 0; k < m; ++k) row.entries[k].fn(x.data(), y1[k].data(), y2[k].data(), n);
  std::vector<Worst> w(2 * m);
  Mp in(kFunctionPrec<T>), e1(kFunctionPrec<T>), e2(kFunctionPrec<T>), tmp(kFunctionPrec<T>);
  for (size_t i = 0; i < x.size(); ++i) {
    setMp(in.v, x[i]);
    row.ref1(e1.v, in.v);
    row.ref2(e2.v, in.v);
    for (size_t k = 0; k < m; ++k) {
      const Bound b = boundOf<T>(row.entries[k].name, row.entries[k].level);
      const double err1 = errorOf(y1[k][i], e1.v, b.m, tmp.v), err2 = errorOf(y2[k][i], e2.v, b.m, tmp.v);
      if (err1 > w[2 * k].err) w[2 * k] = {err1, static_cast<double>(x[i]), 0, static_cast<double>(y1[k][i])};
      if (err2 > w[2 * k + 1].err) w[2 * k + 1] = {err2, static_cast<double>(x[i]), 0, static_cast<double>(y2[k][i])};
    }
  }
  for (size_t k = 0; k < m; ++k) {
    report<T>(std::string(row.entries[k].name) + " dst1", row.entries[k].level, w[2 * k]);
    report<T>(std::string(row.entries[k].name) + " dst2", row.entries[k].level, w[2 * k + 1]);
  }
}

// The power by a constant: one call per exponent (the fixed roots and powers, integers, random values),
// each over bases that reach the whole range of results, negative bases and the specials.
template <class T>
void sweepPowx(const std::vector<Entry<WithValue<T>>>& entries) {
  setRange();
  Rng r(7);
  std::vector<T> ex = {T(2) / 3, T(1) / 3, T(0.5), T(1.5), T(-0.5), T(-1), T(2), T(3), T(-2), T(0), T(1), T(0.25),
                       T(2.5), T(10), T(-10), T(1e-3), T(100), T(1e5), T(3.14159265358979), T(-7), T(7), T(31),
                       -T(1) / 3, -T(2) / 3, T(0.1), T(-1.5), T(4), T(5), T(1e-7), T(-1e-7), T(64), T(-64)};
  while (ex.size() < 64) ex.push_back(r.below(2) ? static_cast<T>((2 * r.unit() - 1) * 8) : logUniform<T>(r));
  for (T& e : ex)
    if (std::isinf(e) || std::isnan(e)) e = T(0.75);
  ex.push_back(std::numeric_limits<T>::infinity()), ex.push_back(-std::numeric_limits<T>::infinity());
  ex.push_back(std::numeric_limits<T>::quiet_NaN());
  const double lnMax = std::log(static_cast<double>(std::numeric_limits<T>::max()));
  std::vector<Worst> w(entries.size());
  Mp xm(kFunctionPrec<T>), vm(kFunctionPrec<T>), e(kFunctionPrec<T>), tmp(kFunctionPrec<T>);
  for (T value : ex) {
    std::vector<T> x;
    // The base next to which the root of 2/3 in single precision is hardest.
    if (value == T(2) / 3) x.push_back(static_cast<T>(0x1.a71794p+102));
    for (int i = 0; i < 1600; ++i) {
      switch (i % 4) {
        case 0:
          x.push_back(fromBits<T>(static_cast<Bits<T>>(r.next())));
          break;
        case 1:
        case 2: {
          const double t = (2 * r.unit() - 1) * 1.1 * (lnMax + 40);
          const T b = static_cast<T>(value != 0 && std::isfinite(value) ? std::exp(t / value) : std::exp(t));
          x.push_back(i % 4 == 1 ? b : -b);
          break;
        }
        default:
          x.push_back(static_cast<T>(1 + ((r.next() & 1) ? 1 : -1) * std::ldexp(1 + r.unit(), -1 - static_cast<int>(r.below(std::numeric_limits<T>::digits)))));
          break;
      }
    }
    addSpecials(x);
    const int32_t n = static_cast<int32_t>(x.size());
    std::vector<std::vector<T>> y(entries.size(), std::vector<T>(x.size()));
    for (size_t k = 0; k < entries.size(); ++k) entries[k].fn(x.data(), value, y[k].data(), n);
    setMp(vm.v, value);
    // Exponents that other entries serve take those entries' definitions (the real root of a negative
    // base, the square root's NaN for -inf): -1, 1/2, -1/2, 3/2 at every level, 1/3, -1/3, 2/3 at the
    // lowest.
    const struct {
      T v;
      Ref1 ref;
      bool epOnly;
    } kServed[] = {{T(-1), refInv, false},           {T(0.5), refSqrt, false},      {T(-0.5), refInvSqrt, false},
                   {T(1.5), refPow3o2, false},       {T(1) / 3, refCbrt, true},     {-T(1) / 3, refInvCbrt, true},
                   {T(2) / 3, refPow2o3, true}};
    for (size_t i = 0; i < x.size(); ++i) {
      setMp(xm.v, x[i]);
      for (size_t k = 0; k < entries.size(); ++k) {
        Ref1 served = nullptr;
        for (const auto& sv : kServed)
          if (value == sv.v && (!sv.epOnly || entries[k].level == EP)) served = sv.ref;
        if (served)
          served(e.v, xm.v);
        else
          mpfr_pow(e.v, xm.v, vm.v, MPFR_RNDN);
        const Bound b = boundOf<T>(entries[k].name, entries[k].level);
        const double err = errorOf(y[k][i], e.v, b.m, tmp.v);
        if (err > w[k].err) w[k] = {err, static_cast<double>(x[i]), static_cast<double>(value), static_cast<double>(y[k][i])};
      }
    }
  }
  for (size_t k = 0; k < entries.size(); ++k) report<T>(entries[k].name, entries[k].level, w[k]);
}


#define WYQ_X(F, t, l) {{"wyqs" #F "_" #t, wyqs##F##_##t, l}}
#define WYQ_ROUNDING(T, t, hi)                                                                            \
  std::vector<UnaryRow<T>> roundingRows_##t() {                                                       \
    const T R = sizeof(T) == 4 ? T(1e8) : T(1e17);                                                     \
    return {{"Ceil", refCeil, WYQ_X(Ceil, t, Exact), -R, R, kRoundPoints},                            \
            {"Floor", refFloor, WYQ_X(Floor, t, Exact), -R, R, kRoundPoints},                         \
            {"Trunc", refTrunc, WYQ_X(Trunc, t, Exact), -R, R, kRoundPoints},                         \
            {"Round", refRound, WYQ_X(Round, t, Exact), -R, R, kRoundPoints},                         \
            {"Rint", refRint, WYQ_X(Rint, t, Exact), -R, R, kRoundPoints},                            \
            {"NearbyInt", refRint, WYQ_X(NearbyInt, t, Exact), -R, R, kRoundPoints},                  \
            {"Frac", refFrac, WYQ_X(Frac, t, Exact), -R, R, kRoundPoints},                            \
            {"Abs", refAbs, WYQ_X(Abs, t##_##hi, Exact), -4, 4, {}},                                    \
            {"Sqr", refSqr, WYQ_X(Sqr, t##_##hi, Rounded), -4, 4, {}}};                                 \
  }
// ---- the rows ----------------------------------------------------------------------------------------

constexpr double kPi = 3.141592653589793;
const std::vector<double> kTrigPoints = {kPi / 4, kPi / 2, kPi, 3 * kPi / 2, 2 * kPi, 10 * kPi, 100.5 * kPi, 0x1p17,
                                         12800, 0x1p23, 0x1p24, 1e5, 0x1p30, 1e22};
const std::vector<double> kRoundPoints = {0.5, 1.5, 2.5, 0x1p22, 0x1p23, 0x1p24, 0x1p52, 0x1p53};

template <class T>
constexpr bool k32 = sizeof(T) == 4;

#define WYQ_ROWS(T, L)                                                                                          \
  std::vector<UnaryRow<T>> unaryRows_##T() {                                                                    \
    const bool s = k32<T>;                                                                                      \
    return {                                                                                                    \
        {"Sqrt", refSqrt, L(Sqrt), 0, 4, {}},                                                                   \
        {"InvSqrt", refInvSqrt, L(InvSqrt), 0, 4, {}},                                                          \
        {"Inv", refInv, L(Inv), -4, 4, {}},                                                                     \
        {"Cbrt", refCbrt, L(Cbrt), -8, 8, {}},                                                                  \
        {"InvCbrt", refInvCbrt, L(InvCbrt), -8, 8, {}},                                                         \
        {"Pow2o3", refPow2o3, L(Pow2o3), -8, 8, {}},                                                            \
        {"Pow3o2", refPow3o2, L(Pow3o2), 0, 8, {s ? 0x1.428a2ep+85 : 0x1.428a2f98d728bp+682, 0x1.198744p-83}},                 \
        {"Exp", refExp, L(Exp), s ? T(-110) : T(-750), s ? T(90) : T(710),                                      \
         s ? std::vector<double>{88.72283935546875, -87.33654022216797, -103.972084045410156}                  \
           : std::vector<double>{709.782712893384, -708.3964185322641, -745.1332191019411}},                   \
        {"Expm1", refExpm1, L(Expm1), s ? T(-20) : T(-40), s ? T(90) : T(710),                                  \
         {s ? 88.72283935546875 : 709.782712893384, 1e-3, -1e-3}},                                             \
        {"Ln", refLn, L(Ln), 0, 4, {0.75, 2.0 / 3, 4.0 / 3, 1.5}},                                              \
        {"Log10", refLog10, L(Log10), 0, 4, {0.75, 2.0 / 3, 4.0 / 3, 1.5, s ? 1.0 : 0x0.0028422bba217p-1022}},                                     \
        {"Log1p", refLog1p, L(Log1p), -1, 4, {-0.5, 0x1p-12, 0x1p-31, 1e-20}},                                  \
        {"Sin", refSin, L(Sin), -100, 100, kTrigPoints},                                                        \
        {"Cos", refCos, L(Cos), -100, 100, kTrigPoints},                                                        \
        {"Tan", refTan, L(Tan), -100, 100, kTrigPoints},                                                        \
        {"Atan", refAtan, L(Atan), -100, 100, {0.4375, 0.6875, 1.1875, 2.4375}},                               \
        {"Asin", refAsin, L(Asin), -1, 1, {0.5, -0.5, 0.5625}},                                                 \
        {"Acos", refAcos, L(Acos), -1, 1, {0.5, -0.5, 0.5625}},                                                 \
        {"Sinh", refSinh, L(Sinh), s ? T(-92) : T(-712), s ? T(92) : T(712),                                    \
         {s ? 89.41598629223294 : 710.4758600739439, 0.125}},                                                   \
        {"Cosh", refCosh, L(Cosh), s ? T(-92) : T(-712), s ? T(92) : T(712),                                    \
         {s ? 89.41598629223294 : 710.4758600739439, 0.125}},                                                   \
        {"Tanh", refTanh, L(Tanh), -20, 20, {0.125, 0.5, 9.0, 19.0625}},                                        \
        {"Asinh", refAsinh, L(Asinh), -100, 100, {0.125, 4, 0x1p28}},                                           \
        {"Acosh", refAcosh, L(Acosh), 1, 100, {1, 1 + 0x1p-11, 4, 0x1p28}},                                     \
        {"Atanh", refAtanh, L(Atanh), -1, 1, {0.5, 0.125}},                                                     \
        {"Erf", refErf, L(Erf), -7, 7, {0.5, 0.84375, 1.25, 2.857, 3.92}},                                      \
        {"Erfc", refErfc, L(Erfc), s ? T(-4) : T(-6), s ? T(10) : T(12),                                        \
         {s ? 9.194549560546875 : 26.543258454250978, 0.5, 0.84375, 1.25, 2.857, 10.0546875}},                 \
        {"CdfNorm", refCdfNorm, L(CdfNorm), s ? T(-14) : T(-16), s ? T(8) : T(9),                               \
         {s ? -14.1701851 : -38.485408335567335, -0.7071, -5.0}},                                              \
        {"ErfInv", nullptr, L(ErfInv), -1, 1, {0.5, -0.5, 0.75, 0.9375}},                                       \
        {"ErfcInv", nullptr, L(ErfcInv), 0, 2, {1, 0x1p-54, 0x1p-25, 0.0625, 1.9375, 1.5, 0x1.b1148888b168dp+0}},                          \
        {"CdfNormInv", nullptr, L(CdfNormInv), 0, 1, {0.5, 0x1p-55, 0x1p-26, 0.025, 0.975}},                    \
    };                                                                                                          \
  }

WYQ_ROWS(float, WYQ_L32)
WYQ_ROWS(double, WYQ_L64)
WYQ_ROUNDING(float, 32f, A24)
WYQ_ROUNDING(double, 64f, A53)

#define WYQ_E1(F, t, l) {"wyqs" #F "_" #t, wyqs##F##_##t, l}
template <class T>
std::vector<BinaryRow<T>> binaryRows();
template <>
std::vector<BinaryRow<float>> binaryRows() {
  return {{"Add", refAdd, {WYQ_E1(Add, 32f_A24, Rounded)}},
          {"Sub", refSub, {WYQ_E1(Sub, 32f_A24, Rounded)}},
          {"Mul", refMul, {WYQ_E1(Mul, 32f_A24, Rounded)}},
          {"Div", refDiv, WYQ_L32(Div)},
          {"Atan2", refAtan2, WYQ_L32(Atan2)},
          {"Hypot", refHypot, WYQ_L32(Hypot)},
          {"Pow", refPow, WYQ_L32(Pow)}};
}
template <>
std::vector<BinaryRow<double>> binaryRows() {
  return {{"Add", refAdd, {WYQ_E1(Add, 64f_A53, Rounded)}},
          {"Sub", refSub, {WYQ_E1(Sub, 64f_A53, Rounded)}},
          {"Mul", refMul, {WYQ_E1(Mul, 64f_A53, Rounded)}},
          {"Div", refDiv, WYQ_L64(Div)},
          {"Atan2", refAtan2, WYQ_L64(Atan2)},
          {"Hypot", refHypot, WYQ_L64(Hypot)},
          {"Pow", refPow, WYQ_L64(Pow)}};
}

template <class T>
std::vector<TwoDstRow<T>> twoDstRows();
template <>
std::vector<TwoDstRow<float>> twoDstRows() {
  return {{"SinCos", refSin, refCos, WYQ_L32(SinCos), -100, 100, kTrigPoints},
          {"Modf", refTrunc, refFrac, {WYQ_E1(Modf, 32f, Exact)}, -1e8, 1e8, kRoundPoints}};
}
template <>
std::vector<TwoDstRow<double>> twoDstRows() {
  return {{"SinCos", refSin, refCos, WYQ_L64(SinCos), -100, 100, kTrigPoints},
          {"Modf", refTrunc, refFrac, {WYQ_E1(Modf, 64f, Exact)}, -1e17, 1e17, kRoundPoints}};
}

template <class T>
std::vector<UnaryRow<T>> allUnary() {
  std::vector<UnaryRow<T>> v;
  if constexpr (sizeof(T) == 4) {
    v = unaryRows_float();
    for (auto& r : roundingRows_32f()) v.push_back(r);
  } else {
    v = unaryRows_double();
    for (auto& r : roundingRows_64f()) v.push_back(r);
  }
  return v;
}

class VmSweepUnary : public ::testing::TestWithParam<int> {};
TEST_P(VmSweepUnary, Single) {
  WYQ_SWEEP_SKIP_SANITIZED();
  const auto rows = allUnary<float>();
  ASSERT_LT(GetParam(), static_cast<int>(rows.size()));
  sweepUnary(rows[GetParam()]);
}
TEST_P(VmSweepUnary, Double) {
  WYQ_SWEEP_SKIP_SANITIZED();
  const auto rows = allUnary<double>();
  ASSERT_LT(GetParam(), static_cast<int>(rows.size()));
  sweepUnary(rows[GetParam()]);
}
// 30 functions and 9 exact or correctly rounded operations per type.
INSTANTIATE_TEST_SUITE_P(Rows, VmSweepUnary, ::testing::Range(0, 39));

class VmSweepBinary : public ::testing::TestWithParam<int> {};
TEST_P(VmSweepBinary, Single) {
  WYQ_SWEEP_SKIP_SANITIZED();
  const auto rows = binaryRows<float>();
  sweepBinary(rows[GetParam()], std::string(rows[GetParam()].func) == "Pow");
}
TEST_P(VmSweepBinary, Double) {
  WYQ_SWEEP_SKIP_SANITIZED();
  const auto rows = binaryRows<double>();
  sweepBinary(rows[GetParam()], std::string(rows[GetParam()].func) == "Pow");
}
INSTANTIATE_TEST_SUITE_P(Rows, VmSweepBinary, ::testing::Range(0, 7));

TEST(VmSweep, TwoResults) {
  WYQ_SWEEP_SKIP_SANITIZED();
  for (const auto& r : twoDstRows<float>()) sweepTwoDst(r);
  for (const auto& r : twoDstRows<double>()) sweepTwoDst(r);
}

TEST(VmSweep, PowerByConstant) {
  WYQ_SWEEP_SKIP_SANITIZED();
  sweepPowx<float>(WYQ_L32(Powx));
  sweepPowx<double>(WYQ_L64(Powx));
}

}  // namespace
