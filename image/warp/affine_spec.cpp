// The affine warp spec: its size query, the nearest, linear and cubic initialisations (inner region and
// edge band as row spans, the identity-shift record, the shift/scale fast path), the work-buffer query,
// and their exported forms.
//
// Every coefficient, mapped corner and clipped vertex the spans are built from is finite (non-finite
// ones are ErrCoefficients), so each integer conversion of the span builders has a defined value and the
// tables an initialisation writes are the ones its size query counted.
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

// Turns six affine coefficients into a prepared spec in two passes: a query that adds up the
// bytes, then an initialisation that writes the record and its tables into a block of that size.
// Both passes invert backward coefficients, map an inner and an edge source box into the
// destination and clip them to row ranges through the same helper, so their counts agree. A
// whole-pixel shift replaces the tables by a small rectangle record, and some shift/scale maps
// gain a sub-spec behind the tables. The buffer query reads the finished spec, so it must come
// after initialisation. The exported forms check pointers or narrow sizes, then call the shared
// cores.
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

// The low four bits of the border word choose the kind and the high four are per-side flags: 0x46
// gives kind 6 with sides 0x40. The whole word is kept because later tests compare it with 1 and
// 6, which also means "no side bits".
struct Border {
  int32_t word, kind, sides;
};

bool parseBorder(int32_t word, Border* b) {
  // The unsigned cast turns a negative word into a large value, so one comparison refuses both
  // ends of the range.
  if (static_cast<uint32_t>(word) > 255) return false;
  b->word = word;
  b->kind = word == 0xF0 ? 0 : (word & 0xF);
  b->sides = word & 0xF0;
  return b->kind == 0 || b->kind == 1 || b->kind == 6 || b->kind == 7;
}

double dabs(double x) { return x < 0 ? -x : x; }

// Nearly singular under the relative 1e-10 test, or not finite.
bool degenerate(const double* c) {
  // Finiteness is tested first because a NaN makes the comparisons below false and would pass as a
  // regular matrix.
  if (!allFinite(c, 6)) return true;
  const double p = c[0] * c[4], q = c[1] * c[3];
  // With no usable p to divide by, q alone decides. A quarter turn has c0 = c4 = 0 and c1·c3 = -1,
  // so p = 0, |q| = 1 and the map is accepted.
  if (dabs(p) <= 1e-200) return dabs(q) <= 1e-10;
  return dabs((p - q) / p) <= 1e-10;
}

// The inverse with extended-precision translation; all zero when |det| < 2^-52.
void inverseOf(const double* c, double* g) {
  // The zero fill comes before the determinant test so that the early return leaves a defined
  // result. This test is absolute where degenerate is relative: a uniform scale of 1e-9 passes
  // there with a ratio of 1, but its determinant of 1e-18 gives all zeros here.
  for (int i = 0; i < 6; ++i) g[i] = 0;
  const double p = c[0] * c[4], q = c[1] * c[3], d = p - q;
  if (dabs(d) < 2.220446049250313e-16) return;
  // For x' = 2x + 10, y' = 2y the determinant is 4, so g0 = 2/4 = 0.5 and g2 = (0 - 2·10)/4 = -5,
  // which is x = 0.5x' - 5.
  g[0] = c[4] / d, g[1] = -c[1] / d, g[3] = -c[3] / d, g[4] = c[0] / d;
  const long double L1 = c[1], L4 = c[4], L3 = c[3], L0 = c[0];
  g[2] = static_cast<double>((L1 * c[5] - L4 * c[2]) / d);
  g[5] = static_cast<double>((L3 * c[2] - L0 * c[5]) / d);
}

// Accepts an exact unit matrix with whole-number translations and writes tx and ty on success
// alone. The comparisons are exact on purpose: a scale of 1 + 1e-15 must still go through the span
// tables.
bool identityShift(const double* c, int32_t* tx, int32_t* ty) {
  auto integral = [](double v) {
    // The range test comes first, which keeps the later int32 conversion defined and makes a NaN
    // fail.
    return v >= -2147483648.0 && v <= 2147483647.0 && wyqsFloorOne(v) == v;
  };
  if (!(c[0] == 1 && c[1] == 0 && c[3] == 0 && c[4] == 1 && integral(c[2]) && integral(c[5]))) return false;
  *tx = static_cast<int32_t>(c[2]), *ty = static_cast<int32_t>(c[5]);
  return true;
}

