// The k-th smallest of a[0 .. n - 1] by the key's own `<` (a is reordered within itself): Hoare's selection
// with a middle pivot, which needs no memory beyond the window. Keys must be totally ordered by `<` (the
// callers pass integer keys or floats without NaN).
#ifndef WYQ_IMAGE_FILTER_RANK_SELECT_H
#define WYQ_IMAGE_FILTER_RANK_SELECT_H

#include <stdint.h>

#include "frame/export.h"

WYQ_NS_BEGIN
namespace image {

template <class K, class I>
K selectKth(K* a, I n, I k) {
  I lo = 0, hi = n - 1;
  while (lo < hi) {
    const K p = a[lo + (hi - lo) / 2];
    I i = lo, j = hi;
    while (i <= j) {
      while (a[i] < p) ++i;
      while (p < a[j]) --j;
      if (i <= j) {
        const K t = a[i];
        a[i] = a[j];
        a[j] = t;
        ++i;
        --j;
      }
    }
    if (k <= j) hi = j;
    else if (k >= i) lo = i;
    else return a[k];
  }
  return a[k];
}

}  // namespace image
WYQ_NS_END

#endif
