// Reference of the kernel-weighted border extension, cell by cell from the region table: each cell is
// classified by its row band (top r < o, image rows, bottom) and column band, and its numerator and
// denominator index sets are formed for that cell alone. Sums use the library's pinned grouping (per kernel
// row: eight lane sums over whole groups of eight, combined pairwise, then the remainder in order; rows in
// order). A denominator that is 0 or below the threshold counts as 1.
#ifndef WYQ_TESTS_IMAGE_TRANSFORM_DECONVOLUTION_BORDER_REF_H
#define WYQ_TESTS_IMAGE_TRANSFORM_DECONVOLUTION_BORDER_REF_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace deconv_ref {

// Channel c of interleaved three-channel values.
inline std::vector<float> channel(const std::vector<float>& v3, int c) {
  std::vector<float> v(v3.size() / 3);
  for (size_t i = 0; i < v.size(); ++i) v[i] = v3[3 * i + c];
  return v;
}

struct Range {
  int lo, hi;  // [lo, hi)
};

inline float groupedSum(const std::vector<float>& K, int k, Range rows, Range cols) {
  float total = 0.0f;
  for (int i = rows.lo; i < rows.hi; ++i) {
    const int n = std::max(0, cols.hi - cols.lo), groups = n / 8;
    float s = 0.0f;
    if (groups > 0) {
      float lane[8] = {};
      for (int g = 0; g < groups; ++g)
        for (int l = 0; l < 8; ++l) lane[l] += K[i * k + cols.lo + 8 * g + l];
      s = ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
    }
    for (int j = cols.lo + 8 * groups; j < cols.hi; ++j) s += K[i * k + j];
    total += s;
  }
  return total;
}

// E of one channel: (h + k - 1) x (w + k - 1), row-major; src is w x h row-major.
inline std::vector<float> extended(const std::vector<float>& src, int w, int h, const std::vector<float>& K, int k,
                                   float t) {
  const int L = (k - 1) / 2, o = k - 1 - L, EW = w + k - 1, EH = h + k - 1;
  std::vector<float> E(static_cast<size_t>(EW) * EH, 0.0f);
  auto J = [&](int x) { return Range{std::max(0, o - x), std::min(k, w + L - x)}; };
  auto Jbar = [&](int x) { return Range{k - std::min(k, w + L - x), k - std::max(0, o - x)}; };
  auto I = [&](int y) { return Range{std::max(0, o - y), std::min(k, h + L - y)}; };
  auto n = [&](float s) { return (std::fabs(s) < t || s == 0.0f) ? 1.0f : s; };
  for (int r = 0; r < EH; ++r)
    for (int c = 0; c < EW; ++c) {
      // Row band: 0 top (r < o), 1 image row y = r - o, 2 bottom with m = EH - r.
      const int rb = r < o ? 0 : r < o + h ? 1 : 2;
      const int cb = c < o ? 0 : c < o + w ? 1 : 2;
      const int y = r - o, x = c - o, m = EH - r;
      if (rb == 1 && cb == 1) {
        E[static_cast<size_t>(r) * EW + c] = src[static_cast<size_t>(y) * w + x];
        continue;
      }
      const int ey = rb == 0 ? 0 : rb == 1 ? y : h - 1;
      const int ex = cb == 0 ? 0 : cb == 1 ? x : w - 1;
      // Numerator and denominator row sets.
      Range nr, dr;
      if (rb == 0) nr = {k - 1 - r, k}, dr = {L, k};
      else if (rb == 1) nr = dr = I(y);
      else nr = {0, m}, dr = {0, L + 1};
      Range nc, dc;
      if (cb == 0) {
        nc = {k - 1 - c, k}, dc = {L, k};
      } else if (cb == 1) {
        nc = Jbar(x), dc = J(x);
      } else {
        // The top-right corner counts outward from the image, the right strip and bottom-right inward.
        const int cc = rb == 0 ? c - (w + o) : (w + k - 2) - c;
        nc = {0, cc + 1}, dc = {0, L + 1};
      }
      const float e = src[static_cast<size_t>(ey) * w + ex];
      E[static_cast<size_t>(r) * EW + c] = e * groupedSum(K, k, nr, nc) / n(groupedSum(K, k, dr, dc));
    }
  return E;
}

}  // namespace deconv_ref

#endif
