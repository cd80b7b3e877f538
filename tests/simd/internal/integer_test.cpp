// Integer lanes of the vector layer at every width the build has: saturating addition and subtraction
// and the rounded-up mean of unsigned lanes (8-bit lanes over every pair of values, 16-bit over a grid of
// every extreme and saturation boundary), the high half of 16-bit products, narrowing with saturation and
// widening with sign or zero extension, both with their lanes in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "simd/mean.h"
#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

template <class T>
T clampTo(int64_t v) {
  using L = std::numeric_limits<T>;
  return static_cast<T>(std::min<int64_t>(std::max<int64_t>(v, L::min()), L::max()));
}

// Every pair of 8-bit values; for 16-bit lanes every pair of a grid (the extremes, 0, +-1, the 8-bit and
// 15-bit boundaries and their neighbours), then random pairs.
template <class T>
void saturationPairs(std::vector<T>& a, std::vector<T>& b, uint64_t seed) {
  a.clear(), b.clear();
  std::vector<T> grid;
  if constexpr (sizeof(T) == 1) {
    for (int v = std::numeric_limits<T>::min(); v <= std::numeric_limits<T>::max(); ++v) grid.push_back(T(v));
  } else {
    grid = wyq::test::edgeValues<T>();
    for (int64_t v : {2, 3, 126, 127, 128, 129, 16383, 16384, 16385, 32766, 32767, 32768, 32769, 65534})
      for (int64_t s : {v, -v})
        if (s >= std::numeric_limits<T>::min() && s <= std::numeric_limits<T>::max()) grid.push_back(T(s));
  }
  for (T x : grid)
    for (T y : grid) a.push_back(x), b.push_back(y);
  Rng r(seed);
  while (a.size() % kBlock || a.size() < grid.size() * grid.size() + 4000)
    a.push_back(T(r.next())), b.push_back(T(r.next()));
}

template <class T>
void checkPairOps(uint64_t seed) {
  std::vector<T> a, b;
  saturationPairs(a, b, seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto a, auto b) { return addSat(a, b); },
        [](T a, T b) { return clampTo<T>(int64_t(a) + int64_t(b)); }, a.size(), a.data(), b.data());
    expectLanes<V>(
        Match::Bits, [](auto a, auto b) { return subSat(a, b); },
        [](T a, T b) { return clampTo<T>(int64_t(a) - int64_t(b)); }, a.size(), a.data(), b.data());
    // The rounded-up mean of unsigned lanes (65535 + 65535 needs the seventeenth bit).
    if constexpr (std::is_unsigned_v<T>)
      expectLanes<V, Forms::Registers>(
          Match::Bits, [](auto a, auto b) { return roundedUpMean(a, b); },
          [](T a, T b) { return static_cast<T>((uint32_t(a) + b + 1) >> 1); }, a.size(), a.data(), b.data());
  });
}

TEST(SimdInteger, SaturatingAddSubtractAndRoundedUpMean) {
  checkPairOps<int8_t>(301);
  checkPairOps<uint8_t>(302);
  checkPairOps<int16_t>(303);
  checkPairOps<uint16_t>(304);
}


TEST(SimdInteger, MulHighIsTheTopHalfOfTheProduct) {
  std::vector<int16_t> a, b;
  saturationPairs(a, b, 311);
  forWidths<int16_t>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V, Forms::Registers>(
        Match::Bits, [](auto a, auto b) { return mulHigh(a, b); },
        // floor(a * b / 2^16), the product's top 16 bits (-32768 * -32768 = 2^30 included)
        [](int16_t a, int16_t b) { return static_cast<int16_t>((int32_t(a) * int32_t(b)) >> 16); }, a.size(), a.data(),
        b.data());
  });
}

// Narrowing of signed lanes T to lanes To with saturation: a's lanes then b's. Over consecutive
// registers of the input, the output is the input clamped element by element, in order.
template <class T, class To>
void checkPackSat(uint64_t seed) {
  std::vector<T> x = laneData<T>(4800, seed);
  Rng r(seed + 1);
  const int64_t span = sizeof(T) == 4 ? 70000 : 300;  // values near the target range, in and out
  for (int i = 0; i < 4800; ++i) x.push_back(static_cast<T>(static_cast<int64_t>(r.below(2 * span + 1)) - span));
  const int64_t boundaries[] = {-1, 0, 32767, 32768, 65535, 65536, -32768, -32769, 127, 128, 255, 256, -128, -129};
  for (int64_t v : boundaries) x.push_back(clampTo<T>(v));
  x.push_back(std::numeric_limits<T>::min()), x.push_back(std::numeric_limits<T>::max());
  x.resize(roundUpToBlock(x.size()), T(-1));
  std::vector<To> want(x.size()), got(x.size());
  for (size_t i = 0; i < x.size(); ++i) want[i] = clampTo<To>(x[i]);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN;
    std::fill(got.begin(), got.end(), To(0x5A));
    for (size_t i = 0; i < x.size(); i += 2 * kN)
      store(got.data() + i, packSat<To>(load<V>(x.data() + i), load<V>(x.data() + i + kN)));
    expectSame(Match::Bits, got.data(), want.data(), x.size(), std::to_string(sizeof(V)) + "-byte registers", x.data());
  });
}

TEST(SimdInteger, NarrowingSaturatesInLaneOrder) {
  checkPackSat<int32_t, int16_t>(321);
  checkPackSat<int32_t, uint16_t>(322);  // an SSE4.1 instruction: the SSSE3 builds compose it
  checkPackSat<int16_t, int8_t>(323);
  checkPackSat<int16_t, uint8_t>(324);
}

// widenLo and widenHi of a register: its low and high lanes with their values, sign- or zero-extended by
// the source lane type. Stored one after the other they are the register's lanes in order.
template <class T, class E>
void checkWiden(uint64_t seed) {
  const std::vector<T> x = laneData<T>(4800, seed);
  std::vector<E> want(x.size()), got(x.size());
  for (size_t i = 0; i < x.size(); ++i) want[i] = static_cast<E>(x[i]);  // value preserving: E is wider
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using W = Vec<E, sizeof(V)>;
    constexpr int kN = Lanes<V>::kN;
    std::fill(got.begin(), got.end(), E(0x5A));
    for (size_t i = 0; i < x.size(); i += kN) {
      const V v = load<V>(x.data() + i);
      store(got.data() + i, widenLo<W>(v));
      store(got.data() + i + kN / 2, widenHi<W>(v));
    }
    expectSame(Match::Bits, got.data(), want.data(), x.size(), std::to_string(sizeof(V)) + "-byte registers", x.data());
  });
}

TEST(SimdInteger, WideningExtendsBySourceSignInLaneOrder) {
  checkWiden<int8_t, int16_t>(331);
  checkWiden<uint8_t, uint16_t>(332);
  checkWiden<uint8_t, int16_t>(333);
  checkWiden<int16_t, int32_t>(334);
  checkWiden<uint16_t, uint32_t>(335);
  checkWiden<uint16_t, int32_t>(336);
  checkWiden<int32_t, int64_t>(337);
  checkWiden<uint32_t, uint64_t>(338);
}

}  // namespace
