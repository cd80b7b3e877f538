// The faster CRC kernels of the SSE4.2, AVX and AVX2 builds; the SSSE3 builds use the slicing kernels.
//
// CRC-32 and the bzip2 CRC fold 16-byte blocks with carry-less products where the processor has them
// (chosen per call). The message polynomial M (first bit of the stream the highest
// power) has CRC (M * x^32) mod P once the starting register is added into the first 32 bits. A 128-bit
// accumulator A that lies D bits before a later block B can be replaced by A * x^D + B, and, since only the
// value mod P matters, A * x^D by hi(A) * (x^(D+64) mod P) + lo(A) * (x^D mod P): two 64 x 32-bit
// carry-less products whose sum stays below 2^128. Four accumulators run 64 bytes apart; at the end they
// fold into one, and the last accumulator is 16 bytes of message for the slicing kernel from a zero
// register (its CRC from zero is A * x^32 mod P), followed by the bytes after the last whole block.
// The reflected CRC-32 keeps blocks as loaded (bit i of the register is power 127 - i); the product of
// two reflected operands comes out reflected over 127 bits, so its constants carry x^-33 of shift:
// x^(D+64-33) and x^(D-33), bit-reversed into the low 32 bits. The bzip2 CRC loads blocks byte-reversed,
// so that the register is the polynomial itself, and its constants are x^(D+64) and x^D as they are.
//
// CRC-32C runs the CRC-32C instruction in three independent streams over consecutive thirds of a block
// and joins them: crc(r, a b c) = shift(shift(crc(r, a), |b|) ^ crc(0, b), |c|) ^ crc(0, c), where
// shift(r, n) is r * x^(8n) mod P, read from four tables of 256 entries per shift length.
#include "compress/checksum/checksum.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace crc {

namespace {

// x^e mod the most-significant-bit-first polynomial 0x04C11DB7 (bit k is the coefficient of x^k).
constexpr uint32_t xPowMod(unsigned e) {
  uint64_t r = 1;
  for (unsigned i = 0; i < e; ++i) {
    r <<= 1;
    if (r >> 32) r ^= 0x100000000ull | kPolyMsbFirst;
  }
  return static_cast<uint32_t>(r);
}

// Fold constants for a distance of D bits: lane 0 multiplies the accumulator's low 64 bits, lane 1 its
// high 64 bits.
struct FoldPair {
  uint64_t lane[2];
};
constexpr FoldPair reflectedFold(unsigned d) {
  return {{bitReverse(xPowMod(d + 64 - 33)), bitReverse(xPowMod(d - 33))}};
}
constexpr FoldPair msbFirstFold(unsigned d) { return {{xPowMod(d), xPowMod(d + 64)}}; }

constexpr FoldPair kCrc32Fold512 = reflectedFold(512), kCrc32Fold128 = reflectedFold(128);
constexpr FoldPair kBz2Fold512 = msbFirstFold(512), kBz2Fold128 = msbFirstFold(128);

using V2 = simd::Vec<uint64_t, 16>;

WYQ_SIMD_INLINE WYQ_SIMD_CLMUL V2 foldBlock(V2 acc, V2 k) {
  return simd::clmul<0x00>(acc, k) ^ simd::clmul<0x11>(acc, k);
}

// The register after n >= 64 bytes: the reflected CRC-32 register, or the bzip2 register in its plain
// (not byte-swapped) form.
template <bool kReflected>
WYQ_SIMD_CLMUL uint32_t fold(uint32_t reg, const uint8_t* p, size_t n) {
  const FoldPair& f512 = kReflected ? kCrc32Fold512 : kBz2Fold512;
  const FoldPair& f128 = kReflected ? kCrc32Fold128 : kBz2Fold128;
  const V2 k512 = simd::load<V2>(f512.lane), k128 = simd::load<V2>(f128.lane);
  auto block = [](const uint8_t* q) {
    const V2 v = simd::load<V2>(q);
    if constexpr (kReflected) return v;
    else return simd::reverse<1>(v);
  };
  V2 a0 = block(p), a1 = block(p + 16), a2 = block(p + 32), a3 = block(p + 48);
  if constexpr (kReflected) a0[0] ^= reg;
  else a0[1] ^= static_cast<uint64_t>(reg) << 32;
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    a0 = foldBlock(a0, k512) ^ block(p);
    a1 = foldBlock(a1, k512) ^ block(p + 16);
    a2 = foldBlock(a2, k512) ^ block(p + 32);
    a3 = foldBlock(a3, k512) ^ block(p + 48);
  }
  V2 a = foldBlock(a0, k128) ^ a1;
  a = foldBlock(a, k128) ^ a2;
  a = foldBlock(a, k128) ^ a3;
  for (; n >= 16; p += 16, n -= 16) a = foldBlock(a, k128) ^ block(p);
  uint8_t last[16];
  simd::store(last, block(reinterpret_cast<const uint8_t*>(&a)));
  if constexpr (kReflected) return crc32Slice(crc32Slice(0, last, 16), p, n);
  else return byteSwap(bz2Slice(bz2Slice(0, last, 16), p, n));
}

