// The one-channel folds of the minimum and maximum filters under 3- and 5-wide masks (minmax_fold.h), in
// a source of their own as the slid fold is. They fold the samples and ring rows rowFoldDirect and
// colFoldPairRow fold, in the same order, with the mask's loops unrolled and the window's ring rows
// addressed once a call: in the general loops the loop control and the ring's slot arithmetic took more
// instructions than the extrema themselves (a register of two 5 x 5 8u output rows took 55 instructions,
// 22 of them loads, extrema and stores; here 26).
#include "image/filter/rank/minmax_fold.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

// x = fold of q[0], q[1], ..., q[K - 1] a register, in that order.
template <class V, bool IsMax, int K, class T>
WYQ_SIMD_INLINE V rowReg(const T* q) {
  V x = simd::load<V>(q);
  for (int k = 1; k < K; ++k) x = foldReg<IsMax>(x, simd::load<V>(q + k));
  return x;
}

template <class T, bool IsMax, int K>
bool rowFoldK(const T* s, T* r, intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  typename simd::Lanes<V>::Mask bad{};
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const V a = rowReg<V, IsMax, K>(s + i), b = rowReg<V, IsMax, K>(s + i + N);
    if constexpr (!std::is_integral_v<T>) bad |= (a != a) | (b != b);
    simd::store(r + i, a);
    simd::store(r + i + N, b);
  }
  for (; i < n; i += N) {
    if (i > n - N) i = n - N;
    const V a = rowReg<V, IsMax, K>(s + i);
    if constexpr (!std::is_integral_v<T>) bad |= a != a;
    simd::store(r + i, a);
  }
  if constexpr (std::is_integral_v<T>) return true;
  else return simd::signBits(bad) == 0;
}

template <class T, bool IsMax, int K>
bool colFoldPairRowK(T* ring, intptr_t stride, int32_t first, const T* s, T* d0, T* d1, intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  T* r0 = ring + static_cast<intptr_t>(first) * stride;
  // The window's K - 1 rows after slot first, in slot order.
  const T* mid[K - 1];
  int32_t slot = first;
  for (int k = 0; k < K - 1; ++k) {
    if (++slot == K) slot = 0;
    mid[k] = ring + static_cast<intptr_t>(slot) * stride;
  }
  typename simd::Lanes<V>::Mask bad{};
  struct Out {
    V o0, o1, x;
  };
  auto compute = [&](intptr_t i) {
    const V x = rowReg<V, IsMax, K>(s + i);
    if constexpr (!std::is_integral_v<T>) bad |= x != x;
    V m = simd::load<V>(mid[0] + i);
    for (int k = 1; k < K - 1; ++k) m = foldReg<IsMax>(m, simd::load<V>(mid[k] + i));
    return Out{foldReg<IsMax>(simd::load<V>(r0 + i), m), foldReg<IsMax>(m, x), x};
  };
  auto emit = [&](intptr_t i, const Out& o) {
    simd::store(d0 + i, o.o0);
    simd::store(d1 + i, o.o1);
    simd::store(r0 + i, o.x);
  };
  // The register ending at n reads slot first before any store (as colFoldPairRow).
  const Out last = compute(n - N);
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const Out a = compute(i), b = compute(i + N);
    emit(i, a);
    emit(i + N, b);
  }
  for (; i + N <= n; i += N) emit(i, compute(i));
  if (i < n) emit(n - N, last);
  if constexpr (std::is_integral_v<T>) return true;
  else return simd::signBits(bad) == 0;
}

}  // namespace

template <class T, bool IsMax>
bool rowFoldSmall(const T* s, T* r, intptr_t n, int32_t mW) {
  return mW == 3 ? rowFoldK<T, IsMax, 3>(s, r, n) : rowFoldK<T, IsMax, 5>(s, r, n);
}

template <class T, bool IsMax>
bool colFoldPairRowSmall(T* ring, intptr_t stride, int32_t first, const T* s, int32_t k, T* d0, T* d1, intptr_t n) {
  return k == 3 ? colFoldPairRowK<T, IsMax, 3>(ring, stride, first, s, d0, d1, n)
                : colFoldPairRowK<T, IsMax, 5>(ring, stride, first, s, d0, d1, n);
}

#define WYQ_MINMAX_SMALL(T, ISMAX)                                                   \
  template bool rowFoldSmall<T, ISMAX>(const T*, T*, intptr_t, int32_t);             \
  template bool colFoldPairRowSmall<T, ISMAX>(T*, intptr_t, int32_t, const T*, int32_t, T*, T*, intptr_t);
WYQ_MINMAX_SMALL(uint8_t, true)
WYQ_MINMAX_SMALL(uint8_t, false)
WYQ_MINMAX_SMALL(uint16_t, true)
WYQ_MINMAX_SMALL(uint16_t, false)
WYQ_MINMAX_SMALL(int16_t, true)
WYQ_MINMAX_SMALL(int16_t, false)
WYQ_MINMAX_SMALL(float, true)
WYQ_MINMAX_SMALL(float, false)
#undef WYQ_MINMAX_SMALL

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END
