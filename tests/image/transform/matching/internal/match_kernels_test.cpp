// Template matching's kernels: the band-limited forward transform equal to the full one bit for bit, the
// conjugation, the window routines against a double reference of the running sums' definitions (their
// exact edge cases), and the guarded divisions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/matching/match.h"
#include "support/random.h"
#include "../../fourier/internal/fft_setup.h"

// The full forward transform is the reference here: the band-limited one must reproduce its packed
// output bit for bit.
WYQ_DECLARE_ENTRY(wyqiFFTFwd_RToPack_32f_C1R)

namespace {

using namespace wyq::WYQ_CODE::image::matching;
using namespace wyq::test;

// Each case fills rows y0 up to min(y1, H) and leaves the others zero, then runs both transforms
// with the same spec and work buffer. The full transform writes to a separate array; the
// band-limited one runs in place.
TEST(MatchKernels, BandLimitedTransformEqualsTheFullOne) {
  struct Case {
    int ox, oy, y0, y1;
  };
  // The whole image, a band with zero rows around it, y1 beyond H, 2 x 2, and sides above 450.
  const Case cases[] = {{3, 4, 0, 16}, {5, 3, 0, 100}, {4, 5, 7, 19}, {6, 6, 0, 5}, {1, 1, 0, 2}, {1, 1, 1, 9},
                        {9, 9, 100, 400}, {9, 9, 0, 512}, {2, 0, 0, 1}, {0, 3, 2, 5}};
  for (const Case& c : cases) {
    const int W = 1 << c.ox, H = 1 << c.oy;
    Fft f(c.ox, c.oy);
    std::vector<float> img(static_cast<size_t>(W) * H, 0.0f);
    // The end of the band is clipped to H before the count is taken, so the fill stays inside the
    // image. For {4, 5, 7, 19}, W is 16 and 12 rows are filled: 192 floats from element 112. For
    // {1, 1, 1, 9}, H is 2, so just row 1 is filled.
    fillRandom(img.data() + static_cast<size_t>(c.y0) * W,
               static_cast<size_t>(W) * ((c.y1 < H ? c.y1 : H) - c.y0), c.ox * 7 + c.oy);
    // Non-finite values become 1 and large ones shrink below 1e6 in magnitude. Rows outside the
    // band stay zero, since fmod of 0 is 0, and the band-limited call depends on that.
    for (float& v : img) v = std::isfinite(v) ? std::fmod(v, 1e6f) : 1.0f;
    std::vector<float> want(img.size()), got = img;
    ASSERT_EQ(WYQ_FN(wyqiFFTFwd_RToPack_32f_C1R)(img.data(), 4 * W, want.data(), 4 * W, f.s(), f.work.data()),
              StatusOk);
    ASSERT_EQ(owniFFTFwd_RToPack_32f_C1R(got.data(), 4 * W, got.data(), 4 * W, f.s(), f.work.data(), c.y0, c.y1),
              StatusOk);
    ASSERT_EQ(std::memcmp(got.data(), want.data(), 4 * want.size()), 0) << W << "x" << H << " band " << c.y0;
  }
  Fft f(2, 2);
  float img[16] = {};
  // Argument checks: a null work buffer and a zero source step each return their own error code.
  EXPECT_EQ(owniFFTFwd_RToPack_32f_C1R(img, 16, img, 16, f.s(), nullptr, 0, 4), ErrNullPointer);
  EXPECT_EQ(owniFFTFwd_RToPack_32f_C1R(img, 0, img, 16, f.s(), f.work.data(), 0, 4), ErrStep);
}

TEST(MatchKernels, ConjugationFlipsTheImaginaryCellsOnly) {
  for (int W : {1, 2, 3, 4, 7, 8})
    for (int H : {1, 2, 3, 4, 5, 8}) {
      std::vector<float> a(W * H);
      // Values start at 1 because a zero cell would compare equal whether or not its sign was
      // flipped.
      for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i + 1);
      std::vector<float> b = a;
      owniRCPack2DConj_32f_C1IR(b.data(), 4 * W, W, H);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          // Column 0, and the last column when W is even, hold packed transforms of real columns,
          // so there real and imaginary parts alternate down the rows. In the other columns they
          // alternate along x, with the imaginary part at even x.
          const bool realCol = x == 0 || (W % 2 == 0 && x == W - 1);
          // In a real column the imaginary rows are 2, 4, ... up to (H - 1) / 2 * 2. H = 8 gives
          // rows 2, 4 and 6, with row 7 a lone real value; H = 5 gives 2 and 4; H = 1 or 2 gives
          // none.
          const bool imag = realCol ? (H > 2 && y > 0 && y % 2 == 0 && y <= (H - 1) / 2 * 2) : (x % 2 == 0);
          EXPECT_EQ(b[y * W + x], imag ? -a[y * W + x] : a[y * W + x]) << W << "x" << H << " (" << x << "," << y << ")";
        }
      // Conjugating twice must restore the original bits.
      owniRCPack2DConj_32f_C1IR(b.data(), 4 * W, W, H);
      EXPECT_EQ(std::memcmp(a.data(), b.data(), 4 * a.size()), 0);
    }
}

