// Widening conversions against the plain C conversions and exact scaled products (long double).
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

// Expected values come from static_cast, which rounds an inexact integer to nearest as long as the
// test runs in the default rounding mode.
template <class S, class D>
void expectPlainWidening(StatusCode (*fn)(const S*, D*, int)) {
  sweepRow<S, 1, D>(randomFill<S>(), fn, [](const S* s, D* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = static_cast<D>(s[i]);
  });
}

TEST(WideningConversion, PlainFormsMatchTheValueConversion) {
  expectPlainWidening(wyqsConvert_8s32f);
  expectPlainWidening(wyqsConvert_8u32f);
  expectPlainWidening(wyqsConvert_16s32f);
  expectPlainWidening(wyqsConvert_16u32f);
  // The one form in this group that can lose bits: a 32-bit integer may need 31 significant bits,
  // while a single holds 24.
  expectPlainWidening(wyqsConvert_32s32f);
  expectPlainWidening(wyqsConvert_32s64f);
  expectPlainWidening(wyqsConvert_8s16s);
  expectPlainWidening(wyqsConvert_16s32s);
  // 32f -> 64f over every class of single, NaN payloads and sign included.
  sweepRow<Wyq32f, 1, Wyq64f>(bitsFill<Wyq32f>(), wyqsConvert_32f64f, [](const Wyq32f* s, Wyq64f* w, int n) {
    for (int i = 0; i < n; ++i) {
      uint32_t u;
      std::memcpy(&u, &s[i], 4);
      if ((u & 0x7FFFFFFFu) > 0x7F800000u) {  // quiet NaN, same sign, payload moved to the top
        // The 22 bits below the single's quiet bit move up by 29, the difference between 52 and 23
        // fraction bits, and the quiet bit is set whether or not the source had it. The signalling
        // pattern 0x7F800001 becomes 0x7FF8000020000000.
        const uint64_t b = (static_cast<uint64_t>(u & 0x80000000u) << 32) | 0x7FF8000000000000ull |
                           (static_cast<uint64_t>(u & 0x3FFFFFu) << 29);
        std::memcpy(&w[i], &b, 8);
      } else {
        w[i] = static_cast<double>(s[i]);
      }
    }
  });
}

// sf clamped to [lo, hi]; the exact product rounded once to D.
template <class S, class D>
void expectScaled(StatusCode (*fn)(const S*, D*, int, int), int lo, int hi) {
  for (int sf : {-3000, lo - 1, lo, -5, -1, 0, 1, 3, 31, hi, hi + 1, 3000}) {
    SCOPED_TRACE(sf);
    const int c = sf < lo ? lo : (sf > hi ? hi : sf);
    // The library receives the raw sf and the reference the clamped c, so outside the limits the
    // two agree only if the library clamps by itself.
    sweepRow<S, 1, D>(randomFill<S>(0.3), [fn, sf](const S* s, D* d, int n) { return fn(s, d, n, sf); },
        [c](const S* s, D* w, int n) {
          // The integer is rounded to D first and then scaled by a power of two. With the limits
          // used below the scaling is exact, so a second rounding cannot creep in.
          for (int i = 0; i < n; ++i) w[i] = static_cast<D>(std::ldexp(static_cast<D>(s[i]), -c));
        }, sf == 3 ? Shape::Full : Shape::Light);
  }
}

// These limits keep each non-zero result finite and normal. The largest magnitudes give 2^15 *
// 2^112 = 2^31 * 2^96 = 2^127 in single and 2^1023 in double, and a source of 1 ends at 2^-126 or
// 2^-1022.
TEST(WideningConversion, ScaledFormsClampTheScaleFactor) {
  expectScaled(wyqsConvert_16s32f_Sfs, -112, 126);
  expectScaled(wyqsConvert_16s64f_Sfs, -1008, 1022);
  expectScaled(wyqsConvert_32s32f_Sfs, -96, 126);
  expectScaled(wyqsConvert_32s64f_Sfs, -992, 1022);
}

