// Remap through float coordinate maps against OpenCV's cv::remap (one thread, CV_32FC1 maps, transparent
// border): nearest, linear and cubic (against RemapCubic and RemapCubicCR) on 8u C1, C3, C4, 16u C1,
// 16s C1, 32f C1 and C4, and OpenCV's eight-tap Lanczos against the six-tap one for information. The maps
// rotate by 30 degrees and scale by 0.9 about the centre, built outside the timing; destinations of
// 1920 x 1080, 640 x 480 and 64 x 64 pixels over a source of the same size. A case's size is the destination's bytes.
// The smooth-edge forms of every kind (8u and 32f C1, nearest in every layout) run against a plain loop of
// their rule, checked once against wyq at start-up; the plain linear, cubic and Lanczos forms (8u and 32f
// C1) against the same loop without the edge band. At the check's shape the map's points are held four
// pixels inside the source (see rotation).
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

struct Maps {
  std::vector<float> x, y;
};

std::shared_ptr<Maps> rotation(int w, int h) {
  auto m = std::make_shared<Maps>();
  m->x.resize(size_t(w) * h), m->y.resize(size_t(w) * h);
  const double c = std::cos(3.141592653589793 / 6) / 0.9, s = std::sin(3.141592653589793 / 6) / 0.9;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const double u = j - w / 2.0, v = i - h / 2.0;
      m->x[size_t(i) * w + j] = float(w / 2.0 + c * u - s * v);
      m->y[size_t(i) * w + j] = float(h / 2.0 + s * u + c * v);
    }
  // The start-up check compares with rivals whose transparent border leaves other edge pixels alone (those
  // keep the check's destination pattern): its points stay four pixels inside, where every side writes
  // every pixel and the difference is the interpolation's alone.
  if (w == kCheck.width && h == kCheck.height)
    for (size_t k = 0; k < m->x.size(); ++k)
      m->x[k] = std::clamp(m->x[k], 4.0f, float(w - 5)), m->y[k] = std::clamp(m->y[k], 4.0f, float(h - 5));
  return m;
}

// The destination of a case of the given bytes: 64 x 64, 640 x 480 or 1920 x 1080 pixels of px bytes.
inline Size2D destOf(size_t bytes, int px) {
  const ImageShape s = shapeOf(bytes, px);
  return {s.width, s.height};
}

// The timed wyq call of a case: the whole destination through the rotation maps.
template <class T, class Fn>
auto wyqRemap(Fn fn, int px, int32_t interp) {
  return [=](size_t bytes) {
    const Size2D d = destOf(bytes, px);
    const auto m = rotation(d.width, d.height);
    const T* a = reinterpret_cast<const T*>(src());
    T* o = reinterpret_cast<T*>(dst());
    return [=] {
      fn(a, d, d.width * px, {0, 0, d.width, d.height}, m->x.data(), d.width * 4, m->y.data(), d.width * 4, o,
         d.width * px, d, interp);
    };
  };
}

// The smooth-edge forms against a plain loop of the same rule over the whole image (bounds 0 … w − 1,
// 0 … h − 1): inside points by the kind, points up to one pixel outside blended s + (d − s)·f with the
// nearest edge pixel (f the distance, or 1 − (1 − dx)(1 − dy) in a corner), outside that left alone. The
// kinds: nearest, the pixel at trunc(x + 0.5); linear, three interpolations from trunc(x), one less at the
// last column or row; cubic, Lagrange weights from floor(x) − 1 clamped to 0 … w − 4; Catmull-Rom, from
// trunc(x + 1e-7) with single-precision weights two pixels inside the edge and double-precision weights on
// clamped taps (results halves up) nearer it; Lanczos-3, six taps from trunc(x + 1e-7) − 2 with weights
// interpolated in the window table three pixels inside the edge, formed in double on clamped taps nearer
// it, and a NaN point stores 0 (32f: NaN). 4 x 4 and 6 x 6 sums run taps left to right, each row before
// the vertical pass, rows top to bottom. Interior integer results round in the current mode and saturate.
template <class T>
T fromWork(double v) {
  if constexpr (std::is_same_v<T, float>) {
    return float(v);
  } else {
    v = v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v;
    return static_cast<T>(std::nearbyint(v));
  }
}
// The border paths' store: halves up, NaN to 0; 32f below the smallest normal as +0.
template <class T>
T fromBorder(double v) {
  if constexpr (std::is_same_v<T, float>) {
    return std::fabs(v) < 0x1p-126 ? 0.0f : float(v);
  } else {
    return std::isnan(v) ? 0 : v > 255.0 ? 255 : v < 0.0 ? 0 : static_cast<T>(std::floor(v + 0.5));
  }
}

