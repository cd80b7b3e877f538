// The maximum/minimum driver and its workers, one template over the element type (8u, 16u, 16s, 32f) and
// the operation; the channel count is a run-time tap stride (a row of w pixels is w x ch independent values
// whose window taps lie ch values apart, so channels never mix).
//
// The driver supplies the pixels outside the region: the sides the border word declares readable are read
// from memory, the others are synthesised (replicate, mirror back and forth, constant). A full-rectangle
// mask runs in one pass over the extended rows, each made once (a row copied and bordered only where a
// side is synthesised). Any other mask works on bordered blocks in the work buffer: a region narrower or
// lower than the mask whole, else top and bottom strips, then the middle rows as the source's interior
// with side strips (wide regions) or as stripes of bordered rows. Every destination pixel is written once,
// from its own window.
//
// Workers. The separable path (full rectangle): each extended row's horizontal extreme goes into a ring of
// mh rows, and a destination row folds its window's ring rows from the top row down (oldest slot first),
// so a 32f result depends only on its window. Integer rows and columns, whose extreme does not depend on
// the order, and 32f ones without NaNs (whose fold is then associative) also take long windows in fewer
// steps (integers by doubling, 32f by windows of windows) and two destination rows per shared column
// fold; 8u and 16-bit rows of 9 to 15 taps fold their windows doubled across 16-byte registers (slideRow), 8u
// rows of 5 taps across registers of either width (slideRow5), and the 3 x 3 rectangle makes each
// destination row in one pass over the row below it (separable3x3). The masked
// path folds the members row by row, left to right. The 32f fold keeps the running value r against the
// next value v when r > v (maximum) or r < v (minimum), which is the MAXPS/MINPS rule; the masked path
// starts at -inf (+inf), which is the same as starting from the first member.
#ifndef WYQ_VISION_MORPH_DRIVER_H
#define WYQ_VISION_MORPH_DRIVER_H

#include <stdint.h>
#include <string.h>

#include <limits>

#include "simd/simd.h"
#include "image/filter/rank/minmax_tall.h"
#include "simd/slide.h"
#include "vision/morph/morph.h"
#include "wyqcore.h"

WYQ_NS_BEGIN
namespace morph {

template <class T>
struct VecFor;
template <>
struct VecFor<uint8_t> {
  using V = simd::VU8;
};
template <>
struct VecFor<uint16_t> {
  using V = simd::VU16;
};
template <>
struct VecFor<int16_t> {
  using V = simd::VS16;
};
template <>
struct VecFor<float> {
  using V = simd::VF;
};

template <class T, bool kMax>
struct Pick {
  using V = typename VecFor<T>::V;
  static constexpr int kN = static_cast<int>(sizeof(V) / sizeof(T));
  // The identity of the operation: a window without members gives it.
  static T start() {
    if constexpr (std::is_same_v<T, float>)
      return kMax ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    else
      return kMax ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  }
  static WYQ_SIMD_INLINE T one(T r, T v) { return kMax ? (r > v ? r : v) : (r < v ? r : v); }
  static WYQ_SIMD_INLINE V vec(V r, V v) { return kMax ? simd::maxOf(r, v) : simd::minOf(r, v); }
};

template <class T>
inline T* byteAdd(T* p, intptr_t bytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(bytes));
}

// d[i] = fold(a[i], b[i]) for i < n; d may be a (a value folded twice is the same value).
template <class T, bool kMax>
void pairFold(const T* a, const T* b, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  int32_t i = 0;
  for (; i < n && n >= P::kN; i += P::kN) {
    if (i + P::kN > n) i = n - P::kN;
    simd::store(d + i, P::vec(simd::load<V>(a + i), simd::load<V>(b + i)));
  }
  for (; i < n; ++i) d[i] = P::one(a[i], b[i]);
}

// Whether any of p[0 .. n - 1] is a NaN (integers: never).
template <class T>
bool anyNaN(const T* p, int32_t n) {
  if constexpr (!std::is_same_v<T, float>) {
    (void)p, (void)n;
    return false;
  } else {
    using V = simd::VF;
    constexpr int32_t kN = static_cast<int32_t>(sizeof(V) / sizeof(float));
    int32_t i = 0;
    decltype(V{} != V{}) bad{};
    for (; i + 2 * kN <= n; i += 2 * kN) {
      const V a = simd::load<V>(p + i), b = simd::load<V>(p + i + kN);
      bad |= (a != a) | (b != b);
    }
    if (simd::signBits(bad)) return true;
    for (; i < n; ++i)
      if (p[i] != p[i]) return true;
    return false;
  }
}

// d[i] = fold of s[i + k * stride], k = 0 .. taps - 2, then of s[i + last] (by default (taps - 1) * stride),
// for i < n, one value after the other. With kCheck (32f), returns whether no output is a NaN, looked at as
// the outputs are stored; else returns false.
// KT: taps where fixed at compile time (0: as given), so that the fold over them unrolls (rowFold picks it
// for 2 to 7 taps: with the count at run time a 3-tap row kept a one-pass inner loop and its test in every
// step; 8u C3 3 x 3 and 5 x 5 dilations and erosions of 640 x 480 took 0.96-0.99 of the time unrolled).
template <class T, bool kMax, bool kCheck, int KT>
bool rowFoldOf(const T* s, T* d, int32_t n, int32_t tapsIn, int32_t stride, int32_t last) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  const int32_t taps = KT ? KT : tapsIn;
  if (last < 0) last = (taps - 1) * stride;
  decltype(V{} != V{}) bad{};
  auto put = [&](int32_t at, V a) {
    if constexpr (kCheck) bad |= a != a;
    simd::store(d + at, a);
  };
  // The fold of the window at q into a (which holds q[0]).
  auto window = [&](V& a, const T* q) {
    for (int32_t k = 1; k < taps - 1; ++k) a = P::vec(a, simd::load<V>(q + k * stride));
    if (taps > 1) a = P::vec(a, simd::load<V>(q + last));
  };
  int32_t i = 0;
  for (; i + 4 * P::kN <= n; i += 4 * P::kN) {
    const T* p = s + i;
    V a0 = simd::load<V>(p), a1 = simd::load<V>(p + P::kN), a2 = simd::load<V>(p + 2 * P::kN),
      a3 = simd::load<V>(p + 3 * P::kN);
    for (int32_t k = 1; k < taps - 1; ++k) {
      p += stride;
      a0 = P::vec(a0, simd::load<V>(p));
      a1 = P::vec(a1, simd::load<V>(p + P::kN));
      a2 = P::vec(a2, simd::load<V>(p + 2 * P::kN));
      a3 = P::vec(a3, simd::load<V>(p + 3 * P::kN));
    }
    if (taps > 1) {
      p = s + i + last;
      a0 = P::vec(a0, simd::load<V>(p));
      a1 = P::vec(a1, simd::load<V>(p + P::kN));
      a2 = P::vec(a2, simd::load<V>(p + 2 * P::kN));
      a3 = P::vec(a3, simd::load<V>(p + 3 * P::kN));
    }
    put(i, a0);
    put(i + P::kN, a1);
    put(i + 2 * P::kN, a2);
    put(i + 3 * P::kN, a3);
  }
  for (; i + 2 * P::kN <= n; i += 2 * P::kN) {
    V a = simd::load<V>(s + i), b = simd::load<V>(s + i + P::kN);
    window(a, s + i);
    window(b, s + i + P::kN);
    put(i, a);
    put(i + P::kN, b);
  }
  for (; i + P::kN <= n; i += P::kN) {
    V a = simd::load<V>(s + i);
    window(a, s + i);
    put(i, a);
  }
  // The tail as one vector ending at the last value (its first values are written twice, alike).
  if (i < n && n >= P::kN) {
    i = n - P::kN;
    V a = simd::load<V>(s + i);
    window(a, s + i);
    put(i, a);
    return kCheck && !simd::signBits(bad);
  }
  bool clean = kCheck;
  for (; i < n; ++i) {
    T a = s[i];
    for (int32_t k = 1; k < taps - 1; ++k) a = P::one(a, s[i + k * stride]);
    if (taps > 1) a = P::one(a, s[i + last]);
    d[i] = a;
    clean &= a == a;
  }
  return clean && !simd::signBits(bad);
}
// f(std::integral_constant<int, K>{}) for a count K of 2 to 7, f(std::integral_constant<int, 0>{}) for
// any other: the folds that unroll over a count fixed at compile time.
template <class F>
WYQ_SIMD_INLINE decltype(auto) byCount(int32_t k, F&& f) {
  switch (k) {
    case 2: return f(std::integral_constant<int, 2>{});
    case 3: return f(std::integral_constant<int, 3>{});
    case 4: return f(std::integral_constant<int, 4>{});
    case 5: return f(std::integral_constant<int, 5>{});
    case 6: return f(std::integral_constant<int, 6>{});
    case 7: return f(std::integral_constant<int, 7>{});
    default: return f(std::integral_constant<int, 0>{});
  }
}
template <class T, bool kMax, bool kCheck>
bool rowFold(const T* s, T* d, int32_t n, int32_t taps, int32_t stride, int32_t last = -1) {
  return byCount(taps,
                 [&](auto K) { return rowFoldOf<T, kMax, kCheck, decltype(K)::value>(s, d, n, taps, stride, last); });
}

// Builds without SSE4.1 have no unsigned 16-bit minimum: the compiler makes each of five instructions, and
// slideRow's nine a register then cost more than the doubling's four (16u erosion rows measured 0.89-0.98
// of the doubling's speed there); its maximum is two.
#if defined(__SSE4_1__)
constexpr bool kSlideUnsignedMin = true;
#else
constexpr bool kSlideUnsignedMin = false;
#endif

// 8u and 16-bit rows of taps = 8 + D values one apart (D = 1, 3, 5, 7) in 16-byte registers (16 or 8 lanes):
// each window's extreme is that of its two 8-tap windows D apart, and those are made by doubling (2, 4, 8 taps)
// across three registers of the row with lane slides, so the row is read once and nothing is stored
// before the output (the chunked doubling's passes read their own stores back). Integer extremes do not
// depend on the order. Makes the outputs from 0 while the third register, ending 9 - D values past the
// last value a vector's windows read, lies within the row's n + taps - 1 values; returns how many.
template <class T, bool kMax, int D>
int32_t slideRow(const T* s, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  constexpr int32_t kN = P::kN;
  static_assert(kN == 8 || kN == 16, "eight or sixteen lanes");
  const int32_t avail = n + 7 + D;
  int32_t i = 0;
  if (avail < 3 * kN) return 0;
  V v0 = simd::load<V>(s), v1 = simd::load<V>(s + kN);
  for (; i + 3 * kN <= avail; i += kN) {
    // Lane l of x2, x4, x8 is the extreme of 2, 4, 8 values from lane l of x on (b the register after a,
    // c after b); c's are good in the lanes that b8 and the output read (c2 to lane D - 2).
    const V v2 = simd::load<V>(s + i + 2 * kN);
    const V a2 = P::vec(v0, simd::slideDown<1>(v0, v1)), b2 = P::vec(v1, simd::slideDown<1>(v1, v2)),
            c2 = P::vec(v2, simd::slideDown<1>(v2, v2));
    const V a4 = P::vec(a2, simd::slideDown<2>(a2, b2)), b4 = P::vec(b2, simd::slideDown<2>(b2, c2)),
            c4 = P::vec(c2, simd::slideDown<2>(c2, c2));
    const V a8 = P::vec(a4, simd::slideDown<4>(a4, b4)), b8 = P::vec(b4, simd::slideDown<4>(b4, c4));
    simd::store(d + i, P::vec(a8, simd::slideDown<D>(a8, b8)));
    v0 = v1;
    v1 = v2;
  }
  return i;
}

