// Comparison sorts in place, ascending or descending, alone or carrying an index array (entry k receives
// the input position of the value that ends at k). The quicksort's steps are fixed, not only its result:
// the index sorts' order of equal values is what callers that build codes from it depend on.
//
// Frame: ranges of more than 9 elements are partitioned, the shorter part processed first and the other
// pushed (so at most log2(len) ranges are pending); shorter ranges are finished by selection. Integers
// use a scheme whose median of three moves the values (and indices) by fixed rules and whose left part is
// trimmed of values equal to the pivot; floats a scheme of three compare-exchanges with both parts
// trimmed. before(a, b) is "a goes strictly before b" in the sort's direction; every rule below is written
// with it, so the descending sorts mirror the ascending ones exactly.
//
// The plain integer sorts have one possible result whatever the steps, so they take a faster road: a
// quicksort whose partitions do not branch on the data (mispredicted branches are most of a sort's time
// on unordered input) and which falls back to heapsort, so that no input makes it quadratic.
//
// NaNs have no place in a comparison order, and the float scheme does not shrink its range when they are
// present. The float sorts therefore first move every NaN behind the other values (with its index) and
// sort the rest; an array without NaN is not touched by that step.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/export.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

template <class T, bool Asc, bool WithIndex>
struct Sorter {
  T* v;
  int32_t* idx;

  static bool before(T a, T b) { return Asc ? a < b : b < a; }

  void swap(int32_t a, int32_t b) {
    const T t = v[a];
    v[a] = v[b];
    v[b] = t;
    if constexpr (WithIndex) {
      const int32_t k = idx[a];
      idx[a] = idx[b];
      idx[b] = k;
    }
  }

  // n - 1 passes, each moving the extreme of first..last-k to last-k: the plain sorts keep the first of
  // equal extremes as the candidate, the index sorts the last.
  void select(int32_t first, int32_t last) {
    for (int32_t end = last; end > first; --end) {
      int32_t c = first;
      for (int32_t p = first + 1; p <= end; ++p) {
        if (WithIndex ? !before(v[p], v[c]) : before(v[c], v[p])) c = p;
      }
      swap(c, end);
    }
  }

  // Integer partition of first..last (more than 9 elements): left part first..e, right part s..last.
  void partitionInt(int32_t first, int32_t last, int32_t& e, int32_t& s) {
    const int32_t n = last - first + 1, m = first + n / 2;
    if (Asc) {
      if (before(v[first], v[first + 1])) swap(first, first + 1);
    } else {
      if (before(v[last - 1], v[last])) swap(last - 1, last);
    }
    // Median of three: a goes first in order of X (at first) and Y (at m), b the other; the earlier of
    // a and Z (at last) goes to first and the remaining one is mm; then the earlier of b and mm (b on
    // equality) goes to the middle and the other to last.
    {
      const T X = v[first], Y = v[m], Z = v[last];
      int32_t xi = 0, yi = 0, zi = 0;
      if constexpr (WithIndex) xi = idx[first], yi = idx[m], zi = idx[last];
      T a = X, b = Y;
      int32_t ai = xi, bi = yi;
      if (before(Y, X)) a = Y, ai = yi, b = X, bi = xi;
      T f = a, mm = Z;
      int32_t fi = ai, mi = zi;
      if (before(Z, a)) f = Z, fi = zi, mm = a, mi = ai;
      T mid = b, end = mm;
      int32_t midi = bi, endi = mi;
      if (before(mm, b)) mid = mm, midi = mi, end = b, endi = bi;
      v[first] = f, v[m] = mid, v[last] = end;
      if constexpr (WithIndex) idx[first] = fi, idx[m] = midi, idx[last] = endi;
    }
    const T p = v[m];
    int32_t i = first + 1, j = last;
    for (;;) {
      if (i < j && !before(p, v[i])) {
        do ++i;
        while (i < j && !before(p, v[i]));
      }
      if (i < j && before(p, v[j])) {
        do --j;
        while (j > i && before(p, v[j]));
      }
      if (i == j) break;
      swap(i, j);
    }
    int32_t l = i - 1;
    while (l > first && v[l] == p) --l;
    e = l;
    s = i;
  }

