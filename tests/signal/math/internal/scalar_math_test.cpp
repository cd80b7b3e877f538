// Scalar math helpers against a quadruple-precision oracle (random arguments over each helper's range,
// arguments close to multiples of pi/2 up to the largest doubles, the ends of the exponent's range), the
// documented worked values, the power function's special-value table, and the floating-point control
// state around every call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

extern "C" {
#include <quadmath.h>
}

#include "signal/math/log_lanes.h"
#include "signal/math/scalar_math.h"
#include "simd/simd.h"

using namespace wyq::WYQ_CODE;

namespace {

using Q = __float128;
// Pi is derived in quad precision because M_PI holds only 53 bits, and its error multiplied by a
// large k would swamp the remainders checked below.
const Q kPiQ = 4 * atanq(Q(1));

// Copies the representation with memcpy, so -0 and +0 compare as different values and NaN payloads
// become visible.
uint64_t bits(double x) {
  uint64_t b;
  memcpy(&b, &x, 8);
  return b;
}
// Inverse of bits: fromBits(1) is 2^-1074, the smallest subnormal, and fromBits(bits(x) - 1) is
// the neighbour of a positive x toward zero.
double fromBits(uint64_t b) {
  double x;
  memcpy(&x, &b, 8);
  return x;
}
uint32_t bitsF(float x) {
  uint32_t b;
  memcpy(&b, &x, 4);
  return b;
}

// Error of got in units of the last place of the exact value (subnormal spacing below 2^-1022).
double ulpError(double got, Q exact) {
  // A NaN matches only a NaN. Any mismatch of kind returns 1e30, which exceeds every bound in use
  // and so survives the maximum the callers take.
  if (std::isnan(got) || isnanq(exact)) return std::isnan(got) && isnanq(exact) ? 0.0 : 1e30;
  if (std::isinf(got) || isinfq(exact)) {
    // An infinite result is right only where the exact value lies beyond DBL_MAX with the same
    // sign; quad precision can hold such values as finite numbers. A finite result against an
    // infinite oracle also fails.
    if (isinfq(exact) || fabsq(exact) > Q(DBL_MAX)) return std::isinf(got) && (got > 0) == (exact > 0) ? 0.0 : 1e30;
    return 1e30;
  }
  int e;
  frexpq(exact, &e);
  // frexpq returns a mantissa in [0.5, 1), so e - 1 is the binary exponent. For exact = 1.0, e is
  // 1 and the unit is 2^-52; the clamp at -1022 makes the smallest unit 2^-1074. An exact zero
  // gives e = 0 and is measured in units of 2^-53.
  const int ulpExp = (e - 1 < -1022 ? -1022 : e - 1) - 52;
  return static_cast<double>(fabsq(Q(got) - exact) / ldexpq(Q(1), ulpExp));
}

// The same measure with 23 fraction bits and the least normal exponent -126, so the smallest unit
// is 2^-149.
double ulpErrorF(float got, Q exact) {
  if (std::isinf(got)) return fabsq(exact) > Q(FLT_MAX) && (got > 0) == (exact > 0) ? 0.0 : 1e30;
  int e;
  frexpq(exact, &e);
  const int ulpExp = (e - 1 < -126 ? -126 : e - 1) - 23;
  return static_cast<double>(fabsq(Q(got) - exact) / ldexpq(Q(1), ulpExp));
}

// Bit equality keeps the zeros apart, so a row wanting -0 fails on +0; NaNs match whatever their
// sign and payload.
bool same(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

// x87 control word and the control part of MXCSR (the flags may change).
struct FpControl {
  uint16_t x87;
  uint32_t mxcsr;
  // The mask ~0x3f drops the six sticky exception flags of MXCSR and keeps masks, rounding and the
  // flush bits. Without it every inexact operation would look like a change of control state.
  static FpControl read() {
    FpControl c;
    __asm__ volatile("fnstcw %0" : "=m"(c.x87));
    c.mxcsr = __builtin_ia32_stmxcsr() & ~0x3fu;
    return c;
  }
  bool operator==(const FpControl& o) const { return x87 == o.x87 && mxcsr == o.mxcsr; }
};
// Changes the word for the whole thread, so a test that loads another one has to load 0x037f again
// before it ends.
void loadX87(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// One generator with a fixed seed serves all tests, so a full run is repeatable. Its state carries
// over from test to test: running one test alone, or adding a draw to an earlier one, changes the
// arguments that later draws produce.
std::mt19937_64& rng() {
  static std::mt19937_64 g(20240611);
  return g;
}
// Uniform in [lo, hi), or log-uniform in magnitude when both ends share a sign and span decades.
double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng()); }
// Both ends must be positive. Each decade is equally likely: between 1e-3 and 1e17 a draw falls
// into any one of the 20 decades with probability 1/20. Rounding in log and exp can put a draw
// slightly outside the ends.
double logUniform(double lo, double hi) {
  return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng()));
}
double randomSign(double v) { return (rng()() & 1) ? -v : v; }

// ---------------------------------------------------------------------------------------------------

