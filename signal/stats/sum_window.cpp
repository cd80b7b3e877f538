// Window sums: dst[i] = src[i] + ... + src[i + width - 1] as one running single-precision sum. The first
// window is summed in two four-lane accumulators (alternate groups of four), folded, plus the width mod 8
// last elements one by one; every later window adds the exact integer difference of the entering and the
// leaving element, converted to float. The running sum is never recomputed, so rounding accumulates.
#include <stddef.h>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T>
StatusCode sumWindow(const T* src, Wyq32f* dst, int32_t len, int32_t width) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (width < 1) return ErrMaskSize;
  const size_t w = static_cast<size_t>(width), n = static_cast<size_t>(len), whole = w / 8 * 8;
  float s = 0;
  if (whole) {
    float acc[2][4] = {};
    for (size_t i = 0; i < whole; i += 8)
      for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 4; ++k) acc[a][k] += static_cast<float>(src[i + 4 * a + k]);
    float l[4];
    for (int k = 0; k < 4; ++k) l[k] = acc[0][k] + acc[1][k];
    s = (l[0] + l[2]) + (l[1] + l[3]);
  }
  for (size_t i = whole; i < w; ++i) s += static_cast<float>(src[i]);
  dst[0] = s;
  for (size_t i = 1; i < n; ++i) {
    s += static_cast<float>(int32_t{src[i + w - 1]} - int32_t{src[i - 1]});
    dst[i] = s;
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsSumWindow_8u32f)(const Wyq8u* src, Wyq32f* dst, int32_t len, int32_t width) {
  return sumWindow(src, dst, len, width);
}
WYQ_CHECK_SIGNATURE(wyqsSumWindow_8u32f);

extern "C" StatusCode WYQ_FN(wyqsSumWindow_16s32f)(const Wyq16s* src, Wyq32f* dst, int32_t len, int32_t width) {
  return sumWindow(src, dst, len, width);
}
WYQ_CHECK_SIGNATURE(wyqsSumWindow_16s32f);
