// The documented values of the elementwise image math, the warnings over rows, the check order, the 16u
// logarithm at every value and scale factor (with the rounding mode changed), the accuracy of the 32f
// exponent and logarithm, and the agreement of builds.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Runs f on a 1 x 1 image whose steps are one element, and returns what it stored. The status
// check lets warnings through and fails on negative codes, so the logarithm of zero can be tested
// here by its stored value. A call that writes nothing returns the initial 0.
template <class T, class F>
T one(F f, T x, int sf) {
  T d = 0;
  EXPECT_GE(f(&x, static_cast<int>(sizeof(T)), &d, static_cast<int>(sizeof(T)), Size2D{1, 1}, sf), 0);
  return d;
}

// One row of the 8u table. x is narrowed to Wyq8u before the call, so it has to lie in 0 to 255; a
// negative sf scales the result up by 2^-sf.
struct IntCase {
  const char* what;
  StatusCode (*f8)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D, int32_t);
  int x, sf, want;
};

// The rows sit on both sides of a rounding or saturation edge. Squares and roots take ties to
// even: sqrt(9)/2 = 1.5 gives 2, sqrt(25)/2 = 2.5 also gives 2, and sqrt(1)/2 = 0.5 gives 0. The
// exponent takes its tie upward: e^0/2 = 0.5 gives 1. For the logarithm, ln(149)/2 = 2.502 gives 3
// while ln(148)/2 = 2.499 gives 2.
TEST(ImageMathValues, Documented8u) {
  const IntCase cases[] = {
      {"Sqr 16 sf 0", wyqiSqr_8u_C1RSfs, 16, 0, 255},    {"Sqr 16 sf 1", wyqiSqr_8u_C1RSfs, 16, 1, 128},
      {"Sqr 255 sf 16", wyqiSqr_8u_C1RSfs, 255, 16, 1},  {"Sqr 255 sf 17", wyqiSqr_8u_C1RSfs, 255, 17, 0},
      {"Sqr 1 sf -8", wyqiSqr_8u_C1RSfs, 1, -8, 255},    {"Sqr 1 sf -7", wyqiSqr_8u_C1RSfs, 1, -7, 128},
      {"Sqrt 9 sf 1", wyqiSqrt_8u_C1RSfs, 9, 1, 2},      {"Sqrt 25 sf 1", wyqiSqrt_8u_C1RSfs, 25, 1, 2},
      {"Sqrt 1 sf 1", wyqiSqrt_8u_C1RSfs, 1, 1, 0},      {"Sqrt 3 sf 0", wyqiSqrt_8u_C1RSfs, 3, 0, 2},
      {"Sqrt 4 sf -7", wyqiSqrt_8u_C1RSfs, 4, -7, 255},  {"Sqrt 3 sf -7", wyqiSqrt_8u_C1RSfs, 3, -7, 222},
      {"Sqrt 255 sf 5", wyqiSqrt_8u_C1RSfs, 255, 5, 0},  {"Exp 0 sf 1", wyqiExp_8u_C1RSfs, 0, 1, 1},
      {"Exp 5 sf 0", wyqiExp_8u_C1RSfs, 5, 0, 148},      {"Exp 6 sf 0", wyqiExp_8u_C1RSfs, 6, 0, 255},
      {"Exp 0 sf -7", wyqiExp_8u_C1RSfs, 0, -7, 128},    {"Exp 1 sf -7", wyqiExp_8u_C1RSfs, 1, -7, 255},
      {"Exp 0 sf -8", wyqiExp_8u_C1RSfs, 0, -8, 255},    {"Exp 15 sf 20", wyqiExp_8u_C1RSfs, 15, 20, 3},
      {"Exp 6 sf 1", wyqiExp_8u_C1RSfs, 6, 1, 202},      {"Ln 18 sf -2", wyqiLn_8u_C1RSfs, 18, -2, 12},
      {"Ln 255 sf 0", wyqiLn_8u_C1RSfs, 255, 0, 6},      {"Ln 255 sf 4", wyqiLn_8u_C1RSfs, 255, 4, 0},
      {"Ln 149 sf 1", wyqiLn_8u_C1RSfs, 149, 1, 3},      {"Ln 148 sf 1", wyqiLn_8u_C1RSfs, 148, 1, 2},
  };
  for (const IntCase& c : cases) EXPECT_EQ(one<Wyq8u>(c.f8, static_cast<Wyq8u>(c.x), c.sf), c.want) << c.what;
}

