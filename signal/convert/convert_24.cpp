// Conversions between packed 24-bit samples (3 bytes each, least significant first, sample i at byte 3i;
// 24s is two's complement with the sign in the third byte) and 32-bit integers or singles.
//
// Vector bodies move one register of 32-bit lanes per step with byte shuffles (the layer's spread24 and
// pack24): widening reads 4 bytes past the samples of a step (so a step needs 2 more samples left in the
// source, keeping the loads inside it) and places each sample in the top three bytes of a lane, then
// shifts right by 8 (arithmetically for 24s); narrowing packs the lanes to 3 bytes each and stores exactly
// those, so nothing past 3 * len is touched.
//
// Narrowing saturates. Integer sources round x / 2^c to nearest with ties to even, exactly (floor plus a
// step decided by the remainder); products by 2^s are compared against the limits first. Float sources
// are scaled by a power of two, limited (a NaN gives the lower limit) and rounded to nearest even by the
// conversion instruction under a nearest rounding field set for the call.
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/elementwise.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

constexpr int32_t k24sMax = 8388607, k24sMin = -8388608;
constexpr uint32_t k24uMax = 16777215;

inline uint32_t load24(const Wyq8u* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16); }
inline void store24(Wyq8u* p, uint32_t v) {
  p[0] = static_cast<Wyq8u>(v);
  p[1] = static_cast<Wyq8u>(v >> 8);
  p[2] = static_cast<Wyq8u>(v >> 16);
}

using VS = simd::Vec<int32_t, simd::kIntBytes>;
using VU = simd::Vec<uint32_t, simd::kIntBytes>;
using VFl = simd::Vec<float, simd::kIntBytes>;
constexpr int kLanes = simd::kIntBytes / 4;

// ---- widening ----

template <bool Signed, bool Float>
void widen24(const Wyq8u* src, void* dstv, int32_t len) {
  int32_t i = 0;
  for (; i + kLanes + 2 <= len; i += kLanes) {
    const VU s = simd::spread24<VU>(src + 3 * i);
    const VS v = Signed ? simd::as<VS>(s) >> 8 : simd::as<VS>(s >> 8);
    if (Float)
      simd::store(static_cast<float*>(dstv) + i, simd::toFloat(v));
    else
      simd::store(static_cast<int32_t*>(dstv) + i, v);
  }
  for (; i < len; ++i) {
    const uint32_t u = load24(src + 3 * i);
    const int32_t v = Signed ? static_cast<int32_t>(u << 8) >> 8 : static_cast<int32_t>(u);
    if (Float)
      static_cast<float*>(dstv)[i] = static_cast<float>(v);
    else
      static_cast<int32_t*>(dstv)[i] = v;
  }
}

// ---- narrowing: one row template, the element rule a functor with a scalar and a vector half ----

template <class S, class Rule>
void narrow24(const S* src, Wyq8u* dst, int32_t len, const Rule& rule) {
  int32_t i = 0;
  for (; i + kLanes <= len; i += kLanes) simd::pack24(dst + 3 * i, rule.vec(simd::load<VS>(src + i)));
  for (; i < len; ++i) store24(dst + 3 * i, static_cast<uint32_t>(rule.one(src[i])));
}

// The rules take and give the lanes as int32 (the source's bits); the unsigned ones view them as uint32.
inline VS sat(VS x, int32_t lo, int32_t hi) {
  x = x > hi ? simd::splat<VS>(hi) : x;
  return x < lo ? simd::splat<VS>(lo) : x;
}

struct Sat24s {
  int32_t one(int32_t x) const { return x < k24sMin ? k24sMin : (x > k24sMax ? k24sMax : x); }
  VS vec(VS x) const { return sat(x, k24sMin, k24sMax); }
};

// x / 2^c, c in 1..31, nearest with ties to even, then limited.
struct Div24s {
  int c;
  int32_t one(int32_t x) const {
    const int32_t q = x >> c;
    const int32_t r = static_cast<int32_t>(static_cast<uint32_t>(x) & ((1u << c) - 1));
    const int32_t half = static_cast<int32_t>(1u << (c - 1));
    return Sat24s().one(q + ((r > half || (r == half && (q & 1))) ? 1 : 0));
  }
  VS vec(VS x) const {
    const VS q = x >> c;
    const VS r = x & static_cast<int32_t>((1u << c) - 1);
    const int32_t half = static_cast<int32_t>(1u << (c - 1));
    const VS up = (r > half) | ((r == half) & ((q & 1) == 1));
    return Sat24s().vec(q - up);  // up is -1 where the quotient steps up
  }
};

