// Super-sampling (area-averaging) resize: the period tables, the accumulator layout of a tile and the
// table-driven kernels every ratio runs.
//
// A tile is reduced one vertical period at a time: the source rows of the period are added, weighted by
// their row overlaps, into one single-precision accumulator row per destination row, then each row is
// reduced horizontally by the column overlaps and multiplied by the scale that turns the area sums into
// means. Every pixel uses the taps of its position in the period whatever tile it falls in, so any tiling
// of a destination gives the one-tile image.
#ifndef WYQ_IMAGE_RESIZE_SUPER_H
#define WYQ_IMAGE_RESIZE_SUPER_H

#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {

// One period of a reduced axis (srcPeriod > dstPeriod >= 1, taps from superTaps): per destination pixel
// `taps` source indices relative to the period, non-decreasing, and the overlaps in source pixels; fillers
// carry weight 0 and repeat the last index.
void ownSuperKernel(int32_t srcPeriod, int32_t dstPeriod, uint32_t taps, int32_t* index, float* weights);
StatusCode owniResizeSuperInit(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                               int32_t dataType, int32_t tag, void* pSpec);

// One destination row of 8u 2 x 2 means, C = 1 .. 4 channels: n elements from the 2 n bytes of source rows
// r0 and r1, each its channel's four samples' sum s over 4, to the nearest with ties to even, or (TiesUp)
// as (s + 2) >> 2. Only those bytes are read. (The 14-bit linear resize's 2:1 path takes the latter.)
template <int C, bool TiesUp>
void quadMeanRow8u(const uint8_t* r0, const uint8_t* r1, uint8_t* drow, size_t n);
// quadMeanRow8u (ties to even) for `rows` destination rows at dstStep from the source rows r0 and r1, each
// advanced by srcStep per destination row.
template <int C>
void quadMeanRows8u(const uint8_t* r0, const uint8_t* r1, intptr_t srcStep, uint8_t* drow, intptr_t dstStep,
                    size_t n, uint32_t rows);

namespace super {

// How the column products of one pixel are added: C1 sums even and odd taps apart (left to right for
// exactly four taps), the height-preserving C1 pass uses the even-odd split for every tap count, three and
// four channels add strictly left to right.
enum class Sum { OneChannel, EvenOdd, LeftToRight };

template <class T>
inline float widen(T v) { return static_cast<float>(v); }

template <class T>
inline T store(float v) {
  if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
    return v;
  } else {
    // The float-to-int conversion of the current rounding mode; NaN and out-of-range give the lowest
    // int32 and so the lower bound.
    const int32_t r = simd::toInt32(v);
    constexpr int32_t lo = static_cast<T>(-1) < 0 ? -32768 : 0;
    constexpr int32_t hi = sizeof(T) == 1 ? 255 : static_cast<T>(-1) < 0 ? 32767 : 65535;
    return static_cast<T>(r < lo ? lo : r > hi ? hi : r);
  }
}

// Float lanes of the integer registers' width, so that the widening of 8- and 16-bit elements stays in
// one register per lane group in every build.
using VW = simd::Vec<float, simd::kIntBytes>;

template <class T>
WYQ_SIMD_INLINE VW rowLanes(const T* s) {
  if constexpr (sizeof(T) == 4) return simd::load<VW>(s);
  else return simd::toFloat(simd::loadWiden<simd::Vec<int32_t, simd::kIntBytes>, T>(s));
}

// One accumulator row from M source rows: x = 0 (or the row's stored sums where Fresh is false), then
// for each source row in order x + s where its weight is 1 (bit i of Unit) and s w + x elsewhere. M and
// Unit fixed at compile time keep the taps' sums in registers without a test per tap; M = 0 runs any
// count m of taps.
// The count of taps of weight 1 that open a fixed tap set.
constexpr uint32_t leadingUnits(uint32_t m, uint32_t unit) {
  uint32_t k = 0;
  while (k < m && ((unit >> k) & 1) != 0) ++k;
  return k;
}

