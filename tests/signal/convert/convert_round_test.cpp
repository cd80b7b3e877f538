// Conversions from floating point to integers with a rounding mode and a scale factor, and 64s -> 64f.
// The reference is written from the definition in long double: the exact product x * 2^-sf, rounded by the
// mode from its floor and remainder, saturated to the destination type; a NaN gives the value its function
// documents.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/row_sweep.h"
#include "support/crossbuild.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;
using namespace wyq::test::rows;

// Tests conversions from float and double to integers through a table of Case objects, each
// joining a function to its mode mapping and its NaN rule. forEachCase runs a generic lambda over
// the table; expected computes the reference for one element, handing NaN to the case and other
// values to roundScaled before saturating. Fixed tables, sweeps, altered floating-point
// environments and build comparisons all rest on that path. The conversion from 64-bit integers to
// double has another signature, so it has its own reference, ref64s64f, and its own checks.
enum class Rnd { Near, Zero, Away };
// Mode numbers outside 0 and 1, negative ones included, mean half away here.
Rnd rndSmall(int m) { return m == 1 ? Rnd::Near : (m == 0 ? Rnd::Zero : Rnd::Away); }
// This mapping treats unlisted modes differently from rndSmall: 3, 16 and -1 round toward zero,
// and half away is chosen by 2 alone.
Rnd rnd64(int m) { return m == 2 ? Rnd::Away : (m == 1 ? Rnd::Near : Rnd::Zero); }

// x * 2^-sf rounded by r; infinite when it is beyond every integer type.
long double roundScaled(long double x, long long sf, Rnd r) {
  // Taking sf as a long long lets INT32_MIN be negated, and the limit keeps the exponent within
  // int. 20000 places already push any nonzero float or double to zero or infinity in long double,
  // so larger factors lose nothing.
  const long long e = sf > 20000 ? 20000 : (sf < -20000 ? -20000 : sf);
  const long double v = std::ldexp(x, static_cast<int>(-e));
  // Past 2^80 every destination saturates, so the exact value no longer matters and infinity
  // stands for it.
  if (std::isinf(v) || std::fabs(v) > 0x1p80L) return v < 0 ? -INFINITY : INFINITY;
  // Rounding is done on the magnitude and the sign put back at the end, so -2.5 gives -2 to
  // nearest and -3 half away.
  const long double a = std::fabs(v), q = std::floor(a), d = a - q;
  long double m = q;
  if (r == Rnd::Near && (d > 0.5L || (d == 0.5L && std::fmod(q, 2.0L) != 0))) m += 1;
  if (r == Rnd::Away && d >= 0.5L) m += 1;
  return v < 0 ? -m : m;
}

// A single signature for the table, with length, mode and scale factor last; only the element
// types vary, which lets Case hold the pointer.
template <class S, class T>
using Fn = StatusCode (*)(const S*, T*, int, RoundMode, int);

// Src and Dst are published so that generic lambdas, which receive a Case without naming its
// arguments, can recover the element types.
template <class S, class T>
struct Case {
  using Src = S;
  using Dst = T;
  // Goes to buildsAgree as well as into messages, so it has to match the function in fn.
  const char* name;
  Fn<S, T> fn;
  Rnd (*rnd)(int mode);
  // Result for a NaN source. It may depend on the rounding rule, on whether the scale factor is
  // zero and on the sign of the NaN, so all three are passed.
  T (*nan)(Rnd r, int sf, bool negative);
};

template <class T>
constexpr T lo() { return std::numeric_limits<T>::min(); }
template <class T>
constexpr T hi() { return std::numeric_limits<T>::max(); }

template <class S, class T>
T expected(const Case<S, T>& c, S x, int mode, int sf) {
  const Rnd r = c.rnd(mode);
  // NaN leaves first, as it would fail both bound comparisons below and reach the cast.
  if (std::isnan(x)) return c.nan(r, sf, std::signbit(x));
  const long double v = roundScaled(x, sf, r);
  // The comparison is made in long double, where even INT64_MAX is exact; in double it would round
  // up to 2^63. Infinities from roundScaled end at these two tests, so the final cast sees
  // in-range values only.
  if (v <= static_cast<long double>(lo<T>())) return lo<T>();
  if (v >= static_cast<long double>(hi<T>())) return hi<T>();
  return static_cast<T>(v);
}

