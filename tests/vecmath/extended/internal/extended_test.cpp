// The x87 extended real routines against a quad-precision oracle: random arguments in every band of each
// routine and across the band limits (the 2^30 reduction switch, huge arguments, the 2^-75 tiny rule, the
// exponential's range limits), a relative error of at most 2^-60 each; and the special arguments as
// bit patterns.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/random.h"
#include "vecmath/extended/extended.h"

using namespace wyq::WYQ_CODE::vm;

namespace {

// An x87 value has a 64-bit significand, so one unit in the last place is between 2^-64 and 2^-63
// of the value. The bound therefore allows 8 to 16 such units.
constexpr double kAim = 0x1p-60;

// The exact encoding of an x87 value: the significand m and the sign with exponent in se.
// Comparing these fields tells -0 from +0 and lets a NaN equal itself, which == on long double
// does not. The padding bytes behind the ten used ones are left out, as their content is not
// defined.
struct Bits {
  uint64_t m;
  uint16_t se;
  bool operator==(const Bits& o) const { return m == o.m && se == o.se; }
};
// The significand occupies bytes 0 to 7 and the sign and exponent bytes 8 and 9, so two copies
// read the value without converting it.
Bits bitsOf(long double x) {
  Bits b;
  std::memcpy(&b.m, &x, 8);
  std::memcpy(&b.se, reinterpret_cast<const char*>(&x) + 8, 2);
  return b;
}
// The top bit of se is the sign, the other 15 the exponent with a bias of 16383. The leading
// significand bit is stored explicitly, so 1.0 is se 0x3FFF with m 0x8000000000000000.
long double fromBits(uint16_t se, uint64_t m) {
  long double x = 0.0L;
  std::memcpy(&x, &m, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
  return x;
}

// The relative error of got against the oracle (a zero oracle asks for an exact zero).
double relErr(long double got, __float128 ref) {
  if (ref == 0) return got == 0 ? 0.0 : 1.0;
  // A NaN must become a number here: the callers keep the maximum with e > worst, which is false
  // for a NaN, so a NaN result would otherwise go unnoticed. An error of 1.0 is far above kAim.
  if (std::isinf(got) || std::isnan(got)) return 1.0;
  // The result is widened before the subtraction, so the small difference is formed in quad and
  // not rounded away in long double.
  return static_cast<double>(fabsq((static_cast<__float128>(got) - ref) / ref));
}

// A random extended value with |v| in [lo, hi) spread over the exponents (log-uniform) and a full
// 64-bit significand; negative when `both` and a coin says so.
long double draw(wyq::test::Rng& rng, long double lo, long double hi, bool both) {
  // Drawing the logarithm gives each power of two in the range the same share; a uniform draw
  // would put nearly all samples next to hi. For lo = 2^-80 and hi = 2^-66 a unit() of 0.5 gives t
  // = -73. lo must be positive for the logarithm to be finite.
  const long double llo = std::log2(lo), lhi = std::log2(hi);
  long double v;
  do {
    const long double t = llo + (lhi - llo) * static_cast<long double>(rng.unit());
    v = std::exp2(t);
    // a full significand: replace the low bits by random ones
    Bits b = bitsOf(v);
    // The top 24 significand bits stay and the low 40 become random, which can carry v over either
    // end of the range; the loop then draws again. In [1 - 2^-30, 1) only 2^34 of the 2^40
    // patterns fit, so about 64 attempts are needed. hi itself is never returned, which keeps 1.0
    // out of the atanhl rows.
    b.m = (b.m & 0xFFFFFF0000000000ull) | (rng.next() & 0xFFFFFFFFFFull);
    v = fromBits(b.se, b.m);
  } while (!(v >= lo && v < hi));
  // The condition groups as (both && coin) ? -v : v. With both false the coin is not drawn, so the
  // flag also changes the sequence of later random numbers.
  return both && (rng.next() & 1) ? -v : v;
}

// Bounds of the magnitude, lo included and hi excluded; the flag adds the negative half.
struct Range {
  long double lo, hi;
  bool both;
};

// One routine with its quad oracle and the ranges to sample. The pointer f also identifies the
// routine, as the test compares it to choose which signs to try.
struct Unary {
  const char* name;
  long double (*f)(long double);
  __float128 (*ref)(__float128);
  std::vector<Range> ranges;
};

// The oracles have a 113-bit significand, 49 bits more than the results they judge, so their own
// error does not show at 2^-60.
__float128 refSqrt(__float128 x) { return sqrtq(x); }
__float128 refExp(__float128 x) { return expq(x); }
__float128 refLog(__float128 x) { return logq(x); }
__float128 refLog1p(__float128 x) { return log1pq(x); }
__float128 refSin(__float128 x) { return sinq(x); }
__float128 refCos(__float128 x) { return cosq(x); }
__float128 refTan(__float128 x) { return tanq(x); }
__float128 refSinh(__float128 x) { return sinhq(x); }
__float128 refCosh(__float128 x) { return coshq(x); }
__float128 refTanh(__float128 x) { return tanhq(x); }
__float128 refAsin(__float128 x) { return asinq(x); }
__float128 refAcos(__float128 x) { return acosq(x); }
__float128 refAtan(__float128 x) { return atanq(x); }
__float128 refAsinh(__float128 x) { return asinhq(x); }
__float128 refAcosh(__float128 x) { return acoshq(x); }
__float128 refAtanh(__float128 x) { return atanhq(x); }

// Ranges that cover each routine's bands and cross their limits.
const std::vector<Unary>& unaries() {
  // Narrow ranges overlap wide ones on purpose: few samples from [4, 2^30) fall near its end, so
  // [2^29, 2^31) crosses the reduction switch with 4000 of its own. For expl the negative side
  // stops at -11355.1 because results turn subnormal near -11355.14, where a relative bound fails.
  // sinhl and coshl reach 11357.2, about ln 2 further than expl, as they return half the
  // exponential.
  static const std::vector<Unary> t = {
      {"sqrtl", xl::sqrtl, refSqrt, {{0x1p-16445L, 0x1p-16382L, false}, {0x1p-16382L, 0x1p16383L, false},
                                      {0.25L, 4.0L, false}}},
      {"expl", xl::expl, refExp,
       {{0x1p-80L, 0x1p-66L, true}, {0x1p-66L, 0x1p-5L, true}, {0x1p-5L, 64.0L, true},
        {64.0L, 11356.5L, false}, {64.0L, 11355.1L, true}, {11354.0L, 11356.52L, false}}},
      {"logl", xl::logl, refLog,
       {{0x1p-16445L, 0x1p-16382L, false}, {0x1p-16382L, 0x1p16383L, false}, {0.9L, 1.1L, false},
        {1.0L - 0x1p-15L, 1.0L + 0x1p-14L, false}, {0.5L, 2.0L, false}}},
      {"log1pl", xl::log1pl, refLog1p,
       {{0x1p-80L, 0x1p-3L, true}, {0x1p-3L, 1.0L, true}, {1.0L, 0x1p16383L, false}, {0x1p-16445L, 0x1p-16382L, true}}},
      {"sinl", xl::sinl, refSin,
       {{0x1p-80L, 0x1p-5L, true}, {0x1p-5L, 4.0L, true}, {4.0L, 0x1p30L, true}, {0x1p29L, 0x1p31L, true},
        {0x1p30L, 0x1p16383L, true}}},
      {"cosl", xl::cosl, refCos,
       {{0x1p-80L, 0x1p-5L, true}, {0x1p-5L, 4.0L, true}, {4.0L, 0x1p30L, true}, {0x1p29L, 0x1p31L, true},
        {0x1p30L, 0x1p16383L, true}}},
      {"tanl", xl::tanl, refTan,
       {{0x1p-80L, 0x1p-10L, true}, {0x1p-10L, 4.0L, true}, {4.0L, 0x1p30L, true}, {0x1p29L, 0x1p31L, true},
        {0x1p30L, 0x1p16383L, true}}},
      {"sinhl", xl::sinhl, refSinh,
       {{0x1p-80L, 0x1p-5L, true}, {0x1p-5L, 0.5L, true}, {0.5L, 27.0L, true}, {26.0L, 11357.2L, true}}},
      {"coshl", xl::coshl, refCosh,
       {{0x1p-80L, 0x1p-5L, true}, {0x1p-5L, 0.5L, true}, {0.5L, 27.0L, true}, {26.0L, 11357.2L, true}}},
      {"tanhl", xl::tanhl, refTanh,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 0.5L, true}, {0.5L, 32.0L, true}, {32.0L, 50.0L, true}}},
      {"asinl", xl::asinl, refAsin,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 0.5L, true}, {0.5L, 1.0L, true}, {1.0L - 0x1p-20L, 1.0L, true},
        {0x1p-16445L, 0x1p-16382L, true}}},
      {"acosl", xl::acosl, refAcos,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 0.5L, true}, {0.5L, 1.0L, true}, {1.0L - 0x1p-20L, 1.0L, true}}},
      {"atanl", xl::atanl, refAtan,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 1.0L, true}, {1.0L, 2048.0L, true}, {2048.0L, 0x1p66L, true},
        {0x1p66L, 0x1p16383L, true}, {0x1p-16445L, 0x1p-16382L, true}}},
      {"asinhl", xl::asinhl, refAsinh,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 0.5L, true}, {0.5L, 32.0L, true}, {32.0L, 0x1p40L, true},
        {0x1p40L, 0x1p16383L, true}, {0x1p-16445L, 0x1p-16382L, true}}},
      {"acoshl", xl::acoshl, refAcosh,
       {{1.0L, 1.0L + 0x1p-9L, false}, {1.0L + 0x1p-9L, 1.25L, false}, {1.25L, 32.0L, false},
        {32.0L, 0x1p40L, false}, {0x1p40L, 0x1p16383L, false}, {1.0L + 0x1p-60L, 1.0L + 0x1p-30L, false}}},
      {"atanhl", xl::atanhl, refAtanh,
       {{0x1p-80L, 0x1p-7L, true}, {0x1p-7L, 0.25L, true}, {0.25L, 1.0L, true}, {1.0L - 0x1p-30L, 1.0L, true},
        {0x1p-16445L, 0x1p-16382L, true}}},
  };
  return t;
}

