// The one-pass fastest encoder and its statistics: one probe of the head table per position, matches of 4
// or more, only the first three inner positions of a match indexed, each record coded at once.
//
// Phase 1 keeps 8 bytes of room and 258 bytes of source in hand, so that a record (at most 48 bits, with
// fewer than 16 pending) needs no room test. Near the end of the room a record is coded only when the
// bits the room cannot take are no more than the 16 the cell carries (a match that does not fit is sent
// as a literal): a call that the room ends leaves the cells at a record boundary with at most 16 bits
// pending, and the next call goes on from there, with any room.
#include "compress/deflate/deflate.h"

WYQ_NS_BEGIN
namespace deflate {

namespace {

struct Prober {
  View v;
  int32_t* head;
  uint32_t hmask, winSize;

  // The candidate of p: a match length of 4 or more up to bound (0: none) at distance p - c; slot is p's
  // head entry, to be set to p once the record is taken.
  WYQ_SIMD_INLINE uint32_t probe(int64_t p, uint32_t bound, bool tryMatch, uint32_t& slot, int64_t& c) const {
    const uint8_t* cur = v.cur(p);
    slot = hash4(cur) & hmask;
    c = head[slot];
    if (!tryMatch || !inWindow(c, p, winSize)) return 0;
    const uint8_t* cand = v.at(c);
    if (simd::ld<uint32_t>(cur) != simd::ld<uint32_t>(cand)) return 0;
    return 4 + matchLength(cur + 4, cand + 4, bound - 4);
  }
  // The records from p while p < E - 258, the statistics pass's main loop, each passed to record(p, len,
  // c) once it is taken (len 0: a literal). The entry of p + 1 is loaded with p's, before p's record is
  // known: after a literal, which sets only p's entry, it is the entry the next probe reads (p itself when
  // the two slots are one), so that the probe after a literal does not wait for the table. (The encoder's
  // loop, with its accumulator in registers as well, measured slower this way.)
  template <class Record>
  WYQ_SIMD_INLINE void records(int64_t& p, Record record) const {
    const int64_t end = v.E - 258;
    if (p >= end) return;
    uint32_t slot = hash4(v.cur(p)) & hmask;
    int64_t c = head[slot];
    for (;;) {
      const uint8_t* cur = v.cur(p);
      const uint32_t nextSlot = hash4(cur + 1) & hmask;
      const int64_t nextC = head[nextSlot];
      uint32_t len = 0;
      if (inWindow(c, p, winSize)) {
        const uint8_t* cand = v.at(c);
        if (simd::ld<uint32_t>(cur) == simd::ld<uint32_t>(cand))
          len = 4 + matchLength(cur + 4, cand + 4, kMaxMatch - 4);
      }
      take<true>(p, slot, len);
      record(p, len, c);
      if (len) {
        p += len;
        if (p >= end) return;
        slot = hash4(v.cur(p)) & hmask;
        c = head[slot];
      } else {
        c = nextSlot == slot ? p : nextC;
        slot = nextSlot;
        if (++p >= end) return;
      }
    }
  }
  // Takes the record of p: the head entry, and for a match its first three inner positions that have
  // four bytes of source (kBulk: p is below E - 258, where all three have).
  template <bool kBulk = false>
  WYQ_SIMD_INLINE void take(int64_t p, uint32_t slot, uint32_t len) const {
    head[slot] = static_cast<int32_t>(p);
    if (!len) return;
    for (int64_t q = p + 1; q <= p + 3 && (kBulk || q + 4 <= v.E); ++q)
      head[hash4(v.cur(q)) & hmask] = static_cast<int32_t>(q);
  }
};

// Counts wrap rather than overflow.
inline void bump(int32_t& c) { c = static_cast<int32_t>(static_cast<uint32_t>(c) + 1); }

inline uint32_t boundAt(int64_t p, int64_t E) { return E - p < kMaxMatch ? static_cast<uint32_t>(E - p) : kMaxMatch; }

// The fastest encoder's body after the header.
struct Encoder {
  Prober pr;
  CodeSet codes;
  Bits b;
  int64_t capacity;

