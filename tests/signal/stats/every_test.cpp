// Element-wise extrema against the per-function rule written from the definition (which operand an
// ordered comparison that fails leaves: NaN and equal values, +0 against -0 included), on data full of
// edge values, at every tail length and offset, with a separate destination and with the destination
// equal to either source; the worked cases, status codes and build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// Rules as "the first operand is taken": the element is then copied as bits (a float returned by value
// passes the x87 stack in the 32-bit ABI, which would quiet a signalling NaN).
template <class T>
bool bigger(T a, T b) { return a > b; }
// Both rules are strict, so a tie or a NaN on either side gives false and the second operand is
// taken: (+0, -0) leaves -0, (NaN, 1) leaves 1 and (1, NaN) leaves NaN.
template <class T>
bool smaller(T a, T b) { return a < b; }

// Which source the destination shares its memory with; None writes to a third buffer.
enum class Alias { None, First, Second };

// fn takes its length as uint32_t and rule answers whether a[i] is taken over b[i]. A failed
// ASSERT_ leaves only this helper, so the calls that follow it in the test still run, and the
// trace tells which function failed.
template <class T>
void checkThree(StatusCode (*fn)(const T*, const T*, T*, uint32_t), bool (*rule)(T, T), const char* name) {
  SCOPED_TRACE(name);
  for (int len : lengths())
    for (int off : offsets()) {
      // Lengths above kTailMax run only at offsets that leave 5 modulo 16; the full offset sweep
      // is kept for the short lengths.
      if (len > kTailMax && off % 16 != 5) continue;
      for (Alias alias : {Alias::None, Alias::First, Alias::Second}) {
        // The multipliers give the three buffers different offsets for most values of off: 5
        // places them at 5, 35 and 15.
        SentinelBuffer<T> a(len, off), b(len, (off * 7) % 64), d(len, (off * 3) % 64);
        // The two seeds would be equal only if 14 * off were -1, so no case draws both sources
        // from one seed.
        const auto va = randomVector<T>(len, len + 31 * off, 0.3), vb = randomVector<T>(len, len + 17 * off + 1, 0.3);
        std::memcpy(a.data(), va.data(), len * sizeof(T));
        std::memcpy(b.data(), vb.data(), len * sizeof(T));
        std::vector<T> want(len);
        // The expected result comes from va and vb, not from the buffers, because an aliased call
        // overwrites one of its own sources.
        for (int i = 0; i < len; ++i) std::memcpy(&want[i], rule(va[i], vb[i]) ? &va[i] : &vb[i], sizeof(T));
        T* dst = alias == Alias::First ? a.data() : alias == Alias::Second ? b.data() : d.data();
        ASSERT_EQ(fn(a.data(), b.data(), dst, len), StatusOk);
        // Bits are compared because == would accept +0 for -0 and reject a NaN that is right.
        ASSERT_TRUE(equalBits(dst, want.data(), len)) << "len " << len << " off " << off;
        EXPECT_TRUE(a.intact() && b.intact() && d.intact());
      }
    }
}

// In place: rule(src, srcDst) gives the new srcDst.
template <class T, class L>
void checkInPlace(StatusCode (*fn)(const T*, T*, L), bool (*rule)(T, T), const char* name) {
  // L is the length type of the tested function, which has to match for the pointer to convert:
  // uint32_t for the 64f forms, int32_t for the others.
  SCOPED_TRACE(name);
  for (int len : lengths())
    for (int off : offsets()) {
      if (len > kTailMax && off % 16 != 5) continue;
      SentinelBuffer<T> s(len, off), sd(len, (off * 5) % 64);
      const auto vs = randomVector<T>(len, len + 13 * off, 0.3), vd = randomVector<T>(len, len + 11 * off + 2, 0.3);
      std::memcpy(s.data(), vs.data(), len * sizeof(T));
      std::memcpy(sd.data(), vd.data(), len * sizeof(T));
      std::vector<T> want(len);
      // vd still holds the old destination after the call has replaced the contents of sd, so the
      // rule is applied to the vectors.
      for (int i = 0; i < len; ++i) std::memcpy(&want[i], rule(vs[i], vd[i]) ? &vs[i] : &vd[i], sizeof(T));
      ASSERT_EQ(fn(s.data(), sd.data(), len), StatusOk);
      ASSERT_TRUE(equalBits(sd.data(), want.data(), len)) << "len " << len << " off " << off;
      EXPECT_TRUE(s.intact() && sd.intact());
    }
}

