// Canny edges from derivative images: a reference written from the per-pixel rules (magnitude, each form's
// low test, the sector by the two single-precision products, the tie rules) and from the meaning of the
// hysteresis (survivors 8-connected to a strong pixel), bit for bit for both types and norms; the
// documented sector, threshold and chain cases; the checks; the stack forms at 65532 and 65533; buffers
// of exactly the reported size against a guard page.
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

// The four detectors by form: 16s plain, 16s _L, 32f plain, 32f _L.
enum Form { S16, S16L, F32, F32L };
bool isFloat(Form f) { return f == F32 || f == F32L; }
// The names are indexed by the enum value, so their order has to follow Form.
const char* nameOf(Form f) {
  static const char* n[] = {"16s8u", "16s8u_L", "32f8u", "32f8u_L"};
  return n[f];
}

struct Deriv {
  int w, h;
  std::vector<float> dx, dy;  // int16 forms take the values converted (they are integers then)
};

// Reference edge image from the definitions.
std::vector<uint8_t> reference(const Deriv& d, Form form, bool l2, float low, float high) {
  const int w = d.w, h = d.h;
  std::vector<uint8_t> out(size_t(w) * h, 0);
  if (std::isnan(low) || std::isnan(high)) return out;
  // L2 magnitudes stay squared, so the thresholds are squared instead of taking roots. The square
  // is formed in single precision and may round.
  if (l2) low = low * low, high = high * high;
  std::vector<double> mag(size_t(w) * h);
  const bool fl = isFloat(form);
  // For the int16 forms a threshold is cut to an integer and limited to 2^31 - 1. A low of 10.9
  // becomes 10, and the strict test s > 10 then keeps 11 and up.
  auto sat = [](float v) { return v >= 2147483648.0f ? 2147483647.0 : std::trunc(static_cast<double>(v)); };
  const double lowI = sat(low), highI = sat(high);
  for (size_t i = 0; i < mag.size(); ++i) {
    const float a = d.dx[i], b = d.dy[i];
    double m;
    if (fl) {
      const float s = l2 ? a * a + b * b : std::fabs(a) + std::fabs(b);
      // The plain float form keeps a magnitude equal to low, the _L form drops it.
      const bool pass = form == F32 ? !(s < low) : (low < s);
      m = pass ? s : 0.0;
    } else {
      double s;
      if (l2) {
        // Without this limit two derivatives of -32768 would sum to 2^31, one more than int32
        // holds; with it the largest sum is 2 * 32767² = 2147352578.
        const double x = a < -32767 ? -32767 : a, y = b < -32767 ? -32767 : b;
        s = x * x + y * y;
      } else {
        // Two derivatives of -32768 add up to 65536, which is stored as 65535.
        s = std::min(65535.0, static_cast<double>(std::fabs(a)) + std::fabs(b));
      }
      m = s > lowI ? s : 0.0;
    }
    mag[i] = m;
  }
  // Positions outside the image count as 0, so a border pixel competes only with neighbours that
  // exist.
  auto M = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : mag[size_t(y) * w + x]; };
  std::vector<uint8_t> keep(out.size(), 0), strong(out.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double m = M(x, y);
      const float a = d.dx[size_t(y) * w + x], b = d.dy[size_t(y) * w + x];
      const float ax = std::fabs(a), ay = std::fabs(b);
      bool k;
      // The products are made in single precision and decide close cases. (5, 12) gives 12.07,
      // which is not below 12, so it is a diagonal; (5, 13) is vertical. In the next test (12, 5)
      // gives 4.97 and stays diagonal, while (13, 5) gives 5.38 and is horizontal.
      if (ax * 2.4142137f < ay)
        k = m > M(x, y - 1) && m >= M(x, y + 1);
      else if (ay < ax * 0.41421357f)
        k = m > M(x - 1, y) && m >= M(x + 1, y);
      else if (std::signbit(a) == std::signbit(b))
        k = m > M(x - 1, y - 1) && m > M(x + 1, y + 1);
      else
        k = m > M(x + 1, y - 1) && m > M(x - 1, y + 1);
      // No separate low test is needed: a dropped pixel has m = 0 and cannot be strictly greater
      // than a neighbour.
      keep[size_t(y) * w + x] = k;
      strong[size_t(y) * w + x] = k && (fl ? m > high : m > highI);
    }
  // Growth starts from the strong pixels and enters survivors only. A pixel is set in out before
  // it is pushed, so it enters the list once.
  std::vector<int> todo;
  for (size_t i = 0; i < out.size(); ++i)
    if (strong[i]) out[i] = 255, todo.push_back(static_cast<int>(i));
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int x = i % w, y = i / w;
    for (int yy = y - 1; yy <= y + 1; ++yy)
      for (int xx = x - 1; xx <= x + 1; ++xx) {
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        const size_t j = size_t(yy) * w + xx;
        if (keep[j] && !out[j]) out[j] = 255, todo.push_back(static_cast<int>(j));
      }
  }
  return out;
}

