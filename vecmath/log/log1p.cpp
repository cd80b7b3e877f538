// Logarithms of one plus x, dst[i] = ln(1 + src[i]), single and double precision, accurate also for
// tiny x: 1 + x is formed as a rounded head s plus its exact remainder (max(1, x) + min(1, x) and the
// error of that sum), s is reduced like a logarithm argument and the remainder, scaled by the reduction,
// joins the reduced argument before the polynomial. Every fast result carries the sign bit of x, so -0
// gives -0.
//
//   32f LA  (also the EP slot) s = 2^k m with m in [2/3, 4/3), degree 9 in r = (m - 1) + 2^-k err
//   32f HA  s cut to 16 bits, an integer multiplier c from the reciprocal estimate, a 129-row table of
//           -ln c in two parts, float-float sums and a cubic
//   64f HA  the same in double precision with 513 rows, degree 5
//   64f LA  s cut to 42 bits from |x| >= 2^-31, n from the estimate, a 513-row table, degree 5;
//   64f EP  s = 1 + x, the same table, a cubic
// Rare lanes (x <= -1, NaN, and x so large that the fast path's scaling fails) take the logarithm of
// x + 1 in a per-element routine: -1 gives -inf with WarnSingularity, x < -1 and -inf the default NaN
// with WarnDomain, +inf gives +inf, a NaN its quiet form.
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/exp/rows.h"
#include "vecmath/harness.h"
#include "vecmath/log/log1p_tables.h"
#include "vecmath/log/log_common.h"
#include "vecmath/log/log_rare.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// The classes of w = x + 1 that the rare-lane routines share; true when w is a positive finite number
// left for the logarithm itself.
template <class T>
inline bool log1pSpecial(T w, T* out, int32_t* code) {
  using L = std::numeric_limits<T>;
  if (!(w == w) || w == L::infinity()) {
    *out = w * unfused(w);
    *code = 0;
  } else if (w == 0) {
    *out = -L::infinity();
    *code = WarnSingularity;
  } else if (w < 0) {
    *out = defaultNaN<T>();
    *code = WarnDomain;
  } else {
    return true;
  }
  return false;
}

// ---- single precision ------------------------------------------------------------------------------------

// ln w in single precision: w = 2^e m (subnormals scaled by 2^40), j = round(64 (m - 1)), u = m r_j - 1
// from the split m = m_hi + m_lo, the sums of e ln 2 + L_j with their errors, and P(u) of degree 6.
int32_t log1pSingleRare(const float* p, float* out) {
  float w = ld<float>(p) + 1.0f;
  int32_t code;
  if (!log1pSpecial(w, out, &code)) return code;
  const auto P = [](float f) {
    return -0.5f + f * (0x1.555556p-2f + f * (-0.25f + f * (0x1.99999ap-3f + f * (-0x1.555556p-3f +
                                                                                   f * (0x1.249c02p-3f +
                                                                                        f * -0x1.000b40p-3f)))));
  };
  float corr = 0;
  if ((bitsOf(w) & 0x7F800000u) == 0) w *= 0x1p40f, corr = -40;
  const float f = w - 1.0f;
  if (__builtin_fabsf(f) <= 0.009765625f) {
    *out = P(f) * f * f + f;
    return 0;
  }
  constexpr float lhi = 0x1.62e4p-1f, llo = 0x1.7f7d1cp-20f;
  const uint32_t b = bitsOf(w);
  const float e = static_cast<float>(static_cast<int>(b >> 23) - 127) + corr;
  const float m = floatOf((b & 0x007FFFFFu) | 0x3F800000u);
  const int j = static_cast<int>(bitsOf(m + 131073.0f) & 0x7F);
  const float r = kLog1pRare32[j][0], Lh = kLog1pRare32[j][1], Ll = kLog1pRare32[j][2];
  const float A = e * lhi + Lh;
  const float V = (Lh - (A - e * lhi)) + (e * llo + Ll);
  const float mhi = (m + 8192.0f) - 8192.0f, mlo = m - mhi;
  const float uhi = mhi * r - 1.0f, ulo = r * mlo, u = uhi + ulo;
  const float S1 = uhi + A, D = ulo + V, S2 = S1 + D;
  const float e2 = ulo - (D - V), e3 = D - (S2 - S1);
  *out = S2 + (e3 + (e2 + P(u) * u * u));
  return 0;
}

// hi = max(1, x), lo = min(1, x), s = hi + lo and the remainder of 1 + x that s does not hold.
template <class V>
inline void onePlus(V x, V& s, V& err) {
  const V one = splat<V>(typename Lanes<V>::T(1));
  const V hi = maxOf(one, x), lo = minOf(one, x);
  s = hi + lo;
  err = lo + (hi - s);
}

