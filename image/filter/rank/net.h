// Selection networks of the medians without border, on scalars of any ordered type and on registers.
//
// mn and mx are the processor's minimum and maximum with their operand order: mn(a, b) is a only when
// a < b, mx(a, b) a only when a > b, so a NaN operand or two equal values (+0 and -0 included) give b.
// On registers they are the minimum and maximum instructions, whose rule is exactly that.
// Every path of a filter runs the same network in the same operand order, so NaN and signed zeros give
// one result whatever the width, the address or the build.
#ifndef WYQ_IMAGE_FILTER_RANK_NET_H
#define WYQ_IMAGE_FILTER_RANK_NET_H

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <class T>
inline T mn(T a, T b) {
  if constexpr (std::is_arithmetic_v<T>) return a < b ? a : b;
  else return simd::minOf(a, b);
}
template <class T>
inline T mx(T a, T b) {
  if constexpr (std::is_arithmetic_v<T>) return a > b ? a : b;
  else return simd::maxOf(a, b);
}

// med3 of x, y, z: min(max(x, y), max(min(x, y), z)).
template <class T>
inline T med3(T x, T y, T z) { return mn(mx(x, y), mx(mn(x, y), z)); }

// The median of five: pairs (a, b) and (c, d) ordered, A the larger minimum, B the smaller maximum, then
// the median of A, B and e.
template <class T>
inline T med5(T a, T b, T c, T d, T e) {
  const T A = mx(mn(a, b), mn(c, d)), B = mn(mx(a, b), mx(c, d));
  return mn(mx(A, e), mx(B, mn(A, e)));
}

// Sorts a column of three into lo <= mid <= hi.
template <class T>
struct Sorted3 {
  T lo, mid, hi;
};
template <class T>
inline Sorted3<T> sort3(T a, T b, T c) {
  const T l = mn(a, b), h = mx(a, b);
  return {mn(l, c), mx(mn(h, c), l), mx(h, c)};
}

// The 3x3 selection from three sorted columns: the median of the largest minimum, the median of the
// middles and the smallest maximum; exactly the fifth of the nine values.
template <class T>
inline T median3x3(const Sorted3<T>& p, const Sorted3<T>& q, const Sorted3<T>& r) {
  const T A = mx(mx(p.lo, q.lo), r.lo), B = med3(p.mid, q.mid, r.mid), D = mn(mn(p.hi, q.hi), r.hi);
  return med3(A, B, D);
}

// Orders v[i] and v[j]: the smaller to v[i].
template <class T>
inline void exchange(T* v, int i, int j) {
  const T a = v[i], b = v[j];
  v[i] = mn(a, b);
  v[j] = mx(a, b);
}

// Sorts five values in place by ten compare-exchanges.
template <class T>
inline void sort5(T* v) {
  auto cx = [&](int i, int j) { exchange(v, i, j); };
  cx(0, 1), cx(1, 2), cx(2, 3), cx(3, 4);
  cx(0, 1), cx(1, 2), cx(2, 3);
  cx(0, 1), cx(1, 2);
  cx(0, 1);
}

// The 5x5 selection from five sorted columns c[0 .. 4] (each c[k][0] <= ... <= c[k][4]): rank row i
// gives its five values S_i, sorted; only 13 of the 25 can be the median, and it is med3 of
// L = max(S0[3], S1[2], S2[1], S3[0]), U = min(S1[4], S2[3], S3[2], S4[1]) and the median M of
// S0[4], S1[3], S2[2], S3[1], S4[0].
template <class T>
inline T median5x5(const T (*c)[5]) {
  T S[5][5];
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 5; ++k) S[i][k] = c[k][i];
    sort5(S[i]);
  }
  const T L = mx(mx(mx(S[0][3], S[1][2]), S[2][1]), S[3][0]);
  const T U = mn(mn(mn(S[1][4], S[2][3]), S[3][2]), S[4][1]);
  const T M = med5(S[0][4], S[1][3], S[2][2], S[3][1], S[4][0]);
  return mx(mn(L, U), mn(mx(L, U), M));
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
