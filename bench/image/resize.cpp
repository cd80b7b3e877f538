// Nearest, linear and super-sampling resizing against OpenCV (one thread): cv::resize with INTER_NEAREST
// (8u C1, C3, C4, 16u C1, 32f C1; OpenCV picks its source pixels by another rule), INTER_LINEAR (8u, 32f
// and 64f in C1, C3, C4, 16u and 16s C1; other weights) and INTER_AREA (8u, 16u, 16s, 32f in C1, C3, C4;
// reductions only), and the cubic (B = 0, C = 1/2, the float tables and the 8u fixed-point ones) and
// three-lobe Lanczos resizes against INTER_CUBIC (another cubic) and INTER_LANCZOS4 (eight taps against
// six, for information), sources of 1920 x 1080, 640 x 480 and 64 x 64 to a half, a third, four fifths and
// two thirds of their size, and of 960 x 540, 320 x 240 and 64 x 64 to twice it (a 3840 x 2160 destination
// of 12-byte pixels or more would not fit a bench buffer), as one tile. A case's size is the source's bytes.
#include <cstdlib>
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
void shapesOf(size_t bytes, int px, const Scale& sc, Size2D& src, Size2D& dst) {
  const Size2D v = vgaSource(sc);
  src = bytes == size_t{64} * 64 * px                  ? Size2D{64, 64}
        : bytes == size_t(v.width) * v.height * px ? v
                                                     : largeSource(sc);
  dst = {src.width * sc.num / sc.den, src.height * sc.num / sc.den};
  if (size_t(dst.width) * dst.height * px > kBufferBytes) std::abort();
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
    pair(
        "Resize" + interp + "_" + t + "_C" + std::to_string(ch) + "R_" + sc.name, "opencv",
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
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
        },
        [=](size_t bytes) {
          Size2D s, d;
          shapes(bytes, s, d);
          cv::Mat a(s.height, s.width, type, src(), static_cast<size_t>(s.width) * px);
          cv::Mat o(d.height, d.width, type, dst(), static_cast<size_t>(d.width) * px);
          const int mode = super ? cv::INTER_AREA : nearest ? cv::INTER_NEAREST : cv::INTER_LINEAR;
          return [=]() mutable { cv::resize(a, o, o.size(), 0, 0, mode); };
        },
        sourceBytes(px, sc));
  }
}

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
    pair(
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
        sourceBytes(px, sc));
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
