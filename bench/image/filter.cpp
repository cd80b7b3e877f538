// The general filter with border against cv::filter2D (one thread, BORDER_REPLICATE), kernels 3 x 3, 5 x 5,
// 7 x 7 and 11 x 11: 8u with integer taps and a divisor (OpenCV with the float kernel K / d), 16s and 16u
// with float taps, 32f and 64f. The double-precision filter read in place against
// cv::filter2D on a region of a larger image (neighbours from memory), its kernel flipped and anchor mapped.
// OpenCV sums in another order (11 x 11 through its transform), so each bordered row says how far apart the
// sides are on its data; on pixels 0 ... 255 the check finds the integer types equal, 32f up to 4.6e-5 and
// 64f up to 5e-14 apart at 11 x 11. The in-place 64f rows are checked the same way (up to 6.8e-13 apart).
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
using Entry = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, BorderWord, const T*, const FilterBorderSpec*,
                             Wyq8u*);

template <class T>
constexpr ElemType elem() {
  return std::is_same_v<T, Wyq8u> ? Elem8u : std::is_same_v<T, Wyq16u> ? Elem16u : std::is_same_v<T, Wyq16s> ? Elem16s
         : std::is_same_v<T, Wyq32f> ? Elem32f : Elem64f;
}

// A smooth kernel of small integers (binomial rows), its divisor the sum of its taps.
std::vector<int16_t> binomial(int k, int32_t* sum) {
  std::vector<int> row(k, 0);
  row[0] = 1;
  for (int i = 1; i < k; ++i)
    for (int j = i; j > 0; --j) row[j] += row[j - 1];
  std::vector<int16_t> out;
  *sum = 0;
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) out.push_back(static_cast<int16_t>(row[r] * row[c])), *sum += row[r] * row[c];
  return out;
}

// extra: added to the 8u divisor (the sum of the taps, a power of two), so that the quotients are no shifts.
template <class T>
void bordered(int ch, int k, int32_t extra = 0) {
  const int px = ch * static_cast<int>(sizeof(T));
  const std::string shape = "_C" + std::to_string(ch) + "R";
  const std::string name = std::string("FilterBorder_") +
                           (std::is_same_v<T, Wyq8u> ? "8u" : std::is_same_v<T, Wyq16u> ? "16u"
                            : std::is_same_v<T, Wyq16s> ? "16s" : std::is_same_v<T, Wyq32f> ? "32f" : "64f") +
                           shape + "_" + std::to_string(k) + "x" + std::to_string(k) + (extra ? "_divisor" : "");
  const std::string wyqName = "wyqi" + name.substr(0, name.find(shape) + shape.size());
  const auto fn = wyqFunction<Entry<T>>(wyqName.c_str());
  if (!fn) return;
  int32_t divisor;
  const std::vector<int16_t> taps = binomial(k, &divisor);
  divisor += extra;
  std::vector<float> f(taps.size());
  std::vector<double> d(taps.size());
  for (size_t i = 0; i < taps.size(); ++i) f[i] = static_cast<float>(taps[i]) / divisor, d[i] = f[i];
  const bool intTaps = std::is_same_v<T, Wyq8u>;
  // Every function of the build under test comes through its exports.
  const auto getSize = wyqFunction<decltype(&wyqiFilterBorderGetSize)>("wyqiFilterBorderGetSize");
  const auto init16s = wyqFunction<decltype(&wyqiFilterBorderInit_16s)>("wyqiFilterBorderInit_16s");
  const auto init32f = wyqFunction<decltype(&wyqiFilterBorderInit_32f)>("wyqiFilterBorderInit_32f");
  const auto init64f = wyqFunction<decltype(&wyqiFilterBorderInit_64f)>("wyqiFilterBorderInit_64f");
  if (!getSize || !init16s || !init32f || !init64f) return;
  auto wyq = [=](const ImageShape& s) {
    const ElemType tapType = intTaps ? Elem16s : std::is_same_v<T, Wyq64f> ? Elem64f : Elem32f;
    int32_t specSize = 0, bufSize = 0;
    getSize({k, k}, {s.width, s.height}, elem<T>(), tapType, ch, &specSize, &bufSize);
    auto spec = std::make_shared<std::vector<uint8_t>>(specSize), buf = std::make_shared<std::vector<uint8_t>>(bufSize);
    auto* sp = reinterpret_cast<FilterBorderSpec*>(spec->data());
    if (intTaps) init16s(taps.data(), {k, k}, divisor, elem<T>(), ch, RoundNear, sp);
    else if (std::is_same_v<T, Wyq64f>) init64f(d.data(), {k, k}, Elem64f, 1, RoundNear, sp);
    else init32f(f.data(), {k, k}, elem<T>(), ch, RoundNear, sp);
    const T* a = reinterpret_cast<const T*>(src(0));
    T* o = reinterpret_cast<T*>(dst());
    const StatusCode st = fn(a, s.step(px), o, s.step(px), {s.width, s.height}, BorderRepl, nullptr, sp, buf->data());
    if (st != StatusOk) skip(name, "status " + std::to_string(st));
    return [=] {
      (void)spec;  // keeps the spec block alive with the callable
      fn(a, s.step(px), o, s.step(px), {s.width, s.height}, BorderRepl, nullptr, sp, buf->data());
    };
  };
  auto cv = [=](const ImageShape& s) {
    const int type = CV_MAKETYPE(cvDepth<T>(), ch);
    cv::Mat a = mat(s, type, px, src(0)), o = mat(s, type, px, dst());
    cv::Mat kernel(k, k, CV_32F);
    for (int i = 0; i < k * k; ++i) kernel.at<float>(i / k, i % k) = f[i];
    if (std::is_same_v<T, Wyq64f>) kernel.convertTo(kernel, CV_64F);
    return [=]() mutable { cv::filter2D(a, o, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE); };
  };
  const double apart = std::is_same_v<T, Wyq32f> ? 1e-4 : std::is_same_v<T, Wyq64f> ? 1e-12 : 1;
  vsOpenCv(name, wyqName.c_str(), px, wyq, cv, pixelsApartEachRow<T>(apart, px), imageSizes(px));
}

