// Phase (argument) of complex data in [-pi, pi], from two arrays of parts or interleaved elements.
//
// Single precision (float and 16-bit sources, the latter converted exactly): with a = |re|, b = |im|, the
// quotient q = min/max (max 0 replaced by 2, so that q is 0) by a reciprocal estimate refined by one Newton
// step; atan q = q (1 + c1 t + c2 t^2 + c3 t^3) / (1 + d1 t + d2 t^2 + d3 t^3), t = q^2, divided the same
// way; pi/2 - atan q where b > a, pi - theta where the sign bit of re is set, and the sign bit of im copied
// on. So (+0, +-0) gives +-0, (-0, +-0) +-pi, an infinite or NaN part NaN. The result lies within 6e-7 of
// the angle (the rational approximation and the two refined reciprocals; the estimates' last bits, and so
// the results', differ between processor makers).
//
// Double precision: t = min/max by a true division, atan t = t - t P(s) / Q(s) (s = t^2, degree 5 over 5),
// 1/Q from the single-precision estimate refined by two Newton steps (about 2^-45 of it remains, so
// results lie within 5e-15 relative and their last bits follow the processor's estimate); the same
// quadrant rules. Elements with a zero or non-finite re, or a non-finite im, take the special-value table
// of phaseSpecial.
//
// 16-bit results theta 2^-sf: sf 0 to 2 and -28 to -1 the single-precision phase scaled by the float 2^-sf,
// rounded to nearest even and saturated; from sf 3 on every result is 0 (|theta| / 8 < 1/2); below -28 the
// double-precision scalar arctangent, rounded to float, scaled, rounded half away from zero and saturated.
#include "frame/fpenv.h"
#include "signal/arith/arith_rows.h"
#include "signal/math/scalar_math.h"
#include "signal/power/entries.h"
#include "signal/power/lanes.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using power::bitsF;

template <class V>
inline V phaseFloat(V re, V im) {
  using simd::splat;
  const V a = simd::absBits(re), b = simd::absBits(im);
  const auto swap = a < b;
  V den = simd::select(swap, b, a);
  const V num = simd::select(swap, a, b);
  den = simd::select(den == V{}, splat<V>(2.0f), den);
  V r = simd::rcpEstimate(den);
  r = r * (splat<V>(2.0f) - den * r);
  const V q = num * r, t = q * q;
  const V p = q * (splat<V>(1.0f) +
                   t * (splat<V>(bitsF(0x3f8f63d4)) + t * (splat<V>(bitsF(0x3e8f9e4b)) + t * splat<V>(bitsF(0x3c0c443b)))));
  const V d = splat<V>(1.0f) +
              t * (splat<V>(bitsF(0x3fba0e7d)) + t * (splat<V>(bitsF(0x3f10a5df)) + t * splat<V>(bitsF(0x3d48c6ab))));
  V rd = simd::rcpEstimate(d);
  rd = rd * (splat<V>(2.0f) - d * rd);
  V th = p * rd;
  th = simd::select(swap, splat<V>(1.5707964f) - th, th);
  th = simd::selectBySign(re, splat<V>(3.1415927f) - th, th);
  return simd::orSign(th, im);
}

constexpr double kPi = 3.141592653589793, kHalfPi = 1.5707963267948966;

// The marked elements of the double kernel.
double phaseSpecial(double re, double im) {
  const double sgn = simd::bitsOf(im) >> 63 ? -1.0 : 1.0;
  const double nan = simd::doubleOf(0x7ff8000000000000ull);
  if (re != re || im != im) return nan;
  if (re == 0) {
    if (im == 0) return simd::bitsOf(re) >> 63 ? sgn * kPi : im;
    return sgn * kHalfPi;
  }
  if (re == __builtin_inf() || re == -__builtin_inf()) {
    const bool imInf = im == __builtin_inf() || im == -__builtin_inf();
    if (re > 0) return imInf ? sgn * 0.7853981633974483 : 0.0;
    return imInf ? sgn * 2.356194490192345 : sgn * kPi;
  }
  return sgn * kHalfPi;  // re finite and non-zero, im infinite
}

