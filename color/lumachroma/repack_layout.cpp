// Repacking without a change of subsampling, and the packed 4:2:2 and two-plane conversions to and from
// 4:2:0: luma copied, chroma copied (4:2:0 from packed 4:2:2: the even row's; to packed 4:2:2: each chroma
// row for both rows of its pair). Sizes are rounded down; only the planes-to-CbYCr422 packing warns of an
// odd width.
#include "color/lumachroma/repack_move.h"

using namespace wyq::WYQ_CODE::color::lumachroma;

namespace {
// A width of 1 is refused by check, while a larger odd width converts and is reported afterwards:
// 5 x 3 passes the 2 x 1 minimum, has 4 columns packed, and then draws the warning from finish.
constexpr Contract kOddWidthWarns{Check::PointersFirst, 2, 1, Warn::OddWidth};
}  // namespace

// The entries share one shape: check turns away bad arguments before any row is touched, then
// repack rounds the region and moves bytes between a source side and a destination side. The sides
// carry the byte order, so reordering takes only two C2Order constants. A 7 x 3 region becomes 6
// columns and 3 rows, with 3 samples of each chroma a row.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToCbYCr422_8u_C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H1, {src, dst}, {}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kYCbCr422), outC2(dst, dstStep, kCbYCr422), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToCbYCr422_8u_C2R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr422_8u_C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H1, {src, dst}, {}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kCbYCr422), outC2(dst, dstStep, kYCbCr422), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr422_8u_C2R);
// The minimum height is 2 because 4:2:0 rounds the height down to even, and 1 would leave no rows.
// For 7 x 5, geometry gives 6 columns, 4 rows and 2 chroma rows of 3 pairs, taken from source rows
// 0 and 2; the chroma of rows 1 and 3 is dropped.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr420_8u_C2P2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {src, dstY, dstCbCr}, {}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kYCbCr422), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr420_8u_C2P2R);
// The trailing true is outP2's crFirst, which puts Cr ahead of Cb in the second plane; without it
// the output would equal that of the entry above.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCrCb420_8u_C2P2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {src, dstY, dstCbCr}, {}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kYCbCr422), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep, true), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCrCb420_8u_C2P2R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr420_8u_C2P2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {src, dstY, dstCbCr}, {}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kCbYCr422), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr420_8u_C2P2R);
// The destination is an array of planes, so check gets it through planes(dst, 3) and not among the
// single pointers. The true given to planesSide makes the array order Y, Cr, Cb.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCrCb420_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kYCbCr422), planesSide(dst, dstStep, true), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCrCb420_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCrCb420_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kCbYCr422), planesSide(dst, dstStep, true), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCrCb420_8u_C2P3R);
// The chroma row count is that of the destination, so it equals the height although the source has
// half as many. For 4 x 4, destination rows 0 to 3 take source chroma rows 0, 0, 1, 1; for 4 x 3
// the third row is half a pair and is not written.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_8u_P2C2R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {srcY, srcCbCr, dst}, {}, roi)) return st;
  return repack<Rule::RepeatRows>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), outC2(dst, dstStep, kYCbCr422), roi, Sub::S420, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_8u_P2C2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToCbYCr422_8u_P2C2R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {srcY, srcCbCr, dst}, {}, roi)) return st;
  return repack<Rule::RepeatRows>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), outC2(dst, dstStep, kCbYCr422), roi, Sub::S420, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToCbYCr422_8u_P2C2R);
