// Rectangle standard deviations: for every result pixel, sqrt(max(0, E[s^2] - E[s]^2)) over a window
// placed relative to it, read at four corners of a sum and a squared integral image (upright, or tilted by
// 45 degrees). Each form has its own precision per step, which is part of its result; the comments of
// each form give it.
//
// Checks: null src, dst, sqr; roi below 1; steps against n = roiWidth + x + rw (tilted n = roiWidth + x +
// y + rw + rh - 1), formed with their products in 64 bits so no argument can wrap them past the test;
// alignment; then the window (x, y >= 0, rw, rh >= 1). The area is formed in 64 bits.
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace integral {
namespace {

// Element offsets of the four corners, relative to the result pixel's element, and the area.
struct Corners {
  int64_t c[4];  // upright TL, TR, BL, BR; tilted T0 (top), T1 (right), T2 (bottom), T3 (left)
};

inline Corners uprightCorners(const Rect2D& r, int64_t e) {
  const int64_t x = r.x, y = r.y, w = r.width, h = r.height;
  return {{y * e + x, y * e + x + w, (y + h) * e + x, (y + h) * e + x + w}};
}
inline Corners tiltedCorners(const Rect2D& r, int64_t e) {
  const int64_t r0 = static_cast<int64_t>(r.x) + r.y, c0 = static_cast<int64_t>(r.x) - r.y;
  const int64_t w = r.width, h = r.height;
  return {{r0 * e + c0, (r0 + w) * e + c0 + w, (r0 + w + h) * e + c0 + w - h, (r0 + h) * e + c0 - h}};
}

inline StatusCode checks(const void* src, int32_t srcStep, const void* sqr, int32_t sqrStep, const void* dst,
                         int32_t dstStep, Size2D roi, const Rect2D& r, bool tilted, int sqBytes) {
  if (!src || !dst || !sqr) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  int64_t n = static_cast<int64_t>(roi.width) + r.x + r.width;
  if (tilted) n += static_cast<int64_t>(r.y) + r.height - 1;
  if (srcStep < 4 * n || dstStep < 4 * static_cast<int64_t>(roi.width) || sqrStep < sqBytes * n) return ErrStep;
  if (srcStep % 4 != 0 || dstStep % 4 != 0 || sqrStep % sqBytes != 0) return ErrStepAlign;
  if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1) return ErrSize;
  return StatusOk;
}

inline int32_t wsub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wadd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// The single-precision factor 2^-scaleFactor, exact for every scale factor (rounded to zero or infinity
// only where single precision has no such power), widened to double.
inline double sfsFactor(int32_t sf) {
  const int64_t e = -static_cast<int64_t>(sf);
  uint32_t bits;
  if (e > 127) bits = 0x7F800000u;                                       // +inf
  else if (e >= -126) bits = static_cast<uint32_t>(e + 127) << 23;      // normal
  else if (e >= -149) bits = uint32_t{1} << static_cast<uint32_t>(e + 149);  // subnormal
  else bits = 0;
  float f;
  memcpy(&f, &bits, sizeof f);
  return static_cast<double>(f);
}
// truncate(s * factor + 0.5) for a non-negative deviation s, saturated at 2^31 - 1; 0 stays 0 even when
// the factor is infinite.
inline int32_t sfsResult(double s, double factor) {
  if (s == 0.0) return 0;
  const double t = s * factor + 0.5;
  return t >= 2147483648.0 ? INT32_MAX : static_cast<int32_t>(t);
}

template <class S, class Q, class D, class F>
void sweep(const void* src, int32_t srcStep, const void* sqr, int32_t sqrStep, void* dst, int32_t dstStep, Size2D roi,
           const Corners& cs, const Corners& cq, F f) {
  for (int32_t i = 0; i < roi.height; ++i) {
    const S* s = reinterpret_cast<const S*>(static_cast<const uint8_t*>(src) + static_cast<int64_t>(srcStep) * i);
    const Q* q = reinterpret_cast<const Q*>(static_cast<const uint8_t*>(sqr) + static_cast<int64_t>(sqrStep) * i);
    D* d = reinterpret_cast<D*>(static_cast<uint8_t*>(dst) + static_cast<int64_t>(dstStep) * i);
    for (int32_t j = 0; j < roi.width; ++j)
      d[j] = f(s[j + cs.c[0]], s[j + cs.c[1]], s[j + cs.c[2]], s[j + cs.c[3]], q[j + cq.c[0]], q[j + cq.c[1]],
               q[j + cq.c[2]], q[j + cq.c[3]], j);
  }
}

// The upright forms' vector bodies: lanes j ... j + kN - 1 of a row at once, each lane the scalar form's
// operations in its order (the same IEEE operations, the same conversions), so a lane's result is the
// scalar result. vec(s + j, q + j, d + j) reads the corners at the offsets of cs and cq; the scalar form takes
// the row from vecEnd(width) on.
template <class S, class Q, class D, class Vec, class F>
void sweepVec(const void* src, int32_t srcStep, const void* sqr, int32_t sqrStep, void* dst, int32_t dstStep, Size2D roi,
              const Corners& cs, const Corners& cq, int32_t kN, int32_t vecEnd, Vec vec, F f) {
  for (int32_t i = 0; i < roi.height; ++i) {
    const S* s = reinterpret_cast<const S*>(static_cast<const uint8_t*>(src) + static_cast<int64_t>(srcStep) * i);
    const Q* q = reinterpret_cast<const Q*>(static_cast<const uint8_t*>(sqr) + static_cast<int64_t>(sqrStep) * i);
    D* d = reinterpret_cast<D*>(static_cast<uint8_t*>(dst) + static_cast<int64_t>(dstStep) * i);
    int32_t j = 0;
    for (; j + kN <= vecEnd; j += kN) vec(s + j, q + j, d + j);
    for (; j < roi.width; ++j)
      d[j] = f(s[j + cs.c[0]], s[j + cs.c[1]], s[j + cs.c[2]], s[j + cs.c[3]], q[j + cq.c[0]], q[j + cq.c[1]],
               q[j + cq.c[2]], q[j + cq.c[3]], j);
  }
}

// The four corners' registers of one image at p.
template <class V, class T>
struct Four {
  V tl, tr, bl, br;
  Four(const T* p, const Corners& c)
      : tl(simd::load<V>(p + c.c[0])), tr(simd::load<V>(p + c.c[1])), bl(simd::load<V>(p + c.c[2])),
        br(simd::load<V>(p + c.c[3])) {}
};

// Float lanes and the double registers of their low and high halves.
template <int kBytes>
struct Lanes32 {
  using VF = simd::Vec<float, kBytes>;
  using VI = simd::Vec<int32_t, kBytes>;
  using VD = simd::Vec<double, kBytes>;
  static constexpr int kN = kBytes / 4, kH = kBytes / 8;
  // The doubles at p + c (one register per half) rounded to float lanes.
  static VF narrowAt(const double* p) { return simd::narrow(simd::load<VD>(p), simd::load<VD>(p + kH)); }
};

struct NoVec {};

template <class S, class Q, class D, class F, class Vec = NoVec>
StatusCode run(const S* src, int32_t srcStep, const Q* sqr, int32_t sqrStep, D* dst, int32_t dstStep, Size2D roi,
               Rect2D r, bool tilted, F f, Vec vec = {}, int32_t kN = 0, int32_t vecEnd = 0) {
  const StatusCode st = checks(src, srcStep, sqr, sqrStep, dst, dstStep, roi, r, tilted, sizeof(Q));
  if (st != StatusOk) return st;
  const int64_t area = static_cast<int64_t>(r.width) * r.height;
  const Corners cs = tilted ? tiltedCorners(r, srcStep / 4) : uprightCorners(r, srcStep / 4);
  const Corners cq = tilted ? tiltedCorners(r, sqrStep / static_cast<int32_t>(sizeof(Q)))
                            : uprightCorners(r, sqrStep / static_cast<int32_t>(sizeof(Q)));
  auto one = [&](S tl, S tr, S bl, S br, Q qtl, Q qtr, Q qbl, Q qbr, int32_t j) {
    return f(tl, tr, bl, br, qtl, qtr, qbl, qbr, j, area);
  };
  if constexpr (std::is_same_v<Vec, NoVec>) {
    sweep<S, Q, D>(src, srcStep, sqr, sqrStep, dst, dstStep, roi, cs, cq, one);
  } else {
    sweepVec<S, Q, D>(src, srcStep, sqr, sqrStep, dst, dstStep, roi, cs, cq, kN, vecEnd,
                      [&](const S* s, const Q* q, D* d) { vec(s, q, d, cs, cq, area); }, one);
  }
  return StatusOk;
}

}  // namespace
}  // namespace integral
WYQ_NS_END

