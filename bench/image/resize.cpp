// Nearest, linear and super-sampling resizing against OpenCV (one thread): cv::resize with INTER_NEAREST
// (8u C1, C3, C4, 16u C1, 32f C1; OpenCV picks its source pixels by another rule), INTER_LINEAR (8u, 32f
// and 64f in C1, C3, C4, 16u and 16s C1; other weights) and INTER_AREA (8u, 16u, 16s, 32f in C1, C3, C4;
// reductions only), and the cubic (B = 0, C = 1/2, the float tables and the 8u fixed-point ones) and
// three-lobe Lanczos resizes against INTER_CUBIC (another cubic) and INTER_LANCZOS4 (eight taps against
// six, for information), sources of 1920 x 1080, 640 x 480 and 64 x 64 to a half, a third, four fifths and
// two thirds of their size, and of 960 x 540, 320 x 240 and 64 x 64 to twice it (a 3840 x 2160 destination
// of 12-byte pixels or more would not fit a bench buffer), as one tile. A case's size is the source's bytes.
//
// OpenCV computes other results (its own source positions for nearest, fixed-point weights for 8u, other
// kernels for cubic and Lanczos): each row says how far apart the two are on a 29 x 17 check source
// (integers over their whole range, reals 0 ... 255). The nearest and linear cases, super-sampling of 32f
// one and four channels at 2:1 and the float cubic and Lanczos doubling of 16-bit pixels also race a plain
// loop of wyq's own arithmetic (the same bits, checked).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include <xmmintrin.h>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

struct Scale {
  const char* name;
  int num, den;
};
constexpr Scale kScales[] = {{"half", 1, 2},  {"third", 1, 3},     {"fourfifths", 4, 5},
                             {"twothirds", 2, 3}, {"twice", 2, 1}};

struct Prepared {
  std::vector<uint8_t> spec, buf;
};

// The 640 x 480 and the large source of a scale: the whole image for reductions; for enlargements the one
// whose destination is the whole image, so that every destination of up to 32-byte pixels fits one bench
// buffer.
Size2D vgaSource(const Scale& sc) { return sc.num > sc.den ? Size2D{320, 240} : Size2D{640, 480}; }
Size2D largeSource(const Scale& sc) { return sc.num > sc.den ? Size2D{960, 540} : Size2D{1920, 1080}; }
// A case's sizes: the source bytes of the region, the 640 x 480 source and the large source.
Sizes sourceBytes(int px, const Scale& sc) {
  const Size2D v = vgaSource(sc), l = largeSource(sc);
  return {size_t{64} * 64 * px, size_t(v.width) * v.height * px, size_t(l.width) * l.height * px};
}
// The source and destination of a case of `bytes`.
// The start-up check runs on a 29 x 17 source (odd sides; twice it in 32-byte pixels fits a check slot).
void shapesOf(size_t bytes, int px, const Scale& sc, Size2D& src, Size2D& dst) {
  const Size2D v = vgaSource(sc);
  src = forCheck(bytes)                            ? Size2D{29, 17}
        : bytes == size_t{64} * 64 * px            ? Size2D{64, 64}
        : bytes == size_t(v.width) * v.height * px ? v
                                                   : largeSource(sc);
  dst = {src.width * sc.num / sc.den, src.height * sc.num / sc.den};
  if (size_t(dst.width) * dst.height * px > kBufferBytes) std::abort();
}

// How far OpenCV's result may be from wyq's, in the element's units, by interpolation and type: bounds
// above the largest differences the check finds (each row prints its own; on the check data 8u linear 1,
// 32f linear 2e-4, cubic and Lanczos 8u 28, 16u 7,710, 32f 20). Nearest takes other source pixels (any
// value), the 8u linear, cubic and Lanczos resizes round fixed-point weights, the others use other
// kernels or positions.
template <class T>
Verify againstOpenCv(const std::string& interp) {
  const bool real = std::is_floating_point_v<T>;
  const double range = double(std::numeric_limits<T>::max()) - std::numeric_limits<T>::min();
  const double tol = interp == "Nearest" ? (real ? 255 : range)
               : interp == "Linear"  ? (real ? 1e-3 : sizeof(T) == 1 ? 1 : 2)
               : interp == "Super"   ? (real ? 1e-3 : 1)
                                     : (real ? 64 : sizeof(T) == 1 ? 64 : 16384);
  return real ? withFill(differentOn<T>(tol), &fillPixels<T>) : differentOn<T>(tol);
}

