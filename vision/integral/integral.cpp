// Integral images: upright sums I (W + 1 by H + 1), upright squares Q, tilted sums T and tilted squares TQ
// (W + 2 by H + 2) of one-channel 8u or 32f sources.
//
// The results are defined by their recurrences, not by the closed sums: single-precision sums round at
// every step in the order given below, integer sums wrap modulo 2^32 (computed in uint32_t), 64f squares
// are exact while below 2^53. Exactly W + 1 (tilted W + 2) elements of each row are written; the bytes of
// a row beyond them are left alone. Checks: null pointers, sizes, steps (formed in 64 bits), step
// alignment; nothing is written before they pass.
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace integral {
namespace {

template <class T>
inline T* rowAt(void* base, int64_t step, int64_t y) {
  return reinterpret_cast<T*>(static_cast<uint8_t*>(base) + step * y);
}
template <class T>
inline const T* rowAt(const void* base, int64_t step, int64_t y) {
  return reinterpret_cast<const T*>(static_cast<const uint8_t*>(base) + step * y);
}

// How one result type takes the element above and the exact integer row sum s. Integer results wrap;
// float results add float(s) (rounded to nearest) to the element above, rounded once; double results
// add s exactly converted.
inline float addRow(float above, uint64_t s) { return above + static_cast<float>(s); }
inline double addRow(double above, uint64_t s) { return above + static_cast<double>(s); }
inline int32_t addRow(int32_t above, uint64_t s) {
  return static_cast<int32_t>(static_cast<uint32_t>(above) + static_cast<uint32_t>(s));
}

// Row 0 and column 0 hold the start value; row y + 1 adds the running row sum of source row y to row y.
// The row sum is held exactly in 64 bits (it only ever meets wrapping or rounding through addRow).
template <class D, bool kSquare, class A>
void uprightRows(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v);

// The row sum fits 31 bits when w * 255 (w * 65025 for squares) does; a 32-bit sum converts faster.
template <class D, bool kSquare>
void upright(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v) {
  if (static_cast<int64_t>(w) * (kSquare ? 65025 : 255) <= INT32_MAX)
    uprightRows<D, kSquare, int32_t>(src, srcStep, dst, dstStep, w, h, v);
  else
    uprightRows<D, kSquare, uint64_t>(src, srcStep, dst, dstStep, w, h, v);
}

inline float addRow(float above, int32_t s) { return above + static_cast<float>(s); }
inline double addRow(double above, int32_t s) { return above + static_cast<double>(s); }
inline int32_t addRow(int32_t above, int32_t s) {
  return static_cast<int32_t>(static_cast<uint32_t>(above) + static_cast<uint32_t>(s));
}

template <class D, bool kSquare, class A>
void uprightRows(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v) {
  D* r0 = rowAt<D>(dst, dstStep, 0);
  for (int32_t x = 0; x <= w; ++x) r0[x] = v;
  for (int32_t y = 0; y < h; ++y) {
    const Wyq8u* s = rowAt<Wyq8u>(src, srcStep, y);
    const D* up = rowAt<D>(dst, dstStep, y);
    D* out = rowAt<D>(dst, dstStep, y + 1);
    out[0] = v;
    A acc = 0;
    for (int32_t x = 0; x < w; ++x) {
      const A p = s[x];
      acc += kSquare ? p * p : p;
      out[x + 1] = addRow(up[x + 1], acc);
    }
  }
}

// The tilted recurrence, with the pixel terms given as integers (squared for TQ, their sum formed first).
// Float results are evaluated in double from the float neighbours and rounded once; double results use
// the same orders; 32s results wrap.
template <class D>
struct Tilt;
template <>
struct Tilt<float> {
  static float inner(float l, float c, float r, uint64_t a, uint64_t b, bool sq) {
    const double t = (static_cast<double>(l) - static_cast<double>(c)) + static_cast<double>(r);
    return sq ? static_cast<float>(t + static_cast<double>(a + b))
              : static_cast<float>((t + static_cast<double>(a)) + static_cast<double>(b));
  }
  static float last(float l, float c, float r, uint64_t a) {
    return static_cast<float>(((static_cast<double>(a) - static_cast<double>(c)) + static_cast<double>(l)) +
                              static_cast<double>(r));
  }
};
template <>
struct Tilt<double> {
  static double inner(double l, double c, double r, uint64_t a, uint64_t b, bool sq) {
    const double t = (l - c) + r;
    return sq ? t + static_cast<double>(a + b) : (t + static_cast<double>(a)) + static_cast<double>(b);
  }
  static double last(double l, double c, double r, uint64_t a) {
    return ((static_cast<double>(a) - c) + l) + r;
  }
};
template <>
struct Tilt<int32_t> {
  static int32_t inner(int32_t l, int32_t c, int32_t r, uint64_t a, uint64_t b, bool) {
    return static_cast<int32_t>(static_cast<uint32_t>(l) - static_cast<uint32_t>(c) + static_cast<uint32_t>(r) +
                                static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t last(int32_t l, int32_t c, int32_t r, uint64_t a) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(c) + static_cast<uint32_t>(l) +
                                static_cast<uint32_t>(r));
  }
};

template <class D, bool kSquare>
void tilted(const Wyq8u* src, int64_t srcStep, void* dst, int64_t dstStep, int32_t w, int32_t h, D v) {
  for (int y = 0; y < 2; ++y) {
    D* r = rowAt<D>(dst, dstStep, y);
    for (int32_t x = 0; x <= w + 1; ++x) r[x] = v;
  }
  for (int32_t y = 0; y < h; ++y) {
    const Wyq8u* s = rowAt<Wyq8u>(src, srcStep, y);
    const D* a = rowAt<D>(dst, dstStep, y);      // two rows up
    const D* b = rowAt<D>(dst, dstStep, y + 1);  // the row above
    D* out = rowAt<D>(dst, dstStep, y + 2);
    out[0] = b[1];
    uint64_t prev = kSquare ? uint64_t{s[0]} * s[0] : s[0];
    for (int32_t x = 1; x < w; ++x) {
      const uint64_t cur = kSquare ? uint64_t{s[x]} * s[x] : s[x];
      out[x] = Tilt<D>::inner(b[x - 1], a[x], b[x + 1], prev, cur, kSquare);
      prev = cur;
    }
    out[w] = Tilt<D>::last(b[w - 1], a[w], b[w + 1], prev);
    out[w + 1] = b[w];
  }
}

// Null pointers, sizes, steps (64-bit), alignment, in that order.
inline StatusCode checks(const void* src, const void* dst, const void* sqr, bool hasSqr, Size2D roi, int32_t srcStep,
                         int64_t srcMin, int32_t srcAlign, int32_t dstStep, int64_t dstMin, int32_t sqrStep,
                         int64_t sqrMin, int32_t sqrAlign) {
  if (!src || !dst || (hasSqr && !sqr)) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < srcMin || dstStep < dstMin || (hasSqr && sqrStep < sqrMin)) return ErrStep;
  if (dstStep % 4 != 0 || (hasSqr && sqrStep % sqrAlign != 0) || srcStep % srcAlign != 0) return ErrStepAlign;
  return StatusOk;
}

inline int64_t up4(Size2D r) { return 4 * (static_cast<int64_t>(r.width) + 1); }
inline int64_t up8(Size2D r) { return 8 * (static_cast<int64_t>(r.width) + 1); }
inline int64_t ti4(Size2D r) { return 4 * static_cast<int64_t>(r.width) + 8; }
inline int64_t ti8(Size2D r) { return 8 * static_cast<int64_t>(r.width) + 16; }

}  // namespace
}  // namespace integral
WYQ_NS_END

