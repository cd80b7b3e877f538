// The complex natural logarithm (wyqsLn_32fc_{A24, A21, A11}, wyqsLn_64fc_{A53, A50, A26}): accuracy per
// part against libquadmath's clogq over random and hard inputs, worked values as bit patterns, the
// special values of the exceptional-element routines, the argument checks, the floating-point frame of
// each kernel (x87 word with caller precision and directed rounding), length, offset and aliasing sweeps
// over blocks mixing exceptional, near-one and table-path elements, and the agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>
#include <xmmintrin.h>

#include <cmath>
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

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t bits(double v) { return __builtin_bit_cast(uint64_t, v); }
uint32_t bits(float v) { return __builtin_bit_cast(uint32_t, v); }
double dOf(uint64_t b) { return __builtin_bit_cast(double, b); }

// ---- inputs ---------------------------------------------------------------------------------------------------

// Random elements over several magnitude ranges, plus the hard set: |z| near 1 (on and just off the unit
// circle, both near-one bounds), parts near the axes and the diagonal, the bounds of the ordinary range
// (2^+-500 for 64fc, 2^-125 and 2^123 for 32fc), subnormal parts, arctangent breakpoints.
template <class C>
std::vector<C> hardInputs(uint64_t seed) {
  using R = typename RealOf<C>::R;
  const bool dbl = sizeof(R) == 8;
  const int wide = dbl ? 520 : 126;
  Rng r(seed);
  std::vector<C> v;
  for (int i = 0; i < 3000; ++i) v.push_back(C{randomPart<R>(r, -8, 8), randomPart<R>(r, -8, 8)});
  for (int i = 0; i < 1000; ++i) v.push_back(C{randomPart<R>(r, -wide, wide), randomPart<R>(r, -wide, wide)});
  for (int i = 0; i < 1000; ++i) {
    const double t = r.unit() * 6.283185307179586, s = 1.0 + (r.unit() - 0.5) * std::ldexp(1.0, -static_cast<int>(r.below(40)));
    v.push_back(C{static_cast<R>(s * std::cos(t)), static_cast<R>(s * std::sin(t))});  // |z| near 1
    const R a = randomPart<R>(r, -3, 3);
    v.push_back(C{a, randomPart<R>(r, -60, -20)});  // near the real axis
    v.push_back(C{randomPart<R>(r, -60, -20), a});  // near the imaginary axis
    v.push_back(C{a, static_cast<R>(a * (1 + (r.unit() - 0.5) * 1e-6))});  // near the diagonal
    v.push_back(C{static_cast<R>(1 + (r.unit() - 0.5) * 0.1), randomPart<R>(r, -30, -1)});  // near 1 on the axis
  }
  const R lo = dbl ? R(std::ldexp(1.0, -500)) : R(std::ldexp(1.0, -125));
  const R hi = dbl ? R(std::ldexp(1.0, 500)) : R(std::ldexp(1.0, 123));
  const R sub = std::numeric_limits<R>::denorm_min() * 5;
  const R sq1532 = static_cast<R>(0.6846531968814576), sq1716 = static_cast<R>(1.0307764064044151);
  const C fixed[] = {
      {1, lo},       {lo, -1},        {1, std::nextafter(lo, R(0))}, {std::nextafter(hi, R(0)), 3},
      {hi, R(0.5)},  {R(-2), hi},     {sub, R(0.5)},                 {R(-0.25), sub},
      {sub, sub},    {lo, lo},        {std::nextafter(hi, R(0)), std::nextafter(hi, R(0))},
      {sq1532, R(0.01)},              {sq1716, R(0.01)},             {R(0.6), R(0.8)},
      {R(16), R(7)}, {R(16), R(11)},  {R(16), R(19)},                {R(16), R(39)},
      {R(1.9375), R(0.5625)},         {R(-1), R(1)},                 {R(-3), R(-4)},
      {R(1), R(1)},  {R(3), R(4)},    {R(-2), R(0.5)},
  };
  v.insert(v.end(), std::begin(fixed), std::end(fixed));
  return v;
}

