// Direct valid-shape convolution of 16s images: the one-channel general-filter route (the kernel in
// single precision, scaled by divisorInverse and turned), the one-channel large-kernel path, and the row
// kernels of three and four channels with their treatment of the last destination row.
//
// Float sums in fixed orders. Products are exact in 32 bits; two of them are added exactly first (a pair
// sum; the only one past the int32 range, 2^31 from four -32768 operands, is taken as 2^31). Taps are
// grouped from the kernel row's end: group g holds taps 4g .. 4g + 3 (tap t: image pixel x + t times
// kernel column kernelWidth - 1 - t), the kernelWidth mod 4 remaining taps form a last, short group.
//   wide form:   per group new = (old + f(q1)) + f(q2); short groups (old + f(q1)) + f(p), old + f(q1),
//                old + f(p)
//   narrow form (three channels, dstWidth + kernelWidth below 12): L = 0, full groups (L + f(q1)) + f(q2),
//                short taps one by one, then new = old + L
// Both forms keep float sums, so one destination row may mix calls of either form.
#include "image/filter/convolution/valid_kernels.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)
WYQ_DECLARE_ENTRY(wyqsMulC_32f)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)
WYQ_DECLARE_ENTRY(wyqsFlip_32f_I)
WYQ_DECLARE_ENTRY(wyqiConvert_16s32f_C1R)
WYQ_DECLARE_ENTRY(wyqiMulC_32f_C1R)
WYQ_DECLARE_ENTRY(wyqiFilterBorderGetSize)
WYQ_DECLARE_ENTRY(wyqiFilterBorderInit_32f)
WYQ_DECLARE_ENTRY(wyqiFilterBorder_16s_C1R)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

inline float pairF(int32_t p, int32_t q) {
  const int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p) + static_cast<uint32_t>(q));
  return s == INT32_MIN ? 2147483648.0f : static_cast<float>(s);
}

// One value of one call: a at the value's tap-0 image element, k at the same channel of kernel column 0.
template <int Ch>
inline float wideValue(float old, const Wyq16s* a, const Wyq16s* k, int32_t kw) {
  auto p = [&](int32_t t) { return int32_t{a[Ch * t]} * int32_t{k[Ch * (kw - 1 - t)]}; };
  int32_t t = 0;
  for (; t + 4 <= kw; t += 4) old = (old + pairF(p(t), p(t + 1))) + pairF(p(t + 2), p(t + 3));
  switch (kw - t) {
    case 3: old = (old + pairF(p(t), p(t + 1))) + static_cast<float>(p(t + 2)); break;
    case 2: old = old + pairF(p(t), p(t + 1)); break;
    case 1: old = old + static_cast<float>(p(t)); break;
    default: break;
  }
  return old;
}

template <int Ch>
inline float narrowValue(float old, const Wyq16s* a, const Wyq16s* k, int32_t kw) {
  auto p = [&](int32_t t) { return int32_t{a[Ch * t]} * int32_t{k[Ch * (kw - 1 - t)]}; };
  float L = 0.0f;
  int32_t t = 0;
  for (; t + 4 <= kw; t += 4) L = (L + pairF(p(t), p(t + 1))) + pairF(p(t + 2), p(t + 3));
  for (; t < kw; ++t) L = L + static_cast<float>(p(t));
  return old + L;
}