using namespace wyq::WYQ_CODE::integral;

extern "C" StatusCode WYQ_FN(wyqiIntegral_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                                    Size2D roiSize) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, 4 * static_cast<int64_t>(roiSize.width),
                               4, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  const int32_t w = roiSize.width;
  for (int32_t x = 0; x <= w; ++x) pDst[x] = 0.0f;
  for (int32_t y = 0; y < roiSize.height; ++y) {
    const Wyq32f* s = rowAt<Wyq32f>(pSrc, srcStep, y);
    const Wyq32f* above = rowAt<Wyq32f>(pDst, dstStep, y);
    Wyq32f* out = rowAt<Wyq32f>(pDst, dstStep, y + 1);
    out[0] = 0.0f;
    float acc = 0.0f;  // the single-precision row sum, left to right
    for (int32_t x = 0; x < w; ++x) {
      acc += s[x];
      out[x + 1] = above[x + 1] + acc;
    }
  }
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiIntegral_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst, int32_t dstStep,
                                                      Size2D roiSize, Wyq32f val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  upright<float, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiIntegral_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst, int32_t dstStep,
                                                      Size2D roiSize, Wyq32s val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, up4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  upright<int32_t, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiIntegral_8u32s_C1R);

#define WYQ_SQR_INTEGRAL(name, D, Q, kind, dMin, qMin, qAlign)                                                           \
  extern "C" StatusCode WYQ_FN(name)(const Wyq8u* pSrc, int32_t srcStep, D* pDst, int32_t dstStep, Q* pSqr,       \
                                     int32_t sqrStep, Size2D roiSize, D val, Q valSqr) {                           \
    const StatusCode st = checks(pSrc, pDst, pSqr, true, roiSize, srcStep, roiSize.width, 1, dstStep,              \
                                 dMin(roiSize), sqrStep, qMin(roiSize), qAlign);                                \
    if (st != StatusOk) return st;                                                                                 \
    kind<D, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);                              \
    kind<Q, true>(pSrc, srcStep, pSqr, sqrStep, roiSize.width, roiSize.height, valSqr);                            \
    return StatusOk;                                                                                               \
  }                                                                                                                \
  WYQ_CHECK_SIGNATURE(name);


WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32f64f_C1R, Wyq32f, Wyq64f, upright, up4, up8, 8)
WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32s64f_C1R, Wyq32s, Wyq64f, upright, up4, up8, 8)
WYQ_SQR_INTEGRAL(wyqiSqrIntegral_8u32s_C1R, Wyq32s, Wyq32s, upright, up4, up4, 4)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32f64f_C1R, Wyq32f, Wyq64f, tilted, ti4, ti8, 8)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32s64f_C1R, Wyq32s, Wyq64f, tilted, ti4, ti8, 8)
WYQ_SQR_INTEGRAL(wyqiTiltedSqrIntegral_8u32s_C1R, Wyq32s, Wyq32s, tilted, ti4, ti4, 4)

extern "C" StatusCode WYQ_FN(wyqiTiltedIntegral_8u32f_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                            int32_t dstStep, Size2D roiSize, Wyq32f val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, ti4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  tilted<float, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTiltedIntegral_8u32f_C1R);

extern "C" StatusCode WYQ_FN(wyqiTiltedIntegral_8u32s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq32s* pDst,
                                                            int32_t dstStep, Size2D roiSize, Wyq32s val) {
  const StatusCode st = checks(pSrc, pDst, nullptr, false, roiSize, srcStep, roiSize.width, 1, dstStep, ti4(roiSize), 0, 0, 1);
  if (st != StatusOk) return st;
  tilted<int32_t, false>(pSrc, srcStep, pDst, dstStep, roiSize.width, roiSize.height, val);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiTiltedIntegral_8u32s_C1R);
