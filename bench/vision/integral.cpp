// Integral images against cv::integral, one thread: 8u to 32s and 32f sums, 8u to 32s sums with 64f
// squares, 8u tilted sums with their squares and alone (32s and 32f), and the 32f source to 32f sums, at the
// 64 x 64 region and the whole 1920 x 1080 image. The results go to packed (width + 1)- or (width + 2)-element
// rows.
// The upright rectangle deviations (24 x 24 windows over the region, or over the whole image less the
// window) against the plain loops a user writes for them, in the same precisions, compiled with the
// build's flags.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

#ifdef WYQ_HAVE_OPENCV4
cv::Mat out(int rows, int cols, int type, int elemBytes, int k) {
  return cv::Mat(rows, cols, type, dst(k), static_cast<size_t>(cols) * elemBytes);
}
constexpr int kCv32s = CV_32S, kCv64f = CV_64F;
#else
constexpr int kCv32s = 0, kCv64f = 0;
#endif

using Sum8u32s = StatusCode (*)(const Wyq8u*, int32_t, Wyq32s*, int32_t, Size2D, Wyq32s);
using Sum8u32f = StatusCode (*)(const Wyq8u*, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f);
using Sqr8u32s64f = StatusCode (*)(const Wyq8u*, int32_t, Wyq32s*, int32_t, Wyq64f*, int32_t, Size2D, Wyq32s, Wyq64f);
using Sum32f = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D);

// The tilted sums alone: the rival has them only beside the upright sums and squares, so it does more
// work. The images are of other shapes ((W + 2) x (H + 2) here, (W + 1) x (H + 1) there) and rules (the
// rival's element is not wyq's at any fixed offset), so no result is compared.
template <class T>
void tiltedCase(const char* name, const char* fn, int cvDepth) {
  auto f = wyqFunction<StatusCode (*)(const Wyq8u*, int32_t, T*, int32_t, Size2D, T)>(fn);
  if (!f) return;
  (void)cvDepth;
  vsOpenCv(name, fn, 1,
           [=](const ImageShape& s) {
             return [=] { f(src(), s.step(1), reinterpret_cast<T*>(dst()), 4 * (s.width + 2), {s.width, s.height}, T(0)); };
           },
           WYQ_CV([=](const ImageShape& s) {
             cv::Mat a = mat(s, CV_8UC1, 1, src());
             cv::Mat b = out(s.height + 1, s.width + 1, CV_MAKETYPE(cvDepth, 1), 4, 0);
             cv::Mat q = out(s.height + 1, s.width + 1, CV_64FC1, 8, 1);
             cv::Mat t = out(s.height + 1, s.width + 1, CV_MAKETYPE(cvDepth, 1), 4, 2);
             return [=]() mutable { cv::integral(a, b, q, t, cvDepth, CV_64F); };
           }));
}

