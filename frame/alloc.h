// Image and vector allocation: the argument rules and size arithmetic shared by every allocation entry.
//
// Plain forms take 32-bit sizes and call wyqMalloc; _L forms take pointer-width sizes and call
// wyqMalloc_L (in the 32-bit builds both are 32 bits with the same limits). Every size is formed in
// unsigned 64-bit arithmetic after a bound test, so nothing wraps, whatever the arguments; the largest
// byte count handed to the core library is the signed maximum of the size type. The functions keep no
// state and write nothing into a block.
#ifndef WYQ_FRAME_ALLOC_H
#define WYQ_FRAME_ALLOC_H

#include <stdint.h>

#include <limits>
#include <type_traits>

#include "frame/export.h"
#include "wyqcore.h"

WYQ_NS_BEGIN
namespace alloc {

template <bool Wide>
using Size = typename std::conditional<Wide, intptr_t, int32_t>::type;

template <bool Wide>
inline void* core(Size<Wide> bytes) {
  if constexpr (Wide) {
    return wyqMalloc_L(bytes);
  } else {
    return wyqMalloc(bytes);
  }
}

// An image of T with Channels channels (AC4 counts four). Order of the tests: step pointer (nothing
// written), sizes below 1 (step 0), row length above the limit (step 0); then the step, the row length
// rounded up to a multiple of 64, is written before the byte count is tested. A row length within 63 of
// the limit rounds to 2^(bits-1), which the step slot receives as the size type's minimum; the negative
// count then fails.
template <class T, int Channels, bool Wide>
T* image(Size<Wide> width, Size<Wide> height, Size<Wide>* step) {
  using S = Size<Wide>;
  constexpr uint64_t kPixel = sizeof(T) * Channels;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<S>::max());
  if (!step) return nullptr;
  if (width < 1 || height < 1 || static_cast<uint64_t>(width) > kMax / kPixel) {
    *step = 0;
    return nullptr;
  }
  const uint64_t row = static_cast<uint64_t>(width) * kPixel;  // <= kMax, so + 63 cannot wrap
  const S s = static_cast<S>((row + 63) & ~uint64_t{63});    // 2^(bits-1) wraps to the minimum
  *step = s;
  if (s < 0 || static_cast<uint64_t>(height) > kMax / static_cast<uint64_t>(s)) return nullptr;
  return static_cast<T*>(core<Wide>(static_cast<S>(static_cast<uint64_t>(s) * static_cast<uint64_t>(height))));
}

// A vector of len elements of T: null for len below 1 or a byte count above the limit, without calling
// the core library.
template <class T, bool Wide>
T* vector(Size<Wide> len) {
  using S = Size<Wide>;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<S>::max());
  if (len < 1 || static_cast<uint64_t>(len) > kMax / sizeof(T)) return nullptr;
  return static_cast<T*>(core<Wide>(static_cast<S>(static_cast<uint64_t>(len) * sizeof(T))));
}

}  // namespace alloc
WYQ_NS_END

#endif
