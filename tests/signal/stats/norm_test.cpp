// Norms and norms of a difference through every deliverable: exact integer norms with their truncating
// scale factors, floating norms against references that follow the documented groupings (the bits are
// checked) at every length and offset, the complex L1 norms with subnormal magnitudes, the worked values,
// the argument checks and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/stats/stats_reference.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// Norms are non-negative, so only the upper end is clamped. The test comes before the cast because
// converting a floating value outside int32_t's range is undefined: 2.5 gives 2, while 4294967296
// gives 2147483647.
int32_t trunc32(long double v) { return v >= 2147483647.0L ? 2147483647 : static_cast<int32_t>(v); }
// V * 2^-sf truncated, saturated (int32 and int64 results).
int32_t scale32(uint64_t v, int sf) { return trunc32(std::ldexp(static_cast<long double>(v), -sf)); }
// ldexp changes the exponent alone, so the fraction survives until the cast drops it: 25 at sf 1
// is 12.5 and gives 12. A negative sf multiplies instead, and 3276700000 at sf -40 is about
// 3.6e21, which saturates.
int64_t scale64(uint64_t v, int sf) {
  const long double x = std::ldexp(static_cast<long double>(v), -sf);
  return x >= 9223372036854775807.0L ? INT64_MAX : static_cast<int64_t>(x);
}

// Real norms: groups of a 16-byte register alternate between two accumulators while two whole groups
// remain; the tail into the first in halving pieces; merged lane-wise and folded halves first.
template <class T, class Add, class Merge>
T realRef(const std::vector<T>& v, Add add, Merge merge) {
  // Lanes per 16-byte register: 4 for float, 2 for double. The accumulators below have room for 4,
  // so double leaves the upper two at zero and they are not read.
  const size_t kL = 16 / sizeof(T), n = v.size();
  // Zero is neutral both for sums and for maxima of magnitudes, so lanes that receive no element
  // don't affect the merge.
  T a[4] = {}, b[4] = {};
  size_t i = 0;
  for (; n - i >= 2 * kL; i += 2 * kL)
    for (size_t k = 0; k < kL; ++k) {
      a[k] = add(a[k], v[i + k]);
      b[k] = add(b[k], v[i + kL + k]);
    }
  // Fewer than two groups remain here, so each piece size is taken at most once. For 15 floats the
  // loop above takes 8, then pieces of 4, 2 and 1 follow; piece becomes 0 after 1 and ends the
  // loop.
  for (size_t piece = kL; piece >= 1; piece /= 2)
    if (n - i >= piece) {
      // A piece starts again at lane 0, so of 15 floats the last one is added to a[0], not to the
      // lane its index would suggest.
      for (size_t k = 0; k < piece; ++k) a[k] = add(a[k], v[i + k]);
      i += piece;
    }
  T l[4];
  for (size_t k = 0; k < kL; ++k) l[k] = merge(a[k], b[k]);
  // Four lanes fold as (l0, l2) with (l1, l3), two lanes directly. A plain left-to-right fold
  // could round differently and break the exact comparison.
  return kL == 4 ? merge(merge(l[0], l[2]), merge(l[1], l[3])) : merge(l[0], l[1]);
}

// Keeps the larger magnitude. On a tie the new magnitude is returned, which is the same value, and
// fabs turns -0 into +0 so the result carries no sign.
template <class T>
T maxAdd(T acc, T x) {
  return acc > std::fabs(x) ? acc : std::fabs(x);
}
// The accumulators already hold magnitudes, so merging compares them without fabs.
template <class T>
T maxMerge(T a, T b) {
  return a > b ? a : b;
}

// Forms the difference first and rounds it to T, so the same reference code serves both norm
// families. With diff false, y is not read and the result is a copy of x.
template <class T>
std::vector<T> differences(const std::vector<T>& x, const std::vector<T>& y, bool diff) {
  std::vector<T> d(x.size());
  for (size_t i = 0; i < x.size(); ++i) d[i] = diff ? static_cast<T>(x[i] - y[i]) : x[i];
  return d;
}

