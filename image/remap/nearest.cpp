// Nearest-neighbour remap: the plain whole-image functions by element size (16u and 16s share the 16-bit
// body; elements move as bit patterns), the smooth-edge ones by type, and the planar members.
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// The nearest index of an inside position: trunc(x + 0.5) in the map's precision (halves up, x >= 0).
// Between 2^23 and 2^24 the float sum rounds an odd x up to x + 1, which can lie past the rectangle: the
// index is held at the rectangle's last column or row.
template <class M>
inline int32_t nearestIndex(M x, int32_t last) {
  const int32_t i = static_cast<int32_t>(x + M(0.5));
  return i > last ? last : i;
}

template <class S, int L>
inline void copyPixel(const uint8_t* s, uint8_t* d) {
  __builtin_memcpy(d, s, chansOf(L) * sizeof(S));
}

template <class S, int L, bool Smooth>
void nearestImage(WYQ_REMAP_ARGS) {
  using M = MapOf<S>;
  constexpr int E = elemsOf(L);
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<M> l(b);
  for (int32_t r = 0; r < dstHeight; ++r) {
    uint8_t* dst = rowAt(static_cast<uint8_t*>(pDst), dstStep, r);
    const uint8_t* xm = rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, r);
    const uint8_t* ym = rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, r);
    for (int32_t j = 0; j < dstWidth; ++j, dst += E * sizeof(S)) {
      const M x = ld<M>(xm + static_cast<intptr_t>(j) * sizeof(M));
      const M y = ld<M>(ym + static_cast<intptr_t>(j) * sizeof(M));
      if (l.inside(x, y)) {
        copyPixel<S, L>(pixelAt<S, E>(pSrc, srcStep, nearestIndex(x, xMax), nearestIndex(y, yMax)), dst);
      } else if constexpr (Smooth) {
        if (l.inBand(x, y)) blendBand<S, L, M>(pSrc, srcStep, dst, bandPoint(x, y, l, b));
      }
    }
  }
}

}  // namespace

template <class S, int L>
void ownpi_Remap_NN(WYQ_REMAP_ARGS) {
  nearestImage<S, L, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight,
                            xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_NN(WYQ_REMAP_ARGS) {
  nearestImage<T, L, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight,
                           xMin, yMin, xMax, yMax, xLast, yLast);
}

template <class S, int Planes>
void ownpi_Remap_NN_P(const S* const pSrc[], int32_t srcStep, S* const pDst[], int32_t dstStep, const float* pxMap,
                      int32_t xMapStep, const float* pyMap, int32_t yMapStep, int32_t dstWidth, int32_t dstHeight,
                      int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t xLast, int32_t yLast) {
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<float> l(b);
  for (int32_t r = 0; r < dstHeight; ++r) {
    const uint8_t* xm = rowAt(reinterpret_cast<const uint8_t*>(pxMap), xMapStep, r);
    const uint8_t* ym = rowAt(reinterpret_cast<const uint8_t*>(pyMap), yMapStep, r);
    for (int32_t j = 0; j < dstWidth; ++j) {
      const float x = ld<float>(xm + static_cast<intptr_t>(j) * 4), y = ld<float>(ym + static_cast<intptr_t>(j) * 4);
      if (!l.inside(x, y)) continue;
      const int32_t c = nearestIndex(x, xMax), d = nearestIndex(y, yMax);
      for (int p = 0; p < Planes; ++p)
        st<S>(rowAt(reinterpret_cast<uint8_t*>(pDst[p]), dstStep, r) + static_cast<intptr_t>(j) * sizeof(S),
              ld<S>(pixelAt<S, 1>(pSrc[p], srcStep, c, d)));
    }
  }
}

#define WYQ_REMAP_NN_LAYOUTS(S, F) \
  template void F<S, kC1>(WYQ_REMAP_ARGS); \
  template void F<S, kC3>(WYQ_REMAP_ARGS); \
  template void F<S, kC4>(WYQ_REMAP_ARGS); \
  template void F<S, kAC4>(WYQ_REMAP_ARGS);
WYQ_REMAP_NN_LAYOUTS(uint8_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint16_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint32_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(double, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint8_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(uint16_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(int16_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(float, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(double, ownpi_RemapS_NN)
#undef WYQ_REMAP_NN_LAYOUTS

#define WYQ_REMAP_NN_PLANES(S)                                                                               \
  template void ownpi_Remap_NN_P<S, 3>(const S* const[], int32_t, S* const[], int32_t, const float*, int32_t, \
                                       const float*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,     \
                                       int32_t, int32_t, int32_t);                                           \
  template void ownpi_Remap_NN_P<S, 4>(const S* const[], int32_t, S* const[], int32_t, const float*, int32_t, \
                                       const float*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,     \
                                       int32_t, int32_t, int32_t);
WYQ_REMAP_NN_PLANES(uint8_t)
WYQ_REMAP_NN_PLANES(uint16_t)
WYQ_REMAP_NN_PLANES(uint32_t)
#undef WYQ_REMAP_NN_PLANES

}  // namespace remap
}  // namespace image
WYQ_NS_END
