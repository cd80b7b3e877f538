// The L-form Gaussian against cv::GaussianBlur (8u, 16u, 16s, 32f; C1 and C3; kernels 3, 5, 7, 11; the
// replicated border, sigma as OpenCV derives it from the kernel size), and the separable filter with
// caller kernels (8u, 8u16s and 16s with 16-bit taps, 16u and 32f with float taps; C1, C3, C4; kernels 3,
// 5, 9, binomial) against cv::sepFilter2D, one thread, at the 64 x 64 region and the whole 1920 x 1080
// image; and the pipeline-form Gaussian (fixed-point taps) against the same cv::GaussianBlur (8u, 16u,
// 16s, 32f; C1 and C3; kernels 3, 5, 7, 11) and, for 8u, against a plain loop of its own arithmetic (5
// and 11 taps, checked to the bit). The specs are initialised once per shape, outside the timed calls.
// The rounding of the two sides differs: the start-up checks are held within the difference measured, and
// the L-form rows say how far apart the sides are on their own data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "vision/filter_check.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

template <class T>
constexpr ElemType elemOf() {
  return sizeof(T) == 1 ? Elem8u : sizeof(T) == 4 ? Elem32f : std::is_signed_v<T> ? Elem16s : Elem16u;
}

inline float sigmaOf(int k) { return 0.3f * ((k - 1) * 0.5f - 1.0f) + 0.8f; }

template <class T>
using GaussFn = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Size2D_L, BorderWord, const T*, const GaussianSpec_L*,
                               Wyq8u*);

// The L form's size queries and initialisation, looked up once; made(s, ...) is a shape's spec, initialised
// outside the timed calls, and its work buffer.
struct SpecsL {
  decltype(&wyqiFilterGaussianGetSpecSize_L) specSize =
      wyqFunction<decltype(&wyqiFilterGaussianGetSpecSize_L)>("wyqiFilterGaussianGetSpecSize_L");
  decltype(&wyqiFilterGaussianGetBufferSize_L) bufferSize =
      wyqFunction<decltype(&wyqiFilterGaussianGetBufferSize_L)>("wyqiFilterGaussianGetBufferSize_L");
  decltype(&wyqiFilterGaussianInit_L) init =
      wyqFunction<decltype(&wyqiFilterGaussianInit_L)>("wyqiFilterGaussianInit_L");
  explicit operator bool() const { return specSize && bufferSize && init; }

  struct Made {
    std::shared_ptr<std::vector<Wyq8u>> spec, buf;
    const GaussianSpec_L* get() const { return reinterpret_cast<const GaussianSpec_L*>(spec->data()); }
  };
  Made made(const ImageShape& s, int k, ElemType type, int ch) const {
    const Size2D_L roi{s.width, s.height};
    intptr_t specBytes = 0, initBytes = 0, bufBytes = 0;
    specSize(k, type, ch, &specBytes, &initBytes);
    bufferSize(roi, k, type, BorderRepl, ch, &bufBytes);
    Made m{std::make_shared<std::vector<Wyq8u>>(specBytes + 64), std::make_shared<std::vector<Wyq8u>>(bufBytes + 64)};
    std::vector<Wyq8u> scratch(initBytes + 64);
    init(roi, k, sigmaOf(k), BorderRepl, type, ch, reinterpret_cast<GaussianSpec_L*>(m.spec->data()), scratch.data());
    return m;
  }
};

