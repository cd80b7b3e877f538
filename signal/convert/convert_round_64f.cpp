// Double precision to 32s, 8s, 8u, 16s and 16u with a rounding mode and a scale factor (signal/convert/convert_round.h
// holds the arithmetic). Modes: 1 nearest with ties to even, 0 toward zero, every other code half away from
// zero; no code and no scale factor is rejected.
//
// NaN sources give:
//   32s          nearest and toward zero 0 (sign clear) or MIN (sign set); half away MAX.
//   8s, 8u, 16u  0, except half away with a nonzero scale factor: MAX.
//   16s          32767 in every mode.
#include <stdint.h>

#include "frame/export.h"
#include "signal/convert/convert_round.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

using cvtround::NanValues;
using cvtround::Rnd;

void ownwyqsCnvrt_64f32s_Sfs(const Wyq64f* src, Wyq32s* dst, int32_t len, int32_t nearest, int32_t scaleFactor) {
  cvtround::convert64f(src, dst, len, nearest ? Rnd::Near : Rnd::Zero, scaleFactor,
                       NanValues<int32_t>{0, INT32_MIN});
}
void ownwyqsCnvrtFin_64f32s_Sfs(const Wyq64f* src, Wyq32s* dst, int32_t len, int32_t scaleFactor) {
  cvtround::convert64f(src, dst, len, Rnd::Away, scaleFactor, NanValues<int32_t>{INT32_MAX, INT32_MAX});
}

// 16s: a NaN gives 32767 in every mode. mode 1 nearest, 0 toward zero.
void ownsConvert_64f16s_OPT(const Wyq64f* src, Wyq16s* dst, int32_t len, int32_t mode, int32_t scaleFactor) {
  cvtround::convert64f(src, dst, len, mode ? Rnd::Near : Rnd::Zero, scaleFactor, NanValues<int16_t>{32767, 32767});
}
void ownsConvertFin_64f16s_OPT(const Wyq64f* src, Wyq16s* dst, int32_t len, int32_t scaleFactor) {
  cvtround::convert64f(src, dst, len, Rnd::Away, scaleFactor, NanValues<int16_t>{32767, 32767});
}

// 8s, 8u, 16u: a NaN gives 0, or MAX when rounding half away with a scale factor.
template <class T>
inline void convert64fSmall(const Wyq64f* src, T* dst, int32_t len, Rnd r, int32_t scaleFactor) {
  const T nan = r == Rnd::Away && scaleFactor != 0 ? cvtround::Bounds<T>::hi : T{0};
  cvtround::convert64f(src, dst, len, r, scaleFactor, NanValues<T>{nan, nan});
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

namespace {
inline StatusCode check(const void* src, const void* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  return len < 1 ? ErrSize : StatusOk;
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsConvert_64f32s_Sfs)(const Wyq64f* src, Wyq32s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (const StatusCode st = check(src, dst, len)) return st;
  if (k::cvtround::rndOf(rndMode) == k::Rnd::Away)
    k::ownwyqsCnvrtFin_64f32s_Sfs(src, dst, len, scaleFactor);
  else
    k::ownwyqsCnvrt_64f32s_Sfs(src, dst, len, rndMode == RoundNear, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64f32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsConvert_64f16s_Sfs)(const Wyq64f* src, Wyq16s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (const StatusCode st = check(src, dst, len)) return st;
  if (rndMode == RoundNear || rndMode == RoundZero)
    k::ownsConvert_64f16s_OPT(src, dst, len, rndMode, scaleFactor);
  else
    k::ownsConvertFin_64f16s_OPT(src, dst, len, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64f16s_Sfs);

#define WYQ_CONVERT_64F_SMALL(suffix, T)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsConvert_64f##suffix##_Sfs)(const Wyq64f* src, T* dst, int len,       \
                                                              RoundMode rndMode, int scaleFactor) {     \
    if (const StatusCode st = check(src, dst, len)) return st;                                           \
    k::convert64fSmall(src, dst, len, k::cvtround::rndOf(rndMode), scaleFactor);                        \
    return StatusOk;                                                                                     \
  }                                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqsConvert_64f##suffix##_Sfs)

WYQ_CONVERT_64F_SMALL(8s, Wyq8s);
WYQ_CONVERT_64F_SMALL(8u, Wyq8u);
WYQ_CONVERT_64F_SMALL(16u, Wyq16u);
