// The float plans over 16-point modules with every module formed first, eight modules of neighbouring
// first inputs a pass in the wide layout (modulesFirst, x86-64 AVX2 build) or four in blocks of four
// columns (x86-64 SSSE3 build; 7168 and 12288 points in either), and those over 8-point modules of one
// pass of the walk (modulesFirstOnePass): against
// the DFT from its definition, summed in double, within a float rounding bound on finite data; and bit
// for bit against the engine's walk of the same spec on data with NaNs of either sign and payload,
// infinities and signed zeros, where every sum of the modules must take the form of the walk's compiled
// passes. Both directions, out of place and in place, the data at element offsets 0-3 and flush against
// a guard page on either side; other plans are left to the engine (false, nothing written).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "made_spec.h"
#include "modules_first_check.h"
#include "plan_check.h"
#include "signal/transform/dft/dft.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/test_code.h"

using namespace wyq::WYQ_CODE::dft;

namespace {

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
// The modules-first plan as expectGuardedPlan runs a plan.
const auto kModulesFirst = [](auto... a) { return pfa::modulesFirst(a...); };

constexpr size_t kArena = 1 << 18;

TEST(DftModulesFirst, EqualsTheDefinition) {
  constexpr int32_t kN = 7168;
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  for (bool inv : {false, true}) {
    wyq::test::Rng rng(11 + inv);
    std::vector<float> x(2 * kN), d(x.size());
    for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
    const std::vector<double> ref = wyq::test::definitionOf(x, inv);
    ASSERT_TRUE(pfa::modulesFirst(inv, m.h, x.data(), d.data(), m.buf()));
    // |x| <= 1, results of size about sqrt(n): within a few roundings a stage (five stages) of sqrt(n).
    for (size_t i = 0; i < d.size(); ++i)
      ASSERT_NEAR(d[i], ref[i], 2e-4) << "element " << i << (inv ? " inverse" : " forward");
  }
}

TEST(DftModulesFirst, EqualsTheWalk) {
  wyq::test::expectPlanEqualsTheWalk<float>(kModulesFirst, {7168, 12288}, 31, "modules first", kArena);
}

// Two different NaNs at every pair of the input parts of a module (input k of module t at t + k n / 16):
// each sum of the module where two NaNs meet shows its form.
TEST(DftModulesFirst, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  constexpr int32_t kN = 7168, kTotal = kN / 16;
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  wyq::test::Rng rng(5);
  for (int32_t t : {0, 3, 201, kTotal - 1}) wyq::test::expectTwoNaNsAtEveryPair<float>(kModulesFirst, m, kN, 16, t, rng);
}

TEST(DftModulesFirst, OtherPlansAreLeftToTheEngine) {
  // One block of the walk over 16-point modules (720), the engine's own modules-first lengths (30720);
#if WYQ_DFT_WIDE_TABLES
  // 8-point modules whose walk is one pass but whose entries mostly take the walk's narrower passes
  // (360: 7 of 15), 500 modules, not whole passes of eight (8000), a radix-11 plan without the wide
  // layout (11264).
  wyq::test::expectPlanRefuses<float>(kModulesFirst, {720, 30720, 360, 8000, 11264});
#else
  // 253 modules, not whole passes of four (4048); 972 modules whose walk's steps take 81 each (15552);
  // one level of 8-point modules (56).
  wyq::test::expectPlanRefuses<float>(kModulesFirst, {720, 30720, 4048, 15552, 56});
#endif
}

// The plans over 8-point modules of one pass of the walk (modulesFirstOnePass).
#if WYQ_DFT_WIDE_TABLES
// AVX2 build: the modules of the walk's passes of eight first, the last count mod 8 entries through the
// walk's module call. Lengths: len 5, count 25, whose last entry's four pairs the walk runs in a pass of
// four and its last transform alone, and whose pass of neighbours at modules 96-103 holds both forms
// (1000); len 3, count 48, every entry in passes of eight (1152); count 60, four entries to the call
// (1440); count 81 (1944). Modules for two NaNs at 1000: 0 (paired), 99 (a pair of the call's entry),
// 100 (the split form in a pass with paired lanes), 124 (the one the walk runs alone).
constexpr int32_t kOnePassDefinition[] = {1000, 1152};
constexpr int32_t kOnePassWalk[] = {1000, 1152, 1440, 1944};
constexpr int32_t kOnePassNaNs = 1000, kOnePassModules[] = {0, 99, 100, 124};
#else
// SSSE3 build. Lengths: len 4 (96 points); len 3 and an odd count, whose passes of four neighbours hold
// both forms and whose last module the walk runs alone (120); len 3 and an even count (288); len 5 and
// an odd count (1000); 495 modules (3960). Modules for two NaNs at 120: 0 (paired), 9 and 10 (a pass of
// both forms), 14 (the one run alone); at 1000 the same places.
constexpr int32_t kOnePassDefinition[] = {120, 1000};
constexpr int32_t kOnePassWalk[] = {96, 120, 288, 1000, 3960};
#endif
const auto kOnePass = [](auto... a) { return pfa::modulesFirstOnePass(a...); };

TEST(DftModulesFirstOnePass, EqualsTheDefinition) {
  for (int32_t n : kOnePassDefinition) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m));
    for (bool inv : {false, true}) {
      wyq::test::Rng rng(17 + inv + n);
      std::vector<float> x(2 * static_cast<size_t>(n)), d(x.size());
      for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
      const std::vector<double> ref = wyq::test::definitionOf(x, inv);
      ASSERT_TRUE(pfa::modulesFirstOnePass(inv, m.h, x.data(), d.data(), m.buf())) << n;
      // |x| <= 1, results of size about sqrt(n): a few roundings a stage (four stages) of sqrt(n).
      for (size_t i = 0; i < d.size(); ++i)
        ASSERT_NEAR(d[i], ref[i], 5e-5) << n << " element " << i << (inv ? " inverse" : " forward");
    }
  }
}