using namespace wyq::WYQ_CODE;
using namespace wyq::WYQ_CODE::integral;

// Sum (TL - TR) + (BR - BL) in single precision; mean and mean of squares in double with the reciprocal of
// double(float(A)); the variance rounded to single; a single-precision root where it is positive.
extern "C" StatusCode WYQ_FN(wyqiRectStdDev_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, const Wyq64f* pSqr,
                                                      int32_t sqrStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
                                                      Rect2D rect) {
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, false,
             [](float tl, float tr, float bl, float br, double qtl, double qtr, double qbl, double qbr, int32_t,
                int64_t a) -> float {
               const double rcp = 1.0 / static_cast<double>(static_cast<float>(a));
               const double m = static_cast<double>((tl - tr) + (br - bl)) * rcp;
               const double q = ((qtl - qtr) + (qbr - qbl)) * rcp;
               const float v = static_cast<float>(q - m * m);
               return v > 0.0f ? simd::sqrtOf(v) : 0.0f;
             },
             [](const float* s, const double* q, float* d, const Corners& cs, const Corners& cq, int64_t a) {
               using L = Lanes32<simd::kFloatBytes>;
               const Four<L::VF, float> c(s, cs);
               L::VD mlo, mhi;
               simd::widen((c.tl - c.tr) + (c.br - c.bl), mlo, mhi);
               const double rcp = 1.0 / static_cast<double>(static_cast<float>(a));
               L::VD v2[2];
               for (int k = 0; k < 2; ++k) {
                 const Four<L::VD, double> e(q + k * L::kH, cq);
                 const L::VD m = (k ? mhi : mlo) * rcp;
                 v2[k] = ((e.tl - e.tr) + (e.br - e.bl)) * rcp - m * m;
               }
               const L::VF v = simd::narrow(v2[0], v2[1]);
               simd::store(d, simd::select(v > 0.0f, simd::sqrtOf(v), simd::zero<L::VF>()));
             },
             Lanes32<simd::kFloatBytes>::kN, roiSize.width);
}
WYQ_CHECK_SIGNATURE(wyqiRectStdDev_32f_C1R);

