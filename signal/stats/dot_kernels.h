// Dot-product kernels that the resamplers and filters call per output sample. Groupings follow the
// element index only, so a stretch gives the same result wherever it lies in memory.
#ifndef WYQ_SIGNAL_STATS_DOT_KERNELS_H
#define WYQ_SIGNAL_STATS_DOT_KERNELS_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

// The exact dot product of two int16 stretches of len >= 0 elements (0 gives 0); no checks.
void ownDotProd16_16s64s_R2(const Wyq16s* src1, const Wyq16s* src2, Wyq64s* dst, int32_t len);
// Single-precision dot product of len >= 1 floats (the grouping of wyqsDotProd_32f).
float dotProd32f(const Wyq32f* a, const Wyq32f* b, int32_t len);
// Double-accumulated dot product of len >= 1 floats (products exact in double).
double dotProd32f64f(const Wyq32f* a, const Wyq32f* b, int32_t len);
// Double dot product of n >= 0 elements in eight partial sums (product i to sum i mod 8), added as
// ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)): the same bits at every vector width.
double dotProd64fBy8(const Wyq64f* a, const Wyq64f* b, int64_t n);

WYQ_NS_END

#endif
