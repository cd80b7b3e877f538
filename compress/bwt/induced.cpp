// The linear-time rotation sort of blocks whose rotations are all distinct: the block is turned to its
// least rotation (a word smaller than each of its other rotations), where the order of the suffixes is the
// order of the rotations, and those suffixes are sorted by induced sorting (LMS substrings named, the
// reduced string sorted recursively, every suffix induced from the sorted LMS suffixes).
//
// Why the suffix order of the least rotation w is its rotation order: two suffixes that differ within
// their common length order the rotations that start with them alike. When suffix j is a proper prefix of
// suffix i, the rotations go on with w itself and with the rotation at i + (n - j), and w is smaller than
// every other rotation at a place before both end (were they equal that far, rotations i and j would be
// equal); so rotation j comes first, as the shorter suffix does.
#include <string.h>

#include "compress/bwt/bwt.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

// A bump allocator over the caller's work memory; the space each level needs is bounded in
// inducedBytes(), so it is never exhausted.
struct Arena {
  uint8_t* p;
  template <class T>
  T* take(size_t count) {
    p = alignUp(p, alignof(T));
    T* r = reinterpret_cast<T*>(p);
    p += count * sizeof(T);
    return r;
  }
};

// The suffix array of s[0..n-1] (values 0..k, n >= 1) into sa[0..n-1], the end of the string counting as
// a value below all others (a sentinel at n that is not stored and has no entry); types, counts and
// bucket pointers from the arena.
template <class C>
void suffixSort(const C* s, int32_t* sa, int32_t n, int32_t k, Arena arena) {
  // type[i]: 1 for S (suffix i smaller than suffix i + 1), 0 for L. The last suffix is L (it is above the
  // empty one), and the sentinel is an LMS position.
  uint8_t* type = arena.take<uint8_t>(static_cast<size_t>(n));
  type[n - 1] = 0;
  for (int32_t i = n - 2; i >= 0; --i) type[i] = s[i] < s[i + 1] || (s[i] == s[i + 1] && type[i + 1]);
  auto lms = [type](int32_t i) { return i > 0 && type[i] && !type[i - 1]; };  // for i < n

  // Counts and bucket pointers live above the types only while this level works: the recursion below
  // takes the same space and they are counted again after it.
  Arena level = arena;
  const size_t buckets = static_cast<size_t>(k) + 1;
  int32_t* count = level.take<int32_t>(buckets);
  int32_t* bkt = level.take<int32_t>(buckets);
  auto countValues = [&] {
    memset(count, 0, buckets * sizeof(int32_t));
    for (int32_t i = 0; i < n; ++i) ++count[s[i]];
  };
  auto ends = [&] {
    int32_t sum = 0;
    for (size_t c = 0; c < buckets; ++c) bkt[c] = sum += count[c];
  };
  auto starts = [&] {
    int32_t sum = 0;
    for (size_t c = 0; c < buckets; ++c) {
      bkt[c] = sum;
      sum += count[c];
    }
  };
  // From the LMS suffixes in place at their buckets' ends: L suffixes left to right (the sentinel, first
  // of all, brings the last suffix), S suffixes right to left. With markLms, the LMS suffixes the second
  // scan places are stored complemented (negative): they induce nothing in that scan (the suffix before
  // an LMS suffix is L), and the entries to keep are then told apart without looking up their types.
  auto induce = [&](bool markLms) {
    starts();
    sa[bkt[s[n - 1]]++] = n - 1;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t j = sa[i] - 1;
      if (j >= 0 && !type[j]) sa[bkt[s[j]]++] = j;
    }
    ends();
    for (int32_t i = n - 1; i >= 0; --i) {
      const int32_t j = sa[i] - 1;
      if (j >= 0 && type[j]) sa[--bkt[s[j]]] = markLms && j > 0 && !type[j - 1] ? ~j : j;
    }
  };

  countValues();
  ends();
  for (int32_t i = 0; i < n; ++i) sa[i] = -1;
  for (int32_t i = 1; i < n; ++i)
    if (lms(i)) sa[--bkt[s[i]]] = i;
  induce(true);

  // The sorted LMS substrings to the front (every entry is placed now, so the negative ones are exactly
  // the LMS suffixes), then named: equal substrings (same values, and so same types, up to and with the
  // next LMS position) share a name; the last one, which reaches the sentinel, equals no other. LMS
  // positions are at least two apart, so pos / 2 is a distinct slot past the n1 <= n / 2 sorted ones; it
  // holds the substring's length (found in text order) until it takes the name.
  int32_t n1 = 0;
  for (int32_t i = 0; i < n; ++i)
    if (sa[i] < 0) sa[n1++] = ~sa[i];
  for (int32_t i = n1; i < n; ++i) sa[i] = -1;
  for (int32_t i = 1, last = 0; i <= n; ++i)
    if (i == n || lms(i)) {
      if (last) sa[n1 + last / 2] = i - last + 1;
      last = i;
    }
  int32_t names = 0, prev = 0, prevLen = 0;
  for (int32_t i = 0; i < n1; ++i) {
    const int32_t pos = sa[i];
    const int32_t len = sa[n1 + pos / 2];
    bool diff = i == 0 || len != prevLen || pos + len > n || prev + len > n;
    for (int32_t d = 0; !diff && d < len; ++d) diff = s[pos + d] != s[prev + d];
    if (diff) {
      ++names;
      prev = pos;
      prevLen = len;
    }
    sa[n1 + pos / 2] = names - 1;
  }
  for (int32_t i = n - 1, j = n - 1; i >= n1; --i)
    if (sa[i] >= 0) sa[j--] = sa[i];

  // The reduced string (names in text order) sits at the back, its suffix array goes to the front.
  int32_t* s1 = sa + n - n1;
  int32_t* sa1 = sa;
  if (names < n1) {
    suffixSort(static_cast<const int32_t*>(s1), sa1, n1, names - 1, arena);
  } else {
    for (int32_t i = 0; i < n1; ++i) sa1[s1[i]] = i;
  }

  // The LMS suffixes in their sorted order at their buckets' ends, then everything induced from them.
  countValues();
  ends();
  for (int32_t i = 1, j = 0; i < n; ++i)
    if (lms(i)) s1[j++] = i;
  for (int32_t i = 0; i < n1; ++i) sa1[i] = s1[sa1[i]];
  for (int32_t i = n1; i < n; ++i) sa[i] = -1;
  for (int32_t i = n1 - 1; i >= 0; --i) {
    const int32_t j = sa[i];
    sa[i] = -1;
    sa[--bkt[s[j]]] = j;
  }
  induce(false);
}

