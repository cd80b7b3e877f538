// Normalisation: dst = (src - vSub) / vDiv as (x - vSub) rounded, times r = 1/vDiv rounded, for every
// element wherever it falls in a row (the same arithmetic in the vector body and the last elements).
// Complex data subtract vSub.re from real parts and vSub.im from imaginary parts and scale both by r.
//
// Integer forms compute in single precision: d = x - vSub exactly (|d| <= 65535), p = (d r) 2^-sf with the
// float factor 2^-sf, p held to [-2^31, 2147483520] (the largest float below 2^31) so that any product
// converts in range, converted in the caller's rounding mode and saturated to int16. The factor is exact
// for -126 <= sf <= 126; from 127 up it is 0 (every result 0), from -127 down 2^127, which already
// saturates every non-zero difference (|d r| >= 2^-31) as the true 2^-sf would.
#include <float.h>

#include <type_traits>

#include "signal/elementwise.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

inline float scaleOf(int32_t sf) {
  if (sf >= 127) return 0.0f;
  if (sf <= -127) return floatOf(0x7F000000u);
  return floatOf(static_cast<uint32_t>(0x3F800000 - sf * 0x800000));
}

// One value of the integer rule (the vector body below runs the same operations lane by lane).
inline Wyq16s normOne(int32_t x, int32_t sub, float r, float f) {
  float p = (static_cast<float>(x - sub) * r) * f;
  p = p > 2147483520.0f ? 2147483520.0f : p;
  p = p < -2147483648.0f ? -2147483648.0f : p;
  const int32_t v = simd::toInt32(p);
  return static_cast<Wyq16s>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

// n int16 parts; sub0 applies to even parts and sub1 to odd ones.
void normRow16(const Wyq16s* src, Wyq16s* dst, size_t n, int32_t sub0, int32_t sub1, float r, float f) {
  using I = simd::VS32;
  using F = simd::Vec<float, sizeof(I)>;
  constexpr size_t k = simd::Lanes<I>::kN;
  int32_t pattern[k];
  for (size_t j = 0; j < k; ++j) pattern[j] = (j & 1) ? sub1 : sub0;
  const I sub = simd::load<I>(pattern);
  const F vr = simd::splat<F>(r), vf = simd::splat<F>(f);
  const F hi = simd::splat<F>(2147483520.0f), lo = simd::splat<F>(-2147483648.0f);
  auto lanes = [&](I x) {
    const F p = (simd::toFloat(x - sub) * vr) * vf;
    return simd::toInt32(simd::maxOf(simd::minOf(p, hi), lo));
  };
  size_t i = 0;
  for (; i + 2 * k <= n; i += 2 * k) {
    const I a = simd::loadWiden<I, int16_t>(src + i), b = simd::loadWiden<I, int16_t>(src + i + k);
    simd::store(dst + i, simd::packSat<int16_t>(lanes(a), lanes(b)));
  }
  for (; i < n; ++i) dst[i] = normOne(src[i], (i & 1) ? sub1 : sub0, r, f);
}

// The floating rule of one register or element.
template <class T>
struct NormOp {
  T sub, r;
  template <class X>
  X at(X x) const {
    return (x - lift<X>(sub)) * lift<X>(r);
  }
};
// The same for a NaN reciprocal (a NaN divisor): every product is a NaN, the difference's where that is
// one and r otherwise, as the multiply instruction gives with the difference as its first operand. Spelled
// out, since a compiler may commute the multiply, and then the two NaNs' order would pick the payload. The
// NaN tests compare bit patterns as integers: a floating comparison would raise the denormal flag for a
// subnormal operand, which the multiply with a NaN does not.
template <class T>
struct NormNanOp {
  T sub, r;
  template <class X>
  X at(X x) const {
    const X d = x - lift<X>(sub);
    if constexpr (std::is_arithmetic_v<X>) {
      return bitsOf(absOf(d)) > bitsOf(T(__builtin_inf())) ? d : r;
    } else {
      using I = simd::Vec<std::conditional_t<sizeof(T) == 4, int32_t, int64_t>, sizeof(X)>;
      const I inf = simd::splat<I>(static_cast<typename simd::Lanes<I>::T>(bitsOf(T(__builtin_inf()))));
      return simd::select(simd::as<I>(absOf(d)) > inf, d, lift<X>(r));
    }
  }
};
inline bool isNan(float x) { return bitsOf(absOf(x)) > 0x7F800000u; }
inline bool isNan(double x) { return bitsOf(absOf(x)) > 0x7FF0000000000000ull; }

// n floating parts, sub0 on even parts and sub1 on odd ones.
template <class T>
inline void normRowF(const T* src, T* dst, size_t n, T sub0, T sub1, T r) {
  if (bitsOf(sub0) == bitsOf(sub1)) {  // bits: -0 and +0 subtract differently
    // Four registers a step: the one-register loop is bound by its own instructions in cache.
    if (!isNan(r))
      unaryRow<4>(src, dst, n, NormOp<T>{sub0, r});
    else
      unaryRow<4>(src, dst, n, NormNanOp<T>{sub0, r});
  } else {
#pragma GCC ivdep
    for (size_t i = 0; i < n; i += 2) {
      const T a = (src[i] - sub0) * r, b = (src[i + 1] - sub1) * r;
      dst[i] = a;
      dst[i + 1] = b;
    }
  }
}

template <class S>
inline StatusCode checks(const S* src, const S* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return StatusOk;
}

StatusCode norm16(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t parts, int32_t s0, int32_t s1, int32_t vDiv,
                  int32_t sf) {
  if (StatusCode c = checks(src, dst, len)) return c;
  if (vDiv == 0) return ErrDivByZeroConst;
  const float r = 1.0f / static_cast<float>(vDiv);
  normRow16(src, dst, static_cast<size_t>(len) * parts, s0, s1, r, scaleOf(sf));
  return StatusOk;
}

// Single precision: |vDiv| below the smallest normal float is a zero divisor (a NaN divisor passes); the
// reciprocal is rounded to float. Double precision the same with the smallest normal double.
template <class T, class S>
StatusCode normF(const S* src, S* dst, int32_t len, int32_t parts, T s0, T s1, T vDiv) {
  if (StatusCode c = checks(src, dst, len)) return c;
  if (absOf(vDiv) < (sizeof(T) == 4 ? T(FLT_MIN) : T(DBL_MIN))) return ErrDivByZeroConst;
  const T r = T(1) / vDiv;
  normRowF(reinterpret_cast<const T*>(src), reinterpret_cast<T*>(dst), static_cast<size_t>(len) * parts, s0, s1, r);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsNormalize_16s_Sfs)(const Wyq16s* src, Wyq16s* dst, int32_t len, Wyq16s vSub,
                                                    int32_t vDiv, int32_t scaleFactor) {
  return norm16(src, dst, len, 1, vSub, vSub, vDiv, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsNormalize_16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsNormalize_16s_ISfs)(Wyq16s* srcDst, int32_t len, Wyq16s vSub, int32_t vDiv,
                                                     int32_t scaleFactor) {
  return norm16(srcDst, srcDst, len, 1, vSub, vSub, vDiv, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsNormalize_16s_ISfs);
extern "C" StatusCode WYQ_FN(wyqsNormalize_16sc_Sfs)(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16sc vSub,
                                                     int32_t vDiv, int32_t scaleFactor) {
  if (StatusCode c = checks(src, dst, len)) return c;
  return norm16(reinterpret_cast<const Wyq16s*>(src), reinterpret_cast<Wyq16s*>(dst), len, 2, vSub.re, vSub.im, vDiv,
                scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsNormalize_16sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsNormalize_16sc_ISfs)(Wyq16sc* srcDst, int32_t len, Wyq16sc vSub, int32_t vDiv,
                                                      int32_t scaleFactor) {
  return WYQ_FN(wyqsNormalize_16sc_Sfs)(srcDst, srcDst, len, vSub, vDiv, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsNormalize_16sc_ISfs);

#define WYQ_NORM_F(t, T, P, parts, re, im)                                                          \
  extern "C" StatusCode WYQ_FN(wyqsNormalize_##t)(const T* src, T* dst, int32_t len, T vSub, P vDiv) { \
    return normF<P>(src, dst, len, parts, re, im, vDiv);                                            \
  }                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqsNormalize_##t);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsNormalize_##t##_I)(T* srcDst, int32_t len, T vSub, P vDiv) {     \
    return normF<P>(static_cast<const T*>(srcDst), srcDst, len, parts, re, im, vDiv);               \
  }                                                                                                 \
  WYQ_CHECK_SIGNATURE(wyqsNormalize_##t##_I);

WYQ_NORM_F(32f, Wyq32f, Wyq32f, 1, vSub, vSub)
WYQ_NORM_F(64f, Wyq64f, Wyq64f, 1, vSub, vSub)
WYQ_NORM_F(32fc, Wyq32fc, Wyq32f, 2, vSub.re, vSub.im)
WYQ_NORM_F(64fc, Wyq64fc, Wyq64f, 2, vSub.re, vSub.im)
