// FIR benchmarks. Single-rate 32f and 64f filters of 8 ... 4096 taps over blocks of 256, 4 Ki and 64 Ki
// samples (AlgAuto: wyq picks its direct or transform path) against two rivals compiled here: the plain
// direct loop a user writing for speed has (outputs in blocks, one tap at a time over the block, which the
// compiler vectorises), and an FFTW overlap-save filter (r2c, product with the taps' spectrum, c2r, plans
// made with FFTW_MEASURE on one thread in the same precision; the transform length the power of two
// covering four times the taps, or the block and its history if shorter). Multi-rate 32f filters
// (decimation by 2, interpolation by 2, 3/2) and the 32f LMS filter against plain loops of the same filter,
// their dot products in eight partial sums so that the compiler vectorises them (their check data a signal
// in [-1, 1)). Every side reads the
// same history: the taps - 1 (multi-rate: ceil(taps / up)) samples before the block, wyq's through its
// delay line (LMS: the taps samples before the block). A case's size is the bytes of its output. Sums
// differ in their order: the rows say how far apart the sides are, on the check data and on the row's own
// data and length (a short block may take the direct path where the check's takes the transform; the tests
// hold wyq to a long-double reference).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fftw_peer.h"
#include "plain_dot.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

// Taps of a low-pass shape: a decaying, alternating-free sequence of moderate size.
template <class T>
std::vector<T> lowPass(int n) {
  std::vector<T> h(n);
  for (int k = 0; k < n; ++k) h[k] = static_cast<T>(1.0 / (n + k + 1.0));
  return h;
}

// y[i] = sum_k h[k] x[i - k], x[-1] ... x[-(taps - 1)] in front of x.
template <class T>
[[gnu::noinline]] void plainFir(const T* __restrict x, T* __restrict y, int n, const T* __restrict h, int taps) {
  constexpr int kBlock = 512;
  for (int b = 0; b < n; b += kBlock) {
    const int m = std::min(kBlock, n - b);
    T* __restrict yb = y + b;
    for (int i = 0; i < m; ++i) yb[i] = 0;
    for (int k = 0; k < taps; ++k) {
      const T hk = h[k];
      const T* __restrict xs = x + b - k;
      for (int i = 0; i < m; ++i) yb[i] += hk * xs[i];
    }
  }
}

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
// Overlap-save through FFTW: each segment of p inputs gives its last p - taps + 1 outputs.
template <class T>
struct OverlapSave {
  using F = Fftw<T>;
  int p, taps;
  T* seg;
  typename F::Cx *spec, *hs;
  typename F::Plan fwd, inv;
  OverlapSave(const std::vector<T>& h, int n) : taps(static_cast<int>(h.size())) {
    const int64_t want = std::min<int64_t>(4 * int64_t{taps}, int64_t{n} + taps - 1);
    p = 2;
    while (p < want) p *= 2;
    seg = F::real(p);
    spec = F::cplx(p / 2 + 1);
    hs = F::cplx(p / 2 + 1);
    fwd = F::fwd(p, seg, spec);
    inv = F::inv(p, spec, seg);
    std::fill(seg, seg + p, T(0));
    for (int k = 0; k < taps; ++k) seg[k] = h[k] / static_cast<T>(p);
    F::run(fwd);
    std::memcpy(hs, spec, (p / 2 + 1) * sizeof(typename F::Cx));
  }
  // y[0 .. n) from x with taps - 1 samples of history in front.
  void operator()(const T* x, T* y, int n) const {
    const int step = p - taps + 1;
    for (int o = 0; o < n; o += step) {
      const int cnt = std::min(step, n - o);
      const int have = std::min(p, cnt + taps - 1);
      std::memcpy(seg, x + o - (taps - 1), have * sizeof(T));
      std::fill(seg + have, seg + p, T(0));
      F::run(fwd);
      for (int k = 0; k <= p / 2; ++k) {
        const T a = spec[k][0], b = spec[k][1], c = hs[k][0], d = hs[k][1];
        spec[k][0] = a * c - b * d;
        spec[k][1] = a * d + b * c;
      }
      F::run(inv);
      std::memcpy(y + o, seg + taps - 1, cnt * sizeof(T));
    }
  }
};
#endif

template <class T>
struct Entries;
template <>
struct Entries<Wyq32f> {
  static constexpr const char* kT = "32f";
  static constexpr ElemType kElem = Elem32f;
  static auto init() { return wyqFunction<decltype(&wyqsFIRSRInit_32f)>("wyqsFIRSRInit_32f"); }
  static auto run() { return wyqFunction<decltype(&wyqsFIRSR_32f)>("wyqsFIRSR_32f"); }
};
template <>
struct Entries<Wyq64f> {
  static constexpr const char* kT = "64f";
  static constexpr ElemType kElem = Elem64f;
  static auto init() { return wyqFunction<decltype(&wyqsFIRSRInit_64f)>("wyqsFIRSRInit_64f"); }
  static auto run() { return wyqFunction<decltype(&wyqsFIRSR_64f)>("wyqsFIRSR_64f"); }
};

// The source with `history` samples in front of it, in slot 0.
template <class T>
const T* withHistory(int history) {
  return reinterpret_cast<const T*>(buffer(0)) + history;
}

// How far the single-rate rivals' outputs may lie from wyq's on the check data (values to 2^24, taps
// summing to below 1): sums in another order (wyq's direct path adds from the oldest sample's product,
// the loop from the newest; the transforms round otherwise) measured up to 0.75 apart in 32f and 1.4e-9
// in 64f (each row says its own figure); four times as much is allowed before the check calls it a fault.
template <class T>
constexpr double kFirApart = sizeof(T) == 4 ? 3.0 : 6e-9;

template <class T>
void firSrCases() {
  using E = Entries<T>;
  const auto size = wyqFunction<decltype(&wyqsFIRSRGetSize)>("wyqsFIRSRGetSize");
  const auto init = E::init();
  const auto run = E::run();
  if (!size || !init || !run) return;
  for (int taps : {8, 16, 32, 128, 512, 4096}) {
    const std::string name = std::string("FIRSR_") + E::kT + "/taps" + std::to_string(taps);
    const std::vector<T> h = lowPass<T>(taps);
    const auto wyqSide = [=](size_t bytes) {
      int32_t s = 0, b = 0;
      size(taps, E::kElem, &s, &b);
      auto spec = std::make_shared<std::vector<Wyq8u>>(s), buf = std::make_shared<std::vector<Wyq8u>>(b);
      init(h.data(), taps, AlgAuto, spec->data());
      const T* x = withHistory<T>(taps - 1);
      T* y = reinterpret_cast<T*>(buffer(kFirstDestination));
      // The rivals keep no delay line: the check compares the outputs alone.
      T* dly = forCheck(bytes) ? nullptr : reinterpret_cast<T*>(buffer(kFirstDestination + 1));
      const int32_t n = static_cast<int32_t>(bytes / sizeof(T));
      return [=] { run(x, y, n, spec->data(), x - (taps - 1), dly, buf->data()); };
    };
    const Sizes sizes{256 * sizeof(T), 4096 * sizeof(T), 65536 * sizeof(T)};
    registerPair(name, "-O3 loop", wyqSide,
                 [=](size_t bytes) {
                   const T* x = withHistory<T>(taps - 1);
                   T* y = reinterpret_cast<T*>(buffer(kFirstDestination));
                   const int n = static_cast<int>(bytes / sizeof(T));
                   return [=] { plainFir(x, y, n, h.data(), taps); };
                 },
                 differentOnEachRow<T>(kFirApart<T>), sizes);
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
    if constexpr (sizeof(T) == 8 ? kFftwDouble : kFftwFloat) {
      registerPair(name, "fftw", wyqSide,
                   [=](size_t bytes) {
                     const int n = static_cast<int>(bytes / sizeof(T));
                     auto os = std::make_shared<OverlapSave<T>>(h, n);
                     const T* x = withHistory<T>(taps - 1);
                     T* y = reinterpret_cast<T*>(buffer(kFirstDestination));
                     return [=] { (*os)(x, y, n); };
                   },
                   differentOnEachRow<T>(kFirApart<T>), sizes);
    }
#endif
  }
}

// Multi-rate: numIters blocks of `down` inputs give numIters blocks of `up` outputs; the output at
// position t = m down + downPhase of the up-sampled, filtered sequence, whose input samples sit at
// j up + upPhase. Phase r = (t - upPhase) mod up takes taps r, r + up, ...; the rival keeps each phase's
// taps reversed so that its dot product runs forward over the newest inputs.
struct MrPlain {
  int up, down, taps, hist;
  std::vector<std::vector<float>> phase;  // phase[r]: taps r + q up, q descending
  MrPlain(const std::vector<float>& h, int u, int d) : up(u), down(d), taps(static_cast<int>(h.size())) {
    hist = (taps + up - 1) / up;
    phase.resize(up);
    for (int r = 0; r < up; ++r) {
      for (int k = r; k < taps; k += up) phase[r].push_back(h[k]);
      std::reverse(phase[r].begin(), phase[r].end());
    }
  }
};
[[gnu::noinline]] void plainMr(const MrPlain& f, const float* x, float* y, int outputs) {
  for (int m = 0; m < outputs; ++m) {
    const int t = m * f.down;  // both phases 0
    const int r = t % f.up, j0 = t / f.up;
    const std::vector<float>& g = f.phase[r];
    const int q = static_cast<int>(g.size());
    y[m] = dot8(g.data(), x + j0 - q + 1, q);
  }
}

// The multi-rate and LMS check data: a signal (and a reference) in [-1, 1), on which the taps stay bounded as on real
// data (the general check data's magnitudes to 2^24 drive both sides to overflow).
void fillSignal(uint8_t* p, size_t bytes, int slot, bool) {
  fillXorshift<float>(p, bytes, slot, [](uint64_t x) {
    return static_cast<float>(static_cast<int64_t>(x >> 40) - (int64_t{1} << 23)) / 8388608.0f;
  });
}

void firMrCases() {
  const auto size = wyqFunction<decltype(&wyqsFIRMRGetSize)>("wyqsFIRMRGetSize");
  const auto init = wyqFunction<decltype(&wyqsFIRMRInit_32f)>("wyqsFIRMRInit_32f");
  const auto run = wyqFunction<decltype(&wyqsFIRMR_32f)>("wyqsFIRMR_32f");
  if (!size || !init || !run) return;
  struct Shape {
    int up, down, taps;
  };
  for (const Shape& s : {Shape{1, 2, 64}, Shape{2, 1, 64}, Shape{3, 2, 96}}) {
    // Every output is a sum of at most `taps` products, on the check's signal in [-1, 1) and taps below 1
    // in total, that wyq and the rival add in other orders: each within taps * 2^-24 of the exact sum.
    const Verify mr = withFill(differentOnEachRow<Wyq32f>(2 * s.taps * 0x1p-24), &fillSignal);
    const std::string name = "FIRMR_32f/up" + std::to_string(s.up) + "down" + std::to_string(s.down) + "taps" +
                             std::to_string(s.taps);
    const std::vector<float> h = lowPass<float>(s.taps);
    const auto plain = std::make_shared<MrPlain>(h, s.up, s.down);
    const int hist = plain->hist;
    registerPair(name, "-O3 loop",
                 [=](size_t bytes) {
                   int32_t sp = 0, b = 0;
                   size(s.taps, s.up, s.down, Elem32f, &sp, &b);
                   auto spec = std::make_shared<std::vector<Wyq8u>>(sp), buf = std::make_shared<std::vector<Wyq8u>>(b);
                   init(h.data(), s.taps, s.up, 0, s.down, 0, spec->data());
                   const float* x = withHistory<float>(hist);
                   float* y = reinterpret_cast<float*>(buffer(kFirstDestination));
                   // The rival keeps no delay line: the check compares the outputs alone.
                   float* dly =
                       forCheck(bytes) ? nullptr : reinterpret_cast<float*>(buffer(kFirstDestination + 1));
                   const int32_t iters = static_cast<int32_t>(bytes / sizeof(float) / s.up);
                   return [=] { run(x, y, iters, spec->data(), x - hist, dly, buf->data()); };
                 },
                 [=](size_t bytes) {
                   const float* x = withHistory<float>(hist);
                   float* y = reinterpret_cast<float*>(buffer(kFirstDestination));
                   const int outputs = static_cast<int>(bytes / sizeof(float) / s.up) * s.up;
                   return [=] { plainMr(*plain, x, y, outputs); };
                 },
                 mr, Sizes{size_t{12} << 10, size_t{12} << 20});
  }
}

// LMS: y = sum taps[k] x[n - k]; taps[k] += 2 mu (ref[n] - y) x[n - k]. The rival keeps the taps reversed
// (g[j] = taps[L - 1 - j]) over the window x[n - L + 1 .. n] read in place.
[[gnu::noinline]] void plainLms(const float* x, const float* ref, float* y, int n, float* __restrict g, int taps,
                                float mu) {
  for (int i = 0; i < n; ++i) {
    const float* __restrict w = x + i - taps + 1;
    const float out = dot8(g, w, taps);
    const float e = (ref[i] - out) * (mu + mu);
    for (int j = 0; j < taps; ++j) g[j] += e * w[j];
    y[i] = out;
  }
}

