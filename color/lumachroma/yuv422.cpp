// RGB to YUV 4:2:2: the chroma of pixels 2k, 2k+1 from their sums, an odd last pixel with chroma of its
// own (a half group Y, U in packed rows; byte floor(w/2) of the ceil(w/2)-wide chroma rows of planes).
// The entries without steps take packed rows; a contiguous image of at least 256 pixels with an even width
// is converted as one row of w·h pixels, which gives the bytes of the row loop since no pair crosses a row.
#include "color/lumachroma/lumachroma.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

constexpr Contract kYuv422{Check::PlanesAfterSizes, 1, 1, Warn::Never};

template <class Src>
void planesLoop(const Src& s, const Dst3& d, Size2D roi) {
  eachRow(roi.height, [&](intptr_t y) {
    row422Planes<Yuv, Lone::OwnChroma>(s.row(y), rowAt(d.p[0], d.step[0], y), rowAt(d.p[1], d.step[1], y),
                                       rowAt(d.p[2], d.step[2], y), static_cast<size_t>(roi.width));
  });
}

// The implied-step images: as one row when contiguous and large, else by rows with the implied steps.
template <class Src>
void implied(const Src& s, uint8_t* const dst[3], Size2D roi) {
  const uint64_t n = static_cast<uint64_t>(roi.width) * static_cast<uint64_t>(roi.height);
  if (n >= 256 && (roi.width & 1) == 0 && n <= SIZE_MAX / 4) {
    row422Planes<Yuv, Lone::OwnChroma>(s.row(0), dst[0], dst[1], dst[2], static_cast<size_t>(n));
    return;
  }
  const intptr_t c = chromaStep422(roi.width);
  planesLoop(s, Dst3{{dst[0], dst[1], dst[2]}, {roi.width, c, c}}, roi);
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiRGBToYUV422_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                      int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kYuv422, {src, dst}, {}, roi)) return st;
  const PackedSrc<3, false> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row422Packed<Yuv, kYCbCr422>(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV422_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV422_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                      const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kYuv422, {src}, {planes(dst, 3)}, roi)) return st;
  planesLoop(PackedSrc<3, false>{src, srcStep}, dst3(dst, dstStep), roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV422_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV422_8u_C3P3)(const Wyq8u* src, Wyq8u* const dst[3], Size2D roi) {
  if (StatusCode st = check(kYuv422, {src}, {planes(dst, 3)}, roi)) return st;
  implied(PackedSrc<3, false>{src, packedStep(roi.width, 3)}, dst, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV422_8u_C3P3);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV422_8u_P3R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* const dst[3],
                                                    const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kYuv422, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  planesLoop(PlanarSrc{{src[0], src[1], src[2]}, srcStep}, dst3(dst, dstStep), roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV422_8u_P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYUV422_8u_P3)(const Wyq8u* const src[3], Wyq8u* const dst[3], Size2D roi) {
  if (StatusCode st = check(kYuv422, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  implied(PlanarSrc{{src[0], src[1], src[2]}, roi.width}, dst, roi);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYUV422_8u_P3);
