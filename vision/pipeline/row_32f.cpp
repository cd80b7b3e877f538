// Row passes of 32f rows, one and three channels, t_i = k_i * E[x - a + i] each rounded once.
//
// One channel: the sum in tap order, ((t0 + t1) + t2) + ..., at every output; a symmetric 5-tap kernel
// (k0 == k4 and k1 == k3, compared as floats) takes the paired form (k2 w2 + k0 (w0 + w4)) + k1 (w1 + w3)
// at every output instead. Rows of 19 pixels or more with 3 taps and anchor 1, or of 17 or more with 5 taps
// and anchor 2, and no in-memory bit, go through the whole-image kernels, which make the border cells
// themselves (by slot: constant, replicate, wrap, mirror, mirror with repetition) and give the values of
// the per-row path, which builds them with the work row.
//
// Three channels, per channel:
//   3 taps: edge outputs and the inner outputs in blocks of four pixels (one block for 4 inner pixels,
//     (count - 1) / 4 from 5) sum (t0 + t1) + t2, the other inner outputs (t2 + t1) + t0;
//   5 taps: (((t0 + t1) + t2) + t3) + t4 everywhere;
//   any other size: the inner outputs after a head of (-a) mod 4 pixels (the pixels before the first one
//     whose index is a multiple of 4), in (rest - 1) / 4 blocks of four when more than four remain, sum in
//     tap order from t0; every other output sums the even and the odd taps apart from +0, adds them, then
//     the last tap of an odd size. The split depends on the anchor and the width only.
#include "vision/pipeline/pipeline.h"
#include "simd/simd.h"
#include "vision/pipeline/vec.h"
#include "vision/pipeline/row_32f_c3.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace {


// One channel, per-row path.
template <int K>
struct OneChannel {
  const float* k;
  int32_t n;
  bool sym;
  float operator()(const uint8_t* w, Place, int) const {
    if (K == 5 && sym) return (k[2] * px<1>(w, 2) + k[0] * (px<1>(w, 0) + px<1>(w, 4))) + k[1] * (px<1>(w, 1) + px<1>(w, 3));
    const int32_t taps = K ? K : n;
    float s = k[0] * px<1>(w, 0);
    for (int32_t j = 1; j < taps; ++j) s = s + k[j] * px<1>(w, j);
    return s;
  }
};

inline bool symmetric5(const float* k) { return k[0] == k[4] && k[1] == k[3]; }

// Whole-image kernels: len = width - anchor; taps plain (3) or each four times (5).
template <int K, int Slot, bool Sym>
void wholeImage(const Wyq32f* pSrc, Wyq32f* const* ppDst, int32_t len, int32_t height, int32_t gap, Wyq32f bv,
                const Wyq32f* taps, int32_t) {
  const int64_t a = K / 2, w = static_cast<int64_t>(len) + a;
  float k[K];
  for (int i = 0; i < K; ++i) k[i] = K == 3 ? taps[i] : taps[4 * i];
  const uint8_t* row = bytes(pSrc);
  for (int32_t y = 0; y < height; ++y) {
    auto s = [&](int64_t p) { return ld<float>(row + p * 4); };
    auto E = [&](int64_t p) -> float {
      if (p >= 0 && p < w) return s(p);
      const bool left = p < 0;
      switch (Slot) {
        case 1: return s(left ? 0 : w - 1);
        case 2: return s(left ? w + p : p - w);
        case 3: return s(left ? -p : 2 * w - 2 - p);
        case 4: return s(left ? -p - 1 : 2 * w - 1 - p);
        default: return bv;
      }
    };
    uint8_t* d = bytes(ppDst[y]);
    auto put = [&](int64_t x, auto&& e) {
      float q;
      if (K == 5 && Sym) {
        q = (k[2] * e(x) + k[0] * (e(x - 2) + e(x + 2))) + k[1] * (e(x - 1) + e(x + 1));
      } else {
        q = k[0] * e(x - a);
        for (int i = 1; i < K; ++i) q = q + k[i] * e(x - a + i);
      }
      st<float>(d + x * 4, q);
    };
    // The ends from the made cells, the pixels between straight from the row (w >= 17 here).
    for (int64_t x = 0; x < a; ++x) put(x, E);
    for (int64_t x = a; x < w - a; ++x) put(x, s);
    for (int64_t x = w - a; x < w; ++x) put(x, E);
    row = at(row, static_cast<intptr_t>(w * 4 + gap));
  }
}

