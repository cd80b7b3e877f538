// YCbCr (BT.601, BT.709 studio and full range) and YUV 4:2:0 to RGB and BGR, from three planes or from a
// luma plane and a plane of chroma pairs, and BT.601 4:1:1 planes to BGR.
//
// 4:2:0 converts floor(w/2) x floor(h/2) blocks, the four pixels of block k of row pair j with chroma
// sample k of chroma row j (replication); an odd last column or row is neither read nor written and the
// call warns. The filtered form interpolates chroma horizontally (see InterpolatedChroma); width 1 has no
// pair to convert and writes nothing, as the other forms. 4:1:1 gives every four pixels of a row one
// chroma sample and the last w mod 4 pixels the sample of the last whole group.
#include "color/lumachroma/decode.h"

// Decodes subsampled 8-bit chroma images into RGB or BGR pixels behind a set of extern "C"
// entries. An entry fixes the colour family, channel order, pixel size and contract, mostly as
// template arguments, and hands over to a template in the unnamed namespace. Each of those
// row-decoding templates works in the same order: check the arguments, decode by rows or row
// pairs, then return what finish gives for the same contract. A non-zero status from check returns
// before any pixel is decoded. No state is kept between calls, so the arguments alone determine
// the work done.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The contract given to check must also be the one given to finish, since it carries both the test
// order and the warning rule. The 4:2:0 contracts share the odd-size warning and differ in the
// test order or in the two numbers. 4:1:1 never warns, because its leftover pixels are written.
constexpr Contract kPlanesAfter{Check::PlanesAfterSizes, 1, 1, Warn::OddWidthOrHeight};
constexpr Contract kPlanesAfter2{Check::PlanesAfterSizes, 2, 2, Warn::OddWidthOrHeight};
constexpr Contract kTwoPlane{Check::PointersFirst, 1, 1, Warn::OddWidthOrHeight};
constexpr Contract kTwoPlaneSizesFirst{Check::SizesFirst, 1, 1, Warn::OddWidthOrHeight};
constexpr Contract k411{Check::PointersFirst, 4, 1, Warn::Never};

