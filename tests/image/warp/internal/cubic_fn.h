// The cubic affine warp's per-type workers by element type and channel count, and the type codes, for
// the kernel tests of the cubic warp.
#ifndef WYQ_TESTS_IMAGE_WARP_INTERNAL_CUBIC_FN_H
#define WYQ_TESTS_IMAGE_WARP_INTERNAL_CUBIC_FN_H

#include <type_traits>

#include "image/warp/warp.h"
#include "image/warp/warp_proc.h"

namespace cubic_test {

namespace wp = wyq::WYQ_CODE::image::warp;

template <class T>
int32_t typeCode() {
  if (sizeof(T) == 1) return Elem8u;
  if (std::is_floating_point_v<T>) return sizeof(T) == 4 ? Elem32f : Elem64f;
  return std::is_signed_v<T> ? Elem16s : Elem16u;
}

template <class T, int C>
struct CubicFn;
#define WYQ_T_FN(t, T, c, C)                                          \
  template <>                                                         \
  struct CubicFn<T, C> {                                              \
    static constexpr auto f = &wp::owniWarpAffineCubic_##t##_##c##R_L; \
  };
#define WYQ_T_FN3(t, T) WYQ_T_FN(t, T, C1, 1) WYQ_T_FN(t, T, C3, 3) WYQ_T_FN(t, T, C4, 4)
WYQ_T_FN3(8u, Wyq8u)
WYQ_T_FN3(16u, Wyq16u)
WYQ_T_FN3(16s, Wyq16s)
WYQ_T_FN3(32f, Wyq32f)
WYQ_T_FN3(64f, Wyq64f)
#undef WYQ_T_FN3
#undef WYQ_T_FN

}  // namespace cubic_test

#endif
