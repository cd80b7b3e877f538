// The vector layer's operations for the arithmetic kernels, at every width the build has, against scalar
// definitions: block-wise interleave and pack, widening loads and narrowing stores (which touch exactly
// their elements), complex-pair shuffles, alternating add-subtract and its fused form, the scalar
// conversion, selects, and broadcasts that keep every floating bit pattern.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "simd/simd.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::fillRandom;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::SentinelBuffer;

// Random inputs are reproducible because the checks build their seeds from the round number; where
// a case takes several registers, its seeds are spaced so that they differ within a round.
constexpr int kRounds = 64;  // random registers per case

// The lanes pass through a plain array and a load, so one definition serves integer and floating
// registers at both widths.
template <class V>
V randomVec(uint64_t seed) {
  using T = typename Lanes<V>::T;
  T t[Lanes<V>::kN];
  fillRandom(t, Lanes<V>::kN, seed, 0.25);
  return load<V>(t);
}

// Comparing bytes tells -0 from +0 and lets a NaN match itself. Neither holds for ==, so the
// floating checks go through here.
template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The limits of To are converted to T before comparing, so T must be able to represent both; the
// narrowing pairs used below satisfy that. From int32_t to uint16_t, -5 gives 0, 70000 gives 65535
// and 1234 is unchanged.
template <class To, class T>
To saturate(T x) {
  using L = std::numeric_limits<To>;
  return x < static_cast<T>(L::min()) ? L::min() : x > static_cast<T>(L::max()) ? L::max() : static_cast<To>(x);
}

// Runs f(integral_constant<int, 16>) and, where the build's registers of that kind (integer or floating)
// are wider, f(integral_constant<int, 32>).
template <bool Integer, class F>
void atEveryWidth(F f) {
  // The width travels in the argument's type, so a generic lambda can recover it with
  // decltype(w)::value and use it as a template argument.
  f(std::integral_constant<int, 16>{});
  // Integer and floating widths are tested separately because they need not agree. Where the
  // registers are narrower, the discarded branch also keeps the 32-byte templates from being
  // instantiated.
  if constexpr ((Integer ? kIntBytes : kFloatBytes) == 32) f(std::integral_constant<int, 32>{});
}

template <class T, int Bytes>
void checkInterleave() {
  using V = Vec<T, Bytes>;
  constexpr int n = Lanes<V>::kN, m = 16 / sizeof(T);  // lanes per register, per 128-bit block
  for (int r = 0; r < kRounds; ++r) {
    const V a = randomVec<V>(2 * r + 1), b = randomVec<V>(2 * r + 2);
    const V lo = interleaveLo(a, b), hi = interleaveHi(a, b);
    for (int i = 0; i < n; ++i) {
      // block is the first lane of i's 128-bit block, and j the source offset inside it. With
      // 16-bit lanes in 32 bytes, m is 8; lane 11 has block 8 and j 1, and being odd comes from b:
      // lo[11] is b[9] and hi[11] is b[13].
      const int block = i / m * m, j = (i % m) / 2;
      const V& from = i % 2 ? b : a;
      ASSERT_EQ(lo[i], from[block + j]) << sizeof(T) << "-byte lanes, width " << Bytes << ", lane " << i;
      ASSERT_EQ(hi[i], from[block + m / 2 + j]) << sizeof(T) << "-byte lanes, width " << Bytes << ", lane " << i;
    }
  }
}

TEST(SimdArithLanes, InterleaveWithinBlocks) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkInterleave<uint8_t, B>();
    checkInterleave<int16_t, B>();
    checkInterleave<int32_t, B>();
    checkInterleave<uint64_t, B>();
  });
}

template <class To, class T, int Bytes>
void checkPackBlocks() {
  using V = Vec<T, Bytes>;
  constexpr int n = Lanes<V>::kN, m = 16 / sizeof(T);
  for (int r = 0; r < kRounds; ++r) {
    const V a = randomVec<V>(3 * r + 1), b = randomVec<V>(3 * r + 2);
    const Vec<To, Bytes> p = packSatBlocks<To>(a, b);
    for (int i = 0; i < 2 * n; ++i) {
      // The result has 2n lanes, 2m to a block: first a's m lanes of that block, then b's. Packing
      // int32_t to int16_t at 32 bytes, m is 4; lane 13 is in block 1 with k = 5, so it comes from
      // b[1 * 4 + 5 - 4] = b[5].
      const int block = i / (2 * m), k = i % (2 * m);
      const T x = k < m ? a[block * m + k] : b[block * m + k - m];
      ASSERT_EQ(p[i], saturate<To>(x)) << sizeof(T) << " to " << sizeof(To) << " bytes, width " << Bytes << ", lane " << i;
    }
  }
}