// LA: r = (m - 1) + 2^-k err, p of degree 9, ((r + p) + k ln 2) with the sign of x.
struct Log1pSingleLA {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using I = typename Lanes<V>::Mask;
    V s, err, k, r;
    onePlus(x, s, err);
    reduceSingle(s, k, r);
    using U = typename Lanes<V>::U;
    // 2^-k as the pattern 0x3F800000 - (k << 23), in unsigned lanes (rare lanes' k may leave the range;
    // their values are replaced).
    const U ku = reinterpret_cast<U>(reinterpret_cast<I>(reinterpret_cast<U>(s) - 0x3F2AAAABu) >> 23);
    const V f = reinterpret_cast<V>(0x3F800000u - (ku << 23));
    r = r + f * err;
    static constexpr float c[10] = {0,           0,           -0.5f,       0x1.555528p-2f, -0x1.000b1cp-2f,
                                    0x1.99c320p-3f, -0x1.515a6ep-3f, 0x1.1f9624p-3f, -0x1.35b3c6p-3f, 0x1.1b09dap-3f};
    V p = splat<V>(c[9]);
    for (int i = 8; i >= 2; --i) p = p * r + c[i];
    p = (p * r) * r;
    return orSign((r + p) + k * 0x1.62e430p-1f, x);
  }
  template <class V>
  static auto special(V x, V) {
    V s, err;
    onePlus(x, s, err);
    return ~((s >= splat<V>(0x1p-126f)) & (s < splat<V>(0x1p127f)));
  }
  static int32_t rare(const float* x, float* slot) { return log1pSingleRare(x, slot); }
};

// HA: s cut to 16 bits from |x| >= 2^-12, c = round(estimate of 1/(s's significand 2^-8)) in 128 .. 256,
// the scale 2^(119 - E), u = u1 + u2 with its error, A and B the table row with e ln 2 in two parts,
// q = (a3 u + a2) u^2, y = s2 + ((err + q) + (B + (u - (s2 - A)))) with the sign of x.
struct Log1pSingleHA {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kDirect = true;  // whole ordinary groups straight to the destination
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    using I = typename Lanes<V>::Mask;
    const V one = splat<V>(1.0f);
    const V mx = maxOf(one, x), mn = minOf(one, x);
    V s = mx + mn;
    s = select(absBits(x) >= splat<V>(0x1p-12f), reinterpret_cast<V>(reinterpret_cast<U>(s) & 0xFFFFFF00u), s);
    const V lo = mn + (mx - s);
    const U sb = reinterpret_cast<U>(s);
    const V y = reinterpret_cast<V>((sb & 0x007FFFFFu) | 0x3B800000u);
    const V C = rcpEstimate(y) + 0x1.8p+23f;
    const V c = C - 0x1.8p+23f;
    const V scale = reinterpret_cast<V>(0x7B000000u - (sb & 0x7F800000u));
    const V e = toFloat(reinterpret_cast<I>(sb >> 23));
    const V cs = c * scale;
    const V u1 = s * cs - 1.0f, u2 = lo * cs;
    const V u = u1 + u2;
    const V err = u2 - (u - u1);
    // Row c - 128: bits(C) is 0x4B400000 + c, c in 128 .. 256 for every lane (y is in [2^-8, 2^-7)).
    V Th, Tl;
    exprows::rowPairsAt<0x1FF, 128>(kLog1pHa32, reinterpret_cast<U>(C), Th, Tl);
    const V A = Th + e * 0x1.62e4p-1f;
    const V B = Tl + e * 0x1.7f7cp-20f;
    const V q = (0x1.555672p-2f * u + -0x1.00006cp-1f) * (u * u);
    const V s2 = u + A;
    return orSign(s2 + ((err + q) + (B + (u - (s2 - A)))), x);
  }
  template <class V>
  static auto special(V x, V) {
    return ~((x >= splat<V>(-0x1.fffffep-1f)) & (x <= splat<V>(0x1p118f)));
  }
  static int32_t rare(const float* x, float* slot) { return log1pSingleRare(x, slot); }
};

// ---- double precision ------------------------------------------------------------------------------------

int32_t log1pDoubleRare(const double* p, double* out) {
  const double w = ld<double>(p) + 1.0;
  int32_t code;
  if (!log1pSpecial(w, out, &code)) return code;
  *out = logPositive<LogSum::DoubleLog1p>(w);
  return 0;
}

template <class V>
inline auto log1pDoubleOrdinary(V x) {
  return (x >= splat<V>(-0x1.fffffffffffffp-1)) & (x <= splat<V>(0x1.ffffffffff000p+1012));
}

// s = 1 + x, cut to 42 bits from |x| >= 2^-31 (HA, LA), and the remainder of 1 + x.
template <bool Cut, class V>
inline void onePlusDouble(V x, V& s, V& err) {
  using Q = Vec<uint64_t, sizeof(V)>;
  s = 1.0 + x;
  if (Cut) s = select(absBits(x) >= splat<V>(0x1p-31), reinterpret_cast<V>(reinterpret_cast<Q>(s) & ~Q{} << 10), s);
  const V one = splat<V>(1.0);
  err = minOf(one, x) + (maxOf(one, x) - s);
}

