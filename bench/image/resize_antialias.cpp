// Antialiasing resizing, one tile, replicated borders. Enlargements (640 x 360 to 1920 x 1080, 64 x 64 to
// 128 x 128) by the linear, cubic and three-lobe Lanczos specs against OpenCV's INTER_LINEAR, INTER_CUBIC
// and INTER_LANCZOS4 (one thread; other filters, so results differ), the linear ones of bytes also against
// the plain loop below (the same bits, checked); reductions (1920 x 1080 to half, a
// third and a quarter, 64 x 64 to half) by the linear spec against a plain separable loop with the same
// taps compiled for the build, and against INTER_AREA for information (another filter: each row says how far
// apart the results are; on the check's random pixels up to 53 at half). A case's size is the source's bytes.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

struct Shape {
  Size2D src, dst;
};

struct Prepared {
  std::vector<uint8_t> spec, buf;
};

template <class T>
using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*, const ResizeSpec*,
                          Wyq8u*);

// The spec and work buffer of one filter (2 linear, 6 cubic Catmull-Rom, 16 Lanczos with 3 lobes).
std::shared_ptr<Prepared> prepare(int interp, Shape s, int ch) {
  auto p = std::make_shared<Prepared>();
  const auto getSize = wyqFunction<decltype(&wyqiResizeGetSize_8u)>("wyqiResizeGetSize_8u");
  const auto bufSize = wyqFunction<decltype(&wyqiResizeGetBufferSize_8u)>("wyqiResizeGetBufferSize_8u");
  int32_t specSize = 0, initSize = 0, b = 0;
  getSize(s.src, s.dst, interp, 1, &specSize, &initSize);
  p->spec.resize(specSize);
  std::vector<uint8_t> init(initSize);
  auto* sp = reinterpret_cast<ResizeSpec*>(p->spec.data());
  if (interp == ResizeLinear) {
    wyqFunction<decltype(&wyqiResizeAntialiasingLinearInit)>("wyqiResizeAntialiasingLinearInit")(s.src, s.dst, sp,
                                                                                                  init.data());
  } else if (interp == ResizeCubic) {
    wyqFunction<decltype(&wyqiResizeAntialiasingCubicInit)>("wyqiResizeAntialiasingCubicInit")(s.src, s.dst, 0.0f,
                                                                                                0.5f, sp, init.data());
  } else {
    wyqFunction<decltype(&wyqiResizeAntialiasingLanczosInit)>("wyqiResizeAntialiasingLanczosInit")(s.src, s.dst, 3, sp,
                                                                                                    init.data());
  }
  bufSize(sp, s.dst, ch, &b);
  p->buf.resize(b);
  return p;
}

