// Nearest and linear affine warps against OpenCV (one thread): cv::warpAffine with WARP_INVERSE_MAP and
// INTER_NEAREST or INTER_LINEAR (OpenCV interpolates in fixed point: the rows say how far), BORDER_CONSTANT,
// BORDER_REPLICATE and BORDER_TRANSPARENT, on 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3 and 64f C1 (linear
// also 16u and 16s C3 and C4, 32f C4).
// Maps: a rotation by 30 degrees about the centre (the general path), a scale by 0.75 (the shift/scale
// path of linear 16u, 16s and 32f) and an integer shift (the whole-pixel shift). Cubic (B = 0, C = 0.75
// against INTER_CUBIC) on 8u C1, C3, 16u C1 and 32f C1, constant and replicate borders: the rotation and a
// magnification by 1.5 (the cubic shift/scale path). The nearest and linear rotation and scale rows with
// the constant and replicate borders on 8u C1, C3, C4, 16u and 32f also race a plain loop of the same
// rules (PlainAffine). Destinations of 1920 x 1080,
// 640 x 480 and 64 x 64, each the same size as its source, warped as one tile. A case's size is the source's bytes.
//
// The general cubic rows (a rotation by 30 degrees with scale 0.9, B = 0, C = 0.75) against a plain loop
// of the same arithmetic compiled for the build (one result to the bit, checked once at start-up on
// random pixels) on 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3 and 64f C1 with the constant, replicate and
// transparent borders; OpenCV's INTER_CUBIC beside it for information (a tabulated kernel, other values: on
// the check's pixels 0 ... 255 up to 5.2 apart; each constant and replicate row says it on its own data).
#include <immintrin.h>

#include <cmath>
#include <cstring>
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

template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
         : std::is_same_v<T, Wyq32f> ? Elem32f : Elem64f;
}

// ---- the general cubic rows against a plain loop ----

constexpr double kCubicB = 0, kCubicC = 0.75;

// Destination-to-source coefficients of the rotation by 30 degrees with scale 0.9 about the centre.
void rotScaleCoeffs(int w, int h, double c[2][3]) {
  const double a = 30 * M_PI / 180, cs = std::cos(a) / 0.9, sn = std::sin(a) / 0.9, cx = (w - 1) / 2.0,
               cy = (h - 1) / 2.0;
  c[0][0] = cs, c[0][1] = -sn, c[0][2] = cx - cs * cx + sn * cy;
  c[1][0] = sn, c[1][1] = cs, c[1][2] = cy - sn * cx - cs * cy;
}

// The cubic warp as a user writing it from its definition would: per destination row the range of pixels
// the border writes (the constant border: points within -2 .. W + 1 by -2 .. H + 1, the rest the border
// value; the transparent one: points within the source, the rest untouched; the replicate one: every
// pixel), the point carried by one addition per pixel from the range's first pixel and the row terms by
// one per row (recomputed per row in double), then per pixel the floor, the flushed fraction powers, the
// eight weights ((M0 + M1 t) + M2 t^2) + M3 t^3 and the 16-term blend in the library's order (each row
// ((v0 w0 + v1 w1) + v2 w2) + v3 w3, then the rows alike), rounded in the current mode and saturated.
template <class T, int C>
struct PlainCubic {
  using A = std::conditional_t<sizeof(T) == 8, double, float>;
  static constexpr bool kInt = !std::is_floating_point_v<T>;
  int W, H, kind;
  double c[6];
  A m[4][4];
  T border[C];

  PlainCubic(int w, int h, int k, const double cf[2][3], const double* value) : W(w), H(h), kind(k) {
    for (int i = 0; i < 6; ++i) c[i] = cf[i / 3][i % 3];
    const double B = kCubicB, Cc = kCubicC;
    const A a0 = A(0.16666666666666666 * B), a1 = A((0.5 * B) + Cc), a2 = A(Cc + ((0.5 * B) + Cc));
    const A a3 = A((-0.16666666666666666 * B) - Cc), a4 = A((-0.3333333333333333 * B) + 1);
    const A a5 = A(((B - 3) + B) + Cc), a6 = A(((-1.5 * B) + 2) - Cc), a7 = A((((2.5 * B) - 3) + Cc) + Cc), a8 = A(Cc);
    const A t[4][4] = {{a0, a4, a0, 0}, {-a1, 0, a1, 0}, {a2, a5, -a7, -a8}, {a3, a6, -a6, -a3}};
    std::memcpy(m, t, sizeof m);
    for (int k2 = 0; k2 < C; ++k2) border[k2] = static_cast<T>(value[k2]);
  }

