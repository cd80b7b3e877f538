// The fixed and two-level table format as the decoding loop reads it, and the packed copy of its first
// levels that the hot loop reads instead when a call is long enough to repay building it.
#ifndef WYQ_COMPRESS_INFLATE_TWO_LEVEL_H
#define WYQ_COMPRESS_INFLATE_TWO_LEVEL_H

#include "compress/inflate/decode.h"

WYQ_NS_BEGIN
namespace inflate {

struct TwoLevelFormat {
  const TwoLevelTables* t;
  const uint8_t* reversal;  // tablofinv: the second-level index is the next m - 10 bits reversed (see reversed)

  uint32_t litBits() const { return kMaxCodeLen; }
  uint32_t distBits() const { return kMaxCodeLen; }
  // The reversal table is always tablofinv; the constant's address costs the hot loop no register.
  static uint32_t reversed(uint64_t bb, uint32_t m) { return tablofinv[(bb >> kFirstBits) & 31] >> (5 - (m - kFirstBits)); }
  // The literal/length entry of the next bits, a link followed.
  RawEntry litRaw(uint64_t bb) const {
    const uint32_t i = static_cast<uint32_t>(bb & 1023);
    uint32_t info = t->litInfo[i], v = t->litValue[i];
    if (__builtin_expect((info & 15) > kFirstBits, 0)) {  // codes over 10 bits are the rare ones
      const uint32_t j = (2 * v + reversed(bb, info & 15)) & 511;
      info = t->litInfo2[j];
      v = t->litValue2[j];
    }
    return {info, v};
  }
  // A literal's info is its bit count alone (so the shift, which takes its count modulo 64, needs no mask).
  static bool literal(RawEntry r) { return r.info < 16; }
  static uint32_t litBits(RawEntry r) { return r.info & 63; }
  static uint8_t litByte(RawEntry r) { return static_cast<uint8_t>(r.value); }
  static Entry classify(RawEntry r) {
    const uint32_t info = r.info, bits = info & 15;
    if (info & kLitKindLength) {
      const uint32_t extra = (info >> 4) & 7;
      return {bits, Kind::Length, r.value + 3, extra, bits + extra, bits};
    }
    const uint32_t kind = info & 0x70;
    return {bits, kind == kLitKindLiteral ? Kind::Literal : kind == kLitKindEnd ? Kind::End : Kind::Invalid, r.value,
            0, bits, bits};
  }
  Entry lit(uint64_t bb) const { return classify(litRaw(bb)); }
  Entry dist(uint64_t bb) const {
    const uint32_t i = static_cast<uint32_t>(bb & 1023);
    uint32_t info = t->distInfo[i], v = t->distValue[i];
    if (__builtin_expect((info & 15) > kFirstBits, 0)) {  // codes over 10 bits are the rare ones
      const uint32_t j = (v + reversed(bb, info & 15)) & 255;
      info = t->distInfo2[j];
      v = t->distValue2[j];
    }
    return {info & 15, (info >> 4) > 13 ? Kind::Invalid : Kind::Length, v, info >> 4, (info & 15) + (info >> 4),
            info & 15};
  }
  // resumeA: literal, base length, length or bytes to copy; resumeB: extra bits (read modulo 16);
  // resumeC: base distance or distance.
  static constexpr ResumeLayout kResume{3, 2, true};
  Hot hot(Cursor& c, uint32_t& len, uint32_t& dist) const;
};

// ---- packed first levels ------------------------------------------------------------------------------

// The hot loop's copy of a two-level table's first levels, one 32-bit word per index, so that a lookup is
// one load and a code leaves the buffer with its extra bits in one shift by the word itself:
//   bits 0-5   bits consumed: code length + extra bits (a link: its longest length m)
//   bits 8-11  code length (where the extra bits start)
//   bit 12     link to the second level (value = the sub-table start as the table stores it)
//   bit 13     end of block; bit 14 invalid
//   bits 16-30 value: literal byte, base length (3 to 258), (base) distance; bit 31 a literal
// Second-level entries stay in the table and are packed as a lookup reaches them. Each word decodes as the
// table's own entry does (same kind, bits, value, extra bits), so the hot loop's symbols are the same.
constexpr uint32_t kPackLink = 1u << 12, kPackEnd = 1u << 13, kPackInvalid = 1u << 14, kPackLiteral = 1u << 31;
constexpr uint32_t packLit(uint32_t info, uint32_t value, bool firstLevel) {
  const uint32_t lo = info & 15;
  if (firstLevel && lo > kFirstBits) return value << 16 | kPackLink | lo << 8 | lo;
  if (info < 16) return kPackLiteral | value << 16 | lo << 8 | lo;
  if (info & kLitKindLength) return (value + 3) << 16 | lo << 8 | (lo + ((info >> 4) & 7));
  return value << 16 | ((info & 0x70) == kLitKindEnd ? kPackEnd : kPackInvalid) | lo << 8 | lo;
}
constexpr uint32_t packDist(uint32_t info, uint32_t value, bool firstLevel) {
  const uint32_t lo = info & 15, hi = info >> 4;
  if (firstLevel && lo > kFirstBits) return value << 16 | kPackLink | lo << 8 | lo;
  if (hi > 13) return value << 16 | kPackInvalid | lo << 8 | lo;
  return value << 16 | lo << 8 | (lo + hi);
}

struct PackedTables {
  uint32_t lit[1024], dist[1024];
};

// The packed first levels of t.
void packTables(const TwoLevelTables& t, PackedTables& p);

struct PackedFormat {
  const PackedTables* p;
  const TwoLevelTables* t;  // the second levels

  uint32_t litRaw(uint64_t bb) const {
    uint32_t e = p->lit[bb & 1023];
    if (__builtin_expect(e & kPackLink, 0)) {
      const uint32_t j = (2 * (e >> 16) + TwoLevelFormat::reversed(bb, e & 15)) & 511;
      e = packLit(t->litInfo2[j], t->litValue2[j], false);
    }
    return e;
  }
  static bool literal(uint32_t e) { return static_cast<int32_t>(e) < 0; }
  static uint32_t litBits(uint32_t e) { return e; }  // the count in the low byte
  static uint8_t litByte(uint32_t e) { return static_cast<uint8_t>(e >> 16); }
  static Entry classify(uint32_t e) {
    const uint32_t bits = (e >> 8) & 15;
    const Kind k = (e & kPackLiteral)                  ? Kind::Literal
                   : !(e & (kPackEnd | kPackInvalid)) ? Kind::Length
                   : (e & kPackEnd)                   ? Kind::End
                                                      : Kind::Invalid;
    // The code length sits at bit 8 with the link and end flags above it, clear in a length.
    return {bits, k, (e >> 16) & 0x7FFF, countOf(e) - bits, e, e >> 8};
  }
  Entry dist(uint64_t bb) const {
    uint32_t e = p->dist[bb & 1023];
    if (__builtin_expect(e & kPackLink, 0)) {
      const uint32_t j = ((e >> 16) + TwoLevelFormat::reversed(bb, e & 15)) & 255;
      e = packDist(t->distInfo2[j], t->distValue2[j], false);
    }
    const uint32_t bits = (e >> 8) & 15;
    return {bits, (e & kPackInvalid) ? Kind::Invalid : Kind::Length, e >> 16, countOf(e) - bits, e, e >> 8};
  }
};

}  // namespace inflate
WYQ_NS_END

#endif
