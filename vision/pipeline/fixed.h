// Fixed-kernel passes of the Laplacian, low-pass and cross-Sobel filters, and the tiled driver that runs a
// row pass and a column pass over a ring of intermediate rows.
//
// Row passes filter whole source rows into intermediate rows (float for 32f sources, int16 for 8u). Each
// output reads the window e(x - h) .. e(x + h) of the row extended by the border word (fillBorder's rule:
// side bits first, then Repl, Mirr or Const); the outputs beside the ends take their windows from the
// fill strip, the inner ones from the row itself. Float passes sum in the order of their formula, which
// for some kernels differs between narrow rows (width <= 10, or <= 20 for the 3-tap DxNeg) and wide ones;
// both orders are kept because they fix the last bit of a result. 8u passes are exact integer sums
// (|value| <= 4080), so their order is free.
//
// Column passes combine k consecutive entries of a row-pointer list into one destination row. Float
// passes again follow fixed orders: the 5x5 Laplacian and average passes treat the columns of whole
// groups of four (x < 4 floor(w / 4)) and the columns after them differently, and the 5x5 average makes
// its rows in pairs counted from the start of each call, so the driver's tiling is part of the result.
// Integer passes are exact (16-bit results wrap, which the filters' ranges never reach).
#ifndef WYQ_VISION_PIPELINE_FIXED_H
#define WYQ_VISION_PIPELINE_FIXED_H

#include <stdint.h>
#include <string.h>

#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace fixed {

// ---- row kernels: the window w[0 .. n-1] is e(x - h) .. e(x + h) ----------------------------------------
// Float kernels take `narrow` as a template argument; integer ones ignore it.
struct DxNeg3 {
  static constexpr int n = 3, limit = 20;
  template <bool narrow>
  static float f(const float* w) { return w[0] - w[2]; }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) - w[2]; }
};
struct DxNeg5 {
  static constexpr int n = 5, limit = 10;
  template <bool narrow>
  static float f(const float* w) {
    const float d = w[1] - w[3];
    return (w[0] - w[4]) + (d + d);
  }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) + 2 * w[1] - 2 * w[3] - w[4]; }
};
struct Dx2_5 {
  static constexpr int n = 5, limit = 10;
  template <bool narrow>
  static float f(const float* w) {
    const float c2 = w[2] + w[2];
    return narrow ? (w[0] - c2) + w[4] : (w[0] + w[4]) - c2;
  }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) - 2 * w[2] + w[4]; }
};
struct Sobel5 {
  static constexpr int n = 5, limit = 10;
  template <bool narrow>
  static float f(const float* w) {
    const float c6 = 6.0f * w[2], s4 = 4.0f * (w[1] + w[3]);
    return narrow ? ((s4 + w[0]) + c6) + w[4] : ((w[0] + w[4]) + c6) + s4;
  }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) + 4 * w[1] + 6 * w[2] + 4 * w[3] + w[4]; }
};
struct Avr3 {
  static constexpr int n = 3, limit = 10;
  template <bool narrow>
  static float f(const float* w) { return narrow ? (w[0] + w[1]) + w[2] : (w[0] + w[2]) + w[1]; }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) + w[1] + w[2]; }
};
struct Avr5 {
  static constexpr int n = 5, limit = 10;
  template <bool narrow>
  static float f(const float* w) {
    return narrow ? (((w[0] + w[1]) + w[2]) + w[3]) + w[4] : ((w[0] + w[4]) + w[2]) + (w[1] + w[3]);
  }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) + w[1] + w[2] + w[3] + w[4]; }
};
// The 3x3 Laplacian writes two parts per pixel: A = e(x - 1) + e(x + 1) at element x and B = 8 e(x) at
// element x + half, half being the width rounded up to the slot alignment.
struct Lap3 {
  static constexpr int n = 3, limit = 10;
  template <bool narrow>
  static float f(const float* w) { return w[0] + w[2]; }
  static int32_t i(const uint8_t* w) { return int32_t(w[0]) + w[2]; }
  static float fB(const float* w) { return 8.0f * w[1]; }
  static int32_t iB(const uint8_t* w) { return 8 * int32_t(w[1]); }
};

template <class K>
inline float outA(const float* w, bool narrow) { return narrow ? K::template f<true>(w) : K::template f<false>(w); }
inline int16_t store16(int32_t v) { return static_cast<int16_t>(v); }

