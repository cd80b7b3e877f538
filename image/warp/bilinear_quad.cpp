// Forward and quadrangle bilinear warps. Forward: the coefficients take the clipped source region onto a
// destination quadrangle, and a destination pixel goes back through that quadrangle's inverse record.
// Quadrangle: the source quadrangle's corner i lands on the destination quadrangle's corner i.
// A destination pixel goes back to the unit square through the destination quadrangle's inverse record and
// on to the source through the source quadrangle's forward coefficients. Only the covered pixels of each
// destination row (the clipped quadrangle's spans) are visited; the plain family runs when every source
// vertex lies in the clipped source region, else the clipped family passes over positions outside it.
#include "image/warp/bilinear.h"
#include "image/warp/point_interp.h"
#include "image/warp/warp.h"
#include "signal/math/scalar_math.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {

// The scalar pass from element k on (P, Q, R at k), and the vector pass with the scalar one for the rest.
template <bool kMap>
void warpRunScalar(float* xy, int32_t count, int32_t k, double r, double rA, double q, double qA, double p, double pA,
                   double slope, double shift, int32_t inverseCase, int32_t rootSign, const double* b) {
  for (; k < count; ++k, p += pA, q += qA, r += rA) {
    double u, v;
    switch (inverseCase) {
      case 0: {
        const double d = p * p - q;
        const double s = wyqsSqrtOne(d > 0 ? d : 0.0);
        const double t = rootSign ? p + s : p - s;
        u = t + shift, v = slope * t + r;
        break;
      }
      case 1: u = q / p + shift, v = r; break;
      case 2: u = q, v = r / p + shift; break;
      case 3: u = q, v = r; break;
      default: return;
    }
    if constexpr (kMap) {
      xy[k] = floatNearestEven((b[0] * v + b[1]) * u + (b[2] * v + b[3]));
      xy[count + k] = floatNearestEven((b[4] * v + b[5]) * u + (b[6] * v + b[7]));
    } else {
      xy[k] = floatNearestEven(u);
      xy[count + k] = floatNearestEven(v);
    }
  }
}

namespace {

// The vector pass of one inverse case and root sign, from element 0: groups of two vectors, then the last
// part group, whose lanes past the run repeat its last point (no operation a point of the run does not
// make), the run's lanes alone stored. Each lane runs the scalar formula's operations in its order.
template <bool kMap, int kCase, bool kPlus>
void warpLanes(float* xy, int32_t count, double r, double rA, double q, double qA, double p, double pA,
               double slope, double shift, const double* b) {
  using D = simd::VD;
  constexpr int N = simd::Lanes<D>::kN;
  const D zero = simd::splat<D>(0.0), shiftV = simd::splat<D>(shift), slopeV = simd::splat<D>(slope);
  D bv[8];
  if constexpr (kMap)
    for (int i = 0; i < 8; ++i) bv[i] = simd::splat<D>(b[i]);
  auto position = [&](D pv, D qv, D rv, D& u, D& v) {
    if constexpr (kCase == 0) {
      const D d = pv * pv - qv;
      const D sq = simd::sqrtOf(simd::select(d > zero, d, zero));
      const D t = kPlus ? pv + sq : pv - sq;
      u = t + shiftV, v = slopeV * t + rv;
    } else if constexpr (kCase == 1) {
      u = qv / pv + shiftV, v = rv;
    } else if constexpr (kCase == 2) {
      u = qv, v = rv / pv + shiftV;
    } else {
      u = qv, v = rv;
    }
    if constexpr (kMap) {
      const D X = (bv[0] * v + bv[1]) * u + (bv[2] * v + bv[3]);
      const D Y = (bv[4] * v + bv[5]) * u + (bv[6] * v + bv[7]);
      u = X, v = Y;
    }
  };
  int32_t k = 0;
  for (; k + 2 * N <= count; k += 2 * N) {
    D u[2], v[2];
    for (int h = 0; h < 2; ++h) {
      D pv = zero, qv = zero, rv = zero;
      for (int i = 0; i < N; ++i, p += pA, q += qA, r += rA) pv[i] = p, qv[i] = q, rv[i] = r;
      position(pv, qv, rv, u[h], v[h]);
    }
    simd::st(xy + k, simd::narrow(u[0], u[1]));
    simd::st(xy + count + k, simd::narrow(v[0], v[1]));
  }
  if (k < count) {
    const int32_t m = count - k;
    D u[2], v[2];
    double pl = p, ql = q, rl = r;
    int32_t i = 0;
    for (int h = 0; h < 2; ++h) {
      D pv = zero, qv = zero, rv = zero;
      for (int l = 0; l < N; ++l, ++i) {
        if (i < m) pl = p, ql = q, rl = r, p += pA, q += qA, r += rA;
        pv[l] = pl, qv[l] = ql, rv[l] = rl;
      }
      position(pv, qv, rv, u[h], v[h]);
    }
    alignas(64) float out[2][2 * N];
    simd::st(out[0], simd::narrow(u[0], u[1]));
    simd::st(out[1], simd::narrow(v[0], v[1]));
    __builtin_memcpy(xy + k, out[0], m * sizeof(float));
    __builtin_memcpy(xy + count + k, out[1], m * sizeof(float));
  }
}

}  // namespace

