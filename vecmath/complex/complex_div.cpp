// Complex division dst[i] = src1[i] / src2[i], single (32fc) and double (64fc) precision: a + ib over
// c + id is ((ac + bd) + i(bc - ad)) / (c^2 + d^2).
//
// 32fc HA: widened to double, where the products are exact; a reciprocal of the squared modulus and two
//          products, each part narrowed once. Lanes with an infinite or NaN narrowed part go to the
//          fallback, which recomputes the element with true divisions or by the special-value rules.
// 32fc EP: in float with the processor's reciprocal estimate of the squared modulus (about 12 bits), no
//          special handling: IEEE results of that formula throughout.
// 64fc HA: elements whose parts all lie in 2^-459 <= |x| < 2^471.25 are divided in double-double
//          arithmetic (numerators and modulus from exact products, the quotient refined twice) and
//          rounded once; the others go to the fallback, which does the same on significands and applies
//          the exponents at the end, so zeros, subnormals and huge parts still give the rounded quotient.
// 64fc EP: the plain double formula with one division, no special handling.
// Only the HA kernels report, as WarnOverflow, a quotient of finite operands with an infinite part.
#include <stdint.h>

#include "simd/first_nan_add.h"
#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using simd::unfused;

// ---- the fallback rules (vcdiv_cout_rare, vzdiv_cout_rare) ---------------------------------------------

// Rule 1, single precision: true divisions in double, each part narrowed once.
inline void finiteQuotient(float a, float b, float c, float d, float* out) {
  const double A = a, B = b, C = c, D = d;
  const double den = unfused(D * D) + unfused(C * C);
  out[0] = static_cast<float>((unfused(B * D) + unfused(A * C)) / den);
  out[1] = static_cast<float>((unfused(B * C) - unfused(D * A)) / den);
}

// One line x*y ± u*v of any finite parts as a significand pair and an exponent: value = (h + l) * 2^E.
// Zero factors drop their product; a product more than 2^79 below the other is dropped. Returns false
// when the line is an exact zero.
template <bool Sub>
inline bool scaledPair(double x, double y, double u, double v, DD& r, int& E) {
  const bool first = x != 0 && y != 0, second = u != 0 && v != 0;
  if (!first && !second) return false;
  int ex = 0, ey = 0, eu = 0, ev = 0;
  const double mx = first ? frexp1(x, ex) : 0, my = first ? frexp1(y, ey) : 0;
  const double mu = second ? frexp1(u, eu) : 0, mv = second ? frexp1(v, ev) : 0;
  const int E1 = ex + ey, E2 = eu + ev;
  if (!second || (first && E1 > E2 + 79)) {
    r = twoProd(mx, my), E = E1;
  } else if (!first || E2 > E1 + 79) {
    r = twoProd(mu, mv), E = E2;
    if (Sub) r = ddNeg(r);
  } else {
    const DD q = twoProd(mu, mv * pow2(E2 - E1));  // exact scaling: at most 79 binades
    r = ddAdd(twoProd(mx, my), Sub ? ddNeg(q) : q), E = E1;
  }
  return r.h != 0;
}

// A numerator that is exactly zero: two zero products combine by IEEE rules, an exact cancellation of
// non-zero products is +0 (the divisor is positive).
template <bool Sub>
inline double zeroNumerator(double x, double y, double u, double v) {
  if ((x == 0 || y == 0) && (u == 0 || v == 0))
    return Sub ? unfused(x * y) - unfused(u * v) : unfused(x * y) + unfused(u * v);
  return 0.0;
}

// Rule 1, double precision: re = (b d + a c) / den, im = (b c - d a) / den.
inline void finiteQuotient(double a, double b, double c, double d, double* out) {
  // Zero-initialised only to quiet the compiler: the first call always sets den and ed (c, d not both
  // zero), and num and en are read only where their call succeeded.
  DD den{}, num{};
  int ed = 0, en = 0;
  scaledPair<false>(c, c, d, d, den, ed);
  if (scaledPair<false>(b, d, a, c, num, en)) {
    const DD q = ddDiv(num, den);
    out[0] = roundScaled(q.h, q.l, en - ed);
  } else {
    out[0] = zeroNumerator<false>(b, d, a, c);
  }
  if (scaledPair<true>(b, c, d, a, num, en)) {
    const DD q = ddDiv(num, den);
    out[1] = roundScaled(q.h, q.l, en - ed);
  } else {
    out[1] = zeroNumerator<true>(b, c, d, a);
  }
}

