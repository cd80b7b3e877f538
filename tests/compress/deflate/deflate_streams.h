// Whole raw deflate streams made with the encoder primitives, as a caller assembles them (the tests and the
// benchmarks use them).
//
// The level driver runs a matcher over the data (presented whole or in pieces, with flush 0 until the
// last piece), codes each full record array as a block with the fixed code or with GenHuffTable's tables
// and GenHeader's header, and ends with a final block. The fastest driver codes one block with the fixed
// code, a GenHeader header or the quick header, with the room of each call limited as asked.
#ifndef WYQ_TESTS_COMPRESS_DEFLATE_DEFLATE_STREAMS_H
#define WYQ_TESTS_COMPRESS_DEFLATE_DEFLATE_STREAMS_H

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "compress/inflate/block_writer.h"
#include "wyq/wyqcompress.h"

namespace wyq::test {

struct DeflateApi {
  decltype(&wyqsDeflateLZ77_8u) lz77;
  decltype(&wyqsDeflateLZ77Fast_8u) fast;
  decltype(&wyqsDeflateLZ77Slow_8u) slow;
  decltype(&wyqsDeflateDictionarySet_8u) dictionarySet;
  decltype(&wyqsDeflateUpdateHash_8u) updateHash;
  decltype(&wyqsDeflateHuff_8u) huff;
  decltype(&wyqsDeflateLZ77FastestPrecompHeader_8u) fastest;
  decltype(&wyqsDeflateLZ77FastestGetStat_8u) getStat;
  decltype(&wyqsDeflateLZ77FastestGenHuffTable_8u) genTable;
  decltype(&wyqsDeflateLZ77FastestGenHeader_8u) genHeader;
};

// The canonical codes of a length set as DeflateHuffEntry tables (RFC 1951, independently of the
// library): the code bit-reversed, its length.
inline std::vector<DeflateHuffEntry> entriesOf(const std::vector<uint16_t>& lens) {
  const std::vector<uint32_t> codes = canonicalCodes(lens);
  std::vector<DeflateHuffEntry> t(lens.size());
  for (size_t s = 0; s < lens.size(); ++s) {
    uint32_t r = 0;
    for (int i = 0; i < lens[s]; ++i) r |= ((codes[s] >> i) & 1u) << (lens[s] - 1 - i);
    t[s] = {static_cast<uint16_t>(r), lens[s]};
  }
  return t;
}
inline std::vector<DeflateHuffEntry> fixedEntries(bool lit) { return entriesOf(lit ? fixedLitLens() : fixedDistLens()); }

// Where a caller making many streams has them written (the benchmarks): the bytes, of which the first
// `length` are the last stream.
struct StreamStorage {
  std::vector<uint8_t> bytes;
  size_t length = 0;
};

// The output of a stream: bytes plus the pending bits in the emitters' cells.
struct BitSink {
  std::vector<uint8_t> out;
  Wyq16u bitBuf = 0;
  Wyq32u bitCount = 0;
  int32_t idx = 0;

