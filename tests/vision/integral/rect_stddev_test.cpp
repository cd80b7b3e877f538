// Rectangle standard deviations against references in each form's stated precisions, read from integral
// images of random sources; worked values, flat windows, scale factors at the ends of the range and
// beyond, the check order, and every build's agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Integral images of one random (or given) w x h source in every type the deviations read.
struct Tables {
  int w, h;
  std::vector<Wyq8u> px;
  // f and s hold the plain sums as float and 32s, q and sq the sums of squares as 64f and 32s. The
  // fields fs, ss, qs and sqs are their steps in bytes.
  std::vector<Wyq32f> f;
  std::vector<Wyq32s> s, sq;
  std::vector<Wyq64f> q;
  int fs, ss, qs, sqs;
  // levels limits the pixels to that many different values. Few levels make windows with little or
  // no variance likely.
  Tables(int w_, int h_, uint64_t seed, bool tilted, int levels = 256) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_) {
    Rng rng(seed);
    for (auto& p : px) p = static_cast<Wyq8u>(rng.below(levels));
    // Tilted tables need two extra rows and columns, upright ones one; a window corner may lie on
    // the last of them.
    const int cw = tilted ? w + 2 : w + 1, ch = tilted ? h + 2 : h + 1;
    // Each table gets a different step, so mixing up two steps shows. For cw = 13 they are 56, 60,
    // 120 and 52 bytes, and only sq is without padding.
    fs = 4 * cw + 4; ss = 4 * cw + 8; qs = 8 * cw + 16; sqs = 4 * cw;
    f.resize(static_cast<size_t>(fs / 4) * ch);
    s.resize(static_cast<size_t>(ss / 4) * ch);
    q.resize(static_cast<size_t>(qs / 8) * ch);
    sq.resize(static_cast<size_t>(sqs / 4) * ch);
    std::vector<Wyq32s> dummy(s.size());
    if (tilted) {
      // EXPECT is used because the ASSERT macros return from the function, which a constructor
      // does not permit. The start values are 0; they would cancel in the corner differences
      // anyway, apart from rounding.
      EXPECT_EQ(wyqiTiltedSqrIntegral_8u32f64f_C1R(px.data(), w, f.data(), fs, q.data(), qs, {w, h}, 0, 0), StatusOk);
      EXPECT_EQ(wyqiTiltedSqrIntegral_8u32s_C1R(px.data(), w, s.data(), ss, sq.data(), sqs, {w, h}, 0, 0), StatusOk);
    } else {
      EXPECT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px.data(), w, f.data(), fs, q.data(), qs, {w, h}, 0, 0), StatusOk);
      EXPECT_EQ(wyqiSqrIntegral_8u32s_C1R(px.data(), w, s.data(), ss, sq.data(), sqs, {w, h}, 0, 0), StatusOk);
    }
  }
};

// Steps are in bytes, so they are divided by the element size before indexing. The cast keeps that
// division signed.
template <class T>
T at(const std::vector<T>& v, int step, long r, long c) { return v[r * (step / static_cast<int>(sizeof(T))) + c]; }

struct Pos { long r[4], c[4]; };
// Upright TL, TR, BL, BR; tilted top, right, bottom, left.
Pos corners(const Rect2D& R, int i, int j, bool tilted) {
  // The right and bottom corners lie one past the last pixel of the window, because table entry
  // (Y, X) sums the pixels above and to the left of it.
  if (!tilted) return {{i + R.y, i + R.y, i + R.y + R.height, i + R.y + R.height},
                       {j + R.x, j + R.x + R.width, j + R.x, j + R.x + R.width}};
  // Width runs down to the right and height down to the left, each moving one row and one column
  // per unit. For R = {3, 1, 2, 2} at i = j = 0 the corners are (4, 2), (6, 4), (8, 2) and (6, 0),
  // given as row and column.
  const long r0 = R.x + R.y + i, c0 = R.x - R.y + j;
  return {{r0, r0 + R.width, r0 + R.width + R.height, r0 + R.height},
          {c0, c0 + R.width, c0 + R.width - R.height, c0 - R.height}};
}