  WYQ_SIMD_INLINE void putMatch(uint32_t len, uint32_t d) {
    const Code l = codes.lengthBits(len - 3), c = codes.distanceBits(d);
    b.put(l.bits, l.len);
    b.put(c.bits, c.len);
  }
  // A record of `bits` more bits fits when what the room cannot take is at most the 16 bits the cell
  // carries to the next call.
  bool fits(uint32_t bits) const { return b.n + bits <= 16 + 8 * static_cast<uint64_t>(capacity - b.idx); }

  // Phase 1: no room test per record. The loop works on copies of the prober and on the accumulator, its
  // count and the stored byte count as locals, which no store to the room or the head table can reach, so
  // that they stay in registers. A record (at most 48 bits) joins fewer than 8 pending bits (the caller
  // stores the whole bytes first), so the accumulator holds at most 55; each record ends with one 8-byte
  // store of it and its whole bytes are dropped. The room bound is the one of 16-bit flushes, which leave
  // 2 * (k / 2) of the k bytes stored (what is pending being under 16 bits), so that the loop ends on the
  // same record as ever: that is the cells' contract. The last store reaches at most 8 bytes past the
  // index, inside the room the bound keeps.
  void bulk(int64_t& p) {
    const Prober pr = this->pr;
    const int64_t E = pr.v.E, stop = capacity - 8 - b.idx;
    uint8_t* const out = b.dst + b.idx;
    uint64_t acc = b.acc;
    uint32_t n = b.n;
    int64_t k = 0;
    while (p < E - 258 && (k & ~int64_t{1}) < stop) {
      uint32_t slot;
      int64_t c;
      const uint32_t len = pr.probe(p, kMaxMatch, true, slot, c);
      pr.take<true>(p, slot, len);
      if (len) {
        const Code l = codes.lengthBits(len - 3), dc = codes.distanceBits(static_cast<uint32_t>(p - c));
        acc |= static_cast<uint64_t>(l.bits) << n;
        n += l.len;
        acc |= static_cast<uint64_t>(dc.bits) << n;
        n += dc.len;
        p += len;
      } else {
        const Code& lc = codes.lit[*pr.v.cur(p)];
        acc |= static_cast<uint64_t>(lc.bits) << n;
        n += lc.len;
        ++p;
      }
      memcpy(out + k, &acc, 8);
      k += n >> 3;
      acc >>= n & ~7u;
      n &= 7;
    }
    b.acc = acc;
    b.n = n;
    b.idx += k;
  }
  // A literal with the room test; false when it does not fit.
  bool literal(int64_t p) {
    const Code& lc = codes.lit[*pr.v.cur(p)];
    if (!fits(lc.len)) return false;
    b.put(lc.bits, lc.len);
    b.bytesUpTo(capacity);
    return true;
  }
  // Phases 2 and 3 of a final call.
  void finish(int64_t& p) {
    const int64_t E = pr.v.E;
    while (p < E - 3 && b.idx < capacity) {
      uint32_t slot;
      int64_t c;
      uint32_t len = pr.probe(p, boundAt(p, E), capacity - b.idx >= 4, slot, c);
      if (len) {
        // A match the room cannot take is sent as a literal, so that any room makes progress.
        const uint32_t d = static_cast<uint32_t>(p - c);
        const Code l = codes.lengthBits(len - 3), dc = codes.distanceBits(d);
        if (!fits(l.len + dc.len)) len = 0;
      }
      if (len) {
        pr.take(p, slot, len);
        putMatch(len, static_cast<uint32_t>(p - c));
        p += len;
      } else {
        if (!fits(codes.lit[*pr.v.cur(p)].len)) return;
        pr.take(p, slot, 0);
        literal(p);
        ++p;
      }
      b.bytesUpTo(capacity);
    }
    while (p < E && b.idx < capacity && literal(p)) ++p;
  }
};

// The three block bits are the caller's; a precomputed header is sent from its bit 3 on.
StatusCode sendHeader(Bits& b, int64_t capacity, const DeflateHuffEntry* lit, const DeflateHuffEntry* dist,
                      const uint8_t* header, int32_t headerBits) {
  if (header) {
    const uint32_t from = 3, hb = static_cast<uint32_t>(headerBits);
    const uint64_t total = b.n + (hb > from ? hb - from : 0);
    if (b.idx + static_cast<int64_t>((total + 7) / 8) > capacity) return ErrSize;
    for (uint32_t o = from; o < hb;) {
      const uint32_t k = (8 - o % 8) < hb - o ? 8 - o % 8 : hb - o;
      b.put((header[o / 8] >> (o % 8)) & ((1u << k) - 1), k);
      o += k;
      while (b.n >= 8) b.store8();
    }
    return StatusOk;
  }
  BitString q;
  quickHeader(lit, dist, q);
  // Every whole byte of the pending bits and the header must fit, so that no more than 7 bits stay pending.
  if (b.idx + static_cast<int64_t>((b.n + q.bits) / 8) > capacity) return ErrSize;
  for (uint32_t o = 0; o < q.bits; o += 8) {
    b.put(q.bytes[o / 8], q.bits - o < 8 ? q.bits - o : 8);
    if (b.n >= 32) b.store32();
  }
  return StatusOk;
}

StatusCode fastest(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* posCell, const Wyq8u* window, Wyq32u winSize,
                   int32_t* head, Wyq32u hashSize, Wyq16u* bitBuf, int32_t* bitCount, Wyq8u* dst, int32_t dstLen,
                   int32_t* dstIdx, const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable,
                   const Wyq8u* header, int32_t headerBits, Wyq32u flush) {
  if (!src || !srcLen || !posCell || !window || !head || !bitBuf || !bitCount || !dst || !dstIdx || !*src)
    return ErrNullPointer;
  if (!sizesValid(winSize, hashSize)) return ErrSize;
  if (*dstIdx >= dstLen) return ErrSize;
  if (litTable) {
    if (!distTable) return ErrNullPointer;
    if (header && headerBits < 1) return ErrSize;
  } else if (distTable || header) {
    return ErrNullPointer;
  }
  // A negative index or more pending bits than the cell holds would place bytes outside the room.
  if (*dstIdx < 0 || *bitCount < 0 || *bitCount > 16) return ErrSize;

  const uint32_t n = *srcLen;
  const int64_t S = rebase(*posCell, n, winSize, head, hashSize, nullptr);
  const bool atStart = *posCell == 0;
  Encoder e{{{*src, window, S, S + callLength(n)}, head, hashSize - 1, winSize},
            {},
            {*bitBuf & ((1u << *bitCount) - 1), static_cast<uint32_t>(*bitCount), dst, *dstIdx},
            dstLen};
  if (litTable) e.codes.load(litTable, distTable);
  else e.codes.load(static_ltree, static_dtree);
  if (litTable && atStart)
    if (StatusCode st = sendHeader(e.b, dstLen, litTable, distTable, header, headerBits); st != StatusOk) return st;
  if (S != static_cast<int32_t>(*posCell)) *posCell = static_cast<uint32_t>(S);
  e.b.bytesUpTo(dstLen);

  const int64_t E = e.pr.v.E;
  int64_t p = S;
  // A dynamic block of at most 258 bytes from the stream start begins with its first byte as a literal.
  bool full = false;
  if (litTable && E >= 1 && E <= 258 && E > S) {
    full = !e.literal(p);
    if (!full) {
      if (E - p >= 4) e.pr.head[hash4(e.pr.v.cur(p)) & e.pr.hmask] = static_cast<int32_t>(p);
      ++p;
    }
  }
  if (!full) {
    if (dstLen - e.b.idx >= 8) e.bulk(p);
    e.b.bytesUpTo(dstLen);
    if (flush >= 2) e.finish(p);
  }

  // A block-start call that took no byte leaves the position cell at 0, so the next call sends the header
  // again: take this call's header back (its bytes lie within the room and are overwritten later). Only an
  // empty final call keeps it, since the caller closes that block at once.
  if (litTable && atStart && p == S && (n > 0 || flush < 2)) return StatusOk;
  advance(src, srcLen, posCell, n, S, p);
  *bitBuf = static_cast<Wyq16u>(e.b.acc);
  *bitCount = static_cast<int32_t>(e.b.n);
  *dstIdx = static_cast<int32_t>(e.b.idx);
  return StatusOk;
}

}  // namespace

}  // namespace deflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::deflate;

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77FastestPrecompHeader_8u)(
    const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos, const Wyq8u* window, Wyq32u winSize, int32_t* hashHead,
    Wyq32u hashSize, Wyq16u* bitBuf, int32_t* bitCount, Wyq8u* dst, int32_t dstLen, int32_t* dstIdx,
    const DeflateHuffEntry* litTable, const DeflateHuffEntry* distTable, const Wyq8u* header, int32_t headerBits,
    Wyq32u flush) {
  return fastest(src, srcLen, pos, window, winSize, hashHead, hashSize, bitBuf, bitCount, dst, dstLen, dstIdx,
                 litTable, distTable, header, headerBits, flush);
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77FastestPrecompHeader_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77Fastest_8u)(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos,
                                                        const Wyq8u* window, Wyq32u winSize, int32_t* hashHead,
                                                        Wyq32u hashSize, Wyq16u* bitBuf, int32_t* bitCount,
                                                        Wyq8u* dst, int32_t dstLen, int32_t* dstIdx,
                                                        const DeflateHuffEntry* litTable,
                                                        const DeflateHuffEntry* distTable, Wyq32u flush) {
  return fastest(src, srcLen, pos, window, winSize, hashHead, hashSize, bitBuf, bitCount, dst, dstLen, dstIdx,
                 litTable, distTable, nullptr, 0, flush);
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77Fastest_8u);

