// The slid row fold of the minimum and maximum filters (minmax_fold.h), in a source of its own: in
// minmax.cpp its code moved the compiler's inlining of the integer folds.
#include "image/filter/rank/minmax_fold.h"
#include "simd/slide.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

// One-channel 32f rows of mW = 8 + D samples (D = 1, 3, 5, 7) in eight-lane registers, another grouping
// of the doubling's without its stack block, whose levels store registers and read them back: each
// register of windows of 4 from four loads of the row, windows of 8 from two of those (a lane slide of
// 4), the result from two registers of windows of 8 (a slide of D), the registers of windows of 4 and 8
// carried to the next result register. Makes the results from 0 while the last register's loads, ending
// 3 + (9 - D) samples past the last one its windows read, lie within the row's n + mW - 1 samples, and
// returns how many; nan tells whether a NaN was among the samples those results read (the first load
// of each window-of-4 register, which together cover them).
template <class T, bool IsMax, int D>
intptr_t rowFoldSlid(const T* s, T* r, intptr_t n, bool& nan) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const intptr_t avail = n + 7 + D;
  typename simd::Lanes<V>::Mask bad{};
  auto four = [&](const T* q) {
    const V a = simd::load<V>(q);
    bad |= a != a;
    return foldReg<IsMax>(foldReg<IsMax>(foldReg<IsMax>(a, simd::load<V>(q + 1)), simd::load<V>(q + 2)),
                          simd::load<V>(q + 3));
  };
  intptr_t i = 0;
  if (2 * N + 11 <= avail) {
    const V f0 = four(s);
    V f1 = four(s + N);
    V e0 = foldReg<IsMax>(f0, simd::slideDown<4>(f0, f1));
    for (; i + 2 * N + 11 <= avail; i += N) {
      const V f2 = four(s + i + 2 * N);
      const V e1 = foldReg<IsMax>(f1, simd::slideDown<4>(f1, f2));
      simd::store(r + i, foldReg<IsMax>(e0, simd::slideDown<D>(e0, e1)));
      e0 = e1;
      f1 = f2;
    }
  }
  nan = simd::signBits(bad) != 0;
  return i;
}

// A row whose samples hold a NaN folds in the definition's order (with Look); else the results the slid
// registers leave (their loads would pass the row) in that order too, the same values.
template <class T, bool IsMax>
bool rowFoldSlidRow(const T* s, T* r, intptr_t n, int32_t mW, RowOrder order) {
  constexpr intptr_t N = simd::Lanes<FoldVec<T>>::kN;
  if constexpr (N != 8) {
    return rowFoldDirect<T, 1, IsMax>(s, r, n, mW);  // not called: the doubling asks for it at eight lanes
  } else {
    bool nan = false;
    const intptr_t done = mW == 9    ? rowFoldSlid<T, IsMax, 1>(s, r, n, nan)
                          : mW == 11 ? rowFoldSlid<T, IsMax, 3>(s, r, n, nan)
                          : mW == 13 ? rowFoldSlid<T, IsMax, 5>(s, r, n, nan)
                                     : rowFoldSlid<T, IsMax, 7>(s, r, n, nan);
    if (nan && order == RowOrder::Look) return rowFoldDirect<T, 1, IsMax>(s, r, n, mW);
    const intptr_t from = done < n - N ? done : n - N;
    return rowFoldDirect<T, 1, IsMax>(s + from, r + from, n - from, mW) || order == RowOrder::Regroup;
  }
}

template bool rowFoldSlidRow<float, true>(const float*, float*, intptr_t, int32_t, RowOrder);
template bool rowFoldSlidRow<float, false>(const float*, float*, intptr_t, int32_t, RowOrder);

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END