float sfsFactorRef(int sf) {  // 2^-sf in single precision
  return sf >= 0 ? static_cast<float>(std::ldexp(1.0, -sf)) : static_cast<float>(std::ldexp(1.0, -sf));
}
int32_t sfsRef(double s, int sf) {
  // Zero has to return early: for sf = -200 the factor is beyond the float range and becomes
  // infinite, and 0 times infinity is not a number.
  if (s == 0) return 0;
  // Adding 0.5 and truncating rounds halves up, which works because a deviation is never negative.
  // 127.5 gives 128 at sf = 0, 63.75 gives 64 at sf = 1, and 255 stays 255 at sf = -1.
  const double t = s * static_cast<double>(sfsFactorRef(sf)) + 0.5;
  // The limit is tested before the cast, since converting a double outside the int32_t range is
  // undefined; an infinite product ends here too.
  return t >= 2147483648.0 ? 2147483647 : static_cast<int32_t>(t);
}

struct Out {
  std::vector<float> f32, ff, tf32, tff;
  std::vector<int32_t> s, ts;
};

// The six forms, computed from the definitions.
void reference(const Tables& T, Size2D roi, Rect2D R, int sf, bool tilted, std::vector<float>& a, std::vector<float>& b,
               std::vector<int32_t>& c) {
  // The area is widened to 64 bits before multiplying. The single-precision copy fA is the divisor
  // of the forms that read 32s sums.
  const double A = static_cast<double>(static_cast<int64_t>(R.width) * R.height);
  const float fA = static_cast<float>(A);
  for (int i = 0; i < roi.height; ++i)
    for (int j = 0; j < roi.width; ++j) {
      const Pos p = corners(R, i, j, tilted);
      float F[4]; double Q[4]; int32_t S[4], SQ[4];
      for (int k = 0; k < 4; ++k) {
        F[k] = at(T.f, T.fs, p.r[k], p.c[k]); Q[k] = at(T.q, T.qs, p.r[k], p.c[k]);
        S[k] = at(T.s, T.ss, p.r[k], p.c[k]); SQ[k] = at(T.sq, T.sqs, p.r[k], p.c[k]);
      }
      const size_t o = static_cast<size_t>(i) * roi.width + j;
      // Integer window sums modulo 2^32 (exact here).
      const int32_t si = static_cast<int32_t>(tilted ? (int64_t)S[0] - S[1] + S[2] - S[3] : (int64_t)S[0] - S[1] - S[2] + S[3]);
      // Upright windows combine the corners as TL - TR - BL + BR, tilted ones as top - right +
      // bottom - left. The differences are taken in 64 bits before narrowing.
      const int32_t qi = static_cast<int32_t>(tilted ? (int64_t)SQ[0] - SQ[1] + SQ[2] - SQ[3] : (int64_t)SQ[0] - SQ[1] - SQ[2] + SQ[3]);
      if (!tilted) {
        // The upright 32f form multiplies by a reciprocal in double instead of dividing; the two
        // can differ in the last bit, so the reference has to do the same.
        const double rc = 1.0 / static_cast<double>(fA);
        // The float corners are subtracted in single precision and only the result is widened,
        // whereas the squares on the next line are double throughout.
        const double m = static_cast<double>((F[0] - F[1]) + (F[3] - F[2])) * rc;
        const double q = ((Q[0] - Q[1]) + (Q[3] - Q[2])) * rc;
        const float v = static_cast<float>(q - m * m);
        // Rounding can push the variance of a nearly flat window below 0, where the root would not
        // be a number, so such windows give 0.
        a[o] = v > 0 ? std::sqrt(v) : 0.0f;
        const float mf = static_cast<float>(si) / fA;
        float g[4];
        // The double squares are rounded to single before they are subtracted, so above 2^24 low
        // bits are lost and the order of the subtractions matters.
        for (int k = 0; k < 4; ++k) g[k] = static_cast<float>(Q[k]);
        // Columns in complete groups of eight subtract from left to right, the remaining ones pair
        // the differences first. For a width of 13, columns 0 to 7 take the first order and 8 to
        // 12 the second.
        const bool grp = j < (roi.width / 8) * 8;
        const float qs = grp ? ((g[0] - g[1]) - g[2]) + g[3] : (g[0] - g[1]) + (g[3] - g[2]);
        const float v2 = qs / fA - mf * mf;
        b[o] = v2 >= 0 ? std::sqrt(v2) : 0.0f;
        const float v3 = std::max(0.0f, static_cast<float>(qi) / fA - mf * mf);
        // The root is taken in double and scaled without returning to single; the tilted
        // counterpart below rounds its root to float first.
        c[o] = sfsRef(std::sqrt(static_cast<double>(v3)), sf);
      } else {
        // Tilted windows take the corners from left to right in double and divide by the area,
        // with no reciprocal.
        const double m = ((((double)F[0] - F[1]) + F[2]) - F[3]) / A;
        const double q = (((Q[0] - Q[1]) + Q[2]) - Q[3]) / A;
        // The clamp at 0 comes before the conversion to float, and the root is then a
        // single-precision one.
        a[o] = std::sqrt(static_cast<float>(std::max(0.0, q - m * m)));
        // The quotient is computed in single precision and only then widened, so its square below
        // is exact in double.
        const double mf = static_cast<float>(si) / fA;
        const double q2 = (((Q[0] - Q[1]) + Q[2]) - Q[3]) / static_cast<double>(fA);
        b[o] = std::sqrt(static_cast<float>(std::max(0.0, q2 - mf * mf)));
        const double q3 = static_cast<float>(qi) / fA;
        const float v3 = static_cast<float>(std::max(0.0, q3 - mf * mf));
        c[o] = sfsRef(static_cast<double>(static_cast<float>(std::sqrt(static_cast<double>(v3)))), sf);
      }
    }
}

