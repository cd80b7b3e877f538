// YCbCr (BT.601 and BT.709 full-range) and YUV 4:2:2 to RGB and BGR: pixels 2k and 2k+1 both take chroma
// pair k (replication), through the family's inverse formula.
//
// Packed rows in the three byte orders: the half group of an odd width takes its own chroma byte and the
// other component of the previous pair, and a row of one pixel its one chroma byte as both. BT.601 planes,
// whose chroma rows hold floor(w/2) samples, give an odd last pixel the chroma of pair floor(w/2) − 1, so
// every pixel is written and nothing past the chroma rows is read. YUV planes hold ceil(w/2) samples and
// give it its own.
#include "color/lumachroma/decode.h"

// Decodes 4:2:2 images, packed or in planes, into interleaved RGB or BGR or into three planes. The
// entries check their arguments, directly or through packed, packedToPlanes and fromPlanes, and
// the unchecked workers packedImage, planesImage and yuvPlanes then decode row by row. Those
// workers rely on a check having passed, so it must come first in any new entry. Success is
// returned as StatusOk without a finish step, in keeping with contracts that never warn. The
// number of chroma samples given to the reader settles what an odd last pixel receives.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The two packed contracts differ only in their second field. The BT.601 YCbCr to BGR entries use
// kPacked2 and the other BT.601 and BT.709 packed entries kPacked1, so the choice belongs to the
// entry and not to the byte order.
constexpr Contract kPacked1{Check::PointersFirst, 1, 1, Warn::Never};
constexpr Contract kPacked2{Check::PointersFirst, 2, 1, Warn::Never};
constexpr Contract kToPlanes{Check::PlanesAfterSizes, 1, 1, Warn::Never};
constexpr Contract kFromPlanes{Check::PointersFirst, 2, 1, Warn::Never};
constexpr Contract kYuv{Check::PlanesAfterSizes, 1, 1, Warn::Never};

// Shared by the interleaved and planar destinations; d.row supplies the matching row writer.
// Nothing is checked here.
template <class Fam, const C2Order& O, class Dst>
void packedImage(const uint8_t* src, intptr_t srcStep, const Dst& d, Size2D roi) {
  const size_t n = static_cast<size_t>(roi.width);
  eachRow(roi.height, [&](intptr_t y) {
    // The reader is told the number of whole groups, while decodeRow gets the full width. For
    // width 5 that is 2 groups and 5 pixels, so pixel 4 falls on group 2, one past the whole ones,
    // and is recognisable as the half group.
    decodeRow<Fam, 1>(Packed422<O>{rowAt(src, srcStep, y), n / 2}, d.row(y), n);
  });
}

// The byte order O is a template argument by reference, so each order gets its own instantiation
// and is not looked up per pixel. The alpha default serves the three-byte entries, which have no
// fourth byte to fill.
template <class Fam, const C2Order& O, int Bpp, bool Bgr, Fourth A>
StatusCode packed(const Contract& c, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi,
                  int32_t alpha = 0) {
  if (StatusCode st = check(c, {src, dst}, {}, roi)) return st;
  packedImage<Fam, O>(src, srcStep, PixelDst<Bpp, Bgr, A>{dst, dstStep, static_cast<uint8_t>(alpha)}, roi);
  return StatusOk;
}

template <const C2Order& O>
StatusCode packedToPlanes(const uint8_t* src, int32_t srcStep, uint8_t* const dst[3], int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kToPlanes, {src}, {planes(dst, 3)}, roi)) return st;
  // Reached only after the check, since it reads the three entries of dst. All destination planes
  // share dstStep, and the family is fixed to BT.601.
  packedImage<InvBt601, O>(src, srcStep, PlaneDst{{dst[0], dst[1], dst[2]}, dstStep}, roi);
  return StatusOk;
}

// Planes Y, chroma 1, chroma 2 with a step each; chroma rows of `samples` bytes.
template <class Fam, class Dst>
void planesImage(const uint8_t* const src[3], const int32_t srcStep[3], size_t samples, const Dst& d, Size2D roi) {
  eachRow(roi.height, [&](intptr_t y) {
    // The reader takes the index of the last sample, not the count, so samples must be at least 1
    // or the unsigned subtraction wraps. At width 5, pixel 4 maps to sample 2: with 2 samples it
    // is held at sample 1, with 3 it gets sample 2.
    const PlanarChroma in{rowAt(src[0], srcStep[0], y), rowAt(src[1], srcStep[1], y), rowAt(src[2], srcStep[2], y),
                          samples - 1};
    decodeRow<Fam, 1>(in, d.row(y), static_cast<size_t>(roi.width));
  });
}