TEST(SimdArithLanes, PackWithSaturationWithinBlocks) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkPackBlocks<int16_t, int32_t, B>();
    checkPackBlocks<uint16_t, int32_t, B>();
    checkPackBlocks<int8_t, int16_t, B>();
    checkPackBlocks<uint8_t, int16_t, B>();
  });
}

// Interleaving with zero, then packing, gives the lanes back in order: the kernels' round trip.
TEST(SimdArithLanes, InterleavedWideningAndBlockPackRoundTrip) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    using V = Vec<uint8_t, B>;
    using W = Vec<int16_t, B>;
    for (int r = 0; r < kRounds; ++r) {
      const V x = randomVec<V>(r + 7);
      // Zero as the second operand supplies the high byte of each 16-bit lane, so values stay
      // within 0 to 255 and the pack never clips. Both steps work inside blocks, so at 32 bytes lo
      // holds bytes 0-7 and 16-23, hi holds 8-15 and 24-31, and the pack puts them back in order.
      const V back = packSatBlocks<uint8_t>(as<W>(interleaveLo(x, V{})), as<W>(interleaveHi(x, V{})));
      ASSERT_EQ(std::memcmp(&back, &x, sizeof x), 0) << "width " << B;
    }
  });
}

// One register, and packs of as many registers as one and two 16-byte loads of T fill, each from exactly
// its elements placed against a guard page on either side: no load may reach past them.
template <class E, class T, int Bytes>
void checkLoadWiden() {
  using W = Vec<E, Bytes>;
  constexpr int n = Lanes<W>::kN, ratio = sizeof(E) / sizeof(T);
  auto check = [](auto kTag) {
    constexpr int K = decltype(kTag)::value;
    for (Guard g : {Guard::After, Guard::Before}) {
      // The buffer holds exactly K * n elements of the narrow type. For uint8_t to int32_t in one
      // 16-byte register that is 4 bytes, so a load of 8 or 16 bytes would already go too far.
      GuardedBuffer<T> src(K * n, g);
      for (int r = 0; r < kRounds / 4; ++r) {
        fillRandom(src.data(), K * n, 5 * r + (g == Guard::After ? 1 : 2), 0.25);
        Pack<W, K> v;
        // One register uses the form that returns its result, and larger counts use the form that
        // fills a Pack.
        if constexpr (K == 1) v.v[0] = loadWiden<W, T>(src.data());
        else loadWiden<T>(src.data(), v);
        // Element i belongs in register i / n, lane i % n. The cast extends by the signedness of
        // T, not of E: byte 0xC8 becomes 200 from uint8_t and -56 from int8_t.
        for (int i = 0; i < K * n; ++i)
          ASSERT_EQ(v.v[i / n][i % n], static_cast<E>(src.data()[i]))
              << sizeof(T) << " to " << sizeof(E) << " bytes, width " << Bytes << ", " << K << " registers, lane " << i;
      }
    }
  };
  check(std::integral_constant<int, 1>{});
  // The pairs that widen by a factor of 8, bytes to 64-bit lanes, are checked for a single
  // register only.
  if constexpr (ratio <= 4) {
    check(std::integral_constant<int, ratio>{});
    check(std::integral_constant<int, 2 * ratio>{});
  }
}

TEST(SimdArithLanes, LoadWidenReadsExactlyItsElements) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkLoadWiden<uint16_t, uint8_t, B>();
    checkLoadWiden<int16_t, int8_t, B>();
    checkLoadWiden<int32_t, uint8_t, B>();
    checkLoadWiden<int32_t, int8_t, B>();
    checkLoadWiden<int32_t, int16_t, B>();
    checkLoadWiden<uint32_t, uint16_t, B>();
    checkLoadWiden<int64_t, int16_t, B>();
    checkLoadWiden<uint64_t, uint16_t, B>();
    checkLoadWiden<int64_t, int32_t, B>();
    checkLoadWiden<uint64_t, uint32_t, B>();
    checkLoadWiden<uint64_t, uint8_t, B>();
    checkLoadWiden<int64_t, int8_t, B>();
  });
}

