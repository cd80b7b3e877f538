// The resize size, work-buffer, border, source-offset and source-region queries: the internal ones every
// interpolation's spec goes through, and their exported forms (plain, _L and double precision) with the
// checks in their order.
#include "image/resize/resize.h"
#include "signal/math/scalar_math.h"

// Answers the questions a caller asks around a resize: how large the spec, init and work buffers
// must be, what border is stored, and which source pixels feed a destination tile. Exported
// functions check their arguments through a shared front for their kind, then hand over to the
// owni functions, which do the arithmetic and repeat few of those checks. Size queries work from
// dimensions alone, while the other queries read an already initialised ResizeSpec and leave it
// unchanged. Byte counts are summed in 64 bits and compared with kSizeLimit before they are
// narrowed.
WYQ_NS_BEGIN
namespace image {
namespace resize {

// Scales in double and floors, so the result is the source pixel at or before the scaled position:
// with a ratio of 2.5, destination pixel 3 maps to 7.5 and gives 7.
int32_t srcOrigin(const ResizeAxis& a, int32_t d) {
  return static_cast<int32_t>(wyqsFloorOne(static_cast<double>(d) * axisRatio(a)));
}

// Zeroes sizeof(ResizeSpec) bytes and no more, so data laid out after the struct keeps its
// contents. It also wipes the tag and the table pointers, hence it has to run before any field is
// filled in.
void clearHeader(ResizeSpec* s) { __builtin_memset(s, 0, sizeof(ResizeSpec)); }

namespace {

// Filters the raw interpolation value. 0 passes here and is turned down later by owniResizeGetSize
// with ErrMode, whereas a value missing from this list gives ErrInterpolation.
bool interpKnown(int32_t i) { return i == 0 || i == 1 || i == 2 || i == 6 || i == 8 || i == 16; }

// Super-sampling table entries of one axis: destination period times taps.
int64_t superEntries(int32_t src, int32_t dst) {
  // A zeroed local axis is enough here, because only the period and the tap count are wanted; no
  // spec exists yet when sizes are queried.
  ResizeAxis a{};
  setAxis(a, src, dst);
  // One factor is widened first so that the product is formed in 64 bits.
  return static_cast<int64_t>(a.dstPeriod) * superTaps(a);
}

// Common exit of the size query. It adds kSpecExtra to the spec size, writes both outputs and
// passes on the caller's status, which may be a warning.
StatusCode report(int64_t spec, int64_t init, StatusCode ok, int32_t* pSpecSize, int32_t* pInitBufSize) {
  spec += kSpecExtra;
  // Runs before the casts to int32_t, and a size equal to the limit is refused as well. On
  // overflow neither output is written.
  if (spec >= kSizeLimit || init >= kSizeLimit) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(spec);
  *pInitBufSize = static_cast<int32_t>(init);
  return ok;
}

}  // namespace

// Picks a byte formula by data type, interpolation and antialiasing. The modes refused here give
// ErrMode before the source size is looked at, and all errors leave the outputs untouched.
// Dimensions must already be positive, since the ratio and the axis periods are derived from them.
StatusCode owniResizeGetSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                             int32_t dataType, int32_t interpolation, int32_t antialiasing, int32_t* pSpecSize,
                             int32_t* pInitBufSize) {
  // 64-bit copies keep products such as 4 * W * J out of 32-bit arithmetic.
  const int64_t W = dstWidth, H = dstHeight;
  // Both axes are rounded separately before adding, so S can exceed r32(W + H).
  const int64_t S = r32(W) + r32(H);
  // Double precision is settled first and has a single supported mode, linear without
  // antialiasing; anything else is ErrMode even when the source is also too small.
  if (dataType == kDataKind64f) {
    if (antialiasing != 0 || interpolation != ResizeLinear) return ErrMode;
    if (srcWidth < 2 || srcHeight < 2) return ErrSize;
    return report(12 * S + 256, 64, StatusOk, pSpecSize, pInitBufSize);
  }
  if (interpolation == 0) return ErrMode;
  const bool aa = antialiasing != 0;
  // Nearest has no minimum source size, so a 1-pixel side is accepted. Antialiasing changes
  // nothing but the status: the sizes are still delivered, with a warning.
  if (interpolation == ResizeNearest)
    return report(4 * S + 260, 64, aa ? WarnAntialiasIgnored : StatusOk, pSpecSize, pInitBufSize);
  if (interpolation == ResizeSuper) {
    // Super-sampling only shrinks or keeps a side; enlarging either one is an error. Equal sizes
    // pass.
    if (srcWidth < dstWidth || srcHeight < dstHeight) return ErrSize;
    // The tables cover one destination period instead of the whole side, so their size depends on
    // how far the source and destination lengths reduce against each other.
    const int64_t X = superEntries(srcWidth, dstWidth), Y = superEntries(srcHeight, dstHeight);
    return report(4 * (X + Y + r32(X) + r32(Y)) + 260, 64, aa ? WarnAntialiasIgnored : StatusOk, pSpecSize,
                  pInitBufSize);
  }
  // Linear needs two source pixels on each side and the remaining modes four; a 3-pixel side
  // therefore works with linear but gives ErrSize with cubic.
  const int32_t minSrc = interpolation == ResizeLinear ? 2 : 4;
  if (srcWidth < minSrc || srcHeight < minSrc) return ErrSize;
  if (aa) {
    // Taps per position: n at most 1:1, else 2 * ceil(n * ratio).
    const int64_t n = interpolation == ResizeLinear ? 2 : interpolation == ResizeCubic ? 4 : 6;
    // Going past 1:1 makes the count jump, not grow smoothly. For linear, n is 2: at ratio 1 there
    // are 2 taps, at 1.25 the product 2.5 rounds up to 3 and gives 6. Cubic from 100 to 40 pixels
    // has ratio 2.5 and gives 2 * 10 = 20.
    auto taps = [n](int32_t src, int32_t dst) -> int64_t {
      const double ratio = static_cast<double>(src) / static_cast<double>(dst);
      if (ratio <= 1.0) return n;
      return 2 * static_cast<int64_t>(wyqsCeilOne(static_cast<double>(n) * ratio));
    };
    const int64_t J = taps(srcWidth, dstWidth), K = taps(srcHeight, dstHeight);
    // Every destination position has its own weights at four bytes each, W * J for columns and H *
    // K for rows, on top of the per-position part in S.
    int64_t spec = 4 * S + r32(4 * W * J) + r32(4 * H * K) + 260;
    // Extra room is added for columns only, and only when the width is not reduced; the height has
    // no counterpart.
    if (interpolation == ResizeLinear && srcWidth <= dstWidth) spec += r32(4 * W);
    return report(spec, 8 * S + 64, StatusOk, pSpecSize, pInitBufSize);
  }
  if (interpolation == ResizeLinear) return report(8 * S + 260, 64, StatusOk, pSpecSize, pInitBufSize);
  // Cubic and the last mode below need an init buffer that grows with the destination, 4 * S + 64,
  // unlike the flat 64 bytes of plain linear.
  if (interpolation == ResizeCubic)
    return report(4 * S + 4 * r32(4 * W + 96) + 4 * r32(4 * H + 96) + 260, 4 * S + 64, StatusOk, pSpecSize,
                  pInitBufSize);
  return report(4 * S + 4 * r32(6 * W + 160) + 4 * r32(6 * H + 160) + 260, 4 * S + 64, StatusOk, pSpecSize,
                pInitBufSize);
}

// Work-buffer size for tiles up to the given size. The spec must be initialised, as the axis
// periods, radii and edge counts are read from it.
StatusCode owniResizeGetBufferSize(const ResizeSpec* s, int32_t tileWidth, int32_t tileHeight, int32_t numChannels,
                                   int32_t* pBufSize) {
  // No tile is larger than the destination, so bigger requests are sized as the full destination
  // and reported with WarnCropped at the end.
  const int64_t wc = tileWidth < s->axisX.dstLen ? tileWidth : s->axisX.dstLen;
  const int64_t hc = tileHeight < s->axisY.dstLen ? tileHeight : s->axisY.dstLen;
  const int64_t c = numChannels;
  int64_t size;
  if (s->dataKind == kDataKind64f) {
    if (s->interpolation != ResizeLinear) return ErrMode;
    size = 4 * (r32(hc) + r32(wc)) + 8 * c * r32(2 * wc + 32) + 64;
  } else {
    const int32_t interp = s->interpolation;
    if (interp == 0) return ErrMode;
    size = r32(4 * hc) + r32(4 * wc) + 64;
    if (interp == ResizeSuper) {
      // Source columns of the widest tile, in single precision as the driver sizes its rows.
      const float t = static_cast<float>(s->axisX.srcPeriod) * static_cast<float>(wc) /
                          static_cast<float>(s->axisX.dstPeriod) +
                      3.0f;
      // The cast truncates, so the added 3 leaves spare columns. With periods 5 to 2 and a 4-pixel
      // tile, 5 * 4 / 2 + 3 gives 13 source columns.
      int64_t u = static_cast<int64_t>(t);
      // The margin can run past the image: for 25 source and 10 destination pixels, a full-width
      // tile computes 28 and is cut to 25.
      if (u > s->axisX.srcLen) u = s->axisX.srcLen;
      // At most one vertical period of rows is budgeted, fewer for a shorter tile. Each row counts
      // one unit plus c * r32(u) units, at four bytes a unit.
      const int64_t m = tileHeight < s->axisY.dstPeriod ? tileHeight : s->axisY.dstPeriod;
      size += 4 * m * (1 + c * r32(u)) + 64;
    } else if (interp != ResizeNearest) {
      const int64_t rx = s->radiusX, ry = s->radiusY;
      // Room for 2 * ry intermediate rows of the tile's width. Antialiasing adds one more such
      // row, along with space for the leading and trailing positions of both axes.
      size += 2 * ry * r32(4 * c * wc);
      if (s->antialiasing != 0)
        size += r32(8 * ry + 4) + r32(8 * s->axisX.leadCount * rx) + r32(8 * s->axisX.tailCount * rx) +
                r32(8 * s->axisY.leadCount * ry) + r32(8 * s->axisY.tailCount * ry) + r32(4 * c * wc);
    }
  }
  // Returns before the output is written, so what the caller then sees depends on the wrapper: the
  // 8u and 64f forms have stored 0 beforehand, the _L form leaves its output alone.
  if (size >= kSizeLimit) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(size);
  return (tileWidth > s->axisX.dstLen || tileHeight > s->axisY.dstLen) ? WarnCropped : StatusOk;
}

// Copies the border stored in the spec; nothing is computed, and the result is the same for any
// tile.
StatusCode owniResizeGetBorderSize(const ResizeSpec* s, BorderSize* b) {
  b->left = s->borderLeft;
  b->top = s->borderTop;
  b->right = s->borderRight;
  b->bottom = s->borderBottom;
  return StatusOk;
}

namespace {
// First source pixel for destination index d, which must lie in 0 … dstLen − 1. Super-sampling
// looks it up in a one-period table and shifts by whole periods: with periods 5 to 2, d = 5 gives
// 5 * 2 plus the first entry of phase 1, so an entry of 2 yields 12.
int32_t offsetOn(const ResizeSpec* s, const ResizeAxis& a, int32_t d) {
  if (s->interpolation == ResizeSuper) {
    const int32_t dp = a.dstPeriod;
    return a.srcPeriod * (d / dp) + a.firstIndex[(d % dp) * superTaps(a)];
  }
  return srcOrigin(a, d);
}
// Number of source pixels from offset up to the last one used before destination index end, which
// is exclusive. end must be at least 1, because the entry before it is read.
int32_t spanOn(const ResizeSpec* s, const ResizeAxis& a, int32_t end, int32_t offset) {
  if (s->interpolation == ResizeSuper) {
    const int32_t dp = a.dstPeriod, m = end % dp;
    // The entry just before phase m is the last tap of phase m − 1, the phase of pixel end − 1.
    // When end falls on a period boundary the period's last source pixel serves instead: periods 5
    // to 2 with end = 4 and offset 0 give 5 * 1 + 4 − 0 + 1 = 10.
    const int32_t last = m != 0 ? a.firstIndex[m * superTaps(a) - 1] : a.srcPeriod - 1;
    return a.srcPeriod * ((end - 1) / dp) + last - offset + 1;
  }
  // A region reaching the destination's end takes all the remaining source. Elsewhere it stops at
  // the table entry of the last destination pixel, with no filter radius added.
  if (end == a.dstLen) return a.srcLen - offset;
  return a.firstIndex[end - 1] - offset + 1;
}
}  // namespace

// Performs no range check of its own; offsetQuery has done that before calling.
StatusCode owniResizeGetSrcOffset(const ResizeSpec* s, int32_t x, int32_t y, int32_t* pX, int32_t* pY) {
  *pX = offsetOn(s, s->axisX, x);
  *pY = offsetOn(s, s->axisY, y);
  return StatusOk;
}

StatusCode owniResizeGetSrcRoi(const ResizeSpec* s, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight) {
  // Compares with the space left instead of forming x + width, which could overflow when
  // narrowSide has passed INT32_MAX. With dstLen 100 and x = 10, such a width becomes 90.
  const int32_t w = width > s->axisX.dstLen - x ? s->axisX.dstLen - x : width;
  const int32_t h = height > s->axisY.dstLen - y ? s->axisY.dstLen - y : height;
  const int32_t ox = offsetOn(s, s->axisX, x), oy = offsetOn(s, s->axisY, y);
  *pX = ox;
  *pY = oy;
  *pWidth = spanOn(s, s->axisX, x + w, ox);
  *pHeight = spanOn(s, s->axisY, y + h, oy);
  // The warning depends on the requested size alone. With dstLen 100, x = 60 and width 50, the
  // region is trimmed to 40 columns yet the status is StatusOk.
  return (width > s->axisX.dstLen || height > s->axisY.dstLen) ? WarnCropped : StatusOk;
}

// ---- the exported forms ---------------------------------------------------------------------------------

namespace {

// Shared by the int32_t and intptr_t forms. Zero is tested before negative, so a size of 0 by −5
// yields WarnNothingDone, not ErrSize; that status too ends the query without writing the outputs.
template <class I>
StatusCode sizeFront(I sw, I sh, I dw, I dh, int32_t interpolation) {
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return WarnNothingDone;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0) return ErrSize;
  if (!interpKnown(interpolation)) return ErrInterpolation;
  return StatusOk;
}

bool tagIs(const ResizeSpec* s, int32_t tag) { return s->tag == tag; }
// The double-precision queries accept only plain double-precision specs.
bool double64(const ResizeSpec* s) { return s->tag == TagResize && s->dataKind == kDataKind64f; }

// The order decides which status wins. A zero side returns before the spec is read, and a negative
// side is reported only once spec and channel count have passed, so −1 with 2 channels gives
// ErrChannels.
template <class I>
StatusCode bufferFront(const void* pSpec, const void* out, I w, I h, int32_t numChannels, bool specOk(const ResizeSpec*)) {
  if (!pSpec || !out) return ErrNullPointer;
  if (w == 0 || h == 0) return WarnNothingDone;
  if (!specOk(specAt(pSpec))) return ErrSpecMismatch;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannels;
  if (w < 0 || h < 0) return ErrSize;
  return StatusOk;
}

// Tests the tag alone, so a plain double-precision spec passes too; double64 is the narrower
// check.
bool plainTag(const ResizeSpec* s) { return tagIs(s, TagResize); }
bool longTag(const ResizeSpec* s) { return tagIs(s, TagResizeL); }

// The tile size as the internal query takes it: sides beyond the destination only widen the tile to it.
int32_t narrowSide(intptr_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// Validates, then computes into ox and oy. out is the caller's result pointer and is only tested
// for null; the caller stores the result once the status is known.
StatusCode offsetQuery(const void* pSpec, const void* out, intptr_t x, intptr_t y, bool specOk(const ResizeSpec*),
                       int32_t* ox, int32_t* oy) {
  if (!pSpec || !out) return ErrNullPointer;
  const ResizeSpec* s = specAt(pSpec);
  if (!specOk(s)) return ErrSpecMismatch;
  // Coordinates are compared at full pointer width, so after this test they fit the int32_t casts
  // below.
  if (x < 0 || y < 0 || x >= s->axisX.dstLen || y >= s->axisY.dstLen) return ErrOutOfRange;
  return owniResizeGetSrcOffset(s, static_cast<int32_t>(x), static_cast<int32_t>(y), ox, oy);
}

// Region counterpart of offsetQuery, filling out with x, y, width and height. An empty region is
// ErrSize here, and that is decided before the spec is read.
StatusCode roiQuery(const void* pSpec, const void* o1, const void* o2, intptr_t x, intptr_t y, intptr_t w,
                    intptr_t h, bool specOk(const ResizeSpec*), int32_t out[4]) {
  if (!pSpec || !o1 || !o2) return ErrNullPointer;
  if (w <= 0 || h <= 0) return ErrSize;
  const ResizeSpec* s = specAt(pSpec);
  if (!specOk(s)) return ErrSpecMismatch;
  if (x < 0 || y < 0 || x >= s->axisX.dstLen || y >= s->axisY.dstLen) return ErrOutOfRange;
  // The origin is already bounded by the destination, but the size may be arbitrarily large, so it
  // is saturated instead of cast.
  return owniResizeGetSrcRoi(s, static_cast<int32_t>(x), static_cast<int32_t>(y), narrowSide(w), narrowSide(h),
                             &out[0], &out[1], &out[2], &out[3]);
}

}  // namespace
}  // namespace resize
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::resize;

