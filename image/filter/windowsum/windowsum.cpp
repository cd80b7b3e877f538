// Window sums with border: dst(x, y, c) = the sum of the maskW x maskH source pixels around (x, y) over the
// source extended by the border word, through the running-sum engine of the box filter (the same buffer
// record). 8u sums are exact in 32s, saturated to 2147483647 beyond it; 16-bit sums are exact and
// converted once to single precision; 32f sums run in double precision and are rounded once, a
// non-finite value leaving a sum reforming it from its members. A 1 x 1 mask copies 32f bit for bit.
#include "image/filter/box/box.h"

// Checks the arguments of a bordered window sum, picks an accumulator type wide enough for the
// mask, and runs the shared strip engine over the image. Control goes from an exported function
// through entry, which validates and gathers the border value, to sum, which lays out the caller's
// buffer and calls strips::run. The engine is given a small functor, ToInt32 or ToFloat, that
// turns a finished sum into a destination element. The caller owns the buffer, and its layout
// comes from the box filter's record, so the size query at the end goes to the box filter too.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace windowsum {
namespace {

struct ToInt32 {
  static constexpr bool kVector = true;  // 32-bit sums are below 2^31 already
  template <class I>
  I vec(I S) const {
    return S;
  }
  // Only the upper end is clamped, as sums of unsigned 8-bit samples cannot be negative. With
  // 64-bit sums 2147483648 becomes 2147483647; with 32-bit sums the test is never true.
  template <class A>
  int32_t operator()(A S) const {
    return S > static_cast<A>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(S);
  }
};
struct ToFloat {
  static constexpr bool kVector = true;  // the conversion in the current mode, as the scalar one
  template <class I>
  simd::Vec<float, sizeof(I)> vec(I S) const {
    return simd::toFloat(S);
  }
  template <class A>
  float operator()(A S) const {
    return static_cast<float>(S);
  }
  // Four double sums narrowed with one rounding each, matching the scalar cast; used for the 32f
  // accumulators.
  strips::F4 quad(strips::D4 S) const { return __builtin_convertvector(S, strips::F4); }
};

// CH is the distance between pixels in elements and NF the channels summed: AC4 passes 4 and 3, so
// its fourth channel is left out.
template <class T, class O, int CH, int NF>
void sum(const T* pSrc, intptr_t srcStep, O* pDst, intptr_t dstStep, Size2D roi, Size2D mask, uint32_t border,
         const T* value, uint8_t* buffer, int32_t type) {
  const strips::Geometry g = strips::geometry(roi.width, roi.height, mask.width, mask.height, border);
  const box::Record rec = box::record(roi.width, roi.height, mask.width, mask.height, type, CH);
  uint8_t* hold = buffer + rec.staging + rec.colSums;
  uint8_t* const end = buffer + rec.total();
  const uint8_t* s = reinterpret_cast<const uint8_t*>(pSrc);
  uint8_t* d = reinterpret_cast<uint8_t*>(pDst);
  // True only for 32f, the one case here with source and destination elements of equal size.
  const bool inPlace = sizeof(T) == sizeof(O) && static_cast<const void*>(pSrc) == static_cast<const void*>(pDst);
  if constexpr (sizeof(T) == 4) {
    // The window is the pixel itself, so no border or buffer is needed, and in place there is
    // nothing to do. Skipping the arithmetic is what keeps every bit.
    if (mask.width == 1 && mask.height == 1) {
      if (!inPlace)
        for (int32_t y = 0; y < roi.height; ++y) {
          const T* a = rowAt(pSrc, srcStep, y);
          O* b = rowAt(pDst, dstStep, y);
          for (int32_t x = 0; x < roi.width; ++x)
            for (int k = 0; k < NF; ++k) b[x * CH + k] = a[x * CH + k];
        }
      return;
    }
    strips::run<T, CH, NF, double, O>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, ToFloat{});
  } else {
    // Widened before multiplying: a 65536 x 65536 mask has 2^32 pixels, which overflows 32 bits.
    const int64_t area = static_cast<int64_t>(mask.width) * mask.height;
    using Fin = std::conditional_t<sizeof(T) == 1, ToInt32, ToFloat>;
    // Dividing the limit avoids forming the product. With a largest magnitude of 255, an area of
    // 8421504 sums to at most 2147483520 and stays in 32 bits; 8421505 could reach 2147483775 and
    // takes 64.
    if (area <= INT32_MAX / box::maxMagnitude<T>())
      strips::run<T, CH, NF, int32_t, O>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, Fin{});
    else
      strips::run<T, CH, NF, int64_t, O>(s, srcStep, d, dstStep, g, value, buffer, end, hold, inPlace, Fin{});
  }
}

