// Direct full-shape convolution of one- and three-channel 32f images. The destination is cleared and
// then is the accumulator: one row pass per pair of an image row and a kernel row adds the products of up
// to eight kernel columns into the destination row the pair maps to. Kernels up to 7 wide run in one
// chain per width; wider kernels run tap groups of eight columns and then the remaining columns as a
// row pass of their width. Every destination float is formed by the chain of full_sum.h for its pass:
// - interior pixels (every tap's image pixel inside the row) as vectors of destination floats;
// - leading pixels (x below W - 1) with the taps that reach left of the row multiplying +0.0;
// - trailing pixels (x from imageWidth on) over the products that remain, with the one-channel width-4
//   accumulating rule D + ((t1 + t2) + t3) and the three-channel tap-group rules at x = imageWidth + 4
//   and + 5; the three-channel single pixel (last column of an odd-width image) of an accumulating pass
//   as its storing chain with D added last.
// Per destination pixel: image rows increasing, tap groups increasing within an image row, the remaining
// columns after every group; passes of the first image row store.
#include "image/filter/convolution/full_sum.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace {

using namespace full;
using simd::VF;
constexpr int kN = simd::Lanes<VF>::kN;

// One row pass of width W of image row `img` (iw pixels of Ch floats, iw >= W) with the W taps at `ker`
// into the destination pixels 0 .. iw + W - 2 at `dst`.
template <int Ch, int W, bool Acc>
void rowPass(const float* img, int32_t iw, const float* ker, float* dst) {
  const int64_t n = int64_t{Ch} * iw;
  // The three-channel single pixel of an accumulating pass is summed apart.
  const bool single = Ch == 3 && Acc && (iw & 1);
  const int64_t fEnd = single ? n - Ch : n;
  const int64_t f0 = int64_t{Ch} * (W - 1);
  float k[W * Ch];
  for (int j = 0; j < W * Ch; ++j) k[j] = ld(ker + j);

  // Leading pixels: taps left of the row meet the zero history.
  for (int64_t f = 0; f < f0; ++f) {
    const int64_t x = f / Ch;
    const int ch = static_cast<int>(f % Ch);
    float t[W];
    for (int j = 0; j < W; ++j) t[j] = (x - j >= 0 ? ld(img + f - Ch * j) : 0.0f) * k[Ch * j + ch];
    st(dst + f, chain<W, Acc>(t, Acc ? ld(dst + f) : 0.0f));
  }

  // Interior floats in vectors. Three channels: the tap vectors of the three lane phases; f0 and the
  // block of 3 vectors are whole pixels, so a block's vector p has the channel of lane l at (p N + l) % 3.
  int64_t f = f0;
  if constexpr (Ch == 1) {
    VF kv[W];
    for (int j = 0; j < W; ++j) kv[j] = simd::splat<VF>(k[j]);
    for (; f + kN <= fEnd; f += kN) {
      VF t[W];
      for (int j = 0; j < W; ++j) t[j] = simd::load<VF>(img + f - j) * kv[j];
      simd::store(dst + f, chain<W, Acc>(t, Acc ? simd::load<VF>(dst + f) : VF{}));
    }
  } else {
    VF kv[3][W];
    for (int p = 0; p < 3; ++p)
      for (int j = 0; j < W; ++j) kv[p][j] = fromLanes<VF>([&](int l) { return k[3 * j + (p * kN + l) % 3]; });
    const auto block = [&](int64_t g, int p) {
      VF t[W];
      for (int j = 0; j < W; ++j) t[j] = simd::load<VF>(img + g - 3 * j) * kv[p][j];
      simd::store(dst + g, chain<W, Acc>(t, Acc ? simd::load<VF>(dst + g) : VF{}));
    };
    for (; f + 3 * kN <= fEnd; f += 3 * kN)
      for (int p = 0; p < 3; ++p) block(f + p * kN, p);
    // Single vectors up to the interior's end, the phase running on.
    for (int p = 0; f + kN <= fEnd; f += kN, p = p == 2 ? 0 : p + 1) block(f, p);
  }
  for (; f < fEnd; ++f) {
    const int ch = static_cast<int>(f % Ch);
    float t[W];
    for (int j = 0; j < W; ++j) t[j] = ld(img + f - Ch * j) * k[Ch * j + ch];
    st(dst + f, chain<W, Acc>(t, Acc ? ld(dst + f) : 0.0f));
  }
  if (single) {
    for (int ch = 0; ch < Ch; ++ch) {
      const int64_t g = n - Ch + ch;
      float t[W];
      for (int j = 0; j < W; ++j) t[j] = ld(img + g - Ch * j) * k[Ch * j + ch];
      st(dst + g, chain<W, false>(t, 0.0f) + ld(dst + g));
    }
  }

  // Trailing pixels: products of image pixels past the row end are absent.
  for (int32_t u = 0; u < W - 1; ++u) {
    const int64_t x = int64_t{iw} + u;
    for (int ch = 0; ch < Ch; ++ch) {
      const int64_t g = x * Ch + ch;
      Opt t[W];
      for (int j = 0; j < W; ++j) {
        t[j].on = j > u;
        t[j].v = t[j].on ? ld(img + g - Ch * j) * k[Ch * j + ch] : 0.0f;
      }
      const Opt d{Acc ? ld(dst + g) : 0.0f, Acc};
      Opt v;
      if constexpr (Acc && Ch == 1 && W == 4) {
        v = d + ((t[1] + t[2]) + t[3]);
      } else if constexpr (Acc && Ch == 3 && W == 8) {
        if (u == 4) v = (d + t[5]) + (t[6] + t[7]);
        else if (u == 5 && ch != 0) v = (d + t[6]) + t[7];
        else v = chain<W, Acc>(t, d);
      } else {
        v = chain<W, Acc>(t, d);
      }
      st(dst + g, v.v);
    }
  }
}

