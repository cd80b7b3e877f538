// Feature descriptors. HOG (64 x 128 windows, 16 x 16 blocks of 8 x 8 cells every 8 pixels, 9 bins, sigma 4,
// clip 0.2) on 8u one- and three-channel images against cv::HOGDescriptor::compute, one thread: one window
// on a 64 x 128 image, and the windows every 32 pixels across a 1920 x 1080 image (59 x 30 of them). The
// local binary patterns of 3 x 3 and 5 x 5 neighbourhoods and their horizontal correlation (shift 3), which
// OpenCV lacks, against the plain loops a user writes for them (edges replicated) at the usual two shapes.
// Specs, buffers and location lists are made once per shape, outside the timed calls. The block orders and
// the vote rules differ from OpenCV's, so HOG runs no start-up check; the patterns agree with their loops to
// the bit. The 3x3 Sobel gradient vectors against
// cv::Sobel in x and y with the magnitude OpenCV's way: 32f with the L2 magnitude against cv::magnitude, and
// with the angle too against cv::cartToPolar (its angle runs over [0, 2 pi) to about 0.3 degrees, ours over
// (-pi, pi] to 21 bits, and its gx has the other sign), 8u to 16s with the L1 magnitude against |gx| + |gy|
// by cv::absdiff and cv::add; edges replicated. Checked at start-up in wyq's conventions (toWyqConventions).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#endif

