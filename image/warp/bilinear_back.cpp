// Backward bilinear warp: the coefficients take destination pixel (x, y) straight to its source position
// xs = c00·x·y + c01·x + c02·y + c03, ys alike. The driver validates, maps the destination region's four
// corners, and runs one row kernel over the whole region: the plain family (every position inside the
// clipped source region, nothing tested) when all four corners are inside, else the clipped family, which
// passes over the pixels whose position falls outside and leaves them as they were.
#include "image/warp/bilinear.h"
#include "image/warp/point_interp.h"
#include "image/warp/warp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
// The scalar groups; the vector groups: two two-lane vectors of doubles holding the same lane sums.
void rowPositionsScalar(double s0, double a, int32_t n, float* out) {
  int32_t k = 0;
  if (n >= 4) {
    const double a4 = 4.0 * a;
    double l0 = s0, l1 = s0 + a, l2 = s0 + 2.0 * a;
    double l3 = l2 + a;
    for (; k + 4 <= n; k += 4) {
      out[k] = floatNearestEven(l0), out[k + 1] = floatNearestEven(l1);
      out[k + 2] = floatNearestEven(l2), out[k + 3] = floatNearestEven(l3);
      l0 += a4, l1 += a4, l2 += a4, l3 += a4;
    }
    s0 = l0;
  }
  for (; k < n; ++k, s0 += a) out[k] = floatNearestEven(s0);
}

void rowPositions(double s0, double a, int32_t n, float* out) {
  if (n < 4 || (_mm_getcsr() & 0xE040u) != 0) return rowPositionsScalar(s0, a, n, out);
  using D2 = simd::Vec<double, 16>;
  const double a4 = 4.0 * a, l2 = s0 + 2.0 * a;
  D2 lo = {s0, s0 + a}, hi = {l2, l2 + a};
  const D2 step = {a4, a4};
  int32_t k = 0;
  for (; k + 4 <= n; k += 4, lo += step, hi += step) simd::st(out + k, simd::narrow(lo, hi));
  for (s0 = lo[0]; k < n; ++k, s0 += a) out[k] = floatNearestEven(s0);
}

