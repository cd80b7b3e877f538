// Half-precision conversions against references built from the binary16 definition in double precision.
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

// Comparing bits instead of floats keeps -0.0 apart from 0.0 and lets two identical NaNs match.
uint32_t bitsOf(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
float floatOf(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

// Nearest with ties to even, or toward zero, of a non-negative double holding at most 53 bits.
double roundMag(double v, bool near) {
  // floor equals truncation here because callers strip the sign first; a negative v would round
  // away from zero.
  const double r = std::floor(v);
  if (!near) return r;
  const double d = v - r;
  // The fmod test asks whether r is odd, so 2.5 stays at 2 while 3.5 goes up to 4.
  return (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0.0)) ? r + 1 : r;
}

uint32_t refHalfToSingle(uint16_t h) {
  const uint32_t sign = (h & 0x8000u) << 16;
  const int e = (h >> 10) & 31, f = h & 1023;
  // Shifting by 13 aligns the 10 fraction bits with the top of the single's 23, and 0x400000 makes
  // the NaN quiet: 0x7C01 becomes 0x7FC02000.
  if (e == 31) return sign | 0x7F800000u | (f ? 0x400000u | (uint32_t(f) << 13) : 0u);
  // A zero exponent field means no implicit leading bit, so the value is f steps of 2^-24.
  // Otherwise 1024 + f restores that bit: 0x3C00 has e = 15 and f = 0, giving 1024 * 2^-10 = 1.
  const double v = e == 0 ? std::ldexp(f, -24) : std::ldexp(1024 + f, e - 25);
  // The cast is exact, since a half has at most 11 significant bits and its smallest step is a
  // normal single. The sign is added as a bit so that negative zero survives.
  return sign | bitsOf(static_cast<float>(v));
}

// A finite magnitude to the half grid: the step is 2^-24 below 2^-14, else 2^(e-10) for 2^e <= a.
uint16_t magToHalf(double a, bool near) {
  // The number of steps is already the encoding of a subnormal. If it rounds up to 1024, that is
  // 0x0400, the smallest normal half, so the carry needs no extra case.
  if (a < 0x1p-14) return static_cast<uint16_t>(roundMag(a * 0x1p24, near));
  int k;
  std::frexp(a, &k);
  // frexp scales its fraction to [0.5, 1), so its exponent is one above the e wanted here.
  const int e = k - 1;
  const double n = roundMag(std::ldexp(a, 10 - e), near);  // 1024 .. 2048
  // Adding n - 1024 instead of masking lets a carry run into the exponent. 4095 gives e = 11 and
  // 2047.5, which rounds to 2048, and the result is 0x6800 + 1024 = 0x6C00, or 4096. Callers must
  // keep out magnitudes that would reach exponent field 31.
  return static_cast<uint16_t>(((e + 15) << 10) + static_cast<int>(n) - 1024);
}

uint16_t refSingleToHalf(float x, bool near) {
  const uint32_t u = bitsOf(x);
  const uint16_t sign = (u >> 16) & 0x8000u;
  // The modes differ for NaN: RoundNear sets all the payload bits, while truncation keeps the top
  // nine below the quiet bit.
  if (std::isnan(x)) return sign | (near ? 0x7FFF : (0x7E00 | ((u >> 13) & 0x1FF)));
  if (std::isinf(x)) return sign | 0x7C00;
  const double a = std::fabs(static_cast<double>(x));
  // 65520 is halfway between 65504, the largest finite half, and 65536, and the tie goes up, so
  // infinity starts there. Truncation stops at 65504 instead, though a true infinity has already
  // returned above.
  if (near && a >= 65520.0) return sign | 0x7C00;
  if (!near && a >= 65504.0) return sign | 0x7BFF;
  return sign | magToHalf(a, near);
}

uint16_t refIntToHalf(int16_t x, bool near) {
  if (x == 0) return 0;
  // Taking the magnitude in double makes -32768 representable as 32768. That is well below 65504,
  // so the overflow cases of refSingleToHalf are not needed.
  const double a = std::fabs(static_cast<double>(x));
  return static_cast<uint16_t>((x < 0 ? 0x8000 : 0) | magToHalf(a, near));
}

int16_t refHalfToInt(uint16_t h, bool near, int sf) {
  const int e = (h >> 10) & 31, f = h & 1023;
  const bool neg = h & 0x8000;
  // Infinities and NaNs are settled before scaling, so sf has no influence on them.
  if (e == 31) return f ? 0 : (neg ? -32768 : 32767);
  const double v = e == 0 ? std::ldexp(f, -24) : std::ldexp(1024 + f, e - 25);
  const double m = roundMag(std::ldexp(v, -sf), near);
  const double r = neg ? -m : m;
  // Clamping happens in double before the cast, because converting an out-of-range double to
  // int16_t is undefined.
  return static_cast<int16_t>(r > 32767 ? 32767 : (r < -32768 ? -32768 : r));
}

// Singles spread over the half range and its neighbours, with every class mixed in.
void halfRangeFill(Wyq32f* p, size_t n, uint64_t seed) {
  Rng r(seed);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t v = r.next();
    const uint32_t exp = 100 + static_cast<uint32_t>(v % 48);  // 2^-27 .. 2^20
    uint32_t bits = (exp << 23) | static_cast<uint32_t>((v >> 8) & 0x7FFFFF);
    if ((v >> 40) % 8 == 0) bits = static_cast<uint32_t>(v >> 3);  // any pattern
    // A half drops 13 fraction bits in its normal range, so bit 12 alone is an exact tie there.
    // The mask also clears the sign, which is why the sign is set afterwards.
    if ((v >> 44) % 16 == 0) bits = (bits & 0x7FF00000u) | 0x1000u;  // half-way cases
    bits |= (v >> 63) ? 0x80000000u : 0u;
    p[i] = floatOf(bits);
  }
}

