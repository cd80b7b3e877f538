// Box filters and window sums against OpenCV (one thread). The bordered box filter against cv::blur with
// BORDER_REPLICATE, masks 3 x 3, 5 x 5 and 15 x 15, 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3, C4, into a
// separate destination and in place (src = dst; OpenCV copies the image first). The window sums against
// cv::boxFilter with normalize = false into CV_32S (8u) and CV_32F (16u, 16s, 32f), C1; the row and column
// sums against cv::boxFilter of (n, 1) and (1, n) on a region of a larger image (neighbours from memory),
// as is the double-precision box filter read in place against cv::boxFilter on CV_64F. Integer and 32f
// results can differ from OpenCV's in the rounding of means (OpenCV scales in fixed point): speed only.
// A case's size is the bytes of its source image.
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

template <class T>
constexpr ElemType elemOf() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
         : Elem32f;
}
template <class T>
const char* typeName() {
  return std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16u> ? "16u" : std::is_same_v<T, Wyq16s> ? "16s" : "32f";
}

template <class T, class D>
using Bordered = StatusCode (*)(const T*, int32_t, D*, int32_t, Size2D, Size2D, BorderWord, const T*, Wyq8u*);
using BufferQuery = StatusCode (*)(Size2D, Size2D, ElemType, int32_t, int32_t*);

// A bordered entry (box filter or window sum) of source type T and destination type D, C channels, a k x k
// mask and the replicate border, against cv(src, dst) on the matching matrices.
template <class T, class D, class Cv>
void bordered(const std::string& name, const std::string& wyqName, const char* queryName, int ch, int k, bool inPlace,
              Cv cv) {
  const auto fn = wyqFunction<Bordered<T, D>>(wyqName.c_str());
  const auto query = wyqFunction<BufferQuery>(queryName);
  if (!fn || !query) return;
  const int px = ch * static_cast<int>(sizeof(T)), dpx = ch * static_cast<int>(sizeof(D));
  const int stype = CV_MAKETYPE(cvDepth<T>(), ch), dtype = CV_MAKETYPE(cvDepth<D>(), ch);
  vsOpenCv(
      name, wyqName.c_str(), px,
      [=](const ImageShape& s) {
        int32_t size = 0;
        query({s.width, s.height}, {k, k}, elemOf<T>(), ch, &size);
        auto buf = std::make_shared<std::vector<Wyq8u>>(size > 0 ? size : 64);
        const T* a = reinterpret_cast<const T*>(src(0));
        D* o = reinterpret_cast<D*>(dst());
        if (inPlace) mat(s, stype, px, src(0)).copyTo(mat(s, stype, px, dst()));
        const T* in = inPlace ? reinterpret_cast<const T*>(o) : a;
        const StatusCode st = fn(in, s.step(px), o, s.step(dpx), {s.width, s.height}, {k, k}, BorderRepl, nullptr,
                                 buf->data());
        if (st != StatusOk) skip(name, "status " + std::to_string(st));
        return [=] {
          fn(in, s.step(px), o, s.step(dpx), {s.width, s.height}, {k, k}, BorderRepl, nullptr, buf->data());
        };
      },
      [=](const ImageShape& s) {
        cv::Mat a = mat(s, stype, px, src(0)), o = mat(s, dtype, dpx, dst());
        if (inPlace) a.copyTo(o);
        return [=]() mutable {
          if (inPlace)
            cv(o, o, k);
          else
            cv(a, o, k);
        };
      });
}

template <class T>
void boxCases(int ch) {
  for (int k : {3, 5, 15})
    for (bool inPlace : {false, true}) {
      const std::string fn = std::string("wyqiFilterBoxBorder_") + typeName<T>() + "_C" + std::to_string(ch) + "R";
      bordered<T, T>(fn.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + (inPlace ? "_I" : ""), fn,
                     "wyqiFilterBoxBorderGetBufferSize", ch, k, inPlace, [](const cv::Mat& a, cv::Mat& o, int m) {
                       cv::blur(a, o, cv::Size(m, m), cv::Point(-1, -1), cv::BORDER_REPLICATE);
                     });
    }
}

template <class T, class D>
void windowCases(const char* suffix) {
  for (int k : {3, 5, 15}) {
    const std::string fn = std::string("wyqiSumWindow_") + suffix + "_C1R";
    bordered<T, D>(fn.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k), fn, "wyqiSumWindowGetBufferSize",
                   1, k, false, [](const cv::Mat& a, cv::Mat& o, int m) {
                     cv::boxFilter(a, o, o.depth(), cv::Size(m, m), cv::Point(-1, -1), false, cv::BORDER_REPLICATE);
                   });
  }
}

