// 8-bit conversions against exact references: the quotient by 2^c rounded by mode on the magnitude, then
// saturated; every scale-factor class and mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// |x| * 2^-c rounded (mode 1 ties to even, 0 toward zero, other half away), sign restored, saturated.
int refScaled(int x, int c, int mode, int zeroAbove) {
  // The caller passes the largest factor that can still matter for its source type. For 8u that is
  // 8: at 9 even 255 / 512 is below one half, so 0 is right in every mode.
  if (c > zeroAbove) return 0;
  long long a = x < 0 ? -static_cast<long long>(x) : x, q;
  if (c <= 0) {
    q = c < -20 ? (a ? 1LL << 40 : 0) : a << -c;
  } else {
    const long long d = 1LL << c;
    q = a / d;
    const long long twice = 2 * (a % d);
    // Only RoundNear and RoundZero are singled out; other mode numbers round halves away. For x =
    // -5, c = 1 the quotient is 2 with an exact half: nearest keeps 2, toward zero keeps 2, the
    // rest give 3, so -3 with the sign.
    if (mode == RoundNear ? (twice > d || (twice == d && (q & 1))) : (mode != RoundZero && twice >= d)) ++q;
  }
  const long long r = x < 0 ? -q : q;
  // Saturation follows the sign, because the range is lopsided: a magnitude of 128 is kept as -128
  // but becomes 127 when positive.
  return static_cast<int>(r > 127 ? 127 : (r < -128 ? -128 : r));
}

TEST(ByteConversion, SignedToUnsignedClips) {
  sweepRow<Wyq8s, 1, Wyq8u>(randomFill<Wyq8s>(), wyqsConvert_8s8u, [](const Wyq8s* s, Wyq8u* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq8u>(s[i] > 0 ? s[i] : 0);
  });
  // One buffer holds source and result, so the reference sees the signed input as unsigned bytes.
  // A negative source reads as 128 or more there, hence the test against 128.
  sweepInPlace<Wyq8u>(randomFill<Wyq8u>(), [](Wyq8u* p, int n) {
    return wyqsConvert_8s8u(reinterpret_cast<Wyq8s*>(p), p, n);
  }, [](const Wyq8u* s, Wyq8u* w, int n) { for (int i = 0; i < n; ++i) w[i] = s[i] < 128 ? s[i] : 0; });
}

