// Conversions of the vector layer at every width the build has: float to double exactly, double to float
// and float to int32 and int32 to float in the current rounding mode (each run under all four), truncation
// independent of it, and the integer indefinite for values outside int32 and NaN. Lanes stay in order,
// for registers and packs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

constexpr uint32_t kNearest = 0x0000, kDown = 0x2000, kUp = 0x4000, kTowardZero = 0x6000;
constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();

// The edge values, random floats, and a quarter of them from random bits (every exponent, subnormals, NaNs).
std::vector<float> floatInputs(uint64_t seed) { return laneData<float>(9600, seed); }

// Doubles that round to float in every way: random doubles, those near float values (exactly halfway to
// the next float, a quarter and three quarters of the way, of either sign, subnormal floats and the
// largest float included), and doubles outside the float range.
std::vector<double> narrowingInputs(uint64_t seed) {
  std::vector<double> v = laneData<double>(4800, seed);
  Rng r(seed + 1);
  using L = std::numeric_limits<float>;
  const float fixed[] = {L::max(), L::min(), L::denorm_min(), floatOf(0x007FFFFFu), 1.0f, 0x1p-140f};
  for (int i = 0; i < 2400; ++i) {
    float f = i < 6 ? fixed[i] : floatOf(static_cast<uint32_t>(r.next()) & 0x7F7FFFFFu);  // finite
    if (r.below(2)) f = -f;
    // The distance to the next float away from zero (below the largest float: to the one toward zero).
    const float next = std::nextafter(f, f < 0 ? -INFINITY : INFINITY);
    const double step =
        std::isinf(next) ? static_cast<double>(f) - std::nextafter(f, 0.0f) : static_cast<double>(next) - f;
    for (double k : {0.5, 0.25, 0.75}) v.push_back(f + k * step);
  }
  for (double d : {0x1p128, -0x1p128, 0x1p-160, -0x1p-160, 1e300, -1e-300}) v.push_back(d);
  v.resize(roundUpToBlock(v.size()), 1.0);
  return v;
}

TEST(SimdConvert, WideningIsExactAndInLaneOrder) {
  const std::vector<float> x = floatInputs(201);
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using W = Vec<double, sizeof(V)>;
    constexpr int kN = Lanes<V>::kN, K = kPackRegs;
    std::vector<double> want(x.size()), got(x.size());
    for (size_t i = 0; i < x.size(); ++i) want[i] = static_cast<double>(x[i]);
    for (size_t i = 0; i < x.size(); i += kN) {
      W lo, hi;
      widen(load<V>(x.data() + i), lo, hi);
      store(got.data() + i, lo);
      store(got.data() + i + kN / 2, hi);
    }
    expectSame(Match::Bits, got.data(), want.data(), x.size(), std::to_string(sizeof(V)) + "-byte registers", x.data());
    std::fill(got.begin(), got.end(), -1.0);
    for (size_t i = 0; i < x.size(); i += K * kN) storePack(got.data() + i, widen(packAt<V, K>(x.data() + i)));
    expectSame(Match::Bits, got.data(), want.data(), x.size(), std::to_string(sizeof(V)) + "-byte packs", x.data());
  });
}

TEST(SimdConvert, NarrowingRoundsInTheCurrentMode) {
  const std::vector<double> d = narrowingInputs(211);
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    using W = Vec<double, sizeof(V)>;
    constexpr int kN = Lanes<V>::kN, K = kPackRegs;
    for (const RoundingMode& mode : kRoundingModes) {
      SCOPED_TRACE(mode.name);
      std::vector<float> want(d.size()), got(d.size()), gotPack(d.size());
      underMode(mode, [&] {
        for (size_t i = 0; i < d.size(); ++i) want[i] = static_cast<float>(d[i]);
        for (size_t i = 0; i < d.size(); i += kN)
          store(got.data() + i, narrow(load<W>(d.data() + i), load<W>(d.data() + i + kN / 2)));
        for (size_t i = 0; i < d.size(); i += K * kN)
          storePack(gotPack.data() + i, narrow(packAt<W, 2 * K>(d.data() + i)));
      });
      expectSame(Match::Bits, got.data(), want.data(), d.size(), std::to_string(sizeof(V)) + "-byte registers",
                 d.data());
      expectSame(Match::Bits, gotPack.data(), want.data(), d.size(), std::to_string(sizeof(V)) + "-byte packs",
                 d.data());
    }
  });
}

