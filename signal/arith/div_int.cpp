// Integer division of two vectors with a scale factor: 8u, 16s, 16u, 32s, 32s16s and 16sc, each element
// the exact quotient scaled, rounded to nearest with ties to even and saturated (signal/arith/div_exact.h).
//
// Entries run one kernel over the vector while the scale factor lies in the type's span and otherwise
// answer without dividing: above the span every quotient of a non-zero divisor rounds to 0, below it every
// non-zero quotient of the real types saturates by its sign (a zero divisor counting as positive). A zero
// divisor always keeps its zero-divisor value and makes the status WarnDivByZero.
#include "signal/arith/arith_rows.h"
#include "signal/arith/div.h"
#include "signal/arith/div_exact.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

using divx::ConstSrc;
using divx::Rnd;
using divx::RowState;
using divx::VecSrc;

namespace {

// The nearest row of two vectors of an 8- or 16-bit type: divisors a, dividends b.
template <class T>
inline int32_t nearRow(const T* a, const T* b, T* d, int32_t len, int32_t sf, RowState state) {
  return divx::divRow<Rnd::Near, T, T>(VecSrc<T>{b}, VecSrc<T>{a}, d, static_cast<size_t>(len), sf, state);
}

}  // namespace

int32_t ownwyqsDiv_8u(const Wyq8u* s1, const Wyq8u* s2, Wyq8u* d, int32_t len, int32_t sf) {
  return nearRow(s1, s2, d, len, sf, RowState::Own);
}
int32_t ownwyqsDiv_16s(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* d, int32_t len, int32_t sf) {
  return nearRow(s1, s2, d, len, sf, RowState::Own);
}
int32_t ownps_Div_16u_Sfs(const Wyq16u* s1, const Wyq16u* s2, Wyq16u* d, int32_t len, int32_t sf) {
  return nearRow(s1, s2, d, len, sf, RowState::Own);
}
int32_t ownps_Div_16u_ISfs(const Wyq16u* s, Wyq16u* sd, int32_t len, int32_t sf) {
  return ownps_Div_16u_Sfs(s, sd, sd, len, sf);
}

namespace {

// The scalar rows: 32-bit dividends need the 64-bit engine throughout.
template <class TD, class TN, class TO>
inline int32_t scalarRow(const TD* div, const TN* num, TO* dst, int32_t len, int32_t sf) {
  int32_t zero = 0;
  for (int32_t i = 0; i < len; ++i) {
    const int64_t n = num[i], v = div[i];
    if (v == 0) {
      zero = 1;
      dst[i] = divx::zeroDivisorValue<TO>(n);
    } else {
      dst[i] = divx::quotientOf<TO, Rnd::Near>(n, v, sf);
    }
  }
  return zero;
}

}  // namespace

int32_t ownwyqsDiv_32s(const Wyq32s* s1, const Wyq32s* s2, Wyq32s* d, int32_t len, int32_t sf) {
  if (sf == 0) {
    // The common case in 32-bit arithmetic: the truncated quotient and remainder, then the tie rule.
    int32_t zero = 0;
    for (int32_t i = 0; i < len; ++i) {
      const int32_t n = s2[i], v = s1[i];
      if (v == 0) {
        zero = 1;
        d[i] = divx::zeroDivisorValue<Wyq32s>(n);
      } else if (v == -1) {
        d[i] = n == INT32_MIN ? INT32_MAX : -n;
      } else {
        int32_t q = n / v;
        const int32_t r = n % v;
        // |2r| against |v| in unsigned arithmetic (|r| < |v| <= 2^31).
        const uint32_t ar = r < 0 ? 0u - static_cast<uint32_t>(r) : static_cast<uint32_t>(r);
        const uint32_t av = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        const uint32_t ar2 = ar << 1;
        if (ar2 > av || (ar2 == av && (q & 1) != 0)) q += ((n < 0) != (v < 0)) ? -1 : 1;
        d[i] = q;
      }
    }
    return zero;
  }
  return scalarRow(s1, s2, d, len, sf);
}
int32_t ownwyqsDiv_32s16s(const Wyq16s* s1, const Wyq32s* s2, Wyq16s* d, int32_t len, int32_t sf) {
  return scalarRow(s1, s2, d, len, sf);
}

// Complex quotient (x + iy) / (a + ib) = ((xa + yb) + i(ya - xb)) / (a^2 + b^2): both numerators and the
// denominator are exact integers (|N| <= 2^31, D <= 2^31), each part rounded once from them.
int32_t ownwyqsDiv_16sc(const Wyq16sc* s1, const Wyq16sc* s2, Wyq16sc* d, int32_t len, int32_t sf) {
  int32_t zero = 0;
  for (int32_t i = 0; i < len; ++i) {
    const int64_t a = s1[i].re, b = s1[i].im, x = s2[i].re, y = s2[i].im;
    Wyq16sc q{0, 0};
    if (a == 0 && b == 0) {
      zero = 1;
    } else {
      const int64_t den = a * a + b * b;
      q.re = divx::quotientOf<Wyq16s, Rnd::Near>(x * a + y * b, den, sf);
      q.im = divx::quotientOf<Wyq16s, Rnd::Near>(y * a - x * b, den, sf);
    }
    d[i] = q;
  }
  return zero;
}

