// Complex exponential of a real argument (wyqsCIS_32fc and wyqsCIS_64fc at every level): both parts
// against the oracle, the worked pairs bit for bit, infinities and NaNs without a report, results
// independent of position and length (the float HA blocks holding a large element: the fallback's pairs),
// the caller's environment, argument checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

using D = std::numeric_limits<double>;
using F = std::numeric_limits<float>;
// Picks the output struct from the element size, so a single template body serves both precisions:
// a 4-byte T gives Wyq32fc, and double gives Wyq64fc.
template <class T>
using Complex = std::conditional_t<sizeof(T) == 4, Wyq32fc, Wyq64fc>;
// The shared signature of the tested functions. The tables store it, and buildsAgree passes
// functions of this type to its callback.
template <class T>
using CisOf = StatusCode (*)(const T*, Complex<T>*, int32_t);
using CisFn = CisOf<double>;

template <class T>
struct LevelOf {
  const char* name;
  CisOf<T> fn;
  Measure m;
  // Largest error accepted for either part, in the unit chosen by m: a count of ulps for
  // Measure::Ulps, a ratio for Measure::Relative. A bound means nothing without its measure, so
  // change the two together.
  double bound;
  // Float HA: a whole block of 8 holding a large element goes through the fallback.
  bool blockFallback = false;
};
using Level = LevelOf<double>;
const Level kLevels[] = {{"wyqsCIS_64fc_A53", wyqsCIS_64fc_A53, Measure::Ulps, 1},
                         {"wyqsCIS_64fc_A50", wyqsCIS_64fc_A50, Measure::Ulps, 4},
                         {"wyqsCIS_64fc_A26", wyqsCIS_64fc_A26, Measure::Relative, 0x1p-26}};
// EP: about 11 bits on the fast path.
const LevelOf<float> kLevels32[] = {{"wyqsCIS_32fc_A24", wyqsCIS_32fc_A24, Measure::Ulps, 1, true},
                                    {"wyqsCIS_32fc_A21", wyqsCIS_32fc_A21, Measure::Ulps, 4},
                                    {"wyqsCIS_32fc_A11", wyqsCIS_32fc_A11, Measure::Relative, 0x1p-11}};

// Sweeps [-hi, hi] at one level and keeps the worst error of the real and imaginary parts
// separately, so a failure shows which part exceeded the bound.
template <class T>
void checkCisAccuracy(const LevelOf<T>& l, T hi, const std::vector<T>& bounds) {
  std::vector<T> x = sweepArguments<T>(-hi, hi, 1 << 15, 9);
  // Each bound adds six arguments: the value, its neighbour towards zero, its neighbour away from
  // zero, and the negatives of all three. They are added whatever hi is, so the run with hi = 4
  // also checks 1e22.
  for (T b : bounds)
    for (T v : {b, std::nextafter(b, T(0)), std::nextafter(b, std::numeric_limits<T>::max())})
      x.push_back(v), x.push_back(-v);
  std::vector<Complex<T>> y(x.size());
  ASSERT_EQ(l.fn(x.data(), y.data(), static_cast<int32_t>(x.size())), StatusOk);
  double wr = 0, wi = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    // Widening to __float128 is exact, so the oracle sees the very argument the kernel received
    // and adds no conversion error.
    const __float128 q = static_cast<__float128>(x[i]);
    wr = std::max(wr, errorOf(y[i].re, cosq(q), l.m));
    wi = std::max(wi, errorOf(y[i].im, sinq(q), l.m));
  }
  // Printed before the expectations so that the measured errors appear in the log for passing runs
  // too.
  std::printf("[ accuracy ] %-22s |x| < %g re %.4g im %.4g\n", l.name, static_cast<double>(hi), wr, wi);
  EXPECT_LE(wr, l.bound) << l.name << " " << hi;
  EXPECT_LE(wi, l.bound) << l.name << " " << hi;
}

TEST(VmCis64, Accuracy) {
  for (const Level& l : kLevels)
    for (double hi : {4.0, 65536.0, 0x1p24, D::max()}) checkCisAccuracy(l, hi, {65536.00349206588, 8388608.0, 131072.0, 1e22});
}

