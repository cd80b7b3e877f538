// The forward transform's two group maps, shared with the kernel tests: the decorrelating matrix applied
// exactly with rounding, and the lifting steps.
#ifndef WYQ_COMPRESS_ZFP_TRANSFORM_H
#define WYQ_COMPRESS_ZFP_TRANSFORM_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace zfp {

// n / 2^k rounded to nearest, ties to even: adding 2^(k-1) - 1 plus the quotient's lowest bit carries
// into the quotient exactly when the remainder is above half, or is half and the quotient is odd.
inline int32_t roundShift(int64_t n, int k) {
  return static_cast<int32_t>((n + (int64_t{1} << (k - 1)) - 1 + ((n >> k) & 1)) >> k);
}

// (1/16) [[4, 4, 4, 4], [5, 1, -1, -5], [-4, 4, 4, -4], [-2, 6, -6, 2]] applied exactly: the numerators
// of values within +-2^30 need 34 bits, and every result stays within +-2^30.
inline void exactGroup(int32_t* p, int s) {
  const int64_t a = p[0], b = p[s], c = p[2 * s], d = p[3 * s];
  p[0] = roundShift(a + b + c + d, 2);
  p[s] = roundShift(5 * a + b - c - 5 * d, 4);
  p[2 * s] = roundShift(-a + b + c - d, 2);
  p[3 * s] = roundShift(-a + 3 * b - 3 * c + d, 3);
}

inline uint32_t halve(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> 1); }

// The lifting steps in 32-bit arithmetic that wraps (a block of 2^30s sums to 2^31 and wraps; the
// decoder's lifting unwinds the same wrap).
inline void liftGroup(int32_t* p, int s) {
  uint32_t a = static_cast<uint32_t>(p[0]), b = static_cast<uint32_t>(p[s]);
  uint32_t c = static_cast<uint32_t>(p[2 * s]), d = static_cast<uint32_t>(p[3 * s]);
  a = halve(a + d);
  d -= a;
  c = halve(c + b);
  b -= c;
  a = halve(a + c);
  c -= a;
  d = halve(d + b);
  b -= d;
  d += halve(b);
  b -= halve(d);
  p[0] = static_cast<int32_t>(a);
  p[s] = static_cast<int32_t>(b);
  p[2 * s] = static_cast<int32_t>(c);
  p[3 * s] = static_cast<int32_t>(d);
}

}  // namespace zfp
WYQ_NS_END

#endif
