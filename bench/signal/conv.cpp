// Convolution, correlation and resampling benchmarks.
//
// Full linear convolution (32f, 64f; AlgAuto) of equal lengths 16 ... 2^20 and of a long signal with 64
// taps, against a plain direct loop (a[i] b[j] added into dst[i + j], j innermost, which the compiler
// vectorises; only where the products stay below 2^26) and an FFTW convolution (both inputs padded to the
// power of two covering the output, r2c, product, c2r, scaled; plans made with FFTW_MEASURE on one thread
// in the same precision). The autocorrelation (no normalisation; 32f, 64f, 32fc, 64fc) of 256, 4 Ki and
// 64 Ki samples over as many lags, and in 32f also over 64 and 4 Ki lags, against a direct loop (real
// data; each lag a dot product in eight partial sums) and an FFTW autocorrelation (|X|^2 and back). The
// full cross-correlation (2n - 1 lags) of two sequences of 256, 4 Ki and 64 Ki elements of each type
// against FFTW (conj(A) B and back). The fixed-ratio 32f resampler (147/160, 160/147, 1/2) against a
// polyphase loop over wyq's own filter rows (read back with GetFixedFilter), each output the dot product
// of its window in eight partial sums. A case's size is the bytes of its output. Sums differ in their
// order: every row says how far apart the sides are on the check data and on its own data at its own
// lengths, where the path may differ from the check's (the tests hold wyq to long-double references).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fftw_peer.h"
#include "corr_entry.h"
#include "plain_dot.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

// How far apart the sides' sums may lie on the check data (products to 2^48, up to 16 Ki of them a sum,
// in another order): measured up to 3.4e10 in single and 32 in double precision, about 2^-24 and 2^-53
// of the largest sums (each row says its own figure); four times as much is allowed before the check
// calls it a fault.
constexpr double kFloatApart = 1.4e11, kDoubleApart = 128;

template <class T>
[[gnu::noinline]] void plainConvolve(const T* __restrict a, int na, const T* __restrict b, int nb, T* __restrict d) {
  for (int m = 0; m < na + nb - 1; ++m) d[m] = 0;
  for (int i = 0; i < na; ++i) {
    const T ai = a[i];
    T* __restrict di = d + i;
    for (int j = 0; j < nb; ++j) di[j] += ai * b[j];
  }
}

// dst[k] = sum_i x[i + k] x[i], k < lags.
template <class T>
[[gnu::noinline]] void plainAutoCorr(const T* x, int n, T* d, int lags) {
  for (int k = 0; k < lags; ++k) d[k] = k < n ? dot8(x + k, x, n - k) : T(0);
}

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
// Correlations of complex data through one padded transform length p, in place: the full
// cross-correlation r(k) = sum conj(a[n]) b[n + k], k = 1 - n ... n - 1 (conj(A) B, inverse, the
// negative lags from the end), and the autocorrelation's first lags (|X|^2, inverse).
template <class T>
struct FftwCorrC {
  using F = Fftw<T>;
  int p;
  typename F::Cx *ca, *cb;
  typename F::Plan fwd, inv;
  explicit FftwCorrC(int64_t need) {
    p = 2;
    while (p < need) p *= 2;
    ca = F::cplx(p), cb = F::cplx(p);
    fwd = F::plan(p, ca, FFTW_FORWARD);
    inv = F::plan(p, ca, FFTW_BACKWARD);
  }
  void load(typename F::Cx* to, const T* parts, int n) const {
    std::memcpy(to, parts, 2 * n * sizeof(T));
    std::memset(static_cast<void*>(to + n), 0, (p - n) * sizeof(typename F::Cx));
  }
  void cross(const T* a, const T* b, int n, T* d) const {
    load(ca, a, n);
    load(cb, b, n);
    F::run(fwd, ca);
    F::run(fwd, cb);
    const T s = T(1) / static_cast<T>(p);
    for (int k = 0; k < p; ++k) {
      const T x = ca[k][0], y = ca[k][1], u = cb[k][0], v = cb[k][1];
      ca[k][0] = (x * u + y * v) * s;
      ca[k][1] = (x * v - y * u) * s;
    }
    F::run(inv, ca);
    std::memcpy(d, ca + (p - (n - 1)), 2 * (n - 1) * sizeof(T));
    std::memcpy(d + 2 * (n - 1), ca, 2 * n * sizeof(T));
  }
  void autoCorr(const T* a, int n, T* d, int lags) const {
    load(ca, a, n);
    F::run(fwd, ca);
    const T s = T(1) / static_cast<T>(p);
    for (int k = 0; k < p; ++k) {
      const T x = ca[k][0], y = ca[k][1];
      ca[k][0] = (x * x + y * y) * s;
      ca[k][1] = 0;
    }
    F::run(inv, ca);
    std::memcpy(d, ca, 2 * lags * sizeof(T));
  }
};