  static int floorOf(double v) {
    if (v < 0 && v >= -0x1p-54) return 0;  // the split's two roundings
    if (v == -1.0 + 0x1p-53) return -2;
    return static_cast<int>(std::floor(v));
  }
  void weights(A t, A w[4]) const {
    constexpr bool d = sizeof(A) == 8;
    const A th0 = d ? A(1e-32) : A(1e-16f), th1 = d ? A(1e-16) : A(1e-8f), th2 = d ? A(2.1544e-11) : A(4.6416e-6f);
    if (!(std::fabs(t) > th0)) t = 0;
    const A at = std::fabs(t), t2 = at > th1 ? t * t : A(0), t3 = at > th2 ? (t * t) * t : A(0);
    for (int j = 0; j < 4; ++j) w[j] = ((m[0][j] + m[1][j] * t) + m[2][j] * t2) + m[3][j] * t3;
  }
  static T store(A r) {
    if constexpr (!kInt) {
      return static_cast<T>(r);
    } else {
      const int i = _mm_cvtss_si32(_mm_set_ss(r));
      constexpr int lo = std::is_signed_v<T> ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
      return static_cast<T>(i < lo ? lo : i > hi ? hi : i);
    }
  }
  void pixel(const T* src, intptr_t ss, double xs, double ys, T* d) const {
    const int kx = floorOf(xs), ky = floorOf(ys);
    A wx[4], wy[4];
    weights(static_cast<A>(xs - kx), wx);
    weights(static_cast<A>(ys - ky), wy);
    const T* p[4][4];
    if (kx >= 1 && kx <= W - 3 && ky >= 1 && ky <= H - 3) {
      const T* q = src + (ky - 1) * ss + (kx - 1) * C;
      for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 4; ++j) p[r][j] = q + r * ss + j * C;
    } else {
      for (int r = 0; r < 4; ++r) {
        int y = ky - 1 + r;
        const bool yin = y >= 0 && y < H;
        y = y < 0 ? 0 : y >= H ? H - 1 : y;
        for (int j = 0; j < 4; ++j) {
          int x = kx - 1 + j;
          const bool xin = x >= 0 && x < W;
          x = x < 0 ? 0 : x >= W ? W - 1 : x;
          p[r][j] = kind == 6 && !(xin && yin) ? border : src + y * ss + x * C;
        }
      }
    }
    for (int k = 0; k < C; ++k) {
      A h[4];
      for (int r = 0; r < 4; ++r)
        h[r] = ((A(p[r][0][k]) * wx[0] + A(p[r][1][k]) * wx[1]) + A(p[r][2][k]) * wx[2]) + A(p[r][3][k]) * wx[3];
      d[k] = store(((h[0] * wy[0] + h[1] * wy[1]) + h[2] * wy[2]) + h[3] * wy[3]);
    }
  }
  // The pixels of a row whose points lie in lo .. hiX by lo .. hiY, x0 > x1 when none.
  void range(double rx, double ry, int dw, double lo, double hiX, double hiY, int& x0, int& x1) const {
    double a = 0, b = dw - 1;
    auto axis = [&](double k, double r0, double hi) {
      if (k == 0) {
        if (!(r0 >= lo && r0 <= hi)) a = 1, b = 0;
        return;
      }
      double u = (lo - r0) / k, v = (hi - r0) / k;
      if (u > v) std::swap(u, v);
      a = std::max(a, std::ceil(u) - 1), b = std::min(b, std::floor(v) + 1);
    };
    axis(c[0], rx, hiX);
    axis(c[3], ry, hiY);
    auto inside = [&](int x) {
      const double xs = c[0] * x + rx, ys = c[3] * x + ry;
      return xs >= lo && xs <= hiX && ys >= lo && ys <= hiY;
    };
    x0 = static_cast<int>(std::max(a, 0.0)), x1 = static_cast<int>(std::min(b, dw - 1.0));
    while (x0 <= x1 && !inside(x0)) ++x0;
    while (x1 >= x0 && !inside(x1)) --x1;
  }
  void run(const T* src, intptr_t ss, T* dst, intptr_t ds, int dw, int dh) const {
    const double lo = kind == 6 ? -2 : 0, hiX = kind == 6 ? W + 1.0 : W - 1.0, hiY = kind == 6 ? H + 1.0 : H - 1.0;
    bool started = kind == 1;
    double rx = c[2], ry = c[5];
    for (int y = 0; y < dh; ++y) {
      if (!started || sizeof(T) == 8) rx = c[1] * y + c[2], ry = y * c[4] + c[5];
      T* row = dst + y * ds;
      int x0 = 0, x1 = dw - 1;
      if (kind != 1) range(rx, ry, dw, lo, hiX, hiY, x0, x1);
      if (kind == 6)
        for (int x = 0; x < dw; ++x)
          if (x < x0 || x > x1) std::memcpy(row + x * C, border, sizeof border);
      double xs = c[0] * x0 + rx, ys = c[3] * x0 + ry;
      for (int x = x0; x <= x1; ++x, xs += c[0], ys += c[3]) pixel(src, ss, xs, ys, row + x * C);
      started = started || x0 <= x1;
      rx += c[1], ry += c[4];
    }
  }
};

