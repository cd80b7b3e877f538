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

namespace {

// Whether a[0, k) and b[0, k) agree: up to 16 bytes as two overlapping words (a candidate's middle is
// mostly short, and a vector comparison costs more to set up than this takes).
WYQ_SIMD_INLINE bool sameBytes(const uint8_t* a, const uint8_t* b, int32_t k) {
  if (k >= 8 && k <= 16)
    return ((ld<uint64_t>(a) ^ ld<uint64_t>(b)) | (ld<uint64_t>(a + k - 8) ^ ld<uint64_t>(b + k - 8))) == 0;
  if (k >= 4 && k < 8)
    return ((ld<uint32_t>(a) ^ ld<uint32_t>(b)) | (ld<uint32_t>(a + k - 4) ^ ld<uint32_t>(b + k - 4))) == 0;
  if (k < 4) return k <= 0 || (a[0] == b[0] && a[k >> 1] == b[k >> 1] && a[k - 1] == b[k - 1]);
  return firstDifference(a, b, k, Raw{}) < 0;
}

// One pass over a zero-terminated source for a pattern of 1 to kW nonzero bytes: the terminator test and
// the candidate filter (first and last pattern byte) of each register are made on the same loads.
//
// The source is read in whole registers at multiples of kW (the first two from s on where those reads lie
// in s's page), so nothing is touched on a page the string does not reach. A register holding no
// terminator proves the next one part of the string, which makes the last-byte load at a + m - 1 (ending
// before a + 2 * kW) and the middle comparison of a candidate (inside [a, a + kW + m - 1)) safe. A
// candidate straddling the terminator fails at the terminator itself, no pattern byte being zero. The
// four-register step reads a group of 4 * kW bytes at a multiple of 4 * kW (inside one page) and tests its
// terminators first.
struct TerminatedSearch {
  const uint8_t* s;  // source
  const uint8_t* p;  // pattern
  int32_t m;         // 1 to kW
  V first, last;     // p[0] and p[m - 1] in every lane

  bool found = false;
  size_t at = 0;      // the position found, or the source length
  size_t length = 0;  // with a position found: the source length where the scan saw it, else 0

