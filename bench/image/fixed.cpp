// The fixed-kernel filters with border against OpenCV (one thread): the Sobel derivatives (8u to 16s,
// first and second order, 3x3 and 5x5; the vertical filter is OpenCV's x derivative with scale -1) and the
// Scharr derivative with cv::Sobel and cv::Scharr, the Prewitt, Laplace, high-pass and sharpen kernels
// with cv::filter2D (8u, 16s; C1, C3, C4), BORDER_REPLICATE, BORDER_REFLECT_101 and BORDER_CONSTANT.
#include <functional>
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

using Deriv = StatusCode (*)(const Wyq8u*, int32_t, Wyq16s*, int32_t, Size2D, MaskCode, BorderWord, Wyq8u, Wyq8u*);

struct Border {
  const char* name;
  int wyq, cv;
};
const Border kBorders[] = {{"repl", BorderRepl, cv::BORDER_REPLICATE},
                           {"mirr", BorderMirr, cv::BORDER_REFLECT_101},
                           {"const", BorderConst, cv::BORDER_CONSTANT}};

// The derivative 8u16s filters: OpenCV's Sobel with dx, dy and the scale that gives the same kernel.
void derivative(const char* stem, int k, int dx, int dy, double scale, bool scharr, const Border& b) {
  const std::string wyqName = std::string("wyqiFilter") + stem + "Border_8u16s_C1R";
  const std::string name = std::string(stem) + "_8u16s_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  const auto fn = wyqFunction<Deriv>(wyqName.c_str());
  // Every function of the build under test comes through its exports.
  const auto query = wyqFunction<decltype(&wyqiFilterSobelVertBorderGetBufferSize)>("wyqiFilterSobelVertBorderGetBufferSize");
  if (!fn || !query) return;
  const int mask = k == 3 ? 33 : 55;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width, s.height}, mask, Elem8u, Elem16s, 1, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size));
    const Wyq8u* a = src(0);
    Wyq16s* o = reinterpret_cast<Wyq16s*>(dst());
    return [=] { fn(a, s.step(1), o, s.step(2), {s.width, s.height}, mask, b.wyq, 0, buf->data()); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_8U, 1, src(0)), o = mat(s, CV_16S, 2, dst());
    return [=]() mutable {
      if (scharr) cv::Scharr(a, o, CV_16S, dx, dy, scale, 0, b.cv);
      else cv::Sobel(a, o, CV_16S, dx, dy, k, scale, 0, b.cv);
    };
  };
  vsOpenCv(name, wyqName.c_str(), 1, wyq, cv);
}

template <class T>
using Lhs1 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, T, Wyq8u*);
template <class T>
using LhsN = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, const T*, Wyq8u*);

// Laplace, high-pass and sharpen: cv::filter2D with the same kernel (sharpen: 16 / 8 at the centre,
// -1 / 8 around, whose 8u rounding OpenCV does its own way; the time is what is compared).
template <class T>
void lhs(const char* stem, int k, int ch, const Border& b) {
  const bool is8u = sizeof(T) == 1;
  const std::string type = is8u ? "8u" : "16s";
  const std::string wyqName = std::string("wyqiFilter") + stem + "Border_" + type + "_C" + std::to_string(ch) + "R";
  const std::string name = wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  const int px = ch * int(sizeof(T)), mask = k == 3 ? 33 : 55;
  const auto query = wyqFunction<decltype(&wyqiFilterLaplaceBorderGetBufferSize)>("wyqiFilterLaplaceBorderGetBufferSize");
  if (!wyqSymbol(wyqName.c_str()) || !query || b.wyq == BorderMirr) return;
  std::vector<float> kernel(size_t(k) * k, -1.0f);
  const std::string s(stem);
  if (s == "Sharpen") {
    for (auto& v : kernel) v = -0.125f;
    kernel[4] = 2.0f;
  } else if (k == 3) {
    kernel[4] = 8.0f;
  } else if (s == "Hipass") {
    kernel[12] = 24.0f;
  } else {
    kernel = {-1, -3, -4, -3, -1, -3, 0, 6, 0, -3, -4, 6, 20, 6, -4, -3, 0, 6, 0, -3, -1, -3, -4, -3, -1};
  }
  auto wyq = [=](const ImageShape& sh) {
    int32_t size = 0;
    query({sh.width, sh.height}, mask, is8u ? Elem8u : Elem16s, is8u ? Elem8u : Elem16s,
                                         ch, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 4096);
    const T* a = reinterpret_cast<const T*>(src(0));
    T* o = reinterpret_cast<T*>(dst());
    static const T value[4] = {};
    if (ch == 1) {
      const auto fn = wyqFunction<Lhs1<T>>(wyqName.c_str());
      return std::function<void()>([=] { fn(a, sh.step(px), o, sh.step(px), {sh.width, sh.height}, mask, b.wyq, 0, buf->data()); });
    }
    const auto fn = wyqFunction<LhsN<T>>(wyqName.c_str());
    return std::function<void()>([=] { fn(a, sh.step(px), o, sh.step(px), {sh.width, sh.height}, mask, b.wyq, value, buf->data()); });
  };
  auto cv = [=](const ImageShape& sh) {
    const int t = CV_MAKETYPE(is8u ? CV_8U : CV_16S, ch);
    cv::Mat a = mat(sh, t, px, src(0)), o = mat(sh, t, px, dst());
    cv::Mat K(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) K.at<float>(i / k, i % k) = kernel[i];
    return [=]() mutable { cv::filter2D(a, o, -1, K, cv::Point(-1, -1), 0, b.cv); };
  };
  vsOpenCv(name, wyqName.c_str(), px, wyq, cv);
}

void registerFixedCases() {
  for (const Border& b : kBorders) {
    for (int k : {3, 5}) {
      derivative("SobelVert", k, 1, 0, -1, false, b);
      derivative("SobelHoriz", k, 0, 1, 1, false, b);
      derivative("SobelVertSecond", k, 2, 0, 1, false, b);
      derivative("SobelHorizSecond", k, 0, 2, 1, false, b);
    }
    derivative("ScharrVertMask", 3, 1, 0, 1, true, b);
    for (int ch : {1, 3, 4}) {
      lhs<Wyq8u>("Laplace", 3, ch, b);
      lhs<Wyq8u>("Laplace", 5, ch, b);
      lhs<Wyq8u>("Sharpen", 3, ch, b);
      lhs<Wyq8u>("Hipass", 5, ch, b);
    }
    lhs<Wyq16s>("Laplace", 3, 1, b);
    lhs<Wyq16s>("Laplace", 5, 1, b);
  }
}

#else

void registerFixedCases() { skip("fixed filters", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kFixedCases(registerFixedCases);

}  // namespace wyq::bench
