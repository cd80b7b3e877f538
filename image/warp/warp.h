// The warp family's shared layer: the spec record and its sub-records, the quadrangle and polygon
// geometry, the transform helpers, and the workers behind the exported size, initialisation and
// query functions. The affine, bilinear and perspective warp drivers build on this header.
//
// Layout. The record keeps its documented field order with each arch's natural layout (pointers of the
// arch's width), so its size R differs between ia32 and x86-64; `tag` is always the first 32-bit word.
// The caller's block may lie at any address: the record starts at the first 8-byte boundary at or after
// the block, and every reported spec size counts kSpecRecordBytes = sizeof(WarpSpec) + 8 for the record
// with that slack. Tables follow the record in the same block and the record holds their absolute
// addresses, so a spec is valid only where it was initialised.
#ifndef WYQ_IMAGE_WARP_WARP_H
#define WYQ_IMAGE_WARP_WARP_H

#include <stddef.h>
#include <stdint.h>

#include "image/image.h"

// One row's covered destination columns, both inclusive.
struct WarpRowSpan {
  int32_t xFirst;
  int32_t xLast;
};

// Identity with an integer shift: the destination rectangle that receives source pixels and the shifts.
struct WarpRightAngle {
  int32_t dstX0, dstY0, dstX1, dstY1;
  int32_t angle;  // 360 for the identity; the processing side also knows 90, 180 and 270
  int32_t m00, m01, m10, m11;
  int32_t shiftX, shiftY;          // destination = source + shift
  int32_t backShiftX, backShiftY;  // source = destination + backShift
  int32_t srcXMax, srcYMax;
};

// One axis of the shift/scale fast path: destination coordinate i reads source position
// u = (i - shift) * invScale.
struct WarpSimpleAxis {
  double invScale;
  double shift;
  int32_t dstFirst;
  int32_t dstLast;
  int32_t srcLength;
  int32_t* indexTable;
  float* weightTable;  // cubic: 4 weights per entry; linear: 1 fraction per entry
  int32_t leadOutside;
  int32_t trailOutside;
};

struct WarpSimpleSpec {
  WarpSimpleAxis rowAxis;
  WarpSimpleAxis colAxis;
  int32_t dstX0, dstY0, dstX1, dstY1;  // the tables' rectangle, inclusive
};

struct WarpSpec {
  int32_t tag;
  int32_t srcWidth, srcHeight;
  int32_t srcRoiX, srcRoiY, srcRoiWidth, srcRoiHeight;
  int32_t dstWidth, dstHeight;
  int32_t direction;
  int32_t transformKind;  // 0 affine, 1 perspective
  int32_t dataType;
  int32_t interpolation;
  double inverseCoeffs[9];  // destination to source, row-major
  int32_t edgeRowFirst, edgeRowLast;
  int32_t innerRowFirst, innerRowLast;
  int32_t smoothEdge;
  double cubicB, cubicC;
  int32_t borderType;
  double borderValue[4];
  int32_t numChannels;
  WarpRowSpan* edgeSpans;
  WarpRowSpan* innerSpans;
  int32_t initStatus;
  WarpSimpleSpec* simpleSpec;
  WarpRightAngle* rightAngle;
  double srcQuad[4][2];
  int32_t srcQuadOrientation;
};

static_assert(offsetof(WarpSpec, tag) == 0, "tag is the first word");
static_assert(sizeof(WarpSpec) % alignof(WarpSimpleSpec) == 0, "sub-spec behind 8-byte span tables stays aligned");

