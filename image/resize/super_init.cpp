// Super-sampling spec: the period tables of both axes and the initialisation entries.
#include "image/resize/super.h"

// Builds the weight tables for shrinking an image by area averaging. Each public entry runs
// initFront on the sizes and, when it passes, calls owniResizeSuperInit, which fills the spec
// header, lays out index and weight tables for both axes behind it and has ownSuperKernel fill
// them. A table covers one period of destination pixels, with a fixed number of taps for each.
WYQ_NS_BEGIN
namespace image {
namespace resize {

// Weights are source pixel coverages and are not normalised, so a pixel's weights add up to about
// r. For 3:2 with 3 taps, r is 1.5: pixel 0 gets indices 0, 1, 1 with weights 1, 0.5, 0, and pixel
// 1 gets 1, 2, 2 with 0.5, 1, 0.
void ownSuperKernel(int32_t srcPeriod, int32_t dstPeriod, uint32_t taps, int32_t* index, float* weights) {
  const double r = static_cast<double>(srcPeriod) / static_cast<double>(dstPeriod);
  const uint32_t tl = taps - 1;
  // The small leftovers of the running subtraction become exact zeros.
  auto w = [](double v) { return v <= 1e-7 ? 0.0f : static_cast<float>(v); };
  // Share of the first source pixel still unused; it carries from one k to the next, so pixels
  // must be built in ascending order.
  double c = 1.0;
  for (int32_t k = 0; k < dstPeriod; ++k) {
    int32_t* ix = index + static_cast<size_t>(k) * taps;
    float* wt = weights + static_cast<size_t>(k) * taps;
    const int32_t first = static_cast<int32_t>(static_cast<double>(k) * r);
    ix[0] = first;
    wt[0] = w(c);
    double g = r - c;
    uint32_t m = 1;
    while (m < tl && g >= 1.0) {
      ix[m] = first + static_cast<int32_t>(m);
      wt[m] = 1.0f;
      g = g - 1.0;
      ++m;
    }
    // The last pixel can end exactly on the period's edge, where the next tap would be column
    // srcPeriod; a zero weight on the last column keeps the index inside.
    if (k == dstPeriod - 1 && first + static_cast<int32_t>(m) >= srcPeriod) {
      ix[m] = srcPeriod - 1;
      wt[m] = 0.0f;
      continue;
    }
    ix[m] = first + static_cast<int32_t>(m);
    wt[m] = w(g);
    if (m < tl) {
      // The spare tap repeats a valid column at zero weight.
      ix[m + 1] = first + static_cast<int32_t>(m);
      wt[m + 1] = 0.0f;
    }
    c = 1.0 - g;
  }
}

StatusCode owniResizeSuperInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                               int32_t dataType, int32_t tag, void* pSpec) {
  ResizeSpec* s = specAt(pSpec);
  clearHeader(s);
  s->tag = tag;
  s->dataKind = dataType == kDataKind64f ? kDataKind64f : kDataKind32f;
  s->interpolation = ResizeSuper;
  s->weightFormat = 2;
  setAxis(s->axisY, srcHeight, dstHeight);
  setAxis(s->axisX, srcWidth, dstWidth);
  const size_t ty = static_cast<size_t>(superTaps(s->axisY)), tx = static_cast<size_t>(superTaps(s->axisX));
  const size_t ny = ty * static_cast<size_t>(s->axisY.dstPeriod), nx = tx * static_cast<size_t>(s->axisX.dstPeriod);
  uint8_t* base = reinterpret_cast<uint8_t*>(s);
  // Order in the block: row indices, column indices, row weights, column weights. These are
  // absolute pointers into the block itself, so they do not follow a byte copy of it.
  s->axisY.firstIndex = reinterpret_cast<int32_t*>(base + kHeaderBytes);
  s->axisX.firstIndex = s->axisY.firstIndex + ny;
  s->axisY.weights32f = reinterpret_cast<float*>(alignedAt(reinterpret_cast<uint8_t*>(s->axisX.firstIndex + nx), 32));
  s->axisX.weights32f = reinterpret_cast<float*>(alignedAt(reinterpret_cast<uint8_t*>(s->axisY.weights32f + ny), 32));
  for (ResizeAxis* a : {&s->axisX, &s->axisY}) {
    // The kernel writes at least two taps per pixel, so equal lengths get their single unit tap
    // here.
    if (a->srcLen == a->dstLen) {
      a->firstIndex[0] = 0;
      a->weights32f[0] = 1.0f;
    } else {
      ownSuperKernel(a->srcPeriod, a->dstPeriod, static_cast<uint32_t>(superTaps(*a)), a->firstIndex, a->weights32f);
    }
  }
  return StatusOk;
}

namespace {
template <class I>
StatusCode initFront(const void* pSpec, I sw, I sh, I dw, I dh) {
  if (!pSpec) return ErrNullPointer;
  // Zero is tested before negative, so 0 by -5 gives the warning, not ErrSize.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  if (sw < dw || sh < dh) return ErrSize;
  return StatusOk;
}
}  // namespace

}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeSuperInit_8u)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec) {
  if (StatusCode st = initFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeSuperInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, TagResize, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeSuperInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeSuperInit_16u, wyqiResizeSuperInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeSuperInit_16s, wyqiResizeSuperInit_8u);
WYQ_IMAGE_FORWARD(wyqiResizeSuperInit_32f, wyqiResizeSuperInit_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeSuperInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                    ResizeSpec* pSpec) {
  if (StatusCode st = initFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  // Must come before the casts to int32_t below.
  if (srcSize.width > kLimitL || srcSize.height > kLimitL || dstSize.width > kLimitL || dstSize.height > kLimitL)
    return ErrSizeOverflow;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  return owniResizeSuperInit(static_cast<int32_t>(srcSize.width), static_cast<int32_t>(srcSize.height),
                             static_cast<int32_t>(dstSize.width), static_cast<int32_t>(dstSize.height), dataType,
                             TagResizeL, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeSuperInit_L);
