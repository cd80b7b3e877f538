// Four- and six-tap resize (cubic, two- and three-lobe Lanczos): the weight builders, the row and column
// passes, the inner kernels that walk the destination rows filtering each source row once, the border
// strips that replicate the edge pixels, and the tile drivers. Single precision for 8u, 16u, 16s and 32f,
// 14-bit fixed point for 8u. The antialiasing resize and the warp's scale-and-shift path call the passes
// and inner kernels directly.
//
// Order of additions (single precision, no fused multiply-add), tn = weight n × tap n:
//   four taps:  rows, 1 channel (t0 + t1) + (t2 + t3); 2 channels (t0 + t2) + (t1 + t3);
//               3 and 4 channels (t1 + t2) + (t3 + t0); columns (t0 + t1) + (t2 + t3);
//   six taps:   rows, 1 channel ((t0 + t4) + (t1 + t5)) + (t2 + t3); 2 channels (t4 + (t0 + t2)) +
//               (t5 + (t1 + t3)); 3 and 4 channels (t4 + t5) + ((t0 + t1) + (t2 + t3));
//               columns (t4 + t5) + ((t0 + t1) + (t2 + t3)).
// Every pixel of a row uses its row's order whatever the tile width, and the border strips compute each
// pixel as the inner kernel would on the edge-replicated source, so tilings agree bit for bit.
//
// Integer results: the float sum saturated by value to the type's range (NaN to its lowest value), then
// converted in the current rounding mode. Fixed point: rows (Σ w·p + 128) >> 8 kept as int16, columns
// (Σ w·r + 2^19) >> 20 clamped to 0 … 255, sums in wrapping 32-bit arithmetic.
//
// Indices count from the source pixel at the tile's source origin: yIndex per destination row (the
// centre tap's row), xIndex per destination column (the centre tap's element offset, column times
// channels); steps are in elements. Taps are centre − (K/2 − 1) … centre + K/2.
#ifndef WYQ_IMAGE_RESIZE_CUBIC_H
#define WYQ_IMAGE_RESIZE_CUBIC_H

#include <xmmintrin.h>
#include <emmintrin.h>

#include <limits>
#include <type_traits>

#include "image/resize/cubic_vec.h"
#include "image/resize/resize.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// ---- window tables and weight builders ------------------------------------------------------------------

extern const float tblL2[404];  // sinc(k/200)·sinc(k/400), k = 0 … 400, then zeros
extern const float tblL3[304];  // sinc(k/100)·sinc(k/300), k = 0 … 299, then zeros

// Four weights per fraction t for the taps at distances 1 + t, t, 1 − t, 2 − t (six for three lobes:
// 2 + t … 3 − t). The cubic ones are not normalised; the Lanczos ones are divided by their sum.
void ownCubicKernel0(const float* fractions, float B, float C, uint32_t count, float* weights);
void ownCubicKernel1(const float* fractions, uint32_t count, float* weights);  // B = 0, C = 1/2
void ownCubicKernel2(const float* fractions, uint32_t count, float* weights);  // B = 1, C = 0
void ownCubicKernel3(const float* fractions, uint32_t count, float* weights);  // B = 1/2, C = 3/10
void ownCubicKernel0_Q14(const float* fractions, float B, float C, uint32_t count, int16_t* weights);
void ownLanczosKernel2(const float* fractions, uint32_t count, float* weights);
void ownLanczosKernel3(const float* fractions, uint32_t count, float* weights);
void ownLanczosKernel2_Q14(const float* fractions, uint32_t count, int16_t* weights);
void ownLanczosKernel3_Q14(const float* fractions, uint32_t count, int16_t* weights);
// The (B, C) cubic at distance d >= 0, in double, rounded to single.
float cubicWindow(double d, double B, double C);