template <class V>
inline V phaseDouble(V re, V im, uint32_t& marked) {
  using simd::splat;
  const V inf = splat<V>(__builtin_inf());
  const V a0 = simd::absBits(re), b0 = simd::absBits(im);
  const auto mark = (re == V{}) | ~(a0 < inf) | ~(b0 < inf);
  marked = simd::signBits(mark);
  const V one = splat<V>(1.0);
  const V a = simd::select(mark, one, a0), b = simd::select(mark, one, b0);
  const auto swap = a < b;
  const V t = simd::select(swap, a, b) / simd::select(swap, b, a), s = t * t;
  const V p = splat<V>(8.623069998289055e-16) +
              s * (splat<V>(0.10446061975454465) +
                   s * (splat<V>(0.18615749847026156) +
                        s * (splat<V>(0.10477690485043023) +
                             s * (splat<V>(0.020223169232592816) + s * splat<V>(0.0009414835173563631)))));
  const V q = splat<V>(0.3133818592645407) +
              s * (splat<V>(0.7465016109179713) +
                   s * (splat<V>(0.62792517112745) +
                        s * (splat<V>(0.22195595522024278) +
                             s * (splat<V>(0.030253417424014557) + s * splat<V>(0.001063583575029237)))));
  V y = simd::rcpEstimateViaFloat(q);
  y = y * (splat<V>(2.0) - q * y);
  y = y * (splat<V>(2.0) - q * y);
  V th = t - t * (p * y);
  th = simd::select(swap, splat<V>(kHalfPi) - th, th);
  th = simd::select(re < V{}, splat<V>(kPi) - th, th);
  return simd::orSign(th, im);
}

// Whole registers, then the last partial one; the marked lanes of each are redone one at a time. With a
// magnitude destination each register's magnitudes are stored beside its phases.
void phase64Row(const Wyq64f* re, const Wyq64f* im, Wyq64f* dst, size_t n, Wyq64f* magn = nullptr) {
  using V = power::FReg<double>;
  constexpr size_t N = simd::Lanes<V>::kN;
  auto fixMarked = [&](size_t i, V x, V y, uint32_t marked) {
    while (marked) {
      const int j = __builtin_ctz(marked);
      marked &= marked - 1;
      dst[i + j] = phaseSpecial(x[j], y[j]);
    }
  };
  size_t i = 0;
  for (; i + N <= n; i += N) {
    const V x = simd::load<V>(re + i), y = simd::load<V>(im + i);
    uint32_t marked;
    if (magn) simd::store(magn + i, power::magnitudeOf(x, y));
    simd::store(dst + i, phaseDouble(x, y, marked));
    if (marked) fixMarked(i, x, y, marked);
  }
  if (i < n) {
    const int r = static_cast<int>(n - i);
    const V x = simd::loadPartial<V>(re + i, r), y = simd::loadPartial<V>(im + i, r);
    uint32_t marked;
    if (magn) simd::storePartial(magn + i, power::magnitudeOf(x, y), r);
    simd::storePartial(dst + i, phaseDouble(x, y, marked), r);
    fixMarked(i, x, y, marked & simd::allLanes(r));
  }
}

// The single-precision phase of 16-bit sources into float blocks; out(x, i, count) takes each block.
template <class Src, class Out>
inline void phase16Blocks(const Src& s, size_t n, Out out) {
  power::stagedBlocks<Wyq32f>(
      n,
      [&](Wyq32f* re, Wyq32f* im, size_t i, size_t count) {
        for (size_t j = 0; j < count; ++j) {
          re[j] = static_cast<Wyq32f>(s.reOf(i + j));
          im[j] = static_cast<Wyq32f>(s.imOf(i + j));
        }
      },
      [&](Wyq32f* re, Wyq32f* im, size_t i, size_t count) {
        power::laneZip(re, im, re, count, [](auto x, auto y) { return phaseFloat(x, y); });
        out(re, i, count);
      });
}

template <class Src>
void phase16Scaled(const Src& s, size_t n, Wyq16s* dst, int32_t sf) {
  if (sf >= 3) {
    zeroFill(dst, n);
  } else if (sf >= -28) {
    const auto env = FpEnvGuard::rounding(0);
    const float k = bitsF(static_cast<uint32_t>(127 - sf) << 23);
    phase16Blocks(s, n, [&](const Wyq32f* th, size_t i, size_t count) {
      for (size_t j = 0; j < count; ++j) {
        const float v = th[j] * k;  // |v| <= pi 2^28, inside the int32 range
        dst[i + j] = satTo<Wyq16s>(simd::toInt32(v));
      }
    });
  } else {
    // 2^-sf as a float, held at 2^127 beyond: every non-zero phase saturates long before.
    const float k = bitsF(static_cast<uint32_t>(127 + (sf < -127 ? 127 : -sf)) << 23);
    for (size_t i = 0; i < n; ++i) {
      const float v = static_cast<float>(wyqsAtan2One(s.imOf(i), s.reOf(i))) * k;
      const float r = v < 0 ? v - 0.5f : v + 0.5f;
      dst[i] = r > 32767.0f ? Wyq16s(32767) : r < -32768.0f ? Wyq16s(-32768) : static_cast<Wyq16s>(static_cast<int32_t>(r));
    }
  }
}

}  // namespace

