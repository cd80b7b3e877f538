// Triangle wave: period 2 pi in phase, +h at phase 0, falling over d = pi + a to -h and rising over
// l = pi - a back to +h (a the asymmetry). Complex forms pair it with the same wave (2 pi + d) / 2 ahead,
// the upward zero crossing, so that a symmetric wave behaves like (cos, sin).
//
// Samples come from stepping: the value advances by a fixed slope per sample and an overshoot past a peak
// or trough is reflected into the next segment (or, when the step crosses the whole next segment, carried
// one period on). The 64f forms at high frequencies evaluate each sample's phase directly instead. All of it
// in double; the samples are stored truncated (16s), rounded (32f) or as they are.
//
// An asymmetry of exactly -pi leaves no falling segment (d = 0): the wave rises from -h to +h and drops
// back at once, a sawtooth. Its reflection would be 0 * inf, so the jump to the next period takes its place,
// and the direct evaluation uses the rising line at phase 0.
#include <stdint.h>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;

template <class E>
inline E store(double v) {
  if constexpr (std::is_same_v<E, Wyq16s>) return static_cast<E>(static_cast<int32_t>(v));  // toward zero
  else return static_cast<E>(v);
}

struct Constants {
  double h, d, l, sf, sr, mf, of, mr, orr, jr, jf;
  Constants(double h_, double freq, double a) : h(h_), d(kPi + a), l(kPi - a) {
    const double u = freq * (kFourPi * h);
    sf = (-u) / d;
    sr = u / l;
    mf = (-l) / d;
    of = h - h * mf;
    mr = (-d) / l;
    orr = h * mr - h;
    jr = kFourPi * h / l;
    jf = kFourPi * h / d;
  }
  void start(double psi, double& v, double& s) const {
    if (psi < d) {
      v = (1.0 - (psi + psi) / d) * h;
      s = sf;
    } else {
      v = (((psi - d) * 2.0) / l - 1.0) * h;
      s = sr;
    }
  }
  // The value after v, with the segment changes.
  void advance(double& v, double& s) const {
    v = v + s;
    if (s > 0) {
      if (v > h) {
        const double r = v * mf + of;
        // NaN (no falling segment) counts as passing the trough too.
        if (!(r >= -h)) {
          v = v - jr;
        } else {
          v = r;
          s = sf;
        }
      }
    } else if (v < -h) {
      const double r = v * mr + orr;
      if (r > h) {
        v = v + jf;
      } else {
        v = r;
        s = sr;
      }
    }
  }
};

// Direct evaluation of count values on two interleaved lanes with phases p[0], p[1], each advancing by step.
template <class E>
void direct(E* dst, int32_t count, const Constants& c, double p0, double p1, double step) {
  const double fallSlope = (-(c.h + c.h)) / c.d, riseSlope = (c.h + c.h) / c.l;
  const double fallIcpt = c.h, riseIcpt = -(c.h * (kTwoPi + c.d)) / c.l;
  double p[2] = {p0, p1};
  for (int32_t i = 0; i < count; ++i) {
    double& q = p[i & 1];
    if (q > kTwoPi) q = q - kTwoPi;
    const bool rising = q > c.d || c.d == 0;
    dst[i] = store<E>(rising ? q * riseSlope + riseIcpt : q * fallSlope + fallIcpt);
    q = q + step;
  }
}

// F the frequency/asymmetry/phase type (float or double), M the magnitude, E the stored part.
template <class E, bool Complex, class F, class M>
StatusCode triangle(E* dst, int32_t len, M magnitude, F rFreq, F asym, F* pPhase) {
  if (!pPhase) return ErrNullPointer;
  if (magnitude <= 0) return ErrTriangleMagnitude;
  if (rFreq < 0 || rFreq >= F(0.5)) return ErrTriangleFreq;
  const double a = asym, phi = *pPhase, freq = rFreq;
  if (a < -kPi || a >= kPi) return ErrTriangleAsym;
  if (phi < 0 || phi >= kTwoPi) return ErrTrianglePhase;
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;

  // Outgoing phase first. A float phase is checked after its rounding: a value that rounds up to 2 pi
  // would make the next call fail its phase check.
  const double t0 = (static_cast<double>(len) * kTwoPi) * freq + phi;
  const double q = wyqsFloorOne(t0 * 0.15915494309189535);
  double t = t0 - q * kTwoPi;
  if (t < 0 || t >= kTwoPi) t = 0;
  const F out = static_cast<F>(t);
  *pPhase = static_cast<double>(out) >= kTwoPi ? F(0) : out;

  const Constants c(static_cast<double>(magnitude), freq, a);
  const double w = freq * kTwoPi;
  double second = phi + (kTwoPi + c.d) * 0.5;  // the imaginary wave's phase
  if constexpr (std::is_same_v<F, double>) {
    const double threshold = Complex ? 0.11 : 0.14;
    if (freq >= threshold) {
      if constexpr (Complex) {
        if (second > kTwoPi) second -= kTwoPi;
        direct(dst, 2 * len, c, phi, second, w);
      } else {
        double p1 = phi + w;
        if (p1 > kTwoPi) p1 -= kTwoPi;
        direct(dst, len, c, phi, p1, (freq * kTwoPi) * 2);
      }
      return StatusOk;
    }
  }
  double v0, s0;
  c.start(phi, v0, s0);
  if constexpr (Complex) {
    if (second >= kTwoPi) second -= kTwoPi;
    double v1, s1;
    c.start(second, v1, s1);
    for (int32_t i = 0; i < len; ++i) {
      dst[2 * i] = store<E>(v0);
      dst[2 * i + 1] = store<E>(v1);
      c.advance(v0, s0);
      c.advance(v1, s1);
    }
  } else {
    for (int32_t i = 0; i < len; ++i) {
      dst[i] = store<E>(v0);
      c.advance(v0, s0);
    }
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_TRIANGLE_ENTRY(T, E, C, F, M)                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsTriangle_##T)(Wyq##T * dst, int32_t len, M magnitude, F rFreq, F asym,   \
                                                 F * pPhase) {                                              \
    return triangle<E, C, F, M>(reinterpret_cast<E*>(dst), len, magnitude, rFreq, asym, pPhase);           \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsTriangle_##T);

WYQ_TRIANGLE_ENTRY(16s, Wyq16s, false, Wyq32f, Wyq16s)
WYQ_TRIANGLE_ENTRY(16sc, Wyq16s, true, Wyq32f, Wyq16s)
WYQ_TRIANGLE_ENTRY(32f, Wyq32f, false, Wyq32f, Wyq32f)
WYQ_TRIANGLE_ENTRY(32fc, Wyq32f, true, Wyq32f, Wyq32f)
WYQ_TRIANGLE_ENTRY(64f, Wyq64f, false, Wyq64f, Wyq64f)
WYQ_TRIANGLE_ENTRY(64fc, Wyq64f, true, Wyq64f, Wyq64f)
