// Inverse hyperbolic sine: dst[i] = asinh(src[i]) = ln(|x| + sqrt(x^2 + 1)) with the sign of x OR-ed in,
// so asinh(-x) = -asinh(x) and -0 gives -0. Nothing is reported.
//   32f LA (A21)  |x| <= 1 an odd degree-13 polynomial, above it e ln 2 + a degree-8 polynomial in the
//        significand of y; from the pattern 0x5F7FFFFF on ln(2|x|); NaNs and infinities pass unchanged.
//   32f HA (A24)  the float high-accuracy method: from |x| = 4 on the float logarithm, below it the double
//        cubic table; below 2^-27 and for infinities and NaNs x 1 (a signalling NaN comes out quiet).
//   32f EP (A11)  up to 1.2 an odd degree-7 polynomial, above it a quartic logarithm of y formed with the
//        unrefined reciprocal-square-root estimate; from the pattern 0x5F7FFFFF on ln(2|x|); NaNs quiet.
//   64f LA (A50, A26)  below 0.5625 a rational approximation, above it a 65-row reciprocal-table
//        logarithm of y (y = |x| and ln 2 added from 10^154 on); NaNs quiet.
//   64f HA (A53)  the extended-precision method; below 2^-9 an odd extended-precision polynomial.
// Every element's result depends on its value only: |x| = 4 (32f HA) is the float logarithm wherever it
// stands, and 0x5F7FFFFF (32f EP) is ln(2|x|) wherever it stands.
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/hyper/asinh_methods.h"
#include "vecmath/hyper/asinh_tables.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

using namespace simd;
using namespace hyper;

// The unbiased exponent (as float) and the significand in [1, 2) of positive normal floats.
template <class V>
inline void expSig(V y, V& e, V& m) {
  using U = Vec<uint32_t, sizeof(V)>;
  using I = Vec<int32_t, sizeof(V)>;
  const U Y = reinterpret_cast<U>(y);
  e = toFloat(reinterpret_cast<I>(Y >> 23) - 127);
  m = reinterpret_cast<V>((Y & 0x7FFFFFu) | 0x3F800000u);
}

// ---- 32f LA ---------------------------------------------------------------------------------------------

template <class V>
inline V asinhLog8(V e, V f) {
  V p = splat<V>(F32(0xBC09035D));
  p = f * p + F32(0x3D323945);
  p = f * p + F32(0xBDDB04BE);
  p = f * p + F32(0x3E353C09);
  p = f * p + F32(0xBE7AAE38);
  p = f * p + F32(0x3EAA5BDF);
  p = f * p + F32(0xBEFFFC6F);
  p = f * p + F32(0x3F7FFFFD);
  return e * kLn2F + f * p;
}

struct AsinhFloatLA : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using I = Vec<int32_t, sizeof(V)>;
    const V a = absBits(x);
    const V z = a * a;
    V q = splat<V>(F32(0x3B073C0B));
    q = z * q + F32(0xBC249944);
    q = z * q + F32(0x3CC55BF8);
    q = z * q + F32(0xBD2F6A55);
    q = z * q + F32(0x3D9913EF);
    q = z * q + F32(0xBE2AA775);
    const V series = a + (a * z) * q;
    V e, m;
    expSig(a + sqrtOf(1.0f + z), e, m);
    V r = select(z <= 1.0f, series, asinhLog8(e, m - 1.0f));
    const I ab = reinterpret_cast<I>(a);
    expSig(a, e, m);
    r = select(ab >= static_cast<int32_t>(0x5F7FFFFF), asinhLog8(e + 1.0f, m - 1.0f), r);
    r = select(ab >= static_cast<int32_t>(0x7F800000), a, r);
    return orSign(r, x);
  }
};

// ---- 32f EP ---------------------------------------------------------------------------------------------

template <class V>
inline V asinhLog4(V e, V m) {
  V p = splat<V>(F32(0xBD984132));
  p = m * p + F32(0x3F0D2861);
  p = m * p + F32(0xBFD8E6F1);
  p = m * p + F32(0x40420A5E);
  p = m * p + F32(0xBFE83DE8);
  return e * kLn2F + p;
}

struct AsinhFloatEP : NoSpecialLanes<float> {
  using T = float;
  static constexpr int kBlock = 8;
  static constexpr bool kAlignedHead = false;
  static constexpr float kFiller = 0.75f;
  template <class V>
  static V fast(V x) {
    using I = Vec<int32_t, sizeof(V)>;
    const V a = absBits(x);
    const V z = a * a;
    const V series = a + (a * z) * (F32(0xBE26F09F) + z * (F32(0x3D66E497) + z * F32(0xBC43529D)));
    const V w = 1.0f + z;
    V e, m;
    expSig(w * rsqrtEstimate(w) + a, e, m);
    V r = select(a <= F32(0x3F99999A), series, asinhLog4(e, m));
    const I ab = reinterpret_cast<I>(a);
    expSig(a, e, m);
    const auto big = ab >= static_cast<int32_t>(0x5F7FFFFF);
    r = select(big, asinhLog4(e + 1.0f, m), r);
    r = select(ab >= static_cast<int32_t>(0x7F800000), a, r);
    // The lanes of the fix-up are multiplied by 1 (a signalling NaN comes out quiet); the others are left
    // as they are, which for a finite lane is the same value.
    r = select(big, r * unfused(splat<V>(1.0f)), r);
    return orSign(r, x);
  }
};

