// Registers from, and to, two addresses: the low 16 bytes at one, the high 16 at the other (a 16-byte
// register uses the first only); the streaming form writes the same bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "simd/simd.h"
#include "support/buffers.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::SentinelBuffer;

template <class V>
void checkHalves() {
  constexpr int kN = sizeof(V);
  for (int lo = 0; lo < 64; lo += 7)
    for (int hi : {0, 16, 21, 48, 63}) {
      uint8_t src[160];
      for (int i = 0; i < 160; ++i) src[i] = static_cast<uint8_t>(i * 13 + 5);
      const V v = loadHalves<V>(src + lo, src + 64 + hi);
      for (int j = 0; j < kN; ++j)
        ASSERT_EQ(v[j], j < 16 ? src[lo + j] : src[64 + hi + j - 16]) << "lane " << j;
      SentinelBuffer<uint8_t> a(16, lo), b(16, hi);
      storeHalves(a.data(), b.data(), v);
      ASSERT_EQ(std::memcmp(a.data(), src + lo, 16), 0);
      if (kN == 32) {
        ASSERT_EQ(std::memcmp(b.data(), src + 64 + hi, 16), 0);
      }
      ASSERT_TRUE(a.intact());
      ASSERT_TRUE(b.intact());
      SentinelBuffer<uint8_t> c(16, 16 * (lo % 4)), d(16, 16 * (hi % 4));
      streamHalves(c.data(), d.data(), v);
      streamFence();
      ASSERT_EQ(std::memcmp(c.data(), a.data(), 16), 0);
      if (kN == 32) {
        ASSERT_EQ(std::memcmp(d.data(), b.data(), 16), 0);
      }
      ASSERT_TRUE(c.intact());
      ASSERT_TRUE(d.intact());
    }
}

TEST(SimdHalves, LoadsAndStoresEachHalfAtItsAddress) {
  checkHalves<Vec<uint8_t, 16>>();
#if defined(__AVX__)
  checkHalves<Vec<uint8_t, 32>>();
#endif
  checkHalves<VU8>();
}

}  // namespace
