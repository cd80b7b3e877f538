// Double sine and cosine into two arrays (wyqsSinCos_64f at every level): both results against the
// oracle, the worked pairs bit for bit, agreement with Sin where the levels say so, infinities reported,
// results independent of position, length and aliasing of either destination with the source, the
// caller's environment, argument checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using D = std::numeric_limits<double>;
constexpr double kInf = D::infinity();
using SinCosFn = StatusCode (*)(const double*, double*, double*, int32_t);

struct Level {
  const char* name;
  SinCosFn fn;
  Measure m;
  double bound;
};
const Level kLevels[] = {{"wyqsSinCos_64f_A53", wyqsSinCos_64f_A53, Measure::Ulps, 1},
                         {"wyqsSinCos_64f_A50", wyqsSinCos_64f_A50, Measure::Ulps, 4},
                         {"wyqsSinCos_64f_A26", wyqsSinCos_64f_A26, Measure::Relative, 0x1p-26}};

TEST(VmSinCosPair64, Accuracy) {
  for (const Level& l : kLevels)
    for (double hi : {4.0, 1024.0, 0x1p20, 0x1p30, D::max()}) {
      std::vector<double> x = sweepArguments<double>(-hi, hi, 1 << 15, 9);
      for (double b : {8388608.0, 90112.0, 131072.0, 1e-17, 0.0, 1e22})
        for (double v : {b, std::nextafter(b, 0.0), std::nextafter(b, kInf)}) x.push_back(v), x.push_back(-v);
      std::vector<double> s(x.size()), c(x.size());
      ASSERT_EQ(l.fn(x.data(), s.data(), c.data(), static_cast<int32_t>(x.size())), StatusOk);
      double ws = 0, wc = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        ws = std::max(ws, errorOf(s[i], sinq(static_cast<__float128>(x[i])), l.m));
        wc = std::max(wc, errorOf(c[i], cosq(static_cast<__float128>(x[i])), l.m));
      }
      std::printf("[ accuracy ] %-22s |x| < %g sin %.4g cos %.4g\n", l.name, hi, ws, wc);
      EXPECT_LE(ws, l.bound) << l.name << " " << hi;
      EXPECT_LE(wc, l.bound) << l.name << " " << hi;
    }
}

struct Pair {
  SinCosFn fn;
  double x, s, c;
};

TEST(VmSinCosPair64, WorkedValues) {
  const double halfPi = 1.5707963267948966;
  const Pair rows[] = {
      {wyqsSinCos_64f_A53, 3, 0.1411200080598672, -0.9899924966004454},
      {wyqsSinCos_64f_A53, 0.5, 0.479425538604203, 0.8775825618903728},
      {wyqsSinCos_64f_A53, -2.5, -0.5984721441039565, -0.8011436155469337},
      {wyqsSinCos_64f_A53, halfPi, 1.0, 6.123233995736766e-17},
      {wyqsSinCos_64f_A53, 1e22, -0.8522008497671888, 0.523214785395139},
      {wyqsSinCos_64f_A50, 0.5, 0.47942553860420295, 0.8775825618903725},
      {wyqsSinCos_64f_A50, 3, 0.1411200080598672, -0.9899924966004454},
      {wyqsSinCos_64f_A50, halfPi, 0.9999999999999999, 6.123233995736766e-17},
      {wyqsSinCos_64f_A50, 1e-17, 1e-17, 0.9999999999999999},
      {wyqsSinCos_64f_A50, 8388610, -0.9998419264492276, -0.017779823235824894},
      {wyqsSinCos_64f_A50, -0.0, -0.0, 1.0},
      {wyqsSinCos_64f_A26, 0.5, 0.4794255417342622, 0.8775825588021344},
      {wyqsSinCos_64f_A26, 3, 0.14112000826611928, -0.9899924961361636},
      {wyqsSinCos_64f_A26, halfPi, 0.9999999999999982, 6.123233995736757e-17},
      {wyqsSinCos_64f_A26, 1e-17, 1e-17, 0.9999999999999982},
      {wyqsSinCos_64f_A26, 1e22, -0.8522008497671888, 0.523214785395139},
      {wyqsSinCos_64f_A26, -0.0, -0.0, 1.0},
  };
  for (const Pair& p : rows)
    for (int len : {1, 3, 9}) {
      std::vector<double> x(len, 0.75), s(len), c(len);
      x[len / 2] = p.x;
      EXPECT_EQ(p.fn(x.data(), s.data(), c.data(), len), StatusOk);
      EXPECT_TRUE(equalBits(&s[len / 2], &p.s, 1)) << p.x << " sin " << s[len / 2] << " len " << len;
      EXPECT_TRUE(equalBits(&c[len / 2], &p.c, 1)) << p.x << " cos " << c[len / 2] << " len " << len;
    }
}

