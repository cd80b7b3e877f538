// The constant tables of the colour models: the matrices between linear RGB (BT.709 primaries) and CIE XYZ
// with the D65 white in single precision, and the fixed-point coefficient sets of the 8-bit XYZ forms.
// Every value is the single-precision number nearest the decimal written.
#ifndef WYQ_COLOR_MODEL_TABLES_H
#define WYQ_COLOR_MODEL_TABLES_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace color {

// The float forward Lab normalises X and Z by the white in double, narrowed to single: the quotient
// float(x / 0.950456023) (and / 1.08875394). The product by the double nearest the reciprocal, narrowed,
// is the same single for every float x in every rounding mode, but for one: x = 0x1.2c8f08p-127 rounded
// to nearest by 0.950456023 comes out one subnormal unit apart, and that ratio takes the linear segment,
// where 7.787·t + 0.137931034 is 0.137931034 for either (the kernel test sweeps the floats).
constexpr double kOverWhiteX = 1.0 / 0.950456023, kOverWhiteZ = 1.0 / 1.08875394;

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


// CIE LUV. Cube roots of the lightness by table and series: entry i serves Y from about i/128 to
// (i + 1)/128 and holds c, a cube root of a sample point just above that interval, and r ≈ 1/c³; then
// t = (y − c³)·r and ∛y = c·(1 + Σ a_k (−1)^(k+1) t^k). Entry 128 is (1, 1). 129 pairs, laid out c, r.
struct PowPair {
  float c, r;
};
constexpr PowPair POW_LUV[129] = {
    {0.199269f, 126.3804f}, {0.250533f, 63.59204f}, {0.286586f, 42.48475f}, {0.315317f, 31.897442f},
    {0.339593f, 25.534243f}, {0.36082f, 21.287596f}, {0.379807f, 18.25206f}, {0.397064f, 15.974197f},
    {0.412939f, 14.201807f}, {0.427678f, 12.783442f}, {0.441467f, 11.622662f}, {0.454444f, 10.655139f},
    {0.466719f, 9.836319f}, {0.478381f, 9.134366f}, {0.4895f, 8.525928f}, {0.500136f, 7.993483f},
    {0.510337f, 7.523632f}, {0.520147f, 7.105949f}, {0.529599f, 6.732204f}, {0.538726f, 6.395809f},
    {0.547554f, 6.091432f}, {0.556106f, 5.81471f}, {0.564402f, 5.562037f}, {0.572462f, 5.330409f},
    {0.580301f, 5.117302f}, {0.587933f, 4.920579f}, {0.595372f, 4.738422f}, {0.60263f, 4.56927f},
    {0.609718f, 4.411778f}, {0.616644f, 4.264782f}, {0.623418f, 4.127265f}, {0.630048f, 3.99834f},
    {0.636541f, 3.877225f}, {0.642904f, 3.763232f}, {0.649144f, 3.65575f}, {0.655266f, 3.554238f},
    {0.661276f, 3.45821f}, {0.667179f, 3.367235f}, {0.672979f, 3.280924f}, {0.67868f, 3.198928f},
    {0.684288f, 3.120929f}, {0.689805f, 3.046644f}, {0.695235f, 2.975813f}, {0.700581f, 2.908201f},
    {0.705848f, 2.843592f}, {0.711036f, 2.781792f}, {0.71615f, 2.722621f}, {0.721193f, 2.665915f},
    {0.726165f, 2.611523f}, {0.731071f, 2.559306f}, {0.735911f, 2.509136f}, {0.740689f, 2.460895f},
    {0.745405f, 2.414474f}, {0.750063f, 2.369772f}, {0.754664f, 2.326696f}, {0.759209f, 2.285157f},
    {0.7637f, 2.245076f}, {0.76814f, 2.206376f}, {0.772528f, 2.168988f}, {0.776867f, 2.132846f},
    {0.781159f, 2.097888f}, {0.785403f, 2.064059f}, {0.789602f, 2.031302f}, {0.793757f, 1.99957f},
    {0.797869f, 1.968813f}, {0.801939f, 1.938988f}, {0.805969f, 1.910054f}, {0.809958f, 1.88197f},
    {0.813908f, 1.8547f}, {0.817821f, 1.828209f}, {0.821696f, 1.802464f}, {0.825535f, 1.777435f},
    {0.829339f, 1.753091f}, {0.833108f, 1.729404f}, {0.836843f, 1.706349f}, {0.840545f, 1.683901f},
    {0.844215f, 1.662036f}, {0.847854f, 1.640731f}, {0.851461f, 1.619966f}, {0.855038f, 1.59972f},
    {0.858585f, 1.579973f}, {0.862104f, 1.560708f}, {0.865593f, 1.541907f}, {0.869055f, 1.523554f},
    {0.87249f, 1.505633f}, {0.875897f, 1.488128f}, {0.879279f, 1.471025f}, {0.882634f, 1.454312f},
    {0.885965f, 1.437973f}, {0.88927f, 1.421998f}, {0.892551f, 1.406374f}, {0.895808f, 1.39109f},
    {0.899042f, 1.376134f}, {0.902252f, 1.361496f}, {0.90544f, 1.347166f}, {0.908605f, 1.333135f},
    {0.911749f, 1.319393f}, {0.914871f, 1.305932f}, {0.917972f, 1.292742f}, {0.921052f, 1.279817f},
    {0.924111f, 1.267147f}, {0.927151f, 1.254725f}, {0.930171f, 1.242545f}, {0.933171f, 1.230599f},
    {0.936152f, 1.21888f}, {0.939114f, 1.207383f}, {0.942058f, 1.1961f}, {0.944983f, 1.185027f},
    {0.94789f, 1.174156f}, {0.95078f, 1.163483f}, {0.953652f, 1.153003f}, {0.956507f, 1.142709f},
    {0.959345f, 1.132598f}, {0.962166f, 1.122664f}, {0.964971f, 1.112903f}, {0.96776f, 1.10331f},
    {0.970532f, 1.093881f}, {0.973289f, 1.084612f}, {0.976031f, 1.075498f}, {0.978757f, 1.066537f},
    {0.981468f, 1.057723f}, {0.984164f, 1.049054f}, {0.986845f, 1.040526f}, {0.989512f, 1.032136f},
    {0.99216f, 1.023895f}, {0.994798f, 1.01577f}, {0.997423f, 1.007772f}, {1.000033f, 0.9999f},
    {1.0f, 1.0f},
};
// The magnitudes of the binomial coefficients of (1 + t)^(1/3) for the powers 1 to 8.
constexpr float CONST_RGBToLUV[8] = {0.333333343f, 0.111111112f, 0.0617283955f, 0.0411522649f,
                                     0.0301783271f, 0.0234720316f, 0.0190011691f, 0.0158343073f};
// The white chromaticity u'n, v'n, short and long.
constexpr float LUV_un = 0.197839f, LUV_vn = 0.468342f;
constexpr float LUVToRGB_c[2] = {0.197839409f, 0.468342215f};

}  // namespace color
WYQ_NS_END

#endif
