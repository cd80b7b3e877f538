// Exported copy, move, set and zero of every element type: argument checks around the byte kernels.
//
// Byte counts are formed at 64 bits. A count above 2^31 - 1 bytes is rejected with ErrSize (the byte
// kernels take 31-bit counts), except for wyqsCopy_32s, which copies any length whose byte count fits the
// address space.
#include <string.h>

#include "frame/export.h"
#include "signal/movement/movement.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

constexpr uint64_t kMaxKernelBytes = 0x7FFFFFFF;

// The pattern of a set value: its bit image as lo (first 8 bytes) and hi (bytes 8 to 15); read through
// memcpy so that a floating value never passes through an arithmetic register.
template <class T>
inline void patternOf(const T& v, Wyq64u& lo, Wyq64u& hi) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16,
                "element sizes of the fill kernels");
  unsigned char b[16] = {};
  memcpy(b, &v, sizeof(T));
  memcpy(&lo, b, 8);
  memcpy(&hi, b + 8, 8);
}

template <class T>
inline StatusCode copyT(const T* src, T* dst, int32_t len, bool anyLength) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint64_t bytes = static_cast<uint64_t>(len) * sizeof(T);
  if (bytes > (anyLength ? static_cast<uint64_t>(SIZE_MAX) : kMaxKernelBytes)) return ErrSize;
  copyAll(src, dst, static_cast<size_t>(bytes));
  return StatusOk;
}

template <class T>
inline StatusCode moveT(const T* src, T* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint64_t bytes = static_cast<uint64_t>(len) * sizeof(T);
  if (bytes > kMaxKernelBytes) return ErrSize;
  moveBytes(src, dst, static_cast<size_t>(bytes));
  return StatusOk;
}

template <class T>
inline StatusCode setT(const T& val, T* dst, int32_t len) {
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint64_t bytes = static_cast<uint64_t>(len) * sizeof(T);
  if (bytes > kMaxKernelBytes) return ErrSize;
  Wyq64u lo, hi;
  patternOf(val, lo, hi);
  fillAll(lo, hi, static_cast<int>(sizeof(T)), dst, static_cast<size_t>(bytes));
  return StatusOk;
}

template <class T>
inline StatusCode zeroT(T* dst, int32_t len) {
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  const uint64_t bytes = static_cast<uint64_t>(len) * sizeof(T);
  if (bytes > kMaxKernelBytes) return ErrSize;
  zeroAll(dst, static_cast<size_t>(bytes));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_MOVEMENT_ENTRIES(T, COPY_ANY_LENGTH)                                                  \
  extern "C" StatusCode WYQ_FN(wyqsCopy_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {     \
    return copyT(src, dst, len, COPY_ANY_LENGTH);                                               \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsCopy_##T);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsMove_##T)(const Wyq##T* src, Wyq##T* dst, int32_t len) {     \
    return moveT(src, dst, len);                                                                \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsMove_##T);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsSet_##T)(Wyq##T val, Wyq##T* dst, int32_t len) {             \
    return setT(val, dst, len);                                                                 \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqsSet_##T);                                                             \
  extern "C" StatusCode WYQ_FN(wyqsZero_##T)(Wyq##T* dst, int32_t len) { return zeroT(dst, len); } \
  WYQ_CHECK_SIGNATURE(wyqsZero_##T);

WYQ_MOVEMENT_ENTRIES(8u, false)
WYQ_MOVEMENT_ENTRIES(16s, false)
WYQ_MOVEMENT_ENTRIES(16sc, false)
WYQ_MOVEMENT_ENTRIES(32f, false)
WYQ_MOVEMENT_ENTRIES(32s, true)
WYQ_MOVEMENT_ENTRIES(32fc, false)
WYQ_MOVEMENT_ENTRIES(32sc, false)
WYQ_MOVEMENT_ENTRIES(64f, false)
WYQ_MOVEMENT_ENTRIES(64s, false)
WYQ_MOVEMENT_ENTRIES(64fc, false)
WYQ_MOVEMENT_ENTRIES(64sc, false)
