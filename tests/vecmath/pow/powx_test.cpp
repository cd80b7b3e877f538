// Powers by one exponent (wyqsPowx, 32f and 64f at every level): accuracy over the bases of the power tests
// for a set of exponents holding every shortcut pattern, its neighbours and ordinary values; the special-value
// rules of the power tests; the dispatch (which entry each pattern reaches, checks before or after the
// dispatch); the zero base with a negative exponent and the rounded-away powers of the reciprocal rows;
// results independent of position, aliasing and environment; argument checks; agreement of the builds.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/elementary_check.h"
#include "vecmath/pow/pow_rules.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class T>
using Powx = StatusCode (*)(const T*, T, T*, int32_t);

const Powx<float> kAll32[] = {wyqsPowx_32f_A21, wyqsPowx_32f_A24, wyqsPowx_32f_A11};
const Powx<double> kAll64[] = {wyqsPowx_64f_A50, wyqsPowx_64f_A53, wyqsPowx_64f_A26};
// The index is the level in all four arrays: 0 for LA, 1 for HA, 2 for EP. Names and pointers must
// keep the same order, since the tests pair them by index and BuildsAgree passes the name, not the
// pointer.
const char* const kNames32[] = {"wyqsPowx_32f_A21", "wyqsPowx_32f_A24", "wyqsPowx_32f_A11"};
const char* const kNames64[] = {"wyqsPowx_64f_A50", "wyqsPowx_64f_A53", "wyqsPowx_64f_A26"};

// An entry with its exponent bound, as a one-input function for the shared checks.
template <class T>
struct Bound {
  // The shared checks take a plain function pointer with no room for an exponent, so it travels in
  // static members: set fn and y before passing call. float and double have their own pair, and a
  // later assignment changes what an earlier call pointer computes.
  static inline Powx<T> fn;
  static inline T y;
  static StatusCode call(const T* s, T* d, int32_t n) { return fn(s, y, d, n); }
};

template <class T>
T pow2(int e) {
  return std::ldexp(T(1), e);
}

// Every shortcut pattern of any level, its neighbours one unit away, and ordinary exponents.
template <class T>
std::vector<T> exponents() {
  std::vector<T> v;
  // Dividing in T gives the T nearest to one third; in float that is 0x3EAAAAAB, the pattern the
  // cube-root checks further down write out in bits.
  const T third = T(1) / T(3);
  for (T y : {T(0), T(1), T(2), T(3), T(4), T(5), T(6), T(7), T(8), T(9), T(-1), T(-2), T(-3), T(-4), T(0.5),
              T(-0.5), T(1.5), third, -third, T(2) / T(3)}) {
    v.push_back(y);
    // One unit up and one unit down, since 100 and -100 lie outside the list on either side: 0.5f
    // also brings 0.50000006 and 0.49999997. Zero is left out, as its neighbours are the smallest
    // subnormals.
    if (y != 0) v.push_back(std::nextafter(y, T(100))), v.push_back(std::nextafter(y, T(-100)));
  }
  for (T y : {T(2.5), T(-1.75), T(10), T(0.3), T(100.5), T(-7.3), T(1e-3), T(-33), T(0.25), T(57.125)}) v.push_back(y);
  return v;
}

__float128 powQ(__float128 x, __float128 y) {
  if (x < 0) {
    const __float128 r = powq(-x, y);
    // fmodq keeps the sign of y, so -3 leaves -1: the parity test has to be for nonzero rather
    // than for 1.
    return fmodq(y, 2) != 0 ? -r : r;
  }
  return powq(x, y);
}

