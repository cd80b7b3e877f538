// The linear and nearest affine warp of one destination tile: the six row-kernel families (in-memory,
// constant and replicate borders for each interpolation), the whole-pixel shift shortcut, the driver and
// the exported members' worker, each one template over element type and channel count. Included by one
// source per element type.
//
// Source points are running sums in double precision, in the order the warp defines them: the row terms
// from the kernel's first row (recomputed from the row number in the 64f linear kernels), the point from
// the row's first written column; nothing is recomputed from the column, so a point within rounding of
// a tie follows the sums (and the tile's start). Every product and sum is rounded on its own (the build
// has no contraction); the blend orders are part of the result.
//
// Reads: the unchecked runs rest on span tables that hold only up to rounding, so every index is clamped
// into the source as well; where the tables keep their promise the clamp changes nothing. Addresses are
// formed at pointer width: source offsets through rowAt, the destination's origin (pixel (0, 0) of the
// spec's image, before the tile) in modular arithmetic, through which only tile pixels are addressed.
#ifndef WYQ_IMAGE_WARP_AFFINE_ROWS_H
#define WYQ_IMAGE_WARP_AFFINE_ROWS_H

#include <immintrin.h>

#include <type_traits>

#include "frame/fpenv.h"
#include "image/resize/linear.h"
#include "image/warp/warp_proc.h"
#include "simd/first_nan_add.h"
#include "simd/gather_run.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

template <class T>
constexpr bool kFloat = static_cast<T>(0.5) != 0;
// The blend precision: double for 64f, single for the others.
template <class T>
using Acc = std::conditional_t<sizeof(T) == 8, double, float>;
// What the nearest kernels move: 16s pixels as 16u ones (one body for both).
template <class T>
using Raw = std::conditional_t<std::is_same_v<T, Wyq16s>, Wyq16u, T>;

template <class T>
constexpr int32_t kTypeCode = sizeof(T) == 1 ? Elem8u : kFloat<T> ? (sizeof(T) == 4 ? Elem32f : Elem64f)
                              : static_cast<T>(-1) < 0 ? Elem16s : Elem16u;
// The smoothing's layout code: type part plus channel part.
template <class T, int C>
constexpr int32_t kPelCode = (sizeof(T) == 1 ? 0 : kFloat<T> ? (sizeof(T) == 4 ? 8 : 24) : static_cast<T>(-1) < 0 ? 32 : 16) +
                             (C == 1 ? 0 : C == 3 ? 1 : 4);

// Pixel (x, y) of an image whose pixel (0, 0) is at base, in modular pointer-width arithmetic.
template <int C, class T>
inline T* px(T* base, intptr_t step, int32_t x, int32_t y) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(static_cast<intptr_t>(y)) *
                                                                       static_cast<uintptr_t>(step) +
                              static_cast<uintptr_t>(static_cast<intptr_t>(x) * C * static_cast<intptr_t>(sizeof(T))));
}

// Pixel (x, y) from p, both non-negative: p itself at (0, 0).
template <int C, class T>
inline T* px_(T* p, intptr_t step, int32_t x, int32_t y) {
  return rowAt(p, step, y) + static_cast<intptr_t>(x) * C;
}

// Integer part of a coordinate: floor(v), independent of the rounding mode, with the two exceptions of
// the two-rounding definition (-2^-54 <= v < 0 gives 0, -1 + 2^-53 gives -2). Outside the int32 range,
// and for NaN, the definition gives -2^31; with Sat a point beyond the range's top gives 2^31 - 1, so it
// lands on the last column or row when clamped.
template <bool Sat>
inline int32_t intPart(double v) {
  if (!(v >= -2147483648.0 && v < 2147483648.0)) return Sat && v >= 2147483648.0 ? INT32_MAX : INT32_MIN;
  if (v < 0 && v >= -0x1p-54) return 0;
  if (v == -1.0 + 0x1p-53) return -2;
  int32_t t = static_cast<int32_t>(v);
  if (static_cast<double>(t) > v) --t;
  return t;
}

// Nearest index: v + 0.5 in the current mode, truncated toward zero; beyond int32 the ends, NaN -2^31.
inline int32_t nearIndex(double v) {
  const double s = v + 0.5;
  if (s >= 2147483648.0) return INT32_MAX;
  if (!(s > -2147483649.0)) return INT32_MIN;
  return static_cast<int32_t>(s);
}
inline int32_t clampTo(int32_t v, int32_t last) { return v < 0 ? 0 : v >= last ? last : v; }

// Rounded in the current mode (ties to even by default) and saturated; out of range and NaN give -2^31
// before the saturation, as the conversion instruction does.
template <class T>
inline T store(Acc<T> r) {
  if constexpr (kFloat<T>) {
    return static_cast<T>(r);
  } else {
    const int32_t i = _mm_cvtss_si32(_mm_set_ss(r));
    constexpr int32_t lo = static_cast<T>(-1) < 0 ? -32768 : 0, hi = sizeof(T) == 1 ? 255 : lo < 0 ? 32767 : 65535;
    return static_cast<T>(i < lo ? lo : i > hi ? hi : i);
  }
}

// The blend of one channel: top = (tr - tl) fx + tl, then top + fy s with s in the given order.
template <class T>
inline Acc<T> blend(T tl, T tr, T bl, T br, Acc<T> fx, Acc<T> fy, int order) {
  using A = Acc<T>;
  A d1, d2;
  if constexpr (kFloat<T>) {
    d1 = static_cast<A>(tr) - static_cast<A>(tl);
    d2 = static_cast<A>(br) - static_cast<A>(bl);
  } else {
    d1 = static_cast<A>(static_cast<int32_t>(tr) - static_cast<int32_t>(tl));
    d2 = static_cast<A>(static_cast<int32_t>(br) - static_cast<int32_t>(bl));
  }
  const A a = static_cast<A>(tl), c = static_cast<A>(bl);
  const A top = d1 * fx + a;
  A s;
  if (order == 1) s = (d2 * fx - top) + c;
  else if (order == 2) s = (c - top) + d2 * fx;
  else s = (d2 * fx + c) - top;
  return top + fy * s;
}

// The order the constant kernels use on their border-rule runs, per member and channel.
template <class T, int C>
inline int borderOrder(int k) {
  if (C == 1) return 1;
  if (C == 4) return 3;
  if (sizeof(T) == 1) return k < 2 ? 3 : 1;
  if (kFloat<T> && sizeof(T) == 8) return 3;
  if (!kFloat<T> && static_cast<T>(-1) < 0) return 3;
  return 2;  // 16u and 32f
}

struct Frame {
  const uint8_t* src;
  intptr_t srcStep;
  uint8_t* origin;  // destination pixel (0, 0) of the spec's image
  intptr_t dstStep;
  int32_t xMin, xMax;
  const double* c;
  int32_t srcLastX, srcLastY;
};

template <class T, int C>
inline const T* srcPx(const Frame& f, int32_t x, int32_t y) {
  return reinterpret_cast<const T*>(rowAt(f.src, f.srcStep, y)) + static_cast<intptr_t>(x) * C;
}
template <class T, int C>
inline T* dstPx(const Frame& f, int32_t x, int32_t y) {
  return px<C>(reinterpret_cast<T*>(f.origin), f.dstStep, x, y);
}

// Row terms: running sums, or recomputed from the row (64f linear).
struct RowTerms {
  const double* c;
  double x, y;
  bool recompute;
  RowTerms(const double* cf, int32_t first, bool re) : c(cf), recompute(re) { set(first); }
  void set(int32_t row) { x = c[1] * row + c[2], y = row * c[4] + c[5]; }
  void next(int32_t nextRow) {
    if (recompute) set(nextRow);
    else x += c[1], y += c[4];
  }
};

// A row span's first and last columns within the tile's.
inline int32_t spanFirst(const Frame& f, const WarpRowSpan& r) { return r.xFirst > f.xMin ? r.xFirst : f.xMin; }
inline int32_t spanLast(const Frame& f, const WarpRowSpan& r) { return r.xLast < f.xMax ? r.xLast : f.xMax; }

// The rows of a span table that write only their spans (in-memory and transparent kinds): each row's span
// clipped to the tile's columns, run(rt, y, a, b) for every non-empty one, rt holding row y's terms.
// WarnQuadOutside when no pixel was written.
template <class Run>
inline StatusCode spanRows(const Frame& f, int32_t first, int32_t last, const WarpRowSpan* spans, bool recompute,
                           Run&& run) {
  if (last < first) return WarnQuadOutside;
  RowTerms rt(f.c, first, recompute);
  bool wrote = false;
  for (int32_t y = first;; ++y) {
    const WarpRowSpan& r = spans[y - first];
    const int32_t a = spanFirst(f, r), b = spanLast(f, r);
    if (a <= b) run(rt, y, a, b), wrote = true;
    if (y == last) break;
    rt.next(y + 1);
  }
  return wrote ? StatusOk : WarnQuadOutside;
}

// ---- nearest ----

template <class T, int C>
inline void nearRun(const Frame& f, const RowTerms& rt, int32_t y, int32_t a, int32_t b) {
  double xs = f.c[0] * a + rt.x, ys = f.c[3] * a + rt.y;
  T* d = dstPx<T, C>(f, a, y);
  for (int32_t x = a; x <= b; ++x, d += C) {
    const int32_t ix = clampTo(nearIndex(xs), f.srcLastX), iy = clampTo(nearIndex(ys), f.srcLastY);
    __builtin_memcpy(d, srcPx<T, C>(f, ix, iy), sizeof(T) * C);  // bit patterns
    xs += f.c[0], ys += f.c[3];
  }
}

// Up to kNearLanes rows at once: row k's points run its own chain (the order of nearRun, bit for bit) in
// lane k, so the rows' dependent additions overlap. The lanes run the rows' common length in blocks of
// kNearBlock points, their picks clamped in lanes before the conversion (every converted value is a
// valid index, so no invalid-operation flag is raised, as nearRun raises none: NaN and every sum below 1
// give index 0, every sum from the last index on the last, which nearIndex then clampTo give); each row
// then finishes on its own from its lane's sums. rx, ry: the rows' terms; a, b: their first and last
// columns.
constexpr int kNearLanes = simd::kFloatBytes / 8, kNearBlock = 64;
template <class T, int C>
void nearLanes(const Frame& f, const int32_t* y, const double* rx, const double* ry, const int32_t* a,
               const int32_t* b) {
  using D = simd::Vec<double, simd::kFloatBytes>;
  constexpr int L = kNearLanes;
  D xs, ys;
  int32_t common = b[0] - a[0] + 1;
  for (int k = 0; k < L; ++k) {
    xs[k] = f.c[0] * a[k] + rx[k], ys[k] = f.c[3] * a[k] + ry[k];
    common = b[k] - a[k] + 1 < common ? b[k] - a[k] + 1 : common;
  }
  const D dx = D{} + f.c[0], dy = D{} + f.c[3], half = D{} + 0.5, zero = D{};
  const D lastX = D{} + static_cast<double>(f.srcLastX), lastY = D{} + static_cast<double>(f.srcLastY);
  int32_t ix[kNearBlock * L], iy[kNearBlock * L];
  for (int32_t j0 = 0; j0 < common; j0 += kNearBlock) {
    const int32_t n = common - j0 < kNearBlock ? common - j0 : kNearBlock;
    for (int32_t j = 0; j < n; ++j) {
      D sx = xs + half, sy = ys + half;
      sx = sx > zero ? sx : zero, sy = sy > zero ? sy : zero;  // NaN to 0
      sx = sx < lastX ? sx : lastX, sy = sy < lastY ? sy : lastY;
      for (int k = 0; k < L; ++k) ix[j * L + k] = static_cast<int32_t>(sx[k]), iy[j * L + k] = static_cast<int32_t>(sy[k]);
      xs += dx, ys += dy;
    }
    for (int k = 0; k < L; ++k) {
      T* d = dstPx<T, C>(f, a[k] + j0, y[k]);
      for (int32_t j = 0; j < n; ++j, d += C)
        __builtin_memcpy(d, srcPx<T, C>(f, ix[j * L + k], iy[j * L + k]), sizeof(T) * C);  // bit patterns
    }
  }
  for (int k = 0; k < L; ++k) {
    double x = xs[k], yy = ys[k];
    T* d = dstPx<T, C>(f, a[k] + common, y[k]);
    for (int32_t col = a[k] + common; col <= b[k]; ++col, d += C) {
      const int32_t jx = clampTo(nearIndex(x), f.srcLastX), jy = clampTo(nearIndex(yy), f.srcLastY);
      __builtin_memcpy(d, srcPx<T, C>(f, jx, jy), sizeof(T) * C);
      x += f.c[0], yy += f.c[3];
    }
  }
}

// The SSE4.2 x86-64 build's form of nearLanes for 8u pixels: four rows, two registers of two chains each
// (each row's chain of additions as in nearRun, so the same sums), so that every step has two independent
// additions per register in flight; the picks clamped as nearLanes does, truncated four at once, and made
// byte offsets row * step + column * pixel in int32 lanes (nearQuadFits: every such offset fits 31 bits),
// so that a pixel costs one offset load and its copy. 64 x 64 rotations and scales of one 8u channel: the
// two-row form spent about 7 cycles a pixel on per-lane conversions and offset arithmetic. One channel of
// 16-bit elements too (64 x 64 to 1920 x 1080 rotations and 0.75 scales: 1.20 to 1.26 times the two-row
// form's speed), and of 64f where each row reads one source row (c[3] = 0: 0.75 scales 1.14 to 1.23;
// 1920 x 1080 rotations ran at 0.74 to 0.81), and of 32f where each row reads one source row or the
// source's rows span at most 2 MiB (0.75 scales 1.13 to 1.26; rotations 1.2 at 64 x 64 and 640 x 480, but
// 0.84 to 0.92 at 1920 x 1080, an 8 MiB source). Its member stays beside the three-channel rows: in a
// source of its own it put their unchanged code 32 bytes off its alignment, 5 % slower at 1920 x 1080
// rotations. 32f three channels ran at 0.90 this way.
template <class T, int C>
constexpr bool kNearQuadRows = (sizeof(T) == 1 || C == 1) &&
                               sizeof(void*) == 8 && !simd::kHasGather && simd::kHasLaneInserts &&
                               simd::kFloatBytes == 16 && simd::kIntBytes == 16;
template <class T, int C>
inline bool nearQuadFits(const Frame& f) {
  const int64_t step = f.srcStep < 0 ? -int64_t{f.srcStep} : int64_t{f.srcStep};
  if (sizeof(T) == 8 && f.c[3] != 0) return false;
  if (sizeof(T) == 4 && f.c[3] != 0 && step * f.srcLastY > (int64_t{1} << 21)) return false;
  return f.srcLastX >= 0 && f.srcLastY >= 0 && step <= INT32_MAX &&
         step * f.srcLastY + (int64_t{f.srcLastX} + 1) * C * static_cast<int64_t>(sizeof(T)) <= INT32_MAX;
}
template <class T, int C>
void nearLanes4(const Frame& f, const int32_t* y, const double* rx, const double* ry, const int32_t* a,
                const int32_t* b) {
  using D = simd::Vec<double, 16>;
  using I = simd::Vec<int32_t, 16>;
  D xs[2], ys[2];
  int32_t common = b[0] - a[0] + 1;
  for (int k = 0; k < 4; ++k) {
    xs[k / 2][k % 2] = f.c[0] * a[k] + rx[k], ys[k / 2][k % 2] = f.c[3] * a[k] + ry[k];
    common = b[k] - a[k] + 1 < common ? b[k] - a[k] + 1 : common;
  }
  const D dx = D{} + f.c[0], dy = D{} + f.c[3], half = D{} + 0.5, zero = D{};
  const D lastX = D{} + static_cast<double>(f.srcLastX), lastY = D{} + static_cast<double>(f.srcLastY);
  const I stepV = simd::splat<I>(static_cast<int32_t>(f.srcStep));
  const I pixV = simd::splat<I>(C * static_cast<int32_t>(sizeof(T)));
  alignas(16) int32_t off[kNearBlock * 4];
  const uint8_t* const src = f.src;
  T* d[4];
  for (int k = 0; k < 4; ++k) d[k] = dstPx<T, C>(f, a[k], y[k]);
  for (int32_t j0 = 0; j0 < common; j0 += kNearBlock) {
    const int32_t n = common - j0 < kNearBlock ? common - j0 : kNearBlock;
    for (int32_t j = 0; j < n; ++j) {
      D px[2], py[2];
      for (int h = 0; h < 2; ++h) {
        D sx = xs[h] + half, sy = ys[h] + half;
        sx = sx > zero ? sx : zero, sy = sy > zero ? sy : zero;  // NaN to 0
        px[h] = sx < lastX ? sx : lastX, py[h] = sy < lastY ? sy : lastY;
        xs[h] += dx, ys[h] += dy;
      }
      const I o = simd::truncToInt32(py[0], py[1]) * stepV + simd::truncToInt32(px[0], px[1]) * pixV;
      simd::store(off + 4 * j, o);
    }
    // Locals: the byte stores may alias the pointers' array and the frame, never the locals. Four-byte
    // pixels go a step of the four rows at a time (at 1920 x 1080 rotations, a row at a time ran at 0.90
    // to 0.93 times the two-row form's speed, a step at a time 1.07 to 1.19); smaller ones a row at a time
    // (a step at a time: one channel at 64 x 64 0.88 times as fast).
    if constexpr (C == 4) {
      T* d0 = d[0];
      T* d1 = d[1];
      T* d2 = d[2];
      T* d3 = d[3];
      for (int32_t j = 0; j < n; ++j, d0 += C, d1 += C, d2 += C, d3 += C) {
        const int32_t* o = off + 4 * j;
        __builtin_memcpy(d0, src + o[0], sizeof(T) * C);  // bit patterns
        __builtin_memcpy(d1, src + o[1], sizeof(T) * C);
        __builtin_memcpy(d2, src + o[2], sizeof(T) * C);
        __builtin_memcpy(d3, src + o[3], sizeof(T) * C);
      }
      d[0] = d0, d[1] = d1, d[2] = d2, d[3] = d3;
    } else {
      for (int k = 0; k < 4; ++k) {
        T* dk = d[k];
        for (int32_t j = 0; j < n; ++j, dk += C) __builtin_memcpy(dk, src + off[4 * j + k], sizeof(T) * C);
        d[k] = dk;
      }
    }
  }
  for (int k = 0; k < 4; ++k) {
    double x = xs[k / 2][k % 2], yy = ys[k / 2][k % 2];
    for (int32_t col = a[k] + common; col <= b[k]; ++col, d[k] += C) {
      const int32_t jx = clampTo(nearIndex(x), f.srcLastX), jy = clampTo(nearIndex(yy), f.srcLastY);
      __builtin_memcpy(d[k], srcPx<T, C>(f, jx, jy), sizeof(T) * C);
      x += f.c[0], yy += f.c[3];
    }
  }
}

// The rows first … last, row y's columns span(y) = {a, b} (empty when a > b): groups of kNearLanes
// consecutive non-empty rows through nearLanes (four through nearLanes4 where kNearQuadRows and the
// offsets fit), the rest through nearRun; the row terms follow their chain in row order either way.
template <class T, int C, bool Quad, class Span>
void nearRowsOf(const Frame& f, int32_t first, int32_t last, Span& span) {
  constexpr int L = Quad ? 4 : kNearLanes;
  RowTerms rt(f.c, first, false);
  int32_t ys[L], as[L], bs[L];
  double rx[L], ry[L];
  int q = 0;
  for (int32_t y = first;; ++y) {
    int32_t a, b;
    span(y, a, b);
    if (a <= b) {
      ys[q] = y, as[q] = a, bs[q] = b, rx[q] = rt.x, ry[q] = rt.y;
      if (++q == L) {
        if constexpr (Quad) nearLanes4<T, C>(f, ys, rx, ry, as, bs);
        else nearLanes<T, C>(f, ys, rx, ry, as, bs);
        q = 0;
      }
    }
    if (y == last) break;
    rt.next(y + 1);
  }
  for (int k = 0; k < q; ++k) {
    RowTerms one = rt;
    one.x = rx[k], one.y = ry[k];
    nearRun<T, C>(f, one, ys[k], as[k], bs[k]);
  }
}

