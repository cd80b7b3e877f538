// Integral images against cv::integral, one thread: 8u to 32s and 32f sums, 8u to 32s sums with 64f
// squares, 8u tilted sums with their squares, and the 32f source to 32f sums, at the 64 x 64 region and the
// whole 1920 x 1080 image. The results go to packed (width + 1)- or (width + 2)-element rows.
#include <string>

#include "bench_support.h"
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
             }));
  if (auto f = wyqFunction<Sum8u32f>("wyqiIntegral_8u32f_C1R"))
    vsOpenCv("Integral_8u32f_C1R", "wyqiIntegral_8u32f_C1R", 1,
             [=](const ImageShape& s) {
               return [=] { f(src(), s.step(1), reinterpret_cast<Wyq32f*>(dst()), 4 * (s.width + 1), {s.width, s.height}, 0); };
             },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC1, 1, src());
               cv::Mat b = out(s.height + 1, s.width + 1, CV_32FC1, 4, 0);
               return [=]() mutable { cv::integral(a, b, CV_32F); };
             }));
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
             }));
  // The rival computes the upright sums and squares together with the tilted sums.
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
             }));
}

const CaseSource kIntegralCases(registerIntegralCases);

}  // namespace
}  // namespace wyq::bench