namespace wyq::bench {
namespace {

// The HOG shapes: one window, or a whole image with windows kGrid pixels apart.
constexpr int kWinW = 64, kWinH = 128, kGrid = 32;
struct HogShape {
  int width, height;
};
constexpr HogShape kOneWindow{kWinW, kWinH}, kHogWhole{1920, 1080};

[[maybe_unused]] std::vector<Point2D> windowsOf(const HogShape& s) {
  std::vector<Point2D> p;
  for (int y = 0; y + kWinH <= s.height; y += kGrid)
    for (int x = 0; x + kWinW <= s.width; x += kGrid) p.push_back({x, y});
  return p;
}

template <class Border>
using HogRun = StatusCode (*)(const Wyq8u*, int32_t, Size2D, const Point2D*, int32_t, Wyq32f*, const HOGSpec*,
                              BorderWord, Border, Wyq8u*);

void hog(int ch) {
  const std::string wyqName = ch == 1 ? "wyqiHOG_8u32f_C1R" : "wyqiHOG_8u32f_C3R";
  const auto getSize = wyqFunction<decltype(&wyqiHOGGetSize)>("wyqiHOGGetSize");
  const auto init = wyqFunction<decltype(&wyqiHOGInit)>("wyqiHOGInit");
  const auto bufSize = wyqFunction<decltype(&wyqiHOGGetBufferSize)>("wyqiHOGGetBufferSize");
  const auto run1 = wyqFunction<HogRun<Wyq8u>>("wyqiHOG_8u32f_C1R");
  const auto run3 = wyqFunction<HogRun<const Wyq8u*>>("wyqiHOG_8u32f_C3R");
  if (!getSize || !init || !bufSize || (ch == 1 ? !run1 : !run3)) return;
  const std::string name = std::string("HOG_8u32f_") + (ch == 1 ? "C1R" : "C3R");
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  const Sizes sizes{static_cast<size_t>(kWinW) * kWinH * ch, static_cast<size_t>(1920) * 1080 * ch};
  auto shapeOfHog = [=](size_t bytes) { return bytes == sizes[0] ? kOneWindow : kHogWhole; };
  // Not compared: OpenCV computes another descriptor (its own block order, vote interpolation and
  // normalisation) into a vector of its own, so the two outputs share no layout to compare element by element.
  pair(
      name, "opencv",
      [=](size_t bytes) {
        const HogShape s = shapeOfHog(bytes);
        const Size2D roi{s.width, s.height};
        const HOGConfig cfg{0, 8, 16, 8, 9, 4.0f, 0.2f, {kWinW, kWinH}};
        int32_t specSize = 0, n = 0;
        getSize(&cfg, &specSize);
        auto spec = std::make_shared<std::vector<Wyq8u>>(specSize);
        HOGSpec* p = reinterpret_cast<HOGSpec*>(spec->data());
        init(&cfg, p);
        bufSize(p, roi, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(n > 0 ? n : 8);
        auto at = std::make_shared<std::vector<Point2D>>(windowsOf(s));
        const int32_t step = s.width * ch;
        return [=] {
          const Wyq8u zero[3] = {0, 0, 0};
          auto* d = reinterpret_cast<Wyq32f*>(dst());
          const int32_t count = static_cast<int32_t>(at->size());
          if (ch == 1)
            run1(src(), step, roi, at->data(), count, d, p, BorderRepl, 0, buf->data());
          else
            run3(src(), step, roi, at->data(), count, d, p, BorderRepl, zero, buf->data());
          (void)spec;
        };
      },
      [=](size_t bytes) {
        const HogShape s = shapeOfHog(bytes);
        auto hogd = std::make_shared<cv::HOGDescriptor>(cv::Size(kWinW, kWinH), cv::Size(16, 16), cv::Size(8, 8),
                                                        cv::Size(8, 8), 9);
        std::vector<cv::Point> pts;
        for (const Point2D& q : windowsOf(s)) pts.emplace_back(q.x, q.y);
        auto at = std::make_shared<std::vector<cv::Point>>(std::move(pts));
        auto out = std::make_shared<std::vector<float>>();
        const cv::Mat img(s.height, s.width, ch == 1 ? CV_8UC1 : CV_8UC3, src());
        return [=] { hogd->compute(img, *out, cv::Size(8, 8), cv::Size(0, 0), *at); };
      },
      sizes);
#else
  (void)name;
  skip(name, "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
}

// Plain local binary patterns: a bit per neighbour at least the centre, edges replicated; the 3 x 3 form
// takes the eight adjacent pixels, the 5 x 5 form the diagonals at 1 and the axis pixels at 2, walked
// clockwise from the upper left; the first neighbour gives bit 0 and the others count down from bit 7 (the
// bit order of mode 0, which the wyq side asks for).
void lbpLoop(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, bool wide) {
  static const int k3[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  static const int k5[8][2] = {{-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}, {-1, 1}, {-2, 0}};
  const int(*k)[2] = wide ? k5 : k3;
  const int r = wide ? 2 : 1;
  auto edge = [&](int y, int x) {
    const uint8_t c = s[y * ss + x];
    unsigned code = 0;
    for (int i = 0; i < 8; ++i) {
      const int yy = std::clamp(y + k[i][1], 0, h - 1), xx = std::clamp(x + k[i][0], 0, w - 1);
      code |= static_cast<unsigned>(s[yy * ss + xx] >= c) << ((8 - i) & 7);
    }
    d[y * ds + x] = static_cast<uint8_t>(code);
  };
  for (int y = 0; y < h; ++y) {
    const bool inner = y >= r && y < h - r;
    for (int x = 0; x < std::min(r, w); ++x) edge(y, x);
    if (inner) {
      // Away from the edges the offsets are fixed, so the compiler can vectorise across x.
      int off[8];
      for (int i = 0; i < 8; ++i) off[i] = k[i][1] * ss + k[i][0];
      const uint8_t* row = s + y * ss;
      for (int x = r; x < w - r; ++x) {
        const uint8_t c = row[x];
        unsigned code = 0;
        for (int i = 0; i < 8; ++i) code |= static_cast<unsigned>(row[x + off[i]] >= c) << ((8 - i) & 7);
        d[y * ds + x] = static_cast<uint8_t>(code);
      }
    } else {
      for (int x = r; x < w - r; ++x) edge(y, x);
    }
    for (int x = std::max(r, w - r); x < w; ++x) edge(y, x);
  }
}

void lbp(bool wide) {
  const char* wyqName = wide ? "wyqiLBPImageMode5x5_8u_C1R" : "wyqiLBPImageMode3x3_8u_C1R";
  const auto f = wyqFunction<decltype(&wyqiLBPImageMode3x3_8u_C1R)>(wyqName);
  if (!f) return;
  registerPair(std::string(wyqName + 4), "loop",
       [=](size_t bytes) {
         const ImageShape s = shapeOf(bytes, 1);
         return [=] { f(src(), s.step(1), dst(), s.step(1), {s.width, s.height}, 0, BorderRepl); };
       },
       [=](size_t bytes) {
         const ImageShape s = shapeOf(bytes, 1);
         return [=] { lbpLoop(src(), s.step(1), dst(), s.step(1), s.width, s.height, wide); };
       },
       exactOn<Wyq8u>(), imageSizes(1));
}

// Plain horizontal correlation of binary patterns: the bit count of a XOR b shifted by `shift` columns
// (the column clamped to the image), then its 5 x 5 sum with edges replicated. p is the caller's w x h plane.
// The two leftmost and rightmost columns differ from wyq's by definition: this replicates the plane of bit
// counts, wyq clamps the columns of each source on its own (at column -1 it pairs a(0) with b(2), this loop
// with b(3)), so the check compares the columns between (interiorColumns).
void horizCorrLoop(const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* d, int ds, int w, int h, int shift,
                   uint8_t* p) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[y * w + x] =
          static_cast<uint8_t>(__builtin_popcount(a[y * as + x] ^ b[y * bs + std::clamp(x + shift, 0, w - 1)]));
  for (int y = 0; y < h; ++y) {
    const uint8_t* r[5];
    for (int j = 0; j < 5; ++j) r[j] = p + std::clamp(y + j - 2, 0, h - 1) * w;
    auto edge = [&](int x) {
      int sum = 0;
      for (int j = 0; j < 5; ++j)
        for (int i = -2; i <= 2; ++i) sum += r[j][std::clamp(x + i, 0, w - 1)];
      d[y * ds + x] = static_cast<uint8_t>(sum);
    };
    for (int x = 0; x < std::min(2, w); ++x) edge(x);
    for (int x = 2; x < w - 2; ++x) {
      int sum = 0;
      for (int j = 0; j < 5; ++j)
        for (int i = -2; i <= 2; ++i) sum += r[j][x + i];
      d[y * ds + x] = static_cast<uint8_t>(sum);
    }
    for (int x = std::max(2, w - 2); x < w; ++x) edge(x);
  }
}

// The bytes' differences with the check image's two leftmost and rightmost columns left out (the rival's
// values there taken as wyq's); everything else, the rest of the destinations included, is compared.
Apart interiorColumns(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  std::vector<uint8_t> r(rival, rival + bytes);
  const int w = kCheck.width;
  for (int y = 0; y < kCheck.height; ++y)
    for (int x : {0, 1, w - 2, w - 1}) r[static_cast<size_t>(y * w + x)] = wyq[y * w + x];
  return maxDifference<uint8_t>(wyq, r.data(), bytes);
}

void horizCorr() {
  const auto f = wyqFunction<decltype(&wyqiLBPImageHorizCorr_8u_C1R)>("wyqiLBPImageHorizCorr_8u_C1R");
  if (!f) return;
  constexpr int kShift = 3;
  Verify interior = exactOn<Wyq8u>();
  interior.diff = &interiorColumns;  // tolerance 0: the columns compared agree to the bit
  registerPair("LBPImageHorizCorr_8u_C1R_shift3", "loop",
       [=](size_t bytes) {
         const ImageShape s = shapeOf(bytes, 1);
         return [=] {
           f(src(), s.step(1), src(1), s.step(1), dst(), s.step(1), {s.width, s.height}, kShift, BorderRepl);
         };
       },
       [=](size_t bytes) {
         const ImageShape s = shapeOf(bytes, 1);
         auto plane = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(s.width) * s.height);
         return [=] {
           horizCorrLoop(src(), s.step(1), src(1), s.step(1), dst(), s.step(1), s.width, s.height, kShift,
                         plane->data());
         };
       },
       interior, imageSizes(1));
}

#ifdef WYQ_HAVE_OPENCV4
// OpenCV's gradient outputs in wyq's conventions, for the start-up check: gx is right minus left there and
// left minus right here, so it changes sign; the angle of (-gx, gy) over [0, 2 pi) is pi minus the angle of
// (gx, gy) over (-pi, pi], and a zero vector's angle is 0 on both sides.
void toWyqConventions(cv::Mat& gx, const cv::Mat& gy, cv::Mat& t, bool f32, bool angle) {
  constexpr float kPi = 3.14159265358979f;
  for (int y = 0; y < gx.rows; ++y)
    for (int x = 0; x < gx.cols; ++x) {
      if (!f32) {
        gx.at<int16_t>(y, x) = static_cast<int16_t>(-gx.at<int16_t>(y, x));
        continue;
      }
      float& g = gx.at<float>(y, x);
      if (angle) {
        float& a = t.at<float>(y, x);
        a = g == 0 && gy.at<float>(y, x) == 0 ? 0.0f : kPi - a;
      }
      g = 0.0f - g;  // +0 stays +0, as wyq's difference of equal sums is
    }
}

// Sobel 3x3 gradient vectors: 32f (gx, gy, L2 magnitude, with or without the angle) or 8u to 16s (gx, gy,
// L1 magnitude).
void gradientVectors(bool f32, bool angle) {
  const char* wyqName = f32 ? "wyqiGradientVectorSobel_32f_C1R" : "wyqiGradientVectorSobel_8u16s_C1R";
  const auto g32 = wyqFunction<decltype(&wyqiGradientVectorSobel_32f_C1R)>("wyqiGradientVectorSobel_32f_C1R");
  const auto g8 = wyqFunction<decltype(&wyqiGradientVectorSobel_8u16s_C1R)>("wyqiGradientVectorSobel_8u16s_C1R");
  const auto query = wyqFunction<decltype(&wyqiGradientVectorGetBufferSize)>("wyqiGradientVectorGetBufferSize");
  if ((f32 ? !g32 : !g8) || !query) return;
  const int sp = f32 ? 4 : 1, op = f32 ? 4 : 2;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width, s.height}, static_cast<MaskCode>(Mask3x3), f32 ? Elem32f : Elem8u, 1, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 64);
    const int ss = s.step(sp), os = s.step(op), as = s.step(4);
    return [=] {
      if (f32)
        g32(reinterpret_cast<const Wyq32f*>(src()), ss, reinterpret_cast<Wyq32f*>(dst(0)), os,
            reinterpret_cast<Wyq32f*>(dst(1)), os, reinterpret_cast<Wyq32f*>(dst(2)), os,
            angle ? reinterpret_cast<Wyq32f*>(dst(3)) : nullptr, as, {s.width, s.height}, static_cast<MaskCode>(Mask3x3),
            static_cast<NormFlag>(NormL2), BorderRepl, 0.f, buf->data());
      else
        g8(src(), ss, reinterpret_cast<Wyq16s*>(dst(0)), os, reinterpret_cast<Wyq16s*>(dst(1)), os,
           reinterpret_cast<Wyq16s*>(dst(2)), os, nullptr, as, {s.width, s.height}, static_cast<MaskCode>(Mask3x3),
           static_cast<NormFlag>(NormL1), BorderRepl, 0, buf->data());
    };
  };
  auto cv = [=](const ImageShape& s) {
    const int ot = f32 ? CV_32F : CV_16S;
    cv::Mat a = mat(s, f32 ? CV_32F : CV_8U, sp, src()), gx = mat(s, ot, op, dst(0)), gy = mat(s, ot, op, dst(1)),
            mag = mat(s, ot, op, dst(2)), t = mat(s, f32 ? CV_32F : CV_16S, f32 ? 4 : op, dst(3));
    // The check (its shape only) turns OpenCV's outputs into wyq's conventions after the same calls, and
    // keeps the 8u16s case's scratch plane (|gy|) out of the destinations it compares.
    const bool check = s.width == kCheck.width && s.height == kCheck.height;
    if (check && !f32) t = cv::Mat(s.height, s.width, CV_16S);
    return [=]() mutable {
      cv::Sobel(a, gx, ot, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
      cv::Sobel(a, gy, ot, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
      if (f32) {
        if (angle) cv::cartToPolar(gx, gy, mag, t);
        else cv::magnitude(gx, gy, mag);
      } else {
        cv::absdiff(gx, cv::Scalar::all(0), mag);
        cv::absdiff(gy, cv::Scalar::all(0), t);
        cv::add(mag, t, mag);
      }
      if (check) toWyqConventions(gx, gy, t, f32, angle);
    };
  };
  // gx, gy and the magnitudes agree to the bit on pixels 0 ... 255 (integer sums, the same rounded root); the
  // 32f angle within the 0.3 degrees OpenCV gives its angles (wyq's are within 2^-21 radians).
  const Verify v = f32 ? pixelsApart<Wyq32f>(angle ? 0.3 * 3.14159265358979 / 180 : 0) : exactOn<Wyq8u>();
  vsOpenCv(std::string(wyqName + 4) + (!f32 ? "_3x3_L1" : angle ? "_3x3_L2_angle" : "_3x3_L2"), wyqName, sp, wyq, cv,
           v);
}
#endif

void registerFeatureCases() {
#ifdef WYQ_HAVE_OPENCV4
  gradientVectors(true, true);
  gradientVectors(true, false);
  gradientVectors(false, false);
#endif
  hog(1);
  hog(3);
  lbp(false);
  lbp(true);
  horizCorr();
}

const CaseSource kFeatureCases(registerFeatureCases);

}  // namespace
}  // namespace wyq::bench
