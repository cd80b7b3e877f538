// Natural, decimal and one-plus logarithms at every level against SLEEF: its 1.0-ulp forms for HA, its
// 3.5-ulp logarithm for LA and EP (the decimal and one-plus logarithms have only 1.0-ulp forms).
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

void registerLogCases() {
  WYQ_BENCH_VS_SLEEF(Ln, log, u10, u35);
  WYQ_BENCH_VS_SLEEF(Log10, log10, u10, u10);
  WYQ_BENCH_VS_SLEEF(Log1p, log1p, u10, u10);
}

const CaseSource kLogCases(registerLogCases);

}  // namespace
}  // namespace wyq::bench