// NonNegative: lanes drawn from [0, max] (the promise that form takes).
template <class To, class T, int Bytes, int K, bool NonNegative = false>
void checkStoreNarrow() {
  using V = Vec<T, Bytes>;
  constexpr int n = K * Lanes<V>::kN;
  SentinelBuffer<To> dst(n, 3 * sizeof(To));
  for (int r = 0; r < kRounds; ++r) {
    Pack<V, K> x;
    for (int k = 0; k < K; ++k) {
      x.v[k] = randomVec<V>(K * r + k + 11);
      // Masking with the maximum clears the sign bit instead of taking the absolute value: -1
      // becomes the maximum and the minimum becomes 0. Large values remain, so the upper limit is
      // still exercised.
      if (NonNegative) x.v[k] &= std::numeric_limits<T>::max();
    }
    storeNarrowSat<To, NonNegative>(dst.data(), x);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(dst[i], saturate<To>(x.v[i / Lanes<V>::kN][i % Lanes<V>::kN]))
          << sizeof(T) << " to " << sizeof(To) << " bytes, width " << Bytes << ", " << K << " registers, lane " << i;
    // Checked after each store, so a write outside the n elements is reported in the round that
    // made it.
    ASSERT_TRUE(dst.intact());
  }
}

TEST(SimdArithLanes, StoreNarrowSaturatesAndWritesExactlyItsElements) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkStoreNarrow<int16_t, int32_t, B, 2>();
    checkStoreNarrow<uint16_t, int32_t, B, 2>();
    checkStoreNarrow<uint16_t, int32_t, B, 4>();
    checkStoreNarrow<uint16_t, int32_t, B, 2, true>();
    checkStoreNarrow<uint8_t, int32_t, B, 4, true>();
    checkStoreNarrow<uint8_t, int32_t, B, 4>();
    checkStoreNarrow<int8_t, int32_t, B, 4>();
    checkStoreNarrow<int8_t, int16_t, B, 2>();
    checkStoreNarrow<uint8_t, int16_t, B, 2>();
    checkStoreNarrow<uint8_t, int32_t, B, 1>();
    checkStoreNarrow<int8_t, int32_t, B, 1>();
    // The register counts depend on the width. The cases in this branch each produce 8 bytes of
    // output, and those in the 32-byte branch each produce 16.
    if constexpr (B == 16) {
      checkStoreNarrow<int16_t, int32_t, B, 1>();
      checkStoreNarrow<uint16_t, int32_t, B, 1>();
      checkStoreNarrow<uint8_t, int16_t, B, 1>();
    }
    if constexpr (B == 32) {
      checkStoreNarrow<int16_t, int32_t, B, 1>();
      checkStoreNarrow<uint16_t, int32_t, B, 1>();
      checkStoreNarrow<uint8_t, int32_t, B, 2>();
      checkStoreNarrow<uint8_t, int16_t, B, 1>();
    }
  });
}

template <class T, int Bytes>
void checkPairs() {
  using V = Vec<T, Bytes>;
  constexpr int n = Lanes<V>::kN;
  for (int r = 0; r < kRounds; ++r) {
    const V v = randomVec<V>(r + 101);
    const V e = dupEven(v), o = dupOdd(v), s = swapPairs(v);
    for (int i = 0; i < n; ++i) {
      // Clearing the low bit gives the even lane of the pair, and i ^ 1 gives the other member.
      // For lane 5, dupEven takes lane 4, dupOdd lane 5 and swapPairs lane 4. Bits are compared
      // because a shuffle has to carry NaNs and signed zeros unchanged.
      const int pair = i & ~1;
      ASSERT_TRUE(sameBits(e[i], v[pair])) << "dupEven width " << Bytes << " lane " << i;
      ASSERT_TRUE(sameBits(o[i], v[pair + 1])) << "dupOdd width " << Bytes << " lane " << i;
      ASSERT_TRUE(sameBits(s[i], v[i ^ 1])) << "swapPairs width " << Bytes << " lane " << i;
    }
  }
}