template <class K, class S, class M, bool narrow>
inline void put(const S* w, M* d, int64_t x, int64_t half) {
  if constexpr (sizeof(S) == 4) {
    d[x] = K::template f<narrow>(w);
    if constexpr (std::is_same_v<K, Lap3>) d[x + half] = K::fB(w);
  } else {
    d[x] = store16(K::i(w));
    if constexpr (std::is_same_v<K, Lap3>) d[x + half] = store16(K::iB(w));
  }
}

// Row pass over `rows` source rows (srcStep in elements) into dst[0 .. rows-1]. strip: 16-byte aligned room
// for 3 (n - 1) elements. half: offset of the Laplacian's second part (unused by other kernels).
template <class K, class S, class M, bool narrow>
void rowsOf(const S* src, int64_t srcStep, M* const* dst, int32_t rows, int32_t width, uint32_t border, S value,
            S* strip, int64_t half) {
  constexpr int n = K::n, a = n / 2;
  const int64_t w = width, count = w >= n ? w - n + 1 : 0, left = a < w ? a : w;
  const int64_t r0 = n - 1 - a < w - a ? n - 1 - a : w - a, right = r0 > 0 ? r0 : 0;
  const int64_t after = w >= n ? a + count : left;
  for (int32_t y = 0; y < rows; ++y) {
    const S* row = src + y * srcStep;
    M* d = dst[y];
    const int64_t rs = pipeline::fillBorder<sizeof(S), 1>(row, strip, width, n, a, border, &value);
    for (int64_t x = 0; x < left; ++x) put<K, S, M, narrow>(strip + x, d, x, half);
    for (int64_t i = 0; i < count; ++i) put<K, S, M, narrow>(row + i, d, a + i, half);
    for (int64_t j = 0; j < right; ++j) put<K, S, M, narrow>(strip + rs + j, d, after + j, half);
  }
}

template <class S, class M>
using RowFn = void (*)(const S*, int64_t, M* const*, int32_t, int32_t, uint32_t, S, S*, int64_t);

// The pass of a kernel: the narrow or the wide order by width (integer passes have one order).
template <class K, class S, class M>
void rowPass(const S* src, int64_t srcStep, M* const* dst, int32_t rows, int32_t width, uint32_t border, S value,
             S* strip, int64_t half) {
  if (sizeof(S) == 4 && width <= K::limit)
    rowsOf<K, S, M, true>(src, srcStep, dst, rows, width, border, value, strip, half);
  else
    rowsOf<K, S, M, false>(src, srcStep, dst, rows, width, border, value, strip, half);
}

// ---- column passes: destination row i from list entries i .. i + k - 1 ------------------------------------
template <class M, class D>
using ColFn = void (*)(M* const*, D*, int64_t, int32_t, int32_t, int64_t);

inline float inv9() { return __builtin_bit_cast(float, 0x3DE38E39u); }
inline float inv25() { return __builtin_bit_cast(float, 0x3D23D70Au); }

