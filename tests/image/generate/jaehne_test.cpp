// Jaehne test images: the documented small images, exact symmetry about both centre lines, every type and
// layout against a reference that forms the single-precision phases as defined (the reciprocal-estimate
// method for the first 4 floor(n / 4) columns of each run of 256, division for the rest; fused in the FMA
// builds) and takes the sine in double, widths above 512, alpha and row gaps kept, the 32f C1 form at
// every byte address, the check order.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// The reference follows the build under test: the second character of its code decides between
// fused and separate operations in phase.
bool fusedBuild() { return WYQ_TEST_CODE[1] == '8'; }

// Forces the value through memory, so the compiler can neither merge a product with a following
// addition into one fused operation nor assume anything about it.
template <class X>
X opaque(X x) {
  __asm__ volatile("" : "+m"(x));
  return x;
}

// Fused rounds once, the other path after the product and again after the sum. The two can differ
// in the last bit, which the phase would carry on.
float madd(float a, float b, float c, bool fused) { return fused ? std::fma(a, b, c) : opaque(a * b) + c; }

// The phase of column x of the computed quadrant's row y.
float phase(int x, int y, int w, int h) {
  // Computes pi (t^2 + dy^2) / 2h, with t and dy measured from the image centre. For 5x1 and x =
  // 1, t = -1, dy = 0 and d = 2, which gives pi / 2. Each step is in single precision and in a
  // fixed order, because large phases magnify rounding differences.
  const bool fused = fusedBuild();
  const float cx = 0.5f * static_cast<float>(w - 1), cy = 0.5f * static_cast<float>(h - 1);
  const float d = 2.0f * static_cast<float>(h);
  const float dy = static_cast<float>(y) - cy, dy2 = opaque(dy * dy);
  const float t = static_cast<float>(x) - cx;
  const float p = opaque(madd(t, t, dy2, fused) * 3.14159265358979323846f);
  // wc counts the computed columns, the middle one included. For w = 513 it is 257: the run from 0
  // has 256 columns, all by estimate, and the run from 256 has one, so n & ~3 is 0 and that column
  // is divided.
  const int wc = (w + 1) / 2, x0 = x / 256 * 256, n = std::min(256, wc - x0);
  if (x - x0 < (n & ~3)) {
    // The estimate's bits vary between processors, so it is taken at run time on the machine that
    // also runs the library, not from stored values.
    const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d)));
    const float dr = opaque(d * r);
    // One Newton step, q = 2r - d r^2, refines the roughly 12-bit estimate to nearly single
    // precision.
    const float q = fused ? std::fma(-dr, r, r + r) : (r + r) - opaque(dr * r);
    return p * q;
  }
  return p / d;
}

// The unrounded value a pixel should have. Coordinates past the middle are mirrored into the
// computed quadrant first: for w = 5, x = 4 becomes 0.
template <class T>
double ideal(int x, int y, int w, int h) {
  const int wc = (w + 1) / 2, hc = (h + 1) / 2;
  const int qx = x < wc ? x : w - 1 - x, qy = y < hc ? y : h - 1 - y;
  const double s = std::sin(static_cast<double>(phase(qx, qy, w, h)));
  // A sine of 1 would give 256, hence the clamp to 255; the 16u line does the same at 65535. The
  // 16s range is -16384 to 16384, so it needs none.
  if constexpr (std::is_same_v<T, uint8_t>) return std::min(255.0, 128 * s + 128);
  else if constexpr (std::is_same_v<T, uint16_t>) return std::min(65535.0, 32768 * s + 32768);
  else if constexpr (std::is_same_v<T, int16_t>) return 16384 * s;
  else return 0.5 * s + 0.5;
}

template <class T>
using JaehneFn = StatusCode (*)(T*, int32_t, Size2D);
// The order C1, C3, C4, AC4 must match kChannels, and sweep takes index 3 to be the form with
// alpha.
template <class T>
struct Forms {
  JaehneFn<T> fn[4];
};
#define WYQ_FORMS(T) \
  Forms<Wyq##T> { {wyqiImageJaehne_##T##_C1R, wyqiImageJaehne_##T##_C3R, wyqiImageJaehne_##T##_C4R, wyqiImageJaehne_##T##_AC4R} }
constexpr int kChannels[4] = {1, 3, 4, 4};

