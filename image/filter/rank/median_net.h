// The keys the medians with border select on, and their small masks as selection networks on whole
// registers of keys.
//
// Keys have one total order: integers as they are; 32f as bit patterns mapped so that -NaN < -Inf < ...
// < -0 < +0 < ... < +Inf < +NaN.
#ifndef WYQ_IMAGE_FILTER_RANK_MEDIAN_NET_H
#define WYQ_IMAGE_FILTER_RANK_MEDIAN_NET_H

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "image/filter/rank/median7x7_net.h"
#include "image/filter/rank/net.h"
#include "image/image.h"
#include "simd/simd.h"
#include "simd/slide.h"

WYQ_NS_BEGIN
namespace image {
namespace filter {
namespace rank {

template <class T>
struct Key {
  using K = T;
  static K of(T v) { return v; }
  static T back(K k) { return k; }
};
template <>
struct Key<Wyq32f> {
  using K = int32_t;
  static K of(Wyq32f v) {
    int32_t b;
    memcpy(&b, &v, 4);
    return b ^ ((b >> 31) & 0x7FFFFFFF);
  }
  static Wyq32f back(K k) {
    const int32_t b = k ^ ((k >> 31) & 0x7FFFFFFF);
    Wyq32f v;
    memcpy(&v, &b, 4);
    return v;
  }
};

// 3x3 medians of a band of rows of n >= one register of keys (CH elements from a sample to its neighbour),
// walked down one register of positions at a time: the triple of each source row (elements e, e + CH,
// e + 2 CH) is sorted once and serves the three output rows whose windows hold it, and two output rows at a
// time share their middle rows' minima, maxima and ordered middles. The median of nine keys is med3 of the
// largest row minimum, the median of the row middles and the smallest row maximum, as it is for columns. A
// last part of a row shorter than a register is covered by one register ending at the row's end (some
// outputs written twice with the same value). load(p) gives the register of keys at p, put(p, m) stores a
// register of keys as samples. Each row is read a line ahead: a band's rows are more streams than the
// prefetchers follow.
template <class V, int CH, class Load, class Put>
void medianTripleBand(const uint8_t* top, intptr_t ss, uint8_t* out, intptr_t ds, intptr_t n, intptr_t rows, Load load,
                      Put put) {
  constexpr intptr_t N = simd::Lanes<V>::kN, es = sizeof(typename simd::Lanes<V>::T), kAhead = 256;
  auto med3s = [](V a, V b, V c) { return mn(mx(a, b), mx(mn(a, b), c)); };
  for (intptr_t e = 0; e < n; e += N) {
    const intptr_t o = (e + N <= n ? e : n - N) * es;
    if ((o & 63) == 0) {
      for (intptr_t j = 0; j < rows + 2; ++j) __builtin_prefetch(rowAt(top, ss, j) + o + kAhead, 0, 3);
      for (intptr_t j = 0; j < rows; ++j) __builtin_prefetch(rowAt(out, ds, j) + o + kAhead, 1, 3);
    }
    auto triple = [&](intptr_t j) {
      const uint8_t* p = rowAt(top, ss, j) + o;
      return sort3(load(p), load(p + CH * es), load(p + 2 * CH * es));
    };
    Sorted3<V> r0 = triple(0), r1 = triple(1);
    intptr_t j = 0;
    for (; j + 2 <= rows; j += 2) {
      const Sorted3<V> r2 = triple(j + 2), r3 = triple(j + 3);
      const V lo = mx(r1.lo, r2.lo), hi = mn(r1.hi, r2.hi), ml = mn(r1.mid, r2.mid), mh = mx(r1.mid, r2.mid);
      put(rowAt(out, ds, j) + o, med3s(mx(lo, r0.lo), mx(ml, mn(mh, r0.mid)), mn(hi, r0.hi)));
      put(rowAt(out, ds, j + 1) + o, med3s(mx(lo, r3.lo), mx(ml, mn(mh, r3.mid)), mn(hi, r3.hi)));
      r0 = r2;
      r1 = r3;
    }
    if (j < rows) put(rowAt(out, ds, j) + o, median3x3(r0, r1, triple(j + 2)));
  }
}

// The rows in bands of kTripleBand output rows, each band first read through: when fold takes every register of its
// source rows (rows + 2 of n + 2 CH elements) from init to an accumulator that ok accepts, the band runs on
// load and put, else other(y0, rows) writes its rows y0 .. y0 + rows - 1. The reading stops at the first row
// after which ok refuses (a band of signed samples costs one row's reading more). Where the caller's
// destination lies apart from its source (Speculate), a band after one that was accepted runs on load and
// put at once, folding each register it loads (the same registers: every element of the band's source rows),
// and goes to other when refused then, which writes every element again from the untouched source: at
// 1080p C3 the band's 14 source rows of 23 KiB, read once for the check and once for the selection, took a
// quarter of the call.
constexpr intptr_t kTripleBand = 12;
template <class V, int CH, bool Speculate = false, class Fold, class Ok, class Load, class Put, class Other>
void medianTripleBands(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, intptr_t n, intptr_t h, V init,
                       Fold fold, Ok ok, Load load, Put put, Other other, bool apart = false) {
  constexpr intptr_t N = simd::Lanes<V>::kN, es = sizeof(typename simd::Lanes<V>::T);
  const intptr_t cols = n + 2 * CH;
  bool speculate = false;
  for (intptr_t y0 = 0; y0 < h; y0 += kTripleBand) {
    const intptr_t rows = h - y0 < kTripleBand ? h - y0 : kTripleBand;
    const uint8_t* top = rowAt(s0, ss, y0);
    V acc = init;
    if constexpr (Speculate) {
      if (speculate) {
        auto folding = [&](const uint8_t* p) {
          const V v = load(p);
          acc = fold(acc, v);
          return v;
        };
        medianTripleBand<V, CH>(top, ss, rowAt(dst, ds, y0), ds, n, rows, folding, put);
        if (!ok(acc)) {
          speculate = false;
          other(y0, rows);
        }
        continue;
      }
    }
    for (intptr_t j = 0; j < rows + 2 && ok(acc); ++j) {  // a refused accumulator stays refused
      const uint8_t* r = rowAt(top, ss, j);
      intptr_t e = 0;
      for (; e + N <= cols; e += N) acc = fold(acc, simd::load<V>(r + e * es));
      if (e < cols) acc = fold(acc, simd::load<V>(r + (cols - N) * es));
    }
    if (ok(acc)) {
      medianTripleBand<V, CH>(top, ss, rowAt(dst, ds, y0), ds, n, rows, load, put);
      speculate = apart;
    } else {
      other(y0, rows);
    }
  }
}

// The small masks (1x3, 3x1, 1x5, 5x1, 3x3, 5x5; 7x7 for 8u) as selection networks on whole registers of
// keys, the lanes consecutive elements of the row (for several channels a flat run: the neighbour of
// element e in the next column is e + CH). The keys are totally ordered and equal keys are equal samples,
// so any exact network gives the selection's sample. Rows hold at least one register of elements (the
// caller selects per element otherwise); a last part shorter than a register is covered by one register
// ending at the row's end, which writes some elements twice with the same values (the rows read are never
// the rows written). AC4 keeps the destination's fourth channel.
template <class T, int CH, bool Alpha, int MW, int MH>
void medianNetRows(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h) {
  using KT = typename Key<T>::K;
  using V = simd::Vec<KT, simd::kIntBytes>;
  constexpr intptr_t N = simd::Lanes<V>::kN;
  constexpr intptr_t es = static_cast<intptr_t>(sizeof(T));
  const intptr_t n = static_cast<intptr_t>(w) * CH;
  auto key = [](V v) {
    if constexpr (std::is_same_v<T, Wyq32f>) return v ^ ((v >> 31) & 0x7FFFFFFF);  // its own inverse
    else return v;
  };
  V alpha{};
  for (intptr_t j = 0; j < N; ++j) alpha[j] = Alpha && j % 4 == 3 ? -1 : 0;
  auto put = [&](uint8_t* d, intptr_t e, V m) {
    m = key(m);
    if constexpr (Alpha) m = simd::select(alpha, simd::load<V>(d + e * es), m);
    simd::store(d + e * es, m);
  };
  if constexpr (MW == 3 && MH == 3 && std::is_same_v<T, Wyq32f> && !Alpha) {
    // Samples with the sign bit clear are their own keys: a band whose samples all are runs without the
    // conversions.
    auto raw = [](const uint8_t* p) { return simd::load<V>(p); };
    auto keyed = [&](const uint8_t* p) { return key(simd::load<V>(p)); };
    auto store = [](uint8_t* d, V m) { simd::store(d, m); };
    auto putKeyed = [&](uint8_t* d, V m) { simd::store(d, key(m)); };
    medianTripleBands<V, CH>(
        s0, ss, dst, ds, n, h, V{}, [](V acc, V v) { return acc | v; },
        [](V acc) { return simd::signBits(acc) == 0; }, raw, store, [&](intptr_t y0, intptr_t rows) {
          medianTripleBand<V, CH>(rowAt(s0, ss, y0), ss, rowAt(dst, ds, y0), ds, n, rows, keyed, putKeyed);
        });
    return;
  }
  intptr_t y = 0;
  if constexpr (MW == 3 && MH == 3) {
    // Two output rows at a time: their windows share the middle two of four source rows, so each column
    // loads and converts four keys, orders the shared pair once and adds the top key for the upper row and
    // the bottom key for the lower. The sorted columns of a register's positions serve the next register's
    // windows too: the columns CH and 2 CH elements on are slid in from the next register's (while that
    // register lies within the source row; the rest from their own columns). Slides of 16 bytes or more
    // (16-bit C4) measured slower than the columns they save.
    constexpr bool kSlide = 2 * CH * sizeof(KT) < 16;
    struct Cols {
      Sorted3<V> up, dn;
    };
    for (; y + 2 <= h; y += 2) {
      const uint8_t* rows[4];
      for (int j = 0; j < 4; ++j) rows[j] = rowAt(s0, ss, y + j);
      uint8_t* d0 = rowAt(dst, ds, y);
      uint8_t* d1 = rowAt(dst, ds, y + 1);
      auto cols = [&](intptr_t e) {
        const intptr_t o = e * es;
        const V a = key(simd::load<V>(rows[0] + o)), b = key(simd::load<V>(rows[1] + o)),
                c = key(simd::load<V>(rows[2] + o)), f = key(simd::load<V>(rows[3] + o));
        const V l = mn(b, c), g = mx(b, c);
        return Cols{{mn(l, a), mx(mn(g, a), l), mx(g, a)}, {mn(l, f), mx(mn(g, f), l), mx(g, f)}};
      };
      auto emit = [&](intptr_t e, const Cols& p, const Cols& q, const Cols& r) {
        put(d0, e, median3x3(p.up, q.up, r.up));
        put(d1, e, median3x3(p.dn, q.dn, r.dn));
      };
      intptr_t e = 0;
      if constexpr (kSlide) {
        auto slide = [](const Sorted3<V>& a, const Sorted3<V>& b, auto k) {
          constexpr int K = decltype(k)::value;
          return Sorted3<V>{simd::slideDown<K>(a.lo, b.lo), simd::slideDown<K>(a.mid, b.mid),
                            simd::slideDown<K>(a.hi, b.hi)};
        };
        const intptr_t srcEnd = n + 2 * CH;  // elements a source row holds from s0
        if (e + 2 * N <= srcEnd) {
          Cols cur = cols(0);
          for (; e + N <= n && e + 2 * N <= srcEnd; e += N) {
            const Cols next = cols(e + N);
            using One = std::integral_constant<int, CH>;
            using Two = std::integral_constant<int, 2 * CH>;
            emit(e, cur, Cols{slide(cur.up, next.up, One{}), slide(cur.dn, next.dn, One{})},
                 Cols{slide(cur.up, next.up, Two{}), slide(cur.dn, next.dn, Two{})});
            cur = next;
          }
        }
      }
      auto block = [&](intptr_t at) { emit(at, cols(at), cols(at + CH), cols(at + 2 * CH)); };
      for (; e + N <= n; e += N) block(e);
      if (e < n) block(n - N);
    }
  }
  for (; y < h; ++y) {
    const uint8_t* rows[MH];
    for (int j = 0; j < MH; ++j) rows[j] = rowAt(s0, ss, y + j);
    uint8_t* d = rowAt(dst, ds, y);
    auto at = [&](intptr_t e, int j) { return key(simd::load<V>(rows[j] + e * es)); };
    if constexpr (MW < 5 || MH < 5) {
      auto block = [&](intptr_t e) {
        V m;
        if constexpr (MW == 1 && MH == 3) m = med3(at(e, 0), at(e, 1), at(e, 2));
        else if constexpr (MW == 3 && MH == 1) m = med3(at(e, 0), at(e + CH, 0), at(e + 2 * CH, 0));
        else if constexpr (MW == 1) m = med5(at(e, 0), at(e, 1), at(e, 2), at(e, 3), at(e, 4));
        else if constexpr (MH == 1) m = med5(at(e, 0), at(e + CH, 0), at(e + 2 * CH, 0), at(e + 3 * CH, 0), at(e + 4 * CH, 0));
        else {
          m = median3x3(sort3(at(e, 0), at(e, 1), at(e, 2)), sort3(at(e + CH, 0), at(e + CH, 1), at(e + CH, 2)),
                        sort3(at(e + 2 * CH, 0), at(e + 2 * CH, 1), at(e + 2 * CH, 2)));
        }
        put(d, e, m);
      };
      intptr_t e = 0;
      for (; e + N <= n; e += N) block(e);
      if (e < n) block(n - N);
    } else {
      // 5x5 and 7x7: the sorted columns of a group of up to eight registers of outputs once (as M rank rows
      // on the stack), then each output register selects from the M columns it covers. The columns of
      // positions s … s + cnt − 1 go by whole registers, the last one ending at s + cnt − 1. (At 3x3 the
      // three sorts a register repeats cost less than the stores and loads.)
      constexpr int M = MW;
      constexpr intptr_t kGroup = 8 * N, kCols = kGroup + (M - 1) * CH;
      KT R[M][kCols];
      auto columns = [&](intptr_t s, intptr_t cnt) {
        auto one = [&](intptr_t p) {
          V v[M];
          for (int j = 0; j < M; ++j) v[j] = at(s + p, j);
          if constexpr (M == 5) sort5(v);
          else sort7(v);
          for (int j = 0; j < M; ++j) simd::store(&R[j][p], v[j]);
        };
        intptr_t p = 0;
        for (; p + N <= cnt; p += N) one(p);
        if (p < cnt) one(cnt - N);
      };
      auto col = [&](int j, intptr_t o) { return simd::load<V>(&R[j][o]); };
      for (intptr_t e = 0; e < n;) {
        const intptr_t t = e + kGroup < n ? e + kGroup : n;
        const intptr_t s = t - e < N ? t - N : e;  // a short last group reaches back to a whole register
        columns(s, t - s + (M - 1) * CH);
        for (intptr_t b = s; b < t; b += N) {
          const intptr_t o = (b + N <= t ? b : t - N) - s;
          if constexpr (M == 5) {
            V c[5][5];
            for (int i = 0; i < 5; ++i)
              for (int j = 0; j < 5; ++j) c[i][j] = col(j, o + i * CH);
            put(d, s + o, median5x5(c));
          } else {
            put(d, s + o, median7x7<V>([&](int i, int j) { return col(j, o + i * CH); }));
          }
        }
        e = t;
      }
    }
  }
}

// Whether the mask is one the networks serve and the row holds a register; then the rows are filtered.
template <class T, int CH, bool Alpha>
bool medianByNetwork(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, int32_t mW,
                     int32_t mH) {
  using V = simd::Vec<typename Key<T>::K, simd::kIntBytes>;
  if (static_cast<intptr_t>(w) * CH < simd::Lanes<V>::kN) return false;
  if (mW == 1 && mH == 3) medianNetRows<T, CH, Alpha, 1, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 1) medianNetRows<T, CH, Alpha, 3, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 1 && mH == 5) medianNetRows<T, CH, Alpha, 1, 5>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 1) medianNetRows<T, CH, Alpha, 5, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 3) medianNetRows<T, CH, Alpha, 3, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 5) medianNetRows<T, CH, Alpha, 5, 5>(s0, ss, dst, ds, w, h);
  else if constexpr (sizeof(T) != 1) return false;  // 7x7 for 8u only
  else if (mW == 7 && mH == 7) medianNetRows<T, CH, Alpha, 7, 7>(s0, ss, dst, ds, w, h);
  else return false;
  return true;
}

