// Row moves the spectrum conversions share: the implicit half of a conjugate-symmetric spectrum row is
// the mirror image of the stored half, each value conjugated by flipping its sign bit.
#ifndef WYQ_IMAGE_TRANSFORM_SPECTRUM_SPECTRUM_ROWS_H
#define WYQ_IMAGE_TRANSFORM_SPECTRUM_SPECTRUM_ROWS_H

#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN
namespace image {
namespace spectrum {

// dst[j] = conj src[n - 1 - j] for j < n: a complex value as one 64-bit word, whose top bit is the sign
// of the imaginary part. The regions do not overlap.
inline void conjReversed(const Wyq32fc* src, Wyq32fc* dst, int32_t n) {
  typedef uint64_t Word __attribute__((may_alias, aligned(4)));
  const Word* s = reinterpret_cast<const Word*>(src);
  Word* d = reinterpret_cast<Word*>(dst);
  for (int32_t j = 0; j < n; ++j) d[j] = s[n - 1 - j] ^ 0x8000000000000000ull;
}

}  // namespace spectrum
}  // namespace image
WYQ_NS_END

#endif
