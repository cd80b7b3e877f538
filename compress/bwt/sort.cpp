// The rotation sorts of the forward transform: the budgeted multikey quicksort with its Shell-sort finish,
// the key sort, and the prefix-doubling sort that takes over on blocks the quicksort gives up on.
#include <string.h>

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

namespace {

inline uint32_t keyOf(uint64_t item) { return static_cast<uint32_t>(item >> 32); }

// Heap sort of a[0..count-1] by key: the quicksort's finish where its partitions keep coming out
// lopsided, so no group costs more than count log count.
void heapSort(uint64_t* a, int32_t count) {
  auto sift = [a](int32_t i, int32_t m) {
    const uint64_t v = a[i];
    for (int32_t c = 2 * i + 1; c < m; c = 2 * i + 1) {
      if (c + 1 < m && keyOf(a[c + 1]) > keyOf(a[c])) ++c;
      if (keyOf(a[c]) <= keyOf(v)) break;
      a[i] = a[c];
      i = c;
    }
    a[i] = v;
  };
  for (int32_t i = count / 2 - 1; i >= 0; --i) sift(i, count);
  for (int32_t m = count - 1; m > 0; --m) {
    const uint64_t t = a[0];
    a[0] = a[m];
    a[m] = t;
    sift(0, m);
  }
}

inline uint32_t median3(uint32_t a, uint32_t b, uint32_t c) {
  if (a > b) { const uint32_t t = a; a = b; b = t; }
  if (b > c) b = c < a ? a : c;
  return b;
}

}  // namespace

void owns_BWT_sfx_sort(uint64_t* items, int32_t count) {
  struct Range {
    int32_t lo, hi, depth;
  };
  Range stack[64];  // the larger part waits below: fewer than 32 levels for 2^31 items
  int sp = 0;
  if (count < 2) return;
  int depthLimit = 0;
  for (int32_t m = count; m > 1; m >>= 1) depthLimit += 2;
  stack[sp++] = {0, count - 1, depthLimit};
  while (sp > 0) {
    const Range r = stack[--sp];
    if (r.hi - r.lo < 12) {
      for (int32_t i = r.lo + 1; i <= r.hi; ++i) {
        const uint64_t v = items[i];
        int32_t j = i;
        for (; j > r.lo && keyOf(items[j - 1]) > keyOf(v); --j) items[j] = items[j - 1];
        items[j] = v;
      }
      continue;
    }
    if (r.depth == 0) {
      heapSort(items + r.lo, r.hi - r.lo + 1);
      continue;
    }
    const int32_t m = r.lo + (r.hi - r.lo) / 2;
    uint32_t v;
    if (r.hi - r.lo > 200) {  // ninther
      const int32_t s = (r.hi - r.lo) / 8;
      v = median3(median3(keyOf(items[r.lo]), keyOf(items[r.lo + s]), keyOf(items[r.lo + 2 * s])),
                  median3(keyOf(items[m - s]), keyOf(items[m]), keyOf(items[m + s])),
                  median3(keyOf(items[r.hi - 2 * s]), keyOf(items[r.hi - s]), keyOf(items[r.hi])));
    } else {
      v = median3(keyOf(items[r.lo]), keyOf(items[m]), keyOf(items[r.hi]));
    }
    // Bentley-McIlroy three-way partition on the key: equal keys (often most of a group in the early
    // passes) gather at both ends, then move to the middle, and are done.
    int32_t a = r.lo, b = r.lo, c = r.hi, e = r.hi;
    for (;;) {
      for (; b <= c && keyOf(items[b]) <= v; ++b)
        if (keyOf(items[b]) == v) swapIn(items, a++, b);
      for (; b <= c && keyOf(items[c]) >= v; --c)
        if (keyOf(items[c]) == v) swapIn(items, c, e--);
      if (b > c) break;
      swapIn(items, b++, c--);
    }
    const int32_t nLess = b - a, nMore = e - c;
    for (int32_t s = (a - r.lo < nLess ? a - r.lo : nLess), i = 0; i < s; ++i) swapIn(items, r.lo + i, b - s + i);
    for (int32_t s = (e - c < r.hi - e ? e - c : r.hi - e), i = 0; i < s; ++i) swapIn(items, b + i, r.hi - s + 1 + i);
    const Range less{r.lo, r.lo + nLess - 1, r.depth - 1}, more{r.hi - nMore + 1, r.hi, r.depth - 1};
    const bool lessFirst = nLess >= nMore;  // the larger part waits below
    const Range first = lessFirst ? less : more, second = lessFirst ? more : less;
    if (first.hi > first.lo) stack[sp++] = first;
    if (second.hi > second.lo) stack[sp++] = second;
  }
}