// The maximum, the sum and the sum of squares are gathered in 64-bit integers, so nothing is
// rounded before the final conversion. The same three numbers then give the expected float, int32
// and int64 results for all scale factors.
TEST(Norm, IntegerNormsAreExact) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    const auto x = randomVector<Wyq16s>(n, 3u * len + off, 0.4), y = randomVector<Wyq16s>(n, 5u * len, 0.4);
    // The second array gets its own offset, kept below 64, so the two inputs need not share an
    // alignment: off 4 is paired with 28.
    Placed<Wyq16s> px(x, off), py(y, (off * 7) % 64);
    for (bool diff : {false, true}) {
      uint64_t m = 0, l = 0, q = 0;
      for (size_t i = 0; i < n; ++i) {
        // Widening comes before the subtraction and the negation because neither result need fit
        // 16 bits: -32768 has magnitude 32768, and 32767 - (-32768) is 65535.
        const int64_t d = diff ? int64_t{x[i]} - y[i] : x[i];
        const uint64_t a = static_cast<uint64_t>(d < 0 ? -d : d);
        m = std::max(m, a);
        l += a;
        // A square is at most 65535 * 65535 = 4294836225, just under 2^32, so more than four
        // billion elements would be needed to overflow q.
        q += a * a;
      }
      float f[3];
      Wyq32s i32[3];
      Wyq64s i64[2];
      // The extremes matter most: at -31 a magnitude of 1 already becomes 2^31 and saturates
      // int32, and 64 scales 64-bit sums down to 0, a distance that a plain C++ shift of a 64-bit
      // value does not define.
      for (int sf : {0, 1, 5, -2, -31, 64}) {
        if (!diff) {
          ASSERT_EQ(wyqsNorm_Inf_16s32f(px.data(), len, &f[0]), StatusOk);
          ASSERT_EQ(wyqsNorm_L1_16s32f(px.data(), len, &f[1]), StatusOk);
          ASSERT_EQ(wyqsNorm_L2_16s32f(px.data(), len, &f[2]), StatusOk);
          ASSERT_EQ(wyqsNorm_Inf_16s32s_Sfs(px.data(), len, &i32[0], sf), StatusOk);
          ASSERT_EQ(wyqsNorm_L1_16s32s_Sfs(px.data(), len, &i32[1], sf), StatusOk);
          ASSERT_EQ(wyqsNorm_L2_16s32s_Sfs(px.data(), len, &i32[2], sf), StatusOk);
          ASSERT_EQ(wyqsNorm_L1_16s64s_Sfs(px.data(), len, &i64[0], sf), StatusOk);
          ASSERT_EQ(wyqsNorm_L2Sqr_16s64s_Sfs(px.data(), len, &i64[1], sf), StatusOk);
        } else {
          ASSERT_EQ(wyqsNormDiff_Inf_16s32f(px.data(), py.data(), len, &f[0]), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L1_16s32f(px.data(), py.data(), len, &f[1]), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L2_16s32f(px.data(), py.data(), len, &f[2]), StatusOk);
          ASSERT_EQ(wyqsNormDiff_Inf_16s32s_Sfs(px.data(), py.data(), len, &i32[0], sf), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L1_16s32s_Sfs(px.data(), py.data(), len, &i32[1], sf), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L2_16s32s_Sfs(px.data(), py.data(), len, &i32[2], sf), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L1_16s64s_Sfs(px.data(), py.data(), len, &i64[0], sf), StatusOk);
          ASSERT_EQ(wyqsNormDiff_L2Sqr_16s64s_Sfs(px.data(), py.data(), len, &i64[1], sf), StatusOk);
        }
        // The root stays in double and is rounded to float only for the f[2] check. The conversion
        // of q is exact up to 2^53, which leaves room for about two million full-scale
        // differences.
        const double root = std::sqrt(static_cast<double>(q));
        ASSERT_EQ(f[0], static_cast<float>(m)) << "diff " << diff << " len " << len;
        ASSERT_EQ(f[1], static_cast<float>(l));
        ASSERT_EQ(f[2], static_cast<float>(root));
        ASSERT_EQ(i32[0], scale32(m, sf)) << "diff " << diff << " len " << len << " sf " << sf;
        ASSERT_EQ(i32[1], scale32(l, sf)) << "diff " << diff << " len " << len << " sf " << sf;
        // Scaling applies to the unrounded root and truncation comes last. For a sum of squares of
        // 2 at sf -2, 1.414 * 4 = 5.66 gives 5, whereas truncating first would give 4.
        ASSERT_EQ(i32[2], trunc32(std::ldexp(static_cast<long double>(root), -sf))) << "sf " << sf;
        ASSERT_EQ(i64[0], scale64(l, sf));
        ASSERT_EQ(i64[1], scale64(q, sf)) << "diff " << diff << " len " << len << " sf " << sf;
      }
    }
  }, 13);
}

