// The LZ77 matchers: the level driver, the greedy matcher (chained or single-probe) and the lazy matcher
// with its greedy fallback.
//
// A call runs in phases. Phase 1 stays 261 bytes before the source end, so that neither a match (up to 258
// bytes) nor the four-byte test at the current best length reads past it, and ends the call when more input
// is to come. Phase 2 (final calls) bounds every comparison by the bytes left; phase 3 writes the last
// bytes as literals. A call never leaves a decision pending: the next call starts from the position cell.
#include "compress/deflate/deflate.h"

WYQ_NS_BEGIN
namespace deflate {

namespace {

constexpr int32_t kNoReduce = 0x7FFFFFFF;

// loc_vec_match: the rows of levels 0 to 29.
constexpr DeflateLevelRow loc_vec_match[30] = {
    {0, 0, 0, 0},        {4, 8, 8, 8},         {4, 16, 16, 9},      {4, 16, 16, 12},     {48, 32, 32, 16},
    {32, 8, 32, 16},     {128, 8, 256, 16},    {144, 8, 256, 16},   {192, 32, 258, 128}, {256, 32, 258, 258},
    {0, 0, 0, 0},        {3, 7, 8, 258},       {3, 8, 16, 258},     {5, 8, 16, 258},     {16, 32, 32, 258},
    {24, 6, 32, 16},     {120, 7, 256, 16},    {140, 7, 256, 16},   {192, 32, 258, 128}, {512, 32, 258, 258},
    {0, 0, 0, 0},        {4, 8, 8, 258},       {4, 16, 16, 258},    {4, 16, 16, 258},    {16, 32, 32, 258},
    {32, 8, 32, 16},     {128, 8, 256, 16},    {144, 8, 256, 16},   {192, 32, 258, 128}, {512, 32, 258, 258},
};

struct Matcher {
  View v;
  int32_t* head;
  int32_t* chain;
  uint32_t hmask, wmask, winSize;
  uint8_t* outLit;
  uint16_t* outDist;
  DeflateFreqEntry* freqLit;
  DeflateFreqEntry* freqDist;
  int64_t written, capacity;

  bool free() const { return written < capacity; }
  uint8_t byte(int64_t p) const { return *v.cur(p); }

  void literal(int64_t p) {
    const uint8_t b = byte(p);
    outLit[written] = b;
    outDist[written] = 0;
    ++written;
    countLiteral(freqLit, b);
  }
  void match(uint32_t len, uint32_t d) {
    outLit[written] = static_cast<uint8_t>(len - 3);
    outDist[written] = static_cast<uint16_t>(d);
    ++written;
    countMatch(freqLit, freqDist, len, d);
  }

  // Enters p (its four bytes inside the source) into the chained tables; returns the previous head.
  WYQ_SIMD_INLINE int64_t enter(int64_t p) {
    const uint32_t h = hash4(v.cur(p)) & hmask;
    const int32_t c = head[h];
    chain[p & wmask] = c;
    head[h] = static_cast<int32_t>(p);
    return c;
  }
  void enterRange(int64_t from, int64_t to) {
    for (int64_t q = from; q <= to; ++q) enter(q);
  }
  // Starts the load of the head entry of q, a position entered one or two steps on (its four bytes inside
  // the source): the hash scatters the head reads, mostly outside the cache, and the walk of the current
  // position gives the load its time.
  WYQ_SIMD_INLINE void touchHead(int64_t q) const { __builtin_prefetch(head + (hash4(v.cur(q)) & hmask)); }

  // Walks the chain from candidate c for position p: at most `limit` candidates inside the window, each
  // first tested on the four bytes ending at the current best length, then counted up to `bound`. A count
  // of `nice` or more ends the walk; the first count of `good` or more cuts the limit to a quarter.
  WYQ_SIMD_INLINE uint32_t search(int64_t p, int64_t c, uint32_t best, int32_t limit, int32_t good, int32_t nice,
                                  uint32_t bound, int64_t& matchPos) const {
    const int32_t full = limit;
    const uint8_t* cur = v.cur(p);
    int32_t examined = 0;
    while (inWindow(c, p, winSize)) {
      ++examined;
      const int64_t next = chain[c & wmask];
      const uint8_t* cand = v.at(c);
      if (simd::ld<uint32_t>(cur + best - 3) == simd::ld<uint32_t>(cand + best - 3)) {
        const uint32_t count = matchLength(cur, cand, bound);
        if (count > best) {
          best = count;
          matchPos = c;
          if (static_cast<int32_t>(count) >= good && limit == full) limit = full >> 2;
          if (static_cast<int32_t>(count) >= nice) break;
        }
      }
      if (examined >= limit) break;
      c = next;
    }
    return best;
  }

