// One Haar classifier stage over the candidates of a mask: upright application (corner offsets from the
// block's work area, rebuilt for the call's step) and mixed application (upright or tilted integral image
// per feature, corners computed while evaluating).
//
// For the pixel (j, i) a feature's value is the sum over its rectangles, in order and from 0, of r·weight
// with r the rectangle sum from the four corners; the feature adds its lower value to the stage sum when
// the value is below threshold·N[i][j], else its upper value; the pixel is rejected (mask byte 0) when
// the stage sum is below the stage threshold, otherwise it keeps its byte and is counted. Every path and
// kernel gives this result: the group and sparse kernels of the single-precision form differ only in
// how they pass over empty parts of the mask.
#include "simd/simd.h"
#include "vision/haar/block.h"

WYQ_NS_BEGIN
namespace haar {
namespace {

inline int32_t wadd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wsub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// The three arithmetic forms. S: integral element, N: normalisation, V: block values.
struct Form32f {
  using S = float; using N = float; using V = float; using Acc = float;
  static Acc term(S br, S bl, S tr, S tl, V w) { return (((br - bl) - tr) + tl) * w; }
  static Acc negTerm(S br, S bl, S tr, S tl) { return -(((br - bl) - tr) + tl); }
  static Acc add(Acc v, Acc t) { return v + t; }
  struct Ctx { int sh; };
  static bool below(Acc v, V thr, N n, const Ctx&) { return v < thr * n; }
};
struct Form32s32f {
  using S = int32_t; using N = float; using V = float; using Acc = float;
  // (BR - BL) - (TR - TL) with 32-bit wrap equals (BR + TL) - BL - TR modulo 2^32.
  static Acc term(S br, S bl, S tr, S tl, V w) { return static_cast<float>(wsub(wsub(br, bl), wsub(tr, tl))) * w; }
  static Acc negTerm(S br, S bl, S tr, S tl) { return term(br, bl, tr, tl, -1.0f); }
  static Acc add(Acc v, Acc t) { return v + t; }
  struct Ctx { int sh; };
  static bool below(Acc v, V thr, N n, const Ctx&) { return v < thr * n; }
};
struct Form32s {
  using S = int32_t; using N = int32_t; using V = int32_t; using Acc = uint64_t;  // 64-bit two's complement
  // Exact 64-bit products of the wrapped rectangle sum and the weight.
  static Acc term(S br, S bl, S tr, S tl, V w) {
    return static_cast<uint64_t>(static_cast<int64_t>(wsub(wsub(br, bl), wsub(tr, tl))) * static_cast<int64_t>(w));
  }
  static Acc negTerm(S br, S bl, S tr, S tl) { return term(br, bl, tr, tl, -1); }
  static Acc add(Acc v, Acc t) { return v + t; }
  struct Ctx { int sh; };  // the left shift -scaleFactor; 64 or more leaves no bits
  static bool below(Acc v, V thr, N n, const Ctx& c) {
    const uint64_t vs = c.sh >= 64 ? 0 : v << c.sh;
    return static_cast<int64_t>(vs) < static_cast<int64_t>(thr) * static_cast<int64_t>(n);
  }
};

template <class F>
inline typename F::V stageAdd(typename F::V s, typename F::V v) {
  if constexpr (std::is_same<typename F::V, int32_t>::value) return wadd(s, v);
  else return s + v;
}

template <class T>
inline T* at(T* base, int64_t stepBytes, int64_t row) {
  using B = typename std::conditional<std::is_const<T>::value, const uint8_t, uint8_t>::type;
  return reinterpret_cast<T*>(reinterpret_cast<B*>(base) + stepBytes * row);
}

// Evaluates the stage for one pixel whose integral element is p, reading corners through offsets.
// kNeg: the first rectangle of the two- and three-rectangle features (the first count23 features) is
// negated in place of its multiplication by -1, which gives the same bits.
template <class F, bool kNeg>
inline bool acceptUpright(const typename F::S* p, const Feature<typename F::V>* feats, int32_t nf, int32_t count23,
                          const int32_t* off, typename F::N norm, typename F::V stageThr, const typename F::Ctx& c) {
  typename F::V stage = 0;
  const int32_t* o = off;
  for (int32_t k = 0; k < nf; ++k) {
    const Feature<typename F::V>& f = feats[k];
    typename F::Acc v = 0;
    for (int32_t r = 0; r < f.n; ++r, o += 4) {
      const typename F::S br = p[o[0]], bl = p[o[1]], tr = p[o[2]], tl = p[o[3]];
      v = F::add(v, kNeg && r == 0 && k < count23 ? F::negTerm(br, bl, tr, tl) : F::term(br, bl, tr, tl, f.rects[r].weight));
    }
    stage = stageAdd<F>(stage, F::below(v, f.threshold, norm, c) ? f.lower : f.upper);
  }
  return !(stage < stageThr);
}

// The mixed form: corners from the records, each feature on the upright image at (i, j) or the tilted
// image at (i + 1, j + 1).
template <class F>
inline bool acceptMixed(const typename F::S* up, int64_t eUp, const typename F::S* ti, int64_t eTi,
                        const Feature<typename F::V>* feats, int32_t nf, typename F::N norm, typename F::V stageThr,
                        const typename F::Ctx& c) {
  typename F::V stage = 0;
  for (int32_t k = 0; k < nf; ++k) {
    const Feature<typename F::V>& f = feats[k];
    const bool t = f.index & 1;
    const typename F::S* b = t ? ti : up;
    const int64_t e = t ? eTi : eUp;
    typename F::Acc v = 0;
    for (int32_t r = 0; r < f.n; ++r) {
      const Rect<typename F::V>& q = f.rects[r];
      v = F::add(v, F::term(b[q.bry * e + q.brx], b[q.bly * e + q.blx], b[q.try_ * e + q.trx], b[q.tly * e + q.tlx],
                            q.weight));
    }
    stage = stageAdd<F>(stage, F::below(v, f.threshold, norm, c) ? f.lower : f.upper);
  }
  return !(stage < stageThr);
}

inline StatusCode applyChecks(const void* src, int32_t srcStep, const void* norm, int32_t normStep, const void* mask,
                              int32_t maskStep, Size2D roi, const void* positive, const void* block) {
  if (!src || !norm || !mask || !positive || !block) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  const int64_t w = roi.width;
  if (srcStep < 4 * w || normStep < 4 * w || maskStep < w) return ErrStep;
  if (srcStep % 4 != 0 || normStep % 4 != 0) return ErrStepAlign;
  return StatusOk;
}

// The corner offsets of every rectangle, in block order, for rows srcStep / 4 elements apart.
template <class V>
void buildOffsets(Header* h, int32_t* off, int64_t e) {
  Feature<V>* feats = features<V>(h);
  for (int32_t k = 0; k < h->featureCount; ++k)
    for (int32_t r = 0; r < feats[k].n; ++r, off += 4) {
      const Rect<V>& q = feats[k].rects[r];
      off[0] = static_cast<int32_t>(q.bry * e + q.brx);
      off[1] = static_cast<int32_t>(q.bly * e + q.blx);
      off[2] = static_cast<int32_t>(q.try_ * e + q.trx);
      off[3] = static_cast<int32_t>(q.tly * e + q.tlx);
    }
}

// Visits the region. kGroup 8 or 4: groups of that many pixels from the row start, a group whose mask
// bytes are all 0 passed over, then the rest of the row one by one. kGroup 1 (sparse): one by one, passing
// over runs of eight zero bytes while eight pixels of the row remain. A group is evaluated at once by
// lanes.group<kGroup>(i, j) (bit x: pixel j + x accepted); only its candidates' bits are used, so the mask
// and the count are those of the pixel-by-pixel visit.
template <int kGroup, class Eval, class Lanes>
int32_t visit(Wyq8u* mask, int32_t maskStep, Size2D roi, Eval eval, const Lanes& lanes) {
  int32_t count = 0;
  for (int32_t i = 0; i < roi.height; ++i) {
    Wyq8u* m = at(mask, maskStep, i);
    int32_t j = 0;
    auto one = [&](int32_t x) {
      if (!m[x]) return;
      if (eval(i, x)) ++count;
      else m[x] = 0;
    };
    const int32_t g = kGroup == 1 ? 8 : kGroup;
    while (roi.width - j >= g) {
      bool any = false;
      for (int32_t x = 0; x < g; ++x) any |= m[j + x] != 0;
      if (any) {
        if constexpr (kGroup == 1) {  // sparse: handle one pixel and look again from the next
          one(j++);
          continue;
        } else {
          const uint32_t accepted = lanes.template group<kGroup>(i, j);
          for (int32_t x = 0; x < g; ++x) {
            if (!m[j + x]) continue;
            if (accepted >> x & 1) ++count;
            else m[j + x] = 0;
          }
        }
      }
      j += g;
    }
    for (; j < roi.width; ++j) one(j);
  }
  return count;
}

// The sparse visit has no groups.
struct NoLanes {
  template <int kGroup>
  uint32_t group(int32_t, int32_t) const { return 0; }
};

// The single-precision stage over the register's lanes of pixels j, j + 1, ...: each lane the operations
// of acceptUpright<Form32f, kNeg> in their order. Returns the accepted lanes as bits.
template <class VF, bool kNeg>
inline uint32_t acceptLanes(const float* p, const float* norm, const Feature<float>* feats, int32_t nf, int32_t count23,
                            const int32_t* off, float stageThr) {
  const VF n = simd::load<VF>(norm);
  VF stage = simd::zero<VF>();
  const int32_t* o = off;
  for (int32_t k = 0; k < nf; ++k) {
    const Feature<float>& f = feats[k];
    VF v = simd::zero<VF>();
    for (int32_t r = 0; r < f.n; ++r, o += 4) {
      const VF t = ((simd::load<VF>(p + o[0]) - simd::load<VF>(p + o[1])) - simd::load<VF>(p + o[2])) +
                   simd::load<VF>(p + o[3]);
      v = v + (kNeg && r == 0 && k < count23 ? -t : t * f.rects[r].weight);
    }
    stage = stage + simd::select(v < f.threshold * n, simd::splat<VF>(f.lower), simd::splat<VF>(f.upper));
  }
  return simd::signBits(~(stage < stageThr));
}

template <bool kNeg>
struct Lanes32f {
  const float* src;
  int32_t srcStep;
  const float* norm;
  int32_t normStep;
  const Feature<float>* feats;
  int32_t nf, count23;
  const int32_t* off;
  float stageThr;
  template <int kGroup>
  uint32_t group(int32_t i, int32_t j) const {
    const float* p = at(src, srcStep, i) + j;
    const float* n = at(norm, normStep, i) + j;
    using V16 = simd::Vec<float, 16>;
    if constexpr (kGroup * 4 <= simd::kFloatBytes) {
      return acceptLanes<simd::Vec<float, kGroup * 4>, kNeg>(p, n, feats, nf, count23, off, stageThr);
    } else {
      static_assert(kGroup == 8, "groups of four or eight");
      return acceptLanes<V16, kNeg>(p, n, feats, nf, count23, off, stageThr) |
             acceptLanes<V16, kNeg>(p + 4, n + 4, feats, nf, count23, off, stageThr) << 4;
    }
  }
};

template <class F>
StatusCode applyUpright(const typename F::S* src, int32_t srcStep, const typename F::N* norm, int32_t normStep,
                        Wyq8u* mask, int32_t maskStep, Size2D roi, int32_t* positive, typename F::V threshold,
                        HaarClassifierBlock* block, int32_t scaleFactor, bool integerForm) {
  StatusCode st = applyChecks(src, srcStep, norm, normStep, mask, maskStep, roi, positive, block);
  if (st != StatusOk) return st;
  if (integerForm && scaleFactor > 0) return ErrBadArgument;
  Header* h = reinterpret_cast<Header*>(block);
  if (!h->work) return ErrNullPointer;
  using V = typename F::V;
  const typename F::Ctx ctx{static_cast<int>(-static_cast<int64_t>(scaleFactor) > 64 ? 64 : -static_cast<int64_t>(scaleFactor))};
  const bool f32 = std::is_same<F, Form32f>::value;
  if (f32 && *positive == 0) return StatusOk;  // nothing to evaluate; positive stays 0
  int32_t* off = static_cast<int32_t*>(h->work);
  buildOffsets<V>(h, off, srcStep / 4);
  const Feature<V>* feats = features<V>(h);
  const int32_t nf = h->featureCount;
  const int32_t count23 = integerForm ? h->w10 : h->w9;
  if (f32) {
    // The single-precision tables of the work area, rebuilt with the offsets.
    const Tables32f t = tables32f(h->work, nf, h->rectCount);
    int64_t k = 0;
    for (int32_t f = 0; f < nf; ++f) {
      t.counts[f] = feats[f].n;
      t.thresholds[f] = static_cast<float>(feats[f].threshold);
      t.lowers[f] = static_cast<float>(feats[f].lower);
      t.uppers[f] = static_cast<float>(feats[f].upper);
      for (int32_t r = 0; r < feats[f].n; ++r) t.weights[k++] = static_cast<float>(feats[f].rects[r].weight);
    }
  }
  auto eval = [&](auto neg) {
    return [&, neg](int32_t i, int32_t j) {
      const typename F::S* p = at(src, srcStep, i) + j;
      const typename F::N n = at(norm, normStep, i)[j];
      return acceptUpright<F, decltype(neg)::value>(p, feats, nf, count23, off, n, threshold, ctx);
    };
  };
  int32_t count;
  if constexpr (!std::is_same<F, Form32f>::value) {
    count = visit<1>(mask, maskStep, roi, [&](int32_t i, int32_t j) {
      const typename F::S* p = at(src, srcStep, i) + j;
      const typename F::N n = at(norm, normStep, i)[j];
      return acceptUpright<F, false>(p, feats, nf, 0, off, n, threshold, ctx);
    }, NoLanes{});
  } else {
    using No = std::false_type;
    using Yes = std::true_type;
    const Lanes32f<false> plain{src, srcStep, norm, normStep, feats, nf, count23, off, threshold};
    const Lanes32f<true> neg{src, srcStep, norm, normStep, feats, nf, count23, off, threshold};
    const int64_t ratio = static_cast<int64_t>(roi.width) * roi.height / *positive;
    if (h->w11 == 0)
      count = ratio < 4 ? visit<8>(mask, maskStep, roi, eval(No{}), plain) : visit<1>(mask, maskStep, roi, eval(No{}), NoLanes{});
    else if (ratio < 4) count = visit<8>(mask, maskStep, roi, eval(Yes{}), neg);
    else if (ratio < 8) count = visit<4>(mask, maskStep, roi, eval(Yes{}), neg);
    else count = visit<1>(mask, maskStep, roi, eval(Yes{}), NoLanes{});
  }
  *positive = count;
  return StatusOk;
}

template <class F>
StatusCode applyMixed(const typename F::S* src, int32_t srcStep, const typename F::S* tilt, int32_t tiltStep,
                      const typename F::N* norm, int32_t normStep, Wyq8u* mask, int32_t maskStep, Size2D roi,
                      int32_t* positive, typename F::V threshold, HaarClassifierBlock* block, int32_t scaleFactor,
                      bool integerForm) {
  if (!src || !norm || !mask || !tilt || !positive || !block) return ErrNullPointer;
  if (roi.height < 1 || roi.width < 1) return ErrSize;
  const int64_t w = roi.width;
  if (srcStep < 4 * w || tiltStep < 4 * w || normStep < 4 * w || maskStep < w) return ErrStep;
  if (srcStep % 4 != 0 || tiltStep % 4 != 0 || normStep % 4 != 0) return ErrStepAlign;
  if (integerForm && scaleFactor > 0) return ErrBadArgument;
  Header* h = reinterpret_cast<Header*>(block);
  const typename F::Ctx ctx{static_cast<int>(-static_cast<int64_t>(scaleFactor) > 64 ? 64 : -static_cast<int64_t>(scaleFactor))};
  const Feature<typename F::V>* feats = features<typename F::V>(h);
  const int32_t nf = h->featureCount;
  *positive = visit<1>(mask, maskStep, roi, [&](int32_t i, int32_t j) {
    const typename F::S* up = at(src, srcStep, i) + j;
    const typename F::S* ti = at(tilt, tiltStep, static_cast<int64_t>(i) + 1) + (j + 1);
    return acceptMixed<F>(up, srcStep / 4, ti, tiltStep / 4, feats, nf, at(norm, normStep, i)[j], threshold, ctx);
  }, NoLanes{});
  return StatusOk;
}

}  // namespace
}  // namespace haar
WYQ_NS_END

