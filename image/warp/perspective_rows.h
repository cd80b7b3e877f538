// Perspective warp processing: the row kernels (nearest, linear, cubic; in-memory, replicate and constant
// taps), the row walkers in their three shapes, the drivers and the exported entries' one body. Each source
// perspective_<type>.cpp instantiates the nine members of its element type.
//
// Position picks (the nearest rounding and the floors of the linear and cubic kernels) are made as in
// round-to-nearest whatever the caller's rounding mode; result conversions (the border value, the integer
// stores) use the caller's mode. A coordinate that is not finite or lies beyond the int32 range picks
// -2^31; the replicate kernels first clamp a finite coordinate beyond that range by its sign.
#ifndef WYQ_IMAGE_WARP_PERSPECTIVE_ROWS_H
#define WYQ_IMAGE_WARP_PERSPECTIVE_ROWS_H

#include <emmintrin.h>
#include <stdint.h>

#include "frame/fpenv.h"
#include "image/warp/perspective.h"
#include "image/warp/warp_proc.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace persp {

template <class T>
constexpr bool kFloat = static_cast<T>(0.5) != static_cast<T>(0);
template <class T>
constexpr int32_t kType = sizeof(T) == 1 ? Elem8u : kFloat<T> ? Elem32f : static_cast<T>(-1) < 0 ? Elem16s : Elem16u;
template <class T>
constexpr int32_t kLo = static_cast<T>(-1) < 0 ? -32768 : 0;
template <class T>
constexpr int32_t kHi = sizeof(T) == 1 ? 255 : kLo<T> < 0 ? 32767 : 65535;

constexpr int32_t kNoIndex = INT32_MIN;

inline int64_t floor64(double v) {  // |v| < 2^62
  int64_t f = static_cast<int64_t>(v);
  if (static_cast<double>(f) > v) --f;
  return f;
}
// Nearest with exact halves moving up; -2^31 when the result leaves int32 or v is not a number.
inline int32_t pickNearest(double v) {
  if (!(v >= -2147483648.5 && v < 2147483647.5)) return kNoIndex;
  const int64_t f = floor64(v);
  return static_cast<int32_t>(f + (v - static_cast<double>(f) >= 0.5 ? 1 : 0));
}
// The floor, with the negative values of magnitude at most 2^-54 giving 0 (their coordinate minus one
// half rounds to -0.5 and then to 0); -2^31 out of range.
inline int32_t pickFloor(double v) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return kNoIndex;
  int64_t f = floor64(v);
  if (f == -1 && v >= -0x1p-54) f = 0;
  return static_cast<int32_t>(f);
}
// Replicate kernels: a finite coordinate beyond the int32 range takes the side it lies on.
inline double replCoord(double v, int32_t hi) {
  if (v >= 2147483647.5 && v <= 1.7976931348623157e308) return hi;
  if (v < -2147483648.5 && v >= -1.7976931348623157e308) return 0.0;
  return v;
}
inline int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

template <class T>
inline const T* rowAt(const T* src, int32_t step, int64_t r) {
  return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + r * step);
}
template <class T>
inline T storeOf(float r) {
  if constexpr (kFloat<T>) {
    return static_cast<T>(r);
  } else {
    if (r >= static_cast<float>(kHi<T>)) return static_cast<T>(kHi<T>);
    if (r <= static_cast<float>(kLo<T>)) return static_cast<T>(kLo<T>);
    const int32_t i = _mm_cvtss_si32(_mm_set_ss(r));  // current rounding mode
    return static_cast<T>(i < kLo<T> ? kLo<T> : i > kHi<T> ? kHi<T> : i);
  }
}
template <class T>
inline T borderOf(double v) {
  if constexpr (kFloat<T>) {
    return static_cast<T>(v);
  } else {
    if (!(v > kLo<T>)) return static_cast<T>(kLo<T>);  // NaN too
    if (v >= kHi<T>) return static_cast<T>(kHi<T>);
    const int32_t i = _mm_cvtsd_si32(_mm_set_sd(v));
    return static_cast<T>(i < kLo<T> ? kLo<T> : i > kHi<T> ? kHi<T> : i);
  }
}

