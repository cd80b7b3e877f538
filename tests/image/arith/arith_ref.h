// The definition the image arithmetic is tested against: the exact result of the operation in 64-bit
// integers, times 2^-sf rounded to nearest with ties to even, saturated to the type; single precision one
// IEEE operation.
#ifndef WYQ_TESTS_IMAGE_ARITH_REF_H
#define WYQ_TESTS_IMAGE_ARITH_REF_H

#include <cstdint>
#include <limits>
#include <type_traits>

namespace wyq::test::arith {

// x is the first operand (first source, in place the source, or the pixel of a constant form), y the
// second (second source, source-destination, or the channel's constant).
enum class Op { Add, Sub /* y - x */, SubC /* x - y */, Mul };

inline int64_t exact(Op op, int64_t x, int64_t y) {
  switch (op) {
    case Op::Add: return x + y;
    case Op::Sub: return y - x;
    case Op::SubC: return x - y;
    default: return x * y;
  }
}

// sat(RNE(e * 2^-sf)); |e| < 2^31.
template <class T>
T scaled(int64_t e, int sf) {
  int64_t r;
  if (sf <= 0) {
    r = -sf >= 32 ? (e > 0 ? INT64_C(1) << 40 : e < 0 ? -(INT64_C(1) << 40) : 0) : e * (INT64_C(1) << -sf);
  } else if (sf >= 40) {
    r = 0;
  } else {
    const int64_t d = INT64_C(1) << sf;
    int64_t q = e >= 0 ? e / d : -((-e + d - 1) / d);  // floor
    const int64_t rem = e - q * d;                      // 0 <= rem < d
    if (2 * rem > d || (2 * rem == d && (q & 1))) ++q;
    r = q;
  }
  const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  return static_cast<T>(r < lo ? lo : r > hi ? hi : r);
}

template <class T>
T refElem(Op op, T x, T y, int sf) {
  if constexpr (std::is_floating_point_v<T>) {
    volatile T a = x, b = y;  // one rounded operation, as the definition says
    switch (op) {
      case Op::Add: return a + b;
      case Op::Sub: return b - a;
      case Op::SubC: return a - b;
      default: return a * b;
    }
  } else {
    return scaled<T>(exact(op, x, y), sf);
  }
}

}  // namespace wyq::test::arith

#endif
