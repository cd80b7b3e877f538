// Tangents (wyqsTan, 32f and 64f at every level): accuracy against the oracle over ranges up to the
// largest value, at the switch points of every level and next to multiples of pi/2 and pi/4; the worked
// values bit for bit; odd symmetry; infinities reported in index order; results independent of position,
// length, aliasing and the caller's environment; argument checks; agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
using D = std::numeric_limits<double>;
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double tanD(double x) { return std::tan(x); }
__float128 tanQ(__float128 x) { return tanq(x); }

const Levels<float> kTan32{wyqsTan_32f_A21, wyqsTan_32f_A24, wyqsTan_32f_A11};
const Levels<double> kTan64{wyqsTan_64f_A50, wyqsTan_64f_A53, wyqsTan_64f_A26};

const AccuracyRow<float> kRows32[] = {
    {"wyqsTan_32f_A24", wyqsTan_32f_A24, tanD, -F::max(), F::max(), U, 1},
    {"wyqsTan_32f_A21", wyqsTan_32f_A21, tanD, -F::max(), F::max(), U, 4},
    {"wyqsTan_32f_A11", wyqsTan_32f_A11, tanD, -F::max(), F::max(), R, 0x1p-11},
};
const AccuracyRow<double> kRows64[] = {
    {"wyqsTan_64f_A53", wyqsTan_64f_A53, tanQ, -D::max(), D::max(), U, 1},
    {"wyqsTan_64f_A50", wyqsTan_64f_A50, tanQ, -D::max(), D::max(), U, 4},
    {"wyqsTan_64f_A26", wyqsTan_64f_A26, tanQ, -D::max(), D::max(), R, 0x1p-26},
};

// The switch points of every level with their neighbours, and the floats next to multiples of pi/2
// and pi/4 (the poles and the hardest remainders).
std::vector<float> hard32() {
  std::vector<float> v = {F::min(), F::denorm_min(), 0x1p-20f, F::max(), 1.57079637f};
  for (float b : {8256.0f, 10000.0f, 0x1p23f, 0x1p24f, 1e30f})
    for (float x : {b, std::nextafter(b, 0.0f), std::nextafter(b, F::infinity())}) v.push_back(x), v.push_back(-x);
  for (int k = 1; k < (1 << 22); k = k * 9 / 8 + 1) {
    const float x = static_cast<float>(k * 3.14159265358979323846 / 4);
    v.push_back(x), v.push_back(std::nextafter(x, 0.0f)), v.push_back(std::nextafter(x, 1e30f));
  }
  return v;
}
std::vector<double> hard64() {
  const __float128 quarterPi = strtoflt128("0.78539816339744830961566084581987572104929234984378", nullptr);
  std::vector<double> v = {0x1p-1022, 5e-324, 1e-300, 1e-17, 1e-8};
  for (double b : {12800.0, 65536.0, 65536.00349206588, 65536.00390625, 90112.0, 128000.0, 131072.0, 0x1p23,
                   0x1p24, 1e22, 1e300, D::max()})
    for (double x : {b, std::nextafter(b, 0.0), std::nextafter(b, D::infinity())}) v.push_back(x), v.push_back(-x);
  for (int64_t k = 1; k < (1 << 26); k = k * 9 / 8 + 1) {
    const double x = static_cast<double>(static_cast<__float128>(k) * quarterPi);
    v.push_back(x), v.push_back(std::nextafter(x, 0.0)), v.push_back(std::nextafter(x, D::infinity()));
  }
  return v;
}

TEST(VmTan32, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows32) checkAllFloats(r);
}

TEST(VmTan32, Accuracy) {
  const std::vector<float> h = hard32();
  for (const auto& r : kRows32)
    for (float hi : {1.0f, 8256.0f, 10000.0f, 1e6f, F::max()}) {
      AccuracyRow<float> row = r;
      row.lo = -hi, row.hi = hi;
      checkAccuracy(row, h);
    }
}