// Single precision sources: nearest and toward zero give 0 or MIN by the sign; half away MAX, 0 for 16u,
// MAX or MIN by the sign for 32s.
template <class T>
T nan32f(Rnd r, int, bool neg) {
  // For the unsigned types the minimum is 0, so the sign of the NaN makes no difference on this
  // line.
  if (r != Rnd::Away) return neg ? lo<T>() : T{0};
  // Of the destinations used with this rule, only Wyq32s is four bytes wide.
  if (sizeof(T) == 4) return neg ? lo<T>() : hi<T>();
  if (std::is_same_v<T, Wyq16u>) return 0;
  return hi<T>();
}
// The sign is ignored and the scale factor matters: half away gives the maximum unless sf is 0, so
// the same NaN can give 0 or 127 for Wyq8s.
template <class T>
T nan64fSmall(Rnd r, int sf, bool) { return r == Rnd::Away && sf != 0 ? hi<T>() : T{0}; }

const Case<Wyq32f, Wyq8s> k32f8s{"wyqsConvert_32f8s_Sfs", wyqsConvert_32f8s_Sfs, rndSmall, nan32f<Wyq8s>};
const Case<Wyq32f, Wyq8u> k32f8u{"wyqsConvert_32f8u_Sfs", wyqsConvert_32f8u_Sfs, rndSmall, nan32f<Wyq8u>};
const Case<Wyq32f, Wyq16s> k32f16s{"wyqsConvert_32f16s_Sfs", wyqsConvert_32f16s_Sfs, rndSmall, nan32f<Wyq16s>};
const Case<Wyq32f, Wyq16u> k32f16u{"wyqsConvert_32f16u_Sfs", wyqsConvert_32f16u_Sfs, rndSmall, nan32f<Wyq16u>};
const Case<Wyq32f, Wyq32s> k32f32s{"wyqsConvert_32f32s_Sfs", wyqsConvert_32f32s_Sfs, rndSmall, nan32f<Wyq32s>};
// Differs from nan32f under half away: the maximum is expected for a negative NaN too.
const Case<Wyq64f, Wyq32s> k64f32s{"wyqsConvert_64f32s_Sfs", wyqsConvert_64f32s_Sfs, rndSmall,
                                   [](Rnd r, int, bool neg) -> Wyq32s {
                                     return r == Rnd::Away ? INT32_MAX : (neg ? INT32_MIN : 0);
                                   }};
const Case<Wyq64f, Wyq8s> k64f8s{"wyqsConvert_64f8s_Sfs", wyqsConvert_64f8s_Sfs, rndSmall, nan64fSmall<Wyq8s>};
const Case<Wyq64f, Wyq8u> k64f8u{"wyqsConvert_64f8u_Sfs", wyqsConvert_64f8u_Sfs, rndSmall, nan64fSmall<Wyq8u>};
const Case<Wyq64f, Wyq16u> k64f16u{"wyqsConvert_64f16u_Sfs", wyqsConvert_64f16u_Sfs, rndSmall,
                                   nan64fSmall<Wyq16u>};
// One value whatever the mode, the scale factor or the sign.
const Case<Wyq64f, Wyq16s> k64f16s{"wyqsConvert_64f16s_Sfs", wyqsConvert_64f16s_Sfs, rndSmall,
                                   [](Rnd, int, bool) -> Wyq16s { return 32767; }};
// The one case that uses rnd64. Half away gives the minimum for either sign, and otherwise a
// positive NaN gives the maximum and a negative one the minimum.
const Case<Wyq64f, Wyq64s> k64f64s{"wyqsConvert_64f64s_Sfs", wyqsConvert_64f64s_Sfs, rnd64,
                                   [](Rnd r, int, bool neg) -> Wyq64s {
                                     return r == Rnd::Away || neg ? INT64_MIN : INT64_MAX;
                                   }};

