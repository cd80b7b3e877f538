// IIR benchmarks with single-precision coefficients on 32f data: arbitrary order (1, 2, 4, 8, 12, 20),
// biquad cascades (1, 3, 6 sections) and the forward-backward filter of order 4, against the plain
// transposed direct form II in single precision compiled here (for the forward-backward filter two such
// passes over the signal with the reversals). Both sides run the same stable filter and carry their
// delay lines from one iteration to the next; sizes are the bytes of the signal, 1 Ki and 64 Ki samples.
// The loop of arbitrary order runs the library's recurrence in its order (y = b0 x + d0, then
// d_k = (b_(k+1) x - a_(k+1) y) + d_(k+1)): the sides agree to the bit. The loop's sections add the delay
// value last, (b1 u - a1 v) + e1, where the library adds it first, (b1 u + z1) - a1 y: on a signal in
// [-1, 1) they lie within the filter's rounding bound (iir_checks.h), and each row says how far apart.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "iir_checks.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

// Taps with poles at radius 0.5 .. 0.8, a0 = 1, numerator 1, 0.5, 0.25, ...
std::vector<float> arTaps32(int n) {
  std::vector<double> a(n + 1, 0.0);
  a[0] = 1;
  int deg = 0;
  for (int k = 0; deg < n; ++k) {
    const double r = 0.5 + 0.3 * ((k * 7) % 10) / 10.0, th = 0.3 + 2.5 * k / n;
    if (n - deg >= 2) {
      const double c1 = -2 * r * std::cos(th), c2 = r * r;
      for (int i = deg + 2; i >= 2; --i) a[i] += c1 * a[i - 1] + c2 * a[i - 2];
      a[1] += c1 * a[0];
      deg += 2;
    } else {
      for (int i = deg + 1; i >= 1; --i) a[i] -= r * a[i - 1];
      deg += 1;
    }
  }
  std::vector<float> t(2 * n + 2);
  for (int m = 0; m <= n; ++m) t[m] = static_cast<float>(std::pow(0.5, m)), t[n + 1 + m] = static_cast<float>(a[m]);
  return t;
}
std::vector<float> bqTaps32(int sections) {
  std::vector<float> t;
  for (int s = 0; s < sections; ++s) {
    const double r = 0.6 + 0.05 * s, th = 0.4 + 0.4 * s;
    const float sec[6] = {0.3f, 0.2f, 0.1f, 1, static_cast<float>(-2 * r * std::cos(th)), static_cast<float>(r * r)};
    t.insert(t.end(), sec, sec + 6);
  }
  return t;
}

[[gnu::noinline]] void plainOrder(const float* __restrict x, float* __restrict y, int n, const float* __restrict b,
                                  const float* __restrict a, float* __restrict d, int order) {
  for (int i = 0; i < n; ++i) {
    const float xi = x[i];
    const float yi = b[0] * xi + d[0];
    for (int j = 0; j < order; ++j) d[j] = b[j + 1] * xi - a[j + 1] * yi + d[j + 1];
    y[i] = yi;
  }
}
[[gnu::noinline]] void plainCascade(const float* __restrict x, float* __restrict y, int n, const float* __restrict t,
                                    float* __restrict d, int m) {
  for (int i = 0; i < n; ++i) {
    float u = x[i];
    for (int s = 0; s < m; ++s) {
      const float* b = t + 6 * s;
      float* e = d + 2 * s;
      const float v = b[0] * u + e[0];
      e[0] = b[1] * u - b[4] * v + e[1];
      e[1] = b[2] * u - b[5] * v;
      u = v;
    }
    y[i] = u;
  }
}

template <class Fn>
Fn fn(const char* name) {
  return wyqFunction<Fn>(name);
}

