// Magnitudes and power spectra through the deliverable. Floating forms: the correctly rounded root of the
// sum formed in the element precision, one rule for every element (tiny, zero and overflowing sums in any
// block); 16-bit parts exactly summed. Integer forms: every scale-factor class against the exact
// half-to-even root of the exact sum, the truncating power spectrum, type extremes and ties; the documented
// values, the check order and the cross-build agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "signal/power/power_reference.h"
#include "support/crossbuild.h"
#include "support/row_sweep.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;
using namespace wyq::test::rows;
namespace pw = wyq::test::power;

namespace {

// Two-array forms run as one source holding the real parts, then the imaginary ones.
template <class S, class D, class F, class Elem>
void sweepTwoArrays(F f, Elem elem, Shape shape = Shape::Full) {
  // The imaginary part of element i sits n places after its real part. The distance between the
  // two arrays therefore follows the length, and with it their relative alignment: 5 floats put
  // them 20 bytes apart.
  auto ref = [&](const S* s, D* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = elem(s[i], s[n + i]);
  };
  sweepRow<S, 2, D, 1>(randomFill<S>(0.15), [&](const S* s, D* d, int n) { return f(s, s + n, d, n); }, ref, shape);
}
// Here f goes to the sweep as it is, so it must take a source, a destination and a length; C needs
// `re` and `im` members.
template <class C, class D, class F, class Elem>
void sweepInterleaved(F f, Elem elem, Shape shape = Shape::Full) {
  auto ref = [&](const C* s, D* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = elem(s[i].re, s[i].im);
  };
  sweepRow<C, 1, D, 1>(randomFill<C>(0.15), f, ref, shape);
}

template <class T>
T magnitudeRef(T re, T im) {
  // The sum is deliberately left unscaled, so it overflows or underflows as the element type does:
  // a float part of 1e20 gives infinity although the true magnitude would fit.
  const T s = re * re + im * im;  // each operation rounded to T
  // An infinite part paired with a NaN part gives NaN here, whereas std::hypot would return
  // infinity.
  if (s != s) return std::numeric_limits<T>::quiet_NaN();
  // For float, the root is taken in a wider type and then narrowed. The wider type has more than
  // twice the precision of float plus two bits, so the second rounding cannot change the correctly
  // rounded result.
  return sizeof(T) == 4 ? static_cast<T>(std::sqrt(static_cast<long double>(s))) : std::sqrt(s);
}

// NaN in, some NaN out: the sweeps compare bits, so NaN parts are replaced by the default NaN's image
// where the kernels' choice of operand would decide the payload.
template <class T>
T canonical(T x) {
  // Only NaN differs from itself, so infinities and signed zeros pass through with their bits
  // unchanged. Kernel output and reference must both go through this function, or their NaN bits
  // could differ.
  return x != x ? std::numeric_limits<T>::quiet_NaN() : x;
}

TEST(Magnitude, FloatingFormsAreCorrectlyRoundedRoots) {
  // The output is normalised after the call and the call's own status is handed back, so the sweep
  // still sees a failure.
  auto canon32 = [](const Wyq32f* re, const Wyq32f* im, Wyq32f* d, int n, auto f) {
    const StatusCode s = f(re, im, d, n);
    for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
    return s;
  };
  sweepTwoArrays<Wyq32f, Wyq32f>(
      [&](const Wyq32f* re, const Wyq32f* im, Wyq32f* d, int n) { return canon32(re, im, d, n, wyqsMagnitude_32f); },
      [](Wyq32f a, Wyq32f b) { return canonical(magnitudeRef(a, b)); });
  sweepTwoArrays<Wyq64f, Wyq64f>(
      [](const Wyq64f* re, const Wyq64f* im, Wyq64f* d, int n) {
        const StatusCode s = wyqsMagnitude_64f(re, im, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return s;
      },
      [](Wyq64f a, Wyq64f b) { return canonical(magnitudeRef(a, b)); });
  sweepInterleaved<Wyq32fc, Wyq32f>(
      [](const Wyq32fc* s, Wyq32f* d, int n) {
        const StatusCode st = wyqsMagnitude_32fc(s, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return st;
      },
      [](Wyq32f a, Wyq32f b) { return canonical(magnitudeRef(a, b)); });
  // The sum is at most 2^31, which double holds exactly, so no rounding has happened yet at this
  // point.
  auto sum16 = [](Wyq16s a, Wyq16s b) { return static_cast<double>(a) * a + static_cast<double>(b) * b; };
  sweepTwoArrays<Wyq16s, Wyq32f>(wyqsMagnitude_16s32f, [&](Wyq16s a, Wyq16s b) {
    // The exact sum is rounded once to float before the root. For parts 32767 and 1 the sum
    // 1073676290 becomes 1073676288, because floats of that size are 64 apart. Rounding each
    // square separately would be a different rule.
    return static_cast<Wyq32f>(std::sqrt(static_cast<long double>(static_cast<Wyq32f>(sum16(a, b)))));
  });
  sweepInterleaved<Wyq16sc, Wyq32f>(wyqsMagnitude_16sc32f, [&](Wyq16s a, Wyq16s b) {
    return static_cast<Wyq32f>(std::sqrt(static_cast<long double>(static_cast<Wyq32f>(sum16(a, b)))));
  });
}

TEST(Magnitude, OneRuleForEveryElementOfABlock) {
  // Zero, subnormal-sum and overflowing elements among ordinary ones, at every position of 8 and 17.
  const Wyq32fc specials[] = {{0, 0}, {1e-20f, 0}, {3e-39f, 1e-39f}, {1e20f, 0}, {-3e38f, 3e38f}};
  // In float, 1e-20 squared is subnormal, the squares of 3e-39 and 1e-39 vanish to zero, and the
  // last two sums overflow to infinity. None of them gives NaN, so the plain equality checks below
  // are sufficient.
  for (const Wyq32fc& z : specials)
    for (int len : {1, 8, 17})
      for (int at = 0; at < len; ++at) {
        std::vector<Wyq32fc> src(len);
        // The neighbours are ordinary values that differ from one another, so a special element
        // that disturbs the rest of its block, or a result in the wrong place, shows up as a
        // mismatch.
        for (int i = 0; i < len; ++i) src[i] = {1.0f + 0.37f * i, 2.5f - 0.11f * i};
        src[at] = z;
        std::vector<Wyq32f> got(len), re(len), im(len), two(len);
        ASSERT_EQ(wyqsMagnitude_32fc(src.data(), got.data(), len), StatusOk);
        // The same elements are split into two arrays, so both forms must meet the same expected
        // value.
        for (int i = 0; i < len; ++i) re[i] = src[i].re, im[i] = src[i].im;
        ASSERT_EQ(wyqsMagnitude_32f(re.data(), im.data(), two.data(), len), StatusOk);
        for (int i = 0; i < len; ++i) {
          const Wyq32f want = magnitudeRef(src[i].re, src[i].im);
          ASSERT_EQ(got[i], want) << "at " << at << " of " << len << ", element " << i;
          ASSERT_EQ(two[i], want) << "two arrays, at " << at << " of " << len;
        }
      }
  // The square of 1e200 is beyond double, so infinity is expected even though the magnitude itself
  // is representable.
  const double big = 1e200, zero = 0;
  double m = 0;
  ASSERT_EQ(wyqsMagnitude_64f(&big, &zero, &m, 1), StatusOk);
  EXPECT_EQ(m, std::numeric_limits<double>::infinity());
  // Both squares are 2^30 and their sum 2^31 is a power of two, so float holds it exactly and only
  // the root rounds.
  const Wyq16s mm = -32768;
  Wyq32f f = 0;
  ASSERT_EQ(wyqsMagnitude_16s32f(&mm, &mm, &f, 1), StatusOk);
  EXPECT_EQ(f, std::sqrt(2147483648.0f));
}

auto int16Fill() {
  return [](Wyq16s* p, size_t n, uint64_t seed) {
    fillRandom(p, n, seed, 0.25);
    // Small parts too, where the roots are small and the ties of positive scale factors live.
    Rng r(seed);
    // Every third value is replaced by one from -32 to 31. The cast to int comes before the
    // subtraction so that the result can be negative. This loop has to follow fillRandom, which
    // would otherwise overwrite the small values.
    for (size_t i = 0; i < n; i += 3) p[i] = static_cast<Wyq16s>(static_cast<int>(r.below(64)) - 32);
  };
}

// The two-array and the interleaved 16-bit form at one scale factor: elem(re, im) the element.
template <class Elem, class Parts, class Elems>
void sweepSixteen(Elem elem, Parts parts, Elems elems, int sf) {
  // `parts` receives the source as two arrays of n values each, with the imaginary ones starting
  // at s + n.
  sweepRow<Wyq16s, 2, Wyq16s, 1>(
      int16Fill(), [&](const Wyq16s* s, Wyq16s* d, int n) { return parts(s, s + n, d, n, sf); },
      [&](const Wyq16s* s, Wyq16s* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = elem(s[i], s[n + i]);
      },
      Shape::Light);
  // The interleaved form gets the same kind of flat source of 2n values, read as complex elements:
  // element i takes values 2i and 2i + 1. The reference must index the source that way too, or it
  // would pair the wrong parts.
  sweepRow<Wyq16s, 2, Wyq16s, 1>(
      int16Fill(), [&](const Wyq16s* s, Wyq16s* d, int n) { return elems(reinterpret_cast<const Wyq16sc*>(s), d, n, sf); },
      [&](const Wyq16s* s, Wyq16s* w, int n) {
        for (int i = 0; i < n; ++i) w[i] = elem(s[2 * i], s[2 * i + 1]);
      },
      Shape::Light);
}

TEST(Magnitude, IntegerFormsRoundHalfToEven) {
  for (int sf : pw::scaleFactors()) {
    SCOPED_TRACE(sf);
    auto elem = [sf](Wyq16s a, Wyq16s b) {
      // The squares are formed in 64 bits because two parts of -32768 sum to 2^31, one more than a
      // 32-bit int can hold.
      const uint64_t s = static_cast<uint64_t>(int64_t{a} * a + int64_t{b} * b);
      return static_cast<Wyq16s>(pw::rootScaled(s, sf, 32767));
    };
    sweepSixteen(elem, wyqsMagnitude_16s_Sfs, wyqsMagnitude_16sc_Sfs, sf);
  }
}

TEST(Magnitude, WideIntegerForm) {
  std::vector<Wyq32sc> v;
  const auto& e = edgeValues<Wyq32s>();
  // Each edge value is paired with each other one and with itself, so extremes meet in both parts;
  // random elements follow.
  for (Wyq32s a : e)
    for (Wyq32s b : e) v.push_back({a, b});
  const auto r = randomVector<Wyq32sc>(2000, 21);
  v.insert(v.end(), r.begin(), r.end());
  const int n = static_cast<int>(v.size());
  std::vector<Wyq32s> got(n);
  for (int sf : pw::scaleFactors()) {
    ASSERT_EQ(wyqsMagnitude_32sc_Sfs(v.data(), got.data(), n, sf), StatusOk);
    for (int i = 0; i < n; ++i) {
      // The sum in double, its correctly rounded root scaled and rounded to nearest even.
      const double re = v[i].re, im = v[i].im;
      // Squares of 32-bit parts can need more than the 53 bits of a double, so the expected value
      // follows the rule computed in double and not the exact integer root.
      double x = std::sqrt(re * re + im * im);
      Wyq32s want;
      // The largest root is about 0.707 * 2^32, which still rounds to 1 at scale factor 32 but to
      // 0 from 33 on. At -31 even a root of 1 becomes 2^31 and saturates, while zero stays zero.
      // Handling these ranges first also keeps the negation of sf below from overflowing.
      if (sf > 32) want = 0;
      else if (sf < -30) want = (v[i].re | v[i].im) ? INT32_MAX : 0;
      else {
        // The limit is applied while the value is still a double, because converting an
        // out-of-range double to a 32-bit integer is undefined.
        x = std::fmin(std::ldexp(x, -sf), 2147483647.0);
        want = static_cast<Wyq32s>(std::nearbyint(x));
      }
      ASSERT_EQ(got[i], want) << v[i].re << ", " << v[i].im << " sf " << sf;
    }
  }
}

TEST(Magnitude, DocumentedValues) {
  auto mag16sc = [](Wyq16sc z, int sf) {
    // The start value of -1 is never a valid magnitude, so a call that reports success without
    // writing is noticed.
    Wyq16s d = -1;
    EXPECT_EQ(wyqsMagnitude_16sc_Sfs(&z, &d, 1, sf), StatusOk);
    return d;
  };
  // The root of 2^31 is about 46340.95. Unscaled it saturates; scale factors 1 and 2 give 23170.48
  // and 11585.24, which round down.
  EXPECT_EQ(mag16sc({-32768, -32768}, 0), 32767);
  EXPECT_EQ(mag16sc({-32768, -32768}, 1), 23170);
  EXPECT_EQ(mag16sc({-32768, -32768}, 2), 11585);
  // Here the root becomes about 0.707 and rounds to 1. The next case is exactly 0.5, a tie that
  // goes to the even 0, and factor 17 gives about 0.354.
  EXPECT_EQ(mag16sc({-32768, -32768}, 16), 1);
  EXPECT_EQ(mag16sc({-32768, 0}, 16), 0);
  EXPECT_EQ(mag16sc({-32768, -32768}, 17), 0);
  // One times 2^15 is 32768, just past the limit, so it saturates; a zero element must not follow
  // it there.
  EXPECT_EQ(mag16sc({1, 0}, -15), 32767);
  EXPECT_EQ(mag16sc({0, 0}, -15), 0);
  const Wyq16s re[] = {1, 3, 5, 7}, im[] = {0, 0, 0, 0};
  Wyq16s d[4];
  // Halving gives 0.5, 1.5, 2.5 and 3.5, four ties whose even neighbours are 0, 2, 2 and 4.
  // Rounding halves up would give 1, 2, 3 and 4.
  ASSERT_EQ(wyqsMagnitude_16s_Sfs(re, im, d, 4, 1), StatusOk);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 2);
  EXPECT_EQ(d[2], 2);
  EXPECT_EQ(d[3], 4);
  const Wyq16s a = 3, b = 4;
  // The magnitude is 5, so factor 1 gives the tie 2.5, which rounds to 2, and factor -1 doubles it
  // to 10.
  for (auto [sf, want] : {std::pair{0, 5}, {1, 2}, {-1, 10}}) {
    ASSERT_EQ(wyqsMagnitude_16s_Sfs(&a, &b, d, 1, sf), StatusOk);
    EXPECT_EQ(d[0], want) << sf;
  }
  auto mag32 = [](Wyq32sc z, int sf) {
    Wyq32s r = -1;
    EXPECT_EQ(wyqsMagnitude_32sc_Sfs(&z, &r, 1, sf), StatusOk);
    return r;
  };
  // The root is about 3037000500, above INT32_MAX, so it saturates until it is halved.
  EXPECT_EQ(mag32({INT32_MIN, INT32_MIN}, 0), INT32_MAX);
  EXPECT_EQ(mag32({INT32_MIN, INT32_MIN}, 1), 1518500250);  // sqrt(2) 2^30 rounded
  EXPECT_EQ(mag32({INT32_MIN, INT32_MIN}, 33), 0);
  EXPECT_EQ(mag32({1, 0}, -31), INT32_MAX);
  const float tiny = 1e-20f, z0 = 0;
  float m = 0;
  ASSERT_EQ(wyqsMagnitude_32f(&tiny, &z0, &m, 1), StatusOk);
  EXPECT_EQ(m, std::sqrt(tiny * tiny));
}

TEST(PowerSpectrum, FloatingForms) {
  sweepTwoArrays<Wyq32f, Wyq32f>(
      [](const Wyq32f* re, const Wyq32f* im, Wyq32f* d, int n) {
        const StatusCode s = wyqsPowerSpectr_32f(re, im, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return s;
      },
      [](Wyq32f a, Wyq32f b) { return canonical(a * a + b * b); });
  sweepTwoArrays<Wyq64f, Wyq64f>(
      [](const Wyq64f* re, const Wyq64f* im, Wyq64f* d, int n) {
        const StatusCode s = wyqsPowerSpectr_64f(re, im, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return s;
      },
      [](Wyq64f a, Wyq64f b) { return canonical(a * a + b * b); });
  sweepInterleaved<Wyq32fc, Wyq32f>(
      [](const Wyq32fc* s, Wyq32f* d, int n) {
        const StatusCode st = wyqsPowerSpectr_32fc(s, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return st;
      },
      [](Wyq32f a, Wyq32f b) { return canonical(a * a + b * b); });
  sweepInterleaved<Wyq64fc, Wyq64f>(
      [](const Wyq64fc* s, Wyq64f* d, int n) {
        const StatusCode st = wyqsPowerSpectr_64fc(s, d, n);
        for (int i = 0; i < n; ++i) d[i] = canonical(d[i]);
        return st;
      },
      [](Wyq64f a, Wyq64f b) { return canonical(a * a + b * b); });
  // The integer sum is exact and the cast to float is the only rounding; 64 bits are needed
  // because the sum can reach 2^31.
  auto exact = [](Wyq16s a, Wyq16s b) { return static_cast<Wyq32f>(int64_t{a} * a + int64_t{b} * b); };
  sweepTwoArrays<Wyq16s, Wyq32f>(wyqsPowerSpectr_16s32f, exact);
  sweepInterleaved<Wyq16sc, Wyq32f>(wyqsPowerSpectr_16sc32f, exact);
}

TEST(PowerSpectrum, IntegerFormsTruncate) {
  for (int sf : pw::scaleFactors()) {
    SCOPED_TRACE(sf);
    auto elem = [sf](Wyq16s a, Wyq16s b) -> Wyq16s {
      const int64_t s = int64_t{a} * a + int64_t{b} * b;
      // The shift drops the fraction, unlike the magnitude's rounding. The sum is at most 2^31, so
      // the result is already zero from factor 32; the cut at 40 keeps the shift count below 64,
      // where the shift would be undefined.
      if (sf >= 0) return static_cast<Wyq16s>(std::min<int64_t>(sf >= 40 ? 0 : s >> sf, 32767));
      // Zero has to be settled before the saturating case below, since no scale factor can make it
      // grow.
      if (s == 0) return 0;
      // From -21 down even a sum of 1 exceeds 32767. The left shifts that remain are at most 20
      // places, so 2^31 grows to no more than 2^51 and fits in 64 bits.
      if (sf < -20) return 32767;
      return static_cast<Wyq16s>(std::min<int64_t>(s << -sf, 32767));
    };
    sweepSixteen(elem, wyqsPowerSpectr_16s_Sfs, wyqsPowerSpectr_16sc_Sfs, sf);
  }
  auto one = [](Wyq16s a, Wyq16s b, int sf) {
    Wyq16s d = -1;
    EXPECT_EQ(wyqsPowerSpectr_16s_Sfs(&a, &b, &d, 1, sf), StatusOk);
    return d;
  };
  // 5 / 8 is 0.625, which truncates to 0 where rounding would give 1.
  EXPECT_EQ(one(1, 2, 3), 0);
  EXPECT_EQ(one(3, 4, 0), 25);
  EXPECT_EQ(one(3, 4, 3), 3);
  EXPECT_EQ(one(-32768, -32768, 0), 32767);
  // 2^31 shifted by 16 is 32768, one above the limit. Factor 17 gives 16384, 31 gives 1, and 32
  // leaves 0.5, which is dropped.
  EXPECT_EQ(one(-32768, -32768, 16), 32767);
  EXPECT_EQ(one(-32768, -32768, 17), 16384);
  EXPECT_EQ(one(-32768, -32768, 31), 1);
  EXPECT_EQ(one(-32768, -32768, 32), 0);
  EXPECT_EQ(one(1, 0, -14), 16384);
  // A sum of 2 times 2^14 is 32768 and saturates, while the sum of 1 in the case before it still
  // fits.
  EXPECT_EQ(one(1, 1, -14), 32767);
  EXPECT_EQ(one(1, 0, -15), 32767);
  EXPECT_EQ(one(0, 0, -15), 0);
  const Wyq16sc mm{-32768, -32768};
  Wyq32f f = 0;
  ASSERT_EQ(wyqsPowerSpectr_16sc32f(&mm, &f, 1), StatusOk);
  EXPECT_EQ(f, 2147483648.0f);
  const float big = 1e20f, zero = 0;
  ASSERT_EQ(wyqsPowerSpectr_32f(&big, &zero, &f, 1), StatusOk);
  EXPECT_EQ(f, std::numeric_limits<float>::infinity());
}

TEST(MagnitudeAndPowerSpectrum, CheckPointersBeforeTheLength) {
  Wyq32f f = 1;
  Wyq16s s = 1;
  // Both the pointer and the length are wrong here, and the pointer error must win.
  EXPECT_EQ(wyqsMagnitude_32f(&f, nullptr, &f, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMagnitude_32f(&f, &f, &f, 0), ErrSize);
  EXPECT_EQ(wyqsMagnitude_16sc_Sfs(nullptr, &s, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsMagnitude_32sc_Sfs(reinterpret_cast<Wyq32sc*>(&f), nullptr, 1, 0), ErrNullPointer);
  EXPECT_EQ(wyqsPowerSpectr_16s_Sfs(&s, &s, nullptr, 1, 0), ErrNullPointer);
  // The casts only supply non-null pointers. f is smaller than one element of either type, so the
  // call has to reject the length before it touches memory.
  EXPECT_EQ(wyqsPowerSpectr_64fc(reinterpret_cast<Wyq64fc*>(&f), reinterpret_cast<Wyq64f*>(&f), -1), ErrSize);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(s, 1);
}

TEST(MagnitudeAndPowerSpectrum, KeepTheEnvironment) {
  const auto a = randomVector<Wyq16sc>(100, 31);
  std::vector<Wyq16s> d(100);
  std::vector<Wyq32s> d32(100);
  const auto w = randomVector<Wyq32sc>(100, 32);
  for (uint32_t word : {kMxcsrDefault, kMxcsrTowardZero, kMxcsrFlushZero | 0x40, kMxcsrDown}) {
    // The status and the values are not compared here; the check rests on what keepsMxcsr reports
    // about the control word around the call.
    EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsMagnitude_16sc_Sfs(a.data(), d.data(), 100, 1); }));
    EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsMagnitude_32sc_Sfs(w.data(), d32.data(), 100, 3); }));
  }
}

TEST(MagnitudeAndPowerSpectrum, BuildsAgree) {
  const int n = 777;
  const auto a = randomVector<Wyq32fc>(n, 41, 0.1);
  const auto b = randomVector<Wyq16sc>(n, 42, 0.1);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMagnitude_32fc", n,
                          [&](decltype(&wyqsMagnitude_32fc) f, Wyq32f* out) { return f(a.data(), out, n); }));
  // Scale factor -2 multiplies the root by four, so roots of 8192 and above saturate and the
  // builds must agree on the limit as well.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsMagnitude_16sc_Sfs", n,
                          [&](decltype(&wyqsMagnitude_16sc_Sfs) f, Wyq16s* out) { return f(b.data(), out, n, -2); }));
}

}  // namespace