// The nearest rule: source index ceil((2i + 1) src / (2 dst)) - 1 on each axis.
std::vector<int32_t> nearestAxis(int src, int dst) {
  std::vector<int32_t> t(dst);
  for (int i = 0; i < dst; ++i) {
    const int64_t n = (2 * int64_t{i} + 1) * src, d = 2 * int64_t{dst};
    t[i] = static_cast<int32_t>((n + d - 1) / d - 1);
  }
  return t;
}

// The linear rule: x = (i + 0.5) * ratio - 0.5 in double (the ratio of the reduced periods), taps floor(x)
// and the next, clamped to the source (the replicated border), the fraction x - floor(x) in the working
// precision.
template <class V>
struct LinearAxis {
  std::vector<int32_t> i0, i1;
  std::vector<V> w;
};
template <class V>
LinearAxis<V> linearAxis(int src, int dst) {
  const int g = std::gcd(src, dst);
  const double ratio = static_cast<double>(src / g) / static_cast<double>(dst / g);
  LinearAxis<V> a{std::vector<int32_t>(dst), std::vector<int32_t>(dst), std::vector<V>(dst)};
  for (int i = 0; i < dst; ++i) {
    const double x = (i + 0.5) * ratio - 0.5, f = std::floor(x);
    const int k = static_cast<int>(f);
    a.i0[i] = std::clamp(k, 0, src - 1);
    a.i1[i] = std::clamp(k + 1, 0, src - 1);
    a.w[i] = static_cast<V>(x - f);
  }
  return a;
}

// Nearest as a plain loop: each pixel's elements copied as bit patterns.
template <class T, int C>
auto plainNearest(Size2D s, Size2D d) {
  using U = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
  auto ix = std::make_shared<std::vector<int32_t>>(nearestAxis(s.width, d.width));
  auto iy = std::make_shared<std::vector<int32_t>>(nearestAxis(s.height, d.height));
  const U* a = reinterpret_cast<const U*>(src());
  U* o = reinterpret_cast<U*>(dst());
  return [=] {
    const int32_t* __restrict x = ix->data();
    for (int y = 0; y < d.height; ++y) {
      const U* __restrict r = a + static_cast<size_t>((*iy)[y]) * s.width * C;
      U* __restrict out = o + static_cast<size_t>(y) * d.width * C;
      for (int j = 0; j < d.width; ++j)
        for (int c = 0; c < C; ++c) out[j * C + c] = r[x[j] * C + c];
    }
  };
}

// The two filtered source rows of a destination row, y0 in top and y1 in bottom, each source row filtered
// once while the rows advance (have0 and have1 name the rows the buffers hold, -1 none).
template <class B, class Filter>
void holdRows(B*& top, B*& bottom, int& have0, int& have1, int y0, int y1, Filter& filter) {
  if (have0 != y0) {
    if (have1 == y0) {
      std::swap(top, bottom);
      std::swap(have0, have1);
    } else {
      filter(top, y0);
      have0 = y0;
    }
  }
  if (have1 != y1) {
    filter(bottom, y1);
    have1 = y1;
  }
}