TEST(ImageMathValues, Documented16Bit) {
  EXPECT_EQ(one<Wyq16s>(wyqiSqr_16s_C1RSfs, -3, 0), 9);
  // The square is 2^30, far above the 16s range, so it saturates.
  EXPECT_EQ(one<Wyq16s>(wyqiSqr_16s_C1RSfs, -32768, 0), 32767);
  // 9/2 = 4.5 and, on the next line, 25/2 = 12.5 are ties that go to the even neighbours 4 and 12.
  // Rounding half up would give 5 and 13.
  EXPECT_EQ(one<Wyq16s>(wyqiSqr_16s_C1RSfs, 3, 1), 4);
  EXPECT_EQ(one<Wyq16s>(wyqiSqr_16s_C1RSfs, 5, 1), 12);
  EXPECT_EQ(one<Wyq16u>(wyqiExp_16u_C1RSfs, 11, 0), 59874);
  // e^24 is about 2.6e10. Even divided by 2^16 it is still about 404000, so the result saturates
  // at each of these scale factors.
  for (int sf : {-15, 0, 1, 16}) EXPECT_EQ(one<Wyq16u>(wyqiExp_16u_C1RSfs, 24, sf), 65535) << sf;
  // e^0/4 = 0.25 goes down to 0, while e^0/2 = 0.5 on the next line goes up to 1.
  EXPECT_EQ(one<Wyq16u>(wyqiExp_16u_C1RSfs, 0, 2), 0);
  EXPECT_EQ(one<Wyq16u>(wyqiExp_16u_C1RSfs, 0, 1), 1);
  EXPECT_EQ(one<Wyq16s>(wyqiExp_16s_C1RSfs, -1, 0), 0);
  EXPECT_EQ(one<Wyq16s>(wyqiExp_16s_C1RSfs, 10, 0), 22026);
  EXPECT_EQ(one<Wyq16s>(wyqiExp_16s_C1RSfs, 11, 0), 32767);
  // e^7.5 is about 1808.04, so 1808 and 1809 are the neighbouring integers on either side of the
  // step from 7 to 8.
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 1809, 0), 8);
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 1808, 0), 7);
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 10, -1), 5);
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 43, -1), 8);
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 100, -1), 9);
  // ln(2) * 65536 = 45426.1 still fits in 16u; ln(3) * 65536 is about 71999 and saturates.
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 2, -16), 45426);
  EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, 3, -16), 65535);
  // Indexed by x. Entry 0 is the value stored for the logarithm of zero, whose warning one()
  // accepts; entry 1 is ln(1) = 0. At x = 7 the result is 63763.6, rounded up, and at x = 8 it
  // would be 68139, so it saturates.
  const int sf15[] = {0, 0, 22713, 35999, 45426, 52738, 58712, 63764, 65535};
  for (int x = 0; x <= 8; ++x) EXPECT_EQ(one<Wyq16u>(wyqiLn_16u_C1RSfs, static_cast<Wyq16u>(x), -15), sf15[x]) << x;
  EXPECT_EQ(one<Wyq16s>(wyqiLn_16s_C1RSfs, -5, 0), -32768);
}