  // Float partition of first..last (more than 9 elements, no NaN): left part first..e, right part s..last.
  void partitionFloat(int32_t first, int32_t last, int32_t& e, int32_t& s) {
    const int32_t n = last - first + 1, m = first + n / 2;
    if (before(v[last], v[first])) swap(first, last);
    if (before(v[last], v[m])) swap(m, last);
    if (before(v[m], v[first])) swap(first, m);
    const T p = v[m];
    int32_t i = first + 1, j = last;
    for (;;) {
      if (i >= j) break;
      if (!before(p, v[i])) {
        do ++i;
        while (i < j && !before(p, v[i]));
        if (i >= j) break;
      }
      if (before(p, v[j])) {
        do --j;
        while (j > i && before(p, v[j]));
      }
      if (i >= j) break;
      swap(i, j);
      ++i;
      --j;
    }
    int32_t b = i;
    while (b > first && !before(v[b], p)) --b;
    int32_t a = j;
    while (a < last && !before(p, v[a])) ++a;
    e = b;
    s = a;
  }

  void sort(int32_t len) {
    struct Range {
      int32_t first, last;
    };
    // The pushed part is never shorter than the one processed next, so the pending ranges stay below
    // log2(len) < 31.
    Range stack[32];
    int top = 0;
    int32_t first = 0, last = len - 1;
    for (;;) {
      if (last - first + 1 > 9) {
        int32_t e, s;
        if constexpr (std::is_floating_point_v<T>) partitionFloat(first, last, e, s);
        else partitionInt(first, last, e, s);
        if (e - first < last - s) {
          if (e != first) stack[top++] = {s, last}, last = e;
          else first = s;
        } else {
          if (s != last) stack[top++] = {first, e}, first = s;
          else last = e;
        }
        continue;
      }
      select(first, last);
      if (top == 0) return;
      --top;
      first = stack[top].first;
      last = stack[top].last;
    }
  }

  // Moves NaNs behind the other values; returns the count of the others.
  int32_t nansLast(int32_t len) {
    int32_t lo = 0, hi = len - 1;
    for (;;) {
      while (lo <= hi && v[lo] == v[lo]) ++lo;
      while (hi > lo && v[hi] != v[hi]) --hi;
      if (lo >= hi) return lo;
      swap(lo, hi);
    }
  }

  void run(int32_t len) {
    if constexpr (std::is_floating_point_v<T>) len = nansLast(len);
    if (len > 1) sort(len);
  }
};

// Sort of integers without index: keys are the values' bits with the sign flipped (so that unsigned order
// is the values' order) and inverted for a descending sort.
template <class T, bool Asc>
struct IntSort {
  using U = std::make_unsigned_t<T>;
  static constexpr int kBits = 8 * static_cast<int>(sizeof(T));

  static U key(T x) {
    U u = static_cast<U>(x);
    if constexpr (std::is_signed_v<T>) u = static_cast<U>(u ^ (U{1} << (kBits - 1)));
    return Asc ? u : static_cast<U>(~u);
  }

  static void insertion(T* v, size_t n) {
    for (size_t i = 1; i < n; ++i) {
      const T x = v[i];
      const U k = key(x);
      size_t j = i;
      for (; j > 0 && key(v[j - 1]) > k; --j) v[j] = v[j - 1];
      v[j] = x;
    }
  }

  static void swapAt(T* v, size_t a, size_t b) {
    const T t = v[a];
    v[a] = v[b];
    v[b] = t;
  }

  // Moves the median of v[a], v[b], v[c] to v[a].
  static void median3(T* v, size_t a, size_t b, size_t c) {
    if (key(v[b]) < key(v[a])) swapAt(v, a, b);
    if (key(v[c]) < key(v[b])) swapAt(v, b, c);
    if (key(v[b]) < key(v[a])) swapAt(v, a, b);
    swapAt(v, a, b);
  }

