// Image convolution (AlgAuto) against cv::filter2D (one thread) with the kernel turned by 180 degrees and
// the anchor at its corner: the valid shape on a region of the image (neighbours from memory), the full
// shape on a zero-bordered copy made by cv::copyMakeBorder (the copy counted). 8u with an integer kernel
// and its sum as divisor (OpenCV with K / divisor), 16s and 32f; one and three channels; kernels 3 x 3,
// 11 x 11 and 31 x 31 (OpenCV takes its DFT path for the large ones). Checked at start-up on pixel data
// (convCheck says how far apart the sides may be), and each row says how far apart they are on its own.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

#ifdef WYQ_HAVE_OPENCV4

template <class T>
using IntConv = StatusCode (*)(const T*, int32_t, Size2D, const T*, int32_t, Size2D, T*, int32_t, int32_t, AlgType,
                               Wyq8u*);
using FltConv = StatusCode (*)(const Wyq32f*, int32_t, Size2D, const Wyq32f*, int32_t, Size2D, Wyq32f*, int32_t,
                               AlgType, Wyq8u*);

template <class T>
constexpr const char* typeName() {
  return std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16s> ? "16s" : "32f";
}
// The check's image: sides above the largest kernel's, so that the valid shape is not empty, and the full
// output of three 32f channels within a check slot.
constexpr ImageShape kConvCheck{37, 35};

// The bytes each row compares: the full output of the largest kernel, packed, or the valid output at the
// image's step, whichever reaches further.
template <int Px>
size_t convSpan(size_t bytes) {
  const ImageShape s = shapeOf(bytes, Px);
  return std::max(outputSpan<Px>(bytes), static_cast<size_t>(s.height + 30) * static_cast<size_t>(s.width + 30) * Px);
}

// The check on pixels 0 ... 255, where every sum of products of pixels and integer taps is an integer below
// 2^24, exact in any order. 8u and 16s: OpenCV's direct path (3 x 3) sums pixel times the float tap
// K / divisor and rounds, wyq rounds the exact quotient, so a quotient at a half can go either way: one
// step. 32f: OpenCV takes the 31 x 31 full shape through its single-precision transform, whose error is
// about 2^-24 x log2 of the grid's size (13 at 67 x 65) of the largest output (255 x 2821): below 0.6.
template <class T>
Verify convCheck(int px) {
  const SpanFn span = px == 1 ? &convSpan<1> : px == 2 ? &convSpan<2> : px == 3 ? &convSpan<3> : px == 4 ? &convSpan<4>
                      : px == 6 ? &convSpan<6> : &convSpan<12>;
  return onEachRow(pixelsApart<T>(std::is_floating_point_v<T> ? 0.6 : 1), span);
}

template <class T>
void conv(int ch, int k, bool valid) {
  const int px = ch * static_cast<int>(sizeof(T));
  const std::string name = std::string("Conv_") + typeName<T>() + "_C" + std::to_string(ch) + "R_" +
                           std::to_string(k) + "x" + std::to_string(k) + (valid ? "_valid" : "_full");
  const std::string wyqName = std::string("wyqiConv_") + typeName<T>() + "_C" + std::to_string(ch) + "R";
  constexpr bool integer = !std::is_same_v<T, Wyq32f>;
  using Fn = std::conditional_t<integer, IntConv<T>, FltConv>;
  // Every function of the build under test comes through its exports.
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  const auto getSize = wyqFunction<decltype(&wyqiConvGetBufferSize)>("wyqiConvGetBufferSize");
  if (!fn || !getSize) return;
  // Kernel of small integers (1 .. 5), the same in every channel; the divisor is its sum.
  auto kernel = std::make_shared<std::vector<T>>(static_cast<size_t>(k) * k * ch);
  int32_t divisor = 0;
  for (int i = 0; i < k * k; ++i) {
    const int v = (i * 7 + i / k * 3) % 5 + 1;
    divisor += v;
    for (int c = 0; c < ch; ++c) (*kernel)[static_cast<size_t>(i) * ch + c] = static_cast<T>(v);
  }
  const float scale = integer ? 1.0f / static_cast<float>(divisor) : 1.0f;
  const AlgType alg = valid ? 0x10000 : AlgAuto;

  auto wyq = [=](const ImageShape& s) {
    const Size2D img{s.width, s.height}, ker{k, k};
    int32_t size = 0;
    getSize(img, ker, integer ? (std::is_same_v<T, Wyq8u> ? Elem8u : Elem16s) : Elem32f, ch, alg, &size);
    auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(size));
    const T* a = reinterpret_cast<const T*>(src(0));
    T* o = reinterpret_cast<T*>(dst());
    const int32_t dstStep = (valid ? s.step(px) : (s.width + k - 1) * px);
    const int32_t kstep = k * px;
    auto run = [=] {
      if constexpr (integer) fn(a, s.step(px), img, kernel->data(), kstep, ker, o, dstStep, divisor, alg, buf->data());
      else fn(a, s.step(px), img, kernel->data(), kstep, ker, o, dstStep, alg, buf->data());
    };
    return run;
  };
  auto cv = [=](const ImageShape& s) {
    const int type = CV_MAKETYPE(cvDepth<T>(), ch);
    cv::Mat a = mat(s, type, px, src(0));
    // The check compares every destination slot: the padded copy goes to a buffer of its own there (at the
    // timed sizes it lies in the second destination slot, found when the call runs).
    const bool checking = s.width == kConvCheck.width && s.height == kConvCheck.height;
    auto pad = std::make_shared<std::vector<uint8_t>>(
        checking ? static_cast<size_t>(s.height + 2 * (k - 1)) * static_cast<size_t>(s.width + 2 * (k - 1)) * px : 0);
    cv::Mat f(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) f.at<float>(k - 1 - i / k, k - 1 - i % k) = static_cast<float>((*kernel)[static_cast<size_t>(i) * ch]) * scale;
    return [=]() mutable {
      if (valid) {
        cv::Mat roi = a(cv::Rect(0, 0, s.width - k + 1, s.height - k + 1));
        cv::Mat o(s.height - k + 1, s.width - k + 1, type, dst(), static_cast<size_t>(s.step(px)));
        cv::filter2D(roi, o, -1, f, cv::Point(0, 0), 0, cv::BORDER_REPLICATE);
      } else {
        cv::Mat padded(s.height + 2 * (k - 1), s.width + 2 * (k - 1), type, checking ? pad->data() : dst(1));
        cv::copyMakeBorder(a, padded, k - 1, k - 1, k - 1, k - 1, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        cv::Mat roi = padded(cv::Rect(0, 0, s.width + k - 1, s.height + k - 1));
        cv::Mat o(s.height + k - 1, s.width + k - 1, type, dst());
        cv::filter2D(roi, o, -1, f, cv::Point(0, 0), 0, cv::BORDER_REPLICATE);
      }
    };
  };
  checkedVsOpenCv(name, wyqName.c_str(), px, wyq, cv, convCheck<T>(px), kConvCheck);
}

void registerConvolutionCases() {
  for (bool valid : {false, true})
    for (int k : {3, 11, 31})
      for (int ch : {1, 3}) {
        conv<Wyq8u>(ch, k, valid);
        conv<Wyq16s>(ch, k, valid);
        conv<Wyq32f>(ch, k, valid);
      }
}

#else

void registerConvolutionCases() {
  skip("image convolution", "OpenCV (pkg-config opencv4) was not found at configure time");
}

#endif

}  // namespace

const CaseSource kConvolutionCases(registerConvolutionCases);

}  // namespace wyq::bench