// Antialiasing groups of 2h weights per fraction t (double) for a reduction of `scale` (0 < scale <= 1):
// the window at the stretched distances |(1 - h - t + j)·scale| times scale, divided by the group's sum.
// The Lanczos windows evaluate their sines directly. In groups of 8 or more weights those that fall into
// 16-byte-aligned blocks of four (by address; the tables start on 32-byte boundaries) are multiplied by
// the refined reciprocal estimate of the sum, the others divided exactly.
void ownLinearKernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale);
void ownCubicKernelAA(const double* fractions, float B, float C, uint32_t count, float* weights, int32_t halfWidth,
                      double scale);
void ownLanczos2KernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale);
void ownLanczos3KernelAA(const double* fractions, uint32_t count, float* weights, int32_t halfWidth, double scale);

// A float weight to Q14: × 16384 in single precision, + 1e-7 in double, truncated; the low 16 bits of
// the truncation as the vector conversion gives it (NaN and values beyond int32 become 0x80000000).
inline int16_t toQ14(float w) {
  const double d = static_cast<double>(w * 16384.0f) + 1e-7;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(_mm_cvttsd_si32(_mm_set_sd(d)))));
}

// ---- initialisations (the caller has checked the sizes) -------------------------------------------------

StatusCode owniResizeCubicInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                               int32_t elemType, int32_t tag, float valueB, float valueC, void* pSpec,
                               float* pInitBuf);
StatusCode owniResizeCubicInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                   int32_t elemType, int32_t tag, float valueB, float valueC, void* pSpec,
                                   float* pInitBuf);
StatusCode owniResizeLanczosInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                 int32_t elemType, int32_t tag, int32_t numLobes, void* pSpec, float* pInitBuf);
StatusCode owniResizeLanczosInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                     int32_t elemType, int32_t tag, int32_t numLobes, void* pSpec,
                                     float* pInitBuf);

// ---- arithmetic ------------------------------------------------------------------------------------------

// Single precision: float weights, float row buffers.
struct FloatArith {
  using W = float;
  using Buf = float;
  template <int K, int C>
  static float row(const float* t) {  // t[n] = weight n × tap n
    if constexpr (K == 4) {
      if constexpr (C == 1) return (t[0] + t[1]) + (t[2] + t[3]);
      else if constexpr (C == 2) return (t[0] + t[2]) + (t[1] + t[3]);
      else return (t[1] + t[2]) + (t[3] + t[0]);
    } else {
      if constexpr (C == 1) return ((t[0] + t[4]) + (t[1] + t[5])) + (t[2] + t[3]);
      else if constexpr (C == 2) return (t[4] + (t[0] + t[2])) + (t[5] + (t[1] + t[3]));
      else return (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
    }
  }
  template <int K, int C, class T>
  static float rowOf(const T* const* taps, int c, const float* w) {
    float t[K];
    for (int n = 0; n < K; ++n) t[n] = w[n] * static_cast<float>(taps[n][c]);
    return row<K, C>(t);
  }
  template <int K, class T>
  static T col(const float* w, const float* v) {
    float t[K];
    for (int n = 0; n < K; ++n) t[n] = w[n] * v[n];
    float s;
    if constexpr (K == 4) s = (t[0] + t[1]) + (t[2] + t[3]);
    else s = (t[4] + t[5]) + ((t[0] + t[1]) + (t[2] + t[3]));
    return store<T>(s);
  }
  template <class T>
  static T store(float s) {
    if constexpr (std::is_same_v<T, float>) {
      return s;
    } else {
      constexpr float lo = static_cast<float>(std::numeric_limits<T>::min());
      constexpr float hi = static_cast<float>(std::numeric_limits<T>::max());
      // Saturated by value first (NaN to the lowest value): an integer range bound rounds to itself, so
      // inside the range this is the conversion followed by the clamp.
      const float v = !(s == s) ? lo : s < lo ? lo : s > hi ? hi : s;
      return static_cast<T>(_mm_cvtss_si32(_mm_set_ss(v)));
    }
  }
};

// 14-bit fixed point for 8u: int16 weights, int16 row buffers holding 64 × the filtered value.
struct Q14Arith {
  using W = int16_t;
  using Buf = int16_t;
  template <int K, int C, class T>
  static int16_t rowOf(const T* const* taps, int c, const int16_t* w) {
    uint32_t s = 128;
    for (int n = 0; n < K; ++n) s += static_cast<uint32_t>(int32_t{w[n]} * int32_t{taps[n][c]});
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(s) >> 8)));
  }
  template <int K, class T>
  static T col(const int16_t* w, const int16_t* v) {
    uint32_t s = 1u << 19;
    for (int n = 0; n < K; ++n) s += static_cast<uint32_t>(int32_t{w[n]} * int32_t{v[n]});
    const int32_t a = static_cast<int32_t>(s);
    if (a < 0) return 0;
    const int32_t r = a >> 20;
    return static_cast<T>(r > 255 ? 255 : r);
  }
};

