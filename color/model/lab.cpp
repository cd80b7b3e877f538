// CIE Lab relative to the D65 white of the XYZ matrices, from linear RGB or BGR and back; packed 8u, 8u
// to 16u, 32f, and planar 32f and 64f with one step per plane. The entries walk their rows in bytes.
//
// Forward: XYZ with each sum started from the B term, normalised by the white, f(t) the cube root above
// 0.008856 (the double power's single from cube_root.h; the 64f form and the 16-bit L keep the double
// power itself) and the CIE linear segment at or below it (a NaN takes the linear segment). Inverse: the cube for every L (there is no
// linear segment, so Lab black returns as a dark grey), then the XYZ-to-RGB matrix. Every pixel divides
// exactly, in every column. The 8-bit results of both inverse forms round by adding 0.5 before the
// truncation (without it Lab white from 16 bits would come back as (254, 255, 254)).
#include "color/model/cube_root.h"
#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "color/model/tables.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace color {
namespace {

constexpr float kThreshold = 0.008856f;
constexpr double kThird = 1.0 / 3.0;

template <class F>
inline F fwdSum(const float (&m)[3], F r, F g, F b) {
  return (m[2] * b + m[1] * g) + m[0] * r;
}
inline float invSum(const float (&m)[3], float x, float y, float z) { return (m[0] * x + m[1] * y) + m[2] * z; }

inline float lin(float t) { return 7.787f * t + 0.137931034f; }
// The single-precision forms call it with t at most 1 (32f, after the limit) or just above 1 (8u).
inline float cie(float t) { return t > kThreshold ? cubeRootNarrow(t) : lin(t); }
inline float atMostOne(float t) { return t > 1.0f ? 1.0f : t; }

// Forward in single precision: Lab of (r, g, b) for the 8u (Scale8) or the float white.
template <bool Scale8>
inline void toLab(float r, float g, float b, float& L, float& a, float& bb, bool doubleL = false) {
  const float x = fwdSum(RGBToXYZ[0], r, g, b), y = fwdSum(RGBToXYZ[1], r, g, b), z = fwdSum(RGBToXYZ[2], r, g, b);
  float xn, yn, zn;
  if (Scale8) {
    xn = x / 242.366f, yn = y / 255.0f, zn = z / 277.632f;
  } else {
    xn = atMostOne(static_cast<float>(static_cast<double>(x) / 0.950456023));
    yn = atMostOne(y);
    zn = atMostOne(static_cast<float>(static_cast<double>(z) / 1.08875394));
  }
  const float fx = cie(xn), fz = cie(zn);
  float fy;
  if (yn > kThreshold && doubleL) {
    // The 16-bit L keeps the double power: 116·p − 16 in double, rounded once.
    const double p = wyqsPowOne(yn, kThird);
    fy = static_cast<float>(p);
    L = static_cast<float>(116.0 * p - 16.0);
  } else if (yn > kThreshold) {
    fy = cubeRootNarrow(yn);
    L = 116.0f * fy - 16.0f;
  } else {
    fy = lin(yn);
    L = 903.3f * yn;
  }
  a = (fx - fy) * 500.0f;
  bb = (fy - fz) * 200.0f;
}

// The forward of toLab (without the double L) over a block of pixels in float lanes, each case computed and
// chosen per lane; the cube root's lanes that take the linear segment (NaN included) root 1 instead.
template <bool Scale8>
inline void toLabLanes(simd::VF r, simd::VF g, simd::VF b, simd::VF& L, simd::VF& a, simd::VF& bb) {
  using simd::VD;
  using simd::VF;
  const VF x = fwdSum(RGBToXYZ[0], r, g, b), y = fwdSum(RGBToXYZ[1], r, g, b), z = fwdSum(RGBToXYZ[2], r, g, b);
  const VF one = simd::splat<VF>(1.0f);
  VF xn, yn, zn;
  if (Scale8) {
    xn = x / 242.366f, yn = y / 255.0f, zn = z / 277.632f;
  } else {
    VD lo, hi;
    simd::widen(x, lo, hi);
    xn = simd::narrow(lo / 0.950456023, hi / 0.950456023);
    simd::widen(z, lo, hi);
    zn = simd::narrow(lo / 1.08875394, hi / 1.08875394);
    xn = lanes::sel(xn > 1.0f, one, xn), yn = lanes::sel(y > 1.0f, one, y), zn = lanes::sel(zn > 1.0f, one, zn);
  }
  const auto root = [&](VF t, VF& f) {
    const auto m = t > kThreshold;
    f = lanes::sel(m, cubeRootNarrow(lanes::sel(m, t, one)), 7.787f * t + 0.137931034f);
    return m;
  };
  VF fx, fy, fz;
  root(xn, fx), root(zn, fz);
  const auto my = root(yn, fy);
  L = lanes::sel(my, 116.0f * fy - 16.0f, 903.3f * yn);
  a = (fx - fy) * 500.0f;
  bb = (fy - fz) * 200.0f;
}

// The packed 8u and 32f forward forms over lanes (the 8u codes as integer-valued floats).
template <int Rpos, bool Is8u>
struct ToLabCv {
  static void run(const float (&in)[3], float (&out)[3]) {
    toLab<Is8u>(in[Rpos], in[1], in[2 - Rpos], out[0], out[1], out[2]);
    if (Is8u) code8u(out);
  }
  static void run(const simd::VF (&in)[3], simd::VF (&out)[3]) {
    toLabLanes<Is8u>(in[Rpos], in[1], in[2 - Rpos], out[0], out[1], out[2]);
    if (Is8u) code8u(out);
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    run(in, out);
  }
  // Every 8-bit input gives codes within 0 … 255 (a 42 … 226, b 20 … 222).
  template <class F>
  static void code8u(F (&v)[3]) {
    v[0] = lanes::truncF((v[0] * 255.0f) / 100.0f + 0.5f);
    v[1] = lanes::truncF(v[1] + 128.5f);
    v[2] = lanes::truncF(v[2] + 128.5f);
  }
};

using ToRGBLab8u = ToLabCv<0, true>;
using ToBGRLab8u = ToLabCv<2, true>;
using ToRGBLab32f = ToLabCv<0, false>;
using ToBGRLab32f = ToLabCv<2, false>;
struct ToLab8u16u {
  void operator()(const uint8_t* p, uint16_t* q) const {
    float L, a, b;
    toLab<true>(p[2], p[1], p[0], L, a, b, true);
    q[0] = static_cast<uint16_t>(static_cast<int32_t>((L * 65535.0f) / 100.0f));
    q[1] = static_cast<uint16_t>(static_cast<int32_t>((a + 128.0f) * 255.0f));
    q[2] = static_cast<uint16_t>(static_cast<int32_t>((b + 128.0f) * 255.0f));
  }
};
template <int Rpos>
struct ToLab32f {
  void operator()(const float* p, float* q) const { toLab<false>(p[Rpos], p[1], p[2 - Rpos], q[0], q[1], q[2]); }
};

// Inverse in single precision: XYZ of (L, a, b) scaled by (sx, sy, sz), then the matrix; `half` is the
// rounding term the 8-bit forms add to the first product.
inline void fromLab(float L, float a, float b, float sx, float sy, float sz, float half, float (&o)[3]) {
  const float fy = (L + 16.0f) / 116.0f;
  const float fx = a / 500.0f + fy;
  const float fz = fy - b / 200.0f;
  const float x = ((sx * fx) * fx) * fx, y = ((sy * fy) * fy) * fy, z = ((sz * fz) * fz) * fz;
  for (int i = 0; i < 3; ++i)
    o[i] = half != 0.0f ? ((XYZToRGB[i][0] * x + half) + XYZToRGB[i][1] * y) + XYZToRGB[i][2] * z
                        : invSum(XYZToRGB[i], x, y, z);
}
inline uint8_t byteOf(float v) {
  return static_cast<uint8_t>(v >= 255.0f ? 255 : v > 0.0f ? static_cast<int32_t>(v) : 0);
}

template <int Rpos>
struct FromLab8u {
  void operator()(const uint8_t* p, uint8_t* q) const {
    float o[3];
    fromLab((static_cast<float>(p[0]) * 100.0f) / 255.0f, static_cast<float>(p[1] - 128),
            static_cast<float>(p[2] - 128), 242.366f, 255.0f, 277.632f, 0.5f, o);
    q[Rpos] = byteOf(o[0]);
    q[1] = byteOf(o[1]);
    q[2 - Rpos] = byteOf(o[2]);
  }
};
struct FromLab16u8u {
  void operator()(const uint16_t* p, uint8_t* q) const {
    float o[3];
    fromLab((static_cast<float>(p[0]) * 100.0f) / 65535.0f, static_cast<float>(p[1]) / 255.0f - 128.0f,
            static_cast<float>(p[2]) / 255.0f - 128.0f, 242.366f, 255.0f, 277.632f, 0.5f, o);
    q[2] = byteOf(o[0]);
    q[1] = byteOf(o[1]);
    q[0] = byteOf(o[2]);
  }
};
template <int Rpos>
struct FromLab32f {
  void operator()(const float* p, float* q) const {
    float o[3];
    fromLab(p[0], p[1], p[2], 0.950456f, 1.0f, 1.08875394f, 0.0f, o);
    q[Rpos] = o[0];
    q[1] = o[1];
    q[2 - Rpos] = o[2];
  }
};

// Double precision: the forward with the doubles nearest the decimals and the unrounded cube root; the
// inverse with the single-precision coefficients and white widened.
inline void toLab64(double r, double g, double b, double& L, double& a, double& bb) {
  const double x = (0.180423 * b + 0.35758 * g) + 0.412453 * r;
  const double y = (0.072169 * b + 0.71516 * g) + 0.212671 * r;
  const double z = (0.950227 * b + 0.119193 * g) + 0.019334 * r;
  auto one = [](double t) { return t > 1.0 ? 1.0 : t; };
  const double xn = one(x / 0.950456023), yn = one(y), zn = one(z / 1.08875394);
  auto f = [](double t) { return t > 0.008856 ? wyqsPowOne(t, kThird) : 7.787 * t + 16.0 / 116.0; };
  const double fx = f(xn), fy = f(yn), fz = f(zn);
  L = yn > 0.008856 ? 116.0 * fy - 16.0 : 903.3 * yn;
  a = (fx - fy) * 500.0;
  bb = (fy - fz) * 200.0;
}
inline void fromLab64(double L, double a, double b, double (&o)[3]) {
  const double fy = (L + 16.0) / 116.0, fx = a / 500.0 + fy, fz = fy - b / 200.0;
  const double x = ((static_cast<double>(0.950456f) * fx) * fx) * fx, y = (fy * fy) * fy,
               z = ((static_cast<double>(1.08875394f) * fz) * fz) * fz;
  for (int i = 0; i < 3; ++i) {
    const double c0 = XYZToRGB[i][0], c1 = XYZToRGB[i][1], c2 = XYZToRGB[i][2];
    o[i] = (c0 * x + c1 * y) + c2 * z;
  }
}

template <class S, class D, class Px>
StatusCode packedLab(const S* s, int32_t ss, D* d, int32_t ds, Size2D roi, const Px& px) {
  return frameEntry(s, ss, d, ds, roi, 3, 3, px, true);
}

// Planar: each plane its own step, in bytes at pointer width.
// The packed forms written over lanes: blocks of pixels in vector lanes, the same arithmetic per pixel
// for the rest of a row.
template <class Cv, class T>
StatusCode packedLabLanes(const T* s, int32_t ss, T* d, int32_t ds, Size2D roi) {
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  lanes::frameRows<Cv, 3>(s, rowDistance<T>(ss, true), d, rowDistance<T>(ds, true), roi);
  return StatusOk;
}

template <class T, bool Forward>
StatusCode planarLab(const T* const* s, const intptr_t* ss, T* const* d, const intptr_t* ds, Size2D_L roi) {
  if (!s || !d) return ErrNullPointer;
  for (int k = 0; k < 3; ++k)
    if (!s[k]) return ErrNullPointer;
  if (!ss) return ErrNullPointer;
  for (int k = 0; k < 3; ++k)
    if (!d[k]) return ErrNullPointer;
  if (!ds) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  for (intptr_t y = 0; y < roi.height; ++y) {
    const T* p[3];
    T* q[3];
    for (int k = 0; k < 3; ++k) p[k] = image::rowAt(s[k], ss[k], y), q[k] = image::rowAt(d[k], ds[k], y);
    for (intptr_t i = 0; i < roi.width; ++i) {
      T o[3];
      if constexpr (sizeof(T) == 4) {
        float in[3] = {p[0][i], p[1][i], p[2][i]};
        if (Forward) {
          ToLab32f<0>{}(in, o);
        } else {
          FromLab32f<0>{}(in, o);
        }
      } else if constexpr (Forward) {
        toLab64(p[0][i], p[1][i], p[2][i], o[0], o[1], o[2]);
      } else {
        fromLab64(p[0][i], p[1][i], p[2][i], o);
      }
      q[0][i] = o[0], q[1][i] = o[1], q[2][i] = o[2];
    }
  }
  return StatusOk;
}

template <class T, bool Forward>
StatusCode planarLab32(const T* const* s, const int32_t* ss, T* const* d, const int32_t* ds, Size2D roi) {
  if (!ss || !ds) return ErrNullPointer;
  const intptr_t sl[3] = {ss[0], ss[1], ss[2]}, dl[3] = {ds[0], ds[1], ds[2]};
  return planarLab<T, Forward>(s, sl, d, dl, Size2D_L{roi.width, roi.height});
}

}  // namespace
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color;

