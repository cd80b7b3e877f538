// The high half of unsigned 32-bit lane products at every integer width the build has, against the full
// 64-bit product: extremes in every lane position (an odd lane's operands must not reach an even lane's
// result), then random operands.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "simd/mul_high32.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::fillRandom;

template <int B>
void check() {
  using V = Vec<uint32_t, B>;
  constexpr int n = Lanes<V>::kN;
  const uint32_t edges[] = {0, 1, 2, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xAAAAAAABu};
  for (int r = 0; r < 128; ++r) {
    uint32_t a[n], b[n], hi[n];
    fillRandom(a, n, 300 + 2 * r, 0.3);
    fillRandom(b, n, 301 + 2 * r, 0.3);
    if (r < 64)
      for (int j = 0; j < n; ++j) a[j] = edges[(r + j) % 8], b[j] = edges[(r / 8 + 3 * j) % 8];
    store(hi, mulHigh32Unsigned(load<V>(a), load<V>(b)));
    for (int j = 0; j < n; ++j)
      ASSERT_EQ(hi[j], static_cast<uint32_t>((uint64_t{a[j]} * b[j]) >> 32)) << a[j] << " x " << b[j];
  }
}

TEST(MulHigh32Unsigned, AgainstTheFullProduct) {
  check<16>();
  if constexpr (kIntBytes == 32) check<32>();
}

}  // namespace
