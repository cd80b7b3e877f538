// Linear resize initialisations: index and fraction tables in single or double precision, or the 14-bit
// fixed-point weights of the 8-bit fast path, and the exported entries that check the sizes first.
//
// Tables after the header: rows.index, cols.index; then either the two float fraction tables, or the two
// double tables each on its own 64-byte boundary, or the 14-bit tables (one weight per row, a pair per
// column), each directly after the one before.
#include "image/resize/resize.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

int32_t* linearHeader(ResizeSpec* s, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                      int32_t tag) {
  clearHeader(s);
  s->tag = tag;
  s->interpolation = ResizeLinear;
  s->radiusX = s->radiusY = 1;
  s->borderLeft = s->borderTop = s->borderRight = s->borderBottom = 1;
  setAxis(s->axisY, srcHeight, dstHeight);
  setAxis(s->axisX, srcWidth, dstWidth);
  int32_t* rows = reinterpret_cast<int32_t*>(s + 1);
  s->axisY.firstIndex = rows;
  s->axisX.firstIndex = rows + dstHeight;
  return rows + dstHeight + dstWidth;  // end of the index tables
}

}  // namespace

StatusCode owniResizeLinearInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                int32_t dataType, int32_t tag, void* pSpec) {
  ResizeSpec* s = specAt(pSpec);
  int32_t* end = linearHeader(s, srcWidth, srcHeight, dstWidth, dstHeight, tag);
  s->weightFormat = 2;
  if (dataType == kDataKind64f) {
    s->dataKind = kDataKind64f;
    double* rows = alignedAt(reinterpret_cast<double*>(end), 64);
    s->axisY.weights64f = rows;
    s->axisX.weights64f = alignedAt(rows + dstHeight, 64);
    ownBuildFilter_64f(&s->axisY, s->axisY.weights64f, 1);
    ownBuildFilter_64f(&s->axisX, s->axisX.weights64f, s->radiusX);
  } else {
    s->dataKind = kDataKind32f;
    float* rows = reinterpret_cast<float*>(end);
    s->axisY.weights32f = rows;
    s->axisX.weights32f = rows + dstHeight;
    ownBuildFilter_32f(&s->axisY, s->axisY.weights32f, 1);
    ownBuildFilter_32f(&s->axisX, s->axisX.weights32f, s->radiusX);
  }
  return StatusOk;
}

StatusCode owniResizeLinearInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                    int32_t dataType, int32_t tag, void* pSpec) {
  if (dataType != Elem8u) return ErrMode;
  ResizeSpec* s = specAt(pSpec);
  int32_t* end = linearHeader(s, srcWidth, srcHeight, dstWidth, dstHeight, tag);
  s->dataKind = kDataKindQ14;
  s->weightFormat = 1;
  int16_t* rows = reinterpret_cast<int16_t*>(end);
  s->axisY.weightsQ14 = rows;
  s->axisX.weightsQ14 = rows + dstHeight;
  ownBuildFilter_32f_Q14(&s->axisY, s->axisY.weightsQ14, 1, 0);
  ownBuildFilter_32f_Q14(&s->axisX, s->axisX.weightsQ14, s->radiusX, 1);
  return StatusOk;
}

namespace {

template <class I>
StatusCode linearFront(const void* pSpec, I sw, I sh, I dw, I dh) {
  if (!pSpec) return ErrNullPointer;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  if (sw < 2 || sh < 2) return ErrSize;
  return StatusOk;
}
bool beyondL(const Size2D_L& a, const Size2D_L& b) {
  return a.width > kLimitL || a.height > kLimitL || b.width > kLimitL || b.height > kLimitL;
}
int32_t n32(intptr_t v) { return static_cast<int32_t>(v); }

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeLinearInit_8u)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec) {
  if (StatusCode st = linearFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeLinearInitFast(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, TagResize,
                                  pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeLinearInit_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeLinearInit_16u)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec) {
  if (StatusCode st = linearFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeLinearInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem16u, TagResize, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeLinearInit_16u);
WYQ_IMAGE_FORWARD(wyqiResizeLinearInit_16s, wyqiResizeLinearInit_16u);
WYQ_IMAGE_FORWARD(wyqiResizeLinearInit_32f, wyqiResizeLinearInit_16u);

extern "C" StatusCode WYQ_FN(wyqiResizeLinearInit_64f)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec) {
  if (StatusCode st = linearFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  return owniResizeLinearInit(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem64f, TagResize, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeLinearInit_64f);

extern "C" StatusCode WYQ_FN(wyqiResizeLinearInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                     ResizeSpec* pSpec) {
  if (StatusCode st = linearFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f && dataType != Elem64f)
    return ErrDataType;
  if (beyondL(srcSize, dstSize)) return ErrSizeOverflow;
  if (dataType == Elem8u)
    return owniResizeLinearInitFast(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                                    Elem8u, TagResizeL, pSpec);
  return owniResizeLinearInit(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                              dataType, TagResizeL, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeLinearInit_L);

extern "C" StatusCode WYQ_FN(wyqiResizeLinearInit_8u_L)(Size2D_L srcSize, Size2D_L dstSize, AlgHint hint,
                                                        ResizeSpec* pSpec) {
  if (StatusCode st = linearFront(pSpec, srcSize.width, srcSize.height, dstSize.width, dstSize.height)) return st;
  if (beyondL(srcSize, dstSize)) return ErrSizeOverflow;
  if (hint == HintAccurate)
    return owniResizeLinearInit(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                                Elem8u, TagResizeL, pSpec);
  return owniResizeLinearInitFast(n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                                  Elem8u, TagResizeL, pSpec);
}
WYQ_CHECK_SIGNATURE(wyqiResizeLinearInit_8u_L);