  // Whether one of the candidates bits (bit k for the candidate at a + k) matches in full; sets the result.
  template <class Bits>
  WYQ_SIMD_INLINE bool take(const uint8_t* a, Bits bits) {
    for (; bits; bits &= bits - 1) {
      const uint8_t* q = a + lowBit(bits);
      if (sameBytes(q + 1, p + 1, m - 2)) {
        found = true;
        at = static_cast<size_t>(q - s);
        return true;
      }
    }
    return false;
  }
  // The register at a (a multiple of kW), valid the lanes at or after s; true once the result is known.
  WYQ_SIMD_INLINE bool block(const uint8_t* a, uint32_t valid) {
    const V x = load<V>(a);
    const uint32_t zeros = byteSignBits(x == V{}) & valid;
    uint32_t c = byteSignBits(x == first) & valid;
    if (zeros) {
      // Candidates j end before the terminator t: j + m - 1 < t, so inside this register.
      const int t = lowBit(zeros), room = t - (m - 1);
      c = room > 0 ? c & (byteSignBits(x == last) >> (m - 1)) & simd::allLanes(room) : 0;
      if (take(a, c)) length = static_cast<size_t>(a + t - s);
      else at = static_cast<size_t>(a + t - s);
      return true;
    }
    if (!take(a, c & byteSignBits(load<V>(a + m - 1) == last))) return false;
    // The next register is part of the string; its terminator, if it holds one, is the source's.
    if (const uint32_t z = byteSignBits(load<V>(a + kW) == V{})) length = static_cast<size_t>(a + kW + lowBit(z) - s);
    return true;
  }
  static bool headInPage(const uint8_t* s);
  bool head();
};

// Whether the head's reads, 3 * kW bytes from s, lie in s's page.
WYQ_SIMD_INLINE bool TerminatedSearch::headInPage(const uint8_t* s) {
  constexpr uintptr_t kPage = 4096;
  return (reinterpret_cast<uintptr_t>(s) & (kPage - 1)) <= kPage - 3 * kW;
}
// The first 2 * kW bytes, read from s on where they and the register after them lie in s's page: a short
// string is decided by one test of their joined bits. False when undecided (no terminator, no match in
// them).
WYQ_SIMD_INLINE bool TerminatedSearch::head() {
  const V x0 = load<V>(s), x1 = load<V>(s + kW);
  const uint64_t z = joinBits(byteSignBits(x0 == V{}), byteSignBits(x1 == V{}), kW);
  uint64_t c = joinBits(byteSignBits((x0 == first) & (load<V>(s + m - 1) == last)),
                        byteSignBits((x1 == first) & (load<V>(s + kW + m - 1) == last)), kW);
  if (z) {
    const int end = lowBit(z), room = end - (m - 1);  // candidates j < room end before the terminator
    c = room > 0 ? c & ((uint64_t{1} << room) - 1) : 0;
    if (take(s, c)) length = static_cast<size_t>(end);
    else at = static_cast<size_t>(end);
    return true;
  }
  if (!take(s, c)) return false;
  if (const uint32_t z2 = byteSignBits(load<V>(s + 2 * kW) == V{})) length = static_cast<size_t>(2 * kW + lowBit(z2));
  return true;
}

// The length of the zero-terminated string at s: the aligned register holding s and the next one tested
// here (a short string ends in them), the rest by the C library's strlen.
WYQ_SIMD_INLINE size_t terminatedLength(const uint8_t* s) {
  const size_t off = reinterpret_cast<uintptr_t>(s) & (kW - 1);
  const uint8_t* const a = s - off;
  if (const uint32_t z = byteSignBits(load<V>(a) == V{}) >> off) return static_cast<size_t>(lowBit(z));
  if (const uint32_t z = byteSignBits(load<V>(a + kW) == V{})) return kW - off + static_cast<size_t>(lowBit(z));
  return 2 * kW - off + strlen(reinterpret_cast<const char*>(a + 2 * kW));
}

WYQ_SIMD_INLINE void findTerminated(TerminatedSearch& f) {
  const bool inPage = TerminatedSearch::headInPage(f.s);
  if (inPage && f.head()) return;
  const uint8_t* const from = inPage ? f.s + 2 * kW : f.s;
  const uint8_t* a = from - (reinterpret_cast<uintptr_t>(from) & (kW - 1));
  uint32_t valid = simd::allLanes(kW) << (from - a);
  do {
    if (f.block(a, valid)) return;
    a += kW;
    valid = simd::allLanes(kW);
  } while (reinterpret_cast<uintptr_t>(a) & (4 * kW - 1));
  const int32_t d = f.m - 1;
  // Blocks of four registers first pass a cheaper test: none of their bytes is the pattern's first byte or
  // the terminator (min(x ^ first, x) has no zero byte), so no candidate starts in them and the string goes
  // on. A block that fails it and a run of blocks after it take the test of the first and last bytes,
  // which a first byte common in the source fails less often: a run of 8 blocks, twice as long each time
  // the block after a run fails too (up to 128), 8 again once a block passes.
  int32_t pairBlocks = 0, run = 8;
  for (;; a += 4 * kW) {
    if constexpr (kW == 16) {
      // The 16-byte builds take the cheaper test in a loop of its own, which keeps nothing of a block live
      // past it (their two-operand forms would copy every register), and two blocks a step from a multiple
      // of 8 * kW on (the pair inside one page).
      const auto h = [&](V x) { return simd::minOf(x ^ f.first, x); };
      const auto blockMin = [&](const uint8_t* q) {
        return simd::minOf(simd::minOf(h(load<V>(q)), h(load<V>(q + kW))),
                           simd::minOf(h(load<V>(q + 2 * kW)), h(load<V>(q + 3 * kW))));
      };
      const auto none = [&](const uint8_t* q) { return byteSignBits(blockMin(q) == V{}) == 0; };
      const auto noneOfTwo = [&](const uint8_t* q) {
        return byteSignBits(simd::minOf(blockMin(q), blockMin(q + 4 * kW)) == V{}) == 0;
      };
      if (pairBlocks == 0) {
        const uint8_t* const from = a;
        bool passed = true;
        if (reinterpret_cast<uintptr_t>(a) & (8 * kW - 1)) {
          passed = none(a);
          a += passed ? 4 * kW : 0;
        }
        if (passed) {
          while (__builtin_expect(noneOfTwo(a), 1)) a += 8 * kW;
          a += none(a) ? 4 * kW : 0;
        }
        if (a != from) run = 8;
        pairBlocks = run;
        run = run < 128 ? 2 * run : run;
      }
    }
    const V x0 = load<V>(a), x1 = load<V>(a + kW), x2 = load<V>(a + 2 * kW), x3 = load<V>(a + 3 * kW);
    if (kW == 32 && pairBlocks == 0) {
      const auto h = [&](V x) { return simd::minOf(x ^ f.first, x); };
      const V q = simd::minOf(simd::minOf(h(x0), h(x1)), simd::minOf(h(x2), h(x3)));
      if (__builtin_expect(byteSignBits(q == V{}) == 0, 1)) {
        run = 8;
        continue;
      }
      pairBlocks = run;
      run = run < 128 ? 2 * run : run;
    }
    --pairBlocks;
    const V low = simd::minOf(simd::minOf(x0, x1), simd::minOf(x2, x3));
    if (__builtin_expect(byteSignBits(low == V{}) != 0, 0)) {
      for (int k = 0; k < 3; ++k)
        if (f.block(a + k * kW, simd::allLanes(kW))) return;
      f.block(a + 3 * kW, simd::allLanes(kW));  // holds the terminator
      return;
    }
    const auto c0 = (x0 == f.first) & (load<V>(a + d) == f.last);
    const auto c1 = (x1 == f.first) & (load<V>(a + kW + d) == f.last);
    const auto c2 = (x2 == f.first) & (load<V>(a + 2 * kW + d) == f.last);
    const auto c3 = (x3 == f.first) & (load<V>(a + 3 * kW + d) == f.last);
    if (__builtin_expect(anyHit(c0, c1, c2, c3) == 0, 1)) continue;
    if (f.take(a, byteSignBits(c0)) || f.take(a + kW, byteSignBits(c1)) || f.take(a + 2 * kW, byteSignBits(c2)) ||
        f.take(a + 3 * kW, byteSignBits(c3)))
      return;
  }
}

}  // namespace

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

