// Agreement of the decoders with OpenCV's (one thread) on every (Y, Cb, Cr) triple: YUV 4:4:4 against
// COLOR_YUV2RGB with B equal and R, G within 1; the BT.601 studio decoders against COLOR_YUV2RGB_I420,
// _NV12, _NV21, _YUY2 and _UYVY within 1 where Y >= 16 (OpenCV holds Y − 16 at 0 below, so darker luma is
// not comparable). The shares of triples that differ are bounded as measured.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_code.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

#ifdef WYQ_HAVE_OPENCV4

bool exhaustiveBuild() {
  if (wyq::test::librarySanitized()) return false;
  return std::string(WYQ_TEST_CODE) == "j8";
}

// Differences per channel between two RGB images, skipping the pixels `skip` names.
struct Tally {
  size_t differ[3] = {}, total = 0;
  int worst[3] = {};
  template <class Skip>
  void add(const uint8_t* a, const uint8_t* b, size_t pixels, Skip skip) {
    for (size_t i = 0; i < pixels; ++i) {
      if (skip(i)) continue;
      ++total;
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(int(a[3 * i + k]) - int(b[3 * i + k]));
        differ[k] += d != 0;
        worst[k] = std::max(worst[k], d);
      }
    }
  }
  double share(int k) const { return double(differ[k]) / double(total); }
};

TEST(LumaChromaDecoderPeer, Yuv444) {
  if (!exhaustiveBuild()) GTEST_SKIP() << "every triple in the x86-64 AVX2 build only";
  cv::setNumThreads(1);
  const int n = 4096;
  std::vector<uint8_t> src(size_t(3) << 24), ours(src.size()), theirs(src.size());
  for (uint32_t i = 0; i < (1u << 24); ++i) src[3 * size_t(i)] = uint8_t(i >> 16), src[3 * size_t(i) + 1] = uint8_t(i >> 8), src[3 * size_t(i) + 2] = uint8_t(i);
  cv::Mat a(n, n, CV_8UC3, src.data()), d(n, n, CV_8UC3, theirs.data());
  cv::cvtColor(a, d, cv::COLOR_YUV2RGB);
  ASSERT_EQ(wyqiYUVToRGB_8u_C3R(src.data(), 3 * n, ours.data(), 3 * n, {n, n}), StatusOk);
  Tally t;
  t.add(ours.data(), theirs.data(), size_t(1) << 24, [](size_t) { return false; });
  EXPECT_LE(t.worst[0], 1);
  EXPECT_LE(t.worst[1], 1);
  EXPECT_EQ(t.differ[2], 0u);
  EXPECT_LT(t.share(0), 0.02);  // 1.6 % measured
  EXPECT_LT(t.share(1), 0.06);  // 5.4 % measured
}

