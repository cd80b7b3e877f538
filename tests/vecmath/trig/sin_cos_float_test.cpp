// Float sine and cosine (wyqsSin_32f, wyqsCos_32f at every level): accuracy against the oracle over a
// stride of all floats and in ranges, the sample table bit for bit at every level, the fast bound and
// its neighbour, zeros, subnormals and the cosine next to zero, infinities reported, results independent
// of position, length, aliasing and the caller's environment, argument checks, and agreement of builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using F = std::numeric_limits<float>;
constexpr Measure U = Measure::Ulps, R = Measure::Relative;

double sinD(double x) { return std::sin(x); }
double cosD(double x) { return std::cos(x); }

const AccuracyRow<float> kRows[] = {
    {"wyqsSin_32f_A24", wyqsSin_32f_A24, sinD, -F::max(), F::max(), U, 1},
    {"wyqsSin_32f_A21", wyqsSin_32f_A21, sinD, -F::max(), F::max(), U, 4},
    {"wyqsSin_32f_A11", wyqsSin_32f_A11, sinD, -F::max(), F::max(), R, 0x1p-11},
    {"wyqsCos_32f_A24", wyqsCos_32f_A24, cosD, -F::max(), F::max(), U, 1},
    {"wyqsCos_32f_A21", wyqsCos_32f_A21, cosD, -F::max(), F::max(), U, 4},
    {"wyqsCos_32f_A11", wyqsCos_32f_A11, cosD, -F::max(), F::max(), R, 0x1p-11},
};

std::vector<float> hard() {
  std::vector<float> v = {10000.0f, std::nextafter(10000.0f, 2e4f), std::nextafter(10000.0f, 0.0f), 0x1p-24f,
                          f32(0x337FFFFF), F::min(), F::denorm_min(), F::max()};
  for (int k = 1; k < 3200; k = k * 9 / 8 + 1) {
    const float x = static_cast<float>(k * 3.14159265358979323846 / 2);
    v.push_back(x), v.push_back(std::nextafter(x, 0.0f)), v.push_back(std::nextafter(x, 1e9f));
  }
  return v;
}

TEST(VmSinCos32, AccuracyOverAStrideOfAllFloats) {
  for (const auto& r : kRows) checkAllFloats(r);
}

TEST(VmSinCos32, Accuracy) {
  for (const auto& r : kRows)
    for (float hi : {4.0f, 10000.0f, 1e6f, F::max()}) {
      AccuracyRow<float> row = r;
      row.lo = -hi, row.hi = hi;
      checkAccuracy(row, hard());
    }
}

struct Sample {
  uint32_t x;
  uint32_t sin[3], cos[3];  // HA, LA, EP
};

TEST(VmSinCos32, SampleTable) {
  const Sample rows[] = {
      {0x3F000000u, {0x3EF57744u, 0x3EF57744u, 0x3EF57912u}, {0x3F60A940u, 0x3F60A940u, 0x3F60AC08u}},
      {0xC0000000u, {0xBF68C7B7u, 0xBF68C7B7u, 0xBF68C7F5u}, {0xBED51133u, 0xBED51132u, 0xBED51118u}},
      {0x42C80000u, {0xBF01A12Eu, 0xBF01A12Eu, 0xBF01A290u}, {0x3F5CC0EEu, 0x3F5CC0EEu, 0x3F5CC498u}},
      {0x40490FDBu, {0xB3BBBD2Eu, 0xB3BBBD2Eu, 0xB3BBB7ABu}, {0xBF800000u, 0xBF800000u, 0xBF7FFFD2u}},
      {0x469C4000u, {0x3F14FCF4u, 0x3F14FCF4u, 0x3F14FCF4u}, {0x3F502DDBu, 0x3F502DDBu, 0x3F502DDBu}},
      {0xC7F1205Au, {0x3F7FD9B9u, 0x3F7FD9B9u, 0x3F7FD9B9u}, {0xBD0BF8C5u, 0xBD0BF8C5u, 0xBD0BF8C5u}},
      {0x7F61B1E6u, {0x3F5FF9C4u, 0x3F5FF9C4u, 0x3F5FF9C4u}, {0xBEF7F57Cu, 0xBEF7F57Cu, 0xBEF7F57Cu}},
      // The fast bound and the float above it (the large path, the same at every level).
      {0x461C4000u, {0xBE9C797Du, 0xBE9C797Du, 0xBE9C7778u}, {0xBF73C074u, 0xBF73C074u, 0xBF73BB58u}},
      {0x461C4001u, {0xBE9CF359u, 0xBE9CF359u, 0xBE9CF359u}, {0xBF73ACDDu, 0xBF73ACDDu, 0xBF73ACDDu}},
      // Zeros, a subnormal (the EP sine is e0 x), the cosine next to 0.
      {0x80000000u, {0x80000000u, 0x80000000u, 0x80000000u}, {0x3F800000u, 0x3F800000u, 0x3F800000u}},
      {0x000116C2u, {0x000116C2u, 0x000116C2u, 0x000116BAu}, {0x3F800000u, 0x3F800000u, 0x3F800000u}},
      {0x337FFFFFu, {0x337FFFFFu, 0x337FFFFFu, 0x337FF87Bu}, {0x3F800000u, 0x3F800000u, 0x3F800000u}},
  };
  const Unary<float> sinF[3] = {wyqsSin_32f_A24, wyqsSin_32f_A21, wyqsSin_32f_A11};
  const Unary<float> cosF[3] = {wyqsCos_32f_A24, wyqsCos_32f_A21, wyqsCos_32f_A11};
  std::vector<ExactCase<float>> cases;
  for (const Sample& s : rows)
    for (int l = 0; l < 3; ++l) {
      cases.push_back({sinF[l], "Sin 32f", f32(s.x), f32(s.sin[l]), StatusOk});
      cases.push_back({cosF[l], "Cos 32f", f32(s.x), f32(s.cos[l]), StatusOk});
    }
  cases.push_back({wyqsCos_32f_A24, "Cos 32f HA", 0x1p-24f, 1.0f, StatusOk});
  cases.push_back({wyqsCos_32f_A21, "Cos 32f LA", 0x1p-24f, f32(0x3F7FFFFF), StatusOk});
  cases.push_back({wyqsCos_32f_A11, "Cos 32f EP", 0x1p-24f, f32(0x3F7FFFD3), StatusOk});
  checkExactCases(cases);
}

