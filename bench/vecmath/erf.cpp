// Error functions against SLEEF: erf against its 1.0-ulp form and erfc against its 1.5-ulp form (SLEEF's
// only ones) at every level, the normal distribution function against 0.5 erfc(-x / sqrt 2) from the
// same 1.5-ulp form. Arguments spread over [-5, 5] (32f) and [-7, 7] (64f); CdfNorm over [-12, 12] and
// [-37, 37], where no lane takes the rare-lane routine. The inverses have no rival: ErfInv over (-1, 1),
// ErfcInv over (0, 2) and CdfNormInv over (0, 1) are measured against the same level's Erf over [-5, 5]
// ([-7, 7] in 64f), a throughput ratio only.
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
        // The argument x / sqrt 2 rounded to T moves erfc(z) by up to 2 z^2 half-units relative in the
        // tail: z^2 units of the result and as much again for the constant's rounding (measured 97 in 32f
        // at |x| 12, 1380 in 64f at |x| 37).
        -bound, bound, 4 * (bound * bound / 2));
  }
}
#endif

// Each level of an inverse against the Erf entry of the same type and level.
template <class T>
void inverseCases(const char* func, const char* type, const char* const (&levels)[3], double lo, double hi,
                  double erfBound) {
  for (const char* level : levels) {
    const std::string t = std::string(type) + "_" + level;
    const auto inv = wyqFunction<elementary::Unary<T>>(("wyqs" + std::string(func) + "_" + t).c_str());
    const auto erf = wyqFunction<elementary::Unary<T>>(("wyqsErf_" + t).c_str());
    if (!inv || !erf) continue;
    auto side = [](elementary::Unary<T> f, double a, double b) {
      return [=](size_t bytes) {
        const auto n = static_cast<int32_t>(bytes / sizeof(T));
        const T* s = elementary::source<T>(bytes / sizeof(T), a, b);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] { f(s, d, n); };
      };
    };
    // Unchecked: the "rival" is another function on other inputs (wyq's own Erf), a throughput ratio only.
    registerPair(std::string(func) + "_" + t, "Erf_" + t, side(inv, lo, hi), side(erf, -erfBound, erfBound),
                 Verify{}, elementary::counts<T>());
  }
}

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
  static const char* const kF[3] = {"A24", "A21", "A11"};
  static const char* const kD[3] = {"A53", "A50", "A26"};
  const double kOpenBelow1 = 1 - 0x1p-24;
  for (const auto& [func, lo, hi] : {std::tuple<const char*, double, double>{"ErfInv", -kOpenBelow1, kOpenBelow1},
                                     {"ErfcInv", 0x1p-24, 2 - 0x1p-23},
                                     {"CdfNormInv", 0x1p-24, kOpenBelow1}}) {
    inverseCases<float>(func, "32f", kF, lo, hi, 5);
    inverseCases<double>(func, "64f", kD, lo, hi, 7);
  }
}

const CaseSource kErfCases(registerErfCases);

}  // namespace
}  // namespace wyq::bench
