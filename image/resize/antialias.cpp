// Antialiasing resize: the linear, cubic and Lanczos spec builders, the tile driver that clips a tile,
// splits it into border strips and an inner block and lays out the work buffer, and the exported
// initialisations and tile entries with their checks in order.
#include "image/resize/antialias.h"
#include "frame/fpenv.h"
#include "signal/math/scalar_math.h"

// Resamples image tiles with windows that widen when an axis shrinks. An initialisation call must
// come first: it writes radii, index tables and weights for the whole destination into one
// caller-owned spec block. A tile entry then reads that spec as const, checks its own arguments
// against it and hands over to driveAA, which writes to the destination and to the work buffer.
// Plain and _L calls stamp and expect different tags, so a spec must be used with the entry family
// that built it.
WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

enum class Filter { Linear, Cubic, Lanczos };

// Radius and scale of one axis: k source pixels at 1:1 and above, ceil(k·src/dst) when reducing, where
// the window is stretched by src/dst and its weights scaled by dst/src.
struct AxisFilter {
  // Half the window: each destination pixel has 2·radius taps, running from index - radius + 1 to
  // index + radius.
  int32_t radius;
  double scale;
};
// Called once per axis, so one image can be reduced in x and enlarged in y with different radii.
// Cubic 100 to 40 gives up = 0.4 and ratio = 2.5, so wide = 5.0, radius 5 (10 taps) and scale 0.4.
// Linear 5 to 4 gives ratio 1.25 and radius 2. Lobes count only for Lanczos.
AxisFilter axisFilter(Filter f, int32_t lobes, int32_t src, int32_t dst) {
  const double up = static_cast<double>(dst) / static_cast<double>(src);
  const int32_t k = f == Filter::Linear ? 1 : f == Filter::Cubic ? 2 : lobes;
  // Equal sizes give up = 1.0 and take this exit too, keeping the unstretched window.
  if (!(up < 1.0)) return {k, 1.0};
  const double ratio = static_cast<double>(src) / static_cast<double>(dst);
  const double wide = f == Filter::Linear ? ratio : f == Filter::Cubic ? ratio * 2.0 : static_cast<double>(lobes) * ratio;
  return {static_cast<int32_t>(wyqsCeilOne(wide)), up};
}

void weightsOf(Filter f, float B, float C, int32_t lobes, const double* fr, int32_t count, float* w, int32_t r,
               double scale) {
  const uint32_t n = static_cast<uint32_t>(count);
  switch (f) {
    case Filter::Linear: ownLinearKernelAA(fr, n, w, r, scale); break;
    case Filter::Cubic: ownCubicKernelAA(fr, B, C, n, w, r, scale); break;
    // Lanczos lands here. Any lobe count other than 2 picks the three-lobe kernel, which is why
    // the initialisations let only 2 and 3 through.
    default:
      if (lobes == 2) ownLanczos2KernelAA(fr, n, w, r, scale);
      else ownLanczos3KernelAA(fr, n, w, r, scale);
      break;
  }
}

