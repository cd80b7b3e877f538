// Alpha compositing: what the entries of every element type share. The argument checks (pointers, then
// the size, then the operation code), the row driving of the interleaved and planar forms, the rounding of
// doubles to integers in the caller's mode, and the lane helpers of the vector bodies.
//
// Codes 0 to 5 are over, in, out, atop, xor and plus; 6 to 11 the same operations on premultiplied colour.
// Alpha-only rows treat code k + 6 as code k. Steps are never checked; row element counts (width times
// channels) are formed in 64 bits, so no width gives a count that wraps.
#ifndef WYQ_IMAGE_ALPHA_ALPHA_H
#define WYQ_IMAGE_ALPHA_ALPHA_H

#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace alpha {

enum : int { kOver = 0, kIn = 1, kOut = 2, kAtop = 3, kXor = 4, kPlus = 5, kPremul = 6 };

// Pointers (every one the caller gave, planes included), then the size, then the code compared as an
// unsigned value (negative codes fail too).
inline StatusCode checkComp(bool pointersOk, int32_t width, int32_t height, int32_t op, uint32_t lastCode = 11) {
  if (!pointersOk) return ErrNullPointer;
  if (width < 1 || height < 1) return ErrSize;
  if (static_cast<uint32_t>(op) > lastCode) return ErrAlphaOp;
  return StatusOk;
}

// The three pointer arrays first, then the four planes of each (plane 4 too, used or not).
template <class A, class B, class C>
inline bool planesOk(A a, B b, C c) {
  return a && b && c && a[0] && a[1] && a[2] && a[3] && b[0] && b[1] && b[2] && b[3] && c[0] && c[1] && c[2] &&
         c[3];
}

// Runs rows 0 to height - 1 of an image triple: fn(rowA, rowB, rowDst) per row, each pointer then
// advanced by its own step.
template <class T, class D, class Fn>
inline void eachRow(const T* a, intptr_t as, const T* b, intptr_t bs, D* d, intptr_t ds, int32_t height, Fn fn) {
  for (int32_t y = 0; y < height; ++y) fn(rowAt(a, as, y), rowAt(b, bs, y), rowAt(d, ds, y));
}

// ---- rounding of doubles in the caller's mode ----------------------------------------------------------

// x rounded to an integer in the current rounding mode, as a double. Below 2^52 in magnitude the addition
// of 2^52 (with the sign of x) rounds away the fraction in the current mode and its removal is exact;
// larger magnitudes (and infinities, NaNs) are integers already.
inline double rintD(double x) {
  const double big = 0x1p52;
  if (!(x < big && x > -big)) return x;
  return x >= 0 ? simd::unfused(x + big) - big : simd::unfused(x - big) + big;
}

// An integral double of magnitude below 2^63 as int64, exactly, with 32-bit conversions only (the 32-bit
// builds have no 64-bit conversion instruction).
inline int64_t exactToInt64(double r) {
  const bool neg = r < 0;
  const double m = neg ? -r : r;
  const double hi = static_cast<double>(static_cast<int32_t>(m * 0x1p-32));  // truncation, below 2^31
  const double lo = m - hi * 0x1p32;                                          // exact, 0 <= lo < 2^32
  const uint32_t l = static_cast<uint32_t>(static_cast<int32_t>(lo - 0x1p31)) + 0x80000000u;
  const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(hi)) << 32) | l;
  return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

// x rounded in the current mode to int64, saturated to the int64 range (NaN gives 0): never an
// undefined conversion.
inline int64_t rintToInt64Sat(double x) {
  if (x != x) return 0;
  if (x >= 0x1p63) return INT64_MAX;
  if (x < -0x1p63) return INT64_MIN;
  const double r = rintD(x);
  if (r == -0x1p63) return INT64_MIN;
  return exactToInt64(r);
}

// ---- lanes of the vector bodies ------------------------------------------------------------------------

// The integer registers' width in 32-bit lanes; floats of the same width (in the AVX build 16 bytes, the
// width of its integer registers).
constexpr int kLanes = simd::kIntBytes / 4;
using VU = simd::Vec<uint32_t, simd::kIntBytes>;
using VI = simd::Vec<int32_t, simd::kIntBytes>;
using VF = simd::Vec<float, simd::kIntBytes>;

template <class U>
constexpr bool kScalar = std::is_same_v<U, uint32_t>;

// The float lane type and conversions of an unsigned lane type (a value below 2^31: exact up to 2^24).
template <class U>
using FloatOf = std::conditional_t<kScalar<U>, float, simd::Vec<float, sizeof(U)>>;

