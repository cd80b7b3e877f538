// DCT benchmarks: the orthonormal forward DCT-II and inverse DCT-III of N = 2^6 ... 2^16 points (the
// fixed-length, FFT and chirp plans meet here) and of 100, 1000 and 4095 (chirp lengths: even with an even
// half, even, odd), out of place, against FFTW's REDFT10 and REDFT01 plans made with FFTW_MEASURE on one
// thread in the same precision, scaled as wyq's: the forward plan's output multiplied by 1/sqrt(4N) (k = 0)
// and 1/sqrt(2N), the inverse plan's input scaled the same way into the destination and transformed there
// in place (its source stays intact, as wyq's does). For information against cv::dct (sequential:
// cv::setNumThreads(0); even N only), which scales orthonormally itself. A case's size is the bytes of its
// signal. Results differ in their last bits: the check compares both sides on data in [-1, 1) within the
// rounding bound of two transforms (transform_checks.h), at the row's length or, where that would not fit
// a check slot, at the largest power of two that does; each row says how far apart the sides are on its
// own data and length (the tests hold wyq to a long-double reference and to FFTW).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "transform_checks.h"
#include "wyq/wyqsignal.h"

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
#include <fftw3.h>
#endif
#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

template <class T>
struct Fftw {
  static constexpr bool kHave = false;
};
#define WYQ_FFTW_PEER(T, P)                                                                   \
  template <>                                                                                \
  struct Fftw<T> {                                                                           \
    static constexpr bool kHave = true;                                                      \
    using Plan = P##plan;                                                                    \
    /* Forward out of place (REDFT10), inverse in place (REDFT01). */                        \
    static Plan plan(int n, bool inverse) {                                                  \
      T* a = P##alloc_real(n);                                                               \
      T* b = inverse ? a : P##alloc_real(n);                                                 \
      Plan p = P##plan_r2r_1d(n, a, b, inverse ? FFTW_REDFT01 : FFTW_REDFT10, FFTW_MEASURE); \
      if (b != a) P##free(b);                                                                \
      P##free(a);                                                                            \
      return p;                                                                              \
    }                                                                                        \
    static void run(Plan p, T* in, T* out) { P##execute_r2r(p, in, out); }                   \
  };
#ifdef WYQ_HAVE_FFTW3
WYQ_FFTW_PEER(double, fftw_)
#endif
#ifdef WYQ_HAVE_FFTW3F
WYQ_FFTW_PEER(float, fftwf_)
#endif
#undef WYQ_FFTW_PEER

// The orthonormal factors of the unnormalised transforms: k = 0 and the rest.
template <class T>
[[gnu::noinline]] void scaleForward(T* __restrict y, int n, T dc, T ac) {
  y[0] *= dc;
  for (int k = 1; k < n; ++k) y[k] *= ac;
}
template <class T>
[[gnu::noinline]] void scaleInto(const T* __restrict x, T* __restrict y, int n, T dc, T ac) {
  y[0] = x[0] * dc;
  for (int k = 1; k < n; ++k) y[k] = x[k] * ac;
}

template <class T>
struct Entries;
#define WYQ_DCT_BENCH_ENTRIES(T, t)                                                                       \
  template <>                                                                                           \
  struct Entries<T> {                                                                                   \
    static constexpr const char* kT = #t;                                                               \
    using Fwd = DCTFwdSpec_##t;                                                                         \
    using Inv = DCTInvSpec_##t;                                                                         \
    static auto size() { return wyqFunction<decltype(&wyqsDCTFwdGetSize_##t)>("wyqsDCTFwdGetSize_" #t); } \
    static auto fwdInit() { return wyqFunction<decltype(&wyqsDCTFwdInit_##t)>("wyqsDCTFwdInit_" #t); }   \
    static auto invInit() { return wyqFunction<decltype(&wyqsDCTInvInit_##t)>("wyqsDCTInvInit_" #t); }   \
    static auto fwd() { return wyqFunction<decltype(&wyqsDCTFwd_##t)>("wyqsDCTFwd_" #t); }               \
    static auto inv() { return wyqFunction<decltype(&wyqsDCTInv_##t)>("wyqsDCTInv_" #t); }               \
  };
WYQ_DCT_BENCH_ENTRIES(Wyq64f, 64f)
WYQ_DCT_BENCH_ENTRIES(Wyq32f, 32f)
#undef WYQ_DCT_BENCH_ENTRIES

// A spec of either direction with its work buffer, made once per run outside the timing.
struct Prepared {
  std::vector<Wyq8u> spec, init, work;
  const void* p = nullptr;
};

template <class T>
void dctCases() {
  using E = Entries<T>;
  const auto size = E::size();
  const auto fwdInit = E::fwdInit(), invInit = E::invInit();
  const auto fwd = E::fwd(), inv = E::inv();
  std::vector<int> lengths;
  for (int order = 6; order <= 16; ++order) lengths.push_back(1 << order);
  for (int n : {100, 1000, 4095}) lengths.push_back(n);
  for (int n : lengths) {
    for (int inverse = 0; inverse < 2; ++inverse) {
      const std::string name = std::string(inverse ? "DCTInv_" : "DCTFwd_") + E::kT + "/" + std::to_string(n);
      // A spec of m points in the case's direction, or null.
      const auto prepare = [=](int m) {
        auto p = std::make_shared<Prepared>();
        int32_t s = 0, i = 0, w = 0;
        bool ok = size && fwdInit && invInit && fwd && inv && size(m, HintNone, &s, &i, &w) == StatusOk;
        if (ok) {
          p->spec.resize(s), p->init.resize(i + 1), p->work.resize(w + 1);
          if (inverse) {
            typename E::Inv* q = nullptr;
            ok = invInit(&q, m, HintNone, p->spec.data(), p->init.data()) == StatusOk;
            p->p = q;
          } else {
            typename E::Fwd* q = nullptr;
            ok = fwdInit(&q, m, HintNone, p->spec.data(), p->init.data()) == StatusOk;
            p->p = q;
          }
        }
        return ok ? p : nullptr;
      };
      const auto p = prepare(n);
      if (!p) {
        skip(name, "the build does not serve this length");
        continue;
      }
      const auto length = [=](size_t bytes) { return checkedPowerOfTwo(bytes, n, sizeof(T)); };
      const auto wyqSide = [=](size_t bytes) {
        const int m = length(bytes);
        const auto q = m == n ? p : prepare(m);  // a spec of the check's length for the check
        const T* x = reinterpret_cast<const T*>(buffer(0));
        T* y = reinterpret_cast<T*>(buffer(kFirstDestination));
        Wyq8u* work = q->work.data();
        return [=] {
          if (inverse) inv(x, y, static_cast<const typename E::Inv*>(q->p), work);
          else fwd(x, y, static_cast<const typename E::Fwd*>(q->p), work);
        };
      };
      // The orthonormal transform keeps the 2-norm: at most sqrt(N) on data in [-1, 1).
      const int c = length(detail::kCheckBytes);
      const Verify apart = transformVerify<T>(transformApart<T>(c, std::sqrt(static_cast<double>(c))), false);
      const Sizes bytes{n * sizeof(T)};
      if constexpr (Fftw<T>::kHave) {
        using F = Fftw<T>;
        registerPair(name, "fftw", wyqSide,
                     [=](size_t sz) {
                       const int n = length(sz);
                       auto plan = F::plan(n, inverse);
                       T* x = reinterpret_cast<T*>(buffer(0));
                       T* y = reinterpret_cast<T*>(buffer(kFirstDestination));
                       const T dc = static_cast<T>(1 / std::sqrt(4.0 * n)), ac = static_cast<T>(1 / std::sqrt(2.0 * n));
                       const T idc = static_cast<T>(1 / std::sqrt(1.0 * n));
                       return [=] {
                         if (inverse) {
                           scaleInto(x, y, n, idc, ac);
                           F::run(plan, y, y);
                         } else {
                           F::run(plan, x, y);
                           scaleForward(y, n, dc, ac);
                         }
                       };
                     },
                     apart, bytes);
      } else {
        skip(name, std::string("FFTW (") + (sizeof(T) == 8 ? "fftw3" : "fftw3f") + ") not installed");
      }
#ifdef WYQ_HAVE_OPENCV4
      if (n % 2 == 0) {
        cv::setNumThreads(0);
        const int type = sizeof(T) == 8 ? CV_64F : CV_32F;
        registerPair(name, "opencv", wyqSide,
                     [=](size_t sz) {
                       const int m = length(sz);
                       cv::Mat x(1, m, type, buffer(0)), y(1, m, type, buffer(kFirstDestination));
                       return [=]() mutable { cv::dct(x, y, inverse ? cv::DCT_INVERSE : 0); };
                     },
                     apart, bytes);
      }
#endif
    }
  }
}

void registerDctCases() {
  dctCases<Wyq64f>();
  dctCases<Wyq32f>();
}
const CaseSource kDctCases(registerDctCases);

}  // namespace
}  // namespace wyq::bench
