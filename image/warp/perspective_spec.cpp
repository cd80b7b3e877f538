// Perspective warp: geometry of the corner mapping and the adjugate, the source rectangles, the
// destination region of an unbounded mapping, the size query and the three initialisations.
#include "image/warp/perspective.h"
#include "signal/math/scalar_math.h"

// Works out which destination rows and columns a perspective warp can fill, and stores that with
// the inverse mapping in a caller-supplied spec buffer. The size query and the initialisations run
// the same sequence: validate the arguments, build a Plan holding both mapping directions, derive
// an inner and an outer source rectangle, then project each into the destination and clip it to
// per-row spans. The query runs the sequence with no span table and turns the row counts into
// bytes. The initialisation writes the spans right behind the spec record, so it must be called
// with the same geometry, border and interpolation as the query that sized the buffer.
WYQ_NS_BEGIN
namespace image {
namespace warp {

namespace {

inline double dabs(double v) { return v < 0.0 ? -v : v; }

// Row terms and sums in the documented order; no fused multiply-add (the build forbids contraction).
inline void mapPoint(const double* m, double x, double y, double* X, double* Y) {
  // w is zero along one line of the plane, and points on it divide to infinity or NaN. Nothing is
  // tested here, so callers check either the sign of w beforehand or the resulting quadrangle
  // afterwards.
  const double w = (m[6] * x + m[7] * y) + m[8];
  *X = ((m[0] * x + m[1] * y) + m[2]) / w;
  *Y = ((m[3] * x + m[4] * y) + m[5]) / w;
}

}  // namespace

// Corners come out in perimeter order, (x0,y0), (x1,y0), (x1,y1), (x0,y1), so neighbouring entries
// of q are edges of the quadrangle. The quad checks, clipping and orientation all take q in this
// order.
void ownpi_WarpPerspectiveRectFP(const double m[9], double x0, double y0, double x1, double y1, double q[4][2]) {
  mapPoint(m, x0, y0, &q[0][0], &q[0][1]);
  mapPoint(m, x1, y0, &q[1][0], &q[1][1]);
  mapPoint(m, x1, y1, &q[2][0], &q[2][1]);
  mapPoint(m, x0, y1, &q[3][0], &q[3][1]);
}

// Computes the adjugate and leaves out the division by the determinant, because a common factor
// cancels when mapPoint divides by w. For diag(2, 2, 1) the result is diag(2, 2, 4), which maps x
// to 2x/4 = x/2. The sign of w can therefore differ from that of the true inverse, so code using
// it must accept either sign. The arrays must not overlap, since later terms still read m after
// a[0] is written.
void ownpi_GetPerspectiveTransformInverse(const double m[9], double a[9]) {
  a[0] = m[4] * m[8] - m[7] * m[5], a[1] = m[7] * m[2] - m[1] * m[8], a[2] = m[1] * m[5] - m[4] * m[2];
  a[3] = m[6] * m[5] - m[3] * m[8], a[4] = m[0] * m[8] - m[6] * m[2], a[5] = m[3] * m[2] - m[0] * m[5];
  a[6] = m[3] * m[7] - m[6] * m[4], a[7] = m[6] * m[1] - m[0] * m[7], a[8] = m[0] * m[4] - m[3] * m[1];
}

// Corners are inclusive pixel coordinates. The inner rectangle is the part where the interpolation
// can read its neighbourhood, the outer one is the area that yields output at all, and wantOuter
// tells the caller whether the outer one needs a region of its own.
void ownpi_GetSourceRects(int32_t srcWidth, int32_t srcHeight, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                          uint32_t border, int32_t infiniteRoi, int32_t interpolation, double inner[4],
                          double outer[4], int32_t* wantOuter) {
  const uint32_t kind = border & 0xF, sides = border & 0xF0;
  double in[4] = {double(x0), double(y0), double(x1), double(y1)};
  double out[4] = {in[0], in[1], in[2], in[3]};
  int32_t want = 0;
  // With an unbounded ROI and a border of kind 6 the outer rectangle grows beyond the image by
  // 0.5, 1 or 2 pixels for nearest, linear or cubic. A 100-pixel-wide source with linear gives -1
  // to 100.
  if (infiniteRoi && kind == 6) {
    const double d = interpolation == WarpCubic ? 2.0 : interpolation == WarpLinear ? 1.0 : 0.5;
    out[0] -= d, out[1] -= d, out[2] += d, out[3] += d;
    want = 1;
  } else if (kind == 6 || kind == 7) {
    // Here the outer rectangle is the ROI itself. It differs from the inner one only when cubic
    // shrinks the latter, so the other interpolations need no second region.
    want = interpolation == WarpCubic;
  }
  if (interpolation == WarpCubic) {
    // If the outer rectangle has at least one source pixel beyond it on every side, nothing has to
    // shrink and inner equals outer. Otherwise each side is judged alone: bits 0x40, 0x10, 0x80
    // and 0x20 mark left, top, right and bottom as readable past the edge. With none set, columns
    // 0 to 99 of a 100-pixel-wide source become 1 to 98. Very small rectangles can end up empty or
    // inverted, which callers must test.
    if (out[0] >= 1 && out[1] >= 1 && out[2] <= srcWidth - 2 && out[3] <= srcHeight - 2) {
      for (int i = 0; i < 4; ++i) in[i] = out[i];
    } else if (sides != 0xF0) {
      // A side whose neighbours are not readable keeps the 4x4 neighbourhood one pixel inside.
      if (!(border & 0x40) && in[0] <= 1) in[0] += 1;
      if (!(border & 0x10) && in[1] <= 1) in[1] += 1;
      if (!(border & 0x80) && in[2] >= srcWidth - 1) in[2] -= 1;
      if (!(border & 0x20) && in[3] >= srcHeight - 1) in[3] -= 1;
    }
  }
  for (int i = 0; i < 4; ++i) inner[i] = in[i], outer[i] = out[i];
  if (wantOuter) *wantOuter = want;
}

// Returns 1 when the rectangle meets the line where w is zero, or when its image fails the quad
// check. w is linear in x and y, so four corners of one sign prove that no interior point reaches
// zero. With w = 0.01x - 1 over columns 0 to 199, w runs from about -1 to 0.99 and the answer is
// 1.
int32_t ownpi_CheckInfinityCrossover(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double m[9]) {
  // The whole rectangle, last column and row included, widened by 1e-10 on every side.
  const double X0 = x0 - 1e-10, Y0 = y0 - 1e-10, X1 = x1 + 1e-10, Y1 = y1 + 1e-10;
  const double w[4] = {(m[6] * X0 + m[7] * Y0) + m[8], (m[6] * X0 + m[7] * Y1) + m[8],
                       (m[6] * X1 + m[7] * Y1) + m[8], (m[6] * X1 + m[7] * Y0) + m[8]};
  int neg = 0, pos = 0;
  for (double v : w) {
    if (v == 0.0) return 1;
    neg += v < 0.0, pos += v > 0.0;
  }
  // Either sign is accepted as long as all corners agree, since scaling a matrix by -1 leaves its
  // mapping unchanged. A NaN corner counts as neither and so also reports a crossing.
  if (neg != 4 && pos != 4) return 1;
  double q[4][2];
  ownpi_WarpPerspectiveRectFP(m, X0, Y0, X1, Y1, q);
  return ownpi_CheckQuad(q) < 0 ? 1 : 0;
}

// Finds the region when the forward image of the source rectangle is not a usable convex
// quadrangle. It works backwards: the destination rectangle is pulled into the source, clipped
// there against the source rectangle, and the remaining polygon is mapped forward again. Only
// points that really land in the destination are mapped forward, which keeps them away from
// infinity. Returns 0 if no region can be bounded.
int32_t ownpi_ClipDstRect(double sx0, double sy0, double sx1, double sy1, int32_t dx0, int32_t dy0, int32_t dx1,
                          int32_t dy1, const double srcToDst[9], const double dstToSrc[9], WarpRowSpan* spans,
                          int32_t* rowFirst, int32_t* rowLast) {
  if (ownpi_CheckInfinityCrossover(dx0, dy0, dx1, dy1, dstToSrc)) return 0;
  double q[4][2];
  // The 1e-10 margin matches the one in ownpi_CheckInfinityCrossover, so the quadrangle clipped
  // here is the one that was tested there.
  ownpi_WarpPerspectiveRectFP(dstToSrc, dx0 - 1e-10, dy0 - 1e-10, dx1 + 1e-10, dy1 + 1e-10, q);
  if (ownpi_CheckQuad(q) < 0) return 0;
  // Clipping a convex polygon against one side can add a corner, so the four corners can become
  // eight in the first clip and up to twelve in the second. kClipCap has to cover that.
  double v[kClipCap][2], w[kClipCap][2];
  for (int i = 0; i < 4; ++i) v[i][0] = q[i][0], v[i][1] = q[i][1];
  int32_t n = 4;
  ownpi_ClipPolygon(v, w, &n, sx0, sy0, sx1, sy1);
  if (n == 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    const double x = v[i][0], y = v[i][1];
    const double d = srcToDst[6] * x + srcToDst[7] * y + srcToDst[8];
    v[i][0] = (srcToDst[0] * x + srcToDst[1] * y + srcToDst[2]) / d;
    v[i][1] = (srcToDst[3] * x + srcToDst[4] * y + srcToDst[5]) / d;
  }
  // Mapping forward can leave corners a rounding error outside the destination, so the polygon is
  // clipped once more before rows are taken from it. Infinite or NaN corners are refused, as they
  // have no row number.
  ownpi_ClipPolygon(v, w, &n, dx0, dy0, dx1, dy1);
  if (n == 0 || !allFinite(&v[0][0], 2 * n)) return 0;
  return polygonRows(v, n, 1, spans, rowFirst, rowLast);
}

namespace {

constexpr Rect2D kRectInfinite = {-1073741824, -1073741824, 2147483647, 2147483647};

// All four fields must match exactly. A rectangle that differs in one field is an ordinary ROI,
// and its negative origin then fails roiBad.
bool isInfinite(const Rect2D& r) {
  return r.x == kRectInfinite.x && r.y == kRectInfinite.y && r.width == kRectInfinite.width &&
         r.height == kRectInfinite.height;
}

// 0xF0 alone, or kind 1, 6 or 7 with any side bits; nothing of 256 and above.
bool borderOk(uint32_t b) {
  if (b > 255) return false;
  const uint32_t k = b & 0xF;
  return b == 0xF0 || k == 1 || k == 6 || k == 7;
}
// For words that passed borderOk, 0 can only mean the plain 0xF0 word. The result must be tested
// after borderOk, since 0x40 alone would also give 0.
uint32_t kindOf(uint32_t b) { return b == 0xF0 ? 0 : b & 0xF; }
bool typeOk(int32_t t) { return t == Elem8u || t == Elem16u || t == Elem16s || t == Elem32f; }

bool singular(const double c[9]) {
  // Tests whether the upper-left 2x2 minor vanishes, relative to p when p is not tiny: p = q = 6
  // counts as zero. In that case the determinant reduces to its terms in c[6] and c[7], and it is
  // those that are compared with 1e-10. A matrix whose c[8] is practically zero is refused as
  // well, whatever its determinant.
  const double p = c[0] * c[4], q = c[1] * c[3];
  const bool minorZero = (dabs(p) <= 1e-200 && dabs(q) <= 1e-10) || (dabs(p) > 1e-200 && dabs((p - q) / p) <= 1e-10);
  if (minorZero && dabs((c[1] * c[5] - c[2] * c[4]) * c[6] - (c[0] * c[5] - c[2] * c[3]) * c[7]) < 1e-10) return true;
  return dabs(c[8]) <= 1e-200;
}

// What the size query and the initialisations share: the caller's request after the checks.
struct Plan {
  int32_t sw, sh, dw, dh;
  int32_t rx, ry, rw, rh;  // cropped ROI
  bool infinite;
  // May differ from the caller's border type: both callers replace the kind with 7 for some
  // bounded ROIs. Decisions on the region must use this word.
  uint32_t word;  // the border word in force
  int32_t interp;
  double s2d[9], d2s[9];
};

// Rows of a region in the destination; a miss keeps -1, -2.
struct Region {
  // With -1 and -2 the row count last - first + 1 is 0, so a missed region takes no table entries
  // and loops over its rows do not run.
  int32_t first = -1, last = -2;
  bool found = false;
};

// Maps r and classifies: returns the quadrangle test (1, 0 convex; -4 through ClipDstRect; -5 collinear,
// left to the caller). For -4 a failed bound sets *bad.
int32_t regionOf(const Plan& p, const double r[4], WarpRowSpan* table, Region* out, bool* bad) {
  double q[4][2];
  ownpi_WarpPerspectiveRectFP(p.s2d, r[0], r[1], r[2], r[3], q);
  const int32_t t = ownpi_CheckQuad(q);
  *out = Region{};
  *bad = false;
  // The direct image is unusable here, so the region is bounded from the destination side. Failure
  // is reported through bad and not as a miss, because callers turn it into ErrCoefficients while
  // a miss is at most a warning. The table may be null when only the row range is wanted, as in
  // the size query.
  if (t == -4) {
    int32_t f = -1, l = -2;
    if (ownpi_ClipDstRect(r[0], r[1], r[2], r[3], 0, 0, p.dw - 1, p.dh - 1, p.s2d, p.d2s, table, &f, &l))
      *out = Region{f, l, true};
    else
      *bad = true;
  } else if (t >= 0) {
    int32_t f = -1, l = -2;
    if (ownpi_ClipQuad(q, 0, 0, p.dw - 1, p.dh - 1, quadOrientation(q), table, &f, &l)) *out = Region{f, l, true};
  }
  return t;
}

// Checks shared by the query and the initialisations after their own first ones: sizes, ROI, and the
// matrices. Returns 0 or the error.
StatusCode planOf(Size2D src, Rect2D roi, Size2D dst, const double* c, int32_t direction, bool infinite,
                  Plan* p) {
  p->sw = src.width, p->sh = src.height, p->dw = dst.width, p->dh = dst.height;
  p->infinite = infinite;
  if (infinite) {
    p->rx = 0, p->ry = 0, p->rw = src.width, p->rh = src.height;
  } else {
    p->rx = roi.x, p->ry = roi.y;
    // Crops the ROI to the source: x = 90 with width 20 in a 100-pixel-wide source leaves 10.
    // roiBad must have passed first, so that the origin lies inside the source and at least one
    // pixel remains.
    p->rw = static_cast<int64_t>(roi.width) < int64_t{src.width} - roi.x ? roi.width : src.width - roi.x;
    p->rh = static_cast<int64_t>(roi.height) < int64_t{src.height} - roi.y ? roi.height : src.height - roi.y;
  }
  // Direction 1 means the coefficients map destination to source, otherwise source to destination.
  // The given matrix is copied unchanged and the opposite one is derived, so both are available
  // whichever way the caller described the warp.
  if (direction == 1) {
    for (int i = 0; i < 9; ++i) p->d2s[i] = c[i];
    ownpi_GetPerspectiveTransformInverse(c, p->s2d);
  } else {
    for (int i = 0; i < 9; ++i) p->s2d[i] = c[i];
    ownpi_GetPerspectiveTransformInverse(c, p->d2s);
  }
  return StatusOk;
}

// An ROI that merely sticks out past the right or bottom edge is not bad. planOf crops it, and
// initSpec can report WarnCropped.
bool roiBad(Size2D src, Rect2D roi) {
  return roi.x < 0 || roi.y < 0 || roi.x >= src.width || roi.y >= src.height || roi.width < 1 || roi.height < 1;
}

// The initialisation of every interpolation (the Init table's rows as tests on interp).
StatusCode initSpec(int32_t interp, Size2D srcSize, Rect2D srcRoi, Size2D dstSize, int32_t dataType,
                    const double (*coeffs)[3], int32_t direction, int32_t numChannels, double B, double C,
                    uint32_t borderType, const double* pBorderValue, int32_t smoothEdge, void* pSpec,
                    const uint8_t* pInitBuf) {
  // The order of these checks decides which error a request with several mistakes gets. The checks
  // shared with sizeOf follow the same order, so both calls agree. Nothing is written to the spec
  // until all of them have passed.
  if (!borderOk(borderType)) return ErrBorder;
  const bool infinite = isInfinite(srcRoi);
  if (!pSpec || !coeffs) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1 || dstSize.width < 1 || dstSize.height < 1) return ErrSize;
  if (!infinite && roiBad(srcSize, srcRoi)) return ErrSrcRect;
  if (!typeOk(dataType)) return ErrDataType;
  if (direction != 0 && direction != 1) return ErrDirection;
  const uint32_t kind0 = kindOf(borderType);
  if (kind0 == 6 && !pBorderValue) return ErrNullPointer;
  if (numChannels != 1 && numChannels != 3 && numChannels != 4) return ErrChannels;
  if (smoothEdge && (kind0 == 1 || kind0 == 6)) return ErrMode;
  if (interp == WarpCubic && !pInitBuf) return ErrNullPointer;
  if (srcSize.width == 1 || srcSize.height == 1) return ErrSize;
  const double* c = &coeffs[0][0];
  if (singular(c)) return ErrCoefficients;

