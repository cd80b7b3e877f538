// The luma-chroma encoders against libyuv's converters of the same layouts (its ARGB is B, G, R, A in
// memory, ABGR is R, G, B, A, RGB24 is B, G, R and RAW is R, G, B) and against cv::cvtColor (one thread):
// 4:2:0 three planes and two planes, packed 4:2:2 in both byte orders, 4:2:2 and 4:4:4 planes, packed
// 4:4:4 YUV. libyuv computes a cheaper formula (8-bit coefficients) and OpenCV's I420 chroma takes one
// pixel of each block, so these cases time the same work and check nothing. A case's size is the bytes of
// its source (the 64 x 64 region of a 1920-wide image, or the whole 1920 x 1080 image).
#include "bench_support.h"
#include "image/image_bench.h"
#include "color/lumachroma_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif
#ifdef WYQ_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace wyq::bench {
namespace {

using lumachroma::OutPlanes;
using lumachroma::vsLibyuv;

using ToP3 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], const int32_t[3], Size2D);
using ToP3OneStep = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], int32_t, Size2D);
using ToP2 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);
using ToC = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

#ifdef WYQ_HAVE_LIBYUV
#define WYQ_YUV_FN(f) libyuv::f
#else
#define WYQ_YUV_FN(f) nullptr
#endif

