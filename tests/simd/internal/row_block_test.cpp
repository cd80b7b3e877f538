// Whole table rows per lane (gatherRowBlock, gatherRowPair) at every width the build has: register m holds entry m of
// each lane's row, for rows at any offset (unaligned ones included), repeated rows and the table's last
// row ending at its last element. The same for runs of 32-bit words at byte offsets (gatherRunBytes32), with
// runs against a guard page on either side, so that a byte read past a run faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "simd/gather_run.h"
#include "simd_check.h"
#include "support/buffers.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Guard;
using wyq::test::GuardPageBlock;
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

// Runs of K words at byte offsets from base: offsets of any alignment, repeated ones, the first byte after a
// guard page (Guard::Before, offset 0 from the page end) and the run ending at the last byte before one.
template <int K>
void checkRuns(Guard side) {
  Rng r(517 + K);
  constexpr int kBytes = 203;
  GuardPageBlock block(kBytes, side);
  uint8_t* base = block.data();
  for (int i = 0; i < kBytes; ++i) base[i] = static_cast<uint8_t>(r.next());
  forWidths<int32_t>([&](auto tag) {
    using I = typename decltype(tag)::type;
    constexpr int kN = Lanes<I>::kN;
    for (int t = 0; t < 300; ++t) {
      int32_t off[kN];
      for (int j = 0; j < kN; ++j)
        off[j] = t == 0 ? 0 : t == 1 ? kBytes - 4 * K : t == 2 ? 7 : static_cast<int32_t>(r.next() % (kBytes - 4 * K + 1));
      if (t == 3) off[kN - 1] = kBytes - 4 * K, off[0] = 0;
      I offset;
      std::memcpy(&offset, off, sizeof offset);
      I out[K];
      gatherRunBytes32<K>(base, offset, out);
      for (int m = 0; m < K; ++m)
        for (int j = 0; j < kN; ++j)
          ASSERT_EQ(std::memcmp(reinterpret_cast<const char*>(&out[m]) + 4 * j, base + off[j] + 4 * m, 4), 0)
              << sizeof(I) << "-byte register, run of " << K << ", word " << m << " lane " << j << " offset " << off[j];
    }
  });
}

TEST(SimdRowBlock, RunWordMOfEachLaneIsTheWordAtItsOffset) {
  for (Guard side : {Guard::After, Guard::Before}) {
    checkRuns<2>(side);
    checkRuns<4>(side);
  }
}

}  // namespace
