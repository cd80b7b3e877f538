// The Huffman emitter: LZ77 records to codes and extra bits, least significant bit first.
//
// Both paths gather bits in a 64-bit accumulator. A record is at most 48 bits (a length code with its 5
// extra bits, a distance code with its 13), added in two parts of at most 20 and 28 bits with a store of
// 32 bits between them whenever 32 or more are held, so the accumulator never holds more than 60 bits.
// From kCombinedFrom records on, the codes of every length and of every distance up to 256 are first
// joined with their extra bits into one entry each, so that most records take two table reads. The bytes,
// the cells and the index are the same on both paths.
#include "compress/deflate/deflate.h"

WYQ_NS_BEGIN
namespace deflate {

namespace {

constexpr uint32_t kCombinedFrom = 2048;

struct Combined {
  Code len[256];
  Code dist[256];
  void build(const CodeSet& e) {
    for (uint32_t i = 0; i < 256; ++i) {
      len[i] = e.lengthBits(i);
      dist[i] = e.distanceBits(i + 1);
    }
  }
};

template <bool kUseCombined>
void emit(const CodeSet& e, const Combined* comb, const uint8_t* lenOrLit, const uint16_t* dist, uint32_t count,
          Bits& b) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t d = dist[i], v = lenOrLit[i];
    if (d == 0) {
      b.put(e.lit[v].bits, e.lit[v].len);
    } else {
      const Code l = kUseCombined ? comb->len[v] : e.lengthBits(v);
      b.put(l.bits, l.len);
      if (b.n >= 32) b.store32();
      const Code c = kUseCombined && d <= 256 ? comb->dist[d - 1] : e.distanceBits(d);
      b.put(c.bits, c.len);
    }
    if (b.n >= 32) b.store32();
  }
}

}  // namespace

}  // namespace deflate
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::deflate;

extern "C" StatusCode WYQ_FN(wyqsDeflateHuff_8u)(const Wyq8u* lenOrLit, const Wyq16u* dist, Wyq32u count,
                                                 Wyq16u* bitBuf, Wyq32u* bitCount, const DeflateHuffEntry* litTable,
                                                 const DeflateHuffEntry* distTable, Wyq8u* dst, int32_t* dstIdx) {
  if (!lenOrLit || !dist || !bitBuf || !bitCount || !litTable || !distTable || !dst || !dstIdx) return ErrNullPointer;
  if (*bitCount > 16) return ErrSize;
  // Distances above 32768 have no code.
  uint32_t largest = 0;
  for (uint32_t i = 0; i < count; ++i) largest = dist[i] > largest ? dist[i] : largest;
  if (largest > 32768) return ErrBadArgument;

  CodeSet e;
  e.load(litTable, distTable);
  Bits b{*bitBuf & ((1u << *bitCount) - 1), *bitCount, dst, *dstIdx};
  if (count >= kCombinedFrom) {
    Combined comb;
    comb.build(e);
    emit<true>(e, &comb, lenOrLit, dist, count, b);
  } else {
    emit<false>(e, nullptr, lenOrLit, dist, count, b);
  }
  while (b.n >= 16) b.store16();
  if (b.n >= 8) b.store8();
  *bitBuf = static_cast<Wyq16u>(b.acc);
  *bitCount = b.n;
  *dstIdx = static_cast<int32_t>(b.idx);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDeflateHuff_8u);
