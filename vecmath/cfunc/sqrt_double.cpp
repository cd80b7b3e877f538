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
#include "vecmath/cfunc/sqrt_blocks.h"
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

// The helpers below take registers or packs of them (V, L and Q name the register types; a pack's steps
// run register by register, so the registers' long dependent chains overlap).
template <class PL>
WYQ_SIMD_INLINE auto pow2(PL e) { return as<V>(as<Q>(e + 1023) << 52); }  // 2^e for -1022 <= e <= 1023

// Error-free sums (Knuth's, and Dekker's for |a| >= |b|) and the 26-bit head of Dekker's exact product.
template <class P>
WYQ_SIMD_INLINE void twoSum(P a, P b, P& s, P& e) {
  s = a + b;
  const P bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}
template <class P>
WYQ_SIMD_INLINE void fastTwoSum(P a, P b, P& s, P& e) {
  s = a + b;
  e = b - (s - a);
}
template <class P>
WYQ_SIMD_INLINE P head26(P v) { return as<V>(as<Q>(v) & 0xFFFFFFFFF8000000ull); }

// a * (bh + bl) as a double-double (a = ah + al): the exact product of the heads, the cross products
// added to its error, renormalised.
template <class P>
WYQ_SIMD_INLINE void ddMul(P ah, P al, P bh, P bl, P& h, P& l) {
  const P p = ah * bh;
  const P a1 = head26(ah), a2 = ah - a1, b1 = head26(bh), b2 = bh - b1;
  const P err = (((a1 * b1 - p) + a1 * b2) + a2 * b1) + a2 * b2;
  fastTwoSum(p, err + (ah * bl + al * bh), h, l);
}

// Lanes a plain block holds in every lane: both parts between 2^-500 and 2^500 and their words less than
// 60 binades apart. There no part is zero or subnormal, no term is dropped for the 70-binade limit, no
// seed is zero and ROOT2 is normal (at least about 2^-752), so the selects and the two-step scaling that
// serve the other lanes give the plain value, and are left out. The bigger and the smaller part are
// chosen by |x| > |y|, so a NaN part fails a range test; the test raises no precision flag.
template <class P>
WYQ_SIMD_INLINE auto plainLanes(P ax, P ay) {
  const P hi = maxOf(ax, ay), lo = minOf(ay, ax);
  return as<L>(lo >= 0x1p-500) & as<L>(hi < 0x1p500) & as<L>(as<L>(hi) - as<L>(lo) < (int64_t{60} << 52));
}

// |part| = m 2^E, E even, 1 <= m < 4; a zero part m = 0, E = kZeroExp. A subnormal is scaled by 2^52 first.
template <bool Plain, class PV, class PL>
WYQ_SIMD_INLINE void normalise(PV a, PV& m, PL& E) {
  if constexpr (Plain) {
    const auto b = as<Q>(a);
    const PL e = as<L>(b >> 52) - 1023;
    const PL odd = e & 1;
    m = as<V>((b & kMan) | (kOne + as<Q>(odd << 52)));
    E = e - odd;
    return;
  }
  const PL sub = as<L>((as<Q>(a) >> 52) == 0);
  const PV s = select(sub, a * 0x1p52, a);
  const auto b = as<Q>(s);
  const PL e = as<L>(b >> 52) - 1023 - (sub & 52);
  const PL odd = e & 1;
  const PL zero = as<L>(s == 0);
  m = select(zero, PV{}, as<V>((b & kMan) | (kOne + as<Q>(odd << 52))));
  E = select(zero, PL{} + kZeroExp, e - odd);
}

// The square-root step on a double-double v = vh + vl (1 <= v < 32, or 0 in `zero` lanes, whose seed is
// 0): the 11-bit seed y0 of 1/sqrt(v) from the single-precision estimate of v's 31-bit head, and P with
// y0 (1 + P) = 1/sqrt(v). y0^2 has 22 bits and the head 31, so head * y0^2 and head * y0 are exact.
template <bool Plain, int K>
WYQ_SIMD_INLINE void rootStep(Pack<V, K> vh, Pack<V, K> vl, Pack<L, K> zero, Pack<V, K>& y0, Pack<V, K>& p,
                              Pack<V, K>& v31, Pack<V, K>& vr) {
  using F = Vec<float, sizeof(V)>;
  using U = Vec<uint32_t, sizeof(V)>;
  using PV = Pack<V, K>;
  v31 = as<V>(as<Q>(vh) & 0xFFFFFFFFFFC00000ull);
  vr = (vh - v31) + vl;
  PV seed;
  for (int k = 0; k < K; ++k) {
    const F est = as<F>(as<U>(rsqrtEstimate(narrow(v31.v[k], v31.v[k]))) & 0x7FFFE000u);
    V hi;
    widen(est, seed.v[k], hi);
  }
  y0 = zeroWhere<Plain>(zero, seed);
  const PV yy = y0 * y0;
  const PV t = (v31 * yy - 1.0) + vr * yy;
  for (int k = 0; k < K; ++k) p.v[k] = binomialSeries<7>(t.v[k]);
}