template <class R>
inline int32_t quotientRare(R a, R b, R c, R d, R* out) {
  const R nan = quietNaN<R>(), inf = positiveInfinity<R>();
  const bool abFinite = !isSpecial(a) && !isSpecial(b);
  const bool cdFinite = !isSpecial(c) && !isSpecial(d);
  const bool abInf = isInfinite(a) || isInfinite(b);
  if (abFinite && cdFinite && !(c == 0 && d == 0)) {
    finiteQuotient(a, b, c, d, out);
    return isInfinite(out[0]) || isInfinite(out[1]) ? WarnOverflow : 0;
  }
  if (c == 0 && d == 0) {
    if ((a == 0 && b == 0) || (!abInf && (isNaN(a) || isNaN(b)))) {
      out[0] = nan, out[1] = nan;
    } else {
      const R s = signedLike(inf, c);
      out[0] = a * s, out[1] = b * s;
    }
    return 0;
  }
  if (isInfinite(c) || isInfinite(d)) {
    if (!abFinite) {
      out[0] = nan, out[1] = nan;
      return 0;
    }
    const R bc = box(c), bd = box(d);
    // Both boxes ±1 and both dividend parts large: scaled down first so that the sums cannot overflow.
    const unsigned big = sizeof(R) == 4 ? 0xCF : 0x795;
    const int shift = sizeof(R) == 4 ? 23 : 52;
    const auto exp = [&](R x) { return static_cast<unsigned>((bitsOf(x) & Bits<R>::kAbs) >> shift); };
    if (bc != 0 && bd != 0 && exp(a) > big && exp(b) > big) {
      const R down = sizeof(R) == 4 ? R(0x1p-48) : R(0x1p-106);
      a = a * down, b = b * down;
    }
    out[0] = R(0) * (unfused(a * bc) + unfused(b * bd));
    out[1] = R(0) * (unfused(b * bc) - unfused(a * bd));
    return 0;
  }
  if (isNaN(c) || isNaN(d) || !abInf) {  // rules 4 and 6
    out[0] = nan, out[1] = nan;
    return 0;
  }
  const R ba = box(a), bb = box(b);  // rule 5: an infinite dividend over a finite non-zero divisor
  out[0] = inf * (unfused(ba * c) + unfused(bb * d));
  out[1] = inf * (unfused(bb * c) - unfused(ba * d));
  return 0;
}

// ---- the kernels ------------------------------------------------------------------------------------------

// 32fc HA: blocks of eight, every lane through the widened formula; lanes with a special narrowed part
// go to the fallback.
struct DivSingleHA {
  using T = Wyq32fc;
  static constexpr int kBlock = 8, kInputs = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq32fc kFiller{1, 1};
  static void compute(const T* x, const T* y, T* out) {
    for (int j = 0; j < kBlock; ++j) {
      const double a = x[j].re, b = x[j].im, c = y[j].re, d = y[j].im;
      const double r = 1.0 / (unfused(c * c) + unfused(d * d));
      out[j].re = static_cast<float>((unfused(c * a) + unfused(d * b)) * r);
      out[j].im = static_cast<float>((unfused(c * b) - unfused(a * d)) * r);
    }
  }
  static uint32_t specialMask(const T*, const T*, const T* out) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j) m |= static_cast<uint32_t>(isSpecial(out[j].re) || isSpecial(out[j].im)) << j;
    return m;
  }
  static int32_t rare(const T* x, const T* y, T* slot) {
    float o[2];
    const int32_t code = quotientRare(x->re, x->im, y->re, y->im, o);
    slot->re = o[0], slot->im = o[1];
    return code;
  }
};

// 32fc EP: the estimate's formula in float, sixteen elements a block, no special lanes.
struct DivSingleEP {
  using T = Wyq32fc;
  static constexpr int kBlock = 16, kInputs = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq32fc kFiller{1, 1};
  static void compute(const T* x, const T* y, T* out) {
    using V = simd::VF;
    alignas(32) float den[kBlock], r[kBlock];
    for (int j = 0; j < kBlock; ++j) den[j] = unfused(y[j].re * y[j].re) + unfused(y[j].im * y[j].im);
    for (int j = 0; j < kBlock; j += simd::Lanes<V>::kN) simd::store(r + j, simd::rcpEstimate(simd::load<V>(den + j)));
    for (int j = 0; j < kBlock; ++j) {
      const float a = x[j].re, b = x[j].im, c = y[j].re, d = y[j].im;
      out[j].re = r[j] * (unfused(c * a) + unfused(d * b));
      out[j].im = r[j] * (unfused(c * b) - unfused(d * a));
    }
  }
  static uint32_t specialMask(const T*, const T*) { return 0; }
  static int32_t rare(const T*, const T*, T*) { return 0; }
};

// 64fc HA fast range on the upper words: 0x23400000 <= (hw AND 0x7FFFFFFF) <= 0x5D6306FD.
inline bool divOutOfRange(double x) {
  const uint32_t hw = static_cast<uint32_t>(bitsOf(x) >> 32) & 0x7FFFFFFFu;
  return hw - 0x23400000u > 0x5D6306FDu - 0x23400000u;
}