// ---- nearest kernels: every channel of a pixel from one address, elements moved as bits ----
enum Taps { kMem, kRepl, kConst };

template <class T, int C, int K>
void rowNN(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
           int32_t yLimit, const T* border) {
  for (int32_t i = 0; i < n; ++i, dst += C) {
    double x = xs[i], y = ys[i];
    if (K == kRepl) x = replCoord(x, xLimit), y = replCoord(y, yLimit);
    int64_t c = pickNearest(x), r = pickNearest(y);
    const T* p;
    if (K == kConst) {
      p = c >= 0 && c <= xLimit && r >= 0 && r <= yLimit ? rowAt(src, srcStep, r) + c * C : border;
    } else {
      // Inside runs keep the point in the source; the clamp of the in-memory kernel only absorbs rounding.
      c = clamp64(c, 0, xLimit), r = clamp64(r, 0, yLimit);
      p = rowAt(src, srcStep, r) + c * C;
    }
    __builtin_memcpy(dst, p, C * sizeof(T));
  }
}

// ---- linear kernels ----
template <class T>
inline float blend(T a, T b, T c, T d, float fx, float fy) {
  float top, bottom;
  if constexpr (kFloat<T>) {
    top = (b - a) * fx + a, bottom = (d - c) * fx + c;
  } else {
    top = static_cast<float>(int32_t{b} - int32_t{a}) * fx + static_cast<float>(a);
    bottom = static_cast<float>(int32_t{d} - int32_t{c}) * fx + static_cast<float>(c);
  }
  return (bottom - top) * fy + top;
}

template <class T, int C, int K>
void rowL(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
          int32_t yLimit, const T* border) {
  for (int32_t i = 0; i < n; ++i, dst += C) {
    double x = xs[i], y = ys[i];
    if (K == kRepl) x = replCoord(x, xLimit), y = replCoord(y, yLimit);
    int64_t x0 = pickFloor(x), y0 = pickFloor(y);
    if (K == kMem) {
      // At least column 0; the last column pulls back by one (fraction 1 there).
      x0 = clamp64(x0, 0, xLimit - 1), y0 = clamp64(y0, 0, yLimit - 1);
    }
    const float fx = static_cast<float>(x - static_cast<double>(x0));
    const float fy = static_cast<float>(y - static_cast<double>(y0));
    const T *p00, *p10, *p01, *p11;
    if (K == kMem) {
      const T* r0 = rowAt(src, srcStep, y0) + x0 * C;
      const T* r1 = rowAt(src, srcStep, y0 + 1) + x0 * C;
      p00 = r0, p10 = r0 + C, p01 = r1, p11 = r1 + C;
    } else if (K == kRepl) {
      const int64_t c0 = clamp64(x0, 0, xLimit), c1 = clamp64(x0 + 1, 0, xLimit);
      const T* r0 = rowAt(src, srcStep, clamp64(y0, 0, yLimit));
      const T* r1 = rowAt(src, srcStep, clamp64(y0 + 1, 0, yLimit));
      p00 = r0 + c0 * C, p10 = r0 + c1 * C, p01 = r1 + c0 * C, p11 = r1 + c1 * C;
    } else {
      const bool cx0 = x0 >= 0 && x0 <= xLimit, cx1 = x0 + 1 >= 0 && x0 + 1 <= xLimit;
      const bool ry0 = y0 >= 0 && y0 <= yLimit, ry1 = y0 + 1 >= 0 && y0 + 1 <= yLimit;
      const T* r0 = ry0 ? rowAt(src, srcStep, y0) : nullptr;
      const T* r1 = ry1 ? rowAt(src, srcStep, y0 + 1) : nullptr;
      p00 = ry0 && cx0 ? r0 + x0 * C : border, p10 = ry0 && cx1 ? r0 + (x0 + 1) * C : border;
      p01 = ry1 && cx0 ? r1 + x0 * C : border, p11 = ry1 && cx1 ? r1 + (x0 + 1) * C : border;
    }
    for (int k = 0; k < C; ++k) dst[k] = storeOf<T>(blend<T>(p00[k], p10[k], p01[k], p11[k], fx, fy));
  }
}

