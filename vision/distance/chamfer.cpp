// Integer chamfer distance transforms (3x3 and 5x5 masks, 16-bit and 8-bit maps) and the standard metric
// queries. One engine serves both maps: the 8-bit result is the 16-bit result capped at 255, and running
// the passes with the cap 255 gives exactly that, since min(cap, min(cap, u) + a) = min(cap, u + a) for
// every step cost a >= 0.
//
// Candidates are formed in int64: a stored value is at most 65535 and a step cost (doubled metrics
// included) below 2^33, so no sum wraps for any positive int32 metric.
//
// The destination holds the distances during the passes. The forward passes read the source pixel before
// writing the destination pixel at the same place and read only destination values elsewhere, so source
// and destination may be one image (the in-place forms).
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace distance {
namespace {

template <typename T>
struct Map {
  const uint8_t* src;
  int32_t srcStep;
  T* dst;
  int32_t dstStep;
  int32_t W, H;
  int64_t cap;

  bool zero(int32_t x, int32_t y) const { return src[static_cast<intptr_t>(y) * srcStep + x] == 0; }
  T* row(int32_t y) const {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * dstStep);
  }
  int64_t at(int32_t x, int32_t y) const { return row(y)[x]; }
  void set(int32_t x, int32_t y, int64_t v) const { row(y)[x] = static_cast<T>(v < cap ? v : cap); }
  bool inside(int32_t x, int32_t y) const { return x >= 0 && x < W && y >= 0 && y < H; }
  // best = min(best, d(x + dx, y + dy) + cost) when the neighbour lies in the region.
  void cand(int64_t& best, int32_t x, int32_t y, int32_t dx, int32_t dy, int64_t cost) const {
    if (!inside(x + dx, y + dy)) return;
    const int64_t v = at(x + dx, y + dy) + cost;
    if (v < best) best = v;
  }
};

// ---- 3x3 ----
// Cases: width 1 is a column (no diagonal neighbour exists); b >= 2a drops the diagonals (four neighbours);
// otherwise eight neighbours, and with b < a (width and height >= 2) the last row also sees the pixel two
// apart at 2b, which stands for the zigzag through the row above that the passes would otherwise miss.
template <typename T>
void chamfer3Rows(const Map<T>& m, int64_t a, int64_t b);

template <typename T>
void chamfer3(const Map<T>& m, int64_t a, int64_t b) {
  const bool diag = m.W > 1 && b < 2 * a;
  const bool lastRow = diag && b < a && m.H >= 2;
  if (!lastRow) return chamfer3Rows(m, a, b);
  const int64_t skip = lastRow ? b : a;
  const int32_t L = m.H - 1;
  for (int32_t y = 0; y < m.H; ++y)
    for (int32_t x = 0; x < m.W; ++x) {
      if (m.zero(x, y)) { m.set(x, y, 0); continue; }
      int64_t best = m.cap;
      m.cand(best, x, y, -1, 0, a);
      m.cand(best, x, y, 0, -1, a);
      if (diag) m.cand(best, x, y, -1, -1, b), m.cand(best, x, y, 1, -1, b);
      if (lastRow && y == L) m.cand(best, x, y, -2, 0, 2 * b);
      m.set(x, y, best);
    }
  for (int32_t y = L; y >= 0; --y)
    for (int32_t x = m.W - 1; x >= 0; --x) {
      int64_t best = m.at(x, y);
      if (best <= skip) continue;
      m.cand(best, x, y, 1, 0, a);
      m.cand(best, x, y, 0, 1, a);
      if (diag) m.cand(best, x, y, 1, 1, b), m.cand(best, x, y, -1, 1, b);
      if (lastRow && y == L) m.cand(best, x, y, 2, 0, 2 * b);
      m.set(x, y, best);
    }
}

// The same 3x3 transform without the last-row rule, a row at a time. A forward row takes first, for every
// pixel, the least of its candidates from the row above (0 for a zero pixel), in vector lanes across the
// row, then the chain from the left, d(x) = min(d(x), d(x - 1) + a), pixel by pixel; a backward row the
// least of its value and its candidates from the row below, then the chain from the right. That is the
// pixel rule split by operand: the row above or below is final when the row starts. Costs are clamped to
// the cap (saturating lane adds): for stored values v in 0..cap, min(cap, v + a) = min(cap, v + min(a, cap)),
// and a chain value min(d(x), d(x -+ 1) + a) never exceeds d(x) <= cap. The vector step reads the source
// pixels before it writes the destination pixels at the same places, as the pixel rule does.
template <typename T>
void chamfer3Rows(const Map<T>& m, int64_t a64, int64_t b64) {
  using V = simd::Vec<T, simd::kIntBytes>;
  constexpr int32_t kN = simd::kIntBytes / static_cast<int32_t>(sizeof(T));
  const int32_t W = m.W, H = m.H, cap = static_cast<int32_t>(m.cap);
  const bool diag = W > 1 && b64 < 2 * a64;
  const int32_t a = static_cast<int32_t>(a64 < cap ? a64 : cap), b = static_cast<int32_t>(b64 < cap ? b64 : cap);
  const V va = simd::splat<V>(static_cast<T>(a)), vb = simd::splat<V>(static_cast<T>(b));
  auto lo = [](int32_t x, int32_t y) { return x < y ? x : y; };
  // The least of own (cap or the forward value) and the candidates from row n at column x.
  auto across = [&](const T* n, int32_t x, int32_t own) {
    int32_t v = lo(own, n[x] + a);
    if (diag && x > 0) v = lo(v, n[x - 1] + b);
    if (diag && x < W - 1) v = lo(v, n[x + 1] + b);
    return v;
  };
  // Columns 1 .. W - 2 of a row in vector lanes: forward (s, the source row, gives the zero pixels; the own
  // value is the cap) or backward (the own value is the forward result); n is the row above or below.
  // Returns the first column left to the pixel rule.
  auto vectorSpan = [&](auto forward, T* d, const T* n, const uint8_t* s) {
    (void)s;  // read by the forward rows only
    int32_t x = 1;
    for (; x + kN <= W - 1; x += kN) {
      V own;
      if constexpr (decltype(forward)::value) own = simd::splat<V>(static_cast<T>(cap));
      else own = simd::load<V>(d + x);
      V v = simd::minOf(simd::addSat(simd::load<V>(n + x), va), own);
      if (diag) v = simd::minOf(v, simd::addSat(simd::minOf(simd::load<V>(n + x - 1), simd::load<V>(n + x + 1)), vb));
      if constexpr (decltype(forward)::value) {
        V z;
        if constexpr (sizeof(T) == 1) z = simd::load<V>(s + x);
        else z = simd::loadWiden<V, uint8_t>(s + x);
        v = z == V{} ? V{} : v;
      }
      simd::store(d + x, v);
    }
    return x;
  };
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* s = m.src + static_cast<intptr_t>(y) * m.srcStep;
    T* d = m.row(y);
    if (y == 0) {
      for (int32_t x = 0; x < W; ++x) d[x] = static_cast<T>(s[x] == 0 ? 0 : cap);
    } else {
      const T* up = m.row(y - 1);
      d[0] = static_cast<T>(s[0] == 0 ? 0 : across(up, 0, cap));
      for (int32_t x = W > 1 ? vectorSpan(std::true_type{}, d, up, s) : 1; x < W; ++x)
        d[x] = static_cast<T>(s[x] == 0 ? 0 : across(up, x, cap));
    }
    for (int32_t x = 1, left = d[0]; x < W; ++x) d[x] = static_cast<T>(left = lo(d[x], left + a));
  }
  for (int32_t y = H - 1; y >= 0; --y) {
    T* d = m.row(y);
    if (y < H - 1) {
      const T* down = m.row(y + 1);
      d[0] = static_cast<T>(across(down, 0, d[0]));
      for (int32_t x = W > 1 ? vectorSpan(std::false_type{}, d, down, nullptr) : 1; x < W; ++x)
        d[x] = static_cast<T>(across(down, x, d[x]));
    }
    for (int32_t x = W - 2, right = d[W - 1]; x >= 0; --x) d[x] = static_cast<T>(right = lo(d[x], right + a));
  }
}

