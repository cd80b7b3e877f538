// Thresholds to a value: every element beyond a level is replaced by a value given by the caller, every
// other element is copied bit for bit. LTVal replaces the elements below the level (floats: unless
// x >= level, so NaN elements are replaced), GTVal those above it, LTValGTVal applies one level and value
// below and another above, LTAbsVal replaces elements whose magnitude is below the level. Complex forms
// compare the squared magnitude m with level^2 (16sc exactly in integers, 32fc in float, 64fc in double):
// LTVal replaces m < level^2, GTVal unless m <= level^2 (a NaN element is replaced).
#include "signal/threshold/threshold.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T>
struct LTVal {
  T level, value;
  template <class X>
  X at(X x) const {
    return pick(x >= lift<X>(level), x, lift<X>(value));
  }
};
template <class T>
struct GTVal {
  T level, value;
  template <class X>
  X at(X x) const {
    return pick(x > lift<X>(level), lift<X>(value), x);
  }
};
template <class T>
struct LTValGTVal {
  T levelLT, valueLT, levelGT, valueGT;
  template <class X>
  X at(X x) const {
    return pick(x >= lift<X>(levelLT), pick(x > lift<X>(levelGT), lift<X>(valueGT), x), lift<X>(valueLT));
  }
};
// Magnitudes: integers saturated (the most negative value counts as the largest), floats with the sign
// bit cleared.
template <class T>
struct LTAbsVal {
  T level, value;
  template <class X>
  X at(X x) const {
    const X a = [&] {
      if constexpr (std::is_floating_point_v<T>) return absOf(x);
      else return absSat(x);
    }();
    return pick(a < lift<X>(level), lift<X>(value), x);
  }
};

template <class T, class Rule>
inline StatusCode realForm(const T* src, T* dst, int32_t len, Rule rule) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  unaryRow(src, dst, static_cast<size_t>(len), rule);
  return StatusOk;
}

template <class T>
inline StatusCode twoSided(const T* src, T* dst, int32_t len, T levelLT, T valueLT, T levelGT, T valueGT) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (levelLT > levelGT) return ErrThreshold;
  unaryRow(src, dst, static_cast<size_t>(len), LTValGTVal<T>{levelLT, valueLT, levelGT, valueGT});
  return StatusOk;
}

// Squared magnitudes: exact for 16-bit parts, in the element's precision for floats.
inline int64_t squared(Wyq16sc x) { return static_cast<int64_t>(x.re) * x.re + static_cast<int64_t>(x.im) * x.im; }
inline float squared(Wyq32fc x) { return x.re * x.re + x.im * x.im; }
inline double squared(Wyq64fc x) { return x.re * x.re + x.im * x.im; }

template <bool GT, class C, class T>
inline StatusCode complexForm(const C* src, C* dst, int32_t len, T level, C value) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (T(0) > level) return ErrThresholdNegative;
  using M = decltype(squared(C{}));
  const M l2 = static_cast<M>(level) * static_cast<M>(level);
  const bool inPlace = src == dst;
  for (int32_t i = 0; i < len; ++i) {
    const C x = src[i];
    const M m = squared(x);
    const bool replace = GT ? !(m <= l2) : m < l2;
    if (replace) dst[i] = value;
    else if (!inPlace) dst[i] = x;
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_THR_VAL(op, t, T)                                                                              \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t)(const T* src, T* dst, int32_t len, T level, T value) { \
    return realForm(src, dst, len, op<T>{level, value});                                                   \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t##_I)(T* srcDst, int32_t len, T level, T value) {   \
    return realForm(static_cast<const T*>(srcDst), srcDst, len, op<T>{level, value});                      \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t##_I);

#define WYQ_THR_CVAL(op, gt, t, C, T)                                                                      \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t)(const C* src, C* dst, int32_t len, T level, C value) { \
    return complexForm<gt>(src, dst, len, level, value);                                                   \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##op##_##t##_I)(C* srcDst, int32_t len, T level, C value) {   \
    return complexForm<gt>(static_cast<const C*>(srcDst), srcDst, len, level, value);                      \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##op##_##t##_I);

#define WYQ_THR_TWO(t, T)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LTValGTVal_##t)(const T* src, T* dst, int32_t len, T levelLT, \
                                                             T valueLT, T levelGT, T valueGT) {            \
    return twoSided(src, dst, len, levelLT, valueLT, levelGT, valueGT);                                    \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LTValGTVal_##t);                                                       \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LTValGTVal_##t##_I)(T* srcDst, int32_t len, T levelLT,        \
                                                               T valueLT, T levelGT, T valueGT) {          \
    return twoSided(static_cast<const T*>(srcDst), srcDst, len, levelLT, valueLT, levelGT, valueGT);       \
  }                                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LTValGTVal_##t##_I);

WYQ_THR_VAL(LTVal, 16s, Wyq16s)
WYQ_THR_VAL(LTVal, 32f, Wyq32f)
WYQ_THR_VAL(LTVal, 64f, Wyq64f)
WYQ_THR_VAL(GTVal, 16s, Wyq16s)
WYQ_THR_VAL(GTVal, 32f, Wyq32f)
WYQ_THR_VAL(GTVal, 64f, Wyq64f)
WYQ_THR_VAL(LTAbsVal, 16s, Wyq16s)
WYQ_THR_VAL(LTAbsVal, 32s, Wyq32s)
WYQ_THR_VAL(LTAbsVal, 32f, Wyq32f)
WYQ_THR_VAL(LTAbsVal, 64f, Wyq64f)
WYQ_THR_CVAL(LTVal, false, 16sc, Wyq16sc, Wyq16s)
WYQ_THR_CVAL(LTVal, false, 32fc, Wyq32fc, Wyq32f)
WYQ_THR_CVAL(LTVal, false, 64fc, Wyq64fc, Wyq64f)
WYQ_THR_CVAL(GTVal, true, 16sc, Wyq16sc, Wyq16s)
WYQ_THR_CVAL(GTVal, true, 32fc, Wyq32fc, Wyq32f)
WYQ_THR_CVAL(GTVal, true, 64fc, Wyq64fc, Wyq64f)
WYQ_THR_TWO(16s, Wyq16s)
WYQ_THR_TWO(32s, Wyq32s)
WYQ_THR_TWO(32f, Wyq32f)
WYQ_THR_TWO(64f, Wyq64f)