// Integer sum (wrapping); the Q corners rounded to single first; in groups of eight results from the row
// start the squares combine as ((QTL - QTR) - QBL) + QBR, the rest of the row as (QTL - QTR) + (QBR -
// QBL); everything after in single precision. The grouping is the same in every build.
extern "C" StatusCode WYQ_FN(wyqiRectStdDev_32s32f_C1R)(const Wyq32s* pSrc, int32_t srcStep, const Wyq64f* pSqr,
                                                         int32_t sqrStep, Wyq32f* pDst, int32_t dstStep, Size2D roiSize,
                                                         Rect2D rect) {
  const int32_t grouped = roiSize.width & ~7;
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, false,
             [grouped](int32_t tl, int32_t tr, int32_t bl, int32_t br, double qtl, double qtr, double qbl, double qbr,
                       int32_t j, int64_t a) -> float {
               const float fa = static_cast<float>(a);
               const float m = static_cast<float>(wadd(wsub(tl, tr), wsub(br, bl))) / fa;
               const float ftl = static_cast<float>(qtl), ftr = static_cast<float>(qtr);
               const float fbl = static_cast<float>(qbl), fbr = static_cast<float>(qbr);
               const float qs = j < grouped ? ((ftl - ftr) - fbl) + fbr : (ftl - ftr) + (fbr - fbl);
               const float v = qs / fa - m * m;
               return v >= 0.0f ? simd::sqrtOf(v) : 0.0f;
             },
             // Whole groups of eight only: the lanes all take the grouped order.
             [](const int32_t* s, const double* q, float* d, const Corners& cs, const Corners& cq, int64_t a) {
               using L = Lanes32<simd::kIntBytes>;
               using VU = simd::Vec<uint32_t, simd::kIntBytes>;
               const Four<VU, int32_t> c(s, cs);
               const L::VF fa = simd::splat<L::VF>(static_cast<float>(a));
               const L::VF m = simd::toFloat(simd::as<L::VI>((c.tl - c.tr) + (c.br - c.bl))) / fa;
               const L::VF ftl = L::narrowAt(q + cq.c[0]), ftr = L::narrowAt(q + cq.c[1]);
               const L::VF fbl = L::narrowAt(q + cq.c[2]), fbr = L::narrowAt(q + cq.c[3]);
               const L::VF v = (((ftl - ftr) - fbl) + fbr) / fa - m * m;
               simd::store(d, simd::select(v >= 0.0f, simd::sqrtOf(v), simd::zero<L::VF>()));
             },
             Lanes32<simd::kIntBytes>::kN, grouped);
}
WYQ_CHECK_SIGNATURE(wyqiRectStdDev_32s32f_C1R);

