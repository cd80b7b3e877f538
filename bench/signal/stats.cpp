// Signal statistics: sums, means, deviations, norms and dot products against OpenCV's and plain loops;
// extrema against plain loops and OpenCV's minMaxLoc; sorts against std::sort. Each side leaves its result in
// the first destination. The sums, norms and dot products are checked on small whole numbers, whose sums
// are exact in any order, so that the sides agree to the bit there; other data take the sums' orders apart
// in the last bits, and the rows say by how much on their own data. Each case counts the bytes of its input.
#include <algorithm>
#include <cmath>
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

// A reduction of one source of T: wyq's `run(fn, src, n, out)` against `rival(src, n, out)` under
// `rivalName`, each side storing its result at out (the first destination).
template <class T, class Fn, class Run, class Rival>
void reduction(const std::string& name, Fn fn, Run run, const std::string& rivalName, Rival rival,
               const Verify& verify) {
  if (!fn) return;
  registerPair(
      name, rivalName,
      [=](size_t bytes) {
        return [=, s = source<T>(0), n = static_cast<int32_t>(bytes / sizeof(T)), o = buffer(kFirstDestination)] {
          run(fn, s, n, o);
        };
      },
      [=](size_t bytes) {
        return [=, s = source<T>(0), n = static_cast<int32_t>(bytes / sizeof(T)), o = buffer(kFirstDestination)] {
          rival(s, n, o);
        };
      },
      verify, defaultSizes());
}

// Check data of whole numbers 0 ... 63 held as floats: the check's 1046 elements, their squares and their
// products total below 2^24, so every partial sum is exact in single precision and any order of additions
// gives the same total; the rows' data (other values) show how far apart the orders are.
void fillSmallWhole(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) { return static_cast<float>(x % 64); });
}
// A float result at the first destination, exact on the small whole numbers (tolerance 0), and each row
// saying how far apart the sides are on its own data.
Verify wholeTotals() {
  Verify v = withFill(differentOnEachRow<float>(0), &fillSmallWhole);
  v.outputBytes = [](size_t) { return sizeof(float); };
  return v;
}

// The mean and deviation cases store {mean, deviation, n} as doubles. wyq's deviation is the sample one
// (divisor n - 1), OpenCV's the population one (divisor n): the comparison scales OpenCV's by
// sqrt(n / (n - 1)) before taking the difference.
Apart meanDeviationApart(const uint8_t* wyq, const uint8_t* rival, size_t) {
  double a[3], b[3];
  std::memcpy(a, wyq, sizeof a);
  std::memcpy(b, rival, sizeof b);
  if (a[2] == b[2] && a[2] > 1) b[1] *= std::sqrt(b[2] / (b[2] - 1));
  double c[2] = {b[0], b[1]};
  Apart d = maxDifference<double>(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(c),
                                  sizeof c);
  if (a[2] != b[2]) d.abs = d.rel = std::numeric_limits<double>::infinity();
  return d;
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

// The mean and deviation of the small whole numbers are below 64, where wyq's float results lie within half
// an ulp (2^-19) of the exact ones and OpenCV's doubles far closer: one ulp between the sides at most.
constexpr double kMeanDeviationApart = 0x1p-18;
Verify meanDeviationCheck() {
  Verify v = withFill(onEachRow(exactOn<float>(), [](size_t) { return 3 * sizeof(double); }), &fillSmallWhole);
  v.diff = &meanDeviationApart;
  v.tolerance = kMeanDeviationApart;
  return v;
}

void sums() {
  using Sum = decltype(&wyqsSum_32f);
  const Sum sum = wyqFunction<Sum>("wyqsSum_32f");
  auto runSum = [](AlgHint hint) {
    return [=](Sum f, const float* s, int32_t n, uint8_t* o) {
      float* r = reinterpret_cast<float*>(o);
      f(s, n, r, hint);
      benchmark::DoNotOptimize(*r);
    };
  };
  // wyq totals in extended precision, the loop in float in order.
  reduction<float>(
      "Sum_32f_fast", sum, runSum(HintFast), "loop",
      [](const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        const float v = sumLoop(s, n);
        *r = v;
        benchmark::DoNotOptimize(v);
      },
      wholeTotals());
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
      [=](const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        *r = static_cast<float>(cv::sum(row(s, n))[0]);
        benchmark::DoNotOptimize(*r);
      },
      apart);
  using MeanStdDev = decltype(&wyqsMeanStdDev_32f);
  reduction<float>(
      "MeanStdDev_32f_accurate", wyqFunction<MeanStdDev>("wyqsMeanStdDev_32f"),
      [](MeanStdDev f, const float* s, int32_t n, uint8_t* o) {
        float m, d;
        f(s, n, &m, &d, HintAccurate);
        double* r = reinterpret_cast<double*>(o);
        r[0] = m, r[1] = d, r[2] = n;
        benchmark::DoNotOptimize(m + d);
      },
      "opencv",
      [=](const float* s, int32_t n, uint8_t* o) {
        cv::Scalar m, d;
        cv::meanStdDev(row(s, n), m, d);
        double* r = reinterpret_cast<double*>(o);
        r[0] = m[0], r[1] = d[0], r[2] = n;
        benchmark::DoNotOptimize(m[0] + d[0]);
      },
      meanDeviationCheck());
  using Norm = decltype(&wyqsNorm_L2_32f);
  reduction<float>(
      "Norm_L2_32f", wyqFunction<Norm>("wyqsNorm_L2_32f"),
      [](Norm f, const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        f(s, n, r);
        benchmark::DoNotOptimize(*r);
      },
      "opencv",
      [=](const float* s, int32_t n, uint8_t* o) {
        const double r = cv::norm(row(s, n), cv::NORM_L2);
        *reinterpret_cast<float*>(o) = static_cast<float>(r);
        benchmark::DoNotOptimize(r);
      },
      wholeTotals());
  // OpenCV's float dot product accumulates in float within blocks: faster, and less accurate than wyq's.
  using Dot = decltype(&wyqsDotProd_32f);
  reduction<float>(
      "DotProd_32f", wyqFunction<Dot>("wyqsDotProd_32f"),
      [](Dot f, const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        f(s, source<float>(1), n, r);
        benchmark::DoNotOptimize(*r);
      },
      "opencv",
      [=](const float* s, int32_t n, uint8_t* o) {
        const double r = row(s, n).dot(row(source<float>(1), n));
        *reinterpret_cast<float*>(o) = static_cast<float>(r);
        benchmark::DoNotOptimize(r);
      },
      wholeTotals());
#else
  skip("the OpenCV statistics cases", "OpenCV (pkg-config opencv4) was not found at configure time");
#endif
  reduction<float>(
      "DotProd_32f", wyqFunction<decltype(&wyqsDotProd_32f)>("wyqsDotProd_32f"),
      [](decltype(&wyqsDotProd_32f) f, const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        f(s, source<float>(1), n, r);
        benchmark::DoNotOptimize(*r);
      },
      "loop",
      [](const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        const float v = dotLoop(s, source<float>(1), n);
        *r = v;
        benchmark::DoNotOptimize(v);
      },
      wholeTotals());
}

