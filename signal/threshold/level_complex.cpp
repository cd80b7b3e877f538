// Thresholds to a level, complex data: GT shrinks every element whose magnitude exceeds the level to
// magnitude level, LT enlarges every element below it (a zero element becomes (level, 0)); the phase is
// kept. Elements are compared through the squared magnitude m against level^2, so only the elements that
// change meet a square root; an element that is not replaced is copied bit for bit (in place: not
// written).
//
// 16sc: m and level^2 are exact integers; a replaced part c becomes sign(c) trunc(|c| r + k) with
// r = sqrt(level^2 / m) in double, k just above 0 for GT (a shrunk element never ends above the level)
// and just below 1 for LT (an enlarged one never ends below it).
// 32fc: m and the factor level / sqrt(m) in double, which holds m of every pair of floats without over-
// or underflow; each part times the factor rounded once to float.
// 64fc: m and level^2 in double, the factor sqrt(level^2 / m); where m or level^2 leaves the normal range
// the element is computed in x87 extended precision, whose wider exponent holds every such square.
// A NaN element stays under GT and becomes (NaN, NaN) under LT, at every position.
#include <float.h>

#include "signal/arith/arith_rows.h"
#include "signal/threshold/threshold.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class C>
inline void zeroFill(C* dst, int32_t len) {
  zeroAll(dst, static_cast<size_t>(len) * sizeof(C));
}

// Shared row: f(x, &out) returns whether the element changes; unchanged elements are copied unless the
// row is in place.
template <class C, class F>
inline void complexRow(const C* src, C* dst, int32_t len, F f) {
  const bool inPlace = src == dst;
  for (int32_t i = 0; i < len; ++i) {
    const C x = src[i];
    C y;
    if (f(x, y)) dst[i] = y;
    else if (!inPlace) dst[i] = x;
  }
}

inline Wyq16s scalePart(Wyq16s c, double r, double k) {
  const int32_t a = c < 0 ? -static_cast<int32_t>(c) : c;
  const double t = static_cast<double>(a) * r + k;
  const int32_t m = t >= 32768.0 ? 32768 : static_cast<int32_t>(t);
  const int32_t s = c < 0 ? -m : m;
  return static_cast<Wyq16s>(s > 32767 ? 32767 : s);
}

template <bool GT>
struct Level16sc {
  Wyq16s level;
  int64_t l2;
  double k;
  bool operator()(Wyq16sc x, Wyq16sc& y) const {
    const int64_t m = static_cast<int64_t>(x.re) * x.re + static_cast<int64_t>(x.im) * x.im;
    if (GT ? !(m > l2) : !(m < l2)) return false;
    if (!GT && m == 0) {
      y = Wyq16sc{level, 0};
      return true;
    }
    const double r = simd::sqrtOf(static_cast<double>(l2) / static_cast<double>(m));
    y = Wyq16sc{scalePart(x.re, r, k), scalePart(x.im, r, k)};
    return true;
  }
};

template <bool GT>
struct Level32fc {
  Wyq32f level;
  double l2;
  bool operator()(Wyq32fc x, Wyq32fc& y) const {
    const double re = x.re, im = x.im, m = re * re + im * im;
    if (GT ? !(l2 < m) : (l2 <= m)) return false;
    if (!GT && m == 0) {
      y = Wyq32fc{level + x.re, x.im};
      return true;
    }
    const double f = static_cast<double>(level) / simd::sqrtOf(m);
    y = Wyq32fc{static_cast<float>(re * f), static_cast<float>(im * f)};
    return true;
  }
};

inline bool isNormal(double v) { return v >= DBL_MIN && v <= DBL_MAX; }


template <bool GT>
struct Level64fc {
  Wyq64f level, l2;
  bool operator()(Wyq64fc x, Wyq64fc& y) const {
    const double m = x.re * x.re + x.im * x.im;
    if (!(isNormal(m) && isNormal(l2)) && m == m) return wide(x, y);
    if (GT ? !(l2 < m) : (l2 <= m)) return false;
    const double s = simd::sqrtOf(l2 / m);
    y = Wyq64fc{x.re * s, x.im * s};
    return true;
  }
  // m or level^2 outside the normal range (zero elements included): the same rule in x87 extended
  // precision, whose exponent range holds the square of every double.
  bool wide(Wyq64fc x, Wyq64fc& y) const {
    const long double re = x.re, im = x.im, m = re * re + im * im, l = level, ll = l * l;
    if (GT ? !(ll < m) : (ll <= m)) return false;
    if (!GT && m == 0) {
      y = Wyq64fc{level, 0.0};
      return true;
    }
    const long double f = l / simd::sqrtOf(m);
    y = Wyq64fc{static_cast<double>(re * f), static_cast<double>(im * f)};
    return true;
  }
};