// The largest error of one entry over the bases for every exponent; positive bases, and negative ones for
// integer exponents. The relative measure counts normal results only.
template <class T>
void checkPowxAccuracy(const char* name, Powx<T> fn, Measure m, double bound) {
  SCOPED_TRACE(name);
  using L = std::numeric_limits<T>;
  Rng r(3);
  std::vector<T> xs;
  // The exponent range starts L::digits below min_exponent, at -149 for float, so subnormal bases
  // are drawn too.
  for (int i = 0; i < 3000; ++i)
    xs.push_back(std::ldexp(static_cast<T>(1 + r.unit()), static_cast<int>(r.below(L::max_exponent - L::min_exponent + L::digits)) + L::min_exponent - L::digits));
  // Half of these lie below 4, the other half within 2^-11 of 1, where ln x nearly vanishes and a
  // small absolute error in it becomes a large relative one.
  for (int i = 0; i < 500; ++i) xs.push_back(static_cast<T>(r.unit() * 4)), xs.push_back(T(1) + static_cast<T>(r.unit() - 0.5) * pow2<T>(-10));
  double worst = 0;
  T atX = 0, atY = 0;
  for (T y : exponents<T>()) {
    const bool integer = y == std::trunc(y);
    // A fresh copy for each exponent. The negatives are read from xs while x grows, so push_back
    // cannot invalidate the loop, and they double the 4000 bases to 8000. Non-integer exponents
    // get no negative base, whose power would be a NaN.
    std::vector<T> x = xs;
    if (integer)
      for (T v : xs) x.push_back(-v);
    std::vector<T> out(x.size());
    fn(x.data(), y, out.data(), static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      const __float128 e = powQ(x[i], y);
      // Only the relative measure drops results outside the normal range; in ulps, overflowing and
      // subnormal powers are measured as well. The negated form also drops a NaN reference.
      if (m == Measure::Relative && !(fabsq(e) >= L::min() && fabsq(e) <= L::max())) continue;
      const double err = errorOf(out[i], e, m);
      if (err > worst) worst = err, atX = x[i], atY = y;
    }
  }
  // Printed on success as well, so the margin left under the bound stays visible.
  std::printf("[ accuracy ] %-22s %s %.4g (at %.9g, %.9g)\n", name, m == Measure::Ulps ? "ulps" : "rel ", worst,
              static_cast<double>(atX), static_cast<double>(atY));
  EXPECT_LE(worst, bound) << "at " << static_cast<double>(atX) << ", " << static_cast<double>(atY);
}

TEST(VmPowx, Accuracy) {
  constexpr Measure U = Measure::Ulps, R = Measure::Relative;
  checkPowxAccuracy<float>("wyqsPowx_32f_A24", wyqsPowx_32f_A24, U, 1);
  checkPowxAccuracy<float>("wyqsPowx_32f_A21", wyqsPowx_32f_A21, U, 4.5);  // the general path's own method
  checkPowxAccuracy<float>("wyqsPowx_32f_A11", wyqsPowx_32f_A11, R, 0x1p-11);
  checkPowxAccuracy<double>("wyqsPowx_64f_A53", wyqsPowx_64f_A53, U, 1);
  checkPowxAccuracy<double>("wyqsPowx_64f_A50", wyqsPowx_64f_A50, U, 4);
  checkPowxAccuracy<double>("wyqsPowx_64f_A26", wyqsPowx_64f_A26, R, 0x1p-26);
}

template <class T>
void expectPowx(Powx<T> fn, const char* name, T x, T y, T want, StatusCode code) {
  // x sits at index 0, 2 or 9; the filler 0.75 is positive and finite, so a warning can come from
  // x alone.
  for (int len : {1, 5, 19}) {
    std::vector<T> a(len, T(0.75)), d(len);
    a[len / 2] = x;
    EXPECT_EQ(fn(a.data(), y, d.data(), len), code) << name << "(" << x << ", " << y << ") len " << len;
    // Bits, not values: this tells -0 from +0 and lets a NaN match itself.
    EXPECT_TRUE(equalBits(&d[len / 2], &want, 1)) << name << "(" << x << ", " << y << ") = " << d[len / 2];
  }
}