  Plan p;
  p.interp = interp;
  p.word = borderType;
  // A bounded ROI keeps its side bits but has its kind replaced by 7, except for cubic with a kind
  // other than 1. Linear with 0x46 becomes 0x47. The argument checks above used the caller's kind,
  // so pBorderValue is still required in that case although no value gets copied.
  if (!infinite && (interp != WarpCubic || kind0 == 1)) p.word = (borderType & 0xF0) | 7;
  const uint32_t kind = kindOf(p.word);
  PerspectiveSpec* s = perspectiveIn(pSpec);
  // Clears every field first, so those set only on some paths, such as the outer spans, border
  // values and smooth-edge quad, are zero when their path is not taken.
  __builtin_memset(s, 0, sizeof(PerspectiveSpec));
  planOf(srcSize, srcRoi, dstSize, c, direction, infinite, &p);
  // The sums are 64-bit because a valid origin plus a huge width can exceed 32 bits.
  StatusCode status = !infinite && (int64_t{srcRoi.x} + srcRoi.width > srcSize.width ||
                                    int64_t{srcRoi.y} + srcRoi.height > srcSize.height)
                          ? WarnCropped
                          : StatusOk;
  // A replicated border writes every destination pixel, so none may map through infinity.
  if (kind == 1 && ownpi_CheckInfinityCrossover(0, 0, p.dw - 1, p.dh - 1, p.d2s)) return ErrCoefficients;
  const int32_t x1 = p.rx + p.rw - 1, y1 = p.ry + p.rh - 1;
  double inner[4], outer[4];
  int32_t wantOuter = 0;
  ownpi_GetSourceRects(p.sw, p.sh, p.rx, p.ry, x1, y1, p.word, infinite, interp, inner, outer, &wantOuter);

