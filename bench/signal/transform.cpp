// Power-of-two FFT benchmarks: forward and inverse complex and real transforms of N = 2^6 ... 2^22 points
// (the largest complex array that fits the shared 64 MiB buffers; 2^24 does not), out of place and in
// place, against FFTW plans made with FFTW_MEASURE on one thread in the same precision, and for
// information against cv::dft (sequential: cv::setNumThreads(0)). Both sides transform unscaled; a case's
// size is the bytes of its signal (the input, or the real inverse's output). The out-of-place real inverse
// plan preserves its input, as wyq's does. The rival plans are made on arrays of their own (planning
// overwrites them) and run on the shared buffers through FFTW's new-array execution. Results differ in
// their last bits: the check compares both sides on data in [-1, 1) at the row's length or, where that
// would not fit a check slot, at the largest power of two that does, within the bound of two transforms'
// rounding (transform_checks.h); each row says how far apart the sides are on its own data and length.
#include <cstring>
#include <memory>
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
#ifdef WYQ_HAVE_OPENCV4
#include <opencv2/core.hpp>
#endif

namespace wyq::bench {

namespace {

// A spec and its work buffer, made once per run outside the timing.
struct Prepared {
  std::vector<Wyq8u> spec, init, work;
  void* p = nullptr;
};

template <class Spec, class Size, class Init>
std::shared_ptr<Prepared> prepare(Size size, Init init, int order) {
  auto r = std::make_shared<Prepared>();
  int32_t s = 0, i = 0, w = 0;
  if (!size || !init || size(order, FftNoScale, HintNone, &s, &i, &w) != StatusOk) return nullptr;
  r->spec.resize(s), r->init.resize(i + 1), r->work.resize(w + 1);
  Spec* p = nullptr;
  if (init(&p, order, FftNoScale, HintNone, r->spec.data(), r->init.data()) != StatusOk) return nullptr;
  r->p = p;
  return r;
}


// The wyq entries of one precision.
template <class T>
struct Entries;
#define WYQ_FFT_BENCH_ENTRIES(T, t)                                                                           \
  template <>                                                                                               \
  struct Entries<T> {                                                                                       \
    static constexpr const char* kT = #t;                                                                   \
    using SpecC = FFTSpec_C_##t##c;                                                                         \
    using SpecR = FFTSpec_R_##t;                                                                            \
    static auto sizeC() { return wyqFunction<decltype(&wyqsFFTGetSize_C_##t##c)>("wyqsFFTGetSize_C_" #t "c"); } \
    static auto initC() { return wyqFunction<decltype(&wyqsFFTInit_C_##t##c)>("wyqsFFTInit_C_" #t "c"); }    \
    static auto fwdC() { return wyqFunction<decltype(&wyqsFFTFwd_CToC_##t##c)>("wyqsFFTFwd_CToC_" #t "c"); } \
    static auto fwdCI() {                                                                                   \
      return wyqFunction<decltype(&wyqsFFTFwd_CToC_##t##c_I)>("wyqsFFTFwd_CToC_" #t "c_I");                 \
    }                                                                                                       \
    static auto invC() { return wyqFunction<decltype(&wyqsFFTInv_CToC_##t##c)>("wyqsFFTInv_CToC_" #t "c"); } \
    static auto invCI() {                                                                                   \
      return wyqFunction<decltype(&wyqsFFTInv_CToC_##t##c_I)>("wyqsFFTInv_CToC_" #t "c_I");                 \
    }                                                                                                       \
    static auto sizeR() { return wyqFunction<decltype(&wyqsFFTGetSize_R_##t)>("wyqsFFTGetSize_R_" #t); }    \
    static auto initR() { return wyqFunction<decltype(&wyqsFFTInit_R_##t)>("wyqsFFTInit_R_" #t); }          \
    static auto fwdR() { return wyqFunction<decltype(&wyqsFFTFwd_RToCCS_##t)>("wyqsFFTFwd_RToCCS_" #t); }   \
    static auto fwdRI() {                                                                                   \
      return wyqFunction<decltype(&wyqsFFTFwd_RToCCS_##t##_I)>("wyqsFFTFwd_RToCCS_" #t "_I");               \
    }                                                                                                       \
    static auto invR() { return wyqFunction<decltype(&wyqsFFTInv_CCSToR_##t)>("wyqsFFTInv_CCSToR_" #t); }   \
    static auto invRI() {                                                                                   \
      return wyqFunction<decltype(&wyqsFFTInv_CCSToR_##t##_I)>("wyqsFFTInv_CCSToR_" #t "_I");               \
    }                                                                                                       \
  };
WYQ_FFT_BENCH_ENTRIES(Wyq64f, 64f)
WYQ_FFT_BENCH_ENTRIES(Wyq32f, 32f)
#undef WYQ_FFT_BENCH_ENTRIES

#ifdef WYQ_HAVE_OPENCV4
// cv::dft's packed real spectrum R0 R1 I1 .. R(N/2) (N values) against wyq's CCS R0 0 R1 I1 .. R(N/2) 0
// (N + 2) over `bytes` of the CCS spectrum: element 0 with 0 and CCS element i + 1 with packed element i
// (i < N), the zero imaginary parts of k = 0 and N/2 left out. The check compares whole check slots: there
// the first slot (both outputs, zeros past them) is paired so and the other slots element by element.
template <class T>
Apart packedApart(const uint8_t* wyq, const uint8_t* cv, size_t bytes) {
  const size_t span = bytes == kCheckedBytes ? kCheckSlotBytes : bytes, count = span / sizeof(T);
  Apart d = maxDifference<T>(wyq, cv, sizeof(T));
  if (count > 3) d = mergeApart(d, maxDifference<T>(wyq + 2 * sizeof(T), cv + sizeof(T), (count - 3) * sizeof(T)));
  if (span < bytes) d = mergeApart(d, maxDifference<T>(wyq + span, cv + span, bytes - span));
  return d;
}
#endif

template <class T>
void fftCases() {
  using E = Entries<T>;
  using C = std::conditional_t<sizeof(T) == 8, Wyq64fc, Wyq32fc>;
  const int top = 22;
  const auto sizeC = E::sizeC(), sizeR = E::sizeR();
  const auto initC = E::initC(), initR = E::initR();
  const auto fwdC = E::fwdC(), fwdCI = E::fwdCI(), fwdR = E::fwdR(), fwdRI = E::fwdRI();
  const auto invC = E::invC(), invCI = E::invCI(), invR = E::invR(), invRI = E::invRI();
  for (int order = 6; order <= top; ++order) {
    const int n = 1 << order;
    const std::string o = std::to_string(order);
    const Sizes cBytes{n * sizeof(C)}, rBytes{n * sizeof(T)};
    // The check's transform length: the row's, or the longest whose output (in place, the real forward
    // spectrum's N + 2 values) fits a check slot.
    const auto lengthC = [=](size_t bytes) { return checkedPowerOfTwo(bytes, n, sizeof(C)); };
    const auto lengthR = [=](size_t bytes) { return checkedPowerOfTwo(bytes, n, sizeof(T), 2 * sizeof(T)); };
    // The check data's bound for the check's length, one power-of-two transform a side (the rows' lengths
    // need no tolerance: they only say).
    const int checkC = lengthC(detail::kCheckBytes), checkR = lengthR(detail::kCheckBytes);
    const double tolC = transformApart<T>(checkC, unscaledNorm(checkC), 1, 1);
    const double tolR = transformApart<T>(checkR, unscaledNorm(checkR), 1, 1);
    for (int inPlace = 0; inPlace < 2; ++inPlace) {
      const std::string where = inPlace ? "_I" : "";
      const std::string cName = std::string("FFTFwd_CToC_") + E::kT + "c" + where + "/order" + o;
      const std::string rName = std::string("FFTFwd_RToCCS_") + E::kT + where + "/order" + o;
      const std::string iName = std::string("FFTInv_CToC_") + E::kT + "c" + where + "/order" + o;
      const std::string irName = std::string("FFTInv_CCSToR_") + E::kT + where + "/order" + o;
      const auto pc = prepare<typename E::SpecC>(sizeC, initC, order);
      const auto pr = prepare<typename E::SpecR>(sizeR, initR, order);
      if (!pc || !pr || !fwdC || !fwdCI || !fwdR || !fwdRI || !invC || !invCI || !invR || !invRI) {
        skip(cName, "the build does not serve this order");
        continue;
      }
      // A wyq side: the out-of-place or the in-place entry on a spec of element type X (a spec of the
      // check's length made for the check).
      auto wyqSide = [=](auto x, const std::shared_ptr<Prepared>& p, auto out, auto in) {
        using X = decltype(x);
        constexpr bool kC = std::is_same_v<X, C>;
        using Spec = std::conditional_t<kC, typename E::SpecC, typename E::SpecR>;
        return [=](size_t bytes) {
          const int m = kC ? lengthC(bytes) : lengthR(bytes);
          int mOrder = 0;
          while ((1 << mOrder) < m) ++mOrder;
          std::shared_ptr<Prepared> q = p;
          if (m != n) {
            if constexpr (kC) q = prepare<Spec>(sizeC, initC, mOrder);
            else q = prepare<Spec>(sizeR, initR, mOrder);
          }
          const auto* s = reinterpret_cast<const X*>(buffer(0));
          auto* d = reinterpret_cast<X*>(buffer(kFirstDestination));
          const auto* spec = static_cast<const Spec*>(q->p);
          Wyq8u* w = q->work.data();
          // In place, a row starts from the source's data (outside the timing; the rival's side is made
          // first), so that what the row says of the sides' difference is said of finite data: repeated
          // unscaled transforms of the destination overflow within a few runs, whatever was there before.
          // The check fills the destination itself.
          if (inPlace && !forCheck(bytes)) std::memcpy(d, s, static_cast<size_t>(m) * sizeof(X));
          return [=] {
            (void)q;  // holds the check's spec
            if (inPlace) in(d, spec, w);
            else out(s, d, spec, w);
          };
        };
      };
      const auto wyqComplex = wyqSide(C{}, pc, fwdC, fwdCI), wyqInverse = wyqSide(C{}, pc, invC, invCI);
      const auto wyqReal = wyqSide(T{}, pr, fwdR, fwdRI), wyqRealInv = wyqSide(T{}, pr, invR, invRI);
      // Complex outputs span the case's bytes; the real forward one the N/2 + 1 values of its CCS spectrum.
      const Verify apartC = transformVerify<T>(tolC, inPlace), apartR = transformVerify<T>(tolR, inPlace, &ccsBytes<T>);
      const Verify apartRInv = transformVerify<T>(tolR, inPlace);
      if constexpr (FftwPlans<T>::kHave) {
        // An FFTW side: its plan made once per run (for the check's length in the check), executed on the
        // shared buffers.
        auto fftwSide = [=](auto length, auto plan, auto run) {
          return [=](size_t bytes) {
            auto p = plan(length(bytes));
            uint8_t *s = buffer(0), *d = buffer(kFirstDestination);
            return [=] { run(p, inPlace ? d : s, d); };
          };
        };
        using F = FftwPlans<T>;
        registerPair(cName, "fftw", wyqComplex,
                     fftwSide(lengthC, [=](int m) { return F::complex(m, inPlace); }, F::runComplex), apartC,
                     cBytes);
        registerPair(iName, "fftw", wyqInverse,
                     fftwSide(lengthC, [=](int m) { return F::complex(m, inPlace, true); }, F::runComplex),
                     apartC, cBytes);
        registerPair(rName, "fftw", wyqReal, fftwSide(lengthR, [=](int m) { return F::real(m, inPlace); }, F::runReal),
                     apartR, rBytes);
        registerPair(irName, "fftw", wyqRealInv,
                     fftwSide(lengthR, [=](int m) { return F::realInv(m, inPlace); }, F::runRealInv), apartRInv,
                     rBytes);
      } else {
        skip(cName, std::string("FFTW (") + (sizeof(T) == 8 ? "fftw3" : "fftw3f") + ") not installed");
      }
#ifdef WYQ_HAVE_OPENCV4
      if (!inPlace) {
        cv::setNumThreads(0);
        const int cvC = sizeof(T) == 8 ? CV_64FC2 : CV_32FC2, cvR = sizeof(T) == 8 ? CV_64F : CV_32F;
        registerPair(cName, "opencv", wyqComplex,
                     [=](size_t bytes) {
                       const int m = lengthC(bytes);
                       cv::Mat s(1, m, cvC, buffer(0)), d(1, m, cvC, buffer(kFirstDestination));
                       return [=]() mutable { cv::dft(s, d); };
                     },
                     apartC, cBytes);
        registerPair(iName, "opencv", wyqInverse,
                     [=](size_t bytes) {
                       const int m = lengthC(bytes);
                       cv::Mat s(1, m, cvC, buffer(0)), d(1, m, cvC, buffer(kFirstDestination));
                       return [=]() mutable { cv::dft(s, d, cv::DFT_INVERSE); };
                     },
                     apartC, cBytes);
        // cv::dft packs the real spectrum into N values: compared element for element with wyq's CCS (the
        // destination cleared before each side, so that the check slot past both outputs holds zeros).
        Verify packed = apartR;
        packed.diff = &packedApart<T>;
        packed.destination = [](uint8_t* p, size_t bytes, int, bool) { std::memset(p, 0, bytes); };
        registerPair(rName, "opencv", wyqReal,
                     [=](size_t bytes) {
                       const int m = lengthR(bytes);
                       cv::Mat s(1, m, cvR, buffer(0)), d(1, m, cvR, buffer(kFirstDestination));
                       return [=]() mutable { cv::dft(s, d); };
                     },
                     packed, rBytes);
      }
#endif
    }
  }
}

void registerTransformCases() {
  fftCases<Wyq64f>();
  fftCases<Wyq32f>();
}
const CaseSource kTransformCases(registerTransformCases);

}  // namespace
}  // namespace wyq::bench
