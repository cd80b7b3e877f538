// Quadrangle and polygon geometry of the warps: the convexity test, bounds, corner mappings, the affine
// transform between a rectangle and three quadrangle corners, the four-pass polygon clipper with its
// snapping, and the per-row span builder.
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

// Tests, maps and clips quadrangles and turns the result into pixel spans per row. ownpi_ClipQuad
// ties the parts together: it copies the corners, clips them with ownpi_ClipPolygon, rejects
// non-finite results and passes the polygon to polygonRows, which finds the row range and, if
// given a table, has ownpi_FindPerimeter fill it. The span builder relies on convex input and on
// the orientation that ownpi_CheckQuad returns. Clipping alternates between two caller-supplied
// arrays of cap vertices, and its result ends up in the first.
WYQ_NS_BEGIN
namespace image {
namespace warp {

bool allFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!finite(v[i])) return false;
  return true;
}

namespace {

inline double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
// If b is NaN the comparison is false and a is kept, so bounds built this way can hide a NaN
// coordinate; ownpi_ClipQuad tests the vertices separately.
inline double dmin(double a, double b) { return b < a ? b : a; }
inline double dmax(double a, double b) { return b > a ? b : a; }

// Truncation to int32 of a value the callers have bounded to the destination; saturates anything else.
inline int32_t toI32(double x) {
  // The negated comparison also catches NaN, which becomes 0.
  if (!(x > -2147483648.0)) return x != x ? 0 : INT32_MIN;
  if (x >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(x);
}

// Inside (or on) the bound: y >= b for the upper and x >= b for the left side, <= for the others.
template <int kAxis, bool kMin>
void clipPass(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap) {
  const int32_t n = *count;
  auto insideOrOn = [bound](double v) { return kMin ? v >= bound : v <= bound; };
  auto strictlyIn = [bound](double v) { return kMin ? v > bound : v < bound; };
  // extent is the polygon's extreme coordinate on this side. If it is within the bound nothing
  // needs cutting, but the vertices are still copied because the next pass reads from out.
  if (insideOrOn(extent)) {
    for (int32_t i = 0; i < n; ++i) out[i][0] = in[i][0], out[i][1] = in[i][1];
    return;
  }
  // Repeating the first vertex at the end lets the loop treat the closing edge like the others; in
  // must have room for n + 1 vertices.
  in[n][0] = in[0][0];
  in[n][1] = in[0][1];
  int32_t m = 0;
  // The output keeps one place free for the next pass's copy of its first vertex.
  auto put = [&](double x, double y) {
    if (m < cap - 1) out[m][0] = x, out[m][1] = y, ++m;
  };
  for (int32_t j = 0; j < n; ++j) {
    const double* S = in[j];
    const double* E = in[j + 1];
    const double sv = S[kAxis], ev = E[kAxis];
    const bool eOut = !insideOrOn(ev);
    // Each edge contributes its end vertex, a crossing, both or nothing. An edge that starts on or
    // beyond the bound and ends beyond it contributes nothing.
    if (!strictlyIn(sv) && eOut) continue;
    if (ev == bound || (insideOrOn(sv) && insideOrOn(ev))) {
      put(E[0], E[1]);
      continue;
    }
    // Here the ends lie strictly on opposite sides, so the divisor is not zero. The clipped
    // coordinate is stored as bound itself, free of rounding: from (0, -2) to (4, 2) with y bound
    // 0 the crossing is (2, 0).
    if (kAxis == 0)
      put(bound, ((bound - S[0]) * (E[1] - S[1])) / (E[0] - S[0]) + S[1]);
    else
      put(((bound - S[1]) * (E[0] - S[0])) / (E[1] - S[1]) + S[0], bound);
    if (strictlyIn(ev)) put(E[0], E[1]);
  }
  *count = m;
}

// At most two representable doubles apart (bit patterns as signed 64-bit integers).
inline bool nearBits(double a, double b) {
  const int64_t ia = __builtin_bit_cast(int64_t, a), ib = __builtin_bit_cast(int64_t, b);
  // Subtracting as unsigned avoids signed overflow for values of opposite sign. Zeros of different
  // sign count as far apart.
  const uint64_t d = ia > ib ? static_cast<uint64_t>(ia) - static_cast<uint64_t>(ib)
                             : static_cast<uint64_t>(ib) - static_cast<uint64_t>(ia);
  return d <= 2;
}

// One side of the polygon on its way down: the vertex its current edge runs to, the point where
// that edge starts, and the change of x per row.
struct Chain {
  int32_t end;
  double xs, ys, slope;
};

}  // namespace

// Takes the cross product of the two edges meeting at each corner. Equal signs mean convex: (0,0),
// (1,0), (1,1), (0,1) gives 1 and the reverse order 0. A zero product, from a repeated corner or
// three in line, returns -5 and is tested before the mixed signs of a concave or self-crossing
// shape, which return -4.
int32_t ownpi_CheckQuad(const double q[4][2]) {
  const double e01x = q[1][0] - q[0][0], e01y = q[1][1] - q[0][1];
  const double e12x = q[2][0] - q[1][0], e12y = q[2][1] - q[1][1];
  const double e23x = q[3][0] - q[2][0], e23y = q[3][1] - q[2][1];
  const double e30x = q[0][0] - q[3][0], e30y = q[0][1] - q[3][1];
  const double k[4] = {cross(e23x, e23y, e30x, e30y), cross(e30x, e30y, e01x, e01y), cross(e01x, e01y, e12x, e12y),
                       cross(e12x, e12y, e23x, e23y)};
  for (double v : k)
    if (v == 0.0) return -5;
  const bool pos = k[0] > 0.0;
  for (double v : k)
    if ((v > 0.0) != pos) return -4;  // a NaN also lands here
  return pos ? 1 : 0;
}

void ownpi_GetQuadrangleBound(const double q[4][2], double bound[2][2]) {
  double x0 = q[0][0], y0 = q[0][1], x1 = q[0][0], y1 = q[0][1];
  for (int i = 1; i < 4; ++i) {
    x0 = dmin(x0, q[i][0]), x1 = dmax(x1, q[i][0]);
    y0 = dmin(y0, q[i][1]), y1 = dmax(y1, q[i][1]);
  }
  bound[0][0] = x0, bound[0][1] = y0, bound[1][0] = x1, bound[1][1] = y1;
}

// Corners come out in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1). Sums are formed in long
// double and rounded to double when stored.
void affineQuadOf(const double c[2][3], double x0, double y0, double x1, double y1, double q[4][2]) {
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i)
    for (int r = 0; r < 2; ++r) {
      const long double s = static_cast<long double>(c[r][0]) * xs[i] + static_cast<long double>(c[r][1]) * ys[i];
      q[i][r] = static_cast<double>(s + c[r][2]);
    }
}

