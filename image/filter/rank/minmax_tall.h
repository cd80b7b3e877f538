// The column folds of a block of mH output rows (see the declarations in minmax_fold.h): the
// suffix folds of a block's own rows, then the prefix folds of the rows below it, each output the
// extremum of one of each. About three extrema an output element where the two-row column fold takes
// (mH + 1) / 2. The rank filters instantiate them in minmax_tall.cpp; the morphology of tall integer
// rectangles (vision/morph/driver.h) folds its ring the same way.
#ifndef WYQ_IMAGE_FILTER_RANK_MINMAX_TALL_H
#define WYQ_IMAGE_FILTER_RANK_MINMAX_TALL_H

#include "image/filter/rank/minmax_fold.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <class T, bool IsMax>
void tallSuffixes(const T* ring, intptr_t stride, int32_t first, int32_t mH, uint8_t* dst, intptr_t ds, intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const int32_t last = first == 0 ? mH - 1 : first - 1;
  // A last register that overlaps the one before reads only the ring and stores the same values again.
  for (intptr_t i = 0; i < n; i += N) {
    if (i > n - N) i = n - N;
    int32_t slot = last;
    V s = simd::load<V>(ring + static_cast<intptr_t>(slot) * stride + i);
    simd::store(reinterpret_cast<T*>(dst + (mH - 1) * ds) + i, s);
    for (int32_t j = mH - 2; j >= 0; --j) {
      slot = slot == 0 ? mH - 1 : slot - 1;
      s = foldReg<IsMax>(simd::load<V>(ring + static_cast<intptr_t>(slot) * stride + i), s);
      simd::store(reinterpret_cast<T*>(dst + j * ds) + i, s);
    }
  }
}

template <class T, bool IsMax>
void tallPrefixes(const T* ring, intptr_t stride, int32_t first, int32_t mH, int32_t rows, uint8_t* dst, intptr_t ds,
                  intptr_t n) {
  using V = FoldVec<T>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  // A last register that overlaps the one before finds some rows' results there already: the extremum
  // of such a result and the same prefix is that result again.
  for (intptr_t i = 0; i < n; i += N) {
    if (i > n - N) i = n - N;
    int32_t slot = first;
    V p = simd::load<V>(ring + static_cast<intptr_t>(slot) * stride + i);
    for (int32_t t = 1; t < rows; ++t) {
      if (t > 1) {
        slot = slot == mH - 1 ? 0 : slot + 1;
        p = foldReg<IsMax>(p, simd::load<V>(ring + static_cast<intptr_t>(slot) * stride + i));
      }
      T* d = reinterpret_cast<T*>(dst + t * ds) + i;
      simd::store(d, foldReg<IsMax>(simd::load<V>(d), p));
    }
  }
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
