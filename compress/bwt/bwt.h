// Internals of the block-sorting stages: the rotation sorts behind the forward transform, and the
// move-to-front kernels the Huffman context coders share with the exported move-to-front entries.
#ifndef WYQ_COMPRESS_BWT_BWT_H
#define WYQ_COMPRESS_BWT_BWT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqcompress.h"

WYQ_NS_BEGIN
namespace bwt {

// Entries of the multikey quicksort's pending-range stack. Taking the smallest range first keeps it small;
// a range that would not fit is finished by the Shell sort instead, so no block overruns it.
constexpr int kSortStack = 40;

// Sorts rot[lo..hi], rotations of the n-byte block whose first `depth` bytes agree. text holds the block
// twice followed by 8 more bytes of its cyclic continuation (text[i] = T[i mod n] for i < 2n + 8), so a
// rotation's bytes and the 32-bit words beyond its end read as plain runs. *budget below 0 on entry: no
// budget; otherwise lowered by the compared bytes of the Shell-sort comparisons, and a negative value on
// return means the sort stopped unfinished (the range is then a permutation, partly sorted).
void owns_BWT_IT_sort(const uint8_t* text, int32_t n, int32_t* rot, int32_t lo, int32_t hi, int32_t depth,
                      int32_t* budget);

// Sorts items[0..count-1] ascending: distinct 64-bit items, a key above the entry it carries.
void owns_BWT_sfx_sort(uint64_t* items, int32_t count);

// The doubling sort of all rotations of src[0..n-1] into rot[], with n more int32 (group numbers) and
// n uint64 (keyed items and group lengths). False when the block has fewer than two distinct values
// (nothing is then written).
bool doublingSort(const uint8_t* src, int32_t n, int32_t* rot, int32_t* groupNo, uint64_t* items);

// The rotation sort of a block whose rotations are all distinct, in linear time, using room bytes from
// rot (rot included); false (nothing sorted) when the room is less than inducedBytes(n) or n < 2.
int64_t inducedBytes(int64_t n);
bool sortDistinctRotations(const uint8_t* src, int32_t n, int32_t* rot, int64_t room);

// Move-to-front over a 256-entry state: the encoder's state holds positions (entry v: the position of v),
// the decoder's the list (entry k: the value at position k).
void mtfEncode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* positions);
void mtfDecode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* list);

// The move-to-front list is 256 bytes in registers of the build's integer width; the lanes of a register
// count 0 to W - 1 (W at most 32, so signed byte lanes hold every index).
struct MtfLanes {
  using V = simd::VU8;
  using S = simd::VS8;
  static constexpr uint32_t kW = sizeof(V);
  static S index() {
    S s;
    for (uint32_t k = 0; k < kW; ++k) s[k] = static_cast<int8_t>(k);
    return s;
  }
};

// Moves list[k] (k below 256) to the front of the 256-byte list, the entries before it one place back,
// and returns it: the registers up to the one holding k slide up by one byte, the last of them only in
// its lanes up to k.
inline uint8_t mtfPromote(uint8_t* list, uint32_t k) {
  using L = MtfLanes;
  const uint8_t v = list[k];
  uint32_t c = k / L::kW;
  const L::V front = simd::splat<L::V>(v);
  L::V cur = simd::load<L::V>(list + c * L::kW);
  L::V prev = c ? simd::load<L::V>(list + (c - 1) * L::kW) : front;
  const L::S upTo = L::index() <= simd::splat<L::S>(static_cast<int8_t>(k % L::kW));
  simd::store(list + c * L::kW, simd::select(upTo, simd::slideUpByte(cur, prev), cur));
  while (c-- > 0) {
    cur = prev;
    prev = c ? simd::load<L::V>(list + (c - 1) * L::kW) : front;
    simd::store(list + c * L::kW, simd::slideUpByte(cur, prev));
  }
  return v;
}

// The position of b in a 256-byte list that holds it.
inline uint32_t mtfFind(const uint8_t* list, uint8_t b) {
  using L = MtfLanes;
  const L::V key = simd::splat<L::V>(b);
  for (uint32_t c = 0;; c += L::kW) {
    const uint32_t m = simd::byteSignBits(simd::load<L::V>(list + c) == key);
    if (m) return c + static_cast<uint32_t>(__builtin_ctz(m));
  }
}

// The work budget of a block: 100 bytes a byte below 99,900 bytes, 25 above, clamped to the int32 range.
inline int32_t workBudget(int32_t n) {
  const int64_t b = static_cast<int64_t>(n) * (n < 99900 ? 100 : 25);
  return b > INT32_MAX ? INT32_MAX : static_cast<int32_t>(b);
}

// The first address at or past p on an a-byte boundary.
inline uint8_t* alignUp(uint8_t* p, uintptr_t a) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + a - 1) & ~(a - 1));
}

}  // namespace bwt
WYQ_NS_END

#endif
