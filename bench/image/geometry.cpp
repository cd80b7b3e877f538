// Transposition, mirrors, mirror, wrap and replicate borders and channel swaps against OpenCV (one thread):
// cv::transpose (8u C1, 8u C4, 16u C1, 32f C1, and in place on 1024 x 1024), cv::flip about either axis and
// both (8u C1, C3, C4 and 32f C1), cv::copyMakeBorder with BORDER_WRAP, BORDER_REFLECT_101 and
// BORDER_REPLICATE (borders of 1, 2 and 8 pixels on every side), cv::mixChannels and cv::cvtColor BGR to RGB
// and BGR to BGRA.
#include <string>

#include "bench_support.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
using Transpose = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D);
template <class T>
using TransposeIR = StatusCode (*)(T*, int32_t, Size2D);
template <class T>
using Mirror = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, FlipCode);
template <class T>
using Border = StatusCode (*)(const T*, int32_t, Size2D, T*, int32_t, Size2D, int32_t, int32_t);
template <class T>
using Swap = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const int32_t*);
using SwapC3C4 = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const int32_t*, Wyq8u);

// The destination of a transpose is H pixels by W rows; the region's rows keep the image's step.
template <class T>
void transpose(const std::string& t, const std::string& l, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string name = "wyqiTranspose_" + t + "_" + l + "R";
  const auto fn = wyqFunction<Transpose<T>>(name.c_str());
  auto dstStep = [=](const ImageShape& s) { return s.width == kRegion.width ? s.step(px) : s.height * px; };
  vsOpenCv(
      "Transpose_" + t + "_" + l + "R", name.c_str(), px,
      [=](const ImageShape& s) {
        const T* a = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        const int ds = dstStep(s);
        return [=] { fn(a, s.step(px), d, ds, {s.width, s.height}); };
      },
      [=](const ImageShape& s) {
        cv::Mat a = mat(s, type, px, src());
        cv::Mat d(s.width, s.height, type, dst(), static_cast<size_t>(dstStep(s)));
        return [=]() mutable { cv::transpose(a, d); };
      },
      exactOn<T>());
}

// In place on a square of 1024 pixels a side (packed rows); the start-up check on a square of 37 (the check
// slots hold 64 KiB; an odd side leaves a tail at every vector width) of check data in the destination.
template <class T>
void transposeInPlace(const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  auto side = [](size_t bytes) { return forCheck(bytes) ? 37 : 1024; };
  Verify v = exactOn<T>();
  v.destination = &fillCheck<T>;
  const std::string name = "wyqiTranspose_" + t + "_C" + std::to_string(ch) + "IR";
  const auto fn = wyqFunction<TransposeIR<T>>(name.c_str());
  if (!fn) return;
  cv::setNumThreads(1);
  registerPair(
      "Transpose_" + t + "_C" + std::to_string(ch) + "IR", "opencv",
      [=](size_t bytes) {
        const int n = side(bytes);
        T* d = reinterpret_cast<T*>(dst());
        return [=] { fn(d, n * px, {n, n}); };
      },
      [=](size_t bytes) {
        const int n = side(bytes);
        cv::Mat d(n, n, type, dst(), static_cast<size_t>(n) * px);
        return [=]() mutable { cv::transpose(d, d); };
      },
      v, {size_t{1024} * 1024 * px});
}

// Code 0 about the horizontal axis, 1 the vertical one, 2 both (OpenCV's 0, 1 and -1).
template <class T>
void mirror(const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string lay = "_C" + std::to_string(ch) + "R";
  const std::string name = "wyqiMirror_" + t + lay;
  const auto fn = wyqFunction<Mirror<T>>(name.c_str());
  for (int code : {0, 1, 2}) {
    const int cvCode = code == 2 ? -1 : code;
    vsOpenCv(
        "Mirror" + std::to_string(code) + "_" + t + lay, name.c_str(), px,
        [=](const ImageShape& s) {
          const T* a = reinterpret_cast<const T*>(src());
          T* d = reinterpret_cast<T*>(dst());
          return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}, static_cast<FlipCode>(code)); };
        },
        [=](const ImageShape& s) {
          cv::Mat a = mat(s, type, px, src()), d = mat(s, type, px, dst());
          return [=]() mutable { cv::flip(a, d, cvCode); };
        },
        exactOn<T>());
  }
}

