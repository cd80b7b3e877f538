// The mirrored border copy of the layer operations: both mirror codes, borders wider than the image, a
// one-pixel dimension, whole three-channel pixels and corners mirrored both ways.
#include <gtest/gtest.h>

#include <vector>

#include "vision/pyramid/spec.h"

namespace wyq::WYQ_CODE::pyramid {
namespace {

TEST(PyramidBorderCopy, RowsOfTheWorkedCases) {
  struct Case { int code; std::vector<uint8_t> want; } cases[] = {{3, {30, 20, 10, 20, 30, 20, 10}}, {4, {20, 10, 10, 20, 30, 30, 20}}};
  const uint8_t src[3] = {10, 20, 30};
  for (const auto& c : cases) {
    std::vector<uint8_t> dst(7 * 5, 0);
    ownCopyWithBorder<uint8_t, 1>(src, 3, 3, 1, dst.data(), c.code, 2, 2, 2, 2);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 7 * y, dst.begin() + 7 * y + 7), c.want) << c.code;
  }
  for (int code : {0, 1, 3, 4}) {
    const float one = 2.5f;
    std::vector<float> d(25, 0.0f);
    ownCopyWithBorder<float, 1>(&one, 4, 1, 1, d.data(), code, 2, 2, 2, 2);
    for (float v : d) EXPECT_EQ(v, 2.5f);
  }
  // Border 5 on three pixels (code 3): from the image outwards 1, 2, 1, 0, 1.
  const uint16_t s3[3] = {0, 1, 2};
  std::vector<uint16_t> d3(13, 9);
  ownCopyWithBorder<uint16_t, 1>(s3, 6, 3, 1, d3.data(), 3, 5, 5, 0, 0);
  EXPECT_EQ(d3, (std::vector<uint16_t>{1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1}));
}

TEST(PyramidBorderCopy, ThreeChannelPixelsAndCorners) {
  // 2 rows x 3 pixels of three channels, the source step padded; border 2 all round with code 3.
  const int w = 3, h = 2, step = 3 * w + 4;
  std::vector<uint8_t> src(step * h, 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) src[y * step + 3 * x + c] = static_cast<uint8_t>(100 * c + 10 * y + x);
  std::vector<uint8_t> dst(3 * 7 * 6, 0);
  ownCopyWithBorder<uint8_t, 3>(src.data(), step, w, h, dst.data(), 3, 2, 2, 2, 2);
  auto m = [](int i, int n) { return mirrorIndex(i, n, 3); };
  for (int y = -2; y < h + 2; ++y)
    for (int x = -2; x < w + 2; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(dst[3 * (7 * (y + 2) + x + 2) + c], 100 * c + 10 * m(y, h) + m(x, w)) << x << "," << y;
}

// The index rule against reflections applied one at a time (about −1/2 or −1 and their partners at the far
// end), near the range and many periods away, for both codes and dimensions of 1 to 7.
TEST(PyramidBorderCopy, MirrorIndexAgainstRepeatedReflection) {
  for (int code : {3, 4})
    for (int64_t n = 1; n <= 7; ++n)
      for (int64_t i = -40; i <= 40; ++i) {
        int64_t j = i;
        while (n > 1 && (j < 0 || j >= n)) j = j < 0 ? (code == 3 ? -j : -1 - j) : (code == 3 ? 2 * (n - 1) - j : 2 * n - 1 - j);
        EXPECT_EQ(mirrorIndex(i, n, code), n == 1 ? 0 : j) << "i " << i << " n " << n << " code " << code;
      }
}

}  // namespace
}  // namespace wyq::WYQ_CODE::pyramid
