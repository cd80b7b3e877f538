// Speckle marking: regions are the components of the pixels other than the speckle value under the
// relation joining 4-adjacent pixels that differ by at most maxDifference; every region of at most
// maxSpeckleSize pixels is overwritten with the speckle value.
//
// The components are found on runs: a run is a maximal stretch of a row whose neighbouring pixels are
// joined. Rows are scanned by a mask of the pixels other than the speckle value (vector compares), so the
// speckle-value pixels cost nothing each. Runs take labels 0, 1, ... in raster order and form a union-find
// forest whose roots hold minus the pixel count of their set; each run is joined with the runs of the row
// above that it meets through a joined vertical pair. A second scan finds the same runs in the same order
// (a row's mask is taken, and each run's end found, before the run is written) and writes the speckle value
// over every run whose set has at most maxSpeckleSize pixels.
//
// Buffer (13·n + 64 bytes, n = w·h) from its first 8-byte boundary: the row mask (ceil(w/64) words), the
// run label of every pixel of the row above and of this row (one row when h = 1; set for the pixels other
// than the speckle value only), then one int32 a run (at most n runs): with the alignment at most
// 8·ceil(w/64) + 8·w + 4·n + 7 bytes for h >= 2 and 8·ceil(w/64) + 8·n + 7 for h = 1, within the size
// for every w and h.
#include <type_traits>

#include "vision/fill/fill.h"
#include "vision/label/runs.h"

WYQ_NS_BEGIN
namespace label {
namespace {

template <class T>
bool near(T a, T b, T maxDiff) {
  if constexpr (std::is_floating_point_v<T>) {
    return __builtin_fabsf(a - b) <= maxDiff;  // false for a NaN
  } else {
    const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
    return (d < 0 ? -d : d) <= static_cast<int32_t>(maxDiff);
  }
}

// The root of x in a forest whose roots hold negative counts, halving the path.
inline int32_t rootOf(int32_t* set, int32_t x) {
  while (set[x] >= 0) {
    const int32_t p = set[x];
    if (set[p] >= 0) set[x] = set[p];
    x = p;
  }
  return x;
}

template <class T>
StatusCode markSpeckles(T* img, int32_t step, Size2D roi, T sv, int32_t maxSize, T maxDiff, NormIndex norm,
                        uint8_t* buf) {
  if (!img || !buf) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (norm != NormIdxL1) return ErrNorm;
  const int32_t w = roi.width, h = roi.height, words = (w + 63) / 64;
  uint64_t* mask = reinterpret_cast<uint64_t*>(fill::alignUp(buf, 8));
  int32_t* runOf[2];
  runOf[0] = reinterpret_cast<int32_t*>(mask + words);
  runOf[1] = h > 1 ? runOf[0] + w : runOf[0];
  int32_t* set = runOf[1] + w;
  auto row = [&](int32_t y) {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<intptr_t>(y) * step);
  };
  // The last pixel of the run from x within the stretch x .. b of pixels other than the speckle value.
  auto runEnd = [&](const T* r, int32_t x, int32_t b) {
    while (x < b && near<T>(r[x], r[x + 1], maxDiff)) ++x;
    return x;
  };
  int32_t runs = 0, a = 0, b = 0;
  for (int32_t y = 0; y < h; ++y) {
    const T* r = row(y);
    const T* u = y > 0 ? row(y - 1) : nullptr;
    int32_t* cur = runOf[y & 1];
    const int32_t* up = runOf[(y & 1) ^ 1];
    rowMask(r, w, sv, mask);
    RunScan scan(mask, words);
    while (scan.next(a, b)) {
      for (int32_t x = a; x <= b;) {
        const int32_t e = runEnd(r, x, b), lab = runs++;
        set[lab] = -(e - x + 1);
        int32_t joined = -1;  // the run above last joined with this one
        for (; x <= e; ++x) {
          cur[x] = lab;
          if (!u || u[x] == sv || up[x] == joined || !near<T>(u[x], r[x], maxDiff)) continue;
          joined = up[x];
          const int32_t p = rootOf(set, lab), q = rootOf(set, up[x]);
          if (p == q) continue;
          // The larger set takes the smaller.
          const int32_t big = set[p] <= set[q] ? p : q, small = big == p ? q : p;
          set[big] += set[small];
          set[small] = big;
        }
      }
    }
  }
  for (int32_t y = 0, lab = 0; y < h; ++y) {
    T* r = row(y);
    rowMask(r, w, sv, mask);
    RunScan scan(mask, words);
    while (scan.next(a, b)) {
      for (int32_t x = a; x <= b;) {
        const int32_t e = runEnd(r, x, b);
        if (-set[rootOf(set, lab++)] <= maxSize)
          for (int32_t i = x; i <= e; ++i) r[i] = sv;
        x = e + 1;
      }
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace label
WYQ_NS_END

using namespace wyq::WYQ_CODE::label;

extern "C" StatusCode WYQ_FN(wyqiMarkSpecklesGetBufferSize)(Size2D roiSize, ElemType dataType, int32_t channels,
                                                             int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  if (dataType != 1 && dataType != 5 && dataType != 7 && dataType != 13) return ErrDataType;
  if (channels != 1) return ErrChannels;
  const int64_t n = 13 * static_cast<int64_t>(roiSize.width) * roiSize.height + 64;
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(n);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiMarkSpecklesGetBufferSize);

#define WYQ_SPECKLES(TN, T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiMarkSpeckles_##TN##_C1IR)(T * pSrcDst, int32_t step, Size2D roiSize,          \
                                                              T speckleValue, int32_t maxSpeckleSize,            \
                                                              T maxDifference, NormIndex norm, Wyq8u* pBuffer) { \
    return markSpeckles<T>(pSrcDst, step, roiSize, speckleValue, maxSpeckleSize, maxDifference, norm, pBuffer);  \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiMarkSpeckles_##TN##_C1IR);

WYQ_SPECKLES(8u, Wyq8u)
WYQ_SPECKLES(16u, Wyq16u)
WYQ_SPECKLES(16s, Wyq16s)
WYQ_SPECKLES(32f, Wyq32f)
