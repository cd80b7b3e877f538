// Dot products through every deliverable: exact integer products and their scaling, the double-
// accumulated integer forms under a changed rounding mode, float and double forms against references
// that follow the documented groupings (so the bits are checked), at every length and offset, the
// worked values, the argument checks and the builds' agreement.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "signal/stats/stats_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

int32_t scaledEven(int64_t p, int sf) {
  // Clamping the factor does not change a result: at 80 any 64-bit sum scales below one half and
  // gives 0, and at -40 any nonzero sum is already past the 32-bit limits.
  long double v = std::ldexp(static_cast<long double>(p), -std::max(-40, std::min(sf, 80)));
  if (v > 2147483647.0L) return 2147483647;
  if (v < -2147483648.0L) return INT32_MIN;
  // The limits were tested first, so the rounded value fits the cast. nearbyint follows the
  // current rounding mode, which must be nearest-even here: p = 5 with sf = 1 gives 2.5 and then
  // 2.
  return static_cast<int32_t>(std::nearbyint(v));
}

// Group g of four products to accumulator g mod 4 while 32 or more remain, then 16, 8, 4, 2, 1 by the
// bits of the remaining count (16 over accumulators 1-4, 8 over 1-2, 4 to 1, a pair and a single to 1).
float dot32fRef(const float* a, const float* b, size_t n) {
  float acc[4][4] = {};
  size_t i = 0;
  // Adds four consecutive products to the four lanes of accumulator k and advances i, so the order
  // of the group calls fixes which elements each lane receives.
  auto group = [&](int k) {
    for (int l = 0; l < 4; ++l) acc[k][l] += a[i + l] * b[i + l];
    i += 4;
  };
  while (n - i >= 32)
    for (int g = 0; g < 8; ++g) group(g % 4);
  // Each step consumes exactly the count its bit stands for, so the lower bits of n - i are
  // unchanged for the next test. With n = 47, one block of 32 leaves 15, taken as 8, 4, 2 and 1.
  if ((n - i) & 16)
    for (int g = 0; g < 4; ++g) group(g);
  if ((n - i) & 8) {
    group(0);
    group(1);
  }
  if ((n - i) & 4) group(0);
  if ((n - i) & 2) {
    acc[0][0] += a[i] * b[i];
    acc[0][1] += a[i + 1] * b[i + 1];
    i += 2;
  }
  if (i < n) acc[0][0] += a[i] * b[i];
  float l[4];
  // Accumulators are combined lane by lane first, and then the odd lanes are added to the even
  // ones. Float addition is not associative, so another order could change the last bits and fail
  // the equality checks.
  for (int k = 0; k < 4; ++k) l[k] = (acc[0][k] + acc[1][k]) + (acc[2][k] + acc[3][k]);
  return (l[1] + l[3]) + (l[0] + l[2]);
}

double dot32f64fRef(const float* a, const float* b, size_t n) {
  double s[3] = {};
  // Elements 0 and 3 of every whole block of four share the first sum. The tail alternates between
  // the first two sums: for n = 7, elements 4, 5 and 6 go to sums 0, 1 and 0. The products are
  // exact in double, so only the additions round.
  const int slot[4] = {0, 1, 2, 0};
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < n; ++i) s[i < whole ? slot[i % 4] : (i - whole) % 2] += double(a[i]) * b[i];
  return (s[0] + s[1]) + s[2];
}