// The rotation with scale as the check's pixel map (bothWritten).
struct RotScaleMap {
  static bool point(int w, int h, int x, int y, double& X, double& Y) {
    double c[2][3];
    rotScaleCoeffs(w, h, c);
    X = c[0][0] * x + c[0][1] * y + c[0][2], Y = c[1][0] * x + c[1][1] * y + c[1][2];
    return true;
  }
};

struct CubicSpec {
  std::vector<uint8_t> spec, buf, init;
};

template <class T>
using WarpFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);

// A cubic spec for a w x h image mapped to itself; null when the build lacks the entries.
template <class T>
std::shared_ptr<CubicSpec> cubicSpec(Size2D s, const double c[2][3], int ch, int word, const double* value) {
  const auto getSize = wyqFunction<decltype(&wyqiWarpAffineGetSize)>("wyqiWarpAffineGetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiWarpGetBufferSize)>("wyqiWarpGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiWarpAffineCubicInit)>("wyqiWarpAffineCubicInit");
  if (!getSize || !bufSize || !init) return nullptr;
  auto p = std::make_shared<CubicSpec>();
  int32_t specSize = 0, initSize = 0, bs = 0;
  getSize(s, s, elemOf<T>(), c, WarpCubic, WarpBackward, BorderWord(word), &specSize, &initSize);
  p->spec.resize(specSize);
  p->init.resize(initSize + 64);
  auto* sp = reinterpret_cast<WarpSpec*>(p->spec.data());
  if (init(s, s, elemOf<T>(), c, WarpBackward, ch, kCubicB, kCubicC, BorderWord(word), value, 0, sp, p->init.data()) < 0)
    return nullptr;
  bufSize(sp, s, &bs);
  p->buf.resize(bs > 0 ? bs : 64);
  return p;
}

constexpr struct {
  const char* name;
  int word;
} kPlainBorders[] = {{"const", BorderConst}, {"repl", BorderRepl}, {"transp", BorderTransp}};
constexpr double kBorderValue[4] = {1, 2, 3, 4};

// Both sides once on a 64 x 64 image of random pixels (integers over their range, reals in -1000 .. 1000)
// into destinations holding one pattern: true when every byte agrees.
template <class T, int C>
bool plainAgrees(WarpFn<T> fn, int word) {
  const Size2D s{64, 64};
  double c[2][3];
  rotScaleCoeffs(s.width, s.height, c);
  const auto p = cubicSpec<T>(s, c, C, word, kBorderValue);
  if (!p) return false;
  const size_t n = size_t{64} * 64 * C;
  std::vector<T> a(n), o1(n), o2(n);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (T& v : a) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    if constexpr (std::is_floating_point_v<T>) v = static_cast<T>(static_cast<double>(x >> 11) * 0x1p-53 * 2000 - 1000);
    else v = static_cast<T>(x >> 32);
  }
  std::memset(o1.data(), 0x5A, n * sizeof(T));
  std::memset(o2.data(), 0x5A, n * sizeof(T));
  const int32_t step = 64 * C * static_cast<int32_t>(sizeof(T));
  fn(a.data(), step, o1.data(), step, {0, 0}, s, reinterpret_cast<const WarpSpec*>(p->spec.data()), p->buf.data());
  PlainCubic<T, C>(64, 64, word, c, kBorderValue).run(a.data(), 64 * C, o2.data(), 64 * C, 64, 64);
  return std::memcmp(o1.data(), o2.data(), n * sizeof(T)) == 0;
}