TEST(ImageMathValues, AbsoluteValues) {
  // -32768 has no positive counterpart in 16 bits, so its absolute value saturates to 32767 and
  // equals that of -32767.
  const Wyq16s in16[] = {-32768, -32767, -1, 0, 32767}, want16[] = {32767, 32767, 1, 0, 32767};
  Wyq16s out16[5];
  ASSERT_EQ(wyqiAbs_16s_C1R(in16, 10, out16, 10, {5, 1}), StatusOk);
  EXPECT_EQ(0, std::memcmp(out16, want16, sizeof out16));
  // Bit patterns for -0, -infinity, -2.5, a negative quiet NaN, a positive signalling NaN and the
  // smallest negative subnormal. Just the sign bit may change: the NaN payloads stay, and the
  // signalling NaN must not become quiet. The result is compared as bytes because a NaN never
  // equals itself and -0 equals 0.
  const uint32_t in32[] = {0x80000000u, 0xFF800000u, 0xC0200000u, 0xFFC01234u, 0x7F801234u, 0x80000001u};
  const uint32_t want32[] = {0u, 0x7F800000u, 0x40200000u, 0x7FC01234u, 0x7F801234u, 1u};
  Wyq32f f[6];
  std::memcpy(f, in32, sizeof f);
  ASSERT_EQ(wyqiAbs_32f_C1IR(f, 24, {6, 1}), StatusOk);
  EXPECT_EQ(0, std::memcmp(f, want32, sizeof f));
}

TEST(ImageMathValues, SquareRootWarnings) {
  // Row 0 holds a negative element, row 1 none: the warning stays, every row is written.
  Wyq16s a[2][3] = {{4, -5, 9}, {16, 25, 36}}, d[2][3];
  ASSERT_EQ(wyqiSqrt_16s_C1RSfs(&a[0][0], 6, &d[0][0], 6, {3, 2}, 0), WarnSqrtNegative);
  const Wyq16s want[2][3] = {{2, 0, 3}, {4, 5, 6}};
  EXPECT_EQ(0, std::memcmp(d, want, sizeof d));
  Wyq32f f[3] = {-1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()}, g[3];
  // The width of 1 limits this call to -1. The next call starts at the second element, to show
  // that -0 and NaN raise no warning.
  ASSERT_EQ(wyqiSqrt_32f_C1R(f, 12, g, 12, {1, 1}), WarnSqrtNegative);
  EXPECT_TRUE(std::isnan(g[0]));
  ASSERT_EQ(wyqiSqrt_32f_C1R(f + 1, 8, g + 1, 8, {2, 1}), StatusOk);
  EXPECT_TRUE(std::signbit(g[1]) && g[1] == 0.0f);
  EXPECT_TRUE(std::isnan(g[2]));
  // Negative values only in alpha: no warning, alpha as it was.
  Wyq16s p[8] = {4, 9, 16, -1, 25, 36, 49, -7}, q[8] = {0, 0, 0, 111, 0, 0, 0, 222};
  // The expected alphas 111 and 222 are the destination's old values, not the source's -1 and -7,
  // so alpha is neither computed nor copied.
  ASSERT_EQ(wyqiSqrt_16s_AC4RSfs(p, 16, q, 16, {2, 1}, 0), StatusOk);
  const Wyq16s wq[8] = {2, 3, 4, 111, 5, 6, 7, 222};
  EXPECT_EQ(0, std::memcmp(q, wq, sizeof q));
  Wyq32f r[8] = {4, 9, 16, -1, 25, 36, 49, -7};
  // In place, the negative alphas are part of the same buffer. Taking their roots would raise the
  // warning and replace them with NaN.
  ASSERT_EQ(wyqiSqrt_32f_AC4IR(r, 32, {2, 1}), StatusOk);
  EXPECT_EQ(r[3], -1.0f);
  EXPECT_EQ(r[7], -7.0f);
}

