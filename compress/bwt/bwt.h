// Internals of the block-sorting stages: the rotation sorts behind the forward transform, and the
// move-to-front kernels the Huffman context coders share with the exported move-to-front entries.
#ifndef WYQ_COMPRESS_BWT_BWT_H
#define WYQ_COMPRESS_BWT_BWT_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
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

// Sorts keys[0..count-1] ascending, applying each move to carried[] as well (not stable).
void owns_BWT_sfx_sort(int32_t* keys, int32_t* carried, int32_t count);

// The doubling sort of all rotations of src[0..n-1] into rot[], with three more int32 arrays of n entries
// (group lengths, group numbers, keys). False when the block has fewer than two distinct values (rot is
// then not written).
bool doublingSort(const uint8_t* src, int32_t n, int32_t* rot, int32_t* groupLen, int32_t* groupNo,
                  int32_t* keys);

// Move-to-front over a 256-entry state: the encoder's state holds positions (entry v: the position of v),
// the decoder's the list (entry k: the value at position k).
void mtfEncode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* positions);
void mtfDecode(const uint8_t* src, uint8_t* dst, size_t n, uint8_t* list);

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