// 8u rows of 5 taps St values apart (one or three interleaved channels): each window's extreme is that of
// its first four taps, pairs of pairs made across adjacent registers by lane slides, and its fifth, so
// each register of the row is loaded once (rowFold's loads at the other four taps mostly straddle cache
// lines, and such a load costs two; 0.86-0.96 of rowFold's time on 640 x 480 and 1080p dilations, both
// register widths; four channels measured no faster). Integer extremes do not depend on the order. Makes
// the outputs from 0 while the register after the next lies within the row's n + 4 St values; returns
// how many.
template <class T, bool kMax, int St>
int32_t slideRow5(const T* s, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  constexpr int32_t kN = P::kN;
  static_assert(4 * St < kN, "the fifth tap within the next register");
  const int32_t avail = n + 4 * St;
  int32_t i = 0;
  if (avail < 3 * kN) return 0;
  V v0 = simd::load<V>(s), v1 = simd::load<V>(s + kN);
  V a0 = P::vec(v0, simd::slideDown<St>(v0, v1));
  for (; i + 3 * kN <= avail; i += kN) {
    const V v2 = simd::load<V>(s + i + 2 * kN);
    const V a1 = P::vec(v1, simd::slideDown<St>(v1, v2));
    const V a4 = P::vec(a0, simd::slideDown<2 * St>(a0, a1));
    simd::store(d + i, P::vec(a4, simd::slideDown<4 * St>(v0, v1)));
    v0 = v1;
    v1 = v2;
    a0 = a1;
  }
  return i;
}

// 8u rows of three interleaved channels (taps 3 values apart) of taps = 8 + D in 16-byte registers: as
// slideRow, each window the extreme of two 8-tap windows 3 D values apart, made by doubling (taps 3, 6, 12
// values apart) across the four registers that 16 outputs read (their last value is 15 + 3 (7 + D) past the
// first). Makes the outputs from 0 while those registers lie within the row's n + 3 (taps - 1) values.
template <class T, bool kMax, int D>
int32_t slideRow3(const T* s, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  constexpr int32_t kN = P::kN;
  static_assert(kN == 16, "sixteen lanes");
  const int32_t avail = n + 3 * (7 + D);
  int32_t i = 0;
  for (; i + 4 * kN <= avail; i += kN) {
    const V v0 = simd::load<V>(s + i), v1 = simd::load<V>(s + i + kN), v2 = simd::load<V>(s + i + 2 * kN),
            v3 = simd::load<V>(s + i + 3 * kN);
    const V a2 = P::vec(v0, simd::slideDown<3>(v0, v1)), b2 = P::vec(v1, simd::slideDown<3>(v1, v2)),
            c2 = P::vec(v2, simd::slideDown<3>(v2, v3)), d2 = P::vec(v3, simd::slideDown<3>(v3, v3));
    const V a4 = P::vec(a2, simd::slideDown<6>(a2, b2)), b4 = P::vec(b2, simd::slideDown<6>(b2, c2)),
            c4 = P::vec(c2, simd::slideDown<6>(c2, d2)), d4 = P::vec(d2, simd::slideDown<6>(d2, d2));
    const V a8 = P::vec(a4, simd::slideDown<12>(a4, b4)), b8 = P::vec(b4, simd::slideDown<12>(b4, c4));
    if constexpr (3 * D < kN) {
      simd::store(d + i, P::vec(a8, simd::slideDown<3 * D>(a8, b8)));
    } else {
      const V c8 = P::vec(c4, simd::slideDown<12>(c4, d4));
      simd::store(d + i, P::vec(a8, simd::slideDown<3 * D - kN>(b8, c8)));
    }
  }
  return i;
}

// d[i] = fold of s[i + k * stride], k = 0 .. taps - 1, for i < n. Returns whether the output is known to
// hold no NaN (always for integers; for 32f looked at where `check` asks).
//
// Without NaNs the fold (keep r when r > v, else take v) is the extreme with ties going to the later value,
// which is associative: any grouping in order gives the same bits, overlapping windows included (the later
// window covers the end, so a tie still goes to the last of the tied values). A NaN resets the fold, and
// such a chunk keeps the value-by-value order.
//
// With 32-byte registers the 16-bit instances start on a cache line: at half a line, where the code ahead
// of them in the object may put them, 9-row 16-bit dilations ran at 0.94-0.95 of the speed they have
// there. The other instances keep the default alignment (8u on a line start ran 0.92-0.96).
template <class T, bool kMax>
__attribute__((aligned(sizeof(T) == 2 && simd::kIntBytes >= 32 ? 64 : 1)))
bool rowPass(const T* s, T* d, int32_t n, int32_t taps, int32_t stride, bool check) {
  // Integer chunks of 2048 bytes with 32-byte registers: each doubling pass reads the one before it at
  // offsets that straddle that pass's stores, and a load that straddles stores still in flight waits for
  // them to drain (in 256-value chunks that wait was most of the row pass's time); 2048 bytes of stores
  // have left the store buffer by the time the next pass reads them back. With 16-byte registers the
  // larger chunks measured slower (the buffers then crowd the column pass's ring out of L1).
  constexpr bool kFloat = std::is_same_v<T, float>;
  constexpr bool kLong = !kFloat && sizeof(typename Pick<T, kMax>::V) >= 32;
  constexpr int32_t kOut = kLong ? 2048 / static_cast<int32_t>(sizeof(T)) : 256, kSpan = 1024;
  if constexpr (!kFloat && sizeof(typename Pick<T, kMax>::V) == 16 &&
                (sizeof(T) == 1 || (sizeof(T) == 2 && (kMax || std::is_signed_v<T> || kSlideUnsignedMin)))) {
    if constexpr (sizeof(T) == 1) {
      if (stride == 3 && taps >= 9 && taps <= 15 && (taps & 1)) {
        int32_t done = 0;
        switch (taps) {
          case 9: done = slideRow3<T, kMax, 1>(s, d, n); break;
          case 11: done = slideRow3<T, kMax, 3>(s, d, n); break;
          case 13: done = slideRow3<T, kMax, 5>(s, d, n); break;
          default: done = slideRow3<T, kMax, 7>(s, d, n); break;
        }
        if (done > 0) {
          const int32_t from = done < n - Pick<T, kMax>::kN ? done : n - Pick<T, kMax>::kN;
          rowFold<T, kMax, false>(s + from, d + from, n - from, taps, 3);
          return true;
        }
      }
    }
    if (stride == 1 && taps >= 9 && taps <= 15 && (taps & 1)) {
      int32_t done = 0;
      switch (taps) {
        case 9: done = slideRow<T, kMax, 1>(s, d, n); break;
        case 11: done = slideRow<T, kMax, 3>(s, d, n); break;
        case 13: done = slideRow<T, kMax, 5>(s, d, n); break;
        default: done = slideRow<T, kMax, 7>(s, d, n); break;
      }
      // The last outputs, whose registers would pass the row, window by window in vectors ending at the
      // last output (n > 8 here; outputs made twice are the same values).
      if (done > 0) {
        const int32_t from = done < n - Pick<T, kMax>::kN ? done : n - Pick<T, kMax>::kN;
        rowFold<T, kMax, false>(s + from, d + from, n - from, taps, 1);
        return true;
      }
    }
  }
  if constexpr (sizeof(T) == 1) {
    if (taps == 5 && (stride == 1 || stride == 3)) {
      const int32_t done = stride == 1 ? slideRow5<T, kMax, 1>(s, d, n) : slideRow5<T, kMax, 3>(s, d, n);
      if (done > 0) {
        const int32_t from = done < n - Pick<T, kMax>::kN ? done : n - Pick<T, kMax>::kN;
        rowFold<T, kMax, false>(s + from, d + from, n - from, taps, stride);
        return true;
      }
    }
  }
  if (taps < 8 || (taps - 1) * stride > kSpan) {
    if (kFloat && check) return rowFold<T, kMax, kFloat>(s, d, n, taps, stride);
    rowFold<T, kMax, false>(s, d, n, taps, stride);
    return !kFloat;
  }
  // In chunks of kOut values. Integers: windows of 2, 4, 8 ... taps by doubling, then the window as two
  // overlapping ones. 32f: windows of a ~ sqrt(taps) taps, then q = ceil(taps / a) of those a apart, the
  // last one ending at the window's end ((a - 1) + (q - 1) operations a value in two passes, where the
  // doubling's four passes cost more in stores and loop steps than they save).
  alignas(32) T bufA[kOut + kSpan], bufB[kOut + kSpan];
  bool clean = true;
  int32_t a = 1;
  while ((a + 1) * (a + 1) <= taps) ++a;
  const int32_t q = (taps + a - 1) / a;
  for (int32_t i0 = 0; i0 < n; i0 += kOut) {
    const int32_t len = n - i0 < kOut ? n - i0 : kOut;
    const T* cur = s + i0;
    int32_t curLen = len + (taps - 1) * stride;
    if constexpr (kFloat) {
      if (anyNaN(cur, curLen)) {
        clean &= rowFold<T, kMax, kFloat>(cur, d + i0, len, taps, stride);
      } else {
        rowFold<T, kMax, false>(cur, bufA, len + (taps - a) * stride, a, stride);
        rowFold<T, kMax, false>(bufA, d + i0, len, q, a * stride, (taps - a) * stride);
      }
      continue;
    }
    T* out = bufA;
    int32_t span = 1;
    while (2 * span <= taps) {
      const int32_t sh = span * stride;
      pairFold<T, kMax>(cur, cur + sh, out, curLen - sh);
      cur = out;
      curLen -= sh;
      span *= 2;
      out = out == bufA ? bufB : bufA;
    }
    pairFold<T, kMax>(cur, cur + (taps - span) * stride, d + i0, len);
  }
  return clean;
}