// A pool for sweeps: ordinary elements far from one, near one, and exceptional ones (zeros, infinities,
// NaNs, huge and tiny parts), interleaved so that blocks mix them.
template <class C>
std::vector<C> mixedPool() {
  using R = typename RealOf<C>::R;
  std::vector<C> v = randomComplex<C>(61, 0x1a + sizeof(C), 6);
  Rng r(0x1b);
  for (int i = 0; i < 20; ++i) {
    const double t = r.unit() * 6.3;
    v.insert(v.begin() + 3 * i, C{static_cast<R>(std::cos(t)), static_cast<R>(std::sin(t))});
  }
  const std::vector<C> e = edgeComplex<C>();
  for (size_t i = 0; i < e.size(); i += 7) v.insert(v.begin() + (i * 3) % v.size(), e[i]);
  return v;
}

// ---- the entries -----------------------------------------------------------------------------------------------

struct Kernel64 {
  const char* name;
  One<Wyq64fc> fn;
};
struct Kernel32 {
  const char* name;
  One<Wyq32fc> fn;
};
const Kernel64 k64[] = {{"wyqsLn_64fc_A53", wyqsLn_64fc_A53}, {"wyqsLn_64fc_A50", wyqsLn_64fc_A50},
                        {"wyqsLn_64fc_A26", wyqsLn_64fc_A26}};
const Kernel32 k32[] = {{"wyqsLn_32fc_A24", wyqsLn_32fc_A24}, {"wyqsLn_32fc_A21", wyqsLn_32fc_A21},
                        {"wyqsLn_32fc_A11", wyqsLn_32fc_A11}};

// ---- accuracy ------------------------------------------------------------------------------------------------

// Bounds per part: ulps of the part itself, or (A26) a relative bound with an absolute floor for a real
// part that is small because |z| is near 1.
struct Bound {
  double reUlp, imUlp;  // 0: not used
  double reRel, reAbs, imRel;
};

template <class C>
void checkAccuracy(One<C> fn, const char* name, const Bound& b) {
  using R = typename RealOf<C>::R;
  const std::vector<C> in = hardInputs<C>(0xc1 + sizeof(C));
  std::vector<C> out(in.size());
  ASSERT_EQ(fn(in.data(), out.data(), static_cast<int32_t>(in.size())), StatusOk);
  int bad = 0;
  double worstRe = 0, worstIm = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const __complex128 ref = clogq(cq(in[i].re, in[i].im));
    const Q re = crealq(ref), im = cimagq(ref);
    bool ok = true;
    const double eRe = ulpErr<R>(out[i].re, re), eIm = ulpErr<R>(out[i].im, im);
    worstRe = std::max(worstRe, eRe);
    worstIm = std::max(worstIm, eIm);
    if (b.reUlp > 0) {
      ok &= eRe <= b.reUlp;
    } else {
      const double e = static_cast<double>(qabs(static_cast<Q>(out[i].re) - re));
      ok &= e <= std::max(b.reRel * static_cast<double>(qabs(re)), b.reAbs);
    }
    if (b.imUlp > 0) {
      ok &= eIm <= b.imUlp;
    } else {
      ok &= static_cast<double>(qabs(static_cast<Q>(out[i].im) - im)) <=
            b.imRel * static_cast<double>(qabs(im)) + std::numeric_limits<R>::denorm_min();
    }
    if (!ok && ++bad <= 5)
      ADD_FAILURE() << name << " (" << std::hexfloat << in[i].re << ", " << in[i].im << ") gave (" << out[i].re
                    << ", " << out[i].im << "), want (" << static_cast<double>(re) << ", " << static_cast<double>(im)
                    << ")";
  }
  ::testing::Test::RecordProperty(std::string(name) + "_worst_ulp", std::to_string(worstRe) + " " + std::to_string(worstIm));
}

