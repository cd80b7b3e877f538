// Grayscale dilation and erosion by a non-flat structuring element: every destination pixel is the extreme
// of source + element over the whole maskWidth x maskHeight array, element (r, c) on the source pixel
// (x + c - ax, y + r - ay) clamped to the region (only BorderRepl is served; nothing outside the region is
// read). Not reflected, not negated, every element takes part.
//
// 8u: elements are clamped to -512 .. 512 before the addition, which saturates alike (a pixel is 0 .. 255)
// and keeps every sum far inside int32. 32f: the running value starts at -inf (dilation) or +inf
// (erosion) and takes a candidate only when it is strictly greater (smaller), so NaN never counts and a
// window without an ordered candidate gives the infinity; of +0 and -0 a dilation keeps +0 and an erosion
// -0 (their bit patterns ANDed or ORed; equal non-zero values have equal bits).
//
// MorphGraySpec: a header (pElements, then maskWidth, maskHeight, anchorX, anchorY, roiWidth, roiHeight)
// and the element values. It may sit at any address, so its fields and values are read through memcpy.
#include <stdint.h>
#include <string.h>

#include <limits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace morph {
namespace {

struct GrayHeader {
  const uint8_t* pElements;
  int32_t maskWidth, maskHeight, anchorX, anchorY, roiWidth, roiHeight;
};

inline int64_t graySpecBytes(int64_t mw, int64_t mh) { return static_cast<int64_t>(sizeof(GrayHeader)) + 4 * mw * mh; }

template <class E>
StatusCode graySize(Size2D roi, const E* pMask, Size2D mask, int32_t* pSize) {
  if (!pMask || !pSize) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  const int64_t n = graySpecBytes(mask.width, mask.height);
  if (n > INT32_MAX) return ErrSizeOverflow;
  *pSize = static_cast<int32_t>(n);
  return StatusOk;
}

template <class E>
StatusCode grayInit(MorphGraySpec* pState, Size2D roi, const E* pMask, Size2D mask, Point2D anchor) {
  if (!pMask || !pState) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1 || mask.width < 1 || mask.height < 1) return ErrSize;
  if (anchor.x < 0 || anchor.x >= mask.width || anchor.y < 0 || anchor.y >= mask.height) return ErrAnchor;
  if (graySpecBytes(mask.width, mask.height) > INT32_MAX) return ErrSizeOverflow;
  uint8_t* p = reinterpret_cast<uint8_t*>(pState);
  const GrayHeader hd{p + sizeof(GrayHeader), mask.width, mask.height, anchor.x, anchor.y, roi.width, roi.height};
  memcpy(p, &hd, sizeof hd);
  memcpy(p + sizeof(GrayHeader), pMask, 4 * static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
  return StatusOk;
}

template <bool kMax>
struct Gray8u {
  using Pixel = uint8_t;
  using Acc = int32_t;
  static Acc start() { return kMax ? INT32_MIN : INT32_MAX; }
  static Acc element(const uint8_t* e) {
    const int32_t v = simd::ld<int32_t>(e);
    return v < -512 ? -512 : v > 512 ? 512 : v;
  }
  static WYQ_SIMD_INLINE void take(Acc& r, Acc c) { r = kMax ? (c > r ? c : r) : (c < r ? c : r); }
  static Pixel store(Acc r) { return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r); }
};

template <bool kMax>
struct Gray32f {
  using Pixel = float;
  using Acc = float;
  static Acc start() { return kMax ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity(); }
  static Acc element(const uint8_t* e) { return simd::ld<float>(e); }
  static WYQ_SIMD_INLINE void take(Acc& r, Acc c) {
    const uint32_t a = simd::bitsOf(r), b = simd::bitsOf(c);
    const uint32_t tie = kMax ? a & b : a | b;  // equal values: +0 wins a maximum, -0 a minimum
    const uint32_t pick = (kMax ? c > r : c < r) ? b : (c == r ? tie : a);
    r = simd::floatOf(pick);
  }
  static Pixel store(Acc r) { return r; }
};