template <class T, uint32_t M, uint32_t Unit, bool Fresh>
void vsumRow(float* __restrict a, const T* const* s, const float* w, uint32_t m, size_t count) {
  constexpr size_t L = simd::Lanes<VW>::kN;
  // Integer samples whose row sum opens with K >= 2 taps of weight 1: 0 + s0 + ... + s(K-1) in floats is
  // exact (at most 8 samples of magnitude below 2^16), so it is the integer sum converted once.
  constexpr uint32_t K = Fresh && M != 0 && static_cast<T>(0.5f) == 0 ? leadingUnits(M, Unit) : 0;
  constexpr bool kOpen = Fresh && M != 0 && K < 2 && static_cast<T>(0.5f) == 0;
  const uint32_t taps = M != 0 ? M : m;
  auto unit = [&](uint32_t i) { return M != 0 ? ((Unit >> i) & 1) != 0 : w[i] == 1.0f; };
  size_t j = 0;
  for (; j + L <= count; j += L) {
    VW x;
    uint32_t i = 0;
    if constexpr (K >= 2) {
      using VI = simd::Vec<int32_t, simd::kIntBytes>;
      VI n = simd::loadWiden<VI, T>(s[0] + j);
      for (i = 1; i < K; ++i) n = n + simd::loadWiden<VI, T>(s[i] + j);
      x = simd::toFloat(n);
    } else if constexpr (kOpen) {
      // 0 + s or 0 + s w of an integer sample s and a weight above 0 is that term itself: it is never -0.
      x = (Unit & 1) != 0 ? rowLanes(s[0] + j) : rowLanes(s[0] + j) * simd::splat<VW>(w[0]);
      i = 1;
    } else {
      x = Fresh ? VW{} : simd::load<VW>(a + j);
    }
    for (; i < taps; ++i)
      x = unit(i) ? x + rowLanes(s[i] + j) : rowLanes(s[i] + j) * simd::splat<VW>(w[i]) + x;
    simd::store(a + j, x);
  }
  for (; j < count; ++j) {
    float x = Fresh ? 0.0f : a[j];
    for (uint32_t i = 0; i < taps; ++i) x = unit(i) ? x + widen(s[i][j]) : widen(s[i][j]) * w[i] + x;
    a[j] = x;
  }
}

template <class T, uint32_t M, uint32_t U = 0>
WYQ_SIMD_INLINE bool vsumFixed(uint32_t m, uint32_t unit, float* a, const T* const* s, const float* w, size_t count) {
  if constexpr (U < (1u << M)) {
    if (m == M && unit == U) {
      vsumRow<T, M, U, true>(a, s, w, m, count);
      return true;
    }
    return vsumFixed<T, M, U + 1>(m, unit, a, s, w, count);
  } else {
    return false;
  }
}

// Two accumulator rows of integer samples whose taps are (1, c) on source rows s0, s1 and (c, 1) on s1, s2
// (the rows of 3:2): the first row's 0 + s0 + s1 c is s1 c + s0 and the second's 0 + s1 c + s2
// is s1 c + s2 (0 + s0 and 0 + s1 c are those terms, never -0), so s1 is read, converted and multiplied
// once for both.
template <class T>
void vsumShared(float* __restrict a0, float* __restrict a1, const T* s0, const T* s1, const T* s2, float c,
                size_t count) {
  constexpr size_t L = simd::Lanes<VW>::kN;
  const VW cv = simd::splat<VW>(c);
  size_t j = 0;
  for (; j + L <= count; j += L) {
    const VW p = rowLanes(s1 + j) * cv;
    simd::store(a0 + j, p + rowLanes(s0 + j));
    simd::store(a1 + j, p + rowLanes(s2 + j));
  }
  for (; j < count; ++j) {
    const float p = widen(s1[j]) * c;
    a0[j] = p + widen(s0[j]);
    a1[j] = p + widen(s2[j]);
  }
}