// sqrt(v) as a double-double: head * y0 (exact) plus y0 vr + v y0 P.
template <bool Plain, int K>
WYQ_SIMD_INLINE void rootOf(Pack<V, K> vh, Pack<V, K> vl, Pack<L, K> zero, Pack<V, K>& h, Pack<V, K>& l) {
  Pack<V, K> y0, p, v31, vr;
  rootStep<Plain>(vh, vl, zero, y0, p, v31, vr);
  fastTwoSum(v31 * y0, y0 * vr + (vh + vl) * (y0 * p), h, l);
}

// The results of a pack of elements with finite parts (other lanes give values nobody uses), in two
// halves (fastPath is the second of the first): through |x| + |z| at the larger part's exponent, then
// the rest.
template <int K>
struct StartedZ {
  Pack<V, K> x, y, my, ah, al;
  Pack<L, K> eL, ey;
};
template <bool Plain, int K>
WYQ_SIMD_INLINE StartedZ<K> startZ(Pack<V, K> x, Pack<V, K> y) {
  using PV = Pack<V, K>;
  using PL = Pack<L, K>;
  PV mx, my;
  PL ex, ey;
  normalise<Plain>(absBits(x), mx, ex);
  normalise<Plain>(absBits(y), my, ey);
  // L: the larger part, S the other; s = S scaled to L's exponent, dropped beyond 70 binades.
  const PL xLarger = as<L>(ex > ey) | (as<L>(ex == ey) & as<L>(my < mx));
  const PV mL = select(xLarger, mx, my), mS = select(xLarger, my, mx);
  const PL eL = select(xLarger, ex, ey), eS = select(xLarger, ey, ex);
  const PL gap = eL - eS;
  const PV s = zeroWhere<Plain>(gap > 70, mS * pow2(-gap));
  // Q = mL^2 + s^2 in [1, 32), each square split as h h (exact) + (h l + v l).
  const PV lh = head26(mL), ll = mL - lh, sh = head26(s), sl = s - sh;
  PV qh, qe, ql;
  twoSum(lh * lh, sh * sh, qh, qe);
  fastTwoSum(qh, qe + ((lh * ll + mL * ll) + (sh * sl + s * sl)), qh, ql);
  PV rh, rl;
  rootOf<Plain>(qh, ql, as<L>(qh == 0), rh, rl);  // |z| 2^-eL
  // |x| + |z| at the larger term's exponent, which is eL: |z| unless the exponents tie and R < m_x.
  const PL zLarger = as<L>(eL > ex) | (as<L>(eL == ex) & as<L>(rh < mx));
  const PV bh = select(zLarger, rh, mx), bl = select(zLarger, rl, PV{});
  const PL gapX = eL - select(zLarger, ex, eL);
  const PL drop = gapX > 70;
  const PV scale = pow2(-gapX);
  const PV th = zeroWhere<Plain>(drop, select(zLarger, mx, rh) * scale);
  const PV tl = zeroWhere<Plain>(drop, select(zLarger, PV{}, rl) * scale);
  PV ah, ae;
  twoSum(bh, th, ah, ae);
  const PV al = ae + (bl + tl);
  return {x, y, my, ah, al, eL, ey};
}
template <bool Plain, int K>
WYQ_SIMD_INLINE void finishZ(const StartedZ<K>& t, Pack<V, K>& re, Pack<V, K>& im) {
  using PV = Pack<V, K>;
  using PL = Pack<L, K>;
  const PV x = t.x, y = t.y, my = t.my, ah = t.ah, al = t.al;
  const PL eL = t.eL, ey = t.ey;
  // y = 1/sqrt(W), W = 2 (|x| + |z|) 2^-eL; rho1 = (|x| + |z|) 2^-eL y, rho2 = m_y y.
  const PV wh = ah * 2.0, wl = al * 2.0;
  PV y0, p, w31, wr;
  rootStep<Plain>(wh, wl, as<L>(wh == 0), y0, p, w31, wr);
  PV yh, yl;
  fastTwoSum(y0, y0 * p, yh, yl);
  PV r1h, r1l, r2h, r2l;
  ddMul(ah, al, yh, yl, r1h, r1l);
  ddMul(my, PV{}, yh, yl, r2h, r2l);
  // ROOT1 = rho1 2^(eL/2), always normal. ROOT2 = rho2 2^k: scaled exactly by 2^(k + 200) and then by
  // 2^-200, so that a subnormal part is rounded once; zero where its exponent is below -1076. In a plain
  // block ROOT2 is normal, both scalings are exact and one scaling by 2^k gives the same value.
  const PL half = eL >> 1, k = ey - half;
  const PV root1 = (r1h + r1l) * pow2(half);
  PV root2;
  if constexpr (Plain) {
    root2 = (r2h + r2l) * pow2(k);
  } else {
    const PL e2 = as<L>(as<Q>(r2h) >> 52) - 1023 + k;
    const PL kUp = select(k + 200 < -1022, PL{} - 1222, k + 200);
    root2 = select(e2 < -1076, PV{}, ((r2h + r2l) * pow2(kUp)) * 0x1p-200);
  }
  re = selectBySign(x, root2, root1);
  im = orSign(selectBySign(x, root1, root2), y);
}
template <bool Plain, int K>
WYQ_SIMD_INLINE void fastPath(Pack<V, K> x, Pack<V, K> y, Pack<V, K>& re, Pack<V, K>& im) {
  finishZ<Plain>(startZ<Plain>(x, y), re, im);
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

// Blocks of W elements: long runs take 16 (four registers of the 32-byte builds, eight of the 16-byte
// ones: enough to overlap the registers' long dependent chains, few enough to keep the spills small), what
// is left one register at a time; the lanes with an infinite or NaN part take csqrtSpecial.
struct SqrtZ {
  using T = Wyq64fc;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = 16, kSmall = kN;
  template <int W>
  static uint32_t block(const T* a, T* d, T* keep) {
    using P = Pack<V, W / kN>;
    return partsBlock<P>(a, d, keep, [](P x, P y, P& re, P& im) __attribute__((always_inline)) {
      constexpr double top = 0x1.fffffffffffffp1023;
      const P ax = absBits(x), ay = absBits(y);
      if (signBits(plainLanes(ax, ay)) == allLanes(W)) {
        fastPath<true>(x, y, re, im);
        return 0u;
      }
      fastPath<false>(x, y, re, im);
      return signBits(as<L>(ax <= top) & as<L>(ay <= top)) ^ allLanes(W);
    });
  }
  static T rare(const T& z) { return csqrtSpecial(z.re, z.im); }
  // Whole plain groups of kPipeRegs registers from element i stored straight, each group's first half
  // before the second half of the group before it (the formula is one long chain of dependent operations
  // per register; in this order the second half's operations find their inputs ready beside the next
  // group's first half). A plain lane's value is the block's whatever its group (the plain form gives
  // what the general one does), so the results are the blocks'. Returns the first group not stored.
  static constexpr int kPipeRegs = 4;
  static constexpr int kPipe = kPipeRegs * kN;
  static constexpr bool kPipelined = true;
  __attribute__((noinline)) static int64_t pipelinedRun(const T* src, T* dst, int64_t i, int64_t len) {
    using P = Pack<V, kPipeRegs>;
    return pipelineGroups<kPipe>(
        i, len,
        [&](int64_t at) __attribute__((always_inline)) {
          P x, y;
          deinterleave(&src[at].re, x, y);
          return signBits(plainLanes(absBits(x), absBits(y))) == allLanes(kPipe);
        },
        [&](int64_t at) __attribute__((always_inline)) {
          P x, y;
          deinterleave(&src[at].re, x, y);
          return startZ<true>(x, y);
        },
        [&](const StartedZ<kPipeRegs>& t, int64_t at) __attribute__((always_inline)) {
          P re, im;
          finishZ<true>(t, re, im);
          for (int k = 0; k < kPipeRegs; ++k) interleaveStore(&dst[at + k * kN].re, re.v[k], im.v[k]);
        });
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_zSqrt_R4HAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::runSqrtKernel<vm::SqrtZ, vm::EnvX87DoubleMasksOnly>(k, "Sqrt 64fc HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(zSqrt)