TEST(VmCis32, Accuracy) {
  for (const LevelOf<float>& l : kLevels32)
    for (float hi : {4.0f, 10000.0f, 1e6f, F::max()}) checkCisAccuracy(l, hi, {10000.0f, 0x1p23f, 3.14159274f, 1e30f});
}

struct Row {
  CisFn fn;
  double x;
  // Expected results as bit patterns, which avoids any decimal rounding in the table.
  uint64_t re, im;
};

TEST(VmCis64, WorkedValues) {
  const uint64_t one = 0x3FF0000000000000u;
  // These rows pin exact bits, not just accuracy. For 1e-300 the real part is 1 at A53, one step
  // below 1 at A50 and 16 steps below at A26. A kernel change that stays within its error bound
  // can still fail here.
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
      // The worked argument sits in the middle, at index 0, 1, 2 or 4 for the four lengths, with
      // 0.75 elsewhere. Its result must not change with the length or its place in the array.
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
      // Compares bytes because -0.0 == 0.0: the imaginary part has to keep the sign of the zero
      // passed in.
      EXPECT_TRUE(std::memcmp(&y.im, &z, 8) == 0) << l.name;
    }
}

// The pair of x computed alone, or (inBlock, at the float HA level) as the fallback gives it inside a block
// of 8 holding a large element.
template <class T>
Complex<T> pairOf(const LevelOf<T>& l, T x, bool inBlock) {
  // 20000 is above the limit in large(), so a call of length 8 puts x in a full block with seven
  // large neighbours. With length 1 only v[0] is computed and the filler has no effect.
  std::vector<T> v(8, T(20000));
  v[0] = x;
  std::vector<Complex<T>> y(8);
  l.fn(v.data(), y.data(), inBlock && l.blockFallback ? 8 : 1);
  return y[0];
}
template <class T>
bool large(T x) {
  // Written as a negated <= so that a NaN, which fails every ordered comparison, counts as large
  // along with the infinities. Exactly 10000 is not large.
  return !(std::fabs(x) <= T(10000));
}

// nanBits is a signalling NaN input, quiet is the same payload with the quiet bit set, and dn is
// the NaN expected for both infinities. The status must stay StatusOk for all of them.
template <class T>
void specialsWithoutReports(const LevelOf<T>& l, T nanBits, T quiet, T dn) {
  std::vector<T> x(14);
  for (int i = 0; i < 14; ++i) x[i] = T(0.37) * T(i + 1);
  std::vector<Complex<T>> alone(14), y(14);
  // Reference pairs are taken before the specials go in. Fourteen elements make one full block and
  // a tail of six; the specials land in the first block, so elements 0 to 7 need the in-block
  // result where the level has a fallback.
  for (int i = 0; i < 14; ++i) alone[i] = pairOf(l, x[i], i < 8);
  x[4] = std::numeric_limits<T>::infinity(), x[5] = -x[4], x[6] = nanBits;
  EXPECT_EQ(l.fn(x.data(), y.data(), 14), StatusOk) << l.name;
  for (int i = 0; i < 14; ++i) {
    const T want = i == 4 || i == 5 ? dn : quiet;
    if (i >= 4 && i <= 6) {
      // A NaN never equals itself, so both parts are compared by bits, which also checks payload
      // and sign.
      EXPECT_TRUE(equalBits(&y[i].re, &want, 1) && equalBits(&y[i].im, &want, 1)) << l.name << " " << i;
    } else {
      EXPECT_EQ(y[i].re, alone[i].re) << l.name << " " << i;
      EXPECT_EQ(y[i].im, alone[i].im) << l.name << " " << i;
    }
  }
}

TEST(VmCis64, SpecialsWithoutReports) {
  for (const Level& l : kLevels)
    specialsWithoutReports<double>(l, f64(0x7FF0000000001234), f64(0x7FF8000000001234), f64(0xFFF8000000000000));
}
TEST(VmCis32, SpecialsWithoutReports) {
  for (const LevelOf<float>& l : kLevels32)
    specialsWithoutReports<float>(l, f32(0x7F801234), f32(0x7FC01234), f32(0xFFC00000));
}

