// The 3x3 and 5x5 chamfer distance transforms to single precision: every zero pixel 0, every other pixel the
// least chain of orthogonal (a) and diagonal (b) steps to a zero pixel, through one forward pass (rows
// down, each left to right) and one backward pass (rows up, each right to left), FLT_MAX where no zero
// pixel reaches.
//
// The results are fixed to the bit by the order of the float additions:
// - forward rows settle columns 1 .. W - 2 as three single pixels, then groups of four while four
//   remain, then single pixels; in a group the value L carried from the pixel before it receives one to
//   four orthogonal steps in one addition (the multiples a, a + a, (a + a) + a, ((a + a) + a) + a), and a
//   zero pixel earlier in the group reaches the later ones through a pattern table built by repeated
//   addition;
// - with a > b (and both sides at least 2) the last row is recomputed with the two-column move 2b through
//   the row above, which the passes would otherwise miss;
// - with b >= 2a the diagonal never wins and is left out.
// The 5x5 form adds the knight step c with the capped diagonal b' = min(b, a + a); it hands the job to the
// 3x3 form (with the caller's a and b) when c is not below a + b', relative tolerance 1e-7. Regular metrics
// (a < b', 2a < c, 1.5 b' < c) take one forward pass with the eight-neighbour half mask plus knights (inner
// columns of rows 2 .. H - 1 in the same groups of four, two single pixels first) and one backward pass;
// other metrics take effective costs over the full twelve-neighbour half window, a bottom band of four rows
// relaxed in column order to a fixed point, then the backward pass. Regions under 4 x 4 are relaxed with the
// plain costs (to a fixed point for irregular metrics).
// Every forward result is clamped to FLT_MAX, so a cost of 2^103 or more cannot leave +Inf in an
// unreached pixel. Taking a minimum before adding one cost gives the value of adding first (rounding is
// monotonic), so a = b needs no form of its own.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace distance {
namespace {

constexpr float kFar = 3.40282347e38f;  // FLT_MAX, 0x7F7FFFFF

inline float mn(float x, float y) { return y < x ? y : x; }
inline float clampFar(float v) { return mn(v, kFar); }

struct FloatMap {
  const uint8_t* src;
  intptr_t ss;
  uint8_t* dst;
  intptr_t ds;
  intptr_t W, H;
  bool zero(intptr_t x, intptr_t y) const { return src[y * ss + x] == 0; }
  float* row(intptr_t y) const { return reinterpret_cast<float*>(dst + y * ds); }
};

struct Costs {
  float a, b;
  float m[4];         // one to four orthogonal steps, summed in order
  float pat[16][4];   // by the zero mask of a group of four (bit k: pixel k is zero)
};

Costs costsOf(float a, float b) {
  Costs c;
  c.a = a;
  c.b = b;
  c.m[0] = a;
  c.m[1] = a + a;
  c.m[2] = c.m[1] + a;
  c.m[3] = c.m[2] + a;
  for (int p = 0; p < 16; ++p) {
    bool seen = false;
    float v = kFar;
    for (int k = 0; k < 4; ++k) {
      if (p & (1 << k)) {
        v = 0;
        seen = true;
      } else if (seen) {
        v = v + a;
      } else {
        v = kFar;
      }
      c.pat[p][k] = v;
    }
  }
  return c;
}

// One forward row y >= 1 over columns [x0, x1) after column x0 - 1 is set: singles, groups of four,
// singles. single(x) gives a pixel's candidates other than the left one; group(x, i) those of lane i
// other than the carried value and the pattern entry.
template <class Single, class Group>
void forwardRun(const FloatMap& m, const Costs& c, intptr_t y, intptr_t x0, intptr_t x1, Single single, Group group,
                int lead = 3) {
  float* d = m.row(y);
  const uint8_t* s = m.src + y * m.ss;
  intptr_t x = x0;
  auto one = [&](intptr_t q) { d[q] = s[q] == 0 ? 0.0f : clampFar(mn(d[q - 1] + c.a, single(q))); };
  for (intptr_t k = 0; k < lead && x < x1; ++k, ++x) one(x);
  for (; x1 - x >= 4; x += 4) {
    const float L = d[x - 1];
    const int M = (s[x] == 0) | (s[x + 1] == 0) << 1 | (s[x + 2] == 0) << 2 | (s[x + 3] == 0) << 3;
    float lane[4];
    for (int i = 0; i < 4; ++i) lane[i] = clampFar(mn(mn(L + c.m[i], group(x + i)), c.pat[M][i]));
    for (int i = 0; i < 4; ++i) d[x + i] = lane[i];
  }
  for (; x < x1; ++x) one(x);
}

void chamfer3Float(const FloatMap& m, float a, float b) {
  const intptr_t W = m.W, H = m.H;
  const Costs c = costsOf(a, b);
  auto first = [&](intptr_t x, intptr_t y) { return m.zero(x, y) ? 0.0f : kFar; };
  if (W == 1) {
    // A column: vertical steps only.
    m.row(0)[0] = first(0, 0);
    for (intptr_t y = 1; y < H; ++y) m.row(y)[0] = m.zero(0, y) ? 0.0f : clampFar(m.row(y - 1)[0] + a);
    for (intptr_t y = H - 2; y >= 0; --y) {
      float& v = m.row(y)[0];
      if (v > a) v = mn(v, m.row(y + 1)[0] + a);
    }
    return;
  }
  // Row 0 runs left to right with the orthogonal step alone.
  float* r0 = m.row(0);
  r0[0] = first(0, 0);
  for (intptr_t x = 1; x < W; ++x) r0[x] = m.zero(x, 0) ? 0.0f : clampFar(r0[x - 1] + a);
  if (!(b < a + a)) {
    // Four neighbours.
    for (intptr_t y = 1; y < H; ++y) {
      const float* u = m.row(y - 1);
      float* d = m.row(y);
      d[0] = m.zero(0, y) ? 0.0f : clampFar(u[0] + a);
      forwardRun(m, c, y, 1, W, [&](intptr_t x) { return u[x] + a; }, [&](intptr_t x) { return u[x] + a; });
    }
    float* last = m.row(H - 1);
    for (intptr_t x = W - 2; x >= 0; --x)
      if (last[x] > a) last[x] = mn(last[x], last[x + 1] + a);
    for (intptr_t y = H - 2; y >= 0; --y) {
      float* d = m.row(y);
      const float* w = m.row(y + 1);
      if (d[W - 1] > a) d[W - 1] = mn(d[W - 1], w[W - 1] + a);
      for (intptr_t x = W - 2; x >= 0; --x)
        if (d[x] > a) d[x] = mn(d[x], mn(d[x + 1], w[x]) + a);
    }
    return;
  }
  // Eight neighbours.
  const bool S = a > b && H >= 2;
  const float t = S ? b : a, t2 = t + t;
  const intptr_t kernelRows = H - 1 - (S ? 1 : 0);
  for (intptr_t y = 1; y <= kernelRows; ++y) {
    const float* u = m.row(y - 1);
    float* d = m.row(y);
    d[0] = m.zero(0, y) ? 0.0f : clampFar(mn(u[0] + a, u[1] + b));
    forwardRun(
        m, c, y, 1, W - 1, [&](intptr_t x) { return mn(mn(u[x] + a, u[x - 1] + b), u[x + 1] + b); },
        [&](intptr_t x) { return mn(u[x] + a, mn(u[x - 1], u[x + 1]) + b); });
    d[W - 1] = m.zero(W - 1, y) ? 0.0f : clampFar(mn(mn(d[W - 2] + a, u[W - 1] + a), u[W - 2] + b));
  }
  float* last = m.row(H - 1);
  if (H >= 2) {
    // The last row again, with the move of two columns at 2t.
    const intptr_t y = H - 1;
    const float* u = m.row(y - 1);
    for (intptr_t x = 0; x < W; ++x) {
      if (m.zero(x, y)) {
        last[x] = 0;
        continue;
      }
      float v;
      if (x == 0) {
        v = mn(clampFar(u[0] + a), u[1] + b);
      } else {
        v = x >= 2 ? mn(clampFar(last[x - 2] + t2), last[x - 1] + a) : clampFar(last[x - 1] + a);
        v = mn(mn(v, u[x - 1] + b), u[x] + a);
        if (x + 1 < W) v = mn(v, u[x + 1] + b);
      }
      last[x] = clampFar(v);
    }
  }
  for (intptr_t x = W - 2; x >= 0; --x)
    if (last[x] > t) {
      float v = mn(last[x], last[x + 1] + a);
      if (S && x <= W - 3) v = mn(v, last[x + 2] + t2);
      last[x] = v;
    }
  for (intptr_t y = H - 2; y >= 0; --y) {
    float* d = m.row(y);
    const float* w = m.row(y + 1);
    d[W - 1] = mn(mn(d[W - 1], w[W - 1] + a), w[W - 2] + b);
    for (intptr_t x = W - 2; x >= 1; --x)
      d[x] = mn(mn(mn(mn(d[x], d[x + 1] + a), w[x] + a), w[x - 1] + b), w[x + 1] + b);
    d[0] = mn(mn(mn(d[0], d[1] + a), w[0] + a), w[1] + b);
  }
}


// 5x5 costs. Window offsets are (dx, dy) with |dx|, |dy| <= 2.
struct Costs5 {
  float a, bp, c;          // the caller's a, the capped diagonal b', the knight c
  float A, B, D, E, M;     // effective axis, diagonal, two straight, two diagonal, skip threshold
};

bool cornerPixel(const FloatMap& m, intptr_t x, intptr_t y) {
  return (x == 0 || x == m.W - 1) && (y == 0 || y == m.H - 1);
}

// The least of v and n + w over the window pixels that take(dx, dy) admits, inside columns [0, W) and rows
// [y0, y1); weight(dx, dy, X, Y) is the cost of the step to the neighbour (X, Y).
template <class Take, class Weight>
float windowMin(const FloatMap& m, intptr_t x, intptr_t y, float v, intptr_t y0, intptr_t y1, Take take,
                Weight weight) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      if ((dx == 0 && dy == 0) || !take(dx, dy)) continue;
      const intptr_t X = x + dx, Y = y + dy;
      if (X < 0 || X >= m.W || Y < y0 || Y >= y1) continue;
      v = mn(v, m.row(Y)[X] + weight(dx, dy, X, Y));
    }
  return v;
}

