// Accumulator entries: sums, squares, products and weighted running averages of 8u, 16u and 32f sources
// in a 32f accumulator, in place, optionally under a mask; and the two-source weighted blend.
//
// Checks: null pointers, the size, then the steps: in the 16u forms the 16u sources (lengths, then
// alignment to 2) before the mask and the accumulator (lengths, then the accumulator's alignment to 4); in
// the 8u and 32f forms every length before every alignment.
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

// Packed regions run as one row in the x86-64 SSE4.2 build (measured there: 2-8 % on 640 x 480 and
// 1080p, the loop's exit and the row's set-up once a region instead of once a row; the other builds keep
// their rows). The region becomes one row when its rows lie end to end and that gives every element the
// bits its row gives it: every step is the row's own length, the accumulator's whole fits an int32 byte
// count, and the destination is apart from every operand it reads or is that operand itself with
// elements of its own size (the accumulator read, a 32f source), so each element reads only its own
// operands. The width is a multiple of 16, so that each element takes the same vector step either way (a
// row's scalar tail may pick the other NaN of two in the 32f forms or with a NaN alpha, and the run must
// move no element into or out of it).
#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
Size2D runOf(int64_t srcBytes, const void* s1, int32_t s1Step, const void* s2, int32_t s2Step, const uint8_t* mask,
             int32_t maskStep, const float* in, int32_t inStep, const float* out, int32_t outStep, Size2D roi) {
  const int64_t w = roi.width, e = srcBytes;
  if (roi.height < 2 || w % 16 != 0 || s1Step != w * e || (s2 && s2Step != w * e) ||
      (mask && maskStep != w) || inStep != w * 4 || outStep != w * 4)
    return roi;
  const int64_t n = w * roi.height;
  if (n * 4 > INT32_MAX) return roi;
  const uintptr_t d = reinterpret_cast<uintptr_t>(out), dEnd = d + static_cast<uintptr_t>(n * 4);
  auto clear = [d, dEnd, n](const void* p, int64_t elem) {
    const uintptr_t x = reinterpret_cast<uintptr_t>(p);
    return (x == d && elem == 4) || x + static_cast<uintptr_t>(n * elem) <= d || dEnd <= x;
  };
  if (!clear(s1, e) || (s2 && !clear(s2, e)) || (mask && !clear(mask, 1)) || !clear(in, 4)) return roi;
  return Size2D{roi.width * roi.height, 1};
}
#endif

