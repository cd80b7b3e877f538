// Two-argument arctangents (wyqsAtan2, 32f and 64f at every level): accuracy against the oracle over
// random pairs and at the interval and range bounds, the special pairs bit for bit in both precisions,
// results independent of position, length, alignment and aliasing of the destination with either source,
// the caller's environment, argument checks, and agreement of the builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "vecmath/elementary_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

// The sources come in atan2 order, y before x, followed by the destination and the length. Two
// sources of one type let a swapped call compile, so the order has to be kept by hand at each
// call.
template <class T>
using Binary = StatusCode (*)(const T*, const T*, T*, int32_t);

// One row per entry point and precision. The tests loop over the rows, so an entry added to a
// table below is covered by all of them. The name goes to buildsAgree as well as into the messages
// and has to match the function beside it.
template <class T>
struct Level {
  const char* name;
  Binary<T> fn;
  Measure m;
  // Counted in the unit that m selects: 4 with Ulps allows four units in the last place, 0x1p-11
  // with Relative allows that fraction of the exact result.
  double bound;
};
const Level<float> k32[] = {{"wyqsAtan2_32f_A24", wyqsAtan2_32f_A24, Measure::Ulps, 1},
                            {"wyqsAtan2_32f_A21", wyqsAtan2_32f_A21, Measure::Ulps, 4},
                            {"wyqsAtan2_32f_A11", wyqsAtan2_32f_A11, Measure::Relative, 0x1p-11}};
const Level<double> k64[] = {{"wyqsAtan2_64f_A53", wyqsAtan2_64f_A53, Measure::Ulps, 1},
                             {"wyqsAtan2_64f_A50", wyqsAtan2_64f_A50, Measure::Ulps, 4},
                             {"wyqsAtan2_64f_A26", wyqsAtan2_64f_A26, Measure::Relative, 0x1p-26}};

// Float and double arguments widen to __float128 without rounding, so the quad result belongs to
// exactly the pair the kernel was given.
__float128 exactAtan2(double y, double x) { return atan2q(y, x); }

// Random pairs over the whole range and near each other, and the bounds: ratios at the HA interval
// bounds (float 0.375, 0.72, 1.75, 2.6875; double 0.4375 .. 2.4375 and the next upper word), ay = ax,
// tiny ratios, and magnitudes at the range bounds of the special-lane test.
template <class T>
void pairs(std::vector<T>& y, std::vector<T>& x) {
  using L = std::numeric_limits<T>;
  // The next loop indexes b by the size of a, so these two calls have to ask for the same range
  // and count.
  const std::vector<T> a = sweepArguments<T>(-L::max(), L::max(), 1 << 14, 3),
                       b = sweepArguments<T>(-L::max(), L::max(), 1 << 14, 4),
                       c = sweepArguments<T>(T(-4), T(4), 1 << 14, 5);
  for (size_t i = 0; i < a.size(); ++i) y.push_back(a[i]), x.push_back(b[i]);
  // Pairs c with itself at a stride of 7, wrapping at the end: c[0] goes with c[1], c[1] with
  // c[8]. Both values stay within [-4, 4].
  for (size_t i = 0; i < c.size(); ++i) y.push_back(c[i]), x.push_back(c[(i * 7 + 1) % c.size()]);
  const std::vector<double> ratios = sizeof(T) == 4 ? std::vector<double>{0.375, 0.720000029, 1.75, 2.6875, 1.0}
                                                    : std::vector<double>{0.4375, 0.6875, 1.1875, 2.4375, 1.0};
  for (double r : ratios)
    for (T ax : {T(1), T(3), T(0.1), T(1e-5)})
      for (T d : {T(-1), T(0), T(1)}) {
        // The product is formed in double and then rounded to T, so with ax = 0.1 the ratio ay /
        // ax can miss r slightly. The steps on the next line put points on both sides of it.
        T ay = static_cast<T>(r * ax);
        // Moves two representable values toward zero, two away from it, or not at all. For float
        // 1.75 with ax = 1 the upper neighbour is 1.75 + 2^-22.
        for (int k = 0; k < 2; ++k) ay = d < 0 ? std::nextafter(ay, T(0)) : d > 0 ? std::nextafter(ay, L::max()) : ay;
        // Negating both keeps the ratio but moves the point to the third quadrant, so the same
        // interval bound is also met with the correction by pi.
        y.push_back(ay), x.push_back(ax), y.push_back(-ay), x.push_back(-ax);
      }
  if (sizeof(T) == 8)
    for (double r : ratios) y.push_back(static_cast<T>(r + 0x1p-22)), x.push_back(T(1));
  // Only the chosen branch is evaluated, so the double constants are never converted to float,
  // where 0x1p993 has no finite value.
  const std::vector<T> edges = sizeof(T) == 4 ? std::vector<T>{T(0x1p-125), T(0x1p-124), T(0x1p123), T(1e-45), T(1e38)}
                                              : std::vector<T>{T(0x1p-1020), T(0x1p993), T(5e-324), T(1e308)};
  // With o equal to e the ratio is 1 at an extreme magnitude: (e, e) has to give pi/4 and (e, -e)
  // 3 pi/4, although both arguments lie at or near the limits of the type.
  for (T e : edges)
    for (T o : {T(1), T(0.5), e, T(1e-3)}) y.push_back(e), x.push_back(o), y.push_back(o), x.push_back(-e);
  for (T t : {T(1e-30), T(1e-20), T(1e-10), T(1e-5)}) y.push_back(t), x.push_back(T(1));
}

