// The extended-precision logarithm of the double high-accuracy inverse hyperbolic kernels: its parts taken
// from y rounded to double where that rounding did not carry into them, from y's own bits elsewhere. The
// values whose rounding carries (into the row bits, into the exponent), whose low bits are zero, and those
// from 2^1022 on (beyond the double range too) against the quad-precision logarithm, both ways of finding
// the parts bit for bit alike over sweeps, and two values side by side giving each its own result.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "vecmath/hyper/asinh_methods.h"

using namespace wyq::WYQ_CODE::vm::hyper;

namespace {

uint64_t b64(double x) {
  uint64_t u;
  std::memcpy(&u, &x, 8);
  return u;
}

// The routine as the kernels call it: the parts from y's bits when the rounded value cannot give them.
double viaRounded(long double y) {
  return extendedLog(y, [y] { return extendedLogByParts(y); });
}

int64_t ulpsFromLog(double r, long double y) {
  const double want = static_cast<double>(logq(static_cast<__float128>(y)));
  return static_cast<int64_t>(b64(r) - b64(want));
}

TEST(VmExtendedLog, CarriesLowZerosAndHugeValues) {
  const long double cases[] = {
      0x1.fffffffffffffffep0L,          // 2 - 2^-63: the rounding carries into the exponent
      0x1.03fffffffffffffep0L,          // 1 + 2^-8 - 2^-63: the rounding carries into the row bits
      0x1.7ffffffffffffffep5L,          // the same within a row of a larger binade
      0x1.03p0L,                        // a row's first value: every lower bit zero
      0x1.0300000000000002p0L,          // bits beyond the double only, rounded away
      0x1.0000000000000800p0L,          // the lowest double bit set
      1.0L,                             // e = 0, j = 0, r = 0
      0x1.8p1021L, 0x1.8p1022L,         // the last binade with a normal 2^-e, and the first without
      0x1.fffffffffffffffep1023L,       // rounds to infinity as a double
      0x1.8p1024L,                      // beyond the double range (x^2 - 1 has no overflow in extended)
      1.7L, 123.456L, 0x1.234567p300L,  // ordinary values
  };
  for (long double y : cases) {
    const double r = viaRounded(y);
    EXPECT_LE(std::llabs(ulpsFromLog(r, y)), 1) << static_cast<double>(y);
    EXPECT_EQ(b64(r), b64(extendedLogByParts(y))) << static_cast<double>(y);
  }
}

// Every row's last values before the next row (and the next binade), m units of 2^-63 below it: those with
// m below 2^10 round up to the next row as doubles, the rest stay in their row.
TEST(VmExtendedLog, BothWaysAgreeBelowEveryRowEdge) {
  for (int e : {0, 1, 7, 300, 1021})
    for (int j = 1; j <= 256; ++j)
      for (int m = 1; m < 1200; m += 1) {
        const long double y = std::ldexp(1.0L + j / 256.0L - m * 0x1p-63L, e);
        ASSERT_EQ(b64(viaRounded(y)), b64(extendedLogByParts(y))) << e << " " << j << " " << m;
      }
}

// Two values side by side, each of them one whose parts the rounded value gives or one that takes its slow
// form, in both positions.
TEST(VmExtendedLog, PairsGiveEachValueItsOwnResult) {
  const long double values[] = {0x1.fffffffffffffffep0L, 0x1.03fffffffffffffep0L, 0x1.03p0L, 0x1.8p1024L,
                                1.7L, 123.456L, 0x1.234567p300L, 0x1.0000000000000800p0L};
  for (long double y0 : values)
    for (long double y1 : values) {
      double o[2];
      extendedLog2(y0, y1, [y0] { return extendedLogByParts(y0); }, [y1] { return extendedLogByParts(y1); }, o);
      EXPECT_EQ(b64(o[0]), b64(extendedLogByParts(y0))) << static_cast<double>(y0) << " " << static_cast<double>(y1);
      EXPECT_EQ(b64(o[1]), b64(extendedLogByParts(y1))) << static_cast<double>(y0) << " " << static_cast<double>(y1);
    }
}

TEST(VmExtendedLog, BothWaysAgreeOverASweep) {
  std::mt19937_64 gen(5);
  for (int k = 0; k < 200000; ++k) {
    // Random 64-bit significands over exponents 0 to 1100, ones in the low bits as often as not.
    uint64_t mant = gen() | (uint64_t{1} << 63);
    if (k % 3 == 0) mant |= (uint64_t{1} << (gen() % 20)) - 1;
    const long double y = std::ldexp(static_cast<long double>(mant) * 0x1p-63L, static_cast<int>(gen() % 1101));
    ASSERT_EQ(b64(viaRounded(y)), b64(extendedLogByParts(y))) << static_cast<double>(y);
  }
}

}  // namespace
