// The inverse transform and the fused block decoder (zero runs, move-to-front over the dictionary and the
// inverse transform in one call, each entry holding its row's byte and link together).
#include <string.h>

#include "compress/bwt/bwt.h"
#include "signal/movement/movement.h"

// Both decoders rebuild the block by the same walk: byte counts become first-row numbers through
// exclusiveSums, a counting pass links each sorted row to its place in the last column, and n
// steps along the links from the row index yield the bytes in order. The plain inverse keeps the
// links apart from its input; the block decoder first expands its symbols into the entries, then
// adds the links above the bytes. Argument checks sit in the callers of the two loops, and the
// caller's buffer takes its size from the matching query.
WYQ_NS_BEGIN
namespace bwt {

namespace {

// base[c]: how many bytes of the column are below c.
void exclusiveSums(const int32_t* count, int32_t* base) {
  int32_t sum = 0;
  for (int c = 0; c < 256; ++c) {
    base[c] = sum;
    sum += count[c];
  }
}

constexpr int32_t kMaxBlock = (1 << 24) - 1;  // links take the upper 24 bits of an entry

}  // namespace

void inverse(const uint8_t* src, uint8_t* dst, int32_t n, int32_t index, uint8_t* buffer) {
  int32_t* count = reinterpret_cast<int32_t*>(buffer);
  int32_t* vec = count + 256;
  memset(count, 0, 256 * sizeof(int32_t));
  for (int32_t j = 0; j < n; ++j) ++count[src[j]];
  int32_t base[256];
  exclusiveSums(count, base);
  // Taking j in ascending order keeps equal bytes in column order, which the walk relies on. For
  // the column "ba" with index 0, vec becomes {1, 0} and the walk writes "ab".
  for (int32_t j = 0; j < n; ++j) vec[base[src[j]]++] = j;
  int32_t p = index;
  for (int32_t k = 0; k < n; ++k) {
    p = vec[p];
    dst[k] = src[p];
  }
}

// *dstLen is the capacity on entry and the decoded length on success; a failure leaves it and dst
// untouched, though entry may be partly filled.
StatusCode decodeBlock(const uint16_t* src, int32_t srcLen, uint8_t* dst, int32_t* dstLen, int32_t index,
                       uint32_t dictSize, const uint8_t* inUse, uint32_t* entry) {
  const int32_t cap = *dstLen;
  uint8_t dict[256];
  uint32_t used = 0;
  // Only flags 1 to 127 mark a value as used; 0 and 128 to 255 do not.
  for (int v = 0; v < 256; ++v)
    if (static_cast<int8_t>(inUse[v]) > 0) dict[used++] = static_cast<uint8_t>(v);
  if (used != dictSize) return ErrDerivedSize;
  uint8_t list[256];
  for (int i = 0; i < 256; ++i) list[i] = static_cast<uint8_t>(i);
  int32_t count[256] = {};
  int64_t e = 0;
  for (int32_t i = 0; i < srcLen;) {
    const uint32_t v = src[i];
    if (v < 2) {
      // A run: digit j stands for 2^j (RUNA) or 2^(j+1) (RUNB); a run past the capacity fails before it
      // can wrap (a capacity below 2^24 ends the sum long before 64 bits).
      int64_t r = 0;
      for (int j = 0; i < srcLen && src[i] < 2; ++i, ++j) {
        // Symbols 0, 1 give 1 + (2 << 1) = 5 copies.
        r += static_cast<int64_t>(src[i] + 1) << j;
        if (e + r > cap) return ErrDerivedSize;
      }
      // Promotions stay below used, so the front index can only fail here when the dictionary is
      // empty.
      if (list[0] >= used) return ErrDerivedSize;
      const uint8_t b = dict[list[0]];
      count[b] += static_cast<int32_t>(r);
      for (int64_t k = 0; k < r; ++k) entry[e + k] = b;
      e += r;
      continue;
    }
    // Position 0 is coded by runs alone, so symbol 2 means position 1. An end-of-block symbol used
    // + 1 would be rejected, so srcLen must exclude it.
    const uint32_t m = v - 1;
    if (m >= used || e >= cap) return ErrDerivedSize;
    const uint8_t b = dict[mtfPromote(list, m)];
    ++count[b];
    entry[e++] = b;
    ++i;
  }
  if (index >= e) return ErrDerivedSize;
  const int32_t n = static_cast<int32_t>(e);
  *dstLen = n;
  int32_t base[256];
  exclusiveSums(count, base);
  // The mask is needed because entry[j] may already carry a link. Each row receives exactly one,
  // over upper bits still zero.
  for (int32_t j = 0; j < n; ++j) entry[base[entry[j] & 0xFF]++] |= static_cast<uint32_t>(j) << 8;
  uint32_t p = static_cast<uint32_t>(index);
  for (int32_t k = 0; k < n; ++k) {
    p = entry[p] >> 8;
    dst[k] = static_cast<uint8_t>(entry[p]);
  }
  return StatusOk;
}

StatusCode decodeBlockChecked(const uint16_t* src, int32_t srcLen, uint8_t* dst, int32_t* dstLen, int32_t index,
                              int32_t dictSize, const uint8_t* inUse, uint8_t* buffer) {
  if (!src || !dst || !dstLen || !inUse || !buffer) return ErrNullPointer;
  if (srcLen < 1) return ErrSize;
  const int32_t cap = *dstLen;
  // A capacity of 0 fails too, as no index is below it; the cast turns a negative dictSize into a
  // value above 256.
  if (cap < 0 || cap > kMaxBlock || index < 0 || index >= cap || static_cast<uint32_t>(dictSize) > 256)
    return ErrSize;
  return decodeBlock(src, srcLen, dst, dstLen, index, static_cast<uint32_t>(dictSize), inUse,
                     reinterpret_cast<uint32_t*>(buffer));
}

}  // namespace bwt
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsBWTInvGetSize_8u)(int32_t len, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (len < 1) return ErrSize;
  // One int32 link per byte after the 256 counters; the largest length that fits is 536870655.
  const int64_t bytes = 4 * static_cast<int64_t>(len) + 1024;
  if (bytes > INT32_MAX) return ErrSizeOverflow;
  *size = static_cast<int32_t>(bytes);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsBWTInvGetSize_8u);

extern "C" StatusCode WYQ_FN(wyqsBWTInv_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, int32_t index,
                                           Wyq8u* buffer) {
  if (!src || !dst || !buffer) return ErrNullPointer;
  if (len < 1 || index < 0 || index >= len) return ErrSize;
  if (len == 1) {
    dst[0] = src[0];
    return StatusOk;
  }
  bwt::inverse(src, dst, len, index, buffer);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsBWTInv_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeBlockGetSize_BZ2_8u)(int32_t capacity, int32_t* size) {
  if (!size) return ErrNullPointer;
  if (capacity < 0 || capacity > (1 << 24) - 1) return ErrSize;
  *size = 4 * capacity;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDecodeBlockGetSize_BZ2_8u);

extern "C" StatusCode WYQ_FN(wyqsDecodeBlock_BZ2_16u8u)(const Wyq16u* src, int32_t srcLen, Wyq8u* dst,
                                                       int32_t* dstLen, int32_t index, int32_t dictSize,
                                                       const Wyq8u* inUse, Wyq8u* buffer) {
  return bwt::decodeBlockChecked(src, srcLen, dst, dstLen, index, dictSize, inUse, buffer);
}
WYQ_CHECK_SIGNATURE(wyqsDecodeBlock_BZ2_16u8u);
