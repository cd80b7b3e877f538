// Thresholds: the row kernels other families and libraries call, and the rules every threshold form
// shares.
//
// Kernels check nothing: pointers are valid and len >= 1. Each result depends only on the element at the
// same index, so src may equal dst. Floating comparisons are the ordered IEEE ones (false when a side is
// NaN): what a NaN element or level yields follows from the rule as written.
//
//   ownwyqsThresh_<t>(level, src, dst, len, isGT)   isGT: (x < L) ? x : L, else (x > L) ? x : L
//   ownwyqsThreshold_GT_32s_I(srcDst, len, level)   min(x, L), storing only the blocks that change
//   ownwyqsThreshold_LT_32f(src, dst, len, level)   (x > L) ? x : L (the morphology row kernel)
#ifndef WYQ_SIGNAL_THRESHOLD_H
#define WYQ_SIGNAL_THRESHOLD_H

#include <stdint.h>

#include "frame/export.h"
#include "signal/elementwise.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

void ownwyqsThresh_16s(Wyq16s level, const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t isGT);
void ownwyqsThresh_32f(Wyq32f level, const Wyq32f* src, Wyq32f* dst, int32_t len, int32_t isGT);
void ownwyqsThresh_64f(Wyq64f level, const Wyq64f* src, Wyq64f* dst, int32_t len, int32_t isGT);
void ownwyqsThreshold_LT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
void ownwyqsThreshold_GT_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, Wyq32s level);
void ownwyqsThreshold_GT_32s_I(Wyq32s* srcDst, int32_t len, Wyq32s level);
void ownwyqsThreshold_LT_32f(const Wyq32f* src, Wyq32f* dst, int32_t len, Wyq32f level);

namespace thr {

// To a level. LT: (x > L) ? x : L, the maximum for integers; GT: (x < L) ? x : L, the minimum.
template <class T, bool GT>
struct ToLevel {
  T level;
  template <class X>
  X at(X x) const {
    const X l = lift<X>(level);
    if constexpr (GT) return pick(x < l, x, l);
    else return pick(x > l, x, l);
  }
};

// Magnitude clamped to [-L, L] (L >= 0): v = (x < L) ? x : L, then (v > -L) ? v : -L with -L = 0 - L, so
// a NaN element gives +L and L = +-0 gives +0 everywhere.
template <class T>
struct GTAbs {
  T level;
  template <class X>
  X at(X x) const {
    const X l = lift<X>(level), nl = lift<X>(static_cast<T>(T(0) - level));
    const X v = pick(x < l, x, l);
    return pick(v > nl, v, nl);
  }
};

// Magnitude raised to L, sign kept. Floats: m = (|x| > L) ? |x| : L with the sign bit of x OR-ed in.
// Integers: x >= 0 gives max(x, L), x < 0 gives min(x, -L) (0 becomes +L; the most negative value stays).
template <class T>
struct LTAbs {
  T level;
  template <class X>
  X at(X x) const {
    const X l = lift<X>(level);
    if constexpr (std::is_floating_point_v<T>) {
      const X a = absOf(x);
      return withSignOf(pick(a > l, a, l), x);
    } else {
      const X nl = lift<X>(static_cast<T>(-level));
      return pick(x < X{}, pick(x < nl, x, nl), pick(x > l, x, l));
    }
  }
};

}  // namespace thr

WYQ_NS_END

#endif
