// Scaling with constants: every pair on both paths against references written from the definition (the
// fast path in single precision, the accurate one in double, each with two roundings or, in the FMA
// builds, one), over widths 1 ... 131, heights 1 ... 5, padded and packed rows, sources against a guard
// page and destinations with sentinel margins; the documented values; the identity shortcut's statuses;
// overlapping rows; the caller's rounding mode; the check order; the agreement of builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// Whether this build fuses the multiply and the add.
bool fusedBuild() { return WYQ_TEST_CODE[1] == '8'; }

// Passing the value through memory in an asm statement keeps the compiler from joining a
// multiplication with the addition that follows it. Without this, a compiler allowed to contract
// could turn the two-rounding reference into a fused one and the plain builds would be compared
// with the wrong values.
template <class X>
X opaque(X x) {
  __asm__ volatile("" : "+m"(x));
  return x;
}

// Converts a computed value to an integer type: NaN becomes the lowest value, the rest is limited
// and then rounded in the current mode. The limits are whole numbers, so rounding cannot leave the
// range again; 300.0 for an 8-bit unsigned target becomes 255.
template <class D>
D storeInt(double v, double lo, double hi) {
  // NaN has to be caught first: both comparisons below are false for it, and converting it to an
  // integer is undefined.
  if (std::isnan(v)) return static_cast<D>(lo);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<D>(std::nearbyint(v));
}

// The definition, element by element, in the caller's rounding mode.
template <class S, class D>
D reference(S x, double m, double a, bool accurate, bool fused) {
  constexpr bool kInt = std::is_integral_v<D>;
  const double lo = kInt ? static_cast<double>(std::numeric_limits<D>::lowest()) : 0;
  const double hi = kInt ? static_cast<double>(std::numeric_limits<D>::max()) : 0;
  // A 64f source with a 64f destination takes the double path whatever the hint, so it must not be
  // narrowed to float below.
  if (accurate || (std::is_same_v<S, double> && std::is_same_v<D, double>)) {
    // std::fma rounds once, after the addition. The other form rounds the product and then the
    // sum, and opaque keeps those two steps apart.
    const double v = fused ? std::fma(static_cast<double>(x), m, a) : opaque(static_cast<double>(x) * m) + a;
    if constexpr (kInt) return storeInt<D>(v, lo, hi);
    else return static_cast<D>(v);
  }
  // The source and both constants are narrowed before any arithmetic, which is where the fast path
  // loses range and precision: a factor of 1e300 becomes infinite, and the integer 16777217
  // becomes 16777216 under round-to-nearest.
  const float xf = static_cast<float>(x), mf = static_cast<float>(m), af = static_cast<float>(a);
  const float v = fused ? std::fma(xf, mf, af) : opaque(xf * mf) + af;
  // INT32_MAX has no exact float; the nearest one is 2^31. The upper test is therefore v >= 2^31,
  // and all smaller floats, 2147483520 at most, convert without overflow. NaN shares the branch
  // that returns INT32_MIN.
  if constexpr (std::is_same_v<D, int32_t>) {
    if (std::isnan(v) || v <= -2147483648.0f) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(std::nearbyint(v));
  } else if constexpr (kInt) {
    // Widening the float result to double is exact, so limiting and rounding there adds no further
    // error.
    return storeInt<D>(v, lo, hi);
  } else {
    return static_cast<D>(v);
  }
}

// The one signature that all the two-buffer functions share, which lets the helpers below take any
// of them and deduce both element types from the pointer.
template <class S, class D>
using ScaleFn = StatusCode (*)(const S*, int32_t, Wyq64f, Wyq64f, D*, int32_t, Size2D, AlgHint);

// The factor and the addend: a source value x becomes x * m + a.
struct Constants {
  double m, a;
};
// Factors and addends that reach saturation, ties, NaN, a factor beyond single precision.
const Constants kConstants[] = {{1.37, -3.5}, {0.1, 0.1}, {-1.0, 300.0}, {0.5, 0.0}, {1e10, -7.0},
                                {std::nan(""), 0.0}, {1e300, 5.0}, {-3.0e-5, 100.25}, {65537.0, 0.0}};

// Integer sources use the shared random fill. Floating sources are built from a random fraction
// and a random power of two, because random bit patterns would rarely land within the integer
// ranges where rounding and saturation happen.
template <class S>
void fillSource(S* p, size_t n, uint64_t seed) {
  if constexpr (std::is_floating_point_v<S>) {
    Rng r(seed);
    for (size_t i = 0; i < n; ++i) {
      const double u = r.unit();
      // Mostly moderate values that land in and around integer ranges, some extremes.
      S v = static_cast<S>(std::ldexp(u - 0.5, static_cast<int>(r.below(40)) - 4));
      // About one value in sixteen is replaced by a special one: NaN, the infinities, negative
      // zero, the ties 0.5 and 2.5, and a number far beyond every integer type here.
      if (r.below(16) == 0) {
        const S special[] = {std::numeric_limits<S>::quiet_NaN(), std::numeric_limits<S>::infinity(),
                             -std::numeric_limits<S>::infinity(), S(-0.0), S(0.5), S(2.5), S(1e30)};
        v = special[r.below(7)];
      }
      p[i] = v;
    }
  } else {
    fillRandom(p, n, seed, 0.1);
  }
}

