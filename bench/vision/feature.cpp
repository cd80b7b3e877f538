// Hough lines, FAST-N corners and 3x3 peaks, one thread, at the 64 x 64 region and the whole 640 x 480 and
// 1920 x 1080 images: the standard Hough transform (rho 1, theta pi/180) against cv::HoughLines and the
// probabilistic one against cv::HoughLinesP on an edge image of straight lines and on the Canny edges of a
// natural-looking image; FAST corners (radius 3, arcs of 9 of 16,
// threshold 20, with and without non-maximum suppression) against cv::FAST (TYPE_9_16) on an image of
// squares; and the 3x3 peaks of a 32f image against the plain loop a user writes for them. The standard
// lines on Canny edges, the probabilistic segments and the suppressed FAST corners differ from OpenCV's in details
// (vote rounding, the random order of the pixels, the corner score), so those cases compare nothing; the
// standard lines of the line pattern and the FAST corners without suppression compare as sets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "checked_image.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

// Slot 2 of a shape: 255 on the lines x = 13 + 40 k, y = 7 + 32 k and x + y = 20 + 50 k, else 0 (edges);
// or, for corners, squares of 10 pixels on a 16-pixel grid, bright on a dark ground.
const Wyq8u* pattern(const ImageShape& s, bool corners) {
  uint8_t* p = src(2);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool on = corners ? x % 16 < 10 && y % 16 < 10 : x % 40 == 13 || y % 32 == 7 || (x + y) % 50 == 20;
      p[static_cast<size_t>(y) * s.step(1) + x] = on ? (corners ? 200 : 255) : (corners ? 40 : 0);
    }
  return p;
}

// Slot 2 for the Hough cases on a natural-looking image: the Canny edges (thresholds 50 and 150, 3x3
// aperture, L1 gradient) of a smooth random field (plane waves of periods 24 to 61 pixels, values 20 to 236)
// with noise of +-8. Without OpenCV (whose cases are then skipped) the slot is left as it is.
const Wyq8u* cannyEdges(const ImageShape& s) {
  uint8_t* p = src(2);
#ifdef WYQ_HAVE_OPENCV4
  static const double kWave[6][3] = {{0.26, 0.05, 0.3}, {-0.07, 0.19, 1.7}, {0.11, -0.13, 2.9},
                                     {0.05, 0.09, 4.1}, {-0.17, -0.04, 5.3}, {0.02, -0.23, 0.9}};
  cv::Mat field(s.height, s.width, CV_8UC1);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      double v = 0;
      for (const auto& k : kWave) v += std::sin(k[0] * x + k[1] * y + k[2]);
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      field.at<uint8_t>(y, x) = static_cast<uint8_t>(128 + v * 18 + static_cast<int>(state >> 60) - 8);
    }
  cv::Mat edges = mat(s, CV_8UC1, 1, p);
  cv::Canny(field, edges, 50, 150);
#else
  (void)s;
#endif
  return p;
}

constexpr int kMaxLines = 4096;

// The check of the standard transform: each side leaves, in the check only, its line count and its lines
// (rho, theta) sorted, as floats in the first destination; the lists must hold the same lines.
// The check's image: 199 x 149, where the line pattern holds lines of half its width in votes.
constexpr ImageShape kHoughCheck{199, 149};
bool isCheck(const ImageShape& s) { return s.width == kHoughCheck.width && s.height == kHoughCheck.height; }
void keepLines(float* out, int n, const float* rhoTheta) {
  std::vector<std::pair<float, float>> v;
  for (int i = 0; i < n; ++i) v.emplace_back(rhoTheta[2 * i + 1], rhoTheta[2 * i]);
  std::sort(v.begin(), v.end());
  out[0] = static_cast<float>(n);
  for (int i = 0; i < n; ++i) out[1 + 2 * i] = v[i].second, out[2 + 2 * i] = v[i].first;
}