template <bool kMap>
void warpRun(float* xy, int32_t count, double r, double rA, double q, double qA, double p, double pA, double slope,
             double shift, int32_t inverseCase, int32_t rootSign, const double* b) {
  // Flush-to-zero (0x8000) and denormals-are-zero (0x40) would also touch the narrowing: scalar then.
  if (inverseCase >= 0 && inverseCase <= 3 && (_mm_getcsr() & 0xE040u) == 0) {
    switch (inverseCase) {
      case 0:
        return rootSign ? warpLanes<kMap, 0, true>(xy, count, r, rA, q, qA, p, pA, slope, shift, b)
                        : warpLanes<kMap, 0, false>(xy, count, r, rA, q, qA, p, pA, slope, shift, b);
      case 1: return warpLanes<kMap, 1, false>(xy, count, r, rA, q, qA, p, pA, slope, shift, b);
      case 2: return warpLanes<kMap, 2, false>(xy, count, r, rA, q, qA, p, pA, slope, shift, b);
      default: return warpLanes<kMap, 3, false>(xy, count, r, rA, q, qA, p, pA, slope, shift, b);
    }
  }
  warpRunScalar<kMap>(xy, count, 0, r, rA, q, qA, p, pA, slope, shift, inverseCase, rootSign, b);
}

template void warpRun<false>(float*, int32_t, double, double, double, double, double, double, double, double,
                             int32_t, int32_t, const double*);
template void warpRun<true>(float*, int32_t, double, double, double, double, double, double, double, double,
                            int32_t, int32_t, const double*);
template void warpRunScalar<false>(float*, int32_t, int32_t, double, double, double, double, double, double, double,
                                   double, int32_t, int32_t, const double*);
template void warpRunScalar<true>(float*, int32_t, int32_t, double, double, double, double, double, double, double,
                                  double, int32_t, int32_t, const double*);