// The start of the least rotation of the n-byte block, whose rotations are all distinct.
int32_t leastRotation(const uint8_t* src, int32_t n) {
  int32_t i = 0, j = 1, k = 0;
  while (i < n && j < n && k < n) {
    int32_t a = i + k, b = j + k;
    if (a >= n) a -= n;
    if (b >= n) b -= n;
    if (src[a] == src[b]) {
      ++k;
      continue;
    }
    if (src[a] > src[b]) {
      i += k + 1;
    } else {
      j += k + 1;
    }
    if (i == j) ++j;
    k = 0;
  }
  return i < j ? i : j;
}

}  // namespace

int64_t inducedBytes(int64_t n) {
  // The suffix array (rot itself) and the turned block; the types of every level (the level lengths at
  // most halving: 2n bytes in all); the two bucket arrays of one level at a time (256 entries each at
  // level zero, at most n / 2 below it); alignment, at most 9 bytes a level over fewer than 32 levels.
  const int64_t buckets = 4 * n > 2048 ? 4 * n : 2048;
  return 7 * n + buckets + 288;
}

bool sortDistinctRotations(const uint8_t* src, int32_t n, int32_t* rot, int64_t room) {
  if (n < 2 || inducedBytes(n) > room) return false;
  const size_t un = static_cast<size_t>(n);
  const int32_t m = leastRotation(src, n);
  uint8_t* text = reinterpret_cast<uint8_t*>(rot + un);  // the least rotation
  memcpy(text, src + m, un - static_cast<size_t>(m));
  memcpy(text + (un - static_cast<size_t>(m)), src, static_cast<size_t>(m));
  suffixSort(static_cast<const uint8_t*>(text), rot, n, 255, Arena{text + un});
  // The suffixes of the least rotation are the rotations of the block starting m later.
  for (size_t k = 0; k < un; ++k) {
    int32_t p = rot[k] + m;
    if (p >= n) p -= n;
    rot[k] = p;
  }
  return true;
}

}  // namespace bwt
WYQ_NS_END
