// 24-bit sample conversions against references from the byte layout and exact integer arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Checks conversions between packed three-byte samples, lowest byte first, and 32-bit integers or
// floats. The sweeps hand sweepRow a source fill, the call under test and a scalar reference that
// rebuilds the answer for one row. Integer narrowing references go through limitSf, scaleNear,
// clamp and put24, in that order; float ones go through floatRef, which limits the scale factor
// itself, and then put24. The edge-value tests compare with literal results, so they hold even if
// a reference helper is changed by mistake.
int32_t sample24s(const Wyq8u* p) {
  const int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
  // Values from 0x800000 up have the sign bit set, so 2^24 is taken off: 0x800000 becomes -8388608
  // and 0xFFFFFF becomes -1.
  return v >= 0x800000 ? v - 0x1000000 : v;
}
uint32_t sample24u(const Wyq8u* p) { return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16); }
// Keeps just the low 24 bits in two's complement, so one writer serves signed and unsigned
// samples; -1 is stored as FF FF FF. Higher bits are dropped silently, which is why callers clamp
// to the destination range first.
void put24(Wyq8u* p, int64_t v) {
  p[0] = static_cast<Wyq8u>(v);
  p[1] = static_cast<Wyq8u>(v >> 8);
  p[2] = static_cast<Wyq8u>(v >> 16);
}

// x * 2^-sf rounded to nearest with ties to even, exactly; |sf| <= 31 after the limit.
int64_t scaleNear(int64_t x, int sf) {
  // Multiplying avoids a left shift of a negative value. With a 32-bit source and at most 31
  // places the product stays below 2^63 in magnitude.
  if (sf <= 0) return x * (int64_t{1} << -sf);
  const int64_t d = int64_t{1} << sf;
  const bool neg = x < 0;
  // Rounding works on the magnitude so that ties behave alike for both signs; INT32_MIN can be
  // negated here because it is already widened.
  const int64_t a = neg ? -x : x;
  int64_t q = a / d;
  // Comparing twice the remainder with the divisor finds the half without fractions. For x = 5, sf
  // = 1 the quotient is 2 and twice equals d, so the even 2 stays; for x = 7 the odd 3 goes up to
  // 4.
  const int64_t twice = 2 * (a % d);
  if (twice > d || (twice == d && (q & 1))) ++q;
  return neg ? -q : q;
}
// Below -31 nothing is lost, since a nonzero source has already saturated there. Above 31 the
// limit does show: INT32_MIN at 99 is still scaled by 2^-31 and gives -1, not 0.
int limitSf(int sf) { return sf > 31 ? 31 : (sf < -31 ? -31 : sf); }
int64_t clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Float source: x * 2^-sf in double (exact), NaN to the lower bound, limited, nearest even.
int64_t floatRef(float x, int sf, double lo, double hi) {
  const int c = sf < -127 ? -127 : (sf > 127 ? 127 : sf);
  // At the upper limit the factor is zero instead of 2^-127. A finite source then gives 0, while
  // an infinity times zero gives NaN and so ends at the lower bound.
  double y = c == 127 ? static_cast<double>(x) * 0.0 : std::ldexp(static_cast<double>(x), -c);
  y = static_cast<double>(static_cast<float>(y));  // the product is a single
  // This has to precede the limiting: comparisons with NaN are false, so a NaN would pass through
  // them and reach the integer cast.
  if (std::isnan(y)) return static_cast<int64_t>(lo);
  // The bounds are whole numbers, so rounding after the limit cannot leave the range: 8388607.5
  // becomes 8388607 for the signed destination before any tie is looked at.
  y = y < lo ? lo : (y > hi ? hi : y);
  // The floor goes downward for negatives as well. For -2.5 it is -3 with remainder 0.5, and since
  // -3 is odd the result is -2, the even neighbour.
  const double r = std::floor(y), d = y - r;
  return static_cast<int64_t>((d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0)) ? r + 1 : r);
}

