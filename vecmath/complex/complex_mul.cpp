// Complex multiplication dst[i] = src1[i] * src2[i] and multiplication by the conjugate
// dst[i] = src1[i] * conj(src2[i]), single (32fc) and double (64fc) precision.
//
// With a = p + iq and b = r + is, the product is (pr - qs) + i(qr + ps); multiplication by the conjugate
// is the product with s negated, and is computed exactly so (negating s changes no rounding, since every
// step is symmetric under a change of sign), so one body serves both functions.
//
// 32fc HA: the four products are exact in double; each part is one rounding to double and one to float.
// 64fc HA: each part is evaluated from exact partial products of three-piece splits with compensated
//          sums (exact value rounded once, except within about 2^-106 of a midpoint).
// EP:      plain products in the element precision; lanes whose difference or sum lost more than 10
//          (32fc) or 20 (64fc) bits to cancellation, and NaN lanes, are recomputed by the fallback.
// Elements with an infinite or NaN part, and in 64fc HA every part outside 2^-459 <= |x| < 2^510.5, go
// to the fallback, whose rules (zero operand, NaN, boxing of infinite operands) are below. Only the HA
// kernels report, as WarnOverflow, an element of finite parts whose product overflows.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using simd::unfused;

template <class C>
struct Parts;
template <>
struct Parts<Wyq32fc> {
  using R = float;
};
template <>
struct Parts<Wyq64fc> {
  using R = double;
};

// ---- 64fc: the compensated evaluation of one line x*y ± u*v -------------------------------------------

// The rounding error of P = x*y from the exact piece products, added in this order.
inline double productError(double x, double y, double P) {
  const Split3 a = split3(x), b = split3(y);
  double e = a.p1 * b.p1 - P;
  e = a.p1 * b.p2 + e;
  e = a.p2 * b.p1 + e;
  e = a.p1 * b.p3 + e;
  e = a.p2 * b.p2 + e;
  e = a.p3 * b.p1 + e;
  e = a.p2 * b.p3 + e;
  e = a.p3 * b.p2 + e;
  e = a.p3 * b.p3 + e;
  return e;
}

// x*y - u*v (Sub) or x*y + u*v as H + T: H the sum of the rounded difference and the error terms' sum,
// T what is left. The line's value rounded is H + T.
template <bool Sub>
inline DD line(double x, double y, double u, double v) {
  const double P = unfused(x * y), Q = unfused(u * v);
  const double D = Sub ? P - Q : P + Q;
  const double eP = productError(x, y, P), eQ = productError(u, v, Q);
  const double E = Sub ? eP - eQ : eP + eQ;
  const double g = P - D;
  const double e2 = Sub ? (P - (D + g)) + (g - Q) : (P - (D + g)) + (Q + g);
  const double g2 = eP - E;
  const double e3 = Sub ? (eP - (E + g2)) + (g2 - eQ) : (eP - (E + g2)) + (eQ + g2);
  const double H = D + E;
  const double e1 = (D - H) + E;
  return {H, e1 + (e2 + e3)};
}

// A line whose parts are finite, non-zero and of any magnitude: significands and exponents apart, a
// product more than 2^79 smaller than the other dropped, the value rounded once into the double range.
template <bool Sub>
inline double scaledLine(double x, double y, double u, double v) {
  int ex, ey, eu, ev;
  const double mx = frexp1(x, ex), my = frexp1(y, ey), mu = frexp1(u, eu);
  double mv = frexp1(v, ev);
  const int E1 = ex + ey, E2 = eu + ev;
  DD r;
  int E;
  if (E1 > E2 + 79) {
    r = line<Sub>(mx, my, 0.0, 0.0), E = E1;
  } else if (E2 > E1 + 79) {
    r = line<Sub>(0.0, 0.0, mu, mv), E = E2;
  } else {
    mv = mv * pow2(E2 - E1);  // exact: the difference is at most 79
    r = line<Sub>(mx, my, mu, mv), E = E1;
  }
  if (r.h == 0) return 0.0;  // an exact cancellation of two non-zero products is +0
  return roundScaled(r.h, r.l, E);
}

// A line with a zero part in one of its products: the other product rounded once, keeping its sign when
// it rounds to zero; two zero products combine by IEEE rules.
template <bool Sub>
inline double lineWithZero(double x, double y, double u, double v) {
  const bool firstZero = x == 0 || y == 0, secondZero = u == 0 || v == 0;
  const double P = unfused(x * y), Q = unfused(u * v);
  if (firstZero && secondZero) return Sub ? P - Q : P + Q;
  if (firstZero) return Sub ? -Q : Q;
  return P;
}