TEST(ScalarMath, WorkedValues) {
  const double sub = fromBits(1), nan = std::nan("");
  // The calls run while the table is being built; the loop below only compares. The row for fabs
  // of a NaN folds its bit comparison into 1.0 or 0.0, since same() would accept any NaN. The rows
  // at 2^51 + 0.5 sit where doubles are 0.5 apart, the last binade that still has fractions.
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"floor -0", wyqsFloorOne(-0.0), -0.0},
      {"floor -0.5", wyqsFloorOne(-0.5), -1.0},
      {"floor 2^51+0.5", wyqsFloorOne(0x1p51 + 0.5), 0x1p51},
      {"floor -(2^51+0.5)", wyqsFloorOne(-(0x1p51 + 0.5)), -(0x1p51 + 1)},
      {"floor 2^52+1", wyqsFloorOne(0x1p52 + 1), 0x1p52 + 1},
      {"floor -subnormal", wyqsFloorOne(-sub), -1.0},
      {"floor +subnormal", wyqsFloorOne(sub), 0.0},
      {"floor -inf", wyqsFloorOne(-INFINITY), -INFINITY},
      {"ceil -0.5", wyqsCeilOne(-0.5), -0.0},
      {"ceil +0", wyqsCeilOne(0.0), 0.0},
      {"ceil +subnormal", wyqsCeilOne(sub), 1.0},
      {"ceil 2^51+0.5", wyqsCeilOne(0x1p51 + 0.5), 0x1p51 + 1},
      {"ceil -(2^51+0.5)", wyqsCeilOne(-(0x1p51 + 0.5)), -0x1p51},
      {"sqrt -0", wyqsSqrtOne(-0.0), -0.0},
      {"sqrt -1", wyqsSqrtOne(-1.0), nan},
      {"sqrt -inf", wyqsSqrtOne(-INFINITY), nan},
      {"sqrt +inf", wyqsSqrtOne(INFINITY), INFINITY},
      {"sqrt 2", wyqsSqrtOne(2.0), 0x1.6a09e667f3bcdp+0},
      {"exp 1e-17", wyqsExpOne(1e-17), 1.0},
      {"exp -inf", wyqsExpOne(-INFINITY), 0.0},
      {"exp +inf", wyqsExpOne(INFINITY), INFINITY},
      {"exp 710", wyqsExpOne(710.0), INFINITY},
      {"exp -746", wyqsExpOne(-746.0), 0.0},
      {"exp -2000", wyqsExpOne(-2000.0), 0.0},
      {"exp 1", wyqsExpOne(1.0), 0x1.5bf0a8b145769p+1},
      {"log 1", wyqsLogOne(1.0), 0.0},
      {"log +0", wyqsLogOne(0.0), -INFINITY},
      {"log -0", wyqsLogOne(-0.0), -INFINITY},
      {"log -1", wyqsLogOne(-1.0), nan},
      {"log -inf", wyqsLogOne(-INFINITY), nan},
      {"log +inf", wyqsLogOne(INFINITY), INFINITY},
      {"log 2^-1074", wyqsLogOne(sub), -744.4400719213812},
      {"fabs -nan", bits(wyqsFabsOne(fromBits(0xfff8000000001234ull))) == 0x7ff8000000001234ull ? 1.0 : 0.0, 1.0},
      {"sin +0", wyqsSinOne(0.0), 0.0},
      {"sin -0", wyqsSinOne(-0.0), -0.0},
      {"cos 0", wyqsCosOne(0.0), 1.0},
      {"sin +inf", wyqsSinOne(INFINITY), nan},
      {"cos nan", wyqsCosOne(nan), nan},
      {"tan +inf", wyqsTanOne(INFINITY), nan},
      {"tan -inf", wyqsTanOne(-INFINITY), nan},
      {"tan nan", wyqsTanOne(nan), nan},
      {"tan -0", wyqsTanOne(-0.0), -0.0},
      {"atan2(+0,+0)", wyqsAtan2One(0.0, 0.0), 0.0},
      {"atan2(-0,+0)", wyqsAtan2One(-0.0, 0.0), -0.0},
      {"atan2(+0,-0)", wyqsAtan2One(0.0, -0.0), M_PI},
      {"atan2(-0,-1)", wyqsAtan2One(-0.0, -1.0), -M_PI},
      {"atan2(1,0)", wyqsAtan2One(1.0, 0.0), M_PI_2},
      {"atan2(+inf,-inf)", wyqsAtan2One(INFINITY, -INFINITY), 3 * M_PI_4},
      {"atan2(-inf,+inf)", wyqsAtan2One(-INFINITY, INFINITY), -M_PI_4},
      {"atan2(inf,3)", wyqsAtan2One(INFINITY, 3.0), M_PI_2},
      {"atan2(2,-inf)", wyqsAtan2One(2.0, -INFINITY), M_PI},
      {"atan2(-2,+inf)", wyqsAtan2One(-2.0, INFINITY), -0.0},
      {"atan2(nan,1)", wyqsAtan2One(nan, 1.0), nan},
      {"atan2(1,nan)", wyqsAtan2One(1.0, nan), nan},
      {"atan2(1e-300,1e300)", wyqsAtan2One(1e-300, 1e300), 0.0},
      {"atan2(1e-300,-1e300)", wyqsAtan2One(1e-300, -1e300), M_PI},
      {"atan2(1e300,1e-300)", wyqsAtan2One(1e300, 1e-300), M_PI_2},
      {"atan2(3,3)", wyqsAtan2One(3.0, 3.0), M_PI_4},
      {"atan2(-3,-3)", wyqsAtan2One(-3.0, -3.0), -3 * M_PI_4},
      {"atan2(sub,sub)", wyqsAtan2One(sub, sub), M_PI_4},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(c.got, c.want)) << c.what << ": " << c.got << " want " << c.want;

  // ln(DBL_MAX) is about 709.78, so 709 must stay finite while 710 in the table overflows.
  EXPECT_TRUE(std::isfinite(wyqsExpOne(709.0)));
  const double e740 = wyqsExpOne(-740.0);
  // e^-740 is about 4.2e-322, between 2^-1074 and DBL_MIN: the result has to be a subnormal, not a
  // value flushed to zero.
  EXPECT_TRUE(e740 > 0 && e740 < DBL_MIN);

  // 8388607.5 is 2^23 - 0.5, the largest float with a fraction. These rows are compared by their
  // bits alone, so the NaN case stands separately after the loop.
  struct CaseF {
    const char* what;
    float got, want;
  } fcases[] = {
      {"floorF -1.5", wyqsFloorOneF(-1.5f), -2.0f},
      {"floorF -0", wyqsFloorOneF(-0.0f), -0.0f},
      {"floorF 8388607.5", wyqsFloorOneF(8388607.5f), 8388607.0f},
      {"floorF -8388607.5", wyqsFloorOneF(-8388607.5f), -8388608.0f},
      {"floorF -subnormal", wyqsFloorOneF(-1e-45f), -1.0f},
      {"sqrtF -0", wyqsSqrtOneF(-0.0f), -0.0f},
      {"expF -inf", wyqsExpOneF(-INFINITY), 0.0f},
      {"expF 89", wyqsExpOneF(89.0f), INFINITY},
      {"expF 0", wyqsExpOneF(0.0f), 1.0f},
  };
  for (const CaseF& c : fcases) EXPECT_EQ(bitsF(c.got), bitsF(c.want)) << c.what << ": " << c.got;
  EXPECT_TRUE(std::isfinite(wyqsExpOneF(88.0f)));
  // e^-100 is about 3.7e-44, below FLT_MIN (1.2e-38) but above the least float subnormal
  // (1.4e-45).
  const float e100 = wyqsExpOneF(-100.0f);
  EXPECT_TRUE(e100 > 0 && e100 < FLT_MIN);
  EXPECT_TRUE(std::isnan(wyqsSqrtOneF(-1.0f)));
}

