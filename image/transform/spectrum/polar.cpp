// Magnitude, phase and polar form of spectra. The complex forms run the signal magnitude, phase and polar
// conversion row by row; the packed forms build each full row F(0 .. W-1, v) of the spectrum from the
// packed cells in a 64-byte-aligned work row and run the signal function over it, so every pixel is the
// signal function's value of that one complex number. The implicit half is the conjugate, made by
// flipping the sign bit of the imaginary part only (a +0 imaginary part becomes -0, whose phase is then
// the mirror's with the opposite sign); the imaginary parts of the real cells are +0.
#include <stddef.h>
#include <string.h>

#include "image/image.h"
#include "image/transform/spectrum/spectrum_rows.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsMagnitude_32fc)
WYQ_DECLARE_ENTRY(wyqsPhase_32fc)
WYQ_DECLARE_ENTRY(wyqsPolarToCart_32fc)

WYQ_NS_BEGIN
namespace image {
namespace spectrum {
namespace {

enum class Op { Magnitude, Phase };

template <Op O>
inline StatusCode apply(const Wyq32fc* src, Wyq32f* dst, int32_t len) {
  return O == Op::Magnitude ? WYQ_FN(wyqsMagnitude_32fc)(src, dst, len) : WYQ_FN(wyqsPhase_32fc)(src, dst, len);
}

inline float negated(float v) {
  uint32_t b;
  memcpy(&b, &v, 4);
  b ^= 0x80000000u;
  memcpy(&v, &b, 4);
  return v;
}

// A row of W * K values in pieces the signal functions' int32 length holds (W * K passes 31 bits only for
// rows of more than 8 GiB of complex values).
template <class F>
inline StatusCode inPieces(int32_t width, int K, F&& f) {
  constexpr int64_t kPiece = int64_t{1} << 30;
  const int64_t len = static_cast<int64_t>(width) * K;
  for (int64_t at = 0; at < len; at += kPiece) {
    const StatusCode st = f(static_cast<size_t>(at), static_cast<int32_t>(len - at < kPiece ? len - at : kPiece));
    if (st != StatusOk) return st;
  }
  return StatusOk;
}

template <int K, Op O>
StatusCode complexForm(const Wyq32fc* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roi) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  for (int32_t y = 0; y < roi.height; ++y) {
    const Wyq32fc* s = rowAt(pSrc, srcStep, y);
    Wyq32f* d = rowAt(pDst, dstStep, y);
    const StatusCode st = inPieces(roi.width, K, [&](size_t at, int32_t n) { return apply<O>(s + at, d + at, n); });
    if (st != StatusOk) return st;
  }
  return StatusOk;
}

template <int K>
StatusCode polarForm(const Wyq32f* pMagn, const Wyq32f* pPhase, int32_t srcStep, Size2D roi, Wyq32fc* pDst,
                     int32_t dstStep) {
  if (!pMagn || !pPhase || !pDst) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  for (int32_t y = 0; y < roi.height; ++y) {
    const Wyq32f *m = rowAt(pMagn, srcStep, y), *p = rowAt(pPhase, srcStep, y);
    Wyq32fc* d = rowAt(pDst, dstStep, y);
    const StatusCode st = inPieces(
        roi.width, K, [&](size_t at, int32_t n) { return WYQ_FN(wyqsPolarToCart_32fc)(m + at, p + at, d + at, n); });
    if (st != StatusOk) return st;
  }
  return StatusOk;
}

// Row v of the full spectrum of every channel from the packed cells: element u * K + c holds F_c(u, v).
template <int K>
void fullRow(const Wyq32f* p, intptr_t step, int32_t W, int32_t H, int32_t v, Wyq32fc* out) {
  auto cell = [&](int32_t r, int32_t x, int c) { return rowAt(p, step, r)[static_cast<size_t>(x) * K + c]; };
  // The real columns: column 0 for u = 0 and, for even W, column W-1 for u = W/2.
  const bool evenW = (W & 1) == 0 && W > 1;
  for (int col = 0; col < (evenW ? 2 : 1); ++col) {
    const int32_t x = col == 0 ? 0 : W - 1, u = col == 0 ? 0 : W / 2;
    for (int c = 0; c < K; ++c) {
      Wyq32fc z;
      if (v == 0) {
        z = {cell(0, x, c), 0.0f};
      } else if (v < H - v) {
        z = {cell(2 * v - 1, x, c), cell(2 * v, x, c)};
      } else if (v == H - v) {
        z = {cell(H - 1, x, c), 0.0f};
      } else {
        const int32_t m = H - v;
        z = {cell(2 * m - 1, x, c), negated(cell(2 * m, x, c))};
      }
      out[static_cast<size_t>(u) * K + c] = z;
    }
  }
  const int32_t n = (W - 1) / 2;
  const Wyq32f* row = rowAt(p, step, v);
  const Wyq32f* mirror = rowAt(p, step, v == 0 ? 0 : H - v);
  if constexpr (K == 1) {
    // The stored pairs are F(1 .. n, v) in order, the mirror row's reversed and conjugated F(W - n .. W - 1, v).
    if (n > 0) {
      memcpy(out + 1, row + 1, 8 * static_cast<size_t>(n));
      conjReversed(reinterpret_cast<const Wyq32fc*>(mirror + 1), out + (W - n), n);
    }
    return;
  }
  for (int32_t k = 1; k <= n; ++k) {
    const size_t re = static_cast<size_t>(2 * k - 1) * K, im = re + K;
    for (int c = 0; c < K; ++c) {
      out[static_cast<size_t>(k) * K + c] = {row[re + c], row[im + c]};
      out[static_cast<size_t>(W - k) * K + c] = {mirror[re + c], negated(mirror[im + c])};
    }
  }
}

template <int K, Op O>
StatusCode packedForm(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep, Size2D roi,
                      Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  Wyq32fc* buf =
      reinterpret_cast<Wyq32fc*>((reinterpret_cast<uintptr_t>(pBuffer) + 63) & ~static_cast<uintptr_t>(63));
  for (int32_t v = 0; v < roi.height; ++v) {
    fullRow<K>(pSrc, srcStep, roi.width, roi.height, v, buf);
    Wyq32f* d = rowAt(pDst, dstStep, v);
    const StatusCode st = inPieces(roi.width, K, [&](size_t at, int32_t n) { return apply<O>(buf + at, d + at, n); });
    if (st != StatusOk) return st;
  }
  return StatusOk;
}

// One full complex row of W * numChannels values and 64 bytes for the alignment, in 64 bits.
StatusCode bufferSize(int32_t numChannels, Size2D roi, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roi.width < 1) return ErrSize;
  if (numChannels != 1 && numChannels != 3) return ErrChannels;
  const uint64_t bytes = static_cast<uint64_t>(roi.width) * 8 * static_cast<uint64_t>(numChannels) + 64;
  if (bytes > 0x7FFFFFFFu) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(bytes);
  return StatusOk;
}

}  // namespace
}  // namespace spectrum
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::spectrum;