// Linear convolution, or (b null) the autocorrelation of a over `out` lags, through one padded transform
// length p.
template <class T>
struct FftwConv {
  using F = Fftw<T>;
  int p;
  T *ra, *rb;
  typename F::Cx *sa, *sb;
  typename F::Plan fwd, inv;
  explicit FftwConv(int64_t need) {
    p = 2;
    while (p < need) p *= 2;
    ra = F::real(p), rb = F::real(p);
    sa = F::cplx(p / 2 + 1), sb = F::cplx(p / 2 + 1);
    fwd = F::fwd(p, ra, sa);
    inv = F::inv(p, sa, ra);
  }
  // ra <- the inverse of A B (conjA: conj(A) B), a and b zero-padded to p, scaled by 1/p.
  void spectrumProduct(const T* a, int na, const T* b, int nb, bool conjA) const {
    std::memcpy(ra, a, na * sizeof(T));
    std::fill(ra + na, ra + p, T(0));
    std::memcpy(rb, b, nb * sizeof(T));
    std::fill(rb + nb, rb + p, T(0));
    F::runFwd(fwd, ra, sa);
    F::runFwd(fwd, rb, sb);
    const T s = T(1) / static_cast<T>(p);
    for (int k = 0; k <= p / 2; ++k) {
      const T x = sa[k][0], y = conjA ? -sa[k][1] : sa[k][1], u = sb[k][0], v = sb[k][1];
      sa[k][0] = (x * u - y * v) * s;
      sa[k][1] = (x * v + y * u) * s;
    }
    F::runInv(inv, sa, ra);
  }
  void convolve(const T* a, int na, const T* b, int nb, T* d) const {
    spectrumProduct(a, na, b, nb, false);
    std::memcpy(d, ra, (na + nb - 1) * sizeof(T));
  }
  // The full real cross-correlation r(k) = sum a[n] b[n + k], k = 1 - n ... n - 1.
  void cross(const T* a, const T* b, int n, T* d) const {
    spectrumProduct(a, n, b, n, true);
    std::memcpy(d, ra + (p - (n - 1)), (n - 1) * sizeof(T));
    std::memcpy(d + (n - 1), ra, n * sizeof(T));
  }
  void autoCorr(const T* a, int n, T* d, int lags) const {
    std::memcpy(ra, a, n * sizeof(T));
    std::fill(ra + n, ra + p, T(0));
    F::runFwd(fwd, ra, sa);
    const T s = T(1) / static_cast<T>(p);
    for (int k = 0; k <= p / 2; ++k) {
      const T x = sa[k][0], y = sa[k][1];
      sa[k][0] = (x * x + y * y) * s;
      sa[k][1] = 0;
    }
    F::runInv(inv, sa, ra);
    std::memcpy(d, ra, lags * sizeof(T));
  }
};
#endif

// The check runs a fixed-shape row on check slots of 64 KiB: the row's lengths, or the largest power of
// two below them whose output (`outPer` elements per input element) fits a slot.
template <class T>
int checkedLength(size_t bytes, int n, int outPer) {
  if (!forCheck(bytes)) return n;
  int c = n;
  while (static_cast<size_t>(outPer) * c * sizeof(T) > kCheckSlotBytes) c /= 2;
  return c;
}

template <class T>
struct ConvEntry;
template <>
struct ConvEntry<Wyq32f> {
  static constexpr const char* kT = "32f";
  static constexpr ElemType kElem = Elem32f;
  static auto run() { return wyqFunction<decltype(&wyqsConvolve_32f)>("wyqsConvolve_32f"); }
};
template <>
struct ConvEntry<Wyq64f> {
  static constexpr const char* kT = "64f";
  static constexpr ElemType kElem = Elem64f;
  static auto run() { return wyqFunction<decltype(&wyqsConvolve_64f)>("wyqsConvolve_64f"); }
};

