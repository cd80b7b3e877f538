// The double plans of odd length with a radix-3 top stage over stages and modules of 7, 11 and 13 points,
// that stage four columns a pass (oddTop3, x86-64 AVX2 build; two in the x86-64 SSSE3 build): against the
// DFT from its definition within a double rounding bound on finite data; and bit for bit against the
// engine's walk of the same spec on data with NaNs of either sign and payload, infinities and signed
// zeros, where every sum of the stage must take the operand order of the walk's compiled stage. Both
// directions, out of place and in place, the data at element offsets 0-3 and flush against a guard page on
// either side. The sub-lengths cover the stage's tails: 7 and 91 (column 0, the four-column passes, one of
// two), 77 and 1001 (no pass of two). The plans over 13-point modules (and those whose stages are all 7-,
// 11- or 13-point kernels over them: 1001 = 7 x 11 x 13) form every module first. Other plans are left to
// the engine (false, nothing written).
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
const auto kOddTop3 = [](auto... a) { return pfa::oddTop3(a...); };

constexpr size_t kArena = 1 << 17;

TEST(DftOddTop3, EqualsTheDefinition) {
  for (int32_t n : {21, 273, 3003, 1001}) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(n, &m));
    for (bool inv : {false, true}) {
      wyq::test::Rng rng(17 + inv + n);
      std::vector<double> x(2 * static_cast<size_t>(n)), d(x.size());
      for (auto& v : x) v = 2 * rng.unit() - 1;
      const std::vector<double> ref = wyq::test::definitionOf(x, inv);
      ASSERT_TRUE(pfa::oddTop3(inv, m.h, x.data(), d.data(), m.buf())) << n;
      // |x| <= 1, results of size about sqrt(n); the reference's own sums of n terms dominate the error.
      for (size_t i = 0; i < d.size(); ++i)
        ASSERT_NEAR(d[i], ref[i], 1e-11) << n << " points, element " << i << (inv ? " inverse" : " forward");
    }
  }
}

TEST(DftOddTop3, EqualsTheWalk) {
  wyq::test::expectPlanEqualsTheWalk<double>(kOddTop3, {21, 231, 273, 3003}, 29, "odd top 3", kArena);
  // Walks whose calls end in a pass of two modules and one of one in the AVX2 build (507, 1911), a written
  // top (1001).
  wyq::test::expectPlanEqualsTheWalk<double>(kOddTop3, {507, 1911, 1001}, 31, "13-point modules", kArena);
}

// Two different NaNs at every pair of the parts of the inputs t, t + n/3, t + 2n/3 (three different
// sub-transforms of the top stage: n/3 is not a multiple of 3), so that every column of the stage meets
// them in each pair of its inputs and, where both fall in one sub-transform, in the two parts of one.
TEST(DftOddTop3, TwoNaNsAtEveryPairOfTheStagesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  struct Case {
    int32_t n, t;
  };
  for (const Case c : {Case{21, 0}, Case{21, 4}, Case{273, 1}, Case{273, 90}, Case{3003, 0}, Case{3003, 500}}) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(c.n, &m));
    wyq::test::Rng rng(3 + c.t);
    wyq::test::expectTwoNaNsAtEveryPair<double>(kOddTop3, m, c.n, 3, c.t, rng);
  }
}

// The plans over 13-point modules form every module first: two different NaNs at every pair of the parts
// of one module's inputs, each of its sums pinned to the walk's compiled module of the pass the walk forms
// it in. At 3003 the walk's calls form 77 modules each, the last (places 76, 153, 230: the modules of
// first inputs 228, 229, 230) in its pass of one; 1001 forms 77 in one call, 273 21, the last in a pass
// of one; 507 forms 39 in one call, in the AVX2 build the last three in a pass of two and one of one, two
// of them among modules formed four a pass first (every module of 507 is checked).
TEST(DftOddTop3, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  struct Case {
    int32_t n, t;
  };
  std::vector<Case> cases = {Case{39, 2},     Case{273, 0},    Case{273, 20},  Case{3003, 0},
                             Case{3003, 101}, Case{3003, 228}, Case{3003, 230}};
  cases.insert(cases.end(), {Case{1001, 0}, Case{1001, 75}, Case{1001, 76}});
  for (int32_t t = 0; t < 39; ++t) cases.push_back(Case{507, t});
  for (const Case c : cases) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(c.n, &m));
    wyq::test::Rng rng(5 + c.t);
    wyq::test::expectTwoNaNsAtEveryPair<double>(kOddTop3, m, c.n, 13, c.t, rng);
  }
}

TEST(DftOddTop3, OtherPlansAreLeftToTheEngine) {
  // Even lengths (3000, 6006), a radix-5 stage below the top (1155), a top stage of another radix (5005),
  // a radix-3 module (3 x 7 x 3 = 63 plans 3 x 3 x 7).
  wyq::test::expectPlanRefuses<double>(kOddTop3, {3000, 6006, 1155, 5005, 63});
}
#else
TEST(DftOddTop3, EqualsTheWalk) {
  GTEST_SKIP() << "not an x86-64 AVX2 or SSSE3 build: these plans take the engine's walk";
}
#endif

}  // namespace
