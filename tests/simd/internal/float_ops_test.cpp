// Floating operations of the vector layer at every width the build has: maximum and minimum by the
// instructions' rule, the correctly rounded square root, the estimate instructions per lane (the value of
// the scalar instruction on the same input at either width, and within their documented error), and the
// fused multiply-add with its single rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

// maxOf(a, b) is a where a is strictly larger, else b; minOf where strictly smaller. So a NaN in either
// operand, and equal operands (+0 and -0 among them), give b, bits and all.
template <class T>
void checkMaxMin(uint64_t seed) {
  std::vector<T> a, b;
  pairData(a, b, 2000, seed);
  const size_t n = a.size();
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto a, auto b) { return maxOf(a, b); }, [](T a, T b) { return a > b ? a : b; }, n, a.data(),
        b.data());
    expectLanes<V>(
        Match::Bits, [](auto a, auto b) { return minOf(a, b); }, [](T a, T b) { return a < b ? a : b; }, n, a.data(),
        b.data());
  });
}

TEST(SimdFloat, MaxAndMinTakeTheSecondOperandUnlessTheFirstIsStrictlyBeyond) {
  checkMaxMin<float>(101);
  checkMaxMin<double>(102);
  checkMaxMin<int8_t>(103);
  checkMaxMin<uint8_t>(104);
  checkMaxMin<int16_t>(105);
  checkMaxMin<uint16_t>(106);
  checkMaxMin<int32_t>(107);
  checkMaxMin<uint32_t>(108);
}

// The pair (maxOf(x, y), minOf(y, x)) is (x, y) where x > y and (y, x) otherwise, for every pair: a
// sort of two lanes that keeps both operands' bits.
TEST(SimdFloat, MaxOfAndSwappedMinOfKeepBothOperands) {
  std::vector<float> x, y;
  pairData(x, y, 500, 109);
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN;
    for (size_t i = 0; i < x.size(); i += kN) {
      const V a = load<V>(x.data() + i), b = load<V>(y.data() + i);
      const V big = maxOf(a, b), small = minOf(b, a);
      for (int j = 0; j < kN; ++j) {
        const float wantBig = x[i + j] > y[i + j] ? x[i + j] : y[i + j];
        const float wantSmall = x[i + j] > y[i + j] ? y[i + j] : x[i + j];
        ASSERT_EQ(bitsOf(big[j]), bitsOf(wantBig)) << show(x[i + j]) << ", " << show(y[i + j]);
        ASSERT_EQ(bitsOf(small[j]), bitsOf(wantSmall)) << show(x[i + j]) << ", " << show(y[i + j]);
      }
    }
  });
}

template <class T>
void checkSqrt(uint64_t seed) {
  const std::vector<T> x = laneData<T>(4800, seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Values, [](auto x) { return sqrtOf(x); }, [](T x) { return std::sqrt(x); }, x.size(), x.data());
  });
}

TEST(SimdFloat, SqrtIsCorrectlyRounded) {
  checkSqrt<float>(111);
  checkSqrt<double>(112);
}

// The scalar instructions on one input: the value every lane of the vector forms must give.
float rcpInstruction(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
float rsqrtInstruction(float x) { return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x))); }

// Positive floats whose reciprocal and reciprocal square root are normal (where the error bound holds):
// every binade from 2^-125 to 2^125, and 2^16 neighbours of 1 to cover the tables' entries densely.
std::vector<float> estimateInputs(uint64_t seed) {
  Rng r(seed);
  std::vector<float> v;
  for (int e = -125; e <= 125; ++e)
    for (int k = 0; k < 64; ++k) v.push_back(std::ldexp(1.0f + static_cast<float>(r.unit()), e));
  for (uint32_t k = 0; k < 65536; ++k) v.push_back(floatOf(0x3F800000u + (k << 7)));
  v.resize(roundUpToBlock(v.size()), 3.0f);
  return v;
}

TEST(SimdEstimates, EveryLaneIsTheScalarInstructionsValue) {
  std::vector<float> x = laneData<float>(9600, 121);
  const std::vector<float> pos = estimateInputs(122);
  x.insert(x.end(), pos.begin(), pos.end());
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto x) { return rcpEstimate(x); }, rcpInstruction, x.size(), x.data());
    expectLanes<V>(
        Match::Bits, [](auto x) { return rsqrtEstimate(x); }, rsqrtInstruction, x.size(), x.data());
  });
}

