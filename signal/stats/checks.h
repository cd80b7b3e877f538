// Argument checks of the statistics entries, in their order: null pointers (ErrNullPointer), then a
// length below the minimum (ErrSize).
#ifndef WYQ_SIGNAL_STATS_CHECKS_H
#define WYQ_SIGNAL_STATS_CHECKS_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

template <class S, class D>
inline StatusCode checkedOne(const S* src, int32_t len, const D* dst, int32_t minLen = 1) {
  if (!src || !dst) return ErrNullPointer;
  return len < minLen ? ErrSize : StatusOk;
}

template <class A, class B, class D>
inline StatusCode checkedTwo(const A* a, const B* b, int32_t len, const D* dst) {
  if (!a || !b || !dst) return ErrNullPointer;
  return len < 1 ? ErrSize : StatusOk;
}

WYQ_NS_END

#endif
