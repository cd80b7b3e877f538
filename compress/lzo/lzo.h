// Internals of the LZO1X codec: the stream instruction set both sides share, the encoder's hash table and
// the checked decoding kernel.
//
// Instructions (first byte t):
//   t >= 64   M2 match: length (t >> 5) + 1 (3 to 8), distance 1 + ((t >> 2) & 7) + 8 * next byte (<= 2048)
//   t >= 32   M3 match: length (t & 31) + 2, or 33 + extension when t & 31 is 0; distance 1 + (v >> 2) with
//             v the next 16-bit little-endian word (<= 16384)
//   t >= 16   M4 match: length (t & 7) + 2, or 9 + extension; distance 16384 + ((t & 8) << 11) + (v >> 2);
//             t in 17..23 with v >> 2 == 0 ends the stream (written as 17, 0, 0)
//   t < 16    after a match without trailing literals: a literal run of t + 3, or 18 + extension when t
//             is 0; after a literal run of 4 or more: a 3-byte match at distance 2049 + (t >> 2) + 4 *
//             next byte; after 1 to 3 trailing literals: a 2-byte match at 1 + (t >> 2) + 4 * next byte.
// Every match carries 0 to 3 trailing literals in the low bits of the byte two before its end. An
// extension is 255 per zero byte plus the first non-zero byte.
#ifndef WYQ_COMPRESS_LZO_LZO_H
#define WYQ_COMPRESS_LZO_LZO_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqcompress.h"

// The encoder state: the method word and the container fields, then one address per hash slot (0 after
// Init: no slot names a source position until a call enters one), then the chunk's output area. On ia32
// it is 65,560 bytes; the x86-64 builds hold 64-bit addresses.
struct LzoState {
  int32_t method;      // 0: a stream, 1: a one-chunk container
  int32_t chunkCount;  // not read
  int32_t reserved;
  int32_t chunkSize;   // method 1: the stream's size without its end marker
  int32_t trailing;    // method 1: the literals after the last match
  uintptr_t dict[16384];
  uint8_t* output;     // not read: method 1 writes the chunk straight into the destination
};

WYQ_NS_BEGIN
namespace lzo {

constexpr int32_t kSlots = 16384;
constexpr uint32_t kMaxDistance = 49151;

// randVec: the four 256-entry tables of the position hash, the outputs (bits 16..30) of the generator
// x <- 214013 x + 2531011 (mod 2^32) from x = 1, in order.
struct RandVec {
  uint16_t t[1024];
  constexpr RandVec() : t() {
    uint32_t x = 1;
    for (int i = 0; i < 1024; ++i) {
      x = x * 214013u + 2531011u;
      t[i] = static_cast<uint16_t>((x >> 16) & 0x7FFF);
    }
  }
};
inline constexpr RandVec kRandVec{};

// Writes the stream of src[0..n) (n >= 0) at out; returns the end of what was written and the trailing
// literal count.
uint8_t* encodeStream(const uint8_t* src, size_t n, uint8_t* out, uintptr_t* dict, size_t* trailing);

}  // namespace lzo

// The checked decoding of one or more streams back to back: StatusOk with *dstLen set to the bytes
// written, or ErrLzoStream with *dstLen unchanged.
StatusCode ownDecodeLZO1XSafe(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t* dstLen);

WYQ_NS_END

#endif
