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
constexpr bool kFftwDouble = true;
#else
constexpr bool kFftwDouble = false;
#endif
#ifdef WYQ_HAVE_FFTW3F
constexpr bool kFftwFloat = true;
#else
constexpr bool kFftwFloat = false;
#endif

#if defined(WYQ_HAVE_FFTW3) || defined(WYQ_HAVE_FFTW3F)
template <class T>
struct Fftw;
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
WYQ_FFTW_PEER(double, fftw_)
#endif
#ifdef WYQ_HAVE_FFTW3F
WYQ_FFTW_PEER(float, fftwf_)
#endif
#undef WYQ_FFTW_PEER
#endif

}  // namespace wyq::bench

#endif