TEST(VmTan64, Accuracy) {
  const std::vector<double> h = hard64();
  for (const auto& r : kRows64)
    for (double hi : {1.0, 1024.0, 65536.0, 128000.0, 0x1p20, 0x1p30, 0x1p60, D::max()}) {
      AccuracyRow<double> row = r;
      row.lo = -hi, row.hi = hi;
      checkAccuracy(row, h);
    }
}

TEST(VmTan32, WorkedValuesAndSymmetry) {
  const float dn = f32(0xFFC00000);
  checkSpecials(kTan32, "Tan 32f",
                {{0.0f, 0.0f, StatusOk},
                 {-0.0f, -0.0f, StatusOk},
                 {F::denorm_min(), F::denorm_min(), StatusOk},
                 {f32(0x000116C2), f32(0x000116C2), StatusOk},
                 {-F::min(), -F::min(), StatusOk},
                 {F::infinity(), dn, WarnDomain},
                 {-F::infinity(), dn, WarnDomain},
                 {f32(0x7F801234), f32(0x7FC01234), StatusOk},
                 {f32(0xFFC01234), f32(0xFFC01234), StatusOk}});
  // The float nearest pi/2: about -2.2877332e7 at every level, no warning.
  for (Unary<float> f : {kTan32.la, kTan32.ha, kTan32.ep}) {
    float x = 1.57079637f, y = 0;
    EXPECT_EQ(f(&x, &y, 1), StatusOk);
    EXPECT_NEAR(y, -2.2877332e7f, 2.2877332e7f * 0x1p-11f);
  }
  // x and -x give results of opposite sign bit for bit (HA: inside its fast range; every path of LA and EP).
  const std::vector<float> x = sweepArguments<float>(-F::max(), F::max(), 4099, 11);
  for (Unary<float> f : {kTan32.la, kTan32.ha, kTan32.ep}) {
    std::vector<float> p(x.size()), n(x.size()), y(x.size());
    for (size_t i = 0; i < x.size(); ++i) p[i] = std::fabs(x[i]), n[i] = -p[i];
    f(p.data(), y.data(), static_cast<int32_t>(p.size()));
    std::vector<float> z(x.size());
    f(n.data(), z.data(), static_cast<int32_t>(n.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      if (f == kTan32.ha && !(p[i] <= 10000.0f)) continue;
      const float negY = -y[i];
      ASSERT_TRUE(equalBits(&z[i], &negY, 1)) << p[i];
    }
  }
}

TEST(VmTan64, WorkedValues) {
  const double dn = f64(0xFFF8000000000000), qn = f64(0x7FF8000000001234), halfPi = 1.5707963267948966;
  checkSpecials(kTan64, "Tan 64f",
                {{0.0, 0.0, StatusOk},
                 {-0.0, -0.0, StatusOk},
                 {5e-324, 5e-324, StatusOk},
                 {D::infinity(), dn, WarnDomain},
                 {-D::infinity(), dn, WarnDomain},
                 {f64(0x7FF0000000001234), qn, StatusOk},
                 {qn, qn, StatusOk},
                 {1e6, f64(0xBFD7E9768AB734C0), StatusOk}});
  // {x, HA, LA, EP}; 0 where the row has no worked value for that level.
  struct Row {
    double x;
    uint64_t ha, la, ep;
  };
  const Row rows[] = {
      {halfPi, 0x434D02967C31CDB5u, 0x434D02967C31CDB5u, 0x434D02967C2F0D3Cu},
      {1e-300, 0x01A56E1FC2FAFBC8u, 0x01A56E1FC2FAFBC8u, 0x01A56E1FC2FAFBC8u},
      {0.75, 0x3FEDCFA36110EEECu, 0x3FEDCFA36110EEEBu, 0x3FEDCFA36113C2D8u},
      {128000.0, 0xBFFBF67C51E2982Du, 0xBFFBF67C51E2982Eu, 0xBFFBF67C51E0A96Bu},
      {128000.0078125, 0xBFFB767D98F9564Fu, 0xBFFB767D98F95650u, 0xBFFB767D98F95650u},
      {65536.0, 0xBFEEAE2708CF5425u, 0, 0},
      {65536.00390625, 0xBFEE70F7611BE1C0u, 0, 0},
      {D::max(), 0xBF74530CFE729484u, 0xBF74530CFE729483u, 0xBF74530CFE729483u},
  };
  std::vector<ExactCase<double>> cases;
  for (const Row& r : rows)
    for (int l = 0; l < 3; ++l) {
      const uint64_t want = l == 0 ? r.ha : l == 1 ? r.la : r.ep;
      const Unary<double> f = l == 0 ? kTan64.ha : l == 1 ? kTan64.la : kTan64.ep;
      if (want == 0) continue;
      // tan(1e-300) is 1e-300 itself at HA and LA; EP multiplies by a0/b0, which is not 1.
      const double y = r.x == 1e-300 && l < 2 ? r.x : f64(want);
      cases.push_back({f, "Tan 64f", r.x, y, StatusOk});
      cases.push_back({f, "Tan 64f", -r.x, -y, StatusOk});
    }
  checkExactCases(cases);
}

// A 14-element array with +-inf at 4 and 5 and a NaN at 6: NaN at the three, status 19; a block holding
// one large element keeps the other lanes' values.
template <class T>
void infinitiesInABlock(const Levels<T>& lv, T large) {
  for (Unary<T> f : {lv.la, lv.ha, lv.ep}) {
    std::vector<T> x(14), y(14), alone(14);
    for (int i = 0; i < 14; ++i) x[i] = T(0.37) * T(i + 1) * (i % 3 ? 1 : -1);
    for (int i = 0; i < 14; ++i) f(&x[i], &alone[i], 1);
    x[4] = std::numeric_limits<T>::infinity(), x[5] = -x[4], x[6] = std::numeric_limits<T>::quiet_NaN();
    EXPECT_EQ(f(x.data(), y.data(), 14), WarnDomain);
    for (int i = 0; i < 14; ++i) {
      if (i >= 4 && i <= 6) EXPECT_TRUE(std::isnan(y[i]));
      else EXPECT_EQ(y[i], alone[i]) << i;
    }
    x[4] = large, x[5] = T(3), x[6] = T(2);
    EXPECT_EQ(f(x.data(), y.data(), 14), StatusOk);
    for (int i = 0; i < 14; ++i)
      if (i < 4 || i > 6) EXPECT_EQ(y[i], alone[i]) << i;
  }
}

TEST(VmTan32, InfinitiesInABlock) { infinitiesInABlock(kTan32, 20000.0f); }
TEST(VmTan64, InfinitiesInABlock) { infinitiesInABlock(kTan64, 1e300); }

template <class T>
std::vector<T> ordinary(T scale) {
  Rng r(3);
  std::vector<T> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<T>((r.unit() - 0.5) * scale));
  return v;
}

TEST(VmTan32, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kTan32}, ordinary(100.0f),
                         {0.0f, -0.0f, F::infinity(), -F::infinity(), F::quiet_NaN(), F::denorm_min(), 1e30f, -2e4f,
                          8256.0f, std::nextafter(8256.0f, 1e9f), 10000.0f, std::nextafter(10000.0f, 1e9f)});
}

TEST(VmTan64, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<double>({&kTan64}, ordinary(200.0),
                          {0.0, -0.0, D::infinity(), -D::infinity(), D::quiet_NaN(), D::denorm_min(), 1e22, -1e300,
                           128000.0078125, 65536.00390625, -1e6});
}

TEST(VmTan, BuildsAgree) {
  auto x = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto y = sweepArguments<float>(-2e4f, 2e4f, 1031, 6);
  x.insert(x.end(), y.begin(), y.end());
  for (const auto& r : kRows32) checkBuildsAgree(r.name, x);
  auto u = sweepArguments<double>(-D::max(), D::max(), 1031, 6);
  auto w = sweepArguments<double>(-2e5, 2e5, 1031, 7);
  u.insert(u.end(), w.begin(), w.end());
  for (const auto& r : kRows64) checkBuildsAgree(r.name, u);
}

}  // namespace
