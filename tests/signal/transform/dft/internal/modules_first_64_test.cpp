// The double plans of the wide layout over 16-point modules with every module formed first, four modules
// of neighbouring first inputs at a time (modulesFirst, x86-64 AVX2 build; 7168, 12288 points and the
// other lengths from 2001 to 14335 over such modules): against the DFT from its definition within a
// double rounding bound on finite data; and bit for bit against the engine's walk of the same spec on data
// with NaNs of either sign and payload, infinities and signed zeros, where every sum of the modules must
// take the operand order of the walk's compiled module. Both directions, out of place and in place, the
// data at element offsets 0-3 and flush against a guard page on either side; a module count that is not a
// multiple of four (2160 points: 135 modules) takes the last pair and the lone module; other plans are
// left to the engine (false, nothing written).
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

#if WYQ_DFT_WIDE_TABLES
// The modules-first plan as expectGuardedPlan runs a plan.
const auto kModulesFirst = [](auto... a) { return pfa::modulesFirst(a...); };

constexpr size_t kArena = 1 << 19;

TEST(DftModulesFirst64, EqualsTheDefinition) {
  constexpr int32_t kN = 7168;
  wyq::test::Made<double> m;
  ASSERT_TRUE(wyq::test::make<double>(kN, &m));
  for (bool inv : {false, true}) {
    wyq::test::Rng rng(11 + inv);
    std::vector<double> x(2 * kN), d(x.size());
    for (auto& v : x) v = 2 * rng.unit() - 1;
    const std::vector<double> ref = wyq::test::definitionOf(x, inv);
    ASSERT_TRUE(pfa::modulesFirst(inv, m.h, x.data(), d.data(), m.buf()));
    // |x| <= 1, results of size about sqrt(n); the reference's own sums of n terms dominate the error.
    for (size_t i = 0; i < d.size(); ++i)
      ASSERT_NEAR(d[i], ref[i], 1e-10) << "element " << i << (inv ? " inverse" : " forward");
  }
}

TEST(DftModulesFirst64, EqualsTheWalk) {
  wyq::test::expectPlanEqualsTheWalk<double>(kModulesFirst, {2160, 7168, 12288}, 31, "modules first", kArena);
}

// Two different NaNs at every pair of the input parts of a module (input k of module t at t + k n / 16):
// each sum of the module where two NaNs meet shows its operand order. Modules in each place of a group of
// four, and (2160 points) in the last pair and alone.
TEST(DftModulesFirst64, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  struct Case {
    int32_t n, t;
  };
  for (const Case c : {Case{7168, 0}, Case{7168, 1}, Case{7168, 202}, Case{7168, 447}, Case{2160, 132},
                       Case{2160, 133}, Case{2160, 134}}) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(c.n, &m));
    wyq::test::Rng rng(5 + c.t);
    wyq::test::expectTwoNaNsAtEveryPair<double>(kModulesFirst, m, c.n, 16, c.t, rng);
  }
}

TEST(DftModulesFirst64, OtherPlansAreLeftToTheEngine) {
  // One block of the walk (720), 8-point modules (1000, 1536), a radix-11 plan without the wide records
  // (11264), the engine's own modules-first lengths (15360).
  wyq::test::expectPlanRefuses<double>(kModulesFirst, {720, 1000, 1536, 11264, 15360});
}
#else
TEST(DftModulesFirst64, EqualsTheWalk) {
  GTEST_SKIP() << "not the x86-64 AVX2 build: these plans take the engine's walk";
}
#endif

}  // namespace
