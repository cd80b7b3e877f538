// The element routines of the complex exponent kernels: the real exponent's range limits and bands,
// the sine and cosine across their reductions, the special-value tables of the 32fc and 64fc element
// routines, and the 64fc routine's independence of the x87 control word it is called under (precision
// and rounding are its own; the caller's word comes back). Also the per-lane reports of the four kernels.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/cfunc/exp_rare.h"
#include "vecmath/dispatch.h"
#include "vecmath/fp_state.h"
#include "vecmath/recorder.h"

namespace kc = ::wyq::WYQ_CODE::vm::cexp;
using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const float kInfF = std::numeric_limits<float>::infinity();
const float kNaNF = std::numeric_limits<float>::quiet_NaN();

// |got - exact| in units of the last place of a double at the exact value.
double ulpOf(double got, __float128 exact) {
  const __float128 a = exact < 0 ? -exact : exact;
  // beyond the double range (rounding to nearest): the infinity of the exact value's sign
  if (!finiteq(exact) || a >= ldexpq(2, 1023) - ldexpq(1, 969))
    return std::isinf(got) && (got > 0) == (exact > 0) ? 0 : 1e9;
  if (!std::isfinite(got)) return 1e9;
  int e = -1022;
  if (a > 0) {
    int de;
    std::frexp(static_cast<double>(a), &de);
    if (de - 1 > e) e = de - 1;
  }
  const __float128 d = static_cast<__float128>(got) - exact;
  return static_cast<double>((d < 0 ? -d : d) / ldexpq(1, e - 52));
}

template <class R>
bool same(R a, R b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// ---- exp ----------------------------------------------------------------------------------------------

TEST(VmCexpRare, RealExponentLimitsAndAccuracy) {
  struct Case {
    double x, want;  // want: an exact answer, or NaN meaning "against expq"
  } cases[] = {
      {709.78, kNaN},          {709.79, kInf},
      {-745.13, 0x1p-1074},    {-745.14, 0.0},
      {-720, kNaN},            {-708.4, kNaN},
      {-708.39, kNaN},         {1e-17, 1.0},
      {-1e-17, 1.0},           {0.0, 1.0},
      {kInf, kInf},            {-kInf, 0.0},
      {0x1.62e42fefa39efp+9, kNaN},  // the overflow limit itself is finite
  };
  for (const Case& c : cases) {
    const double got = kc::expScalar(c.x);
    if (std::isnan(c.want)) {
      EXPECT_LE(ulpOf(got, expq(c.x)), 0.51) << c.x << " gave " << got;
    } else {
      EXPECT_TRUE(same(got, c.want)) << c.x << " gave " << got;
    }
  }
  EXPECT_TRUE(std::isnan(kc::expScalar(kNaN)));
  Rng r(0xe1);
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = -745 + 1454.78 * r.unit();
    const double e = ulpOf(kc::expScalar(x), expq(x));
    if (e > worst) worst = e;
  }
  EXPECT_LE(worst, 0.52);
}