TEST(VmPowx, SpecialValueRules) {
  for (int k = 0; k < 3; ++k) {
    // Rules with y such as 0, 2, 3 or -1 land on shortcut patterns, so the shortcuts are held to
    // the same bits and codes as the general path.
    for (const PowRule<float>& r : powRules<float>()) expectPowx(kAll32[k], kNames32[k], r.x, r.y, r.want, r.code);
    for (const PowRule<double>& r : powRules<double>()) expectPowx(kAll64[k], kNames64[k], r.x, r.y, r.want, r.code);
  }
}

// Each pattern reaches the entry of its table slot: the same bits and status as calling that entry.
template <class T>
void expectSameAs(Powx<T> fn, const char* name, T y, Unary<T> target, const std::vector<T>& x) {
  // Equal bits are asked for because a mere accuracy bound would also pass a result from the
  // general path.
  std::vector<T> got(x.size()), want(x.size());
  const int32_t n = static_cast<int32_t>(x.size());
  StatusCode wantSt = target(x.data(), want.data(), n);
  if (wantSt == WarnSingularity) wantSt = WarnDomain;  // a pole is a zero base with a negative exponent
  EXPECT_EQ(fn(x.data(), y, got.data(), n), wantSt) << name << " y " << y;
  EXPECT_TRUE(equalBits(got.data(), want.data(), x.size())) << name << " y " << y;
}

