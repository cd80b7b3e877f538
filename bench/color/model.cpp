// Colour models: HSV and HLS of 8u (and HLS of 32f), XYZ of 8u, 16u and 32f, Lab and LUV of 8u and 32f
// against cv::cvtColor with the full hue range, one thread; the planar HLS forms against cvtColor
// followed by cv::split, or cv::merge followed by cvtColor, as a user would write them. PhotoYCC, YCoCg
// and the 16-bit HSV and HLS forms have no peer: their rival is a plain loop with the same exact arithmetic,
// checked to the bit.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "color/model_bench.h"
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

// The 32f check source: every slot within [0, 1), the range of the 32f forms' defined input (the shared
// check fill's magnitudes up to 2^24 and negative values lie outside what either side is meant for).
void fillUnit(uint8_t* p, size_t bytes, int slot, bool) {
  unitFloats(reinterpret_cast<float*>(p), bytes / 4, 2463534242u ^ static_cast<uint32_t>(slot * 40503));
}

// The start-up check of a cvtColor row whose rival computes another result: up to `tolerance` apart in
// any element (8u sources over every value, 32f within [0, 1)).
template <class T>
Verify cvWithin(double tolerance) {
  if constexpr (std::is_floating_point_v<T>) return withFill(differentOn<T>(tolerance), &fillUnit);
  return differentOn<T>(tolerance);
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int kHsv = cv::COLOR_RGB2HSV_FULL, kHsvBack = cv::COLOR_HSV2RGB_FULL, kHls = cv::COLOR_RGB2HLS_FULL,
              kHlsBack = cv::COLOR_HLS2RGB_FULL, kXyz = cv::COLOR_RGB2XYZ, kXyzBack = cv::COLOR_XYZ2RGB,
              kLab = cv::COLOR_LRGB2Lab, kLabBack = cv::COLOR_Lab2LRGB, kLuv = cv::COLOR_LRGB2Luv,
              kLuvBack = cv::COLOR_Luv2LRGB, kYcc = cv::COLOR_RGB2YCrCb,
              kYccBack = cv::COLOR_YCrCb2RGB, k8u3 = CV_8UC3, k16u3 = CV_16UC3, k32f3 = CV_32FC3;
#else
constexpr int kHsv = 0, kHsvBack = 0, kHls = 0, kHlsBack = 0, kXyz = 0, kXyzBack = 0, kLab = 0, kLabBack = 0,
              kLuv = 0, kLuvBack = 0, kYcc = 0, kYccBack = 0, k8u3 = 0, k16u3 = 0, k32f3 = 0;
#endif

// A three-channel packed conversion against cvtColor with `code` at the region, 640 x 480 and 1080p, its
// result checked by `verify`.
template <class T>
void packed(const char* name, int code, int cvType, const Verify& verify) {
  const auto fn = wyqFunction<Packed<T>>(name);
  const int px = 3 * static_cast<int>(sizeof(T));
  (void)code;
  (void)cvType;
  checkedVsOpenCv(
      std::string(name + 4), name, px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src()), d = mat(s, cvType, px, dst());
        return [=]() mutable { cv::cvtColor(a, d, code); };
      }),
      verify);
}

// The same, its result within `tolerance` of the rival's.
template <class T>
void packed(const char* name, int code, int cvType, double tolerance) {
  packed<T>(name, code, cvType, cvWithin<T>(tolerance));
}

// HLS of 32f: our hue is a fraction of a turn (h/360), cvtColor's 32f hue is in degrees.
//
// Forward: both sides read the same RGB; the check reads the rival's hue as turns (channel 0 of the packed
// check image, which starts the first destination slot, over 360), the rest of the slots as they are.
Apart hueTurnsApart(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  std::vector<uint8_t> turns(rival, rival + bytes);
  const size_t pixels = std::min(bytes, bytesOf(kCheckShape, 12)) / 12;
  for (size_t i = 0; i < pixels; ++i) {
    float h;
    std::memcpy(&h, &turns[12 * i], 4);
    h /= 360.0f;
    std::memcpy(&turns[12 * i], &h, 4);
  }
  return maxDifference<float>(wyq, turns.data(), bytes);
}