// Linear as a plain loop of wyq's arithmetic: each source row filtered once into a buffer, l + w (r - l),
// then each destination row t + w (b - t) from its two rows, integers converted to the nearest (ties to
// even) and saturated; 16-bit sources at exactly 2:1 on both axes take the exact 2 x 2 mean, rounded to
// the nearest with ties to even, as wyq does.
template <class T, int C>
auto plainLinear(Size2D s, Size2D d) {
  using V = std::conditional_t<std::is_same_v<T, double>, double, float>;
  auto ax = std::make_shared<LinearAxis<V>>(linearAxis<V>(s.width, d.width));
  auto ay = std::make_shared<LinearAxis<V>>(linearAxis<V>(s.height, d.height));
  const size_t n = static_cast<size_t>(d.width) * C;
  auto rows = std::make_shared<std::vector<V>>(2 * n);
  const T* a = reinterpret_cast<const T*>(src());
  T* o = reinterpret_cast<T*>(dst());
  const bool mean = sizeof(T) == 2 && s.width == 2 * d.width && s.height == 2 * d.height;
  return [=] {
    T* out = o;
    if (mean) {
      for (int y = 0; y < d.height; ++y, out += n) {
        const T* __restrict r0 = a + static_cast<size_t>(2 * y) * s.width * C;
        const T* __restrict r1 = r0 + static_cast<size_t>(s.width) * C;
        for (int j = 0; j < d.width; ++j)
          for (int c = 0; c < C; ++c) {
            const int k = 2 * j * C + c;
            const int32_t sum = r0[k] + r0[k + C] + r1[k] + r1[k + C];
            out[j * C + c] = static_cast<T>((sum + 1 + ((sum >> 2) & 1)) >> 2);
          }
      }
      return;
    }
    V* top = rows->data();
    V* bottom = top + n;
    int have0 = -1, have1 = -1;
    auto filter = [&](V* __restrict to, int sy) {
      const T* __restrict r = a + static_cast<size_t>(sy) * s.width * C;
      const int32_t* __restrict i0 = ax->i0.data();
      const int32_t* __restrict i1 = ax->i1.data();
      const V* __restrict w = ax->w.data();
      for (int j = 0; j < d.width; ++j)
        for (int c = 0; c < C; ++c) {
          const V l = static_cast<V>(r[i0[j] * C + c]), rr = static_cast<V>(r[i1[j] * C + c]);
          to[j * C + c] = l + w[j] * (rr - l);
        }
    };
    for (int y = 0; y < d.height; ++y, out += n) {
      const int y0 = ay->i0[y], y1 = ay->i1[y];
      holdRows(top, bottom, have0, have1, y0, y1, filter);
      const V wy = ay->w[y];
      const V* __restrict t = top;
      const V* __restrict b = bottom;
      T* __restrict to = out;
      for (size_t k = 0; k < n; ++k) {
        const V v = t[k] + wy * (b[k] - t[k]);
        if constexpr (std::is_floating_point_v<T>) {
          to[k] = static_cast<T>(v);
        } else {
          const long q = std::lrint(v);
          constexpr long lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
          to[k] = static_cast<T>(q < lo ? lo : q > hi ? hi : q);
        }
      }
    }
  };
}

// The 8u linear resize as a plain loop of its 14-bit arithmetic: weights w = (x - floor(x)) 16384 + 1e-7
// truncated; inside, rows (a (16384 - w) + b w + 128) >> 8, then columns (t0 (16384 - m) + t1 m + 2^19) >> 20
// clamped; rows whose taps leave the source (the top and bottom strips) interpolate the edge row along x,
// columns whose taps leave it (the left and right strips) along y, each (B + 8192) >> 14, a tap outside
// moved onto the edge pixel.
template <int C>
auto plainLinear8u(Size2D s, Size2D d) {
  struct Axis {
    std::vector<int32_t> idx, w;
  };
  auto axis = [](int src, int dst) {
    const int g = std::gcd(src, dst);
    const double ratio = static_cast<double>(src / g) / static_cast<double>(dst / g);
    Axis a{std::vector<int32_t>(dst), std::vector<int32_t>(dst)};
    for (int i = 0; i < dst; ++i) {
      const double x = (i + 0.5) * ratio - 0.5, f = std::floor(x);
      a.idx[i] = static_cast<int32_t>(f);
      a.w[i] = static_cast<int32_t>((x - f) * 16384.0 + 1e-7);
    }
    return a;
  };
  auto ax = std::make_shared<Axis>(axis(s.width, d.width));
  auto ay = std::make_shared<Axis>(axis(s.height, d.height));
  int lx = 0, rx = d.width;  // the inner columns
  while (lx < d.width && ax->idx[lx] < 0) ++lx;
  while (rx > lx && ax->idx[rx - 1] >= s.width - 1) --rx;
  const size_t n = static_cast<size_t>(d.width) * C;
  auto rows = std::make_shared<std::vector<int32_t>>(2 * n);
  const uint8_t* a = src();
  uint8_t* o = dst();
  return [=] {
    const size_t rowElems = static_cast<size_t>(s.width) * C;
    const int32_t* __restrict xi = ax->idx.data();
    const int32_t* __restrict xw = ax->w.data();
    auto tap = [&](int32_t i) { return i < 0 ? 0 : i > s.width - 1 ? s.width - 1 : i; };
    int32_t* top = rows->data();
    int32_t* bottom = top + n;
    int have0 = -1, have1 = -1;
    auto filter = [&](int32_t* __restrict to, int sy) {
      const uint8_t* __restrict r = a + static_cast<size_t>(sy) * rowElems;
      for (int j = lx; j < rx; ++j)
        for (int c = 0; c < C; ++c)
          to[j * C + c] = (r[xi[j] * C + c] * (16384 - xw[j]) + r[(xi[j] + 1) * C + c] * xw[j] + 128) >> 8;
    };
    for (int y = 0; y < d.height; ++y) {
      uint8_t* __restrict out = o + static_cast<size_t>(y) * n;
      const int32_t yi = ay->idx[y], m = ay->w[y];
      if (yi < 0 || yi >= s.height - 1) {
        const uint8_t* r = a + static_cast<size_t>(yi < 0 ? 0 : s.height - 1) * rowElems;
        for (int j = 0; j < d.width; ++j) {
          int32_t i0 = xi[j], i1 = i0 + 1;
          if (i0 < 0 || i0 >= s.width - 1) i0 = i1 = tap(i0);
          for (int c = 0; c < C; ++c)
            out[j * C + c] =
                static_cast<uint8_t>((r[i0 * C + c] * (16384 - xw[j]) + r[i1 * C + c] * xw[j] + 8192) >> 14);
        }
        continue;
      }
      holdRows(top, bottom, have0, have1, yi, yi + 1, filter);
      const int32_t* __restrict t = top;
      const int32_t* __restrict b = bottom;
      for (size_t k = static_cast<size_t>(lx) * C; k < static_cast<size_t>(rx) * C; ++k) {
        const int32_t v = (t[k] * (16384 - m) + b[k] * m + 524288) >> 20;
        out[k] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      }
      const uint8_t* r0 = a + static_cast<size_t>(yi) * rowElems;
      const uint8_t* r1 = r0 + rowElems;
      auto side = [&](int j) {
        const int32_t e = tap(xi[j]);
        for (int c = 0; c < C; ++c) {
          const int32_t p = r0[e * C + c], q = r1[e * C + c];
          out[j * C + c] = static_cast<uint8_t>((p * 16384 + (q - p) * m + 8192) >> 14);
        }
      };
      for (int j = 0; j < lx; ++j) side(j);
      for (int j = rx; j < d.width; ++j) side(j);
    }
  };
}