TEST(Sample24Conversion, WideningSweeps) {
  sweepRow<Wyq8u, 3, Wyq32s>(bitsFill<Wyq8u>(), wyqsConvert_24s32s, [](const Wyq8u* s, Wyq32s* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = sample24s(s + 3 * i);
  });
  sweepRow<Wyq8u, 3, Wyq32u>(bitsFill<Wyq8u>(), wyqsConvert_24u32u, [](const Wyq8u* s, Wyq32u* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = sample24u(s + 3 * i);
  });
  // A float has a 24-bit significand, so both signed and unsigned samples convert exactly and
  // these references need no rounding rule.
  sweepRow<Wyq8u, 3, Wyq32f>(bitsFill<Wyq8u>(), wyqsConvert_24s32f, [](const Wyq8u* s, Wyq32f* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<float>(sample24s(s + 3 * i));
  });
  sweepRow<Wyq8u, 3, Wyq32f>(bitsFill<Wyq8u>(), wyqsConvert_24u32f, [](const Wyq8u* s, Wyq32f* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<float>(sample24u(s + 3 * i));
  });
}

TEST(Sample24Conversion, IntegerNarrowingEveryScaleFactorClass) {
  for (int sf : {-100, -32, -31, -24, -23, -8, -1, 0, 1, 2, 8, 23, 24, 30, 31, 32, 50}) {
    SCOPED_TRACE(sf);
    // The call receives the raw sf and the reference the limited one, so -100, -32, 32 and 50
    // check that the function applies the same limits.
    const int c = limitSf(sf);
    const Shape shape = sf == 0 || sf == 2 || sf == -8 ? Shape::Full : Shape::Light;
    sweepRow<Wyq32s, 1, Wyq8u, 3>(randomFill<Wyq32s>(0.3),
        [sf](const Wyq32s* s, Wyq8u* d, int n) { return wyqsConvert_32s24s_Sfs(s, d, n, sf); },
        [c](const Wyq32s* s, Wyq8u* w, int n) {
          // Scaling must come before clamping. 16777215 at sf 1 is 8388607.5, which rounds to
          // 8388608 and then clamps to 8388607; clamped first, it would give 4194304.
          for (int i = 0; i < n; ++i) put24(w + 3 * i, clamp(scaleNear(s[i], c), -8388608, 8388607));
        }, shape);
    sweepRow<Wyq32u, 1, Wyq8u, 3>(randomFill<Wyq32u>(0.3),
        [sf](const Wyq32u* s, Wyq8u* d, int n) { return wyqsConvert_32u24u_Sfs(s, d, n, sf); },
        [c](const Wyq32u* s, Wyq8u* w, int n) {
          for (int i = 0; i < n; ++i) put24(w + 3 * i, clamp(scaleNear(s[i], c), 0, 16777215));
        }, shape);
  }
}

// Mixes three kinds of source, because random bit patterns alone would seldom land in the 24-bit
// range or on a tie.
void sample24Fill(Wyq32f* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t v = r.next();
    switch (v % 4) {
      case 0: { uint32_t b = static_cast<uint32_t>(v >> 8); std::memcpy(&p[i], &b, 4); break; }
      // The top 26 bits, centred on zero and halved, span about -16777216 to 16777216, past the
      // signed bounds on both sides. An odd integer below 2^24 in magnitude gives an exact tie at
      // sf 0.
      case 1: p[i] = static_cast<float>(static_cast<int64_t>(v >> 38) - (1 << 25)) * 0.5f; break;  // halves
      // Taken by two of the four remainders: signed values up to about 46 million in magnitude
      // with assorted fractions, so both destinations also see overflow.
      default: p[i] = static_cast<float>(static_cast<double>(static_cast<int64_t>(v) >> 38) * 1.37); break;
    }
  }
}

TEST(Sample24Conversion, FloatNarrowingEveryScaleFactorClass) {
  for (int sf : {-300, -128, -127, -126, -3, 0, 1, 5, 126, 127, 128, 300}) {
    SCOPED_TRACE(sf);
    const Shape shape = sf == 0 || sf == 5 ? Shape::Full : Shape::Light;
    sweepRow<Wyq32f, 1, Wyq8u, 3>(sample24Fill,
        [sf](const Wyq32f* s, Wyq8u* d, int n) { return wyqsConvert_32f24s_Sfs(s, d, n, sf); },
        [sf](const Wyq32f* s, Wyq8u* w, int n) {
          // floatRef gets the raw sf, unlike the integer references, since it limits the factor to
          // -127..127 on its own.
          for (int i = 0; i < n; ++i) put24(w + 3 * i, floatRef(s[i], sf, -8388608.0, 8388607.0));
        }, shape);
    sweepRow<Wyq32f, 1, Wyq8u, 3>(sample24Fill,
        [sf](const Wyq32f* s, Wyq8u* d, int n) { return wyqsConvert_32f24u_Sfs(s, d, n, sf); },
        [sf](const Wyq32f* s, Wyq8u* w, int n) {
          for (int i = 0; i < n; ++i) put24(w + 3 * i, floatRef(s[i], sf, 0.0, 16777215.0));
        }, shape);
  }
}

