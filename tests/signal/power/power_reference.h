// Exact references of the power family, written from the definitions: the scale-factor convention on
// exact integers (RNE(e * 2^-sf), saturated) and integer square roots rounded half to even, all in 128-bit
// integer arithmetic; plus the position check of the floating forms.
#ifndef WYQ_TESTS_SIGNAL_POWER_REFERENCE_H
#define WYQ_TESTS_SIGNAL_POWER_REFERENCE_H

#include <cstdint>
#include <vector>

namespace wyq::test::power {

using I128 = __int128;

// RNE(e * 2^-sf) for any sf, then limited to [lo, hi].
inline int64_t scaled(I128 e, int sf, int64_t lo, int64_t hi) {
  I128 r;
  if (sf <= 0) {
    const int k = -sf;
    if (e == 0) return 0;
    if (k > 60) return e > 0 ? hi : lo;
    r = e * (static_cast<I128>(1) << k);
  } else if (sf > 100) {
    r = 0;
  } else {
    const I128 d = static_cast<I128>(1) << sf;
    I128 q = e / d, rem = e % d;
    if (rem < 0) rem += d, q -= 1;  // floor division
    const I128 twice = 2 * rem;
    r = q + ((twice > d || (twice == d && (q & 1))) ? 1 : 0);
  }
  return r < lo ? lo : (r > hi ? hi : static_cast<int64_t>(r));
}

inline uint64_t isqrt(uint64_t x) {
  uint64_t r = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit; bit >>= 2) {
    if (x >= r + bit) {
      x -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

// min(RNE(sqrt(x) * 2^-sf), hi) for an integer x >= 0.
inline int64_t rootScaled(uint64_t x, int sf, int64_t hi) {
  if (x == 0) return 0;
  if (sf <= 0) {
    const int k = -sf;
    if (k > 16) return hi;
    const I128 X = static_cast<I128>(x) << (2 * k);
    if (X >> 62) return hi;  // the root is at least 2^31
    const uint64_t X64 = static_cast<uint64_t>(X), r = isqrt(X64);
    const uint64_t v = r + (X64 - r * r > r ? 1 : 0);  // no root of an integer is a half
    return v > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(v);
  }
  if (sf > 40) return 0;
  const I128 D = static_cast<I128>(1) << sf;
  const I128 h = static_cast<I128>(isqrt(x)) / D;  // floor(sqrt(x) / D)
  const I128 mid = (2 * h + 1) * D;                // twice the half point
  const I128 lhs = 4 * static_cast<I128>(x), rhs = mid * mid;
  const I128 v = h + ((lhs > rhs || (lhs == rhs && (h & 1))) ? 1 : 0);
  return v > hi ? hi : static_cast<int64_t>(v);
}

// Scale factors at every class boundary the integer forms have, and far beyond them.
inline std::vector<int> scaleFactors() {
  std::vector<int> v;
  for (int sf = -32; sf <= 40; ++sf) v.push_back(sf);
  for (int sf : {-1000, -513, -512, -200, -128, -127, 100, 1000, INT32_MIN, INT32_MAX}) v.push_back(sf);
  return v;
}

}  // namespace wyq::test::power

#endif
