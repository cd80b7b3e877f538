// A screen in double lanes for the 32fc hyperbolic and circular sine, cosine and tangent (Sinh, Cosh,
// Tanh, Sin, Cos, Tan): each part of those results is a product (or for the tangents a quotient) of the
// real factors sinh|x|, cosh|x|, sin|y| and cos|y| (with signs), which the complex scalar routines form in
// extended precision and round to double and then to float. Here the four factors are computed in double
// lanes to within kFactorErr of the extended factors those routines use (a bound checked over every float
// argument of the lane ranges by the kernel tests), and each part A to within m |A| of the routine's
// extended value (m = kMargin, or kTanMargin for the tangents). An element passes when A - m |A| and
// A + m |A| round to the same float in both parts: the routines' double, lying between them, rounds to
// that float as well (both roundings are monotonic). Every other element - a
// part rounding close to a float boundary, near or below the float normal range, an argument outside the
// ranges or special, a rounding mode other than to nearest - is left to the scalar routines.
//
// The lanes raise no flag beyond precision: arguments outside the ranges are replaced by 1 before any
// arithmetic, and bounds outside 2^-120 .. 2^116 by 1 and 2 before their narrowing.
#ifndef WYQ_VECMATH_CFUNC_CSCALAR_LANES_H
#define WYQ_VECMATH_CFUNC_CSCALAR_LANES_H