inline int absOf(int v) { return v < 0 ? -v : v; }

// Half windows: rows above and the left part of the own row (forward in row order), or the columns to the
// left and the upper part of the own column (forward in column order); backward is the mirror image.
inline bool rowForward(int dx, int dy) { return dy < 0 || (dy == 0 && dx < 0); }
inline bool rowBackward(int dx, int dy) { return rowForward(-dx, -dy); }
inline bool colForward(int dx, int dy) { return dx < 0 || (dx == 0 && dy < 0); }
inline bool colBackward(int dx, int dy) { return colForward(-dx, -dy); }
// The regular mask: the eight neighbours and the knight steps, without the two-step moves.
inline bool regularStep(int dx, int dy) {
  const int ax = absOf(dx), ay = absOf(dy);
  return (ax < 2 && ay < 2) || ax + ay == 3;
}

// Plain costs of the window: a, b', c, a + a, b' + b'.
float plainWeight(const Costs5& k, int dx, int dy) {
  const int ax = absOf(dx), ay = absOf(dy);
  if (ax + ay == 1) return k.a;
  if (ax == 1 && ay == 1) return k.bp;
  if (ax + ay == 3) return k.c;
  if (ax == 2 && ay == 2) return k.bp + k.bp;
  return k.a + k.a;
}

