// Generator and window benchmarks: windows against a loop multiplying by weights precomputed with std::cos
// (the weights made outside the timing, so the rival does less work than the window); tones against a
// plain loop of SLEEF's vector cosine of comparable accuracy and against a plain loop of the same
// recurrence. The outputs differ in their last bits (the float rivals' by more as the length grows): each
// row says how far apart the sides are, on the check data and on the row's own.
#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#include "vecmath/elementary.h"

namespace wyq::bench {

namespace {

// A window multiplies its destination in place: the check starts both sides from the same finite values.
template <class T>
Verify inPlace(Verify v) {
  v.destination = &fillCheck<T>;
  return v;
}

template <class T>
void windowCase(const char* name, const char* wyqName, double a0, double a1, double a2 = 0) {
  using Fn = StatusCode (*)(T*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  registerPair(
      name, "loop(precomputed std::cos)",
      [=](size_t bytes) {
        return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = static_cast<int32_t>(bytes / sizeof(T))] {
          fn(d, n);
        };
      },
      [=](size_t bytes) {
        const size_t n = bytes / sizeof(T);
        auto w = std::make_shared<std::vector<T>>(n);
        for (size_t k = 0; k < n; ++k) {
          const double t = 6.283185307179586 * k / (n - 1);
          (*w)[k] = static_cast<T>(a0 - a1 * std::cos(t) + a2 * std::cos(2 * t));
        }
        return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination))] {
          loop([](T x, T y) { return x * y; }, n, d, static_cast<const T*>(d), static_cast<const T*>(w->data()));
        };
      },
      // The weights come from a recurrence where the rival's come from std::cos of each index: one unit in
      // the last place of a float weight at the check data's largest values (2^25) is 2; the double
      // recurrence's weights lie within 1e-13 of the cosines', 1e-6 at those values.
      inPlace<T>(differentOnEachRow<T>(sizeof(T) == 4 ? 2 : 1e-5)));
}

// The recurrence a user would write: y[n] = 2 cos w y[n - 1] - y[n - 2] in double.
template <class T>
[[gnu::noinline]] void recurrenceTone(T* __restrict d, size_t n, double w) {
  const double c = 2 * std::cos(w);
  double y0 = std::cos(0.3), y1 = std::cos(0.3 + w);
  d[0] = static_cast<T>(y0);
  d[1] = static_cast<T>(y1);
  for (size_t i = 2; i < n; ++i) {
    const double y = c * y1 - y0;
    y0 = y1;
    y1 = y;
    d[i] = static_cast<T>(y);
  }
}

template <class T, class M>
void toneCases(const char* name, const char* wyqName, AlgHint hint) {
  using Fn = StatusCode (*)(T*, int32_t, M, M, M*, AlgHint);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr double kFreq = 0.0123;
  const auto wyq = [=](size_t bytes) {
    return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = static_cast<int32_t>(bytes / sizeof(T))] {
      M phase = M(0.3);
      fn(d, n, M(1), M(kFreq), &phase, hint);
    };
  };
  registerPair(std::string(name), "loop(recurrence)", wyq,
               [=](size_t bytes) {
                 return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = bytes / sizeof(T)] {
                   recurrenceTone(d, n, kFreq * 6.283185307179586);
                 };
               },
               // The rival's recurrence drifts with the length (and wyq's float tone is of float accuracy):
               // at the check's length 3e-6 (float) and 6e-14 (double) apart.
               differentOnEachRow<T>(sizeof(T) == 4 ? 3e-5 : 1e-12));
#if defined(WYQ_HAVE_SLEEF)
  using elementary::loadReg;
  using elementary::SleefReg;
  using elementary::storeReg;
  // Both sides over whole registers: every row's length is, the check's leaves a tail neither then writes.
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  const auto wyqWhole = [=](size_t bytes) {
    return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)),
            n = static_cast<int32_t>(bytes / sizeof(T) / kW * kW)] {
      M phase = M(0.3);
      fn(d, n, M(1), M(kFreq), &phase, hint);
    };
  };
  registerPair(std::string(name), elementary::sleefName("u10"), wyqWhole,
               [=](size_t bytes) {
                 return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)),
                         n = bytes / sizeof(T) / kW * kW] {
                   const double w = kFreq * 6.283185307179586;
                   alignas(32) T a[kW];
                   for (size_t i = 0; i + kW <= n; i += kW) {
                     for (size_t j = 0; j < kW; ++j) a[j] = static_cast<T>(static_cast<double>(i + j) * w + 0.3);
                     if constexpr (sizeof(T) == 8) storeReg(d + i, WYQ_SLEEF_D(cos, u10)(loadReg(a)));
                     else storeReg(d + i, WYQ_SLEEF_F(cos, u10)(loadReg(a)));
                   }
                 };
               },
               // The phase i w + 0.3 rounded to T before the cosine: the float rival's error grows with the
               // index (at the check's length 6e-6, at 16 M elements 0.1); the double one's 3e-13 at the check.
               differentOnEachRow<T>(sizeof(T) == 4 ? 5e-5 : 3e-12));
#endif
}

void generate() {
  windowCase<Wyq32f>("WinHann_32f_I", "wyqsWinHann_32f_I", 0.5, 0.5);
  windowCase<Wyq64f>("WinHamming_64f_I", "wyqsWinHamming_64f_I", 0.54, 0.46);
  windowCase<Wyq64f>("WinBlackmanStd_64f_I", "wyqsWinBlackmanStd_64f_I", 0.42, 0.5, 0.08);
  toneCases<Wyq32f, Wyq32f>("Tone_32f_fast", "wyqsTone_32f", HintFast);
  toneCases<Wyq64f, Wyq64f>("Tone_64f", "wyqsTone_64f", HintAccurate);
  toneCases<Wyq64f, Wyq64f>("Tone_64f_fast", "wyqsTone_64f", HintFast);
}

}  // namespace

const CaseSource kGenerateCases(generate);

}  // namespace wyq::bench
