// BGR to the two BT.709 encodings: studio range ("CSC": Y 16..235, chroma 16..240) to 4:2:0 three-plane
// (either chroma order) and two-plane, and full-range luma ("HDTV": every byte 1..254) to packed CbYCr 4:2:2
// and 4:2:0 planes. 4:2:0 needs at least 2 x 2 pixels, converts floor(w/2) x floor(h/2) blocks and warns
// for an odd size; 4:2:2 writes an odd last pixel's half group Cb, Y from that pixel alone.
#include "color/lumachroma/lumachroma.h"

// Exports the C entry points that encode BGR pixels with BT.709 weights. Each one forwards to one
// of three templates, which first checks the arguments against a shared contract, then wraps the
// source in a packed reader and hands it to the row or image code from lumachroma.h. No state is
// kept between calls. The colour family and pixel size are fixed at compile time, so an entry
// point only chooses a combination.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// The two numbers are the smallest width and height accepted: a 1-pixel-wide image has no whole 2
// x 2 block, so it is refused, not warned about.
constexpr Contract k420{Check::PointersFirst, 2, 2, Warn::OddWidthOrHeight};
constexpr Contract k422{Check::PointersFirst, 1, 1, Warn::Never};

// The family and pixel size are template arguments, but the chroma order is a runtime one, so both
// orders share one instantiation.
template <class Fam, int Bpp>
StatusCode planes420(bool exchanged, const uint8_t* src, int32_t srcStep, uint8_t* const dst[3],
                     const int32_t dstStep[3], Size2D roi) {
  // Must come before the conversion: a non-zero status returns here with no pixel written.
  if (StatusCode st = check(k420, {src}, {planes(dst, 3)}, roi)) return st;
  image420<Fam>(PackedSrc<Bpp, true>{src, srcStep}, dst3(dst, dstStep, exchanged), roi);
  // Evaluated after the pixels are written, so an odd size still gets its output: 5 x 3 converts 2
  // x 1 blocks, that is 4 x 2 pixels, and then reports the warning.
  return finish(k420, roi);
}
template <int Bpp>
StatusCode twoPlane420(const uint8_t* src, int32_t srcStep, uint8_t* y, int32_t yStep, uint8_t* c, int32_t cStep,
                       Size2D roi) {
  // The planes arrive as separate pointers, so all three sit in the plain pointer list and the
  // plane-array list stays empty.
  if (StatusCode st = check(k420, {src, y, c}, {}, roi)) return st;
  image420TwoPlane<Bt709Csc>(PackedSrc<Bpp, true>{src, srcStep}, y, yStep, c, cStep, roi);
  return finish(k420, roi);
}
template <int Bpp>
StatusCode packed422(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(k422, {src, dst}, {}, roi)) return st;
  const PackedSrc<Bpp, true> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    // The width goes in unrounded, odd or not. At two bytes a pixel, width 5 fills 10 bytes: two
    // Cb, Y, Cr, Y groups, then Cb, Y.
    row422Packed<Bt709Hdtv, kCbYCr422>(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  });
  // No finish step is needed, as k422 never warns.
  return StatusOk;
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

#define WYQ_LC_709P3(name, fam, bpp, exchanged)                                                              \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],                 \
                                     const int32_t dstStep[3], Size2D roi) {                                 \
    return planes420<fam, bpp>(exchanged, src, srcStep, dst, dstStep, roi);                                  \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
// The last argument must agree with the chroma order in the name, and the third with its C3 or AC4
// pixel size; the signature check does not see either value.
WYQ_LC_709P3(wyqiBGRToYCbCr420_709CSC_8u_C3P3R, Bt709Csc, 3, false)
WYQ_LC_709P3(wyqiBGRToYCbCr420_709CSC_8u_AC4P3R, Bt709Csc, 4, false)
WYQ_LC_709P3(wyqiBGRToYCrCb420_709CSC_8u_C3P3R, Bt709Csc, 3, true)
WYQ_LC_709P3(wyqiBGRToYCrCb420_709CSC_8u_AC4P3R, Bt709Csc, 4, true)
WYQ_LC_709P3(wyqiBGRToYCbCr420_709HDTV_8u_AC4P3R, Bt709Hdtv, 4, false)

#define WYQ_LC_709P2(name, bpp)                                                                              \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep,       \
                                     Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {                      \
    return twoPlane420<bpp>(src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, roi);                        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
WYQ_LC_709P2(wyqiBGRToYCbCr420_709CSC_8u_C3P2R, 3)
WYQ_LC_709P2(wyqiBGRToYCbCr420_709CSC_8u_AC4P2R, 4)

extern "C" StatusCode WYQ_FN(wyqiBGRToCbYCr422_709HDTV_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                                int32_t dstStep, Size2D roi) {
  return packed422<3>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToCbYCr422_709HDTV_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                                 int32_t dstStep, Size2D roi) {
  return packed422<4>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R);
