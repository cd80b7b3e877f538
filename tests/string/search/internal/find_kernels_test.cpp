// The two first-occurrence kernels give the same positions at every source length, on both sides of the
// length where the export switches between them, and agree with a plain search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "string/guarded.h"
#include "string/search/search.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;

namespace {

TEST(FindKernels, OneAndFourRegistersAStepAgree) {
  GuardedArena srcArena(400), patArena(64);
  for (int letters : {2, 3, 256})
    for (size_t n = 0; n <= 400; ++n) {
      Rng rng(n * 31 + letters);
      std::vector<uint8_t> s(n);
      for (auto& b : s) b = static_cast<uint8_t>(rng.below(letters));
      for (size_t m : {2u, 3u, 5u, 8u, 9u, 33u, 60u}) {
        if (m > n) continue;
        // A pattern from near the end, so that most of the source is scanned first.
        const size_t at = n - m - rng.below(std::min<size_t>(n - m, 40) + 1);
        const std::vector<uint8_t> p(s.begin() + at, s.begin() + at + m);
        size_t want = 0;
        while (!std::equal(p.begin(), p.end(), s.begin() + want)) ++want;
        for (Guard side : kGuardSides) {
          const Wyq8u* src = srcArena.place(s, side);
          const Wyq8u* pat = patArena.place(p, side);
          int32_t one = -7, four = -7;
          ASSERT_EQ(ownsFind_8u(src, static_cast<int32_t>(n), pat, static_cast<int32_t>(m), &one), StatusOk);
          ASSERT_EQ(ownsFind_8u_R4(src, static_cast<int32_t>(n), pat, static_cast<int32_t>(m), &four), StatusOk);
          ASSERT_EQ(one, static_cast<int32_t>(want)) << "n " << n << " m " << m;
          ASSERT_EQ(four, static_cast<int32_t>(want)) << "n " << n << " m " << m;
        }
      }
    }
}

}  // namespace
