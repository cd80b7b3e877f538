// Lookup tables, histograms, the Otsu level and the adaptive thresholds against OpenCV (one thread):
// cv::LUT (8u C1 and C3, a table of wyq's line), cv::calcHist (8u with 256 bins, 32f with uniform ranges),
// cv::threshold with THRESH_OTSU (which also applies the level it finds), all checked to the bit first (the
// counts and the level through result_checks.h), cv::adaptiveThreshold (mean and Gaussian, blocks 3,
// 5 and 11, replicated borders; OpenCV compares with its rounded local mean, so pixels near the level may
// fall the other way: each row says how many). The 16u, 16s and 32f lookups (linear) and the palettes
// against plain loops compiled for the build (a lookup in a full map built outside the timing by the spec's
// rule; the 32f line evaluated per value as the spec defines it), checked at start-up.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "image/image_bench.h"
#include "image/result_checks.h"
#include "wyq/wyqimage.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/imgproc.hpp>
#endif

namespace wyq::bench {

namespace {

// A linear lookup spec of one or three channels, each the line through (L[0], V[0]) and (L[1], V[1]).
template <class GetSize, class Init, class V>
std::shared_ptr<std::vector<uint8_t>> linearLut(GetSize getSize, Init init, ElemType elem, int ch, Size2D roi,
                                                const V* L, const V* Vs) {
  const int32_t n[4] = {2, 2, 2, 2};
  const V* lp[4] = {L, L, L, L};
  const V* vp[4] = {Vs, Vs, Vs, Vs};
  const ChanLayout layout = ch == 1 ? LayoutC1 : LayoutC3;
  int32_t size = 0;
  getSize(LutLinear, elem, layout, roi, n, &size);
  auto mem = std::make_shared<std::vector<uint8_t>>(size_t(size));
  init(LutLinear, layout, roi, vp, lp, n, reinterpret_cast<LutSpec*>(mem->data()));
  return mem;
}

#ifdef WYQ_HAVE_OPENCV4

// A linear falling map of every channel: the line through (0, 255) and (256, 0), rounded half up. OpenCV's
// table holds the same values, so that both sides compute the same map.
void lut8u(int ch) {
  const std::string name = "LUT_8u_C" + std::to_string(ch) + "R";
  using Fn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, const LutSpec*);
  const auto fn = wyqFunction<Fn>(("wyqi" + name).c_str());
  const auto getSize = wyqFunction<decltype(&wyqiLUT_GetSize)>("wyqiLUT_GetSize");
  const auto init = wyqFunction<decltype(&wyqiLUT_Init_8u)>("wyqiLUT_Init_8u");
  if (!fn || !getSize || !init) return;
  auto wyq = [=](const ImageShape& s) {
    static const Wyq32s L[2] = {0, 256}, V[2] = {255, 0};
    const auto mem = linearLut(getSize, init, Elem8u, ch, {s.width, s.height}, L, V);
    const auto* spec = reinterpret_cast<const LutSpec*>(mem->data());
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
    for (int i = 0; i < 256; ++i) table.at<uint8_t>(i) = static_cast<uint8_t>(std::floor(255.5 - i * (255.0 / 256.0)));
    return [=]() mutable { cv::LUT(a, table, o); };
  };
  vsOpenCv(name, ("wyqi" + name).c_str(), ch, wyq, cv, exactOn<Wyq8u>());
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
    const bool check = forCheck(s);
    return [=] {
      (void)mem;
      fn(a, s.step(px), {s.width, s.height}, bins, spec, buf);
      if (check) std::memcpy(dst(), bins, 256 * sizeof(Wyq32s));
    };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat a = mat(s, kFloat ? CV_32F : CV_8U, px, src(0));
    const bool check = forCheck(s);
    return [=]() mutable {
      cv::Mat hist;
      const int size = 256;
      const float range[2] = {0.0f, kFloat ? 1.0f : 256.0f};
      const float* ranges[1] = {range};
      const int channel = 0;
      cv::calcHist(&a, 1, &channel, cv::Mat(), hist, 1, &size, ranges, true, false);
      if (check)
        for (int i = 0; i < size; ++i) reinterpret_cast<Wyq32s*>(dst())[i] = static_cast<Wyq32s>(hist.at<float>(i));
    };
  };
  // The counts compared at the check's image (forCheck), OpenCV's as integers.
  vsOpenCv(name, ("wyqi" + name).c_str(), px, wyq, cv, exactOn<T>());
}