template <class T>
void gaussian(const std::string& t, int ch, int k, double tolerance) {
  const std::string name = "wyqiFilterGaussian_" + t + "_C" + std::to_string(ch) + "R_L";
  const auto fn = wyqFunction<GaussFn<T>>(name.c_str());
  const SpecsL specs;
  if (!fn || !specs) return;
  const int px = ch * static_cast<int>(sizeof(T));
  checkedVsOpenCv(
      name.substr(4) + "_k" + std::to_string(k), name.c_str(), px,
      [=](const ImageShape& s) {
        const auto m = specs.made(s, k, elemOf<T>(), ch);
        const T* a = reinterpret_cast<const T*>(src());
        T* d = reinterpret_cast<T*>(dst());
        const T zero[4] = {};
        // m holds the spec and the buffer as long as the timed call.
        return [=] { fn(a, s.step(px), d, s.step(px), {s.width, s.height}, BorderRepl, zero, m.get(), m.buf->data()); };
      },
      WYQ_CV([=](const ImageShape& s) {
        const int type = CV_MAKETYPE(cvDepth<T>(), ch);
        cv::Mat a = mat(s, type, px, src()), b = mat(s, type, px, dst());
        return [=]() mutable { cv::GaussianBlur(a, b, cv::Size(k, k), sigmaOf(k), sigmaOf(k), cv::BORDER_REPLICATE); };
      }),
      apartOnEachRow<T>(tolerance, ch));
}

template <class S, class D>
using SepOne = StatusCode (*)(const S*, intptr_t, D*, intptr_t, Size2D_L, BorderWord, S, const FilterSeparableSpec*,
                              Wyq8u*);
template <class S, class D>
using SepMany = StatusCode (*)(const S*, intptr_t, D*, intptr_t, Size2D_L, BorderWord, const S*,
                               const FilterSeparableSpec*, Wyq8u*);

const int kBinomial9[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};

// Binomial taps of size k (3, 5 or 9): the 16-bit kinds (8u, 8u16s, 16s sources) take them as integers
// with their sum as the divisor, the float kinds (16u, 32f) normalised; the rival takes the normalised
// ones.
template <class S, class D = S>
void separable(const std::string& t, int ch, int k, double tolerance) {
  constexpr bool int16Taps = sizeof(S) == 1 || std::is_same_v<S, Wyq16s>;
  const std::string name = "wyqiFilterSeparable_" + t + "_C" + std::to_string(ch) + "R_L";
  if (!wyqSymbol(name.c_str())) return;
  const auto one = ch == 1 ? wyqFunction<SepOne<S, D>>(name.c_str()) : nullptr;
  const auto many = ch == 1 ? nullptr : wyqFunction<SepMany<S, D>>(name.c_str());
  const auto qFilterSeparableGetSpecSize_L =
      wyqFunction<decltype(&wyqiFilterSeparableGetSpecSize_L)>("wyqiFilterSeparableGetSpecSize_L");
  const auto qFilterSeparableGetBufferSize_L =
      wyqFunction<decltype(&wyqiFilterSeparableGetBufferSize_L)>("wyqiFilterSeparableGetBufferSize_L");
  const auto qFilterSeparableInit_32f_L =
      wyqFunction<decltype(&wyqiFilterSeparableInit_32f_L)>("wyqiFilterSeparableInit_32f_L");
  const auto qFilterSeparableInit_16s_L =
      wyqFunction<decltype(&wyqiFilterSeparableInit_16s_L)>("wyqiFilterSeparableInit_16s_L");
  if (!qFilterSeparableGetSpecSize_L || !qFilterSeparableGetBufferSize_L || !qFilterSeparableInit_32f_L ||
      !qFilterSeparableInit_16s_L)
    return;
  std::vector<int> b(k, 1);
  if (k == 9) {
    b.assign(kBinomial9, kBinomial9 + 9);
  } else {
    for (int i = 1; i < k; ++i)
      for (int j = i - 1; j > 0; --j) b[j] += b[j - 1];
  }
  int sum = 0;
  for (int v : b) sum += v;
  std::vector<float> taps(k);
  std::vector<Wyq16s> taps16(k);
  for (int i = 0; i < k; ++i) {
    taps[i] = static_cast<float>(b[i]) / static_cast<float>(sum);
    taps16[i] = static_cast<Wyq16s>(b[i]);
  }
  const int px = ch * static_cast<int>(sizeof(S));
  const int pxOut = ch * static_cast<int>(sizeof(D));
  const ElemType tapType = int16Taps ? Elem16s : Elem32f;
  checkedVsOpenCv(
      name.substr(4) + "_k" + std::to_string(k), name.c_str(), px,
      [=](const ImageShape& s) {
        const Size2D_L roi{s.width, s.height}, ks{k, k};
        intptr_t specSize = 0, bufSize = 0;
        qFilterSeparableGetSpecSize_L(ks, tapType, ch, &specSize);
        qFilterSeparableGetBufferSize_L(roi, ks, elemOf<S>(), tapType, ch, &bufSize);
        auto spec = std::make_shared<std::vector<Wyq8u>>(specSize + 64);
        auto buf = std::make_shared<std::vector<Wyq8u>>(bufSize + 64);
        auto* sp = reinterpret_cast<FilterSeparableSpec*>(spec->data());
        if (int16Taps)
          qFilterSeparableInit_16s_L(taps16.data(), taps16.data(), ks, sum, 0, elemOf<S>(), ch, sp);
        else
          qFilterSeparableInit_32f_L(taps.data(), taps.data(), ks, elemOf<S>(), ch, sp);
        const S* a = reinterpret_cast<const S*>(src());
        D* d = reinterpret_cast<D*>(dst());
        const S zero[4] = {};
        return [=] {
          (void)spec;
          if (one) one(a, s.step(px), d, s.step(pxOut), roi, BorderRepl, S{}, sp, buf->data());
          else many(a, s.step(px), d, s.step(pxOut), roi, BorderRepl, zero, sp, buf->data());
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_MAKETYPE(cvDepth<S>(), ch), px, src());
        cv::Mat b = mat(s, CV_MAKETYPE(cvDepth<D>(), ch), pxOut, dst());
        cv::Mat kx(1, k, CV_32F);
        for (int i = 0; i < k; ++i) kx.at<float>(i) = taps[i];
        return [=]() mutable {
          cv::sepFilter2D(a, b, cvDepth<D>(), kx, kx, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        };
      }),
      apartOnEachRow<S, D>(tolerance, ch));
}

