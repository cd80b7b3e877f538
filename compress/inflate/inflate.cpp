// wyqsInflate_8u: argument checks, the two table formats as decoder formats (lookups, the layout of the
// saved step, the hot loop behind its named entry), and the single-level decoder.
#include "compress/inflate/two_level.h"

WYQ_NS_BEGIN
namespace inflate {

namespace {

// A cursor over the pieces the named hot loops take.
Cursor hotCursor(const Wyq8u* in, int32_t inCount, Wyq8u* out, int32_t room, uint32_t dstPos, uint64_t bb,
                 uint32_t n, const Wyq8u* window, uint32_t windowPos, uint32_t windowSize) {
  Cursor c;
  c.in = in;
  c.inEnd = in + inCount;
  c.out = out;
  c.outEnd = out + room;
  c.bufferBase = reinterpret_cast<uintptr_t>(out) - dstPos;
  c.bb = bb;
  c.n = n;
  c.window = window;
  c.windowPos = windowPos;
  c.windowSize = windowSize;
  return c;
}

}  // namespace

// ---- fixed and two-level tables -----------------------------------------------------------------------

// The packed first levels of t; 16 entries at a time, each lane as packLit and packDist compute it.
void packTables(const TwoLevelTables& t, PackedTables& p) {
  using V = simd::Vec<uint8_t, 16>;
  using W = simd::Vec<uint16_t, 16>;
  const V k15 = simd::splat<V>(15), k0x70 = simd::splat<V>(0x70), kEnd = simd::splat<V>(kLitKindEnd),
          kLink = simd::splat<V>(kPackLink >> 8), kEndFlag = simd::splat<V>(kPackEnd >> 8),
          kBad = simd::splat<V>(kPackInvalid >> 8), kLitFlag = simd::splat<V>(kPackLiteral >> 24);
  // Lane masks as bytes of all ones or zero (an unsigned comparison).
  auto above = [](V a, uint8_t b) { return simd::as<V>(a > simd::splat<V>(b)); };
  auto store16 = [](uint32_t* d, V b0, V b1, W v0, W v1) {
    const W w0 = simd::as<W>(simd::interleaveLo(b0, b1)), w1 = simd::as<W>(simd::interleaveHi(b0, b1));
    simd::store(d, simd::interleaveLo(w0, v0));
    simd::store(d + 4, simd::interleaveHi(w0, v0));
    simd::store(d + 8, simd::interleaveLo(w1, v1));
    simd::store(d + 12, simd::interleaveHi(w1, v1));
  };
  for (int i = 0; i < 1024; i += 16) {
    const V info = simd::load<V>(t.litInfo + i), value = simd::load<V>(t.litValue + i);
    const V lo = info & k15;
    const V link = above(lo, kFirstBits), length = above(info, 0x7F) & ~link;
    const V literal = ~above(info, 15) & ~link;
    const V other = ~(link | literal | length);  // end of block or invalid
    const V end = simd::as<V>((info & k0x70) == kEnd);
    const V b0 = lo + (((info >> 4) & simd::splat<V>(7)) & length);
    const V b1 = lo | (link & kLink) | (other & ((end & kEndFlag) | (~end & kBad)));
    const V b3 = literal & kLitFlag;
    // The upper halves: the value with the literal flag above it, lengths as the base length.
    const W three = simd::splat<W>(3);
    const W v0 = simd::as<W>(simd::interleaveLo(value, b3)) + (simd::as<W>(simd::interleaveLo(length, length)) & three);
    const W v1 = simd::as<W>(simd::interleaveHi(value, b3)) + (simd::as<W>(simd::interleaveHi(length, length)) & three);
    store16(p.lit + i, b0, b1, v0, v1);
  }
  for (int i = 0; i < 1024; i += 16) {
    const V info = simd::load<V>(t.distInfo + i);
    const V lo = info & k15, hi = (info >> 4) & k15;
    const V link = above(lo, kFirstBits), bad = above(hi, 13) & ~link;
    const V b0 = lo + (hi & ~(link | bad));
    const V b1 = lo | (link & kLink) | (bad & kBad);
    store16(p.dist + i, b0, b1, simd::load<W>(t.distValue + i), simd::load<W>(t.distValue + i + 8));
  }
}

// The packed first levels of the built-in fixed table.
struct PackedFixed {
  PackedTables p;
  constexpr PackedFixed() : p() {
    for (int i = 0; i < 1024; ++i) {
      p.lit[i] = packLit(spec_table_fixed_Huffman.litInfo[i], spec_table_fixed_Huffman.litValue[i], true);
      p.dist[i] = packDist(spec_table_fixed_Huffman.distInfo[i], spec_table_fixed_Huffman.distValue[i], true);
    }
  }
};
constexpr PackedFixed kPackedFixed{};

// A call builds the packed copy when it can decode enough symbols to repay it (about what 200 symbols
// cost): with this much input and room. What the call returns does not depend on it.
constexpr int32_t kPackInput = 1024, kPackRoom = 4096;

// Top the bit buffer up, decode whole symbols while 8 input bytes and some room remain. Result: 0 at a
// symbol boundary; (length << 16) + distance of a match that does not fit the room (its bits consumed);
// 0x80000060 after the end-of-block code; 0x80000070 for an invalid code; -1 for a match reaching history
// the window does not hold.
int32_t ownDecodeLZ77DHF_HotSpot(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, uint32_t* dstPos, int32_t* room,
                                 uint64_t* bitBuf, uint32_t* bitCount, const TwoLevelTables* table,
                                 const uint8_t* reversal, const Wyq8u* window, uint32_t windowPos,
                                 uint32_t windowSize) {
  Cursor c = hotCursor(*src, *srcLen, *dst, *room, *dstPos, *bitBuf, *bitCount, window, windowPos, windowSize);
  uint32_t len = 0, dist = 0;
  Hot h;
  if (table == &spec_table_fixed_Huffman) {
    h = hotLoop(PackedFormat{&kPackedFixed.p, table}, c, len, dist);
  } else if (*srcLen >= kPackInput && *room >= kPackRoom) {
    PackedTables packed;
    packTables(*table, packed);
    h = hotLoop(PackedFormat{&packed, table}, c, len, dist);
  } else {
    h = hotLoop(TwoLevelFormat{table, reversal}, c, len, dist);
  }
  *srcLen -= static_cast<int32_t>(c.in - *src);
  *src = c.in;
  *room -= static_cast<int32_t>(c.out - *dst);
  *dstPos += static_cast<uint32_t>(c.out - *dst);
  *dst = c.out;
  *bitBuf = c.bb;
  *bitCount = c.n;
  switch (h) {
    case Hot::Boundary: return 0;
    case Hot::Match: return static_cast<int32_t>((len << 16) + dist);
    case Hot::End: return static_cast<int32_t>(0x80000060u);
    case Hot::NoHistory: return -1;
    default: return static_cast<int32_t>(0x80000070u);
  }
}

Hot TwoLevelFormat::hot(Cursor& c, uint32_t& len, uint32_t& dist) const {
  const Wyq8u* in = c.in;
  int32_t inCount = static_cast<int32_t>(c.inEnd - c.in), room = static_cast<int32_t>(c.outEnd - c.out);
  Wyq8u* out = c.out;
  uint32_t pos = c.dstPos();
  const int32_t r = ownDecodeLZ77DHF_HotSpot(&in, &inCount, &out, &pos, &room, &c.bb, &c.n, t, reversal, c.window,
                                             c.windowPos, c.windowSize);
  c.in = in;
  c.out = out;
  if (r == 0) return Hot::Boundary;
  if (r > 0) {
    len = static_cast<uint32_t>(r) >> 16;
    dist = static_cast<uint32_t>(r) & 0xFFFF;
    return dist ? Hot::Match : Hot::Bad;  // tables the builder wrote give distances 1 to 32,768 only
  }
  if ((r & 0xFF) == 0x60) return Hot::End;
  return Hot::Bad;
}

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
  Entry dist(uint64_t bb) const {
    const uint32_t i = static_cast<uint32_t>(lowBits(bb, maxDist));
    const uint32_t info = distInfo[i];
    const uint32_t base = simd::ld<uint16_t>(distInfo + kSingleDistBaseOffset + 2 * i);
    return {info & 15, (info >> 4) > 13 ? Kind::Invalid : Kind::Length, base, info >> 4, (info & 15) + (info >> 4),
            info & 15};
  }
  // resumeA: literal, base length, length or bytes to copy; resumeB: base distance or distance;
  // resumeC: extra bits still to read.
  static constexpr ResumeLayout kResume{2, 3, false};
  Hot hot(Cursor& c, uint32_t& len, uint32_t& dist) const;
};