TEST(VmComplexLn, AccuracyAgainstQuadPrecision) {
  checkAccuracy<Wyq64fc>(wyqsLn_64fc_A53, "A53", {0.7, 0.7, 0, 0, 0});
  checkAccuracy<Wyq64fc>(wyqsLn_64fc_A50, "A50", {3.5, 3.0, 0, 0, 0});
  checkAccuracy<Wyq64fc>(wyqsLn_64fc_A26, "A26", {0, 0, 1e-12, 2e-11, 2.5e-9});
  checkAccuracy<Wyq32fc>(wyqsLn_32fc_A24, "A24", {1.0, 1.0, 0, 0, 0});
  // the 32fc lower levels at the correct bits they are named after: 21 (at most 4 ulp) and 11 (8192 ulp)
  checkAccuracy<Wyq32fc>(wyqsLn_32fc_A21, "A21", {4.0, 4.0, 0, 0, 0});
  checkAccuracy<Wyq32fc>(wyqsLn_32fc_A11, "A11", {8192, 8192, 0, 0, 0});
}

// ---- worked values ---------------------------------------------------------------------------------------------

struct Worked64 {
  int kernel;  // 0 A53, 1 A50, 2 A26
  double x, y;
  uint64_t re, im;
};
const Worked64 kWorked64[] = {
    {0, 3, 4, 0x3FF9C041F7ED8D33, 0x3FEDAC670561BB4F},
    {0, 1, 1, 0x3FD62E42FEFA39EF, 0x3FE921FB54442D18},
    {0, -2, 0.5, 0x3FE7269484FAC504, 0x40072C43F4B1650A},
    {0, 0.6, 0.8, 0x3C7999999999999A, 0x3FEDAC670561BB50},  // near one
    {0, 1, 0x1p-500, 0x0160000000000000, 0x20B0000000000000},  // the smallest ordinary part
    {1, 3, 4, 0x3FF9C041F7ED8D33, 0x3FEDAC670561BB4E},
    {1, 1, 1, 0x3FD62E42FEFA39EF, 0x3FE921FB54442D18},
    {1, -1, 1, 0x0000000000000000, 0x4002D97C7F3321D2},
    {1, -1, -1, 0x0000000000000000, 0xC002D97C7F3321D2},
    {2, 3, 4, 0x3FF9C041F7ED8D33, 0x3FEDAC6705415EC2},
    {2, 1, 1, 0x3FD62E42FEFA39EF, 0x3FE921FB539EB362},  // slightly below pi/4
    {2, -1, 1, 0x0000000000000000, 0x4002D97C7F5C8040},
    {2, -1, -1, 0x0000000000000000, 0xC002D97C7F5C8040},
};

// The A26 argument's last bits follow the processor's reciprocal estimate: its worked values are those
// of a processor whose estimate of 1 is 1; elsewhere they hold within 2^-33 relative.
bool estimateOfOneIsOne() { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(1.0f))) == 1.0f; }

TEST(VmComplexLn, WorkedValues64) {
  for (const Worked64& w : kWorked64) {
    const Wyq64fc z{w.x, w.y};
    Wyq64fc out;
    ASSERT_EQ(k64[w.kernel].fn(&z, &out, 1), StatusOk);
    if (w.kernel == 2 && !estimateOfOneIsOne())
      EXPECT_NEAR(out.im, dOf(w.im), std::fabs(dOf(w.im)) * 0x1p-33) << "A26 (" << w.x << ", " << w.y << ")";
    else
      EXPECT_EQ(bits(out.im), w.im) << k64[w.kernel].name << " (" << w.x << ", " << w.y << ")";
    if (w.x != -1)  // ln sqrt 2 is not part of the -1 +- i rows
      EXPECT_EQ(bits(out.re), w.re) << k64[w.kernel].name << " (" << w.x << ", " << w.y << ")";
  }
  // A26 at 1 + 2^-500 i: 2^-500 G[0]
  const Wyq64fc z{1, 0x1p-500};
  Wyq64fc out;
  ASSERT_EQ(wyqsLn_64fc_A26(&z, &out, 1), StatusOk);
  if (estimateOfOneIsOne()) EXPECT_EQ(bits(out.im), 0x20AFFFFFFEB5A845u);
  EXPECT_NEAR(out.im, dOf(0x20AFFFFFFEB5A845u), 0x1p-533);
}