// Values either side of a limit: v (1 +- k 2^-63) for small k.
std::vector<long double> around(long double v) {
  // Seven values, with k = 0 giving v itself. Around 1.0 the upper ones are adjacent numbers;
  // below 1.0 the spacing halves, so k = -1 lands two units down.
  std::vector<long double> out;
  for (int k = -3; k <= 3; ++k) out.push_back(v + v * static_cast<long double>(k) * 0x1p-63L);
  return out;
}

TEST(VmExtended, UnaryRoutinesWithinTheAimInEveryBand) {
  // The fixed seed makes a failure repeatable. One generator serves all rows in turn, so adding or
  // moving a row or range changes the samples of those after it.
  wyq::test::Rng rng(0x5eed0001);
  // Band limits of the routines (the exponent bands and the keys).
  const long double limits[] = {0x1p-75L, 0x1p-67L, 0x1p-38L, 0x1p-26L, 0x1p-25L, 0x1p-19L, 0x1p-18L,
                                0x1p-17L, 0x1p-14L, 0x1p-12L, 0x1p-11L, 0x1p-10L, 0x1p-7L,  0x1p-5L,
                                0x1p-4L,  0.5L,     0.96875L,  1.0625L,  1.0L,     26.166L,  32.0L,
                                64.0L,    0x1p17L,  0x1p30L,   4.6998L,  0.785398163397448L,
                                // the inverse functions' limits
                                0.25L,    1.25L,    1.0L + 0x1p-9L, 2048.0L, 0x1p11L, 0x1p18L, 0x1p32L,
                                0x1p34L,  0x1p38L,  0x1p65L,   1.0L - 0x1p-9L};
  for (const Unary& u : unaries()) {
    double worst = 0.0;
    long double worstX = 0;
    auto check = [&](long double x) {
      const __float128 ref = u.ref(static_cast<__float128>(x));
      // Quad has the same exponent range as x87, so the oracle also overflows where the routine
      // does: expl at 2^17 is skipped here. At -2^17 the oracle is zero instead, and relErr then
      // demands an exact zero.
      if (isinfq(ref) || isnanq(ref)) return;  // outside the domain: the special-value rows
      const double e = relErr(u.f(x), ref);
      // Only the worst case is kept and asserted once after the loops, so a bad routine gives one
      // failure with its argument and not thousands.
      if (e > worst) {
        worst = e;
        worstX = x;
      }
    };
    for (const Range& r : u.ranges)
      for (int i = 0; i < 4000; ++i) check(draw(rng, r.lo, r.hi, r.both));
    for (long double l : limits)
      for (long double x : around(l)) {
        // These two have no real result for negative arguments, so only the positive side is
        // tried. For the others both signs are passed and check drops those outside the domain,
        // such as a negative argument of acoshl.
        if (u.f == xl::logl || u.f == xl::sqrtl) {
          check(x);
        } else {
          check(x);
          check(-x);
        }
      }
    // An error of exactly zero is replaced by 1e-300, since its logarithm would be minus infinity.
    // %La prints the argument in full, so it can be reproduced; the double in the failure message
    // cannot hold all 64 bits.
    std::printf("%-7s max relative error 2^%.1f at %La\n", u.name, std::log2(worst > 0 ? worst : 1e-300),
                worstX);
    EXPECT_LE(worst, kAim) << u.name << " at " << static_cast<double>(worstX);
  }
}