template <class T>
using GaussBorderFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, T, const GaussianSpec*, Wyq8u*);
template <class T>
using GaussBorder3Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const T*, const GaussianSpec*, Wyq8u*);

// The pipeline form (fixed-point taps for the integer types) against the same cv::GaussianBlur. Both round
// their own fixed-point sums, so `tolerance` is the largest difference measured on the check image.
template <class T>
void gaussianBorder(const std::string& t, int ch, int k, double tolerance) {
  const std::string name = "wyqiFilterGaussianBorder_" + t + "_C" + std::to_string(ch) + "R";
  const auto one = ch == 1 ? wyqFunction<GaussBorderFn<T>>(name.c_str()) : nullptr;
  const auto three = ch == 3 ? wyqFunction<GaussBorder3Fn<T>>(name.c_str()) : nullptr;
  const auto size = wyqFunction<decltype(&wyqiFilterGaussianGetBufferSize)>("wyqiFilterGaussianGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiFilterGaussianInit)>("wyqiFilterGaussianInit");
  if ((!one && !three) || !size || !init) return;
  const int px = ch * static_cast<int>(sizeof(T));
  checkedVsOpenCv(
      name.substr(4) + "_k" + std::to_string(k), name.c_str(), px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height};
        int32_t specSize = 0, bufSize = 0;
        size(roi, k, elemOf<T>(), ch, &specSize, &bufSize);
        auto spec = std::make_shared<std::vector<Wyq8u>>(specSize + 64);
        auto buf = std::make_shared<std::vector<Wyq8u>>(bufSize + 64);
        auto* sp = reinterpret_cast<GaussianSpec*>(spec->data());
        init(roi, k, sigmaOf(k), BorderRepl, elemOf<T>(), ch, sp, buf->data());
        return [=] {
          (void)spec;  // the spec lives as long as the timed call
          const T zero[3] = {};
          const T* a = reinterpret_cast<const T*>(src());
          T* d = reinterpret_cast<T*>(dst());
          if (one) one(a, s.step(px), d, s.step(px), roi, T(0), sp, buf->data());
          else three(a, s.step(px), d, s.step(px), roi, zero, sp, buf->data());
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        const int type = CV_MAKETYPE(cvDepth<T>(), ch);
        cv::Mat a = mat(s, type, px, src()), b = mat(s, type, px, dst());
        return [=]() mutable { cv::GaussianBlur(a, b, cv::Size(k, k), sigmaOf(k), sigmaOf(k), cv::BORDER_REPLICATE); };
      }),
      differentOn<T>(tolerance));
}