// Writes the whole spec; the caller has checked the arguments. The linear builder runs with flush-to-zero
// and the underflow mask set and puts those bits and the underflow flag back as it found them.
StatusCode buildAA(Filter f, int32_t sw, int32_t sh, int32_t dw, int32_t dh, float B, float C, int32_t lobes,
                   int32_t tag, void* pSpec, void* pInitBuf) {
  // The saved word is used again only in the linear branch at the end. A return added between the
  // two branches would leave the caller's thread with the changed floating-point mode.
  uint32_t saved = 0;
  if (f == Filter::Linear) {
    saved = ps_get_ssx();
    ps_set_ssx(0x8800, 0x8800);
  }
  ResizeSpec* s = specAt(pSpec);
  // Read before clearHeader and written back after it; swapping the steps would lose the value.
  const int32_t format = s->weightFormat;  // left as it was
  clearHeader(s);
  s->weightFormat = format;
  s->tag = tag;
  s->dataKind = kDataKind32f;
  // Lanczos is recorded as cubic as well, so this field can't tell the two apart. Past this point
  // the filter choice lives only in the weights and radii, which is all that the tile driver
  // needs.
  s->interpolation = f == Filter::Linear ? ResizeLinear : ResizeCubic;
  // entryAA answers ErrMode for a spec where this is zero.
  s->antialiasing = 1;
  const AxisFilter fx = axisFilter(f, lobes, sw, dw), fy = axisFilter(f, lobes, sh, dh);
  s->radiusX = fx.radius;
  s->radiusY = fy.radius;
  setAxis(s->axisY, sh, dh);
  setAxis(s->axisX, sw, dw);
  // The tables follow the header in the same block: dh row indices, dw column indices, then the
  // row weights and the column weights, each weight table starting on a 32-byte boundary. With dh
  // = 3 and dw = 5 the column indices start 12 bytes after the header and end at byte 32. The spec
  // stores absolute pointers to these tables, so a byte copy of it would still point into the
  // first block.
  s->axisY.firstIndex = reinterpret_cast<int32_t*>(s + 1);
  s->axisX.firstIndex = s->axisY.firstIndex + dh;
  // The init buffer holds dh + dw doubles plus alignment slack. They carry results from the filter
  // builders to weightsOf, so the builders must run first; the finished spec keeps no pointer to
  // them.
  double* frY = alignedAt(static_cast<double*>(pInitBuf), 8);
  double* frX = frY + dh;
  ownBuildFilterAA_32f(&s->axisY, frY, fy.radius);
  ownBuildFilterAA_32f(&s->axisX, frX, fx.radius);
  s->borderLeft = s->borderRight = fx.radius;
  s->borderTop = s->borderBottom = fy.radius;
  float* wy = alignedAt(reinterpret_cast<float*>(s->axisX.firstIndex + dw), 32);
  // Each row owns 2·radiusY consecutive weights. The cast makes the product pointer-sized before
  // it can overflow 32 bits.
  float* wx = alignedAt(wy + static_cast<intptr_t>(dh) * 2 * fy.radius, 32);
  s->axisY.weights32f = wy;
  s->axisX.weights32f = wx;
  weightsOf(f, B, C, lobes, frX, dw, wx, fx.radius, fx.scale);
  weightsOf(f, B, C, lobes, frY, dh, wy, fy.radius, fy.scale);
  if (f == Filter::Linear) {
    // Radius 1 means x is not reduced, since any linear reduction rounds up to at least 2. The
    // second weight of each pair is copied into a dense array: pairs {0.75, 0.25}, {0.5, 0.5} give
    // {0.25, 0.5}. driveAA takes a non-null extraWeights as the sign to use this layout for the
    // inner block.
    if (fx.radius == 1) {
      float* second = alignedAt(wx + static_cast<intptr_t>(dw) * 2, 32);
      for (int32_t i = 0; i < dw; ++i) second[i] = wx[2 * i + 1];
      s->axisX.extraWeights = second;
    }
    // The mask 0x8810 covers the two bits changed at the start plus the underflow flag 0x0010, so
    // other status flags raised during the build stay raised.
    ps_set_ssx(saved & 0x8810, 0x8810);
  }
  return StatusOk;
}

// ---- tile driver -------------------------------------------------------------------------------------------

