// The float-lane table lookup of the table-driven exponentials, at every width the build has: each lane
// reads the entry its index names, bits and all, at both ends of the table and in between. (The double-
// lane reciprocal estimate of the logarithms is tested in power_ops_test.cpp.)
#include <gtest/gtest.h>

#include <cstdint>

#include "simd/simd.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Rng;

template <class I>
void checkFloatGather() {
  constexpr int kN = Lanes<I>::kN;
  using E = typename Lanes<I>::T;
  constexpr int kSize = 300;
  static float table[kSize];
  Rng r(kN * 13);
  for (float& t : table) t = floatOf(static_cast<uint32_t>(r.next()));  // any pattern, NaNs included
  for (int trial = 0; trial < 2000; ++trial) {
    I index;
    for (int j = 0; j < kN; ++j) index[j] = static_cast<E>(trial < 2 ? trial * (kSize - 1) : r.below(kSize));
    const auto v = gather(table, index);
    static_assert(sizeof(v) == sizeof(I), "float lanes of the index width");
    for (int j = 0; j < kN; ++j) ASSERT_EQ(bitsOf(v[j]), bitsOf(table[index[j]])) << "lane " << j;
  }
}

TEST(SimdExpLogOps, ReadsTheIndexedEntries) {
  checkFloatGather<Vec<int32_t, 16>>();
  checkFloatGather<Vec<uint32_t, 16>>();
  if constexpr (kFloatBytes == 32) {
    checkFloatGather<Vec<int32_t, 32>>();
    checkFloatGather<Vec<uint32_t, 32>>();
  }
}

}  // namespace
