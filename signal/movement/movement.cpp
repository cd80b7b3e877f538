// Byte kernels of copy, move, set and zero.
//
// Shape shared by every kernel: counts up to two vectors (four for copy and move) are handled by a few
// possibly overlapping unaligned stores with no loop; longer counts store the first and last vector
// unaligned and everything between with aligned vector stores, four vectors per step. Because the end
// stores overlap the aligned body instead of being peeled byte by byte, every count costs a constant
// number of stores outside the loop.
#include "signal/movement/movement.h"

#include <string.h>

#include "simd/simd.h"
#include "wyqcore.h"

WYQ_NS_BEGIN

namespace {

// The register of plain moves (32 bytes in the AVX builds, integer instructions or not).
using V = simd::VMove;
using V16 = simd::Vec<uint8_t, 16>;
constexpr size_t W = simd::kMoveBytes;

// Integer moves of 1 to 16 bytes; memcpy of a fixed size compiles to one integer or vector move, so no
// value passes through a floating register.
template <size_t N>
struct Piece {
  unsigned char b[N];
  static Piece at(const unsigned char* p) {
    Piece x;
    memcpy(x.b, p, N);
    return x;
  }
  void to(unsigned char* p) const { memcpy(p, b, N); }
};

// Copy of n bytes, 1 <= n <= 4W, with every load before any store, so that it is exact for overlapping
// ranges too.
inline void copyShort(const unsigned char* s, unsigned char* d, size_t n) {
  if (n >= 2 * W) {
    const V a = simd::load<V>(s), b = simd::load<V>(s + W), c = simd::load<V>(s + n - 2 * W), e = simd::load<V>(s + n - W);
    simd::store(d, a);
    simd::store(d + W, b);
    simd::store(d + n - 2 * W, c);
    simd::store(d + n - W, e);
  } else if (W == 32 && n >= 32) {
    const V a = simd::load<V>(s), b = simd::load<V>(s + n - W);
    simd::store(d, a);
    simd::store(d + n - W, b);
  } else if (n >= 16) {
    const auto a = Piece<16>::at(s), b = Piece<16>::at(s + n - 16);
    a.to(d);
    b.to(d + n - 16);
  } else if (n >= 8) {
    const auto a = Piece<8>::at(s), b = Piece<8>::at(s + n - 8);
    a.to(d);
    b.to(d + n - 8);
  } else if (n >= 4) {
    const auto a = Piece<4>::at(s), b = Piece<4>::at(s + n - 4);
    a.to(d);
    b.to(d + n - 4);
  } else if (n >= 2) {
    const auto a = Piece<2>::at(s), b = Piece<2>::at(s + n - 2);
    a.to(d);
    b.to(d + n - 2);
  } else {
    d[0] = s[0];
  }
}

inline size_t alignGap(const void* p) { return W - (reinterpret_cast<uintptr_t>(p) & (W - 1)); }

// Front to back, n > 4W. Exact also when d <= s overlapping: every aligned block is loaded before it is
// stored and lies at or below the source bytes still to be read; the first and last vectors are loaded
// first and stored last.
template <bool Stream>
inline void copyForward(const unsigned char* s, unsigned char* d, size_t n) {
  const V head = simd::load<V>(s), tail = simd::load<V>(s + n - W);
  size_t i = alignGap(d);  // 1 .. W; the head vector covers [0, i)
  const size_t last = n - W;
  while (i + 4 * W <= last) {
    const V a = simd::load<V>(s + i), b = simd::load<V>(s + i + W), c = simd::load<V>(s + i + 2 * W), e = simd::load<V>(s + i + 3 * W);
    if (Stream) {
      simd::streamStore(d + i, a);
      simd::streamStore(d + i + W, b);
      simd::streamStore(d + i + 2 * W, c);
      simd::streamStore(d + i + 3 * W, e);
    } else {
      simd::storeAligned(d + i, a);
      simd::storeAligned(d + i + W, b);
      simd::storeAligned(d + i + 2 * W, c);
      simd::storeAligned(d + i + 3 * W, e);
    }
    i += 4 * W;
  }
  while (i < last) {
    const V a = simd::load<V>(s + i);
    if (Stream) {
      simd::streamStore(d + i, a);
    } else {
      simd::storeAligned(d + i, a);
    }
    i += W;
  }
  if (Stream) simd::streamFence();
  simd::store(d, head);
  simd::store(d + last, tail);
}

// Back to front, n > 4W, exact when d > s overlapping (the mirror of copyForward).
inline void copyBackward(const unsigned char* s, unsigned char* d, size_t n) {
  const V head = simd::load<V>(s), tail = simd::load<V>(s + n - W);
  size_t j = n - (reinterpret_cast<uintptr_t>(d + n) & (W - 1));  // d + j aligned; the tail covers [j, n)
  if (j == n) j -= W;
  while (j >= 5 * W) {
    const V a = simd::load<V>(s + j - W), b = simd::load<V>(s + j - 2 * W), c = simd::load<V>(s + j - 3 * W),
            e = simd::load<V>(s + j - 4 * W);
    simd::storeAligned(d + j - W, a);
    simd::storeAligned(d + j - 2 * W, b);
    simd::storeAligned(d + j - 3 * W, c);
    simd::storeAligned(d + j - 4 * W, e);
    j -= 4 * W;
  }
  while (j > W) {
    j -= W;
    simd::storeAligned(d + j, simd::load<V>(s + j));
  }
  simd::store(d, head);
  simd::store(d + n - W, tail);
}

// The string move for counts from kStringMoveFrom up: processors with fast string moves run it at the
// width of their widest registers. In the builds whose moves are 16 bytes from 2 KiB (on a current
// processor 4 KiB in about two thirds of the time of the 16-byte loop; below 2 KiB its start-up costs more
// than the loop saves); in the 32-byte builds from 32 KiB, where source and destination together leave the
// first-level cache (AVX2 build: 48 KiB in 0.29 us against the 32-byte loop's 0.46, 900 KiB in 11.3 against
// 14.3; at 24 KiB and below the loop is as fast or faster). The destination is aligned first, as in
// copyForward (a misaligned one slows the string move by up to half); the head vector is loaded first and
// stored last, so d <= s overlapping is exact as there (the move itself runs byte by byte forward). No
// layer operation names it: a string instruction, not a vector one.
constexpr size_t kStringMoveFrom = W == 16 ? 2048 : 32768;

inline void copyString(const unsigned char* s, unsigned char* d, size_t n) {
  const V head = simd::load<V>(s);
  const size_t i = alignGap(d);
  const unsigned char* from = s + i;
  unsigned char* to = d + i;
  size_t count = n - i;
  __asm__ volatile("rep movsb" : "+S"(from), "+D"(to), "+c"(count) : : "memory");
  simd::store(d, head);
}

// Queried only for counts above a fixed threshold, so short calls never reach the processor query.
inline size_t cacheBytes() {
  int32_t s = 0;
  if (wyqGetMaxCacheSizeB(&s) != 0 || s <= 0) return 0;
  return static_cast<size_t>(s);
}

}  // namespace

