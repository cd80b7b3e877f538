// Sum kernels of the signal statistics, shared by the sums, the means and (through their compiled-in
// copies) the image statistics. Every grouping below depends only on an element's index, never on the
// source address, so the same data at any address and in every build gives the same bits:
//   - integer sums are exact (16-bit sums as doubles, 32-bit sums as int64) before any scaling;
//   - single-precision sums come in an accurate form (x87 extended accumulation) and a fast form (float
//     lanes per block, block results carried into an extended total), chosen by the hint: HintFast (1)
//     selects the fast form, every other value the accurate one;
//   - double sums accumulate in double lanes.
#ifndef WYQ_SIGNAL_STATS_SUM_KERNELS_H
#define WYQ_SIGNAL_STATS_SUM_KERNELS_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

// Extended-precision sums of len >= 1 floats, rounded to double.
double ownwyqsSum_32f_Accur(const Wyq32f* src, int32_t len);
double ownwyqsSum_32f_Fast(const Wyq32f* src, int32_t len);
double ownwyqsSum_32f(const Wyq32f* src, int32_t len, AlgHint hint);
// The real then the imaginary total of len >= 1 complex floats, each rounded to double.
void ownwyqsSum_32fc_Accur(const Wyq32fc* src, int32_t len, double sum[2]);
void ownwyqsSum_32fc_Fast(const Wyq32fc* src, int32_t len, double sum[2]);
void ownwyqsSum_32fc(const Wyq32fc* src, int32_t len, double sum[2], AlgHint hint);
double ownwyqsSum_64f(const Wyq64f* src, int32_t len);
void ownwyqsSum_64fc(const Wyq64fc* src, int32_t len, double sum[2]);
// Exact int16 sums (below 2^47 in magnitude, so exact in a double).
double ownwyqsSum_16s64f(const Wyq16s* src, int32_t len);
void ownwyqsSum_16sc64fc(const Wyq16sc* src, int32_t len, double sum[2]);
// An exact sum times 2^-sf, rounded in the current SSE mode (nearest-even by default), saturated to int32.
int32_t ownwyqsSum_16s32s_ASM(double sum, int32_t scaleFactor);
void ownwyqsSum_16sc32sc_ASM(const double sum[2], Wyq32sc* dst, int32_t scaleFactor);
void ownwyqsSum_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* dst, int32_t scaleFactor);
void ownwyqsSum_16sc32sc_Sfs(const Wyq16sc* src, int32_t len, Wyq32sc* dst, int32_t scaleFactor);
// Exact int64 sum of int32 elements.
int64_t ownsSum_32s64s(const Wyq32s* src, int32_t len);
// The exact sum scaled: half to even for sf > 0, exact doubling for sf < 0, saturated to int32.
void ownsSum_32s64s_R2(const Wyq32s* src, int32_t len, Wyq32s* dst, int32_t scaleFactor);

// v * 2^-sf for any sf, exact while the result is a normal double: beyond +-200 the scaling saturates
// (every caller then clamps or truncates to a 32- or 64-bit integer, where the results are the same).
double scaleByPow2(double v, int32_t scaleFactor);
// Clamped to [-2^31, 2^31 - 1], then rounded in the current SSE rounding mode.
int32_t roundSaturate32(double v);

WYQ_NS_END

#endif
