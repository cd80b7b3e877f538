// The Jaehne test signal: a chirp whose frequency rises linearly from 0 at the first element to half the
// sampling rate at the last. Element k of len is M * sin((b * k) * k) with b = (pi / 2) / len, formed in the
// form's precision (float for 8u, 16s, 16u, 32f; double for 32s, 64f); the unsigned forms add M, so their
// values run from 0 to 2M and saturate at the type maximum.
//
// The sines come from the scalar helper (double, within about an ulp) rounded to the form's precision, one
// element at a time: that meets the accuracy of every form, the single-precision low-accuracy ones included.
// Integer forms round to nearest even and saturate, as the conversions of the signal library do with
// RoundNear and scale factor 0.
#include <stdint.h>

#include <limits>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// T the arithmetic type, Out the element, Mag the magnitude argument; Offset: the unsigned forms add M.
template <class Out, class T, class Mag>
StatusCode jaehne(Out* dst, int32_t len, Mag magnitude) {
  constexpr bool kUnsigned = std::is_same_v<Out, Wyq8u> || std::is_same_v<Out, Wyq16u>;
  if (!dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if constexpr (!kUnsigned) {
    if (magnitude < 0) return ErrJaehneMagnitude;
  }
  if (len == 1) {
    // Element 0 of any longer signal: sin 0 = 0, so M for the unsigned forms, 0 for the others.
    dst[0] = kUnsigned ? static_cast<Out>(magnitude) : Out(0);
    return StatusOk;
  }
  const T b = static_cast<T>(1.5707963267948966 / static_cast<double>(len));
  const T m = static_cast<T>(magnitude);
  for (int32_t k = 0; k < len; ++k) {
    const T kk = static_cast<T>(k);
    const T arg = (b * kk) * kk;
    const T sine = static_cast<T>(wyqsSinOne(static_cast<double>(arg)));
    const T v = kUnsigned ? m * sine + m : m * sine;
    if constexpr (std::is_floating_point_v<Out>) {
      dst[k] = v;
    } else {
      constexpr T lo = static_cast<T>(std::numeric_limits<Out>::min()), hi = static_cast<T>(std::numeric_limits<Out>::max());
      const T c = v < lo ? lo : (v > hi ? hi : v);  // never NaN: M and the sine are finite
      dst[k] = static_cast<Out>(simd::toInt32(c));
    }
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_JAEHNE_ENTRY(T, A)                                                             \
  extern "C" StatusCode WYQ_FN(wyqsVectorJaehne_##T)(Wyq##T * dst, int32_t len, Wyq##T magnitude) { \
    return jaehne<Wyq##T, A>(dst, len, magnitude);                                          \
  }                                                                                        \
  WYQ_CHECK_SIGNATURE(wyqsVectorJaehne_##T);

WYQ_JAEHNE_ENTRY(8u, float)
WYQ_JAEHNE_ENTRY(16s, float)
WYQ_JAEHNE_ENTRY(16u, float)
WYQ_JAEHNE_ENTRY(32s, double)
WYQ_JAEHNE_ENTRY(32f, float)
WYQ_JAEHNE_ENTRY(64f, double)