TEST(Sample24Conversion, EdgeValues) {
  // Four samples, lowest byte first: 0x800000, 0x7FFFFF, 0xFFFFFF and 1.
  const Wyq8u bytes[12] = {0, 0, 0x80, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 1, 0, 0};
  Wyq32s s[4];
  Wyq32u u[4];
  ASSERT_EQ(wyqsConvert_24s32s(bytes, s, 4), StatusOk);
  ASSERT_EQ(wyqsConvert_24u32u(bytes, u, 4), StatusOk);
  EXPECT_EQ(s[0], -8388608);
  EXPECT_EQ(u[0], 8388608u);
  EXPECT_EQ(s[1], 8388607);
  EXPECT_EQ(s[2], -1);
  EXPECT_EQ(u[2], 16777215u);
  EXPECT_EQ(s[3], 1);
  struct I { int sf; int32_t x; int32_t r; };
  // At sf 31, 1073741824 is exactly one half and ties to 0, while one more rounds to 1. At sf -23,
  // -1 meets the lower bound exactly, without saturating.
  for (I c : {I{0, 8388608, 8388607}, I{0, -8388609, -8388608}, I{1, 5, 2}, I{1, 7, 4}, I{1, -5, -2}, I{1, -7, -4},
              I{1, 16777215, 8388607}, I{31, 1073741824, 0}, I{31, 1073741825, 1}, I{31, INT32_MIN, -1},
              I{99, INT32_MIN, -1}, I{-1, 4194304, 8388607}, I{-1, -4194304, -8388608}, I{-24, 1, 8388607},
              I{-24, -1, -8388608}, I{-24, 0, 0}, I{-200, -1, -8388608}, I{-23, -1, -8388608}}) {
    Wyq8u out[3];
    ASSERT_EQ(wyqsConvert_32s24s_Sfs(&c.x, out, 1, c.sf), StatusOk);
    EXPECT_EQ(sample24s(out), c.r) << c.x << " sf " << c.sf;
  }
  struct U { int sf; uint32_t x; uint32_t r; };
  // 33554431 at sf 1 is 16777215.5; the tie goes to the even 16777216, which saturates back to
  // 16777215.
  for (U c : {U{0, 16777216u, 16777215u}, U{0, 4294967295u, 16777215u}, U{1, 33554431u, 16777215u},
              U{1, 4294967295u, 16777215u}, U{-1, 8388607u, 16777214u}, U{-1, 8388608u, 16777215u}}) {
    Wyq8u out[3];
    ASSERT_EQ(wyqsConvert_32u24u_Sfs(&c.x, out, 1, c.sf), StatusOk);
    EXPECT_EQ(sample24u(out), c.r) << c.x << " sf " << c.sf;
  }
  struct F { int sf; float x; int32_t s24; uint32_t u24; };
  // 8388607.5 separates the two destinations: the signed one is limited to 8388607, the unsigned
  // one ties to 8388608. At sf -127, 1e-38 scales to about 1.7 and gives 2.
  for (F c : {F{0, 8388606.5f, 8388606, 8388606}, F{0, 8388607.5f, 8388607, 8388608}, F{0, -8388609.0f, -8388608, 0},
              F{0, NAN, -8388608, 0}, F{0, INFINITY, 8388607, 16777215}, F{0, -INFINITY, -8388608, 0},
              F{0, 16777216.0f, 8388607, 16777215}, F{0, 0.5f, 0, 0}, F{0, 1.5f, 2, 2}, F{0, -1.0f, -1, 0},
              F{127, 1e30f, 0, 0}, F{127, INFINITY, -8388608, 0}, F{200, -INFINITY, -8388608, 0},
              F{-127, 1e-38f, 2, 2}}) {
    Wyq8u out[3];
    ASSERT_EQ(wyqsConvert_32f24s_Sfs(&c.x, out, 1, c.sf), StatusOk);
    EXPECT_EQ(sample24s(out), c.s24) << c.x << " sf " << c.sf;
    ASSERT_EQ(wyqsConvert_32f24u_Sfs(&c.x, out, 1, c.sf), StatusOk);
    EXPECT_EQ(sample24u(out), c.u24) << c.x << " sf " << c.sf;
  }
}