template <class T, int C>
void plainCubicCases(const std::string& t) {
  const std::string fnName = "wyqiWarpAffineCubic_" + t + "_C" + std::to_string(C) + "R";
  if (!wyqSymbol(fnName.c_str())) return;
  const auto fn = wyqFunction<WarpFn<T>>(fnName.c_str());
  constexpr int px = C * static_cast<int>(sizeof(T));
  for (const auto& b : kPlainBorders) {
    const std::string name = "WarpAffineCubic_" + t + "_C" + std::to_string(C) + "R_rot30s09_" + b.name;
    if (!plainAgrees<T, C>(fn, b.word)) {
      skip(name + " (plain loop)", "the plain loop's result differs from wyq's");
      continue;
    }
    // The shape a size stands for and its map.
    auto shape = [=](size_t bytes, double c[2][3]) {
      const ImageShape is = shapeOf(bytes, px);
      const Size2D s{is.width, is.height};
      rotScaleCoeffs(s.width, s.height, c);
      return s;
    };
    const int word = b.word;
    auto wyqSide = [=](size_t bytes) {
      double c[2][3];
      const Size2D s = shape(bytes, c);
      const auto p = cubicSpec<T>(s, c, C, word, kBorderValue);
      const T* a = reinterpret_cast<const T*>(src());
      T* o = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.width * px, o, s.width * px, {0, 0}, s, reinterpret_cast<const WarpSpec*>(p->spec.data()), p->buf.data()); };
    };
    registerPair(
        name, "plain loop", wyqSide,
        [=](size_t bytes) {
          double c[2][3];
          const Size2D s = shape(bytes, c);
          auto loop = std::make_shared<PlainCubic<T, C>>(s.width, s.height, word, c, kBorderValue);
          const T* a = reinterpret_cast<const T*>(src());
          T* o = reinterpret_cast<T*>(dst());
          return [=] { loop->run(a, s.width * C, o, s.width * C, s.width, s.height); };
        },
        exactOn<T>(), imageSizes(px));
#ifdef WYQ_HAVE_OPENCV4
    cv::setNumThreads(1);
    const int cvBorder = word == BorderConst ? cv::BORDER_CONSTANT : word == BorderRepl ? cv::BORDER_REPLICATE
                                                                                          : cv::BORDER_TRANSPARENT;
    registerPair(
        name, "opencv", wyqSide,
        [=](size_t bytes) {
          double c[2][3];
          const Size2D s = shape(bytes, c);
          const int type = CV_MAKETYPE(cvDepth<T>(), C);
          cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
          cv::Mat o(s.height, s.width, type, dst(), static_cast<size_t>(s.width) * px);
          const cv::Mat M = (cv::Mat_<double>(2, 3) << c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2]);
          return [=]() mutable {
            cv::warpAffine(a, o, M, o.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cvBorder, cv::Scalar(1, 2, 3, 4));
          };
        },
        // Transparent: each side leaves its own edge pixels unwritten (OpenCV every point with a tap
        // outside), so the check compares the pixels both write, within the same 8.
        word == BorderTransp ? bothWritten<T, C, kCheck.width, kCheck.height, RotScaleMap, 3>(pixelsApart<T>(8))
                             : pixelsApartEachRow<T>(8, 0),
        imageSizes(px));
#endif
  }
}

void registerPlainCubicCases() {
  plainCubicCases<Wyq8u, 1>("8u");
  plainCubicCases<Wyq8u, 3>("8u");
  plainCubicCases<Wyq8u, 4>("8u");
  plainCubicCases<Wyq16u, 1>("16u");
  plainCubicCases<Wyq16s, 1>("16s");
  plainCubicCases<Wyq32f, 1>("32f");
  plainCubicCases<Wyq32f, 3>("32f");
  plainCubicCases<Wyq64f, 1>("64f");
}

