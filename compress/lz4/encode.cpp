// The fast LZ4 block encoder: a greedy single pass over a 4096-entry table of recent positions, in three
// forms of one template:
//   Block16  a block by itself below 65,536 bytes: 16-bit entries relative to the source, every position
//            probed, no distance test;
//   Prefix   32-bit stream positions, the srcIdx bytes before the source are history (a block by itself
//            of 65,536 bytes or more is this form at srcIdx 0);
//   Dict     32-bit stream positions, positions below srcIdx name the end of a separate dictionary.
// The 32-bit forms probe with a growing step over data that does not match.
//
// Limits: probes lie below n - 20, a match grows only up to n - 12, so a block longer than 20 bytes ends
// with at least 12 literals, and an 8-byte load at a probe or a candidate never leaves the source (a
// dictionary candidate needs 8 bytes left in the dictionary). Literal runs before a match move in 8-byte
// words, overshooting by up to 7 bytes onto the offset and the sequences that follow; the final run is
// copied exactly, so the plain forms write at most n + n / 255 + 16 bytes and the room-limited forms never
// pass the room.
#include <type_traits>

#include "compress/lz4/lz4.h"
#include "signal/movement/movement.h"
#include "signal/threshold/threshold.h"

WYQ_NS_BEGIN
namespace lz4 {
namespace {

enum class Mode { Block16, Prefix, Dict };

// The hash of the position whose bytes w holds from its low byte on: bits 24..35 of the 40-bit value of
// its low five bytes times 0xA1BACDCBB; only the product's low 36 bits matter, so the wrap of the 64-bit
// product is harmless.
inline uint32_t hash5(uint64_t w) {
  const uint64_t x = w & 0xFFFFFFFFFFull;
  return static_cast<uint32_t>((x * 0xA1BACDCBBull) >> 24) & (kHashEntries - 1);
}

inline unsigned equalBytes(uint64_t a, uint64_t b) { return static_cast<unsigned>(__builtin_ctzll(a ^ b) >> 3); }

struct Candidate {
  const uint8_t* at;   // its first byte
  const uint8_t* lo;   // backward extension stays above this address
  size_t maxLen;       // bytes that may be matched from it
  uint32_t dist;
};

template <Mode kMode, bool kSafe>
class FastEncoder {
 public:
  using Entry = std::conditional_t<kMode == Mode::Block16, uint16_t, uint32_t>;

  FastEncoder(const uint8_t* src, uint32_t srcIdx, size_t n, uint8_t* dst, size_t room, void* table,
              const uint8_t* dict, size_t dictLen)
      : src_(src), n_(n), srcIdx_(srcIdx), dict_(dict), dictLen_(dictLen), dst_(dst), op_(dst), room_(room),
        table_(static_cast<Entry*>(table)) {}

  // Encodes; *consumed is the length of the prefix the block holds.
  StatusCode run(size_t* consumed, size_t* written) {
    const size_t limit = n_ > 20 ? n_ - 20 : 0;
    size_t anchor = 0, p = 1;
    Candidate c;
    bool first = true;
    uint32_t k = 0;
    // First search.
    if (!search(p, limit, &c, [&k](size_t q) {
          if (kMode == Mode::Block16 || q < 64) return q + 1;
          return q + ((64 + k++) >> 6);
        })) {
      return finish(anchor, consumed, written);
    }
    for (;;) {
      // A match at p with candidate c.
      size_t len = measure(p, c);
      if (!first) {
        while (p > anchor && c.at > c.lo && src_[p - 1] == c.at[-1]) {
          --p;
          --c.at;
          ++len;
        }
      }
      first = false;
      const size_t lits = p - anchor;
      if (kSafe) {
        const size_t worst = 3 + lits + extBytes(lits) + extBytes(len);
        if (static_cast<size_t>(op_ - dst_) + worst + 8 >= room_) return finish(anchor, consumed, written);
      }
      emit(anchor, lits, c.dist, len);
      anchor = p + len;
      p = anchor;
      // Next search.
      bool found = false;
      if (kMode == Mode::Block16 || lits < 64) {
        for (int round = 0; p < limit && (kMode == Mode::Block16 || round < 16); ++round) {
          // One word holds the five bytes of each of the three positions (p < n - 20).
          const uint64_t w = lz::load64(src_ + p);
          const uint32_t h0 = hash5(w), h1 = hash5(w >> 8), h2 = hash5(w >> 16);
          const Entry e0 = table_[h0], e1 = table_[h1], e2 = table_[h2];
          table_[h0] = position(p);
          table_[h1] = position(p + 1);
          table_[h2] = position(p + 2);
          if (resolve(p, e0, static_cast<uint32_t>(w), &c)) { found = true; break; }
          if (resolve(p + 1, e1, static_cast<uint32_t>(w >> 8), &c)) { p += 1; found = true; break; }
          if (resolve(p + 2, e2, static_cast<uint32_t>(w >> 16), &c)) { p += 2; found = true; break; }
          p += 3;
        }
      }
      if (!found) {
        if (kMode == Mode::Block16) return finish(anchor, consumed, written);
        k = 0;
        if (!search(p, limit, &c, [&k](size_t q) { return q + ((128 + k++) >> 6); })) {
          return finish(anchor, consumed, written);
        }
      }
    }
  }

