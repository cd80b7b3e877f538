// Principal square root of 64fc data: ROOT1 = sqrt((|x| + |z|) / 2), ROOT2 = |y| / (2 ROOT1); (ROOT1,
// ROOT2) when the sign bit of x is clear, else (ROOT2, ROOT1); the imaginary part takes the sign of y.
//
// Every element with two finite parts, zeros and subnormals included, takes one vector path on mantissas
// in [1, 4) and even integer exponents, in double-double arithmetic, so no intermediate overflows or
// underflows whatever the magnitudes: the parts are scaled to a common exponent, |z| and then
// sqrt(2 (|x| + |z|)) come from an 11-bit seed of 1/sqrt refined by the degree-7 binomial series with exact
// splits (no division, no square-root instruction), and each result part is scaled back and rounded once,
// a subnormal ROOT2 included. Each part carries a relative error of about 2^-62 before that rounding, so
// the results are within one unit in the last place and nearly always correctly rounded. An element with
// an infinite or NaN part takes its value from csqrtSpecial, on the words alone. Nothing is ever reported.
//
// Frame: the x87 word is set to 53-bit precision, rounding to nearest and all masks (the x87 unit is not
// used here); MXCSR gets its six masks only, so the caller's rounding mode, FZ and DAZ stay in force for
// the vector arithmetic.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/root/rsqrt.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

using V = VD;
using Q = Lanes<V>::U;           // uint64 lanes
using L = Lanes<V>::With<int64_t>;

constexpr uint64_t kAbs = 0x7FFFFFFFFFFFFFFFull, kMan = 0x000FFFFFFFFFFFFFull, kOne = 0x3FF0000000000000ull;
// A zero part's exponent: below every non-zero part's (-1074 at least) by more than the 70 binades beyond
// which a smaller term is dropped.
constexpr int64_t kZeroExp = -1176;

inline V pow2(L e) { return as<V>(as<Q>(e + 1023) << 52); }  // 2^e for -1022 <= e <= 1023

// Error-free sums (Knuth's, and Dekker's for |a| >= |b|) and the 26-bit head of Dekker's exact product.
inline void twoSum(V a, V b, V& s, V& e) {
  s = a + b;
  const V bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}
inline void fastTwoSum(V a, V b, V& s, V& e) {
  s = a + b;
  e = b - (s - a);
}
inline V head26(V v) { return as<V>(as<Q>(v) & 0xFFFFFFFFF8000000ull); }

// a * (bh + bl) as a double-double (a = ah + al): the exact product of the heads, the cross products
// added to its error, renormalised.
inline void ddMul(V ah, V al, V bh, V bl, V& h, V& l) {
  const V p = ah * bh;
  const V a1 = head26(ah), a2 = ah - a1, b1 = head26(bh), b2 = bh - b1;
  const V err = (((a1 * b1 - p) + a1 * b2) + a2 * b1) + a2 * b2;
  fastTwoSum(p, err + (ah * bl + al * bh), h, l);
}

// |part| = m 2^E, E even, 1 <= m < 4; a zero part m = 0, E = kZeroExp. A subnormal is scaled by 2^52 first.
inline void normalise(V a, V& m, L& E) {
  const L sub = as<L>((as<Q>(a) >> 52) == 0);
  const V s = select(sub, a * 0x1p52, a);
  const Q b = as<Q>(s);
  const L e = as<L>(b >> 52) - 1023 - (sub & 52);
  const L odd = e & 1;
  const L zero = as<L>(s == 0);
  m = select(zero, V{}, as<V>((b & kMan) | (kOne + as<Q>(odd << 52))));
  E = select(zero, L{} + kZeroExp, e - odd);
}

// The square-root step on a double-double v = vh + vl (1 <= v < 32, or 0 in `zero` lanes, whose seed is
// 0): the 11-bit seed y0 of 1/sqrt(v) from the single-precision estimate of v's 31-bit head, and P with
// y0 (1 + P) = 1/sqrt(v). y0^2 has 22 bits and the head 31, so head * y0^2 and head * y0 are exact.
inline void rootStep(V vh, V vl, L zero, V& y0, V& p, V& v31, V& vr) {
  using F = Vec<float, sizeof(V)>;
  using U = Vec<uint32_t, sizeof(V)>;
  v31 = as<V>(as<Q>(vh) & 0xFFFFFFFFFFC00000ull);
  vr = (vh - v31) + vl;
  const F est = as<F>(as<U>(rsqrtEstimate(narrow(v31, v31))) & 0x7FFFE000u);
  V lo, hi;
  widen(est, lo, hi);
  y0 = select(zero, V{}, lo);
  const V yy = y0 * y0;
  const V t = (v31 * yy - 1.0) + vr * yy;
  p = binomialSeries<7>(t);
}

// sqrt(v) as a double-double: head * y0 (exact) plus y0 vr + v y0 P.
inline void rootOf(V vh, V vl, L zero, V& h, V& l) {
  V y0, p, v31, vr;
  rootStep(vh, vl, zero, y0, p, v31, vr);
  fastTwoSum(v31 * y0, y0 * vr + (vh + vl) * (y0 * p), h, l);
}

