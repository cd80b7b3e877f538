// The L-form Gaussian against cv::GaussianBlur (8u, 16u, 16s, 32f; C1 and C3; kernels 3, 5, 7, 11; the
// replicated border, sigma as OpenCV derives it from the kernel size), and the separable filter with
// caller kernels (8u, 8u16s and 16s with 16-bit taps, 16u and 32f with float taps; C1, C3, C4; kernels 3,
// 5, 7, 9, binomial) against cv::sepFilter2D, one thread, at the 64 x 64 region and the whole 1920 x 1080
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
#include "vision/filter_specs.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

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

// Binomial taps of size k (3, 5, 7 or 9) as Separable gives them; the rival takes the normalised ones.
template <class S, class D = S>
void separable(const std::string& t, int ch, int k, double tolerance) {
  const std::string name = "wyqiFilterSeparable_" + t + "_C" + std::to_string(ch) + "R_L";
  const Separable<S, D> f(name, ch, k);
  if (!f) return;
  const int px = ch * static_cast<int>(sizeof(S));
  const int pxOut = ch * static_cast<int>(sizeof(D));
  checkedVsOpenCv(
      name.substr(4) + "_k" + std::to_string(k), name.c_str(), px,
      [=](const ImageShape& s) {
        const auto m = f.made(s);
        return [=] { f.call(s, m); };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, CV_MAKETYPE(cvDepth<S>(), ch), px, src());
        cv::Mat b = mat(s, CV_MAKETYPE(cvDepth<D>(), ch), pxOut, dst());
        cv::Mat kx(1, k, CV_32F);
        for (int i = 0; i < k; ++i) kx.at<float>(i) = f.taps[i];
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
  for (int k : {3, 5, 7, 9}) {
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
