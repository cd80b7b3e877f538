// Which builds this processor can run.
#ifndef WYQ_TESTS_SUPPORT_CPU_H
#define WYQ_TESTS_SUPPORT_CPU_H

#include <cstring>

namespace wyq::test {

// The instruction-set level of a build code: the second character (8 AVX2, 7 AVX, 5 SSE4.2, 6 SSSE3);
// codes outside the table (test-only builds) need nothing.
inline bool processorRuns(const char* code) {
  __builtin_cpu_init();
  switch (code[0] && code[1] ? code[1] : '\0') {
    case '8': return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                     __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                     __builtin_cpu_supports("popcnt");
    case '7': return __builtin_cpu_supports("avx") && __builtin_cpu_supports("popcnt");
    case '5': return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt");
    case '6': return __builtin_cpu_supports("ssse3");
    default: return true;
  }
}

}  // namespace wyq::test

#endif