TEST(DotProd, IntegerProductsAreExact) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    // Twice n values are drawn because the complex forms read n pairs of re and im from the same
    // buffers; the purely real forms use the first n.
    const auto a = randomVector<Wyq16s>(2 * n, 3u * len + off, 0.4), b = randomVector<Wyq16s>(2 * n, 5u * len, 0.4);
    // The offset of b is derived from that of a, for instance 15 for 5 and 26 for 30, so one sweep
    // also covers operands placed differently from each other.
    Placed<Wyq16s> pa(a, off), pb(b, (off * 3) % 64);
    int64_t p = 0, cre = 0, cim = 0, mre = 0, mim = 0;
    for (size_t i = 0; i < n; ++i) {
      p += int64_t{a[i]} * b[i];
      // mre and mim are the real-by-complex sums, cre and cim the complex-by-complex ones without
      // conjugation. Widening one factor to 64 bits before multiplying keeps each product and sum
      // exact.
      mre += int64_t{a[i]} * b[2 * i];
      mim += int64_t{a[i]} * b[2 * i + 1];
      cre += int64_t{a[2 * i]} * b[2 * i] - int64_t{a[2 * i + 1]} * b[2 * i + 1];
      cim += int64_t{a[2 * i]} * b[2 * i + 1] + int64_t{a[2 * i + 1]} * b[2 * i];
    }
    Wyq64s r = 0;
    ASSERT_EQ(wyqsDotProd_16s64s(pa.data(), pb.data(), len, &r), StatusOk);
    ASSERT_EQ(r, p) << "len " << len << " off " << off;
    float f = 0;
    ASSERT_EQ(wyqsDotProd_16s32f(pa.data(), pb.data(), len, &f), StatusOk);
    // The float form is expected to equal the exact sum rounded once, which rules out accumulating
    // in float.
    ASSERT_EQ(f, static_cast<float>(p));
    for (int sf : {0, 1, 7, -3}) {
      Wyq32s s = 0;
      ASSERT_EQ(wyqsDotProd_16s32s_Sfs(pa.data(), pb.data(), len, &s, sf), StatusOk);
      ASSERT_EQ(s, scaledEven(p, sf)) << "len " << len << " sf " << sf;
    }
    Wyq64sc c{};
    ASSERT_EQ(wyqsDotProd_16s16sc64sc(pa.data(), reinterpret_cast<const Wyq16sc*>(pb.data()), len, &c), StatusOk);
    ASSERT_EQ(c.re, mre);
    ASSERT_EQ(c.im, mim);
    ASSERT_EQ(wyqsDotProd_16sc64sc(reinterpret_cast<const Wyq16sc*>(pa.data()),
                                   reinterpret_cast<const Wyq16sc*>(pb.data()), len, &c), StatusOk);
    ASSERT_EQ(c.re, cre);
    ASSERT_EQ(c.im, cim);
  }, 9);
}

TEST(DotProd, DoubleAccumulatedIntegerForms) {
  for (int len : lengths()) {
    const size_t n = static_cast<size_t>(len);
    const auto a = randomVector<Wyq16s>(n, 3u * len, 0.3);
    const auto b = randomVector<Wyq32s>(n, 5u * len, 0.3);
    const auto c = randomVector<Wyq32s>(n, 7u * len, 0.3);
    // int16 x int32: pairs of eight-product steps to A and B, the rest to lane 0 of A.
    double pa[2] = {}, pb[2] = {};
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) ((k / 2) % 2 ? pb : pa)[k % 2] += double(a[i + k]) * b[i + k];
    for (; i < n; ++i) pa[0] += double(a[i]) * b[i];
    const double t16 = (pa[0] + pb[0]) + (pa[1] + pb[1]);
    double qa[2] = {}, qb[2] = {};
    // The loop runs while 12 or more remain but takes only 6, so for n of at least 12 it leaves 6
    // to 11 elements for the single lane: n = 17 leaves 11 and n = 18 leaves 6. Shorter inputs go
    // there entirely. The split matters because a 32 by 32 bit product can need more than 53 bits
    // and be rounded.
    for (i = 0; n - i >= 12; i += 6)
      for (int k = 0; k < 6; ++k) ((k / 2) == 1 ? qb : qa)[k % 2] += double(b[i + k]) * c[i + k];
    for (; i < n; ++i) qa[0] += double(b[i]) * c[i];
    const double t32 = (qa[0] + qb[0]) + (qa[1] + qb[1]);
    for (int sf : {0, 5, 40, -2}) {
      auto want = [sf](double t) {
        // Multiplying by a power of two only moves the exponent, so the sole rounding after
        // accumulation is the final nearbyint. The factors tried here all lie inside the clamp.
        const double v = t * std::ldexp(1.0, -std::max(-31, std::min(sf, 93)));
        return v > 2147483647.0 ? 2147483647 : v < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(std::nearbyint(v));
      };
      Wyq32s r = 0;
      ASSERT_EQ(wyqsDotProd_16s32s32s_Sfs(a.data(), b.data(), len, &r, sf), StatusOk);
      ASSERT_EQ(r, want(t16)) << "len " << len << " sf " << sf;
      ASSERT_EQ(wyqsDotProd_32s_Sfs(b.data(), c.data(), len, &r, sf), StatusOk);
      ASSERT_EQ(r, want(t32)) << "len " << len << " sf " << sf;
    }
  }
  // Toward zero in the caller's environment: still nearest-even inside, and the mode survives.
  const Wyq32s x[] = {3, 5, 7}, one[] = {1, 1, 1};
  const Wyq16s x16[] = {3, 5, 7};
  // Truncation would turn 1.5 and 1.875 into 1, so the first and third calls tell the modes apart;
  // 8/4 is exact in either mode.
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  Wyq32s r1 = 0, r2 = 0, r3 = 0;
  const StatusCode s1 = wyqsDotProd_32s_Sfs(x, one, 1, &r1, 1);     // 1.5 -> 2
  const StatusCode s2 = wyqsDotProd_16s32s32s_Sfs(x16, one, 2, &r2, 2);  // 2 -> 2
  const StatusCode s3 = wyqsDotProd_32s_Sfs(x, one, 3, &r3, 3);     // 15/8 = 1.875 -> 2
  // The mode is read before it is reset, and it is reset before the expectations run, so neither
  // they nor later tests execute under truncation. Statuses and results are kept in locals for
  // that reason.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(s1, StatusOk);
  EXPECT_EQ(s2, StatusOk);
  EXPECT_EQ(s3, StatusOk);
  EXPECT_EQ(r1, 2);
  EXPECT_EQ(r2, 2);
  EXPECT_EQ(r3, 2);
  EXPECT_EQ(mode, FE_TOWARDZERO);
}