#define WYQ_POLAR(N, K)                                                                                           \
  extern "C" StatusCode WYQ_FN(wyqiMagnitude_32fc32f_##N##R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32f* pDst, \
                                                             int32_t dstStep, Size2D roiSize) {                  \
    return complexForm<K, Op::Magnitude>(pSrc, srcStep, pDst, dstStep, roiSize);                                  \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMagnitude_32fc32f_##N##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiPhase_32fc32f_##N##R)(const Wyq32fc* pSrc, int32_t srcStep, Wyq32f* pDst,     \
                                                         int32_t dstStep, Size2D roiSize) {                      \
    return complexForm<K, Op::Phase>(pSrc, srcStep, pDst, dstStep, roiSize);                                      \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPhase_32fc32f_##N##R);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiPolarToCart_32fc_##N##R)(const Wyq32f* pSrcMagn, const Wyq32f* pSrcPhase,     \
                                                            int32_t srcStep, Size2D roiSize, Wyq32fc* pDst,      \
                                                            int32_t dstStep) {                                   \
    return polarForm<K>(pSrcMagn, pSrcPhase, srcStep, roiSize, pDst, dstStep);                                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPolarToCart_32fc_##N##R);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiMagnitudePack_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,  \
                                                             int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer) {  \
    return packedForm<K, Op::Magnitude>(pSrc, srcStep, pDst, dstStep, roiSize, pBuffer);                          \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiMagnitudePack_32f_##N##R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiPhasePack_32f_##N##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,      \
                                                         int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer) {      \
    return packedForm<K, Op::Phase>(pSrc, srcStep, pDst, dstStep, roiSize, pBuffer);                              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiPhasePack_32f_##N##R);

WYQ_POLAR(C1, 1)
WYQ_POLAR(C3, 3)

extern "C" StatusCode WYQ_FN(wyqiMagnitudePackGetBufferSize_32f)(int32_t numChannels, Size2D roiSize,
                                                                 int32_t* pBufferSize) {
  return bufferSize(numChannels, roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiMagnitudePackGetBufferSize_32f);

extern "C" StatusCode WYQ_FN(wyqiPhasePackGetBufferSize_32f)(int32_t numChannels, Size2D roiSize,
                                                             int32_t* pBufferSize) {
  return bufferSize(numChannels, roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiPhasePackGetBufferSize_32f);
