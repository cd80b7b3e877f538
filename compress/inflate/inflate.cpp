// wyqsInflate_8u: argument checks, the packing of the hot loops' tables, the hot loops behind their named
// entries, and the single-level decoder (the formats' lookups are in formats.h).
#include "compress/inflate/formats.h"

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

// ---- packed tables ------------------------------------------------------------------------------------

// Packing, 16 entries at a time in each 128-bit block of a register (a 32-byte register packs two runs of
// 16 entries side by side, the unpacks working within blocks), each lane as packWord makes it from the kind
// masks (bytes of all ones or zero; the lanes of no other kind are invalid).
namespace {
constexpr int kRun = 16, kRuns = simd::kIntBytes / 16;  // entries a block packs; blocks a register holds
using PV = simd::Vec<uint8_t, simd::kIntBytes>;
using PW = simd::Vec<uint16_t, simd::kIntBytes>;
PV above(PV a, uint8_t b) { return simd::as<PV>(a > simd::splat<PV>(b)); }  // unsigned
// A register's blocks from p (entries i ... i + 15) and p + step (entries i + 16 ... i + 31).
template <class V>
V loadRuns(const void* p, size_t step) {
  return simd::loadHalves<V>(p, static_cast<const uint8_t*>(p) + step);
}
void storeWords(uint32_t* d, PV b0, PV b1, PW v0, PW v1) {
  const PW w0 = simd::as<PW>(simd::interleaveLo(b0, b1)), w1 = simd::as<PW>(simd::interleaveHi(b0, b1));
  simd::storeHalves(d, d + kRun, simd::interleaveLo(w0, v0));
  simd::storeHalves(d + 4, d + kRun + 4, simd::interleaveHi(w0, v0));
  simd::storeHalves(d + 8, d + kRun + 8, simd::interleaveLo(w1, v1));
  simd::storeHalves(d + 12, d + kRun + 12, simd::interleaveHi(w1, v1));
}
// Literal/length words: code lengths lo, extra bits x (lengths), value bytes (lengths as length - 3).
void litWords(uint32_t* d, PV lo, PV x, PV value, PV literal, PV length, PV end, PV link) {
  const PV invalid = ~(literal | length | end | link);
  const PV b0 = lo + (x & length);
  const PV b1 = lo | (link & simd::splat<PV>(kPackLink >> 8)) | (end & simd::splat<PV>(kPackEnd >> 8)) |
                (invalid & simd::splat<PV>(kPackInvalid >> 8));
  const PV b3 = literal & simd::splat<PV>(kPackLiteral >> 24);
  const PW three = simd::splat<PW>(3);
  const PW v0 = simd::as<PW>(simd::interleaveLo(value, b3)) + (simd::as<PW>(simd::interleaveLo(length, length)) & three);
  const PW v1 = simd::as<PW>(simd::interleaveHi(value, b3)) + (simd::as<PW>(simd::interleaveHi(length, length)) & three);
  storeWords(d, b0, b1, v0, v1);
}
// Distance words from info bytes and their values (16 of each run); link marks two-level links.
void distWords(uint32_t* d, PV info, const uint16_t* value, PV link) {
  const PV k15 = simd::splat<PV>(15);
  const PV lo = info & k15, hi = (info >> 4) & k15;
  const PV bad = above(hi, 13) & ~link;
  const PV b0 = lo + (hi & ~(link | bad));
  const PV b1 = lo | (link & simd::splat<PV>(kPackLink >> 8)) | (bad & simd::splat<PV>(kPackInvalid >> 8));
  storeWords(d, b0, b1, loadRuns<PW>(value, 2 * kRun), loadRuns<PW>(value + 8, 2 * kRun));
}
}  // namespace

void packTables(const TwoLevelTables& t, PackedTables& p) {
  const PV k15 = simd::splat<PV>(15), k7 = simd::splat<PV>(7), k0x70 = simd::splat<PV>(0x70);
  for (int i = 0; i < 1024; i += kRun * kRuns) {
    const PV info = loadRuns<PV>(t.litInfo + i, kRun), lo = info & k15;
    const PV link = above(lo, kFirstBits);
    const PV length = above(info, 0x7F) & ~link, literal = ~above(info, 15) & ~link;
    const PV end = simd::as<PV>((info & k0x70) == simd::splat<PV>(kLitKindEnd)) & ~(link | length);
    litWords(p.lit + i, lo, (info >> 4) & k7, loadRuns<PV>(t.litValue + i, kRun), literal, length, end, link);
  }
  for (int i = 0; i < 1024; i += kRun * kRuns) {
    const PV info = loadRuns<PV>(t.distInfo + i, kRun);
    distWords(p.dist + i, info, t.distValue + i, above(info & k15, kFirstBits));
  }
}

