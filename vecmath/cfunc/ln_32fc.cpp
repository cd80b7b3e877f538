// Natural logarithm of 32fc elements: ln z = ln|z| + i arg z, arg z in [-pi, pi].
//
// An element is ordinary when both components lie in [2^-125, 2^123): then s = x^2 + y^2, formed in
// double (each square exact, the sum rounded once), is a normal double in [2^-249, 2^247). Exceptional
// elements (zeros, subnormals, tiny and huge parts, infinities, NaNs) get the scalar double logarithm
// narrowed to nearest single. Ordinary elements take ln s from t = (max(x^2, y^2) - 1) + min(x^2, y^2)
// where |s - 1| <= 0.03 (near one), else from a table (HA, LA) or from the exponent and a quintic (EP).
//   HA (A24)  a 65-row table with 8-bit reciprocals and a quartic in single, a double near-one quartic;
//             the argument from five intervals around atan of 0, 1/2, 1, 2, infinity with the quotient in
//             double from the reciprocal estimate.
//   LA (A21)  the HA table, the near-one quartic in single; the argument from one division, degree 17.
//   EP (A11)  no table; the argument from a refined reciprocal estimate, degree 7.
// The EP argument depends on the processor's reciprocal estimate in its last bits (HA's quotient is
// refined in double far past it). No kernel reports anything; the status is 0 for any data.
#include <stdint.h>

#include <type_traits>

