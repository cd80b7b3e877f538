// Helpers of the float block coder tests: whole streams of blocks encoded and decoded through a set of the
// coder's entries (the linked build's, or another build's from the cross-build loader), the stream
// position read from the record, and the block fields the tests use.
#ifndef WYQ_TESTS_COMPRESS_ZFP_CODEC_H
#define WYQ_TESTS_COMPRESS_ZFP_CODEC_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "wyq/wyqcompress.h"

namespace wyq::test::zfp {

using Block = std::vector<float>;  // 64 values, index x + 4y + 16z

struct Params {
  int32_t minBits = 0, maxBits = 4171, maxPrec = 64, minExp = -10740;
};
inline Params fixedRate(int bitsPerValue) { return {64 * bitsPerValue, 64 * bitsPerValue, 64, -10740}; }
inline Params fixedPrecision(int planes) { return {0, 4171, planes, -10740}; }

// The entries a stream needs, from whichever build.
struct Api {
  decltype(&wyqsEncodeZfpGetStateSize_32f) size = wyqsEncodeZfpGetStateSize_32f;
  decltype(&wyqsEncodeZfpInit_32f) init = wyqsEncodeZfpInit_32f;
  decltype(&wyqsEncodeZfpSet_32f) set = wyqsEncodeZfpSet_32f;
  decltype(&wyqsEncodeZfp444_32f) encode = wyqsEncodeZfp444_32f;
  decltype(&wyqsEncodeZfpFlush_32f) flush = wyqsEncodeZfpFlush_32f;
  decltype(&wyqsDecodeZfp444_32f) decode = wyqsDecodeZfp444_32f;
};

// A record of the reported size, 8-byte aligned.
struct Record {
  explicit Record(const Api& api = Api()) {
    int32_t n = 0;
    EXPECT_EQ(api.size(&n), StatusOk);
    mem.assign((static_cast<size_t>(n) + 7) / 8, 0);
  }
  ZfpState* get() { return reinterpret_cast<ZfpState*>(mem.data()); }
  ZfpState* operator->() { return get(); }
  // Stream bits stored or pending (encoding), loaded (decoding: minus the unread ones).
  int64_t bitsWritten() { return 8 * (get()->current - get()->begin) + get()->bitCount; }
  int64_t bitsRead() { return 8 * (get()->current - get()->begin) - get()->bitCount; }
  std::vector<uint64_t> mem;
};

struct Stream {
  std::vector<uint8_t> bytes;      // flushed
  std::vector<int64_t> blockEnds;  // bit position after each block
  StatusCode status = StatusOk;    // the first failure, if any
};

inline Stream encodeStream(const std::vector<Block>& blocks, const Params& p, const Api& api = Api(),
                           size_t capacity = 0) {
  Stream s;
  s.bytes.assign(capacity ? capacity : blocks.size() * 600 + 64, 0);
  Record r(api);
  EXPECT_EQ(api.init(s.bytes.data(), static_cast<int32_t>(s.bytes.size()), r.get()), StatusOk);
  EXPECT_EQ(api.set(p.minBits, p.maxBits, p.maxPrec, p.minExp, r.get()), StatusOk);
  for (const Block& b : blocks) {
    s.status = api.encode(b.data(), 16, 64, r.get());
    if (s.status != StatusOk) return s;
    s.blockEnds.push_back(r.bitsWritten());
  }
  s.status = api.flush(r.get());
  s.bytes.resize(static_cast<size_t>(r->current - r->begin));
  return s;
}

struct Decoded {
  std::vector<Block> blocks;
  std::vector<int64_t> blockEnds;  // bit position after each block
  StatusCode status = StatusOk;
};

inline Decoded decodeStream(const std::vector<uint8_t>& bytes, size_t count, const Params& p,
                            const Api& api = Api()) {
  Decoded d;
  Record r(api);
  EXPECT_EQ(api.init(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), r.get()), StatusOk);
  EXPECT_EQ(api.set(p.minBits, p.maxBits, p.maxPrec, p.minExp, r.get()), StatusOk);
  for (size_t i = 0; i < count; ++i) {
    Block b(64, -7.0f);
    d.status = api.decode(r.get(), b.data(), 16, 64);
    if (d.status != StatusOk) return d;
    d.blocks.push_back(b);
    d.blockEnds.push_back(r.bitsRead());
  }
  return d;
}

// Bits [from, from + n) of a stream, the first in bit 0.
inline uint64_t streamBits(const std::vector<uint8_t>& s, int64_t from, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) {
    const int64_t at = from + i;
    v |= static_cast<uint64_t>((s[static_cast<size_t>(at / 8)] >> (at % 8)) & 1) << i;
  }
  return v;
}

inline Block constantBlock(float v) { return Block(64, v); }

// A smooth field: a low-order polynomial of the position, scaled.
inline Block smoothBlock(uint64_t seed, float scale) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> c(-1, 1);
  const double a = c(g), b = c(g), d = c(g), e = c(g), f = c(g);
  Block out(64);
  for (int i = 0; i < 64; ++i) {
    const double x = i % 4, y = (i / 4) % 4, z = i / 16;
    out[i] = static_cast<float>(scale * (a + 0.1 * b * x + 0.1 * d * y + 0.1 * e * z + 0.01 * f * x * y * z));
  }
  return out;
}

inline Block randomBlock(uint64_t seed, float scale) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<float> v(-1, 1);
  Block out(64);
  for (float& x : out) x = v(g) * scale;
  return out;
}

// Random, smooth and special blocks: zeros, values near 1e-31, a maximum of exactly 2.0, values near 3e37,
// subnormals.
inline std::vector<Block> mixedBlocks(uint64_t seed) {
  std::vector<Block> out;
  for (int i = 0; i < 6; ++i) {
    out.push_back(smoothBlock(seed + i, i % 2 ? 100.0f : 0.01f));
    out.push_back(randomBlock(seed + 100 + i, i % 2 ? 3.0f : 1e4f));
  }
  out.push_back(constantBlock(0));
  out.push_back(randomBlock(seed + 7, 1e-31f));
  Block two = randomBlock(seed + 8, 2.0f);
  two[37] = -2.0f;
  out.push_back(two);
  out.push_back(randomBlock(seed + 9, 3e37f));
  out.push_back(randomBlock(seed + 10, 1e-39f));
  return out;
}

}  // namespace wyq::test::zfp

#endif
