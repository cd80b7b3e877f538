// Integral images against references written from their definitions: closed sums in 64-bit integers for
// the integer and 64f forms (32s compared modulo 2^32), the recurrences in plain scalar code for the
// single-precision forms, the worked values, wrap-around, the step checks, and every build's agreement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Random pixels, the image starting off bytes into its buffer.
struct Src {
  // step counts bytes from one row to the next. Declaration order matters here: members are
  // initialized in this order, and the size of px is computed from the finished step and off.
  int w, h, step, off;
  std::vector<Wyq8u> px;
  // The pad bytes of every row and the off bytes in front get random values too, so a sum that
  // strays outside the w pixels of a row comes out wrong instead of picking up zeros. The seed
  // makes each image repeatable.
  Src(int w_, int h_, uint64_t seed, int pad = 3, int off_ = 0)
      : w(w_), h(h_), step(w_ + pad), off(off_), px(static_cast<size_t>(step) * h_ + off_) {
    Rng rng(seed);
    for (auto& p : px) p = static_cast<Wyq8u>(rng.next() >> 56);
  }
  // Equals px.data() only while off is 0; the tilted tests pass px.data() directly and therefore
  // build their source without an offset.
  const Wyq8u* data() const { return px.data() + off; }
  // Widened to 64 bits so that the references can multiply and add pixels without overflow.
  int64_t at(int y, int x) const { return px[off + static_cast<size_t>(y) * step + x]; }
};

// The tilted recurrence in 64-bit integers (exact; compared modulo 2^32 or as doubles).
std::vector<int64_t> tiltRef(const Src& s, int64_t v, bool sq) {
  // The tilted table has two rows and two columns more than the image, and pixel row y first
  // enters table row y + 2.
  const int W = s.w + 2;
  // Rows 0 and 1 are never written below, so they keep the start value v that the recurrence grows
  // from.
  std::vector<int64_t> T(static_cast<size_t>(W) * (s.h + 2), v);
  auto p = [&](int y, int x) { return sq ? s.at(y, x) * s.at(y, x) : s.at(y, x); };
  for (int y = 0; y < s.h; ++y) {
    int64_t* o = &T[(y + 2) * W];
    const int64_t* b = &T[(y + 1) * W];
    const int64_t* a = &T[y * W];
    o[0] = b[1];
    // The start value passes through once, since v + v - v = v. A table built from 0 and shifted
    // afterwards therefore equals one built from v, which the callers use for start values such as
    // 0.5. For w = 1 this loop is empty and only the edge statements fill the row.
    for (int x = 1; x < s.w; ++x) o[x] = b[x - 1] + b[x + 1] - a[x] + p(y, x - 1) + p(y, x);
    // Column w has just one pixel to add, because pixel (y, w) lies outside the image.
    o[s.w] = b[s.w - 1] + b[s.w + 1] - a[s.w] + p(y, s.w - 1);
    // Both outer columns copy their inner neighbour from the row above; column w + 1 has no
    // right-hand neighbour for the full formula.
    o[s.w + 1] = b[s.w];
  }
  return T;
}

template <class T>
T el(const SentinelImage<T>& img, int y, int x) { return img.row(y)[x]; }

// The closed sums of every (Y, X) corner in 64 bits, accumulated as a table ((h + 1) x (w + 1)).
std::vector<int64_t> boxTable(const Src& s, bool sq) {
  const int W = s.w + 1;
  // Row 0 and column 0 stay 0, which lets the recurrence run without edge cases. Start values are
  // left out and added by the tests when they compare.
  std::vector<int64_t> t(static_cast<size_t>(W) * (s.h + 1), 0);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      t[(y + 1) * W + x + 1] = t[y * W + x + 1] + t[(y + 1) * W + x] - t[y * W + x] +
                               (sq ? s.at(y, x) * s.at(y, x) : s.at(y, x));
  return t;
}

