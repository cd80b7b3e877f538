// The comparison entries: argument checks in their order (null pointers, the value pointer first; every
// step below 1; the size; eps below 0; a relation code outside CmpLT … CmpGT), then the relation's
// region body. Greater-or-equal and greater-than are less-or-equal and less-than with the operands
// exchanged, for two images and for constants alike, so a 32f NaN fails those as it fails the others.
//
// A relation code outside 0 … 4 is ErrMode before anything is written: returning success with the mask
// unwritten would hand the caller its old bytes as a result.
#ifndef WYQ_IMAGE_COMPARE_ENTRIES_H
#define WYQ_IMAGE_COMPARE_ENTRIES_H

#include "image/compare/compare.h"

extern "C" decltype(wyqiSet_8u_C1R) WYQ_FN(wyqiSet_8u_C1R);

WYQ_NS_BEGIN
namespace image {
namespace compare {

// Layouts: channels per pixel and whether the fourth is alpha (never compared).
enum class Lay { C1, C3, AC4, C4 };
template <Lay L>
constexpr int kCh = L == Lay::C1 ? 1 : L == Lay::C3 ? 3 : 4;
template <Lay L>
constexpr bool kAlpha = L == Lay::AC4;
// How many values a constant form reads.
template <Lay L>
constexpr int kValues = L == Lay::C1 ? 1 : L == Lay::C4 ? 4 : 3;

inline StatusCode checkSteps(Size2D r, int32_t a, int32_t b, int32_t c) {
  if (a < 1 || b < 1 || c < 1) return ErrStep;
  if (r.width < 1 || r.height < 1) return ErrSize;
  return StatusOk;
}

template <class T, Lay L, class Op>
inline void runTwo(const T* a, int32_t as, const T* b, int32_t bs, uint8_t* d, int32_t ds, Size2D r, const Op& op) {
  twoImages<T, kCh<L>, kAlpha<L>>(a, as, b, bs, d, ds, r.width, r.height, op);
}

template <class T, Lay L>
inline StatusCode compareTwo(const T* a, int32_t as, const T* b, int32_t bs, uint8_t* d, int32_t ds, Size2D r,
                             CmpOp op) {
  if (!a || !b || !d) return ErrNullPointer;
  if (StatusCode st = checkSteps(r, as, bs, ds)) return st;
  switch (op) {
    case CmpLT: runTwo<T, L>(a, as, b, bs, d, ds, r, RelLT{}); return StatusOk;
    case CmpLE: runTwo<T, L>(a, as, b, bs, d, ds, r, RelLE{}); return StatusOk;
    case CmpEQ: runTwo<T, L>(a, as, b, bs, d, ds, r, RelEQ{}); return StatusOk;
    case CmpGE: runTwo<T, L>(b, bs, a, as, d, ds, r, RelLE{}); return StatusOk;
    case CmpGT: runTwo<T, L>(b, bs, a, as, d, ds, r, RelLT{}); return StatusOk;
    default: return ErrMode;
  }
}

// The values a constant form reads, in four slots (the rest repeat value 0; their lanes are never looked
// at).
template <class T, Lay L>
inline void fourValues(const T* v, T (&c)[4]) {
  for (int k = 0; k < 4; ++k) c[k] = v[k < kValues<L> ? k : 0];
}

template <class T, Lay L>
inline StatusCode compareConst(const T* a, int32_t as, const T* v, uint8_t* d, int32_t ds, Size2D r, CmpOp op) {
  if (!v || !a || !d) return ErrNullPointer;
  if (StatusCode st = checkSteps(r, as, ds, ds)) return st;
  if (static_cast<uint32_t>(op) > CmpGT) return ErrMode;
  // No 8u value lies below 0 or above 255: the mask is all 0 without reading the image.
  if constexpr (std::is_same_v<T, Wyq8u> && L == Lay::C1) {
    if ((op == CmpLT && v[0] == 0) || (op == CmpGT && v[0] == 255)) return WYQ_FN(wyqiSet_8u_C1R)(0, d, ds, r);
  }
  T c[4];
  fourValues<T, L>(v, c);
  constexpr int CH = kCh<L>;
  constexpr bool A = kAlpha<L>;
  const int32_t w = r.width, h = r.height;
  switch (op) {
    case CmpLT: withConstant<T, CH, A, false>(a, as, c, d, ds, w, h, RelLT{}); break;
    case CmpLE: withConstant<T, CH, A, false>(a, as, c, d, ds, w, h, RelLE{}); break;
    case CmpEQ: withConstant<T, CH, A, false>(a, as, c, d, ds, w, h, RelEQ{}); break;
    case CmpGE: withConstant<T, CH, A, true>(a, as, c, d, ds, w, h, RelLE{}); break;
    default: withConstant<T, CH, A, true>(a, as, c, d, ds, w, h, RelLT{}); break;
  }
  return StatusOk;
}

// |src1 - src2| <= eps; an eps below 0 (ordered: -0 and NaN pass) is ErrEpsilon.
template <Lay L>
inline StatusCode equalEps(const float* a, int32_t as, const float* b, int32_t bs, uint8_t* d, int32_t ds, Size2D r,
                           float eps) {
  if (!a || !b || !d) return ErrNullPointer;
  if (StatusCode st = checkSteps(r, as, bs, ds)) return st;
  if (eps < 0.0f) return ErrEpsilon;
  runTwo<float, L>(a, as, b, bs, d, ds, r, RelEqEps(eps));
  return StatusOk;
}
template <Lay L>
inline StatusCode equalEpsConst(const float* a, int32_t as, const float* v, uint8_t* d, int32_t ds, Size2D r,
                                float eps) {
  if (!v || !a || !d) return ErrNullPointer;
  if (StatusCode st = checkSteps(r, as, ds, ds)) return st;
  if (eps < 0.0f) return ErrEpsilon;
  float c[4];
  fourValues<float, L>(v, c);
  withConstant<float, kCh<L>, kAlpha<L>, false>(a, as, c, d, ds, r.width, r.height, RelEqEps(eps));
  return StatusOk;
}

}  // namespace compare
}  // namespace image
WYQ_NS_END

