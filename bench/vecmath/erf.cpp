// Error functions against SLEEF: erf against its 1.0-ulp form and erfc against its 1.5-ulp form (SLEEF's
// only ones) at every level, the normal distribution function against 0.5 erfc(-x / sqrt 2) from the
// same 1.5-ulp form. Arguments spread over [-5, 5] (32f) and [-7, 7] (64f); CdfNorm over [-12, 12] and
// [-37, 37], where no lane takes the rare-lane routine.
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_SLEEF)
template <class T>
void cdfNormCases(const char* type, const char* const (&levels)[3], double bound) {
  using R = elementary::SleefReg<T>;
  for (const char* level : levels) {
    const std::string t = std::string(type) + "_" + level;
    elementary::versusSleef<T>(
        "CdfNorm_" + t, ("wyqsCdfNorm_" + t).c_str(), "u15",
        [](R x) -> R {
          if constexpr (sizeof(T) == 4) return 0.5f * WYQ_SLEEF_F(erfc, u15)(x * -0.707106781f);
          else return 0.5 * WYQ_SLEEF_D(erfc, u15)(x * -0.70710678118654752);
        },
        -bound, bound);
  }
}
#endif

void registerErfCases() {
  WYQ_BENCH_VS_SLEEF_RANGE(Erf, erf, u10, u10, 5, 7);
  WYQ_BENCH_VS_SLEEF_RANGE(Erfc, erfc, u15, u15, 9, 26);
#if defined(WYQ_HAVE_SLEEF)
  static const char* const k32[3] = {"A24", "A21", "A11"};
  static const char* const k64[3] = {"A53", "A50", "A26"};
  cdfNormCases<float>("32f", k32, 12);
  cdfNormCases<double>("64f", k64, 37);
#else
  skip("CdfNorm vs sleef", "SLEEF is not installed");
#endif
}

const CaseSource kErfCases(registerErfCases);

}  // namespace
}  // namespace wyq::bench
