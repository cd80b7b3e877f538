// The zero-padded work images, on the image copy, conversion and fill and the vector zero fill (their
// statuses are ignored: the callers guarantee valid bounds). Pitches are formed at pointer width; a zero
// run longer than the vector zero's int32 length goes in pieces.
#include <stddef.h>

#include "image/image.h"
#include "image/transform/matching/work_images.h"
#include "wyq/wyqsignal.h"

// Lays a block of an image as floats into a dense work image and zeroes every cell the block does
// not cover. Each public function, stamped out by a macro, fixes the sample type and, in the
// unshifted family, the channel count, then forwards to one of two templates: block at the corner,
// or block at a shift. Both convert the block first or after a leading zero run, fill the gaps
// beside it with a strided rectangle and clear whole rows as one contiguous run. That run relies
// on rows following each other without padding.
WYQ_DECLARE_ENTRY(wyqsZero_32f)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_8u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16u32f_C1R)
WYQ_DECLARE_ENTRY(wyqiConvert_16s32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace matching {
namespace {

// Overloads on the sample type let both templates share one call. The size counts samples, not
// pixels, since the one-channel entries do the work; steps are in bytes.
inline void convert(const Wyq8u* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  WYQ_FN(wyqiConvert_8u32f_C1R)(s, ss, d, ds, r);
}
inline void convert(const Wyq16u* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  WYQ_FN(wyqiConvert_16u32f_C1R)(s, ss, d, ds, r);
}
inline void convert(const Wyq16s* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  WYQ_FN(wyqiConvert_16s32f_C1R)(s, ss, d, ds, r);
}
inline void convert(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  WYQ_FN(wyqiCopy_32f_C1R)(s, ss, d, ds, r);
}

// n floats of +0.0 from p.
void zeroRun(Wyq32f* p, uint64_t n) {
  // 2^30 floats still fit an int32 length: n = 0x90000000 goes as 0x40000000, 0x40000000 and
  // 0x10000000.
  constexpr uint64_t kPiece = 0x40000000;
  while (n > 0) {
    const uint64_t m = n < kPiece ? n : kPiece;
    WYQ_FN(wyqsZero_32f)(p, static_cast<int32_t>(m));
    p += m;
    n -= m;
  }
}

inline void zeroRect(Wyq32f* p, int32_t pitchBytes, int32_t w, int32_t h) {
  // An empty gap is normal here, as when shiftX is 0 or the block reaches the right edge, so it
  // makes no call. The width is in floats.
  if (w > 0 && h > 0) WYQ_FN(wyqiSet_32f_C1R)(0.0f, p, pitchBytes, {w, h});
}

template <int K, class T>
void clipRect(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth,
              int32_t dstHeight) {
  // With K = 3, dstWidth 8, dstHeight 6 and a 5 x 4 block, P is 24 and the pitch 96 bytes: 15
  // samples convert per row, 9 floats after them are zeroed, then 48 floats from offset 96.
  const size_t P = static_cast<size_t>(dstWidth) * K;
  const int32_t pitch = static_cast<int32_t>(P * 4);
  convert(pSrc, srcStep, pDst, pitch, {width * K, height});
  if (dstWidth > width) zeroRect(pDst + static_cast<size_t>(width) * K, pitch, (dstWidth - width) * K, height);
  if (height < dstHeight) zeroRun(pDst + P * height, static_cast<uint64_t>(P) * (dstHeight - height));
}

template <class T>
void shiftClipRect(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth,
                   int32_t dstHeight, int32_t shiftX, int32_t shiftY) {
  const size_t P = static_cast<size_t>(dstWidth);
  const int32_t pitch = static_cast<int32_t>(P * 4);
  // For dstWidth 8 and shiftX 3, a width of 6 is cut to 5, while a width of 4 stays and leaves one
  // column to zero on the right.
  const int32_t w = width < dstWidth - shiftX ? width : dstWidth - shiftX;
  const int32_t h = height < dstHeight - shiftY ? height : dstHeight - shiftY;
  if (shiftY > 0) zeroRun(pDst, static_cast<uint64_t>(P) * shiftY);
  Wyq32f* top = pDst + P * shiftY;
  // The left strip runs to the last row, so it overlaps the bottom run; both write zeros, so their
  // order does not matter.
  zeroRect(top, pitch, shiftX, dstHeight - shiftY);
  convert(pSrc, srcStep, top + shiftX, pitch, {w, h});
  zeroRect(top + shiftX + w, pitch, dstWidth - shiftX - w, h);
  if (h < dstHeight - shiftY) zeroRun(top + P * h, static_cast<uint64_t>(P) * (dstHeight - shiftY - h));
}

}  // namespace

// T is deduced from pSrc but K must be given, and it has to match the channel count in the name:
// the signature does not carry it.
#define WYQ_CLIP_ZERO_TAIL(name, T, K)                                                                     \
  void name(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth, \
            int32_t dstHeight) {                                                                           \
    clipRect<K>(pSrc, srcStep, width, height, pDst, dstWidth, dstHeight);                                  \
  }
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C1R, Wyq8u, 1)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C3R, Wyq8u, 3)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_8u32f_C4R, Wyq8u, 4)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16u32f_C1R, Wyq16u, 1)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C1R, Wyq16s, 1)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C3R, Wyq16s, 3)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_16s32f_C4R, Wyq16s, 4)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C1R, Wyq32f, 1)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C3R, Wyq32f, 3)
WYQ_CLIP_ZERO_TAIL(owniClipRectZeroTail_32f_C4R, Wyq32f, 4)
#undef WYQ_CLIP_ZERO_TAIL

#define WYQ_SHIFT_CLIP_ZERO_TAIL(name, T)                                                                  \
  void name(const T* pSrc, int32_t srcStep, int32_t width, int32_t height, Wyq32f* pDst, int32_t dstWidth, \
            int32_t dstHeight, int32_t shiftX, int32_t shiftY) {                                           \
    shiftClipRect(pSrc, srcStep, width, height, pDst, dstWidth, dstHeight, shiftX, shiftY);                \
  }
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_8u32f_C1R, Wyq8u)
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_16u32f_C1R, Wyq16u)
WYQ_SHIFT_CLIP_ZERO_TAIL(owniShiftClipRectZeroTail_32f_C1R, Wyq32f)
#undef WYQ_SHIFT_CLIP_ZERO_TAIL

}  // namespace matching
}  // namespace image
WYQ_NS_END