// ---- cubic kernels ----
struct CubicCoefs {
  float k[9];
};
inline CubicCoefs cubicCoefs(double B, double C) {
  const double s6 = 1.0 / 6.0, m6 = -1.0 / 6.0, m3 = -1.0 / 3.0;
  return CubicCoefs{{static_cast<float>(m6 * B - C), static_cast<float>(C + (0.5 * B + C)),
                     static_cast<float>(0.5 * B + C), static_cast<float>(s6 * B),
                     static_cast<float>((-1.5 * B + 2) - C), static_cast<float>(((B - 3) + B) + C),
                     static_cast<float>(m3 * B + 1), static_cast<float>(((2.5 * B - 3) + C) + C),
                     static_cast<float>(C)}};
}
// The four weights of a fraction, tiny fractions and powers flushed as the thresholds say.
inline void cubicWeights(const CubicCoefs& c, float t, float w[4]) {
  if (!(__builtin_fabsf(t) > 1e-16f)) t = 0.0f;
  const float a = __builtin_fabsf(t);
  const float t2 = a > 1e-8f ? t * t : 0.0f;
  const float t3 = a > 4.6416e-6f ? (t * t) * t : 0.0f;
  const float* k = c.k;
  w[0] = ((k[3] - k[2] * t) + k[1] * t2) + k[0] * t3;
  w[1] = (k[5] * t2 + k[6]) + k[4] * t3;
  w[2] = ((k[2] * t + k[3]) - k[7] * t2) - k[4] * t3;
  w[3] = (-(k[0] * t3)) - k[8] * t2;
}
// Tap indices of one axis: outside ones (below 0, above high) marked.
inline float fSetIndexConst(int32_t high, int64_t taps[4], double x) {
  const int64_t b = pickFloor(x);
  for (int i = 0; i < 4; ++i) {
    const int64_t v = b - 1 + i;
    taps[i] = v < 0 || v > high ? int64_t{INT32_MAX} : v;
  }
  return static_cast<float>(x - static_cast<double>(b));
}
inline float fSetIndex(int32_t low, int32_t high, int64_t taps[4], double x) {
  const int64_t b = pickFloor(x);
  for (int i = 0; i < 4; ++i) {
    int64_t v = b - 1 + i;
    v = v < low ? low : v;
    taps[i] = v > high ? high : v;
  }
  return static_cast<float>(x - static_cast<double>(b));
}
inline float memIndex(int32_t low, int32_t high, int64_t taps[4], double x) {
  int64_t b = pickFloor(x);
  b = b < low + 1 ? low + 1 : b;
  b = b > high - 2 ? high - 2 : b;
  for (int i = 0; i < 4; ++i) taps[i] = b - 1 + i;
  return static_cast<float>(x - static_cast<double>(b));
}