// The pipeline form's own arithmetic for 8u as a user would loop it, border replicated: the row sums S of
// the spec's Q12 taps, fl(S) / 4096 rounded to even into a 16-bit image, then the column sums of the terms
// fl(w_j x_j), w_j = fl(k_j / 4096), rounded to even and saturated. With 8u sources every term and partial
// sum is a multiple of 2^-12 below 2^12, held exactly, so the loop may sum in tap order where the filter
// groups the terms otherwise.
void gaussLoop8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, int ch, const int16_t* k, int n,
                 int16_t* tmp, uint8_t* padded) {
  const int a = n / 2, row = w * ch;
  for (int y = 0; y < h; ++y) {
    // The row with its replicated border, so that the sums run without index clamps.
    const uint8_t* in = s + y * ss;
    for (int x = -a; x < w + a; ++x)
      for (int c = 0; c < ch; ++c) padded[(x + a) * ch + c] = in[std::clamp(x, 0, w - 1) * ch + c];
    int16_t* out = tmp + y * row;
    for (int i = 0; i < row; ++i) {
      int32_t S = 0;
      for (int j = 0; j < n; ++j) S += k[j] * padded[i + j * ch];
      const float q = std::clamp(static_cast<float>(S) * (1.0f / 4096.0f), -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(std::nearbyint(q));
    }
  }
  float wt[64];
  for (int j = 0; j < n; ++j) wt[j] = static_cast<float>(k[j]) * (1.0f / 4096.0f);
  const int16_t* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < n; ++j) rows[j] = tmp + std::clamp(y - a + j, 0, h - 1) * row;
    uint8_t* out = d + y * ds;
    for (int x = 0; x < row; ++x) {
      float q = 0.0f;
      for (int j = 0; j < n; ++j) q += wt[j] * static_cast<float>(rows[j][x]);
      out[x] = static_cast<uint8_t>(std::clamp(std::nearbyint(q), 0.0f, 255.0f));
    }
  }
}

