// Squares and square roots of images: 8u, 16u and 16s with any scale factor (the exact result times
// 2^-sf, ties to even, saturated), 32f one IEEE operation. The signal row kernels do the element work; the
// 16s and 32f roots report WarnSqrtNegative for the first row or piece that met a negative element. The
// 32f root runs the signal entry, which owns the floating-point environment for its call.
#include "image/math/math.h"
#include "signal/power/power.h"
#include "wyq/wyqsignal.h"

extern "C" decltype(wyqsSqrt_32f) WYQ_FN(wyqsSqrt_32f);

WYQ_NS_BEGIN
namespace image {
namespace math {
namespace {

template <class T>
auto sqrRow(int32_t sf) {
  return [sf](const T* s, T* d, int32_t n) {
    if constexpr (std::is_same_v<T, Wyq8u>) ownsSqr_8u_Sfs(s, d, n, sf);
    else if constexpr (std::is_same_v<T, Wyq16u>) ownsSqr_16u_Sfs(s, d, n, sf);
    else if constexpr (std::is_same_v<T, Wyq16s>) ownsSqr_16s_Sfs(s, d, n, sf);
    else ownsSqr_32f(s, d, n);
    return StatusOk;
  };
}

template <class T>
auto sqrtRow(int32_t sf) {
  return [sf](const T* s, T* d, int32_t n) -> StatusCode {
    if constexpr (std::is_same_v<T, Wyq8u>) ownsSqrt_8u_Sfs(s, d, n, sf);
    else if constexpr (std::is_same_v<T, Wyq16u>) ownsSqrt_16u_Sfs(s, d, n, sf);
    else if constexpr (std::is_same_v<T, Wyq16s>) return ownsSqrt_16s_Sfs(s, d, n, sf) ? WarnSqrtNegative : StatusOk;
    else return WYQ_FN(wyqsSqrt_32f)(s, d, n);
    return StatusOk;
  };
}

}  // namespace
}  // namespace math
}  // namespace image
WYQ_NS_END

// Integer squares stage all four AC4 channels (no warning can come from alpha); the 32f square and the
// 16s and 32f roots stage the colour channels only.
#define WYQ_IMATH_SQR(t, SC, AC4STAGE)                                                  \
  WYQ_IMATH_BOTH(Sqr, t, C1, SC, All, wyq_imath::sqrRow<Wyq##t>(sf))                     \
  WYQ_IMATH_BOTH(Sqr, t, C3, SC, All, wyq_imath::sqrRow<Wyq##t>(sf))                     \
  WYQ_IMATH_BOTH(Sqr, t, C4, SC, All, wyq_imath::sqrRow<Wyq##t>(sf))                     \
  WYQ_IMATH_BOTH(Sqr, t, AC4, SC, AC4STAGE, wyq_imath::sqrRow<Wyq##t>(sf))
#define WYQ_IMATH_SQRT(t, SC, AC4STAGE)                                                 \
  WYQ_IMATH_BOTH(Sqrt, t, C1, SC, All, wyq_imath::sqrtRow<Wyq##t>(sf))                   \
  WYQ_IMATH_BOTH(Sqrt, t, C3, SC, All, wyq_imath::sqrtRow<Wyq##t>(sf))                   \
  WYQ_IMATH_BOTH(Sqrt, t, AC4, SC, AC4STAGE, wyq_imath::sqrtRow<Wyq##t>(sf))

WYQ_IMATH_SQR(8u, Sfs, All)
WYQ_IMATH_SQR(16u, Sfs, All)
WYQ_IMATH_SQR(16s, Sfs, All)
WYQ_IMATH_SQR(32f, , Colour)
WYQ_IMATH_SQRT(8u, Sfs, All)
WYQ_IMATH_SQRT(16u, Sfs, All)
WYQ_IMATH_SQRT(16s, Sfs, Colour)
WYQ_IMATH_SQRT(32f, , Colour)
WYQ_IMATH_UNARY_I(Sqrt, 32f, C4, , All, wyq_imath::sqrtRow<Wyq32f>(sf))