TEST(SimdEstimates, WithinTheDocumentedRelativeError) {
  const std::vector<float> x = estimateInputs(123);
  const long double bound = 1.5L * 0x1p-12L;
  forWidths<float>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN;
    for (size_t i = 0; i < x.size(); i += kN) {
      const V v = load<V>(x.data() + i), r = rcpEstimate(v), s = rsqrtEstimate(v);
      for (int j = 0; j < kN; ++j) {
        const long double xi = x[i + j];
        ASSERT_LE(std::fabs(r[j] * xi - 1), bound) << "1/x of " << show(x[i + j]) << ": " << show(r[j]);
        ASSERT_LE(std::fabs(s[j] * std::sqrt(xi) - 1), bound)
            << "1/sqrt(x) of " << show(x[i + j]) << ": " << show(s[j]);
      }
    }
  });
}

// Double lanes: S rounded to float (in the current mode), estimated, widened. Doubles beyond the float
// range round to infinity or zero there.
TEST(SimdEstimates, ViaFloatIsTheSingleEstimateOfTheRoundedInput) {
  std::vector<double> x = laneData<double>(4800, 131);
  for (float f : estimateInputs(132)) x.push_back(f * (1.0 + 0x1p-30));
  x.resize(roundUpToBlock(x.size()), 0.25);
  forWidths<double>([&](auto tag) {
    using V = typename decltype(tag)::type;
    expectLanes<V>(
        Match::Bits, [](auto s) { return rsqrtEstimateViaFloat(s); },
        [](double s) { return static_cast<double>(rsqrtInstruction(static_cast<float>(s))); }, x.size(), x.data());
    for (const RoundingMode& mode : kRoundingModes) {
      SCOPED_TRACE(mode.name);
      underMode(mode, [&] {
        expectLanes<V>(
            Match::Bits, [](auto s) { return rsqrtEstimateViaFloat(s); },
            [](double s) { return static_cast<double>(rsqrtInstruction(static_cast<float>(s))); }, x.size(), x.data());
      });
    }
  });
}

// Cases of a * b + c where one rounding and two differ: c is the negated rounded product or one of its
// near neighbours, so the fused result keeps the product's rounding error, which the unfused one loses.
// The exact sum fits the wide type (the product has twice the bits of T and c lies in its binade), so the
// wide sum rounded to T is the one rounding.
template <class T, class Wide>
void fusedCases(size_t n, uint64_t seed, std::vector<T>& a, std::vector<T>& b, std::vector<T>& c) {
  Rng r(seed);
  const std::vector<T> x = wyq::test::randomVector<T>(4 * n, seed);
  for (size_t i = 0; a.size() < n; ++i) {
    const T ai = x[2 * i % x.size()], bi = x[(2 * i + 1) % x.size()];
    T ci = -(ai * bi);
    const uint64_t k = r.below(3);
    if (k == 1) ci = std::nextafter(ci, T(0));       // a step toward zero
    if (k == 2) ci = std::nextafter(ci, T(2) * ci);  // a step away from it
    const T fused = static_cast<T>(static_cast<Wide>(ai) * static_cast<Wide>(bi) + static_cast<Wide>(ci));
    if (fused == ai * bi + ci) continue;  // not a case that tells one rounding from two
    a.push_back(ai), b.push_back(bi), c.push_back(ci);
  }
}

template <class T, class Wide>
void checkFusedMulAdd(uint64_t seed) {
  std::vector<T> a, b, c;
  fusedCases<T, Wide>(4 * kBlock, seed, a, b, c);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    if constexpr (kHasFma) {
      expectLanes<V>(
          Match::Bits, [](auto a, auto b, auto c) { return fusedMulAdd(a, b, c); },
          [](T a, T b, T c) {
            return static_cast<T>(static_cast<Wide>(a) * static_cast<Wide>(b) + static_cast<Wide>(c));
          },
          a.size(), a.data(), b.data(), c.data());
    }
  });
}

TEST(SimdFloat, FusedMulAddRoundsOnce) {
  if (!kHasFma) GTEST_SKIP() << "this build has no fused multiply-add";
  checkFusedMulAdd<float, long double>(141);  // 64-bit significand: the 48-bit product and c fit exactly
  checkFusedMulAdd<double, __float128>(142);  // 113 bits: the 106-bit product and c fit exactly
}

}  // namespace