// Back: HLS within [0, 1) (the shared sources read as float lie within about 0.75 … 48.6: hues of many
// turns, lightness and saturation past 1), ours in slot dst(2), the rival's the same pixels with the hue
// times 360 in slot dst(3). Either side's set-up makes both, so that the check's destination slots agree.
//
// The largest differences over 20000 check images of other seeds: forward H 1.19e-7, L the same bits,
// S the same bits in cvtColor's vector blocks, up to 5.3e-6 apart in its per-pixel tail, which forms
// 2 - sum as (2 - max) - min (near white the subtraction cancels what either rounding of the sum lost);
// back 7.3e-7.
void hls32f() {
  packed<Wyq32f>("wyqiRGBToHLS_32f_C3R", kHls, k32f3, [] {
    Verify v = cvWithin<Wyq32f>(1e-5);
    v.diff = &hueTurnsApart;
    return v;
  }());
  const auto fn = wyqFunction<Packed<Wyq32f>>("wyqiHLSToRGB_32f_C3R");
  const auto sources = [](const ImageShape& s) {
    float* ours = reinterpret_cast<float*>(dst(2));
    float* degrees = reinterpret_cast<float*>(dst(3));
    const size_t n = static_cast<size_t>(s.step(12) / 4) * s.height;
    unitFloats(ours, n, 54321);
    for (size_t i = 0; i < n; ++i) degrees[i] = i % 3 == 0 ? ours[i] * 360.0f : ours[i];
    return std::pair<const float*, float*>{ours, degrees};
  };
  checkedVsOpenCv(
      "HLSToRGB_32f_C3R", "wyqiHLSToRGB_32f_C3R", 12,
      [=](const ImageShape& s) {
        const float* a = sources(s).first;
        float* d = reinterpret_cast<float*>(dst());
        return [=] { fn(a, s.step(12), d, s.step(12), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, k32f3, 12, reinterpret_cast<uint8_t*>(sources(s).second)), d = mat(s, k32f3, 12, dst());
        return [=]() mutable { cv::cvtColor(a, d, kHlsBack); };
      }),
      cvWithin<Wyq32f>(1.5e-6));
}

// The 32f forward LUV form on linear RGB within [0, 1) (the shared sources read as float lie within about
// 0.75 … 48.6, past the lightness table): the source is slot dst(2), filled in the set-up for both sides.
// cvtColor's tables put it up to 5.3e-4 away on the check image; the check allows twice that.
void luvUnitRange() {
  const auto fn = wyqFunction<Packed<Wyq32f>>("wyqiRGBToLUV_32f_C3R");
  vsOpenCv(
      "RGBToLUV_32f_C3R_unit", "wyqiRGBToLUV_32f_C3R", 12, unitLuvSide(fn),
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_32FC3, 12, reinterpret_cast<uint8_t*>(unitSource(s))), d = mat(s, CV_32FC3, 12, dst());
        return [=]() mutable { cv::cvtColor(a, d, cv::COLOR_LRGB2Luv); };
      }),
      cvWithin<Wyq32f>(1.1e-3));
}

// The planar HLS rows' check: the three planes, or the packed image, at the first destination slot; the
// rival's intermediate packed image in dst(1) is its own and not compared. cvtColor's codes lie up to 2
// (forward) and 1 (back) away, as in the packed forms.
Apart planesApart(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  return maxDifference<Wyq8u>(wyq, rival, std::min(bytes, bytesOf(kCheck, 3)));
}
Verify planesWithin(double tolerance) {
  Verify v = differentOn<Wyq8u>(tolerance);
  v.diff = &planesApart;
  return v;
}