template <class T, int C, class Span>
void nearRows(const Frame& f, int32_t first, int32_t last, Span&& span) {
  if constexpr (kNearQuadRows<T, C>) {
    if (nearQuadFits<T, C>(f)) {
      nearRowsOf<T, C, true>(f, first, last, span);
      return;
    }
  }
  nearRowsOf<T, C, false>(f, first, last, span);
}

// Whether the in-memory and transparent borders take their inner spans by nearRows (kNearLanes rows at
// once, the bits of nearRun): the x86-64 AVX2 and SSE4.2 builds, where it was measured faster than a row at
// a time. The other builds keep the rows one at a time until measured.
constexpr bool kNearMemRows =
    sizeof(void*) == 8 && (simd::kHasGather || (simd::kHasLaneInserts && simd::kFloatBytes == 16));

// In-memory and transparent borders: the inner spans only. WarnQuadOutside when nothing was written.
template <class T, int C>
StatusCode nnMem(const Frame& f, int32_t first, int32_t last, const WarpRowSpan* inner) {
  if constexpr (kNearMemRows) {
    if (last < first) return WarnQuadOutside;
    bool wrote = false;
    nearRows<T, C>(f, first, last, [&](int32_t y, int32_t& a, int32_t& b) {
      a = spanFirst(f, inner[y - first]), b = spanLast(f, inner[y - first]);
      wrote = wrote || a <= b;
    });
    return wrote ? StatusOk : WarnQuadOutside;
  } else {
    return spanRows(f, first, last, inner, false,
                    [&](const RowTerms& rt, int32_t y, int32_t a, int32_t b) { nearRun<T, C>(f, rt, y, a, b); });
  }
}

// Constant border: the outer spans (the tile holds the border value elsewhere).
template <class T, int C>
StatusCode nnConst(const Frame& f, int32_t first, int32_t last, const WarpRowSpan* outer) {
  if (last < first) return StatusOk;
  nearRows<T, C>(f, first, last, [&](int32_t y, int32_t& a, int32_t& b) {
    a = spanFirst(f, outer[y - first]), b = spanLast(f, outer[y - first]);
  });
  return StatusOk;
}

// Replicate border: every tile pixel.
template <class T, int C>
StatusCode nnRepl(const Frame& f, int32_t first, int32_t last) {
  nearRows<T, C>(f, first, last, [&](int32_t, int32_t& a, int32_t& b) { a = f.xMin, b = f.xMax; });
  return StatusOk;
}

// ---- linear ----

template <class T>
inline Acc<T> frac(double v) {
  return static_cast<Acc<T>>(v);
}

// Whether the inner and clamped blocks of 32f three-channel pixels run in 16-byte lanes without the gather
// (the x86-64 SSE4.2 build): the points four at a time in lanes (innerPoints, clampedTaps), then a pixel a
// register (quadBlend), each tap pixel's three elements moved as four lanes by one load. The pixel path
// (the inner blocks' taps copied a pair a row, spread by channel and blended a channel a register, the
// clamped pixels and the runs' tails one by one) ran at 0.68 to 0.79 times the speed of this on 64 x 64 and
// 640 x 480 rotations (replicate and constant borders), at 0.62 to 0.63 on 1920 x 1080 ones.
// WYQ_WARP_AFFINE_QUAD_LANES: the build of kQuadLanes, for the sources (whose members it places).
#if defined(__SSE4_1__) && !defined(__AVX__) && defined(__x86_64__)
#define WYQ_WARP_AFFINE_QUAD_LANES 1
#else
#define WYQ_WARP_AFFINE_QUAD_LANES 0
#endif
template <class T, int C>
constexpr bool kQuadLanes = std::is_same_v<T, float> && C == 3 && !simd::kHasGather && simd::kHasLaneInserts &&
                            simd::kFloatBytes == 16 && sizeof(void*) == 8;
static_assert(kQuadLanes<float, 3> == (WYQ_WARP_AFFINE_QUAD_LANES == 1), "the same build");

// Which operand's NaN an addition of the blend keeps where both are NaN: the instruction keeps its first
// source's. blend leaves the operand order of its additions to the compiler; for the kQuadLanes kinds, whose
// blocks keep it by instruction (quadBlend), the pixels keep it too, the orders as that build's pixel path
// has them: top = d1 fx + a and the result fy s + top keep the product's; s in one of four orders.
enum class SumOrder {
  DiffFirst,     // s = (d2 fx - top) + c
  BottomFirst,   // s = c + (d2 fx - top)
  RiseFirst,     // s = (c - top) + d2 fx (the border rule's order 2)
  ProductFirst,  // s = d2 fx + (c - top) (order 2)
};
template <SumOrder O>
inline float blendKept(float tl, float tr, float bl, float br, float fx, float fy) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const float top = addKeepingFirstNaN(mulKeepingFirstNaN(tr - tl, fx), tl);
  const float q = mulKeepingFirstNaN(br - bl, fx);
  float s;
  if constexpr (O == SumOrder::DiffFirst) s = addKeepingFirstNaN(q - top, bl);
  else if constexpr (O == SumOrder::BottomFirst) s = addKeepingFirstNaN(bl, q - top);
  else if constexpr (O == SumOrder::RiseFirst) s = addKeepingFirstNaN(bl - top, q);
  else s = addKeepingFirstNaN(q, bl - top);
  return addKeepingFirstNaN(mulKeepingFirstNaN(s, fy), top);
}

// Inner rule: indices raised to 0 and pulled back from the last column and row (also when rounding put
// them beyond it), the taps read unchecked.
template <class T, int C>
inline void innerPixel(const Frame& f, double xs, double ys, T* d) {
  int32_t ix = intPart<false>(xs), iy = intPart<false>(ys);
  if (ix < 0) ix = 0;
  if (iy < 0) iy = 0;
  if (ix >= f.srcLastX) ix = f.srcLastX - 1;
  if (iy >= f.srcLastY) iy = f.srcLastY - 1;
  const Acc<T> fx = frac<T>(xs - ix), fy = frac<T>(ys - iy);
  const T* t0 = srcPx<T, C>(f, ix, iy);
  const T* t1 = srcPx<T, C>(f, ix, iy + 1);
  if constexpr (kQuadLanes<T, C>) {
    d[0] = blendKept<SumOrder::BottomFirst>(t0[0], t0[3], t1[0], t1[3], fx, fy);
    d[1] = blendKept<SumOrder::BottomFirst>(t0[1], t0[4], t1[1], t1[4], fx, fy);
    d[2] = blendKept<SumOrder::DiffFirst>(t0[2], t0[5], t1[2], t1[5], fx, fy);
    return;
  }
  for (int k = 0; k < C; ++k) d[k] = store<T>(blend<T>(t0[k], t0[C + k], t1[k], t1[C + k], fx, fy, 1));
}

// Border rule of the constant kernels: each tap tested on its own, outside ones take the border pixel.
template <class T, int C>
inline void borderPixel(const Frame& f, double xs, double ys, const T* border, T* d) {
  const int32_t ix = intPart<false>(xs), iy = intPart<false>(ys);
  const Acc<T> fx = frac<T>(xs - ix), fy = frac<T>(ys - iy);
  // ix + 1 inside when -1 <= ix < srcLastX: compared without forming ix + 1.
  const bool c0 = ix >= 0 && ix <= f.srcLastX, c1 = ix >= -1 && ix < f.srcLastX;
  const bool r0 = iy >= 0 && iy <= f.srcLastY, r1 = iy >= -1 && iy < f.srcLastY;
  const T* tl = c0 && r0 ? srcPx<T, C>(f, ix, iy) : border;
  const T* tr = c1 && r0 ? srcPx<T, C>(f, ix + 1, iy) : border;
  const T* bl = c0 && r1 ? srcPx<T, C>(f, ix, iy + 1) : border;
  const T* br = c1 && r1 ? srcPx<T, C>(f, ix + 1, iy + 1) : border;
  if constexpr (kQuadLanes<T, C>) {
    d[0] = blendKept<SumOrder::RiseFirst>(tl[0], tr[0], bl[0], br[0], fx, fy);
    d[1] = blendKept<SumOrder::RiseFirst>(tl[1], tr[1], bl[1], br[1], fx, fy);
    d[2] = blendKept<SumOrder::ProductFirst>(tl[2], tr[2], bl[2], br[2], fx, fy);
    return;
  }
  for (int k = 0; k < C; ++k) d[k] = store<T>(blend<T>(tl[k], tr[k], bl[k], br[k], fx, fy, borderOrder<T, C>(k)));
}

// Clamped rule of the replicate kernels: the two column taps and the two row taps clamped on their own;
// a point beyond the int32 range lands on its edge with no fraction left.
template <class T, int C>
inline void clampedPixel(const Frame& f, double xs, double ys, T* d) {
  const int32_t ix = intPart<true>(xs), iy = intPart<true>(ys);
  double dx = xs - ix, dy = ys - iy;
  if (!(dx > -2 && dx < 2)) dx = 0;
  if (!(dy > -2 && dy < 2)) dy = 0;
  const Acc<T> fx = frac<T>(dx), fy = frac<T>(dy);
  const int32_t x0 = clampTo(ix, f.srcLastX), x1 = ix >= f.srcLastX ? f.srcLastX : clampTo(ix + 1, f.srcLastX);
  const int32_t y0 = clampTo(iy, f.srcLastY), y1 = iy >= f.srcLastY ? f.srcLastY : clampTo(iy + 1, f.srcLastY);
  const T* a = srcPx<T, C>(f, x0, y0);
  const T* b = srcPx<T, C>(f, x1, y0);
  const T* c = srcPx<T, C>(f, x0, y1);
  const T* e = srcPx<T, C>(f, x1, y1);
  if constexpr (kQuadLanes<T, C>) {
    for (int k = 0; k < C; ++k) d[k] = blendKept<SumOrder::DiffFirst>(a[k], b[k], c[k], e[k], fx, fy);
    return;
  }
  for (int k = 0; k < C; ++k) d[k] = store<T>(blend<T>(a[k], b[k], c[k], e[k], fx, fy, 1));
}

// The inner rule for kInnerBlock pixels (whole 16-byte stores of every type and layout) whose points are
// px[k], py[k]: the indices and fractions of innerPixel lane by lane (the raise to 0 and the pull-back as
// clamps of the point before its integer part, which give the same index: a point at 2^31 or beyond, or
// NaN, has index -2^31 there and is raised to 0), the taps by scalar loads (where innerGathers holds,
// eight points at a time, the same indices and fractions in double lanes, the taps gathered or, for 16u,
// 16s and 32f pixels of three and four channels, loaded a pixel at a time; without the gather, for 8u
// three channels, four points at a time and a pixel's words loaded one by one), then the blends of every
// channel in vector registers (in the blend precision) with innerPixel's operations in its order, stored
// in the current rounding mode.
constexpr int kInnerBlock = 16;

// The blend precision's lanes, as many as the integer registers hold (the narrowing works on those).
template <class T>
using BlockVec = std::conditional_t<sizeof(T) == 8, simd::Vec<double, simd::kFloatBytes>,
                                    simd::Vec<float, simd::kIntBytes>>;

// Stores the results of a block (whole 16-byte stores of every type): reals as they are, integers rounded
// in the current mode (NaN and out of range give -2^31 as in store) and narrowed with saturation, the
// clamp of store.
template <class T, class VF, int K>
inline void storeBlock(const simd::Pack<VF, K>& r, T* d) {
  constexpr int L = sizeof(VF) / sizeof(Acc<T>);
  if constexpr (kFloat<T>) {
    for (int k = 0; k < K; ++k) simd::store(d + k * L, r.v[k]);
  } else {
    // By groups of registers that narrow to one 16-byte store.
    constexpr int G = 16 / (L * sizeof(T)) > 0 ? 16 / (L * sizeof(T)) : 1;
    static_assert(K % G == 0, "whole groups");
    for (int g = 0; g < K; g += G) {
      simd::Pack<simd::Vec<int32_t, sizeof(VF)>, G> part;
      for (int k = 0; k < G; ++k) part.v[k] = simd::toInt32(r.v[g + k]);
      simd::storeNarrowSat<T>(d + g * L, part);
    }
  }
}

// Whether innerBlock's taps come by vector loads and gathers: single-precision blends (8u, 16u, 16s, 32f of
// every layout but 32f four channels), a positive source step, byte offsets from the source origin within
// 31 bits, and a source at least two rows and two columns (8u one channel: four columns, a lane's four
// bytes read from up to two columns before the pair) wide. The 32f four-channel blocks keep the copies of
// each row's whole pair: on a 1920 x 1080 rotation the pixels' taps in vector lanes ran at 0.6 to 0.8
// times their speed (the same at 64 x 64).
template <class T, int C>
constexpr bool kInnerLanes = simd::kHasGather && sizeof(Acc<T>) == 4 && !(kFloat<T> && C == 4);
// One channel takes the lanes with the gather instruction, and 8u and 16-bit also in the SSE4.2 builds:
// there a lane's taps are loaded one by one, the indices, fractions and conversions still a register at
// a time (1920 x 1080 and 64 x 64 rotations, 8u 1.20 to 1.35 times the speed of the pixel path, 16-bit
// 1.01 to 1.05). Elsewhere the pixel path stays: 32f ran at 0.86 to 0.89 in lanes; the AVX builds' pixel
// path already ran as fast as these lanes (1.13 to 1.46 times the SSE4.2 one), and without the SSE4.1
// inserts and blends (SSSE3) the lanes ran at 0.69 to 0.95.
template <class T, int C>
constexpr bool kInnerOneLanes = C == 1 && sizeof(Acc<T>) == 4 &&
                                (simd::kHasGather || (!kFloat<T> && simd::kHasLaneInserts && simd::kFloatBytes == 16));
// Whether the inner blocks of 8u three-channel pixels run in 16-byte lanes without the gather (the SSE4.2
// builds): innerPoints a register of four points at a time, each pixel's pair of taps of a row read as two
// words by scalar loads, then blend8uWords. At 64 x 64 and 640 x 480 rotations and 0.75 scales this ran at
// 1.24 to 1.44 times the speed of the pixel path (a group's points then its blends); forming the whole
// block's points first, 1.25 to 1.41 times more (640 x 480 and 1920 x 1080).
template <class T, int C>
constexpr bool kInnerWordLanes = sizeof(T) == 1 && C == 3 && !simd::kHasGather && simd::kHasLaneInserts &&
                                 simd::kFloatBytes == 16;

// Whether the inner blocks of 8u four-channel pixels run in 16-byte lanes without the gather (the SSE4.2
// builds): innerPairs, a pixel a register. With a group's points then its blends this ran no faster than
// the pixel path (0.96 to 1.00: each group waited on its points' chain); with the block's points first,
// 1.19 to 1.37 times its speed (640 x 480 and 1920 x 1080 rotations and 0.75 scales).
template <class T, int C>
constexpr bool kInnerPairLanes = sizeof(T) == 1 && C == 4 && !simd::kHasGather && simd::kHasLaneInserts &&
                                 simd::kFloatBytes == 16;

template <class T, int C>
inline bool innerGathers(const Frame& f) {
  if constexpr (kInnerLanes<T, C> || kInnerOneLanes<T, C> || kInnerWordLanes<T, C> || kInnerPairLanes<T, C> ||
                kQuadLanes<T, C>) {
    const int64_t span = int64_t{f.srcStep} * f.srcLastY + (int64_t{f.srcLastX} + 1) * int64_t{C * sizeof(T)};
    return f.srcStep > 0 && span <= INT32_MAX && f.srcLastY >= 1 &&
           f.srcLastX >= (sizeof(T) == 1 && C == 1 ? 3 : 1);
  } else {
    return false;
  }
}

template <class T, int C>
inline void blendBlock(const Acc<T>* tl, const Acc<T>* tr, const Acc<T>* bl, const Acc<T>* br, const Acc<T>* wx,
                       const Acc<T>* wy, T* d);

// innerBlock's indices and fractions of the points px[0 …], py[0 …] in vector lanes, one point a lane of VI
// (32-bit lanes): each point raised to 0 (NaN and 2^31 or beyond to 0) and pulled back to the last column
// and row but one, truncated; the fractions v − i in double, then single precision. level: every py[k]
// holds the same bits (a row of a map without a row term in y), so the one point's index and fraction,
// formed by the same operations in scalar registers, serve every lane.
template <class VI>
struct InnerPoints {
  VI ix, iy;
  simd::Vec<float, sizeof(VI)> fx, fy;
};
using InnerPoints8 = InnerPoints<simd::Vec<int32_t, 32>>;
template <class VI, class F>
inline InnerPoints<VI> innerPoints(const F& f, const double* px, const double* py, bool level) {
  using VD = simd::Vec<double, sizeof(VI)>;
  using VF = simd::Vec<float, sizeof(VI)>;
  constexpr int H = sizeof(VD) / 8;  // points a register of doubles: half the group
  const VD zero{}, top = simd::splat<VD>(2147483648.0);
  const VD hx = simd::splat<VD>(static_cast<double>(f.srcLastX) - 1);
  const VD hy = simd::splat<VD>(static_cast<double>(f.srcLastY) - 1);
  auto index = [&](VD v, VD h) {
    // The raise as a maximum (NaN to 0), then 2^31 and beyond to 0 by a mask.
    VD c = simd::bitAnd(v > zero ? v : zero, reinterpret_cast<VD>(v < top));
    c = c < h ? c : h;
    // c in -1 … 2^31 - 1: the truncation is exact either way.
    if constexpr (simd::kHasRoundInstruction) return simd::roundInstruction<simd::RoundDir::TowardZero>(c);
    else return simd::toDoubleLow<VD>(simd::truncToInt32Low(c));
  };
  VD x[2], ixd[2];
  if (level) {
    for (int h = 0; h < 2; ++h) x[h] = simd::load<VD>(px + H * h), ixd[h] = index(x[h], hx);
    const double v = py[0], hy1 = static_cast<double>(f.srcLastY) - 1;
    double c = v > 0 && v < 2147483648.0 ? v : 0.0;
    c = c < hy1 ? c : hy1;
    const int32_t i = static_cast<int32_t>(c);
    return {simd::truncToInt32(ixd[0], ixd[1]), simd::splat<VI>(i), simd::narrow(x[0] - ixd[0], x[1] - ixd[1]),
            simd::splat<VF>(static_cast<float>(v - i))};
  }
  VD y[2], iyd[2];
  for (int h = 0; h < 2; ++h) {
    x[h] = simd::load<VD>(px + H * h), y[h] = simd::load<VD>(py + H * h);
    ixd[h] = index(x[h], hx), iyd[h] = index(y[h], hy);
  }
  return {simd::truncToInt32(ixd[0], ixd[1]), simd::truncToInt32(iyd[0], iyd[1]),
          simd::narrow(x[0] - ixd[0], x[1] - ixd[1]), simd::narrow(y[0] - iyd[0], y[1] - iyd[1])};
}
// The same from points held as floats (floatSums holds for the run: every point is a float below 2^24 in
// magnitude, not NaN, so the range test is a comparison with 0). The clamps, the truncation and v − i are
// exact in single precision and give innerPoints' indices and fractions: i <= |v| or i = 0, so v − i is a
// multiple of the points' grid below 2^24 of it. A last index of 2^24 or more rounds to a float still above
// every point, so the pull-back leaves them alone as it does in double. level: the y lanes are formed all
// the same (they cost one register here).
template <class VI, class F>
inline InnerPoints<VI> innerPoints(const F& f, const float* px, const float* py, bool) {
  using VF = simd::Vec<float, sizeof(VI)>;
  const VF zero{};
  const VF hx = simd::splat<VF>(static_cast<float>(f.srcLastX - 1)), hy = simd::splat<VF>(static_cast<float>(f.srcLastY - 1));
  const VF x = simd::load<VF>(px), y = simd::load<VF>(py);
  auto index = [&](VF v, VF h) {
    const VF c = v > zero ? v : zero;
    return simd::truncToInt32(c < h ? c : h);
  };
  const VI ix = index(x, hx), iy = index(y, hy);
  return {ix, iy, x - simd::toFloat(ix), y - simd::toFloat(iy)};
}
// Whether a block's points py[0 …] all hold the same bits: the row term in y is zero (either sign) and the
// first sum equals the first point (after one addition of zero every sum is the same, -0 turning to +0).
template <class P>
inline bool levelRow(const double* c, const P* py) {
  return c[3] == 0 && __builtin_memcmp(py, py + 1, sizeof(P)) == 0;
}
// (A template, compiled only where the gather builds call it.)
template <class F, class P>
inline InnerPoints8 innerPoints8(const F& f, const P* px, const P* py, bool level) {
  return innerPoints<simd::Vec<int32_t, 32>>(f, px, py, level);
}

