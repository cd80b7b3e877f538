// Pixels of three and four bytes split into one byte register per channel, and three channels joined
// into pixels of three 8- or 16-bit lanes: the colour kernels' loads and stores of interleaved pixels.
#ifndef WYQ_SIMD_PIXEL_BYTES_H
#define WYQ_SIMD_PIXEL_BYTES_H

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace simd {

// ---- pixels of three and four bytes split into channel registers ----------------------------------------

// The shuffles between 48 bytes of three-byte pixels and 16 bytes of each of the three channels: channel
// c of pixel q is byte t = 3q + c, in 16-byte block t / 16 at byte t mod 16; a byte that belongs to
// another block is zero (a set top bit).
struct SplitBytes3 {
  uint8_t m[3][3][16];  // m[c][j][q]: byte q of channel c from block j
  constexpr SplitBytes3() : m() {
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 3; ++j)
        for (int q = 0; q < 16; ++q) {
          const int t = 3 * q + c;
          m[c][j][q] = static_cast<uint8_t>(t / 16 == j ? t % 16 : 0x80);
        }
  }
};
// The reverse, for lanes of E bytes: output byte t = 16j + q is byte t mod E of output lane t / E, which
// is channel (t / E) mod 3 of pixel (t / E) / 3, so byte E · pixel + t mod E of that channel's register;
// the other channels give zero (a set top bit).
template <int E>
struct JoinBytes3 {
  uint8_t m[3][3][16];  // m[j][c][q]: byte q of block j from channel c
  constexpr JoinBytes3() : m() {
    for (int j = 0; j < 3; ++j)
      for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 16; ++q) {
          const int t = 16 * j + q, lane = t / E;
          m[j][c][q] = static_cast<uint8_t>(lane % 3 == c ? E * (lane / 3) + t % E : 0x80);
        }
  }
};
constexpr SplitBytes3 kSplitBytes3{};
template <int E>
constexpr JoinBytes3<E> kJoinBytes3{};

// Spread order, for a 32-byte register of byte lanes: 128-bit block k holds pixels 8j + 4k .. 8j + 4k + 3
// for j = 0 .. 3, the order in which in-block byte and 16-bit unpacks of four channels give whole 32-byte
// runs of four-byte pixels. A 16-byte register's spread order is lane order. A kernel whose lanes are
// independent pixels (or pairs kept within four-pixel runs) takes them split in spread order and joins
// them in spread order, and needs no block exchange on either side.

// A register in lane order put in spread order, by runs of four bytes (32-bit lanes 0, 2, 4, 6 to the low
// block, 1, 3, 5, 7 to the high one): bytes of pixels, or 16-bit lanes of pixel pairs, in the order their
// pixels take in spread order. A 16-byte register is returned as it is.
template <class V>
WYQ_SIMD_INLINE V spreadOrder(V v) {
  if constexpr (sizeof(V) == 32)
    return fromNat<V>(_mm256_permutevar8x32_epi32(nat(v), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)));
  else return v;
}

