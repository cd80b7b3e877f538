// The control block of the allocation probe (core_probe.cpp), looked up by tests with dlsym.
#ifndef WYQ_TESTS_FRAME_CORE_PROBE_H
#define WYQ_TESTS_FRAME_CORE_PROBE_H

#include <stdint.h>

enum WyqProbeMode { kProbePass = 0, kProbeFail = 1, kProbeToken = 2 };
enum WyqProbeFn { kProbeNone = 0, kProbeMalloc = 1, kProbeMallocL = 2, kProbeFree = 3 };

// Token mode answers every allocation with this address and allocates nothing, so that accepted byte
// counts of any size can be checked; the probe's free ignores it.
#define kProbeTokenPtr (reinterpret_cast<void*>(static_cast<uintptr_t>(0x7E57C0)))

struct WyqProbeState {
  int32_t mode;       // WyqProbeMode
  int32_t calls;      // calls of any of the three functions
  int32_t lastFn;     // WyqProbeFn of the last call
  int64_t lastBytes;  // byte count of the last allocation call
  void* lastFreed;    // argument of the last wyqFree
};

typedef WyqProbeState* (*WyqProbeStateFn)(void);

#endif
