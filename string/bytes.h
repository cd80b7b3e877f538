// Byte-string drivers shared by the string families: scans for the first or last byte that satisfies a
// predicate, the first difference of two strings, an elementwise byte map, and the byte-set predicate.
//
// Every driver reads only inside its strings. A string of at least one register is read in whole registers
// that lie inside it: the first register at the start, then registers from the next register-aligned address
// on (re-reading up to a register of bytes already seen, which cannot change a result), and a last register
// that ends at the last byte and overlaps the one before. A shorter string is read as 16-byte registers the
// same way (the AVX2 builds, 16 to 31 bytes) or as one 16-byte vector gathered from two overlapping 8-byte
// or 4-byte loads, or from single bytes, at the start and the end of the string (ShortString).
//
// A predicate is a functor with a template operator()(Vx) for every byte-register type Vx, giving all ones in
// the bytes that satisfy it (a comparison result). A byte map is a functor with a scalar operator()(uint8_t)
// and a template vector one.
#ifndef WYQ_STRING_BYTES_H
#define WYQ_STRING_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace bytes {

using simd::byteSignBits;
using simd::ld;
using simd::load;
using simd::st;
using simd::store;

using V = simd::VU8;             // one register of the build
using V16 = simd::Vec<uint8_t, 16>;
constexpr int kW = sizeof(V);

WYQ_SIMD_INLINE int lowBit(uint32_t m) { return __builtin_ctz(m); }
WYQ_SIMD_INLINE int highBit(uint32_t m) { return 31 - __builtin_clz(m); }

// Bits of the bytes of the register at p that satisfy pred.
template <class Vx, class Pred>
WYQ_SIMD_INLINE uint32_t hitBits(const uint8_t* p, const Pred& pred) {
  return byteSignBits(pred(load<Vx>(p)));
}

// The first address after p that is a multiple of the register width (p + kW when p is one).
WYQ_SIMD_INLINE const uint8_t* nextAligned(const uint8_t* p) {
  return p + (kW - (reinterpret_cast<uintptr_t>(p) & (kW - 1)));
}
// The last multiple of the register width below p.
WYQ_SIMD_INLINE const uint8_t* prevAligned(const uint8_t* p) {
  return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(p - 1)) & ~static_cast<uintptr_t>(kW - 1));
}

// A string of 1 to 15 bytes as one 16-byte vector. Lengths 8 to 15: lanes 0-7 hold bytes 0-7 and lanes
// 8-15 the last eight bytes; lengths 4 to 7: lanes 0-3 the first four bytes and lanes 4-7 the last four;
// lengths 1 to 3: lanes 0, 1, 2 the bytes 0, n / 2 and n - 1. Positions never decrease with the lane, so
// the lowest (highest) valid lane that satisfies a test gives the first (last) position.
struct ShortString {
  V16 v;
  uint32_t valid;  // lanes that hold bytes of the string
  int n;

  WYQ_SIMD_INLINE static ShortString load(const uint8_t* p, int n) {
    ShortString s;
    s.n = n;
    if (n >= 8) {
      s.v = simd::as<V16>(simd::Vec<uint64_t, 16>{ld<uint64_t>(p), ld<uint64_t>(p + n - 8)});
      s.valid = 0xFFFF;
    } else if (n >= 4) {
      s.v = simd::as<V16>(simd::Vec<uint32_t, 16>{ld<uint32_t>(p), ld<uint32_t>(p + n - 4), 0, 0});
      s.valid = 0xFF;
    } else {
      s.v = V16{p[0], p[n >> 1], p[n - 1]};
      s.valid = 0x7;
    }
    return s;
  }
  // Writes v back in the layout it was loaded with (every position from the lanes that hold it).
  WYQ_SIMD_INLINE void storeTo(uint8_t* d, V16 x) const {
    if (n >= 8) {
      const auto q = simd::as<simd::Vec<uint64_t, 16>>(x);
      st(d, q[0]);
      st(d + n - 8, q[1]);
    } else if (n >= 4) {
      const auto w = simd::as<simd::Vec<uint32_t, 16>>(x);
      st(d, w[0]);
      st(d + n - 4, w[1]);
    } else {
      d[n - 1] = x[2];
      d[n >> 1] = x[1];
      d[0] = x[0];
    }
  }
  WYQ_SIMD_INLINE int position(int lane) const {
    if (n >= 8) return lane < 8 ? lane : lane + n - 16;
    if (n >= 4) return lane < 4 ? lane : lane + n - 8;
    return lane == 0 ? 0 : lane == 1 ? (n >> 1) : n - 1;
  }
};