// L(i/100) = sinc(i/100)·sinc(i/300) rounded to float, the zeros at 1 and 2 as −0, zeros from 3 on.
const float* lanczosTable() {
  static const auto* t = [] {
    static float v[304];
    auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(3.141592653589793 * x) / (3.141592653589793 * x); };
    for (int i = 0; i < 304; ++i)
      v[i] = i >= 300 ? 0.0f : i > 0 && i % 100 == 0 ? -0.0f : float(sinc(i / 100.0) * sinc(i / 300.0));
    return v;
  }();
  return t;
}

// The N x N weighted sum at columns c[], rows r[] of a one-channel image of row length w.
template <int N, class W, class T>
W sumTaps(const T* s, int w, const int* c, const int* r, const W* wx, const W* wy) {
  W v = 0;
  for (int i = 0; i < N; ++i) {
    const T* p = s + size_t(r[i]) * w;
    W row = wx[0] * W(p[c[0]]);
    for (int k = 1; k < N; ++k) row = row + wx[k] * W(p[c[k]]);
    v = i == 0 ? wy[0] * row : v + wy[i] * row;
  }
  return v;
}

inline int clampTo(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// Lanczos-3 weights by the window's formula from the first tap's distance u, normalised by their sum.
inline void lanczosFormula(float u, double* w) {
  auto sinc = [](double t) { return t == 0 ? 1.0 : std::sin(3.141592653589793 * t) / (3.141592653589793 * t); };
  float t = u;
  double sum = 0;
  for (int k = 0; k < 6; ++k, t = t + 1.0f) {
    w[k] = (t > -3.0f && t < 3.0f) ? sinc(double(t)) * sinc(double(t / 3.0f)) : 0.0;
    sum = k == 0 ? w[0] : sum + w[k];
  }
  for (int k = 0; k < 6; ++k) w[k] /= sum;
}

template <class T, int Kind>
void insidePoint(const T* src, int w, int h, float x, float y, T& out) {
  if constexpr (Kind == RemapLinear) {
    int ix = int(x), iy = int(y);
    if (ix >= w - 1) ix = w - 2;
    if (iy >= h - 1) iy = h - 2;
    const float fx = x - float(ix), fy = y - float(iy);
    const T* p = src + size_t(iy) * w + ix;
    const float a = p[0], b = p[1], c = p[w], d = p[w + 1];
    const float top = a + fx * (b - a), bottom = c + fx * (d - c);
    out = fromWork<T>(top + fy * (bottom - top));
  } else if constexpr (Kind == RemapCubic) {
    auto lagrange = [](float t, float* wt) {
      const float c6 = float(1.0 / 6), c3 = float(1.0 / 3), t2 = t * t;
      wt[0] = (0.5f - c6 * t) * t2 - c3 * t;
      wt[1] = (0.5f * t - 1) * (t2 - 1);
      wt[2] = (0.5f * t) * (t - t2) + t;
      wt[3] = (t2 - 1) * (c6 * t);
    };
    const int i0 = clampTo(int(std::floor(x)) - 1, w - 4), j0 = clampTo(int(std::floor(y)) - 1, h - 4);
    float wx[4], wy[4];
    lagrange((x - float(i0)) - 1, wx), lagrange((y - float(j0)) - 1, wy);
    const int c[4] = {i0, i0 + 1, i0 + 2, i0 + 3}, r[4] = {j0, j0 + 1, j0 + 2, j0 + 3};
    out = fromWork<T>(sumTaps<4>(src, w, c, r, wx, wy));
  } else if constexpr (Kind == RemapCubicCR) {
    const int ix = int(x + 1e-7f), iy = int(y + 1e-7f);
    const float fx = x - float(ix), fy = y - float(iy);
    if (ix >= 1 && ix <= w - 3 && iy >= 1 && iy <= h - 3) {
      auto wts = [](float f, float* wt) {
        const float hf = 0.5f * f, g = f - 1;
        wt[0] = -(g * (g * hf)), wt[1] = hf * (3.0f * (f * f) - 5.0f * f) + 1,
        wt[2] = hf * ((4.0f * f - 3.0f * (f * f)) + 1), wt[3] = (g * hf) * f;
      };
      float wx[4], wy[4];
      wts(fx, wx), wts(fy, wy);
      const int c[4] = {ix - 1, ix, ix + 1, ix + 2}, r[4] = {iy - 1, iy, iy + 1, iy + 2};
      out = fromWork<T>(sumTaps<4>(src, w, c, r, wx, wy));
      return;
    }
    auto wts = [](double f, double* wt) {
      const double f2 = f * f, f3 = f2 * f;
      wt[0] = (-0.5 * f3 + f2) - 0.5 * f, wt[1] = (1.5 * f3 - 2.5 * f2) + 1,
      wt[2] = (-1.5 * f3 + 2 * f2) + 0.5 * f, wt[3] = 0.5 * f3 - 0.5 * f2;
    };
    double wx[4], wy[4];
    wts(fx, wx), wts(fy, wy);
    int c[4], r[4];
    for (int k = 0; k < 4; ++k) c[k] = clampTo(ix - 1 + k, w - 1), r[k] = clampTo(iy - 1 + k, h - 1);
    out = fromBorder<T>(sumTaps<4>(src, w, c, r, wx, wy));
  } else {
    const int ix = int(x + 1e-7f), iy = int(y + 1e-7f);
    const float fx = x - float(ix), fy = y - float(iy);
    if (ix >= 2 && iy >= 2 && ix < w - 3 && iy < h - 3) {
      const float* tbl = lanczosTable();
      auto wts = [tbl](float f, float* wt) {
        float sum = 0;
        for (int k = 0; k < 6; ++k) {
          const float a = (-f - 2) + float(k), d = std::min(std::fabs(a), 3.0f), sc = d * 100;
          const int i = int(sc);
          wt[k] = tbl[i] + (sc - float(i)) * (tbl[i + 1] - tbl[i]);
          sum = k == 0 ? wt[0] : sum + wt[k];
        }
        for (int k = 0; k < 6; ++k) wt[k] /= sum;
      };
      float wx[6], wy[6];
      wts(fx, wx), wts(fy, wy);
      int c[6], r[6];
      for (int k = 0; k < 6; ++k) c[k] = ix - 2 + k, r[k] = iy - 2 + k;
      out = fromWork<T>(sumTaps<6>(src, w, c, r, wx, wy));
      return;
    }
    double wx[6], wy[6];
    lanczosFormula(-2.0f - fx, wx), lanczosFormula(-2.0f - fy, wy);
    int c[6], r[6];
    for (int k = 0; k < 6; ++k) c[k] = clampTo(ix - 2 + k, w - 1), r[k] = clampTo(iy - 2 + k, h - 1);
    out = fromBorder<T>(sumTaps<6>(src, w, c, r, wx, wy));
  }
}

// Pixels of E elements of which the first C are written (nearest only for more than one: 3, 4 and the
// three of AC4, whose fourth element is left alone). Without Smooth (the plain forms) points outside the
// source are left alone.
template <class T, int Kind, int E = 1, int C = 1, bool Smooth = true>
void smoothLoop(const T* src, int w, int h, const float* mx, const float* my, T* dst) {
  static_assert(Kind == RemapNearest || E == 1, "pixels of several elements: nearest only");
  const float x1 = float(w - 1), y1 = float(h - 1);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const float x = mx[size_t(i) * w + j], y = my[size_t(i) * w + j];
      T* out = dst + (size_t(i) * w + j) * E;
      if (x >= 0 && x <= x1 && y >= 0 && y <= y1) {
        if constexpr (Kind == RemapNearest) {
          const T* s = src + (size_t(int(y + 0.5f)) * w + int(x + 0.5f)) * E;
          for (int c = 0; c < C; ++c) out[c] = s[c];
        } else {
          insidePoint<T, Kind>(src, w, h, x, y, *out);
        }
      } else if (Kind == RemapLanczos && (std::isnan(x) || std::isnan(y))) {
        *out = std::is_same_v<T, float> ? T(NAN) : T(0);
      } else if (Smooth && x >= -1 && x <= x1 + 1 && y >= -1 && y <= y1 + 1) {
        const bool ox = x < 0 || x > x1, oy = y < 0 || y > y1;
        const float dx = x < 0 ? -x : x - x1, dy = y < 0 ? -y : y - y1;
        const float f = ox && oy ? 1 - (1 - dx) * (1 - dy) : ox ? dx : dy;
        const int cx = x < 0 ? 0 : x > x1 ? w - 1 : int(x), cy = y < 0 ? 0 : y > y1 ? h - 1 : int(y);
        const T* s = src + (size_t(cy) * w + cx) * E;
        for (int c = 0; c < C; ++c) {
          const float sv = s[c], dv = out[c];
          out[c] = fromWork<T>(sv + (dv - sv) * f);
        }
      }
    }
}