// Every test runs over all eleven conversions.
template <class F>
void forEachCase(F f) {
  // The arguments have different types, so f must be generic. A conversion left out of these two
  // lines is skipped by every test that goes through here.
  f(k32f8s); f(k32f8u); f(k32f16s); f(k32f16u); f(k32f32s);
  f(k64f32s); f(k64f8s); f(k64f8u); f(k64f16s); f(k64f16u); f(k64f64s);
}

// 3, 16 and -1 are outside the three usual modes and exercise the fallback, which is half away
// under rndSmall but toward zero under rnd64.
const int kModes[] = {0, 1, 2, 3, 16, -1};

template <class S>
S fromBits(uint64_t b) {
  S x;
  // The bytes are copied instead of converted, so NaN payloads, signs and subnormals arrive
  // unchanged. A float takes the low 32 bits of b.
  if (sizeof(S) == 4) {
    const uint32_t u = static_cast<uint32_t>(b);
    std::memcpy(&x, &u, 4);
  } else {
    std::memcpy(&x, &b, 8);
  }
  return x;
}

// Scale factors at and around the boundary of every class of scale (exact power, beyond the format's
// exponent range, every result saturated or 0).
template <class S>
std::vector<int> scaleFactors() {
  // INT32_MIN is listed because its negation does not fit an int, so code that computes -sf
  // carelessly would go wrong on it.
  std::vector<int> v = {0, 1, -1, 2, -3, 8, 15, 16, 30, 31, 32, 40, -31, -32, -40, -63, 63, 64, 100,
                        125, 126, 127, 128, 129, 149, 150, 151, 200, 201, -125, -126, -127, -128, -129,
                        -149, -150, -157, -158, -181, -182, -200, -201, 1000, -1000, INT32_MAX, INT32_MIN};
  // Doubles reach much further, so their own exponent limits need extra factors; the smallest
  // subnormal double is 2^-1074, hence 1074 and 1075.
  if (sizeof(S) == 8)
    for (int sf : {960, 961, 1021, 1022, 1023, 1024, 1074, 1075, 1100, 1199, 1200, 1201, 2000, -1021, -1022,
                   -1023, -1024, -1086, -1087, -1137, -1138, -1199, -1200, -1201, -2000})
      v.push_back(sf);
  return v;
}

