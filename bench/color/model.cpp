// Colour models: HSV and HLS of 8u (and HLS of 32f), XYZ of 8u, 16u and 32f, Lab and LUV of 8u and 32f
// against cv::cvtColor with the full hue range, one thread; the planar HLS forms against cvtColor
// followed by cv::split, or cv::merge followed by cvtColor, as a user would write them. PhotoYCC, YCoCg
// and the 16-bit HSV form have no peer: their rival is a plain loop with the same exact arithmetic.
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqcolor.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
using Packed = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
using ToPlanes = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u* const[3], int32_t, Size2D);
using FromPlanes = StatusCode (*)(const Wyq8u* const[3], int32_t, Wyq8u*, int32_t, Size2D);
using YCoCgFwd = StatusCode (*)(const Wyq8u*, int32_t, Wyq16s* const[3], int32_t, Size2D);

// A three-channel packed conversion against cvtColor with `code`.
template <class T>
void packed(const char* name, int code, int cvType) {
  const auto fn = wyqFunction<Packed<T>>(name);
  const int px = 3 * static_cast<int>(sizeof(T));
  (void)code;
  (void)cvType;
  vsOpenCv(
      std::string(name + 4), name, px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src()), d = mat(s, cvType, px, dst());
        return [=]() mutable { cv::cvtColor(a, d, code); };
      }));
}

// The 32f forward LUV form on linear RGB within [0, 1) (the shared sources read as float lie within about
// 0.75 … 48.6, past the lightness table): the source is slot dst(2), filled in the set-up for both sides.
void luvUnitRange() {
  const auto fn = wyqFunction<Packed<Wyq32f>>("wyqiRGBToLUV_32f_C3R");
  const auto unitSource = [](const ImageShape& s) {
    float* a = reinterpret_cast<float*>(dst(2));
    const size_t n = static_cast<size_t>(s.step(12) / 4) * s.height;
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
      x = x * 1664525u + 1013904223u;
      a[i] = static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
    }
    return a;
  };
  vsOpenCv(
      "RGBToLUV_32f_C3R_unit", "wyqiRGBToLUV_32f_C3R", 12,
      [=](const ImageShape& s) {
        const float* a = unitSource(s);
        float* d = reinterpret_cast<float*>(dst());
        return [=] { fn(a, s.step(12), d, s.step(12), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_32FC3, 12, reinterpret_cast<uint8_t*>(unitSource(s))), d = mat(s, CV_32FC3, 12, dst());
        return [=]() mutable { cv::cvtColor(a, d, cv::COLOR_LRGB2Luv); };
      }));
}

// The planes of the region: three 1920-wide planes in the destination (forward) or source slots.
inline Wyq8u* plane(uint8_t* base, int k) { return base + static_cast<size_t>(k) * 1920 * 1080; }

