// Lookup tables, histograms, the Otsu level and the adaptive thresholds against OpenCV (one thread):
// cv::LUT (8u C1 and C3), cv::calcHist (8u with 256 bins, 32f with uniform ranges), cv::threshold with
// THRESH_OTSU (which also applies the level it finds), cv::adaptiveThreshold (mean and Gaussian, blocks 3,
// 5 and 11, replicated borders).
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

// A linear falling map of every channel.
void lut8u(int ch) {
  const std::string name = "LUT_8u_C" + std::to_string(ch) + "R";
  using Fn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const LutSpec*);
  const auto fn = wyqFunction<Fn>(("wyqi" + name).c_str());
  const auto getSize = wyqFunction<decltype(&wyqiLUT_GetSize)>("wyqiLUT_GetSize");
  const auto init = wyqFunction<decltype(&wyqiLUT_Init_8u)>("wyqiLUT_Init_8u");
  if (!fn || !getSize || !init) return;
  auto wyq = [=](const ImageShape& s) {
    const int32_t n[4] = {2, 2, 2, 2};
    const Wyq32s L[2] = {0, 256}, V[2] = {255, 0};
    const Wyq32s* lp[4] = {L, L, L, L};
    const Wyq32s* vp[4] = {V, V, V, V};
    const int32_t layout = ch == 1 ? LayoutC1 : LayoutC3;
    int32_t size = 0;
    getSize(LutLinear, Elem8u, layout, {s.width, s.height}, n, &size);
    auto mem = std::make_shared<std::vector<uint8_t>>(size);
    auto* spec = reinterpret_cast<LutSpec*>(mem->data());
    init(LutLinear, layout, {s.width, s.height}, vp, lp, n, spec);
    const Wyq8u* a = src(0);
    Wyq8u* o = dst();
    return [=] {
      (void)mem;
      fn(a, s.step(ch), o, s.step(ch), {s.width, s.height}, spec);
    };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_MAKETYPE(CV_8U, ch), ch, src(0)), o = mat(s, CV_MAKETYPE(CV_8U, ch), ch, dst());
    cv::Mat table(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i) table.at<uint8_t>(i) = static_cast<uint8_t>(255 - i);
    return [=]() mutable { cv::LUT(a, table, o); };
  };
  vsOpenCv(name, ("wyqi" + name).c_str(), ch, wyq, cv);
}

// 8u with 256 bins of one value each; 32f with 256 uniform bins over [0, 1).
template <class T>
void histogram() {
  constexpr bool kFloat = sizeof(T) == 4;
  const std::string name = kFloat ? "Histogram_32f_C1R" : "Histogram_8u_C1R";
  using Fn = StatusCode (*)(const T*, int32_t, Size2D, Wyq32s*, const HistogramSpec*, Wyq8u*);
  const auto fn = wyqFunction<Fn>(("wyqi" + name).c_str());
  const auto getSize = wyqFunction<decltype(&wyqiHistogramGetBufferSize)>("wyqiHistogramGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiHistogramUniformInit)>("wyqiHistogramUniformInit");
  if (!fn || !getSize || !init) return;
  const int px = sizeof(T);
  auto wyq = [=](const ImageShape& s) {
    const int32_t n = 257;
    const Wyq32f lo = 0, hi = kFloat ? 1.0f : 256.0f;
    int32_t specSize = 0, bufSize = 0;
    getSize(kFloat ? Elem32f : Elem8u, {s.width, s.height}, &n, 1, 1, &specSize, &bufSize);
    auto mem = std::make_shared<std::vector<uint8_t>>(specSize + bufSize + 1024 + 64);
    auto* spec = reinterpret_cast<HistogramSpec*>(mem->data());
    uint8_t* buf = mem->data() + specSize;
    Wyq32s* bins = reinterpret_cast<Wyq32s*>(mem->data() + ((specSize + bufSize + 63) & ~63));
    init(kFloat ? Elem32f : Elem8u, &lo, &hi, &n, 1, spec);
    const T* a = reinterpret_cast<const T*>(src(0));
    return [=] {
      (void)mem;
      fn(a, s.step(px), {s.width, s.height}, bins, spec, buf);
    };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, kFloat ? CV_32F : CV_8U, px, src(0));
    return [=]() mutable {
      cv::Mat hist;
      const int size = 256;
      const float range[2] = {0.0f, kFloat ? 1.0f : 256.0f};
      const float* ranges[1] = {range};
      const int channel = 0;
      cv::calcHist(&a, 1, &channel, cv::Mat(), hist, 1, &size, ranges, true, false);
    };
  };
  vsOpenCv(name, ("wyqi" + name).c_str(), px, wyq, cv);
}

