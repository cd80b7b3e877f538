// The prime-factor engine's quad-blocked double work data (the 256-bit builds) against the pair-blocked
// layout on the same spec, bit for bit: plans whose innermost module has 4, 8 or 16 points over radix 3,
// 4 and 5 stages, radix 7 and 13 stages inside the plan and on top, and generic odd ones (the generic top
// stage unblocks its results), lengths beside them that keep pair blocks (a radix-11 stage, an innermost
// 2), the long ones whose modules run first, both directions, out of place and in place, source and
// destination flush against a guard page on either side. Builds with narrower registers run pair blocks
// both times.
#include <gtest/gtest.h>

#include <vector>

#include "signal/transform/dft/dft.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

struct Made {
  std::vector<Wyq8u> mem, init, work;
  const DftSpec<double>* h = nullptr;
};

void make(int32_t n, Made* m) {
  int32_t s, i, w;
  ASSERT_EQ(dftGetSize<double>(false, n, FftNoScale, 0, &s, &i, &w), StatusOk) << n;
  m->mem.assign(s + 64, 0), m->init.assign(i + 64, 0), m->work.assign(w + 64, 0);
  Wyq8u* at = alignUp64(m->mem.data());
  ASSERT_EQ(dftInit<double>(false, TagDFT_C_64fc, n, FftNoScale, 0, at, alignUp64(m->init.data())), StatusOk) << n;
  m->h = reinterpret_cast<const DftSpec<double>*>(at);
}

template <bool Inv>
void check(int32_t n) {
  Made m;
  make(n, &m);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(m.h->primeFact) << "n " << n << " does not take the prime-factor plan";
  Wyq8u* buf = alignUp64(m.work.data());
  std::vector<double> x(2 * static_cast<size_t>(n));
  wyq::test::Rng rng(uint64_t(n) * 29 + Inv);
  for (auto& v : x) v = 2 * rng.unit() - 1;
  GuardedArena src(x.size() * sizeof(double) + 64), dst(x.size() * sizeof(double) + 64);
  std::vector<double> want(x.size());
  cPrimeFact<double, Inv>(m.h, x.data(), want.data(), buf, false);
  const char* dir = Inv ? " inverse" : " forward";
  for (Guard side : {Guard::After, Guard::Before}) {
    guardNote("quad layout n %d,%s", n, dir);
    const char* where = side == Guard::After ? ", guard after" : ", guard before";
    const double* s = src.place(x, side);
    double* d = dst.room<double>(x.size(), side);
    cPrimeFact<double, Inv>(m.h, s, d, buf, true);
    ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size())) << "n " << n << dir << where;
    double* io = src.place(x, side);
    cPrimeFact<double, Inv>(m.h, io, io, buf, true);
    ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size())) << "n " << n << dir << " in place" << where;
  }
}

TEST(DftQuadLayout, EqualsThePairBlockedWork) {
  const int32_t lengths[] = {60,   100,  120,  180,  208,  240,   308,   340,   356,   360,   364,   408,   720,
                             768,  1000, 1232, 1500, 1536, 3072, 6144,  7168,  12288, 13312, 14336, 24576, 40000,
                             100000};
  for (int32_t n : lengths) {
    check<false>(n);
    check<true>(n);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
