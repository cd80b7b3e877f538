// The double-lane reciprocal estimate of the logarithm and phase kernels, at every width the build has: the scalar
// single-precision instruction applied to the input rounded to float (in the current mode), widened.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;

float rcpInstruction(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

TEST(SimdPowerOps, RcpViaFloatIsTheSingleEstimateOfTheRoundedInput) {
  // Edge values and random doubles, then values just off floats (their rounding to float differs by mode).
  std::vector<double> x = laneData<double>(4800, 141);
  for (int e = -140; e <= 140; e += 3) x.push_back(std::ldexp(1.0 + 0x1p-30, e));
  x.resize(roundUpToBlock(x.size()), 0.5);
  forWidths<double>([&](auto tag) {
    using V = typename decltype(tag)::type;
    for (const RoundingMode& mode : kRoundingModes) {
      SCOPED_TRACE(mode.name);
      underMode(mode, [&] {
        expectLanes<V>(
            Match::Bits, [](auto s) { return rcpEstimateViaFloat(s); },
            [](double s) { return static_cast<double>(rcpInstruction(static_cast<float>(s))); }, x.size(), x.data());
      });
    }
  });
}

}  // namespace