struct Worked32 {
  int kernel;  // 0 A24, 1 A21
  float x, y;
  uint32_t re, im;
};
const Worked32 kWorked32[] = {
    {0, 1, 1, 0x3EB17218, 0x3F490FDB},   {0, 3, 4, 0x3FCE0210, 0x3F6D6338},   {0, 0.6f, 0.8f, 0x32CCCCCC, 0x3F6D6338},
    {1, 1, 1, 0x3EB17218, 0x3F490FDC},   {1, 3, 4, 0x3FCE0210, 0x3F6D6339},   {1, 0.6f, 0.8f, 0x32CCCCCD, 0x3F6D6339},
};

TEST(VmComplexLn, WorkedValues32) {
  for (const Worked32& w : kWorked32) {
    const Wyq32fc z{w.x, w.y};
    Wyq32fc out;
    ASSERT_EQ(k32[w.kernel].fn(&z, &out, 1), StatusOk);
    EXPECT_EQ(bits(out.re), w.re) << k32[w.kernel].name << " (" << w.x << ", " << w.y << ")";
    EXPECT_EQ(bits(out.im), w.im) << k32[w.kernel].name << " (" << w.x << ", " << w.y << ")";
  }
  // Exceptional elements in every kernel: the scalar logarithm narrowed.
  const struct {
    float x, y;
    uint32_t re, im;
  } rows[] = {{0, 0, 0xFF800000, 0}, {-1, 0, 0, 0x40490FDB}, {1, 0, 0, 0}, {-0.0f, -0.0f, 0xFF800000, 0xC0490FDB}};
  for (const Kernel32& k : k32)
    for (const auto& r : rows) {
      const Wyq32fc z{r.x, r.y};
      Wyq32fc out;
      ASSERT_EQ(k.fn(&z, &out, 1), StatusOk);
      EXPECT_EQ(bits(out.re), r.re) << k.name << " (" << r.x << ", " << r.y << ")";
      EXPECT_EQ(bits(out.im), r.im) << k.name << " (" << r.x << ", " << r.y << ")";
    }
}

// ---- special values ----------------------------------------------------------------------------------------

// The exceptional elements: the same table through the A50 routine and through the scalar logarithm of
// the A53 and A26 kernels (NaN parts compared as NaN).
struct Special {
  double x, y, re, im;
};
const double kPi = 3.141592653589793, kPi2 = 1.5707963267948966, kPi4 = 0.7853981633974483,
             k3Pi4 = 2.356194490192345;
const Special kSpecials[] = {
    {0.0, 0.0, -kInf, 0.0},
    {-0.0, 0.0, -kInf, kPi},
    {0.0, -0.0, -kInf, -0.0},
    {-0.0, -0.0, -kInf, -kPi},
    {1, 0.0, 0.0, 0.0},
    {-1, 0.0, 0.0, kPi},
    {0x1p600, 0.0, dOf(0x4079FE3682CD3BE4), 0.0},
    {0x1p-1074, 0.0, dOf(0xC0874385446D71C3), 0.0},
    {1e300, 1e300, dOf(0x408598FA10585EFC), kPi4},
    {kInf, 1, kInf, 0.0},
    {-kInf, 1, kInf, kPi},
    {kInf, kInf, kInf, kPi4},
    {-kInf, -kInf, kInf, -k3Pi4},
    {1, kInf, kInf, kPi2},
    {kNaN, kInf, kInf, kNaN},
    {kInf, kNaN, kInf, kNaN},
    {1, kNaN, kNaN, kNaN},
    {kNaN, 1, kNaN, kNaN},
    {kNaN, kNaN, kNaN, kNaN},
    {0.975, 0.0, dOf(0xBF99ECE955321B70), 0.0},   // low band of the extended logarithm
    {0.99, 0.0, dOf(0xBF8495453E6FD4BC), 0.0},    // near one
    {-0.975, 0.0, dOf(0xBF99ECE955321B70), kPi},
    {-0.975, -0.0, dOf(0xBF99ECE955321B70), -kPi},
};

TEST(VmComplexLn, SpecialValuesAndExceptionalElements) {
  for (const Kernel64& k : k64)
    for (const Special& s : kSpecials) {
      const Wyq64fc z{s.x, s.y};
      Wyq64fc out;
      ASSERT_EQ(k.fn(&z, &out, 1), StatusOk);
      EXPECT_TRUE(sameValue(out, Wyq64fc{s.re, s.im}))
          << k.name << " (" << s.x << ", " << s.y << ") gave (" << std::hexfloat << out.re << ", " << out.im << ")";
    }
}

