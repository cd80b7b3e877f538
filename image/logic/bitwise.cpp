// Bitwise AND, OR and XOR of two images and of an image and per-channel constants (8u, 16u, 32s), and NOT
// of 8u images, in every layout, in place or not.
//
// Elements are bit patterns, so a two-image form of C1, C3 or C4 is one byte row of width x channels x
// element bytes whatever the type; AC4 computes whole pixels and puts the destination's alpha back through
// a mask (alpha is read and stored back with its own value). The constant forms run the arithmetic
// frame's pattern (constant k at element k of every pixel, every row from its first pixel); C3 and C4 with
// all constants equal run the one-channel row over width x channels elements, AC4 never folds. NOT is XOR
// with all ones.
#include "image/logic/logic.h"

WYQ_NS_BEGIN
namespace image {
namespace logic {
namespace {

struct OpAnd {
  template <class X>
  static X f(X a, X b) { return a & b; }
};
struct OpOr {
  template <class X>
  static X f(X a, X b) { return a | b; }
};
struct OpXor {
  template <class X>
  static X f(X a, X b) { return a ^ b; }
};

// The two-image and constant bodies of one operation.
template <class Op>
struct Logic {
  template <class T, Lay L>
  static StatusCode two(const T* a, int32_t as, const T* b, int32_t bs, T* d, int32_t ds, Size2D r) {
    if (StatusCode st = checkArgs(a && b && d, r, as, bs, ds)) return st;
    twoImageRows<T, L == Lay::AC4>(a, as, b, bs, d, ds, static_cast<uint64_t>(r.width) * kChannels<L>, r.height,
                                   [](VB x, VB y) { return Op::f(x, y); });
    return StatusOk;
  }
  // In place a = d.
  template <class T, Lay L>
  static StatusCode constant(const T* a, int32_t as, const T* c, T* d, int32_t ds, Size2D r) {
    if (StatusCode st = checkArgs(a && c && d, r, as, ds)) return st;
    constantImage<T, L>(a, as, c, d, ds, r, [](VB x, VB y) { return Op::f(x, y); });
    return StatusOk;
  }
};

}  // namespace
}  // namespace logic
}  // namespace image
WYQ_NS_END

#define WYQ_ILOGIC_TYPE(Op, OPS, t)                                                             \
  WYQ_ILOGIC_TWO_LAYOUTS(wyqi##Op##_##t, Wyq##t, wyq_ilogic::Logic<wyq_ilogic::OPS>::two)       \
  WYQ_ILOGIC_CONST_LAYOUTS(wyqi##Op##C_##t, Wyq##t, Wyq##t, wyq_ilogic::Logic<wyq_ilogic::OPS>::constant)
#define WYQ_ILOGIC_OP(Op, OPS) WYQ_ILOGIC_TYPE(Op, OPS, 8u) WYQ_ILOGIC_TYPE(Op, OPS, 16u) WYQ_ILOGIC_TYPE(Op, OPS, 32s)

WYQ_ILOGIC_OP(And, OpAnd)
WYQ_ILOGIC_OP(Or, OpOr)
WYQ_ILOGIC_OP(Xor, OpXor)

// NOT: XOR with all ones, alpha kept in AC4; C3 and C4 fold to the one-channel row.
namespace {
constexpr Wyq8u kOnes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
}
#define WYQ_ILOGIC_NOT(L)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiNot_8u_##L##R)(const Wyq8u* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, \
                                                  Size2D roiSize) {                                            \
    return wyq_ilogic::Logic<wyq_ilogic::OpXor>::constant<Wyq8u, wyq_ilogic::Lay::L>(src, srcStep, kOnes, dst,  \
                                                                                    dstStep, roiSize);         \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiNot_8u_##L##R);                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiNot_8u_##L##IR)(Wyq8u* srcDst, int32_t srcDstStep, Size2D roiSize) {         \
    return WYQ_FN(wyqiNot_8u_##L##R)(srcDst, srcDstStep, srcDst, srcDstStep, roiSize);                          \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiNot_8u_##L##IR);
WYQ_ILOGIC_NOT(C1)
WYQ_ILOGIC_NOT(C3)
WYQ_ILOGIC_NOT(C4)
WYQ_ILOGIC_NOT(AC4)
