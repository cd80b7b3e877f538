// Rank-order filters against OpenCV (one thread): the median with a replicate border against
// cv::medianBlur (its own border rule), the maximum and minimum filters against cv::dilate and cv::erode
// with a rectangular kernel (BORDER_REPLICATE), the 64f 3x3 dilation and erosion and the anchored 32f
// medians on a region whose neighbours lie in memory (OpenCV on the same region of the parent image; its
// median replicates the region's edge instead).
// The cross, weighted-centre and three-plane medians against plain loops compiled for the build; the colour
// medians and the anchored 64f medians against plain loops of their definitions. Every case is checked at
// start-up to the byte: a rank filter selects one of its window's values, so the sides agree wherever they
// see the same window.
#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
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
const char* tname() {
  return std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16u> ? "16u" : std::is_same_v<T, Wyq16s> ? "16s"
         : std::is_same_v<T, Wyq32f> ? "32f" : "64f";
}
template <class T>
constexpr ElemType elem() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
         : Elem32f;
}

#ifdef WYQ_HAVE_OPENCV4
// A photograph-like 8u source in a spare slot: smooth shading of period about 100 pixels, each channel
// its own phase, under noise of +-8 (the shared sources hold four neighbouring values, so every window
// of a median there has its answer among four counts).
const uint8_t* smoothSource(const ImageShape& s, int ch) {
  uint8_t* p = dst(1);
  uint32_t r = 12345;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width * ch; ++x) {
      r = r * 1664525u + 1013904223u;
      const int c = x % ch, px = x / ch;
      const double v = 128 + 90 * std::sin(px / 17.0 + c) * std::cos(y / 13.0 - c) + int(r >> 28) - 8;
      p[static_cast<size_t>(y) * s.step(ch) + x] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  return p;
}

// op 0: median, 1: maximum, 2: minimum; smooth: the photograph-like source in place of the shared one.
template <class T>
void bordered(int op, int ch, int k, bool smooth = false) {
  static const char* kOp[] = {"Median", "Max", "Min"};
  const int px = ch * static_cast<int>(sizeof(T));
  const std::string layout = ch == 1 ? "C1R" : ch == 3 ? "C3R" : "C4R";
  const std::string wyqName = std::string("wyqiFilter") + kOp[op] + "Border_" + tname<T>() + "_" + layout;
  const std::string name =
      wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k) + (smooth ? "_smooth" : "");
  using C1 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, BorderWord, T, Wyq8u*);
  using Cn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Size2D, BorderWord, const T*, Wyq8u*);
  using Q = StatusCode (*)(Size2D, Size2D, ElemType, int32_t, int32_t*);
  const auto c1 = ch == 1 ? wyqFunction<C1>(wyqName.c_str()) : nullptr;
  const auto cn = ch == 1 ? nullptr : wyqFunction<Cn>(wyqName.c_str());
  const auto query = wyqFunction<Q>(op == 0 ? "wyqiFilterMedianBorderGetBufferSize" : "wyqiFilterMaxBorderGetBufferSize");
  if ((!c1 && !cn) || !query) return;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width, s.height}, {k, k}, elem<T>(), ch, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 64);
    const T* a = reinterpret_cast<const T*>(smooth ? smoothSource(s, ch) : src(0));
    T* o = reinterpret_cast<T*>(dst());
    const T zero[4] = {};
    return [=] {
      if (c1) c1(a, s.step(px), o, s.step(px), {s.width, s.height}, {k, k}, BorderRepl, T{}, buf->data());
      else cn(a, s.step(px), o, s.step(px), {s.width, s.height}, {k, k}, BorderRepl, zero, buf->data());
    };
  };
  auto cv = [=](const ImageShape& s) {
    const int type = CV_MAKETYPE(cvDepth<T>(), ch);
    cv::Mat a = mat(s, type, px, smooth ? const_cast<uint8_t*>(smoothSource(s, ch)) : src(0)), o = mat(s, type, px, dst());
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
    return [=]() mutable {
      if (op == 0) cv::medianBlur(a, o, k);
      else if (op == 1) cv::dilate(a, o, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
      else cv::erode(a, o, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    };
  };
  vsOpenCv(name, wyqName.c_str(), px, wyq, cv, exactOn<T>());
}

// Check data of T for a case that reads an inset region's neighbours from memory where its rival replicates
// the region's edge: the check image (kCheck, packed rows of Ch channels) with every pixel of the 4-pixel
// frame around the region a copy of the region's nearest pixel, so that both sides see the same windows.
template <class T, int Ch>
void fillInsetReplicated(uint8_t* p, size_t bytes, int slot, bool nonZero) {
  fillCheck<T>(p, bytes, slot, nonZero);
  T* v = reinterpret_cast<T*>(p);
  const int w = kCheck.width, h = kCheck.height, row = w * Ch;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < Ch; ++c)
        v[y * row + x * Ch + c] = v[std::clamp(y, 4, h - 5) * row + std::clamp(x, 4, w - 5) * Ch + c];
}
template <class T, int Ch>
Verify insetReplicated() {
  return withFill(exactOn<T>(), &fillInsetReplicated<T, Ch>);
}

