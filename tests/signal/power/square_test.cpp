// Squares through the deliverable: floating forms against the definition (one rounding per operation; the
// 32fc imaginary part 2 re im rounded once), integer forms against the exact convention on the exact square
// at every scale-factor class and far beyond, every tail length and offset with sentinels and guard pages,
// in place; the documented values, the check order and the cross-build agreement.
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

// Random values with edge values, NaNs left out: which operand's NaN an operation passes on is the
// instruction's choice, not part of the definition (NaN in, NaN out is checked in DocumentedValues).
template <class T>
void fillNoNaN(T* p, size_t n, uint64_t seed) {
  fillRandom(p, n, seed, 0.15);
  // NaN is the one value unequal to itself, so p[i] != p[i] selects NaNs. Integer element types
  // take neither branch. For complex types re and im are tested separately, so a NaN in one part
  // leaves the other as it was filled.
  if constexpr (std::is_floating_point_v<T>) {
    for (size_t i = 0; i < n; ++i)
      if (p[i] != p[i]) p[i] = static_cast<T>(1.5);
  } else if constexpr (std::is_class_v<T>) {
    for (size_t i = 0; i < n; ++i) {
      if (p[i].re != p[i].re) p[i].re = -2.5;
      if (p[i].im != p[i].im) p[i].im = 0.75;
    }
  }
}

// elem is the definition of one output element, and ref applies it index by index. The
// out-of-place and in-place forms are therefore held to the same expected values. T must be
// spelled out by the caller because it cannot be deduced from the callables.
template <class T, class Call, class CallI, class Elem>
void sweepBoth(Call call, CallI callI, Elem elem, Shape shape = Shape::Full) {
  auto ref = [&](const T* s, T* w, int n) {
    for (int i = 0; i < n; ++i) w[i] = elem(s[i]);
  };
  sweepRow<T, 1, T, 1>(fillNoNaN<T>, call, ref, shape);
  sweepInPlace<T>(fillNoNaN<T>, callI, ref, shape);
}

TEST(Square, FloatingFormsFollowTheirRoundings) {
  sweepBoth<Wyq32f>(wyqsSqr_32f, wyqsSqr_32f_I, [](Wyq32f x) { return x * x; });
  sweepBoth<Wyq64f>(wyqsSqr_64f, wyqsSqr_64f_I, [](Wyq64f x) { return x * x; });
  // The real part is (re + im)(re - im) with each float operation rounded, not re*re - im*im,
  // which can differ in the last bits. The imaginary part goes through double, where the product
  // of two 24-bit significands is exact and doubling is exact too, so the cast is its one
  // rounding.
  sweepBoth<Wyq32fc>(wyqsSqr_32fc, wyqsSqr_32fc_I, [](Wyq32fc z) {
    const Wyq32f s = z.re + z.im, d = z.re - z.im;
    return Wyq32fc{s * d, static_cast<Wyq32f>(2.0 * static_cast<double>(z.re) * static_cast<double>(z.im))};
  });
  // No wider type is used here: the product p is rounded to double first and then doubled by
  // addition, so the imaginary part is defined differently from the single-precision form.
  sweepBoth<Wyq64fc>(wyqsSqr_64fc, wyqsSqr_64fc_I, [](Wyq64fc z) {
    const Wyq64f d = z.re - z.im, s = z.im + z.re, p = z.re * z.im;
    return Wyq64fc{d * s, p + p};
  });
}

TEST(Square, ComplexImaginaryPartIsRoundedOnce) {
  // 2 re im where re im is subnormal or im + im overflows: one formula for every element.
  const Wyq32fc in[] = {{3, 4}, {1e-20f, 3e-20f}, {0.5f, 3e38f}, {-1.5e-30f, 1e-10f}};
  const Wyq32fc want[] = {{-7, 24}, {(1e-20f + 3e-20f) * (1e-20f - 3e-20f), 6e-40f}, {(0.5f + 3e38f) * (0.5f - 3e38f), 3e38f},
                          {(-1.5e-30f + 1e-10f) * (-1.5e-30f - 1e-10f), static_cast<float>(-3e-40)}};
  // Length 1 sees the first input alone, 4 sees each input once, and 9 and 17 repeat the cycle so
  // that the same values also land at later positions and in a last odd element.
  for (int len : {1, 4, 9, 17}) {
    std::vector<Wyq32fc> src(len), dst(len);
    for (int i = 0; i < len; ++i) src[i] = in[i % 4];
    ASSERT_EQ(wyqsSqr_32fc(src.data(), dst.data(), len), StatusOk);
    for (int i = 0; i < len; ++i) {
      EXPECT_EQ(dst[i].re, want[i % 4].re) << i;
      EXPECT_EQ(dst[i].im, static_cast<float>(2.0 * in[i % 4].re * static_cast<double>(in[i % 4].im))) << i;
    }
  }
}