// In place: whether src is taken over srcDst.
bool minDstFirst(Wyq64f src, Wyq64f dst) { return !(dst < src); }
// A tie or a NaN on either side keeps srcDst, since src must be strictly larger to replace it.
template <class T>
bool maxKeep(T src, T dst) { return src > dst; }
template <class T>
bool minKeep(T src, T dst) { return src < dst; }

TEST(Every, ThreeArrayFormsEveryLengthOffsetAndAlias) {
  checkThree<Wyq8u>(wyqsMaxEvery_8u, bigger, "MaxEvery_8u");
  checkThree<Wyq16u>(wyqsMaxEvery_16u, bigger, "MaxEvery_16u");
  checkThree<Wyq32f>(wyqsMaxEvery_32f, bigger, "MaxEvery_32f");
  checkThree<Wyq64f>(wyqsMaxEvery_64f, bigger, "MaxEvery_64f");
  checkThree<Wyq8u>(wyqsMinEvery_8u, smaller, "MinEvery_8u");
  checkThree<Wyq16u>(wyqsMinEvery_16u, smaller, "MinEvery_16u");
  checkThree<Wyq32f>(wyqsMinEvery_32f, smaller, "MinEvery_32f");
  checkThree<Wyq64f>(wyqsMinEvery_64f, smaller, "MinEvery_64f");
}

TEST(Every, InPlaceFormsEveryLengthAndOffset) {
  checkInPlace<Wyq8u, int32_t>(wyqsMaxEvery_8u_I, maxKeep, "MaxEvery_8u_I");
  checkInPlace<Wyq16s, int32_t>(wyqsMaxEvery_16s_I, maxKeep, "MaxEvery_16s_I");
  checkInPlace<Wyq16u, int32_t>(wyqsMaxEvery_16u_I, maxKeep, "MaxEvery_16u_I");
  checkInPlace<Wyq32s, int32_t>(wyqsMaxEvery_32s_I, maxKeep, "MaxEvery_32s_I");
  checkInPlace<Wyq32f, int32_t>(wyqsMaxEvery_32f_I, maxKeep, "MaxEvery_32f_I");
  checkInPlace<Wyq64f, uint32_t>(wyqsMaxEvery_64f_I, maxKeep, "MaxEvery_64f_I");
  checkInPlace<Wyq8u, int32_t>(wyqsMinEvery_8u_I, minKeep, "MinEvery_8u_I");
  checkInPlace<Wyq16s, int32_t>(wyqsMinEvery_16s_I, minKeep, "MinEvery_16s_I");
  checkInPlace<Wyq16u, int32_t>(wyqsMinEvery_16u_I, minKeep, "MinEvery_16u_I");
  checkInPlace<Wyq32s, int32_t>(wyqsMinEvery_32s_I, minKeep, "MinEvery_32s_I");
  checkInPlace<Wyq32f, int32_t>(wyqsMinEvery_32f_I, minKeep, "MinEvery_32f_I");
  // The one in-place form with the opposite rule: srcDst stays only if it is strictly smaller, so
  // a tie or a NaN on either side takes src.
  checkInPlace<Wyq64f, uint32_t>(wyqsMinEvery_64f_I, minDstFirst, "MinEvery_64f_I");
}

