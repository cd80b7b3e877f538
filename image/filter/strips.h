// What the bordered window families (box filter, window sums) share: the border word, the extended source
// that a border word defines, and the one running-sum engine that walks it.
//
// The extended source. The known block is the region widened, on each side whose bit is set, by the
// pixels a window reaches there (ay rows above, by below, ax columns left, bx right), read from memory.
// Outside it, replicate takes the nearest pixel of the block, mirror reflects about the block's edge
// without repeating it (back and forth for any width: offset r = j mod 2(n - 1), r or 2(n - 1) - r), and
// constant takes the caller's value; rows and columns each on their own.
//
// The engine builds each extended row once into a ring of mh + 1 rows in the work buffer (the row plus
// its made-up columns), keeps exact column sums over the mh ring rows and slides a window sum along every
// output row. A bottom row that is made up comes from the ring row it copies, so in place the image row
// an output replaces has always been read before: the ring holds every row the remaining outputs need.
// Only a region no taller than the mask, in place and with a made-up bottom, holds its outputs in the
// buffer until the end (a reflection can then reach any row).
#ifndef WYQ_IMAGE_FILTER_STRIPS_H
#define WYQ_IMAGE_FILTER_STRIPS_H

#include <math.h>
#include <string.h>

#include "image/image.h"
#include "simd/running_sum.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace strips {

// Whether a border word is one the bordered families take: exactly 0xF0, or kind 1, 3 or 6 with any side
// bits; above 255 never.
inline bool validBorder(uint32_t b) {
  if (b > 255) return false;
  if (b == 0xF0) return true;
  const uint32_t k = b & 0xF;
  return k == BorderRepl || k == BorderMirr || k == BorderConst;
}

struct Geometry {
  intptr_t roiW, roiH, mw, mh, ax, ay, bx, by, extW;
  int kind;
  bool inT, inB, inL, inR;
  intptr_t top, bottom, left, right;  // the known block in region coordinates, [top, bottom) x [left, right)
};

inline Geometry geometry(int32_t roiW, int32_t roiH, int32_t mw, int32_t mh, uint32_t border) {
  Geometry g;
  g.roiW = roiW, g.roiH = roiH, g.mw = mw, g.mh = mh;
  g.ax = (mw - 1) >> 1, g.ay = (mh - 1) >> 1;
  g.bx = mw - 1 - g.ax, g.by = mh - 1 - g.ay;
  g.extW = static_cast<intptr_t>(roiW) + mw - 1;
  g.kind = static_cast<int>(border & 0xF);
  g.inT = border & 0x10, g.inB = border & 0x20, g.inL = border & 0x40, g.inR = border & 0x80;
  g.top = g.inT ? -g.ay : 0, g.bottom = g.inB ? roiH + g.by : roiH;
  g.left = g.inL ? -g.ax : 0, g.right = g.inR ? roiW + g.bx : roiW;
  return g;
}

constexpr intptr_t kConstLine = INTPTR_MIN;

// The known line (row or column index) that extended position e takes, or kConstLine.
inline intptr_t mapLine(intptr_t e, intptr_t lo, intptr_t hi, int kind) {
  if (e >= lo && e < hi) return e;
  if (kind == BorderConst) return kConstLine;
  if (kind == BorderRepl) return e < lo ? lo : hi - 1;
  const intptr_t n = hi - lo;
  if (n == 1) return lo;
  const intptr_t p = 2 * (n - 1);
  intptr_t r = (e - lo) % p;
  if (r < 0) r += p;
  return lo + (r < n ? r : p - r);
}

// Extended row: extW pixels from region column -ax, made from the region row at `row` (column 0).
template <class T, int CH>
void extendRow(const T* row, T* line, const Geometry& g, const T* value) {
  memcpy(line + (g.left + g.ax) * CH, row + g.left * CH, static_cast<size_t>(g.right - g.left) * CH * sizeof(T));
  auto fill = [&](intptr_t c) {
    const intptr_t m = mapLine(c - g.ax, g.left, g.right, g.kind);
    const T* s = m == kConstLine ? value : row + m * CH;
    for (int k = 0; k < CH; ++k) line[c * CH + k] = s[k];
  };
  for (intptr_t c = 0; c < g.left + g.ax; ++c) fill(c);
  for (intptr_t c = g.right + g.ax; c < g.extW; ++c) fill(c);
}

