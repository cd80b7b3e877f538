// Volume median: the middle element of an odd box centred on each output, on the border worker.
//
// 16u, 16s, 32f and 64f sort each window in the sort area by exchange passes (a comparison with a NaN never
// swaps, so where NaNs sit decides a NaN window's result, and the result is the same in every build);
// 8u keeps a histogram of the window along each output row, moving the median up or down by the counts.
#include "image/filter/rank/select.h"
#include "image/volume/volume.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

template <class T>
constexpr bool kIntegral = static_cast<T>(1) / static_cast<T>(2) == 0;

// Small windows without NaN: the element of stable rank n/2, its rank the elements below it plus the equal
// ones before it in window order, which is where the exchange passes leave it (signed zeros included).
// Branch-free counts the compiler vectorises; the quadratic count pays off below about 64 elements.
constexpr intptr_t kRankedWindow = 64;
template <class T>
T rankedMiddle(const T* a, intptr_t n) {
  const intptr_t k = n / 2;
  for (intptr_t i = 0; i < n; ++i) {
    const T v = a[i];
    intptr_t r = 0;
    for (intptr_t j = 0; j < i; ++j) r += a[j] <= v;
    for (intptr_t j = i + 1; j < n; ++j) r += a[j] < v;
    if (r == k) return v;
  }
  return a[k];  // not reached: the stable ranks are 0 ... n - 1
}

