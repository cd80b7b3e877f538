// An independent oracle of the one-channel 8u rate-2 path with the kernel 1 4 6 4 1: OpenCV's pyrDown
// mirrors without repeating the edge and rounds the 5 × 5 binomial sum half up, as this path does.
#include <gtest/gtest.h>

#include <vector>

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

#ifdef WYQ_HAVE_OPENCV4

TEST(PyramidPeer, BinomialRateTwoMatchesPyrDown) {
  cv::setNumThreads(1);
  for (const Size2D s : {Size2D{640, 480}, Size2D{37, 23}, Size2D{38, 24}, Size2D{6, 7}, Size2D{101, 9}}) {
    std::vector<Wyq8u> src(static_cast<size_t>(s.width) * s.height);
    fillRandom(src.data(), src.size(), s.width * 31 + s.height);
    const Wyq16s k5[5] = {1, 4, 6, 4, 1};
    int32_t size = 0, buf = 0;
    ASSERT_EQ(wyqiPyramidLayerDownGetSize_8u_C1R(s, 2.0f, 5, &size, &buf), StatusOk);
    std::vector<uint8_t> mem(size), wb(buf);
    LayerDownSpec* p = nullptr;
    ASSERT_EQ(wyqiPyramidLayerDownInit_8u_C1R(&p, s, 2.0f, k5, 5, 2, mem.data(), wb.data()), StatusOk);
    const Size2D d{(s.width + 1) / 2, (s.height + 1) / 2};
    std::vector<Wyq8u> out(static_cast<size_t>(d.width) * d.height);
    ASSERT_EQ(wyqiPyramidLayerDown_8u_C1R(src.data(), s.width, s, out.data(), d.width, d, p), StatusOk);
    const cv::Mat in(s.height, s.width, CV_8UC1, src.data());
    cv::Mat want;
    cv::pyrDown(in, want, cv::Size(d.width, d.height));
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x)
        ASSERT_EQ(out[static_cast<size_t>(y) * d.width + x], want.at<uint8_t>(y, x)) << s.width << "x" << s.height << " at " << x << "," << y;
  }
}

#else

TEST(PyramidPeer, OpenCvMissing) { GTEST_SKIP() << "OpenCV not installed"; }

#endif

}  // namespace
}  // namespace wyq::test
