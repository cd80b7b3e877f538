// The correlations' entries per element type (32f, 64f, 32fc, 64fc) for the benchmarks that race them:
// the exported names, the element's part type and whether it is complex.
#ifndef WYQ_BENCH_SIGNAL_CORR_ENTRY_H
#define WYQ_BENCH_SIGNAL_CORR_ENTRY_H

#include "bench_support.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

template <class T>
struct CorrEntry;
#define WYQ_CORR_ENTRY(T, t, P, e, cx)                                                                              \
  template <>                                                                                                       \
  struct CorrEntry<T> {                                                                                             \
    using Part = P;                                                                                                 \
    static constexpr const char* kT = #t;                                                                           \
    static constexpr ElemType kElem = e;                                                                            \
    static constexpr bool kCx = cx;                                                                                 \
    static auto autoCorr() { return wyqFunction<decltype(&wyqsAutoCorrNorm_##t)>("wyqsAutoCorrNorm_" #t); }       \
    static auto cross() { return wyqFunction<decltype(&wyqsCrossCorrNorm_##t)>("wyqsCrossCorrNorm_" #t); }        \
  };
WYQ_CORR_ENTRY(Wyq32f, 32f, float, Elem32f, false)
WYQ_CORR_ENTRY(Wyq64f, 64f, double, Elem64f, false)
WYQ_CORR_ENTRY(Wyq32fc, 32fc, float, Elem32fc, true)
WYQ_CORR_ENTRY(Wyq64fc, 64fc, double, Elem64fc, true)
#undef WYQ_CORR_ENTRY

}  // namespace wyq::bench

#endif
