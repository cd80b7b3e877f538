// Long arrays whose clean blocks run straight to the destination while some block in the middle holds a
// special element: every element's result equals that element computed alone, the run resumes after the
// block (no element skipped, stored twice or taken from a neighbour), and the reports come in index order.
// Reciprocals and logarithms, whose kernels share these loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test::vm;

namespace {

constexpr kvm::ErrorSink kQuiet{[](void*, const kvm::ErrorReport&) {}, nullptr};

// Runs k over x from each start offset 0 .. 3 of one array (the aligned-head kernels split differently),
// out of place and in place, and compares each result bit for bit with k on that element alone.
template <class T>
void checkAgainstAlone(SinkUnary<T> k, const char* name, const std::vector<T>& x) {
  for (int off = 0; off < 4; ++off) {
    for (bool inPlace : {false, true}) {
      std::vector<T> src(off + x.size()), out(off + x.size());
      std::copy(x.begin(), x.end(), src.begin() + off);
      T* d = inPlace ? src.data() + off : out.data() + off;
      k(kQuiet, src.data() + off, d, static_cast<int32_t>(x.size()));
      for (size_t i = 0; i < x.size(); ++i) {
        T alone;
        k(kQuiet, &x[i], &alone, 1);
        EXPECT_EQ(std::memcmp(&alone, &d[i], sizeof(T)), 0)
            << name << " element " << i << " offset " << off << (inPlace ? " in place" : "");
      }
    }
  }
}

// 70 elements: ordinary ones varying so that a misplaced result shows, specials at 17 and 41 (inside
// blocks of 4, 8 and 16 with clean blocks before, between and after them).
template <class T>
std::vector<T> withMiddleSpecials(T base, T a, T b) {
  std::vector<T> x(70);
  for (int i = 0; i < 70; ++i) x[i] = base + static_cast<T>(i) / 64;
  x[17] = a;
  x[41] = b;
  return x;
}

TEST(VmDirectRuns, MiddleBlocksWithSpecialsBetweenCleanRuns) {
  constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
  const SinkUnary<float> inv32[] = {own_wyqs_sInv_R2LAynn, own_wyqs_sInv_R2HAynn, own_wyqs_sInv_R2EPnnn};
  const SinkUnary<double> inv64[] = {own_wyqs_dInv_R2LAynn, own_wyqs_dInv_R2HAynn, own_wyqs_dInv_R2EPnnn};
  const SinkUnary<float> log32[] = {own_wyqs_sLog10_R4LAynn, own_wyqs_sLog10_R4HAynn, own_wyqs_sLog10_R2EPnnn};
  const SinkUnary<double> log64[] = {own_wyqs_dLn_R2HAynn, own_wyqs_dLn_R2EPnnn, own_wyqs_dLog10_R2HAynn};
  for (auto k : inv32) {
    const auto x = withMiddleSpecials<float>(-3.0f, 0.0f, 3e38f);
    checkAgainstAlone<float>(k, "Inv 32f", x);
    checkReports<float>(k, "Inv 32f", x, {{17, 18}});
    checkAgainstAlone<float>(k, "Inv 32f", withMiddleSpecials<float>(0.5f, kNaNf, 1e-40f));
  }
  for (auto k : inv64) {
    const auto x = withMiddleSpecials<double>(-3.0, 1e-310, -0.0);
    checkAgainstAlone<double>(k, "Inv 64f", x);
    checkReports<double>(k, "Inv 64f", x, {{41, 18}});
  }
  for (auto k : log32) {
    const auto x = withMiddleSpecials<float>(0.5f, 0.0f, -1.0f);
    checkAgainstAlone<float>(k, "Log10 32f", x);
    checkReports<float>(k, "Log10 32f", x, {{17, 18}, {41, 19}});
  }
  for (auto k : log64) {
    const auto x = withMiddleSpecials<double>(0.5, -1.0, 0.0);
    checkAgainstAlone<double>(k, "Ln, Log10 64f", x);
    checkReports<double>(k, "Ln, Log10 64f", x, {{17, 19}, {41, 18}});
    checkAgainstAlone<double>(k, "Ln, Log10 64f", withMiddleSpecials<double>(3.0, 1e-310, 1e300));
  }
}

}  // namespace
