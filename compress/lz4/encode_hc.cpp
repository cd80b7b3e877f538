// The high-compression LZ4 encoder: hash chains over 32-bit stream positions and a lazy parse that
// weighs up to three overlapping matches before it commits a sequence.
//
// Positions: the source starts at stream position srcIdx. Without a separate dictionary the bytes of
// every position lie in one run of memory ending at the source end (the srcIdx bytes before the source
// are history). With one, positions below dictLen are dictionary bytes, positions from srcIdx on are the
// source, and positions in between lie before the source in memory; a comparison crossing the
// dictionary's end goes on at position dictLen.
//
// Limits: a candidate lies less than 65,535 positions back (offsets up to 65,534), a match starts before
// end - 13 and ends at or before end - 5, so every block ends with at least five literals. The tables are
// the stream's state: never cleared here, and an entry at or past the searching position (left by a
// longer stream) ends a chain walk.
#include "compress/lz4/lz4.h"
#include "signal/movement/movement.h"

WYQ_NS_BEGIN
namespace lz4 {
namespace {

constexpr int64_t kMinMatch = 4;
constexpr int64_t kOptimal = 18;
constexpr int64_t kShort = 15;
constexpr uint32_t kWindow = 65535;

// kDict: a separate dictionary is present. Without one no position is a dictionary byte, and the
// chain walks compile without the dictionary tests.
template <bool kDict>
class HcEncoder {
 public:
  HcEncoder(const uint8_t* src, uint32_t srcIdx, uint32_t n, uint8_t* dst, int32_t room, int32_t* hash,
            int32_t* chain, const uint8_t* dict, uint32_t dictLen, int level)
      : src_(src), srcIdx_(srcIdx), end_(static_cast<int64_t>(srcIdx) + n), dict_(dict), dictLen_(dict ? dictLen : 0),
        dst_(dst), op_(dst), room_(room), hash_(hash), chain_(chain), next_(srcIdx), attempts_(1 << (level - 1)) {}

  // False when the block does not fit the room.
  bool run() {
    const int64_t mflimit = end_ - 13;
    int64_t ip = srcIdx_ + 1;
    anchor_ = srcIdx_;
    int64_t ml, ref, start0, ref0, ml0, start2 = 0, ref2 = 0, ml2, start3 = 0, ref3 = 0, ml3;
    while (ip < mflimit) {
      ml = bestMatch(ip, &ref);
      if (!ml) {
        ++ip;
        continue;
      }
      start0 = ip;
      ref0 = ref;
      ml0 = ml;
    search2:
      ml2 = ip + ml < mflimit ? wider(ip + ml - 2, ip, ml, &start2, &ref2) : ml;
      if (ml2 == ml) {
        if (!write(ip, ml, ref)) return false;
        ip += ml;
        continue;
      }
      if (start0 < ip && start2 < ip + ml0) {
        ip = start0;
        ref = ref0;
        ml = ml0;
      }
      if (start2 - ip < 3) {
        ip = start2;
        ref = ref2;
        ml = ml2;
        goto search2;
      }
    search3:
      if (start2 - ip < kOptimal) {
        int64_t m = ml < kOptimal ? ml : kOptimal;
        if (ip + m > start2 + ml2 - kMinMatch) m = start2 - ip + ml2 - kMinMatch;
        const int64_t corr = m - (start2 - ip);
        if (corr > 0) {
          start2 += corr;
          ref2 += corr;
          ml2 -= corr;
        }
      }
      ml3 = start2 + ml2 < mflimit ? wider(start2 + ml2 - 3, start2, ml2, &start3, &ref3) : ml2;
      if (ml3 == ml2) {
        if (start2 < ip + ml) ml = start2 - ip;
        if (!write(ip, ml, ref) || !write(start2, ml2, ref2)) return false;
        ip = start2 + ml2;
        continue;
      }
      if (start3 < ip + ml + 3) {
        if (start3 >= ip + ml) {
          if (start2 < ip + ml) {
            const int64_t corr = ip + ml - start2;
            start2 += corr;
            ref2 += corr;
            ml2 -= corr;
            if (ml2 < kMinMatch) {
              start2 = start3;
              ref2 = ref3;
              ml2 = ml3;
            }
          }
          if (!write(ip, ml, ref)) return false;
          ip = start3;
          ref = ref3;
          ml = ml3;
          start0 = start2;
          ref0 = ref2;
          ml0 = ml2;
          goto search2;
        }
        start2 = start3;
        ref2 = ref3;
        ml2 = ml3;
        goto search3;
      }
      if (start2 < ip + ml) {
        if (start2 - ip < kShort) {
          if (ml > kOptimal) ml = kOptimal;
          if (ip + ml > start2 + ml2 - kMinMatch) ml = start2 - ip + ml2 - kMinMatch;
          const int64_t corr = ml - (start2 - ip);
          if (corr > 0) {
            start2 += corr;
            ref2 += corr;
            ml2 -= corr;
          }
        } else {
          ml = start2 - ip;
        }
      }
      if (!write(ip, ml, ref)) return false;
      ip = start2;
      ref = ref2;
      ml = ml2;
      start2 = start3;
      ref2 = ref3;
      ml2 = ml3;
      goto search3;
    }
    // The final literals.
    const size_t lits = static_cast<size_t>(end_ - anchor_);
    if (1 + extBytes(lits) + lits > left()) return false;
    op_ = writeLastLiterals(op_, at(anchor_), lits);
    return true;
  }

