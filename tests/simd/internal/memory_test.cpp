// Loads and stores of the vector layer: partial forms touch exactly the first n lanes' bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "simd/simd.h"
#include "support/buffers.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;

template <class V>
void checkPartial() {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  for (int n = 0; n <= kN; ++n) {
    for (Guard g : {Guard::After, Guard::Before}) {
      GuardedBuffer<T> src(n ? n : 1, g), dst(n ? n : 1, g);
      for (int i = 0; i < n; ++i) src.data()[i] = static_cast<T>(i + 1);
      const V v = loadPartial<V>(src.data(), n);
      for (int i = 0; i < kN; ++i) ASSERT_EQ(v[i], i < n ? static_cast<T>(i + 1) : T{}) << "n " << n << " lane " << i;
      storePartial(dst.data(), v, n);
      ASSERT_EQ(std::memcmp(dst.data(), src.data(), n * sizeof(T)), 0) << "n " << n;
    }
  }
}

TEST(SimdMemory, PartialLoadsAndStoresTouchOnlyTheirLanes) {
  checkPartial<Vec<float, 16>>();
  checkPartial<Vec<double, 16>>();
  checkPartial<Vec<uint8_t, 16>>();
  checkPartial<Vec<int16_t, 16>>();
  checkPartial<VF>();
  checkPartial<VD>();
  checkPartial<VU8>();
  checkPartial<VS64>();
}

}  // namespace
