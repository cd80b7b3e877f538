// The float plans over 16-point modules with every module formed first, eight modules of neighbouring
// first inputs a pass in the wide layout (modulesFirst, x86-64 AVX2 build) or four in blocks of four
// columns (x86-64 SSSE3 build; 7168 and 12288 points in either): against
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
float special(wyq::test::Rng& rng) {
  float v = static_cast<float>(2 * rng.unit() - 1);
  const int k = static_cast<int>(rng.unit() * 16);
  if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
  if (k == 1) v = rng.unit() < 0.5 ? 0.0f : -0.0f;
  if (k == 2) v *= 1e36f;
  if (k >= 3 && k <= 5) {
    const uint32_t bits = 0x7fc00000u | (static_cast<uint32_t>(rng.unit() * 0x1p21) + 1) |
                          (rng.unit() < 0.5 ? 0x80000000u : 0);
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

void walk(bool inv, wyq::test::Made<float>& m, const float* x, float* d) {
  if (inv) cPrimeFact<float, true>(m.h, x, d, m.buf());
  else cPrimeFact<float, false>(m.h, x, d, m.buf());
}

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
  GuardedArena src(kArena), dst(kArena);
  for (int32_t n : {7168, 12288}) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m)) << n;
    for (int rep = 0; rep < 12; ++rep)
      for (bool inv : {false, true}) {
        wyq::test::Rng rng(uint64_t(rep) * 31 + inv + n);
        // Finite data, a few specials (most results keep finite values), specials everywhere.
        std::vector<float> x(2 * static_cast<size_t>(n)), want(x.size());
        for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
        if (rep % 3 == 1)
          for (int k = 0; k < 12; ++k) x[static_cast<size_t>(rng.unit() * x.size())] = special(rng);
        if (rep % 3 == 2)
          for (auto& v : x) v = special(rng);
        walk(inv, m, x.data(), want.data());
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("modules first %d rep %d%s", n, rep, inv ? " inverse" : " forward");
          wyq::test::expectGuardedPlan(kModulesFirst, m, x, want, inv, rep % 4, side, src, dst);
        }
      }
  }
}

// Two different NaNs at every pair of the input parts of a module (input k of module t at t + k n / 16):
// each sum of the module where two NaNs meet shows its form.
TEST(DftModulesFirst, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  constexpr int32_t kN = 7168, kTotal = kN / 16;
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  wyq::test::Rng rng(5);
  std::vector<float> x(2 * kN), want(x.size()), got(x.size());
  for (int32_t t : {0, 3, 201, kTotal - 1})
    for (bool inv : {false, true})
      for (int i = 0; i < 32; ++i)
        for (int j = i + 1; j < 32; ++j) {
          for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
          const uint32_t a = 0x7fc00001u | (static_cast<uint32_t>(i) << 8), b = 0xffc00002u | (static_cast<uint32_t>(j) << 8);
          std::memcpy(&x[2 * (t + (i / 2) * kTotal) + i % 2], &a, 4);
          std::memcpy(&x[2 * (t + (j / 2) * kTotal) + j % 2], &b, 4);
          walk(inv, m, x.data(), want.data());
          ASSERT_TRUE(pfa::modulesFirst(inv, m.h, x.data(), got.data(), m.buf()));
          ASSERT_TRUE(wyq::test::equalBits(got.data(), want.data(), want.size()))
              << "module " << t << ", NaNs at parts " << i << " and " << j << (inv ? " inverse" : " forward");
        }
}

TEST(DftModulesFirst, OtherPlansAreLeftToTheEngine) {
  // One block of the walk over 16-point modules (720), the engine's own modules-first lengths (30720);
#if WYQ_DFT_WIDE_TABLES
  // 8-point modules (1000), 500 modules, not whole passes of eight (8000), a radix-11 plan without the
  // wide layout (11264).
  const int32_t other[] = {720, 30720, 1000, 8000, 11264};
#else
  // 253 modules, not whole passes of four (4048); 972 modules whose walk's steps take 81 each (15552);
  // one level of 8-point modules (56).
  const int32_t other[] = {720, 30720, 4048, 15552, 56};
#endif
  for (int32_t n : other) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m)) << n;
    if (!m.h->primeFact) continue;
    std::vector<float> x(2 * static_cast<size_t>(n), 1.0f), d(x.size(), 0.0f);
    EXPECT_FALSE(pfa::modulesFirst(false, m.h, x.data(), d.data(), m.buf())) << n;
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](float v) { return v == 0; })) << n;
  }
}