TEST(WideningConversion, EdgeValues) {
  // 16777217 is 2^24 + 1, halfway between two singles, and the tie goes to the even 16777216.
  // 2147483647 lies nearer to 2^31 than to 2147483520, the single below it.
  const Wyq32s big[2] = {16777217, 2147483647};
  Wyq32f f[2];
  ASSERT_EQ(wyqsConvert_32s32f(big, f, 2), StatusOk);
  EXPECT_EQ(f[0], 16777216.0f);
  EXPECT_EQ(f[1], 2147483648.0f);
  // Under the caller's toward-zero field, which the conversion keeps.
  EXPECT_TRUE(keepsMxcsr(kMxcsrTowardZero, [&] { wyqsConvert_32s32f(big, f, 2); }));
  // Truncation leaves the first value as it was, so f[1] is what tells the two rounding modes
  // apart.
  EXPECT_EQ(f[0], 16777216.0f);
  EXPECT_EQ(f[1], 2147483520.0f);
  const Wyq8u u = 255;
  const Wyq8s s = -1;
  ASSERT_EQ(wyqsConvert_8u32f(&u, f, 1), StatusOk);
  EXPECT_EQ(f[0], 255.0f);
  ASSERT_EQ(wyqsConvert_8s32f(&s, f, 1), StatusOk);
  EXPECT_EQ(f[0], -1.0f);
  const Wyq16s m = -32768;
  // -32768 is -2^15, so sf 3 gives -2^12 and sf -112 gives -2^127. Without the clamp, -113 would
  // need -2^128, beyond the finite singles.
  for (auto c : {std::pair<int, float>{3, -4096.0f}, {-112, -0x1p127f}, {-113, -0x1p127f}}) {
    ASSERT_EQ(wyqsConvert_16s32f_Sfs(&m, f, 1, c.first), StatusOk);
    EXPECT_EQ(f[0], c.second) << c.first;
  }
  const Wyq32s one = 1;
  Wyq64f d;
  for (int sf : {1022, 2000}) {
    ASSERT_EQ(wyqsConvert_32s64f_Sfs(&one, &d, 1, sf), StatusOk);
    EXPECT_EQ(d, 0x1p-1022);
  }
  const Wyq32f specials[4] = {-0.0f, INFINITY, -INFINITY, -NAN};
  Wyq64f out[4];
  ASSERT_EQ(wyqsConvert_32f64f(specials, out, 4), StatusOk);
  EXPECT_TRUE(std::signbit(out[0]) && out[0] == 0.0);
  EXPECT_EQ(out[1], INFINITY);
  EXPECT_EQ(out[2], -INFINITY);
  EXPECT_TRUE(std::isnan(out[3]) && std::signbit(out[3]));
}

TEST(WideningConversion, ScaledIntegerFormsInPlaceAndOverlapping) {
  // Both element types take 4 bytes, so one buffer serves as source and destination. The reference
  // therefore stores the float's bits in an integer slot: 32 with sf 5 becomes 1.0f, or
  // 0x3F800000.
  sweepInPlace<Wyq32s>(randomFill<Wyq32s>(), [](Wyq32s* p, int n) {
    return wyqsConvert_32s32f_Sfs(p, reinterpret_cast<Wyq32f*>(p), n, 5);
  }, [](const Wyq32s* s, Wyq32s* w, int n) {
    for (int i = 0; i < n; ++i) {
      const float f = static_cast<float>(s[i]) * 0x1p-5f;
      std::memcpy(&w[i], &f, 4);
    }
  });
  // A 64f destination overlapping the source: element after element, each read before its store.
  for (int n : {3, 7, 40}) {
    std::vector<uint8_t> mem(16 * n + 64);
    std::vector<Wyq32s> v = randomVector<Wyq32s>(n, n);
    std::vector<uint8_t> want(mem.size());
    for (int shift : {0, 4, 8}) {
      std::memset(mem.data(), 0, mem.size());
      // Shift 4 puts s[0], and shift 8 puts s[0] and s[1], under the last double. For n = 3 and
      // shift 8, d[2] covers bytes 16 to 23, so a loop running from the last element down would
      // overwrite two inputs before reading them.
      std::memcpy(mem.data() + 8 * n - shift, v.data(), 4 * n);  // source inside the destination range
      std::memcpy(want.data(), mem.data(), mem.size());
      const size_t sOff = 8 * n - shift;
      for (int i = 0; i < n; ++i) {
        Wyq32s x;
        std::memcpy(&x, want.data() + sOff + 4 * i, 4);
        const double r = static_cast<double>(x) * 0.5;
        std::memcpy(want.data() + 8 * i, &r, 8);
      }
      ASSERT_EQ(wyqsConvert_32s64f_Sfs(reinterpret_cast<const Wyq32s*>(mem.data() + sOff),
                                       reinterpret_cast<Wyq64f*>(mem.data()), n, 1), StatusOk);
      EXPECT_EQ(std::memcmp(mem.data(), want.data(), mem.size()), 0) << n << " " << shift;
    }
  }
}

