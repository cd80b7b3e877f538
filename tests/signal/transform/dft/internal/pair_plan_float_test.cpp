// The float 50-point plan on its interleaved values as loaded (pairPlan over DftSpec<float>, x86-64 AVX2
// build; the half length of the 100-point real transforms): against the DFT from its definition, summed in
// double, within a float rounding bound on finite data; and bit for bit against the engine's stage walk of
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
constexpr int32_t kN = 50;

// X(k) = sum_m x(m) e^(-+2 pi i m k / n), in double.
std::vector<double> definition(const std::vector<float>& x, bool inv) {
  std::vector<double> y(2 * kN);
  for (int k = 0; k < kN; ++k) {
    double re = 0, im = 0;
    for (int m = 0; m < kN; ++m) {
      const double a = (inv ? 2 : -2) * M_PI * ((int64_t{m} * k) % kN) / kN, c = std::cos(a), s = std::sin(a);
      re += x[2 * m] * c - x[2 * m + 1] * s;
      im += x[2 * m] * s + x[2 * m + 1] * c;
    }
    y[2 * k] = re, y[2 * k + 1] = im;
  }
  return y;
}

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

// The plan over the spec m of kN points, src to dst (each at element offset off of a region flush against
// the guard page on `side`), against want; and in place.
void expectPlan(wyq::test::Made<float>& m, const std::vector<float>& x, const std::vector<float>& want, bool inv,
                int off, Guard side, GuardedArena& src, GuardedArena& dst) {
  const size_t n = x.size(), pad = 2 * static_cast<size_t>(off);
  std::vector<float> xs(n + pad);
  std::copy(x.begin(), x.end(), xs.begin() + (side == Guard::After ? pad : 0));
  const float* s = src.place(xs, side) + (side == Guard::After ? pad : 0);
  float* d = dst.room<float>(n + pad, side) + (side == Guard::After ? pad : 0);
  std::fill(d, d + n, 0.0f);
  ASSERT_TRUE(pfa::pairPlan(inv, m.h, s, d, m.buf()));
  ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(d, want.data(), want.size())) << (inv ? "inverse" : "forward") << ", offset " << off
                                    << (side == Guard::After ? ", guard after" : ", guard before");
  std::copy(x.begin(), x.end(), d);
  ASSERT_TRUE(pfa::pairPlan(inv, m.h, d, d, m.buf()));
  ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(d, want.data(), want.size())) << (inv ? "inverse" : "forward") << " in place, offset " << off;
}

TEST(DftPairPlanFloat, EqualsTheDefinition) {
  GuardedArena src(4096), dst(4096);
  wyq::test::Made<float> m;
  ASSERT_TRUE(wyq::test::make<float>(kN, &m));
  for (bool inv : {false, true}) {
    wyq::test::Rng rng(7 + inv);
    std::vector<float> x(2 * kN);
    for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
    const std::vector<double> ref = definition(x, inv);
    std::vector<float> d(x.size());
    ASSERT_TRUE(pfa::pairPlan(inv, m.h, x.data(), d.data(), m.buf()));
    // |x| <= 1: every result within n eps of the sum (a few roundings a stage, n = 50 terms).
    for (size_t i = 0; i < d.size(); ++i)
      EXPECT_NEAR(d[i], ref[i], kN * 1.2e-7 * 4) << "element " << i << (inv ? " inverse" : " forward");
    for (int off = 0; off < 4; ++off)
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("float pair plan%s offset %d", inv ? " inverse" : " forward", off);
        expectPlan(m, x, d, inv, off, side, src, dst);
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
        expectPlan(m, x, want, inv, off, side, src, dst);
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
  GTEST_SKIP() << "not the x86-64 AVX2 build: the 50-point float plan takes the engine's walk";
}
#endif

}  // namespace