// d[i] = fold of `count` ring rows, top row first: slot `first`, then the following slots cyclically (mh
// slots of ringLen values). C is the count where it is fixed (the common windows: the rows' addresses
// taken once, the folds unrolled), 0 for any (the rows as two runs of consecutive slots).
//
// kPair (integers, and 32f rows without NaNs, whose fold is then associative: see rowPass): the count
// rows are those two destination rows share, `older` the ring row above them and d2 holds the row below
// them on entry. Then d[i] takes older[i] folded with the shared fold, d2[i] the shared fold with the
// entry's d2[i] (the top-down order: d2 is exact whatever that row holds), and older[i] the entry's d2[i]
// (the ring's newest row). The vector that ends at the last value reads the entry's values of both, saved
// before anything is stored.
template <class T, bool kMax, int C, bool kPair>
void foldRing(const T* ring, int32_t ringLen, int32_t mh, int32_t first, int32_t count, T* d, int32_t n,
              T* older, T* d2) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  const intptr_t len = ringLen;
  const T* rows[C ? C : 1];
  if constexpr (C > 0)
    for (int32_t k = 0, slot = first; k < C; ++k, slot = slot + 1 == mh ? 0 : slot + 1) rows[k] = ring + slot * len;
  const int32_t run0 = count < mh - first ? count : mh - first, run1 = count - run0;
  const T* top = ring + first * len;
  // f(row) for the window's rows after the top one, in order.
  auto rest = [&](auto&& f) {
    if constexpr (C > 0) {
      for (int32_t k = 1; k < C; ++k) f(rows[k]);
    } else {
      const T* r = top + len;
      for (int32_t k = 1; k < run0; ++k, r += len) f(r);
      r = ring;
      for (int32_t k = 0; k < run1; ++k, r += len) f(r);
    }
  };
  V lastOlder{}, lastNew{};
  if (kPair && n >= P::kN) {
    lastOlder = simd::load<V>(older + n - P::kN);
    lastNew = simd::load<V>(d2 + n - P::kN);
  }
  auto put = [&](int32_t i, V a, V o, V nw) {
    if constexpr (kPair) {
      simd::store(d + i, P::vec(o, a));
      simd::store(d2 + i, P::vec(a, nw));
      simd::store(older + i, nw);
    } else {
      simd::store(d + i, a);
    }
  };
  auto entry = [&](const T* p, int32_t i) { return kPair ? simd::load<V>(p + i) : V{}; };
  int32_t i = 0;
  for (; i + 2 * P::kN <= n; i += 2 * P::kN) {
    V a = simd::load<V>(top + i), b = simd::load<V>(top + i + P::kN);
    rest([&](const T* r) {
      a = P::vec(a, simd::load<V>(r + i));
      b = P::vec(b, simd::load<V>(r + i + P::kN));
    });
    const V o0 = entry(older, i), o1 = entry(older, i + P::kN), n0 = entry(d2, i), n1 = entry(d2, i + P::kN);
    put(i, a, o0, n0);
    put(i + P::kN, b, o1, n1);
  }
  // The rest in single vectors, the last one ending at the last value.
  for (; i < n && n >= P::kN; i += P::kN) {
    const bool last = i + P::kN >= n;
    if (last) i = n - P::kN;
    V a = simd::load<V>(top + i);
    rest([&](const T* r) { a = P::vec(a, simd::load<V>(r + i)); });
    put(i, a, last ? lastOlder : entry(older, i), last ? lastNew : entry(d2, i));
  }
  for (; i < n; ++i) {
    T a = top[i];
    rest([&](const T* r) { a = P::one(a, r[i]); });
    if constexpr (kPair) {
      const T o = older[i], nw = d2[i];
      d[i] = P::one(o, a);
      d2[i] = P::one(a, nw);
      older[i] = nw;
    } else {
      d[i] = a;
    }
  }
}

template <class T, bool kMax, bool kPair = false>
void columnPass(const T* ring, int32_t ringLen, int32_t mh, int32_t first, int32_t count, T* d, int32_t n,
                T* older = nullptr, T* d2 = nullptr) {
  switch (count) {
    case 3: return foldRing<T, kMax, 3, kPair>(ring, ringLen, mh, first, count, d, n, older, d2);
    case 4: return foldRing<T, kMax, 4, kPair>(ring, ringLen, mh, first, count, d, n, older, d2);
    case 5: return foldRing<T, kMax, 5, kPair>(ring, ringLen, mh, first, count, d, n, older, d2);
    default: return foldRing<T, kMax, 0, kPair>(ring, ringLen, mh, first, count, d, n, older, d2);
  }
}

// acc[i] = fold(acc[i], s[i]) for i < n.
template <class T, bool kMax>
WYQ_SIMD_INLINE void foldInto(T* acc, const T* s, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  int32_t i = 0;
  for (; i + P::kN <= n; i += P::kN) simd::store(acc + i, P::vec(simd::load<V>(acc + i), simd::load<V>(s + i)));
  // Folding a value twice changes nothing (the fold keeps r or takes v, and then keeps it), so the tail is
  // one vector ending at the last value.
  if (i < n && n >= P::kN) {
    i = n - P::kN;
    simd::store(acc + i, P::vec(simd::load<V>(acc + i), simd::load<V>(s + i)));
    return;
  }
  for (; i < n; ++i) acc[i] = P::one(acc[i], s[i]);
}

// One destination row of the 3 x 3 rectangle: e[i], the horizontal extreme of s[i], s[i + stride],
// s[i + 2 stride] folded left to right as rowFold folds it, goes to c[i], and d[i] is a[i] folded with b[i]
// and then e[i], top to bottom as foldRing folds the three ring rows (a the oldest). The operations and
// their order are the two passes', so NaNs and signed zeros come out alike; only the ring row is not read
// back. The last vector ends at the last value (values made twice are the same values: a, b and s are
// not written).
// kStream: from the first register-aligned address of d on, the destination's pairs of registers go by
// non-temporal stores (the first register made and stored plainly before it; the caller fences after the
// pass).
template <class T, bool kMax, bool kStream = false>
void foldThreeRows(const T* s, const T* a, const T* b, T* c, T* d, int32_t n, int32_t stride) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  auto row = [&](const T* q) {
    return P::vec(P::vec(simd::load<V>(q), simd::load<V>(q + stride)), simd::load<V>(q + 2 * stride));
  };
  auto one = [&](int32_t i) {
    const V e = row(s + i);
    simd::store(c + i, e);
    simd::store(d + i, P::vec(P::vec(simd::load<V>(a + i), simd::load<V>(b + i)), e));
  };
  int32_t i = 0;
  bool stream = false;
  if constexpr (kStream) {
    const uintptr_t off = reinterpret_cast<uintptr_t>(d) % sizeof(V);
    if (off % sizeof(T) == 0 && n >= 3 * P::kN) {
      if (off) {
        one(0);
        i = static_cast<int32_t>((sizeof(V) - off) / sizeof(T));
      }
      stream = true;
    }
  }
  for (; i + 2 * P::kN <= n; i += 2 * P::kN) {
    const V e0 = row(s + i), e1 = row(s + i + P::kN);
    const V o0 = P::vec(P::vec(simd::load<V>(a + i), simd::load<V>(b + i)), e0);
    const V o1 = P::vec(P::vec(simd::load<V>(a + i + P::kN), simd::load<V>(b + i + P::kN)), e1);
    simd::store(c + i, e0);
    simd::store(c + i + P::kN, e1);
    if (stream) {
      simd::streamStore(d + i, o0);
      simd::streamStore(d + i + P::kN, o1);
    } else {
      simd::store(d + i, o0);
      simd::store(d + i + P::kN, o1);
    }
  }
  if (i + P::kN <= n) {
    one(i);
    i += P::kN;
  }
  if (i < n && n >= P::kN) {
    one(n - P::kN);
    return;
  }
  for (; i < n; ++i) {
    const T e = P::one(P::one(s[i], s[i + stride]), s[i + 2 * stride]);
    c[i] = e;
    d[i] = P::one(P::one(a[i], b[i]), e);
  }
}

// The separable path of the 3 x 3 rectangle: as separable, each destination row made in one pass
// over the row below it (foldThreeRows), the ring of three rows turning as separable turns it. feed(pass)
// hands the next extended row to pass(in, at, count) as ExtendedRows::next does. The last row is made
// and folded in two passes as separable does: in place, the row below the last may be the last row
// itself (replicated), and it must be read whole before that row is written; every earlier extended row
// lies below the row being written.
template <class T, bool kMax, class Feed, bool kStream = false>
void separable3x3(Feed&& feed, T* dst, intptr_t dstStep, int32_t w, int32_t h, uint8_t* work, int32_t ch) {
  const int32_t n = w * ch;
  T* ring = reinterpret_cast<T*>(work);
  const intptr_t ringLen = align32(static_cast<int64_t>(n) * sizeof(T)) / sizeof(T);
  auto make = [&](T* out) {
    feed([&](const T* in, intptr_t at, int32_t count) {
      rowFold<T, kMax, false>(in, out + at, count, 3, ch);
      return true;
    });
  };
  make(ring);
  make(ring + ringLen);
  int32_t slot = 2;
  for (int32_t y = 0; y < h; ++y, dst = byteAdd(dst, dstStep)) {
    T* c = ring + slot * ringLen;
    if (++slot == 3) slot = 0;
    // After the write, `slot` is the oldest row of this destination row's window.
    const T* a = ring + slot * ringLen;
    const T* b = ring + (slot == 2 ? 0 : slot + 1) * ringLen;
    if (y + 1 < h) {
      feed([&](const T* in, intptr_t at, int32_t count) {
        foldThreeRows<T, kMax, kStream>(in, a + at, b + at, c + at, dst + at, count, ch);
        return true;
      });
    } else {
      make(c);
      columnPass<T, kMax>(ring, static_cast<int32_t>(ringLen), 3, slot, 3, dst, n);
    }
  }
}

// Masks of this height and taller pair destination rows in the separable path (below); integer masks of
// kTallRowsFrom rows and more fold blocks of mh rows there (measured against the pairs in one process: 9
// to 13 rows 0.85-1.13 of the pairs' speed, mostly below 1 on 640 x 480, 15 rows 0.96-1.28, 21 and 31
// rows 1.01-1.42).
constexpr int32_t kPairedRowsFrom = 5, kTallRowsFrom = 15;
// The blocks' ring (mh rows) holds at most this many bytes: each destination value is stored twice, mh - 1
// rows apart, so the block's destination rows must stay in cache between the two. 1080p 8u rows of three
// and four channels (84 and 113 KiB at 15 rows, 158 KiB at 21) measured 0.88-1.00 of the pairs' speed with
// 16-byte registers and 1.18-1.35 with 32-byte ones, 16-bit 1080p rows (56 KiB at 15 rows, 79 KiB at 21)
// 1.05-1.46 with either.
constexpr int64_t kTallBlockBytes = simd::kIntBytes >= 32 ? int64_t{256} << 10 : int64_t{80} << 10;

// The blocks of the separable path for integer masks of kTallRowsFrom rows and more: make(out) writes the
// next extended row into out; on entry rows 0 .. mh - 2 lie in slots 0 .. mh - 2, and extended row j lies
// in slot j % mh throughout. Each block of mh destination rows takes the suffix folds of its own mh window
// rows into the destination rows, then the prefix folds of the mh - 1 rows below (made into the slots of
// the block's rows as those are done with), as the rank filters fold them: about three extrema an output
// value where the pairs take (mh + 1) / 2. Every grouping of integer extremes gives the same values. The
// source is never the destination here (integer passes refuse it), so destination rows may be written
// before the rows below them are read. Returns the destination rows made (whole blocks; the pairs take the
// rest). Out of line: one call a pass.
template <class T, bool kMax, class Make>
__attribute__((noinline)) int32_t tallBlocks(Make& make, T* ring, int32_t ringLen, T* dst, intptr_t dstStep,
                                             int32_t h, int32_t mh, int32_t n) {
  int32_t y = 0;
  for (; y + mh <= h; y += mh, dst = byteAdd(dst, static_cast<intptr_t>(mh) * dstStep)) {
    const int32_t first = y % mh;
    make(ring + static_cast<intptr_t>(first == 0 ? mh - 1 : first - 1) * ringLen);
    image::filter::rank::tallSuffixes<T, kMax>(ring, ringLen, first, mh, reinterpret_cast<uint8_t*>(dst), dstStep, n);
    for (int32_t t = 1; t < mh; ++t) make(ring + static_cast<intptr_t>((first + t - 1) % mh) * ringLen);
    image::filter::rank::tallPrefixes<T, kMax>(ring, ringLen, first, mh, mh, reinterpret_cast<uint8_t*>(dst), dstStep, n);
  }
  return y;
}

