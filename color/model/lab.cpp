// CIE Lab relative to the D65 white of the XYZ matrices, from linear RGB or BGR and back; packed 8u, 8u
// to 16u, 32f, and planar 32f and 64f with one step per plane. The entries walk their rows in bytes.
//
// Forward: XYZ with each sum started from the B term, normalised by the white, f(t) the cube root above
// 0.008856 (the double power's single from cube_root.h; the 64f form and the 16-bit L keep the double
// power itself) and the CIE linear segment at or below it (a NaN takes the linear segment). Inverse: the cube for every L (there is no
// linear segment, so Lab black returns as a dark grey), then the XYZ-to-RGB matrix. Every pixel divides
// exactly, in every column (the float white ratios by products that give the quotients' singles,
// tables.h). The 8-bit results of both inverse forms round by adding 0.5 before the
// truncation (without it Lab white from 16 bits would come back as (254, 255, 254)).
#include <type_traits>

#include "color/model/cube_root.h"
#include "color/model/frame.h"
#include "color/model/lanes.h"
#include "color/model/tables.h"
#include "simd/first_nan_add.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace color {
namespace {

constexpr float kThreshold = 0.008856f;
constexpr double kThird = 1.0 / 3.0;
// The 8u L code is defined with (L·255) / 100; the product by the single nearest 1/100 gives the same code
// for every one of the 2^24 inputs (the all-inputs test checks each), at a multiply instead of a division.
constexpr float kHundredth = 1.0f / 100.0f;

template <class F>
inline F fwdSum(const float (&m)[3], F r, F g, F b) {
  return (m[2] * b + m[1] * g) + m[0] * r;
}
// The same with the written order of each addition kept where two NaNs meet (the first one's survives):
// the 32f rows and their pixels alike, whatever operand order the compiler would choose for either.
template <class F>
inline F fwdSumInOrder(const float (&m)[3], F r, F g, F b) {
  return simd::addKeepingFirstNaN(simd::addKeepingFirstNaN(m[2] * b, m[1] * g), m[0] * r);
}

inline float lin(float t) { return 7.787f * t + 0.137931034f; }
// The single-precision forms call it with t at most 1 (32f, after the limit) or just above 1 (8u).
inline float cie(float t) { return t > kThreshold ? cubeRootNarrow(t) : lin(t); }
inline float atMostOne(float t) { return t > 1.0f ? 1.0f : t; }

// Forward in single precision: Lab of (r, g, b) for the 8u (Scale8) or the float white.
template <bool Scale8>
inline void toLab(float r, float g, float b, float& L, float& a, float& bb, bool doubleL = false) {
  float x, y, z, xn, yn, zn;
  if (Scale8) {
    x = fwdSum(RGBToXYZ[0], r, g, b), y = fwdSum(RGBToXYZ[1], r, g, b), z = fwdSum(RGBToXYZ[2], r, g, b);
    xn = x / 242.366f, yn = y / 255.0f, zn = z / 277.632f;
  } else {
    x = fwdSumInOrder(RGBToXYZ[0], r, g, b), y = fwdSumInOrder(RGBToXYZ[1], r, g, b);
    z = fwdSumInOrder(RGBToXYZ[2], r, g, b);
    xn = atMostOne(static_cast<float>(static_cast<double>(x) * kOverWhiteX));
    yn = atMostOne(y);
    zn = atMostOne(static_cast<float>(static_cast<double>(z) * kOverWhiteZ));
  }
  const float fx = cie(xn), fz = cie(zn);
  float fy;
  if (yn > kThreshold && doubleL) {
    // The 16-bit L keeps the double root: 116·p − 16 in double, rounded once (p from cube_root.h, whose
    // singles of p and of 116·p − 16 are the double power's for every yn of 8-bit sources).
    const double p = cubeRootWide(yn);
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

// The forward of toLab over a block of pixels in float lanes, each case computed and chosen per lane; the
// cube root's lanes that take the linear segment (NaN included) root something else, discarded: for 8u
// sources the threshold (the maximum instruction gives the second operand for those, and t itself for
// every lane whose root is kept; no blend and no mask register), for float sources 1.
template <bool Scale8, bool DoubleL = false>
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
    xn = simd::narrow(lo * kOverWhiteX, hi * kOverWhiteX);
    simd::widen(z, lo, hi);
    zn = simd::narrow(lo * kOverWhiteZ, hi * kOverWhiteZ);
    xn = lanes::sel(xn > 1.0f, one, xn), yn = lanes::sel(y > 1.0f, one, y), zn = lanes::sel(zn > 1.0f, one, zn);
  }
  const auto root = [&](VF t, VF& f) {
    const auto m = t > kThreshold;
    // (The 32f forms keep the select: with the maximum their loop compiled 4 % slower.)
    const VF arg = Scale8 ? lanes::maxOf(t, VF{} + kThreshold) : lanes::sel(m, t, one);
    f = lanes::sel(m, cubeRootNarrow(arg), 7.787f * t + 0.137931034f);
    return m;
  };
  VF fx, fy, fz;
  root(xn, fx), root(zn, fz);
  if constexpr (DoubleL) {
    const auto my = yn > kThreshold;
    VD p[2];
    cubeRootWide(lanes::maxOf(yn, VF{} + kThreshold), p);
    fy = lanes::sel(my, simd::narrow(p[0], p[1]), 7.787f * yn + 0.137931034f);
    L = lanes::sel(my, simd::narrow(116.0 * p[0] - 16.0, 116.0 * p[1] - 16.0), 903.3f * yn);
  } else {
    const auto my = root(yn, fy);
    L = lanes::sel(my, 116.0f * fy - 16.0f, 903.3f * yn);
  }
  a = (fx - fy) * 500.0f;
  bb = (fy - fz) * 200.0f;
}

// The forward forms over lanes: 8u sources to 8u codes (Is8u), to 16u codes (Is8u and To16), or float to
// float; the codes as integer-valued floats.
template <int Rpos, bool Is8u, bool To16 = false>
struct ToLabCv {
  static void run(const float (&in)[3], float (&out)[3]) {
    toLab<Is8u>(in[Rpos], in[1], in[2 - Rpos], out[0], out[1], out[2], To16);
    code(out);
  }
  static void run(const simd::VF (&in)[3], simd::VF (&out)[3]) {
    toLabLanes<Is8u, To16>(in[Rpos], in[1], in[2 - Rpos], out[0], out[1], out[2]);
    code(out);
  }
  template <class F>
  static void code(F (&v)[3]) {
    if constexpr (To16) {
      // Every 8-bit input gives codes within 0 … 65535.
      v[0] = lanes::truncF((v[0] * 65535.0f) / 100.0f);
      v[1] = lanes::truncF((v[1] + 128.0f) * 255.0f);
      v[2] = lanes::truncF((v[2] + 128.0f) * 255.0f);
    } else if constexpr (Is8u) {
      code8u(v);
    }
  }
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    run(in, out);
  }
  // Every 8-bit input gives codes within 0 … 255 (a 42 … 226, b 20 … 222).
  template <class F>
  static void code8u(F (&v)[3]) {
    v[0] = lanes::truncF((v[0] * 255.0f) * kHundredth + 0.5f);
    v[1] = lanes::truncF(v[1] + 128.5f);
    v[2] = lanes::truncF(v[2] + 128.5f);
  }
};