#define WYQ_LAB(NAME, S, D, PX)                                                                               \
  extern "C" StatusCode WYQ_FN(NAME)(const S* s, int32_t ss, D* d, int32_t ds, Size2D r) {                  \
    return packedLab(s, ss, d, ds, r, PX{});                                                                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_LAB_LANES(NAME, T, CV)                                                                            \
  extern "C" StatusCode WYQ_FN(NAME)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {                  \
    return packedLabLanes<CV>(s, ss, d, ds, r);                                                             \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LAB_LANES(wyqiRGBToLab_8u_C3R, Wyq8u, ToRGBLab8u)
WYQ_LAB_LANES(wyqiBGRToLab_8u_C3R, Wyq8u, ToBGRLab8u)
WYQ_LAB(wyqiBGRToLab_8u16u_C3R, Wyq8u, Wyq16u, ToLab8u16u)
WYQ_LAB_LANES(wyqiRGBToLab_32f_C3R, Wyq32f, ToRGBLab32f)
WYQ_LAB_LANES(wyqiBGRToLab_32f_C3R, Wyq32f, ToBGRLab32f)
WYQ_LAB(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, FromLab8u<0>)
WYQ_LAB(wyqiLabToBGR_8u_C3R, Wyq8u, Wyq8u, FromLab8u<2>)
WYQ_LAB(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, FromLab16u8u)
WYQ_LAB(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, FromLab32f<0>)
WYQ_LAB(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, FromLab32f<2>)

#define WYQ_LAB_PLANAR(NAME, T, FWD)                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_P3R)(const T* const s[3], const int32_t ss[3], T* const d[3],         \
                                           const int32_t ds[3], Size2D r) {                                 \
    return planarLab32<T, FWD>(s, ss, d, ds, r);                                                            \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_P3R);                                                                          \
  extern "C" StatusCode WYQ_FN(NAME##_P3R_L)(const T* const s[3], const intptr_t ss[3], T* const d[3],      \
                                             const intptr_t ds[3], Size2D_L r) {                            \
    return planarLab<T, FWD>(s, ss, d, ds, r);                                                              \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME##_P3R_L);
WYQ_LAB_PLANAR(wyqiRGBToLab_32f, Wyq32f, true)
WYQ_LAB_PLANAR(wyqiLabToRGB_32f, Wyq32f, false)
WYQ_LAB_PLANAR(wyqiRGBToLab_64f, Wyq64f, true)
WYQ_LAB_PLANAR(wyqiLabToRGB_64f, Wyq64f, false)
