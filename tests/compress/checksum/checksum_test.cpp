// Exported checksums: the check values, bit-at-a-time references written from the polynomials (and zlib's
// crc32 and adler32 where the peer is linked) at every tail length and offset, long inputs, splits into two
// calls, the argument rules, sources against guard pages, and agreement of every compression build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqcompress.h"

#if defined(WYQ_HAVE_ZLIB)
#include <zlib.h>
#endif

using namespace wyq::test;

namespace {

// Bit-at-a-time registers from the definitions of the CRCs.
uint32_t reflectedBits(uint32_t poly, uint32_t reg, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    reg ^= p[i];
    for (int b = 0; b < 8; ++b) reg = (reg & 1u) ? (reg >> 1) ^ poly : reg >> 1;
  }
  return reg;
}
uint32_t msbFirstBits(uint32_t poly, uint32_t reg, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    reg ^= static_cast<uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; ++b) reg = (reg & 0x80000000u) ? (reg << 1) ^ poly : reg << 1;
  }
  return reg;
}

// What each exported function leaves in its cell, from its definition.
uint32_t refCrc32(uint32_t cell, const uint8_t* p, size_t n) { return ~reflectedBits(0xEDB88320u, ~cell, p, n); }
uint32_t refCrc32c(uint32_t cell, const uint8_t* p, size_t n) { return reflectedBits(0x82F63B78u, cell, p, n); }
uint32_t refBz2(uint32_t cell, const uint8_t* p, size_t n) { return ~msbFirstBits(0x04C11DB7u, ~cell, p, n); }
uint32_t refAdler(uint32_t cell, const uint8_t* p, size_t n) {
  uint32_t s1 = (cell & 0xFFFF) % 65521, s2 = (cell >> 16) % 65521;
  for (size_t i = 0; i < n; ++i) {
    s1 = (s1 + p[i]) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  return s1 | (s2 << 16);
}

// One row per checksum: the export under a common shape, its reference, and how a stream starts.
struct Checksum {
  const char* name;
  StatusCode (*call)(const Wyq8u*, int32_t, Wyq32u*);
  uint32_t (*ref)(uint32_t, const uint8_t*, size_t);
  uint32_t start;
};
StatusCode crc32cCall(const Wyq8u* src, int32_t len, Wyq32u* cell) {
  return wyqsCRC32C_8u(src, static_cast<Wyq32u>(len), cell);
}
const Checksum kChecksums[] = {
    {"wyqsAdler32_8u", wyqsAdler32_8u, refAdler, 1},
    {"wyqsCRC32_8u", wyqsCRC32_8u, refCrc32, 0},
    {"wyqsCRC32C_8u", crc32cCall, refCrc32c, 0xFFFFFFFFu},
    {"wyqsCRC32_BZ2_8u", wyqsCRC32_BZ2_8u, refBz2, 0},
};

// A start cell that is a value the function can hold between calls (Adler-32 halves below 65521).
uint32_t randomCell(const Checksum& c, Rng& rng) {
  const uint32_t v = static_cast<uint32_t>(rng.next());
  if (c.call == wyqsAdler32_8u) return (v & 0xFFFF) % 65521 | (((v >> 16) % 65521) << 16);
  return v;
}

TEST(Checksums, CheckValuesOf123456789) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>("123456789");
  Wyq32u cell = 1;
  ASSERT_EQ(wyqsAdler32_8u(s, 9, &cell), StatusOk);
  EXPECT_EQ(cell, 0x091E01DEu);
  cell = 0;
  ASSERT_EQ(wyqsCRC32_8u(s, 9, &cell), StatusOk);
  EXPECT_EQ(cell, 0xCBF43926u);
  cell = 0;
  ASSERT_EQ(wyqsCRC32_BZ2_8u(s, 9, &cell), StatusOk);
  EXPECT_EQ(cell, 0xFC891918u);
  cell = 0xFFFFFFFFu;
  ASSERT_EQ(wyqsCRC32C_8u(s, 9, &cell), StatusOk);
  EXPECT_EQ(~cell, 0xE3069283u);
  // CRC-32C is not complemented: its cell continues the register, and 0 is the zero-preset CRC.
  cell = 0xFFFFFFFFu;
  ASSERT_EQ(wyqsCRC32C_8u(s, 4, &cell), StatusOk);
  ASSERT_EQ(wyqsCRC32C_8u(s + 4, 5, &cell), StatusOk);
  EXPECT_EQ(~cell, 0xE3069283u);
  cell = 0;
  ASSERT_EQ(wyqsCRC32C_8u(s, 9, &cell), StatusOk);
  EXPECT_EQ(cell, refCrc32c(0, s, 9));
}