void otsu() {
  const auto fn = wyqFunction<decltype(&wyqiComputeThreshold_Otsu_8u_C1R)>("wyqiComputeThreshold_Otsu_8u_C1R");
  if (!fn) return;
  auto wyq = [=](const ImageShape& s) {
    const Wyq8u* a = src(0);
    Wyq8u* t = dst();
    return [=] { fn(a, s.step(1), {s.width, s.height}, t); };
  };
  // At the check's image (forCheck) OpenCV's thresholded image goes to a buffer of its own and the level it
  // returns (t splits the values into <= t and > t, as wyq's level does) to the first destination byte,
  // where wyq writes its level.
  auto cv = [=](const ImageShape& s) {
    const bool check = forCheck(s);
    auto image = std::make_shared<std::vector<uint8_t>>(check ? bytesOf(s, 1) : 0);
    cv::Mat a = mat(s, CV_8U, 1, src(0)), o = check ? mat(s, CV_8U, 1, image->data()) : mat(s, CV_8U, 1, dst());
    return [=]() mutable {
      const double level = cv::threshold(a, o, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
      (void)image;
      if (check) *dst() = static_cast<uint8_t>(level);
    };
  };
  vsOpenCv("ComputeThreshold_Otsu_8u_C1R", "wyqiComputeThreshold_Otsu_8u_C1R", 1, wyq, cv, exactOn<Wyq8u>());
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
  vsOpenCv(name, gauss ? "wyqiThresholdAdaptiveGauss_8u_C1R" : "wyqiThresholdAdaptiveBox_8u_C1R", 1, wyq, cv,
           pixelsApartEachRow<Wyq8u>(255, 1), imageSizes(1));
}

#endif

// Rows of pixels of a shape: body(y) for each row.
template <class Body>
void eachRow(const ImageShape& s, Body body) {
  for (int y = 0; y < s.height; ++y) body(y);
}
template <class T>
const T* rowOf(const uint8_t* p, int step, int y) {
  return reinterpret_cast<const T*>(p + static_cast<size_t>(y) * step);
}
template <class T>
T* rowOf(uint8_t* p, int step, int y) {
  return reinterpret_cast<T*>(p + static_cast<size_t>(y) * step);
}

// A falling line over the whole type (16u: 65535 down to 0; 16s: 32767 down to -32768; 32f: 1 down to -1
// over [-2^25, 2^25), which holds every check value), in every channel.
template <class T>
void lutVsLoop(int ch) {
  constexpr bool kFloat = std::is_floating_point_v<T>;
  const std::string type = kFloat ? "32f" : std::is_signed_v<T> ? "16s" : "16u";
  const std::string name = "LUT_" + type + "_C" + std::to_string(ch) + "R";
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, const LutSpec*);
  using V = std::conditional_t<kFloat, Wyq32f, Wyq32s>;
  using Init = StatusCode (*)(LutInterp, ChanLayout, Size2D, const V**, const V**, const int32_t*, LutSpec*);
  const auto fn = wyqFunction<Fn>(("wyqi" + name).c_str());
  const auto getSize = wyqFunction<decltype(&wyqiLUT_GetSize)>("wyqiLUT_GetSize");
  const auto init = wyqFunction<Init>(kFloat ? "wyqiLUT_Init_32f" : type == "16s" ? "wyqiLUT_Init_16s" : "wyqiLUT_Init_16u");
  if (!fn || !getSize || !init) return;
  const int px = ch * int(sizeof(T));
  const V L[2] = {kFloat ? V(-33554432.0f) : V(std::numeric_limits<T>::min()),
                  kFloat ? V(33554432.0f) : V(int32_t(std::numeric_limits<T>::max()) + 1)};
  const V Vs[2] = {kFloat ? V(1) : V(std::numeric_limits<T>::max()), kFloat ? V(-1) : V(std::numeric_limits<T>::min())};
  const ElemType elem = kFloat ? Elem32f : type == "16s" ? Elem16s : Elem16u;
  auto wyq = [=](const ImageShape& s) {
    const auto mem = linearLut(getSize, init, elem, ch, {s.width, s.height}, L, Vs);
    const auto* spec = reinterpret_cast<const LutSpec*>(mem->data());
    const T* a = reinterpret_cast<const T*>(src(0));
    T* o = reinterpret_cast<T*>(dst());
    return [=] {
      (void)mem;
      fn(a, s.step(px), o, s.step(px), {s.width, s.height}, spec);
    };
  };
  auto loop = [=](const ImageShape& s) {
    const uint8_t* a = src(0);
    uint8_t* o = dst();
    const int n = s.width * ch, step = s.step(px);
    if constexpr (kFloat) {
      // The spec's slope: the quotient in single precision, then widened.
      const double slope = static_cast<double>((Vs[1] - Vs[0]) / (L[1] - L[0]));
      const float lo = L[0], hi = L[1], v0 = Vs[0];
      return std::function<void()>([=] {
        eachRow(s, [&](int y) {
          const float* __restrict in = rowOf<float>(a, step, y);
          float* __restrict out = rowOf<float>(o, step, y);
          for (int x = 0; x < n; ++x) {
            const float v = in[x];
            out[x] = lo <= v && v < hi ? static_cast<float>(static_cast<double>(v - lo) * slope + double(v0)) : v;
          }
        });
      });
    } else {
      // The map of the line, floor(x s + b) with b = (V0 + 1/2) - L0 s, built outside the timing.
      auto map = std::make_shared<std::vector<T>>(65536);
      const double sl = (double(Vs[1]) - double(Vs[0])) / (double(L[1]) - double(L[0]));
      const double b = (double(Vs[0]) + 0.5) - double(L[0]) * sl;
      for (int32_t x = L[0]; x < L[1]; ++x) (*map)[x - L[0]] = static_cast<T>(std::floor(double(x) * sl + b));
      const T* m = map->data() - L[0];
      return std::function<void()>([=] {
        (void)map;
        eachRow(s, [&](int y) {
          const T* __restrict in = rowOf<T>(a, step, y);
          T* __restrict out = rowOf<T>(o, step, y);
          for (int x = 0; x < n; ++x) out[x] = m[in[x]];
        });
      });
    }
  };
  vsRival(name, "loop", px, wyq, loop, exactOn<T>());
}

