// The 3x3 Laplacian's rows between the first and the last in one sweep of the source, in the builds whose
// compiled row and column passes it reproduces (laplace3_rows.cpp gives their operand orders); the other
// builds keep the driver alone. A source of its own, so that the driver's object keeps its code.
#ifndef WYQ_VISION_FILTER_LAPLACE3_ROWS_H
#define WYQ_VISION_FILTER_LAPLACE3_ROWS_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

#if defined(__x86_64__) && (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__)))
#define WYQ_LAPLACE3_ONE_PASS 1
#endif

WYQ_NS_BEGIN
namespace fixed {

#if defined(WYQ_LAPLACE3_ONE_PASS)
// The filter's 3x3 Laplacian on checked arguments: a region wider than 10 and at least 3 high whose
// destination shares no byte with the source bytes the filter reads, made here (true); any other is left
// to the caller (false, nothing written).
bool laplace3OnePass(const Wyq32f* src, int32_t srcStep, Wyq32f* dst, int32_t dstStep, Size2D roi, uint32_t border,
                     Wyq32f value, Wyq8u* buffer);
#endif

}  // namespace fixed
WYQ_NS_END

#endif