// The row taps [first, end) of one vertical period (tv per accumulator row, first and end multiples of
// tv) summed into the accumulator rows; row 0 belongs to the first tap's destination row. Each element is
// 0 plus its taps in order, a zero weight skipping its source row unread, a weight of 1 adding unchanged;
// the sum stays in a register over (up to eight of) a row's taps and is stored once. `period` is the
// period's first source row at the tile's first column; offsets are formed at pointer width so that
// sources past 2 GiB are addressed correctly.
template <class T>
void vsum(const uint8_t* period, intptr_t srcStep, size_t count, int32_t tv, uint32_t first, uint32_t end,
          const int32_t* rowOff, const float* rowW, float* const* accRows) {
  constexpr uint32_t kMaxTaps = 8;  // taps held at once; a row with more is summed in several passes
  const uint32_t t = static_cast<uint32_t>(tv);
  if constexpr (static_cast<T>(0.5f) == 0) {
    // Two rows (1, c) and (c, 1) whose c-weighted source row is the same (any further taps of weight 0).
    if (end - first == 2 * t && t >= 2) {
      const int32_t* o = rowOff + first;
      const float* w = rowW + first;
      bool shared = w[0] == 1.0f && w[1] > 0.0f && w[1] < 1.0f && w[t] == w[1] && w[t + 1] == 1.0f &&
                    o[t] == o[1];
      for (uint32_t k = 2; shared && k < t; ++k) shared = w[k] == 0.0f && w[t + k] == 0.0f;
      if (shared) {
        const auto row = [&](int32_t i) { return reinterpret_cast<const T*>(period + static_cast<intptr_t>(i) * srcStep); };
        vsumShared<T>(accRows[0], accRows[1], row(o[0]), row(o[1]), row(o[t + 1]), w[1], count);
        return;
      }
    }
  }
  for (uint32_t r = first; r < end; r += t) {
    float* a = accRows[(r - first) / t];
    for (uint32_t k0 = r; k0 < r + t; k0 += kMaxTaps) {
      const uint32_t k1 = r + t - k0 < kMaxTaps ? r + t : k0 + kMaxTaps;
      const T* s[kMaxTaps];
      float w[kMaxTaps];
      uint32_t m = 0, unit = 0;
      for (uint32_t k = k0; k < k1; ++k) {
        if (rowW[k] == 0.0f) continue;
        s[m] = reinterpret_cast<const T*>(period + static_cast<intptr_t>(rowOff[k]) * srcStep);
        unit |= (rowW[k] == 1.0f ? 1u : 0u) << m;
        w[m++] = rowW[k];
      }
      // The first pass starts from 0, later ones from the stored sums.
      if (k0 != r) vsumRow<T, 0, 0, false>(a, s, w, m, count);
      else if (!vsumFixed<T, 1>(m, unit, a, s, w, count) && !vsumFixed<T, 2>(m, unit, a, s, w, count) &&
               !vsumFixed<T, 3>(m, unit, a, s, w, count) && !vsumFixed<T, 4>(m, unit, a, s, w, count))
        vsumRow<T, 0, 0, true>(a, s, w, m, count);
    }
  }
}

// n scaled sums to elements of T: the conversion of store() a register at a time (the packs saturate as
// the clamp does, and the conversion's 0x80000000 for NaN and out-of-range sums gives the lower bound).
template <class T>
void storeRow(const float* f, T* d, size_t n) {
  size_t j = 0;
  if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
    for (; j < n; ++j) d[j] = f[j];
  } else {
    using VW = simd::Vec<float, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int L = simd::Lanes<VW>::kN;
    constexpr int K = 16 / (L * static_cast<int>(sizeof(T))) > 0 ? 16 / (L * static_cast<int>(sizeof(T))) : 1;
    for (; j + K * L <= n; j += K * L) {
      simd::Pack<VI, K> x;
      for (int k = 0; k < K; ++k) x.v[k] = simd::toInt32(simd::load<VW>(f + j + k * L));
      simd::storeNarrowSat<T>(d + j, x);
    }
    for (; j < n; ++j) d[j] = store<T>(f[j]);
  }
}

// The sum of a pixel's products p(0) .. p(t - 1) by rule R, for floats or float registers alike: from 0
// left to right; one channel's four taps left to right; else the even and the odd taps apart from 0, then
// the two sums and the last tap of an odd count.
template <Sum R, class V, class P>
WYQ_SIMD_INLINE V tapSum(uint32_t t, P p) {
  if (R == Sum::LeftToRight) {
    V sum{};
    for (uint32_t k = 0; k < t; ++k) sum = sum + p(k);
    return sum;
  }
  if (R == Sum::OneChannel && t == 4) return ((p(0) + p(1)) + p(2)) + p(3);
  V e{}, o{};
  for (uint32_t k = 0; k < t / 2; ++k) {
    e = e + p(2 * k);
    o = o + p(2 * k + 1);
  }
  V sum = e + o;
  if (t & 1) sum = sum + p(t - 1);
  return sum;
}

template <int C, Sum R>
inline void pixelSums(const float* acc, intptr_t base, const int32_t* off, const float* wt, uint32_t t, float* s) {
  for (int ch = 0; ch < C; ++ch)
    s[ch] = tapSum<R, float>(t, [&](uint32_t k) { return acc[(base + off[k]) * C + ch] * wt[k]; });
}

// Geometry of one tile as the kernel reads it.
struct Geometry {
  const uint8_t* src;  // source pixel (A, srcY0)
  intptr_t srcStep;
  uint32_t srcY0;      // first source row the tile reads
  uint32_t A, S;       // first source column and column count
  uint8_t* dst;
  intptr_t dstStep;
  uint32_t X0, Y0, W, H;
  uint32_t nv, hv, tv, n, h, t;
  float scale;
  const int32_t *rowOff, *colOff;
  const float *rowW, *colW;
  float* acc;
  float* const* accRows;
  intptr_t accLen;
  // Floats of each accumulator row (its padded length, at least S C; 0 where unknown): what a kernel may
  // load from a row, though only the first S C are sums.
  intptr_t rowLen = 0;
};

// The period tables of both axes into g (the tap counts from superTaps).
inline void setAxes(Geometry& g, const ResizeAxis& ax, const ResizeAxis& ay) {
  g.nv = static_cast<uint32_t>(ay.dstPeriod);
  g.hv = static_cast<uint32_t>(ay.srcPeriod);
  g.tv = static_cast<uint32_t>(superTaps(ay));
  g.n = static_cast<uint32_t>(ax.dstPeriod);
  g.h = static_cast<uint32_t>(ax.srcPeriod);
  g.t = static_cast<uint32_t>(superTaps(ax));
  g.rowOff = ay.firstIndex;
  g.colOff = ax.firstIndex;
  g.rowW = ay.weights32f;
  g.colW = ax.weights32f;
}

// Pixels j0 .. j1 - 1 of the period whose first column is `base` (relative to the accumulator row's
// first element, so negative for a partial first period), driven by the column tables.
template <class T, int C, Sum R>
inline T* tablePixels(const Geometry& g, const float* a, uint32_t j0, uint32_t j1, intptr_t base, T* d) {
  if constexpr (C == 4) {
    // A pixel's four channels in the lanes of one 16-byte register: each lane takes the scalar sum's
    // operations in its order, and the conversion and packs clamp as store() does.
    using V4 = simd::Vec<float, 16>;
    using I4 = simd::Vec<int32_t, 16>;
    const V4 sc = simd::splat<V4>(g.scale);
    for (uint32_t j = j0; j < j1; ++j, d += 4) {
      const int32_t* off = g.colOff + j * g.t;
      const float* wt = g.colW + j * g.t;
      const V4 s = tapSum<R, V4>(g.t, [&](uint32_t k) {
                     return simd::load<V4>(a + (base + off[k]) * 4) * simd::splat<V4>(wt[k]);
                   }) * sc;
      if constexpr (sizeof(T) == 4 && static_cast<T>(0.5f) != 0) {
        simd::store(d, s);
      } else {
        simd::Pack<I4, 1> x;
        x.v[0] = simd::toInt32(s);
        simd::storeNarrowSat<T>(d, x);
      }
    }
    return d;
  }
  for (uint32_t j = j0; j < j1; ++j) {
    float s[C];
    pixelSums<C, R>(a, base, g.colOff + j * g.t, g.colW + j * g.t, g.t, s);
    for (int ch = 0; ch < C; ++ch) d[ch] = store<T>(s[ch] * g.scale);
    d += C;
  }
  return d;
}

