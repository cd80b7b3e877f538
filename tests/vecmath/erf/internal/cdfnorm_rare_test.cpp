// The general path of the normal distribution's rare-lane routine over its whole interval [T, U]: every
// row of its polynomial table, both signs, the subnormal results (formed with a raised scale and rounded
// once), against Phi from __float128. The kernels send only x = T there; the path must hold everywhere.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <limits>

#include "support/random.h"
#include "vecmath/erf/cdfnorm_rare.h"

using namespace wyq::WYQ_CODE;

namespace {

__float128 phiQ(double x) { return erfcq(-static_cast<__float128>(x) / sqrtq(__float128(2))) / 2; }

TEST(VmCdfNormRare, GeneralPathAgainstTheOracle) {
  wyq::test::Rng r(5);
  double worstNormal = 0, worstSub = 0;
  for (int i = 0; i < 40000; ++i) {
    // Uniform over [-38.4854, 8.2923] and log-uniform near zero (down to 2^-70).
    double x = i % 2 ? -38.485408335567335 + r.unit() * (38.485408335567335 + 8.292361075813595)
                     : std::ldexp(r.unit() < 0.5 ? -1.0 : 1.0, -static_cast<int>(r.below(70)));
    double y = -1;
    ASSERT_EQ(vm::dcdfnorm_cout_rare(&x, &y), 0) << x;
    const __float128 e = phiQ(x);
    if (e >= static_cast<__float128>(std::numeric_limits<double>::min())) {
      worstNormal = std::max(worstNormal, static_cast<double>(fabsq((y - e) / e)));
    } else {
      worstSub = std::max(worstSub, static_cast<double>(fabsq(y - e) / std::numeric_limits<double>::denorm_min()));
    }
  }
  EXPECT_LT(worstNormal, 2.3e-16);  // about one ulp
  EXPECT_LE(worstSub, 0.5 + 1e-3);  // rounded once
  // The thresholds: T gives the smallest subnormal, below T +0 with the report, beyond U exactly 1.
  const double t = -38.485408335567335;
  double y = 0;
  EXPECT_EQ(vm::dcdfnorm_cout_rare(&t, &y), 0);
  EXPECT_EQ(y, std::numeric_limits<double>::denorm_min());
  const double below = std::nextafter(t, -40.0);
  EXPECT_EQ(vm::dcdfnorm_cout_rare(&below, &y), WarnUnderflow);
  EXPECT_EQ(y, 0.0);
  const double u = std::nextafter(8.292361075813595, 9.0);
  EXPECT_EQ(vm::dcdfnorm_cout_rare(&u, &y), 0);
  EXPECT_EQ(y, 1.0);
  const float tf = -14.170185089111328f;
  float yf = 0;
  EXPECT_EQ(vm::scdfnorm_cout_rare(&tf, &yf), 0);
  EXPECT_EQ(yf, std::numeric_limits<float>::denorm_min());
}

}  // namespace
