// The remap entries: checks (pointers, sizes, the interpolation code, then the steps), the clip of the
// source rectangle to the image, the downgrade by the image's size, and the call of one whole-image
// function from the constant tables by type, layout and kind (and the plain linear function of 32f
// four-channel pixels of one build, see below).
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// The shared linear rows' point (linear.cpp: ix = trunc(x), one less on xMax, likewise rows; the column and
// row 0 where ix or iy is −1, at weight 0) with a pixel a register, the four channels' products and sums at
// once: (p00·(1 − fx) + p01·fx)·(1 − fy) + (p10·(1 − fx) + p11·fx)·fy, each addition with the operands in
// the order the scalar point has in this build's code, where two NaN products meet (the right tap's product
// first in the top row, the left tap's in the bottom row, the bottom row's weighted sum before the top
// row's). Four loads, six products and three sums a pixel, where the scalar point took 16, 24 and 12.
struct PixelLinear32fC4 : KindBase<float, kC4> {
  using M = float;
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    using V = simd::Vec<float, 16>;
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    if (ix == b.xMax) --ix;
    if (iy == b.yMax) --iy;
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const int32_t c0 = ix < 0 ? 0 : ix, r0 = iy < 0 ? 0 : iy;
    const V a = simd::load<V>(pixelAt<float, 4>(src, step, c0, r0));
    const V bb = simd::load<V>(pixelAt<float, 4>(src, step, ix + 1, r0));
    const V cc = simd::load<V>(pixelAt<float, 4>(src, step, c0, iy + 1));
    const V d = simd::load<V>(pixelAt<float, 4>(src, step, ix + 1, iy + 1));
    const V vfx = simd::splat<V>(fx), vgx = simd::splat<V>(1.0f - fx), vfy = simd::splat<V>(fy),
            vgy = simd::splat<V>(1.0f - fy);
    const V top = simd::addKeepingFirstNaN(bb * vfx, a * vgx);
    const V bottom = simd::addKeepingFirstNaN(cc * vgx, d * vfx);
    simd::store(dst, simd::addKeepingFirstNaN(bottom * vfy, top * vgy));
  }
};

}  // namespace

