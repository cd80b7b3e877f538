// Direct valid-shape convolution of 32f images, one and four channels: the general filter with the kernel
// turned (one channel, small kernel), one one-row filter per kernel row summed into the cleared
// destination (one channel, large kernel with a small output), and the four-channel row kernel adding
// into the cleared destination (its orders: valid_rows.h). Arithmetic in the caller's floating-point
// environment.
#include "image/filter/convolution/valid_rows.h"

WYQ_DECLARE_ENTRY(wyqsFlip_32f)
WYQ_DECLARE_ENTRY(wyqsFlip_32f_I)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiSet_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiAdd_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBorderGetSize)
WYQ_DECLARE_ENTRY(wyqiFilterBorderInit_32f)
WYQ_DECLARE_ENTRY(wyqiFilterBorder_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBorder_16s_C1R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

inline int32_t align64(int32_t n) { return (n + 63) & ~63; }

StatusCode validFirst(const ConvContext& c) {
  float* const k = reinterpret_cast<float*>(c.pBuffer);
  WYQ_FN(wyqiCopy_32f_C1R)(static_cast<const Wyq32f*>(c.pKernel), c.kernelStep, k, 4 * c.kernelWidth,
                           Size2D{c.kernelWidth, c.kernelHeight});
  return filterTurnedKernel<Wyq32f>(c, k);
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

template <class T>
StatusCode filterTurnedKernel(const ConvContext& c, float* k) {
  const int32_t kw = c.kernelWidth, kh = c.kernelHeight;
  constexpr ElemType kType = std::is_same_v<T, Wyq16s> ? Elem16s : Elem32f;
  int32_t specSize = 0, bufSize = 0;
  WYQ_FN(wyqiFilterBorderGetSize)(Size2D{kw, kh}, Size2D{c.dstWidth, c.dstHeight}, kType, Elem32f, 1, &specSize,
                                  &bufSize);
  WYQ_FN(wyqsFlip_32f_I)(k, kw * kh);
  Wyq8u* const spec = c.pBuffer + int64_t{4} * kw * kh;
  FilterBorderSpec* const s = reinterpret_cast<FilterBorderSpec*>(spec);
  WYQ_FN(wyqiFilterBorderInit_32f)(k, Size2D{kw, kh}, kType, 1, RoundNear, s);
  const T zero = 0;
  const T* src = srcRow<T>(c.pImage, c.imageStep, (kh - 1) / 2) + (kw - 1) / 2;
  if constexpr (std::is_same_v<T, Wyq16s>)
    return WYQ_FN(wyqiFilterBorder_16s_C1R)(src, c.imageStep, static_cast<T*>(c.pDst), c.dstStep,
                                            Size2D{c.dstWidth, c.dstHeight}, BorderAllInMem, &zero, s, spec + specSize);
  else
    return WYQ_FN(wyqiFilterBorder_32f_C1R)(src, c.imageStep, static_cast<T*>(c.pDst), c.dstStep,
                                            Size2D{c.dstWidth, c.dstHeight}, BorderAllInMem, &zero, s, spec + specSize);
}

template StatusCode filterTurnedKernel<Wyq16s>(const ConvContext&, float*);
template StatusCode filterTurnedKernel<Wyq32f>(const ConvContext&, float*);

StatusCode valid32fC1(const ConvContext& c) { return c.path == PathValidFirst ? validFirst(c) : validLast(c); }

StatusCode valid32fC4(const ConvContext& c) {
  const int32_t kh = c.kernelHeight;
  for (int32_t y = 0; y < c.dstHeight; ++y)
    rowsC4_32f<true>(srcRow<Wyq32f>(c.pImage, c.imageStep, y), c.imageStep, static_cast<const Wyq32f*>(c.pKernel),
                     c.kernelStep, kh, c.dstWidth, c.kernelWidth, dstRow<Wyq32f>(c.pDst, c.dstStep, y));
  return StatusOk;
}

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
