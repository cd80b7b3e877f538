// Perspective warps, one thread, destination-to-source coefficients, the whole source plane in view of the
// border rule. The map is a tilt by 30 degrees about the image's vertical centre line, seen from one image
// width away and scaled by 0.7 so that the whole tilted image lies inside the destination (the corners
// around it take the border rule). Destinations of 1920 x 1080, 640 x 480 and 64 x 64, each the size of its source,
// warped as one tile; a case's size is the source's bytes. Types 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3.
// Two rivals:
//   a plain loop of the same formulas compiled with the build's flags (nearest, linear and cubic; the
//   constant, replicate and transparent borders), checked at start-up: the division per pixel, floor, the
//   taps read one by one, integer results rounded half up;
//   OpenCV's warpPerspective with WARP_INVERSE_MAP, INTER_NEAREST, INTER_LINEAR or INTER_CUBIC (the cubic
//   kernel of both with a = -0.75, i.e. B = 0, C = 0.75 here) and BORDER_CONSTANT, BORDER_REPLICATE or
//   BORDER_TRANSPARENT. OpenCV interpolates in fixed point, so the linear and cubic results differ (the
//   rows say by how much).
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "image/warp_checks.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
                                                                                                               : Elem32f;
}

struct Interp {
  const char* name;
  int word;
};
constexpr Interp kInterps[] = {{"Nearest", WarpNearest}, {"Linear", WarpLinear}, {"Cubic", WarpCubic}};

// Destination-to-source coefficients of the tilt for a w x h image: the inverse of the forward map
// T(c) * S(0.7) * P * T(-c), P projecting the plane turned by 30 degrees about the vertical axis.
void tiltOf(int w, int h, double c[3][3]) {
  const double a = 30 * M_PI / 180, cs = std::cos(a), sn = std::sin(a), f = w, s = 0.7;
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  // Forward, on centred coordinates: x' = s f cs X / (sn X + f), y' = s f Y / (sn X + f).
  const double p[3][3] = {{s * f * cs, 0, 0}, {0, s * f, 0}, {sn, 0, f}};
  // Shift in and out: H = T(c) p T(-c).
  double hm[3][3];
  for (int i = 0; i < 3; ++i) {
    const double r0 = p[i][0], r1 = p[i][1], r2 = p[i][2];
    hm[i][0] = r0, hm[i][1] = r1, hm[i][2] = r2 - r0 * cx - r1 * cy;
  }
  for (int j = 0; j < 3; ++j) hm[0][j] += cx * hm[2][j], hm[1][j] += cy * hm[2][j];
  // Inverse by the adjugate (the scale of a homography does not matter).
  c[0][0] = hm[1][1] * hm[2][2] - hm[1][2] * hm[2][1];
  c[0][1] = hm[0][2] * hm[2][1] - hm[0][1] * hm[2][2];
  c[0][2] = hm[0][1] * hm[1][2] - hm[0][2] * hm[1][1];
  c[1][0] = hm[1][2] * hm[2][0] - hm[1][0] * hm[2][2];
  c[1][1] = hm[0][0] * hm[2][2] - hm[0][2] * hm[2][0];
  c[1][2] = hm[0][2] * hm[1][0] - hm[0][0] * hm[1][2];
  c[2][0] = hm[1][0] * hm[2][1] - hm[1][1] * hm[2][0];
  c[2][1] = hm[0][1] * hm[2][0] - hm[0][0] * hm[2][1];
  c[2][2] = hm[0][0] * hm[1][1] - hm[0][1] * hm[1][0];
  const double n = c[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i][j] /= n;
}

// The tilt as the check's pixel map (bothWritten).
struct TiltMap {
  static bool point(int w, int h, int x, int y, double& X, double& Y) {
    double c[3][3];
    tiltOf(w, h, c);
    const double d = c[2][0] * x + c[2][1] * y + c[2][2];
    X = (c[0][0] * x + c[0][1] * y + c[0][2]) / d, Y = (c[1][0] * x + c[1][1] * y + c[1][2]) / d;
    return true;
  }
};

Size2D sizeOf(size_t bytes, int px) {
  const ImageShape s = shapeOf(bytes, px);
  return {s.width, s.height};
}