#include "vecmath/cfunc/ln_common.h"
#include "vecmath/dispatch.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {
namespace {

#include "vecmath/cfunc/ln_tables.h"

enum class Level { HA, LA, EP };

constexpr uint32_t kPi2 = 0x3FC90FDBu, kPi = 0x40490FDBu;

// ---- one element or a register of them ------------------------------------------------------------------
// Written once over F, a float (one element) or simd::VF (a register of elements); the double steps run
// on DOf<F>, a double or the two double registers holding a VF's lanes in order (widened exactly, narrowed
// to nearest as a scalar conversion rounds).

using simd::VF;
using simd::VU;
using cln::absOf;
using cln::andBits;
using cln::bitsOf;
using cln::doubleOf;
using cln::floatOf;
using cln::orSignOf;
using cln::sel;
using DV = simd::Pack<VD, 2>;
template <class F>
using DOf = std::conditional_t<sizeof(F) == sizeof(float), double, DV>;

inline VU bitsOf(VF v) { return simd::as<VU>(v); }
inline VF floatOf(VU u) { return simd::as<VF>(u); }
inline VF absOf(VF v) { return simd::absBits(v); }
inline VF orSignOf(VF v, VF s) { return simd::orSign(v, s); }
inline float fcst(float v, float) { return v; }
inline VF fcst(float v, VF) { return simd::splat<VF>(v); }

inline float sel(bool m, float a, float b) { return m ? a : b; }
template <class M>
inline VF sel(M m, VF a, VF b) {
  return simd::select(m, a, b);
}
inline bool signMask(float v) { return signSet(v); }
inline auto signMask(VF v) { return simd::negativeMask(v); }

inline double toD(float v) { return v; }
inline DV toD(VF v) { return simd::widen(simd::Pack<VF, 1>{{v}}); }
inline float toF(double v) { return static_cast<float>(v); }
inline VF toF(const DV& v) { return simd::narrow(v).v[0]; }
// The low 32-bit words of 64-bit lanes (a mask, or an index below 2^32), lanes in order.
template <class I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
inline uint32_t lowWords(I v) {
  return static_cast<uint32_t>(v);
}
inline bool lowWords(bool m) { return m; }
template <class P, std::enable_if_t<!std::is_integral_v<P>, int> = 0>
inline VU lowWords(const P& v) {
  using U = simd::Vec<uint32_t, sizeof(v.v[0])>;
  const U lo = simd::as<U>(v.v[0]), hi = simd::as<U>(v.v[1]);
  if constexpr (simd::Lanes<U>::kN == 8) return __builtin_shufflevector(lo, hi, 0, 2, 4, 6, 8, 10, 12, 14);
  else return __builtin_shufflevector(lo, hi, 0, 2, 4, 6);
}
// Entries 0, 1 and 2 of the float row j of a table of rows of four words.
inline void rowEntries(const uint32_t (*table)[4], uint32_t j, float& e0, float& e1, float& e2) {
  e0 = floatOf(table[j][0]), e1 = floatOf(table[j][1]), e2 = floatOf(table[j][2]);
}
// The same per lane: one 16-byte load of each lane's row and a transpose within the 16-byte halves (the
// rows of lanes k and k + 4 share a register), in place of a gather per entry; the gather instruction is
// slow on some processors and is one load per lane where it is missing.
template <class V, std::enable_if_t<(sizeof(V) > sizeof(float)), int> = 0>
inline void rowEntries(const uint32_t (*table)[4], VU j, V& e0, V& e1, V& e2) {
  using H = simd::Vec<float, 16>;
  constexpr int kN = simd::Lanes<V>::kN;
  H r[kN];
  for (int k = 0; k < kN; ++k) __builtin_memcpy(&r[k], table[j[k]], 16);
  V a[4];
  if constexpr (kN == 8) {
    for (int k = 0; k < 4; ++k) a[k] = __builtin_shufflevector(r[k], r[k + 4], 0, 1, 2, 3, 4, 5, 6, 7);
  } else {
    for (int k = 0; k < 4; ++k) a[k] = r[k];
  }
  // Within each half: t0 = {a0.0 a1.0 a0.1 a1.1}, t1 = {a0.2 a1.2 a0.3 a1.3}, t2 and t3 the same of a2, a3.
  V t0, t1, t2, t3;
  if constexpr (kN == 8) {
    t0 = __builtin_shufflevector(a[0], a[1], 0, 8, 1, 9, 4, 12, 5, 13);
    t1 = __builtin_shufflevector(a[0], a[1], 2, 10, 3, 11, 6, 14, 7, 15);
    t2 = __builtin_shufflevector(a[2], a[3], 0, 8, 1, 9, 4, 12, 5, 13);
    t3 = __builtin_shufflevector(a[2], a[3], 2, 10, 3, 11, 6, 14, 7, 15);
    e0 = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    e1 = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    e2 = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
  } else {
    t0 = __builtin_shufflevector(a[0], a[1], 0, 4, 1, 5);
    t1 = __builtin_shufflevector(a[0], a[1], 2, 6, 3, 7);
    t2 = __builtin_shufflevector(a[2], a[3], 0, 4, 1, 5);
    t3 = __builtin_shufflevector(a[2], a[3], 2, 6, 3, 7);
    e0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    e1 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    e2 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  }
}

template <class F>
inline auto inRange32(F c) {
  const F a = absOf(c);
  const F lo = fcst(floatOf(0x01000000u), c), hi = fcst(floatOf(0x7D000000u), c);  // 2^-125, 2^123
  if constexpr (sizeof(F) == sizeof(float)) return a >= lo && a < hi;
  else return (a >= lo) & (a < hi);
}
template <class F>
inline auto exceptional32(F x, F y) {
  if constexpr (sizeof(F) == sizeof(float)) return !(inRange32(x) && inRange32(y));
  else return ~(inRange32(x) & inRange32(y));
}

// ---- ln s --------------------------------------------------------------------------------------------------

// HA and LA away from one: s = 2^e m, j = round(64 (m - 1)) from the top seven fraction bits (ties up),
// recip_j short so that A = mHi recip_j - 1 is exact.
template <class F>
WYQ_SIMD_INLINE F lnTable(const DOf<F>& s) {
  const auto h = bitsOf(s);
  const F e = toF(unbiased(h >> 52));  // s is positive
  const DOf<F> m = doubleOf((h & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const auto j = lowWords(((h & 0x000FE00000000000ull) + 0x0000200000000000ull) >> 46);
  const DOf<F> mHiD = andBits(m, 0xFFFFF00000000000ull);
  const F mHi = toF(mHiD), mLo = toF(m - mHiD);
  F logHi, logLo, r;
  rowEntries(kClnRows, j, logHi, logLo, r);
  const F A = mHi * r - 1.0f, M = mLo * r, U = A + M, B = A + logHi;
  const F p = (((-0.25f * U) + floatOf(0x3EAAAAABu)) * U + (-0.5f)) * (U * U);
  const F E1 = e * floatOf(0x3F314000u) + B, E2 = e * floatOf(0x3A485FDFu) + logLo;
  return ((p + E2) + M) + E1;
}

// EP away from one: v = 1.f (the top 20 fraction bits), halved with k one up where m >= ~sqrt 2.
template <class F>
WYQ_SIMD_INLINE F lnNoTable(const DOf<F>& s) {
  const auto h = bitsOf(s) >> 32, f = h & 0x000FFFFFu;
  const auto up = f + 0x95F61u >= 0x100000u;
  const auto b = lowWords(up);
  // f and (h >> 20) + b - 1023 are small integers: exact through double
  F v = 1.0f + toF(unbiased(f) + 1023.0) * 0x1p-20f;  // exact: 21 bits
  v = sel(b, v * 0.5f, v);
  const F u = v - 1.0f;
  const F k = toF(sel(up, unbiased((h >> 20) + 1), unbiased(h >> 20)));
  const F c5 = fcst(floatOf(0x3E3623C0u), u);
  const float c1 = floatOf(0x3F7FFD83u), c2 = floatOf(0xBEFFACF8u), c3 = floatOf(0x3EAC4F2Au),
              c4 = floatOf(0xBE8B912Bu);
  return ((((c5 * u + c4) * u + c3) * u + c2) * u + c1) * u + k * floatOf(0x3F317218u);
}

template <Level L, class F>
WYQ_SIMD_INLINE F lnNearOne(const DOf<F>& t) {
  if constexpr (L == Level::HA) {
    const uint64_t P[] = {0x3FEFFFFFF513801Bull, 0xBFDFFFFFD7F0886Aull, 0x3FD5584A45EEEF6Full, 0xBFD002F5040E29D7ull};
    return toF(hornerBits(P, t) * t);
  } else {
    const F tau = toF(t);
    if constexpr (L == Level::LA) {
      const uint32_t P[] = {0x3F800000u, 0xBEFFFFFFu, 0x3EAAC252u, 0xBE8017A8u};
      return hornerBits(P, tau) * tau;
    } else {
      return (floatOf(0xBF0009DBu) * tau + floatOf(0x3F8004EDu)) * tau;
    }
  }
}

// Each path only where some lane takes it.
template <Level L, class F>
WYQ_SIMD_INLINE F realPart(F x, F y) {
  const DOf<F> xd = toD(x), yd = toD(y);
  const DOf<F> x2 = xd * xd, y2 = yd * yd;
  const DOf<F> s = x2 + y2;
  const auto farD = absOf(s - 1.0) > doubleOf(0x3F9EB851EB851EB8ull);
  const auto far = lowWords(farD);
  const auto farPath = [&] { return L == Level::EP ? lnNoTable<F>(s) : lnTable<F>(s); };
  const auto nearPath = [&] {
    const auto gt = x2 > y2;
    const DOf<F> t = (sel(gt, x2, y2) - 1.0) + sel(gt, y2, x2);
    return lnNearOne<L, F>(t);
  };
  F r;
  if constexpr (sizeof(F) == sizeof(float)) {
    r = far ? farPath() : nearPath();
  } else {
    const uint32_t m = simd::signBits(far);
    if (m == simd::allLanes(simd::Lanes<VF>::kN)) r = farPath();
    else if (m == 0) r = nearPath();
    else r = sel(far, farPath(), nearPath());
  }
  return 0.5f * r;
}

// ---- arg z ---------------------------------------------------------------------------------------------------

// Rows {c, hi, lo} of the intervals around atan of 0, 1/2, 1, 2 and infinity (rows of four words).
alignas(16) constexpr uint32_t kArgRows[5][4] = {{0, 0, 0, 0},
                                                {0x3F000000u, 0x3EED6338u, 0x31AC3768u, 0},
                                                {0x3F800000u, 0x3F490FD8u, 0x34288858u, 0},
                                                {0x40000000u, 0x3F8DB710u, 0xB4DA2880u, 0},
                                                {0, 0x3FC90FD8u, 0x34A88858u, 0}};
inline void argEntries(uint32_t i, float& c, float& hi, float& lo) { rowEntries(kArgRows, i, c, hi, lo); }
// The five rows fit one 32-byte register per column: a lane permutation picks each lane's entry where the
// build has it across 32 bytes (it comes with the gathers, in AVX2); elsewhere the rows as for kClnRows.
alignas(32) constexpr uint32_t kArgColumns[3][8] = {
    {kArgRows[0][0], kArgRows[1][0], kArgRows[2][0], kArgRows[3][0], kArgRows[4][0], 0, 0, 0},
    {kArgRows[0][1], kArgRows[1][1], kArgRows[2][1], kArgRows[3][1], kArgRows[4][1], 0, 0, 0},
    {kArgRows[0][2], kArgRows[1][2], kArgRows[2][2], kArgRows[3][2], kArgRows[4][2], 0, 0, 0}};
template <class V, std::enable_if_t<(sizeof(V) > sizeof(float)), int> = 0>
inline void argEntries(VU i, V& c, V& hi, V& lo) {
  if constexpr (simd::kHasGather && sizeof(V) == 32) {
    const auto column = [&](int m) {
      return simd::permuteLanes(simd::load<V>(reinterpret_cast<const float*>(kArgColumns[m])), simd::as<simd::VI>(i));
    };
    c = column(0), hi = column(1), lo = column(2);
  } else {
    rowEntries(kArgRows, i, c, hi, lo);
  }
}
inline uint32_t usel(bool m, uint32_t a, uint32_t b) { return m ? a : b; }
template <class M>
inline VU usel(M m, uint32_t a, VU b) {
  return simd::select(simd::as<VU>(m), simd::splat<VU>(a), b);
}

// HA: interval by single products with |y|; N/D in single, the quotient in double from the estimate.
// Rows 0 and 4 have c = 0, so ay - c ax and ax + c ay are ay and ax there (exact).
template <class F>
WYQ_SIMD_INLINE F argHA(F x, F y) {
  const F ax = absOf(x), ay = absOf(y);
  // the first interval whose test holds: 0, 1, 2, then 4 before 3
  std::conditional_t<sizeof(F) == sizeof(float), uint32_t, VU> i;
  if constexpr (sizeof(F) == sizeof(float)) {
    i = ay < 0.375f * ax                 ? 0u
        : ay < floatOf(0x3F3851ECu) * ax ? 1u
        : ay < 1.75f * ax                ? 2u
        : ay > 2.6875f * ax              ? 4u
                                         : 3u;
  } else {
    i = usel(ay > 2.6875f * ax, 4u, simd::splat<VU>(3u));
    i = usel(ay < 1.75f * ax, 2u, i);
    i = usel(ay < floatOf(0x3F3851ECu) * ax, 1u, i);
    i = usel(ay < 0.375f * ax, 0u, i);
  }
  F c, hi, lo;
  argEntries(i, c, hi, lo);
  const auto last = i == 4u;
  F N, D;
  if constexpr (sizeof(F) == sizeof(float)) {
    N = last ? -ax : ay - c * ax;
    D = last ? ay : ax + c * ay;
  } else {
    N = sel(last, -ax, ay - c * ax);
    D = sel(last, ay, ax + c * ay);
  }
  const DOf<F> rho = toD(simd::rcpEstimate(D));
  const DOf<F> t = rho * toD(D);
  const DOf<F> w = (t * t + ((2.0 - t) - t)) * (2.0 - t);
  const DOf<F> q = (w * rho) * toD(N);
  const DOf<F> qHiD = andBits(q, 0xFFFFFFFFE0000000ull);
  const F qHi = toF(qHiD), qLo = toF(q - qHiD);
  const F q2 = qHi * qHi, q4 = q2 * q2;
  const F R = ((floatOf(0x3DAE1329u) * q4 + floatOf(0x3E4CAA3Bu)) * q4 +
               (floatOf(0xBE0F4E4Eu) * q4 + floatOf(0xBEAAAA6Cu)) * q2) * qHi;
  const auto n = x < 0.0f;
  const auto neg = signMask(x);
  const F zero = fcst(0.0f, x);
  F S = sel(n, fcst(floatOf(0xB5ABBBD3u), x), zero);
  S = sel(neg, -S, S);
  F v = (((S + (lo + qLo)) + R) + qHi) + hi;
  v = sel(neg, orSignOf(v, fcst(-1.0f, x)), v);
  v = v + sel(n, fcst(floatOf(0x40490FE0u), x), zero);
  return orSignOf(v, y);
}

// LA's quotient, the first half of its argument (the block loop's pipelined runs take it a block ahead).
template <class F>
WYQ_SIMD_INLINE F quotientLA(F x, F y) {
  const F ax = absOf(x), ay = absOf(y);
  const auto low = ay <= ax;
  const F N = sel(low, ay, -ax), D = sel(low, ax, ay);
  return N / D;
}

// LA and EP: q = N/D with |q| <= 1 (N = |y|, D = |x| when |y| <= |x|, else N = -|x|, D = |y|); qLA is LA's
// quotient where the caller has it.
template <Level L, class F>
WYQ_SIMD_INLINE F argLow(F x, F y, const F* qLA = nullptr) {
  const F ax = absOf(x), ay = absOf(y);
  const auto low = ay <= ax;
  const F N = sel(low, ay, -ax), D = sel(low, ax, ay);
  F At;
  if constexpr (L == Level::LA) {
    const F q = qLA ? *qLA : N / D, q2 = q * q, q4 = q2 * q2;
    const uint32_t ev[] = {0x3F800000u, 0x3E4CB79Fu, 0x3DD96474u, 0x3D2BC384u, 0x3B322CC0u};
    const uint32_t od[] = {0xBEAAAA49u, 0xBE1161F8u, 0xBD987629u, 0xBC7F2631u};
    At = (hornerBits(od, q4) * q2 + hornerBits(ev, q4)) * q;
  } else {
    const F rho = simd::rcpEstimate(D);
    const F q = N * ((2.0f - D * rho) * rho), q2 = q * q, q4 = q2 * q2;
    At = ((floatOf(0xBD324820u) * q4 + floatOf(0xBEA6A8A3u)) * q2 + (floatOf(0x3E1E481Bu) * q4 + floatOf(0x3F7FF145u))) * q;
  }
  const F zero = fcst(0.0f, x);
  F v = At + sel(low, zero, fcst(floatOf(kPi2), x));
  v = sel(signMask(x), orSignOf(v, fcst(-1.0f, x)), v);
  v = v + sel(x <= 0.0f, fcst(floatOf(kPi), x), zero);
  return orSignOf(v, y);
}

template <Level L>
struct ClnKernel {
  template <class F>
  static auto exceptional(F x, F y) {
    return exceptional32(x, y);
  }
  template <class F>
  WYQ_SIMD_INLINE static void fast(F x, F y, F& re, F& im) {
    if constexpr (L == Level::HA) im = argHA(x, y);
    else im = argLow<L>(x, y);
    re = realPart<L>(x, y);
  }
  // LA in two halves for the pipelined block loop: the argument's quotient, then the real part and the
  // argument's polynomial; fast(x, y) computes the same operations.
  template <class F>
  struct State {
    F x, y, q;
  };
  template <class F, Level M = L, std::enable_if_t<M == Level::LA, int> = 0>
  WYQ_SIMD_INLINE static State<F> start(F x, F y) {
    return {x, y, quotientLA(x, y)};
  }
  template <class F>
  WYQ_SIMD_INLINE static void finish(const State<F>& st, F& re, F& im) {
    im = argLow<L>(st.x, st.y, &st.q);
    re = realPart<L>(st.x, st.y);
  }
  static void fallback(uint32_t mask, int count, const Wyq32fc* in, Wyq32fc* out) {
    clnScalar(mask, count, in, out);
  }
};

}  // namespace
}  // namespace cln
}  // namespace vm

// x87 64-bit precision and rounding to nearest for the scalar fallback; MXCSR fixed to 0x1F80.
#define WYQ_CLN_KERNEL(name, level, text)                                                                 \
  StatusCode name(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {                       \
    using K = vm::cln::ClnKernel<vm::cln::Level::level>;                                                   \
    return vm::cln::runLn<K, simd::VF, vm::EnvX87Extended>(k, text, s, d, n);                              \
  }
WYQ_CLN_KERNEL(own_wyqs_cLn_R2HAynn, HA, "Ln 32fc HA")
WYQ_CLN_KERNEL(own_wyqs_cLn_R2LAynn, LA, "Ln 32fc LA")
WYQ_CLN_KERNEL(own_wyqs_cLn_R2EPnnn, EP, "Ln 32fc EP")
#undef WYQ_CLN_KERNEL

WYQ_NS_END

WYQ_VM_EXPORT(cLn)