TEST(DotProd, FloatFormsFollowTheirGroupings) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    const auto a = spreadValues<float>(2 * n, 3u * len), b = spreadValues<float>(2 * n, 5u * len + 1);
    const auto da = spreadValues<double>(2 * n, 7u * len), db = spreadValues<double>(2 * n, 11u * len);
    Placed<float> pa(a, off), pb(b, (off * 5) % 64);
    Placed<double> qa(da, off), qb(db, (off * 5) % 64);
    float f = 0;
    ASSERT_EQ(wyqsDotProd_32f(pa.data(), pb.data(), len, &f), StatusOk);
    // The comparison is exact, with no tolerance, so the reference has to reproduce the order of
    // additions and not merely the mathematical sum.
    ASSERT_EQ(f, dot32fRef(a.data(), b.data(), n)) << "len " << len << " off " << off;
    double d = 0;
    ASSERT_EQ(wyqsDotProd_32f64f(pa.data(), pb.data(), len, &d), StatusOk);
    ASSERT_EQ(d, dot32f64fRef(a.data(), b.data(), n)) << "len " << len;

    // Real by complex, single: pair p to accumulator p mod 2 (complex lane k mod 2), an odd last element
    // to lane 0 of the first; double: in order.
    float acc[2][2][2] = {};
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t whole = n / 2 * 2;
      // With n = 5, elements 0 and 1 fill the lanes of the first accumulator, 2 and 3 those of the
      // second, and 4 joins lane 0 of the first. The last index of acc separates the real and
      // imaginary parts.
      const int s = i < whole ? (i / 2) % 2 : 0, lane = i < whole ? i % 2 : 0;
      acc[s][lane][0] += a[i] * b[2 * i];
      acc[s][lane][1] += a[i] * b[2 * i + 1];
      re += double(a[i]) * b[2 * i];
      im += double(a[i]) * b[2 * i + 1];
    }
    Wyq32fc c{};
    const auto* bc = reinterpret_cast<const Wyq32fc*>(pb.data());
    const auto* ac = reinterpret_cast<const Wyq32fc*>(pa.data());
    ASSERT_EQ(wyqsDotProd_32f32fc(pa.data(), bc, len, &c), StatusOk);
    // The two accumulators are added within each lane before the lanes are added together.
    ASSERT_EQ(c.re, (acc[0][0][0] + acc[1][0][0]) + (acc[0][1][0] + acc[1][1][0])) << "len " << len;
    ASSERT_EQ(c.im, (acc[0][0][1] + acc[1][0][1]) + (acc[0][1][1] + acc[1][1][1])) << "len " << len;
    Wyq64fc w{};
    ASSERT_EQ(wyqsDotProd_32f32fc64fc(pa.data(), bc, len, &w), StatusOk);
    ASSERT_EQ(w.re, re);
    ASSERT_EQ(w.im, im);

    // Complex by complex.
    float rr[2] = {}, ri[2] = {}, ii[2] = {}, ir[2] = {};
    double wre = 0, wim = 0;
    for (size_t i = 0; i < n; ++i) {
      const float ar = a[2 * i], ai = a[2 * i + 1], br = b[2 * i], bi = b[2 * i + 1];
      // The four kinds of partial product are kept in separate sums, split by element parity, and
      // the subtraction for the real part happens only at the end. The double form below instead
      // adds and subtracts element by element in one running sum.
      rr[i % 2] += ar * br;
      ri[i % 2] += ar * bi;
      ii[i % 2] += ai * bi;
      ir[i % 2] += ai * br;
      wre = (wre + double(ar) * br) - double(ai) * bi;
      wim = (wim + double(ai) * br) + double(ar) * bi;
    }
    ASSERT_EQ(wyqsDotProd_32fc(ac, bc, len, &c), StatusOk);
    ASSERT_EQ(c.re, (rr[0] - ii[0]) + (rr[1] - ii[1])) << "len " << len;
    ASSERT_EQ(c.im, (ri[0] + ir[0]) + (ri[1] + ir[1])) << "len " << len;
    ASSERT_EQ(wyqsDotProd_32fc64fc(ac, bc, len, &w), StatusOk);
    ASSERT_EQ(w.re, wre);
    ASSERT_EQ(w.im, wim);

    // Doubles.
    double s[4] = {}, er[2] = {}, ei[2] = {}, xr[2] = {}, xi[2] = {};
    const size_t whole = n / 4 * 4;
    for (size_t i = 0; i < n; ++i) {
      // The tail restarts at the first lane and uses two lanes only: for n = 7, elements 4 and 6
      // go to lane 0 and 5 to lane 1.
      s[i < whole ? i % 4 : (i - whole) % 2] += da[i] * db[i];
      er[i % 2] += da[i] * db[2 * i];
      ei[i % 2] += da[i] * db[2 * i + 1];
      const double ar = da[2 * i], ai = da[2 * i + 1], br = db[2 * i], bi = db[2 * i + 1];
      xr[i % 2] = (xr[i % 2] + ar * br) - ai * bi;
      // Here ar * bi is added before ai * br, the reverse of the order in wim above. Products of
      // doubles are themselves rounded, so both the order and the parity split can show in the
      // result.
      xi[i % 2] = (xi[i % 2] + ar * bi) + ai * br;
    }
    ASSERT_EQ(wyqsDotProd_64f(qa.data(), qb.data(), len, &d), StatusOk);
    ASSERT_EQ(d, (s[0] + s[1]) + (s[2] + s[3])) << "len " << len;
    ASSERT_EQ(wyqsDotProd_64f64fc(qa.data(), reinterpret_cast<const Wyq64fc*>(qb.data()), len, &w), StatusOk);
    ASSERT_EQ(w.re, er[0] + er[1]);
    ASSERT_EQ(w.im, ei[0] + ei[1]);
    ASSERT_EQ(wyqsDotProd_64fc(reinterpret_cast<const Wyq64fc*>(qa.data()),
                               reinterpret_cast<const Wyq64fc*>(qb.data()), len, &w), StatusOk);
    ASSERT_EQ(w.re, xr[0] + xr[1]) << "len " << len;
    ASSERT_EQ(w.im, xi[0] + xi[1]) << "len " << len;
  }, 11);
}