// Builds each expected pair from a separate call and requires the whole array to match it byte for
// byte, NaNs and zero signs included. The in-block reference uses 20000 as neighbours, so a
// fallback result may depend only on its own element, not on which large value triggered it.
template <class T>
void resultsIndependentOfPosition(const LevelOf<T>& l, const std::vector<T>& special) {
  Rng r(5);
  SCOPED_TRACE(l.name);
  for (int len = 1; len <= 40; ++len) {
    std::vector<T> x(len);
    for (T& v : x) v = static_cast<T>((r.unit() - 0.5) * 300);
    // Puts in up to two specials: none for length 9, one for 10, two for 11. Both may fall on the
    // same index.
    for (int k = 0; k < len % 3; ++k) x[r.below(len)] = special[r.below(special.size())];
    std::vector<Complex<T>> want(len);
    for (int i = 0; i < len; ++i) {
      const int b = i / 8 * 8;
      bool dirty = false;
      // Only full blocks can be dirty, and the length test also keeps j inside x. With length 19,
      // elements 16 to 18 start at b = 16, and 24 exceeds 19, so they are expected as if computed
      // alone.
      for (int j = b; j < b + 8 && b + 8 <= len; ++j) dirty |= large(x[j]);
      want[i] = pairOf(l, x[i], dirty);
    }
    SentinelBuffer<T> src(len, len % 16);
    SentinelBuffer<Complex<T>> dst(len, (len * 8) % 64);
    std::memcpy(src.data(), x.data(), len * sizeof(T));
    ASSERT_EQ(l.fn(src.data(), dst.data(), len), StatusOk);
    ASSERT_EQ(std::memcmp(dst.data(), want.data(), len * sizeof(Complex<T>)), 0) << len;
    ASSERT_TRUE(src.intact() && dst.intact());
  }
}

TEST(VmCis64, ResultsIndependentOfPosition) {
  for (const Level& l : kLevels)
    resultsIndependentOfPosition<double>(l, {0.0, -0.0, D::infinity(), D::quiet_NaN(), 1e22, 9e6, 70000.0, 5e-324});
}
// 10000.001f rounds to the first float above 10000, the smallest value that makes a block large.
TEST(VmCis32, ResultsIndependentOfPosition) {
  for (const LevelOf<float>& l : kLevels32)
    resultsIndependentOfPosition<float>(l, {0.0f, -0.0f, F::infinity(), F::quiet_NaN(), 1e22f, 9e6f, 10000.001f,
                                            F::denorm_min()});
}

