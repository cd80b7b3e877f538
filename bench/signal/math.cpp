// Elementwise math benchmarks: the absolute value and the integer exponent and logarithm against plain
// loops of the same rule, normalisation against the loop and OpenCV's convertTo with alpha = 1/vDiv and
// beta = -vSub/vDiv (a different rounding, so not checked to the bit).
#include <cmath>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

void math() {
  using Abs32f = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t);
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Abs_32f", "wyqsAbs_32f", [](Abs32f f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq32f x) { return __builtin_fabsf(x); }, exactOn<Wyq32f>());
  using Abs16s = StatusCode (*)(const Wyq16s*, Wyq16s*, int32_t);
  elementwiseVsLoop<Wyq16s, Wyq16s>(
      "Abs_16s", "wyqsAbs_16s", [](Abs16s f, const Wyq16s* s, Wyq16s* d, int32_t n) { f(s, d, n); },
      [](Wyq16s x) { return static_cast<Wyq16s>(x == -32768 ? 32767 : (x < 0 ? -x : x)); }, exactOn<Wyq16s>());

  using Norm = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t, Wyq32f, Wyq32f);
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Normalize_32f", "wyqsNormalize_32f", [](Norm f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n, 1.5f, 3.0f); },
      [](Wyq32f x) { return (x - 1.5f) * (1.0f / 3.0f); }, exactOn<Wyq32f>());
#ifdef WYQ_HAVE_OPENCV4
  if (const Norm fn = wyqFunction<Norm>("wyqsNormalize_32f")) {
    cv::setNumThreads(1);
    registerPair(
        "Normalize_32f", "cv::convertTo",
        [=](size_t bytes) {
          return [=, s = reinterpret_cast<const Wyq32f*>(buffer(0)), d = reinterpret_cast<Wyq32f*>(buffer(kFirstDestination)),
                  n = static_cast<int32_t>(bytes / 4)] { fn(s, d, n, 1.5f, 3.0f); };
        },
        [=](size_t bytes) {
          const int n = static_cast<int>(bytes / 4);
          cv::Mat s(1, n, CV_32FC1, buffer(0)), d(1, n, CV_32FC1, buffer(kFirstDestination));
          return [=]() mutable { s.convertTo(d, CV_32F, 1.0 / 3.0, -1.5 / 3.0); };
        },
        // x a + b rounds once where wyq rounds (x - m) and then the product: within two units in the last
        // place of results up to 2^25 / 3, so 4 at the check data's largest values.
        differentOnEachRow<Wyq32f>(4));
  }
#endif

  // The integer rules as a user would loop them: e^x 2^-sf rounded half up and saturated; ln x rounded.
  using ExpI = StatusCode (*)(const Wyq16s*, Wyq16s*, int32_t, int32_t);
  elementwiseVsLoop<Wyq16s, Wyq16s>(
      "Exp_16s_sf-4", "wyqsExp_16s_Sfs", [](ExpI f, const Wyq16s* s, Wyq16s* d, int32_t n) { f(s, d, n, -4); },
      [](Wyq16s x) {
        const double v = std::floor(std::exp(static_cast<double>(x)) * 16.0 + 0.5);
        return static_cast<Wyq16s>(v >= 32767.0 ? 32767 : v);
      },
      exactOn<Wyq16s>());
  using LnI = StatusCode (*)(const Wyq32s*, Wyq32s*, int32_t, int32_t);
  elementwiseVsLoop<Wyq32s, Wyq32s>(
      "Ln_32s_sf0", "wyqsLn_32s_Sfs", [](LnI f, const Wyq32s* s, Wyq32s* d, int32_t n) { f(s, d, n, 0); },
      [](Wyq32s x) { return x <= 0 ? INT32_MIN : static_cast<Wyq32s>(std::lround(std::log(static_cast<double>(x)))); },
      exactOn<Wyq32s>());
  elementwiseVsLoop<Wyq32s, Wyq32s>(
      "Ln_32s_sf-8", "wyqsLn_32s_Sfs", [](LnI f, const Wyq32s* s, Wyq32s* d, int32_t n) { f(s, d, n, -8); },
      [](Wyq32s x) {
        return x <= 0 ? INT32_MIN : static_cast<Wyq32s>(std::lrint(std::log(static_cast<double>(x)) * 256.0));
      },
      // The double logarithm times 256 lands on the other side of a half now and then: one step apart.
      differentOnEachRow<Wyq32s>(1));
}

}  // namespace

const CaseSource kMathCases(math);

}  // namespace wyq::bench
