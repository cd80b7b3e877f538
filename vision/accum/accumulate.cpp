// Accumulator entries: sums, squares, products and weighted running averages of 8u, 16u and 32f sources
// in a 32f accumulator, in place, optionally under a mask; and the two-source weighted blend.
//
// Checks: null pointers, the size, then the steps: in the 16u forms the 16u sources (lengths, then
// alignment to 2) before the mask and the accumulator (lengths, then the accumulator's alignment to 4); in
// the 8u and 32f forms every length before every alignment. The masked product and weighted forms bypass
// the cache when F * width * height reaches the largest data cache.
#include "vision/accum/accum.h"

WYQ_NS_BEGIN
namespace accum {
namespace {

inline bool shortStep(int32_t step, int32_t width, int64_t elem) {
  return static_cast<int64_t>(step) < static_cast<int64_t>(width) * elem;
}

template <class S>
StatusCode checks(const S* s1, int32_t s1Step, const S* s2, int32_t s2Step, bool two, const uint8_t* mask,
                  int32_t maskStep, bool masked, const float* acc, int32_t accStep, Size2D roi) {
  if (!s1 || (two && !s2) || (masked && !mask) || !acc) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t e = sizeof(S);
  const bool srcLen = shortStep(s1Step, roi.width, e) || (two && shortStep(s2Step, roi.width, e));
  const bool srcAlign = e > 1 && (s1Step % e != 0 || (two && s2Step % e != 0));
  const bool restLen = (masked && shortStep(maskStep, roi.width, 1)) || shortStep(accStep, roi.width, 4);
  const bool accAlign = accStep % 4 != 0;
  if constexpr (sizeof(S) == 2) {
    if (srcLen) return ErrStep;
    if (srcAlign) return ErrStepAlign;
    if (restLen) return ErrStep;
    if (accAlign) return ErrStepAlign;
  } else {
    if (srcLen || restLen) return ErrStep;
    if (srcAlign || accAlign) return ErrStepAlign;
  }
  return StatusOk;
}

// F of the masked product and weighted forms, by source type; 0 where the form never bypasses.
constexpr int kProductF[3] = {7, 9, 13};
constexpr int kWeightedF[3] = {5, 7, 9};
template <class S>
constexpr int typeIndex() { return sizeof(S) == 1 ? 0 : sizeof(S) == 2 ? 1 : 2; }

template <AccOp O, class S, bool M>
StatusCode accEntry(const S* s1, int32_t s1Step, const S* s2, int32_t s2Step, const uint8_t* mask, int32_t maskStep,
                    float* acc, int32_t accStep, Size2D roi, float alpha) {
  constexpr bool two = O == AccOp::Product;
  const StatusCode st = checks<S>(s1, s1Step, s2, s2Step, two, mask, maskStep, M, acc, accStep, roi);
  if (st != StatusOk) return st;
  int f = 0;
  if (M && O == AccOp::Product) f = kProductF[typeIndex<S>()];
  if (M && O == AccOp::Weighted) f = kWeightedF[typeIndex<S>()];
  const bool nt = f != 0 && bypass(image::Stream::Decide, f, roi);
  accumulateRegion(O, sizeof(S), s1, s1Step, s2, s2Step, M ? mask : nullptr, maskStep, acc, accStep, acc, accStep, roi,
                   alpha, nt);
  return StatusOk;
}

}  // namespace
}  // namespace accum
WYQ_NS_END

using namespace wyq::WYQ_CODE::accum;