// The linear (triangle) filter as a plain separable loop of C channels: per-axis tables built once, then
// for every destination row the vertical taps summed into a source-wide float row and the horizontal taps
// over it.
template <int C>
struct Plain {
  struct Axis {
    int r;
    std::vector<int> first;  // first tap, clamped into the source by the taps' own clamp below
    std::vector<float> w;
  };
  Axis x, y;
  std::vector<float> row;
  static Axis axis(int src, int dst) {
    Axis a;
    const double ratio = static_cast<double>(src) / dst, scale = dst < src ? 1.0 / ratio : 1.0;
    a.r = dst < src ? static_cast<int>(std::ceil(ratio)) : 1;
    for (int i = 0; i < dst; ++i) {
      const double s = (i + 0.5) * ratio - 0.5;
      const int idx = static_cast<int>(std::floor(s));
      a.first.push_back(idx - a.r + 1);
      float sum = 0;
      const size_t at = a.w.size();
      for (int t = 0; t < 2 * a.r; ++t) {
        const double d = std::fabs((idx - a.r + 1 + t - s) * scale);
        a.w.push_back(static_cast<float>(d < 1 ? 1 - d : 0));
        sum += a.w.back();
      }
      for (int t = 0; t < 2 * a.r; ++t) a.w[at + t] /= sum;
    }
    return a;
  }
  Plain(Shape s) : x(axis(s.src.width, s.dst.width)), y(axis(s.src.height, s.dst.height)), row(size_t(s.src.width) * C) {}
  void run(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh) {
    auto clampTo = [](int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
    const int n = sw * C;
    for (int i = 0; i < dh; ++i) {
      for (int q = 0; q < n; ++q) row[q] = 0;
      for (int k = 0; k < 2 * y.r; ++k) {
        const uint8_t* line = src + static_cast<ptrdiff_t>(clampTo(y.first[i] + k, sh)) * n;
        const float wk = y.w[static_cast<size_t>(2 * y.r) * i + k];
        for (int q = 0; q < n; ++q) row[q] += wk * line[q];
      }
      for (int j = 0; j < dw; ++j)
        for (int c = 0; c < C; ++c) {
          float v = 0;
          for (int t = 0; t < 2 * x.r; ++t)
            v += x.w[static_cast<size_t>(2 * x.r) * j + t] * row[clampTo(x.first[j] + t, sw) * C + c];
          dst[(static_cast<ptrdiff_t>(i) * dw + j) * C + c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lrint(v));
        }
    }
  }
};

#ifdef WYQ_HAVE_OPENCV4

// The small source (twice its size) for a case of its bytes, the large one (three times) otherwise.
Shape shapeOf(size_t bytes, int px, Size2D small, Size2D large) {
  const bool isSmall = bytes == static_cast<size_t>(small.width) * small.height * px;
  const Size2D s = isSmall ? small : large;
  const int k = isSmall ? 2 : 3;
  return {s, Size2D{s.width * k, s.height * k}};
}

// The enlargements' output: 4 times the source's bytes from the small source (64 x 64, at most 16 KiB), 9
// times from the large one.
size_t upOutput(size_t bytes) { return bytes * (bytes <= size_t{64} * 64 * 4 ? 4 : 9); }

// The enlargements' check on pixels 0 ... 255 (the check enlarges by 2: fractions 1/4 and 3/4), each row
// also saying how far apart the sides are on its own data. Linear: the same triangle filter, OpenCV's 8u
// weights in 11-bit fixed point (exact at quarters), so integers a rounding apart (1) and 32f sums of
// exact products in other orders (16 units in the last place of 255, 2^-12). Cubic: OpenCV's kernel is
// Keys' a = -0.75, the spec's Catmull-Rom a = -0.5: over any fractions their 16 weights differ by at most
// 0.33 in sum, 84 on these values, + 1 rounding + 2 for OpenCV's 11-bit weights: 87. Lanczos: OpenCV's has
// 4 lobes (64 taps), the spec's 3: at most 0.56 in sum (fractions 1/2), 142, + 3 alike: 145.
template <class T>
Verify upCheck(int interp) {
  const double tolerance = interp == ResizeLinear ? (std::is_floating_point_v<T> ? 0x1p-12 : 1)
                           : interp == ResizeCubic ? 87
                                                   : 145;
  return onEachRow(pixelsApart<T>(tolerance), &upOutput);
}

template <class T>
void againstOpenCv(const std::string& filter, int interp, int cvMode, const std::string& t, int ch, Size2D small,
                   Size2D large, const std::string& scale) {
  const std::string name = "wyqiResizeAntialiasing_" + t + "_C" + std::to_string(ch) + "R";
  if (!wyqSymbol(name.c_str())) return;
  const auto fn = wyqFunction<Fn<T>>(name.c_str());
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  cv::setNumThreads(1);
  // The start-up check's shape: a 29 x 17 source to twice its size.
  const auto loopShape = [=](size_t bytes) {
    return forCheck(bytes) ? Shape{{29, 17}, {58, 34}} : shapeOf(bytes, px, small, large);
  };
  registerPair(
      "ResizeAntialiasing" + filter + "_" + t + "_C" + std::to_string(ch) + "R_" + scale, "opencv",
      [=](size_t bytes) {
        const Shape s = loopShape(bytes);
        auto p = prepare(interp, s, ch);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] {
          fn(a, s.src.width * px, o, s.dst.width * px, {0, 0}, s.dst, BorderRepl, nullptr,
             reinterpret_cast<const ResizeSpec*>(p->spec.data()), p->buf.data());
        };
      },
      [=](size_t bytes) {
        const Shape s = loopShape(bytes);
        cv::Mat a(s.src.height, s.src.width, type, src(), static_cast<size_t>(s.src.width) * px);
        cv::Mat o(s.dst.height, s.dst.width, type, dst(), static_cast<size_t>(s.dst.width) * px);
        return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, cvMode); };
      },
      upCheck<T>(interp),
      {static_cast<size_t>(small.width) * small.height * px, static_cast<size_t>(large.width) * large.height * px});
  // The linear filter of bytes also against the plain loop of its arithmetic, checked to the bit on a
  // 29 x 17 source to twice its size.
  if constexpr (std::is_same_v<T, Wyq8u>) {
    if (interp != ResizeLinear) return;
    registerPair(
        "ResizeAntialiasing" + filter + "_" + t + "_C" + std::to_string(ch) + "R_" + scale, "loop",
        [=](size_t bytes) {
          const Shape s = loopShape(bytes);
          auto p = prepare(interp, s, ch);
          return [=] {
            fn(src(), s.src.width * px, dst(), s.dst.width * px, {0, 0}, s.dst, BorderRepl, nullptr,
               reinterpret_cast<const ResizeSpec*>(p->spec.data()), p->buf.data());
          };
        },
        [=](size_t bytes) {
          const Shape s = loopShape(bytes);
          auto run = [&](auto c) -> std::function<void()> {
            auto loop = std::make_shared<Plain<decltype(c)::value>>(s);
            return [=] { loop->run(src(), s.src.width, s.src.height, dst(), s.dst.width, s.dst.height); };
          };
          return ch == 1   ? run(std::integral_constant<int, 1>{})
                 : ch == 3 ? run(std::integral_constant<int, 3>{})
                           : run(std::integral_constant<int, 4>{});
        },
        exactOn<Wyq8u>(),
        {static_cast<size_t>(small.width) * small.height * px, static_cast<size_t>(large.width) * large.height * px});
  }
}