// Float narrowing rounds to nearest even whatever the caller's field, which it keeps.
TEST(Sample24Conversion, FloatNarrowingUnderCallerRounding) {
  // Other rounding fields would show here: toward zero turns 3.5 into 3 and 1.75 into 1, and
  // downward turns -2.5 into -3.
  const float in[4] = {2.5f, -2.5f, 3.5f, 1.75f};
  for (uint32_t word : {kMxcsrTowardZero, kMxcsrDown, kMxcsrFlushZero}) {
    Wyq8u out[12];
    EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsConvert_32f24s_Sfs(in, out, 4, 0); }));
    EXPECT_EQ(sample24s(out), 2);
    EXPECT_EQ(sample24s(out + 3), -2);
    EXPECT_EQ(sample24s(out + 6), 4);
    EXPECT_EQ(sample24s(out + 9), 2);
    // Scale factor -1 doubles the sources, so 2.5 becomes an exact 5 and 1.75 becomes 3.5, a tie
    // that goes to 4.
    EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsConvert_32f24u_Sfs(in, out, 4, -1); }));
    EXPECT_EQ(sample24u(out), 5u);
    EXPECT_EQ(sample24u(out + 9), 4u);
  }
}

TEST(Sample24Conversion, StatusCodesInCheckOrder) {
  Wyq8u b[3] = {};
  Wyq32s s[1] = {};
  Wyq32f f[1] = {};
  // Both faults are present in this call, a null source and a zero length, and the pointer error
  // has to win.
  EXPECT_EQ(wyqsConvert_24s32s(nullptr, s, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_24u32f(b, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_24s32f(b, f, 0), ErrSize);
  EXPECT_EQ(wyqsConvert_32s24s_Sfs(nullptr, b, 0, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32u24u_Sfs(reinterpret_cast<Wyq32u*>(s), nullptr, 1, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32f24s_Sfs(f, b, 0, 3), ErrSize);
  EXPECT_EQ(wyqsConvert_32f24u_Sfs(f, b, -3, 0), ErrSize);
}

TEST(Sample24Conversion, BuildsAgree) {
  const int n = 2011;
  std::vector<Wyq8u> b(3 * n);
  bitsFill<Wyq8u>()(b.data(), b.size(), 1);
  const auto i32 = randomVector<Wyq32s>(n, 2, 0.3);
  const auto u32 = randomVector<Wyq32u>(n, 3, 0.3);
  std::vector<Wyq32f> f(n);
  sample24Fill(f.data(), n, 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_24s32s", n,
      [&](decltype(&wyqsConvert_24s32s) fn, Wyq32s* o) { return fn(b.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_24u32u", n,
      [&](decltype(&wyqsConvert_24u32u) fn, Wyq32u* o) { return fn(b.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_24s32f", n,
      [&](decltype(&wyqsConvert_24s32f) fn, Wyq32f* o) { return fn(b.data(), o, n); }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_24u32f", n,
      [&](decltype(&wyqsConvert_24u32f) fn, Wyq32f* o) { return fn(b.data(), o, n); }));
  for (int sf : {-9, 0, 3}) {
    // The output is counted in bytes, three per sample, while the function itself is still given n
    // samples.
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32s24s_Sfs", 3 * n,
        [&](decltype(&wyqsConvert_32s24s_Sfs) fn, Wyq8u* o) { return fn(i32.data(), o, n, sf); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32u24u_Sfs", 3 * n,
        [&](decltype(&wyqsConvert_32u24u_Sfs) fn, Wyq8u* o) { return fn(u32.data(), o, n, sf); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32f24s_Sfs", 3 * n,
        [&](decltype(&wyqsConvert_32f24s_Sfs) fn, Wyq8u* o) { return fn(f.data(), o, n, sf); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32f24u_Sfs", 3 * n,
        [&](decltype(&wyqsConvert_32f24u_Sfs) fn, Wyq8u* o) { return fn(f.data(), o, n, sf); }));
  }
}

}  // namespace
