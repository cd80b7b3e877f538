// The generic complex functions (wyqs{Cos, Sin, Tan, Cosh, Sinh, Tanh, Log10, Pow, Powx} and the inverse
// functions wyqs{Asin, Acos, Atan, Asinh, Acosh, Atanh}, _32fc/64fc at all three accuracy suffixes):
// accuracy against libquadmath's complex functions, the special-value rules of
// each scalar routine through both types, the argument checks, the x87-only frame (MXCSR untouched, the
// x87 word restored with its flags clear), length, offset and aliasing sweeps, identical slots and the
// agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "vecmath/complex/complex_check.h"
#include "vecmath/fp_state.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
using One = StatusCode (*)(const C*, C*, int32_t);
template <class C>
using Two = StatusCode (*)(const C*, const C*, C*, int32_t);
template <class C>
using Const = StatusCode (*)(const C*, C, C*, int32_t);

struct Func {
  const char* name;
  One<Wyq32fc> c[3];
  One<Wyq64fc> z[3];
  __complex128 (*ref)(__complex128);
  int reSpan, imSpan;  // exponent spans of the random parts that keep the results finite
};

__complex128 qcos(__complex128 z) { return ccosq(z); }
__complex128 qsin(__complex128 z) { return csinq(z); }
__complex128 qtan(__complex128 z) { return ctanq(z); }
__complex128 qcosh(__complex128 z) { return ccoshq(z); }
__complex128 qsinh(__complex128 z) { return csinhq(z); }
__complex128 qtanh(__complex128 z) { return ctanhq(z); }
__complex128 qlog10(__complex128 z) { return clog10q(z); }
__complex128 qasin(__complex128 z) { return casinq(z); }
__complex128 qacos(__complex128 z) { return cacosq(z); }
__complex128 qatan(__complex128 z) { return catanq(z); }
__complex128 qasinh(__complex128 z) { return casinhq(z); }
__complex128 qacosh(__complex128 z) { return cacoshq(z); }
__complex128 qatanh(__complex128 z) { return catanhq(z); }

#define WYQ_T_ENTRIES(F)                                                        \
  {wyqs##F##_32fc_A24, wyqs##F##_32fc_A21, wyqs##F##_32fc_A11}, {               \
    wyqs##F##_64fc_A53, wyqs##F##_64fc_A50, wyqs##F##_64fc_A26                  \
  }
const Func kFuncs[] = {
    {"Cos", WYQ_T_ENTRIES(Cos), qcos, 8, 5},    {"Sin", WYQ_T_ENTRIES(Sin), qsin, 8, 5},
    {"Tan", WYQ_T_ENTRIES(Tan), qtan, 8, 8},    {"Cosh", WYQ_T_ENTRIES(Cosh), qcosh, 5, 8},
    {"Sinh", WYQ_T_ENTRIES(Sinh), qsinh, 5, 8}, {"Tanh", WYQ_T_ENTRIES(Tanh), qtanh, 8, 8},
    {"Log10", WYQ_T_ENTRIES(Log10), qlog10, 60, 60},
    {"Asin", WYQ_T_ENTRIES(Asin), qasin, 60, 60},   {"Acos", WYQ_T_ENTRIES(Acos), qacos, 60, 60},
    {"Atan", WYQ_T_ENTRIES(Atan), qatan, 60, 60},   {"Asinh", WYQ_T_ENTRIES(Asinh), qasinh, 60, 60},
    {"Acosh", WYQ_T_ENTRIES(Acosh), qacosh, 60, 60}, {"Atanh", WYQ_T_ENTRIES(Atanh), qatanh, 60, 60},
};
const int kFirstInverse = 7;  // kFuncs[7..12] are the inverse functions
#undef WYQ_T_ENTRIES

// The spacing of R at magnitude a (the subnormal spacing below the normal range).
template <class R>
Q ulpAt(Q a) {
  int e = std::numeric_limits<R>::min_exponent - 1;
  if (a > 0) {
    int de;
    std::frexp(static_cast<double>(a), &de);
    if (de - 1 > e) e = de - 1;
  }
  return std::ldexp(1.0, e - (std::numeric_limits<R>::digits - 1));
}

// The error of one part in units of its own last place, or of the last place of the result's larger part
// (a part small through cancellation is held to an absolute error against |result|).
template <class R>
double partErr(R got, Q ref, Q mag) {
  if (!std::isfinite(got)) return std::numeric_limits<double>::infinity();
  const Q err = qabs(static_cast<Q>(got) - ref);
  const Q u = ulpAt<R>(qabs(ref)) > ulpAt<R>(mag) ? ulpAt<R>(qabs(ref)) : ulpAt<R>(mag);
  return static_cast<double>(err / u);
}

template <class C>
double resultErr(const C& got, __complex128 ref) {
  using R = typename RealOf<C>::R;
  const Q re = crealq(ref), im = cimagq(ref);
  const Q mag = qabs(re) > qabs(im) ? qabs(re) : qabs(im);
  return std::max(partErr<R>(got.re, re, mag), partErr<R>(got.im, im, mag));
}

template <class C>
bool resultOk(const C& got, __complex128 ref, double tol) {
  return resultErr(got, ref) <= tol;
}

bool finiteRef(__complex128 r) { return finiteq(crealq(r)) && finiteq(cimagq(r)); }

