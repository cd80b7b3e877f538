// Catmull-Rom remap rows (the cubic convolution kernel with a = −0.5) and their border points. A point
// whose 4x4 neighbourhood lies inside the image takes the row's own path in the map's precision, rounding
// in the caller's mode; every other accepted point goes through the border function, which reads clamped
// taps (edge replication), weighs in double and rounds halves up.
#include "image/remap/catmull_rom.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

// Taps i-1 to i+2 with i = trunc(x + 1e-7), each clamped to 0..n-1: x = 0.3 and n = 10 give 0, 0,
// 1, 2.
void setIndexCR(double x, int32_t n, int32_t out[4]) { clampedTaps<4>(x, n, out); }
// Six taps, i-2 to i+3, clamped alike: x = 9 and n = 10 give 7, 8, 9, 9, 9, 9.
void setIndexL3(double x, int32_t n, int32_t out[6]) { clampedTaps<6>(x, n, out); }

// pTap0 is the pixel at the first clamped column and row. xOffsets count pixels from that column,
// while each of ySteps[1..3] counts rows from the tap row before it; ySteps[0] is not read.
template <class T>
void ownpi_dInterPoint_CR_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> fx, MapOf<T> fy, const int32_t xOffsets[4], const int32_t ySteps[4]) {
  // At fraction 0.5 the weights are -0.0625, 0.5625, 0.5625, -0.0625; at 0 they are 0, 1, 0, 0.
  double wx[4], wy[4];
  crWeightsPoint(static_cast<double>(fx), wx);
  crWeightsPoint(static_cast<double>(fy), wy);
  const intptr_t pix = static_cast<intptr_t>(pixelElems) * sizeof(T);
  const intptr_t off[4] = {0, xOffsets[1] * pix, xOffsets[2] * pix, xOffsets[3] * pix};
  for (int32_t c = 0; c < channels; ++c) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pTap0) + c * sizeof(T);
    double v = 0;
    for (int r = 0; r < 4; ++r) {
      // Clamped rows 0, 0, 1, 2 arrive as steps 0, 1, 1, so a replicated row is simply read again.
      if (r > 0) p = advance(p, static_cast<intptr_t>(ySteps[r]) * srcStep);
      double row = wx[0] * static_cast<double>(ld<T>(p + off[0]));
      for (int k = 1; k < 4; ++k) row = row + wx[k] * static_cast<double>(ld<T>(p + off[k]));
      v = r == 0 ? wy[0] * row : v + wy[r] * row;
    }
    // The negative outer weights can overshoot the type: 8u taps 0, 255, 255, 0 in every row at fx
    // = 0.5 sum to 286.875, stored as 255.
    st<T>(reinterpret_cast<uint8_t*>(pDst) + c * sizeof(T), borderResult<T>(v));
  }
}

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_CR(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)) {
  // xLast and yLast are last valid indices, not sizes: the kind adds 1 to get the n of setIndexCR.
  tapGroupRow<CatmullRom<T, L>, Smooth, CrTaps>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                   Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}
template <class T, int L>
void ownpi_Remap_CR(WYQ_REMAP_ARGS) {
  tapGroupImage<CatmullRom<T, L>, false, CrTaps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
      dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_CR(WYQ_REMAP_ARGS) {
  tapGroupImage<CatmullRom<T, L>, true, CrTaps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
      dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

// The templates are defined in this source, so other sources can link only to the type and layout
// pairs instantiated here.
#define WYQ_REMAP_CR(T, L)                                                                \
  template void ownpi_Remap_CR<T, L>(WYQ_REMAP_ARGS);                                     \
  template void ownpi_RemapS_CR<T, L>(WYQ_REMAP_ARGS);                                    \
  template void ownpi_dInterVectorClip_CR<T, L, false>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)); \
  template void ownpi_dInterVectorClip_CR<T, L, true>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
// The border point is instantiated once per type, since its layout comes in at run time as
// pixelElems and channels.
#define WYQ_REMAP_CR_TYPE(T)                                                                                 \
  WYQ_REMAP_CR(T, kC1) WYQ_REMAP_CR(T, kC3) WYQ_REMAP_CR(T, kC4) WYQ_REMAP_CR(T, kAC4)                       \
  template void ownpi_dInterPoint_CR_PixelB<T>(const T*, int32_t, int32_t, T*, int32_t, MapOf<T>, MapOf<T>, \
                                               const int32_t[4], const int32_t[4]);
WYQ_REMAP_CR_TYPE(uint8_t)
WYQ_REMAP_CR_TYPE(uint16_t)
WYQ_REMAP_CR_TYPE(int16_t)
WYQ_REMAP_CR_TYPE(float)
WYQ_REMAP_CR_TYPE(double)
#undef WYQ_REMAP_CR_TYPE
#undef WYQ_REMAP_CR

}  // namespace remap
}  // namespace image
WYQ_NS_END