template <bool Bgr>
StatusCode fromPlanes(const uint8_t* const src[3], const int32_t srcStep[3], uint8_t* dst, int32_t dstStep,
                      Size2D roi) {
  // The array src is tested as a pointer in its own right and its three planes through the second
  // list.
  if (StatusCode st = check(kFromPlanes, {src, dst}, {planes(src, 3)}, roi)) return st;
  // Rounding down keeps reads inside chroma rows of floor(w/2) bytes. It also makes 2 the smallest
  // usable width, as width 1 would give no samples at all.
  planesImage<InvBt601>(src, srcStep, static_cast<size_t>(roi.width / 2),
                        PixelDst<3, Bgr, Fourth::None>{dst, dstStep, 0}, roi);
  return StatusOk;
}

// YUV planes: the implied-step entries take packed rows, and a contiguous image with an even width is one
// row of w·h pixels (no pair crosses a row, so the bytes are those of the row loop).
template <class Dst>
void yuvPlanes(const uint8_t* const src[3], const int32_t* srcStep, const Dst& d, Size2D roi) {
  // A null srcStep is the signal for packed source rows; the entries without step arguments pass
  // it.
  if (srcStep) {
    // Rounds up, so width 5 gives 3 samples. The cast comes before the + 1 so that the largest
    // int32_t width cannot overflow.
    planesImage<InvYuv>(src, srcStep, (static_cast<size_t>(roi.width) + 1) / 2, d, roi);
    return;
  }
  // Multiplied in 64 bits because the product of two int32_t sizes can exceed 32 bits: 65536 x
  // 65536 is already 2^32.
  const uint64_t n = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  // An odd width cannot be joined into one row. At 3 x 2 each chroma row has two samples, so row 1
  // starts at sample 2, but its first pixel is pixel 3 of the joined row and would take sample 1.
  // The bound on n keeps byte offsets of up to four per pixel within size_t.
  if ((roi.width & 1) == 0 && n <= SIZE_MAX / 4) {
    // At 4 x 2, n is 8 and the last sample index is 3. Row 1 starts at pixel 4, which maps to
    // sample 2, just where its packed chroma row begins.
    const PlanarChroma in{src[0], src[1], src[2], static_cast<size_t>(n / 2) - 1};
    // Only row 0 of the destination is requested and everything is written onward from there. This
    // is correct only if the destination rows are packed as well, which the entries passing a null
    // step arrange through the step they give d.
    decodeRow<InvYuv, 1>(in, d.row(0), static_cast<size_t>(n));
    return;
  }
  // Taken for odd widths and for images over the bound. The value is both the chroma step and the
  // sample count, as packed rows have no padding: width 5 gives steps 5, 3, 3 and 3 samples.
  const int32_t c = static_cast<int32_t>(chromaStep422(roi.width));
  const int32_t steps[3] = {roi.width, c, c};
  planesImage<InvYuv>(src, steps, static_cast<size_t>(c), d, roi);
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

// ---- BT.601 packed -------------------------------------------------------------------------------------

#define WYQ_LC_D422(name, fam, contract, order, bgr)                                                          \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,         \
                                     Size2D roi) {                                                           \
    return packed<fam, order, 3, bgr, Fourth::None>(contract, src, srcStep, dst, dstStep, roi);              \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
// Same as the macro above with a four-byte pixel, whose last byte is the low eight bits of alpha.
#define WYQ_LC_D422A(name, fam, contract, order, bgr)                                                        \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,         \
                                     Size2D roi, int32_t alpha) {                                            \
    return packed<fam, order, 4, bgr, Fourth::Value>(contract, src, srcStep, dst, dstStep, roi, alpha);      \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);