// Random inputs over several magnitude ranges, plus parts near the axes, |z| near 1, huge and tiny and
// subnormal components.
template <class C>
std::vector<C> accuracyInputs(const Func& f, uint64_t seed) {
  using R = typename RealOf<C>::R;
  Rng r(seed);
  std::vector<C> v;
  for (int i = 0; i < 3000; ++i) v.push_back(C{randomPart<R>(r, -f.reSpan, f.reSpan), randomPart<R>(r, -f.imSpan, f.imSpan)});
  for (int i = 0; i < 300; ++i) {
    const R a = randomPart<R>(r, -3, 3);
    v.push_back(C{a, randomPart<R>(r, -60, -20)});
    v.push_back(C{randomPart<R>(r, -60, -20), a});
    const R t = static_cast<R>(r.unit() * 6.283185307179586);
    v.push_back(C{static_cast<R>(std::cos(t)), static_cast<R>(std::sin(t))});  // |z| near 1
  }
  const R tiny = std::numeric_limits<R>::denorm_min() * 7;
  v.push_back(C{tiny, R(0.5)});
  v.push_back(C{R(0.5), tiny});
  v.push_back(C{tiny, -tiny});
  return v;
}

// Checks every finite reference within `tol` units per part; returns the largest error seen.
template <class C>
double checkAccuracy(const Func& f, One<C> fn, double tol, const std::vector<C>& in) {
  std::vector<C> out(in.size());
  EXPECT_EQ(fn(in.data(), out.data(), static_cast<int32_t>(in.size())) & ~12, 0);
  int bad = 0;
  double worst = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const __complex128 ref = f.ref(cq(in[i].re, in[i].im));
    if (!finiteRef(ref)) continue;
    const double e = resultErr(out[i], ref);
    worst = std::max(worst, e);
    if (!(e <= tol) && ++bad <= 5)
      ADD_FAILURE() << f.name << " (" << in[i].re << ", " << in[i].im << ") gave (" << out[i].re << ", "
                    << out[i].im << "), want (" << static_cast<double>(crealq(ref)) << ", "
                    << static_cast<double>(cimagq(ref)) << ")";
  }
  return worst;
}

TEST(VmComplexGeneric, WithinOneUlpPerPart) {
  for (const Func& f : kFuncs) {
    checkAccuracy<Wyq64fc>(f, f.z[0], 1.0, accuracyInputs<Wyq64fc>(f, 0xacc0 + sizeof(Wyq64fc)));
    checkAccuracy<Wyq32fc>(f, f.c[0], 1.0, accuracyInputs<Wyq32fc>(f, 0xacc0 + sizeof(Wyq32fc)));
  }
}

// The hard arguments of the inverse functions: next to the branch points +-1 and +-i, on and next to the
// cuts with both signs of zero, huge and tiny parts, and the crossovers of the method (u = 0.9 A and
// u = 0.6417 A, where A = (|z + 1| + |z - 1|)/2 and u = |Re z| or |Im z|, and A = 1.5).
template <class C>
std::vector<C> inverseHardSet(uint64_t seed) {
  using R = typename RealOf<C>::R;
  using L = std::numeric_limits<R>;
  Rng r(seed);
  std::vector<C> base;
  const int deep = L::digits + 8;
  for (int k = 1; k <= deep; ++k) {  // z = 1 + d with |d| = 2^-k in every direction
    for (int i = 0; i < 4; ++i) {
      const R a = randomPart<R>(r, -k, -k), b = randomPart<R>(r, -k - 4, -k);
      base.push_back(C{R(1) + a, b});
      base.push_back(C{R(1) + a, R(0)});
      base.push_back(C{R(1), b});
    }
  }
  const R tinies[] = {R(0), L::denorm_min(), L::min(), static_cast<R>(1e-30)};
  for (int i = 0; i < 200; ++i) {  // on and next to the cuts
    const R beyond = std::fabs(randomPart<R>(r, 0, 40)) + R(1);
    const R inside = randomPart<R>(r, -30, -1);
    for (R t : tinies) {
      base.push_back(C{beyond, t});
      base.push_back(C{t, beyond});
      base.push_back(C{inside, t});
      base.push_back(C{t, inside});
    }
  }
  const R bigs[] = {L::max(), static_cast<R>(L::max() / 3), static_cast<R>(std::ldexp(R(1), L::max_exponent / 2))};
  for (R b : bigs)
    for (R o : {R(0.5), R(3), b, L::min(), L::denorm_min()}) {
      base.push_back(C{b, o});
      base.push_back(C{o, b});
    }
  for (int i = 0; i < 200; ++i) base.push_back(C{randomPart<R>(r, L::min_exponent - 30, -40), randomPart<R>(r, L::min_exponent - 30, -40)});
  // points on the ellipse of half sum A about the foci +-1: (A cos t, sqrt(A^2 - 1) sin t), u/A = cos t
  const double ratios[] = {0.9, 0.6417};
  for (int i = 0; i < 300; ++i) {
    const double a = (i % 3 == 0) ? 1.5 * (1 + (r.unit() - 0.5) * 1e-6) : 1 + r.unit() * 4;
    const double c = (i % 3 == 0) ? r.unit() : ratios[i % 2] * (1 + (r.unit() - 0.5) * 1e-6);
    const R u = static_cast<R>(a * c), v = static_cast<R>(std::sqrt(a * a - 1) * std::sqrt(1 - c * c));
    base.push_back(C{u, v});
    base.push_back(C{v, u});
  }
  std::vector<C> v;
  for (const C& z : base)  // every quadrant, with both zero signs
    for (int s = 0; s < 4; ++s) v.push_back(C{(s & 1) ? -z.re : z.re, (s & 2) ? -z.im : z.im});
  return v;
}