TEST(VmPowx, DispatchReachesTheSlotOfItsPattern) {
  // 4 and 27 have an exact square or cube root, 1e-40 is subnormal, -0 is a pole for the negative
  // exponents, and -4 is outside the domain of the square roots.
  const std::vector<float> x32 = {4.0f, 2.0f, 0.3f, 1e30f, 1e-30f, 1e-40f, 27.0f, 7.0f, -0.0f, -4.0f,
                                  std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  const std::vector<double> x64 = {4.0, 2.0, 0.3, 1e300, 1e-300, 1e-310, 27.0, 7.0, -0.0, -4.0,
                                   std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  struct Row32 {
    Powx<float> fn;
    float y;
    Unary<float> target;
  };
  const float third = 1.0f / 3.0f;
  // The thirds appear only with the lowest-level entry; OnlyExactPatternsTakeAShortcut checks that
  // the other two levels treat 1/3 as an ordinary exponent.
  for (const Row32& r : std::vector<Row32>{{wyqsPowx_32f_A21, -1.0f, wyqsInv_32f_A21},
                                           {wyqsPowx_32f_A21, 0.5f, wyqsSqrt_32f_A21},
                                           {wyqsPowx_32f_A21, -0.5f, wyqsInvSqrt_32f_A21},
                                           {wyqsPowx_32f_A21, 1.5f, wyqsPow3o2_32f_A21},
                                           {wyqsPowx_32f_A24, -1.0f, wyqsInv_32f_A24},
                                           {wyqsPowx_32f_A24, 0.5f, wyqsSqrt_32f_A24},
                                           {wyqsPowx_32f_A24, -0.5f, wyqsInvSqrt_32f_A24},
                                           {wyqsPowx_32f_A24, 1.5f, wyqsPow3o2_32f_A24},
                                           {wyqsPowx_32f_A11, -1.0f, wyqsInv_32f_A11},
                                           {wyqsPowx_32f_A11, 0.5f, wyqsSqrt_32f_A11},
                                           {wyqsPowx_32f_A11, -0.5f, wyqsInvSqrt_32f_A11},
                                           {wyqsPowx_32f_A11, 1.5f, wyqsPow3o2_32f_A11},
                                           {wyqsPowx_32f_A11, third, wyqsCbrt_32f_A11},
                                           {wyqsPowx_32f_A11, -third, wyqsInvCbrt_32f_A11},
                                           {wyqsPowx_32f_A11, 2.0f / 3.0f, wyqsPow2o3_32f_A11}})
    expectSameAs(r.fn, "Powx 32f", r.y, r.target, x32);
  struct Row64 {
    Powx<double> fn;
    double y;
    Unary<double> target;
  };
  for (const Row64& r : std::vector<Row64>{{wyqsPowx_64f_A50, -1.0, wyqsInv_64f_A50},
                                           {wyqsPowx_64f_A50, 0.5, wyqsSqrt_64f_A50},
                                           {wyqsPowx_64f_A50, -0.5, wyqsInvSqrt_64f_A50},
                                           {wyqsPowx_64f_A50, 1.5, wyqsPow3o2_64f_A50},
                                           {wyqsPowx_64f_A53, -1.0, wyqsInv_64f_A53},
                                           {wyqsPowx_64f_A53, 0.5, wyqsSqrt_64f_A53},
                                           {wyqsPowx_64f_A53, -0.5, wyqsInvSqrt_64f_A53},
                                           {wyqsPowx_64f_A53, 1.5, wyqsPow3o2_64f_A53},
                                           {wyqsPowx_64f_A26, -1.0, wyqsInv_64f_A26},
                                           {wyqsPowx_64f_A26, 0.5, wyqsSqrt_64f_A26},
                                           {wyqsPowx_64f_A26, -0.5, wyqsInvSqrt_64f_A26},
                                           {wyqsPowx_64f_A26, 1.5, wyqsPow3o2_64f_A26},
                                           {wyqsPowx_64f_A26, 1.0 / 3.0, wyqsCbrt_64f_A26},
                                           {wyqsPowx_64f_A26, -1.0 / 3.0, wyqsInvCbrt_64f_A26},
                                           {wyqsPowx_64f_A26, 2.0 / 3.0, wyqsPow2o3_64f_A26}})
    expectSameAs(r.fn, "Powx 64f", r.y, r.target, x64);
}

TEST(VmPowx, OnlyExactPatternsTakeAShortcut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One unit above 0.5 takes the general path: 4^0.50000006 is not 2.
  for (Powx<float> f : kAll32) {
    float d;
    // 4^(0.5 + 2^-24) is about 2.00000017, closer to the next float, 2.00000024, than to 2, so a
    // correctly rounded power differs from the square root.
    const float x = 4.0f;
    EXPECT_EQ(f(&x, f32(0x3F000001u), &d, 1), StatusOk);
    EXPECT_NE(d, 2.0f);
    EXPECT_NEAR(d, 2.0f, 1e-5f);
  }
  for (Powx<double> f : kAll64) {
    double d;
    // A large base magnifies the step in y: ln 1e300 is about 690.8, so 2^-53 more in the exponent
    // moves the power by about 7.7e-14 relative, hundreds of units in the last place away from
    // 1e150.
    const double x = 1e300;
    EXPECT_EQ(f(&x, f64(0x3FE0000000000001ull), &d, 1), StatusOk);
    EXPECT_NE(d, 1e150);
  }
  // The thirds: only the lowest level's shortcut gives the real root of a negative base.
  float root;
  const float m8 = -8.0f;
  EXPECT_EQ(wyqsPowx_32f_A11(&m8, f32(0x3EAAAAABu), &root, 1), StatusOk);
  EXPECT_NEAR(root, -2.0f, 1e-3f);
  expectPowx(wyqsPowx_32f_A21, "Powx 32f LA", -8.0f, f32(0x3EAAAAABu), defaultNaNOf<float>(), WarnDomain);
  expectPowx(wyqsPowx_32f_A24, "Powx 32f HA", -8.0f, f32(0x3EAAAAABu), defaultNaNOf<float>(), WarnDomain);
  double rootD;
  const double m8d = -8.0;
  EXPECT_EQ(wyqsPowx_64f_A26(&m8d, 1.0 / 3.0, &rootD, 1), StatusOk);
  EXPECT_NEAR(rootD, -2.0, 1e-7);
  expectPowx(wyqsPowx_64f_A53, "Powx 64f HA", -8.0, 1.0 / 3.0, defaultNaNOf<double>(), WarnDomain);
  // A quarter is not among the lowest level's shortcuts, so the domain rule for a negative base
  // with a non-integer exponent applies here.
  expectPowx(wyqsPowx_32f_A11, "Powx 32f EP", -16.0f, 0.25f, defaultNaNOf<float>(), WarnDomain);
  // A NaN exponent: 1 for x = 1, a NaN elsewhere, no warning.
  for (Powx<float> f : kAll32) {
    expectPowx(f, "Powx 32f", 1.0f, nan, 1.0f, StatusOk);
    expectPowx(f, "Powx 32f", 3.0f, nan, nan, StatusOk);
  }
}

TEST(VmPowx, ShortcutRows) {
  const float inf32 = std::numeric_limits<float>::infinity();
  const double inf64 = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) {
    // Zeros fill with 1 without reading src; 1 copies the bits (a signalling NaN and -0 included).
    const float src32[3] = {f32(0x7F800001u), -0.0f, 1e-45f};
    const double src64[3] = {f64(0x7FF0000000000001ull), -0.0, 5e-324};
    float d32[3];
    double d64[3];
    for (float z : {0.0f, -0.0f}) {
      EXPECT_EQ(kAll32[k](src32, z, d32, 3), StatusOk);
      for (float v : d32) EXPECT_EQ(v, 1.0f);
    }
    for (double z : {0.0, -0.0}) {
      EXPECT_EQ(kAll64[k](src64, z, d64, 3), StatusOk);
      for (double v : d64) EXPECT_EQ(v, 1.0);
    }
    EXPECT_EQ(kAll32[k](src32, 1.0f, d32, 3), StatusOk);
    EXPECT_TRUE(equalBits(d32, src32, 3));
    EXPECT_EQ(kAll64[k](src64, 1.0, d64, 3), StatusOk);
    EXPECT_TRUE(equalBits(d64, src64, 3));
    // The square, 2^140, exceeds the float range; overflow gives an infinity with StatusOk and is
    // not reported as a warning.
    expectPowx(kAll32[k], kNames32[k], 0x1p70f, 2.0f, inf32, StatusOk);
    expectPowx(kAll64[k], kNames64[k], 1e200, 2.0, inf64, StatusOk);
    expectPowx(kAll32[k], kNames32[k], -2.0f, 3.0f, -8.0f, StatusOk);
    // 10^9 and the smaller powers of 10 are integers below 2^53, so the exact bits are required
    // even of the lowest level.
    expectPowx(kAll64[k], kNames64[k], 10.0, 9.0, 1e9, StatusOk);
    expectPowx(kAll64[k], kNames64[k], 1e80, 4.0, inf64, StatusOk);
    // Every row reports a zero base with a negative exponent as WarnDomain.
    for (float y : {-1.0f, -2.0f, -3.0f, -4.0f, -0.5f, -2.5f}) expectPowx(kAll32[k], kNames32[k], 0.0f, y, inf32, WarnDomain);
    for (double y : {-1.0, -2.0, -3.0, -4.0, -0.5, -2.5}) expectPowx(kAll64[k], kNames64[k], 0.0, y, inf64, WarnDomain);
    // The exponent is odd, so the sign of the zero reaches the infinity; with -2 or -4 it would be
    // +inf.
    expectPowx(kAll32[k], kNames32[k], -0.0f, -3.0f, -inf32, WarnDomain);
    expectPowx(kAll64[k], kNames64[k], -0.0, -3.0, -inf64, WarnDomain);
  }
  expectPowx(wyqsPowx_32f_A11, "Powx 32f EP", 0.0f, -1.0f / 3.0f, inf32, WarnDomain);
  // The inverse cube root is an odd function, so -0 gives -inf, whereas the general rule gives
  // +inf for a non-integer exponent such as -2.5.
  expectPowx(wyqsPowx_64f_A26, "Powx 64f EP", -0.0, -1.0 / 3.0, -inf64, WarnDomain);
  // Sqrt's -0 stays -0.
  expectPowx(wyqsPowx_32f_A24, "Powx 32f HA", -0.0f, 0.5f, -0.0f, StatusOk);
}

// x^|n| first would overflow or underflow where x^n is representable (or is itself 0 or an infinity): the
// reciprocal rows take those bases through the per-element routine instead.
TEST(VmPowx, ReciprocalRowsKeepRepresentablePowers) {
  for (Powx<float> f : {wyqsPowx_32f_A11, wyqsPowx_32f_A21}) {
    // The fourth power of 2^33 is 2^132, past the largest float, and its reciprocal would be 0,
    // while the true result 2^-132 is a subnormal.
    expectPowx(f, "Powx 32f", 0x1p33f, -4.0f, 0x1p-132f, StatusOk);
    expectPowx(f, "Powx 32f", -0x1p43f, -3.0f, -0x1p-129f, StatusOk);
    // The base is not zero, so this infinity is a plain overflow of 2^140 and carries no warning,
    // unlike the zero bases in ShortcutRows.
    expectPowx(f, "Powx 32f", 0x1p-70f, -2.0f, std::numeric_limits<float>::infinity(), StatusOk);
    // x is about 2^-42.5: x^3 is near 2^-127.5 and short of bits as a subnormal, so its reciprocal
    // would be inexact, while x^-3 is near 2^127.5, just inside the range.
    const float x = 0x1.6a09e6p-43f;  // x^3 subnormal, x^-3 below the largest float
    expectPowx(f, "Powx 32f", x, -3.0f, static_cast<float>(std::pow(static_cast<double>(x), -3.0)), StatusOk);
  }
  for (Powx<double> f : {wyqsPowx_64f_A26, wyqsPowx_64f_A50}) {
    // In double, 2^1040 overflows the same way; below, 1e-200 squared underflows to 0 and the cube
    // of 2^-349 is subnormal, yet both powers are infinities with StatusOk.
    expectPowx(f, "Powx 64f", 0x1p260, -4.0, 0x1p-1040, StatusOk);
    expectPowx(f, "Powx 64f", 1e-200, -2.0, std::numeric_limits<double>::infinity(), StatusOk);
    expectPowx(f, "Powx 64f", -0x1p-349, -3.0, -std::numeric_limits<double>::infinity(), StatusOk);
    double d;
    const double x = 1e80;
    EXPECT_EQ(f(&x, -4.0, &d, 1), StatusOk);
    // 1e-320 is about 2024 steps of 5e-324, so one step of tolerance still fails a result lost to
    // 0.
    EXPECT_NEAR(d, static_cast<double>(powq(1e80, -4)), 5e-324);
    EXPECT_GT(d, 0);
  }
}

TEST(VmPowx, ArgumentChecksBeforeOrAfterTheDispatch) {
  // The 5s are sentinels: read back at the end, they show that no rejected call wrote to the
  // destination, not even the fill for exponent 0 or the copy for 1.
  float x[2] = {1, 2}, d[2] = {5, 5};
  double xd[2] = {1, 2}, dd[2] = {5, 5};
  for (int k = 0; k < 3; ++k) {
    // The forwarded patterns answer with the called entry's checks, the others with their own: the same
    // codes in the same order.
    for (float y : {0.0f, 1.0f, 2.0f, -2.0f, 0.5f, -0.5f, 1.5f, -1.0f, 2.5f, 1.0f / 3.0f}) {
      // Null pointers together with length 0 give ErrSize, which fixes the order: length before
      // pointers.
      EXPECT_EQ(kAll32[k](nullptr, y, nullptr, 0), ErrSize) << y;
      EXPECT_EQ(kAll32[k](x, y, d, -1), ErrSize) << y;
      // Exponent 0 does not need its source, yet a null source is still refused.
      EXPECT_EQ(kAll32[k](nullptr, y, d, 1), ErrNullPointer) << y;
      EXPECT_EQ(kAll32[k](x, y, nullptr, 1), ErrNullPointer) << y;
    }
    for (double y : {0.0, 1.0, 2.0, -2.0, 0.5, -0.5, 1.5, -1.0, 2.5, 1.0 / 3.0}) {
      EXPECT_EQ(kAll64[k](nullptr, y, nullptr, 0), ErrSize) << y;
      EXPECT_EQ(kAll64[k](nullptr, y, dd, 1), ErrNullPointer) << y;
      EXPECT_EQ(kAll64[k](xd, y, nullptr, 1), ErrNullPointer) << y;
    }
  }
  EXPECT_EQ(d[0], 5.0f);
  EXPECT_EQ(dd[0], 5.0);
}

TEST(VmPowx, ResultsIndependentOfPositionAndEnvironment) {
  const std::vector<float> o32 = {0.5f, 1.5f, 3.0f, 1e10f, 1e-10f, 0.9f, 1.1f, 7.25f, 100.0f, 0.01f};
  const std::vector<float> s32 = {0.0f, -0.0f, -2.0f, 1e-40f, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(), 3e38f, 0x1p33f, 0x1p-70f};
  const std::vector<double> o64 = {0.5, 1.5, 3.0, 1e100, 1e-100, 0.9, 1.1, 7.25, 100.0, 0.01};
  const std::vector<double> s64 = {0.0, -0.0, -2.0, 1e-310, std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), 1e300, 1e80, 1e-200};
  for (int k = 0; k < 3; ++k) {
    // 0.5 and -0.5 are forwarded to the root entries, -3 is a reciprocal row at LA and EP, and 2.5
    // takes the general path, so the checks meet each of these routes.
    for (float y : {2.5f, -3.0f, 7.0f, 0.5f, -0.5f, 100.0f}) {
      Bound<float>::fn = kAll32[k];
      Bound<float>::y = y;
      checkPositionIndependent<float>(Bound<float>::call, kNames32[k], o32, s32, 40);
      std::vector<float> all = o32;
      all.insert(all.end(), s32.begin(), s32.end());
      checkEnvironment<float>(Bound<float>::call, all);
    }
    for (double y : {2.5, -3.0, 7.0, 0.5, -0.5, 100.0}) {
      Bound<double>::fn = kAll64[k];
      Bound<double>::y = y;
      checkPositionIndependent<double>(Bound<double>::call, kNames64[k], o64, s64, 40);
      std::vector<double> all = o64;
      all.insert(all.end(), s64.begin(), s64.end());
      checkEnvironment<double>(Bound<double>::call, all);
    }
  }
}

