// RGB to PhotoYCC and back, C3 and AC4, on the frame: Y is the luma scaled by 0.7132668 (about 1/1.402), C1
// follows B − luma and C2 follows R − luma, shifted to positive values (8u offsets 156 and 137, 16u 40092
// and 35209; 16s converts on the 16u scale, u = s + 32768).
//
// Every pixel takes one form in every column. For the integer types it is the per-pixel form that
// truncates after adding its own rounding term, so the result does not depend on the column nor on the
// caller's rounding mode: RGB (0, 0, 74) gives Y = 5 wherever it stands. The 8u forms are exact integer
// arithmetic with arithmetic shifts (floor); the others single precision in the order written.
#include "color/model/frame.h"

WYQ_NS_BEGIN
namespace color {
namespace {

// trunc(v) limited to [lo, hi]; the values reaching it are finite and within ±2^31.
inline int32_t truncClamp(float v, int32_t lo, int32_t hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int32_t>(v);
}

// 8u forward; Y 0 … 181, C1 57 … 254, C2 41 … 232, so no limit takes effect.
struct ToYCC8u {
  void operator()(const uint8_t* p, uint8_t* q) const {
    const int32_t r = p[0], g = p[1], b = p[2];
    const int32_t w = 4898 * r + 9617 * g + 1867 * b;
    q[0] = static_cast<uint8_t>(((w >> 10) * 2921) >> 16);
    q[1] = static_cast<uint8_t>(((((16384 * b - w) >> 10) * 1789) >> 16) + 156);
    q[2] = static_cast<uint8_t>(((((16384 * r - w) >> 10) * 2178) >> 16) + 137);
  }
};

// 8u inverse; 1022020 = 137·7460 and 1417104 = 156·9084.
struct ToRGB8u {
  static uint8_t limit(int32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v < 0 ? 0 : v); }
  void operator()(const uint8_t* p, uint8_t* q) const {
    const int32_t y = 5564 * p[0];
    const int32_t cb = 9084 * p[1] - 1417104, cr = 7460 * p[2] - 1022020;
    q[0] = limit((y + cr) >> 12);
    q[1] = limit((16 * y - 794 * (cb >> 8) - 2084 * (cr >> 8)) >> 16);
    q[2] = limit((y + cb) >> 12);
  }
};

// 16u forward: the factored constants multiplied out, each half added before truncation; the values stay
// within 0 … 65535.
struct ToYCC16u {
  void operator()(const uint16_t* p, uint16_t* q) const {
    const float r = p[0], g = p[1], b = p[2];
    q[0] = static_cast<uint16_t>(static_cast<int32_t>(((0.213267f * r + 0.49999f) + 0.418688f * g) + 0.0813124f * b));
    q[1] = static_cast<uint16_t>(static_cast<int32_t>(((-0.130621f * r + 40092.5f) - 0.256437f * g) + 0.387058f * b));
    q[2] = static_cast<uint16_t>(static_cast<int32_t>(((0.372876f * r + 35209.5f) - 0.312237f * g) - 0.0606389f * b));
  }
};

// 16s forward, on the 16u scale in the factored form, the half added before truncation; within range.
struct ToYCC16s {
  void operator()(const int16_t* p, int16_t* q) const {
    const float r = static_cast<float>(p[0] + 32768), g = static_cast<float>(p[1] + 32768),
                b = static_cast<float>(p[2] + 32768);
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    q[0] = static_cast<int16_t>(static_cast<int32_t>(yp * 0.7132668f + 0.49999f) - 32768);
    q[1] = static_cast<int16_t>(static_cast<int32_t>((b - yp) * 0.4368627f + 40092.5f) - 32768);
    q[2] = static_cast<int16_t>(static_cast<int32_t>((r - yp) * 0.5319216f + 35209.5f) - 32768);
  }
};

// 16u inverse: 0.4302726 = 0.194·2.2179 and 0.92714345 = 0.509·1.8215; the chroma differences are exact
// integers converted once.
struct ToRGB16u {
  void operator()(const uint16_t* p, uint16_t* q) const {
    const float l = static_cast<float>(p[0]) * 1.3584f + 0.49999f;
    const float d1 = static_cast<float>(p[1] - 40092), d2 = static_cast<float>(p[2] - 35209);
    q[0] = static_cast<uint16_t>(truncClamp(1.8215f * d2 + l, 0, 65535));
    q[1] = static_cast<uint16_t>(truncClamp((l - 0.4302726f * d1) - 0.92714345f * d2, 0, 65535));
    q[2] = static_cast<uint16_t>(truncClamp(l + 2.2179f * d1, 0, 65535));
  }
};

// 16s inverse on the 16u scale, truncating, then minus 32768 and limited to the 16s range.
struct ToRGB16s {
  static int16_t code(float v) { return static_cast<int16_t>(truncClamp(v, 0, 65535) - 32768); }
  void operator()(const int16_t* p, int16_t* q) const {
    const float l = static_cast<float>(p[0] + 32768) * 1.3584f;
    const float b = static_cast<float>(p[1] + 32768 - 40092) * 2.2179f;
    const float e = static_cast<float>(p[2] + 32768 - 35209) * 1.8215f;
    q[0] = code(l + e);
    q[1] = code((l - 0.194f * b) - 0.509f * e);
    q[2] = code(l + b);
  }
};

// 32f: 0.6117647 = 156/255 and 0.5372549 = 137/255. Forward unclamped; the inverse gives 0 below 0 and 1
// above 1, and keeps a NaN.
struct ToYCC32f {
  void operator()(const float* p, float* q) const {
    const float r = p[0], g = p[1], b = p[2];
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    q[0] = yp * 0.7132668f;
    q[1] = (b - yp) * 0.4368627f + 0.6117647f;
    q[2] = (r - yp) * 0.53192f + 0.5372549f;
  }
};
struct ToRGB32f {
  static float limit(float v) { return 0.0f > v ? 0.0f : (v > 1.0f ? 1.0f : v); }
  void operator()(const float* p, float* q) const {
    const float l = p[0] * 1.3584f, b = (p[1] - 0.6117647f) * 2.2179f, e = (p[2] - 0.5372549f) * 1.8215f;
    q[0] = limit(l + e);
    q[1] = limit((l - 0.194f * b) - 0.509f * e);
    q[2] = limit(l + b);
  }
};

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

WYQ_COLOR_C3_AC4(wyqiRGBToYCC_8u, Wyq8u, ToYCC8u)
WYQ_COLOR_C3_AC4(wyqiYCCToRGB_8u, Wyq8u, ToRGB8u)
WYQ_COLOR_C3_AC4(wyqiRGBToYCC_16u, Wyq16u, ToYCC16u)
WYQ_COLOR_C3_AC4(wyqiYCCToRGB_16u, Wyq16u, ToRGB16u)
WYQ_COLOR_C3_AC4(wyqiRGBToYCC_16s, Wyq16s, ToYCC16s)
WYQ_COLOR_C3_AC4(wyqiYCCToRGB_16s, Wyq16s, ToRGB16s)
WYQ_COLOR_C3_AC4(wyqiRGBToYCC_32f, Wyq32f, ToYCC32f)
WYQ_COLOR_C3_AC4(wyqiYCCToRGB_32f, Wyq32f, ToRGB32f)