// Below this many bytes the slicing kernels are as fast as the set-up of a fold.
constexpr size_t kFoldFrom = 128;

// r * x^(8 * bytes) mod the reflected CRC-32C polynomial, as four byte tables.
struct ShiftTables {
  uint32_t t[4][256];
};
constexpr uint32_t mulModReflected(uint32_t a, uint32_t b) {
  uint32_t p = 0;
  for (int i = 31; i >= 0; --i) {
    if ((a >> i) & 1u) p ^= b;
    b = (b & 1u) ? (b >> 1) ^ kPolyCrc32c : b >> 1;
  }
  return p;
}
constexpr ShiftTables makeShift(size_t bytes) {
  uint32_t xn = 0x80000000u;  // x^0, reflected
  for (size_t i = 0; i < bytes; ++i) xn = mulModReflected(xn, 0x00800000u);  // times x^8
  ShiftTables s{};
  for (int k = 0; k < 4; ++k)
    for (uint32_t b = 0; b < 256; ++b) s.t[k][b] = mulModReflected(b << (8 * k), xn);
  return s;
}
inline uint32_t shiftBy(const ShiftTables& s, uint32_t r) {
  return s.t[0][r & 0xFF] ^ s.t[1][(r >> 8) & 0xFF] ^ s.t[2][(r >> 16) & 0xFF] ^ s.t[3][r >> 24];
}

// Stream lengths of the three-stream CRC-32C: long blocks, then shorter ones for the rest, so that little
// is left for the single stream (bound by the instruction's latency).
constexpr size_t kStream4096 = 4096, kStream1024 = 1024, kStream256 = 256, kStream64 = 64;
constexpr ShiftTables kShift4096 = makeShift(kStream4096), kShift1024 = makeShift(kStream1024),
                      kShift256 = makeShift(kStream256), kShift64 = makeShift(kStream64);

#if defined(__SSE4_2__)  // the builds whose layer has the CRC-32C instruction (simd::kHasCrc32c)
template <size_t L>
inline uint32_t threeStreams(uint32_t r, const uint8_t*& p, size_t& n, const ShiftTables& z) {
  for (; n >= 3 * L; p += 3 * L, n -= 3 * L) {
    uint32_t a = r, b = 0, c = 0;
    for (size_t i = 0; i < L; i += 8) {
      a = simd::crc32cStep(a, simd::ld<uint64_t>(p + i));
      b = simd::crc32cStep(b, simd::ld<uint64_t>(p + L + i));
      c = simd::crc32cStep(c, simd::ld<uint64_t>(p + 2 * L + i));
    }
    r = shiftBy(z, shiftBy(z, a) ^ b) ^ c;
  }
  return r;
}
#endif

// The SSE4.2, AVX and AVX2 builds choose the folding kernels at run time; the SSSE3 builds never ask.
constexpr bool kRunTimeChoice = simd::kHasCrc32c;

}  // namespace

uint32_t crc32Fast(uint32_t reg, const uint8_t* p, size_t n) {
  if constexpr (kRunTimeChoice) {
    if (n >= kFoldFrom && simd::haveClmul()) return fold<true>(reg, p, n);
  }
  return crc32Slice(reg, p, n);
}

uint32_t bz2Fast(uint32_t swappedReg, const uint8_t* p, size_t n) {
  if constexpr (kRunTimeChoice) {
    if (n >= kFoldFrom && simd::haveClmul()) return byteSwap(fold<false>(byteSwap(swappedReg), p, n));
  }
  return bz2Slice(swappedReg, p, n);
}

uint32_t crc32cFast(uint32_t reg, const uint8_t* p, size_t n) {
#if defined(__SSE4_2__)
  reg = threeStreams<kStream4096>(reg, p, n, kShift4096);
  reg = threeStreams<kStream1024>(reg, p, n, kShift1024);
  reg = threeStreams<kStream256>(reg, p, n, kShift256);
  reg = threeStreams<kStream64>(reg, p, n, kShift64);
  for (; n >= 8; p += 8, n -= 8) reg = simd::crc32cStep(reg, simd::ld<uint64_t>(p));
  for (; n; ++p, --n) reg = simd::crc32cStep(reg, *p);
  return reg;
#else
  return crc32cSlice(reg, p, n);
#endif
}

}  // namespace crc
WYQ_NS_END