// Floor and ceiling are exact in every rounding mode: against the quad-precision ones.
TEST(ScalarMath, FloorCeilExactInEveryRoundingMode) {
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  std::vector<double> xs;
  // The range runs past 2^52, about 4.5e15, so it also draws doubles that have no fraction and
  // must come back unchanged.
  for (int i = 0; i < 4000; ++i) xs.push_back(randomSign(logUniform(1e-3, 1e17)));
  for (double v : {0.5, 1.0, 1.5, 2.5, 0x1p52 - 0.5, 0x1p51 - 0.25, 0x1p52 - 1.0}) {
    xs.push_back(v);
    xs.push_back(-v);
  }
  for (int mode : modes) {
    std::fesetround(mode);
    for (double x : xs) {
      const double f = wyqsFloorOne(x), c = wyqsCeilOne(x);
      // The narrowing to float obeys the rounding mode in force, so xf can differ between modes.
      // The oracle below starts from xf, not x, and is not affected by that.
      const float xf = static_cast<float>(x), ff = wyqsFloorOneF(xf);
      // Only the helpers run under the tested mode; the oracle and its conversion to double need
      // round to nearest. As the mode is reset before the assertions, a failing one also returns
      // from the test with the default mode in place.
      std::fesetround(FE_TONEAREST);
      ASSERT_TRUE(same(f, static_cast<double>(floorq(Q(x))))) << "floor " << x << " mode " << mode;
      // For x in (-1, 0) the ceiling must be -0: at x = -0.5 the oracle's value equals 0 and x <
      // 0, so -0.0 is demanded whatever sign the oracle's zero has.
      ASSERT_TRUE(same(c, static_cast<double>(ceilq(Q(x))) == 0 && x < 0 ? -0.0 : static_cast<double>(ceilq(Q(x)))))
          << "ceil " << x << " mode " << mode;
      ASSERT_EQ(ff, static_cast<float>(floorq(Q(xf)))) << "floorF " << xf << " mode " << mode;
      std::fesetround(mode);
    }
  }
  // Each inner pass ends by setting the tested mode again, so the default has to be restored here
  // for the tests that follow.
  std::fesetround(FE_TONEAREST);
}

// With logScale set, lo and hi are positive magnitudes and the sign is drawn at random; otherwise
// the range is plain and may span zero.
struct Range {
  double lo, hi;
  bool logScale;
};

template <class F, class O>
double maxError(F f, O oracle, std::initializer_list<Range> ranges, int perRange, double* worstArg) {
  // Only a strictly larger error replaces the worst one, so the first argument reaching the
  // maximum is kept, and *worstArg stays untouched if every error is 0.
  double worst = 0;
  for (const Range& r : ranges)
    for (int i = 0; i < perRange; ++i) {
      const double x = r.logScale ? randomSign(logUniform(r.lo, r.hi)) : uniform(r.lo, r.hi);
      const double e = ulpError(f(x), oracle(x));
      if (e > worst) {
        worst = e;
        *worstArg = x;
      }
    }
  return worst;
}

TEST(ScalarMath, AccuracyOneArgument) {
  double arg = 0;
  struct Row {
    const char* name;
    double err, bound;
  };
  std::vector<Row> rows;
  // Logarithmic ranges draw negative arguments too, hence fabs in both the function and its
  // oracle. A bound of 0.5 means that each result must be correctly rounded.
  rows.push_back({"sqrt", maxError([](double x) { return wyqsSqrtOne(std::fabs(x)); },
                                   [](double x) { return sqrtq(fabsq(Q(x))); },
                                   {{1e-320, 1e308, true}}, 3000, &arg), 0.5});
  // The last range yields almost only subnormal results. At -745.2 the exact value is about 0.47
  // of 2^-1074, so the right answer 0 already scores 0.47, close to the bound.
  rows.push_back({"exp", maxError(wyqsExpOne, [](double x) { return expq(Q(x)); },
                                  {{-745.2, 709.8, false}, {1e-17, 30, true}, {-745.2, -708, false}}, 6000, &arg),
                  0.52});
  // Two ranges crowd around 1, where the logarithm passes through zero and its unit in the last
  // place shrinks with it, so an absolute error that is harmless elsewhere would show.
  rows.push_back({"log", maxError([](double x) { return wyqsLogOne(std::fabs(x)); },
                                  [](double x) { return logq(fabsq(Q(x))); },
                                  {{1e-323, 1e308, true}, {0.9, 1.1, false}, {0.999999, 1.000001, false}}, 5000, &arg),
                  0.8});
  // From 1e-300 to 1e300 fewer than one logarithmic draw in a hundred falls between 1 and 90112
  // (about 5 of 600 decades). The uniform ranges supply the ordinary arguments that the first one
  // hardly reaches.
  rows.push_back({"sin", maxError(wyqsSinOne, [](double x) { return sinq(Q(x)); },
                                  {{1e-300, 1e300, true}, {-90112, 90112, false}, {-10, 10, false}}, 5000, &arg),
                  0.8});
  rows.push_back({"cos", maxError(wyqsCosOne, [](double x) { return cosq(Q(x)); },
                                  {{1e-300, 1e300, true}, {-90112, 90112, false}, {-10, 10, false}}, 5000, &arg),
                  0.8});
  rows.push_back({"tan", maxError(wyqsTanOne, [](double x) { return tanq(Q(x)); },
                                  {{1e-300, 1e300, true}, {-12800, 12800, false}, {-4, 4, false}}, 8000, &arg),
                  1.0});
  for (const Row& r : rows) EXPECT_LE(r.err, r.bound) << r.name;

  double worstF = 0;
  for (int i = 0; i < 20000; ++i) {
    // The ends reach slightly past the finite range: e^-104 is just under half of the least float
    // subnormal and rounds to 0, and e^89 exceeds FLT_MAX, which ulpErrorF accepts only as
    // +infinity.
    const float x = static_cast<float>(uniform(-104, 89));
    worstF = std::max(worstF, ulpErrorF(wyqsExpOneF(x), expq(Q(x))));
    const float s = static_cast<float>(logUniform(1e-44, 3e38));
    worstF = std::max(worstF, ulpErrorF(wyqsSqrtOneF(s), sqrtq(Q(s))) * 1.0);
  }
  EXPECT_LE(worstF, 0.51);
}

