// Corner measures against OpenCV, one thread: the Harris response (Sobel gradients, 8u and 32f sources,
// windows 3 and 5 with apertures 3 and 5, replicated edges) against cv::cornerHarris, the smaller
// eigenvalue and the eigenvalues with their vectors (Sobel, aperture and window 3 and 5) against
// cv::cornerMinEigenVal and cv::cornerEigenValsAndVecs, and line suppression, which OpenCV lacks, against
// the plain loop a user writes for it (3 x 3 Sobel, 3 x 3 window, replicated edges). The buffers are sized
// once per shape, outside the timed calls. The OpenCV rows are checked on pixels 0 ... 255 (32f sources
// too, as image data) and say on each row's data how far apart the sides are: Harris, with wyq's scale set
// to OpenCV's normalisation, differs in float rounding; the eigenvalues are defined with another
// normalisation of the products (see eigen), so they differ by a constant factor. Line suppression gives
// the loop's bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {

// Float outputs of `out` bytes a pixel (4 or 24) from sources of T, compared on pixels 0 ... 255 within
// `tolerance`, and on each row's own data.
template <class T>
Verify apartEachRow(double tolerance, int out) {
  return onEachRow(pixelsApart<Wyq32f, T>(tolerance),
                   out == 4 ? &outputSpan<sizeof(T), 4> : &outputSpan<sizeof(T), 24>);
}

using Buffer = std::shared_ptr<std::vector<Wyq8u>>;
Buffer bufferOf(int32_t n) { return std::make_shared<std::vector<Wyq8u>>(n > 0 ? n : 8); }

// Harris on T sources: window w, aperture a (3 or 5). OpenCV scales the Sobel gradients by
// 1 / (2^(a - 1) w), and by 1 / 255 more for 8u, then sums their products over the window; wyq's response
// is that of the window's sums times `scale`, so the fourth power of OpenCV's factor gives its values. They
// then differ in float rounding: on the check up to 4.7e-9 (8u, a = 3), 4.2e-7 (8u, a = 5), 20 (32f,
// a = 3) and 896 (32f, a = 5), near-zero responses relatively most; the check allows about twice that.
template <class T>
void harris(int w, int a) {
  constexpr bool is8u = sizeof(T) == 1;
  const std::string sfx = is8u ? "8u32f_C1R" : "32f_C1R";
  const std::string wyqName = "wyqiHarrisCorner_" + sfx;
  const auto size = wyqFunction<decltype(&wyqiHarrisCornerGetBufferSize)>("wyqiHarrisCornerGetBufferSize");
  using Run = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, GradKernel, int32_t, int32_t, Wyq32f,
                             Wyq32f, BorderWord, T, Wyq8u*);
  const auto run = wyqFunction<Run>(wyqName.c_str());
  if (!size || !run) return;
  const int px = static_cast<int>(sizeof(T));
  const int32_t mask = a == 3 ? Mask3x3 : Mask5x5;
  const float scale = static_cast<float>(std::pow((1 << (a - 1)) * w * (is8u ? 255.0 : 1.0), -4));
  const double tolerance = is8u ? (a == 3 ? 1e-8 : 1e-6) : (a == 3 ? 40 : 2000);
  vsOpenCv(
      "HarrisCorner_" + sfx + "_w" + std::to_string(w) + "a" + std::to_string(a), wyqName.c_str(), px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height};
        int32_t n = 0;
        size(roi, mask, w, is8u ? Elem8u : Elem32f, 1, &n);
        const Buffer buf = bufferOf(n);
        return [=] {
          run(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<Wyq32f*>(dst()), s.step(4), roi,
              GradSobel, mask, w, 0.04f, scale, BorderRepl, T{}, buf->data());
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat i = mat(s, is8u ? kCv8u : kCv32f, px, src());
        cv::Mat o = mat(s, kCv32f, 4, dst());
        return [=]() mutable { cv::cornerHarris(i, o, w, a, 0.04, cv::BORDER_REPLICATE); };
      }),
      apartEachRow<T>(tolerance, 4));
}

