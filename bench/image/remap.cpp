// Remap through float coordinate maps against OpenCV's cv::remap (one thread, CV_32FC1 maps, transparent
// border): nearest, linear and cubic (against RemapCubic and RemapCubicCR) on 8u C1, C3, C4, 16u C1,
// 16s C1, 32f C1 and C4, and OpenCV's eight-tap Lanczos against the six-tap one for information. The maps
// rotate by 30 degrees and scale by 0.9 about the centre, built outside the timing; destinations of
// 1920 x 1080 and 64 x 64 pixels over a source of the same size. A case's size is the destination's bytes.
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

#ifdef WYQ_HAVE_OPENCV4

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
  auto sizeOf = [](size_t bytes, int p) { return bytes == size_t{64} * 64 * p ? Size2D{64, 64} : Size2D{1920, 1080}; };
  pair(
      std::string("Remap") + kind + "_" + t + "_" + kLayouts[layout] + "R", "opencv",
      [=](size_t bytes) {
        const Size2D d = sizeOf(bytes, px);
        const auto m = rotation(d.width, d.height);
        const T* a = reinterpret_cast<const T*>(src());
        T* o = reinterpret_cast<T*>(dst());
        return [=] {
          fn(a, d, d.width * px, {0, 0, d.width, d.height}, m->x.data(), d.width * 4, m->y.data(), d.width * 4, o,
             d.width * px, d, interp);
        };
      },
      [=](size_t bytes) {
        const Size2D d = sizeOf(bytes, px);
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
}

#else

void registerRemapCases() { skip("Remap", "OpenCV"); }

#endif

}  // namespace

const CaseSource kRemapCases(registerRemapCases);

}  // namespace wyq::bench