template <class T>
::testing::AssertionResult same(const SentinelImage<T>& img, const std::vector<T>& ref, int w, int h) {
  // The surroundings of the image are checked first, so a write outside it is reported even when
  // all results match.
  if (auto ok = img.intact(); !ok) return ok;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j)
      if (std::memcmp(&img.row(i)[j], &ref[static_cast<size_t>(i) * w + j], sizeof(T)))
        return ::testing::AssertionFailure() << "at " << i << "," << j << ": " << img.row(i)[j] << " want "
                                             << ref[static_cast<size_t>(i) * w + j];
  return ::testing::AssertionSuccess();
}

// Computes the three references once and holds the three upright or the three tilted functions to
// them bit for bit. A failing ASSERT leaves only this function; the calling test goes on with its
// next case.
void runAll(const Tables& T, Size2D roi, Rect2D R, int sf, bool tilted, int levels) {
  std::vector<float> a(roi.width * roi.height), b(a.size());
  std::vector<int32_t> c(a.size());
  reference(T, roi, R, sf, tilted, a, b, c);
  SentinelImage<Wyq32f> da(roi.width, roi.height, 4, 4), db(roi.width, roi.height, 8);
  SentinelImage<Wyq32s> dc(roi.width, roi.height, 12, 8);
  if (!tilted) {
    ASSERT_EQ(wyqiRectStdDev_32f_C1R(T.f.data(), T.fs, T.q.data(), T.qs, da.data(), da.step(), roi, R), StatusOk);
    ASSERT_EQ(wyqiRectStdDev_32s32f_C1R(T.s.data(), T.ss, T.q.data(), T.qs, db.data(), db.step(), roi, R), StatusOk);
    ASSERT_EQ(wyqiRectStdDev_32s_C1RSfs(T.s.data(), T.ss, T.sq.data(), T.sqs, dc.data(), dc.step(), roi, R, sf), StatusOk);
  } else {
    ASSERT_EQ(wyqiTiltedRectStdDev_32f_C1R(T.f.data(), T.fs, T.q.data(), T.qs, da.data(), da.step(), roi, R), StatusOk);
    ASSERT_EQ(wyqiTiltedRectStdDev_32s32f_C1R(T.s.data(), T.ss, T.q.data(), T.qs, db.data(), db.step(), roi, R), StatusOk);
    ASSERT_EQ(wyqiTiltedRectStdDev_32s_C1RSfs(T.s.data(), T.ss, T.sq.data(), T.sqs, dc.data(), dc.step(), roi, R, sf), StatusOk);
  }
  EXPECT_TRUE(same(da, a, roi.width, roi.height)) << roi.width << " tilted " << tilted << " levels " << levels;
  EXPECT_TRUE(same(db, b, roi.width, roi.height)) << roi.width << " tilted " << tilted << " levels " << levels;
  EXPECT_TRUE(same(dc, c, roi.width, roi.height)) << roi.width << " sf " << sf << " tilted " << tilted;
}

