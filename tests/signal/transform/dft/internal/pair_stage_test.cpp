// The radix-5 stage over 2-point modules of the short double plans (pairStage5, x86-64 AVX2 build): count
// groups of sub-length 2 in pair blocks, in place, two a 256-bit pass, against a scalar twiddled 5-point
// DFT from its definition, every result bit for bit, on values with NaNs of either sign and payload,
// infinities and signed zeros among them, for every count from 1 to 9 (pairs of groups, a last odd one),
// both directions, the data flush against a guard page on either side. Where two NaNs meet, an x86 sum or
// difference keeps its first operand's (quietened), so the reference forms every sum with its operands in
// the order the build's one-group pass has always taken them. Then the plans over that stage, in that
// build and the x86-64 SSSE3 one, against the engine's walk and the DFT's definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "signal/transform/dft/pfa_complex.h"
#include "made_spec.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/test_code.h"
#include "support/x86_nan.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
double special(wyq::test::Rng& rng) {
  double v = 2 * rng.unit() - 1;
  const int k = static_cast<int>(rng.unit() * 16);
  if (k == 0) v = rng.unit() < 0.5 ? INFINITY : -INFINITY;
  if (k == 1) v = rng.unit() < 0.5 ? 0.0 : -0.0;
  if (k >= 2 && k <= 5) {
    const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p51) + 1) |
                          (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

#endif

#if WYQ_DFT_WIDE_TABLES
using wyq::test::x86::add;
using wyq::test::x86::sub;

struct C {
  double re, im;
};

// Group q, column c (0, 1): leg j is the value at q 20 + 4 j + c (real part; imaginary part 2 on), twiddled
// for j >= 1 by (tw[4 (j - 1) + c], tw[4 (j - 1) + 2 + c]): forward (x.re w.re - x.im w.im,
// x.re w.im + x.im w.re), inverse (x.im w.im + x.re w.re, x.im w.re - x.re w.im). Then with a1 = x1 + x4,
// b1 = x1 - x4, a2 = x2 + x3, b2 = x2 - x3 (part by part): X0 = (a1 + a2) + x0, t1 = (c2 a2 + c1 a1) + x0,
// t2 = (c1 a2 + c2 a1) + x0, P = s2 b2 + s1 b1, Q = s2 b1 - s1 b2; t + (-i P) = (t.re + P.im, t.im - P.re)
// and t - (-i P) = (t.re - P.im, t.im + P.re); forward X1 = t1 - (-i P), X4 = t1 + (-i P), X2 = t2 - (-i Q),
// X3 = t2 + (-i Q), inverse X1 and X4, X2 and X3 exchanged.
std::vector<double> reference(const std::vector<double>& src, const double* tw, int count, bool inv) {
  using K = pfa::K<double>;
  std::vector<double> out(src);
  for (int q = 0; q < count; ++q)
    for (int c = 0; c < 2; ++c) {
      C x[5];
      for (int j = 0; j < 5; ++j) {
        const double* p = src.data() + 20 * q + 4 * j + c;
        x[j] = {p[0], p[2]};
        if (j == 0) continue;
        const double wr = tw[4 * (j - 1) + c], wi = tw[4 * (j - 1) + 2 + c];
        const C v = x[j];
        x[j] = inv ? C{add(v.im * wi, v.re * wr), sub(v.im * wr, v.re * wi)}
                   : C{sub(v.re * wr, v.im * wi), add(v.re * wi, v.im * wr)};
      }
      const C a1{add(x[1].re, x[4].re), add(x[1].im, x[4].im)}, b1{sub(x[1].re, x[4].re), sub(x[1].im, x[4].im)};
      const C a2{add(x[2].re, x[3].re), add(x[2].im, x[3].im)}, b2{sub(x[2].re, x[3].re), sub(x[2].im, x[3].im)};
      const C y0{add(add(a1.re, a2.re), x[0].re), add(add(a1.im, a2.im), x[0].im)};
      const C t1{add(add(K::c2 * a2.re, K::c1 * a1.re), x[0].re), add(add(K::c2 * a2.im, K::c1 * a1.im), x[0].im)};
      const C t2{add(add(K::c1 * a2.re, K::c2 * a1.re), x[0].re), add(add(K::c1 * a2.im, K::c2 * a1.im), x[0].im)};
      const C P{add(K::s2 * b2.re, K::s1 * b1.re), add(K::s2 * b2.im, K::s1 * b1.im)};
      const C Q{sub(K::s2 * b1.re, K::s1 * b2.re), sub(K::s2 * b1.im, K::s1 * b2.im)};
      const C t1p{add(t1.re, P.im), sub(t1.im, P.re)}, t1m{sub(t1.re, P.im), add(t1.im, P.re)};
      const C t2p{add(t2.re, Q.im), sub(t2.im, Q.re)}, t2m{sub(t2.re, Q.im), add(t2.im, Q.re)};
      const C y[5] = {y0, inv ? t1p : t1m, inv ? t2p : t2m, inv ? t2m : t2p, inv ? t1m : t1p};
      for (int k = 0; k < 5; ++k) {
        double* o = out.data() + 20 * q + 4 * k + c;
        o[0] = y[k].re, o[2] = y[k].im;
      }
    }
  return out;
}

TEST(DftPairStage, EqualTheDefinition) {
  GuardedArena data(4096);
  const TwMap map = TwMap::of<double>(5, 2, false);
  for (int count = 1; count <= 9; ++count)
    for (bool inv : {false, true}) {
      wyq::test::Rng rng(uint64_t(count) * 131 + inv);
      std::vector<double> tw(16), x(20 * static_cast<size_t>(count));
      for (auto& v : tw) v = 2 * rng.unit() - 1;
      for (auto& v : x) v = special(rng);
      const std::vector<double> want = reference(x, tw.data(), count, inv);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("pair stage count %d%s", count, inv ? " inverse" : " forward");
        double* d = data.place(x, side);
        pfa::pairStage5(inv, d, count, tw.data(), map);
        ASSERT_TRUE(wyq::test::equalBitsUnlessSanitized(d, want.data(), want.size()))
            << "count " << count << (inv ? " inverse" : " forward")
            << (side == Guard::After ? ", guard after" : ", guard before");
      }
    }
}
#else
TEST(DftPairStage, EqualTheDefinition) {
  GTEST_SKIP() << "not the x86-64 AVX2 build: the short plans take the engine's general stage";
}
#endif