// Rows shorter than a register (the side strips, half a mask wide, and narrow regions) whose columns hold
// a register of elements: the window's set of samples is that of the transposed window, so the source
// columns, transposed by pixel onto the stack, run the transposed mask's network and the results go back.
// Rows hold fewer elements than a register (medianByNetwork takes the others), which bounds the stack
// blocks. Bands of kBandRows output rows; a short last band reaches back to end at the last row (it rewrites some
// outputs with the same values). AC4's fourth channel is not written.
template <class T, int CH, bool Alpha, int MW, int MH>
void medianNetColumns(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h) {
  using V = simd::Vec<typename Key<T>::K, simd::kIntBytes>;
  constexpr intptr_t kBandRows = 128, kMaxElems = simd::Lanes<V>::kN;  // w * CH < one register
  constexpr intptr_t es = static_cast<intptr_t>(sizeof(T));
  constexpr int NC = Alpha ? 3 : CH;
  alignas(64) T tin[(kMaxElems + (MW - 1) * CH) * (kBandRows + MH - 1)];
  alignas(64) T tout[kMaxElems * kBandRows];
  const intptr_t cols = static_cast<intptr_t>(w) + MW - 1;
  for (intptr_t y = 0; y < h; y += kBandRows) {
    const intptr_t y0 = h - y < kBandRows && h >= kBandRows ? h - kBandRows : y;
    const intptr_t rows = h - y0 < kBandRows ? h - y0 : kBandRows, inRows = rows + MH - 1;
    const intptr_t tinStep = inRows * CH, toutStep = rows * CH;
    for (intptr_t j = 0; j < inRows; ++j) {
      const T* r = reinterpret_cast<const T*>(rowAt(s0, ss, y0 + j));
      for (intptr_t x = 0; x < cols; ++x)
        for (int ch = 0; ch < CH; ++ch) tin[x * tinStep + j * CH + ch] = r[x * CH + ch];
    }
    medianNetRows<T, CH, false, MH, MW>(reinterpret_cast<const uint8_t*>(tin), tinStep * es,
                                        reinterpret_cast<uint8_t*>(tout), toutStep * es, static_cast<int32_t>(rows), w);
    for (intptr_t j = 0; j < rows; ++j) {
      T* d = reinterpret_cast<T*>(rowAt(dst, ds, y0 + j));
      for (intptr_t x = 0; x < w; ++x)
        for (int ch = 0; ch < NC; ++ch) d[x * CH + ch] = tout[x * toutStep + j * CH + ch];
    }
  }
}