TEST(SimdArithLanes, ComplexPairShuffles) {
  atEveryWidth<false>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkPairs<float, B>();
    checkPairs<double, B>();
  });
}

// Finite operands (the edge values without NaNs), so the scalar reference has no payload choice to make.
template <class V>
V finiteVec(uint64_t seed) {
  V v = randomVec<V>(seed);
  // Infinities are replaced as well as NaNs, by a small whole number from -3 to 3. The remainder
  // is converted to T before 3 is subtracted, since in unsigned arithmetic seed 1 would wrap to a
  // huge value instead of giving -2.
  for (int i = 0; i < Lanes<V>::kN; ++i)
    if (!std::isfinite(v[i])) v[i] = static_cast<typename Lanes<V>::T>(seed % 7) - 3;
  return v;
}

template <class T, int Bytes>
void checkAddSub() {
  using V = Vec<T, Bytes>;
  for (int r = 0; r < kRounds; ++r) {
    const V a = finiteVec<V>(2 * r + 1), b = finiteVec<V>(2 * r + 2), c = finiteVec<V>(2 * r + 3);
    const V s = addSub(a, b);
    for (int i = 0; i < Lanes<V>::kN; ++i) {
      // Volatile operands make the scalar reference happen at run time rather than being folded by
      // the compiler.
      volatile T x = a[i], y = b[i];
      // Even lanes subtract and odd lanes add: {1, 2} with {3, 4} gives {-2, 6}.
      ASSERT_TRUE(sameBits(s[i], i % 2 ? T(x + y) : T(x - y))) << "width " << Bytes << " lane " << i;
    }
    if constexpr (kHasFma) {
      const V f = fusedMulAddSub(a, b, c);
      // Even lanes expect a * b - c, written as a fused add of -c. Negation is exact, so std::fma
      // still rounds just once, as the fused vector form must.
      for (int i = 0; i < Lanes<V>::kN; ++i)
        ASSERT_TRUE(sameBits(f[i], std::fma(a[i], b[i], i % 2 ? c[i] : -c[i]))) << "fused width " << Bytes << " lane " << i;
    }
  }
}

TEST(SimdArithLanes, AlternatingSubtractAdd) {
  atEveryWidth<false>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkAddSub<float, B>();
    checkAddSub<double, B>();
  });
}

#if defined(__FMA__)
TEST(SimdArithLanes, ScalarFusedMultiplyAdd) {
  // 1 + 2^-12 squared is 1 + 2^-11 + 2^-24: the last term survives only without the product's rounding.
  const float a = 1.0f + 0x1p-12f;
  EXPECT_EQ(fusedMulAdd(a, a, -1.0f), 0x1p-11f + 0x1p-24f);
  // The same construction in double: the square is 1 + 2^-26 + 2^-54, and 2^-54 is a quarter of
  // the spacing of doubles just above 1, so a separately rounded product would lose it.
  const double d = 1.0 + 0x1p-27;
  EXPECT_EQ(fusedMulAdd(d, d, -1.0), 0x1p-26 + 0x1p-54);
  for (int r = 0; r < kRounds; ++r) {
    // Lane 0 of each register supplies the factors and lane 1 of the first supplies the addend.
    const Vec<double, 16> x = finiteVec<Vec<double, 16>>(r + 1), y = finiteVec<Vec<double, 16>>(r + 2);
    EXPECT_TRUE(sameBits(fusedMulAdd(x[0], y[0], x[1]), std::fma(x[0], y[0], x[1])));
    const Vec<float, 16> u = finiteVec<Vec<float, 16>>(r + 3), v = finiteVec<Vec<float, 16>>(r + 4);
    EXPECT_TRUE(sameBits(fusedMulAdd(u[0], v[0], u[1]), std::fma(u[0], v[0], u[1])));
  }
}
#endif