using namespace wyq::WYQ_CODE::haar;

extern "C" StatusCode WYQ_FN(wyqiApplyHaarClassifier_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, const Wyq32f* pNorm,
                                                               int32_t normStep, Wyq8u* pMask, int32_t maskStep,
                                                               Size2D roiSize, int32_t* pPositive, Wyq32f threshold,
                                                               HaarClassifierBlock* pState) {
  return applyUpright<Form32f>(pSrc, srcStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive, threshold, pState, 0, false);
}
WYQ_CHECK_SIGNATURE(wyqiApplyHaarClassifier_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiApplyHaarClassifier_32s32f_C1R)(const Wyq32s* pSrc, int32_t srcStep, const Wyq32f* pNorm,
                                                                  int32_t normStep, Wyq8u* pMask, int32_t maskStep,
                                                                  Size2D roiSize, int32_t* pPositive, Wyq32f threshold,
                                                                  HaarClassifierBlock* pState) {
  return applyUpright<Form32s32f>(pSrc, srcStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive, threshold, pState, 0, false);
}
WYQ_CHECK_SIGNATURE(wyqiApplyHaarClassifier_32s32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiApplyHaarClassifier_32s_C1RSfs)(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pNorm,
                                                                  int32_t normStep, Wyq8u* pMask, int32_t maskStep,
                                                                  Size2D roiSize, int32_t* pPositive, Wyq32s threshold,
                                                                  HaarClassifierBlock* pState, int32_t scaleFactor) {
  return applyUpright<Form32s>(pSrc, srcStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive, threshold, pState,
                               scaleFactor, true);
}
WYQ_CHECK_SIGNATURE(wyqiApplyHaarClassifier_32s_C1RSfs);