// The fallback's own range for the unscaled evaluation: biased exponents 0x234 to 0x5FC.
inline bool inFallbackRange(double x) {
  const uint64_t f = (bitsOf(x) >> 52) & 0x7FF;
  return f >= 0x234 && f <= 0x5FC;
}

// ---- the fallback rules (vcmul_cout_rare, vzmul_cout_rare and the conjugate forms) ---------------------

// Rule 1 for finite parts.
inline void finiteProduct(float p, float q, float r, float s, float* out) {
  const double P = p, Q = q, R = r, S = s;  // the products of widened floats are exact
  out[0] = static_cast<float>(unfused(P * R) - unfused(Q * S));
  out[1] = static_cast<float>(unfused(P * S) + unfused(Q * R));
}
inline void finiteProduct(double p, double q, double r, double s, double* out) {
  if (p == 0 || q == 0 || r == 0 || s == 0) {
    out[0] = lineWithZero<true>(p, r, q, s);
    out[1] = lineWithZero<false>(q, r, p, s);
  } else if (inFallbackRange(p) && inFallbackRange(q) && inFallbackRange(r) && inFallbackRange(s)) {
    const DD a = line<true>(p, r, q, s), b = line<false>(q, r, p, s);
    out[0] = a.h + a.l;
    out[1] = b.h + b.l;
  } else {
    out[0] = scaledLine<true>(p, r, q, s);
    out[1] = scaledLine<false>(q, r, p, s);
  }
}

// One element: a = p + iq, b = r + is (s already negated for the conjugate form). Returns the code:
// WarnOverflow for an overflowing product of finite parts when Report, else 0.
template <bool Report, class R>
inline int32_t productRare(R p, R q, R r, R s, R* out) {
  p = quieted(p), q = quieted(q), r = quieted(r), s = quieted(s);  // as a multiplication by 1 would
  if (!isSpecial(p) && !isSpecial(q) && !isSpecial(r) && !isSpecial(s)) {
    finiteProduct(p, q, r, s, out);
    return Report && (isInfinite(out[0]) || isInfinite(out[1])) ? WarnOverflow : 0;
  }
  const R nan = quietNaN<R>();
  const bool aZero = p == 0 && q == 0, bZero = r == 0 && s == 0;
  const bool aInf = isInfinite(p) || isInfinite(q), bInf = isInfinite(r) || isInfinite(s);
  const bool aNaN = isNaN(p) || isNaN(q), bNaN = isNaN(r) || isNaN(s);
  if (aZero || bZero || (!aInf && !bInf) || (aInf && !bInf && bNaN) || (bInf && !aInf && aNaN)) {
    out[0] = nan, out[1] = nan;
    return 0;
  }
  const R P = aInf ? box(p) : p, Q = aInf ? box(q) : q, Rr = bInf ? box(r) : r, S = bInf ? box(s) : s;
  const R inf = positiveInfinity<R>();
  out[0] = inf * (P * Rr - Q * S);
  out[1] = inf * (P * S + Q * Rr);
  return 0;
}

// ---- the kernels, as members of the masked loop ---------------------------------------------------------

enum class Level { HA, EP };

template <class C, Level L, bool Conj>
struct MulKernel {
  using R = typename Parts<C>::R;
  using T = C;
  static constexpr int kBlock = sizeof(R) == 4 ? 8 : 4;
  static constexpr int kInputs = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr C kFiller{1, 1};
  static R sOf(const C& b) { return Conj ? -b.im : b.im; }

  // EP: the products in the element precision; a lane is sent when a cancelled product pair leaves
  // |re| <= |Pii| * 2^-10 (2^-20), or |im| <= |Pri| * 2^-10, NaN comparisons counting as sent.
  static bool cancelled(const C& a, const C& b, R re, R im) {
    const R scale = sizeof(R) == 4 ? R(0x1p-10) : R(0x1p-20);
    const R pii = unfused(a.im * sOf(b)), pri = unfused(a.re * sOf(b));
    const R absPii = withBits<R>(magOf(pii)), absPri = withBits<R>(magOf(pri));
    const R absRe = withBits<R>(magOf(re)), absIm = withBits<R>(magOf(im));
    return !(absPii * scale < absRe) || !(absPri * scale < absIm);
  }

