// Sub-pixel copies with intersection: a dstW x dstH window centred on a fractional point of a srcW x srcH
// source. Window pixels whose 2x2 support lies inside the source are blended bilinearly; the others take
// what the blend gives on the source extended by repeating its edge pixels, which reduces to a two-tap
// blend along one axis (left and right parts of the band, the inside of the strips) or the edge pixel
// itself (strip corners). The corners report the inside rectangle; nothing outside the source is read.
//
// Placement (single precision): xs = x - (dstW - 1) / 2, ix = trunc(xs + dstW) - dstW (the floor whenever
// xs + dstW >= 0), fx = xs - ix; the same for y. A point whose xs + dstW or ys + dstH is not a number or
// leaves the int32 range has no window (ErrBadArgument).
//
// Integer results never depend on the caller's rounding mode: the 8u, 8u16u and 16u forms run whole in
// round-to-nearest (the caller's MXCSR comes back); 16u values are limited to 65535 and rounded to
// nearest even in every region. The float forms follow the caller's mode.
#include <immintrin.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "vision/motion/subpix.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace subpix {
namespace {

struct Axis {
  int64_t i;    // integer part of the window's first position
  float f;      // its fraction
  int64_t lo;   // minX: window columns before the inside
  int64_t hi;   // maxX: the last inside column (lo - 1 when none)
  int64_t first, last;  // source columns of the left and right parts
};

// False when the placement has no meaning (NaN, beyond int32).
bool place(float c, int32_t dstN, int32_t srcN, Axis* a) {
  const float s = c - static_cast<float>(dstN - 1) * 0.5f;
  const float v = s + static_cast<float>(dstN);
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;
  const int64_t i = static_cast<int64_t>(static_cast<int32_t>(v)) - dstN;
  a->i = i;
  a->f = s - static_cast<float>(i);
  int64_t lo = -i > 0 ? -i : 0;
  lo = lo < dstN ? lo : dstN;
  int64_t hi = i + dstN - 1 > srcN - 2 ? srcN - 2 - i : dstN - 1;
  int64_t c0 = i > 0 ? i : 0;
  if (c0 >= srcN) lo = 0, hi = -1, c0 = srcN - 1;
  a->lo = lo;
  a->hi = hi;
  const int64_t count = hi - lo + 1 > 0 ? hi - lo + 1 : 0;
  a->first = c0;
  a->last = c0 + count;
  return true;
}

inline float toF(uint8_t v) { return static_cast<float>(v); }
inline float toF(uint16_t v) { return static_cast<float>(v); }
inline float toF(float v) { return v; }

// 16u: limited to 65535 and rounded to nearest even (the body runs in round-to-nearest).
inline uint16_t round16u(float v) {
  v = v > 65535.0f ? 65535.0f : v;
  return static_cast<uint16_t>(_mm_cvtss_si32(_mm_set_ss(v)));
}

template <class S, class D>
struct Body {
  const uint8_t* src;
  intptr_t srcStep;
  uint8_t* dst;
  intptr_t dstStep;
  int32_t dstW, dstH;
  Axis X, Y;
  int64_t shift;  // 8u16u: 14 + scaleFactor

  const S* srow(int64_t y) const { return reinterpret_cast<const S*>(src + static_cast<intptr_t>(y) * srcStep); }
  D* drow(int64_t i) const { return reinterpret_cast<D*>(dst + static_cast<intptr_t>(i) * dstStep); }

  static constexpr bool kFixed = std::is_same_v<S, uint8_t> && !std::is_same_v<D, float>;

  D fixedOut(uint32_t s) const {
    if constexpr (std::is_same_v<D, uint8_t>)
      return static_cast<D>((s + 8192) >> 14);
    else
      return scaleQ14(s, shift);
  }
  D floatOut(float v) const {
    if constexpr (std::is_same_v<D, uint16_t>)
      return round16u(v);
    else
      return v;
  }