extern "C" StatusCode WYQ_FN(wyqiApplyMixedHaarClassifier_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, const Wyq32f* pTilt,
                                                                    int32_t tiltStep, const Wyq32f* pNorm, int32_t normStep,
                                                                    Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
                                                                    int32_t* pPositive, Wyq32f threshold,
                                                                    HaarClassifierBlock* pState) {
  return applyMixed<Form32f>(pSrc, srcStep, pTilt, tiltStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive,
                             threshold, pState, 0, false);
}
WYQ_CHECK_SIGNATURE(wyqiApplyMixedHaarClassifier_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiApplyMixedHaarClassifier_32s32f_C1R)(const Wyq32s* pSrc, int32_t srcStep,
                                                                       const Wyq32s* pTilt, int32_t tiltStep,
                                                                       const Wyq32f* pNorm, int32_t normStep,
                                                                       Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
                                                                       int32_t* pPositive, Wyq32f threshold,
                                                                       HaarClassifierBlock* pState) {
  return applyMixed<Form32s32f>(pSrc, srcStep, pTilt, tiltStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive,
                                threshold, pState, 0, false);
}
WYQ_CHECK_SIGNATURE(wyqiApplyMixedHaarClassifier_32s32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiApplyMixedHaarClassifier_32s_C1RSfs)(const Wyq32s* pSrc, int32_t srcStep,
                                                                       const Wyq32s* pTilt, int32_t tiltStep,
                                                                       const Wyq32s* pNorm, int32_t normStep,
                                                                       Wyq8u* pMask, int32_t maskStep, Size2D roiSize,
                                                                       int32_t* pPositive, Wyq32s threshold,
                                                                       HaarClassifierBlock* pState, int32_t scaleFactor) {
  return applyMixed<Form32s>(pSrc, srcStep, pTilt, tiltStep, pNorm, normStep, pMask, maskStep, roiSize, pPositive,
                             threshold, pState, scaleFactor, true);
}
WYQ_CHECK_SIGNATURE(wyqiApplyMixedHaarClassifier_32s_C1RSfs);
