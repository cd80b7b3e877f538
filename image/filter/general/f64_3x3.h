// The 3 x 3 double-precision band in registers, in the builds that take it (f64_3x3.cpp).
#ifndef WYQ_IMAGE_FILTER_GENERAL_F64_3X3_H
#define WYQ_IMAGE_FILTER_GENERAL_F64_3X3_H

#include <stdint.h>

#include "frame/export.h"

#if defined(__x86_64__) && (defined(__AVX2__) || (defined(__SSE4_2__) && !defined(__AVX__)))
#define WYQ_F64_BAND3_ROWS 1
#endif

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace general {

#if defined(WYQ_F64_BAND3_ROWS)
// One destination row of the 3 x 3 band (s0 the row's first window's top-left element, rows srcStep bytes
// apart, taps kLast[-(3r + c)]): each output ((((0 + p00) + p01) + p02) + p10) + … + p22, every product and
// sum rounded on its own, as the band path forms it. Where both operands of a product or a sum are NaN the
// band path's compiled loops keep one or the other by the loop that makes the output, and these the
// other loops: so the row is kept only when none of its outputs is NaN (no operand of any of its
// operations was then NaN, and the order of two operands changes no other result). Returns false, the
// row written with some NaN, otherwise. The destination row shares no byte with the windows.
bool band3Row(const uint8_t* s0, intptr_t srcStep, uint8_t* dst, int32_t w, const double* kLast);
#endif

}  // namespace general
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