// Also requires the int and the intptr_t query to agree, for each size the tests ask about through
// this helper.
int bufferSizeOf(int w, int h) {
  int size = 0;
  EXPECT_EQ(wyqiCannyGetSize({w, h}, &size), StatusOk);
  intptr_t sizeL = 0;
  EXPECT_EQ(wyqiCannyGetSize_L({w, h}, &sizeL), StatusOk);
  EXPECT_EQ(sizeL, size);
  return size;
}

// Runs a detector on d; the buffer ends at a guard page at exactly the reported size (or is `shared`),
// the edge image is a sentinel image.
StatusCode runOn(const Deriv& d, Form form, int norm, float low, float high, std::vector<uint8_t>* out,
                 uint8_t* shared = nullptr) {
  const int w = d.w, h = d.h;
  // The guarded buffer is made even when shared is given; in that case only the size queries and
  // the allocation take place and the detector works in shared.
  GuardedBuffer<uint8_t> guarded(bufferSizeOf(w, h), Guard::After);
  uint8_t* buf = shared ? shared : guarded.data();
  SentinelImage<uint8_t> edges(w, h, 5, (w * 7) % 64);
  StatusCode st;
  if (isFloat(form)) {
    // Two spare floats per row keep the step apart from the row width and still a multiple of the
    // element size, which the detectors demand. The int16 branch does the same with three spare
    // elements.
    const int step = 4 * w + 8;
    GuardedImage<float> gx(w, h, step, Guard::After), gy(w, h, step, Guard::After);
    for (int y = 0; y < h; ++y) {
      std::memcpy(gx.row(y), &d.dx[size_t(y) * w], 4 * w);
      std::memcpy(gy.row(y), &d.dy[size_t(y) * w], 4 * w);
    }
    // The plain forms take no norm argument, so norm reaches the _L forms only.
    st = form == F32 ? wyqiCanny_32f8u_C1R(gx.data(), step, gy.data(), step, edges.data(), edges.step(), {w, h}, low, high, buf)
                     : wyqiCanny_32f8u_C1R_L(gx.data(), step, gy.data(), step, edges.data(), edges.step(), {w, h}, low, high,
                                             norm, buf);
  } else {
    const int step = 2 * w + 6;
    GuardedImage<int16_t> gx(w, h, step, Guard::After), gy(w, h, step, Guard::After);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The conversion is exact only for whole numbers in the int16 range, so fractional test
        // data belongs to the float forms.
        gx.row(y)[x] = static_cast<int16_t>(d.dx[size_t(y) * w + x]);
        gy.row(y)[x] = static_cast<int16_t>(d.dy[size_t(y) * w + x]);
      }
    st = form == S16 ? wyqiCanny_16s8u_C1R(gx.data(), step, gy.data(), step, edges.data(), edges.step(), {w, h}, low, high, buf)
                     : wyqiCanny_16s8u_C1R_L(gx.data(), step, gy.data(), step, edges.data(), edges.step(), {w, h}, low, high,
                                             norm, buf);
  }
  EXPECT_TRUE(edges.intact());
  out->clear();
  for (int y = 0; y < h; ++y) out->insert(out->end(), edges.row(y), edges.row(y) + w);
  return st;
}