// ---- 5x5 ----
// Cost of an offset of the 5x5 window by its class; costs[] = orthogonal, two orthogonal, diagonal, two
// diagonal, knight.
inline int64_t classCost(int32_t dx, int32_t dy, const int64_t* costs) {
  const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  if (ax + ay == 1) return costs[0];
  if (ax + ay == 2 && (ax == 0 || ay == 0)) return costs[1];
  if (ax == 1 && ay == 1) return costs[2];
  if (ax == 2 && ay == 2) return costs[3];
  return costs[4];
}

// Offsets before the centre in raster order (rows top to bottom, each left to right) or, with columns, in
// column order (columns left to right, each top to bottom). The following half is the negation.
inline bool precedes(int32_t dx, int32_t dy, bool columns) {
  return columns ? (dx < 0 || (dx == 0 && dy < 0)) : (dy < 0 || (dy == 0 && dx < 0));
}

// Relaxes (x, y) over the 12-offset half mask; rows outside [y0, y1] are no candidates. 'over' may charge
// a different cost for a given offset (the b' exceptions of the effective-cost scheme); it returns -1 to
// keep the class cost. Returns true when the pixel was lowered.
template <typename T, typename Over>
bool relax12(const Map<T>& m, int32_t x, int32_t y, bool columns, bool forward, const int64_t* costs,
             int32_t y0, int32_t y1, Over over) {
  const int64_t v = m.at(x, y);
  int64_t best = v;
  for (int32_t dy = -2; dy <= 2; ++dy) {
    if (y + dy < y0 || y + dy > y1) continue;
    for (int32_t dx = -2; dx <= 2; ++dx) {
      if ((dx == 0 && dy == 0) || precedes(dx, dy, columns) != forward) continue;
      const int64_t o = over(dx, dy);
      m.cand(best, x, y, dx, dy, o >= 0 ? o : classCost(dx, dy, costs));
    }
  }
  if (best >= v) return false;
  m.set(x, y, best);
  return true;
}