#ifdef WYQ_HAVE_OPENCV4

struct Map {
  const char* name;
  int kind;  // 0 rotation, 1 scale, 2 shift
};
constexpr Map kMaps[] = {{"rot30", 0}, {"scale075", 1}, {"shift", 2}};
constexpr Map kCubicMaps[] = {{"rot30", 0}, {"scale15", 3}};
struct Border {
  const char* name;
  int word, cv;
};
constexpr Border kBorders[] = {{"const", BorderConst, cv::BORDER_CONSTANT},
                               {"repl", BorderRepl, cv::BORDER_REPLICATE},
                               {"transp", BorderTransp, cv::BORDER_TRANSPARENT}};

// Destination-to-source coefficients of a map for a w x h image.
void coeffsOf(int kind, int w, int h, double c[2][3]) {
  if (kind == 0) {
    const double a = 30 * M_PI / 180, cs = std::cos(a), sn = std::sin(a), cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    c[0][0] = cs, c[0][1] = -sn, c[0][2] = cx - cs * cx + sn * cy;
    c[1][0] = sn, c[1][1] = cs, c[1][2] = cy - sn * cx - cs * cy;
  } else if (kind == 1) {
    c[0][0] = 0.75, c[0][1] = 0, c[0][2] = 0.5, c[1][0] = 0, c[1][1] = 0.75, c[1][2] = 0.5;
  } else if (kind == 3) {
    c[0][0] = 1 / 1.5, c[0][1] = 0, c[0][2] = 0.25, c[1][0] = 0, c[1][1] = 1 / 1.5, c[1][2] = 0.25;
  } else {
    c[0][0] = 1, c[0][1] = 0, c[0][2] = 7, c[1][0] = 0, c[1][1] = 1, c[1][2] = 5;
  }
}

struct Prepared {
  std::vector<uint8_t> spec, buf, init;
};

// A map of coeffsOf as the check's pixel map (bothWritten).
template <int Kind>
struct AffineMap {
  static bool point(int w, int h, int x, int y, double& X, double& Y) {
    double c[2][3];
    coeffsOf(Kind, w, h, c);
    X = c[0][0] * x + c[0][1] * y + c[0][2], Y = c[1][0] * x + c[1][1] * y + c[1][2];
    return true;
  }
};

// A check over the map's pixels (bothWritten): with Margin 2 the transparent rows' (nearest and linear points
// within 2 source pixels of the edges left out); with TieDen 256 the nearest rows' (points within 1/256 of a
// half pixel counted apart).
template <class T, int C, int Margin, int TieDen, bool TruncEdge = false>
Verify affineCheck(int kind, const Verify& v) {
  constexpr int w = kCheck.width, h = kCheck.height;
  return kind == 0   ? bothWritten<T, C, w, h, AffineMap<0>, Margin, TieDen, TruncEdge>(v)
         : kind == 1 ? bothWritten<T, C, w, h, AffineMap<1>, Margin, TieDen, TruncEdge>(v)
                     : bothWritten<T, C, w, h, AffineMap<2>, Margin, TieDen, TruncEdge>(v);
}
template <class T, int Margin, int TieDen>
Verify affineCheck(int ch, int kind, const Verify& v) {
  return ch == 1   ? affineCheck<T, 1, Margin, TieDen>(kind, v)
         : ch == 3 ? affineCheck<T, 3, Margin, TieDen>(kind, v)
                   : affineCheck<T, 4, Margin, TieDen>(kind, v);
}

