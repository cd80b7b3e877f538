// Products of packed spectra, plain (a * b) and conjugate (a * conj b), for the layouts C1, C3, C4 and AC4
// (AC4: channel 3 of the destination is never written, of the sources never read).
//
// Per channel a packed spectrum has real cells (row 0 and, for even H, row H-1 of column 0 and, for even
// W, column W-1), vertical (Re, Im) pairs in those columns (rows 2j-1, 2j) and horizontal pairs (columns
// 2k-1, 2k) in every row; real cells multiply as reals in both families. Each product of two floats is
// rounded, then one addition or subtraction (the build compiles without contraction, so no fused
// multiply-add): every build gives the same bits. Within a cell every operand is read before the result
// is stored, so a destination equal to a source (with its step) is served in place.
#include <stddef.h>

#include "image/image.h"
#include "image/transform/spectrum/mulpack.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace spectrum {
namespace {

// The products pass through simd::unfused: GCC 12 fuses the alternating difference and sum of products
// into a fused multiply-add-subtract even without contraction.
template <bool Conj>
inline void cmul(float ar, float ai, float br, float bi, float* dr, float* di) {
  float p1 = ar * br, p2 = ai * bi, p3 = ar * bi, p4 = ai * br;
  simd::unfused(p1, p2, p3, p4);
  if constexpr (Conj) {
    const float re = p1 + p2, im = p4 - p3;
    *dr = re;
    *di = im;
  } else {
    const float re = p1 - p2, im = p3 + p4;
    *dr = re;
    *di = im;
  }
}

// Interleaved pairs (re, im, re, im ...) of one-channel rows, a register of pairs per step. Plain:
// ADDSUB of (ar*br, ar*bi) and (ai*bi, ai*br). Conjugate: ADDSUB of (ai*br, ar*br) and (ar*bi, ai*bi)
// gives (Im, Re) of each pair, swapped back. Every lane is the scalar formula's operations in its order.
template <bool Conj>
inline void pairsC1(const float* a, const float* b, float* d, int32_t n) {
  using V = simd::VF;
  constexpr int32_t kPairs = sizeof(V) / 8;
  int32_t k = 0;
  for (; k + kPairs <= n; k += kPairs) {
    const V va = simd::load<V>(a + 2 * k), vb = simd::load<V>(b + 2 * k);
    V r;
    if constexpr (Conj) {
      V p = simd::swapPairs(va) * simd::dupEven(vb), q = va * simd::dupOdd(vb);
      simd::unfused(p, q);
      r = simd::swapPairs(simd::addSub(p, q));
    } else {
      V p = simd::dupEven(va) * vb, q = simd::dupOdd(va) * simd::swapPairs(vb);
      simd::unfused(p, q);
      r = simd::addSub(p, q);
    }
    simd::store(d + 2 * k, r);
  }
  for (; k < n; ++k) cmul<Conj>(a[2 * k], a[2 * k + 1], b[2 * k], b[2 * k + 1], &d[2 * k], &d[2 * k + 1]);
}

// Four-channel pixel pairs: the real parts of the four channels in one 16-byte register, the imaginary
// parts in the next.
template <bool Conj>
inline void pairsC4(const float* a, const float* b, float* d, int32_t n) {
  using V = simd::Vec<float, 16>;
  for (int32_t k = 0; k < n; ++k) {
    const size_t o = static_cast<size_t>(8) * k;
    const V ar = simd::load<V>(a + o), ai = simd::load<V>(a + o + 4);
    const V br = simd::load<V>(b + o), bi = simd::load<V>(b + o + 4);
    V p1 = ar * br, p2 = ai * bi, p3 = ar * bi, p4 = ai * br;
    simd::unfused(p1, p2, p3, p4);
    if constexpr (Conj) {
      simd::store(d + o, V(p1 + p2));
      simd::store(d + o + 4, V(p4 - p3));
    } else {
      simd::store(d + o, V(p1 - p2));
      simd::store(d + o + 4, V(p3 + p4));
    }
  }
}

template <int K, int T, bool Conj>
struct Product {
  // The horizontal pairs of one row: n pairs of pixels from column 1 on.
  static void rowPairs(const float* a, const float* b, float* d, int32_t n) {
    if constexpr (K == 1) {
      pairsC1<Conj>(a + 1, b + 1, d + 1, n);
      return;
    } else if constexpr (K == 4 && T == 4) {
      pairsC4<Conj>(a + 4, b + 4, d + 4, n);
      return;
    }
    for (int32_t k = 0; k < n; ++k) {
      const size_t re = static_cast<size_t>(2 * k + 1) * K, im = re + K;
      for (int c = 0; c < T; ++c) cmul<Conj>(a[re + c], a[im + c], b[re + c], b[im + c], &d[re + c], &d[im + c]);
    }
  }
  // A row holding real cells at column 0 and (even W) W-1: row 0 and the last row of an even height.
  static void edgeRow(const float* a, const float* b, float* d, int32_t W) {
    for (int c = 0; c < T; ++c) d[c] = a[c] * b[c];
    if ((W & 1) == 0 && W > 1) {
      const size_t x = static_cast<size_t>(W - 1) * K;
      for (int c = 0; c < T; ++c) d[x + c] = a[x + c] * b[x + c];
    }
    rowPairs(a, b, d, (W - 1) / 2);
  }

