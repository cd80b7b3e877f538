// Squares of real and complex vectors. Floats: x * x, one rounding. 32fc: real part (re + im)(re - im),
// each factor rounded; imaginary part 2 re im rounded once (the product of two floats is exact in double,
// so one rounding to float gives the correctly rounded value wherever the element lies). 64fc: real part
// (re - im)(im + re), imaginary part re im + re im. Integer squares follow the scale-factor convention on
// the exact square (the 8u, 16u and 16s rows are those of the products of a vector with itself); 16sc
// squares on the exact re^2 - im^2 and 2 re im.
#include "signal/arith/arith_rows.h"
#include "signal/elementwise.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// A destination equal to the source is exact (each element is read before its own position is written);
// other overlaps are not supported, so iterations carry no dependence.
template <class T>
inline void squareRow(const T* src, T* dst, size_t n) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) dst[i] = src[i] * src[i];
}

}  // namespace

void ownsSqr_32f(const Wyq32f* src, Wyq32f* dst, int32_t len) { squareRow(src, dst, static_cast<size_t>(len)); }
void ownsSqr_64f(const Wyq64f* src, Wyq64f* dst, int32_t len) { squareRow(src, dst, static_cast<size_t>(len)); }
void ownsSqr_32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len) {
  mapRow(src, dst, len, [](Wyq32fc z) {
    const double p = static_cast<double>(z.re) * static_cast<double>(z.im);  // exact
    return Wyq32fc{(z.re + z.im) * (z.re - z.im), static_cast<Wyq32f>(p + p)};
  });
}
void ownsSqr_64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len) {
  mapRow(src, dst, len, [](Wyq64fc z) {
    // The product stays a separately rounded value (no fused add of the pair).
    const Wyq64f p = simd::unfused(z.re * z.im);
    return Wyq64fc{(z.re - z.im) * (z.im + z.re), p + p};
  });
}

void ownsSqr_8u_Sfs(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t sf) {
  scaledVV<OpMul, Wyq8u>(src, src, dst, static_cast<size_t>(len), sf);
}
void ownsSqr_16u_Sfs(const Wyq16u* src, Wyq16u* dst, int32_t len, int32_t sf) {
  scaledVV<OpMul, Wyq16u>(src, src, dst, static_cast<size_t>(len), sf);
}
void ownsSqr_16s_Sfs(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  scaledVV<OpMul, Wyq16s>(src, src, dst, static_cast<size_t>(len), sf);
}

// 16sc: |re^2 - im^2| <= 2^30 and |2 re im| <= 2^31, held in 64 bits with room for the rounding bias. Above
// sf = 31 every part rounds to 0 (2^31 * 2^-32 is a tie to even 0); below -14 every non-zero part
// saturates (1 * 2^15 already does).
void ownsSqr_16sc_Sfs(const Wyq16sc* src, Wyq16sc* dst, int32_t len, int32_t sf) {
  const size_t n = static_cast<size_t>(len);
  byScale(
      sf, Limits{31, 14},
      [&](auto c, int p) {
        constexpr Cls C = decltype(c)::value;
        for (size_t i = 0; i < n; ++i) {
          const int64_t re = src[i].re, im = src[i].im;
          const int64_t d = re * re - im * im, q = 2 * re * im;
          dst[i] = Wyq16sc{scaleTo<C, Wyq16s, int64_t>(d, p), scaleTo<C, Wyq16s, int64_t>(q, p)};
        }
      },
      [&] { return zeroFill(dst, n); });
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SQR_FLOAT(T, t)                                                              \
  extern "C" StatusCode WYQ_FN(wyqsSqr_##t)(const T* src, T* dst, int32_t len) {         \
    if (!src || !dst) return ErrNullPointer;                                             \
    if (len < 1) return ErrSize;                                                         \
    ownsSqr_##t(src, dst, len);                                                          \
    return StatusOk;                                                                     \
  }                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqsSqr_##t);                                                      \
  extern "C" StatusCode WYQ_FN(wyqsSqr_##t##_I)(T * srcDst, int32_t len) {               \
    if (!srcDst) return ErrNullPointer;                                                  \
    if (len < 1) return ErrSize;                                                         \
    ownsSqr_##t(srcDst, srcDst, len);                                                    \
    return StatusOk;                                                                     \
  }                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqsSqr_##t##_I);

#define WYQ_SQR_INT(T, t)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqsSqr_##t##_Sfs)(const T* src, T* dst, int32_t len, int32_t sf) {    \
    if (!src || !dst) return ErrNullPointer;                                                          \
    if (len < 1) return ErrSize;                                                                      \
    ownsSqr_##t##_Sfs(src, dst, len, sf);                                                             \
    return StatusOk;                                                                                  \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsSqr_##t##_Sfs);                                                             \
  extern "C" StatusCode WYQ_FN(wyqsSqr_##t##_ISfs)(T * srcDst, int32_t len, int32_t sf) {             \
    if (!srcDst) return ErrNullPointer;                                                               \
    if (len < 1) return ErrSize;                                                                      \
    ownsSqr_##t##_Sfs(srcDst, srcDst, len, sf);                                                       \
    return StatusOk;                                                                                  \
  }                                                                                                   \
  WYQ_CHECK_SIGNATURE(wyqsSqr_##t##_ISfs);

WYQ_SQR_FLOAT(Wyq32f, 32f)
WYQ_SQR_FLOAT(Wyq64f, 64f)
WYQ_SQR_FLOAT(Wyq32fc, 32fc)
WYQ_SQR_FLOAT(Wyq64fc, 64fc)
WYQ_SQR_INT(Wyq8u, 8u)
WYQ_SQR_INT(Wyq16u, 16u)
WYQ_SQR_INT(Wyq16s, 16s)
WYQ_SQR_INT(Wyq16sc, 16sc)