namespace {

using remap::kC1;
using remap::kC3;
using remap::kC4;

struct BackArgs {
  const void* src;
  int32_t srcStep;
  uint8_t* dst;  // first pixel of the destination region
  int32_t dstStep;
  int32_t x, y, width, height;  // destination region
  const double* c;
  int32_t xMin, yMin, xMax, yMax;  // clipped source region
  int32_t xLast, yLast;
  float* work;  // 64-byte aligned: width x positions, then width y positions
};

// Row-start terms: for row y, xs(x) = x·ax + bx with ax = c00·y + c01, bx = c02·y + c03; accumulated by one
// addition per row.
struct RowTerms {
  double ax, bx, ay, by;
  RowTerms(const double* c, int32_t y0)
      : ax(c[0] * y0 + c[1]), bx(c[2] * y0 + c[3]), ay(c[4] * y0 + c[5]), by(c[6] * y0 + c[7]) {}
  void next(const double* c) { ax += c[0], bx += c[2], ay += c[4], by += c[6]; }
};

template <class T>
constexpr bool kIs8 = std::is_same<T, uint8_t>::value;

// The point-kernel call of one row. Kind 0 nearest, 1 linear, 2 cubic.
template <class T, int L, int Kind, bool Clip>
void pointRow(const BackArgs& a, uint8_t* dst, const float* xs, const float* ys) {
  using S = typename std::conditional<sizeof(T) == 1, uint8_t,
                                      typename std::conditional<sizeof(T) == 2, uint16_t, uint32_t>::type>::type;
  T* d = reinterpret_cast<T*>(dst);
  const T* s = static_cast<const T*>(a.src);
  const int32_t n = a.width;
  if constexpr (Kind == 0) {
    ownpi_dInterVectorClip_NN<S, L>(a.src, a.srcStep, dst, xs, ys, n, a.xMin, a.yMin, a.xMax, a.yMax);
  } else if constexpr (Kind == 1) {
    if constexpr (Clip)
      remap::ownpi_dInterVectorClip_L<T, L>(s, a.srcStep, d, xs, ys, n, a.xMin, a.yMin, a.xMax, a.yMax, a.xLast,
                                            a.yLast);
    else if constexpr (std::is_same<T, uint8_t>::value)
      remap::ownpi_dInterVectorPlain_L8u<L>(s, a.srcStep, d, xs, ys, n, a.xLast, a.yLast);
    else
      ownpi_dInterVector_L<T, L>(s, a.srcStep, d, xs, ys, n, a.xLast, a.yLast);
  } else {
    // Plain: bounds one pixel beyond the image, so nothing is passed over.
    const int32_t x0 = Clip ? a.xMin : -1, y0 = Clip ? a.yMin : -1;
    const int32_t x1 = Clip ? a.xMax : a.xLast + 1, y1 = Clip ? a.yMax : a.yLast + 1;
    if constexpr (kIs8<T>)
      remap::ownpi_dInterVectorClip_C_8u<L>(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast, a.yLast);
    else if constexpr (std::is_same<T, float>::value)
      remap::ownpi_dInterVectorClip_C_32f_C(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast, a.yLast,
                                            remap::elemsOf(L), remap::chansOf(L));
    else
      remap::ownpi_dInterVectorClipLagrange<T, L, false>(s, a.srcStep, d, xs, ys, n, x0, y0, x1, y1, a.xLast,
                                                         a.yLast);
  }
}

// Rows with a work area: plain linear and cubic, every clipped member.
template <class T, int L, int Kind, bool Clip>
void workRows(const BackArgs& a) {
  RowTerms t(a.c, a.y);
  float* xs = a.work;
  float* ys = a.work + a.width;
  uint8_t* dst = a.dst;
  for (int32_t i = 0; i < a.height; ++i, dst += a.dstStep) {
    rowPositions(a.x * t.ax + t.bx, t.ax, a.width, xs);
    rowPositions(a.x * t.ay + t.by, t.ay, a.width, ys);
    pointRow<T, L, Kind, Clip>(a, dst, xs, ys);
    t.next(a.c);
  }
}

// Plain nearest: the double positions picked directly (halves to even), one addition per pixel.
template <class T, int L>
void plainNearestRows(const BackArgs& a) {
  using S = typename std::conditional<sizeof(T) == 1, uint8_t,
                                      typename std::conditional<sizeof(T) == 2, uint16_t, uint32_t>::type>::type;
  constexpr intptr_t kPixel = remap::elemsOf(L) * sizeof(T);
  RowTerms t(a.c, a.y);
  uint8_t* dst = a.dst;
  for (int32_t i = 0; i < a.height; ++i, dst += a.dstStep) {
    double xs = a.x * t.ax + t.bx, ys = a.x * t.ay + t.by;
    uint8_t* d = dst;
    for (int32_t k = 0; k < a.width; ++k, d += kPixel, xs += t.ax, ys += t.ay)
      copyPixel<S, L>(a.src, a.srcStep, simd::nearestEvenToInt32(xs), simd::nearestEvenToInt32(ys), d);
    t.next(a.c);
  }
}

using BackRowFn = void (*)(const BackArgs&);

template <class T, int L, bool Clip>
struct BackRow {
  static constexpr BackRowFn kFns[3] = {Clip ? &workRows<T, L, 0, true> : &plainNearestRows<T, L>,
                                        &workRows<T, L, 1, Clip>, &workRows<T, L, 2, Clip>};
};

// Rows 6 × class + layout index; rows of the unused layout indexes (AC4, P3, P4) are empty.
template <bool Clip>
constexpr const BackRowFn* backTable(int32_t row) {
  switch (row) {
    case 0: return BackRow<uint8_t, kC1, Clip>::kFns;
    case 1: return BackRow<uint8_t, kC3, Clip>::kFns;
    case 4: return BackRow<uint8_t, kC4, Clip>::kFns;
    case 6: return BackRow<float, kC1, Clip>::kFns;
    case 7: return BackRow<float, kC3, Clip>::kFns;
    case 10: return BackRow<float, kC4, Clip>::kFns;
    case 12: return BackRow<uint16_t, kC1, Clip>::kFns;
    case 13: return BackRow<uint16_t, kC3, Clip>::kFns;
    case 16: return BackRow<uint16_t, kC4, Clip>::kFns;
    default: return nullptr;
  }
}

int32_t pixelBytesOf(int32_t dataCode) {
  static constexpr int32_t kElem[3] = {1, 4, 2};
  static constexpr int32_t kChans[8] = {1, 3, 4, 3, 4, 4, 1, 1};
  return kElem[(dataCode >> 3) % 3] * kChans[dataCode & 7];
}

}  // namespace

bool degenerateLinear(double a0, double a1, double a3, double a4) {
  const double p = a0 * a4, q = a1 * a3;
  const double ap = p < 0 ? -p : p;
  if (ap > 1e-200) {
    const double r = (p - q) / p;
    return (r < 0 ? -r : r) <= 1e-10;
  }
  return (q < 0 ? -q : q) <= 1e-10;
}

