// The quadrangle warp spec: the transform from a source quadrangle onto a destination quadrangle
// (affine from three vertex pairs, or perspective from four), its size query and its nearest, linear and
// cubic initialisations, with the inner region and the cubic transparent edge band as row spans.
//
// A vertex, coefficient, mapped corner or clipped vertex that is not finite is ErrQuad, so the span
// builders only ever convert finite values and write the rows the size query counted.
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

// Checks a pair of quadrangles, fits the transform between them and records which destination
// pixels each row has to fill. The size query and the initialisation follow one path: argument
// checks, setup for the matrices, then the inner rows and, for cubic with word 7, the edge rows
// over the whole source. The query passes a null span table and keeps only the row range, while
// the initialisation writes the spans directly behind the spec record. Both must take the same
// branch for the same input, or the block would not fit the tables. The exported functions at the
// end forward their arguments and choose the tag.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

using PointMap = void (*)(const double*, double, double, double*, double*);

// Inclusive bounds in pixel positions, so a source 640 wide spans 0 to 639.
struct QBox {
  double x0, y0, x1, y1;
};

// Inclusive row range. The defaults describe an empty one: last - first + 1 = -2 + 1 + 1 = 0. They
// reach the spec unchanged when no row is covered.
struct Rows {
  int32_t first = -1, last = -2;
  bool covered = false;
};

// Compares bounding boxes only, so a slanted quadrangle can miss the image and still pass; the row
// clipping finds that case later. The comparisons are strict, so a box that just touches the image
// edge is not outside.
bool boxOutside(const double q[4][2], double xMax, double yMax) {
  double b[2][2];
  ownpi_GetQuadrangleBound(q, b);
  return b[0][0] > xMax || b[0][1] > yMax || b[1][0] < 0 || b[1][1] < 0;
}

bool insideBox(const double q[4][2], const QBox& r) {
  // The negated form makes a NaN count as not inside. With sw = 2 the cubic inner box runs from 1
  // to 0, so no vertex fits and the caller goes on to mappedRows.
  for (int i = 0; i < 4; ++i)
    if (!(q[i][0] >= r.x0 && q[i][0] <= r.x1 && q[i][1] >= r.y0 && q[i][1] <= r.y1)) return false;
  return true;
}

// The source quadrangle clipped to a source box, mapped by F, clipped to the destination, and its rows.
StatusCode mappedRows(const double src[4][2], const QBox& box, PointMap map, const double* F, int32_t dw, int32_t dh,
                      int32_t o, WarpRowSpan* table, Rows* out) {
  *out = Rows{};
  double v[kClipCap][2], w[kClipCap][2];
  for (int i = 0; i < 4; ++i) v[i][0] = src[i][0], v[i][1] = src[i][1];
  int32_t n = 4;
  ownpi_ClipPolygon(v, w, &n, box.x0, box.y0, box.x1, box.y1);
  // An empty intersection is not an error: out keeps its uncovered default and the callers turn
  // that into a status.
  if (n == 0) return StatusOk;
  // The inputs are passed by value, so each vertex can be overwritten in place by its mapped
  // position.
  for (int32_t i = 0; i < n; ++i) map(F, v[i][0], v[i][1], &v[i][0], &v[i][1]);
  // Must come before the second clip: a perspective map can give infinities or NaN where its
  // denominator reaches zero.
  if (!allFinite(&v[0][0], 2 * n)) return ErrQuad;
  ownpi_ClipPolygon(v, w, &n, 0, 0, dw - 1.0, dh - 1.0);
  if (n == 0) return StatusOk;
  if (!allFinite(&v[0][0], 2 * n)) return ErrQuad;
  int32_t top, bottom;
  if (polygonRows(v, n, o, table, &top, &bottom)) out->first = top, out->last = bottom, out->covered = true;
  return StatusOk;
}

// Bytes reserved for one span table. Rows 10 to 19 give 8 * 9 + 24 = 96, and an uncovered table
// still takes 24. The 64-bit sum lets the caller compare the total with its limit before
// narrowing.
int64_t rowBytes(const Rows& r) {
  const int64_t f = r.covered ? r.first : -1, l = r.covered ? r.last : -1;
  return 8 * (l - f) + 24;
}

bool typeKnown(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f || t == Elem64f; }

// The side-bit rule: a transparent word without side bits, else all four side bits.
bool sidesOk(int32_t word) { return word == 7 || (word & 0xF0) == 0xF0; }