// The filters without border on the region 8 pixels narrower and lower than the shape, 4 pixels in.
void inMemory64f(bool dilate) {
  const char* wyqName = dilate ? "wyqiDilate3x3_64f_C1R" : "wyqiErode3x3_64f_C1R";
  const auto fn = wyqFunction<decltype(&wyqiDilate3x3_64f_C1R)>(wyqName);
  if (!fn) return;
  auto wyq = [=](const ImageShape& s) {
    const Wyq64f* in = reinterpret_cast<const Wyq64f*>(src(0) + 4 * s.step(8) + 4 * 8);
    Wyq64f* o = reinterpret_cast<Wyq64f*>(dst());
    return [=] { fn(in, s.step(8), o, s.step(8), {s.width - 8, s.height - 8}); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat parent = mat(s, CV_64F, 8, src(0)), o = mat(s, CV_64F, 8, dst());
    cv::Mat roi = parent(cv::Rect(4, 4, s.width - 8, s.height - 8)), oroi = o(cv::Rect(0, 0, s.width - 8, s.height - 8));
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    return [=]() mutable {
      if (dilate) cv::dilate(roi, oroi, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
      else cv::erode(roi, oroi, kernel, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    };
  };
  vsOpenCv(std::string(wyqName + 4) + "_3x3", wyqName, 8, wyq, cv, exactOn<Wyq64f>());
}

void anchored32f(int ch, int k) {
  const std::string wyqName = ch == 3 ? "wyqiFilterMedian_32f_C3R" : "wyqiFilterMedian_32f_C4R";
  const auto fn = wyqFunction<decltype(&wyqiFilterMedian_32f_C3R)>(wyqName.c_str());
  if (!fn) return;
  const int px = 4 * ch;
  auto wyq = [=](const ImageShape& s) {
    const Wyq32f* in = reinterpret_cast<const Wyq32f*>(src(0) + 4 * s.step(px) + 4 * px);
    Wyq32f* o = reinterpret_cast<Wyq32f*>(dst());
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(4 * k * k));
    return [=] { fn(in, s.step(px), o, s.step(px), {s.width - 8, s.height - 8}, {k, k}, {k / 2, k / 2}, buf->data()); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat parent = mat(s, CV_MAKETYPE(CV_32F, ch), px, src(0)), o = mat(s, CV_MAKETYPE(CV_32F, ch), px, dst());
    cv::Mat roi = parent(cv::Rect(4, 4, s.width - 8, s.height - 8)), oroi = o(cv::Rect(0, 0, s.width - 8, s.height - 8));
    return [=]() mutable { cv::medianBlur(roi, oroi, k); };
  };
  // cv::medianBlur replicates the region's edge instead of reading the parent's pixels, so the check's
  // frame around the region replicates it too; on the timed rows' data the k / 2 edge rows and columns may
  // differ.
  vsOpenCv(wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k), wyqName.c_str(), px, wyq, cv,
           ch == 3 ? insetReplicated<Wyq32f, 3>() : insetReplicated<Wyq32f, 4>());
}
#endif

// Plain loops compiled with this build's flags, on the inset region (the three-plane median on the whole
// shape).
void loops() {
  const Sizes sizes = imageSizes(1);
  const Verify exact = exactOn<Wyq8u>();
  if (auto fn = wyqFunction<decltype(&wyqiFilterMedianCross_8u_C1R)>("wyqiFilterMedianCross_8u_C1R"))
    registerPair(
        "FilterMedianCross_8u_C1R_3x3", "loop",
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] { fn(src() + 4 * s.step(1) + 4, s.step(1), dst(), s.step(1), {s.width - 8, s.height - 8}, Mask3x3); };
        },
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] {
            const int st = s.step(1);
            for (int y = 0; y < s.height - 8; ++y) {
              const uint8_t* p = src() + (y + 4) * st + 4;
              uint8_t* d = dst() + y * st;
              for (int x = 0; x < s.width - 8; ++x) {
                uint8_t v[5] = {p[x - st], p[x - 1], p[x], p[x + 1], p[x + st]};
                std::nth_element(v, v + 2, v + 5);
                d[x] = v[2];
              }
            }
          };
        },
        exact, sizes);
  if (auto fn = wyqFunction<decltype(&wyqiFilterMedianWeightedCenter3x3_8u_C1R)>("wyqiFilterMedianWeightedCenter3x3_8u_C1R"))
    registerPair(
        "FilterMedianWeightedCenter3x3_8u_C1R_w3", "loop",
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] { fn(src() + 4 * s.step(1) + 4, s.step(1), dst(), s.step(1), {s.width - 8, s.height - 8}, 3); };
        },
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] {
            const int st = s.step(1);
            for (int y = 0; y < s.height - 8; ++y) {
              const uint8_t* p = src() + (y + 4) * st + 4;
              uint8_t* d = dst() + y * st;
              for (int x = 0; x < s.width - 8; ++x) {
                uint8_t v[11] = {p[x - st - 1], p[x - st], p[x - st + 1], p[x - 1], p[x + 1],
                                 p[x + st - 1], p[x + st], p[x + st + 1], p[x], p[x], p[x]};
                std::nth_element(v, v + 5, v + 11);
                d[x] = v[5];
              }
            }
          };
        },
        exact, sizes);
  if (auto fn = wyqFunction<decltype(&wyqiMedian_8u_P3C1R)>("wyqiMedian_8u_P3C1R"))
    registerPair(
        "Median_8u_P3C1R", "loop",
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          return [=] {
            const Wyq8u* p[3] = {src(0), src(1), src(2)};
            fn(p, s.step(1), dst(), s.step(1), {s.width, s.height});
          };
        },
        [=](size_t n) {
          const ImageShape s = shapeOf(n, 1);
          const uint8_t *p0 = src(0), *p1 = src(1), *p2 = src(2);
          uint8_t* q = dst();
          return [=] {
            const int st = s.step(1);
            for (int y = 0; y < s.height; ++y)
              for (int x = 0; x < s.width; ++x) {
                const uint8_t a = p0[y * st + x], b = p1[y * st + x], c = p2[y * st + x];
                q[y * st + x] = std::max(std::min(a, b), std::min(std::max(a, b), c));
              }
          };
        },
        exact, sizes);
}