// Palettes of every entry the bit size reaches (8 bits for 8u sources, 16 for 16u), entries of E bytes
// (3: packed 24-bit entries), ch channels each with its own palette.
template <class S, class D, int E>
void palette(const std::string& wyqName, int ch) {
  const int bits = sizeof(S) * 8, px = ch * int(sizeof(S)), dpx = ch * E;
  if (!wyqSymbol(wyqName.c_str())) return;
  const size_t entries = size_t{1} << bits;
  // Palettes filled from a fixed sequence, once (shared by both sides).
  static std::vector<uint8_t> tables = [] {
    std::vector<uint8_t> t(4 * 4 * 65536);
    uint32_t x = 12345;
    for (auto& b : t) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return t;
  }();
  const uint8_t* t0 = tables.data();
  auto table = [=](int c) { return t0 + size_t(c) * E * entries; };
  auto wyq = [=](const ImageShape& s) {
    const S* a = reinterpret_cast<const S*>(src(0));
    D* o = reinterpret_cast<D*>(dst());
    if (ch == 1) {
      const auto fn = wyqFunction<StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, const D*, int32_t)>(wyqName.c_str());
      const D* t = reinterpret_cast<const D*>(table(0));
      return std::function<void()>([=] { fn(a, s.step(px), o, s.step(dpx), {s.width, s.height}, t, bits); });
    }
    const auto fn = wyqFunction<StatusCode (*)(const S*, int32_t, D*, int32_t, Size2D, const D* const*, int32_t)>(
        wyqName.c_str());
    const D* t[4] = {reinterpret_cast<const D*>(table(0)), reinterpret_cast<const D*>(table(1)),
                     reinterpret_cast<const D*>(table(2)), reinterpret_cast<const D*>(table(3))};
    return std::function<void()>([=] { fn(a, s.step(px), o, s.step(dpx), {s.width, s.height}, t, bits); });
  };
  auto loop = [=](const ImageShape& s) {
    const uint8_t* a = src(0);
    uint8_t* o = dst();
    const int ss = s.step(px), ds = s.step(dpx);
    return [=] {
      eachRow(s, [&](int y) {
        const S* __restrict in = rowOf<S>(a, ss, y);
        uint8_t* __restrict out = o + static_cast<size_t>(y) * ds;
        for (int x = 0; x < s.width; ++x)
          for (int c = 0; c < ch; ++c) {
            const size_t i = in[x * ch + c];
            if constexpr (E == 3) {
              std::memcpy(out + 3 * (x * ch + c), table(c) + 3 * i, 3);
            } else {
              reinterpret_cast<D*>(out)[x * ch + c] = reinterpret_cast<const D*>(table(c))[i];
            }
          }
      });
    };
  };
  vsRival(wyqName.substr(4), "loop", px, wyq, loop, exactOn<S>());
}

void registerLoopLutCases() {
  for (int ch : {1, 3}) {
    lutVsLoop<Wyq16u>(ch);
    lutVsLoop<Wyq16s>(ch);
    lutVsLoop<Wyq32f>(ch);
  }
  palette<Wyq8u, Wyq8u, 1>("wyqiLUTPalette_8u_C1R", 1);
  palette<Wyq8u, Wyq8u, 1>("wyqiLUTPalette_8u_C3R", 3);
  palette<Wyq8u, Wyq8u, 1>("wyqiLUTPalette_8u_C4R", 4);
  palette<Wyq8u, Wyq8u, 3>("wyqiLUTPalette_8u24u_C1R", 1);
  palette<Wyq8u, Wyq32u, 4>("wyqiLUTPalette_8u32u_C1R", 1);
  palette<Wyq16u, Wyq16u, 2>("wyqiLUTPalette_16u_C1R", 1);
  palette<Wyq16u, Wyq16u, 2>("wyqiLUTPalette_16u_C3R", 3);
  palette<Wyq16u, Wyq8u, 1>("wyqiLUTPalette_16u8u_C1R", 1);
  palette<Wyq16u, Wyq32u, 4>("wyqiLUTPalette_16u32u_C1R", 1);
}

const CaseSource kLoopLutCases(registerLoopLutCases);

#ifdef WYQ_HAVE_OPENCV4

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