// E and S of every window, zero outside the tile for the Full forms, summed in long double.
void windowRef(const std::vector<float>& B, int pitch, int w, int h, int tw, int th, bool full, std::vector<double>& E,
               std::vector<double>& S) {
  E.assign(tw * th, 0), S.assign(tw * th, 0);
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x) {
      long double e = 0, s = 0;
      for (int k = 0; k < h; ++k)
        for (int j = 0; j < w; ++j) {
          // Skipping a sample past the tile's right or bottom edge is the same as adding a zero.
          if (full && (x + j >= tw || y + k >= th)) continue;
          const long double v = B[(y + k) * pitch + x + j];
          e += v * v, s += v;
        }
      E[y * tw + x] = static_cast<double>(e), S[y * tw + x] = static_cast<double>(s);
    }
}

TEST(MatchKernels, WindowRoutines) {
  struct Case {
    int w, h, tw, th;
    bool full;
  };
  const Case cases[] = {{1, 1, 9, 7, false}, {3, 2, 1, 5, false}, {3, 2, 6, 1, false}, {4, 3, 9, 6, false},
                        {4, 3, 4, 6, true},  {5, 5, 14, 14, true}, {1, 1, 5, 5, true}};
  for (const Case& c : cases) {
    // Windows that start in the last column and row reach tw + w - 1 columns and th + h - 1 rows,
    // so both sizes leave room. Case {4, 3, 9, 6} needs 12 x 8 and gets 16 x 9.
    const int pitch = c.tw + c.w + 3, rows = c.th + c.h;
    std::vector<float> B(pitch * rows);
    fillRandom(B.data(), B.size(), c.w * 100 + c.tw);
    for (float& v : B) v = std::isfinite(v) ? std::fmod(v, 4.0f) : 0.5f;
    std::vector<double> E, S, work(2 * 64);
    windowRef(B, pitch, c.w, c.h, c.tw, c.th, c.full, E, S);
    std::vector<float> den(c.tw * c.th);
    (c.full ? owniAutoSSFull_C1R : owniAutoSS_C1R)(B.data(), pitch, c.w, c.h, den.data(), c.tw, c.tw, c.th,
                                                    work.data());
    // The tolerance is relative for large energies and absolute near zero, because running sums
    // carry rounding from earlier windows that the direct sums don't have.
    for (size_t i = 0; i < E.size(); ++i) ASSERT_NEAR(den[i], E[i], 1e-5 * (1 + E[i])) << i;
    const float eps = 1.1920929e-07f, factor = 3.0f;
    (c.full ? owniAutoCorrFull_C1R : owniAutoCorr_C1R)(B.data(), pitch, c.w, c.h, den.data(), c.tw, c.tw, c.th,
                                                        work.data(), &eps, &factor);
    // Energies below eps give exactly 0. Otherwise factor multiplies the root, unlike var in the
    // denominator check further down, which multiplies V under the root.
    for (size_t i = 0; i < E.size(); ++i)
      ASSERT_NEAR(den[i], E[i] < eps ? 0.0 : std::sqrt(E[i]) * 3, 1e-5 * (1 + E[i])) << i;
    const float epsN = 1.4210855e-14f, var = 2.0f;
    (c.full ? owniDenominatorFull_C1R : owniDenominator_C1R)(B.data(), pitch, c.w, c.h, den.data(), c.tw, c.tw,
                                                             c.th, work.data(), 64, &epsN, &var);
    const double N = c.w * c.h;
    for (size_t i = 0; i < E.size(); ++i) {
      if (c.w * c.h == 1) {
        ASSERT_EQ(den[i], 0.0f) << "w = h = 1 gives V = 0 exactly";
        continue;
      }
      // V is the window's sum of squared deviations from its mean. Samples 1 and 3 give E = 10, S
      // = 4, N = 2 and V = 10 - 16 / 2 = 2, so with var = 2 the expected denominator is sqrt(4) =
      // 2.
      const double V = E[i] - S[i] * S[i] / N;
      // Rounding can push V slightly below zero, where the root would be NaN, hence the clamp. The
      // tolerance is looser than above because the subtraction cancels leading digits and the root
      // magnifies small errors near zero.
      ASSERT_NEAR(den[i], std::sqrt(std::max(V, 0.0) * 2), 1e-3 * (1 + E[i])) << i;
    }
  }
}