// Position of the first byte of s[0, n) that satisfies pred, or -1.
template <class Pred>
WYQ_SIMD_INLINE int32_t scanFirst(const uint8_t* s, int32_t n, const Pred& pred) {
  if (n >= kW) {
    if (const uint32_t m = hitBits<V>(s, pred)) return lowBit(m);
    const uint8_t* const end = s + n;
    const uint8_t* p = nextAligned(s);
    for (; end - p >= 4 * kW; p += 4 * kW) {
      const auto h0 = pred(load<V>(p)), h1 = pred(load<V>(p + kW));
      const auto h2 = pred(load<V>(p + 2 * kW)), h3 = pred(load<V>(p + 3 * kW));
      if (byteSignBits((h0 | h1) | (h2 | h3)) == 0) continue;
      if (const uint32_t m = byteSignBits(h0)) return static_cast<int32_t>(p - s) + lowBit(m);
      if (const uint32_t m = byteSignBits(h1)) return static_cast<int32_t>(p - s) + kW + lowBit(m);
      if (const uint32_t m = byteSignBits(h2)) return static_cast<int32_t>(p - s) + 2 * kW + lowBit(m);
      return static_cast<int32_t>(p - s) + 3 * kW + lowBit(byteSignBits(h3));
    }
    for (; end - p >= kW; p += kW)
      if (const uint32_t m = hitBits<V>(p, pred)) return static_cast<int32_t>(p - s) + lowBit(m);
    if (p < end)
      if (const uint32_t m = hitBits<V>(end - kW, pred)) return n - kW + lowBit(m);
    return -1;
  }
  if (kW > 16 && n >= 16) {
    if (const uint32_t m = hitBits<V16>(s, pred)) return lowBit(m);
    if (const uint32_t m = hitBits<V16>(s + n - 16, pred)) return n - 16 + lowBit(m);
    return -1;
  }
  if (n <= 0) return -1;
  const ShortString t = ShortString::load(s, n);
  const uint32_t m = byteSignBits(pred(t.v)) & t.valid;
  return m ? t.position(lowBit(m)) : -1;
}

// Position of the last byte of s[0, n) that satisfies pred, or -1.
template <class Pred>
WYQ_SIMD_INLINE int32_t scanLast(const uint8_t* s, int32_t n, const Pred& pred) {
  if (n >= kW) {
    const uint8_t* const end = s + n;
    if (const uint32_t m = hitBits<V>(end - kW, pred)) return n - kW + highBit(m);
    const uint8_t* q = prevAligned(end);  // blocks [q - kW, q) downward
    for (; q - s >= 4 * kW; q -= 4 * kW) {
      const auto h3 = pred(load<V>(q - kW)), h2 = pred(load<V>(q - 2 * kW));
      const auto h1 = pred(load<V>(q - 3 * kW)), h0 = pred(load<V>(q - 4 * kW));
      if (byteSignBits((h0 | h1) | (h2 | h3)) == 0) continue;
      const int32_t base = static_cast<int32_t>(q - s) - 4 * kW;
      if (const uint32_t m = byteSignBits(h3)) return base + 3 * kW + highBit(m);
      if (const uint32_t m = byteSignBits(h2)) return base + 2 * kW + highBit(m);
      if (const uint32_t m = byteSignBits(h1)) return base + kW + highBit(m);
      return base + highBit(byteSignBits(h0));
    }
    for (; q - s >= kW; q -= kW)
      if (const uint32_t m = hitBits<V>(q - kW, pred)) return static_cast<int32_t>(q - s) - kW + highBit(m);
    if (q > s)
      if (const uint32_t m = hitBits<V>(s, pred)) return highBit(m);
    return -1;
  }
  if (kW > 16 && n >= 16) {
    if (const uint32_t m = hitBits<V16>(s + n - 16, pred)) return n - 16 + highBit(m);
    if (const uint32_t m = hitBits<V16>(s, pred)) return highBit(m);
    return -1;
  }
  if (n <= 0) return -1;
  const ShortString t = ShortString::load(s, n);
  const uint32_t m = byteSignBits(pred(t.v)) & t.valid;
  return m ? t.position(highBit(m)) : -1;
}

