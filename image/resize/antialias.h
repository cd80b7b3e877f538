// Antialiasing resize: the per-pixel formulas of its horizontal and vertical passes, the inner kernel that
// runs them through a ring of filtered rows, and the border strips that run the same formulas on
// edge-replicated taps.
//
// A pixel is made from 2·rx taps along its row and 2·ry rows. The formula of each direction depends only
// on its radius (single precision, each product rounded, no fused multiply-add; pn = weight n × tap n):
//   radius 1   L + w1·(R − L), w1 the second weight of the pair;
//   radius 2   the four-tap passes of the cubic resize; radius 3 its six-tap passes;
//   radius 4+  rows, one channel: four partial sums Lj over taps k ≡ j (mod 4), taken in blocks of eight
//              (Lj + (p[8b+j] + p[8b+j+4])), then a block of four, then a last pair into L0 and L1;
//              value (L0 + L2) + (L1 + L3);
//              rows, three channels: Sj = Σ p[4g+j] over whole groups of four, (S0 + S2) + (S1 + S3);
//              rows, four channels: E = Σ (p[4g] + p[4g+1]), O = Σ (p[4g+2] + p[4g+3]), E + O;
//              both then + p[T−2] + p[T−1] for a last pair;
//              columns, integers: (p0 + p1) + (p2 + p3), then ((pj + pj+1) + acc) + (pj+2 + pj+3) by
//              fours, then (pj + acc) + pj+1; columns, 32f: 0 + p0 + p1 + … in order.
// The border strips compute every pixel with these formulas on the clamped taps, so a strip pixel equals
// the inner pixel of the source extended by edge replication, and every tiling gives the same image.
//
// Integer results convert in the current rounding mode and saturate (also in the strips).
//
// Indices are absolute: yIndex holds source rows, xIndex source columns times the channel count, both
// counted from pixel (0, 0) of the source image; steps are in elements and every row address is formed
// at pointer width.
#ifndef WYQ_IMAGE_RESIZE_ANTIALIAS_H
#define WYQ_IMAGE_RESIZE_ANTIALIAS_H

#include "image/resize/cubic.h"
#include "image/resize/linear.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace aa {

// ---- horizontal formula ----------------------------------------------------------------------------------

