// What every image family shares: row addressing at pointer width, byte counts in 64 bits, the one
// decision between cached and cache-bypassing stores, and the spelling of names that run another name's
// body.
#ifndef WYQ_IMAGE_IMAGE_H
#define WYQ_IMAGE_IMAGE_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "wyq/wyqimage.h"
#include "wyqcore.h"

WYQ_NS_BEGIN
namespace image {

// ---- addresses -----------------------------------------------------------------------------------------

// p advanced by `bytes` (any sign) in modular pointer-width arithmetic: steps are the caller's, used
// unchanged (zero and negative included), and a product of a row index and a step never overflows a
// signed type on the way.
template <class T>
inline T* advance(T* p, intptr_t bytes) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(bytes));
}
// Row y of an image whose rows are `step` bytes apart.
template <class T>
inline T* rowAt(T* p, intptr_t step, intptr_t y) {
  return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) +
                              static_cast<uintptr_t>(y) * static_cast<uintptr_t>(step));
}

// A byte step cut to a whole number of T elements, toward zero: the rows it addresses lie within the rows
// of the step given, for either sign (cut downward, a negative step would address a last row before the
// caller's).
template <class T>
inline int32_t cutToElements(int32_t step) {
  return step / static_cast<int32_t>(sizeof(T)) * static_cast<int32_t>(sizeof(T));
}

// Whether the bytes of two images of h >= 1 rows (row bytes and step of each, steps of either sign) lie
// apart: then a kernel may store a pixel twice or in another order, recomputing it from a source that no
// store has touched, and write the same bytes.
inline bool apart(const uint8_t* a, intptr_t aStep, uint64_t aRow, const uint8_t* b, intptr_t bStep, uint64_t bRow,
                  uint64_t h) {
  // The last row's offset in modular pointer-width arithmetic (below p for a negative step).
  auto span = [h](const uint8_t* p, intptr_t step, uint64_t row, uintptr_t& lo, uintptr_t& hi) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(p);
    const uintptr_t last = first + static_cast<uintptr_t>(step) * static_cast<uintptr_t>(h - 1);
    lo = step < 0 ? last : first;
    hi = (step < 0 ? first : last) + static_cast<uintptr_t>(row);
  };
  uintptr_t al, ah, bl, bh;
  span(a, aStep, aRow, al, ah);
  span(b, bStep, bRow, bl, bh);
  return ah <= bl || bh <= al;
}
// Whether a region of h > 1 rows may run as one row of h times the elements: each image's rows follow
// each other in memory (its step is its row's bytes) and the two lie apart, so no store meets a byte that
// either order of the work reads. The caller keeps the elements' steps (a row's vector steps and its
// tail) the same both ways where they could give other bits.
inline bool oneRun(const uint8_t* a, intptr_t aStep, uint64_t aRow, const uint8_t* b, intptr_t bStep, uint64_t bRow,
                   int32_t h) {
  return h > 1 && aStep > 0 && static_cast<uint64_t>(aStep) == aRow && bStep > 0 &&
         static_cast<uint64_t>(bStep) == bRow && apart(a, aStep, aRow, b, bStep, bRow, static_cast<uint64_t>(h));
}

// Byte count of `pixels` pixels of `pixelBytes` bytes each, in 64 bits (a 32f C4 row of 2^27 pixels is
// already 2^31 bytes).
inline uint64_t bytesOf(uint64_t pixels, uint64_t pixelBytes) { return pixels * pixelBytes; }

// Whether `rows` rows of `rowBytes` bytes, each of the given steps apart, are one contiguous run whose
// length fits the address width: only then are they processed as one row. Steps equal to the row length
// (never zero or negative ones) merge; the byte count of the run is formed in 64 bits.
inline bool contiguous(uint64_t rowBytes, intptr_t step) {
  return step > 0 && static_cast<uint64_t>(step) == rowBytes;
}
inline bool runFits(uint64_t rowBytes, uint64_t rows) {
  return rows != 0 && rowBytes <= SIZE_MAX / rows;
}
// Whether h > 1 rows of `rowBytes` bytes of an element-wise operation (each result element made from the
// source elements at its own index) may run as one row of h times the bytes: every image's step is its
// row's bytes, the run's length fits the address width, and each source (a null b: none) is the
// destination itself or lies apart from it, so the run reads every element before its own store just as
// the rows do.
inline bool elementRun(const void* a, intptr_t as, const void* b, intptr_t bs, const void* d, intptr_t ds,
                       uint64_t rowBytes, intptr_t h) {
  if (h < 2 || !contiguous(rowBytes, as) || !contiguous(rowBytes, ds) || (b && !contiguous(rowBytes, bs)) ||
      !runFits(rowBytes, static_cast<uint64_t>(h)))
    return false;
  const auto* pd = static_cast<const uint8_t*>(d);
  auto fromD = [&](const void* s) {
    const auto* ps = static_cast<const uint8_t*>(s);
    return ps == pd || apart(ps, ds, rowBytes, pd, ds, rowBytes, static_cast<uint64_t>(h));
  };
  return fromD(a) && (!b || fromD(b));
}

// ---- argument checks in the library-wide order ---------------------------------------------------------