namespace {

using remap::kC1;
using remap::kC3;
using remap::kC4;

struct QuadArgs {
  const void* src;
  int32_t srcStep;
  uint8_t* dst;  // row yBegin of the destination image
  int32_t dstStep;
  int32_t yBegin, yEnd;
  const WarpRowSpan* spans;
  const double* fwd;  // b0 … b7 of the source quadrangle over the unit square; null for the forward warp
  BilinearInverse inv;
  int32_t inverseCase, rootSign;
  float* coords;
  int32_t xMin, yMin, xMax, yMax;  // clipped source region
  int32_t xLast, yLast;
};

template <class T, int L, int Kind, bool Clip>
void pointRun(const QuadArgs& a, uint8_t* dst, int32_t n) {
  using S = typename std::conditional<sizeof(T) == 1, uint8_t,
                                      typename std::conditional<sizeof(T) == 2, uint16_t, uint32_t>::type>::type;
  const float* xs = a.coords;
  const float* ys = a.coords + n;
  T* d = reinterpret_cast<T*>(dst);
  const T* s = static_cast<const T*>(a.src);
  if constexpr (Kind == 0) {
    if constexpr (Clip)
      ownpi_dInterVectorClip_NN<S, L>(a.src, a.srcStep, dst, xs, ys, n, a.xMin, a.yMin, a.xMax, a.yMax);
    else
      ownpi_dInterVector_NN<S, L>(a.src, a.srcStep, dst, xs, ys, n);
  } else if constexpr (Kind == 1) {
    if constexpr (Clip)
      remap::ownpi_dInterVectorClip_L<T, L>(s, a.srcStep, d, xs, ys, n, a.xMin, a.yMin, a.xMax, a.yMax, a.xLast,
                                            a.yLast);
    else if constexpr (std::is_same<T, uint8_t>::value)
      remap::ownpi_dInterVectorPlain_L8u<L>(s, a.srcStep, d, xs, ys, n, a.xLast, a.yLast);
    else
      ownpi_dInterVector_L<T, L>(s, a.srcStep, d, xs, ys, n, a.xLast, a.yLast);
  } else {
    const int32_t x0 = Clip ? a.xMin : -1, y0 = Clip ? a.yMin : -1;
    const int32_t x1 = Clip ? a.xMax : a.xLast + 1, y1 = Clip ? a.yMax : a.yLast + 1;
    if constexpr (std::is_same<T, uint8_t>::value)
      remap::ownpi_dInterVectorClip_C_8u<L>(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast, a.yLast);
    else if constexpr (std::is_same<T, float>::value)
      remap::ownpi_dInterVectorClip_C_32f_C(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast, a.yLast,
                                            remap::elemsOf(L), remap::chansOf(L));
    else
      remap::ownpi_dInterVectorClipLagrange<T, L, false>(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast,
                                                         a.yLast);
  }
}

// Whether the plain nearest (Kind 0) or linear (Kind 1) kernel reads inside the image at every point of a
// run: nearest at the nearest column and row, picked as the kernel picks them; linear at trunc(x), trunc(y)
// (the pair pulled back by one on the last column and row), inside when x and y lie in (−1, 2³¹). The
// corner test of the family choice does not bound the inverse positions: where the quadrangle is nearly
// degenerate (a coefficient a rounding residue away from a parallel case) they can land far outside, or be
// NaN. Such a run takes the clipped kernel over the source region; every other run keeps the plain bits.
// The vector pass tests x in [lo, hi) and y alike (a NaN never is): for linear exactly the rule above (lo
// the float after −1); for nearest [−0.5, last + 0.5), inside for certain (last + 0.5 exact below 2²²,
// else no point passes), and a run it does not pass is decided point by point with the kernel's pick.
template <int Kind>
bool plainReadsInside(const float* xs, const float* ys, int32_t n, int32_t xLast, int32_t yLast) {
  using F = simd::VF;
  constexpr int N = simd::Lanes<F>::kN;
  constexpr float kLinLo = -0.99999994f, kLinHi = 2147483648.0f;
  const float lx = Kind == 0 ? -0.5f : kLinLo, ly = lx;
  const float hx = Kind == 0 ? (xLast < (1 << 22) ? static_cast<float>(xLast) + 0.5f : -1.0f) : kLinHi;
  const float hy = Kind == 0 ? (yLast < (1 << 22) ? static_cast<float>(yLast) + 0.5f : -1.0f) : kLinHi;
  bool in = true;
  if (n >= N) {
    const F vlx = simd::splat<F>(lx), vhx = simd::splat<F>(hx), vly = simd::splat<F>(ly), vhy = simd::splat<F>(hy);
    auto all = vlx == vlx;
    // Groups, then the group of the last N points (it may test some twice).
    for (int32_t i = 0;; i += N) {
      if (i > n - N) i = n - N;
      const F x = simd::ld<F>(xs + i), y = simd::ld<F>(ys + i);
      all &= (x >= vlx) & (x < vhx) & (y >= vly) & (y < vhy);
      if (i == n - N) break;
    }
    in = simd::signBits(all) == (N == 32 ? ~0u : (1u << N) - 1);
  } else {
    for (int32_t i = 0; i < n; ++i) {
      const float x = xs[i], y = ys[i];
      in = in && x >= lx && x < hx && y >= ly && y < hy;
    }
  }
  if (in || Kind != 0) return in;
  bool out = false;
  for (int32_t i = 0; i < n; ++i)
    out |= static_cast<uint32_t>(simd::nearestEvenToInt32(remap::ld<float>(xs + i))) > static_cast<uint32_t>(xLast) ||
           static_cast<uint32_t>(simd::nearestEvenToInt32(remap::ld<float>(ys + i))) > static_cast<uint32_t>(yLast);
  return !out;
}

// The row kernel of every member: P from the row, Q and R carried from row to row.
template <class T, int L, int Kind, bool Clip>
void quadRows(const QuadArgs& a) {
  constexpr intptr_t kPixel = remap::elemsOf(L) * sizeof(T);
  const BilinearInverse& v = a.inv;
  double qRow = v.qB * a.yBegin + v.qC, rRow = v.rB * a.yBegin + v.rC;
  uint8_t* dst = a.dst;
  for (int32_t Y = a.yBegin; Y <= a.yEnd; ++Y, dst += a.dstStep, qRow += v.qB, rRow += v.rB) {
    const WarpRowSpan sp = a.spans[Y - a.yBegin];
    const int32_t n = sp.xLast - sp.xFirst + 1;
    if (n < 1) continue;
    const double X0 = sp.xFirst;
    const double p0 = (X0 * v.pA + v.pC) + Y * v.pB;
    if (a.fwd)
      warpRun<true>(a.coords, n, v.rA * X0 + rRow, v.rA, v.qA * X0 + qRow, v.qA, p0, v.pA, v.slope, v.shift,
                    a.inverseCase, a.rootSign, a.fwd);
    else
      warpRun<false>(a.coords, n, v.rA * X0 + rRow, v.rA, v.qA * X0 + qRow, v.qA, p0, v.pA, v.slope, v.shift,
                     a.inverseCase, a.rootSign, nullptr);
    if constexpr (!Clip && Kind != 2)
      if (!plainReadsInside<Kind>(a.coords, a.coords + n, n, a.xLast, a.yLast)) {
        pointRun<T, L, Kind, true>(a, dst + sp.xFirst * kPixel, n);
        continue;
      }
    pointRun<T, L, Kind, Clip>(a, dst + sp.xFirst * kPixel, n);
  }
}

using QuadRowFn = void (*)(const QuadArgs&);

template <class T, int L, bool Clip>
struct QuadRow {
  static constexpr QuadRowFn kFns[3] = {&quadRows<T, L, 0, Clip>, &quadRows<T, L, 1, Clip>,
                                        &quadRows<T, L, 2, Clip>};
};

template <bool Clip>
const QuadRowFn* quadTable(int32_t row) {
  switch (row) {
    case 0: return QuadRow<uint8_t, kC1, Clip>::kFns;
    case 1: return QuadRow<uint8_t, kC3, Clip>::kFns;
    case 4: return QuadRow<uint8_t, kC4, Clip>::kFns;
    case 6: return QuadRow<float, kC1, Clip>::kFns;
    case 7: return QuadRow<float, kC3, Clip>::kFns;
    case 10: return QuadRow<float, kC4, Clip>::kFns;
    case 12: return QuadRow<uint16_t, kC1, Clip>::kFns;
    case 13: return QuadRow<uint16_t, kC3, Clip>::kFns;
    case 16: return QuadRow<uint16_t, kC4, Clip>::kFns;
    default: return nullptr;
  }
}

// a ≈ b relative to a (1e-10), absolute when |a| is tiny; not symmetric.
bool nearlyEqual(double a, double b) {
  const double aa = a < 0 ? -a : a;
  if (aa > 1e-200) {
    const double r = (a - b) / a;
    return (r < 0 ? -r : r) <= 1e-10;
  }
  return (b < 0 ? -b : b) <= 1e-10;
}
bool axisAlignedRect(const double q[4][2]) {
  return (nearlyEqual(q[0][0], q[3][0]) && nearlyEqual(q[1][0], q[2][0]) && nearlyEqual(q[0][1], q[1][1]) &&
          nearlyEqual(q[2][1], q[3][1])) ||
         (nearlyEqual(q[0][1], q[3][1]) && nearlyEqual(q[1][1], q[2][1]) && nearlyEqual(q[0][0], q[1][0]) &&
          nearlyEqual(q[2][0], q[3][0]));
}

bool badQuad(const double q[4][2]) { return !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0; }

struct Box {
  double lx, hx, ly, hy;
};
Box boxOf(const double q[4][2]) {
  Box b{q[0][0], q[0][0], q[0][1], q[0][1]};
  for (int i = 1; i < 4; ++i) {
    b.lx = q[i][0] < b.lx ? q[i][0] : b.lx, b.hx = q[i][0] > b.hx ? q[i][0] : b.hx;
    b.ly = q[i][1] < b.ly ? q[i][1] : b.ly, b.hy = q[i][1] > b.hy ? q[i][1] : b.hy;
  }
  return b;
}

}  // namespace