// Channel ch of one destination pixel from its 2r taps; tap(k) points at channel 0 of tap pixel k. R is
// the radius when fixed at compile time (0: the run-time r).
template <int C, int R = 0, class Tap>
WYQ_SIMD_INLINE float hsum(int32_t r, Tap tap, int ch, const float* w) {
  using T = std::remove_cv_t<std::remove_pointer_t<decltype(tap(0))>>;
  if constexpr (R != 0) r = R;
  if (R == 0 && r == 1) {
    const float l = static_cast<float>(tap(0)[ch]), rr = static_cast<float>(tap(1)[ch]);
    return l + w[1] * (rr - l);
  }
  if (R == 0 && (r == 2 || r == 3)) {
    const T* taps[6];
    for (int k = 0; k < 2 * r; ++k) taps[k] = tap(k);
    return r == 2 ? FloatArith::rowOf<4, C>(taps, ch, w) : FloatArith::rowOf<6, C>(taps, ch, w);
  }
  const int32_t n = 2 * r;
  auto p = [&](int32_t k) { return w[k] * static_cast<float>(tap(k)[ch]); };
  if constexpr (C == 1) {
    float L[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t k = 0;
    if (n >= 8) {
      for (int j = 0; j < 4; ++j) L[j] = p(j) + p(j + 4);
      for (k = 8; k + 8 <= n; k += 8)
        for (int j = 0; j < 4; ++j) L[j] = L[j] + (p(k + j) + p(k + j + 4));
    }
    if (n - k >= 4) {
      for (int j = 0; j < 4; ++j) L[j] = L[j] + p(k + j);
      k += 4;
    }
    if (n - k == 2) {
      L[0] = L[0] + p(n - 2);
      L[1] = L[1] + p(n - 1);
    }
    return (L[0] + L[2]) + (L[1] + L[3]);
  } else {
    const int32_t full = n / 4 * 4;
    float v;
    if constexpr (C == 3) {
      float S[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int32_t g = 0; g < full; g += 4)
        for (int j = 0; j < 4; ++j) S[j] = S[j] + p(g + j);
      v = (S[0] + S[2]) + (S[1] + S[3]);
    } else {
      float E = 0.0f, O = 0.0f;
      for (int32_t g = 0; g < full; g += 4) {
        E = E + (p(g) + p(g + 1));
        O = O + (p(g + 2) + p(g + 3));
      }
      v = E + O;
    }
    if (n - full == 2) v = (v + p(n - 2)) + p(n - 1);
    return v;
  }
}

// ---- vertical formula ------------------------------------------------------------------------------------

// One element from the 2r horizontally filtered values h[0 … 2r) of its rows.
template <class T>
inline T vsum(int32_t r, const float* h, const float* w) {
  if (r == 1) return toElem<T>(h[0] + w[1] * (h[1] - h[0]));
  if (r == 2) return FloatArith::col<4, T>(w, h);
  if (r == 3) return FloatArith::col<6, T>(w, h);
  const int32_t n = 2 * r;
  if constexpr (std::is_same_v<T, float>) {
    float s = 0.0f;
    for (int32_t j = 0; j < n; ++j) s = s + w[j] * h[j];
    return s;
  } else {
    auto p = [&](int32_t j) { return w[j] * h[j]; };
    float acc = (p(0) + p(1)) + (p(2) + p(3));
    int32_t j = 4;
    for (; j < n / 4 * 4; j += 4) acc = ((p(j) + p(j + 1)) + acc) + (p(j + 2) + p(j + 3));
    for (; j < n; j += 2) acc = (p(j) + acc) + p(j + 1);
    return toElem<T>(acc);
  }
}

// ---- kernels (antialias_kernels.cpp, for 8u, 16u, 16s, 32f and 1, 3, 4 channels) -------------------------

// One source row filtered horizontally into width × C floats by the formula of radius rx: xIndex per
// column (non-decreasing), xWeights one per column for rx 1, else 2·rx. filterRow runs vector bodies
// with the scalar pass for the columns they leave; filterRowScalar is the scalar pass alone. Both give
// the same bits.
template <class T, int C>
void filterRow(const T* row, int32_t width, int32_t rx, const int32_t* xIndex, const float* xWeights, float* buf);
template <class T, int C>
void filterRowScalar(const T* row, int32_t width, int32_t rx, const int32_t* xIndex, const float* xWeights,
                     float* buf);

// The ring of the inner kernel: 2·ry + 1 row buffers of `stride` floats from `buffers` (each on a 16-byte
// boundary), named by their numbers in ring[0 … 2·ry] (4-byte entries: the work-buffer query counts them at
// that size on every arch). Entry 2·ry is the accumulator of the integer column pass.
struct Ring {
  float* buffers;
  intptr_t stride;
  int32_t* order;
};

// The width × height block at dst, every tap in readable memory. yIndex non-decreasing. xWeights: one
// weight per column (the second of each pair) for rx 1, else 2·rx per column; yWeights 2·ry per row.
template <class T, int C>
void resizeInner(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                 int32_t rx, int32_t ry, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                 const float* xWeights, Ring ring);

// The strip tables of a tile, each entry already clamped: rows of the top and bottom strips (2·ry per
// strip row, source row numbers) and columns of the left and right strips (2·rx per strip column, source
// column × C).
struct Strips {
  const int32_t* topRows;
  const int32_t* bottomRows;
  const int32_t* leftCols;
  const int32_t* rightCols;
  int32_t top, bottom, left, right;  // counts; top + bottom <= height, left + right <= width
};

// The strip pixels of the width × height tile at dst; xWeights two per tap pair as in the spec (never the
// one-per-column form), innerXWeights in the form filterRow takes (one per column for rx 1), both from the
// tile's column 0. scratch is the inner kernel's ring area: r32(4·(2·ry + 1)) bytes of ring entries, then
// 2·ry + 1 rows of r32(4·C·width) bytes.
template <class T, int C>
void borderStrips(const T* src, T* dst, intptr_t srcStep, intptr_t dstStep, int32_t width, int32_t height,
                  int32_t rx, int32_t ry, const int32_t* yIndex, const int32_t* xIndex, const float* yWeights,
                  const float* xWeights, const float* innerXWeights, const Strips& s, float* scratch);

}  // namespace aa
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