// The smaller eigenvalue (vecs false) or the eigenvalues and vectors (six floats a pixel) on T sources:
// aperture and window n. wyq normalises the window's mean products by 1 / (255 * 2^(2n - 2)) for either
// source type, OpenCV its sums by 1 / (255^2 * 2^(2n - 2) * n^2) for 8u and 1 / (2^(2n - 2) * n^2) for 32f:
// wyq's eigenvalues are 255 times OpenCV's from 8u and 1/255 of them from 32f (each differs by 0.996 of the
// larger side; apart from the factor they agree to a few parts in 10^6). The vectors may point the other
// way (2 apart), and wyq zeroes all six where the tensor is near singular. The check's largest difference
// (the same in every build) is 27.4 and 113 (8u, n = 3 and 5) and 6.99e3 and 2.87e4 (32f) for the smaller
// eigenvalue, 99.4, 484, 2.53e4 and 1.23e5 with the vectors; it allows about twice that.
template <class T>
void eigen(bool vecs, int n) {
  constexpr bool is8u = sizeof(T) == 1;
  const std::string sfx = is8u ? "8u32f_C1R" : "32f_C1R";
  const std::string base = vecs ? "EigenValsVecs" : "MinEigenVal";
  const std::string wyqName = "wyqi" + base + "_" + sfx;
  using Size = StatusCode (*)(Size2D, int32_t, int32_t, int32_t*);
  using Run = StatusCode (*)(const T*, int32_t, Wyq32f*, int32_t, Size2D, DiffKernel, int32_t, int32_t, Wyq8u*);
  const auto size = wyqFunction<Size>(("wyqi" + base + "GetBufferSize_" + sfx).c_str());
  const auto run = wyqFunction<Run>(wyqName.c_str());
  if (!size || !run) return;
  const int px = static_cast<int>(sizeof(T)), out = vecs ? 24 : 4;
  const double tolerance = vecs ? (is8u ? (n == 3 ? 200 : 1000) : (n == 3 ? 5e4 : 2.5e5))
                                : (is8u ? (n == 3 ? 55 : 230) : (n == 3 ? 1.4e4 : 6e4));
  vsOpenCv(
      base + "_" + sfx + "_" + std::to_string(n), wyqName.c_str(), px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height};
        int32_t bytes = 0;
        size(roi, n, n, &bytes);
        const Buffer buf = bufferOf(bytes);
        return [=] {
          run(reinterpret_cast<const T*>(src()), s.step(px), reinterpret_cast<Wyq32f*>(dst()), s.step(out), roi,
              DiffSobel, n, n, buf->data());
        };
      },
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat i = mat(s, is8u ? kCv8u : kCv32f, px, src());
        cv::Mat o = mat(s, vecs ? CV_32FC(6) : kCv32f, out, dst());
        return [=]() mutable {
          if (vecs)
            cv::cornerEigenValsAndVecs(i, o, n, n, cv::BORDER_REPLICATE);
          else
            cv::cornerMinEigenVal(i, o, n, n, cv::BORDER_REPLICATE);
        };
      }),
      apartEachRow<T>(tolerance, out));
}

// The plain loop for line suppression: 3 x 3 Sobel gradients over the replicated source, their products
// summed over 3 x 3 (replicated), and the feature pixel kept unless (Sxx + Syy)^2 > det * threshold. The
// planes are the caller's, w * h floats each.
struct Planes {
  std::vector<float> xx, xy, yy;
};
void lineSuppressionLoop(const uint8_t* s, int ss, const uint8_t* f, int fs, uint8_t* d, int ds, int w, int h,
                         float threshold, Planes& p) {
  auto at = [&](int y, int x) {
    return static_cast<float>(s[std::clamp(y, 0, h - 1) * ss + std::clamp(x, 0, w - 1)]);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float gx = (at(y - 1, x + 1) + 2 * at(y, x + 1) + at(y + 1, x + 1)) -
                       (at(y - 1, x - 1) + 2 * at(y, x - 1) + at(y + 1, x - 1));
      const float gy = (at(y + 1, x - 1) + 2 * at(y + 1, x) + at(y + 1, x + 1)) -
                       (at(y - 1, x - 1) + 2 * at(y - 1, x) + at(y - 1, x + 1));
      p.xx[y * w + x] = gx * gx;
      p.xy[y * w + x] = gx * gy;
      p.yy[y * w + x] = gy * gy;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = 0, b = 0, c = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const int k = std::clamp(y + j, 0, h - 1) * w + std::clamp(x + i, 0, w - 1);
          a += p.xx[k];
          b += p.xy[k];
          c += p.yy[k];
        }
      const float t = a + c;
      d[y * ds + x] = t * t > (a * c - b * b) * threshold ? 0 : f[y * fs + x];
    }
}

void lineSuppression() {
  const auto size = wyqFunction<decltype(&wyqiLineSuppressionGetBufferSize)>("wyqiLineSuppressionGetBufferSize");
  const auto run = wyqFunction<decltype(&wyqiLineSuppression_8u_C1R)>("wyqiLineSuppression_8u_C1R");
  if (!size || !run) return;
  constexpr float kThreshold = 10.0f;
  checkedPair(
      "LineSuppression_8u_C1R_3x3", "loop", 1,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height};
        int32_t n = 0;
        size(roi, Mask3x3, 3, Elem8u, 1, &n);
        const Buffer buf = bufferOf(n);
        return [=] {
          run(src(), s.step(1), src(1), s.step(1), dst(), s.step(1), roi, GradSobel, Mask3x3, 3, kThreshold,
              BorderRepl, 0, buf->data());
        };
      },
      [=](const ImageShape& s) {
        const size_t n = static_cast<size_t>(s.width) * s.height;
        auto planes = std::make_shared<Planes>();
        for (std::vector<float>* v : {&planes->xx, &planes->xy, &planes->yy}) v->resize(n);
        return [=] {
          lineSuppressionLoop(src(), s.step(1), src(1), s.step(1), dst(), s.step(1), s.width, s.height, kThreshold,
                              *planes);
        };
      },
      exactOn<Wyq8u>());
}

void registerCornerCases() {
  for (const int w : {3, 5})
    for (const int a : {3, 5}) {
      harris<Wyq8u>(w, a);
      harris<Wyq32f>(w, a);
    }
  for (const bool vecs : {false, true})
    for (const int n : {3, 5}) {
      eigen<Wyq8u>(vecs, n);
      eigen<Wyq32f>(vecs, n);
    }
  lineSuppression();
}

const CaseSource kCornerCases(registerCornerCases);

}  // namespace
}  // namespace wyq::bench
