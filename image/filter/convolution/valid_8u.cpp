// Direct valid-shape convolution of 8u images: the one-channel integer filter with its tap table, and
// the row-kernel route (one row accumulator per destination row) for three and four channels, the
// one-channel large-kernel path and the filter's fallback; integer accumulator rows of kernels up to 128
// pixels go by the whole-kernel form instead, every sum in registers.
//
// Row kernels: one call adds the products of image row y + r and kernel row kernelHeight - 1 - r to the
// accumulator; the call with rowsLeft 1 finishes the row (times divisorInverse, to nearest, saturated).
// Float accumulators (one channel; three and four channels where dstWidth + kernelWidth is below 12) take
// each call's exact row sum R as old + f(R); integer accumulators take every product exactly, in 32 bits
// or, for kernels above 33,025 pixels, in 64 bits (no sum can wrap).
#include "image/filter/convolution/valid_rows.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

// The row-kernel route over the whole destination; the integer accumulator's rows of 32-bit sums go by the
// whole-kernel form where the kernel fits its table (the same exact sums, none kept in the buffer).
template <class Acc, int Ch>
void rowRoute(const ConvContext& c) {
  const int32_t dw = c.dstWidth, kw = c.kernelWidth, kh = c.kernelHeight;
  const bool floatAcc = Ch == 1 || dw + kw < 12;
  if constexpr (Ch != 1 && sizeof(Acc) == 4) {
    if (!floatAcc && rows8u::PairTable<Ch>::fits(kw, kh)) {
      const rows8u::PairTable<Ch> table(static_cast<const Wyq8u*>(c.pKernel), c.kernelStep, kw, kh, c.imageStep);
      for (int32_t y = 0; y < c.dstHeight; ++y)
        rowWhole8u<true, Ch>(srcRow<Wyq8u>(c.pImage, c.imageStep, y), dw, table, dstRow<Wyq8u>(c.pDst, c.dstStep, y),
                             c.divisorInverse);
      return;
    }
  }
  // The accumulator is all the route reads back; clearing it alone gives the same rows as clearing the
  // whole work area.
  const int32_t accBytes = Ch * dw * (floatAcc ? 4 : static_cast<int32_t>(sizeof(Acc)));
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    WYQ_FN(wyqsZero_8u)(c.pBuffer, accBytes);
    Wyq8u* const out = dstRow<Wyq8u>(c.pDst, c.dstStep, y);
    for (int32_t r = 0; r < kh; ++r) {
      const Wyq8u* img = srcRow<Wyq8u>(c.pImage, c.imageStep, y + r);
      const Wyq8u* ker = srcRow<Wyq8u>(c.pKernel, c.kernelStep, kh - 1 - r);
      if (floatAcc)
        rowFloat8u<true, Acc, Ch>(img, dw, ker, kw, reinterpret_cast<float*>(c.pBuffer), out, kh - r,
                                  c.divisorInverse);
      else
        rowInt8u<true, Acc, Ch>(img, dw, ker, kw, reinterpret_cast<Acc*>(c.pBuffer), out, kh - r, c.divisorInverse);
    }
  }
}

