// Nearest-neighbour resize: the spec with one source index per destination row and column, the tile
// driver that cuts the tile's part of both tables out relative to the tile's source origin, and the copy
// kernels, which move pixels as bit patterns (a 32f NaN or -0 arrives unchanged).
#include <type_traits>

#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

// Entry i = ceil((2i + 1) * srcLen / (2 * dstLen)) - 1: the source pixel whose cell holds the centre of
// destination cell i, the lower one where the centre falls on a border between two. Exact in 64-bit
// integers ((2i + 1) * srcLen < 2^63), walked by quotient and remainder so that no division runs per entry.
void nearestTable(int32_t* t, int32_t srcLen, int32_t dstLen) {
  const uint64_t den = 2 * static_cast<uint64_t>(dstLen);
  const uint64_t stepNum = 2 * static_cast<uint64_t>(srcLen);
  const uint64_t stepQ = stepNum / den, stepR = stepNum % den;
  // Numerator (2i + 1) * srcLen + den - 1, as quotient q and remainder r.
  const uint64_t first = static_cast<uint64_t>(srcLen) + den - 1;
  uint64_t q = first / den, r = first % den;
  for (int32_t i = 0; i < dstLen; ++i) {
    t[i] = static_cast<int32_t>(q) - 1;
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
}

}  // namespace

StatusCode owniResizeNearestInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                 int32_t dataType, int32_t tag, void* pSpec) {
  ResizeSpec* s = specAt(pSpec);
  clearHeader(s);
  s->tag = tag;
  s->dataKind = dataType == kDataKind64f ? kDataKind64f : kDataKind32f;
  s->interpolation = ResizeNearest;
  s->weightFormat = 2;
  setAxis(s->axisY, srcHeight, dstHeight);
  setAxis(s->axisX, srcWidth, dstWidth);
  int32_t* rows = reinterpret_cast<int32_t*>(s + 1);
  s->axisY.firstIndex = rows;
  s->axisX.firstIndex = rows + dstHeight;
  nearestTable(s->axisY.firstIndex, srcHeight, dstHeight);
  nearestTable(s->axisX.firstIndex, srcWidth, dstWidth);
  return StatusOk;
}

