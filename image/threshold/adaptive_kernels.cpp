// The adaptive thresholds' row loops: box and Gauss, each for radius 1, 2 and any other, with a separate
// destination or in place. The in-place forms keep the m source rows of the current window in a ring of
// slots and replace the row leaving the window only after the output row above it is written, so every
// row they read still holds source values; their results equal the separate-destination forms'.
#include "image/threshold/adaptive.h"

WYQ_NS_BEGIN
namespace image {
namespace adaptive {
namespace {

// The m rows of the current window: read in place from the source, or from the ring.
template <bool InPlace>
struct Rows {
  const uint8_t* src;
  intptr_t ss;
  int32_t r, m, rowBytes;
  uint8_t* ring;
  uint64_t pitch;
  // Row q (-r .. h - 1 + r) of the region, column 0 (columns -r .. w - 1 + r readable).
  const uint8_t* row(int32_t q) const {
    if constexpr (InPlace) return ring + pitch * static_cast<uint64_t>((q + r) % m) + r;
    return rowAt(src, ss, q);
  }
  void load(int32_t q) {
    if constexpr (InPlace) {
      const uint8_t* s = rowAt(src, ss, q) - r;
      uint8_t* d = ring + pitch * static_cast<uint64_t>((q + r) % m);
      for (int32_t j = 0; j < rowBytes; ++j) d[j] = s[j];
    }
  }
};

// R: the radius when fixed at compile time (1, 2), 0 for any.
template <int R, bool Gauss, bool InPlace>
void kernel(const uint8_t* src, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, const Params& p,
            uint8_t* work) {
  const int32_t r = R ? R : p.r, m = 2 * r + 1, cols = w + 2 * r;
  Rows<InPlace> rows{src, ss, r, m, cols, work, a32(static_cast<uint64_t>(cols))};
  uint8_t* acc = work + (InPlace ? rows.pitch * static_cast<uint64_t>(m) : 0);
  for (int32_t q = -r; q <= r; ++q) rows.load(q);
  if constexpr (!Gauss) {
    // Column sums of the window, exact in 32 bits (255 * m * m is checked to fit), kept from row to row.
    int32_t* col = reinterpret_cast<int32_t*>(acc);
    for (int32_t j = 0; j < cols; ++j) {
      int32_t s = 0;
      for (int32_t q = -r; q <= r; ++q) s += rows.row(q)[j - r];
      col[j] = s;
    }
    const int64_t N = static_cast<int64_t>(m) * m;
    const float pf = static_cast<float>(N) * p.delta;
    // ceil of the single-precision product; |p| <= 255 * N here, far inside the int64 range.
    int64_t T = static_cast<int64_t>(pf);
    if (pf >= 0.0f && static_cast<float>(T) != pf) ++T;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* c = rows.row(y);
      uint8_t* d = rowAt(dst, ds, y);
      int64_t S = 0;
      for (int32_t j = 0; j < m; ++j) S += col[j];
      for (int32_t x = 0; x < w; ++x) {
        d[x] = N * c[x] > S - T ? p.gt : p.le;
        if (x + 1 < w) S += col[x + m] - col[x];
      }
      if (y + 1 < h) {
        const uint8_t* out = rows.row(y - r);
        const uint8_t* in = rowAt(src, ss, y + r + 1);
        for (int32_t j = 0; j < cols; ++j) col[j] += static_cast<int32_t>(in[j - r]) - out[j - r];
        rows.load(y + r + 1);
      }
    }
  } else {
    // Each pass runs one weight at a time over the whole row; every sum still adds its terms in the fixed
    // order (pairs k = 0 .. r - 1, then the centre), starting from the exact 0 + first term.
    float* V = reinterpret_cast<float*>(acc);
    float* G = V + cols;
    const float* wt = p.weights;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t j = 0; j < cols; ++j) V[j] = 0.0f;
      for (int32_t k = 0; k < r; ++k) {
        const uint8_t* a = rows.row(y - r + k) - r;
        const uint8_t* b = rows.row(y + r - k) - r;
        const float wk = wt[k];
        for (int32_t j = 0; j < cols; ++j) V[j] += wk * static_cast<float>(a[j] + b[j]);
      }
      {
        const uint8_t* c = rows.row(y) - r;
        const float wr = wt[r];
        for (int32_t j = 0; j < cols; ++j) V[j] = V[j] + wr * static_cast<float>(c[j]);
      }
      for (int32_t x = 0; x < w; ++x) G[x] = 0.0f;
      for (int32_t k = 0; k < r; ++k) {
        const float wk = wt[k];
        const float* a = V + k;
        const float* b = V + 2 * r - k;
        for (int32_t x = 0; x < w; ++x) G[x] += wk * (a[x] + b[x]);
      }
      const uint8_t* c = rows.row(y);
      uint8_t* d = rowAt(dst, ds, y);
      const float wr = wt[r];
      for (int32_t x = 0; x < w; ++x) {
        const float g = G[x] + wr * V[x + r];
        d[x] = static_cast<float>(c[x]) > g - p.delta ? p.gt : p.le;
      }
      if (y + 1 < h) rows.load(y + r + 1);
    }
  }
}

// The table the driver picks from: family, form, radius 1, 2 or any.
constexpr Kernel kTable[2][2][3] = {
    {{kernel<1, false, false>, kernel<2, false, false>, kernel<0, false, false>},
     {kernel<1, false, true>, kernel<2, false, true>, kernel<0, false, true>}},
    {{kernel<1, true, false>, kernel<2, true, false>, kernel<0, true, false>},
     {kernel<1, true, true>, kernel<2, true, true>, kernel<0, true, true>}},
};

}  // namespace

Kernel kernelFor(bool gauss, bool inPlace, int32_t r) { return kTable[gauss][inPlace][r >= 3 ? 2 : r - 1]; }

}  // namespace adaptive
}  // namespace image
WYQ_NS_END