WYQ_NS_BEGIN
namespace image {
namespace warp {

constexpr int32_t kTagWarp = 0x4B617394, kTagWarpL = 0x4B617395;
constexpr int32_t kTagWarpQuad = 0x4B617396, kTagWarpQuadL = 0x4B617397;
constexpr int32_t kMaxSide = 0x1FFFFFF;  // largest image width or height
constexpr int64_t kSpecRecordBytes = static_cast<int64_t>(sizeof(WarpSpec)) + 8;
constexpr int64_t kSizeLimit = 0x7FFFFFFF;  // a reported size must stay below this

// The record inside a caller block (first 8-byte boundary at or after it).
inline WarpSpec* specIn(void* block) {
  const uintptr_t a = (reinterpret_cast<uintptr_t>(block) + 7) & ~uintptr_t{7};
  return reinterpret_cast<WarpSpec*>(a);
}
inline const WarpSpec* specIn(const void* block) { return specIn(const_cast<void*>(block)); }

inline bool finite(double x) { return ((__builtin_bit_cast(uint64_t, x) >> 52) & 0x7FF) != 0x7FF; }
bool allFinite(const double* v, int n);

// ---- quadrangle and polygon geometry ----
// Polygon arrays handed to the clipper hold at least kClipCap points; no pass writes past them.
constexpr int32_t kClipCap = 13;

// 1 (positive cross products), 0 (negative), -4 (mixed signs), -5 (a zero product).
int32_t ownpi_CheckQuad(const double q[4][2]);
void ownpi_GetQuadrangleBound(const double q[4][2], double bound[2][2]);
void ownpi_WarpAffineRect(const double c[2][3], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]);
void ownpi_WarpAffineRectFP(const double c[2][3], double x0, double y0, double x1, double y1, double q[4][2]);
void ownpi_GetAffineTransform(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double q[4][2], double c[2][3],
                              int32_t* orientation, int32_t forward);
// One clipping pass from in to out; in holds count + 1 points (the pass appends in[0] behind the last),
// out at most cap points.
void ownpi_ClipUpper(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap);
void ownpi_ClipLower(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap);
void ownpi_ClipLeft(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap);
void ownpi_ClipRight(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap);
// v and w hold cap points each (kClipCap by default); the result stands in v.
void ownpi_ClipPolygon(double v[][2], double w[][2], int32_t* count, double xMin, double yMin, double xMax,
                       double yMax, int32_t cap = kClipCap);
// Spans of a convex polygon, one entry per row from ceil(min y) to floor(max y).
void ownpi_FindPerimeter(const double v[][2], int32_t count, int32_t orientation, WarpRowSpan* rows);
// 1 when rows are covered (table filled when given), else 0; yTop and yBottom written once clipped.
// *finiteOut (when given) becomes 0 when a clipped vertex is not finite; the function then returns 0.
int32_t ownpi_ClipQuad(const double q[4][2], int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax,
                       int32_t orientation, WarpRowSpan* rows, int32_t* yTop, int32_t* yBottom,
                       int32_t* finiteOut = nullptr);
// Rows and spans of an already clipped polygon (count >= 1): 1 when covered; the table filled when given.
int32_t polygonRows(double v[][2], int32_t count, int32_t orientation, WarpRowSpan* rows, int32_t* yTop,
                    int32_t* yBottom);

// ---- transforms ----
int32_t ownpi_GetAffineTransformInverse(const double c[2][3], double inv[2][3]);
void ownpi_GetAffineTransformQ(const double a[4][2], const double b[4][2], double c[2][3], int32_t* orientation);
void ownpi_WarpBilinearRect(const double c[2][4], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]);
void ownpi_GetBilinearTransform(double X0, double Y0, double X1, double Y1, const double q[4][2], double c[2][4],
                                int32_t* orientation);
void ownpi_WarpPerspectiveRect(const double c[3][3], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]);
void ownpi_GetPerspectiveTransform(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double q[4][2],
                                   double c[3][3], int32_t* orientation, int32_t forward);
// The projective map taking the rectangle with corner (x0, y0) and reciprocal sides rW, rH onto q.
void rectToQuad(const double q[4][2], double x0, double y0, double rW, double rH, double c[3][3]);
void ownpi_GetPerspectiveTransformQ(const double a[4][2], const double b[4][2], double c[3][3],
                                    int32_t* orientation);
// One point; extended-precision sums rounded once.
void ownpi_WarpAffineTransform(const double* c, double x, double y, double* xo, double* yo);
void ownpi_WarpPerspectiveTransform(const double* c, double x, double y, double* xo, double* yo);
// Cross product at vertex 3 positive: the orientation flag the span builder takes.
int32_t quadOrientation(const double q[4][2]);

// Corner mappings with the corners as doubles (exact for any 64-bit rectangle of the _L forms).
void affineQuadOf(const double c[2][3], double x0, double y0, double x1, double y1, double q[4][2]);
void bilinearQuadOf(const double c[2][4], double x0, double y0, double x1, double y1, double q[4][2]);
void perspectiveQuadOf(const double c[3][3], double x0, double y0, double x1, double y1, double q[4][2]);