// The 8u and 32f forward forms over a row in stages (lanes::stagedRow): the ratios to the white (and for
// 8u Y' again, for L), then f of each ratio (the cube root or the linear segment), then L, a and b, for 8u
// the codes of code8u truncated once to the integer lanes the scatter packs. Each lane runs the
// operations of toLabLanes in its order, so the bits are the same.
template <int Rpos, bool Is8u, class Root = NarrowRoot>
struct StagedLab {
  using VF = simd::VF;
  using Pixel = ToLabCv<Rpos, Is8u>;
  static constexpr int kStreams = 4, kMapped = 3;
  static void first(const VF (&in)[3], VF (&t)[4]) {
    const VF r = in[Rpos], g = in[1], b = in[2 - Rpos];
    if constexpr (Is8u) {
      const VF x = fwdSum(RGBToXYZ[0], r, g, b), y = fwdSum(RGBToXYZ[1], r, g, b), z = fwdSum(RGBToXYZ[2], r, g, b);
      t[0] = x / 242.366f, t[1] = y / 255.0f, t[2] = z / 277.632f;
    } else {
      const VF x = fwdSumInOrder(RGBToXYZ[0], r, g, b), y = fwdSumInOrder(RGBToXYZ[1], r, g, b),
               z = fwdSumInOrder(RGBToXYZ[2], r, g, b);
      const VF one = simd::splat<VF>(1.0f);
      simd::VD lo, hi;
      simd::widen(x, lo, hi);
      const VF xn = simd::narrow(lo * kOverWhiteX, hi * kOverWhiteX);
      simd::widen(z, lo, hi);
      const VF zn = simd::narrow(lo * kOverWhiteZ, hi * kOverWhiteZ);
      // The limit by the minimum instruction, which gives its second operand where either is NaN.
      t[0] = lanes::minOf(one, xn), t[1] = lanes::minOf(one, y), t[2] = lanes::minOf(one, zn);
    }
    t[3] = t[1];
  }
  // The discarded root of a lane on the linear segment (NaN included) is the threshold's.
  static void start(VF v, VF& p, VF& q) { Root::start(lanes::maxOf(v, VF{} + kThreshold), p, q); }
  static VF finish(VF v, VF p, VF q) {
    const VF root = Root::finish(lanes::maxOf(v, VF{} + kThreshold), p, q);
    return lanes::sel(v > kThreshold, root, 7.787f * v + 0.137931034f);
  }
  // 8u: the codes from approximate roots (cube_root.h: quickStart, then quickFinish, within 11 units of
  // 2^-24 of the narrowed root, in every rounding mode) where they are certain; a lane on the linear
  // segment takes its exact value, and L's branch is Y' itself, exact. With each f within 6.6e-7 of its
  // exact value (f at most 1.0001), the sums and products of last (each rounded either way, up to a unit
  // in the last place apart) put the value truncated for a within 7.4e-4 of the exact one, for b within
  // 3.1e-4 and for L within 2.9e-4, and the value plus or minus a margin above that (by more than its own
  // rounding) lies on either side of the exact one: where the codes of both agree in every lane they are
  // the exact codes. Otherwise (the margins span 0.32 % of a code's unit in all, so about that share of
  // pixels, 1.3 % of 4-lane registers and 2.5 % of 8-lane ones) the register takes the exact map.
  static constexpr bool kBounded = Is8u;
  static VF quickStart(VF v) { return cubeRootQuickStart(lanes::maxOf(v, VF{} + kThreshold)); }
  static VF quickFinish(VF v, VF w) { return cubeRootQuickFinish(lanes::maxOf(v, VF{} + kThreshold), w); }
  static VF exact(VF v) {
    VF p, q;
    start(v, p, q);
    return finish(v, p, q);
  }
  static bool bounded(const VF (&v)[4], const VF (&root)[3], simd::VI (&codes)[3]) {
    VF f[3];
    for (int k = 0; k < 3; ++k) f[k] = lanes::sel(v[k] > kThreshold, root[k], 7.787f * v[k] + 0.137931034f);
    const VF L = lanes::sel(v[3] > kThreshold, 116.0f * f[1] - 16.0f, 903.3f * v[3]);
    const VF a = (f[0] - f[1]) * 500.0f, b = (f[1] - f[2]) * 200.0f;
    const VF c[3] = {(L * 255.0f) * kHundredth + 0.5f, a + 128.5f, b + 128.5f};
    constexpr float kMargin[3] = {4e-4f, 8e-4f, 4e-4f};
    simd::VI other[3];
    for (int k = 0; k < 3; ++k) {
      codes[k] = simd::truncToInt32(c[k] + kMargin[k]);
      other[k] = simd::truncToInt32(c[k] - kMargin[k]);
    }
    return sameCodes(codes, other);
  }
  template <class O>
  static void last(const VF (&f)[4], O (&out)[3]) {
    const VF L = lanes::sel(f[3] > kThreshold, 116.0f * f[1] - 16.0f, 903.3f * f[3]);
    const VF a = (f[0] - f[1]) * 500.0f, b = (f[1] - f[2]) * 200.0f;
    if constexpr (Is8u) {
      out[0] = simd::truncToInt32((L * 255.0f) * kHundredth + 0.5f);
      out[1] = simd::truncToInt32(a + 128.5f);
      out[2] = simd::truncToInt32(b + 128.5f);
    } else {
      out[0] = L, out[1] = a, out[2] = b;
    }
  }
};
using ToRGBLab32f = ToLabCv<0, false>;
using ToBGRLab8u16u = ToLabCv<2, true, true>;

