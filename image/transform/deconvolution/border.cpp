// The kernel-weighted border extension. Every border cell copies an edge pixel of the image scaled by
// numerator / n(denominator): two partial sums of the kernel, the numerator depending on the cell, the
// denominator on the edge pixel. The sums are recomputed from the kernel for every cell (no prefix sums), so
// a cell's value depends only on its own index sets.
#include "image/transform/deconvolution/deconvolution.h"

WYQ_NS_BEGIN
namespace image {
namespace deconv {

float kernelSum(const float* K, int32_t kernelStride, int32_t k, int32_t i0, int32_t i1, int32_t j0, int32_t j1) {
  float total = 0.0f;
  for (int32_t i = i0; i < i1; ++i) {
    const float* row = K + static_cast<size_t>(i) * k * kernelStride;
    float s = 0.0f;
    int32_t j = j0;
    if (j1 - j0 >= 8) {
      float lane[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (; j + 8 <= j1; j += 8)
        for (int l = 0; l < 8; ++l) lane[l] += row[static_cast<size_t>(j + l) * kernelStride];
      s = ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
    }
    for (; j < j1; ++j) s += row[static_cast<size_t>(j) * kernelStride];
    total += s;
  }
  return total;
}

namespace {

inline int32_t imax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }
inline float absOf(float v) { return v < 0 ? -v : v; }

// A denominator below the threshold in magnitude is replaced by 1, and so is an exact 0 (an empty index set
// or cancelling taps): its numerator is then a sum over a subset that is empty or cancels too, and the cell
// becomes a finite value instead of a NaN that the transform would spread over the whole image.
inline float normaliser(float s, float threshold) { return (absOf(s) < threshold || s == 0.0f) ? 1.0f : s; }

}  // namespace

void ownDeconvExtendBorder_32f(const float* src, int32_t srcStep, int32_t pixelStride, int32_t w, int32_t h,
                               const float* K, int32_t ks, int32_t k, float threshold, float* dst, size_t rowStride,
                               size_t colStride) {
  const int32_t L = (k - 1) / 2, o = k - 1 - L;
  if (k == 1) return;
  auto pix = [&](int32_t y, int32_t x) {
    return *reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(srcStep) * y +
                                           static_cast<intptr_t>(4) * pixelStride * x);
  };
  auto cell = [&](int32_t r, int32_t c) -> float& {
    return dst[static_cast<size_t>(r) * rowStride + static_cast<size_t>(c) * colStride];
  };
  auto sum = [&](int32_t i0, int32_t i1, int32_t j0, int32_t j1) { return kernelSum(K, ks, k, i0, i1, j0, j1); };
  auto value = [&](float edge, float num, float den) { return edge * num / den; };
  // J(x) = [jLo, jHi), its mirror [k - jHi, k - jLo).
  auto jLo = [&](int32_t x) { return imax(0, o - x); };
  auto jHi = [&](int32_t x) { return imin(k, w + L - x); };
  const int32_t bottom0 = h + k - 1;  // bottom row m (1 <= m <= L) is E[bottom0 - m]
  const int32_t right0 = w + k - 2;   // right strip column c is E[.][right0 - c]

  // Top rows r < o: kernel rows [k-1-r, k), denominators over rows [L, k).
  if (o > 0) {
    const float dTL = normaliser(sum(L, k, L, k), threshold);
    const float dTR = normaliser(sum(L, k, 0, L + 1), threshold);
    for (int32_t r = 0; r < o; ++r) {
      for (int32_t c = 0; c < o; ++c) cell(r, c) = value(pix(0, 0), sum(k - 1 - r, k, k - 1 - c, k), dTL);
      for (int32_t c = 0; c < L; ++c) cell(r, w + o + c) = value(pix(0, w - 1), sum(k - 1 - r, k, 0, c + 1), dTR);
    }
    for (int32_t x = 0; x < w; ++x) {
      const float d = normaliser(sum(L, k, jLo(x), jHi(x)), threshold);
      for (int32_t r = 0; r < o; ++r) cell(r, o + x) = value(pix(0, x), sum(k - 1 - r, k, k - jHi(x), k - jLo(x)), d);
    }
  }
  // Left and right strips, rows clipped by I(y).
  for (int32_t y = 0; y < h; ++y) {
    const int32_t i0 = imax(0, o - y), i1 = imin(k, h + L - y);
    if (o > 0) {
      const float d = normaliser(sum(i0, i1, L, k), threshold);
      for (int32_t c = 0; c < o; ++c) cell(o + y, c) = value(pix(y, 0), sum(i0, i1, k - 1 - c, k), d);
    }
    if (L > 0) {
      const float d = normaliser(sum(i0, i1, 0, L + 1), threshold);
      for (int32_t c = 0; c < L; ++c) cell(o + y, right0 - c) = value(pix(y, w - 1), sum(i0, i1, 0, c + 1), d);
    }
  }
  // Bottom rows, kernel rows [0, m), denominators over rows [0, L].
  if (L > 0) {
    const float dBL = normaliser(sum(0, L + 1, L, k), threshold);
    const float dBR = normaliser(sum(0, L + 1, 0, L + 1), threshold);
    for (int32_t m = 1; m <= L; ++m) {
      for (int32_t c = 0; c < o; ++c) cell(bottom0 - m, c) = value(pix(h - 1, 0), sum(0, m, k - 1 - c, k), dBL);
      for (int32_t c = 0; c < L; ++c)
        cell(bottom0 - m, right0 - c) = value(pix(h - 1, w - 1), sum(0, m, 0, c + 1), dBR);
    }
    for (int32_t x = 0; x < w; ++x) {
      const float d = normaliser(sum(0, L + 1, jLo(x), jHi(x)), threshold);
      for (int32_t m = 1; m <= L; ++m)
        cell(bottom0 - m, o + x) = value(pix(h - 1, x), sum(0, m, k - jHi(x), k - jLo(x)), d);
    }
  }
}

}  // namespace deconv
}  // namespace image
WYQ_NS_END
