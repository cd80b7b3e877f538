// The kernel-weighted border extension. Every border cell copies an edge pixel of the image scaled by
// numerator / n(denominator): two partial sums of the kernel, the numerator depending on the cell, the
// denominator on the edge pixel. Each sum is formed from the kernel over its own index sets (no prefix sums),
// so a cell's value depends only on those sets; cells that share the sets share the sum.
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

// The last kernel sum of a walk along a strip, keyed by its index set [a, b). Along a row or column of the
// border the set changes only within k - 1 cells of either end, so a strip costs O(k) sums rather than one a
// cell; a reused sum is the same call's value, so every cell keeps its bits.
struct SetCache {
  int32_t a = -1, b = -1;
  float v = 0.0f;
  template <class F>
  float at(int32_t a_, int32_t b_, F compute) {
    if (a_ != a || b_ != b) {
      a = a_;
      b = b_;
      v = compute();
    }
    return v;
  }
};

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
    for (int32_t r = 0; r < o; ++r) {
      SetCache d, num;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t lo = jLo(x), hi = jHi(x);
        const float dx = d.at(lo, hi, [&] { return normaliser(sum(L, k, lo, hi), threshold); });
        cell(r, o + x) = value(pix(0, x), num.at(lo, hi, [&] { return sum(k - 1 - r, k, k - hi, k - lo); }), dx);
      }
    }
  }
  // Left and right strips, rows clipped by I(y).
  auto iLo = [&](int32_t y) { return imax(0, o - y); };
  auto iHi = [&](int32_t y) { return imin(k, h + L - y); };
  for (int32_t c = 0; c < o; ++c) {
    SetCache d, num;
    for (int32_t y = 0; y < h; ++y) {
      const int32_t i0 = iLo(y), i1 = iHi(y);
      const float dy = d.at(i0, i1, [&] { return normaliser(sum(i0, i1, L, k), threshold); });
      cell(o + y, c) = value(pix(y, 0), num.at(i0, i1, [&] { return sum(i0, i1, k - 1 - c, k); }), dy);
    }
  }
  for (int32_t c = 0; c < L; ++c) {
    SetCache d, num;
    for (int32_t y = 0; y < h; ++y) {
      const int32_t i0 = iLo(y), i1 = iHi(y);
      const float dy = d.at(i0, i1, [&] { return normaliser(sum(i0, i1, 0, L + 1), threshold); });
      cell(o + y, right0 - c) = value(pix(y, w - 1), num.at(i0, i1, [&] { return sum(i0, i1, 0, c + 1); }), dy);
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
    for (int32_t m = 1; m <= L; ++m) {
      SetCache d, num;
      for (int32_t x = 0; x < w; ++x) {
        const int32_t lo = jLo(x), hi = jHi(x);
        const float dx = d.at(lo, hi, [&] { return normaliser(sum(0, L + 1, lo, hi), threshold); });
        cell(bottom0 - m, o + x) = value(pix(h - 1, x), num.at(lo, hi, [&] { return sum(0, m, k - hi, k - lo); }), dx);
      }
    }
  }
}

}  // namespace deconv
}  // namespace image
WYQ_NS_END