// Inverse in single precision over a lane type F: XYZ of (L, a, b) scaled by (sx, sy, sz), then the
// matrix; `half` is the rounding term the 8-bit forms add to the first product.
template <class F>
inline void fromLab(F L, F a, F b, float sx, float sy, float sz, float half, F (&o)[3]) {
  const F fy = (L + 16.0f) / 116.0f;
  const F fx = a / 500.0f + fy;
  const F fz = fy - lanes::term(b / 200.0f);
  const F x = ((sx * fx) * fx) * fx, y = ((sy * fy) * fy) * fy, z = ((sz * fz) * fz) * fz;
  for (int i = 0; i < 3; ++i)
    o[i] = half != 0.0f ? ((XYZToRGB[i][0] * x + half) + XYZToRGB[i][1] * y) + XYZToRGB[i][2] * z
                        : (XYZToRGB[i][0] * x + XYZToRGB[i][1] * y) + XYZToRGB[i][2] * z;
}

// The inverse forms over lanes: 8u codes (Src 8), 16u codes (Src 16), both to 8u (a byte is the value
// truncated, 255 at or above 255, 0 at or below 0 and for NaN), or float to float (Src 32).
template <int Rpos, int Src>
struct FromLabCv {
  // 32f three-channel rows in the rotated pixel order where it pays (lanes::kRotatedRows): 64 x 64 and
  // 640 x 480 1.15-1.17x.
  static constexpr bool kRotated = lanes::kRotatedRows;
  template <class F>
  static void run(const F (&in)[3], F (&out)[3]) {
    F o[3];
    if constexpr (Src == 32) {
      fromLab(in[0], in[1], in[2], 0.950456f, 1.0f, 1.08875394f, 0.0f, o);
    } else {
      if constexpr (Src == 8)
        fromLab((in[0] * 100.0f) / 255.0f, in[1] - 128.0f, in[2] - 128.0f, 242.366f, 255.0f, 277.632f, 0.5f, o);
      else
        fromLab((in[0] * 100.0f) / 65535.0f, in[1] / 255.0f - 128.0f, in[2] / 255.0f - 128.0f, 242.366f, 255.0f,
                277.632f, 0.5f, o);
      for (F& v : o) v = lanes::truncLimit(v, 0.0f, 255.0f);
    }
    out[Rpos] = o[0];
    out[1] = o[1];
    out[2 - Rpos] = o[2];
  }
};

