// The folds of the minimum and maximum filters: a row fold (each element the extremum of mW samples CH
// elements apart) and a column fold (each element the extremum of mH ring rows taken top to bottom), each
// as a scalar body and a vector body with the same results bit for bit.
//
// The fold keeps the accumulator a only while it beats the next sample e: maximum a > e ? a : e, minimum
// a < e ? a : e. That is the rule of the processor's minimum and maximum with the accumulator first
// (simd::maxOf, simd::minOf), so a vector lane computes what the scalar loop does, NaN and signed zeros
// included, as long as it folds the same samples in the same order. For integers it is the plain extremum.
#ifndef WYQ_IMAGE_FILTER_RANK_MINMAX_FOLD_H
#define WYQ_IMAGE_FILTER_RANK_MINMAX_FOLD_H

#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <bool IsMax, class T>
inline T foldOne(T a, T e) {
  if constexpr (IsMax) return a > e ? a : e;
  else return a < e ? a : e;
}

// The register of the folds: integer lanes at the integer width, 32f at the floating width.
template <class T>
using FoldVec = simd::Vec<T, std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes>;

template <bool IsMax, class V>
WYQ_SIMD_INLINE V foldReg(V a, V e) {
  if constexpr (IsMax) return simd::maxOf(a, e);
  else return simd::minOf(a, e);
}

// r[i] = fold of s[i], s[i + CH], ..., s[i + (mW - 1) CH] for i < n; s is read up to element
// n - 1 + (mW - 1) CH.
template <class T, int CH, bool IsMax>
void rowFoldScalar(const T* s, T* r, intptr_t n, int32_t mW) {
  for (intptr_t i = 0; i < n; ++i) r[i] = s[i];
  for (int32_t k = 1; k < mW; ++k) {
    const T* e = s + static_cast<intptr_t>(k) * CH;
    for (intptr_t i = 0; i < n; ++i) r[i] = foldOne<IsMax>(r[i], e[i]);
  }
}

// The same, the accumulator of a register (two at a time) kept in registers over all mW samples. A last
// part shorter than a register is covered by the register ending at n, which writes some elements twice
// with the same value (r never overlaps s); rows shorter than a register take the scalar body.
template <class T, int CH, bool IsMax>
void rowFold(const T* s, T* r, intptr_t n, int32_t mW) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  if (n < N) return rowFoldScalar<T, CH, IsMax>(s, r, n, mW);
  const intptr_t d = CH;
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const T* p = s + i;
    V a = simd::load<V>(p), b = simd::load<V>(p + N);
    for (int32_t k = 1; k < mW; ++k) {
      p += d;
      a = foldReg<IsMax>(a, simd::load<V>(p));
      b = foldReg<IsMax>(b, simd::load<V>(p + N));
    }
    simd::store(r + i, a);
    simd::store(r + i + N, b);
  }
  for (; i < n; i += N) {
    if (i > n - N) i = n - N;
    const T* p = s + i;
    V a = simd::load<V>(p);
    for (int32_t k = 1; k < mW; ++k) {
      p += d;
      a = foldReg<IsMax>(a, simd::load<V>(p));
    }
    simd::store(r + i, a);
  }
}

// d[i] = fold of ring rows first, first + 1, ..., first + mH - 1 (slots taken modulo mH, rows stride
// elements apart) at element i, for i < n; with Alpha every fourth element (channel 3) is left as it is.
template <class T, bool Alpha, bool IsMax>
void colFoldScalar(const T* ring, intptr_t stride, int32_t first, int32_t mH, T* d, intptr_t n) {
  for (intptr_t i = 0; i < n; ++i) {
    if (Alpha && (i & 3) == 3) continue;
    int32_t slot = first;
    T a = ring[slot * stride + i];
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) slot = 0;
      a = foldOne<IsMax>(a, ring[slot * stride + i]);
    }
    d[i] = a;
  }
}

// The same in registers. With Alpha n is a multiple of 4 and so is every register's first element (the
// last register ends at n), so channel 3 sits in lanes 3, 7, ...: those lanes store what d held.
template <class T, bool Alpha, bool IsMax>
void colFold(const T* ring, intptr_t stride, int32_t first, int32_t mH, T* d, intptr_t n) {
  using V = FoldVec<T>;
  using M = typename simd::Lanes<V>::Mask;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  if (n < N) return colFoldScalar<T, Alpha, IsMax>(ring, stride, first, mH, d, n);
  M keep{};
  if constexpr (Alpha)
    for (int j = 0; j < static_cast<int>(N); ++j) keep[j] = (j & 3) == 3 ? 0 : -1;
  auto put = [&](T* q, V v) {
    if constexpr (Alpha) v = simd::select(keep, v, simd::load<V>(q));
    simd::store(q, v);
  };
  const T* r0 = ring + static_cast<intptr_t>(first) * stride;
  intptr_t i = 0;
  for (; i + 2 * N <= n; i += 2 * N) {
    const T* p = r0 + i;
    V a = simd::load<V>(p), b = simd::load<V>(p + N);
    int32_t slot = first;
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      a = foldReg<IsMax>(a, simd::load<V>(p));
      b = foldReg<IsMax>(b, simd::load<V>(p + N));
    }
    put(d + i, a);
    put(d + i + N, b);
  }
  for (; i < n; i += N) {
    if (i > n - N) i = n - N;
    const T* p = r0 + i;
    V a = simd::load<V>(p);
    int32_t slot = first;
    for (int32_t k = 1; k < mH; ++k) {
      if (++slot == mH) {
        slot = 0;
        p = ring + i;
      } else {
        p += stride;
      }
      a = foldReg<IsMax>(a, simd::load<V>(p));
    }
    put(d + i, a);
  }
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
