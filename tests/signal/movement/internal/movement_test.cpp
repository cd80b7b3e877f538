// Byte kernels of copy, move, set and zero, on both the cached and the streaming path, against plain
// byte loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "signal/movement/movement.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/sweeps.h"

using namespace wyq::WYQ_CODE;
using wyq::test::fillRandom;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::kTailMax;
using wyq::test::SentinelBuffer;

namespace {

// Lengths 1 … 2·64+3 and a few that pass several unrolled blocks.
std::vector<size_t> byteLengths() {
  std::vector<size_t> v(wyq::test::tailLengths().begin(), wyq::test::tailLengths().end());
  for (size_t n : {255u, 256u, 257u, 1031u, 4099u}) v.push_back(n);
  return v;
}

const size_t kPaths[] = {kNoStreaming, 0};  // ordinary stores, then streaming at every length

TEST(ByteKernels, CopyEveryLengthOffsetAndPath) {
  std::vector<uint8_t> src(4099 + 64);
  fillRandom(src.data(), src.size(), 1);
  for (size_t stream : kPaths)
    for (size_t n : byteLengths())
      for (size_t off = 0; off < 64; ++off) {
        const size_t soff = (off * 7 + n) % 64;
        SentinelBuffer<Wyq8u> dst(n, off);
        copyBytes(src.data() + soff, dst.data(), n, stream);
        ASSERT_EQ(memcmp(dst.data(), src.data() + soff, n), 0) << "n " << n << " off " << off;
        ASSERT_TRUE(dst.intact()) << "n " << n << " off " << off;
      }
}

// Counts on both sides of where the string move takes over (2 KiB in the 16-byte builds, 32 KiB in the
// 32-byte ones), at every destination offset within a 64-byte line.
TEST(ByteKernels, CopyAroundTheStringMove) {
  std::vector<uint8_t> src(40000 + 64);
  fillRandom(src.data(), src.size(), 2);
  for (size_t n : {2047u, 2048u, 2049u, 32767u, 32768u, 32769u, 40000u})
    for (size_t off = 0; off < 64; ++off) {
      const size_t soff = (off * 5 + 3) % 64;
      SentinelBuffer<Wyq8u> dst(n, off);
      copyBytes(src.data() + soff, dst.data(), n, kNoStreaming);
      ASSERT_EQ(memcmp(dst.data(), src.data() + soff, n), 0) << "n " << n << " off " << off;
      ASSERT_TRUE(dst.intact()) << "n " << n << " off " << off;
    }
}

// Reference move: through a temporary buffer.
TEST(ByteKernels, MoveEveryOverlap) {
  const long shifts[] = {-65, -64, -33, -17, -16, -3, -1, 0, 1, 2, 15, 16, 31, 32, 63, 64, 100};
  for (size_t n : byteLengths())
    for (long k : shifts)
      for (size_t a = 0; a < 64; a += 5) {
        const size_t room = n + 256;
        SentinelBuffer<Wyq8u> buf(room, a);
        fillRandom(buf.data(), room, n * 131 + static_cast<size_t>(k + 100));
        std::vector<uint8_t> expect(buf.data(), buf.data() + room);
        const size_t s = 110, d = static_cast<size_t>(110 + k);
        std::vector<uint8_t> tmp(expect.begin() + s, expect.begin() + s + n);
        std::copy(tmp.begin(), tmp.end(), expect.begin() + d);
        moveBytes(buf.data() + s, buf.data() + d, n);
        ASSERT_EQ(memcmp(buf.data(), expect.data(), room), 0) << "n " << n << " shift " << k << " at " << a;
        ASSERT_TRUE(buf.intact());
      }
}

TEST(ByteKernels, FillEveryPatternSizeLengthOffsetAndPath) {
  const uint64_t lo = 0x0706050403020100ull, hi = 0x0F0E0D0C0B0A0908ull;
  for (int size : {1, 2, 4, 8, 16})
    for (size_t stream : kPaths)
      for (size_t count = 1; count <= static_cast<size_t>(kTailMax); ++count)
        for (size_t off = 0; off < 64; ++off) {
          const size_t n = count * static_cast<size_t>(size);
          SentinelBuffer<Wyq8u> dst(n, off);
          std::memset(dst.data(), 0xFF, n);  // a byte the pattern never holds: an unwritten byte shows
          fillPattern(lo, hi, size, dst.data(), n, stream);
          for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst.data()[i], i % static_cast<size_t>(size))
                << "size " << size << " count " << count << " off " << off << " byte " << i;
          ASSERT_TRUE(dst.intact());
        }
}

