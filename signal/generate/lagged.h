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

WYQ_NS_BEGIN
namespace lagged {

constexpr uint32_t kLcgStart = 0x436CBAE9u;

inline uint32_t l32(uint32_t v) { return 69069u * v + 1013904243u; }
inline uint64_t l64(uint64_t v) { return 6364136223846793005ull * v + 1442695040888963407ull; }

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

// The 32-bit generator seeded from one word: newest S, then L32(S), then L32(L32(S)), borrow set.
inline Core<uint32_t> seeded32(uint32_t seed) {
  const uint32_t w1 = l32(seed);
  return Core<uint32_t>{kLcgStart, {seed, w1, l32(w1)}, 0xFFFFFFFFu};
}

}  // namespace lagged
WYQ_NS_END

#endif
