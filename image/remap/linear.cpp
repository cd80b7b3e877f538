// Linear remap rows: the rows shared with the bilinear warps (8u in 14-bit fixed point, 16u and 32f as a
// sum of four weighted samples, taps paired at the rectangle's last column), and the rows built from three
// linear interpolations (16s and 64f plain, every smooth row; taps paired at the image's last column).
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// The shared rows. ix = trunc(x), one less on xMax (fraction 1 there). A rectangle one column wide at
// column 0 would pair its column with column −1 at weight 0: that tap reads the edge column instead, with
// the same value and nothing outside the image read.
template <class T, int Lay>
struct SharedLinear : KindBase<T, Lay> {
  using M = float;
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix == b.xMax) --ix;
    if (iy == b.yMax) --iy;
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const int32_t c0 = ix < 0 ? 0 : ix, r0 = iy < 0 ? 0 : iy;
    const uint8_t* p00 = pixelAt<T, E>(src, step, c0, r0);
    const uint8_t* p01 = pixelAt<T, E>(src, step, ix + 1, r0);
    const uint8_t* p10 = pixelAt<T, E>(src, step, c0, iy + 1);
    const uint8_t* p11 = pixelAt<T, E>(src, step, ix + 1, iy + 1);
    if constexpr (std::is_same<T, uint8_t>::value) {
      const int32_t wx = simd::toInt32(fx * 16384.0f), wy = simd::toInt32(fy * 16384.0f);
      for (int c = 0; c < C; ++c) {
        const int32_t t = (p00[c] * (16384 - wx) + p01[c] * wx) >> 8;
        const int32_t u = (p10[c] * (16384 - wx) + p11[c] * wx) >> 8;
        dst[c] = static_cast<uint8_t>((t * (16384 - wy) + u * wy + 33) >> 20);
      }
    } else {
      const float gx = 1.0f - fx, gy = 1.0f - fy;
      for (int c = 0; c < C; ++c) {
        const size_t o = c * sizeof(T);
        const float a = static_cast<float>(ld<T>(p00 + o)), bb = static_cast<float>(ld<T>(p01 + o));
        const float cc = static_cast<float>(ld<T>(p10 + o)), d = static_cast<float>(ld<T>(p11 + o));
        const float v = (a * gx + bb * fx) * gy + (cc * gx + d * fx) * fy;
        st<T>(dst + o, toElem<T>(v));
      }
    }
  }
};

// Three interpolations: top = p00 + fx·(p01 − p00), bottom likewise, v = top + fy·(bottom − top), each
// line as written. ix = trunc(x), one less on xLast (xLast >= 1: the entry runs nearest on a source one
// column wide).
template <class T, int Lay>
struct LerpLinear : KindBase<T, Lay> {
  using M = MapOf<T>;
  static void inside(const void* src, int32_t step, M x, M y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix >= b.xLast) ix = b.xLast - 1;
    if (iy >= b.yLast) iy = b.yLast - 1;
    const M fx = x - static_cast<M>(ix), fy = y - static_cast<M>(iy);
    const uint8_t* p00 = pixelAt<T, E>(src, step, ix, iy);
    const uint8_t* p10 = pixelAt<T, E>(src, step, ix, iy + 1);
    for (int c = 0; c < C; ++c) {
      const size_t o = c * sizeof(T), n = E * sizeof(T);
      const M a = static_cast<M>(ld<T>(p00 + o)), bb = static_cast<M>(ld<T>(p00 + n + o));
      const M cc = static_cast<M>(ld<T>(p10 + o)), d = static_cast<M>(ld<T>(p10 + n + o));
      const M top = a + fx * (bb - a), bottom = cc + fx * (d - cc);
      st<T>(dst + o, toElem<T>(top + fy * (bottom - top)));
    }
  }
};

}  // namespace

template <class T, int L>
void ownpi_dInterVectorClip_L(WYQ_REMAP_ROW_ARGS(T, float)) {
  clipRow<SharedLinear<T, L>, false>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                     Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}
template <class T, int L, bool Smooth>
void ownpi_dInterVectorClipLerp(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)) {
  clipRow<LerpLinear<T, L>, Smooth>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                    Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

// Plain 8u, 16u and 32f through the shared rows; 16s and 64f and every smooth row through three
// interpolations.
template <class T, int L>
void ownpi_Remap_L(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, int16_t>::value || std::is_same<T, double>::value)
    rowDriver<LerpLinear<T, L>, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                       dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
  else
    rowDriver<SharedLinear<T, L>, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                         dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_L(WYQ_REMAP_ARGS) {
  rowDriver<LerpLinear<T, L>, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                    dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_L(T, L)                                                                   \
  template void ownpi_Remap_L<T, L>(WYQ_REMAP_ARGS);                                        \
  template void ownpi_RemapS_L<T, L>(WYQ_REMAP_ARGS);                                       \
  template void ownpi_dInterVectorClipLerp<T, L, false>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)); \
  template void ownpi_dInterVectorClipLerp<T, L, true>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
#define WYQ_REMAP_L_TYPE(T) WYQ_REMAP_L(T, kC1) WYQ_REMAP_L(T, kC3) WYQ_REMAP_L(T, kC4) WYQ_REMAP_L(T, kAC4)
WYQ_REMAP_L_TYPE(uint8_t)
WYQ_REMAP_L_TYPE(uint16_t)
WYQ_REMAP_L_TYPE(int16_t)
WYQ_REMAP_L_TYPE(float)
WYQ_REMAP_L_TYPE(double)
#undef WYQ_REMAP_L_TYPE
#undef WYQ_REMAP_L

#define WYQ_REMAP_LS(T)                                                           \
  template void ownpi_dInterVectorClip_L<T, kC1>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kC3>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kC4>(WYQ_REMAP_ROW_ARGS(T, float)); \
  template void ownpi_dInterVectorClip_L<T, kAC4>(WYQ_REMAP_ROW_ARGS(T, float));
WYQ_REMAP_LS(uint8_t)
WYQ_REMAP_LS(uint16_t)
WYQ_REMAP_LS(float)
#undef WYQ_REMAP_LS

}  // namespace remap
}  // namespace image
WYQ_NS_END