template <class T, int C>
StatusCode driveAA(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, int32_t x0, int32_t y0,
                   intptr_t width, intptr_t height, int32_t border, const ResizeSpec* s, uint8_t* pBuffer) {
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  // The comparison is done at pointer width, so a very large _L size is clipped before it is
  // narrowed. entryAA has ensured x0 < dstLen and y0 < dstLen, so at least one pixel remains.
  const int32_t w = static_cast<int32_t>(width > ax.dstLen - x0 ? ax.dstLen - x0 : width);
  const int32_t h = static_cast<int32_t>(height > ay.dstLen - y0 ? ay.dstLen - y0 : height);
  // The warning compares the size alone with the whole destination. With dstLen = 100, x0 = 90 and
  // width = 20 the tile is clipped to 10 columns, yet the status is StatusOk because 20 does not
  // exceed 100.
  const StatusCode done = (width > ax.dstLen || height > ay.dstLen) ? WarnCropped : StatusOk;
  // From here on steps count elements, not bytes; entryAA has checked that they divide evenly. The
  // signed cast matters for negative steps, which an unsigned sizeof would turn into huge values.
  // The src computation multiplies by sizeof(T) again because it works in bytes.
  srcStep /= static_cast<intptr_t>(sizeof(T));
  dstStep /= static_cast<intptr_t>(sizeof(T));
  const int32_t rx = s->radiusX, ry = s->radiusY, nx = 2 * rx, ny = 2 * ry;
  // pSrc points at the tile's source offset; the tables count from the image's first pixel, which may lie
  // before the caller's buffer start only in address arithmetic, never in a read.
  const T* src = advance(rowAt(pSrc, -static_cast<intptr_t>(sizeof(T)) * srcStep, srcOrigin(ay, y0)),
                         -static_cast<intptr_t>(sizeof(T)) * C * srcOrigin(ax, x0));

  uint8_t* p = alignedAt(pBuffer, 32);
  // Hands out consecutive blocks of the work buffer. It moves p by reference, so p always marks
  // the start of the space not yet handed out, and the order of the calls fixes the layout.
  auto take = [&p](intptr_t bytes) {
    uint8_t* q = p;
    p += r32(bytes);
    return q;
  };
  int32_t* xIndex = reinterpret_cast<int32_t*>(take(4 * static_cast<intptr_t>(w)));
  int32_t* yIndex = reinterpret_cast<int32_t*>(take(4 * static_cast<intptr_t>(h)));
  // Column indices become element offsets (pixel 7 with 3 channels gives 21), while row indices
  // stay in rows. Both count from the image origin, as src does.
  for (int32_t i = 0; i < w; ++i) xIndex[i] = ax.firstIndex[x0 + i] * C;
  for (int32_t j = 0; j < h; ++j) yIndex[j] = ay.firstIndex[y0 + j];
  // Weights cover the whole destination, so a tile skips y0 rows of ny weights and x0 columns of
  // nx weights.
  const float* yw = ay.weights32f + static_cast<intptr_t>(y0) * ny;
  const float* xwPairs = ax.weights32f + static_cast<intptr_t>(x0) * nx;

  // Left and top are offsets within the tile. They shift the index and weight tables, but dst must
  // already point at the block's first pixel, and src stays at the image origin.
  auto runInner = [&](T* dst, int32_t left, int32_t top, int32_t iw, int32_t ih) {
    int32_t* order = reinterpret_cast<int32_t*>(take(4 * static_cast<intptr_t>(ny + 1)));
    const intptr_t stride = r32(4 * C * static_cast<intptr_t>(iw)) / 4;
    aa::Ring ring{reinterpret_cast<float*>(p), stride, order};
    // The dense table has one weight per column, the other nx. For x0 = 10, left = 2 and rx = 1
    // the offsets are 12 floats in the first and 24 in the second.
    const float* xw = ax.extraWeights ? ax.extraWeights + x0 + left : xwPairs + static_cast<intptr_t>(left) * nx;
    aa::resizeInner<T, C>(src, dst, srcStep, dstStep, iw, ih, rx, ry, yIndex + top, xIndex + left,
                          yw + static_cast<intptr_t>(top) * ny, xw, ring);
  };

  // With all four sides in memory no tap needs clamping, so the whole tile is one inner block.
  if ((border & 0xF0) == 0xF0) {
    runInner(pDst, 0, 0, w, h);
    return done;
  }
  // With at least one side not in memory, only replication is handled. This return comes before
  // any destination pixel is written.
  if ((border & 0xF) != BorderRepl) return ErrBorder;

  // Strip depths from absolute positions, so that every tiling puts the same pixels in the strips.
  auto depth = [](bool inMem, int64_t count, int64_t before, int32_t limit) -> int32_t {
    if (inMem || before >= count) return 0;
    const int64_t d = count - before;
    return static_cast<int32_t>(d < limit ? d : limit);
  };
  aa::Strips st{};
  st.top = depth(border & BorderTopInMem, ay.leadCount, y0, h);
  st.left = depth(border & BorderLeftInMem, ax.leadCount, x0, w);
  // For the far edges the distance runs from the tile's end to the image's end: dstLen = 100, y0 =
  // 90 and h = 8 leave 2 rows, so tailCount = 4 gives a strip of 2.
  st.bottom = depth(border & BorderBottomInMem, ay.tailCount, static_cast<int64_t>(ay.dstLen) - h - y0, h);
  st.right = depth(border & BorderRightInMem, ax.tailCount, static_cast<int64_t>(ax.dstLen) - w - x0, w);
  // On small tiles opposite strips can overlap. The top and left ones keep their depth and the
  // others shrink, so no pixel is counted twice and the inner size can't go negative: h = 5 with
  // top 4 and bottom 3 leaves bottom 1.
  if (st.top + st.bottom > h) st.bottom = h - st.top;
  if (st.left + st.right > w) st.right = w - st.left;
  // The strips' work rows and per-pixel scratch lie where the ring goes; the inner block reuses them.

  // Clamped tables; a side in memory is not clamped at its own edge (its strip is empty) but the
  // opposite strip's taps may reach it when the source is shorter than the filter.
  const bool topMem = border & BorderTopInMem, bottomMem = border & BorderBottomInMem;
  const bool leftMem = border & BorderLeftInMem, rightMem = border & BorderRightInMem;
  auto clampTo = [](int32_t v, int32_t last, bool low, bool high) {
    if (low && v < 0) v = 0;
    if (high && v > last) v = last;
    return v;
  };
  // Stores the ny source rows of each strip row. With ry = 2 and index 0 the taps -1, 0, 1, 2
  // become 0, 0, 1, 2 when the low side is clamped.
  auto rowTable = [&](int32_t first, int32_t count, bool low, bool high) {
    int32_t* t = reinterpret_cast<int32_t*>(take(4 * static_cast<intptr_t>(count) * ny));
    for (int32_t j = 0; j < count; ++j)
      for (int32_t k = 0; k < ny; ++k)
        t[j * ny + k] = clampTo(yIndex[first + j] - ry + 1 + k, ay.srcLen - 1, low, high);
    return t;
  };
  // Clamps in pixels and only then multiplies by C, so it reads firstIndex rather than the already
  // scaled xIndex. With 3 channels, rx = 2 and index 0 the offsets are 0, 0, 3, 6.
  auto colTable = [&](int32_t first, int32_t count, bool low, bool high) {
    int32_t* t = reinterpret_cast<int32_t*>(take(4 * static_cast<intptr_t>(count) * nx));
    for (int32_t i = 0; i < count; ++i)
      for (int32_t k = 0; k < nx; ++k)
        t[i * nx + k] = clampTo(ax.firstIndex[x0 + first + i] - rx + 1 + k, ax.srcLen - 1, low, high) * C;
    return t;
  };
  // All four tables must be taken before borderStrips runs, because it receives whatever p points
  // at afterwards as scratch.
  st.topRows = rowTable(0, st.top, true, !bottomMem);
  st.bottomRows = rowTable(h - st.bottom, st.bottom, !topMem, true);
  st.leftCols = colTable(0, st.left, true, !rightMem);
  st.rightCols = colTable(w - st.right, st.right, !leftMem, true);

  aa::borderStrips<T, C>(src, pDst, srcStep, dstStep, w, h, rx, ry, yIndex, xIndex, yw, xwPairs,
                         ax.extraWeights ? ax.extraWeights + x0 : xwPairs, st, reinterpret_cast<float*>(p));
  // Strips may cover the whole tile (w = 5 with left 3 and right 2), which leaves no inner block
  // to run.
  const int32_t iw = w - st.left - st.right, ih = h - st.top - st.bottom;
  if (iw >= 1 && ih >= 1)
    runInner(pDst + static_cast<intptr_t>(st.top) * dstStep + static_cast<intptr_t>(st.left) * C, st.left, st.top,
             iw, ih);
  return done;
}