#if WYQ_DFT_WIDE_TABLES || WYQ_DFT_QUAD_MODULES
// The whole plan over that stage (pairPlan: the modules, the stage, the top stage; in the 16-byte build
// the 50-point plan only) against the engine's stage walk of the same spec, bit for bit on the same
// special-laden values, out of place and in place, and against the DFT's definition on finite values;
// plans of another shape are left to the engine (false, nothing written).
TEST(DftPairStage, PlanEqualsTheStageWalk) {
  GuardedArena src(4096), dst(4096);
  for (int32_t n : {50, 30, 36, 60, 100})
    for (bool inv : {false, true}) {
      wyq::test::Made<double> m;
      ASSERT_TRUE(wyq::test::make<double>(n, &m)) << n;
      wyq::test::Rng rng(uint64_t(n) * 17 + inv);
      std::vector<double> x(2 * static_cast<size_t>(n)), want(x.size());
      for (auto& v : x) v = special(rng);
      if (inv) cPrimeFact<double, true>(m.h, x.data(), want.data(), m.buf(), true, false);
      else cPrimeFact<double, false>(m.h, x.data(), want.data(), m.buf(), true, false);
      const bool pairShape = m.h->lastStage == 1 && m.h->stages[2].factor == 2 && m.h->stages[1].factor == 5 &&
                             (WYQ_DFT_WIDE_TABLES || m.h->stages[0].factor == 5);
      ASSERT_TRUE(pairShape || n != 50) << "the 50-point plan is 5 x 5 x 2";
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("pair plan n %d%s", n, inv ? " inverse" : " forward");
        const double* s = src.place(x, side);
        double* d = dst.room<double>(x.size(), side);
        std::fill(d, d + x.size(), 0.0);
        ASSERT_EQ(pfa::pairPlan(inv, m.h, s, d, m.buf()), pairShape) << "n " << n;
        if (!pairShape) {
          ASSERT_TRUE(std::all_of(d, d + x.size(), [](double v) { return v == 0; })) << "n " << n;
          continue;
        }
        ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
            << "n " << n << (inv ? " inverse" : " forward") << (side == Guard::After ? ", guard after" : ", guard before");
        double* io = dst.place(x, side);
        ASSERT_TRUE(pfa::pairPlan(inv, m.h, io, io, m.buf()));
        ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size())) << "n " << n << " in place";
      }
      if (!pairShape) continue;
      // X(k) = sum over t of x(t) e^(-+2 pi i t k / n), on values in [-1, 1).
      std::vector<double> f(x.size()), got(x.size());
      for (auto& v : f) v = 2 * rng.unit() - 1;
      ASSERT_TRUE(pfa::pairPlan(inv, m.h, f.data(), got.data(), m.buf()));
      for (int32_t k = 0; k < n; ++k) {
        long double re = 0, im = 0;
        for (int32_t t = 0; t < n; ++t) {
          const long double a = (inv ? 2 : -2) * 3.141592653589793238462643383279502884L * ((t * k) % n) / n;
          re += f[2 * t] * cosl(a) - f[2 * t + 1] * sinl(a);
          im += f[2 * t] * sinl(a) + f[2 * t + 1] * cosl(a);
        }
        ASSERT_NEAR(got[2 * k], static_cast<double>(re), 1e-12) << "n " << n << " bin " << k;
        ASSERT_NEAR(got[2 * k + 1], static_cast<double>(im), 1e-12) << "n " << n << " bin " << k;
      }
    }
}
#endif

}  // namespace