// The batch forms must give each argument the one-call bits, whichever lanes of a register it shares:
// arguments near the core's range ends (tiny, 90112), off-core ones (huge, NaN, infinities, zeros) mixed
// into registers of in-range ones, at every length up to a few registers and several offsets.
TEST(ScalarMath, SinCosManyMatchOneCall) {
  // The pool mixes three kinds: [0, pi/4], the whole ±90112 range, and magnitudes from 1e-80 to
  // 1e5, which cross both the tiny limit near 2^-252 and the upper one.
  std::vector<double> pool;
  for (int i = 0; i < 600; ++i) pool.push_back(uniform(0, 0.7853981633974483));
  for (int i = 0; i < 300; ++i) pool.push_back(uniform(-90112, 90112));
  for (int i = 0; i < 100; ++i) pool.push_back(randomSign(logUniform(1e-80, 1e5)));
  // Both limits appear with their neighbours: the double just below 2^-252, and
  // 0x40f5ffffffffffff, which is the one just below 90112.
  const double edges[] = {0x1p-252, fromBits(bits(0x1p-252) - 1), 90111.99, 90112.0, fromBits(0x40f5ffffffffffffull),
                          1e300, 5e-324, 0.0, -0.0, INFINITY, -INFINITY, NAN, 0.7853981633974483, 3.14159};
  // Inserting at random positions, not appending, places each edge value among ordinary neighbours
  // in a register. The 14 edges go in four times, with random signs, and bring the pool to 1056
  // elements.
  for (int rep = 0; rep < 4; ++rep)
    for (double e : edges) pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(rng()() % pool.size()), randomSign(e));
  std::vector<double> out(pool.size() + 8);
  for (int cosine = 0; cosine < 2; ++cosine)
    for (int64_t off = 0; off < 4; ++off)
      for (int64_t n = 1; n <= 131; n += (n < 20 ? 1 : 7)) {
        // The starts are 0, 97, 194 and 291, which are 0, 1, 2 and 3 modulo 4, so input and output
        // both move through the alignments of a four-lane register. The modulus leaves at least
        // 131 readable elements after any start.
        const double* x = pool.data() + off * 97 % (pool.size() - 131);
        // No sine or cosine can be -7, so the element just after the output shows a write past n.
        // Refilling before each call keeps the results of a longer earlier one from hiding it.
        std::fill(out.begin(), out.end(), -7.0);
        (cosine ? wyqsCosMany : wyqsSinMany)(x, out.data() + off, n);
        for (int64_t i = 0; i < n; ++i)
          ASSERT_TRUE(same(out[off + i], cosine ? wyqsCosOne(x[i]) : wyqsSinOne(x[i])))
              << (cosine ? "cos " : "sin ") << x[i] << " n=" << n;
        EXPECT_EQ(out[off + n], -7.0);
      }
  // The pair form: both outputs the one-call bits, neither written past n.
  std::vector<double> sine(pool.size() + 8), cosine(pool.size() + 8);
  for (int64_t off = 0; off < 4; ++off)
    for (int64_t n = 1; n <= 131; n += (n < 20 ? 1 : 7)) {
      const double* x = pool.data() + off * 97 % (pool.size() - 131);
      // Both arrays are refilled, since an overrun in either output has to show by itself.
      std::fill(sine.begin(), sine.end(), -7.0);
      std::fill(cosine.begin(), cosine.end(), -7.0);
      wyqsSinCosMany(x, sine.data() + off, cosine.data() + off, n);
      for (int64_t i = 0; i < n; ++i) {
        ASSERT_TRUE(same(sine[off + i], wyqsSinOne(x[i]))) << "pair sin " << x[i] << " n=" << n;
        ASSERT_TRUE(same(cosine[off + i], wyqsCosOne(x[i]))) << "pair cos " << x[i] << " n=" << n;
      }
      EXPECT_EQ(sine[off + n], -7.0);
      EXPECT_EQ(cosine[off + n], -7.0);
    }
  // Registers whose lanes share one table row (sorted runs, as the FFT's sine tables pass them) and
  // registers where one lane, at any position, leaves the row its neighbours share.
  {
    std::vector<double> runs;
    // 1025 ascending points in steps of 2 pi / 8192 cover [0, pi/4]; at i = 1024 the argument is
    // pi/4.
    for (int i = 0; i <= 1024; ++i) runs.push_back(i * (2 * 3.141592653589793 / 8192));
    for (int i = 0; i < 64; ++i) runs.push_back(-1000.0 - i * 1e-4);
    // Eight groups of eight: in group 3, for example, element 3 is 0.6 while the others lie
    // between 0.01 and 0.017, so a shortcut taken for a shared row has to notice one stray lane in
    // any place.
    for (int lane = 0; lane < 8; ++lane)
      for (int i = 0; i < 8; ++i) runs.push_back(i == lane ? 0.3 + 0.1 * lane : 0.01 + 1e-3 * i);
    std::vector<double> rs(runs.size()), rc(runs.size());
    // Starting 0 to 3 elements later regroups the same values into other registers and lanes.
    for (int64_t off = 0; off < 4; ++off) {
      const int64_t n = static_cast<int64_t>(runs.size()) - off;
      wyqsSinCosMany(runs.data() + off, rs.data(), rc.data(), n);
      for (int64_t i = 0; i < n; ++i) {
        ASSERT_TRUE(same(rs[i], wyqsSinOne(runs[off + i]))) << "run sin " << runs[off + i];
        ASSERT_TRUE(same(rc[i], wyqsCosOne(runs[off + i]))) << "run cos " << runs[off + i];
      }
    }
  }
  // In place, the whole pool (every edge among in-range neighbours).
  for (int cosine = 0; cosine < 2; ++cosine) {
    // The call overwrites its input, so it works on a copy and the pool remains as the source of
    // the expected values.
    std::vector<double> v = pool;
    (cosine ? wyqsCosMany : wyqsSinMany)(v.data(), v.data(), static_cast<int64_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
      ASSERT_TRUE(same(v[i], cosine ? wyqsCosOne(pool[i]) : wyqsSinOne(pool[i]))) << pool[i];
  }
}