// The running sums in their defined order, one row at a time: E (and S) of every window as doubles.
void windowRunningModel(const std::vector<float>& B, int pitch, int w, int h, int tw, int th, bool full,
                        std::vector<double>& E, std::vector<double>& S) {
  // The Full forms see zeros past the tile; the others read B's real samples there, so B must
  // extend beyond the tile.
  auto px = [&](int x, int y) -> double { return full && (x >= tw || y >= th) ? 0.0 : B[y * pitch + x]; };
  auto sq = [&](int x, int y) { return px(x, y) * px(x, y); };
  E.assign(tw * th, 0), S.assign(tw * th, 0);
  std::vector<double> er(tw), sr(tw);
  double e = 0, s = 0;
  for (int k = 0; k < h; ++k)
    for (int j = 0; j < w; ++j) e += sq(j, k), s += px(j, k);
  er[0] = e, sr[0] = s;
  for (int x = 1; x < tw; ++x) {
    for (int k = 0; k < h; ++k) {
      // Floating-point addition isn't associative, so the entering sample is added and the leaving
      // one subtracted row by row. Summing each column first could change the low bits.
      e = e + sq(x - 1 + w, k), e = e - sq(x - 1, k);
      s = s + px(x - 1 + w, k), s = s - px(x - 1, k);
    }
    er[x] = e, sr[x] = s;
  }
  for (int x = 0; x < tw; ++x) E[x] = er[x], S[x] = sr[x];
  for (int y = 1; y < th; ++y) {
    // de and ds are the change in the window at column 0 when it moves down from row y - 1 to y:
    // row y - 1 + h enters and row y - 1 leaves.
    double de = 0, ds = 0;
    for (int j = 0; j < w; ++j) {
      de = de + sq(j, y - 1 + h), de = de - sq(j, y - 1);
      ds = ds + px(j, y - 1 + h), ds = ds - px(j, y - 1);
    }
    for (int x = 0; x < tw; ++x) {
      if (x > 0) {
        // Moving the change one column right takes four corner samples. With w = 3, h = 2, x = 1,
        // y = 1, samples (0, 0) and (3, 2) are added, then (0, 2) and (3, 0) subtracted. The
        // change is carried from column x - 1, so columns must run left to right.
        de = de + sq(x - 1, y - 1), de = de + sq(x - 1 + w, y - 1 + h);
        de = de - sq(x - 1, y - 1 + h), de = de - sq(x - 1 + w, y - 1);
        ds = ds + px(x - 1, y - 1), ds = ds + px(x - 1 + w, y - 1 + h);
        ds = ds - px(x - 1, y - 1 + h), ds = ds - px(x - 1 + w, y - 1);
      }
      // er and sr keep each column's sums from the row above, so rounding accumulates down the
      // tile and the rows must be taken in order.
      er[x] += de, sr[x] += ds;
      E[y * tw + x] = er[x], S[y * tw + x] = sr[x];
    }
  }
}

