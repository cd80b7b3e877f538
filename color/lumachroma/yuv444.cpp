// RGB to YUV 4:4:4: every pixel through the YUV family formula of lumachroma.h. An AC4 destination keeps
// its fourth byte; the four-plane destination takes the source's fourth byte as its alpha plane.
#include "color/lumachroma/lumachroma.h"

// Exports five 8-bit entries that hold no pixel loop of their own: each hands its pointers, steps
// and size to a shared encode444 routine and returns that routine's status. Only the four-plane
// entry does something first, a check against the contract declared here.
WYQ_NS_BEGIN
namespace color {
namespace lumachroma {

namespace {
// With chroma for every pixel, an odd width or height leaves no pixel out, so there is nothing to
// warn about as in 4:2:0.
constexpr Contract kFourPlanes{Check::PlanesAfterSizes, 1, 1, Warn::Never};
}

}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiRGBToYUV_8u_C3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                 Size2D roi) {
  return encode444Packed3(true, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV_8u_C3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV_8u_AC4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep,
                                                  Size2D roi) {
  return encode444Packed4(true, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV_8u_AC4R);
// One dstStep serves all three planes, because 4:4:4 chroma rows are as wide as the luma rows.
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                   int32_t dstStep, Size2D roi) {
  return encode444ToPlanes(true, true, 3, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                 int32_t dstStep, Size2D roi) {
  return encode444Planes(true, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV_8u_AC4P4R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[4],
                                                    int32_t dstStep, Size2D roi) {
  // Must stay ahead of the return below, which reads dst[3] in this function, before the callee
  // runs; any nonzero status ends the call here.
  if (StatusCode st = check(kFourPlanes, {src}, {planes(dst, 4)}, roi)) return st;
  // The alpha plane travels as an extra last argument, which the three-plane call leaves out.
  return encode444ToPlanes(true, true, 4, src, srcStep, dst, dstStep, roi, dst[3]);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV_8u_AC4P4R);
