// 64-bit integer addition with a scale factor. The exact sum of two 64-bit operands needs 65 bits; it is
// carried as a two-word value (a signed high word over the low word) and scaled, rounded and saturated
// exactly in that form, so every build of either word size gives the same bits.
#include <stdint.h>

#include "signal/arith/arith_rows.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// hi * 2^64 + lo.
struct Wide {
  int64_t hi;
  uint64_t lo;
};

inline Wide sumOf(int64_t a, int64_t b) {
  const uint64_t lo = static_cast<uint64_t>(a) + static_cast<uint64_t>(b);
  const int64_t carry = lo < static_cast<uint64_t>(a) ? 1 : 0;
  return {(a < 0 ? -1 : 0) + (b < 0 ? -1 : 0) + carry, lo};
}
inline Wide sumOf(uint64_t a, uint64_t b) {
  const uint64_t lo = a + b;
  return {lo < a ? 1 : 0, lo};
}

inline bool less(Wide a, Wide b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
inline bool isZero(Wide v) { return v.hi == 0 && v.lo == 0; }

// floor(v / 2^k) and the remainder v - floor * 2^k (as a non-negative value), 1 <= k <= 126.
inline void divPow2(Wide v, int k, Wide* q, Wide* r) {
  if (k < 64) {
    q->lo = (v.lo >> k) | (static_cast<uint64_t>(v.hi) << (64 - k));
    q->hi = v.hi >> k;
    *r = {0, v.lo & ((uint64_t{1} << k) - 1)};
  } else if (k == 64) {
    *q = {v.hi < 0 ? -1 : 0, static_cast<uint64_t>(v.hi)};
    *r = {0, v.lo};
  } else {
    *q = {v.hi < 0 ? -1 : 0, static_cast<uint64_t>(v.hi >> (k - 64))};
    *r = {static_cast<int64_t>(static_cast<uint64_t>(v.hi) & ((uint64_t{1} << (k - 64)) - 1)), v.lo};
  }
}

inline Wide plusOne(Wide v) {
  const uint64_t lo = v.lo + 1;
  return {v.hi + (lo == 0 ? 1 : 0), lo};
}

// v / 2^k rounded by the mode; modes other than RoundZero and RoundHalfAway round to nearest even.
inline Wide roundedQuotient(Wide v, int k, RoundMode mode) {
  Wide q, r;
  divPow2(v, k, &q, &r);
  const Wide half = k <= 64 ? Wide{0, uint64_t{1} << (k - 1)} : Wide{int64_t{1} << (k - 65), 0};
  bool up;
  if (mode == RoundZero)
    up = v.hi < 0 && !isZero(r);
  else if (mode == RoundHalfAway)
    up = less(half, r) || (!less(r, half) && v.hi >= 0);
  else
    up = less(half, r) || (!less(r, half) && !less(half, r) && (q.lo & 1));
  return up ? plusOne(q) : q;
}

template <class T>
inline T saturated(Wide v) {
  if constexpr (std::is_signed_v<T>) {
    if (v.hi > 0 || (v.hi == 0 && v.lo > static_cast<uint64_t>(INT64_MAX))) return INT64_MAX;
    if (v.hi < -1 || (v.hi == -1 && v.lo < static_cast<uint64_t>(INT64_MIN))) return INT64_MIN;
    return static_cast<T>(v.lo);
  } else {
    if (v.hi > 0) return UINT64_MAX;
    if (v.hi < 0) return 0;
    return v.lo;
  }
}

// sat(v * 2^n), n >= 1: saturating v first keeps the sign and changes no result.
template <class T>
inline T shiftedLeft(Wide v, int n) {
  const T s = saturated<T>(v);
  if (s == 0) return 0;
  constexpr T hi = std::numeric_limits<T>::max(), lo = std::numeric_limits<T>::min();
  if (n >= 64) return s > 0 ? hi : lo;
  if (s > (hi >> n)) return hi;
  if constexpr (std::is_signed_v<T>) {
    if (s < (lo >> n)) return lo;
  }
  return static_cast<T>(static_cast<uint64_t>(s) << n);
}

template <class T>
inline T scaledSum(T a, T b, int32_t sf, RoundMode mode) {
  const Wide v = sumOf(a, b);
  if (sf == 0) return saturated<T>(v);
  if (sf > 0) return saturated<T>(roundedQuotient(v, sf, mode));
  return shiftedLeft<T>(v, sf < -64 ? 64 : -sf);
}

// Scale factors above H give 0 for every sum: an exact sum lies in [-2^64, 2^65 - 2], so at 2^66 every
// quotient is below one half in magnitude; the signed sum of two elements already rounds to 0 at 2^65
// under the nearest-even rounding it uses.
template <class T>
inline StatusCode addScaled(const T* a, const T* b, T val, bool constant, T* dst, int32_t len, int32_t sf,
                            RoundMode mode, int32_t H) {
  if (sf > H) return zeroFill(dst, static_cast<uint64_t>(len));
  for (int32_t i = 0; i < len; ++i) dst[i] = scaledSum<T>(a[i], constant ? val : b[i], sf, mode);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsAdd_64s_Sfs)(const Wyq64s* src1, const Wyq64s* src2, Wyq64s* dst, int32_t len,
                                              int32_t scaleFactor) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return addScaled<Wyq64s>(src1, src2, 0, false, dst, len, scaleFactor, RoundNear, 64);
}
WYQ_CHECK_SIGNATURE(wyqsAdd_64s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsAddC_64s_Sfs)(const Wyq64s* src, Wyq64s val, Wyq64s* dst, int32_t len,
                                               int32_t scaleFactor, RoundMode rndMode) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return addScaled<Wyq64s>(src, nullptr, val, true, dst, len, scaleFactor, rndMode, 65);
}
WYQ_CHECK_SIGNATURE(wyqsAddC_64s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsAddC_64u_Sfs)(const Wyq64u* src, Wyq64u val, Wyq64u* dst, int32_t len,
                                               int32_t scaleFactor, RoundMode rndMode) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (scaleFactor == 0 && val == 0) return copyOf(src, dst, static_cast<uint64_t>(len));
  return addScaled<Wyq64u>(src, nullptr, val, true, dst, len, scaleFactor, rndMode, 65);
}
WYQ_CHECK_SIGNATURE(wyqsAddC_64u_Sfs);