namespace {

// Pixels of C elements of U (the element's bit pattern), steps in elements; a pixel moves as one block of
// its bytes. A destination row whose source row is the previous one's is a copy of that row.
template <class U, int C>
void nearestKernel(const U* src, intptr_t srcStep, U* dst, intptr_t dstStep, int32_t width, int32_t height,
                   const int32_t* yIndex, const int32_t* xIndex) {
  constexpr size_t kPixel = C * sizeof(U);
  const size_t rowBytes = static_cast<size_t>(width) * kPixel;
  for (int32_t i = 0; i < height; ++i) {
    U* d = dst + static_cast<intptr_t>(i) * dstStep;
    if (i > 0 && yIndex[i] == yIndex[i - 1]) {
      const U* prev = d - dstStep;
      // Rows that overlap (a step below the row's bytes) are recomputed instead.
      const uintptr_t a = reinterpret_cast<uintptr_t>(d), b = reinterpret_cast<uintptr_t>(prev);
      if ((a > b ? a - b : b - a) >= rowBytes) {
        __builtin_memcpy(d, prev, rowBytes);
        continue;
      }
    }
    const U* s = src + static_cast<intptr_t>(yIndex[i]) * srcStep;
    int32_t j = 0;
    if constexpr (kPixel == 2 || kPixel == 4 || kPixel == 8) {
      // 16 bytes of pixels assembled in a register and stored at once: a store per pixel is what bounds
      // the plain loop (the loads are independent).
      using P = std::conditional_t<kPixel == 2, uint16_t, std::conditional_t<kPixel == 4, uint32_t, uint64_t>>;
      using V = simd::Vec<P, 16>;
      constexpr int n = 16 / kPixel;
      const uint8_t* b = reinterpret_cast<const uint8_t*>(s);
      for (; j + n <= width; j += n) {
        V v;
        for (int q = 0; q < n; ++q) v[q] = simd::ld<P>(b + static_cast<intptr_t>(xIndex[j + q]) * sizeof(U));
        __builtin_memcpy(d + j * C, &v, 16);
      }
    }
    for (; j < width; ++j) __builtin_memcpy(d + j * C, s + xIndex[j], kPixel);
  }
}

template <class U, int C>
StatusCode nearestDriver(const void* src, intptr_t srcStep, void* dst, intptr_t dstStep, const Tile& t,
                         const void* pSpec, void* pBuffer) {
  const ResizeSpec* s = specAt(pSpec);
  const int32_t x0 = srcOrigin(s->axisX, t.x), y0 = srcOrigin(s->axisY, t.y);
  int32_t* xIndex = alignedAt(static_cast<int32_t*>(pBuffer), 64);
  int32_t* yIndex = xIndex + t.width;
  for (int32_t j = 0; j < t.width; ++j) xIndex[j] = (s->axisX.firstIndex[t.x + j] - x0) * C;
  for (int32_t i = 0; i < t.height; ++i) yIndex[i] = s->axisY.firstIndex[t.y + i] - y0;
  nearestKernel<U, C>(static_cast<const U*>(src), srcStep / static_cast<intptr_t>(sizeof(U)), static_cast<U*>(dst),
                      dstStep / static_cast<intptr_t>(sizeof(U)), t.width, t.height, yIndex, xIndex);
  return StatusOk;
}

template <class U, int C, Elem E>
StatusCode nearestEntry(const void* pSrc, intptr_t srcStep, void* pDst, intptr_t dstStep, intptr_t x, intptr_t y,
                        intptr_t w, intptr_t h, const void* pSpec, void* pBuffer, int32_t tag) {
  Tile t;
  if (StatusCode st = checkTile(false, 0, pSrc && pDst && pSpec && pBuffer, w, h, pSpec, tag, E, srcStep, dstStep, x,
                                y, ResizeNearest, &t))
    return st;
  return tileResult(t, nearestDriver<U, C>(pSrc, srcStep, pDst, dstStep, t, pSpec, pBuffer));
}

template <class I>
StatusCode initFront(const void* pSpec, I sw, I sh, I dw, I dh) {
  if (!pSpec) return ErrNullPointer;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  return StatusOk;
}

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeNearestInit_8u)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec) {
  if (StatusCode st = initFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeNearestInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, TagResize, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeNearestInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeNearestInit_16u, wyqiResizeNearestInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeNearestInit_16s, wyqiResizeNearestInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeNearestInit_32f, wyqiResizeNearestInit_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeNearestInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                      ResizeSpec* pSpec) {
  if (StatusCode st = initFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (srcSize.width > kLimitL || srcSize.height > kLimitL || dstSize.width > kLimitL || dstSize.height > kLimitL)
    return ErrSizeOverflow;
  return owniResizeNearestInit(static_cast<int32_t>(srcSize.width), static_cast<int32_t>(srcSize.height),
                               static_cast<int32_t>(dstSize.width), static_cast<int32_t>(dstSize.height), dataType,
                               TagResizeL, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeNearestInit_L);

#define WYQ_RESIZE_NEAREST(T, U, C, E)                                                                         \
  extern "C" StatusCode WYQ_FN(wyqiResizeNearest_##T##_C##C##R)(const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, \
                                                              int32_t dstStep, Point2D dstOffset, Size2D dstSize, \
                                                              const ResizeSpec* pSpec, Wyq8u* pBuffer) {          \
    return nearestEntry<U, C, E>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,           \
                                 dstSize.height, pSpec, pBuffer, TagResize);                                      \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeNearest_##T##_C##C##R);                                                           \
  extern "C" StatusCode WYQ_FN(wyqiResizeNearest_##T##_C##C##R_L)(                                                \
      const Wyq##T* pSrc, intptr_t srcStep, Wyq##T* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, \
      const ResizeSpec* pSpec, Wyq8u* pBuffer) {                                                                  \
    return nearestEntry<U, C, E>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width,           \
                                 dstSize.height, pSpec, pBuffer, TagResizeL);                                     \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeNearest_##T##_C##C##R_L);
#define WYQ_RESIZE_NEAREST3(T, U, E) \
  WYQ_RESIZE_NEAREST(T, U, 1, E)     \
  WYQ_RESIZE_NEAREST(T, U, 3, E)     \
  WYQ_RESIZE_NEAREST(T, U, 4, E)
WYQ_RESIZE_NEAREST3(8u, uint8_t, Elem::U8)
WYQ_RESIZE_NEAREST3(16u, uint16_t, Elem::U16)
WYQ_RESIZE_NEAREST3(16s, uint16_t, Elem::S16)
WYQ_RESIZE_NEAREST3(32f, uint32_t, Elem::F32)
