// Trimming of one byte value or of the bytes of a set at the start, the end or both ends of a string.
//
// The kept part is found with the byte scans (bytes.h): the first byte that is kept from the start, the
// last from the end (searched only after the first, so a string trimmed away entirely is scanned once).
// A byte is kept when it differs from the odd byte, or when the set test (bytes.h) finds it outside the
// set (a set of one byte is tested as that byte). The kept bytes are copied by the signal copy kernel, or moved down
// by its move kernel in place.
#include "string/bytes.h"
#include "string/trim/trim.h"
#include "wyq/wyqstring.h"

WYQ_NS_BEGIN

namespace {

using namespace bytes;

enum Ends { kStart = 1, kEnd = 2, kBoth = 3 };

struct Kept {
  int32_t first, count;
};

// The kept range of s[0, n), n >= 1, scanned in registers of type Vx; count 0 when every byte is trimmed.
template <class Vx = V, class Keep>
WYQ_SIMD_INLINE Kept keptRange(const uint8_t* s, int32_t n, int ends, const Keep& keep) {
  int32_t first = 0;
  if (ends & kStart) {
    first = scanFirst<Vx>(s, n, keep);
    if (first < 0) return {0, 0};
  }
  int32_t count = n - first;
  if (ends & kEnd) count = scanLast<Vx>(s + first, count, keep) + 1;
  return {first, count};
}

inline StatusCode putKept(const Wyq8u* src, Kept k, Wyq8u* dst, int32_t* dstLen) {
  if (k.count > 0) copyString(src + k.first, dst, static_cast<size_t>(k.count));
  *dstLen = k.count;
  return StatusOk;
}

template <int Ends>
inline StatusCode trimSet(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                          int32_t* dstLen) {
  Kept k{0, srcLen};
  if (srcLen > 0 && setLen == 1) {
    k = keptRange(src, srcLen, Ends, NotEqualTo{set[0]});
  } else if (srcLen > 0 && setLen > 1) {
    k = withSetTest<false>(set, setLen, srcLen, [&](const auto& keep, auto width) {
      return keptRange<decltype(width)>(src, srcLen, Ends, keep);
    });
  }
  return putKept(src, k, dst, dstLen);
}

inline StatusCode trimOddInPlace(Wyq8u* srcDst, int32_t* len, Wyq8u odd) {
  if (!srcDst || !len) return ErrNullPointer;
  if (*len < 0) return ErrNegativeLength;
  if (*len == 0) return StatusOk;
  const Kept k = keptRange(srcDst, *len, kBoth, NotEqualTo{odd});
  if (k.count > 0 && k.first > 0) moveBytes(srcDst + k.first, srcDst, static_cast<size_t>(k.count));
  *len = k.count;
  return StatusOk;
}

}  // namespace

StatusCode ownsTrimCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                           int32_t* dstLen) {
  return trimSet<kBoth>(src, srcLen, set, setLen, dst, dstLen);
}
StatusCode ownsTrimStartCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                                int32_t* dstLen) {
  return trimSet<kStart>(src, srcLen, set, setLen, dst, dstLen);
}
StatusCode ownsTrimEndCAny_8u(const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen, Wyq8u* dst,
                              int32_t* dstLen) {
  return trimSet<kEnd>(src, srcLen, set, setLen, dst, dstLen);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsTrimC_8u_I)(Wyq8u* srcDst, int32_t* len, Wyq8u odd) {
  return trimOddInPlace(srcDst, len, odd);
}
WYQ_CHECK_SIGNATURE(wyqsTrimC_8u_I);

extern "C" StatusCode WYQ_FN(wyqsTrimC_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u odd, Wyq8u* dst, int32_t* dstLen) {
  if (!src || !dst || !dstLen) return ErrNullPointer;
  if (srcLen < 0) return ErrNegativeLength;
  if (dst == src) {
    *dstLen = srcLen;
    return trimOddInPlace(dst, dstLen, odd);
  }
  return putKept(src, srcLen > 0 ? keptRange(src, srcLen, kBoth, NotEqualTo{odd}) : Kept{0, 0}, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsTrimC_8u);

namespace {

using SetKernel = StatusCode (*)(const Wyq8u*, int32_t, const Wyq8u*, int32_t, Wyq8u*, int32_t*);

inline StatusCode trimSetEntry(SetKernel kernel, const Wyq8u* src, int32_t srcLen, const Wyq8u* set, int32_t setLen,
                               Wyq8u* dst, int32_t* dstLen) {
  if (!src || !dst || !set || !dstLen) return ErrNullPointer;
  if (srcLen < 0 || setLen < 0) return ErrNegativeLength;
  return kernel(src, srcLen, set, setLen, dst, dstLen);
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqsTrimCAny_8u)(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim, int32_t trimLen,
                                             Wyq8u* dst, int32_t* dstLen) {
  return trimSetEntry(ownsTrimCAny_8u, src, srcLen, trim, trimLen, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsTrimCAny_8u);

extern "C" StatusCode WYQ_FN(wyqsTrimStartCAny_8u)(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim,
                                                  int32_t trimLen, Wyq8u* dst, int32_t* dstLen) {
  return trimSetEntry(ownsTrimStartCAny_8u, src, srcLen, trim, trimLen, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsTrimStartCAny_8u);

extern "C" StatusCode WYQ_FN(wyqsTrimEndCAny_8u)(const Wyq8u* src, int32_t srcLen, const Wyq8u* trim,
                                                int32_t trimLen, Wyq8u* dst, int32_t* dstLen) {
  return trimSetEntry(ownsTrimEndCAny_8u, src, srcLen, trim, trimLen, dst, dstLen);
}
WYQ_CHECK_SIGNATURE(wyqsTrimEndCAny_8u);
