// The Jaehne test signal: a chirp whose frequency rises linearly from 0 at the first element to half the
// sampling rate at the last. Element k of len is M * sin((b * k) * k) with b = (pi / 2) / len, formed in the
// form's precision (float for 8u, 16s, 16u, 32f; double for 32s, 64f); the unsigned forms add M, so their
// values run from 0 to 2M and saturate at the type maximum.
//
// Blocks of 256 floats or 128 doubles go through a stack buffer: the arguments, the vector-math sine in
// place (float A21 for the integer forms, A24 for 32f; double A50 for 32s, A53 for 64f), the scaling, then
// for integer forms the signal conversion with RoundNear and scale factor 0 (nearest even, saturated).
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsSin_32f_A21)
WYQ_DECLARE_ENTRY(wyqsSin_32f_A24)
WYQ_DECLARE_ENTRY(wyqsSin_64f_A50)
WYQ_DECLARE_ENTRY(wyqsSin_64f_A53)
WYQ_DECLARE_ENTRY(wyqsConvert_32f8u_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16u_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_64f32s_Sfs)

WYQ_NS_BEGIN

namespace {

inline void sineOf(const Wyq32f* x, Wyq32f* y, int32_t n, bool accurate) {
  if (accurate) WYQ_FN(wyqsSin_32f_A24)(x, y, n);
  else WYQ_FN(wyqsSin_32f_A21)(x, y, n);
}
inline void sineOf(const Wyq64f* x, Wyq64f* y, int32_t n, bool accurate) {
  if (accurate) WYQ_FN(wyqsSin_64f_A53)(x, y, n);
  else WYQ_FN(wyqsSin_64f_A50)(x, y, n);
}
inline void store(const Wyq32f* v, Wyq8u* d, int32_t n) { WYQ_FN(wyqsConvert_32f8u_Sfs)(v, d, n, RoundNear, 0); }
inline void store(const Wyq32f* v, Wyq16s* d, int32_t n) { WYQ_FN(wyqsConvert_32f16s_Sfs)(v, d, n, RoundNear, 0); }
inline void store(const Wyq32f* v, Wyq16u* d, int32_t n) { WYQ_FN(wyqsConvert_32f16u_Sfs)(v, d, n, RoundNear, 0); }
inline void store(const Wyq64f* v, Wyq32s* d, int32_t n) { WYQ_FN(wyqsConvert_64f32s_Sfs)(v, d, n, RoundNear, 0); }

// T the arithmetic type, Out the element, Mag the magnitude argument; the unsigned forms add M.
template <class Out, class T, class Mag>
StatusCode jaehne(Out* dst, int32_t len, Mag magnitude) {
  constexpr bool kUnsigned = std::is_same_v<Out, Wyq8u> || std::is_same_v<Out, Wyq16u>;
  constexpr int32_t kBlock = sizeof(T) == 4 ? 256 : 128;
  // The 32f and 64f forms take the accurate sines; the integer forms round them away anyway.
  constexpr bool kAccurate = std::is_floating_point_v<Out>;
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
  alignas(32) T buf[kBlock];
  for (int32_t at = 0; at < len; at += kBlock) {
    const int32_t n = len - at < kBlock ? len - at : kBlock;
    for (int32_t j = 0; j < n; ++j) {
      const T kk = static_cast<T>(at + j);
      buf[j] = (b * kk) * kk;
    }
    sineOf(buf, buf, n, kAccurate);
    for (int32_t j = 0; j < n; ++j) buf[j] = kUnsigned ? m * buf[j] + m : m * buf[j];
    if constexpr (std::is_same_v<Out, T>) {
      for (int32_t j = 0; j < n; ++j) dst[at + j] = buf[j];
    } else {
      store(buf, dst + at, n);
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