TEST(ImageMathValues, LogarithmWarningsInRowOrder) {
  // 16s: the first non-positive element of the first row that has one decides.
  const Wyq16s zeroFirst[] = {3, 0, -5, 1}, negFirst[] = {3, -5, 0, 1};
  Wyq16s d[4];
  EXPECT_EQ(wyqiLn_16s_C1RSfs(zeroFirst, 8, d, 8, {4, 1}, 0), WarnLogZero);
  // Zero and negative elements store the same lowest value, so the status alone tells which came
  // first.
  EXPECT_EQ(d[1], -32768);
  EXPECT_EQ(d[2], -32768);
  EXPECT_EQ(wyqiLn_16s_C1RSfs(negFirst, 8, d, 8, {4, 1}, 0), WarnLogNegative);
  // Two rows: a negative in row 0 and a zero in row 1 gives row 0's warning.
  EXPECT_EQ(wyqiLn_16s_C1RSfs(negFirst, 4, d, 4, {2, 2}, 0), WarnLogNegative);
  // A clean first row and a zero in the second: the warning, both rows written.
  const Wyq8u a8[2][2] = {{3, 20}, {0, 150}};
  // Filled with 9, which is none of the expected results, so an element left unwritten would show.
  Wyq8u d8[2][2] = {{9, 9}, {9, 9}};
  EXPECT_EQ(wyqiLn_8u_C1RSfs(&a8[0][0], 2, &d8[0][0], 2, {2, 2}, 0), WarnLogZero);
  const Wyq8u w8[2][2] = {{1, 3}, {0, 5}};
  EXPECT_EQ(0, std::memcmp(d8, w8, sizeof d8));
  const Wyq16u a16[2][2] = {{3, 20}, {7, 0}};
  Wyq16u d16[2][2];
  EXPECT_EQ(wyqiLn_16u_C1RSfs(&a16[0][0], 4, &d16[0][0], 4, {2, 2}, -3), WarnLogZero);
  EXPECT_EQ(d16[1][0], 16);  // ln 7 * 8 = 15.57
  const Wyq32f f[2][2] = {{1.0f, 2.0f}, {-1.0f, 0.0f}};
  Wyq32f g[2][2];
  // Row 1 holds -1 before 0, yet the zero decides: in the 32f logarithm a zero outranks a negative
  // element within a row, unlike the 16s case above. The next call narrows the width to 1 but
  // keeps the step, so it sees 1 and -1 and reports the negative.
  EXPECT_EQ(wyqiLn_32f_C1R(&f[0][0], 8, &g[0][0], 8, {2, 2}), WarnLogZero);
  EXPECT_EQ(wyqiLn_32f_C1R(&f[0][0], 8, &g[0][0], 8, {1, 2}), WarnLogNegative);
}

TEST(ImageMathValues, ExponentKeepsTheFirstWarning) {
  // Row 0 overflows, row 1 does not: the overflow's warning is returned, not the last row's StatusOk.
  const Wyq32f f[2][2] = {{100.0f, 1.0f}, {0.0f, 1.0f}};
  Wyq32f g[2][2];
  // Row 0 is run alone to learn its warning, which then serves as the expected status for both
  // rows. e^100 is about 2.7e43, beyond the largest float. The check that the status is positive
  // matters, because with StatusOk the comparison would prove nothing.
  const StatusCode first = wyqiExp_32f_C1R(&f[0][0], 8, &g[0][0], 8, {2, 1});
  ASSERT_GT(first, 0);
  EXPECT_EQ(wyqiExp_32f_C1R(&f[0][0], 8, &g[0][0], 8, {2, 2}), first);
  EXPECT_TRUE(std::isinf(g[0][0]));
  EXPECT_EQ(g[1][0], 1.0f);
}

