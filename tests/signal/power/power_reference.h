// Exact references of the power family, written from the definitions: the scale-factor convention on
// exact integers (RNE(e * 2^-sf), saturated) and integer square roots rounded half to even, in 64-bit
// integer arithmetic that stays exact over the family's ranges (so the 32-bit builds of the tests share it).
#ifndef WYQ_TESTS_SIGNAL_POWER_REFERENCE_H
#define WYQ_TESTS_SIGNAL_POWER_REFERENCE_H

#include <cstdint>
#include <vector>

namespace wyq::test::power {

// RNE(e * 2^-sf) for any sf, then limited to [lo, hi]; |e| < 2^33 (every exact result of the family).
inline int64_t scaled(int64_t e, int sf, int64_t lo, int64_t hi) {
  int64_t r;
  if (sf <= 0) {
    const int64_t k = -static_cast<int64_t>(sf);  // sf may be INT32_MIN
    if (e == 0) return 0;
    if (k > 30) return e > 0 ? hi : lo;  // |e| 2^31 is beyond every destination
    r = e * (int64_t{1} << k);           // below 2^63
  } else if (sf > 40) {
    r = 0;
  } else {
    const int64_t d = int64_t{1} << sf;
    const int64_t q = e >= 0 ? e / d : -((-e + d - 1) / d);  // floor division
    const int64_t twice = 2 * (e - q * d);
    r = q + ((twice > d || (twice == d && (q & 1))) ? 1 : 0);
  }
  return r < lo ? lo : (r > hi ? hi : r);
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

// min(RNE(sqrt(x) * 2^-sf), hi) for an integer 0 <= x < 2^32.
inline int64_t rootScaled(uint64_t x, int sf, int64_t hi) {
  if (x == 0) return 0;
  if (sf <= 0) {
    const int64_t k = -static_cast<int64_t>(sf);
    if (k > 16 || (x >> (62 - 2 * k)) != 0) return hi;  // the root is at least 2^31
    const uint64_t X = x << (2 * k), r = isqrt(X);
    const uint64_t v = r + (X - r * r > r ? 1 : 0);  // no root of an integer is a half
    return v > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(v);
  }
  if (sf > 40) return 0;
  const uint64_t D = uint64_t{1} << sf;
  const uint64_t h = isqrt(x) / D;  // floor(sqrt(x) / D)
  const uint64_t mid = (2 * h + 1) * D;  // twice the half point
  // sqrt(x) against mid / 2, as 4x against mid^2 (mid beyond 2^17 is beyond 2 sqrt(x) < 2^17).
  const bool above = mid <= (uint64_t{1} << 17) && 4 * x > mid * mid;
  const bool tie = mid <= (uint64_t{1} << 17) && 4 * x == mid * mid;
  const uint64_t v = h + ((above || (tie && (h & 1))) ? 1 : 0);
  return v > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(v);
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