// Pass l2 = true for the _L forms only: the plain ones ignore the norm in runOn, while the
// reference would still compute L2. A failed ASSERT leaves this helper, not the calling test.
void expectMatches(const Deriv& d, Form form, bool l2, float low, float high, const char* what) {
  std::vector<uint8_t> got;
  ASSERT_EQ(runOn(d, form, l2 ? NormL2 : NormL1, low, high, &got), StatusOk);
  const auto want = reference(d, form, l2, low, high);
  for (size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << what << " " << nameOf(form) << (l2 ? " L2" : " L1") << " w " << d.w << " h " << d.h
                               << " at " << i % d.w << "," << i / d.w;
}

// With extremes about 6 % of the values lie near the int16 limits and 14 % are 0; without them 20
// % are 0. The rest are whole numbers from -20 to 20, small enough for frequent ties and usable by
// the int16 and float forms alike.
Deriv randomDeriv(int w, int h, Rng& rng, bool extremes) {
  Deriv d{w, h, std::vector<float>(size_t(w) * h), std::vector<float>(size_t(w) * h)};
  for (size_t i = 0; i < d.dx.size(); ++i) {
    auto pick = [&]() -> float {
      const uint64_t r = rng.below(100);
      if (extremes && r < 6) {
        static const float e[] = {-32768, 32767, -32767, 30000, -30000, 25000};
        return e[rng.below(6)];
      }
      if (r < 20) return 0;
      // The cast to int comes before the subtraction so that a draw below 20 gives a negative
      // number rather than an unsigned wrap.
      return static_cast<float>(static_cast<int>(rng.below(41)) - 20);
    };
    d.dx[i] = pick();
    d.dy[i] = pick();
  }
  return d;
}

TEST(Canny, AgainstReferenceEveryTail) {
  Rng rng(66101);
  std::vector<int> widths;
  for (int w = 1; w <= 17; ++w) widths.push_back(w);
  for (int w : {35, 67, 131}) widths.push_back(w);
  for (int w : widths)
    for (int h = 1; h <= 4; ++h) {
      const Deriv d = randomDeriv(w, h, rng, true);
      // The L2 run is limited to the _L forms. There 21.5 squared is 462.25, which the int16 form
      // cuts to 462, so fractional thresholds are covered in both norms.
      for (Form f : {S16, S16L, F32, F32L}) {
        expectMatches(d, f, false, 8.0f, 22.0f, "L1");
        if (f == S16L || f == F32L) expectMatches(d, f, true, 9.0f, 21.5f, "L2");
      }
    }
  // Taller images with L2 sums beyond 2^24 and thresholds that keep many candidates.
  for (int h : {9, 23}) {
    const Deriv d = randomDeriv(37, h, rng, true);
    for (Form f : {S16, S16L, F32, F32L}) expectMatches(d, f, false, 3.0f, 30.0f, "tall");
    // Squared, the thresholds are 2.5e7 and 4e8. Ordinary values reach at most 20² + 20² = 800, so
    // only pixels holding an extreme value pass.
    expectMatches(d, S16L, true, 5000.0f, 20000.0f, "tall L2");
    expectMatches(d, F32L, true, 5000.0f, 20000.0f, "tall L2");
  }
}

TEST(Canny, FloatValuesAgainstReference) {
  Rng rng(3);
  for (int w : {5, 8, 13}) {
    Deriv d{w, 6, std::vector<float>(w * 6), std::vector<float>(w * 6)};
    for (size_t i = 0; i < d.dx.size(); ++i) {
      d.dx[i] = static_cast<float>(rng.unit() * 10 - 5);
      d.dy[i] = static_cast<float>(rng.unit() * 10 - 5);
      // A negative zero has its sign bit set but an absolute value of 0, so with any nonzero dy
      // the vertical test succeeds before the signs are compared.
      if (i % 11 == 0) d.dx[i] = -0.0f;
    }
    for (Form f : {F32, F32L}) {
      expectMatches(d, f, false, 1.5f, 6.0f, "float");
      if (f == F32L) expectMatches(d, f, true, 1.5f, 6.0f, "float L2");
    }
  }
}

// A 3 x 3 image: the centre holds (dx, dy), one neighbour a larger magnitude (100, 0), all else 0. The
// centre survives exactly when that neighbour is not one of the two its sector compares with.
bool centreSurvives(float dx, float dy, int nx, int ny, Form form) {
  Deriv d{3, 3, std::vector<float>(9, 0), std::vector<float>(9, 0)};
  d.dx[4] = dx, d.dy[4] = dy;
  // The neighbour's magnitude of 100 exceeds that of each centre used in the cases. nx is the
  // column and ny the row, so (1, 0) lies above the centre and (0, 0) above left.
  d.dx[ny * 3 + nx] = 100;
  std::vector<uint8_t> got;
  // With both thresholds at 1 a surviving centre is strong by itself. A suppressed one cannot be
  // brought back by growth from the neighbour, so byte 4 shows the suppression alone.
  EXPECT_EQ(runOn(d, form, NormL1, 1.0f, 1.0f, &got), StatusOk);
  return got[4] == 255;
}

TEST(Canny, SectorsAndTies) {
  struct Case {
    float dx, dy;
    int nx, ny;
    bool survives;
  } const cases[] = {
      {5, 12, 1, 0, true},   {5, 12, 0, 0, false},  // diagonal: compares above-left, not above
      {5, 13, 1, 0, false},  {5, 13, 0, 0, true},   // vertical
      {12, 5, 0, 1, true},   {12, 5, 2, 2, false},  // diagonal
      {13, 5, 0, 1, false},  {13, 5, 2, 2, true},   // horizontal
      {3, -3, 2, 0, false},  {3, -3, 0, 2, false}, {3, -3, 0, 0, true},  // anti-diagonal
      {3, 3, 0, 0, false},   {-3, -3, 2, 2, false}, {-3, -3, 2, 0, true},
      {0, 7, 1, 2, false},   {7, 0, 2, 1, false},   {0, 7, 0, 1, true},
  };
  for (Form f : {S16, S16L, F32, F32L})
    for (const Case& c : cases)
      EXPECT_EQ(centreSurvives(c.dx, c.dy, c.nx, c.ny, f), c.survives)
          << nameOf(f) << " (" << c.dx << ", " << c.dy << ") neighbour " << c.nx << "," << c.ny;
  // Equal magnitudes: the left (horizontal) and upper (vertical) pixel of a pair wins, a diagonal pair
  // loses both.
  for (Form f : {S16, F32}) {
    // The first pixel has 0 to its left and a permitted tie to its right. Each later one ties with
    // its left neighbour, where the test is strict, and is dropped.
    Deriv row{4, 1, {9, 9, 9, 9}, {0, 0, 0, 0}};
    std::vector<uint8_t> got;
    ASSERT_EQ(runOn(row, f, NormL1, 1, 1, &got), StatusOk);
    EXPECT_EQ(got, (std::vector<uint8_t>{255, 0, 0, 0})) << nameOf(f);
    Deriv col{1, 4, {0, 0, 0, 0}, {9, 9, 9, 9}};
    ASSERT_EQ(runOn(col, f, NormL1, 1, 1, &got), StatusOk);
    EXPECT_EQ(got, (std::vector<uint8_t>{255, 0, 0, 0})) << nameOf(f);
    // Both pixels have magnitude 8 and equal signs, so they compare with each other along the
    // diagonal, where both tests are strict.
    Deriv diag{2, 2, {4, 0, 0, 4}, {4, 0, 0, 4}};
    ASSERT_EQ(runOn(diag, f, NormL1, 1, 1, &got), StatusOk);
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0, 0})) << nameOf(f);
  }
}

