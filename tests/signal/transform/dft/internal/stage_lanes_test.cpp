// The prime-factor engine's float stages on interleaved work data (lengths that are no multiple of 4)
// against every column computed alone, bit for bit: each stage of plans with radix 3 and 5 stages over
// sub-lengths 2 (whose groups share a register two at a time), 5, 6, 10, 15, 18, 25, 30 and longer, and
// a generic radix-17 stage on per-column twiddle records, 1 to 5 groups a call, both directions, out of
// place and in place, the data flush against a no-access page on either side. A lane that summed or
// rounded in any other order than a lone column would show here, as the oracle tests' tolerance cannot.
#include <gtest/gtest.h>

#include <vector>

#include "signal/transform/dft/internal/made_spec.h"
#include "signal/transform/dft/pfa_complex.h"
#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;
using wyq::test::Made;
using wyq::test::make;

namespace {

// Column c of one group through the one-column path (column 0 of an odd L untwiddled).
template <int R, bool Inv>
void lone(const float* src, float* dst, int32_t r, int32_t L, int32_t c, const float* tw, const float* roots) {
  const TwMap map = TwMap::of<float>(r, L, false);
  const pfa::WorkOut<float, 1> out{dst};
  if (map.kind == TwMap::kColumn)
    pfa::columns<float, R, Inv, 1, 1, true, true>(src, out, r, L, c, tw, map, roots);
  else if (L % 2 == 1 && c == 0)
    pfa::columns<float, R, Inv, 1, 1, false, false>(src, out, r, L, c, tw, map, roots);
  else
    pfa::columns<float, R, Inv, 1, 1, true, false>(src, out, r, L, c, tw, map, roots);
}
template <bool Inv>
void lone(const float* src, float* dst, int32_t r, int32_t L, int32_t c, const float* tw, const float* roots) {
  switch (r) {
    case 3: return lone<3, Inv>(src, dst, r, L, c, tw, roots);
    case 5: return lone<5, Inv>(src, dst, r, L, c, tw, roots);
    default: return lone<0, Inv>(src, dst, r, L, c, tw, roots);
  }
}

template <bool Inv>
void checkStages(int32_t n) {
  Made<float> m;
  ASSERT_TRUE(make<float>(n, &m)) << n;
  ASSERT_TRUE(m.h->primeFact) << n;
  ASSERT_NE(n % 4, 0) << "n " << n << " takes the quad-blocked layout";
  GuardedArena src, dst;
  for (int32_t k = 0; k <= m.h->lastStage; ++k) {
    const DftStage& st = m.h->stages[k];
    const int32_t r = st.factor, L = st.subLen;
    ASSERT_TRUE(r == 3 || r == 5 || r == 17) << "n " << n << " stage " << k << " radix " << r;
    const float* tw = m.h->at<float>(st.twiddles);
    const float* roots = m.h->at<float>(st.rootTable);
    const int64_t g = 2 * int64_t{r} * L;
    for (int32_t count : {1, 2, 3, 5}) {
      std::vector<float> x(static_cast<size_t>(count * g)), want(x.size());
      wyq::test::Rng rng(uint64_t(n) * 131 + k * 7 + count * 2 + Inv);
      for (auto& v : x) v = static_cast<float>(2 * rng.unit() - 1);
      for (int32_t q = 0; q < count; ++q)
        for (int32_t c = 0; c < L; ++c) lone<Inv>(x.data() + q * g, want.data() + q * g, r, L, c, tw, roots);
      for (Guard side : {Guard::After, Guard::Before}) {
        guardNote("float stage n %d radix %d sub-length %d, %d groups%s", n, r, L, count, Inv ? ", inverse" : "");
        const char* where = side == Guard::After ? ", guard after" : ", guard before";
        const float* s = src.place(x, side);
        float* d = dst.room<float>(x.size(), side);
        pfa::groups<float, Inv, 1>(r, L, count, s, d, tw, roots);
        ASSERT_TRUE(wyq::test::equalBits(d, want.data(), want.size()))
            << "n " << n << " radix " << r << " sub-length " << L << " groups " << count << (Inv ? " inverse" : "")
            << where;
        float* io = src.place(x, side);
        pfa::groups<float, Inv, 1>(r, L, count, io, io, tw, roots);
        ASSERT_TRUE(wyq::test::equalBits(io, want.data(), want.size()))
            << "n " << n << " radix " << r << " sub-length " << L << " groups " << count << (Inv ? " inverse" : "")
            << " in place" << where;
      }
    }
  }
}

TEST(DftFloatStages, EveryLaneEqualsTheLoneColumn) {
  const int32_t lengths[] = {18, 30, 45, 50, 54, 75, 90, 102, 135, 150, 250, 450, 750};
  for (int32_t n : lengths) {
    checkStages<false>(n);
    checkStages<true>(n);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