// The nearest and linear warps as a user would write them from the rules, compiled for the build: per row
// the point from the row terms (c1 y + c2, c4 y + c5) and then one addition per pixel, the nearest pixel
// at trunc(x + 1/2) toward zero, the linear taps from floor(x) with single-precision fractions and the
// blend top = (tr - tl) fx + tl, top + fy ((br - bl) fx - top + bl); the constant border gives the border
// value to every tap outside the source, the replicate border clamps each tap. Integer results rounded in
// the current mode and saturated.
template <class T, int C, bool Linear, bool Repl>
struct PlainAffine {
  int W, H;
  double c[6];
  T border[C];
  PlainAffine(int w, int h, const double cf[2][3], const double* value) : W(w), H(h) {
    for (int i = 0; i < 6; ++i) c[i] = cf[i / 3][i % 3];
    for (int k = 0; k < C; ++k) border[k] = static_cast<T>(value[k]);
  }
  static T store(float r) {
    if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(r);
    } else {
      const int i = _mm_cvtss_si32(_mm_set_ss(r));
      constexpr int lo = std::is_signed_v<T> ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
      return static_cast<T>(i < lo ? lo : i > hi ? hi : i);
    }
  }
  const T* tap(const T* s, intptr_t ss, int x, int y) const {
    if constexpr (Repl) {
      x = x < 0 ? 0 : x >= W ? W - 1 : x;
      y = y < 0 ? 0 : y >= H ? H - 1 : y;
    } else if (x < 0 || y < 0 || x >= W || y >= H) {
      return border;
    }
    return s + y * ss + x * C;
  }
  void run(const T* s, intptr_t ss, T* o, intptr_t ds, int dw, int dh) const {
    for (int y = 0; y < dh; ++y) {
      T* row = o + y * ds;
      double xs = c[1] * y + c[2], ys = c[4] * y + c[5];
      for (int x = 0; x < dw; ++x, xs += c[0], ys += c[3]) {
        T* d = row + x * C;
        if constexpr (!Linear) {
          const double fx = std::fmin(std::fmax(xs + 0.5, -4.0), W + 4.0), fy = std::fmin(std::fmax(ys + 0.5, -4.0), H + 4.0);
          const T* p = tap(s, ss, static_cast<int>(fx), static_cast<int>(fy));
          for (int k = 0; k < C; ++k) d[k] = p[k];
        } else {
          const double cx = std::fmin(std::fmax(xs, -4.0), W + 4.0), cy = std::fmin(std::fmax(ys, -4.0), H + 4.0);
          const double flx = std::floor(cx), fly = std::floor(cy);
          const int ix = static_cast<int>(flx), iy = static_cast<int>(fly);
          const float fx = static_cast<float>(cx - flx), fy = static_cast<float>(cy - fly);
          const T *tl = tap(s, ss, ix, iy), *tr = tap(s, ss, ix + 1, iy), *bl = tap(s, ss, ix, iy + 1),
                  *br = tap(s, ss, ix + 1, iy + 1);
          for (int k = 0; k < C; ++k) {
            const float top = (float(tr[k]) - float(tl[k])) * fx + float(tl[k]);
            d[k] = store(top + fy * (((float(br[k]) - float(bl[k])) * fx - top) + float(bl[k])));
          }
        }
      }
    }
  }
};

// How far OpenCV's results are on the check data (integers over their range, reals of either sign up to
// 2^24): it takes the points to 1/32 pixel and blends with fixed-point or table weights; the largest
// differences the check finds, rounded up, are linear 8u 6 (16-bit 1,240, 32f and 64f 6.6e5), cubic 8u 6
// (16u 1,460, 32f and 64f 4.5e5). Nearest rounds the point at 1/1024 pixel: points within that rounding of
// a half pixel (the rotation's centre column, sin 30 degrees = 1/2) may pick the other neighbour, any value
// apart; those are counted apart (affineCheck with TieDen 256) and every other pick is the same pixel.
template <class T>
double cvTolerance(const std::string& interp) {
  if (interp == "Nearest") return 0;
  return std::is_floating_point_v<T> ? 1e6 : sizeof(T) == 1 ? 8 : 1600;
}

// The loop's agreement: linear integer results to the bit; 32f within 4 on values up to 2^24 (the library's
// border kernels blend some edge points in other orders); nearest the same pixels but at near-ties, which
// are counted apart (see cvTolerance: the library carries the point by sums from each row's first written
// column). With the constant border the loop's pick, truncated toward zero, also reads the edge pixel for
// points within -1.5 ... -0.5, where the library (and OpenCV) give the border value: a looser rule of the
// loop's, those pixels counted apart as well.
template <class T, int C, bool Repl>
Verify plainVerify(bool linear, int kind) {
  if (linear) return std::is_floating_point_v<T> ? differentOn<T>(4) : exactOn<T>();
  return affineCheck<T, C, 0, 256, !Repl>(kind, differentOn<T>(0));
}