void packTables(const SingleLevelFormat& f, PackedTables& p) {
  const uint32_t nLit = 1u << f.maxLit, nDist = 1u << f.maxDist;
  // Tables under a register's runs entry by entry.
  uint32_t i = 0;
  if (nLit < kRun * kRuns) {
    for (; i < nLit; ++i) p.lit[i] = packSingleLit(simd::ld<uint16_t>(f.litTable + 2 * i));
  }
  const PV k15 = simd::splat<PV>(15), k7 = simd::splat<PV>(7), none = PV{};
  // The entries' low bytes (info) and high bytes (value), 16 of each from 32 bytes.
  static constexpr uint8_t evenOdd[16] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
  for (; i < nLit; i += kRun * kRuns) {
    using Q = simd::Vec<uint64_t, simd::kIntBytes>;
    const Q a = simd::as<Q>(simd::shuffleBytes(loadRuns<PV>(f.litTable + 2 * i, 2 * kRun), evenOdd));
    const Q b = simd::as<Q>(simd::shuffleBytes(loadRuns<PV>(f.litTable + 2 * i + 16, 2 * kRun), evenOdd));
    const PV info = simd::as<PV>(simd::interleaveLo(a, b)), value = simd::as<PV>(simd::interleaveHi(a, b));
    const PV x = (info >> 4) & k7, literal = ~above(info, 0x7F);
    const PV end = simd::as<PV>(x == k7) & ~literal, bad = simd::as<PV>(x == simd::splat<PV>(6)) & ~literal;
    litWords(p.lit + i, info & k15, x, value, literal, ~(literal | end | bad), end, none);
  }
  const uint16_t* base = reinterpret_cast<const uint16_t*>(f.distInfo + kSingleDistBaseOffset);
  i = 0;
  if (nDist < kRun * kRuns) {
    for (; i < nDist; ++i) p.dist[i] = packDist(f.distInfo[i], simd::ld<uint16_t>(base + i), false);
  }
  for (; i < nDist; i += kRun * kRuns) distWords(p.dist + i, loadRuns<PV>(f.distInfo + i, kRun), base + i, none);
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

// A call builds the packed copy (at most 192 steps of 16 entries) when its input and room let it decode
// enough symbols to repay that; smaller calls, as streaming callers make, read the table itself. What a
// call returns does not depend on the choice.
constexpr int32_t kPackInput = 1024, kPackRoom = 4096;

// ---- fixed and two-level tables -----------------------------------------------------------------------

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
    h = hotLoop(PackedFormat<true>{&kPackedFixed.p, table, 0, 0}, c, len, dist);
  } else if (*srcLen >= kPackInput && *room >= kPackRoom) {
    PackedTables packed;
    packTables(*table, packed);
    h = hotLoop(PackedFormat<true>{&packed, table, 0, 0}, c, len, dist);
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

// The single-level hot loop on the caller's 32-bit bit buffer. Result: 0 after the end-of-block code; 2 at
// a symbol boundary; 6 + (length << 16) with *pending = distance << 16 for a match that does not fit the
// room (nothing of it copied); -1 for invalid data. Whole bytes beyond the last partial byte are given back
// to the input, never more than this call took.
int32_t ownsInflateShort_8u_asm(const Wyq8u** src, int32_t* srcLen, Wyq8u** dst, int32_t* room, uint32_t* dstPos,
                                uint32_t* bitCount, uint32_t* bitBuf, int32_t maxLitLen, int32_t maxDistLen,
                                uint32_t litMask, uint32_t distMask, uint32_t* pending, const Wyq8u* window,
                                uint32_t windowPos, uint32_t windowSize, const uint8_t* litTable,
                                const uint8_t* distTable) {
  Cursor c = hotCursor(*src, *srcLen, *dst, *room, *dstPos, lowBits(*bitBuf, *bitCount), *bitCount, window,
                       windowPos, windowSize);
  const SingleLevelFormat f{litTable, distTable, static_cast<uint32_t>(maxLitLen), static_cast<uint32_t>(maxDistLen)};
  uint32_t len = 0, dist = 0;
  Hot h;
  if (*srcLen >= kPackInput && *room >= kPackRoom) {
    PackedTables packed;
    packTables(f, packed);
    h = hotLoop(PackedFormat<false>{&packed, nullptr, litMask, distMask}, c, len, dist);
  } else {
    h = hotLoop(f, c, len, dist);
  }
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
