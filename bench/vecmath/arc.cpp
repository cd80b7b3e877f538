// Arcsines and arccosines at every level against SLEEF: its 1.0-ulp forms for HA, its 3.5-ulp forms for LA
// and EP, on values spread over (-1, 1).
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

void registerArcCases() {
  WYQ_BENCH_VS_SLEEF_RANGE(Asin, asin, u10, u35, 0.999, 0.999);
  WYQ_BENCH_VS_SLEEF_RANGE(Acos, acos, u10, u35, 0.999, 0.999);
}

const CaseSource kArcCases(registerArcCases);

}  // namespace
}  // namespace wyq::bench
