// Marker labelling: every 4- or 8-connected component of the non-zero pixels gets a label, the components
// numbered minLabel, minLabel + 1, ... (after maxLabel again from minLabel) in raster order of their first
// pixel, which is the numbering that an equal-value fill seeded at each still unlabelled pixel in raster
// order gives.
//
// Two passes over runs (maximal stretches of non-zero pixels of one row):
// 1. Each run takes the label set of the runs of the row above that touch it (overlapping columns, or
//    under 8-connectivity columns one apart) and joins their sets; a run touching none opens a new label.
//    Labels open in raster order of their runs, and the first run of a component in raster order touches no
//    earlier run, so the least label of a set is the one its first pixel opened: sets keep their least label
//    as root, and numbering the roots in increasing order numbers the components in raster order.
// 2. The rows are scanned for runs again, each run written with its set's number and the gaps with 0.
//
// The buffer (the fills' size, 6·w·h + 32 bytes) from its first 8-byte boundary: two rows of pixel masks
// (one bit a pixel, in 64-bit words), the label of every run in raster order (a row holds at most
// ceil(w/2) runs) and one int32 a label, the parent links of pass 1, then the numbers. The pixels that open
// labels are pairwise non-adjacent, so there are at most ceil(w·h/2) labels, and
// 16·ceil(w/64) + 4·h·ceil(w/2) + 4·ceil(w·h/2) + 7 <= 6·w·h + 32 for every w, h >= 1.
#include <stdint.h>

#include <type_traits>

#include "vision/fill/fill.h"
#include "vision/label/runs.h"

WYQ_DECLARE_ENTRY(wyqiFloodFillGetSize)

WYQ_NS_BEGIN
namespace label {
namespace {

template <class T>
T* rowOf(T* p, intptr_t step, int32_t y) {
  using B = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  return reinterpret_cast<T*>(reinterpret_cast<B*>(p) + static_cast<intptr_t>(y) * step);
}

// Union-find over labels whose links always point to a smaller label.
inline int32_t findRoot(int32_t* parent, int32_t x) {
  while (parent[x] != x) {
    parent[x] = parent[parent[x]];
    x = parent[x];
  }
  return x;
}
inline int32_t joinRoots(int32_t* parent, int32_t a, int32_t b) {
  if (a < b) {
    parent[b] = a;
    return a;
  }
  parent[a] = b;
  return b;
}

// Pass 1: the label of every run in raster order into runLab, the links into parent; returns the number
// of labels opened.
template <bool kEight, class S>
int32_t linkRuns(const S* src, intptr_t step, int32_t w, int32_t h, uint64_t* masks, int32_t* runLab,
                 int32_t* parent) {
  constexpr int32_t k = kEight ? 1 : 0;  // how far apart the columns of touching runs may lie
  const int32_t words = (w + 63) / 64;
  uint64_t* prevM = masks;
  uint64_t* curM = masks + words;
  int32_t labels = 0;
  intptr_t n = 0, prevStart = 0;
  int32_t a = 0, b = 0;
  for (int32_t y = 0; y < h; ++y) {
    rowMask(rowOf(src, step, y), w, S{0}, curM);
    RunScan cur(curM, words);
    const intptr_t start = n;
    if (y == 0) {
      while (cur.next(a, b)) {
        parent[labels] = labels;
        runLab[n++] = labels++;
      }
    } else {
      RunScan up(prevM, words);
      intptr_t j = prevStart;  // the label index of the run of the row above at ua..ub
      int32_t ua = 0, ub = 0;
      bool have = up.next(ua, ub);
      while (cur.next(a, b)) {
        while (have && ub + k < a) {
          have = up.next(ua, ub);
          ++j;
        }
        int32_t lab = -1;
        while (have && ua <= b + k) {
          const int32_t r = findRoot(parent, runLab[j]);
          lab = lab < 0 ? r : r == lab ? lab : joinRoots(parent, lab, r);
          // A run reaching b + 2 - k or beyond may touch the next run of this row (which starts at b + 2 or
          // later): it stays.
          if (ub >= b + 2 - k) break;
          have = up.next(ua, ub);
          ++j;
        }
        if (lab < 0) {
          lab = labels;
          parent[labels++] = lab;
        }
        runLab[n++] = lab;
      }
    }
    prevStart = start;
    uint64_t* t = prevM;
    prevM = curM;
    curM = t;
  }
  return labels;
}

// Writes a row from left to right: fill(e, v) sets the pixels from the first not yet written to e. A
// vector store may run past e (never past the row); the pixels it overran are written again later.
template <class D>
struct RowWriter {
  D* d;
  int32_t w, x = 0;
  void fill(int32_t e, D v) {
    using V = simd::Vec<D, simd::kIntBytes>;
    constexpr int32_t kN = simd::kIntBytes / static_cast<int32_t>(sizeof(D));
    int32_t p = x;
    if (p + kN <= w) {
      const V s = simd::splat<V>(v);
      for (; p <= e && p + kN <= w; p += kN) simd::store(d + p, s);
    }
    for (; p <= e; ++p) d[p] = v;
    x = e + 1;
  }
};

// Labels the non-zero pixels of src into dst (which may be src itself: a row's mask is taken before the
// row is written); returns the number of components.
template <class S, class D>
int32_t labelRuns(const S* src, intptr_t sstep, D* dst, intptr_t dstep, Size2D roi, int32_t minLabel,
                  int32_t maxLabel, bool eight, uint8_t* buf) {
  const int32_t w = roi.width, h = roi.height, words = (w + 63) / 64;
  uint64_t* masks = reinterpret_cast<uint64_t*>(fill::alignUp(buf, 8));
  int32_t* runLab = reinterpret_cast<int32_t*>(masks + 2 * words);
  int32_t* parent = runLab + static_cast<intptr_t>(h) * ((w + 1) / 2);
  const int32_t labels = eight ? linkRuns<true>(src, sstep, w, h, masks, runLab, parent)
                               : linkRuns<false>(src, sstep, w, h, masks, runLab, parent);
  // Roots take the next number; every other label the number of its parent, a smaller label numbered
  // already.
  int32_t next = minLabel, count = 0;
  for (int32_t i = 0; i < labels; ++i) {
    if (parent[i] == i) {
      parent[i] = next;
      next = next >= maxLabel ? minLabel : next + 1;
      ++count;
    } else {
      parent[i] = parent[parent[i]];
    }
  }
  intptr_t r = 0;
  int32_t a = 0, b = 0;
  for (int32_t y = 0; y < h; ++y) {
    rowMask(rowOf(src, sstep, y), w, S{0}, masks);
    RunScan scan(masks, words);
    RowWriter<D> out{rowOf(dst, dstep, y), w};
    while (scan.next(a, b)) {
      out.fill(a - 1, D{0});
      out.fill(b, static_cast<D>(parent[runLab[r++]]));
    }
    out.fill(w - 1, D{0});
  }
  return count;
}

// The in-place forms: labels below the type's maximum M.
template <class T>
StatusCode labelInPlace(T* img, int32_t step, Size2D roi, int32_t minLabel, int32_t maxLabel, NormIndex norm,
                        int32_t* pNumber, uint8_t* buf) {
  if (!img || !buf || !pNumber) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (static_cast<int64_t>(step) < static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(T))) return ErrStep;
  if (sizeof(T) == 2 && (step & 1)) return ErrStepAlign;
  const T M = static_cast<T>(~T{0});
  if (minLabel < 1 || maxLabel >= static_cast<int32_t>(M) || maxLabel < minLabel || (norm != NormIdxInf && norm != NormIdxL1))
    return ErrBadArgument;
  *pNumber = labelRuns<T, T>(img, step, img, step, roi, minLabel, maxLabel, norm == NormIdxInf, buf);
  return StatusOk;
}

StatusCode labelSize(Size2D roi, int32_t* pSize) {
  return WYQ_FN(wyqiFloodFillGetSize)(roi, pSize);
}

}  // namespace
}  // namespace label
WYQ_NS_END