// The four taps of a register of pixels (W bytes of 32-bit lanes: eight pixels in the gather builds' blocks,
// four in the 16-byte clamped blocks): the columns x0 and x1 of the left and right taps, the byte offsets r0
// and r1 of the top and bottom rows from the source origin, the fractions. The inner rule's taps are the
// pair from (ix, iy); the clamped rule's are clamped one by one.
template <int W>
struct TapsOf {
  simd::Vec<int32_t, W> x0, x1, r0, r1;
  simd::Vec<float, W> fx, fy;
};
using Taps8 = TapsOf<32>;
template <class F, class P>
inline Taps8 innerTaps8(const F& f, const P* px, const P* py, bool level) {
  using VI = simd::Vec<int32_t, 32>;
  const InnerPoints8 q = innerPoints8(f, px, py, level);
  const VI step = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), r0 = q.iy * step;
  return {q.ix, q.ix + simd::splat<VI>(1), r0, r0 + step, q.fx, q.fy};
}

// The order-1 blend of every channel of 8u pixels of three or four channels, a pixel a 32-bit lane: the
// four tap pixels' words with the pixel's first channel in the low byte (the bytes above the channels
// ignored), lane by lane with the same operations as blendBlock (a channel a register), rounded in the
// current mode and clamped to 0 … 255. Three channels store exactly three bytes a pixel.
template <int C, class VI, class VF>
inline void blend8uWords(VI p00, VI p01, VI p10, VI p11, VF fx, VF fy, uint8_t* o) {
  const VI zi{}, bytes = simd::splat<VI>(255);
  VI out[C];
  for (int c = 0; c < C; ++c) {
    const int q = 8 * c;
    const VF a = simd::toFloat((p00 >> q) & bytes), b = simd::toFloat((p01 >> q) & bytes);
    const VF cc = simd::toFloat((p10 >> q) & bytes), e = simd::toFloat((p11 >> q) & bytes);
    const VF d1 = b - a, d2 = e - cc;
    const VF top = d1 * fx + a;
    const VI r = simd::toInt32(top + fy * ((d2 * fx - top) + cc));
    out[c] = r < zi ? zi : r > bytes ? bytes : r;
  }
  using VU = simd::Vec<uint32_t, sizeof(VI)>;
  const VU rgb = reinterpret_cast<VU>(out[0]) | (reinterpret_cast<VU>(out[1]) << 8) | (reinterpret_cast<VU>(out[2]) << 16);
  if constexpr (C == 4) simd::store(o, rgb | (reinterpret_cast<VU>(out[3]) << 24));
  else simd::pack24(o, rgb);
}

// blend8uWords for eight pixels from their taps (the gather builds), each tap pixel gathered as one
// four-byte lane (three channels from the byte before the pixel, from the pixel itself at column 0: the
// source at least two columns wide).
template <int C>
inline void blend8uGroup(const Frame& f, const Taps8& t, uint8_t* o) {
  if constexpr (simd::kHasGather && C > 1) {
    using VI = simd::Vec<int32_t, 32>;
    const VI one = simd::splat<VI>(1), zi{};
    // The byte offset within the row of the word that holds column x's pixel, and the shift that brings
    // the pixel's first channel to the word's low byte.
    auto word = [&](VI x, VI& at, VI& sh) {
      if constexpr (C == 3) {
        const VI back = reinterpret_cast<VI>(x >= one) & one;
        at = x * simd::splat<VI>(3) - back, sh = back * simd::splat<VI>(8);
      } else {
        at = x * simd::splat<VI>(4), sh = zi;
      }
    };
    VI at0, at1, sh0, sh1;
    word(t.x0, at0, sh0);
    word(t.x1, at1, sh1);
    const VI p00 = simd::gatherBytes32(f.src, t.r0 + at0) >> sh0, p01 = simd::gatherBytes32(f.src, t.r0 + at1) >> sh1;
    const VI p10 = simd::gatherBytes32(f.src, t.r1 + at0) >> sh0, p11 = simd::gatherBytes32(f.src, t.r1 + at1) >> sh1;
    blend8uWords<C>(p00, p01, p10, p11, t.fx, t.fy, o);
  }
}

// blend8uWords for eight 8u three-channel pixels from their taps (the gather builds), each row's two tap
// pixels read as one run of eight bytes a lane from column a = min(x0, last column - 1) (the source at
// least two columns wide): the pair's six bytes and two after them. Those two reach past the pair, so a
// group any of whose bottom runs would end past the source's last byte returns false and is left to
// blend8uGroup (at most the last two pixels of the last row). Inner: the taps are the pair itself
// (x1 = x0 + 1 <= last column), each channel of each tap taken into its own lanes by one byte shuffle of
// a run half. Clamped: a tap pixel is the run's first (column a) or second (column a + 1) pixel, chosen
// as words (the second from bytes 3 … 6). Eight loads of eight bytes a row replace two gathers of eight
// words: on 640 x 480 rotations and 0.75 scales 1.03 to 1.06 times the speed, the shuffled channels of
// the inner rule 1.04 to 1.06 more.
template <bool Inner>
inline bool blend8uRuns3(const Frame& f, const Taps8& t, uint8_t* o) {
  if constexpr (simd::kHasGather) {
    using VI = simd::Vec<int32_t, 32>;
    using VU = simd::Vec<uint32_t, 32>;
    using VF = simd::Vec<float, 32>;
    const VI lastPair = simd::splat<VI>(f.srcLastX - 1);
    const VI a = Inner ? t.x0 : (t.x0 < lastPair ? t.x0 : lastPair);
    const VI col = a * simd::splat<VI>(3);
    // Offsets within 31 bits (innerGathers, clampedGathers), the bottom row's at or past the top's.
    const int32_t lastRun = static_cast<int32_t>(int64_t{f.srcStep} * f.srcLastY + 3 * (int64_t{f.srcLastX} + 1) - 8);
    if (simd::signBits(t.r1 + col > simd::splat<VI>(lastRun))) return false;
    VI top[2], bot[2];
    simd::gatherRunBytes32<2>(f.src, t.r0 + col, top);
    simd::gatherRunBytes32<2>(f.src, t.r1 + col, bot);
    if constexpr (Inner) {
      // Run bytes 0 … 2 are the left pixel, 3 … 5 the right one; the blend of blend8uWords channel by
      // channel, then its store (the packs saturate as its clamp does).
      static constexpr uint8_t kByte[4][16] = {
          {0, 0x80, 0x80, 0x80, 4, 0x80, 0x80, 0x80, 8, 0x80, 0x80, 0x80, 12, 0x80, 0x80, 0x80},
          {1, 0x80, 0x80, 0x80, 5, 0x80, 0x80, 0x80, 9, 0x80, 0x80, 0x80, 13, 0x80, 0x80, 0x80},
          {2, 0x80, 0x80, 0x80, 6, 0x80, 0x80, 0x80, 10, 0x80, 0x80, 0x80, 14, 0x80, 0x80, 0x80},
          {3, 0x80, 0x80, 0x80, 7, 0x80, 0x80, 0x80, 11, 0x80, 0x80, 0x80, 15, 0x80, 0x80, 0x80}};
      auto chan = [&](const VI (&w)[2], int k) { return simd::toFloat(simd::shuffleBytes(w[k >> 2], kByte[k & 3])); };
      VI out[3];
      for (int c = 0; c < 3; ++c) {
        const VF l = chan(top, c), r = chan(top, c + 3), bl = chan(bot, c), br = chan(bot, c + 3);
        const VF d1 = r - l, d2 = br - bl;
        const VF up = d1 * t.fx + l;
        out[c] = simd::toInt32(up + t.fy * ((d2 * t.fx - up) + bl));
      }
      // Per 128-bit half: channel 0 of its four pixels, channel 1, channel 2, channel 2 again, as bytes;
      // then each pixel's three bytes in a word of its own for pack24.
      static constexpr uint8_t kWords[16] = {0, 4, 8, 0x80, 1, 5, 9, 0x80, 2, 6, 10, 0x80, 3, 7, 11, 0x80};
      using V16 = simd::Vec<int16_t, 32>;
      const V16 c01 = simd::packSatBlocks<int16_t>(out[0], out[1]), c22 = simd::packSatBlocks<int16_t>(out[2], out[2]);
      simd::pack24(o, simd::shuffleBytes(reinterpret_cast<VI>(simd::packSatBlocks<uint8_t>(c01, c22)), kWords));
    } else {
      auto second = [](const VI (&w)[2]) {
        return reinterpret_cast<VI>((reinterpret_cast<VU>(w[0]) >> 24) | (reinterpret_cast<VU>(w[1]) << 8));
      };
      const VI tr = second(top), br = second(bot);
      const VI s0 = reinterpret_cast<VI>(t.x0 > a), s1 = reinterpret_cast<VI>(t.x1 > a);
      blend8uWords<3>(simd::select(s0, tr, top[0]), simd::select(s1, tr, top[0]), simd::select(s0, br, bot[0]),
                      simd::select(s1, br, bot[0]), t.fx, t.fy, o);
    }
    return true;
  } else {
    return false;
  }
}

// blend8uWords for eight 8u four-channel pixels from their taps (the gather builds), in element lanes: each
// row's taps read as the eight bytes of columns a, a + 1 with a = min(x0, last column - 1) (the source at
// least two columns wide), widened to [column a | column a + 1] in one load; two pixels' runs then split
// into their left and right tap pixels, [p | q] each (the clamped rule's taps where both lie on one edge
// column: the run's first or second pixel for both); the blend of blend8uWords element by element with each
// pixel's fractions in its four lanes; the results packed with saturation (the clamp to 0 … 255). Inner:
// the taps are the pair itself. Against blend8uWords on the same taps read as runs: 1.15 times the speed
// (640 x 480, a rotation and a 0.75 scale).
template <bool Inner>
inline void blend8uPairs4(const Frame& f, const Taps8& t, uint8_t* o) {
  if constexpr (simd::kHasGather) {
    using VI = simd::Vec<int32_t, 32>;
    using VF = simd::Vec<float, 32>;
    const VI lastPair = simd::splat<VI>(f.srcLastX - 1);
    const VI a = Inner ? t.x0 : (t.x0 < lastPair ? t.x0 : lastPair), col = a * simd::splat<VI>(4);
    // The inner rule's bottom runs one source step after its top ones.
    alignas(32) int32_t top[8], bot[8];
    simd::store(top, t.r0 + col);
    if constexpr (!Inner) simd::store(bot, t.r1 + col);
    simd::memoryBarrier();  // read back one by one (else each lane is extracted)
    const uint8_t* below = Inner ? f.src + f.srcStep : f.src;
    VI r[4];
    for (int j = 0; j < 4; ++j) {
      const VI spread = {2 * j, 2 * j, 2 * j, 2 * j, 2 * j + 1, 2 * j + 1, 2 * j + 1, 2 * j + 1};
      auto split = [&](const uint8_t* base, const int32_t* at, VF& left, VF& right) {
        const VI p = simd::loadWiden<VI, uint8_t>(base + at[2 * j]), q = simd::loadWiden<VI, uint8_t>(base + at[2 * j + 1]);
        VI l = __builtin_shufflevector(p, q, 0, 1, 2, 3, 8, 9, 10, 11), h = __builtin_shufflevector(p, q, 4, 5, 6, 7, 12, 13, 14, 15);
        if constexpr (!Inner) {
          const VI m0 = simd::permuteLanes(reinterpret_cast<VI>(t.x0 > a), spread);
          const VI m1 = simd::permuteLanes(reinterpret_cast<VI>(t.x1 > a), spread);
          const VI l0 = l;
          l = simd::select(m0, h, l0), h = simd::select(m1, h, l0);
        }
        left = simd::toFloat(l), right = simd::toFloat(h);
      };
      VF ta, tb, ba, bb;
      split(f.src, top, ta, tb);
      split(below, Inner ? top : bot, ba, bb);
      const VF gx = simd::permuteLanes(t.fx, spread), gy = simd::permuteLanes(t.fy, spread);
      const VF d1 = tb - ta, d2 = bb - ba;
      const VF up = d1 * gx + ta;
      r[j] = simd::toInt32(up + gy * ((d2 * gx - up) + ba));
    }
    simd::store(o, simd::packSat4<uint8_t>(r[0], r[1], r[2], r[3]));
  }
}

// The points of a whole block of 8u pixels of C channels in groups of four lanes (innerPoints), with each
// point's byte offset from the source origin of its top-left tap. All of them come before any group's
// taps are read: the offsets wait on the longest chain (clamps, truncation, the row product), which then
// runs ahead of the blends instead of between them. The y lanes even on level rows: the level form ran at
// 0.99 of this (rotations) to 1.05 (0.75 scales) for three channels.
struct BlockPoints {
  static constexpr int kGroups = kInnerBlock / 4;
  InnerPoints<simd::Vec<int32_t, 16>> q[kGroups];
  simd::Vec<int32_t, 16> at[kGroups];
};
template <int C, class F, class P>
inline BlockPoints blockPoints(const F& f, const P* px, const P* py) {
  using VI = simd::Vec<int32_t, 16>;
  BlockPoints b;
  const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), pix = simd::splat<VI>(C);
  for (int g = 0; g < BlockPoints::kGroups; ++g) {
    b.q[g] = innerPoints<VI>(f, px + 4 * g, py + 4 * g, false);
    b.at[g] = b.q[g].iy * stepV + b.q[g].ix * pix;
  }
  return b;
}

// The inner-rule pixels of a block of 8u three channels from their points (blockPoints), four at a time.
// A pair's two words lie within its six bytes: the right pixel's from the pair's third byte, shifted down.
template <class F, class Pt>
inline void innerWords(const F& f, const Pt* px, const Pt* py, uint8_t* o) {
  using VI = simd::Vec<int32_t, 16>;
  using VU = simd::Vec<uint32_t, 16>;
  const BlockPoints b = blockPoints<3>(f, px, py);
  for (int g = 0; g < BlockPoints::kGroups; ++g) {
    VI p00, p01, p10, p11;
    for (int l = 0; l < 4; ++l) {
      const uint8_t* t = f.src + b.at[g][l];
      const uint8_t* u = t + f.srcStep;
      p00[l] = simd::ld<int32_t>(t), p01[l] = simd::ld<int32_t>(t + 2);
      p10[l] = simd::ld<int32_t>(u), p11[l] = simd::ld<int32_t>(u + 2);
    }
    p01 = reinterpret_cast<VI>(reinterpret_cast<VU>(p01) >> 8);
    p11 = reinterpret_cast<VI>(reinterpret_cast<VU>(p11) >> 8);
    blend8uWords<3>(p00, p01, p10, p11, b.q[g].fx, b.q[g].fy, o + 12 * g);
  }
}

// innerPairs' pixels in the SSE4.2 x86-64 build (a source of their own, affine_8u_linear_c4.cpp, so that
// the other members' code keeps its placement): the taps converted (exact), the differences taken on the
// integers (exact: the same values as the biased taps'), each pixel's fractions broadcast from their lane;
// blendBlock's operations in its order as there. 640 x 480 and 1920 x 1080 rotations and 0.75 scales: 1.03
// to 1.08 times the speed of the biased form.
template <class Pt>
inline void innerPairsSplatOf(const Frame& f, const Pt* px, const Pt* py, uint8_t* o) {
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  const BlockPoints pts = blockPoints<4>(f, px, py);
  for (int g = 0; g < BlockPoints::kGroups; ++g) {
    const InnerPoints<VI>& q = pts.q[g];
    VI r[4];
    auto pixel = [&](auto lane) {
      constexpr int l = decltype(lane)::value;
      const uint8_t* t = f.src + pts.at[g][l];
      const uint8_t* b = t + f.srcStep;
      const VI il = simd::loadWiden<VI, uint8_t>(t), ir = simd::loadWiden<VI, uint8_t>(t + 4);
      const VI jl = simd::loadWiden<VI, uint8_t>(b), jr = simd::loadWiden<VI, uint8_t>(b + 4);
      const VF a = simd::toFloat(il), c = simd::toFloat(jl);
      const VF d1 = simd::toFloat(ir - il), d2 = simd::toFloat(jr - jl);
      const VF gx = __builtin_shufflevector(q.fx, q.fx, l, l, l, l);
      const VF gy = __builtin_shufflevector(q.fy, q.fy, l, l, l, l);
      const VF top = d1 * gx + a;
      r[l] = simd::toInt32(top + gy * ((d2 * gx - top) + c));
    };
    pixel(std::integral_constant<int, 0>{}), pixel(std::integral_constant<int, 1>{});
    pixel(std::integral_constant<int, 2>{}), pixel(std::integral_constant<int, 3>{});
    simd::store(o + 16 * g, simd::packSat4<uint8_t>(r[0], r[1], r[2], r[3]));
  }
}
#if WYQ_WARP_AFFINE_QUAD_LANES && defined(__x86_64__)
void innerPairsSplat(const Frame& f, const double* px, const double* py, uint8_t* o);
void innerPairsSplat(const Frame& f, const float* px, const float* py, uint8_t* o);
#else
template <class Pt>
void innerPairsSplat(const Frame&, const Pt*, const Pt*, uint8_t*) {}
#endif

// The inner rule for kInnerBlock 64f pixels of three and four channels in the x86-64 builds from SSE4.1 on
// (SSE4.2, AVX, AVX2), the taps loaded straight into registers (affine_64f_linear.cpp: a source of its
// own, so that the other members' code keeps its placement).
#if defined(__SSE4_1__) && defined(__x86_64__)
#define WYQ_WARP_AFFINE_LANES64 1
#else
#define WYQ_WARP_AFFINE_LANES64 0
#endif
template <class T, int C>
constexpr bool kInnerLanes64 = WYQ_WARP_AFFINE_LANES64 && std::is_same_v<T, double> && (C == 3 || C == 4);
#if WYQ_WARP_AFFINE_LANES64
template <int C>
void innerLanes64(const Frame& f, const double* px, const double* py, double* d);
#else
template <int C>
void innerLanes64(const Frame&, const double*, const double*, double*) {}
#endif