  int32_t written() const { return static_cast<int32_t>(op_ - dst_); }

 private:
  bool inDict(int64_t p) const { return kDict && p < dictLen_ && p < srcIdx_; }
  // The contiguous run holding position p when it is not a dictionary byte.
  const uint8_t* at(int64_t p) const { return src_ + (p - srcIdx_); }
  uint8_t byteAt(int64_t p) const { return inDict(p) ? dict_[p] : *at(p); }

  static uint32_t hashOf(const uint8_t* p) {
    return (p[0] * 177u ^ p[1] * 121u ^ p[2] * 55u ^ p[3] * 158u) & (kHcHashEntries - 1);
  }

  void insertUpTo(int64_t p) {
    while (next_ <= p) {
      const uint32_t h = hashOf(at(next_));
      chain_[next_ & (kHcChainEntries - 1)] = hash_[h];
      hash_[h] = static_cast<int32_t>(next_);
      ++next_;
    }
  }

  // Whether candidate c may serve position p: not empty, before p and less than 65,535 back.
  static bool usable(int64_t c, int64_t p) { return c > 0 && c < p && p - c < kWindow; }

  // Equal bytes of positions a (the candidate) and b from offset 0, at most `most`.
  int64_t common(int64_t a, int64_t b, int64_t most) const {
    int64_t len = 0;
    if (inDict(a)) {
      const int64_t inD = dictLen_ - a;
      while (len < most && len < inD && dict_[a + len] == *at(b + len)) ++len;
      if (len < inD || len == most) return len;
    }
    const uint8_t* x = at(a + len);
    const uint8_t* y = at(b + len);
    const int64_t rest = most - len;
    int64_t k = 0;
    while (k + 8 <= rest) {
      const uint64_t d = lz::load64(x + k) ^ lz::load64(y + k);
      if (d) return len + k + (__builtin_ctzll(d) >> 3);
      k += 8;
    }
    while (k < rest && x[k] == y[k]) ++k;
    return len + k;
  }

  // The four bytes ending at offset o of positions a and b (one byte for a dictionary candidate a).
  bool agreeAt(int64_t a, int64_t b, int64_t o) const {
    if (inDict(a) || inDict(a + o - 3)) {
      if (inDict(a)) return byteAt(a + o) == byteAt(b + o);
      for (int64_t i = o - 3; i <= o; ++i)
        if (byteAt(a + i) != byteAt(b + i)) return false;
      return true;
    }
    return lz::load32(at(a + o - 3)) == lz::load32(at(b + o - 3));
  }

  int64_t bestMatch(int64_t ip, int64_t* ref) {
    insertUpTo(ip);
    int64_t best = 3;
    const int64_t most = end_ - 5 - ip;
    uint32_t c = static_cast<uint32_t>(chain_[ip & (kHcChainEntries - 1)]);
    for (int k = 0; k < attempts_ && usable(c, ip); ++k) {
      if (best < most && agreeAt(c, ip, best)) {
        const int64_t len = common(c, ip, most);
        if (len > best) {
          best = len;
          *ref = c;
        }
      }
      c = static_cast<uint32_t>(chain_[c & (kHcChainEntries - 1)]);
    }
    return best >= kMinMatch ? best : 0;
  }

  // Equal bytes before positions s and c, s staying above lo and c above 0. Without a dictionary every
  // position from 0 on lies in one run of memory, so the bytes are compared eight at a time from the end.
  int64_t backwards(int64_t s, int64_t c, int64_t lo) const {
    const int64_t most = s - lo < c ? s - lo : c;
    int64_t b = 0;
    if (!kDict) {
      for (; b + 8 <= most; b += 8) {
        const uint64_t d = lz::load64(at(s - b - 8)) ^ lz::load64(at(c - b - 8));
        if (d) return b + (__builtin_clzll(d) >> 3);
      }
    }
    while (b < most && byteAt(s - b - 1) == byteAt(c - b - 1)) ++b;
    return b;
  }