void extrema() {
  using Max32f = decltype(&wyqsMax_32f);
  reduction<float>(
      "Max_32f", wyqFunction<Max32f>("wyqsMax_32f"),
      [](Max32f f, const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        f(s, n, r);
        benchmark::DoNotOptimize(*r);
      },
      "loop",
      [](const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        const float v = maxLoop(s, n);
        *r = v;
        benchmark::DoNotOptimize(v);
      },
      exactOn<float>());
  using Max16s = decltype(&wyqsMax_16s);
  reduction<Wyq16s>(
      "Max_16s", wyqFunction<Max16s>("wyqsMax_16s"),
      [](Max16s f, const Wyq16s* s, int32_t n, uint8_t* o) {
        Wyq16s* r = reinterpret_cast<Wyq16s*>(o);
        f(s, n, r);
        benchmark::DoNotOptimize(*r);
      },
      "loop",
      [](const Wyq16s* s, int32_t n, uint8_t* o) {
        Wyq16s* r = reinterpret_cast<Wyq16s*>(o);
        const Wyq16s v = maxLoop(s, n);
        *r = v;
        benchmark::DoNotOptimize(v);
      },
      exactOn<Wyq16s>());
  using MaxIndx = decltype(&wyqsMaxIndx_32f);
  reduction<float>(
      "MaxIndx_32f", wyqFunction<MaxIndx>("wyqsMaxIndx_32f"),
      [](MaxIndx f, const float* s, int32_t n, uint8_t* o) {
        float r;
        int32_t i;
        f(s, n, &r, &i);
        std::memcpy(o, &r, sizeof r);
        std::memcpy(o + sizeof r, &i, sizeof i);
        benchmark::DoNotOptimize(i);
      },
      "std::max_element",
      // Both give the first position of the largest value (no NaN in the data).
      [](const float* s, int32_t n, uint8_t* o) {
        const float* m = std::max_element(s, s + n);
        const int32_t i = static_cast<int32_t>(m - s);
        std::memcpy(o, m, sizeof *m);
        std::memcpy(o + sizeof *m, &i, sizeof i);
        benchmark::DoNotOptimize(m);
      },
      exactOn<float>());
#ifdef WYQ_HAVE_OPENCV4
  using MinMax = decltype(&wyqsMinMax_32f);
  reduction<float>(
      "MinMax_32f", wyqFunction<MinMax>("wyqsMinMax_32f"),
      [](MinMax f, const float* s, int32_t n, uint8_t* o) {
        float* r = reinterpret_cast<float*>(o);
        f(s, n, r, r + 1);
        benchmark::DoNotOptimize(r[0] + r[1]);
      },
      "opencv",
      // OpenCV's extrema are the float elements held as doubles: exact as floats again.
      [](const float* s, int32_t n, uint8_t* o) {
        double lo, hi;
        cv::minMaxLoc(cv::Mat(1, n, CV_32FC1, const_cast<float*>(s)), &lo, &hi);
        float* r = reinterpret_cast<float*>(o);
        r[0] = static_cast<float>(lo), r[1] = static_cast<float>(hi);
        benchmark::DoNotOptimize(lo + hi);
      },
      exactOn<float>());
#endif
}

// Sorts run in place, so each iteration first copies an unsorted source into the destination slot, on
// both sides alike. The source is one of 64 windows in turn: a branch predictor learns a short input
// sorted again and again, which favours a sort that branches on the data as no caller's input would.
// Sizes 4 KiB and 1 MiB: a 64 MiB sort would take seconds per iteration. The check compares the sorted
// destinations (the first window, one run each); its floats hold no NaN and no -0, so that the order of
// every pair of elements is defined and both sides end in the same bits.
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
      side([](T* d, size_t n) { std::sort(d, d + n); }), exactOn<T>(), Sizes{size_t{4} << 10, size_t{1} << 20});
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
