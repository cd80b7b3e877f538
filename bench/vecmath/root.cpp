// Square roots against SLEEF's 0.5-ulp (HA) and 3.5-ulp (LA, EP) forms; reciprocals and inverse square
// roots, which SLEEF lacks, against the plain loop (a division, a square root and a division) compiled for
// the build.
#include <cmath>

#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

template <class T>
void loops(const char* type, const char* const (&levels)[3]) {
  for (const char* level : levels) {
    const std::string t = std::string(type) + "_" + level;
    elementary::versusLoop<T>("Inv_" + t, ("wyqsInv_" + t).c_str(), [](T x) { return T(1) / x; });
    elementary::versusLoop<T>("InvSqrt_" + t, ("wyqsInvSqrt_" + t).c_str(), [](T x) { return T(1) / std::sqrt(x); });
  }
}

void registerRootCases() {
  WYQ_BENCH_VS_SLEEF(Sqrt, sqrt, u05, u35);
  static const char* const k32[3] = {"A24", "A21", "A11"};
  static const char* const k64[3] = {"A53", "A50", "A26"};
  loops<Wyq32f>("32f", k32);
  loops<Wyq64f>("64f", k64);
}

const CaseSource kRootCases(registerRootCases);

}  // namespace
}  // namespace wyq::bench
