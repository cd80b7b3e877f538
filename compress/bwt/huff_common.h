// What the Huffman encoder and decoder of the block-sorting stages share: the group size, the table
// limits and the most-significant-bit-first writer behind the packer and the coder.
#ifndef WYQ_COMPRESS_BWT_HUFF_COMMON_H
#define WYQ_COMPRESS_BWT_HUFF_COMMON_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace bwt {

constexpr int kGroup = 50;          // symbols a selector covers
constexpr int kMaxAlpha = 258;      // 256 values + RUNA/RUNB - 1 + end of block
constexpr int kMaxTables = 6;
constexpr int kMaxSelectors = 32767;  // a 15-bit field
constexpr int kEncMaxLen = 17;
constexpr int kDecMaxLen = 20;

// Pending bits at the top of a 64-bit accumulator, whole bytes out while room remains. The caller's
// 32-bit buffer is loaded at the start and stored at the end; bits beyond 64 that found no room are lost
// (the call then reports WarnDstFull and the block must be coded again with more room).
struct BitWriter {
  uint64_t acc;
  int n;
  bool lost;
  uint8_t* d;
  uint8_t* dend;

  BitWriter(int32_t buf, int32_t count, uint8_t* dst, int32_t room)
      : acc(static_cast<uint64_t>(static_cast<uint32_t>(buf)) << 32), n(count < 0 ? 0 : count > 32 ? 32 : count),
        lost(false), d(dst), dend(dst + room) {
    acc &= n ? ~uint64_t{0} << (64 - n) : 0;
  }
  void flush() {
    while (n >= 8 && d < dend) {
      *d++ = static_cast<uint8_t>(acc >> 56);
      acc <<= 8;
      n -= 8;
    }
  }
  // k (0 to 32) bits, the value right-aligned.
  void put(uint32_t v, int k) {
    if (n + k > 64) flush();
    if (n + k > 64) {
      lost = true;
      return;
    }
    if (k) acc |= static_cast<uint64_t>(v) << (64 - n - k);
    n += k;
  }
  // Stores the pending bits back; WarnDstFull when more than 32 remain or some were lost.
  int32_t finish(int32_t* buf, int32_t* count) {
    flush();
    *buf = static_cast<int32_t>(static_cast<uint32_t>(acc >> 32));
    *count = n > 32 ? 32 : n;
    return lost || n > 32;
  }
};

}  // namespace bwt
WYQ_NS_END

#endif