// ---- 32f HA ---------------------------------------------------------------------------------------------

// A block whose lanes all have 2^-27 <= |x| < inf takes both methods on every lane (the cubic on the
// widened halves) and keeps the one each lane's |x| calls for; the cubic's sign is set as copysign sets
// it. Other blocks go element by element, and so does the tail: a zero, tiny, infinite or NaN element is
// x 1, exact, so a call of such elements alone leaves the precision flag as it found it.
struct AsinhFloatHA {
  using T = float;
  static constexpr int kBlock = 8;
  template <class V>
  static V fast(V x) {
    using I = Vec<int32_t, sizeof(V)>;
    const V a = absBits(x);
    Vec<double, sizeof(V)> lo, hi;
    widen(a, lo, hi);
    const V cubic = orSign(absBits(narrow(cubicLogLanes<1>(lo), cubicLogLanes<1>(hi))), x);
    return select(reinterpret_cast<I>(a) >= static_cast<int32_t>(0x40800000), orSign(floatLogHA<1>(a), x), cubic);
  }
  template <class V>
  static auto ordinary(V x, V) {
    using I = Vec<int32_t, sizeof(V)>;
    const I b = reinterpret_cast<I>(absBits(x));
    return (b >= static_cast<int32_t>(0x32000000)) & (b < static_cast<int32_t>(0x7F800000));
  }
  static int32_t scalar(const float* px, float* out) {
    const float x = ld<float>(px);
    const uint32_t b = bitsOf(x) & 0x7FFFFFFFu;
    if (b < 0x32000000u || b >= 0x7F800000u) {
      *out = x * unfused(1.0f);
    } else {
      *out = viaLane(x, [](auto v) { return fast(v); });
    }
    return 0;
  }
};

// ---- 64f LA ---------------------------------------------------------------------------------------------