// ---- shift/scale fast path (forward coefficients F = [sx, 0, tx; 0, sy, ty]) ----
// The cubic weights are the resize family's builders (image/resize/cubic.h).
int32_t ownpi_CheckResizeCall(int32_t dataType, const double* F, int32_t interpolation);
// Rectangles as left, top, right, bottom (inclusive); 1 when non-empty (written), else 0.
int32_t ownpi_getWarpSimpleRect_Mem(int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y, int32_t width,
                                    int32_t height, const double* F, int32_t interpolation, int32_t border,
                                    int32_t out[4]);
int32_t ownpi_getWarpSimpleRectInside(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                      int32_t bottom, const double* F, int32_t interpolation, int32_t out[4]);
int32_t ownpi_getWarpSimpleRectOutside(double boxLeft, double boxTop, double boxRight, double boxBottom, int32_t left,
                                       int32_t top, int32_t right, int32_t bottom, const double* F,
                                       int32_t interpolation, int32_t out[4]);
// Sub-spec bytes and scratch bytes, each with 64 of slack.
StatusCode ownpi_WarpSimpleGetSize(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom, int32_t interpolation, int32_t dataType, int64_t* specBytes,
                                   int64_t* scratchBytes);
StatusCode ownpi_WarpSimpleGetBufferSize(int64_t width, int64_t height, int32_t interpolation, int32_t dataType,
                                         int32_t channels, int64_t* bytes);
// Table builders of one axis (index and fraction per destination coordinate): the cubic one clamps to
// [lo, hi]; the linear one also counts the entries outside [innerLo, innerHi] when innerLo >= 0.
void buildCubicAxis(WarpSimpleAxis& a, float* frac, int32_t lo, int32_t hi);
void buildLinearAxis(WarpSimpleAxis& a, float* frac, int32_t lo, int32_t hi, int32_t innerLo, int32_t innerHi);
// Sets flush-to-zero with underflow masked while it runs and restores those bits afterwards.
StatusCode ownpi_WarpSimpleCubicInit(int32_t srcWidth, int32_t srcHeight, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom, const double* F, int32_t dataType, int32_t border, float B,
                                     float C, WarpSimpleSpec* s, uint8_t* scratch);
StatusCode ownpi_WarpSimpleLinearInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                      int32_t left, int32_t top, int32_t right, int32_t bottom, const double* F,
                                      int32_t dataType, int32_t border, int32_t, int32_t, int32_t, int32_t,
                                      WarpSimpleSpec* s);

// ---- affine spec workers (the tag is the only difference of the _L forms) ----
StatusCode owniWarpAffineGetSize_L(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                   int32_t dataType, const double* coeffs, int32_t interpolation, int32_t direction,
                                   int32_t border, int64_t* specSize, int64_t* initSize);
StatusCode owniWarpAffineInit_L(int32_t interpolation, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                                int32_t dstHeight, int32_t dataType, const double* coeffs, int32_t direction,
                                int32_t numChannels, double B, double C, int32_t border, const double* borderValue,
                                int32_t smoothEdge, int32_t tag, void* block, uint8_t* initBuf);
StatusCode owniWarpGetBufferSize_L(const WarpSpec* spec, int64_t width, int64_t height, int64_t* size);

// ---- quadrangle spec workers ----
StatusCode owniWarpQuadGetSize_L(int32_t srcWidth, int32_t srcHeight, const double srcQuad[4][2], int32_t dstWidth,
                                 int32_t dstHeight, const double dstQuad[4][2], int32_t kind, int32_t dataType,
                                 int32_t interpolation, int32_t border, int64_t* specSize, int64_t* initSize);
StatusCode owniWarpQuadInit_L(int32_t interpolation, int32_t srcWidth, int32_t srcHeight, const double srcQuad[4][2],
                              int32_t dstWidth, int32_t dstHeight, const double dstQuad[4][2], int32_t kind,
                              int32_t dataType, int32_t numChannels, double B, double C, int32_t border,
                              const double* borderValue, int32_t smoothEdge, int32_t tag, void* block,
                              uint8_t* initBuf);

// ---- query workers ----
StatusCode owniGetAffineSrcRoi_L(int64_t srcWidth, int64_t srcHeight, const double c[2][3], int32_t direction,
                                 int64_t offX, int64_t offY, int64_t width, int64_t height, int64_t out[4]);

}  // namespace warp
}  // namespace image
WYQ_NS_END

#endif