  // The span tables live in the same buffer, directly behind the record, and the spec stores
  // pointers to them. A bytewise copy of the spec to another address would still point into the
  // old buffer.
  WarpRowSpan* innerTable = reinterpret_cast<WarpRowSpan*>(s + 1);
  Region in;
  bool bad = false;
  bool miss;
  // Shrinking for cubic can use up the rectangle: columns 0 to 2 of a three-pixel-wide source
  // become 1 to 1. That is a miss and not an error, because the outer region may still produce
  // output.
  if (interp == WarpCubic && (inner[0] >= inner[2] || inner[1] >= inner[3])) {
    miss = true;
  } else {
    const int32_t t = regionOf(p, inner, innerTable, &in, &bad);
    if (bad) return ErrCoefficients;
    if (t == -5) {
      if (interp != WarpCubic && !infinite) return ErrCoefficients;
      in = Region{};
    }
    miss = !in.found;
  }
  bool warn = false;
  if (miss) {
    in = Region{};
    const bool exempt = kind == 6 || kind == 1 || (interp == WarpNearest && infinite);
    if (!exempt) warn = true;
  }
  s->innerSpans = innerTable;
  s->innerRowFirst = in.first, s->innerRowLast = in.last;
  bool outerRan = false;
  if (wantOuter) {
    outerRan = true;
    // The outer table starts after the rows the inner one used: inner rows 10 to 19 take ten
    // entries, and a miss takes none.
    WarpRowSpan* outerTable = innerTable + (in.found ? in.last - in.first + 1 : 0);
    Region out;
    const int32_t t = regionOf(p, outer, outerTable, &out, &bad);
    if (bad) return ErrCoefficients;
    if (t == -5) {
      if (!(infinite && (kind == 6 || kind == 1))) return ErrCoefficients;
      if (kind == 6) {
        // Collinear corners still bound a degenerate region: clipped as a convex quadrangle.
        double q[4][2];
        ownpi_WarpPerspectiveRectFP(p.s2d, outer[0], outer[1], outer[2], outer[3], q);
        int32_t f = -1, l = -2;
        if (ownpi_ClipQuad(q, 0, 0, p.dw - 1, p.dh - 1, quadOrientation(q), outerTable, &f, &l))
          out = Region{f, l, true};
      }
    }
    s->outerSpans = outerTable;
    if (out.found) {
      // Restricts the inner rows to those the outer region also has. The span pointer moves by the
      // number of rows dropped at the top, so its first entry still belongs to innerRowFirst.
      // Inner rows 10 to 19 with outer rows 12 to 30 advance it by two and leave 12 to 19.
      if (in.last >= in.first) {
        if (out.first > in.first) s->innerSpans += out.first - in.first;
        s->innerRowFirst = in.first > out.first ? in.first : out.first;
        s->innerRowLast = in.last < out.last ? in.last : out.last;
      }
      s->outerRowFirst = out.first, s->outerRowLast = out.last;
      // Output exists through the outer region, so an earlier warning about a missed inner region
      // no longer applies.
      warn = false;
    } else {
      s->outerRowFirst = -1, s->outerRowLast = -2;
      warn = kind != 6 && !(t == -5 && kind == 1);
    }
  }
  s->srcWidth = p.sw, s->srcHeight = p.sh;
  s->srcRoiX = p.rx, s->srcRoiY = p.ry, s->srcRoiWidth = p.rw, s->srcRoiHeight = p.rh;
  s->dstWidth = p.dw, s->dstHeight = p.dh;
  s->direction = direction, s->transformKind = 1, s->dataType = dataType, s->interpolation = interp;
  // Only the destination-to-source matrix is kept. The forward one has done its work once the
  // regions and the smooth-edge quad are computed.
  for (int i = 0; i < 9; ++i) s->dstToSrc[i] = p.d2s[i];
  s->smoothEdge = smoothEdge;
  s->cubicB = interp == WarpCubic ? B : 0.0, s->cubicC = interp == WarpCubic ? C : 0.0;
  s->border = static_cast<int32_t>(p.word);
  s->numChannels = numChannels;
  s->finiteSrcRoi = infinite ? 0 : 1;
  s->nonConvex = 0;
  if (kind == 6)
    for (int i = 0; i < numChannels; ++i) s->borderValue[i] = pBorderValue[i];
  // Uses the cropped ROI itself, not the inner or outer rectangle, so the quad follows the true
  // image edge even where cubic shrank the inner region.
  if (smoothEdge) {
    ownpi_WarpPerspectiveRect(reinterpret_cast<const double(*)[3]>(p.s2d), p.rx, p.ry, x1, y1, s->srcRoiQuad);
    s->quadOrientation = quadOrientation(s->srcRoiQuad);
  }
  s->initStatus = warn ? WarnQuadOutside : 0;
  // A quad warning takes precedence over WarnCropped, which is returned only when no outer region
  // was computed and nothing else was flagged.
  if (outerRan || warn) return warn ? WarnQuadOutside : StatusOk;
  return status;
}

StatusCode sizeOf(Size2D srcSize, Rect2D srcRoi, Size2D dstSize, int32_t dataType, const double (*coeffs)[3],
                  int32_t interp, int32_t direction, uint32_t borderType, int32_t* pSpecSize, int32_t* pInitBufSize) {
  const bool infinite = isInfinite(srcRoi);
  if (!borderOk(borderType)) return ErrBorder;
  if (!pSpecSize || !pInitBufSize || !coeffs) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1 || dstSize.width < 1 || dstSize.height < 1) return ErrSize;
  if (!infinite && roiBad(srcSize, srcRoi)) return ErrSrcRect;
  if (!typeOk(dataType)) return ErrDataType;
  if (interp != WarpNearest && interp != WarpLinear && interp != WarpCubic) return ErrInterpolation;
  if (direction != 0 && direction != 1) return ErrDirection;
  if (srcSize.width == 1 || srcSize.height == 1) return ErrSize;
  const double* c = &coeffs[0][0];
  if (singular(c)) return ErrCoefficients;
  Plan p;
  p.interp = interp;
  p.word = borderType;
  if (!infinite && (interp != WarpCubic || kindOf(borderType) == 1)) p.word = (borderType & 0xF0) | 7;
  const uint32_t kind = kindOf(p.word);
  planOf(srcSize, srcRoi, dstSize, c, direction, infinite, &p);
  if (kind == 1 && ownpi_CheckInfinityCrossover(0, 0, p.dw - 1, p.dh - 1, p.d2s)) return ErrCoefficients;
  double inner[4], outer[4];
  int32_t wantOuter = 0;
  ownpi_GetSourceRects(p.sw, p.sh, p.rx, p.ry, p.rx + p.rw - 1, p.ry + p.rh - 1, p.word, infinite, interp, inner,
                       outer, &wantOuter);
  // Says whether an empty or collinear inner rectangle may be tolerated. If so it counts as a miss
  // and sizing goes on; otherwise the coefficients are rejected.
  const bool allowed = kind == 6 || kind == 1 || infinite || (interp == WarpCubic && (p.word & 0xF0) != 0xF0);
  Region in;
  bool bad = false;
  if (inner[0] >= inner[2] || inner[1] >= inner[3]) {
    if (!allowed) return ErrCoefficients;
  } else {
    const int32_t t = regionOf(p, inner, nullptr, &in, &bad);
    if (bad) return ErrCoefficients;
    if (t == -5) {
      if (!allowed) return ErrCoefficients;
      in = Region{};
    }
  }
  StatusCode status = StatusOk;
  // A miss is sized as row -1 to -1, which reserves one entry, whereas the initialisation uses
  // none. The estimate therefore stays on the large side.
  if (!in.found) {
    in = Region{-1, -1, false};
    if (kind != 6 && kind != 1) status = WarnQuadOutside;
  }
  // Each row takes 8 bytes, so rows 10 to 19 add 80, plus 16 bytes per table. This must stay in
  // step with how initSpec lays out the record and its tables, or the initialisation would write
  // past the caller's buffer.
  int64_t size = kSpecRecordBytes + 8 * (int64_t{in.last} - in.first + 1) + 16;
  if (wantOuter) {
    Region out;
    const int32_t t = regionOf(p, outer, nullptr, &out, &bad);
    if (bad) return ErrCoefficients;
    if (t == -5) {
      if (!(infinite && (kind == 6 || kind == 1))) return ErrCoefficients;
      if (kind == 6) {
        double q[4][2];
        ownpi_WarpPerspectiveRectFP(p.s2d, outer[0], outer[1], outer[2], outer[3], q);
        int32_t f = -1, l = -2;
        if (ownpi_ClipQuad(q, 0, 0, p.dw - 1, p.dh - 1, quadOrientation(q), nullptr, &f, &l)) out = Region{f, l, true};
      }
    }
    if (out.found) {
      status = StatusOk;
    } else {
      out = Region{-1, -1, false};
      status = kind == 6 || (t == -5 && kind == 1) ? StatusOk : WarnQuadOutside;
    }
    size += 8 * (int64_t{out.last} - out.first + 1) + 16;
  }
  // The total is kept in 64 bits and compared with the limit before it is narrowed. The outputs
  // are written only past this point, so they stay untouched on an error but are valid along with
  // a warning.
  if (size >= kSizeLimit) return ErrSize;
  *pSpecSize = static_cast<int32_t>(size);
  *pInitBufSize = 64;
  return status;
}

}  // namespace
}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

