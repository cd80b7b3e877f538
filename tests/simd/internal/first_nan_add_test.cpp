// The ordered float addition and multiplication at every float register width the build has and for one float, against its
// definition: a NaN in a gives a's NaN quieted, else a NaN in b gives b's quieted, else the sum. Lanes mix
// quiet and signalling NaNs of many payloads and both signs with ±inf, ±0 and finite values, so that
// every lane pairing occurs, NaN against NaN in both positions included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "simd/first_nan_add.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

float sample(wyq::test::Rng& rng) {
  const uint64_t v = rng.next();
  switch (v % 6) {
    case 0:
    case 1:  // NaN: sign, quiet bit and payload at random (never the infinity pattern)
      return floatOf(0x7F800000u | static_cast<uint32_t>(v >> 32 & 0x80000000u) | static_cast<uint32_t>(v >> 8 & 0x400000u) |
                     (static_cast<uint32_t>(v >> 20) % 0x3FFFFFu + 1));
    case 2: return (v >> 8) & 1 ? INFINITY : -INFINITY;
    case 3: return (v >> 8) & 1 ? 0.0f : -0.0f;
    default: return static_cast<float>(static_cast<int32_t>(v >> 32)) * 0x1p-20f;
  }
}

uint32_t definition(float a, float b, bool mul) {
  if (a != a) return bitsOf(a) | 0x400000u;
  if (b != b) return bitsOf(b) | 0x400000u;
  return bitsOf(mul ? a * b : a + b);
}

template <int B>
void check() {
  using V = Vec<float, B>;
  constexpr int n = B / 4;
  wyq::test::Rng rng(B);
  for (int round = 0; round < 4000; ++round) {
    float a[n], b[n], r[n];
    for (int j = 0; j < n; ++j) {
      a[j] = sample(rng);
      b[j] = sample(rng);
    }
    for (const bool mul : {false, true}) {
      store(r, mul ? mulKeepingFirstNaN(load<V>(a), load<V>(b)) : addKeepingFirstNaN(load<V>(a), load<V>(b)));
      const char* op = mul ? " * " : " + ";
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(bitsOf(r[j]), definition(a[j], b[j], mul))
            << "lane " << j << " of " << n << ": " << std::hex << bitsOf(a[j]) << op << bitsOf(b[j]);
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(bitsOf(mul ? mulKeepingFirstNaN(a[j], b[j]) : addKeepingFirstNaN(a[j], b[j])), definition(a[j], b[j], mul))
            << "one float: " << std::hex << bitsOf(a[j]) << op << bitsOf(b[j]);
    }
  }
}

TEST(AddKeepingFirstNaN, AgainstTheDefinition) {
  check<16>();
  if constexpr (kFloatBytes == 32) check<32>();
}

}  // namespace