// The exchange passes of the definition over a[0..n): a strictly greater element moves forward, so equal
// elements keep their window order, and a NaN, never swapped, holds its place and splits the sort.
template <class T>
void exchangeSort(T* a, intptr_t n) {
  for (intptr_t q = 0; q + 1 < n; ++q) {
    bool swapped = false;  // a pass without a swap ends the sort: later passes would find nothing either
    for (intptr_t j = 0; j + 1 < n - q; ++j) {
      if (a[j] > a[j + 1]) {
        const T t = a[j];
        a[j] = a[j + 1];
        a[j + 1] = t;
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

// Each window is gathered plane by plane, row by row into the sort area. A window with a NaN is sorted by
// the exchange passes; any other takes the selection, which finds the value those passes leave in the
// middle. Only signed zeros are equal without being the same: for a zero middle the passes leave the
// (n/2 - below)-th zero of the window there (`below` the elements less than zero), read again from the
// source in window order.
template <class T>
void sortKernel(const uint8_t* win, intptr_t sps, intptr_t ss, uint8_t* dst, intptr_t dps, intptr_t ds, intptr_t w,
                intptr_t h, intptr_t d, const void* specBlock, uint8_t* scratch) {
  const MedianSpecHeader hd = loadSpec<MedianSpecHeader>(specBlock);
  const intptr_t mw = hd.kernelWidth, mh = hd.kernelHeight, md = hd.kernelDepth, n = mw * mh * md;
  T* a = reinterpret_cast<T*>(scratch);
  for (intptr_t z = 0; z < d; ++z) {
    for (intptr_t y = 0; y < h; ++y) {
      T* out = reinterpret_cast<T*>(at(dst, dps, ds, 0, y, z, sizeof(T)));
      for (intptr_t x = 0; x < w; ++x) {
        auto row = [&](intptr_t l, intptr_t j) {
          return reinterpret_cast<const T*>(at(win, sps, ss, x, y + j, z + l, sizeof(T)));
        };
        T* p = a;
        bool nan = false;
        for (intptr_t l = 0; l < md; ++l)
          for (intptr_t j = 0; j < mh; ++j) {
            const T* s = row(l, j);
            for (intptr_t i = 0; i < mw; ++i) {
              nan = nan || !(s[i] == s[i]);
              *p++ = s[i];
            }
          }
        if (nan) {
          exchangeSort(a, n);
          out[x] = a[n / 2];
          continue;
        }
        if (n <= kRankedWindow) {
          out[x] = rankedMiddle(a, n);
          continue;
        }
        T m = selectKth(a, n, n / 2);
        if (!kIntegral<T> && m == 0) {
          intptr_t below = 0;
          for (intptr_t l = 0; l < md; ++l)
            for (intptr_t j = 0; j < mh; ++j)
              for (intptr_t i = 0; i < mw; ++i) below += row(l, j)[i] < 0;
          intptr_t k = n / 2 - below;
          for (intptr_t l = 0; l < md && k >= 0; ++l)
            for (intptr_t j = 0; j < mh && k >= 0; ++j)
              for (intptr_t i = 0; i < mw && k >= 0; ++i)
                if (row(l, j)[i] == 0 && k-- == 0) m = row(l, j)[i];
        }
        out[x] = m;
      }
    }
  }
}

void histogramKernel(const uint8_t* win, intptr_t sps, intptr_t ss, uint8_t* dst, intptr_t dps, intptr_t ds,
                     intptr_t w, intptr_t h, intptr_t d, const void* specBlock, uint8_t*) {
  const MedianSpecHeader hd = loadSpec<MedianSpecHeader>(specBlock);
  const intptr_t mw = hd.kernelWidth, mh = hd.kernelHeight, md = hd.kernelDepth;
  const int64_t t = (mw * mh * md >> 1) + 1;  // the median is the smallest m with count(<= m) >= t
  int32_t hist[256];
  for (intptr_t z = 0; z < d; ++z) {
    for (intptr_t y = 0; y < h; ++y) {
      uint8_t* out = at(dst, dps, ds, 0, y, z, 1);
      for (int v = 0; v < 256; ++v) hist[v] = 0;
      for (intptr_t l = 0; l < md; ++l)
        for (intptr_t j = 0; j < mh; ++j) {
          const uint8_t* s = at(win, sps, ss, 0, y + j, z + l, 1);
          for (intptr_t i = 0; i < mw; ++i) ++hist[s[i]];
        }
      int m = 0;
      int64_t c = hist[0];
      while (c < t) c += hist[++m];
      out[0] = static_cast<uint8_t>(m);
      for (intptr_t x = 1; x < w; ++x) {
        for (intptr_t l = 0; l < md; ++l)
          for (intptr_t j = 0; j < mh; ++j) {
            const uint8_t* s = at(win, sps, ss, 0, y + j, z + l, 1);
            const uint8_t leave = s[x - 1], enter = s[x - 1 + mw];
            --hist[leave];
            ++hist[enter];
            c += (enter <= m) - (leave <= m);
          }
        if (c < t) {
          while (c < t) c += hist[++m];
        } else {
          while (c - hist[m] >= t) c -= hist[m--];
        }
        out[x] = static_cast<uint8_t>(m);
      }
    }
  }
}

// Table rows 8 to 12 (8u, 16u, 16s, 32f, 64f); the worker keeps the sort area at the buffer's start.
const WorkerEntry kMedianEntries[5] = {{histogramKernel, 1, true},
                                       {sortKernel<uint16_t>, 2, true},
                                       {sortKernel<int16_t>, 2, true},
                                       {sortKernel<float>, 4, true},
                                       {sortKernel<double>, 8, true}};

inline bool medianType(ElemType t) {
  return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f || t == Elem64f;
}
inline int elemBytesOf(ElemType t) {
  return t == Elem16u || t == Elem16s ? 2 : t == Elem32f ? 4 : t == Elem64f ? 8 : 1;
}
inline bool odd(const Size3D& m) { return (m.width & m.height & m.depth & 1) != 0; }

template <class T, int Row>
StatusCode median(const void* src, int32_t sps, int32_t ss, void* dst, int32_t dps, int32_t ds, Size3D dv,
                  int32_t border, const void* value, const void* spec, uint8_t* buffer) {
  if (!src || !dst || !spec || !buffer) return ErrNullPointer;
  if (sps < 1 || ss < 1 || dps < 1 || ds < 1) return ErrStep;
  if (dv.width < 1 || dv.height < 1 || dv.depth < 1) return ErrSize;
  if (StatusCode st = checkBorder(border, value)) return st;
  // Only a median spec holds the anchors this member reads; any median type's spec describes a mask.
  const MedianSpecHeader hd = loadSpec<MedianSpecHeader>(spec);
  if (hd.specKind < 8 || hd.specKind > 12) return ErrSpecMismatch;
  runWorker(static_cast<const uint8_t*>(src), sps, ss, static_cast<uint8_t*>(dst), dps, ds, dv.width, dv.height,
            dv.depth, border, value, hd.kernelWidth, hd.kernelHeight, hd.kernelDepth, spec, buffer,
            kMedianEntries[Row]);
  return StatusOk;
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::volume;

extern "C" StatusCode WYQ_FN(wyqrFilterMedianGetSize)(Size3D maskVolume, Size3D dstVolume, ElemType dataType,
                                                       int32_t nChannels, int32_t* pSpecSize,
                                                       int32_t* pBufferSize) {
  if (!pSpecSize || !pBufferSize) return ErrNullPointer;
  if (dstVolume.width < 1 || dstVolume.height < 1 || dstVolume.depth < 1) return ErrSize;
  if (!odd(maskVolume)) return ErrMaskSize;
  if (!medianType(dataType)) return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  if (maskVolume.width < 1 || maskVolume.height < 1 || maskVolume.depth < 1) return ErrSize;
  const int64_t buf = bufferBytes(maskVolume.width, maskVolume.height, maskVolume.depth, dstVolume.width,
                                  dstVolume.height, dstVolume.depth, elemBytesOf(dataType), true, INT32_MAX);
  if (buf < 0) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(kMedianSpecBytes);
  *pBufferSize = static_cast<int32_t>(buf);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilterMedianGetSize);

extern "C" StatusCode WYQ_FN(wyqrFilterMedianInit)(Size3D maskVolume, ElemType dataType, int32_t nChannels,
                                                    VolumeMedianSpec* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (maskVolume.width < 1 || maskVolume.height < 1 || maskVolume.depth < 1) return ErrSize;
  if (!odd(maskVolume)) return ErrMaskSize;
  if (!medianType(dataType)) return ErrDataType;
  if (nChannels != 1) return ErrChannelCode;
  const int32_t kind = dataType == Elem8u ? 8 : dataType == Elem16u ? 9 : dataType == Elem16s ? 10
                       : dataType == Elem32f ? 11 : 12;
  const MedianSpecHeader hd{kind, maskVolume.width, maskVolume.height, maskVolume.depth,
                            (maskVolume.width - 1) / 2, (maskVolume.height - 1) / 2, (maskVolume.depth - 1) / 2};
  __builtin_memcpy(pSpec, &hd, sizeof(hd));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqrFilterMedianInit);

#define WYQ_VOLUME_MEDIAN(T, E, ROW)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqrFilterMedian_##T##_C1V)(                                                 \
      const Wyq##T* pSrc, int32_t srcPlaneStep, int32_t srcStep, Wyq##T* pDst, int32_t dstPlaneStep,        \
      int32_t dstStep, Size3D dstVolume, BorderWord border, const Wyq##T* pBorderValue,                     \
      const VolumeMedianSpec* pSpec, Wyq8u* pBuffer) {                                                      \
    return median<E, ROW>(pSrc, srcPlaneStep, srcStep, pDst, dstPlaneStep, dstStep, dstVolume, border,      \
                          pBorderValue, pSpec, pBuffer);                                                    \
  }                                                                                                          \
  WYQ_CHECK_SIGNATURE(wyqrFilterMedian_##T##_C1V);
WYQ_VOLUME_MEDIAN(8u, uint8_t, 0)
WYQ_VOLUME_MEDIAN(16u, uint16_t, 1)
WYQ_VOLUME_MEDIAN(16s, int16_t, 2)
WYQ_VOLUME_MEDIAN(32f, float, 3)
WYQ_VOLUME_MEDIAN(64f, double, 4)
