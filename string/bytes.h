// Byte-string drivers shared by the string families: scans for the first or last byte that satisfies a
// predicate, the first difference of two strings, an elementwise byte map, the byte-set tests and the
// copy of kept and joined bytes.
//
// Every driver reads only inside its strings. A string of at least one register is read in whole registers
// that lie inside it: up to two registers' length as one register at the start and one ending at the last
// byte; longer, the first register at the start, then registers from the next register-aligned address on
// (re-reading up to a register of bytes already seen, which cannot change a result), and a last register
// that ends at the last byte and overlaps the one before. A shorter string is read as 16-byte registers the
// same way (the AVX2 builds, 16 to 31 bytes) or as one 16-byte vector gathered from two overlapping 8-byte
// or 4-byte loads, or from single bytes, at the start and the end of the string (ShortString).
//
// A predicate is a functor with a template operator()(Vx) for every byte-register type Vx (or, where it
// says so, for 16-byte registers only), giving all ones in the bytes that satisfy it (a comparison result).
// A byte map is a functor with a scalar operator()(uint8_t) and a template vector one.
#ifndef WYQ_STRING_BYTES_H
#define WYQ_STRING_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "signal/movement/movement.h"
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
WYQ_SIMD_INLINE int lowBit(uint64_t m) { return __builtin_ctzll(m); }
WYQ_SIMD_INLINE int highBit(uint64_t m) { return 63 - __builtin_clzll(m); }

// The bits of a string of W to 2 * W bytes from those of its first register and of the register ending at
// its last byte: bit k for position k (the overlap's bits ORed), so one test decides a short call.
WYQ_SIMD_INLINE uint64_t joinBits(uint32_t first, uint32_t last, int32_t lastAt) {
  return first | (uint64_t{last} << lastAt);
}

// Bits of the bytes of the register at p that satisfy pred.
template <class Vx, class Pred>
WYQ_SIMD_INLINE uint32_t hitBits(const uint8_t* p, const Pred& pred) {
  return byteSignBits(pred(load<Vx>(p)));
}

// Bits of the bytes hit in any of four predicate results (each byte 0 or all ones). Their sum, -4 to 0 in
// a byte, has the sign bit of the OR: GCC forms the OR of a known comparison result with another value
// as a variable blend (two micro-operations where the add is one), and a barrier on the operands costs
// a register copy each in the scans' main loops.
template <class H>
WYQ_SIMD_INLINE uint32_t anyHit(H h0, H h1, H h2, H h3) {
  return byteSignBits((h0 + h1) + (h2 + h3));
}

// The first address after p that is a multiple of W (p + W when p is one), and the last multiple of W
// below p.
template <int W>
WYQ_SIMD_INLINE const uint8_t* nextAligned(const uint8_t* p) {
  return p + (W - (reinterpret_cast<uintptr_t>(p) & (W - 1)));
}
template <int W>
WYQ_SIMD_INLINE const uint8_t* prevAligned(const uint8_t* p) {
  return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(p - 1)) & ~static_cast<uintptr_t>(W - 1));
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
  // The number of lanes that hold bytes of the string (16, 8 or 3).
  WYQ_SIMD_INLINE int lanes() const { return n >= 8 ? 16 : n >= 4 ? 8 : 3; }
  // Writes x back in the layout the string was loaded with (every position from the lanes that hold it).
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