template <int Ch>
struct ThreeChannel3 {
  const float* k;
  float operator()(const uint8_t* w, Place pl, int) const {
    const float t0 = k[0] * px<Ch>(w, 0), t1 = k[1] * px<Ch>(w, 1), t2 = k[2] * px<Ch>(w, 2);
    if (!pl.inner) return (t0 + t1) + t2;
    const int64_t blocks = pl.count == 4 ? 1 : pl.count >= 5 ? (pl.count - 1) / 4 : 0;
    return pl.i < 4 * blocks ? (t0 + t1) + t2 : (t2 + t1) + t0;
  }
};

struct ThreeChannel5 {
  const float* k;
  float operator()(const uint8_t* w, Place, int) const {
    float s = k[0] * px<3>(w, 0);
    for (int j = 1; j < 5; ++j) s = s + k[j] * px<3>(w, j);
    return s;
  }
};



// ---- vector bodies of the inner outputs (the three-channel body of the other sizes: row_32f_c3.h) -------
template <int K>
struct OneChannelInner {
  OneChannel<K> op;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    const float* k = op.k;
    int64_t e = 0;
    if (K == 5 && op.sym) {
      const VF k0 = simd::splat<VF>(k[0]), k1 = simd::splat<VF>(k[1]), k2 = simd::splat<VF>(k[2]);
      for (; e + kL <= m; e += kL) {
        const uint8_t* p = row + e * 4;
        simd::store(d + e * 4, (k2 * vx(p, 2, 1) + k0 * (vx(p, 0, 1) + vx(p, 4, 1))) + k1 * (vx(p, 1, 1) + vx(p, 3, 1)));
      }
      return e;
    }
    if (m < kL) return e;
    const auto t = heldOf(k, K ? K : op.n);
    // Every inner output has the same form: the last step overlaps the one before it.
    for (; e + kL <= m; e += kL) simd::store(d + e * 4, tapOrder<1, K>(row + e * 4, t, op.n));
    if (e < m) simd::store(d + (m - kL) * 4, tapOrder<1, K>(row + (m - kL) * 4, t, op.n));
    return m;
  }
};

struct ThreeChannel3Inner {
  ThreeChannel3<3> op;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    const int64_t count = m / 3, blocks = count == 4 ? 1 : count >= 5 ? (count - 1) / 4 : 0;
    const VF k0 = simd::splat<VF>(op.k[0]), k1 = simd::splat<VF>(op.k[1]), k2 = simd::splat<VF>(op.k[2]);
    const int64_t e = part<3>(0, 12 * blocks, row, d, count, op, [&](const uint8_t* p) {
      return (k0 * vx(p, 0, 3) + k1 * vx(p, 1, 3)) + k2 * vx(p, 2, 3);
    });
    int64_t f = e;
    for (; f + kL <= m; f += kL) {
      const uint8_t* p = row + f * 4;
      simd::store(d + f * 4, (k2 * vx(p, 2, 3) + k1 * vx(p, 1, 3)) + k0 * vx(p, 0, 3));
    }
    return f;
  }
};

struct ThreeChannel5Inner {
  const float* k;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    int64_t e = 0;
    if (m < kL) return e;
    const auto t = heldOf(k, 5);
    for (; e + kL <= m; e += kL) simd::store(d + e * 4, tapOrder<3, 5>(row + e * 4, t, 5));
    return e;
  }
};


uint8_t* aligned32(Wyq8u* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 31) & ~static_cast<uintptr_t>(31));
}

}  // namespace

const WholeRow32f owntabRow_3x3_32f[5] = {wholeImage<3, 0, false>, wholeImage<3, 1, false>, wholeImage<3, 2, false>,
                                          wholeImage<3, 3, false>, wholeImage<3, 1, false>};
const WholeRow32f owntabRow_5x5_32f[5] = {wholeImage<5, 0, false>, wholeImage<5, 1, false>, wholeImage<5, 2, false>,
                                          wholeImage<5, 3, false>, wholeImage<5, 4, false>};
const WholeRow32f owntabRow_5x5_32f_sym[5] = {wholeImage<5, 0, true>, wholeImage<5, 1, true>,
                                              wholeImage<5, 2, true>, wholeImage<5, 3, true>,
                                              wholeImage<5, 4, true>};