template <class Op>
StatusCode grayApply(const typename Op::Pixel* src, int32_t srcStep, typename Op::Pixel* dst, int32_t dstStep, Size2D roi,
                     BorderWord border, const MorphGraySpec* pState) {
  using Pixel = typename Op::Pixel;
  using Acc = typename Op::Acc;
  if (!src || !dst || !pState) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t rowBytes = static_cast<int64_t>(roi.width) * static_cast<int64_t>(sizeof(Pixel));
  if (srcStep < rowBytes || dstStep < rowBytes) return ErrStep;
  if (sizeof(Pixel) > 1 && ((srcStep | dstStep) & 3)) return ErrStepAlign;
  if (border != BorderRepl) return ErrBadArgument;
  GrayHeader hd;
  memcpy(&hd, pState, sizeof hd);
  if (roi.width > hd.roiWidth || roi.height > hd.roiHeight) return ErrSize;
  if (static_cast<const void*>(src) == static_cast<const void*>(dst)) return ErrInPlace;
  const int32_t W = roi.width, H = roi.height, mw = hd.maskWidth, mh = hd.maskHeight, ax = hd.anchorX, ay = hd.anchorY;
  const uint8_t* elements = hd.pElements;
  auto srcRow = [&](int32_t y) {
    return reinterpret_cast<const Pixel*>(reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(y) * srcStep);
  };
  // Element by element over chunks of a destination row held on the stack: for element (j, c) the
  // destination pixels whose source column lies inside the region form one run of consecutive pixels,
  // those left and right of it all read the edge pixel. The extreme does not depend on the order in which
  // the candidates are taken (32f: the largest ordered one, +0 before -0 for the maximum).
  constexpr int32_t kChunk = 512;
  Acc acc[kChunk];
  for (int32_t y = 0; y < H; ++y) {
    Pixel* out = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * dstStep);
    for (int32_t x0 = 0; x0 < W; x0 += kChunk) {
      const int32_t x1 = W - x0 < kChunk ? W : x0 + kChunk;
      for (int32_t i = 0; i < x1 - x0; ++i) acc[i] = Op::start();
      for (int32_t j = 0; j < mh; ++j) {
        int32_t sy = y + j - ay;
        sy = sy < 0 ? 0 : sy >= H ? H - 1 : sy;
        const Pixel* row = srcRow(sy);
        const uint8_t* e = elements + 4 * static_cast<intptr_t>(j) * mw;
        for (int32_t c = 0; c < mw; ++c) {
          const Acc ev = Op::element(e + 4 * c);
          const int32_t off = c - ax;  // source column = x + off
          // Pixels x0 .. xa - 1 read column 0, xa .. xb - 1 their own column, xb .. x1 - 1 column W - 1.
          int32_t xa = -off, xb = W - off;
          xa = xa < x0 ? x0 : xa > x1 ? x1 : xa;
          xb = xb < xa ? xa : xb > x1 ? x1 : xb;
          const Acc first = static_cast<Acc>(row[0]) + ev, last = static_cast<Acc>(row[W - 1]) + ev;
          for (int32_t x = x0; x < xa; ++x) Op::take(acc[x - x0], first);
          Acc* a = acc - x0;
          const Pixel* r = row + off;
          for (int32_t x = xa; x < xb; ++x) Op::take(a[x], static_cast<Acc>(r[x]) + ev);
          for (int32_t x = xb; x < x1; ++x) Op::take(acc[x - x0], last);
        }
      }
      for (int32_t x = x0; x < x1; ++x) out[x] = Op::store(acc[x - x0]);
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace morph
WYQ_NS_END

using namespace wyq::WYQ_CODE::morph;

extern "C" StatusCode WYQ_FN(wyqiMorphGrayGetSize_8u_C1R)(Size2D roiSize, const Wyq32s* pMask, Size2D maskSize, int32_t* pSize) {
  return graySize(roiSize, pMask, maskSize, pSize);
}
WYQ_CHECK_SIGNATURE(wyqiMorphGrayGetSize_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiMorphGrayGetSize_32f_C1R)(Size2D roiSize, const Wyq32f* pMask, Size2D maskSize, int32_t* pSize) {
  return graySize(roiSize, pMask, maskSize, pSize);
}
WYQ_CHECK_SIGNATURE(wyqiMorphGrayGetSize_32f_C1R);
extern "C" StatusCode WYQ_FN(wyqiMorphGrayInit_8u_C1R)(MorphGraySpec* pState, Size2D roiSize, const Wyq32s* pMask,
                                                        Size2D maskSize, Point2D anchor) {
  return grayInit(pState, roiSize, pMask, maskSize, anchor);
}
WYQ_CHECK_SIGNATURE(wyqiMorphGrayInit_8u_C1R);
extern "C" StatusCode WYQ_FN(wyqiMorphGrayInit_32f_C1R)(MorphGraySpec* pState, Size2D roiSize, const Wyq32f* pMask,
                                                         Size2D maskSize, Point2D anchor) {
  return grayInit(pState, roiSize, pMask, maskSize, anchor);
}
WYQ_CHECK_SIGNATURE(wyqiMorphGrayInit_32f_C1R);

#define WYQ_GRAY_ENTRY(Op, T, Model)                                                                           \
  extern "C" StatusCode WYQ_FN(wyqiGray##Op##Border_##T##_C1R)(const Model::Pixel* pSrc, int32_t srcStep,       \
                                                                Model::Pixel* pDst, int32_t dstStep, Size2D roiSize, \
                                                                BorderWord border, const MorphGraySpec* pState) { \
    return grayApply<Model>(pSrc, srcStep, pDst, dstStep, roiSize, border, pState);                             \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiGray##Op##Border_##T##_C1R);

WYQ_GRAY_ENTRY(Dilate, 8u, Gray8u<true>)
WYQ_GRAY_ENTRY(Erode, 8u, Gray8u<false>)
WYQ_GRAY_ENTRY(Dilate, 32f, Gray32f<true>)
WYQ_GRAY_ENTRY(Erode, 32f, Gray32f<false>)
