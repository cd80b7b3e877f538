// Selects, signs and lane masks of the vector layer at every width the build has, against their scalar
// definitions: lanes chosen by comparison masks and by sign bits (-0 and NaNs with the sign bit set count
// as negative), the sign-bit masks of every lane size, absolute value and sign transfer on the bits, and
// the lane masks of registers and packs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simd/select_blend.h"
#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

template <class T>
using UnsignedLane = typename Lanes<Vec<T, 16>>::UT;
template <class T>
using MaskLane = std::make_signed_t<UnsignedLane<T>>;

// The sign bit of a lane value, read from its bits.
template <class T>
bool signOf(T x) {
  return (__builtin_bit_cast(UnsignedLane<T>, x) >> (8 * sizeof(T) - 1)) != 0;
}
template <class T>
constexpr UnsignedLane<T> kSign = UnsignedLane<T>(UnsignedLane<T>(1) << (8 * sizeof(T) - 1));

// select(a < b, x, y) and select(a == b, x, y), and the same by selectBlend: comparison masks of lanes A choosing lanes X (the same lane
// size), over every pair of edge values of A (NaNs compare false) and random pairs.
template <class A, class X>
void checkSelectByComparison(uint64_t seed) {
  std::vector<A> a, b;
  pairData(a, b, 1500, seed);
  const size_t n = a.size();
  const std::vector<X> x = laneData<X>(n, seed + 2), y = laneData<X>(n, seed + 3);
  ASSERT_GE(x.size(), n);
  forWidths<A>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto a, auto b, auto x, auto y) { return select(a < b, x, y); },
        [](A a, A b, X x, X y) { return a < b ? x : y; }, n, a.data(), b.data(), x.data(), y.data());
    expectLanes<V>(
        Match::Bits, [](auto a, auto b, auto x, auto y) { return select(a == b, x, y); },
        [](A a, A b, X x, X y) { return a == b ? x : y; }, n, a.data(), b.data(), x.data(), y.data());
    // The blend-instruction form chooses the same lanes.
    expectLanes<V>(
        Match::Bits, [](auto a, auto b, auto x, auto y) { return selectBlend(a < b, x, y); },
        [](A a, A b, X x, X y) { return a < b ? x : y; }, n, a.data(), b.data(), x.data(), y.data());
    expectLanes<V>(
        Match::Bits, [](auto a, auto b, auto x, auto y) { return selectBlend(a == b, x, y); },
        [](A a, A b, X x, X y) { return a == b ? x : y; }, n, a.data(), b.data(), x.data(), y.data());
  });
}

TEST(SimdSelect, ComparisonMasksChooseLanes) {
  checkSelectByComparison<float, float>(11);
  checkSelectByComparison<double, double>(12);
  checkSelectByComparison<int8_t, int8_t>(13);
  checkSelectByComparison<uint16_t, uint16_t>(14);
  checkSelectByComparison<int32_t, int32_t>(15);
  checkSelectByComparison<int64_t, int64_t>(16);
  // A floating comparison choosing integer lanes and the other way round.
  checkSelectByComparison<float, int32_t>(17);
  checkSelectByComparison<double, uint64_t>(18);
  checkSelectByComparison<int32_t, float>(19);
}

template <class T>
void checkSelectBySign(uint64_t seed) {
  const std::vector<T> s = laneData<T>(960, seed);
  const size_t n = s.size();
  const std::vector<T> a = laneData<T>(n, seed + 1), b = laneData<T>(n, seed + 2);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto s, auto a, auto b) { return selectBySign(s, a, b); },
        [](T s, T a, T b) { return signOf(s) ? a : b; }, n, s.data(), a.data(), b.data());
  });
}

TEST(SimdSelect, SignBitChoosesLanes) {
  checkSelectBySign<float>(21);
  checkSelectBySign<double>(22);
  checkSelectBySign<int8_t>(23);
  checkSelectBySign<int16_t>(24);
  checkSelectBySign<int32_t>(25);
  checkSelectBySign<int64_t>(26);
}

template <class T>
void checkNegativeMask(uint64_t seed) {
  const std::vector<T> x = laneData<T>(960, seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto x) { return negativeMask(x); },
        [](T x) { return signOf(x) ? MaskLane<T>(-1) : MaskLane<T>(0); }, x.size(), x.data());
  });
}