// Effective costs; a diagonal step with a corner pixel of the region at either end costs b' (neither of its
// knight-pair detours lies inside the region), other diagonals `diag`.
float effectiveWeight(const FloatMap& m, const Costs5& k, int dx, int dy, intptr_t x, intptr_t y, float diag) {
  const int ax = absOf(dx), ay = absOf(dy);
  if (ax + ay == 1) return k.A;
  if (ax == 1 && ay == 1) return cornerPixel(m, x, y) || cornerPixel(m, x + dx, y + dy) ? k.bp : diag;
  if (ax + ay == 3) return k.c;
  if (ax == 2 && ay == 2) return k.E;
  return k.D;
}

void initFar(const FloatMap& m) {
  for (intptr_t y = 0; y < m.H; ++y) {
    float* d = m.row(y);
    for (intptr_t x = 0; x < m.W; ++x) d[x] = m.zero(x, y) ? 0.0f : kFar;
  }
}

// Regions under 4 x 4: sweeps with the plain twelve-neighbour window; irregular metrics repeat a forward and
// a backward sweep until one lowers nothing, in column order when the width is at least 4.
void small5(const FloatMap& m, const Costs5& k, bool regular) {
  initFar(m);
  const bool byColumn = !regular && m.W >= 4;
  auto weight = [&](int dx, int dy, intptr_t, intptr_t) { return plainWeight(k, dx, dy); };
  auto visit = [&](intptr_t x, intptr_t y, bool forward) {
    float& d = m.row(y)[x];
    if (d == 0) return false;
    const float v = byColumn ? windowMin(m, x, y, d, 0, m.H, forward ? colForward : colBackward, weight)
                             : windowMin(m, x, y, d, 0, m.H, forward ? rowForward : rowBackward, weight);
    if (!(v < d)) return false;
    d = v;
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    if (byColumn) {
      for (intptr_t x = 0; x < m.W; ++x)
        for (intptr_t y = 0; y < m.H; ++y) changed |= visit(x, y, true);
      for (intptr_t x = m.W - 1; x >= 0; --x)
        for (intptr_t y = m.H - 1; y >= 0; --y) changed |= visit(x, y, false);
    } else {
      for (intptr_t y = 0; y < m.H; ++y)
        for (intptr_t x = 0; x < m.W; ++x) changed |= visit(x, y, true);
      for (intptr_t y = m.H - 1; y >= 0; --y)
        for (intptr_t x = m.W - 1; x >= 0; --x) changed |= visit(x, y, false);
    }
    if (regular) break;
  }
}

