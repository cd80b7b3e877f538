// The forward Burrows-Wheeler transform: the two-stage sort (only the rotations whose type changes from
// S to L after them are compared; all others are induced from them in two linear passes), the short-block
// method, the fall-back to the doubling sort, and the exported entries and size queries.
#include <string.h>

#include "compress/bwt/bwt.h"

WYQ_NS_BEGIN
namespace bwt {

namespace {

constexpr int64_t kBucketBytes = 65536 * 4 + 65537 * 4;  // the bucket-start copy and the counters

// Bytes each layout needs at most, from any buffer address (64-byte alignment and the 8 bytes of cyclic
// continuation after the doubled block included).
int64_t twoStageBytes(int64_t n) { return 6 * n + 524484; }
int64_t doublingBytes(int64_t n) { return 18 * n + 80; }

// The doubled block and its cyclic continuation.
void fillText(const uint8_t* src, int32_t n, uint8_t* text) {
  memcpy(text, src, static_cast<size_t>(n));
  memcpy(text + n, src, static_cast<size_t>(n));
  for (int i = 0; i < 8; ++i) text[2 * static_cast<size_t>(n) + i] = src[i % n];
}

bool oneValue(const uint8_t* src, int32_t n) {
  for (int32_t i = 1; i < n; ++i)
    if (src[i] != src[0]) return false;
  return true;
}

void emit(const uint8_t* src, int32_t n, const int32_t* rot, uint8_t* dst, int32_t* index) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = rot[k];
    dst[k] = src[p ? p - 1 : n - 1];
    if (p == 0) *index = k;
  }
}

// Whether the rotations of the block are all distinct for certain: k > 1 copies of one word have every
// byte count divisible by k, so counts without a common divisor rule that out. (A block that fails the
// test may still have distinct rotations; it is then sorted by doubling.)
bool countsCoprime(const uint8_t* src, int32_t n) {
  int32_t count[256] = {};
  for (int32_t i = 0; i < n; ++i) ++count[src[i]];
  uint32_t g = 0;
  for (int c = 0; c < 256 && g != 1; ++c) {
    uint32_t a = static_cast<uint32_t>(count[c]);
    while (a) {
      const uint32_t r = g % a;
      g = a;
      a = r;
    }
  }
  return g == 1;
}

// Blocks of distinct rotations have one sorted order, which the induced sort finds in linear time; the
// others (equal rotations, whose order fixes the index) keep the doubling sort's order.
void byDoubling(const uint8_t* src, int32_t n, uint8_t* dst, int32_t* index, uint8_t* buffer) {
  int32_t* rot = reinterpret_cast<int32_t*>(alignUp(buffer, 64));
  const size_t un = static_cast<size_t>(n);
  // 64-byte aligned rot, then groupNo, then the 8-byte items at 8n bytes on: 16n + 63 bytes in all.
  if (!countsCoprime(src, n) || !sortDistinctRotations(src, n, rot, 16 * static_cast<int64_t>(n)))
    doublingSort(src, n, rot, rot + un, reinterpret_cast<uint64_t*>(rot + 2 * un));  // two values: checked before
  emit(src, n, rot, dst, index);
}

// Blocks below 100 bytes: the multikey quicksort of all rotations, the doubling sort if it gives up.
void shortBlock(const uint8_t* src, int32_t n, uint8_t* dst, int32_t* index, uint8_t* buffer) {
  uint8_t* text = alignUp(buffer, 64);
  fillText(src, n, text);
  int32_t* rot = reinterpret_cast<int32_t*>(alignUp(text + 2 * static_cast<size_t>(n) + 8, 4));
  for (int32_t i = 0; i < n; ++i) rot[i] = i;
  int32_t budget = 100 * n;
  owns_BWT_IT_sort(text, n, rot, 0, n - 1, 0, &budget);
  if (budget < 0) return byDoubling(src, n, dst, index, buffer);
  emit(src, n, rot, dst, index);
}