 private:
  Entry position(size_t p) const { return static_cast<Entry>(srcIdx_ + p); }

  // Probes single positions from p while they lie below limit, next(q) giving the position after q;
  // true with p and *c set at the first usable candidate. The next probe's hash is formed before the
  // current candidate is tested, so it does not wait on that test; its entry is read only after the
  // current position is entered (the two may share an entry).
  template <class Next>
  bool search(size_t& p, size_t limit, Candidate* c, Next next) {
    if (p >= limit) return false;
    uint64_t w = lz::load64(src_ + p);
    uint32_t h = hash5(w);
    for (;;) {
      const size_t q = next(p);
      const Entry e = table_[h];
      table_[h] = position(p);
      const uint64_t wq = q < limit ? lz::load64(src_ + q) : 0;
      const uint32_t hq = hash5(wq);
      if (resolve(p, e, static_cast<uint32_t>(w), c)) return true;
      if (q >= limit) return false;
      p = q;
      w = wq;
      h = hq;
    }
  }

  // Whether entry e names a usable candidate for p (distance, existence, four equal bytes); head holds
  // the four bytes at p.
  bool resolve(size_t p, Entry e, uint32_t head, Candidate* c) const {
    return locate(p, e, c) && lz::load32(c->at) == head;
  }

  // Whether entry e names a candidate for p that exists and lies close enough; fills *c when it does.
  // Reads no source or dictionary byte.
  bool locate(size_t p, Entry e, Candidate* c) const {
    if (kMode == Mode::Block16) {
      c->at = src_ + e;
      c->lo = src_;
      c->maxLen = ~size_t(0);
      c->dist = static_cast<uint32_t>(p - e);
    } else {
      const uint32_t sp = position(p);
      if (e >= sp || sp - e > static_cast<uint32_t>(kMaxOffset)) return false;
      c->dist = sp - e;
      c->maxLen = ~size_t(0);
      if (kMode == Mode::Prefix) {
        c->at = src_ + p - c->dist;
        c->lo = src_ - srcIdx_;
      } else if (e >= srcIdx_) {
        c->at = src_ + (e - srcIdx_);
        c->lo = src_;
      } else {
        const size_t back = srcIdx_ - e;
        if (back > dictLen_ || back < 8) return false;
        c->at = dict_ + (dictLen_ - back);
        c->lo = dict_;
        c->maxLen = back;
      }
    }
    return true;
  }

  size_t measure(size_t p, const Candidate& c) const {
    const uint8_t* a = src_ + p;
    size_t most = n_ - 12 - p;
    size_t len = 8;
    if (kMode == Mode::Prefix) {
      // Two words at once (the candidate lies before p, and p + 16 stays inside the source): a match
      // shorter than 16 bytes is settled without a branch on its first word.
      const uint64_t d0 = lz::load64(a) ^ lz::load64(c.at), d1 = lz::load64(a + 8) ^ lz::load64(c.at + 8);
      const size_t first = d0 ? equalBytes(d0, 0) : d1 ? 8 + equalBytes(d1, 0) : 16;
      if (first < 8) return first;
      if (first >= most) return most;
      if (first < 16) return first;
      len = 16;
    } else {
      const uint64_t x = lz::load64(a), y = lz::load64(c.at);
      if (x != y) return equalBytes(x, y);
      if (c.maxLen < most) most = c.maxLen;
    }
    while (len + 8 <= most) {
      const uint64_t u = lz::load64(a + len), v = lz::load64(c.at + len);
      if (u != v) return len + equalBytes(u, v);
      len += 8;
    }
    while (len < most && a[len] == c.at[len]) ++len;
    return len;
  }

  void emit(size_t anchor, size_t lits, uint32_t dist, size_t len) {
    op_ = writeSequence(op_, src_ + anchor, lits, dist, len, true);
  }

