// Bilinear warps (forward and backward) and the quadrangle warp, nearest and linear interpolation, against a
// plain loop of the same formulas (per pixel: the map or its inverse, the range test, the nearest pixel or
// the four-tap blend, rounding), and against OpenCV's cv::remap (one thread, INTER_NEAREST or INTER_LINEAR,
// BORDER_TRANSPARENT) with float maps of the same transform built outside the timing, for information
// (fixed-point positions, not bit-equal). 8u C1, C3, 16u C1, 32f C1, C4. The bilinear map bends a w x h
// image by a tenth (X = 0.9 x + 0.1 x y / h, Y = 0.9 y + 0.1 x y / w); the quadrangle warp maps one bent
// quadrangle onto another. The cubic kinds (Lagrange on the quadrangle warp and on the forward warp of an
// affine map, a shear scaled by 0.9; Catmull-Rom on that affine map) against the same loop with sixteen
// taps, and against cv::remap INTER_CUBIC. Images of 1920 x 1080 and 64 x 64 with packed rows, source and
// destination the same size, warped whole. A case's size is the image's bytes.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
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

enum Kind { kBack, kForward, kQuad, kAffine };

// One transform at one size: the bilinear coefficients (backward: destination to source; forward: source
// to destination), and the two quadrangles.
struct Geometry {
  int w, h;
  double c[2][4];
  double sq[4][2], dq[4][2];
  // Inverse record of X = a x y + b x + c y + d, Y = e x y + f x + g y + k (as from the unit square to a
  // quadrangle, or the forward map): p x + q y = r eliminates x y.
  double a, b, cc, d, e, f, g, k;
};

Geometry geometryOf(int w, int h) {
  Geometry m{};
  m.w = w, m.h = h;
  const double c[2][4] = {{0.1 / h, 0.9, 0, 0}, {0.1 / w, 0, 0.9, 0}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) m.c[i][j] = c[i][j];
  const double W = w - 1, H = h - 1;
  const double sq[4][2] = {{0.05 * W, 0}, {W, 0.1 * H}, {0.9 * W, H}, {0, 0.9 * H}};
  const double dq[4][2] = {{0, 0}, {W, 0.05 * H}, {0.95 * W, H}, {0.05 * W, 0.95 * H}};
  for (int i = 0; i < 4; ++i) m.sq[i][0] = sq[i][0], m.sq[i][1] = sq[i][1], m.dq[i][0] = dq[i][0], m.dq[i][1] = dq[i][1];
  return m;
}

// Sets the inverse record of the map with coefficients a..k.
void setInverse(Geometry& m, double a, double b, double c, double d, double e, double f, double g, double k) {
  m.a = a, m.b = b, m.cc = c, m.d = d, m.e = e, m.f = f, m.g = g, m.k = k;
}

// (x, y) with X = a x y + b x + c y + d, Y alike, inside [0, xm] x [0, ym]; false where there is none.
inline bool invert(const Geometry& m, double X, double Y, double xm, double ym, double& x, double& y) {
  const double Xp = X - m.d, Yp = Y - m.k;
  const double p = m.e * m.b - m.a * m.f, q = m.e * m.cc - m.a * m.g, r = m.e * Xp - m.a * Yp;
  // q y = r - p x into X' = a x y + b x + c y: A x^2 + B x + C = 0.
  const double A = m.a * p, B = m.cc * p - m.a * r - m.b * q, C = q * Xp - m.cc * r;
  const double disc = B * B - 4 * A * C;
  if (disc < 0) return false;
  const double s = std::sqrt(disc), t = 1 / (2 * A);
  const double eps = 1e-9 * (xm + 1);
  for (double root : {(-B + s) * t, (-B - s) * t}) {
    if (!(root >= -eps && root <= xm + eps)) continue;
    const double yy = (r - p * root) / q;
    if (yy >= -eps && yy <= ym + eps) {
      x = root, y = yy;
      return true;
    }
  }
  return false;
}

