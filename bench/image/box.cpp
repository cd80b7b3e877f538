// Box filters and window sums against OpenCV (one thread). The bordered box filter against cv::blur with
// BORDER_REPLICATE, masks 3 x 3, 5 x 5 and 15 x 15, 8u C1, C3, C4, 16u C1, 16s C1, 32f C1, C3, C4, into a
// separate destination and in place (src = dst; OpenCV copies the image first). The window sums against
// cv::boxFilter with normalize = false into CV_32S (8u) and CV_32F (16u, 16s, 32f), C1; the row and column
// sums against cv::boxFilter of (n, 1) and (1, n) on a region of a larger image (neighbours from memory),
// as is the double-precision box filter read in place against cv::boxFilter on CV_64F. Each case is checked
// at start-up (boxCheck, sumCheck below say how far apart the sides may be and why).
// A case's size is the bytes of its source image.
//
// The AC4 box filters (three channels filtered, the fourth left as it is) against a plain separable loop
// compiled for the build, with the replicate border and the library's rounding of the mean, checked at
// start-up: integers agree to the bit; 32f sums in double in another order, which moves a mean by a unit
// in its last place at most (2.4e-7 on the check data).
#include <limits>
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

#ifdef WYQ_HAVE_OPENCV4

// A bordered entry (box filter or window sum) of source type T and destination type D, C channels, a k x k
// mask and the replicate border, against cv(src, dst) on the matching matrices.
template <class T, class D, class Cv>
void bordered(const std::string& name, const std::string& wyqName, const char* queryName, int ch, int k, bool inPlace,
              Cv cv, const Verify& verify) {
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
        // The status run filtered the copy: the source again, so that one run filters what the rival's does.
        if (inPlace) mat(s, stype, px, src(0)).copyTo(mat(s, stype, px, dst()));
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
      },
      verify);
}

// The box filter's check. 8u agrees to the bit on any data. 16u and 16s on any data are at most one step
// apart: wyq rounds float(S) x (1 / area) + 0.5 in single precision, OpenCV the double product, and at the
// sums of a 15 x 15 mask (up to 225 x 65535) the single-precision product can fall on the other side of a
// half. 32f on pixels 0 ... 255, whose window sums are exact on both sides: wyq rounds the reciprocal and the
// product in single precision, OpenCV the double product once, so the means lie within 3 x 2^-24 times a
// mean below 256.
template <class T>
Verify boxCheck(int ch) {
  const int px = ch * int(sizeof(T));
  if constexpr (std::is_floating_point_v<T>) return pixelsApartEachRow<T>(3 * 256 * 0x1p-24, px);
  else if constexpr (sizeof(T) == 1) return exactOn<T>();
  else return onEachRow(differentOn<T>(1), imageSpanOf(px));
}

template <class T>
void boxCases(int ch) {
  for (int k : {3, 5, 15})
    for (bool inPlace : {false, true}) {
      const std::string fn = std::string("wyqiFilterBoxBorder_") + typeName<T>() + "_C" + std::to_string(ch) + "R";
      bordered<T, T>(fn.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + (inPlace ? "_I" : ""), fn,
                     "wyqiFilterBoxBorderGetBufferSize", ch, k, inPlace, [](const cv::Mat& a, cv::Mat& o, int m) {
                       cv::blur(a, o, cv::Size(m, m), cv::Point(-1, -1), cv::BORDER_REPLICATE);
                     }, boxCheck<T>(ch));
    }
}

// The window sums' check: integer sums agree to the bit on any data (below 2^24, exact in single precision
// too); 32f sums on pixels 0 ... 255 are exact on both sides, and each row says how far the other orders of
// summing take them apart on its own data.
template <class T, class D>
Verify sumCheck() {
  if constexpr (std::is_floating_point_v<T>) return pixelsApartEachRow<T>(0, 4);
  else return exactOn<T>();
}