// One pair over the shapes, both paths, a set of constants.
template <class S, class D>
void sweep(const char* name, ScaleFn<S, D> fn, const std::vector<Constants>& constants, int maxWidth) {
  // The references must round as often as the library build under test does, so the choice is made
  // once for the whole sweep.
  const bool fused = fusedBuild();
  for (int w = 1; w <= maxWidth; ++w) {
    const int h = 1 + w % 5;
    // Even widths pack both source and destination, so the whole region is one run of memory; odd
    // widths pad both.
    const bool packed = w % 2 == 0;
    // The gap is a multiple of the destination element size, so the step remains a whole number of
    // elements.
    const size_t gap = packed ? 0 : 3 * sizeof(S) * sizeof(D);
    const int srcStep = static_cast<int>(w * sizeof(S) + (packed ? 0 : 5 * sizeof(S)));
    // The guard side follows w % 3 while the packing follows w % 2, so both sides are met with
    // packed and with padded rows.
    GuardedImage<S> src(w, h, srcStep, w % 3 == 0 ? Guard::Before : Guard::After);
    for (int y = 0; y < h; ++y) fillSource(src.row(y), w, 1000 * w + y);
    for (const Constants& k : constants)
      for (int hint : {HintFast, HintAccurate}) {
        // A new destination for each call keeps results of an earlier hint or constant from hiding
        // an element that was not written. The offset moves with the width in steps of 8, for
        // example 24 at width 3, and stays a multiple of the element size.
        SentinelImage<D> dst(w, h, gap, (w * 8) % 64 / sizeof(D) * sizeof(D));
        ASSERT_EQ(fn(src.data(), src.step(), k.m, k.a, dst.data(), dst.step(), {w, h}, hint), StatusOk) << name;
        for (int y = 0; y < h; ++y) {
          std::vector<D> want(w);
          // The reference runs in whatever rounding mode is current, which lets the rounding-mode
          // test reuse this sweep unchanged.
          for (int x = 0; x < w; ++x) want[x] = reference<S, D>(src.row(y)[x], k.m, k.a, hint == HintAccurate, fused);
          ASSERT_TRUE(equalValues(dst.row(y), want.data(), w))
              << name << " " << w << "x" << h << " row " << y << " m " << k.m << " a " << k.a << " hint " << hint;
        }
        ASSERT_TRUE(dst.intact()) << name << " width " << w;
      }
  }
}

