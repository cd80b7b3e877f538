// Reductions of the extrema family: the largest or smallest key of a run of elements, and the first
// position holding a given key. A key is the element itself, or its magnitude with the family's
// saturations (Key functors below); the reductions and the searches apply the same key, so a position
// found for a reported key always holds it.
//
// Comparisons are strict and ordered. The vector lanes start from the caller's initial key and take an
// element only when it is strictly better (maxOf(x, acc) keeps acc on ties and when x is NaN), so a NaN
// element never enters a result unless it is the initial key, and every loop is bounded by its count:
// NaN data terminates and reads nothing outside the run.
#ifndef WYQ_SIGNAL_STATS_EXTREMA_KERNELS_H
#define WYQ_SIGNAL_STATS_EXTREMA_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

namespace stats {

// The register of lanes T: floating registers for floats, integer registers for integers.
template <class T>
using RegOf = simd::Vec<T, std::is_floating_point_v<T> ? simd::kFloatBytes : simd::kIntBytes>;

// Direction of an extreme: better(a, b) is a strictly better than b; pick(x, acc) is x when strictly
// better than acc, else acc, lane by lane.
struct Largest {
  template <class T>
  static bool better(T a, T b) { return a > b; }
  template <class V>
  static V pick(V x, V acc) { return simd::maxOf(x, acc); }
};
struct Smallest {
  template <class T>
  static bool better(T a, T b) { return a < b; }
  template <class V>
  static V pick(V x, V acc) { return simd::minOf(x, acc); }
};

// Keys: the element itself.
struct Plain {
  template <class X>
  static X of(X x) { return x; }
};
// Magnitudes with the family's saturation: int16 by saturating negation (-32768 gives 32767); int32 as
// the unsigned magnitude written back as 2147483647 when it is 2^31, so that -2147483648 and 2147483647
// hold equal keys; floats with the sign bit cleared.
struct Magnitude {
  static Wyq16s of(Wyq16s x) { return x == -32768 ? Wyq16s(32767) : static_cast<Wyq16s>(x < 0 ? -x : x); }
  static Wyq32s of(Wyq32s x) {
    if (x == INT32_MIN) return INT32_MAX;
    return x < 0 ? -x : x;
  }
  static Wyq32f of(Wyq32f x) { return simd::floatOf(simd::bitsOf(x) & 0x7FFFFFFFu); }
  static Wyq64f of(Wyq64f x) { return simd::doubleOf(simd::bitsOf(x) & 0x7FFFFFFFFFFFFFFFull); }
  // Vectors only: a scalar argument must not reach Lanes<V> even while the overloads are compared, or
  // clang reports Lanes of a scalar as an error.
  template <class V, std::enable_if_t<!std::is_arithmetic_v<V>, int> = 0>
  static V of(V x) {
    using T = typename simd::Lanes<V>::T;
    if constexpr (std::is_floating_point_v<T>) {
      return simd::absBits(x);
    } else if constexpr (sizeof(T) == 2) {
      return simd::maxOf(x, simd::subSat(simd::zero<V>(), x));
    } else {
      // Negation in unsigned lanes wraps only for INT32_MIN, which stays negative and is replaced.
      using U = typename simd::Lanes<V>::U;
      const V n = x < 0 ? simd::as<V>(U{} - simd::as<U>(x)) : x;
      return n < 0 ? simd::splat<V>(INT32_MAX) : n;
    }
  }
};

// The best key of p[0, n) and init (init wins ties). Four registers of lanes per step, one register, then
// single elements; the lanes fold in lane order with strict comparison.
template <class Dir, class Key, class T>
inline T bestKey(const T* p, size_t n, T init) {
  using V = RegOf<T>;
  constexpr size_t kN = simd::Lanes<V>::kN;
  size_t i = 0;
  T best = init;
  if (n >= kN) {
    const V start = simd::splat<V>(init);
    V a0 = start, a1 = start, a2 = start, a3 = start;
    for (; i + 4 * kN <= n; i += 4 * kN) {
      a0 = Dir::pick(Key::of(simd::load<V>(p + i)), a0);
      a1 = Dir::pick(Key::of(simd::load<V>(p + i + kN)), a1);
      a2 = Dir::pick(Key::of(simd::load<V>(p + i + 2 * kN)), a2);
      a3 = Dir::pick(Key::of(simd::load<V>(p + i + 3 * kN)), a3);
    }
    for (; i + kN <= n; i += kN) a0 = Dir::pick(Key::of(simd::load<V>(p + i)), a0);
    a0 = Dir::pick(a1, a0);
    a2 = Dir::pick(a3, a2);
    a0 = Dir::pick(a2, a0);
    for (size_t k = 0; k < kN; ++k)
      if (Dir::better(a0[k], best)) best = a0[k];
  }
  for (; i < n; ++i) {
    const T x = Key::of(p[i]);
    if (Dir::better(x, best)) best = x;
  }
  return best;
}

// Both the smallest and the largest key of p[0, n), starting from lo and hi, in one pass.
template <class Key, class T>
inline void bothKeys(const T* p, size_t n, T& lo, T& hi) {
  using V = RegOf<T>;
  constexpr size_t kN = simd::Lanes<V>::kN;
  size_t i = 0;
  if (n >= kN) {
    V l0 = simd::splat<V>(lo), l1 = l0, h0 = simd::splat<V>(hi), h1 = h0;
    for (; i + 2 * kN <= n; i += 2 * kN) {
      const V x0 = Key::of(simd::load<V>(p + i)), x1 = Key::of(simd::load<V>(p + i + kN));
      l0 = Smallest::pick(x0, l0);
      h0 = Largest::pick(x0, h0);
      l1 = Smallest::pick(x1, l1);
      h1 = Largest::pick(x1, h1);
    }
    for (; i + kN <= n; i += kN) {
      const V x = Key::of(simd::load<V>(p + i));
      l0 = Smallest::pick(x, l0);
      h0 = Largest::pick(x, h0);
    }
    l0 = Smallest::pick(l1, l0);
    h0 = Largest::pick(h1, h0);
    for (size_t k = 0; k < kN; ++k) {
      if (l0[k] < lo) lo = l0[k];
      if (h0[k] > hi) hi = h0[k];
    }
  }
  for (; i < n; ++i) {
    const T x = Key::of(p[i]);
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  }
}

// The first position of p[0, n) whose key equals k (ordered equality: +0 equals -0, NaN nothing), or -1.
template <class Key, class T>
inline ptrdiff_t firstKey(const T* p, size_t n, T k) {
  using V = RegOf<T>;
  constexpr size_t kN = simd::Lanes<V>::kN;
  size_t i = 0;
  const V want = simd::splat<V>(k);
  for (; i + kN <= n; i += kN) {
    const auto eq = Key::of(simd::load<V>(p + i)) == want;
    if (const uint32_t bits = simd::signBits(eq)) {
      // 16- and 8-bit lanes report one bit per byte.
      return static_cast<ptrdiff_t>(i + __builtin_ctz(bits) / (sizeof(T) >= 4 ? 1 : sizeof(T)));
    }
  }
  for (; i < n; ++i)
    if (Key::of(p[i]) == k) return static_cast<ptrdiff_t>(i);
  return -1;
}

// Bytes per block of the indexed searches: a block is read a second time, to find its position, only
// when its best key beats the running one, and a block of this size is still in the first-level cache.
constexpr size_t kIndexBlockBytes = 8192;

// The best key of p[0, n) and the first position holding it, block by block.
template <class Dir, class Key, class T>
inline void bestKeyAt(const T* p, size_t n, T& key, int32_t& index) {
  constexpr size_t kBlock = kIndexBlockBytes / sizeof(T);
  T run = Key::of(p[0]);
  size_t at = 0;
  for (size_t s = 1; s < n; s += kBlock) {
    const size_t m = n - s < kBlock ? n - s : kBlock;
    const T b = bestKey<Dir, Key>(p + s, m, run);
    if (Dir::better(b, run)) {
      const ptrdiff_t j = firstKey<Key>(p + s, m, b);
      if (j >= 0) {
        run = b;
        at = s + static_cast<size_t>(j);
      }
    }
  }
  key = run;
  index = static_cast<int32_t>(at);
}

// Both extremes of p[0, n) with the first positions holding them, block by block.
template <class T>
inline void bothAt(const T* p, size_t n, T& lo, int32_t& loAt, T& hi, int32_t& hiAt) {
  constexpr size_t kBlock = kIndexBlockBytes / sizeof(T);
  T l = p[0], h = p[0];
  size_t li = 0, hj = 0;
  for (size_t s = 1; s < n; s += kBlock) {
    const size_t m = n - s < kBlock ? n - s : kBlock;
    T bl = l, bh = h;
    bothKeys<Plain>(p + s, m, bl, bh);
    if (bl < l) {
      const ptrdiff_t j = firstKey<Plain>(p + s, m, bl);
      if (j >= 0) l = bl, li = s + static_cast<size_t>(j);
    }
    if (bh > h) {
      const ptrdiff_t j = firstKey<Plain>(p + s, m, bh);
      if (j >= 0) h = bh, hj = s + static_cast<size_t>(j);
    }
  }
  lo = l;
  hi = h;
  loAt = static_cast<int32_t>(li);
  hiAt = static_cast<int32_t>(hj);
}

}  // namespace stats

WYQ_NS_END

#endif