// The pipeline form's arithmetic for 16s, 16u and 32f as a user would loop it, border replicated, both
// passes in tap order: the row sums of the spec's taps (16-bit: the exact integer sum S of the Q15 or Q14
// taps, then fl(S) 2^-shift, 16s rounded to even and saturated, 16u clamped and truncated; 32f: the float
// products summed), then the column sums (16s: fl(w_j x_j), w_j = fl(k_j 2^-shift), rounded and saturated;
// 16u: the exact sum as in the rows; 32f as in the rows). The filter groups some sums otherwise (pairs of
// symmetric taps, blocks of four or eight), so the two differ in the last unit of some outputs.
template <class T>
void gaussLoop(const T* s, int ss, T* d, int ds, int w, int h, int ch, const uint8_t* taps, int n, int shift, T* tmp,
               T* padded) {
  const int a = n / 2, row = w * ch;
  using Tap = std::conditional_t<std::is_same_v<T, float>, float, uint16_t>;
  Tap k[64];
  std::memcpy(k, taps, n * sizeof(Tap));
  const float scale = 1.0f / static_cast<float>(1 << shift);
  auto narrow = [](float q) -> T {
    if constexpr (std::is_same_v<T, float>) return q;
    else if constexpr (std::is_signed_v<T>) return static_cast<T>(std::nearbyint(std::clamp(q, -32768.0f, 32767.0f)));
    else return static_cast<T>(std::clamp(q, 0.0f, 65535.0f));
  };
  for (int y = 0; y < h; ++y) {
    const T* in = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(s) + static_cast<size_t>(y) * ss);
    for (int x = -a; x < w + a; ++x)
      for (int c = 0; c < ch; ++c) padded[(x + a) * ch + c] = in[std::clamp(x, 0, w - 1) * ch + c];
    T* out = tmp + static_cast<size_t>(y) * row;
    for (int i = 0; i < row; ++i) {
      if constexpr (std::is_same_v<T, float>) {
        float q = k[0] * padded[i];
        for (int j = 1; j < n; ++j) q += k[j] * padded[i + j * ch];
        out[i] = q;
      } else {
        int64_t S = 0;
        for (int j = 0; j < n; ++j) S += static_cast<int64_t>(k[j]) * padded[i + j * ch];
        out[i] = narrow(static_cast<float>(S) * scale);
      }
    }
  }
  float wt[64];
  for (int j = 0; j < n; ++j)
    wt[j] = std::is_same_v<T, float> ? static_cast<float>(k[j]) : static_cast<float>(k[j]) * scale;
  const T* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < n; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - a + j, 0, h - 1)) * row;
    T* out = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(d) + static_cast<size_t>(y) * ds);
    for (int x = 0; x < row; ++x) {
      if constexpr (std::is_same_v<T, Wyq16u>) {
        int64_t S = 0;
        for (int j = 0; j < n; ++j) S += static_cast<int64_t>(k[j]) * rows[j][x];
        out[x] = narrow(static_cast<float>(S) * scale);
      } else {
        float q = wt[0] * static_cast<float>(rows[0][x]);
        for (int j = 1; j < n; ++j) q += wt[j] * static_cast<float>(rows[j][x]);
        out[x] = narrow(q);
      }
    }
  }
}

// The pipeline-form Gaussian against the plain loop of its own arithmetic (gaussLoop8u for 8u, checked to
// the bit; gaussLoop for the other types, within `tolerance`).
template <class T>
void gaussianBorderLoop(const std::string& t, int ch, int k, double tolerance) {
  const std::string name = "wyqiFilterGaussianBorder_" + t + "_C" + std::to_string(ch) + "R";
  const auto one = ch == 1 ? wyqFunction<GaussBorderFn<T>>(name.c_str()) : nullptr;
  const auto three = ch == 3 ? wyqFunction<GaussBorder3Fn<T>>(name.c_str()) : nullptr;
  const auto size = wyqFunction<decltype(&wyqiFilterGaussianGetBufferSize)>("wyqiFilterGaussianGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiFilterGaussianInit)>("wyqiFilterGaussianInit");
  if ((!one && !three) || !size || !init) return;
  const int px = ch * static_cast<int>(sizeof(T));
  // The spec of (shape, k) and its buffer size; the taps sit 20 bytes in, on the next 16-byte boundary, the
  // shift at byte 16.
  auto specOf = [=](const ImageShape& s) {
    int32_t specSize = 0, bufSize = 0;
    size({s.width, s.height}, k, elemOf<T>(), ch, &specSize, &bufSize);
    auto spec = std::make_shared<std::vector<Wyq8u>>(specSize + 64);
    std::vector<Wyq8u> buf(bufSize + 64);
    init({s.width, s.height}, k, sigmaOf(k), BorderRepl, elemOf<T>(), ch, reinterpret_cast<GaussianSpec*>(spec->data()),
         buf.data());
    return std::make_pair(spec, bufSize);
  };
  const Verify verify = std::is_same_v<T, Wyq8u> ? exactOn<T>() : differentOn<T>(tolerance);
  checkedPair(
      name.substr(4) + "_k" + std::to_string(k), "loop", px,
      [=](const ImageShape& s) {
        const auto made = specOf(s);
        const auto spec = made.first;
        auto buf = std::make_shared<std::vector<Wyq8u>>(made.second + 64);
        return [=] {
          const auto* sp = reinterpret_cast<const GaussianSpec*>(spec->data());
          const T zero[3] = {};
          const T* a = reinterpret_cast<const T*>(src());
          T* d = reinterpret_cast<T*>(dst());
          if (one) one(a, s.step(px), d, s.step(px), {s.width, s.height}, T(0), sp, buf->data());
          else three(a, s.step(px), d, s.step(px), {s.width, s.height}, zero, sp, buf->data());
        };
      },
      [=](const ImageShape& s) {
        auto spec = specOf(s).first;
        const uintptr_t at = (reinterpret_cast<uintptr_t>(spec->data()) + 20 + 15) & ~uintptr_t{15};
        const int shift = *reinterpret_cast<const int32_t*>(spec->data() + 16);
        std::vector<uint8_t> taps(k * (std::is_same_v<T, float> ? 4 : 2));
        std::memcpy(taps.data(), reinterpret_cast<const void*>(at), taps.size());
        std::vector<int16_t> k16(k);
        std::memcpy(k16.data(), taps.data(), k * sizeof(int16_t));
        // 8u keeps 16-bit intermediate rows, the other types rows of their own.
        using Mid = std::conditional_t<std::is_same_v<T, Wyq8u>, int16_t, T>;
        auto tmp = std::make_shared<std::vector<Mid>>(static_cast<size_t>(s.width) * ch * s.height);
        auto padded = std::make_shared<std::vector<T>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          const T* a = reinterpret_cast<const T*>(src());
          T* d = reinterpret_cast<T*>(dst());
          if constexpr (std::is_same_v<T, Wyq8u>)
            gaussLoop8u(a, s.step(px), d, s.step(px), s.width, s.height, ch, k16.data(), k, tmp->data(), padded->data());
          else
            gaussLoop<T>(a, s.step(px), d, s.step(px), s.width, s.height, ch, taps.data(), k, shift, tmp->data(),
                         padded->data());
        };
      },
      verify);
}