// The 7 source types times 7 destination types, 49 pairs in all, passed to the macro X as source
// type, destination type and function. Two sweeps and the status table expand this list, so a pair
// dropped here disappears from all three. The function names must keep their prefix and suffix, as
// the status test cuts the pair's name out of them.
#define WYQ_PAIRS(X)                                                                                          \
  X(Wyq8u, Wyq8u, wyqiScaleC_8u_C1R) X(Wyq8u, Wyq8s, wyqiScaleC_8u8s_C1R) X(Wyq8u, Wyq16u, wyqiScaleC_8u16u_C1R) \
  X(Wyq8u, Wyq16s, wyqiScaleC_8u16s_C1R) X(Wyq8u, Wyq32s, wyqiScaleC_8u32s_C1R)                                  \
  X(Wyq8u, Wyq32f, wyqiScaleC_8u32f_C1R) X(Wyq8u, Wyq64f, wyqiScaleC_8u64f_C1R)                                  \
  X(Wyq8s, Wyq8u, wyqiScaleC_8s8u_C1R) X(Wyq8s, Wyq8s, wyqiScaleC_8s_C1R) X(Wyq8s, Wyq16u, wyqiScaleC_8s16u_C1R) \
  X(Wyq8s, Wyq16s, wyqiScaleC_8s16s_C1R) X(Wyq8s, Wyq32s, wyqiScaleC_8s32s_C1R)                                  \
  X(Wyq8s, Wyq32f, wyqiScaleC_8s32f_C1R) X(Wyq8s, Wyq64f, wyqiScaleC_8s64f_C1R)                                  \
  X(Wyq16u, Wyq8u, wyqiScaleC_16u8u_C1R) X(Wyq16u, Wyq8s, wyqiScaleC_16u8s_C1R)                                  \
  X(Wyq16u, Wyq16u, wyqiScaleC_16u_C1R) X(Wyq16u, Wyq16s, wyqiScaleC_16u16s_C1R)                                 \
  X(Wyq16u, Wyq32s, wyqiScaleC_16u32s_C1R) X(Wyq16u, Wyq32f, wyqiScaleC_16u32f_C1R)                              \
  X(Wyq16u, Wyq64f, wyqiScaleC_16u64f_C1R)                                                                     \
  X(Wyq16s, Wyq8u, wyqiScaleC_16s8u_C1R) X(Wyq16s, Wyq8s, wyqiScaleC_16s8s_C1R)                                  \
  X(Wyq16s, Wyq16u, wyqiScaleC_16s16u_C1R) X(Wyq16s, Wyq16s, wyqiScaleC_16s_C1R)                                 \
  X(Wyq16s, Wyq32s, wyqiScaleC_16s32s_C1R) X(Wyq16s, Wyq32f, wyqiScaleC_16s32f_C1R)                              \
  X(Wyq16s, Wyq64f, wyqiScaleC_16s64f_C1R)                                                                     \
  X(Wyq32s, Wyq8u, wyqiScaleC_32s8u_C1R) X(Wyq32s, Wyq8s, wyqiScaleC_32s8s_C1R)                                  \
  X(Wyq32s, Wyq16u, wyqiScaleC_32s16u_C1R) X(Wyq32s, Wyq16s, wyqiScaleC_32s16s_C1R)                              \
  X(Wyq32s, Wyq32s, wyqiScaleC_32s_C1R) X(Wyq32s, Wyq32f, wyqiScaleC_32s32f_C1R)                                 \
  X(Wyq32s, Wyq64f, wyqiScaleC_32s64f_C1R)                                                                     \
  X(Wyq32f, Wyq8u, wyqiScaleC_32f8u_C1R) X(Wyq32f, Wyq8s, wyqiScaleC_32f8s_C1R)                                  \
  X(Wyq32f, Wyq16u, wyqiScaleC_32f16u_C1R) X(Wyq32f, Wyq16s, wyqiScaleC_32f16s_C1R)                              \
  X(Wyq32f, Wyq32s, wyqiScaleC_32f32s_C1R) X(Wyq32f, Wyq32f, wyqiScaleC_32f_C1R)                                 \
  X(Wyq32f, Wyq64f, wyqiScaleC_32f64f_C1R)                                                                     \
  X(Wyq64f, Wyq8u, wyqiScaleC_64f8u_C1R) X(Wyq64f, Wyq8s, wyqiScaleC_64f8s_C1R)                                  \
  X(Wyq64f, Wyq16u, wyqiScaleC_64f16u_C1R) X(Wyq64f, Wyq16s, wyqiScaleC_64f16s_C1R)                              \
  X(Wyq64f, Wyq32s, wyqiScaleC_64f32s_C1R) X(Wyq64f, Wyq32f, wyqiScaleC_64f32f_C1R)                              \
  X(Wyq64f, Wyq64f, wyqiScaleC_64f_C1R)

TEST(ScaleC, EveryPairBothPathsAgainstTheDefinition) {
  // A single pair of constants, 1.37 and -3.5, leaves time for the full range of widths.
  const std::vector<Constants> one{kConstants[0]};
#define WYQ_SWEEP(S, D, F) sweep<S, D>(#F, F, one, 131);
  WYQ_PAIRS(WYQ_SWEEP)
#undef WYQ_SWEEP
}

TEST(ScaleC, EveryPairOverTheConstantsTable) {
  // With nine pairs of constants the widths stop at 37 to keep the number of calls down.
  const std::vector<Constants> all(std::begin(kConstants), std::end(kConstants));
#define WYQ_SWEEP(S, D, F) sweep<S, D>(#F, F, all, 37);
  WYQ_PAIRS(WYQ_SWEEP)
#undef WYQ_SWEEP
}