// The source position read for destination pixel (x, y); false where the pixel is left as it is.
template <int K>
inline bool sourceOf(const Geometry& m, double x, double y, double& X, double& Y) {
  const double W = m.w - 1, H = m.h - 1;
  if constexpr (K == kBack) {
    X = m.c[0][0] * x * y + m.c[0][1] * x + m.c[0][2] * y + m.c[0][3];
    Y = m.c[1][0] * x * y + m.c[1][1] * x + m.c[1][2] * y + m.c[1][3];
    return X >= 0 && X <= W && Y >= 0 && Y <= H;
  } else if constexpr (K == kForward) {
    return invert(m, x, y, W, H, X, Y);
  } else if constexpr (K == kAffine) {
    // The forward map without its x y terms, inverted directly.
    const double b = m.c[0][1], c = m.c[0][2], f = m.c[1][1], g = m.c[1][2], det = b * g - c * f;
    const double u = x - m.c[0][3], v = y - m.c[1][3];
    X = (g * u - c * v) / det, Y = (b * v - f * u) / det;
    return X >= 0 && X <= W && Y >= 0 && Y <= H;
  } else {
    double u, v;
    if (!invert(m, x, y, 1, 1, u, v)) return false;
    const auto& q = m.sq;
    X = q[0][0] + u * (q[1][0] - q[0][0]) + v * (q[3][0] - q[0][0]) + u * v * (q[0][0] - q[1][0] + q[2][0] - q[3][0]);
    Y = q[0][1] + u * (q[1][1] - q[0][1]) + v * (q[3][1] - q[0][1]) + u * v * (q[0][1] - q[1][1] + q[2][1] - q[3][1]);
    return X >= 0 && X <= W && Y >= 0 && Y <= H;
  }
}

Geometry prepared(int kind, int w, int h) {
  Geometry m = geometryOf(w, h);
  if (kind == kAffine) {
    // A shear and a scale by 0.9: the forward warp's affine rows (no x y terms).
    const double c[2][4] = {{0, 0.9, 0.05, 0}, {0, -0.05, 0.9, 0.05 * w}};
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 4; ++j) m.c[i][j] = c[i][j];
  } else if (kind == kForward) {
    setInverse(m, m.c[0][0], m.c[0][1], m.c[0][2], m.c[0][3], m.c[1][0], m.c[1][1], m.c[1][2], m.c[1][3]);
  } else if (kind == kQuad) {
    const auto& q = m.dq;
    setInverse(m, q[0][0] - q[1][0] + q[2][0] - q[3][0], q[1][0] - q[0][0], q[3][0] - q[0][0], q[0][0],
               q[0][1] - q[1][1] + q[2][1] - q[3][1], q[1][1] - q[0][1], q[3][1] - q[0][1], q[0][1]);
  }
  return m;
}