StatusCode ownFilterRowBorderPipeline_32f_C1R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, int32_t width,
                                              int32_t height, const Wyq32f* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, Wyq32f borderValue, Wyq8u* pBuffer) {
  const int32_t step = srcStep >> 2;
  uint8_t* work = aligned32(pBuffer);
  const bool noSides = (border & 0xF0u) == 0;
  const int32_t gap = static_cast<int32_t>((static_cast<int64_t>(step) - width) * 4);
  if (kernelSize == 3) {
    if (width >= 19 && xAnchor == 1 && noSides && height >= 1) {
      owntabRow_3x3_32f[borderSlot(border)](pSrc, ppDst, width - 1, height, gap, borderValue, pKernel, 1);
      return StatusOk;
    }
    return rowPass<Wyq32f, Wyq32f, 1>(pSrc, step, ppDst, work, width, height, 3, xAnchor, border, &borderValue,
                                      OneChannel<3>{pKernel, 3, false}, OneChannelInner<3>{{pKernel, 3, false}});
  }
  if (kernelSize == 5) {
    const bool sym = symmetric5(pKernel);
    if (width >= 17 && xAnchor == 2 && noSides && height >= 1) {
      float rep[20];
      for (int i = 0; i < 20; ++i) rep[i] = pKernel[i / 4];
      (sym ? owntabRow_5x5_32f_sym : owntabRow_5x5_32f)[borderSlot(border)](pSrc, ppDst, width - 2, height, gap,
                                                                            borderValue, rep, 1);
      return StatusOk;
    }
    return rowPass<Wyq32f, Wyq32f, 1>(pSrc, step, ppDst, work, width, height, 5, xAnchor, border, &borderValue,
                                      OneChannel<5>{pKernel, 5, sym}, OneChannelInner<5>{{pKernel, 5, sym}});
  }
  if (kernelSize == 7)  // common sizes, with their taps unrolled
    return rowPass<Wyq32f, Wyq32f, 1>(pSrc, step, ppDst, work, width, height, 7, xAnchor, border, &borderValue,
                                      OneChannel<7>{pKernel, 7, false}, OneChannelInner<7>{{pKernel, 7, false}});
  if (kernelSize == 11)
    return rowPass<Wyq32f, Wyq32f, 1>(pSrc, step, ppDst, work, width, height, 11, xAnchor, border, &borderValue,
                                      OneChannel<11>{pKernel, 11, false}, OneChannelInner<11>{{pKernel, 11, false}});
  return rowPass<Wyq32f, Wyq32f, 1>(pSrc, step, ppDst, work, width, height, kernelSize, xAnchor, border,
                                    &borderValue, OneChannel<0>{pKernel, kernelSize, false},
                                    OneChannelInner<0>{{pKernel, kernelSize, false}});
}

StatusCode ownFilterRowBorderPipeline_32f_C3R(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* const* ppDst, int32_t width,
                                              int32_t height, const Wyq32f* pKernel, int32_t kernelSize,
                                              int32_t xAnchor, uint32_t border, const Wyq32f* pBorderValue,
                                              Wyq8u* pBuffer) {
  const int32_t step = srcStep >> 2;
  uint8_t* work = aligned32(pBuffer);
  if (kernelSize == 3)
    return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, 3, xAnchor, border, pBorderValue,
                                      ThreeChannel3<3>{pKernel}, ThreeChannel3Inner{{pKernel}});
  if (kernelSize == 5)
    return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, 5, xAnchor, border, pBorderValue,
                                      ThreeChannel5{pKernel}, ThreeChannel5Inner{pKernel});
  const ThreeChannelAny any{pKernel, kernelSize, (4 - xAnchor % 4) % 4};
  if (kernelSize == 7)  // common sizes, with their taps unrolled
    return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, 7, xAnchor, border, pBorderValue, any,
                                      ThreeChannelAnyInner<7>{any});
  if (kernelSize == 11)
    return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, 11, xAnchor, border, pBorderValue, any,
                                      ThreeChannelAnyInner<11>{any});
  return rowPass<Wyq32f, Wyq32f, 3>(pSrc, step, ppDst, work, width, height, kernelSize, xAnchor, border,
                                    pBorderValue, any, ThreeChannelAnyInner<0>{any});
}

}  // namespace pipeline
WYQ_NS_END
