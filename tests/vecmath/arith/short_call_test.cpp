// Short calls of the arithmetic, division and reciprocal entries (up to 64 elements), whose frame leaves
// MXCSR unread at exit when the caller's word is the standard one and the inputs cannot raise more than
// the precision flag: such a call gives the default-state bits under every caller state and restores it,
// and a short call holding one element that does raise a flag (in either source, at any position) still
// returns with the five flags other than precision clear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;

namespace {

template <class T>
using Two = StatusCode (*)(const T*, const T*, T*, int32_t);
template <class T>
using One = StatusCode (*)(const T*, T*, int32_t);

// Every entry as a two-source call (the one-source ones ignore b).
template <class T>
struct Entry {
  const char* name;
  Two<T> two;
  One<T> one;
};
template <class T>
StatusCode callEntry(const Entry<T>& e, const T* a, const T* b, T* d, int32_t n) {
  return e.two ? e.two(a, b, d, n) : e.one(a, d, n);
}

const Entry<Wyq32f> kEntries32[] = {
    {"Add", wyqsAdd_32f_A24, nullptr},   {"Sub", wyqsSub_32f_A24, nullptr},   {"Mul", wyqsMul_32f_A24, nullptr},
    {"Sqr", nullptr, wyqsSqr_32f_A24},   {"DivA24", wyqsDiv_32f_A24, nullptr}, {"DivA21", wyqsDiv_32f_A21, nullptr},
    {"DivA11", wyqsDiv_32f_A11, nullptr}, {"InvA24", nullptr, wyqsInv_32f_A24}, {"InvA21", nullptr, wyqsInv_32f_A21},
    {"InvA11", nullptr, wyqsInv_32f_A11}};
const Entry<Wyq64f> kEntries64[] = {
    {"Add", wyqsAdd_64f_A53, nullptr},   {"Sub", wyqsSub_64f_A53, nullptr},   {"Mul", wyqsMul_64f_A53, nullptr},
    {"Sqr", nullptr, wyqsSqr_64f_A53},   {"DivA53", wyqsDiv_64f_A53, nullptr}, {"DivA50", wyqsDiv_64f_A50, nullptr},
    {"DivA26", wyqsDiv_64f_A26, nullptr}, {"InvA53", nullptr, wyqsInv_64f_A53}, {"InvA50", nullptr, wyqsInv_64f_A50},
    {"InvA26", nullptr, wyqsInv_64f_A26}};

// Moderate values: magnitudes in [1/64, 64), both signs.
template <class T>
std::vector<T> moderateValues(int n, uint64_t seed) {
  Rng r(seed);
  std::vector<T> v(n);
  for (T& x : v) x = static_cast<T>((1 + r.unit()) * std::ldexp(1.0, static_cast<int>(r.below(13)) - 6)) *
                     (r.below(2) ? T(-1) : T(1));
  return v;
}

template <class T>
void checkCallerStates(const Entry<T>& e) {
  SCOPED_TRACE(e.name);
  for (int n : {1, 3, 8, 16, 37, 64}) {
    SCOPED_TRACE(n);
    const std::vector<T> a = moderateValues<T>(n, 1 + n), b = moderateValues<T>(n, 100 + n);
    vm::expectEnvironmentIndependent<T>(n, [&](T* d) { return callEntry(e, a.data(), b.data(), d, n); });
  }
}

TEST(VmShortCalls, CallerStatesWithModerateInputs) {
  for (const auto& e : kEntries32) checkCallerStates(e);
  for (const auto& e : kEntries64) checkCallerStates(e);
}

// One element that raises a flag other than precision in at least one of the entries, placed in the
// first or the second source.
template <class T>
struct Raiser {
  const char* what;
  T x;
  bool second;
};
template <class T>
std::vector<Raiser<T>> raisers() {
  using L = std::numeric_limits<T>;
  const T tiny = sizeof(T) == 4 ? T(0x1p-70f) : T(0x1p-600);
  return {{"subnormal", L::denorm_min(), false}, {"subnormal in b", L::denorm_min(), true},
          {"huge", L::max(), false},             {"huge in b", L::max(), true},
          {"tiny", tiny, false},                 {"tiny in b", tiny, true},
          {"zero in b", T(0), true},             {"infinity in b", L::infinity(), true},
          {"signalling NaN", L::signaling_NaN(), false}};
}

template <class T>
void checkRaisers(const Entry<T>& e) {
  SCOPED_TRACE(e.name);
  for (const auto& r : raisers<T>())
    for (int n : {5, 16, 64})
      for (int at : {0, n / 2, n - 1}) {
        SCOPED_TRACE(::testing::Message() << r.what << ", n " << n << ", at " << at);
        std::vector<T> a = moderateValues<T>(n, 7), b = moderateValues<T>(n, 8), d(n);
        (r.second ? b : a)[at] = r.x;
        if (!r.second && e.two) b[at] = r.x == std::numeric_limits<T>::max() ? T(4) : T(0.25);
        const vm::AfterCall after = vm::underState(vm::kCallerStates[0], [&] {
          callEntry(e, a.data(), b.data(), d.data(), n);
        });
        EXPECT_TRUE(vm::stateRestored(vm::kCallerStates[0], after, vm::MxRule::Fixed));
      }
}

TEST(VmShortCalls, FlagsRaisedByOneElementAreCleared) {
  for (const auto& e : kEntries32) checkRaisers(e);
  for (const auto& e : kEntries64) checkRaisers(e);
}

}  // namespace