// The 32f exponent and logarithm within the lowest vector-math accuracy of the long double values.
TEST(ImageMathValues, FloatExponentAndLogarithmAccuracy) {
  std::vector<Wyq32f> x(4000), e(4000), l(4000);
  Rng r(5);
  for (auto& v : x) v = static_cast<float>((r.unit() - 0.5) * 160.0);
  ASSERT_GE(wyqiExp_32f_C1R(x.data(), 4000, e.data(), 4000, {1000, 4}), 0);
  // The inputs are overwritten with positive values for the logarithm, so the exponent's inputs
  // are lost here and have to be generated again below.
  for (auto& v : x) v = std::fabs(v) + 1e-3f;
  // 333 pixels of three channels give 999 results, which is where the loop below stops.
  ASSERT_EQ(wyqiLn_32f_C3R(x.data(), 12000, l.data(), 12000, {333, 1}), StatusOk);
  for (int i = 0; i < 999; ++i) {
    const long double wl = ::logl(x[i]);
    // The bound is relative, 8 * 2^-23 or about 9.5e-7. Near x = 1 the logarithm passes through
    // zero, so its magnitude is taken as at least 1e-3 there.
    EXPECT_LE(std::fabs(l[i] - wl), 8 * std::ldexp(1.0f, -23) * std::max<long double>(std::fabs(wl), 1e-3L)) << x[i];
  }
  std::vector<Wyq32f> x2(4000);
  // The same seed and formula rebuild the inputs that e was computed from.
  Rng r2(5);
  for (auto& v : x2) v = static_cast<float>((r2.unit() - 0.5) * 160.0);
  for (int i = 0; i < 4000; ++i) {
    const long double we = ::expl(x2[i]);
    // The relative bound fits normal floats; results that overflow or fall into the subnormals are
    // left out.
    if (we > 3e38L || we < 1.2e-38L) continue;
    EXPECT_LE(std::fabs(e[i] - we), 8 * std::ldexp(1.0f, -23) * we) << x2[i];
  }
}

// Short rows of the 32f logarithm, many rows of positive normal numbers and some holding a special value
// (0, -0, -1, NaN, +inf, -inf, a subnormal): the image, the status and the MXCSR left behind are those of
// the rows taken one call each, in order, whatever the caller's MXCSR holds (flags up, DAZ and FZ, directed
// rounding); apart, in place, and with the destination one row below the source (each row then reads what
// the row before it wrote).
TEST(ImageMathValues, LogarithmOfShortRowsAsRowByRow) {
  const float specials[] = {0.0f, -0.0f, -1.0f, NAN, INFINITY, -INFINITY, 0x1p-140f};
  // The default MXCSR; the default with its six exception flags already set; FZ and DAZ on; and
  // rounding toward zero with the invalid and inexact flags set. The exceptions stay masked in
  // each state, so the special values cannot trap.
  const unsigned states[] = {0x1F80u, 0x1F80u | 0x3Fu, 0x9FC0u, 0x7F80u | 0x21u};
  struct {
    int ch, w, h;
  } const shapes[] = {{1, 1, 3}, {1, 7, 40}, {1, 64, 64}, {3, 21, 30}, {1, 170, 9}, {3, 170, 4}, {1, 512, 3}, {1, 513, 2}};
  enum { Apart, InPlace, Below };
  using Fn = StatusCode (*)(const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D);
  using FnI = StatusCode (*)(Wyq32f*, int32_t, Size2D);
  // Kept so that the caller's state can be put back before the checks of each round.
  const unsigned entry = _mm_getcsr();
  Rng r(11);
  for (const auto& sh : shapes)
    for (int layout : {Apart, InPlace, Below})
      for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(testing::Message() << sh.ch << " x " << sh.w << " x " << sh.h << " layout " << layout << " round " << round);
        const Fn f = sh.ch == 1 ? wyqiLn_32f_C1R : wyqiLn_32f_C3R;
        const FnI fi = sh.ch == 1 ? wyqiLn_32f_C1IR : wyqiLn_32f_C3IR;
        // Three spare elements follow each row. They hold data too and are part of the final
        // comparison, so a write past a row's end is noticed.
        const int elems = sh.w * sh.ch, stride = elems + 3, step = 4 * stride;
        // Apart needs sh.h source rows and as many destination rows; Below needs sh.h + 1. One
        // size serves the three layouts.
        std::vector<Wyq32f> buf(static_cast<size_t>(stride) * (2 * sh.h + 1));
        // A factor from 1 to 2 times a power from 2^-30 to 2^29 gives positive normal values, so
        // plain rows raise no warning.
        for (auto& v : buf) v = static_cast<float>(std::ldexp(1.0 + r.unit(), static_cast<int>(r.below(60)) - 30));
        // Round 0 keeps every row plain; later rounds put specials into some rows.
        for (int y = 0; round > 0 && y < 2 * sh.h; ++y)
          if (r.below(4) == 0) buf[static_cast<size_t>(y) * stride + r.below(elems)] = specials[r.below(7)];
        // Copied before either run, because InPlace and Below overwrite their own source.
        std::vector<Wyq32f> ref = buf;
        const size_t dOff = layout == Apart ? static_cast<size_t>(stride) * sh.h : layout == Below ? stride : 0;
        const unsigned state = states[round % 4];
        // Processes rows rows starting at row from. With Below, the output of row y is the input
        // of row y + 1, so the single call over the image must give what strictly ordered rows
        // give.
        auto run = [&](Wyq32f* p, int rows, int from) {
          Wyq32f* a = p + static_cast<size_t>(from) * stride;
          const Size2D roi{sh.w, rows};
          return layout == InPlace ? fi(a, step, roi) : f(a, step, a + dOff, step, roi);
        };
        _mm_setcsr(state);
        const StatusCode got = run(buf.data(), sh.h, 0);
        const unsigned gotCsr = _mm_getcsr();
        // Set once before the loop and not between rows, so that flags raised by one row stay up
        // for the next, as they must after the single call. Nothing but the calls under test runs
        // between setting and reading the register.
        _mm_setcsr(state);
        StatusCode want = StatusOk;
        for (int y = 0; y < sh.h; ++y) {
          const StatusCode st = run(ref.data(), 1, y);
          // The first status other than StatusOk in row order is kept.
          if (want == StatusOk) want = st;
        }
        const unsigned wantCsr = _mm_getcsr();
        // Restored before the checks, so that the test framework does not run with changed
        // rounding or flushing.
        _mm_setcsr(entry);
        EXPECT_EQ(got, want);
        EXPECT_EQ(gotCsr, wantCsr);
        // Compares bytes over the whole buffer: results, source rows and gaps. NaN results must
        // therefore agree in their bits as well.
        ASSERT_EQ(0, std::memcmp(buf.data(), ref.data(), buf.size() * sizeof(Wyq32f)));
      }
}