namespace wyq_icmp = ::wyq::WYQ_CODE::image::compare;

#define WYQ_ICMP_TWO(t, L)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiCompare_##t##_##L##R)(const Wyq##t* src1, int32_t src1Step, const Wyq##t* src2, \
                                                         int32_t src2Step, Wyq8u* dst, int32_t dstStep,         \
                                                         Size2D roiSize, CmpOp cmpOp) {                         \
    return wyq_icmp::compareTwo<Wyq##t, wyq_icmp::Lay::L>(src1, src1Step, src2, src2Step, dst, dstStep, roiSize,  \
                                                          cmpOp);                                              \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiCompare_##t##_##L##R);

// VALUE is the value parameter and VP the pointer to the values.
#define WYQ_ICMP_CONST(t, L, VALUE, VP)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiCompareC_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, VALUE, Wyq8u* dst, \
                                                          int32_t dstStep, Size2D roiSize, CmpOp cmpOp) {        \
    return wyq_icmp::compareConst<Wyq##t, wyq_icmp::Lay::L>(src, srcStep, VP, dst, dstStep, roiSize, cmpOp);     \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiCompareC_##t##_##L##R);

#define WYQ_ICMP_TYPE(t)                                  \
  WYQ_ICMP_TWO(t, C1)                                     \
  WYQ_ICMP_TWO(t, C3)                                     \
  WYQ_ICMP_TWO(t, AC4)                                    \
  WYQ_ICMP_TWO(t, C4)                                     \
  WYQ_ICMP_CONST(t, C1, Wyq##t value, &value)             \
  WYQ_ICMP_CONST(t, C3, const Wyq##t value[3], value)     \
  WYQ_ICMP_CONST(t, AC4, const Wyq##t value[3], value)    \
  WYQ_ICMP_CONST(t, C4, const Wyq##t value[4], value)

#endif