// Float passes.
inline void colDx3(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step)
    for (int32_t x = 0; x < w; ++x) d[x] = r[i + 2][x] - r[i][x];
}
inline void colDx5(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step) {
    const float *a = r[i], *b = r[i + 1], *c = r[i + 3], *e = r[i + 4];
    for (int32_t x = 0; x < w; ++x) {
      const float t = c[x] - b[x];
      d[x] = (e[x] - a[x]) + (t + t);
    }
  }
}
inline void colDx2_5(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step) {
    const float *a = r[i], *c = r[i + 2], *e = r[i + 4];
    for (int32_t x = 0; x < w; ++x) d[x] = (a[x] + e[x]) - (c[x] + c[x]);
  }
}
inline void colLap3(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t half) {
  for (int32_t i = 0; i < n; ++i, d += step) {
    const float *a = r[i], *b = r[i + 1] + half, *c = r[i + 2];
    for (int32_t x = 0; x < w; ++x) {
      const float t = a[x] + c[x];
      d[x] = (t + t) - b[x];
    }
  }
}
inline void colLap5(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  const int32_t g = w & ~3;
  for (int32_t i = 0; i < n; ++i, d += step) {
    const float *r0 = r[i], *r1 = r[i + 1], *r2 = r[i + 2], *r3 = r[i + 3], *r4 = r[i + 4];
    for (int32_t x = 0; x < g; ++x) d[x] = d[x] + ((r0[x] + r4[x]) + (6.0f * r2[x] + 4.0f * (r1[x] + r3[x])));
    for (int32_t x = g; x < w; ++x) d[x] = d[x] + (((6.0f * r2[x] + r0[x]) + 4.0f * (r1[x] + r3[x])) + r4[x]);
  }
}
inline void colAvr3(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  const float c = inv9();
  for (int32_t i = 0; i < n; ++i, d += step) {
    const float *a = r[i], *b = r[i + 1], *e = r[i + 2];
    for (int32_t x = 0; x < w; ++x) d[x] = ((a[x] + b[x]) + e[x]) * c;
  }
}
// Rows in pairs sharing S = (r1 + r2) + (r3 + r4); an odd last row alone.
inline void colAvr5(float* const* r, float* d, int64_t step, int32_t w, int32_t n, int64_t) {
  const float c = inv25();
  const int32_t g = w & ~3;
  int32_t i = 0;
  for (; i + 1 < n; i += 2, d += 2 * step) {
    const float *r0 = r[i], *r1 = r[i + 1], *r2 = r[i + 2], *r3 = r[i + 3], *r4 = r[i + 4], *r5 = r[i + 5];
    float* d1 = d + step;
    for (int32_t x = 0; x < g; ++x) {
      const float s = (r1[x] + r2[x]) + (r3[x] + r4[x]);
      d[x] = (r0[x] + s) * c;
      d1[x] = (r5[x] + s) * c;
    }
    for (int32_t x = g; x < w; ++x) {
      d[x] = ((((r0[x] + r1[x]) + r2[x]) + r3[x]) + r4[x]) * c;
      d1[x] = ((((r5[x] + r1[x]) + r2[x]) + r3[x]) + r4[x]) * c;
    }
  }
  if (i < n) {
    const float *r0 = r[i], *r1 = r[i + 1], *r2 = r[i + 2], *r3 = r[i + 3], *r4 = r[i + 4];
    for (int32_t x = 0; x < g; ++x) d[x] = ((r3[x] + r4[x]) + ((r1[x] + r2[x]) + r0[x])) * c;
    for (int32_t x = g; x < w; ++x) d[x] = ((((r0[x] + r1[x]) + r2[x]) + r3[x]) + r4[x]) * c;
  }
}

// Integer passes: int16 rows, exact sums in 32 bits, stored wrapped to 16 bits.
inline void colDx3(int16_t* const* r, int16_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step)
    for (int32_t x = 0; x < w; ++x) d[x] = store16(int32_t(r[i + 2][x]) - r[i][x]);
}
inline void colDx5(int16_t* const* r, int16_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step)
    for (int32_t x = 0; x < w; ++x)
      d[x] = store16(int32_t(r[i + 4][x]) - r[i][x] + 2 * (int32_t(r[i + 3][x]) - r[i + 1][x]));
}
inline void colDx2_5(int16_t* const* r, int16_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step)
    for (int32_t x = 0; x < w; ++x) d[x] = store16(int32_t(r[i][x]) + r[i + 4][x] - 2 * int32_t(r[i + 2][x]));
}
inline void colLap3(int16_t* const* r, int16_t* d, int64_t step, int32_t w, int32_t n, int64_t half) {
  for (int32_t i = 0; i < n; ++i, d += step) {
    const int16_t* b = r[i + 1] + half;
    for (int32_t x = 0; x < w; ++x) d[x] = store16(2 * (int32_t(r[i][x]) + r[i + 2][x]) - b[x]);
  }
}
inline void colLap5(int16_t* const* r, int16_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step)
    for (int32_t x = 0; x < w; ++x)
      d[x] = store16(d[x] + int32_t(r[i][x]) + 4 * r[i + 1][x] + 6 * r[i + 2][x] + 4 * r[i + 3][x] + r[i + 4][x]);
}
inline uint8_t clamp8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
// 3x3: ((S + 5)·7280) >> 16, the nearest S / 9 for S in 0 .. 2295. 5x5: the nearest S / 25 (never a tie).
inline void colAvr3(int16_t* const* r, uint8_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  // Restrict: the byte destination never overlaps the intermediate rows (it would otherwise stop the
  // vectoriser, a uint8_t store aliasing every load).
  for (int32_t i = 0; i < n; ++i, d += step) {
    const int16_t *__restrict a = r[i], *__restrict b = r[i + 1], *__restrict c = r[i + 2];
    uint8_t* __restrict o = d;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t s = int32_t(a[x]) + b[x] + c[x];
      o[x] = clamp8(((s + 5) * 7280) >> 16);
    }
  }
}
inline void colAvr5(int16_t* const* r, uint8_t* d, int64_t step, int32_t w, int32_t n, int64_t) {
  for (int32_t i = 0; i < n; ++i, d += step) {
    const int16_t *__restrict r0 = r[i], *__restrict r1 = r[i + 1], *__restrict r2 = r[i + 2], *__restrict r3 = r[i + 3],
                  *__restrict r4 = r[i + 4];
    uint8_t* __restrict o = d;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t s = int32_t(r0[x]) + r1[x] + r2[x] + r3[x] + r4[x];
      // (t·5243) >> 17 = floor(t / 25) for 0 <= t <= 6387 (error below 0.006 against a margin of 0.04).
      o[x] = clamp8(s < 0 ? 0 : ((s + 12) * 5243) >> 17);
    }
  }
}

