// Pyramidal Lucas-Kanade tracking against OpenCV, one thread: 8u frames of 640 x 480 and 1920 x 1080, a
// smooth texture and its copy moved by (1.5, -0.75), the same three-level pyramids (built once by
// cv::buildOpticalFlowPyramid and described to wyq by Pyramid records over the same memory), 1,000 points
// on a grid, windows 15 and 21, 20 iterations, epsilon 0.01. The wyq state's region covers the whole frame, so
// every level takes whole-level derivatives as the rival does. Results are not the same bits: the check
// (the whole case once, on the timed frames) holds the two sides' positions within 0.05 pixel of each other
// and every point found by both, and the row says how far apart they are. The size in a case's name is the
// frame's area in bytes.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/video/tracking.hpp>
#endif

namespace wyq::bench {
namespace {

#ifdef WYQ_HAVE_OPENCV4
using Track = decltype(&wyqiOpticalFlowPyrLK_8u_C1R);
using Init = decltype(&wyqiOpticalFlowPyrLKInit_8u_C1R);
using GetSize = decltype(&wyqiOpticalFlowPyrLKGetSize);

constexpr int kLevels = 2;  // maxLevel: three levels

struct Frames {
  std::vector<cv::Mat> pyr1, pyr2;
  std::vector<Wyq8u*> img1, img2;
  std::vector<Size2D> sizes;
  std::vector<double> scales;
  std::vector<int32_t> steps1, steps2;
  Pyramid rec1{}, rec2{};
  std::vector<cv::Point2f> pts;
  std::vector<Point2D32f> prev;
  std::vector<Wyq8u> state;
  OpticalFlowPyrLKState* st = nullptr;
};

double texture(double x, double y) {
  return 128.0 + 50.0 * std::sin(0.11 * x + 0.05 * y) + 40.0 * std::cos(0.07 * x - 0.13 * y) +
         25.0 * std::sin(0.31 * x * 0.5 + 0.23 * y);
}

std::shared_ptr<Frames> frames(int w, int h, int win, GetSize size, Init init) {
  auto f = std::make_shared<Frames>();
  cv::Mat a(h, w, CV_8UC1), b(h, w, CV_8UC1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      a.at<uint8_t>(y, x) = cv::saturate_cast<uint8_t>(texture(x, y));
      b.at<uint8_t>(y, x) = cv::saturate_cast<uint8_t>(texture(x - 1.5, y + 0.75));
    }
  cv::buildOpticalFlowPyramid(a, f->pyr1, cv::Size(win, win), kLevels, false);
  cv::buildOpticalFlowPyramid(b, f->pyr2, cv::Size(win, win), kLevels, false);
  for (int L = 0; L <= kLevels; ++L) {
    const cv::Mat &m1 = f->pyr1[L], &m2 = f->pyr2[L];
    f->img1.push_back(m1.data);
    f->img2.push_back(m2.data);
    f->sizes.push_back(Size2D{m1.cols, m1.rows});
    f->scales.push_back(std::ldexp(1.0, -L));
    f->steps1.push_back(static_cast<int32_t>(m1.step[0]));
    f->steps2.push_back(static_cast<int32_t>(m2.step[0]));
  }
  f->rec1 = Pyramid{f->img1.data(), f->sizes.data(), f->scales.data(), f->steps1.data(), nullptr, kLevels};
  f->rec2 = Pyramid{f->img2.data(), f->sizes.data(), f->scales.data(), f->steps2.data(), nullptr, kLevels};
  // 1,000 points: a 40 x 25 grid inside a margin of 24 pixels.
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 40; ++i) {
      const float x = 24.0f + (w - 48) * (i + 0.5f) / 40.0f, y = 24.0f + (h - 48) * (j + 0.5f) / 25.0f;
      f->pts.emplace_back(x, y);
      f->prev.push_back(Point2D32f{x, y});
    }
  const Size2D roi{w + 1, h + 1};
  int32_t bytes = 0;
  size(win, roi, Elem8u, 0, &bytes);
  f->state.resize(static_cast<size_t>(bytes));
  init(&f->st, roi, win, 0, f->state.data());
  return f;
}

void lk(int w, int h, int win) {
  const auto track = wyqFunction<Track>("wyqiOpticalFlowPyrLK_8u_C1R");
  const auto init = wyqFunction<Init>("wyqiOpticalFlowPyrLKInit_8u_C1R");
  const auto size = wyqFunction<GetSize>("wyqiOpticalFlowPyrLKGetSize");
  if (!track || !init || !size) return;
  const std::string name = "OpticalFlowPyrLK_8u_" + std::to_string(w) + "x" + std::to_string(h) + "_win" + std::to_string(win);
  const auto f = frames(w, h, win, size, init);
  const cv::TermCriteria crit(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.01);
  const int n = static_cast<int>(f->prev.size());
  auto runWyq = [f, track, win, n](std::vector<Point2D32f>& next, std::vector<Wyq8s>& status, std::vector<Wyq32f>& err) {
    next = f->prev;
    track(&f->rec1, &f->rec2, f->prev.data(), next.data(), status.data(), err.data(), n, win, kLevels, 20, 0.01f, f->st);
  };
  auto runCv = [f, win, crit](std::vector<cv::Point2f>& next, std::vector<uint8_t>& status, std::vector<float>& err) {
    cv::calcOpticalFlowPyrLK(f->pyr1, f->pyr2, f->pts, next, status, err, cv::Size(win, win), kLevels, crit, 0);
  };
  // The check's run (its size only) leaves each side's points in the first destination as x, y and the
  // status (0 found, 1 lost) in floats. Both iterate until a step is below epsilon 0.01 pixel, on bilinear
  // samples rounded otherwise (OpenCV's 14-bit fixed-point weights, wyq's in float): 0.05 pixel allowed,
  // and a point lost by one side alone is 1 apart.
  Verify v = exactOn<Wyq8u>();
  v.diff = &maxDifference<float>;
  v.tolerance = 0.05;
  registerPair(
      name, "opencv",
      [=](size_t bytes) {
        auto next = std::make_shared<std::vector<Point2D32f>>(n);
        auto status = std::make_shared<std::vector<Wyq8s>>(n);
        auto err = std::make_shared<std::vector<Wyq32f>>(n);
        float* out = forCheck(bytes) ? reinterpret_cast<float*>(buffer(kFirstDestination)) : nullptr;
        return [=] {
          runWyq(*next, *status, *err);
          if (out)
            for (int i = 0; i < n; ++i)
              out[3 * i] = (*next)[i].x, out[3 * i + 1] = (*next)[i].y, out[3 * i + 2] = (*status)[i] != 0;
        };
      },
      [=](size_t bytes) {
        auto next = std::make_shared<std::vector<cv::Point2f>>();
        auto status = std::make_shared<std::vector<uint8_t>>();
        auto err = std::make_shared<std::vector<float>>();
        float* out = forCheck(bytes) ? reinterpret_cast<float*>(buffer(kFirstDestination)) : nullptr;
        return [=] {
          runCv(*next, *status, *err);
          if (out)
            for (int i = 0; i < n; ++i)
              out[3 * i] = (*next)[i].x, out[3 * i + 1] = (*next)[i].y, out[3 * i + 2] = !(*status)[i];
        };
      },
      v, Sizes{static_cast<size_t>(w) * static_cast<size_t>(h)});
}

void registerMotionCases() {
  cv::setNumThreads(1);
  for (int win : {15, 21}) {
    lk(640, 480, win);
    lk(1920, 1080, win);
  }
}
#else
void registerMotionCases() { skip("OpticalFlowPyrLK_8u", "OpenCV not found"); }
#endif

const CaseSource kMotionCases(registerMotionCases);

}  // namespace
}  // namespace wyq::bench