extern "C" Rect2D WYQ_FN(wyqiWarpGetRectInfinite)(void) { return kRectInfinite; }
WYQ_CHECK_SIGNATURE(wyqiWarpGetRectInfinite);

extern "C" StatusCode WYQ_FN(wyqiWarpPerspectiveGetSize)(Size2D srcSize, Rect2D srcRoi, Size2D dstSize,
                                                         ElemType dataType, const double coeffs[3][3],
                                                         WarpInterp interpolation, WarpDirection direction,
                                                         BorderWord borderType, int32_t* pSpecSize,
                                                         int32_t* pInitBufSize) {
  return sizeOf(srcSize, srcRoi, dstSize, dataType, coeffs, interpolation, direction,
                static_cast<uint32_t>(borderType), pSpecSize, pInitBufSize);
}
WYQ_CHECK_SIGNATURE(wyqiWarpPerspectiveGetSize);

// Nearest and linear have no cubic parameters and no work buffer. They pass zeros and a null
// pointer, which initSpec accepts because it demands the buffer for cubic alone.
#define WYQ_PERSP_INIT(NAME, INTERP)                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiWarpPerspective##NAME##Init)(                                                 \
      Size2D srcSize, Rect2D srcRoi, Size2D dstSize, ElemType dataType, const double coeffs[3][3],              \
      WarpDirection direction, int32_t numChannels, BorderWord borderType, const double* pBorderValue,          \
      int32_t smoothEdge, WarpSpec* pSpec) {                                                                     \
    return initSpec(INTERP, srcSize, srcRoi, dstSize, dataType, coeffs, direction, numChannels, 0.0, 0.0,       \
                    static_cast<uint32_t>(borderType), pBorderValue, smoothEdge, pSpec, nullptr);               \
  }                                                                                                              \
  WYQ_CHECK_SIGNATURE(wyqiWarpPerspective##NAME##Init);

WYQ_PERSP_INIT(Nearest, WarpNearest)
WYQ_PERSP_INIT(Linear, WarpLinear)
#undef WYQ_PERSP_INIT

extern "C" StatusCode WYQ_FN(wyqiWarpPerspectiveCubicInit)(Size2D srcSize, Rect2D srcRoi, Size2D dstSize,
                                                           ElemType dataType, const double coeffs[3][3],
                                                           WarpDirection direction, int32_t numChannels,
                                                           double valueB, double valueC, BorderWord borderType,
                                                           const double* pBorderValue, int32_t smoothEdge,
                                                           WarpSpec* pSpec, Wyq8u* pInitBuf) {
  // The two cubic parameters are stored in the spec without a range check.
  return initSpec(WarpCubic, srcSize, srcRoi, dstSize, dataType, coeffs, direction, numChannels, valueB, valueC,
                  static_cast<uint32_t>(borderType), pBorderValue, smoothEdge, pSpec, pInitBuf);
}
WYQ_CHECK_SIGNATURE(wyqiWarpPerspectiveCubicInit);
