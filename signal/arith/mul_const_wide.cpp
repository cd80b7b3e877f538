// Multiplication by a constant with integer results: 32f vectors by a 32f constant into 16s, and 64s
// vectors in place by a 64s or 64f constant, each with a scale factor.
//
// Every result comes from the exact product, rounded once and saturated. 32f: the product of two singles
// has at most 48 significant bits, so it is exact in double, and so is its scaling by 2^-sf while the
// result stays normal (a smaller one rounds to 0 anyway). 64s: the product of a 64-bit integer and a 64-bit
// integer (or the 53-bit significand of a double) is formed in 128 bits and shifted by the scale factor
// (and the double's exponent), the discarded bits deciding the rounding. No x87 arithmetic is involved;
// the x87 control word only supplies the rounding mode of the 64s forms.
#include "frame/fpenv.h"
#include "signal/arith/mul.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// 2^-sf for the 32f forms. Outside [-330, 300] the result no longer depends on sf: a non-zero product lies
// within [2^-298, 2^256] in magnitude, so below -330 it saturates and above 300 it rounds to 0.
inline double scaleOf(int32_t sf) {
  const int32_t s = sf < -330 ? -330 : (sf > 300 ? 300 : sf);
  const uint64_t bits = static_cast<uint64_t>(1023 - s) << 52;
  double d;
  __builtin_memcpy(&d, &bits, sizeof d);
  return d;
}

// y rounded in the MXCSR mode and saturated to 16 bits; Nan gives the value the caller chose.
inline Wyq16s toInt16(double y, Wyq16s nanValue) {
  if (y != y) return nanValue;
  if (y > 32767.0) y = 32767.0;
  if (y < -32768.0) y = -32768.0;
  return static_cast<Wyq16s>(simd::toInt32(y));
}

// --- 128-bit magnitudes ---

struct U128 {
  uint64_t hi, lo;
};
inline bool less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

inline U128 mulWide(uint64_t a, uint64_t b) {
  const uint64_t a0 = static_cast<uint32_t>(a), a1 = a >> 32, b0 = static_cast<uint32_t>(b), b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t mid = (p00 >> 32) + static_cast<uint32_t>(p01) + static_cast<uint32_t>(p10);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | static_cast<uint32_t>(p00)};
}

// x87 rounding-control values.
enum : unsigned { kNearest = 0, kDown = 1, kUp = 2, kTowardZero = 3 };

inline unsigned x87Rounding() { return (fpenv::readX87Control() >> 10) & 3u; }

// (neg ? -m : m) * 2^-k rounded once in mode rc and saturated to 64 bits; m < 2^127.
inline int64_t roundScaled(bool neg, U128 m, int64_t k, unsigned rc) {
  if (m.hi == 0 && m.lo == 0) return 0;
  const int64_t satValue = neg ? INT64_MIN : INT64_MAX;
  U128 q{0, 0};
  if (k <= 0) {
    const int64_t j = -k;  // exact left shift: any bit reaching 2^63 or beyond saturates
    if (m.hi != 0 || j >= 64 || (j > 0 && (m.lo >> (64 - j)) != 0)) return satValue;
    q.lo = m.lo << j;
  } else {
    U128 rem, half;
    if (k >= 128) {
      rem = m, half = {UINT64_MAX, UINT64_MAX};  // m < 2^127 <= 2^(k-1): below one half
    } else if (k < 64) {
      q = {m.hi >> k, (m.lo >> k) | (m.hi << 1 << (63 - k))};
      rem = {0, m.lo & ((uint64_t{1} << k) - 1)};
      half = {0, uint64_t{1} << (k - 1)};
    } else {
      const int s = static_cast<int>(k - 64);
      q = {0, m.hi >> s};
      rem = {s == 0 ? 0 : m.hi & ((uint64_t{1} << s) - 1), m.lo};
      half = s == 0 ? U128{0, uint64_t{1} << 63} : U128{uint64_t{1} << (s - 1), 0};
    }
    const bool inexact = rem.hi != 0 || rem.lo != 0;
    bool up = false;
    switch (rc) {
      case kNearest: up = less(half, rem) || (!less(rem, half) && (q.lo & 1)); break;
      case kDown: up = neg && inexact; break;
      case kUp: up = !neg && inexact; break;
      default: break;
    }
    if (up && ++q.lo == 0) ++q.hi;
  }
  const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (q.hi != 0 || q.lo > limit) return satValue;
  return neg ? static_cast<int64_t>(0 - q.lo) : static_cast<int64_t>(q.lo);
}