// The lambda is generic because a TEST body cannot be a template; the value of tag is ignored and
// only its type is used. An ASSERT inside it leaves just that call, so the other precision still
// runs.
TEST(VmAtan2, Accuracy) {
  auto run = [](const auto& levels, auto tag) {
    using T = decltype(tag);
    std::vector<T> y, x;
    pairs(y, x);
    std::vector<T> r(y.size());
    for (const auto& l : levels) {
      ASSERT_EQ(l.fn(y.data(), x.data(), r.data(), static_cast<int32_t>(r.size())), StatusOk);
      // Below the normal range the results are subnormal: an error of one unit of the smallest subnormal
      // more than the level's bound allows (a relative bound alone would fail every rounding there).
      double worst = 0, worstTiny = 0;
      // Stays 0 if no error is above zero, in which case the line printed below shows the first
      // pair.
      size_t at = 0;
      for (size_t i = 0; i < r.size(); ++i) {
        const __float128 ex = exactAtan2(y[i], x[i]);
        // Exact zeros take this branch too, which keeps them away from a relative error that would
        // divide by zero.
        if (fabsq(ex) < static_cast<__float128>(std::numeric_limits<T>::min())) {
          using L = std::numeric_limits<T>;
          // Example for the float relative level: an exact result of 2^-130 is 2^19 smallest
          // subnormals, times 2^-11 is 256, so 257 units are allowed. Levels measured in ulps keep
          // their own bound.
          const double allowed = l.m == Measure::Ulps ? l.bound : 1 + l.bound * static_cast<double>(fabsq(ex) / L::denorm_min());
          // Dividing by the allowance, which changes from pair to pair, lets one maximum be
          // compared with 1.0 at the end.
          worstTiny = std::max(worstTiny, errorOf(r[i], ex, Measure::Ulps) / allowed);
          continue;
        }
        const double e = errorOf(r[i], ex, l.m);
        if (e > worst) worst = e, at = i;
      }
      std::printf("[ accuracy ] %-22s %.4g (at %.9g, %.9g)\n", l.name, worst, double(y[at]), double(x[at]));
      EXPECT_LE(worst, l.bound) << l.name << " at " << y[at] << ", " << x[at];
      EXPECT_LE(worstTiny, 1.0) << l.name;
    }
  };
  run(k32, 0.0f);
  run(k64, 0.0);
}

template <class T>
struct PairCase {
  T y, x, want;
};

// The special pairs, every level; NaN payloads: the first source's NaN wins, quieted.
template <class T, class Ls>
void checkPairs(const Ls& levels, const std::vector<PairCase<T>>& cases) {
  // Every row has to match at every level, the relative one included, so the accuracy bounds give
  // no slack here.
  for (const auto& l : levels)
    for (const PairCase<T>& c : cases)
      for (int len : {1, 6, 37}) {
        // The pair under test sits at index 0, 3 or 18 for the three lengths, among ordinary 0.75
        // values, so its treatment must also hold beside normal elements.
        std::vector<T> y(len, T(0.75)), x(len, T(0.75)), r(len);
        y[len / 2] = c.y, x[len / 2] = c.x;
        EXPECT_EQ(l.fn(y.data(), x.data(), r.data(), len), StatusOk);
        // Bits are compared because == would take -0 for 0 and would reject a NaN that is equal to
        // the expected one.
        EXPECT_TRUE(equalBits(&r[len / 2], &c.want, 1))
            << l.name << " (" << c.y << ", " << c.x << ") = " << r[len / 2] << " len " << len;
      }
}