size_t copyStreamLimit(size_t bytes) {
  const size_t fixed = 0x20000;
  if (bytes <= fixed) return kNoStreaming;
  const size_t s = cacheBytes();
  if (s == 0) return kNoStreaming;
  return s / 2 > fixed ? s / 2 : fixed;
}

size_t fillStreamLimit(size_t bytes, size_t fixedThreshold) {
  if (bytes <= fixedThreshold) return kNoStreaming;
  const size_t s = cacheBytes();
  if (s == 0) return kNoStreaming;
  // Streams at the whole cache size and above.
  return s - 1 > fixedThreshold ? s - 1 : fixedThreshold;
}

void copyBytes(const void* src, void* dst, size_t n, size_t streamAbove) {
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  if (n <= 4 * W) {
    if (n) copyShort(s, d, n);
  } else if (n - alignGap(d) > streamAbove) {
    copyForward<true>(s, d, n);
  } else if (n >= kStringMoveFrom) {
    copyString(s, d, n);
  } else {
    copyForward<false>(s, d, n);
  }
}

void moveBytes(const void* src, void* dst, size_t n) {
  const auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  if (s == d || n == 0) return;
  if (n <= 4 * W) {
    copyShort(s, d, n);
  } else if (reinterpret_cast<uintptr_t>(d) < reinterpret_cast<uintptr_t>(s)) {
    copyForward<false>(s, d, n);
  } else {
    copyBackward(s, d, n);
  }
}

