// The four-point Lagrange kind of the remap rows (see cubic.cpp), shared with the source of the
// one-channel 64f rows of the two-lane builds (lagrange_64f.cpp), which ask for the lines ahead: compiled
// apart, so that the other rows' compiled code (which of two NaN taps a sum passes on) stays what it is.
// The helpers have internal linkage: each source compiles its own copy.
#ifndef WYQ_IMAGE_REMAP_LAGRANGE_H
#define WYQ_IMAGE_REMAP_LAGRANGE_H

#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// Lagrange through the nodes −1, 0, 1, 2 at t (the position relative to the second tap), in the working
// precision: (0.5 − t/6)·t² − t/3, (0.5t − 1)(t² − 1), 0.5t·(t − t²) + t, (t² − 1)·(t/6).
// S is the working precision, W S or a vector of S lanes (the same operations lane by lane). On lanes the
// products by 1/6 and 1/3 pass the barrier: GCC otherwise subtracts them as sums with the negated constant,
// (−1/6)·t, which rounds otherwise than −(t/6) in the directed modes. (The scalar form keeps its
// expressions as they were: the barrier there moves the register allocation of the sums it is inlined
// into, and with it which of two NaN taps a sum passes on.)
template <class S, class W>
inline void lagrangeWeights(W t, W* w) {
  const S c6 = static_cast<S>(1.0 / 6), c3 = static_cast<S>(1.0 / 3), half = S(0.5), one = S(1);
  const W t2 = t * t;
  if constexpr (std::is_arithmetic<W>::value) {
    w[0] = (half - c6 * t) * t2 - c3 * t;
    w[1] = (half * t - one) * (t2 - one);
    w[2] = (half * t) * (t - t2) + t;
    w[3] = (t2 - one) * (c6 * t);
  } else {
    const W t6 = simd::unfused(c6 * t);
    w[0] = (half - t6) * t2 - simd::unfused(c3 * t);
    w[1] = (half * t - one) * (t2 - one);
    w[2] = (half * t) * (t - t2) + t;
    w[3] = (t2 - one) * t6;
  }
}

// i0 = floor(p) − 1 held in 0 … last − 3 (the warps' positions reach −1).
template <class W>
inline int32_t lagrangeFirstTap(W p, int32_t last) {
  int32_t i = static_cast<int32_t>(p);
  if (static_cast<W>(i) > p) --i;
  --i;
  return i < 0 ? 0 : i > last - 3 ? last - 3 : i;
}

// The 4x4 sum of one channel: rows r of taps at p + r·step (elements E apart), the additions in Order
// (see addInOrder).
template <class T, int E, uint32_t Order, class W>
inline W sum4x4(const uint8_t* p, int32_t step, const W wx[4], const W wy[4]) {
  W v{};
  if constexpr (Order == kAnyOrder) {
    for (int r = 0; r < 4; ++r, p = advance(p, step)) {
      W row = wx[0] * static_cast<W>(ld<T>(p));
      for (int k = 1; k < 4; ++k) row = row + wx[k] * static_cast<W>(ld<T>(p + k * E * sizeof(T)));
      v = r == 0 ? wy[0] * row : v + wy[r] * row;
    }
  } else {
    for (int r = 0; r < 4; ++r, p = advance(p, step)) {
      W row = wx[0] * static_cast<W>(ld<T>(p));
      for (int k = 1; k < 4; ++k)
        row = addInOrder<Order>(row, wx[k] * static_cast<W>(ld<T>(p + k * E * sizeof(T))), 3 * r + k - 1);
      v = r == 0 ? wy[0] * row : addInOrder<Order>(v, wy[r] * row, 11 + r);
    }
  }
  return v;
}

// The Lagrange sums' operand orders in the two-lane 64f groups and their points: every product before
// its row's sum so far, every row's weighted sum after the sum of the rows above (the order the 32-byte
// builds' compiled code has; the 16-byte builds' compiled points had others, copy by copy).
constexpr uint32_t kLagrangeSumOrder64 = 0xFFFu;

template <class T, int Lay>
struct CubicLagrange : KindBase<T, Lay> {
  using M = MapOf<T>;
  static void inside(const void* src, int32_t step, M x, M y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    const int32_t i0 = lagrangeFirstTap(x, b.xLast), j0 = lagrangeFirstTap(y, b.yLast);
    M wx[4], wy[4];
    lagrangeWeights<M>((x - static_cast<M>(i0)) - M(1), wx);
    lagrangeWeights<M>((y - static_cast<M>(j0)) - M(1), wy);
    const uint8_t* p = pixelAt<T, E>(src, step, i0, j0);
    constexpr uint32_t kOrder = pointSumOrder<M, E>(kLagrangeSumOrder64);
    for (int c = 0; c < C; ++c)
      st<T>(dst + c * sizeof(T), toElem<T>(sum4x4<T, E, kOrder>(p + c * sizeof(T), step, wx, wy)));
  }
};

// The Lagrange path of a group (tapGroupRow), float maps: the first tap i0 = floor(p) − 1 held in
// 0 … last − 3 (the "integer part" i0 + 1), the weights at (p − i0) − 1. Every accepted point takes it, given
// an image of at least four columns and rows.
struct LagrangeTaps : AllLanesTaps {
  static constexpr int kN = 4;
  static constexpr bool kTwoLanes64 = true;
  static constexpr uint32_t kSumOrder64 = kLagrangeSumOrder64;
  explicit LagrangeTaps(const Bounds& b) : AllLanesTaps(b.xLast - 3, b.yLast - 3, b.xLast >= 3 && b.yLast >= 3) {}
  VI ipart(VF p, int axis) const {
    using VU = GroupU;
    const VI t = simd::truncToInt32(p);
    // floor(p) − 1, wrapping: lanes outside the int32 range (their points are not accepted, and the group
    // replaces them) must not overflow; accepted points lie in −1 … last + 1.
    VI i = reinterpret_cast<VI>(reinterpret_cast<VU>(t) + reinterpret_cast<VU>(simd::toFloat(t) > p) - 1u);
    i = i < VI{} ? VI{} : i;
    i = i > bound[axis] ? bound[axis] : i;
    return i + simd::splat<VI>(1);
  }
  static void weights(VF p, VI i, VF (&w)[4]) {
    lagrangeWeights<float>((p - simd::toFloat(i - simd::splat<VI>(1))) - 1.0f, w);
  }
  // 64f points: the first taps of CubicLagrange::inside; the weights' arguments (p − i0) − 1 (images of
  // at least four columns and rows).
  static bool point64(double x, double y, const Bounds& b, int32_t& i0, int32_t& j0, double& tx, double& ty) {
    if (b.xLast < 3 || b.yLast < 3) return false;
    i0 = lagrangeFirstTap(x, b.xLast), j0 = lagrangeFirstTap(y, b.yLast);
    tx = (x - static_cast<double>(i0)) - 1.0, ty = (y - static_cast<double>(j0)) - 1.0;
    return true;
  }
  static void weights64(Group64 t, Group64 (&w)[4]) { lagrangeWeights<double>(t, w); }
};

}  // namespace
}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