  static void compute(const C* a, const C* b, C* out) {
    for (int j = 0; j < kBlock; ++j) {
      const R p = a[j].re, q = a[j].im, r = b[j].re, s = sOf(b[j]);
      if (L == Level::EP) {
        const R prr = unfused(p * r), pii = unfused(q * s), pir = unfused(q * r), pri = unfused(p * s);
        out[j].re = prr - pii;
        out[j].im = pir + pri;
      } else if (sizeof(R) == 4) {
        R o[2];
        finiteProduct(p, q, r, s, o);
        out[j].re = o[0], out[j].im = o[1];
      } else {
        const DD x = line<true>(p, r, q, s), y = line<false>(q, r, p, s);
        out[j].re = static_cast<R>(x.h + x.l);
        out[j].im = static_cast<R>(y.h + y.l);
      }
    }
  }

  // 64fc HA fast range: 0x23400000 <= (upper word AND 0x7FFFFFFF) <= 0x5FD6A09D for each part, tested
  // as ((upper AND 0x7FFFFFFF) - 0xA3400000) > 0xBC96A09D signed meaning out of range.
  static bool outOfRange(double x) {
    const uint32_t hw = static_cast<uint32_t>(bitsOf(x) >> 32) & 0x7FFFFFFFu;
    return static_cast<int32_t>(hw - 0xA3400000u) > static_cast<int32_t>(0xBC96A09Du);
  }
  static bool outOfRange(float) { return false; }

  static uint32_t specialMask(const C* a, const C* b, const C* out) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j) {
      bool send;
      if (L == Level::EP)
        send = cancelled(a[j], b[j], out[j].re, out[j].im);
      else if (sizeof(R) == 4)
        send = isSpecial(out[j].re) || isSpecial(out[j].im);
      else
        send = outOfRange(a[j].re) || outOfRange(a[j].im) || outOfRange(b[j].re) || outOfRange(b[j].im);
      m |= static_cast<uint32_t>(send) << j;
    }
    return m;
  }

  static int32_t rare(const C* a, const C* b, C* slot) {
    R o[2];
    const int32_t code = productRare<L == Level::HA>(a->re, a->im, b->re, sOf(*b), o);
    slot->re = o[0], slot->im = o[1];
    return code;
  }
};

template <class C, Level L, bool Conj>
StatusCode mulKernel(const ErrorSink& sink, const char* name, const C* a, const C* b, C* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, a, b, d, d);
  runMasked<MulKernel<C, L, Conj>>(frame, a, b, d, len);
  return frame.status();
}

}  // namespace
}  // namespace vm

#define WYQ_VM_COMPLEX_MUL(kernel, C, L, conj, text)                             \
  StatusCode kernel(const vm::ErrorSink& k, const C* a, const C* b, C* d, int32_t n) { \
    return vm::mulKernel<C, vm::Level::L, conj>(k, text, a, b, d, n);           \
  }
WYQ_VM_COMPLEX_MUL(own_wyqs_cMul_R4HAynn, Wyq32fc, HA, false, "Mul 32fc HA")
WYQ_VM_COMPLEX_MUL(own_wyqs_cMul_R4EPnnn, Wyq32fc, EP, false, "Mul 32fc EP")
WYQ_VM_COMPLEX_MUL(own_wyqs_cMulByConj_R4HAynn, Wyq32fc, HA, true, "MulByConj 32fc HA")
WYQ_VM_COMPLEX_MUL(own_wyqs_cMulByConj_R4EPnnn, Wyq32fc, EP, true, "MulByConj 32fc EP")
WYQ_VM_COMPLEX_MUL(own_wyqs_zMul_R4HAynn, Wyq64fc, HA, false, "Mul 64fc HA")
WYQ_VM_COMPLEX_MUL(own_wyqs_zMul_R4EPnnn, Wyq64fc, EP, false, "Mul 64fc EP")
WYQ_VM_COMPLEX_MUL(own_wyqs_zMulByConj_R4HAynn, Wyq64fc, HA, true, "MulByConj 64fc HA")
WYQ_VM_COMPLEX_MUL(own_wyqs_zMulByConj_R4EPnnn, Wyq64fc, EP, true, "MulByConj 64fc EP")
#undef WYQ_VM_COMPLEX_MUL

WYQ_NS_END

WYQ_VM_EXPORT(cMul)
WYQ_VM_EXPORT(cMulByConj)
WYQ_VM_EXPORT(zMul)
WYQ_VM_EXPORT(zMulByConj)
