// Hyperbolic tangents and their inverses at every level against SLEEF: the tangent's 1.0-ulp form for HA
// and 3.5-ulp form for LA and EP on values up to past the saturation points; the inverse's only (1.0-ulp)
// form on values spread over (-1, 1).
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

void registerTanhCases() {
  WYQ_BENCH_VS_SLEEF_RANGE(Tanh, tanh, u10, u35, 12, 24);
  WYQ_BENCH_VS_SLEEF_RANGE(Atanh, atanh, u10, u10, 0.999, 0.999);
}

const CaseSource kTanhCases(registerTanhCases);

}  // namespace
}  // namespace wyq::bench