  // One strip row from source row r.
  void strip(int64_t r, D* o, uint32_t fx14) const {
    const S* p = srow(r);
    const float fx = X.f, gx = 1.0f - fx, one = gx + fx;
    for (int64_t j = 0; j < dstW; ++j) {
      if (j < X.lo || j > X.hi) {
        const S v = p[j < X.lo ? X.first : X.last];
        if constexpr (kFixed)
          o[j] = fixedOut(static_cast<uint32_t>(v) * 16384u);
        else
          o[j] = floatOut(toF(v) * one);
      } else {
        const int64_t c = X.first + (j - X.lo);
        if constexpr (kFixed)
          o[j] = fixedOut(static_cast<uint32_t>(p[c]) * (16384u - fx14) + static_cast<uint32_t>(p[c + 1]) * fx14);
        else
          o[j] = floatOut(toF(p[c]) * gx + toF(p[c + 1]) * fx);
      }
    }
  }

  void run() const {
    Q14 q{};
    uint32_t fx14 = 0, fy14 = 0;
    if constexpr (kFixed) {
      q14Weights(X.f, Y.f, &q);
      auto q14 = [](float f) -> uint32_t {
        const float t = truncOf(f * 16384.0f + 0.5f);
        return t >= 0.0f && t <= 16384.0f ? static_cast<uint32_t>(t) : 0u;
      };
      fx14 = q14(X.f);
      fy14 = q14(Y.f);
    }
    const float fx = X.f, fy = Y.f, gx = 1.0f - fx, gy = 1.0f - fy;
    const float w00 = gx * gy, w01 = gy * fx, w10 = gx * fy, w11 = fx * fy;
    const size_t rowBytes = static_cast<size_t>(dstW) * sizeof(D);
    // Top strip: row 0 computed, the others copies of it.
    if (Y.lo >= 1) {
      strip(Y.first, drow(0), fx14);
      for (int64_t i = 1; i < Y.lo; ++i) memcpy(drow(i), drow(0), rowBytes);
    }
    for (int64_t i = Y.lo; i <= Y.hi; ++i) {
      const int64_t y = Y.first + (i - Y.lo);
      const S *a = srow(y), *b = srow(y + 1);
      D* o = drow(i);
      // Left part, inside, right part: three loops, the inside one free of per-pixel tests.
      auto edge = [&](int64_t c) -> D {
        if constexpr (kFixed)
          return fixedOut(static_cast<uint32_t>(a[c]) * (16384u - fy14) + static_cast<uint32_t>(b[c]) * fy14);
        else
          return floatOut(toF(a[c]) * gy + toF(b[c]) * fy);
      };
      const int64_t inEnd = X.hi + 1 > X.lo ? X.hi + 1 : X.lo;  // one past the inside
      if (X.lo > 0) {
        const D v = edge(X.first);
        for (int64_t j = 0; j < X.lo; ++j) o[j] = v;
      }
      if (inEnd > X.lo) {
        const S* __restrict pa = a + X.first;
        const S* __restrict pb = b + X.first;
        D* __restrict po = o + X.lo;
        const int64_t n = inEnd - X.lo;
        if constexpr (kFixed) {
          // The plain copies' row kernel: the same Q14 sum and the same rounding as fixedOut.
          fixedRows(pa, static_cast<int32_t>(srcStep), po, 0, Size2D{static_cast<int32_t>(n), 1}, q, shift);
        } else {
          for (int64_t k = 0; k < n; ++k)
            po[k] = floatOut((toF(pa[k]) * w00 + toF(pa[k + 1]) * w01) + (toF(pb[k]) * w10 + toF(pb[k + 1]) * w11));
        }
      }
      if (inEnd < dstW) {
        const D v = edge(X.last);
        for (int64_t j = inEnd; j < dstW; ++j) o[j] = v;
      }
    }
    const int64_t below = Y.hi + 1 > Y.lo ? Y.hi + 1 : Y.lo;
    if (below < dstH) {
      strip(Y.last, drow(below), fx14);
      for (int64_t i = below + 1; i < dstH; ++i) memcpy(drow(i), drow(below), rowBytes);
    }
  }
};

template <class S, class D>
__attribute__((noinline)) void runBody(const Body<S, D>* b) {
  b->run();
}

template <class S, class D>
StatusCode intersect(const S* src, int32_t srcStep, Size2D srcRoi, D* dst, int32_t dstStep, Size2D dstRoi,
                     Point2D32f point, Point2D* pMin, Point2D* pMax, int32_t scaleFactor) {
  if (!src || !dst || !pMin || !pMax) return ErrNullPointer;
  if (srcRoi.height < 1 || srcRoi.width < 1 || dstRoi.height < 1 || dstRoi.width < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < int64_t(srcRoi.width) * int64_t(sizeof(S))) return ErrStep;
  if (static_cast<int64_t>(dstStep) < int64_t(dstRoi.width) * int64_t(sizeof(D))) return ErrStep;
  if (srcStep % static_cast<int32_t>(sizeof(S)) != 0) return ErrStepAlign;
  if (dstStep % static_cast<int32_t>(sizeof(D)) != 0) return ErrStepAlign;
  constexpr bool intOut = !std::is_same_v<D, float>;
  Body<S, D> b{reinterpret_cast<const uint8_t*>(src), srcStep, reinterpret_cast<uint8_t*>(dst), dstStep,
               dstRoi.width, dstRoi.height, {}, {}, int64_t(14) + scaleFactor};
  bool ok;
  {
    // The placement feeds integer results too: it runs under the same mode as their arithmetic.
    const uint32_t rc = intOut ? 0u : (fpenv::readMxcsr() & fpenv::kMxcsrRounding);
    const FpEnvGuard env = FpEnvGuard::rounding(rc);
    ok = place(point.x, dstRoi.width, srcRoi.width, &b.X) && place(point.y, dstRoi.height, srcRoi.height, &b.Y);
  }
  if (!ok) return ErrBadArgument;
  *pMin = Point2D{static_cast<int32_t>(b.X.lo), static_cast<int32_t>(b.Y.lo)};
  *pMax = Point2D{static_cast<int32_t>(b.X.hi), static_cast<int32_t>(b.Y.hi)};
  if constexpr (intOut) {
    const FpEnvGuard env = FpEnvGuard::rounding(0u);
    runBody(&b);
  } else {
    runBody(&b);
  }
  return StatusOk;
}

// The readers share the exported forms' checks, placement and corners; Inside runs the plain kernel.
template <class S, class D, class Inside>
StatusCode readInside(const S* src, int32_t srcStep, Size2D srcRoi, D* dst, int32_t dstStep, Size2D dstRoi,
                      Point2D32f point, Point2D* pMin, Point2D* pMax, bool intOut, Inside inside) {
  if (!src || !dst || !pMin || !pMax) return ErrNullPointer;
  if (srcRoi.height < 1 || srcRoi.width < 1 || dstRoi.height < 1 || dstRoi.width < 1) return ErrSize;
  if (static_cast<int64_t>(srcStep) < int64_t(srcRoi.width) * int64_t(sizeof(S))) return ErrStep;
  if (static_cast<int64_t>(dstStep) < int64_t(dstRoi.width) * int64_t(sizeof(D))) return ErrStep;
  if (srcStep % static_cast<int32_t>(sizeof(S)) != 0) return ErrStepAlign;
  if (dstStep % static_cast<int32_t>(sizeof(D)) != 0) return ErrStepAlign;
  Axis X{}, Y{};
  bool ok;
  {
    const uint32_t rc = intOut ? 0u : (fpenv::readMxcsr() & fpenv::kMxcsrRounding);
    const FpEnvGuard env = FpEnvGuard::rounding(rc);
    ok = place(point.x, dstRoi.width, srcRoi.width, &X) && place(point.y, dstRoi.height, srcRoi.height, &Y);
  }
  if (!ok) return ErrBadArgument;
  *pMin = Point2D{static_cast<int32_t>(X.lo), static_cast<int32_t>(Y.lo)};
  *pMax = Point2D{static_cast<int32_t>(X.hi), static_cast<int32_t>(Y.hi)};
  if (X.hi < X.lo || Y.hi < Y.lo) return StatusOk;
  const Size2D rect{static_cast<int32_t>(X.hi - X.lo + 1), static_cast<int32_t>(Y.hi - Y.lo + 1)};
  const S* s = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(src) + static_cast<intptr_t>(Y.first) * srcStep) + X.first;
  D* d = reinterpret_cast<D*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(Y.lo) * dstStep) + X.lo;
  inside(s, d, rect, X.f, Y.f);
  return StatusOk;
}

}  // namespace