// Sources and destinations at every byte offset from a 64-byte boundary, element-aligned or not.
template <class S, class D>
void offsets(const char* name, ScaleFn<S, D> fn) {
  const bool fused = fusedBuild();
  // Two widths, one short and one past 64 elements, both odd so that a remainder is left after
  // blocks of any even length.
  for (int w : {19, 67})
    for (int off = 0; off < 64; ++off) {
      const int h = 2, srcStep = static_cast<int>(w * sizeof(S) + 2 * sizeof(S));
      // The 128 spare bytes cover up to 63 to reach the boundary and up to 63 for the offset after
      // it.
      std::vector<uint8_t> mem(static_cast<size_t>(srcStep) * h + 128);
      // The start is moved up to a 64-byte boundary and then on by (off * 11 + 5) % 64. As 11 is
      // odd, the 64 values of off reach all 64 source offsets. Source and destination offsets
      // never coincide, since their difference, 10 * off + 5, is odd: off 0 pairs with 5, and off
      // 1 with 16.
      uint8_t* base = mem.data() + (64 - reinterpret_cast<uintptr_t>(mem.data()) % 64) % 64 + (off * 11 + 5) % 64;
      fillRandom(base, static_cast<size_t>(srcStep) * h, 7 * w + off, 0.1);
      // Random bytes read as floating values would often be huge, tiny or NaN, so they are
      // replaced by numbers from -150 to about 220. The count w * h + 2 * h covers the padding
      // elements as well.
      if constexpr (std::is_floating_point_v<S>)
        for (int i = 0; i < w * h + 2 * h; ++i) {
          const S v = static_cast<S>((i * 37 % 1000) * 0.37 - 150);
          // The address may not be aligned for S, so values are written and read back through
          // memcpy and not through a typed pointer.
          std::memcpy(base + i * sizeof(S), &v, sizeof(S));
        }
      for (int hint : {HintFast, HintAccurate}) {
        SentinelImage<D> dst(w, h, 3 * sizeof(D), off);
        ASSERT_EQ(fn(reinterpret_cast<const S*>(base), srcStep, 1.7, -2.25, dst.data(), dst.step(), {w, h}, hint),
                  StatusOk);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            S v;
            std::memcpy(&v, base + static_cast<size_t>(y) * srcStep + x * sizeof(S), sizeof(S));
            D got;
            // The step is cut down to whole elements, the same rule the library follows for rows.
            std::memcpy(&got, reinterpret_cast<const uint8_t*>(dst.data()) + y * (dst.step() / sizeof(D) * sizeof(D)) +
                                  x * sizeof(D),
                        sizeof(D));
            const D want = reference<S, D>(v, 1.7, -2.25, hint == HintAccurate, fused);
            ASSERT_TRUE(equalValues(&got, &want, 1)) << name << " offset " << off << " at " << x << "," << y;
          }
        ASSERT_TRUE(dst.intact()) << name << " offset " << off;
      }
    }
}

TEST(ScaleC, EveryByteOffset) {
  // The chosen pairs widen, narrow and keep the element size, with integer and floating types on
  // both sides.
  offsets<Wyq8u, Wyq32f>("8u32f", wyqiScaleC_8u32f_C1R);
  offsets<Wyq16s, Wyq8u>("16s8u", wyqiScaleC_16s8u_C1R);
  offsets<Wyq32f, Wyq16s>("32f16s", wyqiScaleC_32f16s_C1R);
  offsets<Wyq64f, Wyq32s>("64f32s", wyqiScaleC_64f32s_C1R);
  offsets<Wyq32s, Wyq64f>("32s64f", wyqiScaleC_32s64f_C1R);
  offsets<Wyq16u, Wyq16u>("16u", wyqiScaleC_16u_C1R);
}

// The computed paths round in the caller's mode.
TEST(ScaleC, CallerRoundingMode) {
  const std::vector<Constants> k{{0.5, 0.25}, {1.37, -3.5}};
  for (int mode : {FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD}) {
    // The mode is set before the sweep, so the library and the reference both run under it,
    // narrowing of the constants included: 1.37 may become a different float upward than downward.
    std::fesetround(mode);
    sweep<Wyq8u, Wyq8u>("8u", wyqiScaleC_8u_C1R, k, 40);
    sweep<Wyq32f, Wyq8u>("32f8u", wyqiScaleC_32f8u_C1R, k, 40);
    sweep<Wyq16s, Wyq32s>("16s32s", wyqiScaleC_16s32s_C1R, k, 40);
    // A factor of 3 makes inexact results likely: large 32-bit integers already round on
    // conversion to float, and the product can round again.
    sweep<Wyq32s, Wyq32f>("32s32f", wyqiScaleC_32s32f_C1R, {{3.0, 0.0}}, 40);
    sweep<Wyq64f, Wyq16s>("64f16s", wyqiScaleC_64f16s_C1R, k, 40);
    sweep<Wyq32f, Wyq64f>("32f64f", wyqiScaleC_32f64f_C1R, {{0.1, 0.0}}, 40);
    // The mode is restored within the loop. A failed ASSERT in sweep returns only from sweep, so
    // this line is still reached and later tests get round-to-nearest.
    std::fesetround(FE_TONEAREST);
  }
}

// Wrapping a parameter type in this struct takes it out of template deduction. The helper below
// then learns S from the function pointer alone, and a literal such as 3 converts to it instead of
// clashing as an int.
template <class T>
struct Id {
  using type = T;
};
// Runs one element through a function as a 1 x 1 region. The status is tested with EXPECT because
// ASSERT needs a function that returns void.
template <class S, class D>
D one(ScaleFn<S, D> fn, typename Id<S>::type x, double m, double a, int hint) {
  D d{};
  EXPECT_EQ(fn(&x, sizeof(S), m, a, &d, sizeof(D), {1, 1}, hint), StatusOk);
  return d;
}