// The whole horizontal periods of a row by the tables: `count` periods from the one at `base`. One
// channel, where the build gathers and a period has at least a register's pixels and at most 256 of up
// to four taps: lanes of neighbouring pixels, each tap's indices and weights read from tables transposed
// once per tile, every lane taking the scalar pixel's operations. With 32-byte integer registers a lane
// group's tap elements come from the few registers that hold them (lane permutations and selects) where
// at most kMaxWindow registers cover every group's tap, else (and in the other gathering builds) they are
// gathered.
template <class T, int C, Sum R>
struct TableRow {
  using VF = simd::VF;
  using VI = simd::Vec<int32_t, sizeof(VF)>;
  static constexpr uint32_t L = simd::Lanes<VF>::kN, kMaxPeriod = 256, kMaxTaps = 4, kMaxWindow = 4;
  static constexpr bool kLanes = C == 1 && simd::kHasGather;
  static constexpr bool kPermute = kLanes && simd::kIntBytes == 32 && sizeof(VF) == 32;
  struct Tables {
    alignas(32) int32_t off[kMaxTaps][kMaxPeriod];
    alignas(32) float w[kMaxTaps][kMaxPeriod];
    // Permutations: lane m of the group at pixel j (a multiple of L), tap k, takes element
    // lo[k][j / L] + rel[k][j + m] of the period, rel below `windows` L.
    alignas(32) int32_t rel[kPermute ? kMaxTaps : 1][kPermute ? kMaxPeriod : 1];
    int32_t lo[kPermute ? kMaxTaps : 1][kPermute ? kMaxPeriod / L : 1];
    // The most elements past the period's first that group j / L's windows load (integer samples).
    int32_t ends[kPermute && static_cast<T>(0.5f) == 0 ? kMaxPeriod / L : 1];
  };
  struct Empty {};
  std::conditional_t<kLanes, Tables, Empty> tab;
  bool lanes = false;
  uint32_t windows = 0;  // registers a tap's window loads; 0 where the permutations are not taken
  intptr_t reach = 0;    // the most elements past a period's first that a window loads

