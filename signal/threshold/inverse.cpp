// Inverse thresholds: the reciprocal of every element after raising every magnitude below the level to
// the level, keeping the sign (real data) or the phase (complex data). Level 0 (either sign) gives the
// plain reciprocal and reports WarnInvZero when an element is zero (complex: both parts).
//
// Each element's reciprocal depends on that element only: one correctly rounded division per element
// (real data), and for complex data the factor f = 1/m or 1/(sqrt(m) level) formed in double (32fc: m of
// any two floats is a normal double; 64fc: elements whose m or level^2 leaves the normal range are computed
// in x87 extended precision). The imaginary part is (0 - im) f, except for 64fc with a non-zero level,
// which negates f (so +0 gives -0 there).
//
// The exceptions are masked for the call (a zero divided must not trap) and the floating-point control and
// status register is written back exactly as found, the caller's denormals-are-zero setting included.
#include <float.h>

#include "frame/fpenv.h"
#include "signal/threshold/threshold.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// The control register for one call: exceptions masked, restored exactly on leaving.
class MaskedExceptions {
 public:
  MaskedExceptions() : saved_(fpenv::readMxcsr()) {
    if ((saved_ & fpenv::kMxcsrPowerUp) != fpenv::kMxcsrPowerUp) fpenv::loadMxcsr(saved_ | fpenv::kMxcsrPowerUp);
    simd::memoryBarrier();
  }
  ~MaskedExceptions() {
    simd::memoryBarrier();
    fpenv::loadMxcsr(saved_);
  }

 private:
  uint32_t saved_;
};

// v = (|x| > L) ? |x| : L with the sign of x, then 1 / v; level 0: 1 / x.
template <class T, bool Zero>
struct Inverse {
  T level;
  template <class X>
  X at(X x) const {
    if constexpr (Zero) {
      return lift<X>(T(1)) / x;
    } else {
      const X a = absOf(x), l = lift<X>(level);
      return lift<X>(T(1)) / withSignOf(pick(a > l, a, l), x);
    }
  }
};

template <class T>
inline bool anyZero(const T* src, size_t len) {
  int z = 0;
  for (size_t i = 0; i < len; ++i) z |= src[i] == T(0);
  return z != 0;
}

template <class T>
inline StatusCode realForm(const T* src, T* dst, int32_t len, T level) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (T(0) > level) return ErrThresholdNegative;
  const size_t n = static_cast<size_t>(len);
  MaskedExceptions guard;
  if (level == 0) {
    const bool zero = anyZero(src, n);
    unaryRow(src, dst, n, Inverse<T, true>{level});
    return zero ? WarnInvZero : StatusOk;
  }
  unaryRow(src, dst, n, Inverse<T, false>{level});
  return StatusOk;
}

// 32fc in double. Zero elements: (+-1/L, +0) with the sign of the real part; level 0: (+-inf, +0).
inline Wyq32fc inverse32fc(Wyq32fc x, double level, double l2, bool& zero) {
  const double re = x.re, im = x.im, m = re * re + im * im;
  if (re == 0 && im == 0) {
    zero = true;
    const double r = level == 0 ? __builtin_inf() : 1.0 / level;
    return Wyq32fc{static_cast<float>(withSignOf(r, re)), 0.0f};
  }
  const double f = (level == 0 || m >= l2) ? 1.0 / m : 1.0 / (simd::sqrtOf(m) * level);
  return Wyq32fc{static_cast<float>(re * f), static_cast<float>((0.0 - im) * f)};
}


// 64fc. m > L^2: conj(x) / m; otherwise (and for NaN m) the element raised to magnitude L first:
// conj(x) / (sqrt(m) L). Zero elements: (1/L, +0); level 0: (+inf, +0).
inline Wyq64fc inverse64fc(Wyq64fc x, double level, double l2, bool& zero) {
  const double re = x.re, im = x.im;
  if (re == 0 && im == 0) {
    zero = true;
    return Wyq64fc{level == 0 ? __builtin_inf() : 1.0 / level, 0.0};
  }
  const double m = re * re + im * im;
  if (!(m >= DBL_MIN && m <= DBL_MAX && (level == 0 || (l2 >= DBL_MIN && l2 <= DBL_MAX))) && m == m) {
    // m or level^2 outside the normal range: the same rule in x87 extended precision, whose exponent
    // range holds the square of every double.
    const long double r = re, i = im, mw = r * r + i * i, l = level;
    if (level == 0) {
      const long double f = 1.0L / mw;
      return Wyq64fc{static_cast<double>(r * f), static_cast<double>((0.0L - i) * f)};
    }
    const long double f = mw > l * l ? 1.0L / mw : 1.0L / (simd::sqrtOf(mw) * l);
    return Wyq64fc{static_cast<double>(r * f), static_cast<double>(i * -f)};
  }
  if (level == 0) {
    const double f = 1.0 / m;
    return Wyq64fc{re * f, (0.0 - im) * f};
  }
  const double f = m > l2 ? 1.0 / m : 1.0 / (simd::sqrtOf(m) * level);
  return Wyq64fc{re * f, im * -f};
}

template <class C, class T, class F>
inline StatusCode complexForm(const C* src, C* dst, int32_t len, T level, F f) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (T(0) > level) return ErrThresholdNegative;
  MaskedExceptions guard;
  const double l = level == 0 ? 0.0 : static_cast<double>(level), l2 = l * l;
  bool zero = false;
  for (int32_t i = 0; i < len; ++i) dst[i] = f(src[i], l, l2, zero);
  return zero && level == 0 ? WarnInvZero : StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_THR_INV(t, C, T, body)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LTInv_##t)(const C* src, C* dst, int32_t len, T level) { \
    return body(src, dst, len, level);                                                             \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LTInv_##t);                                                    \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LTInv_##t##_I)(C* srcDst, int32_t len, T level) {     \
    return body(static_cast<const C*>(srcDst), srcDst, len, level);                                \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LTInv_##t##_I);

namespace {
template <class C, class T>
StatusCode inv32fc(const C* s, C* d, int32_t n, T l) { return complexForm(s, d, n, l, inverse32fc); }
template <class C, class T>
StatusCode inv64fc(const C* s, C* d, int32_t n, T l) { return complexForm(s, d, n, l, inverse64fc); }
}  // namespace

WYQ_THR_INV(32f, Wyq32f, Wyq32f, realForm)
WYQ_THR_INV(64f, Wyq64f, Wyq64f, realForm)
WYQ_THR_INV(32fc, Wyq32fc, Wyq32f, inv32fc)
WYQ_THR_INV(64fc, Wyq64fc, Wyq64f, inv64fc)