using RemapFn = StatusCode (*)(const void*, Size2D, int32_t, Rect2D, const Wyq32f*, int32_t, const Wyq32f*, int32_t,
                               void*, int32_t, Size2D, int32_t);

// Both sides once on a 64 x 64 image of random values (8u over its range, 32f in -1000 … 1000) through the
// rotation maps into destinations holding one pattern: true when every byte agrees.
template <class T, int Kind, int E, int C, bool Smooth = true>
bool smoothAgrees(RemapFn fn) {
  const int w = 64, n = w * w * E, px = E * int(sizeof(T));
  const auto m = rotation(w, w);
  std::vector<T> a(n), o1(n), o2(n);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (T& v : a) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    if constexpr (std::is_same_v<T, float>) v = float(double(x >> 11) * 0x1p-53 * 2000 - 1000);
    else v = static_cast<T>(x >> 32);
  }
  std::memset(o1.data(), 0x5A, n * sizeof(T));
  std::memset(o2.data(), 0x5A, n * sizeof(T));
  fn(a.data(), {w, w}, w * px, {0, 0, w, w}, m->x.data(), w * 4, m->y.data(), w * 4, o1.data(), w * px, {w, w},
     Smooth ? Kind | RemapSmoothEdge : Kind);
  smoothLoop<T, Kind, E, C, Smooth>(a.data(), w, w, m->x.data(), m->y.data(), o2.data());
  return std::memcmp(o1.data(), o2.data(), n * sizeof(T)) == 0;
}

