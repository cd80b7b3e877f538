// Absolute value of 16s and 32f images in every layout, in place or not: the signal row kernel per row
// (16s saturates -32768 to 32767; 32f clears the sign bit, NaN payloads kept, no floating-point operation).
#include "image/math/math.h"
#include "signal/math/vector_math.h"

WYQ_NS_BEGIN
namespace image {
namespace math {
namespace {

template <class T>
constexpr auto kAbsRow = [](const T* s, T* d, int32_t n) {
  if constexpr (sizeof(T) == 2) ownwyqsAbs_16s(s, d, n);
  else ownwyqsAbs_32f(s, d, n);
  return StatusOk;
};

}  // namespace
}  // namespace math
}  // namespace image
WYQ_NS_END

#define WYQ_IMATH_ABS(t)                                              \
  WYQ_IMATH_BOTH(Abs, t, C1, , All, wyq_imath::kAbsRow<Wyq##t>)       \
  WYQ_IMATH_BOTH(Abs, t, C3, , All, wyq_imath::kAbsRow<Wyq##t>)       \
  WYQ_IMATH_BOTH(Abs, t, C4, , All, wyq_imath::kAbsRow<Wyq##t>)       \
  WYQ_IMATH_BOTH(Abs, t, AC4, , All, wyq_imath::kAbsRow<Wyq##t>)

WYQ_IMATH_ABS(16s)
WYQ_IMATH_ABS(32f)