void registerIir32Cases() {
  auto run = fn<decltype(&wyqsIIR_32f)>("wyqsIIR_32f");
  auto arSize = fn<decltype(&wyqsIIRGetStateSize_32f)>("wyqsIIRGetStateSize_32f");
  auto arInit = fn<decltype(&wyqsIIRInit_32f)>("wyqsIIRInit_32f");
  auto bqSize = fn<decltype(&wyqsIIRGetStateSize_BiQuad_32f)>("wyqsIIRGetStateSize_BiQuad_32f");
  auto bqInit = fn<decltype(&wyqsIIRInit_BiQuad_32f)>("wyqsIIRInit_BiQuad_32f");
  if (!run || !arSize || !arInit || !bqSize || !bqInit) return;
  const Sizes sizes{1024 * sizeof(float), (size_t{1} << 16) * sizeof(float)};
  struct Shape {
    bool bq;
    int count;
  };
  const Shape shapes[] = {{false, 1}, {false, 2}, {false, 4}, {false, 8}, {false, 12},
                          {false, 20}, {true, 1},  {true, 3},  {true, 6}};
  for (const Shape& s : shapes) {
    const std::string name = std::string("IIR_32f") + (s.bq ? "/biquads" : "/order") + std::to_string(s.count);
    const std::vector<float> taps = s.bq ? bqTaps32(s.count) : arTaps32(s.count);
    registerPair(
        name, "-O3 loop",
        [=](size_t bytes) {
          int32_t b = 0;
          (s.bq ? bqSize : arSize)(s.count, &b);
          auto mem = std::make_shared<std::vector<Wyq8u>>(b);
          IirState32f* st = nullptr;
          (s.bq ? bqInit : arInit)(&st, taps.data(), s.count, nullptr, mem->data());
          const auto* x = reinterpret_cast<const float*>(buffer(0));
          auto* y = reinterpret_cast<float*>(buffer(kFirstDestination));
          const int32_t n = static_cast<int32_t>(bytes / sizeof(float));
          return [=] { run(x, y, n, st), (void)mem; };
        },
        [=](size_t bytes) {
          auto d = std::make_shared<std::vector<float>>(2 * s.count + 1, 0.0f);
          const auto* x = reinterpret_cast<const float*>(buffer(0));
          auto* y = reinterpret_cast<float*>(buffer(kFirstDestination));
          const int n = static_cast<int>(bytes / sizeof(float));
          const int N = s.count;
          return [=] {
            if (s.bq) plainCascade(x, y, n, taps.data(), d->data(), N);
            else plainOrder(x, y, n, taps.data(), taps.data() + N + 1, d->data(), N);
          };
        },
        s.bq ? withFill(differentOnEachRow<float>(iirApart(iirSections(taps, s.count, true), 1, 0x1p-24)),
                        &fillUnitSignal<float>)
             : exactOn<float>(),
        sizes);
  }

  // Forward-backward, order 4: the rival runs the plain filter forward, reverses, runs it again and
  // reverses (without the edge extension, which only adds 2 x 12 samples). It stands in for the cost only:
  // wyq extends the signal by odd reflection and starts both passes from the steady state, the rival from
  // zero delay lines on the bare signal, so their outputs differ by the start-up transients near both ends
  // and are not compared.
  auto fbSize = fn<decltype(&wyqsIIRIIRGetStateSize_32f)>("wyqsIIRIIRGetStateSize_32f");
  auto fbInit = fn<decltype(&wyqsIIRIIRInit_32f)>("wyqsIIRIIRInit_32f");
  auto fbRun = fn<decltype(&wyqsIIRIIR_32f)>("wyqsIIRIIR_32f");
  if (!fbSize || !fbInit || !fbRun) return;
  const int N = 4;
  const std::vector<float> taps = arTaps32(N);
  registerPair(
      "IIRIIR_32f/order4", "-O3 loop",
      [=](size_t bytes) {
        int32_t b = 0;
        fbSize(N, &b);
        auto mem = std::make_shared<std::vector<Wyq8u>>(b);
        IirState32f* st = nullptr;
        fbInit(&st, taps.data(), N, nullptr, mem->data());
        const auto* x = reinterpret_cast<const float*>(buffer(0));
        auto* y = reinterpret_cast<float*>(buffer(kFirstDestination));
        const int32_t n = static_cast<int32_t>(bytes / sizeof(float));
        return [=] { fbRun(x, y, n, st), (void)mem; };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(float));
        auto d = std::make_shared<std::vector<float>>(N + 1, 0.0f);
        auto w = std::make_shared<std::vector<float>>(n);
        const auto* x = reinterpret_cast<const float*>(buffer(0));
        auto* y = reinterpret_cast<float*>(buffer(kFirstDestination));
        return [=] {
          plainOrder(x, w->data(), n, taps.data(), taps.data() + N + 1, d->data(), N);
          std::reverse(w->begin(), w->end());
          plainOrder(w->data(), y, n, taps.data(), taps.data() + N + 1, d->data(), N);
          std::reverse(y, y + n);
        };
      },
      sizes);
}
const CaseSource kIir32Cases(registerIir32Cases);

}  // namespace
}  // namespace wyq::bench