// The even and odd bytes of part0 then part1 (32-byte registers: each holds one 16-byte block of each
// 32 bytes of the run, part0 the first, part1 the second), by 64-bit unpacks after the in-block split.
// In two steps for a loop that splits the next parts ahead: each part's in-block split (its even bytes to
// the first 8 of each block, its odd bytes to the last), then the unpacks of the two.
template <class V>
WYQ_SIMD_INLINE V splitBytes2InBlocks(V part) {
  static constexpr uint8_t split[16] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
  return shuffleBytes(part, split);
}
template <class V>
WYQ_SIMD_INLINE void splitBytes2Unpack(V a, V b, V (&c)[2]) {
  typedef Vec<uint64_t, sizeof(V)> U64;
  c[0] = as<V>(interleaveLo(as<U64>(a), as<U64>(b)));
  c[1] = as<V>(interleaveHi(as<U64>(a), as<U64>(b)));
}
template <class V>
WYQ_SIMD_INLINE void splitBytes2Parts(V part0, V part1, V (&c)[2]) {
  const V a = splitBytes2InBlocks(part0), b = splitBytes2InBlocks(part1);
  splitBytes2Unpack(a, b, c);
}
// The even (odd = 0) or odd (odd = 1) bytes alone, as c[odd] above: each 16-bit word's byte shifted
// down and masked, 0..255, packed within the block (one shuffle where the pair of outputs takes four).
template <class V>
WYQ_SIMD_INLINE V pickBytes2Parts(V part0, V part1, int odd) {
  typedef Vec<uint16_t, sizeof(V)> U16;
  typedef Vec<int16_t, sizeof(V)> S16;
  const U16 m = splat<U16>(0xFF);
  const int s = 8 * odd;
  return as<V>(packSatBlocks<uint8_t>(as<S16>((as<U16>(part0) >> s) & m), as<S16>((as<U16>(part1) >> s) & m)));
}
// The sizeof(V) pixels of two bytes at p (or pairs of bytes: the even and odd bytes of a row) into one
// byte register per channel, pixels in lane order: each 16 bytes to their even bytes then odd bytes, then
// 64-bit unpacks; a 32-byte register takes blocks 0 and 2, and 1 and 3, so the unpacks give lane order.
// Spread: each 32 bytes with their middle quadwords exchanged instead (block 0 then holds pixels 0-3 and
// 8-11 of the 16), so the unpacks give spread order. Exactly 2·sizeof(V) bytes are read.
template <bool Spread = false, class V>
WYQ_SIMD_INLINE void splitBytes2(const void* p, V (&c)[2]) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  auto part = [&](int k) {  // the k-th of the two registers the unpacks join
    if constexpr (Spread && sizeof(V) == 32)
      return fromNat<V>(_mm256_permute4x64_epi64(nat(load<V>(q + 32 * k)), 0xD8));
    else return loadHalves<V>(q + 16 * k, q + 32 + 16 * k);
  };
  splitBytes2Parts(part(0), part(1), c);
}
// Block order, for a 32-byte register of byte lanes: 128-bit block k holds pixels 16j + 8k .. 16j + 8k + 7
// for j = 0, 1, the order the in-block split of two plain 32-byte loads gives; joinBytes4Blocks stores
// such registers as 16-byte halves where the other orders exchange blocks. A 16-byte register's block
// order is lane order. Exactly 2·sizeof(V) bytes are read.
template <class V>
WYQ_SIMD_INLINE void splitBytes2Blocks(const void* p, V (&c)[2]) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  splitBytes2Parts(load<V>(q), load<V>(q + sizeof(V)), c);
}
// The even or odd bytes alone of the 2·sizeof(V) bytes at p, lane order.
template <class V>
WYQ_SIMD_INLINE V pickBytes2(const void* p, int odd) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  return pickBytes2Parts(loadHalves<V>(q, q + 32), loadHalves<V>(q + 16, q + 48), odd);
}
// The same, lane order, from the 2·sizeof(V) bytes already in registers: lo the first sizeof(V), hi the
// rest (a 32-byte register's blocks exchanged across the two first, as the loads above place them).
template <class V>
WYQ_SIMD_INLINE void splitBytes2(V lo, V hi, V (&c)[2]) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  if constexpr (sizeof(V) == 32) {
    const __m256i x = nat(lo), y = nat(hi);
    splitBytes2Parts(fromNat<V>(_mm256_permute2x128_si256(x, y, 0x20)), fromNat<V>(_mm256_permute2x128_si256(x, y, 0x31)), c);
  } else {
    splitBytes2Parts(lo, hi, c);
  }
}
// The sizeof(V) pixels of three bytes at p into one byte register per channel, pixels in lane order (a
// 32-byte register takes its upper half's 16 pixels from 48 bytes further on); exactly 3·sizeof(V) bytes
// are read.
template <class V>
WYQ_SIMD_INLINE void splitBytes3(const void* p, V (&c)[3]) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  const uint8_t* q = static_cast<const uint8_t*>(p);
  const V v0 = loadHalves<V>(q, q + 48), v1 = loadHalves<V>(q + 16, q + 64), v2 = loadHalves<V>(q + 32, q + 80);
  for (int k = 0; k < 3; ++k)
    c[k] = shuffleBytes(v0, kSplitBytes3.m[k][0]) | shuffleBytes(v1, kSplitBytes3.m[k][1]) |
           shuffleBytes(v2, kSplitBytes3.m[k][2]);
}
// The sizeof(V) pixels of four bytes at p into one byte register per channel (each 16 bytes to the four
// pixels' first bytes, second bytes, ..., then 32- and 64-bit unpacks); exactly 4·sizeof(V) bytes are read.
// Lane order: a 32-byte register takes 16-byte blocks 64 bytes apart; Spread: spread order (above), from
// plain 32-byte loads.
template <bool Spread = false, class V>
WYQ_SIMD_INLINE void splitBytes4(const void* p, V (&c)[4]) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  static constexpr uint8_t split[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
  typedef Vec<uint32_t, sizeof(V)> U32;
  typedef Vec<uint64_t, sizeof(V)> U64;
  const uint8_t* q = static_cast<const uint8_t*>(p);
  U32 v[4];
  for (int k = 0; k < 4; ++k) {
    const V x = Spread ? load<V>(q + sizeof(V) * k) : loadHalves<V>(q + 16 * k, q + 64 + 16 * k);
    v[k] = as<U32>(shuffleBytes(x, split));
  }
  const U64 t0 = as<U64>(interleaveLo(v[0], v[1])), t1 = as<U64>(interleaveHi(v[0], v[1]));
  const U64 t2 = as<U64>(interleaveLo(v[2], v[3])), t3 = as<U64>(interleaveHi(v[2], v[3]));
  c[0] = as<V>(interleaveLo(t0, t2));
  c[1] = as<V>(interleaveHi(t0, t2));
  c[2] = as<V>(interleaveLo(t1, t3));
  c[3] = as<V>(interleaveHi(t1, t3));
}
// The reverse of splitBytes3: the lanes of a, b, c (8- or 16-bit) joined into pixels of three lanes a, b, c
// at p, pixels in lane order, exactly 3·sizeof(V) bytes.
template <class V>
WYQ_SIMD_INLINE void joinBytes3(void* p, V a, V b, V c) {
  constexpr int E = sizeof(typename Lanes<V>::T);
  static_assert(E <= 2, "8- and 16-bit lanes");
  const JoinBytes3<E>& t = kJoinBytes3<E>;
  uint8_t* q = static_cast<uint8_t*>(p);
  for (int j = 0; j < 3; ++j)
    storeHalves(q + 16 * j, q + 48 + 16 * j,
                shuffleBytes(a, t.m[j][0]) | shuffleBytes(b, t.m[j][1]) | shuffleBytes(c, t.m[j][2]));
}