TEST(ScaleC, DocumentedValues) {
  const bool fused = fusedBuild();
  for (int hint : {HintFast, HintAccurate}) {
    // The products are 1.5, 2.5 and 3.5, three ties that go to the even neighbours 2, 2 and 4.
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 3, 0.5, 0, hint), 2);
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 5, 0.5, 0, hint), 2);
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 7, 0.5, 0, hint), 4);
    // The sum is limited only at the end: 0 gives 300, stored as 255, and 255 gives 45.
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 0, -1, 300, hint), 255);
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 255, -1, 300, hint), 45);
    EXPECT_EQ(one(wyqiScaleC_8s8u_C1R, -5, 2, 0, hint), 0);
    EXPECT_EQ(one(wyqiScaleC_8s8u_C1R, 100, 2, 0, hint), 200);
    EXPECT_EQ(one(wyqiScaleC_8u32s_C1R, 255, 1e10, 0, hint), INT32_MAX);
    EXPECT_EQ(one(wyqiScaleC_8u32s_C1R, 255, -1e10, 0, hint), INT32_MIN);
    // The factor is infinite in single precision and finite in double; for a source of 1 both end
    // above the range and store 255.
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 1, 1e300, 5, hint), 255);
    // NaN factor: the lowest value of integer types, NaN in floating ones.
    const double nan = std::nan("");
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 9, nan, 0, hint), 0);
    EXPECT_EQ(one(wyqiScaleC_8s_C1R, 9, nan, 0, hint), -128);
    EXPECT_EQ(one(wyqiScaleC_8u32s_C1R, 9, nan, 0, hint), INT32_MIN);
    EXPECT_TRUE(std::isnan(one(wyqiScaleC_8u32f_C1R, 9, nan, 0, hint)));
    EXPECT_EQ(one(wyqiScaleC_16s_C1R, 9, nan, 0, hint), -32768);
    EXPECT_EQ(one(wyqiScaleC_16u8u_C1R, 9, nan, 0, hint), 0);
    // Source NaN and infinities.
    EXPECT_EQ(one(wyqiScaleC_32f32s_C1R, INFINITY, 2, 0, hint), INT32_MAX);
    EXPECT_EQ(one(wyqiScaleC_32f32s_C1R, -INFINITY, 2, 0, hint), INT32_MIN);
    EXPECT_EQ(one(wyqiScaleC_32f32s_C1R, NAN, 2, 0, hint), INT32_MIN);
    EXPECT_EQ(one(wyqiScaleC_64f32s_C1R, INFINITY, 2, 0, hint), INT32_MAX);
    EXPECT_EQ(one(wyqiScaleC_64f16u_C1R, nan, 2, 0, hint), 0);
    // 32s saturation on both paths.
    EXPECT_EQ(one(wyqiScaleC_32s_C1R, 2000000000, 2, 0, hint), INT32_MAX);
    EXPECT_EQ(one(wyqiScaleC_32s_C1R, -2000000000, 2, 0, hint), INT32_MIN);
    EXPECT_EQ(one(wyqiScaleC_16s32s_C1R, 30000, 100000, 0, hint), INT32_MAX);
    EXPECT_EQ(one(wyqiScaleC_16s32s_C1R, -30000, 100000, 0, hint), INT32_MIN);
    // Ties made by the addend: 2.5, 3.5 and -2.5 go to 2, 4 and -2, so the rule is to even on the
    // negative side too.
    EXPECT_EQ(one(wyqiScaleC_16s_C1R, 2, 1, 0.5, hint), 2);
    EXPECT_EQ(one(wyqiScaleC_16s_C1R, 3, 1, 0.5, hint), 4);
    EXPECT_EQ(one(wyqiScaleC_16s_C1R, -3, 1, 0.5, hint), -2);
    EXPECT_EQ(one(wyqiScaleC_16u16s_C1R, 65535, 1, 0.5, hint), 32767);
    // 32f64f with the identity constants has no shortcut: -0 + 0 is +0.
    const double z = one(wyqiScaleC_32f64f_C1R, -0.0f, 1, 0, hint);
    EXPECT_FALSE(std::signbit(z));
  }
  // 0.1 * 24 + 0.1: above 2.5 in double, exactly 2.5 in single with two roundings.
  // (The FMA builds round once: 2.5 exactly in double too, a tie that goes to 2.)
  EXPECT_EQ(one(wyqiScaleC_8u_C1R, 24, 0.1, 0.1, HintAccurate), fused ? 2 : 3);
  EXPECT_EQ(one(wyqiScaleC_8u_C1R, 24, 0.1, 0.1, HintFast), 2);
  // 1025 * 16385 = 2^24 + 2^14 + 1025: exact in double, the even neighbour in single.
  EXPECT_EQ(one(wyqiScaleC_16s32s_C1R, 16385, 1025, 0, HintAccurate), 16794625);
  EXPECT_EQ(one(wyqiScaleC_16s32s_C1R, 16385, 1025, 0, HintFast), 16794624);
  // The source itself is 2^24 + 1, which has no float: the fast path starts from 16777216 and
  // doubles that, while double keeps the last unit.
  EXPECT_EQ(one(wyqiScaleC_32s_C1R, 16777217, 2, 0, HintAccurate), 33554434);
  EXPECT_EQ(one(wyqiScaleC_32s_C1R, 16777217, 2, 0, HintFast), 33554432);
  // The factor is 0.5 + 2^-30. In double it is above the tie and rounds to 1; in single it
  // collapses to 0.5, a tie that goes to 0.
  EXPECT_EQ(one(wyqiScaleC_16s_C1R, 1, 0.500000000931322574615478515625, 0, HintAccurate), 1);
  EXPECT_EQ(one(wyqiScaleC_16s_C1R, 1, 0.500000000931322574615478515625, 0, HintFast), 0);
  // A factor beyond single precision: 0 * inf is NaN on the fast path.
  EXPECT_EQ(one(wyqiScaleC_8u_C1R, 0, 1e300, 5, HintFast), 0);
  // In double the factor is finite, so the product is 0 and only the addend remains.
  EXPECT_EQ(one(wyqiScaleC_8u_C1R, 0, 1e300, 5, HintAccurate), 5);
  EXPECT_EQ(one(wyqiScaleC_16s_C1R, 0, 1e300, 0, HintFast), -32768);
  EXPECT_EQ(one(wyqiScaleC_16s_C1R, 0, 1e300, 0, HintAccurate), 0);
  EXPECT_EQ(one(wyqiScaleC_64f16s_C1R, 1e300, 1e-300, 0, HintAccurate), 1);
  // Narrowing turns the source into infinity and the factor into 0. Their product is NaN, which is
  // stored as the lowest value.
  EXPECT_EQ(one(wyqiScaleC_64f16s_C1R, 1e300, 1e-300, 0, HintFast), -32768);
  EXPECT_EQ(one(wyqiScaleC_64f32f_C1R, 1e39, 1e-10, 0, HintAccurate), static_cast<float>(1e29));
  // 1e39 exceeds the largest float, about 3.4e38, so the source is infinite before the small
  // factor can bring it back into range.
  EXPECT_EQ(one(wyqiScaleC_64f32f_C1R, 1e39, 1e-10, 0, HintFast), INFINITY);
  // The destination is double, yet the fast path still delivers the value of 0.1f, because the
  // factor was narrowed before the multiplication.
  EXPECT_EQ(one(wyqiScaleC_8u64f_C1R, 1, 0.1, 0, HintAccurate), 0.1);
  EXPECT_EQ(one(wyqiScaleC_8u64f_C1R, 1, 0.1, 0, HintFast), static_cast<double>(0.1f));
  // Hints other than HintAccurate are the fast path; 64f to 64f has only the double path.
  for (int hint : {0, 1, 3, 7, -1}) {
    // Source 0 with factor 1e300 tells the paths apart: the fast one stores 0 and the accurate one
    // would store 5.
    EXPECT_EQ(one(wyqiScaleC_8u_C1R, 0, 1e300, 5, hint), 0) << hint;
    EXPECT_EQ(one(wyqiScaleC_64f_C1R, 1, 0.1, 0, hint), 0.1) << hint;
  }
  // The identity constants: the shortcut's conversions.
  EXPECT_EQ(one(wyqiScaleC_8u8s_C1R, 200, 1, 0, HintFast), 127);
  EXPECT_EQ(one(wyqiScaleC_32f16s_C1R, 2.5f, 1, 0, HintFast), 2);
  EXPECT_EQ(one(wyqiScaleC_32f16s_C1R, 40000.0f, 1, 0, HintFast), 32767);
  // 1 + 2^-52 is no identity: computed, the same values.
  EXPECT_EQ(one(wyqiScaleC_8u_C1R, 77, 1 + 0x1p-52, 0, HintAccurate), 77);
}

