// Linear RGB to CIE XYZ and back by the matrices of tables.h. Every output is (c0·p0 + c1·p1) + c2·p2 with
// its row's coefficients, in single precision for 16u, 16s and 32f; the 8u forms in exact integers:
// forward on the 2^15 set (its Y row sums to 2^15, so white keeps Y = 255), inverse on the 2^16 set, each
// floored by its shift without a rounding term, in every column.
#include "color/model/frame.h"
#include "color/model/tables.h"

WYQ_NS_BEGIN
namespace color {
namespace {

inline float dot3(const float (&m)[3], float a, float b, float c) { return (m[0] * a + m[1] * b) + m[2] * c; }

// 32f forward: X and Y as computed; Z limited to [0, 1] (NaN to 0).
struct ToXYZ32f {
  void operator()(const float* p, float* q) const {
    const float r = p[0], g = p[1], b = p[2];
    const float x = dot3(RGBToXYZ[0], r, g, b), y = dot3(RGBToXYZ[1], r, g, b), z = dot3(RGBToXYZ[2], r, g, b);
    const float z0 = z > 0.0f ? z : 0.0f;
    q[0] = x;
    q[1] = y;
    q[2] = z0 < 1.0f ? z0 : 1.0f;
  }
};
// 32f inverse: below 0 gives 0, above 1 gives 1, NaN stays NaN.
struct ToRGB32f {
  static float limit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  void operator()(const float* p, float* q) const {
    const float x = p[0], y = p[1], z = p[2];
    const float r = dot3(XYZToRGB[0], x, y, z), g = dot3(XYZToRGB[1], x, y, z), b = dot3(XYZToRGB[2], x, y, z);
    q[0] = limit(r);
    q[1] = limit(g);
    q[2] = limit(b);
  }
};

// 16u and 16s, both directions: 16s values enter as value + 32768; each result truncated toward zero,
// saturated to 0 … 65535, and for 16s stored minus 32768.
template <class T, bool Forward>
struct XYZ16 {
  static constexpr int32_t off = static_cast<T>(-1) < 0 ? 32768 : 0;
  static T code(float v) {
    const int32_t n = v <= 0.0f ? 0 : v >= 65535.0f ? 65535 : static_cast<int32_t>(v);
    return static_cast<T>(n - off);
  }
  void operator()(const T* p, T* q) const {
    const float a = static_cast<float>(p[0] + off), b = static_cast<float>(p[1] + off),
                c = static_cast<float>(p[2] + off);
    const auto& m = Forward ? RGBToXYZ : XYZToRGB;
    const float o0 = dot3(m[0], a, b, c), o1 = dot3(m[1], a, b, c), o2 = dot3(m[2], a, b, c);
    q[0] = code(o0);
    q[1] = code(o1);
    q[2] = code(o2);
  }
};

inline int32_t idot3(const int32_t (&m)[3], int32_t a, int32_t b, int32_t c) { return m[0] * a + m[1] * b + m[2] * c; }

struct ToXYZ8u {
  void operator()(const uint8_t* p, uint8_t* q) const {
    const int32_t r = p[0], g = p[1], b = p[2];
    const int32_t z = idot3(RGBToXYZ_8u[2], r, g, b) >> 15;
    q[0] = static_cast<uint8_t>(idot3(RGBToXYZ_8u[0], r, g, b) >> 15);
    q[1] = static_cast<uint8_t>(idot3(RGBToXYZ_8u[1], r, g, b) >> 15);
    q[2] = static_cast<uint8_t>(z > 255 ? 255 : z);
  }
};
struct ToRGB8u {
  // Arithmetic shift (toward minus infinity), then 255 at or above 255, 0 below 0.
  static uint8_t code(int32_t s) {
    const int32_t v = s >> 16;
    return static_cast<uint8_t>(v >= 255 ? 255 : v < 0 ? 0 : v);
  }
  void operator()(const uint8_t* p, uint8_t* q) const {
    const int32_t x = p[0], y = p[1], z = p[2];
    q[0] = code(idot3(XYZToRGB_8u[0], x, y, z));
    q[1] = code(idot3(XYZToRGB_8u[1], x, y, z));
    q[2] = code(idot3(XYZToRGB_8u[2], x, y, z));
  }
};

using XYZ16_u_true = XYZ16<uint16_t, true>;
using XYZ16_u_false = XYZ16<uint16_t, false>;
using XYZ16_s_true = XYZ16<int16_t, true>;
using XYZ16_s_false = XYZ16<int16_t, false>;

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

WYQ_COLOR_C3_AC4(wyqiRGBToXYZ_8u, Wyq8u, ToXYZ8u)
WYQ_COLOR_C3_AC4(wyqiXYZToRGB_8u, Wyq8u, ToRGB8u)
WYQ_COLOR_C3_AC4(wyqiRGBToXYZ_16u, Wyq16u, XYZ16_u_true)
WYQ_COLOR_C3_AC4(wyqiXYZToRGB_16u, Wyq16u, XYZ16_u_false)
WYQ_COLOR_C3_AC4(wyqiRGBToXYZ_16s, Wyq16s, XYZ16_s_true)
WYQ_COLOR_C3_AC4(wyqiXYZToRGB_16s, Wyq16s, XYZ16_s_false)
WYQ_COLOR_C3_AC4(wyqiRGBToXYZ_32f, Wyq32f, ToXYZ32f)
WYQ_COLOR_C3_AC4(wyqiXYZToRGB_32f, Wyq32f, ToRGB32f)
