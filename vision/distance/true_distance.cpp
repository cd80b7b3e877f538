// The exact Euclidean distance transform: a column pass writes the squared distance to the nearest 0
// pixel of the same column, a row pass takes the lower envelope of the parabolas those values define, and
// every row is rooted in place. FMAX (3.4028235e38) stands for "no 0 pixel": FMAX plus any square of a
// pixel distance rounds back to FMAX, so it acts as infinity without producing one.
//
// Work buffer, 32-bit cells from its first 16-byte boundary (Wr, Hr: width and height rounded up to 4):
//   column pass: squares A[0 .. 2H) (i² below H, FMAX from H on), the column scratch D at 2Hr, and the
//     clamp table T at 3Hr (2H zeros, then 0, 1, ..., H) that forms min(u + 1, D[y]) without a branch;
//   row pass: squares SQ at 0, half reciprocals R at Wr (R[i] = 0.5 / i, correctly rounded), the row copy
//     F at 2Wr, the envelope boundaries z at 3Wr and the apex columns v at 4Wr + 1.
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsSqrt_32f)

WYQ_NS_BEGIN
namespace distance {
namespace {

constexpr float kFmax = 3.4028235e38f;

int64_t trueDistanceBytes(int64_t w, int64_t h) {
  const int64_t wr = (w + 3) & ~int64_t{3}, hr = (h + 3) & ~int64_t{3};
  return 52 * (wr > hr ? wr : hr) + 84;
}

void transform(const uint8_t* src, int32_t srcStep, float* dst, int32_t dstStep, int32_t W, int32_t H, uint8_t* buf) {
  uint32_t* cells = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(buf) + 15) & ~uintptr_t{15});
  const intptr_t Wr = (static_cast<intptr_t>(W) + 3) & ~intptr_t{3}, Hr = (static_cast<intptr_t>(H) + 3) & ~intptr_t{3};
  auto drow = [&](int32_t y) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * dstStep);
  };

  float* A = reinterpret_cast<float*>(cells);
  int32_t* D = reinterpret_cast<int32_t*>(cells + 2 * Hr);
  int32_t* T = reinterpret_cast<int32_t*>(cells + 3 * Hr);
  for (int32_t i = 0; i < H; ++i) A[i] = static_cast<float>(static_cast<int64_t>(i) * i);
  for (int32_t i = H; i < 2 * H; ++i) A[i] = kFmax;
  for (int32_t k = 0; k <= 3 * H; ++k) T[k] = k > 2 * H ? k - 2 * H : 0;
  // Up to 4096 rows every square below H is exact in single precision, so a register of columns runs the
  // same counts and minima in lanes and converts the squares directly: u < H gives float(u * u), u >= H
  // (at most 2H - 1) FMAX, as A does. The first pass parks each count in the destination's own cell, which
  // the second pass reads and overwrites; the remaining columns take the path through D and the tables.
  using VW = simd::Vec<int32_t, simd::kIntBytes>;
  using VG = simd::Vec<float, simd::kIntBytes>;
  constexpr int32_t kN = simd::Lanes<VW>::kN;
  int32_t xs = 0;
  if (H <= 4096) {
    const VW one = simd::splat<VW>(1), top = simd::splat<VW>(H - 1), rows = simd::splat<VW>(H);
    const VG inf = simd::splat<VG>(kFmax);
    for (; xs + kN <= W; xs += kN) {
      VW c = top;
      for (int32_t y = H - 1; y >= 0; --y) {
        const VW p = simd::loadWiden<VW, uint8_t>(src + static_cast<intptr_t>(y) * srcStep + xs);
        c = (c + one) & (p != 0);
        simd::store(drow(y) + xs, reinterpret_cast<VG>(c));
      }
      VW u = top;
      for (int32_t y = 0; y < H; ++y) {
        const VW d = reinterpret_cast<VW>(simd::load<VG>(drow(y) + xs));
        u = simd::minOf(u + one, d);
        const VW k = simd::minOf(u, rows);  // H * H < 2^31: no lane overflows
        simd::store(drow(y) + xs, simd::select(u < rows, simd::toFloat(k * k), inf));
      }
    }
  }
  for (int32_t x = xs; x < W; ++x) {
    int32_t c = H - 1;
    for (int32_t y = H - 1; y >= 0; --y) {
      c = src[static_cast<intptr_t>(y) * srcStep + x] ? c + 1 : 0;
      D[y] = c;
    }
    int32_t u = H - 1;
    for (int32_t y = 0; y < H; ++y) {
      u = u + 1 - T[u + 1 - D[y] + 2 * H];  // min(u + 1, D[y]); the index lies in 0 .. 3H
      D[y] = u;
      drow(y)[x] = A[u];
    }
  }

  float* SQ = reinterpret_cast<float*>(cells);
  float* R = reinterpret_cast<float*>(cells + Wr);
  float* F = reinterpret_cast<float*>(cells + 2 * Wr);
  float* z = reinterpret_cast<float*>(cells + 3 * Wr);
  int32_t* v = reinterpret_cast<int32_t*>(cells + 4 * Wr + 1);
  SQ[0] = 0.0f;
  R[0] = 0.0f;
  for (int32_t i = 1; i < W; ++i) {
    SQ[i] = static_cast<float>(static_cast<int64_t>(i) * i);
    R[i] = 0.5f / static_cast<float>(i);
  }
  for (int32_t y = 0; y < H; ++y) {
    float* f = drow(y);
    int32_t k = 0;
    v[0] = 0;
    z[0] = -kFmax;
    z[1] = kFmax;
    F[0] = f[0];
    for (int32_t q = 1; q < W; ++q) {
      F[q] = f[q];
      float s;
      for (;;) {
        const int32_t p = v[k];
        s = (((f[q] + SQ[q]) - f[p]) - SQ[p]) * R[q - p];  // single precision, in this order
        if (s > z[k]) break;
        --k;  // z[0] = -FMAX is below every s, so k stays >= 0
      }
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = kFmax;
    }
    k = 0;
    for (int32_t x = 0; x < W; ++x) {
      while (z[k + 1] < static_cast<float>(x)) ++k;
      const int32_t d = x > v[k] ? x - v[k] : v[k] - x;
      f[x] = SQ[d] + F[v[k]];
    }
  }
  for (int32_t y = 0; y < H; ++y) WYQ_FN(wyqsSqrt_32f)(drow(y), drow(y), W);
}

}  // namespace
}  // namespace distance
WYQ_NS_END

using namespace wyq::WYQ_CODE::distance;

extern "C" StatusCode WYQ_FN(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1) return ErrSize;
  if (roiSize.height < 1) return ErrSize;
  const int64_t n = trueDistanceBytes(roiSize.width, roiSize.height);
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTrueDistanceTransformGetBufferSize_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiTrueDistanceTransform_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                   int32_t dstStep, Size2D roiSize, Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (srcStep < roiSize.width) return ErrStep;
  if (static_cast<int64_t>(dstStep) < 4 * static_cast<int64_t>(roiSize.width)) return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  transform(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTrueDistanceTransform_8u32f_C1R);
