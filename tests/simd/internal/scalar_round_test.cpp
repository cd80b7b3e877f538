// The scalar double-to-int32 rounding of the vector layer against its definition: nearest even in the
// default mode, the other MXCSR modes, and the integer indefinite for out-of-range values and NaN.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "simd/simd.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

TEST(ScalarRound, DoubleToInt32) {
  const double ins[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, -0.5, 1e-300, 2147483647.0, 2147483647.4, -2147483648.0,
                        -2147483648.6, 7.49999999, -3.5000001};
  const unsigned saved = _mm_getcsr();
  const struct { unsigned bits; int mode; } modes[] = {
      {0x0000, FE_TONEAREST}, {0x2000, FE_DOWNWARD}, {0x4000, FE_UPWARD}, {0x6000, FE_TOWARDZERO}};
  for (const auto& m : modes) {
    _mm_setcsr((saved & ~0x6000u) | m.bits);
    std::fesetround(m.mode);
    for (double x : ins) EXPECT_EQ(toInt32(x), static_cast<int32_t>(std::nearbyint(x))) << x << " mode " << m.bits;
  }
  _mm_setcsr(saved);
  std::fesetround(FE_TONEAREST);
  for (double x : {2147483647.5, -2147483648.5000002, 1e10, -1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(toInt32(x), std::numeric_limits<int32_t>::min()) << x;
}

}  // namespace