template <class T, int C, int K>
void rowC(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLow,
          int32_t xLimit, int32_t yLow, int32_t yLimit, const CubicCoefs& cf, const T* border) {
  for (int32_t i = 0; i < n; ++i, dst += C) {
    double x = xs[i], y = ys[i];
    int64_t tx[4], ty[4];
    float t, u;
    if (K == kConst) {
      t = fSetIndexConst(xLimit, tx, x), u = fSetIndexConst(yLimit, ty, y);
    } else if (K == kRepl) {
      x = replCoord(x, xLimit), y = replCoord(y, yLimit);
      t = fSetIndex(xLow, xLimit, tx, x), u = fSetIndex(yLow, yLimit, ty, y);
    } else {
      t = memIndex(xLow, xLimit, tx, x), u = memIndex(yLow, yLimit, ty, y);
    }
    float wx[4], wy[4];
    cubicWeights(cf, t, wx);
    cubicWeights(cf, u, wy);
    const T* rows[4];
    for (int r = 0; r < 4; ++r) rows[r] = ty[r] == INT32_MAX ? nullptr : rowAt(src, srcStep, ty[r]);
    for (int k = 0; k < C; ++k) {
      float h[4];
      for (int r = 0; r < 4; ++r) {
        float s[4];
        for (int j = 0; j < 4; ++j)
          s[j] = (K == kConst && (!rows[r] || tx[j] == INT32_MAX)) ? static_cast<float>(border[k])
                                                                     : static_cast<float>(rows[r][tx[j] * C + k]);
        h[r] = ((s[0] * wx[0] + s[1] * wx[1]) + s[2] * wx[2]) + s[3] * wx[3];
      }
      dst[k] = storeOf<T>(((h[0] * wy[0] + h[1] * wy[1]) + h[2] * wy[2]) + h[3] * wy[3]);
    }
  }
}

// ---- row walkers ----
// The coordinate run of one row: generated once for [A, A + n) and sliced for its pieces. Row terms
// advance after every walked row, written or not.
struct Walk {
  const double* M;
  double* buf;
  int32_t colFirst, colLast;
  double rx = 0, ry = 0, rw = 0;
  int32_t n = 0;
  void start(int32_t y) {
    const double d = y;
    rx = M[1] * d + M[2], ry = M[4] * d + M[5], rw = M[7] * d + M[8];
  }
  void next() { rx += M[1], ry += M[4], rw += M[7]; }
  void gen(int32_t a, int32_t count) {
    n = count;
    ownpi_WarpPC_64f(buf, count, a, rx, ry, rw, M[0], M[3], M[6]);
  }
  const double* xs(int32_t k) const { return buf + k; }
  const double* ys(int32_t k) const { return buf + n + k; }
};

inline int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t imax(int32_t a, int32_t b) { return a > b ? a : b; }

template <class T>
inline T* stepRow(T* row, int32_t step) {
  return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(row) + step);
}

// Kernels take (dst, n, xs, ys); dst is the run's first pixel.
template <class T, int C, class Edge, class In>
void walkBanded(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, const WarpRowSpan* outer,
                int32_t innerFirst, int32_t innerLast, const WarpRowSpan* inner, Edge edge, In in) {
  const int32_t rows = rowLast - rowFirst + 1;
  if (rows <= 0) return;
  w.start(rowFirst);
  const int32_t upper = imin(innerFirst - rowFirst, rows), mid = imin(innerLast - rowFirst + 1, rows);
  // The inner band lies within the outer one; should it start above, its entries are entered at rowFirst.
  int32_t i = 0, j = innerFirst < rowFirst ? rowFirst - innerFirst : 0;
  auto runOf = [&](const WarpRowSpan& s, int32_t& A, int32_t& W) {
    W = imin(s.xLast, w.colLast);
    A = s.xFirst > W ? w.colLast + 1 : imax(s.xFirst, w.colFirst);
  };
  auto edgeRow = [&]() {
    int32_t A, W;
    runOf(outer[i], A, W);
    w.gen(A, W - A + 1);
    edge(dstRow + static_cast<intptr_t>(A) * C, W - A + 1, w.xs(0), w.ys(0));
  };
  for (; i < upper; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) edgeRow();
  for (; i < mid; ++i, ++j, dstRow = stepRow(dstRow, dstStep), w.next()) {
    int32_t A, W;
    runOf(outer[i], A, W);
    const int32_t n = W - A + 1;
    const int32_t E = imin(inner[j].xLast, W), B = inner[j].xFirst > E ? W + 1 : imax(inner[j].xFirst, A);
    const int32_t left = imax(B - A, 0), inside = imax(E - B + 1, 0), right = n - left - inside;
    w.gen(A, n);
    T* d = dstRow + static_cast<intptr_t>(A) * C;
    edge(d, left, w.xs(0), w.ys(0));
    in(d + static_cast<intptr_t>(imax(left, 0)) * C, inside, w.xs(left), w.ys(left));
    if (right > 0) edge(d + static_cast<intptr_t>(left + inside) * C, right, w.xs(left + inside), w.ys(left + inside));
  }
  for (; i < rows; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) edgeRow();
}