void planar() {
  const auto fwd = wyqFunction<ToPlanes>("wyqiBGRToHLS_8u_C3P3R");
  vsOpenCv(
      "BGRToHLS_8u_C3P3R", "wyqiBGRToHLS_8u_C3P3R", 3,
      [=](const ImageShape& s) {
        Wyq8u* const d[3] = {plane(dst(), 0, s), plane(dst(), 1, s), plane(dst(), 2, s)};
        return [=] { fwd(src(), s.step(3), d, s.step(1), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_8UC3, 3, src()), t = mat(s, CV_8UC3, 3, dst(1));
        std::vector<cv::Mat> p = {mat(s, CV_8UC1, 1, plane(dst(), 0, s)), mat(s, CV_8UC1, 1, plane(dst(), 1, s)),
                                  mat(s, CV_8UC1, 1, plane(dst(), 2, s))};
        return [=]() mutable {
          cv::cvtColor(a, t, cv::COLOR_BGR2HLS_FULL);
          cv::split(t, p);
        };
      }),
      planesWithin(2));
  const auto inv = wyqFunction<FromPlanes>("wyqiHLSToBGR_8u_P3C3R");
  vsOpenCv(
      "HLSToBGR_8u_P3C3R", "wyqiHLSToBGR_8u_P3C3R", 3,
      [=](const ImageShape& s) {
        const Wyq8u* const a[3] = {plane(src(), 0, s), plane(src(), 1, s), plane(src(), 2, s)};
        return [=] { inv(a, s.step(1), dst(), s.step(3), {s.width, s.height}); };
      },
      WYQ_CV([=](const ImageShape& s) {
        std::vector<cv::Mat> p = {mat(s, CV_8UC1, 1, plane(src(), 0, s)), mat(s, CV_8UC1, 1, plane(src(), 1, s)),
                                  mat(s, CV_8UC1, 1, plane(src(), 2, s))};
        cv::Mat t = mat(s, CV_8UC3, 3, dst(1)), d = mat(s, CV_8UC3, 3, dst());
        return [=]() mutable {
          cv::merge(p, t);
          cv::cvtColor(t, d, cv::COLOR_HLS2BGR_FULL);
        };
      }),
      planesWithin(1));
}

// Plain loops with the functions' exact arithmetic, compiled with the build's flags.
void plainLoops() {
  if (const auto ycc = wyqFunction<Packed<Wyq8u>>("wyqiRGBToYCC_8u_C3R")) {
    registerPair(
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
        exactOn<Wyq8u>(), imageSizes(3));
  }
  if (const auto ycocg = wyqFunction<YCoCgFwd>("wyqiBGRToYCoCg_8u16s_C3P3R")) {
    registerPair(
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
        exactOn<Wyq8u>(), imageSizes(3));
  }
}

// The 16u HSV forms against the plain loops of their single-precision arithmetic (true divisions forward,
// blue before green before red at equal maxima; the sector and its fraction back), checked to the bit.
[[gnu::noinline]] void plainHsv16u(const uint16_t* s, int ss, uint16_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint16_t* p = s + static_cast<size_t>(y) * ss;
    uint16_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const int32_t v = std::max({r, g, b}), dv = v - std::min({r, g, b});
      uint16_t hh = 0, ss2 = 0;
      if (v != 0 && dv != 0) {
        ss2 = static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(dv) / static_cast<float>(v) * 65535.0f + 0.5f));
        const float k = 1.0f / static_cast<float>(dv);
        const float rc = static_cast<float>(v - r) * k, gc = static_cast<float>(v - g) * k, bc = static_cast<float>(v - b) * k;
        float hp = b == v ? (4.0f - rc) + gc : g == v ? (rc + 2.0f) - bc : bc - gc;
        if (hp + 1.1920929e-7f < 0) hp += 6.0f;
        hh = static_cast<uint16_t>(static_cast<int32_t>(hp * 65535.0f / 6.0f + 0.5f));
      }
      q[3 * x] = hh, q[3 * x + 1] = ss2, q[3 * x + 2] = static_cast<uint16_t>(v);
    }
  }
}

