// The row kernels of signal/power/power.h (the image library's per-row squares, roots, magnitudes and
// phases) at every tail length and offset, in place where the kernel allows it: integer kernels against the
// exact convention, floating ones against their element rule, the phase against the element alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "signal/power/power.h"
#include "signal/power/power_reference.h"
#include "support/row_sweep.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;
using namespace wyq::test::rows;
namespace pw = wyq::test::power;

namespace {

TEST(PowerRows, IntegerSquaresAndRoots) {
  for (int sf : {-9, -1, 0, 1, 5, 17}) {
    sweepInPlace<Wyq16s>(
        randomFill<Wyq16s>(),
        [&](Wyq16s* sd, int n) {
          ownsSqr_16s_Sfs(sd, sd, n, sf);
          return StatusOk;
        },
        [&](const Wyq16s* s, Wyq16s* w, int n) {
          for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq16s>(pw::scaled(int64_t{s[i]} * s[i], sf, -32768, 32767));
        },
        Shape::Light);
    sweepRow<Wyq16u, 1, Wyq16u, 1>(
        randomFill<Wyq16u>(),
        [&](const Wyq16u* s, Wyq16u* d, int n) {
          return ownsSqrt_16u_Sfs(s, d, n, sf) ? ErrSize : StatusOk;
        },
        [&](const Wyq16u* s, Wyq16u* w, int n) {
          for (int i = 0; i < n; ++i) w[i] = static_cast<Wyq16u>(pw::rootScaled(s[i], sf, 65535));
        },
        Shape::Light);
  }
  const Wyq16s neg[3] = {4, -9, 16};
  Wyq16s out[3];
  EXPECT_TRUE(ownsSqrt_16s_Sfs(neg, out, 3, 0));
  EXPECT_EQ(out[1], 0);
}

TEST(PowerRows, FloatingRows) {
  sweepInPlace<Wyq32f>(
      [](Wyq32f* p, size_t n, uint64_t seed) { fillUniform(p, n, seed, 0.0f, 1e6f); },
      [](Wyq32f* sd, int n) { return ownsSqrt_32f(sd, sd, n) ? ErrSize : StatusOk; },
      [](const Wyq32f* s, Wyq32f* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = std::sqrt(s[i]);
      });
  sweepRow<Wyq32f, 2, Wyq32f, 1>(
      randomFill<Wyq32f>(0.0),
      [](const Wyq32f* s, Wyq32f* d, int n) {
        ownsMagnitude_32f(s, s + n, d, n);
        return StatusOk;
      },
      [](const Wyq32f* s, Wyq32f* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = std::sqrt(s[i] * s[i] + s[n + i] * s[n + i]);
      });
  sweepRow<Wyq32f, 2, Wyq32f, 1>(
      randomFill<Wyq32f>(0.1),
      [](const Wyq32f* s, Wyq32f* d, int n) {
        ownsPhase_32f(s, s + n, d, n);
        return StatusOk;
      },
      [](const Wyq32f* s, Wyq32f* w, int n) {
        for (int i = 0; i < n; ++i) ownsPhase_32f(&s[i], &s[n + i], &w[i], 1);
      });
}

}  // namespace