TEST(HalfConversion, WidensToSingleExactly) {
  sweepRow<Wyq16f, 1, Wyq32f>(bitsFill<Wyq16f>(), [](const Wyq16f* s, Wyq32f* d, int n) {
    return wyqsConvert_16f32f(s, d, n);
  }, [](const Wyq16f* s, Wyq32f* w, int n) { for (int i = 0; i < n; ++i) w[i] = floatOf(refHalfToSingle(s[i])); });
}

TEST(HalfConversion, NarrowsSingleInBothModes) {
  // RoundHalfAway is left out because this conversion answers it with ErrRoundMode, as the status
  // test below checks.
  for (RoundMode mode : {RoundNear, RoundZero}) {
    SCOPED_TRACE(mode);
    sweepRow<Wyq32f, 1, Wyq16f>(halfRangeFill, [mode](const Wyq32f* s, Wyq16f* d, int n) {
      return wyqsConvert_32f16f(s, d, n, mode);
    }, [mode](const Wyq32f* s, Wyq16f* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = refSingleToHalf(s[i], mode == RoundNear);
    });
  }
}

TEST(HalfConversion, IntegersToHalfInBothModes) {
  for (RoundMode mode : {RoundNear, RoundZero}) {
    sweepRow<Wyq16s, 1, Wyq16f>(randomFill<Wyq16s>(), [mode](const Wyq16s* s, Wyq16f* d, int n) {
      return wyqsConvert_16s16f(s, d, n, mode);
    }, [mode](const Wyq16s* s, Wyq16f* w, int n) {
      for (int i = 0; i < n; ++i) w[i] = refIntToHalf(s[i], mode == RoundNear);
    });
  }
}

TEST(HalfConversion, HalfToIntegerSweepAndEveryScaleFactor) {
  sweepRow<Wyq16f, 1, Wyq16s>(bitsFill<Wyq16f>(), [](const Wyq16f* s, Wyq16s* d, int n) {
    return wyqsConvert_16f16s_Sfs(s, d, n, RoundNear, 3);
  }, [](const Wyq16f* s, Wyq16s* w, int n) { for (int i = 0; i < n; ++i) w[i] = refHalfToInt(s[i], true, 3); });
  // Every half at every scale factor class, both modes.
  std::vector<Wyq16f> all(65536);
  for (int i = 0; i < 65536; ++i) all[i] = static_cast<Wyq16f>(i);
  std::vector<Wyq16s> got(65536);
  // Code 7 is compared with the truncating reference. The factors cover both ends: at -40 even
  // 2^-24 becomes 65536 and saturates, while at 17 the largest half, 65504, falls just below 0.5
  // and gives 0.
  for (RoundMode mode : {RoundMode(RoundNear), RoundMode(RoundZero), RoundMode(7)})
    for (int sf : {-1000, -41, -40, -30, -25, -24, -16, -15, -14, -13, -1, 0, 1, 2, 5, 15, 16, 17, 18, 40, 1000}) {
      ASSERT_EQ(wyqsConvert_16f16s_Sfs(all.data(), got.data(), 65536, mode, sf), StatusOk);
      for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(got[i], refHalfToInt(static_cast<uint16_t>(i), mode == RoundNear, sf))
            << std::hex << "h 0x" << i << std::dec << " sf " << sf << " mode " << mode;
    }
}

