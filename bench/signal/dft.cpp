// DFT benchmarks: forward complex transforms of lengths that are not powers of two (mixed radix 2^a 3^b
// 5^c, factors 7 to 23, primes on the direct and the chirp-z paths), real forward transforms of odd and
// even lengths and real inverse ones of even lengths against FFTW plans made with FFTW_MEASURE on one
// thread in the same precision, out of place; and Goertzel against a plain
// second-order recurrence compiled here. Both sides transform unscaled; a case's size is the bytes of its
// signal. Transform results differ in their last bits: the check compares both sides on data in [-1, 1)
// within the rounding bound of two transforms (transform_checks.h), at the row's length or, where its
// output would not fit a check slot, at a shorter one of the same plan; each row says how far apart the
// sides are on its own data and length.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "fftw_peer.h"
#include "transform_checks.h"
#include "wyq/wyqsignal.h"

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
#include <fftw3.h>
#endif

namespace wyq::bench {

namespace {

struct Prepared {
  std::vector<Wyq8u> spec, init, work;
};

template <class Size, class Init>
std::shared_ptr<Prepared> prepare(Size size, Init init, int n) {
  auto r = std::make_shared<Prepared>();
  int32_t s = 0, i = 0, w = 0;
  if (!size || !init || size(n, FftNoScale, HintNone, &s, &i, &w) != StatusOk) return nullptr;
  r->spec.resize(s), r->init.resize(i + 1), r->work.resize(w + 1);
  if (init(n, FftNoScale, HintNone, r->spec.data(), r->init.data()) != StatusOk) return nullptr;
  return r;
}


// The check's length of a row of n points whose output takes `outBytes(n)` bytes: n where that fits a check
// slot, else a shorter length of the same plan (the same factors, fewer twos or fives; a prime on the
// chirp-z path for a prime).
int checkedDftLength(size_t bytes, int n, size_t (*outBytes)(int)) {
  if (!forCheck(bytes) || outBytes(n) <= kCheckSlotBytes) return n;
  struct Shorter {
    int n, check;
  };
  for (const Shorter s : {Shorter{3 * 4096, 3 * 1024}, Shorter{7 * 1024, 7 * 256}, Shorter{100000, 2500},
                          Shorter{2 * 3 * 5 * 7 * 11 * 13, 3 * 7 * 11 * 13}, Shorter{4099, 4093}, Shorter{65537, 4093}})
    if (s.n == n) return s.check;
  // A new length needs its own entry: run as it is, its check would read and write past the slots.
  throw std::length_error("no check length for the DFT of " + std::to_string(n) + " points");
}

template <class T>
struct Entries;
#define WYQ_DFT_BENCH_ENTRIES(T, t)                                                                              \
  template <>                                                                                                  \
  struct Entries<T> {                                                                                          \
    static constexpr const char* kT = #t;                                                                      \
    using Spec = DFTSpec_C_##t##c;                                                                             \
    static auto size() { return wyqFunction<decltype(&wyqsDFTGetSize_C_##t##c)>("wyqsDFTGetSize_C_" #t "c"); } \
    static auto init() { return wyqFunction<decltype(&wyqsDFTInit_C_##t##c)>("wyqsDFTInit_C_" #t "c"); }       \
    static auto fwd() { return wyqFunction<decltype(&wyqsDFTFwd_CToC_##t##c)>("wyqsDFTFwd_CToC_" #t "c"); }    \
    using RSpec = DFTSpec_R_##t;                                                                               \
    static auto rsize() { return wyqFunction<decltype(&wyqsDFTGetSize_R_##t)>("wyqsDFTGetSize_R_" #t); }       \
    static auto rinit() { return wyqFunction<decltype(&wyqsDFTInit_R_##t)>("wyqsDFTInit_R_" #t); }             \
    static auto rfwd() { return wyqFunction<decltype(&wyqsDFTFwd_RToCCS_##t)>("wyqsDFTFwd_RToCCS_" #t); }      \
    static auto rinv() { return wyqFunction<decltype(&wyqsDFTInv_CCSToR_##t)>("wyqsDFTInv_CCSToR_" #t); }      \
  };
WYQ_DFT_BENCH_ENTRIES(Wyq64f, 64f)
WYQ_DFT_BENCH_ENTRIES(Wyq32f, 32f)
#undef WYQ_DFT_BENCH_ENTRIES

// Forward transforms against FFTW, out of place: complex ones (the mixed-radix, factor, direct and chirp-z
// lengths), or with Real real ones of odd lengths on the direct path and of 17 * 3, and of even lengths on
// the half-length complex transform, to the CCS half spectrum (n / 2 + 1 complex values, FFTW's r2c layout).
template <class T, bool Real>
void dftCases() {
  using E = Entries<T>;
  using V = std::conditional_t<Real, T, std::conditional_t<sizeof(T) == 8, Wyq64fc, Wyq32fc>>;  // a signal value
  using Spec = std::conditional_t<Real, typename E::RSpec, typename E::Spec>;
  const auto size = [] { if constexpr (Real) return E::rsize(); else return E::size(); }();
  const auto init = [] { if constexpr (Real) return E::rinit(); else return E::init(); }();
  const auto fwd = [] { if constexpr (Real) return E::rfwd(); else return E::fwd(); }();
  const std::vector<int> lengths =
      Real ? std::vector<int>{17, 51, 89, 100, 1000, 100000}
           : std::vector<int>{15, 60, 100, 360, 720, 1000, 3 * 4096, 7 * 1024, 100000, 7 * 11 * 13, 3 * 7 * 11 * 13,
                              2 * 3 * 5 * 7 * 11 * 13, 17 * 17, 19 * 23 * 4, 53, 89, 97, 4099, 65537};
  for (int n : lengths) {
    const std::string name =
        std::string(Real ? "DFTFwd_RToCCS_" : "DFTFwd_CToC_") + E::kT + (Real ? "/" : "c/") + std::to_string(n);
    const auto p = prepare(size, init, n);
    if (!p || !fwd) {
      skip(name, "the build does not serve this length");
      continue;
    }
    // The output: n complex values, or the n/2 + 1 of the CCS spectrum.
    const auto outBytes = [](int m) { return Real ? ccsBytes<T>(m * sizeof(T)) : m * sizeof(V); };
    const auto length = [=](size_t bytes) { return checkedDftLength(bytes, n, outBytes); };
    const auto wyqSide = [=](size_t bytes) {
      const int m = length(bytes);
      const auto q = m == n ? p : prepare(size, init, m);  // a spec of the check's length for the check
      const auto* s = reinterpret_cast<const V*>(buffer(0));
      auto* d = reinterpret_cast<V*>(buffer(kFirstDestination));
      const auto* spec = reinterpret_cast<const Spec*>(q->spec.data());
      Wyq8u* w = q->work.data() + 1;
      return [=] {
        (void)q;  // holds the check's spec
        fwd(s, d, spec, w);
      };
    };
    const int c = length(detail::kCheckBytes);
    const Verify apart =
        transformVerify<T>(transformApart<T>(c, unscaledNorm(c)), false, Real ? &ccsBytes<T> : nullptr);
    if constexpr (FftwPlans<T>::kHave) {
      using F = FftwPlans<T>;
      registerPair(name, "fftw", wyqSide,
                   [=](size_t bytes) {
                     const int m = length(bytes);
                     auto plan = Real ? F::real(m, false) : F::complex(m, false);
                     uint8_t *s = buffer(0), *d = buffer(kFirstDestination);
                     return [=] {
                       if constexpr (Real) F::runReal(plan, s, d);
                       else F::runComplex(plan, s, d);
                     };
                   },
                   apart, Sizes{n * sizeof(V)});
    } else {
      skip(name, "FFTW not installed");
    }
  }
}

// Real inverse transforms of even lengths against FFTW, out of place: the CCS half spectrum (n / 2 + 1
// complex values) to n real values; a case's size is the bytes of the real signal.
template <class T>
void dftInvCases() {
  using E = Entries<T>;
  const auto size = E::rsize();
  const auto init = E::rinit();
  const auto inv = E::rinv();
  for (int n : {100, 1000, 100000}) {
    const std::string name = std::string("DFTInv_CCSToR_") + E::kT + "/" + std::to_string(n);
    const auto p = prepare(size, init, n);
    if (!p || !inv) {
      skip(name, "the build does not serve this length");
      continue;
    }
    if constexpr (FftwPlans<T>::kHave) {
      using F = FftwPlans<T>;
      // The input is the CCS spectrum, n/2 + 1 complex values.
      const auto length = [=](size_t bytes) {
        return checkedDftLength(bytes, n, [](int m) { return ccsBytes<T>(m * sizeof(T)); });
      };
      const int c = length(detail::kCheckBytes);
      registerPair(name, "fftw",
                   [=](size_t bytes) {
                     const int m = length(bytes);
                     const auto q = m == n ? p : prepare(size, init, m);  // the check's spec for the check
                     const auto* s = reinterpret_cast<const T*>(buffer(0));
                     auto* d = reinterpret_cast<T*>(buffer(kFirstDestination));
                     const auto* spec = reinterpret_cast<const typename E::RSpec*>(q->spec.data());
                     Wyq8u* w = q->work.data() + 1;
                     return [=] {
                       (void)q;  // holds the check's spec
                       inv(s, d, spec, w);
                     };
                   },
                   [=](size_t bytes) {
                     auto plan = F::realInv(length(bytes), false);
                     uint8_t *s = buffer(0), *d = buffer(kFirstDestination);
                     return [=] { F::runRealInv(plan, s, d); };
                   },
                   transformVerify<T>(transformApart<T>(c, unscaledNorm(c)), false), Sizes{n * sizeof(T)});
    } else {
      skip(name, "FFTW not installed");
    }
  }
}

// The classical recurrence, the rival of the Goertzel functions.
__attribute__((noinline)) void plainGoertzel(const double* x, int n, double c, double s, double* out) {
  double s1 = 0, s2 = 0;
  const double c2 = 2 * c;
  for (int i = 0; i < n; ++i) {
    const double t = x[i] - s2 + c2 * s1;
    s2 = s1, s1 = t;
  }
  out[0] = c * s1 - s2, out[1] = s * s1;
}
__attribute__((noinline)) void plainGoertzelF(const float* x, int n, float c, float s, float* out) {
  float s1 = 0, s2 = 0;
  const float c2 = 2 * c;
  for (int i = 0; i < n; ++i) {
    const float t = x[i] - s2 + c2 * s1;
    s2 = s1, s1 = t;
  }
  out[0] = c * s1 - s2, out[1] = s * s1;
}

// The Goertzel check: at most kGoertzCheck samples in [-1, 1) (the recurrence's bound grows with the
// square of the length, and longer rows only say how far apart the sides are), at f = kGoertzFreq.
constexpr int kGoertzCheck = 1024;
constexpr double kGoertzFreq = 0.1234;

// How far the float sides' Goertzel values of n samples in [-1, 1) may lie apart (u of P): the rounding
// of each step of a second-order recurrence s_k = x_k + 2 cos(theta) s_(k-1) - s_(k-2), and of its
// coefficient, reaches the end through |U_m(cos theta)| <= 1 / |sin theta|, on states below n / |sin theta|:
// at most 3 n^2 u / sin^2 theta a side (wyq's float lanes, which advance by a rounded e^(-4 i theta), stay
// within the same), and the float rows' rival runs at the double frequency, wyq at the float one, whose
// phases drift apart by up to n^2 / 2 times their difference.
template <class P>
double goertzApart(int n) {
  const double u = std::numeric_limits<P>::epsilon() / 2, sin = std::sin(6.283185307179586 * kGoertzFreq);
  const double drift = 6.283185307179586 * std::fabs(static_cast<double>(static_cast<P>(kGoertzFreq)) - kGoertzFreq);
  return 2 * 3 * double(n) * n * u / (sin * sin) + double(n) * n / 2 * drift;
}

// The float rival's value is e^(i theta n) times wyq's sum x_k e^(-i theta k): compared after turning it back
// (in long double), element 0 of the first destination; the rest of the bytes (the check's slots) element
// by element. The check runs n = min(N, kGoertzCheck), a row N (the row compares the value's 8 bytes).
template <int N>
Apart goertzTurned(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  const int n = bytes == kCheckedBytes ? std::min(N, kGoertzCheck) : N;
  float w[2], r[2];
  std::memcpy(w, wyq, sizeof w);
  std::memcpy(r, rival, sizeof r);
  const long double t = -static_cast<long double>(6.283185307179586 * kGoertzFreq) * n;
  const long double c = std::cos(t), s = std::sin(t);
  const double turned[2] = {static_cast<double>(r[0] * c - r[1] * s), static_cast<double>(r[0] * s + r[1] * c)};
  Apart d;
  for (int k = 0; k < 2; ++k) {
    const double diff = std::fabs(w[k] - turned[k]);
    d.abs = std::max(d.abs, diff);
    d.scale = std::max(d.scale, std::fabs(static_cast<double>(w[k])));
    d.rel = std::max(d.rel, diff > 0 ? diff / std::max(std::fabs(static_cast<double>(w[k])), std::fabs(turned[k])) : 0);
  }
  d.count = std::memcmp(w, r, sizeof w) != 0;
  return bytes > sizeof w ? mergeApart(d, maxDifference<float>(wyq + sizeof w, rival + sizeof w, bytes - sizeof w))
                          : d;
}

void goertzCases() {
  const auto g64 = wyqFunction<decltype(&wyqsGoertz_64f)>("wyqsGoertz_64f");
  const auto g32 = wyqFunction<decltype(&wyqsGoertz_32f)>("wyqsGoertz_32f");
  const int check = kGoertzCheck;
  for (int row : {64, 1024, 65536}) {
    const double f = kGoertzFreq;
    const auto length = [=](size_t bytes) { return forCheck(bytes) ? std::min(row, check) : row; };
    // The double form runs the rival's recurrence on the same coefficients: the same bits. The float rows
    // compare the one complex value.
    const Verify exact64 = withFill(exactOn<double>(), &fillUnit<double>);
    Verify apart32 = transformVerify<float>(goertzApart<float>(std::min(row, check)), false,
                                            [](size_t) { return sizeof(Wyq32fc); });
    apart32.diff = row == 64 ? &goertzTurned<64> : row == 1024 ? &goertzTurned<1024> : &goertzTurned<65536>;
    registerPair("Goertz_64f/" + std::to_string(row), "-O3 loop",
                 [=](size_t bytes) {
                   const int n = length(bytes);
                   const auto* x = reinterpret_cast<const double*>(buffer(0));
                   auto* d = reinterpret_cast<Wyq64fc*>(buffer(kFirstDestination));
                   return [=] { g64(x, n, d, f); };
                 },
                 [=](size_t bytes) {
                   const int n = length(bytes);
                   const auto* x = reinterpret_cast<const double*>(buffer(0));
                   auto* d = reinterpret_cast<double*>(buffer(kFirstDestination));
                   return [=] { plainGoertzel(x, n, std::cos(6.283185307179586 * f), std::sin(6.283185307179586 * f), d); };
                 },
                 exact64, Sizes{row * sizeof(double)});
    registerPair("Goertz_32f/" + std::to_string(row), "-O3 loop",
                 [=](size_t bytes) {
                   const int n = length(bytes);
                   const auto* x = reinterpret_cast<const float*>(buffer(0));
                   auto* d = reinterpret_cast<Wyq32fc*>(buffer(kFirstDestination));
                   return [=] { g32(x, n, d, float(f)); };
                 },
                 [=](size_t bytes) {
                   const int n = length(bytes);
                   const auto* x = reinterpret_cast<const float*>(buffer(0));
                   auto* d = reinterpret_cast<float*>(buffer(kFirstDestination));
                   return [=] {
                     plainGoertzelF(x, n, float(std::cos(6.283185307179586 * f)), float(std::sin(6.283185307179586 * f)), d);
                   };
                 },
                 apart32, Sizes{row * sizeof(float)});
  }
}

void registerDftCases() {
  dftCases<Wyq64f, false>();
  dftCases<Wyq32f, false>();
  dftCases<Wyq64f, true>();
  dftCases<Wyq32f, true>();
  dftInvCases<Wyq64f>();
  dftInvCases<Wyq32f>();
  goertzCases();
}
const CaseSource kDftCases(registerDftCases);

}  // namespace
}  // namespace wyq::bench