// A row of pixels with vertical gradients (dy = magnitude): every one survives suppression, so the
// thresholds and the hysteresis alone decide.
std::vector<uint8_t> rowRun(const std::vector<float>& mags, Form f, int norm, float low, float high) {
  const int w = static_cast<int>(mags.size());
  Deriv d{w, 1, std::vector<float>(w, 0), mags};
  std::vector<uint8_t> got;
  EXPECT_EQ(runOn(d, f, norm, low, high, &got), StatusOk);
  return got;
}

TEST(Canny, ThresholdsAndChains) {
  using V = std::vector<uint8_t>;
  for (Form f : {S16, S16L}) {
    // 10.9 keeps 11 and up, 20.5 makes 21 and up strong.
    EXPECT_EQ(rowRun({21, 11}, f, NormL1, 10.9f, 20.5f), (V{255, 255}));
    // 20.5 is cut to 20, and 20 > 20 is false. Without a strong pixel the candidate 11 has nothing
    // to grow from.
    EXPECT_EQ(rowRun({20, 11}, f, NormL1, 10.9f, 20.5f), (V{0, 0}));
    EXPECT_EQ(rowRun({21, 10}, f, NormL1, 10.9f, 20.5f), (V{255, 0}));
  }
  // low = high = 7: a magnitude of 7 is dropped, except by the plain float form, where it is a candidate.
  for (Form f : {S16, S16L, F32, F32L})
    EXPECT_EQ(rowRun({8, 7, 0, 7}, f, NormL1, 7, 7), f == F32 ? (V{255, 255, 0, 0}) : (V{255, 0, 0, 0})) << nameOf(f);
  // L2, thresholds 3 and 5: (3, 0) fails the low test, (4, 3) is a lone candidate, (4, 4) strong.
  for (Form f : {S16L, F32L})
    for (auto c : {std::make_pair(3.0f, 0.0f), std::make_pair(4.0f, 3.0f), std::make_pair(4.0f, 4.0f)}) {
      Deriv d{3, 3, std::vector<float>(9, 0), std::vector<float>(9, 0)};
      d.dx[4] = c.first, d.dy[4] = c.second;
      std::vector<uint8_t> got;
      // The tests run on squares, 9 and 25. (3, 0) gives 9, not above 9; (4, 3) gives 25, a
      // candidate but not strong; (4, 4) gives 32 and is strong.
      ASSERT_EQ(runOn(d, f, NormL2, 3, 5, &got), StatusOk);
      EXPECT_EQ(got[4], c.first == 4 && c.second == 4 ? 255 : 0) << nameOf(f) << " " << c.first << "," << c.second;
    }
  // A chain of candidates, diagonal steps included, joined to a strong pixel only at its far end.
  const int w = 12, h = 5;
  Deriv chain{w, h, std::vector<float>(w * h, 0), std::vector<float>(w * h, 0)};
  // One point per column, so no path pixel has another directly above or below it to suppress it.
  const int path[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 4}, {11, 4}};
  for (auto& p : path) chain.dy[p[1] * w + p[0]] = 10;  // vertical gradients: above and below are 0
  for (Form f : {S16, S16L, F32, F32L}) {
    std::vector<uint8_t> got;
    ASSERT_EQ(runOn(chain, f, NormL1, 5, 30, &got), StatusOk);
    for (auto v : got) EXPECT_EQ(v, 0) << nameOf(f);
    Deriv withStrong = chain;
    // The seed is the last pixel in raster order, so the growth has to travel back to the top left
    // corner; a single forward pass could not do it.
    withStrong.dy[4 * w + 11] = 40;
    ASSERT_EQ(runOn(withStrong, f, NormL1, 5, 30, &got), StatusOk);
    EXPECT_EQ(got, reference(withStrong, f, false, 5, 30)) << nameOf(f);
    // Checks the path directly as well, so the test does not rest on the reference alone.
    for (auto& p : path) EXPECT_EQ(got[p[1] * w + p[0]], 255) << nameOf(f) << " " << p[0] << "," << p[1];
  }
}

