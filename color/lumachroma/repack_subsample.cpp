// Chroma subsampling changes between 4:2:2, 4:2:0 and 4:1:1, in packed, three-plane and two-plane layouts:
// luma copied, every destination chroma byte one source chroma byte by the rule of the pair (keep the even
// rows or columns, repeat rows or columns, move the right sample down or the lower sample right). Sizes
// are rounded down silently; the dropped columns and row are neither read nor written.
#include "color/lumachroma/repack_move.h"

using namespace wyq::WYQ_CODE::color::lumachroma;

// Each conversion runs in two steps: check compares the pointers and the region with a contract,
// and a nonzero status goes straight back to the caller; repack then rounds the region and applies
// the rule given as its template argument. As repack returns StatusOk, a failure can come only
// from check. The rule and the two Sub values must describe the same change, because geometry
// takes the chroma size from the Sub values alone.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr420_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {src}, {planes(dst, 3)}, roi)) return st;
  // For 7 x 5 the region becomes 6 x 4, and Cb and Cr get 3 x 2 samples each, from source rows 0
  // and 2. Swapping the two Sub values would ask for 4 chroma rows in planes that hold 2.
  return repack<Rule::EvenRows>(inC2(src, srcStep, kYCbCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr420_8u_C2P3R);
// Cr and Cb are told apart by kYCrCb422 on the source side; the planes are still written as Y, Cb,
// Cr.
extern "C" StatusCode WYQ_FN(wyqiYCrCb422ToYCbCr420_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kYCrCb422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb422ToYCbCr420_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr420_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(inC2(src, srcStep, kCbYCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr420_8u_C2P3R);
// Rows are thinned and the two chroma planes interleaved in one pass: each kept row of Cb and Cr
// becomes one row of pairs, Cb first.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr420_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW2H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr420_8u_P3P2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr420_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  // With planes on both sides there is no single pointer to test, so the first list is empty and
  // both arrays go in the second.
  if (StatusCode st = check(kW2H2, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenRows>(planesSide(src, srcStep), planesSide(dst, dstStep), roi, Sub::S422, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr420_8u_P3R);
// Keeps the first of every two chroma samples in a row and leaves the rows alone: with 8 columns
// the source has samples 0 to 3, and 0 and 2 are written. The width is cut to a multiple of 4, so
// 11 columns also give 8. A height below 1 is an error here.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr411_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4H1, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenColumns>(inC2(src, srcStep, kYCbCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr411_8u_C2P3R);
// Unlike the YCbCr422 entry above, this one does not test the height: 0 or less returns StatusOk
// with nothing written. Changing the contract to kW4H1 would turn those calls into errors.
extern "C" StatusCode WYQ_FN(wyqiYCrCb422ToYCbCr411_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenColumns>(inC2(src, srcStep, kYCrCb422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb422ToYCbCr411_8u_C2P3R);
extern "C" StatusCode WYQ_FN(wyqiCbYCr422ToYCbCr411_8u_C2P3R)(const Wyq8u* src, int32_t srcStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {src}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenColumns>(inC2(src, srcStep, kCbYCr422), planesSide(dst, dstStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiCbYCr422ToYCbCr411_8u_C2P3R);
// Each destination chroma row holds w / 4 pairs, so 8 columns give 2 pairs, or 4 bytes, beside 8
// bytes of luma.
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr411_8u_C2P2R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {src, dstY, dstCbCr}, {}, roi)) return st;
  return repack<Rule::EvenColumns>(inC2(src, srcStep, kYCbCr422), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr411_8u_C2P2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr411_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::EvenColumns>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr411_8u_P3P2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr422ToYCbCr411_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::EvenColumns>(planesSide(src, srcStep), planesSide(dst, dstStep), roi, Sub::S422, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr422ToYCbCr411_8u_P3R);
// Doubles the chroma rows without blending: for a height of 4, source chroma rows 0 and 1 become
// destination rows 0, 0, 1, 1. Both heights are even, as geometry rounds when either side is
// 4:2:0, so each source row has its full pair.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatRows>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S420, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_8u_P2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr422_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatRows>(planesSide(src, srcStep), planesSide(dst, dstStep), roi, Sub::S420, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr422_8u_P3R);
// The true is on the source only, so Cr is read from its second plane and written to the third of
// the destination.
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToYCbCr422_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW2H2, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatRows>(planesSide(src, srcStep, true), planesSide(dst, dstStep), roi, Sub::S420, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToYCbCr422_8u_P3R);
// A 4 x 2 block has two chroma samples in either format: side by side in 4:2:0, one above the
// other in 4:1:1. The left one stays in the upper row and the right one moves to the lower, so no
// sample is lost. For 8 x 2, the source row a b c d becomes the rows a c and b d. The 4 x 2
// minimum is one such block.
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr411_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4H2, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::RightDown>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S420, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr411_8u_P2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr420ToYCbCr411_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RightDown>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S420, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr420ToYCbCr411_8u_P3P2R);
// The flag on the source exchanges the chroma planes before the samples are moved, so the pairs
// are written with Cb first as in the entry above.
extern "C" StatusCode WYQ_FN(wyqiYCrCb420ToYCbCr411_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RightDown>(planesSide(src, srcStep, true), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S420, Sub::S411);
}
WYQ_CHECK_SIGNATURE(wyqiYCrCb420ToYCbCr411_8u_P3P2R);
// Undoes RightDown: in each 4 x 2 block the upper sample goes to the left and the lower one to its
// right. For 8 x 2, the source rows a c and b d become the single row a b c d, with geometry
// giving 1 chroma row of 4 samples. Both width and height are rounded, since each format limits
// one of them.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr420_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4H2, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::LowerRight>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S411, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr420_8u_P2P3R);
// Here the true is on the destination: Cr goes to the second plane and Cb to the third, while the
// source pairs are read with Cb first.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCrCb420_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4H2, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::LowerRight>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep, true), roi, Sub::S411, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCrCb420_8u_P2P3R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr420_8u_P3P2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dstY, int32_t dstYStep, Wyq8u* dstCbCr, int32_t dstCbCrStep, Size2D roi) {
  if (StatusCode st = check(kW4H2, {dstY, dstCbCr}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::LowerRight>(planesSide(src, srcStep), outP2(dstY, dstYStep, dstCbCr, dstCbCrStep), roi, Sub::S411, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr420_8u_P3P2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr420_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4H2, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::LowerRight>(planesSide(src, srcStep), planesSide(dst, dstStep), roi, Sub::S411, Sub::S420);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr420_8u_P3R);
// Writes each chroma sample twice along the row: with 8 columns, the source samples a b become a a
// b b. The width is rounded to a multiple of 4 although packed 4:2:2 needs only an even one,
// because geometry looks for 4:1:1 on either side; 6 columns therefore give 4, and the last two
// are left unwritten.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr422_8u_P2C2R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {srcY, srcCbCr, dst}, {}, roi)) return st;
  return repack<Rule::RepeatCols>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), outC2(dst, dstStep, kYCbCr422), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr422_8u_P2C2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr422_8u_P2P3R)(const Wyq8u* srcY, int32_t srcYStep, const Wyq8u* srcCbCr, int32_t srcCbCrStep, Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {srcY, srcCbCr}, {planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatCols>(inP2(srcY, srcYStep, srcCbCr, srcCbCrStep), planesSide(dst, dstStep), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr422_8u_P2P3R);
// Joins planes into packed rows but passes no threshold, so streamAbove stays at -1 and the rows
// are not streamed at any size.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RepeatCols>(planesSide(src, srcStep), outC2(dst, dstStep, kYCbCr422), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr422_8u_P3C2R);
// The source planes are still Y, Cb, Cr; the packed order alone puts Cr ahead of Cb.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCrCb422_8u_P3C2R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* dst, int32_t dstStep, Size2D roi) {
  if (StatusCode st = check(kW4Any, {dst}, {planes(src, 3)}, roi)) return st;
  return repack<Rule::RepeatCols>(planesSide(src, srcStep), outC2(dst, dstStep, kYCrCb422), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCrCb422_8u_P3C2R);
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCbCr422_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatCols>(planesSide(src, srcStep), planesSide(dst, dstStep), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCbCr422_8u_P3R);
// The true stands on the destination side, so its planes are Y, Cr, Cb; moved to the source it
// would give the same swap, but describe the caller's arrays wrongly.
extern "C" StatusCode WYQ_FN(wyqiYCbCr411ToYCrCb422_8u_P3R)(const Wyq8u* const src[3], const int32_t srcStep[3], Wyq8u* const dst[3], const int32_t dstStep[3], Size2D roi) {
  if (StatusCode st = check(kW4Any, {}, {planes(src, 3), planes(dst, 3)}, roi)) return st;
  return repack<Rule::RepeatCols>(planesSide(src, srcStep), planesSide(dst, dstStep, true), roi, Sub::S411, Sub::S422);
}
WYQ_CHECK_SIGNATURE(wyqiYCbCr411ToYCrCb422_8u_P3R);