// ---- vertical border rule ------------------------------------------------------------------------------
// The source row that mirror row d (1, 2) above (above = true) or below the image stands for: a walk from
// the edge row into the image that turns at a far edge only where the rows beyond it are not in memory.
inline int64_t mirrorRow(int d, int64_t h, bool above, uint32_t border) {
  const bool topIn = (border & BorderTopInMem) != 0, bottomIn = (border & BorderBottomInMem) != 0;
  if (h == 1 && !(above ? bottomIn : topIn)) return 0;
  int64_t pos = above ? 0 : h - 1, dir = above ? 1 : -1;
  for (int i = 0; i < d; ++i) {
    pos += dir;
    if (pos == h && !bottomIn) pos = h - 2, dir = -1;
    else if (pos == -1 && !topIn) pos = 1, dir = 1;
  }
  return pos;
}

// ---- the tiled driver ----------------------------------------------------------------------------------
// One run: row pass `row` and column pass `col` of k taps over the image, with c the value of a constant
// border row (borderValue times the row kernel's tap sum). Layout of `slots`: 2k + 15 rows of L elements,
// 32-byte aligned; slots 0 .. k - 1 border rows, k .. 2k + 14 the ring. The row-pointer list (3k + 30
// entries, the ring listed twice so that every column window is a run of consecutive entries) lives on
// the stack, so the buffer holds only rows on every word size.
//
// Rows below the image under BorderMirr point to the filtered rows still in the ring (a mirrored row is
// an image row within 3 of the bottom, or any row of an image shorter than the ring) or in the top slots:
// the same values as filtering them again, and no source row is read after the destination rows are
// written, so a 32f low-pass may run in place.
template <class S, class M, class D>
void convolve(const S* src, int64_t srcStep, D* dst, int64_t dstStep, int32_t width, int32_t height, RowFn<S, M> row,
              ColFn<M, D> col, int32_t k, M c, uint32_t border, S value, S* strip, M* slots, int64_t L, int64_t half) {
  const int32_t ca = k / 2, ring = k + 15, nb = k - ca - 1;
  M* list[3 * 5 + 30];
  auto slot = [&](int32_t s) { return slots + s * L; };
  for (int32_t j = 0; j < 2 * ring; ++j) list[k + j] = slot(k + j % ring);
  auto fillConst = [&](M* s) {
    for (int32_t x = 0; x < width; ++x) s[x] = c;
  };
  const uint32_t kind = border & 15u;
  const int64_t h = height;
  // Top rows: entries k - ca .. k - 1 (k - 1 is row -1).
  if (border & BorderTopInMem) {
    for (int32_t d = 0; d < ca; ++d) list[k - ca + d] = slot(d);
    row(src - ca * srcStep, srcStep, list + (k - ca), ca, width, border, value, strip, half);
  } else if (kind == pipeline::kRepl) {
    for (int32_t d = 1; d <= ca; ++d) list[k - d] = slot(k);
  } else if (kind == pipeline::kMirr) {
    for (int32_t d = 1; d <= ca; ++d) {
      list[k - d] = slot(ca - d);
      row(src + mirrorRow(d, h, true, border) * srcStep, srcStep, list + (k - d), 1, width, border, value, strip, half);
    }
  } else {
    fillConst(slot(0));
    for (int32_t d = 1; d <= ca; ++d) list[k - d] = slot(0);
  }
  // Tiles of 16 destination rows; the first takes k - ca + 15 source rows.
  int32_t p = k, q = k - ca, in = k - ca + 15, out = 16;
  int64_t R = h, done = 0;
  const S* sp = src;
  D* dp = dst;
  for (;;) {
    if (R < in) {
      out = static_cast<int32_t>(out + R - in);
      if (out < 1) out = 0;
      in = static_cast<int32_t>(R);
    }
    row(sp, srcStep, list + p, in, width, border, value, strip, half);
    col(list + q, dp, dstStep, width, out, half);
    R -= in, done += out, p += in, q += out;
    sp += in * srcStep, dp += out * dstStep;
    if (p >= 2 * k + 15) p -= ring;
    if (q >= 2 * k + 15) q -= ring;
    if (R < 1) break;
    in = out = 16;
  }
  // Bottom rows: the `left` destination rows still to come end at entry q + ca + left - 1 (the last image
  // row); the nb border rows follow it.
  const int32_t left = static_cast<int32_t>(h - done), e0 = q + ca + left;
  if (border & BorderBottomInMem) {
    for (int32_t d = 0; d < nb; ++d) list[e0 + d] = slot(ca + 1 + d);
    row(src + h * srcStep, srcStep, list + e0, nb, width, border, value, strip, half);
  } else if (kind == pipeline::kRepl) {
    for (int32_t d = 0; d < nb; ++d) list[e0 + d] = list[e0 - 1];
  } else if (kind == pipeline::kMirr) {
    for (int32_t d = 1; d <= nb; ++d) {
      const int64_t j = mirrorRow(d, h, false, border);
      list[e0 + d - 1] = j < 0 ? slot(static_cast<int32_t>(ca + j)) : slot(static_cast<int32_t>(k + j % ring));
    }
  } else {
    fillConst(slot(ca));
    for (int32_t d = 0; d < nb; ++d) list[e0 + d] = slot(ca);
  }
  col(list + q, dp, dstStep, width, left, half);
}

