// Implementations behind the binding fixture's stubs. They are built like library code (hidden, build
// prefix) so that the stubs generated for them are the ones every deliverable gets.
#include <stdint.h>

#include "frame/export.h"

// Sixteen integer and ten floating arguments: on x86-64 the last integers and floats travel on the
// stack, on ia32 all of them do. Each argument is weighted by its position so that a shift or a lost
// argument changes the result.
extern "C" int64_t WYQ_FN(wyqxManyArgs)(int32_t a0, int64_t a1, int32_t a2, int64_t a3, int32_t a4,
                                        int64_t a5, int32_t a6, int64_t a7, double d0, float f1,
                                        double d2, float f3, double d4, float f5, double d6, float f7,
                                        double d8, float f9, int32_t a8, int64_t a9, int32_t a10,
                                        int64_t a11, int32_t a12, int64_t a13, int32_t a14,
                                        int64_t* out) {
  const int64_t ints[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14};
  const double fl[] = {d0, f1, d2, f3, d4, f5, d6, f7, d8, f9};
  int64_t s = 0;
  for (int i = 0; i < 15; ++i) s += ints[i] * (i + 1);
  for (int i = 0; i < 10; ++i) s += static_cast<int64_t>(fl[i]) * (100 + i);
  *out = s;
  return s ^ 0x5A5A5A5A5A5A5A5All;
}

// A 64-bit result travels in edx:eax on ia32: the stub must leave both alone.
extern "C" uint64_t WYQ_FN(wyqxReturnWide)(uint32_t hi, uint32_t lo) {
  return (static_cast<uint64_t>(hi) << 32) | lo;
}
