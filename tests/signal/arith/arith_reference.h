// The scale-factor convention written from its definition, for the arithmetic tests: the stored value of
// an exact result e is e * 2^-sf rounded to the nearest integer (ties to the even one) and clamped to the
// destination range. Exact results of the tested operations stay below 2^34 in magnitude, so int64 holds
// every intermediate: the quotient comes from a floor division with its remainder compared to one half,
// the product from a bound test before the shift.
#ifndef WYQ_TESTS_SIGNAL_ARITH_REFERENCE_H
#define WYQ_TESTS_SIGNAL_ARITH_REFERENCE_H

#include <cstdint>
#include <limits>
#include <vector>

namespace wyq::test::arith {

inline int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline int64_t scaledRef(int64_t e, int64_t sf, int64_t lo, int64_t hi) {
  if (sf > 0) {
    if (sf >= 40) return 0;  // |e| < 2^34: the quotient lies strictly inside (-1/2, 1/2) or is -1/2 (to 0)
    const int64_t d = int64_t{1} << sf;
    int64_t q = e / d, r = e % d;
    if (r < 0) q -= 1, r += d;  // floor
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) q += 1;
    return clampTo(q, lo, hi);
  }
  if (sf == 0 || e == 0) return clampTo(e, lo, hi);
  const int64_t n = -sf;
  if (n >= 40) return e > 0 ? hi : lo;
  const int64_t limit = int64_t{1} << (62 - n);
  if (e >= limit) return hi;
  if (e <= -limit) return lo;
  return clampTo(e * (int64_t{1} << n), lo, hi);
}

template <class P>
inline int64_t scaledTo(int64_t e, int64_t sf) {
  return scaledRef(e, sf, static_cast<int64_t>(std::numeric_limits<P>::min()),
                   static_cast<int64_t>(std::numeric_limits<P>::max()));
}

// Scale factors around every class boundary of a type with limits H and L, and the extremes.
inline std::vector<int32_t> scaleFactorsAround(int32_t H, int32_t L) {
  return {INT32_MIN, -40, -(L + 2), -(L + 1), -L, -L + 1, -2, -1, 0, 1, 2, 3, H - 1, H, H + 1, H + 2, 40,
          INT32_MAX};
}

}  // namespace wyq::test::arith

#endif