void planar() {
  const auto fwd = wyqFunction<ToPlanes>("wyqiBGRToHLS_8u_C3P3R");
  vsOpenCv(
      "BGRToHLS_8u_C3P3R", "wyqiBGRToHLS_8u_C3P3R", 3,
      [=](const ImageShape& s) {
        Wyq8u* const d[3] = {plane(dst(), 0), plane(dst(), 1), plane(dst(), 2)};
        return [=] { fwd(src(), s.step(3), d, s.step(1), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC3, 3, src()), t = mat(s, CV_8UC3, 3, dst(1));
        std::vector<cv::Mat> p = {mat(s, CV_8UC1, 1, plane(dst(), 0)), mat(s, CV_8UC1, 1, plane(dst(), 1)),
                                  mat(s, CV_8UC1, 1, plane(dst(), 2))};
        return [=]() mutable {
          cv::cvtColor(a, t, cv::COLOR_BGR2HLS_FULL);
          cv::split(t, p);
        };
      }));
  const auto inv = wyqFunction<FromPlanes>("wyqiHLSToBGR_8u_P3C3R");
  vsOpenCv(
      "HLSToBGR_8u_P3C3R", "wyqiHLSToBGR_8u_P3C3R", 3,
      [=](const ImageShape& s) {
        const Wyq8u* const a[3] = {plane(src(), 0), plane(src(), 1), plane(src(), 2)};
        return [=] { inv(a, s.step(1), dst(), s.step(3), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        std::vector<cv::Mat> p = {mat(s, CV_8UC1, 1, plane(src(), 0)), mat(s, CV_8UC1, 1, plane(src(), 1)),
                                  mat(s, CV_8UC1, 1, plane(src(), 2))};
        cv::Mat t = mat(s, CV_8UC3, 3, dst(1)), d = mat(s, CV_8UC3, 3, dst());
        return [=]() mutable {
          cv::merge(p, t);
          cv::cvtColor(t, d, cv::COLOR_HLS2BGR_FULL);
        };
      }));
}

// Plain loops with the functions' exact arithmetic, compiled with the build's flags.
void plainLoops() {
  if (const auto ycc = wyqFunction<Packed<Wyq8u>>("wyqiRGBToYCC_8u_C3R")) {
    pair(
        "RGBToYCC_8u_C3R", "loop",
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 3);
          return [=] { ycc(src(), s.step(3), dst(), s.step(3), {s.width, s.height}); };
        },
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 3);
          return [=] {
            for (int y = 0; y < s.height; ++y) {
              const uint8_t* __restrict p = src() + static_cast<size_t>(y) * s.step(3);
              uint8_t* __restrict q = dst() + static_cast<size_t>(y) * s.step(3);
              for (int x = 0; x < s.width; ++x) {
                const int32_t r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
                const int32_t w = 4898 * r + 9617 * g + 1867 * b;
                q[3 * x] = static_cast<uint8_t>(((w >> 10) * 2921) >> 16);
                q[3 * x + 1] = static_cast<uint8_t>(((((16384 * b - w) >> 10) * 1789) >> 16) + 156);
                q[3 * x + 2] = static_cast<uint8_t>(((((16384 * r - w) >> 10) * 2178) >> 16) + 137);
              }
            }
          };
        },
        imageSizes(3));
  }
  if (const auto ycocg = wyqFunction<YCoCgFwd>("wyqiBGRToYCoCg_8u16s_C3P3R")) {
    pair(
        "BGRToYCoCg_8u16s_C3P3R", "loop",
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 3);
          Wyq16s* const d[3] = {reinterpret_cast<Wyq16s*>(dst(0)), reinterpret_cast<Wyq16s*>(dst(1)),
                                reinterpret_cast<Wyq16s*>(dst(2))};
          return [=] { ycocg(src(), s.step(3), d, s.step(2), {s.width, s.height}); };
        },
        [=](size_t bytes) {
          const ImageShape s = shapeOf(bytes, 3);
          return [=] {
            for (int y = 0; y < s.height; ++y) {
              const uint8_t* __restrict p = src() + static_cast<size_t>(y) * s.step(3);
              int16_t* __restrict q0 = reinterpret_cast<int16_t*>(dst(0) + static_cast<size_t>(y) * s.step(2));
              int16_t* __restrict q1 = reinterpret_cast<int16_t*>(dst(1) + static_cast<size_t>(y) * s.step(2));
              int16_t* __restrict q2 = reinterpret_cast<int16_t*>(dst(2) + static_cast<size_t>(y) * s.step(2));
              for (int x = 0; x < s.width; ++x) {
                const int32_t b = p[3 * x], g = p[3 * x + 1], r = p[3 * x + 2];
                q0[x] = static_cast<int16_t>((r + 2 * g + b + 2) >> 2);
                q1[x] = static_cast<int16_t>((r - b + 1) >> 1);
                q2[x] = static_cast<int16_t>((2 * g - r - b + 2) >> 2);
              }
            }
          };
        },
        imageSizes(3));
  }
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int kHsv = cv::COLOR_RGB2HSV_FULL, kHsvBack = cv::COLOR_HSV2RGB_FULL, kHls = cv::COLOR_RGB2HLS_FULL,
              kHlsBack = cv::COLOR_HLS2RGB_FULL, kXyz = cv::COLOR_RGB2XYZ, kXyzBack = cv::COLOR_XYZ2RGB,
              kLab = cv::COLOR_LRGB2Lab, kLabBack = cv::COLOR_Lab2LRGB, kLuv = cv::COLOR_LRGB2Luv,
              kLuvBack = cv::COLOR_Luv2LRGB, k8u3 = CV_8UC3, k16u3 = CV_16UC3, k32f3 = CV_32FC3;
#else
constexpr int kHsv = 0, kHsvBack = 0, kHls = 0, kHlsBack = 0, kXyz = 0, kXyzBack = 0, kLab = 0, kLabBack = 0,
              kLuv = 0, kLuvBack = 0, k8u3 = 0, k16u3 = 0, k32f3 = 0;
#endif

void registerModelCases() {
  packed<Wyq8u>("wyqiRGBToHSV_8u_C3R", kHsv, k8u3);
  packed<Wyq8u>("wyqiHSVToRGB_8u_C3R", kHsvBack, k8u3);
  packed<Wyq8u>("wyqiRGBToHLS_8u_C3R", kHls, k8u3);
  packed<Wyq8u>("wyqiHLSToRGB_8u_C3R", kHlsBack, k8u3);
  packed<Wyq32f>("wyqiRGBToHLS_32f_C3R", kHls, k32f3);
  packed<Wyq32f>("wyqiHLSToRGB_32f_C3R", kHlsBack, k32f3);
  // XYZ, Lab and LUV from linear RGB, as ours are.
  packed<Wyq8u>("wyqiRGBToXYZ_8u_C3R", kXyz, k8u3);
  packed<Wyq8u>("wyqiXYZToRGB_8u_C3R", kXyzBack, k8u3);
  packed<Wyq16u>("wyqiRGBToXYZ_16u_C3R", kXyz, k16u3);
  packed<Wyq16u>("wyqiXYZToRGB_16u_C3R", kXyzBack, k16u3);
  packed<Wyq32f>("wyqiRGBToXYZ_32f_C3R", kXyz, k32f3);
  packed<Wyq32f>("wyqiXYZToRGB_32f_C3R", kXyzBack, k32f3);
  packed<Wyq8u>("wyqiRGBToLab_8u_C3R", kLab, k8u3);
  packed<Wyq8u>("wyqiLabToRGB_8u_C3R", kLabBack, k8u3);
  packed<Wyq32f>("wyqiRGBToLab_32f_C3R", kLab, k32f3);
  packed<Wyq32f>("wyqiLabToRGB_32f_C3R", kLabBack, k32f3);
  packed<Wyq8u>("wyqiRGBToLUV_8u_C3R", kLuv, k8u3);
  packed<Wyq8u>("wyqiLUVToRGB_8u_C3R", kLuvBack, k8u3);
  packed<Wyq32f>("wyqiRGBToLUV_32f_C3R", kLuv, k32f3);
  packed<Wyq32f>("wyqiLUVToRGB_32f_C3R", kLuvBack, k32f3);
  luvUnitRange();
  planar();
  plainLoops();
}

const CaseSource kModelCases(registerModelCases);

}  // namespace
}  // namespace wyq::bench
