// The complex natural logarithm at every level against a SLEEF composite of the same instruction set:
// re = 0.5 log(x^2 + y^2), im = atan2(y, x) over whole registers of parts (deinterleaved through a small
// stack buffer), SLEEF's 1.0-ulp forms for HA and its 3.5-ulp forms for LA and EP. Sources: the shared
// buffers' moderate positive numbers read as complex elements.
#include "vecmath/elementary.h"

namespace wyq::bench {
namespace {

#if defined(WYQ_HAVE_SLEEF)
using namespace elementary;

template <class C, class Log, class Atan2>
void versusComposite(const std::string& name, const char* accuracy, Log logf, Atan2 atan2f) {
  using R = decltype(C{}.re);
  using Fn = StatusCode (*)(const C*, C*, int32_t);
  const Fn fn = wyqFunction<Fn>(("wyqs" + name).c_str());
  if (!fn) return;
  constexpr size_t kW = sizeof(SleefReg<R>) / sizeof(R);
  const Sizes sizes{1024 * sizeof(C), (size_t{1} << 20) * sizeof(C)};
  registerPair(
      name, sleefName(accuracy) + "_composite",
      [=](size_t bytes) {
        const C* s = reinterpret_cast<const C*>(buffer(0));
        C* d = reinterpret_cast<C*>(buffer(kFirstDestination));
        const auto n = static_cast<int32_t>(elementary::whole<kW>(bytes / sizeof(C)));
        return [=] { fn(s, d, n); };
      },
      [=](size_t bytes) {
        const size_t n = elementary::whole<kW>(bytes / sizeof(C));
        const C* s = reinterpret_cast<const C*>(buffer(0));
        C* d = reinterpret_cast<C*>(buffer(kFirstDestination));
        return [=] {
          alignas(32) R re[kW], im[kW];
          for (size_t i = 0; i < n; i += kW) {
            for (size_t j = 0; j < kW; ++j) re[j] = s[i + j].re, im[j] = s[i + j].im;
            const auto x = loadReg(re), y = loadReg(im);
            storeReg(re, logf(x * x + y * y));
            storeReg(im, atan2f(y, x));
            for (size_t j = 0; j < kW; ++j) d[i + j] = C{R(0.5) * re[j], im[j]};
          }
        };
      },
      // SLEEF's logarithm of x^2 + y^2 rounded first: half a unit of the sum moves a logarithm near zero by
      // many of its own units (measured up to 11 in 64f); 16.
      elementary::ulpsCheck<R>(name, elementary::sleefUlps(accuracy) + 16), sizes);
}

void registerComplexLnCases() {
  versusComposite<Wyq32fc>("Ln_32fc_A24", "u10", &WYQ_SLEEF_F(log, u10), &WYQ_SLEEF_F(atan2, u10));
  versusComposite<Wyq32fc>("Ln_32fc_A21", "u35", &WYQ_SLEEF_F(log, u35), &WYQ_SLEEF_F(atan2, u35));
  versusComposite<Wyq32fc>("Ln_32fc_A11", "u35", &WYQ_SLEEF_F(log, u35), &WYQ_SLEEF_F(atan2, u35));
  versusComposite<Wyq64fc>("Ln_64fc_A53", "u10", &WYQ_SLEEF_D(log, u10), &WYQ_SLEEF_D(atan2, u10));
  versusComposite<Wyq64fc>("Ln_64fc_A50", "u35", &WYQ_SLEEF_D(log, u35), &WYQ_SLEEF_D(atan2, u35));
  versusComposite<Wyq64fc>("Ln_64fc_A26", "u35", &WYQ_SLEEF_D(log, u35), &WYQ_SLEEF_D(atan2, u35));
}
#else
void registerComplexLnCases() { skip("complex Ln vs sleef", "SLEEF is not installed"); }
#endif

const CaseSource kComplexLnCases(registerComplexLnCases);

}  // namespace
}  // namespace wyq::bench