// The plain-loop row of a nearest or linear case (the rotation and the scale maps, constant and replicate
// borders), checked at start-up within the border kernels' differences.
template <class T, int C, bool Linear, bool Repl, class Side>
void plainAffineRow(const std::string& row, int kind, Side wyqSide) {
  constexpr int px = C * static_cast<int>(sizeof(T));
  registerPair(
      row, "loop", wyqSide,
      [=](size_t bytes) {
        const ImageShape is = shapeOf(bytes, px);
        double c[2][3];
        coeffsOf(kind, is.width, is.height, c);
        auto loop = std::make_shared<PlainAffine<T, C, Linear, Repl>>(is.width, is.height, c, kBorderValue);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { loop->run(a, is.width * C, o, is.width * C, is.width, is.height); };
      },
      plainVerify<T, C, Repl>(Linear, kind), imageSizes(px));
}
template <class T, int C, class Side>
void plainAffineRows(const std::string& row, bool nearest, bool repl, int kind, Side wyqSide) {
  if (nearest) repl ? plainAffineRow<T, C, false, true>(row, kind, wyqSide) : plainAffineRow<T, C, false, false>(row, kind, wyqSide);
  else repl ? plainAffineRow<T, C, true, true>(row, kind, wyqSide) : plainAffineRow<T, C, true, false>(row, kind, wyqSide);
}

template <class T>
void warpCases(const std::string& interp, const std::string& t, int ch, const Verify& verify = Verify{}) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const bool nearest = interp == "Nearest", cubic = interp == "Cubic";
  const std::string name = "wyqiWarpAffine" + interp + "_" + t + "_C" + std::to_string(ch) + "R";
  if (!wyqSymbol(name.c_str())) return;
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const WarpSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(name.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiWarpAffineGetSize)>("wyqiWarpAffineGetSize");
  const auto bufSize = wyqFunction<decltype(&wyqiWarpGetBufferSize)>("wyqiWarpGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiWarpAffineLinearInit)>(nearest ? "wyqiWarpAffineNearestInit"
                                                                              : "wyqiWarpAffineLinearInit");
  const auto cubicInit = wyqFunction<decltype(&wyqiWarpAffineCubicInit)>("wyqiWarpAffineCubicInit");
  if (!fn || !getSize || !bufSize || !init || !cubicInit) return;
  cv::setNumThreads(1);
  const std::vector<Map> maps = cubic ? std::vector<Map>(std::begin(kCubicMaps), std::end(kCubicMaps))
                                      : std::vector<Map>(std::begin(kMaps), std::end(kMaps));
  for (const Map& m : maps)
    for (const Border& b : kBorders) {
      if (cubic && b.word == BorderTransp) continue;
      auto shape = [=](size_t bytes) {
        const ImageShape s = shapeOf(bytes, px);
        return Size2D{s.width, s.height};
      };
      // Transparent: the two sides leave different edge pixels unwritten; the check compares the rest.
      const Verify checked = verify.diff ? verify : differentOn<T>(cvTolerance<T>(interp));
      const std::string row = "WarpAffine" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + m.name + "_" + b.name;
      auto wyqSide = [=](size_t bytes) {
            const Size2D s = shape(bytes);
            double c[2][3];
            coeffsOf(m.kind, s.width, s.height, c);
            auto p = std::make_shared<Prepared>();
            const double value[4] = {1, 2, 3, 4};
            int32_t specSize = 0, initSize = 0, bs = 0;
            const int32_t mode = nearest ? WarpNearest : cubic ? WarpCubic : WarpLinear;
            getSize(s, s, elemOf<T>(), c, WarpInterp(mode), WarpBackward, b.word, &specSize, &initSize);
            p->spec.resize(specSize);
            p->init.resize(initSize + 64);
            auto* sp = reinterpret_cast<WarpSpec*>(p->spec.data());
            if (cubic)
              cubicInit(s, s, elemOf<T>(), c, WarpBackward, ch, 0, 0.75, b.word, value, 0, sp, p->init.data());
            else
              init(s, s, elemOf<T>(), c, WarpBackward, ch, b.word, value, 0, sp);
            bufSize(sp, s, &bs);
            p->buf.resize(bs > 0 ? bs : 64);
            const T* a = reinterpret_cast<const T*>(src());
            T* o = reinterpret_cast<T*>(dst());
            return [=] { fn(a, s.width * px, o, s.width * px, {0, 0}, s, sp, p->buf.data()); };
          };
      registerPair(
          row, "opencv", wyqSide,
          [=](size_t bytes) {
            const Size2D s = shape(bytes);
            double c[2][3];
            coeffsOf(m.kind, s.width, s.height, c);
            cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
            cv::Mat o(s.height, s.width, type, dst(), static_cast<size_t>(s.width) * px);
            const cv::Mat M = (cv::Mat_<double>(2, 3) << c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2]);
            const int flags =
                (nearest ? cv::INTER_NEAREST : cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR) | cv::WARP_INVERSE_MAP;
            const cv::Scalar value(1, 2, 3, 4);
            const int border = b.cv;
            return [=]() mutable { cv::warpAffine(a, o, M, o.size(), flags, border, value); };
          },
          b.word == BorderTransp ? (nearest ? affineCheck<T, 2, 256>(ch, m.kind, checked)
                                            : affineCheck<T, 2, 0>(ch, m.kind, checked))
          : nearest              ? affineCheck<T, 0, 256>(ch, m.kind, checked)
                                 : checked,
          imageSizes(px));
      if (!cubic && b.word != BorderTransp && (m.kind == 0 || m.kind == 1) && !std::is_same_v<T, Wyq16s> &&
          sizeof(T) != 8)
        ch == 1 ? plainAffineRows<T, 1>(row, nearest, b.word == BorderRepl, m.kind, wyqSide)
        : ch == 3 ? plainAffineRows<T, 3>(row, nearest, b.word == BorderRepl, m.kind, wyqSide)
                  : plainAffineRows<T, 4>(row, nearest, b.word == BorderRepl, m.kind, wyqSide);
    }
}