struct Operands {
  const Wyq8u* img;
  int32_t imgStep, iw, ih;
  int32_t kerStep, kh;
  int32_t dstStep;
};

// Every row pair of one width W (1..7) at the kernel columns `ker` into the destination from `dst`;
// firstPass: the passes of image row 0 store.
template <int Ch, int W>
void rows(const Operands& o, const Wyq8u* ker, Wyq8u* dst, bool firstPass) {
  int32_t r0 = 0;
  if (firstPass) {
    for (int32_t i = 0; i < o.kh; ++i)
      rowPass<Ch, W, false>(row<const float>(o.img, o.imgStep, 0), o.iw, row<const float>(ker, o.kerStep, i),
                            row<float>(dst, o.dstStep, i));
    r0 = 1;
  }
  for (int32_t r = r0; r < o.ih; ++r)
    for (int32_t i = 0; i < o.kh; ++i)
      rowPass<Ch, W, true>(row<const float>(o.img, o.imgStep, r), o.iw, row<const float>(ker, o.kerStep, i),
                           row<float>(dst, o.dstStep, int64_t{r} + i));
}

template <int Ch>
void rowsOfWidth(int32_t w, const Operands& o, const Wyq8u* ker, Wyq8u* dst, bool firstPass) {
  switch (w) {
    case 1: rows<Ch, 1>(o, ker, dst, firstPass); break;
    case 2: rows<Ch, 2>(o, ker, dst, firstPass); break;
    case 3: rows<Ch, 3>(o, ker, dst, firstPass); break;
    case 4: rows<Ch, 4>(o, ker, dst, firstPass); break;
    case 5: rows<Ch, 5>(o, ker, dst, firstPass); break;
    case 6: rows<Ch, 6>(o, ker, dst, firstPass); break;
    default: rows<Ch, 7>(o, ker, dst, firstPass); break;
  }
}

}  // namespace

namespace full {

template <int Ch>
StatusCode direct32f(const ConvContext& c) {
  for (int32_t y = 0; y < c.dstHeight; ++y)
    __builtin_memset(row<Wyq8u>(c.pDst, c.dstStep, y), 0, sizeof(float) * Ch * static_cast<size_t>(c.dstWidth));
  const Operands o{static_cast<const Wyq8u*>(c.pImage), c.imageStep, c.imageWidth, c.imageHeight,
                   c.kernelStep, c.kernelHeight, c.dstStep};
  const Wyq8u* const ker = static_cast<const Wyq8u*>(c.pKernel);
  Wyq8u* const dst = static_cast<Wyq8u*>(c.pDst);
  const int32_t kw = c.kernelWidth;
  if (kw < 8) {
    rowsOfWidth<Ch>(kw, o, ker, dst, true);
    return StatusOk;
  }
  const int32_t groups = kw / 8;
  const int64_t groupBytes = int64_t{8} * Ch * sizeof(float);
  for (int32_t i = 0; i < o.kh; ++i)
    rowPass<Ch, 8, false>(row<const float>(o.img, o.imgStep, 0), o.iw, row<const float>(ker, o.kerStep, i),
                          row<float>(dst, o.dstStep, i));
  for (int32_t r = 0; r < o.ih; ++r)
    for (int32_t g = r == 0 ? 1 : 0; g < groups; ++g)
      for (int32_t i = 0; i < o.kh; ++i)
        rowPass<Ch, 8, true>(row<const float>(o.img, o.imgStep, r), o.iw,
                             row<const float>(ker + g * groupBytes, o.kerStep, i),
                             row<float>(dst + g * groupBytes, o.dstStep, int64_t{r} + i));
  if (kw % 8) rowsOfWidth<Ch>(kw % 8, o, ker + groups * groupBytes, dst + groups * groupBytes, false);
  return StatusOk;
}

template StatusCode direct32f<1>(const ConvContext&);
template StatusCode direct32f<3>(const ConvContext&);

}  // namespace full

}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
