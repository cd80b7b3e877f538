// Integer division by a constant (8u, 16s, 16u, 16sc, 64s) and of a constant by a 16u vector. Every
// element is the exact quotient scaled, rounded to nearest with ties to even and saturated
// (signal/arith/div_exact.h); the constant forms reject a zero constant, except 64s, which saturates by sign and
// warns.
#include "signal/arith/arith.h"
#include "signal/arith/arith_rows.h"
#include "signal/arith/div.h"
#include "signal/arith/div_exact.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

using divx::ConstSrc;
using divx::Rnd;
using divx::VecSrc;

void ownwyqsDivC_8u(const Wyq8u* s, int32_t val, Wyq8u* d, int32_t len, int32_t sf) {
  divx::divRow<Rnd::Near, Wyq8u, Wyq8u>(VecSrc<Wyq8u>{s}, ConstSrc<Wyq8u>(static_cast<Wyq8u>(val)), d,
                                        static_cast<size_t>(len), sf);
}
void ownwyqsDivC_16s(const Wyq16s* s, int32_t val, Wyq16s* d, int32_t len, int32_t sf) {
  divx::divRow<Rnd::Near, Wyq16s, Wyq16s>(VecSrc<Wyq16s>{s}, ConstSrc<Wyq16s>(static_cast<Wyq16s>(val)), d,
                                          static_cast<size_t>(len), sf);
}
void ownps_DivC_16u_Sfs(const Wyq16u* s, int32_t val, Wyq16u* d, int32_t len, int32_t sf) {
  divx::divRow<Rnd::Near, Wyq16u, Wyq16u>(VecSrc<Wyq16u>{s}, ConstSrc<Wyq16u>(static_cast<Wyq16u>(val)), d,
                                          static_cast<size_t>(len), sf);
}
void ownps_DivC_16u_ISfs(int32_t val, Wyq16u* sd, int32_t len, int32_t sf) { ownps_DivC_16u_Sfs(sd, val, sd, len, sf); }

int32_t ownwyqsDivCRev_16u(const Wyq16u* s, Wyq16u val, Wyq16u* d, int32_t len) {
  return divx::divRow<Rnd::Near, Wyq16u, Wyq16u>(ConstSrc<Wyq16u>(val), VecSrc<Wyq16u>{s}, d, static_cast<size_t>(len), 0);
}

// Numerators xa + yb and ya - xb of each element over the exact denominator a^2 + b^2 (up to 2^31).
void ownwyqsDivC_16sc(const Wyq16sc* s, Wyq16sc val, Wyq16sc* d, int32_t len, int32_t sf) {
  const int64_t a = val.re, b = val.im, den = a * a + b * b;
  for (int32_t i = 0; i < len; ++i) {
    const int64_t x = s[i].re, y = s[i].im;
    Wyq16sc q;
    q.re = divx::quotientOf<Wyq16s, Rnd::Near>(x * a + y * b, den, sf);
    q.im = divx::quotientOf<Wyq16s, Rnd::Near>(y * a - x * b, den, sf);
    d[i] = q;
  }
}

void ownsDivC_64s_ISfs_R4(const Wyq64s* val, Wyq64s* sd, int32_t len, int32_t sf) {
  const int64_t v = *val;
  for (int32_t i = 0; i < len; ++i) sd[i] = divx::quotientOf<Wyq64s, Rnd::Near>(sd[i], v, sf);
}

