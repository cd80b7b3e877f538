// Shared by the tests of the vector layer: the widths this build has for a lane type, lane data with the
// edge values mixed in, the rounding modes, and a runner that applies an operation to arrays register by
// register and pack by pack and compares every lane with a scalar definition.
//
//   forWidths<float>([](auto tag) {
//     using V = typename decltype(tag)::type;      // Vec<float, 16>, then Vec<float, 32> in AVX builds
//     expectLanes<V>(Match::Bits, [](auto a) { return absBits(a); }, [](float x) { ... }, n, a.data());
//   });
#ifndef WYQ_TESTS_SIMD_INTERNAL_SIMD_CHECK_H
#define WYQ_TESTS_SIMD_INTERNAL_SIMD_CHECK_H

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "simd/simd.h"
#include "support/compare.h"
#include "support/random.h"

namespace wyq::test::simd_check {

using namespace wyq::WYQ_CODE::simd;

template <class V>
struct Tag {
  using type = V;
};

// The width of this build's register for lanes T: floating lanes have 32 bytes in the AVX and AVX2
// builds, integer lanes only in AVX2.
template <class T>
constexpr int kRegisterBytes = std::is_floating_point_v<T> ? kFloatBytes : kIntBytes;

// f(Tag<Vec<T, 16>>{}) in every build, then f(Tag<Vec<T, 32>>{}) where the build's register for T is
// 32 bytes (the 32-byte forms are not even instantiated elsewhere).
template <class T, class F>
void forWidths(F&& f) {
  f(Tag<Vec<T, 16>>{});
  if constexpr (kRegisterBytes<T> == 32) f(Tag<Vec<T, 32>>{});
}

// Registers per pack in the runner: three, so that a pack is not a power of two registers.
constexpr int kPackRegs = 3;
// Lane counts of test arrays are multiples of this: a whole number of packs of three registers of
// 2, 4, 8, 16 or 32 lanes.
constexpr size_t kBlock = 96;
inline size_t roundUpToBlock(size_t n) { return (n + kBlock - 1) / kBlock * kBlock; }

// Values of T from uniformly random bits: for floats every exponent, subnormals, infinities and NaNs.
template <class T>
T randomBits(Rng& r) {
  if constexpr (sizeof(T) == 8) {
    return __builtin_bit_cast(T, r.next());
  } else {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>;
    return __builtin_bit_cast(T, static_cast<U>(r.next()));
  }
}

// The edge values of T, then random values (an eighth of them edge values, a quarter from random bits)
// up to at least n, the count a multiple of kBlock.
template <class T>
std::vector<T> laneData(size_t n, uint64_t seed) {
  std::vector<T> v = edgeValues<T>();
  const size_t total = roundUpToBlock(v.size() > n ? v.size() : n);
  std::vector<T> rnd = randomVector<T>(total, seed, 0.125);
  Rng r(seed ^ 0x5EEDull);
  for (size_t i = v.size(); i < total; ++i) v.push_back(r.below(4) == 0 ? randomBits<T>(r) : rnd[i]);
  return v;
}

// Every ordered pair of edge values of T, then random pairs as laneData draws them; a and b have the same
// length, a multiple of kBlock.
template <class T>
void pairData(std::vector<T>& a, std::vector<T>& b, size_t randomPairs, uint64_t seed) {
  const std::vector<T>& e = edgeValues<T>();
  a.clear(), b.clear();
  for (T x : e)
    for (T y : e) a.push_back(x), b.push_back(y);
  const size_t need = roundUpToBlock(a.size() + randomPairs) - a.size();
  // laneData starts with the edge values; the pairs take what follows them.
  const std::vector<T> ra = laneData<T>(e.size() + need, seed), rb = laneData<T>(e.size() + need, seed + 1);
  for (size_t i = 0; i < need; ++i) a.push_back(ra[e.size() + i]), b.push_back(rb[e.size() + i]);
}

// A lane value for messages: floats in hex and by their bits, integers in decimal.
template <class T>
std::string show(T x) {
  char buf[64];
  if constexpr (std::is_floating_point_v<T>) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof x);
    std::snprintf(buf, sizeof buf, "%a [0x%0*" PRIx64 "]", static_cast<double>(x), static_cast<int>(2 * sizeof x),
                  bits);
  } else if constexpr (std::is_signed_v<T>) {
    std::snprintf(buf, sizeof buf, "%" PRId64, static_cast<int64_t>(x));
  } else {
    std::snprintf(buf, sizeof buf, "%" PRIu64, static_cast<uint64_t>(x));
  }
  return buf;
}