// The L form's arithmetic for 8u as a user would loop it, border replicated: for each output the pairs
// P(d) = x(-d) + x(d) (exact integers, converted) times the spec's taps from distance r in, then the centre,
// each product and sum rounded on its own, in rows into a float image; the same over the rows; rounded to
// nearest and saturated. The same operations in the same order as the filter, so the same bits.
void gaussLLoop8u(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h, int ch, const float* t, int k,
                  float* tmp, uint8_t* padded) {
  const int r = k / 2, row = w * ch;
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = s + static_cast<size_t>(y) * ss;
    for (int x = -r; x < w + r; ++x)
      for (int c = 0; c < ch; ++c) padded[(x + r) * ch + c] = in[std::clamp(x, 0, w - 1) * ch + c];
    float* out = tmp + static_cast<size_t>(y) * row;
    for (int i = 0; i < row; ++i) {
      float q = static_cast<float>(padded[i] + padded[i + 2 * r * ch]) * t[0];
      for (int j = 1; j < r; ++j) q = q + static_cast<float>(padded[i + j * ch] + padded[i + (2 * r - j) * ch]) * t[j];
      out[i] = q + static_cast<float>(padded[i + r * ch]) * t[r];
    }
  }
  const float* rows[64];
  for (int y = 0; y < h; ++y) {
    for (int j = 0; j < k; ++j) rows[j] = tmp + static_cast<size_t>(std::clamp(y - r + j, 0, h - 1)) * row;
    uint8_t* out = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < row; ++x) {
      float q = (rows[0][x] + rows[2 * r][x]) * t[0];
      for (int j = 1; j < r; ++j) q = q + (rows[j][x] + rows[2 * r - j][x]) * t[j];
      q = q + rows[r][x] * t[r];
      out[x] = static_cast<uint8_t>(std::nearbyint(std::clamp(q, 0.0f, 255.0f)));
    }
  }
}