// Sources for one scale factor: values around every rounding tie and every type bound, scaled by 2^sf
// (kept where that is exact), and the special values of the format.
template <class S>
std::vector<S> edgeSources(int sf) {
  // The nearest neighbours of one half in the source format. Adding 0.5 to the lower one rounds up
  // to 1 in that format, so a conversion that adds a half and truncates fails on it.
  const long double below = sizeof(S) == 4 ? 0.5L - 0x1p-25L : 0.5L - 0x1p-54L;
  const long double above = sizeof(S) == 4 ? 0.5L + 0x1p-24L : 0.5L + 0x1p-53L;
  std::vector<long double> base = {0, 0.25L, below, 0.5L, above, 1, 1.5L, 2.5L, 3.5L, 8388609, 16777215,
                                   0x1p52L + 1, 0x1p53L, 0x1p62L, 9223372036854774784.0L};
  for (long double b : {0x1p7L, 0x1p8L, 0x1p15L, 0x1p16L, 0x1p31L, 0x1p32L, 0x1p63L})
  {
    // Around 2^7 this gives 126.5, 127, 127.5, 128, 128.5 and 129, so both the last value in range
    // and the ties beside the bound are present.
    for (long double d : {-1.5L, -1.0L, -0.5L, 0.0L, 0.5L, 1.0L}) base.push_back(b + d);
    base.push_back(std::nextafter(static_cast<S>(b), S{0}));  // one unit in the last place either side
    base.push_back(std::nextafter(static_cast<S>(b), std::numeric_limits<S>::infinity()));
  }
  std::vector<S> out;
  for (long double v : base)
    for (long double s : {v, -v}) {
      const S x = static_cast<S>(std::ldexp(s, sf > 20000 ? 20000 : (sf < -20000 ? -20000 : sf)));
      // Sources that overflowed, underflowed or were rounded in S are dropped, as they would no
      // longer sit on the intended tie. The order of the tests matters: for INT32_MIN the scaled
      // source is 0, so the expression ends before -sf is evaluated. Zero itself is added by the
      // bit patterns below.
      if (std::isfinite(x) && x != 0 && std::ldexp(static_cast<long double>(x), -sf) == s) out.push_back(x);
    }
  const bool f = sizeof(S) == 4;
  using Bits = std::initializer_list<uint64_t>;
  // NaNs with and without a payload, infinities, zeros and the ends of the normal and subnormal
  // ranges. The inner loop flips the sign bit, so each pattern appears with both signs and some
  // appear twice.
  for (uint64_t b : Bits{f ? 0x7FC00000ull : 0x7FF8000000000000ull, f ? 0xFFC00000ull : 0xFFF8000000000000ull,
                     f ? 0x7F800001ull : 0x7FF0000000000001ull, f ? 0xFF812345ull : 0xFFF0000000012345ull,
                     f ? 0x7F800000ull : 0x7FF0000000000000ull, f ? 0xFF800000ull : 0xFFF0000000000000ull,
                     f ? 0x7F7FFFFFull : 0x7FEFFFFFFFFFFFFFull, f ? 0x00800000ull : 0x0010000000000000ull,
                     f ? 0x007FFFFFull : 0x000FFFFFFFFFFFFFull, uint64_t{1}, f ? 0x80000000ull : 0x8000000000000000ull,
                     uint64_t{0}})
    for (uint64_t sign : Bits{uint64_t{0}, f ? 0x80000000ull : 0x8000000000000000ull})
      out.push_back(fromBits<S>(b ^ sign));
  for (double v : {3.0e38, 1.0e308, 1.0e-300, 1.0, -1.0})
    if (f ? std::fabs(v) < 3.4e38 && std::fabs(v) > 1e-40 : true) out.push_back(static_cast<S>(v));
  return out;
}

template <class S, class T>
::testing::AssertionResult matches(const Case<S, T>& c, const S* x, const T* got, int n, int mode, int sf) {
  for (int i = 0; i < n; ++i) {
    const T want = expected(c, x[i], mode, sf);
    // Only the first mismatch is reported. Results are printed through int64_t because an 8-bit
    // type would come out as a character.
    if (got[i] != want)
      return ::testing::AssertionFailure() << c.name << " mode " << mode << " sf " << sf << ": source "
                                           << ::testing::PrintToString(static_cast<double>(x[i])) << " at "
                                           << i << " gives " << static_cast<int64_t>(got[i]) << ", expected "
                                           << static_cast<int64_t>(want);
  }
  return ::testing::AssertionSuccess();
}

// One call per mode and scale factor over the whole table, so the elements that need the correction pass
// sit beside those that must keep their value (a legitimate minimum among overflows, for one).
TEST(RoundingConversion, EveryModeScaleFactorAndEdgeValue) {
  forEachCase([](const auto& c) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    for (int sf : scaleFactors<S>()) {
      const std::vector<S> x = edgeSources<S>(sf);
      const int n = static_cast<int>(x.size());
      for (int mode : kModes) {
        SentinelBuffer<T> out(n, 3);
        // A fatal failure returns from this lambda only, so the remaining conversions are still
        // tested.
        ASSERT_EQ(c.fn(x.data(), out.data(), n, mode, sf), StatusOk);
        ASSERT_TRUE(matches(c, x.data(), out.data(), n, mode, sf));
        ASSERT_TRUE(out.intact());
      }
    }
  });
}

