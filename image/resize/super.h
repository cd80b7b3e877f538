// Super-sampling (area-averaging) resize: the period tables, the accumulator layout of a tile and the
// table-driven kernels every ratio runs.
//
// A tile is reduced one vertical period at a time: the source rows of the period are added, weighted by
// their row overlaps, into one single-precision accumulator row per destination row, then each row is
// reduced horizontally by the column overlaps and multiplied by the scale that turns the area sums into
// means. Every pixel uses the taps of its position in the period whatever tile it falls in, so any tiling
// of a destination gives the one-tile image.
#ifndef WYQ_IMAGE_RESIZE_SUPER_H
#define WYQ_IMAGE_RESIZE_SUPER_H

#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// One period of a reduced axis (srcPeriod > dstPeriod >= 1, taps from superTaps): per destination pixel
// `taps` source indices relative to the period, non-decreasing, and the overlaps in source pixels; fillers
// carry weight 0 and repeat the last index.
void ownSuperKernel(int32_t srcPeriod, int32_t dstPeriod, uint32_t taps, int32_t* index, float* weights);
StatusCode owniResizeSuperInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                               int32_t dataType, int32_t tag, void* pSpec);

namespace super {

// How the column products of one pixel are added: C1 sums even and odd taps apart (left to right for
// exactly four taps), the height-preserving C1 pass uses the even-odd split for every tap count, three and
// four channels add strictly left to right.
enum class Sum { OneChannel, EvenOdd, LeftToRight };

template <class T>
inline float widen(T v) { return static_cast<float>(v); }

template <class T>
inline T store(float v) {
  if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
    return v;
  } else {
    // The float-to-int conversion of the current rounding mode; NaN and out-of-range give the lowest
    // int32 and so the lower bound.
    const int32_t r = simd::toInt32(v);
    constexpr int32_t lo = static_cast<T>(-1) < 0 ? -32768 : 0;
    constexpr int32_t hi = sizeof(T) == 1 ? 255 : static_cast<T>(-1) < 0 ? 32767 : 65535;
    return static_cast<T>(r < lo ? lo : r > hi ? hi : r);
  }
}

// Adds the row taps [first, end) of one vertical period into the accumulator rows; row 0 belongs to the
// first tap's destination row. A zero weight skips its source row unread; a weight of 1 adds unchanged.
// `period` is the period's first source row at the tile's first column; offsets are formed at pointer
// width so that sources past 2 GiB are addressed correctly.
template <class T>
void vsum(const uint8_t* period, intptr_t srcStep, size_t count, int32_t tv, uint32_t first, uint32_t end,
          const int32_t* rowOff, const float* rowW, float* const* accRows) {
  // Float lanes of the integer registers' width, so that the widening of 8- and 16-bit elements stays in
  // one register per lane group in every build.
  using VW = simd::Vec<float, simd::kIntBytes>;
  using VI = simd::Vec<int32_t, simd::kIntBytes>;
  constexpr size_t L = simd::Lanes<VW>::kN;
  for (uint32_t k = first; k < end; ++k) {
    const float w = rowW[k];
    if (w == 0.0f) continue;
    float* __restrict a = accRows[(k - first) / static_cast<uint32_t>(tv)];
    const T* __restrict s = reinterpret_cast<const T*>(period + static_cast<intptr_t>(rowOff[k]) * srcStep);
    auto lanes = [&](size_t j) {
      if constexpr (sizeof(T) == 4) return simd::load<VW>(s + j);
      else return simd::toFloat(simd::loadWiden<VI, T>(s + j));
    };
    size_t j = 0;
    if (w == 1.0f) {
      for (; j + L <= count; j += L) simd::store(a + j, simd::load<VW>(a + j) + lanes(j));
      for (; j < count; ++j) a[j] = a[j] + widen(s[j]);
    } else {
      const VW wv = simd::splat<VW>(w);
      for (; j + L <= count; j += L) simd::store(a + j, lanes(j) * wv + simd::load<VW>(a + j));
      for (; j < count; ++j) a[j] = widen(s[j]) * w + a[j];
    }
  }
}

// n scaled sums to elements of T: the conversion of store() a register at a time (the packs saturate as
// the clamp does, and the conversion's 0x80000000 for NaN and out-of-range sums gives the lower bound).
template <class T>
void storeRow(const float* f, T* d, size_t n) {
  size_t j = 0;
  if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
    for (; j < n; ++j) d[j] = f[j];
  } else {
    using VW = simd::Vec<float, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int L = simd::Lanes<VW>::kN;
    constexpr int K = 16 / (L * static_cast<int>(sizeof(T))) > 0 ? 16 / (L * static_cast<int>(sizeof(T))) : 1;
    for (; j + K * L <= n; j += K * L) {
      simd::Pack<VI, K> x;
      for (int k = 0; k < K; ++k) x.v[k] = simd::toInt32(simd::load<VW>(f + j + k * L));
      simd::storeNarrowSat<T>(d + j, x);
    }
    for (; j < n; ++j) d[j] = store<T>(f[j]);
  }
}

template <int C, Sum R>
inline void pixelSums(const float* acc, intptr_t base, const int32_t* off, const float* wt, uint32_t t, float* s) {
  for (int ch = 0; ch < C; ++ch) {
    auto p = [&](uint32_t k) { return acc[(base + off[k]) * C + ch] * wt[k]; };
    float sum;
    if (R == Sum::LeftToRight) {
      sum = 0.0f;
      for (uint32_t k = 0; k < t; ++k) sum = sum + p(k);
    } else if (R == Sum::OneChannel && t == 4) {
      sum = ((p(0) + p(1)) + p(2)) + p(3);
    } else {
      float e = 0.0f, o = 0.0f;
      const uint32_t pairs = t / 2;
      for (uint32_t k = 0; k < pairs; ++k) {
        e = e + p(2 * k);
        o = o + p(2 * k + 1);
      }
      sum = e + o;
      if (t & 1) sum = sum + p(t - 1);
    }
    s[ch] = sum;
  }
}

