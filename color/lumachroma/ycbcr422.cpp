// BT.601 studio-range RGB and BGR to YCbCr 4:2:2: pair averages (the chroma of pixels 2k, 2k+1 from their
// sums), the centred chroma filter and its gamma-corrected form, packed in the three byte orders or to a
// Y plane with half-width chroma planes.
//
// An odd last pixel: a packed row gets the half group from that pixel alone (its Y and the chroma of the
// group's first two bytes); planes, whose chroma rows hold floor(w/2) samples, get its Y byte, and the
// call warns with WarnOddSize since the pixel has no chroma sample.
#include "color/lumachroma/lumachroma.h"
#include "color/lumachroma/transfer_table.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

constexpr Contract kPacked1{Check::PointersFirst, 1, 1, Warn::Never};
constexpr Contract kPacked2{Check::PointersFirst, 2, 1, Warn::Never};
constexpr Contract kPlanarSrc{Check::PlanesAfterSizes, 1, 1, Warn::Never};
constexpr Contract kToPlanes{Check::PointersFirst, 2, 1, Warn::OddWidth};

template <const C2Order& O, int Bpp, bool Bgr>
StatusCode packed(const Contract& c, const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(c, {src, dst}, {}, roi)) return st;
  const PackedSrc<Bpp, Bgr> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row422Packed<Bt601, O>(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}

template <const C2Order& O>
StatusCode fromPlanes(const uint8_t* const src[3], int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kPlanarSrc, {dst}, {planes(src, 3)}, roi)) return st;
  const PlanarSrc s{{src[0], src[1], src[2]}, srcStep};
  eachRow(roi.height, [&](intptr_t y) {
    row422Packed<Bt601, O>(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width));
  });
  return StatusOk;
}

template <int Bpp, bool Bgr>
StatusCode toPlanes(const uint8_t* src, int32_t srcStep, uint8_t* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kToPlanes, {src}, {planes(dst, 3)}, roi)) return st;
  const PackedSrc<Bpp, Bgr> s{src, srcStep};
  const Dst3 d = dst3(dst, dstStep);
  eachRow(roi.height, [&](intptr_t y) {
    row422Planes<Bt601, Lone::LumaOnly>(s.row(y), rowAt(d.p[0], d.step[0], y), rowAt(d.p[1], d.step[1], y),
                                        rowAt(d.p[2], d.step[2], y), static_cast<size_t>(roi.width));
  });
  return finish(kToPlanes, roi);
}

// The centred chroma filter: pair k weighs pixel 2k by one half and pixels 2k−1 and 2k+1 by a quarter
// each; pair 0 has no left neighbour and takes pixel 0 in its place, so a flat row has one chroma
// throughout. Terms are the BT.601 chroma products q = kC·(R, G, B), each quarter and half floored
// before the sum; the result lies in 16..240.
struct CentredTerms {
  static int32_t qb(Rgb p) { return 28770 * p.b - 9699 * p.r - 19071 * p.g; }
  static int32_t qr(Rgb p) { return 28770 * p.r - 24117 * p.g - 4653 * p.b; }
};

void centredRow(const PackedRow<3, false>& s, uint8_t* d, size_t n) {
  const size_t pairs = n / 2;
  for (size_t k = 0; k < pairs; ++k) {
    const Rgb l = s(k ? 2 * k - 1 : 0), c = s(2 * k), r = s(2 * k + 1);
    const int32_t cb = ((CentredTerms::qb(l) >> 2) + (CentredTerms::qb(c) >> 1) + (CentredTerms::qb(r) >> 2) + 8421375) >> 16;
    const int32_t cr = ((CentredTerms::qr(l) >> 2) + (CentredTerms::qr(c) >> 1) + (CentredTerms::qr(r) >> 2) + 8421375) >> 16;
    uint8_t* q = d + 4 * k;
    q[0] = static_cast<uint8_t>(cb);
    q[1] = Bt601::luma(c);
    q[2] = static_cast<uint8_t>(cr);
    q[3] = Bt601::luma(r);
  }
  if (n & 1) {
    const Rgb p = s(n - 1);
    d[4 * pairs] = static_cast<uint8_t>((CentredTerms::qb(p) + 8421376) >> 16);
    d[4 * pairs + 1] = Bt601::luma(p);
  }
}