// x must be at least 1. Multiplying by a power of two is exact here, so the error is that of logl
// alone.
long double lnRef(int x, int sf) { return ::logl(static_cast<long double>(x)) * ::ldexpl(1.0L, -sf); }

// The 16u logarithm is the nearest integer to ln(x) 2^-sf for every value and scale factor, whatever the
// caller's rounding mode.
TEST(ImageMathValues, Log16uEveryValueAndMode) {
  // 256 rows of 256 elements at a step of 512 bytes hold the 16u values in order, so the index is
  // also the input.
  std::vector<Wyq16u> x(65536), d(65536);
  for (int i = 0; i < 65536; ++i) x[i] = static_cast<Wyq16u>(i);
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_TOWARDZERO}) {
    // The range runs from heavy saturation, where ln(2) * 2^18 is already above 65535, to results
    // that are all 0, since ln(65535)/64 is about 0.17.
    for (int sf = -18; sf <= 6; ++sf) {
      ASSERT_EQ(std::fesetround(mode), 0);
      const StatusCode st = wyqiLn_16u_C1RSfs(x.data(), 512, d.data(), 512, {256, 256}, sf);
      // Back to nearest before the reference is computed, as the long double arithmetic follows
      // the rounding mode too.
      std::fesetround(FE_TONEAREST);
      ASSERT_EQ(st, WarnLogZero);
      ASSERT_EQ(d[0], 0);
      for (int i = 1; i < 65536; ++i) {
        const long double v = lnRef(i, sf);
        // How ties are rounded does not matter: the logarithm of an integer above 1 is irrational,
        // so it never lies exactly on a half.
        const long double r = std::floor(v + 0.5L);
        // Saturated before the cast, while the value is still a long double.
        const int want = r >= 65535 ? 65535 : static_cast<int>(r);
        ASSERT_EQ(d[i], want) << "x " << i << " sf " << sf << " mode " << mode;
      }
    }
  }
}