#if defined(WYQ_HAVE_ZLIB)
// The references are those of the peer (which the ia32 tests, without it, then stand in for).
TEST(Checksums, ReferencesAgreeWithZlib) {
  const std::vector<uint8_t> data = randomVector<uint8_t>(70000, 11);
  for (size_t n : {size_t{1}, size_t{7}, size_t{64}, size_t{5553}, data.size()}) {
    for (uint32_t start : {0u, 1u, 0x12345678u}) {
      const uint32_t adlerStart = start % 65521 | ((start >> 16) % 65521) << 16;
      EXPECT_EQ(refCrc32(start, data.data(), n), crc32(start, data.data(), static_cast<uInt>(n))) << n;
      EXPECT_EQ(refAdler(adlerStart, data.data(), n), adler32(adlerStart, data.data(), static_cast<uInt>(n))) << n;
    }
  }
}
#endif

TEST(Checksums, EveryTailLengthAndOffset) {
  Rng rng(5);
  const std::vector<uint8_t> data = randomVector<uint8_t>(70000, 21);
  for (const Checksum& c : kChecksums) {
    for (int len : lengths()) {
      for (int off : offsets()) {
        if (len > kTailMax && off % 16 != 3) continue;  // the long lengths at a few offsets
        SentinelBuffer<Wyq8u> src(len, off);
        std::memcpy(src.data(), data.data() + off, len);
        const uint32_t start = randomCell(c, rng);
        Wyq32u cell = start;
        ASSERT_EQ(c.call(src.data(), len, &cell), StatusOk) << c.name;
        ASSERT_EQ(cell, c.ref(start, src.data(), len)) << c.name << " length " << len << " offset " << off;
      }
    }
  }
}

TEST(Checksums, OneMebibyte) {
  const std::vector<uint8_t> data = randomVector<uint8_t>(size_t{1} << 20, 31);
  for (const Checksum& c : kChecksums) {
    for (int extra : {0, 1, 77}) {  // a whole number of every block size, and two that are not
      const int len = static_cast<int>(data.size()) - extra;
      Wyq32u cell = c.start;
      ASSERT_EQ(c.call(data.data() + extra, len, &cell), StatusOk);
      EXPECT_EQ(cell, c.ref(c.start, data.data() + extra, len)) << c.name << " length " << len;
    }
  }
}

// Bytes of 255 from the largest start sums: every partial sum of a vector kernel at its bound, over whole
// chunks of its reduction (64 KiB and 32 KiB in the 32- and 16-byte builds), a part of one and a tail.
TEST(Checksums, LargestBytesAndSums) {
  const std::vector<uint8_t> data(size_t{3} << 17, 0xFF);
  const uint32_t adlerStart = 65520u | 65520u << 16;
  for (int len : {65536 + 64, 131072 + 4095, static_cast<int>(data.size())}) {
    Wyq32u cell = adlerStart;
    ASSERT_EQ(wyqsAdler32_8u(data.data(), len, &cell), StatusOk);
    EXPECT_EQ(cell, refAdler(adlerStart, data.data(), len)) << "length " << len;
  }
}

// Any split point, including pieces below every kernel's thresholds and unaligned second halves.
TEST(Checksums, TwoCallsEqualOne) {
  const std::vector<uint8_t> data = randomVector<uint8_t>(1100, 41);
  for (const Checksum& c : kChecksums) {
    for (int len : {15, 64, 200, 1100}) {
      Wyq32u whole = c.start;
      ASSERT_EQ(c.call(data.data(), len, &whole), StatusOk);
      for (int cut = 1; cut < len; ++cut) {
        Wyq32u cell = c.start;
        ASSERT_EQ(c.call(data.data(), cut, &cell), StatusOk);
        ASSERT_EQ(c.call(data.data() + cut, len - cut, &cell), StatusOk);
        ASSERT_EQ(cell, whole) << c.name << " length " << len << " cut " << cut;
      }
    }
  }
}