void ownpi_WarpAffineRect(const double c[2][3], int32_t x0, int32_t y0, int32_t x1, int32_t y1, double q[4][2]) {
  affineQuadOf(c, x0, y0, x1, y1, q);
}
void ownpi_WarpAffineRectFP(const double c[2][3], double x0, double y0, double x1, double y1, double q[4][2]) {
  affineQuadOf(c, x0, y0, x1, y1, q);
}

// Uses corners 0, 1 and 2 only; the fourth is taken to complete a parallelogram. W and H must not
// be zero in the forward case, nor det in the other.
void ownpi_GetAffineTransform(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const double q[4][2], double c[2][3],
                              int32_t* orientation, int32_t forward) {
  const double d1x = q[1][0] - q[0][0], d1y = q[1][1] - q[0][1];
  const double d2x = q[2][0] - q[1][0], d2y = q[2][1] - q[1][1];
  const double W = static_cast<double>(x1 - x0), H = static_cast<double>(y1 - y0);
  const double det = static_cast<double>(static_cast<long double>(d1x) * d2y - static_cast<long double>(d2x) * d1y);
  const double fx0 = x0, fy0 = y0;
  if (forward) {
    // Rectangle to quadrangle: x 0 to 4, y 0 to 2 onto (10,20), (18,20), (18,24) gives rows 2, 0,
    // 10 and 0, 2, 20. The offsets are solved last, so that (x0, y0) lands on corner 0.
    const double iw = 1.0 / W, ih = 1.0 / H;
    c[0][0] = d1x * iw, c[0][1] = d2x * ih, c[1][0] = d1y * iw, c[1][1] = d2y * ih;
    const double p00 = c[0][0] * fx0, p01 = c[0][1] * fy0, p10 = c[1][0] * fx0, p11 = c[1][1] * fy0;
    c[0][2] = static_cast<double>(static_cast<long double>(q[0][0]) - p00 - p01);
    c[1][2] = static_cast<double>(static_cast<long double>(q[0][1]) - p10 - p11);
    *orientation = det > 0.0 ? 1 : 0;
  } else {
    // Quadrangle to rectangle, the inverse mapping: the same corners have det 32 and give rows
    // 0.5, 0, -5 and 0, 0.5, -10.
    const double r = 1.0 / det, a = W * r, b = H * r;
    c[0][0] = d2y * a, c[0][1] = -(d2x * a), c[1][0] = -(d1y * b), c[1][1] = d1x * b;
    const double p00 = c[0][0] * q[0][0], p01 = c[0][1] * q[0][1], p10 = c[1][0] * q[0][0], p11 = c[1][1] * q[0][1];
    c[0][2] = static_cast<double>(static_cast<long double>(fx0) - p00 - p01);
    c[1][2] = static_cast<double>(static_cast<long double>(fy0) - p10 - p11);
    *orientation = r > 0.0 ? 1 : 0;
  }
}

