// Ramp images: along y and x * y against the conversion rule written from the definition (every type and
// layout, widths 1 ... 131, heights 1 ... 5, destinations with sentinel gaps and kept alpha), along x every
// layout storing the C1 row (also past the AC4 buffer's chunk), products beyond 2^31, the documented
// values, the check order and an axis outside the set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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

template <class T>
T convert(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else if constexpr (std::is_same_v<T, int16_t>) {
    if (std::isnan(v)) return 0;
    if (v >= 32766.5f) return 32767;
    if (v < -32768.0f) return -32768;
    return static_cast<T>(v <= 0 ? std::trunc(v - 0.5f) : std::trunc(v + 0.5f));
  } else {
    const float top = sizeof(T) == 1 ? 254.5f : 65534.5f;
    if (std::isnan(v)) return 0;
    if (v >= top) return static_cast<T>(sizeof(T) == 1 ? 255 : 65535);
    if (v < 0) return 0;
    return static_cast<T>(std::trunc(v + 0.5f));
  }
}

template <class T>
using RampFn = StatusCode (*)(T*, int32_t, Size2D, Wyq32f, Wyq32f, RampAxis);

template <class T>
struct Forms {
  RampFn<T> fn[4];  // C1, C3, C4, AC4
};
const Forms<Wyq8u> k8u{{wyqiImageRamp_8u_C1R, wyqiImageRamp_8u_C3R, wyqiImageRamp_8u_C4R, wyqiImageRamp_8u_AC4R}};
const Forms<Wyq16u> k16u{{wyqiImageRamp_16u_C1R, wyqiImageRamp_16u_C3R, wyqiImageRamp_16u_C4R, wyqiImageRamp_16u_AC4R}};
const Forms<Wyq16s> k16s{{wyqiImageRamp_16s_C1R, wyqiImageRamp_16s_C3R, wyqiImageRamp_16s_C4R, wyqiImageRamp_16s_AC4R}};
const Forms<Wyq32f> k32f{{wyqiImageRamp_32f_C1R, wyqiImageRamp_32f_C3R, wyqiImageRamp_32f_C4R, wyqiImageRamp_32f_AC4R}};
constexpr int kChannels[4] = {1, 3, 4, 4};

struct Params {
  float offset, slope;
};
const Params kParams[] = {{0.0f, 0.5f}, {-0.5f, -1.0f}, {3.25f, 7.3f}, {40000.0f, -301.7f}, {0.49999997f, 0.0f},
                          {-40000.0f, 997.1f}, {NAN, 1.0f}};

// Along y and x * y: every layout over the shapes, with the fourth channel of AC4 kept.
template <class T>
void sweepFormula(const Forms<T>& forms) {
  for (int li = 0; li < 4; ++li) {
    const int ch = kChannels[li];
    for (int w = 1; w <= 131; w += (w < 20 ? 1 : 7)) {
      const int h = 1 + w % 5;
      for (const Params& p : kParams)
        for (int axis : {int(RampAlongY), int(RampAlongXY)}) {
          SentinelImage<T> img(w * ch, h, (w % 3) * sizeof(T), (w * sizeof(T)) % 64);
          for (int y = 0; y < h; ++y) fillRandom(img.row(y), w * ch, 31 * w + y);
          std::vector<std::vector<T>> before(h);
          for (int y = 0; y < h; ++y) before[y].assign(img.row(y), img.row(y) + w * ch);
          ASSERT_EQ(forms.fn[li](img.data(), img.step(), {w, h}, p.offset, p.slope, axis), StatusOk);
          for (int y = 0; y < h; ++y) {
            std::vector<T> want(w * ch);
            for (int x = 0; x < w; ++x) {
              const float q = axis == RampAlongY ? static_cast<float>(y) : static_cast<float>(int64_t{x} * y);
              const float prod = q * p.slope;
              const T v = convert<T>(prod + p.offset);
              for (int c = 0; c < ch; ++c) want[x * ch + c] = li == 3 && c == 3 ? before[y][x * ch + c] : v;
            }
            ASSERT_TRUE(equalValues(img.row(y), want.data(), w * ch))
                << "layout " << li << " width " << w << " row " << y << " axis " << axis << " offset " << p.offset;
          }
          ASSERT_TRUE(img.intact());
        }
    }
  }
}