struct DivDoubleHA {
  using T = Wyq64fc;
  static constexpr int kBlock = 4, kInputs = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq64fc kFiller{1, 1};
  static void compute(const T* x, const T* y, T* out) {
    for (int j = 0; j < kBlock; ++j) {
      const double a = x[j].re, b = x[j].im, c = y[j].re, d = y[j].im;
      const DD den = ddAdd(twoProd(c, c), twoProd(d, d));
      const DD p = ddAdd(twoProd(a, c), twoProd(b, d));
      const DD q = ddAdd(twoProd(b, c), ddNeg(twoProd(a, d)));
      out[j].re = ddDiv(p, den).h;
      out[j].im = ddDiv(q, den).h;
    }
  }
  static uint32_t specialMask(const T* x, const T* y) {
    uint32_t m = 0;
    for (int j = 0; j < kBlock; ++j)
      m |= static_cast<uint32_t>(divOutOfRange(x[j].re) || divOutOfRange(x[j].im) || divOutOfRange(y[j].re) ||
                                 divOutOfRange(y[j].im))
           << j;
    return m;
  }
  static int32_t rare(const T* x, const T* y, T* slot) {
    double o[2];
    const int32_t code = quotientRare(x->re, x->im, y->re, y->im, o);
    slot->re = o[0], slot->im = o[1];
    return code;
  }
};

// 64fc EP: every product and sum in its written order (r = 1/(c c + d d), re = r (c a + d b),
// im = r (c b - d a)), so that where two operands are NaN the left one's NaN survives in every build; the
// compiler would otherwise swap the operands of commutative operations from build to build. The parts are
// split into a re and an im register per pair of registers of elements (in a within-half lane order the
// results are put back from), so each operation runs on whole registers.
struct DivDoubleEP {
  using T = Wyq64fc;
  static constexpr int kBlock = 8, kInputs = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr Wyq64fc kFiller{1, 1};
  static void compute(const T* x, const T* y, T* out) {
    using V = simd::VD;
    using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
    constexpr int kN = simd::Lanes<V>::kN;  // doubles a register: two registers hold kN elements
    static_assert(kBlock % kN == 0, "whole register pairs");
    // The re parts (even lanes) and im parts (odd lanes) of two registers, within each 128-bit half.
    const auto parts = [](auto p, auto q, auto& re, auto& im) {  // generic: only one branch is instantiated
      if constexpr (kN == 4) {
        re = __builtin_shufflevector(p, q, 0, 4, 2, 6), im = __builtin_shufflevector(p, q, 1, 5, 3, 7);
      } else {
        re = __builtin_shufflevector(p, q, 0, 2), im = __builtin_shufflevector(p, q, 1, 3);
      }
    };
    for (int j = 0; j < kBlock; j += kN) {
      V a, b, c, d;
      parts(simd::load<V>(x + j), simd::load<V>(x + j + kN / 2), a, b);
      parts(simd::load<V>(y + j), simd::load<V>(y + j + kN / 2), c, d);
      const V r = simd::splat<V>(1.0) / addKeepingFirstNaN(c * c, d * d);
      const V re = mulKeepingFirstNaN(r, addKeepingFirstNaN(mulKeepingFirstNaN(c, a), mulKeepingFirstNaN(d, b)));
      const V im = mulKeepingFirstNaN(r, mulKeepingFirstNaN(c, b) - mulKeepingFirstNaN(d, a));
      V lo, hi;  // the same shuffles put the parts back in element order
      parts(re, im, lo, hi);
      simd::store(out + j, lo);
      simd::store(out + j + kN / 2, hi);
    }
  }
  static uint32_t specialMask(const T*, const T*) { return 0; }
  static int32_t rare(const T*, const T*, T*) { return 0; }
};

template <class K>
StatusCode divKernel(const ErrorSink& sink, const char* name, const typename K::T* a, const typename K::T* b,
                     typename K::T* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, a, b, d, d);
  runMasked<K>(frame, a, b, d, len);
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_cDiv_R4HAynn(const vm::ErrorSink& k, const Wyq32fc* a, const Wyq32fc* b, Wyq32fc* d, int32_t n) {
  return vm::divKernel<vm::DivSingleHA>(k, "Div 32fc HA", a, b, d, n);
}
StatusCode own_wyqs_cDiv_R4EPnnn(const vm::ErrorSink& k, const Wyq32fc* a, const Wyq32fc* b, Wyq32fc* d, int32_t n) {
  return vm::divKernel<vm::DivSingleEP>(k, "Div 32fc EP", a, b, d, n);
}
StatusCode own_wyqs_zDiv_R2HAynn(const vm::ErrorSink& k, const Wyq64fc* a, const Wyq64fc* b, Wyq64fc* d, int32_t n) {
  return vm::divKernel<vm::DivDoubleHA>(k, "Div 64fc HA", a, b, d, n);
}
StatusCode own_wyqs_zDiv_R4EPnnn(const vm::ErrorSink& k, const Wyq64fc* a, const Wyq64fc* b, Wyq64fc* d, int32_t n) {
  return vm::divKernel<vm::DivDoubleEP>(k, "Div 64fc EP", a, b, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(cDiv)
WYQ_VM_EXPORT(zDiv)