// Geometry of one tile as the kernel reads it.
struct Geometry {
  const uint8_t* src;  // source pixel (A, srcY0)
  intptr_t srcStep;
  uint32_t srcY0;      // first source row the tile reads
  uint32_t A, S;       // first source column and column count
  uint8_t* dst;
  intptr_t dstStep;
  uint32_t X0, Y0, W, H;
  uint32_t nv, hv, tv, n, h, t;
  float scale;
  const int32_t *rowOff, *colOff;
  const float *rowW, *colW;
  float* acc;
  float* const* accRows;
  intptr_t accLen;
};

// The period tables of both axes into g (the tap counts from superTaps).
inline void setAxes(Geometry& g, const ResizeAxis& ax, const ResizeAxis& ay) {
  g.nv = static_cast<uint32_t>(ay.dstPeriod);
  g.hv = static_cast<uint32_t>(ay.srcPeriod);
  g.tv = static_cast<uint32_t>(superTaps(ay));
  g.n = static_cast<uint32_t>(ax.dstPeriod);
  g.h = static_cast<uint32_t>(ax.srcPeriod);
  g.t = static_cast<uint32_t>(superTaps(ax));
  g.rowOff = ay.firstIndex;
  g.colOff = ax.firstIndex;
  g.rowW = ay.weights32f;
  g.colW = ax.weights32f;
}

// Pixels j0 .. j1 - 1 of the period whose first column is `base` (relative to the accumulator row's
// first element, so negative for a partial first period), driven by the column tables.
template <class T, int C, Sum R>
inline T* tablePixels(const Geometry& g, const float* a, uint32_t j0, uint32_t j1, intptr_t base, T* d) {
  for (uint32_t j = j0; j < j1; ++j) {
    float s[C];
    pixelSums<C, R>(a, base, g.colOff + j * g.t, g.colW + j * g.t, g.t, s);
    for (int ch = 0; ch < C; ++ch) d[ch] = store<T>(s[ch] * g.scale);
    d += C;
  }
  return d;
}

// The whole horizontal periods of a row by the tables: `count` periods from the one at `base`.
template <class T, int C, Sum R>
struct TableRow {
  static T* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) {
    for (uint32_t k = 0; k < count; ++k, base += g.h) d = tablePixels<T, C, R>(g, a, 0, g.n, base, d);
    return d;
  }
};

// The vertical walk and the horizontal reduction every kernel shares; Row reduces the whole horizontal
// periods of a row (the partial ones at either end always take the table-driven pixels, which a Row must
// match bit for bit). A 1:1 column axis (n = h = 1) stores each accumulator element scaled, which is what
// one tap of weight 1 per pixel gives.
template <class T, int C, Sum R, class Row = TableRow<T, C, R>>
void reduce(const Geometry& g) {
  const uint32_t yEnd = g.Y0 + g.H;
  const size_t count = static_cast<size_t>(g.S) * C;
  const uint8_t* period =
      g.src + (static_cast<intptr_t>(g.Y0 / g.nv) * static_cast<intptr_t>(g.hv) - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
  uint8_t* drow = g.dst;
  const uint32_t w = g.A + g.S;
  const uint32_t up = (g.A + g.h - 1) / g.h * g.h;
  const uint32_t v = w < up ? w : up;
  const uint32_t down = w / g.h * g.h;
  const uint32_t B = v > down ? v : down;
  const uint32_t x0 = g.X0 % g.n;
  uint32_t xe = (g.X0 + g.W) % g.n;
  if (xe == 0) xe = g.n;
  for (uint32_t y = g.Y0; y < yEnd;) {
    for (intptr_t i = 0; i < g.accLen; ++i) g.acc[i] = 0.0f;
    const uint32_t F = y % g.nv, next = y + g.nv - F;
    const uint32_t G = yEnd < next ? yEnd % g.nv : g.nv;
    vsum<T>(period, g.srcStep, count, static_cast<int32_t>(g.tv), g.tv * F, g.tv * G, g.rowOff, g.rowW, g.accRows);
    for (uint32_t i = 0; i < G - F; ++i, drow += g.dstStep) {
      const float* a = g.accRows[i];
      T* d = reinterpret_cast<T*>(drow);
      if (g.n == 1 && g.h == 1) {
        for (size_t j = 0; j < count; ++j) d[j] = store<T>(a[j] * g.scale);
        continue;
      }
      if (g.A < v) d = tablePixels<T, C, R>(g, a, x0, v < w ? g.n : xe, -static_cast<intptr_t>(g.A % g.h), d);
      if (v < B) d = Row::whole(g, a, static_cast<intptr_t>(v - g.A), (B - v) / g.h, d);
      if (B < w) tablePixels<T, C, R>(g, a, 0, xe, static_cast<intptr_t>(B - g.A), d);
    }
    period += static_cast<intptr_t>(g.hv) * g.srcStep;
    y = next;
  }
}

// The kernel of the tile: a fixed-ratio one where the ratio has one, else the table-driven one. Defined,
// with the fixed-ratio kernels, in super_fixed.h.
template <class T, int C, Sum R>
void dispatch(const Geometry& g);

}  // namespace super

// One super-sampling tile (already clipped by the entry): 0, or the copy's status when neither axis
// changes.
template <class T, int C>
StatusCode owniResizeSuper(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, const Tile& tile,
                           const void* pSpec, void* pBuffer);

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