namespace {

// Spans of the kernels and the answers outside them.
template <class T>
struct RealDiv;
template <>
struct RealDiv<Wyq8u> {
  static constexpr int32_t kLo = -15, kHi = 8;
};
template <>
struct RealDiv<Wyq16s> {
  static constexpr int32_t kLo = -30, kHi = 15;
};
template <>
struct RealDiv<Wyq16u> {
  static constexpr int32_t kLo = -31, kHi = 16;
};
template <>
struct RealDiv<Wyq32s> {
  static constexpr int32_t kLo = -62, kHi = 32;
};

// An entry's body after its checks: the kernel inside the span, the answers without dividing outside it;
// returns the indicator.
template <class T>
inline int32_t spanRow(const T* a, const T* b, T* d, int32_t len, int32_t sf, RowState state) {
  if (sf < RealDiv<T>::kLo || sf > RealDiv<T>::kHi) return divx::outsideSpan(a, b, d, len, sf > RealDiv<T>::kHi);
  if constexpr (std::is_same_v<T, Wyq32s>) return ownwyqsDiv_32s(a, b, d, len, sf);
  else return nearRow(a, b, d, len, sf, state);
}

inline StatusCode fromIndicator(int32_t z) { return z ? WarnDivByZero : StatusOk; }

template <class T>
inline StatusCode divReal(const T* a, const T* b, T* d, int32_t len, int32_t sf) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return fromIndicator(spanRow(a, b, d, len, sf, RowState::Own));
}

}  // namespace

int32_t ownwyqsDivRow_8u(const Wyq8u* s1, const Wyq8u* s2, Wyq8u* d, int32_t len, int32_t sf) {
  return spanRow(s1, s2, d, len, sf, RowState::Caller);
}
int32_t ownwyqsDivRow_16s(const Wyq16s* s1, const Wyq16s* s2, Wyq16s* d, int32_t len, int32_t sf) {
  return spanRow(s1, s2, d, len, sf, RowState::Caller);
}
int32_t ownwyqsDivRow_16u(const Wyq16u* s1, const Wyq16u* s2, Wyq16u* d, int32_t len, int32_t sf) {
  return spanRow(s1, s2, d, len, sf, RowState::Caller);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_DIV_REAL(t, T)                                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsDiv_##t##_Sfs)(const T* src1, const T* src2, T* dst, int32_t len,           \
                                                   int32_t scaleFactor) {                                      \
    return divReal(src1, src2, dst, len, scaleFactor);                                                         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsDiv_##t##_Sfs);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsDiv_##t##_ISfs)(const T* src, T* srcDst, int32_t len, int32_t scaleFactor) { \
    if (!src || !srcDst) return ErrNullPointer;                                                                \
    if (len < 1) return ErrSize;                                                                               \
    return divReal(src, static_cast<const T*>(srcDst), srcDst, len, scaleFactor);                              \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsDiv_##t##_ISfs);

WYQ_DIV_REAL(8u, Wyq8u)
WYQ_DIV_REAL(16s, Wyq16s)
WYQ_DIV_REAL(16u, Wyq16u)
WYQ_DIV_REAL(32s, Wyq32s)

extern "C" StatusCode WYQ_FN(wyqsDiv_32s16s_Sfs)(const Wyq16s* src1, const Wyq32s* src2, Wyq16s* dst, int32_t len,
                                                 int32_t scaleFactor) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (scaleFactor >= -29 && scaleFactor <= 31) return fromIndicator(ownwyqsDiv_32s16s(src1, src2, dst, len, scaleFactor));
  return fromIndicator(divx::outsideSpan(src1, src2, dst, len, scaleFactor > 31));
}
WYQ_CHECK_SIGNATURE(wyqsDiv_32s16s_Sfs);

// Above 32 every part is 0 (a part is at most 32768 in magnitude); the divisors are then only scanned.
// Every smaller scale factor, however negative, goes through the exact kernel.
extern "C" StatusCode WYQ_FN(wyqsDiv_16sc_Sfs)(const Wyq16sc* src1, const Wyq16sc* src2, Wyq16sc* dst, int32_t len,
                                               int32_t scaleFactor) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (scaleFactor <= 32) return fromIndicator(ownwyqsDiv_16sc(src1, src2, dst, len, scaleFactor));
  int32_t zero = 0;
  for (int32_t i = 0; i < len && !zero; ++i) zero = src1[i].re == 0 && src1[i].im == 0;
  zeroFill(dst, static_cast<uint64_t>(len));
  return fromIndicator(zero);
}
WYQ_CHECK_SIGNATURE(wyqsDiv_16sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsDiv_16sc_ISfs)(const Wyq16sc* src, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!src || !srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return WYQ_FN(wyqsDiv_16sc_Sfs)(src, srcDst, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsDiv_16sc_ISfs);
