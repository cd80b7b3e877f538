// The scale-factor classes of signal/arith/arith_rows.h for exact results anywhere in the signed 64-bit range
// (32-bit complex products reach 2^63 - 1 after the substitution for 2^63, and accumulated 32-bit
// products pass 2^62): the rounding halves before it adds, so no intermediate leaves 64 bits.
#ifndef WYQ_SIGNAL_MUL_WIDE_H
#define WYQ_SIGNAL_MUL_WIDE_H

#include <stdint.h>

#include "signal/arith/arith_rows.h"

WYQ_NS_BEGIN

// With x = 2q + r (r = x & 1): (x + 2^(s-1) - 1 + bit s of x) >> s = (q + ((r + 2^(s-1) - 1 + bit s) >> 1))
// >> (s - 1), which is RNE(x / 2^s); One is its case s = 1. p is 1..63 for Pos.
template <Cls C, class D>
inline D scaleWide(int64_t x, int p) {
  if constexpr (C == Cls::One) {
    return satTo<D>((x >> 1) + ((x & 1) & ((x >> 1) & 1)));
  } else if constexpr (C == Cls::Pos) {
    const int64_t m = (int64_t{1} << (p - 1)) + (x & 1) - 1 + ((x >> p) & 1);
    return satTo<D>(((x >> 1) + (m >> 1)) >> (p - 1));
  } else {
    return scaleTo<C, D, int64_t>(x, p);  // sat(x), sat(sat(x) * 2^p) or the bound: no wider intermediate
  }
}

// a * b + c exactly when the true value fits in 64 bits, formed without signed overflow.
inline int64_t wrapMulAdd(int64_t a, int64_t b, int64_t c) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b) + static_cast<uint64_t>(c));
}

WYQ_NS_END

#endif