template <class T>
void convolveCases() {
  using E = ConvEntry<T>;
  const auto size = wyqFunction<decltype(&wyqsConvolveGetBufferSize)>("wyqsConvolveGetBufferSize");
  const auto run = E::run();
  if (!size || !run) return;
  struct Shape {
    int na, nb;
  };
  for (const Shape& s : {Shape{16, 16}, Shape{256, 256}, Shape{4096, 4096}, Shape{65536, 65536},
                         Shape{1 << 20, 1 << 20}, Shape{4096, 64}, Shape{1 << 20, 64}}) {
    const std::string name =
        std::string("Convolve_") + E::kT + "/" + std::to_string(s.na) + "x" + std::to_string(s.nb);
    const Sizes bytes{(s.na + s.nb - 1) * sizeof(T)};
    auto shape = [=](size_t sz) {
      const int na = checkedLength<T>(sz, s.na, 2);
      return std::pair<int, int>{na, std::min(na, s.nb)};
    };
    const auto wyqSide = [=](size_t sz) {
      const auto [na, nb] = shape(sz);
      int32_t b = 0;
      size(na, nb, E::kElem, AlgAuto, &b);
      auto buf = std::make_shared<std::vector<Wyq8u>>(b + 1);
      const T* a = reinterpret_cast<const T*>(buffer(0));
      const T* c = reinterpret_cast<const T*>(buffer(1));
      T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
      return [=] { run(a, na, c, nb, d, AlgAuto, buf->data()); };
    };
    const Verify apart = differentOnEachRow<T>(sizeof(T) == 4 ? kFloatApart : kDoubleApart);
    if (int64_t{s.na} * s.nb <= (int64_t{1} << 26))
      registerPair(name, "-O3 loop", wyqSide,
                   [=](size_t sz) {
                     const auto [na, nb] = shape(sz);
                     const T* a = reinterpret_cast<const T*>(buffer(0));
                     const T* c = reinterpret_cast<const T*>(buffer(1));
                     T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
                     return [=] { plainConvolve(a, na, c, nb, d); };
                   },
                   apart, bytes);
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
    if constexpr (sizeof(T) == 8 ? kFftwDouble : kFftwFloat) {
      registerPair(name, "fftw", wyqSide,
                   [=](size_t sz) {
                     const auto [na, nb] = shape(sz);
                     auto f = std::make_shared<FftwConv<T>>(int64_t{na} + nb - 1);
                     const T* a = reinterpret_cast<const T*>(buffer(0));
                     const T* c = reinterpret_cast<const T*>(buffer(1));
                     T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
                     return [=] { f->convolve(a, na, c, nb, d); };
                   },
                   apart, bytes);
    }
#endif
  }
}

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
// FFTW in T's precision, real or complex as T is.
template <class T>
constexpr bool kHaveFftw = sizeof(typename CorrEntry<T>::Part) == 8 ? kFftwDouble : kFftwFloat;
template <class T>
struct CorrPeer {
  using P = typename CorrEntry<T>::Part;
  std::shared_ptr<FftwConv<P>> real;
  std::shared_ptr<FftwCorrC<P>> cx;
  explicit CorrPeer(int64_t need) {
    if constexpr (CorrEntry<T>::kCx) cx = std::make_shared<FftwCorrC<P>>(need);
    else real = std::make_shared<FftwConv<P>>(need);
  }
  void cross(const T* a, const T* b, int n, T* d) const {
    if constexpr (CorrEntry<T>::kCx) cx->cross(&a->re, &b->re, n, &d->re);
    else real->cross(a, b, n, d);
  }
  void autoCorr(const T* a, int n, T* d, int lags) const {
    if constexpr (CorrEntry<T>::kCx) cx->autoCorr(&a->re, n, &d->re, lags);
    else real->autoCorr(a, n, d, lags);
  }
};
#endif