  // A match wider than n around s, extended backwards down to lo; n itself when there is none.
  int64_t wider(int64_t s, int64_t lo, int64_t n, int64_t* start, int64_t* refOut) {
    insertUpTo(s);
    uint32_t c = static_cast<uint32_t>(chain_[s & (kHcChainEntries - 1)]);
    for (int k = 0; k < attempts_ && usable(c, s); ++k) {
      const int64_t b = backwards(s, c, lo);
      const int64_t s1 = s - b, c1 = static_cast<int64_t>(c) - b;
      if (s1 + n >= end_ - 5) break;
      const int64_t most = end_ - 5 - s;
      if (!kDict) {
        if (agreeAt(c1, s1, n)) {
          const int64_t j = common(c, s, most);
          if (b + j > n) {
            n = b + j;
            *start = s1;
            *refOut = c1;
          }
        }
      } else if (n <= most && agreeAt(c, s, n)) {
        const int64_t j = common(c, s, most);
        if (j > n) {
          n = b + j;
          *start = s1;
          *refOut = c1;
        }
      }
      c = static_cast<uint32_t>(chain_[c & (kHcChainEntries - 1)]);
    }
    return n;
  }

  size_t left() const { return room_ > 0 ? static_cast<size_t>(room_) - static_cast<size_t>(op_ - dst_) : 0; }

  // One sequence: the literals from the anchor to p, the offset p - ref and the length ml.
  bool write(int64_t p, int64_t ml, int64_t ref) {
    const size_t lits = static_cast<size_t>(p - anchor_), m = static_cast<size_t>(ml - kMinMatch);
    const size_t size = 1 + extBytes(lits) + lits + 2 + extBytes(m);
    const size_t room = left();
    if (size > room) return false;
    op_ = writeSequence(op_, at(anchor_), lits, static_cast<uint32_t>(p - ref), static_cast<size_t>(ml),
                        size + 8 <= room);
    anchor_ = p + ml;
    return true;
  }

  // The fields the chain walks read are 64-bit: one of int32 width would be reloaded after every store
  // to the int32 tables, which may alias it.
  const uint8_t* const src_;
  const int64_t srcIdx_;
  const int64_t end_;
  const uint8_t* const dict_;
  const int64_t dictLen_;
  uint8_t* const dst_;
  uint8_t* op_;
  const int32_t room_;
  int32_t* const hash_;
  int32_t* const chain_;
  int64_t next_;
  const int64_t attempts_;
  int64_t anchor_ = 0;
};

template <bool kDict>
StatusCode runHc(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst, int32_t* dstLen, Wyq8u** tables,
                 const Wyq8u* dict, int32_t dictLen, int level) {
  HcEncoder<kDict> e(src, static_cast<uint32_t>(srcIdx), static_cast<uint32_t>(srcLen), dst, *dstLen,
                     reinterpret_cast<int32_t*>(tables[0]), reinterpret_cast<int32_t*>(tables[1]), dict,
                     static_cast<uint32_t>(dictLen), level);
  if (!e.run()) return WarnDstFull;
  *dstLen = e.written();
  return StatusOk;
}

StatusCode encodeHc(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen, Wyq8u** tables,
                    const Wyq8u* dict, int32_t dictLen, int level) {
  if (!src || !srcLen || !dst || !dstLen || !tables || !tables[0] || !tables[1]) return ErrNullPointer;
  if (*srcLen <= 0) return ErrSize;
  if (srcIdx < 0) return ErrBadArgument;
  return dict ? runHc<true>(src, srcIdx, *srcLen, dst, dstLen, tables, dict, dictLen, level)
              : runHc<false>(src, srcIdx, *srcLen, dst, dstLen, tables, nullptr, 0, level);
}

}  // namespace
}  // namespace lz4
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4HCHashTableGetSize_8u)(int32_t* hashSize, int32_t* chainSize) {
  if (!hashSize || !chainSize) return ErrNullPointer;
  *hashSize = lz4::kHcHashEntries * 4;
  *chainSize = lz4::kHcChainEntries * 4;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4HCHashTableGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4HCHashTableInit_8u)(Wyq8u** tables) {
  if (!tables || !tables[0]) return ErrNullPointer;
  ownsZero_8u(tables[0], lz4::kHcHashEntries * 4);
  if (!tables[1]) return ErrNullPointer;
  ownsZero_8u(tables[1], lz4::kHcChainEntries * 4);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4HCHashTableInit_8u);

extern "C" StatusCode WYQ_FN(wyqsEncodeLZ4HC_8u)(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst,
                                                 int32_t* dstLen, Wyq8u** tables, const Wyq8u* dict, int32_t dictLen,
                                                 int32_t level) {
  if (level == 0) level = 9;
  if (level < 1) level = 1;
  if (level > 9) level = 9;
  if (!dict || dictLen == 0 || (srcIdx == dictLen && dict + dictLen == src))
    return lz4::encodeHc(src, srcIdx, srcLen, dst, dstLen, tables, nullptr, 0, level);
  if (dictLen < 0) return ErrSize;
  return lz4::encodeHc(src, srcIdx, srcLen, dst, dstLen, tables, dict, dictLen, level);
}
WYQ_CHECK_SIGNATURE(wyqsEncodeLZ4HC_8u);
