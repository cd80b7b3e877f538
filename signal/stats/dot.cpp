// Dot products: exact int16 forms, double-accumulated integer forms with their own rounding mode, single-
// and double-accumulated float forms, double forms. Complex products are not conjugated.
#include "signal/stats/dot_kernels.h"

#include <stddef.h>

#include "frame/fpenv.h"
#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace {

// Exact sums of int16 products: each product is below 2^30 in magnitude, so an int64 total of fewer than
// 2^31 of them cannot overflow.
inline int64_t dot16(const Wyq16s* a, size_t sa, const Wyq16s* b, size_t sb, size_t n) {
  int64_t s = 0;
  for (size_t i = 0; i < n; ++i) s += static_cast<int32_t>(a[i * sa]) * b[i * sb];
  return s;
}

}  // namespace

// Products 0 and 3 of each group of four to S0, 1 to S1, 2 to S2; a remaining pair to S0 and S1, a single
// product to S0; (S0 + S1) + S2.
double dotProd32f64f(const Wyq32f* a, const Wyq32f* b, int32_t len) {
  double s0 = 0, s1 = 0, s2 = 0;
  const size_t n = static_cast<size_t>(len);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += static_cast<double>(a[i]) * b[i];
    s1 += static_cast<double>(a[i + 1]) * b[i + 1];
    s2 += static_cast<double>(a[i + 2]) * b[i + 2];
    s0 += static_cast<double>(a[i + 3]) * b[i + 3];
  }
  if (n - i >= 2) {
    s0 += static_cast<double>(a[i]) * b[i];
    s1 += static_cast<double>(a[i + 1]) * b[i + 1];
    i += 2;
  }
  if (i < n) s0 += static_cast<double>(a[i]) * b[i];
  return (s0 + s1) + s2;
}

double dotProd64fBy8(const Wyq64f* a, const Wyq64f* b, int64_t n) {
  double s[8] = {};
  int64_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (int l = 0; l < 8; ++l) s[l] += a[i + l] * b[i + l];
  for (int l = 0; i < n; ++i, ++l) s[l] += a[i] * b[i];
  return ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
}

void ownDotProd16_16s64s_R2(const Wyq16s* src1, const Wyq16s* src2, Wyq64s* dst, int32_t len) {
  *dst = len > 0 ? dot16(src1, 1, src2, 1, static_cast<size_t>(len)) : 0;
}

namespace {

// The exact product P scaled to int32: half to even for sf > 0, exact doubling for sf < 0, saturated.
int32_t scaleDot(int64_t p, int32_t sf) {
  if (sf > 0) {
    if (sf > 62) return 0;  // |P| < 2^61: the quotient is below 1/2
    p = (p + (int64_t{1} << (sf - 1)) - 1 + ((p >> sf) & 1)) >> sf;
  } else if (sf < 0) {
    const int n = sf < -31 ? 31 : -sf;
    if (p > (int64_t{2147483647} >> n)) return 2147483647;
    if (p < (int64_t{-2147483647 - 1} >> n)) return -2147483647 - 1;
    p *= int64_t{1} << n;
  }
  return p > 2147483647 ? 2147483647 : p < -2147483647 - 1 ? -2147483647 - 1 : static_cast<int32_t>(p);
}

// Double-accumulated integer products with two two-lane accumulators A and B, summed as (A + B) lane-wise
// then lane 0 + lane 1, scaled by 2^-sf (sf clamped to -31 ... 93) and rounded to nearest, ties to even,
// whatever the caller's SSE rounding mode: the mode is set to nearest for the computation and restored.
//   int16 x int32: eight products per step, pairs (0, 1) and (4, 5) to A, (2, 3) and (6, 7) to B; the
//   rest to lane 0 of A.
//   int32 x int32: while twelve or more remain, six per step, (0, 1) and (4, 5) to A, (2, 3) to B; the
//   last 6 to 11 (or all of fewer than twelve) to lane 0 of A.
template <class T>
int32_t dotDouble(const T* a, const Wyq32s* b, size_t n, int32_t sf) {
  const int32_t e = sf < -31 ? -31 : sf > 93 ? 93 : sf;
  const uint32_t saved = fpenv::readMxcsr();
  const bool change = (saved & fpenv::kMxcsrRounding) != 0;
  if (change) fpenv::loadMxcsr(saved & ~fpenv::kMxcsrRounding);
  simd::memoryBarrier();
  double pa[2] = {}, pb[2] = {};
  auto prod = [&](size_t i) { return static_cast<double>(a[i]) * static_cast<double>(b[i]); };
  size_t i = 0;
  if constexpr (sizeof(T) == 2) {
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 2; ++k) {
        pa[k] += prod(i + k);
        pb[k] += prod(i + 2 + k);
        pa[k] += prod(i + 4 + k);
        pb[k] += prod(i + 6 + k);
      }
  } else {
    for (; n - i >= 12; i += 6)
      for (int k = 0; k < 2; ++k) {
        pa[k] += prod(i + k);
        pb[k] += prod(i + 2 + k);
        pa[k] += prod(i + 4 + k);
      }
  }
  for (; i < n; ++i) pa[0] += prod(i);
  const double total = ((pa[0] + pb[0]) + (pa[1] + pb[1])) * scaleByPow2(1.0, e);
  volatile int32_t r = roundSaturate32(total);
  simd::memoryBarrier();
  if (change) fpenv::loadMxcsr((fpenv::readMxcsr() & ~fpenv::kMxcsrRounding) | (saved & fpenv::kMxcsrRounding));
  return r;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsDotProd_16s64s)(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq64s* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = dot16(src1, 1, src2, 1, static_cast<size_t>(len));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16s64s);