void ownpi_ClipUpper(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap) {
  clipPass<1, true>(in, out, count, extent, bound, cap);
}
void ownpi_ClipLower(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap) {
  clipPass<1, false>(in, out, count, extent, bound, cap);
}
void ownpi_ClipLeft(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap) {
  clipPass<0, true>(in, out, count, extent, bound, cap);
}
void ownpi_ClipRight(double in[][2], double out[][2], int32_t* count, double extent, double bound, int32_t cap) {
  clipPass<0, false>(in, out, count, extent, bound, cap);
}

// v holds both the input and the result; w is scratch and must be a different array. Both need cap
// places.
void ownpi_ClipPolygon(double v[][2], double w[][2], int32_t* count, double xMin, double yMin, double xMax,
                       double yMax, int32_t cap) {
  int32_t n = *count;
  if (n < 1) return;
  if (n > cap - 1) n = cap - 1;  // every pass needs one place for its wrap copy
  double x0 = v[0][0], x1 = v[0][0], y0 = v[0][1], y1 = v[0][1];
  for (int32_t i = 1; i < n; ++i) {
    x0 = dmin(x0, v[i][0]), x1 = dmax(x1, v[i][0]);
    y0 = dmin(y0, v[i][1]), y1 = dmax(y1, v[i][1]);
  }
  // Only a polygon entirely beyond one side is dropped here; one that touches the rectangle goes
  // on.
  if (yMin > y1 || y0 > yMax || xMin > x1 || x0 > xMax) {
    *count = 0;
    return;
  }
  if (y1 <= yMax && y0 >= yMin && x1 <= xMax && x0 >= xMin) {
    for (int32_t i = 0; i < n; ++i) w[i][0] = v[i][0], w[i][1] = v[i][1];
    return;
  }
  // The passes swap the roles of v and w, so their even number leaves the result in v. The extents
  // are those of the unclipped polygon, which at worst runs a pass that changes nothing.
  ownpi_ClipUpper(v, w, &n, y0, yMin, cap);
  ownpi_ClipLower(w, v, &n, y1, yMax, cap);
  ownpi_ClipLeft(v, w, &n, x0, xMin, cap);
  ownpi_ClipRight(w, v, &n, x1, xMax, cap);
  // A crossing computed by division can miss a rectangle corner by a rounding step. If both
  // neighbours lie on the same bound and the middle vertex is within two representable values of
  // it, it is moved exactly onto it.
  if (n >= 2) {
    for (int32_t i = 0; i <= n - 2; ++i) {
      const double* prev = v[i];
      double* mid = v[i + 1];
      const double* next = v[(i + 2) % n];
      if (prev[0] == next[0] && (prev[0] == xMin || prev[0] == xMax) && (prev[1] == mid[1] || mid[1] == next[1]) &&
          nearBits(prev[0], mid[0]))
        mid[0] = prev[0];
      if (prev[1] == next[1] && (prev[1] == yMin || prev[1] == yMax) && (prev[0] == mid[0] || mid[0] == next[0]) &&
          nearBits(prev[1], mid[1]))
        mid[1] = prev[1];
    }
  }
  // Runs after the snapping, which can make neighbours identical. i stays put after a removal, so
  // a run of three equal vertices shrinks to one.
  for (int32_t i = 1; i < n;) {
    if (v[i][0] == v[i - 1][0] && v[i][1] == v[i - 1][1]) {
      for (int32_t k = i; k + 1 < n; ++k) v[k][0] = v[k + 1][0], v[k][1] = v[k + 1][1];
      --n;
    } else {
      ++i;
    }
  }
  *count = n;
}

