// RGB and BGR to YUV 4:2:0 planes: floor(w/2) x floor(h/2) blocks of 2 x 2 pixels, chroma from the
// block's sums; an odd last column or row is neither read nor written and the call warns. The entries
// without steps take packed rows (3·w or w source bytes, w luma bytes, floor(w/2) chroma bytes).
#include "color/lumachroma/lumachroma.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {
constexpr Contract kYuv420{Check::PlanesAfterSizes, 1, 1, Warn::OddWidthOrHeight};
inline Dst3 impliedDst(uint8_t* const dst[3], int32_t w) {
  return Dst3{{dst[0], dst[1], dst[2]}, {w, chromaStep420(w), chromaStep420(w)}};
}
}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiRGBToYUV420_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                      const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kYuv420, {src}, {planes(dst, 3)}, roi)) return st;
  image420<Yuv>(PackedSrc<3, false>{src, srcStep}, dst3(dst, dstStep), roi);
  return finish(kYuv420, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV420_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV420_8u_C3P3)(const Wyq8u* src, Wyq8u* const dst[3], Size2D roi) {
  if (StatusCode st = check(kYuv420, {src}, {planes(dst, 3)}, roi)) return st;
  image420<Yuv>(PackedSrc<3, false>{src, packedStep(roi.width, 3)}, impliedDst(dst, roi.width), roi);
  return finish(kYuv420, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV420_8u_C3P3);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV420_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                    const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kYuv420, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  image420<Yuv>(PlanarSrc{{src[0], src[1], src[2]}, srcStep}, dst3(dst, dstStep), roi);
  return finish(kYuv420, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV420_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV420_8u_P3)(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roi) {
  if (StatusCode st = check(kYuv420, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  image420<Yuv>(PlanarSrc{{src[0], src[1], src[2]}, roi.width}, impliedDst(dst, roi.width), roi);
  return finish(kYuv420, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV420_8u_P3);
extern "C" StatusCode WYQ_FN(wyqiBGRToYUV420_8u_AC4P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                       const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kYuv420, {src}, {planes(dst, 3)}, roi)) return st;
  image420<Yuv>(PackedSrc<4, true>{src, srcStep}, dst3(dst, dstStep), roi);
  return finish(kYuv420, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYUV420_8u_AC4P3R);
