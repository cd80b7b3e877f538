// Pyramid layers against OpenCV, one thread: layer down with the kernel 1 4 6 4 1 at rate 2 against
// cv::pyrDown (8UC1, 8UC3, 16UC1, 32FC1, 32FC3) and layer up with the same kernel at rate 2 against
// cv::pyrUp (8UC1, 8UC3; 32FC1, 32FC3, the doubling path), at the 64 x 64 region and the whole 640 x 480
// and 1920 x 1080 images. The specs are initialised once per shape, outside the timed calls. pyrDown on
// 8UC1 gives the same bytes as the binomial path, checked to the byte; the other outputs differ, each by
// at most the largest difference measured on the check image (layer up on an even check image, which
// pyrUp doubles exactly). Kernel sizes 3 and 7 at rate 2 and
// size 5 at rate 1.5 (8u, 32f) race a plain loop.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "vision/filter_specs.h"
#include "wyq/wyqvision.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {
namespace {


// `tolerance`: the largest difference from OpenCV measured on the check image (0: the same bytes).
template <class T, class K>
void down(const std::string& type, int ch, int cvType, double tolerance) {
  const std::string sfx = type + (ch == 1 ? "_C1R" : "_C3R");
  const LayerDown<T, K> f(sfx);
  if (!f) return;
  const int px = static_cast<int>(sizeof(T)) * ch;
  (void)cvType;
  checkedVsOpenCv("PyramidLayerDown_" + sfx, ("wyqiPyramidLayerDown_" + sfx).c_str(), px, f.side(px),
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a = mat(s, cvType, px, src());
        cv::Mat b((s.height + 1) / 2, (s.width + 1) / 2, cvType, dst());
        return [=]() mutable { cv::pyrDown(a, b, b.size()); };
      }),
      tolerance == 0 ? exactOn<T>() : differentOn<T>(tolerance));
}

template <class T, class K>
void up(const std::string& type, int ch, int cvType, double tolerance) {
  const std::string sfx = type + (ch == 1 ? "_C1R" : "_C3R");
  const LayerUp<T, K> f(sfx);
  if (!f) return;
  const int px = static_cast<int>(sizeof(T)) * ch;
  (void)cvType;
  // The source is half the shape, the destination the shape itself.
  checkedVsOpenCv("PyramidLayerUp_" + sfx, ("wyqiPyramidLayerUp_" + sfx).c_str(), px, f.side(px),
      WYQ_CV([=](const ImageShape& s) {
        cv::Mat a(s.height / 2, s.width / 2, cvType, src(), static_cast<size_t>(s.step(px)));
        cv::Mat b(s.height, s.width, cvType, dst());
        return [=]() mutable { cv::pyrUp(a, b, b.size()); };
      }),
      tolerance == 0 ? exactOn<T>() : differentOn<T>(tolerance), ImageShape{44, 22});
}

// Rates and kernel sizes pyrDown lacks, against the plain loop of the same work compiled for the build: the
// symmetric binomial kernel of size k normalised to unit sum, applied along rows into float rows and down
// the columns (edges mirrored without repeating the edge pixel), sampled at the destination's positions
// times the rate (linear between the two nearest smoothed pixels when the rate is not 2). The library
// smooths 8u in its own fixed-point steps and sums 32f in another order, so the sides differ by up to 1 on
// the full-range check data in every build (8u: a rounding step; 32f: 0.5, a unit in the last place of
// values up to 2^24); the check allows 1, and each row says how far apart the sides are on its data.
struct DownScratch {
  std::vector<float> rows, c0, c1;  // h x w smoothed rows, two smoothed columns' rows
  DownScratch(int w, int h) : rows(static_cast<size_t>(h) * w), c0(w), c1(w) {}
};
template <class T>
[[gnu::noinline]] void downLoop(const T* s, int ss, int w, int h, T* d, int ds, int dw, int dh, const float* k, int n,
                               float rate, DownScratch& scratch) {
  const int r = n / 2;
  auto mirror = [](int i, int m) { return i < 0 ? -i : i >= m ? 2 * m - 2 - i : i; };
  std::vector<float>& rows = scratch.rows;
  std::vector<float>& c0 = scratch.c0;
  std::vector<float>& c1 = scratch.c1;
  // Rows: taps outermost, so that the interior runs along x (vectorised); the edges mirrored.
  for (int y = 0; y < h; ++y) {
    const T* a = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(s) + static_cast<size_t>(y) * ss);
    float* __restrict o = rows.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) o[x] = 0;
    for (int j = 0; j < n; ++j)
      for (int x = r; x < w - r; ++x) o[x] += k[j] * static_cast<float>(a[x + j - r]);
    for (int x = 0; x < w; ++x) {
      if (x == r && w - r > r) x = w - r;
      float t = 0;
      for (int j = -r; j <= r; ++j) t += k[j + r] * static_cast<float>(a[mirror(x + j, w)]);
      o[x] = t;
    }
  }
  auto column = [&](int yy, float* __restrict out) {
    for (int x = 0; x < w; ++x) out[x] = 0;
    for (int j = -r; j <= r; ++j) {
      const float* __restrict a = rows.data() + static_cast<size_t>(mirror(yy + j, h)) * w;
      for (int x = 0; x < w; ++x) out[x] += k[j + r] * a[x];
    }
  };
  for (int y = 0; y < dh; ++y) {
    const float fy = y * rate;
    const int y0 = std::min(static_cast<int>(fy), h - 1), y1 = std::min(y0 + 1, h - 1);
    const float wy = fy - static_cast<float>(y0);
    column(y0, c0.data());
    if (wy != 0) column(y1, c1.data());
    T* o = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(d) + static_cast<size_t>(y) * ds);
    for (int x = 0; x < dw; ++x) {
      const float fx = x * rate;
      const int x0 = std::min(static_cast<int>(fx), w - 1), x1 = std::min(x0 + 1, w - 1);
      const float wx = fx - static_cast<float>(x0);
      float v = c0[x0] + wx * (c0[x1] - c0[x0]);
      if (wy != 0) v += wy * (c1[x0] + wx * (c1[x1] - c1[x0]) - v);
      if constexpr (std::is_integral_v<T>) o[x] = static_cast<T>(std::min(255.0f, std::max(0.0f, v + 0.5f)));
      else o[x] = v;
    }
  }
}