// Two chains leave the topmost vertex, B through falling and F through rising indices, and each
// row's span lies between them. rows[0] belongs to the first integer row at or below the top, and
// the table needs an entry for every row down to the lowest vertex.
void ownpi_FindPerimeter(const double v[][2], int32_t n, int32_t orientation, WarpRowSpan* rows) {
  int32_t top = 0;
  for (int32_t i = 1; i < n; ++i)
    if (v[i][1] < v[top][1]) top = i;
  const int32_t yTop = toI32(wyqsCeilOne(v[top][1]));
  if (n == 1) {
    const int32_t x = toI32(wyqsFloorOne(v[0][0]));
    rows[0] = {x, x};
    return;
  }
  // Serves a polygon without height, such as a horizontal segment, for which the walk below ends
  // at once; otherwise the walk overwrites it.
  rows[0] = {toI32(wyqsCeilOne(dmin(v[0][0], v[1][0]))), toI32(wyqsFloorOne(dmax(v[0][0], v[1][0])))};
  Chain B{top, 0, 0, 0}, F{top, 0, 0, 0};
  // Moves a chain to its next edge with a nonzero y difference; false when the walk ends.
  auto advance = [&](Chain& ch, int32_t dir, const Chain& other) {
    int32_t idx = ch.end;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t nx = (idx + dir + n) % n;
      const double dy = v[nx][1] - v[idx][1];
      // Horizontal edges have no slope per row and are stepped over. Reaching the other chain's
      // vertex this way means the flat bottom has been found.
      if (dy == 0.0) {
        idx = nx;
        if (idx == other.end) return false;
        continue;
      }
      ch.xs = v[idx][0], ch.ys = v[idx][1], ch.slope = (v[nx][0] - v[idx][0]) / dy, ch.end = nx;
      return true;
    }
    return false;
  };
  int32_t cur = yTop;
  for (int32_t step = 0; step < 2 * n + 2; ++step) {
    const double by = v[B.end][1], fy = v[F.end][1];
    // Moves on the chain whose edge ends higher up, or both when they end level, as they do at the
    // start.
    if (fy >= by) {
      if (!advance(B, -1, F)) break;
      if (by >= fy && !advance(F, 1, B)) break;
    } else if (!advance(F, 1, B)) {
      break;
    }
    const int32_t E = toI32(wyqsFloorOne(dmin(v[B.end][1], v[F.end][1])));
    for (int32_t r = cur; r <= E; ++r) {
      const double rd = r;
      const double xF = (rd - F.ys) * F.slope + F.xs, xB = (rd - B.ys) * B.slope + B.xs;
      // With orientation 1, rising indices run down the right-hand side, so F bounds the span on
      // the right; otherwise the sides swap.
      const double left = orientation ? xB : xF, right = orientation ? xF : xB;
      double xl = wyqsCeilOne(left);
      // Tolerates rounding: a left crossing at 5 + 5e-14 has ceil 6 but is taken back to 5, and a
      // right one at 7 - 5e-14 is raised from 6 to 7.
      if ((left + 1.0) - xl < 1e-13) xl -= 1.0;
      double xr = wyqsFloorOne(right);
      if ((1.0 - right) + xr < 1e-13) xr += 1.0;
      rows[r - yTop] = {toI32(xl), toI32(xr)};
    }
    // A row through a shared vertex is filled by the upper pair of edges and not visited again by
    // the next.
    if (E >= cur) cur = E + 1;
    if (B.end == F.end) break;
  }
}

int32_t polygonRows(double v[][2], int32_t n, int32_t orientation, WarpRowSpan* rows, int32_t* yTop,
                    int32_t* yBottom) {
  double x0 = v[0][0], x1 = v[0][0], y0 = v[0][1], y1 = v[0][1];
  for (int32_t i = 1; i < n; ++i) {
    x0 = dmin(x0, v[i][0]), x1 = dmax(x1, v[i][0]);
    y0 = dmin(y0, v[i][1]), y1 = dmax(y1, v[i][1]);
  }
  *yTop = toI32(wyqsCeilOne(y0));
  *yBottom = toI32(wyqsFloorOne(y1));
  // The row range is written even when 0 is returned. A polygon between y 1.2 and 1.8 gives top 2
  // and bottom 1 and thus no row.
  if (*yBottom < *yTop || wyqsFloorOne(x1) < wyqsCeilOne(x0)) return 0;
  if (rows) ownpi_FindPerimeter(v, n, orientation, rows);
  return 1;
}

int32_t ownpi_ClipQuad(const double q[4][2], int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax,
                       int32_t orientation, WarpRowSpan* rows, int32_t* yTop, int32_t* yBottom, int32_t* finiteOut) {
  double v[kClipCap][2], w[kClipCap][2];
  for (int i = 0; i < 4; ++i) v[i][0] = q[i][0], v[i][1] = q[i][1];
  int32_t n = 4;
  ownpi_ClipPolygon(v, w, &n, xMin, yMin, xMax, yMax);
  if (n == 0) return 0;
  // finiteOut is only ever set to 0, here, so a caller that reads it must initialize it. A
  // quadrangle that misses the rectangle leaves it alone.
  if (!allFinite(&v[0][0], 2 * n)) {
    if (finiteOut) *finiteOut = 0;
    return 0;
  }
  return polygonRows(v, n, orientation, rows, yTop, yBottom);
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