// The colour median's distance sum of window pixel i, as the library forms it: integers exactly; 32f each
// distance in extended precision from single-precision differences, each column's total stored in single
// precision, the totals added in extended precision and rounded once.
template <class T>
struct ColorSum {
  using Sum = std::conditional_t<std::is_floating_point_v<T>, float, int32_t>;
  static Sum of(const T* const* rows, int k, int px, int i) {
    const T* p = rows[i / k] + (i % k) * px;
    if constexpr (std::is_floating_point_v<T>) {
      long double total = 0;
      for (int c = 0; c < k; ++c) {
        long double col = 0;
        for (int r = 0; r < k; ++r) {
          const T* q = rows[r] + c * px;
          long double d = std::fabs(p[0] - q[0]);
          d += std::fabs(p[1] - q[1]);
          d += std::fabs(p[2] - q[2]);
          col += d;
        }
        total += static_cast<float>(col);
      }
      return static_cast<float>(total);
    } else {
      int32_t total = 0;
      for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c) {
          const T* q = rows[r] + c * px;
          for (int e = 0; e < 3; ++e) total += std::abs(int32_t(p[e]) - int32_t(q[e]));
        }
      return total;
    }
  }
};

// The colour median on the region 8 pixels narrower and lower than the shape, 4 pixels in.
template <class T>
void colorMedian(const char* type, int n, int k) {
  const std::string wyqName = std::string("wyqiFilterMedianColor_") + type + (n == 3 ? "_C3R" : "_AC4R");
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode);
  const auto fn = wyqFunction<Fn>(wyqName.c_str());
  if (!fn) return;
  const int px = n * int(sizeof(T));
  auto wyq = [=](const ImageShape& s) {
    const T* in = reinterpret_cast<const T*>(src(0) + 4 * s.step(px) + 4 * px);
    T* o = reinterpret_cast<T*>(dst());
    return [=] { fn(in, s.step(px), o, s.step(px), {s.width - 8, s.height - 8}, k == 3 ? Mask3x3 : Mask5x5); };
  };
  auto loop = [=](const ImageShape& s) {
    const uint8_t* in = src(0);
    uint8_t* out = dst();
    const int st = s.step(px), a = k / 2;
    return [=] {
      for (int y = 0; y < s.height - 8; ++y) {
        T* d = reinterpret_cast<T*>(out + size_t(y) * st);
        for (int x = 0; x < s.width - 8; ++x) {
          const T* rows[5];
          for (int r = 0; r < k; ++r)
            rows[r] = reinterpret_cast<const T*>(in + size_t(y + 4 - a + r) * st) + (x + 4 - a) * n;
          int best = 0;
          auto least = ColorSum<T>::of(rows, k, n, 0);
          for (int i = 1; i < k * k; ++i) {
            const auto v = ColorSum<T>::of(rows, k, n, i);
            if (v < least || (least != least && v == v)) {
              least = v;
              best = i;
            }
          }
          const T* p = rows[best / k] + (best % k) * n;
          for (int e = 0; e < 3; ++e) d[x * n + e] = p[e];
        }
      }
    };
  };
  vsRival(wyqName.substr(4) + "_" + std::to_string(k) + "x" + std::to_string(k), "loop", px, wyq, loop,
          exactOn<T>());
}