// The two-stage sort; false (nothing written) when the budget ran out. budget < 0: no budget.
bool twoStage(const uint8_t* src, int32_t n, uint8_t* dst, int32_t* index, uint8_t* buffer, int32_t budget) {
  uint8_t* text = alignUp(buffer, 64);
  fillText(src, n, text);
  int32_t* start = reinterpret_cast<int32_t*>(alignUp(text + 2 * static_cast<size_t>(n) + 8, 64));
  int32_t* cnt = start + 65536;  // 65,537 counters: the last is the end mark n
  int32_t* rot = cnt + 65537;

  memset(cnt, 0, 65537 * sizeof(int32_t));
  for (int32_t i = 0; i + 1 < n; ++i) ++cnt[(src[i] << 8) | src[i + 1]];
  ++cnt[(src[n - 1] << 8) | src[0]];
  int32_t sum = 0;
  for (int k = 0; k < 65536; ++k) {
    const int32_t c = cnt[k];
    start[k] = sum;
    cnt[k] = sum;
    sum += c;
  }
  cnt[65536] = n;
  int loRow = 255, hiRow = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (src[i] < loRow) loRow = src[i];
    if (src[i] > hiRow) hiRow = src[i];
  }
  auto bucketEnd = [&](int k) { return k < 65535 ? start[k + 1] : n; };

  // Types from n-1 down to 0; the type of position 0 from the first byte that differs from T[0].
  int32_t j = 1;
  while (src[j] == src[0]) ++j;  // the block holds two values at least
  bool typeS = src[0] < src[j];   // type of position i + 1 while position i is classified
  const bool type0 = typeS;
  for (int32_t i = n - 1; i >= 0; --i) {
    const uint8_t a = src[i], b = src[i + 1 < n ? i + 1 : 0];
    const bool s = a < b || (a == b && (i + 1 < n ? typeS : type0));
    if (s && !(i + 1 < n ? typeS : type0)) rot[cnt[(a << 8) | b]++] = i;  // B*: S before L
    typeS = s;
  }
  const bool counted = budget >= 0;
  // Sort the B* entries of every bucket (c1, c2 > c1) from depth 2, one budget for all.
  for (int c1 = loRow; c1 <= hiRow; ++c1)
    for (int c2 = c1 + 1; c2 <= hiRow; ++c2) {
      const int k = (c1 << 8) | c2;
      if (cnt[k] - start[k] > 1) {
        owns_BWT_IT_sort(text, n, rot, start[k], cnt[k] - 1, 2, &budget);
        if (counted && budget < 0) return false;
      }
    }
  // Right to left: S-type rotations from the S parts of the rows, each into the last free slot of its
  // bucket (T[q], c). cnt[k] becomes the last free slot of bucket k.
  for (int k = 0; k < 65536; ++k) cnt[k] = bucketEnd(k) - 1;
  for (int c = hiRow - 1; c >= loRow; --c) {
    const int cc = (c << 8) | c;
    for (int32_t i = start[(c + 1) << 8] - 1; i > cnt[cc]; --i) {  // c < 255: a higher row exists
      const int32_t p = rot[i];
      const int32_t q = p ? p - 1 : n - 1;
      if (src[q] <= c) rot[cnt[(src[q] << 8) | c]--] = q;
    }
  }
  // Left to right: L-type rotations into the next free slot from their row's start, and the output.
  int32_t rowNext[256];
  for (int c = 0; c < 256; ++c) rowNext[c] = start[c << 8];
  for (int c = loRow; c <= hiRow; ++c) {
    const int32_t lastL = cnt[(c << 8) | c];  // rows k <= lastL of row c are L-type
    const int32_t end = c < 255 ? start[(c + 1) << 8] : n;
    for (int32_t k = start[c << 8]; k < end; ++k) {
      const int32_t p = rot[k];
      int32_t q = p - 1;
      if (p == 0) {
        q = n - 1;
        *index = k;
      }
      const uint8_t t = src[q];
      dst[k] = t;
      if (t > c || (t == c && k <= lastL)) rot[rowNext[t]++] = q;
    }
  }
  return true;
}

}  // namespace

// What the forward transform does for a checked block; false when strategy 0 gave up.
bool forward(const uint8_t* src, int32_t n, uint8_t* dst, int32_t* index, uint8_t* buffer, int32_t strategy) {
  if (oneValue(src, n)) {
    memcpy(dst, src, static_cast<size_t>(n));
    *index = 0;
    return true;
  }
  if (n < 100) {
    shortBlock(src, n, dst, index, buffer);
    return true;
  }
  switch (strategy) {
    case BwtSortIT:
      return twoStage(src, n, dst, index, buffer, workBudget(n));
    case BwtSortITUnlimited:
      return twoStage(src, n, dst, index, buffer, -1);
    case BwtSortDoubling:
      byDoubling(src, n, dst, index, buffer);
      return true;
    default:
      if (!twoStage(src, n, dst, index, buffer, workBudget(n))) byDoubling(src, n, dst, index, buffer);
      return true;
  }
}

StatusCode sizeFor(int32_t n, int32_t* size, int32_t strategy) {
  if (!size) return ErrNullPointer;
  if (n < 1) return ErrSize;
  if (strategy < BwtSortIT || strategy > BwtSortAuto) return ErrBadArgument;
  int64_t bytes = strategy == BwtSortDoubling ? doublingBytes(n) : twoStageBytes(n);
  if (strategy == BwtSortAuto && doublingBytes(n) > bytes) bytes = doublingBytes(n);
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}

static_assert(kBucketBytes + 63 + 63 + 8 <= 524484, "the two-stage layout fits its size");

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsBWTFwdGetSize_8u)(int32_t len, int32_t* size) {
  return bwt::sizeFor(len, size, BwtSortAuto);
}
WYQ_CHECK_SIGNATURE(wyqsBWTFwdGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsBWTFwdGetBufSize_SelectSort_8u)(int32_t len, int32_t* size, int32_t strategy) {
  return bwt::sizeFor(len, size, strategy);
}
WYQ_CHECK_SIGNATURE(wyqsBWTFwdGetBufSize_SelectSort_8u);

extern "C" StatusCode WYQ_FN(wyqsBWTFwd_SelectSort_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t* index,
                                                      Wyq8u* buffer, int32_t strategy) {
  if (!src || !dst || !index || !buffer) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (strategy < BwtSortIT || strategy > BwtSortAuto) return ErrBadArgument;
  return bwt::forward(src, len, dst, index, buffer, strategy) ? StatusOk : WarnWorkLimit;
}
WYQ_CHECK_SIGNATURE(wyqsBWTFwd_SelectSort_8u);

extern "C" StatusCode WYQ_FN(wyqsBWTFwd_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t* index,
                                           Wyq8u* buffer) {
  if (!src || !dst || !index || !buffer) return ErrNullPointer;
  if (len < 1) return ErrSize;
  bwt::forward(src, len, dst, index, buffer, BwtSortAuto);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsBWTFwd_8u);