// A rectangle in source coordinates, given by its corner positions rather than by a size. The
// empty flag marks a box that clipBox must skip instead of mapping.
struct Box {
  double x0, y0, x1, y1;
  bool empty;
};

// A cubic constant border that the constant rows serve (every constant word but the all-in-memory one).
bool cubicConstRows(const Border& b) { return b.kind == 6 && b.sides != 0xF0; }

// The constant rows' band: the points whose 4 x 4 neighbourhood meets the readable source, columns
// -2 .. srcMaxX + 2 by rows -2 .. srcMaxY + 2 with the largest readable column and row as the driver
// derives them from the side bits (the right and bottom bits add one column and row).
Box constBand(const Border& b, int32_t W, int32_t H) {
  // For W = 10 the right edge is 11 without the 0x80 bit and 12 with it; 0x20 does the same for
  // the bottom edge.
  return {-2, -2, b.sides & 0x80 ? W + 2.0 : W + 1.0, b.sides & 0x20 ? H + 2.0 : H + 1.0, false};
}

// The source area whose pixels need no border treatment. Nearest and linear take the whole
// rectangle of pixel centres; cubic gives up one pixel on a side where its wider neighbourhood
// would leave the source, unless the side bits keep that side.
Box innerBox(int32_t interp, const Border& b, int32_t W, int32_t H) {
  Box r{0, 0, W - 1.0, H - 1.0, false};
  // Leaving before the empty test is fine here because both callers refuse a source side of 1, so
  // W - 1 and H - 1 are at least 1.
  if (interp != WarpCubic) return r;
  if ((b.kind == 1 || b.kind == 6) && b.sides == 0) {
    r = {1, 1, W - 2.0, H - 2.0, false};
  } else if (b.kind == 7) {
    r = {b.sides & 0x40 ? 0.0 : 1.0, b.sides & 0x10 ? 0.0 : 1.0, b.sides & 0x80 ? W - 1.0 : W - 2.0,
         b.sides & 0x20 ? H - 1.0 : H - 2.0, false};
  }
  // Small sources lose their cubic interior: with W = 4 the shrunk box runs from 1 to 2, with W =
  // 3 from 1 to 1, which counts as empty.
  r.empty = r.x0 >= r.x1 || r.y0 >= r.y1;
  return r;
}

// The edge band of an initialisation; false when it builds none.
bool edgeBoxInit(int32_t interp, const Border& b, int32_t W, int32_t H, Box* r) {
  // Nearest reaches half a pixel beyond the outer centres, where rounding still finds a source
  // pixel; linear reaches a full pixel, where the weight of the last source pixel falls to zero.
  if (interp == WarpNearest && b.kind == 6) *r = {-0.5, -0.5, W - 0.5, H - 0.5, false};
  else if (interp == WarpLinear && b.kind == 6) *r = {-1, -1, double(W), double(H), false};
  else if (interp == WarpCubic && cubicConstRows(b)) *r = constBand(b, W, H);
  else if (interp == WarpCubic && b.kind == 7) *r = {0, 0, W - 1.0, H - 1.0, false};
  else return false;
  return true;
}

// The edge band the size query counts (never smaller than the initialisation's).
bool edgeBoxSize(int32_t interp, const Border& b, int32_t W, int32_t H, Box* r) {
  if (interp == WarpCubic && cubicConstRows(b)) {
    *r = constBand(b, W, H);
    return true;
  }
  // Kind 6 gets here with all four side bits set, since the other constant words returned above.
  // The initialisation builds no edge table for that word, and for kind 7 a smaller one, so this
  // box over-counts.
  if (interp == WarpCubic && (b.kind == 6 || (b.kind == 7 && b.sides != 0))) {
    *r = {-2, -2, W + 1.0, H + 1.0, false};
    return true;
  }
  return edgeBoxInit(interp, b, W, H, r);
}

// An inclusive range of destination rows. The defaults -1 and -2 describe an empty range, as last
// - first + 1 is 0, so a row loop over an uncovered region does nothing.
struct Region {
  int32_t first = -1, last = -2;
  bool covered = false;
};