StatusCode ownpi_WarpBilinearQ(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi,
                               const double srcQuad[4][2], void* pDst, int32_t dstStep, Rect2D dstRoi,
                               const double dstQuad[4][2], int32_t dataCode, int32_t interpolation, uint8_t* pBuffer) {
  if (!srcQuad || !dstQuad || !pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (srcSize.width <= 0 || srcSize.height <= 0 || srcRoi.x < 0 || srcRoi.y < 0 || srcRoi.width <= 0 ||
      srcRoi.height <= 0 || dstRoi.x < 0 || dstRoi.y < 0 || dstRoi.width <= 0 || dstRoi.height <= 0)
    return ErrSize;
  if (srcStep <= 0 || dstStep <= 0) return ErrStep;
  int32_t kind = interpolation & 0x7FFFFFFF;
  const bool smooth = (interpolation & static_cast<int32_t>(0x80000000u)) != 0;
  if (kind != 1 && kind != 2 && kind != 4) return ErrInterpolation;
  // Vertices that are not finite would pass the convexity test and reach kernels that read unchecked.
  if (badQuad(srcQuad) || badQuad(dstQuad)) return ErrQuad;
  if (srcSize.width == 1 || srcSize.height == 1)
    kind = 1;
  else if (kind == 4 && (srcSize.width < 4 || srcSize.height < 4))
    kind = 2;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const int32_t sx0 = srcRoi.x, sy0 = srcRoi.y;
  const int32_t sx1 = sx0 + (srcRoi.width < srcSize.width - sx0 ? srcRoi.width : srcSize.width - sx0) - 1;
  const int32_t sy1 = sy0 + (srcRoi.height < srcSize.height - sy0 ? srcRoi.height : srcSize.height - sy0) - 1;
  const int32_t dx0 = dstRoi.x, dy0 = dstRoi.y, dx1 = dx0 + dstRoi.width - 1, dy1 = dy0 + dstRoi.height - 1;
  bool outside = false;
  for (int i = 0; i < 4; ++i)
    outside = outside || srcQuad[i][0] < sx0 || srcQuad[i][1] < sy0 || srcQuad[i][0] > sx1 || srcQuad[i][1] > sy1;
  const Box sb = boxOf(srcQuad), db = boxOf(dstQuad);
  if (sb.lx > sx1 || sb.ly > sy1 || sb.hx < sx0 || sb.hy < sy0) return WarnQuadOutside;
  if (db.lx > dx1 || db.ly > dy1 || db.hx < dx0 || db.hy < dy0) return WarnQuadOutside;

  QuadArgs a;
  double fwd[8];
  int32_t orientation = 0;
  ownpi_GetBilinearTransformQ(srcQuad, dstQuad, fwd, &a.inv, &a.inverseCase, &a.rootSign, &orientation);
  a.coords = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(pBuffer) + 63) & ~uintptr_t{63});
  WarpRowSpan* spans = reinterpret_cast<WarpRowSpan*>(
      reinterpret_cast<uint8_t*>(a.coords) + 8 * ((static_cast<intptr_t>(dstRoi.width) + 31) & ~intptr_t{31}));
  int32_t yBegin = 0, yEnd = -1;
  if (!ownpi_ClipQuad(dstQuad, dx0, dy0, dx1, dy1, orientation, spans, &yBegin, &yEnd)) return WarnQuadOutside;
  const QuadRowFn* fns = outside ? quadTable<true>(6 * (dataCode >> 3) + (dataCode & 7))
                                 : quadTable<false>(6 * (dataCode >> 3) + (dataCode & 7));
  if (!fns) return ErrDataType;
  a.src = pSrc;
  a.srcStep = srcStep;
  a.dst = static_cast<uint8_t*>(pDst) + static_cast<intptr_t>(yBegin) * dstStep;
  a.dstStep = dstStep;
  a.yBegin = yBegin, a.yEnd = yEnd;
  a.spans = spans;
  a.fwd = fwd;
  a.xMin = sx0, a.yMin = sy0, a.xMax = sx1, a.yMax = sy1;
  a.xLast = srcSize.width - 1, a.yLast = srcSize.height - 1;
  fns[kind >> 1](a);
  if (smooth && !outside && !axisAlignedRect(dstQuad))
    ownpi_SmoothBorder(pDst, dstStep, dataCode, dstQuad, dx0, dy0, dx1, dy1, orientation);
  return StatusOk;
}