  explicit TableRow(const Geometry& g) {
    if constexpr (kLanes) {
      lanes = g.n >= L && g.n <= kMaxPeriod && g.t <= kMaxTaps;
      for (uint32_t j = 0; lanes && j < g.n; ++j)
        for (uint32_t k = 0; k < g.t; ++k) tab.off[k][j] = g.colOff[j * g.t + k], tab.w[k][j] = g.colW[j * g.t + k];
      if constexpr (kPermute) {
        uint32_t most = 0;
        for (uint32_t j = 0; lanes && j + L <= g.n; j += L) {
          for (uint32_t k = 0; k < g.t; ++k) {
            int32_t lo = tab.off[k][j], hi = lo;
            for (uint32_t m = 1; m < L; ++m) {
              lo = tab.off[k][j + m] < lo ? tab.off[k][j + m] : lo;
              hi = tab.off[k][j + m] > hi ? tab.off[k][j + m] : hi;
            }
            tab.lo[k][j / L] = lo;
            for (uint32_t m = 0; m < L; ++m) tab.rel[k][j + m] = tab.off[k][j + m] - lo;
            const uint32_t wn = static_cast<uint32_t>(hi - lo) / L + 1;
            most = wn > most ? wn : most;
          }
        }
        if (lanes && most <= kMaxWindow) {
          windows = most;
          if constexpr (static_cast<T>(0.5f) == 0) {
            // Each group's end too, for the periods that only some groups' windows fit.
            for (uint32_t j = 0; j + L <= g.n; j += L) {
              int32_t groupEnd = 0;
              for (uint32_t k = 0; k < g.t; ++k) {
                const int32_t end = tab.lo[k][j / L] + static_cast<int32_t>(most * L);
                groupEnd = end > groupEnd ? end : groupEnd;
              }
              tab.ends[j / L] = groupEnd;
              reach = groupEnd > reach ? groupEnd : reach;
            }
          } else {
            // Floats keep this loop as it was: the other one moved the compiler's order of commuting
            // operands in the float row sums built with it, and so which NaN's payload a sum keeps.
            for (uint32_t j = 0; j + L <= g.n; j += L)
              for (uint32_t k = 0; k < g.t; ++k) {
                const intptr_t end = tab.lo[k][j / L] + static_cast<intptr_t>(most * L);
                reach = end > reach ? end : reach;
              }
          }
        }
      }
    }
  }

  // The lane groups of one period from the W registers at each group's lowest tap element, as far as
  // the groups' windows stay within the `room` elements loadable from the period's first (Checked), or
  // all of them (the caller has found that `reach` fits): the pixels done, a multiple of L.
  template <uint32_t W, bool Checked>
  uint32_t permuted(const Geometry& g, const float* pa, VF sc, float* f, intptr_t room) const {
    uint32_t j = 0;
    if constexpr (kPermute) {
      for (; j + L <= g.n && (!Checked || tab.ends[j / L] <= room); j += L) {
        const VF s = tapSum<R, VF>(g.t, [&](uint32_t k) {
          const float* w = pa + tab.lo[k][j / L];
          const VI rel = simd::load<VI>(tab.rel[k] + j), lane = rel & static_cast<int32_t>(L - 1);
          VF x = simd::permuteLanes(simd::load<VF>(w), lane);
          for (uint32_t i = 1; i < W; ++i)
            x = simd::select(rel >= static_cast<int32_t>(i * L), simd::permuteLanes(simd::load<VF>(w + i * L), lane), x);
          return x * simd::load<VF>(tab.w[k] + j);
        });
        simd::store(f + j, s * sc);
      }
    }
    return j;
  }

  // permuted() for the groups that fit `room`, out of line so that the periods every window fits keep
  // the code they had.
  [[gnu::noinline]] uint32_t fitting(const Geometry& g, const float* pa, VF sc, float* f, intptr_t room) const {
    return windows == 1 ? permuted<1, true>(g, pa, sc, f, room)
           : windows == 2 ? permuted<2, true>(g, pa, sc, f, room)
           : windows == 3 ? permuted<3, true>(g, pa, sc, f, room)
                          : permuted<4, true>(g, pa, sc, f, room);
  }