// Border word: above 0xFF, or not 0xF0 with a kind other than 1, 6, 7, is refused; so is kind 1 where
// replicate is not accepted.
bool borderOk(int32_t word, bool replOk) {
  // The unsigned cast turns negative words into large values, so one comparison refuses them too.
  if (static_cast<uint32_t>(word) > 0xFF) return false;
  if (word == 0xF0) return true;
  // Only the kind is judged here; the side bits are left to sidesOk. 0x16 passes with kind 6 and
  // is then refused there.
  const int32_t k = word & 0xF;
  if (k == 1) return replOk;
  return k == 6 || k == 7;
}

// F maps source to destination and B maps back. Both are stored row by row; the affine case uses
// the first six elements. dst holds the caller's vertices, except that the fourth may be replaced,
// so later steps must read it instead of the argument. Warnings travel in status, while setup's
// return value carries errors only.
struct Setup {
  double F[9] = {}, B[9] = {};
  double dst[4][2];
  int32_t orientation = 0;
  StatusCode status = StatusOk;
};

// Transforms, the replaced fourth destination vertex and the orientation; ErrQuad for non-finite ones.
StatusCode setup(int32_t sw, int32_t sh, const double src[4][2], int32_t dw, int32_t dh, const double dst[4][2],
                 int32_t kind, bool needInverse, Setup* s) {
  for (int i = 0; i < 4; ++i) s->dst[i][0] = dst[i][0], s->dst[i][1] = dst[i][1];
  s->status = boxOutside(src, sw - 1.0, sh - 1.0) || boxOutside(dst, dw - 1.0, dh - 1.0) ? WarnQuadOutside : StatusOk;
  int32_t o;
  if (kind == 0) {
    double f[2][3], b[2][3];
    ownpi_GetAffineTransformQ(dst, src, f, &o);
    // Where the fitted affine transform puts the fourth source vertex. If it is the identity and
    // src[3] is (0, 10), a dst[3] of (0, 12) differs by |10 - 12| / 10 = 0.2 and is replaced by
    // (0, 10).
    const double mx = (f[0][0] * src[3][0] + f[0][2]) + f[0][1] * src[3][1];
    const double my = (f[1][0] * src[3][0] + f[1][2]) + f[1][1] * src[3][1];
    // Relative comparison to 1e-10. When the smaller magnitude is at most 1e-200 the division is
    // skipped and the larger one must itself be at most 1e-10, so 0 agrees with 1e-12. A NaN never
    // agrees; it is then copied into dst and caught by the finite check.
    auto agree = [](double m, double d) {
      const double am = m < 0 ? -m : m, ad = d < 0 ? -d : d;
      const double lo = am < ad ? am : ad, hi = am < ad ? ad : am;
      if (lo <= 1e-200) return hi <= 1e-10;
      const double r = (m - d) / m;
      return (r < 0 ? -r : r) <= 1e-10;
    };
    if (!agree(mx, dst[3][0]) || !agree(my, dst[3][1])) {
      s->dst[3][0] = mx, s->dst[3][1] = my;
      s->status = WarnNotParallelogram;
    }
    // Runs after the replacement, so the inverse is fitted to the same quadrangle that the rows
    // are built from.
    ownpi_GetAffineTransformQ(src, s->dst, b, &o);
    for (int i = 0; i < 6; ++i) s->F[i] = (&f[0][0])[i], s->B[i] = (&b[0][0])[i];
    if (!allFinite(s->F, 6) || !allFinite(s->B, 6) || !allFinite(&s->dst[0][0], 8)) return ErrQuad;
  } else {
    double f[3][3], b[3][3];
    ownpi_GetPerspectiveTransformQ(dst, src, f, &o);
    for (int i = 0; i < 9; ++i) s->F[i] = (&f[0][0])[i];
    if (!allFinite(s->F, 9)) return ErrQuad;
    // The size query works with F alone; the inverse is needed only where it is stored in the
    // spec.
    if (needInverse) {
      ownpi_GetPerspectiveTransformQ(src, dst, b, &o);
      for (int i = 0; i < 9; ++i) s->B[i] = (&b[0][0])[i];
      if (!allFinite(s->B, 9)) return ErrQuad;
    }
  }
  s->orientation = quadOrientation(s->dst);
  return StatusOk;
}

// The finite test comes first, so ownpi_CheckQuad sees only finite vertices. Only its negative
// results refuse the quadrangle.
bool quadBad(const double q[4][2]) { return !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0; }

}  // namespace

