// Internals of the float block coder: the stream fields of the record, the bit writer and reader, the
// coefficient orders, and the precision rule the encoder and the decoder share.
#ifndef WYQ_COMPRESS_ZFP_ZFP_H
#define WYQ_COMPRESS_ZFP_ZFP_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace zfp {

constexpr uint32_t kTag = 0x4B617398u;
constexpr int32_t kDefaultMinBits = 0;
constexpr int32_t kDefaultMaxBits = 4171;
constexpr int32_t kDefaultMaxPrec = 64;
constexpr int32_t kDefaultMinExp = -10740;
// The size query's answer: the 32-bit record is laid out to the byte of the documented 560; the x86-64
// record reports what its wider pointers need.
constexpr int32_t kStateSize = sizeof(void*) == 4 ? 560 : static_cast<int32_t>(sizeof(ZfpState));
static_assert(sizeof(void*) != 4 || sizeof(ZfpState) <= 560, "the 32-bit record fits its documented size");

constexpr uint32_t kNegabinary = 0xAAAAAAAAu;
constexpr int kHeaderBits = 9;  // the non-zero flag and the 8-bit biased exponent

// Entry k: the block index (x + 4y + 16z) of the coefficient coded k-th, by rising sequency.
constexpr uint8_t kPerm[64] = {0,  1,  4,  16, 20, 17, 5,  2,  8,  32, 21, 6,  18, 24, 9,  33,
                               36, 3,  12, 48, 22, 25, 37, 40, 34, 10, 7,  19, 28, 13, 49, 52,
                               41, 38, 26, 23, 29, 53, 11, 35, 44, 14, 50, 56, 42, 27, 39, 45,
                               30, 54, 57, 60, 51, 15, 43, 46, 58, 61, 55, 31, 62, 59, 47, 63};
// Its inverse: entry i is the position at which the coefficient of block index i is coded.
constexpr uint8_t kPermDecode[64] = {0,  1,  7,  17, 2,  6,  11, 26, 8,  14, 25, 38, 18, 29, 41, 53,
                                     3,  5,  12, 27, 4,  10, 20, 35, 13, 21, 34, 45, 28, 36, 48, 59,
                                     9,  15, 24, 39, 16, 22, 33, 46, 23, 32, 44, 54, 40, 47, 55, 62,
                                     19, 30, 42, 52, 31, 37, 49, 58, 43, 50, 56, 61, 51, 57, 60, 63};

// The record's caller-visible fields, read and written with memcpy: Init takes the record at any address,
// so the entries never access it through a possibly misaligned ZfpState pointer.
struct Fields {
  uint32_t tag;
  int32_t minBits, maxBits, maxPrec, minExp, bitCount;
  uint64_t bitBuffer;
  uint8_t* current;
  uint8_t* begin;
  uint8_t* end;
};
static_assert(offsetof(ZfpState, block) == sizeof(Fields) && offsetof(ZfpState, current) == offsetof(Fields, current),
              "the fields lead the record in the documented order");

inline bool tagged(const void* state) {
  uint32_t tag;
  memcpy(&tag, state, sizeof tag);
  return tag == kTag;
}
inline Fields loadFields(const void* state) {
  Fields f;
  memcpy(&f, state, sizeof f);
  return f;
}
inline void storeFields(void* state, const Fields& f) { memcpy(state, &f, sizeof f); }

inline uint64_t lowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// Bit planes a block codes: min(maxPrec, emax - minExp + 8), in 64-bit arithmetic (any Set values are
// accepted), from 0 (a negative maxPrec or a block below the accuracy bound) to 32 (a coefficient has 32
// planes, so a larger maxPrec changes nothing).
inline int precisionOf(int emax, int32_t maxPrec, int32_t minExp) {
  int64_t p = static_cast<int64_t>(emax) - minExp + 8;
  if (p > maxPrec) p = maxPrec;
  if (p < 0) p = 0;
  return p > 32 ? 32 : static_cast<int>(p);
}

// The stream bits after a block's 9 header bits: maxBits - 9, at most 0 when only the header fits.
inline int64_t planeBudget(int32_t maxBits) { return static_cast<int64_t>(maxBits) - kHeaderBits; }

// Appends bits to the stream: `buffer` holds `count` (0 to 63) pending bits, the oldest in bit 0, every
// bit above them zero; a full 64 go out as one little-endian word, and only where eight bytes of room
// remain. After a refused store the writer is dead: the block cannot be completed.
struct Writer {
  uint64_t buffer;
  int count;
  uint8_t* current;
  uint8_t* end;

  bool room(ptrdiff_t bytes) const { return end - current >= bytes; }
  // The low n (0 to 64) bits of v, which has no bits above them.
  bool put(uint64_t v, int n) {
    buffer |= v << count;
    count += n;
    if (count < 64) return true;
    if (end - current < 8) return false;
    storeWord(buffer);
    count -= 64;
    buffer = count ? v >> (n - count) : 0;
    return true;
  }
  bool putBit(uint64_t bit) { return put(bit, 1); }
  // n zero bits, n from 0 up (padding can be up to 2^31 bits).
  bool putZeros(int64_t n) {
    while (n > 0) {
      const int step = n > 64 ? 64 : static_cast<int>(n);
      if (!put(0, step)) return false;
      n -= step;
    }
    return true;
  }
  void storeWord(uint64_t w) {
    memcpy(current, &w, 8);  // x86 is little-endian: the stream's word order
    current += 8;
  }
};

// Reads the bits in the order they were written. The buffer is refilled only when empty: a word where
// eight bytes remain, else one byte, so the tail bytes of a stream continue the same bit sequence.
struct Reader {
  uint64_t buffer;
  int count;
  const uint8_t* current;
  const uint8_t* end;

  bool refill() {
    if (end - current >= 8) {
      memcpy(&buffer, current, 8);
      current += 8;
      count = 64;
    } else if (current < end) {
      buffer = *current++;
      count = 8;
    } else {
      return false;
    }
    return true;
  }
  bool getBit(uint64_t& bit) {
    if (count == 0 && !refill()) return false;
    bit = buffer & 1;
    buffer >>= 1;
    --count;
    return true;
  }
  // Passes over n (0 to count) loaded bits.
  void drop(int n) {
    buffer = n >= 64 ? 0 : buffer >> n;
    count -= n;
  }
  // n (0 to 64) bits, the first read in bit 0.
  bool get(int n, uint64_t& v) {
    if (n <= count) {
      v = buffer & lowBits(n);
      buffer = n == 64 ? 0 : buffer >> n;
      count -= n;
      return true;
    }
    v = buffer;
    int have = count;
    count = 0;
    while (have < n) {
      if (!refill()) return false;
      const int take = n - have < count ? n - have : count;
      v |= (buffer & lowBits(take)) << have;
      buffer = take == 64 ? 0 : buffer >> take;
      count -= take;
      have += take;
    }
    return true;
  }
  // Passes over n bits (n from 0 up): whole words are stepped over without loading them.
  bool skip(int64_t n) {
    if (n <= count) {
      buffer = n == 64 ? 0 : buffer >> n;
      count -= static_cast<int>(n);
      return true;
    }
    n -= count;
    count = 0;
    buffer = 0;
    while (n >= 64 && end - current >= 8) {
      current += 8;
      n -= 64;
    }
    uint64_t unused;
    while (n > 0) {
      const int step = n > 64 ? 64 : static_cast<int>(n);
      if (!get(step, unused)) return false;
      n -= step;
    }
    return true;
  }
};

}  // namespace zfp
WYQ_NS_END

#endif