StatusCode ownpi_WarpBilinearBack(const void* pSrc, Size2D srcSize, int32_t srcStep, Rect2D srcRoi, void* pDst,
                                  int32_t dstStep, Rect2D dstRoi, int32_t dataCode, const double* coeffs,
                                  int32_t interpolation, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !pBuffer) return ErrNullPointer;
  if (srcSize.width < 1 || srcSize.height < 1 || srcRoi.x < 0 || srcRoi.y < 0 || srcRoi.width < 1 ||
      srcRoi.height < 1 || dstRoi.x < 0 || dstRoi.y < 0 || dstRoi.width < 1 || dstRoi.height < 1)
    return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  int32_t kind = interpolation & 0x7FFFFFFF;
  if (kind != 1 && kind != 2 && kind != 4) return ErrInterpolation;
  const double* c = coeffs;
  // The linear part c01·c12 against c02·c11; the xy terms and the constants take no part.
  if (degenerateLinear(c[1], c[2], c[5], c[6])) return ErrCoefficients;
  if (srcSize.width == 1 || srcSize.height == 1)
    kind = 1;
  else if (kind == 4 && (srcSize.width < 4 || srcSize.height < 4))
    kind = 2;
  if (srcRoi.x >= srcSize.width || srcRoi.y >= srcSize.height) return WarnSrcRoiOutside;
  const int32_t xMin = srcRoi.x, yMin = srcRoi.y;
  const int32_t xMax = xMin + (srcRoi.width < srcSize.width - xMin ? srcRoi.width : srcSize.width - xMin) - 1;
  const int32_t yMax = yMin + (srcRoi.height < srcSize.height - yMin ? srcRoi.height : srcSize.height - yMin) - 1;

  // The corners with the groupings that decide the borderline cases of the family choice.
  const double L = dstRoi.x, T = dstRoi.y;
  const double R = L + (dstRoi.width - 1.0), B = T + (dstRoi.height - 1.0);
  double q[4][2];
  q[0][0] = (c[0] * T + c[1]) * L + (c[2] * T + c[3]);
  q[0][1] = (c[4] * T + c[5]) * L + (c[6] * T + c[7]);
  q[1][0] = (c[0] * R + c[2]) * T + (c[1] * R + c[3]);
  q[1][1] = (c[4] * R + c[6]) * T + (c[5] * R + c[7]);
  q[2][0] = (c[0] * B + c[1]) * R + (c[2] * B + c[3]);
  q[2][1] = (c[4] * B + c[5]) * R + (c[6] * B + c[7]);
  q[3][0] = (c[0] * B + c[1]) * L + (c[2] * B + c[3]);
  q[3][1] = (c[4] * B + c[5]) * L + (c[6] * B + c[7]);
  // Coefficients or corners that are not finite would pass the convexity test and send NaN or far
  // positions to kernels that read unchecked.
  if (!allFinite(c, 8) || !allFinite(&q[0][0], 8) || ownpi_CheckQuad(q) < 0) return ErrCoefficients;

  double lx = q[0][0], hx = q[0][0], ly = q[0][1], hy = q[0][1];
  for (int k = 1; k < 4; ++k) {
    lx = q[k][0] < lx ? q[k][0] : lx, hx = q[k][0] > hx ? q[k][0] : hx;
    ly = q[k][1] < ly ? q[k][1] : ly, hy = q[k][1] > hy ? q[k][1] : hy;
  }
  if (lx > xMax || ly > yMax || xMin > hx || yMin > hy) return WarnQuadOutside;
  const bool clip = xMin > lx || yMin > ly || hx > xMax || hy > yMax;

  const BackRowFn* fns = clip ? backTable<true>(6 * (dataCode >> 3) + (dataCode & 7))
                              : backTable<false>(6 * (dataCode >> 3) + (dataCode & 7));
  if (!fns) return ErrDataType;
  BackArgs a;
  a.src = pSrc;
  a.srcStep = srcStep;
  a.dst = static_cast<uint8_t*>(pDst) + static_cast<intptr_t>(dstRoi.y) * dstStep +
          static_cast<intptr_t>(dstRoi.x) * pixelBytesOf(dataCode);
  a.dstStep = dstStep;
  a.x = dstRoi.x, a.y = dstRoi.y, a.width = dstRoi.width, a.height = dstRoi.height;
  a.c = c;
  a.xMin = xMin, a.yMin = yMin, a.xMax = xMax, a.yMax = yMax;
  a.xLast = srcSize.width - 1, a.yLast = srcSize.height - 1;
  a.work = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(pBuffer) + 63) & ~uintptr_t{63});
  fns[kind >> 1](a);
  return StatusOk;
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