TEST(VmExtended, ArctangentOfTwoArgumentsWithinTheAim) {
  wyq::test::Rng rng(0x5eed0002);
  double worst = 0.0;
  long double wy = 0, wx = 0;
  auto check = [&](long double y, long double x) {
    const double e = relErr(xl::atan2l(y, x), atan2q(static_cast<__float128>(y), static_cast<__float128>(x)));
    if (e > worst) {
      worst = e;
      wy = y;
      wx = x;
    }
  };
  // Ratios within the table's reach, 13 to 75 exponents apart, beyond 75, and huge and tiny operands
  // (the rescaling by 2^+-8192).
  const long double ratios[][2] = {{0x1p-12L, 0x1p12L}, {0x1p-75L, 0x1p-13L}, {0x1p13L, 0x1p75L},
                                   {0x1p-200L, 0x1p-76L}, {0x1p76L, 0x1p200L}};
  // The scale moves both operands together while the ratio stays in its band. At 2^-16400 x is
  // itself subnormal, and at 2^16000 it is near the top of the range.
  const long double scales[] = {1.0L, 0x1p-16400L, 0x1p-9000L, 0x1p9000L, 0x1p16000L};
  for (auto& q : ratios)
    for (long double s : scales)
      for (int i = 0; i < 1500; ++i) {
        const long double x = draw(rng, s, 2.0L * s, true);
        const long double ratio = draw(rng, q[0], q[1], true);
        // The product may be rounded without harm, because the routine and the oracle both receive
        // this same y.
        const long double y = x * ratio;
        // With x near 2^-16400 a ratio such as 2^-100 underflows to zero, and the pair would no
        // longer test the intended ratio.
        if (y == 0 || std::isinf(y)) continue;
        check(y, x);
      }
  // For j = 64 the three calls have y/x at 0.5, at 64.5/128 = 0.50390625, and at -128/64.5, where
  // |y| exceeds |x| and y is negative.
  for (int j = 0; j <= 128; ++j) {  // the table's nodes and their midpoints
    check(static_cast<long double>(j), 128.0L);
    check(static_cast<long double>(j) + 0.5L, 128.0L);
    check(-128.0L, static_cast<long double>(j) + 0.5L);
  }
  std::printf("atan2l  max relative error 2^%.1f at (%La, %La)\n", std::log2(worst > 0 ? worst : 1e-300), wy, wx);
  EXPECT_LE(worst, kAim);
}