// L is the layout's name (C1, C3, C4, AC4), E its elements a pixel, C the elements written; without Smooth
// the plain forms (the rows beside OpenCV's, points outside left alone), checked through the harness within
// the differences it measured against the plain kernels (8u results 1 apart, 32f up to 2 on values up to
// 2^24).
template <class T, int Kind, int E = 1, int C = 1, bool Smooth = true>
void smoothCases(const std::string& t, const char* kind, const char* L = "C1") {
  const std::string fnName = "wyqiRemap_" + t + "_" + L + "R";
  if (!wyqSymbol(fnName.c_str())) return;
  const auto fn = wyqFunction<RemapFn>(fnName.c_str());
  constexpr int px = E * int(sizeof(T));
  const std::string name = std::string(Smooth ? "RemapSmooth" : "Remap") + kind + "_" + t + "_" + L + "R";
  if (Smooth && !smoothAgrees<T, Kind, E, C, Smooth>(fn)) {
    skip(name + " (loop)", "the plain loop's result differs from wyq's");
    return;
  }
  registerPair(
      name, "loop", wyqRemap<T>(fn, px, Smooth ? Kind | RemapSmoothEdge : Kind),
      [=](size_t bytes) {
        const Size2D d = destOf(bytes, px);
        const auto m = rotation(d.width, d.height);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { smoothLoop<T, Kind, E, C, Smooth>(a, d.width, d.height, m->x.data(), m->y.data(), o); };
      },
      Smooth ? exactOn<T>() : differentOn<T>(std::is_floating_point_v<T> ? 4 : 1), imageSizes(px));
}

