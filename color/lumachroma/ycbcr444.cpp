// BT.601 studio-range RGB to YCbCr 4:4:4: every pixel through the family formula of lumachroma.h, in
// interleaved rows (an AC4 destination keeps its fourth byte) or planes with one shared step.
#include "color/lumachroma/lumachroma.h"

// Converts 8-bit RGB rows to 4:4:4 luma and chroma in three layouts: packed to packed, packed to
// planes, and planes to planes. Control runs from a C entry point to an encode444 function, which
// turns its run-time flags into template arguments, and then to a template that checks the
// arguments and hands rows to the row444 kernels. The encode444 functions sit outside the unnamed
// namespace so that other sources can link to them. Nothing is kept between calls.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The two contracts differ only in their check order. Neither can warn, so the functions using
// them return StatusOk directly; a contract with a warning has to end in finish(), as the 4:2:2
// plane form does.
constexpr Contract kPointersFirst{Check::PointersFirst, 1, 1, Warn::Never};
constexpr Contract kPlanesAfter{Check::PlanesAfterSizes, 1, 1, Warn::Never};

// The source pixel size is part of the PackedSrc type, while the destination size reaches the row
// kernel as an ordinary argument. The callers below use equal sizes, 3 to 3 or 4 to 4.
template <class Fam, int SrcBpp, int DstBpp>
StatusCode packed(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  // A nonzero status returns here, before a row is read or written.
  if (StatusCode st = check(kPointersFirst, {src, dst}, {}, roi)) return st;
  const PackedSrc<SrcBpp, false> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row444Packed<Fam>(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width), DstBpp);
  });
  return StatusOk;
}

// `alpha` (four-byte sources): a fourth plane taking the source's fourth bytes, row by row while the
// source row is in the cache.
template <class Fam, int SrcBpp>
StatusCode toPlanes(const Contract& c, const uint8_t* src, int32_t srcStep, uint8_t* const dst[3], int32_t dstStep,
                    Size2D roi, uint8_t* alpha) {
  if (StatusCode st = check(c, {src}, {planes(dst, 3)}, roi)) return st;
  const PackedSrc<SrcBpp, false> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row444Planes<Fam>(s.row(y), rowAt(dst[0], dstStep, y), rowAt(dst[1], dstStep, y), rowAt(dst[2], dstStep, y),
                      static_cast<size_t>(roi.width));
    // The size test is a compile-time constant, so three-byte sources never copy a fourth byte. A
    // null alpha means no fourth plane is wanted, hence it is not among the pointers given to
    // check(). The plane advances by the same dstStep as the colour planes.
    if (SrcBpp == 4 && alpha) fourthBytes(s.row(y).p, rowAt(alpha, dstStep, y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}

template <class Fam>
StatusCode planesToPlanes(const uint8_t* const src[3], int32_t srcStep, uint8_t* const dst[3], int32_t dstStep,
                          Size2D roi) {
  // The list of single pointers is empty because all six pointers belong to plane sets, the source
  // set listed ahead of the destination set.
  if (StatusCode st = check(kPlanesAfter, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  const PlanarSrc s{{src[0], src[1], src[2]}, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row444Planes<Fam>(s.row(y), rowAt(dst[0], dstStep, y), rowAt(dst[1], dstStep, y), rowAt(dst[2], dstStep, y),
                      static_cast<size_t>(roi.width));
  });
  return StatusOk;
}

}  // namespace

// Shared with the YUV 4:4:4 source.
StatusCode encode444Packed3(bool yuv, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  // The family is picked once per call, so the row loops carry no test for it.
  return yuv ? packed<Yuv, 3, 3>(src, srcStep, dst, dstStep, roi) : packed<Bt601, 3, 3>(src, srcStep, dst, dstStep, roi);
}
StatusCode encode444Packed4(bool yuv, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  return yuv ? packed<Yuv, 4, 4>(src, srcStep, dst, dstStep, roi) : packed<Bt601, 4, 4>(src, srcStep, dst, dstStep, roi);
}
// A srcBpp of 3 selects the three-byte reader and drops alpha; any other value is read as
// four-byte pixels. For example, yuv false, planesAfterSizes false and srcBpp 4 run
// toPlanes<Bt601, 4> under kPointersFirst.
StatusCode encode444ToPlanes(bool yuv, bool planesAfterSizes, int srcBpp, const uint8_t* src, int32_t srcStep,
                             uint8_t* const dst[3], int32_t dstStep, Size2D roi, uint8_t* alpha) {
  const Contract& c = planesAfterSizes ? kPlanesAfter : kPointersFirst;
  if (yuv)
    return srcBpp == 3 ? toPlanes<Yuv, 3>(c, src, srcStep, dst, dstStep, roi, nullptr)
                       : toPlanes<Yuv, 4>(c, src, srcStep, dst, dstStep, roi, alpha);
  return srcBpp == 3 ? toPlanes<Bt601, 3>(c, src, srcStep, dst, dstStep, roi, nullptr)
                     : toPlanes<Bt601, 4>(c, src, srcStep, dst, dstStep, roi, alpha);
}
// Takes no contract flag, since planesToPlanes uses kPlanesAfter for both families.
StatusCode encode444Planes(bool yuv, const uint8_t* const src[3], int32_t srcStep, uint8_t* const dst[3],
                           int32_t dstStep, Size2D roi) {
  return yuv ? planesToPlanes<Yuv>(src, srcStep, dst, dstStep, roi)
             : planesToPlanes<Bt601>(src, srcStep, dst, dstStep, roi);
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr_8u_C3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                   Size2D roi) {
  return encode444Packed3(false, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr_8u_AC4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                    Size2D roi) {
  return encode444Packed4(false, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr_8u_AC4R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                     int32_t dstStep, Size2D roi) {
  // The alpha argument is left to the default in the function's declaration; with srcBpp 3 it
  // would be ignored anyway.
  return encode444ToPlanes(false, false, 3, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr_8u_AC4P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                      int32_t dstStep, Size2D roi) {
  return encode444ToPlanes(false, false, 4, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr_8u_AC4P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                   int32_t dstStep, Size2D roi) {
  return encode444Planes(false, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr_8u_P3R);