// One row kernel call over `width` pixels; rowsLeft 1 finishes into dst.
template <int Ch>
void rowKernel(const Wyq16s* img, int32_t width, const Wyq16s* ker, int32_t kw, float* acc, Wyq16s* dst,
               int32_t rowsLeft, float dinv) {
  const bool narrow = Ch == 3 && width + kw < 12;
  for (int32_t x = 0; x < width; ++x)
    for (int32_t ch = 0; ch < Ch; ++ch) {
      const int32_t v = Ch * x + ch;
      const float s =
          narrow ? narrowValue<Ch>(acc[v], img + v, ker + ch, kw) : wideValue<Ch>(acc[v], img + v, ker + ch, kw);
      if (rowsLeft == 1) dst[v] = finish16s(s * dinv);
      else acc[v] = s;
    }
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

// One row pair of the one-channel large-kernel path, for every destination pixel; accumulates only.
// Four partial sums over blocks of 16 taps (pair sums q_j = p_j + p_(j+1)), a tail by the bits of
// kernelWidth mod 16 from 8 down, then acc + ((P0 + P2) + (P1 + P3)). One grouping at every address.
void rowC1(const Wyq16s* img, int32_t width, const Wyq16s* ker, int32_t kw, float* acc) {
  for (int32_t x = 0; x < width; ++x) {
    const Wyq16s* a = img + x;
    auto p = [&](int32_t j) { return int32_t{a[j]} * int32_t{ker[kw - 1 - j]}; };
    auto q = [&](int32_t j) { return pairF(p(j), p(j + 1)); };
    float P[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t j = 0;
    for (; j + 16 <= kw; j += 16)
      for (int32_t i = 0; i < 4; ++i) P[i] = (P[i] + q(j + 2 * i)) + q(j + 8 + 2 * i);
    const int32_t n = kw - j;
    if (n & 8) {
      for (int32_t i = 0; i < 4; ++i) P[i] = P[i] + q(j + 2 * i);
      j += 8;
    }
    if (n & 4) {
      P[0] = P[0] + q(j);
      P[1] = P[1] + q(j + 2);
      j += 4;
    }
    if (n & 2) {
      P[0] = P[0] + q(j);
      j += 2;
    }
    if (n & 1) P[0] = P[0] + static_cast<float>(p(j));
    acc[x] = acc[x] + ((P[0] + P[2]) + (P[1] + P[3]));
  }
}

void validLastC1(const ConvContext& c) {
  const int32_t dw = c.dstWidth, kh = c.kernelHeight;
  float* const acc = reinterpret_cast<float*>(c.pBuffer);
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    WYQ_FN(wyqsZero_8u)(c.pBuffer, 4 * dw);
    for (int32_t r = 0; r < kh; ++r)
      rowC1(srcRow<Wyq16s>(c.pImage, c.imageStep, y + r), dw, srcRow<Wyq16s>(c.pKernel, c.kernelStep, kh - 1 - r),
            c.kernelWidth, acc);
    WYQ_FN(wyqsMulC_32f)(acc, c.divisorInverse, acc, dw);
    WYQ_FN(wyqsConvert_32f16s_Sfs)(acc, dstRow<Wyq16s>(c.pDst, c.dstStep, y), dw, RoundNear, 0);
  }
}

// The general filter with the kernel in single precision times divisorInverse, turned by 180 degrees
// (the filter correlates), over the image from its anchor so that every neighbour lies in memory.
StatusCode validFirstC1(const ConvContext& c) {
  const int32_t kw = c.kernelWidth, kh = c.kernelHeight, n = kw * kh;
  float* const k = reinterpret_cast<float*>(c.pBuffer);
  WYQ_FN(wyqiConvert_16s32f_C1R)(static_cast<const Wyq16s*>(c.pKernel), c.kernelStep, k, 4 * kw, Size2D{kw, kh});
  WYQ_FN(wyqiMulC_32f_C1R)(k, 4 * kw, c.divisorInverse, k, 4 * kw, Size2D{kw, kh});
  int32_t specSize = 0, bufSize = 0;
  WYQ_FN(wyqiFilterBorderGetSize)(Size2D{kw, kh}, Size2D{c.dstWidth, c.dstHeight}, Elem16s, Elem32f, 1, &specSize,
                                  &bufSize);
  WYQ_FN(wyqsFlip_32f_I)(k, n);
  Wyq8u* const spec = c.pBuffer + int64_t{4} * n;
  FilterBorderSpec* const s = reinterpret_cast<FilterBorderSpec*>(spec);
  WYQ_FN(wyqiFilterBorderInit_32f)(k, Size2D{kw, kh}, Elem16s, 1, RoundNear, s);
  const Wyq16s zero = 0;
  const Wyq16s* src = srcRow<Wyq16s>(c.pImage, c.imageStep, (kh - 1) / 2) + (kw - 1) / 2;
  return WYQ_FN(wyqiFilterBorder_16s_C1R)(src, c.imageStep, static_cast<Wyq16s*>(c.pDst), c.dstStep,
                                          Size2D{c.dstWidth, c.dstHeight}, BorderAllInMem, &zero, s, spec + specSize);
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
