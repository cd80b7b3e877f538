// IIR benchmarks: filters with double-precision coefficients of arbitrary order (2, 4, 8, 12, 20) and
// biquad cascades (1 to 6 sections) on 64f, 32f and 16s data, against the plain transposed direct form II
// in double compiled here, sample after sample (converting 32f and 16s data on the way in and out). Both
// sides run a stable filter with the same taps and carry their delay lines from one iteration to the
// next; a case's size is the bytes of its signal, 1 Ki and 1 Mi samples. The two differ in the last bits
// of their sums: wyq runs a block longer than four times the order (sections) through feed-forward sums
// over the block and the look-ahead rows of the recursion, four outputs at a time, another order of
// additions than the loop's sample after sample. The check runs a signal in [-1, 1) (16s: the general
// check data) and allows the filter's rounding bound in double (iir_checks.h); a 32f output then lies
// within one float ulp of its largest value, a 16s output within 1 (the doubles may straddle a rounding
// boundary); each row says how far apart the sides are. The forward-backward filter of order 4 on 64f
// data is against two such passes over the signal, each followed by a reversal (without the edge
// extension, which adds 2 x 12 samples).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "iir_checks.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

// Taps of a stable filter: poles at radius 0.5 .. 0.8 spread in angle, numerator 1, 0.5, 0.25, ...
std::vector<double> arTaps(int n) {
  std::vector<double> a(n + 1, 0.0), t(2 * n + 2);
  a[0] = 1;
  int deg = 0;
  for (int k = 0; deg < n; ++k) {
    const double r = 0.5 + 0.3 * ((k * 7) % 10) / 10.0, th = 0.3 + 2.5 * k / n;
    if (n - deg >= 2) {
      // (1 - 2 r cos th z^-1 + r^2 z^-2)
      const double c1 = -2 * r * std::cos(th), c2 = r * r;
      for (int i = deg + 2; i >= 2; --i) a[i] += c1 * a[i - 1] + c2 * a[i - 2];
      a[1] += c1 * a[0];
      deg += 2;
    } else {
      for (int i = deg + 1; i >= 1; --i) a[i] -= r * a[i - 1];
      deg += 1;
    }
  }
  for (int m = 0; m <= n; ++m) t[m] = std::pow(0.5, m), t[n + 1 + m] = a[m];
  return t;
}
std::vector<double> bqTaps(int sections) {
  std::vector<double> t;
  for (int s = 0; s < sections; ++s) {
    const double r = 0.6 + 0.05 * s, th = 0.4 + 0.4 * s;
    const double sec[6] = {0.3, 0.2, 0.1, 1, -2 * r * std::cos(th), r * r};
    t.insert(t.end(), sec, sec + 6);
  }
  return t;
}

// The rival: y = b0 x + d0, d_i = b_(i+1) x - a_(i+1) y + d_(i+1), in double, one filter or each section in
// turn per sample.
struct Plain {
  std::vector<std::vector<double>> b, a, d;
  Plain(const std::vector<double>& taps, int count, bool bq) {
    const int parts = bq ? count : 1, order = bq ? 2 : count;
    for (int p = 0; p < parts; ++p) {
      const double* t = taps.data() + p * (2 * order + 2);
      b.emplace_back(t, t + order + 1);
      a.emplace_back(t + order + 1, t + 2 * order + 2);
      d.emplace_back(order + 1, 0.0);
    }
  }
};

template <class T>
T fromDouble(double y) {
  if constexpr (std::is_same_v<T, Wyq16s>) {
    const double v = y > 32767.0 ? 32767.0 : (y < -32768.0 ? -32768.0 : y);
    return static_cast<Wyq16s>(std::nearbyint(v));
  } else {
    return static_cast<T>(y);
  }
}

template <class T>
[[gnu::noinline]] void plainOrder(const T* __restrict x, T* __restrict y, int n, const double* __restrict b,
                                  const double* __restrict a, double* __restrict d, int order) {
  for (int i = 0; i < n; ++i) {
    const double xi = static_cast<double>(x[i]);
    const double yi = b[0] * xi + d[0];
    for (int j = 0; j < order; ++j) d[j] = b[j + 1] * xi - a[j + 1] * yi + d[j + 1];
    y[i] = fromDouble<T>(yi);
  }
}

// The sections' normalised taps b0 b1 b2 a0 a1 a2 and delay pairs in flat arrays.
template <class T>
[[gnu::noinline]] void plainCascade(const T* __restrict x, T* __restrict y, int n, const double* __restrict t,
                                    double* __restrict d, int m) {
  for (int i = 0; i < n; ++i) {
    double u = static_cast<double>(x[i]);
    for (int s = 0; s < m; ++s) {
      const double* b = t + 6 * s;
      const double* a = b + 3;
      double* e = d + 2 * s;
      const double v = b[0] * u + e[0];
      e[0] = b[1] * u - a[1] * v + e[1];
      e[1] = b[2] * u - a[2] * v;
      u = v;
    }
    y[i] = fromDouble<T>(u);
  }
}

template <class T>
struct Entries;
template <>
struct Entries<Wyq64f> {
  static constexpr const char* kT = "64f";
  static constexpr const char* kAr[2] = {"wyqsIIRGetStateSize_64f", "wyqsIIRInit_64f"};
  static constexpr const char* kBq[2] = {"wyqsIIRGetStateSize_BiQuad_64f", "wyqsIIRInit_BiQuad_64f"};
  static auto run() {
    auto f = wyqFunction<decltype(&wyqsIIR_64f)>("wyqsIIR_64f");
    return [f](const Wyq64f* x, Wyq64f* y, int32_t n, IirState* st) { return f ? f(x, y, n, st) : ErrNullPointer; };
  }
};
template <>
struct Entries<Wyq32f> {
  static constexpr const char* kT = "64f_32f";
  static constexpr const char* kAr[2] = {"wyqsIIRGetStateSize64f_32f", "wyqsIIRInit64f_32f"};
  static constexpr const char* kBq[2] = {"wyqsIIRGetStateSize64f_BiQuad_32f", "wyqsIIRInit64f_BiQuad_32f"};
  static auto run() {
    auto f = wyqFunction<decltype(&wyqsIIR64f_32f)>("wyqsIIR64f_32f");
    return [f](const Wyq32f* x, Wyq32f* y, int32_t n, IirState* st) { return f ? f(x, y, n, st) : ErrNullPointer; };
  }
};
template <>
struct Entries<Wyq16s> {
  static constexpr const char* kT = "64f_16s";
  static constexpr const char* kAr[2] = {"wyqsIIRGetStateSize64f_16s", "wyqsIIRInit64f_16s"};
  static constexpr const char* kBq[2] = {"wyqsIIRGetStateSize64f_BiQuad_16s", "wyqsIIRInit64f_BiQuad_16s"};
  static auto run() {
    auto f = wyqFunction<decltype(&wyqsIIR64f_16s_Sfs)>("wyqsIIR64f_16s_Sfs");
    return [f](const Wyq16s* x, Wyq16s* y, int32_t n, IirState* st) { return f ? f(x, y, n, st, 0) : ErrNullPointer; };
  }
};

// The check of a case of T samples: see the header.
template <class T>
Verify iirCheck(const std::vector<IirSection>& sections) {
  if constexpr (std::is_same_v<T, Wyq16s>) {
    return differentOnEachRow<Wyq16s>(1);
  } else if constexpr (std::is_same_v<T, Wyq32f>) {
    const double ulp = std::ldexp(1.0, std::ilogb(iirLargest(sections, 1)) - 23);
    return withFill(differentOnEachRow<Wyq32f>(ulp + iirApart(sections, 1, 0x1p-53)), &fillUnitSignal<float>);
  } else {
    return withFill(differentOnEachRow<Wyq64f>(iirApart(sections, 1, 0x1p-53)), &fillUnitSignal<double>);
  }
}