template <class U>
WYQ_SIMD_INLINE FloatOf<U> toF(U x) {
  if constexpr (kScalar<U>) return static_cast<float>(static_cast<int32_t>(x));
  else return simd::toFloat(simd::as<simd::Vec<int32_t, sizeof(U)>>(x));
}
// A float rounded to an integer in the current mode, read as unsigned.
template <class U, class F>
WYQ_SIMD_INLINE U roundU(F v) {
  if constexpr (kScalar<U>) return static_cast<uint32_t>(simd::toInt32(v));
  else return simd::as<U>(simd::toInt32(v));
}
// v - 2^31 formed in double, rounded in the current mode, 2^31 added back: R(v) in every mode but
// rounding toward zero, where a fraction rounds up.
template <class U, class F>
WYQ_SIMD_INLINE U roundBiasedU(F v) {
  if constexpr (kScalar<U>) {
    return static_cast<uint32_t>(simd::toInt32(static_cast<double>(v) - 0x1p31)) + 0x80000000u;
  } else {
    simd::Vec<double, sizeof(F)> lo, hi;
    simd::widen(v, lo, hi);
    return simd::as<U>(simd::toInt32(lo - 0x1p31, hi - 0x1p31)) + 0x80000000u;
  }
}
template <class U>
WYQ_SIMD_INLINE U minU(U a, U b) {
  return a < b ? a : b;
}
template <class U>
WYQ_SIMD_INLINE U splatU(uint32_t x) {
  if constexpr (kScalar<U>) return x;
  else return U{} + static_cast<typename simd::Lanes<U>::T>(x);
}
template <class F>
WYQ_SIMD_INLINE F splatF(float x) {
  if constexpr (std::is_same_v<F, float>) return x;
  else return simd::splat<F>(x);
}

// A chunk: one integer register of elements of T (32 or 16 bytes), widened to kParts<T> registers of
// 32-bit lanes in element order, and narrowed back (each lane within T's range, so the saturating packs
// only narrow).
template <class T>
constexpr int kChunk = simd::kIntBytes / static_cast<int>(sizeof(T));
template <class T>
constexpr int kParts = kChunk<T> / kLanes;

template <class T>
WYQ_SIMD_INLINE void loadParts(const T* p, VU (&u)[kParts<T>]) {
  using V = simd::Vec<T, simd::kIntBytes>;
  const V v = simd::load<V>(p);
  if constexpr (sizeof(T) == 2) {
    u[0] = simd::widenLo<VU>(v);
    u[1] = simd::widenHi<VU>(v);
  } else {
    using W = simd::Vec<uint16_t, simd::kIntBytes>;
    const W lo = simd::widenLo<W>(v), hi = simd::widenHi<W>(v);
    u[0] = simd::widenLo<VU>(lo);
    u[1] = simd::widenHi<VU>(lo);
    u[2] = simd::widenLo<VU>(hi);
    u[3] = simd::widenHi<VU>(hi);
  }
}
// 8-bit elements in 16-bit lanes, for the integer rules of 8u (every product of two bytes and D's sums stay
// below 2^16): one register of bytes as two registers of 16-bit lanes.
using VW = simd::Vec<uint16_t, simd::kIntBytes>;
WYQ_SIMD_INLINE void loadParts(const uint8_t* p, VW (&u)[2]) {
  const simd::Vec<uint8_t, simd::kIntBytes> v = simd::load<simd::Vec<uint8_t, simd::kIntBytes>>(p);
  u[0] = simd::widenLo<VW>(v);
  u[1] = simd::widenHi<VW>(v);
}
WYQ_SIMD_INLINE void storeParts(uint8_t* p, const VW (&u)[2]) {
  using S = simd::Vec<int16_t, simd::kIntBytes>;
  simd::store(p, simd::packSat<uint8_t>(simd::as<S>(u[0]), simd::as<S>(u[1])));
}

template <class T>
WYQ_SIMD_INLINE void storeParts(T* p, const VU (&u)[kParts<T>]) {
  using W = simd::Vec<uint16_t, simd::kIntBytes>;
  using S = simd::Vec<int16_t, simd::kIntBytes>;
  if constexpr (sizeof(T) == 2) {
    simd::store(p, simd::packSat<uint16_t>(simd::as<VI>(u[0]), simd::as<VI>(u[1])));
  } else {
    const W lo = simd::packSat<uint16_t>(simd::as<VI>(u[0]), simd::as<VI>(u[1]));
    const W hi = simd::packSat<uint16_t>(simd::as<VI>(u[2]), simd::as<VI>(u[3]));
    simd::store(p, simd::packSat<uint8_t>(simd::as<S>(lo), simd::as<S>(hi)));
  }
}

}  // namespace alpha
}  // namespace image
WYQ_NS_END

#endif
