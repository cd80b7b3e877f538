// Single precision to 8s, 8u, 16s, 16u and 32s with a rounding mode and a scale factor (signal/convert/convert_round.h
// holds the arithmetic). Modes: 1 nearest with ties to even, 0 toward zero, every other code half away from
// zero; no code and no scale factor is rejected.
//
// NaN sources give, by the sign bit: nearest and toward zero 0 (clear) and MIN (set), so 0 for 8u and 16u;
// half away MAX for 8s, 8u and 16s, 0 for 16u, and MAX or MIN by the sign for 32s.
#include <stdint.h>

#include "frame/export.h"
#include "signal/convert/convert_round.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

using cvtround::Rnd;

// nearest 1: to nearest with ties to even; 0: toward zero.
template <class T>
void ownwyqsCnvrt_32f_Sfs(const Wyq32f* src, T* dst, int32_t len, int32_t nearest, int32_t scaleFactor) {
  const Rnd r = nearest ? Rnd::Near : Rnd::Zero;
  cvtround::convert32f(src, dst, len, r, scaleFactor, cvtround::nanOf32f<T>(r));
}
template <class T>
void ownwyqsCnvrtFin_32f_Sfs(const Wyq32f* src, T* dst, int32_t len, int32_t scaleFactor) {
  cvtround::convert32f(src, dst, len, Rnd::Away, scaleFactor, cvtround::nanOf32f<T>(Rnd::Away));
}

template <class T>
inline StatusCode convert32fSfs(const Wyq32f* src, T* dst, int len, RoundMode rndMode, int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (cvtround::rndOf(rndMode) == Rnd::Away)
    ownwyqsCnvrtFin_32f_Sfs(src, dst, len, scaleFactor);
  else
    ownwyqsCnvrt_32f_Sfs(src, dst, len, rndMode == RoundNear, scaleFactor);
  return StatusOk;
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

#define WYQ_CONVERT_32F(suffix, T)                                                                       \
  extern "C" StatusCode WYQ_FN(wyqsConvert_32f##suffix##_Sfs)(const Wyq32f* src, T* dst, int len,       \
                                                              RoundMode rndMode, int scaleFactor) {     \
    return k::convert32fSfs(src, dst, len, rndMode, scaleFactor);                                       \
  }                                                                                                      \
  WYQ_CHECK_SIGNATURE(wyqsConvert_32f##suffix##_Sfs)

WYQ_CONVERT_32F(8s, Wyq8s);
WYQ_CONVERT_32F(8u, Wyq8u);
WYQ_CONVERT_32F(16s, Wyq16s);
WYQ_CONVERT_32F(16u, Wyq16u);
WYQ_CONVERT_32F(32s, Wyq32s);