// Every row width 1 ... 131 (the vector body and its scalar tail), sources at several byte offsets.
TEST(Integral, UprightIntegerAndSquaresMatchTheClosedSums) {
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    const int h = 1 + w % 3;
    // The padding runs from 3 to 7 bytes and the offset from 0 to 3, so neither the source pointer
    // nor its step keeps a fixed alignment.
    const Src s(w, h, 100 + w, 3 + w % 5, w % 4);
    const Wyq8u* src = s.data();
    const std::vector<int64_t> B = boxTable(s, false), Qt = boxTable(s, true);
    // The last argument is rounded down to a multiple of 4 to keep the 32-bit elements aligned: w
    // = 70 gives 70 % 64 = 6, then 4.
    SentinelImage<Wyq32s> I(w + 1, h + 1, 12, w % 64 & ~3);
    SentinelImage<Wyq64f> Q(w + 1, h + 1, 8, 8);
    SentinelImage<Wyq32s> Qi(w + 1, h + 1, 4);
    // Different start values for the two planes, negative and fractional ones among them, expose a
    // swap of the two or a loss of sign or fraction.
    ASSERT_EQ(wyqiSqrIntegral_8u32s64f_C1R(src, s.step, I.data(), I.step(), Q.data(), Q.step(), {w, h}, -5, 2.5), StatusOk);
    SentinelImage<Wyq32s> I2(w + 1, h + 1, 8);
    ASSERT_EQ(wyqiSqrIntegral_8u32s_C1R(src, s.step, I2.data(), I2.step(), Qi.data(), Qi.step(), {w, h}, 9, -3), StatusOk);
    SentinelImage<Wyq32s> I3(w + 1, h + 1, 4, 4);
    ASSERT_EQ(wyqiIntegral_8u32s_C1R(src, s.step, I3.data(), I3.step(), {w, h}, -5), StatusOk);
    EXPECT_TRUE(I.intact()); EXPECT_TRUE(Q.intact()); EXPECT_TRUE(Qi.intact()); EXPECT_TRUE(I2.intact()); EXPECT_TRUE(I3.intact());
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) {
        // Both tables are w + 1 wide with no padding, while the images have their own steps, so
        // the index is computed here and el goes through row().
        const int64_t b = B[y * (w + 1) + x], q = Qt[y * (w + 1) + x];
        ASSERT_EQ(el(I, y, x), static_cast<int32_t>(b - 5)) << w << " " << y << " " << x;
        ASSERT_EQ(el(I3, y, x), static_cast<int32_t>(b - 5));
        ASSERT_EQ(el(I2, y, x), static_cast<int32_t>(b + 9));
        // Exact equality is right for the doubles: a whole number of this size plus 2.5 has an
        // exact representation.
        ASSERT_EQ(el(Q, y, x), static_cast<double>(q) + 2.5);
        ASSERT_EQ(el(Qi, y, x), static_cast<int32_t>(q - 3));
      }
  }
}