// separable with the blocks of tallBlocks, for the passes that take them (tested at separable's entry). Out
// of line and a template choice: the blocks take the address of separable's row counters, and inside the
// pass that kept them in memory for the pairs of every other integer mask as well (9-row 16-bit dilations
// read 0.80-0.95 old/new).
template <class T, bool kMax, class Next>
__attribute__((noinline)) void separableTall(Next& next, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mh,
                                             uint8_t* work, int32_t ch);

// The separable path: next(out) writes the horizontal extremes of the next window row (in order, each
// once) to out, a row of a ring of mh rows, and returns whether that row is known to hold no NaN (as
// rowPass); each destination row is folded from its window's ring rows.
// The source may be the destination itself wherever the rows beyond the bottom never map to rows above
// the last (see passRunsInPlace): the window rows made for destination row y are extended rows from
// y + (mh - 1) - (mh - 1) / 2 on, at or below y, before row y is written; a pair's second row, used for
// the row below the pair before it is written, already lies in the ring, and is never the last row (that
// row's pair would make the rows below the image, the last row itself, into it).
template <class T, bool kMax, bool kTall = false, class Next>
void separable(Next&& next, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mh, uint8_t* work, int32_t ch) {
  const int32_t n = w * ch;
  T* ring = reinterpret_cast<T*>(work);
  const int32_t ringLen = static_cast<int32_t>(align32(static_cast<int64_t>(n) * sizeof(T)) / sizeof(T));
  if constexpr (!kTall && !std::is_same_v<T, float>) {
    if (mh >= kTallRowsFrom && n >= Pick<T, kMax>::kN &&
        static_cast<int64_t>(mh) * ringLen * static_cast<int64_t>(sizeof(T)) <= kTallBlockBytes) {
      separableTall<T, kMax>(next, dst, dstStep, w, h, mh, work, ch);
      return;
    }
  }
  // Extended rows are numbered from 0 as made; dirty is the last one that may hold a NaN.
  int32_t made = 0, dirty = -1;
  auto make = [&](T* out) {
    if (!next(out)) dirty = made;
    ++made;
  };
  for (int32_t r = 0; r < mh - 1; ++r) make(ring + static_cast<intptr_t>(r) * ringLen);
  int32_t slot = mh - 1, y = 0;
  if constexpr (kTall) {
    y = tallBlocks<T, kMax>(make, ring, ringLen, dst, dstStep, h, mh, n);
    slot = (y + mh - 1) % mh;
    dst = byteAdd(dst, static_cast<intptr_t>(y) * dstStep);
  }
  if (mh >= kPairedRowsFrom) {
    // Two destination rows share mh - 1 window rows. The row below them is made in the second destination
    // row, then one pass folds the shared rows with the oldest into the first destination row and with
    // that row into the second, and moves it into the oldest row's slot. 32f pairs only where the window
    // of the first row (extended rows y .. y + mh - 1) holds no NaN; otherwise that row alone.
    auto at = [&](int32_t k) { return ring + static_cast<intptr_t>(k) * ringLen; };
    while (y < h) {
      make(at(slot));
      const int32_t oldest = slot + 1 == mh ? 0 : slot + 1;
      if (y + 2 < h && dirty < y) {
        T* d1 = byteAdd(dst, dstStep);
        make(d1);
        const int32_t shared = oldest + 1 == mh ? 0 : oldest + 1;
        columnPass<T, kMax, true>(ring, ringLen, mh, shared, mh - 1, dst, n, at(oldest), d1);
        slot = shared;
        dst = byteAdd(d1, dstStep);
        y += 2;
      } else {
        columnPass<T, kMax>(ring, ringLen, mh, oldest, mh, dst, n);
        slot = oldest;
        dst = byteAdd(dst, dstStep);
        y += 1;
      }
    }
    return;
  }
  for (int32_t y = 0; y < h; ++y, dst = byteAdd(dst, dstStep)) {
    make(ring + static_cast<intptr_t>(slot) * ringLen);
    if (++slot == mh) slot = 0;
    // After the write, `slot` is the oldest row of this destination row's window.
    columnPass<T, kMax>(ring, ringLen, mh, slot, mh, dst, n);
  }
}

template <class T, bool kMax, class Next>
void separableTall(Next& next, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mh, uint8_t* work, int32_t ch) {
  separable<T, kMax, true>(next, dst, dstStep, w, h, mh, work, ch);
}

// separable's fold for a pass whose rows feed another while they are made (the composites' strips):
// destination row y lies at rowAt(y), asked for as it is written (a pair's second row holds the newest
// window row until the pair is folded), and done(k) follows the writes of rows ..k - 1, which are then
// final. The same steps as separable, kept apart so that the single passes keep their code.
template <class T, bool kMax, class Next, class RowAt, class Done>
void separableRows(Next&& next, RowAt&& rowAt, Done&& done, int32_t w, int32_t h, int32_t mh, uint8_t* work,
                   int32_t ch) {
  const int32_t n = w * ch;
  T* ring = reinterpret_cast<T*>(work);
  const int32_t ringLen = static_cast<int32_t>(align32(static_cast<int64_t>(n) * sizeof(T)) / sizeof(T));
  // Extended rows are numbered from 0 as made; dirty is the last one that may hold a NaN.
  int32_t made = 0, dirty = -1;
  auto make = [&](T* out) {
    if (!next(out)) dirty = made;
    ++made;
  };
  for (int32_t r = 0; r < mh - 1; ++r) make(ring + static_cast<intptr_t>(r) * ringLen);
  int32_t slot = mh - 1;
  if (mh >= kPairedRowsFrom) {
    // Two destination rows share mh - 1 window rows. The row below them is made in the second destination
    // row, then one pass folds the shared rows with the oldest into the first destination row and with
    // that row into the second, and moves it into the oldest row's slot. 32f pairs only where the window
    // of the first row (extended rows y .. y + mh - 1) holds no NaN; otherwise that row alone.
    auto at = [&](int32_t k) { return ring + static_cast<intptr_t>(k) * ringLen; };
    for (int32_t y = 0; y < h;) {
      make(at(slot));
      const int32_t oldest = slot + 1 == mh ? 0 : slot + 1;
      if (y + 2 < h && dirty < y) {
        T* d0 = rowAt(y);
        T* d1 = rowAt(y + 1);
        make(d1);
        const int32_t shared = oldest + 1 == mh ? 0 : oldest + 1;
        columnPass<T, kMax, true>(ring, ringLen, mh, shared, mh - 1, d0, n, at(oldest), d1);
        slot = shared;
        y += 2;
      } else {
        columnPass<T, kMax>(ring, ringLen, mh, oldest, mh, rowAt(y), n);
        slot = oldest;
        y += 1;
      }
      done(y);
    }
    return;
  }
  for (int32_t y = 0; y < h; ++y) {
    make(ring + static_cast<intptr_t>(slot) * ringLen);
    if (++slot == mh) slot = 0;
    // After the write, `slot` is the oldest row of this destination row's window.
    columnPass<T, kMax>(ring, ringLen, mh, slot, mh, rowAt(y), n);
    done(y + 1);
  }
}

// d[i] for i < n, the fold of the window whose origin is `top` (bytes) + i values over the members at
// byte offsets off[0 .. members - 1], from the operation's identity: four vectors per member offset
// loaded, then single vectors, the last one ending at the last value (a value computed twice is the same
// value), then one value at a time. (foldRows over the members' rows gives the same values; its row of
// pointers made per destination row ran 0.82-0.90 times as fast on 64 x 64 regions.) KC: the member count
// fixed at compile time (0: as given), so that the members unroll: 32f rows take it (a 3 x 3 cross at 1080p
// ran 1.06-1.15 times as fast so); the others keep the loop, whose code the other kernels of their sources
// were measured beside.
template <class T, bool kMax, int KC>
void memberRowOf(const uint8_t* top, const intptr_t* off, int32_t count, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  const int32_t members = KC ? KC : count;
  const V start = simd::splat<V>(P::start());
  int32_t i = 0;
  for (; i + 4 * P::kN <= n; i += 4 * P::kN) {
    const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
    V a0 = start, a1 = start, a2 = start, a3 = start;
    for (int32_t m = 0; m < members; ++m) {
      const uint8_t* q = at + off[m];
      a0 = P::vec(a0, simd::load<V>(q));
      a1 = P::vec(a1, simd::load<V>(q + sizeof(V)));
      a2 = P::vec(a2, simd::load<V>(q + 2 * sizeof(V)));
      a3 = P::vec(a3, simd::load<V>(q + 3 * sizeof(V)));
    }
    simd::store(d + i, a0);
    simd::store(d + i + P::kN, a1);
    simd::store(d + i + 2 * P::kN, a2);
    simd::store(d + i + 3 * P::kN, a3);
  }
  for (; i < n && n >= P::kN; i += P::kN) {
    if (i + P::kN > n) i = n - P::kN;
    const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
    V a = start;
    for (int32_t m = 0; m < members; ++m) a = P::vec(a, simd::load<V>(at + off[m]));
    simd::store(d + i, a);
  }
  for (; i < n; ++i) {
    const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
    T a = P::start();
    for (int32_t m = 0; m < members; ++m) a = P::one(a, simd::ld<T>(at + off[m]));
    d[i] = a;
  }
}
template <class T, bool kMax>
void memberRow(const uint8_t* top, const intptr_t* off, int32_t members, T* d, int32_t n) {
  if constexpr (std::is_same_v<T, float>)
    byCount(members, [&](auto KC) { memberRowOf<T, kMax, decltype(KC)::value>(top, off, members, d, n); });
  else
    memberRowOf<T, kMax, 0>(top, off, members, d, n);
}

