// The lagged pseudo-random generator the uniform and Gaussian generators, image noise and dither tables
// draw from: a subtract-with-borrow recurrence over three lagged words (lags 2 and 3, 18 subtracted on a
// borrow; the borrow follows the sign of the difference, not an unsigned overflow) added to a linear
// congruential word. 32-bit words use L32(v) = 69069 v + 1013904243, 64-bit words L64(v) =
// 6364136223846793005 v + 1442695040888963407. Integer arithmetic modulo the word size only, so every build
// draws the same sequence.
#ifndef WYQ_SIGNAL_GENERATE_LAGGED_H
#define WYQ_SIGNAL_GENERATE_LAGGED_H

#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace lagged {

constexpr uint32_t kLcgStart = 0x436CBAE9u;

constexpr uint32_t l32(uint32_t v) { return 69069u * v + 1013904243u; }
constexpr uint64_t l64(uint64_t v) { return 6364136223846793005ull * v + 1442695040888963407ull; }

// The words of a generator over W (uint32_t or uint64_t); swb[0] is the newest lagged word, borrow is 0 or
// all ones.
template <class W>
struct Core {
  W lcg;
  W swb[3];
  W borrow;
};

// One step; the value is the signed word.
template <class W>
inline std::make_signed_t<W> step(Core<W>& g) {
  using S = std::make_signed_t<W>;
  W t = g.swb[1] - g.swb[2] + g.borrow;
  if (static_cast<S>(t) < 0) {
    t -= 18;
    g.borrow = ~W(0);
  } else {
    g.borrow = 0;
  }
  g.swb[2] = g.swb[1];
  g.swb[1] = g.swb[0];
  g.swb[0] = t;
  g.lcg = sizeof(W) == 4 ? W(l32(static_cast<uint32_t>(g.lcg))) : W(l64(g.lcg));
  return static_cast<S>(t + g.lcg);
}

// Steps of a 32-bit generator in bulk, with the values step() gives, in two parts that a kernel may run
// apart: swb32 makes the subtract-with-borrow words of n steps into x, lcg32 then the values of those n
// steps from their words x into r (the generator's words must go through both, in the same order).
//
// The words go one after another, each needing the borrow of the one before: without a branch (its
// direction is a coin toss), and with the difference of the two lagged words formed before the borrow
// meets it, so that the chain from borrow to borrow is one addition and one shift (GCC would otherwise add
// the borrow first, a third operation on the chain); three steps a round, the words' names rotating
// instead of their values. The congruential words, which need nothing else, go a register of lanes at a
// time from the jump L(k + j) = A_j L(k) + C_j, so that their multiply chain stays out of the serial loop.
inline void swb32(Core<uint32_t>& g, uint32_t* x, int64_t n) {
  uint32_t w0 = g.swb[0], w1 = g.swb[1], w2 = g.swb[2], borrow = g.borrow;
  // The next word from the middle and the oldest one, into the oldest one's name.
  const auto next = [&borrow](uint32_t middle, uint32_t& oldest) {
    uint32_t d = middle - oldest;
    __asm__("" : "+r"(d));
    const uint32_t t = d + borrow;
    borrow = static_cast<uint32_t>(static_cast<int32_t>(t) >> 31);
    oldest = t - (borrow & 18u);
    return oldest;
  };
  int64_t i = 0;
  for (; i + 3 <= n; i += 3) {
    x[i] = next(w1, w2);      // newest w2, then w0, w1
    x[i + 1] = next(w0, w1);  // newest w1, then w2, w0
    x[i + 2] = next(w2, w0);  // newest w0, then w1, w2 again
  }
  for (; i < n; ++i) {
    x[i] = next(w1, w2);
    const uint32_t t = w2;
    w2 = w1, w1 = w0, w0 = t;
  }
  g.swb[0] = w0, g.swb[1] = w1, g.swb[2] = w2, g.borrow = borrow;
}
// The jumps of L32 by 1 ... 32 steps: L(k + j + 1) = a[j] L(k) + c[j].
struct Jumps32 {
  uint32_t a[32], c[32];
};
constexpr Jumps32 jumps32() {
  Jumps32 t{};
  uint32_t a = 1, c = 0;
  for (int j = 0; j < 32; ++j) {
    a *= 69069u, c = l32(c);
    t.a[j] = a, t.c[j] = c;
  }
  return t;
}
inline constexpr Jumps32 kJumps32 = jumps32();

inline void lcg32(Core<uint32_t>& g, const uint32_t* x, int32_t* r, int64_t n) {
  // Lane j of register k holds L(i + kN k + j + 1) for the round's first step i; four registers a round, so
  // that four multiply chains overlap.
  using V = simd::VU32;
  constexpr int kN = simd::Lanes<V>::kN, kK = 4;
  static_assert(kK * kN <= 32, "jumps of up to 32 steps");
  V l[kK];
  for (int k = 0; k < kK; ++k)
    l[k] = simd::load<V>(kJumps32.a + k * kN) * g.lcg + simd::load<V>(kJumps32.c + k * kN);
  const uint32_t aj = kJumps32.a[kK * kN - 1], cj = kJumps32.c[kK * kN - 1];
  const V a = simd::splat<V>(aj), c = simd::splat<V>(cj);
  int64_t i = 0;
  for (; i + kK * kN <= n; i += kK * kN) {
    for (int k = 0; k < kK; ++k) {
      simd::store(r + i + k * kN, simd::as<simd::VS32>(simd::load<V>(x + i + k * kN) + l[k]));
      l[k] = a * l[k] + c;
    }
  }
  // The last round's words one at a time from the word before them.
  uint32_t s = i == 0 ? g.lcg : static_cast<uint32_t>(r[i - 1]) - x[i - 1];
  for (; i < n; ++i) {
    s = l32(s);
    r[i] = static_cast<int32_t>(x[i] + s);
  }
  g.lcg = s;
}
inline void steps32(Core<uint32_t>& g, uint32_t* x, int32_t* r, int64_t n) {
  swb32(g, x, n);
  lcg32(g, x, r, n);
}

// The 32-bit generator seeded from one word: newest S, then L32(S), then L32(L32(S)), borrow set.
inline Core<uint32_t> seeded32(uint32_t seed) {
  const uint32_t w1 = l32(seed);
  return Core<uint32_t>{kLcgStart, {seed, w1, l32(w1)}, 0xFFFFFFFFu};
}

}  // namespace lagged
WYQ_NS_END

#endif