// Widths 1 .. 131 cover the groups of eight of the 32s32f squares, every remainder and every row length
// of the vector bodies; the window's x moves the corners' alignment. Two pixel levels make near-flat
// windows whose variance rounds negative.
TEST(RectStdDev, UprightFormsMatchTheirPrecisions) {
  for (int levels : {2, 256})
    for (int w = 1; w <= 2 * 64 + 3; ++w) {
      const Rect2D R{1 + w % 3, w % 2, 3 + w % 4, 2 + w % 3};
      const Size2D roi{w, 3};
      // The last corner column is w - 1 + x + width, so a source of this size keeps all corners
      // inside the table.
      Tables T(w + R.x + R.width, roi.height + R.y + R.height, 31 * w + levels, false, levels);
      runAll(T, roi, R, (w % 5) - 2, false, levels);
    }
  // Far from the origin the squared corners exceed 2^24, so rounding them to single and the order of
  // the 32s32f squares show.
  for (int w : {8, 13, 16, 17, 40, 67}) {
    // The top left corner already sums 150 * 40 = 6000 squared pixels, on average about 1.3e8 in
    // total. The widths 8, 16 and 40 consist of whole groups of eight; 13, 17 and 67 leave 5, 1
    // and 3 columns over.
    const Rect2D R{150, 40, 5, 90};
    const Size2D roi{w, 2};
    Tables T(w + R.x + R.width, roi.height + R.y + R.height, 7 * w, false);
    runAll(T, roi, R, 0, false, 256);
  }
}

TEST(RectStdDev, TiltedFormsMatchTheirPrecisions) {
  for (int levels : {2, 256})
    for (int w = 1; w <= 17; ++w) {
      // x >= y + rh keeps every corner at or right of column 0; (rh, rh-1, ...) puts the left corner on it.
      const int rh = 1 + w % 3, rw = 1 + w % 4, y = w % 2, x = y + rh;
      const Rect2D R{x, y, rw, rh};
      const Size2D roi{w, 2};
      // The lowest corner reaches row roi.height - 1 + x + y + rw + rh, hence the sum of all four
      // window values in the source size.
      Tables T(w + x + y + rw + rh, roi.height + x + y + rw + rh, 17 * w + levels, true, levels);
      runAll(T, roi, R, (w % 3) - 1, true, levels);
    }
}

TEST(RectStdDev, ScaleFactorsAreExactAndSaturate) {
  const Size2D roi{9, 2};
  const Rect2D R{0, 0, 3, 2};
  Tables U(12, 4, 99, false), T(16, 8, 98, true);
  // At 200 the factor is too small for a float and becomes 0, so the results are 0; at -200 it is
  // infinite and nonzero deviations saturate. At -30 a deviation of 1.5 still fits as 1610612736,
  // while 2 saturates.
  for (int sf : {-200, -31, -30, 0, 30, 31, 200}) {
    runAll(U, roi, R, sf, false, 256);
    // The tilted window needs x = 2, its height, to keep the left corner from falling left of
    // column 0.
    runAll(T, roi, Rect2D{2, 0, 3, 2}, sf, true, 256);
  }
}