[[gnu::noinline]] void plainHsvBack16u(const uint16_t* s, int ss, uint16_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint16_t* p = s + static_cast<size_t>(y) * ss;
    uint16_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const uint16_t hh = p[3 * x], sat = p[3 * x + 1], v = p[3 * x + 2];
      uint16_t* o = q + 3 * x;
      if (sat == 0) {
        o[0] = o[1] = o[2] = v;
        continue;
      }
      float hs = static_cast<float>(hh) * 0.016666668f * 0.005493248f;
      if (hh == 65535) hs = 0;
      const int i = static_cast<int>(hs);
      const float f = hs - static_cast<float>(i), fv = static_cast<float>(v);
      const float k = fv * (static_cast<float>(sat) * 1.5259022e-5f), m = fv - k, F = f * k, t = m + F, qv = fv - F;
      auto rn = [](float a) { return static_cast<uint16_t>(std::nearbyint(a)); };
      switch (i) {
        case 0: o[0] = v, o[1] = rn(t), o[2] = rn(m); break;
        case 1: o[0] = rn(qv), o[1] = v, o[2] = rn(m); break;
        case 2: o[0] = rn(m), o[1] = v, o[2] = rn(t); break;
        case 3: o[0] = rn(m), o[1] = rn(qv), o[2] = v; break;
        case 4: o[0] = rn(t), o[1] = rn(m), o[2] = v; break;
        default: o[0] = v, o[1] = rn(m), o[2] = rn(qv); break;
      }
    }
  }
}

// The 16-bit HLS forms against the plain loops of their single-precision arithmetic, the same in every
// column. Forward: the reciprocals 1/x refined by one Newton step, R before G before B at equal maxima.
// Back: an achromatic pixel gives its L code; 16u otherwise trunc(V·65535) held to 0 … 65535 (the
// multiplications by 1/60 and 1/65535), 16s trunc(V·65535 + 0.49999) (the divisions). A 16s code is the
// 16u code less 32768.

template <class T>
[[gnu::noinline]] void plainHls16(const T* s, int ss, T* d, int ds, int w, int h) {
  constexpr int32_t off = std::is_signed_v<T> ? 32768 : 0;
  auto code = [](float v) { return static_cast<T>(std::clamp(static_cast<int32_t>(v), 0, 65535) - off); };
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = static_cast<float>(p[3 * x] + off), g = static_cast<float>(p[3 * x + 1] + off),
                  b = static_cast<float>(p[3 * x + 2] + off);
      const float hi = std::max(std::max(r, g), b), lo = std::min(std::min(r, g), b);
      const float diff = hi - lo, sum = lo + hi, lf = 0.5f * sum;
      q[3 * x + 1] = static_cast<T>(static_cast<int32_t>(lf) - off);
      if (diff == 0) {
        q[3 * x] = q[3 * x + 2] = static_cast<T>(-off);
        continue;
      }
      const float den = lf <= 32767.5f ? sum : 131070.0f - sum;
      const float sf = (diff * refinedReciprocal(den)) * 65535.0f, rd = refinedReciprocal(diff);
      float hd = hi == r ? ((g - b) * 60.0f) * rd : hi == g ? (((b - r) * 60.0f) * rd) + 120.0f : (((r - g) * 60.0f) * rd) + 240.0f;
      if (hd < 0) hd = hd + 360.0f;
      q[3 * x] = code(hd * 182.041672f);
      q[3 * x + 2] = code(sf);
    }
  }
}

template <class T>
[[gnu::noinline]] void plainHlsBack16(const T* s, int ss, T* d, int ds, int w, int h) {
  constexpr bool is16s = std::is_signed_v<T>;
  constexpr int32_t off = is16s ? 32768 : 0;
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float H = static_cast<float>(p[3 * x] + off), L = static_cast<float>(p[3 * x + 1] + off),
                  S = static_cast<float>(p[3 * x + 2] + off);
      const float hh = is16s ? (H * 360.0f) / 65535.0f : H * 0.00549324788f;
      const float l = is16s ? L / 65535.0f : L * 1.52590219e-5f, sat = is16s ? S / 65535.0f : S * 1.52590219e-5f;
      auto store = [](float v) {
        return static_cast<T>(std::clamp(static_cast<int32_t>(is16s ? (v * 65535.0f) + 0.499989986f : v * 65535.0f), 0, 65535) - off);
      };
      T* o = q + 3 * x;
      if (S == 0) {
        o[0] = o[1] = o[2] = p[3 * x + 1];
        continue;
      }
      const float m2 = l <= 0.5f ? (is16s ? (sat + 1.0f) * l : (l * sat) + l) : (l + sat) - (l * sat);
      const float m1 = (2.0f * l) - m2, dd = m2 - m1;
      auto V = [&](float t) {
        const float u = t < 60.0f ? t : 240.0f - t;
        const float slope = is16s ? ((dd * u) / 60.0f) + m1 : ((u * 0.0166666675f) * dd) + m1;
        return t < 60.0f ? slope : t < 180.0f ? m2 : t < 240.0f ? slope : m1;
      };
      float tr = hh + 120.0f, tb = hh - 120.0f;
      if (tr > 360.0f) tr = tr - 360.0f;
      if (tb < 0.0f) tb = tb + 360.0f;
      o[0] = store(V(tr)), o[1] = store(V(hh)), o[2] = store(V(tb));
    }
  }
}

