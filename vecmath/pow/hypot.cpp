// Hypotenuses dst[i] = sqrt(src1[i]^2 + src2[i]^2) without intermediate overflow or underflow.
//
//   32f HA  the sum of squares in two parts from split operands, the estimate of 1/sqrt refined once and
//           corrected by the split residual; sums outside [9.3e-21, 9.2e19] per element, in double
//   32f LA  the same steps in blocks of 8; a block with a zero, subnormal, infinite or NaN sum, and the
//           tail, go element by element
//   32f EP  the bare estimate: s * rsqrt(s)
//   64f HA  (also the LA slot) split sum, the float estimate and a degree-5 binomial correction
//   64f EP  plain sum, the float estimate and a second-order correction
// The per-element routines scale the operands into a fixed range, carry the sum of squares in two parts
// and take its square root from a 512-entry seed refined by multiplications. Infinities win over NaNs
// (+inf), two zeros give +0; no element reports, so every call that passes the checks returns StatusOk.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/pow/hypot_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

constexpr double kSplit = 134217729.0;  // 2^27 + 1: x = hi + lo with 26-bit halves

// 2^e for -1074 <= e <= 1023.
inline double pow2(int e) {
  return e >= -1022 ? doubleOf(static_cast<uint64_t>(e + 1023) << 52) : doubleOf(uint64_t{1} << (e + 1074));
}
inline int exponentOf(double x) { return static_cast<int>((bitsOf(x) >> 52) & 0x7FF); }
inline void split(double x, double& hi, double& lo) {
  const double t = unfused(kSplit * x);
  hi = t - unfused(t - x);
  lo = x - hi;
}

// The results of the infinite and NaN operands: +inf when either is infinite, else the NaN (x * x
// when only x is one, y * y when only y is, x * y when both are). False when both are finite.
template <class T>
inline bool nonFinite(T x, T y, T* r) {
  const bool fx = x - x == 0, fy = y - y == 0;
  if (fx && fy) return false;
  if (!fx && fy) *r = x * x;
  else if (fx) *r = y * y;
  else if (x == x) *r = x * x;       // x infinite
  else if (y != y) *r = x * y;       // both NaN
  else *r = y * y;                   // x NaN, y infinite
  return true;
}