template <class T>
void environmentArgumentsAndBuilds(const LevelOf<T>& l) {
  std::vector<T> x = sweepArguments<T>(T(-1e6), T(1e6), 503, 4);
  // The four values take indices 5 to 8, so they straddle the boundary between the first two
  // blocks of 8.
  x.insert(x.begin() + 5, {std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN(), T(1e30), T(-0.0)});
  const int32_t n = static_cast<int32_t>(x.size());
  SCOPED_TRACE(l.name);
  expectEnvironmentIndependent<Complex<T>>(x.size(), [&](Complex<T>* d) { return l.fn(x.data(), d, n); });
  T in[2] = {1, 2};
  Complex<T> out[2] = {{5, 5}, {5, 5}};
  // A length of zero is an error, not an empty success, and it is reported ahead of the null
  // pointers passed with it.
  EXPECT_EQ(l.fn(nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(l.fn(in, out, -1), ErrSize);
  EXPECT_EQ(l.fn(nullptr, out, 1), ErrNullPointer);
  EXPECT_EQ(l.fn(in, nullptr, 1), ErrNullPointer);
  // The rejected calls above must leave the output as it was.
  EXPECT_EQ(out[0].re, T(5));
  // The callback has to call the f it is given; calling l.fn here would compare one function with
  // itself.
  EXPECT_TRUE(buildsAgree("wyqvecmath", l.name, x.size(), [&](CisOf<T> f, Complex<T>* d) { return f(x.data(), d, n); }));
}

TEST(VmCis64, EnvironmentArgumentsAndBuilds) {
  for (const Level& l : kLevels) environmentArgumentsAndBuilds(l);
}
TEST(VmCis32, EnvironmentArgumentsAndBuilds) {
  for (const LevelOf<float>& l : kLevels32) environmentArgumentsAndBuilds(l);
}

// The float worked pairs: zeros, a subnormal, the float nearest pi, infinities, the fast bound and the
// float above it (LA and EP: the bits of the float sine and cosine kernels).
TEST(VmCis32, WorkedValues) {
  struct Row32 {
    CisOf<float> fn;
    uint32_t x, re, im;
  };
  // The subnormal rows show that tiny inputs must not be flushed to zero. At A11 the imaginary
  // part is 8 units below 0x000116C2, a relative error near 1.1e-4, within that level's 2^-11.
  const Row32 rows[] = {
      {wyqsCIS_32fc_A24, 0x00000000u, 0x3F800000u, 0x00000000u},
      {wyqsCIS_32fc_A21, 0x80000000u, 0x3F800000u, 0x80000000u},
      {wyqsCIS_32fc_A11, 0x80000000u, 0x3F800000u, 0x80000000u},
      {wyqsCIS_32fc_A24, 0x000116C2u, 0x3F800000u, 0x000116C2u},
      {wyqsCIS_32fc_A21, 0x000116C2u, 0x3F7FFFFFu, 0x000116C2u},
      {wyqsCIS_32fc_A11, 0x000116C2u, 0x3F7FFFE2u, 0x000116BAu},
      {wyqsCIS_32fc_A24, 0x40490FDBu, 0xBF800000u, 0xB3BBBD2Eu},
      {wyqsCIS_32fc_A21, 0x40490FDBu, 0xBF800000u, 0xB3BBBD2Eu},
      {wyqsCIS_32fc_A24, 0x7F800000u, 0xFFC00000u, 0xFFC00000u},
      {wyqsCIS_32fc_A21, 0xFF800000u, 0xFFC00000u, 0xFFC00000u},
      {wyqsCIS_32fc_A11, 0x7F800000u, 0xFFC00000u, 0xFFC00000u},
  };
  // Lengths 1 and 3 have no full block of 8; in 9 and 19 the argument sits at index 4 and 9,
  // inside the first and second block.
  for (const Row32& r : rows)
    for (int len : {1, 3, 9, 19}) {
      std::vector<float> x(len, 0.75f);
      x[len / 2] = f32(r.x);
      std::vector<Wyq32fc> y(len);
      EXPECT_EQ(r.fn(x.data(), y.data(), len), StatusOk);
      const float re = f32(r.re), im = f32(r.im);
      EXPECT_TRUE(equalBits(&y[len / 2].re, &re, 1)) << std::hex << r.x << " len " << len << " " << y[len / 2].re;
      EXPECT_TRUE(equalBits(&y[len / 2].im, &im, 1)) << std::hex << r.x << " len " << len << " " << y[len / 2].im;
    }
  // LA and EP large lanes are the float sine and cosine kernels' bits.
  std::vector<float> x = sweepArguments<float>(-F::max(), F::max(), 2048, 12);
  // Adds both sides of the limit: 10000 is not large and is skipped below, while the next float up
  // is compared.
  x.push_back(10000.0f), x.push_back(std::nextafter(10000.0f, 1e9f));
  const int32_t n = static_cast<int32_t>(x.size());
  std::vector<float> sn(n), cs(n);
  ASSERT_EQ(wyqsSin_32f_A21(x.data(), sn.data(), n), StatusOk);
  ASSERT_EQ(wyqsCos_32f_A21(x.data(), cs.data(), n), StatusOk);
  // Both levels are held to the A21 sine and cosine, so for large arguments A11 must return the
  // same bits as A21.
  for (CisOf<float> f : {wyqsCIS_32fc_A21, wyqsCIS_32fc_A11}) {
    std::vector<Wyq32fc> y(n);
    ASSERT_EQ(f(x.data(), y.data(), n), StatusOk);
    for (int i = 0; i < n; ++i)
      if (large(x[i])) {
        ASSERT_TRUE(equalBits(&y[i].re, &cs[i], 1) && equalBits(&y[i].im, &sn[i], 1)) << x[i];
      }
  }
}

}  // namespace
