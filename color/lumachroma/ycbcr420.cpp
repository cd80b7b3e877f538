// BT.601 studio-range RGB and BGR to YCbCr 4:2:0 planes (three-plane and two-plane) and 4:1:1 planes.
// 4:2:0 converts floor(w/2) x floor(h/2) blocks of 2 x 2 pixels, chroma from the block's sums; an odd last
// column or row is neither read nor written and the call warns. 4:1:1 gives every four pixels of a row one
// chroma sample; the four-channel entry also gives the last w mod 4 pixels their luma.
#include <string.h>

#include "color/lumachroma/lumachroma.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

constexpr Contract k420Min2{Check::PointersFirst, 2, 2, Warn::OddWidthOrHeight};
constexpr Contract k420RgbC3{Check::PlanesAfterSizes, 1, 1, Warn::OddWidthOrHeight};
constexpr Contract k420TwoPlane{Check::PointersFirst, 1, 1, Warn::OddWidthOrHeight};
constexpr Contract k411{Check::PointersFirst, 4, 1, Warn::WidthNotMultipleOf4};

template <int Bpp, bool Bgr>
StatusCode planes420(const Contract& c, bool exchanged, const uint8_t* src, int32_t srcStep, uint8_t* const dst[3],
                     const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(c, {src}, {planes(dst, 3)}, roi)) return st;
  image420<Bt601>(PackedSrc<Bpp, Bgr>{src, srcStep}, dst3(dst, dstStep, exchanged), roi);
  return finish(c, roi);
}

template <int Bpp, bool Bgr>
StatusCode twoPlane420(const uint8_t* src, int32_t srcStep, uint8_t* y, int32_t yStep, uint8_t* c, int32_t cStep,
                       Size2D roi) {
  if (StatusCode st = check(k420TwoPlane, {y, c, src}, {}, roi)) return st;
  image420TwoPlane<Bt601>(PackedSrc<Bpp, Bgr>{src, srcStep}, y, yStep, c, cStep, roi);
  return finish(k420TwoPlane, roi);
}

// The vector step of a 4:1:1 row takes 4·kPix pixels (128 with 32-byte registers). A row of at least
// kPad411 pixels but under one step is encoded through one step over a local copy of exactly its source
// bytes (zeros after them), of whose results its own are copied out: every sample depends only on its
// pixel or its group of four, so they are the row's. AVX2, 64-pixel rows: 0.76-0.83 of the plain loop
// by the scalar body.
constexpr size_t kPad411 = 32;
template <int Bpp>
void paddedRow411(const uint8_t* src, uint8_t* y, uint8_t* c1, uint8_t* c2, size_t n) {
  constexpr size_t kStep = 4 * kPix;
  uint8_t in[kStep * Bpp + 16] = {}, ly[kStep], l1[kPix], l2[kPix];
  memcpy(in, src, n * Bpp);
  row411<Bt601>(PackedSrc<Bpp, true>{in, 0}.row(0), ly, l1, l2, kStep, false);
  memcpy(y, ly, Bpp == 4 ? n : n / 4 * 4);
  memcpy(c1, l1, n / 4);
  memcpy(c2, l2, n / 4);
}

template <int Bpp>
StatusCode planes411(const uint8_t* src, int32_t srcStep, uint8_t* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(k411, {src}, {planes(dst, 3)}, roi)) return st;
  const PackedSrc<Bpp, true> s{src, srcStep};
  const Dst3 d = dst3(dst, dstStep);
  const size_t n = static_cast<size_t>(roi.width);
  const bool padded = n >= kPad411 && n < 4 * kPix;
  eachRow(roi.height, [&](intptr_t y) {
    uint8_t *py = rowAt(d.p[0], d.step[0], y), *p1 = rowAt(d.p[1], d.step[1], y), *p2 = rowAt(d.p[2], d.step[2], y);
    if (padded) paddedRow411<Bpp>(rowAt(src, srcStep, y), py, p1, p2, n);
    else row411<Bt601>(s.row(y), py, p1, p2, n, Bpp == 4);
  });
  return finish(k411, roi);
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

#define WYQ_LC_420(name, bpp, bgr, contract, exchanged)                                                      \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],                 \
                                     const int32_t dstStep[3], Size2D roi) {                                 \
    return planes420<bpp, bgr>(contract, exchanged, src, srcStep, dst, dstStep, roi);                        \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
WYQ_LC_420(wyqiBGRToYCbCr420_8u_C3P3R, 3, true, k420Min2, false)
WYQ_LC_420(wyqiBGRToYCbCr420_8u_AC4P3R, 4, true, k420Min2, false)
WYQ_LC_420(wyqiBGRToYCrCb420_8u_C3P3R, 3, true, k420Min2, true)
WYQ_LC_420(wyqiBGRToYCrCb420_8u_AC4P3R, 4, true, k420Min2, true)
WYQ_LC_420(wyqiRGBToYCrCb420_8u_AC4P3R, 4, false, k420Min2, true)
WYQ_LC_420(wyqiRGBToYCbCr420_8u_C3P3R, 3, false, k420RgbC3, false)

#define WYQ_LC_420P2(name, bpp, bgr)                                                                         \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep,       \
                                     Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {                      \
    return twoPlane420<bpp, bgr>(src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, roi);                   \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(name);
WYQ_LC_420P2(wyqiBGRToYCbCr420_8u_C3P2R, 3, true)
WYQ_LC_420P2(wyqiBGRToYCbCr420_8u_AC4P2R, 4, true)
WYQ_LC_420P2(wyqiRGBToYCbCr420_8u_C3P2R, 3, false)
WYQ_LC_420P2(wyqiRGBToYCbCr420_8u_C4P2R, 4, false)

extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr411_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                        const int32_t dstStep[3], Size2D roi) {
  return planes411<3>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr411_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr411_8u_AC4P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                         const int32_t dstStep[3], Size2D roi) {
  return planes411<4>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr411_8u_AC4P3R);