// Maps the box through F, tests it when asked, and clips it to the destination; a non-finite corner
// or clipped vertex is ErrCoefficients.
StatusCode clipBox(const double* F, const Box& box, bool check, int32_t dw, int32_t dh, WarpRowSpan* table,
                   Region* out) {
  *out = Region{};
  if (box.empty) return StatusOk;
  double q[4][2];
  affineQuadOf(reinterpret_cast<const double(*)[3]>(F), box.x0, box.y0, box.x1, box.y1, q);
  // The corners must be finite before the quadrangle test and the clip work with them; the clip
  // then reports through fin on the vertices it computes itself.
  if (!allFinite(&q[0][0], 8)) return ErrCoefficients;
  if (check && ownpi_CheckQuad(q) < 0) return ErrCoefficients;
  int32_t fin = 1, top = 0, bottom = 0;
  // The bounds are inclusive, hence dw - 1 and dh - 1. The size query passes a null table because
  // it needs the row range alone, while the initialisation passes the place where the spans are to
  // be written.
  const int32_t hit = ownpi_ClipQuad(q, 0, 0, dw - 1, dh - 1, quadOrientation(q), table, &top, &bottom, &fin);
  if (!fin) return ErrCoefficients;
  if (hit) out->first = top, out->last = bottom, out->covered = true;
  return StatusOk;
}

// Eight bytes per row plus 16 spare: rows 3 to 7 give 8·4 + 24 = 56, that is 40 for five rows and
// 16 over. An uncovered region still counts 24, so the sum stays at or above what the
// initialisation lays out.
int64_t tableBytes(const Region& r) {
  const int64_t f = r.covered ? r.first : -1, l = r.covered ? r.last : -1;
  return 8 * (l - f) + 24;
}

// Linear fast path words: a replicate word with some but not all side bits and a constant word with any
// side bits leave the general driver to run them (it treats every pixel alike).
bool linearFastWord(const Border& b) {
  if (b.kind == 1) return b.sides == 0 || b.sides == 0xF0;
  if (b.kind == 6) return b.sides == 0;
  return true;
}

bool dataTypeOk(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f || t == Elem64f; }

}  // namespace

// Checks its arguments in a fixed order, with the border word ahead of the pointers, so a call
// with several errors reports the first in this order. The two outputs are written on success or a
// warning and left alone on an error.
StatusCode owniWarpAffineGetSize_L(int32_t sw, int32_t sh, int32_t dw, int32_t dh, int32_t dataType,
                                   const double* c, int32_t interp, int32_t direction, int32_t word,
                                   int64_t* specSize, int64_t* initSize) {
  Border b;
  if (!parseBorder(word, &b)) return ErrBorder;
  if (!specSize || !initSize || !c) return ErrNullPointer;
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return ErrSize;
  if (sw > kMaxSide || sh > kMaxSide || dw > kMaxSide || dh > kMaxSide) return ErrSizeOverflow;
  if (!dataTypeOk(dataType)) return ErrDataType;
  if (interp != WarpNearest && interp != WarpLinear && interp != WarpCubic) return ErrInterpolation;
  if (direction != WarpForward && direction != WarpBackward) return ErrDirection;
  if (degenerate(c)) return ErrCoefficients;
  if (sw == 1 || sh == 1) return ErrSize;
  // F takes source positions to destination positions whichever direction was asked for, as the
  // boxes to be mapped lie in the source.
  double F[6];
  if (direction == WarpForward) for (int i = 0; i < 6; ++i) F[i] = c[i];
  else inverseOf(c, F);
  int64_t size = kSpecRecordBytes;
  int32_t tx, ty;
  if (identityShift(c, &tx, &ty)) {
    // Backward coefficients lead from destination to source, so the forward shift has the opposite
    // sign: c2 = 3 gives tx = -3.
    if (direction == WarpBackward) tx = -tx, ty = -ty;
    if (interp != WarpCubic) {
      // The overlap of the destination columns with the shifted source columns, both ends
      // inclusive. With sw = 10, dw = 8 and tx = 3 it is max(0, 3) = 3 to min(7, 12) = 7. The sums
      // are 64-bit because sw - 1 + tx can exceed int32.
      const int64_t X0 = tx > 0 ? tx : 0, X1 = dw - 1 < int64_t{sw} - 1 + tx ? dw - 1 : int64_t{sw} - 1 + tx;
      const int64_t Y0 = ty > 0 ? ty : 0, Y1 = dh - 1 < int64_t{sh} - 1 + ty ? dh - 1 : int64_t{sh} - 1 + ty;
      *specSize = size + static_cast<int64_t>(sizeof(WarpRightAngle));
      *initSize = 64;
      return (X0 > X1 || Y0 > Y1) && b.kind != 1 && b.kind != 6 && b.sides == 0 ? WarnQuadOutside : StatusOk;
    }
    // Cubic goes on to count the tables as well: its initialisation takes the shift record when B
    // is 0 and builds tables otherwise, and B is not known to this query.
    size += sizeof(WarpRightAngle);
  }
  // The cubic inner box skips the quadrangle test unless all side bits are set; the edge box below
  // is tested in every case.
  const bool checkAll = interp != WarpCubic || b.sides == 0xF0;
  Region inner, edge;
  if (StatusCode st = clipBox(F, innerBox(interp, b, sw, sh), checkAll, dw, dh, nullptr, &inner)) return st;
  size += tableBytes(inner);
  // A provisional result: words 1 and 6 have something to write outside the source and do not
  // warn, and a covered edge band below withdraws the warning for the others.
  StatusCode status = !inner.covered && !((b.kind == 1 || b.kind == 6) && b.sides == 0) ? WarnQuadOutside : StatusOk;
  Box eb;
  const bool hasEdge = edgeBoxSize(interp, b, sw, sh, &eb);
  if (hasEdge) {
    if (StatusCode st = clipBox(F, eb, true, dw, dh, nullptr, &edge)) return st;
    size += tableBytes(edge);
    if (edge.covered) status = StatusOk;
  }
  int64_t init = 64;
  int32_t rect[4];
  // Adds room for the shift/scale sub-spec when the map qualifies. If no rectangle is found or its
  // size cannot be computed, the total stays as it is and no error results, since the span tables
  // can serve the call without it.
  if (ownpi_CheckResizeCall(dataType, F, interp) &&
      ownpi_getWarpSimpleRect_Mem(sw, sh, 0, 0, dw, dh, F, interp, word, rect)) {
    int32_t r2[4];
    bool have = true;
    // Word 1 fills the whole destination; word 6 takes the rectangle reached by the edge band, and
    // eb is set because every interpolation has a band for that word; the others keep to the part
    // inside the source.
    if (word == 1) r2[0] = 0, r2[1] = 0, r2[2] = dw - 1, r2[3] = dh - 1;
    else if (word == 6) have = ownpi_getWarpSimpleRectOutside(eb.x0, eb.y0, eb.x1, eb.y1, 0, 0, dw - 1, dh - 1, F, interp, r2);
    else have = ownpi_getWarpSimpleRectInside(sw, sh, 0, 0, dw - 1, dh - 1, F, interp, r2);
    int64_t S, T;
    if (have && ownpi_WarpSimpleGetSize(sw, sh, r2[0], r2[1], r2[2], r2[3], interp, dataType, &S, &T) == StatusOk) {
      size += S;
      init = T;
    }
  }
  *specSize = size;
  *initSize = init;
  return status;
}