  // The last positions of a final call: literals; a position with four bytes left is entered, the chain
  // entries of the last three are set outside every window unless they name a position of this call.
  void tail(int64_t& p) {
    const int64_t S = v.S, E = v.E;
    for (; p < E && free(); ++p) {
      literal(p);
      if (E - p >= 4) {
        enter(p);
      } else {
        int32_t& e = chain[p & wmask];
        if (!(e >= S && e <= p - 1)) e = -static_cast<int32_t>(winSize);
      }
    }
  }

  // Runs loop(m, q) on a copy m of the matcher and q of the position, then takes back the records written
  // and the position: the output pointers are byte pointers, so through the members every record's store
  // would make the compiler reload the tables and cursors from memory (nothing else of a matcher changes).
  template <class Loop>
  WYQ_SIMD_INLINE void onCopy(int64_t& p, Loop loop) {
    Matcher m = *this;
    int64_t q = p;
    loop(m, q);
    written = m.written;
    p = q;
  }

  // ---- greedy, chained --------------------------------------------------------------------------------

  // kAhead: the first phase, where at least 261 bytes follow p.
  template <bool kAhead>
  void greedyStep(int64_t& p, const DeflateLevelRow& row, int32_t good, uint32_t bound) {
    const int64_t c = enter(p);
    if (kAhead) touchHead(p + 2);
    int64_t pos = 0;
    const uint32_t best = search(p, c, 3, row.chainLimit, good, row.niceLength, bound, pos);
    if (best >= 4) {
      match(best, static_cast<uint32_t>(p - pos));
      if (static_cast<int32_t>(best) <= row.lazyLimit) enterRange(p + 1, p + best - 1);
      p += best;
    } else {
      literal(p);
      ++p;
    }
  }

  void greedy(int64_t& p, uint32_t n, const DeflateLevelRow& row, uint32_t flush) {
    const int64_t S = v.S, E = v.E;
    int64_t l1 = E - 261;
    if (flush < 2) {
      if (n == 261) l1 = E - 260;
      if (S >= l1) return;
    }
    onCopy(p, [&](Matcher& m, int64_t& q) {
      while (q < l1 && m.free()) m.greedyStep<true>(q, row, row.goodLength, kMaxMatch);
    });
    if (flush < 2) return;
    while (p < E - 3 && free()) {
      const int64_t left = E - 3 - p;
      greedyStep<false>(p, row, kNoReduce, left < kMaxMatch ? static_cast<uint32_t>(left) : kMaxMatch);
    }
    tail(p);
  }

  // ---- greedy, single probe ---------------------------------------------------------------------------

  // The rolling hash h of the position before p becomes that of p.
  WYQ_SIMD_INLINE void roll(uint32_t& h, int64_t p) const { h = ((h << 5) ^ byte(p + 2)) & hmask; }

  void probeStep(int64_t& p, uint32_t& h, uint32_t bound) {
    roll(h, p);
    const int64_t c = head[h];
    head[h] = static_cast<int32_t>(p);
    uint32_t count = 0;
    if (inWindow(c, p, winSize)) count = matchLength(v.cur(p), v.at(c), bound);
    if (count >= 3) {
      match(count, static_cast<uint32_t>(p - c));
      for (int64_t q = p + 1; q < p + count; ++q) {
        roll(h, q);
        head[h] = static_cast<int32_t>(q);
      }
      p += count;
    } else {
      literal(p);
      ++p;
    }
  }

  void singleProbe(int64_t& p, uint32_t n, uint32_t flush) {
    const int64_t E = v.E;
    uint32_t h = n >= 3 ? (static_cast<uint32_t>(byte(p)) << 5) ^ byte(p + 1) : 0;
    while (p < E - 260 && free()) probeStep(p, h, kMaxMatch);
    if (flush < 2) return;
    while (p < E - 2 && free()) {
      const int64_t left = E - 2 - p;
      probeStep(p, h, left < kMaxMatch ? static_cast<uint32_t>(left) : kMaxMatch);
    }
    for (; p < E && free(); ++p) literal(p);
  }