// Position of the first byte of s[0, n) that satisfies pred, or -1; registers of type Vx (the AVX2 builds
// take strings of 16 to 31 bytes in 16-byte registers).
template <class Vx = V, class Pred>
WYQ_SIMD_INLINE int32_t scanFirst(const uint8_t* s, int32_t n, const Pred& pred) {
  constexpr int W = sizeof(Vx);
  if (n >= W) {
    if (n <= 2 * W) {
      const uint64_t m = joinBits(hitBits<Vx>(s, pred), hitBits<Vx>(s + n - W, pred), n - W);
      return m ? lowBit(m) : -1;
    }
    if (const uint32_t m = hitBits<Vx>(s, pred)) return lowBit(m);
    const uint8_t* const end = s + n;
    const uint8_t* p = nextAligned<W>(s);
    if (end - p >= 4 * W) {
      const uint8_t* const stop = end - 4 * W;
      for (; p <= stop; p += 4 * W) {
        const auto h0 = pred(load<Vx>(p)), h1 = pred(load<Vx>(p + W));
        const auto h2 = pred(load<Vx>(p + 2 * W)), h3 = pred(load<Vx>(p + 3 * W));
        if (__builtin_expect(anyHit(h0, h1, h2, h3) == 0, 1)) continue;
        if (const uint32_t m = byteSignBits(h0)) return static_cast<int32_t>(p - s) + lowBit(m);
        if (const uint32_t m = byteSignBits(h1)) return static_cast<int32_t>(p - s) + W + lowBit(m);
        if (const uint32_t m = byteSignBits(h2)) return static_cast<int32_t>(p - s) + 2 * W + lowBit(m);
        return static_cast<int32_t>(p - s) + 3 * W + lowBit(byteSignBits(h3));
      }
    }
    for (; end - p >= W; p += W)
      if (const uint32_t m = hitBits<Vx>(p, pred)) return static_cast<int32_t>(p - s) + lowBit(m);
    if (p < end)
      if (const uint32_t m = hitBits<Vx>(end - W, pred)) return n - W + lowBit(m);
    return -1;
  }
  if constexpr (W > 16) {
    if (n >= 16) return scanFirst<V16>(s, n, pred);
  }
  if (n <= 0) return -1;
  const ShortString t = ShortString::load(s, n);
  const uint32_t m = byteSignBits(pred(t.v)) & t.valid;
  return m ? t.position(lowBit(m)) : -1;
}

