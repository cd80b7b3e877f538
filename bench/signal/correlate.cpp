// Cross-correlation, biased convolution, the arbitrary-ratio resampler and up- and down-sampling against
// the plain loops a user writes for them, compiled with the build's flags:
//   the 32f, 32fc and 64fc cross-correlation (no normalisation) of 4 Ki and 64 Ki products per lag over 64
//   and 4 Ki lags, each lag a dot product in eight partial sums (complex: by parts, four partial sums);
//   the biased 32f convolution with 5, 17 and 64 taps over a signal with its history in place (every term
//   inside the signal), taps outermost so that the compiler vectorises along the outputs;
//   the 32f resampler at factors 0.75 and 1.3 (a window of 32 samples, 128 table points a sample, the
//   state's own table read back), each output the two wings of linearly interpolated taps in double;
//   up- and down-sampling of 32f and 16s by 3.
// A case's size is the bytes of its output. The cross-correlation's sums differ in their order from the
// library's, so it is checked within the difference measured on the check data; the others agree to the
// bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "corr_entry.h"
#include "plain_dot.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {
namespace {

// r(k) = sum_n a[n] b[n + k], k < lags.
[[gnu::noinline]] void plainCrossCorr(const float* a, int n, const float* b, float* d, int lags) {
  for (int k = 0; k < lags; ++k) d[k] = dot8(a, b + k, n);
}
// The same for complex data, r(k) = sum_n conj(a[n]) b[n + k], by parts in four partial sums each.
template <class C>
[[gnu::noinline]] void plainCrossCorr(const C* a, int n, const C* b, C* d, int lags) {
  using R = decltype(C{}.re);
  for (int k = 0; k < lags; ++k) {
    const C* __restrict y = b + k;
    R re[4] = {}, im[4] = {};
    int j = 0;
    for (; j + 4 <= n; j += 4)
      for (int l = 0; l < 4; ++l) {
        const C x = a[j + l], v = y[j + l];
        re[l] += x.re * v.re + x.im * v.im;
        im[l] += x.re * v.im - x.im * v.re;
      }
    R sr = (re[0] + re[1]) + (re[2] + re[3]), si = (im[0] + im[1]) + (im[2] + im[3]);
    for (; j < n; ++j) {
      sr += a[j].re * y[j].re + a[j].im * y[j].im;
      si += a[j].re * y[j].im - a[j].im * y[j].re;
    }
    d[k] = C{sr, si};
  }
}

template <class T>
void crossCorrCases() {
  using E = CorrEntry<T>;
  constexpr bool kDouble = std::is_same_v<T, Wyq64fc>;
  const auto size = wyqFunction<decltype(&wyqsCrossCorrNormGetBufferSize)>("wyqsCrossCorrNormGetBufferSize");
  const auto run = E::cross();
  if (!size || !run) return;
  for (int n : {4096, 65536})
    for (int lags : {64, 4096}) {
      // The check's lags are its output size; its products per lag are held within the check slots.
      auto shape = [=](size_t bytes) {
        const int l = forCheck(bytes) ? static_cast<int>(bytes / sizeof(T)) : lags;
        return std::pair<int, int>{forCheck(bytes) ? std::min(4096, (64 << 10) / static_cast<int>(sizeof(T)) - l) : n, l};
      };
      registerPair(
          std::string("CrossCorrNorm_") + E::kT + "/" + std::to_string(n) + "lags" + std::to_string(lags), "-O3 loop",
          [=](size_t bytes) {
            const auto [len, l] = shape(bytes);
            int32_t b = 0;
            size(len, len + l, l, 0, E::kElem, AlgAuto, &b);
            auto buf = std::make_shared<std::vector<Wyq8u>>(b + 1);
            const T* x = reinterpret_cast<const T*>(buffer(0));
            const T* y = reinterpret_cast<const T*>(buffer(1));
            T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
            return [=] { run(x, len, y, len + l, d, l, 0, AlgAuto, buf->data()); };
          },
          [=](size_t bytes) {
            const auto [len, l] = shape(bytes);
            const T* x = reinterpret_cast<const T*>(buffer(0));
            const T* y = reinterpret_cast<const T*>(buffer(1));
            T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
            return [=] { plainCrossCorr(x, len, y, d, l); };
          },
          // Sums of 4 Ki products to 2^48 in another order: up to 8.4e8 apart (2^-24 of their magnitude);
          // complex parts, two products a step, 1.6e9 in single and 11.5 in double precision.
          kDouble ? differentOn<Wyq64f>(48) : differentOn<Wyq32f>(std::is_same_v<T, Wyq32f> ? 8.4e8 : 6.4e9),
          Sizes{lags * sizeof(T)});
    }
}

// dst[m] = sum_k h[k] x[m - k], x holding taps - 1 samples of history before it.
[[gnu::noinline]] void plainBiased(const float* __restrict h, int taps, const float* __restrict x, float* __restrict d,
                                   int n) {
  for (int m = 0; m < n; ++m) d[m] = 0;
  for (int k = 0; k < taps; ++k) {
    const float c = h[k];
    const float* __restrict xk = x - k;
    for (int m = 0; m < n; ++m) d[m] += c * xk[m];
  }
}

void biasedCases() {
  const auto run = wyqFunction<decltype(&wyqsConvBiased_32f)>("wyqsConvBiased_32f");
  if (!run) return;
  for (int taps : {5, 17, 64}) {
    auto side = [=](bool wyq) {
      return [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(float));
        const float* h = reinterpret_cast<const float*>(buffer(1));
        const float* x = reinterpret_cast<const float*>(buffer(0)) + taps - 1;
        float* d = reinterpret_cast<float*>(buffer(kFirstDestination));
        return [=] {
          if (wyq) run(h, taps, x, n + taps - 1, d, n, taps - 1);
          else plainBiased(h, taps, x, d, n);
        };
      };
    };
    registerPair("ConvBiased_32f/taps" + std::to_string(taps), "-O3 loop", side(true), side(false),
                 exactOn<Wyq32f>());
  }
}