// ---- passes and inner kernel -----------------------------------------------------------------------------

// Row pass: one source row filtered horizontally into width × C values; pixels from `from` on (the
// scalar body, which the vector bodies must equal bit for bit).
template <int K, int C, class A, class T>
void rowPassScalar(const T* srcRow, uint32_t from, uint32_t width, const int32_t* xIndex,
                   const typename A::W* xWeights, typename A::Buf* outRow) {
  constexpr int lead = K / 2 - 1;
  for (uint32_t j = from; j < width; ++j) {
    const T* taps[K];
    for (int n = 0; n < K; ++n) taps[n] = srcRow + xIndex[j] + (n - lead) * C;
    for (int c = 0; c < C; ++c) outRow[j * C + c] = A::template rowOf<K, C>(taps, c, xWeights + K * j);
  }
}

template <int K, int C, class A, class T>
void rowPass(const T* srcRow, uint32_t width, const int32_t* xIndex, const typename A::W* xWeights,
             typename A::Buf* outRow) {
  uint32_t done = 0;
  if constexpr (std::is_same_v<A, FloatArith>)
    done = vec::rowPassFloat<K, C>(srcRow, width, xIndex, xWeights, outRow);
  else if constexpr (std::is_same_v<T, uint8_t>)
    done = vec::rowPassQ14<K, C>(srcRow, width, xIndex, xWeights, outRow);
  rowPassScalar<K, C, A>(srcRow, done, width, xIndex, xWeights, outRow);
}

// Column pass: K filtered rows (top to bottom) combined into one destination row of `length` elements;
// elements from `from` on (the scalar body).
template <int K, class A, class T>
void colPassScalar(T* dstRow, uint32_t from, uint32_t length, const typename A::W* weights,
                   const typename A::Buf* const* rows) {
  for (uint32_t i = from; i < length; ++i) {
    typename A::Buf v[K];
    for (int n = 0; n < K; ++n) v[n] = rows[n][i];
    dstRow[i] = A::template col<K, T>(weights, v);
  }
}

template <int K, class A, class T>
void colPass(T* dstRow, uint32_t length, const typename A::W* weights, const typename A::Buf* const* rows) {
  uint32_t done = 0;
  if constexpr (std::is_same_v<A, FloatArith>)
    done = vec::colPassFloat<K>(dstRow, length, weights, rows);
  else if constexpr (std::is_same_v<T, uint8_t>)
    done = vec::colPassQ14<K>(dstRow, length, weights, rows);
  colPassScalar<K, A>(dstRow, done, length, weights, rows);
}