// The order of the checks decides which error is reported when several apply. Both outputs are
// written just before the final return, so an error leaves them untouched while a warning still
// delivers sizes.
StatusCode owniWarpQuadGetSize_L(int32_t sw, int32_t sh, const double src[4][2], int32_t dw, int32_t dh,
                                 const double dst[4][2], int32_t kind, int32_t dataType, int32_t interp, int32_t word,
                                 int64_t* specSize, int64_t* initSize) {
  // Replicate (0xF1) is accepted where its initialisations accept it: linear and cubic.
  if (!borderOk(word, interp == WarpLinear || interp == WarpCubic)) return ErrBorder;
  if (!specSize || !initSize || !src || !dst) return ErrNullPointer;
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return ErrSize;
  if (sw > kMaxSide || sh > kMaxSide || dw > kMaxSide || dh > kMaxSide) return ErrSizeOverflow;
  // 64f has no perspective form: kind 1 is reported as a data type error, any other nonzero kind
  // as a flag error.
  if (dataType == Elem64f) {
    if (kind == 1) return ErrDataType;
    if (kind != 0) return ErrQuadFlag;
  } else if (typeKnown(dataType)) {
    if (kind != 0 && kind != 1) return ErrQuadFlag;
  } else {
    return ErrDataType;
  }
  if (interp != WarpNearest && interp != WarpLinear && interp != WarpCubic) return ErrInterpolation;
  if (!sidesOk(word)) return ErrBorder;
  // One-pixel sides pass the range check above and are refused only here, so a bad interpolation
  // or border word is reported first.
  if (sw == 1 || sh == 1) return ErrSize;
  if (quadBad(src) || quadBad(dst)) return ErrQuad;
  Setup s;
  if (StatusCode st = setup(sw, sh, src, dw, dh, dst, kind, false, &s)) return st;
  const PointMap map = kind == 0 ? ownpi_WarpAffineTransform : ownpi_WarpPerspectiveTransform;
  const bool band = interp == WarpCubic && word == 7;
  const QBox whole{0, 0, sw - 1.0, sh - 1.0};
  // The inner region stays one pixel away from each source edge, because a cubic kernel reaches
  // past the two nearest pixels. For sw = 640 it covers 1 to 638; the edge spans cover 0 to 639.
  const QBox inner = band ? QBox{1, 1, sw - 2.0, sh - 2.0} : whole;
  Rows in, edge;
  // If no source vertex has to be clipped, the destination quadrangle itself bounds the region and
  // can be clipped directly. Otherwise the source is clipped first and its new vertices are
  // mapped.
  if (insideBox(src, inner)) {
    int32_t top, bottom, fin = 1;
    if (ownpi_ClipQuad(s.dst, 0, 0, dw - 1, dh - 1, s.orientation, nullptr, &top, &bottom, &fin))
      in.first = top, in.last = bottom, in.covered = true;
    // fin cleared by the clip is an error even when rows were found.
    if (!fin) return ErrQuad;
  } else if (StatusCode st = mappedRows(src, inner, map, s.F, dw, dh, s.orientation, nullptr, &in)) {
    return st;
  }
  StatusCode status = s.status;
  if (!in.covered) status = WarnQuadOutside;
  int64_t size = kSpecRecordBytes + rowBytes(in);
  if (band) {
    if (StatusCode st = mappedRows(src, whole, map, s.F, dw, dh, s.orientation, nullptr, &edge)) return st;
    if (!edge.covered) status = WarnQuadOutside;
    size += rowBytes(edge);
  }
  *specSize = size;
  *initSize = 64;
  return status;
}