// The double per-element routine of the 64f kernels and, on widened operands, of 32f HA.
double hypotRare(double x, double y) {
  double r;
  if (nonFinite(x, y, &r)) return r;
  if (x == 0 && y == 0) return 0.0;
  const double ax = __builtin_fabs(x), ay = __builtin_fabs(y);
  double big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
  const int E = exponentOf(big);
  const int s = 1025 - E - (E < 25 ? 23 : 0);
  const double up = pow2(s);
  big *= up;
  small *= up;
  double bh, bl, sh = 0, sl = small;
  split(big, bh, bl);
  if (exponentOf(big) - exponentOf(small) <= 6) split(small, sh, sl);
  double H = unfused(bh * bh) + unfused(sh * sh);
  double L = unfused(unfused(bl * (big + bh)) + unfused(small * sl)) + unfused(sh * sl);
  const double S = H + L;
  const int eS = exponentOf(S) - 1023, p = eS & 1;
  const double m = doubleOf((bitsOf(S) & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u) * (p ? 2.0 : 1.0);
  const double R = kHypotSeed[256 * p + ((bitsOf(S) >> 44) & 0xFF)];
  double v = m * R, h = 0.5 * R;
  for (int k = 0; k < 3; ++k) {
    const double g = 0.5 - unfused(v * h);
    v = v + unfused(v * g);
    h = h + unfused(h * g);
  }
  const double down = pow2(-(eS - p));
  H *= down;
  L *= down;
  double yh, yl;
  split(v, yh, yl);
  const double rho = unfused(unfused(unfused(H - unfused(yh * yh)) - unfused(2 * unfused(yh * yl))) - unfused(yl * yl)) + L;
  v = v + unfused(rho * h);
  return unfused(v * pow2((eS - p) / 2)) * pow2(-s);
}

// The per-element routine of 32f EP, on its own scaling and residual.
float hypotRareEP(float a, float b) {
  float r;
  if (nonFinite(a, b, &r)) return r;
  const double x = a, y = b;
  if (x == 0 && y == 0) return 0.0f;
  const double ax = __builtin_fabs(x), ay = __builtin_fabs(y);
  const double X = ax >= ay ? ax : ay, Y = ax >= ay ? ay : ax;
  const int k = 1025 - exponentOf(X);
  const double Xs = X * pow2(k), Ys = Y * pow2(k);
  double Xh, Xl, Yh = 0, Yl = Ys;
  split(Xs, Xh, Xl);
  if (exponentOf(Xs) - exponentOf(Ys) <= 6) split(Ys, Yh, Yl);
  const double s = unfused(unfused(Xh * Xh) + unfused(Yh * Yh)) + unfused(unfused((Yh + Ys) * Yl) + unfused(Xl * (Xs + Xh)));
  const int es = exponentOf(s) - 1023, p = es & 1, c = (es - p) / 2;
  const double m = doubleOf((bitsOf(s) & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u) * (p ? 2.0 : 1.0);
  const double T = kHypotSeed[256 * p + ((bitsOf(s) >> 44) & 0xFF)];
  double u = 0.5 * T, v = m * T;
  for (int i = 0; i < 3; ++i) {
    const double g = 0.5 - unfused(v * u);
    const double v1 = v + unfused(g * v), u1 = u + unfused(g * u);
    v = v1, u = u1;
  }
  double D, Dl;
  split(v, D, Dl);
  const double m2 = s * pow2(-2 * c);
  const double residual = m2 + unfused(unfused(unfused(-D - unfused(2 * Dl)) * D) - unfused(Dl * Dl));
  return static_cast<float>(unfused(unfused(v + unfused(residual * u)) * pow2(c)) * pow2(-k));
}

// ---- the float split sum of squares ------------------------------------------------------------------------

// H + L = x^2 + y^2: big and small split by 0xFFF80000 (small not split when the patterns differ by more
// than 0x02000000), H exact; L by the HA or the LA grouping.
template <bool LaForm, class V>
WYQ_SIMD_INLINE void sumOfSquares(V x, V y, V& H, V& L) {
  using R = Reg<V>;
  using U = typename Lanes<R>::U;
  using M = typename Lanes<R>::Mask;
  const V a = absBits(x), b = absBits(y);
  const V big = maxOf(a, b), small = minOf(b, a);
  const V bh = as<R>(as<U>(big) & 0xFFF80000u);
  const auto far = (as<M>(big) - as<M>(small)) > 0x02000000;
  const V sh = as<R>(as<U>(small) & 0xFFF80000u & ~as<U>(far));
  H = bh * bh + sh * sh;
  if (LaForm) L = (big - bh) * (big + bh) + (small - sh) * (small + sh);
  else L = ((big - bh) * (big + bh) + small * (small - sh)) + sh * (small - sh);
}

// The refined root of S = H + L from the estimate: one coupled step, then the correction by the residual
// of the 13-bit head of y. LA and HA differ in the order of a few operations.
// In two halves (rootOfSum is the second of the first): the refined pair y, h, then the correction.
template <bool La, class V>
WYQ_SIMD_INLINE void refinedPair(V H, V L, V& y, V& h) {
  const V S = H + L;
  V r = rsqrtEstimate(S);
  if (La) r = select(S == V{}, V{}, r);
  y = S * r, h = 0.5f * r;
  const V e = La ? 0.5f - h * y : 0.5f - y * h;
  y = y + y * e;
  h = h + h * e;
}
template <bool La, class V>
WYQ_SIMD_INLINE V corrected(V H, V L, V y, V h) {
  using R = Reg<V>;
  using U = typename Lanes<R>::U;
  const V yh = as<R>(as<U>(y) & 0xFFFFE000u), yl = y - yh;
  if (La) return y - ((((yh * yh - H) + yh * yl) - L) + yl * y) * h;
  return y - h * ((((yh * yh - H) + yh * yl) + yl * y) - L);
}
template <bool La, class V>
WYQ_SIMD_INLINE V rootOfSum(V H, V L) {
  V y, h;
  refinedPair<La>(H, L, y, h);
  return corrected<La>(H, L, y, h);
}

struct HypotSingleHA {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x, V y) {
    V H, L;
    sumOfSquares<false>(x, y, H, L);
    return rootOfSum<false>(H, L);
  }
  // bits(S) outside [0x1E300000, 0x60A00000], NaN included.
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V y, V) {
    V H, L;
    sumOfSquares<false>(x, y, H, L);
    const V S = H + L;
    return ~((S >= floatOf(0x1E300000u)) & (S <= floatOf(0x60A00000u)));
  }
  // The double routine on the widened operands (a NaN keeps its payload through the widening).
  static int32_t rare(const float* x, const float* y, float* slot) {
    *slot = static_cast<float>(hypotRare(ld<float>(x), ld<float>(y)));
    return 0;
  }
};