void otsu() {
  const auto fn = wyqFunction<decltype(&wyqiComputeThreshold_Otsu_8u_C1R)>("wyqiComputeThreshold_Otsu_8u_C1R");
  if (!fn) return;
  auto wyq = [=](const ImageShape& s) {
    const Wyq8u* a = src(0);
    Wyq8u* t = dst();
    return [=] { fn(a, s.step(1), {s.width, s.height}, t); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_8U, 1, src(0)), o = mat(s, CV_8U, 1, dst());
    return [=]() mutable { cv::threshold(a, o, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU); };
  };
  vsOpenCv("ComputeThreshold_Otsu_8u_C1R", "wyqiComputeThreshold_Otsu_8u_C1R", 1, wyq, cv);
}

void adaptive(bool gauss, int m) {
  const std::string name = std::string(gauss ? "ThresholdAdaptiveGauss" : "ThresholdAdaptiveBox") + "_8u_C1R_" +
                           std::to_string(m) + "x" + std::to_string(m);
  const auto box = wyqFunction<decltype(&wyqiThresholdAdaptiveBox_8u_C1R)>("wyqiThresholdAdaptiveBox_8u_C1R");
  const auto gs = wyqFunction<decltype(&wyqiThresholdAdaptiveGauss_8u_C1R)>("wyqiThresholdAdaptiveGauss_8u_C1R");
  const auto size = wyqFunction<decltype(&wyqiThresholdAdaptiveGaussGetBufferSize)>("wyqiThresholdAdaptiveGaussGetBufferSize");
  const auto init = wyqFunction<decltype(&wyqiThresholdAdaptiveGaussInit)>("wyqiThresholdAdaptiveGaussInit");
  if (!box || !gs || !size || !init) return;
  auto wyq = [=](const ImageShape& s) {
    int32_t specSize = 0, bufSize = 0;
    size({s.width, s.height}, {m, m}, Elem8u, 1, &specSize, &bufSize);
    auto mem = std::make_shared<std::vector<uint8_t>>(specSize + bufSize);
    auto* spec = reinterpret_cast<AdaptiveGaussSpec*>(mem->data());
    uint8_t* buf = mem->data() + specSize;
    init({s.width, s.height}, {m, m}, Elem8u, 1, 0.0f, spec);
    const Wyq8u* a = src(0);
    Wyq8u* o = dst();
    return [=] {
      (void)mem;
      if (gauss)
        gs(a, s.step(1), o, s.step(1), {s.width, s.height}, 2.0f, 255, 0, BorderRepl, 0, spec, buf);
      else
        box(a, s.step(1), o, s.step(1), {s.width, s.height}, {m, m}, 2.0f, 255, 0, BorderRepl, 0, buf);
    };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, CV_8U, 1, src(0)), o = mat(s, CV_8U, 1, dst());
    return [=]() mutable {
      cv::adaptiveThreshold(a, o, 255, gauss ? cv::ADAPTIVE_THRESH_GAUSSIAN_C : cv::ADAPTIVE_THRESH_MEAN_C,
                            cv::THRESH_BINARY, m, 2.0);
    };
  };
  vsOpenCv(name, gauss ? "wyqiThresholdAdaptiveGauss_8u_C1R" : "wyqiThresholdAdaptiveBox_8u_C1R", 1, wyq, cv);
}

void registerLutCases() {
  lut8u(1);
  lut8u(3);
  histogram<Wyq8u>();
  histogram<Wyq32f>();
  otsu();
  for (bool g : {false, true})
    for (int m : {3, 5, 11}) adaptive(g, m);
}

#else

void registerLutCases() { skip("lookup tables and thresholds", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kLutCases(registerLutCases);

}  // namespace wyq::bench
