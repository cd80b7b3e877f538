// Bit-string copy between arbitrary bit positions, least significant bit first (BE) or most significant
// bit first (LE). Destination bits outside the copied range keep their values.
//
// The partial first and last destination bytes are merged bit by bit (at most 7 bits each); the whole
// bytes between are a byte copy when both strings are in the same phase, and otherwise are assembled from
// two adjacent source bytes (8 at a time through 64-bit words). Every source byte read holds at least one
// bit of the string, so nothing past the string is read.
#include <string.h>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <bool MsbFirst>
inline unsigned mask(size_t bit) {
  return MsbFirst ? 0x80u >> (bit & 7) : 1u << (bit & 7);
}

inline uint64_t load64(const Wyq8u* p) {
  uint64_t v;
  memcpy(&v, p, 8);
  return v;
}
inline void store64(Wyq8u* p, uint64_t v) { memcpy(p, &v, 8); }

template <bool MsbFirst>
inline void copyBit(const Wyq8u* src, size_t sp, Wyq8u* dst, size_t dp) {
  const unsigned m = mask<MsbFirst>(dp);
  const Wyq8u b = dst[dp >> 3];
  dst[dp >> 3] = static_cast<Wyq8u>((src[sp >> 3] & mask<MsbFirst>(sp)) ? (b | m) : (b & ~m));
}

template <bool MsbFirst>
void copyBits(const Wyq8u* src, int s, Wyq8u* dst, int d, size_t len) {
  size_t sp = static_cast<size_t>(s), dp = static_cast<size_t>(d);
  while ((dp & 7) && len) {
    copyBit<MsbFirst>(src, sp++, dst, dp++);
    --len;
  }
  const Wyq8u* in = src + (sp >> 3);
  Wyq8u* out = dst + (dp >> 3);
  const unsigned g = sp & 7;
  size_t bytes = len >> 3;
  if (g == 0) {
    if (bytes) copyAll(in, out, bytes);
    in += bytes;
    out += bytes;
  } else {
    // Eight destination bytes take source bits g … g+63 of in[0 … 8].
    for (; bytes >= 8; bytes -= 8, in += 8, out += 8) {
      if (MsbFirst) {
        const uint64_t w = __builtin_bswap64(load64(in));
        store64(out, __builtin_bswap64((w << g) | (in[8] >> (8 - g))));
      } else {
        store64(out, (load64(in) >> g) | (static_cast<uint64_t>(in[8]) << (64 - g)));
      }
    }
    for (; bytes; --bytes, ++in, ++out) {
      *out = static_cast<Wyq8u>(MsbFirst ? (in[0] << g) | (in[1] >> (8 - g))
                                         : (in[0] >> g) | (in[1] << (8 - g)));
    }
  }
  for (size_t k = 0; k < (len & 7); ++k) copyBit<MsbFirst>(in, g + k, out, k);
}

template <bool MsbFirst>
inline StatusCode copyBitString(const Wyq8u* src, int32_t srcBitOffset, Wyq8u* dst, int32_t dstBitOffset,
                                int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1 || srcBitOffset < 0 || dstBitOffset < 0) return ErrSize;
  copyBits<MsbFirst>(src, srcBitOffset & 7, dst, dstBitOffset & 7, static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsCopyBE_1u)(const Wyq8u* src, int32_t srcBitOffset, Wyq8u* dst,
                                             int32_t dstBitOffset, int32_t len) {
  return copyBitString<false>(src, srcBitOffset, dst, dstBitOffset, len);
}
WYQ_CHECK_SIGNATURE(wyqsCopyBE_1u);

extern "C" StatusCode WYQ_FN(wyqsCopyLE_1u)(const Wyq8u* src, int32_t srcBitOffset, Wyq8u* dst,
                                             int32_t dstBitOffset, int32_t len) {
  return copyBitString<true>(src, srcBitOffset, dst, dstBitOffset, len);
}
WYQ_CHECK_SIGNATURE(wyqsCopyLE_1u);
