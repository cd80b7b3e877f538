// Shared by the bitwise logic and shift families: the copy and zero-fill shortcuts, which report the
// status of the exported copy and zero functions of the element's copy type (a null pointer, then a
// length below 1) and then copy or fill the row.
#ifndef WYQ_SIGNAL_BITWISE_H
#define WYQ_SIGNAL_BITWISE_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// The checks of wyqsCopy_<Z> and wyqsZero_<Z> (Z = 8u, 16s, 32s by element size), then the byte kernels
// over the full-width byte count. A shortcut in place (src == dst) writes nothing; overlapping rows copy as
// a move would.
template <class T>
inline StatusCode logicShortcutCopy(const T* src, T* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (src != dst) moveBytes(src, dst, static_cast<size_t>(len) * sizeof(T));
  return StatusOk;
}
template <class T>
inline StatusCode logicShortcutZero(T* dst, int32_t len) {
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  zeroAll(dst, static_cast<size_t>(len) * sizeof(T));
  return StatusOk;
}

WYQ_NS_END

#endif