// A pixel's three or four double sums side by side, their float outputs, and lane masks.
typedef double D4 __attribute__((vector_size(32)));
typedef float F4 __attribute__((vector_size(16)));
typedef int64_t L4 __attribute__((vector_size(32)));

// Whether every one of v[0 .. n) is finite (its magnitude below infinity, false for a NaN), a register
// at a time.
inline bool allFinite(const double* v, intptr_t n) {
  using D = simd::VD;
  constexpr intptr_t k = simd::Lanes<D>::kN;
  const D inf = simd::splat<D>(__builtin_inf());
  uint32_t bad = 0;
  intptr_t i = 0;
  for (; i + k <= n; i += k) bad |= simd::signBits(simd::absBits(simd::load<D>(v + i)) < inf) ^ simd::allLanes(k);
  for (; i < n; ++i) bad |= isfinite(v[i]) ? 0u : 1u;
  return bad == 0;
}

template <class A>
inline bool finiteSum(A v) {
  if constexpr (sizeof(A) == 8 && static_cast<A>(0.5) != 0) return isfinite(v);
  else return true;
}

inline uint8_t* alignUp(uint8_t* p, size_t a) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + (a - 1)) & ~static_cast<uintptr_t>(a - 1));
}

// The column sums' step cs[i] = prev[i] + (en[i] - lv[i]) for float rows into double sums (prev may be
// cs), a register of columns at a time while every leaving value of the register is finite; returns the
// columns done (the rest, and a register holding a non-finite value, are left to the scalar loop, which
// re-forms such sums). Each lane is the scalar step's operations, so the sums are the same bits.
template <class T, class A>
inline intptr_t columnStep(A* cs, const A* prev, const T* en, const T* lv, intptr_t n) {
  if constexpr (std::is_same_v<T, float> && std::is_same_v<A, double>) {
    using V = simd::VF;
    using D = simd::VD;
    constexpr intptr_t k = simd::Lanes<V>::kN, h = simd::Lanes<D>::kN;
    intptr_t i = 0;
    for (; i + k <= n; i += k) {
      const V l = simd::load<V>(lv + i);
      // Finite exactly when |l| is below infinity (false for a NaN).
      if (simd::signBits(simd::absBits(l) < simd::splat<V>(__builtin_inff())) != simd::allLanes(k)) break;
      D l0, l1, e0, e1;
      simd::widen(l, l0, l1);
      simd::widen(simd::load<V>(en + i), e0, e1);
      simd::store(cs + i, simd::load<D>(prev + i) + (e0 - l0));
      simd::store(cs + i + h, simd::load<D>(prev + i + h) + (e1 - l1));
    }
    return i;
  } else {
    (void)cs, (void)prev, (void)en, (void)lv, (void)n;
    return 0;
  }
}

// The rows of exact 32-bit sums whose finishing has a vector form (Fin::kVector) and that filter every
// sample, a register of outputs at a time. Integer sums are exact in any order, so any way of forming a
// window sum gives the running sums' values; the vector finish is the scalar one's operations per lane.
template <class A, class Fin, int CH, int NF>
constexpr bool kVectorRows = std::is_same_v<A, int32_t> && NF == CH && Fin::kVector;
// Masks up to this width add their column sums directly; wider ones slide the sums along the row.
constexpr intptr_t kMaxDirectMask = 6;

