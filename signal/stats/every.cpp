// Element-wise extrema of two arrays. Each result element depends only on the two elements at its index,
// and a vector step loads both before it stores, so a destination equal to either source (the same start
// address) gives the result of a separate one; other overlaps are not supported.
//
// Floating elements follow the instructions' rule: pick(a, b) is a when the ordered comparison holds,
// else b (NaN operands and equal values, +0 against -0 among them, give b). Each entry names its operands
// in the order that gives its documented result.
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

struct Bigger {
  template <class T>
  static T f(T a, T b) { return a > b ? a : b; }
};
struct Smaller {
  template <class T>
  static T f(T a, T b) { return a < b ? a : b; }
};

// d[i] = Op(a[i], b[i]); d may be a or b (iterations carry no dependence, which ivdep tells the
// vectoriser so that an exact alias does not send it to the scalar loop).
template <class Op, class T>
inline void everyRow(const T* a, const T* b, T* d, size_t n) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) d[i] = Op::f(a[i], b[i]);
}

template <class Op, class T, class L>
inline StatusCode everyOf(const T* a, const T* b, T* d, L len) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  everyRow<Op>(a, b, d, static_cast<size_t>(len));
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// Three arrays: Op(src1, src2), unsigned length.
#define WYQ_EVERY(name, Op, T)                                                              \
  extern "C" StatusCode WYQ_FN(name)(const T* src1, const T* src2, T* dst, uint32_t len) {  \
    return everyOf<Op>(src1, src2, dst, len);                                               \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
// In place: Op(src, srcDst), or with SwapArgs Op(srcDst, src); length of type L.
#define WYQ_EVERY_I(name, Op, T, L)                                                         \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T* srcDst, L len) {                      \
    return everyOf<Op>(src, static_cast<const T*>(srcDst), srcDst, len);                    \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_EVERY_I_SWAPPED(name, Op, T, L)                                                 \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T* srcDst, L len) {                      \
    return everyOf<Op>(static_cast<const T*>(srcDst), src, srcDst, len);                    \
  }                                                                                         \
  WYQ_CHECK_SIGNATURE(name);

WYQ_EVERY(wyqsMaxEvery_8u, Bigger, Wyq8u)
WYQ_EVERY(wyqsMaxEvery_16u, Bigger, Wyq16u)
WYQ_EVERY(wyqsMaxEvery_32f, Bigger, Wyq32f)
WYQ_EVERY(wyqsMaxEvery_64f, Bigger, Wyq64f)
WYQ_EVERY(wyqsMinEvery_8u, Smaller, Wyq8u)
WYQ_EVERY(wyqsMinEvery_16u, Smaller, Wyq16u)
WYQ_EVERY(wyqsMinEvery_32f, Smaller, Wyq32f)
WYQ_EVERY(wyqsMinEvery_64f, Smaller, Wyq64f)

WYQ_EVERY_I(wyqsMaxEvery_8u_I, Bigger, Wyq8u, int32_t)
WYQ_EVERY_I(wyqsMaxEvery_16s_I, Bigger, Wyq16s, int32_t)
WYQ_EVERY_I(wyqsMaxEvery_16u_I, Bigger, Wyq16u, int32_t)
WYQ_EVERY_I(wyqsMaxEvery_32s_I, Bigger, Wyq32s, int32_t)
WYQ_EVERY_I(wyqsMaxEvery_32f_I, Bigger, Wyq32f, int32_t)
WYQ_EVERY_I(wyqsMaxEvery_64f_I, Bigger, Wyq64f, uint32_t)
WYQ_EVERY_I(wyqsMinEvery_8u_I, Smaller, Wyq8u, int32_t)
WYQ_EVERY_I(wyqsMinEvery_16s_I, Smaller, Wyq16s, int32_t)
WYQ_EVERY_I(wyqsMinEvery_16u_I, Smaller, Wyq16u, int32_t)
WYQ_EVERY_I(wyqsMinEvery_32s_I, Smaller, Wyq32s, int32_t)
WYQ_EVERY_I(wyqsMinEvery_32f_I, Smaller, Wyq32f, int32_t)
// destination < source gives the destination, else the source.
WYQ_EVERY_I_SWAPPED(wyqsMinEvery_64f_I, Smaller, Wyq64f, uint32_t)