namespace {

// Spans and the answer below them (above them every quotient rounds to 0).
template <class T>
struct ConstDiv;
template <>
struct ConstDiv<Wyq8u> {
  static constexpr int32_t kLo = -15, kHi = 8;
  static void run(const Wyq8u* s, Wyq8u v, Wyq8u* d, int32_t n, int32_t sf) { ownwyqsDivC_8u(s, v, d, n, sf); }
};
template <>
struct ConstDiv<Wyq16s> {
  static constexpr int32_t kLo = -30, kHi = 15;
  static void run(const Wyq16s* s, Wyq16s v, Wyq16s* d, int32_t n, int32_t sf) { ownwyqsDivC_16s(s, v, d, n, sf); }
};
template <>
struct ConstDiv<Wyq16u> {
  static constexpr int32_t kLo = -31, kHi = 16;
  // Division by 1 is the multiplication by 1 of the same scale factor.
  static void run(const Wyq16u* s, Wyq16u v, Wyq16u* d, int32_t n, int32_t sf) {
    if (v == 1)
      ownps_MulC_16u_Sfs(s, 1, d, n, sf);
    else
      ownps_DivC_16u_Sfs(s, v, d, n, sf);
  }
};

template <class T>
inline StatusCode divConst(const T* s, T v, T* d, int32_t len, int32_t sf) {
  if (!s || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (v == 0) return ErrDivByZeroConst;
  const size_t n = static_cast<size_t>(len);
  if (sf > ConstDiv<T>::kHi) return zeroFill(d, n);
  if (sf >= ConstDiv<T>::kLo) {
    if (sf == 0 && v == 1) return copyOf(s, d, n);
    ConstDiv<T>::run(s, v, d, len, sf);
    return StatusOk;
  }
  // Below the span every non-zero quotient saturates by its sign.
  using L = std::numeric_limits<T>;
  const bool negative = v < 0;
  for (size_t i = 0; i < n; ++i) d[i] = s[i] == 0 ? T(0) : ((s[i] < 0) != negative ? L::min() : L::max());
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_DIVC_INT(t, T)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqsDivC_##t##_Sfs)(const T* src, T val, T* dst, int32_t len,               \
                                                    int32_t scaleFactor) {                                 \
    return divConst(src, val, dst, len, scaleFactor);                                                       \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsDivC_##t##_Sfs);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsDivC_##t##_ISfs)(T val, T* srcDst, int32_t len, int32_t scaleFactor) {  \
    return divConst(static_cast<const T*>(srcDst), val, srcDst, len, scaleFactor);                          \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqsDivC_##t##_ISfs);

WYQ_DIVC_INT(8u, Wyq8u)
WYQ_DIVC_INT(16s, Wyq16s)
WYQ_DIVC_INT(16u, Wyq16u)

// A zero constant leaves 0 / 0 as 0 (found by a scan before the destination, which may be the source, is
// zero-filled) and every other quotient 0.
extern "C" StatusCode WYQ_FN(wyqsDivCRev_16u)(const Wyq16u* src, Wyq16u val, Wyq16u* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (val != 0) return ownwyqsDivCRev_16u(src, val, dst, len) ? WarnDivByZero : StatusOk;
  bool zero = false;
  for (int32_t i = 0; i < len && !zero; ++i) zero = src[i] == 0;
  zeroFill(dst, static_cast<uint64_t>(len));
  return zero ? WarnDivByZero : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_16u);
extern "C" StatusCode WYQ_FN(wyqsDivCRev_16u_I)(Wyq16u val, Wyq16u* srcDst, int32_t len) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return WYQ_FN(wyqsDivCRev_16u)(srcDst, val, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_16u_I);

// Every part is at most 32768 in magnitude, so above 15 all round to 0.
extern "C" StatusCode WYQ_FN(wyqsDivC_16sc_Sfs)(const Wyq16sc* src, Wyq16sc val, Wyq16sc* dst, int32_t len,
                                                int32_t scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (val.re == 0 && val.im == 0) return ErrDivByZeroConst;
  if (scaleFactor > 15) return zeroFill(dst, static_cast<uint64_t>(len));
  ownwyqsDivC_16sc(src, val, dst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDivC_16sc_Sfs);
extern "C" StatusCode WYQ_FN(wyqsDivC_16sc_ISfs)(Wyq16sc val, Wyq16sc* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return WYQ_FN(wyqsDivC_16sc_Sfs)(srcDst, val, srcDst, len, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsDivC_16sc_ISfs);

// A zero constant is no error here: 0 stays 0, every other element saturates by its sign.
extern "C" StatusCode WYQ_FN(wyqsDivC_64s_ISfs)(Wyq64s val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (val != 0) {
    ownsDivC_64s_ISfs_R4(&val, srcDst, len, scaleFactor);
    return StatusOk;
  }
  for (int32_t i = 0; i < len; ++i) srcDst[i] = divx::zeroDivisorValue<Wyq64s>(srcDst[i]);
  return WarnDivByZero;
}
WYQ_CHECK_SIGNATURE(wyqsDivC_64s_ISfs);