#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace vm {
namespace cs {
namespace lanes {

using simd::VD;
using simd::VF;

// The argument ranges (magnitudes; zero excluded): the hyperbolic argument up to 80 (cosh 80 < 2^116, so
// no product nears the float overflow), the circular one up to 2^20 (the three-part reduction below).
constexpr float kHypMax = 80.0f;
constexpr float kCircMax = 0x1p20f;
// The bound on each factor's relative error against the extended factor, and the margin of the screen:
// 2 kFactorErr + 2^-53 (the double product) + 2^-64 (the extended one) < 2^-45.3 < kMargin.
constexpr double kFactorErr = 0x1p-47;
constexpr double kMargin = 0x1p-44;
// The tangents' parts sh ch / (sh^2 + c^2) and s c / (sh^2 + c^2): a factor's relative error enters at most
// four times, and six roundings in double and five in extended follow: 4 kFactorErr + 6 2^-53 + 5 2^-64
// < 2^-44.9 < kTanMargin.
constexpr double kTanMargin = 0x1p-42;

template <int N>
WYQ_SIMD_INLINE VD horner(const double (&c)[N], VD x) {
  VD s = simd::splat<VD>(c[N - 1]);
  for (int i = N - 2; i >= 0; --i) s = s * x + simd::splat<VD>(c[i]);
  return s;
}

// 1/n! rounded to double, the Taylor coefficients of the exponential, sine and cosine series.
constexpr double kInvFact[20] = {
    0x1p+0,           0x1p+0,           0x1p-1,           0x1.5555555555555p-3, 0x1.5555555555555p-5,
    0x1.1111111111111p-7, 0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-16, 0x1.71de3a556c734p-19,
    0x1.27e4fb7789f5cp-22, 0x1.ae64567f544e4p-26, 0x1.1eed8eff8d898p-29, 0x1.6124613a86d09p-33, 0x1.93974a8c07c9dp-37,
    0x1.ae7f3e733b81fp-41, 0x1.ae7f3e733b81fp-45, 0x1.952c77030ad4ap-49, 0x1.6827863b97d97p-53, 0x1.2f49b46814157p-57};

// 1.5 * 2^52: added to a value below 2^51 in magnitude it leaves the nearest integer in the low bits.
constexpr double kShifter = 0x1.8p52;

// The integer k >= 0 of a shifted value t = k + kShifter, as 64-bit lanes.
WYQ_SIMD_INLINE simd::VQ shiftedInt(VD t) {
  return simd::as<simd::VQ>(t) - simd::as<simd::VQ>(simd::splat<VD>(kShifter));
}

// sinh a and cosh a for 0 <= a <= 80. e^a = 2^k e^r with k the nearest integer of a / ln2 (below 2^7) and
// r = a - k ln2: ln2hi has 40 bits, so k ln2hi is exact and a - k ln2hi cancels exactly; e^r to degree 13
// (|r| <= 0.347, the first omitted term below 2^-57). sinh a below 1 by its odd series to degree 19.
WYQ_SIMD_INLINE void sinhCosh(VD a, VD& sh, VD& ch) {
  const VD shifter = simd::splat<VD>(kShifter);
  const VD t = a * simd::splat<VD>(0x1.71547652b82fep+0) + shifter;
  const VD k = t - shifter;
  const VD r = (a - k * simd::splat<VD>(0x1.62e42fefa4p-1)) - k * simd::splat<VD>(-0x1.8432a1b0e2634p-43);
  static constexpr double kExp[14] = {kInvFact[0], kInvFact[1], kInvFact[2],  kInvFact[3],  kInvFact[4],
                                      kInvFact[5], kInvFact[6], kInvFact[7],  kInvFact[8],  kInvFact[9],
                                      kInvFact[10], kInvFact[11], kInvFact[12], kInvFact[13]};
  const VD scale = simd::as<VD>((shiftedInt(t) + 1023) << 52);
  const VD e = horner(kExp, r) * scale;
  const VD einv = simd::splat<VD>(1.0) / e;
  const VD half = simd::splat<VD>(0.5);
  ch = half * (e + einv);
  static constexpr double kSinhS[9] = {kInvFact[3],  kInvFact[5],  kInvFact[7],  kInvFact[9], kInvFact[11],
                                       kInvFact[13], kInvFact[15], kInvFact[17], kInvFact[19]};
  const VD a2 = a * a;
  const VD small = a + a * (a2 * horner(kSinhS, a2));
  const VD big = half * (e - einv);
  sh = simd::select(a < simd::splat<VD>(1.0), small, big);
}

// sin b and cos b for 0 <= b <= 2^20. k the nearest integer of b 2/pi (below 2^20), r = b - k pi/2 with
// pi/2 in parts of 32, 32 and 53 bits: both products k P1, k P2 are exact, b - k P1 cancels exactly, and
// the two roundings after it are relative to r. Sine to degree 17 and cosine to degree 18 on |r| <= pi/4.
WYQ_SIMD_INLINE void sinCos(VD b, VD& sn, VD& cs) {
  const VD shifter = simd::splat<VD>(kShifter);
  const VD t = b * simd::splat<VD>(0x1.45f306dc9c883p-1) + shifter;
  const VD k = t - shifter;
  const VD r = ((b - k * simd::splat<VD>(0x1.921fb544p+0)) - k * simd::splat<VD>(0x1.0b4611a6p-34)) -
               k * simd::splat<VD>(0x1.3198a2e037073p-69);
  const VD r2 = r * r;
  static constexpr double kSinS[8] = {-kInvFact[3],  kInvFact[5],  -kInvFact[7],  kInvFact[9],
                                      -kInvFact[11], kInvFact[13], -kInvFact[15], kInvFact[17]};
  static constexpr double kCosC[8] = {kInvFact[4],  -kInvFact[6],  kInvFact[8],  -kInvFact[10],
                                      kInvFact[12], -kInvFact[14], kInvFact[16], -kInvFact[18]};
  const VD s = r + r * (r2 * horner(kSinS, r2));
  const VD c = (simd::splat<VD>(1.0) - simd::splat<VD>(0.5) * r2) + (r2 * r2) * horner(kCosC, r2);
  // Quadrant q = k mod 4: sin b = (q odd ? c : s), negative for q = 2, 3; cos b = (q odd ? s : c),
  // negative for q = 1, 2. The selections and signs from bits of k moved to the sign position.
  const simd::VQ q = shiftedInt(t);  // k >= 0
  const VD odd = simd::as<VD>(q << 63);
  const VD signS = simd::as<VD>((q >> 1) << 63);
  const VD signC = simd::as<VD>(((q + 1) >> 1) << 63);
  sn = simd::bitXor(simd::selectBySign(odd, c, s), signS);
  cs = simd::bitXor(simd::selectBySign(odd, s, c), signC);
}

// The screen bounds of a part A (non-zero, sign-carrying): lo, hi = A -+ margin |A|, or 1 and 2 (which
// never round alike) where |A| lies outside 2^-120 .. 2^116.
WYQ_SIMD_INLINE void bounds(VD a, double margin, VD& lo, VD& hi) {
  const VD m = simd::absBits(a);
  const VD inRange = simd::bitAnd(simd::as<VD>(m >= simd::splat<VD>(0x1p-120)),
                                  simd::as<VD>(m <= simd::splat<VD>(0x1p116)));
  const VD d = m * simd::splat<VD>(margin);
  lo = simd::selectBySign(inRange, a - d, simd::splat<VD>(1.0));
  hi = simd::selectBySign(inRange, a + d, simd::splat<VD>(2.0));
}

// Lanes of a float part whose magnitude bits lie in 1 .. limit (non-zero, at most the limit; NaNs and
// infinities excluded), tested on the bits so that no NaN meets a comparison.
WYQ_SIMD_INLINE simd::VI inRange(VF v, float limit) {
  const simd::VI m = simd::as<simd::VI>(v) & 0x7FFFFFFF;
  return (m > 0) & (m <= static_cast<int32_t>(simd::bitsOf(limit)));
}

// Which product forms the parts: the hyperbolic argument is x = re (Sinh, Cosh) or -im (Sin, Cos), the
// circular one y = im or re.
enum class Kind { Sinh, Cosh, Tanh, Sin, Cos, Tan };

// The lanes whose arguments lie in the ranges (all ones), for a register of elements (re, im the parts):
// a register with a lane outside them goes element by element without the screen's work.
template <Kind K>
WYQ_SIMD_INLINE simd::VI inDomain(VF re, VF im) {
  constexpr bool rotated = K == Kind::Sin || K == Kind::Cos || K == Kind::Tan;
  return inRange(rotated ? im : re, kHypMax) & inRange(rotated ? re : im, kCircMax);
}

// One register of elements: re, im the float parts; outRe, outIm the results of the passing lanes;
// returns the lane mask of the passing lanes (all ones in a lane that passes).
template <Kind K>
WYQ_SIMD_INLINE simd::VI screen(VF re, VF im, VF& outRe, VF& outIm) {
  constexpr bool rotated = K == Kind::Sin || K == Kind::Cos || K == Kind::Tan;
  constexpr double margin = K == Kind::Tanh || K == Kind::Tan ? kTanMargin : kMargin;
  const VF hx = rotated ? im : re, cy = rotated ? re : im;
  const simd::VI okX = inRange(hx, kHypMax), okY = inRange(cy, kCircMax);
  const VF one = simd::splat<VF>(1.0f);
  const VF ax = simd::absBits(simd::select(okX, hx, one)), ay = simd::absBits(simd::select(okY, cy, one));
  VD axd[2], ayd[2], sxd[2], syd[2];
  simd::widen(ax, axd[0], axd[1]);
  simd::widen(ay, ayd[0], ayd[1]);
  simd::widen(simd::bitAnd(hx, simd::splat<VF>(-0.0f)), sxd[0], sxd[1]);
  simd::widen(simd::bitAnd(cy, simd::splat<VF>(-0.0f)), syd[0], syd[1]);
  VD lo[2][2], hi[2][2];  // [part][half]
  for (int h = 0; h < 2; ++h) {
    VD sh, ch, sn, cs;
    sinhCosh(axd[h], sh, ch);
    sinCos(ayd[h], sn, cs);
    // sx, sy: the sign bits of the parts the product's sign comes from.
    const VD sx = sxd[h], sy = syd[h];
    VD pr, pi;
    if constexpr (K == Kind::Sinh) {
      pr = simd::bitXor(sh * cs, sx);
      pi = simd::bitXor(ch * sn, sy);
    } else if constexpr (K == Kind::Cosh) {
      pr = ch * cs;
      pi = simd::bitXor(sh * sn, simd::bitXor(sx, sy));
    } else if constexpr (K == Kind::Sin) {  // x = -im: re = cosh|im| sin re, im = sinh|im| cos re
      pr = simd::bitXor(ch * sn, sy);
      pi = simd::bitXor(sh * cs, sx);
    } else if constexpr (K == Kind::Cos) {  // re = cosh|im| cos re, im = -sinh(im) sin(re)
      pr = ch * cs;
      pi = simd::bitXor(sh * sn, simd::bitXor(simd::bitXor(sx, sy), simd::splat<VD>(-0.0)));
    } else {  // tanh x = sh ch / den, tan y = s c / den with den = sh^2 + c^2 (Tan: x = -im, y = re)
      const VD inv = simd::splat<VD>(1.0) / (sh * sh + cs * cs);
      const VD hyp = simd::bitXor((sh * ch) * inv, sx), circ = simd::bitXor((sn * cs) * inv, sy);
      pr = K == Kind::Tanh ? hyp : circ;
      pi = K == Kind::Tanh ? circ : hyp;
    }
    bounds(pr, margin, lo[0][h], hi[0][h]);
    bounds(pi, margin, lo[1][h], hi[1][h]);
  }
  const VF reLo = simd::narrow(lo[0][0], lo[0][1]), reHi = simd::narrow(hi[0][0], hi[0][1]);
  const VF imLo = simd::narrow(lo[1][0], lo[1][1]), imHi = simd::narrow(hi[1][0], hi[1][1]);
  outRe = reLo;
  outIm = imLo;
  // Equal floats of the normal range (ordered, quiet comparisons of non-NaN values).
  const simd::VI same = simd::as<simd::VI>(reLo == reHi) & simd::as<simd::VI>(imLo == imHi);
  return same & okX & okY;
}

}  // namespace lanes
}  // namespace cs
}  // namespace vm
WYQ_NS_END

#endif