void fillPattern(Wyq64u lo, Wyq64u hi, int size, void* dst, size_t n, size_t streamAbove) {
  auto* d = static_cast<unsigned char*>(dst);
  // The pattern over 16 bytes: byte k is byte (k mod size) of lo then hi. Built from integer lanes only.
  using simd::Vec;
  V16 p16;
  switch (size) {
    case 1: p16 = simd::splat<V16>(static_cast<uint8_t>(lo)); break;
    case 2: p16 = simd::as<V16>(simd::splat<Vec<uint16_t, 16>>(static_cast<uint16_t>(lo))); break;
    case 4: p16 = simd::as<V16>(simd::splat<Vec<uint32_t, 16>>(static_cast<uint32_t>(lo))); break;
    case 8: p16 = simd::as<V16>(simd::splat<Vec<uint64_t, 16>>(lo)); break;
    default: p16 = simd::as<V16>(Vec<uint64_t, 16>{lo, hi}); break;
  }
  // Every store below starts a whole number of patterns from d, or (in the aligned body) uses the
  // pattern rotated so that its first byte is the one due at that aligned address.
  if (n < 16) {
    if (n >= 8) {
      simd::storePartial(d, simd::as<Vec<uint64_t, 16>>(p16), 1);
      simd::storePartial(d + n - 8, simd::as<Vec<uint64_t, 16>>(p16), 1);
    } else {
      const uint32_t w = simd::as<Vec<uint32_t, 16>>(p16)[0];
      if (n >= 4) {
        memcpy(d, &w, 4);
        memcpy(d + n - 4, &w, 4);
      } else if (n >= 2) {
        memcpy(d, &w, 2);
        memcpy(d + n - 2, &w, 2);
      } else if (n) {
        d[0] = static_cast<unsigned char>(w);
      }
    }
    return;
  }
  const V p = simd::broadcast16<V>(p16);
  if (n < W) {  // 16 <= n < 32
    simd::store(d, p16);
    simd::store(d + n - 16, p16);
    return;
  }
  simd::store(d, p);
  simd::store(d + n - W, p);
  if (n <= 2 * W) return;
  // size is a power of two: the remainders are masks (a division here costs more than a short fill).
  const size_t sz = static_cast<size_t>(size);
  const size_t r = (sz - (reinterpret_cast<uintptr_t>(d) & (sz - 1))) & (sz - 1);
  V q = p;
  if (r) {
    alignas(16) unsigned char rep[32];
    simd::store(rep, p16);
    simd::store(rep + 16, p16);
    q = simd::broadcast16<V>(simd::load<V16>(rep + r));
  }
  size_t i = alignGap(d);
  const size_t last = n - W;
  if (last - i > streamAbove) {
    for (; i + 4 * W <= last; i += 4 * W) {
      simd::streamStore(d + i, q);
      simd::streamStore(d + i + W, q);
      simd::streamStore(d + i + 2 * W, q);
      simd::streamStore(d + i + 3 * W, q);
    }
    for (; i < last; i += W) simd::streamStore(d + i, q);
    simd::streamFence();
    return;
  }
  for (; i + 4 * W <= last; i += 4 * W) {
    simd::storeAligned(d + i, q);
    simd::storeAligned(d + i + W, q);
    simd::storeAligned(d + i + 2 * W, q);
    simd::storeAligned(d + i + 3 * W, q);
  }
  for (; i < last; i += W) simd::storeAligned(d + i, q);
}

void copyAll(const void* src, void* dst, size_t bytes) { copyBytes(src, dst, bytes, copyStreamLimit(bytes)); }

void fillAll(Wyq64u lo, Wyq64u hi, int size, void* dst, size_t bytes) {
  fillPattern(lo, hi, size, dst, bytes, fillStreamLimit(bytes, size == 1 ? 0x80000 : 0x100000));
}

Wyq8u* ownsCopy_8u(const Wyq8u* src, Wyq8u* dst, int32_t len) {
  copyAll(src, dst, static_cast<size_t>(len));
  return dst;
}

void ownsMove_8u(const Wyq8u* src, Wyq8u* dst, int32_t len) { moveBytes(src, dst, static_cast<size_t>(len)); }

Wyq8u* ownsSet_8u(Wyq8u value, Wyq8u* dst, int32_t len) {
  fillAll(value, 0, 1, dst, static_cast<size_t>(len));
  return dst;
}

Wyq8u* ownsZero_8u(Wyq8u* dst, int32_t len) {
  zeroAll(dst, static_cast<size_t>(len));
  return dst;
}

namespace {
// Pattern fills: element counts; the byte count is formed at the address width.
inline void* setElements(Wyq64u lo, Wyq64u hi, int size, void* dst, int32_t len) {
  fillAll(lo, hi, size, dst, static_cast<size_t>(len) * static_cast<size_t>(size));
  return dst;
}
}  // namespace

void* ownsSet_16u(Wyq16u value, void* dst, int32_t len) { return setElements(value, 0, 2, dst, len); }
void* ownsSet_32s(Wyq32u value, void* dst, int32_t len) { return setElements(value, 0, 4, dst, len); }
void* ownsSet_64s(Wyq64u value, void* dst, int32_t len) { return setElements(value, 0, 8, dst, len); }
void* ownsSet_64sc(Wyq64u lo, Wyq64u hi, void* dst, int32_t len) { return setElements(lo, hi, 16, dst, len); }

WYQ_NS_END
