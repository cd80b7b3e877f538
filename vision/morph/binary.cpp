// Dilation and erosion of bit-packed images (one bit per pixel, least significant bit first, a bit offset
// 0 to 7 for column 0 of each image).
//
// Output pixel (x, y) is 1 for a dilation when the extended source is 1 under any member (i, j) at
// (x + j - anchorX, y + i - anchorY), and 0 for an erosion when it is 0 under any member; the mask is
// applied as stored. The extended source: the region's pixels; beyond a side that is not in memory, the
// constant c (BorderConst, BorderExtreme) or the clamped coordinate (BorderRepl); beyond an in-memory side
// the real pixel. Each extended row that a window needs is built once, as a bit row of width + mw - 1
// pixels, in a ring of mh rows in the work buffer; 64 output pixels at a time are then the OR (AND) of the
// member rows shifted by their columns. Only the region's own destination bits are written.
#include <stdint.h>
#include <string.h>

#include "simd/simd.h"
#include "vision/morph/morph.h"

WYQ_NS_BEGIN
namespace morph {

// Bit x of a row whose column 0 is bit o (any sign) of the byte at p.
inline uint32_t bitAt(const uint8_t* p, int64_t pos) {
  const int64_t byte = pos >> 3;  // arithmetic: floor for negative positions
  return (p[byte] >> (pos & 7)) & 1u;
}
inline void putBit(uint8_t* p, int64_t pos, uint32_t v) {
  uint8_t& b = p[pos >> 3];
  const uint8_t m = static_cast<uint8_t>(1u << (pos & 7));
  b = v ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
}

// Copies len pixels from the run at (s, so) to the run at (d, dof); offsets 0 to 7. The destination bits
// outside the run keep their values; no source byte after the one holding the last pixel is read.
void copy1u(const uint8_t* s, int32_t so, uint8_t* d, int32_t dof, int64_t len) {
  int64_t i = 0;
  // Head: pixel by pixel until the destination is byte aligned.
  for (; i < len && ((dof + i) & 7); ++i) putBit(d, dof + i, bitAt(s, so + i));
  if (i == len) return;
  uint8_t* dp = d + ((dof + i) >> 3);
  const int64_t sbit = so + i;
  const uint8_t* sp = s + (sbit >> 3);
  const int sh = static_cast<int>(sbit & 7);
  const int64_t bytes = (len - i) >> 3;
  if (sh == 0) {
    memcpy(dp, sp, static_cast<size_t>(bytes));
  } else {
    // Each output byte joins the high bits of one source byte with the low bits of the next, both holding
    // pixels of the run.
    int64_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
      const uint64_t lo = simd::ld<uint64_t>(sp + k) >> sh;
      const uint64_t hi = static_cast<uint64_t>(sp[k + 8]) << (64 - sh);
      simd::st<uint64_t>(dp + k, lo | hi);
    }
    for (; k < bytes; ++k) dp[k] = static_cast<uint8_t>((sp[k] >> sh) | (sp[k + 1] << (8 - sh)));
  }
  i += bytes * 8;
  for (; i < len; ++i) putBit(d, dof + i, bitAt(s, so + i));
}

// len bits of value v from bit pos of row p.
inline void fillBits(uint8_t* p, int64_t pos, int64_t len, uint32_t v) {
  for (; len > 0 && (pos & 7); ++pos, --len) putBit(p, pos, v);
  const int64_t bytes = len >> 3;
  memset(p + (pos >> 3), v ? 0xFF : 0, static_cast<size_t>(bytes));
  pos += bytes * 8;
  len -= bytes * 8;
  for (; len > 0; ++pos, --len) putBit(p, pos, v);
}

