// Narrowing conversions: 32-bit to 16-bit integers (saturated, optionally scaled), double to single
// precision (saturated at the largest finite single), and 64-bit to 32-bit integers with a scale factor
// and a rounding mode.
//
// Integer scaling is exact: a quotient by 2^c is the floor q = x >> c plus a rounding step decided from
// the remainder r = x - q * 2^c (0 <= r < 2^c), so no intermediate can overflow; products by 2^s are
// compared against the limits before they are formed.
#include <stdint.h>

#include "frame/export.h"
#include "signal/elementwise.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

enum class Rnd { Near, Zero, Away };

template <class T>
inline T clampTo(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }

// x / 2^c rounded by the mode, 1 <= c < bits of T; the result is at most |x| / 2^c + 1 in magnitude.
template <Rnd R, class T, class U>
inline T divPow2(T x, int c) {
  const T q = x >> c;
  const U r = static_cast<U>(x) & ((static_cast<U>(1) << c) - 1);
  const U half = static_cast<U>(1) << (c - 1);
  bool up;
  if (R == Rnd::Near)
    up = r > half || (r == half && (q & 1));
  else if (R == Rnd::Zero)
    up = x < 0 && r != 0;
  else
    up = x < 0 ? r > half : r >= half;
  return q + (up ? 1 : 0);
}

inline int16_t sat16(int32_t v) { return static_cast<int16_t>(clampTo<int32_t>(v, -32768, 32767)); }
inline int32_t sat32(int64_t v) { return static_cast<int32_t>(clampTo<int64_t>(v, INT32_MIN, INT32_MAX)); }

// For c <= 31: (x + a) >> c with a = 2^(c-1) - 1 + bit c of x (nearest), 2^c - 1 for x < 0 (toward zero)
// or 2^(c-1) - 1 + (1 for x >= 0) (half away). The sum can leave the 64-bit range only for x above
// 2^63 - 2^31, whose result saturates anyway: the sum is formed with wrapping and such x give MAX.
// Larger c take divPow2.
template <Rnd R>
void convert64s32sPos(const Wyq64s* src, Wyq32s* dst, int32_t len, int c) {
  if (c >= 32) {
    mapRow(src, dst, len, [c](Wyq64s x) { return sat32(divPow2<R, int64_t, uint64_t>(x, c)); });
    return;
  }
  const int64_t half = int64_t{1} << (c - 1), mask = 2 * half - 1;
  mapRow(src, dst, len, [c, half, mask](Wyq64s x) {
    int64_t add;
    if (R == Rnd::Near)
      add = half - 1 + ((x >> c) & 1);
    else if (R == Rnd::Zero)
      add = mask & (x >> 63);
    else
      add = half + (x >> 63);  // half - 1 + (x >= 0)
    const int64_t v = static_cast<int64_t>(static_cast<uint64_t>(x) + static_cast<uint64_t>(add)) >> c;
    return x > INT64_MAX - (int64_t{1} << 31) ? INT32_MAX : sat32(v);
  });
}

}  // namespace

void ownsConvert_32s16s_R2(const Wyq32s* src, Wyq16s* dst, int32_t len) {
  mapRow(src, dst, len, [](int32_t v) { return sat16(v); });
}
void ownsConvert_32s16s_Sfs0_R2(const Wyq32s* src, Wyq16s* dst, int32_t len) { ownsConvert_32s16s_R2(src, dst, len); }
// s in 1..31: nearest with ties to even.
void ownsConvert_32s16s_SfsPos_R2(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t s) {
  mapRow(src, dst, len, [s](int32_t v) { return sat16(divPow2<Rnd::Near, int32_t, uint32_t>(v, s)); });
}
// s in 1..15: saturated to 16 bits first, so the shift stays inside 32 bits.
void ownsConvert_32s16s_SfsNeg_R2(const Wyq32s* src, Wyq16s* dst, int32_t len, int32_t s) {
  mapRow(src, dst, len, [s](int32_t v) { return sat16(static_cast<int32_t>(sat16(v)) * (1 << s)); });
}

