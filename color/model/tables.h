// The constant tables of the colour models: the matrices between linear RGB (BT.709 primaries) and CIE XYZ
// with the D65 white in single precision, and the fixed-point coefficient sets of the 8-bit XYZ forms.
// Every value is the single-precision number nearest the decimal written.
#ifndef WYQ_COLOR_MODEL_TABLES_H
#define WYQ_COLOR_MODEL_TABLES_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace color {

// Rows X, Y, Z; columns R, G, B. The rows sum to the white (0.950456, 1, 1.088754).
constexpr float RGBToXYZ[3][3] = {{0.412453f, 0.35758f, 0.180423f},
                                  {0.212671f, 0.71516f, 0.072169f},
                                  {0.019334f, 0.119193f, 0.950227f}};
// Rows R, G, B; columns X, Y, Z.
constexpr float XYZToRGB[3][3] = {{3.240479f, -1.53715f, -0.498535f},
                                  {-0.969256f, 1.875991f, 0.041556f},
                                  {0.055648f, -0.204043f, 1.057311f}};

// 8u RGB to XYZ on the 2^15 scale. Its Y row sums to 2^15, so full white keeps Y = 255; X cannot exceed
// 242. Sums of products of 8-bit values stay below 2^24.
constexpr int32_t RGBToXYZ_8u[3][3] = {{13515, 11717, 5912}, {6969, 23434, 2365}, {634, 3906, 31137}};
// 8u XYZ to RGB on the 2^16 scale; signed sums of 8-bit values stay within ±2^26.
constexpr int32_t XYZToRGB_8u[3][3] = {
    {212368, -100738, -32671}, {-63521, 122944, 2723}, {3646, -13372, 69291}};

}  // namespace color
WYQ_NS_END

#endif