TEST(VmComplexGeneric, InverseFunctionsOnTheHardSet) {
  const std::vector<Wyq64fc> z = inverseHardSet<Wyq64fc>(0x1a);
  const std::vector<Wyq32fc> zf = inverseHardSet<Wyq32fc>(0x1b);
  for (int i = kFirstInverse; i < static_cast<int>(std::size(kFuncs)); ++i) {
    const Func& f = kFuncs[i];
    const double w64 = std::max(checkAccuracy<Wyq64fc>(f, f.z[1], 1.0, z),
                                checkAccuracy<Wyq64fc>(f, f.z[1], 1.0, accuracyInputs<Wyq64fc>(f, 0x1c)));
    const double w32 = std::max(checkAccuracy<Wyq32fc>(f, f.c[1], 1.0, zf),
                                checkAccuracy<Wyq32fc>(f, f.c[1], 1.0, accuracyInputs<Wyq32fc>(f, 0x1d)));
    std::printf("%-6s worst part error: 64fc %.4f ulp, 32fc %.4f ulp\n", f.name, w64, w32);
  }
}

// The power is exp(w ln z) with ln z rounded to double and w ln z formed in double (no fused operations),
// so the reference follows that definition, with a bound that grows with |w ln z| (a one-unit difference
// in the rounded logarithm is amplified by the product).
TEST(VmComplexGeneric, PowersFollowTheirDefinition) {
  Rng r(0x90);
  std::vector<Wyq64fc> z, w;
  for (int i = 0; i < 2000; ++i) {
    z.push_back({randomPart<double>(r, -8, 8), randomPart<double>(r, -8, 8)});
    w.push_back({randomPart<double>(r, -4, 1), randomPart<double>(r, -4, 1)});
  }
  std::vector<Wyq64fc> got(z.size()), gotx(1);
  ASSERT_EQ(wyqsPow_64fc_A53(z.data(), w.data(), got.data(), static_cast<int32_t>(z.size())), StatusOk);
  int bad = 0;
  for (size_t i = 0; i < z.size(); ++i) {
    const __complex128 l = clogq(cq(z[i].re, z[i].im));
    const double lr = static_cast<double>(crealq(l)), li = static_cast<double>(cimagq(l));
    volatile double a = w[i].re * lr, b = w[i].im * li, c = w[i].re * li, d = w[i].im * lr;
    const __complex128 ref = cexpq(cq(a - b, c + d));
    // one unit of ln z (rounded once either side) moves w ln z by |w| ulp(ln z): about |w| |ln z| / 2 units
    // of the result
    const double tol = 2.0 + std::hypot(w[i].re, w[i].im) * std::hypot(lr, li);
    if (!resultOk(got[i], ref, tol) && ++bad <= 5)
      ADD_FAILURE() << "Pow (" << z[i].re << ", " << z[i].im << ") ^ (" << w[i].re << ", " << w[i].im << ") gave ("
                    << got[i].re << ", " << got[i].im << "), want (" << static_cast<double>(crealq(ref)) << ", "
                    << static_cast<double>(cimagq(ref)) << ")";
    // Powx with the same exponent as a constant gives the same element
    ASSERT_EQ(wyqsPowx_64fc_A53(&z[i], w[i], gotx.data(), 1), StatusOk);
    ASSERT_TRUE(sameValue(gotx[0], got[i])) << i;
  }
  // 32fc: the same through double
  std::vector<Wyq32fc> zf, wf, gf(z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    zf.push_back({static_cast<float>(z[i].re), static_cast<float>(z[i].im)});
    wf.push_back({static_cast<float>(w[i].re), static_cast<float>(w[i].im)});
  }
  ASSERT_EQ(wyqsPow_32fc_A24(zf.data(), wf.data(), gf.data(), static_cast<int32_t>(z.size())), StatusOk);
  for (size_t i = 0; i < z.size(); ++i) {
    Wyq64fc zd{zf[i].re, zf[i].im}, wd{wf[i].re, wf[i].im}, rd;
    ASSERT_EQ(wyqsPow_64fc_A53(&zd, &wd, &rd, 1), StatusOk);
    ASSERT_TRUE(sameValue(gf[i], Wyq32fc{static_cast<float>(rd.re), static_cast<float>(rd.im)})) << i;
  }
}

// ---- special values ---------------------------------------------------------------------------------------

enum class Fn { Cos, Sin, Tan, Cosh, Sinh, Tanh, Log10, Asin, Acos, Atan, Asinh, Acosh, Atanh, Pow };
enum NanSign { kAny = -1, kClear = 0, kSet = 1 };