template <AccOp O, class S, bool M>
StatusCode accEntry(const S* s1, int32_t s1Step, const S* s2, int32_t s2Step, const uint8_t* mask, int32_t maskStep,
                    float* acc, int32_t accStep, Size2D roi, float alpha) {
  constexpr bool two = O == AccOp::Product;
  const StatusCode st = checks<S>(s1, s1Step, s2, s2Step, two, mask, maskStep, M, acc, accStep, roi);
  if (st != StatusOk) return st;
  // Every form writes through the cache: an accumulator updated in place is read anyway, so stores that
  // skip reading their lines save no traffic and evict lines just read (the masked products and weighted
  // updates that had bypassed it on regions past the largest cache ran 1.0-1.4 times as fast cached: 8u,
  // 16u and 32f sources at 2560 x 1440 and 3840 x 2160, both x86-64 builds).
#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
  // Masked 16u sums, squares and products of large regions take the in-place blocks, their streams fetched
  // ahead (where the stores stay in the cache); regions below 2^20 pixels skip the call.
  if constexpr (M && O != AccOp::Weighted && sizeof(S) == 2)
    if (static_cast<int64_t>(roi.width) * roi.height >= (int64_t{1} << 20) &&
        maskedAhead16u(O, s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, Ahead::Decide))
      return StatusOk;
  // Unmasked 8u and 16u products of large regions take the in-place blocks, their streams fetched ahead;
  // regions below 2^20 pixels skip the call.
  if constexpr (!M && O == AccOp::Product && sizeof(S) < 4)
    if (static_cast<int64_t>(roi.width) * roi.height >= (int64_t{1} << 20) &&
        productsAhead(sizeof(S), s1, s1Step, s2, s2Step, acc, accStep, roi, Ahead::Decide))
      return StatusOk;
  // Masked 8u and 16u sums, squares and products otherwise go 64 pixels a block, whole blocks of set or
  // clear mask bytes without a blend (1.1-1.6 times the engine's speed on 64 x 64 and 640 x 480 under
  // region masks; 0.87-0.96 where zero bytes are scattered through every block).
  if constexpr (M && O != AccOp::Weighted && sizeof(S) < 4)
    if (maskedBlocks(O, sizeof(S), s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi))
      return StatusOk;
#endif
#if defined(__x86_64__) && defined(__AVX2__)
  // Masked 16u sums run sixteen pixels a step of their own (5 % on 640 x 480; measured in this build only).
  if constexpr (O == AccOp::Add && M && sizeof(S) == 2)
    if (maskedAdd16u(s1, s1Step, mask, maskStep, acc, accStep, roi)) return StatusOk;
#endif
#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
  roi = runOf(sizeof(S), s1, s1Step, two ? s2 : nullptr, s2Step, M ? mask : nullptr, maskStep, acc, accStep, acc,
              accStep, roi);
#endif
#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
  // Unmasked 8u and 16u sums and weighted updates take the in-place blocks (in the SSE4.2 build over the
  // region made one row, and sums only in small regions).
  if constexpr (!M && (O == AccOp::Add || O == AccOp::Weighted) && sizeof(S) < 4)
    if (unmaskedBlocks(O, sizeof(S), s1, s1Step, acc, accStep, roi, alpha, Ahead::Decide)) return StatusOk;
#endif
#if defined(__x86_64__) && defined(__AVX2__)
  // 32f products of large regions where their stores stay in the cache, their streams fetched ahead;
  // regions of at most 1 MiB skip the call.
  if constexpr (O == AccOp::Product && sizeof(S) == 4)
    if (static_cast<int64_t>(roi.width) * roi.height * 12 > (int64_t{1} << 20) &&
        productsAhead32f(s1, s1Step, s2, s2Step, M ? mask : nullptr, maskStep, acc, accStep, roi, Ahead::Decide))
      return StatusOk;
#endif
#if defined(__x86_64__) && ((defined(__SSE4_1__) && !defined(__AVX__)) || defined(__AVX2__))
  // Unmasked 32f squares, products and weighted updates take rows of their own (measured in these builds
  // only), and so do masked 32f sums, squares and products where their stores stay in the cache (1.1-1.4
  // times the engine's speed on 64 x 64 and 1080p). The SSE4.2 build's unmasked products take them only in
  // large regions (at least 2^20 / 24 pixels: smaller regions skip the call).
  if constexpr (!M && O != AccOp::Add && sizeof(S) == 4)
    if ((O != AccOp::Product || simd::kFloatBytes == 32 ||
         static_cast<int64_t>(roi.width) * roi.height > (int64_t{1} << 20) / 24) &&
        inPlace32f(O, s1, s1Step, s2, s2Step, nullptr, 0, acc, accStep, roi, alpha, Ahead::Decide))
      return StatusOk;
  if constexpr (M && O != AccOp::Weighted && sizeof(S) == 4)
    if (inPlace32f(O, s1, s1Step, s2, s2Step, mask, maskStep, acc, accStep, roi, alpha, Ahead::Decide))
      return StatusOk;
#endif
  accumulateRegion(O, sizeof(S), s1, s1Step, s2, s2Step, M ? mask : nullptr, maskStep, acc, accStep, acc, accStep, roi,
                   alpha, false);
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
#if defined(__x86_64__) && defined(__SSE4_1__) && !defined(__AVX__)
  r = runOf(4, s1, s1s, nullptr, 0, nullptr, 0, s2, s2s, d, ds, r);
#endif
  accumulateRegion(AccOp::Weighted, 4, s1, s1s, nullptr, 0, nullptr, 0, s2, s2s, d, ds, r, alpha, false);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiAddWeighted_32f_C1R);