// Values stated for these conversions, so that the reference itself is pinned down.
TEST(RoundingConversion, DocumentedValues) {
  // Sources are written as double and cast to S later, so 0.49999997 becomes the float just below
  // one half. The last three fields are the results for modes 1, 0 and 2.
  struct V { double x; int sf; int64_t near, zero, away; };
  auto check = [](const auto& c, std::initializer_list<V> rows) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    for (const V& v : rows) {
      // 2 means half away in both rndSmall and rnd64, so the same three modes suit every
      // conversion.
      const int modes[3] = {1, 0, 2};
      const int64_t want[3] = {v.near, v.zero, v.away};
      for (int k = 0; k < 3; ++k) {
        const S x = static_cast<S>(v.x);
        T out;
        ASSERT_EQ(c.fn(&x, &out, 1, modes[k], v.sf), StatusOk);
        EXPECT_EQ(static_cast<int64_t>(out), want[k]) << c.name << " " << v.x << " sf " << v.sf << " mode " << modes[k];
      }
    }
  };
  const int64_t M32 = INT32_MAX, m32 = INT32_MIN;
  // 2.5 gives 2, 2 and 3, and -2.5 mirrors it. 1.0 at sf -31 is 2^31, one past the maximum, so it
  // saturates.
  check(k32f32s, {{0.5, 0, 0, 0, 1}, {1.5, 0, 2, 1, 2}, {2.5, 0, 2, 2, 3}, {-0.5, 0, 0, 0, -1},
                  {-2.5, 0, -2, -2, -3}, {0.49999997, 0, 0, 0, 0}, {16777215.0, 0, 16777215, 16777215, 16777215},
                  {2147483648.0, 0, M32, M32, M32}, {-2147483648.0, 0, m32, m32, m32}, {1.0, -31, M32, M32, M32}});
  check(k32f8u, {{-0.5, 0, 0, 0, 0}, {-2.5, 0, 0, 0, 0}, {254.5, 0, 254, 254, 255}, {0.0, -130, 0, 0, 0}});
  check(k32f16s, {{5.0, 1, 2, 2, 3}});
  // 3.0e38 at sf 127 is about 1.76, giving 2, 1 and 2 from a source near the top of the float
  // range.
  check(k32f8s, {{20.0, -3, 127, 127, 127}, {3.0e38, 127, 2, 1, 2}, {0.0, -140, 0, 0, 0}, {0.0, -160, 0, 0, 0}});
  // 2^140 is too large for a float, so 0 must stay 0 and not turn into NaN through an infinite
  // factor, while 1e-30 must still saturate.
  check(k32f16u, {{0.0, -140, 0, 0, 0}, {-1.0, -140, 0, 0, 0}, {1.0e-30, -140, 65535, 65535, 65535}});
  check(k64f32s, {{0.49999999999999994, 0, 0, 0, 0}, {5.0, 1, 2, 2, 3}, {1.0, -31, M32, M32, M32},
                  {3298534883328.0, 40, 3, 3, 3}, {2147483647.5, 0, M32, 2147483647, M32},
                  {-2147483648.5, 0, m32, m32, m32}, {-2147483648.0, 0, m32, m32, m32}});
  // -127.5 ties to the even -128, which is the minimum itself, while toward zero stops at -127.
  // 1e308 at sf 1022 is about 2.2 and gives 2.
  check(k64f8s, {{126.5, 0, 126, 126, 127}, {-127.5, 0, -128, -127, -128}, {0.5000000000000001, 0, 1, 0, 1},
                 {10.0, 2, 2, 2, 3}, {1.0, -8, 127, 127, 127}, {1.0e308, 1022, 2, 2, 2}, {1.0e308, 2000, 0, 0, 0}});
  check(k64f8u, {{254.5, 0, 254, 254, 255}, {1.0, -8, 255, 255, 255}});
  check(k64f16u, {{65534.5, 0, 65534, 65534, 65535}, {1.0, -8, 256, 256, 256}});
  // 1e-300 at sf -1008 comes back into range at about 2743, so a large upscale need not end in
  // saturation.
  check(k64f16s, {{0.5000000000000001, 0, 1, 0, 1}, {1.0e-300, -1008, 2743, 2743, 2743}});
  const int64_t M = INT64_MAX, m = INT64_MIN;
  // 1e308 is about 1.03e19 at sf 960 and saturates, while at 961 it is half that and fits. The
  // smallest subnormal, 2^-1074, becomes 2^12 = 4096 at sf -1086.
  check(k64f64s, {{2.5, 0, 2, 2, 3}, {-2.5, 0, -2, -2, -3}, {0.5, 0, 0, 0, 1},
                  {4503599627370497.0, 0, 4503599627370497, 4503599627370497, 4503599627370497},
                  {9223372036854775808.0, 0, M, M, M}, {-9223372036854775808.0, 0, m, m, m},
                  {9223372036854774784.0, 0, 9223372036854774784, 9223372036854774784, 9223372036854774784},
                  {0.5, -63, 4611686018427387904, 4611686018427387904, 4611686018427387904},
                  {1.0, -63, M, M, M}, {1.0e308, 960, M, M, M},
                  {1.0e308, 961, 5130671001622970368, 5130671001622970368, 5130671001622970368},
                  {INFINITY, 961, M, M, M}, {-INFINITY, 1100, m, m, m}, {1.0e-300, -1086, M, M, M},
                  {-0.0, -1086, 0, 0, 0}, {4.9406564584124654e-324, -1086, 4096, 4096, 4096},
                  {1.0, 1100, 0, 0, 0}, {0.0, -1100, 0, 0, 0}});
}