TEST(HalfConversion, EdgeValues) {
  struct W { uint16_t h; uint32_t bits; };
  for (W c : {W{0x0001, 0x33800000}, W{0x03FF, bitsOf(1023 * 0x1p-24f)}, W{0x7C00, 0x7F800000},
              W{0xFC00, 0xFF800000}, W{0x7C01, 0x7FC02000}, W{0x8000, 0x80000000}}) {
    float out;
    ASSERT_EQ(wyqsConvert_16f32f(&c.h, &out, 1), StatusOk);
    EXPECT_EQ(bitsOf(out), c.bits) << std::hex << c.h;
  }
  struct N { float x; RoundMode m; uint16_t h; };
  for (N c : {N{65519.99f, RoundNear, 0x7BFF}, N{65520.0f, RoundNear, 0x7C00}, N{1e9f, RoundNear, 0x7C00},
              N{-0.0f, RoundNear, 0x8000}, N{floatOf(0x7FC00000), RoundNear, 0x7FFF},
              N{floatOf(0xFFC00001), RoundNear, 0xFFFF}, N{65535.0f, RoundZero, 0x7BFF}, N{1e9f, RoundZero, 0x7BFF},
              N{floatOf(0x7F800000), RoundZero, 0x7C00}, N{floatOf(0x7FC00000), RoundZero, 0x7E00},
              // 1.5 * 2^-24 just below the tie rounds down to the nearest subnormal, 1.
              N{floatOf(0x33BFFFFF), RoundNear, 0x0001}, N{floatOf(0x33C00000), RoundNear, 0x0002},
              N{floatOf(0x00000001), RoundNear, 0x0000}, N{floatOf(0x80000001), RoundZero, 0x8000}}) {
    uint16_t out;
    ASSERT_EQ(wyqsConvert_32f16f(&c.x, &out, 1, c.m), StatusOk);
    EXPECT_EQ(out, c.h) << c.x << " mode " << c.m;
  }
  struct I { int16_t x; RoundMode m; uint16_t h; };
  // Halves between 2048 and 4096 are 2 apart. 2049 is a tie that goes to the even 0x6800 in both
  // modes, while 2051 truncates to 2050 but rounds to 2052.
  for (I c : {I{2049, RoundZero, 0x6800}, I{2049, RoundNear, 0x6800}, I{2051, RoundZero, 0x6801},
              I{2051, RoundNear, 0x6802}, I{-32768, RoundNear, 0xF800}, I{0, RoundNear, 0}}) {
    uint16_t out;
    ASSERT_EQ(wyqsConvert_16s16f(&c.x, &out, 1, c.m), StatusOk);
    EXPECT_EQ(out, c.h) << c.x;
  }
  struct S { uint16_t h; RoundMode m; int sf; int16_t r; };
  // 0x3E00 is 1.5 and 0x4100 is 2.5, so both reach 2 under ties to even. 0x3C00 with sf -15 is
  // 32768, one too many for the destination.
  for (S c : {S{0x3E00, RoundNear, 0, 2}, S{0x3E00, RoundZero, 0, 1}, S{0x4100, RoundNear, 0, 2},
              S{0x7BFF, RoundNear, -1, 32767}, S{0x3C00, RoundNear, -15, 32767}, S{0x0001, RoundNear, -24, 1},
              S{0x0001, RoundNear, -14, 0}, S{0x0001, RoundZero, -14, 0}, S{0x7E00, RoundNear, -30, 0},
              S{0x7BFF, RoundNear, 17, 0}, S{0xFC00, RoundZero, 17, -32768}, S{0x7C00, RoundNear, 5, 32767}}) {
    int16_t out;
    ASSERT_EQ(wyqsConvert_16f16s_Sfs(&c.h, &out, 1, c.m, c.sf), StatusOk);
    EXPECT_EQ(out, c.r) << std::hex << c.h << std::dec << " sf " << c.sf;
  }
}