// ---- predicates ----------------------------------------------------------------------------------------

struct EqualTo {
  uint8_t c;
  template <class Vx>
  WYQ_SIMD_INLINE auto operator()(Vx x) const { return x == simd::splat<Vx>(c); }
};
struct NotEqualTo {
  uint8_t c;
  template <class Vx>
  WYQ_SIMD_INLINE auto operator()(Vx x) const { return x != simd::splat<Vx>(c); }
};

// Membership in a byte set through two 16-byte tables of bits indexed by the low nibble: bit h of
// rows[lo] (lo the low nibble) is set when the byte h * 16 + lo is in the set (h 0 to 7), bit h - 8 of
// rows[16 + lo] when (h 8 to 15). A register of bytes is tested with three table lookups: the row of each
// byte below 0x80 (a lookup yields 0 for an index with its top bit set), the row of each byte from 0x80 up
// (the index with its top bit flipped), and the bit of its high nibble.
struct ByteSet {
  alignas(16) uint8_t rows[32];

  WYQ_SIMD_INLINE ByteSet(const uint8_t* set, int32_t len) {
    for (int i = 0; i < 32; ++i) rows[i] = 0;
    for (int32_t i = 0; i < len; ++i) {
      const unsigned b = set[i];
      rows[(b >> 7) * 16 + (b & 15)] |= static_cast<uint8_t>(1u << ((b >> 4) & 7));
    }
  }
  WYQ_SIMD_INLINE bool contains(uint8_t b) const { return (rows[(b >> 7) * 16 + (b & 15)] >> ((b >> 4) & 7)) & 1; }