// The plain loop: every destination pixel through sourceOf, then the nearest pixel (I 1), the four-tap
// blend (I 2) or the sixteen-tap cubic (I 4 Lagrange, 6 Catmull-Rom) of C channels.
template <int K, int I, class T, int C>
__attribute__((noinline)) void plainWarp(const T* __restrict s, T* __restrict o, const Geometry& m) {
  const int w = m.w, h = m.h;
  for (int y = 0; y < h; ++y) {
    T* row = o + static_cast<size_t>(y) * w * C;
    for (int x = 0; x < w; ++x) {
      double X, Y;
      if (!sourceOf<K>(m, x, y, X, Y)) continue;
      if constexpr (I == 1) {
        const T* p = s + (static_cast<size_t>(Y + 0.5) * w + static_cast<size_t>(X + 0.5)) * C;
        for (int ch = 0; ch < C; ++ch) row[x * C + ch] = p[ch];
        continue;
      }
      if constexpr (I == 4 || I == 6) {
        // Four taps from floor(X) - 1 held inside the image; Lagrange weights at those positions (4) or
        // the Catmull-Rom weights of the fraction (6); rows first, then the column; integers half up.
        auto taps = [](double v, int n, int at[4], double wt[4]) {
          const int f0 = static_cast<int>(std::floor(v)) - 1;
          int f = f0 < 0 ? 0 : f0 > n - 4 ? n - 4 : f0;
          for (int k = 0; k < 4; ++k) {
            // Lagrange: the four taps moved inside together; Catmull-Rom: each tap held inside alone.
            const int c = f0 + k;
            at[k] = I == 4 ? f + k : c < 0 ? 0 : c > n - 1 ? n - 1 : c;
          }
          if constexpr (I == 4) {
            for (int k = 0; k < 4; ++k) {
              double p = 1;
              for (int j = 0; j < 4; ++j)
                if (j != k) p *= (v - (f + j)) / double(k - j);
              wt[k] = p;
            }
          } else {
            const double t = v - (f0 + 1), t2 = t * t, t3 = t2 * t;
            wt[0] = -0.5 * t3 + t2 - 0.5 * t;
            wt[1] = 1.5 * t3 - 2.5 * t2 + 1;
            wt[2] = -1.5 * t3 + 2 * t2 + 0.5 * t;
            wt[3] = 0.5 * t3 - 0.5 * t2;
          }
        };
        int ax[4], ay[4];
        double wx[4], wy[4];
        taps(X, w, ax, wx);
        taps(Y, h, ay, wy);
        for (int ch = 0; ch < C; ++ch) {
          double v = 0;
          for (int i = 0; i < 4; ++i) {
            const T* p = s + static_cast<size_t>(ay[i]) * w * C + ch;
            const double r = ((wx[0] * p[ax[0] * C] + wx[1] * p[ax[1] * C]) + wx[2] * p[ax[2] * C]) + wx[3] * p[ax[3] * C];
            v += wy[i] * r;
          }
          if constexpr (std::is_floating_point_v<T>) {
            row[x * C + ch] = static_cast<T>(v);
          } else {
            const double hi = double(std::numeric_limits<T>::max());
            row[x * C + ch] = static_cast<T>(v < 0 ? 0 : v > hi ? hi : std::floor(v + 0.5));
          }
        }
        continue;
      }
      int x0 = static_cast<int>(X), y0 = static_cast<int>(Y);
      if (x0 > w - 2) x0 = w - 2;
      if (y0 > h - 2) y0 = h - 2;
      const double fx = X - x0, fy = Y - y0;
      const T* p0 = s + (static_cast<size_t>(y0) * w + x0) * C;
      const T* p1 = p0 + static_cast<size_t>(w) * C;
      for (int ch = 0; ch < C; ++ch) {
        const double top = p0[ch] + fx * (p0[ch + C] - p0[ch]), bot = p1[ch] + fx * (p1[ch + C] - p1[ch]);
        const double v = top + fy * (bot - top);
        if constexpr (std::is_floating_point_v<T>)
          row[x * C + ch] = static_cast<T>(v);
        else
          row[x * C + ch] = static_cast<T>(v + 0.5);
      }
    }
  }
}

template <class T>
constexpr const char* typeName() {
  return std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16u> ? "16u" : "32f";
}

using BilinearFn = StatusCode (*)(const void*, Size2D, int32_t, Rect2D, void*, int32_t, Rect2D, const double[2][4],
                                  int32_t, Wyq8u*);
using QuadFn = StatusCode (*)(const void*, Size2D, int32_t, Rect2D, const double[4][2], void*, int32_t, Rect2D,
                              const double[4][2], int32_t, Wyq8u*);

struct Held {
  Geometry m;
  std::vector<Wyq8u> buf;
};

Size2D shapeFor(size_t bytes, int px) {
  const ImageShape s = shapeOf(bytes, px);
  return {s.width, s.height};
}