template <class T, int C, class Edge, class In>
void walkFull(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, int32_t innerFirst,
              int32_t innerLast, const WarpRowSpan* inner, Edge edge, In in) {
  const int32_t rows = rowLast - rowFirst + 1, n = w.colLast - w.colFirst + 1;
  if (rows <= 0) return;
  w.start(rowFirst);
  const int32_t upper = imax(imin(innerFirst - rowFirst, rows), 0), mid = imin(innerLast - rowFirst + 1, rows);
  int32_t i = 0, j = 0;
  auto edgeRow = [&]() {
    w.gen(w.colFirst, n);
    edge(dstRow + static_cast<intptr_t>(w.colFirst) * C, n, w.xs(0), w.ys(0));
  };
  for (; i < upper; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) edgeRow();
  for (; i < mid; ++i, ++j, dstRow = stepRow(dstRow, dstStep), w.next()) {
    const int32_t E = imin(inner[j].xLast, w.colLast);
    const int32_t B = inner[j].xFirst > E ? w.colLast + 1 : imax(inner[j].xFirst, w.colFirst);
    const int32_t left = imax(B - w.colFirst, 0), inside = imax(E - B + 1, 0), right = n - left - inside;
    w.gen(w.colFirst, n);
    T* d = dstRow + static_cast<intptr_t>(w.colFirst) * C;
    edge(d, left, w.xs(0), w.ys(0));
    in(d + static_cast<intptr_t>(left) * C, inside, w.xs(left), w.ys(left));
    edge(d + static_cast<intptr_t>(left + inside) * C, right, w.xs(left + inside), w.ys(left + inside));
  }
  for (; i < rows; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) edgeRow();
}

// The in-memory walker: WarnQuadOutside when no pixel was written.
template <class T, int C, class In>
StatusCode walkMem(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, const WarpRowSpan* spans,
                   In in) {
  if (rowLast < rowFirst) return WarnQuadOutside;
  w.start(rowFirst);
  int64_t written = 0;
  for (int32_t i = 0; i <= rowLast - rowFirst; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) {
    const int32_t A = imax(spans[i].xFirst, w.colFirst), W = imin(spans[i].xLast, w.colLast), n = W - A + 1;
    w.gen(A, n);
    in(dstRow + static_cast<intptr_t>(A) * C, n, w.xs(0), w.ys(0));
    written += n > 0 ? n : 0;
  }
  return written == 0 ? WarnQuadOutside : StatusOk;
}

template <class T, int C, class K>
void walkNonConvex(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, const WarpRowSpan* spans,
                   K kernel) {
  if (rowLast < rowFirst) return;
  w.start(rowFirst);
  for (int32_t i = 0; i <= rowLast - rowFirst; ++i, dstRow = stepRow(dstRow, dstStep), w.next()) {
    const int32_t W = imin(spans[i].xLast, w.colLast);
    const int32_t A = spans[i].xFirst > W ? w.colLast + 1 : imax(spans[i].xFirst, w.colFirst);
    w.gen(A, W - A + 1);
    kernel(dstRow + static_cast<intptr_t>(A) * C, W - A + 1, w.xs(0), w.ys(0));
  }
}

// ---- drivers ----
enum Interp { kNearest, kLinear, kCubic };
template <int K>
struct TapTag {
  static constexpr int value = K;
};
constexpr int32_t kInterpCode[3] = {WarpNearest, WarpLinear, WarpCubic};