// BorderFirst settles which error wins when several arguments are bad: a null source with an
// invalid border gives ErrBorder if true, ErrNullPointer if false.
template <class T, class O, int CH, int NF, bool BorderFirst>
StatusCode entry(const T* pSrc, int32_t srcStep, O* pDst, int32_t dstStep, Size2D roi, Size2D mask, uint32_t border,
                 const T* pValue, uint8_t* pBuffer, int32_t type) {
  if (BorderFirst && !strips::validBorder(border)) return ErrBorder;
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (mask.width < 1 || mask.height < 1) return ErrMaskSize;
  if (!BorderFirst && !strips::validBorder(border)) return ErrBorder;
  T value[4] = {};
  // Only the low four bits select the border kind here. pValue is read for a constant border
  // alone, so it may be null for the others.
  if ((border & 0xF) == BorderConst) {
    if (!pValue) return ErrNullPointer;
    // Reads NF values, so AC4 callers supply three and value[3] stays 0.
    for (int k = 0; k < NF; ++k) value[k] = pValue[k];
  }
  sum<T, O, CH, NF>(pSrc, srcStep, pDst, dstStep, roi, mask, border, value, pBuffer, type);
  return StatusOk;
}

}  // namespace
}  // namespace windowsum
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_SUMWINDOW_ENTRY(T, O, NAME, L, CH, NF, FIRST, TYPE)                                                   \
  extern "C" StatusCode WYQ_FN(wyqiSumWindow_##NAME##_##L##R)(                                                    \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##O* pDst, int32_t dstStep, Size2D roiSize, Size2D maskSize,        \
      BorderWord borderType, const Wyq##T* pBorderValue, Wyq8u* pBuffer) {                                        \
    return ::wyq::WYQ_CODE::image::filter::windowsum::entry<Wyq##T, Wyq##O, CH, NF, FIRST>(                       \
        pSrc, srcStep, pDst, dstStep, roiSize, maskSize, static_cast<uint32_t>(borderType), pBorderValue,         \
        pBuffer, TYPE);                                                                                           \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiSumWindow_##NAME##_##L##R);

WYQ_SUMWINDOW_ENTRY(8u, 32s, 8u32s, C1, 1, 1, false, Elem8u)
WYQ_SUMWINDOW_ENTRY(8u, 32s, 8u32s, C3, 3, 3, true, Elem8u)
WYQ_SUMWINDOW_ENTRY(8u, 32s, 8u32s, C4, 4, 4, true, Elem8u)
WYQ_SUMWINDOW_ENTRY(8u, 32s, 8u32s, AC4, 4, 3, false, Elem8u)
WYQ_SUMWINDOW_ENTRY(16u, 32f, 16u32f, C1, 1, 1, true, Elem16u)
WYQ_SUMWINDOW_ENTRY(16u, 32f, 16u32f, C3, 3, 3, true, Elem16u)
WYQ_SUMWINDOW_ENTRY(16u, 32f, 16u32f, C4, 4, 4, true, Elem16u)
WYQ_SUMWINDOW_ENTRY(16u, 32f, 16u32f, AC4, 4, 3, false, Elem16u)
WYQ_SUMWINDOW_ENTRY(16s, 32f, 16s32f, C1, 1, 1, true, Elem16s)
WYQ_SUMWINDOW_ENTRY(16s, 32f, 16s32f, C3, 3, 3, true, Elem16s)
WYQ_SUMWINDOW_ENTRY(16s, 32f, 16s32f, C4, 4, 4, true, Elem16s)
WYQ_SUMWINDOW_ENTRY(16s, 32f, 16s32f, AC4, 4, 3, true, Elem16s)
WYQ_SUMWINDOW_ENTRY(32f, 32f, 32f, C1, 1, 1, false, Elem32f)
WYQ_SUMWINDOW_ENTRY(32f, 32f, 32f, C3, 3, 3, true, Elem32f)
WYQ_SUMWINDOW_ENTRY(32f, 32f, 32f, C4, 4, 4, true, Elem32f)
WYQ_SUMWINDOW_ENTRY(32f, 32f, 32f, AC4, 4, 3, true, Elem32f)

extern "C" StatusCode WYQ_FN(wyqiSumWindowGetBufferSize)(Size2D roiSize, Size2D maskSize, ElemType dataType,
                                                         int32_t numChannels, int32_t* pBufferSize) {
  // Must describe the same record that sum carves up, or the staging, column sums and hold areas
  // would not fit the caller's buffer.
  return ::wyq::WYQ_CODE::image::filter::box::bufferSize(roiSize, maskSize, dataType, numChannels, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiSumWindowGetBufferSize);
