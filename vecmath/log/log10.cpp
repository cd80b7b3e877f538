// Decimal logarithms dst[i] = log10(src[i]), single and double precision.
//
//   32f LA  x = 2^k m, m in [2/3, 4/3), r = m - 1, log10 by a degree-9 polynomial with 1/ln 10 folded
//           in, k log10 2 in two parts
//   32f HA  an integer multiplier c from the reciprocal estimate of the significand, a 112-row table of
//           log10 by c in two parts, a float-float sum and a quadratic correction
//   32f EP  the reduction of LA with a degree-5 polynomial and k log10 2 in one constant
//   64f HA  a 513-row table of scaled reciprocals (0.43359375 rho_j) with -log10 rho_j in two parts, the
//           reduced argument split so that its leading product is exact, degree 5
//   64f LA  (also the EP slot) an integer n from the reciprocal estimate, a 513-row table, degree 5
// Special values as the natural logarithm: +-0 gives -inf with WarnSingularity, a negative number or -inf
// the default NaN with WarnDomain, +inf gives +inf, a NaN its quiet form (64f HA: the NaN as it is).
#include <stdint.h>

#include <limits>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/log/log10_tables.h"
#include "vecmath/log/log_common.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;

// ---- single precision ------------------------------------------------------------------------------------

// The rare lanes of the float kernels: subnormals scaled by 2^40; near 1 the series v + v Q(v) in units
// of ln 10 / 256 (v = (x - 1) K); else x = 2^e m, j = round(64 (m - 1)), w = m a_j - K from the split
// m = m_hi + m_lo, and the sums of e log10 2 and b_j + c_j in two parts.
int32_t log10SingleRare(const float* p, float* out) {
  float x = ld<float>(p);
  const uint32_t b = bitsOf(x);
  if ((b & 0x7F800000u) == 0x7F800000u) {
    if (b == 0xFF800000u) {
      *out = defaultNaN<float>();
      return WarnDomain;
    }
    *out = x * unfused(x);
    return 0;
  }
  float corr = 0;
  if ((b & 0x7F800000u) == 0) x *= 0x1p40f, corr = -40;
  if (x == 0) {
    *out = -std::numeric_limits<float>::infinity();
    return WarnSingularity;
  }
  if (x < 0) {
    *out = defaultNaN<float>();
    return WarnDomain;
  }
  constexpr float K = 0x1.bcb8p+6f;
  const auto Q = [](float w) {
    static constexpr float q[10] = {0,
                                    0,
                                    -0x1.fe0000p-1f,
                                    -0x1.26bab4p-16f,
                                    0x1.c46cccp-24f,
                                    -0x1.86a772p-31f,
                                    0x1.67ce02p-38f,
                                    -0x1.593316p-45f,
                                    0x1.54b7fap-52f,
                                    -0x1.56bb5cp-59f};
    float s = q[9];
    for (int k = 8; k >= 2; --k) s = s * w + q[k];
    return s;
  };
  const float f = x - 1.0f;
  if (__builtin_fabsf(f) <= 0.005859375f) {
    const float v = f * K;
    *out = v + v * Q(v);
    return 0;
  }
  const uint32_t xb = bitsOf(x);
  const float e = static_cast<float>(static_cast<int>(xb >> 23) - 127) + corr;
  const float m = floatOf((xb & 0x007FFFFFu) | 0x3F800000u);
  const int j = static_cast<int>(bitsOf(m + 131073.0f) & 0x7F);
  const float a = kLog10Rare32[j][0], bj = kLog10Rare32[j][1], cj = kLog10Rare32[j][2];
  const float mhi = (m + 8192.0f) - 8192.0f, mlo = m - mhi;
  const float uhi = mhi * a - K, ulo = mlo * a, w = uhi + ulo;
  const float A = (e * 0x1.34p-2f + bj) + uhi;
  const float qw = Q(w);
  *out = A + (uhi * qw + (((e * 0x1.04d428p-12f + cj) + qw * ulo) + ulo));
  return 0;
}

struct Log10SingleBase {
  using T = float;
  static constexpr bool kDirect = true;
  static constexpr bool kAlignedHead = true;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static auto special(V x, V) {
    return ~positiveNormal(x);
  }
  static int32_t rare(const float* x, float* slot) { return log10SingleRare(x, slot); }
};

// LA: r2 = r r, a = (c9 r + c8) r2, g = ((c7 r + c6) + a) r2, d = (c5 r + c4) + g,
// e = (c3 r + c2) + r2 d, P = e r + c1; result (k L_lo + r P) + k L_hi.
struct Log10SingleLA : Log10SingleBase {
  static constexpr int kBlock = 4;
  template <class V>
  static V fast(V x) {
    V k, r;
    reduceSingle(x, k, r);
    const V r2 = r * r;
    const V a = (0x1.00c768p-4f * r + -0x1.1200e6p-4f) * r2;
    const V g = ((0x1.eea62ep-5f * r + -0x1.23f64ep-4f) + a) * r2;
    const V d = (0x1.64172cp-4f * r + -0x1.bcdc40p-4f) + g;
    const V e = (0x1.2879cap-3f * r + -0x1.bcb78ap-3f) + r2 * d;
    const V P = e * r + 0x1.bcb7b2p-2f;
    return (k * -0x1.95ecp-19f + r * P) + k * 0x1.3442p-2f;
  }
};

// EP: k log10 2 + f (e1 + f (e2 + f (e3 + f (e4 + f e5)))).
struct Log10SingleEP : Log10SingleBase {
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    V k, f;
    reduceSingle(x, k, f);
    const V s = 0x1.bcb95cp-2f +
                f * (-0x1.bc1244p-3f + f * (0x1.26fb7cp-3f + f * (-0x1.e9dae2p-4f + f * 0x1.9b824ep-4f)));
    return k * 0x1.344136p-2f + f * s;
  }
};

// The two parts of the 112-row table of the float HA decimal logarithm, rows j (0 .. 111). With 32-byte
// integer lanes a row is one 64-bit element: two gathers of four pairs (the even lanes' rows, then the
// odd lanes', from the two halves of each 64-bit lane of j) and two shuffles take the place of two
// gathers of eight floats, which cost twice the loads.
template <class V, class I>
WYQ_SIMD_INLINE void log10Rows(I j, V& hi, V& lo) {
  if constexpr (sizeof(V) == 32 && kIntBytes == 32) {
    using Q = Vec<uint64_t, 32>;
    using S = Vec<int64_t, 32>;
    const Q q = reinterpret_cast<Q>(j);
    const double* pairs = reinterpret_cast<const double*>(&kLog10Ha32[0][0]);
    const V even = reinterpret_cast<V>(gather(pairs, reinterpret_cast<S>(q & 0xFFFFFFFFu)));
    const V odd = reinterpret_cast<V>(gather(pairs, reinterpret_cast<S>(q >> 32)));
    hi = __builtin_shufflevector(even, odd, 0, 8, 2, 10, 4, 12, 6, 14);
    lo = __builtin_shufflevector(even, odd, 1, 9, 3, 11, 5, 13, 7, 15);
  } else {
    const I row = j * 2;
    hi = gather(&kLog10Ha32[0][0], row), lo = gather(&kLog10Ha32[0][0], row + 1);
  }
}

// HA: y = m 2^-9; c = the estimate of 1/y times 111/256 rounded to an integer (111 .. 222), so c y is
// close to 111/256; u = (y_hi c - 111/256) + y_lo c with y_hi = y less its low eight bits;
// with E the biased exponent, A = T_hi + E L_hi, s = u + A and its error, the quadratic p(u), and
// y = s + (err + ((T_lo + E L_lo) + u p)).
struct Log10SingleHA : Log10SingleBase {
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    using U = typename Lanes<V>::U;
    using I = typename Lanes<V>::Mask;
    const U b = reinterpret_cast<U>(x);
    const V E = toFloat(reinterpret_cast<I>(b >> 23));
    const V y = reinterpret_cast<V>((b & 0x007FFFFFu) | 0x3B000000u);
    const V c = (rcpEstimate(y) * 0.43359375f + 0x1.8p+23f) - 0x1.8p+23f;
    const V yhi = reinterpret_cast<V>(reinterpret_cast<U>(y) & 0xFFFFFF00u), ylo = y - yhi;
    const V u = (yhi * c - 0.43359375f) + ylo * c;
    V thi, tlo;
    log10Rows(truncToInt32(c) - 111, thi, tlo);
    const V A = thi + E * 0x1.3442p-2f;
    const V s = u + A;
    const V err = u - (s - A);
    const V pu = (0x1.c6a206p+0f * u + -0x1.27afc8p+0f) * u + 0x1.a7a6ccp-10f;
    return s + (err + ((tlo + E * -0x1.95ecp-19f) + u * pu));
  }
};

// ---- double precision, HA ----------------------------------------------------------------------------------

// 64f HA: the table's reciprocals scaled by 0.43359375 (A = m_hi R_j - 0.43359375), k the unbiased
// exponent, -log10 rho_j and log10 2 in two parts, degree 5 with the constant term e; a subnormal is
// scaled by 2^52 and 52 log10 2 taken off.
struct Log10Constants {
  static constexpr const double* kTable = &kLog10Ha64[0][0];
  static constexpr uint32_t kExponentAddend = 0x00100000;  // (h - 0x3FF00000) >> 20, plus 1024
  static constexpr uint64_t kHighMask = 0x7FFFFFFF80000000u;
  static constexpr double kShift = 0.43359375;
  static constexpr double kL2hi = 0x1.34413509f7800p-2, kL2lo = 0x1.fef311f12b358p-46;
  static constexpr double kCoef[4] = {0x1.6aba0f9751ec1p+2, -0x1.8930aac7d7c50p+1, 0x1.c6a02dc962e0fp+0,
                                      -0x1.27af2dc77af28p+0};
  static constexpr bool kHasConstant = true;
  static constexpr double kConstant = 0x1.a7a6cbf2e4108p-10;
  static constexpr double kSubnormalLess = 0x1.f4e9f6303263ep+3;  // 52 log10 2
};

// ---- double precision, LA ----------------------------------------------------------------------------------

