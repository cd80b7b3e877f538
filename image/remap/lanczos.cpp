// Lanczos-3 remap over 6x6 neighbourhoods, L(t) = sinc(t)·sinc(t/3) for |t| < 3. The 8u … 32f rows take
// interior points through the sampled window (0.01 steps, linear between entries, single precision,
// results in the caller's rounding mode) and every other point through the border function, which clamps
// the taps to the image and evaluates the window by formula in double (halves up). The 64f functions
// evaluate the formula for every point. Sums: weights in tap order, rows left to right, then the rows top
// to bottom.
#include "image/remap/lanczos.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

template <class T, int Lay>
struct Lanczos : KindBase<T, Lay> {
  using M = float;
  // A NaN position is defined to store 0 (integer types) or a NaN (32f), reading nothing.
  static constexpr bool kNanStores = true;
  static void nanPoint(uint8_t* dst) {
    for (int c = 0; c < chansOf(Lay); ++c) st<T>(dst + c * sizeof(T), static_cast<T>(std::is_same<T, float>::value ? __builtin_nanf("") : 0));
  }
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    const int32_t ix = static_cast<int32_t>(x + 1e-7f), iy = static_cast<int32_t>(y + 1e-7f);
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    if (ix >= 2 && iy >= 2 && ix < b.xLast - 2 && iy < b.yLast - 2) {
      float wx[6], wy[6];
      tableWeights(fx, wx);
      tableWeights(fy, wy);
      const uint8_t* p0 = pixelAt<T, E>(src, step, ix - 2, iy - 2);
      for (int c = 0; c < C; ++c) {
        const uint8_t* p = p0 + c * sizeof(T);
        float v = 0;
        for (int r = 0; r < 6; ++r, p = advance(p, step)) {
          float row = wx[0] * static_cast<float>(ld<T>(p));
          for (int k = 1; k < 6; ++k) row = row + wx[k] * static_cast<float>(ld<T>(p + k * E * sizeof(T)));
          v = r == 0 ? wy[0] * row : v + wy[r] * row;
        }
        st<T>(dst + c * sizeof(T), toElem<T>(v));
      }
      return;
    }
    l3Border<T, E>(src, step, static_cast<double>(ix), static_cast<double>(iy), -2.0f - fx, -2.0f - fy, b, dst, C);
  }
};

// The group weights: the table path lane by lane.
struct L3Weights {
  static void weights(GroupF f, GroupF (&w)[6]) { tableWeights(f, w); }
};
using L3Taps = InteriorTaps<6, L3Weights>;

}  // namespace

template <class T>
void ownpi_dInterPoint_L3_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> u, MapOf<T> v, const int32_t xOffsets[6], const int32_t ySteps[6]) {
  double wx[6], wy[6];
  formulaWeights(u, v, wx, wy);
  const int32_t xo[6] = {0, xOffsets[1], xOffsets[2], xOffsets[3], xOffsets[4], xOffsets[5]};
  l3Sum<T>(reinterpret_cast<const uint8_t*>(pTap0), srcStep, static_cast<intptr_t>(pixelElems) * sizeof(T),
           reinterpret_cast<uint8_t*>(pDst), channels, wx, wy, xo, ySteps);
}

void ownpi_dInterPoint_L3_Pixel_64f(const double* src, int32_t srcStep, int32_t pixelElems, double* dst,
                                    int32_t channels, double u, double v) {
  double wx[6], wy[6];
  formulaWeights(u, v, wx, wy);
  l3Sum<double>(reinterpret_cast<const uint8_t*>(src), srcStep, static_cast<intptr_t>(pixelElems) * 8,
                reinterpret_cast<uint8_t*>(dst), channels, wx, wy, kDirectCols, kDirectRows);
}

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_L3(WYQ_REMAP_ROW_ARGS(T, float)) {
  tapGroupRow<Lanczos<T, L>, Smooth, L3Taps>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                   Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

template <class T, int L>
void ownpi_Remap_L3(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, double>::value)
    lanczos64<L, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin,
                        yMin, xMax, yMax, xLast, yLast);
  else
    tapGroupImage<Lanczos<T, L>, false, L3Taps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
        dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_L3(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, double>::value)
    lanczos64<L, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight, xMin,
                       yMin, xMax, yMax, xLast, yLast);
  else
    tapGroupImage<Lanczos<T, L>, true, L3Taps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep,
        dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_L3(T, L)                             \
  template void ownpi_Remap_L3<T, L>(WYQ_REMAP_ARGS);  \
  template void ownpi_RemapS_L3<T, L>(WYQ_REMAP_ARGS);
#define WYQ_REMAP_L3_ROWS(T, L)                                                          \
  template void ownpi_dInterVectorClip_L3<T, L, false>(WYQ_REMAP_ROW_ARGS(T, float));   \
  template void ownpi_dInterVectorClip_L3<T, L, true>(WYQ_REMAP_ROW_ARGS(T, float));
#define WYQ_REMAP_L3_TYPE(T)                                                                              \
  WYQ_REMAP_L3(T, kC1) WYQ_REMAP_L3(T, kC3) WYQ_REMAP_L3(T, kC4) WYQ_REMAP_L3(T, kAC4)                   \
  template void ownpi_dInterPoint_L3_PixelB<T>(const T*, int32_t, int32_t, T*, int32_t, MapOf<T>, MapOf<T>, \
                                               const int32_t[6], const int32_t[6]);
#define WYQ_REMAP_L3_ROW_TYPE(T) \
  WYQ_REMAP_L3_ROWS(T, kC1) WYQ_REMAP_L3_ROWS(T, kC3) WYQ_REMAP_L3_ROWS(T, kC4) WYQ_REMAP_L3_ROWS(T, kAC4)
WYQ_REMAP_L3_TYPE(uint8_t)
WYQ_REMAP_L3_TYPE(uint16_t)
WYQ_REMAP_L3_TYPE(int16_t)
WYQ_REMAP_L3_TYPE(float)
WYQ_REMAP_L3_TYPE(double)
WYQ_REMAP_L3_ROW_TYPE(uint8_t)
WYQ_REMAP_L3_ROW_TYPE(uint16_t)
WYQ_REMAP_L3_ROW_TYPE(int16_t)
WYQ_REMAP_L3_ROW_TYPE(float)
#undef WYQ_REMAP_L3_ROW_TYPE
#undef WYQ_REMAP_L3_TYPE
#undef WYQ_REMAP_L3_ROWS
#undef WYQ_REMAP_L3

}  // namespace remap
}  // namespace image
WYQ_NS_END
