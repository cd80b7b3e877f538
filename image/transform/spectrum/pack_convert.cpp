// Conversions between packed spectra and full complex spectra: pure data movement. Packing reads only the
// independent half of the complex image (it does not check the symmetry); unpacking writes every value,
// the upper half from the cells and the lower half by mirroring the destination rows already written.
// Conjugation flips the sign bit of the imaginary part only; the imaginary parts of the real cells are +0.
#include <stddef.h>
#include <string.h>

#include "image/image.h"
#include "image/transform/spectrum/spectrum_rows.h"

WYQ_NS_BEGIN
namespace image {
namespace spectrum {
namespace {

inline Wyq32fc conj(Wyq32fc z) {
  uint32_t b;
  memcpy(&b, &z.im, 4);
  b ^= 0x80000000u;
  memcpy(&z.im, &b, 4);
  return z;
}

inline StatusCode check(const void* src, const void* dst, Size2D roi, int32_t srcStep, int32_t dstStep) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  return StatusOk;
}

template <int K>
StatusCode pack(const Wyq32fc* pSrc, int32_t srcStep, Size2D roi, Wyq32f* pDst, int32_t dstStep) {
  const StatusCode st = check(pSrc, pDst, roi, srcStep, dstStep);
  if (st != StatusOk) return st;
  const int32_t W = roi.width, H = roi.height;
  auto S = [&](int32_t u, int32_t v, int c) { return rowAt(pSrc, srcStep, v)[static_cast<size_t>(u) * K + c]; };
  auto P = [&](int32_t r, int32_t x, int c) -> Wyq32f& {
    return rowAt(pDst, dstStep, r)[static_cast<size_t>(x) * K + c];
  };
  const bool evenW = (W & 1) == 0 && W > 1;
  for (int col = 0; col < (evenW ? 2 : 1); ++col) {
    const int32_t x = col == 0 ? 0 : W - 1, u = col == 0 ? 0 : W / 2;
    for (int c = 0; c < K; ++c) {
      P(0, x, c) = S(u, 0, c).re;
      for (int32_t j = 1; j <= (H - 1) / 2; ++j) {
        const Wyq32fc z = S(u, j, c);
        P(2 * j - 1, x, c) = z.re;
        P(2 * j, x, c) = z.im;
      }
      if ((H & 1) == 0 && H > 1) P(H - 1, x, c) = S(u, H / 2, c).re;
    }
  }
  const int32_t n = (W - 1) / 2;
  for (int32_t v = 0; v < H; ++v)
    for (int32_t k = 1; k <= n; ++k)
      for (int c = 0; c < K; ++c) {
        const Wyq32fc z = S(k, v, c);
        P(v, 2 * k - 1, c) = z.re;
        P(v, 2 * k, c) = z.im;
      }
  return StatusOk;
}

StatusCode unpack(const Wyq32f* pSrc, Size2D roi, int32_t srcStep, Wyq32fc* pDst, int32_t dstStep) {
  const StatusCode st = check(pSrc, pDst, roi, srcStep, dstStep);
  if (st != StatusOk) return st;
  const int32_t W = roi.width, H = roi.height;
  auto P = [&](int32_t r, int32_t x) { return rowAt(pSrc, srcStep, r)[x]; };
  const bool evenW = (W & 1) == 0 && W > 1;
  const int32_t n = (W - 1) / 2;
  // Rows 0 .. H/2 from the cells.
  for (int32_t v = 0; v <= H / 2; ++v) {
    Wyq32fc* d = rowAt(pDst, dstStep, v);
    for (int col = 0; col < (evenW ? 2 : 1); ++col) {
      const int32_t x = col == 0 ? 0 : W - 1, u = col == 0 ? 0 : W / 2;
      Wyq32fc z;
      if (v == 0)
        z = {P(0, x), 0.0f};
      else if (v < H - v)
        z = {P(2 * v - 1, x), P(2 * v, x)};
      else
        z = {P(H - 1, x), 0.0f};
      d[u] = z;
    }
    const int32_t m = v == 0 ? 0 : H - v;
    if (n > 0) {
      memcpy(d + 1, rowAt(pSrc, srcStep, v) + 1, 8 * static_cast<size_t>(n));
      conjReversed(reinterpret_cast<const Wyq32fc*>(rowAt(pSrc, srcStep, m) + 1), d + (W - n), n);
    }
  }
  // Rows H/2 + 1 .. H - 1 mirror the rows written: S(u, v) = conj S((W - u) mod W, H - v).
  for (int32_t v = H / 2 + 1; v < H; ++v) {
    const Wyq32fc* m = rowAt(pDst, dstStep, H - v);
    Wyq32fc* d = rowAt(pDst, dstStep, v);
    d[0] = conj(m[0]);
    conjReversed(m + 1, d + 1, W - 1);
  }
  return StatusOk;
}

}  // namespace
}  // namespace spectrum
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::spectrum;

extern "C" StatusCode WYQ_FN(wyqiCplxExtendToPack_32fc32f_C1R)(const Wyq32fc* pSrc, int32_t srcStep, Size2D roiSize,
                                                               Wyq32f* pDst, int32_t dstStep) {
  return pack<1>(pSrc, srcStep, roiSize, pDst, dstStep);
}
WYQ_CHECK_SIGNATURE(wyqiCplxExtendToPack_32fc32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiCplxExtendToPack_32fc32f_C3R)(const Wyq32fc* pSrc, int32_t srcStep, Size2D roiSize,
                                                               Wyq32f* pDst, int32_t dstStep) {
  return pack<3>(pSrc, srcStep, roiSize, pDst, dstStep);
}
WYQ_CHECK_SIGNATURE(wyqiCplxExtendToPack_32fc32f_C3R);

extern "C" StatusCode WYQ_FN(wyqiPackToCplxExtend_32f32fc_C1R)(const Wyq32f* pSrc, Size2D roiSize, int32_t srcStep,
                                                               Wyq32fc* pDst, int32_t dstStep) {
  return unpack(pSrc, roiSize, srcStep, pDst, dstStep);
}
WYQ_CHECK_SIGNATURE(wyqiPackToCplxExtend_32f32fc_C1R);