using namespace wyq::WYQ_CODE::label;

extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_8u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_16u_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_16u_C1R);
extern "C" StatusCode WYQ_FN(wyqiLabelMarkersGetBufferSize_8u32s_C1R)(Size2D roiSize, int32_t* pBufferSize) {
  return labelSize(roiSize, pBufferSize);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkersGetBufferSize_8u32s_C1R);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_8u_C1IR)(Wyq8u* pMarker, int32_t markerStep, Size2D roiSize,
                                                        int32_t minLabel, int32_t maxLabel, NormIndex norm,
                                                        int32_t* pNumber, Wyq8u* pBuffer) {
  return labelInPlace<Wyq8u>(pMarker, markerStep, roiSize, minLabel, maxLabel, norm, pNumber, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_8u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_16u_C1IR)(Wyq16u* pMarker, int32_t markerStep, Size2D roiSize,
                                                         int32_t minLabel, int32_t maxLabel, NormIndex norm,
                                                         int32_t* pNumber, Wyq8u* pBuffer) {
  return labelInPlace<Wyq16u>(pMarker, markerStep, roiSize, minLabel, maxLabel, norm, pNumber, pBuffer);
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_16u_C1IR);

extern "C" StatusCode WYQ_FN(wyqiLabelMarkers_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst,
                                                          int32_t dstStep, Size2D roiSize, int32_t minLabel,
                                                          int32_t maxLabel, NormIndex norm, int32_t* pNumber,
                                                          Wyq8u* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !pNumber) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (srcStep < roiSize.width || dstStep / 4 < roiSize.width) return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  if (minLabel < 1 || maxLabel == INT32_MAX || maxLabel < minLabel) return ErrBadArgument;
  if (norm != NormIdxInf && norm != NormIdxL1) return ErrBadArgument;
  *pNumber = labelRuns<Wyq8u, Wyq32s>(pSrc, srcStep, pDst, dstStep, roiSize, minLabel, maxLabel, norm == NormIdxInf,
                                      pBuffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiLabelMarkers_8u32s_C1R);