// Pointers first (every one the caller gave), then the size.
inline StatusCode checkRegion(bool pointersOk, intptr_t width, intptr_t height) {
  if (!pointersOk) return ErrNullPointer;
  if (width < 1 || height < 1) return ErrSize;
  return StatusOk;
}

// ---- cached or cache-bypassing stores ------------------------------------------------------------------

// How a call chooses its stores: by the family's rule (what every exported function does), or forced one
// way (what the kernel tests do, to show that both paths write the same bytes).
enum class Stream { Decide, Never, Always };

// A family's rule: bypass the cache when the bytes moved exceed `above`, the row measure (row bytes or
// pixels, as the family counts it) is at least `minRow`, the core library reports the size of its
// largest cache, and the bytes moved exceed (strict) or reach that size shifted right by `cacheShift`.
// The cache is asked only past the fixed threshold.
struct StreamRule {
  uint64_t above;
  uint64_t minRow;
  int cacheShift;
  bool strict;
};
// Whole-pixel copies: more than 128 KiB and half the largest cache, rows of 64 bytes or more.
constexpr StreamRule kCopyRule{0x20000, 64, 1, true};
// Whole-pixel fills: more than 512 KiB and at least the largest cache.
constexpr StreamRule kFillRule{0x80000, 0, 0, false};
// 16-bit pixel-to-plane splits: more than 8 MiB read and written, and at least the cache.
constexpr StreamRule kSplit16Rule{0x800000, 0, 0, false};
// 32-bit splits and joins: more than 512 KiB read and written, and at least the cache.
constexpr StreamRule kPlanes32Rule{0x80000, 0, 0, false};
// 8-bit and 16-bit joins: rows of 512 pixels or more, and destination bytes above half the cache.
constexpr StreamRule kJoinRule{0, 512, 1, true};
// Single-precision arithmetic: more than 512 KiB read and written, and at least the cache.
constexpr StreamRule kArith32fRule{0x80000, 0, 0, false};

// Row kernels over images from memory fetch the rows after the ones they compute towards the
// second-level cache, where the hardware's own fetches leave each new row waiting on memory: from source
// and destination bytes of half the largest cache.
constexpr StreamRule kFetchAheadRule{0, 0, 1, false};
// The cache lines of n bytes from `in` (to be read) and from `out` (to be written), towards the
// second-level cache. A hint: it reads and writes nothing.
inline void fetchAhead(const void* in, const void* out, intptr_t n) {
  for (intptr_t i = 0; i < n; i += 64) {
    __builtin_prefetch(static_cast<const char*>(in) + i, 0, 2);
    __builtin_prefetch(static_cast<const char*>(out) + i, 1, 2);
  }
}

inline bool streams(Stream mode, const StreamRule& rule, uint64_t bytes, uint64_t row) {
  if (mode != Stream::Decide) return mode == Stream::Always;
  if (bytes <= rule.above || row < rule.minRow) return false;
  int32_t size = 0;
  if (wyqGetMaxCacheSizeB(&size) != 0 || size <= 0) return false;
  const uint64_t limit = static_cast<uint64_t>(size) >> rule.cacheShift;
  return rule.strict ? bytes > limit : bytes >= limit;
}

// The single-precision arithmetic and the logic rows (source and destination `bytes` a call): by
// kArith32fRule, and never in place (d one of the sources a, b), where each destination line is read anyway.
inline bool streamsPast(Stream mode, const void* a, const void* b, const void* d, uint64_t bytes) {
  return streams(mode, kArith32fRule, d == a || d == b ? 0 : bytes, 0);
}

}  // namespace image
WYQ_NS_END

// A name whose body is another name's: the implementation symbol of `name` is an alias of the one of
// `target` (defined in the same source), so both run one body with the same bytes. Used where values move
// as bit patterns (16u and 16s, 32f and 32s) and where one layout is another's on the byte level. Only for
// signatures whose arguments travel in the same registers: a float passed by value does not (x86-64 passes
// it in a vector register), and such a name gets a one-line body passing the value's bits instead.
#define WYQ_IMAGE_STR_(x) #x
#define WYQ_IMAGE_STR(x) WYQ_IMAGE_STR_(x)
#define WYQ_IMAGE_FORWARD(name, target)                                                       \
  extern "C" decltype(name) WYQ_FN(name) __attribute__((alias(WYQ_IMAGE_STR(WYQ_FN(target))))); \
  WYQ_CHECK_SIGNATURE(name)

// Builds whose forward table sends a name elsewhere than in the other builds: WYQ_IMAGE_IN(SET) is 1 in
// the builds of SET (a macro WYQ_IMAGE_SET_<SET>_<code> defined to 1 per build), else 0.
#define WYQ_IMAGE_IN_(set, code) WYQ_IMAGE_SET_##set##_##code
#define WYQ_IMAGE_IN2(set, code) WYQ_IMAGE_IN_(set, code)
#define WYQ_IMAGE_IN(set) WYQ_IMAGE_IN2(set, WYQ_CODE)
#define WYQ_IMAGE_SET_R875_r8 1
#define WYQ_IMAGE_SET_R875_r7 1
#define WYQ_IMAGE_SET_R875_r5 1
#define WYQ_IMAGE_SET_R8_r8 1

#endif