// The inner kernel over rows addressed by rowAt: rowAt(r) + xIndex[j] + (n − lead)·C is tap n of pixel j
// in source row r, taken just before that row's pass (so rowAt may hand out one scratch row). The K row
// buffers keep a window of filtered source rows; a row is filtered once while consecutive destination
// rows share it, and the rows a step brings in are filtered from the highest down. The four-tap kernel
// walks bottom-up when yIndex decreases, so that the source rows are still met in increasing order.
template <int K, int C, class A, class T, class RowAt>
void resizeRows(RowAt rowAt, T* dst, intptr_t dstStep, int32_t width, int32_t height, const int32_t* yIndex,
                const int32_t* xIndex, const typename A::W* yWeights, const typename A::W* xWeights,
                typename A::Buf* const* bufs) {
  using Buf = typename A::Buf;
  constexpr int lead = K / 2 - 1;
  Buf* buf[K];
  bool held[K];
  int32_t rowOf[K];
  for (int k = 0; k < K; ++k) {
    buf[k] = bufs[k];
    held[k] = false;
    rowOf[k] = 0;
  }
  const bool up = K == 4 && height > 0 && yIndex[height - 1] - yIndex[0] < 0;
  const uint32_t len = static_cast<uint32_t>(width) * C;
  for (int32_t s = 0; s < height; ++s) {
    const int32_t i = up ? height - 1 - s : s;
    const int32_t v = yIndex[i];
    const Buf* rows[K];
    bool need[K];
    // Keep the buffers that hold rows of the new window.
    for (int k = 0; k < K; ++k) need[k] = held[k] && rowOf[k] >= v - lead && rowOf[k] <= v + K / 2;
    for (int n = K - 1; n >= 0; --n) {
      const int32_t r = v - lead + n;
      int found = -1;
      for (int k = 0; k < K; ++k)
        if (need[k] && rowOf[k] == r) found = k;
      if (found < 0) {
        for (int k = 0; k < K && found < 0; ++k)
          if (!need[k]) found = k;
        rowPass<K, C, A>(rowAt(r), static_cast<uint32_t>(width), xIndex, xWeights, buf[found]);
        held[found] = need[found] = true;
        rowOf[found] = r;
      }
      rows[n] = buf[found];
    }
    colPass<K, A>(dst + static_cast<intptr_t>(i) * dstStep, len, yWeights + K * i, rows);
  }
}

// Inner kernel: the width × height block at dst, every tap read from the source rows in place.
template <int K, int C, class A, class T>
void resizeInner(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                 const int32_t* yIndex, const int32_t* xIndex, const typename A::W* yWeights,
                 const typename A::W* xWeights, typename A::Buf* const* bufs) {
  resizeRows<K, C, A>([&](int32_t r) { return src + static_cast<intptr_t>(r) * srcStep; }, dst, dstStep, width,
                      height, yIndex, xIndex, yWeights, xWeights, bufs);
}

// ---- border strips ---------------------------------------------------------------------------------------