// x * 2^s, s in 1..31, limited. The lower threshold is the ceiling of MIN / 2^s (0 from s = 24 on, so
// that -1 too saturates there).
struct Mul24s {
  int s;
  int32_t hi() const { return k24sMax >> s; }
  int32_t lo() const { return -static_cast<int32_t>(8388608u >> s); }
  int32_t one(int32_t x) const {
    return x > hi() ? k24sMax : (x < lo() ? k24sMin : static_cast<int32_t>(static_cast<uint32_t>(x) << s));
  }
  VS vec(VS x) const {
    const VS sh = simd::as<VS>(simd::as<VU>(x) << s);
    return x > hi() ? simd::splat<VS>(k24sMax) : (x < lo() ? simd::splat<VS>(k24sMin) : sh);
  }
};

struct Sat24u {
  uint32_t one(uint32_t x) const { return x > k24uMax ? k24uMax : x; }
  VS vec(VS x) const {
    const VU u = simd::as<VU>(x);
    return simd::as<VS>(u > k24uMax ? simd::splat<VU>(k24uMax) : u);
  }
};

struct Div24u {
  int c;
  uint32_t one(uint32_t x) const {
    const uint32_t q = x >> c, r = x & ((1u << c) - 1), half = 1u << (c - 1);
    return Sat24u().one(q + ((r > half || (r == half && (q & 1))) ? 1u : 0u));
  }
  VS vec(VS x) const {
    const VU q = simd::as<VU>(x) >> c;
    // r and half are below 2^31: signed compares hold.
    const VS r = x & static_cast<int32_t>((1u << c) - 1);
    const int32_t half = static_cast<int32_t>(1u << (c - 1));
    const VS up = (r > half) | ((r == half) & ((simd::as<VS>(q) & 1) == 1));
    return Sat24u().vec(simd::as<VS>(q - simd::as<VU>(up)));  // unsigned: q + 1 may reach 2^31
  }
};

struct Mul24u {
  int s;
  uint32_t hi() const { return k24uMax >> s; }
  uint32_t one(uint32_t x) const { return x > hi() ? k24uMax : x << s; }
  VS vec(VS x) const {
    const VU u = simd::as<VU>(x);
    return simd::as<VS>(u > hi() ? simd::splat<VU>(k24uMax) : u << s);
  }
};

// Float sources: y = x * scale (when scaled), then max with the lower limit (a NaN gives the limit: the
// comparison form and maxps both return the limit for an unordered pair), min with the upper one, and
// conversion by the instruction under the nearest rounding field.
template <bool Scaled>
struct FloatTo24 {
  float scale, lo, hi;
  int32_t one(float x) const {
    float y = Scaled ? x * scale : x;
    y = y > lo ? y : lo;
    y = y < hi ? y : hi;
    return simd::toInt32(y);
  }
  VS vec(VS xi) const {
    VFl y = simd::as<VFl>(xi);
    if (Scaled) y = y * scale;
    y = simd::maxOf(y, simd::splat<VFl>(lo));
    y = simd::minOf(y, simd::splat<VFl>(hi));
    return simd::toInt32(y);
  }
};

template <bool Scaled>
void narrowFloat24(const Wyq32f* src, Wyq8u* dst, int32_t len, float scale, float lo, float hi) {
  const FpEnvGuard env = FpEnvGuard::rounding(0u);  // nearest; the saved word comes back if it was not
  narrow24(src, dst, len, FloatTo24<Scaled>{scale, lo, hi});
}

// 2^-sf for sf in -127..126 from its exponent bits, +0.0 from 127 on, 2^127 below -127.
inline float floatScale(int32_t sf) {
  const int32_t c = sf < -127 ? -127 : (sf > 127 ? 127 : sf);
  return floatOf(static_cast<uint32_t>(127 - c) << 23);
}

}  // namespace

void ownsConvert_24s32s_R2(const Wyq8u* s, Wyq32s* d, int32_t n) { widen24<true, false>(s, d, n); }
void ownsConvert_24s32f_R2(const Wyq8u* s, Wyq32f* d, int32_t n) { widen24<true, true>(s, d, n); }
void ownsConvert_24u32u_R2(const Wyq8u* s, Wyq32u* d, int32_t n) { widen24<false, false>(s, d, n); }
void ownsConvert_24u32f_R2(const Wyq8u* s, Wyq32f* d, int32_t n) { widen24<false, true>(s, d, n); }

void ownsConvert_32s24s_Sfs0_R2(const Wyq32s* s, Wyq8u* d, int32_t n) { narrow24(s, d, n, Sat24s()); }
void ownsConvert_32s24s_SfsPos_R2(const Wyq32s* s, Wyq8u* d, int32_t n, int32_t c) { narrow24(s, d, n, Div24s{c}); }
void ownsConvert_32s24s_SfsNeg_R2(const Wyq32s* s, Wyq8u* d, int32_t n, int32_t sh) { narrow24(s, d, n, Mul24s{sh}); }
void ownsConvert_32u24u_Sfs0_R2(const Wyq32u* s, Wyq8u* d, int32_t n) { narrow24(s, d, n, Sat24u()); }
void ownsConvert_32u24u_SfsPos_R2(const Wyq32u* s, Wyq8u* d, int32_t n, int32_t c) { narrow24(s, d, n, Div24u{c}); }
void ownsConvert_32u24u_SfsNeg_R2(const Wyq32u* s, Wyq8u* d, int32_t n, int32_t sh) { narrow24(s, d, n, Mul24u{sh}); }

