// Shared pieces of the fixed-point 8x8 DCT kernels: 16-bit saturating and wrapping lanes written
// without signed overflow, and the kernel entry points the entries of the family call. Blocks are 64
// int16 in row-major order; the kernels check nothing.
#ifndef WYQ_IMAGE_TRANSFORM_DCT_DCT8X8_H
#define WYQ_IMAGE_TRANSFORM_DCT_DCT8X8_H

#include <stdint.h>

#include "image/image.h"
#include "simd/simd.h"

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

// The vector bodies: a block as eight rows of eight 16-bit lanes (16-byte registers in every build).
using V16 = simd::Vec<int16_t, 16>;
using U16 = simd::Vec<uint16_t, 16>;
using V32 = simd::Vec<int32_t, 16>;
using U32 = simd::Vec<uint32_t, 16>;
using V64 = simd::Vec<int64_t, 16>;

// The transpose of the 8 x 8 block of rows r: afterwards r[k] holds what column k held.
WYQ_SIMD_INLINE void transpose8(V16 (&r)[8]) {
  V16 a[8];
  for (int i = 0; i < 4; ++i) {
    a[2 * i] = simd::interleaveLo(r[2 * i], r[2 * i + 1]);
    a[2 * i + 1] = simd::interleaveHi(r[2 * i], r[2 * i + 1]);
  }
  V32 b[8];
  for (int g = 0; g < 2; ++g)  // rows 0-3, then 4-7
    for (int h = 0; h < 2; ++h) {
      const V32 x = simd::as<V32>(a[4 * g + h]), y = simd::as<V32>(a[4 * g + h + 2]);
      b[4 * g + 2 * h] = simd::interleaveLo(x, y);
      b[4 * g + 2 * h + 1] = simd::interleaveHi(x, y);
    }
  for (int c = 0; c < 4; ++c) {
    const V64 x = simd::as<V64>(b[c]), y = simd::as<V64>(b[c + 4]);
    r[2 * c] = simd::as<V16>(simd::interleaveLo(x, y));
    r[2 * c + 1] = simd::as<V16>(simd::interleaveHi(x, y));
  }
}

// Forward transform of 64 samples (row-major) to dst; src may equal dst. fwd16s runs the vector body;
// fwd16sBody<false> is the scalar body, which gives the same bits.
void fwd16s(const int16_t* src, int16_t* dst);
template <bool Vector>
void fwd16sBody(const int16_t* src, int16_t* dst);

// Inverse of 64 coefficients; a10 selects row shift 12, doubled rounders and final shift 5. inv16s runs
// the vector body; inv16sBody<false> is the scalar body, which gives the same bits.
void inv16s(const int16_t* src, int16_t* dst, bool a10);
template <bool Vector>
void inv16sBody(const int16_t* src, int16_t* dst, bool a10);

// The reduced inverses: N = 4 gives the 4 x 4 means of 2 x 2 cells (16 results, row-major), N = 2 the
// 2 x 2 means of 4 x 4 cells (4 results); the whole source is read before the first result is written.
// invToBody<N, false> is the scalar body; the vector body gives the same bits.
template <int N, bool Vector>
void invToBody(const int16_t* src, int16_t* out);

// The 8-bit output of an inverse block t: each value plus addVal modulo 2^16, saturated to 0 ... 255, then
// raised to lo and lowered to hi in that order (lo above hi gives hi). addVal 0, lo 0, hi 255 is the plain
// saturating output. Row m goes to dst + m * step. toPixels<false> is the scalar body; the vector body
// gives the same bits.
template <bool Vector>
void toPixels(const int16_t* t, uint8_t* dst, intptr_t step, int16_t addVal, uint8_t lo, uint8_t hi);

}  // namespace dct
}  // namespace image
WYQ_NS_END

#endif