// Super-sampling of 32f one or four channels at exactly 2:1 as a plain loop of wyq's arithmetic: each
// column of the pair summed from 0 as (0 + upper) + lower, times its overlap of 1; the two products added
// as the table sums add them (one channel: separate terms from 0; four: left to right from 0); the sum
// times the scale 1/4. (The compiler drops the products by 1, which changes a value only where denormal
// inputs are read as zero.)
template <int C>
auto plainSuperHalf32f(Size2D s, Size2D d) {
  const float* a = reinterpret_cast<const float*>(src());
  float* o = reinterpret_cast<float*>(dst());
  return [=] {
    for (int y = 0; y < d.height; ++y) {
      const float* __restrict r0 = a + static_cast<size_t>(2 * y) * s.width * C;
      const float* __restrict r1 = r0 + static_cast<size_t>(s.width) * C;
      float* __restrict out = o + static_cast<size_t>(y) * d.width * C;
      for (int j = 0; j < d.width; ++j) {
        for (int c = 0; c < C; ++c) {
          const float p0 = ((0.0f + r0[2 * C * j + c]) + r1[2 * C * j + c]) * 1.0f;
          const float p1 = ((0.0f + r0[2 * C * j + C + c]) + r1[2 * C * j + C + c]) * 1.0f;
          out[C * j + c] = (C == 1 ? (0.0f + p0) + (0.0f + p1) : (0.0f + p0) + p1) * 0.25f;
        }
      }
    }
  };
}

