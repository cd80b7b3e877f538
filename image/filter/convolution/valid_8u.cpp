// Direct valid-shape convolution of 8u images: the one-channel integer filter with its tap table, and
// the row-kernel route (one row accumulator per destination row) for three and four channels, the
// one-channel large-kernel path and the filter's fallback.
//
// Row kernels: one call adds the products of image row y + r and kernel row kernelHeight - 1 - r to the
// accumulator; the call with rowsLeft 1 finishes the row (times divisorInverse, to nearest, saturated).
// Float accumulators (one channel; three and four channels where dstWidth + kernelWidth is below 12) take
// each call's exact row sum R as old + f(R); integer accumulators take every product exactly, in 32 bits
// or, for kernels above 33,025 pixels, in 64 bits (no sum can wrap).
#include "image/filter/convolution/valid_kernels.h"
#include "image/filter/general/general.h"

WYQ_DECLARE_ENTRY(wyqsZero_8u)

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace convolution {
namespace valid {
namespace {

constexpr int32_t kChunk = 256;  // values whose row sums one pass of the float form holds on the stack

// Exact row sums of `n` values from value v0: R[v] = sum over j of img[v + Ch j] * ker[c(v) + Ch (kw-1-j)].
template <class Acc, int Ch>
inline void rowSums(const Wyq8u* img, const Wyq8u* ker, int32_t kw, int32_t v0, int32_t n, Acc* R) {
  for (int32_t v = 0; v < n; ++v) R[v] = 0;
  for (int32_t j = 0; j < kw; ++j) {
    const Wyq8u* a = img + v0 + Ch * j;
    const Wyq8u* k = ker + Ch * (kw - 1 - j);
    for (int32_t v = 0; v < n; ++v) R[v] += static_cast<Acc>(a[v]) * static_cast<Acc>(k[(v0 + v) % Ch]);
  }
}

// Float accumulator form.
template <class Acc, int Ch>
void rowFloat(const Wyq8u* img, int32_t width, const Wyq8u* ker, int32_t kw, float* acc, Wyq8u* dst,
              int32_t rowsLeft, float dinv) {
  Acc R[kChunk];
  const int32_t total = Ch * width;
  for (int32_t v0 = 0; v0 < total; v0 += kChunk) {
    const int32_t n = total - v0 < kChunk ? total - v0 : kChunk;
    rowSums<Acc, Ch>(img, ker, kw, v0, n, R);
    if (rowsLeft == 1) {
      for (int32_t v = 0; v < n; ++v) dst[v0 + v] = finish8u((acc[v0 + v] + sumToFloat(R[v])) * dinv);
    } else {
      for (int32_t v = 0; v < n; ++v) acc[v0 + v] = acc[v0 + v] + sumToFloat(R[v]);
    }
  }
}

// Integer accumulator form (three and four channels, dstWidth + kernelWidth of 12 or more).
template <class Acc, int Ch>
void rowInt(const Wyq8u* img, int32_t width, const Wyq8u* ker, int32_t kw, Acc* acc, Wyq8u* dst, int32_t rowsLeft,
            float dinv) {
  const int32_t total = Ch * width;
  for (int32_t j = 0; j < kw; ++j) {
    const Wyq8u* a = img + Ch * j;
    const Wyq8u* k = ker + Ch * (kw - 1 - j);
    for (int32_t x = 0; x < width; ++x)
      for (int32_t ch = 0; ch < Ch; ++ch)
        acc[Ch * x + ch] += static_cast<Acc>(a[Ch * x + ch]) * static_cast<Acc>(k[ch]);
  }
  if (rowsLeft == 1)
    for (int32_t v = 0; v < total; ++v) dst[v] = finish8u(sumToFloat(acc[v]) * dinv);
}

// The row-kernel route over the whole destination.
template <class Acc, int Ch>
void rowRoute(const ConvContext& c) {
  const int32_t dw = c.dstWidth, kw = c.kernelWidth, kh = c.kernelHeight;
  const bool floatAcc = Ch == 1 || dw + kw < 12;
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
        rowFloat<Acc, Ch>(img, dw, ker, kw, reinterpret_cast<float*>(c.pBuffer), out, kh - r, c.divisorInverse);
      else
        rowInt<Acc, Ch>(img, dw, ker, kw, reinterpret_cast<Acc*>(c.pBuffer), out, kh - r, c.divisorInverse);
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
      for (int32_t r = 0; r < kh; ++r)
        general::ownAFilterRow_8u_C1R(srcRow<Wyq8u>(c.pImage, c.imageStep, y + r), sums, dw,
                                      taps + int64_t{r} * kwEven * 4, kw, r);
      general::ownAConvert32s_8u(sums, dw, out, scale, shift);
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