// The results of one register of elements with finite parts (other lanes give values nobody uses).
inline void fastPath(V x, V y, V& re, V& im) {
  V mx, my;
  L ex, ey;
  normalise(absBits(x), mx, ex);
  normalise(absBits(y), my, ey);
  // L: the larger part, S the other; s = S scaled to L's exponent, dropped beyond 70 binades.
  const L xLarger = as<L>(ex > ey) | (as<L>(ex == ey) & as<L>(my < mx));
  const V mL = select(xLarger, mx, my), mS = select(xLarger, my, mx);
  const L eL = select(xLarger, ex, ey), eS = select(xLarger, ey, ex);
  const L gap = eL - eS;
  const V s = select(gap > 70, V{}, mS * pow2(-gap));
  // Q = mL^2 + s^2 in [1, 32), each square split as h h (exact) + (h l + v l).
  const V lh = head26(mL), ll = mL - lh, sh = head26(s), sl = s - sh;
  V qh, qe, ql;
  twoSum(lh * lh, sh * sh, qh, qe);
  fastTwoSum(qh, qe + ((lh * ll + mL * ll) + (sh * sl + s * sl)), qh, ql);
  V rh, rl;
  rootOf(qh, ql, as<L>(qh == 0), rh, rl);  // |z| 2^-eL
  // |x| + |z| at the larger term's exponent, which is eL: |z| unless the exponents tie and R < m_x.
  const L zLarger = as<L>(eL > ex) | (as<L>(eL == ex) & as<L>(rh < mx));
  const V bh = select(zLarger, rh, mx), bl = select(zLarger, rl, V{});
  const L gapX = eL - select(zLarger, ex, eL);
  const L drop = gapX > 70;
  const V scale = pow2(-gapX);
  const V th = select(drop, V{}, select(zLarger, mx, rh) * scale);
  const V tl = select(drop, V{}, select(zLarger, V{}, rl) * scale);
  V ah, ae;
  twoSum(bh, th, ah, ae);
  const V al = ae + (bl + tl);
  // y = 1/sqrt(W), W = 2 (|x| + |z|) 2^-eL; rho1 = (|x| + |z|) 2^-eL y, rho2 = m_y y.
  const V wh = ah * 2.0, wl = al * 2.0;
  V y0, p, w31, wr;
  rootStep(wh, wl, as<L>(wh == 0), y0, p, w31, wr);
  V yh, yl;
  fastTwoSum(y0, y0 * p, yh, yl);
  V r1h, r1l, r2h, r2l;
  ddMul(ah, al, yh, yl, r1h, r1l);
  ddMul(my, V{}, yh, yl, r2h, r2l);
  // ROOT1 = rho1 2^(eL/2), always normal. ROOT2 = rho2 2^k: scaled exactly by 2^(k + 200) and then by
  // 2^-200, so that a subnormal part is rounded once; zero where its exponent is below -1076.
  const L half = eL >> 1, k = ey - half;
  const V root1 = (r1h + r1l) * pow2(half);
  const L e2 = as<L>(as<Q>(r2h) >> 52) - 1023 + k;
  const L kUp = select(k + 200 < -1022, L{} - 1222, k + 200);
  const V root2 = select(e2 < -1076, V{}, ((r2h + r2l) * pow2(kUp)) * 0x1p-200);
  re = selectBySign(x, root2, root1);
  im = orSign(selectBySign(x, root1, root2), y);
}

// The special values of an element with an infinite or NaN part, on the words (no flag is raised).
inline Wyq64fc csqrtSpecial(double x, double y) {
  const uint64_t bx = bitsOf(x), by = bitsOf(y);
  const uint64_t ax = bx & kAbs, ay = by & kAbs, sx = bx & ~kAbs, sy = by & ~kAbs;
  constexpr uint64_t inf = 0x7FF0000000000000ull, quiet = 0x0008000000000000ull;
  uint64_t first, second;
  if (ax == inf) {
    if (ay < inf) {
      first = inf, second = 0;
    } else if (ay == inf) {
      first = second = inf;
    } else {
      // the NaN y unchanged; the infinity takes no sign
      return sx ? Wyq64fc{y, doubleOf(inf)} : Wyq64fc{doubleOf(inf), y};
    }
  } else if (ay == inf) {
    first = second = inf;
  } else {
    first = second = ax > inf ? bx | quiet : by | quiet;
  }
  if (sx) {
    const uint64_t t = first;
    first = second, second = t;
  }
  return {doubleOf(first), doubleOf(second | sy)};
}

struct SqrtZ {
  using T = Wyq64fc;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = 4;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = false;
  static constexpr T kFiller = {1.0, 1.0};
  static uint32_t computeMasked(const T* a, const T*, T* out) {
    uint32_t special = 0;
    for (int g = 0; g < kBlock / kN; ++g) {
      V x, y, re, im;
      deinterleave(&a[g * kN].re, x, y);
      fastPath(x, y, re, im);
      interleaveStore(&out[g * kN].re, re, im);
      constexpr double top = 0x1.fffffffffffffp1023;
      const auto finite = as<L>(absBits(x) <= top) & as<L>(absBits(y) <= top);
      special |= (signBits(finite) ^ allLanes(kN)) << (g * kN);
    }
    return special;
  }
  static int32_t rare(const T* a, const T*, T* slot) {
    *slot = csqrtSpecial(a->re, a->im);
    return 0;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_zSqrt_R4HAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::runMaskedUnary<vm::SqrtZ, vm::EnvX87DoubleMasksOnly>(k, "Sqrt 64fc HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(zSqrt)
