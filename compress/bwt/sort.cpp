// The rotation sorts of the forward transform: the budgeted multikey quicksort with its Shell-sort finish,
// the key sort, and the prefix-doubling sort that takes over on blocks the quicksort gives up on.
#include "compress/bwt/bwt.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

inline uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Shell-sort gaps: Ciura's, then 1750 * 3^k up to the largest below 2^30, then the int32 sentinel.
constexpr int32_t kGaps[22] = {1,       4,       10,       23,       57,        132,       301,      701,
                               1750,    5250,    15750,    47250,    141750,    425250,    1275750,  3827250,
                               11481750, 34445250, 103335750, 310007250, 930021750, INT32_MAX};

// Rotation a against rotation b from depth d: whether a is greater, and the offset from d at which they
// first differ (the word's offset in the word phase), n - d when they are equal.
struct Cmp {
  bool greater;
  int32_t cost;
};
inline Cmp compareFrom(const uint8_t* text, int32_t n, int32_t a, int32_t b, int32_t d) {
  const uint8_t* pa = text + static_cast<size_t>(a) + d;
  const uint8_t* pb = text + static_cast<size_t>(b) + d;
  const int32_t len = n - d;
  int32_t i = 0;
  for (; i + 4 <= len; i += 4) {
    const uint32_t wa = be32(pa + i), wb = be32(pb + i);
    if (wa != wb) return {wa > wb, i};
  }
  for (; i < len; ++i)
    if (pa[i] != pb[i]) return {pa[i] > pb[i], i};
  return {false, len};
}

// Shell sort of rot[lo..hi] from depth d; false when the budget ran out (rot[] stays a permutation).
bool shellSort(const uint8_t* text, int32_t n, int32_t* rot, int32_t lo, int32_t hi, int32_t d,
               int32_t* budget) {
  const int32_t m = hi - lo + 1;
  int g = 0;
  while (kGaps[g + 1] < m) ++g;
  const bool counted = *budget >= 0;
  int64_t left = *budget;
  for (; g >= 0; --g) {
    const int32_t h = kGaps[g];
    for (int32_t i = lo + h; i <= hi; ++i) {
      const int32_t v = rot[i];
      int32_t j = i;
      while (j - h >= lo) {
        const Cmp c = compareFrom(text, n, rot[j - h], v, d);
        if (counted) {
          left -= c.cost;
          if (left < 0) {
            rot[j] = v;
            *budget = static_cast<int32_t>(left);  // at least -(n - d): no wrap
            return false;
          }
        }
        if (!c.greater) break;
        rot[j] = rot[j - h];
        j -= h;
      }
      rot[j] = v;
    }
  }
  if (counted) *budget = static_cast<int32_t>(left);
  return true;
}

inline uint32_t keyAt(const uint8_t* text, int32_t s, int32_t d) {
  const uint8_t* p = text + static_cast<size_t>(s) + d;
  return d < 6 ? *p : be32(p);
}

template <class T>
inline void swapIn(T* a, int32_t i, int32_t j) {
  const T t = a[i];
  a[i] = a[j];
  a[j] = t;
}

}  // namespace

void owns_BWT_IT_sort(const uint8_t* text, int32_t n, int32_t* rot, int32_t lo, int32_t hi, int32_t depth,
                      int32_t* budget) {
  struct Range {
    int32_t lo, hi, d;
  };
  Range stack[kSortStack];
  int sp = 0;
  if (hi - lo < 1) return;
  stack[sp++] = {lo, hi, depth};
  const bool counted = *budget >= 0;
  while (sp > 0) {
    const Range r = stack[--sp];
    const int32_t d = r.d;
    if (d >= n) continue;  // equal over their whole length: any order
    // Small or deep ranges, and ranges whose parts the stack could not hold, go to the Shell sort.
    if (r.hi - r.lo < 11 || (counted && d > 13) || sp > kSortStack - 3) {
      if (!shellSort(text, n, rot, r.lo, r.hi, d, budget)) return;
      continue;
    }
    const int32_t mid = r.lo + (r.hi - r.lo) / 2;
    uint32_t k1 = keyAt(text, rot[r.lo], d), k2 = keyAt(text, rot[mid], d), k3 = keyAt(text, rot[r.hi], d);
    if (k1 > k2) { const uint32_t t = k1; k1 = k2; k2 = t; }
    if (k2 > k3) k2 = k3 < k1 ? k1 : k3;
    const uint32_t v = k2;
    // Bentley-McIlroy three-way partition: equal keys gather at both ends, then move to the middle.
    int32_t a = r.lo, b = r.lo, c = r.hi, e = r.hi;
    for (;;) {
      for (; b <= c; ++b) {
        const uint32_t k = keyAt(text, rot[b], d);
        if (k > v) break;
        if (k == v) swapIn(rot, a++, b);
      }
      for (; b <= c; --c) {
        const uint32_t k = keyAt(text, rot[c], d);
        if (k < v) break;
        if (k == v) swapIn(rot, c, e--);
      }
      if (b > c) break;
      swapIn(rot, b++, c--);
    }
    const int32_t step = d < 6 ? 1 : 4;
    const int32_t nLess = b - a, nMore = e - c;
    if (nLess == 0 && nMore == 0) {
      stack[sp++] = {r.lo, r.hi, d + step};
      continue;
    }
    for (int32_t s = (a - r.lo < nLess ? a - r.lo : nLess), i = 0; i < s; ++i) swapIn(rot, r.lo + i, b - s + i);
    for (int32_t s = (e - c < r.hi - e ? e - c : r.hi - e), i = 0; i < s; ++i) swapIn(rot, b + i, r.hi - s + 1 + i);
    const int base = sp;
    if (nLess > 1) stack[sp++] = {r.lo, r.lo + nLess - 1, d};
    if (r.hi - nMore - (r.lo + nLess) + 1 > 1) stack[sp++] = {r.lo + nLess, r.hi - nMore, d + step};
    if (nMore > 1) stack[sp++] = {r.hi - nMore + 1, r.hi, d};
    // The smallest of the new ranges on top.
    for (int i = base; i < sp; ++i)
      for (int j = i + 1; j < sp; ++j)
        if (stack[j].hi - stack[j].lo > stack[i].hi - stack[i].lo) {
          const Range t = stack[i];
          stack[i] = stack[j];
          stack[j] = t;
        }
  }
}