template <class T>
void smoothKinds(const std::string& t) {
  smoothCases<T, RemapNearest>(t, "Nearest");
  smoothCases<T, RemapNearest, 3, 3>(t, "Nearest", "C3");
  smoothCases<T, RemapNearest, 4, 4>(t, "Nearest", "C4");
  smoothCases<T, RemapNearest, 4, 3>(t, "Nearest", "AC4");
  smoothCases<T, RemapLinear>(t, "Linear");
  smoothCases<T, RemapCubic>(t, "Cubic");
  smoothCases<T, RemapCubicCR>(t, "CubicCR");
  smoothCases<T, RemapLanczos>(t, "Lanczos");
}

void registerSmoothCases() {
  smoothKinds<Wyq8u>("8u");
  smoothKinds<Wyq32f>("32f");
  // The plain forms of the interpolating kinds against the same loop with points outside left alone.
  smoothCases<Wyq8u, RemapLinear, 1, 1, false>("8u", "Linear");
  smoothCases<Wyq8u, RemapCubic, 1, 1, false>("8u", "Cubic");
  smoothCases<Wyq8u, RemapLanczos, 1, 1, false>("8u", "Lanczos");
  smoothCases<Wyq32f, RemapLinear, 1, 1, false>("32f", "Linear");
  smoothCases<Wyq32f, RemapCubic, 1, 1, false>("32f", "Cubic");
  smoothCases<Wyq32f, RemapLanczos, 1, 1, false>("32f", "Lanczos");
}

// The float rotation maps widened to double (the points OpenCV's float maps hold), x then y.
std::shared_ptr<std::vector<double>> doubleMaps(const Maps& m) {
  auto dm = std::make_shared<std::vector<double>>(2 * m.x.size());
  std::copy(m.x.begin(), m.x.end(), dm->begin());
  std::copy(m.y.begin(), m.y.end(), dm->begin() + m.x.size());
  return dm;
}

// The 64f remap's timed call through double maps.
auto wyqRemap64f(int interp) {
  const auto fn = wyqFunction<decltype(&wyqiRemap_64f_C1R)>("wyqiRemap_64f_C1R");
  return [=](size_t bytes) {
    const Size2D d = destOf(bytes, 8);
    const auto dm = doubleMaps(*rotation(d.width, d.height));
    const double* mx = dm->data();
    const double* my = mx + dm->size() / 2;
    const Wyq64f* a = reinterpret_cast<const Wyq64f*>(src());
    Wyq64f* o = reinterpret_cast<Wyq64f*>(dst());
    return [=] {
      (void)dm;
      fn(a, d, d.width * 8, {0, 0, d.width, d.height}, mx, d.width * 8, my, d.width * 8, o, d.width * 8, d, interp);
    };
  };
}