// The int32 a float converts to: its integer part adjusted by the mode (ties to even when nearest), or
// the indefinite where the value is NaN or its rounding lies outside int32. |x| < 2^31 here, so the
// integer part and the fraction are exact.
int32_t roundToInt32(float x, uint32_t mode) {
  if (std::isnan(x) || x >= 0x1p31f || x < -0x1p31f) return kIndefinite;  // floats near 2^31 are integers
  const int64_t t = static_cast<int64_t>(x);
  const float frac = x - static_cast<float>(t);
  int64_t r = t;
  if (mode == kNearest) {
    if (std::fabs(frac) > 0.5f || (std::fabs(frac) == 0.5f && (t & 1))) r += frac > 0 ? 1 : -1;
  } else if (mode == kDown) {
    r -= frac < 0;
  } else if (mode == kUp) {
    r += frac > 0;
  }
  return static_cast<int32_t>(r);
}

// Inputs of the float-to-int32 conversions: random floats (mostly outside int32 or fractional), the edge
// values (halves, 2^31 and its neighbours), and random multiples of 1/4 and halves within +-2^21.
std::vector<float> intConversionInputs(uint64_t seed) {
  std::vector<float> v = floatInputs(seed);
  Rng r(seed + 1);
  for (int i = 0; i < 4800; ++i) {
    const float f = static_cast<float>(static_cast<int64_t>(r.below(1u << 24)) - (1 << 23)) * 0.25f;
    v.push_back(i % 2 ? f : std::floor(f) + 0.5f);
  }
  for (float f : {2147483520.0f, -2147483520.0f, -0x1p31f, 0x1p31f, std::nextafter(-0x1p31f, -INFINITY)})
    v.push_back(f);
  v.resize(roundUpToBlock(v.size()), 0.5f);
  return v;
}

TEST(SimdConvert, FloatToInt32RoundsInTheCurrentModeOrTruncates) {
  const std::vector<float> x = intConversionInputs(221);
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    for (const RoundingMode& mode : kRoundingModes) {
      SCOPED_TRACE(mode.name);
      underMode(mode, [&] {
        expectLanes<V>(
            Match::Bits, [](auto x) { return toInt32(x); }, [&](float x) { return roundToInt32(x, mode.bits); },
            x.size(), x.data());
        expectLanes<V>(
            Match::Bits, [](auto x) { return truncToInt32(x); }, [](float x) { return roundToInt32(x, kTowardZero); },
            x.size(), x.data());
      });
    }
  });
}

// The float an int32 rounds to: its top 24 significant bits, adjusted by the mode from the bits below
// (ties to even when nearest), computed on the magnitude.
float int32ToFloat(int32_t v, uint32_t mode) {
  const bool neg = v < 0;
  const uint64_t m = neg ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
  const int bits = m ? 64 - __builtin_clzll(m) : 0;
  if (bits <= 24) return neg ? -static_cast<float>(m) : static_cast<float>(m);
  const int shift = bits - 24;
  uint64_t q = m >> shift;
  const uint64_t rest = m & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
  bool away = false;
  if (mode == kNearest)
    away = rest > half || (rest == half && (q & 1));
  else if (mode == kDown)
    away = neg && rest != 0;
  else if (mode == kUp)
    away = !neg && rest != 0;
  q += away;  // may reach 2^24, still exact
  const float r = std::ldexp(static_cast<float>(q), shift);
  return neg ? -r : r;
}

TEST(SimdConvert, Int32ToFloatRoundsInTheCurrentMode) {
  std::vector<int32_t> x = laneData<int32_t>(9600, 231);  // most random int32 have more than 24 bits
  Rng r(232);
  for (int i = 0; i < 2400; ++i) {
    const int shift = 1 + static_cast<int>(r.below(7));  // 2^24 .. 2^31, ties and their neighbours
    const int64_t base = (int64_t(1) << 23) + static_cast<int64_t>(r.below(1u << 23));
    const int64_t v = (base << shift) + (int64_t(1) << (shift - 1)) + static_cast<int64_t>(r.below(3)) - 1;
    if (v <= INT32_MAX) x.push_back(static_cast<int32_t>(r.below(2) ? v : -v));
  }
  x.resize(roundUpToBlock(x.size()), 16777217);
  forWidths<float>([&](auto tag) {
    using I = Vec<int32_t, sizeof(typename decltype(tag)::type)>;
    for (const RoundingMode& mode : kRoundingModes) {
      SCOPED_TRACE(mode.name);
      underMode(mode, [&] {
        expectLanes<I>(
            Match::Bits, [](auto i) { return toFloat(i); }, [&](int32_t i) { return int32ToFloat(i, mode.bits); },
            x.size(), x.data());
      });
    }
  });
}

}  // namespace
