// Search kernels: the first or last occurrence of a substring, of a byte value and of any byte of a set.
//
// Kernels take arguments the exports have checked (non-null pointers, lengths of at least 0), write the
// zero-based position or -1 into *index and return StatusOk. None reads outside src[0, len), the pattern
// or the set.
#ifndef WYQ_STRING_SEARCH_SEARCH_H
#define WYQ_STRING_SEARCH_SEARCH_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

// Substring, first occurrence; -1 for an empty pattern or one longer than the source. The two kernels give
// the same result: ownsFind_8u tests one register of start positions a step, ownsFind_8u_R4 (which the
// export runs from kFindUnrolledFrom source bytes on) four.
constexpr int32_t kFindUnrolledFrom = 144;
StatusCode ownsFind_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index);
StatusCode ownsFind_8u_R4(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index);
// Substring, last occurrence (largest start position).
StatusCode ownsFindRev_8u(const Wyq8u* src, int32_t len, const Wyq8u* find, int32_t lenFind, int32_t* index);
// One byte value.
StatusCode ownsFindC_8u(const Wyq8u* src, int32_t len, Wyq8u val, int32_t* index);
StatusCode ownsFindRevC_8u(const Wyq8u* src, int32_t len, Wyq8u val, int32_t* index);
// Any byte of set[0, setLen) (order and repetitions irrelevant); -1 for an empty source or set.
StatusCode ownsFindCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index);
StatusCode ownsFindRevCAny_8u(const Wyq8u* src, int32_t len, const Wyq8u* set, int32_t setLen, int32_t* index);

// The checks of the searches, in order: any pointer null, then any length negative.
inline StatusCode checkSearch(const void* src, int32_t len, const void* other, int32_t otherLen, const int32_t* index) {
  if (!src || !other || !index) return ErrNullPointer;
  if (len < 0 || otherLen < 0) return ErrNegativeLength;
  return StatusOk;
}

WYQ_NS_END

#endif