struct HypotSingleEP {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x, V y) {
    using U = typename Lanes<Reg<V>>::U;
    const V s = x * x + y * y;
    const V r = rsqrtEstimate(s);
    return select((as<U>(s) & 0x7F800000u) == 0u, V{}, r) * s;
  }
  // The exponent field of s is 0 or 255.
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V y, V) {
    using U = typename Lanes<Reg<V>>::U;
    const auto e = as<U>(x * x + y * y) & 0x7F800000u;
    return (e == 0u) | (e == 0x7F800000u);
  }
  static int32_t rare(const float* x, const float* y, float* slot) {
    *slot = hypotRareEP(ld<float>(x), ld<float>(y));
    return 0;
  }
};

// ---- 32f LA: blocks of 8 served whole or element by element ---------------------------------------------

struct HypotSingleLA {
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x, V y) {
    V H, L;
    sumOfSquares<true>(x, y, H, L);
    return rootOfSum<true>(H, L);
  }
  // Both magnitudes strictly between 2^-62 and 2^63: the block formula (times 1); otherwise the special
  // operands, and else x^2 + y^2 in double precision (exact squares, one rounded sum), its correctly
  // rounded root rounded to float: the same result whatever x87 precision or rounding the caller runs.
  static float scalar(float x, float y) {
    const uint32_t ax = bitsOf(x) & 0x7FFFFFFFu, ay = bitsOf(y) & 0x7FFFFFFFu;
    if (ax > 0x20800000u && ax < 0x5F000000u && ay > 0x20800000u && ay < 0x5F000000u) {
      using V = Vec<float, 16>;
      return fast(splat<V>(x), splat<V>(y))[0] * unfused(1.0f);
    }
    const float fx = floatOf(ax), fy = floatOf(ay);
    if (ax > 0x7F800000u) return ay >= 0x7F800000u ? fy : fx;
    if (ax == 0x7F800000u) return fx;
    if (ay >= 0x7F800000u || ax == 0) return fy;
    if (ay == 0) return fx;
    const double dx = x, dy = y;
    return static_cast<float>(viaLane(unfused(dx * dx) + unfused(dy * dy), [](auto v) { return sqrtOf(v); }));
  }
  // The exponent field of S, per lane of the block: 0 or 255 sends the block element by element. A
  // block that passes is stored to d straight from its registers (a copy through a local buffer waits
  // on store forwarding in the 32-byte builds); all of it is read before any of it is written, so d may
  // be a source.
  static bool block(const float* a, const float* b, float* d) {
    constexpr int kN = Lanes<VF>::kN;
    uint32_t bad = 0;
    VF r[8 / kN];
    for (int g = 0; g < 8 / kN; ++g) {
      const VF x = load<VF>(a + g * kN), y = load<VF>(b + g * kN);
      VF H, L;
      sumOfSquares<true>(x, y, H, L);
      const VU e = as<VU>(H + L) & 0x7F800000u;
      bad |= signBits((e == 0u) | (e == 0x7F800000u));
      r[g] = rootOfSum<true>(H, L);
    }
    if (bad) return false;
    for (int g = 0; g < 8 / kN; ++g) store(d + g * kN, r[g]);
    return true;
  }
};