// The least of the regular candidates that one pixel (float) or a row of lanes (vector) takes from the two
// rows after it in the pass: at(1, o) and at(2, o) read the next row and the one after it o columns along.
template <class V, class At>
V twoRows(At at, V a, V b, V c) {
  auto lo = [](V x, V y) { return y < x ? y : x; };
  return lo(lo(at(1, 0) + a, lo(at(1, -1), at(1, 1)) + b), lo(lo(at(1, -2), at(1, 2)), lo(at(2, -1), at(2, 1))) + c);
}

// Regular metrics, width and height at least 4.
void regular5(const FloatMap& m, const Costs5& k) {
  const intptr_t W = m.W, H = m.H;
  Costs c = costsOf(k.a, k.bp);
  auto weight = [&](int dx, int dy, intptr_t, intptr_t) { return plainWeight(k, dx, dy); };
  auto fwd = [](int dx, int dy) { return rowForward(dx, dy) && regularStep(dx, dy); };
  auto bwd = [](int dx, int dy) { return rowBackward(dx, dy) && regularStep(dx, dy); };
  auto pixel = [&](intptr_t x, intptr_t y) {
    m.row(y)[x] = m.zero(x, y) ? 0.0f : clampFar(windowMin(m, x, y, kFar, 0, H, fwd, weight));
  };
  using V = simd::VF;
  constexpr intptr_t kN = simd::kFloatBytes / 4;
  const V va = simd::splat<V>(k.a), vb = simd::splat<V>(k.bp), vc = simd::splat<V>(k.c);
  // The least candidate from the next row n1 (straight a, diagonal b', knight c two columns away) and the
  // row after it n2 (knight c one column away) of the inner columns x .. x + kN - 1 of a row, in vector
  // lanes, and of column x alone; the same operations in either.
  auto rowsLanes = [&](const float* n1, const float* n2, intptr_t x) {
    return twoRows([&](int r, intptr_t o) { return simd::load<V>((r == 1 ? n1 : n2) + x + o); }, va, vb, vc);
  };
  auto rowsOne = [&](const float* n1, const float* n2, intptr_t x) {
    return twoRows([&](int r, intptr_t o) { return (r == 1 ? n1 : n2)[x + o]; }, k.a, k.bp, k.c);
  };
  for (intptr_t x = 0; x < W; ++x) pixel(x, 0);
  for (intptr_t x = 0; x < W; ++x) pixel(x, 1);
  for (intptr_t y = 2; y < H; ++y) {
    const float* u = m.row(y - 1);
    const float* v = m.row(y - 2);
    float* d = m.row(y);
    pixel(0, y);
    pixel(1, y);
    // The candidates from the two rows above for the inner columns first, into the row itself: the run
    // reads a pixel's entry before it writes the pixel.
    intptr_t x = 2;
    for (; x + kN <= W - 2; x += kN) simd::store(d + x, rowsLanes(u, v, x));
    for (; x < W - 2; ++x) d[x] = rowsOne(u, v, x);
    auto above = [&](intptr_t x) { return d[x]; };
    forwardRun(m, c, y, 2, W - 2, above, above, 2);
    pixel(W - 2, y);
    pixel(W - 1, y);
  }
  auto back = [&](intptr_t x, intptr_t y) {
    float& d = m.row(y)[x];
    if (d > k.a) d = windowMin(m, x, y, d, 0, H, bwd, weight);
  };
  for (intptr_t y = H - 1; y >= H - 2; --y)
    for (intptr_t x = W - 1; x >= 0; --x) back(x, y);
  // Rows 0 .. H - 3 between the two edge columns on each side see the same seven candidates from the two
  // rows below, taken at once, then the chain from the right. The minimum of sums that are never NaN nor -0
  // (stored values and costs are >= 0) does not depend on the order they are taken in, and the skip of
  // values not above a only saves work: no candidate falls below a.
  for (intptr_t y = H - 3; y >= 0; --y) {
    float* d = m.row(y);
    const float* w1 = m.row(y + 1);
    const float* w2 = m.row(y + 2);
    back(W - 1, y);
    back(W - 2, y);
    intptr_t x = 2;
    for (; x + kN <= W - 2; x += kN) simd::store(d + x, simd::minOf(simd::load<V>(d + x), rowsLanes(w1, w2, x)));
    for (; x < W - 2; ++x) d[x] = mn(d[x], rowsOne(w1, w2, x));
    for (x = W - 3; x >= 2; --x) d[x] = mn(d[x], d[x + 1] + k.a);
    back(1, y);
    back(0, y);
  }
}