// The single-precision forms follow their recurrences: the 8u source adds float(exact row sum) to the
// element above, the 32f source accumulates its row sum in single precision.
TEST(Integral, SinglePrecisionFollowsTheRecurrence) {
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    const int h = 3;
    const Src s(w, h, 7 * w, 3, w % 3);
    const std::vector<int64_t> Qt = boxTable(s, true);
    // Near 2^23 the additions to the start value round, so each element shows its own rounding.
    const float v0 = w % 2 ? 0.25f : 8388607.5f;
    // Row 0 and column 0 of the reference keep v0; the loops write from row 1 and column 1 on.
    std::vector<float> ref(static_cast<size_t>(w + 1) * (h + 1), v0);
    for (int y = 0; y < h; ++y) {
      // The row sum stays an integer and is converted once per element. It is at most 131 * 255 =
      // 33405, which a float holds exactly, so the only rounding is in the addition to the element
      // above.
      int64_t acc = 0;
      for (int x = 0; x < w; ++x) {
        acc += s.at(y, x);
        // With v0 = 8388607.5 and a row sum of 1 the exact result 8388608.5 lies halfway between
        // two floats and rounds to the even one, 8388608. The next row adds to that rounded value,
        // so errors build up downwards and a different order of additions would show.
        ref[(y + 1) * (w + 1) + x + 1] = ref[y * (w + 1) + x + 1] + static_cast<float>(acc);
      }
    }
    // Aligned and unaligned destinations (pointer and step multiples of 16 or not) give one result.
    for (int off : {0, 4, 12}) {
      for (int gap : {0, 4, 16}) {
        SentinelImage<Wyq32f> I(w + 1, h + 1, gap, off);
        SentinelImage<Wyq64f> Q(w + 1, h + 1, 8);
        ASSERT_EQ(wyqiIntegral_8u32f_C1R(s.data(), s.step, I.data(), I.step(), {w, h}, v0), StatusOk);
        for (int y = 0; y <= h; ++y)
          for (int x = 0; x <= w; ++x) ASSERT_EQ(el(I, y, x), ref[y * (w + 1) + x]) << w << " " << off << " " << gap;
        // The form with squares has to give the same float plane as the plain form, so it is held
        // to the same ref.
        ASSERT_EQ(wyqiSqrIntegral_8u32f64f_C1R(s.data(), s.step, I.data(), I.step(), Q.data(), Q.step(), {w, h}, v0, 0), StatusOk);
        for (int y = 0; y <= h; ++y)
          for (int x = 0; x <= w; ++x) {
            ASSERT_EQ(el(I, y, x), ref[y * (w + 1) + x]);
            ASSERT_EQ(el(Q, y, x), static_cast<double>(Qt[y * (w + 1) + x]));
          }
        EXPECT_TRUE(I.intact()); EXPECT_TRUE(Q.intact());
      }
    }
    // 32f source: row and column 0 are +0.0 whatever the source holds. Heights 1 ... 9: rows taken in
    // blocks of four and singly.
    const int hf = 1 + w % 9;
    // Each source row holds one float more than the image is wide. It is filled with random data
    // as well, so reading one element too many changes the sums.
    std::vector<float> f(static_cast<size_t>(w + 1) * hf);
    Rng rng(w);
    // The shift leaves 24 bits, and subtracting 2^23 centres them on zero. Mixed signs and the
    // factor 0.37f make partial sums cancel and round, so the result depends on the order of the
    // additions.
    for (auto& e : f) e = static_cast<float>(static_cast<int64_t>(rng.next() >> 40) - (1 << 23)) * 0.37f;
    SentinelImage<Wyq32f> I(w + 1, hf + 1, 4, 4);
    ASSERT_EQ(wyqiIntegral_32f_C1R(f.data(), 4 * (w + 1), I.data(), I.step(), {w, hf}), StatusOk);
    std::vector<float> r(static_cast<size_t>(w + 1) * (hf + 1), 0.0f);
    for (int y = 0; y < hf; ++y) {
      // Here the accumulator itself is a float and rounds at each step, unlike the integer row sum
      // used for the 8u source above.
      float acc = 0;
      for (int x = 0; x < w; ++x) {
        acc += f[y * (w + 1) + x];
        r[(y + 1) * (w + 1) + x + 1] = r[y * (w + 1) + x + 1] + acc;
      }
    }
    for (int y = 0; y <= hf; ++y)
      for (int x = 0; x <= w; ++x) {
        const float g = el(I, y, x);
        // Comparing bytes tells -0.0 from +0.0, which == treats as equal; row 0 and column 0 must
        // be +0.0.
        ASSERT_EQ(std::memcmp(&g, &r[y * (w + 1) + x], 4), 0) << w << " " << y << " " << x;
      }
    EXPECT_TRUE(I.intact());
  }
}