using FromRGBLab8u = FromLabCv<0, 8>;
using FromBGRLab8u = FromLabCv<2, 8>;
using FromBGRLab16u8u = FromLabCv<2, 16>;
using FromRGBLab32f = FromLabCv<0, 32>;
using FromBGRLab32f = FromLabCv<2, 32>;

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

// The packed forms written over lanes: blocks of pixels in vector lanes, the same arithmetic per pixel
// for the rest of a row. The entries walk their rows in bytes.
template <class Cv, class S, class D>
StatusCode packedLab(const S* s, int32_t ss, D* d, int32_t ds, Size2D roi) {
  const StatusCode st = checkFrame(s, d, roi);
  if (st != StatusOk) return st;
  const intptr_t sd = rowDistance<S>(ss, true), dd = rowDistance<D>(ds, true);
  for (int32_t y = 0; y < roi.height; ++y, s = image::advance(s, sd), d = image::advance(d, dd))
    lanes::convertRow<Cv, 3, 3>(lanes::Side<const S>{{s, s + 1, s + 2, nullptr}},
                                lanes::Side<D>{{d, d + 1, d + 2, nullptr}}, roi.width);
  return StatusOk;
}

// Planar: each plane its own step, in bytes at pointer width.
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
    if constexpr (sizeof(T) == 4) {
      // The lane walker counts a row in int32: wide rows go in parts.
      using Cv = std::conditional_t<Forward, ToRGBLab32f, FromRGBLab32f>;
      constexpr intptr_t kPart = intptr_t{1} << 30;
      for (intptr_t x = 0; x < roi.width; x += kPart)
        lanes::convertRow<Cv, 1, 1>(lanes::Side<const T>{{p[0] + x, p[1] + x, p[2] + x, nullptr}},
                                    lanes::Side<T>{{q[0] + x, q[1] + x, q[2] + x, nullptr}},
                                    static_cast<int32_t>(roi.width - x < kPart ? roi.width - x : kPart));
    } else {
      for (intptr_t i = 0; i < roi.width; ++i) {
        T o[3];
        if constexpr (Forward)
          toLab64(p[0][i], p[1][i], p[2][i], o[0], o[1], o[2]);
        else
          fromLab64(p[0][i], p[1][i], p[2][i], o);
        q[0][i] = o[0], q[1][i] = o[1], q[2][i] = o[2];
      }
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

#define WYQ_LAB(NAME, S, D, CV)                                                                               \
  extern "C" StatusCode WYQ_FN(NAME)(const S* s, int32_t ss, D* d, int32_t ds, Size2D r) {                  \
    return packedLab<CV>(s, ss, d, ds, r);                                                                  \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
#define WYQ_LAB_STAGED(NAME, T, ...)                                                                           \
  extern "C" StatusCode WYQ_FN(NAME)(const T* s, int32_t ss, T* d, int32_t ds, Size2D r) {                  \
    return lanes::stagedEntry<__VA_ARGS__>(s, ss, d, ds, r);                                                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LAB_STAGED(wyqiRGBToLab_8u_C3R, Wyq8u, StagedLab<0, true>)
WYQ_LAB_STAGED(wyqiBGRToLab_8u_C3R, Wyq8u, StagedLab<2, true>)
// The 32f rows: the root's division-free form where the caller rounds to nearest.
#define WYQ_LAB_STAGED_32F(NAME, RPOS)                                                                        \
  extern "C" StatusCode WYQ_FN(NAME)(const Wyq32f* s, int32_t ss, Wyq32f* d, int32_t ds, Size2D r) {        \
    using Near = StagedLab<RPOS, false, NearestRoot>;                                                       \
    return lanes::stagedEntryByMode<Near, StagedLab<RPOS, false>>(s, ss, d, ds, r);                          \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_LAB_STAGED_32F(wyqiRGBToLab_32f_C3R, 0)
WYQ_LAB_STAGED_32F(wyqiBGRToLab_32f_C3R, 2)
WYQ_LAB(wyqiBGRToLab_8u16u_C3R, Wyq8u, Wyq16u, ToBGRLab8u16u)
WYQ_LAB(wyqiLabToRGB_8u_C3R, Wyq8u, Wyq8u, FromRGBLab8u)
WYQ_LAB(wyqiLabToBGR_8u_C3R, Wyq8u, Wyq8u, FromBGRLab8u)
WYQ_LAB(wyqiLabToBGR_16u8u_C3R, Wyq16u, Wyq8u, FromBGRLab16u8u)
WYQ_LAB(wyqiLabToRGB_32f_C3R, Wyq32f, Wyq32f, FromRGBLab32f)
WYQ_LAB(wyqiLabToBGR_32f_C3R, Wyq32f, Wyq32f, FromBGRLab32f)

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