// Every tail length and offset, sentinels and guard pages, with special values among the data so that the
// correction pass meets every position of the main pass.
TEST(RoundingConversion, SweepsAgainstTheReference) {
  forEachCase([](const auto& c) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    // Scales of 2^140 and 2^1100 exceed the exponent range of float and double, so the factor
    // cannot be held as one value of the source type.
    const int wide = sizeof(S) == 4 ? -140 : -1100;
    // Random bit patterns (every class, NaN payloads) as well for some.
    struct P { int mode, sf; bool full, bits; };
    for (P p : {P{1, 0, true, false}, P{0, 3, false, false}, P{2, -2, false, false}, P{2, 0, false, true},
                P{1, -5, false, false}, P{0, wide, false, true}, P{2, 9, false, false}, P{1, wide, false, true}}) {
      SCOPED_TRACE(::testing::Message() << c.name << " mode " << p.mode << " sf " << p.sf);
      auto call = [&](const S* s, T* d, int n) { return c.fn(s, d, n, p.mode, p.sf); };
      auto ref = [&](const S* s, T* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = expected(c, s[i], p.mode, p.sf);
      };
      // The same call and reference serve both fills, so the random-bit sweep below checks the
      // identical mode and factor on wilder sources.
      sweepRow<S, 1, T>(randomFill<S>(0.15), call, ref, p.full ? Shape::Full : Shape::Light);
      if (p.bits) sweepRow<S, 1, T>(bitsFill<S>(), call, ref, Shape::Light);
      if (::testing::Test::HasFatalFailure()) return;
    }
  });
}

uint16_t x87Control() {
  uint16_t w;
  // The no-wait form reads the word without first raising a pending x87 exception; volatile stops
  // the read from being dropped or merged with another.
  __asm__ volatile("fnstcw %0" : "=m"(w));
  return w;
}
uint16_t x87Status() {
  uint16_t w;
  __asm__ volatile("fnstsw %0" : "=m"(w));
  return w;
}
// Flags already raised should be cleared before this: if the new word unmasks one, the next
// waiting x87 instruction traps.
void loadX87(uint16_t w) { __asm__ volatile("fldcw %0" : : "m"(w)); }
void clearX87() { __asm__ volatile("fnclex"); }
std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// Runs f with the MXCSR and the x87 control word set as given (flags cleared, or all raised), and checks
// that the control bits, the invalid flag and the x87 words are as they were afterwards. With exceptions
// unmasked a trap ends the test.
template <class F>
::testing::AssertionResult keepsEnvironment(uint32_t mxcsr, uint16_t x87, F f) {
  const uint32_t savedM = _mm_getcsr();
  const uint16_t savedX = x87Control();
  // Old flags are cleared before the new control word is loaded, so they neither trap nor hide a
  // flag that f raises.
  clearX87();
  const uint16_t sw = x87Status();
  _mm_setcsr(mxcsr);
  loadX87(x87);
  f();
  // All three words are read straight after f, before the clean-up below overwrites them.
  const uint16_t cw = x87Control(), sw2 = x87Status();
  const uint32_t after = _mm_getcsr();
  // The caller's environment comes back before any message is built, so a failure is formatted
  // under the normal rounding and masks.
  clearX87();
  loadX87(savedX);
  _mm_setcsr(savedM);
  // Bits 1 to 5, the other exception flags, may change. Bit 0, invalid, is still compared:
  // starting from 0x1F80 it must stay clear, and from 0x1F81 it must stay set.
  if ((after & ~0x3Eu) != (mxcsr & ~0x3Eu))
    return ::testing::AssertionFailure() << "MXCSR " << hex(mxcsr) << " became " << hex(after);
  // The low six bits of the status word are the exception flags; the condition codes and the stack
  // top are left out of the comparison.
  if (cw != x87 || (sw2 & 0x3F) != (sw & 0x3F))
    return ::testing::AssertionFailure() << "x87 control " << hex(x87) << " became " << hex(cw) << ", status "
                                         << hex(sw) << " became " << hex(sw2);
  return ::testing::AssertionSuccess();
}