// The argument of an exceptional A50 element comes from its own two-argument arctangent: extreme ratios
// (x + iy with y = 1e-320 and x = 1, and the pairs 1e+-300).
TEST(VmComplexLn, A50ArgumentsOfExtremeRatios) {
  const struct {
    double x, y, im;
  } rows[] = {{1, 1e-320, 1e-320}, {1e300, 1e-300, 0.0}, {-1e300, -1e-300, -kPi}, {1e-300, 1e300, kPi2}};
  for (const auto& r : rows) {
    const Wyq64fc z{r.x, r.y};
    Wyq64fc out;
    ASSERT_EQ(wyqsLn_64fc_A50(&z, &out, 1), StatusOk);
    EXPECT_TRUE(sameValue(out.im, r.im)) << std::hexfloat << "(" << r.x << ", " << r.y << ") gave " << out.im;
    EXPECT_LE(ulpErr<double>(out.re, crealq(clogq(cq(r.x, r.y)))), 0.5) << r.x << ", " << r.y;
  }
}

// A finite exceptional element of the A50 kernel is rounded once from extended precision: the results
// stay within 0.56 ulp (the near-one and low bands included) for tiny and huge parts.
TEST(VmComplexLn, A50ExceptionalElementsAreAccurate) {
  Rng r(0x132);
  std::vector<Wyq64fc> in;
  for (int i = 0; i < 1500; ++i) {
    const double a = randomPart<double>(r, -1074, -501), b = randomPart<double>(r, 500, 1023);
    in.push_back({a, randomPart<double>(r, -8, 8)});
    in.push_back({randomPart<double>(r, -8, 8), b});
    in.push_back({static_cast<double>(1 + (r.unit() - 0.5) * 0.12), a});  // |z| near 1: near-one and low bands
    in.push_back({a, static_cast<double>(-1 + (r.unit() - 0.5) * 0.12)});
  }
  std::vector<Wyq64fc> out(in.size());
  ASSERT_EQ(wyqsLn_64fc_A50(in.data(), out.data(), static_cast<int32_t>(in.size())), StatusOk);
  int bad = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const __complex128 ref = clogq(cq(in[i].re, in[i].im));
    const double er = ulpErr<double>(out[i].re, crealq(ref)), ei = ulpErr<double>(out[i].im, cimagq(ref));
    if ((er > 0.56 || ei > 0.5001) && ++bad <= 5)
      ADD_FAILURE() << std::hexfloat << "(" << in[i].re << ", " << in[i].im << ") errors " << er << ", " << ei;
  }
}

// ---- frame -------------------------------------------------------------------------------------------------------

