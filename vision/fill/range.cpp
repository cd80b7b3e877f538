// The fills within a fixed window around the seed's value.
#include <type_traits>

#include "vision/fill/fill.h"

WYQ_NS_BEGIN
namespace fill {
namespace {

template <class T, int C, bool kEight>
StatusCode rangeEntry(T* img, int32_t step, Size2D roi, Point2D seed, const T* nv, const T* minD, const T* maxD,
                      FilledRegion* reg, uint8_t* buf) {
  if (!img || !reg || !buf || !nv || !minD || !maxD) return ErrNullPointer;
  if (const StatusCode st = checkFill<T, C>(roi, step, seed); st != StatusOk) return st;
  const Plane<T, C> im = planeOf<T, C>(img, step, roi);
  const T* s = im.row(seed.y) + static_cast<intptr_t>(seed.x) * C;
  RangeTest<T, C> t;
  for (int c = 0; c < C; ++c) {
    if constexpr (std::is_floating_point_v<T>) {
      // One single-precision operation each, no clamp: lo > hi is an empty window.
      t.lo[c] = s[c] - minD[c];
      t.hi[c] = s[c] + maxD[c];
    } else {
      // In 32 bits, clamped to the type: the seed always lies inside its window.
      const int32_t top = static_cast<int32_t>(static_cast<T>(~T{0}));
      const int32_t lo = static_cast<int32_t>(s[c]) - static_cast<int32_t>(minD[c]);
      const int32_t hi = static_cast<int32_t>(s[c]) + static_cast<int32_t>(maxD[c]);
      t.lo[c] = static_cast<T>(lo < 0 ? 0 : lo);
      t.hi[c] = static_cast<T>(hi > top ? top : hi);
    }
  }
  // A new value inside the window would match again once written.
  if (t(nv)) return ErrBadArgument;
  const Extent e = RunFill<T, C, kEight, RangeTest<T, C>>(im, t, nv, buf).run(seed.x, seed.y);
  writeRegion<T, C>(reg, e, nv);
  return StatusOk;
}

}  // namespace
}  // namespace fill
WYQ_NS_END

using namespace wyq::WYQ_CODE::fill;

#define WYQ_FILL_RANGE(Con, kEight, TN, T) WYQ_FILL_DELTA_ENTRIES(Range, rangeEntry, Con, kEight, TN, T)

WYQ_FILL_RANGE(4Con, false, 8u, Wyq8u)
WYQ_FILL_RANGE(8Con, true, 8u, Wyq8u)
WYQ_FILL_RANGE(4Con, false, 16u, Wyq16u)
WYQ_FILL_RANGE(8Con, true, 16u, Wyq16u)
WYQ_FILL_RANGE(4Con, false, 32f, Wyq32f)
WYQ_FILL_RANGE(8Con, true, 32f, Wyq32f)
