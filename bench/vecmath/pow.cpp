// Powers against SLEEF of the same instruction set: the cube roots, inverse cube roots, two-thirds powers,
// float three-halves powers and hypotenuses against SLEEF's cube root, square root and hypotenuse; Pow at
// every level against pow u10 (and the float lowest level also against fastpow u3500, which SLEEF has only
// for float), Powx with an exponent that takes the general path (2.5) against pow u10 with the exponent
// broadcast, and the double three-halves powers against x times SLEEF's square root (u05 for HA, u35 for LA
// and EP). Bases in [0.5, 8], exponents in [-3, 3]: every result is ordinary.
#include <string>

#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_SLEEF)
using elementary::counts;
using elementary::loadReg;
using elementary::SleefReg;
using elementary::sleefName;
using elementary::source;
using elementary::storeReg;

// Bases in [0.5, 8], exponents in [-3, 3].
template <class T, class F>
void powVersusSleef(const std::string& name, const char* wyqName, const char* accuracy, F f) {
  elementary::binaryVersusSleef<T>(name, wyqName, accuracy, f, 0.5, 8, -3, 3);
}

template <class T, class F>
void powxVersusSleef(const std::string& name, const char* wyqName, F f) {
  using Fn = StatusCode (*)(const T*, T, T*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<T>) / sizeof(T);
  constexpr T y = T(2.5);
  registerPair(
      name, sleefName("u10"),
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(T));
        const T* x = source<T>(n, 0.5, 8);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        return [=] { fn(x, y, d, static_cast<int32_t>(n)); };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(T));
        const T* x = source<T>(n, 0.5, 8);
        T* d = reinterpret_cast<T*>(buffer(kFirstDestination));
        alignas(32) T ys[kW];
        for (T& v : ys) v = y;
        return [=] {
          const SleefReg<T> yv = loadReg(ys);
          for (size_t i = 0; i < n; i += kW) storeReg(d + i, f(loadReg(x + i), yv));
        };
      },
      elementary::ulpsCheck<T>(name, 1), counts<T>());
}

template <class F>
void pow3o2VersusSleef(const std::string& name, const char* wyqName, const char* accuracy, F sqrtF) {
  using Fn = StatusCode (*)(const double*, double*, int32_t);
  const Fn fn = wyqFunction<Fn>(wyqName);
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<double>) / sizeof(double);
  registerPair(
      name, std::string("x*") + sleefName(accuracy),
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(double));
        const double* x = source<double>(n, 0.5, 8);
        double* d = reinterpret_cast<double*>(buffer(kFirstDestination));
        return [=] { fn(x, d, static_cast<int32_t>(n)); };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(double));
        const double* x = source<double>(n, 0.5, 8);
        double* d = reinterpret_cast<double*>(buffer(kFirstDestination));
        return [=] {
          for (size_t i = 0; i < n; i += kW) {
            const SleefReg<double> v = loadReg(x + i);
            storeReg(d + i, v * sqrtF(v));
          }
        };
      },
      // The square root's units and the product's rounding half a unit.
      elementary::ulpsCheck<double>(name, elementary::sleefUlps(accuracy) + 0.5), counts<double>());
}
#endif

