// Exact comparison, equality and the comparison ignoring Latin case: one first-difference scan (bytes.h)
// with the identity or the lower-case fold. The fold runs only on registers whose raw bytes differ.
#include "string/compare/compare.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

using namespace bytes;

namespace {

// The kernels' bodies, in line in the exports too (a short comparison costs about what a call does).
WYQ_SIMD_INLINE int32_t compareOf(const Wyq8u* src1, const Wyq8u* src2, int32_t len) {
  const int32_t k = firstDifference(src1, src2, len, Raw{});
  // Both bytes are widened before the subtraction, so the order is that of unsigned bytes and the
  // result spans -255 to 255: 0x00 against 0xFF gives -255. Callers get the distance, not just a
  // sign.
  return k < 0 ? 0 : static_cast<int32_t>(src1[k]) - static_cast<int32_t>(src2[k]);
}
WYQ_SIMD_INLINE int32_t equalOf(const Wyq8u* src1, const Wyq8u* src2, int32_t len) {
  // Only the sign of the index matters here; where the strings differ is dropped.
  return firstDifference(src1, src2, len, Raw{}) < 0 ? 1 : 0;
}

}  // namespace

StatusCode ownsCompare_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result) {
  *result = compareOf(src1, src2, len);
  return StatusOk;
}

StatusCode ownsEqual_8u(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result) {
  *result = equalOf(src1, src2, len);
  return StatusOk;
}

StatusCode ownsCompareIgnoreCaseLatin_8u_R3(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t lo,
                                            int32_t hi, int32_t delta, int32_t* result) {
  const RangeShift fold(lo, hi, delta);
  // The index is the first place where the folded bytes differ, so earlier case-only differences
  // are passed over: "aBc" against "AbD" gives k = 2 and the result 99 - (68 + 32) = -1.
  const int32_t k = firstDifference(src1, src2, len, fold);
  if (k < 0) {
    *result = 0;
  } else {
    // The sums are taken in 32 bits with the full delta, since fold itself wraps modulo 256: byte
    // 0xF0 inside the range with delta 32 counts as 272 here, not 16.
    const int32_t b1 = src1[k], b2 = src2[k];
    *result = (b1 + (fold.inside(src1[k]) ? delta : 0)) - (b2 + (fold.inside(src2[k]) ? delta : 0));
  }
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

namespace {

inline StatusCode checkPair(const Wyq8u* src1, const Wyq8u* src2, int32_t len, const int32_t* result) {
  // Pointers are tested before the length, so a null pointer with a negative length reports
  // ErrNullPointer; null is refused even when len is 0.
  if (!src1 || !src2 || !result) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqsCompare_8u)(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result) {
  // A nonzero status returns before *result is written, leaving the caller's value as it was.
  if (const StatusCode st = checkPair(src1, src2, len, result)) return st;
  *result = compareOf(src1, src2, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsCompare_8u);

extern "C" StatusCode WYQ_FN(wyqsEqual_8u)(const Wyq8u* src1, const Wyq8u* src2, int32_t len, int32_t* result) {
  if (const StatusCode st = checkPair(src1, src2, len, result)) return st;
  *result = equalOf(src1, src2, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsEqual_8u);

extern "C" StatusCode WYQ_FN(wyqsCompareIgnoreCaseLatin_8u)(const Wyq8u* src1, const Wyq8u* src2, int32_t len,
                                                           int32_t* result) {
  if (const StatusCode st = checkPair(src1, src2, len, result)) return st;
  // Folding to lower case decides how letters rank against the bytes between the two cases: '_'
  // (95) against 'A' gives 95 - 97 = -2, while the exact comparison gives 30.
  return ownsCompareIgnoreCaseLatin_8u_R3(src1, src2, len, 0x41, 0x5A, 32, result);
}
WYQ_CHECK_SIGNATURE(wyqsCompareIgnoreCaseLatin_8u);