TEST(VmAtan2, SpecialPairs) {
  const float inf = std::numeric_limits<float>::infinity();
  const float pi = f32(0x40490FDB), pi2 = f32(0x3FC90FDB), pi4 = f32(0x3F490FDB), pi34 = f32(0x4016CBE4);
  // With y zero, the sign of a zero x decides between 0 and pi. Quieting sets only the top
  // mantissa bit: 0x7FA00000 becomes 0x7FE00000. Subnormal quotients must survive, as 1e-45 over 1
  // gives 0x00000001, while 1e-30 over 1e30 underflows to 0.
  checkPairs<float>(k32, {{1, 0, pi2},
                          {0, -1, pi},
                          {0, 0, 0},
                          {-0.0f, 0, -0.0f},
                          {0, -0.0f, pi},
                          {-0.0f, -0.0f, -pi},
                          {-0.0f, -1, -pi},
                          {0, -inf, pi},
                          {-0.0f, -1e-45f, -pi},
                          {0, inf, 0},
                          {-0.0f, inf, -0.0f},
                          {1, -0.0f, pi2},
                          {1e-45f, 0, pi2},
                          {inf, inf, pi4},
                          {-inf, inf, -pi4},
                          {inf, -inf, pi34},
                          {-inf, -inf, -pi34},
                          {inf, 1, pi2},
                          {-inf, 0, -pi2},
                          {1, inf, 0},
                          {-1, inf, -0.0f},
                          {1, -inf, pi},
                          {f32(0x7FC12345), f32(0xFFC00001), f32(0x7FC12345)},
                          {f32(0xFFC00001), f32(0x7FC12345), f32(0xFFC00001)},
                          {0, f32(0x7FC12345), f32(0x7FC12345)},
                          {f32(0x7FA00000), 1, f32(0x7FE00000)},
                          {1, f32(0x7FA00000), f32(0x7FE00000)},
                          {1e-45f, 1, f32(0x00000001)},
                          {1e-38f, 1, f32(0x006CE3EE)},
                          {1, 0x1p124f, f32(0x01800000)},
                          {1e-30f, 1e30f, 0},
                          {1e-45f, 1e-45f, pi4},
                          {1e-45f, -1e-45f, pi34}});
  const double infD = std::numeric_limits<double>::infinity();
  const double piD = f64(0x400921FB54442D18), pi2D = f64(0x3FF921FB54442D18), pi4D = f64(0x3FE921FB54442D18),
               pi34D = f64(0x4002D97C7F3321D2);
  checkPairs<double>(k64, {{1, 0, pi2D},
                           {0, -1, piD},
                           {-0.0, 0, -0.0},
                           {0, -0.0, piD},
                           {-0.0, -0.0, -piD},
                           {0, infD, 0},
                           {1, -0.0, pi2D},
                           {infD, infD, pi4D},
                           {-infD, -infD, -pi34D},
                           {infD, 1, pi2D},
                           {-1, infD, -0.0},
                           {1, -infD, piD},
                           {f64(0x7FF8000000012345), f64(0xFFF8000000000001), f64(0x7FF8000000012345)},
                           {1, f64(0x7FF4000000000000), f64(0x7FFC000000000000)},
                           {5e-324, 1, 5e-324},
                           {5e-324, 5e-324, pi4D},
                           {1, 0x1p1000, 0x1p-1000}});
  // The range bounds are inside the working range (the kernels' own arithmetic), 2^123 and 2^993 outside.
  // The EP float kernel keeps its leading coefficient for small ratios.
  std::vector<float> r(1);
  // At this ratio the cubic term of the arctangent is far below one unit in the last place, so the
  // correctly rounded result is the ratio itself.
  const float y = 0x1p-125f, x = 1;
  wyqsAtan2_32f_A21(&y, &x, r.data(), 1);
  EXPECT_EQ(r[0], 0x1p-125f);
  wyqsAtan2_32f_A24(&y, &x, r.data(), 1);
  EXPECT_EQ(r[0], 0x1p-125f);
  wyqsAtan2_32f_A11(&y, &x, r.data(), 1);
  // The window lies about 2.2e-4 below 2^-125 in relative terms, inside the level's 2^-11 (about
  // 4.9e-4).
  EXPECT_GE(r[0], 2.3504601e-38f);
  EXPECT_LE(r[0], 2.3504603e-38f);
}