TEST(RectStdDev, WorkedValues) {
  // A 2 x 1 window over 0 and 255.
  const Wyq8u px[2] = {0, 255};
  Wyq32f f[6]; Wyq64f q[6]; Wyq32s s[6], sq[6];
  ASSERT_EQ(wyqiSqrIntegral_8u32f64f_C1R(px, 2, f, 12, q, 24, {2, 1}, 0, 0), StatusOk);
  ASSERT_EQ(wyqiSqrIntegral_8u32s_C1R(px, 2, s, 12, sq, 12, {2, 1}, 0, 0), StatusOk);
  const Rect2D R{0, 0, 2, 1};
  Wyq32f d = 0;
  ASSERT_EQ(wyqiRectStdDev_32f_C1R(f, 12, q, 24, &d, 4, {1, 1}, R), StatusOk);
  // The mean is 127.5 and the mean square 65025 / 2 = 32512.5, so the variance is 32512.5 -
  // 16256.25 = 16256.25, whose root is exactly 127.5.
  EXPECT_EQ(d, 127.5f);
  for (auto [sf, want] : {std::pair{0, 128}, {1, 64}, {-1, 255}}) {
    // Starts at a value no deviation can take, so a call that writes nothing fails the comparison.
    Wyq32s r = -9;
    ASSERT_EQ(wyqiRectStdDev_32s_C1RSfs(s, 12, sq, 12, &r, 4, {1, 1}, R, sf), StatusOk);
    EXPECT_EQ(r, want) << sf;
  }
  // A constant window gives exactly 0 in every form.
  Tables C(12, 12, 5, false, 1);
  std::vector<Wyq8u> flat(144, 200);
  // Replaces the tables C was built with; C serves here as storage with matching sizes and steps.
  ASSERT_EQ(wyqiSqrIntegral_8u32f64f_C1R(flat.data(), 12, C.f.data(), C.fs, C.q.data(), C.qs, {12, 12}, 0, 0), StatusOk);
  ASSERT_EQ(wyqiSqrIntegral_8u32s_C1R(flat.data(), 12, C.s.data(), C.ss, C.sq.data(), C.sqs, {12, 12}, 0, 0), StatusOk);
  // Filled with ones so that the zeros expected below must have been written.
  std::vector<Wyq32f> o(16, 1.0f);
  std::vector<Wyq32s> oi(16, 1);
  ASSERT_EQ(wyqiRectStdDev_32f_C1R(C.f.data(), C.fs, C.q.data(), C.qs, o.data(), 16, {4, 4}, {1, 2, 7, 5}), StatusOk);
  for (float v : o) EXPECT_EQ(v, 0.0f);
  ASSERT_EQ(wyqiRectStdDev_32s32f_C1R(C.s.data(), C.ss, C.q.data(), C.qs, o.data(), 16, {4, 4}, {1, 2, 7, 5}), StatusOk);
  for (float v : o) EXPECT_EQ(v, 0.0f);
  // The scale factor overflows to infinity here, and a zero deviation must still come out as 0.
  ASSERT_EQ(wyqiRectStdDev_32s_C1RSfs(C.s.data(), C.ss, C.sq.data(), C.sqs, oi.data(), 16, {4, 4}, {1, 2, 7, 5}, -200), StatusOk);
  for (int32_t v : oi) EXPECT_EQ(v, 0);
}

