// Integer division with a caller-chosen rounding mode: 8u, 16s and 16u. Each element is the exact
// quotient n * 2^-sf / d rounded once in the requested mode (toward zero, to nearest with ties to even, to
// nearest with ties away from zero) and saturated; a zero divisor gives 255, 65535, or 32767 / -32768 by
// the dividend's sign (0 for a zero dividend) and the warning.
//
// The quotients do not depend on the MXCSR rounding field, but the toward-zero and nearest kernels set it
// for the call all the same and put the entry word back when they changed it (so exception flags raised
// meanwhile are dropped then, and kept when the field was already the requested one); callers that watch
// the flags see that behaviour.
#include "frame/fpenv.h"
#include "signal/arith/div.h"
#include "signal/arith/div_exact.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

using divx::Rnd;
using divx::VecSrc;

template <class T>
inline int32_t roundRow(const T* s1, const T* s2, T* d, int32_t len, int32_t mode, int32_t sf) {
  const size_t n = static_cast<size_t>(len);
  if (mode == RoundZero) {
    const FpEnvGuard g = FpEnvGuard::rounding(fpenv::kMxcsrRounding);
    return divx::divRow<Rnd::Zero, T, T>(VecSrc<T>{s2}, VecSrc<T>{s1}, d, n, sf);
  }
  if (mode == RoundNear) {
    const FpEnvGuard g = FpEnvGuard::rounding(0);
    return divx::divRow<Rnd::Near, T, T>(VecSrc<T>{s2}, VecSrc<T>{s1}, d, n, sf);
  }
  return divx::divRow<Rnd::HalfAway, T, T>(VecSrc<T>{s2}, VecSrc<T>{s1}, d, n, sf);
}

template <class T>
struct Span;
template <>
struct Span<Wyq8u> {
  static constexpr int32_t kLo = -15, kHi = 8;
};
template <>
struct Span<Wyq16s> {
  static constexpr int32_t kLo = -30, kHi = 16;
};
template <>
struct Span<Wyq16u> {
  static constexpr int32_t kLo = -31, kHi = 16;
};

}  // namespace

int32_t ownwyqsDiv_Round_8u(const Wyq8u* s1, const Wyq8u* s2, Wyq8u* d, int32_t len, int32_t mode, int32_t sf) {
  return roundRow(s1, s2, d, len, mode, sf);
}
int32_t ownwyqsDiv_Round_16s(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* d, int32_t len, int32_t mode, int32_t sf) {
  return roundRow(s1, s2, d, len, mode, sf);
}
int32_t ownwyqsDiv_Round_16u(const Wyq16u* s1, const Wyq16u* s2, Wyq16u* d, int32_t len, int32_t mode, int32_t sf) {
  return roundRow(s1, s2, d, len, mode, sf);
}

namespace {

// Only the three modes themselves are accepted (no flag bits).
template <class T>
inline StatusCode divRound(const T* a, const T* b, T* d, int32_t len, int32_t mode, int32_t sf) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (mode != RoundZero && mode != RoundNear && mode != RoundHalfAway) return ErrRoundMode;
  int32_t zero;
  if (sf >= Span<T>::kLo && sf <= Span<T>::kHi)
    zero = roundRow(a, b, d, len, mode, sf);
  else
    zero = divx::outsideSpan(a, b, d, len, sf > Span<T>::kHi);
  return zero ? WarnDivByZero : StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_DIV_ROUND(t, T)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsDiv_Round_##t##_Sfs)(const T* src1, const T* src2, T* dst, int32_t len, \
                                                         RoundMode rndMode, int32_t scaleFactor) {         \
    return divRound(src1, src2, dst, len, rndMode, scaleFactor);                                           \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsDiv_Round_##t##_Sfs);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsDiv_Round_##t##_ISfs)(const T* src, T* srcDst, int32_t len,             \
                                                          RoundMode rndMode, int32_t scaleFactor) {        \
    if (!src || !srcDst) return ErrNullPointer;                                                            \
    if (len < 1) return ErrSize;                                                                           \
    return divRound(src, static_cast<const T*>(srcDst), srcDst, len, rndMode, scaleFactor);                \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsDiv_Round_##t##_ISfs);

WYQ_DIV_ROUND(8u, Wyq8u)
WYQ_DIV_ROUND(16s, Wyq16s)
WYQ_DIV_ROUND(16u, Wyq16u)