template <class T, class K>
void downVsLoop(const std::string& type, int k, float rate) {
  const std::string sfx = type + "_C1R";
  const auto size = wyqFunction<DownSize<T, K>>(("wyqiPyramidLayerDownGetSize_" + sfx).c_str());
  const auto init = wyqFunction<DownInit<T, K>>(("wyqiPyramidLayerDownInit_" + sfx).c_str());
  const auto run = wyqFunction<DownRun<T>>(("wyqiPyramidLayerDown_" + sfx).c_str());
  const auto roiOf = wyqFunction<decltype(&wyqiGetPyramidDownROI)>("wyqiGetPyramidDownROI");
  if (!size || !init || !run || !roiOf) return;
  const int px = static_cast<int>(sizeof(T));
  std::vector<float> taps(k, 1.0f);  // binomial: row k - 1 of Pascal's triangle
  for (int i = 1; i < k; ++i)
    for (int j = i - 1; j > 0; --j) taps[j] += taps[j - 1];
  float sum = 0;
  for (float t : taps) sum += t;
  for (float& t : taps) t /= sum;
  // The destination must be the reduced size, which the nearest integer to size / rate is at the timed
  // shapes but not at every size (at rate 1.5, 23 reduces to 16, not 15).
  auto dsize = [rate, roiOf](const ImageShape& s) {
    Size2D d{};
    roiOf({s.width, s.height}, &d, rate);
    return d;
  };
  char rateName[16];
  std::snprintf(rateName, sizeof rateName, "%g", rate);
  checkedPair(
      "PyramidLayerDown_" + sfx + "_k" + std::to_string(k) + "_rate" + rateName, "loop", px,
      [=](const ImageShape& s) {
        const Size2D roi{s.width, s.height}, d = dsize(s);
        int32_t specSize = 0, bufSize = 0;
        size(roi, rate, k, &specSize, &bufSize);
        auto mem = std::make_shared<std::vector<Wyq8u>>(specSize);
        std::vector<Wyq8u> buf(bufSize > 0 ? bufSize : 8);
        std::vector<K> kk(k, K(1));
        for (int i = 1; i < k; ++i)
          for (int j = i - 1; j > 0; --j) kk[j] = static_cast<K>(kk[j] + kk[j - 1]);
        LayerDownSpec* spec = nullptr;
        init(&spec, roi, rate, kk.data(), k, 2, mem->data(), buf.data());
        return [=] {
          (void)mem;
          run(reinterpret_cast<const T*>(src()), s.step(px), roi, reinterpret_cast<T*>(dst()), d.width * px, d, spec);
        };
      },
      [=](const ImageShape& s) {
        const Size2D d = dsize(s);
        auto scratch = std::make_shared<DownScratch>(s.width, s.height);
        return [=] {
          downLoop(reinterpret_cast<const T*>(src()), s.step(px), s.width, s.height, reinterpret_cast<T*>(dst()),
                   d.width * px, d.width, d.height, taps.data(), k, rate, *scratch);
        };
      },
      differentOnEachRow<T>(1));
}

#ifdef WYQ_HAVE_OPENCV4
constexpr int k8UC1 = CV_8UC1, k8UC3 = CV_8UC3, k16UC1 = CV_16UC1, k32FC1 = CV_32FC1, k32FC3 = CV_32FC3;
#else
constexpr int k8UC1 = 0, k8UC3 = 0, k16UC1 = 0, k32FC1 = 0, k32FC3 = 0;
#endif

void registerPyramidCases() {
  down<Wyq8u, Wyq16s>("8u", 1, k8UC1, 0);
  down<Wyq8u, Wyq16s>("8u", 3, k8UC3, 1);
  down<Wyq16u, Wyq16s>("16u", 1, k16UC1, 1);
  down<Wyq32f, Wyq32f>("32f", 1, k32FC1, 0.5);
  down<Wyq32f, Wyq32f>("32f", 3, k32FC3, 1);
  up<Wyq8u, Wyq16s>("8u", 1, k8UC1, 96);
  up<Wyq8u, Wyq16s>("8u", 3, k8UC3, 114);
  up<Wyq32f, Wyq32f>("32f", 1, k32FC1, 1.2e7);
  up<Wyq32f, Wyq32f>("32f", 3, k32FC3, 1.2e7);
  for (int k : {3, 7}) {
    downVsLoop<Wyq8u, Wyq16s>("8u", k, 2.0f);
    downVsLoop<Wyq32f, Wyq32f>("32f", k, 2.0f);
  }
  downVsLoop<Wyq8u, Wyq16s>("8u", 5, 1.5f);
  downVsLoop<Wyq32f, Wyq32f>("32f", 5, 1.5f);
}

const CaseSource kPyramidCases(registerPyramidCases);

}  // namespace
}  // namespace wyq::bench
