// Hyperbolic sines and cosines and their inverses at every level against SLEEF: its 1.0-ulp forms for HA,
// its 3.5-ulp sine and cosine for LA and EP (the inverses have only 1.0-ulp forms). Sine and cosine on
// [-80, 80] (32f) and [-700, 700] (64f), the inverse sine on the shared moderate numbers, the inverse
// cosine on [1, 1000].
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

void registerHyperbolicCases() {
  WYQ_BENCH_VS_SLEEF_RANGE(Sinh, sinh, u10, u35, 80, 700);
  WYQ_BENCH_VS_SLEEF_RANGE(Cosh, cosh, u10, u35, 80, 700);
  WYQ_BENCH_VS_SLEEF(Asinh, asinh, u10, u10);
#if defined(WYQ_HAVE_SLEEF)
  using namespace elementary;
  versusSleef<float>("Acosh_32f_A24", "wyqsAcosh_32f_A24", "u10", &WYQ_SLEEF_F(acosh, u10), 1, 1000);
  versusSleef<float>("Acosh_32f_A11", "wyqsAcosh_32f_A11", "u10", &WYQ_SLEEF_F(acosh, u10), 1, 1000);
  versusSleef<double>("Acosh_64f_A53", "wyqsAcosh_64f_A53", "u10", &WYQ_SLEEF_D(acosh, u10), 1, 1000);
  versusSleef<double>("Acosh_64f_A50", "wyqsAcosh_64f_A50", "u10", &WYQ_SLEEF_D(acosh, u10), 1, 1000);
  versusSleef<double>("Acosh_64f_A26", "wyqsAcosh_64f_A26", "u10", &WYQ_SLEEF_D(acosh, u10), 1, 1000);
#else
  skip("Acosh vs sleef", "SLEEF is not installed");
#endif
}

const CaseSource kHyperbolicCases(registerHyperbolicCases);

}  // namespace
}  // namespace wyq::bench