TEST(WideningConversion, StatusCodesInCheckOrder) {
  Wyq16s s[1] = {};
  Wyq32f f[1];
  EXPECT_EQ(wyqsConvert_16s32f(nullptr, f, 0), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16s32f(s, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16s32f(s, f, 0), ErrSize);
  EXPECT_EQ(wyqsConvert_16s32f_Sfs(s, nullptr, 0, 5), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_16s32f_Sfs(s, f, 0, 5), ErrSize);
  EXPECT_EQ(wyqsConvert_32s64f_Sfs(nullptr, nullptr, -1, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_8s16s(nullptr, nullptr, 0), ErrNullPointer);
  // The casts just supply non-null pointers of the right type. The call has to return before any
  // store, since f has room for half a double.
  EXPECT_EQ(wyqsConvert_32f64f(reinterpret_cast<Wyq32f*>(s), reinterpret_cast<Wyq64f*>(f), -5), ErrSize);
}

TEST(WideningConversion, BuildsAgree) {
  const int n = 3001;
  const auto i8 = randomVector<Wyq8s>(n, 1, 0.2);
  const auto u8 = randomVector<Wyq8u>(n, 2, 0.2);
  const auto i16 = randomVector<Wyq16s>(n, 3, 0.2);
  const auto u16 = randomVector<Wyq16u>(n, 4, 0.2);
  const auto i32 = randomVector<Wyq32s>(n, 5, 0.2);
  std::vector<Wyq32f> f32(n);
  bitsFill<Wyq32f>()(f32.data(), n, 6);
// The name serves as the string for buildsAgree and, through decltype, as the pointer type of fn.
// Reading starts at in[1] and ends at in[3000]; ##__VA_ARGS__ drops the comma for forms without a
// scale factor.
#define AGREE(name, in, Out, ...)                                                        \
  EXPECT_TRUE(buildsAgree("wyqsignal", #name, n,                                         \
      [&](decltype(&name) fn, Out* o) { return fn(in.data() + 1, o, n - 1, ##__VA_ARGS__); }))
  AGREE(wyqsConvert_8s32f, i8, Wyq32f);
  AGREE(wyqsConvert_8u32f, u8, Wyq32f);
  AGREE(wyqsConvert_16s32f, i16, Wyq32f);
  AGREE(wyqsConvert_16u32f, u16, Wyq32f);
  AGREE(wyqsConvert_32s32f, i32, Wyq32f);
  AGREE(wyqsConvert_32s64f, i32, Wyq64f);
  AGREE(wyqsConvert_8s16s, i8, Wyq16s);
  AGREE(wyqsConvert_16s32s, i16, Wyq32s);
  AGREE(wyqsConvert_32f64f, f32, Wyq64f);
  AGREE(wyqsConvert_16s32f_Sfs, i16, Wyq32f, 7);
  AGREE(wyqsConvert_16s64f_Sfs, i16, Wyq64f, -9);
  AGREE(wyqsConvert_32s32f_Sfs, i32, Wyq32f, 12);
  AGREE(wyqsConvert_32s64f_Sfs, i32, Wyq64f, -30);
#undef AGREE
}

}  // namespace
