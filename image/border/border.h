// What the wrap, mirror and replicate border copies share: the argument checks in their order, the image
// origin of the in-place forms, and the four entries of one type and layout on one row-building body.
//
// A body is `Family::run<P, Alpha, Long>(src, srcStep, dst, dstStep, g, inPlace)`: dst is the top-left pixel
// of the whole dstW x dstH image, src the region's first pixel (in place: inside that image, at row top and
// column left, never written). Sizes arrive validated.
#ifndef WYQ_IMAGE_BORDER_BORDER_H
#define WYQ_IMAGE_BORDER_BORDER_H

#include "image/copy/copy.h"
#include "image/geometry/geometry.h"

WYQ_NS_BEGIN
namespace image {
namespace border {

// `bytes` (at least one register of plain moves) from s to d, the ranges apart: whole registers from the
// start, four a step, and one more ending at the last byte (storing again bytes the one before it wrote,
// with the same values). Stores at the destination's own alignment: aligning them measured no faster.
[[gnu::noinline]] inline void registerLine(const uint8_t* s, uint8_t* d, uint64_t bytes) {
  using V = simd::VMove;
  constexpr uint64_t kW = sizeof(V);
  const V tail = simd::load<V>(s + bytes - kW);
  const uint64_t last = bytes - kW;
  uint64_t i = 0;
  for (; i + 4 * kW <= last; i += 4 * kW) {
    const V a = simd::load<V>(s + i), b = simd::load<V>(s + i + kW), c = simd::load<V>(s + i + 2 * kW),
            e = simd::load<V>(s + i + 3 * kW);
    simd::store(d + i, a);
    simd::store(d + i + kW, b);
    simd::store(d + i + 2 * kW, c);
    simd::store(d + i + 3 * kW, e);
  }
  for (; i < last; i += kW) simd::store(d + i, simd::load<V>(s + i));  // each store ends before bytes
  simd::store(d + last, tail);
}

// The string move: no layer operation names it, a string instruction rather than a vector one. Both long
// copies stay out of line, so that the code around the short rows' copy stays compact.
[[gnu::noinline]] inline void stringMove(const uint8_t* s, uint8_t* d, size_t count) {
  __asm__ volatile("rep movsb" : "+S"(s), "+D"(d), "+c"(count) : : "memory");
}

// Where a row copy of ranges apart turns from the register loop to the string move. On rows of 640 4-byte
// pixels (2560 bytes) the string move's start costs more than it saves: on a 640 x 480 image with borders
// of 1, 2 and 8, the paired ratios against the rival went from 0.86 - 1.03 (most under 0.98) with the
// string move to 0.94 - 1.02 with the loop in the AVX2 build, and from 0.96 - 0.99 to 1.00 - 1.02 in the
// SSE4.2 build (borders of 2 and 8). From rows of 704 pixels (2816 bytes) the string move is as fast or
// faster again (one 1.2 MB image copied row by row: 20.5 - 21.0 us against the loop's 21.0 - 21.3 in the
// AVX2 build, 20.6 - 20.8 against 22.2 - 22.4 in the SSE4.2 build).
constexpr uint64_t kStringRowFrom = 2816;

// A whole row or a region row, `bytes` bytes from s to d. Ranges apart take the register loop from 2 KiB
// and the string move from kStringRowFrom; shorter or overlapping runs take the register copy.
inline void copyLine(const uint8_t* s, uint8_t* d, uint64_t bytes) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(d);
  if (bytes >= 2048 && bytes < kPiece && (a + bytes <= b || b + bytes <= a)) {
    if (bytes < kStringRowFrom) registerLine(s, d, bytes);
    else stringMove(s, d, static_cast<size_t>(bytes));
  } else {
    geometry::copyShort(s, d, bytes);
  }
}

// The size checks in their order. The sums left + width and top + height are compared without being
// formed, so that arguments near the top of their range give ErrSize rather than a wrapped sum.
inline bool sizesOk(intptr_t sw, intptr_t sh, intptr_t dw, intptr_t dh, intptr_t top, intptr_t left) {
  return sw >= 1 && sh >= 1 && dw >= 1 && dh >= 1 && top >= 0 && left >= 0 && dw - sw >= left && dh - sh >= top;
}

// Whether a copying call with src equal to dst runs in place before its checks (mirror and replicate)
// or after them (wrap).
enum class Alias { BeforeChecks, AfterChecks };

template <class Family, int P, bool Alpha, bool Long>
StatusCode inPlace(void* srcDst, intptr_t step, intptr_t sw, intptr_t sh, intptr_t dw, intptr_t dh, intptr_t top,
                   intptr_t left) {
  if (!srcDst) return ErrNullPointer;
  if (step < 1) return ErrStep;
  if (!sizesOk(sw, sh, dw, dh, top, left)) return ErrSize;
  // The image starts top rows above and left pixels before the region, at pointer width.
  auto* region = static_cast<uint8_t*>(srcDst);
  uint8_t* origin = advance(rowAt(region, step, -top), -static_cast<intptr_t>(static_cast<uintptr_t>(left) * P));
  const BorderGeometry g{static_cast<uint64_t>(sw), static_cast<uint64_t>(sh), static_cast<uint64_t>(dw),
                         static_cast<uint64_t>(dh), static_cast<uint64_t>(top), static_cast<uint64_t>(left)};
  Family::template run<P, Alpha, Long>(region, step, origin, step, g, true);
  return StatusOk;
}

template <class Family, int P, bool Alpha, bool Long>
StatusCode copying(const void* src, intptr_t srcStep, intptr_t sw, intptr_t sh, void* dst, intptr_t dstStep,
                   intptr_t dw, intptr_t dh, intptr_t top, intptr_t left) {
  if (Family::kAlias == Alias::BeforeChecks && src == dst)
    return inPlace<Family, P, Alpha, Long>(dst, dstStep, sw, sh, dw, dh, top, left);
  if (!src || !dst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (!sizesOk(sw, sh, dw, dh, top, left)) return ErrSize;
  if (src == dst) return inPlace<Family, P, Alpha, Long>(dst, dstStep, sw, sh, dw, dh, top, left);
  const BorderGeometry g{static_cast<uint64_t>(sw), static_cast<uint64_t>(sh), static_cast<uint64_t>(dw),
                         static_cast<uint64_t>(dh), static_cast<uint64_t>(top), static_cast<uint64_t>(left)};
  Family::template run<P, Alpha, Long>(static_cast<const uint8_t*>(src), srcStep, static_cast<uint8_t*>(dst),
                                       dstStep, g, false);
  return StatusOk;
}

}  // namespace border
}  // namespace image
WYQ_NS_END

