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
#include "simd/gather_run.h"
#include "simd/simd.h"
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
inline int64_t imax64(int64_t a, int64_t b) { return a > b ? a : b; }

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

// ---- lanes ----
// The vector kernels take groups of kLanes points (the build's integer register of 32-bit lanes), their
// coordinates as two registers of doubles, and do the point loops' operations lane by lane, so the bits
// are the point loops'. Every address they form is inside the source: byte offsets from the origin of at
// most 31 bits.
constexpr int kLanes = simd::kIntBytes / 4;
using LaneI = simd::Vec<int32_t, simd::kIntBytes>;
using LaneU = simd::Vec<uint32_t, simd::kIntBytes>;
using LaneF = simd::Vec<float, simd::kIntBytes>;
using LaneD = simd::Vec<double, simd::kIntBytes>;  // half a group

// pickFloor of every lane as a double: the truncation, one less where that lies above v; below -2^31,
// at or above 2^31 (the truncation's indefinite value) and NaN give -2^31. Tiny asks for the negatives of
// magnitude at most 2^-54 to pick 0.
template <bool Tiny>
WYQ_SIMD_INLINE LaneD floorPicks(LaneD v) {
  const LaneD lowest = simd::splat<LaneD>(-2147483648.0);
  const LaneD t = simd::toDoubleLow<LaneD>(simd::truncToInt32Low(v));
  LaneD f = simd::select(t > v, t - simd::splat<LaneD>(1.0), t);
  f = simd::select(v >= lowest, f, lowest);
  if constexpr (Tiny) f = simd::select((v < LaneD{}) & (v >= simd::splat<LaneD>(-0x1p-54)), LaneD{}, f);
  return f;
}
// replCoord per lane.
WYQ_SIMD_INLINE LaneD replCoords(LaneD v, double hi) {
  const LaneD big = simd::splat<LaneD>(1.7976931348623157e308);
  v = simd::select((v >= simd::splat<LaneD>(2147483647.5)) & (v <= big), simd::splat<LaneD>(hi), v);
  return simd::select((v < simd::splat<LaneD>(-2147483648.5)) & (v >= -big), LaneD{}, v);
}
WYQ_SIMD_INLINE LaneI clampLanes(LaneI v, int32_t lo, int32_t hi) {
  const LaneI l = simd::splat<LaneI>(lo), h = simd::splat<LaneI>(hi);
  return simd::select(v < l, l, simd::select(v > h, h, v));
}
// Whether every byte offset r * step + c * pixBytes of the source (r, c within the limits, either sign of
// step) fits 31 bits.
inline bool offsetsFit31(int32_t srcStep, int32_t xLimit, int32_t yLimit, int32_t pixBytes) {
  const int64_t step = srcStep < 0 ? -int64_t{srcStep} : int64_t{srcStep};
  return step * yLimit + (int64_t{xLimit} + 1) * pixBytes <= INT32_MAX;
}

// ---- nearest kernels: every channel of a pixel from one address, elements moved as bits ----
enum Taps { kMem, kRepl, kConst };