// The top, left, right and bottom strips of a tile, each pixel from its K × K taps with those beyond an
// edge taken from the edge pixel on the strip's own sides (rows: top strip upward, bottom strip downward;
// columns: the left and right strips toward their side, the top and bottom strips toward a side whose
// count is not 0); every other tap is read where it lies. Weights are indexed by destination position.
template <int K, int C, class A, class T>
void borderStrips(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t xSrcOffset, int32_t ySrcOffset,
                  int32_t srcWidth, int32_t srcHeight, int32_t dstX, int32_t dstY, int32_t width, int32_t height,
                  const int32_t* yIndex, const int32_t* xIndex, const typename A::W* yWeights,
                  const typename A::W* xWeights, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  constexpr int lead = K / 2 - 1;
  auto pixel = [&](int32_t i, int32_t j, bool clampUp, bool clampDown, bool clampLeft, bool clampRight) {
    const int32_t cy = yIndex[i] + ySrcOffset;
    const int32_t cx = (xIndex[j] + xSrcOffset) / C;
    int32_t rowsAt[K], colsAt[K];
    for (int n = 0; n < K; ++n) {
      int32_t r = cy + n - lead, p = cx + n - lead;
      if (clampUp && r < 0) r = 0;
      if (clampDown && r > srcHeight - 1) r = srcHeight - 1;
      if (clampLeft && p < 0) p = 0;
      if (clampRight && p > srcWidth - 1) p = srcWidth - 1;
      rowsAt[n] = r - ySrcOffset;
      colsAt[n] = p * C - xSrcOffset;
    }
    const typename A::W* xw = xWeights + static_cast<intptr_t>(K) * (dstX + j);
    const typename A::W* yw = yWeights + static_cast<intptr_t>(K) * (dstY + i);
    T* d = dst + static_cast<intptr_t>(i) * dstStep + static_cast<intptr_t>(j) * C;
    for (int c = 0; c < C; ++c) {
      typename A::Buf h[K];
      for (int m = 0; m < K; ++m) {
        const T* line = src + static_cast<intptr_t>(rowsAt[m]) * srcStep;
        const T* taps[K];
        for (int n = 0; n < K; ++n) taps[n] = line + colsAt[n];
        h[m] = A::template rowOf<K, C>(taps, c, xw);
      }
      d[c] = A::template col<K, T>(yw, h);
    }
  };
  const bool cl = left > 0, cr = right > 0;
  for (int32_t i = 0; i < top; ++i)
    for (int32_t j = 0; j < width; ++j) pixel(i, j, true, false, cl, cr);
  const int32_t midEnd = height - bottom;
  for (int32_t i = top; i < midEnd; ++i)
    for (int32_t j = 0; j < left; ++j) pixel(i, j, false, false, true, false);
  for (int32_t i = top; i < midEnd; ++i)
    for (int32_t j = width - right; j < width; ++j) pixel(i, j, false, false, false, true);
  for (int32_t i = midEnd < top ? top : midEnd; i < height; ++i)
    for (int32_t j = 0; j < width; ++j) pixel(i, j, false, true, cl, cr);
}

