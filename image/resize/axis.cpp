// Axis tables: per destination position the first source index and the fraction past it (or the 14-bit
// weights made from it), and the counts of positions whose taps leave the source at either end.
//
// x = (i + 0.5) * ratio - 0.5 in double precision in exactly that order; the index is floor(x), between
// -1 (the first positions of an enlargement) and srcLen - 1, non-decreasing along the axis.
#include "image/resize/resize.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

inline double coordOf(int32_t i, double ratio) { return (static_cast<double>(i) + 0.5) * ratio - 0.5; }

// Lead and tail counts over the positions, by the integer index (bounds signed: a half-width beyond the
// source length makes every position a tail position).
template <class Index>
void countOn(ResizeAxis* a, int32_t n, int32_t h, Index idxAt) {
  int32_t lead = 0, tail = 0;
  const int64_t lo = static_cast<int64_t>(h) - 1, hi = static_cast<int64_t>(a->srcLen) - h;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t idx = idxAt(i);
    lead += idx < lo;
    tail += idx >= hi;
  }
  a->leadCount = lead;
  a->tailCount = tail;
}

}  // namespace

void ownBuildFilter_32f(ResizeAxis* a, float* fractions, int32_t halfWidth) {
  const double ratio = axisRatio(*a);
  const int32_t n = a->dstLen;
  for (int32_t i = 0; i < n; ++i) {
    const double x = coordOf(i, ratio);
    const int32_t idx = static_cast<int32_t>(wyqsFloorOne(x));
    a->firstIndex[i] = idx;
    fractions[i] = static_cast<float>(x - idx);
  }
  countOn(a, n, halfWidth, [a](int32_t i) { return a->firstIndex[i]; });
}

// The double builders compare x itself with the bounds; as the bounds are integers and idx = floor(x) the
// counts are those of the index, which is what is counted here.
void ownBuildFilter_64f(ResizeAxis* a, double* fractions, int32_t halfWidth) {
  if (halfWidth < 1 || halfWidth > 4) {
    a->leadCount = a->tailCount = 0;
    return;
  }
  const double ratio = axisRatio(*a);
  const int32_t n = a->dstLen;
  for (int32_t i = 0; i < n; ++i) {
    const double x = coordOf(i, ratio);
    const int32_t idx = static_cast<int32_t>(wyqsFloorOne(x));
    a->firstIndex[i] = idx;
    fractions[i] = x - idx;
  }
  countOn(a, n, halfWidth, [a](int32_t i) { return a->firstIndex[i]; });
}

void ownBuildFilter_32f_Q14(ResizeAxis* a, int16_t* weights, int32_t halfWidth, int32_t pairLayout) {
  if (halfWidth != 1) {
    a->leadCount = a->tailCount = 0;
    return;
  }
  const double ratio = axisRatio(*a);
  const int32_t n = a->dstLen;
  for (int32_t i = 0; i < n; ++i) {
    const double x = coordOf(i, ratio);
    const int32_t idx = static_cast<int32_t>(wyqsFloorOne(x));
    a->firstIndex[i] = idx;
    // The double fraction scaled, 0 … 16384; the 1e-7 lifts a product just below an integer onto it.
    const int32_t w = static_cast<int32_t>((x - idx) * 16384.0 + 1e-7);
    if (pairLayout == 1) {
      weights[2 * i] = static_cast<int16_t>(16384 - w);
      weights[2 * i + 1] = static_cast<int16_t>(w);
    } else {
      weights[i] = static_cast<int16_t>(w);
    }
  }
  countOn(a, n, halfWidth, [a](int32_t i) { return a->firstIndex[i]; });
}

void ownBuildFilterAA_32f(ResizeAxis* a, double* fractions, int32_t halfWidth) {
  const double ratio = axisRatio(*a);
  const int32_t n = a->dstLen;
  for (int32_t i = 0; i < n; ++i) {
    const double x = coordOf(i, ratio);
    const int32_t idx = static_cast<int32_t>(wyqsFloorOne(x));
    a->firstIndex[i] = idx;
    fractions[i] = x - idx;
  }
  countOn(a, n, halfWidth, [a](int32_t i) { return a->firstIndex[i]; });
}

void ownBuildFilterYUV420_32f(ResizeAxis* a, float* fractions, int32_t halfWidth) {
  ownBuildFilter_32f(a, fractions, halfWidth);
  // The chroma plane: the first dstLen / 2 positions against a source of srcLen / 2.
  const int32_t half = a->dstLen / 2;
  const int64_t bound = static_cast<int64_t>(a->srcLen / 2) - halfWidth;
  int32_t chroma = 0;
  for (int32_t i = 0; i < half; ++i) chroma += a->firstIndex[i] >= bound;
  if (chroma > a->tailCount) a->tailCount = chroma;
}

}  // namespace resize
}  // namespace image
WYQ_NS_END