  StatusCode finish(size_t anchor, size_t* consumed, size_t* written) {
    size_t lits = n_ - anchor;
    if (kSafe) {
      const size_t r = room_ - static_cast<size_t>(op_ - dst_);
      if (lits > r - 1) lits = r - 1;
      while (1 + lits + extBytes(lits) > r) --lits;
    }
    op_ = writeLastLiterals(op_, src_ + anchor, lits);
    *consumed = anchor + lits;
    *written = static_cast<size_t>(op_ - dst_);
    return *consumed == n_ ? StatusOk : WarnDstFull;
  }

  const uint8_t* const src_;
  const size_t n_;
  // Held at pointer width: a member of the entries' type would be reloaded after every table store,
  // which may alias it.
  const size_t srcIdx_;
  const uint8_t* const dict_;
  const size_t dictLen_;
  uint8_t* const dst_;
  uint8_t* op_;
  const size_t room_;
  Entry* const table_;
};

template <Mode kMode, bool kSafe>
StatusCode encodeWith(const uint8_t* src, uint32_t srcIdx, size_t n, uint8_t* dst, size_t room, uint8_t* table,
                      const uint8_t* dict, size_t dictLen, size_t* consumed, size_t* written) {
  FastEncoder<kMode, kSafe> e(src, srcIdx, n, dst, room, table, dict, dictLen);
  return e.run(consumed, written);
}

// Clears the table for a block by itself: 16-bit entries below 65,536 bytes, else 32-bit ones.
StatusCode clearFor(Wyq8u* table, int32_t srcLen) {
  if (!table) return ErrNullPointer;
  if (srcLen <= 0) return ErrSize;
  ownsZero_8u(table, srcLen < 65536 ? kHashEntries * 2 : kHashEntries * 4);
  return StatusOk;
}

// The stream table before a block at srcIdx: cleared at the stream start, else no entry at or past it.
StatusCode prepareStream(Wyq8u* table, int32_t srcIdx) {
  if (!table) return ErrNullPointer;
  if (srcIdx <= 0) {
    ownsZero_8u(table, kTableBytes);
  } else {
    ownwyqsThreshold_GT_32s_I(reinterpret_cast<Wyq32s*>(table), kHashEntries, srcIdx - 1);
  }
  return StatusOk;
}

// Separate-dictionary mode of the stream exports: their own checks, then the Dict form.
template <bool kSafe>
StatusCode encodeSeparate(const Wyq8u* src, int32_t srcIdx, int32_t* srcLenCell, int32_t srcLen, Wyq8u* dst,
                          int32_t* dstLen, Wyq8u* table, const Wyq8u* dict, int32_t dictLen) {
  if (!src || !dst || !dstLen || !table || (kSafe && !srcLenCell)) return ErrNullPointer;
  const int32_t n = kSafe ? *srcLenCell : srcLen;
  if (n <= 0 || (kSafe && *dstLen <= 0)) return ErrSize;
  if (srcIdx < 0) return ErrBadArgument;
  size_t consumed = 0, written = 0;
  const StatusCode st = encodeWith<Mode::Dict, kSafe>(src, static_cast<uint32_t>(srcIdx), static_cast<size_t>(n), dst,
                                                      kSafe ? static_cast<size_t>(*dstLen) : 0, table, dict,
                                                      static_cast<size_t>(dictLen), &consumed, &written);
  if (kSafe) *srcLenCell = static_cast<int32_t>(consumed);
  *dstLen = static_cast<int32_t>(written);
  return st;
}

}  // namespace
}  // namespace lz4

StatusCode ownsEncodeLZ4_8u(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                            Wyq8u* table) {
  if (!src || !dst || !dstLen || !table) return ErrNullPointer;
  if (srcLen <= 0) return ErrSize;
  if (srcIdx < 0) return ErrBadArgument;
  size_t consumed = 0, written = 0;
  lz4::encodeWith<lz4::Mode::Prefix, false>(src, static_cast<uint32_t>(srcIdx), static_cast<size_t>(srcLen), dst, 0,
                                            table, nullptr, 0, &consumed, &written);
  *dstLen = static_cast<int32_t>(written);
  return StatusOk;
}