template <class T>
constexpr int32_t kLayoutType = sizeof(T) == 1 ? 0 : kFloat<T> ? 8 : static_cast<T>(-1) < 0 ? 32 : 16;

template <class T, int C, int I>
StatusCode driver(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, int32_t xOff, int32_t yOff,
                  int32_t width, int32_t height, const PerspectiveSpec* s, const T* border, double* buffer) {
  // Image origins in modular arithmetic: only pixels inside the images are addressed through them.
  const int32_t ch = s->numChannels;
  const T* src = reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(pSrc) -
                                            static_cast<uintptr_t>(static_cast<intptr_t>(s->srcRoiY) * srcStep) -
                                            static_cast<uintptr_t>(static_cast<intptr_t>(s->srcRoiX) * ch * sizeof(T)));
  T* origin = reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(pDst) -
                                   static_cast<uintptr_t>(static_cast<intptr_t>(yOff) * dstStep) -
                                   static_cast<uintptr_t>(static_cast<intptr_t>(xOff) * ch * sizeof(T)));
  const int32_t colLast = xOff + width - 1, yLast = yOff + height - 1;
  int32_t innerFirst = imax(s->innerRowFirst, yOff), innerLast = imin(s->innerRowLast, yLast);
  const WarpRowSpan* innerSpans = s->innerSpans ? s->innerSpans + (innerFirst - s->innerRowFirst) : nullptr;
  if (innerFirst > innerLast || !innerSpans) innerFirst = yOff, innerLast = yOff - 1;
  // A spec without an outer table (a quadrangle spec of a nearest or linear constant border) walks its
  // inner band as the outer one.
  const bool haveOuter = s->outerSpans != nullptr;
  const int32_t oFirst = haveOuter ? s->outerRowFirst : s->innerRowFirst;
  const int32_t oLast = haveOuter ? s->outerRowLast : s->innerRowLast;
  const WarpRowSpan* oTable = haveOuter ? s->outerSpans : s->innerSpans;
  int32_t rowFirst = imax(oFirst, yOff), rowLast = imin(oLast, yLast);
  const WarpRowSpan* outerSpans = oTable ? oTable + (rowFirst - oFirst) : nullptr;
  if (rowFirst > rowLast || !outerSpans) rowFirst = yLast, rowLast = yOff - 1;
  const uint32_t word = static_cast<uint32_t>(s->border), kind = word & 0xF, sides = word & 0xF0;
  Walk w{s->dstToSrc, buffer, xOff, colLast};
  auto rowPtr = [&](int32_t r) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(origin) +
                                static_cast<uintptr_t>(static_cast<intptr_t>(r) * dstStep));
  };
  const int32_t xLimit = s->srcWidth - 1, yLimit = s->srcHeight - 1;
  StatusCode st = StatusOk;
  if constexpr (I == kNearest || I == kLinear) {
    auto kern = [&](auto tag) {
      constexpr int K = decltype(tag)::value;
      return [&](T* d, int32_t n, const double* xs, const double* ys) {
        if constexpr (I == kNearest) rowNN<T, C, K>(src, srcStep, d, n, xs, ys, xLimit, yLimit, border);
        else rowL<T, C, K>(src, srcStep, d, n, xs, ys, xLimit, yLimit, border);
      };
    };
    using M = TapTag<kMem>;
    using R = TapTag<kRepl>;
    using Q = TapTag<kConst>;
    if (I == kNearest && s->nonConvex != 0) {
      walkNonConvex<T, C>(w, rowPtr(rowFirst), dstStep, rowFirst, rowLast, outerSpans, kern(Q{}));
    } else if (sides == 0xF0 || kind == 7) {
      st = walkMem<T, C>(w, rowPtr(innerFirst), dstStep, innerFirst, innerLast, innerSpans, kern(M{}));
    } else if (kind == 6) {
      // Nearest edge runs lie within half a pixel of the source: the replicate kernel absorbs the rounding.
      if constexpr (I == kNearest)
        walkBanded<T, C>(w, rowPtr(rowFirst), dstStep, rowFirst, rowLast, outerSpans, innerFirst, innerLast,
                         innerSpans, kern(R{}), kern(M{}));
      else
        walkBanded<T, C>(w, rowPtr(rowFirst), dstStep, rowFirst, rowLast, outerSpans, innerFirst, innerLast,
                         innerSpans, kern(Q{}), kern(M{}));
    } else if (kind == 1) {
      walkFull<T, C>(w, rowPtr(yOff), dstStep, yOff, yLast, innerFirst, innerLast, innerSpans, kern(R{}), kern(M{}));
    } else {
      st = ErrBorder;
    }
  } else {
    const FpEnvGuard fp = FpEnvGuard::flushToZero();
    const int32_t xHi = xLimit + (word & 0x80 ? 1 : 0), yHi = yLimit + (word & 0x20 ? 1 : 0);
    const int32_t xLo = word & 0x40 ? -1 : 0, yLo = word & 0x10 ? -1 : 0;
    const CubicCoefs cf = cubicCoefs(s->cubicB, s->cubicC);
    auto kern = [&](auto tag, int32_t lx, int32_t hx, int32_t ly, int32_t hy) {
      constexpr int K = decltype(tag)::value;
      return [&, lx, hx, ly, hy](T* d, int32_t n, const double* xs, const double* ys) {
        rowC<T, C, K>(src, srcStep, d, n, xs, ys, lx, hx, ly, hy, cf, border);
      };
    };
    using M = TapTag<kMem>;
    using R = TapTag<kRepl>;
    using Q = TapTag<kConst>;
    if (sides == 0xF0) {
      st = walkMem<T, C>(w, rowPtr(innerFirst), dstStep, innerFirst, innerLast, innerSpans,
                         kern(M{}, -1, xHi, -1, yHi));
    } else if (kind == 1) {
      walkFull<T, C>(w, rowPtr(yOff), dstStep, yOff, yLast, innerFirst, innerLast, innerSpans,
                     kern(R{}, 0, xHi, 0, yHi), kern(M{}, 0, xHi, 0, yHi));
    } else if (kind == 7) {
      walkBanded<T, C>(w, rowPtr(rowFirst), dstStep, rowFirst, rowLast, outerSpans, innerFirst, innerLast,
                       innerSpans, kern(R{}, xLo, xHi, yLo, yHi), kern(M{}, xLo, xHi, yLo, yHi));
    } else if (kind == 6) {
      walkBanded<T, C>(w, rowPtr(rowFirst), dstStep, rowFirst, rowLast, outerSpans, innerFirst, innerLast,
                       innerSpans, kern(Q{}, 0, xHi, 0, yHi), kern(M{}, 0, xHi, 0, yHi));
    } else {
      st = ErrBorder;
    }
    if (s->smoothEdge)
      ownpi_SmoothBorderNew(origin, dstStep, kLayoutType<T> + (C == 1 ? 0 : C == 3 ? 1 : 4), s->srcRoiQuad, xOff,
                            yOff, colLast, yLast, s->quadOrientation, reinterpret_cast<const WarpSpec*>(s));
    return st;
  }
  if (s->smoothEdge)
    ownpi_SmoothBorderNew(origin, dstStep, kLayoutType<T> + (C == 1 ? 0 : C == 3 ? 1 : 4), s->srcRoiQuad, xOff, yOff,
                          colLast, yLast, s->quadOrientation, reinterpret_cast<const WarpSpec*>(s));
  return st;
}

