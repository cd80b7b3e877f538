// Medians over fixed small neighbourhoods read from the caller's memory, without border: the cross median
// (centre row and column of a 3x3 or 5x5 mask, 5 or 9 samples per channel), the weighted-centre 3x3 median
// of 8u and the per-pixel median of three 8u planes. Integer samples in the order of their type, so every
// network gives the exact median. Rows lie at the byte steps as passed; 16-bit samples may sit at odd
// addresses (odd steps are accepted), so they are moved bytewise.
#include <string.h>

#include <utility>

#include "image/filter/rank/net.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

template <class T>
inline T ld(const uint8_t* p) {
  T v;
  memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
inline void st(uint8_t* p, T v) {
  memcpy(p, &v, sizeof(T));
}

// Cross medians: the 3x3 pairs (up, left) with (centre, right) and takes down as the fifth value; the
// 5x5 sorts the triples (up2, up1, left2), (left1, centre, right1), (right2, down1, down2) and takes the
// median of the largest minimum, the smallest maximum and the median of the middles.
template <class T, int CH, bool Alpha>
void crossRows(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, intptr_t w, intptr_t h, int r) {
  constexpr intptr_t P = CH * sizeof(T), E = sizeof(T);
  constexpr int NC = Alpha ? 3 : CH;
  for (intptr_t y = 0; y < h; ++y) {
    const uint8_t* s = rowAt(src, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    for (intptr_t x = 0; x < w; ++x)
      for (int c = 0; c < NC; ++c) {
        const uint8_t* p = s + x * P + c * E;
        auto at = [&](intptr_t dx, intptr_t dy) { return ld<T>(advance(rowAt(p, ss, dy), dx * P)); };
        T v;
        if (r == 1) {
          v = med5(at(0, -1), at(-1, 0), at(0, 0), at(1, 0), at(0, 1));
        } else {
          const Sorted3<T> t1 = sort3(at(0, -2), at(0, -1), at(-2, 0));
          const Sorted3<T> t2 = sort3(at(-1, 0), at(0, 0), at(1, 0));
          const Sorted3<T> t3 = sort3(at(2, 0), at(0, 1), at(0, 2));
          const T A = mx(mx(t1.lo, t2.lo), t3.lo), Z = mn(mn(t1.hi, t2.hi), t3.hi);
          const T B = med3(t1.mid, t2.mid, t3.mid);
          v = mn(mx(Z, A), mx(mn(Z, A), B));
        }
        st<T>(d + x * P + c * E, v);
      }
  }
}

template <class T, int CH, bool Alpha>
StatusCode cross(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, int32_t mask) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  crossRows<T, CH, Alpha>(reinterpret_cast<const uint8_t*>(pSrc), srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep,
                          roi.width, roi.height, mask == Mask3x3 ? 1 : 2);
  return StatusOk;
}

// The weighted-centre median of effective weight w (1, 3, 5 or 7): the centre clamped to
// [n(m - w), n(m)] of its eight sorted neighbours, m = (9 + w) / 2, which is the m-th of the eight
// neighbours and w copies of the centre.
void weightedRows(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, intptr_t w, intptr_t h, int32_t wt) {
  const int m = (9 + wt) / 2, lo = m - wt - 1, hi = m - 1;  // 0-based ranks of the bounds
  for (intptr_t y = 0; y < h; ++y) {
    const uint8_t *a = rowAt(src, ss, y - 1), *b = rowAt(src, ss, y), *c = rowAt(src, ss, y + 1);
    uint8_t* d = rowAt(dst, ds, y);
    for (intptr_t x = 0; x < w; ++x) {
      uint8_t n[8] = {a[x - 1], a[x], a[x + 1], b[x - 1], b[x + 1], c[x - 1], c[x], c[x + 1]};
      for (int i = 1; i < 8; ++i) {
        const uint8_t v = n[i];
        int j = i;
        for (; j > 0 && n[j - 1] > v; --j) n[j] = n[j - 1];
        n[j] = v;
      }
      d[x] = mx(n[lo], mn(b[x], n[hi]));
    }
  }
}

StatusCode weighted(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep, Size2D roi, int32_t weight) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (weight < 1) return ErrCenterWeight;
  const bool even = !(weight & 1);
  const int32_t w = even ? weight - 1 : weight;
  if (w >= 9) {
    // The centre outweighs every neighbour: the region itself, without reading the frame.
    for (intptr_t y = 0; y < roi.height; ++y)
      memmove(rowAt(pDst, dstStep, y), rowAt(pSrc, srcStep, y), static_cast<size_t>(roi.width));
  } else {
    weightedRows(pSrc, srcStep, pDst, dstStep, roi.width, roi.height, w);
  }
  return even ? WarnEvenWeight : StatusOk;
}