// The inner-rule pixels of a block of 8u four channels from their points (blockPoints), a pixel a register
// of four float lanes (one a channel): each row's pair of taps is eight adjacent bytes, its left and right
// pixels widened straight from memory; the pixel's fractions in all four lanes; blendBlock's operations in
// its order, rounded in the current mode; the four pixels of a group packed with saturation (blendBlock's
// clamp to 0 … 255) and stored as 16 bytes.
template <class F, class Pt>
inline void innerPairs(const F& f, const Pt* px, const Pt* py, uint8_t* o) {
  if constexpr (sizeof(void*) == 8 && WYQ_WARP_AFFINE_QUAD_LANES) {
    innerPairsSplat(f, px, py, o);
    return;
  }
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  const BlockPoints pts = blockPoints<4>(f, px, py);
  // A byte v in the low mantissa bits of 2^23 is the float 2^23 + v: the taps' differences are then one
  // exact subtraction each and the left taps one more (of 2^23), instead of a conversion per tap.
  const VI biasBits = simd::splat<VI>(0x4B000000);
  const VF bias = simd::splat<VF>(8388608.0f);
  auto biased = [&](const uint8_t* p) { return reinterpret_cast<VF>(simd::loadWiden<VI, uint8_t>(p) | biasBits); };
  for (int g = 0; g < BlockPoints::kGroups; ++g) {
    const InnerPoints<VI>& q = pts.q[g];
    VI r[4];
    for (int l = 0; l < 4; ++l) {
      const uint8_t* t = f.src + pts.at[g][l];
      const uint8_t* b = t + f.srcStep;
      const VF tl = biased(t), bl = biased(b);
      const VF a = tl - bias, c = bl - bias, d1 = biased(t + 4) - tl, d2 = biased(b + 4) - bl;
      const VF gx = simd::splat<VF>(q.fx[l]), gy = simd::splat<VF>(q.fy[l]);
      const VF top = d1 * gx + a;
      r[l] = simd::toInt32(top + gy * ((d2 * gx - top) + c));
    }
    simd::store(o + 16 * g, simd::packSat4<uint8_t>(r[0], r[1], r[2], r[3]));
  }
}

// The same for eight 16u, 16s or 32f pixels of three or four channels: each tap pixel's elements moved as
// four lanes (two pixels a register, converted exactly to float), the order-1 blend lane by lane with
// blendBlock's operations, each pixel's fractions in its four lanes, stored as storeBlock does (three
// channels packed to three elements a pixel). Four elements from a tap pixel of three channels: from the
// pixel and the next element where the inner rule's pair holds it (the left taps), else from the element
// before the pixel (the inner rule's right taps; the clamped rule's taps from column 1 on, column 0 from
// the pixel itself: the source at least two columns wide), then moved down one lane.
template <class T, int C, bool Inner>
inline void blendQuadGroup(const Frame& f, const Taps8& t, T* d) {
  if constexpr (simd::kHasGather && C > 1 && sizeof(T) != 1 && sizeof(Acc<T>) == 4) {
    using VI = simd::Vec<int32_t, 32>;
    using VF = simd::Vec<float, 32>;
    constexpr int32_t E = sizeof(T);
    const VI one = simd::splat<VI>(1), zi{};
    // The byte offsets from the source origin of the four elements read for each tap: the inner rule's
    // four from the top-left one (its pair's elements are adjacent, the bottom row one step on).
    auto column = [&](VI x, VI back) { return (x * simd::splat<VI>(C) - back) * simd::splat<VI>(E); };
    alignas(32) int32_t o[4][8];
    VI backL = zi, backR = zi;
    if constexpr (Inner) {
      simd::store(o[0], t.r0 + column(t.x0, zi));
    } else {
      if constexpr (C == 3) backL = reinterpret_cast<VI>(t.x0 >= one) & one, backR = reinterpret_cast<VI>(t.x1 >= one) & one;
      const VI cl = column(t.x0, backL), cr = column(t.x1, backR);
      simd::store(o[0], t.r0 + cl), simd::store(o[1], t.r0 + cr), simd::store(o[2], t.r1 + cl), simd::store(o[3], t.r1 + cr);
    }
    // Read back one by one from memory (else the compiler extracts each lane: two instructions an offset).
    simd::memoryBarrier();
    // The right taps of the inner rule from C (three channels: C - 1) elements after the left ones.
    constexpr int32_t right = (C == 3 ? C - 1 : C) * E;
    auto at = [&](int tap, int k) -> const uint8_t* {
      if constexpr (Inner) return f.src + o[0][k] + (tap & 1 ? right : 0) + (tap & 2 ? f.srcStep : 0);
      else return f.src + o[tap][k];
    };
    // Four elements at each of two addresses, as float lanes 0 … 3 and 4 … 7.
    auto quads = [&](const uint8_t* pa, const uint8_t* pb) {
      if constexpr (kFloat<T>) {
        return simd::loadHalves<VF>(pa, pb);
      } else {
        using V4 = simd::Vec<int32_t, 16>;
        const V4 qa = simd::loadWiden<V4, T>(pa), qb = simd::loadWiden<V4, T>(pb);
        return simd::toFloat(VI(__builtin_shufflevector(qa, qb, 0, 1, 2, 3, 4, 5, 6, 7)));
      }
    };
    simd::Pack<VF, 4> res;
    for (int j = 0; j < 4; ++j) {
      const VI spread = {2 * j, 2 * j, 2 * j, 2 * j, 2 * j + 1, 2 * j + 1, 2 * j + 1, 2 * j + 1};
      const VF gx = simd::permuteLanes(t.fx, spread), gy = simd::permuteLanes(t.fy, spread);
      VF a = quads(at(0, 2 * j), at(0, 2 * j + 1)), b = quads(at(1, 2 * j), at(1, 2 * j + 1));
      VF c = quads(at(2, 2 * j), at(2, 2 * j + 1)), e = quads(at(3, 2 * j), at(3, 2 * j + 1));
      if constexpr (C == 3 && Inner) {
        b = __builtin_shufflevector(b, b, 1, 2, 3, 3, 5, 6, 7, 7);
        e = __builtin_shufflevector(e, e, 1, 2, 3, 3, 5, 6, 7, 7);
      } else if constexpr (C == 3) {
        const VI iota = {0, 1, 2, 3, 4, 5, 6, 7};
        const VI sl = iota + simd::permuteLanes(backL, spread), sr = iota + simd::permuteLanes(backR, spread);
        a = simd::permuteLanes(a, sl), c = simd::permuteLanes(c, sl);
        b = simd::permuteLanes(b, sr), e = simd::permuteLanes(e, sr);
      }
      const VF d1 = b - a, d2 = e - c;
      const VF top = d1 * gx + a;
      res.v[j] = top + gy * ((d2 * gx - top) + c);
    }
    if constexpr (C == 4) {
      storeBlock<T>(res, d);
    } else if constexpr (kFloat<T>) {
      const VF* q = res.v;
      simd::store(d, __builtin_shufflevector(q[0], q[1], 0, 1, 2, 4, 5, 6, 8, 9));
      simd::store(d + 8, __builtin_shufflevector(q[1], q[2], 2, 4, 5, 6, 8, 9, 10, 12));
      simd::store(d + 16, __builtin_shufflevector(q[2], q[3], 5, 6, 8, 9, 10, 12, 13, 14));
    } else {
      using V16 = simd::Vec<T, 32>;
      const V16 p = simd::packSat<T>(simd::toInt32(res.v[0]), simd::toInt32(res.v[1]));
      const V16 s = simd::packSat<T>(simd::toInt32(res.v[2]), simd::toInt32(res.v[3]));
      simd::store(d, __builtin_shufflevector(p, s, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 20));
      simd::store(d + 16, __builtin_shufflevector(s, s, 5, 6, 8, 9, 10, 12, 13, 14));
    }
  }
}

// The order-1 blend of one pixel a register of four float lanes (a channel a lane, the fourth ignored),
// blendBlock's operations with the operand orders its instructions had in that build (the clamped pixels'
// too): where both operands of an addition are NaN, the product's (top = d1 fx + a, the result fy s + top)
// or the difference's (s = (d2 fx - top) + c) payload is the one kept. AsPixel: s in innerPixel's orders
// (the first two channels BottomFirst).
template <bool AsPixel = false>
inline simd::Vec<float, 16> quadBlend(simd::Vec<float, 16> a, simd::Vec<float, 16> b, simd::Vec<float, 16> c,
                                      simd::Vec<float, 16> e, simd::Vec<float, 16> gx, simd::Vec<float, 16> gy) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  using VF = simd::Vec<float, 16>;
  const VF top = addKeepingFirstNaN(mulKeepingFirstNaN(b - a, gx), a);
  const VF r = mulKeepingFirstNaN(e - c, gx) - top;
  VF s = addKeepingFirstNaN(r, c);
  if constexpr (AsPixel) s = __builtin_shufflevector(addKeepingFirstNaN(c, r), s, 0, 1, 6, 7);
  return addKeepingFirstNaN(mulKeepingFirstNaN(s, gy), top);
}

// Four pixels of three channels (quadBlend's lanes 0 … 2) stored as twelve elements.
inline void storeQuads3(const simd::Vec<float, 16>* r, float* d) {
  simd::store(d, __builtin_shufflevector(r[0], r[1], 0, 1, 2, 4));
  simd::store(d + 4, __builtin_shufflevector(r[1], r[2], 1, 2, 4, 5));
  simd::store(d + 8, __builtin_shufflevector(r[2], r[3], 2, 4, 5, 6));
}

// The width of the bands' column strips (kBandCols) for 32f three channels: a row's next strip comes after
// the band's other rows.
constexpr int32_t kQuadAhead = 64;

// The inner rule for kInnerBlock 32f three-channel pixels (kQuadLanes, innerGathers holds): every group's
// points first (innerPoints, four a register), then a pixel at a time, its row's pair of taps as the pair's
// first four elements and its last four (moved down one lane): no read leaves the pair. AsPixel: the blend
// in innerPixel's orders (a run's tail).
template <bool AsPixel = false, class Pt>
inline void innerQuads(const Frame& f, const Pt* px, const Pt* py, float* d) {
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  constexpr int P = kInnerBlock;
  const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), pix = simd::splat<VI>(12);
  alignas(16) int32_t at[P];
  alignas(16) float wx[P], wy[P];
  for (int g = 0; g < P; g += 4) {
    const InnerPoints<VI> q = innerPoints<VI>(f, px + g, py + g, false);
    simd::store(at + g, q.iy * stepV + q.ix * pix);
    simd::store(wx + g, q.fx), simd::store(wy + g, q.fy);
  }
  // Read back one by one from memory (else the compiler extracts each lane).
  simd::memoryBarrier();
  const intptr_t step = f.srcStep;
  // The taps of the point kQuadAhead pixels on, as far as the map's terms in x tell (whole pixels, toward
  // zero; a term beyond a million pixels adds nothing), prefetched: on a rotation most pixels of a band's
  // next strip read lines no row of this one did, and with the reads asked for a strip early a 1920 x 1080
  // rotation ran at 1.4 to 1.5 times the speed (640 x 480 and 64 x 64, in cache, the same). Only a hint:
  // an address outside the source reads nothing.
  auto whole = [](double v) { return v > -1e6 && v < 1e6 ? static_cast<intptr_t>(v) : intptr_t{0}; };
  const uintptr_t ahead = static_cast<uintptr_t>(whole(kQuadAhead * f.c[3]) * step + whole(kQuadAhead * f.c[0]) * 12);
  for (int g = 0; g < P; g += 4) {
    VF r[4];
    for (int l = 0; l < 4; ++l) {
      const uint8_t* p = f.src + at[g + l];
      const uintptr_t q = reinterpret_cast<uintptr_t>(p) + ahead;
      _mm_prefetch(reinterpret_cast<const char*>(q), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(q + static_cast<uintptr_t>(step)), _MM_HINT_T0);
      VF b = simd::load<VF>(p + 8), e = simd::load<VF>(p + step + 8);
      b = __builtin_shufflevector(b, b, 1, 2, 3, 3), e = __builtin_shufflevector(e, e, 1, 2, 3, 3);
      r[l] = quadBlend<AsPixel>(simd::load<VF>(p), b, simd::load<VF>(p + step), e, simd::splat<VF>(wx[g + l]),
                                simd::splat<VF>(wy[g + l]));
    }
    storeQuads3(r, d + g * 3);
  }
}

template <class T, int C, class Pt = double>
inline void innerBlock(const Frame& f, const Pt* px, const Pt* py, T* d) {
  using A = Acc<T>;
  constexpr int P = kInnerBlock, N = P * C;
  if constexpr (kInnerLanes64<T, C>) {
    innerLanes64<C>(f, px, py, d);
    return;
  }
  const double hx = static_cast<double>(f.srcLastX) - 1, hy = static_cast<double>(f.srcLastY) - 1;
  alignas(32) A tl[N], tr[N], bl[N], br[N], wx[N], wy[N];
  if (innerGathers<T, C>(f)) {
    const bool level = levelRow(f.c, py);
    if constexpr (kInnerLanes<T, C> && C > 1) {
      // Every group's taps first (as blockPoints): 8u three and four channels 1.22 to 1.79 times the speed
      // of a group's taps then its blend (640 x 480 and 1920 x 1080 rotations and 0.75 scales).
      Taps8 taps[P / 8];
      for (int g = 0; g < P; g += 8) taps[g / 8] = innerTaps8(f, px + g, py + g, level);
      for (int g = 0; g < P; g += 8) {
        const Taps8& t = taps[g / 8];
        if constexpr (sizeof(T) == 1) {
          uint8_t* o = reinterpret_cast<uint8_t*>(d) + g * C;
          if constexpr (C == 4) blend8uPairs4<true>(f, t, o);
          else if (!blend8uRuns3<true>(f, t, o)) blend8uGroup<C>(f, t, o);
        } else {
          blendQuadGroup<T, C, true>(f, t, d + g * C);
        }
      }
      return;
    } else if constexpr (kInnerWordLanes<T, C>) {
      innerWords(f, px, py, reinterpret_cast<uint8_t*>(d));
      return;
    } else if constexpr (kInnerPairLanes<T, C>) {
      innerPairs(f, px, py, reinterpret_cast<uint8_t*>(d));
      return;
    } else if constexpr (kQuadLanes<T, C>) {
      innerQuads(f, px, py, d);
      return;
    } else if constexpr (kInnerOneLanes<T, C>) {
      // A register of points at a time: the same clamps, truncation and fractions in double lanes, each
      // pair of taps of a row as one gathered word (16-bit) or two lanes (32f); 8u from column
      // ix − min(ix, 2) by the gather, the pair's two bytes lane by lane without it.
      using VI = simd::Vec<int32_t, simd::kIntBytes>;
      using VF = simd::Vec<float, simd::kIntBytes>;
      constexpr int G = simd::kIntBytes / 4;
      const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep));
      // Every group's points first (as blockPoints: SSE4.2 8u 1.07 to 1.10 times the speed, AVX2 the same).
      // The y lanes even on level rows: the level form ran at 0.83 to 0.92 of this loop here.
      InnerPoints<VI> pts[P / G];
      for (int g = 0; g < P; g += G) pts[g / G] = innerPoints<VI>(f, px + g, py + g, false);
      for (int g = 0; g < P; g += G) {
        const InnerPoints<VI>& q = pts[g / G];
        const VI ix = q.ix, iy = q.iy;
        simd::store(wx + g, q.fx);
        simd::store(wy + g, q.fy);
        const VI r0 = iy * stepV, r1 = r0 + stepV;
        VF a[2], b[2];
        for (int r = 0; r < 2; ++r) {
          const VI row = r == 0 ? r0 : r1;
          if constexpr (sizeof(T) == 1 && simd::kHasGather) {
            const VI two = simd::splat<VI>(2), back = ix < two ? ix : two, bytes = simd::splat<VI>(255);
            const VI w = simd::gatherBytes32(f.src, row + ix - back) >> (back * simd::splat<VI>(8));
            a[r] = simd::toFloat(w & bytes), b[r] = simd::toFloat((w >> 8) & bytes);
          } else if constexpr (sizeof(T) == 1) {
            const VI at = row + ix;
            VI w;
            for (int l = 0; l < G; ++l) w[l] = simd::ld<uint16_t>(f.src + at[l]);
            a[r] = simd::toFloat(w & simd::splat<VI>(255)), b[r] = simd::toFloat(w >> 8);
          } else if constexpr (sizeof(T) == 2) {
            const VI w = simd::gatherBytes32(f.src, row + ix * simd::splat<VI>(2));
            if constexpr (static_cast<T>(-1) < 0) {
              a[r] = simd::toFloat((w << 16) >> 16), b[r] = simd::toFloat(w >> 16);
            } else {
              a[r] = simd::toFloat(w & simd::splat<VI>(0xFFFF));
              b[r] = simd::toFloat(reinterpret_cast<VI>(reinterpret_cast<simd::Vec<uint32_t, sizeof(VI)>>(w) >> 16));
            }
          } else {
            const VI at = row + ix * simd::splat<VI>(4);
            a[r] = reinterpret_cast<VF>(simd::gatherBytes32(f.src, at));
            b[r] = reinterpret_cast<VF>(simd::gatherBytes32(f.src, at + simd::splat<VI>(4)));
          }
        }
        simd::store(tl + g, a[0]), simd::store(tr + g, b[0]), simd::store(bl + g, a[1]), simd::store(br + g, b[1]);
      }
    }
  } else {
    int32_t ix[P], iy[P];
    A fx[P], fy[P];
    for (int k = 0; k < P; ++k) {
      double cx = px[k] > 0 && px[k] < 2147483648.0 ? px[k] : 0.0, cy = py[k] > 0 && py[k] < 2147483648.0 ? py[k] : 0.0;
      cx = cx < hx ? cx : hx;
      cy = cy < hy ? cy : hy;
      ix[k] = static_cast<int32_t>(cx);  // -1 … 2^31 - 1, whole or positive: truncation is the floor
      iy[k] = static_cast<int32_t>(cy);
      fx[k] = frac<T>(static_cast<double>(px[k]) - ix[k]);
      fy[k] = frac<T>(static_cast<double>(py[k]) - iy[k]);
    }
    // Each pixel's 2C taps of a row are adjacent: moved as one block per row, then spread by channel and
    // converted in bulk. Integer taps are exact floats and so are their differences (below 2^17): the same
    // d1, d2 as blend's integer differences.
    T top[2 * N], bot[2 * N];
    for (int k = 0; k < P; ++k) {
      __builtin_memcpy(top + 2 * C * k, srcPx<T, C>(f, ix[k], iy[k]), 2 * C * sizeof(T));
      __builtin_memcpy(bot + 2 * C * k, srcPx<T, C>(f, ix[k], iy[k] + 1), 2 * C * sizeof(T));
    }
    for (int k = 0; k < P; ++k)
      for (int c = 0; c < C; ++c) {
        tl[k * C + c] = static_cast<A>(top[2 * C * k + c]);
        tr[k * C + c] = static_cast<A>(top[2 * C * k + C + c]);
        bl[k * C + c] = static_cast<A>(bot[2 * C * k + c]);
        br[k * C + c] = static_cast<A>(bot[2 * C * k + C + c]);
        wx[k * C + c] = fx[k];
        wy[k * C + c] = fy[k];
      }
  }
  blendBlock<T, C>(tl, tr, bl, br, wx, wy, d);
}