// The logarithm's lanes must give each positive normal argument the one-call bits, whichever lanes of a
// register it shares, at every width the build has: the whole exponent range, the noise's (0, 1), the
// ends of the normal range, powers of two, and mantissas at the ends of [1, 2) and next to every table
// row's edge.
template <class V>
void checkLogLanes(const std::vector<double>& pool) {
  constexpr int kW = sizeof(V) / sizeof(double);
  // Running through all kW starting offsets puts each element into every lane, apart from a few
  // near the ends of the pool, where no full register fits.
  for (size_t off = 0; off < kW; ++off)
    for (size_t i = off; i + kW <= pool.size(); i += kW) {
      V v;
      // memcpy loads from any address; with an odd offset the data is not aligned to the vector's
      // size.
      memcpy(&v, pool.data() + i, sizeof v);
      const V y = log_lanes::logLanes(v);
      // Plain bit equality suffices because the pool holds only positive normal arguments, whose
      // logarithms are never NaN.
      for (int l = 0; l < kW; ++l)
        ASSERT_EQ(bits(y[l]), bits(wyqsLogOne(pool[i + l]))) << pool[i + l] << " lanes " << kW;
    }
}
TEST(ScalarMath, LogLanesMatchOneCall) {
  std::vector<double> pool;
  // Many: a table row chosen otherwise (a rounding of the estimate moved) changes about one result in 10^4.
  for (int i = 0; i < 50000; ++i) pool.push_back(logUniform(DBL_MIN, DBL_MAX));
  // uniform can return 0, which the lanes do not take; adding DBL_MIN makes that draw normal and
  // vanishes in rounding for draws of ordinary size.
  for (int i = 0; i < 150000; ++i) pool.push_back(uniform(0.0, 1.0) + DBL_MIN);
  for (int i = 0; i < 500; ++i) pool.push_back(1.0 + uniform(-1e-3, 1e-3));
  for (double e : {DBL_MIN, DBL_MAX, 1.0, 0.5, 2.0, 0x1p-1000, 0x1p1000, fromBits(bits(1.0) - 1),
                   fromBits(bits(1.0) + 1), fromBits(bits(2.0) - 1), 4.656612873077e-10 * 4.656612873077e-10})
    pool.push_back(e);
  // One step of d is 2^29 units of the last place, so 1 + j/256 moves by 2^-23. A negative d wraps
  // in uint64_t and the addition then subtracts. The factor 2^-7 is exact and leaves the mantissa,
  // and so the distance to the row's edge, as it was.
  for (int j = 0; j <= 256; ++j)
    for (int d = -2; d <= 2; ++d)
      pool.push_back(fromBits(bits(1.0 + j / 256.0) + (static_cast<uint64_t>(int64_t{d}) << 29)) * 0x1p-7);
  // Shuffling puts very different magnitudes into one register; in the order of insertion
  // neighbouring lanes would mostly come from the same group.
  std::shuffle(pool.begin(), pool.end(), rng());
  checkLogLanes<simd::Vec<double, 16>>(pool);
  if constexpr (simd::kFloatBytes == 32) checkLogLanes<simd::Vec<double, 32>>(pool);
}

TEST(ScalarMath, AccuracyAtan2AndPow) {
  double worstA = 0, worstP = 0;
  for (int i = 0; i < 20000; ++i) {
    // Over some 600 decades y/x is mostly huge or tiny and the angle lies next to an axis. The
    // second pair, both within ±4, fills in the angles between.
    const double y = randomSign(logUniform(1e-310, 1e308)), x = randomSign(logUniform(1e-310, 1e308));
    worstA = std::max(worstA, ulpError(wyqsAtan2One(y, x), atan2q(Q(y), Q(x))));
    const double y2 = randomSign(uniform(0.0, 4.0)), x2 = randomSign(uniform(0.0, 4.0));
    worstA = std::max(worstA, ulpError(wyqsAtan2One(y2, x2), atan2q(Q(y2), Q(x2))));
    // pow over bases of the whole range with exponents that keep the result near the double range.
    const double b = logUniform(1e-320, 1e308);
    // Keeps |e log2 b| within 1100: for b = 8 the exponent stays within about ±367. Results thus
    // reach from 2^-1100 to 2^1100 and pass both overflow at 2^1024 and the subnormal end at
    // 2^-1074.
    const double lim = 1100.0 / std::fabs(std::log2(b));
    const double e = uniform(-lim, lim);
    worstP = std::max(worstP, ulpError(wyqsPowOne(b, e), powq(Q(b), Q(e))));
    // Bases close to 1 with large exponents: y*log2 x magnifies the error of the logarithm.
    const double b1 = 1.0 + randomSign(logUniform(1e-15, 0.07));
    // For b1 = 1.001, log2 is about 0.00144 and the exponent may reach about 693,000, which
    // multiplies any absolute error in the logarithm by that much.
    const double lim1 = 1000.0 / std::fabs(std::log2(b1));
    const double e1 = uniform(-lim1, lim1);
    worstP = std::max(worstP, ulpError(wyqsPowOne(b1, e1), powq(Q(b1), Q(e1))));
    // Negative bases with integral exponents.
    const double nb = -uniform(0.0, 3.0);
    // floor makes the exponent integral, so the result is real and its sign follows the exponent's
    // parity. 3^600 is about 2^951 and still finite, while bases near 0 do overflow or underflow.
    const double ie = std::floor(uniform(-600, 600));
    worstP = std::max(worstP, ulpError(wyqsPowOne(nb, ie), powq(Q(nb), Q(ie))));
  }
  EXPECT_LE(worstA, 1.0);
  EXPECT_LE(worstP, 0.52);
}