namespace {

struct BinaryCall {
  const uint8_t* src;
  intptr_t srcStep;
  int32_t srcOff;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t dstOff;
  int32_t w, h;
  uint32_t flags;  // in-memory bits 0x10 above, 0x20 below, 0x40 left, 0x80 right
  bool constant;   // the kind is BorderConst (after the extreme fold), else BorderRepl
  uint32_t c;      // the constant pixel value
};

// 64 bits of a ring row from bit position pos (rows carry at least 9 bytes of slack).
inline uint64_t bits64(const uint8_t* row, int64_t pos) {
  const uint8_t* p = row + (pos >> 3);
  const int sh = static_cast<int>(pos & 7);
  uint64_t v = simd::ld<uint64_t>(p) >> sh;
  if (sh) v |= static_cast<uint64_t>(p[8]) << (64 - sh);
  return v;
}

template <bool kDilate>
void binaryPass(const BinaryCall& a, const BinaryHeader& hd, uint8_t* buffer) {
  const int32_t mw = hd.maskWidth, mh = hd.maskHeight, ax = hd.anchorX, ay = hd.anchorY;
  const int32_t rx = hd.rightExtent;
  const int64_t extBits = static_cast<int64_t>(a.w) + mw - 1;
  const intptr_t rs = static_cast<intptr_t>(((extBits + 7) / 8 + 16 + 7) & ~int64_t{7});
  uint8_t* ring = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 7) & ~uintptr_t{7});
  uint8_t* acc = ring + static_cast<intptr_t>(mh) * rs;
  memset(ring, 0, static_cast<size_t>(rs) * (mh + 1));
  const uint8_t* elements = kDilate ? hd.dilateElements : hd.erodeElements;

  // Extended row v (v from -ay to h - 1 + bottomExtent) into ring row `out`.
  auto build = [&](int32_t v, uint8_t* out) {
    const bool above = v < 0, below = v >= a.h;
    if ((above && !(a.flags & 0x10)) || (below && !(a.flags & 0x20))) {
      if (a.constant) {
        fillBits(out, 0, extBits, a.c);
        return;
      }
      v = above ? 0 : a.h - 1;
    }
    const uint8_t* row = a.src + static_cast<intptr_t>(v) * a.srcStep;
    if (ax > 0) {
      const int64_t pos = static_cast<int64_t>(a.srcOff) - ax;  // before the row's first byte when negative
      if (a.flags & 0x40) copy1u(row + (pos >> 3), static_cast<int32_t>(pos & 7), out, 0, ax);
      else fillBits(out, 0, ax, a.constant ? a.c : bitAt(row, a.srcOff));
    }
    copy1u(row + (a.srcOff >> 3), a.srcOff & 7, out + (ax >> 3), ax & 7, a.w);
    if (rx > 0) {
      const int64_t at = static_cast<int64_t>(ax) + a.w;
      if (a.flags & 0x80) {
        const int64_t sb = static_cast<int64_t>(a.srcOff) + a.w;
        copy1u(row + (sb >> 3), static_cast<int32_t>(sb & 7), out + (at >> 3), static_cast<int32_t>(at & 7), rx);
      } else {
        fillBits(out, at, rx, a.constant ? a.c : bitAt(row, static_cast<int64_t>(a.srcOff) + a.w - 1));
      }
    }
  };

  for (int32_t e = 0; e < mh - 1; ++e) build(e - ay, ring + static_cast<intptr_t>(e) * rs);
  const int64_t words = (a.w + 63) / 64;
  for (int32_t y = 0; y < a.h; ++y) {
    const int32_t e = y + mh - 1;
    build(e - ay, ring + static_cast<intptr_t>(e % mh) * rs);
    for (int64_t k = 0; k < words; ++k) {
      uint64_t r = kDilate ? 0 : ~uint64_t{0};
      for (int32_t i = 0; i < mh; ++i) {
        const uint8_t* row = ring + static_cast<intptr_t>((y + i) % mh) * rs;
        const uint8_t* m = elements + static_cast<intptr_t>(i) * mw;
        for (int32_t j = 0; j < mw; ++j)
          if (m[j]) {
            const uint64_t b = bits64(row, 64 * k + j);
            r = kDilate ? r | b : r & b;
          }
      }
      simd::st<uint64_t>(acc + 8 * k, r);
    }
    uint8_t* drow = a.dst + static_cast<intptr_t>(y) * a.dstStep;
    copy1u(acc, 0, drow, a.dstOff, a.w);
  }
}

