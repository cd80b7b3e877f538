// 8-bit results from other integer types: signed bytes clipped to unsigned ones, and unsigned bytes or
// signed 16-bit values brought into the signed byte range with a scale factor and a rounding mode.
//
// Scale-factor classes (c the scale factor): too large (8u8s c >= 9, 16s8s c >= 18) zero-fills; too
// negative (c <= -7) saturates every non-zero value; -6..-1 multiply by 2^-c; 0 saturates only; the rest
// divide by 2^c with rounding. Division rounds the magnitude (|x| for 16s), so every mode is symmetric
// about zero; all arithmetic is exact in 32 bits.
#include <stdint.h>

#include "frame/export.h"
#include "signal/elementwise.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

enum class Rnd { Near, Zero, Away };

// a / 2^c rounded by the mode, for 0 <= a < 2^16 and 1 <= c <= 17.
template <Rnd R>
inline uint32_t divMag(uint32_t a, int c) {
  const uint32_t half = 1u << (c - 1);
  if (R == Rnd::Near) return (a + half - 1 + ((a >> c) & 1u)) >> c;
  if (R == Rnd::Zero) return a >> c;
  return (a + half) >> c;
}

inline int8_t signedByte(int32_t v) { return static_cast<int8_t>(v > 127 ? 127 : (v < -128 ? -128 : v)); }

template <Rnd R>
void divide8u8s(const Wyq8u* src, Wyq8s* dst, int32_t len, int c) {
  mapRow(src, dst, len, [c](Wyq8u u) { return signedByte(static_cast<int32_t>(divMag<R>(u, c))); });
}

template <Rnd R>
void divide16s8s(const Wyq16s* src, Wyq8s* dst, int32_t len, int c) {
  mapRow(src, dst, len, [c](Wyq16s x) {
    const uint32_t a = static_cast<uint32_t>(x < 0 ? -static_cast<int32_t>(x) : x);
    const int32_t r = static_cast<int32_t>(divMag<R>(a, c));
    return signedByte(x < 0 ? -r : r);
  });
}

inline void zeroBytes(Wyq8s* dst, int32_t len) {
  for (int32_t i = 0; i < len; ++i) dst[i] = 0;
}

}  // namespace

StatusCode ownwyqsConvert_8s8u_ccode(const Wyq8s* src, Wyq8u* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  mapRow(src, dst, len, [](Wyq8s x) { return static_cast<Wyq8u>(x > 0 ? x : 0); });
  return StatusOk;
}

StatusCode ownwyqsConvert_8u8s_ccode(const Wyq8u* src, Wyq8s* dst, int32_t len, RoundMode rndMode, int32_t c) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (c >= 9) {
    zeroBytes(dst, len);
  } else if (c <= -7) {
    mapRow(src, dst, len, [](Wyq8u u) { return static_cast<Wyq8s>(u ? 127 : 0); });
  } else if (c <= 0) {
    const int s = -c;
    mapRow(src, dst, len, [s](Wyq8u u) { return signedByte(static_cast<int32_t>(u) << s); });
  } else if (rndMode == RoundNear) {
    divide8u8s<Rnd::Near>(src, dst, len, c);
  } else if (rndMode == RoundZero) {
    divide8u8s<Rnd::Zero>(src, dst, len, c);
  } else {
    divide8u8s<Rnd::Away>(src, dst, len, c);
  }
  return StatusOk;
}

StatusCode ownsConvert_16s8s_Sfs(const Wyq16s* src, Wyq8s* dst, int32_t len, RoundMode rndMode, int32_t c) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (c >= 18) {
    zeroBytes(dst, len);
  } else if (c <= -7) {
    mapRow(src, dst, len, [](Wyq16s x) { return static_cast<Wyq8s>(x > 0 ? 127 : (x < 0 ? -128 : 0)); });
  } else if (c <= 0) {
    const int s = -c;
    mapRow(src, dst, len, [s](Wyq16s x) { return signedByte(static_cast<int32_t>(x) * (1 << s)); });
  } else if (rndMode == RoundNear) {
    divide16s8s<Rnd::Near>(src, dst, len, c);
  } else if (rndMode == RoundZero) {
    divide16s8s<Rnd::Zero>(src, dst, len, c);
  } else {
    divide16s8s<Rnd::Away>(src, dst, len, c);
  }
  return StatusOk;
}

WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqsConvert_8s8u)(const Wyq8s* src, Wyq8u* dst, int len) {
  return wyq::WYQ_CODE::ownwyqsConvert_8s8u_ccode(src, dst, len);
}
WYQ_CHECK_SIGNATURE(wyqsConvert_8s8u);

extern "C" StatusCode WYQ_FN(wyqsConvert_8u8s_Sfs)(const Wyq8u* src, Wyq8s* dst, int len, RoundMode rndMode,
                                                   int scaleFactor) {
  return wyq::WYQ_CODE::ownwyqsConvert_8u8s_ccode(src, dst, len, rndMode, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsConvert_8u8s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_16s8s_Sfs)(const Wyq16s* src, Wyq8s* dst, int len, RoundMode rndMode,
                                                    int scaleFactor) {
  return wyq::WYQ_CODE::ownsConvert_16s8s_Sfs(src, dst, len, rndMode, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqsConvert_16s8s_Sfs);