// The same strips through the inner kernel, for integer sources: there every tap and product is finite,
// so the vector passes give the scalar sums bit for bit and each pixel is the strip's. Pieces are written
// in the strips' order (top, left, right, bottom), so where the left and right strips overlap the right
// one's values stay. A piece whose taps all lie inside the source columns (or whose strip clamps no
// column) reads its source rows in place, the rows beyond an edge replaced by the edge row; any other
// piece goes in chunks of columns whose taps span at most kSpan pixels, each source row's taps copied
// into a scratch row with the strip's column clamp. bufs: the K row buffers, width × C values each.
template <int K, int C, class A, class T>
void borderBands(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t xSrcOffset, int32_t ySrcOffset,
                 int32_t srcWidth, int32_t srcHeight, int32_t dstX, int32_t dstY, int32_t width, int32_t height,
                 const int32_t* yIndex, const int32_t* xIndex, const typename A::W* yWeights,
                 const typename A::W* xWeights, int32_t top, int32_t bottom, int32_t left, int32_t right,
                 typename A::Buf* const* bufs) {
  static_assert(std::is_integral_v<T>, "NaN payloads may differ between the scalar and vector sums");
  constexpr int lead = K / 2 - 1;
  constexpr int32_t kSpan = 64;  // scratch pixels; a chunk's centre taps span at most kSpan − K + 1
  auto piece = [&](int32_t i0, int32_t i1, int32_t j0, int32_t j1, bool cu, bool cd, bool cl, bool cr) {
    if (i0 >= i1 || j0 >= j1) return;
    auto rowAt = [&](int32_t r) {  // the row that a strip pixel reads for relative source row r
      int32_t g = r + ySrcOffset;
      if (cu && g < 0) g = 0;
      if (cd && g > srcHeight - 1) g = srcHeight - 1;
      return src + static_cast<intptr_t>(g - ySrcOffset) * srcStep;
    };
    auto centre = [&](int32_t j) { return (xIndex[j] + xSrcOffset) / C; };  // a pixel's centre tap column
    T* d = dst + static_cast<intptr_t>(i0) * dstStep;
    const typename A::W* yw = yWeights + static_cast<intptr_t>(K) * (dstY + i0);
    bool inside = true;
    for (int32_t j = j0; j < j1 && inside; ++j)
      inside = (!cl || centre(j) - lead >= 0) && (!cr || centre(j) + K / 2 <= srcWidth - 1);
    if (inside) {
      resizeRows<K, C, A>(rowAt, d + static_cast<intptr_t>(j0) * C, dstStep, j1 - j0, i1 - i0, yIndex + i0,
                          xIndex + j0, yw, xWeights + static_cast<intptr_t>(K) * (dstX + j0), bufs);
      return;
    }
    T scratch[kSpan * C];
    int32_t xi[kSpan];
    for (int32_t ja = j0; ja < j1;) {
      int32_t lo = centre(ja), hi = lo, jb = ja + 1;
      for (; jb < j1 && jb - ja < kSpan; ++jb) {
        const int32_t c = centre(jb), l = c < lo ? c : lo, h = c > hi ? c : hi;
        if (h - l + K > kSpan) break;
        lo = l;
        hi = h;
      }
      const int32_t p0 = lo - lead, p1 = hi + K / 2;
      for (int32_t j = ja; j < jb; ++j) xi[j - ja] = (centre(j) - p0) * C;
      auto copied = [&](int32_t r) -> const T* {
        const T* line = rowAt(r);
        for (int32_t p = p0; p <= p1; ++p) {
          int32_t q = p;
          if (cl && q < 0) q = 0;
          if (cr && q > srcWidth - 1) q = srcWidth - 1;
          const T* e = line + (static_cast<intptr_t>(q) * C - xSrcOffset);
          for (int c = 0; c < C; ++c) scratch[(p - p0) * C + c] = e[c];
        }
        return scratch;
      };
      resizeRows<K, C, A>(copied, d + static_cast<intptr_t>(ja) * C, dstStep, jb - ja, i1 - i0, yIndex + i0, xi, yw,
                          xWeights + static_cast<intptr_t>(K) * (dstX + ja), bufs);
      ja = jb;
    }
  };
  const bool cl = left > 0, cr = right > 0;
  // The top and bottom strips in three pieces: the columns between the counts have every tap inside the
  // source (so they read in place), those before and after take both of the strip's column clamps.
  auto across = [&](int32_t i0, int32_t i1, bool cu, bool cd) {
    const int32_t mid0 = left, mid1 = width - right > left ? width - right : left;
    piece(i0, i1, 0, mid0, cu, cd, cl, cr);
    piece(i0, i1, mid0, mid1, cu, cd, cl, cr);
    piece(i0, i1, mid1, width, cu, cd, cl, cr);
  };
  across(0, top, true, false);
  const int32_t midEnd = height - bottom;
  piece(top, midEnd, 0, left, false, false, true, false);
  piece(top, midEnd, width - right, width, false, false, false, true);
  across(midEnd < top ? top : midEnd, height, false, true);
}

// ---- tile drivers ----------------------------------------------------------------------------------------