// On the line pattern the standard transform keeps lines of half the width's votes; on Canny edges,
// whose straight stretches are short, lines of 60 votes.
void houghCases(bool canny) {
  auto edges = [=](const ImageShape& s) { return canny ? cannyEdges(s) : pattern(s, false); };
  auto lineVotes = [=](const ImageShape& s) { return canny ? 60 : s.width / 2; };
  const std::string suffix = canny ? "_canny" : "";
  auto size = wyqFunction<decltype(&wyqiHoughLineGetSize_8u_C1R)>("wyqiHoughLineGetSize_8u_C1R");
  auto run = wyqFunction<decltype(&wyqiHoughLine_8u32f_C1R)>("wyqiHoughLine_8u32f_C1R");
  const PolarPoint delta{1.0f, 3.14159265f / 180};
  if (size && run)
    checkedVsOpenCv("HoughLine_8u32f_C1R" + suffix, "wyqiHoughLine_8u32f_C1R", 1,
             [=](const ImageShape& s) {
               const Wyq8u* a = edges(s);
               int32_t n = 0;
               size({s.width, s.height}, delta, kMaxLines, &n);
               auto buf = std::make_shared<std::vector<Wyq8u>>(n + 64);
               auto lines = std::make_shared<std::vector<PolarPoint>>(kMaxLines);
               const int threshold = lineVotes(s);
               float* out = isCheck(s) ? reinterpret_cast<float*>(dst()) : nullptr;
               return [=] {
                 int32_t count = 0;
                 run(a, s.step(1), {s.width, s.height}, delta, threshold, lines->data(), kMaxLines, &count, buf->data());
                 if (out) keepLines(out, count, &(*lines)[0].rho);
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(edges(s)));
               const int threshold = lineVotes(s);
               float* out = isCheck(s) ? reinterpret_cast<float*>(dst()) : nullptr;
               return [=]() mutable {
                 std::vector<cv::Vec2f> lines;
                 cv::HoughLines(a, lines, 1, CV_PI / 180, threshold);
                 if (out) keepLines(out, static_cast<int>(lines.size()), lines.empty() ? nullptr : &lines[0][0]);
               };
             }),
             // On the line pattern both find the same lines (13 on the check's image). On Canny edges many
             // cells lie near the threshold and their neighbours' votes: OpenCV's votes round sums of its
             // float cosine and sine tables, wyq's its own products, which moves some cells over or under a
             // neighbour (on a 199 x 149 image at 25 votes, 720 lines against 708): not compared.
             canny ? Verify{} : exactOn<Wyq8u>(), kHoughCheck);
  auto psize = wyqFunction<decltype(&wyqiHoughProbLineGetSize_8u_C1R)>("wyqiHoughProbLineGetSize_8u_C1R");
  auto pinit = wyqFunction<decltype(&wyqiHoughProbLineInit_8u32f_C1R)>("wyqiHoughProbLineInit_8u32f_C1R");
  auto prun = wyqFunction<decltype(&wyqiHoughProbLine_8u32f_C1R)>("wyqiHoughProbLine_8u32f_C1R");
  if (psize && pinit && prun)
    vsOpenCv("HoughProbLine_8u32f_C1R" + suffix, "wyqiHoughProbLine_8u32f_C1R", 1,
             [=](const ImageShape& s) {
               const Wyq8u* a = edges(s);
               int32_t specSize = 0, bufSize = 0;
               psize({s.width, s.height}, delta, &specSize, &bufSize);
               auto spec = std::make_shared<std::vector<Wyq8u>>(specSize + 64);
               auto buf = std::make_shared<std::vector<Wyq8u>>(bufSize + 64);
               auto* sp = reinterpret_cast<HoughProbSpec*>(spec->data());
               pinit({s.width, s.height}, delta, 0, sp);
               auto lines = std::make_shared<std::vector<Point2D>>(2 * kMaxLines);
               return [=] {
                 int32_t count = 0;
                 (void)spec;
                 prun(a, s.step(1), {s.width, s.height}, 30, 20, 3, lines->data(), kMaxLines, &count, buf->data(), sp);
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(edges(s)));
               return [=]() mutable {
                 std::vector<cv::Vec4i> lines;
                 cv::HoughLinesP(a, lines, 1, CV_PI / 180, 30, 20, 3);
               };
             }),
             // Unchecked: the segments go to each side's own list, in an order neither defines; each side
             // visits the edge pixels in a pseudo-random order of its own, which decides the segments found.
             Verify{}, imageSizes(1));
}

// The corners without suppression: the same segment test on both sides (an unbroken arc of 9 of the 16
// circle points brighter or darker by more than the threshold, none within 3 pixels of the border), so the
// check compares the sets of corner pixels on the check's image of squares: wyq's corner bytes (64, 128)
// against OpenCV's key points, which its side marks in a corner image of its own in the check only.
Apart cornerSetApart(const uint8_t* wyq, const uint8_t* cv, size_t) {
  Apart d;
  for (int i = 0; i < kCheckShape.width * kCheckShape.height; ++i)
    if ((wyq[i] != 0) != (cv[i] != 0)) ++d.count, d.abs = d.rel = 1;
  return d;
}
Verify cornerSetCheck() {
  Verify v = exactOn<Wyq8u>();
  v.diff = &cornerSetApart;
  return v;
}

