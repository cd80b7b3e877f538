// Threshold benchmarks: the level forms against the plain loop of the same rule and against OpenCV's
// maximum and minimum with a scalar (the same function on data without NaNs, which the start-up check
// confirms), and a value form and the inverse against their loops.
#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

// The level is passed by value as the last argument, which lets one alias serve both the LT and GT
// entries of an element type.
template <class T>
using Level = StatusCode (*)(const T*, T*, int32_t, T);

// Registers one level form against its loop and, with OpenCV, against cv::min or cv::max. cvType
// must be the single-channel type matching T, because the matrices are laid directly over the
// shared buffers.
template <class T>
void levelCase(const char* name, const char* wyqName, T level, bool gt, [[maybe_unused]] int cvType) {
  // GT replaces what lies above the level, hence a minimum: with level 0.5, 0.7 becomes 0.5 and
  // 0.2 stays. A NaN fails the comparison and becomes the level.
  if (gt) {
    elementwiseVsLoop<T, T>(name, wyqName, [level](Level<T> f, const T* s, T* d, int32_t n) { f(s, d, n, level); },
                            [level](T x) { return x < level ? x : level; }, exactOn<T>());
  } else {
    elementwiseVsLoop<T, T>(name, wyqName, [level](Level<T> f, const T* s, T* d, int32_t n) { f(s, d, n, level); },
                            [level](T x) { return x > level ? x : level; }, exactOn<T>());
  }
#ifdef WYQ_HAVE_OPENCV4
  const Level<T> fn = wyqFunction<Level<T>>(wyqName);
  // The timed closure calls fn without a test, so a null entry must stop here.
  if (!fn) return;
  cv::setNumThreads(1);
  registerPair(
      name, gt ? "cv::min" : "cv::max",
      [=](size_t bytes) {
        return [=, s = reinterpret_cast<const T*>(buffer(0)), d = reinterpret_cast<T*>(buffer(kFirstDestination)),
                n = static_cast<int32_t>(bytes / sizeof(T))] { fn(s, d, n, level); };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(T));
        // These headers wrap the buffers without copying. As d already has the size and type of
        // the result, OpenCV writes into it instead of allocating new memory.
        cv::Mat s(1, n, cvType, buffer(0)), d(1, n, cvType, buffer(kFirstDestination));
        return [=]() mutable {
          if (gt) cv::min(s, static_cast<double>(level), d);
          else cv::max(s, static_cast<double>(level), d);
        };
      },
      exactOn<T>());
#endif
}

void thresholds() {
#ifdef WYQ_HAVE_OPENCV4
  const int c32f = CV_32FC1, c16s = CV_16SC1;
#else
  // Placeholders only: levelCase ignores cvType when OpenCV is absent.
  const int c32f = 0, c16s = 0;
  skip("the OpenCV threshold cases", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  levelCase<Wyq32f>("Threshold_LT_32f", "wyqsThreshold_LT_32f", 0.5f, false, c32f);
  levelCase<Wyq32f>("Threshold_GT_32f", "wyqsThreshold_GT_32f", 0.5f, true, c32f);
  levelCase<Wyq16s>("Threshold_LT_16s", "wyqsThreshold_LT_16s", Wyq16s(-100), false, c16s);
  levelCase<Wyq16s>("Threshold_GT_16s", "wyqsThreshold_GT_16s", Wyq16s(-100), true, c16s);
  using Mag = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t, Wyq32f);
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Threshold_GTAbs_32f", "wyqsThreshold_GTAbs_32f", [](Mag f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n, 2.0f); },
      [](Wyq32f x) {
        // Clamps in two steps: 3 becomes 2, while -5 passes here and is raised to -2 by the next
        // line.
        const Wyq32f v = x < 2.0f ? x : 2.0f;
        return v > -2.0f ? v : -2.0f;
      },
      exactOn<Wyq32f>());
  using Val = StatusCode (*)(const Wyq32f*, Wyq32f*, int32_t, Wyq32f, Wyq32f);
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Threshold_LTVal_32f", "wyqsThreshold_LTVal_32f",
      [](Val f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n, 1.0f, 9.0f); },
      [](Wyq32f x) { return x >= 1.0f ? x : 9.0f; }, exactOn<Wyq32f>());
  using Val16 = StatusCode (*)(const Wyq16s*, Wyq16s*, int32_t, Wyq16s, Wyq16s);
  // The comparison is strict: 100 stays and 101 becomes 7.
  elementwiseVsLoop<Wyq16s, Wyq16s>(
      "Threshold_GTVal_16s", "wyqsThreshold_GTVal_16s",
      [](Val16 f, const Wyq16s* s, Wyq16s* d, int32_t n) { f(s, d, n, 100, 7); },
      [](Wyq16s x) { return x > 100 ? Wyq16s(7) : x; }, exactOn<Wyq16s>());
  elementwiseVsLoop<Wyq32f, Wyq32f>(
      "Threshold_LTInv_32f", "wyqsThreshold_LTInv_32f",
      [](Mag f, const Wyq32f* s, Wyq32f* d, int32_t n) { f(s, d, n, 0.5f); },
      [](Wyq32f x) {
        // Raising the magnitude to at least 0.5 before dividing keeps results within [-2, 2] and
        // avoids division by zero: -0.25 gives -2, and 0 gives 2.
        const Wyq32f a = __builtin_fabsf(x), v = a > 0.5f ? a : 0.5f;
        return 1.0f / __builtin_copysignf(v, x);
      },
      exactOn<Wyq32f>());
}

}  // namespace

const CaseSource kThresholdCases(thresholds);

}  // namespace wyq::bench
