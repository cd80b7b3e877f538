// The resize spec every interpolation shares: the record and where it lies, the axis tables, the size,
// border, offset and region queries, and the argument frame of the tile entries.
//
// Layout. The spec starts at the first 64-byte boundary at or after the caller's pointer. Its header is
// 33 words on ia32 (132 bytes, table addresses 4 bytes wide); x86-64 keeps the order with 8-byte table
// addresses (176 bytes), and its size query reports 64 bytes more than ia32's so that every table still
// ends inside the block at any start offset. The tables follow the header in the same block and the header
// holds their absolute addresses: a spec is valid only where it was initialised.
#ifndef WYQ_IMAGE_RESIZE_RESIZE_H
#define WYQ_IMAGE_RESIZE_RESIZE_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"

// One axis of a spec (rows: heights, columns: widths).
struct ResizeAxis {
  int32_t srcLen;
  int32_t dstLen;
  int32_t srcPeriod;  // srcLen / gcd(srcLen, dstLen)
  int32_t dstPeriod;  // dstLen / gcd(srcLen, dstLen)
  int32_t* firstIndex;
  float* weights32f;
  double* weights64f;
  int16_t* weightsQ14;
  float* extraWeights;
  int32_t leadCount;  // leading positions whose first tap lies before source index 0
  int32_t tailCount;  // trailing positions whose last tap lies past source index srcLen - 1
};

struct ResizeSpec {
  int32_t tag;
  int32_t dataKind;  // 7 fixed-point linear, 13 single-precision family, 19 double-precision linear
  int32_t interpolation;
  int32_t radiusX;
  int32_t radiusY;
  int32_t antialiasing;
  int32_t borderLeft;
  int32_t borderTop;
  int32_t borderRight;
  int32_t borderBottom;
  ResizeAxis axisY;
  ResizeAxis axisX;
  int32_t weightFormat;  // 1 14-bit fixed-point tables, 2 floating-point tables
};

#if defined(__x86_64__)
static_assert(sizeof(ResizeAxis) == 64 && sizeof(ResizeSpec) == 176, "x86-64 spec header");
#else
static_assert(sizeof(ResizeAxis) == 44 && sizeof(ResizeSpec) == 132, "ia32 spec header: 33 words");
static_assert(offsetof(ResizeSpec, axisY) == 40 && offsetof(ResizeSpec, axisX) == 84 &&
                  offsetof(ResizeSpec, weightFormat) == 128,
              "ia32 spec header offsets");
#endif