  // ---- lazy ---------------------------------------------------------------------------------------------

  struct Pending {
    uint32_t len = 0, dist = 0;
    uint8_t byte = 0;
  };

  // Writes the decision pending for p - 1: a match of 4 or more (its inner positions from p + 1 entered,
  // p moved past it) or a literal.
  void resolve(int64_t& p, Pending& t) {
    if (t.len >= 4) {
      enterRange(p + 1, p + t.len - 2);
      match(t.len, t.dist);
      p += t.len - 1;
    } else if (t.len > 0) {
      outLit[written] = t.byte;
      outDist[written] = 0;
      ++written;
      countLiteral(freqLit, t.byte);
    }
    t.len = 0;
  }

  // kAhead: as in greedyStep. The two positions after an emitted match are touched at its length modulo
  // 256 (a longer match touches positions it covers), which keeps their bytes before p + 259.
  template <bool kAhead>
  void lazyStep(int64_t& p, Pending& t, const DeflateLevelRow& row, uint32_t bound) {
    const int64_t c = enter(p);
    if (kAhead) touchHead(p + 2);
    int64_t pos = c;
    uint32_t best;
    if (static_cast<int32_t>(t.len) < row.lazyLimit) {
      best = t.len > 3 ? t.len : 3;
      const int32_t limit = static_cast<int32_t>(t.len) >= row.goodLength ? row.chainLimit >> 2 : row.chainLimit;
      if (limit > 0) best = search(p, c, best, limit, kNoReduce, row.niceLength, bound, pos);
    } else {
      best = t.len;
    }
    if (t.len > 1) {
      if (t.len >= best && t.len >= 4) {
        if (kAhead) {
          touchHead(p + (t.len & 0xFF) - 1);
          touchHead(p + (t.len & 0xFF));
        }
        enterRange(p + 1, p + t.len - 2);
        match(t.len, t.dist);
        p += t.len - 2;
        best = 0;
      } else {
        outLit[written] = t.byte;
        outDist[written] = 0;
        ++written;
        countLiteral(freqLit, t.byte);
      }
    }
    t.len = best;
    t.dist = static_cast<uint32_t>(p - pos);
    t.byte = byte(p);
    ++p;
  }

  void lazy(int64_t& p, const DeflateLevelRow& row, uint32_t flush) {
    const int64_t E = v.E;
    Pending t;
    onCopy(p, [&](Matcher& m, int64_t& q) {
      while (q < E - 261 && m.written < m.capacity - 1) m.lazyStep<true>(q, t, row, kMaxMatch);
    });
    if (flush < 2) {
      resolve(p, t);
      return;
    }
    while (p < E - 3 && written < capacity - 1) {
      const int64_t left = E - 3 - p;
      lazyStep<false>(p, t, row, left < kMaxMatch ? static_cast<uint32_t>(left) : kMaxMatch);
    }
    resolve(p, t);
    tail(p);
  }

  // The lazy matcher's greedy fallback (one record of room, or too little source for the lazy loop).
  void fallbackStep(int64_t& p, int32_t chainLimit, uint32_t bound) {
    const int64_t c = enter(p);
    int64_t pos = 0;
    const uint32_t best = search(p, c, 3, chainLimit, kNoReduce, static_cast<int32_t>(bound), bound, pos);
    if (best >= 4) {
      match(best, static_cast<uint32_t>(p - pos));
      enterRange(p + 1, p + best - 1);
      p += best;
    } else {
      literal(p);
      ++p;
    }
  }

