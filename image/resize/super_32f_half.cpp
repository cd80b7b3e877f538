// The one- and four-channel 32f super-sampling entries: 2:1 both ways in the default floating-point
// environment (to nearest, neither FTZ nor DAZ) straight from the two source rows, everything else by the
// tile paths of super_32f.cpp. In a source of their own because the fixed-ratio 32f kernels there keep
// the code the compiler gives them (which of two NaNs survives a vector addition is the compiler's
// operand order), and any change to that source moves its inlining.
#include "frame/fpenv.h"
#include "image/resize/resize.h"
#include "simd/first_nan_add.h"
#include "simd/group_split.h"
#include "simd/simd.h"

extern "C" StatusCode WYQ_FN(superTiles_32f_C1R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
extern "C" StatusCode WYQ_FN(superTiles_32f_C1R_L)(const Wyq32f*, intptr_t, Wyq32f*, intptr_t, Point2D_L, Size2D_L,
                                                  const ResizeSpec*, Wyq8u*);
extern "C" StatusCode WYQ_FN(superTiles_32f_C4R)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Point2D, Size2D,
                                                const ResizeSpec*, Wyq8u*);
extern "C" StatusCode WYQ_FN(superTiles_32f_C4R_L)(const Wyq32f*, intptr_t, Wyq32f*, intptr_t, Point2D_L, Size2D_L,
                                                  const ResizeSpec*, Wyq8u*);

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace super {
namespace {

bool unitHalf(const ResizeAxis& a) {
  return a.srcPeriod == 2 && a.dstPeriod == 1 && a.firstIndex[0] == 0 && a.firstIndex[1] == 1 &&
         a.weights32f[0] == 1.0f && a.weights32f[1] == 1.0f;
}

// The tile when the tile path would take it to the unit-weight 2:1 lanes (the entry's checks passed, 2:1
// on both axes with taps 0 and 1 of weight 1, rows of whole registers) in the default environment: true
// with the status in *st. There each element is the tile path's (0 + s0) + (0 + s1) for one channel and
// (0 + s0) + s1 for four, times 1/4, with s0 and s1 the column sums (0 + upper) + lower. The additions of
// +0 to s0 and s1 are left out: a sum of two floats is never -0 there (0 + x is -0 for no x, and an exact
// nonzero sum is at least the least subnormal, so it never rounds to 0), and a NaN it holds is already
// quiet, so +0 + s is s. Where two NaNs meet it keeps the one the tile path keeps (the upper row's; of the
// two column sums the even one's for one channel and the odd one's for four), each addition written with
// that operand first. The rows are added before the columns are split apart (element by element, so the
// same sums). False, having done nothing, otherwise.
template <int C>
bool halfTile(const float* src, intptr_t srcStep, float* dst, intptr_t dstStep, intptr_t x, intptr_t y, intptr_t w,
              intptr_t h, const void* pSpec, const void* pBuffer, int32_t tag, StatusCode* st) {
  Tile t;
  if (checkTile(false, 0, src && dst && pSpec && pBuffer, w, h, pSpec, tag, Elem::F32, srcStep, dstStep, x, y,
                ResizeSuper, &t) != StatusOk)
    return false;
  const ResizeSpec* s = specAt(pSpec);
  if (!unitHalf(s->axisX) || !unitHalf(s->axisY)) return false;
  using VF = simd::VF;
  constexpr size_t L = simd::Lanes<VF>::kN;
  const size_t n = static_cast<size_t>(t.width) * C;
  if (n % L != 0) return false;
  constexpr uint32_t kFlushToZero = 0x8000;
  if ((fpenv::readMxcsr() & (fpenv::kMxcsrRounding | fpenv::kMxcsrDaz | kFlushToZero)) != 0) return false;
  const VF sc = simd::splat<VF>(0.25f), z{};
  for (int32_t i = 0; i < t.height; ++i) {
    const float* r0 = advance(src, 2 * static_cast<intptr_t>(i) * srcStep);
    const float* r1 = advance(r0, srcStep);
    float* d = advance(dst, static_cast<intptr_t>(i) * dstStep);
    const auto mean = [&](size_t j) {
      VF a0, a1, b0, b1, s0, s1;
      simd::loadForGroups<C>(r0 + 2 * j, a0, a1);
      simd::loadForGroups<C>(r1 + 2 * j, b0, b1);
      simd::splitGroups<C>(simd::addKeepingFirstNaN(z + a0, b0), simd::addKeepingFirstNaN(z + a1, b1), s0, s1);
      simd::store(d + j, (C == 1 ? simd::addKeepingFirstNaN(s0, s1) : simd::addKeepingFirstNaN(s1, s0)) * sc);
    };
    // 16-byte registers two a step: one a step ran at 0.78 (four channels) and 0.97 to 1.36 (one channel,
    // moving with the code's placement) of a plain loop's speed in cache, two at 1.2 and 1.4. 32-byte
    // registers measured no gain from it.
    size_t j = 0;
    if constexpr (sizeof(VF) == 16)
      for (; j + 2 * L <= n; j += 2 * L) mean(j), mean(j + L);
    for (; j < n; j += L) mean(j);
  }
  *st = t.ok;
  return true;
}

// The entry's result: the 2:1 lanes where they take the tile, else the tile path.
template <int C, class I, class At, class Size, class Tiles>
StatusCode halfOrTiles(const Wyq32f* pSrc, I srcStep, Wyq32f* pDst, I dstStep, At at, Size size,
                       const ResizeSpec* pSpec, Wyq8u* pBuffer, int32_t tag, Tiles tiles) {
  StatusCode st;
  if (halfTile<C>(pSrc, srcStep, pDst, dstStep, at.x, at.y, size.width, size.height, pSpec, pBuffer, tag, &st))
    return st;
  return tiles(pSrc, srcStep, pDst, dstStep, at, size, pSpec, pBuffer);
}

}  // namespace
}  // namespace super
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

#define WYQ_RESIZE_SUPER_HALF(C)                                                                              \
  extern "C" StatusCode WYQ_FN(wyqiResizeSuper_32f_C##C##R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, \
                                                            int32_t dstStep, Point2D dstOffset, Size2D dstSize,   \
                                                            const ResizeSpec* pSpec, Wyq8u* pBuffer) {            \
    return super::halfOrTiles<C>(pSrc, srcStep, pDst, dstStep, dstOffset, dstSize, pSpec, pBuffer, TagResize,     \
                                 WYQ_FN(superTiles_32f_C##C##R));                                                \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeSuper_32f_C##C##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiResizeSuper_32f_C##C##R_L)(                                                  \
      const Wyq32f* pSrc, intptr_t srcStep, Wyq32f* pDst, intptr_t dstStep, Point2D_L dstOffset, Size2D_L dstSize, \
      const ResizeSpec* pSpec, Wyq8u* pBuffer) {                                                                  \
    return super::halfOrTiles<C>(pSrc, srcStep, pDst, dstStep, dstOffset, dstSize, pSpec, pBuffer, TagResizeL,    \
                                 WYQ_FN(superTiles_32f_C##C##R_L));                                              \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiResizeSuper_32f_C##C##R_L);
WYQ_RESIZE_SUPER_HALF(1)
WYQ_RESIZE_SUPER_HALF(4)
#undef WYQ_RESIZE_SUPER_HALF
