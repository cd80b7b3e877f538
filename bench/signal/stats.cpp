// Signal statistics: sums, means, deviations, norms and dot products against OpenCV's and plain loops;
// extrema against plain loops and OpenCV's minMaxLoc; sorts against std::sort. The results of the sums may
// differ in their last bits from a rival's (another order of additions), so most of these cases are not
// checked at start-up (their own tests hold wyq to its definition); the accurate float sum is held within a
// tolerance of OpenCV's, and its rows say how far apart the sides are. Each case counts the bytes of its input.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

template <class T>
const T* source(int slot) {
  return reinterpret_cast<const T*>(buffer(slot));
}

// A reduction of one source of T: wyq's `run(fn, src, n)` against `rival(src, n)` under `rivalName`.
template <class T, class Fn, class Run, class Rival>
void reduction(const std::string& name, Fn fn, Run run, const std::string& rivalName, Rival rival,
               const Verify& verify = Verify{}) {
  if (!fn) return;
  registerPair(
      name, rivalName,
      [=](size_t bytes) {
        return [=, s = source<T>(0), n = static_cast<int32_t>(bytes / sizeof(T))] { run(fn, s, n); };
      },
      [=](size_t bytes) {
        return [=, s = source<T>(0), n = static_cast<int32_t>(bytes / sizeof(T))] { rival(s, n); };
      },
      verify, defaultSizes());
}

// The scalar loops a user writes for a sum and a dot product (float accumulation in order: the compiler
// may not reassociate them) and the extrema loops it vectorises.
[[gnu::noinline]] float sumLoop(const float* s, int32_t n) {
  float a = 0;
  for (int32_t i = 0; i < n; ++i) a += s[i];
  return a;
}
[[gnu::noinline]] float dotLoop(const float* a, const float* b, int32_t n) {
  float d = 0;
  for (int32_t i = 0; i < n; ++i) d += a[i] * b[i];
  return d;
}
template <class T>
[[gnu::noinline]] T maxLoop(const T* s, int32_t n) {
  T m = s[0];
  for (int32_t i = 1; i < n; ++i) m = s[i] > m ? s[i] : m;
  return m;
}

// How far OpenCV's float total may lie from wyq's on the check data: one float ulp of its total (about
// 1.4e8, ulp 16); both are the correctly rounded total there in the j8 and j6 builds.
constexpr double kSumApart = 16;