extern "C" StatusCode WYQ_FN(wyqiResizeGetSize_8u)(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation,
                                                   int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  // Any nonzero status stops here, warnings included, so a zero side leaves both outputs as they
  // were.
  if (StatusCode st = sizeFront(srcSize.width, srcSize.height, dstSize.width, dstSize.height, interpolation)) return st;
  return owniResizeGetSize(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem8u, interpolation,
                           antialiasing, pSpecSize, pInitBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeGetSize_64f)(Size2D srcSize, Size2D dstSize, ResizeInterp interpolation,
                                                    int32_t antialiasing, int32_t* pSpecSize, int32_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  if (StatusCode st = sizeFront(srcSize.width, srcSize.height, dstSize.width, dstSize.height, interpolation)) return st;
  return owniResizeGetSize(srcSize.width, srcSize.height, dstSize.width, dstSize.height, Elem64f, interpolation,
                           antialiasing, pSpecSize, pInitBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSize_64f);

extern "C" StatusCode WYQ_FN(wyqiResizeGetSize_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                  ResizeInterp interpolation, int32_t antialiasing,
                                                  intptr_t* pSpecSize, intptr_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  if (StatusCode st = sizeFront(srcSize.width, srcSize.height, dstSize.width, dstSize.height, interpolation)) return st;
  // Double precision with another interpolation than linear is ErrDataType in this form; the 64f
  // form reports ErrMode for it.
  const bool typeOk = dataType == Elem8u || dataType == Elem16u || dataType == Elem16s || dataType == Elem32f ||
                      (dataType == Elem64f && interpolation == ResizeLinear);
  if (!typeOk) return ErrDataType;
  // Has to precede the int32_t casts below, which would otherwise cut off the high bits of a large
  // side.
  if (srcSize.width > kLimitL || srcSize.height > kLimitL || dstSize.width > kLimitL || dstSize.height > kLimitL)
    return ErrSizeOverflow;
  if (dataType == Elem64f && antialiasing != 0) return ErrMode;
  // The internal query writes int32_t, so its results go through locals before being widened to
  // intptr_t.
  int32_t spec = 0, init = 0;
  const StatusCode st = owniResizeGetSize(static_cast<int32_t>(srcSize.width), static_cast<int32_t>(srcSize.height),
                                          static_cast<int32_t>(dstSize.width), static_cast<int32_t>(dstSize.height),
                                          dataType, interpolation, antialiasing, &spec, &init);
  // Only a negative status withholds the sizes; any other status is returned together with them.
  if (st < 0) return st;
  *pSpecSize = spec;
  *pInitBufSize = init;
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSize_L);

extern "C" StatusCode WYQ_FN(wyqiResizeGetBufferSize_8u)(const ResizeSpec* pSpec, Size2D dstSize, int32_t numChannels,
                                                         int32_t* pBufSize) {
  if (StatusCode st = bufferFront(pSpec, pBufSize, dstSize.width, dstSize.height, numChannels, plainTag)) return st;
  *pBufSize = 0;
  return owniResizeGetBufferSize(specAt(pSpec), dstSize.width, dstSize.height, numChannels, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetBufferSize_8u);

extern "C" StatusCode WYQ_FN(wyqiResizeGetBufferSize_64f)(const ResizeSpec* pSpec, Size2D dstSize,
                                                          int32_t numChannels, int32_t* pBufSize) {
  if (StatusCode st = bufferFront(pSpec, pBufSize, dstSize.width, dstSize.height, numChannels, double64)) return st;
  *pBufSize = 0;
  return owniResizeGetBufferSize(specAt(pSpec), dstSize.width, dstSize.height, numChannels, pBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetBufferSize_64f);

extern "C" StatusCode WYQ_FN(wyqiResizeGetBufferSize_L)(const ResizeSpec* pSpec, Size2D_L dstSize, int32_t numChannels,
                                                        intptr_t* pBufSize) {
  if (StatusCode st = bufferFront(pSpec, pBufSize, dstSize.width, dstSize.height, numChannels, longTag)) return st;
  int32_t size = 0;
  // Sides above INT32_MAX are saturated, which loses nothing because the internal query limits
  // them to the destination anyway.
  const StatusCode st =
      owniResizeGetBufferSize(specAt(pSpec), narrowSide(dstSize.width), narrowSide(dstSize.height), numChannels, &size);
  if (st < 0) return st;
  *pBufSize = size;
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetBufferSize_L);

// Generates one border query for each spec kind. OK is the predicate that decides which specs the
// entry point accepts, and the pointers are tested before it dereferences the spec.
#define WYQ_RESIZE_BORDER_QUERY(NAME, OK)                                                      \
  extern "C" StatusCode WYQ_FN(NAME)(const ResizeSpec* pSpec, BorderSize* pBorderSize) {       \
    if (!pSpec || !pBorderSize) return ErrNullPointer;                                         \
    if (!OK(specAt(pSpec))) return ErrSpecMismatch;                                            \
    return owniResizeGetBorderSize(specAt(pSpec), pBorderSize);                                \
  }                                                                                            \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_RESIZE_BORDER_QUERY(wyqiResizeGetBorderSize_8u, plainTag)
WYQ_RESIZE_BORDER_QUERY(wyqiResizeGetBorderSize_64f, double64)
WYQ_RESIZE_BORDER_QUERY(wyqiResizeGetBorderSize_L, longTag)

#define WYQ_RESIZE_OFFSET_QUERY(NAME, OK)                                                            \
  extern "C" StatusCode WYQ_FN(NAME)(const ResizeSpec* pSpec, Point2D dstOffset, Point2D* pSrcOffset) { \
    int32_t x, y;                                                                                    \
    const StatusCode st = offsetQuery(pSpec, pSrcOffset, dstOffset.x, dstOffset.y, OK, &x, &y);      \
    if (st < 0) return st;                                                                           \
    *pSrcOffset = Point2D{x, y};                                                                     \
    return st;                                                                                       \
  }                                                                                                  \
  WYQ_CHECK_SIGNATURE(NAME);
WYQ_RESIZE_OFFSET_QUERY(wyqiResizeGetSrcOffset_8u, plainTag)
WYQ_RESIZE_OFFSET_QUERY(wyqiResizeGetSrcOffset_64f, double64)

extern "C" StatusCode WYQ_FN(wyqiResizeGetSrcOffset_L)(const ResizeSpec* pSpec, Point2D_L dstOffset,
                                                       Point2D_L* pSrcOffset) {
  // Left unset until offsetQuery succeeds; they must not be read after a negative status.
  int32_t x, y;
  const StatusCode st = offsetQuery(pSpec, pSrcOffset, dstOffset.x, dstOffset.y, longTag, &x, &y);
  if (st < 0) return st;
  *pSrcOffset = Point2D_L{x, y};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSrcOffset_L);

extern "C" StatusCode WYQ_FN(wyqiResizeGetSrcRoi_8u)(const ResizeSpec* pSpec, Rect2D dstRoi, Point2D* pSrcOffset,
                                                     Size2D* pSrcSize) {
  // Holds x, y, width and height in that order, and is filled only when roiQuery does not fail.
  int32_t r[4];
  const StatusCode st =
      roiQuery(pSpec, pSrcOffset, pSrcSize, dstRoi.x, dstRoi.y, dstRoi.width, dstRoi.height, plainTag, r);
  if (st < 0) return st;
  *pSrcOffset = Point2D{r[0], r[1]};
  *pSrcSize = Size2D{r[2], r[3]};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSrcRoi_8u);

// Takes the region as separate offset and size, but runs the same checks as the rectangle forms,
// with double64 as the spec test.
extern "C" StatusCode WYQ_FN(wyqiResizeGetSrcRoi_64f)(const ResizeSpec* pSpec, Point2D dstRoiOffset, Size2D dstRoiSize,
                                                      Point2D* pSrcRoiOffset, Size2D* pSrcRoiSize) {
  int32_t r[4];
  const StatusCode st = roiQuery(pSpec, pSrcRoiOffset, pSrcRoiSize, dstRoiOffset.x, dstRoiOffset.y, dstRoiSize.width,
                                 dstRoiSize.height, double64, r);
  if (st < 0) return st;
  *pSrcRoiOffset = Point2D{r[0], r[1]};
  *pSrcRoiSize = Size2D{r[2], r[3]};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSrcRoi_64f);

extern "C" StatusCode WYQ_FN(wyqiResizeGetSrcRoi_L)(const ResizeSpec* pSpec, Rect2D_L dstRoi, Point2D_L* pSrcOffset,
                                                    Size2D_L* pSrcSize) {
  int32_t r[4];
  const StatusCode st =
      roiQuery(pSpec, pSrcOffset, pSrcSize, dstRoi.x, dstRoi.y, dstRoi.width, dstRoi.height, longTag, r);
  if (st < 0) return st;
  *pSrcOffset = Point2D_L{r[0], r[1]};
  *pSrcSize = Size2D_L{r[2], r[3]};
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiResizeGetSrcRoi_L);

// The 16u, 16s and 32f queries are the 8u ones.
WYQ_IMAGE_FORWARD(wyqiResizeGetSize_16u, wyqiResizeGetSize_8u);
// Sharing works because the size formulas single out double precision and treat all other element
// types alike.
WYQ_IMAGE_FORWARD(wyqiResizeGetSize_16s, wyqiResizeGetSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSize_32f, wyqiResizeGetSize_8u);
// The work-buffer formula likewise reads the element kind only to recognise double precision.
WYQ_IMAGE_FORWARD(wyqiResizeGetBufferSize_16u, wyqiResizeGetBufferSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetBufferSize_16s, wyqiResizeGetBufferSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetBufferSize_32f, wyqiResizeGetBufferSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetBorderSize_16u, wyqiResizeGetBorderSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetBorderSize_16s, wyqiResizeGetBorderSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetBorderSize_32f, wyqiResizeGetBorderSize_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcOffset_16u, wyqiResizeGetSrcOffset_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcOffset_16s, wyqiResizeGetSrcOffset_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcOffset_32f, wyqiResizeGetSrcOffset_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcRoi_16u, wyqiResizeGetSrcRoi_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcRoi_16s, wyqiResizeGetSrcRoi_8u);
WYQ_IMAGE_FORWARD(wyqiResizeGetSrcRoi_32f, wyqiResizeGetSrcRoi_8u);
