// Test side of the allocation probe: finds its control block in the process (the probe must have been
// loaded in place of the core library through LD_LIBRARY_PATH) and resets it per case.
#ifndef WYQ_TESTS_FRAME_PROBE_CLIENT_H
#define WYQ_TESTS_FRAME_PROBE_CLIENT_H

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "core_probe.h"

namespace wyq::test {

inline WyqProbeState* probe() {
  static WyqProbeState* s = [] {
    auto fn = reinterpret_cast<WyqProbeStateFn>(dlsym(RTLD_DEFAULT, "wyqProbeState"));
    return fn ? fn() : nullptr;
  }();
  return s;
}

// Resets the record and sets the answer mode; fails the test when the probe is not loaded.
inline WyqProbeState* resetProbe(int32_t mode) {
  WyqProbeState* p = probe();
  if (!p) {
    ADD_FAILURE() << "the core-library probe is not loaded (run with LD_LIBRARY_PATH set to its directory)";
    return nullptr;
  }
  *p = WyqProbeState{mode, 0, kProbeNone, -1, nullptr};
  return p;
}

}  // namespace wyq::test

#endif
