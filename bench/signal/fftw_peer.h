// FFTW as the signal benchmarks' transform rival, in double (WYQ_HAVE_FFTW3) and single precision
// (WYQ_HAVE_FFTW3F), plans made with FFTW_MEASURE: the real transforms (r2c, c2r; run as planned or on
// other arrays) and the in-place complex ones of interleaved parts, as wyq's complex elements lie.
#ifndef WYQ_BENCH_SIGNAL_FFTW_PEER_H
#define WYQ_BENCH_SIGNAL_FFTW_PEER_H

#include <cstddef>

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
#include <fftw3.h>
#endif

namespace wyq::bench {

#ifdef WYQ_HAVE_FFTW3
// Set by the preprocessor but read as an ordinary constant, so a template can choose by type:
// firSrCases tests sizeof(T) == 8 ? kFftwDouble : kFftwFloat in an if constexpr, and the branch
// naming OverlapSave<T> is never instantiated for a precision FFTW was not found in.
constexpr bool kFftwDouble = true;
#else
// Defined in this case too, so that such a test compiles in every configuration.
constexpr bool kFftwDouble = false;
#endif
#ifdef WYQ_HAVE_FFTW3F
// Independent of the double flag, as FFTW builds each precision as a library of its own. With the
// double one alone, the 64f FIR rows get both rivals and the 32f rows just the plain loop.
constexpr bool kFftwFloat = true;
#else
constexpr bool kFftwFloat = false;
#endif

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
// Declared without a body: naming a member for a precision that has no specialisation below stops
// the build, so callers guard their use with the constants above.
template <class T>
struct Fftw;
// P is pasted in front of each FFTW name, which keeps plan, array and execute calls in one
// precision. FFTW_MEASURE overwrites the arrays while it plans, so data goes in after planning, as
// OverlapSave does with its taps. The c2r plans may destroy their input spectrum; anything needed
// again must be copied out first. Nothing is scaled: fwd followed by inv multiplies by n, which
// OverlapSave cancels by dividing the taps by p. A run on other arrays needs them aligned as the
// planned ones were, and distinct where those were distinct.
#define WYQ_FFTW_PEER(T, P)                                                                         \
  template <>                                                                                      \
  struct Fftw<T> {                                                                                 \
    using Plan = P##plan;                                                                          \
    using Cx = P##complex;                                                                         \
    static T* real(size_t n) { return P##alloc_real(n); }                                          \
    static Cx* cplx(size_t n) { return P##alloc_complex(n); }                                      \
    static Plan fwd(int n, T* a, Cx* b) { return P##plan_dft_r2c_1d(n, a, b, FFTW_MEASURE); }      \
    static Plan inv(int n, Cx* a, T* b) { return P##plan_dft_c2r_1d(n, a, b, FFTW_MEASURE); }      \
    static void run(Plan p) { P##execute(p); }                                                     \
    static void runFwd(Plan p, T* a, Cx* b) { P##execute_dft_r2c(p, a, b); }                       \
    static void runInv(Plan p, Cx* a, T* b) { P##execute_dft_c2r(p, a, b); }                       \
    static Plan plan(int n, Cx* a, int dir) { return P##plan_dft_1d(n, a, a, dir, FFTW_MEASURE); } \
    static void run(Plan p, Cx* a) { P##execute_dft(p, a, a); }                                    \
  };
#ifdef WYQ_HAVE_FFTW3
// Here P##plan_dft_r2c_1d becomes fftw_plan_dft_r2c_1d; the float line differs only in its fftwf_
// prefix.
WYQ_FFTW_PEER(double, fftw_)
#endif
#ifdef WYQ_HAVE_FFTW3F
WYQ_FFTW_PEER(float, fftwf_)
#endif
#undef WYQ_FFTW_PEER
#endif

// Plans made on arrays of their own, to run on the benchmark's buffers (the new-array execute forms): a
// complex plan forward or backward, a real-to-half-complex and a half-complex-to-real one, in or out of
// place (out of place the inverse keeps its input, as wyq's does).
template <class T>
struct FftwPlans {
  // Unlike Fftw, this primary template has a body, so dftCases and dftInvCases can ask any T for
  // kHave and report a skipped row where it is false.
  static constexpr bool kHave = false;
};
#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
// The planning arrays are freed before the plan is returned, so a plan may be run only through the
// run functions here, which pass arrays explicitly, with the same in-place choice and alignment as
// planned. Planning on scratch also spares the benchmark's buffers, which FFTW_MEASURE would
// overwrite. In place, n + 2 reals hold the n / 2 + 1 complex outputs: 102 for n = 100, and 19
// where n = 17 needs 18. FFTW_PRESERVE_INPUT matters because a timed c2r runs repeatedly on one
// source, which it could otherwise destroy.
#define WYQ_FFTW_PLANS(T, P)                                                                           \
  template <>                                                                                        \
  struct FftwPlans<T> {                                                                                   \
    static constexpr bool kHave = true;                                                              \
    using Plan = P##plan;                                                                            \
    static Plan complex(int n, bool inPlace, bool inverse = false) {                                 \
      auto* a = P##alloc_complex(n);                                                                 \
      auto* b = inPlace ? a : P##alloc_complex(n);                                                   \
      Plan p = P##plan_dft_1d(n, a, b, inverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_MEASURE);        \
      if (b != a) P##free(b);                                                                        \
      P##free(a);                                                                                    \
      return p;                                                                                      \
    }                                                                                                \
    static Plan real(int n, bool inPlace) {                                                          \
      auto* a = P##alloc_real(n + 2);                                                                \
      auto* b = inPlace ? reinterpret_cast<P##complex*>(a) : P##alloc_complex(n / 2 + 1);            \
      Plan p = P##plan_dft_r2c_1d(n, a, b, FFTW_MEASURE);                                            \
      if (!inPlace) P##free(b);                                                                      \
      P##free(a);                                                                                    \
      return p;                                                                                      \
    }                                                                                                \
    /* Half-complex to real; out of place the plan keeps its input, as wyq's inverse does. */        \
    static Plan realInv(int n, bool inPlace) {                                                       \
      auto* a = P##alloc_complex(n / 2 + 1);                                                         \
      auto* b = inPlace ? reinterpret_cast<T*>(a) : P##alloc_real(n);                                \
      Plan p = P##plan_dft_c2r_1d(n, a, b, FFTW_MEASURE | (inPlace ? 0 : FFTW_PRESERVE_INPUT));      \
      if (!inPlace) P##free(b);                                                                      \
      P##free(a);                                                                                    \
      return p;                                                                                      \
    }                                                                                                \
    static void runComplex(Plan p, void* in, void* out) {                                            \
      P##execute_dft(p, static_cast<P##complex*>(in), static_cast<P##complex*>(out));                \
    }                                                                                                \
    static void runReal(Plan p, void* in, void* out) {                                               \
      P##execute_dft_r2c(p, static_cast<T*>(in), static_cast<P##complex*>(out));                     \
    }                                                                                                \
    static void runRealInv(Plan p, void* in, void* out) {                                            \
      P##execute_dft_c2r(p, static_cast<P##complex*>(in), static_cast<T*>(out));                     \
    }                                                                                                \
  };
#ifdef WYQ_HAVE_FFTW3
// A precision not instantiated here falls back to the primary template, whose kHave is false.
WYQ_FFTW_PLANS(double, fftw_)
#endif
#ifdef WYQ_HAVE_FFTW3F
WYQ_FFTW_PLANS(float, fftwf_)
#endif
#undef WYQ_FFTW_PLANS
#endif

}  // namespace wyq::bench

#endif