// The blends and stores of kInnerBlock pixels from their taps and fractions a channel (element order):
// innerPixel's operations in its order (order 1) in vector registers, in the blend precision, stored in
// the current rounding mode.
template <class T, int C>
inline void blendBlock(const Acc<T>* tl, const Acc<T>* tr, const Acc<T>* bl, const Acc<T>* br, const Acc<T>* wx,
                       const Acc<T>* wy, T* d) {
  using A = Acc<T>;
  constexpr int N = kInnerBlock * C;
  using VF = BlockVec<T>;
  constexpr int L = sizeof(VF) / sizeof(A);
  static_assert(N % L == 0, "whole registers");
  simd::Pack<VF, N / L> q;
  for (int e = 0; e < N; e += L) {
    const VF a = simd::load<VF>(tl + e), c = simd::load<VF>(bl + e), gx = simd::load<VF>(wx + e);
    const VF d1 = simd::load<VF>(tr + e) - a, d2 = simd::load<VF>(br + e) - c;
    const VF top = d1 * gx + a;
    q.v[e / L] = top + simd::load<VF>(wy + e) * ((d2 * gx - top) + c);
  }
  storeBlock<T>(q, d);
}

// The element in column x of the rows at byte offsets row, eight lanes as float: a lane reads the four bytes
// that end with the element where the row holds them (8u from up to three columns before it, 16-bit from
// one before), from the element itself near column 0; the source at least four (8u) or two columns wide.
template <class T>
inline simd::Vec<float, 32> elementAt(const uint8_t* src, simd::Vec<int32_t, 32> row, simd::Vec<int32_t, 32> x) {
  using VI = simd::Vec<int32_t, 32>;
  if constexpr (sizeof(T) == 4) {
    return reinterpret_cast<simd::Vec<float, 32>>(simd::gatherBytes32(src, row + x * simd::splat<VI>(4)));
  } else {
    constexpr int32_t kMaxBack = 4 / sizeof(T) - 1;
    const VI lim = simd::splat<VI>(kMaxBack), back = x < lim ? x : lim;
    const VI w = simd::gatherBytes32(src, row + (x - back) * simd::splat<VI>(int32_t{sizeof(T)})) >>
                 (back * simd::splat<VI>(8 * int32_t{sizeof(T)}));
    if constexpr (sizeof(T) == 1) return simd::toFloat(w & simd::splat<VI>(255));
    else if constexpr (static_cast<T>(-1) < 0) return simd::toFloat((w << 16) >> 16);
    else return simd::toFloat(w & simd::splat<VI>(0xFFFF));
  }
}

// Whether the clamped blocks of 8u pixels run in 16-byte lanes without the gather (the SSE4.2 builds):
// clampedTaps four points at a time, each pixel's four tap pixels by scalar loads (a C channels' word
// each), then the blends of the inner lanes.
template <class T, int C>
constexpr bool kClampedWordLanes = sizeof(T) == 1 && !simd::kHasGather && simd::kHasLaneInserts &&
                                   simd::kFloatBytes == 16;

// Whether clampedBlock runs: as innerGathers, one row is enough; the source at least four columns wide
// for 8u one channel and two for 16-bit one channel (elementAt's reads) and for three channels (a tap
// pixel's four bytes or elements at column 0 reach into column 1).
template <class T, int C>
inline bool clampedGathers(const Frame& f) {
  if constexpr ((simd::kHasGather && sizeof(Acc<T>) == 4) || kClampedWordLanes<T, C> || kQuadLanes<T, C>) {
    const int64_t span = int64_t{f.srcStep} * f.srcLastY + (int64_t{f.srcLastX} + 1) * int64_t{C * sizeof(T)};
    constexpr int32_t minLastX = C == 3 ? 1 : C == 4 ? 0 : sizeof(T) == 1 ? 3 : sizeof(T) == 2 ? 1 : 0;
    return f.srcStep > 0 && span <= INT32_MAX && f.srcLastX >= minLastX;
  } else {
    return false;
  }
}

// clampedPixel's integer parts (intPart<true> with its exceptions and saturation), fractions and clamped
// taps of the points px[0 …], py[0 …] in lanes, W / 4 points.
template <int W>
inline TapsOf<W> clampedTaps(const Frame& f, const double* px, const double* py) {
  using VD = simd::Vec<double, W>;
  using VI = simd::Vec<int32_t, W>;
  constexpr int H = W / 8;
  const VD lo = simd::splat<VD>(-2147483648.0), hi = simd::splat<VD>(2147483647.0), zero{}, minus1 = simd::splat<VD>(-1.0),
           two = simd::splat<VD>(2.0), tiny = simd::splat<VD>(-0x1p-54), edge = simd::splat<VD>(-1.0 + 0x1p-53);
  // intPart<true> as a double (an integer in the int32 range) and the fraction v − i, zero unless within
  // (−2, 2). The floor, but for the definition's two exceptions, which lie in [−1, 0) (a register without
  // a lane there skips them), and clamped to the int32 range: the floor is monotone, so that is the clamp
  // of v (NaN takes the lower end). The fraction's test as |r| < 2 (NaN fails it), applied as a mask.
  auto part = [&](VD v, VD& i, VD& fr) {
    VD t = simd::roundInstruction<simd::RoundDir::Down>(v);
    if (simd::signBits((v < zero) & (v >= minus1))) {
      t = simd::select((v < zero) & (v >= tiny), zero, t);
      t = simd::select(v == edge, simd::splat<VD>(-2.0), t);
    }
    t = t > lo ? t : lo;
    t = t < hi ? t : hi;
    i = simd::toDoubleLow<VD>(simd::truncToInt32Low(t));  // +0 for -0
    const VD r = v - i;
    fr = simd::bitAnd(r, reinterpret_cast<VD>(simd::absBits(r) < two));
  };
  const VI zi{}, one = simd::splat<VI>(1), lastX = simd::splat<VI>(f.srcLastX), lastY = simd::splat<VI>(f.srcLastY),
           stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep));
  // clampTo(i, last) and the second tap: last from i >= last on, else clampTo(i + 1, last).
  auto taps = [&](VI i, VI last, VI& t0, VI& t1) {
    const VI m = i < last ? i : last;
    t0 = m > zi ? m : zi;
    const VI n = (i < last - one ? i : last - one) + one;
    t1 = n > zi ? n : zi;
  };
  VD ix[2], iy[2], fx[2], fy[2];
  for (int h = 0; h < 2; ++h) {
    part(simd::load<VD>(px + H * h), ix[h], fx[h]);
    part(simd::load<VD>(py + H * h), iy[h], fy[h]);
  }
  TapsOf<W> t;
  t.fx = simd::narrow(fx[0], fx[1]), t.fy = simd::narrow(fy[0], fy[1]);
  VI y0, y1;
  taps(simd::truncToInt32(ix[0], ix[1]), lastX, t.x0, t.x1);
  taps(simd::truncToInt32(iy[0], iy[1]), lastY, y0, y1);
  t.r0 = y0 * stepV, t.r1 = y1 * stepV;
  return t;
}

// The clamped rule for four 8u pixels from their taps in 16-byte lanes (clampedGathers holds): the tap
// pixels read by scalar loads, then the order-1 blend of the inner lanes — one channel: a row's two taps
// picked from one load of a byte pair (1.03 to 1.05 times the speed of a load a tap), as float lanes into
// tl … br and the fractions into wx, wy for blendBlock; three channels: each tap pixel's word
// (from the byte before it from column 1 on, shifted down, so no read passes the source's last byte) for
// blend8uWords; four channels: a pixel a register as innerPairs blends it.
template <int C>
inline void clampedWords(const Frame& f, const TapsOf<16>& t, uint8_t* o, float* tl, float* tr, float* bl, float* br,
                         float* wx, float* wy) {
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  const VI pix = simd::splat<VI>(C), c0 = t.x0 * pix, c1 = t.x1 * pix;
  [[maybe_unused]] const VI a0 = t.r0 + c0, a1 = t.r0 + c1, b0 = t.r1 + c0, b1 = t.r1 + c1;
  if constexpr (C == 1) {
    // Each row's taps from the two bytes of columns a = min(x0, last column - 1) and a + 1 (the source at
    // least two columns wide): a tap is the low byte at column a, the high one past it.
    const VI pair = simd::splat<VI>(f.srcLastX - 1), a = t.x0 < pair ? t.x0 : pair, byte = simd::splat<VI>(255);
    const VI top = t.r0 + a, bot = t.r1 + a;
    VI w0, w1;
    for (int l = 0; l < 4; ++l) w0[l] = simd::ld<uint16_t>(f.src + top[l]), w1[l] = simd::ld<uint16_t>(f.src + bot[l]);
    const VI s0 = reinterpret_cast<VI>(t.x0 > a), s1 = reinterpret_cast<VI>(t.x1 > a);
    const VI lo0 = w0 & byte, hi0 = w0 >> 8, lo1 = w1 & byte, hi1 = w1 >> 8;
    simd::store(tl, simd::toFloat(simd::select(s0, hi0, lo0))), simd::store(tr, simd::toFloat(simd::select(s1, hi0, lo0)));
    simd::store(bl, simd::toFloat(simd::select(s0, hi1, lo1))), simd::store(br, simd::toFloat(simd::select(s1, hi1, lo1)));
    simd::store(wx, t.fx), simd::store(wy, t.fy);
  } else if constexpr (C == 3) {
    auto word = [&](int32_t at, int32_t x) {
      const int32_t back = x >= 1;
      return static_cast<int32_t>(simd::ld<uint32_t>(f.src + at - back) >> (8 * back));
    };
    VI p00, p01, p10, p11;
    for (int l = 0; l < 4; ++l) {
      p00[l] = word(a0[l], t.x0[l]), p01[l] = word(a1[l], t.x1[l]);
      p10[l] = word(b0[l], t.x0[l]), p11[l] = word(b1[l], t.x1[l]);
    }
    blend8uWords<3>(p00, p01, p10, p11, t.fx, t.fy, o);
  } else {
    // As innerPairs: a byte v in the low mantissa bits of 2^23 is the float 2^23 + v.
    const VI biasBits = simd::splat<VI>(0x4B000000);
    const VF bias = simd::splat<VF>(8388608.0f);
    auto biased = [&](int32_t at) { return reinterpret_cast<VF>(simd::loadWiden<VI, uint8_t>(f.src + at) | biasBits); };
    VI r[4];
    for (int l = 0; l < 4; ++l) {
      const VF tl4 = biased(a0[l]), bl4 = biased(b0[l]);
      const VF a = tl4 - bias, c = bl4 - bias, d1 = biased(a1[l]) - tl4, d2 = biased(b1[l]) - bl4;
      const VF gx = simd::splat<VF>(t.fx[l]), gy = simd::splat<VF>(t.fy[l]);
      const VF top = d1 * gx + a;
      r[l] = simd::toInt32(top + gy * ((d2 * gx - top) + c));
    }
    simd::store(o, simd::packSat4<uint8_t>(r[0], r[1], r[2], r[3]));
  }
}

// The clamped rule for kInnerBlock 32f three-channel pixels (kQuadLanes, clampedGathers holds): the taps of
// clampedTaps four at a time, then a pixel at a time, each tap pixel's elements as four lanes from the pixel
// itself, in the last column from the element before it (moved down one lane), so no read passes the
// source's last element (the source at least two columns wide).
// (A template, compiled only where the kQuadLanes kinds call it.)
template <class T>
inline void clampedQuads(const Frame& f, const double* px, const double* py, T* d) {
  static_assert(std::is_same_v<T, float>, "32f");
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  constexpr int P = kInnerBlock;
  alignas(16) static constexpr uint8_t kDown[2][16] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                                        {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 12, 13, 14, 15}};
  const VI pix = simd::splat<VI>(12), lastX = simd::splat<VI>(f.srcLastX), back = simd::splat<VI>(-4),
           table = simd::splat<VI>(16);
  // Per pixel: the byte offsets of its four tap pixels' loads and the tables of its left and right taps.
  alignas(16) int32_t at[4][P], sel[2][P];
  alignas(16) float wx[P], wy[P];
  for (int g = 0; g < P; g += 4) {
    const TapsOf<16> t = clampedTaps<16>(f, px + g, py + g);
    const VI m0 = reinterpret_cast<VI>(t.x0 == lastX), m1 = reinterpret_cast<VI>(t.x1 == lastX);
    const VI c0 = t.x0 * pix + (m0 & back), c1 = t.x1 * pix + (m1 & back);
    simd::store(at[0] + g, t.r0 + c0), simd::store(at[1] + g, t.r0 + c1);
    simd::store(at[2] + g, t.r1 + c0), simd::store(at[3] + g, t.r1 + c1);
    simd::store(sel[0] + g, m0 & table), simd::store(sel[1] + g, m1 & table);
    simd::store(wx + g, t.fx), simd::store(wy + g, t.fy);
  }
  simd::memoryBarrier();
  const uint8_t* down = kDown[0];
  for (int g = 0; g < P; g += 4) {
    VF r[4];
    for (int l = 0; l < 4; ++l) {
      const int k = g + l;
      const __m128i s0 = simd::load<__m128i>(down + sel[0][k]), s1 = simd::load<__m128i>(down + sel[1][k]);
      auto tap = [&](int i, __m128i s) {
        return reinterpret_cast<VF>(_mm_shuffle_epi8(simd::load<__m128i>(f.src + at[i][k]), s));
      };
      r[l] = quadBlend(tap(0, s0), tap(1, s1), tap(2, s0), tap(3, s1), simd::splat<VF>(wx[k]), simd::splat<VF>(wy[k]));
    }
    storeQuads3(r, d + g * 3);
  }
}

// The clamped rule for kInnerBlock pixels whose points are px[k], py[k] (clampedGathers holds): the taps of
// clampedTaps, eight pixels at a time with the gather (one channel: the four taps gathered, then
// blendBlock; more channels: the groups' blends of the inner rule from these taps), four at a time in
// clampedWords without it.
template <class T, int C>
inline void clampedBlock(const Frame& f, const double* px, const double* py, T* d) {
  constexpr int P = kInnerBlock;
  if constexpr (kClampedWordLanes<T, C>) {
    alignas(16) float tl[P], tr[P], bl[P], br[P], wx[P], wy[P];
    // Every group's taps first, as in the gather builds.
    TapsOf<16> all[P / 4];
    for (int g = 0; g < P; g += 4) all[g / 4] = clampedTaps<16>(f, px + g, py + g);
    for (int g = 0; g < P; g += 4)
      clampedWords<C>(f, all[g / 4], reinterpret_cast<uint8_t*>(d) + g * C, tl + g, tr + g, bl + g, br + g, wx + g, wy + g);
    if constexpr (C == 1) blendBlock<T, C>(tl, tr, bl, br, wx, wy, d);
  } else if constexpr (kQuadLanes<T, C>) {
    clampedQuads<T>(f, px, py, d);
  } else if constexpr (simd::kHasGather && sizeof(Acc<T>) == 4) {
    using VF = simd::Vec<float, 32>;
    alignas(32) float tl[P], tr[P], bl[P], br[P], wx[P], wy[P];
    // Every group's taps first (as blockPoints): 8u one channel 1.07 to 1.10 times the speed of a group's
    // taps then its blend (replicate rotations and 0.75 scales), three and four channels about the same.
    Taps8 all[P / 8];
    for (int g = 0; g < P; g += 8) all[g / 8] = clampedTaps<32>(f, px + g, py + g);
    for (int g = 0; g < P; g += 8) {
      const Taps8& t = all[g / 8];
      if constexpr (C > 1 && sizeof(T) == 1) {
        uint8_t* o = reinterpret_cast<uint8_t*>(d) + g * C;
        if (f.srcLastX < 1) blend8uGroup<C>(f, t, o);
        else if constexpr (C == 4) blend8uPairs4<false>(f, t, o);
        else if (!blend8uRuns3<false>(f, t, o)) blend8uGroup<C>(f, t, o);
      } else if constexpr (C > 1) {
        blendQuadGroup<T, C, false>(f, t, d + g * C);
      } else {
        simd::store(wx + g, t.fx), simd::store(wy + g, t.fy);
        const VF a = elementAt<T>(f.src, t.r0, t.x0), b = elementAt<T>(f.src, t.r0, t.x1);
        const VF c = elementAt<T>(f.src, t.r1, t.x0), e = elementAt<T>(f.src, t.r1, t.x1);
        simd::store(tl + g, a), simd::store(tr + g, b), simd::store(bl + g, c), simd::store(br + g, e);
      }
    }
    if constexpr (C == 1) blendBlock<T, C>(tl, tr, bl, br, wx, wy, d);
  }
}

enum class Rule { Inner, Border, Clamped };

// Whether a run's tail after its whole blocks (up to kInnerBlock - 1 pixels, three runs a row under the
// replicate border: a quarter of the pixels of a 64 x 64 rotation) goes as one padded block, from kTailBlock
// pixels on: in the SSE4.2 builds, the 8u kinds of three and four channels (their blocks take their taps in
// lanes). 64 x 64 rotations: three channels 1.10 to 1.15 times the speed, four 1.22 to 1.29; larger images
// as before. One channel stays with its pixels: with it every size ran at 0.95 (the block loop's code
// moved), and the blocks of the pixel path (32f) ran at 0.7 times the speed of their pixels. In the gather
// builds the same kinds take it too (their blocks gather their taps): 64 x 64 rotations 1.19 to 1.39 times
// the speed. With the linear 8u members in the source of the nearest ones, those nearest rows moved to 0.93
// to 0.99 by the code's placement; the linear 8u members have a source of their own for that.
// Measured in the x86-64 builds only: the 32-bit ones keep their pixels. The kQuadLanes kinds' inner and
// clamped runs take it too (their blocks blend a pixel a register).
template <class T, int C, Rule R>
constexpr bool kTailLanes = (sizeof(T) == 1 && C > 1 && sizeof(void*) == 8 &&
                             (R == Rule::Inner ? kInnerWordLanes<T, C> || kInnerPairLanes<T, C> || kInnerLanes<T, C>
                                               : R == Rule::Clamped && (kClampedWordLanes<T, C> ||
                                                                        (simd::kHasGather && sizeof(Acc<T>) == 4)))) ||
                            (kQuadLanes<T, C> && R != Rule::Border);
constexpr int64_t kTailBlock = 4;

// The SSE4.2 x86-64 build's tails of 8u three-channel inner and clamped runs (kTailBlock pixels on): as many
// groups of four as the tail's pixels fill, the last padded as tailBlock pads, not a whole block (the blocks'
// groups are independent, so each pixel is the block's), every group's points first as in the blocks. On
// 64 x 64 rotations, where a row's runs end in such tails, the whole blocks spent the work of 16 pixels on
// tails of 4 to 15 (replicate border 1.05 times the speed, transparent 1.02; larger images as before). The
// tails of 1 to 3 pixels in one group as well ran no faster (1.00 to 1.01 times this at 64 x 64, 0.98 at
// 1920 x 1080) and stay pixels.
template <class T, int C>
constexpr bool kTailGroups3 = WYQ_WARP_AFFINE_QUAD_LANES && sizeof(T) == 1 && C == 3 && kInnerWordLanes<T, C> &&
                              kClampedWordLanes<T, C>;

