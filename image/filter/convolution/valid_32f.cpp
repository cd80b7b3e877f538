// Direct valid-shape convolution of 32f images, one and four channels: the general filter with the kernel
// turned (one channel, small kernel), one one-row filter per kernel row summed into the cleared
// destination (one channel, large kernel with a small output), and the four-channel row kernel adding
// into the cleared destination. Arithmetic in the caller's floating-point environment.
//
// Four-channel row kernel, per value (a_i the image value of tap o + i, k_i kernel column
// kernelWidth - 1 - o - i, old the destination value):
//   narrow (dstWidth below 8): T = 0, T = T + a_j k_j over all taps in order, dst = T + dst
//   wide, per group of four taps from the row's end: ((a2k2 + a1k1) + a0k0) + (a3k3 + old);
//         short groups (a1k1 + a0k0) + (a2k2 + old), (old + a1k1) + a0k0, old + a0k0
#include "image/filter/convolution/valid_kernels.h"

WYQ_DECLARE_ENTRY(wyqsFlip_32f)
WYQ_DECLARE_ENTRY(wyqsFlip_32f_I)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C4R)
WYQ_DECLARE_ENTRY(wyqiAdd_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBorderGetSize)
WYQ_DECLARE_ENTRY(wyqiFilterBorderInit_32f)
WYQ_DECLARE_ENTRY(wyqiFilterBorder_32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

inline int32_t align64(int32_t n) { return (n + 63) & ~63; }

void rowC4(const Wyq32f* img, int32_t width, const Wyq32f* ker, int32_t kw, Wyq32f* dst) {
  const int32_t total = 4 * width;
  if (width < 8) {
    for (int32_t v = 0; v < total; ++v) {
      const int32_t ch = v & 3;
      float T = 0.0f;
      for (int32_t j = 0; j < kw; ++j) T = T + img[v + 4 * j] * ker[4 * (kw - 1 - j) + ch];
      dst[v] = T + dst[v];
    }
    return;
  }
  int32_t o = 0;
  for (; o + 4 <= kw; o += 4) {
    const Wyq32f* a = img + 4 * o;
    const Wyq32f* k = ker + 4 * (kw - 1 - o);
    for (int32_t v = 0; v < total; ++v) {
      const int32_t ch = v & 3;
      const float p0 = a[v] * k[ch], p1 = a[v + 4] * k[ch - 4], p2 = a[v + 8] * k[ch - 8], p3 = a[v + 12] * k[ch - 12];
      dst[v] = ((p2 + p1) + p0) + (p3 + dst[v]);
    }
  }
  const Wyq32f* a = img + 4 * o;
  const Wyq32f* k = ker + 4 * (kw - 1 - o);
  switch (kw - o) {
    case 3:
      for (int32_t v = 0; v < total; ++v) {
        const int32_t ch = v & 3;
        dst[v] = (a[v + 4] * k[ch - 4] + a[v] * k[ch]) + (a[v + 8] * k[ch - 8] + dst[v]);
      }
      break;
    case 2:
      for (int32_t v = 0; v < total; ++v) {
        const int32_t ch = v & 3;
        dst[v] = (dst[v] + a[v + 4] * k[ch - 4]) + a[v] * k[ch];
      }
      break;
    case 1:
      for (int32_t v = 0; v < total; ++v) dst[v] = dst[v] + a[v] * k[v & 3];
      break;
    default: break;
  }
}

StatusCode validFirst(const ConvContext& c) {
  const int32_t kw = c.kernelWidth, kh = c.kernelHeight, n = kw * kh;
  float* const k = reinterpret_cast<float*>(c.pBuffer);
  WYQ_FN(wyqiCopy_32f_C1R)(static_cast<const Wyq32f*>(c.pKernel), c.kernelStep, k, 4 * kw, Size2D{kw, kh});
  int32_t specSize = 0, bufSize = 0;
  WYQ_FN(wyqiFilterBorderGetSize)(Size2D{kw, kh}, Size2D{c.dstWidth, c.dstHeight}, Elem32f, Elem32f, 1, &specSize,
                                  &bufSize);
  WYQ_FN(wyqsFlip_32f_I)(k, n);  // the kernel turned by 180 degrees: the filter correlates
  Wyq8u* const spec = c.pBuffer + int64_t{4} * n;
  FilterBorderSpec* const s = reinterpret_cast<FilterBorderSpec*>(spec);
  WYQ_FN(wyqiFilterBorderInit_32f)(k, Size2D{kw, kh}, Elem32f, 1, RoundNear, s);
  const Wyq32f zero = 0.0f;
  const Wyq32f* src = srcRow<Wyq32f>(c.pImage, c.imageStep, (kh - 1) / 2) + (kw - 1) / 2;
  return WYQ_FN(wyqiFilterBorder_32f_C1R)(src, c.imageStep, static_cast<Wyq32f*>(c.pDst), c.dstStep,
                                          Size2D{c.dstWidth, c.dstHeight}, BorderAllInMem, &zero, s, spec + specSize);
}

// Large kernel, small output: kernel row kernelHeight - 1 - r over image rows r .. r + dstHeight - 1 into a
// plane (pitch align64(4 dstWidth)), then destination = plane + destination, for r from 0.
StatusCode validLast(const ConvContext& c) {
  const int32_t dw = c.dstWidth, dh = c.dstHeight, kw = c.kernelWidth, kh = c.kernelHeight;
  Wyq32f* const dst = static_cast<Wyq32f*>(c.pDst);
  const Size2D roi{dw, dh};
  WYQ_FN(wyqiSet_32f_C1R)(0.0f, dst, c.dstStep, roi);
  const int32_t pitch = align64(4 * dw);
  Wyq32f* const plane = reinterpret_cast<Wyq32f*>(c.pBuffer);
  Wyq32f* const row = reinterpret_cast<Wyq32f*>(c.pBuffer + int64_t{pitch} * dh);
  Wyq8u* const spec = reinterpret_cast<Wyq8u*>(row + kw);
  FilterBorderSpec* const s = reinterpret_cast<FilterBorderSpec*>(spec);
  const Wyq32f zero = 0.0f;
  StatusCode st = StatusOk;
  for (int32_t r = 0; r < kh; ++r) {
    int32_t specSize = 0, bufSize = 0;
    WYQ_FN(wyqiFilterBorderGetSize)(Size2D{kw, 1}, roi, Elem32f, Elem32f, 1, &specSize, &bufSize);
    WYQ_FN(wyqsFlip_32f)(srcRow<Wyq32f>(c.pKernel, c.kernelStep, kh - 1 - r), row, kw);
    WYQ_FN(wyqiFilterBorderInit_32f)(row, Size2D{kw, 1}, Elem32f, 1, RoundNear, s);
    st = WYQ_FN(wyqiFilterBorder_32f_C1R)(srcRow<Wyq32f>(c.pImage, c.imageStep, r) + (kw - 1) / 2, c.imageStep, plane,
                                          pitch, roi, BorderAllInMem, &zero, s, spec + specSize);
    WYQ_FN(wyqiAdd_32f_C1R)(plane, pitch, dst, c.dstStep, dst, c.dstStep, roi);
  }
  return st;
}

}  // namespace

StatusCode valid32fC1(const ConvContext& c) { return c.path == PathValidFirst ? validFirst(c) : validLast(c); }

StatusCode valid32fC4(const ConvContext& c) {
  const Wyq32f zeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  WYQ_FN(wyqiSet_32f_C4R)(zeros, static_cast<Wyq32f*>(c.pDst), c.dstStep, Size2D{c.dstWidth, c.dstHeight});
  const int32_t kh = c.kernelHeight;
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    Wyq32f* const out = dstRow<Wyq32f>(c.pDst, c.dstStep, y);
    for (int32_t r = 0; r < kh; ++r)
      rowC4(srcRow<Wyq32f>(c.pImage, c.imageStep, y + r), c.dstWidth,
            srcRow<Wyq32f>(c.pKernel, c.kernelStep, kh - 1 - r), c.kernelWidth, out);
  }
  return StatusOk;
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
