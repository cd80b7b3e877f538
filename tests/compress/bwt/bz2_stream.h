// Whole block-sorting streams assembled from the library's stages as a caller would: the stream header
// "BZh" and level, per block the magic, the block CRC, the origin pointer, the in-use map, the packed
// Huffman context and the coded symbols, and the trailer with the combined CRC. Shared by the stream
// tests, the benchmarks and the fuzz target of the decoding pipeline.
#ifndef WYQ_TESTS_COMPRESS_BWT_BZ2_STREAM_H
#define WYQ_TESTS_COMPRESS_BWT_BZ2_STREAM_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "wyq/wyqcompress.h"

namespace wyq::test {

// The stages a stream needs, as function pointers: the linked library's (linkedBz2Api), a build's own
// entries (fuzz targets), or those of a loaded build (benchmarks).
#define WYQ_BZ2_STAGES(X) \
  X(wyqsBWTFwdGetBufSize_SelectSort_8u) \
  X(wyqsBWTFwd_SelectSort_8u) \
  X(wyqsCRC32_BZ2_8u) \
  X(wyqsDecodeBlock_BZ2_16u8u) \
  X(wyqsDecodeHuffGetSize_BZ2_8u16u) \
  X(wyqsDecodeHuffInit_BZ2_8u16u) \
  X(wyqsDecodeHuff_BZ2_8u16u) \
  X(wyqsDecodeRLEStateFlush_BZ2_8u) \
  X(wyqsDecodeRLEStateInit_BZ2_8u) \
  X(wyqsDecodeRLEState_BZ2_8u) \
  X(wyqsEncodeHuffGetSize_BZ2_16u8u) \
  X(wyqsEncodeHuffInit_BZ2_16u8u) \
  X(wyqsEncodeHuff_BZ2_16u8u) \
  X(wyqsEncodeRLEFlush_BZ2_8u) \
  X(wyqsEncodeRLEInit_BZ2_8u) \
  X(wyqsEncodeRLE_BZ2_8u) \
  X(wyqsEncodeZ1Z2_BZ2_8u16u) \
  X(wyqsMTFFwd_8u) \
  X(wyqsMTFInit_8u) \
  X(wyqsPackHuffContext_BZ2_16u8u) \
  X(wyqsRLEGetInUseTable_8u) \
  X(wyqsReduceDictionary_8u_I) \
  X(wyqsUnpackHuffContext_BZ2_8u16u)

struct Bz2Api {
#define WYQ_BZ2_FIELD(n) decltype(&::n) n;
  WYQ_BZ2_STAGES(WYQ_BZ2_FIELD)
#undef WYQ_BZ2_FIELD
};

inline Bz2Api linkedBz2Api() {
#define WYQ_BZ2_LINKED(n) &::n,
  return Bz2Api{WYQ_BZ2_STAGES(WYQ_BZ2_LINKED)};
#undef WYQ_BZ2_LINKED
}

// Memory of the decoder a caller may place itself (fuzz targets: against guard pages); null members are
// allocated by the decoder. state: the Huffman decoder's state; work: 4 bytes an entry of the block.
struct Bz2DecodeMemory {
  uint8_t* state = nullptr;
  uint8_t* work = nullptr;
};

// The pending-bits convention of the Huffman stages: the top `count` bits of an int32, most significant
// first; whole bytes leave from the top.
struct Bz2BitOut {
  std::vector<uint8_t> bytes;
  uint64_t acc = 0;  // pending bits at the top
  int n = 0;