// One interpolation, type and layout at the three scales.
template <class T>
void resizeCases(const std::string& interp, const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const bool super = interp == "Super";
  const bool nearest = interp == "Nearest" || super;  // the super-sampling entries take the same arguments
  const std::string name = "wyqiResize" + interp + "_" + t + "_C" + std::to_string(ch) + "R";
  if (!wyqSymbol(name.c_str())) return;
  using NearestFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);
  using LinearFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*,
                                  const ResizeSpec*, Wyq8u*);
  const auto nfn = nearest ? wyqFunction<NearestFn>(name.c_str()) : nullptr;
  const auto lfn = nearest ? nullptr : wyqFunction<LinearFn>(name.c_str());
  const std::string sizeName = t == "64f" ? "wyqiResizeGetSize_64f" : "wyqiResizeGetSize_8u";
  const auto getSize = wyqFunction<decltype(&wyqiResizeGetSize_8u)>(sizeName.c_str());
  const auto bufSize = wyqFunction<decltype(&wyqiResizeGetBufferSize_8u)>(
      t == "64f" ? "wyqiResizeGetBufferSize_64f" : "wyqiResizeGetBufferSize_8u");
  const std::string initName = "wyqiResize" + interp + "Init_" + t;
  const auto init = wyqFunction<decltype(&wyqiResizeNearestInit_8u)>(initName.c_str());
  if (!getSize || !bufSize || !init) return;
  cv::setNumThreads(1);
  for (const Scale& sc : kScales) {
    if (super && sc.num > sc.den) continue;
    auto shapes = [=](size_t bytes, Size2D& src, Size2D& dst) { shapesOf(bytes, px, sc, src, dst); };
    auto sideOf = [=](auto shapesOf) {
      return [=](size_t bytes) {
          Size2D s, d;
          shapesOf(bytes, s, d);
          auto p = std::make_shared<Prepared>();
          int32_t specSize = 0, initSize = 0, b = 0;
          getSize(s, d, super ? ResizeSuper : nearest ? ResizeNearest : ResizeLinear, 0, &specSize, &initSize);
          p->spec.resize(specSize);
          auto* sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
          init(s, d, sp);
          bufSize(sp, d, ch, &b);
          p->buf.resize(b);
          const T* a = reinterpret_cast<const T*>(src());
          T* o = reinterpret_cast<T*>(dst());
          return [=] {
            if (nearest)
              nfn(a, s.width * px, o, d.width * px, {0, 0}, d, sp, p->buf.data());
            else
              lfn(a, s.width * px, o, d.width * px, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
          };
        };
    };
    const auto wyqSide = sideOf(shapes);
    const std::string caseName = "Resize" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + sc.name;
    registerPair(
        caseName, "opencv", wyqSide,
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
          cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
          cv::Mat o(d.height, d.width, type, dst(), static_cast<size_t>(d.width) * px);
          const int mode = super ? cv::INTER_AREA : nearest ? cv::INTER_NEAREST : cv::INTER_LINEAR;
          return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, mode); };
        },
        againstOpenCv<T>(interp), sourceBytes(px, sc));
    if (super) {
      // 32f one and four channels at exactly 2:1 also against the plain loop of its arithmetic, checked
      // to the bit on a 28 x 16 source (the check's usual odd sides are not 2:1).
      if constexpr (std::is_same_v<T, Wyq32f>) {
        if ((ch != 1 && ch != 4) || sc.num != 1 || sc.den != 2) continue;
        auto even = [=](size_t bytes, Size2D& s, Size2D& d) {
          if (forCheck(bytes)) s = {28, 16}, d = {14, 8};
          else shapes(bytes, s, d);
        };
        registerPair(
            caseName, "loop", sideOf(even),
            [=](size_t bytes) {
              Size2D s, d;
              even(bytes, s, d);
              return ch == 1 ? std::function<void()>(plainSuperHalf32f<1>(s, d))
                             : std::function<void()>(plainSuperHalf32f<4>(s, d));
            },
            exactOn<T>(), sourceBytes(px, sc));
      }
      continue;
    }
    registerPair(
        caseName, "loop", wyqSide,
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
          auto run = [&](auto c) -> std::function<void()> {
            constexpr int C = decltype(c)::value;
            if (nearest) return plainNearest<T, C>(s, d);
            if constexpr (std::is_same_v<T, Wyq8u>) return plainLinear8u<C>(s, d);
            else return plainLinear<T, C>(s, d);
          };
          return ch == 1 ? run(std::integral_constant<int, 1>{})
                 : ch == 3 ? run(std::integral_constant<int, 3>{})
                           : run(std::integral_constant<int, 4>{});
        },
        exactOn<T>(), sourceBytes(px, sc));
  }
}