// 64 images of 512 x 512 whose 2 x 2 blocks hold four consecutive luma values and whose chroma planes every
// (Cb, Cr) pair, through our entry and OpenCV's code of the same layout.
TEST(LumaChromaDecoderPeer, Bt601Subsampled) {
  if (!exhaustiveBuild()) GTEST_SKIP() << "every triple in the x86-64 AVX2 build only";
  cv::setNumThreads(1);
  const int w = 512, h = 512;
  struct Layout {
    const char* name;
    int code;
    bool packed;  // 4:2:2 rows of 2·w bytes (images of 512 x 256), else 4:2:0
  };
  const Layout layouts[] = {{"I420", cv::COLOR_YUV2RGB_I420, false}, {"NV12", cv::COLOR_YUV2RGB_NV12, false},
                            {"NV21", cv::COLOR_YUV2RGB_NV21, false}, {"YUY2", cv::COLOR_YUV2RGB_YUY2, true},
                            {"UYVY", cv::COLOR_YUV2RGB_UYVY, true}};
  for (const Layout& l : layouts) {
    const int rows = l.packed ? 256 : h, images = l.packed ? 128 : 64;
    Tally t;
    std::vector<uint8_t> ours(size_t(3) * w * rows), theirs(ours.size());
    std::vector<uint8_t> lumaOf(size_t(w) * rows);
    for (int img = 0; img < images; ++img) {
      std::vector<uint8_t> buf;  // OpenCV's single buffer, which our entries read through plane pointers
      StatusCode st;
      if (l.packed) {
        buf.resize(size_t(2) * w * rows);
        const bool uyvy = l.code == cv::COLOR_YUV2RGB_UYVY;
        for (int y = 0; y < rows; ++y)
          for (int k = 0; k < w / 2; ++k) {
            const int pair = y * 256 + k;
            uint8_t* q = &buf[size_t(y) * 2 * w + 4 * k];
            const uint8_t y0 = uint8_t(2 * img), y1 = uint8_t(2 * img + 1), cb = uint8_t(pair >> 8), cr = uint8_t(pair);
            if (uyvy) q[0] = cb, q[1] = y0, q[2] = cr, q[3] = y1; else q[0] = y0, q[1] = cb, q[2] = y1, q[3] = cr;
            lumaOf[size_t(y) * w + 2 * k] = y0, lumaOf[size_t(y) * w + 2 * k + 1] = y1;
          }
        cv::Mat a(rows, w, CV_8UC2, buf.data()), d(rows, w, CV_8UC3, theirs.data());
        cv::cvtColor(a, d, l.code);
        st = uyvy ? wyqiCbYCr422ToRGB_8u_C2C3R(buf.data(), 2 * w, ours.data(), 3 * w, {w, rows})
                  : wyqiYCbCr422ToRGB_8u_C2C3R(buf.data(), 2 * w, ours.data(), 3 * w, {w, rows});
      } else {
        buf.resize(size_t(w) * h * 3 / 2);
        uint8_t* luma = buf.data();
        uint8_t* chroma = luma + size_t(w) * h;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) luma[size_t(y) * w + x] = lumaOf[size_t(y) * w + x] = uint8_t(4 * img + 2 * (y & 1) + (x & 1));
        for (int j = 0; j < h / 2; ++j)
          for (int k = 0; k < w / 2; ++k) {
            const uint8_t cb = uint8_t(j), cr = uint8_t(k);
            const size_t i = size_t(j) * (w / 2) + k;
            if (l.code == cv::COLOR_YUV2RGB_I420) chroma[i] = cb, chroma[size_t(w / 2) * (h / 2) + i] = cr;
            else if (l.code == cv::COLOR_YUV2RGB_NV12) chroma[2 * i] = cb, chroma[2 * i + 1] = cr;
            else chroma[2 * i] = cr, chroma[2 * i + 1] = cb;
          }
        cv::Mat a(h * 3 / 2, w, CV_8UC1, buf.data()), d(h, w, CV_8UC3, theirs.data());
        cv::cvtColor(a, d, l.code);
        if (l.code == cv::COLOR_YUV2RGB_I420) {
          const Wyq8u* p[3] = {luma, chroma, chroma + size_t(w / 2) * (h / 2)};
          const int32_t steps[3] = {w, w / 2, w / 2};
          st = wyqiYCbCr420ToRGB_8u_P3C3R(p, steps, ours.data(), 3 * w, {w, h});
        } else if (l.code == cv::COLOR_YUV2RGB_NV12) {
          st = wyqiYCbCr420ToRGB_8u_P2C3R(luma, w, chroma, w, ours.data(), 3 * w, {w, h});
        } else {
          st = wyqiYCrCb420ToRGB_8u_P2C3R(luma, w, chroma, w, ours.data(), 3 * w, {w, h});
        }
      }
      ASSERT_EQ(st, StatusOk) << l.name;
      t.add(ours.data(), theirs.data(), size_t(w) * rows, [&](size_t i) { return lumaOf[i] < 16; });
    }
    for (int k = 0; k < 3; ++k) EXPECT_LE(t.worst[k], 1) << l.name << " channel " << k;
    // Measured for every layout: R 0.15 %, G 4.7 %, B 2.2 % of the triples with Y >= 16.
    EXPECT_LT(t.share(0), 0.003) << l.name;
    EXPECT_LT(t.share(1), 0.05) << l.name;
    EXPECT_LT(t.share(2), 0.025) << l.name;
  }
}

#endif

}  // namespace