// Results do not depend on the caller's rounding field, flush-to-zero, denormals-are-zero or exception
// masks, NaN never traps, and the environment comes back unchanged.
TEST(RoundingConversion, EnvironmentIsTheCallersAfterwards) {
  // The first four words cover the rounding directions, 0x9FC0 sets flush-to-zero and
  // denormals-are-zero, and 0x1F81 and 0x1FBF start with flags raised. 0x0000 and 0x6000 leave
  // exceptions unmasked, so a stray operation on a NaN would trap.
  const uint32_t words[] = {0x1F80, 0x7F80, 0x3F80, 0x5F80, 0x9FC0, 0x0000, 0x1F81, 0x1FBF, 0x6000};
  const uint16_t x87s[] = {0x037F, 0x0340, 0x007F, 0x0F7F, 0x0240};
  forEachCase([&](const auto& c) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    for (int sf : {0, 5, sizeof(S) == 4 ? -140 : -1100, -126}) {
      const std::vector<S> x = edgeSources<S>(sf);
      const int n = static_cast<int>(x.size());
      for (int mode : {0, 1, 2}) {
        std::vector<T> want(n), got(n);
        // The references are computed before the environment is touched, because expected works in
        // long double and would itself follow an altered x87 precision or rounding.
        for (int i = 0; i < n; ++i) want[i] = expected(c, x[i], mode, sf);
        for (uint32_t w : words)
          for (uint16_t x87 : x87s) {
            EXPECT_TRUE(keepsEnvironment(w, x87, [&] { c.fn(x.data(), got.data(), n, mode, sf); }))
                << c.name << " mode " << mode << " sf " << sf;
            // Only integers are stored, so comparing bytes is the same as comparing values.
            ASSERT_EQ(std::memcmp(got.data(), want.data(), n * sizeof(T)), 0)
                << c.name << " mode " << mode << " sf " << sf << " MXCSR " << hex(w) << " x87 " << hex(x87);
          }
      }
    }
  });
}

// 64s -> 64f: exact loads, one rounding under the x87 rounding control.
double ref64s64f(int64_t v, uint16_t x87) {
  const long double e = static_cast<long double>(v);
  // To nearest in the test's environment; stored, since x87 code may otherwise keep the extended value.
  volatile double rounded = static_cast<double>(e);
  double d = rounded;
  // The rounding control is bits 10 and 11: 0 nearest, 1 down, 2 up, 3 toward zero.
  const int rc = (x87 >> 10) & 3;
  // The nearest result is at most one step from the directed one, so it moves back only if it went
  // the wrong way. 2^53 + 3 rounds to 2^53 + 4, and toward zero steps back to 2^53 + 2. An exact
  // conversion, such as 0, is left alone.
  if (rc == 3 && std::fabs(static_cast<long double>(d)) > std::fabs(e)) d = std::nextafter(d, 0.0);
  if (rc == 1 && static_cast<long double>(d) > e) d = std::nextafter(d, -INFINITY);
  if (rc == 2 && static_cast<long double>(d) < e) d = std::nextafter(d, INFINITY);
  return d;
}

