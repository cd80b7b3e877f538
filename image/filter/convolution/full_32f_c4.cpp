// Direct full-shape convolution of four-channel 32f images. The destination is cleared, then every pair
// of a kernel row i and an image row j (i outer, j inner) adds the 1-D full convolution of the two rows
// into destination row i + j. A row pair runs one sweep per group of four taps and then one sweep of the
// kernelWidth mod 4 remaining taps; each destination pixel of a sweep takes the sweep's products in the
// grouping its position gives (the tables in rowPair), the same in all four channels and at every row
// address. Images narrower than four pixels, and destinations not on a 4-byte boundary, take the plain
// loops: for kernel row, kernel pixel, image row, image pixel, each product rounded and then added.
#include "image/filter/convolution/full_sum.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

using namespace full;
using simd::VF;
typedef simd::Vec<float, 16> V4;  // one pixel
constexpr int kN = simd::Lanes<VF>::kN;

WYQ_SIMD_INLINE V4 px(const float* p) { return simd::load<V4>(p); }

// One row pair: image row `img` (iw >= 4 pixels) with kernel row `ker` (kw pixels) into `dst`.
void rowPair(const float* img, int32_t iw, const float* ker, int32_t kw, float* dst) {
  // Product of tap j of the sweep at destination pixel x of its span (image pixel x - j inside the row).
  const auto prod = [img](const V4* k, int64_t x, int j) { return px(img + 4 * (x - j)) * k[j]; };
  const int32_t groups = kw / 4;
  const int32_t mod = iw & 3;
  for (int32_t h = 0; h < groups; ++h) {
    float* const d = dst + int64_t{16} * h;
    V4 k[4];
    for (int j = 0; j < 4; ++j) k[j] = px(ker + 16 * h + 4 * j);
    const auto p = [&](int64_t x, int j) { return prod(k, x, j); };
    simd::store(d, px(d) + p(0, 0));
    simd::store(d + 4, (px(d + 4) + p(1, 0)) + p(1, 1));
    simd::store(d + 8, ((px(d + 8) + p(2, 0)) + p(2, 1)) + p(2, 2));
    simd::store(d + 12, px(d + 12) + (((p(3, 0) + p(3, 1)) + p(3, 2)) + p(3, 3)));
    // x = 4 .. iw - 1: (a + p0) + ((p1 + p2) + p3), in vectors of destination floats.
    VF kv[4];
    for (int j = 0; j < 4; ++j) kv[j] = fromLanes<VF>([&](int l) { return k[j][l & 3]; });
    const int64_t n = int64_t{4} * iw;
    int64_t f = 16;
    for (; f + kN <= n; f += kN) {
      VF t[4];
      for (int j = 0; j < 4; ++j) t[j] = simd::load<VF>(img + f - 4 * j) * kv[j];
      simd::store(d + f, (simd::load<VF>(d + f) + t[0]) + ((t[1] + t[2]) + t[3]));
    }
    for (; f < n; f += 4) {
      const int64_t x = f / 4;
      simd::store(d + f, (px(d + f) + p(x, 0)) + ((p(x, 1) + p(x, 2)) + p(x, 3)));
    }
    float* const e = d + n;
    const int64_t x = iw;
    if (mod == 0) simd::store(e, px(e) + (p(x, 1) + (p(x, 2) + p(x, 3))));
    else if (mod == 1) simd::store(e, px(e) + ((p(x, 1) + p(x, 2)) + p(x, 3)));
    else simd::store(e, ((px(e) + p(x, 1)) + p(x, 2)) + p(x, 3));
    if (mod == 0) simd::store(e + 4, (px(e + 4) + p(x + 1, 3)) + p(x + 1, 2));
    else simd::store(e + 4, (px(e + 4) + p(x + 1, 2)) + p(x + 1, 3));
    simd::store(e + 8, px(e + 8) + p(x + 2, 3));
  }

  const int32_t r = kw & 3;
  if (r == 0) return;
  float* const d = dst + int64_t{16} * groups;
  V4 k[3];
  for (int j = 0; j < r; ++j) k[j] = px(ker + 16 * groups + 4 * j);
  const auto p = [&](int64_t x, int j) { return prod(k, x, j); };
  const auto at = [d](int64_t x) { return d + 4 * x; };
  if (r == 1) {
    for (int64_t x = 0; x < iw; ++x) simd::store(at(x), px(at(x)) + p(x, 0));
    return;
  }
  simd::store(at(0), px(at(0)) + p(0, 0));
  simd::store(at(1), (px(at(1)) + p(1, 0)) + p(1, 1));
  if (r == 2) {
    simd::store(at(2), (px(at(2)) + p(2, 0)) + p(2, 1));
    simd::store(at(3), px(at(3)) + (p(3, 0) + p(3, 1)));
    for (int64_t x = 4; x < iw; ++x) simd::store(at(x), (px(at(x)) + p(x, 0)) + p(x, 1));
    simd::store(at(iw), px(at(iw)) + p(iw, 1));
    return;
  }
  simd::store(at(2), ((px(at(2)) + p(2, 0)) + p(2, 1)) + p(2, 2));
  simd::store(at(3), px(at(3)) + ((p(3, 0) + p(3, 1)) + p(3, 2)));
  for (int64_t x = 4; x < iw; ++x) {
    if ((x & 3) == 0 && x + 3 <= iw - 1) simd::store(at(x), (px(at(x)) + p(x, 0)) + (p(x, 1) + p(x, 2)));
    else simd::store(at(x), ((px(at(x)) + p(x, 0)) + p(x, 1)) + p(x, 2));
  }
  const int64_t x = iw;
  if (mod == 0) simd::store(at(x), (px(at(x)) + p(x, 2)) + p(x, 1));
  else if (mod == 1) simd::store(at(x), px(at(x)) + (p(x, 1) + p(x, 2)));
  else simd::store(at(x), (px(at(x)) + p(x, 1)) + p(x, 2));
  simd::store(at(x + 1), px(at(x + 1)) + p(x + 1, 2));
}

}  // namespace

