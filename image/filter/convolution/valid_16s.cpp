// Direct valid-shape convolution of 16s images: the one-channel general-filter route (the kernel in
// single precision, scaled by divisorInverse and turned), the one-channel large-kernel path, and the row
// kernels of three and four channels with their treatment of the last destination row.
//
// Float sums in the fixed orders of the row kernels (valid_rows.h). Both forms keep float sums, so one
// destination row may mix calls of either form.
#include "image/filter/convolution/valid_rows.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsMulC_32f)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)
WYQ_DECLARE_ENTRY(wyqiConvert_16s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulC_32f_C1R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

template <int Ch>
inline void rowKernel(const Wyq16s* img, int32_t width, const Wyq16s* ker, int32_t kw, float* acc, Wyq16s* dst,
                      int32_t rowsLeft, float dinv) {
  row16s<true, Ch>(img, width, ker, kw, acc, dst, rowsLeft, dinv);
}

template <int Ch>
void rowsWithLastRow(const ConvContext& c) {
  const int32_t dw = c.dstWidth, dh = c.dstHeight, kw = c.kernelWidth, kh = c.kernelHeight;
  float* const acc = reinterpret_cast<float*>(c.pBuffer);
  const float dinv = c.divisorInverse;
  auto img = [&](int32_t y) { return srcRow<Wyq16s>(c.pImage, c.imageStep, y); };
  auto ker = [&](int32_t r) { return srcRow<Wyq16s>(c.pKernel, c.kernelStep, r); };
  const int32_t accBytes = 4 * Ch * dw;
  for (int32_t y = 0; y + 1 < dh; ++y) {
    WYQ_FN(wyqsZero_8u)(c.pBuffer, accBytes);
    for (int32_t r = 0; r < kh; ++r)
      rowKernel<Ch>(img(y + r), dw, ker(kh - 1 - r), kw, acc, dstRow<Wyq16s>(c.pDst, c.dstStep, y), kh - r, dinv);
  }
  // The last destination row, whose last kernel row meets the image's last row, in its own order.
  const int32_t y = dh - 1;
  Wyq16s* const out = dstRow<Wyq16s>(c.pDst, c.dstStep, y);
  const int32_t lp = Ch * (dw - 1);  // first value of the last pixel
  WYQ_FN(wyqsZero_8u)(c.pBuffer, accBytes);
  const Wyq16s* const lastImg = img(y + kh - 1);
  if constexpr (Ch == 3) {
    for (int32_t r = 0; r + 1 < kh; ++r) rowKernel<3>(img(y + r), dw, ker(kh - 1 - r), kw, acc, out, kh - r, dinv);
    if (dw >= 2) {
      // The last pixel through a width-1 call on a copy of its sums, then the others.
      float rec[4] = {acc[lp], acc[lp + 1], acc[lp + 2], 0.0f};
      rowKernel<3>(lastImg + lp, 1, ker(0), kw, rec, out + lp, 1, dinv);
      rowKernel<3>(lastImg, dw - 1, ker(0), kw, acc, out, 1, dinv);
    } else {
      rowKernel<3>(lastImg, 1, ker(0), kw, acc, out, 1, dinv);
    }
  } else {
    // Kernel row 0 first; the last pixel's four sums for it tap by tap from 0.0.
    const Wyq16s* k0 = ker(0);
    float s[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t m = 0; m < kw; ++m)
      for (int32_t ch = 0; ch < 4; ++ch)
        s[ch] = s[ch] + static_cast<float>(int32_t{lastImg[lp + 4 * m + ch]} * int32_t{k0[4 * (kw - 1 - m) + ch]});
    if (kh == 1)
      for (int32_t ch = 0; ch < 4; ++ch) out[lp + ch] = finish16s(s[ch] * dinv);
    if (dw >= 2) rowKernel<4>(lastImg, dw - 1, k0, kw, acc, out, kh, dinv);
    for (int32_t ch = 0; ch < 4; ++ch) acc[lp + ch] = s[ch];
    for (int32_t r = 0; r + 1 < kh; ++r) rowKernel<4>(img(y + r), dw, ker(kh - 1 - r), kw, acc, out, kh - 1 - r, dinv);
  }
}

void validLastC1(const ConvContext& c) {
  const int32_t dw = c.dstWidth, kh = c.kernelHeight;
  float* const acc = reinterpret_cast<float*>(c.pBuffer);
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    WYQ_FN(wyqsZero_8u)(c.pBuffer, 4 * dw);
    for (int32_t r = 0; r < kh; ++r)
      rowC1_16s<true>(srcRow<Wyq16s>(c.pImage, c.imageStep, y + r), dw, srcRow<Wyq16s>(c.pKernel, c.kernelStep, kh - 1 - r),
            c.kernelWidth, acc);
    WYQ_FN(wyqsMulC_32f)(acc, c.divisorInverse, acc, dw);
    WYQ_FN(wyqsConvert_32f16s_Sfs)(acc, dstRow<Wyq16s>(c.pDst, c.dstStep, y), dw, RoundNear, 0);
  }
}

// The general filter with the kernel in single precision times divisorInverse, turned by 180 degrees
// (the filter correlates), over the image from its anchor so that every neighbour lies in memory.
StatusCode validFirstC1(const ConvContext& c) {
  const int32_t kw = c.kernelWidth, kh = c.kernelHeight;
  float* const k = reinterpret_cast<float*>(c.pBuffer);
  WYQ_FN(wyqiConvert_16s32f_C1R)(static_cast<const Wyq16s*>(c.pKernel), c.kernelStep, k, 4 * kw, Size2D{kw, kh});
  WYQ_FN(wyqiMulC_32f_C1R)(k, 4 * kw, c.divisorInverse, k, 4 * kw, Size2D{kw, kh});
  return filterTurnedKernel<Wyq16s>(c, k);
}

}  // namespace

template <int Ch>
StatusCode valid16s(const ConvContext& c) {
  NearestScope nearest;
  if constexpr (Ch == 1) {
    if (c.path == PathValidFirst) return validFirstC1(c);
    validLastC1(c);
  } else {
    rowsWithLastRow<Ch>(c);
  }
  return StatusOk;
}

template StatusCode valid16s<1>(const ConvContext&);
template StatusCode valid16s<3>(const ConvContext&);
template StatusCode valid16s<4>(const ConvContext&);

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
