// Integer logarithm with a scale factor. Elements x <= 0 give the type's minimum; the first of them in
// index order decides the warning (WarnLogZero for a zero, WarnLogNegative for a negative value). x = 1
// gives 0.
//
// 16s, sf >= 0: round(ln x / 2^sf) by counting thresholds, the first integers above e^(2^sf (k - 1/2)).
// 32s, sf >= 0: k = round(ln x) by the thresholds above e^(k - 1/2), then k >> sf (the rounding comes
// before the scaling). Both threshold lists are evaluated by the compiler in extended precision.
// Negative sf magnify the logarithm: a single-precision kernel (32s for every sf from -127 on, 16s for -13
// to -1) splits the float of x into 2^e m with m in [sqrt(2)/2, sqrt(2)), takes
// ln m = u (2 + c1 u^2 + c2 u^4 + c3 u^6 + c4 u^8) with u = (m - 1)/(m + 1), forms
// v = ln m M + e (ln 2 M) with M = 2^-sf, clamps v to +-2147483520 (the largest float below 2^31) and
// converts it in the current rounding mode; 16s then saturates. Beyond those ranges every x >= 2 saturates
// (32s below -127: 2147483520), except the 16s values listed for sf = -14 and -15.
#include "signal/elementwise.h"
#include "signal/math/vector_math.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <int N>
struct Thresholds {
  int32_t t[N];
  int n;
};

// The first integers above e^(2^sf (k - 1/2)), k = 1, 2, ..., up to limit.
template <int N>
constexpr Thresholds<N> makeThresholds(int sf, long double limit) {
  Thresholds<N> r{};
  const long double step = static_cast<long double>(1 << sf);
  for (int k = 1; k <= N; ++k) {
    const long double e = __builtin_floorl(__builtin_expl(step * (k - 0.5L))) + 1;
    if (e > limit) break;
    r.t[r.n++] = static_cast<int32_t>(e);
  }
  return r;
}

constexpr Thresholds<21> kLn32 = makeThresholds<21>(0, 2147483647.0L);
constexpr Thresholds<10> kLn16[5] = {makeThresholds<10>(0, 32767), makeThresholds<10>(1, 32767),
                                      makeThresholds<10>(2, 32767), makeThresholds<10>(3, 32767),
                                      makeThresholds<10>(4, 32767)};

template <int N>
inline int32_t countBelow(const Thresholds<N>& th, int32_t x) {
  int32_t k = 0;
  for (int i = 0; i < th.n; ++i) k += x >= th.t[i];
  return k;
}

// The first element <= 0 decides.
template <class T>
inline StatusCode warningOf(const T* src, int32_t len) {
  for (int32_t i = 0; i < len; ++i)
    if (src[i] <= 0) return src[i] == 0 ? WarnLogZero : WarnLogNegative;
  return StatusOk;
}

// The single-precision kernel on int32 elements: one rule for a scalar or a register.
struct LnFloat {
  float mul, ln2Mul;
  template <class X>
  X at(X x) const {
    using F = std::conditional_t<std::is_arithmetic_v<X>, float, simd::Vec<float, sizeof(X)>>;
    using U = std::conditional_t<std::is_arithmetic_v<X>, uint32_t, simd::Vec<uint32_t, sizeof(X)>>;
    F f;
    if constexpr (std::is_arithmetic_v<X>) f = static_cast<float>(x);
    else f = simd::toFloat(x);
    const U b = as<U>(f);
    const U mant = b & 0x7FFFFFu;
    const X big = as<X>(pick(as<X>(mant) >= lift<X>(3474674), lift<X>(-1), X{}));
    // Fields from 3474674 on (m >= sqrt 2) take exponent + 1 and m / 2.
    const X e = as<X>(b >> 23) - 127 - big;
    const F m = as<F>(mant | as<U>(lift<X>(127) + big) << 23);
    const F u = (m - 1.0f) / (m + 1.0f), w = u * u;
    const F p = (((0.23762456f * w + 0.28525382f) * w + 0.40000597f) * w + 0.6666666f) * w + 2.0f;
    F v = (u * p) * mul + toFloatOf<F>(e) * ln2Mul;
    v = maxOf(minOf(v, lift<F>(2147483520.0f)), lift<F>(-2147483520.0f));
    const X r = toIntOf<X>(v);
    return pick(x <= X{}, lift<X>(INT32_MIN), r);
  }
  template <class To, class V>
  static To as(V v) {
    if constexpr (std::is_arithmetic_v<V>) return __builtin_bit_cast(To, v);
    else return simd::as<To>(v);
  }
  template <class F, class X>
  static F toFloatOf(X e) {
    if constexpr (std::is_arithmetic_v<X>) return static_cast<float>(e);
    else return simd::toFloat(e);
  }
  template <class X, class F>
  static X toIntOf(F v) {
    return simd::toInt32(v);
  }
  template <class F>
  static F maxOf(F a, F b) {
    if constexpr (std::is_arithmetic_v<F>) return a > b ? a : b;
    else return simd::maxOf(a, b);
  }
  template <class F>
  static F minOf(F a, F b) {
    if constexpr (std::is_arithmetic_v<F>) return a < b ? a : b;
    else return simd::minOf(a, b);
  }
};