enum class Match {
  Bits,    // the same bits, NaN payloads included
  Values,  // the same bits, except that any NaN matches any NaN
};

// Compares got with want over n lanes; on a difference names it and the inputs of its lane.
template <class Out, class... In>
void expectSame(Match m, const Out* got, const Out* want, size_t n, const std::string& what, const In*... in) {
  const ::testing::AssertionResult r = m == Match::Bits ? equalBits(got, want, n) : equalValues(got, want, n);
  if (r) return;
  size_t i = 0;
  while (i < n && (m == Match::Bits ? bool(equalBits(got + i, want + i, 1)) : bool(equalValues(got + i, want + i, 1))))
    ++i;
  std::string inputs;
  ((inputs += (inputs.empty() ? "" : ", ") + show(in[i])), ...);
  ADD_FAILURE() << what << ": " << r.message() << "; inputs of lane " << i << ": " << inputs;
}

template <class V, int K, class T>
Pack<V, K> packAt(const T* p) {
  Pack<V, K> r;
  loadPack(p, r);
  return r;
}

enum class Forms { Registers, RegistersAndPacks };

// Applies fn (a generic callable of vectors, the same form for registers and packs) to n lanes of the
// inputs, register by register and then (for an operation the layer lifts) pack by pack, and compares
// each lane with ref(lane inputs...). The inputs' lanes all have the size of V's; V fixes the width.
template <class V, Forms F = Forms::RegistersAndPacks, class Fn, class Ref, class... In>
void expectLanes(Match m, Fn fn, Ref ref, size_t n, const In*... in) {
  constexpr int B = sizeof(V);
  using R = decltype(fn(Vec<In, B>{}...));
  using Out = typename Lanes<R>::T;
  constexpr size_t L = Lanes<R>::kN;
  static_assert(((sizeof(In) == sizeof(Out)) && ...), "lane by lane");
  ASSERT_EQ(n % (kPackRegs * L), 0u);
  std::vector<Out> want(n), got(n);
  for (size_t i = 0; i < n; ++i) want[i] = ref(in[i]...);
  for (size_t i = 0; i < n; i += L) store(got.data() + i, fn(load<Vec<In, B>>(in + i)...));
  expectSame(m, got.data(), want.data(), n, std::to_string(B) + "-byte registers", in...);
  if constexpr (F == Forms::RegistersAndPacks) {
    std::memset(got.data(), 0xA5, n * sizeof(Out));
    for (size_t i = 0; i < n; i += kPackRegs * L)
      storePack(got.data() + i, fn(packAt<Vec<In, B>, kPackRegs>(in + i)...));
    expectSame(m, got.data(), want.data(), n,
               "packs of " + std::to_string(kPackRegs) + " " + std::to_string(B) + "-byte registers", in...);
  }
}

// The MXCSR rounding modes, and a scope that runs code under one of them (the rest of MXCSR kept).
struct RoundingMode {
  const char* name;
  uint32_t bits;  // MXCSR.RC, bits 13-14
};
inline constexpr RoundingMode kRoundingModes[] = {
    {"to nearest", 0x0000}, {"down", 0x2000}, {"up", 0x4000}, {"toward zero", 0x6000}};

// Runs f() with MXCSR's rounding field set to mode; the barriers keep the loads and stores of f's data
// (and so the arithmetic between them) inside the change.
template <class F>
void underMode(const RoundingMode& mode, F&& f) {
  const uint32_t saved = _mm_getcsr();
  _mm_setcsr((saved & ~0x6000u) | mode.bits);
  memoryBarrier();
  f();
  memoryBarrier();
  _mm_setcsr(saved);
}

}  // namespace wyq::test::simd_check

#endif
