// Linear RGB to CIE XYZ and back by the matrices of tables.h. Every output is (c0·p0 + c1·p1) + c2·p2 with
// its row's coefficients, in single precision for 16u, 16s and 32f; the 8u forms in exact integers:
// forward on the 2^15 set (its Y row sums to 2^15, so white keeps Y = 255), inverse on the 2^16 set, each
// floored by its shift without a rounding term, in every column.
#include <type_traits>

#include "color/model/columns3.h"
#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "color/model/tables.h"

WYQ_NS_BEGIN
namespace color {
namespace {

template <class F>
inline F dot3(const float (&m)[3], F a, F b, F c) {
  return (m[0] * a + m[1] * b) + m[2] * c;
}

// Both 32f directions take the rotated pixel order where it pays (lanes::kRotatedRows): 640 x 480
// 1.08-1.20x.
// 32f forward: X and Y as computed; Z limited to [0, 1] (NaN to 0).
struct ToXYZ32f {
  static constexpr bool kRotated = lanes::kRotatedRows;
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F r = in[0], g = in[1], b = in[2];
    out[0] = dot3(RGBToXYZ[0], r, g, b);
    out[1] = dot3(RGBToXYZ[1], r, g, b);
    out[2] = lanes::minOf(lanes::maxOf(dot3(RGBToXYZ[2], r, g, b), F{}), F{} + 1.0f);
  }
};
// 32f inverse: below 0 gives 0, above 1 gives 1, NaN stays NaN. The instructions' maximum and minimum
// with v second give v unless the limit is larger (smaller): a NaN and -0 come through as they are, as
// the two comparisons and selects they stand for.
struct ToRGB32f {
  static constexpr bool kRotated = lanes::kRotatedRows;
  template <class F>
  static F limit(F v) {
    return lanes::minOf(F{} + 1.0f, lanes::maxOf(F{}, v));
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    const F x = in[0], y = in[1], z = in[2];
    for (int k = 0; k < 3; ++k) out[k] = limit(dot3(XYZToRGB[k], x, y, z));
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

// 8u forward in float lanes: every product and sum is an integer below 2^24 (the largest row, Z, sums to
// 35677 and 255·35677 < 2^24), so the float sums are the exact integer sums in any order, and the scaling
// by 2^-15 is exact; truncation of the non-negative quotient is the shift.
struct ToXYZ8u {
  template <class F>
  static F sum(const int32_t (&m)[3], F r, F g, F b) {
    return (static_cast<float>(m[0]) * r + static_cast<float>(m[1]) * g) + static_cast<float>(m[2]) * b;
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    constexpr float kShift = 1.0f / 32768.0f;
    out[0] = lanes::truncF(sum(RGBToXYZ_8u[0], in[0], in[1], in[2]) * kShift);
    out[1] = lanes::truncF(sum(RGBToXYZ_8u[1], in[0], in[1], in[2]) * kShift);
    out[2] = lanes::minOf(lanes::truncF(sum(RGBToXYZ_8u[2], in[0], in[1], in[2]) * kShift), F{} + 255.0f);
  }
};
// 8u inverse in 32-bit integer lanes (the sums reach ±2^26, past float's exact integers): arithmetic shift
// (toward minus infinity), then 255 at or above 255, 0 below 0.
struct ToRGB8u {
  static constexpr bool kCodes = true;  // blocks from the source codes in integer lanes (lanes::kCodesOf)
  template <class I>
  static I code(I s) {
    I v = s >> 16;
    v = v & ~(v >> 31);                  // negative to 0
    const I over = (255 - v) >> 31;      // all ones above 255
    return (v & ~over) | (over & 255);
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    if constexpr (std::is_same_v<F, float>) {
      const int32_t x = static_cast<int32_t>(in[0]), y = static_cast<int32_t>(in[1]), z = static_cast<int32_t>(in[2]);
      for (int k = 0; k < 3; ++k) {
        const auto& m = XYZToRGB_8u[k];
        out[k] = static_cast<float>(code(m[0] * x + m[1] * y + m[2] * z));
      }
    } else {
      const simd::VI x[3] = {simd::truncToInt32(in[0]), simd::truncToInt32(in[1]), simd::truncToInt32(in[2])};
      simd::VI c[3];
      codes(x, c);
      for (int k = 0; k < 3; ++k) out[k] = simd::toFloat(c[k]);
    }
  }
  static void codes(const simd::VI (&in)[3], simd::VI (&out)[3]) {
    for (int k = 0; k < 3; ++k) {
      const auto& m = XYZToRGB_8u[k];
      out[k] = code(m[0] * in[0] + m[1] * in[1] + m[2] * in[2]);
    }
  }
};

// The 16-bit rows: eight pixels at a time through the vector form of XYZ16's arithmetic (the same sums,
// limits by the same comparisons, truncation), the per-pixel form for the rest.
template <class T, bool Forward, int Ch>
StatusCode xyz16(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi) {
  using lanes::F4;
  using lanes::I4;
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  const intptr_t sd = rowDistance<T>(ss), dd = rowDistance<T>(ds);
  const auto& m = Forward ? RGBToXYZ : XYZToRGB;
  constexpr int32_t off = XYZ16<T, Forward>::off;
  for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) {
    intptr_t i = 0;
    for (; i + 8 <= roi.width; i += 8) {
      F4 c[2][3];
      lanes::gather16<T, Ch>(s + i * Ch, c);
      // The two groups as one register where the integer lanes are that wide.
      constexpr int G = simd::kIntBytes == 32 ? 2 : 1;
      using V = simd::Vec<float, 16 * G>;
      I4 codes[2][3];
      for (int b = 0; b < 2 / G; ++b) {
        V in[3];
        for (int q = 0; q < 3; ++q) {
          F4 parts[G];
          for (int j = 0; j < G; ++j) parts[j] = c[b * G + j][q];
          in[q] = lanes::join<4 * G>(parts);
        }
        for (int k = 0; k < 3; ++k) {
          const auto v = simd::truncToInt32(simd::minOf(simd::maxOf(dot3(m[k], in[0], in[1], in[2]), V{}), V{} + 65535.0f)) - off;
          codes[b * G][k] = lanes::group<0>(v);
          if constexpr (G == 2) codes[b * G + 1][k] = lanes::group<1>(v);
        }
      }
      lanes::scatter16<T, Ch>(d + i * Ch, codes);
    }
    rowKernel(s + i * Ch, d + i * Ch, roi.width - i, Ch, Ch, XYZ16<T, Forward>{});
  }
  return StatusOk;
}

// The three-channel 32f inverse rows with 16-byte registers: four pixels a step by the matrix's columns
// laid out for the output registers (columns3.h), each output the per-pixel form's sums in their order and
// its limits by the same instructions; the rest of a row by the lanes form. 1.10-1.14 times as fast as the
// lanes form's channel split and join there. (The forward form, whose Z lanes alone are limited, ran 0.8
// times as fast by a select of its limited lanes and keeps the lanes form.)
StatusCode xyzToRGB32fC3(const float* s, int32_t ss, float* d, int32_t ds, Size2D roi) {
  if constexpr (simd::kFloatBytes != 16) {
    return lanes::frameEntry<ToRGB32f>(s, ss, d, ds, roi, 3);
  } else {
    using columns3::F4;
    const StatusCode st = checkFrame(s, d, roi);
    if (st != StatusOk) return st;
    const intptr_t sd = rowDistance<float>(ss), dd = rowDistance<float>(ds);
    const columns3::Columns<3> cols(XYZToRGB);
    const F4 one = F4{} + 1.0f;
    for (int32_t y = 0; y < roi.height; ++y, s = advance(s, sd), d = advance(d, dd)) {
      const intptr_t i = columns3::rows(s, d, roi.width, [&](auto j, const F4 (&v)[3]) {
        constexpr int J = decltype(j)::value;
        const F4(&c)[3] = cols.c[J];
        using columns3::operandOf;
        const F4 sum = (c[0] * operandOf<J, 0>(v) + c[1] * operandOf<J, 1>(v)) + c[2] * operandOf<J, 2>(v);
        return simd::minOf(one, simd::maxOf(F4{}, sum));
      });
      if (i < roi.width)
        lanes::convertRow<ToRGB32f, 3, 3>(lanes::Side<const float>{{s + 3 * i, s + 3 * i + 1, s + 3 * i + 2, nullptr}},
                                          lanes::Side<float>{{d + 3 * i, d + 3 * i + 1, d + 3 * i + 2, nullptr}},
                                          static_cast<int32_t>(roi.width - i));
    }
    return StatusOk;
  }
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

// The 8u and 32f forms are written over lanes: blocks of pixels in vector lanes, the same arithmetic per pixel
// for the rest of a row.
WYQ_COLOR_LANES_C3_AC4(wyqiRGBToXYZ_8u, Wyq8u, ToXYZ8u)
WYQ_COLOR_LANES_C3_AC4(wyqiXYZToRGB_8u, Wyq8u, ToRGB8u)
#define WYQ_XYZ_16(NAME, T, FWD)                                                                              \
  extern "C" StatusCode WYQ_FN(NAME##_C3R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {            \
    return xyz16<T, FWD, 3>(s, ss, d, ds, r);                                                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_C3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_AC4R)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {           \
    return xyz16<T, FWD, 4>(s, ss, d, ds, r);                                                               \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_AC4R);
WYQ_XYZ_16(wyqiRGBToXYZ_16u, Wyq16u, true)
WYQ_XYZ_16(wyqiXYZToRGB_16u, Wyq16u, false)
WYQ_XYZ_16(wyqiRGBToXYZ_16s, Wyq16s, true)
WYQ_XYZ_16(wyqiXYZToRGB_16s, Wyq16s, false)
WYQ_COLOR_LANES_C3_AC4(wyqiRGBToXYZ_32f, Wyq32f, ToXYZ32f)
extern "C" StatusCode WYQ_FN(wyqiXYZToRGB_32f_C3R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  return xyzToRGB32fC3(s, ss, d, ds, r);
}
WYQ_CHECK_SIGNATURE(wyqiXYZToRGB_32f_C3R);
extern "C" StatusCode WYQ_FN(wyqiXYZToRGB_32f_AC4R)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {
  return lanes::frameEntry<ToRGB32f>(s, ss, d, ds, r, 4);
}
WYQ_CHECK_SIGNATURE(wyqiXYZToRGB_32f_AC4R);
