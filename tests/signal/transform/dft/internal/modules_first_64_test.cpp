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

#if WYQ_DFT_WIDE_TABLES
double special(wyq::test::Rng& rng) {
  double v = 2 * rng.unit() - 1;
  const int k = static_cast<int>(rng.unit() * 16);
  if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
  if (k == 1) v = rng.unit() < 0.5 ? 0.0 : -0.0;
  if (k == 2) v *= 1e300;
  if (k >= 3 && k <= 5) {
    const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p50) + 1) |
                          (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

void walk(bool inv, wyq::test::Made<double>& m, const double* x, double* d) {
  if (inv) cPrimeFact<double, true>(m.h, x, d, m.buf());
  else cPrimeFact<double, false>(m.h, x, d, m.buf());
}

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
  GuardedArena src(kArena), dst(kArena);
  for (int32_t n : {2160, 7168, 12288}) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(n, &m)) << n;
    for (int rep = 0; rep < 12; ++rep)
      for (bool inv : {false, true}) {
        wyq::test::Rng rng(uint64_t(rep) * 31 + inv + n);
        // Finite data, a few specials (most results keep finite values), specials everywhere.
        std::vector<double> x(2 * static_cast<size_t>(n)), want(x.size());
        for (auto& v : x) v = 2 * rng.unit() - 1;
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
// each sum of the module where two NaNs meet shows its operand order. Modules in each place of a group of
// four, and (2160 points) in the last pair and alone.
TEST(DftModulesFirst64, TwoNaNsAtEveryPairOfAModulesInputs) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its unpinned sums otherwise";
  struct Case {
    int32_t n, t;
  };
  for (const Case c : {Case{7168, 0}, Case{7168, 1}, Case{7168, 202}, Case{7168, 447}, Case{2160, 132},
                       Case{2160, 133}, Case{2160, 134}}) {
    const int32_t total = c.n / 16;
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(c.n, &m));
    wyq::test::Rng rng(5 + c.t);
    std::vector<double> x(2 * static_cast<size_t>(c.n)), want(x.size()), got(x.size());
    for (bool inv : {false, true})
      for (int i = 0; i < 32; ++i)
        for (int j = i + 1; j < 32; ++j) {
          for (auto& v : x) v = 2 * rng.unit() - 1;
          const uint64_t a = 0x7ff8000000000001ull | (static_cast<uint64_t>(i) << 8);
          const uint64_t b = 0xfff8000000000002ull | (static_cast<uint64_t>(j) << 8);
          std::memcpy(&x[2 * (c.t + static_cast<size_t>(i / 2) * total) + i % 2], &a, 8);
          std::memcpy(&x[2 * (c.t + static_cast<size_t>(j / 2) * total) + j % 2], &b, 8);
          walk(inv, m, x.data(), want.data());
          ASSERT_TRUE(pfa::modulesFirst(inv, m.h, x.data(), got.data(), m.buf()));
          ASSERT_TRUE(wyq::test::equalBits(got.data(), want.data(), want.size()))
              << c.n << " points, module " << c.t << ", NaNs at parts " << i << " and " << j
              << (inv ? " inverse" : " forward");
        }
  }
}

TEST(DftModulesFirst64, OtherPlansAreLeftToTheEngine) {
  // One block of the walk (720), 8-point modules (1000, 1536), a radix-11 plan without the wide records
  // (11264), the engine's own modules-first lengths (15360).
  for (int32_t n : {720, 1000, 1536, 11264, 15360}) {
    wyq::test::Made<double> m;
    ASSERT_TRUE(wyq::test::make<double>(n, &m)) << n;
    if (!m.h->primeFact) continue;
    std::vector<double> x(2 * static_cast<size_t>(n), 1.0), d(x.size(), 0.0);
    EXPECT_FALSE(pfa::modulesFirst(false, m.h, x.data(), d.data(), m.buf())) << n;
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](double v) { return v == 0; })) << n;
  }
}
#else
TEST(DftModulesFirst64, EqualsTheWalk) {
  GTEST_SKIP() << "not the x86-64 AVX2 build: these plans take the engine's walk";
}
#endif

}  // namespace