// d[i] = fold of p[0][i], p[1][i], ..., p[K - 1][i] in that order, for i < n (K >= 1; d apart from every
// p[k]): as memberRow, from the first operand instead of the identity. KC: K fixed at compile time (0:
// K as given), so that the operands unroll: a loop over a handful of operands is a few instructions,
// and such a loop here ran at 0.7 of its speed where it lay within one 64-byte line of code.
template <class T, bool kMax, int KC>
void foldRowsOf(const T* const* p, int32_t Kr, T* d, int32_t n) {
  using P = Pick<T, kMax>;
  using V = typename P::V;
  const int32_t K = KC ? KC : Kr;
  int32_t i = 0;
  for (; i + 4 * P::kN <= n; i += 4 * P::kN) {
    const T* q = p[0] + i;
    V a0 = simd::load<V>(q), a1 = simd::load<V>(q + P::kN), a2 = simd::load<V>(q + 2 * P::kN),
      a3 = simd::load<V>(q + 3 * P::kN);
#pragma GCC unroll 8
    for (int32_t k = 1; k < K; ++k) {
      q = p[k] + i;
      a0 = P::vec(a0, simd::load<V>(q));
      a1 = P::vec(a1, simd::load<V>(q + P::kN));
      a2 = P::vec(a2, simd::load<V>(q + 2 * P::kN));
      a3 = P::vec(a3, simd::load<V>(q + 3 * P::kN));
    }
    simd::store(d + i, a0);
    simd::store(d + i + P::kN, a1);
    simd::store(d + i + 2 * P::kN, a2);
    simd::store(d + i + 3 * P::kN, a3);
  }
  for (; i < n && n >= P::kN; i += P::kN) {
    if (i + P::kN > n) i = n - P::kN;
    V a = simd::load<V>(p[0] + i);
#pragma GCC unroll 8
    for (int32_t k = 1; k < K; ++k) a = P::vec(a, simd::load<V>(p[k] + i));
    simd::store(d + i, a);
  }
  for (; i < n; ++i) {
    T a = p[0][i];
    for (int32_t k = 1; k < K; ++k) a = P::one(a, p[k][i]);
    d[i] = a;
  }
}
template <class T, bool kMax>
void foldRows(const T* const* p, int32_t K, T* d, int32_t n) {
  byCount(K, [&](auto KC) { foldRowsOf<T, kMax, decltype(KC)::value>(p, K, d, n); });
}

// A mask whose rows are each one run of members (or empty) folded as runs, where that reads fewer values
// than the members: each source row's extreme over each distinct run (a run holding a shorter one folds
// the members left of it, the shorter run's row and the members right of it), kept for the mask's
// height in a ring, then each destination value over its window rows' runs, top row first. The order of
// the member fold (row by row, left to right) is kept, and a fold without NaNs keeps the last of the
// values equal to its result in that order, so the result is the member fold's, bit for bit; a 32f
// destination row whose window rows hold a NaN is made by the member fold. Returns false, doing
// nothing, where the mask is not of this form or gains nothing.
//
// The run form's limits: mask rows, distinct runs longer than one value, the longest run.
constexpr int32_t kRunRows = 16, kRunSlots = 4, kRunLength = 64;
struct MaskRun {
  int32_t a, b, from;  // mask columns a .. b; the shorter run it holds (-1: none)
};
template <class T, bool kMax>
bool runsWorker(const T* origin, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mw,
                int32_t mh, const uint8_t* mask, int32_t ch, int32_t members, const intptr_t* off, uint8_t* work) {
  using P = Pick<T, kMax>;
  using Run = MaskRun;
  constexpr int32_t kRows = kRunRows, kRuns = kRunSlots;
  // Short rows and blocks lower than two masks (the stripes of narrow regions) never gain: refused
  // before the mask is read, which is most of a small block's time.
  const int32_t n = w * ch;
  if (mh > kRows || n < 4 * P::kN || h < 2 * mh) return false;
  Run runs[kRows];
  int32_t nRuns = 0, rowRun[kRows], rows = 0;
  for (int32_t j = 0; j < mh; ++j) {
    const uint8_t* m = mask + static_cast<intptr_t>(j) * mw;
    int32_t a = 0, b = mw - 1;
    while (a < mw && !m[a]) ++a;
    rowRun[j] = -1;
    if (a == mw) continue;
    while (!m[b]) --b;
    if (b - a >= kRunLength) return false;
    for (int32_t k = a; k <= b; ++k)
      if (!m[k]) return false;
    int32_t r = 0;
    while (r < nRuns && (runs[r].a != a || runs[r].b != b)) ++r;
    if (r == nRuns) runs[nRuns++] = Run{a, b, -1};
    rowRun[j] = r;
    ++rows;
  }
  // Shorter runs first, so that a run's held run is made before it.
  int32_t order[kRows];
  for (int32_t r = 0; r < nRuns; ++r) order[r] = r;
  for (int32_t r = 1; r < nRuns; ++r)
    for (int32_t q = r; q > 0 && runs[order[q]].b - runs[order[q]].a < runs[order[q - 1]].b - runs[order[q - 1]].a; --q)
      std::swap(order[q], order[q - 1]);
  int32_t slotOf[kRows], slots = 0, reads = rows;
  for (int32_t q = 0; q < nRuns; ++q) {
    Run& u = runs[order[q]];
    slotOf[order[q]] = -1;
    if (u.a == u.b) continue;
    int32_t best = -1;
    for (int32_t e = 0; e < q; ++e) {
      const Run& v = runs[order[e]];
      if (v.a >= u.a && v.b <= u.b) best = order[e];  // the longest held one (later in the order)
    }
    u.from = best;
    reads += best < 0 ? u.b - u.a + 1 : (runs[best].a - u.a) + (u.b - runs[best].b) + 1;
    slotOf[order[q]] = slots++;
  }
  if (slots > kRuns || reads + slots >= members) return false;

  // Per row the ring pays for mh - 1 rows made ahead and a few calls.
  const int64_t runCost = static_cast<int64_t>(h + mh - 1) * (reads - rows + slots) + static_cast<int64_t>(h) * (rows + 1);
  if (5 * runCost >= 4 * static_cast<int64_t>(h) * members) return false;
  // One run's ring is whole rows in the work buffer (which holds mh rows of the region for the separable
  // path); more runs' rings are column strips on the stack.
  constexpr int32_t kBytes = 16384;
  alignas(64) T stackRing[kBytes / sizeof(T)];
  T* ring = stackRing;
  int32_t W = kBytes / static_cast<int32_t>(sizeof(T)) / (slots * mh) / P::kN * P::kN;
  if (slots == 1) {
    ring = reinterpret_cast<T*>(work);
    W = static_cast<int32_t>(align32(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(T))) / static_cast<int64_t>(sizeof(T)));
  }
  if (W < P::kN) return false;
  // Rows of several strips also pay for bands that make their rows ahead again: in strips, 32f rows of
  // 1,920 and 7,680 values with the 5 x 5 disc (an estimate of 0.7 of the member fold's reads) ran at
  // 0.6-0.8 of the member fold, with the 7 x 7 one (0.55) at 1.1-1.2 of it.
  if (n > W && 5 * runCost >= 3 * static_cast<int64_t>(h) * members) return false;

  // What makes each ring row: per slot run in the order, its operands as source offsets (values) or, for
  // kHeld, the held run's row; what makes a destination row: its mask rows' runs, a source offset or a
  // slot.
  constexpr intptr_t kHeld = INTPTR_MIN;
  intptr_t plan[kRunSlots][kRunLength + 1];
  int32_t planK[kRunSlots], planRun[kRunSlots], nPlan = 0;
  for (int32_t q = 0; q < nRuns; ++q) {
    const int32_t r = order[q];
    if (slotOf[r] < 0) continue;
    const Run& u = runs[r];
    int32_t K = 0;
    const int32_t a2 = u.from < 0 ? u.b + 1 : runs[u.from].a, b2 = u.from < 0 ? u.b : runs[u.from].b;
    for (int32_t k = u.a; k < a2; ++k) plan[nPlan][K++] = static_cast<intptr_t>(k) * ch;
    if (u.from >= 0) plan[nPlan][K++] = kHeld;
    for (int32_t k = b2 + 1; k <= u.b; ++k) plan[nPlan][K++] = static_cast<intptr_t>(k) * ch;
    planK[nPlan] = K, planRun[nPlan++] = r;
  }

  // Several strips: bands of destination rows whose source rows stay in the level-2 cache across the
  // strips (each band makes its mh - 1 rows ahead again).
  const int64_t rowBytes = static_cast<int64_t>(n + (mw - 1) * ch) * static_cast<int64_t>(sizeof(T));
  int32_t band = h;
  if (n > W) {
    const int64_t fit = (int64_t{512} << 10) / rowBytes - (mh - 1);
    band = static_cast<int32_t>(fit < 4 * mh ? 4 * mh : fit < h ? fit : h);
  }
  bool nan[kRunRows] = {};
  for (int32_t y0 = 0; y0 < h; y0 += band) {
    const int32_t y1 = h - y0 < band ? h : y0 + band;
    for (int32_t i0 = 0; i0 < n; i0 += W) {
      int32_t len = n - i0 < W ? n - i0 : W;
      if (len < P::kN) i0 = n - P::kN, len = P::kN;  // the last strip ends at the last value
      auto srcRow = [&](int32_t sy) { return byteAdd(origin, static_cast<intptr_t>(sy) * srcStep) + i0; };
      auto slot = [&](int32_t r, int32_t at) { return ring + (static_cast<intptr_t>(slotOf[r]) * mh + at) * W; };
      // Source row sy into ring row `at` (sy mod mh).
      auto make = [&](int32_t sy, int32_t at) {
        const T* s = srcRow(sy);
        for (int32_t q = 0; q < nPlan; ++q) {
          const int32_t r = planRun[q];
          const T* ops[kRunLength + 1];
          for (int32_t k = 0; k < planK[q]; ++k) {
            const int32_t held = runs[r].from;
            ops[k] = plan[q][k] != kHeld ? s + plan[q][k]
                     : slotOf[held] < 0  ? s + static_cast<intptr_t>(runs[held].a) * ch
                                         : slot(held, at);
          }
          foldRows<T, kMax>(ops, planK[q], slot(r, at), len);
        }
        if constexpr (std::is_same_v<T, float>) nan[at] = anyNaN(s, len + (mw - 1) * ch);
      };
      int32_t top = 0;  // the ring row of source row y (the window's top row); each band fills its own
      for (int32_t j = 0; j < mh - 1; ++j) make(y0 + j, top + j < mh ? top + j : top + j - mh);
      T* d = byteAdd(dst, static_cast<intptr_t>(y0) * dstStep);
      for (int32_t y = y0; y < y1; ++y, d = byteAdd(d, dstStep)) {
        make(y + mh - 1, top == 0 ? mh - 1 : top - 1);
        bool clean = true;
        if constexpr (std::is_same_v<T, float>)
          for (int32_t j = 0; j < mh; ++j) clean &= !nan[j];
        if (clean) {
          const T* ops[kRunRows];
          int32_t K = 0;
          for (int32_t j = 0, at = top; j < mh; ++j, at = at + 1 == mh ? 0 : at + 1) {
            const int32_t r = rowRun[j];
            if (r >= 0) ops[K++] = slotOf[r] < 0 ? srcRow(y + j) + static_cast<intptr_t>(runs[r].a) * ch : slot(r, at);
          }
          foldRows<T, kMax>(ops, K, d + i0, len);
        } else {
          memberRow<T, kMax>(reinterpret_cast<const uint8_t*>(srcRow(y)), off, members, d + i0, len);
        }
        top = top + 1 == mh ? 0 : top + 1;
      }
    }
  }
  return true;
}