// The row and column sums and the 64f box read a region 16 pixels narrower and lower than the shape, at
// (8, 8), so every neighbour of a mask up to 17 lies in memory.
constexpr int kInset = 8;

template <class T>
void lineSumCases(bool rows) {
  using Fn = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, int32_t, int32_t);
  const std::string fn = std::string(rows ? "wyqiSumWindowRow_" : "wyqiSumWindowColumn_") + typeName<T>() + "32f_C1R";
  const auto f = wyqFunction<Fn>(fn.c_str());
  if (!f) return;
  const int px = static_cast<int>(sizeof(T));
  for (int k : {3, 5, 15}) {
    const int anchor = (k - 1) / 2;
    vsOpenCv(
        fn.substr(4) + "_" + std::to_string(k), fn.c_str(), px,
        [=](const ImageShape& s) {
          const T* a = reinterpret_cast<const T*>(src(0) + static_cast<size_t>(kInset) * s.step(px) + kInset * px);
          Wyq32f* o = reinterpret_cast<Wyq32f*>(dst());
          const Size2D r{s.width - 2 * kInset, s.height - 2 * kInset};
          return [=] { f(a, s.step(px), o, s.step(4), r, k, anchor); };
        },
        [=](const ImageShape& s) {
          cv::Mat parent = mat(s, cvDepth<T>(), px, src(0)), out = mat(s, CV_32F, 4, dst());
          const cv::Rect r(kInset, kInset, s.width - 2 * kInset, s.height - 2 * kInset);
          cv::Mat roi = parent(r), o = out(cv::Rect(0, 0, r.width, r.height));
          const cv::Size m = rows ? cv::Size(k, 1) : cv::Size(1, k);
          const cv::Point at = rows ? cv::Point(anchor, 0) : cv::Point(0, anchor);
          return [=]() mutable { cv::boxFilter(roi, o, CV_32F, m, at, false, cv::BORDER_REPLICATE); };
        });
  }
}

void box64fCases() {
  const auto f = wyqFunction<decltype(&wyqiFilterBox_64f_C1R)>("wyqiFilterBox_64f_C1R");
  if (!f) return;
  for (int k : {3, 5, 15}) {
    const int a = (k - 1) / 2;
    vsOpenCv(
        "FilterBox_64f_C1R_" + std::to_string(k) + "x" + std::to_string(k), "wyqiFilterBox_64f_C1R", 8,
        [=](const ImageShape& s) {
          const Wyq64f* in = reinterpret_cast<const Wyq64f*>(src(0) + static_cast<size_t>(kInset) * s.step(8) + kInset * 8);
          Wyq64f* o = reinterpret_cast<Wyq64f*>(dst());
          const Size2D r{s.width - 2 * kInset, s.height - 2 * kInset};
          return [=] { f(in, s.step(8), o, s.step(8), r, {k, k}, {a, a}); };
        },
        [=](const ImageShape& s) {
          cv::Mat parent = mat(s, CV_64F, 8, src(0)), out = mat(s, CV_64F, 8, dst());
          const cv::Rect r(kInset, kInset, s.width - 2 * kInset, s.height - 2 * kInset);
          cv::Mat roi = parent(r), o = out(cv::Rect(0, 0, r.width, r.height));
          return [=]() mutable {
            cv::boxFilter(roi, o, CV_64F, cv::Size(k, k), cv::Point(a, a), true, cv::BORDER_REPLICATE);
          };
        });
  }
}

void registerBoxCases() {
  for (int ch : {1, 3, 4}) boxCases<Wyq8u>(ch);
  boxCases<Wyq16u>(1);
  boxCases<Wyq16s>(1);
  for (int ch : {1, 3, 4}) boxCases<Wyq32f>(ch);
  windowCases<Wyq8u, Wyq32s>("8u32s");
  windowCases<Wyq16u, Wyq32f>("16u32f");
  windowCases<Wyq16s, Wyq32f>("16s32f");
  windowCases<Wyq32f, Wyq32f>("32f");
  for (bool rows : {true, false}) {
    lineSumCases<Wyq8u>(rows);
    lineSumCases<Wyq16s>(rows);
    lineSumCases<Wyq16u>(rows);
  }
  box64fCases();
}

#else

void registerBoxCases() { skip("box filters", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kBoxCases(registerBoxCases);

}  // namespace wyq::bench