StatusCode ownGetRectSubpix_32f_C1R(const float* src, int32_t srcStep, Size2D srcRoi, float* dst, int32_t dstStep,
                                    Size2D dstRoi, Point2D32f point, Point2D* minCorner, Point2D* maxCorner) {
  return readInside(src, srcStep, srcRoi, dst, dstStep, dstRoi, point, minCorner, maxCorner, false,
                    [&](const float* s, float* d, Size2D rect, float fx, float fy) {
                      const FloatWeights w = floatWeights(fx, fy, 0.0f, __builtin_bit_cast(float, 0x358637BDu));
                      floatRows(s, srcStep, d, dstStep, rect, w, rect.width <= 64 && rect.height <= 64);
                    });
}

StatusCode ownGetRectSubpix_16u32f_C1R(const uint16_t* src, int32_t srcStep, Size2D srcRoi, float* dst,
                                       int32_t dstStep, Size2D dstRoi, Point2D32f point, Point2D* minCorner,
                                       Point2D* maxCorner) {
  return readInside(src, srcStep, srcRoi, dst, dstStep, dstRoi, point, minCorner, maxCorner, false,
                    [&](const uint16_t* s, float* d, Size2D rect, float fx, float fy) {
                      const FloatWeights w = floatWeights(fx, fy, 0.0f, __builtin_bit_cast(float, 0x3089705Fu));
                      floatRows(s, srcStep, d, dstStep, rect, w, true);
                    });
}

