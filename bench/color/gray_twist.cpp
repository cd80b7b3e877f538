// Colour to gray and the colour twist of 8u pixels against OpenCV (one thread): RGB to gray of 8u, 16u
// and 32f against cv::cvtColor with COLOR_RGB2GRAY and COLOR_RGBA2GRAY (its integer forms round a 14-bit
// fixed-point sum), gray to RGB and RGBA against COLOR_GRAY2RGB and COLOR_GRAY2RGBA (the same bytes), the
// three-channel twist of 8u and 32f against cv::transform with the same 3 x 4 matrix (float arithmetic, for
// 8u rounded and saturated). The rows say how far apart the sides are on the start-up check: the integer
// forms by 1 (a rounding), the 32f forms, on pixel values 0 ... 255, by up to 3.05e-5 (2 units of the last
// place at 128 ... 255); the check allows 1 and 6.1e-5.
#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
using ToGray = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
using Twist = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const Wyq32f[3][4]);

// How far the 32f rows may lie from cvtColor and cv::transform on pixel values 0 ... 255 (see above).
constexpr double kFloatApart = 6.1e-5;

// A twist that keeps values in range: a mild mixing of the channels with offsets.
constexpr Wyq32f kTwist[3][4] = {{0.8f, 0.1f, 0.05f, 10.0f}, {0.1f, 0.7f, 0.1f, 20.0f}, {0.05f, 0.2f, 0.6f, 30.0f}};

// RGB (or RGBA) to gray of element type T with `ch` channels; cvDepth is OpenCV's depth code of T.
template <class T>
void gray(const char* name, int ch, int code, int cvDepth, const Verify& verify) {
  const auto f = wyqFunction<ToGray<T>>(name);
  if (!f) return;
  (void)code;
  (void)cvDepth;
  const int px = ch * static_cast<int>(sizeof(T)), one = static_cast<int>(sizeof(T));
  vsOpenCv(
      std::string(name + 4), name, px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* b = reinterpret_cast<T*>(dst());
        return [=] { f(a, s.step(px), b, s.step(one), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_MAKETYPE(cvDepth, ch), px, src()), b = mat(s, CV_MAKETYPE(cvDepth, 1), one, dst());
        return [=]() mutable { cv::cvtColor(a, b, code); };
      }),
      verify, imageSizes(px));
}

void registerGrayTwistCases() {
#ifdef WYQ_HAVE_OPENCV4
  constexpr int kC3 = cv::COLOR_RGB2GRAY, kC4 = cv::COLOR_RGBA2GRAY, k8u = CV_8U, k16u = CV_16U, k32f = CV_32F;
#else
  constexpr int kC3 = 0, kC4 = 0, k8u = 0, k16u = 0, k32f = 0;
#endif
  gray<Wyq8u>("wyqiRGBToGray_8u_C3C1R", 3, kC3, k8u, differentOn<Wyq8u>(1));
  gray<Wyq8u>("wyqiRGBToGray_8u_AC4C1R", 4, kC4, k8u, differentOn<Wyq8u>(1));
  gray<Wyq16u>("wyqiRGBToGray_16u_C3C1R", 3, kC3, k16u, differentOn<Wyq16u>(1));
  gray<Wyq16u>("wyqiRGBToGray_16u_AC4C1R", 4, kC4, k16u, differentOn<Wyq16u>(1));
  gray<Wyq32f>("wyqiRGBToGray_32f_C3C1R", 3, kC3, k32f, pixelsApart<Wyq32f>(kFloatApart));
  gray<Wyq32f>("wyqiRGBToGray_32f_AC4C1R", 4, kC4, k32f, pixelsApart<Wyq32f>(kFloatApart));
  using Spread3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
  using Spread4 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, Wyq8u);
  if (const auto f = wyqFunction<Spread3>("wyqiGrayToRGB_8u_C1C3R"))
    vsOpenCv(
        "GrayToRGB_8u_C1C3R", "wyqiGrayToRGB_8u_C1C3R", 1,
        [=](const ImageShape& s) { return [=] { f(src(), s.step(1), dst(), s.step(3), {s.width, s.height}); }; },
        WYQ_CV([=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_8UC1, 1, src()), b = mat(s, CV_8UC3, 3, dst());
          return [=]() mutable { cv::cvtColor(a, b, cv::COLOR_GRAY2RGB); };
        }),
        exactOn<Wyq8u>());
  if (const auto f = wyqFunction<Spread4>("wyqiGrayToRGB_8u_C1C4R"))
    vsOpenCv(
        "GrayToRGB_8u_C1C4R", "wyqiGrayToRGB_8u_C1C4R", 1,
        [=](const ImageShape& s) { return [=] { f(src(), s.step(1), dst(), s.step(4), {s.width, s.height}, 255); }; },
        WYQ_CV([=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_8UC1, 1, src()), b = mat(s, CV_8UC4, 4, dst());
          return [=]() mutable { cv::cvtColor(a, b, cv::COLOR_GRAY2RGBA); };
        }),
        exactOn<Wyq8u>());
  using Twist32f = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D, const Wyq32f[3][4]);
  if (const auto f = wyqFunction<Twist32f>("wyqiColorTwist_32f_C3R"))
    vsOpenCv(
        "ColorTwist_32f_C3R", "wyqiColorTwist_32f_C3R", 12,
        [=](const ImageShape& s) {
          const Wyq32f* a = reinterpret_cast<const Wyq32f*>(src());
          Wyq32f* b = reinterpret_cast<Wyq32f*>(dst());
          return [=] { f(a, s.step(12), b, s.step(12), {s.width, s.height}, kTwist); };
        },
        WYQ_CV([=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_32FC3, 12, src()), b = mat(s, CV_32FC3, 12, dst());
          cv::Mat m(3, 4, CV_32F, const_cast<Wyq32f*>(&kTwist[0][0]));
          return [=]() mutable { cv::transform(a, b, m); };
        }),
        pixelsApart<Wyq32f>(kFloatApart));
  if (const auto f = wyqFunction<Twist>("wyqiColorTwist32f_8u_C3R"))
    vsOpenCv(
        "ColorTwist32f_8u_C3R", "wyqiColorTwist32f_8u_C3R", 3,
        [=](const ImageShape& s) { return [=] { f(src(), s.step(3), dst(), s.step(3), {s.width, s.height}, kTwist); }; },
        WYQ_CV([=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC3, 3, dst());
          cv::Mat m(3, 4, CV_32F, const_cast<Wyq32f*>(&kTwist[0][0]));
          return [=]() mutable { cv::transform(a, b, m); };
        }),
        differentOn<Wyq8u>(1));
}

const CaseSource kGrayTwistCases(registerGrayTwistCases);

}  // namespace
}  // namespace wyq::bench