StatusCode ownsEncodeLZ4Safe_8u(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                Wyq8u* table) {
  if (!src || !dst || !srcLen || !dstLen || !table) return ErrNullPointer;
  if (*srcLen <= 0 || *dstLen <= 0) return ErrSize;
  if (srcIdx < 0) return ErrBadArgument;
  size_t consumed = 0, written = 0;
  const StatusCode st = lz4::encodeWith<lz4::Mode::Prefix, true>(src, static_cast<uint32_t>(srcIdx),
                                                                 static_cast<size_t>(*srcLen), dst,
                                                                 static_cast<size_t>(*dstLen), table, nullptr, 0,
                                                                 &consumed, &written);
  *srcLen = static_cast<int32_t>(consumed);
  *dstLen = static_cast<int32_t>(written);
  return st;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4HashTableGetSize_8u)(int32_t* size) {
  if (!size) return ErrNullPointer;
  *size = lz4::kTableBytes;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4HashTableGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4HashTableInit_8u)(Wyq8u* table, int32_t srcLen) {
  return lz4::clearFor(table, srcLen);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4HashTableInit_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                                               Wyq8u* table) {
  const StatusCode cleared = lz4::clearFor(table, srcLen);
  if (cleared == ErrNullPointer) return cleared;
  if (!src || !dst || !dstLen) return ErrNullPointer;
  if (srcLen <= 0) return ErrSize;
  size_t consumed = 0, written = 0;
  if (srcLen < 65536) {
    lz4::encodeWith<lz4::Mode::Block16, false>(src, 0, static_cast<size_t>(srcLen), dst, 0, table, nullptr, 0,
                                               &consumed, &written);
  } else {
    lz4::encodeWith<lz4::Mode::Prefix, false>(src, 0, static_cast<size_t>(srcLen), dst, 0, table, nullptr, 0,
                                              &consumed, &written);
  }
  *dstLen = static_cast<int32_t>(written);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4Safe_8u)(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                                   Wyq8u* table) {
  if (!srcLen) return ErrNullPointer;
  const StatusCode cleared = lz4::clearFor(table, *srcLen);
  if (cleared == ErrNullPointer) return cleared;
  if (!src || !dst || !dstLen) return ErrNullPointer;
  if (*srcLen <= 0 || *dstLen <= 0) return ErrSize;
  size_t consumed = 0, written = 0;
  const size_t n = static_cast<size_t>(*srcLen), room = static_cast<size_t>(*dstLen);
  const StatusCode st =
      *srcLen < 65536
          ? lz4::encodeWith<lz4::Mode::Block16, true>(src, 0, n, dst, room, table, nullptr, 0, &consumed, &written)
          : lz4::encodeWith<lz4::Mode::Prefix, true>(src, 0, n, dst, room, table, nullptr, 0, &consumed, &written);
  *srcLen = static_cast<int32_t>(consumed);
  *dstLen = static_cast<int32_t>(written);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4Safe_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4DictHashTableInit_8u)(Wyq8u* table, int32_t len) {
  if (!table) return ErrNullPointer;
  if (len <= 0) return ErrSize;
  ownsZero_8u(table, lz4::kTableBytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4DictHashTableInit_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4Dict_8u)(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst,
                                                   int32_t* dstLen, Wyq8u* table, const Wyq8u* dict,
                                                   int32_t dictLen) {
  const StatusCode prepared = lz4::prepareStream(table, srcIdx);
  if (prepared != StatusOk) return prepared;
  if (!dict || dictLen == 0) return ownsEncodeLZ4_8u(src, srcIdx, srcLen, dst, dstLen, table);
  if (dictLen < 0) return ErrSize;
  if (srcIdx == dictLen && dict + dictLen == src) return ownsEncodeLZ4_8u(src, srcIdx, srcLen, dst, dstLen, table);
  return lz4::encodeSeparate<false>(src, srcIdx, nullptr, srcLen, dst, dstLen, table, dict, dictLen);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4Dict_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4DictSafe_8u)(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen,
                                                       Wyq8u* dst, int32_t* dstLen, Wyq8u* table,
                                                       const Wyq8u* dict, int32_t dictLen) {
  const StatusCode prepared = lz4::prepareStream(table, srcIdx);
  if (prepared != StatusOk) return prepared;
  if (!dict || dictLen == 0) return ownsEncodeLZ4Safe_8u(src, srcIdx, srcLen, dst, dstLen, table);
  if (dictLen < 0) return ErrSize;
  if (srcIdx == dictLen && dict + dictLen == src) return ownsEncodeLZ4Safe_8u(src, srcIdx, srcLen, dst, dstLen, table);
  return lz4::encodeSeparate<true>(src, srcIdx, srcLen, 0, dst, dstLen, table, dict, dictLen);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4DictSafe_8u);
