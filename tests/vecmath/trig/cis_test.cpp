// Complex exponential of a real argument (wyqsCIS_64fc at every level): both parts against the oracle,
// the worked pairs bit for bit, infinities and NaNs without a report, results independent of position and
// length, the caller's environment, argument checks, and agreement of the builds.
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
using CisFn = StatusCode (*)(const double*, Wyq64fc*, int32_t);

struct Level {
  const char* name;
  CisFn fn;
  Measure m;
  double bound;
};
const Level kLevels[] = {{"wyqsCIS_64fc_A53", wyqsCIS_64fc_A53, Measure::Ulps, 1},
                         {"wyqsCIS_64fc_A50", wyqsCIS_64fc_A50, Measure::Ulps, 4},
                         {"wyqsCIS_64fc_A26", wyqsCIS_64fc_A26, Measure::Relative, 0x1p-26}};

TEST(VmCis64, Accuracy) {
  for (const Level& l : kLevels)
    for (double hi : {4.0, 65536.0, 0x1p24, D::max()}) {
      std::vector<double> x = sweepArguments<double>(-hi, hi, 1 << 15, 9);
      for (double b : {65536.00349206588, 8388608.0, 131072.0, 1e22})
        for (double v : {b, std::nextafter(b, 0.0), std::nextafter(b, D::max())}) x.push_back(v), x.push_back(-v);
      std::vector<Wyq64fc> y(x.size());
      ASSERT_EQ(l.fn(x.data(), y.data(), static_cast<int32_t>(x.size())), StatusOk);
      double wr = 0, wi = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        wr = std::max(wr, errorOf(y[i].re, cosq(static_cast<__float128>(x[i])), l.m));
        wi = std::max(wi, errorOf(y[i].im, sinq(static_cast<__float128>(x[i])), l.m));
      }
      std::printf("[ accuracy ] %-22s |x| < %g re %.4g im %.4g\n", l.name, hi, wr, wi);
      EXPECT_LE(wr, l.bound) << l.name << " " << hi;
      EXPECT_LE(wi, l.bound) << l.name << " " << hi;
    }
}

struct Row {
  CisFn fn;
  double x;
  uint64_t re, im;
};

TEST(VmCis64, WorkedValues) {
  const uint64_t one = 0x3FF0000000000000u;
  const Row rows[] = {
      {wyqsCIS_64fc_A53, 1e-300, one, 0x01A56E1FC2F8F359u},
      {wyqsCIS_64fc_A50, 1e-300, 0x3FEFFFFFFFFFFFFFu, 0x01A56E1FC2F8F359u},
      {wyqsCIS_64fc_A26, 1e-300, 0x3FEFFFFFFFFFFFF0u, 0x01A56E1FC2F8F359u},
      {wyqsCIS_64fc_A53, 1.5707963267948966, 0x3C91A62633145C07u, one},
      {wyqsCIS_64fc_A50, 1.5707963267948966, 0x3C91A62633145C07u, 0x3FEFFFFFFFFFFFFFu},
      {wyqsCIS_64fc_A26, 1.5707963267948966, 0x3C91A62633145C00u, 0x3FEFFFFFFFFFFFF0u},
      {wyqsCIS_64fc_A53, 3.141592653589793, 0xBFF0000000000000u, 0x3CA1A62633145C07u},
      {wyqsCIS_64fc_A50, 3.141592653589793, 0xBFF0000000000000u, 0x3CA1A62633145C07u},
      {wyqsCIS_64fc_A26, 3.141592653589793, 0xBFEFFFFFFFFFFFF0u, 0x3CA1A62633145C00u},
      {wyqsCIS_64fc_A50, 8388608, 0xBFECDB2C9E19E37Eu, 0x3FDBA9F45D1CA7C5u},
      {wyqsCIS_64fc_A26, 8388608, 0xBFECDB2C9DCA5AA2u, 0x3FDBA9F460481D97u},
      {wyqsCIS_64fc_A53, 8388608.000000002, 0xBFECDB2C9E888B51u, 0x3FDBA9F45B4EF4FBu},
      {wyqsCIS_64fc_A50, 8388608.000000002, 0xBFECDB2C9E888B51u, 0x3FDBA9F45B4EF4FBu},
      {wyqsCIS_64fc_A26, 8388608.000000002, 0xBFECDB2C9E888B51u, 0x3FDBA9F45B4EF4FBu},
      {wyqsCIS_64fc_A53, 65536.00390625, 0xBFE72F5F0729FBB6u, 0x3FE60E421F51B9CDu},
      {wyqsCIS_64fc_A53, 1e22, 0x3FE0BE2CEF01C8F4u, 0xBFEB453AB76BF397u},
      {wyqsCIS_64fc_A50, 1e22, 0x3FE0BE2CEF01C8F4u, 0xBFEB453AB76BF397u},
      {wyqsCIS_64fc_A26, 1e22, 0x3FE0BE2CEF01C8F4u, 0xBFEB453AB76BF397u},
  };
  for (const Row& r : rows)
    for (int len : {1, 3, 5, 9}) {
      std::vector<double> x(len, 0.75);
      x[len / 2] = r.x;
      std::vector<Wyq64fc> y(len);
      EXPECT_EQ(r.fn(x.data(), y.data(), len), StatusOk);
      EXPECT_EQ(f64(r.re), y[len / 2].re) << r.x << " len " << len;
      EXPECT_EQ(f64(r.im), y[len / 2].im) << r.x << " len " << len;
    }
  for (const Level& l : kLevels)
    for (double z : {0.0, -0.0}) {
      Wyq64fc y;
      l.fn(&z, &y, 1);
      EXPECT_EQ(y.re, 1.0);
      EXPECT_TRUE(std::memcmp(&y.im, &z, 8) == 0) << l.name;
    }
}