TEST(Integral, TiltedFollowsTheRecurrence) {
  // Width 1 leaves no interior columns at all and width 2 leaves one, so the edge rules are tested
  // almost alone before the longer rows.
  for (int w : {1, 2, 3, 5, 8, 17, 33, 70}) {
    const int h = 1 + w % 6;
    Src s(w, h, 3 * w + 1);
    SentinelImage<Wyq32s> T(w + 2, h + 2, 4, 4), Ti(w + 2, h + 2, 8);
    SentinelImage<Wyq64f> TQ(w + 2, h + 2, 8);
    SentinelImage<Wyq32s> TQi(w + 2, h + 2, 4);
    SentinelImage<Wyq32f> Tf(w + 2, h + 2, 4), Tf2(w + 2, h + 2, 4);
    ASSERT_EQ(wyqiTiltedIntegral_8u32s_C1R(s.px.data(), s.step, T.data(), T.step(), {w, h}, 11), StatusOk);
    ASSERT_EQ(wyqiTiltedSqrIntegral_8u32s64f_C1R(s.px.data(), s.step, Ti.data(), Ti.step(), TQ.data(), TQ.step(), {w, h}, 11, 0.5), StatusOk);
    ASSERT_EQ(wyqiTiltedSqrIntegral_8u32s_C1R(s.px.data(), s.step, Ti.data(), Ti.step(), TQi.data(), TQi.step(), {w, h}, 11, -7), StatusOk);
    ASSERT_EQ(wyqiTiltedIntegral_8u32f_C1R(s.px.data(), s.step, Tf.data(), Tf.step(), {w, h}, 0.0f), StatusOk);
    ASSERT_EQ(wyqiTiltedSqrIntegral_8u32f64f_C1R(s.px.data(), s.step, Tf2.data(), Tf2.step(), TQ.data(), TQ.step(), {w, h}, 0.0f, 0.5), StatusOk);
    // R carries its start value 11 inside the recurrence, while the squares start from 0 and have
    // 0.5 or -7 added at the comparison. An integer table could not hold 0.5, and a start value
    // only shifts the whole table.
    const auto R = tiltRef(s, 11, false), Rq = tiltRef(s, 0, true), R0 = tiltRef(s, 0, false);
    for (int y = 0; y < h + 2; ++y)
      for (int x = 0; x < w + 2; ++x) {
        const size_t k = static_cast<size_t>(y) * (w + 2) + x;
        ASSERT_EQ(el(T, y, x), static_cast<int32_t>(R[k])) << w << " " << y << " " << x;
        ASSERT_EQ(el(Ti, y, x), static_cast<int32_t>(R[k]));
        ASSERT_EQ(el(TQ, y, x), static_cast<double>(Rq[k]) + 0.5);
        ASSERT_EQ(el(TQi, y, x), static_cast<int32_t>(Rq[k] - 7));
        // The sums stay below 2^24 here, so the rounded evaluation is exact.
        ASSERT_EQ(el(Tf, y, x), static_cast<float>(R0[k]));
        ASSERT_EQ(el(Tf2, y, x), static_cast<float>(R0[k]));
      }
    EXPECT_TRUE(T.intact()); EXPECT_TRUE(Ti.intact()); EXPECT_TRUE(TQ.intact()); EXPECT_TRUE(TQi.intact());
    EXPECT_TRUE(Tf.intact()); EXPECT_TRUE(Tf2.intact());
  }
}

// The single-precision tilted form rounds once per element from a double evaluation in the stated order.
TEST(Integral, TiltedSinglePrecisionRoundsOnceInOrder) {
  // Forty rows let rounded elements feed later rows many times over, so one deviating rounding
  // spreads through the table.
  const int w = 9, h = 40;
  Src s(w, h, 5);
  SentinelImage<Wyq32f> T(w + 2, h + 2, 4);
  const float v = 16777215.0f;  // large start value: every addition rounds
  ASSERT_EQ(wyqiTiltedIntegral_8u32f_C1R(s.px.data(), s.step, T.data(), T.step(), {w, h}, v), StatusOk);
  // The reference is stored as float on purpose: later rows must read the rounded elements, not
  // the exact sums.
  std::vector<float> R(static_cast<size_t>(w + 2) * (h + 2), v);
  for (int y = 0; y < h; ++y) {
    float* o = &R[(y + 2) * (w + 2)];
    const float* b = &R[(y + 1) * (w + 2)];
    const float* a = &R[y * (w + 2)];
    o[0] = b[1];
    // All operands are whole numbers far below 2^53, so the sum in double is exact and the cast
    // does the one rounding. With the start value 16777215 and two pixels adding up to 2, the
    // exact 16777217 becomes 16777216.
    for (int x = 1; x < w; ++x)
      o[x] = static_cast<float>((((double)b[x - 1] - a[x]) + b[x + 1]) + (double)s.at(y, x - 1) + (double)s.at(y, x));
    o[w] = static_cast<float>((((double)s.at(y, w - 1) - a[w]) + b[w - 1]) + b[w + 1]);
    o[w + 1] = b[w];
  }
  for (int y = 0; y < h + 2; ++y)
    for (int x = 0; x < w + 2; ++x) ASSERT_EQ(el(T, y, x), R[y * (w + 2) + x]) << y << " " << x;
}