struct Prepared {
  std::vector<uint8_t> spec, buf;
};

// wyq's case: the spec and work buffer built once, kept alive by the timed callable.
template <class T>
auto wyqCase(const Interp& in, int ch, BorderWord border, const std::string& fnName) {
  const int px = ch * static_cast<int>(sizeof(T));
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(fnName.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiWarpPerspectiveGetSize)>("wyqiWarpPerspectiveGetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiWarpGetBufferSize)>("wyqiWarpGetBufferSize");
  const auto infinite = wyqFunction<decltype(&wyqiWarpGetRectInfinite)>("wyqiWarpGetRectInfinite");
  const auto nearestInit =
      wyqFunction<decltype(&wyqiWarpPerspectiveNearestInit)>("wyqiWarpPerspectiveNearestInit");
  const auto linearInit = wyqFunction<decltype(&wyqiWarpPerspectiveLinearInit)>("wyqiWarpPerspectiveLinearInit");
  const auto cubicInit = wyqFunction<decltype(&wyqiWarpPerspectiveCubicInit)>("wyqiWarpPerspectiveCubicInit");
  const int word = in.word;
  return [=](size_t bytes) {
    const Size2D s = sizeOf(bytes, px);
    double c[3][3];
    tiltOf(s.width, s.height, c);
    auto p = std::make_shared<Prepared>();
    const double value[4] = {1, 2, 3, 4};
    const Rect2D roi = infinite();
    int32_t specSize = 0, initSize = 0, bs = 0;
    getSize(s, roi, s, elemOf<T>(), c, word, WarpBackward, border, &specSize, &initSize);
    p->spec.resize(specSize > 0 ? specSize : 64);
    auto* sp = reinterpret_cast<WarpSpec*>(p->spec.data());
    if (word == WarpNearest)
      nearestInit(s, roi, s, elemOf<T>(), c, WarpBackward, ch, border, value, 0, sp);
    else if (word == WarpLinear)
      linearInit(s, roi, s, elemOf<T>(), c, WarpBackward, ch, border, value, 0, sp);
    else {
      Wyq8u initBuf[64];
      cubicInit(s, roi, s, elemOf<T>(), c, WarpBackward, ch, 0.0, 0.75, border, value, 0, sp, initBuf);
    }
    bufSize(sp, s, &bs);
    p->buf.resize(bs > 0 ? bs : 64);
    const T* a = reinterpret_cast<const T*>(src());
    T* o = reinterpret_cast<T*>(dst());
    return [=] { fn(a, s.width * px, o, s.width * px, {0, 0}, s, sp, p->buf.data()); };
  };
}

// The plain loop of the formulas: the division per pixel, then the nearest pixel (floor(x + 1/2)), the
// bilinear blend or the sixteen-tap cubic (B = 0, C = 0.75: Keys' kernel with a = -0.75) from floor(x),
// taps read one by one: the constant (1, 2, 3, 4 by channel, as wyq and OpenCV are given) for those
// outside, or the nearest edge pixel (replicate, and the taps of a transparent point); transparent leaves
// a pixel whose point lies outside [0, w - 1] x [0, h - 1]. Integer results rounded half up and saturated.
enum Kind { kNearest, kLinear, kCubic };
template <class T, int C, int K, int B>
auto plainCase() {
  constexpr int px = C * static_cast<int>(sizeof(T));
  return [](size_t bytes) {
    const Size2D s = sizeOf(bytes, px);
    auto c = std::make_shared<std::array<double, 9>>();
    double m[3][3];
    tiltOf(s.width, s.height, m);
    for (int i = 0; i < 9; ++i) (*c)[i] = m[i / 3][i % 3];
    const T* a = reinterpret_cast<const T*>(src());
    T* o = reinterpret_cast<T*>(dst());
    return [=] {
      const double* k = c->data();
      const int w = s.width, h = s.height;
      auto at = [&](int x, int y, int ch) -> double {
        if constexpr (B != BorderConst) {
          x = x < 0 ? 0 : x >= w ? w - 1 : x;
          y = y < 0 ? 0 : y >= h ? h - 1 : y;
        } else if (x < 0 || y < 0 || x >= w || y >= h) {
          return 1.0 + ch;
        }
        return static_cast<double>(a[(static_cast<size_t>(y) * w + x) * C + ch]);
      };
      auto keys = [](double t, double wt[4]) {
        constexpr double A = -0.75;
        const double d[4] = {1 + t, t, 1 - t, 2 - t};
        for (int i = 0; i < 4; ++i) {
          const double u = d[i];
          wt[i] = u < 1 ? ((A + 2) * u - (A + 3)) * u * u + 1 : ((A * u - 5 * A) * u + 8 * A) * u - 4 * A;
        }
      };
      for (int y = 0; y < h; ++y) {
        T* row = o + static_cast<size_t>(y) * w * C;
        for (int x = 0; x < w; ++x) {
          const double d = 1.0 / (k[6] * x + k[7] * y + k[8]);
          const double xs = (k[0] * x + k[1] * y + k[2]) * d, ys = (k[3] * x + k[4] * y + k[5]) * d;
          if constexpr (B == BorderTransp) {
            if (!(xs >= 0 && xs <= w - 1 && ys >= 0 && ys <= h - 1)) continue;
          }
          const double fx = std::floor(xs), fy = std::floor(ys), tx = xs - fx, ty = ys - fy;
          const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
          double wx[4], wy[4];
          if constexpr (K == kCubic) keys(tx, wx), keys(ty, wy);
          for (int ch = 0; ch < C; ++ch) {
            double v;
            if constexpr (K == kLinear) {
              const double top = at(x0, y0, ch) + tx * (at(x0 + 1, y0, ch) - at(x0, y0, ch));
              const double bot = at(x0, y0 + 1, ch) + tx * (at(x0 + 1, y0 + 1, ch) - at(x0, y0 + 1, ch));
              v = top + ty * (bot - top);
            } else if constexpr (K == kCubic) {
              v = 0;
              for (int i = 0; i < 4; ++i) {
                double r = 0;
                for (int j = 0; j < 4; ++j) r += wx[j] * at(x0 - 1 + j, y0 - 1 + i, ch);
                v += wy[i] * r;
              }
            } else {
              v = at(static_cast<int>(std::floor(xs + 0.5)), static_cast<int>(std::floor(ys + 0.5)), ch);
            }
            if constexpr (std::is_integral_v<T>) {
              const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
              const double r = std::floor(v + 0.5);
              row[x * C + ch] = static_cast<T>(r < lo ? lo : r > hi ? hi : r);
            } else {
              row[x * C + ch] = static_cast<T>(v);
            }
          }
        }
      }
    };
  };
}

// The plain-loop rows of one kind: every border, checked at start-up with the measured difference (the
// loop's double-precision arithmetic against the library's; the tolerance the case gives).
template <class T, int C, int K>
void plainRows(const std::string& suffix, const Interp& in, const std::string& fnName, const Verify& verify) {
  constexpr int px = C * static_cast<int>(sizeof(T));
  registerPair("WarpPerspective" + suffix + "_tilt30_const", "loop", wyqCase<T>(in, C, BorderConst, fnName),
               plainCase<T, C, K, BorderConst>(), verify, imageSizes(px));
  registerPair("WarpPerspective" + suffix + "_tilt30_repl", "loop", wyqCase<T>(in, C, BorderRepl, fnName),
               plainCase<T, C, K, BorderRepl>(), verify, imageSizes(px));
  registerPair("WarpPerspective" + suffix + "_tilt30_transp", "loop", wyqCase<T>(in, C, BorderTransp, fnName),
               plainCase<T, C, K, BorderTransp>(), verify, imageSizes(px));
}

template <class T, int C>
void warpCases(const std::string& t) {
  for (const Interp& in : kInterps) {
    const std::string suffix = std::string(in.name) + "_" + t + "_C" + std::to_string(C) + "R";
    const std::string fnName = "wyqiWarpPerspective" + suffix;
    if (!wyqSymbol(fnName.c_str())) continue;
    // The loop's double-precision blends and sums against the library's: 16u cubic results a unit apart at
    // most, 32f ones up to 4 on the check's values (up to 2^24); the rest agree to the bit.
    const Verify v = differentOn<T>(std::is_floating_point_v<T> ? 4 : 1);
    if (in.word == WarpNearest)
      plainRows<T, C, kNearest>(suffix, in, fnName, v);
    else if (in.word == WarpLinear)
      plainRows<T, C, kLinear>(suffix, in, fnName, v);
    else
      plainRows<T, C, kCubic>(suffix, in, fnName, v);
#ifdef WYQ_HAVE_OPENCV4
    constexpr int px = C * static_cast<int>(sizeof(T));
    cv::setNumThreads(1);
    struct Border {
      const char* name;
      BorderWord word;
      int cv;
    };
    constexpr Border kBorders[] = {{"const", BorderConst, cv::BORDER_CONSTANT},
                                   {"repl", BorderRepl, cv::BORDER_REPLICATE},
                                   {"transp", BorderTransp, cv::BORDER_TRANSPARENT}};
    const int type = CV_MAKETYPE(cv::DataType<T>::depth, C);
    const int flags = (in.word == WarpNearest  ? cv::INTER_NEAREST
                       : in.word == WarpLinear ? cv::INTER_LINEAR
                                               : cv::INTER_CUBIC) |
                      cv::WARP_INVERSE_MAP;
    // OpenCV takes the points to 1/32 pixel and blends by fixed-point or table weights: the largest
    // differences the check finds (values over each type's range, 32f up to 2^24), rounded up, are 8u 4
    // (linear) and 6 (cubic), 16u and 16s about 1,020 and 1,320, 32f 5.7e5 and 7.3e5; nearest picks the same
    // pixels. With the transparent border each side leaves other edge pixels untouched (OpenCV every point
    // with a tap outside), which keep the destination's pattern: those rows compare the pixels both write
    // (points within 2 source pixels of the edges left out, 3 for cubic) with the same tolerance.
    const double tolerance = in.word == WarpNearest ? 0
                             : sizeof(T) == 1       ? (in.word == WarpLinear ? 4 : 8)
                             : sizeof(T) == 2       ? (in.word == WarpLinear ? 1100 : 1400)
                                                    : (in.word == WarpLinear ? 6e5 : 8e5);
    for (const Border& b : kBorders) {
      const int border = b.cv;
      const Verify base = in.word == WarpNearest ? exactOn<T>() : differentOn<T>(tolerance);
      constexpr int w = kCheck.width, h = kCheck.height;
      const Verify check = b.word != BorderTransp    ? base
                           : in.word == WarpCubic ? bothWritten<T, C, w, h, TiltMap, 3>(differentOn<T>(tolerance))
                                                  : bothWritten<T, C, w, h, TiltMap, 2>(differentOn<T>(tolerance));
      registerPair(
          "WarpPerspective" + suffix + "_tilt30_" + b.name, "opencv", wyqCase<T>(in, C, b.word, fnName),
          [=](size_t bytes) {
            const Size2D s = sizeOf(bytes, px);
            double c[3][3];
            tiltOf(s.width, s.height, c);
            cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
            cv::Mat o(s.height, s.width, type, dst(), static_cast<size_t>(s.width) * px);
            const cv::Mat M = cv::Mat(3, 3, CV_64F, c).clone();
            const cv::Scalar value(1, 2, 3, 4);
            return [=]() mutable { cv::warpPerspective(a, o, M, o.size(), flags, border, value); };
          },
          check, imageSizes(px));
    }
#else
    skip("WarpPerspective" + suffix + " against OpenCV", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  }
}

void registerWarpPerspectiveCases() {
  warpCases<Wyq8u, 1>("8u");
  warpCases<Wyq8u, 3>("8u");
  warpCases<Wyq8u, 4>("8u");
  warpCases<Wyq16u, 1>("16u");
  warpCases<Wyq16s, 1>("16s");
  warpCases<Wyq32f, 1>("32f");
  warpCases<Wyq32f, 3>("32f");
}

}  // namespace

const CaseSource kWarpPerspectiveCases(registerWarpPerspectiveCases);

}  // namespace wyq::bench