TEST(Norm, WorkedIntegerValues) {
  const Wyq16s lo[] = {-32768}, three[] = {3}, hi[] = {32767}, v34[] = {3, 4}, v123[] = {1, 2, 3}, zeros[3] = {};
  Wyq32s r = 0;
  Wyq64s w = 0;
  // The magnitude 32768 does not fit Wyq16s, so it must be widened before it is negated. At sf -16
  // it becomes exactly 2^31, one more than int32 holds, and saturates.
  for (auto [sf, want] : {std::pair{0, 32768}, std::pair{1, 16384}, std::pair{32, 0}, std::pair{-16, 2147483647}}) {
    EXPECT_EQ(wyqsNorm_Inf_16s32s_Sfs(lo, 1, &r, sf), StatusOk);
    EXPECT_EQ(r, want) << sf;
  }
  // 3 / 2 = 1.5 gives 1; rounding to nearest would give 2.
  EXPECT_EQ(wyqsNorm_Inf_16s32s_Sfs(three, 1, &r, 1), StatusOk);
  EXPECT_EQ(r, 1);
  // Both sums exceed int32: 65536 * 32768 is 2^31, and 100000 * 32767 is 3276700000.
  const std::vector<Wyq16s> mins(65536, -32768), maxes(100000, 32767);
  EXPECT_EQ(wyqsNorm_L1_16s32s_Sfs(mins.data(), 65536, &r, 0), StatusOk);
  EXPECT_EQ(r, 2147483647);
  // The scale must act on the full sum. Half of 2^31 is 1073741824; halving a value already
  // saturated to 2147483647 would give 1073741823.
  EXPECT_EQ(wyqsNorm_L1_16s32s_Sfs(mins.data(), 65536, &r, 1), StatusOk);
  EXPECT_EQ(r, 1073741824);
  EXPECT_EQ(wyqsNorm_L1_16s32s_Sfs(maxes.data(), 100000, &r, 1), StatusOk);
  EXPECT_EQ(r, 1638350000);
  EXPECT_EQ(wyqsNorm_L1_16s64s_Sfs(maxes.data(), 100000, &w, 0), StatusOk);
  EXPECT_EQ(w, 3276700000LL);
  EXPECT_EQ(wyqsNorm_L1_16s64s_Sfs(maxes.data(), 100000, &w, 64), StatusOk);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(wyqsNorm_L1_16s64s_Sfs(maxes.data(), 100000, &w, -40), StatusOk);
  EXPECT_EQ(w, INT64_MAX);
  // 9 + 16 = 25, and half of it, 12.5, truncates to 12.
  EXPECT_EQ(wyqsNorm_L2Sqr_16s64s_Sfs(v34, 2, &w, 1), StatusOk);
  EXPECT_EQ(w, 12);
  // The root is 5, so sf 1 gives 2.5 and then 2, and sf -1 gives 10.
  for (auto [sf, want] : {std::pair{0, 5}, std::pair{1, 2}, std::pair{-1, 10}, std::pair{-31, 2147483647}}) {
    EXPECT_EQ(wyqsNorm_L2_16s32s_Sfs(v34, 2, &r, sf), StatusOk);
    EXPECT_EQ(r, want) << sf;
  }
  // Zero stays zero even at a scale that saturates a magnitude of 1.
  EXPECT_EQ(wyqsNorm_L2_16s32s_Sfs(zeros, 3, &r, -31), StatusOk);
  EXPECT_EQ(r, 0);
  // The difference 65535 needs 17 signed bits, so 16-bit subtraction would wrap or saturate.
  // Halved, it is 32767.5 and truncates to 32767.
  EXPECT_EQ(wyqsNormDiff_Inf_16s32s_Sfs(hi, lo, 1, &r, 0), StatusOk);
  EXPECT_EQ(r, 65535);
  EXPECT_EQ(wyqsNormDiff_Inf_16s32s_Sfs(hi, lo, 1, &r, 1), StatusOk);
  EXPECT_EQ(r, 32767);
  // 40000 * 65535 = 2621400000 saturates int32 unscaled, while half of it, 1310700000, fits.
  const std::vector<Wyq16s> xs(40000, 32767), ys(40000, -32768);
  EXPECT_EQ(wyqsNormDiff_L1_16s32s_Sfs(xs.data(), ys.data(), 40000, &r, 0), StatusOk);
  EXPECT_EQ(r, 2147483647);
  EXPECT_EQ(wyqsNormDiff_L1_16s32s_Sfs(xs.data(), ys.data(), 40000, &r, 1), StatusOk);
  EXPECT_EQ(r, 1310700000);
  EXPECT_EQ(wyqsNormDiff_L2Sqr_16s64s_Sfs(v123, zeros, 3, &w, 0), StatusOk);
  EXPECT_EQ(w, 14);
  EXPECT_EQ(wyqsNormDiff_L2Sqr_16s64s_Sfs(v123, zeros, 3, &w, 1), StatusOk);
  EXPECT_EQ(w, 7);
}