// The single-level hot loop on the caller's 32-bit bit buffer. Result: 0 after the end-of-block code; 2 at
// a symbol boundary; 6 + (length << 16) with *pending = distance << 16 for a match that does not fit the
// room (nothing of it copied); -1 for invalid data. Whole bytes beyond the last partial byte are given back
// to the input, never more than this call took.
int32_t ownsInflateShort_8u_asm(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* room, uint32_t* dstPos,
                                uint32_t* bitCount, uint32_t* bitBuf, int32_t maxLitLen, int32_t maxDistLen,
                                uint32_t litMask, uint32_t distMask, uint32_t* pending, const Wyq8u* window,
                                uint32_t windowPos, uint32_t windowSize, const uint8_t* litTable,
                                const uint8_t* distTable) {
  (void)litMask;  // the masks are 2^maxLitLen - 1 and 2^maxDistLen - 1; the lookups form them
  (void)distMask;
  Cursor c = hotCursor(*src, *srcLen, *dst, *room, *dstPos, lowBits(*bitBuf, *bitCount), *bitCount, window,
                       windowPos, windowSize);
  const SingleLevelFormat f{litTable, distTable, static_cast<uint32_t>(maxLitLen), static_cast<uint32_t>(maxDistLen)};
  uint32_t len = 0, dist = 0;
  const Hot h = hotLoop(f, c, len, dist);
  giveBack(c, static_cast<size_t>(c.in - *src));
  *srcLen -= static_cast<int32_t>(c.in - *src);
  *src = c.in;
  *room -= static_cast<int32_t>(c.out - *dst);
  *dstPos += static_cast<uint32_t>(c.out - *dst);
  *dst = c.out;
  *bitBuf = static_cast<uint32_t>(c.bb);
  *bitCount = c.n;
  switch (h) {
    case Hot::Boundary: return 2;
    case Hot::End: return 0;
    case Hot::Match: *pending = dist << 16; return static_cast<int32_t>(6 + (len << 16));
    default: return -1;  // an invalid code, or history the window does not hold
  }
}