template <class T, int CH, bool Alpha>
bool medianByColumns(const uint8_t* s0, intptr_t ss, uint8_t* dst, intptr_t ds, int32_t w, int32_t h, int32_t mW,
                     int32_t mH) {
  using V = simd::Vec<typename Key<T>::K, simd::kIntBytes>;
  if (static_cast<intptr_t>(h) * CH < simd::Lanes<V>::kN) return false;
  if (mW == 1 && mH == 3) medianNetColumns<T, CH, Alpha, 1, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 1) medianNetColumns<T, CH, Alpha, 3, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 1 && mH == 5) medianNetColumns<T, CH, Alpha, 1, 5>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 1) medianNetColumns<T, CH, Alpha, 5, 1>(s0, ss, dst, ds, w, h);
  else if (mW == 3 && mH == 3) medianNetColumns<T, CH, Alpha, 3, 3>(s0, ss, dst, ds, w, h);
  else if (mW == 5 && mH == 5) medianNetColumns<T, CH, Alpha, 5, 5>(s0, ss, dst, ds, w, h);
  else if constexpr (sizeof(T) != 1) return false;  // 7x7 for 8u only
  else if (mW == 7 && mH == 7) medianNetColumns<T, CH, Alpha, 7, 7>(s0, ss, dst, ds, w, h);
  else return false;
  return true;
}

}  // namespace rank
}  // namespace filter
}  // namespace image
WYQ_NS_END

#endif