  // All ones in the bytes of x that are members (In) or that are not (!In).
  template <bool In, class Vx>
  WYQ_SIMD_INLINE auto test(Vx x) const {
    static constexpr uint8_t kBit[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const Vx lowRows = simd::loadTable16<Vx>(rows), highRows = simd::loadTable16<Vx>(rows + 16);
    const Vx bit = simd::lookupBytes(simd::loadTable16<Vx>(kBit), Vx(x >> 4));
    const Vx row = simd::lookupBytes(lowRows, x) | simd::lookupBytes(highRows, Vx(x ^ 0x80));
    if constexpr (In) return (row & bit) != 0;
    else return (row & bit) == 0;
  }
};
template <bool In>
struct SetTest {
  const ByteSet& set;
  template <class Vx>
  WYQ_SIMD_INLINE auto operator()(Vx x) const { return set.test<In>(x); }
};

// ---- two strings ---------------------------------------------------------------------------------------

// The identity fold: the raw bytes compare.
struct Raw {
  static constexpr bool kIdentity = true;
  template <class Vx>
  WYQ_SIMD_INLINE Vx operator()(Vx x) const { return x; }
  WYQ_SIMD_INLINE uint8_t operator()(uint8_t b) const { return b; }
};

// Position of the first k < n at which fold(a[k]) and fold(b[k]) differ, or -1. A fold that is not the
// identity runs only on registers whose raw bytes differ.
template <class Fold>
WYQ_SIMD_INLINE int32_t firstDifference(const uint8_t* a, const uint8_t* b, int32_t n, const Fold& fold) {
  // Bits of the lanes that differ after folding, given the raw registers.
  auto differ = [&fold](auto x, auto y) -> uint32_t {
    const uint32_t raw = ~byteSignBits(x == y) & simd::allLanes(static_cast<int>(sizeof(x)));
    if (Fold::kIdentity || raw == 0) return raw;
    return ~byteSignBits(fold(x) == fold(y)) & simd::allLanes(static_cast<int>(sizeof(x)));
  };
  if (n >= kW) {
    if (const uint32_t m = differ(load<V>(a), load<V>(b))) return lowBit(m);
    const int32_t start = static_cast<int32_t>(nextAligned(a) - a);
    int32_t i = start;
    for (; n - i >= 4 * kW; i += 4 * kW) {
      const V a0 = load<V>(a + i), a1 = load<V>(a + i + kW), a2 = load<V>(a + i + 2 * kW), a3 = load<V>(a + i + 3 * kW);
      const V b0 = load<V>(b + i), b1 = load<V>(b + i + kW), b2 = load<V>(b + i + 2 * kW), b3 = load<V>(b + i + 3 * kW);
      if (byteSignBits((((a0 ^ b0) | (a1 ^ b1)) | ((a2 ^ b2) | (a3 ^ b3))) != 0) == 0) continue;
      if (const uint32_t m = differ(a0, b0)) return i + lowBit(m);
      if (const uint32_t m = differ(a1, b1)) return i + kW + lowBit(m);
      if (const uint32_t m = differ(a2, b2)) return i + 2 * kW + lowBit(m);
      if (const uint32_t m = differ(a3, b3)) return i + 3 * kW + lowBit(m);
    }
    for (; n - i >= kW; i += kW)
      if (const uint32_t m = differ(load<V>(a + i), load<V>(b + i))) return i + lowBit(m);
    if (i < n)
      if (const uint32_t m = differ(load<V>(a + n - kW), load<V>(b + n - kW))) return n - kW + lowBit(m);
    return -1;
  }
  if (kW > 16 && n >= 16) {
    if (const uint32_t m = differ(load<V16>(a), load<V16>(b))) return lowBit(m);
    if (const uint32_t m = differ(load<V16>(a + n - 16), load<V16>(b + n - 16))) return n - 16 + lowBit(m);
    return -1;
  }
  if (n <= 0) return -1;
  const ShortString x = ShortString::load(a, n), y = ShortString::load(b, n);
  const uint32_t m = differ(x.v, y.v) & x.valid;
  return m ? x.position(lowBit(m)) : -1;
}

// ---- byte maps -----------------------------------------------------------------------------------------

// d[i] = f(s[i]) for i < n. d may equal s when f is idempotent (f(f(b)) = f(b)): a byte written and then
// read again as part of an overlapping register maps to itself. The main loop's stores are aligned.
template <class F>
WYQ_SIMD_INLINE void mapBytes(const uint8_t* s, uint8_t* d, int32_t n, const F& f) {
  if (n >= kW) {
    store(d, f(load<V>(s)));
    int32_t i = static_cast<int32_t>(nextAligned(d) - d);
    for (; n - i >= 4 * kW; i += 4 * kW) {
      const V x0 = load<V>(s + i), x1 = load<V>(s + i + kW), x2 = load<V>(s + i + 2 * kW), x3 = load<V>(s + i + 3 * kW);
      store(d + i, f(x0));
      store(d + i + kW, f(x1));
      store(d + i + 2 * kW, f(x2));
      store(d + i + 3 * kW, f(x3));
    }
    for (; n - i >= kW; i += kW) store(d + i, f(load<V>(s + i)));
    if (i < n) store(d + n - kW, f(load<V>(s + n - kW)));
    return;
  }
  if (kW > 16 && n >= 16) {
    const V16 x = load<V16>(s), y = load<V16>(s + n - 16);
    store(d, f(x));
    store(d + n - 16, f(y));
    return;
  }
  if (n >= 4) {
    const ShortString t = ShortString::load(s, n);
    t.storeTo(d, f(t.v));
    return;
  }
  for (int32_t i = 0; i < n; ++i) d[i] = f(s[i]);
}

}  // namespace bytes
WYQ_NS_END

#endif