// The four entries wyqi<NAME>_<T>_<L>{R, IR, R_L, IR_L} on Family with pixels of CH elements (ALPHA: the
// alpha-keeping four-channel layout).
#define WYQ_BORDER_ENTRIES(NAME, FAMILY, T, L, CH, ALPHA)                                                       \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##T##_##L##R)(const Wyq##T* src, int32_t srcStep, Size2D srcRoiSize, \
                                                          Wyq##T* dst, int32_t dstStep, Size2D dstRoiSize,      \
                                                          int32_t topBorderHeight, int32_t leftBorderWidth) {   \
    return ::wyq::WYQ_CODE::image::border::copying<FAMILY, sizeof(Wyq##T) * CH, ALPHA, false>(                  \
        src, srcStep, srcRoiSize.width, srcRoiSize.height, dst, dstStep, dstRoiSize.width, dstRoiSize.height,   \
        topBorderHeight, leftBorderWidth);                                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##T##_##L##R);                                                                \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##T##_##L##IR)(Wyq##T* srcDst, int32_t srcDstStep, Size2D srcRoiSize, \
                                                           Size2D dstRoiSize, int32_t topBorderHeight,          \
                                                           int32_t leftBorderWidth) {                           \
    return ::wyq::WYQ_CODE::image::border::inPlace<FAMILY, sizeof(Wyq##T) * CH, ALPHA, false>(                  \
        srcDst, srcDstStep, srcRoiSize.width, srcRoiSize.height, dstRoiSize.width, dstRoiSize.height,           \
        topBorderHeight, leftBorderWidth);                                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##T##_##L##IR);                                                               \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##T##_##L##R_L)(                                                    \
      const Wyq##T* src, intptr_t srcStep, Size2D_L srcRoiSize, Wyq##T* dst, intptr_t dstStep,                   \
      Size2D_L dstRoiSize, intptr_t topBorderHeight, intptr_t leftBorderWidth) {                                 \
    return ::wyq::WYQ_CODE::image::border::copying<FAMILY, sizeof(Wyq##T) * CH, ALPHA, true>(                   \
        src, srcStep, srcRoiSize.width, srcRoiSize.height, dst, dstStep, dstRoiSize.width, dstRoiSize.height,   \
        topBorderHeight, leftBorderWidth);                                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##T##_##L##R_L);                                                              \
  extern "C" StatusCode WYQ_FN(wyqi##NAME##_##T##_##L##IR_L)(Wyq##T* srcDst, intptr_t srcDstStep,               \
                                                             Size2D_L srcRoiSize, Size2D_L dstRoiSize,          \
                                                             intptr_t topBorderHeight, intptr_t leftBorderWidth) { \
    return ::wyq::WYQ_CODE::image::border::inPlace<FAMILY, sizeof(Wyq##T) * CH, ALPHA, true>(                   \
        srcDst, srcDstStep, srcRoiSize.width, srcRoiSize.height, dstRoiSize.width, dstRoiSize.height,           \
        topBorderHeight, leftBorderWidth);                                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqi##NAME##_##T##_##L##IR_L);

// The four names of a type that runs another type's bodies.
#define WYQ_BORDER_SAME(NAME, T, TO, L)                                                  \
  WYQ_IMAGE_FORWARD(wyqi##NAME##_##T##_##L##R, wyqi##NAME##_##TO##_##L##R);              \
  WYQ_IMAGE_FORWARD(wyqi##NAME##_##T##_##L##IR, wyqi##NAME##_##TO##_##L##IR);            \
  WYQ_IMAGE_FORWARD(wyqi##NAME##_##T##_##L##R_L, wyqi##NAME##_##TO##_##L##R_L);          \
  WYQ_IMAGE_FORWARD(wyqi##NAME##_##T##_##L##IR_L, wyqi##NAME##_##TO##_##L##IR_L);

#endif
