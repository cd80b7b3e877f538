// Building and editing strings: concatenation of two strings and of lists, insertion, removal, byte
// replacement and splitting at a separator.
//
// Bytes move through the signal copy and move kernels (copyString in bytes.h; a copy of 0 bytes is
// skipped); the split finds its separators with the byte search. Output offsets are formed in the address
// width: the caller has sized the destination, so they stay inside it.
#include "string/bytes.h"
#include "string/edit/edit.h"
#include "string/search/search.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

using namespace bytes;

inline void copyBytesOf(const Wyq8u* src, Wyq8u* dst, int64_t n) {
  if (n > 0) copyString(src, dst, static_cast<size_t>(n));
}
inline void moveBytesOf(const Wyq8u* src, Wyq8u* dst, int64_t n) {
  if (n > 0 && src != dst) moveBytes(src, dst, static_cast<size_t>(n));
}

// b == oldVal ? newVal : b; idempotent (a replaced byte equals newVal, which maps to itself whether or not
// it equals oldVal), so the byte map may run in place.
struct Replace {
  uint8_t oldVal, newVal;
  WYQ_SIMD_INLINE uint8_t operator()(uint8_t b) const { return b == oldVal ? newVal : b; }
  template <class Vx>
  WYQ_SIMD_INLINE Vx operator()(Vx x) const {
    return simd::select(x == simd::splat<Vx>(oldVal), simd::splat<Vx>(newVal), x);
  }
};

// The list concatenations: each string is checked just before it is copied; Delim writes the separator
// before every string but the first, after that string's checks.
template <bool Delim>
inline StatusCode concatList(const Wyq8u* const* srcs, const int32_t* lens, int32_t count, Wyq8u delim, Wyq8u* dst) {
  if (!srcs || !lens || !dst) return ErrNullPointer;
  if (count < 1) return ErrSize;
  size_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!srcs[i]) return ErrNullPointer;
    if (lens[i] < 0) return ErrNegativeLength;
    if (Delim && i > 0) dst[at++] = delim;
    copyBytesOf(srcs[i], dst + at, lens[i]);
    at += static_cast<size_t>(lens[i]);
  }
  return StatusOk;
}

}  // namespace

StatusCode ownsReplaceC_8u(const Wyq8u* src, Wyq8u* dst, int32_t len, Wyq8u oldVal, Wyq8u newVal) {
  mapBytes(src, dst, len, Replace{oldVal, newVal});
  return StatusOk;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConcat_8u)(const Wyq8u* src1, int32_t len1, const Wyq8u* src2, int32_t len2,
                                           Wyq8u* dst) {
  if (!src1 || !src2 || !dst) return ErrNullPointer;
  if (len1 < 0 || len2 < 0) return ErrNegativeLength;
  copyBytesOf(src1, dst, len1);
  copyBytesOf(src2, dst + len1, len2);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConcat_8u);

extern "C" StatusCode WYQ_FN(wyqsConcat_8u_D2L)(const Wyq8u* const* srcs, const int32_t* lens, int32_t count,
                                               Wyq8u* dst) {
  return concatList<false>(srcs, lens, count, 0, dst);
}
WYQ_CHECK_SIGNATURE(wyqsConcat_8u_D2L);

extern "C" StatusCode WYQ_FN(wyqsConcatC_8u_D2L)(const Wyq8u* const* srcs, const int32_t* lens, int32_t count,
                                                Wyq8u delim, Wyq8u* dst) {
  return concatList<true>(srcs, lens, count, delim, dst);
}
WYQ_CHECK_SIGNATURE(wyqsConcatC_8u_D2L);