// Whole packs of kLaPackRegs registers from element i (a multiple of 8) while no block of 8 of theirs has
// a special lane, stored straight from registers, each pack's first half (loads, sum of squares, range
// test and the refined pair) computed before the second half (the correction) of the pack before it: the
// formula is one long chain of dependent operations per register, and in this order the second half's
// operations find their inputs ready beside the next pack's first half instead of waiting behind it.
// Returns the first pack not stored (one with a special lane, or the first start with fewer than a pack
// left). Every pack is read before anything after it is stored and a pack is stored whole or not at
// all, so d may be a source.
constexpr int kLaPackRegs = 2;
__attribute__((noinline)) int64_t hypotSingleLAPipelined(const float* a, const float* b, float* d, int64_t i,
                                                         int64_t len) {
  using P = Pack<VF, kLaPackRegs>;
  constexpr int W = PackTraits<P>::kLanes;
  static_assert(W % 8 == 0, "whole blocks of 8");
  struct Started {
    P H, L, y, h;
    uint32_t bad;
  };
  auto start = [&](int64_t at) __attribute__((always_inline)) {
    P x, y;
    loadPack(a + at, x);
    loadPack(b + at, y);
    Started t;
    sumOfSquares<true>(x, y, t.H, t.L);
    const auto e = as<VU>(t.H + t.L) & 0x7F800000u;
    t.bad = signBits((e == 0u) | (e == 0x7F800000u));
    refinedPair<true>(t.H, t.L, t.y, t.h);
    return t;
  };
  if (len - i < W) return i;
  Started s = start(i);
  for (;;) {
    if (s.bad) return i;
    const int64_t next = i + W;
    if (len - next < W) {
      storePack(d + i, corrected<true>(s.H, s.L, s.y, s.h));
      return next;
    }
    const Started n = start(next);
    storePack(d + i, corrected<true>(s.H, s.L, s.y, s.h));
    s = n;
    i = next;
  }
}

// The blocks of 8 from element 0, four at a time first: a pack of 32 lanes, whose registers' long
// chains overlap (one register a step keeps the scheduler full of operations waiting on their inputs),
// each block of 8 then stored or sent element by element on its own lanes, as alone. A function of its
// own, so that the loop keeps its pointers and counter in registers.
__attribute__((noinline)) int64_t hypotSingleLABlocks(const float* a, const float* b, float* d, int64_t len) {
  using P = Pack<VF, 32 / Lanes<VF>::kN>;
  constexpr int kN = Lanes<VF>::kN, kPer = 8 / kN;  // registers a block of 8
  int64_t i = 0;
  for (; len - i >= 32; i += 32) {
    // Pipelined runs first; a pack they leave is the one with a special block, which goes through the
    // loop's pack of 32 (from its start, a multiple of 8) and then the runs again.
    i = hypotSingleLAPipelined(a, b, d, i, len);
    if (len - i < 32) break;
    P x, y, H, L;
    loadPack(a + i, x);
    loadPack(b + i, y);
    sumOfSquares<true>(x, y, H, L);
    const auto e = as<VU>(H + L) & 0x7F800000u;
    const uint32_t bad = signBits((e == 0u) | (e == 0x7F800000u));
    const P r = rootOfSum<true>(H, L);
    for (int g = 0; g < 4; ++g) {
      if ((bad >> (8 * g)) & 0xFFu) {
        alignas(32) float out[8];
        for (int j = 0; j < 8; ++j) out[j] = HypotSingleLA::scalar(a[i + 8 * g + j], b[i + 8 * g + j]);
        __builtin_memcpy(d + i + 8 * g, out, sizeof out);
      } else {
        for (int k = 0; k < kPer; ++k) store(d + i + 8 * g + k * kN, r.v[g * kPer + k]);
      }
    }
  }
  for (; len - i >= 8; i += 8) {
    if (!HypotSingleLA::block(a + i, b + i, d + i)) {
      alignas(32) float out[8];
      for (int j = 0; j < 8; ++j) out[j] = HypotSingleLA::scalar(a[i + j], b[i + j]);
      __builtin_memcpy(d + i, out, sizeof out);
    }
  }
  return i;
}

StatusCode hypotSingleLA(const ErrorSink& sink, const float* a, const float* b, float* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, "Hypot 32f LA", a, b, d, d);
  for (int64_t i = hypotSingleLABlocks(a, b, d, len); i < len; ++i) d[i] = HypotSingleLA::scalar(a[i], b[i]);
  return frame.status();
}

// ---- double precision ---------------------------------------------------------------------------------

// Rare where the high word of S is below 0x3BC00000 (S < 2^-67) or above 0x44100000, NaN included.
template <class V>
WYQ_SIMD_INLINE auto outOfRange(V S) {
  return ~((S >= 0x1p-67) & (S <= doubleOf(0x44100000FFFFFFFFu)));
}
inline int32_t doubleRare(const double* x, const double* y, double* slot) {
  *slot = hypotRare(ld<double>(x), ld<double>(y));
  return 0;
}