// ---- entry checks ------------------------------------------------------------------------------------------

template <class T, int C>
StatusCode entryAA(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, intptr_t x, intptr_t y,
                   intptr_t width, intptr_t height, BorderWord border, const ResizeSpec* pSpec, uint8_t* pBuffer,
                   int32_t tag) {
  // The order decides which status wins when several arguments are bad: a refused border is
  // reported even if pointers are null.
  if (!borderAccepted(border)) return ErrBorder;
  if (!pSrc || !pDst || !pSpec || !pBuffer) return ErrNullPointer;
  // An empty tile returns before the spec is read, so its tag is not examined. A zero in one
  // dimension also hides a negative value in the other.
  if (width == 0 || height == 0) return WarnNothingDone;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != tag) return ErrSpecMismatch;
  if (width < 0 || height < 0) return ErrSize;
  constexpr intptr_t unit = sizeof(T);
  if (srcStep % unit != 0 || dstStep % unit != 0) return ErrStep;
  // This bound is also what lets x and y be narrowed to 32 bits in the call below. Width and
  // height have no upper bound here because driveAA clips them.
  if (x < 0 || y < 0 || x >= s->axisX.dstLen || y >= s->axisY.dstLen) return ErrOutOfRange;
  if (s->antialiasing == 0) return ErrMode;
  return driveAA<T, C>(pSrc, srcStep, pDst, dstStep, static_cast<int32_t>(x), static_cast<int32_t>(y), width, height,
                       border, s, pBuffer);
}