template <class T>
void sweep(const Forms<T>& forms) {
  // Widths up to 1100 cover several runs: 1100 has 550 computed columns, that is 256, 256 and 38,
  // and of the last 36 go by estimate and 2 by division.
  const int shapes[][2] = {{1, 1}, {1, 6}, {2, 1}, {3, 3}, {7, 2}, {16, 5}, {33, 4}, {64, 3}, {131, 5},
                           {100, 100}, {513, 3}, {520, 2}, {1100, 3}, {5, 61}};
  for (int li = 0; li < 4; ++li) {
    const int ch = kChannels[li];
    for (const auto& sh : shapes) {
      const int w = sh[0], h = sh[1], n = w * ch;
      SentinelImage<T> img(n, h, (w % 3) * sizeof(T) + 1, (w * 3) % 64);
      for (int y = 0; y < h; ++y) fillRandom(img.row(y), n, 5 * w + y);
      // Keeps the random contents from before the call, against which the alpha samples are
      // checked.
      std::vector<std::vector<T>> before(h);
      for (int y = 0; y < h; ++y) before[y].assign(img.row(y), img.row(y) + n);
      ASSERT_EQ(forms.fn[li](img.data(), img.step(), {w, h}), StatusOk);
      auto at = [&](int x, int y, int c) {
        T v;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(img.row(y)) + (static_cast<size_t>(x) * ch + c) * sizeof(T), sizeof(T));
        return v;
      };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < ch; ++c) {
            const T v = at(x, y, c);
            // Alpha must hold its earlier bits, and the symmetry and channel checks do not apply
            // to it.
            if (li == 3 && c == 3) {
              T b;
              std::memcpy(&b, &before[y][static_cast<size_t>(x) * ch + c], sizeof(T));
              ASSERT_EQ(std::memcmp(&v, &b, sizeof(T)), 0) << "alpha " << x << "," << y;
              continue;
            }
            // Exact symmetry, and the same value in every channel.
            const T mx = at(w - 1 - x, y, c), my = at(x, h - 1 - y, c), c0 = at(x, y, 0);
            ASSERT_EQ(std::memcmp(&v, &mx, sizeof(T)), 0) << "layout " << li << " " << w << "x" << h << " at " << x << "," << y;
            ASSERT_EQ(std::memcmp(&v, &my, sizeof(T)), 0) << "layout " << li << " " << w << "x" << h << " at " << x << "," << y;
            ASSERT_EQ(std::memcmp(&v, &c0, sizeof(T)), 0);
            // Symmetry is checked by bits, the value itself with a tolerance, because the
            // reference takes its sine in double and is not rounded to the integer type.
            const double want = ideal<T>(x, y, w, h);
            if constexpr (std::is_same_v<T, float>) ASSERT_NEAR(v, want, 1e-6) << x << "," << y << " " << w << "x" << h;
            else ASSERT_NEAR(static_cast<double>(v), want, 1.0) << x << "," << y << " " << w << "x" << h << " layout " << li;
          }
      ASSERT_TRUE(img.intact()) << w << "x" << h;
    }
  }
}

TEST(ImageJaehne, EveryTypeAndLayout) {
  sweep(WYQ_FORMS(8u));
  sweep(WYQ_FORMS(16s));
  sweep(WYQ_FORMS(16u));
  sweep(WYQ_FORMS(32f));
}