StatusCode ownGetRectSubpix_8u16u_C1R_Sfs(const uint8_t* src, int32_t srcStep, Size2D srcRoi, uint16_t* dst,
                                          int32_t dstStep, Size2D dstRoi, Point2D32f point, Point2D* minCorner,
                                          Point2D* maxCorner, int32_t scaleFactor) {
  return readInside(src, srcStep, srcRoi, dst, dstStep, dstRoi, point, minCorner, maxCorner, true,
                    [&](const uint8_t* s, uint16_t* d, Size2D rect, float fx, float fy) {
                      Q14 q;
                      {
                        const FpEnvGuard env = FpEnvGuard::rounding(0u);
                        q14Weights(fx, fy, &q);
                      }
                      fixedRows(s, srcStep, d, dstStep, rect, q, int64_t(14) + scaleFactor);
                    });
}

}  // namespace subpix
WYQ_NS_END

using namespace wyq::WYQ_CODE::subpix;

#define WYQ_INTERSECT(name, S, D)                                                                              \
  extern "C" StatusCode WYQ_FN(name)(const S* pSrc, int32_t srcStep, Size2D srcRoiSize, D* pDst, int32_t dstStep, \
                                     Size2D dstRoiSize, Point2D32f point, Point2D* pMinCorner,                 \
                                     Point2D* pMaxCorner) {                                                    \
    return intersect(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize, point, pMinCorner, pMaxCorner, 0);  \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(name);

WYQ_INTERSECT(wyqiCopySubpixIntersect_8u_C1R, Wyq8u, Wyq8u)
WYQ_INTERSECT(wyqiCopySubpixIntersect_8u32f_C1R, Wyq8u, Wyq32f)
WYQ_INTERSECT(wyqiCopySubpixIntersect_16u_C1R, Wyq16u, Wyq16u)
WYQ_INTERSECT(wyqiCopySubpixIntersect_16u32f_C1R, Wyq16u, Wyq32f)
WYQ_INTERSECT(wyqiCopySubpixIntersect_32f_C1R, Wyq32f, Wyq32f)
#undef WYQ_INTERSECT

extern "C" StatusCode WYQ_FN(wyqiCopySubpixIntersect_8u16u_C1R_Sfs)(const Wyq8u* pSrc, int32_t srcStep,
                                                                    Size2D srcRoiSize, Wyq16u* pDst, int32_t dstStep,
                                                                    Size2D dstRoiSize, Point2D32f point,
                                                                    Point2D* pMinCorner, Point2D* pMaxCorner,
                                                                    int32_t scaleFactor) {
  return intersect(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize, point, pMinCorner, pMaxCorner, scaleFactor);
}
WYQ_CHECK_SIGNATURE(wyqiCopySubpixIntersect_8u16u_C1R_Sfs);