// HLS of 32f and the forward Lab and LUV of 8u, whose cvtColor forms compute other results (HLS within a
// few units of the last place: reciprocals for the divisions; Lab and LUV codes up to 2 apart: tables),
// also against the plain loops of their own arithmetic, checked to the bit. The vector unit's maximum and
// minimum (the second operand unless the first is larger or smaller) as written.
[[gnu::noinline]] void plainHls32f(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const float* p = s + static_cast<size_t>(y) * ss;
    float* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const float rg = r > g ? r : g, hi = rg > b ? rg : b, rgl = r < g ? r : g, lo = rgl < b ? rgl : b;
      const float diff = hi - lo, sum = lo + hi, l = 0.5f * sum;
      float* o = q + 3 * x;
      o[1] = l;
      if (diff <= 1.1920929e-7f) {
        o[0] = o[2] = 0.0f;
        continue;
      }
      o[2] = l <= 0.5f ? diff / sum : diff / (2.0f - sum);
      float hd = hi == r ? ((g - b) * 60.0f) / diff
                         : hi == g ? 120.0f + (((b - r) * 60.0f) / diff) : (((r - g) * 60.0f) / diff) + 240.0f;
      if (hd < 0.0f) hd = hd + 360.0f;
      o[0] = hd / 360.0f;
    }
  }
}

[[gnu::noinline]] void plainHlsBack32f(const float* s, int ss, float* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const float* p = s + static_cast<size_t>(y) * ss;
    float* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float hh = p[3 * x] * 360.0f, l = p[3 * x + 1], sat = p[3 * x + 2];
      float* o = q + 3 * x;
      if (sat == 0.0f) {
        o[0] = o[1] = o[2] = l;
        continue;
      }
      const float m2 = l <= 0.5f ? (sat + 1.0f) * l : (l + sat) - (l * sat);
      const float m1 = (2.0f * l) - m2, dd = m2 - m1;
      auto V = [&](float t) {
        const float u = t < 60.0f ? t : 240.0f - t;
        const float slope = ((dd * u) / 60.0f) + m1;
        return t < 60.0f ? slope : t < 180.0f ? m2 : t < 240.0f ? slope : m1;
      };
      float tr = hh + 120.0f, tb = hh - 120.0f;
      if (tr > 360.0f) tr = tr - 360.0f;
      if (tb < 0.0f) tb = tb + 360.0f;
      o[0] = V(tr), o[1] = V(hh), o[2] = V(tb);
    }
  }
}