// out[j] = fin(sum of sums[j + i * CH], i < mw) for j < n, 16 outputs per step (a whole 16-byte store
// of 8-bit outputs); outputs narrower than the sums are clamped by fin, so the saturating packs store them
// unchanged. Up to kMaxDirectMask columns each register adds its mw column sums; beyond, the register
// continues the previous one: S_j = S_(j-CH) + sums[j + (mw-1) CH] - sums[j - CH], the differences summed
// per channel inside the register (runningSumStride) and carried from the previous register's sums, so
// the cost does not grow with mw. Every S_j is a window sum, which fits 32 bits: no lane wraps at the end.
template <int CH, class O, class Fin>
inline void vectorRow(const int32_t* sums, O* out, intptr_t n, intptr_t mw, const Fin& fin) {
  using I = simd::VS32;
  using R = decltype(fin.vec(I{}));  // the finished lanes: integers to narrow, or 32-bit outputs
  constexpr int L = simd::Lanes<I>::kN, K = 16 / L;
  auto windowSum = [&](intptr_t j) {
    I S = simd::load<I>(sums + j);
    for (intptr_t i = 1; i < mw; ++i) S += simd::load<I>(sums + j + i * CH);
    return S;
  };
  auto store = [&](intptr_t j, const simd::Pack<R, K>& v) {
    if constexpr (sizeof(O) == 4) {
      for (int k = 0; k < K; ++k) simd::store(out + j + k * L, v.v[k]);
    } else {
      simd::storeNarrowSat<O>(out + j, v);
    }
  };
  intptr_t j = 0;
  if (mw <= kMaxDirectMask) {
    for (; j + 16 <= n; j += 16) {
      simd::Pack<R, K> v;
      for (int k = 0; k < K; ++k) v.v[k] = fin.vec(windowSum(j + k * L));
      store(j, v);
    }
  } else if (j + 16 <= n) {
    const intptr_t ahead = (mw - 1) * CH;
    I S = windowSum(0);
    for (;;) {
      simd::Pack<R, K> v;
      v.v[0] = fin.vec(S);
      for (int k = 1; k < K; ++k) {
        const intptr_t i = j + k * L;
        S = simd::runningSumStride<CH>(simd::load<I>(sums + i + ahead) - simd::load<I>(sums + i - CH)) +
            simd::carryStride<CH>(S);
        v.v[k] = fin.vec(S);
      }
      store(j, v);
      j += 16;
      if (j + 16 > n) break;
      S = simd::runningSumStride<CH>(simd::load<I>(sums + j + ahead) - simd::load<I>(sums + j - CH)) +
          simd::carryStride<CH>(S);
    }
  }
  // The tail: a channel's first sum directly, then each from the one before it (same values).
  int32_t last[CH] = {};
  for (intptr_t t = 0; j < n; ++j, ++t) {
    int32_t S;
    if (t < CH || mw <= kMaxDirectMask) {
      S = sums[j];
      for (intptr_t i = 1; i < mw; ++i) S += sums[j + i * CH];
    } else {
      // Entering minus leaving first: a column sum difference, so no partial result leaves 32 bits.
      S = last[t % CH] + (sums[j + (mw - 1) * CH] - sums[j - CH]);
    }
    last[t % CH] = S;
    out[j] = fin(S);
  }
}

// Rows whose one-channel double sums slide side by side (see run).
constexpr intptr_t kGroupRows = 4;

// out[j][x] = fin(S_j(x)) for the four rows j of column sums s[j] and x < w (double sums; no other type
// comes here): S_j(0) the first mw sums left to right, S_j(x + 1) = S_j(x) + (s[j][x + mw] - s[j][x]),
// the leaving sums untested. Returns the mask of the rows whose last sum is not finite, which the caller
// does again with the tests.
template <class A, class O, class Fin>
inline unsigned slideRows(const A* const* s, O* const* out, intptr_t w, intptr_t mw, const Fin& fin) {
  const A *s0 = s[0], *s1 = s[1], *s2 = s[2], *s3 = s[3];
  O *o0 = out[0], *o1 = out[1], *o2 = out[2], *o3 = out[3];
  A v0 = s0[0], v1 = s1[0], v2 = s2[0], v3 = s3[0];
  for (intptr_t i = 1; i < mw; ++i) {
    v0 += s0[i];
    v1 += s1[i];
    v2 += s2[i];
    v3 += s3[i];
  }
  for (intptr_t x = 0; x + 1 < w; ++x) {
    o0[x] = fin(v0);
    o1[x] = fin(v1);
    o2[x] = fin(v2);
    o3[x] = fin(v3);
    v0 += s0[x + mw] - s0[x];
    v1 += s1[x + mw] - s1[x];
    v2 += s2[x + mw] - s2[x];
    v3 += s3[x + mw] - s3[x];
  }
  o0[w - 1] = fin(v0);
  o1[w - 1] = fin(v1);
  o2[w - 1] = fin(v2);
  o3[w - 1] = fin(v3);
  return (finiteSum(v0) ? 0u : 1u) | (finiteSum(v1) ? 0u : 2u) | (finiteSum(v2) ? 0u : 4u) | (finiteSum(v3) ? 0u : 8u);
}