struct HypotDoubleHA {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  WYQ_SIMD_INLINE static V sum(V x, V y, V& H, V& L) {
    using RV = Reg<V>;
    using Q = typename Lanes<RV>::U;
    using W = Vec<uint32_t, sizeof(RV)>;
    const V a = absBits(x), b = absBits(y);
    const V big = maxOf(a, b), small = minOf(b, a);
    const V bh = as<RV>(as<Q>(big) & 0xFFFFC00000000000u);
    // The high words' difference above 0x00600000: the sign of 0x00600000 minus it, in the high words of
    // the 32-bit view (the low words' lanes are not used; unsigned, so that they wrap freely).
    const V far = as<RV>(0x00600000u - (as<W>(big) - as<W>(small)));
    const V sh = select(negativeMask(far), V{}, as<RV>(as<Q>(small) & 0xFFFFC00000000000u));
    H = bh * bh + sh * sh;
    L = ((big - bh) * (big + bh) + small * (small - sh)) + sh * (small - sh);
    return H + L;
  }
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x, V y) {
    V H, L;
    const V S = sum(x, y, H, L);
    const V r = rsqrtEstimateViaFloat(S), rr = r * r;
    const V e = (H * rr - 1.0) + rr * L;
    const V q = (((-0.24609375 * e + 0.2734375) * e - 0.3125) * e + 0.375) * e - 0.5;
    const V u = (e * q) * r;
    return (S * u + L * r) + H * r;
  }
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V y, V) {
    V H, L;
    return outOfRange(sum(x, y, H, L));
  }
  static int32_t rare(const double* x, const double* y, double* slot) { return doubleRare(x, y, slot); }
};

struct HypotDoubleEP {
  using T = double;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  WYQ_SIMD_INLINE static V fast(V x, V y) {
    const V S = x * x + y * y;
    const V r = rsqrtEstimateViaFloat(S);
    const V e = (r * r) * S - 1.0;
    const V q = 0.375 * e - 0.5;
    return ((e * q) * r) * S + r * S;
  }
  template <class V>
  WYQ_SIMD_INLINE static auto special(V x, V y, V) {
    return outOfRange(x * x + y * y);
  }
  static int32_t rare(const double* x, const double* y, double* slot) { return doubleRare(x, y, slot); }
};

// The masked kernel of F with whole groups first computed in registers and stored straight to dst when
// no lane is special (the buffered path copies each block through a local buffer, whose 32-byte
// registers GCC copies in 16-byte pieces that wait on store forwarding); a group with a special lane
// goes to the buffered path, which computes it again with the same formula.
template <class F>
struct DirectKernel : BinaryLaneKernel<F> {
  using Base = BinaryLaneKernel<F>;
  using typename Base::T;
  using typename Base::V;
  static constexpr int kRegs = 4;
  static constexpr int kBlock = kRegs * Base::kN;
  using P = Pack<V, kRegs>;
  static uint32_t computeMasked(const T* a, const T* b, T* out) {
    P x, y;
    loadPack(a, x);
    loadPack(b, y);
    const P r = F::fast(x, y);
    storePack(out, r);
    return signBits(F::special(x, y, r));
  }
  static constexpr bool kDirect = true;
  static bool computeDirect(const T* a, const T* b, T* d) {
    P x, y;
    loadPack(a, x);
    loadPack(b, y);
    const P r = F::fast(x, y);
    if (signBits(F::special(x, y, r))) return false;
    storePack(d, r);
    return true;
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sHypot_R2LAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::hypotSingleLA(k, a, b, d, n);
}
StatusCode own_wyqs_sHypot_R2HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::DirectKernel<vm::HypotSingleHA>>(k, "Hypot 32f HA", a, b, d, n);
}
StatusCode own_wyqs_sHypot_R4EPnnn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::runMaskedBinary<vm::DirectKernel<vm::HypotSingleEP>>(k, "Hypot 32f EP", a, b, d, n);
}
StatusCode own_wyqs_dHypot_R2HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::DirectKernel<vm::HypotDoubleHA>>(k, "Hypot 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dHypot_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::runMaskedBinary<vm::DirectKernel<vm::HypotDoubleEP>>(k, "Hypot 64f EP", a, b, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sHypot)
WYQ_VM_EXPORT(dHypot)