// Lab of linear RGB: the XYZ sums from the B term, divided by the white (8u: the 8-bit white in single;
// 32f: X and Z in double, narrowed, each ratio limited to 1), the double cube root narrowed to single
// above 0.008856 (the CIE line at or below), for 8u the 8-bit codes. cvtColor's 32f results lie up to
// 9e-5 away (its cube root is a table spline).
template <class T>
[[gnu::noinline]] void plainLab(const T* s, int ss, T* d, int ds, int w, int h) {
  constexpr bool k8u = std::is_same_v<T, uint8_t>;
  auto f = [](float t) { return t > 0.008856f ? static_cast<float>(std::cbrt(static_cast<double>(t))) : 7.787f * t + 0.137931034f; };
  auto one = [](float t) { return t > 1.0f ? 1.0f : t; };
  for (int y = 0; y < h; ++y) {
    const T* p = s + static_cast<size_t>(y) * ss;
    T* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      float c[3];
      for (int k = 0; k < 3; ++k) c[k] = (kRgbToXyz[k][2] * b + kRgbToXyz[k][1] * g) + kRgbToXyz[k][0] * r;
      float xn, yn, zn;
      if constexpr (k8u) {
        xn = c[0] / 242.366f, yn = c[1] / 255.0f, zn = c[2] / 277.632f;
      } else {
        xn = one(static_cast<float>(static_cast<double>(c[0]) / 0.950456023)), yn = one(c[1]);
        zn = one(static_cast<float>(static_cast<double>(c[2]) / 1.08875394));
      }
      const float fx = f(xn), fy = f(yn), fz = f(zn);
      const float L = yn > 0.008856f ? 116.0f * fy - 16.0f : 903.3f * yn, A = (fx - fy) * 500.0f, B = (fy - fz) * 200.0f;
      if constexpr (k8u) {
        q[3 * x] = static_cast<uint8_t>(static_cast<int32_t>((L * 255.0f) / 100.0f + 0.5f));
        q[3 * x + 1] = static_cast<uint8_t>(static_cast<int32_t>(A + 128.5f));
        q[3 * x + 2] = static_cast<uint8_t>(static_cast<int32_t>(B + 128.5f));
      } else {
        q[3 * x] = L, q[3 * x + 1] = A, q[3 * x + 2] = B;
      }
    }
  }
}

// LUV of linear 8-bit RGB: the XYZ sums from the R term over 255, L by the double cube root narrowed to
// single above 0.008856 (903.3 Y at or below), u' and v' over (3Z + X) + 15Y (held above the least normal
// float, so black gives +0), the 8-bit codes with their divisions by 100, 354 and 262. cvtColor's codes
// lie up to 1 away (tables for the root and the chromaticity).
[[gnu::noinline]] void plainLuv8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      float c[3];
      for (int k = 0; k < 3; ++k) c[k] = ((kRgbToXyz[k][0] * r + kRgbToXyz[k][1] * g) + kRgbToXyz[k][2] * b) / 255.0f;
      const float X = c[0], Y = c[1], Z = c[2];
      const float L =
          Y <= 0.008856f ? Y * 903.3f : static_cast<float>(std::cbrt(static_cast<double>(Y))) * 116.0f - 16.0f;
      const float den = ((3.0f * Z) + X) + (15.0f * Y), dd = den > 1.17549435e-38f ? den : 1.17549435e-38f;
      const float up = (4.0f * X) / dd, vp = (9.0f * Y) / dd, l13 = 13.0f * L;
      const float u = (up - 0.197839f) * l13, v = l13 * (vp - 0.468342f);
      q[3 * x] = static_cast<uint8_t>(static_cast<int32_t>((255.0f * L) / 100.0f));
      q[3 * x + 1] = static_cast<uint8_t>(static_cast<int32_t>((((u + 134.0f) * 255.0f) / 354.0f) + 0.5f));
      q[3 * x + 2] = static_cast<uint8_t>(static_cast<int32_t>((((v + 140.0f) * 255.0f) / 262.0f) + 0.5f));
    }
  }
}

// Studio-range YCbCr of 8-bit RGB (cvtColor's YCrCb is full range, Cr before Cb): 16-bit weights, Y
// offset 16.5 and chroma offset 128.5 in units of 2^-16.
[[gnu::noinline]] void plainYCbCr8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = s + static_cast<size_t>(y) * ss;
    uint8_t* q = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int32_t r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      q[3 * x] = static_cast<uint8_t>((16843 * r + 33030 * g + 6423 * b + 1081344) >> 16);
      q[3 * x + 1] = static_cast<uint8_t>((-9699 * r - 19071 * g + 28770 * b + (257 << 15)) >> 16);
      q[3 * x + 2] = static_cast<uint8_t>((28770 * r - 24117 * g - 4653 * b + (257 << 15)) >> 16);
    }
  }
}

