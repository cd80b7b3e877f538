// Two-plane 4:2:0 resize: a luma plane and an interleaved chroma plane of half the width and height,
// resized with Lanczos (2 or 3 lobes) or super-sampling from one spec whose tables serve both planes (the
// chroma plane is the luma plane at half size with the same ratios, so entry i of a table is entry i for
// both). Sizes and offsets count luma pixels; offsets are even and odd sizes lose their last column or row.
//
// The spec reuses the resize record: the head words are those of ResizeSpec (interpolation at byte 8, the
// lobe count at 12 and 16, the four border widths from 24, the vertical then the horizontal axis), with
// its own tag, so the layout on ia32 is the 132-byte head and x86-64 keeps the order with 8-byte table
// addresses. The size queries cover the wider head and the 8-byte row pointers of the work buffer.
#include "frame/fpenv.h"
#include "image/resize/cubic.h"
#include "image/resize/super_fixed.h"
#include "signal/math/scalar_math.h"

extern "C" decltype(wyqiCopy_8u_C1R) WYQ_FN(wyqiCopy_8u_C1R);

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

constexpr int32_t kTag = TagResizeYUV420;
constexpr int64_t kLimit = 0x7FFFFFBF;  // sizes from here on would pass 2^31 - 1 with the 64-byte slack

inline int64_t a32(int64_t n) { return (n + 31) & ~int64_t{31}; }
inline int32_t even(int32_t n) { return n & ~1; }

bool interpKnown(int32_t i) { return i == 0 || i == 1 || i == 2 || i == 6 || i == 8 || i == 16; }

int64_t superEntries(int32_t src, int32_t dst) {
  ResizeAxis a{};
  setAxis(a, src, dst);
  return static_cast<int64_t>(a.dstPeriod) * superTaps(a);
}

StatusCode sizesFront(Size2D s, Size2D d) {
  if (s.width == 0 || s.height == 0 || d.width == 0 || d.height == 0) return WarnNothingDone;
  if (s.width < 2 || s.height < 2 || d.width < 2 || d.height < 2) return ErrSize;
  return StatusOk;
}
bool anyOdd(Size2D s, Size2D d) { return ((s.width | s.height | d.width | d.height) & 1) != 0; }

// Head words and axes of both methods; lead and trail counts 0 until a Lanczos builder sets them.
void writeHead(ResizeSpec* s, int32_t interpolation, int32_t lobes, Size2D src, Size2D dst) {
  clearHeader(s);
  s->tag = kTag;
  s->interpolation = interpolation;
  s->radiusX = lobes;
  s->radiusY = lobes;
  s->borderLeft = s->borderTop = s->borderRight = s->borderBottom = lobes;
  setAxis(s->axisY, even(src.height), even(dst.height));
  setAxis(s->axisX, even(src.width), even(dst.width));
}

// First source position of plane position d and the source positions [first, end) spans (super-sampling).
int32_t superFirst(const ResizeAxis& a, int32_t d) {
  return a.srcPeriod * (d / a.dstPeriod) + a.firstIndex[(d % a.dstPeriod) * superTaps(a)];
}
int32_t superSpan(const ResizeAxis& a, int32_t end, int32_t first) {
  const int32_t c = end % a.dstPeriod;
  const int32_t last = c != 0 ? a.firstIndex[c * superTaps(a) - 1] : a.srcPeriod - 1;
  return a.srcPeriod * ((end - 1) / a.dstPeriod) - first + last + 1;
}
int32_t lanczosFirst(const ResizeAxis& a, int32_t d) {
  return static_cast<int32_t>(wyqsFloorOne(static_cast<double>(d) * axisRatio(a)));
}

// ---- Lanczos pass ---------------------------------------------------------------------------------------

struct Plane {
  const uint8_t* src;
  intptr_t srcStep;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t ox, oy, tw, th;
};