StatusCode planes3(const uint8_t* const pSrc[3], int32_t srcStep, uint8_t* pDst, int32_t dstStep, Size2D roi) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (!pSrc[0] || !pSrc[1] || !pSrc[2]) return ErrNullPointer;
  using V = simd::Vec<uint8_t, simd::kIntBytes>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  const intptr_t w = roi.width;
  // Whole registers where the destination row is one of the source rows or apart from all three (then
  // each register reads only samples no earlier register wrote, as the per-pixel loop does); a row that
  // overlaps a source row at another offset goes pixel by pixel, the rest of a row too.
  auto apart = [w](const uint8_t* d, const uint8_t* s) {
    const uintptr_t u = reinterpret_cast<uintptr_t>(d), v = reinterpret_cast<uintptr_t>(s);
    return u == v || u + static_cast<uintptr_t>(w) <= v || v + static_cast<uintptr_t>(w) <= u;
  };
  // Once for the image where it can be decided at once: the destination's span apart from a plane's, or
  // the destination the plane itself at the same step.
  const intptr_t H = roi.height;
  auto span = [w, H](const uint8_t* p, int32_t step) {
    const uintptr_t u = reinterpret_cast<uintptr_t>(p), e = reinterpret_cast<uintptr_t>(rowAt(p, step, H - 1));
    return step >= 0 ? std::pair<uintptr_t, uintptr_t>{u, e + w} : std::pair<uintptr_t, uintptr_t>{e, u + w};
  };
  auto planeApart = [&](const uint8_t* s) {
    if (s == pDst && srcStep == dstStep) return true;
    const auto [d0, d1] = span(pDst, dstStep);
    const auto [s0, s1] = span(s, srcStep);
    return d1 <= s0 || s1 <= d0;
  };
  const bool whole = planeApart(pSrc[0]) && planeApart(pSrc[1]) && planeApart(pSrc[2]);
  for (intptr_t y = 0; y < roi.height; ++y) {
    const uint8_t *a = rowAt(pSrc[0], srcStep, y), *b = rowAt(pSrc[1], srcStep, y), *c = rowAt(pSrc[2], srcStep, y);
    uint8_t* d = rowAt(pDst, dstStep, y);
    intptr_t x = 0;
    if (whole || (apart(d, a) && apart(d, b) && apart(d, c))) {
      for (; x + N <= w; x += N) {
        const V u = simd::load<V>(a + x), v = simd::load<V>(b + x), t = simd::load<V>(c + x);
        simd::store(d + x, simd::maxOf(simd::minOf(u, v), simd::minOf(simd::maxOf(u, v), t)));
      }
    }
    for (; x < w; ++x) {
      const uint8_t u = a[x], v = b[x];
      d[x] = mx(mn(u, v), mn(mx(u, v), c[x]));
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_CROSS(T, L, CH, ALPHA)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiFilterMedianCross_##T##_##L##R)(const Wyq##T* pSrc, int32_t srcStep,         \
                                                                  Wyq##T* pDst, int32_t dstStep, Size2D roiSize, \
                                                                  MaskCode mask) {                              \
    return ::wyq::WYQ_CODE::image::filter::rank::cross<Wyq##T, CH, ALPHA>(pSrc, srcStep, pDst, dstStep, roiSize, \
                                                                          mask);                                \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiFilterMedianCross_##T##_##L##R);
#define WYQ_CROSS_LAYOUTS(T) WYQ_CROSS(T, C1, 1, false) WYQ_CROSS(T, C3, 3, false) WYQ_CROSS(T, AC4, 4, true)
WYQ_CROSS_LAYOUTS(8u)
WYQ_CROSS_LAYOUTS(16s)
WYQ_CROSS_LAYOUTS(16u)

extern "C" StatusCode WYQ_FN(wyqiFilterMedianWeightedCenter3x3_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep,
                                                                       Wyq8u* pDst, int32_t dstStep,
                                                                       Size2D roiSize, int32_t weight) {
  return ::wyq::WYQ_CODE::image::filter::rank::weighted(pSrc, srcStep, pDst, dstStep, roiSize, weight);
}
WYQ_CHECK_SIGNATURE(wyqiFilterMedianWeightedCenter3x3_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiMedian_8u_P3C1R)(const Wyq8u* const pSrc[3], int32_t srcStep, Wyq8u* pDst,
                                                  int32_t dstStep, Size2D roiSize) {
  return ::wyq::WYQ_CODE::image::filter::rank::planes3(pSrc, srcStep, pDst, dstStep, roiSize);
}
WYQ_CHECK_SIGNATURE(wyqiMedian_8u_P3C1R);