// The first groups (1 … BlockPoints::kGroups) of innerWords and of clampedBlock's three-channel form.
template <Rule R>
inline void tailGroups3(const Frame& f, const double* px, const double* py, int groups, uint8_t* o) {
  if constexpr (R == Rule::Inner) {
    using VI = simd::Vec<int32_t, 16>;
    using VU = simd::Vec<uint32_t, 16>;
    const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), pix = simd::splat<VI>(3);
    // Every group's points first, as blockPoints.
    InnerPoints<VI> q[BlockPoints::kGroups];
    VI at[BlockPoints::kGroups];
    for (int g = 0; g < groups; ++g) {
      q[g] = innerPoints<VI>(f, px + 4 * g, py + 4 * g, false);
      at[g] = q[g].iy * stepV + q[g].ix * pix;
    }
    for (int g = 0; g < groups; ++g) {
      VI p00, p01, p10, p11;
      for (int l = 0; l < 4; ++l) {
        const uint8_t* t = f.src + at[g][l];
        const uint8_t* u = t + f.srcStep;
        p00[l] = simd::ld<int32_t>(t), p01[l] = simd::ld<int32_t>(t + 2);
        p10[l] = simd::ld<int32_t>(u), p11[l] = simd::ld<int32_t>(u + 2);
      }
      p01 = reinterpret_cast<VI>(reinterpret_cast<VU>(p01) >> 8);
      p11 = reinterpret_cast<VI>(reinterpret_cast<VU>(p11) >> 8);
      blend8uWords<3>(p00, p01, p10, p11, q[g].fx, q[g].fy, o + 12 * g);
    }
  } else {
    static_assert(R == Rule::Clamped, "inner and clamped runs");
    TapsOf<16> t[BlockPoints::kGroups];
    for (int g = 0; g < groups; ++g) t[g] = clampedTaps<16>(f, px + 4 * g, py + 4 * g);
    for (int g = 0; g < groups; ++g)
      clampedWords<3>(f, t[g], o + 12 * g, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

// The tail of n pixels (n < kInnerBlock) of a run as one block: their points (the run's chain goes on through
// xs, ys), then copies of the last one (every lane is blended on its own, and a copy reads what its point
// reads); the block's first n pixels copied out.
template <class T, int C, Rule R>
inline void tailBlock(const Frame& f, double& xs, double& ys, double c0, double c3, int n, T* d) {
  alignas(32) double px[kInnerBlock], py[kInnerBlock];
  for (int k = 0; k < n; ++k) {
    px[k] = xs, py[k] = ys;
    xs += c0, ys += c3;
  }
  for (int k = n; k < kInnerBlock; ++k) px[k] = px[n - 1], py[k] = py[n - 1];
  alignas(16) T part[kInnerBlock * C];
  // (The tails of the kQuadLanes kinds' inner runs were innerPixel's: their sums keep its orders.)
  if constexpr (kTailGroups3<T, C>) tailGroups3<R>(f, px, py, (n + 3) / 4, reinterpret_cast<uint8_t*>(part));
  else if constexpr (R == Rule::Inner && kQuadLanes<T, C>) innerQuads<true>(f, px, py, part);
  else if constexpr (R == Rule::Inner) innerBlock<T, C>(f, px, py, part);
  else clampedBlock<T, C>(f, px, py, part);
  __builtin_memcpy(d, part, static_cast<size_t>(n) * C * sizeof(T));
}
// tailBlock of the 8u three-channel inner runs (kTailGroups3) forced inline into them: with the
// four-channel blocks' pixels in their own source the compiler called it out of line, and 64 x 64
// rotations ran at 0.94 to 0.97.
__attribute__((always_inline)) inline void tailBlock3(const Frame& f, double& xs, double& ys, double c0, double c3,
                                                      int n, uint8_t* d) {
  alignas(32) double px[kInnerBlock], py[kInnerBlock];
  for (int k = 0; k < n; ++k) {
    px[k] = xs, py[k] = ys;
    xs += c0, ys += c3;
  }
  for (int k = n; k < kInnerBlock; ++k) px[k] = px[n - 1], py[k] = py[n - 1];
  alignas(16) uint8_t part[kInnerBlock * 3];
  tailGroups3<Rule::Inner>(f, px, py, (n + 3) / 4, part);
  __builtin_memcpy(d, part, static_cast<size_t>(n) * 3);
}

// Narrow tiles of one-channel 8u pixels (the SSE4.2 x86-64 build; linRun's G): the tails of the inner
// and clamped runs, up to kInnerBlock - 1 pixels after their whole blocks, go four points at a time in the
// blocks' lanes (tailGroups) from kTailGroupMin pixels on, out of line with the shorter ones' pixel loop
// (tailRest), the blocks always inlined. On a 64 x 64 rotation with the replicate border a quarter of the
// pixels lie in such tails and took about 45 % of the time; there this ran 1.05 to 1.07 times the speed of
// the pixels (tails of 1 to 4 pixels in groups: 1.00 to 1.05; padded to whole blocks as tailBlock does,
// 0.93 to 0.95). On 640 x 480 tiles the same code ran at 0.98 to 0.99 (the blocks' loop moved), so only
// tiles up to kGroupTileWidth columns take it, from a source of their own (affine_8u_linear_c1.cpp).
constexpr int64_t kTailGroupMin = 5;
constexpr int32_t kGroupTileWidth = 128;
template <class T, int C, Rule R>
constexpr bool kTailGroups = sizeof(T) == 1 && C == 1 && R != Rule::Border && kClampedWordLanes<T, C> &&
                             kInnerOneLanes<T, C> && !simd::kHasGather && sizeof(void*) == 8;

// The n (1 <= n < kInnerBlock) pixels of a tail of one-channel 8u pixels from the point (xs, ys) on, their
// points by the run's chain of additions (steps c0, c3: the run's copies), four at a time, the last group padded with copies of the last
// point: the taps and fractions of innerBlock (inner rule) or clampedBlock (clamped rule) in their lanes,
// blendBlock's blend in its order, stored as storeBlock rounds and saturates; the first n bytes written;
// the point after the tail returned. (Compiled only where kTailGroups holds.)
struct TailEnd {
  double xs, ys;
};
template <Rule R>
__attribute__((noinline)) TailEnd tailGroups(const Frame& f, double xs, double ys, double c0, double c3, int n,
                                             uint8_t* d) {
  using VI = simd::Vec<int32_t, 16>;
  using VF = simd::Vec<float, 16>;
  alignas(16) double px[kInnerBlock], py[kInnerBlock];
  for (int k = 0; k < n; ++k) {
    px[k] = xs, py[k] = ys;
    xs += c0, ys += c3;
  }
  const int m = (n + 3) & ~3;
  for (int k = n; k < m; ++k) px[k] = px[n - 1], py[k] = py[n - 1];
  const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), byte = simd::splat<VI>(255);
  simd::Pack<VI, kInnerBlock / 4> q{};
  // Every group's points first, as in the blocks (64 x 64 rotations 1.02 to 1.04 times the speed of a
  // group's points then its taps and blend; 128 x 128 1.00 to 1.02).
  using Pts = std::conditional_t<R == Rule::Inner, InnerPoints<VI>, TapsOf<16>>;
  Pts pts[kInnerBlock / 4];
  for (int g = 0; g < m; g += 4) {
    if constexpr (R == Rule::Inner) pts[g / 4] = innerPoints<VI>(f, px + g, py + g, false);
    else pts[g / 4] = clampedTaps<16>(f, px + g, py + g);
  }
  for (int g = 0; g < m; g += 4) {
    VF tl, tr, bl, br, fx, fy;
    if constexpr (R == Rule::Inner) {
      const InnerPoints<VI>& p = pts[g / 4];
      const VI top = p.iy * stepV + p.ix, bot = top + stepV;
      VI w0, w1;
      for (int l = 0; l < 4; ++l) w0[l] = simd::ld<uint16_t>(f.src + top[l]), w1[l] = simd::ld<uint16_t>(f.src + bot[l]);
      tl = simd::toFloat(w0 & byte), tr = simd::toFloat(w0 >> 8), bl = simd::toFloat(w1 & byte), br = simd::toFloat(w1 >> 8);
      fx = p.fx, fy = p.fy;
    } else {
      // clampedWords' pair loads: columns a = min(x0, last column - 1) and a + 1.
      const TapsOf<16>& t = pts[g / 4];
      const VI pair = simd::splat<VI>(f.srcLastX - 1), a = t.x0 < pair ? t.x0 : pair;
      const VI top = t.r0 + a, bot = t.r1 + a;
      VI w0, w1;
      for (int l = 0; l < 4; ++l) w0[l] = simd::ld<uint16_t>(f.src + top[l]), w1[l] = simd::ld<uint16_t>(f.src + bot[l]);
      const VI s0 = reinterpret_cast<VI>(t.x0 > a), s1 = reinterpret_cast<VI>(t.x1 > a);
      const VI lo0 = w0 & byte, hi0 = w0 >> 8, lo1 = w1 & byte, hi1 = w1 >> 8;
      tl = simd::toFloat(simd::select(s0, hi0, lo0)), tr = simd::toFloat(simd::select(s1, hi0, lo0));
      bl = simd::toFloat(simd::select(s0, hi1, lo1)), br = simd::toFloat(simd::select(s1, hi1, lo1));
      fx = t.fx, fy = t.fy;
    }
    const VF d1 = tr - tl, d2 = br - bl;
    const VF top = d1 * fx + tl;
    q.v[g / 4] = simd::toInt32(top + fy * ((d2 * fx - top) + bl));
  }
  alignas(16) uint8_t part[kInnerBlock];
  simd::storeNarrowSat<uint8_t>(part, q);
  // n bytes, by pieces of 8, 4, 2 and 1 (a call for the copy cost as much as a group).
  int k = 0;
  if (n & 8) __builtin_memcpy(d, part, 8), k = 8;
  if (n & 4) __builtin_memcpy(d + k, part + k, 4), k += 4;
  if (n & 2) __builtin_memcpy(d + k, part + k, 2), k += 2;
  if (n & 1) d[k] = part[k];
  return {xs, ys};
}

// The pixels a..b of a one-channel 8u run after its whole blocks (fewer than kInnerBlock where the blocks
// ran) by tailGroups, or (short tails, and runs whose source the lanes cannot read) one at a time; the
// point after them returned.
template <Rule R>
__attribute__((noinline)) TailEnd tailRest(const Frame& f, double xs, double ys, double c0, double c3, int32_t a,
                                           int32_t b, uint8_t* d) {
  const int64_t n = int64_t{b} - a + 1;
  if (n < kInnerBlock && n >= kTailGroupMin &&
      (R == Rule::Clamped ? clampedGathers<uint8_t, 1>(f) : innerGathers<uint8_t, 1>(f)))
    return tailGroups<R>(f, xs, ys, c0, c3, static_cast<int>(n), d);
  for (int32_t x = a; x <= b; ++x, ++d) {
    if constexpr (R == Rule::Inner) innerPixel<uint8_t, 1>(f, xs, ys, d);
    else clampedPixel<uint8_t, 1>(f, xs, ys, d);
    xs += c0, ys += c3;
  }
  return {xs, ys};
}

// innerBlock for one-channel 8u pixels where kTailGroups holds, its lanes' code always inlined (the run
// loop of narrow tiles, linRun's G, where innerBlock was not inlined by itself): the same operations in the
// same order (every group's points, then the pair loads, then blendBlock); innerBlock itself where the
// lanes cannot read the source. (A template, compiled only where the narrow tiles' run loop calls it.)
template <class T>
__attribute__((always_inline)) inline void innerBlockOne(const Frame& f, const double* px, const double* py, T* d) {
  static_assert(sizeof(T) == 1, "8u");
  if (!innerGathers<uint8_t, 1>(f)) return innerBlock<uint8_t, 1>(f, px, py, d);
  using VI = simd::Vec<int32_t, 16>;
  constexpr int P = kInnerBlock;
  const VI stepV = simd::splat<VI>(static_cast<int32_t>(f.srcStep)), byte = simd::splat<VI>(255);
  alignas(16) float tl[P], tr[P], bl[P], br[P], wx[P], wy[P];
  InnerPoints<VI> pts[P / 4];
  for (int g = 0; g < P; g += 4) pts[g / 4] = innerPoints<VI>(f, px + g, py + g, false);
  for (int g = 0; g < P; g += 4) {
    const InnerPoints<VI>& q = pts[g / 4];
    simd::store(wx + g, q.fx), simd::store(wy + g, q.fy);
    const VI top = q.iy * stepV + q.ix, bot = top + stepV;
    VI w0, w1;
    for (int l = 0; l < 4; ++l) w0[l] = simd::ld<uint16_t>(f.src + top[l]), w1[l] = simd::ld<uint16_t>(f.src + bot[l]);
    simd::store(tl + g, simd::toFloat(w0 & byte)), simd::store(tr + g, simd::toFloat(w0 >> 8));
    simd::store(bl + g, simd::toFloat(w1 & byte)), simd::store(br + g, simd::toFloat(w1 >> 8));
  }
  blendBlock<uint8_t, 1>(tl, tr, bl, br, wx, wy, d);
}

// Whether the sums s, s + c, … s + n c (n >= 0) of a run's chain of additions are all exact floats: then
// every double addition of the chain is exact (its result is representable), in any rounding mode, and the
// same sums in single precision are the same values (an exact zero takes the same sign: both follow the
// operands and the mode alone), so a block's points may be formed as floats, a register of lanes stepping
// by a multiple of c. Shown on the integers behind the doubles, so no flag is raised: with 2^m the lowest
// set bit of s and c (m <= 0), every sum is a multiple of 2^m, and |s|, |s + n c| < 2^(24 + m) (the ends
// bound the rest) make each one a float; m >= -100 keeps them normal. Scales by dyadic fractions pass
// (0.75 and its offsets: quarters); a rotation's sums round at every step and do not.
inline bool floatSums(double s, double c, int64_t n) {
  // v = sign · odd · 2^e; false for NaN, infinities and subnormals.
  auto split = [](double v, int64_t& odd, int32_t& e) {
    uint64_t bits;
    __builtin_memcpy(&bits, &v, sizeof bits);
    const int32_t be = static_cast<int32_t>(bits >> 52 & 0x7FF);
    const uint64_t field = bits & ((uint64_t{1} << 52) - 1);
    if (be == 0x7FF || (be == 0 && field != 0)) return false;
    if (be == 0) {
      odd = 0, e = 0;
      return true;
    }
    const uint64_t man = field | uint64_t{1} << 52;
    const int tz = __builtin_ctzll(man);
    odd = static_cast<int64_t>(man >> tz), e = be - 1075 + tz;
    if (bits >> 63) odd = -odd;
    return true;
  };
  int64_t os, oc;
  int32_t es, ec;
  if (!split(s, os, es) || !split(c, oc, ec)) return false;
  int32_t m = 0;
  if (os != 0 && es < m) m = es;
  if (oc != 0 && ec < m) m = ec;
  if (m < -100) return false;
  // s and c as multiples of 2^m: |s| below 2^24 of them, |c| below 2^25 (two sums below 2^24 apart).
  auto scaled = [m](int64_t odd, int32_t e, int bits, int64_t& v) {
    const int32_t shift = e - m;
    const uint64_t mag = static_cast<uint64_t>(odd < 0 ? -odd : odd);
    if (mag != 0 && (shift >= bits || (mag >> (bits - shift)) != 0)) return false;
    v = odd * (int64_t{1} << (shift < bits ? shift : 0));
    return true;
  };
  int64_t S, Cs;
  if (!scaled(os, es, 24, S) || !scaled(oc, ec, 25, Cs) || n >= (int64_t{1} << 32)) return false;
  const int64_t end = S + n * Cs;
  return end > -(int64_t{1} << 24) && end < (int64_t{1} << 24);
}

// Whether a run keeps its chain in locals and stores its blocks' points a register at a time: the kinds
// whose inner or clamped blocks load their points as registers of doubles, and in the SSE4.2 builds the
// other integer kinds (their pixel loops ran at 1.03 to 1.26 times the speed with it; in the AVX and SSSE3
// builds at 0.97 to 1.00; with it the compiler gave the 32f blends other operand orders, which pass another
// NaN's payload on).
template <class T, int C>
constexpr bool kPointLanes = kInnerLanes<T, C> || kInnerOneLanes<T, C> || kInnerWordLanes<T, C> ||
                             kInnerPairLanes<T, C> || (simd::kHasGather && sizeof(Acc<T>) == 4) ||
                             kClampedWordLanes<T, C> ||
                             (simd::kHasLaneInserts && simd::kFloatBytes == 16 && !kFloat<T>);

// Whether inner runs of 8u pixels take their blocks' points as floats where floatSums holds: the kinds whose
// blocks form the indices and fractions in lanes.
template <class T, int C>
constexpr bool kFloatPoints = sizeof(T) == 1 && (kInnerLanes<T, C> || kInnerOneLanes<T, C> || kInnerWordLanes<T, C> ||
                                                 kInnerPairLanes<T, C>);

// One run of a row; the point continues from (xs, ys) and is left after the run's last pixel. G: the narrow
// tiles' form (kGroupTileWidth).
template <class T, int C, Rule R, bool G = false>
inline void linRun(const Frame& f, double& xsRun, double& ysRun, int32_t y, int32_t a, int32_t b, const T* border) {
  // The chain in locals where the blocks take their points in lanes (through the references each sum
  // would go by memory: they may alias f.c, which a destination store may change too); the pixel loops
  // of the other kinds keep the sums where the run was given them (in locals they ran at 0.97 to 1.00).
  double xl = xsRun, yl = ysRun;
  double& xs = kPointLanes<T, C> ? xl : xsRun;
  double& ys = kPointLanes<T, C> ? yl : ysRun;
  const double c0l = f.c[0], c3l = f.c[3];
  const double& c0 = kPointLanes<T, C> ? c0l : f.c[0];
  const double& c3 = kPointLanes<T, C> ? c3l : f.c[3];
  T* d = dstPx<T, C>(f, a, y);
  int32_t x = a;
  if constexpr (R == Rule::Inner && kFloatPoints<T, C>) {
    // The run's whole blocks as floats, a register of L sums stepping by L c (exact: the sums are), the
    // point after them from the next register's first lane. The stores are as wide as the blocks' loads
    // (narrower ones do not forward to them).
    using V = simd::Vec<float, simd::kIntBytes>;
    constexpr int L = simd::kIntBytes / 4;
    const int64_t blocks = (int64_t{b} - x + 1) / kInnerBlock * kInnerBlock;
    if (blocks > 0 && floatSums(xs, c0, blocks + L - 1) && floatSums(ys, c3, blocks + L - 1)) {
      const float cx = static_cast<float>(c0), cy = static_cast<float>(c3);
      V vx, vy;
      vx[0] = static_cast<float>(xs), vy[0] = static_cast<float>(ys);
      for (int k = 1; k < L; ++k) vx[k] = vx[k - 1] + cx, vy[k] = vy[k - 1] + cy;
      const V sx = simd::splat<V>(L * cx), sy = simd::splat<V>(L * cy);
      for (int64_t j = 0; j < blocks; j += kInnerBlock, x += kInnerBlock, d += kInnerBlock * C) {
        alignas(32) float px[kInnerBlock], py[kInnerBlock];
        for (int k = 0; k < kInnerBlock; k += L) {
          simd::store(px + k, vx), simd::store(py + k, vy);
          vx += sx, vy += sy;
        }
        innerBlock<T, C, float>(f, px, py, d);
      }
      xs = vx[0], ys = vy[0];
    }
  }
  if (R == Rule::Inner || (R == Rule::Clamped && clampedGathers<T, C>(f))) {
    // Blocks of points as the loop below forms them, one addition at a time; where the blocks load them
    // as registers of doubles, gathered into registers as wide as those loads and stored whole (single
    // stores do not forward to them).
    using VD = simd::Vec<double, simd::kIntBytes>;
    constexpr int H = simd::kIntBytes / 8;
    for (; int64_t{b} - x + 1 >= kInnerBlock; x += kInnerBlock, d += kInnerBlock * C) {
      alignas(32) double px[kInnerBlock], py[kInnerBlock];
      if constexpr (kPointLanes<T, C>) {
        for (int k = 0; k < kInnerBlock; k += H) {
          VD vx, vy;
          for (int l = 0; l < H; ++l) {
            vx[l] = xs, vy[l] = ys;
            xs += c0, ys += c3;
          }
          simd::store(px + k, vx), simd::store(py + k, vy);
        }
      } else {
        for (int k = 0; k < kInnerBlock; ++k) {
          px[k] = xs, py[k] = ys;
          xs += c0, ys += c3;
        }
      }
      if constexpr (R == Rule::Inner && G && kTailGroups<T, C, R>) innerBlockOne<T>(f, px, py, d);
      else if constexpr (R == Rule::Inner) innerBlock<T, C>(f, px, py, d);
      else if constexpr (R == Rule::Clamped) clampedBlock<T, C>(f, px, py, d);
    }
    if constexpr (kTailLanes<T, C, R>) {
      const int64_t n = int64_t{b} - x + 1;
      if (n >= kTailBlock && (R == Rule::Clamped || innerGathers<T, C>(f))) {
        if constexpr (R == Rule::Inner && kTailGroups3<T, C> && sizeof(void*) == 8)
          tailBlock3(f, xs, ys, c0, c3, static_cast<int>(n), reinterpret_cast<uint8_t*>(d));
        else
          tailBlock<T, C, R>(f, xs, ys, c0, c3, static_cast<int>(n), d);
        x += static_cast<int32_t>(n), d += n * C;
      }
    }
  }
  if constexpr (G && kTailGroups<T, C, R>) {
    if (x <= b) {
      const TailEnd e = tailRest<R>(f, xs, ys, c0, c3, x, b, reinterpret_cast<uint8_t*>(d));
      xs = e.xs, ys = e.ys;
    }
  } else {
    for (; x <= b; ++x, d += C) {
      if constexpr (R == Rule::Inner) innerPixel<T, C>(f, xs, ys, d);
      else if constexpr (R == Rule::Border) borderPixel<T, C>(f, xs, ys, border, d);
      else clampedPixel<T, C>(f, xs, ys, d);
      xs += c0, ys += c3;
    }
  }
  if constexpr (kPointLanes<T, C>) xsRun = xs, ysRun = ys;
}

// A row's runs (at most three, in column order, each a..b with its rule) and its point, carried from run
// to run and from piece to piece.
struct RowRuns {
  double xs, ys;
  int32_t y, n, k, p;  // n runs; run k, from column p, is next
  int32_t a[3], b[3];
  Rule r[3];
};

// Rows go in bands of kBandRows. For 32f three-channel pixels a band goes kBandCols columns at a time: a
// rotated row crosses a source row every few pixels, and the band keeps the source lines its neighbouring
// rows share in cache (measured at 1920 x 1080: 15-35 % faster; for one- and four-channel 32f and 8u rows
// no gain showed beyond the run-to-run spread, so they run whole rows in order). Every run is cut only
// kInnerBlock pixels from its start at a time, so its blocks and single pixels, and its point's
// additions, are those of the whole run.
constexpr int32_t kBandRows = 16, kBandCols = 64;

template <class T, int C, bool G = false>
void runBand(const Frame& f, RowRuns* rows, int32_t count, const T* border) {
  constexpr int64_t step = std::is_same_v<T, float> && C == 3 ? kBandCols : int64_t{1} << 40;
  for (int64_t e = int64_t{f.xMin} + step - 1;; e += step) {
    bool more = false;
    for (int32_t i = 0; i < count; ++i) {
      RowRuns& q = rows[i];
      while (q.k < q.n && q.p <= e) {
        const int32_t b = q.b[q.k];
        const int64_t cut = q.p + (e - q.p + kInnerBlock) / kInnerBlock * kInnerBlock - 1;
        const int32_t end = cut < b ? static_cast<int32_t>(cut) : b;
        if (q.r[q.k] == Rule::Inner) linRun<T, C, Rule::Inner, G>(f, q.xs, q.ys, q.y, q.p, end, border);
        else if (q.r[q.k] == Rule::Border) linRun<T, C, Rule::Border, G>(f, q.xs, q.ys, q.y, q.p, end, border);
        else linRun<T, C, Rule::Clamped, G>(f, q.xs, q.ys, q.y, q.p, end, border);
        if (end < b) {
          q.p = end + 1;
        } else if (++q.k < q.n) {
          q.p = q.a[q.k];
        }
      }
      more |= q.k < q.n;
    }
    if (!more) break;
  }
}

// Rows first..last in bands: add(rt, y, q) sets row y's runs and point (q.n = 0 for none).
template <class T, int C, bool G = false, class Add>
bool bandRows(const Frame& f, int32_t first, int32_t last, const T* border, Add&& add) {
  RowTerms rt(f.c, first, sizeof(T) == 8);
  RowRuns rows[kBandRows];
  int32_t count = 0;
  bool wrote = false;
  for (int32_t y = first;; ++y) {
    RowRuns& q = rows[count];
    q.y = y, q.n = 0, q.k = 0;
    add(rt, y, q);
    if (q.n > 0) q.p = q.a[0], ++count, wrote = true;
    if (count == kBandRows || y == last) runBand<T, C, G>(f, rows, count, border), count = 0;
    if (y == last) break;
    rt.next(y + 1);
  }
  return wrote;
}

inline void addRun(RowRuns& q, Rule r, int64_t a, int64_t b) {
  if (a > b) return;
  q.a[q.n] = static_cast<int32_t>(a), q.b[q.n] = static_cast<int32_t>(b), q.r[q.n] = r, ++q.n;
}

template <class T, int C, bool G = false>
StatusCode lMem(const Frame& f, int32_t first, int32_t last, const WarpRowSpan* inner) {
  if (last < first) return WarnQuadOutside;
  const bool wrote = bandRows<T, C, G>(f, first, last, static_cast<const T*>(nullptr), [&](const RowTerms& rt, int32_t y, RowRuns& q) {
    const WarpRowSpan& r = inner[y - first];
    const int32_t a = spanFirst(f, r), b = spanLast(f, r);
    if (a > b) return;
    q.xs = f.c[0] * a + rt.x, q.ys = f.c[3] * a + rt.y;
    addRun(q, Rule::Inner, a, b);
  });
  return wrote ? StatusOk : WarnQuadOutside;
}

// Constant border: the outer spans, split by the inner spans into border-rule and inner-rule runs.
template <class T, int C, bool G = false>
StatusCode lConst(const Frame& f, int32_t first, int32_t last, const WarpRowSpan* outer, int32_t innerFirst,
                  int32_t innerLast, const WarpRowSpan* inner, const T* border) {
  if (last < first) return StatusOk;
  bandRows<T, C, G>(f, first, last, border, [&](const RowTerms& rt, int32_t y, RowRuns& q) {
    const WarpRowSpan& o = outer[y - first];
    const int32_t x0 = spanFirst(f, o), x1 = spanLast(f, o);
    if (x0 > x1) return;
    q.xs = f.c[0] * x0 + rt.x, q.ys = x0 * f.c[3] + rt.y;
    if (y >= innerFirst && y <= innerLast) {
      const WarpRowSpan& r = inner[y - innerFirst];
      int32_t ib = spanLast(f, r);
      const int64_t n = r.xFirst > ib ? int64_t{x1} + 1 - x0 : int64_t{spanFirst(f, r)} - x0;
      if (ib > x1) ib = x1;  // an inner span stays within its row's outer span
      const int64_t m = n > 0 ? n : 0;
      if (n > 0) addRun(q, Rule::Border, x0, x0 + n - 1);
      addRun(q, Rule::Inner, x0 + m, ib);
      const int64_t m2 = m > int64_t{ib} - x0 + 1 ? m : int64_t{ib} - x0 + 1;
      addRun(q, Rule::Border, x0 + m2, x1);
    } else {
      addRun(q, Rule::Border, x0, x1);
    }
  });
  return StatusOk;
}

// Replicate border: every tile pixel, the inner spans by the inner rule.
template <class T, int C, bool G = false>
StatusCode lRepl(const Frame& f, int32_t first, int32_t last, int32_t innerFirst, int32_t innerLast,
                 const WarpRowSpan* inner) {
  bandRows<T, C, G>(f, first, last, static_cast<const T*>(nullptr), [&](const RowTerms& rt, int32_t y, RowRuns& q) {
    q.xs = f.c[0] * f.xMin + rt.x, q.ys = f.xMin * f.c[3] + rt.y;
    if (y >= innerFirst && y <= innerLast) {
      const WarpRowSpan& r = inner[y - innerFirst];
      const int32_t hi = spanLast(f, r), lo = spanFirst(f, r);
      if (r.xFirst > hi || hi < f.xMin) {
        addRun(q, Rule::Clamped, f.xMin, f.xMax);
      } else {
        addRun(q, Rule::Clamped, f.xMin, int64_t{lo} - 1);
        addRun(q, Rule::Inner, lo, hi);
        addRun(q, Rule::Clamped, int64_t{hi} + 1, f.xMax);
      }
    } else {
      addRun(q, Rule::Clamped, f.xMin, f.xMax);
    }
  });
  return StatusOk;
}

// The narrow tiles' rows (G) of one-channel 8u pixels are instantiated in a source of their own.
#if WYQ_WARP_AFFINE_QUAD_LANES
extern template StatusCode lMem<uint8_t, 1, true>(const Frame&, int32_t, int32_t, const WarpRowSpan*);
extern template StatusCode lConst<uint8_t, 1, true>(const Frame&, int32_t, int32_t, const WarpRowSpan*, int32_t,
                                                    int32_t, const WarpRowSpan*, const uint8_t*);
extern template StatusCode lRepl<uint8_t, 1, true>(const Frame&, int32_t, int32_t, int32_t, int32_t,
                                                   const WarpRowSpan*);
#endif
// Whether a tile's linear rows take the narrow tiles' form.
template <class T, int C>
inline bool narrowRows(const Frame& f) {
  if constexpr (kTailGroups<T, C, Rule::Inner>) return int64_t{f.xMax} - f.xMin < kGroupTileWidth;
  else return false;
}
template <class T, int C>
constexpr bool kNarrowRows = kTailGroups<T, C, Rule::Inner>;
static_assert(kNarrowRows<uint8_t, 1> == (WYQ_WARP_AFFINE_QUAD_LANES == 1), "the build of the narrow rows' source");

// ---- whole-pixel shift ----

template <class T, int C>
void copyRow(T* d, const T* s, int32_t pixels) {
  __builtin_memcpy(d, s, static_cast<size_t>(pixels) * C * sizeof(T));
}

// Around the written block bx0..bx1 x by0..by1, every tile pixel takes the block pixel nearest to it.
template <class T, int C>
void replicateAround(const Frame& f, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t bx0, int32_t by0,
                     int32_t bx1, int32_t by1) {
  auto P = [&](int32_t x, int32_t y) { return dstPx<T, C>(f, x, y); };
  const int32_t lw = bx0 - x0, rw = x1 - bx1, th = by0 - y0, bh = y1 - by1, bw = bx1 - bx0 + 1;
  if (lw > 0 && th > 0) setRect<T, C>(P(bx0, by0), P(x0, y0), f.dstStep, lw, th);
  if (rw > 0 && th > 0) setRect<T, C>(P(bx1, by0), P(bx1 + 1, y0), f.dstStep, rw, th);
  for (int32_t y = y0; y < by0; ++y) copyRow<T, C>(P(bx0, y), P(bx0, by0), bw);
  for (int32_t y = by0; y <= by1; ++y) {
    if (lw > 0) setRect<T, C>(P(bx0, y), P(x0, y), f.dstStep, lw, 1);
    if (rw > 0) setRect<T, C>(P(bx1, y), P(bx1 + 1, y), f.dstStep, rw, 1);
  }
  if (lw > 0 && bh > 0) setRect<T, C>(P(bx0, by1), P(x0, by1 + 1), f.dstStep, lw, bh);
  if (rw > 0 && bh > 0) setRect<T, C>(P(bx1, by1), P(bx1 + 1, by1 + 1), f.dstStep, rw, bh);
  for (int32_t y = by1 + 1; y <= y1; ++y) copyRow<T, C>(P(bx0, y), P(bx0, by1), bw);
}

// The covered block copied; around it, for the nearest and linear warps the same pixels their general
// path gives for the word (the border value for every constant kind, the replicate fill for kind 1
// unless all four side bits are set), for the cubic warp the border value or the replicate fill only
// for the constant and replicate kinds without side bits; nothing for the others. WarnQuadOutside only
// when nothing was written.
template <class T, int C, bool Cubic = false>
StatusCode shift(const Frame& f, const WarpRightAngle& ra, int32_t word, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1, const T* border) {
  const int32_t kind = word == 0xF0 ? 0 : word & 0xF, sides = word & 0xF0;
  const bool fill = kind == 6 && (!Cubic || sides == 0), repl = kind == 1 && (Cubic ? sides == 0 : sides != 0xF0);
  int32_t bx0 = ra.dstX0 > x0 ? ra.dstX0 : x0, bx1 = ra.dstX1 < x1 ? ra.dstX1 : x1;
  int32_t by0 = ra.dstY0 > y0 ? ra.dstY0 : y0, by1 = ra.dstY1 < y1 ? ra.dstY1 : y1;
  const bool inX = bx0 <= bx1, inY = by0 <= by1;
  if (inX && inY) {
    const int32_t bw = bx1 - bx0 + 1;
    for (int32_t y = by0; y <= by1; ++y)
      copyRow<T, C>(dstPx<T, C>(f, bx0, y),
                    srcPx<T, C>(f, static_cast<int32_t>(int64_t{bx0} - ra.shiftX),
                                static_cast<int32_t>(int64_t{y} - ra.shiftY)),
                    bw);
    if (fill) {
      auto S = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        if (a <= c && b <= d) setRect<T, C>(border, dstPx<T, C>(f, a, b), f.dstStep, c - a + 1, d - b + 1);
      };
      S(x0, y0, x1, by0 - 1);
      S(x0, by0, bx0 - 1, by1);
      S(bx1 + 1, by0, x1, by1);
      S(x0, by1 + 1, x1, y1);
    } else if (repl) {
      replicateAround<T, C>(f, x0, y0, x1, y1, bx0, by0, bx1, by1);
    }
    return StatusOk;
  }
  if (fill) {
    setRect<T, C>(border, dstPx<T, C>(f, x0, y0), f.dstStep, x1 - x0 + 1, y1 - y0 + 1);
    return StatusOk;
  }
  if (!repl) return WarnQuadOutside;
  if (!inX) bx0 = bx1 = x0;
  if (!inY) by0 = by1 = y0;
  for (int32_t y = by0; y <= by1; ++y)
    for (int32_t x = bx0; x <= bx1; ++x) {
      int64_t sx = int64_t{ra.m00} * x + int64_t{ra.m01} * y + ra.backShiftX;
      int64_t sy = int64_t{ra.m10} * x + int64_t{ra.m11} * y + ra.backShiftY;
      sx = sx > ra.srcXMax ? ra.srcXMax : sx, sy = sy > ra.srcYMax ? ra.srcYMax : sy;
      sx = sx < 0 ? 0 : sx, sy = sy < 0 ? 0 : sy;
      __builtin_memcpy(dstPx<T, C>(f, x, y), srcPx<T, C>(f, static_cast<int32_t>(sx), static_cast<int32_t>(sy)),
                       sizeof(T) * C);
    }
  replicateAround<T, C>(f, x0, y0, x1, y1, bx0, by0, bx1, by1);
  return StatusOk;
}

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END

