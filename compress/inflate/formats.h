// The two table formats as the decoding loop reads them (lookups, entry kinds, the layout of the saved
// step), and the packed copy of their first levels that the hot loop reads instead when a call is long
// enough to repay building it.
#ifndef WYQ_COMPRESS_INFLATE_FORMATS_H
#define WYQ_COMPRESS_INFLATE_FORMATS_H

#include "compress/inflate/decode.h"

WYQ_NS_BEGIN
namespace inflate {

// A distance entry of either format from its info byte (code length, extra bits << 4; more than 13 extra
// bits mark an invalid code) and its (base) distance.
inline Entry distEntry(uint32_t info, uint32_t value) {
  const uint32_t bits = info & 15, extra = info >> 4;
  return {bits, extra > 13 ? Kind::Invalid : Kind::Length, value, extra, bits + extra, bits};
}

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
  // The hot loop's first lookup, the test for a length it can decode as it stands, and the rest of the
  // lookup for any other entry: here the lookup is whole at once.
  RawEntry litFirst(uint64_t bb) const { return litRaw(bb); }
  static bool plainLength(RawEntry r) { return (r.info & kLitKindLength) != 0; }
  static RawEntry litRest(RawEntry r, uint64_t) { return r; }
  // The bits a literal or a length word takes with its extra bits (of another word, any count: the hot loop
  // puts them back).
  static uint32_t taken(RawEntry r) { return classify(r).total; }
  // The distance lookup in two halves as the literal/length one (here whole in the second).
  static uint64_t distFirst(uint64_t bb) { return bb; }
  Entry distRest(uint64_t, uint64_t bb) const { return dist(bb); }
  Entry dist(uint64_t bb) const {
    const uint32_t i = static_cast<uint32_t>(bb & 1023);
    uint32_t info = t->distInfo[i], v = t->distValue[i];
    if (__builtin_expect((info & 15) > kFirstBits, 0)) {  // codes over 10 bits are the rare ones
      const uint32_t j = (v + reversed(bb, info & 15)) & 255;
      info = t->distInfo2[j];
      v = t->distValue2[j];
    }
    return distEntry(info, v);
  }
  // resumeA: literal, base length, length or bytes to copy; resumeB: extra bits (read modulo 16);
  // resumeC: base distance or distance.
  static constexpr ResumeLayout kResume{3, 2, true};
  Hot hot(Cursor& c, uint32_t& len, uint32_t& dist) const;
};

// ---- single-level tables ------------------------------------------------------------------------------

struct SingleLevelFormat {
  const uint8_t* litTable;  // 2^maxLitLen uint16 entries
  const uint8_t* distInfo;  // 2^maxDistLen info bytes; the base distances follow kSingleDistBaseOffset on
  uint32_t maxLit, maxDist;

  uint32_t litBits() const { return maxLit; }
  uint32_t distBits() const { return maxDist; }
  // The info is the whole entry (its low byte the info byte): the literal test and a literal's shift need
  // no extraction of the byte.
  RawEntry litRaw(uint64_t bb) const {
    const uint32_t e = simd::ld<uint16_t>(litTable + 2 * static_cast<uint32_t>(lowBits(bb, maxLit)));
    return {e, e >> 8};
  }
  // A literal's info is its bit count (bits 4 to 6 clear).
  static bool literal(RawEntry r) { return !(r.info & 0x80); }
  static uint32_t litBits(RawEntry r) { return r.info & 63; }
  static uint8_t litByte(RawEntry r) { return static_cast<uint8_t>(r.value); }
  static Entry classify(RawEntry r) {
    const uint32_t info = r.info & 0xFF;
    if (!(info & 0x80)) return {info & 15, Kind::Literal, r.value, 0, info & 15, info & 15};
    const uint32_t x = (info >> 4) & 7;
    return {info & 15, x == 7 ? Kind::End : x == 6 ? Kind::Invalid : Kind::Length, r.value + 3, x, (info & 15) + x,
            info & 15};
  }
  Entry lit(uint64_t bb) const { return classify(litRaw(bb)); }
  RawEntry litFirst(uint64_t bb) const { return litRaw(bb); }  // as in TwoLevelFormat
  static bool plainLength(RawEntry r) { return ((r.info >> 4) & 7) < 6; }  // of a word that is not a literal
  static RawEntry litRest(RawEntry r, uint64_t) { return r; }
  static uint32_t taken(RawEntry r) { return classify(r).total; }  // as in TwoLevelFormat
  static uint64_t distFirst(uint64_t bb) { return bb; }
  Entry distRest(uint64_t, uint64_t bb) const { return dist(bb); }
  Entry dist(uint64_t bb) const {
    const uint32_t i = static_cast<uint32_t>(lowBits(bb, maxDist));
    const uint32_t info = distInfo[i];
    const uint32_t base = simd::ld<uint16_t>(distInfo + kSingleDistBaseOffset + 2 * i);
    return distEntry(info, base);
  }
  // resumeA: literal, base length, length or bytes to copy; resumeB: base distance or distance;
  // resumeC: extra bits still to read.
  static constexpr ResumeLayout kResume{2, 3, false};
  Hot hot(Cursor& c, uint32_t& len, uint32_t& dist) const;
};

// ---- packed first levels ------------------------------------------------------------------------------