// 64f Lanczos-3 as a user would write the library's rule with the C library's sine: six taps from
// xi = trunc(x + 1e-7), u = (xi − 2) − x, tap k at u + k (stepped in double), weight
// sinc(t)·sinc(t/3) with sinc(t) = sin(πt)/(πt) (1 at 0) for |t| < 3, normalised by the sum in tap order;
// taps clamped to the image where they leave it; rows left to right, then the rows top to bottom. Points
// outside 0 … w − 1, 0 … h − 1 (and NaN points) are left alone.
void lanczos64Weights(double u, double* w) {
  double d = u, sum = 0;
  for (int k = 0; k < 6; ++k, d = d + 1.0) {
    const double a = 3.141592653589793 * d, b = 3.141592653589793 * (d / 3.0);
    const double sa = a == 0 ? 1.0 : std::sin(a) / a, sb = b == 0 ? 1.0 : std::sin(b) / b;
    w[k] = d > -3.0 && d < 3.0 ? sa * sb : 0.0;
    sum = k == 0 ? w[0] : sum + w[k];
  }
  for (int k = 0; k < 6; ++k) w[k] = w[k] / sum;
}
void lanczos64Loop(const double* src, int w, int h, const double* mx, const double* my, double* dst) {
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    const double x = mx[i], y = my[i];
    if (!(x >= 0 && x <= w - 1 && y >= 0 && y <= h - 1)) continue;
    const int xi = int(x + 1e-7), yi = int(y + 1e-7);
    double wx[6], wy[6];
    lanczos64Weights((xi - 2.0) - x, wx), lanczos64Weights((yi - 2.0) - y, wy);
    int c[6], r[6];
    for (int k = 0; k < 6; ++k) c[k] = clampTo(xi - 2 + k, w - 1), r[k] = clampTo(yi - 2 + k, h - 1);
    dst[i] = sumTaps<6>(src, w, c, r, wx, wy);
  }
}

// The loop row, checked at start-up within 1e-6 (the check measured 3.6e-12 on its values of up to 2^24):
// the C library's sine and the library's own differ in the last bit for some of the check's arguments;
// every other step is the library's.
void registerLoop64f() {
  if (!wyqSymbol("wyqiRemap_64f_C1R")) return;
  registerPair(
      "RemapLanczos_64f_C1R", "loop", wyqRemap64f(RemapLanczos),
      [=](size_t bytes) {
        const Size2D d = destOf(bytes, 8);
        const auto dm = doubleMaps(*rotation(d.width, d.height));
        const double* a = reinterpret_cast<const double*>(src());
        double* o = reinterpret_cast<double*>(dst());
        return [=] { lanczos64Loop(a, d.width, d.height, dm->data(), dm->data() + dm->size() / 2, o); };
      },
      differentOn<double>(1e-6), imageSizes(8));
}

#ifdef WYQ_HAVE_OPENCV4

// OpenCV's side of a case: cv::remap of the whole destination through the float rotation maps.
auto cvRemap(int type, int px, int cvInterp) {
  return [=](size_t bytes) {
    const Size2D d = destOf(bytes, px);
    const auto m = rotation(d.width, d.height);
    cv::Mat a(d.height, d.width, type, src(), size_t(d.width) * px);
    cv::Mat o(d.height, d.width, type, dst(), size_t(d.width) * px);
    cv::Mat mx(d.height, d.width, CV_32FC1, m->x.data()), my(d.height, d.width, CV_32FC1, m->y.data());
    return [=]() mutable { cv::remap(a, o, mx, my, cvInterp, cv::BORDER_TRANSPARENT); (void)m; };
  };
}