// The worker: src at the anchor pixel of destination (0, 0); w x h destination pixels; mask null for the
// full rectangle; work 32-byte aligned, holding the ring of mh rows of align32(w * ch * e) bytes.
template <class T, bool kMax>
void worker(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mw, int32_t mh,
            const uint8_t* mask, uint8_t* work, int32_t ch) {
  using P = Pick<T, kMax>;
  if (w <= 0 || h <= 0) return;
  const int32_t n = w * ch;
  const T* origin = byteAdd(src, -static_cast<intptr_t>((mh - 1) / 2) * srcStep) - static_cast<intptr_t>((mw - 1) / 2) * ch;
  if (!mask) {
    const T* s = origin;
    if (mw == 3 && mh == 3) {
      separable3x3<T, kMax>([&](auto&& pass) {
        pass(s, 0, n);
        s = byteAdd(s, srcStep);
        return true;
      }, dst, dstStep, w, h, work, ch);
      return;
    }
    const bool check = mh >= kPairedRowsFrom;  // the pairs of destination rows ask whether rows hold NaNs
    separable<T, kMax>([&](T* out) {
      const bool clean = rowPass<T, kMax>(s, out, n, mw, ch, check);
      s = byteAdd(s, srcStep);
      return clean;
    }, dst, dstStep, w, h, mh, work, ch);
    return;
  }
  // Masked path. Up to kMembers members: their offsets from the window origin in a local list, each
  // destination vector folded in a register (members row by row, left to right) and stored once; a mask
  // whose rows are runs folds them as runs where that reads fewer values.
  constexpr int32_t kMembers = 256;
  intptr_t off[kMembers];
  int32_t members = 0;
  for (int32_t j = 0; j < mh && members <= kMembers; ++j)
    for (int32_t k = 0; k < mw; ++k)
      if (mask[static_cast<intptr_t>(j) * mw + k]) {
        if (members < kMembers) off[members] = static_cast<intptr_t>(j) * srcStep + static_cast<intptr_t>(k) * ch * static_cast<intptr_t>(sizeof(T));
        ++members;
      }
  if (members <= kMembers) {
    if (runsWorker<T, kMax>(origin, srcStep, dst, dstStep, w, h, mw, mh, mask, ch, members, off, work)) return;
    for (int32_t y = 0; y < h; ++y, dst = byteAdd(dst, dstStep))
      memberRow<T, kMax>(reinterpret_cast<const uint8_t*>(byteAdd(origin, static_cast<intptr_t>(y) * srcStep)), off,
                         members, dst, n);
    return;
  }
  // Larger masks in chunks of values held on the stack (so each destination value is stored once).
  constexpr int32_t kChunk = 1024 / static_cast<int32_t>(sizeof(T));
  alignas(32) T acc[kChunk];
  for (int32_t y = 0; y < h; ++y, dst = byteAdd(dst, dstStep)) {
    const T* top = byteAdd(origin, static_cast<intptr_t>(y) * srcStep);
    for (int32_t i0 = 0; i0 < n; i0 += kChunk) {
      const int32_t len = n - i0 < kChunk ? n - i0 : kChunk;
      for (int32_t i = 0; i < len; ++i) acc[i] = P::start();
      const T* row = top;
      for (int32_t j = 0; j < mh; ++j, row = byteAdd(row, srcStep)) {
        const uint8_t* m = mask + static_cast<intptr_t>(j) * mw;
        for (int32_t k = 0; k < mw; ++k)
          if (m[k]) foldInto<T, kMax>(acc, row + i0 + static_cast<intptr_t>(k) * ch, len);
      }
      memcpy(dst + i0, acc, static_cast<size_t>(len) * sizeof(T));
    }
  }
}

// Index of a coordinate i of a block of n (>= 1) available values: replicate clamps, mirror reflects about
// the edge values without repeating them, back and forth for borders wider than the block.
inline int32_t mapIndex(int32_t i, int32_t n, uint32_t kind) {
  if (i >= 0 && i < n) return i;
  if (kind == BorderMirr && n > 1) {
    const int64_t p = 2 * static_cast<int64_t>(n) - 2;
    int64_t m = static_cast<int64_t>(i) % p;
    if (m < 0) m += p;
    return static_cast<int32_t>(m < n ? m : p - m);
  }
  return i < 0 ? 0 : n - 1;
}

// One pixel of ch values by a copy of constant size for the layouts (inline moves, the bits as they are),
// where a call to copy the few bytes of a pixel costs more than the copy.
template <class T>
WYQ_SIMD_INLINE void copyPixel(T* d, const T* s, int32_t ch) {
  switch (ch) {
    case 1: __builtin_memcpy(d, s, sizeof(T)); break;
    case 3: __builtin_memcpy(d, s, 3 * sizeof(T)); break;
    case 4: __builtin_memcpy(d, s, 4 * sizeof(T)); break;
    default: memcpy(d, s, sizeof(T) * static_cast<size_t>(ch)); break;
  }
}

// A bordered copy: the sw x sh source block at (left, top) of a dw x dh destination block (rows dw * ch
// values apart); every other destination pixel by the kind (1 replicate, 3 mirror, 6 the value).
template <class T>
WYQ_SIMD_INLINE void fillBlock(const T* s, intptr_t srcStep, int32_t sw, int32_t sh, T* d, int32_t dw, int32_t dh, int32_t top,
               int32_t left, uint32_t kind, const T* value, int32_t ch) {
  const intptr_t dstride = static_cast<intptr_t>(dw) * ch;
  const int32_t right = dw - left - sw;
  for (int32_t r = 0; r < dh; ++r) {
    T* out = d + r * dstride;
    const int32_t sr = r - top;
    if (kind == BorderConst && (sr < 0 || sr >= sh)) {
      for (int32_t x = 0; x < dw; ++x) copyPixel(out + static_cast<intptr_t>(x) * ch, value, ch);
      continue;
    }
    const T* in = byteAdd(s, static_cast<intptr_t>(mapIndex(sr, sh, kind)) * srcStep);
    for (int32_t x = 0; x < left; ++x) {
      const T* px = kind == BorderConst ? value : in + static_cast<intptr_t>(mapIndex(x - left, sw, kind)) * ch;
      copyPixel(out + static_cast<intptr_t>(x) * ch, px, ch);
    }
    memcpy(out + static_cast<intptr_t>(left) * ch, in, sizeof(T) * static_cast<size_t>(sw) * ch);
    for (int32_t x = 0; x < right; ++x) {
      const T* px = kind == BorderConst ? value : in + static_cast<intptr_t>(mapIndex(sw + x, sw, kind)) * ch;
      copyPixel(out + static_cast<intptr_t>(left + sw + x) * ch, px, ch);
    }
  }
}

// The extended rows -T0 .. h - 1 + U of the separable path, made one after the other, each once: a real
// row (the region's, or a readable one beyond it) as it lies when both of its sides are readable, else
// bordered into one G-wide row in the area; a row beyond an unreadable side by the kind. next(pass) hands
// the row to pass(in, at, count), which forms the outputs at..at + count - 1 (values) from in on, and
// returns whether every call returned true.
//
// A real row of splitFrom(mw) values or more (and at least 2 mw wide) with a synthesised side is not
// copied: its inner outputs read it in place, the L (R) outputs at a synthesised side read a bordered copy
// of the mw - 1 pixels at that edge (L + mw - 1 and mw - 1 + R pixels, side by side in the area); in
// shorter rows the copy costs less than the three passes' calls. The area holds a G-wide row either way
// (every work-buffer size counts at least one row of w + mw - 1 pixels). The border of those copies is
// the one the G-wide row has there: a replicated or constant side is the edge pixel or the value, and a
// mirrored one reflects about the edge pixel onto the L (R) pixels next to it, which lie inside the
// mw - 1 copied (L, R <= (mw - 1) / 2).
template <class T>
struct ExtendedRows {
  // Where rows start to be read in place: below it the three passes' calls and the two bordered edge
  // copies cost more than one bordered copy of the row (measured; the edges grow with the mask's width).
  // 32f rows, four bytes a value to copy, gained nothing measurable from longer copies.
  static constexpr int32_t splitFrom(int32_t mw) {
    if constexpr (std::is_same_v<T, float>) return 512;
    else return mw > 16 ? 64 * mw : 1024;
  }
  const T* src;
  intptr_t srcStep;
  int32_t w, mw, ch, L, R, G, rt, rb, cl, cr, lo, hi, v;
  uint32_t F, K;
  const T* value;
  T* area;
  bool split;
  ExtendedRows(const T* s, intptr_t step, int32_t w_, int32_t h, int32_t mw_, int32_t mh, uint32_t F_, uint32_t K_,
               const T* value_, T* area_, int32_t ch_)
      : src(s), srcStep(step), w(w_), mw(mw_), ch(ch_), F(F_), K(K_), value(value_), area(area_) {
    L = (mw - 1) / 2, R = mw - L - 1, G = w + mw - 1;
    const int32_t T0 = (mh - 1) / 2, U = mh - T0 - 1;
    rt = F & 0x10 ? -T0 : 0, rb = F & 0x20 ? h + U : h;
    cl = F & 0x40 ? -L : 0, cr = F & 0x80 ? w + R : w;
    split = (F & 0xC0) != 0xC0 && w >= 2 * mw && static_cast<int64_t>(w) * ch >= splitFrom(mw);
    lo = F & 0x40 ? 0 : L, hi = F & 0x80 ? w : w - R;  // the in-place outputs [lo, hi)
    v = -T0;
  }
  template <class Pass>
  WYQ_SIMD_INLINE bool next(Pass&& pass) {
    const intptr_t px = ch;
    int32_t r = v++;
    if (r < rt || r >= rb) {
      if (K == BorderConst) {
        for (int32_t x = 0; x < G; ++x) copyPixel(area + static_cast<intptr_t>(x) * px, value, ch);
        return pass(area, 0, w * ch);
      }
      r = rt + mapIndex(r - rt, rb - rt, K);
    }
    const T* row = byteAdd(src, static_cast<intptr_t>(r) * srcStep);
    if ((F & 0xC0) == 0xC0) return pass(row - L * px, 0, w * ch);
    if (split) {
      const int32_t e = mw - 1;
      bool clean = pass(row + static_cast<intptr_t>(lo - L) * px, static_cast<intptr_t>(lo) * px, (hi - lo) * ch);
      if (lo > 0) {
        fillBlock(row, srcStep, e, 1, area, L + e, 1, 0, L, K, value, ch);
        clean &= pass(area, 0, L * ch);
      }
      if (hi < w) {
        T* b = area + static_cast<intptr_t>(L + e) * px;
        fillBlock(row + static_cast<intptr_t>(w - e) * px, srcStep, e, 1, b, e + R, 1, 0, 0, K, value, ch);
        clean &= pass(b, static_cast<intptr_t>(hi) * px, R * ch);
      }
      return clean;
    }
    fillBlock(row + cl * px, srcStep, cr - cl, 1, area, G, 1, 0, cl + L, K, value, ch);
    return pass(area, 0, w * ch);
  }
};

