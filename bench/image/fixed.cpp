// The fixed-kernel filters with border against OpenCV (one thread): the Sobel derivatives (8u to 16s,
// first and second order, 3x3 and 5x5; the vertical filter is OpenCV's x derivative with scale -1) and the
// Scharr derivative with cv::Sobel and cv::Scharr; the Prewitt and Roberts derivatives (8u16s, 16s, 32f)
// and the Laplace, high-pass and sharpen kernels (8u, 16s, 32f; C1, C3, C4) with cv::filter2D, checked at
// start-up; BORDER_REPLICATE, BORDER_REFLECT_101 and BORDER_CONSTANT, and the in-memory border on a region
// of a larger image.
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

template <class S, class D>
using Fixed1 = StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, MaskCode, BorderWord, S, Wyq8u*);
template <class T>
using FixedN = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, const T*, Wyq8u*);

template <class T>
const char* typeName() {
  return sizeof(T) == 1 ? "8u" : sizeof(T) == 2 ? "16s" : "32f";
}
template <class T>
ElemType elemOf() {
  return sizeof(T) == 1 ? Elem8u : sizeof(T) == 2 ? Elem16s : Elem32f;
}

// The in-memory border reads a region 2 pixels inside the shape on every side (neighbours of a 5x5 mask
// from memory); OpenCV reads the same region of the parent matrix, whose neighbours it takes from memory
// too (a submatrix without BORDER_ISOLATED).
constexpr Border kInMem{"mem", BorderAllInMem, cv::BORDER_REPLICATE};
constexpr int kInset = 2;

// A fixed-kernel filter `wyqName` (source S, destination D, ch channels) with border b against
// cv::filter2D with the same k x k kernel (correlation, anchor at the centre).
template <class S, class D>
void fixedCase(const std::string& wyqName, const char* queryName, const std::vector<float>& kernel, int k, int ch,
               const Border& b, const Verify& verify) {
  const std::string name = wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + "_" + b.name;
  const int px = ch * int(sizeof(S)), dpx = ch * int(sizeof(D)), mask = k == 3 ? 33 : 55;
  const auto query = wyqFunction<decltype(&wyqiFilterLaplaceBorderGetBufferSize)>(queryName);
  if (!wyqSymbol(wyqName.c_str()) || !query) return;
  const bool inMem = b.wyq == BorderAllInMem;
  auto region = [=](const ImageShape& sh) {
    return inMem ? cv::Rect(kInset, kInset, sh.width - 2 * kInset, sh.height - 2 * kInset)
                 : cv::Rect(0, 0, sh.width, sh.height);
  };
  auto wyq = [=](const ImageShape& sh) {
    const cv::Rect r = region(sh);
    int32_t size = 0;
    query({r.width, r.height}, mask, elemOf<S>(), elemOf<D>(), ch, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 4096);
    const S* a = reinterpret_cast<const S*>(src(0) + size_t(r.y) * sh.step(px) + size_t(r.x) * px);
    D* o = reinterpret_cast<D*>(dst());
    const int as = sh.step(px), os = sh.step(dpx);
    if (ch == 1) {
      const auto fn = wyqFunction<Fixed1<S, D>>(wyqName.c_str());
      return std::function<void()>([=] { fn(a, as, o, os, {r.width, r.height}, mask, b.wyq, 0, buf->data()); });
    }
    if constexpr (std::is_same_v<S, D>) {
      static const S value[4] = {};
      const auto fn = wyqFunction<FixedN<S>>(wyqName.c_str());
      return std::function<void()>([=] { fn(a, as, o, os, {r.width, r.height}, mask, b.wyq, value, buf->data()); });
    }
    return std::function<void()>([] {});
  };
  auto cv = [=](const ImageShape& sh) {
    const cv::Rect r = region(sh);
    cv::Mat a = mat(sh, CV_MAKETYPE(cvDepth<S>(), ch), px, src(0))(r);
    cv::Mat o = mat(sh, CV_MAKETYPE(cvDepth<D>(), ch), dpx, dst())(cv::Rect(0, 0, r.width, r.height));
    cv::Mat K(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) K.at<float>(i / k, i % k) = kernel[i];
    return [=]() mutable { cv::filter2D(a, o, o.depth(), K, cv::Point(-1, -1), 0, b.cv); };
  };
  vsOpenCv(name, wyqName.c_str(), px, wyq, cv, verify);
}

