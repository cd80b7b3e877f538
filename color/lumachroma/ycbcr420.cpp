// BT.601 studio-range RGB and BGR to YCbCr 4:2:0 planes (three-plane and two-plane) and 4:1:1 planes.
// 4:2:0 converts floor(w/2) x floor(h/2) blocks of 2 x 2 pixels, chroma from the block's sums; an odd last
// column or row is neither read nor written and the call warns. 4:1:1 gives every four pixels of a row one
// chroma sample; the four-channel entry also gives the last w mod 4 pixels their luma.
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

template <int Bpp>
StatusCode planes411(const uint8_t* src, int32_t srcStep, uint8_t* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(k411, {src}, {planes(dst, 3)}, roi)) return st;
  const PackedSrc<Bpp, true> s{src, srcStep};
  const Dst3 d = dst3(dst, dstStep);
  eachRow(roi.height, [&](intptr_t y) {
    row411<Bt601>(s.row(y), rowAt(d.p[0], d.step[0], y), rowAt(d.p[1], d.step[1], y), rowAt(d.p[2], d.step[2], y),
                  static_cast<size_t>(roi.width), Bpp == 4);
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