// Pixels of srcBytes bytes to three planes (4:2:0 with rowsDiv 2, 4:2:2 with rowsDiv 1, 4:4:4 with
// chromaDiv 1). `swap` gives the wyq call the chroma planes in the other order (YCrCb names).
template <class F, class G>
void toPlanes(const char* name, int srcBytes, int chromaDiv, int rowsDiv, bool swap, F call, G rival) {
  vsLibyuv(
      std::string(name + 4), name, srcBytes,
      [=](const ImageShape& s) {
        OutPlanes o(s, chromaDiv, s.height / rowsDiv);
        if (swap) {
          Wyq8u* t = o.p[1];
          o.p[1] = o.p[2];
          o.p[2] = t;
        }
        return [=] { call(src(), s.step(srcBytes), o.p, o.steps, Size2D{s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        const OutPlanes o(s, chromaDiv, s.height / rowsDiv);
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(srcBytes), o.p[0], o.steps[0], o.p[1], o.steps[1], o.p[2], o.steps[2], s.width,
                s.height);
#endif
        };
      });
  (void)rival;
}

template <class G>
void toTwoPlanes(const char* name, int srcBytes, ToP2 call, G rival) {
  vsLibyuv(
      std::string(name + 4), name, srcBytes,
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        Wyq8u* c = dst() + static_cast<size_t>(step) * s.height;
        return [=] { call(src(), s.step(srcBytes), dst(), step, c, step, Size2D{s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        Wyq8u* c = dst() + static_cast<size_t>(step) * s.height;
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(srcBytes), dst(), step, c, step, s.width, s.height);
#endif
          (void)c;
        };
      });
  (void)rival;
}

template <class G>
void toPacked422(const char* name, ToC call, G rival) {
  vsLibyuv(
      std::string(name + 4), name, 4,
      [=](const ImageShape& s) { return [=] { call(src(), s.step(4), dst(), s.step(2), Size2D{s.width, s.height}); }; },
      [=](const ImageShape& s) {
        return [=] {
#ifdef WYQ_HAVE_LIBYUV
          rival(src(), s.step(4), dst(), s.step(2), s.width, s.height);
#endif
          (void)s;
        };
      });
  (void)rival;
}

#ifdef WYQ_HAVE_OPENCV4
// OpenCV's I420 destination: h·3/2 rows of the luma step, the chroma planes after the luma rows.
cv::Mat i420(const ImageShape& s) {
  return cv::Mat(s.height * 3 / 2, s.width, CV_8UC1, dst(), static_cast<size_t>(s.step(1)));
}
#endif

void i420VsOpenCv(const char* name, int code) {
  const auto f = wyqFunction<ToP3>(name);
  if (!f) return;
  vsOpenCv(
      std::string(name + 4) + "/I420", name, 3,
      [=](const ImageShape& s) {
        const int32_t step = s.step(1);
        Wyq8u* const p[3] = {dst(), dst() + static_cast<size_t>(step) * s.height,
                             dst() + static_cast<size_t>(step) * s.height + static_cast<size_t>(step / 2) * (s.height / 2)};
        const int32_t steps[3] = {step, step / 2, step / 2};
        return [=] { f(src(), s.step(3), p, steps, Size2D{s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC3, 3, src()), b = i420(s);
        return [=]() mutable { cv::cvtColor(a, b, code); };
      }));
  (void)code;
}

#ifdef WYQ_HAVE_OPENCV4
#define WYQ_CODE_OF(c) cv::c
#else
#define WYQ_CODE_OF(c) 0
#endif

void registerEncoderCases() {
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr420_8u_AC4P3R"))
    toPlanes("wyqiBGRToYCbCr420_8u_AC4P3R", 4, 2, 2, false, f, WYQ_YUV_FN(ARGBToI420));
  if (auto f = wyqFunction<ToP3>("wyqiRGBToYCrCb420_8u_AC4P3R"))
    toPlanes("wyqiRGBToYCrCb420_8u_AC4P3R", 4, 2, 2, true, f, WYQ_YUV_FN(ABGRToI420));
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr420_8u_C3P3R"))
    toPlanes("wyqiBGRToYCbCr420_8u_C3P3R", 3, 2, 2, false, f, WYQ_YUV_FN(RGB24ToI420));
  if (auto f = wyqFunction<ToP3>("wyqiRGBToYCbCr420_8u_C3P3R"))
    toPlanes("wyqiRGBToYCbCr420_8u_C3P3R", 3, 2, 2, false, f, WYQ_YUV_FN(RAWToI420));
  if (auto f = wyqFunction<ToP3>("wyqiBGRToYCbCr422_8u_AC4P3R"))
    toPlanes("wyqiBGRToYCbCr422_8u_AC4P3R", 4, 2, 1, false, f, WYQ_YUV_FN(ARGBToI422));
  if (auto f = wyqFunction<ToP3OneStep>("wyqiRGBToYCbCr_8u_AC4P3R"))
    toPlanes("wyqiRGBToYCbCr_8u_AC4P3R", 4, 1, 1, false,
             [=](const Wyq8u* s, int32_t ss, Wyq8u* const* p, const int32_t* st, Size2D r) { f(s, ss, p, st[0], r); },
             WYQ_YUV_FN(ARGBToI444));
  if (auto f = wyqFunction<ToP2>("wyqiBGRToYCbCr420_8u_AC4P2R"))
    toTwoPlanes("wyqiBGRToYCbCr420_8u_AC4P2R", 4, f, WYQ_YUV_FN(ARGBToNV12));
  if (auto f = wyqFunction<ToC>("wyqiBGRToYCbCr422_8u_AC4C2R"))
    toPacked422("wyqiBGRToYCbCr422_8u_AC4C2R", f, WYQ_YUV_FN(ARGBToYUY2));
  if (auto f = wyqFunction<ToC>("wyqiBGRToCbYCr422_8u_AC4C2R"))
    toPacked422("wyqiBGRToCbYCr422_8u_AC4C2R", f, WYQ_YUV_FN(ARGBToUYVY));

  i420VsOpenCv("wyqiRGBToYCbCr420_8u_C3P3R", WYQ_CODE_OF(COLOR_RGB2YUV_I420));
  i420VsOpenCv("wyqiBGRToYCbCr420_8u_C3P3R", WYQ_CODE_OF(COLOR_BGR2YUV_I420));
  if (auto f = wyqFunction<ToC>("wyqiRGBToYUV_8u_C3R"))
    vsOpenCv("RGBToYUV_8u_C3R", "wyqiRGBToYUV_8u_C3R", 3,
             [=](const ImageShape& s) { return [=] { f(src(), s.step(3), dst(), s.step(3), Size2D{s.width, s.height}); }; },
             WYQ_CV([=](const ImageShape& s) {
               cv::Mat a = mat(s, CV_8UC3, 3, src()), b = mat(s, CV_8UC3, 3, dst());
               return [=]() mutable { cv::cvtColor(a, b, cv::COLOR_RGB2YUV); };
             }));
}
#undef WYQ_CODE_OF
#undef WYQ_YUV_FN

const CaseSource kEncoderCases(registerEncoderCases);

}  // namespace
}  // namespace wyq::bench