template <class T>
void remapCases(const std::string& t, int layout, int interp, int cvInterp, const char* kind) {
  static const char* kLayouts[] = {"C1", "C3", "C4"};
  const int ch = layout == 0 ? 1 : layout == 1 ? 3 : 4, px = ch * int(sizeof(T));
  const std::string name = "wyqiRemap_" + t + "_" + kLayouts[layout] + "R";
  if (!wyqSymbol(name.c_str())) return;
  using Fn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, const Wyq32f*, int32_t, const Wyq32f*, int32_t, T*,
                            int32_t, Size2D, int32_t);
  const auto fn = wyqFunction<Fn>(name.c_str());
  const int type = CV_MAKETYPE(cvDepth<T>(), ch);
  cv::setNumThreads(1);
  // OpenCV takes the points to 1/32 pixel and blends with fixed-point or table weights (its Lanczos has
  // eight taps, not six, and its cubic is Keys' kernel with a = -0.75): the row says how far. The largest
  // differences the check finds (8u over its range, 16-bit over theirs, 32f up to 2^24), rounded up: 8u
  // linear 5, cubic 26, Lanczos 26; 16u and 16s about 920, 6,700 and 5,200; 32f 2.9e5, 2.8e6, 7.5e5.
  registerPair(
      std::string("Remap") + kind + "_" + t + "_" + kLayouts[layout] + "R", "opencv", wyqRemap<T>(fn, px, interp),
      cvRemap(type, px, cvInterp),
      differentOn<T>(std::is_floating_point_v<T> ? 4e6 : sizeof(T) == 1 ? 32 : 8000), imageSizes(px));
}

template <class T>
void kindsOf(const std::string& t, int layout) {
  remapCases<T>(t, layout, RemapNearest, cv::INTER_NEAREST, "Nearest");
  remapCases<T>(t, layout, RemapLinear, cv::INTER_LINEAR, "Linear");
  remapCases<T>(t, layout, RemapCubic, cv::INTER_CUBIC, "Cubic");
  remapCases<T>(t, layout, RemapCubicCR, cv::INTER_CUBIC, "CubicCR");
  remapCases<T>(t, layout, RemapLanczos, cv::INTER_LANCZOS4, "Lanczos");
}

// 64f remap through double maps (the float rotation maps widened, so OpenCV's float maps hold the same
// points). OpenCV takes the points to 1/32 pixel and its weights from tables (nearest: another rounding of
// the point; its cubic is Keys' kernel with a = -0.75, its Lanczos has eight taps), so values differ: on
// values 0 ... 255 and the rotation's points two pixels inside, by up to 28.3 from the Lagrange cubic (mean
// 6.1) and 27.3 from Catmull-Rom (mean 4.2), at 64 x 64 and 640 x 480 alike. With the transparent border
// the two sides leave different edge pixels untouched, which keep arbitrary bit patterns, so the rows are
// compared at the check alone, whose points stay inside (see rotation), on pixels 0 ... 255: there the
// sides differ by up to 3.4 (linear), 25.3 (cubic), 16.6 (Catmull-Rom) and 16.2 (Lanczos); nearest agrees,
// but may pick the other neighbour at a tie.
void remap64f(int interp, int cvInterp, const char* kind) {
  if (!wyqSymbol("wyqiRemap_64f_C1R")) return;
  registerPair(std::string("Remap") + kind + "_64f_C1R", "opencv", wyqRemap64f(interp), cvRemap(CV_64F, 8, cvInterp),
               pixelsApart<Wyq64f>(interp == RemapNearest ? 255 : 64), imageSizes(8));
}

void registerRemapCases() {
  cv::setNumThreads(1);
  remap64f(RemapNearest, cv::INTER_NEAREST, "Nearest");
  remap64f(RemapLinear, cv::INTER_LINEAR, "Linear");
  remap64f(RemapCubic, cv::INTER_CUBIC, "Cubic");
  remap64f(RemapCubicCR, cv::INTER_CUBIC, "CubicCR");
  remap64f(RemapLanczos, cv::INTER_LANCZOS4, "Lanczos");
  registerLoop64f();
  kindsOf<Wyq8u>("8u", 0);
  kindsOf<Wyq8u>("8u", 1);
  kindsOf<Wyq8u>("8u", 2);
  kindsOf<Wyq16u>("16u", 0);
  kindsOf<Wyq16s>("16s", 0);
  kindsOf<Wyq32f>("32f", 0);
  kindsOf<Wyq32f>("32f", 2);
  registerSmoothCases();
}

#else

void registerRemapCases() {
  skip("Remap", "OpenCV");
  registerLoop64f();
  registerSmoothCases();
}

#endif

}  // namespace

const CaseSource kRemapCases(registerRemapCases);

}  // namespace wyq::bench
