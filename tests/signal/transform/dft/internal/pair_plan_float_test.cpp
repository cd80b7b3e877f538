// The float 50-point plan (pairPlan over DftSpec<float>, x86-64 AVX2 build on its interleaved values as
// loaded, x86-64 SSSE3 build over its modules and the engine's stage functions; the half length of the
// 100-point real transforms): against the DFT from its definition, summed in double, within a float
// rounding bound on finite data; and bit for bit against the engine's stage walk of
// the same spec on data with NaNs of either sign and payload, infinities and signed zeros, where every sum
// must keep the operand order of the walk's compiled kernels. Both directions, out of place and in place,
// the data at element offsets 0-3 and flush against a guard page on either side; plans of other shapes
// are left to the engine (false, nothing written).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "made_spec.h"
#include "plan_check.h"
#include "signal/transform/dft/dft.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/test_code.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
constexpr int32_t kN = 50;

float special(wyq::test::Rng& rng) {
  float v = static_cast<float>(2 * rng.unit() - 1);
  const int k = static_cast<int>(rng.unit() * 16);
  if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
  if (k == 1) v = rng.unit() < 0.5 ? 0.0f : -0.0f;
  if (k >= 2 && k <= 5) {
    const uint32_t bits = 0x7fc00000u | (static_cast<uint32_t>(rng.unit() * 0x1p21) + 1) |
                          (rng.unit() < 0.5 ? 0x80000000u : 0);
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

// The pair plan as expectGuardedPlan runs a plan.
const auto kPairPlan = [](auto... a) { return pfa::pairPlan(a...); };

TEST(DftPairPlanFloat, EqualsTheDefinition) {
  GuardedArena src(4096), dst(4096);
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  for (bool inv : {false, true}) {
    wyq::test::Rng rng(7 + inv);
    std::vector<float> x(2 * kN);
    for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
    const std::vector<double> ref = wyq::test::definitionOf(x, inv);
    std::vector<float> d(x.size());
    ASSERT_TRUE(pfa::pairPlan(inv, m.h, x.data(), d.data(), m.buf()));
    // |x| <= 1: every result within n eps of the sum (a few roundings a stage, n = 50 terms).
    for (size_t i = 0; i < d.size(); ++i)
      EXPECT_NEAR(d[i], ref[i], kN * 1.2e-7 * 4) << "element " << i << (inv ? " inverse" : " forward");
    for (int off = 0; off < 4; ++off)
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("float pair plan%s offset %d", inv ? " inverse" : " forward", off);
        wyq::test::expectGuardedPlan(kPairPlan, m, x, d, inv, off, side, src, dst);
      }
  }
}

TEST(DftPairPlanFloat, EqualsTheStageWalk) {
  GuardedArena src(4096), dst(4096);
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  ASSERT_TRUE(m.h->lastStage == 1 && m.h->stages[0].factor == 5 && m.h->stages[1].factor == 5 &&
              m.h->stages[2].factor == 2)
      << "the 50-point plan is 5 x 5 x 2";
  for (int rep = 0; rep < 40; ++rep)
    for (bool inv : {false, true}) {
      wyq::test::Rng rng(uint64_t(rep) * 31 + inv);
      std::vector<float> x(2 * kN), want(x.size());
      for (auto& v : x) v = special(rng);
      if (inv) cPrimeFact<float, true>(m.h, x.data(), want.data(), m.buf(), true, false);
      else cPrimeFact<float, false>(m.h, x.data(), want.data(), m.buf(), true, false);
      const int off = rep % 4;
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("float pair plan rep %d%s", rep, inv ? " inverse" : " forward");
        wyq::test::expectGuardedPlan(kPairPlan, m, x, want, inv, off, side, src, dst);
      }
    }
}

// Two different NaNs at every pair of input parts: each sum where two NaNs meet shows its operand order.
TEST(DftPairPlanFloat, TwoNaNsAtEveryPairOfInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  wyq::test::Rng rng(99);
  std::vector<float> x(2 * kN), want(x.size()), got(x.size());
  for (bool inv : {false, true})
    for (int i = 0; i < 2 * kN; ++i)
      for (int j = i + 1; j < 2 * kN; ++j) {
        for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
        const uint32_t a = 0x7fc00001u | (static_cast<uint32_t>(i) << 8), b = 0xffc00002u | (static_cast<uint32_t>(j) << 8);
        std::memcpy(&x[i], &a, 4), std::memcpy(&x[j], &b, 4);
        if (inv) cPrimeFact<float, true>(m.h, x.data(), want.data(), m.buf(), true, false);
        else cPrimeFact<float, false>(m.h, x.data(), want.data(), m.buf(), true, false);
        ASSERT_TRUE(pfa::pairPlan(inv, m.h, x.data(), got.data(), m.buf()));
        ASSERT_TRUE(wyq::test::equalBits(got.data(), want.data(), want.size()))
            << "NaNs at " << i << " and " << j << (inv ? " inverse" : " forward");
      }
}

TEST(DftPairPlanFloat, OtherPlansAreLeftToTheEngine) {
  for (int32_t n : {25, 30, 36, 60, 100, 150}) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m)) << n;
    if (!m.h->primeFact) continue;
    std::vector<float> x(2 * static_cast<size_t>(n), 1.0f), d(x.size(), 0.0f);
    EXPECT_FALSE(pfa::pairPlan(false, m.h, x.data(), d.data(), m.buf())) << n;
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](float v) { return v == 0; })) << n;
  }
}
#else
TEST(DftPairPlanFloat, EqualsTheStageWalk) {
  GTEST_SKIP() << "not an x86-64 AVX2 or SSSE3 build: the 50-point float plan takes the engine's walk";
}
#endif

}  // namespace