template <bool kDilate>
StatusCode binaryEntry(const uint8_t* pSrc, intptr_t srcStep, int32_t srcOff, uint8_t* pDst, intptr_t dstStep,
                       int32_t dstOff, intptr_t w, intptr_t h, uint32_t border, const uint8_t* pValue,
                       const uint8_t* spec, uint8_t* pBuffer, bool generationL) {
  if (!pSrc || !pDst || !spec || !pBuffer) return ErrNullPointer;
  // Offsets name a bit of the first byte: above 7 they are refused like the negative ones.
  if (srcOff < 0 || dstOff < 0 || srcOff > 7 || dstOff > 7 || w < 1 || h < 1) return ErrSize;
  const int64_t minStep = (static_cast<int64_t>(w) + 7) >> 3;
  if (static_cast<int64_t>(srcStep) < minStep || static_cast<int64_t>(dstStep) < minStep) return ErrStep;
  if (border > 0xFFF) return ErrBorder;
  uint32_t kind = border == 0xF0 ? 0 : border & 0xF;
  if (border != 0xF0 && kind != BorderRepl && kind != BorderExtreme && kind != BorderConst) return ErrBorder;
  // The Border forms take the value by value (pValue never null); the _L dilation tests in place first.
  if (generationL && !kDilate && kind == BorderConst && !pValue) return ErrNullPointer;
  if (pSrc == pDst) return ErrInPlace;
  if (generationL && kDilate && kind == BorderConst && !pValue) return ErrNullPointer;
  if (h >= INT32_MAX || w >= INT32_MAX || srcStep > INT32_MAX || dstStep > INT32_MAX) return ErrSizeOverflow;
  const BinaryHeader hd = readHeader<BinaryHeader>(spec);
  uint32_t c = 0;
  if (kind == BorderExtreme) {
    c = kDilate ? 0 : 1;
    kind = BorderConst;
  } else if (kind == BorderConst) {
    c = *pValue != 0;
  }
  if (hd.mode == 3) {
    for (intptr_t y = 0; y < h; ++y)
      copy1u(pSrc + y * srcStep, srcOff, pDst + y * dstStep, dstOff, w);
    return StatusOk;
  }
  if (hd.mode < 0 || hd.mode > 2) return StatusOk;
  // The work rows of the spec hold width + mw - 1 pixels at most.
  if (static_cast<int64_t>(w) + hd.maskWidth - 1 > 8 * static_cast<int64_t>(hd.workStep)) return ErrSize;
  const uint32_t flags = border == 0xF0 ? 0xF0 : border & 0xF0;
  const BinaryCall call{pSrc, srcStep, srcOff, pDst, dstStep, dstOff, static_cast<int32_t>(w), static_cast<int32_t>(h),
                        flags, kind == BorderConst, c};
  binaryPass<kDilate>(call, hd, pBuffer);
  return StatusOk;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

extern "C" StatusCode WYQ_FN(wyqiDilateBorder_1u_C1R)(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                       int32_t dstStep, int32_t dstBitOffset, Size2D roiSize,
                                                       BorderWord borderType, Wyq8u borderValue,
                                                       const MorphBinarySpec* pSpec, Wyq8u* pBuffer) {
  return binaryEntry<true>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                           static_cast<uint32_t>(borderType), &borderValue, reinterpret_cast<const uint8_t*>(pSpec),
                           pBuffer, false);
}
WYQ_CHECK_SIGNATURE(wyqiDilateBorder_1u_C1R);
extern "C" StatusCode WYQ_FN(wyqiErodeBorder_1u_C1R)(const Wyq8u* pSrc, int32_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                      int32_t dstStep, int32_t dstBitOffset, Size2D roiSize,
                                                      BorderWord borderType, Wyq8u borderValue,
                                                      const MorphBinarySpec* pSpec, Wyq8u* pBuffer) {
  return binaryEntry<false>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                            static_cast<uint32_t>(borderType), &borderValue, reinterpret_cast<const uint8_t*>(pSpec),
                            pBuffer, false);
}
WYQ_CHECK_SIGNATURE(wyqiErodeBorder_1u_C1R);
extern "C" StatusCode WYQ_FN(wyqiDilate_1u_C1R_L)(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                   intptr_t dstStep, int32_t dstBitOffset, Size2D_L roiSize,
                                                   BorderWord borderType, const Wyq8u* pBorderValue,
                                                   const MorphSpecL* pSpec, Wyq8u* pBuffer) {
  const uint8_t* bin = pSpec ? readPtr(reinterpret_cast<const uint8_t*>(pSpec) + sizeof(void*)) : nullptr;
  return binaryEntry<true>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                           static_cast<uint32_t>(borderType), pBorderValue, bin, pBuffer, true);
}
WYQ_CHECK_SIGNATURE(wyqiDilate_1u_C1R_L);
extern "C" StatusCode WYQ_FN(wyqiErode_1u_C1R_L)(const Wyq8u* pSrc, intptr_t srcStep, int32_t srcBitOffset, Wyq8u* pDst,
                                                  intptr_t dstStep, int32_t dstBitOffset, Size2D_L roiSize,
                                                  BorderWord borderType, const Wyq8u* pBorderValue,
                                                  const MorphSpecL* pSpec, Wyq8u* pBuffer) {
  const uint8_t* bin = pSpec ? readPtr(reinterpret_cast<const uint8_t*>(pSpec) + sizeof(void*)) : nullptr;
  return binaryEntry<false>(pSrc, srcStep, srcBitOffset, pDst, dstStep, dstBitOffset, roiSize.width, roiSize.height,
                            static_cast<uint32_t>(borderType), pBorderValue, bin, pBuffer, true);
}
WYQ_CHECK_SIGNATURE(wyqiErode_1u_C1R_L);
