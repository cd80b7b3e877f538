// Substring search, first and last occurrence, and its zero-terminated form.
//
// A pattern of m >= 2 bytes can start at the P = len - m + 1 positions 0 to len - m. A register of
// candidate positions [i, i + W) is filtered with two comparisons: the source bytes at i... with the
// pattern's first byte and those at i + m - 1... with its last byte; both registers end at or before
// i + W - 1 + m - 1 < P + m - 1 = len, inside the source. A position that passes has its middle bytes
// compared; a pattern of two bytes is decided by the filter alone. The candidates left over after the
// whole registers are taken by one register ending at the last candidate (the positions already tested
// masked off); fewer candidates than a 16-byte register are tested one by one.
#include <string.h>

#include "string/bytes.h"
#include "string/search/search.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

using namespace bytes;

struct Pattern {
  const uint8_t* s;  // source
  const uint8_t* p;  // pattern
  int32_t m;         // pattern length, >= 2

  // All ones in the lanes of the candidates [i, i + width of Vx) whose first and last bytes match, and
  // their bits.
  template <class Vx>
  WYQ_SIMD_INLINE auto candidateLanes(int32_t i) const {
    const Vx first = simd::splat<Vx>(p[0]), last = simd::splat<Vx>(p[m - 1]);
    return (load<Vx>(s + i) == first) & (load<Vx>(s + i + m - 1) == last);
  }
  template <class Vx>
  WYQ_SIMD_INLINE uint32_t candidates(int32_t i) const {
    return byteSignBits(candidateLanes<Vx>(i));
  }
  // Whether the pattern occurs at i, given that its first and last bytes do.
  WYQ_SIMD_INLINE bool middleMatches(int32_t i) const {
    return m <= 2 || firstDifference(s + i + 1, p + 1, m - 2, Raw{}) < 0;
  }
  WYQ_SIMD_INLINE bool matches(int32_t i) const {
    return s[i] == p[0] && s[i + m - 1] == p[m - 1] && middleMatches(i);
  }
  // The lowest (highest) candidate base + j of bits that matches in full, or -1.
  WYQ_SIMD_INLINE int32_t lowest(int32_t base, uint32_t bits) const {
    for (; bits; bits &= bits - 1)
      if (middleMatches(base + lowBit(bits))) return base + lowBit(bits);
    return -1;
  }
  WYQ_SIMD_INLINE int32_t highest(int32_t base, uint32_t bits) const {
    for (; bits; bits ^= 1u << highBit(bits))
      if (middleMatches(base + highBit(bits))) return base + highBit(bits);
    return -1;
  }
};

// First occurrence; Unroll registers of candidates a step in the main loop.
template <int Unroll>
int32_t findFirst(const uint8_t* s, int32_t len, const uint8_t* p, int32_t m) {
  const Pattern pat{s, p, m};
  const int32_t P = len - m + 1;
  int32_t i = 0;
  if constexpr (Unroll == 4) {
    for (; P - i >= 4 * kW; i += 4 * kW) {
      // One extraction of lane bits for the four registers while nothing is a candidate.
      const auto v0 = pat.candidateLanes<V>(i), v1 = pat.candidateLanes<V>(i + kW);
      const auto v2 = pat.candidateLanes<V>(i + 2 * kW), v3 = pat.candidateLanes<V>(i + 3 * kW);
      if (__builtin_expect(anyHit(v0, v1, v2, v3) == 0, 1)) continue;
      int32_t r;
      if ((r = pat.lowest(i, byteSignBits(v0))) >= 0 || (r = pat.lowest(i + kW, byteSignBits(v1))) >= 0 ||
          (r = pat.lowest(i + 2 * kW, byteSignBits(v2))) >= 0 || (r = pat.lowest(i + 3 * kW, byteSignBits(v3))) >= 0)
        return r;
    }
  }
  for (; P - i >= kW; i += kW)
    if (const int32_t r = pat.lowest(i, pat.candidates<V>(i)); r >= 0) return r;
  if (i == P) return -1;
  if (P >= kW) {
    const int32_t base = P - kW;
    return pat.lowest(base, pat.candidates<V>(base) & ~simd::allLanes(i - base));
  }
  if (kW > 16 && P >= 16) {
    if (const int32_t r = pat.lowest(0, pat.candidates<V16>(0)); r >= 0) return r;
    return pat.lowest(P - 16, pat.candidates<V16>(P - 16) & ~simd::allLanes(32 - P));
  }
  for (; i < P; ++i)
    if (pat.matches(i)) return i;
  return -1;
}