template <class T>
void autoCorrCases() {
  using E = CorrEntry<T>;
  const auto size = wyqFunction<decltype(&wyqsAutoCorrNormGetBufferSize)>("wyqsAutoCorrNormGetBufferSize");
  const auto run = E::autoCorr();
  if (!size || !run) return;
  struct Shape {
    int n, lags;
  };
  const bool all = std::is_same_v<T, Wyq32f>;
  for (const Shape& s : {Shape{256, 256}, Shape{4096, 64}, Shape{65536, 64}, Shape{4096, 4096},
                         Shape{65536, 4096}, Shape{65536, 65536}}) {
    if (!all && s.lags != s.n) continue;
    const std::string name = std::string("AutoCorrNorm_") + E::kT + "/" + std::to_string(s.n) + "lags" +
                             std::to_string(s.lags);
    const Sizes bytes{s.lags * sizeof(T)};
    auto shape = [=](size_t b) {
      const int n = checkedLength<T>(b, s.n, 1);
      return std::pair<int, int>{n, std::min(n, s.lags)};
    };
    const auto wyqSide = [=](size_t sz) {
      const auto [n, lags] = shape(sz);
      int32_t b = 0;
      size(n, lags, E::kElem, AlgAuto, &b);
      auto buf = std::make_shared<std::vector<Wyq8u>>(b + 1);
      const T* x = reinterpret_cast<const T*>(buffer(0));
      T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
      return [=] { run(x, n, d, lags, AlgAuto, buf->data()); };
    };
    const Verify apart =
        differentOnEachRow<typename E::Part>(sizeof(typename E::Part) == 4 ? kFloatApart : kDoubleApart);
    if constexpr (!E::kCx)
      if (int64_t{s.n} * s.lags <= (int64_t{1} << 26))
        registerPair(name, "-O3 loop", wyqSide,
                     [=](size_t sz) {
                       const auto [n, lags] = shape(sz);
                       const T* x = reinterpret_cast<const T*>(buffer(0));
                       T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
                       return [=] { plainAutoCorr(x, n, d, lags); };
                     },
                     apart, bytes);
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
    if constexpr (kHaveFftw<T>)
      registerPair(name, "fftw", wyqSide,
                   [=](size_t sz) {
                     const auto [n, lags] = shape(sz);
                     auto f = std::make_shared<CorrPeer<T>>(2 * int64_t{n});
                     const T* x = reinterpret_cast<const T*>(buffer(0));
                     T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
                     return [=] { f->autoCorr(x, n, d, lags); };
                   },
                   apart, bytes);
#endif
  }
}

// The full cross-correlation of two sequences of n elements (2n - 1 lags from 1 - n) against FFTW.
template <class T>
void crossCorrFftCases() {
  using E = CorrEntry<T>;
  const auto size = wyqFunction<decltype(&wyqsCrossCorrNormGetBufferSize)>("wyqsCrossCorrNormGetBufferSize");
  const auto run = E::cross();
  if (!size || !run) return;
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
  if constexpr (kHaveFftw<T>)
    for (int len : {256, 4096, 65536}) {
      const Sizes bytes{(2 * size_t(len) - 1) * sizeof(T)};
      registerPair(
          std::string("CrossCorrNorm_") + E::kT + "/" + std::to_string(len) + "full", "fftw",
          [=](size_t sz) {
            const int n = checkedLength<T>(sz, len, 2);
            int32_t b = 0;
            size(n, n, 2 * n - 1, 1 - n, E::kElem, AlgAuto, &b);
            auto buf = std::make_shared<std::vector<Wyq8u>>(b + 1);
            const T* x = reinterpret_cast<const T*>(buffer(0));
            const T* y = reinterpret_cast<const T*>(buffer(1));
            T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
            return [=] { run(x, n, y, n, d, 2 * n - 1, 1 - n, AlgAuto, buf->data()); };
          },
          [=](size_t sz) {
            const int n = checkedLength<T>(sz, len, 2);
            auto f = std::make_shared<CorrPeer<T>>(2 * int64_t{n} - 1);
            const T* x = reinterpret_cast<const T*>(buffer(0));
            const T* y = reinterpret_cast<const T*>(buffer(1));
            T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
            return [=] { f->cross(x, y, n, d); };
          },
          differentOnEachRow<typename E::Part>(sizeof(typename E::Part) == 4 ? kFloatApart : kDoubleApart), bytes);
    }
#endif
}