TEST(VmCexpRare, SineAndCosineAcrossTheReductions) {
  const double xs[] = {0.5, -3.0, 100.0, 131071.0, 131072.0, 0x1p30, -0x1p30 - 3, 1e22, 1e300, 0x1p1023, 5e-300};
  for (double x : xs) {
    double s, c;
    kc::sincosScalar(x, &s, &c);
    EXPECT_LE(ulpOf(s, sinq(x)), 0.52) << x;
    EXPECT_LE(ulpOf(c, cosq(x)), 0.52) << x;
  }
  for (double z : {0.0, -0.0}) {
    double s, c;
    kc::sincosScalar(z, &s, &c);
    EXPECT_TRUE(same(s, z));
    EXPECT_EQ(c, 1.0);
  }
  double s, c;
  kc::sincosScalar(kInf, &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

// ---- 32fc element ----------------------------------------------------------------------------------------

TEST(VmCexpRare, SingleElementTable) {
  struct Row {
    float x, y, re, im;  // NaN: any NaN
  } rows[] = {
      {1000, 1, kInfF, kInfF},
      {-1000, 1, 0, 0},
      {-1000, -2, -0.0f, -0.0f},  // +0 times cos 2 < 0 and sin(-2) < 0
      {600, -0.5f, kInfF, -kInfF},
      {0, kInfF, kNaNF, kNaNF},
      {2, kNaNF, kNaNF, kNaNF},
      {-0.0f, -kInfF, kNaNF, kNaNF},
      {-kInfF, -kInfF, 0, -0.0f},
      {-kInfF, kInfF, 0, 0},
      {-kInfF, kNaNF, 0, 0},
      {kInfF, kNaNF, kInfF, kNaNF},
      {kInfF, -kInfF, kInfF, kNaNF},
      {kNaNF, kInfF, kNaNF, kNaNF},
      {0, 0, 1, 0},
      {-0.0f, -0.0f, 1, -0.0f},
      {kInfF, -0.0f, kInfF, -0.0f},
      {-kInfF, 0, 0, 0},
      {kNaNF, -0.0f, kNaNF, -0.0f},
      {kInfF, 2, -kInfF, kInfF},
      {-kInfF, 2, -0.0f, 0},
      {kNaNF, 1, kNaNF, kNaNF},
      {3, -0.0f, 20.085537f, -0.0f},
  };
  for (const Row& r : rows) {
    const Wyq32fc g = kc::cexpfScalar(r.x, r.y);
    EXPECT_TRUE(same(g.re, r.re) && same(g.im, r.im))
        << "(" << r.x << ", " << r.y << ") gave (" << g.re << ", " << g.im << ")";
  }
  // ordinary parts: each part e^x cos y, e^x sin y from double, rounded once
  Rng rng(0xcf);
  for (int i = 0; i < 2000; ++i) {
    const float x = static_cast<float>(-100 + 200 * rng.unit()), y = static_cast<float>(-2e4 + 4e4 * rng.unit());
    const Wyq32fc g = kc::cexpfScalar(x, y);
    const __complex128 e = cexpq(__complex128{x, 0} + __complex128{0, 1} * y);
    const float re = static_cast<float>(static_cast<double>(crealq(e))), im = static_cast<float>(static_cast<double>(cimagq(e)));
    EXPECT_TRUE(same(g.re, re) && same(g.im, im)) << x << ", " << y;
  }
}

// ---- 64fc element ----------------------------------------------------------------------------------------

struct Row64 {
  double x, y, re, im;  // re/im NaN: any NaN; re = 1 with x = 709: finite, checked against cexpq
  int32_t code;
};
const Row64 kRows64[] = {
    {2048, 1, kInf, kInf, 12},
    {-2048, 1, 0, 0, 0},
    {-3000, -2, -0.0, -0.0, 0},
    {5e300, -2, -kInf, -kInf, 12},
    {1000, 0, kInf, 0, 0},
    {1000, -0.0, kInf, -0.0, 0},
    {-1e5, -0.0, 0, -0.0, 0},
    {0, 0, 1, 0, 0},
    {-0.0, -0.0, 1, -0.0, 0},
    {5, kInf, kNaN, kNaN, 0},
    {0, kNaN, kNaN, kNaN, 0},
    {kNaN, kInf, kNaN, kNaN, 0},
    {kNaN, -0.0, kNaN, -0.0, 0},
    {-kInf, -kInf, 0, -0.0, 0},
    {-kInf, kInf, 0, 0, 0},
    {-kInf, kNaN, 0, 0, 0},
    {kInf, kNaN, kInf, kNaN, 0},
    {kInf, kInf, kInf, kNaN, 0},
    {kInf, 0, kInf, 0, 0},
    {-kInf, -0.0, 0, -0.0, 0},
    {kInf, 2, -kInf, kInf, 0},
    {kInf, -0.5, kInf, -kInf, 0},
    {-kInf, 2, -0.0, 0, 0},
    {kNaN, 2, kNaN, kNaN, 0},
};

TEST(VmCexpRare, DoubleElementTableUnderEveryX87Word) {
  // The routine's own precision and rounding: the same bits under the caller's extended, double and
  // single precision and each directed rounding (all with the masks set, as the kernel's frame leaves
  // them), and the caller's word back afterwards.
  const uint16_t words[] = {0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F};
  std::vector<std::vector<double>> outs;
  Rng rng(0x64);
  std::vector<Wyq64fc> in;
  for (const Row64& r : kRows64) in.push_back({r.x, r.y});
  for (int i = 0; i < 300; ++i) in.push_back({700 + 20 * rng.unit(), -40 + 80 * rng.unit()});
  for (int i = 0; i < 300; ++i) in.push_back({-740 + 35 * rng.unit(), -4 + 8 * rng.unit()});
  for (uint16_t w : words) {
    std::vector<double> o;
    setX87Control(w);
    for (const Wyq64fc& z : in) {
      const double a[2] = {z.re, z.im};
      double b[2] = {0, 0};
      const int32_t code = kc::zexpRare(a, b);
      o.push_back(b[0]);
      o.push_back(b[1]);
      o.push_back(code);
    }
    const uint16_t after = x87Control();
    setX87Control(kX87Default);
    EXPECT_EQ(after, w);
    outs.push_back(o);
  }
  for (size_t k = 1; k < outs.size(); ++k)
    EXPECT_EQ(std::memcmp(outs[k].data(), outs[0].data(), outs[0].size() * sizeof(double)), 0) << "word " << k;
  const std::vector<double>& o = outs[0];
  for (size_t i = 0; i < sizeof kRows64 / sizeof kRows64[0]; ++i) {
    const Row64& r = kRows64[i];
    EXPECT_TRUE(same(o[3 * i], r.re) && same(o[3 * i + 1], r.im) && o[3 * i + 2] == r.code)
        << "(" << r.x << ", " << r.y << ") gave (" << o[3 * i] << ", " << o[3 * i + 1] << ") " << o[3 * i + 2];
  }
  // the random elements: each part within a little over half an ulp of cexpq; 12 exactly for an
  // infinite part
  for (size_t i = sizeof kRows64 / sizeof kRows64[0]; i < in.size(); ++i) {
    const __complex128 e = cexpq(__complex128{in[i].re, 0} + __complex128{0, 1} * in[i].im);
    EXPECT_LE(ulpOf(o[3 * i], crealq(e)), 0.501) << in[i].re << ", " << in[i].im;
    EXPECT_LE(ulpOf(o[3 * i + 1], cimagq(e)), 0.501) << in[i].re << ", " << in[i].im;
    EXPECT_EQ(o[3 * i + 2], std::isinf(o[3 * i]) || std::isinf(o[3 * i + 1]) ? 12 : 0);
  }
}

// ---- per-lane reports of the kernels -----------------------------------------------------------------------

TEST(VmCexpRare, ReportsPerLane) {
  using namespace ::wyq::WYQ_CODE;
  // 64fc: reporting lanes at 1, 2 (one block), 6 and the tail element 9; 4 and 8 are exceptional without
  // a report (a zero part, or a result underflowing).
  std::vector<Wyq64fc> z(10, Wyq64fc{0.5, 0.25});
  z[1] = {710, 1};
  z[2] = {2048, -3};
  z[4] = {1000, 0};
  z[6] = {800, 0.5};
  z[8] = {-800, 0.5};
  z[9] = {709.9, 0.25};
  const std::vector<std::pair<int32_t, int32_t>> want64 = {{1, 12}, {2, 12}, {6, 12}, {9, 12}};
  checkReports<Wyq64fc>(own_wyqs_zExp_R4LAynn, "64fc LA", z, want64);
  checkReports<Wyq64fc>(own_wyqs_zExp_R2HAynn, "64fc HA", z, want64);
  // 32fc: the accurate kernel reports x = 89 like the fast one (its limit is the fast one's).
  std::vector<Wyq32fc> c(11, Wyq32fc{0.5f, 0.25f});
  c[0] = {89, 0.5f};
  c[3] = {90, -0.5f};
  c[5] = {89, 0};
  c[6] = {-104, 0.5f};
  c[7] = {95, 20000};
  c[10] = {600, 1};
  const std::vector<std::pair<int32_t, int32_t>> want32 = {{0, 12}, {3, 12}, {7, 12}, {10, 12}};
  checkReports<Wyq32fc>(own_wyqs_cExp_R2LAynn, "32fc LA", c, want32);
  checkReports<Wyq32fc>(own_wyqs_cExp_R2HAynn, "32fc HA", c, want32);
}

}  // namespace