// Floating addition is not associative, so an exact match requires the reference to add in the
// library's order. Changing a grouping here changes the expected bits even where the mathematical
// sum is the same.
TEST(Norm, RealFloatNormsFollowTheirGroupings) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    const auto x = spreadValues<float>(n, 3u * len), y = spreadValues<float>(n, 5u * len);
    const auto dx = spreadValues<double>(n, 7u * len), dy = spreadValues<double>(n, 11u * len);
    Placed<float> px(x, off), py(y, (off * 3) % 64);
    Placed<double> qx(dx, off), qy(dy, (off * 3) % 64);
    for (bool diff : {false, true}) {
      const auto v = differences(x, y, diff);
      const auto w = differences(dx, dy, diff);
      const float inf = realRef(v, maxAdd<float>, maxMerge<float>);
      const float l1 = realRef(v, [](float a, float e) { return a + std::fabs(e); }, [](float a, float b) { return a + b; });
      const double dinf = realRef(w, maxAdd<double>, maxMerge<double>);
      const double dl1 = realRef(w, [](double a, double e) { return a + std::fabs(e); }, [](double a, double b) { return a + b; });
      // The double sum of squares follows the same register grouping as the L1 sum, with one root
      // after the fold. Only the single-precision version needs the separate steps below.
      const double dl2 = std::sqrt(realRef(w, [](double a, double e) { return a + e * e; }, [](double a, double b) { return a + b; }));
      // Single-precision sum of squares: eight-element steps (norm) or sixteen, then fours (difference).
      float s = 0;
      size_t i = 0;
      const size_t step = diff ? 16 : 8;
      // A shorter input skips the whole block, the groups of four included: a difference of 15
      // elements is summed one by one, while one of 20 takes a step of 16 and then a four.
      if (n >= step) {
        float acc[4][4] = {};
        for (; n - i >= step; i += step)
          for (size_t k = 0; k < step; ++k) acc[k / 4][k % 4] += v[i + k] * v[i + k];
        float l[4];
        for (int k = 0; k < 4; ++k) l[k] = diff ? (acc[0][k] + acc[1][k]) + (acc[2][k] + acc[3][k]) : acc[0][k] + acc[1][k];
        s = (l[0] + l[2]) + (l[1] + l[3]);
        if (diff) {
          // The folded sum is carried on in lane 0 of a fresh accumulator, so the fours are added
          // on top of it. With no four left, the second fold adds zeros and leaves s unchanged.
          float t[4] = {s, 0, 0, 0};
          for (; n - i >= 4; i += 4)
            for (int k = 0; k < 4; ++k) t[k] += v[i + k] * v[i + k];
          s = (t[0] + t[2]) + (t[1] + t[3]);
        }
      }
      // The rest is added in index order straight onto the folded sum; for inputs below one step
      // this loop does all the work.
      for (; i < n; ++i) s += v[i] * v[i];
      const float l2 = std::sqrt(s);

      float got[3];
      double dgot[3];
      if (!diff) {
        ASSERT_EQ(wyqsNorm_Inf_32f(px.data(), len, &got[0]), StatusOk);
        ASSERT_EQ(wyqsNorm_L1_32f(px.data(), len, &got[1]), StatusOk);
        ASSERT_EQ(wyqsNorm_L2_32f(px.data(), len, &got[2]), StatusOk);
        ASSERT_EQ(wyqsNorm_Inf_64f(qx.data(), len, &dgot[0]), StatusOk);
        ASSERT_EQ(wyqsNorm_L1_64f(qx.data(), len, &dgot[1]), StatusOk);
        ASSERT_EQ(wyqsNorm_L2_64f(qx.data(), len, &dgot[2]), StatusOk);
      } else {
        ASSERT_EQ(wyqsNormDiff_Inf_32f(px.data(), py.data(), len, &got[0]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L1_32f(px.data(), py.data(), len, &got[1]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L2_32f(px.data(), py.data(), len, &got[2]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_Inf_64f(qx.data(), qy.data(), len, &dgot[0]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L1_64f(qx.data(), qy.data(), len, &dgot[1]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L2_64f(qx.data(), qy.data(), len, &dgot[2]), StatusOk);
      }
      ASSERT_EQ(got[0], inf) << "diff " << diff << " len " << len << " off " << off;
      ASSERT_EQ(got[1], l1) << "diff " << diff << " len " << len << " off " << off;
      ASSERT_EQ(got[2], l2) << "diff " << diff << " len " << len << " off " << off;
      ASSERT_EQ(dgot[0], dinf);
      ASSERT_EQ(dgot[1], dl1) << "diff " << diff << " len " << len;
      ASSERT_EQ(dgot[2], dl2) << "diff " << diff << " len " << len;
    }
  }, 9);
}

TEST(Norm, ComplexNormsFollowTheirGroupings) {
  forLengthsAndOffsets([](int len, int off) {
    const size_t n = static_cast<size_t>(len);
    // A complex element takes two neighbouring reals, real part first, so len elements need 2 * n
    // values.
    const auto x = spreadValues<float>(2 * n, 3u * len), y = spreadValues<float>(2 * n, 5u * len);
    const auto dx = spreadValues<double>(2 * n, 7u * len), dy = spreadValues<double>(2 * n, 11u * len);
    Placed<float> px(x, off), py(y, (off * 3) % 64);
    Placed<double> qx(dx, off), qy(dy, (off * 3) % 64);
    // The reference reads the same data as v[2 * i] and v[2 * i + 1], which relies on the complex
    // type being exactly a real and imaginary pair without padding.
    const auto* ax = reinterpret_cast<const Wyq32fc*>(px.data());
    const auto* ay = reinterpret_cast<const Wyq32fc*>(py.data());
    const auto* bx = reinterpret_cast<const Wyq64fc*>(qx.data());
    const auto* by = reinterpret_cast<const Wyq64fc*>(qy.data());
    for (bool diff : {false, true}) {
      const auto v = differences(x, y, diff);
      const auto w = differences(dx, dy, diff);
      // Ends of the part covered by whole groups of 4, 2 and 8. For n = 11 they are 8, 10 and 8;
      // elements from there on count as the tail.
      const size_t w4 = n / 4 * 4, w2 = n / 2 * 2, w8 = n / 8 * 8;
      float mx[4] = {}, mag[4] = {}, sq[2][4] = {}, sqm[4] = {};
      double dmx[2] = {}, dmag[2] = {}, dsq[2] = {};
      for (size_t i = 0; i < n; ++i) {
        const float re = v[2 * i], im = v[2 * i + 1];
        // The tail goes entirely to lane 0: with n = 6, elements 0 to 3 fill the four lanes and
        // elements 4 and 5 both join lane 0.
        const size_t lane = i < w4 ? i % 4 : 0;
        // Squared magnitudes are compared here and one root is taken after the fold, which gives
        // the same maximum because the root is monotonic.
        mx[lane] = std::max(mx[lane], im * im + re * re);
        mag[lane] += std::sqrt(re * re + im * im);
        sqm[lane] += re * re + im * im;
        if (i < w4) {
          // Real and imaginary squares are kept in neighbouring lanes of two registers that hold
          // two elements apiece: element 3 of a group goes to sq[1][2] and sq[1][3].
          sq[(i % 4) / 2][2 * (i % 2)] += re * re;
          sq[(i % 4) / 2][2 * (i % 2) + 1] += im * im;
        } else {
          // A tail element puts its two squares in lane 0 of different registers, so they meet
          // only when the registers are added before the fold.
          sq[0][0] += re * re;
          sq[1][0] += im * im;
        }
        const double dre = w[2 * i], dim = w[2 * i + 1];
        const double q = dre * dre + dim * dim;
        // The norm pairs elements only within whole groups of eight, the difference within whole
        // pairs. At n = 7, element 5 uses lane 1 for the difference and lane 0 for the norm.
        const size_t l2 = i < (diff ? w2 : w8) ? i % 2 : 0;
        // The difference takes a root per element, the norm one root at the end, so dinf below
        // applies the root only in the second case.
        dmx[l2] = std::max(dmx[l2], diff ? std::sqrt(q) : q);
        dmag[i < w2 ? i % 2 : 0] += std::sqrt(q);
        dsq[i < w2 ? i % 2 : 0] += q;
      }
      const float inf = std::sqrt(std::max(std::max(mx[0], mx[2]), std::max(mx[1], mx[3])));
      // Lanes accumulate in single precision but are widened before the fold, so only these last
      // additions round in double.
      const double l1 = (double(mag[0]) + double(mag[2])) + (double(mag[1]) + double(mag[3]));
      double l2sum;
      if (diff) {
        l2sum = (double(sqm[0]) + double(sqm[2])) + (double(sqm[1]) + double(sqm[3]));
      } else {
        double l[4];
        // The two registers are added in single precision and widened afterwards; widening the
        // operands first could change the last bits.
        for (int k = 0; k < 4; ++k) l[k] = double(sq[0][k] + sq[1][k]);
        l2sum = (l[0] + l[2]) + (l[1] + l[3]);
      }
      const double dinf = diff ? std::max(dmx[0], dmx[1]) : std::sqrt(std::max(dmx[0], dmx[1]));
      float got = 0;
      double r[5];
      if (!diff) {
        ASSERT_EQ(wyqsNorm_Inf_32fc32f(ax, len, &got), StatusOk);
        ASSERT_EQ(wyqsNorm_L1_32fc64f(ax, len, &r[0]), StatusOk);
        ASSERT_EQ(wyqsNorm_L2_32fc64f(ax, len, &r[1]), StatusOk);
        ASSERT_EQ(wyqsNorm_Inf_64fc64f(bx, len, &r[2]), StatusOk);
        ASSERT_EQ(wyqsNorm_L1_64fc64f(bx, len, &r[3]), StatusOk);
        ASSERT_EQ(wyqsNorm_L2_64fc64f(bx, len, &r[4]), StatusOk);
      } else {
        ASSERT_EQ(wyqsNormDiff_Inf_32fc32f(ax, ay, len, &got), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L1_32fc64f(ax, ay, len, &r[0]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L2_32fc64f(ax, ay, len, &r[1]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_Inf_64fc64f(bx, by, len, &r[2]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L1_64fc64f(bx, by, len, &r[3]), StatusOk);
        ASSERT_EQ(wyqsNormDiff_L2_64fc64f(bx, by, len, &r[4]), StatusOk);
      }
      ASSERT_EQ(got, inf) << "diff " << diff << " len " << len;
      ASSERT_EQ(r[0], l1) << "diff " << diff << " len " << len;
      ASSERT_EQ(r[1], std::sqrt(l2sum)) << "diff " << diff << " len " << len;
      ASSERT_EQ(r[2], dinf) << "diff " << diff << " len " << len;
      ASSERT_EQ(r[3], dmag[1] + dmag[0]) << "diff " << diff << " len " << len;
      ASSERT_EQ(r[4], std::sqrt(dsq[1] + dsq[0])) << "diff " << diff << " len " << len;
    }
  }, 9);
}

TEST(Norm, WorkedFloatValues) {
  const float f34[] = {3, 4}, f30[] = {3, 0}, f04[] = {0, -4}, mz[] = {-0.0f};
  const Wyq32fc c34[] = {{3, 4}}, czero[] = {{0, 0}};
  const Wyq64fc d34[] = {{3, 4}, {0, 0}}, dzero[] = {{0, 0}};
  float f = 0;
  double d = 0;
  EXPECT_EQ(wyqsNorm_L2_32f(f34, 2, &f), StatusOk);
  EXPECT_EQ(f, 5.0f);
  EXPECT_EQ(wyqsNorm_Inf_32fc32f(c34, 1, &f), StatusOk);
  EXPECT_EQ(f, 5.0f);
  EXPECT_EQ(wyqsNorm_L1_64fc64f(d34, 2, &d), StatusOk);
  EXPECT_EQ(d, 5.0);
  // Comparing with 0 would accept -0 as well, so the sign bit is inspected directly.
  EXPECT_EQ(wyqsNorm_Inf_32f(mz, 1, &f), StatusOk);
  EXPECT_EQ(std::signbit(f), false);
  // The differences are 3 and 4, since 0 - (-4) = 4.
  EXPECT_EQ(wyqsNormDiff_L2_32f(f30, f04, 2, &f), StatusOk);
  EXPECT_EQ(f, 5.0f);
  EXPECT_EQ(wyqsNormDiff_Inf_64fc64f(d34, dzero, 1, &d), StatusOk);
  EXPECT_EQ(d, 5.0);
  EXPECT_EQ(wyqsNormDiff_L1_32fc64f(c34, czero, 1, &d), StatusOk);
  EXPECT_EQ(d, 5.0);

  // Complex magnitudes whose squares are subnormal or zero in single precision: each magnitude is the
  // exact root, never -inf from a zero estimate, whatever its neighbours.
  std::vector<Wyq32fc> tiny = {{1e-20f, 0}, {3e-21f, 4e-21f}, {0, 0}, {1e-40f, 0}, {2, 0}, {1e-22f, 0}, {0, 5e-23f}, {1, 1}};
  double want = 0;
  // Eight elements fill two groups of four, so lane 0 adds the roots for 1e-20 and 2. The square
  // of 1e-40f underflows to 0 in single precision, so that element contributes nothing.
  float lanes[4] = {};
  for (size_t i = 0; i < tiny.size(); ++i)
    lanes[i % 4] += std::sqrt(tiny[i].re * tiny[i].re + tiny[i].im * tiny[i].im);
  want = (double(lanes[0]) + double(lanes[2])) + (double(lanes[1]) + double(lanes[3]));
  EXPECT_EQ(wyqsNorm_L1_32fc64f(tiny.data(), 8, &d), StatusOk);
  EXPECT_EQ(d, want);
  // Matching want is not enough, as two infinities also compare equal; this check rules that out.
  EXPECT_TRUE(std::isfinite(d) && d > 0);
  // Subtracting zeros leaves the elements unchanged, so the difference must reproduce the same
  // sum.
  std::vector<Wyq32fc> zero(8, Wyq32fc{0, 0});
  EXPECT_EQ(wyqsNormDiff_L1_32fc64f(tiny.data(), zero.data(), 8, &d), StatusOk);
  EXPECT_EQ(d, want);

  // Identical arrays give 0.
  const auto x = spreadValues<float>(37, 1);
  const auto dx = spreadValues<double>(37, 2);
  // Length 37 takes the single-precision difference through all its stages: two steps of 16, one
  // four and one single element.
  EXPECT_EQ(wyqsNormDiff_L2_32f(x.data(), x.data(), 37, &f), StatusOk);
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(wyqsNormDiff_Inf_64f(dx.data(), dx.data(), 37, &d), StatusOk);
  EXPECT_EQ(d, 0.0);
}

// Null pointers are reported before a bad length: a null source with length 0 gives
// ErrNullPointer, and ErrSize appears only once the pointers are valid.
TEST(Norm, ArgumentChecksInOrder) {
  const float f[1] = {1};
  const Wyq16s h[1] = {1};
  float r;
  Wyq32s s;
  EXPECT_EQ(wyqsNorm_L2_32f(nullptr, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsNorm_L2_32f(f, 0, &r), ErrSize);
  EXPECT_EQ(wyqsNorm_Inf_16s32s_Sfs(h, 1, nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsNormDiff_L1_32f(f, nullptr, 0, &r), ErrNullPointer);
  EXPECT_EQ(wyqsNormDiff_L1_16s32s_Sfs(h, h, -3, &s, 0), ErrSize);
}

TEST(Norm, BuildsAgree) {
  for (int len : {1, 7, 16, 33, 131, 4096 + 35}) {
    // Twice len values are made because the complex norm reads len pairs from the same array; the
    // real norms use just the first len.
    const auto x = spreadValues<float>(2 * len, len), y = spreadValues<float>(2 * len, len + 1);
    for (int off : {0, 4, 12}) {
      Placed<float> px(x, off), py(y, 8);
      // The lambda gets the function to run as a parameter, so identical inputs go to whichever
      // build is being called. Taking its type from the header declaration keeps the arguments
      // checked by the compiler.
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsNorm_L2_32f", 1, [&](decltype(&wyqsNorm_L2_32f) fn, Wyq32f* out) {
        return fn(px.data(), len, out);
      }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsNormDiff_L2_32f", 1,
                              [&](decltype(&wyqsNormDiff_L2_32f) fn, Wyq32f* out) {
                                return fn(px.data(), py.data(), len, out);
                              }));
      EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsNorm_L1_32fc64f", 1,
                              [&](decltype(&wyqsNorm_L1_32fc64f) fn, Wyq64f* out) {
                                return fn(reinterpret_cast<const Wyq32fc*>(px.data()), len, out);
                              }));
    }
  }
}

}  // namespace