// The anchored 64f median (masks of 3x3 and 5x5, and 7x7 of the general path) on the inset region: the
// middle of the window by std::nth_element.
void median64f(int k) {
  const auto fn = wyqFunction<decltype(&wyqiFilterMedian_64f_C1R)>("wyqiFilterMedian_64f_C1R");
  const auto query = wyqFunction<decltype(&wyqiFilterMedianGetBufferSize_64f)>("wyqiFilterMedianGetBufferSize_64f");
  if (!fn || !query) return;
  auto wyq = [=](const ImageShape& s) {
    int32_t size = 0;
    query({s.width - 8, s.height - 8}, {k, k}, 1, &size);
    auto buf = std::make_shared<std::vector<uint8_t>>(size_t(size) + 64);
    const Wyq64f* in = reinterpret_cast<const Wyq64f*>(src(0) + 4 * s.step(8) + 4 * 8);
    Wyq64f* o = reinterpret_cast<Wyq64f*>(dst());
    return [=] { fn(in, s.step(8), o, s.step(8), {s.width - 8, s.height - 8}, {k, k}, {k / 2, k / 2}, buf->data()); };
  };
  auto loop = [=](const ImageShape& s) {
    const uint8_t* in = src(0);
    uint8_t* out = dst();
    const int st = s.step(8), a = k / 2;
    return [=] {
      double v[49];
      for (int y = 0; y < s.height - 8; ++y) {
        double* d = reinterpret_cast<double*>(out + size_t(y) * st);
        for (int x = 0; x < s.width - 8; ++x) {
          for (int r = 0; r < k; ++r) {
            const double* row = reinterpret_cast<const double*>(in + size_t(y + 4 - a + r) * st) + x + 4 - a;
            for (int c = 0; c < k; ++c) v[r * k + c] = row[c];
          }
          std::nth_element(v, v + k * k / 2, v + k * k);
          d[x] = v[k * k / 2];
        }
      }
    };
  };
  vsRival("FilterMedian_64f_C1R_" + std::to_string(k) + "x" + std::to_string(k), "loop", 8, wyq, loop,
          exactOn<Wyq64f>());
}

void registerRankCases() {
  for (int k : {3, 5}) {
    colorMedian<Wyq8u>("8u", 3, k);
    colorMedian<Wyq8u>("8u", 4, k);
    colorMedian<Wyq16s>("16s", 3, k);
    colorMedian<Wyq16s>("16s", 4, k);
    colorMedian<Wyq32f>("32f", 3, k);
    colorMedian<Wyq32f>("32f", 4, k);
  }
  for (int k : {3, 5, 7}) median64f(k);
#ifdef WYQ_HAVE_OPENCV4
  for (int k : {3, 5, 7}) {
    for (int ch : {1, 3, 4}) bordered<Wyq8u>(0, ch, k);
    if (k == 7)
      for (int ch : {1, 3, 4}) bordered<Wyq8u>(0, ch, k, true);
    if (k < 7) {
      bordered<Wyq16u>(0, 1, k);
      bordered<Wyq16s>(0, 1, k);
      bordered<Wyq32f>(0, 1, k);
      anchored32f(3, k);
      anchored32f(4, k);
    }
  }
  for (int k : {3, 5, 7, 15})
    for (int op : {1, 2}) {
      bordered<Wyq8u>(op, 1, k);
      bordered<Wyq16u>(op, 1, k);
      bordered<Wyq16s>(op, 1, k);
      bordered<Wyq32f>(op, 1, k);
    }
  inMemory64f(true);
  inMemory64f(false);
#else
  skip("rank filters", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  loops();
}

}  // namespace

const CaseSource kRankCases(registerRankCases);

}  // namespace wyq::bench