TEST(VmComplexLn, ArgumentChecksAndStatus) {
  Wyq64fc z{1, 1}, zd;
  Wyq32fc c{1, 1}, cd;
  for (const Kernel64& k : k64) {
    EXPECT_EQ(k.fn(nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(k.fn(&z, &zd, -1), ErrSize);
    EXPECT_EQ(k.fn(nullptr, &zd, 1), ErrNullPointer);
    EXPECT_EQ(k.fn(&z, nullptr, 1), ErrNullPointer);
  }
  for (const Kernel32& k : k32) {
    EXPECT_EQ(k.fn(nullptr, nullptr, -5), ErrSize);
    EXPECT_EQ(k.fn(nullptr, nullptr, 1), ErrNullPointer);
    EXPECT_EQ(k.fn(&c, nullptr, 1), ErrNullPointer);
  }
  // Every edge pair: status 0.
  const std::vector<Wyq64fc> e = edgeComplex<Wyq64fc>();
  const std::vector<Wyq32fc> f = edgeComplex<Wyq32fc>();
  std::vector<Wyq64fc> eo(e.size());
  std::vector<Wyq32fc> fo(f.size());
  for (const Kernel64& k : k64) EXPECT_EQ(k.fn(e.data(), eo.data(), static_cast<int32_t>(e.size())), StatusOk);
  for (const Kernel32& k : k32) EXPECT_EQ(k.fn(f.data(), fo.data(), static_cast<int32_t>(f.size())), StatusOk);
}

// Results independent of the caller's state, which comes back: MXCSR fixed to 0x1F80 in every kernel;
// the x87 word replaced (precision, rounding, masks) in all but A50, whose frame forces only the masks
// and whose exceptional-element routine sets 64-bit precision and rounding to nearest for itself.
TEST(VmComplexLn, FloatingPointFrame) {
  const std::vector<Wyq64fc> pool = mixedPool<Wyq64fc>();
  const std::vector<Wyq32fc> poolf = mixedPool<Wyq32fc>();
  // finite exceptional elements whose real part the A50 routine computes in extended precision
  std::vector<Wyq64fc> rare = {{0x1p600, 3}, {1e-300, 0.5}, {0.99, 0.0}, {0.975, 1e-310}, {-3, 0x1p-700}};
  const int n = static_cast<int>(pool.size()), nf = static_cast<int>(poolf.size()), nr = static_cast<int>(rare.size());
  for (const Kernel64& k : k64) {
    SCOPED_TRACE(k.name);
    expectEnvironmentIndependent<Wyq64fc>(n, [&](Wyq64fc* d) { return k.fn(pool.data(), d, n); });
    expectEnvironmentIndependent<Wyq64fc>(nr, [&](Wyq64fc* d) { return k.fn(rare.data(), d, nr); });
  }
  for (const Kernel32& k : k32) {
    SCOPED_TRACE(k.name);
    expectEnvironmentIndependent<Wyq32fc>(nf, [&](Wyq32fc* d) { return k.fn(poolf.data(), d, nf); });
  }
  // x87 caller words 0x037F and 0x027F and directed x87 rounding: the same bits, the word restored, the
  // x87 flags clear.
  const CallerState x87[] = {{"x87 0x027F", 0x1F80, 0x027F},      {"x87 round down", 0x1F80, 0x077F},
                             {"x87 round up, 24-bit", 0x1F80, 0x087F}, {"x87 toward zero", 0x1F80, 0x0F7F},
                             {"x87 0x037F", 0x1F80, 0x037F}};
  for (const Kernel64& k : k64) {
    std::vector<Wyq64fc> ref(nr), got(nr);
    ASSERT_EQ(k.fn(rare.data(), ref.data(), nr), StatusOk);
    for (const CallerState& s : x87) {
      SCOPED_TRACE(std::string(k.name) + " " + s.what);
      const AfterCall a = underState(s, [&] { k.fn(rare.data(), got.data(), nr); });
      EXPECT_EQ(a.cw, s.cw);
      EXPECT_EQ(a.sw & 0x3F, 0);
      EXPECT_EQ(std::memcmp(got.data(), ref.data(), nr * sizeof(Wyq64fc)), 0);
    }
  }
}

// ---- sweeps and builds ---------------------------------------------------------------------------------------

TEST(VmComplexLn, LengthsOffsetsAliasingAndBuilds) {
  const std::vector<Wyq64fc> pool = mixedPool<Wyq64fc>();
  const std::vector<Wyq32fc> poolf = mixedPool<Wyq32fc>();
  for (const Kernel64& k : k64) {
    SCOPED_TRACE(k.name);
    sweepOne<Wyq64fc, Wyq64fc>(k.fn, pool);
    checkInPlace<Wyq64fc, Wyq64fc>(k.fn, pool);
    const int32_t n = static_cast<int32_t>(pool.size());
    EXPECT_TRUE(buildsAgree("wyqvecmath", k.name, pool.size(),
                            [&](One<Wyq64fc> fn, Wyq64fc* d) { return fn(pool.data(), d, n); }));
  }
  for (const Kernel32& k : k32) {
    SCOPED_TRACE(k.name);
    sweepOne<Wyq32fc, Wyq32fc>(k.fn, poolf);
    checkInPlace<Wyq32fc, Wyq32fc>(k.fn, poolf);
    const int32_t n = static_cast<int32_t>(poolf.size());
    EXPECT_TRUE(buildsAgree("wyqvecmath", k.name, poolf.size(),
                            [&](One<Wyq32fc> fn, Wyq32fc* d) { return fn(poolf.data(), d, n); }));
  }
}

}  // namespace