inline uint64_t magnitude(int64_t x) { return x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x); }

}  // namespace

void ownsMulC_32f16s_Sfs(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len, int32_t scaleFactor) {
  // To nearest for the conversions; only the rounding field comes back (flags raised here stay).
  const FpEnvGuard nearest = FpEnvGuard::roundingMerged(0);
  const double c = static_cast<double>(val), s = scaleOf(scaleFactor);
  for (int32_t i = 0; i < len; ++i) dst[i] = toInt16(static_cast<double>(src[i]) * c * s, 32767);
}

void ownsMulC_Low_32f16s(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len) {
  const double c = static_cast<double>(val);
  for (int32_t i = 0; i < len; ++i) dst[i] = toInt16(static_cast<double>(src[i]) * c, -32768);
}

void ownsMulC_64s_ISfs_R4(const Wyq64s* val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor) {
  const unsigned rc = x87Rounding();
  const int64_t v = *val;
  const uint64_t mv = magnitude(v);
  for (int32_t i = 0; i < len; ++i) {
    const int64_t x = srcDst[i];
    srcDst[i] = roundScaled((x < 0) != (v < 0), mulWide(magnitude(x), mv), scaleFactor, rc);
  }
}

void ownsMulC_64f64s_ISfs_R4(const Wyq64f* val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor) {
  uint64_t bits;
  __builtin_memcpy(&bits, val, sizeof bits);
  const bool vneg = (bits >> 63) != 0;
  const uint32_t e = static_cast<uint32_t>(bits >> 52) & 0x7FF;
  const uint64_t f = bits & ((uint64_t{1} << 52) - 1);
  if (e == 0x7FF) {
    // NaN: every element is undefined; infinity: a non-zero element saturates by sign, zero is undefined.
    for (int32_t i = 0; i < len; ++i) {
      const int64_t x = srcDst[i];
      srcDst[i] = (f != 0 || x == 0) ? INT64_MIN : (((x < 0) != vneg) ? INT64_MIN : INT64_MAX);
    }
    return;
  }
  // val = m * 2^ex exactly.
  const uint64_t m = e == 0 ? f : (f | (uint64_t{1} << 52));
  const int64_t ex = e == 0 ? -1074 : static_cast<int64_t>(e) - 1075;
  const int64_t k = static_cast<int64_t>(scaleFactor) - ex;
  const unsigned rc = x87Rounding();
  for (int32_t i = 0; i < len; ++i) {
    const int64_t x = srcDst[i];
    srcDst[i] = roundScaled((x < 0) != vneg, mulWide(magnitude(x), m), k, rc);
  }
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsMulC_32f16s_Sfs)(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len,
                                                  int32_t scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  ownsMulC_32f16s_Sfs(src, val, dst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMulC_32f16s_Sfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_Low_32f16s)(const Wyq32f* src, Wyq32f val, Wyq16s* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  ownsMulC_Low_32f16s(src, val, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMulC_Low_32f16s);
extern "C" StatusCode WYQ_FN(wyqsMulC_64s_ISfs)(Wyq64s val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  ownsMulC_64s_ISfs_R4(&val, srcDst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMulC_64s_ISfs);
extern "C" StatusCode WYQ_FN(wyqsMulC_64f64s_ISfs)(Wyq64f val, Wyq64s* srcDst, int32_t len, int32_t scaleFactor) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  ownsMulC_64f64s_ISfs_R4(&val, srcDst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMulC_64f64s_ISfs);
