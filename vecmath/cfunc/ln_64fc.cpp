// Natural logarithm of 64fc elements: ln z = ln|z| + i arg z, arg z in [-pi, pi].
//
// An element is ordinary when both components lie in [2^-500, 2^500): then S = x^2 + y^2 lies in
// [2^-1000, 2^1001] and needs no scaling. Exceptional elements (zeros, subnormals, tiny and huge parts,
// infinities, NaNs) go to the scalar logarithm (HA, EP) or to vzlnCoutRare (LA). Ordinary elements with
// sqrt(15/32) < max(|x|, |y|) <= sqrt(17/16) and |S - 1| <= 1/16 take ln S from the exact pair S - 1
// (near one); the others from a table.
//   HA (A53)  S as an exact pair, a 65-row table with 11-bit reciprocals, degree-8 polynomial; the
//             argument from five rows {b, atan b}, a division-free quotient pair and a degree-25 odd
//             polynomial. Each part within 0.7 ulp.
//   LA (A50)  the HA logarithm with shorter polynomials; the argument by one division and a degree-39 odd
//             polynomial on [0, 1]. Real part within 3.5 ulp, argument within 3 ulp.
//   EP (A26)  S in plain double, a 257-row table and a cubic; the argument from a refined reciprocal
//             estimate and a degree-19 odd polynomial (about 28 bits; 1e-12 relative for the real part
//             away from |z| = 1).
// The reciprocal estimates are the processor's: an HA argument may (rarely) differ in its last bit between
// processor models, an EP argument within 2^-33 relative (after one correction of the estimate). No kernel reports anything; the status is 0 for any data.
#include <stdint.h>