// A border of b pixels on every side; the destination rows are the source's step plus 2b pixels apart.
template <class T>
void border(const std::string& family, int cvBorder, const std::string& t, int ch) {
  const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
  const std::string lay = "_C" + std::to_string(ch) + "R";
  const std::string name = "wyqiCopy" + family + "Border_" + t + lay;
  const auto fn = wyqFunction<Border<T>>(name.c_str());
  for (int b : {1, 2, 8}) {
    auto dstStep = [=](const ImageShape& s) { return s.step(px) + 2 * b * px; };
    vsOpenCv(
        family + "Border" + std::to_string(b) + "_" + t + lay, name.c_str(), px,
        [=](const ImageShape& s) {
          const T* a = reinterpret_cast<const T*>(src());
          T* d = reinterpret_cast<T*>(dst());
          const int ds = dstStep(s);
          return [=] {
            fn(a, s.step(px), {s.width, s.height}, d, ds, {s.width + 2 * b, s.height + 2 * b}, b, b);
          };
        },
        [=](const ImageShape& s) {
          cv::Mat a = mat(s, type, px, src());
          cv::Mat d(s.height + 2 * b, s.width + 2 * b, type, dst(), static_cast<size_t>(dstStep(s)));
          return [=]() mutable { cv::copyMakeBorder(a, d, b, b, b, b, cvBorder); };
        },
        exactOn<T>());
  }
}

// Channel reversal of three and four channels against cv::mixChannels (and, 8u C3, cv::cvtColor BGR to
// RGB); three to four channels with a constant fourth against cv::cvtColor BGR to BGRA.
template <class T>
void swaps(const std::string& t) {
  static const int32_t kReverse[4] = {2, 1, 0, 3}, kKeep[4] = {0, 1, 2, 3};
  for (int ch : {3, 4}) {
    const int px = ch * static_cast<int>(sizeof(T)), type = CV_MAKETYPE(cvDepth<T>(), ch);
    const std::string lay = "_C" + std::to_string(ch) + "R";
    const std::string name = "wyqiSwapChannels_" + t + lay;
    const auto fn = wyqFunction<Swap<T>>(name.c_str());
    auto wyq = [=](const ImageShape& s) {
      const T* a = reinterpret_cast<const T*>(src());
      T* d = reinterpret_cast<T*>(dst());
      return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}, kReverse); };
    };
    vsOpenCv("Swap_" + t + lay, name.c_str(), px, wyq, [=](const ImageShape& s) {
      cv::Mat a = mat(s, type, px, src()), d = mat(s, type, px, dst());
      const int pairs[] = {0, 2, 1, 1, 2, 0, 3, 3};
      return [=]() mutable { cv::mixChannels(&a, 1, &d, 1, pairs, ch); };
    }, exactOn<T>());
    if (sizeof(T) == 1 && ch == 3)
      vsOpenCv("SwapCvt_" + t + lay, name.c_str(), px, wyq, [=](const ImageShape& s) {
        cv::Mat a = mat(s, type, px, src()), d = mat(s, type, px, dst());
        return [=]() mutable { cv::cvtColor(a, d, cv::COLOR_BGR2RGB); };
      }, exactOn<T>());
  }
  if constexpr (sizeof(T) == 1) {
    const auto fn = wyqFunction<SwapC3C4>("wyqiSwapChannels_8u_C3C4R");
    vsOpenCv(
        "Swap_8u_C3C4R", "wyqiSwapChannels_8u_C3C4R", 3,
        [=](const ImageShape& s) {
          const Wyq8u* a = src();
          Wyq8u* d = dst();
          return [=] { fn(a, s.step(3), d, s.step(4), {s.width, s.height}, kKeep, 255); };
        },
        [=](const ImageShape& s) {
          cv::Mat a = mat(s, CV_8UC3, 3, src()), d = mat(s, CV_8UC4, 4, dst());
          return [=]() mutable { cv::cvtColor(a, d, cv::COLOR_BGR2BGRA); };
        },
        exactOn<Wyq8u>());
  }
}

void registerGeometryCases() {
  transpose<Wyq8u>("8u", "C1", 1);
  transpose<Wyq8u>("8u", "C4", 4);
  transpose<Wyq16u>("16u", "C1", 1);
  transpose<Wyq32f>("32f", "C1", 1);
  transposeInPlace<Wyq8u>("8u", 1);
  transposeInPlace<Wyq32f>("32f", 1);
  mirror<Wyq8u>("8u", 1);
  mirror<Wyq8u>("8u", 3);
  mirror<Wyq8u>("8u", 4);
  mirror<Wyq32f>("32f", 1);
  border<Wyq32f>("Wrap", cv::BORDER_WRAP, "32f", 1);
  for (int ch : {1, 3}) {
    border<Wyq8u>("Mirror", cv::BORDER_REFLECT_101, "8u", ch);
    border<Wyq8u>("Replicate", cv::BORDER_REPLICATE, "8u", ch);
  }
  border<Wyq32f>("Mirror", cv::BORDER_REFLECT_101, "32f", 1);
  border<Wyq32f>("Replicate", cv::BORDER_REPLICATE, "32f", 1);
  swaps<Wyq8u>("8u");
  swaps<Wyq32f>("32f");
}

#else

void registerGeometryCases() {
  skip("image geometry", "OpenCV (pkg-config opencv4) was not found at configure time");
}

#endif

const CaseSource kGeometryCases(registerGeometryCases);

}  // namespace

}  // namespace wyq::bench