namespace {

// Head lengths live in the low 32 bits of a group's first item, signed: l > 0 an unsorted group of l,
// -l a run of l sorted entries.
inline int32_t headOf(const uint64_t* items, int32_t i) { return static_cast<int32_t>(static_cast<uint32_t>(items[i])); }
inline void setHead(uint64_t* items, int32_t i, int32_t l) {
  items[i] = (items[i] & ~uint64_t{0xFFFFFFFF}) | static_cast<uint32_t>(l);
}

}  // namespace

bool doublingSort(const uint8_t* src, int32_t n, int32_t* rot, int32_t* groupNo, uint64_t* items) {
  int32_t count[256] = {};
  int distinct = 0;
  for (int32_t i = 0; i < n; ++i) distinct += count[src[i]]++ == 0;
  if (distinct < 2) return false;
  // The rotations by their first four bytes: four stable counting passes, the last byte first, between
  // rot and groupNo (an even number of passes ends in rot). The items' area holds the block and its
  // cyclic continuation meanwhile (n + 3 bytes of its 8n), so a rotation's bytes read as a plain run.
  uint8_t* ext = reinterpret_cast<uint8_t*>(items);
  for (int32_t i = 0; i < n + 3; ++i) ext[i] = src[i % n];
  for (int32_t p = 0; p < n; ++p) rot[p] = p;
  int32_t* from = rot;
  int32_t* to = groupNo;
  for (int32_t o = 3; o >= 0; --o) {
    int32_t next[256] = {};
    for (int32_t k = 0; k < n; ++k) ++next[ext[k + o]];
    int32_t sum = 0;
    for (int c = 0; c < 256; ++c) {
      const int32_t t = next[c];
      next[c] = sum;
      sum += t;
    }
    for (int32_t k = 0; k < n; ++k) {
      const int32_t p = from[k];
      to[next[ext[p + o]]++] = p;
    }
    int32_t* t = from;
    from = to;
    to = t;
  }
  // Groups of equal first words, numbered by their start index; then their lengths, once the text is
  // no longer needed.
  for (int32_t k = 0; k < n;) {
    const uint8_t* w = ext + rot[k];
    int32_t e = k + 1;
    while (e < n && memcmp(ext + rot[e], w, 4) == 0) ++e;
    for (int32_t j = k; j < e; ++j) groupNo[rot[j]] = k;
    k = e;
  }
  for (int32_t k = 0; k < n;) {
    int32_t e = k + 1;
    while (e < n && groupNo[rot[e]] == k) ++e;
    items[k] = static_cast<uint32_t>(e - k);
    k = e;
  }
  // Each pass sorts every unsorted group by the group number h positions on; group numbers are start
  // indices, so a group's new numbers lie in its old index range and only refine the order. An item is
  // the key above the rotation while a group is sorted, the key above the head length afterwards.
  for (int64_t h = 4; headOf(items, 0) != -n && h < n; h *= 2) {
    const int32_t hm = static_cast<int32_t>(h);
    int32_t i = 0, run = -1;  // run: start of the sorted entries not yet merged into a negative run
    while (i < n) {
      const int32_t l = headOf(items, i);
      if (l < 0 || l == 1) {
        if (run < 0) run = i;
        i += l < 0 ? -l : 1;
        continue;
      }
      if (run >= 0) {
        setHead(items, run, -(i - run));
        run = -1;
      }
      uint64_t* g = items + i;
      const int32_t* r = rot + i;
      for (int32_t j = 0; j < l; ++j) {
        // The group numbers are read in rotation order, all over the array: ask for them ahead.
        if (j + 16 < l) {
          const int32_t f = r[j + 16] + hm;
          __builtin_prefetch(groupNo + (f >= n ? f - n : f));
        }
        const int32_t p = r[j];
        int32_t q = p + hm;
        if (q >= n) q -= n;
        g[j] = (static_cast<uint64_t>(static_cast<uint32_t>(groupNo[q])) << 32) | static_cast<uint32_t>(p);
      }
      owns_BWT_sfx_sort(g, l);
      for (int32_t j = 0; j < l; ++j) rot[i + j] = static_cast<int32_t>(static_cast<uint32_t>(g[j]));
      for (int32_t a = 0; a < l;) {
        const uint32_t key = static_cast<uint32_t>(g[a] >> 32);
        int32_t b = a + 1;
        while (b < l && static_cast<uint32_t>(g[b] >> 32) == key) ++b;
        for (int32_t j = a; j < b; ++j) groupNo[rot[i + j]] = i + a;
        if (b - a == 1) {
          if (run < 0) run = i + a;
        } else {
          if (run >= 0) {
            setHead(items, run, -(i + a - run));
            run = -1;
          }
          setHead(items, i + a, b - a);
        }
        a = b;
      }
      i += l;
    }
    if (run >= 0) setHead(items, run, -(n - run));
  }
  return true;
}

}  // namespace bwt
WYQ_NS_END