// The hot loop's copy of a table's first levels (of a single-level table, the whole table), one 32-bit word
// per index, so that a lookup is one load and a code leaves the buffer with its extra bits in one shift by
// the word itself:
//   bits 0-5   bits consumed: code length + extra bits (a link: its longest length m)
//   bits 8-11  code length (where the extra bits start)
//   bit 12     link to the second level (value = the sub-table start as the table stores it)
//   bit 13     end of block; bit 14 invalid
//   bits 16-30 value: literal byte, base length (3 to 258), (base) distance; bit 31 a literal
// Second-level entries stay in the table and are packed as a lookup reaches them. Each word decodes as the
// table's own entry does (same kind, bits, value, extra bits), so the hot loop's symbols are the same.
constexpr uint32_t kPackLink = 1u << 12, kPackEnd = 1u << 13, kPackInvalid = 1u << 14, kPackLiteral = 1u << 31;
// Kinds of a literal/length word.
enum class PackKind : uint8_t { Literal, Length, End, Invalid, Link };
constexpr uint32_t packWord(PackKind k, uint32_t lo, uint32_t extra, uint32_t value) {
  switch (k) {
    case PackKind::Literal: return kPackLiteral | value << 16 | lo << 8 | lo;
    case PackKind::Length: return value << 16 | lo << 8 | (lo + extra);
    case PackKind::End: return value << 16 | kPackEnd | lo << 8 | lo;
    case PackKind::Invalid: return value << 16 | kPackInvalid | lo << 8 | lo;
    default: return value << 16 | kPackLink | lo << 8 | lo;
  }
}
// Two-level literal/length entry (info, value byte); a first-level entry may be a link.
constexpr uint32_t packLit(uint32_t info, uint32_t value, bool firstLevel) {
  const uint32_t lo = info & 15;
  if (firstLevel && lo > kFirstBits) return packWord(PackKind::Link, lo, 0, value);
  if (info < 16) return packWord(PackKind::Literal, lo, 0, value);
  if (info & kLitKindLength) return packWord(PackKind::Length, lo, (info >> 4) & 7, value + 3);
  return packWord((info & 0x70) == kLitKindEnd ? PackKind::End : PackKind::Invalid, lo, 0, value);
}
// Single-level literal/length entry (value << 8 | info).
constexpr uint32_t packSingleLit(uint32_t word) {
  const uint32_t info = word & 0xFF, value = word >> 8, lo = info & 15, x = (info >> 4) & 7;
  if (!(info & 0x80)) return packWord(PackKind::Literal, lo, 0, value);
  if (x == 7) return packWord(PackKind::End, lo, 0, value);
  if (x == 6) return packWord(PackKind::Invalid, lo, 0, value);
  return packWord(PackKind::Length, lo, x, value + 3);
}
// Distance entry (info, value) of either format; a two-level first-level entry may be a link.
constexpr uint32_t packDist(uint32_t info, uint32_t value, bool firstLevel) {
  const uint32_t lo = info & 15, hi = info >> 4;
  if (firstLevel && lo > kFirstBits) return packWord(PackKind::Link, lo, 0, value);
  if (hi > 13) return packWord(PackKind::Invalid, lo, 0, value);
  return packWord(PackKind::Length, lo, hi, value);
}

// Room for either format: 2^11 literal/length and 2^10 distance words (a two-level table uses 1,024 each).
struct PackedTables {
  uint32_t lit[1u << kMaxSingleLit], dist[1u << kMaxSingleDist];
};

// The packed first levels of a two-level table, and the packed single-level table.
void packTables(const TwoLevelTables& t, PackedTables& p);
void packTables(const SingleLevelFormat& f, PackedTables& p);

// The lookups of the packed words: of a two-level table (kTwoLevel; 10-bit indexes, links to the table's
// second levels) or of a single-level one (its index widths).
template <bool kTwoLevel>
struct PackedFormat {
  const PackedTables* p;
  const TwoLevelTables* t;  // the second levels (two-level tables)
  uint32_t litMask, distMask;

  uint32_t litRaw(uint64_t bb) const { return litRest(litFirst(bb), bb); }
  // The hot loop tests a first-level word for a literal, then for a length it decodes as it stands, and
  // follows a link only when both fail: one test fewer on the paths of the common symbols.
  uint32_t litFirst(uint64_t bb) const { return p->lit[bb & (kTwoLevel ? 1023 : litMask)]; }
  static bool plainLength(uint32_t e) { return !(e & (kPackLink | kPackEnd | kPackInvalid)); }
  uint32_t litRest(uint32_t e, uint64_t bb) const {
    if (kTwoLevel && __builtin_expect(e & kPackLink, 0)) {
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
  // A word's low byte is what it takes, for a literal and for a length with its extra bits alike.
  static uint32_t taken(uint32_t e) { return e; }
  Entry dist(uint64_t bb) const { return distRest(distFirst(bb), bb); }
  // The first-level distance word (10 bits of the buffer), and the entry of a word read by it, a link
  // followed by the buffer's next bits.
  uint32_t distFirst(uint64_t bb) const { return p->dist[bb & (kTwoLevel ? 1023 : distMask)]; }
  Entry distRest(uint32_t e, uint64_t bb) const {
    // One test takes links and invalid codes off the common path, whose kind is then known.
    if (__builtin_expect(e & (kPackLink | kPackInvalid), 0)) {
      if (kTwoLevel && (e & kPackLink)) {
        const uint32_t j = ((e >> 16) + TwoLevelFormat::reversed(bb, e & 15)) & 255;
        e = packDist(t->distInfo2[j], t->distValue2[j], false);
      }
      if (e & kPackInvalid) return {(e >> 8) & 15, Kind::Invalid, 0, 0, e, e >> 8};
    }
    const uint32_t bits = (e >> 8) & 15;
    return {bits, Kind::Length, e >> 16, countOf(e) - bits, e, e >> 8};
  }
};

}  // namespace inflate
WYQ_NS_END

#endif