  void put(uint32_t v, int k) {  // k <= 32
    if (k == 0) return;
    acc |= static_cast<uint64_t>(v & (k == 32 ? 0xFFFFFFFFu : (1u << k) - 1)) << (64 - n - k);
    n += k;
    while (n >= 8) {
      bytes.push_back(static_cast<uint8_t>(acc >> 56));
      acc <<= 8;
      n -= 8;
    }
  }
  // Hands the pending bits (fewer than 8) to a stage, and takes them back with the bytes it wrote.
  void toStage(int32_t* buf, int32_t* count) const {
    *buf = static_cast<int32_t>(static_cast<uint32_t>(acc >> 32));
    *count = n;
  }
  void fromStage(const uint8_t* written, int32_t len, int32_t buf, int32_t count) {
    bytes.insert(bytes.end(), written, written + len);
    acc = static_cast<uint64_t>(static_cast<uint32_t>(buf)) << 32;
    n = 0;
    const int c = count;
    const uint64_t a = acc;
    acc = 0;
    for (int i = 0; i < c; ++i) put(static_cast<uint32_t>(a >> (63 - i)) & 1, 1);
  }
  void finish() {
    if (n) put(0, 8 - n);
  }
};

struct Bz2BitIn {
  const uint8_t* s;
  int32_t len;
  int32_t buf = 0, count = 0;
  bool ok = true;
  // k <= 24
  uint32_t get(int k) {
    while (count < k) {
      if (len == 0) {
        ok = false;
        return 0;
      }
      buf = static_cast<int32_t>(static_cast<uint32_t>(buf) | (static_cast<uint32_t>(*s++) << (24 - count)));
      --len;
      count += 8;
    }
    const uint32_t v = static_cast<uint32_t>(buf) >> (32 - k);
    buf = static_cast<int32_t>(static_cast<uint32_t>(buf) << k);
    count -= k;
    return v;
  }
  uint32_t get32() {
    const uint32_t hi = get(16);
    return (hi << 16) | get(16);
  }
};

struct Bz2Options {
  int32_t blockBytes = 200000;  // run-length output a block holds
  int32_t strategy = BwtSortAuto;
  int level = 9;
};

// Our stages as a compressor; empty on any failure of a stage.
inline std::vector<uint8_t> bz2CompressStages(const Bz2Api& a, const std::vector<uint8_t>& in,
                                              const Bz2Options& o = {}) {
  Bz2BitOut out;
  for (const char c : {'B', 'Z', 'h'}) out.put(static_cast<uint8_t>(c), 8);
  out.put(static_cast<uint32_t>('0' + o.level), 8);
  uint32_t combined = 0;
  const uint8_t* src = in.data();
  int32_t left = static_cast<int32_t>(in.size());
  std::vector<uint8_t> block(o.blockBytes), bwt(o.blockBytes), work, huff;
  std::vector<uint16_t> syms(o.blockBytes + 1);
  RleStateBZ2 rle;
  while (left > 0) {
    a.wyqsEncodeRLEInit_BZ2_8u(&rle);
    const uint8_t* start = src;
    int32_t room = o.blockBytes - 1;  // one byte for a count the flush may still write
    StatusCode st = a.wyqsEncodeRLE_BZ2_8u(&src, &left, block.data(), &room, &rle);
    if (st < 0) return {};
    int32_t flushed = 1;
    a.wyqsEncodeRLEFlush_BZ2_8u(block.data() + room, &flushed, &rle);
    const int32_t n = room + flushed;
    uint32_t crc = 0;
    a.wyqsCRC32_BZ2_8u(start, static_cast<int32_t>(src - start), &crc);
    combined = ((combined << 1) | (combined >> 31)) ^ crc;
    uint8_t inUse[256];
    a.wyqsRLEGetInUseTable_8u(inUse, &rle);

    int32_t size = 0, index = 0;
    a.wyqsBWTFwdGetBufSize_SelectSort_8u(n, &size, o.strategy);
    work.resize(size);
    if (a.wyqsBWTFwd_SelectSort_8u(block.data(), bwt.data(), n, &index, work.data(), o.strategy) != StatusOk) return {};
    int32_t dict = 0;
    a.wyqsReduceDictionary_8u_I(inUse, bwt.data(), n, &dict);
    MtfState mtf;
    a.wyqsMTFInit_8u(&mtf);
    a.wyqsMTFFwd_8u(bwt.data(), bwt.data(), n, &mtf);
    int32_t freq[258] = {};
    const uint8_t* z = bwt.data();
    int32_t zLeft = n, nsym = o.blockBytes;
    if (a.wyqsEncodeZ1Z2_BZ2_8u16u(&z, &zLeft, syms.data(), &nsym, freq) != StatusOk) return {};
    const int32_t alpha = dict + 2;
    syms[nsym++] = static_cast<uint16_t>(alpha - 1);
    ++freq[alpha - 1];
    a.wyqsEncodeHuffGetSize_BZ2_16u8u(nsym, &size);
    huff.resize(size);
    auto* hs = reinterpret_cast<HuffEncStateBZ2*>(huff.data());
    if (a.wyqsEncodeHuffInit_BZ2_16u8u(alpha, freq, syms.data(), nsym, hs) != StatusOk) return {};

    out.put(0x314159, 24);
    out.put(0x265359, 24);
    out.put(crc, 32);
    out.put(0, 1);
    out.put(static_cast<uint32_t>(index), 24);
    uint32_t ranges = 0;
    for (int r = 0; r < 16; ++r)
      for (int v = 0; v < 16; ++v)
        if (inUse[r * 16 + v]) ranges |= 0x8000u >> r;
    out.put(ranges, 16);
    for (int r = 0; r < 16; ++r)
      if (ranges & (0x8000u >> r)) {
        uint32_t bits = 0;
        for (int v = 0; v < 16; ++v)
          if (inUse[r * 16 + v]) bits |= 0x8000u >> v;
        out.put(bits, 16);
      }
    std::vector<uint8_t> coded(static_cast<size_t>(nsym) * 3 + 65536);
    int32_t bb, bc, len = static_cast<int32_t>(coded.size());
    out.toStage(&bb, &bc);
    if (a.wyqsPackHuffContext_BZ2_16u8u(&bb, &bc, coded.data(), &len, hs) != StatusOk) return {};
    out.fromStage(coded.data(), len, bb, bc);
    const uint16_t* sp = syms.data();
    int32_t sl = nsym;
    len = static_cast<int32_t>(coded.size());
    out.toStage(&bb, &bc);
    if (a.wyqsEncodeHuff_BZ2_16u8u(&bb, &bc, &sp, &sl, coded.data(), &len, hs) != StatusOk) return {};
    out.fromStage(coded.data(), len, bb, bc);
  }
  out.put(0x177245, 24);
  out.put(0x385090, 24);
  out.put(combined, 32);
  out.finish();
  return out.bytes;
}

// Our stages as a decompressor: unpack, decode, block decoder, run-length decoder, CRC check. False for
// any malformed stream (or a stage's failure); `roomPerCall` > 0 decodes symbols in pieces of that room.
inline bool bz2DecompressStages(const Bz2Api& a, const uint8_t* data, size_t size, std::vector<uint8_t>* out,
                                int32_t roomPerCall = 0, size_t maxOut = size_t{1} << 28, Bz2DecodeMemory mem = {}) {
  out->clear();
  Bz2BitIn in{data, static_cast<int32_t>(size)};
  if (in.get(8) != 'B' || in.get(8) != 'Z' || in.get(8) != 'h') return false;
  const uint32_t level = in.get(8) - '0';
  if (!in.ok || level < 1 || level > 9) return false;
  const int32_t cap = static_cast<int32_t>(level) * 100000;
  std::vector<uint16_t> syms(cap + 1);
  std::vector<uint8_t> block(cap), ownWork, ownState;
  int32_t hsize = 0;
  a.wyqsDecodeHuffGetSize_BZ2_8u16u(cap + 1, &hsize);
  if (!mem.state) {
    ownState.resize(hsize);
    mem.state = ownState.data();
  }
  if (!mem.work) {
    ownWork.resize(static_cast<size_t>(cap) * 4);
    mem.work = ownWork.data();
  }
  auto* hs = reinterpret_cast<HuffDecStateBZ2*>(mem.state);
  uint32_t combined = 0;
  for (;;) {
    const uint32_t m1 = in.get(24), m2 = in.get(24);
    if (!in.ok) return false;
    if (m1 == 0x177245 && m2 == 0x385090) return in.get32() == combined && in.ok;
    if (m1 != 0x314159 || m2 != 0x265359) return false;
    const uint32_t crc = in.get32();
    if (in.get(1) != 0) return false;  // randomised blocks are not written any more
    const int32_t index = static_cast<int32_t>(in.get(24));
    const uint32_t ranges = in.get(16);
    uint8_t inUse[256] = {};
    int32_t dict = 0;
    for (int r = 0; r < 16; ++r)
      if (ranges & (0x8000u >> r)) {
        const uint32_t bits = in.get(16);
        for (int v = 0; v < 16; ++v)
          if (bits & (0x8000u >> v)) {
            inUse[r * 16 + v] = 1;
            ++dict;
          }
      }
    if (!in.ok || dict == 0) return false;
    if (a.wyqsDecodeHuffInit_BZ2_8u16u(dict + 2, hs) != StatusOk) return false;
    StatusCode st;
    do {
      if (in.len < 1) return false;
      st = a.wyqsUnpackHuffContext_BZ2_8u16u(&in.buf, &in.count, &in.s, &in.len, hs);
    } while (st == WarnSrcIncomplete);
    if (st != StatusOk) return false;
    int32_t nsym = 0;
    for (;;) {
      int32_t room = cap + 1 - nsym;
      if (roomPerCall > 0 && room > roomPerCall) room = roomPerCall;
      if (room < 1 || in.len < 1) return false;
      st = a.wyqsDecodeHuff_BZ2_8u16u(&in.buf, &in.count, &in.s, &in.len, syms.data() + nsym, &room, hs);
      if (st < 0) return false;
      nsym += room;
      if (st == StatusOk) break;
    }
    if (nsym < 1) return false;
    int32_t blockLen = cap;
    if (a.wyqsDecodeBlock_BZ2_16u8u(syms.data(), nsym, block.data(), &blockLen, index, dict, inUse, mem.work) !=
        StatusOk)
      return false;
    RleStateBZ2 rle;
    a.wyqsDecodeRLEStateInit_BZ2_8u(&rle);
    const size_t before = out->size();
    const uint8_t* rs = block.data();
    int32_t rl = blockLen;
    while (rl > 0) {
      if (out->size() >= maxOut) return false;
      const size_t at = out->size();
      out->resize(at + 65536);
      Wyq8u* d = out->data() + at;
      int32_t room = 65536;
      st = a.wyqsDecodeRLEState_BZ2_8u(&rs, &rl, &d, &room, &rle);
      out->resize(at + 65536 - room);
      if (st < 0) return false;
    }
    for (;;) {
      const size_t at = out->size();
      out->resize(at + 65536);
      Wyq8u* d = out->data() + at;
      int32_t room = 65536;
      st = a.wyqsDecodeRLEStateFlush_BZ2_8u(&rle, &d, &room);
      out->resize(at + 65536 - room);
      if (st == StatusOk) break;
      if (out->size() >= maxOut) return false;
    }
    uint32_t got = 0;
    if (out->size() > before)
      a.wyqsCRC32_BZ2_8u(out->data() + before, static_cast<int32_t>(out->size() - before), &got);
    if (got != crc) return false;
    combined = ((combined << 1) | (combined >> 31)) ^ crc;
  }
}

}  // namespace wyq::test

#endif
