// Operations of the vector layer added for the table-driven exponentials and logarithms, at every width
// the build has: the float-lane table lookup (each lane reads the entry its index names, bits and all,
// at both ends of the table and in between) and the single-precision reciprocal estimate of double lanes
// (per lane the scalar estimate of the value rounded to float, widened).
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

template <class V>
void checkRcpViaFloat() {
  constexpr int kN = Lanes<V>::kN;
  Rng r(kN * 17);
  for (int trial = 0; trial < 2000; ++trial) {
    V x;
    for (int j = 0; j < kN; ++j) x[j] = doubleOf(r.next());  // any pattern: huge, tiny, NaN
    const V y = rcpEstimateViaFloat(x);
    for (int j = 0; j < kN; ++j) {
      const double want = static_cast<double>(rcpEstimate(static_cast<float>(x[j])));
      ASSERT_EQ(bitsOf(y[j]), bitsOf(want)) << x[j];
    }
  }
}

TEST(SimdExpLogOps, ReciprocalEstimateOfDoubleLanesViaFloat) {
  checkRcpViaFloat<Vec<double, 16>>();
  if constexpr (kFloatBytes == 32) checkRcpViaFloat<Vec<double, 32>>();
}

}  // namespace