// Laplace, high-pass and sharpen: cv::filter2D with the same kernel. Integer kernels give OpenCV's float
// sums exactly (|sum| < 2^24), so 8u and 16s agree to the bit, except the sharpen kernel (16 / 8 at the
// centre, -1 / 8 around), whose 8u quotient OpenCV rounds another way (1 at most). 32f sums run in
// another order: up to 2 ulps of the largest partial sum (64 for 3x3 sums of values up to 2^24, 128 for
// 5x5 ones).
template <class T>
void lhs(const char* stem, int k, int ch, const Border& b) {
  const std::string wyqName =
      std::string("wyqiFilter") + stem + "Border_" + typeName<T>() + "_C" + std::to_string(ch) + "R";
  if (b.wyq == BorderMirr) return;
  std::vector<float> kernel(size_t(k) * k, -1.0f);
  const std::string s(stem);
  const bool sharpen = s == "Sharpen";
  if (sharpen) {
    for (auto& v : kernel) v = -0.125f;
    kernel[4] = 2.0f;
  } else if (k == 3) {
    kernel[4] = 8.0f;
  } else if (s == "Hipass") {
    kernel[12] = 24.0f;
  } else {
    kernel = {-1, -3, -4, -3, -1, -3, 0, 6, 0, -3, -4, 6, 20, 6, -4, -3, 0, 6, 0, -3, -1, -3, -4, -3, -1};
  }
  const std::string query = std::string("wyqiFilter") + stem + "BorderGetBufferSize";
  const Verify v = sizeof(T) == 4 ? differentOn<T>(k == 3 ? 64 : 128) : sharpen ? differentOn<T>(1) : exactOn<T>();
  fixedCase<T, T>(wyqName, query.c_str(), kernel, k, ch, b, v);
}

// The 3x3 Prewitt and Roberts derivatives (C1) against cv::filter2D: 8u16s and 16s agree to the bit; 32f
// sums in another order (up to 8 here: 1 ulp of sums of three values up to 2^24).
template <class S, class D>
void prewittRoberts(const Border& b) {
  const std::string t = std::is_same_v<S, D> ? typeName<S>() : "8u16s";
  const std::vector<float> kernels[] = {{1, 0, -1, 1, 0, -1, 1, 0, -1},
                                        {-1, -1, -1, 0, 0, 0, 1, 1, 1},
                                        {-1, 0, 0, 0, 1, 0, 0, 0, 0},
                                        {0, 0, -1, 0, 1, 0, 0, 0, 0}};
  const char* stems[] = {"PrewittVert", "PrewittHoriz", "RobertsDown", "RobertsUp"};
  for (int i = 0; i < 4; ++i) {
    const std::string fn = std::string("wyqiFilter") + stems[i] + "Border_" + t + "_C1R";
    const std::string query = std::string("wyqiFilter") + stems[i] + "BorderGetBufferSize";
    fixedCase<S, D>(fn, query.c_str(), kernels[i], 3, 1, b, sizeof(S) == 4 ? differentOn<D, S>(8) : exactOn<S>());
  }
}

template <class T>
void lhsCases(const Border& b) {
  for (int ch : {1, 3, 4}) {
    lhs<T>("Laplace", 3, ch, b);
    lhs<T>("Laplace", 5, ch, b);
    lhs<T>("Sharpen", 3, ch, b);
    lhs<T>("Hipass", 3, ch, b);
    lhs<T>("Hipass", 5, ch, b);
  }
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
  }
  for (const Border& b : {kBorders[0], kBorders[1], kBorders[2], kInMem}) {
    lhsCases<Wyq8u>(b);
    lhsCases<Wyq16s>(b);
    lhsCases<Wyq32f>(b);
    prewittRoberts<Wyq8u, Wyq16s>(b);
    prewittRoberts<Wyq16s, Wyq16s>(b);
    prewittRoberts<Wyq32f, Wyq32f>(b);
  }
}

#else

void registerFixedCases() { skip("fixed filters", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kFixedCases(registerFixedCases);

}  // namespace wyq::bench