// The float cubic (B = 0, C = 1/2) and three-lobe Lanczos resizes of integer pixels as a plain separable
// loop of wyq's arithmetic: per axis the centre index floor(x) and fraction x - floor(x) (single
// precision) of x = (i + 0.5) ratio - 0.5, the K weights of the fraction (the cubic in double from the
// single-precision distances; the Lanczos window sampled every 1/100, interpolated, divided by the sum, the
// first four as products by the refined reciprocal estimate); every source row filtered once, taps
// clamped to the source, the K products added in the order the row pass has for C channels; then the
// column sums in theirs, saturated by value and converted to the nearest.
template <class T, int C, int K>
struct PlainFour {
  struct Axis {
    std::vector<int32_t> at;  // K clamped source indices an output
    std::vector<float> w;     // K weights an output
  };
  Axis x, y;
  std::vector<float> rows;  // every source row filtered: height x (dst width x C)
  int dw = 0, dh = 0, sw = 0;
  static float rcpRefined(float s) {
    const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(s)));
    return (r + r) - (s * r) * r;
  }
  static Axis axis(int S, int D) {
    const int g = std::gcd(S, D);
    const double ratio = static_cast<double>(S / g) / static_cast<double>(D / g);
    float tbl[304];
    for (int k = 0; k < 304; ++k) {
      const double pi = 3.141592653589793, v = k / 100.0;
      auto sinc = [&](double u) { return u == 0.0 ? 1.0 : std::sin(pi * u) / (pi * u); };
      tbl[k] = k >= 300 ? 0.0f : k > 0 && k % 100 == 0 ? -0.0f : static_cast<float>(sinc(v) * sinc(v / 3));
    }
    Axis a;
    for (int i = 0; i < D; ++i) {
      const double c = (i + 0.5) * ratio - 0.5;
      const int idx = static_cast<int>(std::floor(c));
      const float t = static_cast<float>(c - idx);
      const float e = -static_cast<float>(K / 2 - 1) - t;
      float raw[K], sum = 0.0f;
      for (int k = 0; k < K; ++k) {
        a.at.push_back(std::clamp(idx - (K / 2 - 1) + k, 0, S - 1));
        const float u = e + static_cast<float>(k);
        if (K == 4) {
          const double d = u < 0.0f ? -u : u;
          a.w.push_back(static_cast<float>(d < 1.0   ? (1.5 * d - 2.5) * (d * d) + 1.0
                                           : d < 2.0 ? ((-0.5 * d + 2.5) * d - 4.0) * d + 2.0
                                                     : 0.0));
        } else {
          float v = 0.0f;
          if (u > -3.0f && u < 3.0f) {
            const float q = (u < 0.0f ? -u : u) * 100.0f;
            const int m = static_cast<int>(q);
            v = tbl[m] + (tbl[m + 1] - tbl[m]) * (q - static_cast<float>(m));
          }
          raw[k] = v;
          sum = k == 0 ? v : sum + v;
        }
      }
      if (K == 6) {
        const float r = rcpRefined(sum);
        for (int k = 0; k < K; ++k) a.w.push_back(k < 4 ? raw[k] * r : raw[k] / sum);
      }
    }
    return a;
  }
  PlainFour(Size2D s, Size2D d)
      : x(axis(s.width, d.width)), y(axis(s.height, d.height)), rows(size_t(s.height) * d.width * C),
        dw(d.width), dh(d.height), sw(s.width) {}
  static float rowSum(const float* t) {
    if constexpr (K == 4) return C == 1 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[1] + t[2]) + (t[3] + t[0]);
    else return C == 1 ? ((t[0] + t[4]) + (t[1] + t[5])) + (t[2] + t[3]) : (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
  }
  void run(const T* a, T* o, int sh) {
    const size_t n = size_t(dw) * C;
    for (int r = 0; r < sh; ++r) {
      const T* __restrict line = a + size_t(r) * sw * C;
      float* __restrict out = rows.data() + size_t(r) * n;
      for (int j = 0; j < dw; ++j)
        for (int c = 0; c < C; ++c) {
          float t[K];
          for (int k = 0; k < K; ++k) t[k] = x.w[size_t(j) * K + k] * static_cast<float>(line[x.at[size_t(j) * K + k] * C + c]);
          out[j * C + c] = rowSum(t);
        }
    }
    constexpr float lo = static_cast<float>(std::numeric_limits<T>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<T>::max());
    for (int i = 0; i < dh; ++i) {
      const float* v[K];
      for (int k = 0; k < K; ++k) v[k] = rows.data() + size_t(y.at[size_t(i) * K + k]) * n;
      const float* w = &y.w[size_t(i) * K];
      T* __restrict out = o + size_t(i) * n;
      for (size_t e = 0; e < n; ++e) {
        float t[K];
        for (int k = 0; k < K; ++k) t[k] = w[k] * v[k][e];
        const float sum = K == 4 ? (t[0] + t[1]) + (t[2] + t[3]) : (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
        const float q = !(sum == sum) ? lo : sum < lo ? lo : sum > hi ? hi : sum;
        out[e] = static_cast<T>(_mm_cvtss_si32(_mm_set_ss(q)));
      }
    }
  }
};