// Last occurrence: registers of candidates from the top down.
int32_t findLast(const uint8_t* s, int32_t len, const uint8_t* p, int32_t m) {
  const Pattern pat{s, p, m};
  const int32_t P = len - m + 1;
  int32_t hi = P;  // candidates [0, hi) remain
  for (; hi >= kW; hi -= kW)
    if (const int32_t r = pat.highest(hi - kW, pat.candidates<V>(hi - kW)); r >= 0) return r;
  if (hi == 0) return -1;
  if (P >= kW) return pat.highest(0, pat.candidates<V>(0) & simd::allLanes(hi));
  if (kW > 16 && P >= 16) {
    if (const int32_t r = pat.highest(P - 16, pat.candidates<V16>(P - 16)); r >= 0) return r;
    return pat.highest(0, pat.candidates<V16>(0) & simd::allLanes(P - 16));
  }
  for (int32_t i = hi - 1; i >= 0; --i)
    if (pat.matches(i)) return i;
  return -1;
}

template <int Unroll>
inline StatusCode findKernel(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index) {
  if (lenFind == 0 || lenFind > len) {
    *index = -1;
    return StatusOk;
  }
  if (lenFind == 1) return ownsFindC_8u(src, len, find[0], index);
  *index = findFirst<Unroll>(src, len, find, lenFind);
  return StatusOk;
}

}  // namespace

StatusCode ownsFind_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index) {
  return findKernel<1>(src, len, find, lenFind, index);
}

StatusCode ownsFind_8u_R4(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index) {
  return findKernel<4>(src, len, find, lenFind, index);
}

StatusCode ownsFindRev_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index) {
  if (lenFind == 0 || lenFind > len) {
    *index = -1;
    return StatusOk;
  }
  if (lenFind == 1) return ownsFindRevC_8u(src, len, find[0], index);
  *index = findLast(src, len, find, lenFind);
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsFind_8u)(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind,
                                         int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, find, lenFind, index)) return st;
  return len >= kFindUnrolledFrom ? ownsFind_8u_R4(src, len, find, lenFind, index)
                                  : ownsFind_8u(src, len, find, lenFind, index);
}
WYQ_CHECK_SIGNATURE(wyqsFind_8u);

extern "C" StatusCode WYQ_FN(wyqsFindRev_8u)(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind,
                                            int32_t* index) {
  if (const StatusCode st = checkSearch(src, len, find, lenFind, index)) return st;
  return ownsFindRev_8u(src, len, find, lenFind, index);
}
WYQ_CHECK_SIGNATURE(wyqsFindRev_8u);

// The lengths come from the C library's strlen (see wyqsFindC_Z_8u); a string longer than the int32 range
// is refused with ErrNegativeLength, the counted search's code for a length it cannot take.
extern "C" StatusCode WYQ_FN(wyqsFind_Z_8u)(const Wyq8u* src, const Wyq8u* find, int32_t* index) {
  if (!src || !find) return ErrNullPointer;
  if (!index) return ErrNullPointer;
  const size_t len = strlen(reinterpret_cast<const char*>(src));
  const size_t lenFind = strlen(reinterpret_cast<const char*>(find));
  if (len > static_cast<size_t>(INT32_MAX) || lenFind > static_cast<size_t>(INT32_MAX)) return ErrNegativeLength;
  return WYQ_FN(wyqsFind_8u)(src, static_cast<int32_t>(len), find, static_cast<int32_t>(lenFind), index);
}
WYQ_CHECK_SIGNATURE(wyqsFind_Z_8u);