TEST(Every, WorkedCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both pairs have one value above 127: read as signed bytes, 200 would be -56 and lose to 100.
  const Wyq8u a8[2] = {200, 5}, b8[2] = {100, 250};
  Wyq8u d8[2];
  ASSERT_EQ(wyqsMaxEvery_8u(a8, b8, d8, 2), StatusOk);
  EXPECT_TRUE(d8[0] == 200 && d8[1] == 250);
  // 65535 read as a signed value would be -1 and wrongly win the minimum against 1.
  const Wyq16u a16[2] = {65535, 0}, b16[2] = {1, 2};
  Wyq16u d16[2];
  ASSERT_EQ(wyqsMinEvery_16u(a16, b16, d16, 2), StatusOk);
  EXPECT_TRUE(d16[0] == 1 && d16[1] == 0);
  Wyq16s s16 = -32768, sd16 = -1;
  ASSERT_EQ(wyqsMaxEvery_16s_I(&s16, &sd16, 1), StatusOk);
  EXPECT_EQ(sd16, -1);
  // A comparison made by subtracting would fail here: INT32_MIN - 5 wraps to a large positive
  // number in 32 bits.
  Wyq32s s32 = INT32_MIN, sd32 = 5;
  ASSERT_EQ(wyqsMinEvery_32s_I(&s32, &sd32, 1), StatusOk);
  EXPECT_EQ(sd32, INT32_MIN);
  // +0 > -0 is false, so the second operand, -0, is the answer; r == 0 holds for either zero and
  // only signbit tells them apart.
  const Wyq32f pz = 0.0f, nz = -0.0f, one = 1.0f;
  Wyq32f r;
  ASSERT_EQ(wyqsMaxEvery_32f(&pz, &nz, &r, 1), StatusOk);
  EXPECT_TRUE(r == 0 && std::signbit(r));
  ASSERT_EQ(wyqsMaxEvery_32f(&nan, &one, &r, 1), StatusOk);
  EXPECT_EQ(r, 1.0f);
  ASSERT_EQ(wyqsMaxEvery_32f(&one, &nan, &r, 1), StatusOk);
  EXPECT_TRUE(std::isnan(r));
  // The in-place maximum keeps 1 against a NaN source, as NaN > 1 is false.
  r = 1.0f;
  ASSERT_EQ(wyqsMaxEvery_32f_I(&nan, &r, 1), StatusOk);
  EXPECT_EQ(r, 1.0f);
  // With minDstFirst as the rule a NaN source replaces 1.0, and below -0 replaces +0, because
  // neither destination is strictly smaller than its source.
  const Wyq64f dn = std::numeric_limits<double>::quiet_NaN(), dnz = -0.0;
  Wyq64f dr = 1.0;
  ASSERT_EQ(wyqsMinEvery_64f_I(&dn, &dr, 1), StatusOk);
  EXPECT_TRUE(std::isnan(dr));
  dr = 0.0;
  ASSERT_EQ(wyqsMinEvery_64f_I(&dnz, &dr, 1), StatusOk);
  EXPECT_TRUE(dr == 0 && std::signbit(dr));
}

TEST(Every, StatusCodesInCheckOrder) {
  Wyq8u a[2] = {1, 2}, d[2] = {7, 7};
  Wyq16s h[2] = {1, 2};
  Wyq64f x[1] = {1}, y[1] = {2};
  // The length is 0 as well, so this fixes that null pointers are reported before a bad size.
  EXPECT_EQ(wyqsMaxEvery_8u(nullptr, a, d, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMaxEvery_8u(a, a, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsMaxEvery_8u(a, a, d, 0), ErrSize);
  EXPECT_EQ(wyqsMinEvery_16s_I(h, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqsMinEvery_16s_I(h, h, -1), ErrSize);
  // The length is unsigned in this form, so zero is the size to reject; the int32_t form above
  // also has to reject -1.
  EXPECT_EQ(wyqsMinEvery_64f_I(x, y, 0), ErrSize);
  EXPECT_TRUE(d[0] == 7 && d[1] == 7 && y[0] == 2);
}

TEST(Every, BuildsAgree) {
  // 1031 is 1024 + 7, so steps of 8, 16 or 32 elements all leave a tail of seven.
  const int n = 1031;
  const auto a = randomVector<Wyq32f>(n, 1, 0.3), b = randomVector<Wyq32f>(n, 2, 0.3);
  const auto c = randomVector<Wyq16u>(n, 3), e = randomVector<Wyq16u>(n, 4);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMinEvery_32f", n, [&](decltype(&wyqsMinEvery_32f) fn, Wyq32f* o) {
    return fn(a.data(), b.data(), o, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMaxEvery_16u_I", n, [&](decltype(&wyqsMaxEvery_16u_I) fn, Wyq16u* o) {
    // The function works in place, so its destination is loaded from e inside the callback, which
    // gives each call the same starting data.
    std::memcpy(o, e.data(), n * 2);
    return fn(c.data(), o, n);
  }));
}

}  // namespace