TEST(ByteConversion, EveryScaleFactorClassAndMode) {
  // 2, 3 and 16 should all behave as half away from zero.
  for (int mode : {0, 1, 2, 3, 16}) {
    for (int sf : {-100, -8, -7, -6, -3, -1, 0, 1, 2, 7, 8, 9, 15, 16, 17, 18, 40}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " sf " << sf);
      const Shape shape = (sf == 0 || sf == 3 || sf == -3 || sf == 9 || sf == 18) && mode == 1 ? Shape::Full : Shape::Light;
      // The last argument of refScaled depends on the source: 8 here, 17 for the 16-bit source
      // below.
      sweepRow<Wyq8u, 1, Wyq8s>(randomFill<Wyq8u>(),
          [=](const Wyq8u* s, Wyq8s* d, int n) { return wyqsConvert_8u8s_Sfs(s, d, n, mode, sf); },
          [=](const Wyq8u* s, Wyq8s* w, int n) { for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq8s>(refScaled(s[i], sf, mode, 8)); },
          shape);
      sweepRow<Wyq16s, 1, Wyq8s>(randomFill<Wyq16s>(0.3),
          [=](const Wyq16s* s, Wyq8s* d, int n) { return wyqsConvert_16s8s_Sfs(s, d, n, mode, sf); },
          [=](const Wyq16s* s, Wyq8s* w, int n) { for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq8s>(refScaled(s[i], sf, mode, 17)); },
          shape);
      // A fatal assertion inside a helper returns from that helper only, so the grid has to be
      // stopped here.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // In place (equal pointers), element by element.
  sweepInPlace<Wyq8u>(randomFill<Wyq8u>(), [](Wyq8u* p, int n) {
    return wyqsConvert_8u8s_Sfs(p, reinterpret_cast<Wyq8s*>(p), n, RoundNear, 1);
  }, [](const Wyq8u* s, Wyq8u* w, int n) { for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq8u>(refScaled(s[i], 1, 1, 8)); });
}

TEST(ByteConversion, EdgeValues) {
  struct C { int sf; int x; int near, zero, away; };
  // 8u -> 8s
  for (C c : {C{0, 128, 127, 127, 127}, C{0, 255, 127, 127, 127}, C{-1, 63, 126, 126, 126}, C{-1, 64, 127, 127, 127},
              C{-7, 1, 127, 127, 127}, C{-7, 0, 0, 0, 0}, C{1, 5, 2, 2, 3}, C{1, 7, 4, 3, 4}, C{1, 255, 127, 127, 127},
              C{8, 128, 0, 0, 1}, C{8, 255, 1, 0, 1}, C{9, 255, 0, 0, 0}}) {
    const Wyq8u u = static_cast<Wyq8u>(c.x);
    // The modes are listed in the order of the near, zero and away columns; the 16-bit block below
    // uses 3 for half away instead of 2.
    const int want[3] = {c.near, c.zero, c.away}, modes[3] = {1, 0, 2};
    for (int k = 0; k < 3; ++k) {
      Wyq8s out;
      ASSERT_EQ(wyqsConvert_8u8s_Sfs(&u, &out, 1, modes[k], c.sf), StatusOk);
      EXPECT_EQ(out, want[k]) << c.x << " sf " << c.sf << " mode " << modes[k];
    }
  }
  // 16s -> 8s
  for (C c : {C{0, 200, 127, 127, 127}, C{0, -200, -128, -128, -128}, C{-1, 63, 126, 126, 126}, C{-1, 64, 127, 127, 127},
              C{-1, -64, -128, -128, -128}, C{-1, -65, -128, -128, -128}, C{1, 5, 2, 2, 3}, C{1, -5, -2, -2, -3},
              C{1, -257, -128, -128, -128}, C{16, -32768, 0, 0, -1}, C{16, 32767, 0, 0, 0}, C{17, -32768, 0, 0, 0},
              C{17, 0, 0, 0, 0}, C{18, -32768, 0, 0, 0}, C{-7, 1, 127, 127, 127}, C{-7, -1, -128, -128, -128},
              C{-7, 0, 0, 0, 0}}) {
    const Wyq16s x = static_cast<Wyq16s>(c.x);
    const int want[3] = {c.near, c.zero, c.away}, modes[3] = {1, 0, 3};
    for (int k = 0; k < 3; ++k) {
      Wyq8s out;
      ASSERT_EQ(wyqsConvert_16s8s_Sfs(&x, &out, 1, modes[k], c.sf), StatusOk);
      EXPECT_EQ(out, want[k]) << c.x << " sf " << c.sf << " mode " << modes[k];
    }
  }
  const Wyq8s s[4] = {-128, -1, 0, 127};
  Wyq8u u[4];
  ASSERT_EQ(wyqsConvert_8s8u(s, u, 4), StatusOk);
  EXPECT_EQ(u[0], 0);
  EXPECT_EQ(u[1], 0);
  EXPECT_EQ(u[2], 0);
  EXPECT_EQ(u[3], 127);
}

TEST(ByteConversion, StatusCodesInCheckOrder) {
  Wyq8s s[1] = {};
  Wyq8u u[1] = {};
  Wyq16s w[1] = {};
  EXPECT_EQ(wyqsConvert_8s8u(nullptr, u, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_8s8u(s, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_8s8u(s, u, 0), ErrSize);
  EXPECT_EQ(wyqsConvert_8u8s_Sfs(nullptr, s, 0, 1, 20), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_8u8s_Sfs(u, s, 0, 1, 20), ErrSize);
  EXPECT_EQ(wyqsConvert_16s8s_Sfs(w, nullptr, 0, 1, 0), ErrNullPointer);
  // The odd mode number 99 does not change the outcome; the zero length is what gets reported.
  EXPECT_EQ(wyqsConvert_16s8s_Sfs(w, s, 0, 99, 0), ErrSize);
}

TEST(ByteConversion, BuildsAgree) {
  const int n = 1501;
  const auto i8 = randomVector<Wyq8s>(n, 1, 0.2);
  const auto u8 = randomVector<Wyq8u>(n, 2, 0.2);
  const auto i16 = randomVector<Wyq16s>(n, 3, 0.3);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_8s8u", n,
      [&](decltype(&wyqsConvert_8s8u) fn, Wyq8u* o) { return fn(i8.data(), o, n); }));
  for (int mode : {0, 1, 2})
    for (int sf : {-9, -2, 0, 3, 8, 12, 20}) {
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_8u8s_Sfs", n,
          [&](decltype(&wyqsConvert_8u8s_Sfs) fn, Wyq8s* o) { return fn(u8.data(), o, n, mode, sf); }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_16s8s_Sfs", n,
          [&](decltype(&wyqsConvert_16s8s_Sfs) fn, Wyq8s* o) { return fn(i16.data(), o, n, mode, sf); }));
    }
}

}  // namespace