#include "image/warp/affine_cubic.h"

WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

// ---- driver ----

// One tile (already clipped, within the destination): the shortcut for a whole-pixel shift, else one
// kernel chosen by the border word and the smoothing when the spec asks for it.
// Mode: 0 nearest, 1 linear, 2 cubic. The cubic rows run with flush-to-zero on and underflow masked
// (both and the underflow flag back as on entry before the smoothing).
template <class T, int C, int Mode>
StatusCode driver(const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, int32_t tileX, int32_t tileY,
                  int32_t w, int32_t h, const WarpSpec* s, const T* border) {
  constexpr intptr_t P = C * static_cast<intptr_t>(sizeof(T));
  Frame f;
  f.src = reinterpret_cast<const uint8_t*>(pSrc);
  f.srcStep = srcStep;
  f.origin = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(pDst) -
                                        static_cast<uintptr_t>(static_cast<intptr_t>(tileY)) * static_cast<uintptr_t>(dstStep) -
                                        static_cast<uintptr_t>(tileX * P));
  f.dstStep = dstStep;
  f.xMin = tileX, f.xMax = tileX + w - 1;
  f.c = s->inverseCoeffs;
  f.srcLastX = s->srcWidth - 1, f.srcLastY = s->srcHeight - 1;
  const int32_t lastY = tileY + h - 1;
  if (s->rightAngle)
    return shift<T, C, Mode == 2>(f, *s->rightAngle, s->borderType, f.xMin, tileY, f.xMax, lastY, border);

  int32_t iF = s->innerRowFirst > tileY ? s->innerRowFirst : tileY;
  int32_t iL = s->innerRowLast < lastY ? s->innerRowLast : lastY;
  const WarpRowSpan* pInner = nullptr;
  if (iF <= iL && s->innerSpans) pInner = s->innerSpans + (iF - s->innerRowFirst);
  else iF = tileY, iL = tileY - 1;
  int32_t oF = s->edgeRowFirst > tileY ? s->edgeRowFirst : tileY;
  int32_t oL = s->edgeRowLast < lastY ? s->edgeRowLast : lastY;
  const WarpRowSpan* pOuter = nullptr;
  if (oF <= oL && s->edgeSpans) pOuter = s->edgeSpans + (oF - s->edgeRowFirst);
  else oF = lastY, oL = tileY - 1;

  constexpr bool Linear = Mode == 1;
  const int32_t word = s->borderType, kind = word & 0xF;
  StatusCode st;
  if constexpr (Mode == 2) {
    FpEnvGuard env = FpEnvGuard::flushToZero();
    st = cubicRows<T, C>(f, s, tileY, lastY, iF, iL, pInner, oF, oL, pOuter, border);
  } else if ((word & 0xF0) == 0xF0 || kind == 7) {
    st = !Linear ? nnMem<Raw<T>, C>(f, iF, iL, pInner)
         : narrowRows<T, C>(f) ? lMem<T, C, kNarrowRows<T, C>>(f, iF, iL, pInner) : lMem<T, C>(f, iF, iL, pInner);
  } else if (kind == 6) {
    st = !Linear ? nnConst<Raw<T>, C>(f, oF, oL, pOuter)
         : narrowRows<T, C>(f) ? lConst<T, C, kNarrowRows<T, C>>(f, oF, oL, pOuter, iF, iL, pInner, border)
                               : lConst<T, C>(f, oF, oL, pOuter, iF, iL, pInner, border);
  } else if (kind == 1) {
    st = !Linear ? nnRepl<Raw<T>, C>(f, tileY, lastY)
         : narrowRows<T, C>(f) ? lRepl<T, C, kNarrowRows<T, C>>(f, tileY, lastY, iF, iL, pInner) : lRepl<T, C>(f, tileY, lastY, iF, iL, pInner);
  } else {
    st = ErrBorder;
  }
  if (s->smoothEdge)
    ownpi_SmoothBorderNew(f.origin, dstStep, kPelCode<T, C>, s->srcQuad, f.xMin, tileY, f.xMax, lastY,
                          s->srcQuadOrientation, s);
  return st;
}