template <typename T>
void initZeroCap(const Map<T>& m) {
  for (int32_t y = 0; y < m.H; ++y)
    for (int32_t x = 0; x < m.W; ++x) m.set(x, y, m.zero(x, y) ? 0 : m.cap);
}

template <typename T>
void chamfer5(const Map<T>& m, int64_t a, int64_t b, int64_t c) {
  const int64_t bp = b < 2 * a ? b : 2 * a;
  if (a + bp <= c) return chamfer3(m, a, b);  // the caller's b: the 3x3 transform caps it itself
  const int32_t W = m.W, H = m.H;
  const bool regular = a < bp && 2 * a < c && 3 * bp < 2 * c;
  auto none = [](int32_t, int32_t) -> int64_t { return -1; };

  if (regular) {
    // Two passes with the eight-neighbour half masks: the least chain cost for regular metrics.
    static constexpr int8_t kOff[8][2] = {{-1, 0}, {-2, -1}, {2, -1}, {-1, -1}, {1, -1}, {0, -1}, {-1, -2}, {1, -2}};
    const int64_t cost[8] = {a, c, c, bp, bp, a, c, c};
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        if (m.zero(x, y)) { m.set(x, y, 0); continue; }
        int64_t best = m.cap;
        for (int k = 0; k < 8; ++k) m.cand(best, x, y, kOff[k][0], kOff[k][1], cost[k]);
        m.set(x, y, best);
      }
    for (int32_t y = H - 1; y >= 0; --y)
      for (int32_t x = W - 1; x >= 0; --x) {
        int64_t best = m.at(x, y);
        if (best <= a) continue;
        for (int k = 0; k < 8; ++k) m.cand(best, x, y, -kOff[k][0], -kOff[k][1], cost[k]);
        m.set(x, y, best);
      }
    return;
  }

  if (W < 4 || H < 4) {
    // Irregular metrics on a narrow or low region: sweep pairs to the fixed point, the least chain cost.
    const int64_t costs[5] = {a, 2 * a, bp, 2 * bp, c};
    initZeroCap(m);
    const bool columns = W >= 4;
    for (bool lowered = true; lowered;) {
      lowered = false;
      if (columns) {
        for (int32_t x = 0; x < W; ++x)
          for (int32_t y = 0; y < H; ++y) lowered |= relax12(m, x, y, true, true, costs, 0, H - 1, none);
        for (int32_t x = W - 1; x >= 0; --x)
          for (int32_t y = H - 1; y >= 0; --y) lowered |= relax12(m, x, y, true, false, costs, 0, H - 1, none);
      } else {
        for (int32_t y = 0; y < H; ++y)
          for (int32_t x = 0; x < W; ++x) lowered |= relax12(m, x, y, false, true, costs, 0, H - 1, none);
        for (int32_t y = H - 1; y >= 0; --y)
          for (int32_t x = W - 1; x >= 0; --x) lowered |= relax12(m, x, y, false, false, costs, 0, H - 1, none);
      }
    }
    return;
  }

  // Effective-cost scheme: a forward pass, the bottom four rows to their fixed point, a backward pass.
  const int64_t a2 = a < 3 * c ? a : 3 * c;
  const int64_t d = bp < 2 * c ? bp : 2 * c;
  int64_t e = 2 * a2 < 2 * d ? 2 * a2 : 2 * d;
  if (2 * c < e) e = 2 * c;
  const int64_t f = 2 * d < c + a2 ? 2 * d : c + a2;
  int64_t t = a < d ? a : d;
  if (c < t) t = c;
  const int64_t costs[5] = {a2, e, d, f, c};

  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      if (m.zero(x, y)) { m.set(x, y, 0); continue; }
      m.set(x, y, m.cap);
      auto over = [&](int32_t dx, int32_t dy) -> int64_t {
        if (dy != -1) return -1;
        if (y == 1 && ((dx == -1 && x == 1) || (dx == 1 && x == W - 2))) return bp;
        if (y == H - 1 && ((dx == 1 && x == 0) || (dx == -1 && x == W - 1))) return bp;
        return -1;
      };
      relax12(m, x, y, false, true, costs, 0, H - 1, over);
    }

  const int32_t y0 = H - 4;
  for (bool lowered = true; lowered;) {
    lowered = false;
    for (int32_t x = 0; x < W; ++x)
      for (int32_t y = y0; y < H; ++y) {
        auto over = [&](int32_t dx, int32_t dy) -> int64_t {
          if (dx != -1) return -1;
          if (dy == -1 && x >= 2) return bp;
          if (dy == 1 && x == 1 && y == H - 2) return bp;
          return -1;
        };
        lowered |= relax12(m, x, y, true, true, costs, y0, H - 1, over);
      }
    for (int32_t x = W - 1; x >= 0; --x)
      for (int32_t y = H - 1; y >= y0; --y) {
        auto over = [&](int32_t dx, int32_t dy) -> int64_t {
          if (dx != 1) return -1;
          if (dy == -1) return bp;
          if (dy == 1 && x == W - 2 && y == H - 2) return bp;
          return -1;
        };
        lowered |= relax12(m, x, y, true, false, costs, y0, H - 1, over);
      }
  }

  for (int32_t y = H - 5; y >= 0; --y)
    for (int32_t x = W - 1; x >= 0; --x) {
      if (m.at(x, y) <= t) continue;
      auto over = [&](int32_t dx, int32_t dy) -> int64_t {
        if (y == 0 && dy == 1 && ((dx == 1 && x == 0) || (dx == -1 && x == W - 1))) return bp;
        return -1;
      };
      relax12(m, x, y, false, false, costs, 0, H - 1, over);
    }
}