// Three planes to one interleaved image. dstImage is the same address that d already wraps; it is
// passed separately so that check can test it as a plain pointer. No row of d is asked for until
// check has returned zero.
template <class Fam, class Dst>
StatusCode planes420(const Contract& c, bool exchanged, const uint8_t* const src[3], const int32_t srcStep[3],
                     const void* dstImage, const Dst& d, Size2D roi) {
  if (StatusCode st = check(c, {dstImage}, {planes(src, 3)}, roi)) return st;
  // Whether the chroma planes arrive exchanged is a run-time flag resolved once by src3, so
  // decode420 is instantiated once for both plane orders. The two-plane path has the order as a
  // template argument instead, because there it decides how each pair is read.
  decode420<Fam>(src3(src, srcStep, exchanged), d, roi);
  // An odd width or height is reported only now, after the even part has been written. A caller
  // who receives that warning therefore still has a converted image.
  return finish(c, roi);
}
// Three planes to three planes. There is no single image pointer to test, so the first list given
// to check is empty and both plane arrays go in the second.
template <class Fam, class Dst>
StatusCode planes420To(const Contract& c, bool exchanged, const uint8_t* const src[3], const int32_t srcStep[3],
                       uint8_t* const dst[3], int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(c, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  // Indexing dst has to wait until after the check, as building PlaneDst reads all three entries
  // of the array. One dstStep serves the three destination planes, while the source planes have a
  // step each.
  decode420<Fam>(src3(src, srcStep, exchanged), PlaneDst{{dst[0], dst[1], dst[2]}, dstStep}, roi);
  return finish(c, roi);
}

// Wraps a destination for the three-plane entries, with the pixel size, channel order and
// treatment of the fourth byte fixed at compile time. Entries without a fourth byte leave alpha at
// its default.
template <int Bpp, bool Bgr, Fourth A>
PixelDst<Bpp, Bgr, A> out(uint8_t* dst, intptr_t dstStep, int32_t alpha = 0) {
  // The cast keeps the low eight bits of alpha and does not clamp: 255 stays 255, 256 becomes 0
  // and -1 becomes 255.
  return PixelDst<Bpp, Bgr, A>{dst, dstStep, static_cast<uint8_t>(alpha)};
}

// Two planes: chroma row j holds the floor(w/2) pairs of row pair j.
template <bool Exchanged, int Bpp, bool Bgr>
StatusCode twoPlane(const Contract& c, const uint8_t* y, int32_t yStep, const uint8_t* ch, int32_t chStep, uint8_t* dst,
                    int32_t dstStep, Size2D roi, int32_t alpha = 0) {
  if (StatusCode st = check(c, {y, ch, dst}, {}, roi)) return st;
  // The pixel size decides the fourth byte: four-byte pixels get alpha written, three-byte pixels
  // have none and ignore the value.
  const PixelDst<Bpp, Bgr, Bpp == 4 ? Fourth::Value : Fourth::None> d{dst, dstStep, static_cast<uint8_t>(alpha)};
  // The pixel count is rounded down to whole pairs. Width 7 gives n = 6, so three chroma pairs are
  // used and column 6 is left alone in the source and the destination.
  const size_t n = 2 * static_cast<size_t>(roi.width / 2);
  eachRowPair(roi.height, [&](intptr_t j) {
    // One chroma row serves luma rows 2j and 2j + 1. For j = 1 that is chroma row 1 with luma rows
    // 2 and 3. Despite its name, cr points at interleaved pairs, not at one component.
    const uint8_t* cr = rowAt(ch, chStep, j);
    // Both rows of the pair are decoded in one call, each through its own reader over the same
    // chroma row. The family is fixed to BT.601 here, so another family needs a new template
    // parameter.
    decodeRowPair<InvBt601>(InterleavedChroma<Exchanged>{rowAt(y, yStep, 2 * j), cr},
                            InterleavedChroma<Exchanged>{rowAt(y, yStep, 2 * j + 1), cr}, d.row(2 * j),
                            d.row(2 * j + 1), n);
  });
  return finish(c, roi);
}

// Planes Y, Cr, Cb, horizontally interpolated chroma, B, G, R, alpha.
StatusCode filtered(const uint8_t* const src[3], const int32_t srcStep[3], uint8_t* dst, int32_t dstStep, Size2D roi,
                    int32_t alpha) {
  if (StatusCode st = check(kPlanesAfter, {dst}, {planes(src, 3)}, roi)) return st;
  // The planes arrive as Y, Cr, Cb, hence the fixed true. From here on pointers and steps are
  // taken from s, not from src and srcStep, so that a plane is not paired with the other chroma
  // plane's step.
  const Src3 s = src3(src, srcStep, true);
  const auto d = out<4, true, Fourth::Value>(dst, dstStep, alpha);
  // Serves both as the length of a chroma row for the interpolation and, doubled, as the pixel
  // count. Width 9 gives 4 samples and 8 pixels.
  const size_t pairs = static_cast<size_t>(roi.width / 2);
  eachRowPair(roi.height, [&](intptr_t j) {
    const uint8_t* c1 = rowAt(s.p[1], s.step[1], j);
    const uint8_t* c2 = rowAt(s.p[2], s.step[2], j);
    // The two rows of a pair read the same c1 and c2, so nothing is interpolated vertically. The 0
    // in decodeRow means one chroma value per pixel, since InterpolatedChroma already works at
    // pixel resolution; the replicating 4:1:1 path below passes 2.
    for (int r = 0; r < 2; ++r)
      decodeRow<InvBt601, 0>(InterpolatedChroma{rowAt(s.p[0], s.step[0], 2 * j + r), c1, c2, pairs}, d.row(2 * j + r),
                             2 * pairs);
  });
  return finish(kPlanesAfter, roi);
}

// 4:1:1 subsamples only horizontally, so this walks single rows and luma row y goes with chroma
// row y.
template <int Bpp>
StatusCode planes411(const uint8_t* const src[3], const int32_t srcStep[3], uint8_t* dst, int32_t dstStep, Size2D roi,
                     int32_t alpha = 0) {
  if (StatusCode st = check(k411, {dst}, {planes(src, 3)}, roi)) return st;
  const PixelDst<Bpp, true, Bpp == 4 ? Fourth::Value : Fourth::None> d{dst, dstStep, static_cast<uint8_t>(alpha)};
  // Index of the last chroma sample that may be read. Width 10 has two whole groups, so last is 1,
  // and pixels 8 and 9, which would fall on sample 2, use sample 1. The width must be at least 4
  // by this point: below that the quotient is 0 and the unsigned subtraction wraps.
  const size_t last = static_cast<size_t>(roi.width / 4) - 1;
  eachRow(roi.height, [&](intptr_t y) {
    const PlanarChroma in{rowAt(src[0], srcStep[0], y), rowAt(src[1], srcStep[1], y), rowAt(src[2], srcStep[2], y),
                          last};
    // The full width is passed, not a multiple of 4, so the leftover pixels are written too. The 2
    // is the shift from pixel to chroma index: pixels 4 to 7 use sample 1.
    decodeRow<InvBt601, 2>(in, d.row(y), static_cast<size_t>(roi.width));
  });
  return finish(k411, roi);
}

// The YUV entries without steps: Y w, U and V floor(w/2), destination rows packed.
struct Implied420 {
  // Same order as the planes. Width 7 gives 7, 3, 3. Entries build this before check has seen roi,
  // which is possible because only the width is used and no plane is touched.
  int32_t step[3];
  explicit Implied420(Size2D roi)
      : step{roi.width, static_cast<int32_t>(chromaStep420(roi.width)), static_cast<int32_t>(chromaStep420(roi.width))} {}
};

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

// ---- two planes (BT.601) -------------------------------------------------------------------------------

#define WYQ_LC_P2(name, exchanged, bgr)                                                                      \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcC, int32_t srcCStep, \
                                     Wyq8u* dst, int32_t dstStep, Size2D roi) {                              \
    return twoPlane<exchanged, 3, bgr>(kTwoPlane, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi);        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
// The contract is a parameter here, unlike in the three-channel macro, because the four-channel
// entries do not all test in the same order.
#define WYQ_LC_P2A(name, contract, exchanged, bgr)                                                           \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcC, int32_t srcCStep, \
                                     Wyq8u* dst, int32_t dstStep, Size2D roi, int32_t alpha) {               \
    return twoPlane<exchanged, 4, bgr>(contract, srcY, srcYStep, srcC, srcCStep, dst, dstStep, roi, alpha);  \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
// The exchanged four-channel entries test sizes before pointers, the other two-plane entries
// pointers first. Giving them one common contract could change the status of a call that has both
// a bad size and a null pointer.
WYQ_LC_P2(wyqiYCbCr420ToBGR_8u_P2C3R, false, true)
WYQ_LC_P2(wyqiYCbCr420ToRGB_8u_P2C3R, false, false)
WYQ_LC_P2(wyqiYCrCb420ToBGR_8u_P2C3R, true, true)
WYQ_LC_P2(wyqiYCrCb420ToRGB_8u_P2C3R, true, false)
WYQ_LC_P2A(wyqiYCbCr420ToBGR_8u_P2C4R, kTwoPlane, false, true)
WYQ_LC_P2A(wyqiYCbCr420ToRGB_8u_P2C4R, kTwoPlane, false, false)
WYQ_LC_P2A(wyqiYCrCb420ToBGR_8u_P2C4R, kTwoPlaneSizesFirst, true, true)
WYQ_LC_P2A(wyqiYCrCb420ToRGB_8u_P2C4R, kTwoPlaneSizesFirst, true, false)
#undef WYQ_LC_P2
#undef WYQ_LC_P2A

// ---- three planes --------------------------------------------------------------------------------------

#define WYQ_LC_P3C3(name, fam, contract, exchanged, bgr)                                                     \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst,         \
                                     int32_t dstStep, Size2D roi) {                                          \
    return planes420<fam>(contract, exchanged, src, srcStep, dst, out<3, bgr, Fourth::None>(dst, dstStep), roi); \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_LC_P3C4(name, fam, exchanged, bgr)                                                               \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst,         \
                                     int32_t dstStep, Size2D roi, int32_t alpha) {                           \
    return planes420<fam>(kPlanesAfter, exchanged, src, srcStep, dst,                                        \
                          out<4, bgr, Fourth::Value>(dst, dstStep, alpha), roi);                             \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
WYQ_LC_P3C3(wyqiYCbCr420ToBGR_8u_P3C3R, InvBt601, kPlanesAfter, false, true)
WYQ_LC_P3C3(wyqiYCbCr420ToRGB_8u_P3C3R, InvBt601, kPlanesAfter, false, false)
WYQ_LC_P3C4(wyqiYCbCr420ToBGR_8u_P3C4R, InvBt601, false, true)
WYQ_LC_P3C4(wyqiYCrCb420ToRGB_8u_P3C4R, InvBt601, true, false)
WYQ_LC_P3C3(wyqiYCbCr420ToBGR_709CSC_8u_P3C3R, InvBt709Csc, kPlanesAfter, false, true)
WYQ_LC_P3C4(wyqiYCbCr420ToBGR_709HDTV_8u_P3C4R, InvBt709Hdtv, false, true)
WYQ_LC_P3C3(wyqiYUV420ToRGB_8u_P3C3R, InvYuv, kPlanesAfter, false, false)
WYQ_LC_P3C3(wyqiYUV420ToBGR_8u_P3C3R, InvYuv, kPlanesAfter2, false, true)
#undef WYQ_LC_P3C3
#undef WYQ_LC_P3C4

extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToBGR_Filter_8u_P3C4R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                               Wyq8u* dst, int32_t dstStep, Size2D roi, int32_t alpha) {
  return filtered(src, srcStep, dst, dstStep, roi, alpha);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToBGR_Filter_8u_P3C4R);

extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToBGR_8u_P3C3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                        Wyq8u* dst, int32_t dstStep, Size2D roi) {
  return planes411<3>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToBGR_8u_P3C3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToBGR_8u_P3C4R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                        Wyq8u* dst, int32_t dstStep, Size2D roi, int32_t alpha) {
  return planes411<4>(src, srcStep, dst, dstStep, roi, alpha);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToBGR_8u_P3C4R);

// ---- YUV -----------------------------------------------------------------------------------------------

extern "C" StatusCode WYQ_FN(wyqiYUV420ToRGB_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                    Wyq8u* const dst[3], int32_t dstStep, Size2D roi) {
  return planes420To<InvYuv, PlaneDst>(kPlanesAfter, false, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUV420ToRGB_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiYUV420ToRGB_8u_P3)(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roi) {
  const Implied420 s(roi);
  // A plane has one byte per pixel, so its packed step is the width itself, odd or not. At width 7
  // rows start 7 bytes apart, six pixels are written in each and the seventh byte is left as it
  // was.
  return planes420To<InvYuv, PlaneDst>(kPlanesAfter, false, src, s.step, dst, roi.width, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUV420ToRGB_8u_P3);
extern "C" StatusCode WYQ_FN(wyqiYUV420ToRGB_8u_P3C3)(const Wyq8u* const src[3], Wyq8u* dst, Size2D roi) {
  const Implied420 s(roi);
  return planes420<InvYuv>(kPlanesAfter, false, src, s.step, dst,
                           out<3, false, Fourth::None>(dst, packedStep(roi.width, 3)), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUV420ToRGB_8u_P3C3);
extern "C" StatusCode WYQ_FN(wyqiYUV420ToRGB_8u_P3AC4R)(const Wyq8u* const src[3], const int32_t srcStep[3],
                                                       Wyq8u* dst, int32_t dstStep, Size2D roi) {
  // The fourth byte is overwritten with 0 here; it is not preserved from the destination.
  return planes420<InvYuv>(kPlanesAfter, false, src, srcStep, dst, out<4, false, Fourth::Value>(dst, dstStep, 0), roi);
}
WYQ_CHECK_SIGNATURE(wyqiYUV420ToRGB_8u_P3AC4R);