// joinBytes3(p, g, g, g): each byte lane of g three times at p, exactly 3·sizeof(V) bytes, one shuffle a
// store (output byte 16j + q of a block of 16 pixels is its pixel (16j + q) / 3).
template <class V>
WYQ_SIMD_INLINE void spreadBytes3(void* p, V g) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  static constexpr uint8_t kSpread[3][16] = {{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
                                              {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
                                              {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};
  uint8_t* q = static_cast<uint8_t*>(p);
  for (int j = 0; j < 3; ++j) storeHalves(q + 16 * j, q + 48 + 16 * j, shuffleBytes(g, kSpread[j]));
}

// The reverse of splitBytes4: the byte lanes of a, b, c, d joined into pixels of four bytes a, b, c, d at p,
// pixels in lane order, exactly 4·sizeof(V) bytes. Byte then 16-bit unpacks give each 128-bit block four
// pixels; a 32-byte register's blocks hold pixels 16 apart, put back in order by one block exchange per
// store.
// Spread: the lanes of a, b, c, d are in spread order (above), and the four unpacked registers are stored
// as they are.
// Each joined register goes to memory by put(address, register): joinBytes4 stores it, joinBytes3Over4
// merges it with the bytes there.
template <bool Spread, class V, class Put>
WYQ_SIMD_INLINE void joinBytes4By(void* p, V a, V b, V c, V d, Put put) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  typedef Vec<uint16_t, sizeof(V)> U16;
  const U16 abLo = as<U16>(interleaveLo(a, b)), abHi = as<U16>(interleaveHi(a, b));
  const U16 cdLo = as<U16>(interleaveLo(c, d)), cdHi = as<U16>(interleaveHi(c, d));
  const V p0 = as<V>(interleaveLo(abLo, cdLo)), p1 = as<V>(interleaveHi(abLo, cdLo));
  const V p2 = as<V>(interleaveLo(abHi, cdHi)), p3 = as<V>(interleaveHi(abHi, cdHi));
  uint8_t* q = static_cast<uint8_t*>(p);
  if constexpr (sizeof(V) == 32 && !Spread) {
    const __m256i x0 = nat(p0), x1 = nat(p1), x2 = nat(p2), x3 = nat(p3);
    put(q, fromNat<V>(_mm256_permute2x128_si256(x0, x1, 0x20)));
    put(q + 32, fromNat<V>(_mm256_permute2x128_si256(x2, x3, 0x20)));
    put(q + 64, fromNat<V>(_mm256_permute2x128_si256(x0, x1, 0x31)));
    put(q + 96, fromNat<V>(_mm256_permute2x128_si256(x2, x3, 0x31)));
  } else {
    put(q, p0);
    put(q + sizeof(V), p1);
    put(q + 2 * sizeof(V), p2);
    put(q + 3 * sizeof(V), p3);
  }
}
template <bool Spread = false, class V>
WYQ_SIMD_INLINE void joinBytes4(void* p, V a, V b, V c, V d) {
  joinBytes4By<Spread>(p, a, b, c, d, [](uint8_t* q, V v) { store(q, v); });
}
// The byte lanes of a, b, c joined into the first three bytes of the four-byte pixels at p, each pixel's
// fourth byte kept: the 4·sizeof(V) bytes at p are read, and written back with the fourth bytes they held
// (the joined registers' fourth bytes are zero, so one mask and one or a register). Lane or (Spread)
// spread order as joinBytes4.
template <bool Spread = false, class V>
WYQ_SIMD_INLINE void joinBytes3Over4(void* p, V a, V b, V c) {
  typedef Vec<uint32_t, sizeof(V)> U32;
  const V fourth = as<V>(splat<U32>(0xFF000000u));
  joinBytes4By<Spread>(p, a, b, c, zero<V>(), [&](uint8_t* q, V v) { store(q, v | (load<V>(q) & fourth)); });
}

// The same from lanes in block order (above): each unpacked register's two blocks are four pixels 8 apart.
// The 32-byte registers' low blocks are joined by an insert and their high blocks by a block exchange,
// then stored whole: four shuffles and four stores where a 16-byte store of each half took eight stores,
// four of them extracts (the packed 4:2:2 rows' loop alone: 24.6 to 23.9 cycles a register); exactly
// 4·sizeof(V) bytes.
template <class V>
WYQ_SIMD_INLINE void joinBytes4Blocks(void* p, V a, V b, V c, V d) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  if constexpr (sizeof(V) == 32) {
    typedef Vec<uint16_t, sizeof(V)> U16;
    const U16 abLo = as<U16>(interleaveLo(a, b)), abHi = as<U16>(interleaveHi(a, b));
    const U16 cdLo = as<U16>(interleaveLo(c, d)), cdHi = as<U16>(interleaveHi(c, d));
    uint8_t* q = static_cast<uint8_t*>(p);
    // Registers x, y of pixels 0-3 | 8-11 and 4-7 | 12-15 to pixels 0-7 at lo and 8-15 at hi.
    auto pair = [&](size_t lo, size_t hi, V x, V y) {
      const __m256i s = nat(x), t = nat(y);
      store(q + lo, fromNat<V>(_mm256_inserti128_si256(s, _mm256_castsi256_si128(t), 1)));
      store(q + hi, fromNat<V>(_mm256_permute2x128_si256(s, t, 0x31)));
    };
    pair(0, 32, as<V>(interleaveLo(abLo, cdLo)), as<V>(interleaveHi(abLo, cdLo)));
    pair(64, 96, as<V>(interleaveLo(abHi, cdHi)), as<V>(interleaveHi(abHi, cdHi)));
  } else {
    joinBytes4(p, a, b, c, d);
  }
}

// ---- byte rows interleaved and parted ----------------------------------------------------------------------

// The byte lanes of a and b interleaved in lane order, a's first: exactly 2·sizeof(V) bytes at p. Stream:
// with cache-bypassing stores (p register-aligned; a streamFence() after the run).
template <bool Stream = false, class V>
WYQ_SIMD_INLINE void zipBytes(void* p, V a, V b) {
  static_assert(sizeof(typename Lanes<V>::T) == 1, "byte lanes");
  uint8_t* q = static_cast<uint8_t*>(p);
  if constexpr (Stream) {
    streamStore(q, zipLo(a, b));
    streamStore(q + sizeof(V), zipHi(a, b));
  } else {
    store(q, zipLo(a, b));
    store(q + sizeof(V), zipHi(a, b));
  }
}

}  // namespace simd
WYQ_NS_END

#endif