// Other builds take ownpi_Remap_L<float, kC4>: an empty body there. Here rather than in linear.cpp, where
// beside the other rows its instantiation moved the compiler's operand choices in the smooth 32f rows of
// three and four channels (which of two NaNs a sum passes on).
void ownpi_Remap_L_32f_C4(WYQ_REMAP_ARGS) {
  if constexpr (kLinear32fC4Pixels)
    rowDriver<PixelLinear32fC4, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                       dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

namespace {

enum TypeRow { k8u, k16u, k16s, k32f, k64f };

// Plain nearest by element size; 16u and 16s share the 16-bit body, 32f moves as 32-bit patterns.
template <class T>
using NearestStorage = typename std::conditional<
    sizeof(T) == 1, uint8_t,
    typename std::conditional<sizeof(T) == 2, uint16_t,
                              typename std::conditional<sizeof(T) == 4, uint32_t, double>::type>::type>::type;

// Lanczos-3: the plain one-element 64f function of lanczos_64f.cpp where the build has it.
template <class T, int L>
constexpr RemapFn lanczosOf() {
  if constexpr (std::is_same<T, double>::value && L == kC1 && kLanczos64Groups) return ownpi_Remap_L3_64f_C1;
  else return ownpi_Remap_L3<T, L>;
}

// Lagrange cubic: the one-element 64f functions of lagrange_64f.cpp where the build has them.
template <class T, int L, bool Smooth>
constexpr RemapFn cubicOf() {
  if constexpr (std::is_same<T, double>::value && L == kC1 && kGroup64TwoLanes)
    return Smooth ? ownpi_RemapS_C_64f_C1 : ownpi_Remap_C_64f_C1;
  else return Smooth ? ownpi_RemapS_C<T, L> : ownpi_Remap_C<T, L>;
}

// Linear: the 32f four-channel function above where the build has it.
template <class T, int L>
constexpr RemapFn linearOf() {
  if constexpr (std::is_same<T, float>::value && L == kC4 && kLinear32fC4Pixels) return ownpi_Remap_L_32f_C4;
  else return ownpi_Remap_L<T, L>;
}

#define WYQ_REMAP_SLOTS(T, L)                                                                     \
  { ownpi_Remap_NN<NearestStorage<T>, L>, linearOf<T, L>(), cubicOf<T, L, false>(), ownpi_Remap_CR<T, L>, \
    lanczosOf<T, L>() }
#define WYQ_REMAP_SSLOTS(T, L)                                                                          \
  { ownpi_RemapS_NN<T, L>, ownpi_RemapS_L<T, L>, cubicOf<T, L, true>(), ownpi_RemapS_CR<T, L>, ownpi_RemapS_L3<T, L> }
#define WYQ_REMAP_ROW(S, T) { S(T, kC1), S(T, kC3), S(T, kC4), S(T, kAC4) }

// [type][layout][slot]: nearest, linear, cubic, Catmull-Rom, Lanczos-3.
constexpr RemapFn ownpi_RemapFunc[5][4][5] = {
    WYQ_REMAP_ROW(WYQ_REMAP_SLOTS, uint8_t), WYQ_REMAP_ROW(WYQ_REMAP_SLOTS, uint16_t),
    WYQ_REMAP_ROW(WYQ_REMAP_SLOTS, int16_t), WYQ_REMAP_ROW(WYQ_REMAP_SLOTS, float),
    WYQ_REMAP_ROW(WYQ_REMAP_SLOTS, double)};
constexpr RemapFn ownpi_RemapSFunc[5][4][5] = {
    WYQ_REMAP_ROW(WYQ_REMAP_SSLOTS, uint8_t), WYQ_REMAP_ROW(WYQ_REMAP_SSLOTS, uint16_t),
    WYQ_REMAP_ROW(WYQ_REMAP_SSLOTS, int16_t), WYQ_REMAP_ROW(WYQ_REMAP_SSLOTS, float),
    WYQ_REMAP_ROW(WYQ_REMAP_SSLOTS, double)};
#undef WYQ_REMAP_ROW
#undef WYQ_REMAP_SSLOTS
#undef WYQ_REMAP_SLOTS

StatusCode remapEntry(int type, int layout, const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi,
                      const void* pxMap, int32_t xMapStep, const void* pyMap, int32_t yMapStep, void* pDst,
                      int32_t dstStep, Size2D dstRoiSize, int32_t interpolation) {
  if (!pSrc || !pDst || !pxMap || !pyMap) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1 || srcRoi.x < 0 || srcRoi.y < 0 || srcRoi.width < 1 ||
      srcRoi.height < 1 || dstRoiSize.width < 1 || dstRoiSize.height < 1)
    return ErrSize;
  int32_t code = interpolation & 0x7FFFFFFF;
  if (code != RemapNearest && code != RemapLinear && code != RemapCubic && code != RemapCubicCR &&
      code != RemapLanczos)
    return ErrInterpolation;
  if (srcStep < 1 || dstStep < 1 || xMapStep < 1 || yMapStep < 1) return ErrStep;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;

  const int32_t w = srcRoi.width < srcSize.width - srcRoi.x ? srcRoi.width : srcSize.width - srcRoi.x;
  const int32_t h = srcRoi.height < srcSize.height - srcRoi.y ? srcRoi.height : srcSize.height - srcRoi.y;
  // By the image's size, not the rectangle's: Lanczos needs 6 x 6, the cubics 4 x 4, linear 2 x 2.
  if (srcSize.width < 6 || srcSize.height < 6) {
    if (code == RemapLanczos) code = RemapCubic;
    if (srcSize.width < 4 || srcSize.height < 4) {
      if (code == RemapCubic || code == RemapCubicCR) code = RemapLinear;
      if (srcSize.width == 1 || srcSize.height == 1) code = RemapNearest;
    }
  }
  const int slot = code == RemapLanczos ? 4 : code / 2;
  const RemapFn fn = (interpolation & RemapSmoothEdge ? ownpi_RemapSFunc : ownpi_RemapFunc)[type][layout][slot];
  fn(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstRoiSize.width, dstRoiSize.height, srcRoi.x,
     srcRoi.y, srcRoi.x + w - 1, srcRoi.y + h - 1, srcSize.width - 1, srcSize.height - 1);
  return StatusOk;
}

}  // namespace
}  // namespace remap
}  // namespace image

#define WYQ_REMAP_ENTRY(T, M, L)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiRemap_##T##_##L##R)(                                                          \
      const Wyq##T* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const Wyq##M* pxMap, int32_t xMapStep, \
      const Wyq##M* pyMap, int32_t yMapStep, Wyq##T* pDst, int32_t dstStep, Size2D dstRoiSize,                  \
      int32_t interpolation) {                                                                                   \
    return image::remap::remapEntry(image::remap::k##T, image::remap::k##L, pSrc, srcSize, srcStep, srcRoi,     \
                                    pxMap, xMapStep, pyMap, yMapStep, pDst, dstStep, dstRoiSize, interpolation); \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiRemap_##T##_##L##R);
#define WYQ_REMAP_ENTRIES(T, M) \
  WYQ_REMAP_ENTRY(T, M, C1) WYQ_REMAP_ENTRY(T, M, C3) WYQ_REMAP_ENTRY(T, M, C4) WYQ_REMAP_ENTRY(T, M, AC4)
WYQ_REMAP_ENTRIES(8u, 32f)
WYQ_REMAP_ENTRIES(16u, 32f)
WYQ_REMAP_ENTRIES(16s, 32f)
WYQ_REMAP_ENTRIES(32f, 32f)
WYQ_REMAP_ENTRIES(64f, 64f)
#undef WYQ_REMAP_ENTRIES
#undef WYQ_REMAP_ENTRY

WYQ_NS_END