// Both sides are 4:2:0, so chroma is interleaved without losing samples. The true belongs to the
// source, whose second plane is Cr, while outP2 keeps its default of Cb first.
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToYCbCr420_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::Same>(planesSide(src, srcStep, true), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S420, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToYCbCr420_8u_P3P2R);
// The rounded width times height is compared with kStreamFrame in 64 bits, so a large region does
// not overflow an int32_t. The area has to exceed the threshold; an equal one does not stream.
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToYCbCr422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RepeatRows>(planesSide(src, srcStep, true), outC2(dst, dstStep, kYCbCr422), roi, Sub::S420, Sub::S422, kStreamFrame);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToYCbCr422_8u_P3C2R);
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToCbYCr422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RepeatRows>(planesSide(src, srcStep, true), outC2(dst, dstStep, kCbYCr422), roi, Sub::S420, Sub::S422, kStreamFrame);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToCbYCr422_8u_P3C2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2H1, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::Same>(planesSide(src, srcStep), outC2(dst, dstStep, kYCbCr422), roi, Sub::S422, Sub::S422, kStreamFrame);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422_8u_P3C2R);
// kW2Any leaves the height untested: geometry turns a negative height into 0, and the call returns
// StatusOk with nothing converted, where a kW2H1 entry returns an error. No threshold is passed,
// so this packing does not stream at any size.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCrCb422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2Any, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::Same>(planesSide(src, srcStep), outC2(dst, dstStep, kYCrCb422), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCrCb422_8u_P3C2R);
// The chroma order is settled on the source by kYCrCb422; planesSide has no true, so the planes
// come out as Y, Cb, Cr.
extern "C" StatusCode WYQ_FN(wyqiYCrCb422ToYCbCr422_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H1, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kYCrCb422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb422ToYCbCr422_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr422_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H1, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kCbYCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr422_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCrCb422_8u_C2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW2Any, {src, dst}, {}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kYCbCr422), outC2(dst, dstStep, kYCrCb422), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCrCb422_8u_C2R);
// The height is rounded even under Rule::Same, since geometry looks for 4:2:0 on either side: 5 x
// 5 gives 4 x 4 luma and 2 x 2 samples in each chroma plane.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::Same>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S420, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420_8u_P2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::Same>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S420, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420_8u_P3P2R);
// One chroma sample serves four columns, so the width must be at least 4 and is rounded with ~3,
// while an odd height stays: 10 x 3 gives 8 columns and 2 samples of each chroma in each of 3
// rows.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::Same>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S411, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411_8u_P2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::Same>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S411, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411_8u_P3P2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToCbYCr422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kOddWidthWarns, {dst}, {planes(src, 3)}, roi)) return st;
  // The result is dropped because repack returns StatusOk whenever it runs; the caller's status
  // comes from finish.
  repack<Rule::Same>(planesSide(src, srcStep), outC2(dst, dstStep, kCbYCr422), roi, Sub::S422, Sub::S422, kStreamFrame);
  // Takes the unrounded roi: the rounded width is even and would hide the odd column.
  return finish(kOddWidthWarns, roi);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToCbYCr422_8u_P3C2R);
// The one entry that also rejects a null array of destination steps.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  // Comes ahead of the size test, so a null argument with a 0 x 0 region gives ErrNullPointer and
  // not a size error.
  if (src == nullptr || dst == nullptr || dstStep == nullptr) return ErrNullPointer;
  if (StatusCode st = check(kW2H1, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::Same>(inC2(src, srcStep, kYCbCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422_8u_C2P3R);
// Destination planes Y, Cb, Cr despite the name. Checks: the pointers outside the array, a size below 1, the
// planes, a size below 2.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCrCb420_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  // Two checks are needed for that order. A 1 x 1 region with a null plane passes the first size
  // test and is reported for the plane; with good planes the same region goes on to kW2H2 and
  // fails there.
  constexpr Contract kFirst{Check::PlanesAfterSizes, 1, 1, Warn::Never};
  if (StatusCode st = check(kFirst, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  // The lists are empty because the pointers have been tested. Without this check a height of 1
  // would round to 0 and return StatusOk.
  if (StatusCode st = check(kW2H2, {}, {}, roi)) return st;
  return repack<Rule::Same>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S420, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCrCb420_8u_P2P3R);
// Luma bytes of packed YCbCr422 rows, every column including an odd last one.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToGray_8u_C2C1R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW1H1, {src, dst}, {}, roi)) return st;
  // check has ensured a width of at least 1, so the cast cannot wrap. For 4 x 3 with steps 8 and 4
  // the rows join: w becomes 12 and h 1, and s[8] is the first luma byte of the second row.
  size_t w = size_t(roi.width);
  int32_t h = roi.height;
  // Rows end to end on both sides: one run (a byte's luma is the same in any row).
  if (wyq::WYQ_CODE::image::oneRun(src, srcStep, 2 * uint64_t(w), dst, dstStep, w, h)) w *= size_t(h), h = 1;
  // 32-byte registers: the register pick. With 16-byte ones the compiled loop, which ran 1.2 times as fast as
  // the pick at 640 x 480 and alike at 1080p.
  if constexpr (sizeof(wyq::WYQ_CODE::simd::VU8) == 32) {
    eachRow(h, [&](intptr_t y) { pickRun(rowAt(src, srcStep, y), 0, rowAt(dst, dstStep, y), w); });
    // Needed because the loop after this block is not in an else branch and would go over the rows
    // a second time.
    return StatusOk;
  }
  eachRow(h, [&](intptr_t y) {
    const uint8_t* s = rowAt(src, srcStep, y);
    uint8_t* d = rowAt(dst, dstStep, y);
    // Luma sits at the even bytes: a width of 3 reads s[0], s[2] and s[4], and nothing beyond.
    for (size_t x = 0; x < w; ++x) d[x] = s[2 * x];
  });
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToGray_8u_C2C1R);