TEST(RoundingConversion, Int64ToDouble) {
  sweepRow<Wyq64s, 1, Wyq64f>(randomFill<Wyq64s>(0.2), wyqsConvert_64s64f, [](const Wyq64s* s, Wyq64f* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = ref64s64f(s[i], 0x037F);
  });
  // Doubles are 2 apart just above 2^53, which makes the first two sources ties, and 1024 apart
  // above 2^62, so 511 and 513 fall on either side of a half.
  std::vector<Wyq64s> x = {(1LL << 53) + 1, (1LL << 53) + 3, INT64_MAX, INT64_MIN, INT64_MIN + 1, 0, -1, 1,
                           -(1LL << 53) - 1, (1LL << 62) + 511, (1LL << 62) + 513, -(1LL << 62) - 513};
  const int n = static_cast<int>(x.size());
  std::vector<Wyq64f> got(n);
  // Expected values for the first four sources, written out so that they do not depend on
  // ref64s64f; INT64_MAX rounds up to 2^63.
  const Wyq64f golden[4] = {9007199254740992.0, 9007199254740996.0, 9223372036854775808.0, -9223372036854775808.0};
  ASSERT_EQ(wyqsConvert_64s64f(x.data(), got.data(), n), StatusOk);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], golden[i]);
  for (uint16_t x87 : {0x037F, 0x077F, 0x0B7F, 0x0F7F, 0x0340})
    for (uint32_t w : {0x1F80u, 0x7F80u, 0x0000u}) {
      EXPECT_TRUE(keepsEnvironment(w, x87, [&] { wyqsConvert_64s64f(x.data(), got.data(), n); }));
      // Bit for bit: 0 is +0 in every mode, toward -inf included.
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(wyq::test::ulpDistance(got[i], ref64s64f(x[i], x87)), 0u)
            << x[i] << " x87 " << hex(x87) << " MXCSR " << hex(w);
    }
}

TEST(RoundingConversion, StatusCodesInCheckOrder) {
  forEachCase([](const auto& c) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    S s[1] = {};
    // The marker 7 shows whether a rejected call wrote to the destination; it is checked after the
    // last error.
    T d[1] = {T{7}};
    EXPECT_EQ(c.fn(nullptr, nullptr, 0, 1, 0), ErrNullPointer) << c.name;
    EXPECT_EQ(c.fn(s, nullptr, 1, 1, 0), ErrNullPointer) << c.name;
    EXPECT_EQ(c.fn(nullptr, d, 1, 1, 0), ErrNullPointer) << c.name;
    EXPECT_EQ(c.fn(s, d, 0, 1, 0), ErrSize) << c.name;
    // The mode 99 is out of the usual range too, but the negative length is what must be reported.
    EXPECT_EQ(c.fn(s, d, -1, 99, 5), ErrSize) << c.name;
    EXPECT_EQ(d[0], T{7});
  });
  Wyq64s i[1] = {};
  Wyq64f f[1];
  EXPECT_EQ(wyqsConvert_64s64f(nullptr, f, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_64s64f(i, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsConvert_64s64f(i, f, 0), ErrSize);
}

TEST(RoundingConversion, BuildsAgree) {
  const int n = 1037;
  forEachCase([&](const auto& c) {
    using S = typename std::decay_t<decltype(c)>::Src;
    using T = typename std::decay_t<decltype(c)>::Dst;
    const std::vector<S> x = randomVector<S>(n, 11, 0.2);
    for (int mode : {0, 1, 2})
      for (int sf : {0, 4, sizeof(S) == 4 ? -140 : -1100})
        EXPECT_TRUE(buildsAgree("wyqsignal", c.name, n,
            [&](Fn<S, T> fn, T* o) { return fn(x.data(), o, n, mode, sf); }));
  });
  // Compared separately because this function takes no mode or scale factor and so cannot be held
  // in a Case.
  const std::vector<Wyq64s> i64 = randomVector<Wyq64s>(n, 12, 0.2);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsConvert_64s64f", n,
      [&](decltype(&wyqsConvert_64s64f) fn, Wyq64f* o) { return fn(i64.data(), o, n); }));
}

}  // namespace
