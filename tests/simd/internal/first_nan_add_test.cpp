// The ordered float and double addition and multiplication at every register width the build has and for
// one value, against its definition: a NaN in a gives a's NaN quieted, else a NaN in b gives b's quieted, else the sum. Lanes mix
// quiet and signalling NaNs of many payloads and both signs with ±inf, ±0 and finite values, so that
// every lane pairing occurs, NaN against NaN in both positions included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "simd/first_nan_add.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

// A lane value of T: half of them NaN (sign, quiet bit and payload at random, never the infinity
// pattern), then ±inf, ±0 and finite values.
template <class T>
T sample(wyq::test::Rng& rng) {
  const uint64_t v = rng.next();
  switch (v % 6) {
    case 0:
    case 1:
      if constexpr (sizeof(T) == 4)
        return floatOf(0x7F800000u | static_cast<uint32_t>(v >> 32 & 0x80000000u) | static_cast<uint32_t>(v >> 8 & 0x400000u) |
                       (static_cast<uint32_t>(v >> 20) % 0x3FFFFFu + 1));
      else
        return __builtin_bit_cast(double, 0x7FF0000000000000ull | (v & 0x8000000000000000ull) | (v >> 8 & 0x8000000000000ull) |
                                              ((v >> 12) % 0x7FFFFFFFFFFFFull + 1));
    case 2: return (v >> 8) & 1 ? T(INFINITY) : T(-INFINITY);
    case 3: return (v >> 8) & 1 ? T(0) : T(-0.0);
    default: return static_cast<T>(static_cast<int32_t>(v >> 32)) * T(0x1p-20);
  }
}

template <class T>
auto definition(T a, T b, bool mul) {
  const decltype(bitsOf(a)) quiet = sizeof(T) == 4 ? 0x400000u : 0x8000000000000ull;
  if (a != a) return bitsOf(a) | quiet;
  if (b != b) return bitsOf(b) | quiet;
  return bitsOf(mul ? a * b : a + b);
}

template <class T, int B>
void check() {
  using V = Vec<T, B>;
  constexpr int n = B / int(sizeof(T));
  wyq::test::Rng rng(sizeof(T) == 4 ? B : B + 1);
  for (int round = 0; round < 4000; ++round) {
    T a[n], b[n], r[n];
    for (int j = 0; j < n; ++j) {
      a[j] = sample<T>(rng);
      b[j] = sample<T>(rng);
    }
    for (const bool mul : {false, true}) {
      store(r, mul ? mulKeepingFirstNaN(load<V>(a), load<V>(b)) : addKeepingFirstNaN(load<V>(a), load<V>(b)));
      const char* op = mul ? " * " : " + ";
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(bitsOf(r[j]), definition(a[j], b[j], mul))
            << "lane " << j << " of " << n << " (" << sizeof(T) << "-byte): " << std::hex << bitsOf(a[j]) << op
            << bitsOf(b[j]);
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(bitsOf(mul ? mulKeepingFirstNaN(a[j], b[j]) : addKeepingFirstNaN(a[j], b[j])), definition(a[j], b[j], mul))
            << "one value (" << sizeof(T) << "-byte): " << std::hex << bitsOf(a[j]) << op << bitsOf(b[j]);
    }
  }
}

TEST(AddKeepingFirstNaN, AgainstTheDefinition) {
  check<float, 16>();
  check<double, 16>();
  if constexpr (kFloatBytes == 32) {
    check<float, 32>();
    check<double, 32>();
  }
}

}  // namespace
