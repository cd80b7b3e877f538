// Internals of the LZ4 block codecs: the decoding kernel, the prefix-mode encoding kernels the stream
// encoder shares with the plain ones, and the sizes of the encoders' tables.
#ifndef WYQ_COMPRESS_LZ4_LZ4_H
#define WYQ_COMPRESS_LZ4_LZ4_H

#include <stddef.h>
#include <stdint.h>

#include "compress/lz4/lz_copy.h"
#include "frame/export.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace lz4 {

constexpr int32_t kHashEntries = 4096;                 // fast encoder: 12-bit hash
constexpr int32_t kTableBytes = kHashEntries * 4;      // room for 32-bit entries
constexpr int32_t kHcHashEntries = 32768;              // high-compression encoder: 15-bit hash
constexpr int32_t kHcChainEntries = 65536;             // indexed by stream position mod 65536
constexpr int32_t kMaxOffset = 65535;

// Extension bytes of a count n in a token field (n >= 15 needs floor((n - 15) / 255) + 1).
inline size_t extBytes(size_t n) { return n < 15 ? 0 : (n - 15) / 255 + 1; }

// One sequence: token, literal extension, the literals, the offset, the match extension; ml >= 4. With
// wide, the literals move in 8-byte words and may overshoot by up to 7 bytes, which the caller's room
// and the bytes written after them absorb. Returns the advanced cursor.
inline uint8_t* writeSequence(uint8_t* op, const uint8_t* lit, size_t lits, uint32_t offset, size_t ml, bool wide) {
  const size_t m = ml - 4;
  *op++ = static_cast<uint8_t>(((lits < 15 ? lits : 15) << 4) | (m < 15 ? m : 15));
  if (lits >= 15) op = lz::writeRun255(op, lits - 15);
  if (wide) {
    for (size_t i = 0; i < lits; i += 8) lz::copy8(op + i, lit + i);
  } else {
    lz::copyExact(op, lit, lits);
  }
  op += lits;
  *op++ = static_cast<uint8_t>(offset);
  *op++ = static_cast<uint8_t>(offset >> 8);
  if (m >= 15) op = lz::writeRun255(op, m - 15);
  return op;
}

// The closing literal-only sequence, copied exactly.
inline uint8_t* writeLastLiterals(uint8_t* op, const uint8_t* lit, size_t lits) {
  *op++ = static_cast<uint8_t>((lits < 15 ? lits : 15) << 4);
  if (lits >= 15) op = lz::writeRun255(op, lits - 15);
  lz::copyExact(op, lit, lits);
  return op + lits;
}

}  // namespace lz4

// The decoding kernel: *srcLen bytes available on entry and consumed on return, *dstLen the room on entry
// and the bytes written on return (-1 with WarnDstFull and WarnSrcIncomplete).
StatusCode ownsDecodeLZ4_8u(const Wyq8u* src, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen);

// Prefix-mode encoding of a block at stream position srcIdx (the srcIdx bytes before src are history)
// with 32-bit stream positions in the table. The table is used as it is (the caller clears or clamps it).
StatusCode ownsEncodeLZ4_8u(const Wyq8u* src, int32_t srcIdx, int32_t srcLen, Wyq8u* dst, int32_t* dstLen,
                            Wyq8u* table);
StatusCode ownsEncodeLZ4Safe_8u(const Wyq8u* src, int32_t srcIdx, int32_t* srcLen, Wyq8u* dst, int32_t* dstLen,
                                Wyq8u* table);

WYQ_NS_END

#endif