// HA: y = s's significand 2^-10, c = round(estimate of 1/y) in 512 .. 1024, the scale 2^(1013 - E),
// u = u_hi + u_lo with its error, A and B the table row with e ln 2 in two parts,
// q = (b2 + b3 u) + u^2 (b4 + b5 u), y = s2 + ((u - (s2 - A)) + ((B + err) + u^2 q)) with x's sign.
struct Log1pDoubleHA {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using Q = Vec<uint64_t, sizeof(V)>;
    V s, lo;
    onePlusDouble<true>(x, s, lo);
    const Q sb = reinterpret_cast<Q>(s);
    const V y = reinterpret_cast<V>((sb & 0x000FFFFFFFFFFFFFu) | 0x3F50000000000000u);
    const V C = rcpEstimateViaFloat(y) + 0x1.8p52;
    const V c = C - 0x1.8p52;
    const V scale = reinterpret_cast<V>(0x7F40000000000000u - (sb & 0x7FF0000000000000u));
    const V e = exactDouble<V>(sb >> 52, 0.0);
    const V uhi = y * c - 1.0, ulo = lo * (c * scale);
    const V u = uhi + ulo;
    const V err = ulo - (u - uhi);
    const Q row = (reinterpret_cast<Q>(C) - (bitsOf(0x1.8p52) + 512)) * 2;
    const V A = gatherRow(&kLog1pHa64[0][0], row) + e * 0x1.62e42fefa0000p-1;
    const V B = gatherRow(&kLog1pHa64[0][0], row + 1) + e * 0x1.cf79abc9e0000p-40;
    const V uu = u * u;
    const V q = (-0x1.ffffffffff81fp-2 + 0x1.55555555543c5p-2 * u) + uu * (-0x1.0000148058ee1p-2 + 0x1.9999cacdb4d0ap-3 * u);
    const V s2 = A + u;
    return orSign(s2 + ((u - (s2 - A)) + ((B + err) + uu * q)), x);
  }
  template <class V>
  static auto special(V x, V) {
    return ~log1pDoubleOrdinary(x);
  }
  static int32_t rare(const double* x, double* slot) { return log1pDoubleRare(x, slot); }
};

// LA and EP: m' = s's significand 2^-10, n = round(estimate of 1/m'), u = (m' n - 1) + err (g n) with
// g = 2^(-10 - e), k = E - 1023 (n > 724) or E - 1022;
// LA k ln 2 + (T + (u + u2 ((c3 u + c2) + u2 (c5 u + c4)))), EP (k ln 2 + (T + u)) + u2 (c3 u + c2).
template <bool Low>
struct Log1pDouble {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using Q = Vec<uint64_t, sizeof(V)>;
    V s, err;
    onePlusDouble<Low>(x, s, err);
    const Q sb = reinterpret_cast<Q>(s);
    const V mp = reinterpret_cast<V>((sb & 0x000FFFFFFFFFFFFFu) | 0x3F50000000000000u);
    const V S = rcpEstimateViaFloat(mp) + 0x1.8p52;
    const V n = S - 0x1.8p52;
    const V g = reinterpret_cast<V>(0x7F40000000000000u - (sb & 0x7FF0000000000000u));
    const V u = (mp * n - 1.0) + err * (g * n);
    const V E = exactDouble<V>(sb >> 52, 0.0);
    const V k = E - select(n > 724.0, splat<V>(1023.0), splat<V>(1022.0));
    const V t = gatherRow(kLog1pLa64, reinterpret_cast<Q>(S) - (bitsOf(0x1.8p52) + 512));
    const V u2 = u * u;
    constexpr double ln2 = 0x1.62e42fefa39efp-1, c2 = -0x1.ffffffffff81fp-2, c3 = 0x1.55555555543c5p-2;
    V y;
    if (Low) {
      y = k * ln2 + (t + (u + u2 * ((c3 * u + c2) + u2 * (0x1.9999cacdb4d0ap-3 * u + -0x1.0000148058ee1p-2))));
    } else {
      y = (k * ln2 + (t + u)) + u2 * (c3 * u + c2);
    }
    return orSign(y, x);
  }
  template <class V>
  static auto special(V x, V) {
    return ~log1pDoubleOrdinary(x);
  }
  static int32_t rare(const double* x, double* slot) { return log1pDoubleRare(x, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sLog1p_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log1pSingleLA>>(k, "Log1p 32f LA", s, d, n);
}
StatusCode own_wyqs_sLog1p_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log1pSingleHA>>(k, "Log1p 32f HA", s, d, n);
}
StatusCode own_wyqs_dLog1p_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log1pDouble<true>>>(k, "Log1p 64f LA", s, d, n);
}
StatusCode own_wyqs_dLog1p_R4HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log1pDoubleHA>>(k, "Log1p 64f HA", s, d, n);
}
StatusCode own_wyqs_dLog1p_R4EPnnn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log1pDouble<false>>>(k, "Log1p 64f EP", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sLog1p)
WYQ_VM_EXPORT(dLog1p)