TEST(DftModulesFirstOnePass, EqualsTheWalk) {
  for (int32_t n : kOnePassWalk)
    wyq::test::expectPlanEqualsTheWalk<float>(kOnePass, {n}, 37, "one pass", kArena);
}

// Two different NaNs at every pair of the input parts of a module (input k of module t at t + k n / 8).
TEST(DftModulesFirstOnePass, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
#if WYQ_DFT_WIDE_TABLES
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kOnePassNaNs, &m));
  wyq::test::Rng rng(9);
  for (int32_t t : kOnePassModules) wyq::test::expectTwoNaNsAtEveryPair<float>(kOnePass, m, kOnePassNaNs, 8, t, rng);
#else
  for (int32_t n : {120, 1000}) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m));
    wyq::test::Rng rng(9);
    for (int32_t t : {0, 9, 10, n / 8 - 1}) wyq::test::expectTwoNaNsAtEveryPair<float>(kOnePass, m, n, 8, t, rng);
  }
#endif
}

TEST(DftModulesFirstOnePass, OtherPlansAreLeftToTheEngine) {
  // 16-point modules (720), past one block of the walk (8000), one level (56: 7 modules of 8 points).
#if WYQ_DFT_WIDE_TABLES
  // Most entries left to the walk's narrower passes (360: 7 of 15; 216: 1 of 9).
  wyq::test::expectPlanRefuses<float>(kOnePass, {720, 8000, 56, 360, 216});
#else
  wyq::test::expectPlanRefuses<float>(kOnePass, {720, 8000, 56});
#endif
}
#else
TEST(DftModulesFirst, EqualsTheWalk) {
  GTEST_SKIP() << "not an x86-64 AVX2 or SSSE3 build: these plans take the engine's walk";
}
#endif

}  // namespace