// The exported-form kernels with their own argument conventions, at the end of a guard page: nothing
// past the last element is touched.
TEST(ByteKernels, NamedKernelsAgainstGuardPage) {
  for (int len : {1, 2, 3, 7, 16, 17, 63, 64, 65, 130}) {
    GuardedBuffer<Wyq8u> src(static_cast<size_t>(len), Guard::After);
    GuardedBuffer<Wyq8u> dst(static_cast<size_t>(len) * 16, Guard::After);
    fillRandom(src.data(), static_cast<size_t>(len), static_cast<uint64_t>(len));
    EXPECT_EQ(ownsCopy_8u(src.data(), dst.data(), len), dst.data());
    EXPECT_EQ(memcmp(src.data(), dst.data(), static_cast<size_t>(len)), 0);
    ownsMove_8u(src.data(), dst.data(), len);
    EXPECT_EQ(memcmp(src.data(), dst.data(), static_cast<size_t>(len)), 0);
    EXPECT_EQ(ownsZero_8u(dst.data(), len), dst.data());
    for (int i = 0; i < len; ++i) EXPECT_EQ(dst.data()[i], 0);
    EXPECT_EQ(ownsSet_8u(0x5C, dst.data(), len), dst.data());
    for (int i = 0; i < len; ++i) EXPECT_EQ(dst.data()[i], 0x5C);
    struct Row {
      int size;
      void* (*run)(void*, int);
    };
    const Row rows[] = {
        {2, [](void* d, int n) { return ownsSet_16u(0xB1A0, d, n); }},
        {4, [](void* d, int n) { return ownsSet_32s(0xD3C2B1A0u, d, n); }},
        {8, [](void* d, int n) { return ownsSet_64s(0x97867564D3C2B1A0ull, d, n); }},
        {16, [](void* d, int n) { return ownsSet_64sc(0x97867564D3C2B1A0ull, 0x1F2E3D4C5B6A7988ull, d, n); }},
    };
    const uint8_t image[16] = {0xA0, 0xB1, 0xC2, 0xD3, 0x64, 0x75, 0x86, 0x97,
                               0x88, 0x79, 0x6A, 0x5B, 0x4C, 0x3D, 0x2E, 0x1F};
    for (const Row& r : rows)
      for (int shift : {0, 1, 2, 4, 8}) {  // every half-element and odd placement
        const int count = len - (shift ? 1 : 0);
        if (count < 1) continue;
        // `shift` bytes short of the guard page, so the start takes every alignment class
        uint8_t* d = dst.data() + static_cast<size_t>(len) * 16 - static_cast<size_t>(count) * r.size - shift;
        EXPECT_EQ(r.run(d, count), d);
        for (int i = 0; i < count * r.size; ++i) ASSERT_EQ(d[i], image[i % r.size]) << r.size;
      }
  }
}

// The public kernels pick the streaming path by the cache size: large counts give the same bytes as
// with streaming forced and with it disabled.
TEST(ByteKernels, LargeCountsAllPathsAgree) {
  const size_t n = (size_t{3} << 20) + 45;
  std::vector<uint8_t> src(n + 64), a(n + 64), b(n + 64);
  fillRandom(src.data(), src.size(), 9);
  for (size_t off : {0u, 13u}) {
    ownsCopy_8u(src.data() + 3, a.data() + off, static_cast<int32_t>(n));
    copyBytes(src.data() + 3, b.data() + off, n, 0);
    EXPECT_EQ(memcmp(a.data() + off, src.data() + 3, n), 0);
    EXPECT_EQ(memcmp(b.data() + off, src.data() + 3, n), 0);
    ownsSet_32s(0x01020304u, a.data() + off, static_cast<int32_t>(n / 4));
    fillPattern(0x01020304u, 0, 4, b.data() + off, n / 4 * 4, 0);
    EXPECT_EQ(memcmp(a.data() + off, b.data() + off, n / 4 * 4), 0);
    ownsZero_8u(a.data() + off, static_cast<int32_t>(n));
    for (size_t i = 0; i < n; i += 4097) ASSERT_EQ(a[off + i], 0);
  }
}

TEST(ByteKernels, StreamLimitsHonourFixedThresholds) {
  EXPECT_EQ(copyStreamLimit(0x20000), kNoStreaming);
  EXPECT_EQ(fillStreamLimit(0x80000, 0x80000), kNoStreaming);
  EXPECT_EQ(fillStreamLimit(0x100000, 0x100000), kNoStreaming);
  EXPECT_GE(copyStreamLimit(size_t{1} << 30), size_t{0x20000});
  EXPECT_GE(fillStreamLimit(size_t{1} << 30, 0x80000), size_t{0x80000});
}

}  // namespace
