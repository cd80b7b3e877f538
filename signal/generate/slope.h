// The slope generator's ramp written into the colour channels of four-element pixels: value i of the ramp
// that wyqsVectorSlope_<T>(dst, len, offset, slope) would write goes to elements 0, 1 and 2 of pixel i
// (elements 4i to 4i + 2 of dst), the same values in the same arithmetic, and element 4i + 3 is never
// touched. For ramp images that keep an alpha channel. len >= 1.
#ifndef WYQ_SIGNAL_GENERATE_SLOPE_H
#define WYQ_SIGNAL_GENERATE_SLOPE_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace generate {
void slopeIntoColour8u(Wyq8u* dst, int32_t len, float offset, float slope);
void slopeIntoColour16u(Wyq16u* dst, int32_t len, float offset, float slope);
void slopeIntoColour16s(Wyq16s* dst, int32_t len, float offset, float slope);
void slopeIntoColour32f(Wyq32f* dst, int32_t len, float offset, float slope);
}  // namespace generate
WYQ_NS_END

#endif