TEST(Checksums, ArgumentRules) {
  const uint8_t byte = 7;
  // Adler-32: the cell is checked first; a null source resets it; a length of 0 or below only reduces it.
  EXPECT_EQ(wyqsAdler32_8u(nullptr, 5, nullptr), ErrNullPointer);
  Wyq32u cell = 0x12345678u;
  EXPECT_EQ(wyqsAdler32_8u(nullptr, 5, &cell), StatusOk);
  EXPECT_EQ(cell, 1u);
  for (int32_t len : {0, -1, INT32_MIN}) {
    cell = 0xFFFFFFFFu;
    EXPECT_EQ(wyqsAdler32_8u(&byte, len, &cell), StatusOk);
    EXPECT_EQ(cell, 14u | (14u << 16)) << len;  // 65535 mod 65521 in both halves
    cell = 0x00100020u;
    EXPECT_EQ(wyqsAdler32_8u(&byte, len, &cell), StatusOk);
    EXPECT_EQ(cell, 0x00100020u);
  }
  // The CRCs: null pointers, then the length; nothing is written on failure.
  for (auto call : {wyqsCRC32_8u, wyqsCRC32_BZ2_8u}) {
    cell = 0xABCDu;
    EXPECT_EQ(call(nullptr, 1, &cell), ErrNullPointer);
    EXPECT_EQ(call(&byte, 1, nullptr), ErrNullPointer);
    EXPECT_EQ(call(nullptr, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(call(&byte, 0, &cell), ErrSize);
    EXPECT_EQ(call(&byte, -1, &cell), ErrSize);
    EXPECT_EQ(call(&byte, INT32_MIN, &cell), ErrSize);
    EXPECT_EQ(cell, 0xABCDu);
  }
  cell = 0xABCDu;
  EXPECT_EQ(wyqsCRC32C_8u(nullptr, 1, &cell), ErrNullPointer);
  EXPECT_EQ(wyqsCRC32C_8u(&byte, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsCRC32C_8u(nullptr, 0, &cell), ErrNullPointer);
  EXPECT_EQ(wyqsCRC32C_8u(&byte, 0, &cell), ErrSize);
  EXPECT_EQ(cell, 0xABCDu);
}

TEST(Checksums, SourcesAgainstGuardPages) {
  std::vector<int> lens = tailLengths();
  for (int n : {255, 256, 769, 4096, 6200}) lens.push_back(n);
  for (const Checksum& c : kChecksums) {
    for (Guard side : {Guard::After, Guard::Before}) {
      for (int len : lens) {
        GuardedBuffer<Wyq8u> src(len, side);
        fillRandom(src.data(), len, len);
        Wyq32u cell = c.start;
        ASSERT_EQ(c.call(src.data(), len, &cell), StatusOk);
        ASSERT_EQ(cell, c.ref(c.start, src.data(), len)) << c.name << " length " << len;
      }
    }
  }
}

TEST(Checksums, BuildsAgree) {
  const std::vector<uint8_t> data = randomVector<uint8_t>(9000, 51);
  for (int len : {1, 13, 130, 1000, 9000}) {
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsAdler32_8u", 1, [&](decltype(&wyqsAdler32_8u) f, Wyq32u* out) {
      *out = 1;
      return f(data.data(), len, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsCRC32_8u", 1, [&](decltype(&wyqsCRC32_8u) f, Wyq32u* out) {
      *out = 0;
      return f(data.data(), len, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsCRC32C_8u", 1, [&](decltype(&wyqsCRC32C_8u) f, Wyq32u* out) {
      *out = 0xFFFFFFFFu;
      return f(data.data(), static_cast<Wyq32u>(len), out);
    }));
    EXPECT_TRUE(buildsAgree("wyqcompress", "wyqsCRC32_BZ2_8u", 1, [&](decltype(&wyqsCRC32_BZ2_8u) f, Wyq32u* out) {
      *out = 0;
      return f(data.data(), len, out);
    }));
  }
}

}  // namespace