// ---- the exported members' one body ----
template <class T, int C, int I>
using AffineFn = StatusCode (*)(const T*, intptr_t, T*, intptr_t, int64_t, int64_t, int64_t, int64_t, const WarpSpec*,
                                uint8_t*);

template <class T, int C, int I>
StatusCode entry(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Point2D off, Size2D size,
                 const WarpSpec* pSpec, uint8_t* pBuffer, AffineFn<T, C, I> affine) {
  if (!pSrc || !pDst || !pSpec || !pBuffer) return ErrNullPointer;
  if (size.width < 0 || size.height < 0) return ErrSize;
  if (size.width == 0 || size.height == 0) return WarnNothingDone;
  const PerspectiveSpec* s = perspectiveIn(pSpec);
  if (s->interpolation != kInterpCode[I] || (s->transformKind != 0 && s->transformKind != 1) ||
      s->dataType != kType<T> || s->numChannels != C)
    return ErrSpecMismatch;
  if (sizeof(T) > 1 && (srcStep % static_cast<int32_t>(sizeof(T)) != 0 || dstStep % static_cast<int32_t>(sizeof(T)) != 0))
    return ErrStep;
  if (off.x < 0 || off.y < 0 || off.x >= s->dstWidth || off.y >= s->dstHeight) return ErrOutOfRange;
  if (s->initStatus != 0) return s->initStatus;
  int32_t w = size.width, h = size.height;
  StatusCode crop = StatusOk;
  if (w > s->dstWidth - off.x) w = s->dstWidth - off.x, crop = WarnCropped;
  if (h > s->dstHeight - off.y) h = s->dstHeight - off.y, crop = WarnCropped;
  if (s->transformKind == 0) {
    if (s->specTag != kTagWarp) return ErrSpecMismatch;  // what the affine member itself refuses
    return affine(pSrc, srcStep, pDst, dstStep, off.x, off.y, w, h, pSpec, pBuffer);
  }
  const uint32_t word = static_cast<uint32_t>(s->border), kind = word & 0xF;
  if (word > 255 || (word != 0xF0 && kind != 1 && kind != 6 && kind != 7)) return ErrBorder;
  T border[C];
  for (int k = 0; k < C; ++k) border[k] = borderOf<T>(s->borderValue[k]);
  if (kind == 6 && s->finiteSrcRoi == 0)
    if (StatusCode st = setRect<T, C>(border, pDst, dstStep, w, h)) return st;
  const StatusCode st =
      driver<T, C, I>(pSrc, srcStep, pDst, dstStep, off.x, off.y, w, h, s, border, reinterpret_cast<double*>(pBuffer));
  return st != StatusOk ? st : crop;
}

}  // namespace persp
}  // namespace warp
}  // namespace image
WYQ_NS_END