struct Row {
  Fn fn;
  double x, y, wx, wy;  // wx, wy: the exponent of Pow
  double re, im;
  int reNan, imNan;  // for a NaN part: the sign it must carry
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.141592653589793;
const double kNegNaN = -std::numeric_limits<double>::quiet_NaN();
// Multiples of pi/ln 10, each rounded once.
double piOverLn10(int quarters) { return static_cast<double>(acosq(-1) * quarters / 4 / logq(10)); }
const double kPiLn10 = piOverLn10(4), kPi34Ln10 = piOverLn10(3), kPi12Ln10 = piOverLn10(2), kPi14Ln10 = piOverLn10(1);
// Values of the inverse functions' rows, each rounded once.
const double kPi2 = kPi / 2, kPi4 = kPi / 4, kPi34 = static_cast<double>(acosq(-1) * 3 / 4);
const double kPi3 = static_cast<double>(acosq(-1) / 3), kPi6 = static_cast<double>(acosq(-1) / 6);
const double kAcosh2 = static_cast<double>(acoshq(2)), kAsinh2 = static_cast<double>(asinhq(2));
const double kHalfLn3 = static_cast<double>(logq(3) / 2), kAtan2 = static_cast<double>(atanq(2));

const Row kRows[] = {
    // decimal logarithm
    {Fn::Log10, -0.0, 0.0, 0, 0, -kInf, kPiLn10, kAny, kAny},
    {Fn::Log10, 0.0, -0.0, 0, 0, -kInf, -0.0, kAny, kAny},
    {Fn::Log10, -kInf, kInf, 0, 0, kInf, kPi34Ln10, kAny, kAny},
    {Fn::Log10, kInf, -kInf, 0, 0, kInf, -kPi14Ln10, kAny, kAny},
    {Fn::Log10, 3.0, kInf, 0, 0, kInf, kPi12Ln10, kAny, kAny},
    {Fn::Log10, kInf, -2.0, 0, 0, kInf, -0.0, kAny, kAny},
    {Fn::Log10, -kInf, -2.0, 0, 0, kInf, -kPiLn10, kAny, kAny},
    {Fn::Log10, kNaN, kInf, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Log10, -kInf, kNaN, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Log10, 1.0, 0.0, 0, 0, 0.0, 0.0, kAny, kAny},
    {Fn::Log10, 10.0, -0.0, 0, 0, 1.0, -0.0, kAny, kAny},
    // hyperbolic sine
    {Fn::Sinh, 0.0, kInf, 0, 0, 0.0, kNaN, kAny, kAny},
    {Fn::Sinh, -0.0, 0.0, 0, 0, -0.0, 0.0, kAny, kAny},
    {Fn::Sinh, kInf, 0.0, 0, 0, kInf, 0.0, kAny, kAny},
    {Fn::Sinh, -kInf, -0.0, 0, 0, -kInf, -0.0, kAny, kAny},
    {Fn::Sinh, 2.0, kInf, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Sinh, kInf, 0.5, 0, 0, kInf, kInf, kAny, kAny},
    {Fn::Sinh, -kInf, 2.0, 0, 0, kInf, kInf, kAny, kAny},  // (x cos y, x^2 sin y): cos 2 < 0, sin 2 > 0
    {Fn::Sinh, -0.0, 2.0, 0, 0, 0.0, 0.9092974268256817, kAny, kAny},
    {Fn::Sinh, kNaN, 0.0, 0, 0, kNaN, 0.0, kAny, kAny},
    // hyperbolic cosine
    {Fn::Cosh, 0.0, kInf, 0, 0, kNaN, 0.0, kAny, kAny},
    {Fn::Cosh, -0.0, kInf, 0, 0, kNaN, -0.0, kAny, kAny},
    {Fn::Cosh, 0.0, -0.0, 0, 0, 1.0, -0.0, kAny, kAny},
    {Fn::Cosh, -2.0, 0.0, 0, 0, 3.7621956910836314, -0.0, kAny, kAny},
    {Fn::Cosh, kInf, -0.0, 0, 0, kInf, -0.0, kAny, kAny},
    {Fn::Cosh, kInf, kNaN, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Cosh, -kInf, 0.5, 0, 0, kInf, -kInf, kAny, kAny},
    {Fn::Cosh, kNaN, -0.0, 0, 0, kNaN, -0.0, kAny, kAny},
    {Fn::Cosh, 3000.0, 1.0, 0, 0, kInf, kInf, kAny, kAny},
    // hyperbolic tangent
    {Fn::Tanh, kInf, kNaN, 0, 0, 1.0, 0.0, kAny, kAny},
    {Fn::Tanh, 600.0, 2.0, 0, 0, 1.0, -0.0, kAny, kAny},
    {Fn::Tanh, -600.0, 1.0, 0, 0, -1.0, 0.0, kAny, kAny},
    {Fn::Tanh, 600.0, 0.0, 0, 0, 1.0, 0.0, kAny, kAny},
    {Fn::Tanh, -kInf, 0.5, 0, 0, -1.0, 0.0, kAny, kAny},
    {Fn::Tanh, kInf, 2.0, 0, 0, 1.0, -0.0, kAny, kAny},
    {Fn::Tanh, -0.0, -0.0, 0, 0, -0.0, -0.0, kAny, kAny},
    {Fn::Tanh, 0.0, kInf, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Tanh, kNaN, -0.0, 0, 0, kNaN, -0.0, kAny, kAny},
    // circular functions by rotation, with the NaN sign rules
    {Fn::Sin, 1.0, kNegNaN, 0, 0, kNaN, kNaN, kClear, kClear},
    {Fn::Cos, 1.0, kNegNaN, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Tan, 1.0, kNegNaN, 0, 0, kNaN, kNaN, kSet, kSet},
    {Fn::Sin, -0.0, 0.0, 0, 0, -0.0, 0.0, kAny, kAny},
    {Fn::Cos, 0.0, -0.0, 0, 0, 1.0, 0.0, kAny, kAny},
    {Fn::Tan, -0.0, -0.0, 0, 0, -0.0, -0.0, kAny, kAny},
    {Fn::Tan, 2.0, 600.0, 0, 0, -0.0, 1.0, kAny, kAny},
    {Fn::Sin, 0.0, kInf, 0, 0, 0.0, kInf, kAny, kAny},
    // inverse hyperbolic sine
    {Fn::Asinh, 0.0, 2.0, 0, 0, kAcosh2, kPi2, kAny, kAny},
    {Fn::Asinh, -0.0, 2.0, 0, 0, -kAcosh2, kPi2, kAny, kAny},
    {Fn::Asinh, -0.0, -0.5, 0, 0, -0.0, -kPi6, kAny, kAny},
    {Fn::Asinh, 2.0, -0.0, 0, 0, kAsinh2, -0.0, kAny, kAny},
    {Fn::Asinh, kInf, 1.0, 0, 0, kInf, 0.0, kAny, kAny},
    {Fn::Asinh, -kInf, -1.0, 0, 0, -kInf, -0.0, kAny, kAny},
    {Fn::Asinh, kInf, kInf, 0, 0, kInf, kPi4, kAny, kAny},
    {Fn::Asinh, -kInf, -kInf, 0, 0, -kInf, -kPi4, kAny, kAny},
    {Fn::Asinh, -2.0, -kInf, 0, 0, -kInf, -kPi2, kAny, kAny},
    {Fn::Asinh, kInf, kNaN, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Asinh, kNaN, kInf, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Asinh, kNaN, -0.0, 0, 0, kNaN, -0.0, kAny, kAny},
    {Fn::Asinh, 0.0, kNaN, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Asinh, kNaN, 1.0, 0, 0, kNaN, kNaN, kAny, kAny},
    // inverse cosine: the cut beyond +-1 on the real axis, the sign of the zero picking the side
    {Fn::Acos, 2.0, 0.0, 0, 0, 0.0, -kAcosh2, kAny, kAny},
    {Fn::Acos, 2.0, -0.0, 0, 0, 0.0, kAcosh2, kAny, kAny},
    {Fn::Acos, -2.0, 0.0, 0, 0, kPi, -kAcosh2, kAny, kAny},
    {Fn::Acos, -2.0, -0.0, 0, 0, kPi, kAcosh2, kAny, kAny},
    {Fn::Acos, 0.5, 0.0, 0, 0, kPi3, -0.0, kAny, kAny},
    {Fn::Acos, 0.5, -0.0, 0, 0, kPi3, 0.0, kAny, kAny},
    {Fn::Acos, 1.0, 0.0, 0, 0, 0.0, -0.0, kAny, kAny},
    {Fn::Acos, 0.0, 0.0, 0, 0, kPi2, -0.0, kAny, kAny},
    {Fn::Acos, -0.0, -0.0, 0, 0, kPi2, 0.0, kAny, kAny},
    {Fn::Acos, 0.0, kInf, 0, 0, kPi2, -kInf, kAny, kAny},
    {Fn::Acos, -0.0, kNaN, 0, 0, kPi2, kNaN, kAny, kAny},
    {Fn::Acos, 1.0, kInf, 0, 0, kPi2, -kInf, kAny, kAny},
    {Fn::Acos, 1.0, kNaN, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Acos, kInf, 1.0, 0, 0, 0.0, -kInf, kAny, kAny},
    {Fn::Acos, -kInf, -1.0, 0, 0, kPi, kInf, kAny, kAny},
    {Fn::Acos, kInf, kInf, 0, 0, kPi4, -kInf, kAny, kAny},
    {Fn::Acos, -kInf, -kInf, 0, 0, kPi34, kInf, kAny, kAny},
    {Fn::Acos, kInf, kNaN, 0, 0, kNaN, kInf, kAny, kAny},
    {Fn::Acos, kNaN, kInf, 0, 0, kNaN, -kInf, kAny, kAny},
    {Fn::Acos, kNaN, 1.0, 0, 0, kNaN, kNaN, kAny, kAny},
    // inverse hyperbolic cosine: the cut below 1 on the real axis
    {Fn::Acosh, -2.0, 0.0, 0, 0, kAcosh2, kPi, kAny, kAny},
    {Fn::Acosh, -2.0, -0.0, 0, 0, kAcosh2, -kPi, kAny, kAny},
    {Fn::Acosh, 2.0, -0.0, 0, 0, kAcosh2, -0.0, kAny, kAny},
    {Fn::Acosh, 0.5, 0.0, 0, 0, 0.0, kPi3, kAny, kAny},
    {Fn::Acosh, 0.5, -0.0, 0, 0, 0.0, -kPi3, kAny, kAny},
    {Fn::Acosh, 0.0, 0.0, 0, 0, 0.0, kPi2, kAny, kAny},
    {Fn::Acosh, -0.0, -0.0, 0, 0, 0.0, -kPi2, kAny, kAny},
    {Fn::Acosh, 0.0, 2.0, 0, 0, kAsinh2, kPi2, kAny, kAny},
    {Fn::Acosh, -0.0, -kInf, 0, 0, kInf, -kPi2, kAny, kAny},
    {Fn::Acosh, 0.0, kNaN, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Acosh, 1.0, kInf, 0, 0, kInf, kPi2, kAny, kAny},
    {Fn::Acosh, kInf, 0.0, 0, 0, kInf, 0.0, kAny, kAny},
    {Fn::Acosh, -kInf, -0.0, 0, 0, kInf, -kPi, kAny, kAny},
    {Fn::Acosh, -kInf, 1.0, 0, 0, kInf, kPi, kAny, kAny},
    {Fn::Acosh, kInf, -kInf, 0, 0, kInf, -kPi4, kAny, kAny},
    {Fn::Acosh, -kInf, kInf, 0, 0, kInf, kPi34, kAny, kAny},
    {Fn::Acosh, kInf, kNaN, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Acosh, kNaN, -kInf, 0, 0, kInf, kNaN, kAny, kAny},
    {Fn::Acosh, kNaN, 1.0, 0, 0, kNaN, kNaN, kAny, kAny},
    // inverse hyperbolic tangent: the pole at 1 and the cut beyond +-1
    {Fn::Atanh, 1.0, 0.0, 0, 0, kInf, 0.0, kAny, kAny},
    {Fn::Atanh, -1.0, -0.0, 0, 0, -kInf, -0.0, kAny, kAny},
    {Fn::Atanh, 2.0, 0.0, 0, 0, kHalfLn3, kPi2, kAny, kAny},
    {Fn::Atanh, 2.0, -0.0, 0, 0, kHalfLn3, -kPi2, kAny, kAny},
    {Fn::Atanh, -2.0, 0.0, 0, 0, -kHalfLn3, kPi2, kAny, kAny},
    {Fn::Atanh, 0.5, -0.0, 0, 0, kHalfLn3, -0.0, kAny, kAny},
    {Fn::Atanh, -0.0, 2.0, 0, 0, -0.0, kAtan2, kAny, kAny},
    {Fn::Atanh, 0.0, kInf, 0, 0, 0.0, kPi2, kAny, kAny},
    {Fn::Atanh, -0.0, kNaN, 0, 0, -0.0, kNaN, kAny, kAny},
    {Fn::Atanh, 2.0, kInf, 0, 0, 0.0, kPi2, kAny, kAny},
    {Fn::Atanh, -2.0, -kInf, 0, 0, -0.0, -kPi2, kAny, kAny},
    {Fn::Atanh, 2.0, kNaN, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Atanh, kInf, 1.0, 0, 0, 0.0, kPi2, kAny, kAny},
    {Fn::Atanh, -kInf, -0.0, 0, 0, -0.0, -kPi2, kAny, kAny},
    {Fn::Atanh, -kInf, kNaN, 0, 0, -0.0, kNaN, kAny, kAny},
    {Fn::Atanh, kNaN, 1.0, 0, 0, kNaN, kNaN, kAny, kAny},
    {Fn::Atanh, kNaN, -kInf, 0, 0, 0.0, -kPi2, kAny, kAny},
    // inverse sine and tangent by rotation, keeping the NaN signs
    {Fn::Asin, 1.0, kNegNaN, 0, 0, kNaN, kNaN, kSet, kSet},
    {Fn::Atan, 1.0, kNegNaN, 0, 0, kNaN, kNaN, kSet, kSet},
    {Fn::Asin, 2.0, 0.0, 0, 0, kPi2, kAcosh2, kAny, kAny},
    {Fn::Asin, 2.0, -0.0, 0, 0, kPi2, -kAcosh2, kAny, kAny},
    {Fn::Asin, -0.0, 0.0, 0, 0, -0.0, 0.0, kAny, kAny},
    {Fn::Atan, 0.0, 2.0, 0, 0, kPi2, kHalfLn3, kAny, kAny},
    {Fn::Atan, 0.0, -2.0, 0, 0, kPi2, -kHalfLn3, kAny, kAny},
    {Fn::Atan, 0.0, 1.0, 0, 0, 0.0, kInf, kAny, kAny},
    {Fn::Atan, -0.0, -0.0, 0, 0, -0.0, -0.0, kAny, kAny},
    // powers
    {Fn::Pow, 0.0, 0.0, 0.0, 0.0, kNaN, kNaN, kAny, kAny},
    {Fn::Pow, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, kAny, kAny},
    {Fn::Pow, 0.0, 1.0, 2.0, 0.0, -1.0, 1.2246467991473532e-16, kAny, kAny},
};

bool sameOrNaN(double got, double want, int nanSign) {
  if (std::isnan(want)) return std::isnan(got) && (nanSign == kAny || std::signbit(got) == (nanSign == kSet));
  return got == want && std::signbit(got) == std::signbit(want);
}

Wyq64fc run64(const Row& r, int slot) {
  const Wyq64fc z{r.x, r.y}, w{r.wx, r.wy};
  Wyq64fc out{};
  StatusCode st = 0;
  switch (r.fn) {
    case Fn::Pow: {
      Two<Wyq64fc> p[] = {wyqsPow_64fc_A53, wyqsPow_64fc_A50, wyqsPow_64fc_A26};
      st = p[slot](&z, &w, &out, 1);
      break;
    }
    default:
      st = kFuncs[static_cast<int>(r.fn)].z[slot](&z, &out, 1);
  }
  EXPECT_TRUE(st == 0 || st == 12);
  return out;
}

Wyq32fc run32(const Row& r, int slot) {
  const Wyq32fc z{static_cast<float>(r.x), static_cast<float>(r.y)}, w{static_cast<float>(r.wx), static_cast<float>(r.wy)};
  Wyq32fc out{};
  if (r.fn == Fn::Pow) {
    Two<Wyq32fc> p[] = {wyqsPow_32fc_A24, wyqsPow_32fc_A21, wyqsPow_32fc_A11};
    p[slot](&z, &w, &out, 1);
  } else {
    kFuncs[static_cast<int>(r.fn)].c[slot](&z, &out, 1);
  }
  return out;
}

TEST(VmComplexGeneric, SpecialValuesOfTheScalarRoutines) {
  for (const Row& r : kRows)
    for (int slot = 0; slot < 3; ++slot) {
      const Wyq64fc g = run64(r, slot);
      EXPECT_TRUE(sameOrNaN(g.re, r.re, r.reNan) && sameOrNaN(g.im, r.im, r.imNan))
          << "64fc fn " << static_cast<int>(r.fn) << " (" << r.x << ", " << r.y << ") gave (" << g.re << ", " << g.im << ")";
      // 32fc: the same routine on the widened element, each part narrowed (finite inputs that are not
      // representable in float are not in the table)
      const Wyq32fc f = run32(r, slot);
      const double fr = static_cast<float>(r.re), fi = static_cast<float>(r.im);
      EXPECT_TRUE(sameOrNaN(f.re, fr, r.reNan) && sameOrNaN(f.im, fi, r.imNan))
          << "32fc fn " << static_cast<int>(r.fn) << " (" << r.x << ", " << r.y << ") gave (" << f.re << ", " << f.im << ")";
    }
}

// Every pair of edge parts: the three slots agree bit for bit, 32fc equals the 64fc routine narrowed,
// and the status is 0 or 12 (12 only from the reporting functions).
TEST(VmComplexGeneric, EdgePairsSlotsAndTypesAgree) {
  const std::vector<Wyq64fc> z = edgeComplex<Wyq64fc>();
  const std::vector<Wyq32fc> zf = edgeComplex<Wyq32fc>();
  const int32_t n = static_cast<int32_t>(z.size()), nf = static_cast<int32_t>(zf.size());
  for (const Func& f : kFuncs) {
    const bool reports = std::strcmp(f.name, "Cos") == 0 || std::strcmp(f.name, "Sin") == 0 ||
                         std::strcmp(f.name, "Cosh") == 0 || std::strcmp(f.name, "Sinh") == 0;
    std::vector<Wyq64fc> a(n), b(n);
    const StatusCode st = f.z[0](z.data(), a.data(), n);
    EXPECT_TRUE(st == 0 || (reports && st == 12)) << f.name;
    for (int s = 1; s < 3; ++s) {
      EXPECT_EQ(f.z[s](z.data(), b.data(), n), st);
      EXPECT_EQ(std::memcmp(a.data(), b.data(), n * sizeof(Wyq64fc)), 0) << f.name << " slot " << s;
    }
    std::vector<Wyq32fc> c(nf), d(nf);
    const StatusCode stf = f.c[0](zf.data(), c.data(), nf);
    EXPECT_TRUE(stf == 0 || (reports && stf == 12)) << f.name;
    for (int s = 1; s < 3; ++s) {
      EXPECT_EQ(f.c[s](zf.data(), d.data(), nf), stf);
      EXPECT_EQ(std::memcmp(c.data(), d.data(), nf * sizeof(Wyq32fc)), 0) << f.name << " slot " << s;
    }
    for (int i = 0; i < nf; ++i) {
      const Wyq64fc w{zf[i].re, zf[i].im};
      Wyq64fc r;
      f.z[0](&w, &r, 1);
      EXPECT_TRUE(sameValue(c[i], Wyq32fc{static_cast<float>(r.re), static_cast<float>(r.im)}))
          << f.name << " (" << zf[i].re << ", " << zf[i].im << ")";
    }
  }
}

// ---- frame ------------------------------------------------------------------------------------------------

TEST(VmComplexGeneric, ArgumentChecksInOrder) {
  Wyq32fc a{1, 1}, b{1, 1}, d;
  Wyq64fc za{1, 1}, zb{1, 1}, zd;
  for (const Func& f : kFuncs) {
    EXPECT_EQ(f.c[1](nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(f.z[2](nullptr, nullptr, -3), ErrSize);
    EXPECT_EQ(f.c[2](&a, nullptr, 1), ErrNullPointer);
    EXPECT_EQ(f.z[0](nullptr, &zd, 1), ErrNullPointer);
  }
  EXPECT_EQ(wyqsPow_32fc_A11(nullptr, nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(wyqsPow_32fc_A11(&a, nullptr, &d, 1), ErrNullPointer);
  EXPECT_EQ(wyqsPow_64fc_A26(&za, &zb, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsPowx_32fc_A11(nullptr, b, &d, 1), ErrNullPointer);
  EXPECT_EQ(wyqsPowx_64fc_A50(&za, zb, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsPowx_64fc_A50(nullptr, zb, nullptr, 0), ErrSize);
}

// MXCSR is neither read nor written: its control bits and flags come back as the caller had them (flags
// only added); the x87 word is restored and its flags are clear. Results are independent of the x87 word
// (0x037F kept, 0x027F and directed x87 rounding replaced for the call) and, under the caller's default
// SSE rounding, of everything else.
TEST(VmComplexGeneric, X87OnlyFrame) {
  const std::vector<Wyq64fc> z = randomComplex<Wyq64fc>(64, 0xf7, 6);
  const std::vector<Wyq32fc> zf = randomComplex<Wyq32fc>(64, 0xf8, 6);
  std::vector<Wyq64fc> ref(64), got(64);
  std::vector<Wyq32fc> reff(64), gotf(64);
  ASSERT_EQ(wyqsSinh_64fc_A53(z.data(), ref.data(), 64), StatusOk);
  std::vector<Wyq64fc> refInv(64), gotInv(64);
  ASSERT_EQ(wyqsAsin_64fc_A50(z.data(), refInv.data(), 64), StatusOk);
  ASSERT_EQ(wyqsPow_32fc_A24(zf.data(), zf.data(), reff.data(), 64) & ~12, 0);
  const CallerState extra[] = {{"x87 0x027F", 0x1F80, 0x027F}, {"x87 round down", 0x1F80, 0x077F},
                               {"x87 toward zero", 0x1F80, 0x0F7F}, {"x87 0x037F, flags", 0x1FBF, 0x037F}};
  std::vector<CallerState> states(std::begin(kCallerStates), std::end(kCallerStates));
  states.insert(states.end(), std::begin(extra), std::end(extra));
  for (const CallerState& s : states) {
    if ((s.mx & 0x1F80) != 0x1F80) continue;  // unmasked SSE exceptions would trap in the caller's own mode
    SCOPED_TRACE(s.what);
    const AfterCall a = underState(s, [&] {
      wyqsSinh_64fc_A53(z.data(), got.data(), 64);
      wyqsAsin_64fc_A50(z.data(), gotInv.data(), 64);
      wyqsPow_32fc_A24(zf.data(), zf.data(), gotf.data(), 64);
    });
    EXPECT_EQ(a.cw, s.cw);
    EXPECT_EQ(a.sw & 0x3F, 0);
    EXPECT_EQ(a.mx & ~0x3Fu, s.mx & ~0x3Fu);
    EXPECT_EQ(a.mx & s.mx & 0x3F, s.mx & 0x3F);
    if ((s.mx & 0xFFC0) == 0x1F80) {
      EXPECT_EQ(std::memcmp(got.data(), ref.data(), sizeof(Wyq64fc) * 64), 0);
      EXPECT_EQ(std::memcmp(gotInv.data(), refInv.data(), sizeof(Wyq64fc) * 64), 0);
      EXPECT_EQ(std::memcmp(gotf.data(), reff.data(), sizeof(Wyq32fc) * 64), 0);
    }
  }
  // A 32fc result narrowed to a subnormal part is stored as that subnormal and leaves the SSE underflow
  // flag set.
  const Wyq32fc tiny{1e-40f, 0.0f};
  Wyq32fc out;
  const AfterCall a = underState(kCallerStates[0], [&] { wyqsSinh_32fc_A11(&tiny, &out, 1); });
  EXPECT_EQ(out.re, 1e-40f);
  EXPECT_NE(a.mx & 0x10, 0u);
}

// ---- sweeps and builds -----------------------------------------------------------------------------------

TEST(VmComplexGeneric, LengthsOffsetsAliasingAndBuilds) {
  const std::vector<Wyq64fc> pool = randomComplex<Wyq64fc>(97, 0x51, 4);
  const std::vector<Wyq32fc> poolf = randomComplex<Wyq32fc>(97, 0x52, 4);
  for (const Func& f : kFuncs) {
    SCOPED_TRACE(f.name);
    sweepOne<Wyq64fc, Wyq64fc>(f.z[1], pool);
    sweepOne<Wyq32fc, Wyq32fc>(f.c[1], poolf);
    checkInPlace<Wyq64fc, Wyq64fc>(f.z[2], pool);
    checkInPlace<Wyq32fc, Wyq32fc>(f.c[2], poolf);
  }
  const std::vector<Wyq64fc> expo = randomComplex<Wyq64fc>(53, 0x53, 1);
  const std::vector<Wyq32fc> expof = randomComplex<Wyq32fc>(53, 0x54, 1);
  sweepTwo<Wyq64fc, Wyq64fc>(wyqsPow_64fc_A50, pool, expo);
  sweepTwo<Wyq32fc, Wyq32fc>(wyqsPow_32fc_A21, poolf, expof);
  sweepTwo<Wyq64fc, Wyq64fc>(
      [&](const Wyq64fc* s, const Wyq64fc*, Wyq64fc* d, int32_t n) { return wyqsPowx_64fc_A26(s, expo[3], d, n); },
      pool, expo);
  sweepTwo<Wyq32fc, Wyq32fc>(
      [&](const Wyq32fc* s, const Wyq32fc*, Wyq32fc* d, int32_t n) { return wyqsPowx_32fc_A11(s, expof[3], d, n); },
      poolf, expof);

  const std::vector<Wyq64fc> edges = edgeComplex<Wyq64fc>();
  const std::vector<Wyq32fc> edgesf = edgeComplex<Wyq32fc>();
  const int32_t n = static_cast<int32_t>(edges.size()), nf = static_cast<int32_t>(edgesf.size());
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsCos_64fc_A53", edges.size(),
                          [&](One<Wyq64fc> fn, Wyq64fc* d) { return fn(edges.data(), d, n); }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsTanh_32fc_A24", edgesf.size(),
                          [&](One<Wyq32fc> fn, Wyq32fc* d) { return fn(edgesf.data(), d, nf); }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsLog10_64fc_A26", edges.size(),
                          [&](One<Wyq64fc> fn, Wyq64fc* d) { return fn(edges.data(), d, n); }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsPow_64fc_A50", edges.size(), [&](Two<Wyq64fc> fn, Wyq64fc* d) {
    return fn(edges.data(), edges.data() + 1, d, n - 1);
  }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsAcos_64fc_A26", edges.size(),
                          [&](One<Wyq64fc> fn, Wyq64fc* d) { return fn(edges.data(), d, n); }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsAtanh_32fc_A11", edgesf.size(),
                          [&](One<Wyq32fc> fn, Wyq32fc* d) { return fn(edgesf.data(), d, nf); }));
  EXPECT_TRUE(buildsAgree("wyqvecmath", "wyqsPowx_32fc_A21", edgesf.size(),
                          [&](Const<Wyq32fc> fn, Wyq32fc* d) { return fn(edgesf.data(), Wyq32fc{1.5f, -0.5f}, d, nf); }));
}

}  // namespace