TEST(VmPowx, BuildsAgree) {
  Rng r(11);
  std::vector<float> x32;
  std::vector<double> x64;
  for (int i = 0; i < 2000; ++i) {
    // Binary exponents start at -150 and run past 128, so the smallest bases are subnormal and the
    // largest become infinities; one base in seven is negative.
    x32.push_back(std::ldexp(static_cast<float>(1 + r.unit()), static_cast<int>(r.below(300)) - 150) * (i % 7 ? 1 : -1));
    x64.push_back(std::ldexp(1 + r.unit(), static_cast<int>(r.below(2100)) - 1075) * (i % 7 ? 1 : -1));
  }
  const int n = static_cast<int>(x32.size());
  for (int k = 0; k < 3; ++k) {
    // The same 68 exponents as in the accuracy test, so the builds are also compared one unit to
    // either side of the nonzero shortcut patterns.
    for (float y : exponents<float>())
      EXPECT_TRUE(buildsAgree("wyqvecmath", kNames32[k], x32.size(),
                              [&](Powx<float> f, float* d) { return f(x32.data(), y, d, n); }))
          << kNames32[k] << " " << y;
    for (double y : exponents<double>())
      EXPECT_TRUE(buildsAgree("wyqvecmath", kNames64[k], x64.size(),
                              [&](Powx<double> f, double* d) { return f(x64.data(), y, d, n); }))
          << kNames64[k] << " " << y;
  }
}

}  // namespace