// Limited to the largest double below the largest single, so that nearest rounding gives 0x7F7FFFFF and
// toward-zero rounding 0x7F7FFFFE. minpd returns its second operand for an unordered pair, so a NaN
// becomes the upper bound. Written with the instructions so that the conversion always runs under the
// caller's rounding field (a compiler may otherwise fold the conversion of the bound into a constant).
void ownsConvert_64f32f_R2(const Wyq64f* src, Wyq32f* dst, int32_t len) {
  using simd::VD;
  using simd::VF;
  constexpr int kD = simd::Lanes<VD>::kN;
  const VD vhi = simd::splat<VD>(doubleOf(0x47EFFFFFDFF07036ull)), vlo = -vhi;
  const auto limited = [&](VD x) { return simd::maxOf(simd::minOf(x, vhi), vlo); };
  int32_t i = 0;
  for (; i + 2 * kD <= len; i += 2 * kD)
    simd::store(dst + i, simd::narrow(limited(simd::load<VD>(src + i)), limited(simd::load<VD>(src + i + kD))));
  if (i < len) {  // the same instructions on the last elements, the other lanes zero
    const int rest = len - i;
    const VD lo = simd::loadPartial<VD>(src + i, rest < kD ? rest : kD);
    const VD hi = rest > kD ? simd::loadPartial<VD>(src + i + kD, rest - kD) : VD{};
    simd::storePartial(dst + i, simd::narrow(limited(lo), limited(hi)), rest);
  }
}

void ownsConvert_64s32s_Sf0_R2(const Wyq64s* src, Wyq32s* dst, int32_t len) {
  mapRow(src, dst, len, [](Wyq64s x) { return sat32(x); });
}
void ownsConvert_64s32s_SfPos_R2(const Wyq64s* s, Wyq32s* d, int32_t n, int32_t c) { convert64s32sPos<Rnd::Near>(s, d, n, c); }
void ownsConvert_64s32s_SfPosT_R2(const Wyq64s* s, Wyq32s* d, int32_t n, int32_t c) { convert64s32sPos<Rnd::Zero>(s, d, n, c); }
void ownsConvert_64s32s_SfPosFin_R2(const Wyq64s* s, Wyq32s* d, int32_t n, int32_t c) { convert64s32sPos<Rnd::Away>(s, d, n, c); }

// s in 1..31: x * 2^s where it fits, else the bound by sign.
void ownsConvert_64s32s_SfNeg(const Wyq64s* src, Wyq32s* dst, int32_t len, int32_t s) {
  const int64_t hi = INT32_MAX >> s, lo = static_cast<int64_t>(INT32_MIN) >> s;
  mapRow(src, dst, len, [=](Wyq64s x) {
    return x > hi ? INT32_MAX : (x < lo ? INT32_MIN : static_cast<int32_t>(x * (int64_t{1} << s)));
  });
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConvert_32s16s)(const Wyq32s* src, Wyq16s* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  k::ownsConvert_32s16s_R2(src, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_32s16s);

extern "C" StatusCode WYQ_FN(wyqsConvert_32s16s_Sfs)(const Wyq32s* src, Wyq16s* dst, int len, int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (scaleFactor == 0)
    k::ownsConvert_32s16s_Sfs0_R2(src, dst, len);
  else if (scaleFactor > 0)
    k::ownsConvert_32s16s_SfsPos_R2(src, dst, len, scaleFactor > 31 ? 31 : scaleFactor);
  else
    k::ownsConvert_32s16s_SfsNeg_R2(src, dst, len, scaleFactor < -15 ? 15 : -scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_32s16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_64f32f)(const Wyq64f* src, Wyq32f* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  k::ownsConvert_64f32f_R2(src, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64f32f);

// Modes: 1 nearest (ties to even), 0 toward zero, every other code half away from zero; none is rejected.
extern "C" StatusCode WYQ_FN(wyqsConvert_64s32s_Sfs)(const Wyq64s* src, Wyq32s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (scaleFactor == 0) {
    k::ownsConvert_64s32s_Sf0_R2(src, dst, len);
  } else if (scaleFactor < 0) {
    k::ownsConvert_64s32s_SfNeg(src, dst, len, scaleFactor < -31 ? 31 : -scaleFactor);
  } else {
    const int32_t c = scaleFactor > 63 ? 63 : scaleFactor;
    if (rndMode == RoundNear)
      k::ownsConvert_64s32s_SfPos_R2(src, dst, len, c);
    else if (rndMode == RoundZero)
      k::ownsConvert_64s32s_SfPosT_R2(src, dst, len, c);
    else
      k::ownsConvert_64s32s_SfPosFin_R2(src, dst, len, c);
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64s32s_Sfs);