TEST(Integral, WorkedValues) {
  const Wyq8u seven = 7;
  Wyq32s I[4];
  // The destination is 2 x 2 with a step of two 4-byte elements. Only the lower right corner has
  // the pixel above and to the left of it, hence 10 + 7 = 17.
  ASSERT_EQ(wyqiIntegral_8u32s_C1R(&seven, 1, I, 8, {1, 1}, 10), StatusOk);
  EXPECT_EQ(I[0], 10); EXPECT_EQ(I[1], 10); EXPECT_EQ(I[2], 10); EXPECT_EQ(I[3], 17);
  // One pixel at x0 >= 1: row y0 + 2 holds it at x0 and x0 + 1, widening by one column a row.
  {
    const int w = 9, h = 5, y0 = 1, x0 = 4;
    std::vector<Wyq8u> px(w * h, 0);
    px[y0 * w + x0] = 3;
    std::vector<Wyq32s> T((w + 2) * (h + 2));
    ASSERT_EQ(wyqiTiltedIntegral_8u32s_C1R(px.data(), w, T.data(), 4 * (w + 2), {w, h}, 0), StatusOk);
    for (int y = y0 + 2; y < h + 2; ++y)
      for (int x = 0; x < w + 2; ++x) {
        // d counts the rows below the first one that sees the pixel. Row 3 holds it in columns 4
        // and 5, row 4 in 3 to 6, and the last row, 6, in 1 to 8, so the spread never reaches the
        // copied outer columns 0 and 10.
        const int d = y - (y0 + 2);
        const bool in = x >= x0 - d && x <= x0 + 1 + d;
        EXPECT_EQ(T[y * (w + 2) + x], in ? 3 : 0) << y << " " << x;
      }
  }
  // One pixel in column 0: T[y0 + 2][1] holds it, T[y0 + 2][0] does not.
  {
    const int w = 4, h = 3;
    std::vector<Wyq8u> px(w * h, 0);
    px[0] = 5;
    std::vector<Wyq32s> T((w + 2) * (h + 2));
    ASSERT_EQ(wyqiTiltedIntegral_8u32s_C1R(px.data(), w, T.data(), 4 * (w + 2), {w, h}, 0), StatusOk);
    EXPECT_EQ(T[2 * (w + 2) + 1], 5);
    // T[2][0] copies T[1][1], which still holds the start value 0.
    EXPECT_EQ(T[2 * (w + 2) + 0], 0);
    EXPECT_EQ(T[3 * (w + 2) + 0], 5);  // the column-0 copy of T[2][1]
  }
  // With the first column zero and a zero start value, the triangle sum.
  {
    const int w = 7, h = 6;
    Src s(w, h, 77);
    // A pixel in column 0 would break the triangle formula. In the block above, T[3][1] = T[2][0]
    // + T[2][2] - T[1][1] = 0, although the triangle for that corner contains the pixel.
    for (int y = 0; y < h; ++y) s.px[y * s.step] = 0;
    std::vector<Wyq32s> T((w + 2) * (h + 2));
    ASSERT_EQ(wyqiTiltedIntegral_8u32s_C1R(s.px.data(), s.step, T.data(), 4 * (w + 2), {w, h}, 0), StatusOk);
    for (int Y = 2; Y < h + 2; ++Y)
      for (int X = 1; X <= w; ++X) {
        int64_t t = 0;
        // Coordinates are doubled so that pixel centres, at x + 1/2, stay integers. In the lowest
        // row, y = Y - 2, the bound is 1 and admits x = X - 1 and X; one row higher it is 3 and
        // admits X - 2 to X + 1.
        for (int y = 0; y <= Y - 2; ++y)
          for (int x = 0; x < w; ++x)
            if (std::abs(2 * x + 1 - 2 * X) <= 2 * (Y - 2 - y) + 1) t += s.at(y, x);
        EXPECT_EQ(T[Y * (w + 2) + X], t) << Y << " " << X;
      }
  }
}