extern "C" StatusCode WYQ_FN(wyqsDotProd_16s32f)(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32f* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = static_cast<Wyq32f>(dot16(src1, 1, src2, 1, static_cast<size_t>(len)));  // one rounding
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16s32f);

extern "C" StatusCode WYQ_FN(wyqsDotProd_16s32s_Sfs)(const Wyq16s* src1, const Wyq16s* src2, int32_t len, Wyq32s* dp,
                                                     int32_t scaleFactor) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = scaleDot(dot16(src1, 1, src2, 1, static_cast<size_t>(len)), scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16s32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsDotProd_16s16sc64sc)(const Wyq16s* src1, const Wyq16sc* src2, int32_t len,
                                                      Wyq64sc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  const size_t n = static_cast<size_t>(len);
  dp->re = dot16(src1, 1, &src2->re, 2, n);
  dp->im = dot16(src1, 1, &src2->im, 2, n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16s16sc64sc);

extern "C" StatusCode WYQ_FN(wyqsDotProd_16sc64sc)(const Wyq16sc* src1, const Wyq16sc* src2, int32_t len,
                                                   Wyq64sc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  const size_t n = static_cast<size_t>(len);
  const Wyq16s *a = &src1->re, *b = &src2->re;
  dp->re = dot16(a, 2, b, 2, n) - dot16(a + 1, 2, b + 1, 2, n);
  dp->im = dot16(a, 2, b + 1, 2, n) + dot16(a + 1, 2, b, 2, n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16sc64sc);

extern "C" StatusCode WYQ_FN(wyqsDotProd_16s32s32s_Sfs)(const Wyq16s* src1, const Wyq32s* src2, int32_t len,
                                                        Wyq32s* dp, int32_t scaleFactor) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = dotDouble(src1, src2, static_cast<size_t>(len), scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_16s32s32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsDotProd_32s_Sfs)(const Wyq32s* src1, const Wyq32s* src2, int32_t len, Wyq32s* dp,
                                                  int32_t scaleFactor) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = dotDouble(src1, src2, static_cast<size_t>(len), scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsDotProd_32f)(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq32f* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = dotProd32f(src1, src2, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32f);

extern "C" StatusCode WYQ_FN(wyqsDotProd_32f64f)(const Wyq32f* src1, const Wyq32f* src2, int32_t len, Wyq64f* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  *dp = dotProd32f64f(src1, src2, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32f64f);

// Pair p of elements (2p, 2p + 1) to accumulator p mod 2, its two elements in the low and high complex
// lane; an odd last element to the low complex lane of the first. Result: the two accumulators added,
// then the low complex lane plus the high one.
extern "C" StatusCode WYQ_FN(wyqsDotProd_32f32fc)(const Wyq32f* src1, const Wyq32fc* src2, int32_t len,
                                                  Wyq32fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  const size_t n = static_cast<size_t>(len);
  const float* b = &src2->re;
  float acc[2][4] = {};
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    float* s = acc[(i / 2) & 1];
    for (int k = 0; k < 2; ++k) {
      s[2 * k] += src1[i + k] * b[2 * (i + k)];
      s[2 * k + 1] += src1[i + k] * b[2 * (i + k) + 1];
    }
  }
  if (i < n) {
    acc[0][0] += src1[i] * b[2 * i];
    acc[0][1] += src1[i] * b[2 * i + 1];
  }
  dp->re = (acc[0][0] + acc[1][0]) + (acc[0][2] + acc[1][2]);
  dp->im = (acc[0][1] + acc[1][1]) + (acc[0][3] + acc[1][3]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32f32fc);

extern "C" StatusCode WYQ_FN(wyqsDotProd_32f32fc64fc)(const Wyq32f* src1, const Wyq32fc* src2, int32_t len,
                                                      Wyq64fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  double re = 0, im = 0;
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    re += static_cast<double>(src1[i]) * src2[i].re;
    im += static_cast<double>(src1[i]) * src2[i].im;
  }
  dp->re = re;
  dp->im = im;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32f32fc64fc);

// Element k to complex lane k mod 2, each lane keeping re*re, re*im, im*im and im*re apart; a lane's real
// part is (re*re) - (im*im), its imaginary part (re*im) + (im*re); then the two lanes are added.
extern "C" StatusCode WYQ_FN(wyqsDotProd_32fc)(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len, Wyq32fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  float rr[2] = {}, ri[2] = {}, ii[2] = {}, ir[2] = {};
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    const Wyq32fc x = src1[i], y = src2[i];
    rr[i & 1] += x.re * y.re;
    ri[i & 1] += x.re * y.im;
    ii[i & 1] += x.im * y.im;
    ir[i & 1] += x.im * y.re;
  }
  dp->re = (rr[0] - ii[0]) + (rr[1] - ii[1]);
  dp->im = (ri[0] + ir[0]) + (ri[1] + ir[1]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32fc);

extern "C" StatusCode WYQ_FN(wyqsDotProd_32fc64fc)(const Wyq32fc* src1, const Wyq32fc* src2, int32_t len,
                                                   Wyq64fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  double re = 0, im = 0;
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    const double ar = src1[i].re, ai = src1[i].im, br = src2[i].re, bi = src2[i].im;
    re = (re + simd::unfused(ar * br)) - simd::unfused(ai * bi);
    im = (im + simd::unfused(ai * br)) + simd::unfused(ar * bi);
  }
  dp->re = re;
  dp->im = im;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_32fc64fc);

// Product j of each group of four to S(j); a remaining pair to S0 and S1, a single product to S0;
// (S0 + S1) + (S2 + S3).
extern "C" StatusCode WYQ_FN(wyqsDotProd_64f)(const Wyq64f* src1, const Wyq64f* src2, int32_t len, Wyq64f* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  const size_t n = static_cast<size_t>(len);
  double s[4] = {};
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) s[k] += src1[i + k] * src2[i + k];
  for (int k = 0; i < n; ++i, k ^= 1) s[k] += src1[i] * src2[i];  // a pair to S0 and S1, then S0
  *dp = (s[0] + s[1]) + (s[2] + s[3]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_64f);

// Even and odd element positions in two complex accumulators; even + odd.
extern "C" StatusCode WYQ_FN(wyqsDotProd_64f64fc)(const Wyq64f* src1, const Wyq64fc* src2, int32_t len,
                                                  Wyq64fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  double re[2] = {}, im[2] = {};
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    re[i & 1] += src1[i] * src2[i].re;
    im[i & 1] += src1[i] * src2[i].im;
  }
  dp->re = re[0] + re[1];
  dp->im = im[0] + im[1];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_64f64fc);

extern "C" StatusCode WYQ_FN(wyqsDotProd_64fc)(const Wyq64fc* src1, const Wyq64fc* src2, int32_t len, Wyq64fc* dp) {
  if (StatusCode st = checkedTwo(src1, src2, len, dp)) return st;
  double re[2] = {}, im[2] = {};
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
    const double ar = src1[i].re, ai = src1[i].im, br = src2[i].re, bi = src2[i].im;
    re[i & 1] = (re[i & 1] + simd::unfused(ar * br)) - simd::unfused(ai * bi);
    im[i & 1] = (im[i & 1] + simd::unfused(ar * bi)) + simd::unfused(ai * br);
  }
  dp->re = re[0] + re[1];
  dp->im = im[0] + im[1];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDotProd_64fc);
