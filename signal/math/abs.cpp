// Absolute value: integers with saturation (-32768 gives 32767, -2^31 gives 2^31 - 1), floats by clearing
// the sign bit. One rule (signal/elementwise.h) on the shared elementwise row.
#include "signal/elementwise.h"
#include "signal/math/vector_math.h"
#include "wyq/wyqsignal.h"

// The exported functions, out of place and in place, go through absForm, which checks the
// arguments before absRow runs. The ownwyqsAbs kernels call absRow directly and so skip those
// checks. Both paths apply the same Abs rule through unaryRow, so their results agree.
WYQ_NS_BEGIN

namespace {

template <class T>
struct Abs {
  template <class X>
  X at(X x) const {
    // The branch tests T, not X: X may be a register of several elements, for which
    // is_floating_point_v is false even when the lanes are floats.
    if constexpr (std::is_floating_point_v<T>) return absOf(x);
    else return absSat(x);
  }
};

template <class T>
inline void absRow(const T* src, T* dst, int32_t len) {
  // A negative len would turn into a huge size_t here, so it must be ruled out before this call.
  unaryRow(src, dst, static_cast<size_t>(len), Abs<T>{});
}

template <class T>
inline StatusCode absForm(const T* src, T* dst, int32_t len) {
  // Pointers are tested before the length, so a null pointer with len 0 reports ErrNullPointer.
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  absRow(src, dst, len);
  return StatusOk;
}

}  // namespace

// Callers must pass valid pointers and a len that is not negative.
void ownwyqsAbs_16s(const Wyq16s* src, Wyq16s* dst, int32_t len) { absRow(src, dst, len); }
void ownwyqsAbs_32s(const Wyq32s* src, Wyq32s* dst, int32_t len) { absRow(src, dst, len); }
void ownwyqsAbs_32f(const Wyq32f* src, Wyq32f* dst, int32_t len) { absRow(src, dst, len); }
void ownwyqsAbs_64f(const Wyq64f* src, Wyq64f* dst, int32_t len) { absRow(src, dst, len); }

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// The in-place form passes one pointer as both source and destination, so each element is
// overwritten by its result.
#define WYQ_ABS(t, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsAbs_##t)(const T* src, T* dst, int32_t len) {               \
    return absForm(src, dst, len);                                                             \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsAbs_##t);                                                            \
  extern "C" StatusCode WYQ_FN(wyqsAbs_##t##_I)(T* srcDst, int32_t len) {                      \
    return absForm(static_cast<const T*>(srcDst), srcDst, len);                                \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqsAbs_##t##_I);

WYQ_ABS(16s, Wyq16s)
WYQ_ABS(32s, Wyq32s)
WYQ_ABS(32f, Wyq32f)
WYQ_ABS(64f, Wyq64f)