TEST(Canny, SaturatedAndNaNThresholdsAdmitNothing) {
  Rng rng(9);
  const Deriv d = randomDeriv(19, 4, rng, true);
  std::vector<uint8_t> got;
  // 46341² = 2147488281 exceeds 2^31 - 1: no L2 magnitude reaches it; 3e9 likewise for L1.
  struct Case {
    Form f;
    int norm;
    float low, high;
  } const cases[] = {
      {S16L, NormL2, 0, 46341},  {S16L, NormL2, 46341, 46341}, {S16, NormL1, 3e9f, 3e9f}, {S16L, NormL1, 0, 3e9f},
      {S16, NormL1, NAN, 10},    {S16L, NormL2, 1, NAN},       {F32, NormL1, NAN, NAN},   {F32L, NormL2, NAN, 5},
      {S16L, NormL1, NAN, NAN},  {F32L, NormL1, 2, NAN},        {F32, NormL1, 0, NAN},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(runOn(d, c.f, c.norm, c.low, c.high, &got), StatusOk) << nameOf(c.f);
    for (auto v : got) ASSERT_EQ(v, 0) << nameOf(c.f) << " " << c.low << " " << c.high;
  }
  // The derivatives at the extremes: L1 saturates at 65535, L2 takes -32768 as -32767.
  Deriv big{2, 1, {-32768, 0}, {-32768, 0}};
  // The sum 65536 saturates to 65535. A high of 65534.5 is cut to 65534 and lets it through; the
  // next call, with 65535, does not, since the test is strict.
  ASSERT_EQ(runOn(big, S16, NormL1, 0, 65534.5f, &got), StatusOk);
  EXPECT_EQ(got[0], 255);
  ASSERT_EQ(runOn(big, S16, NormL1, 0, 65535, &got), StatusOk);
  EXPECT_EQ(got[0], 0);
  ASSERT_EQ(runOn(big, S16L, NormL2, 0, 46339.5f, &got), StatusOk);  // 46339.5² < 2147352578 in single
  EXPECT_EQ(got[0], 255);
}

