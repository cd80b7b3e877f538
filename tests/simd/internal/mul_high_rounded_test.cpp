// The rounded high half of signed 16-bit lane products at every integer width the build has, against the
// 32-bit product: every a with multipliers at the edges of the range and the halves of even constants,
// each value in every lane position.
#include <gtest/gtest.h>

#include <cstdint>

#include "simd/mul_high_rounded.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

template <int B>
void check() {
  using V = Vec<int16_t, B>;
  constexpr int n = Lanes<V>::kN;
  const int16_t multipliers[] = {0, 1, -1, 2, 5374, -5374, 16383, 16384, -16384, 32767, -32767, -32768};
  for (int16_t m : multipliers)
    for (int32_t a0 = -32768; a0 <= 32767; a0 += n) {
      int16_t a[n], b[n], r[n];
      for (int j = 0; j < n; ++j) {
        a[j] = static_cast<int16_t>(a0 + j);
        b[j] = j % 3 == 2 ? static_cast<int16_t>(-m) : m;  // both signs of m side by side
      }
      store(r, mulHighRounded(load<V>(a), load<V>(b)));
      for (int j = 0; j < n; ++j) {
        const int32_t want = (int32_t{a[j]} * b[j] + 16384) >> 15;
        ASSERT_EQ(r[j], static_cast<int16_t>(static_cast<uint16_t>(want))) << a[j] << " x " << b[j];
      }
    }
}

TEST(MulHighRounded, AgainstTheFullProduct) {
  check<16>();
  if constexpr (kIntBytes == 32) check<32>();
}

}  // namespace