const Levels<float> kSin{wyqsSin_32f_A21, wyqsSin_32f_A24, wyqsSin_32f_A11};
const Levels<float> kCos{wyqsCos_32f_A21, wyqsCos_32f_A24, wyqsCos_32f_A11};

TEST(VmSinCos32, SpecialValuesAndReports) {
  const float dn = f32(0xFFC00000);
  for (const Levels<float>* lv : {&kSin, &kCos})
    checkSpecials(*lv, "Sin/Cos 32f",
                  {{F::infinity(), dn, WarnDomain}, {-F::infinity(), dn, WarnDomain}, {f32(0x7F801234), f32(0x7FC01234), StatusOk},
                   {f32(0xFFC01234), f32(0xFFC01234), StatusOk}});
  for (const Levels<float>* lv : {&kSin, &kCos})
    for (Unary<float> f : {lv->la, lv->ha, lv->ep}) {
      std::vector<float> x(14), y(14), alone(14);
      for (int i = 0; i < 14; ++i) x[i] = 0.7f * static_cast<float>(i + 1) * (i % 3 ? 1 : -3000);
      for (int i = 0; i < 14; ++i) f(&x[i], &alone[i], 1);
      x[4] = F::infinity(), x[5] = -F::infinity(), x[6] = F::quiet_NaN();
      EXPECT_EQ(f(x.data(), y.data(), 14), WarnDomain);
      for (int i = 0; i < 14; ++i) {
        if (i == 4 || i == 5) EXPECT_TRUE(equalBits(&y[i], &dn, 1));
        else if (i == 6) EXPECT_TRUE(std::isnan(y[i]));
        else EXPECT_EQ(y[i], alone[i]) << i;
      }
    }
}

std::vector<float> ordinary() {
  Rng r(3);
  std::vector<float> v;
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<float>((r.unit() - 0.5) * 100));
  return v;
}

TEST(VmSinCos32, ResultsIndependentOfPositionAndEnvironment) {
  checkEveryEntry<float>({&kSin, &kCos}, ordinary(),
                         {0.0f, -0.0f, F::infinity(), -F::infinity(), F::quiet_NaN(), F::denorm_min(), 1e30f, -2e4f});
}

TEST(VmSinCos32, BuildsAgree) {
  auto x = sweepArguments<float>(-F::max(), F::max(), 1031, 5);
  auto y = sweepArguments<float>(-2e4f, 2e4f, 1031, 6);
  x.insert(x.end(), y.begin(), y.end());
  for (const auto& r : kRows) checkBuildsAgree(r.name, x);
}

}  // namespace

// A destination overlapping the source a few elements apart: each block of 8 is read whole, then
// written over inputs of later blocks, which are read as they then stand. The reference replays that
// order with each block computed on a separate copy (every element's result is its own).
TEST(VmSinCos32, OverlapApartKeepsBlocksOfEight) {
  using Fn = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t);
  const struct {
    const char* name;
    Fn fn;
  } fns[] = {{"Sin A24", wyqsSin_32f_A24}, {"Sin A21", wyqsSin_32f_A21}, {"Sin A11", wyqsSin_32f_A11},
             {"Cos A24", wyqsCos_32f_A24}, {"Cos A21", wyqsCos_32f_A21}, {"Cos A11", wyqsCos_32f_A11},
             {"Tan A21", wyqsTan_32f_A21}, {"Tan A11", wyqsTan_32f_A11}};
  constexpr int kPad = 16;
  for (const auto& f : fns)
    for (int32_t n : {7, 8, 77, 203})
      for (int off : {-9, -1, 1, 3, 8, 13}) {
        SCOPED_TRACE(testing::Message() << f.name << " n " << n << " offset " << off);
        std::vector<float> buf(n + 2 * kPad), want;
        for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<float>((i % 3 ? 7.5 : 3e4) * std::sin(i * 0.7));
        want = buf;
        for (int32_t at = 0; at < n; at += 8) {
          const int32_t m = n - at < 8 ? n - at : 8;
          float in[8], out[8];
          std::copy(want.begin() + kPad + at, want.begin() + kPad + at + m, in);
          ASSERT_EQ(f.fn(in, out, m), StatusOk);
          std::copy(out, out + m, want.begin() + kPad + off + at);
        }
        ASSERT_EQ(f.fn(buf.data() + kPad, buf.data() + kPad + off, n), StatusOk);
        EXPECT_EQ(0, std::memcmp(buf.data(), want.data(), buf.size() * sizeof(float)));
      }
}