TEST(Integral, IntegerSumsWrap) {
  // 255 * 100 * 100 * ... : an all-255 image of 300 x 300 passes 2^31 - 1; the 32s squares of 182 x 182
  // (33124 pixels) pass it while 64f squares stay exact.
  const int w = 300, h = 300;
  std::vector<Wyq8u> px(w * h, 255);
  std::vector<Wyq32s> I((w + 1) * (h + 1)), Qi((w + 1) * (h + 1));
  std::vector<Wyq64f> Q((w + 1) * (h + 1));
  ASSERT_EQ(wyqiSqrIntegral_8u32s_C1R(px.data(), w, I.data(), 4 * (w + 1), Qi.data(), 4 * (w + 1), {w, h}, 1000, 0), StatusOk);
  ASSERT_EQ(wyqiSqrIntegral_8u32s64f_C1R(px.data(), w, I.data(), 4 * (w + 1), Q.data(), 8 * (w + 1), {w, h}, 1000, 0), StatusOk);
  // The sizes straddle the limit: 181 x 182 pixels give squares of 2142053550, just below 2^31,
  // and 182 x 182 give 2153888100, just above it.
  for (int y : {100, 182, 300})
    for (int x : {181, 182, 300}) {
      const int64_t n = static_cast<int64_t>(x) * y;
      // The expected value is formed in 64 bits, reduced modulo 2^32 by the unsigned cast and then
      // read as signed. At 300 x 300 the squares total 5852250000, which leaves 1557282704.
      EXPECT_EQ(I[y * (w + 1) + x], static_cast<int32_t>(static_cast<uint32_t>(255 * n + 1000)));
      EXPECT_EQ(Qi[y * (w + 1) + x], static_cast<int32_t>(static_cast<uint32_t>(65025 * n)));
      EXPECT_EQ(Q[y * (w + 1) + x], static_cast<double>(65025 * n));
    }
}

TEST(Integral, ChecksInOrder) {
  std::vector<Wyq8u> px(64);
  std::vector<Wyq32f> f(256);
  std::vector<Wyq64f> q(256);
  std::vector<Wyq32s> i(256);
  // For this 5 x 2 image the smallest steps are 5 bytes for the 8u source, 6 * 4 = 24 and 6 * 8 =
  // 48 for upright results, and 7 * 4 = 28 and 7 * 8 = 56 for tilted ones. The steps below sit at
  // or next to these.
  const Size2D r{5, 2};
  // The size is empty as well, so this also fixes that null pointers are reported before sizes.
  EXPECT_EQ(wyqiIntegral_8u32f_C1R(nullptr, 5, f.data(), 24, {0, 0}, 0), ErrNullPointer);
  EXPECT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px.data(), 5, f.data(), 24, nullptr, 48, r, 0, 0), ErrNullPointer);
  // Both steps are 0 too, yet the size error has to win over the step error.
  EXPECT_EQ(wyqiIntegral_8u32f_C1R(px.data(), 0, f.data(), 0, {0, 2}, 0), ErrSize);
  EXPECT_EQ(wyqiIntegral_8u32f_C1R(px.data(), 0, f.data(), 0, {5, 0}, 0), ErrSize);
  // dstStep at the minimum, one byte less, two bytes more.
  EXPECT_EQ(wyqiIntegral_8u32s_C1R(px.data(), 5, i.data(), 24, r, 0), StatusOk);
  EXPECT_EQ(wyqiIntegral_8u32s_C1R(px.data(), 5, i.data(), 23, r, 0), ErrStep);
  EXPECT_EQ(wyqiIntegral_8u32s_C1R(px.data(), 5, i.data(), 26, r, 0), ErrStepAlign);
  EXPECT_EQ(wyqiIntegral_8u32s_C1R(px.data(), 4, i.data(), 24, r, 0), ErrStep);
  // 19 is below the minimum of 20 and also no multiple of 4; being too short decides. 22 in the
  // next call is long enough and fails on alignment alone.
  EXPECT_EQ(wyqiIntegral_32f_C1R(f.data(), 19, f.data() + 64, 24, r), ErrStep);
  EXPECT_EQ(wyqiIntegral_32f_C1R(f.data(), 22, f.data() + 64, 24, r), ErrStepAlign);
  EXPECT_EQ(wyqiTiltedIntegral_8u32f_C1R(px.data(), 5, f.data(), 28, r, 0), StatusOk);
  EXPECT_EQ(wyqiTiltedIntegral_8u32f_C1R(px.data(), 5, f.data(), 27, r, 0), ErrStep);
  EXPECT_EQ(wyqiTiltedIntegral_8u32f_C1R(px.data(), 5, f.data(), 30, r, 0), ErrStepAlign);
  EXPECT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px.data(), 5, f.data(), 24, q.data(), 48, r, 0, 0), StatusOk);
  EXPECT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px.data(), 5, f.data(), 24, q.data(), 47, r, 0, 0), ErrStep);
  // 52 is a multiple of 4 but not of 8, so the step for doubles is held to the size of a double.
  EXPECT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px.data(), 5, f.data(), 24, q.data(), 52, r, 0, 0), ErrStepAlign);
  EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s64f_C1R(px.data(), 5, i.data(), 28, q.data(), 56, r, 0, 0), StatusOk);
  EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s64f_C1R(px.data(), 5, i.data(), 28, q.data(), 55, r, 0, 0), ErrStep);
  EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s_C1R(px.data(), 5, i.data(), 28, i.data() + 100, 27, r, 0, 0), ErrStep);
  EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s_C1R(px.data(), 5, i.data(), 28, i.data() + 100, 30, r, 0, 0), ErrStepAlign);
  // ErrStep is decided before ErrStepAlign.
  EXPECT_EQ(wyqiSqrIntegral_8u32s_C1R(px.data(), 4, i.data(), 26, i.data() + 100, 24, r, 0, 0), ErrStep);
}