// wyq's side of a case of kind K.
template <int K, int I, class T, int C>
auto wyqSide(void* fn) {
  constexpr int px = C * int(sizeof(T));
  return [=](size_t bytes) {
    const Size2D s = shapeFor(bytes, px);
    auto held = std::make_shared<Held>();
    held->m = prepared(K, s.width, s.height);
    const Rect2D roi{0, 0, s.width, s.height};
    int32_t size = 0;
    if constexpr (K == kQuad) {
      static const auto q = wyqFunction<decltype(&wyqiWarpBilinearQuadGetBufferSize)>(
          "wyqiWarpBilinearQuadGetBufferSize");
      if (q) q(s, roi, held->m.sq, roi, held->m.dq, I, &size);
    } else {
      static const auto b = wyqFunction<decltype(&wyqiWarpBilinearGetBufferSize)>("wyqiWarpBilinearGetBufferSize");
      if (b) b(s, roi, roi, K == kBack ? 1 : 0, held->m.c, I, &size);
    }
    held->buf.resize(size > 0 ? size : 64);
    const void* a = src();
    void* o = dst();
    return [=] {
      if constexpr (K == kQuad)
        reinterpret_cast<QuadFn>(fn)(a, s, s.width * px, roi, held->m.sq, o, s.width * px, roi, held->m.dq, I,
                                     held->buf.data());
      else
        reinterpret_cast<BilinearFn>(fn)(a, s, s.width * px, roi, o, s.width * px, roi, held->m.c, I,
                                         held->buf.data());
    };
  };
}

// The map of kind K as the check's pixel map (bothWritten): no point where the loop leaves the pixel.
template <int K>
struct KindMap {
  static bool point(int w, int h, int x, int y, double& X, double& Y) {
    return sourceOf<K>(prepared(K, w, h), x, y, X, Y);
  }
};

// The remap rows' check, over the pixels both sides write (the transparent border; points within 2 source pixels of the
// edges left out, 3 for cubic). OpenCV rounds the float maps to 1/32 pixel and blends by fixed-point or table weights;
// a point 1/64 off per axis moves a linear result by 1/64 of a neighbour difference each: 8u within 2 * 255 / 64 + 1
// (rounding) = 9, 16u 2 * 65535 / 64 + 1 = 2049, 32f (the check's values of either sign up to 2^24) 2 * 2^25 / 64 =
// 2^20. Nearest: OpenCV rounds ties to even, the library and the loop half up, so a pick at a half may be the other
// neighbour, any value apart: points within 1/256 of a half are counted apart (on the check one pixel of the backward
// map, none of the others), every other pick is the same pixel. Cubic: OpenCV's kernel is Keys' a = -0.75, not Lagrange
// or Catmull-Rom; on pixels 0 ... 255 their 16 weights differ by at most 0.33 in sum (the largest over the fractions),
// 84, and the 1/64-pixel points add at most 2 * 3 * 1.375 * 255 / 64 = 33 (the weights' slopes sum to 3, the other
// axis's weights to 1.375): 118 with the rounding.
template <int K, int I, class T, int C>
Verify remapCheck() {
  constexpr int w = kCheck.width, h = kCheck.height, margin = I == 1 || I == 2 ? 2 : 3;
  constexpr bool real = std::is_floating_point_v<T>;
  constexpr double range = double(std::numeric_limits<T>::max()) - double(std::numeric_limits<T>::lowest());
  if constexpr (I == 1) return bothWritten<T, C, w, h, KindMap<K>, margin, 256>(differentOn<T>(0));
  if constexpr (I == 2)
    return bothWritten<T, C, w, h, KindMap<K>, margin>(differentOn<T>(real ? 0x1p20 : 2 * range / 64 + 1));
  return bothWritten<T, C, w, h, KindMap<K>, margin>(pixelsApart<T>(118));
}

