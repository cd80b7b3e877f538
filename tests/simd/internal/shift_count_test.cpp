// The layer's shifts by a register count (16-, 32- and unsigned 64-bit lanes) and the unsigned high product,
// at every integer width the build has, against scalar definitions: every count class (0, 1, width - 1,
// width, 31, 32, 40, 2^31, 0xFFFFFFFF), logical and arithmetic right shifts of negative lanes, and products of the extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "simd/simd.h"
#include "support/random.h"
#include "support/shift_ref.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::fillRandom;
using wyq::test::shiftedLeft;
using wyq::test::shiftedRight;

// Passes the width as a type, an integral_constant, so that a generic lambda can read it back as a
// constant and use it as a template argument. The 32-byte call is discarded at compile time where
// integer registers are narrower.
template <class F>
void atEveryIntWidth(F f) {
  f(std::integral_constant<int, 16>{});
  if constexpr (kIntBytes == 32) f(std::integral_constant<int, 32>{});
}

// The counts lie on both sides of 16, 32 and 64. A count taken modulo the lane width would show at
// 33, which would act as 1 on 32-bit lanes, and one read as signed would show at 0x80000000.
const uint32_t kCounts[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63, 64, 0x7FFFFFFFu, 0x80000000u,
                            0xFFFFFFFFu};

template <class T, int Bytes>
void checkShifts() {
  using V = Vec<T, Bytes>;
  constexpr int n = Lanes<V>::kN;
  for (int r = 0; r < 16; ++r) {
    T in[n];
    fillRandom(in, n, 100 + r, 0.3);
    // Two lanes is the fewest any tested type has (64-bit lanes in 16 bytes), so both writes stay
    // inside the array. For signed types they are -1 and the minimum, where sign filling matters
    // at every count.
    if (r == 0) {
      in[0] = static_cast<T>(-1);
      in[1] = static_cast<T>(T(1) << (8 * sizeof(T) - 1));
    }
    const V v = load<V>(in);
    for (uint32_t c : kCounts) {
      T left[n], right[n];
      store(left, shiftLeftBy(v, c));
      store(right, shiftRightBy(v, c));
      for (int j = 0; j < n; ++j) {
        ASSERT_EQ(left[j], shiftedLeft(in[j], c)) << Bytes << "-byte, lane " << j << " count " << c;
        ASSERT_EQ(right[j], shiftedRight(in[j], c)) << Bytes << "-byte, lane " << j << " count " << c;
      }
    }
  }
}

TEST(ShiftCount, EveryCountEveryLaneType) {
  atEveryIntWidth([](auto bytes) {
    constexpr int B = decltype(bytes)::value;
    checkShifts<uint16_t, B>();
    checkShifts<int16_t, B>();
    checkShifts<uint32_t, B>();
    checkShifts<int32_t, B>();
    checkShifts<uint64_t, B>();
  });
}

TEST(ShiftCount, ArithmeticRightRoundsDown) {
  atEveryIntWidth([](auto bytes) {
    constexpr int B = decltype(bytes)::value;
    using V = Vec<int32_t, B>;
    int32_t out[Lanes<V>::kN];
    // -7 / 2 is -3.5; the shift rounds down to -4, where integer division would give -3.
    store(out, shiftRightBy(splat<V>(-7), 1));
    EXPECT_EQ(out[0], -4);
    using W = Vec<int16_t, B>;
    int16_t o16[Lanes<W>::kN];
    // A count past the lane width leaves only copies of the sign, hence -1. Reading the last lane
    // covers the upper half of a 32-byte register.
    store(o16, shiftRightBy(splat<W>(-5), 40));
    EXPECT_EQ(o16[Lanes<W>::kN - 1], -1);
  });
}

TEST(MulHighUnsigned, AgainstTheFullProduct) {
  atEveryIntWidth([](auto bytes) {
    constexpr int B = decltype(bytes)::value;
    using V = Vec<uint16_t, B>;
    constexpr int n = Lanes<V>::kN;
    for (int r = 0; r < 64; ++r) {
      uint16_t a[n], b[n], hi[n];
      fillRandom(a, n, 7 + 2 * r, 0.3);
      fillRandom(b, n, 8 + 2 * r, 0.3);
      // 0xFFFF * 0xFFFF is 0xFFFE0001, so the high half is 0xFFFE; a signed product (-1 * -1)
      // would give 0. 0x8000 * 2 is 0x10000, with high half 1.
      if (r == 0) a[0] = b[0] = 0xFFFF, a[1] = 0x8000, b[1] = 2;
      store(hi, mulHighUnsigned(load<V>(a), load<V>(b)));
      // The widening to uint32_t matters: uint16_t operands promote to int, and 0xFFFF * 0xFFFF
      // overflows it.
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(hi[j], static_cast<uint16_t>((uint32_t{a[j]} * b[j]) >> 16)) << a[j] << " x " << b[j];
    }
  });
}

}  // namespace