template <class T>
void iirCases() {
  using E = Entries<T>;
  const auto run = E::run();
  struct Shape {
    bool bq;
    int count;
  };
  const Shape shapes[] = {{false, 2}, {false, 4}, {false, 8}, {false, 12}, {false, 20}, {true, 1},
                          {true, 2},  {true, 3},  {true, 4},  {true, 5},   {true, 6}};
  for (const Shape& s : shapes) {
    const std::string name = std::string("IIR") + E::kT + (s.bq ? "/biquads" : "/order") + std::to_string(s.count);
    const char* const* names = s.bq ? E::kBq : E::kAr;
    auto size = wyqFunction<StatusCode (*)(int32_t, int32_t*)>(names[0]);
    auto init = wyqFunction<StatusCode (*)(IirState**, const Wyq64f*, int32_t, const Wyq64f*, Wyq8u*)>(names[1]);
    if (!size || !init) continue;
    const std::vector<double> taps = s.bq ? bqTaps(s.count) : arTaps(s.count);
    registerPair(
        name, "-O3 loop",
        [=](size_t bytes) {
          int32_t b = 0;
          size(s.count, &b);
          auto mem = std::make_shared<std::vector<Wyq8u>>(b);
          IirState* st = nullptr;
          init(&st, taps.data(), s.count, nullptr, mem->data());
          const auto* x = reinterpret_cast<const T*>(buffer(0));
          auto* y = reinterpret_cast<T*>(buffer(kFirstDestination));
          const int32_t n = static_cast<int32_t>(bytes / sizeof(T));
          return [=] { run(x, y, n, st), (void)mem; };
        },
        [=](size_t bytes) {
          auto p = std::make_shared<Plain>(taps, s.count, s.bq);
          auto d = std::make_shared<std::vector<double>>(2 * s.count, 0.0);
          const auto* x = reinterpret_cast<const T*>(buffer(0));
          auto* y = reinterpret_cast<T*>(buffer(kFirstDestination));
          const int n = static_cast<int>(bytes / sizeof(T));
          return [=] {
            if (s.bq) plainCascade(x, y, n, taps.data(), d->data(), s.count);
            else plainOrder(x, y, n, p->b[0].data(), p->a[0].data(), p->d[0].data(), s.count);
          };
        },
        iirCheck<T>(iirSections(taps, s.count, s.bq)), Sizes{1024 * sizeof(T), (size_t{1} << 20) * sizeof(T)});
  }
}

void forwardBackwardCase() {
  auto size = wyqFunction<decltype(&wyqsIIRIIRGetStateSize_64f)>("wyqsIIRIIRGetStateSize_64f");
  auto init = wyqFunction<decltype(&wyqsIIRIIRInit_64f)>("wyqsIIRIIRInit_64f");
  auto run = wyqFunction<decltype(&wyqsIIRIIR_64f)>("wyqsIIRIIR_64f");
  if (!size || !init || !run) return;
  const int N = 4;
  const std::vector<double> taps = arTaps(N);
  // The rival stands in for the cost only: wyq extends the signal by odd reflection and starts both passes
  // from the steady state, the rival from zero delay lines on the bare signal, so their outputs differ by
  // the start-up transients near both ends and are not compared.
  registerPair(
      "IIRIIR_64f/order4", "-O3 loop",
      [=](size_t bytes) {
        int32_t b = 0;
        size(N, &b);
        auto mem = std::make_shared<std::vector<Wyq8u>>(b);
        IirState* st = nullptr;
        init(&st, taps.data(), N, nullptr, mem->data());
        const auto* x = reinterpret_cast<const Wyq64f*>(buffer(0));
        auto* y = reinterpret_cast<Wyq64f*>(buffer(kFirstDestination));
        const int32_t n = static_cast<int32_t>(bytes / sizeof(Wyq64f));
        return [=] { run(x, y, n, st), (void)mem; };
      },
      [=](size_t bytes) {
        const int n = static_cast<int>(bytes / sizeof(Wyq64f));
        auto p = std::make_shared<Plain>(taps, N, false);
        auto w = std::make_shared<std::vector<double>>(n);
        const auto* x = reinterpret_cast<const Wyq64f*>(buffer(0));
        auto* y = reinterpret_cast<Wyq64f*>(buffer(kFirstDestination));
        return [=] {
          plainOrder(x, w->data(), n, p->b[0].data(), p->a[0].data(), p->d[0].data(), N);
          std::reverse(w->begin(), w->end());
          plainOrder(w->data(), y, n, p->b[0].data(), p->a[0].data(), p->d[0].data(), N);
          std::reverse(y, y + n);
        };
      },
      Sizes{1024 * sizeof(Wyq64f), (size_t{1} << 20) * sizeof(Wyq64f)});
}

void registerIirCases() {
  forwardBackwardCase();
  iirCases<Wyq64f>();
  iirCases<Wyq32f>();
  iirCases<Wyq16s>();
}
const CaseSource kIirCases(registerIirCases);

}  // namespace
}  // namespace wyq::bench