  static void heapsort(T* v, size_t n) {
    auto sift = [v](size_t i, size_t m) {
      const T x = v[i];
      const U k = key(x);
      for (size_t c; (c = 2 * i + 1) < m; i = c) {
        if (c + 1 < m && key(v[c]) < key(v[c + 1])) ++c;
        if (!(k < key(v[c]))) break;
        v[i] = v[c];
      }
      v[i] = x;
    };
    for (size_t i = n / 2; i-- > 0;) sift(i, n);
    for (size_t m = n; m-- > 1;) {
      swapAt(v, 0, m);
      sift(0, m);
    }
  }

  // Moves v[1, n) so that v[1, i) is below key kp and v[i, n) is not; returns i. Blocks of 64 at both
  // ends record, without branches, the offsets of the elements on the wrong side, which are then swapped
  // pairwise; what remains in the middle (under three blocks) goes through the one-at-a-time form, whose
  // stores wait on the previous element's and so cost more per element.
  static size_t partition(T* v, size_t n, U kp) {
    constexpr size_t B = 64;
    uint8_t offL[B], offR[B];
    size_t l = 1, r = n, numL = 0, numR = 0, startL = 0, startR = 0;
    while (r - l > 2 * B) {
      if (numL == 0) {
        startL = 0;
        for (size_t k = 0; k < B; ++k) {
          offL[numL] = static_cast<uint8_t>(k);
          numL += !(key(v[l + k]) < kp);
        }
      }
      if (numR == 0) {
        startR = 0;
        for (size_t k = 0; k < B; ++k) {
          offR[numR] = static_cast<uint8_t>(k);
          numR += key(v[r - 1 - k]) < kp;
        }
      }
      const size_t m = numL < numR ? numL : numR;
      for (size_t k = 0; k < m; ++k) swapAt(v, l + offL[startL + k], r - 1 - offR[startR + k]);
      numL -= m, numR -= m, startL += m, startR += m;
      if (numL == 0) l += B;
      if (numR == 0) r -= B;
    }
    size_t i = l;
    for (size_t j = l; j < r; ++j) {
      const T x = v[j];
      const bool lower = key(x) < kp;
      v[j] = v[i];
      v[i] = x;
      i += lower;
    }
    return i;
  }

  // Quicksort with a branch-free partition (each element written to the boundary whatever its side), a
  // median-of-three pivot (of three medians on long ranges), a linear pass that strips a run of values
  // equal to a minimal pivot (so repeated values cost no extra levels), and heapsort once the levels
  // exceed twice log2 of the length.
  static void quick(T* v, size_t n, int budget) {
    while (n > 12) {
      if (budget-- == 0) return heapsort(v, n);
      const size_t h = n / 2;
      if (n > 128) {
        median3(v, 1, h - 1, n - 2);
        median3(v, 2, h + 1, n - 3);
        median3(v, h, 0, n - 1);
        median3(v, 0, 1, 2);
      } else {
        median3(v, 0, h, n - 1);
      }
      const U kp = key(v[0]);
      const size_t i = partition(v, n, kp);
      // v[1, i) below the pivot, v[i, n) not: the pivot goes between.
      swapAt(v, 0, i - 1);
      size_t lo = i - 1, hi = i;
      if (lo == 0) {
        // Nothing below the pivot: gather the values equal to it, which are then in place.
        for (size_t j = hi; j < n; ++j) {
          const T x = v[j];
          const bool equal = !(kp < key(x));
          v[j] = v[hi];
          v[hi] = x;
          hi += equal;
        }
      }
      if (lo < n - hi) {
        quick(v, lo, budget);
        v += hi;
        n -= hi;
      } else {
        quick(v + hi, n - hi, budget);
        n = lo;
      }
    }
    insertion(v, n);
  }

  static void run(T* v, size_t n) {
    int budget = 0;
    for (size_t m = n; m > 1; m >>= 1) budget += 2;
    quick(v, n, budget);
  }
};