void ownsConvert_32f24s_Sfs0_R2(const Wyq32f* s, Wyq8u* d, int32_t n) {
  narrowFloat24<false>(s, d, n, 1.0f, -8388608.0f, 8388607.0f);
}
void ownsConvert_32f24s_SfsPosNeg_R2(const Wyq32f* s, Wyq8u* d, int32_t n, int32_t sf) {
  narrowFloat24<true>(s, d, n, floatScale(sf), -8388608.0f, 8388607.0f);
}
void ownsConvert_32f24u_Sfs0_R2(const Wyq32f* s, Wyq8u* d, int32_t n) {
  narrowFloat24<false>(s, d, n, 1.0f, 0.0f, 16777215.0f);
}
void ownsConvert_32f24u_SfsPosNeg_R2(const Wyq32f* s, Wyq8u* d, int32_t n, int32_t sf) {
  narrowFloat24<true>(s, d, n, floatScale(sf), 0.0f, 16777215.0f);
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

namespace {
template <class S, class D>
inline StatusCode checked(const S* src, D* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return StatusOk;
}
inline int32_t intShift(int sf) { return sf > 0 ? (sf > 31 ? 31 : sf) : (sf < -31 ? 31 : -sf); }
}  // namespace

#define WYQ_24_WIDEN(name, D, kernel)                                            \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* src, D* dst, int len) {        \
    const StatusCode st = checked(src, dst, len);                                \
    if (st == StatusOk) k::kernel(src, dst, len);                                \
    return st;                                                                   \
  }                                                                              \
  WYQ_CHECK_SIGNATURE(name)

WYQ_24_WIDEN(wyqsConvert_24s32s, Wyq32s, ownsConvert_24s32s_R2);
WYQ_24_WIDEN(wyqsConvert_24s32f, Wyq32f, ownsConvert_24s32f_R2);
WYQ_24_WIDEN(wyqsConvert_24u32u, Wyq32u, ownsConvert_24u32u_R2);
WYQ_24_WIDEN(wyqsConvert_24u32f, Wyq32f, ownsConvert_24u32f_R2);

// Integer narrowing entries: 0 saturates, a positive scale factor divides, a negative one multiplies.
#define WYQ_24_NARROW_INT(name, S, k0, kpos, kneg)                                          \
  extern "C" StatusCode WYQ_FN(name)(const S* src, Wyq8u* dst, int len, int scaleFactor) {  \
    const StatusCode st = checked(src, dst, len);                                           \
    if (st != StatusOk) return st;                                                          \
    if (scaleFactor == 0)                                                                   \
      k::k0(src, dst, len);                                                                 \
    else if (scaleFactor > 0)                                                               \
      k::kpos(src, dst, len, intShift(scaleFactor));                                        \
    else                                                                                    \
      k::kneg(src, dst, len, intShift(scaleFactor));                                        \
    return StatusOk;                                                                        \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(name)

WYQ_24_NARROW_INT(wyqsConvert_32s24s_Sfs, Wyq32s, ownsConvert_32s24s_Sfs0_R2, ownsConvert_32s24s_SfsPos_R2,
                  ownsConvert_32s24s_SfsNeg_R2);
WYQ_24_NARROW_INT(wyqsConvert_32u24u_Sfs, Wyq32u, ownsConvert_32u24u_Sfs0_R2, ownsConvert_32u24u_SfsPos_R2,
                  ownsConvert_32u24u_SfsNeg_R2);

#define WYQ_24_NARROW_FLOAT(name, k0, kscaled)                                                  \
  extern "C" StatusCode WYQ_FN(name)(const Wyq32f* src, Wyq8u* dst, int len, int scaleFactor) { \
    const StatusCode st = checked(src, dst, len);                                               \
    if (st != StatusOk) return st;                                                              \
    if (scaleFactor == 0)                                                                       \
      k::k0(src, dst, len);                                                                     \
    else                                                                                        \
      k::kscaled(src, dst, len, scaleFactor);                                                   \
    return StatusOk;                                                                            \
  }                                                                                             \
  WYQ_CHECK_SIGNATURE(name)

WYQ_24_NARROW_FLOAT(wyqsConvert_32f24s_Sfs, ownsConvert_32f24s_Sfs0_R2, ownsConvert_32f24s_SfsPosNeg_R2);
WYQ_24_NARROW_FLOAT(wyqsConvert_32f24u_Sfs, ownsConvert_32f24u_Sfs0_R2, ownsConvert_32f24u_SfsPosNeg_R2);