Hot SingleLevelFormat::hot(Cursor& c, uint32_t& len, uint32_t& dist) const {
  const Wyq8u* in = c.in;
  int32_t inCount = static_cast<int32_t>(c.inEnd - c.in), room = static_cast<int32_t>(c.outEnd - c.out);
  Wyq8u* out = c.out;
  uint32_t pos = c.dstPos(), n = c.n, bits = static_cast<uint32_t>(c.bb), pending = 0;
  const int32_t r = ownsInflateShort_8u_asm(&in, &inCount, &out, &room, &pos, &n, &bits, static_cast<int32_t>(maxLit),
                                            static_cast<int32_t>(maxDist), (1u << maxLit) - 1, (1u << maxDist) - 1,
                                            &pending, c.window,
                                            c.windowPos, c.windowSize, litTable, distInfo);
  c.in = in;
  c.out = out;
  c.bb = bits;
  c.n = n;
  if (r == 2) return Hot::Boundary;
  if (r == 0) return Hot::End;
  if ((r & 15) == 6) {
    len = static_cast<uint32_t>(r) >> 16;
    dist = pending >> 16;
    return dist ? Hot::Match : Hot::Bad;
  }
  return Hot::Bad;
}

// The whole call for single-level tables (wyqsInflate_8u hands it over with its arguments checked), with
// the window, the tables and the saved step (resumeStep, then resumeA ... resumeC, maxLitLen, maxDistLen).
StatusCode ownsInflateShort_8u(const Wyq8u** src, int32_t* srcLen, Wyq32u* bitBuf, Wyq32u* bitsHeld,
                               int32_t windowPos, Wyq8u** dst, int32_t* dstLen, int32_t dstPos, InflateMode* mode,
                               const Wyq8u* window, Wyq32u windowSize, const Wyq8u* tables, int32_t* resume) {
  const int32_t maxLit = resume[4], maxDist = resume[5];
  // Widths a builder never writes would index outside the tables.
  if (maxLit < 1 || maxLit > kMaxSingleLit || maxDist < 0 || maxDist > kMaxSingleDist) return ErrDeflateBlock;
  const SingleLevelFormat f{tables, tables + (size_t{2} << maxLit), static_cast<uint32_t>(maxLit),
                            static_cast<uint32_t>(maxDist)};
  return run(f, src, srcLen, bitBuf, bitsHeld, windowPos, dst, dstLen, dstPos, mode, window, windowSize, resume);
}

}  // namespace inflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsInflate_8u)(const Wyq8u** src, int32_t* srcLen, Wyq32u* bitBuf, Wyq32u* bitsHeld,
                                             int32_t windowPos, Wyq8u** dst, int32_t* dstLen, int32_t dstPos,
                                             InflateMode* mode, InflateState* state) {
  if (!src || !srcLen || !bitBuf || !bitsHeld || !dst || !dstLen || !mode || !state) return ErrNullPointer;
  if (!*src || !*dst) return ErrNullPointer;
  if (*bitsHeld > 32) return ErrSize;
  if (state->windowSize < static_cast<Wyq32u>(windowPos)) return ErrSize;
  // Negative counts and positions would read and write outside the buffers (a negative dstPos, compared
  // unsigned, would let distances reach before the destination buffer).
  if (*srcLen < 0 || *dstLen < 0 || dstPos < 0) return ErrSize;
  int32_t* resume = &state->resumeStep;
  switch (state->tableKind) {
    case TablesSingleLevel:
      return inflate::ownsInflateShort_8u(src, srcLen, bitBuf, bitsHeld, windowPos, dst, dstLen, dstPos, mode,
                                          state->window, state->windowSize, state->tables, resume);
    case TablesFixed:
    case TablesTwoLevel: {
      const inflate::TwoLevelFormat f{state->tableKind == TablesFixed
                                          ? &inflate::spec_table_fixed_Huffman
                                          : reinterpret_cast<const inflate::TwoLevelTables*>(state->tables),
                                      inflate::tablofinv};
      return inflate::run(f, src, srcLen, bitBuf, bitsHeld, windowPos, dst, dstLen, dstPos, mode, state->window,
                          state->windowSize, resume);
    }
    default:
      return ErrDeflateBlock;
  }
}
WYQ_CHECK_SIGNATURE(wyqsInflate_8u);
