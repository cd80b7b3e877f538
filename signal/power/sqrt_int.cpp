// Integer square roots: sat(RNE(sqrt(x) * 2^-sf)) of every element (signal/power/int_root.h), negative
// signed elements 0 with WarnSqrtNegative. Outside the scale factors where a value can survive the entries
// answer without roots: above 4 (8u), 8 (16u, 16s) or 16 (32s16s) every result is 0; below -7 (8u),
// -15 (16u) or -14 (16s, 32s16s) every positive element saturates. The 8u rows of more than 256 elements
// look their results up in a table of the 256 roots made by the same kernel for the call's scale factor.
//
// 16sc (the principal root, each part rounded in the caller's mode and saturated), by scale factor:
//   0         N = re^2 + im^2 (2^31 - 1 for the one element where it reaches 2^31), M = round(sqrt(N)),
//             U = ceil((re + M) / 2), V = ceil((M - re) / 2); the parts sqrt(U) and +-sqrt(V) (single
//             precision, correctly rounded), the imaginary part negative where im is.
//   1 .. 8, -23 .. -1   |z| = sqrt(N) in double, c = 2^(-2 sf - 1): sqrt((|z| + re) c) and
//             +-sqrt((|z| - re) c).
//   below -23  t = sqrt((|z| + |re|) c), v = |im| c / t (c / c where t is 0), (t, v) or (v, t) by the sign of
//             re; every non-zero part saturates from -24 on, so scale factors below it run as -24.
//   above 8   every part 0.
#include "signal/arith/arith_rows.h"
#include "signal/power/int_root.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class S>
inline bool isNegative(S x) {
  if constexpr (std::is_signed_v<S>) return x < 0;
  else return false;
}

// The rounded roots of a row of integers; lo and hi bound the scale factors that compute, lim is the
// destination's maximum. Returns whether an element was negative.
template <class S, class D>
bool intRoots(const S* src, D* dst, size_t n, int32_t sf, int32_t lo, int32_t hi, double lim) {
  bool negative = false;
  if (sf > hi) {
    for (size_t i = 0; i < n; ++i) negative |= isNegative(src[i]);
    zeroFill(dst, n);
    return negative;
  }
  if (sf < lo) {
    for (size_t i = 0; i < n; ++i) {
      const S x = src[i];
      negative |= isNegative(x);
      dst[i] = x > 0 ? static_cast<D>(lim) : D(0);
    }
    return negative;
  }
  const auto env = power::roundToNearest();
  power::rootRow(
      n, sf, lim,
      [&](size_t i) {
        const S x = src[i];
        negative |= isNegative(x);
        return x > 0 ? static_cast<double>(x) : 0.0;
      },
      [&](size_t i, double r) { dst[i] = static_cast<D>(static_cast<int32_t>(r)); });
  return negative;
}

}  // namespace

bool ownsSqrt_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t sf) {
  const size_t n = static_cast<size_t>(len);
  if (n <= 256 || sf > 4 || sf < -7) return intRoots(src, dst, n, sf, -7, 4, 255.0);
  Wyq8u all[256], table[256];
  for (int x = 0; x < 256; ++x) all[x] = static_cast<Wyq8u>(x);
  intRoots(all, table, 256, sf, -7, 4, 255.0);
  for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
  return false;
}
bool ownsSqrt_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t sf) {
  return intRoots(src, dst, static_cast<size_t>(len), sf, -15, 8, 65535.0);
}
bool ownsSqrt_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  return intRoots(src, dst, static_cast<size_t>(len), sf, -14, 8, 32767.0);
}
bool ownsSqrt_32s16s_Sfs(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  return intRoots(src, dst, static_cast<size_t>(len), sf, -14, 16, 32767.0);
}