// The resampler's state as its definition lays it out: tapsLen at byte 16, gain at 20, the table's byte
// offset at 28.
struct Table {
  const float* taps;
  int32_t len;
  float gain;
};
Table tableOf(const uint8_t* state) {
  Table t;
  int32_t off;
  std::memcpy(&t.len, state + 16, 4);
  std::memcpy(&t.gain, state + 20, 4);
  std::memcpy(&off, state + 28, 4);
  t.taps = reinterpret_cast<const float*>(state + off);
  return t;
}

// Outputs at t = 0, 1/factor, ... below len, each the two wings of linearly interpolated taps (the table
// read at its own resolution from factor 1, stretched by 1/factor below), summed in double.
[[gnu::noinline]] int plainResample(const Table& tb, int nStep, const float* x, int len, float* d, double factor) {
  const double step = 1 / factor;
  int count = 0;
  for (double t = 0; t < len; t += step) {
    const double i = std::floor(t), f = t - i;
    const float* p = x + static_cast<int64_t>(i);
    double acc = 0;
    auto at = [&](int j, double a) { return static_cast<double>(tb.taps[j]) * (1 - a) + static_cast<double>(tb.taps[j + 1]) * a; };
    if (factor >= 1) {
      for (int side = 0; side < 2; ++side) {
        const double u = nStep * (side ? 1 - f : f);
        const int q = static_cast<int>(u + 1e-5);
        const double a = u - q;
        for (int k = 0; q + k * nStep < tb.len; ++k) acc += static_cast<double>(side ? p[1 + k] : p[-k]) * at(q + k * nStep, a);
      }
      d[count++] = static_cast<float>(acc * static_cast<double>(1.0f * tb.gain));
    } else {
      const double s = factor * nStep, lim = tb.len - 1e-5;
      for (int side = 0; side < 2; ++side) {
        int k = 0;
        for (double q = s * (side ? 1 - f : f); q < lim; q += s, ++k) {
          const int j = static_cast<int>(q);
          acc += static_cast<double>(side ? p[1 + k] : p[-k]) * at(j, q - j);
        }
      }
      d[count++] = static_cast<float>(acc * tb.gain * factor * 1.0);
    }
  }
  return count;
}