template <int K, int P>
void lanczosPass(const ResizeSpec* s, const Plane& q, int32_t border, void* buffer) {
  const ResizeAxis &ay = s->axisY, &ax = s->axisX;
  int32_t sy = lanczosFirst(ay, q.oy), sx = lanczosFirst(ax, q.ox);
  if (P == 1) {
    sy = even(sy);
    sx = even(sx);
  }
  int32_t* xo = static_cast<int32_t*>(buffer);
  int32_t* yo = xo + q.tw;
  for (int32_t j = 0; j < q.tw; ++j) xo[j] = P * ax.firstIndex[q.ox + j] - P * sx;
  for (int32_t i = 0; i < q.th; ++i) yo[i] = ay.firstIndex[q.oy + i] - sy;
  const float *yW = ay.weights32f, *xW = ax.weights32f;
  auto inner = [&](int32_t top, int32_t left, int32_t w, int32_t h) {
    float* bufs[K];
    float* b = alignedAt(reinterpret_cast<float*>(yo + q.th), 32);
    for (int k = 0; k < K; ++k) {
      bufs[k] = b;
      b = alignedAt(b + static_cast<intptr_t>(w) * P, 32);
    }
    resizeInner<K, P, FloatArith>(q.src, q.dst + static_cast<intptr_t>(top) * q.dstStep + P * left, q.srcStep,
                                  q.dstStep, w, h, yo + top, xo + left, yW + K * (q.oy + top),
                                  xW + K * (q.ox + left), bufs);
  };
  if ((border & 0xF0) == 0xF0) {
    inner(0, 0, q.tw, q.th);
    return;
  }
  const uint32_t below = static_cast<uint32_t>(ay.dstLen / P - q.oy - q.th);
  const uint32_t after = static_cast<uint32_t>(ax.dstLen / P - q.ox - q.tw);
  const uint32_t lead = static_cast<uint32_t>(ay.leadCount), leadX = static_cast<uint32_t>(ax.leadCount);
  const uint32_t trail = static_cast<uint32_t>(ay.tailCount), trailX = static_cast<uint32_t>(ax.tailCount);
  int32_t top = lead > static_cast<uint32_t>(q.oy) ? static_cast<int32_t>(lead - static_cast<uint32_t>(q.oy)) : 0;
  int32_t left = leadX > static_cast<uint32_t>(q.ox) ? static_cast<int32_t>(leadX - static_cast<uint32_t>(q.ox)) : 0;
  int32_t bottom = trail > below ? static_cast<int32_t>(trail - below) : 0;
  int32_t right = trailX > after ? static_cast<int32_t>(trailX - after) : 0;
  if (border & BorderTopInMem) top = 0;
  if (border & BorderBottomInMem) bottom = 0;
  if (border & BorderLeftInMem) left = 0;
  if (border & BorderRightInMem) right = 0;
  if (top > q.th) top = q.th;
  if (bottom > q.th) bottom = q.th;
  if (left > q.tw) left = q.tw;
  if (right > q.tw) right = q.tw;
  borderStrips<K, P, FloatArith>(q.src, q.dst, q.srcStep, q.dstStep, P * sx, sy, ax.srcLen / P, ay.srcLen / P, q.ox,
                                 q.oy, q.tw, q.th, yo, xo, yW, xW, top, bottom, left, right);
  const int32_t innerW = q.tw - left - right, innerH = q.th - top - bottom;
  if (innerW > 0 && innerH > 0) inner(top, left, innerW, innerH);
}

template <int P>
void ownResizeYUV420Lanczos(const ResizeSpec* s, const Plane& q, int32_t border, void* buffer) {
  if (s->radiusX == 2) lanczosPass<4, P>(s, q, border, buffer);
  if (s->radiusX == 3) lanczosPass<6, P>(s, q, border, buffer);
}

// ---- super-sampling pass --------------------------------------------------------------------------------