template <class T, class Call, class CallI>
void integerSquares(Call call, CallI callI) {
  using L = std::numeric_limits<T>;
  for (int sf : pw::scaleFactors()) {
    SCOPED_TRACE(sf);
    // The square is formed in 64 bits because 65535 * 65535 = 4294836225 does not fit a 32-bit
    // int. Scaling and saturation to the range of T are then applied to the exact value.
    auto elem = [sf](T x) { return static_cast<T>(pw::scaled(static_cast<int64_t>(x) * x, sf, L::min(), L::max())); };
    sweepBoth<T>([&](const T* s, T* d, int n) { return call(s, d, n, sf); },
                 [&](T* sd, int n) { return callI(sd, n, sf); }, elem, Shape::Light);
    // Every value of the type (16-bit types: all 65536).
    std::vector<T> all, got(static_cast<size_t>(L::max()) - L::min() + 1);
    // The counter is wider than T on purpose: a counter of type T could never exceed L::max(), so
    // the loop would not end.
    for (int64_t v = L::min(); v <= L::max(); ++v) all.push_back(static_cast<T>(v));
    ASSERT_EQ(call(all.data(), got.data(), static_cast<int>(all.size()), sf), StatusOk);
    // The unary plus promotes an 8-bit x to int, so a failure prints a number and not a character.
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(got[i], elem(all[i])) << "x " << +all[i];
  }
}

TEST(Square, IntegerFormsFollowTheScaleFactorConvention) {
  integerSquares<Wyq8u>(wyqsSqr_8u_Sfs, wyqsSqr_8u_ISfs);
  integerSquares<Wyq16u>(wyqsSqr_16u_Sfs, wyqsSqr_16u_ISfs);
  integerSquares<Wyq16s>(wyqsSqr_16s_Sfs, wyqsSqr_16s_ISfs);
}

TEST(Square, ComplexIntegerFormFollowsTheConvention) {
  auto fill = [](Wyq16sc* p, size_t n, uint64_t seed) {
    fillRandom(p, n, seed, 0.2);
    // Equal parts of -32768 give a real part of 0 and an imaginary part of 2^31, one past the
    // 32-bit maximum. The guard n > 3 keeps the three positions distinct: at n = 4 they are 2, 1
    // and 3, while at n = 3 the first two would coincide.
    if (n > 3) p[n / 2] = {-32768, -32768}, p[1] = {-32768, 32767}, p[n - 1] = {3, 5};
  };
  for (int sf : pw::scaleFactors()) {
    SCOPED_TRACE(sf);
    auto ref = [sf](const Wyq16sc* s, Wyq16sc* w, int n) {
      for (int i = 0; i < n; ++i) {
        // Both parts are read before w[i] is written, and 64 bits hold 2 * re * im = 2147483648
        // exactly. The difference of squares is scaled as a whole, so there is no rounding of the
        // separate squares.
        const int64_t re = s[i].re, im = s[i].im;
        w[i] = {static_cast<Wyq16s>(pw::scaled(re * re - im * im, sf, -32768, 32767)),
                static_cast<Wyq16s>(pw::scaled(2 * re * im, sf, -32768, 32767))};
      }
    };
    sweepRow<Wyq16sc, 1, Wyq16sc, 1>(fill, [&](const Wyq16sc* s, Wyq16sc* d, int n) { return wyqsSqr_16sc_Sfs(s, d, n, sf); },
                                     ref, Shape::Light);
    sweepInPlace<Wyq16sc>(fill, [&](Wyq16sc* sd, int n) { return wyqsSqr_16sc_ISfs(sd, n, sf); }, ref, Shape::Light);
  }
}