void owns_BWT_sfx_sort(int32_t* keys, int32_t* carried, int32_t count) {
  struct Range {
    int32_t lo, hi;
  };
  Range stack[32];
  int sp = 0;
  if (count < 2) return;
  stack[sp++] = {0, count - 1};
  while (sp > 0) {
    Range r = stack[--sp];
    if (r.hi - r.lo < 9) {
      // Selection sort from the top: the first largest key goes to hi.
      for (int32_t hi = r.hi; hi > r.lo; --hi) {
        int32_t best = r.lo;
        for (int32_t i = r.lo + 1; i <= hi; ++i)
          if (keys[i] > keys[best]) best = i;
        swapIn(keys, best, hi);
        swapIn(carried, best, hi);
      }
      continue;
    }
    const int32_t v = keys[r.lo + (r.hi - r.lo) / 2];
    int32_t a = r.lo, b = r.lo, c = r.hi, e = r.hi;
    for (;;) {
      for (; b <= c && keys[b] <= v; ++b)
        if (keys[b] == v) { swapIn(keys, a, b); swapIn(carried, a++, b); }
      for (; b <= c && keys[c] >= v; --c)
        if (keys[c] == v) { swapIn(keys, c, e); swapIn(carried, c, e--); }
      if (b > c) break;
      swapIn(keys, b, c);
      swapIn(carried, b++, c--);
    }
    const int32_t nLess = b - a, nMore = e - c;
    for (int32_t s = (a - r.lo < nLess ? a - r.lo : nLess), i = 0; i < s; ++i) {
      swapIn(keys, r.lo + i, b - s + i);
      swapIn(carried, r.lo + i, b - s + i);
    }
    for (int32_t s = (e - c < r.hi - e ? e - c : r.hi - e), i = 0; i < s; ++i) {
      swapIn(keys, b + i, r.hi - s + 1 + i);
      swapIn(carried, b + i, r.hi - s + 1 + i);
    }
    const Range less{r.lo, r.lo + nLess - 1}, more{r.hi - nMore + 1, r.hi};
    const bool lessFirst = nLess >= nMore;  // the larger part waits below
    const Range first = lessFirst ? less : more, second = lessFirst ? more : less;
    if (first.hi > first.lo) stack[sp++] = first;
    if (second.hi > second.lo) stack[sp++] = second;
  }
}

bool doublingSort(const uint8_t* src, int32_t n, int32_t* rot, int32_t* groupLen, int32_t* groupNo,
                  int32_t* keys) {
  int32_t count[256] = {};
  for (int32_t i = 0; i < n; ++i) ++count[src[i]];
  int32_t start[256], distinct = 0, sum = 0;
  for (int c = 0; c < 256; ++c) {
    start[c] = sum;
    if (count[c]) {
      ++distinct;
      groupLen[sum] = count[c];
    }
    sum += count[c];
  }
  if (distinct < 2) return false;
  int32_t next[256];
  for (int c = 0; c < 256; ++c) next[c] = start[c];
  for (int32_t p = 0; p < n; ++p) {
    rot[next[src[p]]++] = p;
    groupNo[p] = start[src[p]];
  }
  // Each pass sorts every unsorted group by the group number h positions on; group numbers are start
  // indices, so a group's new numbers lie in its old index range and only refine the order.
  for (int64_t h = 1; groupLen[0] != -n && h <= n; h *= 2) {
    const int32_t hm = static_cast<int32_t>(h % n);
    int32_t i = 0, run = -1;  // run: start of the sorted entries not yet merged into a negative run
    while (i < n) {
      const int32_t l = groupLen[i];
      if (l < 0 || l == 1) {
        if (run < 0) run = i;
        i += l < 0 ? -l : 1;
        continue;
      }
      if (run >= 0) {
        groupLen[run] = -(i - run);
        run = -1;
      }
      for (int32_t j = 0; j < l; ++j) {
        int32_t q = rot[i + j] + hm;
        if (q >= n) q -= n;
        keys[i + j] = groupNo[q];
      }
      owns_BWT_sfx_sort(keys + i, rot + i, l);
      for (int32_t a = 0; a < l;) {
        int32_t b = a + 1;
        while (b < l && keys[i + b] == keys[i + a]) ++b;
        for (int32_t j = a; j < b; ++j) groupNo[rot[i + j]] = i + a;
        if (b - a == 1) {
          if (run < 0) run = i + a;
        } else {
          if (run >= 0) {
            groupLen[run] = -(i + a - run);
            run = -1;
          }
          groupLen[i + a] = b - a;
        }
        a = b;
      }
      i += l;
    }
    if (run >= 0) groupLen[run] = -(n - run);
  }
  return true;
}

}  // namespace bwt
WYQ_NS_END
