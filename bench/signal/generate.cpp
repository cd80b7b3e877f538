// Generator and window benchmarks: windows against a loop multiplying by weights precomputed with std::cos
// (the weights made outside the timing, so the rival does less work than the window); tones against a
// plain loop of SLEEF's vector cosine of comparable accuracy and against a plain loop of the same
// recurrence. The outputs differ in their last bits, so the cases are not checked to the bit.
#include <cmath>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

#include "vecmath/elementary.h"

namespace wyq::bench {

namespace {

template <class T>
void windowCase(const char* name, const char* wyqName, double a0, double a1) {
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
        for (size_t k = 0; k < n; ++k) (*w)[k] = static_cast<T>(a0 - a1 * std::cos(6.283185307179586 * k / (n - 1)));
        return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination))] {
          loop([](T x, T y) { return x * y; }, n, d, static_cast<const T*>(d), static_cast<const T*>(w->data()));
        };
      },
      Verify{});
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
               Verify{});
#if defined(WYQ_HAVE_SLEEF)
  using elementary::loadReg;
  using elementary::SleefReg;
  using elementary::storeReg;
  registerPair(std::string(name), elementary::sleefName("u10"), wyq,
               [=](size_t bytes) {
                 return [=, d = reinterpret_cast<T*>(buffer(kFirstDestination)), n = bytes / sizeof(T)] {
                   constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
                   const double w = kFreq * 6.283185307179586;
                   alignas(32) T a[kW];
                   for (size_t i = 0; i + kW <= n; i += kW) {
                     for (size_t j = 0; j < kW; ++j) a[j] = static_cast<T>(static_cast<double>(i + j) * w + 0.3);
                     if constexpr (sizeof(T) == 8) storeReg(d + i, WYQ_SLEEF_D(cos, u10)(loadReg(a)));
                     else storeReg(d + i, WYQ_SLEEF_F(cos, u10)(loadReg(a)));
                   }
                 };
               },
               Verify{});
#endif
}

void generate() {
  windowCase<Wyq32f>("WinHann_32f_I", "wyqsWinHann_32f_I", 0.5, 0.5);
  windowCase<Wyq64f>("WinHamming_64f_I", "wyqsWinHamming_64f_I", 0.54, 0.46);
  windowCase<Wyq64f>("WinBlackmanStd_64f_I", "wyqsWinBlackmanStd_64f_I", 0.42, 0.5);
  toneCases<Wyq32f, Wyq32f>("Tone_32f_fast", "wyqsTone_32f", HintFast);
  toneCases<Wyq64f, Wyq64f>("Tone_64f", "wyqsTone_64f", HintAccurate);
  toneCases<Wyq64f, Wyq64f>("Tone_64f_fast", "wyqsTone_64f", HintFast);
}

}  // namespace

const CaseSource kGenerateCases(generate);

}  // namespace wyq::bench
