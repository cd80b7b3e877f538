// Compaction of 64-bit lanes at every width the build has: for every mask, the kept lanes stored in lane
// order and counted, at any address, and nothing written beyond one register's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "simd/compact_lanes.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::SentinelBuffer;

template <class V>
void checkCompactStore(uint64_t seed) {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  wyq::test::Rng rng(seed);
  for (uint32_t m = 0; m < (1u << kN); ++m)
    for (int offset : {0, 3, 8, 13}) {
      V x;
      for (int l = 0; l < kN; ++l) {
        const uint64_t b = rng.next();
        std::memcpy(&x[l], &b, 8);
      }
      SentinelBuffer<uint8_t> out(sizeof(V), offset);
      const int n = compactStore(out.data(), x, m);
      int k = 0;
      for (int l = 0; l < kN; ++l)
        if (m >> l & 1) {
          T got;
          std::memcpy(&got, out.data() + 8 * k++, 8);
          ASSERT_EQ(std::memcmp(&got, &x[l], 8), 0) << "mask " << m << " lane " << l;
        }
      EXPECT_EQ(n, k) << "mask " << m;
      ASSERT_TRUE(out.intact()) << "mask " << m;
    }
}

TEST(SimdCompact, KeptLanesInOrder) {
  checkCompactStore<Vec<uint64_t, 16>>(1);
  checkCompactStore<Vec<double, 16>>(2);
  if constexpr (kFloatBytes == 32) {
    checkCompactStore<Vec<uint64_t, 32>>(3);
    checkCompactStore<Vec<double, 32>>(4);
  }
}

}  // namespace
