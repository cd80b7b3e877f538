// The colour (vector) median of three-channel images, without border: each output is the pixel of its
// 3x3 or 5x5 window (read from the caller's memory) whose L1 colour distances to all the window's pixels
// add up least, the lowest row-major window index winning ties; its three colour elements are copied bit
// for bit (AC4 keeps the destination's fourth element, and the source's never enters a distance).
//
// Each pixel keeps its total distance to each column of the window; a column entering the window adds
// one total to every pixel and its pixels' totals to the other columns, and a pixel's sum is its totals
// over the window's columns, added left to right. 8u and 16s are exact integers (16s differences up to
// 65535). 32f forms each distance and each column total in extended precision, stores the totals in
// single precision, and adds a sum's totals in extended precision rounded once: a pixel that has left the
// window no longer takes part in any sum, so an infinite or huge channel cannot decide windows it is not
// in. The least sum is the smallest that is not NaN (index 0 when all are NaN). Rows lie at the byte
// steps as passed.
#include <string.h>

#include "image/filter/rank/rank.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {
namespace {

template <class T>
struct ColorAcc;
template <>
struct ColorAcc<Wyq8u> {
  using Total = int32_t;  // column totals: at most 5 x 765
  using Wide = int32_t;   // sums: at most 24 x 765
  static Wide dist(const Wyq8u* p, const Wyq8u* q) {
    int32_t s = 0;
    for (int c = 0; c < 3; ++c) s += p[c] > q[c] ? p[c] - q[c] : q[c] - p[c];
    return s;
  }
  static Total store(Wide v) { return v; }
  static bool less(Total a, Total b) { return a < b; }
  static bool isNaN(Total) { return false; }
};
template <>
struct ColorAcc<Wyq16s> {
  using Total = int32_t;  // at most 5 x 196605
  using Wide = int32_t;   // at most 24 x 196605
  static Wide dist(const Wyq16s* p, const Wyq16s* q) {
    int32_t s = 0;
    for (int c = 0; c < 3; ++c) {
      const int32_t d = static_cast<int32_t>(p[c]) - q[c];
      s += d < 0 ? -d : d;
    }
    return s;
  }
  static Total store(Wide v) { return v; }
  static bool less(Total a, Total b) { return a < b; }
  static bool isNaN(Total) { return false; }
};
template <>
struct ColorAcc<Wyq32f> {
  using Total = float;
  using Wide = long double;
  static float absf(float v) {
    uint32_t b;
    memcpy(&b, &v, 4);
    b &= 0x7FFFFFFFu;
    memcpy(&v, &b, 4);
    return v;
  }
  static Wide dist(const Wyq32f* p, const Wyq32f* q) {
    Wide s = absf(p[0] - q[0]);
    s += absf(p[1] - q[1]);
    s += absf(p[2] - q[2]);
    return s;
  }
  static Total store(Wide v) { return static_cast<float>(v); }
  static bool less(Total a, Total b) { return a < b; }
  static bool isNaN(Total v) { return v != v; }
};

template <class T, int CH, int K>
void colorRows(const uint8_t* origin, intptr_t ss, uint8_t* dst, intptr_t ds, intptr_t w, intptr_t h) {
  using A = ColorAcc<T>;
  using Total = typename A::Total;
  using Wide = typename A::Wide;
  constexpr intptr_t P = CH * sizeof(T);
  T px[K][K][3];             // [column slot][row] colour of the window's pixels
  Total tot[K][K][K];        // [column slot][row][column slot] a pixel's total distance to a column
  auto load = [&](const uint8_t* col, int slot) {
    for (int j = 0; j < K; ++j) memcpy(px[slot][j], rowAt(col, ss, j), 3 * sizeof(T));
  };
  auto total = [&](int q, int j, int c) {
    Wide s = A::dist(px[q][j], px[c][0]);
    for (int i = 1; i < K; ++i) s += A::dist(px[q][j], px[c][i]);
    tot[q][j][c] = A::store(s);
  };
  for (intptr_t y = 0; y < h; ++y) {
    const uint8_t* row = rowAt(origin, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    for (int c = 0; c < K; ++c) load(row + c * P, c);
    for (int q = 0; q < K; ++q)
      for (int j = 0; j < K; ++j)
        for (int c = 0; c < K; ++c) total(q, j, c);
    for (intptr_t x = 0; x < w; ++x) {
      if (x > 0) {
        // Column x + K - 1 enters the slot of column x - 1.
        const int sN = static_cast<int>((x + K - 1) % K);
        load(row + (x + K - 1) * P, sN);
        for (int q = 0; q < K; ++q)
          for (int j = 0; j < K; ++j)
            if (q == sN)
              for (int c = 0; c < K; ++c) total(q, j, c);
            else
              total(q, j, sN);
      }
      const int first = static_cast<int>(x % K);  // slot of the window's leftmost column
      int bestQ = first, bestJ = 0;
      bool found = false;
      Total best{};
      for (int j = 0; j < K; ++j)
        for (int i = 0; i < K; ++i) {
          const int q = (first + i) % K;
          Wide s = tot[q][j][first];
          for (int c = 1; c < K; ++c) s += tot[q][j][(first + c) % K];
          const Total v = A::store(s);
          if (A::isNaN(v)) continue;
          if (!found || A::less(v, best)) {
            found = true;
            best = v;
            bestQ = q;
            bestJ = j;
          }
        }
      memcpy(d + x * P, px[bestQ][bestJ], 3 * sizeof(T));
    }
  }
}

template <class T, int CH>
StatusCode color(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, int32_t mask) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (mask != Mask3x3 && mask != Mask5x5) return ErrMaskSize;
  const intptr_t k = mask == Mask3x3 ? 1 : 2;
  const uint8_t* origin = advance(rowAt(reinterpret_cast<const uint8_t*>(pSrc), srcStep, -k),
                                  -k * CH * static_cast<intptr_t>(sizeof(T)));
  uint8_t* dst = reinterpret_cast<uint8_t*>(pDst);
  if (k == 1) colorRows<T, CH, 3>(origin, srcStep, dst, dstStep, roi.width, roi.height);
  else colorRows<T, CH, 5>(origin, srcStep, dst, dstStep, roi.width, roi.height);
  return StatusOk;
}

}  // namespace
}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#define WYQ_COLOR(T, L, CH)                                                                                    \
  extern "C" StatusCode WYQ_FN(wyqiFilterMedianColor_##T##_##L##R)(const Wyq##T* pSrc, int32_t srcStep,         \
                                                                  Wyq##T* pDst, int32_t dstStep, Size2D roiSize, \
                                                                  MaskCode mask) {                              \
    return ::wyq::WYQ_CODE::image::filter::rank::color<Wyq##T, CH>(pSrc, srcStep, pDst, dstStep, roiSize, mask); \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiFilterMedianColor_##T##_##L##R);
WYQ_COLOR(8u, C3, 3)
WYQ_COLOR(8u, AC4, 4)
WYQ_COLOR(16s, C3, 3)
WYQ_COLOR(16s, AC4, 4)
WYQ_COLOR(32f, C3, 3)
WYQ_COLOR(32f, AC4, 4)
