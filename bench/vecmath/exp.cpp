// Exponentials and exponentials minus one at every level against SLEEF's 1.0-ulp forms (SLEEF has no
// faster ones of these functions), on arguments spread over
// [-80, 80] (32f) and [-700, 700] (64f), where every result is normal.
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

void registerExpCases() {
  WYQ_BENCH_VS_SLEEF_RANGE(Exp, exp, u10, u10, 80, 700);
  WYQ_BENCH_VS_SLEEF_RANGE(Expm1, expm1, u10, u10, 80, 700);
}

const CaseSource kExpCases(registerExpCases);

}  // namespace
}  // namespace wyq::bench