  void fallback(int64_t& p, uint32_t n, int32_t chainLimit, uint32_t flush) {
    const int64_t E = v.E;
    int64_t bound = E - 261;
    uint32_t compare = kMaxMatch;
    if (flush < 2 && n == 261) bound = E - 260, compare = kMaxMatch - 1;
    while (p < bound && free()) fallbackStep(p, chainLimit, compare);
    if (flush < 2) return;
    while (p < E - 3 && free()) {
      const int64_t left = E - 3 - p;
      fallbackStep(p, chainLimit, left < kMaxMatch ? static_cast<uint32_t>(left) : kMaxMatch);
    }
    tail(p);
  }
};

enum class Kind { Greedy, Lazy };

template <Kind K>
StatusCode run(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* posCell, const Wyq8u* window, Wyq32u winSize,
               int32_t* head, int32_t* chain, Wyq32u hashSize, DeflateFreqEntry* freqLit, DeflateFreqEntry* freqDist,
               Wyq8u* lenOrLit, Wyq16u* dist, int32_t* capacity, const DeflateLevelRow* rowIn, Wyq32u flush) {
  if (!src || !srcLen || !posCell || !window || !head || !chain || !freqLit || !freqDist || !lenOrLit || !dist ||
      !capacity)
    return ErrNullPointer;
  if (!*src || !rowIn) return ErrNullPointer;
  if (!sizesValid(winSize, hashSize)) return ErrSize;
  const DeflateLevelRow row = *rowIn;
  if constexpr (K == Kind::Greedy) {
    if (row.chainLimit < 0 ||
        (row.chainLimit > 0 && (row.goodLength < 4 || row.niceLength < 4 || row.lazyLimit < 4)))
      return ErrBadArgument;
  } else {
    if (row.chainLimit <= 0 || row.goodLength < 4 || row.niceLength < 4 || row.lazyLimit < 4) return ErrBadArgument;
  }
  const uint32_t n = *srcLen;
  const bool chained = K == Kind::Lazy || row.chainLimit > 0;
  const int64_t S = rebase(*posCell, n, winSize, head, hashSize, chained ? chain : nullptr);
  if (S != static_cast<int32_t>(*posCell)) *posCell = static_cast<uint32_t>(S);

  Matcher m{{*src, window, S, S + callLength(n)}, head, chain, hashSize - 1, winSize - 1, winSize,
            lenOrLit, dist, freqLit, freqDist, 0, *capacity};
  int64_t p = S;
  if constexpr (K == Kind::Greedy) {
    if (row.chainLimit > 0) m.greedy(p, n, row, flush);
    else m.singleProbe(p, n, flush);
  } else {
    if (m.capacity >= 2 && S < m.v.E - 261) m.lazy(p, row, flush);
    else m.fallback(p, n, row.chainLimit, flush);
  }
  advance(src, srcLen, posCell, n, S, p);
  *capacity = static_cast<int32_t>(*capacity - m.written);
  return StatusOk;
}

}  // namespace

}  // namespace deflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::deflate;

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77Fast_8u)(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos,
                                                     const Wyq8u* window, Wyq32u winSize, int32_t* hashHead,
                                                     int32_t* hashPrev, Wyq32u hashSize, DeflateFreqEntry* freqLit,
                                                     DeflateFreqEntry* freqDist, Wyq8u* lenOrLit, Wyq16u* dist,
                                                     int32_t* capacity, const DeflateLevelRow* row, Wyq32u flush) {
  return run<Kind::Greedy>(src, srcLen, pos, window, winSize, hashHead, hashPrev, hashSize, freqLit, freqDist,
                           lenOrLit, dist, capacity, row, flush);
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77Fast_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77Slow_8u)(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos,
                                                     const Wyq8u* window, Wyq32u winSize, int32_t* hashHead,
                                                     int32_t* hashPrev, Wyq32u hashSize, DeflateFreqEntry* freqLit,
                                                     DeflateFreqEntry* freqDist, Wyq8u* lenOrLit, Wyq16u* dist,
                                                     int32_t* capacity, const DeflateLevelRow* row, Wyq32u flush) {
  return run<Kind::Lazy>(src, srcLen, pos, window, winSize, hashHead, hashPrev, hashSize, freqLit, freqDist,
                         lenOrLit, dist, capacity, row, flush);
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77Slow_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77_8u)(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window,
                                                 Wyq32u winSize, int32_t* hashHead, int32_t* hashPrev, Wyq32u hashSize,
                                                 DeflateFreqEntry* freqLit, DeflateFreqEntry* freqDist, Wyq8u* lenOrLit,
                                                 Wyq16u* dist, int32_t* capacity, int32_t level, Wyq32u flush) {
  if (level < 0 || level > 29) return ErrSize;
  const DeflateLevelRow row = loc_vec_match[level];
  if (level % 10 >= 5)
    return run<Kind::Lazy>(src, srcLen, pos, window, winSize, hashHead, hashPrev, hashSize, freqLit, freqDist,
                           lenOrLit, dist, capacity, &row, flush);
  return run<Kind::Greedy>(src, srcLen, pos, window, winSize, hashHead, hashPrev, hashSize, freqLit, freqDist,
                           lenOrLit, dist, capacity, &row, flush);
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77_8u);
