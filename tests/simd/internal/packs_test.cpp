// Packs of registers at every width: the operators lane by lane (pack with pack, with a scalar on either
// side, unary; comparisons give packs of lane masks), the lane order of loadPack and storePack, splatPack
// and bit views. Every operation the layer lifts to packs runs on packs of three registers in the runner
// of its own test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;

// One operator of a table: the same expression on vectors (registers or packs) and on scalars, the scalar
// result taken back to the lane type (integer promotion) or, for comparisons, to a lane mask.
#define OP2(expr) \
  expectLanes<V>(m, [](auto a, auto b) { return expr; }, [](T a, T b) { return T(expr); }, n, a.data(), b.data())
#define OP1(expr) expectLanes<V>(m, [](auto a) { return expr; }, [](T a) { return T(expr); }, n, a.data())
#define CMP2(expr)                                                                                      \
  expectLanes<V>(Match::Bits, [](auto a, auto b) { return expr; },                                     \
                 [](T a, T b) { return M((expr) ? -1 : 0); }, n, a.data(), b.data())
#define CMP1(expr)                                                                                      \
  expectLanes<V>(Match::Bits, [](auto a) { return expr; }, [](T a) { return M((expr) ? -1 : 0); }, n, \
                 a.data())

template <class T>
using MaskLane = std::make_signed_t<typename Lanes<Vec<T, 16>>::UT>;

// Floating lanes: arithmetic compared by value (which NaN of two operands survives depends on operand
// order, which the compiler may swap in the scalar definition), comparisons and negation by bits.
template <class T>
void checkFloatingOperators(uint64_t seed) {
  std::vector<T> a, b;
  pairData(a, b, 1000, seed);
  const size_t n = a.size();
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using M = MaskLane<T>;
    Match m = Match::Values;
    OP2(a + b);
    OP2(a - b);
    OP2(a * b);
    OP2(a / b);
    OP1(a * T(3));
    OP1(T(0.5) - a);
    OP1(T(-0.75) / a);
    m = Match::Bits;
    OP1(-a);
    CMP2(a < b);
    CMP2(a <= b);
    CMP2(a > b);
    CMP2(a >= b);
    CMP2(a == b);
    CMP2(a != b);
    CMP1(a < T(1));
    CMP1(T(-0.0) >= a);
  });
}

TEST(SimdPack, FloatingOperatorsLaneByLane) {
  checkFloatingOperators<float>(71);
  checkFloatingOperators<double>(72);
}

// Integer lanes, by bits: wrapping arithmetic on unsigned lanes (no signed overflow in the scalar
// definitions), arithmetic right shifts and comparisons on signed lanes.
template <class T>
void checkIntegerOperators(uint64_t seed) {
  std::vector<T> a, b;
  pairData(a, b, 1000, seed);
  const size_t n = a.size();
  [[maybe_unused]] constexpr T kCount = T(8 * sizeof(T) - 1);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using M = MaskLane<T>;
    const Match m = Match::Bits;
    if constexpr (std::is_unsigned_v<T>) {
      OP2(a + b);
      OP2(a - b);
      OP1(a + T(7));
      OP1(T(9) - a);
      OP1(-a);
      if constexpr (sizeof(T) >= 4) {  // narrower lanes would multiply as int in the scalar definition
        OP2(a * b);
        OP1(a * T(3));
        OP2(a << (b & kCount));
        OP1(a << 3);
        OP1(a >> 5);
      }
    } else {
      OP2(a >> (b & kCount));
      OP1(a >> 3);
      CMP2(a < b);
      CMP2(a >= b);
      CMP2(a == b);
      CMP2(a != b);
      CMP1(a > T(-1));
      CMP1(T(5) <= a);
    }
    OP2(a & b);
    OP2(a | b);
    OP2(a ^ b);
    OP1(a & T(0x5A));
    OP1(T(0x3C) ^ a);
    OP1(~a);
  });
}

TEST(SimdPack, IntegerOperatorsLaneByLane) {
  checkIntegerOperators<uint8_t>(81);
  checkIntegerOperators<int16_t>(82);
  checkIntegerOperators<uint32_t>(83);
  checkIntegerOperators<int32_t>(84);
  checkIntegerOperators<uint64_t>(85);
  checkIntegerOperators<int64_t>(86);
}

#undef OP2
#undef OP1
#undef CMP2
#undef CMP1

// Register k of a pack holds lanes k * kN ... k * kN + kN - 1; storePack writes the lanes back in order.
template <class T>
void checkPackLaneOrder() {
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN, K = 5;
    T src[K * kN], dst[K * kN];
    for (int j = 0; j < K * kN; ++j) src[j] = T(j + 1);
    Pack<V, K> p;
    loadPack(src, p);
    for (int j = 0; j < K * kN; ++j)
      ASSERT_EQ(p.v[j / kN][j % kN], T(j + 1)) << sizeof(V) << "-byte registers, lane " << j;
    storePack(dst, p);
    EXPECT_EQ(std::memcmp(dst, src, sizeof src), 0) << sizeof(V) << "-byte registers";

    const auto s = splatPack<Pack<V, K>>(T(-3));
    for (int j = 0; j < K * kN; ++j) ASSERT_EQ(s.v[j / kN][j % kN], T(-3)) << "splatPack, lane " << j;

    // A bit view keeps the pack's memory image.
    using U = typename Lanes<V>::U;
    const Pack<U, K> u = as<U>(p);
    EXPECT_EQ(std::memcmp(&u, &p, sizeof p), 0);
  });
}

TEST(SimdPack, LanesInMemoryOrder) {
  checkPackLaneOrder<float>();
  checkPackLaneOrder<double>();
  checkPackLaneOrder<int8_t>();
  checkPackLaneOrder<uint16_t>();
  checkPackLaneOrder<int32_t>();
  checkPackLaneOrder<int64_t>();
}

}  // namespace