template <typename T>
StatusCode run(const Wyq8u* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roi, const int32_t* pMetrics,
               int nMetrics) {
  if (!pSrc || !pDst || !pMetrics) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < roi.width) return ErrStep;
  if (static_cast<int64_t>(dstStep) < static_cast<int64_t>(sizeof(T)) * roi.width) return ErrStep;
  if (dstStep % static_cast<int32_t>(sizeof(T))) return ErrStepAlign;
  for (int i = 0; i < nMetrics; ++i)
    if (pMetrics[i] < 1) return ErrCoefficients;
  const Map<T> m{pSrc, srcStep, pDst, dstStep, roi.width, roi.height, sizeof(T) == 1 ? 255 : 65535};
  if (nMetrics == 2) chamfer3(m, pMetrics[0], pMetrics[1]);
  else chamfer5(m, pMetrics[0], pMetrics[1], pMetrics[2]);
  return StatusOk;
}

}  // namespace
}  // namespace distance
WYQ_NS_END

using namespace wyq::WYQ_CODE::distance;

extern "C" StatusCode WYQ_FN(wyqiGetDistanceTransformMask_32f)(int32_t kernelSize, int32_t norm, Wyq32f* pMetrics) {
  if (!pMetrics) return ErrNullPointer;
  if (kernelSize != 3 && kernelSize != 5) return ErrSize;
  if (norm < 0 || norm > 2) return ErrBadArgument;
  static constexpr float k3[3][2] = {{1.0f, 1.0f}, {1.0f, 2.0f}, {0.955f, 1.3693f}};
  static constexpr float k5[3][3] = {{1.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 3.0f}, {1.0f, 1.4f, 2.1969f}};
  if (kernelSize == 3) pMetrics[0] = k3[norm][0], pMetrics[1] = k3[norm][1];
  else pMetrics[0] = k5[norm][0], pMetrics[1] = k5[norm][1], pMetrics[2] = k5[norm][2];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetDistanceTransformMask_32f);