// ---- initialisation checks ---------------------------------------------------------------------------------

template <class I>
StatusCode initFront(const void* pSpec, const void* pInitBuf, I sw, I sh, I dw, I dh) {
  if (!pSpec || !pInitBuf) return ErrNullPointer;
  // Zero is tested before negative, so sizes 0 and -5 together give WarnNothingDone, not ErrSize.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  return StatusOk;
}
// The element type is only validated, never stored: weights are built as floats whatever it is.
// The size limit must be checked before n32 narrows the values.
StatusCode frontL(int32_t dataType, const Size2D_L& a, const Size2D_L& b) {
  if (dataType != Elem8u && dataType != Elem16u && dataType != Elem16s && dataType != Elem32f) return ErrDataType;
  if (a.width > kLimitL || a.height > kLimitL || b.width > kLimitL || b.height > kLimitL) return ErrSizeOverflow;
  return StatusOk;
}
int32_t n32(intptr_t v) { return static_cast<int32_t>(v); }

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingLinearInit)(Size2D srcSize, Size2D dstSize, ResizeSpec* pSpec,
                                                              Wyq8u* pInitBuf) {
  // Any nonzero status ends the call, warnings included, so WarnNothingDone means that the spec
  // was not written.
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  return buildAA(Filter::Linear, srcSize.width, srcSize.height, dstSize.width, dstSize.height, 0.0f, 0.0f, 0,
                 TagResize, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingLinearInit);

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingCubicInit)(Size2D srcSize, Size2D dstSize, float valueB,
                                                             float valueC, ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  // B and C go to the cubic kernel as given and shape the weights; tile calls do not take them
  // again.
  return buildAA(Filter::Cubic, srcSize.width, srcSize.height, dstSize.width, dstSize.height, valueB, valueC, 0,
                 TagResize, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingCubicInit);

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingLanczosInit)(Size2D srcSize, Size2D dstSize, int32_t numLobes,
                                                               ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  // Tested after the sizes, so a zero size with a bad lobe count still returns WarnNothingDone.
  if (numLobes != 2 && numLobes != 3) return ErrMode;
  return buildAA(Filter::Lanczos, srcSize.width, srcSize.height, dstSize.width, dstSize.height, 0.0f, 0.0f, numLobes,
                 TagResize, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingLanczosInit);

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingLinearInit_L)(Size2D_L srcSize, Size2D_L dstSize,
                                                                ElemType dataType, ResizeSpec* pSpec,
                                                                Wyq8u* pInitBuf) {
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  if (StatusCode st = frontL(dataType, srcSize, dstSize)) return st;
  // Same builder as the plain variant, but the TagResizeL stamp ties the spec to the _L tile
  // entries.
  return buildAA(Filter::Linear, n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                 0.0f, 0.0f, 0, TagResizeL, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingLinearInit_L);

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingCubicInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                               float valueB, float valueC, ResizeSpec* pSpec,
                                                               Wyq8u* pInitBuf) {
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  if (StatusCode st = frontL(dataType, srcSize, dstSize)) return st;
  return buildAA(Filter::Cubic, n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                 valueB, valueC, 0, TagResizeL, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingCubicInit_L);

extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasingLanczosInit_L)(Size2D_L srcSize, Size2D_L dstSize,
                                                                 ElemType dataType, int32_t numLobes,
                                                                 ResizeSpec* pSpec, Wyq8u* pInitBuf) {
  if (StatusCode st = initFront(pSpec, pInitBuf, srcSize.width, srcSize.height, dstSize.width, dstSize.height))
    return st;
  // Comes before frontL, so a bad lobe count is reported ahead of a bad element type or an
  // oversized image.
  if (numLobes != 2 && numLobes != 3) return ErrMode;
  if (StatusCode st = frontL(dataType, srcSize, dstSize)) return st;
  return buildAA(Filter::Lanczos, n32(srcSize.width), n32(srcSize.height), n32(dstSize.width), n32(dstSize.height),
                 0.0f, 0.0f, numLobes, TagResizeL, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasingLanczosInit_L);

// T is pasted into the exported name and the Wyq pixel type, U is the matching C++ type for the
// templates. Each use defines a plain entry with 32-bit steps and an _L entry with pointer-sized
// ones, differing otherwise in the tag they demand. pBorderValue is ignored, as driveAA works only
// with replicated or in-memory borders.
#define WYQ_RESIZE_AA_ENTRIES(T, U, C)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasing_##T##_C##C##R)(                                          \
      const Wyq##T* pSrc, int32_t srcStep, Wyq##T* pDst, int32_t dstStep, Point2D dstOffset, Size2D dstSize,   \
      BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec, Wyq8u* pBuffer) {                \
    (void)pBorderValue;                                                                                        \
    return entryAA<U, C>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width, dstSize.height, \
                         border, pSpec, pBuffer, TagResize);                                                   \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasing_##T##_C##C##R);                                                   \
  extern "C" StatusCode WYQ_FN(wyqiResizeAntialiasing_##T##_C##C##R_L)(                                        \
      const Wyq##T* pSrc, intptr_t srcStep, Wyq##T* pDst, intptr_t dstStep, Point2D_L dstOffset,               \
      Size2D_L dstSize, BorderWord border, const Wyq##T* pBorderValue, const ResizeSpec* pSpec,                \
      Wyq8u* pBuffer) {                                                                                        \
    (void)pBorderValue;                                                                                        \
    return entryAA<U, C>(pSrc, srcStep, pDst, dstStep, dstOffset.x, dstOffset.y, dstSize.width, dstSize.height, \
                         border, pSpec, pBuffer, TagResizeL);                                                  \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiResizeAntialiasing_##T##_C##C##R_L);
#define WYQ_RESIZE_AA_TYPE(T, U) \
  WYQ_RESIZE_AA_ENTRIES(T, U, 1) WYQ_RESIZE_AA_ENTRIES(T, U, 3) WYQ_RESIZE_AA_ENTRIES(T, U, 4)
// Four pixel types, three channel counts and two size variants make 24 exported entries.
WYQ_RESIZE_AA_TYPE(8u, uint8_t)
WYQ_RESIZE_AA_TYPE(16u, uint16_t)
WYQ_RESIZE_AA_TYPE(16s, int16_t)
WYQ_RESIZE_AA_TYPE(32f, float)
