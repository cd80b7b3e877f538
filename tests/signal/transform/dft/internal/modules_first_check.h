// Checks shared by the internal tests of the modules-first plans (float and double): a plan against the
// engine's walk bit for bit on finite and special-laden data, two different NaNs at every pair of a
// module's input parts, and plans it must leave to the engine.
#ifndef WYQ_TESTS_SIGNAL_TRANSFORM_DFT_MODULES_FIRST_CHECK_H
#define WYQ_TESTS_SIGNAL_TRANSFORM_DFT_MODULES_FIRST_CHECK_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "plan_check.h"
#include "signal/transform/dft/dft.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/test_code.h"

namespace wyq::test {

// A value in [-1, 1), or one in 16 an infinity, a signed zero, a huge value, or (three in 16) a quiet NaN
// of random payload and sign.
template <class T>
T modulesSpecial(Rng& rng) {
  constexpr bool kD = std::is_same_v<T, double>;
  T v = static_cast<T>(2 * rng.unit() - 1);
  const int k = static_cast<int>(rng.unit() * 16);
  if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
  if (k == 1) v = rng.unit() < 0.5 ? T(0) : -T(0);
  if (k == 2) v *= kD ? T(1e300) : T(1e36f);
  if (k >= 3 && k <= 5) {
    if constexpr (kD) {
      const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p50) + 1) |
                            (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
      std::memcpy(&v, &bits, sizeof v);
    } else {
      const uint32_t bits = 0x7fc00000u | (static_cast<uint32_t>(rng.unit() * 0x1p21) + 1) |
                            (rng.unit() < 0.5 ? 0x80000000u : 0);
      std::memcpy(&v, &bits, sizeof v);
    }
  }
  return v;
}

// The engine's walk over the plan m.
template <class T>
void walkOf(bool inv, Made<T>& m, const T* x, T* d) {
  if (inv) WYQ_CODE::dft::cPrimeFact<T, true>(m.h, x, d, m.buf());
  else WYQ_CODE::dft::cPrimeFact<T, false>(m.h, x, d, m.buf());
}

// plan against the walk at each length: 12 repetitions of finite data, a few specials and specials
// everywhere, both directions, offsets 0-3, guard pages on either side, in place (seed rep * seedStep +
// inv + n).
template <class T, class Plan>
void expectPlanEqualsTheWalk(Plan plan, std::initializer_list<int32_t> lengths, uint64_t seedStep, const char* what,
                             size_t arena) {
  GuardedArena src(arena), dst(arena);
  for (int32_t n : lengths) {
    Made<T> m;
    ASSERT_TRUE(make<T>(n, &m)) << n;
    for (int rep = 0; rep < 12; ++rep)
      for (bool inv : {false, true}) {
        Rng rng(uint64_t(rep) * seedStep + inv + n);
        std::vector<T> x(2 * static_cast<size_t>(n)), want(x.size());
        for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
        if (rep % 3 == 1)
          for (int k = 0; k < 12; ++k) x[static_cast<size_t>(rng.unit() * x.size())] = modulesSpecial<T>(rng);
        if (rep % 3 == 2)
          for (auto& v : x) v = modulesSpecial<T>(rng);
        walkOf(inv, m, x.data(), want.data());
        for (Guard side : {Guard::After, Guard::Before}) {
          guardNote("%s %d rep %d%s", what, n, rep, inv ? " inverse" : " forward");
          expectGuardedPlan(plan, m, x, want, inv, rep % 4, side, src, dst);
        }
      }
  }
}

// Two different NaNs at every pair of the parts of module t's inputs (input k at t + k n / points, parts
// re and im), both directions, against the walk: each sum of the module where two NaNs meet shows its
// form. rng draws the finite data around them.
template <class T, class Plan>
void expectTwoNaNsAtEveryPair(Plan plan, Made<T>& m, int32_t n, int32_t points, int32_t t, Rng& rng) {
  using U = std::conditional_t<std::is_same_v<T, double>, uint64_t, uint32_t>;
  constexpr U kA = std::is_same_v<T, double> ? U(0x7ff8000000000001ull) : U(0x7fc00001u);
  constexpr U kB = std::is_same_v<T, double> ? U(0xfff8000000000002ull) : U(0xffc00002u);
  const int32_t total = n / points, parts = 2 * points;
  std::vector<T> x(2 * static_cast<size_t>(n)), want(x.size()), got(x.size());
  for (bool inv : {false, true})
    for (int i = 0; i < parts; ++i)
      for (int j = i + 1; j < parts; ++j) {
        for (auto& v : x) v = static_cast<T>(2 * rng.unit() - 1);
        const U a = kA | (static_cast<U>(i) << 8), b = kB | (static_cast<U>(j) << 8);
        std::memcpy(&x[2 * (t + static_cast<size_t>(i / 2) * total) + i % 2], &a, sizeof a);
        std::memcpy(&x[2 * (t + static_cast<size_t>(j / 2) * total) + j % 2], &b, sizeof b);
        walkOf(inv, m, x.data(), want.data());
        ASSERT_TRUE(plan(inv, m.h, x.data(), got.data(), m.buf()));
        ASSERT_TRUE(equalBits(got.data(), want.data(), want.size()))
            << n << " points, module " << t << ", NaNs at parts " << i << " and " << j
            << (inv ? " inverse" : " forward");
      }
}

// plan refuses each length whose plan is of the prime-factor kind and writes nothing.
template <class T, class Plan>
void expectPlanRefuses(Plan plan, std::initializer_list<int32_t> lengths) {
  for (int32_t n : lengths) {
    Made<T> m;
    ASSERT_TRUE(make<T>(n, &m)) << n;
    if (!m.h->primeFact) continue;
    std::vector<T> x(2 * static_cast<size_t>(n), T(1)), d(x.size(), T(0));
    EXPECT_FALSE(plan(false, m.h, x.data(), d.data(), m.buf())) << n;
    EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](T v) { return v == 0; })) << n;
  }
}

}  // namespace wyq::test

#endif