extern "C" StatusCode WYQ_FN(wyqiGetDistanceTransformMask_32s)(int32_t kernelSize, int32_t norm, Wyq32s* pMetrics) {
  if (!pMetrics) return ErrNullPointer;
  if (kernelSize != 3 && kernelSize != 5) return ErrSize;
  if (norm < 0 || norm > 2) return ErrBadArgument;
  static constexpr int32_t k3[3][2] = {{1, 1}, {1, 2}, {2, 3}};
  static constexpr int32_t k5[3][3] = {{1, 1, 2}, {1, 2, 3}, {5, 7, 11}};
  if (kernelSize == 3) pMetrics[0] = k3[norm][0], pMetrics[1] = k3[norm][1];
  else pMetrics[0] = k5[norm][0], pMetrics[1] = k5[norm][1], pMetrics[2] = k5[norm][2];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiGetDistanceTransformMask_32s);

// Mask code: ten times the size plus the norm; the remainder is tested first (truncating division, so a
// negative code has a non-positive remainder).
extern "C" StatusCode WYQ_FN(wyqiGetDistanceTransformMask)(int32_t maskType, Wyq32f* pMetrics) {
  const int32_t norm = maskType % 10;
  if (norm < 0 || norm > 2) return ErrBadArgument;
  return WYQ_FN(wyqiGetDistanceTransformMask_32f)(maskType / 10, norm, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiGetDistanceTransformMask);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_3x3_8u16u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst,
                                                                  int32_t dstStep, Size2D roiSize,
                                                                  const Wyq32s* pMetrics) {
  return run(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics, 2);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_3x3_8u16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_5x5_8u16u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16u* pDst,
                                                                  int32_t dstStep, Size2D roiSize,
                                                                  const Wyq32s* pMetrics) {
  return run(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics, 3);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_5x5_8u16u_C1R);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_3x3_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                               int32_t dstStep, Size2D roiSize,
                                                               const Wyq32s* pMetrics) {
  return run(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics, 2);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_3x3_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_5x5_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                               int32_t dstStep, Size2D roiSize,
                                                               const Wyq32s* pMetrics) {
  return run(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics, 3);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_5x5_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_3x3_8u_C1IR)(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize,
                                                                const Wyq32s* pMetrics) {
  return WYQ_FN(wyqiDistanceTransform_3x3_8u_C1R)(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_3x3_8u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_5x5_8u_C1IR)(Wyq8u* pSrcDst, int32_t srcDstStep, Size2D roiSize,
                                                                const Wyq32s* pMetrics) {
  return WYQ_FN(wyqiDistanceTransform_5x5_8u_C1R)(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_5x5_8u_C1IR);