template <class V>
inline V asinhDoubleLog(V a) {
  using L = Vec<int64_t, sizeof(V)>;
  using Q = Vec<uint64_t, sizeof(V)>;
  const auto huge = reinterpret_cast<L>(a) >= static_cast<int64_t>(0x5FE7DDDF6B095FF1);
  const V y = select(huge, a, sqrtOf(a * a + 1.0) + a);
  const V Lc = select(huge, splat<V>(kLn2D), splat<V>(0.0));
  const Q Y = reinterpret_cast<Q>(y);
  const V e = toDoubleLanes<V>(reinterpret_cast<L>(Y >> 52) - 1023);
  const V m = reinterpret_cast<V>((Y & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  // N = round(2048 (m - 1) + 15.5) in the low bits of m + (2^41 - 4065/4096); row N / 32.
  const V s = m + D64(0x427FFFFFFFFFF01F);
  const L N = reinterpret_cast<L>(reinterpret_cast<Q>(s) - 0x4280000000000000u);
  const L j = (N >> 5) * 4;
  const double* tab = &kAsinhLA[0][0];
  const V R = gather(tab, j), Thi = gather(tab, j + 2), Tlo = gather(tab, j + 3);
  const V mhi = reinterpret_cast<V>(reinterpret_cast<Q>(m) & ~Q{} << 21);
  const V mlo = m - mhi;
  const V h = mhi * R - 1.0;
  const V r = h + mlo * R;
  const V H = (e * D64(0x3FE62E42FEFA3800) + Thi) + h;
  const V low = e * D64(0x3D2EF35793C76730) + Tlo;
  const V r2 = r * r;
  const V A = (D64(0x3FC24998090DC555) * r2 + D64(0x3FC9999998867A53)) * r2 + D64(0x3FD55555555555A7);
  const V B = (D64(0xBFC555C54DD57D75) * r2 + D64(0xBFCFFFFFFF201E13)) * r2 + D64(0xBFE000000000001C);
  const V P = B + r * A;
  return ((((r2 * P) + low) + mlo * R) + H) + Lc;
}

// A block of nonzero finite elements takes both the logarithm and the rational approximation on every
// lane and keeps the one each lane's |x| calls for. Other blocks go element by element, and so does the
// tail: zeros (the rational gives them back exactly), infinities and NaNs (x + x) are exact, so a call of
// such elements alone leaves the precision flag as it found it.
struct AsinhDoubleLA {
  using T = double;
  static constexpr int kBlock = 4;
  static constexpr ResumeRule kResume = ResumeRule::ToMultiple;
  template <class V>
  static V rational(V a) {
    const V z = a * a;
    V n = splat<V>(D64(0x3F58ADD257FC31F7));
    n = z * n + D64(0x3F9CA46D660D7C6A);
    n = z * n + D64(0x3FC0A1391BDE5BB6);
    n = z * n + D64(0x3FCB4582678959E9);
    n = z * n + D64(0x3FBCD7E29A3E40CF);
    n = z * n;
    V d = splat<V>(D64(0x3F610652F7833F08));
    d = z * d + D64(0x3FAF68B8B733C2AB);
    d = z * d + D64(0x3FDD3E498446AC63);
    d = z * d + D64(0x3FF4F834A35023A5);
    d = z * d + D64(0x3FF95229A47B1877);
    d = z * d + D64(0x3FE5A1E9F3AEB0CA);
    return a - (n / d) * a;
  }
  template <class V>
  static V fast(V x) {
    using L = Vec<int64_t, sizeof(V)>;
    const V a = absBits(x);
    const V small = orSign(absBits(rational(a)), x);
    return select(reinterpret_cast<L>(a) >= static_cast<int64_t>(0x3FE2000000000000), orSign(asinhDoubleLog(a), x),
                  small);
  }
  template <class V>
  static auto ordinary(V x, V) {
    using L = Vec<int64_t, sizeof(V)>;
    const L b = reinterpret_cast<L>(absBits(x));
    return (b > 0) & (b < static_cast<int64_t>(0x7FF0000000000000));
  }
  static int32_t scalar(const double* px, double* out) {
    const double x = ld<double>(px);
    const uint64_t b = bitsOf(x) & 0x7FFFFFFFFFFFFFFFu;
    if (b >= 0x7FF0000000000000u) {
      *out = x + x;
    } else if (b >= 0x3FE2000000000000u) {
      *out = viaLane(x, [](auto v) { return orSign(asinhDoubleLog(absBits(v)), v); });
    } else {
      *out = viaLane(x, [](auto v) { return orSign(absBits(rational(absBits(v))), v); });
    }
    return 0;
  }
};

// ---- 64f HA ---------------------------------------------------------------------------------------------

struct AsinhDoubleHA : NoSpecialLanes<double> {
  using T = double;
  static constexpr int kBlock = 2;
  static constexpr bool kAlignedHead = false;
  static constexpr double kFiller = 0.75;
  // Every lane is computed by the per-element extended-precision routine.
  static double element(const double* px) {
    const double x = *px;
    const uint64_t b = bitsOf(x) & 0x7FFFFFFFFFFFFFFFu;
    if (b >= 0x7FF0000000000000u) return x + x;
    const long double a = doubleOf(b);
    if (b < 0x3F60000000000000u) {
      const long double a2 = a * a;
      const long double t = static_cast<long double>(D64(0xBFC5555555555555)) + D64(0x3FB3333333333333) * a2;
      return __builtin_copysign(static_cast<double>(a + (a * a2) * t), x);
    }
    const long double y = sqrtOf(a * a + 1.0L) + a;
    return __builtin_copysign(extendedLog(y, [b] { return logByParts(b); }), x);
  }
  // Two lanes; both with 2^-9 <= |x| < inf side by side.
  static void element2(const double* px, double* out) {
    const double x0 = px[0], x1 = px[1];
    const uint64_t b0 = bitsOf(x0) & 0x7FFFFFFFFFFFFFFFu, b1 = bitsOf(x1) & 0x7FFFFFFFFFFFFFFFu;
    if (b0 - 0x3F60000000000000u < 0x7FF0000000000000u - 0x3F60000000000000u &&
        b1 - 0x3F60000000000000u < 0x7FF0000000000000u - 0x3F60000000000000u) {
      const long double a0 = __builtin_fabsl(extendedOf(px)), a1 = __builtin_fabsl(extendedOf(px + 1));
      const long double y0 = sqrtOf(a0 * a0 + 1.0L) + a0, y1 = sqrtOf(a1 * a1 + 1.0L) + a1;
      double o[2];
      extendedLog2(y0, y1, [b0] { return logByParts(b0); }, [b1] { return logByParts(b1); }, o);
      out[0] = __builtin_copysign(o[0], x0);
      out[1] = __builtin_copysign(o[1], x1);
    } else {
      out[0] = element(px);
      out[1] = element(px + 1);
    }
  }
  // The same logarithm of |x| (bits b) with its parts read from the bits of y (rare: extendedLog says when).
  __attribute__((noinline)) static double logByParts(uint64_t b) {
    const long double a = doubleOf(b);
    return extendedLogByParts(sqrtOf(a * a + 1.0L) + a);
  }
};

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAsinh_R2LAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AsinhFloatLA>>(k, "Asinh 32f LA", s, d, n);
}
StatusCode own_wyqs_sAsinh_R3HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::AsinhFloatHA>>(k, "Asinh 32f HA", s, d, n);
}
StatusCode own_wyqs_sAsinh_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::runMaskedUnary<vm::LaneKernel<vm::AsinhFloatEP>>(k, "Asinh 32f EP", s, d, n);
}
StatusCode own_wyqs_dAsinh_R2LAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runScreenedUnary<vm::BlockKernel<vm::AsinhDoubleLA>>(k, "Asinh 64f LA", s, d, n);
}
StatusCode own_wyqs_dAsinh_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::runMaskedUnary<vm::X87LaneKernel<vm::AsinhDoubleHA>, vm::EnvX87Extended>(k, "Asinh 64f HA", s, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sAsinh)
WYQ_VM_EXPORT(dAsinh)
