// The entries of the general filter with border: argument checks in their order, the spec's kind and
// channel count against the entry's, then the border driver with the row driver of the spec's kind.
#include "image/filter/general/general.h"

// Turns each exported border-filter call into one call of a shared run function, driven by a
// constant table row per pixel type and channel count. The row gives the pixel size, the accepted
// spec kinds with a row driver for each, and the unit for border copies. Once the arguments pass,
// run takes the window from the spec, finds the work area inside the caller's buffer and hands
// everything to the border driver. No state is kept between calls.
WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {
namespace {

// Position ties kind to driver: driverA serves kindA and driverB serves kindB, so the two pairs
// must be swapped together or not at all.
struct Entry {
  int sampleBytes, channels;
  int32_t kindA, kindB;  // the kinds that belong to the entry (kindB = kindA when only one does)
  RowDriver driverA, driverB;
  // Its two numbers multiply to the pixel's bytes, sampleBytes * channels, though they may split
  // it differently: 16s C3 has {2, 3} for 6 bytes, 64f has {2, 4} for 8.
  CopyKind copy;
};

// The first failing check decides the status, so reordering the checks changes what a caller with
// several bad arguments gets back.
StatusCode run(const Entry& e, const void* pSrc, int32_t srcStep, void* pDst, int32_t dstStep, Size2D roi,
               int32_t border, const void* value, const FilterBorderSpec* pSpec, void* pBuffer) {
  if (!pSrc || !pDst || !pSpec || !pBuffer) return ErrNullPointer;
  if ((border & 0xF) == BorderConst && !value) return ErrNullPointer;
  // Must precede the step test, where a width of zero or less would make the required step zero or
  // negative.
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  // A destination row holds width whole pixels.
  if (srcStep < 1 || static_cast<int64_t>(dstStep) < static_cast<int64_t>(roi.width) * e.sampleBytes * e.channels)
    return ErrStep;
  // As unsigned, a negative border becomes a huge value, so the single upper limit rejects it too.
  const uint32_t b = static_cast<uint32_t>(border);
  if (b >= 256) return ErrBorder;
  // The word 0xF0 passes as a whole; otherwise the low four bits must name one of three modes, and
  // the high four are not examined here.
  if (b != 0xF0 && (b & 0xF) != BorderRepl && (b & 0xF) != BorderMirr && (b & 0xF) != BorderConst) return ErrBorder;
  const SpecHeader* s = specBase(pSpec);
  if ((s->kind != e.kindA && s->kind != e.kindB) || s->numChannels != e.channels) return ErrSpecMismatch;
  const Window g(s->kernelWidth, s->kernelHeight);
  const uint64_t stripBytes = borderArea(g.kw, g.kh, roi.width, roi.height) * e.sampleBytes * e.channels;
  uint8_t* work = workArea(pBuffer, stripBytes);
#ifdef WYQ_F32_WIDE_SIDES
  // A true result means the output is finished; false falls through to the general border driver.
  if (e.sampleBytes == 4 && e.channels == 1 &&
      f32WideSides(static_cast<const uint8_t*>(pSrc), srcStep, static_cast<uint8_t*>(pDst), dstStep, roi.width,
                   roi.height, border & 0xFF, value, pBuffer, s, work))
    return StatusOk;
#endif
  // The spec check has left only two kinds, so one that is not kindA must be kindB.
  filterWithBorder(static_cast<const uint8_t*>(pSrc), srcStep, static_cast<uint8_t*>(pDst), dstStep, roi.width,
                   roi.height, g, border & 0xFF, value, e.copy, pBuffer, s->kind == e.kindA ? e.driverA : e.driverB,
                   s, work);
  return StatusOk;
}

template <class T, int CH>
constexpr Entry intOrFloat(int32_t intKind, int32_t floatKind) {
  return {sizeof(T), CH, intKind, floatKind, &intTapsDriver<T, CH>, &floatTapsDriver<T, CH>, {sizeof(T) == 1 ? 1 : 2, CH}};
}
template <int CH>
constexpr Entry floats16u() {
  return {2, CH, KindFloat16u, KindFloat16u, &floatTapsDriver<uint16_t, CH>, &floatTapsDriver<uint16_t, CH>, {2, CH}};
}
template <int CH>
constexpr Entry floats32f() {
  return {4, CH, Kind32f, Kind32f, &f32BandDriver<CH>, &f32BandDriver<CH>, {4, CH}};
}
// A 64f pixel moves through the 16-bit four-channel copies as eight bytes.
constexpr Entry kDouble{8, 1, Kind64f, Kind64f, &f64Driver, &f64Driver, {2, 4}};

}  // namespace
}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_FILTER_BORDER_ENTRY(T, L, ENTRY)                                                                        \
  extern "C" StatusCode WYQ_FN(wyqiFilterBorder_##T##_##L##R)(                                                      \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Size2D roiSize, BorderWord border,      \
      const Wyq##T* borderValue, const FilterBorderSpec* pSpec, Wyq8u* pBuffer) {                                 \
    using namespace ::wyq::WYQ_CODE::image::filter::general;                                                       \
    static constexpr Entry e = ENTRY;                                                                              \
    return run(e, pSrc, srcStep, pDst, dstStep, roiSize, border, borderValue, pSpec, pBuffer);                    \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiFilterBorder_##T##_##L##R);

WYQ_FILTER_BORDER_ENTRY(8u, C1, (intOrFloat<uint8_t, 1>(KindInt8u, KindFloat8u)))
WYQ_FILTER_BORDER_ENTRY(8u, C3, (intOrFloat<uint8_t, 3>(KindInt8u, KindFloat8u)))
WYQ_FILTER_BORDER_ENTRY(8u, C4, (intOrFloat<uint8_t, 4>(KindInt8u, KindFloat8u)))
WYQ_FILTER_BORDER_ENTRY(16s, C1, (intOrFloat<int16_t, 1>(KindInt16s, KindFloat16s)))
WYQ_FILTER_BORDER_ENTRY(16s, C3, (intOrFloat<int16_t, 3>(KindInt16s, KindFloat16s)))
WYQ_FILTER_BORDER_ENTRY(16s, C4, (intOrFloat<int16_t, 4>(KindInt16s, KindFloat16s)))
WYQ_FILTER_BORDER_ENTRY(16u, C1, floats16u<1>())
WYQ_FILTER_BORDER_ENTRY(16u, C3, floats16u<3>())
WYQ_FILTER_BORDER_ENTRY(16u, C4, floats16u<4>())
WYQ_FILTER_BORDER_ENTRY(32f, C1, floats32f<1>())
WYQ_FILTER_BORDER_ENTRY(32f, C3, floats32f<3>())
WYQ_FILTER_BORDER_ENTRY(32f, C4, floats32f<4>())
WYQ_FILTER_BORDER_ENTRY(64f, C1, kDouble)