// The fixed resampler's work over wyq's own rows: output q (grid steps of 1/outRate input samples) has
// phase r = q mod outRate and window x[q / outRate + 1 - w - (r == 0)], 2w + 1 taps at phase 0 and 2w
// otherwise; q advances by inRate.
struct FixedPlain {
  int64_t in, out, w, rowLen;
  std::vector<float> rows;
};
[[gnu::noinline]] int plainFixed(const FixedPlain& f, const float* x, int len, float* d, float u) {
  const int64_t end = int64_t{len} * f.out;
  int count = 0;
  for (int64_t q = 0; q < end; q += f.in) {
    const int64_t r = q % f.out;
    const int n = static_cast<int>(r == 0 ? 2 * f.w + 1 : 2 * f.w);
    const float* win = x + q / f.out + 1 - f.w - (r == 0 ? 1 : 0);
    d[count++] = dot8(win, f.rows.data() + r * f.rowLen, n) * u;
  }
  return count;
}

void resampleCases() {
  const auto size = wyqFunction<decltype(&wyqsResamplePolyphaseFixedGetSize_32f)>("wyqsResamplePolyphaseFixedGetSize_32f");
  const auto init = wyqFunction<decltype(&wyqsResamplePolyphaseFixedInit_32f)>("wyqsResamplePolyphaseFixedInit_32f");
  const auto run = wyqFunction<decltype(&wyqsResamplePolyphaseFixed_32f)>("wyqsResamplePolyphaseFixed_32f");
  const auto rows = wyqFunction<decltype(&wyqsResamplePolyphaseGetFixedFilter_32f)>(
      "wyqsResamplePolyphaseGetFixedFilter_32f");
  if (!size || !init || !run || !rows) return;
  struct Shape {
    int in, out, len;
  };
  for (const Shape& s : {Shape{147, 160, 32}, Shape{160, 147, 32}, Shape{2, 1, 64}}) {
    const std::string name = "ResamplePolyphaseFixed_32f/" + std::to_string(s.in) + "to" + std::to_string(s.out) +
                             "len" + std::to_string(s.len);
    int32_t bytes = 0, l4 = 0, height = 0;
    if (size(s.in, s.out, s.len, &bytes, &l4, &height) != StatusOk) continue;
    auto state = std::make_shared<std::vector<Wyq8u>>(bytes);
    auto* st = reinterpret_cast<ResamplePolyphaseFixedState*>(state->data());
    if (init(s.in, s.out, s.len, 0.95f, 9.0f, st, HintNone) != StatusOk) continue;
    auto plain = std::make_shared<FixedPlain>();
    plain->in = s.in, plain->out = height, plain->w = l4 / 2, plain->rowLen = l4 + 4;
    plain->rows.resize(static_cast<size_t>(height) * plain->rowLen);
    rows(plain->rows.data(), static_cast<int32_t>(plain->rowLen), height, st);
    // Inputs of a block giving `outBytes` of output; history and look-ahead of one window around them.
    auto inputs = [=](size_t outBytes) { return static_cast<int>(outBytes / sizeof(float) * s.in / height); };
    const float* x = reinterpret_cast<const float*>(buffer(0)) + l4;
    registerPair(name, "-O3 loop",
                 [=](size_t outBytes) {
                   const int n = inputs(outBytes);
                   float* d = reinterpret_cast<float*>(buffer(kFirstDestination));
                   return [=] {
                     double t = 0;
                     int32_t got = 0;
                     run(x, n, d, 1.0f, &t, &got, st), (void)state;
                   };
                 },
                 [=](size_t outBytes) {
                   const int n = inputs(outBytes);
                   float* d = reinterpret_cast<float*>(buffer(kFirstDestination));
                   return [=] { plainFixed(*plain, x, n, d, 1.0f); };
                 },
                 // The rival's dot products in eight partial sums, scaled in single precision (the
                 // library: its own grouping, scaled in double): on check values to 2^24 up to 56 apart,
                 // about 2^-24 of the outputs' magnitude.
                 differentOn<Wyq32f>(64), Sizes{size_t{4} << 10, size_t{16} << 20});
  }
}

void registerConvCases() {
  convolveCases<Wyq32f>();
  convolveCases<Wyq64f>();
  autoCorrCases<Wyq32f>();
  autoCorrCases<Wyq64f>();
  autoCorrCases<Wyq32fc>();
  autoCorrCases<Wyq64fc>();
  crossCorrFftCases<Wyq32f>();
  crossCorrFftCases<Wyq64f>();
  crossCorrFftCases<Wyq32fc>();
  crossCorrFftCases<Wyq64fc>();
  resampleCases();
}
const CaseSource kConvCases(registerConvCases);

}  // namespace
}  // namespace wyq::bench
