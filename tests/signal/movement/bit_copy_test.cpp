// Bit-string copy at every offset pair and length 0 … 130 against a bit-by-bit reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

using BitCopy = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, int32_t);

// Checks two bit-string copies against a model that moves one bit at a time through bitAt and
// putBit. The table pairs an entry point with the bit numbering the model must use for it. In the
// sweeps the expected buffer starts as a copy of the destination's random contents, taken before
// the call, so comparing whole buffers also proves that bits outside the string are kept.
struct Order {
  const char* name;
  BitCopy fn;
  bool msbFirst;
};
// The BE form counts bits from the lowest of each byte, the LE form from the highest: bit 0 is
// mask 0x01 for the first and 0x80 for the second.
const Order kOrders[] = {{"wyqsCopyBE_1u", wyqsCopyBE_1u, false}, {"wyqsCopyLE_1u", wyqsCopyLE_1u, true}};

// For k = 10 both orders read byte 1, with mask 0x20 when msb is set and 0x04 otherwise.
int bitAt(const uint8_t* p, size_t k, bool msb) { return (p[k / 8] >> (msb ? 7 - k % 8 : k % 8)) & 1; }
void putBit(uint8_t* p, size_t k, bool msb, int v) {
  const uint8_t m = static_cast<uint8_t>(msb ? 0x80 >> (k % 8) : 1 << (k % 8));
  p[k / 8] = static_cast<uint8_t>(v ? p[k / 8] | m : p[k / 8] & ~m);
}

TEST(BitCopy, EveryOffsetPairAndLength) {
  for (const Order& o : kOrders)
    for (int s = 0; s < 16; ++s)  // 8 … 15 select the same bit as s mod 8 in the first byte
      for (int d = 0; d < 8; ++d)
        for (int len = 0; len <= 130; ++len) {
          // The source has exactly the bytes the string touches, so an overread meets the guard: s
          // = 3, len = 6 gives 2 bytes. Length 0 adds one byte so that the buffer is never empty.
          const size_t srcBytes = (s % 8 + len + 7) / 8 + (len == 0), dstBytes = (d + len + 7) / 8 + 1;
          GuardedBuffer<Wyq8u> src(srcBytes, Guard::After);
          fillRandom(src.data(), srcBytes, static_cast<uint64_t>(s * 1000 + d * 200 + len));
          SentinelBuffer<Wyq8u> dst(dstBytes, static_cast<size_t>(len % 64));
          fillRandom(dst.data(), dstBytes, static_cast<uint64_t>(len) + 77);
          std::vector<uint8_t> expect(dst.data(), dst.data() + dstBytes);
          for (int k = 0; k < len; ++k)
            putBit(expect.data(), static_cast<size_t>(d + k), o.msbFirst,
                   bitAt(src.data(), static_cast<size_t>(s % 8 + k), o.msbFirst));
          const StatusCode st = o.fn(src.data(), s, dst.data(), d, len);
          // Length 0 is an error, and the comparison below then requires an untouched destination.
          ASSERT_EQ(st, len ? StatusOk : ErrSize) << o.name;
          ASSERT_EQ(memcmp(dst.data(), expect.data(), dstBytes), 0)
              << o.name << " s " << s << " d " << d << " len " << len;
          ASSERT_TRUE(dst.intact());
        }
}

TEST(BitCopy, LongStringsEveryPhase) {
  for (const Order& o : kOrders)
    for (int s = 0; s < 8; ++s)
      for (int d = 0; d < 8; ++d)
        for (int len : {1000, 4099, 70001}) {
          // Two extra bytes cover the start phase: for len 4099 and s = 7 the last bit is 4105, in
          // byte 513 of 514.
          std::vector<uint8_t> src(static_cast<size_t>(len) / 8 + 2), dst(src.size() + 1), expect;
          fillRandom(src.data(), src.size(), static_cast<uint64_t>(len + s));
          fillRandom(dst.data(), dst.size(), static_cast<uint64_t>(len + d));
          expect = dst;
          for (int k = 0; k < len; ++k)
            putBit(expect.data(), static_cast<size_t>(d + k), o.msbFirst,
                   bitAt(src.data(), static_cast<size_t>(s + k), o.msbFirst));
          ASSERT_EQ(o.fn(src.data(), s, dst.data(), d, len), StatusOk);
          ASSERT_EQ(dst, expect) << o.name << " s " << s << " d " << d << " len " << len;
        }
}

TEST(BitCopy, WorkedValuesAndChecks) {
  uint8_t src = 0x01, dst = 0x00;
  EXPECT_EQ(wyqsCopyBE_1u(&src, 0, &dst, 7, 1), StatusOk);
  EXPECT_EQ(dst, 0x80);
  dst = 0;
  // Bit 0 is now the top bit of 0x01, which is zero, so nothing gets set.
  EXPECT_EQ(wyqsCopyLE_1u(&src, 0, &dst, 7, 1), StatusOk);
  EXPECT_EQ(dst, 0x00);
  for (const Order& o : kOrders) {
    uint8_t b = 0x5A;
    // A null pointer is reported ahead of the zero length.
    EXPECT_EQ(o.fn(nullptr, 0, &b, 0, 0), ErrNullPointer);
    EXPECT_EQ(o.fn(&src, 0, nullptr, 0, 1), ErrNullPointer);
    EXPECT_EQ(o.fn(&src, 0, &b, 0, 0), ErrSize);
    EXPECT_EQ(o.fn(&src, -1, &b, 0, 1), ErrSize);
    EXPECT_EQ(o.fn(&src, 0, &b, -1, 1), ErrSize);
    EXPECT_EQ(b, 0x5A);
  }
}

TEST(BitCopy, BuildsAgree) {
  std::vector<uint8_t> src(600);
  fillRandom(src.data(), src.size(), 3);
  // buildsAgree hands over the output as 0xCD bytes, both bit values, so the bits each copy must keep
  // around its string are compared too.
  for (const Order& o : kOrders)
    EXPECT_TRUE(buildsAgree("wyqsignal", o.name, 700, [&](BitCopy fn, Wyq8u* out) {
      // All 64 strings overlap in one output, so the loop order is part of the compared result.
      for (int s = 0; s < 8; ++s)
        for (int d = 0; d < 8; ++d) EXPECT_EQ(fn(src.data(), s, out + 50 + d, d, 3001 + s), StatusOk);
    }));
}

}  // namespace