WYQ_NS_BEGIN
namespace image {
namespace resize {

constexpr int32_t kDataKindQ14 = 7;
constexpr int32_t kDataKind32f = 13;
constexpr int32_t kDataKind64f = 19;
constexpr int32_t kLimitL = 0x1FFFFFF;            // largest side of the _L forms
constexpr int64_t kSizeLimit = 0x7FFFFFFF;        // reported sizes stay below this
constexpr int32_t kHeaderBytes = sizeof(ResizeSpec);
// What x86-64 adds to each spec size: its header is 44 bytes longer, and the 64-byte slack of the ia32
// sizes is already spent on alignment.
constexpr int64_t kSpecExtra = sizeof(void*) == 8 ? 64 : 0;

inline uintptr_t roundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }
inline int64_t r32(int64_t n) { return (n + 31) & ~int64_t{31}; }
template <class T>
inline T* alignedAt(T* p, uintptr_t a) {
  return reinterpret_cast<T*>(roundUp(reinterpret_cast<uintptr_t>(p), a));
}
inline ResizeSpec* specAt(void* p) { return reinterpret_cast<ResizeSpec*>(alignedAt(static_cast<uint8_t*>(p), 64)); }
inline const ResizeSpec* specAt(const void* p) {
  return reinterpret_cast<const ResizeSpec*>(alignedAt(static_cast<const uint8_t*>(p), 64));
}

// Euclid's algorithm on the lengths as unsigned values.
inline uint32_t gcdOf(uint32_t a, uint32_t b) {
  while (b != 0) {
    const uint32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}
inline void setAxis(ResizeAxis& a, int32_t src, int32_t dst) {
  const int32_t g = static_cast<int32_t>(gcdOf(static_cast<uint32_t>(src), static_cast<uint32_t>(dst)));
  a.srcLen = src;
  a.dstLen = dst;
  a.srcPeriod = src / g;
  a.dstPeriod = dst / g;
}
// Source-to-destination ratio of an axis, the periods read as unsigned values, the quotient formed first.
inline double axisRatio(const ResizeAxis& a) {
  return static_cast<double>(static_cast<uint32_t>(a.srcPeriod)) / static_cast<double>(static_cast<uint32_t>(a.dstPeriod));
}
// Source origin of a tile starting at destination position d (any interpolation but super-sampling): the
// one expression that the offset query and the drivers share, so that pSrc and the tile tables agree.
int32_t srcOrigin(const ResizeAxis& a, int32_t d);
// Super-sampling taps per destination position of one period.
inline int32_t superTaps(const ResizeAxis& a) {
  const uint32_t s = static_cast<uint32_t>(a.srcPeriod), d = static_cast<uint32_t>(a.dstPeriod);
  const uint32_t m = s % d;
  return static_cast<int32_t>(s / d + (m == 0 ? 0 : m == 1 ? 1 : 2));
}
// Clears the whole header (all 33 words on ia32): every word an initialisation does not set is 0.
void clearHeader(ResizeSpec* s);

// ---- internal queries (sizes written only on success) ---------------------------------------------------

StatusCode owniResizeGetSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                             int32_t dataType, int32_t interpolation, int32_t antialiasing, int32_t* pSpecSize,
                             int32_t* pInitBufSize);
StatusCode owniResizeGetBufferSize(const ResizeSpec* s, int32_t tileWidth, int32_t tileHeight, int32_t numChannels,
                                   int32_t* pBufSize);
StatusCode owniResizeGetBorderSize(const ResizeSpec* s, BorderSize* pBorderSize);
StatusCode owniResizeGetSrcOffset(const ResizeSpec* s, int32_t x, int32_t y, int32_t* pX, int32_t* pY);
StatusCode owniResizeGetSrcRoi(const ResizeSpec* s, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight);

// ---- axis tables ----------------------------------------------------------------------------------------
// Each maps destination position i to x = (i + 0.5) * ratio - 0.5, stores floor(x) in axis->firstIndex
// and the fraction (or its 14-bit weight) in the given table, and counts the lead and tail positions of
// half-width h. They read srcLen, dstLen, the periods and the index address of the axis.

void ownBuildFilter_32f(ResizeAxis* axis, float* fractions, int32_t halfWidth);
// halfWidth 1 … 4; any other writes only zero counts.
void ownBuildFilter_64f(ResizeAxis* axis, double* fractions, int32_t halfWidth);
// halfWidth 1 only (any other writes only zero counts); pairLayout 1 stores (16384 - w, w) per position.
void ownBuildFilter_32f_Q14(ResizeAxis* axis, int16_t* weights, int32_t halfWidth, int32_t pairLayout);
void ownBuildFilterAA_32f(ResizeAxis* axis, double* fractions, int32_t halfWidth);
// The chroma plane of half the length uses the first half of the table; the tail count covers both.
void ownBuildFilterYUV420_32f(ResizeAxis* axis, float* fractions, int32_t halfWidth);

// ---- initialisations (the caller has checked the sizes) -------------------------------------------------

StatusCode owniResizeNearestInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                 int32_t dataType, int32_t tag, void* pSpec);
StatusCode owniResizeLinearInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                int32_t dataType, int32_t tag, void* pSpec);
StatusCode owniResizeLinearInitFast(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                    int32_t dataType, int32_t tag, void* pSpec);

// ---- exact 2 x 2 means of 16-bit images ------------------------------------------------------------------
// Destination row i from the source rows at src + 2i and 2i + 1 steps (bytes); width is the source elements
// per row (twice the destination elements); each element the mean of its channel's four samples, ties to
// even whatever the rounding mode.
void ownSS1_21_special_16u(const uint16_t* src, intptr_t srcStep, int32_t width, uint16_t* dst, intptr_t dstStep,
                           uint32_t rows);
void ownSS3_21_special_16u(const uint16_t* src, intptr_t srcStep, int32_t width, uint16_t* dst, intptr_t dstStep,
                           uint32_t rows);
void ownSS4_21_special_16u(const uint16_t* src, intptr_t srcStep, int32_t width, uint16_t* dst, intptr_t dstStep,
                           uint32_t rows);
void ownSS1_21_special_16s(const int16_t* src, intptr_t srcStep, int32_t width, int16_t* dst, intptr_t dstStep,
                           uint32_t rows);
