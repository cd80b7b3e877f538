// Row kernels of the affine bilinear warps (transforms without an xy term): nearest, linear, cubic and
// Catmull-Rom, one template per kind over element type and layout.
//
// Positions are running sums in double: the row base rowX = yBegin·c1 + c2 (rowY alike) grows by c1 (c4)
// per row, skipped rows included; the first column's position is first·c0 + rowX and each further column
// adds c0 (c3). The 8u C1 linear kernel carries columns j and j + 1 together and adds 2·c0 to both.
//
// Reads: the positions come from span tables that hold only up to rounding, so every tap index is also
// clamped into the image; where the tables keep their promise the clamp changes nothing. The cubic rows
// hand their positions to the clipped cubic point kernels with bounds one pixel beyond the image; the
// Catmull-Rom rows replicate edge samples through setIndexCR.
//
// Rounding: the nearest kind is x + 0.5 truncated (half up); what picks the samples never depends on the
// rounding mode (truncations, and the 8u C1 and cubic position conversions to float made as in
// round-to-nearest). Weights and integer results follow the caller's mode.
#include "image/warp/bilinear.h"
#include "image/warp/point_interp.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace {

using remap::kC1;
using remap::kC3;
using remap::kC4;
using remap::ld;
using remap::st;

struct RowWalk {
  double rowX, rowY;
  RowWalk(const double* c, int32_t y) : rowX(y * c[1] + c[2]), rowY(y * c[4] + c[5]) {}
  void next(const double* c) { rowX += c[1], rowY += c[4]; }
};

inline int32_t clampIndex(int32_t i, int32_t lo, int32_t hi) { return i < lo ? lo : i > hi ? hi : i; }

template <class T, int L>
constexpr intptr_t kPixelBytes = remap::elemsOf(L) * sizeof(T);

// ---- nearest ----
template <class T, int L>
void nearestRows(const void* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t yBegin, int32_t yEnd,
                 const WarpRowSpan* spans, const double* c, int32_t xLast, int32_t yLast) {
  RowWalk w(c, yBegin);
  for (int32_t k = 0; k <= yEnd - yBegin; ++k, dst += dstStep, w.next(c)) {
    const WarpRowSpan sp = spans[k];
    double x = sp.xFirst * c[0] + w.rowX + 0.5, y = sp.xFirst * c[3] + w.rowY + 0.5;
    uint8_t* d = dst + sp.xFirst * kPixelBytes<T, L>;
    for (int32_t j = sp.xFirst; j <= sp.xLast; ++j, d += kPixelBytes<T, L>, x += c[0], y += c[3])
      copyPixel<T, L>(src, srcStep, clampIndex(static_cast<int32_t>(x), 0, xLast),
                      clampIndex(static_cast<int32_t>(y), 0, yLast), d);
  }
}

