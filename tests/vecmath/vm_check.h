// Checks shared by the exported vector-math tests: the argument-test order of an entry, and the caller
// environment around a call (results as under the default state, the caller's state back afterwards).
#ifndef WYQ_TESTS_VECMATH_VM_CHECK_H
#define WYQ_TESTS_VECMATH_VM_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "vecmath/fp_state.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::vm {

// How a kernel variant treats MXCSR: fixed control bits (standard and directed variants), or only the
// exception masks forced (the caller's rounding, FZ and DAZ stay in force).
enum class MxRule { Fixed, MasksOnly };

// After a call from caller state s with MXCSR control bits `want` (Fixed) or masks only: the caller's
// MXCSR exactly when it had to be changed, else its flags 0-4 cleared (precision flag free); the x87
// control word back and its exception flags clear.
inline ::testing::AssertionResult stateRestored(const CallerState& s, const AfterCall& a, MxRule rule,
                                                uint32_t want = 0x1F80) {
  const bool changed = rule == MxRule::Fixed ? (s.mx & 0xFFC0) != want : (s.mx & 0x1F80) != 0x1F80;
  if (a.cw != s.cw) return ::testing::AssertionFailure() << "x87 control word " << hex(a.cw);
  if (a.sw & 0x3F) return ::testing::AssertionFailure() << "x87 flags left " << hex(a.sw);
  if (changed && a.mx != s.mx) return ::testing::AssertionFailure() << "MXCSR " << hex(a.mx) << " not restored";
  if (!changed && (a.mx & ~0x20u) != (s.mx & ~0x3Fu))
    return ::testing::AssertionFailure() << "MXCSR " << hex(a.mx) << " from " << hex(s.mx);
  return ::testing::AssertionSuccess();
}

// Runs call(dst) under every caller state; the outputs (n elements of T) must be the bits of the
// default-state outputs, the status the same, and the state restored by `rule`. States whose rounding or
// denormal modes a masks-only kernel keeps are skipped for that kernel.
template <class T, class Call>
void expectEnvironmentIndependent(size_t n, Call&& call, MxRule rule = MxRule::Fixed, uint32_t want = 0x1F80) {
  std::vector<T> ref(n), got(n);
  const StatusCode refSt = call(ref.data());
  for (const CallerState& s : kCallerStates) {
    if (rule == MxRule::MasksOnly && (s.mx & 0xE040) != 0) continue;
    SCOPED_TRACE(s.what);
    std::memset(static_cast<void*>(got.data()), 0xCD, n * sizeof(T));
    StatusCode st = 0;
    const AfterCall a = underState(s, [&] { st = call(got.data()); });
    EXPECT_EQ(st, refSt);
    EXPECT_EQ(std::memcmp(got.data(), ref.data(), n * sizeof(T)), 0);
    EXPECT_TRUE(stateRestored(s, a, rule, want));
  }
}

}  // namespace wyq::test::vm

#endif