// The shortcut's status with a source step of 0 (the constants exactly 1 and 0): its target's step rule.
TEST(ScaleC, IdentityShortcutStatusTable) {
  // With the identity constants, the pairs listed here still refuse a source step of 0. The other
  // pairs without a 64f side accept it.
  const std::vector<std::string> testsSteps = {"8u16u", "8u16s", "8u32s", "8u32f", "8s32s", "8s32f", "16s8u", "16s32f",
                                               "16u8u", "16u32f", "32s8u", "32s8s", "32f8u", "32f8s", "32f16u", "32f16s"};
  alignas(16) uint8_t src[256] = {}, dst[256] = {};
  // Runs one pair twice with a source step of 0, first with the identity constants and then with a
  // factor of 1.5. Pairs with a 64f side have no shortcut and must return ErrStep both times.
  auto check = [&](const std::string& pair, bool noShortcut, auto fn) {
    using Fn = decltype(fn);
    (void)sizeof(Fn);
    const bool stepChecked = noShortcut || std::find(testsSteps.begin(), testsSteps.end(), pair) != testsSteps.end();
    const StatusCode st = fn(0);
    EXPECT_EQ(st, stepChecked ? ErrStep : StatusOk) << pair;
    // Computed constants always check the step.
    EXPECT_EQ(fn(1), ErrStep) << pair;
  };
// Prefix and suffix take 11 and 4 characters, so substr(11, size - 15) turns the name of the first
// function in the tables' form, such as wyqiScaleC_8u16u_C1R, into 8u16u. The later calls each
// carry two faults to fix the order: a null pointer beats a zero width, and a zero width beats a
// step of 0.
#define WYQ_STATUS(S, D, F)                                                                                    \
  {                                                                                                            \
    std::string n = #F;                                                                                        \
    n = n.substr(11, n.size() - 15);                                                                           \
    const bool none = std::is_same_v<S, Wyq64f> || std::is_same_v<D, Wyq64f>;                                  \
    check(n, none, [&](int computed) {                                                                         \
      return F(reinterpret_cast<const S*>(src), 0, computed ? 1.5 : 1.0, 0.0, reinterpret_cast<D*>(dst), 64,  \
               {2, 2}, HintFast);                                                                              \
    });                                                                                                        \
    EXPECT_EQ(F(nullptr, 64, 1.0, 0.0, reinterpret_cast<D*>(dst), 64, {2, 2}, HintFast), ErrNullPointer) << n; \
    EXPECT_EQ(F(reinterpret_cast<const S*>(src), 64, 2.0, 0.0, nullptr, 64, {0, 2}, HintFast), ErrNullPointer); \
    EXPECT_EQ(F(reinterpret_cast<const S*>(src), 64, 2.0, 0.0, reinterpret_cast<D*>(dst), 0, {0, 2}, HintFast), \
              ErrSize);                                                                                        \
    EXPECT_EQ(F(reinterpret_cast<const S*>(src), 64, 2.0, 0.0, reinterpret_cast<D*>(dst), 64, {2, 0}, HintFast), \
              ErrSize);                                                                                        \
    EXPECT_EQ(F(reinterpret_cast<const S*>(src), 64, 2.0, 0.0, reinterpret_cast<D*>(dst), -1, {2, 2}, HintFast), \
              ErrStep);                                                                                        \
  }
  WYQ_PAIRS(WYQ_STATUS)
#undef WYQ_STATUS
}