namespace full {

StatusCode direct32fC4(const ConvContext& c) {
  for (int32_t y = 0; y < c.dstHeight; ++y)
    __builtin_memset(row<Wyq8u>(c.pDst, c.dstStep, y), 0, sizeof(float) * 4 * static_cast<size_t>(c.dstWidth));
  const int32_t iw = c.imageWidth, ih = c.imageHeight, kw = c.kernelWidth, kh = c.kernelHeight;
  if (iw >= 4 && (reinterpret_cast<uintptr_t>(c.pDst) & 3) == 0) {
    for (int32_t i = 0; i < kh; ++i)
      for (int32_t j = 0; j < ih; ++j)
        rowPair(row<const float>(c.pImage, c.imageStep, j), iw, row<const float>(c.pKernel, c.kernelStep, i), kw,
                row<float>(c.pDst, c.dstStep, int64_t{i} + j));
    return StatusOk;
  }
  for (int32_t i = 0; i < kh; ++i) {
    const float* const kr = row<const float>(c.pKernel, c.kernelStep, i);
    for (int32_t k = 0; k < kw; ++k)
      for (int32_t j = 0; j < ih; ++j) {
        const float* const ir = row<const float>(c.pImage, c.imageStep, j);
        float* const dr = row<float>(c.pDst, c.dstStep, int64_t{i} + j);
        for (int32_t l = 0; l < iw; ++l)
          for (int ch = 0; ch < 4; ++ch) {
            float* const o = dr + 4 * (int64_t{k} + l) + ch;
            const float prod = ld(kr + 4 * k + ch) * ld(ir + 4 * l + ch);
            st(o, ld(o) + prod);
          }
      }
  }
  return StatusOk;
}

}  // namespace full
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