#if WYQ_DFT_QUAD_MODULES
// The plans over 8-point modules of one pass of the walk (modulesFirstOnePass, SSSE3 build). Lengths:
// len 4 (96 points); len 3 and an odd count, whose passes of four neighbours hold both forms and whose
// last module the walk runs alone (120); len 3 and an even count (288); len 5 and an odd count (1000);
// 495 modules (3960).
const auto kOnePass = [](auto... a) { return pfa::modulesFirstOnePass(a...); };

TEST(DftModulesFirstOnePass, EqualsTheDefinition) {
  for (int32_t n : {120, 1000}) {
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
  GuardedArena src(kArena), dst(kArena);
  for (int32_t n : {96, 120, 288, 1000, 3960}) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m)) << n;
    for (int rep = 0; rep < 12; ++rep)
      for (bool inv : {false, true}) {
        wyq::test::Rng rng(uint64_t(rep) * 37 + inv + n);
        std::vector<float> x(2 * static_cast<size_t>(n)), want(x.size());
        for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
        if (rep % 3 == 1)
          for (int k = 0; k < 12; ++k) x[static_cast<size_t>(rng.unit() * x.size())] = special(rng);
        if (rep % 3 == 2)
          for (auto& v : x) v = special(rng);
        walk(inv, m, x.data(), want.data());
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("one pass %d rep %d%s", n, rep, inv ? " inverse" : " forward");
          wyq::test::expectGuardedPlan(kOnePass, m, x, want, inv, rep % 4, side, src, dst);
        }
      }
  }
}

// Two different NaNs at every pair of the input parts of a module (input k of module t at t + k n / 8):
// at 120 points modules 0 (paired), 9 and 10 (a pass of both forms), 14 (the one run alone).
TEST(DftModulesFirstOnePass, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  for (int32_t n : {120, 1000}) {
    const int32_t total = n / 8;
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m));
    wyq::test::Rng rng(9);
    std::vector<float> x(2 * static_cast<size_t>(n)), want(x.size()), got(x.size());
    for (int32_t t : {0, 9, 10, total - 1})
      for (bool inv : {false, true})
        for (int i = 0; i < 16; ++i)
          for (int j = i + 1; j < 16; ++j) {
            for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
            const uint32_t a = 0x7fc00001u | (static_cast<uint32_t>(i) << 8), b = 0xffc00002u | (static_cast<uint32_t>(j) << 8);
            std::memcpy(&x[2 * (t + (i / 2) * total) + i % 2], &a, 4);
            std::memcpy(&x[2 * (t + (j / 2) * total) + j % 2], &b, 4);
            walk(inv, m, x.data(), want.data());
            ASSERT_TRUE(pfa::modulesFirstOnePass(inv, m.h, x.data(), got.data(), m.buf()));
            ASSERT_TRUE(wyq::test::equalBits(got.data(), want.data(), want.size()))
                << n << " module " << t << ", NaNs at parts " << i << " and " << j << (inv ? " inverse" : " forward");
          }
  }
}

TEST(DftModulesFirstOnePass, OtherPlansAreLeftToTheEngine) {
  // 16-point modules (720), past one block of the walk (8000), one level (56: 7 modules of 8 points).
  for (int32_t n : {720, 8000, 56}) {
    wyq::test::Made<float> m;
    ASSERT_TRUE(wyq::test::make<float>(n, &m)) << n;
    if (!m.h->primeFact) continue;
    std::vector<float> x(2 * static_cast<size_t>(n), 1.0f), d(x.size(), 0.0f);
    EXPECT_FALSE(pfa::modulesFirstOnePass(false, m.h, x.data(), d.data(), m.buf())) << n;
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](float v) { return v == 0; })) << n;
  }
}
#endif
#else
TEST(DftModulesFirst, EqualsTheWalk) {
  GTEST_SKIP() << "not an x86-64 AVX2 or SSSE3 build: these plans take the engine's walk";
}
#endif

}  // namespace