// The filter read in place on a region 8 pixels (k - 1 from 11 x 11 on) narrower and lower than the shape,
// neighbours from memory, every one inside the shape.
void inPlace64f(int k) {
  const std::string name = "Filter_64f_C1R_" + std::to_string(k) + "x" + std::to_string(k);
  using Fn = StatusCode (*)(const Wyq64f*, int32_t, Wyq64f*, int32_t, Size2D, const Wyq64f*, Size2D, Point2D, Wyq8u*);
  const auto fn = wyqFunction<Fn>("wyqiFilter_64f_C1R");
  if (!fn) return;
  int32_t divisor;
  const std::vector<int16_t> taps = binomial(k, &divisor);
  std::vector<double> kd(taps.size());
  for (size_t i = 0; i < taps.size(); ++i) kd[i] = static_cast<double>(taps[i]) / divisor + 0.001 * static_cast<double>(i);
  const int a = (k - 1) / 2, m = k - 1 > 8 ? k - 1 : 8, o0 = m / 2;  // margin and the region's offset
  const auto bufSize = wyqFunction<decltype(&wyqiFilterGetBufSize_64f_C1R)>("wyqiFilterGetBufSize_64f_C1R");
  if (!bufSize) return;
  auto wyq = [=](const ImageShape& s) {
    // The work buffer the size query asks for (a guessed size let large kernels fail at once, timing nothing).
    int32_t bytes = 0;
    if (bufSize({k, k}, s.width - m, &bytes) != StatusOk || bytes < 0) bytes = 0;
    auto work = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(bytes) + 64);
    const Wyq64f* in = reinterpret_cast<const Wyq64f*>(src(0) + o0 * s.step(8) + o0 * 8);
    Wyq64f* o = reinterpret_cast<Wyq64f*>(dst());
    return [=] { fn(in, s.step(8), o, s.step(8), {s.width - m, s.height - m}, kd.data(), {k, k}, {a, a}, work->data()); };
  };
  auto cv = [=](const ImageShape& s) {
    cv::Mat parent = mat(s, CV_64F, 8, src(0)), o = mat(s, CV_64F, 8, dst());
    cv::Mat roi = parent(cv::Rect(o0, o0, s.width - m, s.height - m)), oroi = o(cv::Rect(0, 0, s.width - m, s.height - m));
    cv::Mat kernel(k, k, CV_64F), flipped;
    for (int i = 0; i < k * k; ++i) kernel.at<double>(i / k, i % k) = kd[i];
    cv::flip(kernel, flipped, -1);
    return [=]() mutable {
      cv::filter2D(roi, oroi, -1, flipped, cv::Point(k - 1 - a, k - 1 - a), 0, cv::BORDER_REPLICATE);
    };
  };
  // On pixels 0 ... 255 each side's sum of k x k products lies within (k^2 - 1) x 2^-53 of the sum of their
  // magnitudes (at most 255 x the taps' sum) from the exact value, so the sides within twice that; the
  // transform OpenCV takes for the large kernels errs by less.
  double tapSum = 0;
  for (double t : kd) tapSum += t;
  const double apart = 2 * (k * k - 1) * 0x1p-53 * 255 * tapSum;
  vsOpenCv(name, "wyqiFilter_64f_C1R", 8, wyq, cv, pixelsApartEachRow<Wyq64f>(apart, 8));
}

void registerFilterCases() {
  for (int k : {3, 5, 7, 11}) {
    for (int ch : {1, 3, 4}) bordered<Wyq8u>(ch, k);
    bordered<Wyq8u>(1, k, 17);
    bordered<Wyq16s>(1, k);
    bordered<Wyq16u>(1, k);
    for (int ch : {1, 3, 4}) bordered<Wyq32f>(ch, k);
    bordered<Wyq64f>(1, k);
    inPlace64f(k);
  }
}

#else

void registerFilterCases() { skip("general filter", "OpenCV (pkg-config opencv4) was not found at configure time"); }

#endif

}  // namespace

const CaseSource kFilterCases(registerFilterCases);

}  // namespace wyq::bench
