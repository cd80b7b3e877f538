// Remap through float coordinate maps against OpenCV's cv::remap (one thread, CV_32FC1 maps, transparent
// border): nearest, linear and cubic (against RemapCubic and RemapCubicCR) on 8u C1, C3, C4, 16u C1,
// 16s C1, 32f C1 and C4, and OpenCV's eight-tap Lanczos against the six-tap one for information. The maps
// rotate by 30 degrees and scale by 0.9 about the centre, built outside the timing; destinations of
// 1920 x 1080 and 64 x 64 pixels over a source of the same size. A case's size is the destination's bytes.
// The smooth-edge nearest and linear forms (8u and 32f C1) run against a plain loop of their rule.
#include <cmath>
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
  return m;
}

// The destination of a case of the given bytes: 64 x 64 or 1920 x 1080 pixels of px bytes.
inline Size2D destOf(size_t bytes, int px) {
  return bytes == size_t{64} * 64 * px ? Size2D{64, 64} : Size2D{1920, 1080};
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

// The smooth-edge forms against a plain loop of the same rule over the whole image: inside points by the
// kind (nearest: the pixel at trunc(x + 0.5); linear: three interpolations from trunc(x), one less at the
// last column or row), points up to one pixel outside blended s + (d − s)·f with the nearest edge pixel
// (f the distance, or 1 − (1 − dx)(1 − dy) in a corner); integer results rounded in the current mode.
template <class T>
T fromWork(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else {
    v = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
    return static_cast<T>(std::lrintf(v));
  }
}
template <class T, bool Linear>
void smoothLoop(const T* src, int w, int h, const float* mx, const float* my, T* dst) {
  const float x1 = float(w - 1), y1 = float(h - 1);
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) {
      const float x = mx[size_t(i) * w + j], y = my[size_t(i) * w + j];
      T& out = dst[size_t(i) * w + j];
      if (x >= 0 && x <= x1 && y >= 0 && y <= y1) {
        if (!Linear) {
          out = src[size_t(int(y + 0.5f)) * w + int(x + 0.5f)];
          continue;
        }
        int ix = int(x), iy = int(y);
        if (ix >= w - 1) ix = w - 2;
        if (iy >= h - 1) iy = h - 2;
        const float fx = x - float(ix), fy = y - float(iy);
        const T* p = src + size_t(iy) * w + ix;
        const float a = p[0], b = p[1], c = p[w], d = p[w + 1];
        const float top = a + fx * (b - a), bottom = c + fx * (d - c);
        out = fromWork<T>(top + fy * (bottom - top));
      } else if (x >= -1 && x <= x1 + 1 && y >= -1 && y <= y1 + 1) {
        const bool ox = x < 0 || x > x1, oy = y < 0 || y > y1;
        const float dx = x < 0 ? -x : x - x1, dy = y < 0 ? -y : y - y1;
        const float f = ox && oy ? 1 - (1 - dx) * (1 - dy) : ox ? dx : dy;
        const int cx = x < 0 ? 0 : x > x1 ? w - 1 : int(x), cy = y < 0 ? 0 : y > y1 ? h - 1 : int(y);
        const float sv = src[size_t(cy) * w + cx], dv = out;
        out = fromWork<T>(sv + (dv - sv) * f);
      }
    }
}

template <class T, bool Linear>
void smoothCases(const std::string& t) {
  const std::string name = "wyqiRemap_" + t + "_C1R";
  if (!wyqSymbol(name.c_str())) return;
  using Fn = StatusCode (*)(const T*, Size2D, int32_t, Rect2D, const Wyq32f*, int32_t, const Wyq32f*, int32_t, T*,
                            int32_t, Size2D, int32_t);
  const auto fn = wyqFunction<Fn>(name.c_str());
  constexpr int px = int(sizeof(T));
  const int32_t interp = (Linear ? RemapLinear : RemapNearest) | RemapSmoothEdge;
  pair(
      std::string("RemapSmooth") + (Linear ? "Linear_" : "Nearest_") + t + "_C1R", "loop",
      wyqRemap<T>(fn, px, interp),
      [=](size_t bytes) {
        const Size2D d = destOf(bytes, px);
        const auto m = rotation(d.width, d.height);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] { smoothLoop<T, Linear>(a, d.width, d.height, m->x.data(), m->y.data(), o); };
      },
      {size_t{64} * 64 * px, size_t{1920} * 1080 * px});
}

void registerSmoothCases() {
  smoothCases<Wyq8u, false>("8u");
  smoothCases<Wyq8u, true>("8u");
  smoothCases<Wyq32f, false>("32f");
  smoothCases<Wyq32f, true>("32f");
}

#ifdef WYQ_HAVE_OPENCV4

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
  pair(
      std::string("Remap") + kind + "_" + t + "_" + kLayouts[layout] + "R", "opencv", wyqRemap<T>(fn, px, interp),
      [=](size_t bytes) {
        const Size2D d = destOf(bytes, px);
        const auto m = rotation(d.width, d.height);
        cv::Mat a(d.height, d.width, type, src(), size_t(d.width) * px);
        cv::Mat o(d.height, d.width, type, dst(), size_t(d.width) * px);
        cv::Mat mx(d.height, d.width, CV_32FC1, m->x.data()), my(d.height, d.width, CV_32FC1, m->y.data());
        return [=]() mutable { cv::remap(a, o, mx, my, cvInterp, cv::BORDER_TRANSPARENT); (void)m; };
      },
      {size_t{64} * 64 * px, size_t{1920} * 1080 * px});
}

template <class T>
void kindsOf(const std::string& t, int layout) {
  remapCases<T>(t, layout, RemapNearest, cv::INTER_NEAREST, "Nearest");
  remapCases<T>(t, layout, RemapLinear, cv::INTER_LINEAR, "Linear");
  remapCases<T>(t, layout, RemapCubic, cv::INTER_CUBIC, "Cubic");
  remapCases<T>(t, layout, RemapCubicCR, cv::INTER_CUBIC, "CubicCR");
  remapCases<T>(t, layout, RemapLanczos, cv::INTER_LANCZOS4, "Lanczos");
}

void registerRemapCases() {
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
  registerSmoothCases();
}

#endif

}  // namespace

const CaseSource kRemapCases(registerRemapCases);

}  // namespace wyq::bench
