// Signal benchmarks: vector copy, move, fill and zero against the C library, and the elementwise kernels
// against plain loops.
#include <cstring>

#include "bench_support.h"
#include "wyq/wyqsignal.h"

namespace wyq::bench {

namespace {

using Convert16s32f = StatusCode (*)(const Wyq16s*, Wyq32f*, int32_t);

int32_t len(size_t bytes) { return static_cast<int32_t>(bytes); }

void copyMoveSet() {
  if (auto copy = wyqFunction<decltype(&wyqsCopy_8u)>("wyqsCopy_8u")) {
    registerPair(
        "Copy_8u", "memcpy",
        [=](size_t n) { return [=, s = buffer(0), d = buffer(1)] { copy(s, d, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(0), d = buffer(1)] { std::memcpy(d, s, n); }; });
  }
  // Overlapping ranges, the destination 64 bytes above the source: the copy must run backwards.
  if (auto move = wyqFunction<decltype(&wyqsMove_8u)>("wyqsMove_8u")) {
    registerPair(
        "Move_8u", "memmove",
        [=](size_t n) { return [=, s = buffer(0)] { move(s, s + 64, len(n)); }; },
        [=](size_t n) { return [=, s = buffer(0)] { std::memmove(s + 64, s, n); }; });
  }
  if (auto set = wyqFunction<decltype(&wyqsSet_8u)>("wyqsSet_8u")) {
    registerPair(
        "Set_8u", "memset",
        [=](size_t n) { return [=, d = buffer(1)] { set(0x5A, d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(1)] { std::memset(d, 0x5A, n); }; });
  }
  if (auto zero = wyqFunction<decltype(&wyqsZero_8u)>("wyqsZero_8u")) {
    registerPair(
        "Zero_8u", "memset",
        [=](size_t n) { return [=, d = buffer(1)] { zero(d, len(n)); }; },
        [=](size_t n) { return [=, d = buffer(1)] { std::memset(d, 0, n); }; });
  }
}

void conversions() {
  elementwiseVsLoop<Wyq32f, Wyq16s>(
      "Convert_16s32f", "wyqsConvert_16s32f",
      [](Convert16s32f f, const Wyq16s* s, Wyq32f* d, int32_t n) { f(s, d, n); },
      [](Wyq16s x) { return static_cast<Wyq32f>(x); });
}

}  // namespace

void registerCases() {
  copyMoveSet();
  conversions();
}

}  // namespace wyq::bench
