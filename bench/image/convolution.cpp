// Image convolution (AlgAuto) against cv::filter2D (one thread) with the kernel turned by 180 degrees and
// the anchor at its corner: the valid shape on a region of the image (neighbours from memory), the full
// shape on a zero-bordered copy made by cv::copyMakeBorder (the copy counted). 8u with an integer kernel
// and its sum as divisor (OpenCV with K / divisor), 16s and 32f; one and three channels; kernels 3 x 3,
// 11 x 11 and 31 x 31 (OpenCV takes its DFT path for the large ones).
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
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
    cv::Mat f(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) f.at<float>(k - 1 - i / k, k - 1 - i % k) = static_cast<float>((*kernel)[static_cast<size_t>(i) * ch]) * scale;
    return [=]() mutable {
      if (valid) {
        cv::Mat roi = a(cv::Rect(0, 0, s.width - k + 1, s.height - k + 1));
        cv::Mat o(s.height - k + 1, s.width - k + 1, type, dst(), static_cast<size_t>(s.step(px)));
        cv::filter2D(roi, o, -1, f, cv::Point(0, 0), 0, cv::BORDER_REPLICATE);
      } else {
        cv::Mat padded(s.height + 2 * (k - 1), s.width + 2 * (k - 1), type, dst(1));
        cv::copyMakeBorder(a, padded, k - 1, k - 1, k - 1, k - 1, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        cv::Mat roi = padded(cv::Rect(0, 0, s.width + k - 1, s.height + k - 1));
        cv::Mat o(s.height + k - 1, s.width + k - 1, type, dst());
        cv::filter2D(roi, o, -1, f, cv::Point(0, 0), 0, cv::BORDER_REPLICATE);
      }
    };
  };
  vsOpenCv(name, wyqName.c_str(), px, wyq, cv);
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