void fastCases() {
  auto size = wyqFunction<decltype(&wyqiFastNGetSize)>("wyqiFastNGetSize");
  auto init = wyqFunction<decltype(&wyqiFastNInit)>("wyqiFastNInit");
  auto bufSize = wyqFunction<decltype(&wyqiFastNGetBufferSize)>("wyqiFastNGetBufferSize");
  auto run = wyqFunction<decltype(&wyqiFastN_8u_C1R)>("wyqiFastN_8u_C1R");
  if (!size || !init || !bufSize || !run) return;
  for (bool nms : {false, true})
    checkedVsOpenCv(std::string("FastN_8u_C1R_9of16") + (nms ? "_nms" : ""), "wyqiFastN_8u_C1R", 1,
             [=](const ImageShape& s) {
               const Wyq8u* a = pattern(s, true);
               const Size2D roi{s.width, s.height};
               const int option = FastCorner | (nms ? FastScore | FastNms : 0);
               int32_t specSize = 0, n = 0;
               size(roi, 3, 9, 0, option, Elem8u, 1, &specSize);
               auto spec = std::make_shared<std::vector<Wyq8u>>(specSize + 64);
               init(roi, 3, 9, 0, option, 20.0f, Elem8u, 1, spec->data());
               bufSize(spec->data(), roi, &n);
               auto buf = std::make_shared<std::vector<Wyq8u>>(n + 64);
               return [=] {
                 int32_t corners = 0;
                 run(a, s.step(1), dst(), s.step(1), dst(1), s.step(1), &corners, {0, 0}, roi, spec->data(), buf->data());
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(pattern(s, true)));
               uint8_t* marks = s.width == kCheckShape.width && s.height == kCheckShape.height ? dst() : nullptr;
               return [=]() mutable {
                 std::vector<cv::KeyPoint> points;
                 cv::FAST(a, points, 20, nms, cv::FastFeatureDetector::TYPE_9_16);
                 if (marks) {
                   std::memset(marks, 0, static_cast<size_t>(s.width) * s.height);
                   for (const cv::KeyPoint& k : points)
                     marks[static_cast<int>(k.pt.y) * s.width + static_cast<int>(k.pt.x)] = 1;
                 }
               };
             }),
             // With suppression unchecked: wyq's score (the best arc's smallest difference) is not OpenCV's
             // (the largest threshold the pixel passes), so each keeps other corners of a cluster.
             nms ? Verify{} : cornerSetCheck());
}

// The 3x3 peaks of a 32f image: maxima above the threshold at least every neighbour of the square, minima
// at or below minus it at most every neighbour, in row order, one pixel of border left out; the list and its
// count stored to a destination slot.
[[gnu::noinline]] int plainPeaks(const float* p, int step, int w, int h, float threshold, Point2D* out, int max) {
  int n = 0;
  for (int y = 1; y < h - 1 && n < max; ++y) {
    const float* r = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(p) + static_cast<size_t>(y) * step);
    const float* u = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(r) - step);
    const float* d = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(r) + step);
    for (int x = 1; x < w - 1 && n < max; ++x) {
      const float v = r[x];
      const float hi = std::fmax(std::fmax(std::fmax(u[x - 1], u[x]), std::fmax(u[x + 1], r[x - 1])),
                                 std::fmax(std::fmax(r[x + 1], d[x - 1]), std::fmax(d[x], d[x + 1])));
      const float lo = std::fmin(std::fmin(std::fmin(u[x - 1], u[x]), std::fmin(u[x + 1], r[x - 1])),
                                 std::fmin(std::fmin(r[x + 1], d[x - 1]), std::fmin(d[x], d[x + 1])));
      if ((v > 0 && v > threshold && v >= hi) || (v <= 0 && -v > threshold && v <= lo)) out[n++] = {x, y};
    }
  }
  return n;
}

void peakCases() {
  auto size = wyqFunction<decltype(&wyqiFindPeaks3x3GetBufferSize_32f_C1R)>("wyqiFindPeaks3x3GetBufferSize_32f_C1R");
  auto run = wyqFunction<decltype(&wyqiFindPeaks3x3_32f_C1R)>("wyqiFindPeaks3x3_32f_C1R");
  if (!size || !run) return;
  constexpr int kMax = 1 << 20;
  // The check image's random values; the timed image a smooth wave with a peak in every 24 x 24 cell.
  auto image = [](const ImageShape& s) {
    float* p = reinterpret_cast<float*>(src(2));
    if (s.width != kCheckShape.width)
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
          p[static_cast<size_t>(y) * s.step(4) / 4 + x] = std::sin(x * 0.2618f) * std::sin(y * 0.2618f) * 100.0f;
    return p;
  };
  auto count = [] { return reinterpret_cast<int32_t*>(dst(1)); };
  auto peaks = [] { return reinterpret_cast<Point2D*>(dst()); };
  checkedPair(
      "FindPeaks3x3_32f_C1R", "loop", 4,
      [=](const ImageShape& s) {
        const float* a = image(s);
        int32_t n = 0;
        size(s.width, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(n + 64);
        return [=] { run(a, s.step(4), {s.width, s.height}, 10.0f, peaks(), kMax, count(), NormIdxInf, 1, buf->data()); };
      },
      [=](const ImageShape& s) {
        const float* a = image(s);
        return [=] { *count() = plainPeaks(a, s.step(4), s.width, s.height, 10.0f, peaks(), kMax); };
      },
      exactOn<Wyq32f>());
}

void registerFeatureCases() {
  houghCases(false);
  houghCases(true);
  fastCases();
  peakCases();
}

const CaseSource kFeatureCases(registerFeatureCases);

}  // namespace
}  // namespace wyq::bench