// Rows whose source and destination overlap run element by element in increasing address order.
TEST(ScaleC, OverlappingRows) {
  for (int hint : {HintFast, HintAccurate}) {
    float f[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The destination starts one element after the source, so each read must see the value just
    // written: 1 doubles along the row up to 256. Loading a block ahead of the stores would put 2
    // in its place.
    ASSERT_EQ(wyqiScaleC_32f_C1R(f, 32, 2, 0, f + 1, 32, {8, 1}, hint), StatusOk);
    const float want[9] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    EXPECT_TRUE(equalValues(f, want, 9));
    uint8_t b[4] = {0, 0, 0, 0};
    ASSERT_EQ(wyqiScaleC_8u_C1R(b, 3, 1, 1, b + 1, 3, {3, 1}, hint), StatusOk);
    const uint8_t wb[4] = {0, 1, 2, 3};
    EXPECT_TRUE(equalValues(b, wb, 4));
    // The same-size pairs and a long row (beyond the vector blocks), one element after the source.
    std::vector<int16_t> s(200);
    // The starting values repeat every seven elements while the expected ones keep counting up. A
    // read of an old value therefore shows: element 8 would be 1 instead of 8.
    for (int i = 0; i < 200; ++i) s[i] = static_cast<int16_t>(i % 7);
    std::vector<int16_t> want16 = s;
    for (int i = 1; i < 200; ++i) want16[i] = static_cast<int16_t>(want16[i - 1] + 1);
    ASSERT_EQ(wyqiScaleC_16s_C1R(s.data(), 400, 1, 1, s.data() + 1, 400, {199, 1}, hint), StatusOk);
    EXPECT_TRUE(equalValues(s.data(), want16.data(), 200));
    std::vector<uint8_t> u(100, 3);
    ASSERT_EQ(wyqiScaleC_8u8s_C1R(u.data(), 99, 1, 1, reinterpret_cast<Wyq8s*>(u.data() + 1), 99, {99, 1}, hint),
              StatusOk);
    // The results are signed bytes read back as unsigned ones, which agree below 128. The last is
    // 3 + 99 = 102, so nothing saturates in this row.
    for (int i = 1; i < 100; ++i) ASSERT_EQ(u[i], i < 125 ? std::min(127, 3 + i) : 127) << i;
  }
}

// The in-place forms store what the two-buffer forms store.
TEST(ScaleC, InPlaceFormsMatch) {
  auto run = [](auto ip, auto op, auto zero) {
    using T = decltype(zero);
    // The padding of 8 bytes is a multiple of every element size used below, so the step is whole
    // elements for all seven types.
    const int w = 37, h = 3, step = w * sizeof(T) + 8;
    std::vector<uint8_t> a(step * h), b(step * h);
    fillRandom(a.data(), a.size(), 99);
    std::vector<uint8_t> src = a;
    for (int hint : {HintFast, HintAccurate}) {
      // Both buffers start from the same bytes for each hint, since the in-place call has
      // overwritten its own source.
      a = src;
      b = src;
      ASSERT_EQ(ip(reinterpret_cast<T*>(a.data()), step, 0.7, 3.25, Size2D{w, h}, hint), StatusOk);
      ASSERT_EQ(op(reinterpret_cast<const T*>(src.data()), step, 0.7, 3.25, reinterpret_cast<T*>(b.data()), step,
                   Size2D{w, h}, hint), StatusOk);
      // The comparison covers the whole buffers, so the 8 bytes of padding after each row must be
      // unchanged as well.
      EXPECT_EQ(a, b);
    }
  };
  run(wyqiScaleC_8u_C1IR, wyqiScaleC_8u_C1R, Wyq8u{});
  run(wyqiScaleC_8s_C1IR, wyqiScaleC_8s_C1R, Wyq8s{});
  run(wyqiScaleC_16u_C1IR, wyqiScaleC_16u_C1R, Wyq16u{});
  run(wyqiScaleC_16s_C1IR, wyqiScaleC_16s_C1R, Wyq16s{});
  run(wyqiScaleC_32s_C1IR, wyqiScaleC_32s_C1R, Wyq32s{});
  run(wyqiScaleC_32f_C1IR, wyqiScaleC_32f_C1R, Wyq32f{});
  run(wyqiScaleC_64f_C1IR, wyqiScaleC_64f_C1R, Wyq64f{});
}

// Steps count in whole elements: an odd destination step acts as the next lower multiple, and a region
// whose steps equal its width is one run.
TEST(ScaleC, StepsInWholeElements) {
  const int w = 9, h = 3;
  std::vector<uint8_t> src(w * h);
  for (int i = 0; i < w * h; ++i) src[i] = static_cast<uint8_t>(i * 7);
  // The eight spare elements hold a marker; the first of them shows whether the rows ran past
  // their expected end.
  std::vector<int16_t> dst(w * h + 8, 0x5555);
  // A destination step of 19 bytes counts as 9 elements of 2 bytes, or 18. The rows are then
  // adjacent, and the loop below can index all 27 results without gaps.
  ASSERT_EQ(wyqiScaleC_8u16s_C1R(src.data(), w, 2, 1, dst.data(), 2 * w + 1, {w, h}, HintFast), StatusOk);
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(dst[i], src[i] * 2 + 1) << i;
  EXPECT_EQ(dst[w * h], 0x5555);
}

// The builds agree, apart from the fused results of the FMA builds: each element equals the first build's
// or both are one of the two roundings the definition allows.
TEST(ScaleC, BuildsAgree) {
  const int w = 67, h = 3;
  std::vector<float> src(w * h);
  fillSource(src.data(), src.size(), 5);
  // Every fifth source becomes a small finite value, from 0.5 to 20.5, so that enough elements
  // avoid saturation and reach the rounding that is compared here.
  for (int i = 0; i < w * h; i += 5) src[i] = static_cast<float>(i) * 0.1f + 0.5f;
  for (int hint : {HintFast, HintAccurate}) {
    const double m = 0.1, a = 0.1;
    // Both allowed results are prepared for each element, one with a single rounding and one with
    // two.
    std::vector<int16_t> fusedRef(w * h), plainRef(w * h);
    for (int i = 0; i < w * h; ++i) {
      fusedRef[i] = reference<float, int16_t>(src[i], m, a, hint == HintAccurate, true);
      plainRef[i] = reference<float, int16_t>(src[i], m, a, hint == HintAccurate, false);
    }
    EXPECT_TRUE(buildsAgree(
        "wyqimage", "wyqiScaleC_32f16s_C1R", static_cast<size_t>(w * h),
        [&](decltype(&wyqiScaleC_32f16s_C1R) f, Wyq16s* out) {
          return f(src.data(), w * 4, m, a, out, w * 2, {w, h}, hint);
        },
        [&](const Wyq16s* got, const Wyq16s* want, size_t n) -> ::testing::AssertionResult {
          for (size_t i = 0; i < n; ++i) {
            const bool gotOk = got[i] == fusedRef[i] || got[i] == plainRef[i];
            const bool wantOk = want[i] == fusedRef[i] || want[i] == plainRef[i];
            // Equal results pass at once. Different ones pass only if each is one of the two
            // prepared values, so a fused build may differ from a plain one but not by any other
            // amount.
            if (got[i] != want[i] && !(gotOk && wantOk))
              return ::testing::AssertionFailure() << "element " << i << ": " << got[i] << " vs " << want[i];
          }
          return ::testing::AssertionSuccess();
        }));
  }
}

}  // namespace