// The L-form 8u Gaussian against the plain loop of its own arithmetic, checked to the bit.
void gaussianLoop8u(int ch, int k) {
  const std::string name = "wyqiFilterGaussian_8u_C" + std::to_string(ch) + "R_L";
  const auto fn = wyqFunction<GaussFn<Wyq8u>>(name.c_str());
  const SpecsL specs;
  if (!fn || !specs) return;
  const int px = ch;
  checkedPair(
      name.substr(4) + "_k" + std::to_string(k), "loop", px,
      [=](const ImageShape& s) {
        const auto m = specs.made(s, k, Elem8u, ch);
        return [=] {
          const Wyq8u zero[3] = {};
          fn(src(), s.step(px), dst(), s.step(px), {s.width, s.height}, BorderRepl, zero, m.get(), m.buf->data());
        };
      },
      [=](const ImageShape& s) {
        // The spec's taps sit at the first 64-byte boundary from its byte 20 on.
        const auto m = specs.made(s, k, Elem8u, ch);
        const uintptr_t at = (reinterpret_cast<uintptr_t>(m.spec->data()) + 20 + 63) & ~uintptr_t{63};
        auto taps = std::make_shared<std::vector<float>>(k / 2 + 1);
        std::memcpy(taps->data(), reinterpret_cast<const void*>(at), taps->size() * sizeof(float));
        auto tmp = std::make_shared<std::vector<float>>(static_cast<size_t>(s.width) * ch * s.height);
        auto padded = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(s.width + k) * ch);
        return [=] {
          gaussLLoop8u(src(), s.step(px), dst(), s.step(px), s.width, s.height, ch, taps->data(), k, tmp->data(),
                       padded->data());
        };
      },
      exactOn<Wyq8u>());
}

void registerGaussianLCases() {
  // The loops group their sums in tap order (measured: 16-bit one unit, 32f the last bits of values up
  // to 2^24).
  for (int k : {5, 11})
    for (int ch : {1, 3}) {
      gaussianBorderLoop<Wyq8u>("8u", ch, k, 0);
      gaussianBorderLoop<Wyq16s>("16s", ch, k, 1);
      gaussianBorderLoop<Wyq16u>("16u", ch, k, 1);
      gaussianBorderLoop<Wyq32f>("32f", ch, k, 4);
    }
  for (int k : {3, 5, 7, 11}) {
    // Measured over the kernels and layouts: 8u and 16s a unit or two of rounding, 16u up to 5 (Q15 taps
    // against OpenCV's own), 32f the last bits of values up to 2^24.
    for (int ch : {1, 3}) {
      gaussianBorder<Wyq8u>("8u", ch, k, 1);
      gaussianBorder<Wyq16u>("16u", ch, k, 5);
      gaussianBorder<Wyq16s>("16s", ch, k, 2);
      gaussianBorder<Wyq32f>("32f", ch, k, 3);
    }
  }
  for (int k : {5, 11})
    for (int ch : {1, 3}) gaussianLoop8u(ch, k);
  for (int k : {3, 5, 7, 11}) {
    // Measured on the check data in every build: 8u and 16u a unit of rounding, 16s our bytes up to 7 x 7
    // and a unit at 11 x 11, 32f up to 2 on values up to 2^24 (allowed 4).
    gaussian<Wyq8u>("8u", 1, k, 1);
    gaussian<Wyq8u>("8u", 3, k, 1);
    gaussian<Wyq16u>("16u", 1, k, 1);
    gaussian<Wyq16s>("16s", 1, k, k == 11 ? 1 : 0);
    gaussian<Wyq32f>("32f", 1, k, 4);
    gaussian<Wyq32f>("32f", 3, k, 4);
  }
  for (int k : {3, 5, 9}) {
    // Measured on the check data in every build: the integer types a unit of rounding, 32f up to 2 on
    // values up to 2^24 (allowed 4).
    for (int ch : {1, 3, 4}) {
      separable<Wyq8u>("8u", ch, k, 1);
      separable<Wyq8u, Wyq16s>("8u16s", ch, k, 1);
      separable<Wyq16s>("16s", ch, k, 1);
      separable<Wyq16u>("16u", ch, k, 1);
      separable<Wyq32f>("32f", ch, k, 4);
    }
  }
}

const CaseSource kGaussianLCases(registerGaussianLCases);

}  // namespace
}  // namespace wyq::bench