// ---- linear ----
// The arithmetic groups: 8u C1 single precision from float positions, v + 0.5 truncated; 8u C3, C4 Q14
// weights (fractions in double, rounded in the current mode) with the final + 2^19; 16u C1 rows first;
// 32f C1 columns first; the other 16u and 32f members as 8u C1 from double positions.
template <class T, int L>
inline void linearPixel(const void* src, int32_t step, double x, double y, int32_t xLast, int32_t yLast,
                        uint8_t* d) {
  constexpr int E = remap::elemsOf(L), C = remap::chansOf(L);
  constexpr bool k8 = std::is_same<T, uint8_t>::value;
  constexpr bool kGroup1 = k8 && L == kC1;
  int32_t ix, iy;
  float fx, fy;
  double dfx = 0, dfy = 0;
  if constexpr (kGroup1) {
    const float xf = floatNearestEven(x), yf = floatNearestEven(y);
    ix = clampIndex(static_cast<int32_t>(xf), 0, xLast - 1);
    iy = clampIndex(static_cast<int32_t>(yf), 0, yLast - 1);
    fx = xf - static_cast<float>(ix), fy = yf - static_cast<float>(iy);
  } else {
    ix = clampIndex(static_cast<int32_t>(x), 0, xLast - 1);
    iy = clampIndex(static_cast<int32_t>(y), 0, yLast - 1);
    dfx = x - ix, dfy = y - iy;
    fx = static_cast<float>(dfx), fy = static_cast<float>(dfy);
  }
  const uint8_t* p00 = remap::pixelAt<T, E>(src, step, ix, iy);
  const uint8_t* p01 = p00 + E * sizeof(T);
  const uint8_t* p10 = remap::pixelAt<T, E>(src, step, ix, iy + 1);
  const uint8_t* p11 = p10 + E * sizeof(T);
  if constexpr (k8 && !kGroup1) {
    const int32_t wx = simd::toInt32(dfx * 16384.0), wy = simd::toInt32(dfy * 16384.0);
    for (int ch = 0; ch < C; ++ch) {
      const int32_t t = (p00[ch] * (16384 - wx) + p01[ch] * wx) >> 8;
      const int32_t b = (p10[ch] * (16384 - wx) + p11[ch] * wx) >> 8;
      const int32_t v = (t * (16384 - wy) + b * wy + 524288) >> 20;
      d[ch] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  } else {
    for (int ch = 0; ch < C; ++ch) {
      const size_t o = ch * sizeof(T);
      const float a = static_cast<float>(ld<T>(p00 + o)), b = static_cast<float>(ld<T>(p01 + o));
      const float e = static_cast<float>(ld<T>(p10 + o)), f = static_cast<float>(ld<T>(p11 + o));
      float v;
      if constexpr (std::is_same<T, uint16_t>::value && L == kC1) {
        const float gy = 1.0f - fy;
        v = (a * gy + e * fy) * (1.0f - fx) + (b * gy + f * fy) * fx;
      } else if constexpr (std::is_same<T, float>::value && L == kC1) {
        const float gx = 1.0f - fx;
        v = (a * gx + b * fx) * (1.0f - fy) + (e * gx + f * fx) * fy;
      } else {
        const float top = a + fx * (b - a), bottom = e + fx * (f - e);
        v = top + fy * (bottom - top);
      }
      if constexpr (kGroup1) {
        const int32_t r = static_cast<int32_t>(v + 0.5f);
        d[ch] = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
      } else {
        st<T>(d + o, remap::toElem<T>(v));
      }
    }
  }
}

template <class T, int L>
void linearRows(const void* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t yBegin, int32_t yEnd,
                const WarpRowSpan* spans, const double* c, int32_t xLast, int32_t yLast) {
  constexpr bool kPairs = std::is_same<T, uint8_t>::value && L == kC1;
  RowWalk w(c, yBegin);
  for (int32_t k = 0; k <= yEnd - yBegin; ++k, dst += dstStep, w.next(c)) {
    const WarpRowSpan sp = spans[k];
    double x = sp.xFirst * c[0] + w.rowX, y = sp.xFirst * c[3] + w.rowY;
    uint8_t* d = dst + sp.xFirst * kPixelBytes<T, L>;
    int32_t j = sp.xFirst;
    if constexpr (kPairs) {
      const double ax = 2.0 * c[0], ay = 2.0 * c[3];
      double x1 = x + c[0], y1 = y + c[3];
      for (; j < sp.xLast; j += 2, d += 2, x += ax, y += ay, x1 += ax, y1 += ay) {
        linearPixel<T, L>(src, srcStep, x, y, xLast, yLast, d);
        linearPixel<T, L>(src, srcStep, x1, y1, xLast, yLast, d + 1);
      }
    }
    for (; j <= sp.xLast; ++j, d += kPixelBytes<T, L>, x += c[0], y += c[3])
      linearPixel<T, L>(src, srcStep, x, y, xLast, yLast, d);
  }
}

// ---- cubic: one call of the clipped cubic point kernel per row, positions held in the work area ----
template <class T, int L>
void cubicRows(const void* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t yBegin, int32_t yEnd,
               const WarpRowSpan* spans, const double* c, int32_t xLast, int32_t yLast, float* work) {
  RowWalk w(c, yBegin);
  const T* s = static_cast<const T*>(src);
  for (int32_t k = 0; k <= yEnd - yBegin; ++k, dst += dstStep, w.next(c)) {
    const WarpRowSpan sp = spans[k];
    const int32_t n = sp.xLast - sp.xFirst + 1;
    if (n < 1) continue;
    double x = sp.xFirst * c[0] + w.rowX, y = sp.xFirst * c[3] + w.rowY;
    float* xs = work;
    float* ys = work + n;
    for (int32_t j = 0; j < n; ++j, x += c[0], y += c[3]) xs[j] = floatNearestEven(x), ys[j] = floatNearestEven(y);
    T* d = reinterpret_cast<T*>(dst + sp.xFirst * kPixelBytes<T, L>);
    if constexpr (std::is_same<T, uint8_t>::value)
      remap::ownpi_dInterVectorClip_C_8u<L>(s, srcStep, d, xs, ys, n, -1, -1, xLast + 1, yLast + 1, xLast, yLast);
    else if constexpr (std::is_same<T, float>::value)
      remap::ownpi_dInterVectorClip_C_32f_C(s, srcStep, d, xs, ys, n, -1, -1, xLast + 1, yLast + 1, xLast, yLast,
                                            remap::elemsOf(L), remap::chansOf(L));
    else
      remap::ownpi_dInterVectorClipLagrange<T, L, false>(s, srcStep, d, xs, ys, n, -1, -1, xLast + 1, yLast + 1,
                                                         xLast, yLast);
  }
}

// ---- Catmull-Rom ----
// Weights of f in single precision: h = f/2, a = (f − 1)·h, W0 = −((f − 1)·a), W1 = h·(3f² − 5f) + 1,
// W2 = ((4f − 3f²) + 1)·h, W3 = a·f.
inline void crWeights(float f, float w[4]) {
  const float h = 0.5f * f, a = (f - 1.0f) * h, f3 = (f * f) * 3.0f;
  w[0] = -1.0f * ((f - 1.0f) * a);
  w[1] = h * (f3 - 5.0f * f) + 1.0f;
  w[2] = ((4.0f * f - f3) + 1.0f) * h;
  w[3] = a * f;
}

constexpr double kCrBias = 0.0000001;

template <class T, int L>
void catmullRomRows(const void* src, uint8_t* dst, int32_t srcStep, int32_t dstStep, int32_t yBegin, int32_t yEnd,
                    const WarpRowSpan* spans, const double* c, int32_t xLast, int32_t yLast) {
  constexpr int E = remap::elemsOf(L), C = remap::chansOf(L);
  RowWalk w(c, yBegin);
  for (int32_t k = 0; k <= yEnd - yBegin; ++k, dst += dstStep, w.next(c)) {
    const WarpRowSpan sp = spans[k];
    double x = sp.xFirst * c[0] + w.rowX, y = sp.xFirst * c[3] + w.rowY;
    uint8_t* d = dst + sp.xFirst * kPixelBytes<T, L>;
    for (int32_t j = sp.xFirst; j <= sp.xLast; ++j, d += kPixelBytes<T, L>, x += c[0], y += c[3]) {
      const double xb = x + kCrBias, yb = y + kCrBias;
      const int32_t ix = static_cast<int32_t>(xb), iy = static_cast<int32_t>(yb);
      const float fx = static_cast<float>(xb) - static_cast<float>(ix);
      const float fy = static_cast<float>(yb) - static_cast<float>(iy);
      if (ix >= 1 && iy >= 1 && ix <= xLast - 2 && iy <= yLast - 2) {
        float wx[4], wy[4];
        crWeights(fx, wx);
        crWeights(fy, wy);
        const uint8_t* p0 = remap::pixelAt<T, E>(src, srcStep, ix - 1, iy - 1);
        for (int ch = 0; ch < C; ++ch) {
          float r[4];
          const uint8_t* p = p0 + ch * sizeof(T);
          for (int q = 0; q < 4; ++q, p += srcStep) {
            const float s0 = static_cast<float>(ld<T>(p)), s1 = static_cast<float>(ld<T>(p + E * sizeof(T)));
            const float s2 = static_cast<float>(ld<T>(p + 2 * E * sizeof(T)));
            const float s3 = static_cast<float>(ld<T>(p + 3 * E * sizeof(T)));
            r[q] = (s0 * wx[0] + s1 * wx[1]) + (s2 * wx[2] + s3 * wx[3]);
          }
          const float v = L == kC1 ? (r[0] * wy[0] + r[2] * wy[2]) + (r[1] * wy[1] + r[3] * wy[3])
                                   : (r[0] * wy[0] + r[1] * wy[1]) + (r[2] * wy[2] + r[3] * wy[3]);
          st<T>(d + ch * sizeof(T), remap::toElem<T>(v));
        }
        continue;
      }
      int32_t X[4], Y[4];
      remap::setIndexCR(x, xLast + 1, X);
      remap::setIndexCR(y, yLast + 1, Y);
      const int32_t xo[4] = {X[0], X[1] - X[0], X[2] - X[0], X[3] - X[0]};
      const int32_t ys[4] = {Y[3] - Y[0], Y[1] - Y[0], Y[2] - Y[1], Y[3] - Y[2]};
      remap::ownpi_dInterPoint_CR_PixelB<T>(reinterpret_cast<const T*>(remap::pixelAt<T, E>(src, srcStep, X[0], Y[0])),
                                            srcStep, E, reinterpret_cast<T*>(d), C, fx, fy, xo, ys);
    }
  }
}

template <class T, int L, int Slot>
void affineRow(const void* pSrc, void* pDst, int32_t srcStep, int32_t dstStep, int32_t yBegin, int32_t yEnd,
               const WarpRowSpan* pXRanges, const double* pCoeffs, int32_t xLast, int32_t yLast, void* pBuffer) {
  if (yEnd < yBegin) return;
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  if constexpr (Slot == 0)
    nearestRows<T, L>(pSrc, dst, srcStep, dstStep, yBegin, yEnd, pXRanges, pCoeffs, xLast, yLast);
  else if constexpr (Slot == 1)
    linearRows<T, L>(pSrc, dst, srcStep, dstStep, yBegin, yEnd, pXRanges, pCoeffs, xLast, yLast);
  else if constexpr (Slot == 2)
    cubicRows<T, L>(pSrc, dst, srcStep, dstStep, yBegin, yEnd, pXRanges, pCoeffs, xLast, yLast,
                    static_cast<float*>(pBuffer));
  else
    catmullRomRows<T, L>(pSrc, dst, srcStep, dstStep, yBegin, yEnd, pXRanges, pCoeffs, xLast, yLast);
}

template <class T, int L>
struct AffineRow {
  static constexpr AffineRowKernel kFns[4] = {&affineRow<T, L, 0>, &affineRow<T, L, 1>, &affineRow<T, L, 2>,
                                              &affineRow<T, L, 3>};
};

}  // namespace

const AffineRowKernel* ownpi_WarpAffineFunc(int32_t row) {
  switch (row) {
    case 0: return AffineRow<uint8_t, kC1>::kFns;
    case 1: return AffineRow<uint8_t, kC3>::kFns;
    case 4: return AffineRow<uint8_t, kC4>::kFns;
    case 6: return AffineRow<float, kC1>::kFns;
    case 7: return AffineRow<float, kC3>::kFns;
    case 10: return AffineRow<float, kC4>::kFns;
    case 12: return AffineRow<uint16_t, kC1>::kFns;
    case 13: return AffineRow<uint16_t, kC3>::kFns;
    case 16: return AffineRow<uint16_t, kC4>::kFns;
    default: return nullptr;
  }
}

}  // namespace warp
}  // namespace image
WYQ_NS_END