// Every length 1..67, offsets of both sources, the destination separate or equal to either source.
TEST(VmAtan2, ResultsIndependentOfPositionAndAliasing) {
  auto run = [](const auto& levels, auto tag) {
    using T = decltype(tag);
    using L = std::numeric_limits<T>;
    const std::vector<T> special = {T(0), -T(0), L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(),
                                    L::max(), T(1e-40)};
    Rng rng(9);
    for (const auto& l : levels) {
      SCOPED_TRACE(l.name);
      for (int len = 1; len <= 67; ++len)
        for (int mode = 0; mode < 3; ++mode) {
          // The offset varies with length and mode, and x sits four elements further on, modulo
          // 16, so the sources are never equally placed: off = 13 puts x at 1.
          const int off = (len * 5 + mode * 3) % 16;
          std::vector<T> y(len), x(len);
          for (int i = 0; i < len; ++i) y[i] = T((rng.unit() - 0.5) * 10), x[i] = T((rng.unit() - 0.5) * 10);
          // Zero, one or two rounds. The indices for y and x are drawn separately, so a special
          // value may meet an ordinary one or another special.
          for (int k = 0; k < (len + mode) % 3; ++k) {
            y[rng.below(len)] = special[rng.below(special.size())];
            x[rng.below(len)] = special[rng.below(special.size())];
          }
          std::vector<T> want(len);
          // The reference comes from calls of length 1 on the plain vectors, where position cannot
          // matter. It does not read sy or sx, which an aliased call overwrites.
          for (int i = 0; i < len; ++i) ASSERT_EQ(l.fn(&y[i], &x[i], &want[i], 1), StatusOk);
          SentinelBuffer<T> sy(len, off), sx(len, (off + 4) % 16), d(len, 3);
          std::memcpy(sy.data(), y.data(), len * sizeof(T));
          std::memcpy(sx.data(), x.data(), len * sizeof(T));
          T* out = mode == 0 ? d.data() : mode == 1 ? sy.data() : sx.data();
          ASSERT_EQ(l.fn(sy.data(), sx.data(), out, len), StatusOk);
          ASSERT_TRUE(equalBits(out, want.data(), len)) << len << " " << mode;
          // The check also covers the source that served as destination, whose elements have
          // legitimately changed.
          ASSERT_TRUE(sy.intact() && sx.intact() && d.intact());
        }
    }
  };
  run(k32, 0.0f);
  run(k64, 0.0);
}

TEST(VmAtan2, EnvironmentArgumentsAndBuilds) {
  auto run = [](const auto& levels, auto tag) {
    using T = decltype(tag);
    using L = std::numeric_limits<T>;
    std::vector<T> y = sweepArguments<T>(-L::max(), L::max(), 301, 1), x = sweepArguments<T>(T(-3), T(3), 301, 2);
    // Both sources get the same number of insertions at the same indices, here and at 9 below.
    // Otherwise the pairs would shift against each other and the lengths differ.
    y.insert(y.begin() + 3, {T(0), L::infinity(), L::quiet_NaN(), L::denorm_min()});
    x.insert(x.begin() + 3, {-T(0), L::infinity(), T(1), T(2)});
    // NaN payloads in either source and in both, quiet and signalling, bits high and low in the word.
    auto nan = [](uint64_t d, uint32_t f) { return sizeof(T) == 8 ? T(f64(d)) : T(f32(f)); };
    y.insert(y.begin() + 9, {nan(0x7FF8AC23EE343EFF, 0x7FC12345), T(1), nan(0xFFF0000000000001, 0xFF812345),
                             T(-2), nan(0x7FF800000000ABCD, 0xFFC00001)});
    // The last of the five meets a NaN in y as well, so the choice between two payloads is
    // exercised.
    x.insert(x.begin() + 9, {T(1), nan(0xFFF8B2A6C4A23033, 0x7FA00000), T(0.5), nan(0x7FF4000000000000, 0xFFC01234),
                             nan(0xFFFFFFFFFFFFFFFF, 0x7FFFFFFF)});
    const int32_t n = static_cast<int32_t>(y.size());
    for (const auto& l : levels) {
      SCOPED_TRACE(l.name);
      expectEnvironmentIndependent<T>(y.size(), [&](T* d) { return l.fn(y.data(), x.data(), d, n); });
      // The destination starts at 5 so that the check after the failing calls shows whether one of
      // them wrote to it.
      T a[2] = {1, 2}, b[2] = {3, 4}, r[2] = {5, 5};
      // Null pointers with length 0 must report the size, which fixes the order of the checks:
      // length first, then pointers. Zero counts as an error, not as an empty success.
      EXPECT_EQ(l.fn(nullptr, nullptr, nullptr, 0), ErrSize);
      EXPECT_EQ(l.fn(a, b, r, -1), ErrSize);
      EXPECT_EQ(l.fn(nullptr, b, r, 1), ErrNullPointer);
      EXPECT_EQ(l.fn(a, nullptr, r, 1), ErrNullPointer);
      EXPECT_EQ(l.fn(a, b, nullptr, 1), ErrNullPointer);
      EXPECT_EQ(r[0], T(5));
      EXPECT_TRUE(buildsAgree("wyqvecmath", l.name, y.size(),
                              [&](Binary<T> f, T* d) { return f(y.data(), x.data(), d, n); }));
    }
  };
  run(k32, 0.0f);
  run(k64, 0.0);
}

}  // namespace
