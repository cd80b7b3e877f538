// The definition of an element shifted by a 32-bit count, for the layer's and the image shifts' tests:
// the bits shifted past the element's width are lost, a count at or past the width leaves 0, and the right
// shift of a signed element is arithmetic (by at most width - 1: the sign).
#ifndef WYQ_TESTS_SUPPORT_SHIFT_REF_H
#define WYQ_TESTS_SUPPORT_SHIFT_REF_H

#include <cstdint>
#include <type_traits>

namespace wyq::test {

template <class T>
T shiftedLeft(T x, uint32_t n) {
  using U = std::make_unsigned_t<T>;
  return n >= 8 * sizeof(T) ? T(0) : static_cast<T>(static_cast<U>(static_cast<U>(x) << n));
}
template <class T>
T shiftedRight(T x, uint32_t n) {
  constexpr uint32_t w = 8 * sizeof(T);
  if constexpr (std::is_signed_v<T>) return static_cast<T>(x >> (n >= w ? w - 1 : n));
  else return n >= w ? T(0) : static_cast<T>(x >> n);
}

}  // namespace wyq::test

#endif
