// Colour to gray and the colour twist of 8u pixels against OpenCV (one thread): RGB to gray against
// cv::cvtColor with COLOR_RGB2GRAY (its 8u form rounds a 14-bit fixed-point sum), the three-channel twist
// against cv::transform with the same 3 x 4 matrix (float arithmetic, rounded and saturated).
#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

using ToGray = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using Twist = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const Wyq32f[3][4]);

// A twist that keeps values in range: a mild mixing of the channels with offsets.
constexpr Wyq32f kTwist[3][4] = {{0.8f, 0.1f, 0.05f, 10.0f}, {0.1f, 0.7f, 0.1f, 20.0f}, {0.05f, 0.2f, 0.6f, 30.0f}};

void gray(const char* name, int srcBytes, int code) {
  const auto f = wyqFunction<ToGray>(name);
  if (!f) return;
  (void)code;
  vsOpenCv(
      std::string(name + 4), name, srcBytes,
      [=](const ImageShape& s) { return [=] { f(src(), s.step(srcBytes), dst(), s.step(1), {s.width, s.height}); }; },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC(srcBytes), srcBytes, src()), b = mat(s, CV_8UC1, 1, dst());
        return [=]() mutable { cv::cvtColor(a, b, code); };
      }));
}

void registerGrayTwistCases() {
#ifdef WYQ_HAVE_OPENCV4
  gray("wyqiRGBToGray_8u_C3C1R", 3, cv::COLOR_RGB2GRAY);
  gray("wyqiRGBToGray_8u_AC4C1R", 4, cv::COLOR_RGBA2GRAY);
#else
  gray("wyqiRGBToGray_8u_C3C1R", 3, 0);
  gray("wyqiRGBToGray_8u_AC4C1R", 4, 0);
#endif
  if (const auto f = wyqFunction<Twist>("wyqiColorTwist32f_8u_C3R"))
    vsOpenCv(
        "ColorTwist32f_8u_C3R", "wyqiColorTwist32f_8u_C3R", 3,
        [=](const ImageShape& s) { return [=] { f(src(), s.step(3), dst(), s.step(3), {s.width, s.height}, kTwist); }; },
        WYQ_CV([=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC3, 3, dst());
          cv::Mat m(3, 4, CV_32F, const_cast<Wyq32f*>(&kTwist[0][0]));
          return [=]() mutable { cv::transform(a, b, m); };
        }));
}

const CaseSource kGrayTwistCases(registerGrayTwistCases);

}  // namespace
}  // namespace wyq::bench
