// Agreement with OpenCV's colour conversions (one thread) where the definitions meet: gray 8u from RGB
// with the weights whose fixed-point words are 9798, 19235, 3735 equals cv::cvtColor RGB2GRAY bit for
// bit on all 2^24 colours, and with the fixed weights (3736) differs by 1 on a few colours; RGB2XYZ 8u
// within 1 (OpenCV rounds where these floor); RGB2XYZ 32f with X, Y and Z within 2 units in the last
// place where the limit of Z to [0, 1] does not act (OpenCV's own vector paths fuse some products on
// processors that have fused multiply-add, so its Z is not always the unfused sum).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

#ifdef WYQ_HAVE_OPENCV4

std::vector<uint8_t> allColours() {
  std::vector<uint8_t> v(size_t(3) << 24);
  for (uint32_t c = 0; c < (1u << 24); ++c) v[size_t(c) * 3] = uint8_t(c >> 16), v[size_t(c) * 3 + 1] = uint8_t(c >> 8), v[size_t(c) * 3 + 2] = uint8_t(c);
  return v;
}

TEST(ColorPeer, Gray8u) {
  cv::setNumThreads(1);
  const int n = 4096;
  std::vector<uint8_t> src = allColours(), cvOut(size_t(n) * n), out(cvOut.size());
  cv::Mat a(n, n, CV_8UC3, src.data()), d(n, n, CV_8UC1, cvOut.data());
  cv::cvtColor(a, d, cv::COLOR_RGB2GRAY);
  const float w[3] = {0.299f, 0.587f, 0.11398f};
  ASSERT_EQ(wyqiColorToGray_8u_C3C1R(src.data(), n * 3, out.data(), n, {n, n}, w), StatusOk);
  EXPECT_EQ(0, std::memcmp(out.data(), cvOut.data(), out.size()));
  ASSERT_EQ(wyqiRGBToGray_8u_C3C1R(src.data(), n * 3, out.data(), n, {n, n}), StatusOk);
  size_t differ = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_LE(std::abs(int(out[i]) - int(cvOut[i])), 1) << i;
    differ += out[i] != cvOut[i];
  }
  EXPECT_LT(differ, out.size() / 200);  // 0.38 % measured
}

TEST(ColorPeer, XYZ8u) {
  cv::setNumThreads(1);
  const int n = 4096;
  std::vector<uint8_t> src = allColours(), cvOut(src.size()), out(src.size());
  cv::Mat a(n, n, CV_8UC3, src.data()), d(n, n, CV_8UC3, cvOut.data());
  cv::cvtColor(a, d, cv::COLOR_RGB2XYZ);
  ASSERT_EQ(wyqiRGBToXYZ_8u_C3R(src.data(), n * 3, out.data(), n * 3, {n, n}), StatusOk);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_LE(std::abs(int(out[i]) - int(cvOut[i])), 1) << i;
}

TEST(ColorPeer, XYZ32f) {
  cv::setNumThreads(1);
  const int w = 1 << 16;
  std::vector<float> src(size_t(w) * 3), cvOut(src.size()), out(src.size());
  uint64_t s = 1;
  for (float& v : src) s = s * 6364136223846793005ull + 1442695040888963407ull, v = float(double(s >> 11) * 0x1p-53);
  cv::Mat a(1, w, CV_32FC3, src.data()), d(1, w, CV_32FC3, cvOut.data());
  cv::cvtColor(a, d, cv::COLOR_RGB2XYZ);
  ASSERT_EQ(wyqiRGBToXYZ_32f_C3R(src.data(), w * 12, out.data(), w * 12, {w, 1}), StatusOk);
  auto ulps = [](float x, float y) {
    int32_t a, b;
    std::memcpy(&a, &x, 4), std::memcpy(&b, &y, 4);
    return std::abs(int64_t(a) - int64_t(b));
  };
  for (int i = 0; i < w; ++i) {
    ASSERT_LE(ulps(out[3 * i], cvOut[3 * i]), 2) << i;
    ASSERT_LE(ulps(out[3 * i + 1], cvOut[3 * i + 1]), 2) << i;
    if (cvOut[3 * i + 2] >= 0 && cvOut[3 * i + 2] <= 1) ASSERT_LE(ulps(out[3 * i + 2], cvOut[3 * i + 2]), 2) << i;
  }
}

#else

TEST(ColorPeer, OpenCvMissing) { GTEST_SKIP() << "OpenCV not installed"; }

#endif

}  // namespace