void resampleCases() {
  const auto size = wyqFunction<decltype(&wyqsResamplePolyphaseGetSize_32f)>("wyqsResamplePolyphaseGetSize_32f");
  const auto init = wyqFunction<decltype(&wyqsResamplePolyphaseInit_32f)>("wyqsResamplePolyphaseInit_32f");
  const auto run = wyqFunction<decltype(&wyqsResamplePolyphase_32f)>("wyqsResamplePolyphase_32f");
  if (!size || !init || !run) return;
  constexpr float kWindow = 32;
  constexpr int kStep = 128;
  int32_t bytes = 0;
  if (size(kWindow, kStep, &bytes) != StatusOk) return;
  auto state = std::make_shared<std::vector<Wyq8u>>(bytes);
  auto* st = reinterpret_cast<ResamplePolyphaseState*>(state->data());
  if (init(kWindow, kStep, 0.95f, 9.0f, st, HintNone) != StatusOk) return;
  const Table tb = tableOf(state->data());
  for (double factor : {0.75, 1.3}) {
    // History and look-ahead of the widest wing (window / (2 factor) samples) around the block.
    const int reach = static_cast<int>(kWindow / factor) + 4;
    auto inputs = [=](size_t outBytes) { return static_cast<int>(outBytes / sizeof(float) / factor) - 2; };
    char name[64];
    std::snprintf(name, sizeof name, "ResamplePolyphase_32f/factor%g", factor);
    registerPair(
        name, "-O3 loop",
        [=](size_t outBytes) {
          const int n = inputs(outBytes);
          const float* x = reinterpret_cast<const float*>(buffer(0)) + reach;
          float* d = reinterpret_cast<float*>(buffer(kFirstDestination));
          return [=] {
            double t = 0;
            int32_t got = 0;
            run(x, n, d, factor, 1.0f, &t, &got, st), (void)state;
          };
        },
        [=](size_t outBytes) {
          const int n = inputs(outBytes);
          const float* x = reinterpret_cast<const float*>(buffer(0)) + reach;
          float* d = reinterpret_cast<float*>(buffer(kFirstDestination));
          return [=] { plainResample(tb, kStep, x, n, d, factor); };
        },
        exactOn<Wyq32f>(), Sizes{size_t{4} << 10, size_t{16} << 20});
  }
}

template <class T>
[[gnu::noinline]] void plainUp(const T* __restrict s, int n, T* __restrict d, int factor) {
  for (int k = 0; k < n; ++k) {
    d[k * factor] = s[k];
    for (int j = 1; j < factor; ++j) d[k * factor + j] = T(0);
  }
}
template <class T>
[[gnu::noinline]] void plainDown(const T* __restrict s, int n, T* __restrict d, int factor) {
  for (int k = 0; k < n; ++k) d[k] = s[k * factor];
}

template <class T>
void sampleCases(const std::string& t) {
  using Fn = StatusCode (*)(const T*, int32_t, T*, int32_t*, int32_t, int32_t*);
  const auto up = wyqFunction<Fn>(("wyqsSampleUp_" + t).c_str());
  const auto down = wyqFunction<Fn>(("wyqsSampleDown_" + t).c_str());
  constexpr int kFactor = 3;
  for (bool isUp : {true, false}) {
    const Fn f = isUp ? up : down;
    if (!f) continue;
    // Sizes are the output's: up reads a third of it, down three times it.
    auto count = [=](size_t bytes) {
      const int outN = static_cast<int>(bytes / sizeof(T));
      return isUp ? outN / kFactor : outN;
    };
    registerPair(
        std::string(isUp ? "SampleUp_" : "SampleDown_") + t + "/by3", "loop",
        [=](size_t bytes) {
          const int n = count(bytes);
          const T* s = reinterpret_cast<const T*>(buffer(0));
          T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
          return [=] {
            int32_t len = 0, phase = 0;
            f(s, isUp ? n : n * kFactor, d, &len, kFactor, &phase);
          };
        },
        [=](size_t bytes) {
          const int n = count(bytes);
          const T* s = reinterpret_cast<const T*>(buffer(0));
          T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
          return [=] { isUp ? plainUp(s, n, d, kFactor) : plainDown(s, n, d, kFactor); };
        },
        exactOn<T>(), Sizes{size_t{4} << 10, size_t{16} << 20});
  }
}

void registerCorrelateCases() {
  crossCorrCases<Wyq32f>();
  crossCorrCases<Wyq32fc>();
  crossCorrCases<Wyq64fc>();
  biasedCases();
  resampleCases();
  sampleCases<Wyq32f>("32f");
  sampleCases<Wyq16s>("16s");
}
const CaseSource kCorrelateCases(registerCorrelateCases);

}  // namespace
}  // namespace wyq::bench