// The sides of the region read from memory: those the border word names, and those the mask does not
// reach beyond (a side with no mask columns or rows past the anchor).
inline uint32_t readableSides(uint32_t border, int32_t mw, int32_t mh) {
  const int32_t L = (mw - 1) / 2, R = mw - L - 1, T0 = (mh - 1) / 2, U = mh - T0 - 1;
  uint32_t F = border & 0xF0;
  if (L == 0) F |= 0x40 | (R == 0 ? 0x80 : 0);
  if (T0 == 0) F |= 0x10 | (U == 0 ? 0x20 : 0);
  return F;
}

// The morphological gradient of a mask that is not a full rectangle: each destination value the maximum
// minus the minimum of its window, both folded from the same loads (members row by row, left to right, as
// the masked worker folds them) and stored once. Integers only, where the extremes do not depend on the
// order; the difference saturates as the integer subtraction entries do (only 16s can exceed its range,
// the maximum being at least the minimum). members <= kGradMembers, listed in off as the worker lists them.
constexpr int32_t kGradMembers = 256;

template <class T>
void gradientWorker(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mw,
                    int32_t mh, const intptr_t* off, int32_t members, int32_t ch) {
  static_assert(!std::is_same_v<T, float>, "the integer gradient");
  using Hi = Pick<T, true>;
  using Lo = Pick<T, false>;
  using V = typename Hi::V;
  constexpr int32_t kN = Hi::kN;
  // Two destination vectors a step in the eight-register 32-bit builds, four in the others.
  constexpr int32_t kU = sizeof(void*) == 8 ? 4 : 2;
  if (w <= 0 || h <= 0) return;
  const int32_t n = w * ch;
  const T* origin = byteAdd(src, -static_cast<intptr_t>((mh - 1) / 2) * srcStep) - static_cast<intptr_t>((mw - 1) / 2) * ch;
  const V hiStart = simd::splat<V>(Hi::start()), loStart = simd::splat<V>(Lo::start());
  auto diff = [](T a, T b) {
    const int32_t d = static_cast<int32_t>(a) - static_cast<int32_t>(b);
    return static_cast<T>(d > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : d);
  };
  for (int32_t y = 0; y < h; ++y, dst = byteAdd(dst, dstStep)) {
    const uint8_t* top = reinterpret_cast<const uint8_t*>(byteAdd(origin, static_cast<intptr_t>(y) * srcStep));
    int32_t i = 0;
    for (; i + kU * kN <= n; i += kU * kN) {
      const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
      V a[kU], b[kU];
      for (int32_t u = 0; u < kU; ++u) a[u] = hiStart, b[u] = loStart;
      for (int32_t m = 0; m < members; ++m) {
        const uint8_t* q = at + off[m];
        for (int32_t u = 0; u < kU; ++u) {
          const V v = simd::load<V>(q + u * sizeof(V));
          a[u] = Hi::vec(a[u], v);
          b[u] = Lo::vec(b[u], v);
        }
      }
      for (int32_t u = 0; u < kU; ++u) simd::store(dst + i + u * kN, simd::subSat(a[u], b[u]));
    }
    // Single vectors, the last one ending at the last value (a value computed twice is the same value).
    for (; i < n && n >= kN; i += kN) {
      if (i + kN > n) i = n - kN;
      const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
      V a = hiStart, b = loStart;
      for (int32_t m = 0; m < members; ++m) {
        const V v = simd::load<V>(at + off[m]);
        a = Hi::vec(a, v);
        b = Lo::vec(b, v);
      }
      simd::store(dst + i, simd::subSat(a, b));
    }
    for (; i < n; ++i) {
      const uint8_t* at = top + static_cast<intptr_t>(i) * static_cast<intptr_t>(sizeof(T));
      T a = Hi::start(), b = Lo::start();
      for (int32_t m = 0; m < members; ++m) {
        const T v = simd::ld<T>(at + off[m]);
        a = Hi::one(a, v);
        b = Lo::one(b, v);
      }
      dst[i] = diff(a, b);
    }
  }
}

// The blocks of a mask that is not a full rectangle (F the readable sides, 0xF0 all): a region narrower
// or lower than the mask whole, else top and bottom strips, then the middle rows as the source's interior
// with side strips (wide regions) or as stripes of bordered rows. run(s, sStep, d, dStep, w, h) writes the
// w x h destination pixels at d from the window origin s - the anchor offset (the worker's contract);
// area is the work buffer past the worker's ring.
template <class T, class Run>
void maskedBlocks(Run&& run, const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h,
                  int32_t mw, int32_t mh, uint32_t F, uint32_t K, const T* value, T* area, int32_t ch) {
  const int32_t L = (mw - 1) / 2, R = mw - L - 1, T0 = (mh - 1) / 2, U = mh - T0 - 1;
  const intptr_t px = ch;  // values per pixel
  const int32_t G = w + mw - 1;
  const intptr_t gStep = static_cast<intptr_t>(G) * ch * static_cast<intptr_t>(sizeof(T));
  const T* const blockAnchorG = area + (static_cast<intptr_t>(T0) * G + L) * px;
  if (F == 0xF0) {
    run(src, srcStep, dst, dstStep, w, h);
    return;
  }
  if (mw >= w || mh >= h) {
    const T* s = src;
    int32_t sw = w, sh = h, top = T0, left = L;
    if (F & 0x10) s = byteAdd(s, -T0 * srcStep), sh += T0, top = 0;
    if (F & 0x20) sh += U;
    if (F & 0x40) s -= L * px, sw += L, left = 0;
    if (F & 0x80) sw += R;
    fillBlock(s, srcStep, sw, sh, area, G, h + mh - 1, top, left, K, value, ch);
    run(blockAnchorG, gStep, dst, dstStep, w, h);
    return;
  }
  // Columns of a horizontal strip: the region's, with the left and right sides read or synthesised.
  auto stripColumns = [&](const T*& s, int32_t& sw, int32_t& left) {
    sw = w;
    left = L;
    if (F & 0x40) s -= L * px, sw += L, left = 0;
    if (F & 0x80) sw += R;
  };
  int32_t H = h;
  if (!(F & 0x10)) {
    const T* s = src;
    int32_t sw, left;
    stripColumns(s, sw, left);
    fillBlock(s, srcStep, sw, mh - 1, area, G, mh - 1 + T0, T0, left, K, value, ch);
    run(blockAnchorG, gStep, dst, dstStep, w, T0);
    src = byteAdd(src, T0 * srcStep);
    dst = byteAdd(dst, T0 * dstStep);
    H -= T0;
  }
  if (!(F & 0x20)) {
    const T* s = byteAdd(src, static_cast<intptr_t>(H - mh + 1) * srcStep);
    int32_t sw, left;
    stripColumns(s, sw, left);
    fillBlock(s, srcStep, sw, mh - 1, area, G, mh - 1 + U, 0, left, K, value, ch);
    run(blockAnchorG, gStep, byteAdd(dst, static_cast<intptr_t>(H - U) * dstStep), dstStep, w, U);
    H -= U;
  }
  if ((F & 0xC0) == 0xC0) {
    run(src, srcStep, dst, dstStep, w, H);
    return;
  }
  // The middle rows: every window row is real, the columns beyond an unreadable side are synthesised in
  // bordered copies of the rows (G wide, the left side at column 0).
  const T* s = src;
  int32_t sw, left;
  stripColumns(s, sw, left);
  if (w >= 256) {
    // Wide regions: the side strips from bordered blocks, the interior on the source. A side strip is as
    // wide as a register of values where its blocks, in chunks of at least mh rows, fit the area of the
    // narrowest strips (mw - 1 + max(L, R) columns of H + mh - 1 rows), so that its rows go in registers;
    // else as wide as the mask reaches beyond that side, in one block.
    const int32_t reg = (Pick<T, true>::kN + ch - 1) / ch;
    const int64_t capacity = static_cast<int64_t>(mw - 1 + (L > R ? L : R)) * (H + mh - 1);
    const bool wideSides = capacity / (reg + mw - 1) - (mh - 1) >= mh;
    const int32_t SL = wideSides && reg > L ? reg : L, SR = wideSides && reg > R ? reg : R;
    auto side = [&](const T* s0, int32_t srcCols, int32_t fillLeft, int32_t S, T* d0) {
      const int32_t bw = S + mw - 1;
      const intptr_t bStep = static_cast<intptr_t>(bw) * ch * static_cast<intptr_t>(sizeof(T));
      int64_t chunk = capacity / bw - (mh - 1);
      if (chunk > H) chunk = H;
      for (int32_t y = 0; y < H; y += static_cast<int32_t>(chunk)) {
        const int32_t rc = H - y < chunk ? H - y : static_cast<int32_t>(chunk), rows = rc + mh - 1;
        fillBlock(byteAdd(s0, static_cast<intptr_t>(y - T0) * srcStep), srcStep, srcCols, rows, area, bw, rows, 0,
                  fillLeft, K, value, ch);
        run(area + (static_cast<intptr_t>(T0) * bw + L) * px, bStep, byteAdd(d0, static_cast<intptr_t>(y) * dstStep),
            dstStep, S, rc);
      }
    };
    int32_t W = w;
    if (!(F & 0x40)) {
      side(src, SL + R, L, SL, dst);
      src += SL * px;
      dst += SL * px;
      W -= SL;
    }
    if (!(F & 0x80)) {
      side(src + static_cast<intptr_t>(W - SR - L) * px, SR + L, 0, SR, dst + static_cast<intptr_t>(W - SR) * px);
      W -= SR;
    }
    run(src, srcStep, dst, dstStep, W, H);
    return;
  }
  // Narrower regions: stripes of up to mh destination rows from blocks of up to 2 mh - 1 bordered rows.
  for (int32_t y = 0; y < H; y += mh) {
    const int32_t rows = H - y < mh ? H - y : mh;
    fillBlock(byteAdd(s, static_cast<intptr_t>(y - T0) * srcStep), srcStep, sw, rows + mh - 1, area, G, rows + mh - 1, 0,
              left, K, value, ch);
    run(blockAnchorG, gStep, byteAdd(dst, static_cast<intptr_t>(y) * dstStep), dstStep, w, rows);
  }
}

// d[i] = a[i] - b[i] for i < n, saturated as the integer subtraction entries saturate (8u and 16u at 0,
// 16s at both ends); with kClamp a negative result then becomes 0, as the less-than threshold at 0 sets
// it. d may be a or b (each value is read before its own store).
template <class T, bool kClamp = false>
void rowDifference(const T* a, const T* b, T* d, int64_t n) {
  using V = typename VecFor<T>::V;
  constexpr int64_t kN = static_cast<int64_t>(sizeof(V) / sizeof(T));
  const V zero = simd::splat<V>(T(0));
  auto one = [&](int64_t i) {
    const V v = simd::subSat(simd::load<V>(a + i), simd::load<V>(b + i));
    simd::store(d + i, kClamp ? simd::maxOf(v, zero) : v);
  };
  int64_t i = 0;
  for (; i + 4 * kN <= n; i += 4 * kN) one(i), one(i + kN), one(i + 2 * kN), one(i + 3 * kN);
  for (; i + kN <= n; i += kN) one(i);
  for (; i < n; ++i) {
    int32_t v = static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
    if (v > std::numeric_limits<T>::max()) v = std::numeric_limits<T>::max();
    if (v < std::numeric_limits<T>::lowest()) v = std::numeric_limits<T>::lowest();
    d[i] = static_cast<T>(kClamp && v < 0 ? 0 : v);
  }
}