// The caller's rounding field and flush-to-zero survive, and results do not depend on them.
TEST(HalfConversion, CallerControlWordAndResultsIndependentOfIt) {
  const int n = 1000;
  std::vector<Wyq32f> f(n);
  halfRangeFill(f.data(), n, 99);
  std::vector<Wyq16f> h(n);
  // The largest index gives 65471, so the patterns spread over nearly the full 16-bit range,
  // negative values included.
  for (int i = 0; i < n; ++i) h[i] = static_cast<Wyq16f>(i * 65.537);
  for (uint32_t word : {kMxcsrDefault, kMxcsrTowardZero, kMxcsrFlushZero | 0x40u, kMxcsrDown | 0x8000u}) {
    for (RoundMode m : {RoundNear, RoundZero}) {
      std::vector<Wyq16f> out(n);
      std::vector<Wyq16s> outs(n);
      std::vector<Wyq32f> outf(n);
      EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsConvert_32f16f(f.data(), out.data(), n, m); }));
      // Subnormal singles lie far below the smallest half and become signed zeros anyway, so this
      // check holds with denormals-are-zero set too.
      for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], refSingleToHalf(f[i], m == RoundNear)) << i << " word " << word;
      EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsConvert_16f16s_Sfs(h.data(), outs.data(), n, m, -3); }));
      for (int i = 0; i < n; ++i) ASSERT_EQ(outs[i], refHalfToInt(h[i], m == RoundNear, -3));
      EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsConvert_16f32f(h.data(), outf.data(), n); }));
      if (!(word & 0x40u))  // with denormals-are-zero left as the caller set it, subnormal results are exact too
        for (int i = 0; i < n; ++i) ASSERT_EQ(bitsOf(outf[i]), refHalfToSingle(h[i]));
    }
  }
}

TEST(HalfConversion, StatusCodesInCheckOrder) {
  Wyq32f f[2] = {};
  Wyq16f h[2] = {};
  Wyq16s s[2] = {};
  EXPECT_EQ(wyqsConvert_16f32f(nullptr, f, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16f32f(h, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16f32f(h, f, 0), ErrSize);
  EXPECT_EQ(wyqsConvert_32f16f(nullptr, h, 0, RoundHalfAway), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_32f16f(f, h, 0, RoundHalfAway), ErrSize);
  // With pointers and size valid, the mode is the last thing that can fail.
  EXPECT_EQ(wyqsConvert_32f16f(f, h, 1, RoundHalfAway), ErrRoundMode);
  EXPECT_EQ(wyqsConvert_16s16f(s, nullptr, 1, RoundNear), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16s16f(s, h, -1, RoundHalfAway), ErrSize);
  EXPECT_EQ(wyqsConvert_16s16f(s, h, 1, RoundHalfAway), ErrRoundMode);
  EXPECT_EQ(wyqsConvert_16f16s_Sfs(h, nullptr, 1, RoundNear, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16f16s_Sfs(h, s, 0, RoundHalfAway, 0), ErrSize);
  // 77 is a marker: the refused call must leave the destination untouched.
  const Wyq16s before = s[0] = 77;
  EXPECT_EQ(wyqsConvert_16f16s_Sfs(h, s, 1, RoundHalfAway, 0), ErrRoundMode);
  EXPECT_EQ(s[0], before);
  // Other mode codes truncate.
  const Wyq16f x = 0x3E00;
  EXPECT_EQ(wyqsConvert_16f16s_Sfs(&x, s, 1, 3, 0), StatusOk);
  EXPECT_EQ(s[0], 1);
}

TEST(HalfConversion, BuildsAgree) {
  const int n = 4099;
  std::vector<Wyq32f> f(n);
  halfRangeFill(f.data(), n, 5);
  std::vector<Wyq16f> h(n);
  bitsFill<Wyq16f>()(h.data(), n, 6);
  std::vector<Wyq16s> s = randomVector<Wyq16s>(n, 7, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_16f32f", n,
      [&](decltype(&wyqsConvert_16f32f) fn, Wyq32f* o) { return fn(h.data(), o, n); }));
  for (RoundMode m : {RoundNear, RoundZero}) {
    // Starting at f[1] moves the source one element off the buffer's start, and n - 1 keeps the
    // last read inside it.
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_32f16f", n,
        [&](decltype(&wyqsConvert_32f16f) fn, Wyq16f* o) { return fn(f.data() + 1, o, n - 1, m); }));
    EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_16s16f", n,
        [&](decltype(&wyqsConvert_16s16f) fn, Wyq16f* o) { return fn(s.data(), o, n, m); }));
    for (int sf : {-20, 0, 4})
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_16f16s_Sfs", n,
          [&](decltype(&wyqsConvert_16f16s_Sfs) fn, Wyq16s* o) { return fn(h.data(), o, n, m, sf); }));
  }
}

}  // namespace