  T* whole(const Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) const {
    if constexpr (kLanes) {
      if (lanes) {
        float f[kMaxPeriod];
        const VF sc = simd::splat<VF>(g.scale);
        for (uint32_t q = 0; q < count; ++q, base += g.h, d += g.n) {
          uint32_t j = 0;
          if (windows != 0 && base + reach <= g.rowLen) {
            const float* pa = a + base;
            j = windows == 1 ? permuted<1, false>(g, pa, sc, f, 0)
                : windows == 2 ? permuted<2, false>(g, pa, sc, f, 0)
                : windows == 3 ? permuted<3, false>(g, pa, sc, f, 0)
                               : permuted<4, false>(g, pa, sc, f, 0);
          } else {
            // A period whose last groups' windows would pass the padded row (the last period of a row,
            // as the one period of 64 columns to 51): the groups whose windows fit take the
            // permutations, the rest are gathered; either gives a lane the same value. Integer samples
            // only: where two products of a float sum are NaN the result's payload is the addition's
            // first operand's, and the compiler may order the commuting operands of the two forms
            // otherwise, so a float period keeps the gathers it always took.
            if constexpr (static_cast<T>(0.5f) == 0) {
              if (windows != 0 && g.rowLen > base) j = fitting(g, a + base, sc, f, g.rowLen - base);
            }
            const VI b = simd::splat<VI>(static_cast<int32_t>(base));
            for (; j + L <= g.n; j += L) {
              const VF s = tapSum<R, VF>(g.t, [&](uint32_t k) {
                return simd::gather(a, simd::load<VI>(tab.off[k] + j) + b) * simd::load<VF>(tab.w[k] + j);
              });
              simd::store(f + j, s * sc);
            }
          }
          for (; j < g.n; ++j)
            f[j] = tapSum<R, float>(g.t, [&](uint32_t k) { return a[base + tab.off[k][j]] * tab.w[k][j]; }) * g.scale;
          storeRow<T>(f, d, g.n);
        }
        return d;
      }
    }
    if constexpr (C == 1 && !kLanes && static_cast<T>(0.5f) == 0) {
      if (g.n <= kMaxPeriod) {
        switch (g.t) {
          case 2: return periods<2>(g, a, base, count, d);
          case 3: return periods<3>(g, a, base, count, d);
          case 4: return periods<4>(g, a, base, count, d);
          default: break;
        }
      }
    }
    for (uint32_t k = 0; k < count; ++k, base += g.h) d = tablePixels<T, C, R>(g, a, 0, g.n, base, d);
    return d;
  }

  // One channel of integer samples in the builds without gathers: the table-driven pixels' sums with the
  // tap count fixed at compile time, a period's scaled sums converted by storeRow (store()'s conversion a
  // register at a time). (In the gathering builds the few rows the lanes decline keep the pixels: there
  // this form measured 0.98-0.99 of the old one on the lanes' own rows, by their code's placement.) Not
  // for 32f: where two products of a sum are NaN the result's payload is that of the addition's first
  // operand, and the compiler may order the commuting operands of this form's unrolled sums otherwise
  // than the pixels' loop, so the payloads could differ from the pixels'; integer samples never form NaN.
  template <uint32_t TT>
  [[gnu::noinline]] static T* periods(const Geometry& g, const float* a, intptr_t base, uint32_t count, T* d) {
    float f[kMaxPeriod];
    const int32_t* const off = g.colOff;
    const float* const wt = g.colW;
    const float scale = g.scale;
    const uint32_t n = g.n;
    for (uint32_t q = 0; q < count; ++q, base += g.h, d += n) {
      const float* pa = a + base;
      for (uint32_t j = 0; j < n; ++j)
        f[j] = tapSum<R, float>(TT, [&](uint32_t k) { return pa[off[j * TT + k]] * wt[j * TT + k]; }) * scale;
      storeRow<T>(f, d, n);
    }
    return d;
  }
};

// A tile's source columns [A, w) as the row kernels walk them: the partial period [A, v) that holds the
// tile's first pixel (phase x0 on), the whole periods [v, B), and the partial period [B, w) that ends
// with phase xe (1 .. n).
struct ColumnSplit {
  uint32_t w, v, B, x0, xe;
  explicit ColumnSplit(const Geometry& g) {
    w = g.A + g.S;
    const uint32_t up = (g.A + g.h - 1) / g.h * g.h;
    v = w < up ? w : up;
    const uint32_t down = w / g.h * g.h;
    B = v > down ? v : down;
    x0 = g.X0 % g.n;
    xe = (g.X0 + g.W) % g.n;
    if (xe == 0) xe = g.n;
  }
};