// Energies and level denominators bit for bit against the running sums' order, across tile widths
// 1..131 (the column blocks) and heights 1..9 (the groups of rows and their remainders).
TEST(MatchKernels, WindowRunningSumsKeepTheirOrder) {
  struct Case {
    int w, h, tw, th;
  };
  std::vector<Case> cases;
  for (int tw = 1; tw <= 131; ++tw) cases.push_back({3, 2, tw, 6});
  for (int th = 1; th <= 9; ++th) cases.push_back({4, 3, 5, th}), cases.push_back({1, 1, 70, th});
  for (const Case& c : cases)
    for (bool full : {false, true}) {
      const int pitch = c.tw + c.w + 1, rows = c.th + c.h;
      std::vector<float> B(pitch * rows);
      fillRandom(B.data(), B.size(), c.tw * 10 + c.th);
      for (float& v : B) v = std::isfinite(v) ? std::fmod(v, 300.0f) : 7.25f;
      // Room for two arrays of tw + 4 doubles, matching the tw + 4 passed to the denominator
      // routines below.
      std::vector<double> E, S, work(2 * c.tw + 8);
      windowRunningModel(B, pitch, c.w, c.h, c.tw, c.th, full, E, S);
      std::vector<float> den(c.tw * c.th), want(den.size());
      (full ? owniAutoSSFull_C1R : owniAutoSS_C1R)(B.data(), pitch, c.w, c.h, den.data(), c.tw, c.tw, c.th,
                                                    work.data());
      // Sums stay in double and are narrowed once, at the end; narrowing earlier would change the
      // bits compared.
      for (size_t i = 0; i < E.size(); ++i) want[i] = static_cast<float>(E[i]);
      ASSERT_EQ(std::memcmp(den.data(), want.data(), 4 * want.size()), 0) << c.tw << "x" << c.th << " " << full;
      const float epsN = 1.4210855e-14f, var = 2.0f;
      (full ? owniDenominatorFull_C1R : owniDenominator_C1R)(B.data(), pitch, c.w, c.h, den.data(), c.tw, c.tw,
                                                             c.th, work.data(), c.tw + 4, &epsN, &var);
      const long double inv = 1.0 / (static_cast<double>(c.w) * c.h);
      for (size_t i = 0; i < E.size(); ++i) {
        // The bits depend on this exact form: multiplying by the reciprocal, which is rounded to
        // double first, forming the product and difference in long double, then rounding once to
        // float.
        const float V = static_cast<float>(static_cast<long double>(E[i]) - inv * (static_cast<long double>(S[i]) * S[i]));
        // The threshold also catches negative V, so the root isn't taken of a negative number.
        want[i] = V < epsN * var ? 0.0f : std::sqrt(V * var);
      }
      ASSERT_EQ(std::memcmp(den.data(), want.data(), 4 * want.size()), 0) << c.tw << "x" << c.th << " " << full;
    }
}

TEST(MatchKernels, GuardedDivisions) {
  float den[4] = {0.0f, -0.0f, 2.0f, NAN};
  float a[4] = {1.0f, 5.0f, 3.0f, 1.0f}, b[4] = {1.0f, 5.0f, 3.0f, 1.0f};
  // A zero denominator of either sign gives quotient 0 and return value 2 instead of StatusOk. The
  // NaN denominator isn't treated as zero: its quotient is NaN.
  EXPECT_EQ(owniCCDiv_32f_C1IR(den, 16, a, 16, 4, 1), 2);
  EXPECT_EQ(a[0], 0.0f);
  EXPECT_EQ(a[1], 0.0f);
  // The comparison with 0.0f also accepts -0, so the sign is checked separately.
  EXPECT_FALSE(std::signbit(a[1]));
  EXPECT_EQ(a[2], 1.5f);
  EXPECT_TRUE(std::isnan(a[3]));
  // Just the element with denominator 2 is divided this time, so the status is StatusOk.
  EXPECT_EQ(owniCCDiv_32f_C1IR(den + 2, 16, a + 2, 16, 1, 1), StatusOk);
  EXPECT_EQ(owniSDDiv_32f_C1IR(den, 16, b, 16, 4, 1), StatusOk);
  // Here a zero denominator scales the numerator by 8388608 and the status stays StatusOk. The
  // next check shows that -0 doesn't flip the sign.
  EXPECT_EQ(b[0], 8388608.0f);
  EXPECT_EQ(b[1], 5.0f * 8388608.0f);
  EXPECT_EQ(b[2], 1.5f);
  // A window of zeros through the correlation's path: denominator 0, quotient 0, result 2.
  std::vector<float> B(8 * 8, 0.0f), d(16);
  std::vector<double> work(64);
  const float eps = 1.1920929e-07f, factor = 1.0f;
  owniAutoCorr_C1R(B.data(), 8, 3, 3, d.data(), 4, 4, 4, work.data(), &eps, &factor);
  // The non-zero fill makes it visible that each quotient is overwritten with 0.
  std::vector<float> c(16, 7.0f);
  EXPECT_EQ(owniCCDiv_32f_C1IR(d.data(), 16, c.data(), 16, 4, 4), 2);
  for (float v : c) EXPECT_EQ(v, 0.0f);
}

}  // namespace