// Other metrics, width and height at least 4.
void irregular5(const FloatMap& m, const Costs5& k) {
  const intptr_t W = m.W, H = m.H;
  auto weight = [&](int dx, int dy, intptr_t X, intptr_t Y) {
    return effectiveWeight(m, k, dx, dy, X - dx, Y - dy, k.B);
  };
  for (intptr_t y = 0; y < H; ++y)
    for (intptr_t x = 0; x < W; ++x)
      m.row(y)[x] = m.zero(x, y) ? 0.0f : clampFar(windowMin(m, x, y, kFar, 0, H, rowForward, weight));
  // The bottom band, in column order, to a fixed point. Forward: up-left B in column 1, b' further right;
  // backward: up-right b'; down-left and down-right B.
  const intptr_t y0 = H - 4;
  auto bandVisit = [&](intptr_t x, intptr_t y, bool forward) {
    float& d = m.row(y)[x];
    if (d == 0) return false;
    auto w = [&](int dx, int dy, intptr_t, intptr_t) {
      float diag = k.B;
      if (dy < 0 && absOf(dx) == 1 && (!forward || x >= 2)) diag = k.bp;
      return effectiveWeight(m, k, dx, dy, x, y, diag);
    };
    const float v = windowMin(m, x, y, d, y0, H, forward ? colForward : colBackward, w);
    if (!(v < d)) return false;
    d = v;
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (intptr_t x = 0; x < W; ++x)
      for (intptr_t y = y0; y < H; ++y) changed |= bandVisit(x, y, true);
    for (intptr_t x = W - 1; x >= 0; --x)
      for (intptr_t y = H - 1; y >= y0; --y) changed |= bandVisit(x, y, false);
  }
  auto back = [&](intptr_t y) {
    for (intptr_t x = W - 1; x >= 0; --x) {
      float& d = m.row(y)[x];
      if (d > k.M) d = windowMin(m, x, y, d, 0, H, rowBackward, weight);
    }
  };
  for (intptr_t y = H - 5; y >= 1; --y) back(y);
  back(0);
}