// The same filter in the library's own arithmetic, as a plain loop of this build: the AVX2 builds sum
// each output as one fused chain and update fused; the others sum in order (from 80 taps in four partial
// sums by index mod 4, combined as (s0 + s2) + (s1 + s3)) and update unfused.
[[gnu::noinline]] void plainLmsDefined(const float* x, const float* ref, float* y, int n, float* __restrict g,
                                       int taps, float mu) {
  const float twoMu = mu + mu;
  for (int i = 0; i < n; ++i) {
    const float* __restrict w = x + i - taps + 1;
    float out;
#if defined(__AVX2__) && defined(__FMA__)
    out = g[0] * w[0];
    for (int j = 1; j < taps; ++j) out = __builtin_fmaf(g[j], w[j], out);
#else
    if (taps >= 80) {
      float p[4] = {};
      for (int j = 0; j < taps; ++j) p[j & 3] = p[j & 3] + g[j] * w[j];
      out = (p[0] + p[2]) + (p[1] + p[3]);
    } else {
      out = 0;
      for (int j = 0; j < taps; ++j) out = out + g[j] * w[j];
    }
#endif
    const float e = (ref[i] - out) * twoMu;
#if defined(__AVX2__) && defined(__FMA__)
    for (int j = 0; j < taps; ++j) g[j] = __builtin_fmaf(w[j], e, g[j]);
#else
    for (int j = 0; j < taps; ++j) g[j] = w[j] * e + g[j];
#endif
    y[i] = out;
  }
}


void firLmsCases() {
  const auto size = wyqFunction<decltype(&wyqsFIRLMSGetStateSize_32f)>("wyqsFIRLMSGetStateSize_32f");
  const auto init = wyqFunction<decltype(&wyqsFIRLMSInit_32f)>("wyqsFIRLMSInit_32f");
  const auto run = wyqFunction<decltype(&wyqsFIRLMS_32f)>("wyqsFIRLMS_32f");
  if (!size || !init || !run) return;
  const float mu = 1e-6f;
  // The rival sums each output in eight partial sums (the AVX2 build's defined sum is one fused chain,
  // the others' four partial sums): another result, 4.5e-8 apart at most on the check data, whose
  // outputs stay below 1 in magnitude.
  const Verify lms = withFill(differentOn<Wyq32f>(2e-7), &fillSignal);
  for (int taps : {16, 64, 256}) {
    const std::string name = "FIRLMS_32f/taps" + std::to_string(taps);
    const std::vector<float> h = lowPass<float>(taps);
    const auto wyqSide = [=](size_t bytes) {
      int32_t b = 0;
      size(taps, 0, &b);
      auto mem = std::make_shared<std::vector<Wyq8u>>(b);
      FirLmsState* st = nullptr;
      const float* x = withHistory<float>(taps);
      // The delay line is the rivals' history: a[i] = x[i - taps], the oldest at index 0.
      init(&st, h.data(), taps, x - taps, 0, mem->data());
      const float* ref = reinterpret_cast<const float*>(buffer(1));
      float* y = reinterpret_cast<float*>(buffer(kFirstDestination));
      const int32_t n = static_cast<int32_t>(bytes / sizeof(float));
      return [=] { run(x, ref, y, n, mu, st), (void)mem; };
    };
    const auto loopSide = [=](bool defined) {
      return [=](size_t bytes) {
        auto g = std::make_shared<std::vector<float>>(h.rbegin(), h.rend());
        const float* x = withHistory<float>(taps);
        const float* ref = reinterpret_cast<const float*>(buffer(1));
        float* y = reinterpret_cast<float*>(buffer(kFirstDestination));
        const int n = static_cast<int>(bytes / sizeof(float));
        return [=] { (defined ? plainLmsDefined : plainLms)(x, ref, y, n, g->data(), taps, mu); };
      };
    };
    registerPair(name, "-O3 loop", wyqSide, loopSide(false), lms, Sizes{size_t{4} << 10, size_t{256} << 10});
    // Against this build's loop the sides agree to the bit; the check of another build compares its
    // library with these loops, hence the same tolerance.
    registerPair(name, "loop of wyq's sums", wyqSide, loopSide(true), lms, Sizes{size_t{4} << 10, size_t{256} << 10});
  }
}

void registerFirCases() {
  firSrCases<Wyq32f>();
  firSrCases<Wyq64f>();
  firMrCases();
  firLmsCases();
}
const CaseSource kFirCases(registerFirCases);

}  // namespace
}  // namespace wyq::bench