// The one-channel integer filter: 16-bit tap pairs, exact sums per destination row, a rounded shift for
// power-of-two divisors. Refuses kernels narrower than 3 and destinations narrower than 16 (ErrSize).
//
// Tap table: block r (kernel row kernelHeight - 1 - r read from its last element) at r * kwEven * 8 bytes;
// pair p = (element kw-1-2p, element kw-2-2p) written four times (16 bytes), an odd width ending in
// (element 0, 0). The row sums follow at 16 * kernelWidth * kernelHeight bytes.
template <class Acc>
StatusCode validFilter(const ConvContext& c, int32_t divisor) {
  const int32_t dw = c.dstWidth, kw = c.kernelWidth, kh = c.kernelHeight;
  if (kw < 3 || dw < 16) return ErrSize;
  int32_t shift = 0;
  float scale = 1.0f;
  if (divisor > 0 && (divisor & (divisor - 1)) == 0) shift = __builtin_ctz(static_cast<uint32_t>(divisor));
  else scale = 1.0f / static_cast<float>(divisor);

  const int32_t kwEven = (kw + 1) & ~1;
  int16_t* const taps = reinterpret_cast<int16_t*>(c.pBuffer);
  for (int32_t r = 0; r < kh; ++r) {
    const Wyq8u* k = srcRow<Wyq8u>(c.pKernel, c.kernelStep, kh - 1 - r);
    int16_t* block = taps + int64_t{r} * kwEven * 4;
    for (int32_t p = 0; 2 * p < kw; ++p) {
      const int16_t t0 = k[kw - 1 - 2 * p], t1 = kw - 2 - 2 * p >= 0 ? k[kw - 2 - 2 * p] : 0;
      for (int32_t q = 0; q < 4; ++q) {
        block[8 * p + 2 * q] = t0;
        block[8 * p + 2 * q + 1] = t1;
      }
    }
  }
  Acc* const sums = reinterpret_cast<Acc*>(c.pBuffer + int64_t{16} * kw * kh);
  for (int32_t y = 0; y < c.dstHeight; ++y) {
    Wyq8u* const out = dstRow<Wyq8u>(c.pDst, c.dstStep, y);
    if constexpr (sizeof(Acc) == 4) {
      filterRow8u<true>(srcRow<Wyq8u>(c.pImage, c.imageStep, y), c.imageStep, kh, dw, taps, kw, sums, scale, shift,
                        out);
    } else {
      // 64-bit sums: the same taps and the same rounding, for sums the 32-bit filter would wrap.
      for (int32_t x = 0; x < dw; ++x) sums[x] = 0;
      for (int32_t r = 0; r < kh; ++r) {
        const Wyq8u* img = srcRow<Wyq8u>(c.pImage, c.imageStep, y + r);
        const int16_t* block = taps + int64_t{r} * kwEven * 4;
        for (int32_t i = 0; i < kw; ++i) {
          const int64_t t = block[(i / 2) * 8 + (i & 1)];
          for (int32_t x = 0; x < dw; ++x) sums[x] += t * img[x + i];
        }
      }
      for (int32_t x = 0; x < dw; ++x) {
        if (shift >= 1) {
          const int64_t s = sums[x];
          const int64_t q = (s + ((int64_t{1} << (shift - 1)) - 1) + ((s >> shift) & 1)) >> shift;
          out[x] = q > 255 ? 255 : static_cast<Wyq8u>(q);
        } else {
          out[x] = finish8u(sumToFloat(sums[x]) * scale);
        }
      }
    }
  }
  return StatusOk;
}

template <class Acc, int Ch>
StatusCode run(const ConvContext& c) {
  if constexpr (Ch == 1) {
    if (c.path == PathValidFirst) {
      // The divisor back from its inverse, rounded half away from zero.
      // A divisor near 2^31 comes back as 2^31 and stays at the int32 limit.
      const float d = 1.0f / c.divisorInverse, e = c.divisorInverse > 0 ? d + 0.5f : d - 0.5f;
      const int32_t divisor = e >= 2147483648.0f    ? 2147483647
                              : e <= -2147483648.0f ? INT32_MIN
                                                    : static_cast<int32_t>(e);
      if (validFilter<Acc>(c, divisor) == StatusOk) return StatusOk;
    }
  }
  rowRoute<Acc, Ch>(c);
  return StatusOk;
}

}  // namespace

template <int Ch>
StatusCode valid8u(const ConvContext& c) {
  NearestScope nearest;
  return c.accBytes == 8 ? run<int64_t, Ch>(c) : run<int32_t, Ch>(c);
}

template StatusCode valid8u<1>(const ConvContext&);
template StatusCode valid8u<3>(const ConvContext&);
template StatusCode valid8u<4>(const ConvContext&);

}  // namespace valid
}  // namespace convolution
}  // namespace filter
}  // namespace image
WYQ_NS_END
