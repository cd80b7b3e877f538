// Shared pieces of the fixed-point 8x8 DCT kernels: 16-bit saturating and wrapping lanes written
// without signed overflow, and the kernel entry points the entries of the family call. Blocks are 64
// int16 in row-major order; the kernels check nothing.
#ifndef WYQ_IMAGE_TRANSFORM_DCT_DCT8X8_H
#define WYQ_IMAGE_TRANSFORM_DCT_DCT8X8_H

#include <stdint.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

inline int16_t sat16(int32_t a) { return static_cast<int16_t>(a < -32768 ? -32768 : a > 32767 ? 32767 : a); }
inline int16_t adds(int16_t a, int16_t b) { return sat16(int32_t{a} + b); }
inline int16_t subs(int16_t a, int16_t b) { return sat16(int32_t{a} - b); }
// 16-bit left shift keeping the low 16 bits.
inline int16_t shl(int16_t a, int n) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<uint16_t>(a)) << n));
}
// High half of the 32-bit product (rounded toward minus infinity).
inline int16_t mulhi(int16_t a, int16_t c) { return static_cast<int16_t>((int32_t{a} * c) >> 16); }
inline int16_t or1(int16_t a) { return static_cast<int16_t>(a | 1); }
// Sum of two 16-bit values modulo 2^16, read as signed.
inline int16_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
}

// Forward transform of 64 samples (row-major) to dst; src may equal dst.
void fwd16s(const int16_t* src, int16_t* dst);

// Inverse of 64 coefficients; a10 selects row shift 12, doubled rounders and final shift 5.
void inv16s(const int16_t* src, int16_t* dst, bool a10);

}  // namespace dct
}  // namespace image
WYQ_NS_END

#endif
