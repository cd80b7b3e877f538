// The calling thread's floating-point registers, read and written directly for the environment tests of
// the vector-math kernels, and a table of caller states to run them under.
#ifndef WYQ_TESTS_VECMATH_FP_STATE_H
#define WYQ_TESTS_VECMATH_FP_STATE_H

#include <xmmintrin.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace wyq::test::vm {

inline uint32_t mxcsr() { return _mm_getcsr(); }
inline void setMxcsr(uint32_t w) { _mm_setcsr(w); }
inline uint16_t x87Control() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline void setX87Control(uint16_t cw) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw) : "memory"); }
inline uint16_t x87Status() {
  uint16_t sw;
  __asm__ volatile("fnstsw %0" : "=m"(sw));
  return sw;
}
// Raises the x87 precision flag (1/3 is inexact) without any unmasked trap.
inline void raiseX87Precision() {
  __asm__ volatile("fld1\n\tfld1\n\tfadd %%st(0), %%st(0)\n\tfadd %%st(1), %%st(0)\n\tfdivrp\n\tfstp %%st(0)"
                   :
                   :
                   : "memory");
}

// Whether the x87 register stack is empty: every tag "empty" and the top at 0 (the environment is stored
// and loaded back unchanged).
inline bool x87StackEmpty() {
  uint16_t env[14];
  __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(env));
  return env[4] == 0xFFFF && ((env[2] >> 11) & 7) == 0;
}

constexpr uint32_t kMxDefault = 0x1F80;
constexpr uint16_t kX87Default = 0x037F;

// A caller's state: MXCSR and x87 control word as the call finds them.
struct CallerState {
  const char* what;
  uint32_t mx;
  uint16_t cw;
};

inline const CallerState kCallerStates[] = {
    {"default", 0x1F80, 0x037F},
    {"default, overflow and precision flags set", 0x1FA8, 0x037F},
    {"flush-to-zero and denormals-are-zero", 0x9FC0, 0x037F},
    {"toward zero, overflow flag set", 0x7F88, 0x037F},
    {"upward", 0x5F80, 0x037F},
    {"every SSE exception unmasked", 0x0000, 0x037F},
    {"divide-by-zero unmasked, FZ on", 0x9D80, 0x037F},
    {"x87 exceptions unmasked, 53-bit precision", 0x1F80, 0x0260},
    {"x87 24-bit, rounding up", 0x1F80, 0x087F},
};

inline std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%04X", v);
  return b;
}

// Runs f() under the caller state and records the registers right after it, then puts the test's own
// default state back before anything else runs (the state may unmask exceptions).
struct AfterCall {
  uint32_t mx;
  uint16_t cw;
  uint16_t sw;
};
template <class F>
AfterCall underState(const CallerState& s, F&& f) {
  setX87Control(s.cw);
  setMxcsr(s.mx);
  f();
  AfterCall a{mxcsr(), x87Control(), x87Status()};
  setMxcsr(kMxDefault);
  setX87Control(kX87Default);
  return a;
}

}  // namespace wyq::test::vm

#endif