// The four- and six-tap resizes: "Cubic", "Lanczos", and "CubicFast" / "LanczosFast" (the 8u fixed-point
// tables through the _L entries and the fast hint).
template <class T>
void fourCases(const std::string& interp, const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const bool lanczos = interp.rfind("Lanczos", 0) == 0, fast = interp.find("Fast") != std::string::npos;
  const std::string base = lanczos ? "Lanczos" : "Cubic";
  const std::string name = "wyqiResize" + base + "_" + t + "_C" + std::to_string(ch) + "R" + (fast ? "_L" : "");
  if (!wyqSymbol(name.c_str())) return;
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*,
                            const ResizeSpec*, Wyq8u*);
  using FnL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, BorderWord, const T*,
                             const ResizeSpec*, Wyq8u*);
  const auto fn = fast ? nullptr : wyqFunction<Fn>(name.c_str());
  const auto fnL = fast ? wyqFunction<FnL>(name.c_str()) : nullptr;
  const auto getSize = wyqFunction<decltype(&wyqiResizeGetSize_8u)>("wyqiResizeGetSize_8u");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeGetBufferSize_8u)>("wyqiResizeGetBufferSize_8u");
  const auto getSizeL = wyqFunction<decltype(&wyqiResizeGetSize_L)>("wyqiResizeGetSize_L");
  const auto bufSizeL = wyqFunction<decltype(&wyqiResizeGetBufferSize_L)>("wyqiResizeGetBufferSize_L");
  const auto cubicInit = wyqFunction<decltype(&wyqiResizeCubicInit_8u)>(("wyqiResizeCubicInit_" + t).c_str());
  const auto lanczosInit =
      wyqFunction<decltype(&wyqiResizeLanczosInit_8u)>(("wyqiResizeLanczosInit_" + t).c_str());
  const auto cubicInitL = wyqFunction<decltype(&wyqiResizeCubicInit_8u_L)>("wyqiResizeCubicInit_8u_L");
  const auto lanczosInitL = wyqFunction<decltype(&wyqiResizeLanczosInit_8u_L)>("wyqiResizeLanczosInit_8u_L");
  if (!getSize || !bufSize || !getSizeL || !bufSizeL || !cubicInit || !lanczosInit || !cubicInitL || !lanczosInitL)
    return;
  cv::setNumThreads(1);
  for (const Scale& sc : kScales) {
    auto shapes = [=](size_t bytes, Size2D& src, Size2D& dst) { shapesOf(bytes, px, sc, src, dst); };
    registerPair(
        "Resize" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + sc.name, "opencv",
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
          auto p = std::make_shared<Prepared>();
          const ResizeInterp mode = lanczos ? ResizeLanczos : ResizeCubic;
          auto* sp = static_cast<ResizeSpec*>(nullptr);
          if (fast) {
            intptr_t specSize = 0, initSize = 0, b = 0;
            getSizeL({s.width, s.height}, {d.width, d.height}, Elem8u, mode, 0, &specSize, &initSize);
            p->spec.resize(specSize);
            std::vector<uint8_t> initBuf(initSize + 64);
            sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
            if (lanczos)
              lanczosInitL({s.width, s.height}, {d.width, d.height}, 3, HintFast, sp, initBuf.data());
            else
              cubicInitL({s.width, s.height}, {d.width, d.height}, 0.0f, 0.5f, HintFast, sp, initBuf.data());
            bufSizeL(sp, {d.width, d.height}, ch, &b);
            p->buf.resize(b);
          } else {
            int32_t specSize = 0, initSize = 0, b = 0;
            getSize(s, d, mode, 0, &specSize, &initSize);
            p->spec.resize(specSize);
            std::vector<uint8_t> initBuf(initSize + 64);
            sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
            if (lanczos)
              lanczosInit(s, d, 3, sp, initBuf.data());
            else
              cubicInit(s, d, 0.0f, 0.5f, sp, initBuf.data());
            bufSize(sp, d, ch, &b);
            p->buf.resize(b);
          }
          const T* a = reinterpret_cast<const T*>(src());
          T* o = reinterpret_cast<T*>(dst());
          return [=] {
            if (fast)
              fnL(a, s.width * px, o, d.width * px, {0, 0}, {d.width, d.height}, BorderRepl, nullptr, sp,
                  p->buf.data());
            else
              fn(a, s.width * px, o, d.width * px, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data());
          };
        },
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
          cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
          cv::Mat o(d.height, d.width, type, dst(), static_cast<size_t>(d.width) * px);
          const int mode = lanczos ? cv::INTER_LANCZOS4 : cv::INTER_CUBIC;
          return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, mode); };
        },
        againstOpenCv<T>(interp), sourceBytes(px, sc));
    // 16-bit doubling also against the plain loop of the float arithmetic (the same bits, checked).
    if constexpr (sizeof(T) == 2) {
      if (fast || sc.num != 2 || sc.den != 1) continue;
      const auto side = [=](size_t bytes) {
        Size2D s, d;
        shapes(bytes, s, d);
        auto p = std::make_shared<Prepared>();
        int32_t specSize = 0, initSize = 0, b = 0;
        getSize(s, d, lanczos ? ResizeLanczos : ResizeCubic, 0, &specSize, &initSize);
        p->spec.resize(specSize);
        std::vector<uint8_t> initBuf(initSize + 64);
        auto* sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
        if (lanczos) lanczosInit(s, d, 3, sp, initBuf.data());
        else cubicInit(s, d, 0.0f, 0.5f, sp, initBuf.data());
        bufSize(sp, d, ch, &b);
        p->buf.resize(b);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.width * px, o, d.width * px, {0, 0}, d, BorderRepl, nullptr, sp, p->buf.data()); };
      };
      registerPair(
          "Resize" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + sc.name, "loop", side,
          [=](size_t bytes) {
            Size2D s, d;
            shapes(bytes, s, d);
            auto run = [&](auto c, auto k) -> std::function<void()> {
              auto loop = std::make_shared<PlainFour<T, decltype(c)::value, decltype(k)::value>>(s, d);
              const T* a = reinterpret_cast<const T*>(src());
              T* o = reinterpret_cast<T*>(dst());
              const int sh = s.height;
              return [=] { loop->run(a, o, sh); };
            };
            using K4 = std::integral_constant<int, 4>;
            using K6 = std::integral_constant<int, 6>;
            using C1 = std::integral_constant<int, 1>;
            using C3 = std::integral_constant<int, 3>;
            using C4 = std::integral_constant<int, 4>;
            if (lanczos) return ch == 1 ? run(C1{}, K6{}) : ch == 3 ? run(C3{}, K6{}) : run(C4{}, K6{});
            return ch == 1 ? run(C1{}, K4{}) : ch == 3 ? run(C3{}, K4{}) : run(C4{}, K4{});
          },
          exactOn<T>(), sourceBytes(px, sc));
    }
  }
}