TEST(Square, DocumentedValues) {
  struct Case {
    Wyq16s x;
    int sf;
    Wyq16s want;
  };
  // The square of -32768 is 2^30: it saturates at factor 0, gives 1 at 30, and is a tie of 0.5 at
  // 31 that goes to even 0. Likewise 9/2 = 4.5 gives 4 and 25/2 = 12.5 gives 12.
  for (const Case& c : {Case{-32768, 0, 32767}, Case{-32768, 30, 1}, Case{-32768, 31, 0}, Case{3, 1, 4}, Case{5, 1, 12}}) {
    Wyq16s d = 0;
    ASSERT_EQ(wyqsSqr_16s_Sfs(&c.x, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d, c.want) << c.x << " at " << c.sf;
  }
  struct Case8 {
    Wyq8u x;
    int sf;
    Wyq8u want;
  };
  // The pair 182 and 181 straddles one half at factor 16: 33124/65536 is just above it and gives
  // 1, 32761/65536 just below and gives 0. Negative factors multiply, so 1 becomes 128 at -7 and
  // 256, saturated to 255, at -8.
  for (const Case8& c : {Case8{255, 0, 255}, Case8{255, 16, 1}, Case8{255, 17, 0}, Case8{182, 16, 1}, Case8{181, 16, 0},
                         Case8{1, -7, 128}, Case8{1, -8, 255}}) {
    Wyq8u d = 0;
    ASSERT_EQ(wyqsSqr_8u_Sfs(&c.x, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d, c.want) << +c.x << " at " << c.sf;
  }
  struct Case16 {
    Wyq16u x;
    int sf;
    Wyq16u want;
  };
  // The same boundary for 16 bits: 46341 squared is 2147488281, above 2^31, and 46340 squared is
  // 2147395600, below it.
  for (const Case16& c : {Case16{65535, 32, 1}, Case16{65535, 33, 0}, Case16{46341, 32, 1}, Case16{46340, 32, 0},
                          Case16{256, 0, 65535}, Case16{255, 0, 65025}}) {
    Wyq16u d = 0;
    ASSERT_EQ(wyqsSqr_16u_Sfs(&c.x, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d, c.want) << c.x << " at " << c.sf;
  }
  struct CaseC {
    Wyq16sc x;
    int sf;
    Wyq16sc want;
  };
  // For {3, 5} the exact result is -16 + 30i, and the factor -20 drives the parts to opposite
  // limits. For {2, 2} the real part is exactly 0 and stays 0 however large the multiplier.
  for (const CaseC& c : {CaseC{{-32768, -32768}, 0, {0, 32767}}, CaseC{{-32768, -32768}, 31, {0, 1}},
                         CaseC{{3, 5}, -20, {-32768, 32767}}, CaseC{{2, 2}, -20, {0, 32767}}}) {
    Wyq16sc d{};
    ASSERT_EQ(wyqsSqr_16sc_Sfs(&c.x, &d, 1, c.sf), StatusOk);
    EXPECT_EQ(d.re, c.want.re) << c.sf;
    EXPECT_EQ(d.im, c.want.im) << c.sf;
  }
  const Wyq32fc z[2] = {{3, 4}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  Wyq32fc zz[2]{};
  ASSERT_EQ(wyqsSqr_32fc(z, zz, 2), StatusOk);
  EXPECT_EQ(zz[0].re, -7.0f);
  EXPECT_EQ(zz[0].im, 24.0f);
  // A NaN in re reaches both the sum and the difference as well as the cross product, so both
  // output parts must be NaN.
  EXPECT_TRUE(std::isnan(zz[1].re) && std::isnan(zz[1].im));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Wyq64f sq = 0;
  ASSERT_EQ(wyqsSqr_64f(&nan, &sq, 1), StatusOk);
  EXPECT_TRUE(std::isnan(sq));
}

TEST(Square, ChecksPointersBeforeTheLength) {
  Wyq32f f = 1;
  Wyq16s s = 1;
  // A null pointer together with a zero length is wrong in two ways, and the returned code shows
  // which check comes first.
  EXPECT_EQ(wyqsSqr_32f(nullptr, &f, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_32f(&f, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_32f(&f, &f, 0), ErrSize);
  EXPECT_EQ(wyqsSqr_64fc_I(nullptr, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_64fc_I(reinterpret_cast<Wyq64fc*>(&f), -1), ErrSize);
  EXPECT_EQ(wyqsSqr_16s_Sfs(&s, nullptr, 0, 0), ErrNullPointer);
  EXPECT_EQ(wyqsSqr_16s_ISfs(&s, 0, 0), ErrSize);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(f, 1.0f);
}

TEST(Square, FloatingFormsKeepTheEnvironment) {
  const auto x = randomVector<Wyq32f>(77, 3);
  std::vector<Wyq32f> d(77);
  for (uint32_t word : {kMxcsrDefault, kMxcsrTowardZero, kMxcsrFlushZero | 0x40, kMxcsrDown})
    EXPECT_TRUE(keepsMxcsr(word, [&] { wyqsSqr_32f(x.data(), d.data(), 77); }));
}

TEST(Square, BuildsAgree) {
  const int n = 1000;
  const auto a = randomVector<Wyq32fc>(n, 5, 0.1);
  const auto b = randomVector<Wyq16sc>(n, 6, 0.1);
  // The name string and the decltype must denote the same function, because f is called through
  // that pointer type.
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSqr_32fc", n, [&](decltype(&wyqsSqr_32fc) f, Wyq32fc* out) {
    return f(a.data(), out, n);
  }));
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSqr_16sc_Sfs", n, [&](decltype(&wyqsSqr_16sc_Sfs) f, Wyq16sc* out) {
    return f(b.data(), out, n, 3);
  }));
}

}  // namespace