template <int P>
void ownResizeYUV420Super(const ResizeSpec* s, const Plane& q, void* buffer) {
  using namespace super;
  const ResizeAxis &ay = s->axisY, &ax = s->axisX;
  // Halving both axes: every tap weighs 1 and the factor is 1/4, so the kernels' single-precision sums of
  // four bytes are exact and the result is their mean in the current rounding mode; with round-to-nearest
  // in force it comes from the integer sums (ties to even). The tile then reads the 2 tw x 2 th source
  // pixels from twice its offsets (the period's first index is 0), so the caller's pointer stands at them
  // and the tile is never the copy below: the test comes before the window's divisions.
  if (ax.srcPeriod == 2 && ax.dstPeriod == 1 && ay.srcPeriod == 2 && ay.dstPeriod == 1 &&
      (ps_get_ssx() & 0x6000) == 0) {
    // All rows in one call, the masks and constants set once (a call per row took a third of a 64 x 64
    // image). A tile of one row takes the one-row form, which keeps that form in the library: without it
    // the 16-bit 2 x 2 means placed after it moved, and their 64 x 64 rows of the SSE4.2 build measured
    // 0.66-0.85 of what they were.
    const uint8_t* r1 = rowAt(q.src, q.srcStep, 1);
    if (q.th == 1) quadMeanRow8u<P, false>(q.src, r1, q.dst, static_cast<size_t>(P) * q.tw);
    else quadMeanRows8u<P>(q.src, r1, 2 * q.srcStep, q.dst, q.dstStep, static_cast<size_t>(P) * q.tw,
                           static_cast<uint32_t>(q.th));
    return;
  }
  const int32_t sx0 = superFirst(ax, q.ox), sy0 = superFirst(ay, q.oy);
  const int32_t cols = superSpan(ax, q.ox + q.tw, sx0), rows = superSpan(ay, q.oy + q.th, sy0);
  const uint8_t* src = q.src;
  if (P == 1) {  // the caller's pointer stands at the even-rounded offset
    src += sx0 & 1;
    if (sy0 & 1) src += q.srcStep;
  }
  if (cols == q.tw && rows == q.th) {
    WYQ_FN(wyqiCopy_8u_C1R)(src, static_cast<int32_t>(q.srcStep), q.dst, static_cast<int32_t>(q.dstStep),
                            Size2D{P * q.tw, q.th});
    return;
  }
  // Row pointers at the first 32-byte boundary, then the accumulator rows, shifted so that the element at
  // which the next horizontal period begins lies on a 32-byte boundary.
  const int32_t R = ay.dstPeriod < q.th ? ay.dstPeriod : q.th;
  uint8_t* b = alignedAt(static_cast<uint8_t*>(buffer), 32);
  float** accRows = reinterpret_cast<float**>(b);
  const intptr_t L = P * r32(cols);
  const intptr_t period = static_cast<intptr_t>(P) * ax.srcPeriod;
  const intptr_t rem = (static_cast<intptr_t>(P) * sx0) % period;
  const uintptr_t pad = 4 * static_cast<uintptr_t>(rem != 0 ? period - rem : 0);
  float* acc = reinterpret_cast<float*>(alignedAt(b + sizeof(float*) * static_cast<size_t>(R) + pad, 32) - pad);
  for (int32_t k = 0; k < R; ++k) accRows[k] = acc + k * L;

  Geometry g;
  g.src = src;
  g.srcStep = q.srcStep;
  g.srcY0 = static_cast<uint32_t>(sy0);
  g.A = static_cast<uint32_t>(sx0);
  g.S = static_cast<uint32_t>(cols);
  g.dst = q.dst;
  g.dstStep = q.dstStep;
  g.X0 = static_cast<uint32_t>(q.ox);
  g.Y0 = static_cast<uint32_t>(q.oy);
  g.W = static_cast<uint32_t>(q.tw);
  g.H = static_cast<uint32_t>(q.th);
  setAxes(g, ax, ay);
  g.acc = acc;
  g.accRows = accRows;
  g.accLen = L * R;
  g.rowLen = L;
  const float fV = static_cast<float>(ay.dstPeriod) / static_cast<float>(ay.srcPeriod);
  if (cols == q.tw) {
    g.scale = fV;
    reduce<uint8_t, P, P == 1 ? Sum::OneChannel : Sum::EvenOdd>(g);
  } else if (rows == q.th) {
    // One vertical tap of weight 1: the area sums scaled by the horizontal ratio alone.
    g.scale = fV * (static_cast<float>(ax.dstPeriod) / static_cast<float>(ax.srcPeriod));
    reduce<uint8_t, P, Sum::EvenOdd>(g);
  } else {
    // The n:1 kernels divide by the period (exact but at 3:1); the others multiply by the ratio.
    const bool byPeriod = ax.dstPeriod == 1 && ax.srcPeriod == 3;
    g.scale = byPeriod ? fV / 3.0f : fV * (static_cast<float>(ax.dstPeriod) / static_cast<float>(ax.srcPeriod));
    dispatch<uint8_t, P, P == 1 ? Sum::OneChannel : Sum::EvenOdd>(g);
  }
}