namespace {

inline Wyq16s sat16(int32_t v) { return satTo<Wyq16s>(v); }

Wyq16sc root16scZero(Wyq16sc z) {
  const int64_t re = z.re, im = z.im;
  int64_t n = re * re + im * im;
  if (n > INT32_MAX) n = INT32_MAX;
  int64_t q = static_cast<int64_t>(simd::sqrtOf(static_cast<double>(n)));  // floor: n < 2^52
  const int64_t m = q + (n - q * q > q ? 1 : 0);
  const int64_t u = re + m, v = m - re;  // both >= 0, since m >= |re|
  const float tu = simd::sqrtOf(static_cast<float>((u >> 1) + (u & 1)));
  const float tv = simd::sqrtOf(static_cast<float>((v >> 1) + (v & 1)));
  const int32_t r = simd::toInt32(tu), i = simd::toInt32(tv);
  return Wyq16sc{sat16(r), sat16(im < 0 ? -i : i)};
}

Wyq16sc root16scScaled(Wyq16sc z, double c) {
  const double re = z.re, im = z.im;
  const double az = simd::sqrtOf(re * re + im * im);
  const int32_t r = simd::toInt32(simd::sqrtOf((az + re) * c));
  const int32_t i = simd::toInt32(simd::sqrtOf((az - re) * c));
  return Wyq16sc{sat16(r), sat16(z.im < 0 ? -i : i)};
}

Wyq16sc root16scLarge(Wyq16sc z, double c) {
  const double re = z.re, im = z.im;
  const double az = simd::sqrtOf(re * re + im * im);
  const double t = simd::sqrtOf((az + (re < 0 ? -re : re)) * c);
  const double v = (im < 0 ? -im : im) * c / (t == 0 ? c : t);
  double pr = re < 0 ? v : t, pi = re < 0 ? t : v;
  if (im < 0) pi = -pi;
  if (pr > 2147483647.0) pr = 2147483647.0;
  if (pi > 2147483647.0) pi = 2147483647.0;
  if (pi < -2147483648.0) pi = -2147483648.0;
  return Wyq16sc{sat16(simd::toInt32(pr)), sat16(simd::toInt32(pi))};
}

void sqrt16sc(const Wyq16sc* src, Wyq16sc* dst, size_t n, int32_t sf) {
  if (sf > 8) {
    zeroFill(dst, n);
  } else if (sf == 0) {
    for (size_t i = 0; i < n; ++i) dst[i] = root16scZero(src[i]);
  } else if (sf >= -23) {
    const double c = power::pow2(-2 * sf - 1);
    for (size_t i = 0; i < n; ++i) dst[i] = root16scScaled(src[i], c);
  } else {
    const double c = power::pow2(47);  // sf = -24
    for (size_t i = 0; i < n; ++i) dst[i] = root16scLarge(src[i], c);
  }
}

template <class T, class Kernel>
inline StatusCode rootEntry(const T* src, T* dst, int32_t len, int32_t sf, Kernel k) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return k(src, dst, len, sf) ? WarnSqrtNegative : StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SQRT_INT(T, t)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsSqrt_##t##_Sfs)(const T* src, T* dst, int32_t len, int32_t sf) {         \
    return rootEntry(src, dst, len, sf, ownsSqrt_##t##_Sfs);                                                \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsSqrt_##t##_Sfs);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsSqrt_##t##_ISfs)(T * srcDst, int32_t len, int32_t sf) {                  \
    return rootEntry(static_cast<const T*>(srcDst), srcDst, len, sf, ownsSqrt_##t##_Sfs);                   \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsSqrt_##t##_ISfs);

WYQ_SQRT_INT(Wyq8u, 8u)
WYQ_SQRT_INT(Wyq16u, 16u)
WYQ_SQRT_INT(Wyq16s, 16s)

extern "C" StatusCode WYQ_FN(wyqsSqrt_32s16s_Sfs)(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return ownsSqrt_32s16s_Sfs(src, dst, len, sf) ? WarnSqrtNegative : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_32s16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSqrt_16sc_Sfs)(const Wyq16sc* src, Wyq16sc* dst, int32_t len, int32_t sf) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  sqrt16sc(src, dst, static_cast<size_t>(len), sf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_16sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsSqrt_16sc_ISfs)(Wyq16sc* srcDst, int32_t len, int32_t sf) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  sqrt16sc(srcDst, srcDst, static_cast<size_t>(len), sf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSqrt_16sc_ISfs);