// The fixed powers of one type at its three levels (HA against SLEEF's u10 forms, LA and EP against u35),
// as compositions of SLEEF's cube root and square root, over [0.5, 8].
template <class T>
void fixedPowerCases(const char* type, const char* const (&levels)[3]) {
  using R = SleefReg<T>;
  constexpr bool F = sizeof(T) == 4;
  for (int k = 0; k < 3; ++k) {
    const std::string t = std::string(type) + "_" + levels[k];
    const bool ha = k == 0;
    auto cbrt = [ha](R x) -> R {
      if constexpr (F) return ha ? WYQ_SLEEF_F(cbrt, u10)(x) : WYQ_SLEEF_F(cbrt, u35)(x);
      else return ha ? WYQ_SLEEF_D(cbrt, u10)(x) : WYQ_SLEEF_D(cbrt, u35)(x);
    };
    const char* cu = ha ? "u10" : "u35";
    elementary::versusSleef<T>("Cbrt_" + t, ("wyqsCbrt_" + t).c_str(), cu, cbrt, 0.5, 8);
    elementary::versusSleef<T>("InvCbrt_" + t, ("wyqsInvCbrt_" + t).c_str(), cu,
                               [cbrt](R x) -> R { return T(1) / cbrt(x); }, 0.5, 8);
    elementary::versusSleef<T>("Pow2o3_" + t, ("wyqsPow2o3_" + t).c_str(), cu, [cbrt](R x) -> R {
      const R c = cbrt(x);
      return c * c;
    }, 0.5, 8);
    if constexpr (F) {
      elementary::versusSleef<T>("Pow3o2_" + t, ("wyqsPow3o2_" + t).c_str(), ha ? "x*u05" : "x*u35",
                                 [ha](R x) -> R {
                                   return x * (ha ? WYQ_SLEEF_F(sqrt, u05)(x) : WYQ_SLEEF_F(sqrt, u35)(x));
                                 }, 0.5, 8);
      powVersusSleef<T>("Hypot_" + t, ("wyqsHypot_" + t).c_str(), ha ? "u05" : "u35",
                        ha ? &WYQ_SLEEF_F(hypot, u05) : &WYQ_SLEEF_F(hypot, u35));
    } else {
      powVersusSleef<T>("Hypot_" + t, ("wyqsHypot_" + t).c_str(), ha ? "u05" : "u35",
                        ha ? &WYQ_SLEEF_D(hypot, u05) : &WYQ_SLEEF_D(hypot, u35));
    }
  }
}

void registerPowCases() {
#if defined(WYQ_HAVE_SLEEF)
  static const char* const k32[3] = {"A24", "A21", "A11"};
  static const char* const k64[3] = {"A53", "A50", "A26"};
  fixedPowerCases<float>("32f", k32);
  fixedPowerCases<double>("64f", k64);
  for (const char* l : {"A24", "A21", "A11"})
    powVersusSleef<float>(std::string("Pow_32f_") + l, (std::string("wyqsPow_32f_") + l).c_str(), "u10",
                          &WYQ_SLEEF_F(pow, u10));
  for (const char* l : {"A53", "A50", "A26"})
    powVersusSleef<double>(std::string("Pow_64f_") + l, (std::string("wyqsPow_64f_") + l).c_str(), "u10",
                           &WYQ_SLEEF_D(pow, u10));
  powVersusSleef<float>("Pow_32f_A11", "wyqsPow_32f_A11", "u3500", &WYQ_SLEEF_F(fastpow, u3500));
  for (const char* l : {"A24", "A21", "A11"})
    powxVersusSleef<float>(std::string("Powx_32f_") + l, (std::string("wyqsPowx_32f_") + l).c_str(),
                           &WYQ_SLEEF_F(pow, u10));
  for (const char* l : {"A53", "A50", "A26"})
    powxVersusSleef<double>(std::string("Powx_64f_") + l, (std::string("wyqsPowx_64f_") + l).c_str(),
                            &WYQ_SLEEF_D(pow, u10));
  pow3o2VersusSleef("Pow3o2_64f_A53", "wyqsPow3o2_64f_A53", "u05", &WYQ_SLEEF_D(sqrt, u05));
  pow3o2VersusSleef("Pow3o2_64f_A50", "wyqsPow3o2_64f_A50", "u35", &WYQ_SLEEF_D(sqrt, u35));
  pow3o2VersusSleef("Pow3o2_64f_A26", "wyqsPow3o2_64f_A26", "u35", &WYQ_SLEEF_D(sqrt, u35));
#else
  skip("Pow vs sleef", "SLEEF is not installed");
#endif
}

const CaseSource kPowCases(registerPowCases);

}  // namespace
}  // namespace wyq::bench