void ownsPhase_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* dst, int32_t len) {
  power::laneZip(re, im, dst, static_cast<size_t>(len), [](auto x, auto y) { return phaseFloat(x, y); });
}
void ownsPhase_32fc(const Wyq32fc* src, Wyq32f* dst, int32_t len) {
  power::stagedBlocks<Wyq32f>(
      static_cast<size_t>(len), [&](Wyq32f* re, Wyq32f* im, size_t i, size_t count) { power::splitParts(src + i, re, im, count); },
      [&](Wyq32f* re, Wyq32f* im, size_t i, size_t count) {
        power::laneZip(re, im, dst + i, count, [](auto x, auto y) { return phaseFloat(x, y); });
      });
}
void ownsCartToPolar_32f(const Wyq32f* re, const Wyq32f* im, Wyq32f* magn, Wyq32f* phase, size_t n) {
  using V = power::FReg<Wyq32f>;
  constexpr size_t N = simd::Lanes<V>::kN;
  size_t i = 0;
  for (; i + N <= n; i += N) {
    const V x = simd::load<V>(re + i), y = simd::load<V>(im + i);
    simd::store(magn + i, power::magnitudeOf(x, y));
    simd::store(phase + i, phaseFloat(x, y));
  }
  if (i < n) {
    const int r = static_cast<int>(n - i);
    const V x = simd::loadPartial<V>(re + i, r), y = simd::loadPartial<V>(im + i, r);
    simd::storePartial(magn + i, power::magnitudeOf(x, y), r);
    simd::storePartial(phase + i, phaseFloat(x, y), r);
  }
}
void ownsCartToPolar_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* magn, Wyq64f* phase, size_t n) {
  phase64Row(re, im, phase, n, magn);
}
void ownsPhase_64f(const Wyq64f* re, const Wyq64f* im, Wyq64f* dst, int32_t len) {
  phase64Row(re, im, dst, static_cast<size_t>(len));
}
void ownsPhase_64fc(const Wyq64fc* src, Wyq64f* dst, int32_t len) {
  power::stagedBlocks<Wyq64f>(
      static_cast<size_t>(len), [&](Wyq64f* re, Wyq64f* im, size_t i, size_t count) { power::splitParts(src + i, re, im, count); },
      [&](Wyq64f* re, Wyq64f* im, size_t i, size_t count) { phase64Row(re, im, dst + i, count); });
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;
using power::Interleaved;
using power::TwoArrays;

namespace {

// Copies each float block of the 16-bit phase to the destination.
template <class Src>
StatusCode phase16s32f(const Src& s, Wyq32f* dst, size_t n) {
  phase16Blocks(s, n, [&](const Wyq32f* th, size_t i, size_t count) { __builtin_memcpy(dst + i, th, count * sizeof(Wyq32f)); });
  return StatusOk;
}

}  // namespace

WYQ_POWER_PARTS(wyqsPhase_32f, Wyq32f, Wyq32f, (ownsPhase_32f(srcRe, srcIm, dst, len), StatusOk))
WYQ_POWER_ELEMS(wyqsPhase_32fc, Wyq32fc, Wyq32f, (ownsPhase_32fc(src, dst, len), StatusOk))
WYQ_POWER_PARTS(wyqsPhase_64f, Wyq64f, Wyq64f, (ownsPhase_64f(srcRe, srcIm, dst, len), StatusOk))
WYQ_POWER_ELEMS(wyqsPhase_64fc, Wyq64fc, Wyq64f, (ownsPhase_64fc(src, dst, len), StatusOk))
WYQ_POWER_PARTS(wyqsPhase_16s32f, Wyq16s, Wyq32f, phase16s32f(TwoArrays<Wyq16s>{srcRe, srcIm}, dst, n))
WYQ_POWER_ELEMS(wyqsPhase_16sc32f, Wyq16sc, Wyq32f, phase16s32f(Interleaved<Wyq16sc>{src}, dst, n))
WYQ_POWER_PARTS_SFS(wyqsPhase_16s_Sfs, Wyq16s, Wyq16s,
                    (phase16Scaled(TwoArrays<Wyq16s>{srcRe, srcIm}, n, dst, scaleFactor), StatusOk))
WYQ_POWER_ELEMS_SFS(wyqsPhase_16sc_Sfs, Wyq16sc, Wyq16s, (phase16Scaled(Interleaved<Wyq16sc>{src}, n, dst, scaleFactor), StatusOk))