#define WYQ_PERSP_MEMBER(NAME, I, t, T, c, C)                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiWarpPerspective##NAME##_##t##_##c##R)(                                         \
      const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Point2D dstRoiOffset, Size2D dstRoiSize,          \
      const WarpSpec* pSpec, Wyq8u* pBuffer) {                                                                    \
    using namespace wyq::WYQ_CODE::image::warp;                                                                  \
    return persp::entry<T, C, I>(pSrc, srcStep, pDst, dstStep, dstRoiOffset, dstRoiSize, pSpec, pBuffer,         \
                                 owniWarpAffine##NAME##_##t##_##c##R_L);                                          \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiWarpPerspective##NAME##_##t##_##c##R);

#define WYQ_PERSP_TYPE(NAME, I, t, T) \
  WYQ_PERSP_MEMBER(NAME, I, t, T, C1, 1) WYQ_PERSP_MEMBER(NAME, I, t, T, C3, 3) WYQ_PERSP_MEMBER(NAME, I, t, T, C4, 4)

#define WYQ_PERSP_ALL(NAME, I)                                                          \
  WYQ_PERSP_TYPE(NAME, I, 8u, Wyq8u) WYQ_PERSP_TYPE(NAME, I, 16u, Wyq16u)               \
  WYQ_PERSP_TYPE(NAME, I, 16s, Wyq16s) WYQ_PERSP_TYPE(NAME, I, 32f, Wyq32f)

#endif