// One clipped tile (the entry's checks done) with K taps. The work buffer: colTable at its start
// (`align` 1) or its first 64-byte boundary (`align` 64), rowTable right after it, then the K row buffers,
// each on a 32-byte boundary and sized for the block the inner kernel computes.
template <int K, int C, class A, class T>
StatusCode tileK(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t border, const Tile& t,
                 const ResizeSpec* s, const typename A::W* yW, const typename A::W* xW, void* buffer,
                 uintptr_t align) {
  using Buf = typename A::Buf;
  const intptr_t sStep = srcStep / static_cast<intptr_t>(sizeof(T)), dStep = dstStep / static_cast<intptr_t>(sizeof(T));
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  const int32_t y0 = srcOrigin(ay, t.y), x0 = srcOrigin(ax, t.x);
  int32_t* colTable = alignedAt(static_cast<int32_t*>(buffer), align);
  int32_t* rowTable = colTable + t.width;
  for (int32_t j = 0; j < t.width; ++j) colTable[j] = (ax.firstIndex[t.x + j] - x0) * C;
  for (int32_t i = 0; i < t.height; ++i) rowTable[i] = ay.firstIndex[t.y + i] - y0;
  auto buffers = [rowTable, t](int32_t w, Buf** out) {
    Buf* b = alignedAt(reinterpret_cast<Buf*>(rowTable + t.height), 32);
    for (int k = 0; k < K; ++k) {
      out[k] = b;
      b = alignedAt(b + static_cast<intptr_t>(w) * C, 32);
    }
  };
  Buf* bufs[K];
  if ((border & 0xF0) == 0xF0) {
    buffers(t.width, bufs);
    resizeInner<K, C, A>(src, dst, sStep, dStep, t.width, t.height, rowTable, colTable, yW + K * t.y,
                         xW + K * t.x, bufs);
    return StatusOk;
  }
  int32_t top = 0, bottom = 0, left = 0, right = 0;
  if (!(border & BorderTopInMem) && t.y < ay.leadCount) top = ay.leadCount - t.y;
  if (!(border & BorderLeftInMem) && t.x < ax.leadCount) left = ax.leadCount - t.x;
  if (!(border & BorderBottomInMem)) {
    const int32_t below = ay.dstLen - t.height - t.y;
    if (below < ay.tailCount) bottom = ay.tailCount - below;
  }
  if (!(border & BorderRightInMem)) {
    const int32_t beyond = ax.dstLen - t.width - t.x;
    if (beyond < ax.tailCount) right = ax.tailCount - beyond;
  }
  if (top > t.height) top = t.height;
  if (bottom > t.height) bottom = t.height;
  if (left > t.width) left = t.width;
  if (right > t.width) right = t.width;
  // 16-bit tiles run their strips through the inner kernel (the strips' taps are most of a small tile's
  // work); the others keep the pixel loop, 32f because its NaN payloads are the pixel loop's.
  if constexpr (std::is_same_v<T, uint16_t> || std::is_same_v<T, int16_t>) {
    buffers(t.width, bufs);
    borderBands<K, C, A>(src, dst, sStep, dStep, x0 * C, y0, ax.srcLen, ay.srcLen, t.x, t.y, t.width, t.height,
                         rowTable, colTable, yW, xW, top, bottom, left, right, bufs);
  } else {
    borderStrips<K, C, A>(src, dst, sStep, dStep, x0 * C, y0, ax.srcLen, ay.srcLen, t.x, t.y, t.width, t.height,
                          rowTable, colTable, yW, xW, top, bottom, left, right);
  }
  const int32_t innerH = t.height - top - bottom, innerW = t.width - left - right;
  if (innerH <= 0 || innerW <= 0) return StatusOk;
  buffers(innerW, bufs);
  resizeInner<K, C, A>(src, dst + static_cast<intptr_t>(top) * dStep + static_cast<intptr_t>(left) * C, sStep,
                       dStep, innerW, innerH, rowTable + top, colTable + left, yW + K * (t.y + top),
                       xW + K * (t.x + left), bufs);
  return StatusOk;
}

enum class Interp { Cubic, Lanczos };

// The plain (single-precision) driver of an interpolation, element type and channel count.
template <Interp I, class T, int C>
StatusCode owniResizeFour(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t border, const Tile& t,
                          const void* pSpec, void* buffer) {
  if (!borderAccepted(border)) return ErrBorder;
  const ResizeSpec* s = specAt(pSpec);
  const float *yW = s->axisY.weights32f, *xW = s->axisX.weights32f;
  if constexpr (I == Interp::Cubic) {
    return tileK<4, C, FloatArith>(src, srcStep, dst, dstStep, border, t, s, yW, xW, buffer, 1);
  } else {
    if (s->radiusX == 3) return tileK<6, C, FloatArith>(src, srcStep, dst, dstStep, border, t, s, yW, xW, buffer, 64);
    if (s->radiusX == 2) return tileK<4, C, FloatArith>(src, srcStep, dst, dstStep, border, t, s, yW, xW, buffer, 64);
    return ErrMode;
  }
}