TEST(VmExtended, CombinedRoutinesAgreeWithTheSingleOnes) {
  wyq::test::Rng rng(0x5eed0003);
  for (int i = 0; i < 3000; ++i) {
    // Odd rounds go up to 2^40, past the reduction switch at 2^30 and far past the overflow of
    // sinhl; even rounds stay below 40, where both hyperbolic results are finite.
    const long double x = draw(rng, 0x1p-80L, (i & 1) ? 0x1p40L : 40.0L, true);
    long double s, c;
    xl::sincosl(x, &s, &c);
    // The comparison is bit for bit, not within a tolerance: a change to a single routine must be
    // matched in the combined one, and the reverse. The same s and c are then reused for the
    // hyperbolic pair.
    EXPECT_TRUE(bitsOf(s) == bitsOf(xl::sinl(x)) && bitsOf(c) == bitsOf(xl::cosl(x))) << static_cast<double>(x);
    xl::sinhcoshl(x, &s, &c);
    EXPECT_TRUE(bitsOf(s) == bitsOf(xl::sinhl(x)) && bitsOf(c) == bitsOf(xl::coshl(x))) << static_cast<double>(x);
  }
}

TEST(VmExtended, ReductionModuloQuarterPi) {
  wyq::test::Rng rng(0x5eed0004);
  const __float128 pio4 = acosq(-1) / 4;
  for (int i = 0; i < 3000; ++i) {
    // A third of the arguments each from below 2^30, up to 2^64 and up to 2^200, so both sides of
    // the reduction switch are covered.
    const long double x = draw(rng, 1.0L, (i % 3 == 0) ? 0x1p30L : (i % 3 == 1) ? 0x1p64L : 0x1p200L, false);
    for (int parity = 0; parity < 2; ++parity) {
      double out[2];
      const int32_t n = xl::reducePi04l(x, parity, out);
      // The returned count is N + parity with N = floor(x 4/pi), which is not always the multiple
      // k that was subtracted. For x = 1, N is 1: parity 0 returns 1 but uses k = 2 and leaves r =
      // -0.5708, while parity 1 returns 2 but uses k = 1 and leaves r = 0.2146.
      const int32_t floorN = n - parity;
      // k of the wanted parity from {N, N + 1}; r = x - k pi/4 (x beyond the quad's reach of an exact
      // product is checked through sin and cos below)
      const int32_t k = ((floorN & 1) == parity) ? floorN : floorN + 1;
      EXPECT_EQ(k & 1, parity);
      const long double r = static_cast<long double>(out[0]) + out[1];
      // As k is N or N + 1, r is at most pi/4 = 0.7854 in magnitude; 0.786 leaves a little room
      // for rounding.
      EXPECT_LE(std::fabs(static_cast<double>(r)), 0.786) << static_cast<double>(x);
      // sin(x) = sin(k pi/4 + r) for the low three bits of k, to 2^-60 of r
      const __float128 angle = (k & 7) * pio4 + static_cast<__float128>(out[0]) + out[1];
      // The tolerance shrinks with r, so the remainder must keep its relative accuracy when x lies
      // close to a multiple of pi/4. For r = 2^-20 the sines may differ by 2^-80 at most.
      EXPECT_LE(fabsq(sinq(angle) - sinq(static_cast<__float128>(x))), 0x1p-60 * fabsq(static_cast<__float128>(r)))
          << static_cast<double>(x) << " parity " << parity;
    }
  }
  // Below 2^30 the count is floor(x 4/pi) exactly.
  for (long double x : {1.0L, 100.0L, 12345.678L, 0x1p29L + 0.5L}) {
    double out[2];
    EXPECT_EQ(xl::reducePi04l(x, 0, out), static_cast<int32_t>(floorq(static_cast<__float128>(x) / pio4)));
  }
}