template <int K, int I, class T, int C>
void kindCases(const char* stem, const Verify& verify) {
  constexpr int px = C * int(sizeof(T));
  const std::string name = std::string("wyqi") + stem + "_" + typeName<T>() + "_C" + std::to_string(C) + "R";
  void* fn = wyqSymbol(name.c_str());
  if (!fn) return;
  const std::string label = std::string(stem) + "_" + typeName<T>() + "_C" + std::to_string(C) + "R" +
                            (I == 1 ? "_nearest" : I == 2 ? "_linear" : I == 4 ? "_cubic" : "_cr") +
                            (K == kAffine ? "_affine" : "");
  const Sizes sizes{size_t{64} * 64 * px, size_t{1920} * 1080 * px};
  registerPair(
      label, "loop", wyqSide<K, I, T, C>(fn),
      [=](size_t bytes) {
        const Size2D s = shapeFor(bytes, px);
        auto m = std::make_shared<Geometry>(prepared(K, s.width, s.height));
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { plainWarp<K, I, T, C>(a, o, *m); };
      },
      verify, sizes);
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  registerPair(
      label + "_remap", "opencv", wyqSide<K, I, T, C>(fn),
      [=](size_t bytes) {
        const Size2D s = shapeFor(bytes, px);
        const Geometry m = prepared(K, s.width, s.height);
        auto maps = std::make_shared<std::vector<float>>(size_t{2} * s.width * s.height);
        float* mx = maps->data();
        float* my = mx + size_t(s.width) * s.height;
        for (int y = 0; y < s.height; ++y)
          for (int x = 0; x < s.width; ++x) {
            double X = -1, Y = -1;
            if (!sourceOf<K>(m, x, y, X, Y)) X = Y = -1;
            mx[size_t(y) * s.width + x] = float(X), my[size_t(y) * s.width + x] = float(Y);
          }
        const int depth = std::is_same_v<T, Wyq8u> ? CV_8U : std::is_same_v<T, Wyq16u> ? CV_16U : CV_32F;
        const int type = CV_MAKETYPE(depth, C);
        cv::Mat a(s.height, s.width, type, src(), size_t(s.width) * px);
        cv::Mat o(s.height, s.width, type, dst(), size_t(s.width) * px);
        cv::Mat cx(s.height, s.width, CV_32FC1, mx), cy(s.height, s.width, CV_32FC1, my);
        return [=]() mutable {
          cv::remap(a, o, cx, cy, I == 1 ? cv::INTER_NEAREST : I == 2 ? cv::INTER_LINEAR : cv::INTER_CUBIC,
                    cv::BORDER_TRANSPARENT);
          (void)maps;
        };
      },
      remapCheck<K, I, T, C>(), sizes);
#else
  skip(label + "_remap", "OpenCV");
#endif
}

template <class T, int C>
void typeCases() {
  // Nearest and linear against the plain loop, checked at start-up. The forward and quadrangle nearest
  // kinds pick the same pixels; the backward one picks a neighbour at 4 of the check's pixels (a position
  // within the rounding of a half, the loop's map in double): points within 1/256 of a half are counted
  // apart, every other pick is the same pixel. Linear results are a unit apart at most for
  // integers and up to 42 for 32f on the check's values (up to 2^24): 128, as the cubic kinds.
  const Verify nearestBack = bothWritten<T, C, kCheck.width, kCheck.height, KindMap<kBack>, 0, 256>(differentOn<T>(0));
  const Verify linear = differentOn<T>(std::is_floating_point_v<T> ? 128 : 1);
  kindCases<kBack, 1, T, C>("WarpBilinearBack", nearestBack);
  kindCases<kBack, 2, T, C>("WarpBilinearBack", linear);
  kindCases<kForward, 1, T, C>("WarpBilinear", exactOn<T>());
  kindCases<kForward, 2, T, C>("WarpBilinear", linear);
  kindCases<kQuad, 1, T, C>("WarpBilinearQuad", exactOn<T>());
  kindCases<kQuad, 2, T, C>("WarpBilinearQuad", linear);
  // The cubic kinds against the plain loop, checked at start-up: the loop's double-precision weights and
  // sums move integer results by a unit at most and 32f ones by up to 70 on the check's values (up to 2^24;
  // the library's single-precision weights). OpenCV's remap rows: remapCheck.
  const Verify cubic = differentOn<T>(std::is_floating_point_v<T> ? 128 : 1);
  kindCases<kQuad, 4, T, C>("WarpBilinearQuad", cubic);
  kindCases<kAffine, 6, T, C>("WarpBilinear", cubic);
  kindCases<kAffine, 4, T, C>("WarpBilinear", cubic);
}

void registerWarpBilinearCases() {
  typeCases<Wyq8u, 1>();
  typeCases<Wyq8u, 3>();
  typeCases<Wyq16u, 1>();
  typeCases<Wyq32f, 1>();
  typeCases<Wyq32f, 4>();
}

}  // namespace

const CaseSource kWarpBilinearCases(registerWarpBilinearCases);

}  // namespace wyq::bench