// Validates, clears the record, then lays the variable parts out behind it in this order: shift
// record, or inner spans, edge spans and sub-spec. The block must be as large as the size query
// reported for the same arguments, as no length is passed in to check against.
StatusCode owniWarpAffineInit_L(int32_t interp, int32_t sw, int32_t sh, int32_t dw, int32_t dh, int32_t dataType,
                                const double* c, int32_t direction, int32_t numChannels, double B, double C,
                                int32_t word, const double* borderValue, int32_t smoothEdge, int32_t tag,
                                void* block, uint8_t* initBuf) {
  Border b;
  if (!parseBorder(word, &b)) return ErrBorder;
  if (!block || !c) return ErrNullPointer;
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return ErrSize;
  if (!dataTypeOk(dataType)) return ErrDataType;
  if (direction != WarpForward && direction != WarpBackward) return ErrDirection;
  if (degenerate(c)) return ErrCoefficients;
  // Border values are needed for kind 6 alone, so a null pointer is accepted with the other kinds.
  if (b.kind == 6 && !borderValue) return ErrNullPointer;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannels;
  if (smoothEdge && (b.kind == 1 || b.kind == 6)) return ErrMode;
  if (interp == WarpCubic && !initBuf) return ErrNullPointer;
  if (sw == 1 || sh == 1) return ErrSize;
  if (sw > kMaxSide || sh > kMaxSide || dw > kMaxSide || dh > kMaxSide) return ErrSizeOverflow;

  WarpSpec* s = specIn(block);
  // Clearing first gives every pointer that is not set later a null value; the buffer query relies
  // on this when it tests simpleSpec.
  __builtin_memset(s, 0, sizeof(WarpSpec));
  double F[6], G[6];
  // Both directions end with the same pair: F from source to destination for building spans, G
  // from destination to source for the record.
  if (direction == WarpForward) {
    for (int i = 0; i < 6; ++i) F[i] = c[i];
    inverseOf(c, G);
  } else {
    for (int i = 0; i < 6; ++i) G[i] = c[i];
    inverseOf(c, F);
  }
  // Used when a clip fails after the record was started: it clears the record again, so no pointer
  // to a half-written table remains in it.
  auto fail = [s](StatusCode st) {
    __builtin_memset(s, 0, sizeof(WarpSpec));
    return st;
  };
  int32_t initStatus = 0;
  uint8_t* cursor = reinterpret_cast<uint8_t*>(s + 1);
  int32_t tx, ty;
  // A cubic shift is a plain copy only when B is 0. The weights at distances 0 and 1 are 1 - B/3
  // and B/6, so B = 1 blends neighbours as 1/6, 4/6, 1/6 even at whole pixels.
  const bool rightAngle = (interp != WarpCubic || B == 0.0) && identityShift(c, &tx, &ty);
  if (rightAngle) {
    if (direction == WarpBackward) tx = -tx, ty = -ty;
    WarpRightAngle* ra = reinterpret_cast<WarpRightAngle*>(cursor);
    __builtin_memset(ra, 0, sizeof(WarpRightAngle));
    const int64_t X0 = tx > 0 ? tx : 0, X1 = dw - 1 < int64_t{sw} - 1 + tx ? dw - 1 : int64_t{sw} - 1 + tx;
    const int64_t Y0 = ty > 0 ? ty : 0, Y1 = dh - 1 < int64_t{sh} - 1 + ty ? dh - 1 : int64_t{sh} - 1 + ty;
    if ((X0 > X1 || Y0 > Y1) && b.kind != 1 && b.kind != 6 && b.sides == 0) {
      initStatus = WarnQuadOutside;
    } else {
      // An empty rectangle keeps its corners within the destination's int32 range (clamped below).
      auto clampI = [](int64_t v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
      *ra = {clampI(X0), clampI(Y0), clampI(X1), clampI(Y1), 360, 1, 0, 0, 1, tx, ty, -tx, -ty, sw - 1, sh - 1};
    }
    // Set in the outside case too, where the record behind it stays all zero and initStatus
    // carries the warning.
    s->rightAngle = ra;
  } else {
    const bool checkAll = interp != WarpCubic || b.sides == 0xF0;
    Region inner, edge;
    WarpRowSpan* innerTable = reinterpret_cast<WarpRowSpan*>(cursor);
    if (StatusCode st = clipBox(F, innerBox(interp, b, sw, sh), checkAll, dw, dh, innerTable, &inner)) return fail(st);
    // The edge spans start right after the inner rows actually written, so the inner clip has to
    // run first. An uncovered inner region takes no room.
    WarpRowSpan* edgeTable = innerTable + (inner.covered ? inner.last - inner.first + 1 : 0);
    cursor = reinterpret_cast<uint8_t*>(edgeTable);
    s->innerSpans = innerTable;
    Box eb;
    const bool hasEdge = edgeBoxInit(interp, b, sw, sh, &eb);
    if (hasEdge) {
      if (StatusCode st = clipBox(F, eb, true, dw, dh, edgeTable, &edge)) return fail(st);
      s->edgeSpans = edgeTable;
      s->edgeRowFirst = edge.first, s->edgeRowLast = edge.last;
      if (edge.covered) {
        cursor = reinterpret_cast<uint8_t*>(edgeTable + (edge.last - edge.first + 1));
        if (inner.covered) {
          // The table is indexed from innerRowFirst, so pointer and first row must move together.
          // With inner rows 2 to 9 and an edge band starting at row 4, the pointer advances by 2
          // and first becomes 4. Trimming the end needs no pointer change.
          if (edge.first > inner.first) s->innerSpans += edge.first - inner.first, inner.first = edge.first;
          if (edge.last < inner.last) inner.last = edge.last;
        }
      }
    }
    s->innerRowFirst = inner.first, s->innerRowLast = inner.last;
    const bool kind0or7 = b.kind == 0 || b.kind == 7;
    // Cubic with kind 7 is judged by its edge band, which spans the full source, because the inner
    // box may be empty for a small source that is still visible. Otherwise kinds 0 and 7 are
    // judged by the inner region.
    if (interp == WarpCubic && b.kind == 7) initStatus = edge.covered ? 0 : WarnQuadOutside;
    else if (kind0or7 && !inner.covered) initStatus = WarnQuadOutside;
  }
  s->srcWidth = sw, s->srcHeight = sh, s->srcRoiX = 0, s->srcRoiY = 0, s->srcRoiWidth = sw, s->srcRoiHeight = sh;
  s->dstWidth = dw, s->dstHeight = dh, s->direction = direction, s->transformKind = 0, s->dataType = dataType;
  s->interpolation = interp;
  // The record keeps the destination-to-source map, whichever direction the caller supplied.
  for (int i = 0; i < 6; ++i) s->inverseCoeffs[i] = G[i];
  s->smoothEdge = smoothEdge;
  s->cubicB = interp == WarpCubic ? B : 0.0, s->cubicC = interp == WarpCubic ? C : 0.0;
  s->borderType = word;
  s->numChannels = numChannels;
  s->initStatus = initStatus;
  // The mapped outline of the source pixel centres is stored for edge smoothing alone; without it
  // the quadrangle stays zero from the clearing above.
  if (smoothEdge) {
    affineQuadOf(reinterpret_cast<const double(*)[3]>(F), 0, 0, sw - 1.0, sh - 1.0, s->srcQuad);
    s->srcQuadOrientation = quadOrientation(s->srcQuad);
  }
  // Every constant word keeps its value: the all-in-memory one (0xF6) too, whose tile the entry fills
  // with it before the in-memory rows write the covered pixels.
  if (b.kind == 6)
    for (int i = 0; i < numChannels; ++i) s->borderValue[i] = borderValue[i];
  s->tag = tag;
  // From here on the record is complete for the general path. What follows can only add a sub-spec
  // at the cursor, behind the tables.
  if (rightAngle || !ownpi_CheckResizeCall(dataType, F, interp)) return initStatus;

  WarpSimpleSpec* sub = reinterpret_cast<WarpSimpleSpec*>(cursor);
  int32_t rect[4];
  // Cubic uses the rectangle of this call directly, whereas linear below takes the call as a
  // yes-or-no test and then computes a rectangle that depends on the border word.
  if (interp == WarpCubic) {
    if (!ownpi_getWarpSimpleRect_Mem(sw, sh, 0, 0, dw, dh, F, WarpCubic, word, rect)) return initStatus;
    const StatusCode st = ownpi_WarpSimpleCubicInit(sw, sh, rect[0], rect[1], rect[2], rect[3], F, dataType, word,
                                                    static_cast<float>(B), static_cast<float>(C), sub, initBuf);
    if (st != StatusOk) return st;
    s->simpleSpec = sub;
    return initStatus;
  }
  if (!linearFastWord(b) || !ownpi_getWarpSimpleRect_Mem(sw, sh, 0, 0, dw, dh, F, WarpLinear, word, rect))
    return initStatus;
  bool have = true;
  if (word == 1) rect[0] = 0, rect[1] = 0, rect[2] = dw - 1, rect[3] = dh - 1;
  else if (word == 6) have = ownpi_getWarpSimpleRectOutside(-1, -1, sw, sh, 0, 0, dw - 1, dh - 1, F, WarpLinear, rect);
  else have = ownpi_getWarpSimpleRectInside(sw, sh, 0, 0, dw - 1, dh - 1, F, WarpLinear, rect);
  if (!have) return initStatus;
  const StatusCode st = ownpi_WarpSimpleLinearInit(sw, sh, dw, dh, rect[0], rect[1], rect[2], rect[3], F, dataType,
                                                   word, 0, 0, 0, 0, sub);
  // An error from the linear fast path is not passed on: simpleSpec stays null and the spec still
  // works through its span tables.
  if (st < 0) return initStatus;
  s->simpleSpec = sub;
  return st;
}

// Sizes the work buffer for a tile of w by h. A zero side yields size 0 with a warning, and a tile
// larger than the destination still gets a size, along with WarnCropped.
StatusCode owniWarpGetBufferSize_L(const WarpSpec* s, int64_t w, int64_t h, int64_t* size) {
  if (!s || !size) return ErrNullPointer;
  if (w < 0 || h < 0) return ErrSize;
  if (w == 0 || h == 0) {
    *size = 0;
    return WarnNothingDone;
  }
  int64_t bytes;
  if (s->transformKind == 0) {
    bytes = 64;
    if (s->simpleSpec) {
      int64_t t;
      if (StatusCode st = ownpi_WarpSimpleGetBufferSize(w, h, s->interpolation, s->dataType, s->numChannels, &t))
        return st;
      // The extra 64 bytes come on top of what the fast path asks for; without a sub-spec they are
      // the whole buffer.
      bytes = t + 64;
    }
  } else if (s->transformKind == 1) {
    const int64_t m = w < s->dstWidth ? w : s->dstWidth;
    // Eight bytes per pixel are rounded up to a multiple of 32, then taken 16 times. For m = 10,
    // (80 + 31) & ~31 = 96, and 16·96 + 128 = 1664 bytes. The width is capped at the
    // destination's, so a wider tile does not enlarge the buffer.
    bytes = 16 * ((8 * m + 31) & ~int64_t{31}) + 128;
  } else {
    return ErrSpecMismatch;
  }
  *size = bytes;
  return w > s->dstWidth || h > s->dstHeight ? WarnCropped : StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

namespace {

constexpr bool kWide = sizeof(intptr_t) == 8;

// _L sizes: the image limit first; values below 1 stay below 1 when narrowed.
bool overL(Size2D_L a, Size2D_L b) {
  // With a 32-bit intptr_t this is false, and an oversized side is left to narrow and the core's
  // own limit test.
  return kWide && (a.width > kMaxSide || a.height > kMaxSide || b.width > kMaxSide || b.height > kMaxSide);
}
// An oversized value becomes kMaxSide + 1 rather than being cut off, so it still fails the core's
// limit test instead of wrapping into a valid size.
int32_t narrow(intptr_t v) { return v < 1 ? 0 : v > kMaxSide ? kMaxSide + 1 : static_cast<int32_t>(v); }

// Errors leave the caller's outputs untouched, while warnings, being positive, still deliver both
// sizes. The limit is tested before the cast because Out may be narrower than 64 bits.
template <typename Out>
StatusCode reportSizes(StatusCode st, int64_t spec, int64_t init, Out* pSpec, Out* pInit) {
  if (st < 0) return st;
  if (spec >= kSizeLimit || init >= kSizeLimit) return ErrSizeOverflow;
  *pSpec = static_cast<Out>(spec);
  *pInit = static_cast<Out>(init);
  return st;
}

// Passes null through, so the core reports a missing matrix at its own place in the order of
// checks.
const double* flat(const double c[2][3]) { return c ? &c[0][0] : nullptr; }

}  // namespace

extern "C" StatusCode WYQ_FN(wyqiWarpAffineGetSize)(Size2D srcSize, Size2D dstSize, ElemType dataType,
                                                    const double coeffs[2][3], WarpInterp interpolation,
                                                    WarpDirection direction, BorderWord borderType,
                                                    int32_t* pSpecSize, int32_t* pInitBufSize) {
  // Tested here because the core receives the addresses of local variables and cannot see a null
  // output; this check therefore comes before the border word's.
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  int64_t spec = 0, init = 0;
  const StatusCode st = owniWarpAffineGetSize_L(srcSize.width, srcSize.height, dstSize.width, dstSize.height, dataType,
                                                flat(coeffs), interpolation, direction, borderType, &spec, &init);
  return reportSizes(st, spec, init, pSpecSize, pInitBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiWarpAffineGetSize);

extern "C" StatusCode WYQ_FN(wyqiWarpAffineGetSize_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                      const double coeffs[2][3], WarpInterp interpolation,
                                                      WarpDirection direction, BorderWord borderType, int32_t,
                                                      intptr_t* pSpecSize, intptr_t* pInitBufSize) {
  if (!pSpecSize || !pInitBufSize) return ErrNullPointer;
  if (overL(srcSize, dstSize)) return ErrSizeOverflow;
  int64_t spec = 0, init = 0;
  const StatusCode st =
      owniWarpAffineGetSize_L(narrow(srcSize.width), narrow(srcSize.height), narrow(dstSize.width),
                              narrow(dstSize.height), dataType, flat(coeffs), interpolation, direction, borderType,
                              &spec, &init);
  return reportSizes(st, spec, init, pSpecSize, pInitBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiWarpAffineGetSize_L);

// Generates the plain and the _L entry for an interpolation without parameters: B and C are 0 and
// there is no initialisation buffer, which the core demands for cubic only. The two differ in size
// handling and in the tag stored in the spec.
#define WYQ_WARP_AFFINE_INIT(NAME, INTERP)                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiWarpAffine##NAME##Init)(                                                      \
      Size2D srcSize, Size2D dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction,     \
      int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge,               \
      WarpSpec* pSpec) {                                                                                         \
    return owniWarpAffineInit_L(INTERP, srcSize.width, srcSize.height, dstSize.width, dstSize.height, dataType,  \
                                flat(coeffs), direction, numChannels, 0, 0, borderType, pBorderValue, smoothEdge, \
                                kTagWarp, pSpec, nullptr);                                                       \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWarpAffine##NAME##Init);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiWarpAffine##NAME##Init_L)(                                                    \
      Size2D_L srcSize, Size2D_L dstSize, ElemType dataType, const double coeffs[2][3], WarpDirection direction, \
      int32_t numChannels, BorderWord borderType, const double* pBorderValue, int32_t smoothEdge,               \
      WarpSpec* pSpec) {                                                                                         \
    if (overL(srcSize, dstSize)) return ErrSizeOverflow;                                                         \
    return owniWarpAffineInit_L(INTERP, narrow(srcSize.width), narrow(srcSize.height), narrow(dstSize.width),   \
                                narrow(dstSize.height), dataType, flat(coeffs), direction, numChannels, 0, 0,    \
                                borderType, pBorderValue, smoothEdge, kTagWarpL, pSpec, nullptr);                \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWarpAffine##NAME##Init_L);

WYQ_WARP_AFFINE_INIT(Nearest, WarpNearest)
WYQ_WARP_AFFINE_INIT(Linear, WarpLinear)
#undef WYQ_WARP_AFFINE_INIT

extern "C" StatusCode WYQ_FN(wyqiWarpAffineCubicInit)(Size2D srcSize, Size2D dstSize, ElemType dataType,
                                                      const double coeffs[2][3], WarpDirection direction,
                                                      int32_t numChannels, double valueB, double valueC,
                                                      BorderWord borderType, const double* pBorderValue,
                                                      int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf) {
  return owniWarpAffineInit_L(WarpCubic, srcSize.width, srcSize.height, dstSize.width, dstSize.height, dataType,
                              flat(coeffs), direction, numChannels, valueB, valueC, borderType, pBorderValue,
                              smoothEdge, kTagWarp, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiWarpAffineCubicInit);

extern "C" StatusCode WYQ_FN(wyqiWarpAffineCubicInit_L)(Size2D_L srcSize, Size2D_L dstSize, ElemType dataType,
                                                        const double coeffs[2][3], WarpDirection direction,
                                                        int32_t numChannels, double valueB, double valueC,
                                                        BorderWord borderType, const double* pBorderValue,
                                                        int32_t smoothEdge, WarpSpec* pSpec, Wyq8u* pInitBuf) {
  if (overL(srcSize, dstSize)) return ErrSizeOverflow;
  return owniWarpAffineInit_L(WarpCubic, narrow(srcSize.width), narrow(srcSize.height), narrow(dstSize.width),
                              narrow(dstSize.height), dataType, flat(coeffs), direction, numChannels, valueB, valueC,
                              borderType, pBorderValue, smoothEdge, kTagWarpL, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiWarpAffineCubicInit_L);

extern "C" StatusCode WYQ_FN(wyqiWarpGetBufferSize)(const WarpSpec* pSpec, Size2D dstSize, int32_t* pBufSize) {
  if (!pSpec || !pBufSize) return ErrNullPointer;
  const WarpSpec* s = specIn(pSpec);
  // The tag stored at initialisation ties a spec to its family of entries: one made by an _L
  // initialisation is refused here, and the _L query refuses the plain ones.
  if (s->tag == kTagWarpL || s->tag == kTagWarpQuadL) return ErrSpecMismatch;
  int64_t size = 0;
  const StatusCode st = owniWarpGetBufferSize_L(s, dstSize.width, dstSize.height, &size);
  if (st < 0) return st;
  // Compared as a 64-bit value before the cast, so a size beyond the limit is an error and not a
  // truncated number.
  if (size >= kSizeLimit) return ErrSizeOverflow;
  *pBufSize = static_cast<int32_t>(size);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiWarpGetBufferSize);

extern "C" StatusCode WYQ_FN(wyqiWarpGetBufferSize_L)(const WarpSpec* pSpec, Size2D_L dstSize, intptr_t* pBufSize) {
  if (!pSpec || !pBufSize) return ErrNullPointer;
  const WarpSpec* s = specIn(pSpec);
  if (s->tag == kTagWarp || s->tag == kTagWarpQuad) return ErrSpecMismatch;
  int64_t size = 0;
  // The tile sides go in without narrowing because the core takes 64-bit values; a negative side
  // is refused there.
  const StatusCode st = owniWarpGetBufferSize_L(s, dstSize.width, dstSize.height, &size);
  if (st < 0) return st;
  if (size >= kSizeLimit) return ErrSizeOverflow;
  *pBufSize = static_cast<intptr_t>(size);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqiWarpGetBufferSize_L);