// The 8-bit hint driver: the fixed-point path for a spec with 14-bit tables, else the plain driver.
template <Interp I, int C>
StatusCode owniResizeFourWithHint(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep,
                                  int32_t border, const Tile& t, const void* pSpec, void* buffer) {
  const ResizeSpec* s = specAt(pSpec);
  if (s->weightFormat != 1) return owniResizeFour<I, uint8_t, C>(src, srcStep, dst, dstStep, border, t, pSpec, buffer);
  if (!borderAccepted(border)) return ErrBorder;
  const int16_t *yW = s->axisY.weightsQ14, *xW = s->axisX.weightsQ14;
  const uintptr_t align = I == Interp::Cubic ? 1 : 64;
  if (s->radiusX == 3) return tileK<6, C, Q14Arith>(src, srcStep, dst, dstStep, border, t, s, yW, xW, buffer, align);
  if (s->radiusX == 2) return tileK<4, C, Q14Arith>(src, srcStep, dst, dstStep, border, t, s, yW, xW, buffer, align);
  return ErrMode;
}

// A tile entry: the frame's checks; the float drivers of 16u, 16s and 32f refuse a fixed-point spec
// (it has no float tables) after the interpolation test.
template <class T, Elem E, Interp I, class Driver>
StatusCode fourEntry(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, intptr_t x, intptr_t y, intptr_t w,
                     intptr_t h, int32_t border, const void* pSpec, void* pBuffer, int32_t tag, Driver driver) {
  Tile t;
  if (StatusCode st = checkTile(true, border, pSrc && pDst && pSpec && pBuffer, w, h, pSpec, tag, E, srcStep, dstStep,
                                x, y, I == Interp::Cubic ? ResizeCubic : ResizeLanczos, &t))
    return st;
  if (E != Elem::U8 && specAt(pSpec)->weightFormat != 2) return ErrSpecMismatch;
  return tileResult(t, driver(pSrc, srcStep, pDst, dstStep, border, t, pSpec, pBuffer));
}

// ---- two-channel kernels of the 4:2:0 chroma plane (U, V interleaved; steps and xIndex in bytes) ------

void ownResize2Lanczos2_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                           int32_t height, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                           const float* xWeights, float* rowBuf0, float* rowBuf1, float* rowBuf2, float* rowBuf3);
void ownResize2Lanczos3_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t width,
                           int32_t height, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                           const float* xWeights, float* rowBuf0, float* rowBuf1, float* rowBuf2, float* rowBuf3,
                           float* rowBuf4, float* rowBuf5);
void ownRow2Lanczos2_8u(const uint8_t* srcRow, uint32_t width, const int32_t* xIndex, const float* xWeights,
                        float* outRow);
void ownRow2Lanczos3_8u(const uint8_t* srcRow, uint32_t width, const int32_t* xIndex, const float* xWeights,
                        float* outRow);
void ownCalcBorderR2Lanczos2_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep,
                                int32_t xSrcOffset, int32_t ySrcOffset, int32_t srcWidth, int32_t srcHeight,
                                int32_t dstX, int32_t dstY, int32_t width, int32_t height, const int32_t* yIndex,
                                const int32_t* xIndex, const float* yWeights, const float* xWeights, int32_t top,
                                int32_t bottom, int32_t left, int32_t right);
void ownCalcBorderR2Lanczos3_8u(const uint8_t* src, uint8_t* dst, int32_t srcStep, int32_t dstStep,
                                int32_t xSrcOffset, int32_t ySrcOffset, int32_t srcWidth, int32_t srcHeight,
                                int32_t dstX, int32_t dstY, int32_t width, int32_t height, const int32_t* yIndex,
                                const int32_t* xIndex, const float* yWeights, const float* xWeights, int32_t top,
                                int32_t bottom, int32_t left, int32_t right);

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
