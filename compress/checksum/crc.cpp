// The table-driven CRC kernels (slicing by 8, and by 4 twice a group for CRC-32C) and the exported CRC
// entries. Every kernel reads the source in 8-byte groups after bytes up to an 8-byte boundary; the
// register update of a byte is reg = (reg >> 8) ^ t[0][(reg ^ byte) & 0xFF] for all three CRCs (the
// bzip2 register is byte-swapped, see checksum.h).
#include "compress/checksum/checksum.h"

#include "simd/simd.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace crc {

namespace {

template <int K>
inline uint32_t byteStep(const SliceTables<K>& s, uint32_t r, uint8_t b) {
  return (r >> 8) ^ s.t[0][(r ^ b) & 0xFF];
}

// Four bytes of a word whose first byte is in the low bits, each through the table that advances it by
// the bytes after it (k0 + 3 for the first ... k0 for the last).
template <int K>
inline uint32_t word4(const SliceTables<K>& s, uint32_t w, int k0) {
  return s.t[k0 + 3][w & 0xFF] ^ s.t[k0 + 2][(w >> 8) & 0xFF] ^ s.t[k0 + 1][(w >> 16) & 0xFF] ^
         s.t[k0][w >> 24];
}

template <int K>
uint32_t slice(const SliceTables<K>& s, uint32_t r, const uint8_t* p, size_t n) {
  if (n >= 16) {
    for (; reinterpret_cast<uintptr_t>(p) & 7; ++p, --n) r = byteStep(s, r, *p);
    for (; n >= 8; p += 8, n -= 8) {
      const uint32_t a = simd::ld<uint32_t>(p) ^ r, b = simd::ld<uint32_t>(p + 4);
      if constexpr (K == 8) {
        r = word4(s, a, 4) ^ word4(s, b, 0);
      } else {
        r = word4(s, a, 0);
        r = word4(s, b ^ r, 0);
      }
    }
  }
  for (; n; ++p, --n) r = byteStep(s, r, *p);
  return r;
}

}  // namespace

uint32_t crc32Slice(uint32_t reg, const uint8_t* p, size_t n) { return slice(kCrc32Slices, reg, p, n); }
uint32_t bz2Slice(uint32_t swappedReg, const uint8_t* p, size_t n) { return slice(kBz2Slices, swappedReg, p, n); }
uint32_t crc32cSlice(uint32_t reg, const uint8_t* p, size_t n) { return slice(kCrc32cSlices, reg, p, n); }

}  // namespace crc

void ownsCRC32_8u(const Wyq8u* src, int32_t len, Wyq32u* cell) {
  *cell = ~crc::crc32Fast(~*cell, src, static_cast<size_t>(len));
}

void ownsCRC32_BZ2_8u(const Wyq8u* src, int32_t len, Wyq32u* cell) {
  *cell = ~crc::byteSwap(crc::bz2Fast(~crc::byteSwap(*cell), src, static_cast<size_t>(len)));
}

void ownsCRC32C_8u(const Wyq8u* src, Wyq32u len, Wyq32u* cell) { *cell = crc::crc32cFast(*cell, src, len); }

WYQ_NS_END

using namespace wyq::WYQ_CODE;

namespace {
// The checks of the CRC entries: null pointers, then a length of 0 (or below), nothing written.
template <class Len, void (*Kernel)(const Wyq8u*, Len, Wyq32u*)>
StatusCode checkedCrc(const Wyq8u* src, Len len, Wyq32u* crc) {
  if (!src || !crc) return ErrNullPointer;
  if (len <= 0) return ErrSize;
  Kernel(src, len, crc);
  return StatusOk;
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsCRC32_8u)(const Wyq8u* src, int32_t len, Wyq32u* crc) {
  return checkedCrc<int32_t, ownsCRC32_8u>(src, len, crc);
}
WYQ_CHECK_SIGNATURE(wyqsCRC32_8u);

extern "C" StatusCode WYQ_FN(wyqsCRC32_BZ2_8u)(const Wyq8u* src, int32_t len, Wyq32u* crc) {
  return checkedCrc<int32_t, ownsCRC32_BZ2_8u>(src, len, crc);
}
WYQ_CHECK_SIGNATURE(wyqsCRC32_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsCRC32C_8u)(const Wyq8u* src, Wyq32u len, Wyq32u* crc) {
  return checkedCrc<Wyq32u, ownsCRC32C_8u>(src, len, crc);  // an unsigned length: only 0 fails
}
WYQ_CHECK_SIGNATURE(wyqsCRC32C_8u);