TEST(SimdSigns, NegativeMaskIsAllOnesWhereTheSignBitIsSet) {
  checkNegativeMask<float>(31);  // -0, -denormals, NaNs with the sign bit among the edge values
  checkNegativeMask<double>(32);
  checkNegativeMask<int8_t>(33);
  checkNegativeMask<int16_t>(34);
  checkNegativeMask<uint16_t>(35);
  checkNegativeMask<int32_t>(36);
  checkNegativeMask<int64_t>(37);
  checkNegativeMask<uint64_t>(38);
}

template <class T>
void checkAbsAndOrSign(uint64_t seed) {
  using U = UnsignedLane<T>;
  const std::vector<T> a = laneData<T>(960, seed);
  const std::vector<T> s = laneData<T>(a.size(), seed + 1);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto a) { return absBits(a); },
        [](T a) { return __builtin_bit_cast(T, U(__builtin_bit_cast(U, a) & U(~kSign<T>))); }, a.size(), a.data());
    expectLanes<V>(
        Match::Bits, [](auto a, auto s) { return orSign(a, s); },
        [](T a, T s) {
          return __builtin_bit_cast(T, U(__builtin_bit_cast(U, a) | (__builtin_bit_cast(U, s) & kSign<T>)));
        },
        a.size(), a.data(), s.data());
  });
}

TEST(SimdSigns, AbsoluteValueAndSignTransferOnTheBits) {
  checkAbsAndOrSign<float>(41);
  checkAbsAndOrSign<double>(42);
}

TEST(SimdLaneMasks, AllLanesSetsTheLowBits) {
  for (int n = 0; n <= 32; ++n) {
    uint32_t want = 0;
    for (int i = 0; i < n; ++i) want |= uint32_t(1) << i;
    EXPECT_EQ(allLanes(n), want) << "n " << n;
  }
  static_assert(allLanes(32) == 0xFFFFFFFFu && allLanes(0) == 0, "usable in constant expressions");
}

// The bit of lane j is its sign bit, for registers and for packs (lane j of the pack in bit j): packs of
// three registers, and packs of exactly 32 lanes, whose last lane is bit 31.
template <class T, class V, int K>
void checkPackSignBits(const std::vector<T>& x) {
  constexpr int kN = Lanes<V>::kN;
  for (size_t i = 0; i + K * kN <= x.size(); i += K * kN) {
    uint32_t want = 0;
    for (int j = 0; j < K * kN; ++j) want |= uint32_t(signOf(x[i + j])) << j;
    ASSERT_EQ(signBits(packAt<V, K>(x.data() + i)), want)
        << "pack of " << K << " " << sizeof(V) << "-byte registers at lane " << i;
  }
}

template <class T>
void checkSignBits(uint64_t seed) {
  const std::vector<T> x = laneData<T>(960, seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN;
    for (size_t i = 0; i < x.size(); i += kN) {
      uint32_t want = 0;
      for (int j = 0; j < kN; ++j) want |= uint32_t(signOf(x[i + j])) << j;
      ASSERT_EQ(signBits(load<V>(x.data() + i)), want) << sizeof(V) << "-byte register at lane " << i;
    }
    checkPackSignBits<T, V, 3>(x);
    checkPackSignBits<T, V, 32 / kN>(x);
    // Of a comparison result: its lane mask.
    const V v = load<V>(x.data());
    EXPECT_EQ(signBits((v == v) | (v != v)), allLanes(kN));
    EXPECT_EQ(signBits((v != v) & (v == v)), 0u);
  });
}

TEST(SimdLaneMasks, SignBitsInLaneOrder) {
  checkSignBits<float>(51);
  checkSignBits<double>(52);
  checkSignBits<int32_t>(53);
  checkSignBits<uint32_t>(54);
  checkSignBits<int64_t>(55);
  checkSignBits<uint64_t>(56);
}

// The sign bit of byte j in bit j, whatever the lanes.
template <class T>
void checkByteSignBits(uint64_t seed) {
  const std::vector<T> x = laneData<T>(960, seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    for (size_t i = 0; i < x.size(); i += Lanes<V>::kN) {
      uint8_t bytes[sizeof(V)];
      std::memcpy(bytes, x.data() + i, sizeof bytes);
      uint32_t want = 0;
      for (size_t j = 0; j < sizeof(V); ++j) want |= uint32_t(bytes[j] >> 7) << j;
      ASSERT_EQ(byteSignBits(load<V>(x.data() + i)), want) << sizeof(V) << "-byte register at lane " << i;
    }
  });
}

TEST(SimdLaneMasks, ByteSignBitsInByteOrder) {
  checkByteSignBits<uint8_t>(61);
  checkByteSignBits<int8_t>(62);
  checkByteSignBits<int16_t>(63);
  checkByteSignBits<uint64_t>(64);
}

}  // namespace