TEST(SimdArithLanes, ScalarToInt32InEveryMode) {
  // The halves separate the rounding modes. 0.49999999999999994 is the largest double below one
  // half, which adding 0.5 and truncating would wrongly turn into 1. The values near 2^31 lie on
  // both sides of the int32_t limits.
  const double values[] = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 0.49999999999999994, 1e-300, -0.0, 2147483647.0,
                           2147483647.5, 2147483648.0, -2147483648.0, -2147483648.5, -2147483649.0, 1e300,
                           std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  const int saved = std::fegetround();
  for (int mode : modes) {
    std::fesetround(mode);
    for (double v : values) {
      volatile double x = v;  // no folding under the default rounding mode
      const double y = std::nearbyint(x);
      // The range is tested after rounding, because the mode can decide it: 2147483647.5 becomes
      // 2147483648 to nearest, hence INT32_MIN, but 2147483647 when rounding down. NaN fails both
      // comparisons and also gives INT32_MIN, so the cast never sees a value it cannot represent.
      const int32_t want = (y >= -2147483648.0 && y <= 2147483647.0) ? static_cast<int32_t>(y) : INT32_MIN;
      EXPECT_EQ(toInt32(x), want) << x << " in mode " << mode;
    }
  }
  // The rounding mode outlives the test body, so it has to be put back for the tests that follow.
  // The loop uses EXPECT_EQ, which does not return on failure, so this line is still reached.
  std::fesetround(saved);
}

// select(m, a, b) with m a comparison result, for every lane type (the blend and the AND/AND-NOT/OR forms).
template <class T, int Bytes>
void checkSelect() {
  using V = Vec<T, Bytes>;
  for (int r = 0; r < kRounds; ++r) {
    const V a = randomVec<V>(3 * r + 1), b = randomVec<V>(3 * r + 2), c = randomVec<V>(3 * r + 3);
    // c is drawn separately from a and b, so the mask does not depend on the values being selected
    // between. A NaN in a or c compares false and selects b, as in the scalar reference.
    const auto m = a < c;
    const V s = select(m, a, b);
    for (int i = 0; i < Lanes<V>::kN; ++i)
      ASSERT_TRUE(sameBits(s[i], a[i] < c[i] ? a[i] : b[i])) << sizeof(T) << "-byte lanes, width " << Bytes << ", lane " << i;
  }
}

TEST(SimdArithLanes, SelectByComparison) {
  atEveryWidth<true>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkSelect<int8_t, B>();
    checkSelect<uint16_t, B>();
    checkSelect<int32_t, B>();
    checkSelect<int64_t, B>();
  });
  atEveryWidth<false>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkSelect<float, B>();
    checkSelect<double, B>();
  });
}

template <class T, int Bytes>
void checkSplatBits() {
  using V = Vec<T, Bytes>;
  using U = typename Lanes<V>::UT;
  // Patterns are written as unsigned integers of the lane's size, since NaN payloads are not
  // reliably expressed as floating literals.
  const U patterns[] = {static_cast<U>(U{1} << (8 * sizeof(T) - 1)),                    // -0
                        static_cast<U>(sizeof(T) == 4 ? 0x7FA00001u : 0x7FF4000000000001ull),  // signalling NaN
                        static_cast<U>(sizeof(T) == 4 ? 0xFFC00123u : 0xFFF8000000000123ull),  // quiet NaN
                        U{1}};                                                                  // subnormal
  for (U p : patterns) {
    T x;
    std::memcpy(&x, &p, sizeof x);
    // Flags are sticky, so they are cleared just before the broadcast. Arithmetic on the
    // signalling NaN would raise FE_INVALID and set its quiet bit, turning 0x7FA00001 into
    // 0x7FE00001; the flag test and the bit comparison each catch that.
    std::feclearexcept(FE_ALL_EXCEPT);
    const V v = splat<V>(x);
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << "width " << Bytes;
    for (int i = 0; i < Lanes<V>::kN; ++i) EXPECT_TRUE(sameBits(v[i], x)) << "width " << Bytes << " lane " << i;
  }
}

TEST(SimdArithLanes, SplatKeepsEveryFloatingPattern) {
  atEveryWidth<false>([](auto w) {
    constexpr int B = decltype(w)::value;
    checkSplatBits<float, B>();
    checkSplatBits<double, B>();
  });
}

}  // namespace