void registerIntegralCases() {
  (void)kCv32s, (void)kCv64f;
  if (auto f = wyqFunction<Sum8u32s>("wyqiIntegral_8u32s_C1R"))
    vsOpenCv("Integral_8u32s_C1R", "wyqiIntegral_8u32s_C1R", 1,
             [=](const ImageShape& s) {
               return [=] { f(src(), s.step(1), reinterpret_cast<Wyq32s*>(dst()), 4 * (s.width + 1), {s.width, s.height}, 0); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32SC1, 4, 0);
               return [=]() mutable { cv::integral(a, b, CV_32S); };
             }),
             exactOn<Wyq8u>());
  if (auto f = wyqFunction<Sum8u32f>("wyqiIntegral_8u32f_C1R"))
    vsOpenCv("Integral_8u32f_C1R", "wyqiIntegral_8u32f_C1R", 1,
             [=](const ImageShape& s) {
               return [=] { f(src(), s.step(1), reinterpret_cast<Wyq32f*>(dst()), 4 * (s.width + 1), {s.width, s.height}, 0); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32FC1, 4, 0);
               return [=]() mutable { cv::integral(a, b, CV_32F); };
             }),
             exactOn<Wyq8u>());
  if (auto f = wyqFunction<Sqr8u32s64f>("wyqiSqrIntegral_8u32s64f_C1R"))
    vsOpenCv("SqrIntegral_8u32s64f_C1R", "wyqiSqrIntegral_8u32s64f_C1R", 1,
             [=](const ImageShape& s) {
               return [=] {
                 f(src(), s.step(1), reinterpret_cast<Wyq32s*>(dst()), 4 * (s.width + 1), reinterpret_cast<Wyq64f*>(dst(1)),
                   8 * (s.width + 1), {s.width, s.height}, 0, 0);
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32SC1, 4, 0);
               cv::Mat q = out(s.height + 1, s.width + 1, CV_64FC1, 8, 1);
               return [=]() mutable { cv::integral(a, b, q, CV_32S, CV_64F); };
             }),
             exactOn<Wyq8u>());
  // The rival computes the upright sums and squares together with the tilted sums. wyq's outputs are the
  // tilted sums and tilted squares in (W + 2) x (H + 2) images, the rival's tilted sums (W + 1) x (H + 1)
  // images of another corner rule beside its upright ones: no output of one is an output of the other, so
  // none is compared.
  if (auto f = wyqFunction<Sqr8u32s64f>("wyqiTiltedSqrIntegral_8u32s64f_C1R"))
    vsOpenCv("TiltedSqrIntegral_8u32s64f_C1R", "wyqiTiltedSqrIntegral_8u32s64f_C1R", 1,
             [=](const ImageShape& s) {
               return [=] {
                 f(src(), s.step(1), reinterpret_cast<Wyq32s*>(dst()), 4 * (s.width + 2), reinterpret_cast<Wyq64f*>(dst(1)),
                   8 * (s.width + 2), {s.width, s.height}, 0, 0);
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32SC1, 4, 0);
               cv::Mat q = out(s.height + 1, s.width + 1, CV_64FC1, 8, 1);
               cv::Mat t = out(s.height + 1, s.width + 1, CV_32SC1, 4, 2);
               return [=]() mutable { cv::integral(a, b, q, t, CV_32S, CV_64F); };
             }));
  tiltedCase<Wyq32s>("TiltedIntegral_8u32s_C1R", "wyqiTiltedIntegral_8u32s_C1R", kCv32s);
  tiltedCase<Wyq32f>("TiltedIntegral_8u32f_C1R", "wyqiTiltedIntegral_8u32f_C1R", kCv32f);
  if (auto f = wyqFunction<Sum32f>("wyqiIntegral_32f_C1R"))
    vsOpenCv("Integral_32f_C1R", "wyqiIntegral_32f_C1R", 4,
             [=](const ImageShape& s) {
               return [=] {
                 f(reinterpret_cast<const Wyq32f*>(src()), s.step(4), reinterpret_cast<Wyq32f*>(dst()), 4 * (s.width + 1),
                   {s.width, s.height});
               };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_32FC1, 4, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32FC1, 4, 0);
               return [=]() mutable { cv::integral(a, b, CV_32F); };
             }),
             exactOn<Wyq32f>());
}

const CaseSource kIntegralCases(registerIntegralCases);

// Element e of a row-major image of rows `step` bytes apart.
template <class T>
const T* el(const T* p, int step, int y, int x) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(p) + static_cast<int64_t>(step) * y) + x;
}

constexpr Rect2D kWindow{0, 0, 24, 24};

// The window sums at the four corners of the integral images, then mean, variance and root.
template <class S, class Q, class D, class F>
void stdDevLoop(const S* s, int ss, const Q* q, int qs, D* d, int ds, Size2D roi, F f) {
  const Rect2D r = kWindow;
  for (int i = 0; i < roi.height; ++i) {
    D* o = reinterpret_cast<D*>(reinterpret_cast<uint8_t*>(d) + static_cast<int64_t>(ds) * i);
    for (int j = 0; j < roi.width; ++j) {
      const S* a = el(s, ss, i + r.y, j + r.x);
      const S* b = el(s, ss, i + r.y + r.height, j + r.x);
      const Q* qa = el(q, qs, i + r.y, j + r.x);
      const Q* qb = el(q, qs, i + r.y + r.height, j + r.x);
      o[j] = f(a[0], a[r.width], b[0], b[r.width], qa[0], qa[r.width], qb[0], qb[r.width]);
    }
  }
}

