// A stand-in for libwyqcore.so.1 (same SONAME, built into its own directory): the real core library with
// its three allocation entries wrapped, so that a test run with LD_LIBRARY_PATH pointing here sees which
// allocation function a deliverable called and with what byte count, and can make it fail.
//
// wyqcore.cpp is compiled into this library with its allocation entries renamed to wyqProbeReal*.
#include <stdint.h>

#include "core_probe.h"

extern "C" void* wyqProbeRealMalloc(int32_t bytes);
extern "C" void* wyqProbeRealMalloc_L(intptr_t bytes);
extern "C" void wyqProbeRealFree(void* ptr);

namespace {
WyqProbeState g_state = {kProbePass, 0, kProbeNone, 0, nullptr};
}

#define PROBE_API extern "C" __attribute__((visibility("default")))

PROBE_API WyqProbeState* wyqProbeState(void) { return &g_state; }

namespace {
// Records an allocation call; true when the real allocator is to answer it.
bool record(int32_t fn, int64_t bytes) {
  ++g_state.calls;
  g_state.lastFn = fn;
  g_state.lastBytes = bytes;
  return g_state.mode == kProbePass;
}
void* stand_in() { return g_state.mode == kProbeToken ? kProbeTokenPtr : nullptr; }
}  // namespace

PROBE_API void* wyqMalloc(int32_t bytes) {
  return record(kProbeMalloc, bytes) ? wyqProbeRealMalloc(bytes) : stand_in();
}

PROBE_API void* wyqMalloc_L(intptr_t bytes) {
  return record(kProbeMallocL, bytes) ? wyqProbeRealMalloc_L(bytes) : stand_in();
}

PROBE_API void wyqFree(void* ptr) {
  ++g_state.calls;
  g_state.lastFn = kProbeFree;
  g_state.lastFreed = ptr;
  if (ptr != kProbeTokenPtr) wyqProbeRealFree(ptr);
}
