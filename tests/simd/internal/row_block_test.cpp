// Whole table rows per lane (gatherRowBlock, gatherRowPair) at every width the build has: register m holds entry m of
// each lane's row, for rows at any offset (unaligned ones included), repeated rows and the table's last
// row ending at its last element.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

TEST(SimdRowBlock, RegisterMHoldsEntryMOfEachLanesRow) {
  Rng r(431);
  forWidths<double>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using I = Vec<uint64_t, sizeof(V)>;
    constexpr int kN = Lanes<V>::kN;
    constexpr int kTable = 37;  // the last row starts at kTable - kN
    std::vector<double> table(kTable);
    for (double& x : table) x = randomBits<double>(r);
    for (int t = 0; t < 300; ++t) {
      uint64_t idx[kN];
      for (int j = 0; j < kN; ++j) idx[j] = t == 0 ? kTable - kN : t == 1 ? 5 : r.next() % (kTable - kN + 1);
      I index;
      std::memcpy(&index, idx, sizeof index);
      V out[kN], pair[2];
      gatherRowBlock(table.data(), index, out);
      gatherRowPair(table.data() + kN - 2, index, pair);  // rows of two ending where the blocks end
      for (int m = 0; m < kN; ++m)
        for (int j = 0; j < kN; ++j) {
          double got;
          std::memcpy(&got, reinterpret_cast<const char*>(&out[m]) + 8 * j, 8);
          ASSERT_EQ(std::memcmp(&got, &table[idx[j] + m], 8), 0)
              << sizeof(V) << "-byte register, entry " << m << " lane " << j << " row " << idx[j];
          if (m >= 2) continue;
          std::memcpy(&got, reinterpret_cast<const char*>(&pair[m]) + 8 * j, 8);
          ASSERT_EQ(std::memcmp(&got, &table[idx[j] + kN - 2 + m], 8), 0)
              << sizeof(V) << "-byte register, pair entry " << m << " lane " << j << " row " << idx[j];
        }
    }
  });
}

}  // namespace
