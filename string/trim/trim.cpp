// Trimming of one byte value or of the bytes of a set at the start, the end or both ends of a string.
//
// The kept part is found with the byte scans (bytes.h): the first byte that is kept from the start, the
// last from the end (searched only once the first is found, so a string trimmed away entirely is scanned
// once).
// A byte is kept when it differs from the odd byte, or when the set test (bytes.h) finds it outside the
// set (a set of one byte is tested as that byte). The kept bytes are copied by the signal copy kernel, or
// moved down by its move kernel in place.
#include <type_traits>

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

// One odd byte's trims probe the first and the last kProbe bytes one at a time before the vector scans.
// Strings mostly lose a few blanks at either end, and there the loops' exits are predicted, so the copy
// starts while the compares are still on their way; the vector scans alone put their latency (a load, a
// compare, the bit mask and its count, about 20 cycles) ahead of every copy: at 64 bytes a third of the
// trim's time (AVX2 build).
constexpr int32_t kProbe = 8;
template <class Keep>
constexpr bool kProbes = std::is_same_v<Keep, NotEqualTo>;

// Position of the first kept byte of s[0, n), or -1.
template <class Vx, class Keep>
WYQ_SIMD_INLINE int32_t firstKept(const uint8_t* s, int32_t n, const Keep& keep) {
  if constexpr (kProbes<Keep>) {
    const int32_t probe = n < kProbe ? n : kProbe;
    for (int32_t i = 0; i < probe; ++i)
      if (s[i] != keep.c) return i;
    const int32_t f = n > probe ? scanFirst<Vx>(s + probe, n - probe, keep) : -1;
    return f < 0 ? -1 : f + probe;
  } else {
    return scanFirst<Vx>(s, n, keep);
  }
}
// Position of the last kept byte of s[0, n), or -1.
template <class Vx, class Keep>
WYQ_SIMD_INLINE int32_t lastKept(const uint8_t* s, int32_t n, const Keep& keep) {
  if constexpr (kProbes<Keep>) {
    const int32_t probe = n < kProbe ? n : kProbe;
    for (int32_t i = n - 1; i >= n - probe; --i)
      if (s[i] != keep.c) return i;
    return n > probe ? scanLast<Vx>(s, n - probe, keep) : -1;
  } else {
    return scanLast<Vx>(s, n, keep);
  }
}

// The kept range of s[0, n), n >= 1, scanned in registers of type Vx; count 0 when every byte is trimmed.
template <class Vx = V, class Keep>
WYQ_SIMD_INLINE Kept keptRange(const uint8_t* s, int32_t n, int ends, const Keep& keep) {
  int32_t first = 0;
  if (ends & kStart) {
    first = firstKept<Vx>(s, n, keep);
    if (first < 0) return {0, 0};
  }
  // The last kept byte is searched in the whole string, not from the first one on: s[first] is kept, so
  // the last kept byte of s[0, n) is at or after it and the bytes scanned are the same, and the end's
  // search does not wait for the start's result.
  int32_t count = n - first;
  if (ends & kEnd) count = lastKept<Vx>(s, n, keep) + 1 - first;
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

namespace {
// Strings longer than two registers, out of line: their scan loops and the copy kernel's call make the
// compiler save registers and realign the stack, which on the short strings' path below took a fifth of a
// 64-byte trim (AVX2 build).
__attribute__((noinline)) StatusCode trimOddLong(const Wyq8u* src, int32_t srcLen, Wyq8u odd, Wyq8u* dst,
                                                 int32_t* dstLen) {
  return putKept(src, keptRange(src, srcLen, kBoth, NotEqualTo{odd}), dst, dstLen);
}
}  // namespace

extern "C" StatusCode WYQ_FN(wyqsTrimC_8u)(const Wyq8u* src, int32_t srcLen, Wyq8u odd, Wyq8u* dst, int32_t* dstLen) {
  if (!src || !dst || !dstLen) return ErrNullPointer;
  if (srcLen < 0) return ErrNegativeLength;
  if (dst == src) {
    *dstLen = srcLen;
    return trimOddInPlace(dst, dstLen, odd);
  }
  if (srcLen > 2 * kW) return trimOddLong(src, srcLen, odd, dst, dstLen);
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