// The separable path of the integer gradient: as separable, with the maximum rows of each extended row in
// ringHi and its minimum rows in ringLo (both made from the row while it is in cache by next(hi, lo)),
// each destination row (pair) folded from both rings, the maxima into the destination and the minima
// into lo0 (lo1), and the difference taken there before the next row is made.
template <class T, class Next>
void separableGradient(Next&& next, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mh, T* ringHi, T* ringLo,
                       T* lo0, T* lo1, int32_t ch) {
  const int32_t n = w * ch;
  const int32_t ringLen = static_cast<int32_t>(align32(static_cast<int64_t>(n) * sizeof(T)) / sizeof(T));
  auto hiAt = [&](int32_t k) { return ringHi + static_cast<intptr_t>(k) * ringLen; };
  auto loAt = [&](int32_t k) { return ringLo + static_cast<intptr_t>(k) * ringLen; };
  for (int32_t r = 0; r < mh - 1; ++r) next(hiAt(r), loAt(r));
  int32_t slot = mh - 1;
  for (int32_t y = 0; y < h;) {
    next(hiAt(slot), loAt(slot));
    const int32_t oldest = slot + 1 == mh ? 0 : slot + 1;
    if (mh >= kPairedRowsFrom && y + 2 < h) {
      T* d1 = byteAdd(dst, dstStep);
      next(d1, lo1);
      const int32_t shared = oldest + 1 == mh ? 0 : oldest + 1;
      columnPass<T, true, true>(ringHi, ringLen, mh, shared, mh - 1, dst, n, hiAt(oldest), d1);
      columnPass<T, false, true>(ringLo, ringLen, mh, shared, mh - 1, lo0, n, loAt(oldest), lo1);
      rowDifference(dst, lo0, dst, n);
      rowDifference(d1, lo1, d1, n);
      slot = shared;
      dst = byteAdd(d1, dstStep);
      y += 2;
    } else {
      columnPass<T, true>(ringHi, ringLen, mh, oldest, mh, dst, n);
      columnPass<T, false>(ringLo, ringLen, mh, oldest, mh, lo0, n);
      rowDifference(dst, lo0, dst, n);
      slot = oldest;
      dst = byteAdd(dst, dstStep);
      y += 1;
    }
  }
}

// The gradient of an integer image in one pass, where the dilation and the erosion of the two-pass form
// read the same windows and the same border: the masks equal (a point-symmetric mask and its reflection),
// neither empty nor a single pixel, a full rectangle (the separable path, where the scratch of
// scratchBytes holds mh + 2 rows) or a mask of at most kGradMembers members, and a kind whose synthesised
// pixels do not depend on the operation (not the type's extreme). border and value as the pass entries
// hand them to the driver. Returns false, having written nothing, where those do not hold.
template <class T>
bool gradientMaxMin(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, uint32_t border,
                    const T* value, uint8_t* buffer, int32_t ch, const uint8_t* dilateSpec, const uint8_t* erodeSpec,
                    uint8_t* scratch, int64_t scratchBytes) {
  const MorphHeader a = readHeader<MorphHeader>(dilateSpec), b = readHeader<MorphHeader>(erodeSpec);
  const int32_t mw = a.maskWidth, mh = a.maskHeight;
  if (b.maskWidth != mw || b.maskHeight != mh || (mw == 1 && mh == 1)) return false;
  if (((a.maskFeatures | b.maskFeatures) & MaskAllClear) != 0) return false;
  const uint32_t K = border & 0x0F;
  if (border != 0xF0 && K != BorderRepl && K != BorderMirr && K != BorderConst) return false;
  const uint32_t F = readableSides(border, mw, mh);
  uint8_t* work = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t{31});
  T* area = reinterpret_cast<T*>(work + workerBytes(w, mw, mh, sizeof(T), ch));
  if ((a.maskFeatures & b.maskFeatures) & MaskAllSet) {
    // Full rectangles: the maximum rows in the pass's own ring, the minimum rows and the two rows of
    // minima in the scratch (32-byte aligned rows), where it holds them.
    const int64_t rowLen = align32(static_cast<int64_t>(w) * ch * static_cast<int64_t>(sizeof(T)));
    uint8_t* lo = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(scratch) + 31) & ~uintptr_t{31});
    if (!scratch || (lo - scratch) + (mh + 2) * rowLen > scratchBytes) return false;
    T* ringLo = reinterpret_cast<T*>(lo);
    T* lo0 = reinterpret_cast<T*>(lo + mh * rowLen);
    T* lo1 = reinterpret_cast<T*>(lo + (mh + 1) * rowLen);
    ExtendedRows<T> rows(src, srcStep, w, h, mw, mh, F, K, value, area, ch);
    separableGradient<T>([&](T* hi, T* lo) {
      rows.next([&](const T* in, intptr_t at, int32_t count) {
        rowPass<T, true>(in, hi + at, count, mw, ch, false);
        rowPass<T, false>(in, lo + at, count, mw, ch, false);
        return true;
      });
    }, dst, dstStep, w, h, mh, reinterpret_cast<T*>(work), ringLo, lo0, lo1, ch);
    return true;
  }
  if (((a.maskFeatures | b.maskFeatures) & MaskAllSet) != 0) return false;
  intptr_t off[kGradMembers];
  int32_t members = 0;
  for (int32_t j = 0; j < mh; ++j)
    for (int32_t k = 0; k < mw; ++k) {
      const intptr_t at = static_cast<intptr_t>(j) * mw + k;
      if ((a.pMask[at] != 0) != (b.pMask[at] != 0)) return false;
      if (!a.pMask[at]) continue;
      if (members == kGradMembers) return false;
      off[members++] = static_cast<intptr_t>(j) * srcStep + static_cast<intptr_t>(k) * ch * static_cast<intptr_t>(sizeof(T));
    }
  // The member offsets hold srcStep; the bordered blocks have their own steps, so a block's offsets are
  // made again for its step (the rows' member positions are the same).
  intptr_t blockOff[kGradMembers];
  maskedBlocks<T>([&](const T* s, intptr_t sStep, T* d, intptr_t dStep, int32_t bw, int32_t bh) {
    const intptr_t* o = off;
    if (sStep != srcStep) {
      int32_t m = 0;
      for (int32_t j = 0; j < mh; ++j)
        for (int32_t k = 0; k < mw; ++k)
          if (a.pMask[static_cast<intptr_t>(j) * mw + k])
            blockOff[m++] = static_cast<intptr_t>(j) * sStep + static_cast<intptr_t>(k) * ch * static_cast<intptr_t>(sizeof(T));
      o = blockOff;
    }
    gradientWorker<T>(s, sStep, d, dStep, bw, bh, mw, mh, o, members, ch);
  }, src, srcStep, dst, dstStep, w, h, mw, mh, F, K, value, area, ch);
  return true;
}

// Whether a 32f 3 x 3 rectangle pass stores its destination past the caches: the source and destination
// together at least the largest data cache. There the rows go by non-temporal stores, which skip reading
// each destination line first (1080p C3 and C4 images, 25 and 33 MB: 1.04-1.08 times as fast in the
// 16-byte build, within the runs' spread in the 32-byte one); the values are the same either way.
template <class T>
bool streamed(int32_t w, int32_t h, int32_t ch) {
  if constexpr (!std::is_same_v<T, float>) {
    (void)w, (void)h, (void)ch;
    return false;
  } else {
    const int64_t bytes = 2 * static_cast<int64_t>(w) * h * ch * static_cast<int64_t>(sizeof(T));
    if (bytes < (int64_t{8} << 20)) return false;
    int32_t cache = 0;
    (void)wyqGetMaxCacheSizeB(&cache);
    return cache > 0 && bytes >= cache;
  }
}

template <class T>
StatusCode filterMaxMin(const T* src, intptr_t srcStep, T* dst, intptr_t dstStep, int32_t w, int32_t h, int32_t mw,
                        int32_t mh, uint32_t border, const T* value, uint8_t* buffer, int32_t ch, int op,
                        const uint8_t* spec) {
  const MorphHeader hd = readHeader<MorphHeader>(spec);
  const size_t rowBytes = sizeof(T) * static_cast<size_t>(w) * ch;
  if ((mw == 1 && mh == 1) || (hd.maskFeatures & MaskAllClear)) {
    for (int32_t y = 0; y < h; ++y) memcpy(byteAdd(dst, y * dstStep), byteAdd(src, y * srcStep), rowBytes);
    return StatusOk;
  }
  const uint8_t* mask = (hd.maskFeatures & MaskAllSet) ? nullptr : hd.pMask;
  auto run = op == 0 ? &worker<T, true> : &worker<T, false>;
  const uint32_t F = readableSides(border, mw, mh);
  const uint32_t K = border & 0x0F;
  uint8_t* work = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t{31});
  if (F == 0xF0) {
    run(src, srcStep, dst, dstStep, w, h, mw, mh, mask, work, ch);
    return StatusOk;
  }
  T* area = reinterpret_cast<T*>(work + workerBytes(w, mw, mh, sizeof(T), ch));
  if (!mask) {
    ExtendedRows<T> rows(src, srcStep, w, h, mw, mh, F, K, value, area, ch);
    if (mw == 3 && mh == 3) {
      auto feed = [&](auto&& pass) { return rows.next(pass); };
      using Feed = decltype(feed)&;
      if (streamed<T>(w, h, ch)) {
        if (op == 0) separable3x3<T, true, Feed, true>(feed, dst, dstStep, w, h, work, ch);
        else separable3x3<T, false, Feed, true>(feed, dst, dstStep, w, h, work, ch);
        simd::streamFence();
        return StatusOk;
      }
      if (op == 0) separable3x3<T, true>(feed, dst, dstStep, w, h, work, ch);
      else separable3x3<T, false>(feed, dst, dstStep, w, h, work, ch);
      return StatusOk;
    }
    const bool check = mh >= kPairedRowsFrom;  // the pairs of destination rows ask whether rows hold NaNs
    auto next = [&](T* out) {
      auto fold = op == 0 ? &rowPass<T, true> : &rowPass<T, false>;
      return rows.next([&](const T* in, intptr_t at, int32_t count) { return fold(in, out + at, count, mw, ch, check); });
    };
    if (op == 0) separable<T, true>(next, dst, dstStep, w, h, mh, work, ch);
    else separable<T, false>(next, dst, dstStep, w, h, mh, work, ch);
    return StatusOk;
  }

  maskedBlocks<T>([&](const T* s, intptr_t sStep, T* d, intptr_t dStep, int32_t bw, int32_t bh) {
    run(s, sStep, d, dStep, bw, bh, mw, mh, mask, work, ch);
  }, src, srcStep, dst, dstStep, w, h, mw, mh, F, K, value, area, ch);
  return StatusOk;
}

}  // namespace morph
WYQ_NS_END

#endif