// Position of the last byte of s[0, n) that satisfies pred, or -1.
template <class Vx = V, class Pred>
WYQ_SIMD_INLINE int32_t scanLast(const uint8_t* s, int32_t n, const Pred& pred) {
  constexpr int W = sizeof(Vx);
  if (n >= W) {
    const uint8_t* const end = s + n;
    if (n <= 2 * W) {
      const uint64_t m = joinBits(hitBits<Vx>(s, pred), hitBits<Vx>(end - W, pred), n - W);
      return m ? highBit(m) : -1;
    }
    if (const uint32_t m = hitBits<Vx>(end - W, pred)) return n - W + highBit(m);
    const uint8_t* q = prevAligned<W>(end);  // blocks [q - W, q) downward
    if (q - s >= 4 * W) {
      const uint8_t* const stop = s + 4 * W;
      for (; q >= stop; q -= 4 * W) {
        const auto h3 = pred(load<Vx>(q - W)), h2 = pred(load<Vx>(q - 2 * W));
        const auto h1 = pred(load<Vx>(q - 3 * W)), h0 = pred(load<Vx>(q - 4 * W));
        if (__builtin_expect(anyHit(h0, h1, h2, h3) == 0, 1)) continue;
        const int32_t base = static_cast<int32_t>(q - s) - 4 * W;
        if (const uint32_t m = byteSignBits(h3)) return base + 3 * W + highBit(m);
        if (const uint32_t m = byteSignBits(h2)) return base + 2 * W + highBit(m);
        if (const uint32_t m = byteSignBits(h1)) return base + W + highBit(m);
        return base + highBit(byteSignBits(h0));
      }
    }
    for (; q - s >= W; q -= W)
      if (const uint32_t m = hitBits<Vx>(q - W, pred)) return static_cast<int32_t>(q - s) - W + highBit(m);
    if (q > s)
      if (const uint32_t m = hitBits<Vx>(s, pred)) return highBit(m);
    return -1;
  }
  if constexpr (W > 16) {
    if (n >= 16) return scanLast<V16>(s, n, pred);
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

// A set of 2 to 16 bytes in one 16-byte register for the string-comparison instructions of the builds
// that have them (simd::kHasStringCompare), in the ShortString layout (repeated bytes change nothing).
// It needs no tables, which pays on short strings; it takes 16-byte registers only.
template <bool In>
struct SmallSetTest {
  V16 set;
  int n;

  WYQ_SIMD_INLINE SmallSetTest(const uint8_t* p, int32_t len) {
    const ShortString t = ShortString::load(p, len);
    set = t.v;
    n = t.lanes();
  }
  template <class Vx>
  WYQ_SIMD_INLINE auto operator()(Vx x) const {
    const auto m = simd::equalsAnyOf(set, n, x);
    if constexpr (In) return m;
    else return ~m;
  }
};

// Up to four set bytes (repeated to four) compared one by one: no tables, and no more work per register
// than the nibble test.
template <bool In>
struct FewBytesTest {
  uint8_t c[4];

  WYQ_SIMD_INLINE FewBytesTest(const uint8_t* p, int32_t len)
      : c{p[0], p[len > 1 ? 1 : 0], p[len > 2 ? 2 : len - 1], p[len - 1]} {}
  template <class Vx>
  WYQ_SIMD_INLINE auto operator()(Vx x) const {
    auto e0 = x == simd::splat<Vx>(c[0]), e1 = x == simd::splat<Vx>(c[1]);
    auto e2 = x == simd::splat<Vx>(c[2]), e3 = x == simd::splat<Vx>(c[3]);
    simd::unfused(e0, e1, e2, e3);  // plain ORs, not variable blends (see anyHit)
    const auto m = (e0 | e1) | (e2 | e3);
    if constexpr (In) return m;
    else return ~m;
  }
};

// Set tests by set length k >= 2 and string length n: up to four bytes compared one by one; up to 16 bytes
// on a string shorter than kSmallSetBelow by the string-comparison instructions where the build has them
// (the nibble tables take longer to build than such a string takes to scan); else the nibble tables.
// Calls scan(test, register of the width to scan with); In selects members (searches) or non-members
// (trimming).
constexpr int32_t kSmallSetBelow = 256;
template <bool In, class Scan>
WYQ_SIMD_INLINE auto withSetTest(const uint8_t* set, int32_t k, int32_t n, const Scan& scan) {
  if (k <= 4) return scan(FewBytesTest<In>(set, k), V{});
  if constexpr (simd::kHasStringCompare) {
    if (k <= 16 && n < kSmallSetBelow) return scan(SmallSetTest<In>(set, k), V16{});
  }
  const ByteSet b(set, k);
  return scan(SetTest<In>{b}, V{});
}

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
template <class Vx = V, class Fold>
WYQ_SIMD_INLINE int32_t firstDifference(const uint8_t* a, const uint8_t* b, int32_t n, const Fold& fold) {
  constexpr int W = sizeof(Vx);
  // Bits of the lanes that differ after folding, given the raw registers.
  auto differ = [&fold](auto x, auto y) -> uint32_t {
    const uint32_t raw = ~byteSignBits(x == y) & simd::allLanes(static_cast<int>(sizeof(x)));
    if (Fold::kIdentity || raw == 0) return raw;
    return ~byteSignBits(fold(x) == fold(y)) & simd::allLanes(static_cast<int>(sizeof(x)));
  };
  if (n >= W) {
    if (n <= 2 * W) {
      const uint64_t m =
          joinBits(differ(load<Vx>(a), load<Vx>(b)), differ(load<Vx>(a + n - W), load<Vx>(b + n - W)), n - W);
      return m ? lowBit(m) : -1;
    }
    if (const uint32_t m = differ(load<Vx>(a), load<Vx>(b))) return lowBit(m);
    int32_t i = static_cast<int32_t>(nextAligned<W>(a) - a);
    // The step advances one pointer, the other source at a fixed distance from it (an index tested as
    // n - i every step cost about a tenth of an in-cache comparison); all-equal is one compare of the OR
    // of the differences with zero.
    if (n - i >= 4 * W) {
      const uint8_t* pa = a + i;
      const ptrdiff_t gap = b - a;
      const uint8_t* const stop = a + (n - 4 * W);
      for (; pa <= stop; pa += 4 * W) {
        const Vx a0 = load<Vx>(pa), a1 = load<Vx>(pa + W), a2 = load<Vx>(pa + 2 * W), a3 = load<Vx>(pa + 3 * W);
        const Vx b0 = load<Vx>(pa + gap), b1 = load<Vx>(pa + gap + W), b2 = load<Vx>(pa + gap + 2 * W),
                 b3 = load<Vx>(pa + gap + 3 * W);
        if (byteSignBits((((a0 ^ b0) | (a1 ^ b1)) | ((a2 ^ b2) | (a3 ^ b3))) == Vx{}) == simd::allLanes(W)) continue;
        const int32_t at = static_cast<int32_t>(pa - a);
        if (const uint32_t m = differ(a0, b0)) return at + lowBit(m);
        if (const uint32_t m = differ(a1, b1)) return at + W + lowBit(m);
        if (const uint32_t m = differ(a2, b2)) return at + 2 * W + lowBit(m);
        if (const uint32_t m = differ(a3, b3)) return at + 3 * W + lowBit(m);
      }
      i = static_cast<int32_t>(pa - a);
    }
    for (; n - i >= W; i += W)
      if (const uint32_t m = differ(load<Vx>(a + i), load<Vx>(b + i))) return i + lowBit(m);
    if (i < n)
      if (const uint32_t m = differ(load<Vx>(a + n - W), load<Vx>(b + n - W))) return n - W + lowBit(m);
    return -1;
  }
  if constexpr (W > 16) {
    if (n >= 16) return firstDifference<V16>(a, b, n, fold);
  }
  if (n <= 0) return -1;
  const ShortString x = ShortString::load(a, n), y = ShortString::load(b, n);
  const uint32_t m = differ(x.v, y.v) & x.valid;
  return m ? x.position(lowBit(m)) : -1;
}

// ---- byte maps -----------------------------------------------------------------------------------------

// d[i] = f(s[i]) for i < n. d may equal s when f is idempotent (f(f(b)) = f(b)): a byte written and then
// read again as part of an overlapping register maps to itself. The main loop's stores are aligned; every
// byte is written as f of its byte in s, whatever the order of the overlapping stores.
template <class Vx = V, class F>
WYQ_SIMD_INLINE void mapBytes(const uint8_t* s, uint8_t* d, int32_t n, const F& f) {
  constexpr int W = sizeof(Vx);
  if (n >= W) {
    if (n <= 2 * W) {  // both registers loaded before either is stored
      const Vx x = load<Vx>(s), y = load<Vx>(s + n - W);
      store(d, f(x));
      store(d + n - W, f(y));
      return;
    }
    // The first and last registers are loaded before the loop and stored after it: in place, a load of
    // bytes that a store just before wrote in part cannot take them from that store and waits for it to
    // complete (at both ends of a misaligned string).
    const Vx head = load<Vx>(s), tail = load<Vx>(s + n - W);
    int32_t i = static_cast<int32_t>(nextAligned<W>(d) - d);
    for (; n - i >= 4 * W; i += 4 * W) {
      const Vx x0 = load<Vx>(s + i), x1 = load<Vx>(s + i + W), x2 = load<Vx>(s + i + 2 * W), x3 = load<Vx>(s + i + 3 * W);
      store(d + i, f(x0));
      store(d + i + W, f(x1));
      store(d + i + 2 * W, f(x2));
      store(d + i + 3 * W, f(x3));
    }
    for (; n - i >= W; i += W) store(d + i, f(load<Vx>(s + i)));
    store(d, f(head));
    store(d + n - W, f(tail));
    return;
  }
  if constexpr (W > 16) {
    if (n >= 16) return mapBytes<V16>(s, d, n, f);
  }
  if (n >= 4) {
    const ShortString t = ShortString::load(s, n);
    t.storeTo(d, f(t.v));
    return;
  }
  for (int32_t i = 0; i < n; ++i) d[i] = f(s[i]);
}

// ---- copies --------------------------------------------------------------------------------------------

// Kept, joined and inserted bytes go through the signal copy kernel. Its cache-bypass decision asks the
// processor for its cache sizes, a query that takes tens of microseconds in some virtual machines; string
// copies make it only from kCacheQueryFrom bytes on, where it is small beside the copy, and copy through
// the cache below that. Up to two registers are copied here, every load before any store (exact when d
// overlaps s, as in the copy kernel): for a string of tens of bytes the call into the kernel and its
// choice of path cost as much as the copy.
constexpr size_t kCacheQueryFrom = size_t{8} << 20;
inline void copyString(const uint8_t* s, uint8_t* d, size_t n) {
  if (n <= 2 * kW) {
    if (n >= kW) {
      const V a = load<V>(s), b = load<V>(s + n - kW);
      store(d, a);
      store(d + n - kW, b);
    } else if (kW > 16 && n >= 16) {
      const V16 a = load<V16>(s), b = load<V16>(s + n - 16);
      store(d, a);
      store(d + n - 16, b);
    } else if (n > 0) {
      const ShortString t = ShortString::load(s, static_cast<int>(n));
      t.storeTo(d, t.v);
    }
  } else if (n < kCacheQueryFrom) {
    copyBytes(s, d, n, kNoStreaming);
  } else {
    copyAll(s, d, n);
  }
}

}  // namespace bytes
WYQ_NS_END

#endif