TEST(ImageRamp, AlongYAndXYEveryTypeAndLayout) {
  sweepFormula(k8u);
  sweepFormula(k16u);
  sweepFormula(k16s);
  sweepFormula(k32f);
}

// Along x every layout stores the values of the C1 row at the same x, on every row, also where the AC4
// rows are drawn in several pieces; the C1 row follows offset + slope x within the generator's rounding.
template <class T>
void sweepAlongX(const Forms<T>& forms) {
  for (int w : {1, 2, 7, 16, 33, 131, 255, 256, 257, 1023, 1024, 1025, 2500}) {
    const int h = w > 300 ? 2 : 3;
    for (const Params& p : {Params{0.3f, 0.1f}, Params{-5.0f, 0.0371f}, Params{100.0f, -0.013f}, Params{2.0f, 77.7f}}) {
      SentinelImage<T> c1(w, h, 8);
      ASSERT_EQ(forms.fn[0](c1.data(), c1.step(), {w, h}, p.offset, p.slope, RampAlongX), StatusOk);
      for (int x = 0; x < w; ++x) {
        const double ideal = p.offset + static_cast<double>(p.slope) * x;
        if constexpr (std::is_same_v<T, float>) ASSERT_NEAR(c1.row(0)[x], ideal, 1e-4 * (1 + std::fabs(ideal))) << x;
        else ASSERT_NEAR(c1.row(0)[x], convert<T>(static_cast<float>(ideal)), 1.0) << x;
      }
      for (int y = 1; y < h; ++y) ASSERT_TRUE(equalValues(c1.row(y), c1.row(0), w));
      for (int li = 1; li < 4; ++li) {
        const int ch = kChannels[li];
        SentinelImage<T> img(w * ch, h, 2 * sizeof(T), 8);
        for (int y = 0; y < h; ++y) fillRandom(img.row(y), w * ch, 7 * w + y);
        std::vector<std::vector<T>> before(h);
        for (int y = 0; y < h; ++y) before[y].assign(img.row(y), img.row(y) + w * ch);
        ASSERT_EQ(forms.fn[li](img.data(), img.step(), {w, h}, p.offset, p.slope, RampAlongX), StatusOk);
        for (int y = 0; y < h; ++y) {
          std::vector<T> want(w * ch);
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < ch; ++c) want[x * ch + c] = li == 3 && c == 3 ? before[y][x * ch + c] : c1.row(0)[x];
          ASSERT_TRUE(equalValues(img.row(y), want.data(), w * ch)) << "layout " << li << " width " << w << " row " << y;
        }
        ASSERT_TRUE(img.intact());
      }
    }
  }
}

TEST(ImageRamp, AlongXEveryLayoutStoresTheC1Row) {
  sweepAlongX(k8u);
  sweepAlongX(k16u);
  sweepAlongX(k16s);
  sweepAlongX(k32f);
}