// Arguments that are wrong in several ways show the order: a null pointer is reported before an
// empty size, and an empty size before a bad step. The closing loop confirms that the refused
// calls wrote nothing to d.
TEST(ImageMathValues, CheckOrder) {
  Wyq16s a[4] = {}, d[4] = {};
  EXPECT_EQ(wyqiAbs_16s_C1R(nullptr, 0, d, 0, {0, 1}), ErrNullPointer);
  EXPECT_EQ(wyqiAbs_16s_C3R(a, 0, d, 0, {0, 1}), ErrSize);
  EXPECT_EQ(wyqiAbs_16s_C1R(a, 0, d, 8, {4, 1}), ErrStep);
  EXPECT_EQ(wyqiAbs_16s_C1R(a, 8, d, -8, {4, 1}), ErrStep);
  EXPECT_EQ(wyqiSqr_16s_C4IRSfs(nullptr, 8, {1, 1}, 0), ErrNullPointer);
  EXPECT_EQ(wyqiSqrt_32f_C4IR(reinterpret_cast<Wyq32f*>(a), 0, {1, 1}), ErrStep);
  EXPECT_EQ(wyqiLn_8u_C3RSfs(reinterpret_cast<Wyq8u*>(a), 8, reinterpret_cast<Wyq8u*>(d), 8, {1, 0}, 0), ErrSize);
  EXPECT_EQ(wyqiExp_16u_C1IRSfs(reinterpret_cast<Wyq16u*>(d), 0, {0, 0}, 0), ErrSize);
  for (Wyq16s v : d) EXPECT_EQ(v, 0);
}

TEST(ImageMathValues, BuildsAgree) {
  const int w = 131, h = 3;
  const size_t n = static_cast<size_t>(w) * 4 * h;
  std::vector<Wyq16s> s16(n);
  std::vector<Wyq32f> f32(n);
  std::vector<Wyq16u> u16(n);
  fillRandom(s16.data(), n, 1);
  fillRandom(f32.data(), n, 2, 0.1);
  // Values from 0 to 2999 keep the scaled logarithm well inside the range: ln(2999) * 64 is about
  // 512. The zeros among them also take the warning path.
  for (size_t i = 0; i < n; ++i) u16[i] = static_cast<Wyq16u>(i % 3000);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSqrt_32f_AC4R", n, [&](decltype(&wyqiSqrt_32f_AC4R) f, Wyq32f* d) {
    return f(f32.data(), w * 16, d, w * 16, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiSqr_16s_C4RSfs", n, [&](decltype(&wyqiSqr_16s_C4RSfs) f, Wyq16s* d) {
    return f(s16.data(), w * 8, d, w * 8, {w, h}, 3);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiAbs_16s_AC4R", n, [&](decltype(&wyqiAbs_16s_AC4R) f, Wyq16s* d) {
    return f(s16.data(), w * 8, d, w * 8, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLn_16u_C3RSfs", n, [&](decltype(&wyqiLn_16u_C3RSfs) f, Wyq16u* d) {
    return f(u16.data(), w * 6, d, w * 6, {w, h}, -6);
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiExp_32f_C3R", n, [&](decltype(&wyqiExp_32f_C3R) f, Wyq32f* d) {
    return f(f32.data(), w * 12, d, w * 12, {w, h});
  }));
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLn_32f_C1R", n, [&](decltype(&wyqiLn_32f_C1R) f, Wyq32f* d) {
    return f(f32.data(), w * 4, d, w * 4, {w, h});
  }));
}

}  // namespace