void sums() {
  using Sum = decltype(&wyqsSum_32f);
  const Sum sum = wyqFunction<Sum>("wyqsSum_32f");
  // Each side leaves its total in the first destination, so that the accurate sum's row can say how far
  // apart the sides are.
  auto runSum = [](AlgHint hint) {
    return [=](Sum f, const float* s, int32_t n) {
      float* r = reinterpret_cast<float*>(buffer(kFirstDestination));
      f(s, n, r, hint);
      benchmark::DoNotOptimize(*r);
    };
  };
  reduction<float>("Sum_32f_fast", sum, runSum(HintFast), "loop", [](const float* s, int32_t n) {
    benchmark::DoNotOptimize(sumLoop(s, n));
  });
#ifdef WYQ_HAVE_OPENCV4
  cv::setNumThreads(1);
  auto row = [](const float* s, int32_t n) { return cv::Mat(1, n, CV_32FC1, const_cast<float*>(s)); };
  // OpenCV totals the floats in double lanes of its own order, wyq in extended precision: OpenCV's double
  // total rounded to float (what wyq returns) may differ in the last bits. The tolerance is absolute, on
  // the check data (totals near 2^26).
  Verify apart = differentOnEachRow<float>(kSumApart);
  apart.outputBytes = [](size_t) { return sizeof(float); };
  reduction<float>(
      "Sum_32f_accurate", sum, runSum(HintAccurate), "opencv",
      [=](const float* s, int32_t n) {
        float* r = reinterpret_cast<float*>(buffer(kFirstDestination));
        *r = static_cast<float>(cv::sum(row(s, n))[0]);
        benchmark::DoNotOptimize(*r);
      },
      apart);
  using MeanStdDev = decltype(&wyqsMeanStdDev_32f);
  reduction<float>(
      "MeanStdDev_32f_accurate", wyqFunction<MeanStdDev>("wyqsMeanStdDev_32f"),
      [](MeanStdDev f, const float* s, int32_t n) {
        float m, d;
        f(s, n, &m, &d, HintAccurate);
        benchmark::DoNotOptimize(m + d);
      },
      "opencv",
      [=](const float* s, int32_t n) {
        cv::Scalar m, d;
        cv::meanStdDev(row(s, n), m, d);
        benchmark::DoNotOptimize(m[0] + d[0]);
      });
  using Norm = decltype(&wyqsNorm_L2_32f);
  reduction<float>(
      "Norm_L2_32f", wyqFunction<Norm>("wyqsNorm_L2_32f"),
      [](Norm f, const float* s, int32_t n) {
        float r;
        f(s, n, &r);
        benchmark::DoNotOptimize(r);
      },
      "opencv", [=](const float* s, int32_t n) { benchmark::DoNotOptimize(cv::norm(row(s, n), cv::NORM_L2)); });
  // OpenCV's float dot product accumulates in float within blocks: faster, and less accurate than wyq's.
  using Dot = decltype(&wyqsDotProd_32f);
  reduction<float>(
      "DotProd_32f", wyqFunction<Dot>("wyqsDotProd_32f"),
      [](Dot f, const float* s, int32_t n) {
        float r;
        f(s, source<float>(1), n, &r);
        benchmark::DoNotOptimize(r);
      },
      "opencv",
      [=](const float* s, int32_t n) { benchmark::DoNotOptimize(row(s, n).dot(row(source<float>(1), n))); });
#else
  skip("the OpenCV statistics cases", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  reduction<float>(
      "DotProd_32f", wyqFunction<decltype(&wyqsDotProd_32f)>("wyqsDotProd_32f"),
      [](decltype(&wyqsDotProd_32f) f, const float* s, int32_t n) {
        float r;
        f(s, source<float>(1), n, &r);
        benchmark::DoNotOptimize(r);
      },
      "loop", [](const float* s, int32_t n) { benchmark::DoNotOptimize(dotLoop(s, source<float>(1), n)); });
}

void extrema() {
  using Max32f = decltype(&wyqsMax_32f);
  reduction<float>(
      "Max_32f", wyqFunction<Max32f>("wyqsMax_32f"),
      [](Max32f f, const float* s, int32_t n) {
        float r;
        f(s, n, &r);
        benchmark::DoNotOptimize(r);
      },
      "loop", [](const float* s, int32_t n) { benchmark::DoNotOptimize(maxLoop(s, n)); });
  using Max16s = decltype(&wyqsMax_16s);
  reduction<Wyq16s>(
      "Max_16s", wyqFunction<Max16s>("wyqsMax_16s"),
      [](Max16s f, const Wyq16s* s, int32_t n) {
        Wyq16s r;
        f(s, n, &r);
        benchmark::DoNotOptimize(r);
      },
      "loop", [](const Wyq16s* s, int32_t n) { benchmark::DoNotOptimize(maxLoop(s, n)); });
  using MaxIndx = decltype(&wyqsMaxIndx_32f);
  reduction<float>(
      "MaxIndx_32f", wyqFunction<MaxIndx>("wyqsMaxIndx_32f"),
      [](MaxIndx f, const float* s, int32_t n) {
        float r;
        int32_t i;
        f(s, n, &r, &i);
        benchmark::DoNotOptimize(i);
      },
      "std::max_element",
      [](const float* s, int32_t n) { benchmark::DoNotOptimize(std::max_element(s, s + n)); });
#ifdef WYQ_HAVE_OPENCV4
  using MinMax = decltype(&wyqsMinMax_32f);
  reduction<float>(
      "MinMax_32f", wyqFunction<MinMax>("wyqsMinMax_32f"),
      [](MinMax f, const float* s, int32_t n) {
        float lo, hi;
        f(s, n, &lo, &hi);
        benchmark::DoNotOptimize(lo + hi);
      },
      "opencv",
      [](const float* s, int32_t n) {
        double lo, hi;
        cv::minMaxLoc(cv::Mat(1, n, CV_32FC1, const_cast<float*>(s)), &lo, &hi);
        benchmark::DoNotOptimize(lo + hi);
      });
#endif
}

// Sorts run in place, so each iteration first copies an unsorted source into the destination slot, on
// both sides alike. The source is one of 64 windows in turn: a branch predictor learns a short input
// sorted again and again, which favours a sort that branches on the data as no caller's input would.
// Sizes 4 KiB and 1 MiB: a 64 MiB sort would take seconds per iteration.
template <class T, class Run>
void sortCase(const std::string& name, bool exported, Run run) {
  if (!exported) return;
  auto side = [](auto sortIt) {
    return [=](size_t bytes) {
      return [=, s = buffer(0), d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = bytes / sizeof(T),
              k = size_t{0}]() mutable {
        std::memcpy(d, s + bytes * (k++ % 64), bytes);
        sortIt(d, n);
      };
    };
  };
  registerPair(
      name, "std::sort", side([=](T* d, size_t n) { run(d, static_cast<int32_t>(n)); }),
      side([](T* d, size_t n) { std::sort(d, d + n); }), Sizes{size_t{4} << 10, size_t{1} << 20});
}

void sorts() {
  auto sort32s = wyqFunction<decltype(&wyqsSortAscend_32s_I)>("wyqsSortAscend_32s_I");
  sortCase<Wyq32s>("SortAscend_32s_I", sort32s != nullptr, [=](Wyq32s* d, int32_t n) { sort32s(d, n); });
  auto sort32f = wyqFunction<decltype(&wyqsSortAscend_32f_I)>("wyqsSortAscend_32f_I");
  sortCase<Wyq32f>("SortAscend_32f_I", sort32f != nullptr, [=](Wyq32f* d, int32_t n) { sort32f(d, n); });
  // The radix sorts' work buffer is sized once, outside the timing, for the largest case.
  auto radixSize = wyqFunction<decltype(&wyqsSortRadixGetBufferSize)>("wyqsSortRadixGetBufferSize");
  auto radix32s = wyqFunction<decltype(&wyqsSortRadixAscend_32s_I)>("wyqsSortRadixAscend_32s_I");
  int32_t size = 0;
  if (radixSize && radix32s && radixSize(int32_t{1} << 20, Elem32s, &size) == StatusOk) {
    static std::vector<Wyq8u> work;
    work.resize(static_cast<size_t>(size));
    sortCase<Wyq32s>("SortRadixAscend_32s_I", true, [=](Wyq32s* d, int32_t n) { radix32s(d, n, work.data()); });
  }
}

void registerStatsCases() {
  sums();
  extrema();
  sorts();
}

const CaseSource kStatsCases(registerStatsCases);

}  // namespace

}  // namespace wyq::bench