TEST(ImageRamp, DocumentedValues) {
  uint8_t b[5];
  ASSERT_EQ(wyqiImageRamp_8u_C1R(b, 1, {1, 5}, 0.0f, 0.5f, RampAlongY), StatusOk);
  const uint8_t half[5] = {0, 1, 1, 2, 2};
  EXPECT_TRUE(equalValues(b, half, 5));
  ASSERT_EQ(wyqiImageRamp_8u_C1R(b, 1, {1, 1}, 0.49999997f, 0.0f, RampAlongY), StatusOk);
  EXPECT_EQ(b[0], 1);
  int16_t s[2];
  ASSERT_EQ(wyqiImageRamp_16s_C1R(s, 2, {1, 2}, -0.5f, -1.0f, RampAlongY), StatusOk);
  EXPECT_EQ(s[0], -1);
  EXPECT_EQ(s[1], -2);
  ASSERT_EQ(wyqiImageRamp_16s_C1R(s, 2, {1, 1}, -32768.4f, 0.0f, RampAlongY), StatusOk);
  EXPECT_EQ(s[0], -32768);
  ASSERT_EQ(wyqiImageRamp_16s_C1R(s, 2, {1, 1}, 40000.0f, 0.0f, RampAlongY), StatusOk);
  EXPECT_EQ(s[0], 32767);
  uint8_t xy[5 * 4];
  ASSERT_EQ(wyqiImageRamp_8u_C1R(xy, 4, {4, 5}, 10.0f, -1.0f, RampAlongXY), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(xy[i], 10);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(xy[4 * y], 10);
  EXPECT_EQ(xy[4 * 4 + 3], 0);
  // An odd 16-bit step loses bit 0: rows 2 * width bytes apart.
  uint16_t u[3 * 4 + 1] = {};
  ASSERT_EQ(wyqiImageRamp_16u_C1R(u, 9, {4, 3}, 1.0f, 1.0f, RampAlongY), StatusOk);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(u[i], 1 + i / 4) << i;
  EXPECT_EQ(u[12], 0);
  // AC4, height 1, along x: the row copy has nothing to do; still StatusOk.
  float f[8] = {0, 0, 0, -0.0f, 0, 0, 0, -0.0f};
  ASSERT_EQ(wyqiImageRamp_32f_AC4R(f, 32, {2, 1}, 1.0f, 2.0f, RampAlongX), StatusOk);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(f[4], 3.0f);
  EXPECT_TRUE(std::signbit(f[3]) && std::signbit(f[7]));
}

// x * y beyond 2^31 stays a non-negative product, rounded once to single. Rows one float apart overlap:
// the last row, y = H - 1, is what remains at its place. One build (the image is 2^31 pixels of work).
TEST(ImageRamp, ProductsBeyond31Bits) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "2^31 pixels through instrumented code; checked in the plain builds";
  if (std::strcmp(WYQ_TEST_CODE, "j8") != 0 && std::strcmp(WYQ_TEST_CODE, "r8") != 0) GTEST_SKIP() << "one build per word size";
  const int w = 46342, h = 46342;
  std::vector<float> buf(static_cast<size_t>(w) + h + 8, -1.0f);
  ASSERT_EQ(wyqiImageRamp_32f_C1R(buf.data(), 4, {w, h}, 0.0f, 1.0f, RampAlongXY), StatusOk);
  const float* last = buf.data() + (h - 1);
  for (int x = 0; x < w; ++x) {
    const float want = static_cast<float>(static_cast<int64_t>(x) * (h - 1));
    ASSERT_EQ(last[x], want) << x;
  }
  EXPECT_GT(last[w - 1], 2147483648.0f);
}

TEST(ImageRamp, ChecksAndAxis) {
  uint8_t b[16];
  std::memset(b, 0x5A, sizeof b);
  EXPECT_EQ(wyqiImageRamp_8u_C1R(nullptr, 0, {0, 0}, 0, 1, 7), ErrNullPointer);
  EXPECT_EQ(wyqiImageRamp_8u_C3R(b, 0, {0, 0}, 0, 1, RampAlongX), ErrStep);
  EXPECT_EQ(wyqiImageRamp_16u_AC4R(reinterpret_cast<uint16_t*>(b), 8, {0, 1}, 0, 1, RampAlongX), ErrSize);
  EXPECT_EQ(wyqiImageRamp_32f_C4R(reinterpret_cast<float*>(b), 16, {1, 0}, 0, 1, RampAlongX), ErrSize);
  for (int axis : {3, -1, 100}) {
    EXPECT_EQ(wyqiImageRamp_8u_C1R(b, 4, {4, 4}, 0, 1, axis), ErrBadArgument);
    EXPECT_EQ(wyqiImageRamp_32f_AC4R(reinterpret_cast<float*>(b), 16, {1, 1}, 0, 1, axis), ErrBadArgument);
  }
  for (uint8_t v : b) EXPECT_EQ(v, 0x5A);
}

TEST(ImageRamp, BuildsAgree) {
  for (int axis : {0, 1, 2})
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiImageRamp_16s_AC4R", 4 * 1100 * 2,
                            [&](decltype(&wyqiImageRamp_16s_AC4R) f, Wyq16s* out) {
                              return f(out, 1100 * 8, {1100, 2}, -300.0f, 0.61f, axis);
                            }));
}

}  // namespace
