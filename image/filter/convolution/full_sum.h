// Shared pieces of the direct full-shape sources: element access at any byte address (rows are the
// caller's byte steps apart, so a 32f or 16s row may start off its element size), and the summation
// chains of the 32f row passes, written once over the value type so that a vector of destination floats
// and one scalar float take the same roundings in the same order.
#ifndef WYQ_IMAGE_FILTER_CONVOLUTION_FULL_SUM_H
#define WYQ_IMAGE_FILTER_CONVOLUTION_FULL_SUM_H

#include "image/filter/convolution/full.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace full {

template <class T>
WYQ_SIMD_INLINE T ld(const T* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
WYQ_SIMD_INLINE void st(T* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// A vector whose lane l is f(l), formed in registers (lanes written to memory and read back whole would
// wait on their stores).
template <class V, class F, int... L>
WYQ_SIMD_INLINE V fromLanesOf(F f, std::integer_sequence<int, L...>) {
  return V{static_cast<typename simd::Lanes<V>::T>(f(L))...};
}
template <class V, class F>
WYQ_SIMD_INLINE V fromLanes(F f) {
  return fromLanesOf<V>(f, std::make_integer_sequence<int, simd::Lanes<V>::kN>{});
}

// Row y of an operand whose rows are `step` bytes apart.
template <class T>
WYQ_SIMD_INLINE T* row(T* p, int32_t step, int64_t y) {
  return rowAt(p, step, static_cast<intptr_t>(y));
}
template <class T>
WYQ_SIMD_INLINE T* row(const void* p, int32_t step, int64_t y) {
  return rowAt(static_cast<T*>(const_cast<void*>(p)), step, static_cast<intptr_t>(y));
}

// A product that may be absent (an image pixel past the row end): an absent operand of a sum leaves the
// other one as it is, so a chain over the remaining products keeps their grouping.
struct Opt {
  float v;
  bool on;
};
WYQ_SIMD_INLINE Opt operator+(Opt a, Opt b) { return !a.on ? b : !b.on ? a : Opt{a.v + b.v, true}; }

// The chain of a row pass of width W (1..7; 8 is a tap group of the general pass) over the products
// t[0..W-1] and, when Acc, the destination value d. Read left to right, parenthesised pairs first:
//   1: D, t0   2: D, t0, t1   3: D, t0, (t1 + t2)   4: D, t0, t3, (t1 + t2)   5: t4, D, t0, t3, (t1 + t2)
//   6: (t4 + t5), D, t0, t3, (t1 + t2)   7: (t4 + t5), t6, D, t0, t3, (t1 + t2)
//   8: ((t4 + t5) + (t6 + t7)), D, t0, t3, (t1 + t2)
// A storing pass (Acc false) drops D from its list.
template <int W, bool Acc, class S>
WYQ_SIMD_INLINE S chain(const S* t, S d) {
  if constexpr (W <= 4) {
    S s = t[0];
    if constexpr (Acc) s = d + t[0];
    if constexpr (W == 2) s = s + t[1];
    if constexpr (W == 3) s = s + (t[1] + t[2]);
    if constexpr (W == 4) s = (s + t[3]) + (t[1] + t[2]);
    return s;
  } else {
    S h;
    if constexpr (W == 5) h = t[4];
    if constexpr (W == 6) h = t[4] + t[5];
    if constexpr (W == 7) h = (t[4] + t[5]) + t[6];
    if constexpr (W == 8) h = (t[4] + t[5]) + (t[6] + t[7]);
    if constexpr (Acc) h = h + d;
    return ((h + t[0]) + t[3]) + (t[1] + t[2]);
  }
}

// The path bodies: direct32f for one and three channels (full_32f.cpp), direct32fC4 (full_32f_c4.cpp),
// directInt for 8u and 16s in every layout (full_int.cpp).
template <int Ch>
StatusCode direct32f(const ConvContext& c);
StatusCode direct32fC4(const ConvContext& c);
template <class T, int Ch>
StatusCode directInt(const ConvContext& c);

}  // namespace full
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