TEST(RectStdDev, ChecksInOrder) {
  std::vector<Wyq32f> f(4096);
  std::vector<Wyq64f> q(4096);
  std::vector<Wyq32s> s(4096);
  const Size2D roi{4, 2};
  // n is the number of table columns the call reaches: 1 + 4 + 2. The smallest steps are thus 28
  // bytes for float and 32s tables, 56 for doubles, and 16 for the destination.
  const Rect2D R{1, 1, 2, 2};  // n = 7
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, nullptr, 16, {0, 0}, R), ErrNullPointer);
  EXPECT_EQ(wyqiRectStdDev_32s_C1RSfs(s.data(), 28, nullptr, 28, s.data(), 16, roi, R, 0), ErrNullPointer);
  // All steps are 0 as well, so the empty size must be found before the steps are looked at.
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 0, q.data(), 0, f.data(), 0, {4, 0}, R), ErrSize);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, f.data() + 2048, 16, roi, R), StatusOk);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 27, q.data(), 56, f.data() + 2048, 16, roi, R), ErrStep);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 55, f.data() + 2048, 16, roi, R), ErrStep);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, f.data() + 2048, 15, roi, R), ErrStep);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 30, q.data(), 56, f.data() + 2048, 16, roi, R), ErrStepAlign);
  // 60 is long enough and a multiple of 4, but not of 8 as doubles require.
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 60, f.data() + 2048, 16, roi, R), ErrStepAlign);
  EXPECT_EQ(wyqiRectStdDev_32s_C1RSfs(s.data(), 28, s.data(), 30, s.data() + 2048, 16, roi, R, 0), ErrStepAlign);
  // Tilted n = 4 + 1 + 1 + 2 + 2 - 1 = 9.
  EXPECT_EQ(wyqiTiltedRectStdDev_32s32f_C1R(s.data(), 35, q.data(), 72, f.data() + 2048, 16, roi, {1, 1, 2, 2}), ErrStep);
  // x = -1 shrinks n past the step test, then fails the window test.
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 20, q.data(), 40, f.data() + 2048, 16, roi, {-1, 0, 2, 2}), ErrSize);
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, f.data() + 2048, 16, roi, {0, 0, 0, 2}), ErrSize);
  // A huge x (or width) cannot wrap n below the steps.
  EXPECT_EQ(wyqiRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, f.data() + 2048, 16, roi, {2147483600, 0, 2, 2}), ErrStep);
  // By the tilted formula n = 4 + 1 + 1 + 2147483600 + 2 - 1 = 2147483607. Multiplied by 4 in 32
  // bits it would wrap to -164, and the step of 28 would seem sufficient.
  EXPECT_EQ(wyqiTiltedRectStdDev_32f_C1R(f.data(), 28, q.data(), 56, f.data() + 2048, 16, roi, {1, 1, 2147483600, 2}), ErrStep);
}

TEST(RectStdDev, BuildsAgree) {
  const Size2D roi{21, 3};
  // Both sources are just large enough for the windows below. The output width of 21 gives two
  // groups of eight and five single columns, so both orders of subtraction are compared across
  // builds.
  Tables U(27, 8, 123, false), T(30, 12, 124, true);
  const size_t n = 21 * 3;
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiRectStdDev_32s32f_C1R", n, [&](decltype(&wyqiRectStdDev_32s32f_C1R) f, Wyq32f* o) {
    return f(U.s.data(), U.ss, U.q.data(), U.qs, o, 4 * 21, roi, {1, 2, 5, 3});
  }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiRectStdDev_32f_C1R", n, [&](decltype(&wyqiRectStdDev_32f_C1R) f, Wyq32f* o) {
    return f(U.f.data(), U.fs, U.q.data(), U.qs, o, 4 * 21, roi, {1, 2, 5, 3});
  }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiTiltedRectStdDev_32s_C1RSfs", n, [&](decltype(&wyqiTiltedRectStdDev_32s_C1RSfs) f, Wyq32s* o) {
    // The scale factor -3 multiplies by 8, so fractions of a deviation reach the integer result
    // instead of being rounded away.
    return f(T.s.data(), T.ss, T.sq.data(), T.sqs, o, 4 * 21, roi, {3, 1, 2, 2}, -3);
  }));
}

}  // namespace
}  // namespace wyq::test