// The gamma form: every value through the BT.709 transfer table, then the centred filter in Q15 with its
// own coefficients (centre 7193, −4769, −2426 for Cb; 7193, −6030, −1164 for Cr; neighbours 3596, −2385,
// −1213 and 3596, −3015, −582), the neighbour of pair 0 again pixel 0; an odd last pixel by the Q16
// BT.601 formulas from its mapped values.
void gammaRow(const PackedRow<3, false>& s, uint8_t* d, size_t n) {
  const uint8_t* t = kBt709Transfer;
  auto at = [&](size_t x) {
    const Rgb p = s(x);
    return Rgb{t[p.r], t[p.g], t[p.b]};
  };
  auto nb = [](Rgb p) { return 3596 * p.b - 2385 * p.g - 1213 * p.r; };
  auto nr = [](Rgb p) { return 3596 * p.r - 3015 * p.g - 582 * p.b; };
  auto y = [](Rgb p) { return static_cast<uint8_t>((8422 * p.r + 16515 * p.g + 3212 * p.b + 540672) >> 15); };
  const size_t pairs = n / 2;
  for (size_t k = 0; k < pairs; ++k) {
    const Rgb l = at(k ? 2 * k - 1 : 0), c = at(2 * k), r = at(2 * k + 1);
    const int32_t cb = (7193 * c.b - 4769 * c.g - 2426 * c.r + nb(r) + nb(l) + 4210687) >> 15;
    const int32_t cr = (7193 * c.r - 6030 * c.g - 1164 * c.b + nr(r) + nr(l) + 4210687) >> 15;
    uint8_t* q = d + 4 * k;
    q[0] = static_cast<uint8_t>(cb);
    q[1] = y(c);
    q[2] = static_cast<uint8_t>(cr);
    q[3] = y(r);
  }
  if (n & 1) {
    const Rgb p = at(n - 1);
    d[4 * pairs] = static_cast<uint8_t>((28770 * p.b - 19071 * p.g - 9699 * p.r + 8421376) >> 16);
    d[4 * pairs + 1] = static_cast<uint8_t>((16843 * p.r + 33030 * p.g + 6423 * p.b + 1081344) >> 16);
  }
}

template <void (*Row)(const PackedRow<3, false>&, uint8_t*, size_t)>
StatusCode centred(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kPacked1, {src, dst}, {}, roi)) return st;
  const PackedSrc<3, false> s{src, srcStep};
  eachRow(roi.height, [&](intptr_t y) { Row(s.row(y), rowAt(dst, dstStep, y), static_cast<size_t>(roi.width)); });
  return StatusOk;
}

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr422_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return packed<kYCbCr422, 3, false>(kPacked1, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr422_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCrCb422_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return packed<kYCrCb422, 3, false>(kPacked1, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCrCb422_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr422_8u_P3C2R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return fromPlanes<kYCbCr422>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr422_8u_P3C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCrCb422_8u_P3C2R)(const Wyq8u* const src[3], int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return fromPlanes<kYCrCb422>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCrCb422_8u_P3C2R);
extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr422_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return packed<kYCbCr422, 3, true>(kPacked2, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr422_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr422_8u_AC4C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                         int32_t dstStep, Size2D roi) {
  return packed<kYCbCr422, 4, true>(kPacked2, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr422_8u_AC4C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToYCbCr422_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                        const int32_t dstStep[3], Size2D roi) {
  return toPlanes<3, false>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToYCbCr422_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr422_8u_C3P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                        const int32_t dstStep[3], Size2D roi) {
  return toPlanes<3, true>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr422_8u_C3P3R);
extern "C" StatusCode WYQ_FN(wyqiBGRToYCbCr422_8u_AC4P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3],
                                                         const int32_t dstStep[3], Size2D roi) {
  return toPlanes<4, true>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToYCbCr422_8u_AC4P3R);
extern "C" StatusCode WYQ_FN(wyqiRGBToCbYCr422_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                        int32_t dstStep, Size2D roi) {
  return centred<centredRow>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToCbYCr422_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiRGBToCbYCr422Gamma_8u_C3C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                             int32_t dstStep, Size2D roi) {
  return centred<gammaRow>(src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiRGBToCbYCr422Gamma_8u_C3C2R);
extern "C" StatusCode WYQ_FN(wyqiBGRToCbYCr422_8u_AC4C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst,
                                                         int32_t dstStep, Size2D roi) {
  return packed<kCbYCr422, 4, true>(kPacked1, src, srcStep, dst, dstStep, roi);
}
WYQ_CHECK_SIGNATURE(wyqiBGRToCbYCr422_8u_AC4C2R);
