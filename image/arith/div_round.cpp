// Division of 8u, 16u and 16s images with a scale factor and a caller-chosen rounding mode, every layout,
// in place or not (image/arith/div.h). There are no platform-width twins.
#include "image/arith/div.h"

// Defines two entries for element type t and layout L, both ending in divRoundImages, which makes
// all the checks. src1 is the divisor and src2 the dividend: 2 and 5 at scale factor 0 give 2.5,
// stored as 2 by RoundZero and RoundNear and as 3 by RoundHalfAway. The in-place entry passes
// srcDst as both dividend and destination, so the quotient replaces the dividend and src is only
// read.
#define WYQ_IDIV_ROUND(t, L)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiDiv_Round_##t##_##L##RSfs)(const Wyq##t* src1, int32_t src1Step,            \
                                                               const Wyq##t* src2, int32_t src2Step,            \
                                                               Wyq##t* dst, int32_t dstStep, Size2D roiSize,    \
                                                               RoundMode rndMode, int32_t scaleFactor) {        \
    return wyq_iarith::divRoundImages<Wyq##t, wyq_iarith::Lay::L>(src1, src1Step, src2, src2Step, dst, dstStep, \
                                                                   roiSize.width, roiSize.height, rndMode,      \
                                                                   scaleFactor);                                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiDiv_Round_##t##_##L##RSfs);                                                          \
  extern "C" StatusCode WYQ_FN(wyqiDiv_Round_##t##_##L##IRSfs)(const Wyq##t* src, int32_t srcStep,             \
                                                                Wyq##t* srcDst, int32_t srcDstStep,             \
                                                                Size2D roiSize, RoundMode rndMode,              \
                                                                int32_t scaleFactor) {                          \
    return wyq_iarith::divRoundImages<Wyq##t, wyq_iarith::Lay::L>(src, srcStep, srcDst, srcDstStep, srcDst,    \
                                                                   srcDstStep, roiSize.width, roiSize.height,   \
                                                                   rndMode, scaleFactor);                       \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiDiv_Round_##t##_##L##IRSfs);

// No separators are needed between the layouts, since each expansion ends with its own semicolon.
#define WYQ_IDIV_ROUND_TYPE(t) WYQ_IDIV_ROUND(t, C1) WYQ_IDIV_ROUND(t, C3) WYQ_IDIV_ROUND(t, C4) WYQ_IDIV_ROUND(t, AC4)

// Each type needs a round function in its DivFns, which the 32f one lacks. 16u takes the common
// checks here: a null pointer with width 0 in C3 gives ErrNullPointer, where divImages16u gives
// ErrSize.
WYQ_IDIV_ROUND_TYPE(8u)
WYQ_IDIV_ROUND_TYPE(16u)
WYQ_IDIV_ROUND_TYPE(16s)