// 2^-sf as a float by exponent arithmetic (exact for -127 <= sf <= 126).
inline float sfToMul(int32_t sf) { return floatOf(static_cast<uint32_t>(0x3F800000 - sf * 0x800000)); }

inline LnFloat lnFloat(int32_t sf) {
  const float m = sfToMul(sf);
  return LnFloat{m, 0.6931472f * m};
}

void ln32Row(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t sf) {
  const size_t n = static_cast<size_t>(len);
  if (sf >= 0) {
    for (size_t i = 0; i < n; ++i) {
      const int32_t x = src[i];
      const int32_t k = x == 1 ? 0 : countBelow(kLn32, x);
      dst[i] = x <= 0 ? INT32_MIN : (sf >= 5 ? 0 : k >> sf);
    }
  } else if (sf >= -127) {
    unaryRow(src, dst, n, lnFloat(sf));
  } else {
    for (size_t i = 0; i < n; ++i) {
      const int32_t x = src[i];
      dst[i] = x <= 0 ? INT32_MIN : (x == 1 ? 0 : 2147483520);
    }
  }
}

// The 16s rows for sf = -14 and -15: ln x 2^14 rounded for x = 2..7, ln 2 2^15 rounded; the rest saturates.
constexpr int16_t kLn16Sf14[8] = {0, 0, 11357, 18000, 22713, 26369, 29356, 31882};

void ln16Row(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  if (sf >= -13 && sf <= -1) {
    // Through the 32-bit kernel in blocks that fit the frame.
    const LnFloat k = lnFloat(sf);
    int32_t a[256], b[256];
    for (int32_t i = 0; i < len; i += 256) {
      const int32_t n = len - i < 256 ? len - i : 256;
      for (int32_t j = 0; j < n; ++j) a[j] = src[i + j];
      unaryRow(a, b, static_cast<size_t>(n), k);
      for (int32_t j = 0; j < n; ++j)
        dst[i + j] = static_cast<Wyq16s>(b[j] > 32767 ? 32767 : (b[j] < -32768 ? -32768 : b[j]));
    }
    return;
  }
  for (int32_t i = 0; i < len; ++i) {
    const int32_t x = src[i];
    int32_t r;
    if (x <= 0) r = -32768;
    else if (x == 1) r = 0;
    else if (sf >= 5) r = 0;
    else if (sf >= 0) r = countBelow(kLn16[sf], x);
    else if (sf == -14) r = x <= 7 ? kLn16Sf14[x] : 32767;
    else if (sf == -15) r = x == 2 ? 22713 : 32767;
    else r = 32767;
    dst[i] = static_cast<Wyq16s>(r);
  }
}

template <class T, class Row>
inline StatusCode lnForm(const T* src, T* dst, int32_t len, int32_t sf, Row row) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const StatusCode w = warningOf(src, len);
  row(src, dst, len, sf);
  return w;
}

}  // namespace

StatusCode ownsLn_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  const StatusCode w = warningOf(src, len);
  ln16Row(src, dst, len, sf);
  return w;
}
StatusCode ownsLn_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t sf) {
  const StatusCode w = warningOf(src, len);
  ln32Row(src, dst, len, sf);
  return w;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_LN_INT(t, T, row)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqsLn_##t##_Sfs)(const T* src, T* dst, int32_t len, int32_t scaleFactor) { \
    return lnForm(src, dst, len, scaleFactor, row);                                         \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsLn_##t##_Sfs);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsLn_##t##_ISfs)(T* srcDst, int32_t len, int32_t scaleFactor) {   \
    return lnForm(static_cast<const T*>(srcDst), srcDst, len, scaleFactor, row);            \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsLn_##t##_ISfs);

WYQ_LN_INT(16s, Wyq16s, ln16Row)
WYQ_LN_INT(32s, Wyq32s, ln32Row)
