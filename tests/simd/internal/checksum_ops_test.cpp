// The checksum operations of the vector layer against scalar definitions, at every width the build has:
// byte sums of 8-byte groups, weighted byte pairs, 16-bit pair products, carry-less products (where the
// processor has them) and the CRC-32C instruction (in the builds that have it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "simd/simd.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Rng;

// Filling raw bytes and copying them over the register makes this work for any lane type.
template <class V>
V randomVec(Rng& rng) {
  V v;
  uint8_t b[sizeof(V)];
  for (auto& x : b) x = static_cast<uint8_t>(rng.next());
  std::memcpy(&v, b, sizeof v);
  return v;
}

template <int W>
void checkByteOps() {
  using VB = Vec<uint8_t, W>;
  using VW = Vec<int8_t, W>;
  using V16 = Vec<int16_t, W>;
  Rng rng(W);
  for (int trial = 0; trial < 2000; ++trial) {
    VB a = randomVec<VB>(rng), b = randomVec<VB>(rng);
    // Each 8-byte group then sums to 8 * 255 = 2040.
    if (trial == 0) a = splat<VB>(255), b = VB{};  // the largest sums
    const Vec<uint64_t, W> sad = sumAbsDiff8(a, b);
    for (int g = 0; g < W / 8; ++g) {
      uint64_t s = 0;
      // The bytes promote to int, and the smaller is taken from the larger, so no difference
      // wraps.
      for (int i = 0; i < 8; ++i) s += a[8 * g + i] > b[8 * g + i] ? a[8 * g + i] - b[8 * g + i] : b[8 * g + i] - a[8 * g + i];
      ASSERT_EQ(sad[g], s) << "width " << W << " group " << g;
    }
    const VW w = as<VW>(randomVec<VB>(rng));
    const V16 m = mulAddBytes(a, w);
    for (int i = 0; i < W / 2; ++i) {
      // Bytes of a count as unsigned and those of w as signed. The sum is formed in int because it
      // can leave the 16-bit range: 255 * 127 twice is 64770, which the next line clamps to 32767.
      int32_t s = a[2 * i] * w[2 * i] + a[2 * i + 1] * w[2 * i + 1];
      s = s > 32767 ? 32767 : s < -32768 ? -32768 : s;
      ASSERT_EQ(m[i], s) << "width " << W << " pair " << i;
    }
    const V16 x = as<V16>(a), y = as<V16>(b);
    const Vec<int32_t, W> p = mulAddPairs(x, y);
    for (int i = 0; i < W / 4; ++i) {
      // Four inputs of -32768 sum to 2^31, one past int32. The 64-bit sum holds it, and the cast
      // through uint32_t wraps it to -2^31, so this operation is expected to wrap where the byte
      // form saturates.
      const int64_t s = int64_t{x[2 * i]} * y[2 * i] + int64_t{x[2 * i + 1]} * y[2 * i + 1];
      ASSERT_EQ(p[i], static_cast<int32_t>(static_cast<uint32_t>(s))) << "width " << W << " pair " << i;
    }
  }
}

TEST(SimdChecksumOps, ByteSumsAndWeightedPairs) {
  checkByteOps<16>();
  if constexpr (kIntBytes == 32) checkByteOps<32>();
}

// The 127-bit carry-less product of two 64-bit values, bit by bit.
void clmulRef(uint64_t a, uint64_t b, uint64_t& lo, uint64_t& hi) {
  lo = hi = 0;
  for (int i = 0; i < 64; ++i) {
    if ((b >> i) & 1) {
      lo ^= a << i;
      // For i = 0 the shift would be by 64, which is undefined, and no bits reach the high half
      // anyway.
      if (i) hi ^= a >> (64 - i);
    }
  }
}

using V2 = Vec<uint64_t, 16>;
template <int Sel>
WYQ_SIMD_CLMUL V2 clmulOf(V2 a, V2 b) {
  return clmul<Sel>(a, b);
}

template <int Sel>
void checkClmul(Rng& rng) {
  for (int trial = 0; trial < 500; ++trial) {
    V2 a = {rng.next(), rng.next()}, b = {rng.next(), rng.next()};
    // All ones times all ones leaves only the even bits set, so both halves are
    // 0x5555555555555555.
    if (trial == 0) a = V2{~0ull, ~0ull}, b = V2{~0ull, ~0ull};
    const V2 r = clmulOf<Sel>(a, b);
    uint64_t lo, hi;
    // Bit 0 of the selector picks the lane of a and bit 4 the lane of b: 0x10 multiplies a[0] by
    // b[1].
    clmulRef(a[Sel & 1], b[(Sel >> 4) & 1], lo, hi);
    ASSERT_EQ(r[0], lo) << "selector " << Sel;
    ASSERT_EQ(r[1], hi) << "selector " << Sel;
  }
}

TEST(SimdChecksumOps, CarryLessProducts) {
  // This is asked at run time and must come before the first product, since executing the
  // instruction on a processor without it faults.
  if (!__builtin_cpu_supports("pclmul")) GTEST_SKIP() << "the processor has no carry-less multiply";
  Rng rng(3);
  checkClmul<0x00>(rng);
  checkClmul<0x01>(rng);
  checkClmul<0x10>(rng);
  checkClmul<0x11>(rng);
}

#if defined(__SSE4_2__)
// Takes the low byte of v first and shifts right, with no inversion of the register before or
// after. From reg 0 and byte 1, the first two shifts give 0x82F63B78 and 0x417B1DBC.
uint32_t crc32cBits(uint32_t reg, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    reg ^= static_cast<uint8_t>(v >> (8 * i));
    for (int b = 0; b < 8; ++b) reg = (reg & 1u) ? (reg >> 1) ^ 0x82F63B78u : reg >> 1;
  }
  return reg;
}

TEST(SimdChecksumOps, Crc32cInstructionSteps) {
  static_assert(kHasCrc32c, "the SSE4.2 builds have the instruction");
  Rng rng(9);
  for (int trial = 0; trial < 2000; ++trial) {
    const uint32_t r = static_cast<uint32_t>(rng.next());
    const uint64_t v = rng.next();
    // The argument's type selects the step width; the reference takes the whole v and reads just
    // its low 1, 4 or 8 bytes.
    ASSERT_EQ(crc32cStep(r, static_cast<uint8_t>(v)), crc32cBits(r, v, 1));
    ASSERT_EQ(crc32cStep(r, static_cast<uint32_t>(v)), crc32cBits(r, v, 4));
    ASSERT_EQ(crc32cStep(r, v), crc32cBits(r, v, 8));
  }
}
#else
TEST(SimdChecksumOps, NoCrc32cInstructionBelowSse42) { EXPECT_FALSE(kHasCrc32c); }
#endif

}  // namespace