// Integer sums (wrapping), single-precision mean, mean of squares and variance clamped at 0, a double
// root scaled by the exact factor and rounded half up, saturated.
extern "C" StatusCode WYQ_FN(wyqiRectStdDev_32s_C1RSfs)(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pSqr,
                                                         int32_t sqrStep, Wyq32s* pDst, int32_t dstStep, Size2D roiSize,
                                                         Rect2D rect, int32_t scaleFactor) {
  const double factor = sfsFactor(scaleFactor);
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, false,
             [factor](int32_t tl, int32_t tr, int32_t bl, int32_t br, int32_t qtl, int32_t qtr, int32_t qbl, int32_t qbr,
                      int32_t, int64_t a) -> int32_t {
               const float fa = static_cast<float>(a);
               const float m = static_cast<float>(wadd(wsub(tl, tr), wsub(br, bl))) / fa;
               const float q = static_cast<float>(wadd(wsub(qtl, qtr), wsub(qbr, qbl))) / fa;
               float v = q - m * m;
               if (!(v > 0.0f)) v = 0.0f;
               return sfsResult(wyqsSqrtOne(static_cast<double>(v)), factor);
             },
             [factor](const int32_t* s, const int32_t* q, int32_t* d, const Corners& cs, const Corners& cq, int64_t a) {
               using L = Lanes32<simd::kIntBytes>;
               using VU = simd::Vec<uint32_t, simd::kIntBytes>;
               using H = simd::Vec<int32_t, 16>;
               const Four<VU, int32_t> c(s, cs), e(q, cq);
               const L::VF fa = simd::splat<L::VF>(static_cast<float>(a));
               const L::VF m = simd::toFloat(simd::as<L::VI>((c.tl - c.tr) + (c.br - c.bl))) / fa;
               const L::VF qm = simd::toFloat(simd::as<L::VI>((e.tl - e.tr) + (e.br - e.bl))) / fa;
               L::VF v = qm - m * m;
               v = simd::select(v > 0.0f, v, simd::zero<L::VF>());
               L::VD half[2];
               simd::widen(v, half[0], half[1]);
               for (int k = 0; k < 2; ++k) {
                 // sfsResult per lane: 0 stays 0, 2^31 and above saturate, the rest truncate.
                 const L::VD r = simd::sqrtOf(half[k]);
                 const L::VD t = r * factor + 0.5;
                 const L::VD u = simd::select(r == 0.0, simd::zero<L::VD>(),
                                              simd::select(t >= 2147483648.0, simd::splat<L::VD>(2147483647.0), t));
                 simd::storePartial(d + k * L::kH, H(simd::truncToInt32Low(u)), L::kH);
               }
             },
             Lanes32<simd::kIntBytes>::kN, roiSize.width);
}
WYQ_CHECK_SIGNATURE(wyqiRectStdDev_32s_C1RSfs);