TEST(Integral, SourcesAgainstAGuardPage) {
  const int w = 13, h = 4;
  // The step equals the width, so no padding separates the last pixel from the guard page, and a
  // vector load running past the end would fault. Width 13 leaves a remainder for vectors of 8 or
  // 16 bytes.
  GuardedImage<Wyq8u> s(w, h, w, Guard::After);
  for (int k = 0; k < w * h; ++k) s.data()[k] = static_cast<Wyq8u>(k * 37);
  // Sized for the tilted results, the larger of the two layouts; the upright call reuses the same
  // memory with shorter steps.
  std::vector<Wyq32s> T((w + 2) * (h + 2));
  std::vector<Wyq64f> Q((w + 2) * (h + 2));
  EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s64f_C1R(s.data(), w, T.data(), 4 * (w + 2), Q.data(), 8 * (w + 2), {w, h}, 0, 0), StatusOk);
  EXPECT_EQ(wyqiSqrIntegral_8u32s64f_C1R(s.data(), w, T.data(), 4 * (w + 1), Q.data(), 8 * (w + 1), {w, h}, 0, 0), StatusOk);
  GuardedImage<Wyq32f> f(w, h, 4 * w, Guard::After);
  // Q merely lends its memory as a float destination: 90 doubles are 720 bytes, and 14 * 5 floats
  // need 280.
  EXPECT_EQ(wyqiIntegral_32f_C1R(f.data(), 4 * w, reinterpret_cast<Wyq32f*>(Q.data()), 4 * (w + 1), {w, h}), StatusOk);
}

TEST(Integral, BuildsAgree) {
  const int w = 37, h = 9;
  Src s(w, h, 4242);
  // Counts the elements of a tilted table. The upright call below fills just (w + 1) * (h + 1) of
  // them, packed at the front.
  const size_t n = static_cast<size_t>(w + 2) * (h + 2);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiTiltedIntegral_8u32f_C1R", n,
      [&](decltype(&wyqiTiltedIntegral_8u32f_C1R) f, Wyq32f* o) { return f(s.px.data(), s.step, o, 4 * (w + 2), {w, h}, 3.5f); }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiIntegral_8u32f_C1R", n,
      [&](decltype(&wyqiIntegral_8u32f_C1R) f, Wyq32f* o) { return f(s.px.data(), s.step, o, 4 * (w + 1), {w, h}, 1e7f); }));
  // The callback receives a single output pointer, so one buffer of 3n doubles takes both planes:
  // the n squares from o on, and the n 32-bit sums from o + 2n, where they fill half of the last n
  // doubles.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiTiltedSqrIntegral_8u32s64f_C1R", 3 * n,
      [&](decltype(&wyqiTiltedSqrIntegral_8u32s64f_C1R) f, Wyq64f* o) {
        return f(s.px.data(), s.step, reinterpret_cast<Wyq32s*>(o + 2 * n), 4 * (w + 2), o, 8 * (w + 2), {w, h}, 1, 2.0);
      }));
}

}  // namespace
}  // namespace wyq::test