// A cost is refused unless it is above 0 (a NaN is not).
inline bool costOk(float v) { return v > 0; }

StatusCode check(const uint8_t* pSrc, int32_t srcStep, const float* pDst, int32_t dstStep, Size2D roi,
                 const float* pMetrics, int n) {
  if (!pSrc || !pDst || !pMetrics) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < roi.width || static_cast<int64_t>(dstStep) < 4 * static_cast<int64_t>(roi.width)) return ErrStep;
  if (dstStep % 4) return ErrStepAlign;
  for (int i = 0; i < n; ++i)
    if (!costOk(pMetrics[i])) return ErrCoefficients;
  return StatusOk;
}

StatusCode transform3(const uint8_t* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi,
                      const float* pMetrics) {
  const StatusCode st = check(pSrc, srcStep, pDst, dstStep, roi, pMetrics, 2);
  if (st != StatusOk) return st;
  const FloatMap m{pSrc, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, roi.width, roi.height};
  chamfer3Float(m, pMetrics[0], pMetrics[1]);
  return StatusOk;
}


inline double absD(double v) { return v < 0 ? -v : v; }

StatusCode transform5(const uint8_t* pSrc, int32_t srcStep, float* pDst, int32_t dstStep, Size2D roi,
                      const float* pMetrics) {
  const StatusCode st = check(pSrc, srcStep, pDst, dstStep, roi, pMetrics, 3);
  if (st != StatusOk) return st;
  Costs5 k;
  k.a = pMetrics[0];
  k.c = pMetrics[2];
  const float a2 = k.a + k.a;
  k.bp = pMetrics[1] < a2 ? pMetrics[1] : a2;
  // The knight never beats an orthogonal plus a diagonal step: the 3x3 form with the caller's metrics.
  const float e = (k.c - k.a) - k.bp;
  if (double(e) > -1e-7 * absD(double(k.a + k.bp))) return transform3(pSrc, srcStep, pDst, dstStep, roi, pMetrics);
  const bool irregular = double(k.a - k.bp) > -1e-7 * absD(double(k.bp)) ||
                         double(a2 - k.c) > -1e-7 * absD(double(k.c)) ||
                         1.5 * double(k.bp) - double(k.c) > -1e-7 * absD(double(k.c));
  const float c3 = 3.0f * k.c, c2 = k.c + k.c;
  k.A = mn(k.a, c3);
  k.B = mn(k.bp, c2);
  k.D = mn(mn(c2, k.B + k.B), k.A + k.A);
  k.E = mn(k.c + k.A, k.B + k.B);
  k.M = mn(mn(k.c, k.B), k.a);
  const FloatMap m{pSrc, srcStep, reinterpret_cast<uint8_t*>(pDst), dstStep, roi.width, roi.height};
  if (roi.width < 4 || roi.height < 4) small5(m, k, !irregular);
  else if (irregular) irregular5(m, k);
  else regular5(m, k);
  return StatusOk;
}

}  // namespace
}  // namespace distance
WYQ_NS_END

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_3x3_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                  int32_t dstStep, Size2D roiSize,
                                                                  const Wyq32f* pMetrics) {
  return ::wyq::WYQ_CODE::distance::transform3(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_3x3_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiDistanceTransform_5x5_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                  int32_t dstStep, Size2D roiSize,
                                                                  const Wyq32f* pMetrics) {
  return ::wyq::WYQ_CODE::distance::transform5(pSrc, srcStep, pDst, dstStep, roiSize, pMetrics);
}
WYQ_CHECK_SIGNATURE(wyqiDistanceTransform_5x5_8u32f_C1R);