// Runs the engine over the region: T the source sample, CH samples per pixel, NF the filtered ones (3 of
// an AC4 pixel), A the accumulator (exact integers, or double for 32f), O the output sample, and fin(S)
// the output of a window sum S (for double sums fin.quad(D4) also: fin of each lane). Column sums are kept for all CH samples (an AC4 alpha sum is never used).
// buffer: the caller's work buffer, at least the size its query gives for this region and mask (end:
// where that size ends); hold: the area of the buffer a held output fits in (only read when the engine
// holds outputs).
template <class T, int CH, int NF, class A, class O, class Fin>
void run(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const Geometry& g, const T* value,
         uint8_t* buffer, const uint8_t* end, uint8_t* hold, bool inPlace, Fin fin) {
  const intptr_t W = g.extW, rowElems = W * CH, mh = g.mh, mw = g.mw;
  A* cs = reinterpret_cast<A*>(alignUp(buffer, alignof(A)));
  T* ring = reinterpret_cast<T*>(alignUp(reinterpret_cast<uint8_t*>(cs + (mh > 1 ? rowElems : 0)), alignof(T)));
  const intptr_t slots = mh > 1 ? mh + 1 : 1;
  const bool held = inPlace && !g.inB && g.roiH <= mh && mh > 1;
  uint8_t* out = held ? alignUp(hold, alignof(O)) : dst;
  const intptr_t outStep = held ? g.roiW * CH * static_cast<intptr_t>(sizeof(O)) : dstStep;
  auto slot = [&](intptr_t e) { return ring + ((e + g.ay) % slots) * rowElems; };
  auto imageRow = [&](intptr_t m) { return reinterpret_cast<const T*>(rowAt(src, srcStep, m)); };
  // The extended row at position e into its slot; a made-up bottom row in place copies its ring row.
  auto fetch = [&](intptr_t e) {
    T* d = slot(e);
    const intptr_t m = mapLine(e, g.top, g.bottom, g.kind);
    if (m == kConstLine) {
      for (intptr_t c = 0; c < W; ++c)
        for (int k = 0; k < CH; ++k) d[c * CH + k] = value[k];
    } else if (m != e && e >= g.bottom && inPlace && !held) {
      memcpy(d, slot(m), static_cast<size_t>(rowElems) * sizeof(T));
    } else {
      extendRow<T, CH>(imageRow(m), d, g, value);
    }
  };
  auto emitRow = [&](intptr_t y, const A* sums) {
    O* o = reinterpret_cast<O*>(rowAt(out, outStep, y));
    if constexpr (kVectorRows<A, Fin, CH, NF>) {
      vectorRow<CH, O>(sums, o, g.roiW * CH, mw, fin);
      return;
    }
    // Three or four double sums of a pixel side by side in one vector: each lane takes its channel's
    // steps (the first window summed left to right, then S += entering - leaving, re-formed from its
    // members after a non-finite leaving value), so every channel keeps the one-channel sums' order and
    // bits; the C3 form's fourth lane stays 0. The channels' first sums run side by side too: as four
    // serial chains one after another they took about a fifth of a 64-pixel row under a 15-column mask.
    if constexpr (std::is_same_v<A, double> && NF == CH && CH >= 3) {
      auto pixel = [&](const A* p) { return D4{p[0], p[1], p[2], CH == 4 ? p[CH - 1] : 0.0}; };
      D4 v = pixel(sums);
      for (intptr_t i = 1; i < mw; ++i) v += pixel(sums + i * CH);
      intptr_t x = 0;
      // A row of finite column sums (the usual one) needs no leaving-value tests: its pixels but the
      // last two take whole four-sample loads and stores (a C3 load's fourth sample, the next pixel's
      // first, is cleared; a C3 store's fourth, the next pixel's first output, is written over next),
      // and the means float(S) x r of a pixel are one conversion and one product, lane by lane.
      if (allFinite(sums, (g.roiW + mw - 1) * CH)) {
        const L4 keep = {-1, -1, -1, CH == 4 ? -1 : 0};
        for (; x + 2 < g.roiW; ++x) {
          const F4 m = fin.quad(v);
          memcpy(o + x * CH, &m, sizeof m);
          D4 lv, en;
          memcpy(&lv, sums + x * CH, sizeof lv);
          memcpy(&en, sums + (x + mw) * CH, sizeof en);
          v += reinterpret_cast<D4>(reinterpret_cast<L4>(en - lv) & keep);
        }
      }
      for (;; ++x) {
        for (int k = 0; k < NF; ++k) o[x * CH + k] = fin(v[k]);
        if (x + 1 == g.roiW) break;
        const A* l = sums + x * CH;
        const A* e = sums + (x + mw) * CH;
        const D4 lv = {l[0], l[1], l[2], CH == 4 ? l[CH - 1] : 0.0};
        const D4 en = {e[0], e[1], e[2], CH == 4 ? e[CH - 1] : 0.0};
        if (finiteSum(l[0]) & finiteSum(l[1]) & finiteSum(l[2]) & finiteSum(l[CH - 1])) {
          v += en - lv;
          continue;
        }
        // Lanes changed one by one through a copy: an element store into v itself kept v in memory on
        // every pixel, a store-to-load delay on the chain.
        A a[4];
        memcpy(a, &v, sizeof a);
        for (int k = 0; k < NF; ++k) {
          if (!finiteSum(lv[k])) {
            A s = sums[(x + 1) * CH + k];
            for (intptr_t i = 2; i <= mw; ++i) s += sums[(x + i) * CH + k];
            a[k] = s;
          } else {
            a[k] += en[k] - lv[k];
          }
        }
        memcpy(&v, a, sizeof a);
      }
      return;
    }
    A S[NF];
    for (int k = 0; k < NF; ++k) {
      A s = sums[k];
      for (intptr_t i = 1; i < mw; ++i) s += sums[i * CH + k];
      S[k] = s;
    }
    // One channel of double sums: the same steps first without the leaving values' tests, so that the
    // chain of additions is all the loop waits on. A non-finite column sum makes the running sum
    // non-finite from the window it enters on (its first window, for the first mw), and it stays so (a
    // finite step leaves an infinity or a NaN as it is, opposite infinities give a NaN; finite float sums
    // never reach the double range's end): a finite last sum proves every step was the tested loop's, and
    // otherwise the row is done again by it.
    if constexpr (std::is_same_v<A, double> && CH == 1) {
      A v = S[0];
      for (intptr_t x = 0; x + 1 < g.roiW; ++x) {
        o[x] = fin(v);
        v += sums[x + mw] - sums[x];
      }
      o[g.roiW - 1] = fin(v);
      if (finiteSum(v)) return;
    }
    for (intptr_t x = 0; x < g.roiW; ++x) {
      for (int k = 0; k < NF; ++k) o[x * CH + k] = fin(S[k]);
      if (x + 1 == g.roiW) break;
      for (int k = 0; k < NF; ++k) {
        const A leave = sums[x * CH + k];
        if (!finiteSum(leave)) {
          A s = sums[(x + 1) * CH + k];
          for (intptr_t i = 2; i <= mw; ++i) s += sums[(x + i) * CH + k];
          S[k] = s;
        } else {
          S[k] += sums[(x + mw) * CH + k] - leave;
        }
      }
    }
  };
  if (mh == 1) {
    // One row per output row: the window sums slide along the extended row itself.
    T* r = ring;
    for (intptr_t y = 0; y < g.roiH; ++y) {
      extendRow<T, CH>(imageRow(mapLine(y, g.top, g.bottom, g.kind)), r, g, value);
      O* o = reinterpret_cast<O*>(rowAt(out, outStep, y));
      A S[NF];
      for (int k = 0; k < NF; ++k) {
        A s = static_cast<A>(r[k]);
        for (intptr_t i = 1; i < mw; ++i) s += static_cast<A>(r[i * CH + k]);
        S[k] = s;
      }
      for (intptr_t x = 0; x < g.roiW; ++x) {
        for (int k = 0; k < NF; ++k) o[x * CH + k] = fin(S[k]);
        if (x + 1 == g.roiW) break;
        for (int k = 0; k < NF; ++k) {
          const A leave = static_cast<A>(r[x * CH + k]);
          if (!finiteSum(leave)) {
            A s = static_cast<A>(r[(x + 1) * CH + k]);
            for (intptr_t i = 2; i <= mw; ++i) s += static_cast<A>(r[(x + i) * CH + k]);
            S[k] = s;
          } else {
            S[k] += static_cast<A>(r[(x + mw) * CH + k]) - leave;
          }
        }
      }
    }
    return;
  }
  for (intptr_t e = -g.ay; e <= g.by; ++e) fetch(e);
  // The first column sums, a ring row at a time: each sum still adds its rows top to bottom, and the
  // slot of a row (a division) is found once per row rather than once per sample.
  {
    const T* r = slot(-g.ay);
    for (intptr_t i = 0; i < rowElems; ++i) cs[i] = static_cast<A>(r[i]);
  }
  for (intptr_t j = 1; j < mh; ++j) {
    const T* r = slot(j - g.ay);
    for (intptr_t i = 0; i < rowElems; ++i) cs[i] += static_cast<A>(r[i]);
  }
  // The column sums of output row y into to, from those of row y - 1 in from (which may be to).
  auto advance = [&](intptr_t y, const A* from, A* to) {
    const intptr_t enter = y + g.by, leave = y - 1 - g.ay;
    fetch(enter);
    const T* en = slot(enter);
    const T* lv = slot(leave);
    for (intptr_t i = columnStep<T, A>(to, from, en, lv, rowElems); i < rowElems; ++i) {
      const A l = static_cast<A>(lv[i]);
      if (!finiteSum(l)) {
        A s = static_cast<A>(slot(y - g.ay)[i]);
        for (intptr_t j = 1; j < mh; ++j) s += static_cast<A>(slot(y - g.ay + j)[i]);
        to[i] = s;
      } else {
        to[i] = from[i] + (static_cast<A>(en[i]) - l);
      }
    }
  };
  // One channel of double sums slides each row's window sum in one chain of additions, which the rows
  // waited on one after another (an addition's latency per output). Four rows' chains run side by side
  // instead: the column sums of a group's first three rows go to three rows of the buffer past the ring
  // (where the buffer holds them), the fourth's to cs, each made from the row before, and the four rows'
  // outputs then go out together. Each chain is the single row's (first sum left to right, then S +=
  // entering - leaving), and a row whose last sum is not finite is done again alone by emitRow: the same
  // bits as one row at a time. In place, a group's outputs replace image rows above every row its
  // entering rows read.
  A* keep = nullptr;
  (void)end;
  if constexpr (std::is_same_v<A, double> && CH == 1) {
    uint8_t* k = alignUp(reinterpret_cast<uint8_t*>(ring + slots * rowElems), alignof(A));
    if (!held && g.roiH >= kGroupRows && end - k >= static_cast<intptr_t>((kGroupRows - 1) * rowElems * sizeof(A)))
      keep = reinterpret_cast<A*>(k);
  }
  if (!keep) {
    emitRow(0, cs);
    for (intptr_t y = 1; y < g.roiH; ++y) {
      advance(y, cs, cs);
      emitRow(y, cs);
    }
  } else {
    A* rows[kGroupRows];
    for (intptr_t j = 0; j + 1 < kGroupRows; ++j) rows[j] = keep + j * rowElems;
    rows[kGroupRows - 1] = cs;
    intptr_t y0 = 0;
    for (; y0 + kGroupRows <= g.roiH; y0 += kGroupRows) {
      for (intptr_t j = 0; j < kGroupRows; ++j) {
        A* const from = rows[j > 0 ? j - 1 : kGroupRows - 1];
        if (y0 + j > 0) advance(y0 + j, from, rows[j]);
        else memcpy(rows[0], cs, static_cast<size_t>(rowElems) * sizeof(A));  // row 0's, made in cs
      }
      O* outs[kGroupRows];
      for (intptr_t j = 0; j < kGroupRows; ++j) outs[j] = reinterpret_cast<O*>(rowAt(out, outStep, y0 + j));
      const unsigned redo = slideRows(rows, outs, g.roiW, mw, fin);
      for (intptr_t j = 0; j < kGroupRows; ++j)
        if (redo >> j & 1) emitRow(y0 + j, rows[j]);
    }
    for (; y0 < g.roiH; ++y0) {
      advance(y0, cs, cs);
      emitRow(y0, cs);
    }
  }
  if (held) {
    for (intptr_t y = 0; y < g.roiH; ++y) {
      const O* h = reinterpret_cast<const O*>(rowAt(out, outStep, y));
      O* d = reinterpret_cast<O*>(rowAt(dst, dstStep, y));
      for (intptr_t x = 0; x < g.roiW; ++x)
        for (int k = 0; k < NF; ++k) d[x * CH + k] = h[x * CH + k];
    }
  }
}

}  // namespace strips
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