TEST(Canny, ChecksInOrder) {
  const int w = 6, h = 3;
  // One array serves as both dx and dy. 64 elements cover three rows at the largest steps used, 24
  // bytes for int16 and 26 for float.
  std::vector<int16_t> s(64);
  std::vector<float> f(64);
  std::vector<uint8_t> e(64), buf(bufferSizeOf(w, h));
  struct Case {
    int nul;  // 1 dx, 2 dy, 3 edges, 4 buffer
    int w, h, dxStep, dyStep, eStep;
    float low, high;
    int norm;
    StatusCode s16, f32, s16L, f32L;
  };
  // The rows follow the order of the checks: pointers, size, steps, alignment, thresholds, norm.
  // Many break a later rule too, such as the null dy with width 0. For width 6 an int16 row needs
  // 12 bytes and a float row 24, so a step of 13 is misaligned for int16 but too short for float.
  // The norm column matters to the _L forms only, which accept 2 and 4 here.
  const Case cases[] = {
      {1, 6, 3, 12, 12, 6, 1, 2, 2, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {2, 0, 3, 12, 12, 6, 1, 2, 2, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {3, 6, 3, 12, 12, 6, 1, 2, 2, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {4, 6, 3, 12, 12, 6, 1, 2, 2, ErrNullPointer, ErrNullPointer, ErrNullPointer, ErrNullPointer},
      {0, 0, 3, 12, 12, 6, 1, 2, 2, ErrSize, ErrSize, ErrSize, ErrSize},
      {0, 6, 0, 12, 12, 6, 1, 2, 2, ErrSize, ErrSize, ErrSize, ErrSize},
      {0, 6, 3, 10, 24, 6, -1, 2, 3, ErrStep, ErrStep, ErrStep, ErrStep},  // 2w - 2
      {0, 6, 3, 24, 24, 5, 1, 2, 2, ErrStep, ErrStep, ErrStep, ErrStep},
      {0, 6, 3, 13, 24, 6, -1, 2, 3, ErrStepAlign, ErrStep, ErrStepAlign, ErrStep},  // 2w + 1
      {0, 6, 3, 24, 26, 6, -1, 2, 3, ErrBadArgument, ErrStepAlign, ErrBadArgument, ErrStepAlign},  // 4w + 2
      {0, 6, 3, 24, 24, 6, -1, 2, 3, ErrBadArgument, ErrBadArgument, ErrBadArgument, ErrBadArgument},
      {0, 6, 3, 24, 24, 6, 3, 2, 1, ErrBadArgument, ErrBadArgument, ErrBadArgument, ErrBadArgument},
      {0, 6, 3, 24, 24, 6, 1, 2, 1, StatusOk, StatusOk, ErrNorm, ErrNorm},
      {0, 6, 3, 24, 24, 6, 1, 2, 3, StatusOk, StatusOk, ErrNorm, ErrNorm},
      {0, 6, 3, 24, 24, 6, 1, 2, 4, StatusOk, StatusOk, StatusOk, StatusOk},
  };
  for (const Case& c : cases) {
    const Size2D r{c.w, c.h};
    const Size2D_L rl{c.w, c.h};
    // Replaces the pointer numbered k by null when the case asks for it, so one table drives the
    // four functions.
    auto P = [&](auto* p, int k) { return c.nul == k ? nullptr : p; };
    EXPECT_EQ(wyqiCanny_16s8u_C1R(P(s.data(), 1), c.dxStep, P(s.data(), 2), c.dyStep, P(e.data(), 3), c.eStep, r, c.low,
                                  c.high, P(buf.data(), 4)), c.s16) << c.dxStep << " " << c.dyStep;
    EXPECT_EQ(wyqiCanny_32f8u_C1R(P(f.data(), 1), c.dxStep, P(f.data(), 2), c.dyStep, P(e.data(), 3), c.eStep, r, c.low,
                                  c.high, P(buf.data(), 4)), c.f32) << c.dxStep << " " << c.dyStep;
    EXPECT_EQ(wyqiCanny_16s8u_C1R_L(P(s.data(), 1), c.dxStep, P(s.data(), 2), c.dyStep, P(e.data(), 3), c.eStep, rl,
                                    c.low, c.high, c.norm, P(buf.data(), 4)), c.s16L) << c.dxStep << " " << c.dyStep;
    EXPECT_EQ(wyqiCanny_32f8u_C1R_L(P(f.data(), 1), c.dxStep, P(f.data(), 2), c.dyStep, P(e.data(), 3), c.eStep, rl,
                                    c.low, c.high, c.norm, P(buf.data(), 4)), c.f32L) << c.dxStep << " " << c.dyStep;
  }
  // A failing call writes nothing.
  std::vector<uint8_t> edges(18, 0x5C);
  EXPECT_EQ(wyqiCanny_16s8u_C1R(s.data(), 12, s.data(), 12, edges.data(), 6, {6, 3}, 3, 2, buf.data()), ErrBadArgument);
  for (auto v : edges) EXPECT_EQ(v, 0x5C);
  int size = 0;
  intptr_t sizeL = 0;
  EXPECT_EQ(wyqiCannyGetSize({6, 3}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiCannyGetSize({0, 3}, &size), ErrSize);
  EXPECT_EQ(wyqiCannyGetSize({3, -1}, &size), ErrSize);
  EXPECT_EQ(wyqiCannyGetSize_L({6, 3}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiCannyGetSize_L({6, 0}, &sizeL), ErrSize);
  // Sizes that do not fit int32 are refused instead of wrapping.
  EXPECT_EQ(wyqiCannyGetSize({21000, 21000}, &size), ErrSizeOverflow);
  // The size is (w + 2) * (5h + 10) + 16w + 160. For 20000 x 20000 that is 2000720180, just within
  // int32; for 21000 x 21000 the first product alone is 2205420020 and does not fit.
  EXPECT_EQ(wyqiCannyGetSize({20000, 20000}, &size), StatusOk);
  EXPECT_EQ(size, int64_t(20002) * (5 * 20000 + 10) + 16 * 20000 + 160);
  // intptr_t can hold the larger size only where it has 8 bytes; with 4 bytes the _L query has to
  // refuse it like the int one. A width of INT32_MAX is refused even in 64 bits.
  if (sizeof(intptr_t) == 8) {
    EXPECT_EQ(wyqiCannyGetSize_L({21000, 21000}, &sizeL), StatusOk);
    EXPECT_EQ(sizeL, int64_t(21002) * (5 * 21000 + 10) + 16 * 21000 + 160);
    EXPECT_EQ(wyqiCannyGetSize_L({INT32_MAX, 1}, &sizeL), ErrSizeOverflow);
  } else {
    EXPECT_EQ(wyqiCannyGetSize_L({21000, 21000}, &sizeL), ErrSizeOverflow);
  }
}

TEST(Canny, StackFormsAtTheirSwitch) {
  // Counted over the image with a one-pixel frame, (w + 2) * (h + 2), the buffer takes 5 bytes per
  // cell while the longer side is at most 65532 and 9 bytes from 65533 on. Width and height are
  // tried separately because either one triggers the change.
  EXPECT_EQ(bufferSizeOf(65532, 1), 65534 * (5 * 1 + 10) + 16 * 65532 + 160);
  EXPECT_EQ(bufferSizeOf(65533, 1), 65535 * (9 * 1 + 18) + 16 * 65533 + 160);
  EXPECT_EQ(bufferSizeOf(1, 65532), 3 * (5 * 65532 + 10) + 16 + 160);
  EXPECT_EQ(bufferSizeOf(1, 65533), 3 * (9 * 65533 + 18) + 16 + 160);
  // A strong pixel in the last column (row) with a candidate beside it: both stored and linked.
  for (int n : {65532, 65533}) {
    for (bool across : {true, false}) {
      const int w = across ? n : 1, h = across ? 1 : n;
      Deriv d{w, h, std::vector<float>(size_t(n), 0), std::vector<float>(size_t(n), 0)};
      auto& along = across ? d.dy : d.dx;  // gradients across the line, so every pixel survives
      // The 10 beside the 40 is linked to it. The 10 at n - 4 is a candidate as well, but the zero
      // at n - 3 separates it, so it has to stay 0.
      along[n - 1] = 40;
      along[n - 2] = 10;
      along[n - 4] = 10;
      for (Form f : {S16, F32L}) {
        std::vector<uint8_t> got;
        ASSERT_EQ(runOn(d, f, NormL1, 5, 30, &got), StatusOk);
        EXPECT_EQ(got[n - 1], 255);
        EXPECT_EQ(got[n - 2], 255);
        EXPECT_EQ(got[n - 3], 0);
        EXPECT_EQ(got[n - 4], 0);
      }
    }
  }
}

TEST(Canny, OneBufferServesEveryDetector) {
  Rng rng(21);
  const Deriv d = randomDeriv(29, 7, rng, false);
  // The 0xA5 fill, and later the leftovers of the previous detector, show that no form relies on a
  // cleared buffer. The second round lets S16 run after F32L too.
  std::vector<uint8_t> shared(bufferSizeOf(29, 7), 0xA5);
  for (int round = 0; round < 2; ++round)
    for (Form f : {S16, F32, S16L, F32L}) {
      std::vector<uint8_t> got;
      ASSERT_EQ(runOn(d, f, NormL1, 4, 15, &got, shared.data()), StatusOk);
      EXPECT_EQ(got, reference(d, f, false, 4, 15)) << nameOf(f);
    }
}

TEST(Canny, BuildsAgree) {
  Rng rng(5);
  const int w = 45, h = 13;
  const Deriv d = randomDeriv(w, h, rng, true);
  // The same derivatives serve both calls; the conversion to int16 is exact because randomDeriv
  // yields whole numbers in range.
  std::vector<int16_t> sx(d.dx.begin(), d.dx.end()), sy(d.dy.begin(), d.dy.end());
  const int size = bufferSizeOf(w, h);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCanny_16s8u_C1R_L", size_t(w) * h,
                          [&](decltype(&wyqiCanny_16s8u_C1R_L) fn, Wyq8u* out) {
                            // A new buffer for each call keeps one build's scratch data from
                            // reaching the next.
                            std::vector<uint8_t> buf(size);
                            return fn(sx.data(), 2 * w, sy.data(), 2 * w, out, w, {w, h}, 40, 200, NormL2, buf.data());
                          }));
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiCanny_32f8u_C1R", size_t(w) * h,
                          [&](decltype(&wyqiCanny_32f8u_C1R) fn, Wyq8u* out) {
                            std::vector<uint8_t> buf(size);
                            return fn(d.dx.data(), 4 * w, d.dy.data(), 4 * w, out, w, {w, h}, 6, 20, buf.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