// ---- linear shift/scale fast path (16u, 16s, 32f) ----

// The constant border's strips of a region whose rows or columns have border entries in the sub-spec's
// tables (index -1 with the fraction toward column 0, index N - 1 with the fraction past the last
// column): the top and bottom bands over the full width, the left and right bands between them. Each
// value is the bilinear blend with the outside taps replaced by the border value B, the in-image axis
// first and B last. X holds element offsets (column times C); steps are in elements.
template <class T, int C>
void ownWSCalcBorderLinear(const T* src, T* dst, intptr_t ss, intptr_t ds, float xDir, float yDir, int32_t sw,
                           int32_t sh, int32_t offx, int32_t offy, int32_t W, int32_t H, const int32_t* Y,
                           const int32_t* X, const float* rowW, const float* colW, int32_t top, int32_t bottom,
                           int32_t left, int32_t right, const T* border) {
  auto clampI = [](int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
  auto colOf = [](int32_t e) { return e < 0 ? -1 : e / C; };
  const int32_t c0 = colOf(X[0]), c1 = colOf(X[W - 1]);
  const int32_t cLo = clampI(c0 < c1 ? c0 : c1, sw - 1), cHi = clampI(c0 < c1 ? c1 : c0, sw - 1);
  const int32_t leftCol = xDir > 0 ? cLo : cHi, rightCol = xDir > 0 ? cHi : cLo;
  const int32_t rLo = clampI(Y[0] < Y[H - 1] ? Y[0] : Y[H - 1], sh - 1), rHi = clampI(Y[0] < Y[H - 1] ? Y[H - 1] : Y[0], sh - 1);
  const int32_t topRow = yDir > 0 ? rLo : rHi, bottomRow = yDir > 0 ? rHi : rLo;
  const bool leftBefore = left > 0 && X[0] < 0;
  const bool rightAfter = right > 0 && colOf(X[W - 1]) >= sw - 1;
  auto complement = [](float f) { return static_cast<float>(1.0 - static_cast<double>(f)); };
  auto S = [&](int32_t r, int32_t c) -> const T* { return src + static_cast<intptr_t>(r) * ss + static_cast<intptr_t>(c) * C; };
  auto wxOf = [&](int32_t j, bool leftSide) {
    const float fx = colW[offx + j];
    const bool before = leftSide ? leftBefore : !rightAfter;
    return before ? fx : complement(fx);
  };
  auto bandRow = [&](int32_t i, int32_t R) {
    const float fy = rowW[offy + i];
    const float wy = Y[i] < 0 ? fy : complement(fy);
    T* d = dst + static_cast<intptr_t>(i) * ds;
    for (int32_t j = 0; j < W; ++j, d += C) {
      if (j >= left && j < W - right) {
        const float fx = colW[offx + j];
        const int32_t xi = clampI(X[j] / C, sw - 2);
        const T* a = S(R, xi);
        for (int k = 0; k < C; ++k) {
          const float B = static_cast<float>(border[k]), l = static_cast<float>(a[k]), r = static_cast<float>(a[C + k]);
          const float h = l + (r - l) * fx;
          d[k] = resize::toElem<T>(B + (h - B) * wy);
        }
      } else {
        const bool leftSide = j < left;
        const float wx = wxOf(j, leftSide);
        const T* a = S(R, leftSide ? leftCol : rightCol);
        for (int k = 0; k < C; ++k) {
          const float B = static_cast<float>(border[k]);
          d[k] = resize::toElem<T>(B + ((static_cast<float>(a[k]) - B) * wx) * wy);
        }
      }
    }
  };
  auto sideRun = [&](int32_t i, int32_t j0, int32_t j1, bool leftSide) {
    const float fy = rowW[offy + i];
    const int32_t yi = clampI(Y[i], sh - 2), col = leftSide ? leftCol : rightCol;
    T* d = dst + static_cast<intptr_t>(i) * ds + static_cast<intptr_t>(j0) * C;
    for (int32_t j = j0; j < j1; ++j, d += C) {
      const float wx = wxOf(j, leftSide);
      const T* a = S(yi, col);
      const T* b = S(yi + 1, col);
      for (int k = 0; k < C; ++k) {
        const float B = static_cast<float>(border[k]), u = static_cast<float>(a[k]), v0 = static_cast<float>(b[k]);
        const float v = u + (v0 - u) * fy;
        d[k] = resize::toElem<T>(B + (v - B) * wx);
      }
    }
  };
  for (int32_t i = 0; i < top; ++i) bandRow(i, topRow);
  for (int32_t i = top; i < H - bottom; ++i) {
    if (left > 0) sideRun(i, 0, left, true);
    if (right > 0) sideRun(i, W - right, W, false);
  }
  for (int32_t i = H - bottom; i < H; ++i) bandRow(i, bottomRow);
}

// Aligned up to 32 bytes.
inline uint8_t* up32(uint8_t* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t{31});
}

// The region rx0..rx1 x ry0..ry1 (inside the sub-spec's tableRect) through the resize kernels, its
// border bands through the strips under the constant border.
template <class T, int C>
void ownpi_WarpSimpleLinear(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t rx0, int32_t ry0,
                            int32_t rx1, int32_t ry1, int32_t word, const T* border, const WarpSimpleSpec* sub,
                            uint8_t* buffer) {
  const WarpSimpleAxis& ra = sub->rowAxis;
  const WarpSimpleAxis& ca = sub->colAxis;
  const int32_t W = rx1 - rx0 + 1, H = ry1 - ry0 + 1, offx = rx0 - ca.dstFirst, offy = ry0 - ra.dstFirst;
  const int32_t* Y = ra.indexTable + offy;
  int32_t* X = reinterpret_cast<int32_t*>(buffer);
  for (int32_t j = 0; j < W; ++j) X[j] = ca.indexTable[offx + j] * C;
  const intptr_t ss = srcStep / static_cast<intptr_t>(sizeof(T)), ds = dstStep / static_cast<intptr_t>(sizeof(T));
  auto interior = [&](int32_t top, int32_t left, int32_t w, int32_t h) {
    float* b0 = reinterpret_cast<float*>(up32(reinterpret_cast<uint8_t*>(X + W)));
    float* b1 = reinterpret_cast<float*>(up32(reinterpret_cast<uint8_t*>(b0 + static_cast<intptr_t>(C) * w)));
    const resize::FloatWeights<float> wt{ra.weightTable + offy + top, ca.weightTable + offx + left};
    resize::resizeLinear<T, C>(src, dst + static_cast<intptr_t>(top) * ds + static_cast<intptr_t>(left) * C, ss, ds, w,
                               h, Y + top, X + left, wt, b0, b1);
  };
  if (word == 0xF0 || (ra.leadOutside == 0 && ra.trailOutside == 0 && ca.leadOutside == 0 && ca.trailOutside == 0)) {
    interior(0, 0, W, H);
    return;
  }
  auto band = [](int32_t v, int32_t n) { return v < 0 ? 0 : v > n ? n : v; };
  int32_t top = band(ra.leadOutside - offy, H), bottom = band(ra.trailOutside - (ra.dstLast - ry1), H);
  int32_t left = band(ca.leadOutside - offx, W), right = band(ca.trailOutside - (ca.dstLast - rx1), W);
  if (top + bottom >= H) {
    int32_t neg = 0;
    for (int32_t i = 0; i < H; ++i) neg += Y[i] < 0;
    top = ra.invScale > 0 ? neg : H - neg, bottom = H - top;
  }
  if (left + right >= W) {
    int32_t neg = 0;
    for (int32_t j = 0; j < W; ++j) neg += X[j] < 0;
    left = ca.invScale > 0 ? neg : W - neg, right = W - left;
  }
  if ((word & 0xF) == 6)
    ownWSCalcBorderLinear<T, C>(src, dst, ss, ds, static_cast<float>(ca.invScale), static_cast<float>(ra.invScale),
                                ca.srcLength, ra.srcLength, offx, offy, W, H, Y, X, ra.weightTable, ca.weightTable, top,
                                bottom, left, right, border);
  const int32_t h = H - top - bottom, w = W - left - right;
  if (h > 0 && w > 0) interior(top, left, w, h);
}

// One tile on the fast path: the region the spec's spans give (clipped to the tables' rectangle), the
// constant border's value around it.
template <class T, int C>
StatusCode ownpi_WarpAffineSimpleLinear(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t x,
                                        int32_t y, int32_t w, int32_t h, const WarpSpec* s, uint8_t* buffer,
                                        const T* border) {
  const WarpSimpleSpec* sub = s->simpleSpec;
  const int32_t word = s->borderType, xl = x + w - 1, yl = y + h - 1;
  int32_t rx0 = x, rx1 = xl, ry0 = y, ry1 = yl;
  if (word != 1) {
    const WarpRowSpan* t = s->edgeSpans ? s->edgeSpans : s->innerSpans;
    const int32_t first = s->edgeSpans ? s->edgeRowFirst : s->innerRowFirst;
    const int32_t last = s->edgeSpans ? s->edgeRowLast : s->innerRowLast;
    if (!t || first > last) {
      rx0 = 1, rx1 = 0;
    } else {
      rx0 = t->xFirst > x ? t->xFirst : x, rx1 = t->xLast < xl ? t->xLast : xl;
      ry0 = first > y ? first : y, ry1 = last < yl ? last : yl;
    }
  }
  // No table entry outside the tables' rectangle is read at the rounding boundaries.
  if (rx0 < sub->dstX0) rx0 = sub->dstX0;
  if (rx1 > sub->dstX1) rx1 = sub->dstX1;
  if (ry0 < sub->dstY0) ry0 = sub->dstY0;
  if (ry1 > sub->dstY1) ry1 = sub->dstY1;
  auto at = [&](int32_t px, int32_t py) {
    return px_<C>(dst, dstStep, px - x, py - y);
  };
  if (rx0 > rx1 || ry0 > ry1) {
    if (word == 6) setRect<T, C>(border, dst, dstStep, w, h);
    return StatusOk;
  }
  if (word == 6) {
    if (ry0 > y) setRect<T, C>(border, at(x, y), dstStep, w, ry0 - y);
    if (rx0 > x) setRect<T, C>(border, at(x, ry0), dstStep, rx0 - x, ry1 - ry0 + 1);
    if (rx1 < xl) setRect<T, C>(border, at(rx1 + 1, ry0), dstStep, xl - rx1, ry1 - ry0 + 1);
    if (ry1 < yl) setRect<T, C>(border, at(x, ry1 + 1), dstStep, w, yl - ry1);
  }
  ownpi_WarpSimpleLinear<T, C>(src, srcStep, at(rx0, ry0), dstStep, rx0, ry0, rx1, ry1, word, border, sub, buffer);
  return StatusOk;
}

// One tile on the cubic shift/scale path: the block the sub-spec's tables cover through the resize kernels
// when it is at least kSimpleCubicMinBlock on each side, the strips around it (the block's first and last
// columns again) through the general cubic driver with their own tile positions; otherwise the whole tile
// through the driver. A negative strip status stops and is returned; other strip statuses are dropped.
template <class T, int C>
StatusCode ownpi_WarpAffineSimpleCubic(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t x,
                                       int32_t y, int32_t w, int32_t h, const WarpSpec* s, uint8_t* buffer,
                                       const T* border) {
  int32_t in[4], org[4][2], sz[4][2];
  const int32_t count = computeTiles(x, y, w, h, s->dataType, s->simpleSpec, in, org, sz);
  if (count == 0 || in[2] - in[0] < kSimpleCubicMinBlock - 1 || in[3] - in[1] < kSimpleCubicMinBlock - 1)
    return driver<T, C, 2>(src, srcStep, dst, dstStep, x, y, w, h, s, border);
  auto at = [&](int32_t px, int32_t py) { return px_<C>(dst, dstStep, px - x, py - y); };
  ownpi_WarpSimpleCubic<T, C>(src, srcStep, at(in[0], in[1]), dstStep, in[0], in[1], in[2], in[3], s->simpleSpec,
                              buffer);
  for (int32_t k = 0; k + 1 < count; ++k) {
    const StatusCode st = driver<T, C, 2>(src, srcStep, at(org[k][0], org[k][1]), dstStep, org[k][0], org[k][1],
                                          sz[k][0], sz[k][1], s, border);
    if (st < 0) return st;
  }
  return StatusOk;
}

// ---- worker ----

// Channel k of the border pixel: integers rounded in the current mode (ties to even by default) and
// saturated, NaN giving the type's minimum; 32f the nearest float; 64f unchanged.
template <class T>
T borderElem(double v) {
  if constexpr (kFloat<T>) {
    return static_cast<T>(v);
  } else {
    constexpr double lo = static_cast<T>(-1) < 0 ? -32768.0 : 0.0, hi = sizeof(T) == 1 ? 255.0 : lo < 0 ? 32767.0 : 65535.0;
    if (!(v == v)) return static_cast<T>(lo);
    if (v <= lo) return static_cast<T>(lo);
    if (v >= hi) return static_cast<T>(hi);
    const int32_t i = _mm_cvtsd_si32(_mm_set_sd(v));
    return static_cast<T>(i < lo ? lo : i > hi ? hi : i);
  }
}

// The exported members' shared body: checks in the library's order (nothing written before the
// prefill), the crop with WarnCropped, the stored initialisation status, the border word, the
// conversion, the constant prefill and the driver.
template <class T, int C, int Mode>
StatusCode worker(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int64_t x, int64_t y, int64_t w,
                  int64_t h, const WarpSpec* block, uint8_t* buffer) {
  if (!src || !dst || !block || !buffer) return ErrNullPointer;
  if ((w == 0 && h >= 0) || (h == 0 && w >= 0)) return WarnNothingDone;
  const WarpSpec* s = specIn(block);
  constexpr bool Linear = Mode == 1;
  if (s->interpolation != (Mode == 2 ? WarpCubic : Linear ? WarpLinear : WarpNearest) || s->transformKind != 0 ||
      s->dataType != kTypeCode<T> || s->numChannels != C)
    return ErrSpecMismatch;
  if (w <= 0 || h <= 0) return ErrSize;
  constexpr intptr_t e = sizeof(T);
  if (e > 1 && (srcStep % e != 0 || dstStep % e != 0)) return ErrStep;
  if (x < 0 || y < 0 || x >= s->dstWidth || y >= s->dstHeight) return ErrOutOfRange;
  StatusCode clip = StatusOk;
  if (w > s->dstWidth - x) w = s->dstWidth - x, clip = WarnCropped;
  if (h > s->dstHeight - y) h = s->dstHeight - y, clip = WarnCropped;
  if (s->initStatus != 0) return s->initStatus;
  const uint32_t word = static_cast<uint32_t>(s->borderType);
  if (word > 255) return ErrBorder;
  const uint32_t kind = word & 0xF;
  if (word != 0xF0 && kind != 1 && kind != 6 && kind != 7) return ErrBorder;
  T border[C];
  for (int k = 0; k < C; ++k) border[k] = borderElem<T>(s->borderValue[k]);
  const int32_t tx = static_cast<int32_t>(x), ty = static_cast<int32_t>(y);
  const int32_t tw = static_cast<int32_t>(w), th = static_cast<int32_t>(h);
  constexpr bool fastPath = Linear && sizeof(T) != 1 && sizeof(T) != 8;
  if constexpr (fastPath) {
    if (s->simpleSpec) {
      const StatusCode st = ownpi_WarpAffineSimpleLinear<T, C>(src, srcStep, dst, dstStep, tx, ty, tw, th, s, buffer, border);
      return st != StatusOk ? st : clip;
    }
  }
  if (kind == 6 && !s->rightAngle)
    if (StatusCode st = setRect<T, C>(border, dst, dstStep, tw, th)) return st;
  if constexpr (Mode == 2 && sizeof(T) != 8) {
    if (s->simpleSpec) {
      const StatusCode st = ownpi_WarpAffineSimpleCubic<T, C>(src, srcStep, dst, dstStep, tx, ty, tw, th, s, buffer, border);
      return st != StatusOk ? st : clip;
    }
  }
  const StatusCode st = driver<T, C, Mode>(src, srcStep, dst, dstStep, tx, ty, tw, th, s, border);
  const bool pathStatus = fastPath || Mode == 2;
  return pathStatus && st != StatusOk ? st : clip;
}

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END

// The two exported forms of one member over its worker: the tag test, then the worker with the
// arguments widened. The plain forms take TagWarp specs, the _L forms TagWarpL ones.
#define WYQ_WARP_AFFINE_MEMBER(interp, LIN, t, T, c, C)                                                          \
  namespace wyq::WYQ_CODE::image::warp {                                                                        \
  StatusCode owniWarpAffine##interp##_##t##_##c##R_L(const T* src, intptr_t ss, T* dst, intptr_t ds, int64_t x,  \
                                                    int64_t y, int64_t w, int64_t h, const WarpSpec* spec,       \
                                                    uint8_t* buf) {                                             \
    return rows::worker<T, C, LIN>(src, ss, dst, ds, x, y, w, h, spec, buf);                                     \
  }                                                                                                             \
  }                                                                                                             \
  extern "C" StatusCode WYQ_FN(wyqiWarpAffine##interp##_##t##_##c##R)(const T* pSrc, int32_t srcStep, T* pDst,    \
                                                                      int32_t dstStep, Point2D dstRoiOffset,     \
                                                                      Size2D dstRoiSize, const WarpSpec* pSpec,  \
                                                                      Wyq8u* pBuffer) {                          \
    using namespace wyq::WYQ_CODE::image::warp;                                                                 \
    if (pSpec && specIn(pSpec)->tag != kTagWarp) return ErrSpecMismatch;                                        \
    return owniWarpAffine##interp##_##t##_##c##R_L(pSrc, srcStep, pDst, dstStep, dstRoiOffset.x, dstRoiOffset.y, \
                                                  dstRoiSize.width, dstRoiSize.height, pSpec, pBuffer);         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiWarpAffine##interp##_##t##_##c##R);                                                   \
  extern "C" StatusCode WYQ_FN(wyqiWarpAffine##interp##_##t##_##c##R_L)(                                        \
      const T* pSrc, intptr_t srcStep, T* pDst, intptr_t dstStep, Point2D_L dstRoiOffset, Size2D_L dstRoiSize,  \
      const WarpSpec* pSpec, Wyq8u* pBuffer) {                                                                  \
    using namespace wyq::WYQ_CODE::image::warp;                                                                 \
    if (pSpec && specIn(pSpec)->tag != kTagWarpL) return ErrSpecMismatch;                                       \
    return owniWarpAffine##interp##_##t##_##c##R_L(pSrc, srcStep, pDst, dstStep, dstRoiOffset.x, dstRoiOffset.y, \
                                                  dstRoiSize.width, dstRoiSize.height, pSpec, pBuffer);         \
  }                                                                                                             \
  WYQ_CHECK_SIGNATURE(wyqiWarpAffine##interp##_##t##_##c##R_L);

#define WYQ_WARP_AFFINE_INTERP(interp, LIN, t, T)                                                   \
  WYQ_WARP_AFFINE_MEMBER(interp, LIN, t, T, C1, 1)                                                  \
  WYQ_WARP_AFFINE_MEMBER(interp, LIN, t, T, C3, 3)                                                  \
  WYQ_WARP_AFFINE_MEMBER(interp, LIN, t, T, C4, 4)

#define WYQ_WARP_AFFINE_TYPE(t, T)                                                                  \
  WYQ_WARP_AFFINE_INTERP(Nearest, 0, t, T)                                                          \
  WYQ_WARP_AFFINE_INTERP(Linear, 1, t, T)                                                           \
  WYQ_WARP_AFFINE_INTERP(Cubic, 2, t, T)

#endif