TEST(VmCis64, SpecialsWithoutReports) {
  const double nanBits = f64(0x7FF0000000001234), quiet = f64(0x7FF8000000001234), dn = f64(0xFFF8000000000000);
  for (const Level& l : kLevels) {
    std::vector<double> x(14);
    for (int i = 0; i < 14; ++i) x[i] = 0.37 * (i + 1);
    std::vector<Wyq64fc> alone(14), y(14);
    for (int i = 0; i < 14; ++i) l.fn(&x[i], &alone[i], 1);
    x[4] = D::infinity(), x[5] = -D::infinity(), x[6] = nanBits;
    EXPECT_EQ(l.fn(x.data(), y.data(), 14), StatusOk) << l.name;
    for (int i = 0; i < 14; ++i) {
      const double want = i == 4 || i == 5 ? dn : quiet;
      if (i >= 4 && i <= 6) {
        EXPECT_TRUE(equalBits(&y[i].re, &want, 1) && equalBits(&y[i].im, &want, 1)) << l.name << " " << i;
      } else {
        EXPECT_EQ(y[i].re, alone[i].re) << l.name << " " << i;
        EXPECT_EQ(y[i].im, alone[i].im) << l.name << " " << i;
      }
    }
  }
}

TEST(VmCis64, ResultsIndependentOfPosition) {
  const std::vector<double> special = {0.0, -0.0, D::infinity(), D::quiet_NaN(), 1e22, 9e6, 70000.0, 5e-324};
  Rng r(5);
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    for (int len = 1; len <= 40; ++len) {
      std::vector<double> x(len);
      for (double& v : x) v = (r.unit() - 0.5) * 300;
      for (int k = 0; k < len % 3; ++k) x[r.below(len)] = special[r.below(special.size())];
      std::vector<Wyq64fc> want(len);
      for (int i = 0; i < len; ++i) l.fn(&x[i], &want[i], 1);
      SentinelBuffer<double> src(len, len % 16);
      SentinelBuffer<Wyq64fc> dst(len, (len * 8) % 64);
      std::memcpy(src.data(), x.data(), len * sizeof(double));
      ASSERT_EQ(l.fn(src.data(), dst.data(), len), StatusOk);
      ASSERT_EQ(std::memcmp(dst.data(), want.data(), len * sizeof(Wyq64fc)), 0) << len;
      ASSERT_TRUE(src.intact() && dst.intact());
    }
  }
}

TEST(VmCis64, EnvironmentArgumentsAndBuilds) {
  std::vector<double> x = sweepArguments<double>(-1e6, 1e6, 503, 4);
  x.insert(x.begin() + 5, {D::infinity(), D::quiet_NaN(), 1e300, -0.0});
  const int32_t n = static_cast<int32_t>(x.size());
  for (const Level& l : kLevels) {
    SCOPED_TRACE(l.name);
    expectEnvironmentIndependent<Wyq64fc>(x.size(), [&](Wyq64fc* d) { return l.fn(x.data(), d, n); });
    double in[2] = {1, 2};
    Wyq64fc out[2] = {{5, 5}, {5, 5}};
    EXPECT_EQ(l.fn(nullptr, nullptr, 0), ErrSize);
    EXPECT_EQ(l.fn(in, out, -1), ErrSize);
    EXPECT_EQ(l.fn(nullptr, out, 1), ErrNullPointer);
    EXPECT_EQ(l.fn(in, nullptr, 1), ErrNullPointer);
    EXPECT_EQ(out[0].re, 5.0);
    EXPECT_TRUE(buildsAgree("wyqvecmath", l.name, x.size(), [&](CisFn f, Wyq64fc* d) { return f(x.data(), d, n); }));
  }
}

}  // namespace