inline bool validOp(CmpOp op) { return op == CmpLT || op == CmpGT; }

StatusCode run16sc(const Wyq16sc* src, Wyq16sc* dst, int32_t len, Wyq16s level, bool gt) {
  const int64_t l2 = static_cast<int64_t>(level) * level;
  if (gt) complexRow(src, dst, len, Level16sc<true>{level, l2, doubleOf(0x3DAB7CDFD9D7BDBBull)});
  else complexRow(src, dst, len, Level16sc<false>{level, l2, doubleOf(0x3FEFFFFFFFFA4190ull)});
  return StatusOk;
}

// Level zero (either sign): GT gives (+0, +0) everywhere, LT copies.
template <class C, class T>
inline bool levelZero(const C* src, C* dst, int32_t len, T level, bool gt) {
  if (level != 0) return false;
  if (gt) zeroFill(dst, len);
  else copyOf(src, dst, static_cast<uint64_t>(len));
  return true;
}

StatusCode run32fc(const Wyq32fc* src, Wyq32fc* dst, int32_t len, Wyq32f level, bool gt) {
  if (levelZero(src, dst, len, level, gt)) return StatusOk;
  const double l2 = static_cast<double>(level) * level;
  if (gt) complexRow(src, dst, len, Level32fc<true>{level, l2});
  else complexRow(src, dst, len, Level32fc<false>{level, l2});
  return StatusOk;
}

StatusCode run64fc(const Wyq64fc* src, Wyq64fc* dst, int32_t len, Wyq64f level, bool gt) {
  if (levelZero(src, dst, len, level, gt)) return StatusOk;
  const double l2 = level * level;
  if (gt) complexRow(src, dst, len, Level64fc<true>{level, l2});
  else complexRow(src, dst, len, Level64fc<false>{level, l2});
  return StatusOk;
}

inline bool negative(Wyq16s level) { return level < 0; }
inline bool negative(Wyq32f level) { return 0.0f > level; }
inline bool negative(Wyq64f level) { return 0.0 > level; }

template <class C, class T, class Run>
inline StatusCode checked(const C* src, C* dst, int32_t len, T level, CmpOp relOp, Run run) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (!validOp(relOp)) return ErrBadArgument;
  if (negative(level)) return ErrThresholdNegative;
  return run(src, dst, len, level, relOp == CmpGT);
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_THR_CPLX(t, C, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##t)(const C* src, C* dst, int32_t len, T level, CmpOp relOp) { \
    return checked(src, dst, len, level, relOp, run##t);                                               \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##t);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_##t##_I)(C* srcDst, int32_t len, T level, CmpOp relOp) {  \
    return checked(static_cast<const C*>(srcDst), srcDst, len, level, relOp, run##t);                  \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_##t##_I);                                                          \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LT_##t)(const C* src, C* dst, int32_t len, T level) {     \
    return checked(src, dst, len, level, CmpLT, run##t);                                               \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LT_##t);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_LT_##t##_I)(C* srcDst, int32_t len, T level) {            \
    return checked(static_cast<const C*>(srcDst), srcDst, len, level, CmpLT, run##t);                  \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_LT_##t##_I);                                                       \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_GT_##t)(const C* src, C* dst, int32_t len, T level) {     \
    return checked(src, dst, len, level, CmpGT, run##t);                                               \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_GT_##t);                                                           \
  extern "C" StatusCode WYQ_FN(wyqsThreshold_GT_##t##_I)(C* srcDst, int32_t len, T level) {            \
    return checked(static_cast<const C*>(srcDst), srcDst, len, level, CmpGT, run##t);                  \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsThreshold_GT_##t##_I);

WYQ_THR_CPLX(16sc, Wyq16sc, Wyq16s)
WYQ_THR_CPLX(32fc, Wyq32fc, Wyq32f)
WYQ_THR_CPLX(64fc, Wyq64fc, Wyq64f)
