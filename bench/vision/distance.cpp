// Distance transforms against cv::distanceTransform, one thread, at the 64 x 64 region and the whole
// 640 x 480 and 1920 x 1080 images: the 3x3 chamfer with the infinity and L1 metrics to 8u (DIST_C, DIST_L1, CV_8U), the
// 3x3 and 5x5 chamfer with OpenCV's L2 metrics to 32f (DIST_L2, masks 3 and 5), and the exact transform
// (DIST_MASK_PRECISE). The timed source has a 0 pixel in about one of 97 (a sparse lattice), so distances
// reach about ten; the start-up check runs on the random check image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checked_image.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

// The source of a timed shape (slot 2): 0 on a lattice, 255 elsewhere. The check image keeps its random
// bytes (about one pixel in twenty is 0).
const Wyq8u* sites(const ImageShape& s) {
  uint8_t* p = src(2);
  if (s.width != kCheckShape.width)
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) p[static_cast<size_t>(y) * s.step(1) + x] = (x * 7 + y * 13) % 97 ? 255 : 0;
  return p;
}

using Chamfer8u = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const Wyq32s*);
using Chamfer32f = StatusCode (*)(const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D, const Wyq32f*);

// The 8u chamfer with integer metrics {1, 2} (DIST_L1) or {1, 1} (DIST_C), capped at 255. OpenCV's 8u
// output serves DIST_L1 only (for DIST_C it stores float bytes in the 8u image), so against DIST_C it writes
// 32f, whole distances compared with wyq's bytes pixel by pixel on the check image (packed rows of both).
Apart chessboardApart(const uint8_t* wyq, const uint8_t* cv, size_t) {
  Apart worst;
  for (int i = 0; i < kCheckShape.width * kCheckShape.height; ++i) {
    float b;
    std::memcpy(&b, cv + 4 * static_cast<size_t>(i), sizeof b);
    const double a = wyq[i], d = std::fabs(a - std::min(static_cast<double>(b), 255.0));
    worst.count += d != 0;
    worst.scale = std::max(worst.scale, a);
    worst.abs = std::max(worst.abs, d);
    if (d != 0) worst.rel = std::max(worst.rel, d / std::max(a, std::fabs(static_cast<double>(b))));
  }
  return worst;
}
Verify chessboardCheck() {
  Verify v = exactOn<Wyq8u>();
  v.diff = &chessboardApart;
  return v;
}

void chamfer8u(const char* metric, int diagonal, int cvDist) {
  auto f = wyqFunction<Chamfer8u>("wyqiDistanceTransform_3x3_8u_C1R");
  if (!f) return;
  (void)cvDist;
  checkedVsOpenCv(
      std::string("DistanceTransform_3x3_8u_C1R_") + metric, "wyqiDistanceTransform_3x3_8u_C1R", 1,
      [=](const ImageShape& s) {
        const Wyq8u* a = sites(s);
        return [=] {
          const Wyq32s m[2] = {1, diagonal};
          f(a, s.step(1), dst(), s.step(1), {s.width, s.height}, m);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(sites(s)));
        const bool l1 = diagonal == 2;
        cv::Mat b = l1 ? mat(s, CV_8UC1, 1, dst()) : mat(s, CV_32FC1, 4, dst());
        return [=]() mutable { cv::distanceTransform(a, b, cvDist, 3, l1 ? CV_8U : CV_32F); };
      }),
      // DIST_C: OpenCV's output is 32f where wyq's is 8u; the same distances (tolerance 0).
      diagonal == 2 ? exactOn<Wyq8u>() : chessboardCheck());
}

// OpenCV's L2 chamfers add 16.16 fixed-point costs (0.955 and 1.3693 for mask 3; 1, 1.4 and 2.1969 for
// mask 5) where these add the float costs: on the check image the sides differ by up to 2.1e-5 (mask 3)
// and 1.9e-5 (mask 5).
void chamfer32f(int size) {
  const std::string fn = "wyqiDistanceTransform_" + std::to_string(size) + "x" + std::to_string(size) + "_8u32f_C1R";
  auto f = wyqFunction<Chamfer32f>(fn.c_str());
  if (!f) return;
  checkedVsOpenCv(
      fn.substr(4) + "_L2", fn.c_str(), 1,
      [=](const ImageShape& s) {
        const Wyq8u* a = sites(s);
        return [=] {
          const Wyq32f m3[2] = {0.955f, 1.3693f}, m5[3] = {1.0f, 1.4f, 2.1969f};
          f(a, s.step(1), reinterpret_cast<Wyq32f*>(dst()), s.step(4), {s.width, s.height}, size == 3 ? m3 : m5);
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(sites(s)));
        cv::Mat b = mat(s, CV_32FC1, 4, dst());
        return [=]() mutable { cv::distanceTransform(a, b, cv::DIST_L2, size, CV_32F); };
      }),
      differentOn<Wyq32f, Wyq8u>(size == 3 ? 2.1e-5 : 1.9e-5));
}

void exact() {
  auto f = wyqFunction<decltype(&wyqiTrueDistanceTransform_8u32f_C1R)>("wyqiTrueDistanceTransform_8u32f_C1R");
  auto q = wyqFunction<decltype(&wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R)>(
      "wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R");
  if (!f || !q) return;
  checkedVsOpenCv(
      "TrueDistanceTransform_8u32f_C1R", "wyqiTrueDistanceTransform_8u32f_C1R", 1,
      [=](const ImageShape& s) {
        const Wyq8u* a = sites(s);
        int32_t n = 0;
        q({s.width, s.height}, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(n > 0 ? n : 1);
        return [=] { f(a, s.step(1), reinterpret_cast<Wyq32f*>(dst()), s.step(4), {s.width, s.height}, buf->data()); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC1, 1, const_cast<Wyq8u*>(sites(s)));
        cv::Mat b = mat(s, CV_32FC1, 4, dst());
        return [=]() mutable { cv::distanceTransform(a, b, cv::DIST_L2, cv::DIST_MASK_PRECISE, CV_32F); };
      }),
      exactOn<Wyq8u>());
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int kDistC = cv::DIST_C, kDistL1 = cv::DIST_L1;
#else
constexpr int kDistC = 0, kDistL1 = 0;
#endif

void registerDistanceCases() {
  chamfer8u("C", 1, kDistC);
  chamfer8u("L1", 2, kDistL1);
  chamfer32f(3);
  chamfer32f(5);
  exact();
}

const CaseSource kDistanceCases(registerDistanceCases);

}  // namespace
}  // namespace wyq::bench