// ((T0 - T1) + T2) - T3 and the same for the squares in double from the stored elements, divided by
// double(A); the clamped variance rounded to single; a single-precision root.
extern "C" StatusCode WYQ_FN(wyqiTiltedRectStdDev_32f_C1R)(const Wyq32f* pSrc, int32_t srcStep, const Wyq64f* pSqr,
                                                            int32_t sqrStep, Wyq32f* pDst, int32_t dstStep,
                                                            Size2D roiSize, Rect2D rect) {
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, true,
             [](float t0, float t1, float t2, float t3, double q0, double q1, double q2, double q3, int32_t,
                int64_t a) -> float {
               const double da = static_cast<double>(a);
               const double m = (((static_cast<double>(t0) - t1) + t2) - t3) / da;
               const double q = (((q0 - q1) + q2) - q3) / da;
               double v = q - m * m;
               if (!(v > 0.0)) v = 0.0;
               return wyqsSqrtOneF(static_cast<float>(v));
             });
}
WYQ_CHECK_SIGNATURE(wyqiTiltedRectStdDev_32f_C1R);

// Integer sum (wrapping), single-precision mean widened; squares in double over double(float(A)); the
// clamped variance in double rounded to single; a single-precision root.
extern "C" StatusCode WYQ_FN(wyqiTiltedRectStdDev_32s32f_C1R)(const Wyq32s* pSrc, int32_t srcStep, const Wyq64f* pSqr,
                                                               int32_t sqrStep, Wyq32f* pDst, int32_t dstStep,
                                                               Size2D roiSize, Rect2D rect) {
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, true,
             [](int32_t t0, int32_t t1, int32_t t2, int32_t t3, double q0, double q1, double q2, double q3, int32_t,
                int64_t a) -> float {
               const float fa = static_cast<float>(a);
               const double m = static_cast<double>(static_cast<float>(wadd(wsub(t0, t1), wsub(t2, t3))) / fa);
               const double q = (((q0 - q1) + q2) - q3) / static_cast<double>(fa);
               double v = q - m * m;
               if (!(v > 0.0)) v = 0.0;
               return wyqsSqrtOneF(static_cast<float>(v));
             });
}
WYQ_CHECK_SIGNATURE(wyqiTiltedRectStdDev_32s32f_C1R);

// Integer sums (wrapping); single-precision means widened; the clamped double variance rounded to single;
// its double root rounded to single, then scaled in double, rounded half up and saturated.
extern "C" StatusCode WYQ_FN(wyqiTiltedRectStdDev_32s_C1RSfs)(const Wyq32s* pSrc, int32_t srcStep, const Wyq32s* pSqr,
                                                               int32_t sqrStep, Wyq32s* pDst, int32_t dstStep,
                                                               Size2D roiSize, Rect2D rect, int32_t scaleFactor) {
  const double factor = sfsFactor(scaleFactor);
  return run(pSrc, srcStep, pSqr, sqrStep, pDst, dstStep, roiSize, rect, true,
             [factor](int32_t t0, int32_t t1, int32_t t2, int32_t t3, int32_t q0, int32_t q1, int32_t q2, int32_t q3,
                      int32_t, int64_t a) -> int32_t {
               const float fa = static_cast<float>(a);
               const double m = static_cast<double>(static_cast<float>(wadd(wsub(t0, t1), wsub(t2, t3))) / fa);
               const double q = static_cast<double>(static_cast<float>(wadd(wsub(q0, q1), wsub(q2, q3))) / fa);
               double v = q - m * m;
               if (!(v > 0.0)) v = 0.0;
               const float s = static_cast<float>(wyqsSqrtOne(static_cast<double>(static_cast<float>(v))));
               return sfsResult(static_cast<double>(s), factor);
             });
}
WYQ_CHECK_SIGNATURE(wyqiTiltedRectStdDev_32s_C1RSfs);