// ---- processing entries ---------------------------------------------------------------------------------

StatusCode processFront(const void* const* ptrs, int n, Point2D off, Size2D size, const ResizeSpec** spec,
                        int32_t method) {
  if (size.width == 0 || size.height == 0) return WarnNothingDone;
  if (size.width < 2 || size.height < 2) return ErrSize;
  for (int k = 0; k < n; ++k)
    if (!ptrs[k]) return ErrNullPointer;
  const ResizeSpec* s = specAt(ptrs[n - 2]);
  if (s->tag != kTag) return ErrSpecMismatch;
  // A spec of the other method has tables of another layout.
  if (s->interpolation != method) return ErrSpecMismatch;
  if (off.x < 0 || off.y < 0 || off.x >= s->axisX.dstLen || off.y >= s->axisY.dstLen) return ErrOutOfRange;
  if ((off.x & 1) || (off.y & 1)) return ErrChromaAlign;
  *spec = s;
  return StatusOk;
}

StatusCode processResult(const ResizeSpec* s, Size2D size) {
  if ((size.width & 1) || (size.height & 1) || size.width > s->axisX.dstLen || size.height > s->axisY.dstLen)
    return WarnCropped;
  return StatusOk;
}

// The luma tile and its chroma tile (half the offsets and sizes).
void planes(const ResizeSpec* s, Point2D off, Size2D size, const Wyq8u* sY, int32_t sYStep, const Wyq8u* sUV,
            int32_t sUVStep, Wyq8u* dY, int32_t dYStep, Wyq8u* dUV, int32_t dUVStep, Plane* luma, Plane* chroma) {
  const int32_t restX = s->axisX.dstLen - off.x, restY = s->axisY.dstLen - off.y;
  const int32_t w = even(size.width < restX ? size.width : restX);
  const int32_t h = even(size.height < restY ? size.height : restY);
  *luma = Plane{sY, sYStep, dY, dYStep, off.x, off.y, w, h};
  *chroma = Plane{sUV, sUVStep, dUV, dUVStep, off.x / 2, off.y / 2, w / 2, h / 2};
}

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420GetSize)(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation,
                                                      uint32_t antialiasing, int32_t* pSpecSize,
                                                      int32_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  if (StatusCode st = sizesFront(srcSize, dstSize)) return st;
  if (!interpKnown(interpolation)) return ErrInterpolation;
  if (interpolation == ResizeLanczos) {
    if (antialiasing != 0) return ErrMode;
    if (srcSize.width < 8 || srcSize.height < 8) return ErrSize;
  } else if (interpolation != ResizeSuper) {
    return ErrMode;
  } else if (srcSize.width < dstSize.width || srcSize.height < dstSize.height) {
    return ErrSize;
  }
  const int64_t dW = even(dstSize.width), dH = even(dstSize.height);
  const int64_t base = 4 * (a32(dW) + a32(dH));
  int64_t spec, init;
  if (interpolation == ResizeLanczos) {
    spec = base + 4 * (((6 * dW + 193) & ~int64_t{31}) + ((6 * dH + 193) & ~int64_t{31}));
    init = base;
  } else {
    const int64_t pw = superEntries(even(srcSize.width), even(dstSize.width));
    const int64_t ph = superEntries(even(srcSize.height), even(dstSize.height));
    spec = base + 4 * (pw + a32(pw) + ph + a32(ph));
    init = 0;
  }
  spec += kSpecExtra;  // the wider x86-64 head
  if (spec >= kLimit || (interpolation == ResizeLanczos && init >= kLimit)) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(spec + 64);
  *pInitBufSize = static_cast<int32_t>(init + 64);
  if (anyOdd(srcSize, dstSize)) return WarnCropped;
  if (interpolation == ResizeSuper && antialiasing != 0) return WarnAntialiasIgnored;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420GetSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420LanczosInit)(Size2D srcSize, Size2D dstSize, int32_t numLobes,
                                                          ResizeYUV420Spec* pSpec, Wyq8u* pInitBuf) {
  if (!pSpec || !pInitBuf) return ErrNullPointer;
  if (StatusCode st = sizesFront(srcSize, dstSize)) return st;
  if (numLobes != 2 && numLobes != 3) return ErrMode;
  // The source must hold the taps of one position; tested before anything is written, as a spec written
  // in part would pass every later check.
  const int32_t least = numLobes == 2 ? 8 : 12;
  if (srcSize.width < least || srcSize.height < least) return ErrSize;
  ResizeSpec* s = specAt(pSpec);
  writeHead(s, ResizeLanczos, numLobes, srcSize, dstSize);
  ResizeAxis &ay = s->axisY, &ax = s->axisX;
  ay.firstIndex = reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(s) + kHeaderBytes);
  ax.firstIndex = ay.firstIndex + ay.dstLen;
  float* fy = reinterpret_cast<float*>(alignedAt(pInitBuf, 4));
  float* fx = fy + ay.dstLen;
  ownBuildFilterYUV420_32f(&ay, fy, numLobes);
  ownBuildFilterYUV420_32f(&ax, fx, numLobes);
  ay.weights32f = reinterpret_cast<float*>(alignedAt(reinterpret_cast<uint8_t*>(ax.firstIndex + ax.dstLen), 32));
  ax.weights32f = reinterpret_cast<float*>(
      alignedAt(reinterpret_cast<uint8_t*>(ay.weights32f + 2 * numLobes * static_cast<intptr_t>(ay.dstLen)), 32));
  const uint32_t nx = static_cast<uint32_t>(ax.dstLen), ny = static_cast<uint32_t>(ay.dstLen);
  if (numLobes == 2) {
    ownLanczosKernel2(fx, nx, ax.weights32f);
    ownLanczosKernel2(fy, ny, ay.weights32f);
  } else {
    ownLanczosKernel3(fx, nx, ax.weights32f);
    ownLanczosKernel3(fy, ny, ay.weights32f);
  }
  return anyOdd(srcSize, dstSize) ? WarnCropped : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420LanczosInit);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420SuperInit)(Size2D srcSize, Size2D dstSize, ResizeYUV420Spec* pSpec) {
  if (!pSpec) return ErrNullPointer;
  if (StatusCode st = sizesFront(srcSize, dstSize)) return st;
  if (srcSize.width < dstSize.width || srcSize.height < dstSize.height) return ErrSize;
  ResizeSpec* s = specAt(pSpec);
  writeHead(s, ResizeSuper, 0, srcSize, dstSize);
  ResizeAxis &ay = s->axisY, &ax = s->axisX;
  const intptr_t ny = static_cast<intptr_t>(ay.dstPeriod) * superTaps(ay);
  const intptr_t nx = static_cast<intptr_t>(ax.dstPeriod) * superTaps(ax);
  ay.firstIndex = reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(s) + kHeaderBytes);
  ax.firstIndex = ay.firstIndex + ny;
  ay.weights32f = reinterpret_cast<float*>(alignedAt(reinterpret_cast<uint8_t*>(ax.firstIndex + nx), 32));
  ax.weights32f = reinterpret_cast<float*>(alignedAt(reinterpret_cast<uint8_t*>(ay.weights32f + ny), 32));
  for (ResizeAxis* a : {&ay, &ax}) {
    if (a->srcLen == a->dstLen) {
      a->firstIndex[0] = 0;
      a->weights32f[0] = 1.0f;
    } else {
      ownSuperKernel(a->srcPeriod, a->dstPeriod, static_cast<uint32_t>(superTaps(*a)), a->firstIndex, a->weights32f);
    }
  }
  return anyOdd(srcSize, dstSize) ? WarnCropped : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420SuperInit);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420GetBufferSize)(const ResizeYUV420Spec* pSpec, Size2D dstSize,
                                                            int32_t* pBufSize) {
  if (!pSpec || !pBufSize) return ErrNullPointer;
  if (dstSize.width == 0 || dstSize.height == 0) return WarnNothingDone;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  if (dstSize.width < 2 || dstSize.height < 2) return ErrSize;
  const int32_t ew = even(dstSize.width), eh = even(dstSize.height);
  const int64_t w = ew < s->axisX.dstLen ? ew : s->axisX.dstLen;
  const int64_t h = eh < s->axisY.dstLen ? eh : s->axisY.dstLen;
  const int64_t base = 4 * (a32(w) + a32(h));
  int64_t size = base;
  const int32_t interp = s->interpolation;
  if (interp == ResizeLanczos) {
    if (s->radiusX == 2) size = base + 4 * ((4 * w + 127) & ~int64_t{31});
    else if (s->radiusX == 3) size = base + 4 * ((6 * w + 191) & ~int64_t{31});
    else return ErrMode;
  } else if (interp == ResizeSuper) {
    const ResizeAxis &ax = s->axisX, &ay = s->axisY;
    const uint32_t pc = static_cast<uint32_t>(ax.dstPeriod), rest = static_cast<uint32_t>(w) % pc;
    const uint64_t periods = static_cast<uint64_t>(w) / pc + (rest == 0 ? 0 : rest == 1 ? 1 : 2);
    const uint64_t spanned = static_cast<uint64_t>(static_cast<uint32_t>(ax.srcPeriod)) * periods;
    const uint64_t m = spanned < static_cast<uint32_t>(ax.srcLen) ? spanned : static_cast<uint32_t>(ax.srcLen);
    // Row pointers are pointer-wide: the 4 bytes a pointer of ia32, 8 of x86-64.
    size = base + static_cast<int64_t>(sizeof(void*)) * ay.dstPeriod +
           8 * static_cast<int64_t>(ay.dstPeriod) * a32(static_cast<int64_t>(m));
  } else if (interp == 0 || interp == 1 || interp == 2 || interp == 6) {
    return ErrMode;
  }
  if (size >= kLimit) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(size + 64);
  if ((dstSize.width & 1) || (dstSize.height & 1) || dstSize.width > s->axisX.dstLen ||
      dstSize.height > s->axisY.dstLen)
    return WarnCropped;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420GetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420GetBorderSize)(const ResizeYUV420Spec* pSpec, BorderSize* pBorderSize) {
  if (!pSpec || !pBorderSize) return ErrNullPointer;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  pBorderSize->left = s->borderLeft;
  pBorderSize->top = s->borderTop;
  pBorderSize->right = s->borderRight;
  pBorderSize->bottom = s->borderBottom;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420GetBorderSize);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420GetSrcOffset)(const ResizeYUV420Spec* pSpec, Point2D dstOffset,
                                                           Point2D* pSrcOffset) {
  if (!pSpec || !pSrcOffset) return ErrNullPointer;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  const int32_t x = dstOffset.x, y = dstOffset.y;
  if (x < 0 || y < 0 || x >= s->axisX.dstLen || y >= s->axisY.dstLen) return ErrOutOfRange;
  if (x & 1) return ErrChromaAlign;
  if (y & 1) return ErrChromaAlign;
  const bool sup = s->interpolation == ResizeSuper;
  pSrcOffset->x = even(sup ? superFirst(s->axisX, x) : lanczosFirst(s->axisX, x));
  pSrcOffset->y = even(sup ? superFirst(s->axisY, y) : lanczosFirst(s->axisY, y));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420GetSrcOffset);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420GetSrcRoi)(const ResizeYUV420Spec* pSpec, Point2D dstRoiOffset,
                                                        Size2D dstRoiSize, Point2D* pSrcRoiOffset,
                                                        Size2D* pSrcRoiSize) {
  if (!pSpec || !pSrcRoiOffset || !pSrcRoiSize) return ErrNullPointer;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != kTag) return ErrSpecMismatch;
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  const int32_t x = dstRoiOffset.x, y = dstRoiOffset.y;
  if (x < 0 || y < 0 || x >= ax.dstLen || y >= ay.dstLen) return ErrOutOfRange;
  if (dstRoiSize.width < 2 || dstRoiSize.height < 2) return ErrSize;
  if ((x & 1) || (y & 1)) return ErrChromaAlign;
  const int32_t w = dstRoiSize.width > ax.dstLen - x ? ax.dstLen - x : dstRoiSize.width;
  const int32_t h = dstRoiSize.height > ay.dstLen - y ? ay.dstLen - y : dstRoiSize.height;
  int32_t x0, y0, W, H;
  if (s->interpolation == ResizeSuper) {
    x0 = superFirst(ax, x);
    y0 = superFirst(ay, y);
    W = superSpan(ax, x + w, x0);
    H = superSpan(ay, y + h, y0);
  } else {
    x0 = lanczosFirst(ax, x);
    y0 = lanczosFirst(ay, y);
    W = ax.firstIndex[x + w - 1] - x0 + 1;
    H = ay.firstIndex[y + h - 1] - y0 + 1;
  }
  pSrcRoiOffset->x = even(x0);
  pSrcRoiOffset->y = even(y0);
  pSrcRoiSize->width = even(x0 + W + 1) - even(x0);
  pSrcRoiSize->height = even(y0 + H + 1) - even(y0);
  if (dstRoiSize.width > ax.dstLen || dstRoiSize.height > ay.dstLen) return WarnCropped;
  if ((dstRoiSize.width & 1) || (dstRoiSize.height & 1)) return WarnCropped;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420GetSrcRoi);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420Lanczos_8u_P2R)(const Wyq8u* pSrcY, int32_t srcYStep, const Wyq8u* pSrcUV,
                                                             int32_t srcUVStep, Wyq8u* pDstY, int32_t dstYStep,
                                                             Wyq8u* pDstUV, int32_t dstUVStep, Point2D dstOffset,
                                                             Size2D dstSize, BorderWord border,
                                                             const Wyq8u* pBorderValue, const ResizeYUV420Spec* pSpec,
                                                             Wyq8u* pBuffer) {
  (void)pBorderValue;
  const void* ptrs[] = {pSrcY, pSrcUV, pDstY, pDstUV, pSpec, pBuffer};
  const ResizeSpec* s = nullptr;
  if (StatusCode st = processFront(ptrs, 6, dstOffset, dstSize, &s, ResizeLanczos)) return st;
  if (border < 0 || border >= 256 || (border != BorderAllInMem && border != BorderRepl)) return ErrBorder;
  Plane luma, chroma;
  planes(s, dstOffset, dstSize, pSrcY, srcYStep, pSrcUV, srcUVStep, pDstY, dstYStep, pDstUV, dstUVStep, &luma,
         &chroma);
  ownResizeYUV420Lanczos<1>(s, luma, border, pBuffer);
  ownResizeYUV420Lanczos<2>(s, chroma, border, pBuffer);
  return processResult(s, dstSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420Lanczos_8u_P2R);

extern "C" StatusCode WYQ_FN(wyqiResizeYUV420Super_8u_P2R)(const Wyq8u* pSrcY, int32_t srcYStep, const Wyq8u* pSrcUV,
                                                           int32_t srcUVStep, Wyq8u* pDstY, int32_t dstYStep,
                                                           Wyq8u* pDstUV, int32_t dstUVStep, Point2D dstOffset,
                                                           Size2D dstSize, const ResizeYUV420Spec* pSpec,
                                                           Wyq8u* pBuffer) {
  const void* ptrs[] = {pSrcY, pSrcUV, pDstY, pDstUV, pSpec, pBuffer};
  const ResizeSpec* s = nullptr;
  if (StatusCode st = processFront(ptrs, 6, dstOffset, dstSize, &s, ResizeSuper)) return st;
  Plane luma, chroma;
  planes(s, dstOffset, dstSize, pSrcY, srcYStep, pSrcUV, srcUVStep, pDstY, dstYStep, pDstUV, dstUVStep, &luma,
         &chroma);
  ownResizeYUV420Super<1>(s, luma, pBuffer);
  ownResizeYUV420Super<2>(s, chroma, pBuffer);
  return processResult(s, dstSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeYUV420Super_8u_P2R);