TEST(ImageJaehne, DocumentedImages) {
  uint8_t b[9];
  int16_t s[9];
  uint16_t u[9];
  float f[9];
  ASSERT_EQ(wyqiImageJaehne_8u_C1R(b, 1, {1, 1}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16s_C1R(s, 2, {1, 1}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16u_C1R(u, 2, {1, 1}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_32f_C1R(f, 4, {1, 1}), StatusOk);
  // At 1x1 the only pixel is the centre: phase 0, sine 0, so each type gives its middle value.
  EXPECT_EQ(b[0], 128);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(u[0], 32768);
  EXPECT_EQ(f[0], 0.5f);
  uint8_t c4[4] = {0, 0, 0, 9};
  ASSERT_EQ(wyqiImageJaehne_8u_AC4R(c4, 4, {1, 1}), StatusOk);
  EXPECT_EQ(c4[0], 128);
  EXPECT_EQ(c4[2], 128);
  EXPECT_EQ(c4[3], 9);
  ASSERT_EQ(wyqiImageJaehne_8u_C1R(b, 5, {5, 1}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16s_C1R(s, 10, {5, 1}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16u_C1R(u, 10, {5, 1}), StatusOk);
  // Phases across the row are 2 pi, pi / 2, 0, pi / 2, 2 pi. The sine of 1 gives 256, stored as
  // 255.
  const uint8_t b5[5] = {128, 255, 128, 255, 128};
  const int16_t s5[5] = {0, 16384, 0, 16384, 0};
  const uint16_t u5[5] = {32768, 65535, 32768, 65535, 32768};
  EXPECT_TRUE(equalValues(b, b5, 5));
  EXPECT_TRUE(equalValues(s, s5, 5));
  EXPECT_TRUE(equalValues(u, u5, 5));
  ASSERT_EQ(wyqiImageJaehne_8u_C1R(b, 2, {2, 2}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16s_C1R(s, 4, {2, 2}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16u_C1R(u, 4, {2, 2}), StatusOk);
  // All four pixels are half a step from the centre on both axes: 0.5 pi / 4 = pi / 8, sine
  // 0.38268, and 128 x 0.38268 + 128 = 176.98 gives 177.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[i], 177);
    EXPECT_EQ(s[i], 6270);
    EXPECT_EQ(u[i], 45308);
  }
  ASSERT_EQ(wyqiImageJaehne_8u_C1R(b, 3, {3, 3}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16s_C1R(s, 6, {3, 3}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_16u_C1R(u, 6, {3, 3}), StatusOk);
  // The divisor is 6, so corners have phase pi / 3 and edge middles pi / 6: 128 x 0.86603 + 128 =
  // 238.85 gives 239, and 128 x 0.5 + 128 = 192.
  const uint8_t b3[9] = {239, 192, 239, 192, 128, 192, 239, 192, 239};
  const int16_t s3[9] = {14189, 8192, 14189, 8192, 0, 8192, 14189, 8192, 14189};
  const uint16_t u3[9] = {61146, 49152, 61146, 49152, 32768, 49152, 61146, 49152, 61146};
  EXPECT_TRUE(equalValues(b, b3, 9));
  EXPECT_TRUE(equalValues(s, s3, 9));
  EXPECT_TRUE(equalValues(u, u3, 9));
}

// The phase divisor is 2H: the same offsets from the centre give the same values for any width.
TEST(ImageJaehne, WidthDoesNotScaleThePattern) {
  std::vector<float> a(9 * 5), b(21 * 5);
  ASSERT_EQ(wyqiImageJaehne_32f_C1R(a.data(), 9 * 4, {9, 5}), StatusOk);
  ASSERT_EQ(wyqiImageJaehne_32f_C1R(b.data(), 21 * 4, {21, 5}), StatusOk);
  // The centres are at columns 4 and 10, hence the shift of 6. The comparison has a tolerance
  // because matching columns may take different paths: column 2 of the narrow image goes by
  // estimate, its partner, column 8, by division.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_NEAR(a[y * 9 + x], b[y * 21 + x + 6], 1e-6) << x << "," << y;
}

// The 32f C1 form gives one image at every byte address and every step.
TEST(ImageJaehne, Float32RowsAtEveryAddress) {
  const int w = 301, h = 4;
  std::vector<float> ref(w * h);
  ASSERT_EQ(wyqiImageJaehne_32f_C1R(ref.data(), w * 4, {w, h}), StatusOk);
  for (int off = 0; off < 64; ++off) {
    // Adds 0 to 6 bytes to the row, so most steps are not multiples of 4 and the rows of one image
    // differ in alignment.
    const int step = w * 4 + off % 7;
    std::vector<uint8_t> mem(static_cast<size_t>(step) * h + 128, 0xEE);
    // Rounds up to a multiple of 64, then adds off. That takes at most 63 + 63 bytes, within the
    // 128 spare ones.
    uint8_t* base = mem.data() + ((64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64) + off;
    ASSERT_EQ(wyqiImageJaehne_32f_C1R(reinterpret_cast<float*>(base), step, {w, h}), StatusOk);
    for (int y = 0; y < h; ++y)
      ASSERT_EQ(std::memcmp(base + static_cast<size_t>(y) * step, ref.data() + y * w, w * 4), 0) << off << " row " << y;
  }
}

TEST(ImageJaehne, Checks) {
  uint8_t b[8] = {};
  // Pointer, step and size are all invalid here and the pointer is reported; the next call shows
  // the step coming before the size.
  EXPECT_EQ(wyqiImageJaehne_8u_C1R(nullptr, -1, {0, 0}), ErrNullPointer);
  EXPECT_EQ(wyqiImageJaehne_16s_C3R(reinterpret_cast<int16_t*>(b), 0, {0, 1}), ErrStep);
  EXPECT_EQ(wyqiImageJaehne_32f_AC4R(reinterpret_cast<float*>(b), -16, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiImageJaehne_16u_C4R(reinterpret_cast<uint16_t*>(b), 8, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiImageJaehne_8u_AC4R(b, 8, {1, 0}), ErrSize);
  // A rejected call must not have written anything.
  for (uint8_t v : b) EXPECT_EQ(v, 0);
}

// The builds agree up to the fused operations of the FMA builds and the last unit of the sine.
TEST(ImageJaehne, BuildsAgree) {
  EXPECT_TRUE(buildsAgree(
      "wyqimage", "wyqiImageJaehne_16s_C3R", 3 * 600 * 5,
      [](decltype(&wyqiImageJaehne_16s_C3R) f, Wyq16s* out) { return f(out, 3 * 600 * 2, {600, 5}); },
      [](const Wyq16s* g, const Wyq16s* w, size_t n) -> ::testing::AssertionResult {
        // The samples are promoted to int before the subtraction, so the difference cannot
        // overflow. One level of difference is allowed.
        for (size_t i = 0; i < n; ++i)
          if (std::abs(g[i] - w[i]) > 1) return ::testing::AssertionFailure() << i << ": " << g[i] << " vs " << w[i];
        return ::testing::AssertionSuccess();
      }));
}

}  // namespace