float dev32f(float tl, float tr, float bl, float br, double qtl, double qtr, double qbl, double qbr) {
  const double rcp = 1.0 / (kWindow.width * kWindow.height);
  const double m = static_cast<double>((tl - tr) + (br - bl)) * rcp;
  const float v = static_cast<float>(((qtl - qtr) + (qbr - qbl)) * rcp - m * m);
  return v > 0.0f ? std::sqrt(v) : 0.0f;
}
float dev32s32f(int32_t tl, int32_t tr, int32_t bl, int32_t br, double qtl, double qtr, double qbl, double qbr) {
  const float a = static_cast<float>(kWindow.width * kWindow.height);
  const float m = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(tl) - tr + br - bl)) / a;
  const float qs = ((static_cast<float>(qtl) - static_cast<float>(qtr)) - static_cast<float>(qbl)) + static_cast<float>(qbr);
  const float v = qs / a - m * m;
  return v >= 0.0f ? std::sqrt(v) : 0.0f;
}
int32_t dev32s(int32_t tl, int32_t tr, int32_t bl, int32_t br, int32_t qtl, int32_t qtr, int32_t qbl, int32_t qbr) {
  const float a = static_cast<float>(kWindow.width * kWindow.height);
  const float m = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(tl) - tr + br - bl)) / a;
  const float q = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(qtl) - qtr + qbr - qbl)) / a;
  const float v = std::max(q - m * m, 0.0f);
  const double t = std::sqrt(static_cast<double>(v)) * 0.25 + 0.5;  // scale factor 2
  return t >= 2147483648.0 ? INT32_MAX : static_cast<int32_t>(t);
}

// The region's window fits the buffers' rows; the whole image's results leave the window's margin.
Size2D devRoi(const ImageShape& s) {
  return s.width == 64 ? Size2D{64, 64} : Size2D{s.width - kWindow.width, s.height - kWindow.height};
}

using Dev32f = StatusCode (*)(const Wyq32f*, int32_t, const Wyq64f*, int32_t, Wyq32f*, int32_t, Size2D, Rect2D);
using Dev32s32f = StatusCode (*)(const Wyq32s*, int32_t, const Wyq64f*, int32_t, Wyq32f*, int32_t, Size2D, Rect2D);
using Dev32s = StatusCode (*)(const Wyq32s*, int32_t, const Wyq32s*, int32_t, Wyq32s*, int32_t, Size2D, Rect2D, int32_t);

// The check's shape: 45 x 37 corner images (packed rows), 21 x 13 results, a vector tail in every build.
// The 32s32f form's check reads the integral images (sums in slot 0 as S, squares in slot 1 as Q) of one
// 44 x 36 image of pixels 0 ... 255, so that its bound holds for deviations of real windows.
constexpr ImageShape kDevCheck{45, 37};
template <class S, class Q>
void fillIntegrals(uint8_t* p, size_t bytes, int slot, bool) {
  std::memset(p, 0, bytes);
  if (slot > 1) return;
  const int w = kDevCheck.width, h = kDevCheck.height;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h);
  fillXorshift<uint8_t>(px.data(), px.size(), 0, [](uint64_t x) { return static_cast<uint8_t>(x >> 56); });
  std::vector<double> row(static_cast<size_t>(w), 0.0), acc(static_cast<size_t>(w), 0.0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double v = y && x ? px[static_cast<size_t>(y - 1) * w + (x - 1)] : 0.0;
      acc[x] += slot ? v * v : v;  // column sums of the rows above
      row[x] = (x ? row[x - 1] : 0.0) + acc[x];
      if (slot == 0) reinterpret_cast<S*>(p)[static_cast<size_t>(y) * w + x] = static_cast<S>(row[x]);
      else reinterpret_cast<Q*>(p)[static_cast<size_t>(y) * w + x] = static_cast<Q>(row[x]);
    }
  }
}

