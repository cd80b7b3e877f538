// The double and 16-bit polar-to-Cartesian forms of each build against the compositions they are defined
// as (the build's vector-math sine and cosine, the products, the conversion), element by element; the
// interleaved double form in its blocks of 64; the worked 16-bit values; scale factors at the int range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/export.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsPolarToCart_64f)
WYQ_DECLARE_ENTRY(wyqsPolarToCart_64fc)
WYQ_DECLARE_ENTRY(wyqsPolarToCart_16sc_Sfs)
WYQ_DECLARE_ENTRY(wyqsSinCos_64f_A50)
WYQ_DECLARE_ENTRY(wyqsSinCos_32f_A21)

using namespace wyq::test;

namespace {

// The double and 16-bit forms are compositions: the vector-math sine and cosine, the products, the
// conversion; each element must be exactly that composition.
TEST(PolarToCartInternal, DoubleAndSixteenBitCompositions) {
  const int n = 1000;
  Rng r(5);
  std::vector<Wyq64f> m(n), th(n), re(n), im(n), s(n), c(n);
  for (int i = 0; i < n; ++i) {
    m[i] = std::ldexp(r.unit() - 0.5, static_cast<int>(r.below(40)) - 20);
    th[i] = (r.unit() - 0.5) * (i % 3 ? 10.0 : 1e6);
  }
  ASSERT_EQ(WYQ_FN(wyqsPolarToCart_64f)(m.data(), th.data(), re.data(), im.data(), n), StatusOk);
  ASSERT_EQ(WYQ_FN(wyqsSinCos_64f_A50)(th.data(), s.data(), c.data(), n), StatusOk);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(re[i], m[i] * c[i]) << i;
    ASSERT_EQ(im[i], m[i] * s[i]) << i;
    ASSERT_NEAR(re[i], m[i] * std::cos((long double)th[i]), 1e-14 * std::fabs(m[i])) << th[i];
  }
  // The interleaved form in blocks of 64 (130 = two blocks and 2) gives the same values.
  for (int len : {1, 63, 64, 65, 130, 1000}) {
    SentinelBuffer<Wyq64fc> z(len, 8);
    ASSERT_EQ(WYQ_FN(wyqsPolarToCart_64fc)(m.data(), th.data(), z.data(), len), StatusOk);
    ASSERT_TRUE(z.intact());
    for (int i = 0; i < len; ++i) ASSERT_TRUE(z[i].re == re[i] && z[i].im == im[i]) << len << " " << i;
  }
  // 16 bits: the worked values, then every element against the composition it is defined as.
  const Wyq16s hundred = 100, radian = 16384;
  Wyq16sc out;
  ASSERT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(&hundred, &radian, &out, 1, 0, 14), StatusOk);
  EXPECT_EQ(out.re, 54);
  EXPECT_EQ(out.im, 84);
  ASSERT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(&hundred, &radian, &out, 1, 1, 14), StatusOk);
  EXPECT_EQ(out.re, 27);
  EXPECT_EQ(out.im, 42);
  ASSERT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(&hundred, &radian, &out, 1, 2, 40), StatusOk);
  EXPECT_EQ(out.re, 25);
  EXPECT_EQ(out.im, 0);
  std::vector<Wyq16s> sm(n), sp(n);
  for (int i = 0; i < n; ++i) {
    sm[i] = static_cast<Wyq16s>(r.below(65536) - 32768);
    sp[i] = static_cast<Wyq16s>(r.below(65536) - 32768);
  }
  struct Scale { int32_t magn, phase; };
  for (const Scale sc : {Scale{0, 13}, Scale{-1, 12}, Scale{3, 0}, Scale{-20, 14}, Scale{200, 14}, Scale{0, -200},
                         Scale{INT32_MIN, INT32_MAX}}) {
    SentinelBuffer<Wyq16sc> z(n, 4);
    ASSERT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(sm.data(), sp.data(), z.data(), n, sc.magn, sc.phase), StatusOk);
    ASSERT_TRUE(z.intact());
    const auto factor = [](int32_t sf) {
      const long double f = std::ldexp(1.0L, static_cast<int>(std::max<int64_t>(-400, std::min<int64_t>(400, -int64_t{sf}))));
      return static_cast<float>(f);
    };
    const float mf = factor(sc.magn), pf = factor(sc.phase);
    std::vector<Wyq32f> ph(n), fs(n), fc(n);
    for (int i = 0; i < n; ++i) ph[i] = static_cast<float>(sp[i]) * pf;
    WYQ_FN(wyqsSinCos_32f_A21)(ph.data(), fs.data(), fc.data(), n);
    const auto conv = [](float v) {
      if (v != v) return std::signbit(v) ? Wyq16s(-32768) : Wyq16s(0);  // the conversion's NaN rule
      const float t = std::nearbyint(v);
      return static_cast<Wyq16s>(t >= 32767 ? 32767 : t <= -32768 ? -32768 : t);
    };
    for (int i = 0; i < n; ++i) {
      const float mm = static_cast<float>(sm[i]) * mf;
      ASSERT_EQ(z[i].re, conv(fc[i] * mm)) << sc.magn << " " << sc.phase << " " << i;
      ASSERT_EQ(z[i].im, conv(fs[i] * mm)) << sc.magn << " " << sc.phase << " " << i;
    }
  }
  Wyq64f d;
  EXPECT_EQ(WYQ_FN(wyqsPolarToCart_64f)(m.data(), th.data(), &d, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(WYQ_FN(wyqsPolarToCart_64f)(m.data(), th.data(), &d, &d, 0), ErrSize);
  EXPECT_EQ(WYQ_FN(wyqsPolarToCart_64fc)(nullptr, th.data(), nullptr, 0), ErrNullPointer);
  EXPECT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(sm.data(), sp.data(), &out, -1, 0, 0), ErrSize);
  EXPECT_EQ(WYQ_FN(wyqsPolarToCart_16sc_Sfs)(sm.data(), nullptr, &out, 1, 0, 0), ErrNullPointer);
}

}  // namespace