// The tail moves (overlap-safe) before the insertion is written, so dst == src inserts in place.
extern "C" StatusCode WYQ_FN(wyqsInsert_8u)(const Wyq8u* src, int32_t srcLen, const Wyq8u* ins, int32_t insLen,
                                           Wyq8u* dst, int32_t start) {
  if (!src || !ins || !dst) return ErrNullPointer;
  if (srcLen < 0 || insLen < 0 || start < 0 || start > srcLen) return ErrNegativeLength;
  if (dst != src) copyBytesOf(src, dst, start);
  moveBytesOf(src + start, dst + start + insLen, static_cast<int64_t>(srcLen) - start);
  copyBytesOf(ins, dst + start, insLen);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsInsert_8u);

// A length that would pass 2^31 - 1 cannot be returned in *len and is refused before anything moves.
extern "C" StatusCode WYQ_FN(wyqsInsert_8u_I)(const Wyq8u* ins, int32_t insLen, Wyq8u* srcDst, int32_t* len,
                                             int32_t start) {
  if (!ins || !srcDst || !len) return ErrNullPointer;
  if (insLen < 0 || *len < 0 || start < 0 || start > *len) return ErrNegativeLength;
  if (static_cast<int64_t>(*len) + insLen > INT32_MAX) return ErrNegativeLength;
  if (insLen == 0) return StatusOk;
  moveBytesOf(srcDst + start, srcDst + start + insLen, static_cast<int64_t>(*len) - start);
  copyBytesOf(ins, srcDst + start, insLen);
  *len += insLen;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsInsert_8u_I);

extern "C" StatusCode WYQ_FN(wyqsRemove_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u* dst, int32_t start,
                                           int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 0 || start < 0 || static_cast<int64_t>(start) + len > srcLen) return ErrNegativeLength;
  copyBytesOf(src, dst, start);
  copyBytesOf(src + start + len, dst + start, static_cast<int64_t>(srcLen) - start - len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRemove_8u);

extern "C" StatusCode WYQ_FN(wyqsRemove_8u_I)(Wyq8u* srcDst, int32_t* len, int32_t start, int32_t count) {
  if (!srcDst || !len) return ErrNullPointer;
  if (count < 0 || *len < 0 || start < 0 || static_cast<int64_t>(start) + count > *len) return ErrNegativeLength;
  moveBytesOf(srcDst + start + count, srcDst + start, static_cast<int64_t>(*len) - start - count);
  *len -= count;
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsRemove_8u_I);

extern "C" StatusCode WYQ_FN(wyqsReplaceC_8u)(const Wyq8u* src, Wyq8u* dst, int32_t len, Wyq8u oldVal,
                                             Wyq8u newVal) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 0) return ErrNegativeLength;
  mapBytes(src, dst, len, Replace{oldVal, newVal});  // in line: a short call costs about what a call does
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsReplaceC_8u);

extern "C" StatusCode WYQ_FN(wyqsSplitC_8u_D2L)(const Wyq8u* src, int32_t srcLen, Wyq8u delim, Wyq8u* const* dsts,
                                               int32_t* dstLens, int32_t* count) {
  if (!src || !dsts || !dstLens || !count) return ErrNullPointer;
  if (srcLen < 0) return ErrNegativeLength;
  if (*count < 1) return ErrSize;
  StatusCode status = StatusOk;
  const Wyq8u* rest = src;
  int32_t remaining = srcLen, i = 0;
  while (remaining >= 1) {
    if (!dsts[i]) return ErrNullPointer;
    if (dstLens[i] < 0) return ErrNegativeLength;
    int32_t pos;
    ownsFindC_8u(rest, remaining, delim, &pos);
    if (pos < 0) pos = remaining;
    if (pos <= dstLens[i]) dstLens[i] = pos;
    else status = WarnTruncated;  // the piece is cut to the slot's capacity
    copyBytesOf(rest, dsts[i], dstLens[i]);
    rest += pos;
    remaining -= pos;
    if (remaining > 0) {  // skip the separator
      ++rest;
      --remaining;
    }
    ++i;
    if (i >= *count) break;
  }
  const bool leftover = remaining > 0;
  *count = i;
  return leftover ? WarnSrcNotConsumed : status;
}
WYQ_CHECK_SIGNATURE(wyqsSplitC_8u_D2L);