template <class T, bool Asc>
inline StatusCode sortOf(T* v, int32_t len) {
  if (!v) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (len == 1) return StatusOk;
  if constexpr (sizeof(T) == 1) {
    if (len >= 128) {
      uint32_t count[256] = {};
      for (int32_t i = 0; i < len; ++i) ++count[v[i]];
      T* out = v;
      for (int b = 0; b < 256; ++b) {
        const int value = Asc ? b : 255 - b;
        for (uint32_t k = count[value]; k; --k) *out++ = static_cast<T>(value);
      }
      return StatusOk;
    }
  }
  if constexpr (std::is_integral_v<T>) IntSort<T, Asc>::run(v, static_cast<size_t>(len));
  else Sorter<T, Asc, false>{v, nullptr}.run(len);
  return StatusOk;
}

template <class T, bool Asc>
inline StatusCode sortIndexOf(T* v, int32_t* idx, int32_t len) {
  if (!v || !idx) return ErrNullPointer;
  if (len < 1) return ErrSize;
  for (int32_t i = 0; i < len; ++i) idx[i] = i;
  if (len == 1) return StatusOk;
  Sorter<T, Asc, true>{v, idx}.run(len);
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_SORT(name, T, Asc)                                              \
  extern "C" StatusCode WYQ_FN(name)(T* srcDst, int32_t len) {              \
    return sortOf<T, Asc>(srcDst, len);                                     \
  }                                                                         \
  WYQ_CHECK_SIGNATURE(name);
#define WYQ_SORT_INDEX(name, T, Asc)                                                      \
  extern "C" StatusCode WYQ_FN(name)(T* srcDst, int32_t* dstIdx, int32_t len) {           \
    return sortIndexOf<T, Asc>(srcDst, dstIdx, len);                                      \
  }                                                                                       \
  WYQ_CHECK_SIGNATURE(name);

WYQ_SORT(wyqsSortAscend_8u_I, Wyq8u, true)
WYQ_SORT(wyqsSortAscend_16u_I, Wyq16u, true)
WYQ_SORT(wyqsSortAscend_16s_I, Wyq16s, true)
WYQ_SORT(wyqsSortAscend_32s_I, Wyq32s, true)
WYQ_SORT(wyqsSortAscend_32f_I, Wyq32f, true)
WYQ_SORT(wyqsSortAscend_64f_I, Wyq64f, true)
WYQ_SORT(wyqsSortDescend_8u_I, Wyq8u, false)
WYQ_SORT(wyqsSortDescend_16u_I, Wyq16u, false)
WYQ_SORT(wyqsSortDescend_16s_I, Wyq16s, false)
WYQ_SORT(wyqsSortDescend_32s_I, Wyq32s, false)
WYQ_SORT(wyqsSortDescend_32f_I, Wyq32f, false)
WYQ_SORT(wyqsSortDescend_64f_I, Wyq64f, false)

WYQ_SORT_INDEX(wyqsSortIndexAscend_8u_I, Wyq8u, true)
WYQ_SORT_INDEX(wyqsSortIndexAscend_16u_I, Wyq16u, true)
WYQ_SORT_INDEX(wyqsSortIndexAscend_16s_I, Wyq16s, true)
WYQ_SORT_INDEX(wyqsSortIndexAscend_32s_I, Wyq32s, true)
WYQ_SORT_INDEX(wyqsSortIndexAscend_32f_I, Wyq32f, true)
WYQ_SORT_INDEX(wyqsSortIndexAscend_64f_I, Wyq64f, true)
WYQ_SORT_INDEX(wyqsSortIndexDescend_8u_I, Wyq8u, false)
WYQ_SORT_INDEX(wyqsSortIndexDescend_16u_I, Wyq16u, false)
WYQ_SORT_INDEX(wyqsSortIndexDescend_16s_I, Wyq16s, false)
WYQ_SORT_INDEX(wyqsSortIndexDescend_32s_I, Wyq32s, false)
WYQ_SORT_INDEX(wyqsSortIndexDescend_32f_I, Wyq32f, false)
WYQ_SORT_INDEX(wyqsSortIndexDescend_64f_I, Wyq64f, false)