#endif

struct Reduction {
  const char* name;
  int den;
};
constexpr Reduction kReductions[] = {{"half", 2}, {"third", 3}, {"quarter", 4}};

void registerAntialiasingCases() {
  if (!wyqSymbol("wyqiResizeAntialiasing_8u_C1R")) return;
  const auto fn = wyqFunction<Fn<Wyq8u>>("wyqiResizeAntialiasing_8u_C1R");
  for (const Reduction& r : kReductions) {
    const Size2D large{1920, 1080}, small{64, 64};
    auto shape = [=](size_t bytes) {
      // The start-up check of the area row: 36 x 24, which every reduction divides.
      const Size2D s = forCheck(bytes) ? Size2D{36, 24} : bytes == size_t{64} * 64 ? small : large;
      const int den = s.width == 64 ? 2 : r.den;
      return Shape{s, Size2D{s.width / den, s.height / den}};
    };
    const Sizes sizes = r.den == 2 ? Sizes{size_t{64} * 64, size_t{1920} * 1080} : Sizes{size_t{1920} * 1080};
    registerPair(
        std::string("ResizeAntialiasingLinear_8u_C1R_") + r.name, "plain loop",
        [=](size_t bytes) {
          const Shape s = shape(bytes);
          auto p = prepare(ResizeLinear, s, 1);
          return [=] {
            fn(src(), s.src.width, dst(), s.dst.width, {0, 0}, s.dst, BorderRepl, nullptr,
               reinterpret_cast<const ResizeSpec*>(p->spec.data()), p->buf.data());
          };
        },
        [=](size_t bytes) {
          const Shape s = shape(bytes);
          auto loop = std::make_shared<Plain<1>>(s);
          return [=] { loop->run(src(), s.src.width, s.src.height, dst(), s.dst.width, s.dst.height); };
        },
        exactOn<Wyq8u>(), sizes);
#ifdef WYQ_HAVE_OPENCV4
    cv::setNumThreads(1);
    registerPair(
        std::string("ResizeAntialiasingLinear_8u_C1R_") + r.name, "opencv area",
        [=](size_t bytes) {
          const Shape s = shape(bytes);
          auto p = prepare(ResizeLinear, s, 1);
          return [=] {
            fn(src(), s.src.width, dst(), s.dst.width, {0, 0}, s.dst, BorderRepl, nullptr,
               reinterpret_cast<const ResizeSpec*>(p->spec.data()), p->buf.data());
          };
        },
        [=](size_t bytes) {
          const Shape s = shape(bytes);
          cv::Mat a(s.src.height, s.src.width, CV_8UC1, src(), static_cast<size_t>(s.src.width));
          cv::Mat o(s.dst.height, s.dst.width, CV_8UC1, dst(), static_cast<size_t>(s.dst.width));
          return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, cv::INTER_AREA); };
        },
        pixelsApartEachRow<Wyq8u>(64, 0), sizes);
#endif
  }
#ifdef WYQ_HAVE_OPENCV4
  struct Filter {
    const char* name;
    int interp, cvMode;
  } filters[] = {{"Linear", ResizeLinear, cv::INTER_LINEAR},
                 {"Cubic", ResizeCubic, cv::INTER_CUBIC},
                 {"Lanczos", ResizeLanczos, cv::INTER_LANCZOS4}};
  for (const Filter& f : filters) {
    for (int ch : {1, 3, 4}) againstOpenCv<Wyq8u>(f.name, f.interp, f.cvMode, "8u", ch, {64, 64}, {640, 360}, "up");
    againstOpenCv<Wyq16u>(f.name, f.interp, f.cvMode, "16u", 1, {64, 64}, {640, 360}, "up");
    againstOpenCv<Wyq32f>(f.name, f.interp, f.cvMode, "32f", 1, {64, 64}, {640, 360}, "up");
  }
#endif
}

}  // namespace

const CaseSource kResizeAntialiasingCases(registerAntialiasingCases);

}  // namespace wyq::bench
