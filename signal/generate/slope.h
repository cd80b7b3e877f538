// Windows of the ramps of the slope generator: elements [from, from + take) of the ramp that
// wyqsVectorSlope_<T>(dst, len, offset, slope) writes, stored into dst[0 .. take), the same values a whole
// call stores there (the generator's schedule counts from element 0 of the whole ramp). For callers that
// draw a long ramp piece by piece into a buffer: 0 <= from, 1 <= len, 0 <= take <= len - from.
#ifndef WYQ_SIGNAL_GENERATE_SLOPE_H
#define WYQ_SIGNAL_GENERATE_SLOPE_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace generate {
void slopeWindow8u(Wyq8u* dst, int32_t len, float offset, float slope, int32_t from, int32_t take);
void slopeWindow16u(Wyq16u* dst, int32_t len, float offset, float slope, int32_t from, int32_t take);
void slopeWindow16s(Wyq16s* dst, int32_t len, float offset, float slope, int32_t from, int32_t take);
void slopeWindow32f(Wyq32f* dst, int32_t len, float offset, float slope, int32_t from, int32_t take);
}  // namespace generate
WYQ_NS_END

#endif