// The rare lanes of 64f LA: subnormals scaled by 2^60; x = 2^k m, j = round(64 (m - 1)), v = m Q_j -
// 0.43359375 from the split m = m_hi + m_lo, D(v) of degree 7, and the sums in two parts.
int32_t log10DoubleRare(const double* p, double* out) {
  const double x = ld<double>(p);
  const uint64_t b = bitsOf(x);
  if ((b & 0x7FF0000000000000u) == 0x7FF0000000000000u) {
    if (b == 0xFFF0000000000000u) {
      *out = defaultNaN<double>();
      return WarnDomain;
    }
    *out = x * unfused(x);
    return 0;
  }
  if ((b & 0x7FFFFFFFFFFFFFFFu) == 0) {
    *out = -1.0 / unfused(0.0);
    return WarnSingularity;
  }
  if (b >> 63) {
    *out = defaultNaN<double>();
    return WarnDomain;
  }
  const bool sub = (b >> 52) == 0;
  const double s = sub ? x * 0x1p60 : x;
  const uint64_t sb = bitsOf(s);
  const double k = static_cast<double>(static_cast<int>(sb >> 52) - 1023 - (sub ? 60 : 0));
  const double m = doubleOf((sb & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const int j = static_cast<int>(bitsOf(m + 0x1.0000000000040p+46) & 0x7F);
  const double Qj = kLog10Rare64[j][0], uhi = kLog10Rare64[j][1], ulo = kLog10Rare64[j][2];
  const double mhi = (m + 0x1p23) - 0x1p23, mlo = m - mhi;
  const double a = mhi * Qj - 0.43359375, bb = Qj * mlo, v = a + bb;
  static constexpr double d[9] = {0,
                                  0x1.a7a6cbf2e4107p-10,
                                  -0x1.27af2dc77b115p+0,
                                  0x1.c6a02dc963a31p+0,
                                  -0x1.8930964d42479p+1,
                                  0x1.6ab9f7b1efe5cp+2,
                                  -0x1.5c90e698cfb68p+3,
                                  0x1.58992e1b1aa78p+4,
                                  -0x1.5b3214e75eea2p+5};
  double D = d[8] * v + d[7];
  for (int i = 6; i >= 1; --i) D = D * v + d[i];
  const double hi = (k * 0x1.34413509f8000p-2 + uhi) + a;
  const double lo = ((k * -0x1.80433b83b532ap-44 + ulo) + D * bb) + bb;
  *out = hi + (a * D + lo);
  return 0;
}

// m' = m / 1024, n = round(estimate of 1/m') in 512 .. 1024, u = (m'_hi n - 1) + m'_lo n with m'_hi the
// pattern's low 26 bits cleared, k = E - 1023 (n > 724) or E - 1022, and
// k log10 2 + (T[n - 512] + (c1 u + u2 ((c3 u + c2) + u2 (c5 u + c4)))).
struct Log10DoubleLA {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr bool kAlignedHead = true;
  static constexpr double kFiller = 0.75;
  template <class V>
  static V fast(V x) {
    using Q = Vec<uint64_t, sizeof(V)>;
    const Q b = reinterpret_cast<Q>(x);
    const V mp = reinterpret_cast<V>((b & 0x000FFFFFFFFFFFFFu) | 0x3F50000000000000u);
    const V S = rcpEstimateViaFloat(mp) + 0x1.8p52;
    const V n = S - 0x1.8p52;
    const V mphi = reinterpret_cast<V>(reinterpret_cast<Q>(mp) & 0xFFFFFFFFFC000000u), mplo = mp - mphi;
    const V u = (mphi * n - 1.0) + mplo * n;
    const V E = exactDouble<V>(b >> 52, 0.0);
    const V k = E - select(n > 724.0, splat<V>(1023.0), splat<V>(1022.0));
    const V u2 = u * u;
    const V P = 0x1.bcb7b1526e50ep-2 * u + u2 * ((0x1.287a7636f341ep-3 * u + -0x1.bcb7b1526de36p-3) +
                                                  u2 * (0x1.63c65231fbd16p-4 * u + -0x1.bcb7d4efbe80bp-4));
    const V t = gatherRow(kLog10La64, reinterpret_cast<Q>(S) - (bitsOf(0x1.8p52) + 512));
    return k * 0x1.34413509f79ffp-2 + (t + P);
  }
  template <class V>
  static auto special(V x, V) {
    return ~positiveNormal(x);
  }
  static int32_t rare(const double* x, double* slot) { return log10DoubleRare(x, slot); }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sLog10_R4LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log10SingleLA>>(k, "Log10 32f LA", s, d, n);
}
StatusCode own_wyqs_sLog10_R4HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log10SingleHA>>(k, "Log10 32f HA", s, d, n);
}
StatusCode own_wyqs_sLog10_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log10SingleEP>>(k, "Log10 32f EP", s, d, n);
}
StatusCode own_wyqs_dLog10_R4LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::Log10DoubleLA>>(k, "Log10 64f LA", s, d, n);
}
StatusCode own_wyqs_dLog10_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::LogDoubleHAKernel<vm::Log10Constants>>(k, "Log10 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sLog10)
WYQ_VM_EXPORT(dLog10)
