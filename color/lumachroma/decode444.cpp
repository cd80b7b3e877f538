// YCbCr (BT.601 and BT.709 studio range) and YUV 4:4:4 to RGB and BGR: every pixel by itself through its
// family's inverse formula, from interleaved pixels or planes with one shared step, into three-byte
// pixels, four-byte pixels with the caller's alpha, AC4 pixels whose fourth byte is kept, or planes.
#include "color/lumachroma/decode.h"

// Converts images that carry full-resolution chroma, so a pixel depends on no neighbour and odd
// sizes need no special case. Interleaved sources go through packed and planar ones through
// planar, which toInterleaved and toPlanes call with the destination wrapped for them. Each path
// checks its arguments, then decodes whole rows and returns StatusOk. The entries add only the
// family, the channel order, the treatment of the fourth byte and, for planar sources, the
// contract.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The two contracts differ only in the order of the tests, which matters when a call has more than
// one bad argument. Planar entries pick one individually, so keep an entry's contract when editing
// it.
constexpr Contract kPointersFirst{Check::PointersFirst, 1, 1, Warn::Never};
constexpr Contract kPlanesAfter{Check::PlanesAfterSizes, 1, 1, Warn::Never};

// Interleaved Y, chroma 1, chroma 2 pixels of SrcBpp bytes.
template <class Fam, int SrcBpp, class Dst>
StatusCode packed(const uint8_t* src, int32_t srcStep, uint8_t* dst, const Dst& d, Size2D roi) {
  // The raw dst is passed beside d so that check can test the address without knowing the type of
  // the wrapper.
  if (StatusCode st = check(kPointersFirst, {src, dst}, {}, roi)) return st;
  eachRow(roi.height, [&](intptr_t y) {
    // SrcBpp sets only the distance between source pixels and is independent of the destination's
    // size, so three-byte sources can fill four-byte pixels. The 0 is the shift from pixel to
    // chroma index: each pixel uses its own chroma.
    decodeRow<Fam, 0>(Packed444<SrcBpp>{rowAt(src, srcStep, y)}, d.row(y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}

// Planes Y, chroma 1, chroma 2 with one step.
template <class Fam, class Dst>
StatusCode planar(const Contract& c, const uint8_t* const src[3], int32_t srcStep, const void* dstImage,
                  std::initializer_list<Planes> dstArrays, const Dst& d, Size2D roi) {
  // dstArrays holds whatever plane lists remain to be tested, whatever its name suggests:
  // toInterleaved passes the source planes in it and toPlanes passes nothing. The array src itself
  // is tested here as a pointer.
  if (StatusCode st = check(c, {src, dstImage}, dstArrays, roi)) return st;
  // Index of the last chroma sample, equal to the last pixel's index: width 5 gives 4. A width of
  // 0 would wrap, so this has to stay below the check.
  const size_t last = static_cast<size_t>(roi.width) - 1;
  eachRow(roi.height, [&](intptr_t y) {
    // The type of the chroma reader is chosen at compile time from the row type of the
    // destination, through HasBlocks. A new destination type therefore also influences how the
    // source is read. All three planes advance by the same srcStep.
    const PlanarChromaOf<HasBlocks<typename Dst::Row>::value> in{rowAt(src[0], srcStep, y), rowAt(src[1], srcStep, y),
                                                                rowAt(src[2], srcStep, y), last};
    decodeRow<Fam, 0>(in, d.row(y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}
// The plane arrays are tested with the images (a null array is a null image pointer in every order), their
// planes where the order puts them.
template <class Fam, class Dst>
StatusCode toInterleaved(const Contract& c, const uint8_t* const src[3], int32_t srcStep, uint8_t* dst, const Dst& d,
                         Size2D roi) {
  // The braces build the one-element list of source planes that planar forwards to check.
  return planar<Fam>(c, src, srcStep, dst, {planes(src, 3)}, d, roi);
}
// Both plane arrays are tested here, the destination's before the source's.
template <class Fam>
StatusCode toPlanes(const uint8_t* const src[3], int32_t srcStep, uint8_t* const dst[3], int32_t dstStep, Size2D roi) {
  // The destination planes are read only after the checks.
  if (StatusCode st = check(kPlanesAfter, {}, {planes(dst, 3), planes(src, 3)}, roi)) return st;
  // planar runs check a second time, now on the two arrays as plain pointers. Its plane list is
  // empty because the planes were tested just above.
  return planar<Fam>(kPlanesAfter, src, srcStep, dst, {}, PlaneDst{{dst[0], dst[1], dst[2]}, dstStep}, roi);
}

// Wraps an interleaved destination. Entries with Fourth::None or Fourth::Keep leave alpha at its
// default, as they have no value to write.
template <int Bpp, bool Bgr, Fourth A>
PixelDst<Bpp, Bgr, A> out(uint8_t* dst, int32_t dstStep, int32_t alpha = 0) {
  // Only the low eight bits of alpha survive the cast: 300 becomes 44, and it is not limited to
  // 255.
  return PixelDst<Bpp, Bgr, A>{dst, dstStep, static_cast<uint8_t>(alpha)};
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

// ---- BT.601 --------------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYCbCrToRGB_8u_C3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                   Size2D roi) {
  return packed<InvBt601, 3>(src, srcStep, dst, out<3, false, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToRGB_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToRGB_8u_AC4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                    Size2D roi) {
  // Four-byte pixels on both sides. Fourth::Keep leaves the destination's fourth byte as it was,
  // and the source's fourth byte is not copied to it. The 4:2:0 and 4:2:2 AC4 entries write 0
  // there instead.
  return packed<InvBt601, 4>(src, srcStep, dst, out<4, false, Fourth::Keep>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToRGB_8u_AC4R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToRGB_8u_P3C3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                     int32_t dstStep, Size2D roi) {
  return toInterleaved<InvBt601>(kPointersFirst, src, srcStep, dst, out<3, false, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToRGB_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToRGB_8u_P3C4R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                     int32_t dstStep, Size2D roi, int32_t alpha) {
  // This entry uses kPlanesAfter, whereas its three-channel sibling above and the BGR version
  // below use kPointersFirst.
  return toInterleaved<InvBt601>(kPlanesAfter, src, srcStep, dst, out<4, false, Fourth::Value>(dst, dstStep, alpha),
                                 roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToRGB_8u_P3C4R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToRGB_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                   int32_t dstStep, Size2D roi) {
  // No contract is passed because toPlanes has kPlanesAfter built in.
  return toPlanes<InvBt601>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToRGB_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToBGR_8u_P3C3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                     int32_t dstStep, Size2D roi) {
  // Differs from the RGB entry only in the true argument of out, which swaps the order of the
  // written channels; the decoding itself is unchanged.
  return toInterleaved<InvBt601>(kPointersFirst, src, srcStep, dst, out<3, true, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToBGR_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToBGR_8u_P3C4R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                     int32_t dstStep, Size2D roi, int32_t alpha) {
  return toInterleaved<InvBt601>(kPointersFirst, src, srcStep, dst, out<4, true, Fourth::Value>(dst, dstStep, alpha),
                                 roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToBGR_8u_P3C4R);

// ---- YUV -----------------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYUVToRGB_8u_C3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                 Size2D roi) {
  return packed<InvYuv, 3>(src, srcStep, dst, out<3, false, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUVToRGB_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiYUVToRGB_8u_AC4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                  Size2D roi) {
  return packed<InvYuv, 4>(src, srcStep, dst, out<4, false, Fourth::Keep>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUVToRGB_8u_AC4R);
extern "C" StatusCode WYQ_FN(wyqiYUVToRGB_8u_C3C4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                   Size2D roi, int32_t alpha) {
  // Source pixels are three bytes and destination pixels four, so the two sides advance at
  // different rates and the fourth byte comes from alpha.
  return packed<InvYuv, 3>(src, srcStep, dst, out<4, false, Fourth::Value>(dst, dstStep, alpha), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUVToRGB_8u_C3C4R);
extern "C" StatusCode WYQ_FN(wyqiYUVToRGB_8u_P3C3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                   int32_t dstStep, Size2D roi) {
  // YUV tests its planes after the sizes, unlike the BT.601 entry with the same layout, which uses
  // kPointersFirst.
  return toInterleaved<InvYuv>(kPlanesAfter, src, srcStep, dst, out<3, false, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUVToRGB_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYUVToRGB_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                 int32_t dstStep, Size2D roi) {
  return toPlanes<InvYuv>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUVToRGB_8u_P3R);

// ---- BT.709 studio range -------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYCbCrToBGR_709CSC_8u_P3C3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                            int32_t dstStep, Size2D roi) {
  return toInterleaved<InvBt709Csc>(kPointersFirst, src, srcStep, dst, out<3, true, Fourth::None>(dst, dstStep), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToBGR_709CSC_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCrToBGR_709CSC_8u_P3C4R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                            int32_t dstStep, Size2D roi, int32_t alpha) {
  // Both BT.709 entries test pointers first, so adding alpha does not change the order of the
  // tests as it does for BT.601 to RGB.
  return toInterleaved<InvBt709Csc>(kPointersFirst, src, srcStep, dst,
                                    out<4, true, Fourth::Value>(dst, dstStep, alpha), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCrToBGR_709CSC_8u_P3C4R);