// B and C are the cubic coefficients, not the matrix Setup::B. The block must have the size the
// query gave for the same geometry, kind, interpolation and border word. Errors found before the
// record is cleared leave the block untouched.
StatusCode owniWarpQuadInit_L(int32_t interp, int32_t sw, int32_t sh, const double src[4][2], int32_t dw, int32_t dh,
                              const double dst[4][2], int32_t kind, int32_t dataType, int32_t numChannels, double B,
                              double C, int32_t word, const double* borderValue, int32_t smoothEdge, int32_t tag,
                              void* block, uint8_t* initBuf) {
  if (!borderOk(word, interp != WarpNearest)) return ErrBorder;
  if (!src || !dst || !block) return ErrNullPointer;
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return ErrSize;
  if (sw > kMaxSide || sh > kMaxSide || dw > kMaxSide || dh > kMaxSide) return ErrSizeOverflow;
  if (!typeKnown(dataType) || (dataType == Elem64f && kind == 1)) return ErrDataType;
  if (!sidesOk(word)) return ErrBorder;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannels;
  const int32_t bk = word == 0xF0 ? 0 : (word & 0xF);
  // Smoothing is refused for replicate and constant borders, which leaves 0xF0 and the transparent
  // words.
  if (smoothEdge && (bk == 1 || bk == 6)) return ErrMode;
  if (kind != 0 && kind != 1) return ErrQuadFlag;
  if (interp == WarpCubic && !initBuf) return ErrNullPointer;
  if (sw == 1 || sh == 1) return ErrSize;
  WarpSpec* s = specIn(block);
  // Fields not assigned below rely on this: edgeSpans without a band, srcQuad without smoothing,
  // and the last three coefficients of an affine inverse.
  __builtin_memset(s, 0, sizeof(WarpSpec));
  // Every failure from here on clears the record again, so no half-filled spec remains. Spans
  // already written behind it are not cleared.
  auto fail = [s](StatusCode st) {
    __builtin_memset(s, 0, sizeof(WarpSpec));
    return st;
  };
  if (quadBad(src) || quadBad(dst)) return fail(ErrQuad);
  Setup q;
  if (StatusCode st = setup(sw, sh, src, dw, dh, dst, kind, true, &q)) return fail(st);
  const PointMap map = kind == 0 ? ownpi_WarpAffineTransform : ownpi_WarpPerspectiveTransform;
  const bool band = interp == WarpCubic && word == 7;
  const QBox whole{0, 0, sw - 1.0, sh - 1.0};
  const QBox inner = band ? QBox{1, 1, sw - 2.0, sh - 2.0} : whole;
  // The spans start right behind the record, so kSpecRecordBytes in the size query has to cover
  // everything from block up to this point.
  WarpRowSpan* innerTable = reinterpret_cast<WarpRowSpan*>(s + 1);
  Rows in, edge;
  int32_t smooth = smoothEdge;
  if (insideBox(src, inner)) {
    int32_t top, bottom, fin = 1;
    if (ownpi_ClipQuad(q.dst, 0, 0, dw - 1, dh - 1, q.orientation, innerTable, &top, &bottom, &fin))
      in.first = top, in.last = bottom, in.covered = true;
    if (!fin) return fail(ErrQuad);
  } else {
    if (StatusCode st = mappedRows(src, inner, map, q.F, dw, dh, q.orientation, innerTable, &in)) return fail(st);
    // Smoothing is kept only when the whole source quadrangle lies in the inner box; once it needs
    // clipping, the request is dropped without an error.
    smooth = 0;
  }
  StatusCode status = q.status;
  if (!in.covered) status = WarnQuadOutside;
  s->innerSpans = innerTable;
  if (band) {
    // The edge spans follow the inner rows actually written: inner rows 10 to 19 put them 10
    // entries further on, and an uncovered inner region puts them at the start.
    WarpRowSpan* edgeTable = innerTable + (in.covered ? in.last - in.first + 1 : 0);
    if (StatusCode st = mappedRows(src, whole, map, q.F, dw, dh, q.orientation, edgeTable, &edge)) return fail(st);
    s->edgeSpans = edgeTable;
    if (!edge.covered) {
      status = WarnQuadOutside;
    } else if (!in.covered) {
      // The band alone has rows to fill, so the warning set for the empty inner region is
      // withdrawn.
      status = StatusOk;
    } else {
      // Keeps the inner rows within the edge rows. The pointer moves along so that innerSpans[0]
      // still belongs to the first inner row: inner 4 to 9 with edge 5 to 9 advances it by one
      // entry. The edge table was placed earlier and does not move.
      if (edge.first > in.first) s->innerSpans += edge.first - in.first, in.first = edge.first;
      if (edge.last < in.last) in.last = edge.last;
    }
    s->edgeRowFirst = edge.first, s->edgeRowLast = edge.last;
  }
  s->srcWidth = sw, s->srcHeight = sh, s->srcRoiWidth = sw, s->srcRoiHeight = sh;
  s->dstWidth = dw, s->dstHeight = dh, s->direction = 0, s->transformKind = kind, s->dataType = dataType;
  s->interpolation = interp;
  // The spec keeps the destination-to-source matrix; F serves only for building the rows and
  // srcQuad.
  for (int i = 0; i < (kind == 0 ? 6 : 9); ++i) s->inverseCoeffs[i] = q.B[i];
  s->innerRowFirst = in.first, s->innerRowLast = in.last;
  s->smoothEdge = smooth;
  s->cubicB = interp == WarpCubic ? B : 0.0, s->cubicC = interp == WarpCubic ? C : 0.0;
  s->borderType = word;
  s->numChannels = numChannels;
  // The constant value is kept so that a 0xF6 spec fills with what the caller gave (null gives 0).
  if (bk == 6 && borderValue)
    for (int i = 0; i < numChannels; ++i) s->borderValue[i] = borderValue[i];
  if (smooth) {
    // Uses the extent of the full source image, not the caller's quadrangle. The cast relies on F
    // being stored row by row.
    if (kind == 0) affineQuadOf(reinterpret_cast<const double(*)[3]>(q.F), 0, 0, sw - 1.0, sh - 1.0, s->srcQuad);
    else perspectiveQuadOf(reinterpret_cast<const double(*)[3]>(q.F), 0, 0, sw - 1.0, sh - 1.0, s->srcQuad);
    s->srcQuadOrientation = quadOrientation(s->srcQuad);
  }
  // Only the outside warning is remembered in the spec; WarnNotParallelogram is returned to the
  // caller but not stored.
  s->initStatus = status == WarnQuadOutside ? WarnQuadOutside : 0;
  s->tag = tag;
  return status;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

extern "C" StatusCode WYQ_FN(wyqiWarpQuadGetSize)(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize,
                                                  const double dstQuad[4][2], int32_t transform, ElemType dataType,
                                                  WarpInterp interpolation, BorderWord borderType, int32_t* pSpecSize,
                                                  int32_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  int64_t spec = 0, init = 0;
  const StatusCode st = owniWarpQuadGetSize_L(srcSize.width, srcSize.height, srcQuad, dstSize.width, dstSize.height,
                                              dstQuad, transform, dataType, interpolation, borderType, &spec, &init);
  // Only negative codes stop here, so warnings still deliver the sizes.
  if (st < 0) return st;
  // Tested on the 64-bit values, before the casts could lose bits.
  if (spec >= kSizeLimit || init >= kSizeLimit) return ErrSizeOverflow;
  *pSpecSize = static_cast<int32_t>(spec);
  *pInitBufSize = static_cast<int32_t>(init);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiWarpQuadGetSize);

// Nearest and linear have no coefficients and no work buffer, so they pass zeros and null. A
// transform other than 0 or 1 gets the plain tag here but is refused before the tag is stored.
#define WYQ_WARP_QUAD_INIT(NAME, INTERP)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqiWarpQuad##NAME##Init)(                                                          \
      Size2D srcSize, const double srcQuad[4][2], Size2D dstSize, const double dstQuad[4][2], int32_t transform,  \
      ElemType dataType, int32_t numChannels, BorderWord borderType, const double* pBorderValue,                  \
      int32_t smoothEdge, WarpSpec* pSpec) {                                                                       \
    return owniWarpQuadInit_L(INTERP, srcSize.width, srcSize.height, srcQuad, dstSize.width, dstSize.height,      \
                              dstQuad, transform, dataType, numChannels, 0, 0, borderType, pBorderValue,          \
                              smoothEdge, transform == 1 ? kTagWarpQuad : kTagWarp, pSpec, nullptr);              \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqiWarpQuad##NAME##Init);

WYQ_WARP_QUAD_INIT(Nearest, WarpNearest)
WYQ_WARP_QUAD_INIT(Linear, WarpLinear)
#undef WYQ_WARP_QUAD_INIT

extern "C" StatusCode WYQ_FN(wyqiWarpQuadCubicInit)(Size2D srcSize, const double srcQuad[4][2], Size2D dstSize,
                                                    const double dstQuad[4][2], int32_t transform, ElemType dataType,
                                                    int32_t numChannels, double valueB, double valueC,
                                                    BorderWord borderType, const double* pBorderValue,
                                                    int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf) {
  // Unlike the two entries above, a null pInitBuf is refused here with ErrNullPointer.
  return owniWarpQuadInit_L(WarpCubic, srcSize.width, srcSize.height, srcQuad, dstSize.width, dstSize.height, dstQuad,
                            transform, dataType, numChannels, valueB, valueC, borderType, pBorderValue, smoothEdge,
                            transform == 1 ? kTagWarpQuad : kTagWarp, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiWarpQuadCubicInit);