  explicit BitSink(size_t room = 0) : out(room + 64) {}
  // Writes into `storage` (its bytes reused, grown to the room as needed).
  BitSink(size_t room, std::vector<uint8_t>&& storage) : out(std::move(storage)) {
    if (out.size() < room + 64) out.resize(room + 64);
  }
  void reserve(size_t more) {
    if (out.size() < idx + more + 64) out.resize(idx + more + 64 + out.size() / 2);
  }
  void put(uint32_t v, uint32_t k) {
    reserve(8);
    uint32_t acc = bitBuf | (v << bitCount);
    bitCount += k;
    while (bitCount >= 8) {
      out[idx++] = static_cast<uint8_t>(acc);
      acc >>= 8;
      bitCount -= 8;
    }
    bitBuf = static_cast<Wyq16u>(acc & ((1u << bitCount) - 1));
  }
  void putCode(const DeflateHuffEntry& e) { put(e.code, e.len); }
  // A header bit string of `bits` bits.
  void putBits(const uint8_t* p, int32_t bits) {
    for (int32_t i = 0; i < bits; ++i) put((p[i / 8] >> (i % 8)) & 1u, 1);
  }
  std::vector<uint8_t> finish() {
    if (bitCount) put(0, 8 - bitCount);
    return std::vector<uint8_t>(out.begin(), out.begin() + idx);
  }
  // The stream left in `storage` at the sink's whole size, so that the next stream made there writes
  // over bytes already in place: a vector shrunk to the stream would fill the room with zeros again.
  std::vector<uint8_t> leaveIn(StreamStorage& storage) {
    if (bitCount) put(0, 8 - bitCount);
    storage.length = static_cast<size_t>(idx);
    storage.bytes = std::move(out);
    return {};
  }
};

enum class Codes { Fixed, Dynamic };

struct LevelOptions {
  int level = 6;                   // with row == nullptr
  const DeflateLevelRow* row = nullptr;
  bool lazy = false;               // with a row: the Slow matcher
  Codes codes = Codes::Dynamic;
  size_t piece = 0;                // bytes presented per call (0: all at once)
  int32_t records = 16384;         // records per block
  uint32_t winSize = 32768, hashSize = 32768;
  std::vector<uint8_t> dictionary;
  int32_t startPos = 0;            // position cell of the first call (no dictionary)
  std::string* trouble = nullptr;  // receives a description of a broken cell invariant
  // Storage the stream is written into and left in, an empty vector being returned (a caller making
  // many streams hands the same storage each time, so that no run pays for fresh or cleared pages).
  StreamStorage* storage = nullptr;
};

// Codes a block of records; the final-block bit as given.
inline void codeBlock(const DeflateApi& api, BitSink& sink, const std::vector<Wyq8u>& lit,
                      const std::vector<Wyq16u>& dist, int32_t count, const DeflateFreqEntry* fl,
                      const DeflateFreqEntry* fd, Codes codes, bool last, std::string* trouble) {
  std::vector<DeflateHuffEntry> lt, dt;
  if (codes == Codes::Fixed) {
    sink.put(last, 1);
    sink.put(1, 2);
    lt = fixedEntries(true);
    dt = fixedEntries(false);
  } else {
    std::vector<int32_t> ls(286), ds(30);
    for (int i = 0; i < 286; ++i) ls[i] = fl[i].freq;
    for (int i = 0; i < 30; ++i) ds[i] = fd[i].freq;
    ls[256] = 1;
    lt.resize(286);
    dt.resize(30);
    if (api.genTable(ls.data(), ds.data(), lt.data(), dt.data()) != StatusOk && trouble) *trouble = "GenHuffTable failed";
    uint8_t header[600];
    int32_t bytes = 0, bits = 0;
    api.genHeader(lt.data(), dt.data(), header, &bytes, &bits);
    if (!last) header[0] &= 0xFE;
    sink.putBits(header, bits);
  }
  sink.reserve(6 * static_cast<size_t>(count) + 8);
  if (api.huff(lit.data(), dist.data(), static_cast<Wyq32u>(count), &sink.bitBuf, &sink.bitCount, lt.data(),
               dt.data(), sink.out.data(), &sink.idx) != StatusOk &&
      trouble)
    *trouble = "DeflateHuff failed";
  sink.putCode(lt[256]);
}

// A raw deflate stream of data through the level driver.
inline std::vector<uint8_t> levelStream(const DeflateApi& api, const std::vector<uint8_t>& data,
                                        const LevelOptions& o) {
  const size_t dictLen = std::min<size_t>(o.dictionary.size(), o.winSize);
  // The history must lie right before the source: with a dictionary both go into one buffer; without,
  // the data is read where it is (a byte of room gives an empty one an address).
  const bool inPlace = o.dictionary.empty() && !data.empty();
  std::vector<uint8_t> buf(inPlace ? 0 : dictLen + data.size() + 1);
  std::vector<int32_t> head(o.hashSize, -32768), chain(o.winSize, -32768);
  uint32_t pos = static_cast<uint32_t>(o.startPos);
  if (!o.dictionary.empty()) {
    const bool chained = o.row ? o.row->chainLimit > 0 : (o.level % 10 != 0);
    api.dictionarySet(o.dictionary.data(), static_cast<Wyq32u>(o.dictionary.size()), head.data(), o.hashSize,
                      chain.data(), buf.data(), o.winSize, chained ? 1 : 0);
    pos = static_cast<uint32_t>(dictLen);
  }
  if (!inPlace) std::copy(data.begin(), data.end(), buf.begin() + dictLen);
  const uint8_t* base = inPlace ? data.data() : buf.data() + dictLen;
  BitSink sink = o.storage ? BitSink(data.size() / 2, std::move(o.storage->bytes)) : BitSink(data.size() / 2);
  std::vector<Wyq8u> lit(o.records);
  std::vector<Wyq16u> dist(o.records);
  DeflateFreqEntry fl[286] = {}, fd[30] = {};
  int32_t cap = o.records;
  size_t consumedAll = 0, avail = 0;
  for (;;) {
    avail = o.piece ? std::min(data.size(), avail + o.piece) : data.size();  // a piece more each call
    const bool final = avail == data.size();
    const Wyq8u* src = base + consumedAll;
    Wyq32u n = static_cast<Wyq32u>(avail - consumedAll);
    const int32_t capBefore = cap;
    StatusCode st;
    const Wyq32u flush = final ? 2 : 0;
    if (o.row)
      st = (o.lazy ? api.slow : api.fast)(&src, &n, &pos, src, o.winSize, head.data(), chain.data(), o.hashSize, fl,
                                          fd, lit.data() + (o.records - cap), dist.data() + (o.records - cap), &cap,
                                          o.row, flush);
    else
      st = api.lz77(&src, &n, &pos, src, o.winSize, head.data(), chain.data(), o.hashSize, fl, fd,
                    lit.data() + (o.records - cap), dist.data() + (o.records - cap), &cap, o.level, flush);
    if (st != StatusOk || src != base + (avail - n)) {
      if (o.trouble) *o.trouble = "matcher status " + std::to_string(st) + " or cursor off";
      return {};
    }
    consumedAll = avail - n;
    const int32_t wrote = capBefore - cap;
    if (!final && cap > 1 && n > 261 && o.trouble) *o.trouble = "more than 261 bytes left with records free";
    const bool done = final && n == 0;
    if (cap == 0 || done) {
      codeBlock(api, sink, lit, dist, o.records - cap, fl, fd, o.codes, done, o.trouble);
      std::fill(std::begin(fl), std::end(fl), DeflateFreqEntry{});
      std::fill(std::begin(fd), std::end(fd), DeflateFreqEntry{});
      cap = o.records;
    }
    if (done) break;
    if (wrote == 0 && final && n) {
      if (o.trouble) *o.trouble = "no progress";
      return {};
    }
  }
  return o.storage ? sink.leaveIn(*o.storage) : sink.finish();
}

enum class FastestHeader { Fixed, Precomputed, Quick };

struct FastestOptions {
  FastestHeader header = FastestHeader::Fixed;
  size_t piece = 0;           // source bytes presented per call (0: all)
  size_t room = 0;            // destination room per call (0: plenty)
  std::function<uint8_t*()> roomBuffer;  // where each call of `room` bytes writes (empty: into the stream)
  uint32_t winSize = 32768, hashSize = 32768;
  std::string* trouble = nullptr;
  StreamStorage* storage = nullptr;  // as LevelOptions::storage
};

// One block through the fastest encoder (dynamic codes from GetStat over the same data).
inline std::vector<uint8_t> fastestStream(const DeflateApi& api, const std::vector<uint8_t>& input,
                                          const FastestOptions& o) {
  struct Data {  // the input where it is; an empty one takes the address of a byte of its own
    const uint8_t* p;
    size_t n;
    const uint8_t* data() const { return p; }
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
  };
  static const uint8_t kNoByte = 0;
  const Data data{input.empty() ? &kNoByte : input.data(), input.size()};
  std::vector<int32_t> head(o.hashSize, -32768);
  std::vector<DeflateHuffEntry> lt, dt;
  uint8_t header[600];
  int32_t hbytes = 0, hbits = 0;
  const bool dynamic = o.header != FastestHeader::Fixed;
  if (dynamic) {
    std::vector<int32_t> ls(286), ds(30);
    const Wyq8u* s = data.data();
    Wyq32u n = static_cast<Wyq32u>(data.size()), pos = 0;
    api.getStat(&s, &n, &pos, s, o.winSize, head.data(), o.hashSize, ls.data(), ds.data(), 2);
    ls[256] = 1;
    lt.resize(286);
    dt.resize(30);
    api.genTable(ls.data(), ds.data(), lt.data(), dt.data());
    api.genHeader(lt.data(), dt.data(), header, &hbytes, &hbits);
    std::fill(head.begin(), head.end(), -32768);
  }
  // Room for the whole stream at once: a sink grown call by call would copy its bytes each time.
  const size_t fullRoom = o.room ? data.size() + 1024 : 2 * data.size() + 2048;
  BitSink sink = o.storage ? BitSink(fullRoom, std::move(o.storage->bytes)) : BitSink(fullRoom);
  sink.put(1, 1);
  sink.put(dynamic ? 2 : 1, 2);
  uint32_t pos = 0;
  int32_t bitCount = static_cast<int32_t>(sink.bitCount);
  size_t consumed = 0, avail = 0;
  for (int guard = 0;; ++guard) {
    avail = o.piece ? std::min(data.size(), avail + o.piece) : data.size();  // a piece more each call
    const bool final = avail == data.size();
    const Wyq8u* src = data.data() + consumed;
    Wyq32u n = static_cast<Wyq32u>(avail - consumed);
    size_t room = o.room ? o.room : 2 * (avail - consumed) + 1024;
    if (pos == 0 && dynamic && room < 1024) room = 1024;  // the header and a first record go whole
    sink.reserve(room);
    int32_t idx = 0;
    const bool fenced = o.roomBuffer && room == o.room;
    uint8_t* dst = fenced ? o.roomBuffer() : sink.out.data() + sink.idx;
    const StatusCode st =
        api.fastest(&src, &n, &pos, src, o.winSize, head.data(), o.hashSize, &sink.bitBuf, &bitCount, dst,
                    static_cast<int32_t>(room), &idx, dynamic ? lt.data() : nullptr,
                    dynamic ? dt.data() : nullptr, o.header == FastestHeader::Precomputed ? header : nullptr,
                    o.header == FastestHeader::Precomputed ? hbits : 0, final ? 2 : 0);
    if (st != StatusOk || idx < 0 || static_cast<size_t>(idx) > room || bitCount < 0 || bitCount > 16) {
      if (o.trouble) *o.trouble = "fastest status " + std::to_string(st) + " or cells off";
      return {};
    }
    if (fenced) std::copy(dst, dst + idx, sink.out.begin() + sink.idx);
    sink.idx += idx;
    consumed = avail - n;
    if (final && n == 0 && bitCount < 8) break;
    if (guard > 1 << 22) {
      if (o.trouble) *o.trouble = "no progress";
      return {};
    }
  }
  sink.bitCount = static_cast<Wyq32u>(bitCount);
  sink.putCode(dynamic ? lt[256] : fixedEntries(true)[256]);
  return o.storage ? sink.leaveIn(*o.storage) : sink.finish();
}

}  // namespace wyq::test

#endif