// The source rows of destination row y of the tile whose row weight (from `weight`, the row tables' or
// their integer form) is not 0, in table order, and those weights: the rows' count.
template <class W>
inline uint32_t weightedRows(const Geometry& g, uint32_t y, const W* weight, const uint8_t** s, W* w) {
  const uint32_t F = y % g.nv;
  const uint8_t* period =
      g.src + (static_cast<intptr_t>(y / g.nv) * static_cast<intptr_t>(g.hv) - static_cast<intptr_t>(g.srcY0)) *
                  g.srcStep;
  uint32_t m = 0;
  for (uint32_t k = F * g.tv; k < (F + 1) * g.tv; ++k) {
    if (weight[k] == 0) continue;
    s[m] = period + static_cast<intptr_t>(g.rowOff[k]) * g.srcStep;
    w[m++] = weight[k];
  }
  return m;
}

// The vertical walk and the horizontal reduction every kernel shares; Row, made once per tile from the
// geometry (so that what it derives from the tables is not redone per row), reduces the whole horizontal
// periods of a row (the partial ones at either end always take the table-driven pixels, which a Row must
// match bit for bit). A 1:1 column axis (n = h = 1) stores each accumulator element scaled, which is what
// one tap of weight 1 per pixel gives.
template <class T, int C, Sum R, class Row = TableRow<T, C, R>>
void reduce(const Geometry& g) {
  const uint32_t yEnd = g.Y0 + g.H;
  const size_t count = static_cast<size_t>(g.S) * C;
  const uint8_t* period =
      g.src + (static_cast<intptr_t>(g.Y0 / g.nv) * static_cast<intptr_t>(g.hv) - static_cast<intptr_t>(g.srcY0)) * g.srcStep;
  uint8_t* drow = g.dst;
  const ColumnSplit cs(g);
  const uint32_t w = cs.w, v = cs.v, B = cs.B, x0 = cs.x0, xe = cs.xe;
  const Row row(g);
  // vsum writes each row's first S C elements; the padding after them, which vector loads may take in
  // but never use, is cleared once.
  if (g.rowLen > static_cast<intptr_t>(count))
    for (intptr_t r = 0; r + g.rowLen <= g.accLen; r += g.rowLen)
      for (intptr_t i = static_cast<intptr_t>(count); i < g.rowLen; ++i) g.acc[r + i] = 0.0f;
  for (uint32_t y = g.Y0; y < yEnd;) {
    const uint32_t F = y % g.nv, next = y + g.nv - F;
    const uint32_t G = yEnd < next ? yEnd % g.nv : g.nv;
    vsum<T>(period, g.srcStep, count, static_cast<int32_t>(g.tv), g.tv * F, g.tv * G, g.rowOff, g.rowW, g.accRows);
    for (uint32_t i = 0; i < G - F; ++i, drow += g.dstStep) {
      const float* a = g.accRows[i];
      T* d = reinterpret_cast<T*>(drow);
      if (g.n == 1 && g.h == 1) {
        for (size_t j = 0; j < count; ++j) d[j] = store<T>(a[j] * g.scale);
        continue;
      }
      if (g.A < v) d = tablePixels<T, C, R>(g, a, x0, v < w ? g.n : xe, -static_cast<intptr_t>(g.A % g.h), d);
      if (v < B) d = row.whole(g, a, static_cast<intptr_t>(v - g.A), (B - v) / g.h, d);
      if (B < w) tablePixels<T, C, R>(g, a, 0, xe, static_cast<intptr_t>(B - g.A), d);
    }
    period += static_cast<intptr_t>(g.hv) * g.srcStep;
    y = next;
  }
}

// The kernel of the tile: a fixed-ratio one where the ratio has one, else the table-driven one. Defined,
// with the fixed-ratio kernels, in super_fixed.h.
template <class T, int C, Sum R>
void dispatch(const Geometry& g);

}  // namespace super

// One super-sampling tile (already clipped by the entry): 0, or the copy's status when neither axis
// changes.
template <class T, int C>
StatusCode owniResizeSuper(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, const Tile& tile,
                           const void* pSpec, void* pBuffer);

}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
