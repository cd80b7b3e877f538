// The packed spectrum product's one-dimensional forms, for callers that hold spectrum values outside the
// image layout: each value is the one wyqiMulPack_32f_C1R gives its cell (d = a * b, a product of two
// floats rounded, then one addition or subtraction), whatever the grouping. d may be a or b.
#ifndef WYQ_IMAGE_TRANSFORM_SPECTRUM_MULPACK_H
#define WYQ_IMAGE_TRANSFORM_SPECTRUM_MULPACK_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace image {
namespace spectrum {

// n complex values (re, im interleaved): as the horizontal pairs of a packed row.
void mulPairs_32f(const float* a, const float* b, float* d, int32_t n);
// A packed line of n values (n >= 1): value 0 real, the pairs (2j - 1, 2j), value n - 1 real for even n;
// as row 0 of a packed spectrum n wide, or column 0 of one n high.
void mulPackLine_32f(const float* a, const float* b, float* d, int32_t n);

}  // namespace spectrum
}  // namespace image
WYQ_NS_END

#endif