void registerModelCases() {
  packed<Wyq8u>("wyqiRGBToHSV_8u_C3R", kHsv, k8u3, 255);
  packed<Wyq8u>("wyqiHSVToRGB_8u_C3R", kHsvBack, k8u3, 1);
  packed<Wyq8u>("wyqiRGBToHLS_8u_C3R", kHls, k8u3, 2);
  packed<Wyq8u>("wyqiHLSToRGB_8u_C3R", kHlsBack, k8u3, 1);
  hls32f();
  // XYZ, Lab and LUV from linear RGB, as ours are.
  packed<Wyq8u>("wyqiRGBToXYZ_8u_C3R", kXyz, k8u3, 1);
  packed<Wyq8u>("wyqiXYZToRGB_8u_C3R", kXyzBack, k8u3, 1);
  packed<Wyq16u>("wyqiRGBToXYZ_16u_C3R", kXyz, k16u3, 8);
  packed<Wyq16u>("wyqiXYZToRGB_16u_C3R", kXyzBack, k16u3, 5);
  packed<Wyq32f>("wyqiRGBToXYZ_32f_C3R", kXyz, k32f3, 0.08);
  packed<Wyq32f>("wyqiXYZToRGB_32f_C3R", kXyzBack, k32f3, 2.1);
  packed<Wyq8u>("wyqiRGBToLab_8u_C3R", kLab, k8u3, 1);
  packed<Wyq8u>("wyqiLabToRGB_8u_C3R", kLabBack, k8u3, 13);
  packed<Wyq32f>("wyqiRGBToLab_32f_C3R", kLab, k32f3, 0.0001);
  packed<Wyq32f>("wyqiLabToRGB_32f_C3R", kLabBack, k32f3, 0.003);
  packed<Wyq8u>("wyqiRGBToLUV_8u_C3R", kLuv, k8u3, 1);
  packed<Wyq8u>("wyqiLUVToRGB_8u_C3R", kLuvBack, k8u3, 246);
  packed<Wyq32f>("wyqiRGBToLUV_32f_C3R", kLuv, k32f3, 0.0006);
  packed<Wyq32f>("wyqiLUVToRGB_32f_C3R", kLuvBack, k32f3, 0.001);
  packed<Wyq8u>("wyqiRGBToYCbCr_8u_C3R", kYcc, k8u3, 161);
  packed<Wyq8u>("wyqiYCbCrToRGB_8u_C3R", kYccBack, k8u3, 255);
  vsLoop<Wyq8u>("wyqiRGBToYCbCr_8u_C3R", plainYCbCr8u);
  luvUnitRange();
  planar();
  plainLoops();
  vsLoop<Wyq16u>("wyqiRGBToHSV_16u_C3R", plainHsv16u);
  vsLoop<Wyq16u>("wyqiHSVToRGB_16u_C3R", plainHsvBack16u);
  vsLoop<Wyq16u>("wyqiRGBToHLS_16u_C3R", plainHls16<Wyq16u>);
  vsLoop<Wyq16u>("wyqiHLSToRGB_16u_C3R", plainHlsBack16<Wyq16u>);
  vsLoop<Wyq16s>("wyqiRGBToHLS_16s_C3R", plainHls16<Wyq16s>);
  vsLoop<Wyq16s>("wyqiHLSToRGB_16s_C3R", plainHlsBack16<Wyq16s>);
  vsLoop<Wyq32f>("wyqiRGBToHLS_32f_C3R", plainHls32f);
  vsLoop<Wyq32f>("wyqiHLSToRGB_32f_C3R", plainHlsBack32f);
  vsLoop<Wyq8u>("wyqiRGBToLab_8u_C3R", plainLab<Wyq8u>);
  vsLoop<Wyq8u>("wyqiRGBToLUV_8u_C3R", plainLuv8u);
  vsLoop<Wyq32f>("wyqiRGBToLab_32f_C3R", plainLab<Wyq32f>);
}

const CaseSource kModelCases(registerModelCases);

}  // namespace
}  // namespace wyq::bench