WYQ_LC_D422(wyqiYCbCr422ToRGB_8u_C2C3R, InvBt601, kPacked1, kYCbCr422, false)
WYQ_LC_D422(wyqiYCbCr422ToBGR_8u_C2C3R, InvBt601, kPacked2, kYCbCr422, true)
WYQ_LC_D422(wyqiCbYCr422ToRGB_8u_C2C3R, InvBt601, kPacked1, kCbYCr422, false)
WYQ_LC_D422(wyqiYCrCb422ToRGB_8u_C2C3R, InvBt601, kPacked1, kYCrCb422, false)
WYQ_LC_D422(wyqiYCrCb422ToBGR_8u_C2C3R, InvBt601, kPacked1, kYCrCb422, true)
WYQ_LC_D422A(wyqiYCbCr422ToRGB_8u_C2C4R, InvBt601, kPacked1, kYCbCr422, false)
WYQ_LC_D422A(wyqiYCbCr422ToBGR_8u_C2C4R, InvBt601, kPacked2, kYCbCr422, true)
WYQ_LC_D422A(wyqiCbYCr422ToBGR_8u_C2C4R, InvBt601, kPacked1, kCbYCr422, true)
WYQ_LC_D422A(wyqiYCrCb422ToRGB_8u_C2C4R, InvBt601, kPacked1, kYCrCb422, false)
WYQ_LC_D422A(wyqiYCrCb422ToBGR_8u_C2C4R, InvBt601, kPacked1, kYCrCb422, true)

extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToRGB_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                        int32_t dstStep, Size2D roi) {
  return packedToPlanes<kYCbCr422>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToRGB_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCrCb422ToRGB_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                        int32_t dstStep, Size2D roi) {
  return packedToPlanes<kYCrCb422>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb422ToRGB_8u_C2P3R);

// ---- BT.601 planes -------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToRGB_8u_P3C3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                        Wyq8u* dst, int32_t dstStep, Size2D roi) {
  return fromPlanes<false>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToRGB_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToBGR_8u_P3C3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                        Wyq8u* dst, int32_t dstStep, Size2D roi) {
  return fromPlanes<true>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToBGR_8u_P3C3R);

// ---- BT.709 full range ---------------------------------------------------------------------------------

WYQ_LC_D422(wyqiCbYCr422ToBGR_709HDTV_8u_C2C3R, InvBt709Hdtv, kPacked1, kCbYCr422, true)
#undef WYQ_LC_D422
WYQ_LC_D422A(wyqiCbYCr422ToBGR_709HDTV_8u_C2C4R, InvBt709Hdtv, kPacked1, kCbYCr422, true)
#undef WYQ_LC_D422A

// ---- YUV -----------------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_C2C3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                      Size2D roi) {
  // YUV shares the Y, chroma 1, Y, chroma 2 byte order of kYCbCr422 and differs by its inverse
  // formula. It uses the kYuv contract of the planar YUV entries, not one of the packed ones.
  return packed<InvYuv, kYCbCr422, 3, false, Fourth::None>(kYuv, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_C2C3R);
extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_P3C3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                      Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kYuv, {src, dst}, {planes(src, 3)}, roi)) return st;
  yuvPlanes(src, srcStep, PixelDst<3, false, Fourth::None>{dst, dstStep, 0}, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_P3C3)(const Wyq8u* const src[3], Wyq8u* dst, Size2D roi) {
  if (StatusCode st = check(kYuv, {src, dst}, {planes(src, 3)}, roi)) return st;
  // The null step selects the implied source layout, and packedStep gives the destination the
  // packed rows that the joined-row path depends on.
  yuvPlanes(src, nullptr, PixelDst<3, false, Fourth::None>{dst, packedStep(roi.width, 3), 0}, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_P3C3);
extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                    Wyq8u* const dst[3], int32_t dstStep, Size2D roi) {
  // With planes on both sides there is no image pointer to list, so both arrays go in the second
  // list, source first.
  if (StatusCode st = check(kYuv, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  yuvPlanes(src, srcStep, PlaneDst{{dst[0], dst[1], dst[2]}, dstStep}, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_P3)(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roi) {
  if (StatusCode st = check(kYuv, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  // A destination plane holds one byte per pixel, so roi.width is its packed step, as the
  // joined-row path requires.
  yuvPlanes(src, nullptr, PlaneDst{{dst[0], dst[1], dst[2]}, roi.width}, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_P3);
extern "C" StatusCode WYQ_FN(wyqiYUV422ToRGB_8u_P3AC4R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                       Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kYuv, {src, dst}, {planes(src, 3)}, roi)) return st;
  // Fourth::Value with 0 writes a zero fourth byte in every pixel, so the destination's previous
  // value is lost.
  yuvPlanes(src, srcStep, PixelDst<4, false, Fourth::Value>{dst, dstStep, 0}, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYUV422ToRGB_8u_P3AC4R);