template <class T, class D>
void windowCases(const char* suffix) {
  for (int k : {3, 5, 15}) {
    const std::string fn = std::string("wyqiSumWindow_") + suffix + "_C1R";
    bordered<T, D>(fn.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k), fn, "wyqiSumWindowGetBufferSize",
                   1, k, false, [](const cv::Mat& a, cv::Mat& o, int m) {
                     cv::boxFilter(a, o, o.depth(), cv::Size(m, m), cv::Point(-1, -1), false, cv::BORDER_REPLICATE);
                   }, sumCheck<T, D>());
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
        },
        exactOn<T>());  // integer sums below 2^24: exact in single precision on both sides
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
        },
        // Sums of pixels 0 ... 255 are exact and the means agree to the bit; each row says how far apart the
        // sides' orders of summing take them on its own data.
        pixelsApartEachRow<Wyq64f>(0, 8));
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

#endif

// The plain AC4 box: column sums of the k rows around each row (rows clamped into the image), then the sum
// of the k column sums around each pixel (columns clamped), the mean as the library rounds it: float(S) x
// (1 / area) in single precision plus 0.5, truncated and saturated (16s: the sum biased by 32768 per value,
// the bias taken off after truncation); 32f the double sum's float times 1 / area.
template <class T>
void boxAc4(int k) {
  const std::string fn = std::string("wyqiFilterBoxBorder_") + typeName<T>() + "_AC4R";
  const auto f = wyqFunction<Bordered<T, T>>(fn.c_str());
  const auto query = wyqFunction<BufferQuery>("wyqiFilterBoxBorderGetBufferSize");
  if (!f || !query) return;
  constexpr bool kFloat = std::is_floating_point_v<T>, kSigned = std::is_signed_v<T> && !kFloat;
  using A = std::conditional_t<kFloat, double, int32_t>;
  const int px = 4 * int(sizeof(T)), a = (k - 1) / 2;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width, s.height}, {k, k}, elemOf<T>(), 4, &size);
    auto buf = std::make_shared<std::vector<Wyq8u>>(size > 0 ? size : 64);
    const T* in = reinterpret_cast<const T*>(src(0));
    T* o = reinterpret_cast<T*>(dst());
    return [=] { f(in, s.step(px), o, s.step(px), {s.width, s.height}, {k, k}, BorderRepl, nullptr, buf->data()); };
  };
  auto loop = [=](const ImageShape& s) {
    auto cols = std::make_shared<std::vector<A>>(size_t(s.width) * 4);
    const uint8_t* in = src(0);
    uint8_t* out = dst();
    const int step = s.step(px), w = s.width, h = s.height;
    const float r = 1.0f / static_cast<float>(k * k);
    return [=] {
      A* __restrict c = cols->data();
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 4 * w; ++x) c[x] = 0;
        for (int i = -a; i <= a; ++i) {
          const int yy = y + i < 0 ? 0 : y + i >= h ? h - 1 : y + i;
          const T* __restrict row = reinterpret_cast<const T*>(in + size_t(yy) * step);
          for (int x = 0; x < 4 * w; ++x) c[x] += static_cast<A>(row[x]) + (kSigned ? 32768 : 0);
        }
        T* __restrict o = reinterpret_cast<T*>(out + size_t(y) * step);
        for (int x = 0; x < w; ++x)
          for (int ch = 0; ch < 3; ++ch) {
            A S = 0;
            for (int j = -a; j <= a; ++j) {
              const int xx = x + j < 0 ? 0 : x + j >= w ? w - 1 : x + j;
              S += c[4 * xx + ch];
            }
            if constexpr (kFloat) {
              o[4 * x + ch] = static_cast<float>(S) * r;
            } else {
              int64_t v = static_cast<int64_t>(static_cast<float>(S) * r + 0.5f) - (kSigned ? 32768 : 0);
              const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
              o[4 * x + ch] = static_cast<T>(v < lo ? lo : v > hi ? hi : v);
            }
          }
      }
    };
  };
  vsRival(fn.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k), "loop", px, wyq, loop,
          kFloat ? differentOn<T>(1e-6) : exactOn<T>());
}

void registerBoxLoopCases() {
  for (int k : {3, 5, 15}) {
    boxAc4<Wyq8u>(k);
    boxAc4<Wyq16u>(k);
    boxAc4<Wyq16s>(k);
    boxAc4<Wyq32f>(k);
  }
}

const CaseSource kBoxLoopCases(registerBoxLoopCases);

#ifndef WYQ_HAVE_OPENCV4

void registerBoxCases() { skip("box filters", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kBoxCases(registerBoxCases);

}  // namespace wyq::bench