void ownSS3_21_special_16s(const int16_t* src, intptr_t srcStep, int32_t width, int16_t* dst, intptr_t dstStep,
                           uint32_t rows);
void ownSS4_21_special_16s(const int16_t* src, intptr_t srcStep, int32_t width, int16_t* dst, intptr_t dstStep,
                           uint32_t rows);

// The 14-bit linear resize of 8u images at exactly 2:1 on both axes: every weight is 8192, so a row value is
// (a + b) * 32 exactly and a destination element ((t0 + t1) * 8192 + 2^19) >> 20, the sum s of the four
// samples as (s + 2) >> 2. Destination row i from the source rows at src + 2i and 2i + 1 steps (bytes); out
// is the destination pixels per row; C = 1, 3, 4.
template <int C>
void linearHalf8u(const uint8_t* src, intptr_t srcStep, int32_t out, uint8_t* dst, intptr_t dstStep, int32_t rows);

// ---- the tile-entry frame -------------------------------------------------------------------------------

// Element class of an entry: which spec kinds it runs and which step granularity it needs.
enum class Elem { U8, U16, S16, F32, F64 };
inline bool acceptsKind(Elem e, int32_t kind) {
  switch (e) {
    case Elem::U8: return kind == kDataKindQ14 || kind == kDataKind32f;
    case Elem::F64: return kind == kDataKind64f;
    default: return kind == kDataKind32f;
  }
}
inline intptr_t stepUnit(Elem e) {
  switch (e) {
    case Elem::U8: return 1;
    case Elem::U16: case Elem::S16: return 2;
    case Elem::F32: return 4;
    default: return 8;
  }
}
inline bool borderAccepted(int32_t border) {
  return border >= 0 && border < 256 && (border == BorderAllInMem || (border & 0xF) == BorderRepl);
}

// A tile request after the frame's checks: the clipped tile and the status the entry returns when the
// driver succeeds.
struct Tile {
  int32_t x, y, width, height;
  StatusCode ok;  // StatusOk, or WarnCropped for a tile larger than the destination
};

// The 14-bit linear resize of an 8u tile (the entry's checks done) when every weight it uses is 0: each
// destination pixel the source pixel at its first taps, which is what the formulas give there. False,
// having written nothing, for other weights. C = 1, 3, 4.
template <int C>
bool linearPick8u(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const Tile& t,
                  const ResizeSpec* s);

// Steps 1 to 10 of every tile entry; StatusOk fills `tile` (clipped) for step 11.
inline StatusCode checkTile(bool withBorder, int32_t border, bool pointersOk, intptr_t width, intptr_t height,
                            const void* pSpec, int32_t tag, Elem elem, intptr_t srcStep, intptr_t dstStep,
                            intptr_t x, intptr_t y, int32_t interpolation, Tile* tile) {
  if (withBorder && !borderAccepted(border)) return ErrBorder;
  if (!pointersOk) return ErrNullPointer;
  if (width == 0 || height == 0) return WarnNothingDone;
  const ResizeSpec* s = specAt(pSpec);
  if (s->tag != tag) return ErrSpecMismatch;
  if (!acceptsKind(elem, s->dataKind)) return ErrSpecMismatch;
  if (width < 0 || height < 0) return ErrSize;
  const intptr_t unit = stepUnit(elem);
  if (srcStep % unit != 0 || dstStep % unit != 0) return ErrStep;
  if (x < 0 || y < 0 || x >= s->axisX.dstLen || y >= s->axisY.dstLen) return ErrOutOfRange;
  if (s->antialiasing != 0) return ErrMode;
  if (s->interpolation != interpolation) return ErrSpecMismatch;
  const intptr_t restX = s->axisX.dstLen - x, restY = s->axisY.dstLen - y;
  tile->x = static_cast<int32_t>(x);
  tile->y = static_cast<int32_t>(y);
  tile->width = static_cast<int32_t>(width < restX ? width : restX);
  tile->height = static_cast<int32_t>(height < restY ? height : restY);
  tile->ok = (width > s->axisX.dstLen || height > s->axisY.dstLen) ? WarnCropped : StatusOk;
  return StatusOk;
}
// Step 12: the driver's status, or WarnCropped in its place.
inline StatusCode tileResult(const Tile& t, StatusCode driver) { return driver == StatusOk ? t.ok : driver; }

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
