// Integer division from its definition, for the division tests: the exact rational n * 2^-sf / d, rounded
// once toward zero, to nearest with ties to even or to nearest with ties away from zero, and clamped to
// [lo, hi]. Numerator and denominator are formed exactly as 128-bit integers (two 64-bit words, no
// compiler extension, so the tests build for ia32 too) and divided bit by bit; the floor and the remainder
// decide the rounding.
#ifndef WYQ_TESTS_SIGNAL_DIV_REFERENCE_H
#define WYQ_TESTS_SIGNAL_DIV_REFERENCE_H

#include <cstdint>
#include <limits>

namespace wyq::test::divref {

enum class Mode { Zero, Near, HalfAway };

struct U128 {
  uint64_t hi = 0, lo = 0;
};
inline bool less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
inline U128 sub(U128 a, U128 b) { return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo}; }
inline U128 shl(U128 a, int k) {  // 0 <= k < 128
  if (k == 0) return a;
  if (k >= 64) return {a.lo << (k - 64), 0};
  return {(a.hi << k) | (a.lo >> (64 - k)), a.lo << k};
}
inline U128 shl1(U128 a) { return shl(a, 1); }

inline uint64_t mag(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// The stored value of a quotient with floor q (big: 2^64 or more) and a fraction below, at or above 1/2.
inline int64_t roundFloor(uint64_t q, int c, Mode mode, bool neg, int64_t lo, int64_t hi, bool big) {
  bool up = false;
  if (mode == Mode::Near) up = c > 0 || (c == 0 && (q & 1));
  if (mode == Mode::HalfAway) up = c >= 0;
  if (up) {
    if (q == ~uint64_t{0}) big = true;
    ++q;
  }
  if (!neg) return big || q > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(q);
  const uint64_t lim = mag(lo);
  return big || q >= lim ? lo : -static_cast<int64_t>(q);
}

inline int64_t quotient(int64_t n, int64_t d, int32_t sf, Mode mode, int64_t lo, int64_t hi) {
  if (n == 0) return 0;
  const bool neg = (n < 0) != (d < 0);
  if (sf > 64) return 0;                      // |n / d| <= 2^63: the value is at most 1/4
  if (sf < -64) return neg ? lo : hi;         // at least 2^65 / 2^64
  U128 num{0, mag(n)}, den{0, mag(d)};
  if (sf > 0) den = shl(den, sf);
  if (sf < 0) num = shl(num, -sf);
  if (num.hi == 0 && den.hi == 0) {
    const uint64_t q = num.lo / den.lo, r = num.lo % den.lo;
    const int c = r > den.lo - r ? 1 : (r < den.lo - r ? -1 : 0);
    return roundFloor(q, c, mode, neg, lo, hi, false);
  }
  // Restoring division: q = floor(num / den), rem = num - q * den; q saturates at 2^64 - 1.
  U128 rem{};
  uint64_t q = 0;
  bool big = false;
  for (int bit = 127; bit >= 0; --bit) {
    rem = shl1(rem);
    if ((bit >= 64 ? (num.hi >> (bit - 64)) : (num.lo >> bit)) & 1) rem.lo |= 1;
    const bool take = !less(rem, den);
    if (take) rem = sub(rem, den);
    if (bit >= 64 && take) big = true;
    if (bit < 64 && take) q |= uint64_t{1} << bit;
  }
  const U128 rem2 = shl1(rem);
  const int c = less(den, rem2) ? 1 : (less(rem2, den) ? -1 : 0);
  return roundFloor(q, c, mode, neg, lo, hi, big);
}

template <class T>
inline T quotientTo(int64_t n, int64_t d, int32_t sf, Mode mode = Mode::Near) {
  using L = std::numeric_limits<T>;
  return static_cast<T>(quotient(n, d, sf, mode, static_cast<int64_t>(L::min()), static_cast<int64_t>(L::max())));
}

// The zero-divisor value: the maximum for a positive dividend, the minimum for a negative one, else 0.
template <class T>
inline T zeroDivisor(int64_t n) {
  using L = std::numeric_limits<T>;
  return n > 0 ? L::max() : (n < 0 ? L::min() : T(0));
}

template <class T>
inline T divOrZero(int64_t n, int64_t d, int32_t sf, Mode mode = Mode::Near) {
  return d == 0 ? zeroDivisor<T>(n) : quotientTo<T>(n, d, sf, mode);
}

}  // namespace wyq::test::divref

#endif