// At HA the pair's sines are the sine kernel's bit for bit (one table, one formula); LA and EP pair
// kernels have their own reductions and coefficients.
TEST(VmSinCosPair64, HighAccuracySinesAreTheSineKernels) {
  auto x = sweepArguments<double>(-1e5, 1e5, 4099, 13);
  std::vector<double> s(x.size()), c(x.size()), one(x.size());
  const int32_t n = static_cast<int32_t>(x.size());
  wyqsSinCos_64f_A53(x.data(), s.data(), c.data(), n);
  wyqsSin_64f_A53(x.data(), one.data(), n);
  EXPECT_TRUE(equalBits(s.data(), one.data(), x.size()));
}

TEST(VmSinCosPair64, SpecialValuesAndReports) {
  for (const Level& l : kLevels) {
    std::vector<double> x(14), s(14), c(14), as(14), ac(14);
    for (int i = 0; i < 14; ++i) x[i] = 0.37 * (i + 1) * (i % 2 ? -1 : 1);
    for (int i = 0; i < 14; ++i) l.fn(&x[i], &as[i], &ac[i], 1);
    x[4] = kInf, x[5] = -kInf, x[6] = D::quiet_NaN();
    EXPECT_EQ(l.fn(x.data(), s.data(), c.data(), 14), WarnDomain) << l.name;
    for (int i = 0; i < 14; ++i) {
      if (i >= 4 && i <= 6) {
        EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i])) << l.name << " " << i;
      } else {
        EXPECT_EQ(s[i], as[i]) << l.name << " " << i;
        EXPECT_EQ(c[i], ac[i]) << l.name << " " << i;
      }
    }
    x[4] = 1.0, x[5] = 2.0;
    EXPECT_EQ(l.fn(x.data(), s.data(), c.data(), 14), StatusOk) << l.name;
  }
}

// Every length 1..67, offsets, out of place and with dst1 or dst2 the source: each pair equals the same
// element computed alone, and the status is the last report's.
TEST(VmSinCosPair64, ResultsIndependentOfPositionAndAliasing) {
  const std::vector<double> special = {0.0, -0.0, kInf, -kInf, D::quiet_NaN(), 1e22, 9e6, 90112.0, 5e-324};
  Rng r(5);
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    for (int len = 1; len <= 67; ++len)
      for (int mode = 0; mode < 3; ++mode) {
        const int off = (len * 7 + mode) % 16;
        std::vector<double> x(len);
        for (double& v : x) v = (r.unit() - 0.5) * 300;
        for (int k = 0; k < (len + mode) % 3; ++k) x[r.below(len)] = special[r.below(special.size())];
        std::vector<double> ws(len), wc(len);
        StatusCode want = StatusOk;
        for (int i = 0; i < len; ++i)
          if (const StatusCode st = l.fn(&x[i], &ws[i], &wc[i], 1)) want = st;
        SentinelBuffer<double> src(len, off), d1(len, (off * 3 + 8) % 64), d2(len, 5);
        std::memcpy(src.data(), x.data(), len * sizeof(double));
        double* o1 = mode == 1 ? src.data() : d1.data();
        double* o2 = mode == 2 ? src.data() : d2.data();
        ASSERT_EQ(l.fn(src.data(), o1, o2, len), want) << len << " " << mode;
        ASSERT_TRUE(equalBits(o1, ws.data(), len)) << len << " " << mode;
        ASSERT_TRUE(equalBits(o2, wc.data(), len)) << len << " " << mode;
        ASSERT_TRUE(src.intact() && d1.intact() && d2.intact());
      }
  }
}

TEST(VmSinCosPair64, EnvironmentArgumentsAndBuilds) {
  std::vector<double> x = sweepArguments<double>(-1e6, 1e6, 503, 4);
  x.insert(x.begin() + 5, {kInf, D::quiet_NaN(), 1e300, -0.0});
  const int32_t n = static_cast<int32_t>(x.size());
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    expectEnvironmentIndependent<double>(2 * x.size(), [&](double* d) { return l.fn(x.data(), d, d + n, n); });
    double in[2] = {1, 2}, a[2] = {5, 5}, b[2] = {5, 5};
    EXPECT_EQ(l.fn(nullptr, nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(l.fn(in, a, b, -1), ErrSize);
    EXPECT_EQ(l.fn(nullptr, a, b, 1), ErrNullPointer);
    EXPECT_EQ(l.fn(in, nullptr, b, 1), ErrNullPointer);
    EXPECT_EQ(l.fn(in, a, nullptr, 1), ErrNullPointer);
    EXPECT_EQ(a[0], 5.0);
    EXPECT_EQ(b[0], 5.0);
    EXPECT_TRUE(buildsAgree("wyqvecmath", l.name, 2 * x.size(),
                            [&](SinCosFn f, double* d) { return f(x.data(), d, d + n, n); }));
  }
}

}  // namespace