template <class T, int C, int K>
void rowNNPoints(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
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

// The constant kernel's picks of a group in lanes: pickNearest of every lane as a double (the floor, one
// more from a fraction of one half up; -2^31 outside [-2^31 - 1/2, 2^31 - 1/2) and for NaN), for the
// kernel's test.
WYQ_SIMD_INLINE LaneI nearestLanes(const double* p) {
  constexpr int kHalf = kLanes / 2;
  LaneD v[2] = {simd::load<LaneD>(p), simd::load<LaneD>(p + kHalf)}, f[2];
  for (int h = 0; h < 2; ++h) {
    const LaneD t = simd::toDoubleLow<LaneD>(simd::truncToInt32Low(v[h]));
    const LaneD fl = simd::select(t > v[h], t - simd::splat<LaneD>(1.0), t);
    const LaneD r = simd::select(v[h] - fl >= simd::splat<LaneD>(0.5), fl + simd::splat<LaneD>(1.0), fl);
    const auto in = (v[h] >= simd::splat<LaneD>(-2147483648.5)) & (v[h] < simd::splat<LaneD>(2147483647.5));
    f[h] = simd::select(in, r, simd::splat<LaneD>(-2147483648.0));
  }
  return simd::truncToInt32(f[0], f[1]);
}

// The clamping kernels' pick of every lane, already clamped: clamp64(pickNearest(v), 0, limit) for the
// in-memory kernel and the same of replCoord(v) for the replicate kernel, as a double. Rounding half up
// is monotone and keeps 0 and limit, so clamping the coordinate first to [0, limit] and rounding then
// gives the clamped pick for every coordinate the pick takes in range; the ones it sends to -2^31 (whose
// clamp is 0) are set to 0 first: NaN, the infinities and (in-memory) the finite values from 2^31 - 1/2
// up (the replicate kernel takes those to limit, which the upper clamp gives); the finite ones below
// -2^31 - 1/2 reach 0 by the lower clamp either way. On [0, limit] (limit < 2^31) the floor, the fraction
// and the sum are exact, so the rounding mode plays no part.
template <int K>
WYQ_SIMD_INLINE LaneD clampedNearest(LaneD v, LaneD top) {
  if constexpr (K == kRepl) v = simd::select(v <= simd::splat<LaneD>(1.7976931348623157e308), v, LaneD{});
  else v = simd::select(v < simd::splat<LaneD>(2147483647.5), v, LaneD{});
  v = simd::minOf(simd::maxOf(v, LaneD{}), top);  // maxOf takes 0 for -inf
  LaneD f;
  if constexpr (simd::kHasRoundInstruction) f = simd::roundInstruction<simd::RoundDir::Down>(v);
  else f = simd::toDoubleLow<LaneD>(simd::truncToInt32Low(v));  // v >= 0: the truncation is the floor
  return simd::select(v - f >= simd::splat<LaneD>(0.5), f + simd::splat<LaneD>(1.0), f);
}

template <class T, int C, int K>
int32_t rowNNLanes(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys,
                   int32_t xLimit, int32_t yLimit, const T* border) {
  constexpr int32_t kPix = C * sizeof(T);
  if (n < kLanes || !offsetsFit31(srcStep, xLimit, yLimit, kPix)) return 0;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(src);
  int32_t i = 0;
  if constexpr (K != kConst) {
    // Offsets r * step + c * pixel formed in doubles: every term and the sum are integers of at most 31
    // bits (offsetsFit31), so exact, and the truncation returns them.
    constexpr int kHalf = kLanes / 2;
    const LaneD xTop = simd::splat<LaneD>(xLimit), yTop = simd::splat<LaneD>(yLimit);
    const LaneD stepD = simd::splat<LaneD>(srcStep), pixD = simd::splat<LaneD>(kPix);
    for (; i + kLanes <= n; i += kLanes) {
      LaneD off[2];
      for (int h = 0; h < 2; ++h) {
        const LaneD c = clampedNearest<K>(simd::load<LaneD>(xs + i + h * kHalf), xTop);
        const LaneD r = clampedNearest<K>(simd::load<LaneD>(ys + i + h * kHalf), yTop);
        off[h] = r * stepD + c * pixD;
      }
      // Pixels moved one by one: measured quicker than a gather, the AVX2 instruction included.
      const LaneI o = simd::truncToInt32(off[0], off[1]);
      for (int k = 0; k < kLanes; ++k, dst += C) __builtin_memcpy(dst, base + o[k], kPix);
    }
    return i;
  }
  const LaneI stepV = simd::splat<LaneI>(srcStep), pixV = simd::splat<LaneI>(kPix);
  const LaneI xL = simd::splat<LaneI>(xLimit), yL = simd::splat<LaneI>(yLimit);
  for (; i + kLanes <= n; i += kLanes) {
    const LaneI c = nearestLanes(xs + i), r = nearestLanes(ys + i);
    const LaneI off = clampLanes(r, 0, yLimit) * stepV + clampLanes(c, 0, xLimit) * pixV;
    const uint32_t inside = simd::signBits((c >= LaneI{}) & (c <= xL) & (r >= LaneI{}) & (r <= yL));
    for (int k = 0; k < kLanes; ++k, dst += C) {
      const void* p = inside >> k & 1 ? static_cast<const void*>(base + off[k]) : static_cast<const void*>(border);
      __builtin_memcpy(dst, p, kPix);
    }
  }
  return i;
}

template <class T, int C, int K>
void rowNN(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
           int32_t yLimit, const T* border) {
  const int32_t done = rowNNLanes<T, C, K>(src, srcStep, dst, n, xs, ys, xLimit, yLimit, border);
  rowNNPoints<T, C, K>(src, srcStep, dst + static_cast<intptr_t>(done) * C, n - done, xs + done, ys + done, xLimit,
                       yLimit, border);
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
void rowLPoints(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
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

// ---- the linear 8u kernel in lanes ----
// Groups of kLanes points through the operations of rowLPoints lane by lane: the picks of pickFloor formed
// as doubles (every pick is an exact double, kNoIndex -2^31 included), the fractions x - pick rounded to
// float in the current mode, the blend in single precision in the same order, the stores rounded in the
// current mode and saturated. A lane reads the two tap columns of a row as one pair a, a + 1 with a = the
// pick clamped to [0, xLimit - 1]; where the pick lies outside that (the replicate and constant kernels)
// both taps are the edge column of the pair, and the constant kernel then puts the border pixel in, by
// mask, wherever a tap's column or row lies outside the source. Rows are clamped the same way, so every
// address is inside the source whatever the coordinates.

// One axis of a group: the picks (clamped to [0, limit - 1] for the in-memory kernel, as rowLPoints does
// before it forms the fraction) as int32 lanes and the fractions as float lanes.
template <int K>
WYQ_SIMD_INLINE void axisLanes(const double* p, int32_t limit, LaneI& pick, LaneF& frac) {
  constexpr int kHalf = kLanes / 2;
  LaneD v[2] = {simd::load<LaneD>(p), simd::load<LaneD>(p + kHalf)}, f[2];
  for (int h = 0; h < 2; ++h) {
    if constexpr (K == kRepl) v[h] = replCoords(v[h], limit);
    f[h] = floorPicks<K != kMem>(v[h]);
    if constexpr (K == kMem) {
      const LaneD top = simd::splat<LaneD>(limit - 1);
      f[h] = simd::select(f[h] < LaneD{}, LaneD{}, f[h]);
      f[h] = simd::select(f[h] > top, top, f[h]);
    }
  }
  pick = simd::truncToInt32(f[0], f[1]);
  frac = simd::narrow(v[0] - f[0], v[1] - f[1]);
}
// The same axis of the in-memory and replicate kernels of 8u pixels in the x86-64 SSE4.2 build, in about
// half the operations (the floor by the rounding instruction, the clamps as minimum and maximum), for
// every group the row kernel takes. In-memory: the picks and fractions of axisLanes bit for bit (the floor
// wherever v < 2^31, which NaN fails; the rest pick -2^31, which clamps to 0, as a NaN floor or one below 0
// does under the maximum; +0 throughout for a zero pick). Replicate: where the pick lies left of the pair
// (below 0) or right of it (from limit up) both taps are the edge column and a finite fraction leaves that
// column as it is, so the coordinate is first held to [-1, limit]: inside, picks and fractions are
// axisLanes'; outside, the same taps, and a finite fraction there too. A coordinate that is not finite has
// no finite fraction in axisLanes (its pick -2^31 leaves it infinite or NaN), so every one of its results is
// NaN and stores 0: here its fraction is made NaN. The stored integers are the same; only the sign of a
// zero sum can differ, which the store takes to 0 either way.
#if defined(__SSE4_1__) && !defined(__AVX__) && defined(__x86_64__)
#define WYQ_PERSP_SHORT_AXES 1
#else
#define WYQ_PERSP_SHORT_AXES 0
#endif
template <class T, int K>
constexpr bool kShortAxes = WYQ_PERSP_SHORT_AXES && sizeof(T) == 1 && (K == kMem || K == kRepl);

template <int K>
WYQ_SIMD_INLINE void shortAxisLanes(const double* p, int32_t limit, LaneI& pick, LaneF& frac) {
  static_assert(WYQ_PERSP_SHORT_AXES && (K == kMem || K == kRepl), "the build and kernels it serves");
  constexpr int kHalf = kLanes / 2;
  const LaneD v[2] = {simd::load<LaneD>(p), simd::load<LaneD>(p + kHalf)};
  LaneD f[2], g[2];
  for (int h = 0; h < 2; ++h) {
    if constexpr (K == kMem) {
      LaneD fl = simd::roundInstruction<simd::RoundDir::Down>(v[h]);
      fl = simd::bitAnd(fl, simd::as<LaneD>(v[h] < simd::splat<LaneD>(2147483648.0)));
      fl = simd::minOf(simd::maxOf(fl, LaneD{}), simd::splat<LaneD>(limit - 1));
      f[h] = fl, g[h] = v[h] - fl;
    } else {
      const LaneD w = simd::minOf(simd::maxOf(v[h], simd::splat<LaneD>(-1.0)), simd::splat<LaneD>(limit));
      LaneD fl = simd::roundInstruction<simd::RoundDir::Down>(w);
      fl = simd::select((w < LaneD{}) & (w >= simd::splat<LaneD>(-0x1p-54)), LaneD{}, fl);
      const LaneD notFinite = simd::as<LaneD>((v[h] - v[h]) != LaneD{});
      f[h] = fl, g[h] = simd::bitOr(w - fl, notFinite);
    }
  }
  pick = simd::truncToInt32(f[0], f[1]);
  frac = simd::narrow(g[0], g[1]);
}
// The words of a pixel a lane: one for 8u (channel c in byte c) and the one-element layouts, one a
// channel for 32f of three and four channels.
template <class T, int C>
constexpr int kPixWords = kFloat<T> && C > 1 ? C : 1;
template <class T, int C>
struct PixLanes {
  LaneU w[kPixWords<T, C>];
};

// The pixel words of columns a and a + 1 of the rows at byte offsets row, a lane a pixel. 8u (channel c
// in byte c): one channel the four bytes from a - 2 (from a when a < 2; xLimit >= 4 keeps them in the row);
// three channels column a from the byte before it (from a itself at column 0), column a + 1 from the byte
// before it; four channels the eight bytes of the pair. One 16-bit channel: the four bytes of the pair;
// 32f: the 8, 24 or 32 bytes of the pair, as runs of two and four words.
template <class T, int C>
WYQ_SIMD_INLINE void pairLanes(const uint8_t* src, LaneI row, LaneI a, PixLanes<T, C>& firstPix,
                               PixLanes<T, C>& secondPix) {
  LaneU& first = firstPix.w[0];
  LaneU& second = secondPix.w[0];
  if constexpr (kPixWords<T, C> > 1) {
    const LaneI at = row + a * simd::splat<LaneI>(4 * C);
    LaneI w[4];
    simd::gatherRunBytes32<4>(src, at, w);
    for (int c = 0; c < C && c < 4; ++c) firstPix.w[c] = simd::as<LaneU>(w[c]);
    if constexpr (C == 4) {
      LaneI v[4];
      simd::gatherRunBytes32<4>(src, at + simd::splat<LaneI>(16), v);
      for (int c = 0; c < 4; ++c) secondPix.w[c] = simd::as<LaneU>(v[c]);
    } else {
      LaneI u[2];
      simd::gatherRunBytes32<2>(src, at + simd::splat<LaneI>(16), u);
      secondPix.w[0] = simd::as<LaneU>(w[3]), secondPix.w[1] = simd::as<LaneU>(u[0]), secondPix.w[2] = simd::as<LaneU>(u[1]);
    }
  } else if constexpr (sizeof(T) == 1 && C == 1) {
    const LaneI back = a >= simd::splat<LaneI>(2);
    const LaneU w = simd::as<LaneU>(simd::gatherBytes32(src, row + a + (back & simd::splat<LaneI>(-2))));
    first = simd::select(simd::as<LaneU>(back), w >> 16, w);
    second = first >> 8;
  } else if constexpr (C == 3) {
    const LaneI back = a >= simd::splat<LaneI>(1), a3 = a * simd::splat<LaneI>(3);
    const LaneU w0 = simd::as<LaneU>(simd::gatherBytes32(src, row + a3 + back));  // a true lane is -1
    first = simd::select(simd::as<LaneU>(back), w0 >> 8, w0);
    second = simd::as<LaneU>(simd::gatherBytes32(src, row + a3 + simd::splat<LaneI>(2))) >> 8;
  } else if constexpr (sizeof(T) == 2) {
    first = simd::as<LaneU>(simd::gatherBytes32(src, row + a * simd::splat<LaneI>(2)));
    second = first >> 16;
  } else {
    LaneI w[2];
    simd::gatherRunBytes32<2>(src, row + a * simd::splat<LaneI>(4), w);
    first = simd::as<LaneU>(w[0]), second = simd::as<LaneU>(w[1]);
  }
}
// Element c of the pixel words as the blend's operand: integers as int32 lanes, floats as they are.
template <class T>
WYQ_SIMD_INLINE auto elementLanes(LaneU w, int c) {
  if constexpr (sizeof(T) == 1) return simd::as<LaneI>((w >> (8 * c)) & simd::splat<LaneU>(255));
  else if constexpr (kFloat<T>) return simd::as<LaneF>(w);
  else if constexpr (kLo<T> < 0) return simd::as<LaneI>(w << 16) >> 16;
  else return simd::as<LaneI>(w & simd::splat<LaneU>(0xFFFF));
}

// The results of channel c of a group: storeOf lane by lane (the top from the top up, the bottom from the
// bottom down, the conversion in the current mode; NaN converts to the indefinite value, below the bottom,
// and the clamp takes it there). One-element pixels are stored at once, 8u channels of more gathered in
// out, a byte a channel, and stored by finishLanes.
template <class T, int C>
WYQ_SIMD_INLINE void storeLanes(T* dst, LaneF r, int c, LaneU& out, LaneF (&chans)[kPixWords<T, C>]) {
  if constexpr (kFloat<T> && C == 1) {
    simd::store(dst, r);
  } else if constexpr (kFloat<T>) {
    chans[c] = r;  // interleaved by finishLanes
  } else {
    const LaneF hi = simd::splat<LaneF>(static_cast<float>(kHi<T>)), lo = simd::splat<LaneF>(static_cast<float>(kLo<T>));
    const LaneI v = clampLanes(simd::toInt32(simd::select(r <= lo, lo, simd::select(r >= hi, hi, r))), kLo<T>, kHi<T>);
    if constexpr (sizeof(T) == 2) simd::storeNarrowSat<T>(dst, simd::Pack<LaneI, 1>{{v}});
    else if constexpr (C == 1) simd::storeNarrowSat<uint8_t, true>(dst, simd::Pack<LaneI, 1>{{v}});
    else out |= simd::as<LaneU>(v) << (8 * c);
  }
}
template <class T, int C>
WYQ_SIMD_INLINE void finishLanes(T* dst, LaneU out, const LaneF (&chans)[kPixWords<T, C>]) {
  if constexpr (sizeof(T) == 1 && C == 3) {
    simd::pack24(dst, out);
  } else if constexpr (sizeof(T) == 1 && C == 4) {
    simd::store(dst, out);
  } else if constexpr (kPixWords<T, C> > 1) {
    float lanes[C][kLanes];
    for (int c = 0; c < C; ++c) simd::store(lanes[c], chans[c]);
    for (int l = 0; l < kLanes; ++l)
      for (int c = 0; c < C; ++c) dst[l * C + c] = lanes[c][l];
  }
}

// The layouts the lanes serve: 8u of one, three and four channels, 16u and 16s of one, 32f of one, and of
// three and four where the build blends lanes in one instruction (without, SSSE3, the replicate rows of
// those ran at 0.72 to 0.83 times the point loop's speed).
template <class T, int C>
constexpr bool kLinearLanes = sizeof(T) == 1 || C == 1 || (kFloat<T> && simd::kHasLaneInserts);

// Whether rowLLanes serves a source: 8u rows of one channel at least five columns wide (the four-byte
// reads), others at least two, at least two rows, every byte offset from the origin within 31 bits.
template <class T, int C>
inline bool linearLanesFit(int32_t srcStep, int32_t xLimit, int32_t yLimit) {
  return xLimit >= (sizeof(T) == 1 && C == 1 ? 4 : 1) && yLimit >= 1 &&
         offsetsFit31(srcStep, xLimit, yLimit, C * static_cast<int32_t>(sizeof(T)));
}

// The whole groups of the run; returns the points done (a multiple of kLanes).
template <class T, int C, int K>
int32_t rowLLanes(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys,
                  int32_t xLimit, int32_t yLimit, const T* border) {
  static_assert(kLinearLanes<T, C>, "a served layout");
  if (n < kLanes || !linearLanesFit<T, C>(srcStep, xLimit, yLimit)) return 0;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(src);
  const LaneI stepV = simd::splat<LaneI>(srcStep), one = simd::splat<LaneI>(1), minus1 = simd::splat<LaneI>(-1);
  const LaneI xL = simd::splat<LaneI>(xLimit), yL = simd::splat<LaneI>(yLimit);
  // The border pixel as pixel words (one element a word for the wider types).
  constexpr int W = kPixWords<T, C>;
  PixLanes<T, C> borderV;
  for (int k = 0; k < W; ++k) {
    uint32_t bw = 0;
    if constexpr (K == kConst) {
      if constexpr (sizeof(T) == 1)
        for (int c = 0; c < C; ++c) bw |= uint32_t{border[c]} << (8 * c);
      else
        __builtin_memcpy(&bw, border + k, sizeof(T));
    }
    borderV.w[k] = simd::splat<LaneU>(bw);
  }
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes, dst += kLanes * C) {
    LaneI xi, yi;
    LaneF fx, fy;
    if constexpr (kShortAxes<T, K>) {
      shortAxisLanes<K>(xs + i, xLimit, xi, fx);
      shortAxisLanes<K>(ys + i, yLimit, yi, fy);
    } else {
      axisLanes<K>(xs + i, xLimit, xi, fx);
      axisLanes<K>(ys + i, yLimit, yi, fy);
    }
    LaneI a, top, bottom;
    if constexpr (K == kMem) {
      a = xi, top = yi * stepV, bottom = top + stepV;
    } else {
      a = clampLanes(xi, 0, xLimit - 1);
      top = clampLanes(yi, 0, yLimit) * stepV, bottom = (clampLanes(yi, -1, yLimit - 1) + one) * stepV;
    }
    PixLanes<T, C> p00, p10, p01, p11;
    pairLanes<T, C>(base, top, a, p00, p10);
    pairLanes<T, C>(base, bottom, a, p01, p11);
    for (int k = 0; k < W; ++k) {
      if constexpr (K != kMem) {
        // A pick beyond the pair's right column takes that column for both taps; one left of it the left one.
        const LaneU right = simd::as<LaneU>(xi >= xL), left = simd::as<LaneU>(xi < LaneI{});
        const LaneU t0 = simd::select(right, p10.w[k], p00.w[k]), t1 = simd::select(left, p00.w[k], p10.w[k]);
        const LaneU b0 = simd::select(right, p11.w[k], p01.w[k]), b1 = simd::select(left, p01.w[k], p11.w[k]);
        p00.w[k] = t0, p10.w[k] = t1, p01.w[k] = b0, p11.w[k] = b1;
      }
      if constexpr (K == kConst) {
        const LaneI cx0 = (xi >= LaneI{}) & (xi <= xL), cx1 = (xi >= minus1) & (xi < xL);
        const LaneI ry0 = (yi >= LaneI{}) & (yi <= yL), ry1 = (yi >= minus1) & (yi < yL);
        p00.w[k] = simd::select(simd::as<LaneU>(cx0 & ry0), p00.w[k], borderV.w[k]);
        p10.w[k] = simd::select(simd::as<LaneU>(cx1 & ry0), p10.w[k], borderV.w[k]);
        p01.w[k] = simd::select(simd::as<LaneU>(cx0 & ry1), p01.w[k], borderV.w[k]);
        p11.w[k] = simd::select(simd::as<LaneU>(cx1 & ry1), p11.w[k], borderV.w[k]);
      }
    }
    LaneU out{};
    LaneF chans[W];
    for (int c = 0; c < C; ++c) {
      const int k = W > 1 ? c : 0;
      const auto a0 = elementLanes<T>(p00.w[k], c), b0 = elementLanes<T>(p10.w[k], c);
      const auto a1 = elementLanes<T>(p01.w[k], c), b1 = elementLanes<T>(p11.w[k], c);
      LaneF t, u;
      if constexpr (kFloat<T>) {
        t = (b0 - a0) * fx + a0, u = (b1 - a1) * fx + a1;
      } else {
        t = simd::toFloat(b0 - a0) * fx + simd::toFloat(a0), u = simd::toFloat(b1 - a1) * fx + simd::toFloat(a1);
      }
      storeLanes<T, C>(dst, (u - t) * fy + t, c, out, chans);
    }
    finishLanes<T, C>(dst, out, chans);
  }
  return i;
}

// The served layouts take the lanes for their whole groups, the point loop for the rest.
template <class T, int C, int K>
void rowL(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLimit,
          int32_t yLimit, const T* border) {
  int32_t done = 0;
  if constexpr (kLinearLanes<T, C>) done = rowLLanes<T, C, K>(src, srcStep, dst, n, xs, ys, xLimit, yLimit, border);
  rowLPoints<T, C, K>(src, srcStep, dst + static_cast<intptr_t>(done) * C, n - done, xs + done, ys + done, xLimit,
                      yLimit, border);
}

// ---- cubic kernels ----
// The per-point helpers are forced inline: the row kernels run inside the walkers' block loop, whose size
// otherwise leaves them as calls a point.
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
WYQ_SIMD_INLINE void cubicWeights(const CubicCoefs& c, float t, float w[4]) {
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
WYQ_SIMD_INLINE float fSetIndexConst(int32_t high, int64_t taps[4], double x) {
  const int64_t b = pickFloor(x);
  for (int i = 0; i < 4; ++i) {
    const int64_t v = b - 1 + i;
    taps[i] = v < 0 || v > high ? int64_t{INT32_MAX} : v;
  }
  return static_cast<float>(x - static_cast<double>(b));
}
WYQ_SIMD_INLINE float fSetIndex(int32_t low, int32_t high, int64_t taps[4], double x) {
  const int64_t b = pickFloor(x);
  for (int i = 0; i < 4; ++i) {
    int64_t v = b - 1 + i;
    v = v < low ? low : v;
    taps[i] = v > high ? high : v;
  }
  return static_cast<float>(x - static_cast<double>(b));
}
WYQ_SIMD_INLINE float memIndex(int32_t low, int32_t high, int64_t taps[4], double x) {
  int64_t b = pickFloor(x);
  b = b < low + 1 ? low + 1 : b;
  b = b > high - 2 ? high - 2 : b;
  for (int i = 0; i < 4; ++i) taps[i] = b - 1 + i;
  return static_cast<float>(x - static_cast<double>(b));
}

template <class T, int C, int K>
void rowCPoints(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLow,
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

// ---- the in-memory cubic kernel in lanes ----
// Groups of kLanes points through rowCPoints' in-memory operations lane by lane: memIndex's pick (pickFloor
// as a double, raised to low + 1 and pulled back to high - 2) and fraction, cubicWeights with its flushes,
// each tap row's sum and the sum of the rows in their order, in single precision, stored as storeOf does.
// A lane reads a tap row's four pixels as one run: the four bytes of one 8u channel, the sixteen of four
// 8u channels or of one 32f channel, the eight of one 16-bit channel, sixteen bytes holding the twelve of
// three 8u channels (from the fourth byte before the run where the bounds allow, else from the run), the
// 48 or 64 of three or four 32f channels as runs of four words; every byte read lies within the kernel's
// bounds, which the caller keeps readable.
// Four 32f channels only with the gather instruction: in the 16-byte builds their lanes ran at 0.91 to 0.97
// times the point loop's speed on 64 x 64 images.
template <class T, int C>
constexpr bool kCubicLanes = C == 1 || (sizeof(T) == 1 && (C == 3 || C == 4)) ||
                             (kFloat<T> && (C == 3 || (C == 4 && simd::kHasGather)));

WYQ_SIMD_INLINE void memAxisLanes(const double* p, int32_t low, int32_t high, LaneI& first, LaneF& frac) {
  constexpr int kHalf = kLanes / 2;
  const LaneD v[2] = {simd::load<LaneD>(p), simd::load<LaneD>(p + kHalf)};
  const LaneD lo = simd::splat<LaneD>(low + 1), hi = simd::splat<LaneD>(high - 2);
  LaneD f[2];
  for (int h = 0; h < 2; ++h) {
    f[h] = floorPicks<false>(v[h]);
    f[h] = simd::select(f[h] < lo, lo, f[h]);
    f[h] = simd::select(f[h] > hi, hi, f[h]);
  }
  first = simd::truncToInt32(f[0], f[1]) - simd::splat<LaneI>(1);
  frac = simd::narrow(v[0] - f[0], v[1] - f[1]);
}
WYQ_SIMD_INLINE void cubicWeightLanes(const CubicCoefs& c, LaneF t, LaneF (&w)[4]) {
  const LaneF zero{};
  t = simd::select(simd::absBits(t) > simd::splat<LaneF>(1e-16f), t, zero);
  const LaneF a = simd::absBits(t);
  const LaneF t2 = simd::select(a > simd::splat<LaneF>(1e-8f), t * t, zero);
  const LaneF t3 = simd::select(a > simd::splat<LaneF>(4.6416e-6f), (t * t) * t, zero);
  LaneF k[9];
  for (int i = 0; i < 9; ++i) k[i] = simd::splat<LaneF>(c.k[i]);
  w[0] = ((k[3] - k[2] * t) + k[1] * t2) + k[0] * t3;
  w[1] = (k[5] * t2 + k[6]) + k[4] * t3;
  w[2] = ((k[2] * t + k[3]) - k[7] * t2) - k[4] * t3;
  w[3] = (-(k[0] * t3)) - k[8] * t2;
}
// The four taps of every channel of one tap row whose first pixel is at byte offset at, as floats:
// s[tap][channel]. Three 8u channels: back marks the lanes read from four bytes before the run.
template <class T, int C>
WYQ_SIMD_INLINE void tapRowLanes(const uint8_t* src, LaneI at, LaneI back, LaneF (&s)[4][C]) {
  if constexpr (sizeof(T) == 1 && C == 3) {
    LaneI q[4];
    simd::gatherRunBytes32<4>(src, at + (back & simd::splat<LaneI>(-4)), q);
    LaneU w[3];
    for (int k = 0; k < 3; ++k) w[k] = simd::as<LaneU>(simd::select(back, q[k + 1], q[k]));
    for (int j = 0; j < 4; ++j)
      for (int c = 0; c < 3; ++c) {
        const int m = 3 * j + c;
        s[j][c] = simd::toFloat(simd::as<LaneI>((w[m / 4] >> (8 * (m % 4))) & simd::splat<LaneU>(255)));
      }
  } else if constexpr (kFloat<T> && C > 1) {
    // Word m = C j + c of the run is tap j's channel c: run m / 4, word m % 4.
    LaneI q[C][4];
    for (int k = 0; k < C; ++k) simd::gatherRunBytes32<4>(src, at + simd::splat<LaneI>(16 * k), q[k]);
    for (int j = 0; j < 4; ++j)
      for (int c = 0; c < C; ++c) s[j][c] = simd::as<LaneF>(q[(C * j + c) / 4][(C * j + c) % 4]);
  } else if constexpr (sizeof(T) == 1 && C == 1) {
    const LaneU w = simd::as<LaneU>(simd::gatherBytes32(src, at));
    for (int j = 0; j < 4; ++j) s[j][0] = simd::toFloat(simd::as<LaneI>((w >> (8 * j)) & simd::splat<LaneU>(255)));
  } else if constexpr (sizeof(T) == 2) {
    LaneI q[2];
    simd::gatherRunBytes32<2>(src, at, q);
    for (int j = 0; j < 4; ++j) {
      const LaneU w = simd::as<LaneU>(q[j / 2]) >> (16 * (j % 2));
      s[j][0] = simd::toFloat(elementLanes<T>(w, 0));
    }
  } else {
    LaneI q[4];
    simd::gatherRunBytes32<4>(src, at, q);
    for (int j = 0; j < 4; ++j)
      for (int c = 0; c < C; ++c) {
        if constexpr (kFloat<T>) s[j][c] = simd::as<LaneF>(q[j]);
        else s[j][c] = simd::toFloat(elementLanes<T>(simd::as<LaneU>(q[j]), c));
      }
  }
}

// The whole groups of the run; returns the points done (a multiple of kLanes). Served when the bounds give
// four taps on both axes (seven columns for three 8u channels: a run that cannot start four bytes early
// can read four bytes past its end) and every byte offset of them from the origin fits 31 bits.
template <class T, int C>
int32_t rowCMemLanes(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLow,
                     int32_t xHigh, int32_t yLow, int32_t yHigh, const CubicCoefs& cf) {
  static_assert(kCubicLanes<T, C>, "a served layout");
  constexpr int32_t kPix = C * static_cast<int32_t>(sizeof(T));
  const int64_t step = srcStep < 0 ? -int64_t{srcStep} : int64_t{srcStep};
  const int64_t rowReach = imax64(-int64_t{yLow}, int64_t{yHigh}), colReach = imax64(-int64_t{xLow}, int64_t{xHigh}) + 1;
  const int32_t columns = sizeof(T) == 1 && C == 3 ? 6 : 3;
  if (n < kLanes || xHigh - xLow < columns || yHigh - yLow < 3 || step * rowReach + colReach * kPix > INT32_MAX)
    return 0;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(src);
  const LaneI stepV = simd::splat<LaneI>(srcStep), pixV = simd::splat<LaneI>(kPix);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes, dst += kLanes * C) {
    LaneI cx, cy;
    LaneF t, u;
    memAxisLanes(xs + i, xLow, xHigh, cx, t);
    memAxisLanes(ys + i, yLow, yHigh, cy, u);
    LaneF wx[4], wy[4];
    cubicWeightLanes(cf, t, wx);
    cubicWeightLanes(cf, u, wy);
    const LaneI at = cy * stepV + cx * pixV, back = cx >= simd::splat<LaneI>(xLow + 2);
    LaneF h[4][C];
    for (int r = 0; r < 4; ++r) {
      LaneF sv[4][C];
      tapRowLanes<T, C>(base, at + simd::splat<LaneI>(r) * stepV, back, sv);
      for (int c = 0; c < C; ++c) h[r][c] = ((sv[0][c] * wx[0] + sv[1][c] * wx[1]) + sv[2][c] * wx[2]) + sv[3][c] * wx[3];
    }
    LaneU out{};
    LaneF chans[kPixWords<T, C>];
    for (int c = 0; c < C; ++c)
      storeLanes<T, C>(dst, ((h[0][c] * wy[0] + h[1][c] * wy[1]) + h[2][c] * wy[2]) + h[3][c] * wy[3], c, out, chans);
    finishLanes<T, C>(dst, out, chans);
  }
  return i;
}

// The in-memory kernel of the served layouts takes the lanes for its whole groups, the point loop the rest.
template <class T, int C, int K>
void rowC(const T* src, int32_t srcStep, T* dst, int32_t n, const double* xs, const double* ys, int32_t xLow,
          int32_t xLimit, int32_t yLow, int32_t yLimit, const CubicCoefs& cf, const T* border) {
  int32_t done = 0;
  if constexpr (K == kMem && kCubicLanes<T, C>)
    done = rowCMemLanes<T, C>(src, srcStep, dst, n, xs, ys, xLow, xLimit, yLow, yLimit, cf);
  rowCPoints<T, C, K>(src, srcStep, dst + static_cast<intptr_t>(done) * C, n - done, xs + done, ys + done, xLow, xLimit,
                      yLow, yLimit, cf, border);
}

// ---- row walkers ----
inline int32_t imin(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t imax(int32_t a, int32_t b) { return a > b ? a : b; }

// The row terms of a walk: set for its first row, advanced once a row, written or not.
struct Walk {
  const double* M;
  int32_t colFirst, colLast;
  double rx = 0, ry = 0, rw = 0;
  void start(int32_t y) {
    const double d = y;
    rx = M[1] * d + M[2], ry = M[4] * d + M[5], rw = M[7] * d + M[8];
  }
  void next() { rx += M[1], ry += M[4], rw += M[7]; }
};

// The coordinates of a walk's runs, kGenRows rows at a time (the build's floating register of doubles, a
// row a lane) and kChunk points of every row per pass, into a block on the stack; each row's pieces take
// the slices of the block they cover. A row's points are one forward-difference chain from its first
// column a, as the row alone would give them: the x and y numerators and the denominator start at
// step * a + row term and only add their steps, and each point is one division and two products. Lanes
// are independent chains, so their add latencies overlap; the kernels are pointwise, so the slicing leaves
// every result as it is. Rows take the edge kernel on [0, left) and [left + inside, n), the inside kernel
// on [left, left + inside).
constexpr int kGenRows = simd::kFloatBytes / 8;
constexpr int32_t kChunk = 128;

template <class T, int C, class Edge, class In>
class Runs {
 public:
  Runs(Walk& w, Edge& edge, In& in) : w_(w), edge_(edge), in_(in) {}
  ~Runs() { flush(); }
  // The next row of the walk: n points from column a, d at the first one's pixel.
  void add(T* d, int32_t a, int32_t n, int32_t left, int32_t inside) {
    rows_[count_++] = Row{d, a, n, left, inside, w_.rx, w_.ry, w_.rw};
    w_.next();
    if (count_ == kGenRows) flush();
  }
  void flush() {
    if (count_ == 0) return;
    using D = simd::Vec<double, simd::kFloatBytes>;
    constexpr int R = kGenRows;
    const double* M = w_.M;
    // Lanes past the last row repeat row 0, so that every lane holds ordinary values.
    D xn, yn, dn;
    int32_t most = 0;
    for (int k = 0; k < R; ++k) {
      const Row& r = rows_[k < count_ ? k : 0];
      const double a = r.a;
      xn[k] = M[0] * a + r.rx, yn[k] = M[3] * a + r.ry, dn[k] = M[6] * a + r.rw;
      most = r.n > most ? r.n : most;
    }
    const D xs = simd::splat<D>(M[0]), ys = simd::splat<D>(M[3]), ws = simd::splat<D>(M[6]);
    const D one = simd::splat<D>(1.0);
    alignas(32) double X[R][kChunk], Y[R][kChunk];
    for (int32_t c0 = 0; c0 < most; c0 += kChunk) {
      const int32_t len = imin(kChunk, most - c0);
      // R points of every row per step, transposed so that each row's R points are stored together.
      for (int32_t i = 0; i < len; i += R) {
        D px[R], py[R];
        for (int s = 0; s < R; ++s) {
          const D q = one / dn;
          px[s] = xn * q, py[s] = yn * q;
          xn += xs, yn += ys, dn += ws;
        }
        if constexpr (R == 4) {
          simd::transposeLanes(px[0], px[1], px[2], px[3]);
          simd::transposeLanes(py[0], py[1], py[2], py[3]);
        } else {
          simd::transposeLanes(px[0], px[1]);
          simd::transposeLanes(py[0], py[1]);
        }
        for (int k = 0; k < R; ++k) simd::store(&X[k][i], px[k]), simd::store(&Y[k][i], py[k]);
      }
      for (int k = 0; k < count_; ++k) {
        const Row& r = rows_[k];
        const int32_t end = imin(r.n, c0 + len), cut[4] = {0, r.left, r.left + r.inside, r.n};
        for (int p = 0; p < 3; ++p) {
          const int32_t from = imax(cut[p], c0), to = imin(cut[p + 1], end);
          if (to <= from) continue;
          T* d = r.d + static_cast<intptr_t>(from) * C;
          if (p == 1) in_(d, to - from, &X[k][from - c0], &Y[k][from - c0]);
          else edge_(d, to - from, &X[k][from - c0], &Y[k][from - c0]);
        }
      }
    }
    count_ = 0;
  }

 private:
  struct Row {
    T* d;
    int32_t a, n, left, inside;
    double rx, ry, rw;
  };
  Walk& w_;
  Edge& edge_;
  In& in_;
  Row rows_[kGenRows];
  int count_ = 0;
};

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
  Runs<T, C, Edge, In> runs(w, edge, in);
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
    runs.add(dstRow + static_cast<intptr_t>(A) * C, A, W - A + 1, W - A + 1, 0);
  };
  for (; i < upper; ++i, dstRow = stepRow(dstRow, dstStep)) edgeRow();
  for (; i < mid; ++i, ++j, dstRow = stepRow(dstRow, dstStep)) {
    int32_t A, W;
    runOf(outer[i], A, W);
    const int32_t E = imin(inner[j].xLast, W), B = inner[j].xFirst > E ? W + 1 : imax(inner[j].xFirst, A);
    runs.add(dstRow + static_cast<intptr_t>(A) * C, A, W - A + 1, imax(B - A, 0), imax(E - B + 1, 0));
  }
  for (; i < rows; ++i, dstRow = stepRow(dstRow, dstStep)) edgeRow();
}

template <class T, int C, class Edge, class In>
void walkFull(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, int32_t innerFirst,
              int32_t innerLast, const WarpRowSpan* inner, Edge edge, In in) {
  const int32_t rows = rowLast - rowFirst + 1, n = w.colLast - w.colFirst + 1;
  if (rows <= 0) return;
  w.start(rowFirst);
  Runs<T, C, Edge, In> runs(w, edge, in);
  const int32_t upper = imax(imin(innerFirst - rowFirst, rows), 0), mid = imin(innerLast - rowFirst + 1, rows);
  int32_t i = 0, j = 0;
  auto edgeRow = [&]() { runs.add(dstRow + static_cast<intptr_t>(w.colFirst) * C, w.colFirst, n, n, 0); };
  for (; i < upper; ++i, dstRow = stepRow(dstRow, dstStep)) edgeRow();
  for (; i < mid; ++i, ++j, dstRow = stepRow(dstRow, dstStep)) {
    const int32_t E = imin(inner[j].xLast, w.colLast);
    const int32_t B = inner[j].xFirst > E ? w.colLast + 1 : imax(inner[j].xFirst, w.colFirst);
    runs.add(dstRow + static_cast<intptr_t>(w.colFirst) * C, w.colFirst, n, imax(B - w.colFirst, 0),
             imax(E - B + 1, 0));
  }
  for (; i < rows; ++i, dstRow = stepRow(dstRow, dstStep)) edgeRow();
}

// The in-memory walker: WarnQuadOutside when no pixel was written.
template <class T, int C, class In>
StatusCode walkMem(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, const WarpRowSpan* spans,
                   In in) {
  if (rowLast < rowFirst) return WarnQuadOutside;
  w.start(rowFirst);
  int64_t written = 0;
  {
    Runs<T, C, In, In> runs(w, in, in);
    for (int32_t i = 0; i <= rowLast - rowFirst; ++i, dstRow = stepRow(dstRow, dstStep)) {
      const int32_t A = imax(spans[i].xFirst, w.colFirst), W = imin(spans[i].xLast, w.colLast), n = W - A + 1;
      runs.add(dstRow + static_cast<intptr_t>(A) * C, A, n, 0, n);
      written += n > 0 ? n : 0;
    }
  }
  return written == 0 ? WarnQuadOutside : StatusOk;
}

template <class T, int C, class K>
void walkNonConvex(Walk& w, T* dstRow, int32_t dstStep, int32_t rowFirst, int32_t rowLast, const WarpRowSpan* spans,
                   K kernel) {
  if (rowLast < rowFirst) return;
  w.start(rowFirst);
  Runs<T, C, K, K> runs(w, kernel, kernel);
  for (int32_t i = 0; i <= rowLast - rowFirst; ++i, dstRow = stepRow(dstRow, dstStep)) {
    const int32_t W = imin(spans[i].xLast, w.colLast);
    const int32_t A = spans[i].xFirst > W ? w.colLast + 1 : imax(spans[i].xFirst, w.colFirst);
    runs.add(dstRow + static_cast<intptr_t>(A) * C, A, W - A + 1, W - A + 1, 0);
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
  (void)buffer;  // the walkers generate their coordinates in blocks on the stack (Runs)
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
  Walk w{s->dstToSrc, xOff, colLast};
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