void registerResizeCases() {
  resizeCases<Wyq8u>("Nearest", "8u", 1);
  resizeCases<Wyq8u>("Nearest", "8u", 3);
  resizeCases<Wyq8u>("Nearest", "8u", 4);
  resizeCases<Wyq16u>("Nearest", "16u", 1);
  resizeCases<Wyq32f>("Nearest", "32f", 1);
  resizeCases<Wyq8u>("Linear", "8u", 1);
  resizeCases<Wyq8u>("Linear", "8u", 3);
  resizeCases<Wyq8u>("Linear", "8u", 4);
  resizeCases<Wyq16u>("Linear", "16u", 1);
  resizeCases<Wyq16s>("Linear", "16s", 1);
  for (int ch : {1, 3, 4}) {
    resizeCases<Wyq32f>("Linear", "32f", ch);
    resizeCases<Wyq64f>("Linear", "64f", ch);
  }
  for (int ch : {1, 3, 4}) {
    resizeCases<Wyq8u>("Super", "8u", ch);
    resizeCases<Wyq16u>("Super", "16u", ch);
    resizeCases<Wyq16s>("Super", "16s", ch);
    resizeCases<Wyq32f>("Super", "32f", ch);
  }
  for (const char* interp : {"Cubic", "Lanczos"})
    for (int ch : {1, 3, 4}) {
      fourCases<Wyq8u>(interp, "8u", ch);
      fourCases<Wyq16u>(interp, "16u", ch);
      fourCases<Wyq16s>(interp, "16s", ch);
      fourCases<Wyq32f>(interp, "32f", ch);
    }
  for (const char* interp : {"CubicFast", "LanczosFast"})
    for (int ch : {1, 3, 4}) fourCases<Wyq8u>(interp, "8u", ch);
}

#else

void registerResizeCases() { skip("Resize", "OpenCV"); }

#endif

}  // namespace

const CaseSource kResizeCases(registerResizeCases);

}  // namespace wyq::bench