// The exact forms' check data: corners of no image, sums below 2^20 (floats in steps of 1/16) and squares
// below 2^32 (2^31 for 32s), so that the mean's square and the mean square meet in the variance and the
// roundings of the definition's order show in the results (real integral images are whole numbers, whose
// sums are exact in any order).
template <class S, class Q>
void fillCorners(uint8_t* p, size_t bytes, int slot, bool) {
  if (slot == 0)
    fillXorshift<S>(p, bytes, slot, [](uint64_t x) {
      return std::is_integral_v<S> ? static_cast<S>(x >> 44) : static_cast<S>(static_cast<double>(x >> 40) / 16);
    });
  else
    fillXorshift<Q>(p, bytes, slot, [](uint64_t x) {
      return std::is_integral_v<Q> ? static_cast<Q>(x >> 33) : static_cast<Q>(static_cast<double>(x >> 22) / 1024);
    });
}

template <class S, class Q, class D, class Call, class F>
void devCase(const char* name, Call call, F f, const Verify& verify) {
  checkedPair(
      name, "loop", 8,
      [=](const ImageShape& s) {
        return [=] {
          call(reinterpret_cast<const S*>(src()), s.step(4), reinterpret_cast<const Q*>(src(1)), s.step(sizeof(Q)),
               reinterpret_cast<D*>(dst()), s.step(4), devRoi(s));
        };
      },
      [=](const ImageShape& s) {
        return [=] {
          stdDevLoop(reinterpret_cast<const S*>(src()), s.step(4), reinterpret_cast<const Q*>(src(1)),
                     s.step(sizeof(Q)), reinterpret_cast<D*>(dst()), s.step(4), devRoi(s), f);
        };
      },
      verify, kDevCheck);
}

// The 32s32f form combines the square corners as ((QTL - QTR) - QBL) + QBR in groups of eight results from
// the row start and as (QTL - QTR) + (QBR - QBL) in the rest of the row; the loop takes the first grouping
// everywhere. On the check's corners (below 2^27 as floats, an ulp of 8 at most) the two groupings' three
// roundings each leave them 24 apart at most, the variances 24 / 576, the roots sqrt(1 / 24) = 0.2.
constexpr double kDev32s32fApart = 0.25;

void registerDeviationCases() {
  if (auto f = wyqFunction<Dev32f>("wyqiRectStdDev_32f_C1R"))
    devCase<Wyq32f, Wyq64f, Wyq32f>(
        "RectStdDev_32f_C1R_24x24",
        [=](const Wyq32f* s, int ss, const Wyq64f* q, int qs, Wyq32f* d, int ds, Size2D r) { f(s, ss, q, qs, d, ds, r, kWindow); },
        dev32f, withFill(exactOn<Wyq32f>(), &fillCorners<Wyq32f, Wyq64f>));
  if (auto f = wyqFunction<Dev32s32f>("wyqiRectStdDev_32s32f_C1R"))
    devCase<Wyq32s, Wyq64f, Wyq32f>(
        "RectStdDev_32s32f_C1R_24x24",
        [=](const Wyq32s* s, int ss, const Wyq64f* q, int qs, Wyq32f* d, int ds, Size2D r) { f(s, ss, q, qs, d, ds, r, kWindow); },
        dev32s32f, withFill(differentOn<Wyq32f>(kDev32s32fApart), &fillIntegrals<Wyq32s, Wyq64f>));
  if (auto f = wyqFunction<Dev32s>("wyqiRectStdDev_32s_C1RSfs"))
    devCase<Wyq32s, Wyq32s, Wyq32s>(
        "RectStdDev_32s_C1RSfs_24x24",
        [=](const Wyq32s* s, int ss, const Wyq32s* q, int qs, Wyq32s* d, int ds, Size2D r) {
          f(s, ss, q, qs, d, ds, r, kWindow, 2);
        },
        dev32s, withFill(exactOn<Wyq32s>(), &fillCorners<Wyq32s, Wyq32s>));
}

const CaseSource kDeviationCases(registerDeviationCases);

}  // namespace
}  // namespace wyq::bench