// ---- special arguments ----------------------------------------------------------------------------------

const long double kInf = __builtin_infl();
// Quiet NaNs with different payloads and signs. Neither equals the default NaN, so a routine that
// replaces its input with that one is caught.
const long double kQNaN = fromBits(0x7FFF, 0xC000000000000123ull);
const long double kNegNaN = fromBits(0xFFFF, 0xC000000000000456ull);
// The braces follow the field order of Bits, significand first, whereas fromBits takes se first.
const Bits kDefaultNaN = {0xC000000000000000ull, 0xFFFF};

// The call sits in the initialiser, so got already holds the routine's result when the table is
// complete; the loop after it only compares.
struct Special {
  const char* what;
  long double got;
  long double want;
};

// The expected multiples of pi share one significand and differ in the exponent: 0x4000 gives pi
// for acosl(-1), 0x3FFF gives pi/2 for asinl(1), 0x3FFE gives pi/4 for atan2l of two infinities. A
// minus sign before fromBits only flips the sign bit.
TEST(VmExtended, SpecialArguments) {
  const Special rows[] = {
      {"fabsl(-0)", xl::fabsl(-0.0L), 0.0L},
      {"fabsl(-inf)", xl::fabsl(-kInf), kInf},
      {"fabsl(-NaN) clears only the sign", xl::fabsl(kNegNaN), fromBits(0x7FFF, 0xC000000000000456ull)},
      {"sabs(-0.5f)", xl::sabs(-0.5f), 0.5L},
      {"dabs(-2)", xl::dabs(-2.0), 2.0L},
      {"sqrtl(-0)", xl::sqrtl(-0.0L), -0.0L},
      {"sqrtl(+inf)", xl::sqrtl(kInf), kInf},
      {"sqrtl(2^-1074)", xl::sqrtl(0x1p-1074L), 0x1p-537L},
      {"sqrtl(2^-16444)", xl::sqrtl(0x1p-16444L), 0x1p-8222L},
      {"sqrtl(9)", xl::sqrtl(9.0L), 3.0L},
      {"sqrtl(NaN)", xl::sqrtl(kQNaN), kQNaN},
      {"expl(+0)", xl::expl(0.0L), 1.0L},
      {"expl(-0)", xl::expl(-0.0L), 1.0L},
      {"expl(11356.53)", xl::expl(11356.53L), kInf},
      {"expl(-11400.2)", xl::expl(-11400.2L), 0.0L},
      {"expl(-inf)", xl::expl(-kInf), 0.0L},
      {"expl(+inf)", xl::expl(kInf), kInf},
      {"expl(NaN)", xl::expl(kQNaN), kQNaN},
      {"expl(2^-80)", xl::expl(0x1p-80L), 1.0L},
      {"logl(1)", xl::logl(1.0L), 0.0L},
      {"logl(+0)", xl::logl(0.0L), -kInf},
      {"logl(-0)", xl::logl(-0.0L), -kInf},
      {"logl(+inf)", xl::logl(kInf), kInf},
      {"log1pl(-1)", xl::log1pl(-1.0L), -kInf},
      {"log1pl(-0)", xl::log1pl(-0.0L), -0.0L},
      {"log1pl(+inf)", xl::log1pl(kInf), kInf},
      {"sinl(-0)", xl::sinl(-0.0L), -0.0L},
      {"cosl(-0)", xl::cosl(-0.0L), 1.0L},
      {"cosl(2^-80)", xl::cosl(0x1p-80L), 1.0L},
      {"tanl(-0)", xl::tanl(-0.0L), -0.0L},
      {"sinl(2^-80)", xl::sinl(0x1p-80L), 0x1p-80L},
      {"tanhl(40)", xl::tanhl(40.0L), 1.0L},
      {"tanhl(+inf)", xl::tanhl(kInf), 1.0L},
      {"tanhl(-inf)", xl::tanhl(-kInf), -1.0L},
      {"tanhl(-0)", xl::tanhl(-0.0L), -0.0L},
      {"sinhl(-inf)", xl::sinhl(-kInf), -kInf},
      {"sinhl(-0)", xl::sinhl(-0.0L), -0.0L},
      {"coshl(-inf)", xl::coshl(-kInf), kInf},
      {"coshl(0)", xl::coshl(0.0L), 1.0L},
      {"sinhl(11357.3)", xl::sinhl(11357.3L), kInf},
      {"sinhl(-11357.3)", xl::sinhl(-11357.3L), -kInf},
      {"coshl(-11357.3)", xl::coshl(-11357.3L), kInf},
      {"atan2l(+0, -0)", xl::atan2l(0.0L, -0.0L), fromBits(0x4000, 0xC90FDAA22168C235ull)},
      {"atan2l(-0, +0)", xl::atan2l(-0.0L, 0.0L), -0.0L},
      {"atan2l(-0, -1)", xl::atan2l(-0.0L, -1.0L), -fromBits(0x4000, 0xC90FDAA22168C235ull)},
      {"atan2l(+inf, -inf)", xl::atan2l(kInf, -kInf), fromBits(0x4000, 0x96CBE3F9990E91A8ull)},
      {"atan2l(-inf, +inf)", xl::atan2l(-kInf, kInf), -fromBits(0x3FFE, 0xC90FDAA22168C235ull)},
      {"atan2l(1, +0)", xl::atan2l(1.0L, 0.0L), fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"atan2l(-1, +inf)", xl::atan2l(-1.0L, kInf), -0.0L},
      {"atan2l(1, -inf)", xl::atan2l(1.0L, -kInf), fromBits(0x4000, 0xC90FDAA22168C235ull)},
      {"asinl(1)", xl::asinl(1.0L), fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"asinl(-1)", xl::asinl(-1.0L), -fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"asinl(-0)", xl::asinl(-0.0L), -0.0L},
      {"acosl(-1)", xl::acosl(-1.0L), fromBits(0x4000, 0xC90FDAA22168C235ull)},
      {"acosl(1)", xl::acosl(1.0L), 0.0L},
      {"acosl(-0)", xl::acosl(-0.0L), fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"atanl(-0)", xl::atanl(-0.0L), -0.0L},
      {"atanl(+inf)", xl::atanl(kInf), fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"atanl(-2^70)", xl::atanl(-0x1p70L), -fromBits(0x3FFF, 0xC90FDAA22168C235ull)},
      {"asinhl(-inf)", xl::asinhl(-kInf), -kInf},
      {"asinhl(-0)", xl::asinhl(-0.0L), -0.0L},
      {"asinhl(2^-80)", xl::asinhl(0x1p-80L), 0x1p-80L},
      {"acoshl(1)", xl::acoshl(1.0L), 0.0L},
      {"acoshl(+inf)", xl::acoshl(kInf), kInf},
      {"atanhl(1)", xl::atanhl(1.0L), kInf},
      {"atanhl(-1)", xl::atanhl(-1.0L), -kInf},
      {"atanhl(-0)", xl::atanhl(-0.0L), -0.0L},
  };
  // Comparing bits makes the signed zero rows meaningful: sinl(-0) returning +0 would pass with ==
  // but fails here.
  for (const Special& r : rows) EXPECT_TRUE(bitsOf(r.got) == bitsOf(r.want)) << r.what << ": got " << r.got;

  // Invalid arguments give the default NaN (negative, quiet, no payload).
  const long double invalid[] = {xl::sqrtl(-1.0L), xl::sqrtl(-kInf), xl::logl(-1.0L), xl::logl(-kInf),
                                 xl::log1pl(-2.0L), xl::log1pl(-kInf), xl::sinl(kInf), xl::cosl(-kInf),
                                 xl::tanl(kInf), xl::asinl(1.5L), xl::asinl(-kInf), xl::acosl(-1.0000001L),
                                 xl::acosl(kInf), xl::acoshl(0.5L), xl::acoshl(-kInf), xl::acoshl(-0.0L),
                                 xl::atanhl(-1.5L), xl::atanhl(kInf)};
  for (long double v : invalid) EXPECT_TRUE(bitsOf(v) == kDefaultNaN) << v;
  long double s, c;
  // Both outputs must be set to the default NaN, since no angle is defined at infinity. The
  // hyperbolic pair has limits there, so the next call expects -inf and +inf.
  xl::sincosl(-kInf, &s, &c);
  EXPECT_TRUE(bitsOf(s) == kDefaultNaN && bitsOf(c) == kDefaultNaN);
  xl::sinhcoshl(-kInf, &s, &c);
  EXPECT_TRUE(bitsOf(s) == bitsOf(-kInf) && bitsOf(c) == bitsOf(kInf));
  // Here and for atan2l below only the NaN class is asserted, while the single routines must also
  // keep sign and payload.
  xl::sinhcoshl(kNegNaN, &s, &c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));

  // NaNs pass through (quieted) with their sign and payload.
  long double (*const unary[])(long double) = {xl::expl,  xl::logl,  xl::log1pl, xl::sinl,   xl::cosl,
                                                 xl::tanl,  xl::sinhl, xl::coshl,  xl::tanhl,  xl::asinl,
                                                 xl::acosl, xl::atanl, xl::asinhl, xl::acoshl, xl::atanhl};
  for (auto f : unary) {
    EXPECT_TRUE(bitsOf(f(kQNaN)) == bitsOf(kQNaN));
    EXPECT_TRUE(bitsOf(f(kNegNaN)) == bitsOf(kNegNaN));
  }
  EXPECT_TRUE(std::isnan(xl::atan2l(kQNaN, 1.0L)) && std::isnan(xl::atan2l(1.0L, kNegNaN)));

  // A subnormal result of the exponential is within half a unit of its grid (one rounding).
  const __float128 ref = expq(static_cast<__float128>(-11399.0L));
  const long double got = xl::expl(-11399.0L);
  // A field of 0 means a positive sign and the lowest exponent, so the result really is in the
  // subnormal range and the next check covers the intended path.
  EXPECT_EQ(bitsOf(got).se, 0);
  // 2^-16446 is half of the grid step, and the factor 1.0001 leaves a margin at the exact halfway
  // point.
  EXPECT_LE(fabsq(static_cast<__float128>(got) - ref), ldexpq(1, -16446) * static_cast<__float128>(1.0001));
  // The range limits: finite just inside.
  EXPECT_TRUE(std::isfinite(xl::expl(11356.5L)));
  // The true value is just above 2^-16445, so it must not be flushed to zero; the table above
  // expects zero only further down, at -11400.2.
  EXPECT_GT(xl::expl(-11398.8L), 0.0L);
}

}  // namespace