#include "vecmath/cfunc/ln_common.h"
#include "vecmath/cfunc/ln_rare.h"
#include "vecmath/dispatch.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {
namespace {

#include "vecmath/cfunc/ln_tables.h"

constexpr uint64_t kPiHi = 0x400921FB54442D18ull;
constexpr uint64_t kPi2Hi = 0x3FF921FB54442D18ull;
constexpr uint64_t kLn2Hi = 0x3FE62E42FEFA3800ull, kLn2Lo = 0x3D2EF35793C76730ull;

// ---- the real part of HA and LA -------------------------------------------------------------------------

// Table path on the exact pair S: S = 2^E (mH + mL), k = round(64 mH) - 64, r_k ~ 1/(1 + k/64) short, so
// A = m1 r - 1 is exact and the leading sums E ln2Hi + logHi + A are exact; c holds c2 .. cN.
template <int N, class T>
inline T lnTable(const PairOf<T>& a2, const PairOf<T>& b2, const uint64_t (&c)[N]) {
  PairOf<T> s = twoSum(a2.h, b2.h);
  s.l = s.l + (a2.l + b2.l);
  s = fastTwoSum(s.h, s.l);
  // s.h is positive and normal: its exponent field f = E + 1023, E in [-1000, 1001], gives 2^-E directly.
  const auto f = bitsOf(s.h) & 0x7FF0000000000000ull;
  const T scale = doubleOf(0x7FE0000000000000ull - f);
  const T mH = s.h * scale, mL = s.l * scale;
  const auto k = bitsOf(mH + doubleOf(0x42D0000000000040ull)) & 0x7F;  // 0 .. 64
  T row[4];
  readRow(&kZlnLogRows[0][0], k * 4, row);
  const T r = row[0], logHi = row[1], logLo = row[2];
  const T m1 = (mH + 2097152.0) - 2097152.0, m2 = mH - m1;
  const T A = m1 * r - 1.0, B = (m2 + mL) * r, t = A + B;
  const T p = (t * t) * hornerBits(c, t);
  const T e = unbiased(f >> 52);
  return ((e * doubleOf(kLn2Hi) + logHi) + A) + (((e * doubleOf(kLn2Lo) + logLo) + B) + p);
}

// Near-one path on the pair S - 1: tH + (tL + tH^2 P(tH)), d holds d2 .. dN.
template <int N, class T>
inline T lnNearOne(const PairOf<T>& t, const uint64_t (&d)[N]) {
  return t.h + (t.l + (t.h * t.h) * hornerBits(d, t.h));
}

// The table path's coefficients c2 .. c8 (HA) and c2 .. c7 (LA), the near-one d2 .. d11 and d2 .. d10.
constexpr uint64_t kHaC[] = {0xBFE0000000000000ull, 0x3FD5555555555613ull, 0xBFD0000000000262ull, 0x3FC9999997B36C81ull,
                             0xBFC555555228B38Full, 0x3FC249C02481059Dull, 0xBFC000B405A2836Dull};
constexpr uint64_t kHaD[] = {0xBFE0000000000008ull, 0x3FD5555555555584ull, 0xBFCFFFFFFFFD7E87ull,
                             0x3FC9999999955B1Dull, 0xBFC555556314A98Eull, 0x3FC24924A446D630ull,
                             0xBFBFFFC27495CE53ull, 0x3FBC71826BA0DDF7ull, 0xBFB9D5CF64C0CD03ull,
                             0x3FB7820E9766E2B0ull};
constexpr uint64_t kLaC[] = {0xBFDFFFFFFFFFFFF0ull, 0x3FD555555554DAABull, 0xBFCFFFFFFD84A062ull,
                             0x3FC99996A49ACEC3ull, 0xBFC5538CCE361AE5ull, 0x3FC1C14B148DC8DCull};
constexpr uint64_t kLaD[] = {0xBFE0000000000007ull, 0x3FD555555554C16Cull, 0xBFCFFFFFFFFDC885ull,
                             0x3FC99999A2D22D18ull, 0xBFC5555561F1E3E6ull, 0x3FC2490AD3E330CBull,
                             0xBFBFFFC5BB8BC335ull, 0x3FBCAC65688071E1ull, 0xBFB9D43EE94FE2FCull};

// Each path only where some lane takes it.
template <int NC, int ND, class T>
inline T realPart(T a, T b, const uint64_t (&c)[NC], const uint64_t (&d)[ND]) {
  const auto near = nearOne64(a, b);
  T L;
  if (allOf(near)) {
    L = lnNearOne(sMinusOne(a, b), d);
  } else if (!anyOf(near)) {
    L = lnTable(exactSquare(a), exactSquare(b), c);
  } else {
    L = sel(near, lnNearOne(sMinusOne(a, b), d), lnTable(exactSquare(a), exactSquare(b), c));
  }
  return 0.5 * L;
}

// ---- HA argument -----------------------------------------------------------------------------------------

// Rows {b, baseHi, baseLo, keep}: 0 serves |y|/|x| beyond 39/16 (N/D = -|x|/|y| around pi/2), 1 to 4 the
// ratios up to 39/16, 19/16, 11/16 and 7/16 around atan b. keep is a bit mask: all ones, or zero where the
// row drops the terms it masks.
alignas(32) constexpr uint64_t kAtanRows[5][4] = {
    {0x3FF0000000000000ull, 0x3FF921FB54442D18ull, 0x3C91A62633145C07ull, 0},
    {0x3FF8000000000000ull, 0x3FEF730BD281F69Bull, 0x3C7007887AF0CBBDull, ~0ull},
    {0x3FF0000000000000ull, 0x3FE921FB54442D18ull, 0x3C81A62633145C07ull, ~0ull},
    {0x3FE0000000000000ull, 0x3FDDAC670561BB4Full, 0x3C7A2B7F222F65E2ull, ~0ull},
    {0, 0, 0, ~0ull},
};
constexpr uint64_t kHaAtan[] = {0xBFD5555555555552ull, 0x3FC9999999998F43ull, 0xBFC2492492441A21ull,
                                0x3FBC71C719F99F96ull, 0xBFB745D119677A4Full, 0x3FB3B132B731E73Aull,
                                0xBFB1108D326C68EDull, 0x3FAE12F1EDF7C393ull, 0xBFAA9E755CA13D23ull,
                                0x3FA6AD5558FE19C9ull, 0xBFA04CD71F92185Eull, 0x3F8BE4FBE6733718ull};

// argHA in two halves (argHA(x, y) is argHAFinish(argHAStart(x, y))): the quotient pair, then the
// polynomial and the sums. The pipelined block loop runs the first half of one block before the second
// half of the block before it.
template <class T>
struct ArgHAState {
  T qH, qL, q2, baseHi, baseLo, x, y;
};

template <class T>
inline ArgHAState<T> argHAStart(T x, T y) {
  const T ax = absOf(x), ay = absOf(y);
  // The row from upper words only: near a breakpoint either neighbour serves (each row is exact for any
  // ratio, the polynomial covers the overlap).
  const auto hy = upperWords(ay);
  // Row 4 - n for n of the four tests holding; the products grow with the factor and rounding keeps their
  // order, so the tests that hold are the first n, and the row is picked by selects from the constants
  // (no index to move to the integer unit and no load on the way to the quotient).
  const auto c1 = hy > upperWords(0.4375 * ax), c2 = hy > upperWords(0.6875 * ax),
             c3 = hy > upperWords(1.1875 * ax), c4 = hy > upperWords(2.4375 * ax);
  const auto field = [&](int m) {
    const auto e = [m](int r) { return cst<T>(doubleOf(kAtanRows[r][m])); };
    return sel(c4, e(0), sel(c3, e(1), sel(c2, e(2), sel(c1, e(3), e(4)))));
  };
  const T row[4] = {field(0), field(1), field(2), field(3)};
  const T b = row[0], keep = row[3];
  const PairOf<T> xs = split27(ax), ys = split27(ay);
  const auto kept = [&](T v) { return doubleOf(bitsOf(v) & bitsOf(keep)); };
  // (|y| - b|x|)/(|x| + b|y|), or -|x|/|y| in row 0; b has at most two bits, so the products are exact.
  const PairOf<T> Nn = twoSum(kept(ys.h) - b * xs.h, kept(ys.l) - b * xs.l);
  const PairOf<T> Dd = twoSum(kept(xs.h) + b * ys.h, kept(xs.l) + b * ys.l);
  const T R = reciprocalSeed(Dd.h);
  const PairOf<T> dh = split27(Dd.h);
  const T eps = ((dh.h * R - 1.0) + dh.l * R) + Dd.l * R;
  const T p = ((((eps - 1.0) * eps + 1.0) * eps - 1.0) * eps + 1.0) * eps - 1.0;
  const T c = (eps * p) * R;  // R + c = R (1 - eps + ... + eps^6) ~ 1/D
  const PairOf<T> nh = split27(Nn.h);
  const T big = nh.h * R;
  const T small = ((nh.h * c + nh.l * c) + nh.l * R) + Nn.l * (R + c);
  const T qH = big + small, qL = (big - qH) + small;
  const T q2 = qH * qH;
  return {qH, qL, q2, row[1], row[2], x, y};
}

template <class T>
inline T argHAFinish(const ArgHAState<T>& st) {
  const T qH = st.qH, qL = st.qL, q2 = st.q2, baseHi = st.baseHi, baseLo = st.baseLo, x = st.x, y = st.y;
  const T w = (qH * q2) * hornerBits(kHaAtan, q2);
  const auto left = negative(x);
  T v;
  if (!anyOf(left)) {
    v = ((baseLo + (qL + w)) + qH) + baseHi;
  } else {
    // pi - angle with pi's shortened low part; r is the rounding error of s = piHi - baseHi.
    const T piHi = cst<T>(doubleOf(kPiHi)), piLo = cst<T>(doubleOf(0x3CA1A64000000000ull));
    const T s = piHi - baseHi, r = (piHi - s) - baseHi;
    v = (((piLo - (baseLo + (qL + w))) + r) - qH) + s;
    if (!allOf(left)) v = sel(left, v, ((baseLo + (qL + w)) + qH) + baseHi);
  }
  return orSignOf(v, y);
}

template <class T>
inline T argHA(T x, T y) {
  return argHAFinish(argHAStart(x, y));
}

// ---- LA argument -----------------------------------------------------------------------------------------

// H[1] .. H[19] of q + H[1] q^3 + ... + H[19] q^39.
constexpr uint64_t kLaH[20] = {0,
                               0xBFD55555555553C5ull, 0x3FC999999997EE34ull, 0xBFC2492491EE55C7ull,
                               0x3FBC71C707F7D5B5ull, 0xBFB745D009BADA94ull, 0x3FB3B12A49295651ull,
                               0xBFB11084009435E0ull, 0x3FAE1749BD612DCFull, 0xBFAAD261EAA09954ull,
                               0x3FA7EC0FBC50683Bull, 0xBFA4EFA2E563C1BCull, 0x3FA169980CB6AD4Full,
                               0xBF9A5E83B081F69Cull, 0x3F914F4C661116A5ull, 0xBF82B2EC618E4BADull,
                               0x3F6F5A1DAE82AFB3ull, 0xBF52E67C93954C23ull, 0x3F2CED0A36665209ull,
                               0xBEF4FDB537ABC7A3ull};

// The reflection shared by LA and EP: v (not negative) plus the base, negated for a negative x and moved
// by pi (x <= 0 here means x < 0: x is not zero in an ordinary element), then the sign bit of y.
template <class T>
inline T reflect(T v, T x, T y) {
  v = sel(negative(x), -v, v);
  v = v + sel(x <= 0.0, cst<T>(doubleOf(kPiHi)), cst<T>(0.0));
  return doubleOf((bitsOf(v) & 0x7FFFFFFFFFFFFFFFull) | (bitsOf(y) & 0x8000000000000000ull));
}

// argLA in two halves (argLA(x, y) is argLAFinish(argLAStart(x, y))): the quotient, then the polynomial
// and the reflection.
template <class T>
struct ArgLAState {
  T q, base, x, y;
};
template <class T>
inline ArgLAState<T> argLAStart(T x, T y) {
  const T ax = absOf(x), ay = absOf(y);
  const auto below = ay < ax;
  const T N = sel(below, ay, -ax), D = sel(below, ax, ay), base = sel(below, cst<T>(0.0), cst<T>(doubleOf(kPi2Hi)));
  return {N / D, base, x, y};
}
template <class T>
inline T argLAFinish(const ArgLAState<T>& st) {
  const T q = st.q, base = st.base, x = st.x, y = st.y;
  const T q2 = q * q, q4 = q2 * q2, q8 = q4 * q4;
  const auto H = [](int i) { return doubleOf(kLaH[i]); };
  const T U3 = (((H(19) * q8 + H(15)) * q8 + H(11)) * q8 + H(7)) * q8 + H(3);
  const T U2 = (((H(18) * q8 + H(14)) * q8 + H(10)) * q8 + H(6)) * q8 + H(2);
  const T U1 = (((H(17) * q8 + H(13)) * q8 + H(9)) * q8 + H(5)) * q8 + H(1);
  const T U4 = (((H(16) * q8 + H(12)) * q8 + H(8)) * q8 + H(4)) * q8;
  const T Tq = (U3 * q2 + U2) * q4 + (U1 * q2 + U4);
  return reflect((Tq * q + q) + base, x, y);
}
template <class T>
inline T argLA(T x, T y) {
  return argLAFinish(argLAStart(x, y));
}

// ---- EP ----------------------------------------------------------------------------------------------------

constexpr uint64_t kEpLn2 = 0x3FE62E42FEFA39EFull;
constexpr uint64_t kEpE[] = {0x3FEFFFFFFFFFF65Dull, 0xBFE0000180C4E9ADull, 0x3FD5555856DF3D52ull};
constexpr uint64_t kEpF[] = {0xBFE000000065CC63ull, 0x3FD5555025388A5Eull, 0xBFCFFFF296D2991Full,
                             0x3FC9B52E67C4D001ull, 0xBFC570ED54C3DECEull};
constexpr uint64_t kEpG[] = {0x3FEFFFFFFEB5A845ull, 0xBFD55553391CE4C9ull, 0x3FC999069C08617Cull,
                             0xBFC2414862594647ull, 0x3FBC0236E7018BA7ull, 0xBFB56FCD7489159Aull,
                             0x3FAD6EE2DACE07AFull, 0xBF9F791909CB44C4ull, 0x3F85E36A8CED7474ull,
                             0xBF5C95B5AB286A02ull};

template <class T>
inline T lnEP(T a, T b) {
  const T S = a * a + b * b;
  const auto f = bitsOf(S);
  const T m = doubleOf((f & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  // 256 (m - 1) rounded, ties up: 0 .. 256 (the upper word's fraction bits 11 .. 19 and the rounding bit)
  const auto j = ((f & 0x000FF80000000000ull) + 0x0000080000000000ull) >> 44;
  // m with the ten low bits set, rounded to a multiple of 2^-8: c_j = 1 + j/256 (ties up as for j).
  const T c = (doubleOf(bitsOf(m) | 0x3FFull) + 17592186044416.0) - 17592186044416.0;
  T row[2];
  readRow(&kZlnEpRows[0][0], j * 2, row);
  const T t = (m - c) * row[1];
  const T e = unbiased((f >> 52) & 0x7FF);
  return (e * doubleOf(kEpLn2) + row[0]) + ((doubleOf(kEpE[2]) * t + doubleOf(kEpE[1])) * t + doubleOf(kEpE[0])) * t;
}

template <class T>
inline T realEP(T a, T b) {
  const auto near = nearOne64(a, b);
  T L;
  if (allOf(near)) L = lnNearOne(sMinusOne(a, b), kEpF);
  else if (!anyOf(near)) L = lnEP(a, b);
  else L = sel(near, lnNearOne(sMinusOne(a, b), kEpF), lnEP(a, b));
  return 0.5 * L;
}

template <class T>
inline T argEP(T x, T y) {
  const T ax = absOf(x), ay = absOf(y);
  const auto above = ay > ax;
  const T N = sel(above, -ax, ay), D = sel(above, ay, ax), base = sel(above, cst<T>(doubleOf(kPi2Hi)), cst<T>(0.0));
  const T R0 = reciprocalSeed(D);
  const T eps = D * R0 - 1.0;
  const T q = N * (R0 + (eps * (eps - 1.0)) * R0);
  const T q2 = q * q, q4 = q2 * q2;
  const auto G = [](int i) { return doubleOf(kEpG[i]); };
  const T Ev = (((G(8) * q4 + G(6)) * q4 + G(4)) * q4 + G(2)) * q4 + G(0);
  const T Od = (((G(9) * q4 + G(7)) * q4 + G(5)) * q4 + G(3)) * q4 + G(1);
  return reflect((Od * q2 + Ev) * q + base, x, y);
}

// ---- the kernels -------------------------------------------------------------------------------------------

// The magnitudes' maximum and minimum.
template <class T>
inline void maxMin(T x, T y, T& a, T& b) {
  const T ax = absOf(x), ay = absOf(y);
  const auto gt = ax > ay;
  a = sel(gt, ax, ay);
  b = sel(gt, ay, ax);
}

enum class Level { HA, LA, EP };

// The LA kernel's fallback: one call of the extended routine per exceptional element.
inline void rareLanes(uint32_t mask, int count, const Wyq64fc* in, Wyq64fc* out) {
  for (int i = 0; i < count; ++i)
    if ((mask >> i) & 1u) vzlnCoutRare(&in[i], &out[i]);
}

template <Level L>
struct Zln {
  template <class T>
  static auto exceptional(T x, T y) {
    return cln::exceptional(x, y);
  }
  template <class T>
  static void fast(T x, T y, T& re, T& im) {
    T a, b;
    maxMin(x, y, a, b);
    if constexpr (L == Level::HA) {
      re = realPart(a, b, kHaC, kHaD);
      im = argHA(x, y);
    } else if constexpr (L == Level::LA) {
      re = realPart(a, b, kLaC, kLaD);
      im = argLA(x, y);
    } else {
      re = realEP(a, b);
      im = argEP(x, y);
    }
  }
  // HA in two halves for the pipelined block loop: the argument's quotient (the longest chain), then the
  // real part and the argument's polynomial. fast(x, y) computes the same operations.
  // LA the same way: the quotient, then the real part and the polynomial.
  template <class T>
  struct State {
    T a, b;
    std::conditional_t<L == Level::HA, ArgHAState<T>, ArgLAState<T>> arg;
  };
  template <class T, Level M = L, std::enable_if_t<M != Level::EP, int> = 0>
  static State<T> start(T x, T y) {
    State<T> st;
    maxMin(x, y, st.a, st.b);
    if constexpr (L == Level::HA) st.arg = argHAStart(x, y);
    else st.arg = argLAStart(x, y);
    return st;
  }
  template <class T>
  static void finish(const State<T>& st, T& re, T& im) {
    if constexpr (L == Level::HA) {
      re = realPart(st.a, st.b, kHaC, kHaD);
      im = argHAFinish(st.arg);
    } else {
      re = realPart(st.a, st.b, kLaC, kLaD);
      im = argLAFinish(st.arg);
    }
  }
  static void fallback(uint32_t mask, int count, const Wyq64fc* in, Wyq64fc* out) {
    if (L == Level::LA) rareLanes(mask, count, in, out);
    else zlnScalar(mask, count, in, out);
  }
};
using ZlnHA = Zln<Level::HA>;
using ZlnLA = Zln<Level::LA>;
using ZlnEP = Zln<Level::EP>;

}  // namespace
}  // namespace cln
}  // namespace vm

// HA and EP: x87 64-bit precision and rounding to nearest for the scalar fallback. LA: the x87 masks
// only (its fallback sets what it needs itself). MXCSR fixed to 0x1F80 in all three.
StatusCode own_wyqs_zLn_R4HAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::cln::runLn<vm::cln::ZlnHA, vm::cln::PD<1>, vm::EnvX87Extended>(k, "Ln 64fc HA", s, d, n);
}
StatusCode own_wyqs_zLn_R2LAynn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::cln::runLn<vm::cln::ZlnLA, vm::cln::PD<1>, vm::EnvStandard>(k, "Ln 64fc LA", s, d, n);
}
StatusCode own_wyqs_zLn_R2EPnnn(const vm::ErrorSink& k, const Wyq64fc* s, Wyq64fc* d, int32_t n) {
  return vm::cln::runLn<vm::cln::ZlnEP, vm::cln::PD<1>, vm::EnvX87Extended>(k, "Ln 64fc EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(zLn)