  static void run(const float* a, intptr_t aStep, const float* b, intptr_t bStep, float* d, intptr_t dStep, int32_t W,
                  int32_t H) {
    const int32_t n = (W - 1) / 2;  // ceil(W / 2) - 1 pairs per row
    edgeRow(a, b, d, W);
    for (int32_t j = 1; j <= (H - 1) / 2; ++j) {  // the row pairs (2j - 1, 2j)
      const float *a1 = rowAt(a, aStep, 2 * j - 1), *a2 = rowAt(a, aStep, 2 * j);
      const float *b1 = rowAt(b, bStep, 2 * j - 1), *b2 = rowAt(b, bStep, 2 * j);
      float *d1 = rowAt(d, dStep, 2 * j - 1), *d2 = rowAt(d, dStep, 2 * j);
      for (int c = 0; c < T; ++c) cmul<Conj>(a1[c], a2[c], b1[c], b2[c], &d1[c], &d2[c]);
      if ((W & 1) == 0 && W > 1) {
        const size_t x = static_cast<size_t>(W - 1) * K;
        for (int c = 0; c < T; ++c) cmul<Conj>(a1[x + c], a2[x + c], b1[x + c], b2[x + c], &d1[x + c], &d2[x + c]);
      }
      if (n > 0) {
        rowPairs(a1, b1, d1, n);
        rowPairs(a2, b2, d2, n);
      }
    }
    if ((H & 1) == 0 && H > 1) edgeRow(rowAt(a, aStep, H - 1), rowAt(b, bStep, H - 1), rowAt(d, dStep, H - 1), W);
  }
};

// The in-place form: pSrcDst = pSrc * pSrcDst (conjugate family: pSrc * conj pSrcDst).
template <int K, int T, bool Conj>
StatusCode inPlace(const float* pSrc, int32_t srcStep, float* pSrcDst, int32_t srcDstStep, Size2D roi) {
  if (!pSrc || !pSrcDst) return ErrNullPointer;
  if (srcStep < 1 || srcDstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  Product<K, T, Conj>::run(pSrc, srcStep, pSrcDst, srcDstStep, pSrcDst, srcDstStep, roi.width, roi.height);
  return StatusOk;
}

template <int K, int T, bool Conj>
StatusCode twoSources(const float* pSrc1, int32_t src1Step, const float* pSrc2, int32_t src2Step, float* pDst,
                      int32_t dstStep, Size2D roi) {
  // A destination equal to a source with its step runs in place, before any other check.
  if (pDst == pSrc1 && dstStep == src1Step) {
    if constexpr (!Conj) return inPlace<K, T, false>(pSrc2, src2Step, pDst, dstStep, roi);
    // pSrc1 * conj pSrc2 into pSrc1: the out-of-place result, each cell read before it is stored.
  } else if (pDst == pSrc2 && dstStep == src2Step) {
    return inPlace<K, T, Conj>(pSrc1, src1Step, pDst, dstStep, roi);
  }
  if (!pSrc1 || !pSrc2 || !pDst) return ErrNullPointer;
  if (src1Step < 1 || src2Step < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  Product<K, T, Conj>::run(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roi.width, roi.height);
  return StatusOk;
}

}  // namespace

void mulPairs_32f(const float* a, const float* b, float* d, int32_t n) { pairsC1<false>(a, b, d, n); }
void mulPackLine_32f(const float* a, const float* b, float* d, int32_t n) { Product<1, 1, false>::edgeRow(a, b, d, n); }

}  // namespace spectrum
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::spectrum;

#define WYQ_MULPACK(F, N, K, T, CONJ)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqi##F##_32f_##N##R)(const Wyq32f* pSrc1, int32_t src1Step, const Wyq32f* pSrc2, \
                                                     int32_t src2Step, Wyq32f* pDst, int32_t dstStep,           \
                                                     Size2D roiSize) {                                          \
    return twoSources<K, T, CONJ>(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, roiSize);                    \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##F##_32f_##N##R);                                                                    \
  extern "C" StatusCode WYQ_FN(wyqi##F##_32f_##N##IR)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pSrcDst,      \
                                                      int32_t srcDstStep, Size2D roiSize) {                     \
    return inPlace<K, T, CONJ>(pSrc, srcStep, pSrcDst, srcDstStep, roiSize);                                    \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqi##F##_32f_##N##IR);

WYQ_MULPACK(MulPack, C1, 1, 1, false)
WYQ_MULPACK(MulPack, C3, 3, 3, false)
WYQ_MULPACK(MulPack, C4, 4, 4, false)
WYQ_MULPACK(MulPack, AC4, 4, 3, false)
WYQ_MULPACK(MulPackConj, C1, 1, 1, true)
WYQ_MULPACK(MulPackConj, C3, 3, 3, true)
WYQ_MULPACK(MulPackConj, C4, 4, 4, true)
WYQ_MULPACK(MulPackConj, AC4, 4, 3, true)