// Arguments that are doubles next to multiples of pi/2 (and pi/4): the reduction must be exact.
TEST(ScalarMath, ArgumentsNearMultiplesOfHalfPi) {
  std::vector<double> xs;
  const Q halfPi = kPiQ / 2;
  for (int i = 0; i < 3000; ++i) {
    const double k = std::floor(logUniform(1, 1e300));
    // The product is rounded from quad precision to the nearest double. For k = 1 this is
    // 1.5707963267948966, about 6.1e-17 below pi/2, so its cosine consists entirely of what is
    // left after the leading digits cancel.
    const double x = static_cast<double>(Q(k) * halfPi);
    xs.push_back(x);
    xs.push_back(std::nextafter(x, 0.0));
    xs.push_back(-std::nextafter(x, INFINITY));
  }
  // The step 7 is odd, so k alternates in parity and the arguments come near zeros of the sine and
  // of the cosine in turn. The last ones, near 94,000, lie beyond 90112.
  for (double k = 1; k < 60000; k += 7) xs.push_back(static_cast<double>(Q(k) * halfPi));
  // The double closest to a multiple of pi/2, and the ends of the ranges of the core paths.
  xs.push_back(0x1.6ac5b262ca1ffp+849);
  xs.push_back(1e22);
  xs.push_back(1e300);
  xs.push_back(DBL_MAX);
  xs.push_back(1.5707963267948966);
  for (double v : {90112.0, 12800.0, 0x1p30, 0x1p21, 0x1p17})
    for (int d = -3; d <= 3; ++d) xs.push_back(v + d * std::nextafter(v, INFINITY) - d * v);
  double ws = 0, wc = 0, wt = 0, argS = 0, argC = 0, argT = 0;
  for (double x : xs) {
    const double es = ulpError(wyqsSinOne(x), sinq(Q(x)));
    const double ec = ulpError(wyqsCosOne(x), cosq(Q(x)));
    const double et = ulpError(wyqsTanOne(x), tanq(Q(x)));
    // Each function keeps its own worst argument; the messages print it in hexadecimal floating
    // point, which identifies the double exactly.
    if (es > ws) ws = es, argS = x;
    if (ec > wc) wc = ec, argC = x;
    if (et > wt) wt = et, argT = x;
  }
  // The limits equal those for random arguments: closeness to a zero or a pole earns no extra
  // allowance.
  EXPECT_LE(ws, 0.8) << std::hexfloat << argS;
  EXPECT_LE(wc, 0.8) << std::hexfloat << argC;
  EXPECT_LE(wt, 1.0) << std::hexfloat << argT;
  // The tangent next to the pole: large, finite, its sign given by the side.
  EXPECT_GT(wyqsTanOne(1.5707963267948966), 1e16);
  // This next double lies about 1.6e-16 above pi/2, so the tangent has jumped to about -6.2e15.
  EXPECT_LT(wyqsTanOne(1.5707963267948968), -1e15);
}

// The joint sine and cosine give each function's own bits: both signs over the whole range (the tiny,
// core and huge-argument paths and their edges), signed zeros, subnormals, infinities and NaN.
TEST(ScalarMath, SinCosOneMatchesTheSingleFunctions) {
  std::vector<double> xs = {0.0, -0.0, 0x1p-1074, -0x1p-1022, 0x1p-252, 0x1.fffffffffffffp-253, 1.0, 30.0 * M_PI / 180,
                            DBL_MAX, INFINITY, -INFINITY, NAN};
  for (int i = 0; i < 4000; ++i) {
    const double x = logUniform(1e-300, 1e300);
    xs.push_back(x);
    xs.push_back(-x);
  }
  // Each limit is tried with three consecutive doubles: its predecessor, itself and its successor.
  for (double v : {90112.0, 0x1p17, 0x1.fffffffffffffp16})
    for (double x = std::nextafter(v, 0.0), k = 0; k < 3; ++k, x = std::nextafter(x, INFINITY)) xs.push_back(x);
  for (double x : xs) {
    double s = 0, c = 0;
    wyqsSinCosOne(x, &s, &c);
    // Bits are compared instead of using same(), so for infinities and NaN even the NaN's sign and
    // payload must agree with the single function.
    EXPECT_EQ(bits(s), bits(wyqsSinOne(x))) << std::hexfloat << x;
    EXPECT_EQ(bits(c), bits(wyqsCosOne(x))) << std::hexfloat << x;
  }
}

TEST(ScalarMath, HugeArgumentModesAndReduction) {
  const double x = 1e22;
  double out[2] = {-7.0, -7.0};
  // The mode is a bit mask: 1 asks for the cosine in out[0], 2 for the sine in out[1], 3 for both.
  // The -7 in the other slot must survive, since a result that was not asked for may not be
  // written.
  ownsSinCosHuge(x, out, 1);
  EXPECT_EQ(out[1], -7.0);
  EXPECT_EQ(out[0], wyqsCosOne(x));
  out[0] = out[1] = -7.0;
  ownsSinCosHuge(x, out, 2);
  EXPECT_EQ(out[0], -7.0);
  EXPECT_EQ(out[1], wyqsSinOne(x));
  ownsSinCosHuge(x, out, 3);
  EXPECT_EQ(out[0], wyqsCosOne(x));
  EXPECT_EQ(out[1], wyqsSinOne(x));
  out[0] = out[1] = -7.0;
  // Here the slots are the other way round: bit 1 writes the cotangent to out[1] and bit 2 the
  // tangent to out[0].
  ownsTanCotHuge(x, out, 1);
  EXPECT_EQ(out[0], -7.0);
  EXPECT_LE(ulpError(out[1], 1 / tanq(Q(x))), 1.0);
  ownsTanCotHuge(x, out, 2);
  EXPECT_EQ(out[0], wyqsTanOne(x));
  // sin(1e22) and cos(1e300), correctly rounded.
  EXPECT_EQ(wyqsSinOne(1e22), static_cast<double>(sinq(Q(1e22))));  // -0.8522008497671888
  EXPECT_EQ(wyqsCosOne(1e300), static_cast<double>(cosq(Q(1e300))));

  // ownsReducePi on both sides of 2^30: x - k*pi/4 with k + a even and the remainder within pi/4.
  for (double v : {0x1p30 - 1, 0x1p30, 0x1p30 + 2, 1e9, 12345.678, 1e22, 0x1.6ac5b262ca1ffp+849})
    for (int a : {0, 1}) {
      double o[2];
      const int n = ownsReducePi(v, a, o);
      // The remainder is a pair of doubles; adding them in quad precision keeps the low part,
      // which a sum in double would round away.
      const Q r = Q(o[0]) + Q(o[1]);
      const Q quarter = kPiQ / 4;
      EXPECT_LE(fabsq(r), quarter * Q(1.0000001)) << v;
      // x = k*pi/4 + r with k = n - a or n - a + 1 and k + a even; n is exact modulo 8.
      const int k = ((n - a + (n & 1)) % 8 + 8) % 8;
      // Adding n & 1 rounds n up to even, so with a = 1 both n = 5 and n = 6 give k = 5. The + 8
      // before the second % 8 brings a negative remainder back into 0..7: n = 0 with a = 1 gives
      // 7.
      EXPECT_EQ((k + a) % 2, 0);
      const Q rebuilt = Q(k) * quarter + r;
      // k is known only modulo 8, so whole turns are missing and rebuilt cannot be compared with v
      // itself. Sine and cosine are both needed, as the sine alone cannot tell an angle from pi
      // minus it.
      EXPECT_LE(static_cast<double>(fabsq(sinq(rebuilt) - sinq(Q(v)))), 1e-18) << v << " a " << a;
      EXPECT_LE(static_cast<double>(fabsq(cosq(rebuilt) - cosq(Q(v)))), 1e-18) << v << " a " << a;
    }
}

TEST(ScalarMath, PowSpecialValues) {
  const double inf = INFINITY, nan = std::nan(""), sub = fromBits(3);
  // For negative bases and -0 the parity of y decides the sign: (-0)^-3 is -inf but (-0)^-2 is
  // +inf. 2^53 and 2^53 + 2 are both even integers, so -2 raised to them overflows to +inf. A
  // finite negative base with a fractional exponent gives NaN.
  struct Case {
    double x, y, want;
  } cases[] = {
      {nan, 0.0, 1.0},      {nan, -0.0, 1.0},     {3.0, 0.0, 1.0},      {nan, 2.0, nan},
      {1.0, nan, 1.0},      {1.0, inf, 1.0},      {1.0, -inf, 1.0},     {2.0, nan, nan},
      {-1.0, nan, nan},     {0.0, 3.0, 0.0},      {-0.0, 3.0, -0.0},    {-0.0, -3.0, -inf},
      {0.0, -3.0, inf},     {-0.0, 2.0, 0.0},     {-0.0, -2.0, inf},    {0.0, inf, 0.0},
      {0.0, -inf, inf},     {-0.0, 0.5, 0.0},     {-0.0, -0.5, inf},    {inf, 0.5, inf},
      {inf, -0.5, 0.0},     {-inf, 3.0, -inf},    {-inf, -3.0, -0.0},   {-inf, 2.5, inf},
      {-inf, -2.5, 0.0},    {-inf, 2.0, inf},     {-1.0, inf, 1.0},     {-1.0, -inf, 1.0},
      {0.5, inf, 0.0},      {0.5, -inf, inf},     {-0.5, inf, 0.0},     {2.0, inf, inf},
      {2.0, -inf, 0.0},     {-2.0, -inf, 0.0},    {-2.0, 0.5, nan},     {-2.0, 3.0, -8.0},
      {-2.0, 2.0, 4.0},     {-2.0, 0x1p53, inf},  {-2.0, 0x1p53 + 2, inf}, {-0.5, 0x1p53, 0.0},
      {1.0000001, 1e300, inf}, {2.0, -1074.0, fromBits(1)}, {2.0, -1080.0, 0.0}, {2.0, 1024.0, inf},
      {2.0, 1023.0, 0x1p1023}, {2.0, -1022.0, 0x1p-1022}, {sub, 1.0, sub},  {-sub, 1.0, -sub},
      {4.0, 0.5, 2.0},      {-3.0, 3.0, -27.0},   {10.0, -2.0, 0.01},   {0.5, -1075.0, inf},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same(wyqsPowOne(c.x, c.y), c.want)) << "pow(" << c.x << ", " << c.y << ") = " << wyqsPowOne(c.x, c.y);
  for (int i = 0; i < 200; ++i) {  // x^1 = x for every subnormal
    // The mask keeps the 52 fraction bits and clears sign and exponent, so each draw is a positive
    // subnormal or zero.
    const double s = fromBits(rng()() & 0x000fffffffffffffull);
    EXPECT_TRUE(same(wyqsPowOne(s, 1.0), s));
    EXPECT_TRUE(same(wyqsPowOne(-s, 1.0), -s));
  }
}

// The ends of the exponent's and logarithm's ranges, where the results overflow, become subnormal or
// underflow: against the oracle, which rounds subnormals once.
TEST(ScalarMath, ExpLogRangeEdges) {
  // These values crowd around ln(DBL_MAX), about 709.7827, ln(DBL_MIN), about -708.3964,
  // ln(2^-1075), about -745.1332, where results round to 0, and ln(2^-1074), about -744.4401.
  std::vector<double> xs = {709.782712893384, 709.7827128933840, 709.78271289338409, 709.7827128933841,
                            -708.3964185322641, -708.39641853226408, -745.1332191019411, -745.13321910194122,
                            -744.44007192138126, -1074 * 0.6931471805599453, 709.0, -709.0, -720.0, -740.0};
  for (int i = 0; i < 3000; ++i) {
    xs.push_back(uniform(-745.2, -705.0));
    xs.push_back(uniform(705.0, 709.8));
  }
  double worst = 0, at = 0;
  for (double x : xs) {
    const double e = ulpError(wyqsExpOne(x), expq(Q(x)));
    if (e > worst) worst = e, at = x;
  }
  EXPECT_LE(worst, 0.52) << std::hexfloat << at;
  double worstL = 0;
  for (double x : {DBL_MAX, DBL_MIN, fromBits(1), fromBits(0x000fffffffffffffull), std::nextafter(1.0, 0.0),
                   std::nextafter(1.0, 2.0), 2.0, 0.5})
    worstL = std::max(worstL, ulpError(wyqsLogOne(x), logq(Q(x))));
  EXPECT_LE(worstL, 0.8);
  double worstF = 0;
  // About 14,000 steps cross the float range: at -103.97 the exact value is just over half of the
  // least subnormal and rounds up to it, and the last steps pass ln(FLT_MAX), about 88.72.
  for (float x = -103.97f; x < 88.73f; x += 0.0137f) worstF = std::max(worstF, ulpErrorF(wyqsExpOneF(x), expq(Q(x))));
  EXPECT_LE(worstF, 0.51);
}

// The helpers change no control state: not the caller's x87 word (whatever its precision) nor MXCSR.
TEST(ScalarMath, FloatingPointControlUnchanged) {
  const double args[] = {0.0, 1e-300, 0.7, 3.0, 700.0, 709.7, -740.0, -1000.0, 1e5, 12800.5, 90113.0, 1e9, 1e22,
                         1e300, INFINITY, std::nan("")};
  // In order: 64-bit, 53-bit and 24-bit precision with rounding to nearest, then 64-bit precision
  // with rounding toward zero.
  const uint16_t words[] = {0x037f, 0x027f, 0x007f, 0x0f7f};
  for (uint16_t w : words) {
    loadX87(w);
    const FpControl before = FpControl::read();
    for (double x : args) {
      // Writing to a volatile keeps the calls from being dropped as unused.
      volatile double sink = 0;
      sink = wyqsExpOne(x) + wyqsExpOne(-x) + wyqsLogOne(x) + wyqsSqrtOne(x) + wyqsFloorOne(x) + wyqsCeilOne(x);
      sink = wyqsSinOne(x) + wyqsCosOne(x) + wyqsTanOne(x) + wyqsAtan2One(x, 1.0) + wyqsPowOne(x, 0.5);
      sink = wyqsExpOneF(static_cast<float>(x)) + wyqsFloorOneF(static_cast<float>(x));
      double out[2];
      ownsSinCosHuge(x, out, 3);
      ownsTanCotHuge(x, out, 3);
      // Only finite arguments that are not negative are passed to the reduction, while the other
      // helpers also get infinity and NaN.
      if (x >= 0 && std::isfinite(x)) ownsReducePi(x, 1, out);
      (void)sink;
      ASSERT_TRUE(FpControl::read() == before) << "x87 word " << std::hex << w << " argument " << x;
    }
  }
  // The last word tried rounds toward zero, so the default has to be loaded again for the tests
  // that follow.
  loadX87(0x037f);
}

// The huge paths compute in extended precision whatever the caller's precision field holds.
TEST(ScalarMath, HugePathsIgnoreCallerPrecision) {
  const double xs[] = {1e5, 1e22, 0x1.6ac5b262ca1ffp+849};
  double ref[3][3];
  // The references are taken under the default word, then the same calls are repeated with 24-bit
  // precision. 1e5 is the smallest argument because it already exceeds 90112.
  for (int i = 0; i < 3; ++i) ref[i][0] = wyqsSinOne(xs[i]), ref[i][1] = wyqsCosOne(xs[i]), ref[i][2] = wyqsTanOne(xs[i]);
  loadX87(0x007f);  // 24-bit precision
  double got[3][3];
  for (int i = 0; i < 3; ++i) got[i][0] = wyqsSinOne(xs[i]), got[i][1] = wyqsCosOne(xs[i]), got[i][2] = wyqsTanOne(xs[i]);
  const double e = wyqsExpOne(-1000.0);
  // The default word returns before the comparisons, which ask for equality without tolerance: a
  // step computed at the caller's precision would show as a changed result.
  loadX87(0x037f);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(got[i][k], ref[i][k]) << i << " " << k;
  EXPECT_EQ(e, wyqsExpOne(-1000.0));
}

// Flags the special arguments raise through the operations that produce them.
TEST(ScalarMath, ExceptionFlags) {
  // The table holds function pointers, not results, so that each call runs between its own
  // clearing and testing of the flags.
  struct Case {
    const char* what;
    double (*f)(double);
    double x;
    int flag;
  } cases[] = {
      {"sqrt -1", wyqsSqrtOne, -1.0, FE_INVALID},   {"log 0", wyqsLogOne, 0.0, FE_DIVBYZERO},
      {"log -1", wyqsLogOne, -1.0, FE_INVALID},     {"exp 1000", wyqsExpOne, 1000.0, FE_OVERFLOW},
      {"exp -1000", wyqsExpOne, -1000.0, FE_UNDERFLOW}, {"exp 709.9", wyqsExpOne, 709.9, FE_OVERFLOW},
      {"exp -745.5", wyqsExpOne, -745.5, FE_UNDERFLOW}, {"sin inf", wyqsSinOne, INFINITY, FE_INVALID},
      {"tan inf", wyqsTanOne, INFINITY, FE_INVALID},
  };
  for (const Case& c : cases) {
    // Exception flags are sticky; without clearing, a flag raised by one row would satisfy a later
    // row that expects the same one.
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double r = c.f(c.x);
    (void)r;
    // Only the named flag is tested; others, such as inexact, may be set as well.
    EXPECT_TRUE(std::fetestexcept(c.flag)) << c.what;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  // The first call gives NaN and raises invalid, the second gives infinity and raises division by
  // zero. Adding a quiet NaN and an infinity raises nothing more, so both flags come from the
  // calls.
  volatile double r = wyqsPowOne(-2.0, 0.5) + wyqsPowOne(0.0, -3.0);
  (void)r;
  EXPECT_TRUE(std::fetestexcept(FE_INVALID));
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