StatusCode ownpi_WarpBilinear(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                              int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* coeffs,
                              int32_t interpolation, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer || !coeffs) return ErrNullPointer;
  if (srcSize.width <= 0 || srcSize.height <= 0 || srcRoi.x < 0 || srcRoi.y < 0 || srcRoi.width <= 0 ||
      srcRoi.height <= 0 || dstRoi.x < 0 || dstRoi.y < 0 || dstRoi.width <= 0 || dstRoi.height <= 0)
    return ErrSize;
  if (srcStep <= 0 || dstStep <= 0) return ErrStep;
  int32_t kind = interpolation & 0x7FFFFFFF;
  const bool smooth = (interpolation & static_cast<int32_t>(0x80000000u)) != 0;
  if (kind != 1 && kind != 2 && kind != 4) return ErrInterpolation;
  if (kind == 4 && (srcSize.width < 4 || srcSize.height < 4)) kind = 2;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const int32_t w = srcRoi.width < srcSize.width - srcRoi.x ? srcRoi.width : srcSize.width - srcRoi.x;
  const int32_t h = srcRoi.height < srcSize.height - srcRoi.y ? srcRoi.height : srcSize.height - srcRoi.y;
  if (w < 2 || h < 2) return ErrSrcRect;
  const double x0 = srcRoi.x, y0 = srcRoi.y, x1 = srcRoi.x + w - 1, y1 = srcRoi.y + h - 1;
  const double(*c)[4] = reinterpret_cast<const double(*)[4]>(coeffs);
  double q[4][2];
  bilinearQuadOf(c, x0, y0, x1, y1, q);
  // Coefficients or corners that are not finite would pass the convexity test.
  if (!allFinite(coeffs, 8) || badQuad(q)) return ErrCoefficients;
  QuadArgs a;
  int32_t orientation = 0;
  ownpi_GetBilinearTransformInv(q, &a.inv, x0, y0, x1, y1, &a.inverseCase, &a.rootSign, &orientation);
  WarpRowSpan* spans = reinterpret_cast<WarpRowSpan*>(pBuffer);
  const int32_t dx0 = dstRoi.x, dy0 = dstRoi.y, dx1 = dx0 + dstRoi.width - 1, dy1 = dy0 + dstRoi.height - 1;
  int32_t yBegin = 0, yEnd = -1;
  if (!ownpi_ClipQuad(q, dx0, dy0, dx1, dy1, orientation, spans, &yBegin, &yEnd)) return WarnQuadOutside;
  const QuadRowFn* fns = quadTable<false>(6 * (dataCode >> 3) + (dataCode & 7));
  if (!fns) return ErrDataType;
  a.coords = reinterpret_cast<float*>(
      (reinterpret_cast<uintptr_t>(pBuffer) + 8 * static_cast<uintptr_t>(yEnd - yBegin + 1) + 63) & ~uintptr_t{63});
  a.src = pSrc;
  a.srcStep = srcStep;
  a.dst = static_cast<uint8_t*>(pDst) + static_cast<intptr_t>(yBegin) * dstStep;
  a.dstStep = dstStep;
  a.yBegin = yBegin, a.yEnd = yEnd;
  a.spans = spans;
  a.fwd = nullptr;
  a.xMin = srcRoi.x, a.yMin = srcRoi.y, a.xMax = srcRoi.x + w - 1, a.yMax = srcRoi.y + h - 1;
  a.xLast = srcSize.width - 1, a.yLast = srcSize.height - 1;
  fns[kind >> 1](a);
  if (smooth) ownpi_SmoothBorder(pDst, dstStep, dataCode, q, dx0, dy0, dx1, dy1, orientation);
  return StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::warp;