TEST(DotProd, WorkedValues) {
  const Wyq16s m[] = {-32768, -32768}, three[] = {3}, five[] = {5}, unit[] = {1}, big[] = {32767, 32767, 32767, 32767};
  Wyq64s r = 0;
  EXPECT_EQ(wyqsDotProd_16s64s(m, m, 2, &r), StatusOk);
  // Two products of 2^30 add up to 2^31, one more than a 32-bit result can hold. The same input
  // therefore saturates at factor 0 further down and gives 2^30 at factor 1.
  EXPECT_EQ(r, 2147483648LL);
  Wyq32s s = 0;
  // Both ties go to 2, since 1.5 rounds up to even and 2.5 rounds down to even; rounding halves
  // away from zero would give 3 for the second.
  const std::pair<const Wyq16s*, int> tie[] = {{three, 2}, {five, 2}};
  for (auto [p, want] : tie) {
    EXPECT_EQ(wyqsDotProd_16s32s_Sfs(p, unit, 1, &s, 1), StatusOk);
    EXPECT_EQ(s, want);
  }
  EXPECT_EQ(wyqsDotProd_16s32s_Sfs(m, m, 2, &s, 0), StatusOk);
  EXPECT_EQ(s, 2147483647);
  EXPECT_EQ(wyqsDotProd_16s32s_Sfs(m, m, 2, &s, 1), StatusOk);
  EXPECT_EQ(s, 1073741824);
  // The sum 4294705156 itself exceeds 32 bits, yet it must be scaled before saturation: divided by
  // 2^40 it is far below one half and gives 0.
  EXPECT_EQ(wyqsDotProd_16s32s_Sfs(big, big, 4, &s, 40), StatusOk);
  EXPECT_EQ(s, 0);
  const Wyq32s maxv[] = {2147483647}, two[] = {2};
  // The product is 4294967294. It saturates at factor 0, is exactly 2147483647 at factor 1, and at
  // factor 2 becomes 1073741823.5, a tie that goes to the even 1073741824.
  for (auto [sf, want] : {std::pair{0, 2147483647}, std::pair{1, 2147483647}, std::pair{2, 1073741824}}) {
    EXPECT_EQ(wyqsDotProd_32s_Sfs(maxv, two, 1, &s, sf), StatusOk);
    EXPECT_EQ(s, want) << sf;
  }
  const Wyq32fc x[] = {{1, 2}}, y[] = {{3, 4}};
  Wyq32fc c{};
  EXPECT_EQ(wyqsDotProd_32fc(x, y, 1, &c), StatusOk);
  // (1 + 2i)(3 + 4i) = -5 + 10i; conjugating either factor would give a real part of 11.
  EXPECT_EQ(c.re, -5.0f);
  EXPECT_EQ(c.im, 10.0f);
  const float f1[] = {16777216.0f, 1.0f}, f2[] = {1.0f, 1.0f};
  double d = 0;
  EXPECT_EQ(wyqsDotProd_32f64f(f1, f2, 2, &d), StatusOk);
  // 2^24 + 1 has no float representation, so this value requires accumulation in double.
  EXPECT_EQ(d, 16777217.0);
  const double e1[] = {1e16, 1, -1e16}, e2[] = {1, 1, 1};
  EXPECT_EQ(wyqsDotProd_64f(e1, e2, 3, &d), StatusOk);
  // Adding strictly in order would lose the 1, because doubles near 1e16 are 2 apart, and give 0.
  // With fewer than four elements, the first and third products share a lane and cancel, while the
  // 1 waits in the other lane.
  EXPECT_EQ(d, 1.0);
}