void registerWarpCases() {
  for (const char* interp : {"Nearest", "Linear"}) {
    warpCases<Wyq8u>(interp, "8u", 1);
    warpCases<Wyq8u>(interp, "8u", 3);
    warpCases<Wyq8u>(interp, "8u", 4);
    warpCases<Wyq16u>(interp, "16u", 1);
    warpCases<Wyq16s>(interp, "16s", 1);
    warpCases<Wyq32f>(interp, "32f", 1);
    warpCases<Wyq32f>(interp, "32f", 3);
    warpCases<Wyq64f>(interp, "64f", 1);
  }
  // The multi-channel linear rows of the 16-bit and 32f members.
  for (int ch : {3, 4}) {
    warpCases<Wyq16u>("Linear", "16u", ch);
    warpCases<Wyq16s>("Linear", "16s", ch);
  }
  warpCases<Wyq32f>("Linear", "32f", 4);
  warpCases<Wyq8u>("Cubic", "8u", 1);
  warpCases<Wyq8u>("Cubic", "8u", 3);
  warpCases<Wyq16u>("Cubic", "16u", 1);
  warpCases<Wyq32f>("Cubic", "32f", 1);
  // 64f: the cubic rows and the multi-channel linear rows, checked at start-up with the constant and
  // replicate borders. OpenCV takes its positions to 1/32 pixel and its weights from tables, which on the
  // check's noise (values up to 2^24 of either sign) moves an output by up to 6.6e5. The transparent
  // border is not checked: the two sides leave different edge pixels untouched, and those hold the check's
  // destination pattern, arbitrary doubles up to 1e308.
  warpCases<Wyq64f>("Cubic", "64f", 1, differentOn<Wyq64f>(1e6));
  warpCases<Wyq64f>("Linear", "64f", 3, differentOn<Wyq64f>(1e6));
  warpCases<Wyq64f>("Linear", "64f", 4, differentOn<Wyq64f>(1e6));
  registerPlainCubicCases();
}

#else

void registerWarpCases() {
  skip("WarpAffine (OpenCV rivals)", "OpenCV");
  registerPlainCubicCases();
}

#endif

}  // namespace

const CaseSource kWarpCases(registerWarpCases);

}  // namespace wyq::bench