#define WYQ_WARP_QUAD(W, C, T, CODE)                                                                            \
  extern "C" StatusCode WYQ_FN(wyqiWarpBilinearQuad_##W##_##C##R)(                                             \
      const T* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, const double srcQuad[4][2], T* pDst,     \
      int32_t dstStep, Rect2D dstRoi, const double dstQuad[4][2], int32_t interpolation, Wyq8u* pBuffer) {     \
    return ownpi_WarpBilinearQ(pSrc, srcSize, srcStep, srcRoi, srcQuad, pDst, dstStep, dstRoi, dstQuad, CODE, \
                               interpolation, pBuffer);                                                        \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiWarpBilinearQuad_##W##_##C##R);
WYQ_WARP_QUAD(8u, C1, Wyq8u, 0)
WYQ_WARP_QUAD(8u, C3, Wyq8u, 1)
WYQ_WARP_QUAD(8u, C4, Wyq8u, 4)
WYQ_WARP_QUAD(32f, C1, Wyq32f, 8)
WYQ_WARP_QUAD(32f, C3, Wyq32f, 9)
WYQ_WARP_QUAD(32f, C4, Wyq32f, 12)
WYQ_WARP_QUAD(16u, C1, Wyq16u, 16)
WYQ_WARP_QUAD(16u, C3, Wyq16u, 17)
WYQ_WARP_QUAD(16u, C4, Wyq16u, 20)
#undef WYQ_WARP_QUAD