TEST(DotProd, ArgumentChecksInOrder) {
  const float f[1] = {1};
  const Wyq16s h[1] = {1};
  float r;
  Wyq32s s;
  // The null first operand comes with length 0, so this expects the pointer error to win over the
  // size error; the last call repeats that for a null second operand.
  EXPECT_EQ(wyqsDotProd_32f(nullptr, f, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsDotProd_32f(f, nullptr, 1, &r), ErrNullPointer);
  EXPECT_EQ(wyqsDotProd_32f(f, f, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsDotProd_32f(f, f, 0, &r), ErrSize);
  EXPECT_EQ(wyqsDotProd_16s32s_Sfs(h, h, -1, &s, 0), ErrSize);
  EXPECT_EQ(wyqsDotProd_16s32s32s_Sfs(h, nullptr, 0, &s, 0), ErrNullPointer);
}

TEST(DotProd, BuildsAgree) {
  // In terms of dot32fRef, 17 is a group of 16 plus a single, 33 a full block plus a single, and
  // 4131 is 129 full blocks plus a pair and a single.
  for (int len : {1, 8, 17, 33, 64, 131, 4096 + 35}) {
    const auto a = spreadValues<float>(2 * len, len), b = spreadValues<float>(2 * len, len + 1);
    for (int off : {0, 4, 12}) {
      Placed<float> pa(a, off), pb(b, 8);
      // The count of 1 is the number of output elements, since a dot product yields one value
      // whatever the input length.
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDotProd_32f", 1, [&](decltype(&wyqsDotProd_32f) fn, Wyq32f* out) {
        return fn(pa.data(), pb.data(), len, out);
      }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDotProd_32fc", 1, [&](decltype(&wyqsDotProd_32fc) fn, Wyq32fc* out) {
        return fn(reinterpret_cast<const Wyq32fc*>(pa.data()), reinterpret_cast<const Wyq32fc*>(pb.data()), len, out);
      }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsDotProd_32fc64fc", 1,
                              [&](decltype(&wyqsDotProd_32fc64fc) fn, Wyq64fc* out) {
                                return fn(reinterpret_cast<const Wyq32fc*>(pa.data()),
                                          reinterpret_cast<const Wyq32fc*>(pb.data()), len, out);
                              }));
    }
  }
}

}  // namespace