// The one-pass 3x3 cross Sobel: D(y) = DxNeg of row y, destination row y = D(y + 1) - D(y - 1), with the
// border rows D(-1) and D(h) made as the driver makes them. slots: five rows of L elements.
template <class S, class M, class D>
void sobelCross3(const S* src, int64_t srcStep, D* dst, int64_t dstStep, int32_t width, int32_t height, RowFn<S, M> row,
                 M c, uint32_t border, S value, S* strip, M* slots, int64_t L) {
  const uint32_t kind = border & 15u;
  const int64_t h = height;
  M* top = slots;
  M* ring[3] = {slots + L, slots + 2 * L, slots + 3 * L};
  M* bottomSlot = slots + 4 * L;
  auto filter = [&](int64_t y, M* into) { row(src + y * srcStep, srcStep, &into, 1, width, border, value, strip, 0); };
  auto fillConst = [&](M* s) {
    for (int32_t x = 0; x < width; ++x) s[x] = c;
  };
  if (border & BorderTopInMem)
    filter(-1, top);
  else if (kind == pipeline::kRepl)
    filter(0, top);
  else if (kind == pipeline::kMirr)
    filter(mirrorRow(1, h, true, border), top);
  else
    fillConst(top);
  M* prev = top;
  M* cur = ring[0];
  filter(0, cur);
  auto emit = [&](const M* below, D* d) {
    for (int32_t x = 0; x < width; ++x) d[x] = static_cast<D>(below[x] - prev[x]);
  };
  for (int64_t y = 0; y + 1 < h; ++y) {
    M* next = ring[0] != prev && ring[0] != cur ? ring[0] : ring[1] != prev && ring[1] != cur ? ring[1] : ring[2];
    filter(y + 1, next);
    emit(next, dst + y * dstStep);
    prev = cur, cur = next;
  }
  const M* bottom;
  if (border & BorderBottomInMem)
    filter(h, bottomSlot), bottom = bottomSlot;
  else if (kind == pipeline::kRepl)
    bottom = cur;
  else if (kind == pipeline::kMirr)
    filter(mirrorRow(1, h, false, border), bottomSlot), bottom = bottomSlot;
  else
    fillConst(bottomSlot), bottom = bottomSlot;
  emit(bottom, dst + (h - 1) * dstStep);
}

}  // namespace fixed
WYQ_NS_END

#endif