extern "C" StatusCode WYQ_FN(wyqsDeflateLZ77FastestGetStat_8u)(const Wyq8u** src, Wyq32u* srcLen, Wyq32u* pos,
                                                               const Wyq8u* window, Wyq32u winSize,
                                                               int32_t* hashHead, Wyq32u hashSize, int32_t* litStat,
                                                               int32_t* distStat, Wyq32u flush) {
  if (!src || !srcLen || !pos || !window || !hashHead) return ErrNullPointer;
  if (!*src || !litStat || !distStat) return ErrNullPointer;
  if (!sizesValid(winSize, hashSize)) return ErrSize;
  const uint32_t n = *srcLen;
  const int64_t S = static_cast<int32_t>(*pos);
  // No rebasing here: the positions of one call stay below 2^31.
  const int64_t room = 0x7FFFFFFF - S, len = callLength(n) < room ? callLength(n) : room;
  Prober pr{{*src, window, S, S + len}, hashHead, hashSize - 1, winSize};
  const int64_t E = pr.v.E;
  int64_t p = S;
  const auto count = [&](int64_t q, uint32_t l, int64_t c) {
    if (l) {
      bump(litStat[257 + lengthCode(l - 3)]);
      bump(distStat[distCode(static_cast<uint32_t>(q - c))]);
    } else {
      bump(litStat[*pr.v.cur(q)]);
    }
  };
  pr.records(p, count);
  const auto step = [&](uint32_t bound) {
    uint32_t slot;
    int64_t c;
    const uint32_t l = pr.probe(p, bound, true, slot, c);
    pr.take(p, slot, l);
    count(p, l, c);
    p += l ? l : 1;
  };
  if (flush >= 2) {
    while (p < E - 3) step(boundAt(p, E));
    for (; p < E; ++p) bump(litStat[*pr.v.cur(p)]);
  }
  advance(src, srcLen, pos, n, S, p);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateLZ77FastestGetStat_8u);
