// Vector-math benchmarks: the complex modulus and argument at each accuracy against a plain loop of the
// C library's hypot and atan2, compiled with the same instruction-set flags as the build under test.
#include <cmath>
#include <string>

#include "bench_support.h"
#include "wyq/wyqvecmath.h"

namespace wyq::bench {
namespace {

template <class C, class R>
void modulusAndArgument(const char* type, const char* const (&levels)[3]) {
  using Fn = StatusCode (*)(const C*, R*, int32_t);
  for (const char* level : levels) {
    const std::string abs = std::string("wyqsAbs_") + type + "_" + level;
    const std::string arg = std::string("wyqsArg_") + type + "_" + level;
    elementwiseVsLoop<R, C>(
        abs.substr(4), abs.c_str(), [](Fn f, const C* s, R* d, int32_t n) { f(s, d, n); },
        [](C c) { return std::hypot(c.re, c.im); });
    elementwiseVsLoop<R, C>(
        arg.substr(4), arg.c_str(), [](Fn f, const C* s, R* d, int32_t n) { f(s, d, n); },
        [](C c) { return std::atan2(c.im, c.re); });
  }
}

}  // namespace

void registerCases() {
  static const char* const k32[3] = {"A24", "A21", "A11"};
  static const char* const k64[3] = {"A53", "A50", "A26"};
  modulusAndArgument<Wyq32fc, Wyq32f>("32fc", k32);
  modulusAndArgument<Wyq64fc, Wyq64f>("64fc", k64);
}

}  // namespace wyq::bench