#define WYQ_ACC_ONE(name, O, S, alphaArg, alphaVal)                                                              \
  extern "C" StatusCode WYQ_FN(name##_C1IR)(const S* s, int32_t ss, Wyq32f* a, int32_t as, Size2D r alphaArg) { \
    return accEntry<AccOp::O, S, false>(s, ss, nullptr, 0, nullptr, 0, a, as, r, alphaVal);                      \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(name##_C1IR);
#define WYQ_ACC_ONE_M(name, O, S, alphaArg, alphaVal)                                                          \
  extern "C" StatusCode WYQ_FN(name##_C1IMR)(const S* s, int32_t ss, const Wyq8u* m, int32_t ms, Wyq32f* a,    \
                                             int32_t as, Size2D r alphaArg) {                                  \
    return accEntry<AccOp::O, S, true>(s, ss, nullptr, 0, m, ms, a, as, r, alphaVal);                          \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(name##_C1IMR);
#define WYQ_ACC_TWO(name, S)                                                                                    \
  extern "C" StatusCode WYQ_FN(name##_C1IR)(const S* s1, int32_t s1s, const S* s2, int32_t s2s, Wyq32f* a,      \
                                            int32_t as, Size2D r) {                                             \
    return accEntry<AccOp::Product, S, false>(s1, s1s, s2, s2s, nullptr, 0, a, as, r, 0.0f);                    \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(name##_C1IR);                                                                             \
  extern "C" StatusCode WYQ_FN(name##_C1IMR)(const S* s1, int32_t s1s, const S* s2, int32_t s2s, const Wyq8u* m, \
                                             int32_t ms, Wyq32f* a, int32_t as, Size2D r) {                     \
    return accEntry<AccOp::Product, S, true>(s1, s1s, s2, s2s, m, ms, a, as, r, 0.0f);                          \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(name##_C1IMR);

#define WYQ_ALPHA , Wyq32f alpha
#define WYQ_NOALPHA
WYQ_ACC_ONE(wyqiAdd_8u32f, Add, Wyq8u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE(wyqiAdd_16u32f, Add, Wyq16u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAdd_8u32f, Add, Wyq8u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAdd_16u32f, Add, Wyq16u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAdd_32f, Add, Wyq32f, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE(wyqiAddSquare_8u32f, Square, Wyq8u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE(wyqiAddSquare_16u32f, Square, Wyq16u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE(wyqiAddSquare_32f, Square, Wyq32f, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAddSquare_8u32f, Square, Wyq8u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAddSquare_16u32f, Square, Wyq16u, WYQ_NOALPHA, 0.0f)
WYQ_ACC_ONE_M(wyqiAddSquare_32f, Square, Wyq32f, WYQ_NOALPHA, 0.0f)
WYQ_ACC_TWO(wyqiAddProduct_8u32f, Wyq8u)
WYQ_ACC_TWO(wyqiAddProduct_16u32f, Wyq16u)
WYQ_ACC_TWO(wyqiAddProduct_32f, Wyq32f)
WYQ_ACC_ONE(wyqiAddWeighted_8u32f, Weighted, Wyq8u, WYQ_ALPHA, alpha)
WYQ_ACC_ONE(wyqiAddWeighted_16u32f, Weighted, Wyq16u, WYQ_ALPHA, alpha)
WYQ_ACC_ONE(wyqiAddWeighted_32f, Weighted, Wyq32f, WYQ_ALPHA, alpha)
WYQ_ACC_ONE_M(wyqiAddWeighted_8u32f, Weighted, Wyq8u, WYQ_ALPHA, alpha)
WYQ_ACC_ONE_M(wyqiAddWeighted_16u32f, Weighted, Wyq16u, WYQ_ALPHA, alpha)
WYQ_ACC_ONE_M(wyqiAddWeighted_32f, Weighted, Wyq32f, WYQ_ALPHA, alpha)

// dst = src2 + (src1 - src2) * alpha: the weighted update with src2 as the accumulator read.
extern "C" StatusCode WYQ_FN(wyqiAddWeighted_32f_C1R)(const Wyq32f* s1, int32_t s1s, const Wyq32f* s2, int32_t s2s,
                                                      Wyq32f* d, int32_t ds, Size2D r, Wyq32f alpha) {
  if (!s1 || !s2 || !d) return ErrNullPointer;
  if (r.width < 1 || r.height < 1) return ErrSize;
  if (shortStep(s1s, r.width, 4) || shortStep(s2s, r.width, 4) || shortStep(ds, r.width, 4)) return ErrStep;
  if (s1s % 4 != 0 || s2s % 4 != 0 || ds % 4 != 0) return ErrStepAlign;
  accumulateRegion(AccOp::Weighted, 4, s1, s1s, nullptr, 0, nullptr, 0, s2, s2s, d, ds, r, alpha, false);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiAddWeighted_32f_C1R);