// A string longer than the int32 range is refused with ErrNegativeLength (the counted search's code for a
// length it cannot take), wherever the pattern occurs: after a match the rest of the source is measured.
// Patterns longer than a register are searched in two passes, the lengths first (the C library's strlen,
// see wyqsFindC_Z_8u), then the counted search.
// The aligned reads of the terminated scans pass the bounds of the caller's allocation (never a page the
// string does not reach), so the address checker is kept off this entry.
extern "C" __attribute__((no_sanitize_address)) StatusCode WYQ_FN(wyqsFind_Z_8u)(const Wyq8u* src,
                                                                                const Wyq8u* find,
                                                                                int32_t* index) {
  if (!src || !find) return ErrNullPointer;
  if (!index) return ErrNullPointer;
  const size_t lenFind = terminatedLength(find);
  if (lenFind >= 1 && lenFind <= static_cast<size_t>(kW)) {
    TerminatedSearch f{src, find, static_cast<int32_t>(lenFind), simd::splat<V>(find[0]),
                       simd::splat<V>(find[lenFind - 1])};
    findTerminated(f);
    const size_t len = !f.found ? f.at : f.length ? f.length : f.at + lenFind + terminatedLength(src + f.at + lenFind);
    if (len > static_cast<size_t>(INT32_MAX)) return ErrNegativeLength;
    *index = f.found ? static_cast<int32_t>(f.at) : -1;
    return StatusOk;
  }
  const size_t len = strlen(reinterpret_cast<const char*>(src));
  if (len > static_cast<size_t>(INT32_MAX) || lenFind > static_cast<size_t>(INT32_MAX)) return ErrNegativeLength;
  return WYQ_FN(wyqsFind_8u)(src, static_cast<int32_t>(len), find, static_cast<int32_t>(lenFind), index);
}
WYQ_CHECK_SIGNATURE(wyqsFind_Z_8u);
