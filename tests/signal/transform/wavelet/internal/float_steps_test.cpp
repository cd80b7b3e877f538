// The float wavelet transforms' channel steps: a call of 2^28 band samples or more runs as steps of at
// most 2^28 (kMaxStep), which no test can reach (one band alone would take 1 GiB). The stepping is the
// same function with its step as a parameter: with small steps it must give, bit for bit, what calls of
// those lengths give through the entries, outputs and delay lines alike (a channel's state carries across
// steps as across calls).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/export.h"
#include "signal/transform/wavelet/wt_state.h"
#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsWTFwdGetSize)
WYQ_DECLARE_ENTRY(wyqsWTFwdInit_32f)
WYQ_DECLARE_ENTRY(wyqsWTFwd_32f)
WYQ_DECLARE_ENTRY(wyqsWTFwdGetDlyLine_32f)
WYQ_DECLARE_ENTRY(wyqsWTInvGetSize)
WYQ_DECLARE_ENTRY(wyqsWTInvInit_32f)
WYQ_DECLARE_ENTRY(wyqsWTInv_32f)
WYQ_DECLARE_ENTRY(wyqsWTInvGetDlyLine_32f)

using namespace wyq::test;
namespace wv = wyq::WYQ_CODE::wavelet;

namespace {

struct Shape {
  int ll, ol, lh, oh;
};
const Shape kShapes[] = {{4, 1, 6, 2}, {9, -1, 3, 0}, {70, 5, 2, 7}};

std::vector<float> uniform(size_t n, uint64_t seed) {
  Rng g(seed);
  std::vector<float> v(n);
  for (auto& e : v) e = float((g.next() % 20001) / 10000.0 - 1);
  return v;
}

template <bool Fwd>
struct State {
  State(const Shape& s, const std::vector<float>& hl, const std::vector<float>& hh) {
    int32_t size = 0;
    if (Fwd) EXPECT_EQ(WYQ_FN(wyqsWTFwdGetSize)(Elem32f, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
    else EXPECT_EQ(WYQ_FN(wyqsWTInvGetSize)(Elem32f, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
    block.assign(size_t(size), 0);
    if (Fwd)
      EXPECT_EQ(WYQ_FN(wyqsWTFwdInit_32f)(fwd(), hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh), StatusOk);
    else
      EXPECT_EQ(WYQ_FN(wyqsWTInvInit_32f)(inv(), hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh), StatusOk);
  }
  WTFwdState* fwd() { return reinterpret_cast<WTFwdState*>(block.data()); }
  WTInvState* inv() { return reinterpret_cast<WTInvState*>(block.data()); }
  std::vector<Wyq8u> block;
};

TEST(WaveletFloatSteps, EqualCallsOfTheStepLength) {
  const int len = 2 * 64 + 3;
  for (const Shape& s : kShapes) {
    const std::vector<float> hl = uniform(s.ll, 1), hh = uniform(s.lh, 2);
    const std::vector<float> x = uniform(2 * len, 3), lo = uniform(len, 4), hi = uniform(len, 5);
    const size_t dl = size_t(s.ll + s.ol + s.lh + s.oh + 16);  // more than either delay line holds
    for (int step : {1, 2, 7, 64, len}) {
      SCOPED_TRACE(testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh << " step "
                                      << step);
      // Forward: one stepped run against calls of `step` band samples, then one more call on each.
      {
        State<true> a(s, hl, hh), b(s, hl, hh);
        SentinelBuffer<Wyq32f> la(len + 1, 4), ha(len + 1, 8), lb(len + 1, 4), hb(len + 1, 8);
        for (int done = 0; done < len; done += step)
          ASSERT_EQ(WYQ_FN(wyqsWTFwd_32f)(x.data() + 2 * done, la.data() + done, ha.data() + done,
                                         std::min(step, len - done), a.fwd()),
                    StatusOk);
        wv::fwdFloatSteps(b.fwd(), x.data(), lb.data(), hb.data(), len, step);
        ASSERT_EQ(WYQ_FN(wyqsWTFwd_32f)(x.data(), la.data() + len, ha.data() + len, 1, a.fwd()), StatusOk);
        ASSERT_EQ(WYQ_FN(wyqsWTFwd_32f)(x.data(), lb.data() + len, hb.data() + len, 1, b.fwd()), StatusOk);
        EXPECT_TRUE(la.intact() && ha.intact() && lb.intact() && hb.intact());
        EXPECT_EQ(std::memcmp(la.data(), lb.data(), 4 * (len + 1)), 0);
        EXPECT_EQ(std::memcmp(ha.data(), hb.data(), 4 * (len + 1)), 0);
        std::vector<float> d1(dl, 7.0f), d2(dl, 7.0f), e1(dl, 7.0f), e2(dl, 7.0f);
        ASSERT_EQ(WYQ_FN(wyqsWTFwdGetDlyLine_32f)(a.fwd(), d1.data(), e1.data()), StatusOk);
        ASSERT_EQ(WYQ_FN(wyqsWTFwdGetDlyLine_32f)(b.fwd(), d2.data(), e2.data()), StatusOk);
        EXPECT_EQ(d1, d2);
        EXPECT_EQ(e1, e2);
      }
      // Inverse: the same over the band pair.
      {
        State<false> a(s, hl, hh), b(s, hl, hh);
        SentinelBuffer<Wyq32f> ya(2 * len + 2, 4), yb(2 * len + 2, 4);
        for (int done = 0; done < len; done += step)
          ASSERT_EQ(WYQ_FN(wyqsWTInv_32f)(lo.data() + done, hi.data() + done, std::min(step, len - done),
                                         ya.data() + 2 * done, a.inv()),
                    StatusOk);
        wv::invFloatSteps(b.inv(), lo.data(), hi.data(), yb.data(), len, step);
        ASSERT_EQ(WYQ_FN(wyqsWTInv_32f)(lo.data(), hi.data(), 1, ya.data() + 2 * len, a.inv()), StatusOk);
        ASSERT_EQ(WYQ_FN(wyqsWTInv_32f)(lo.data(), hi.data(), 1, yb.data() + 2 * len, b.inv()), StatusOk);
        EXPECT_TRUE(ya.intact() && yb.intact());
        EXPECT_EQ(std::memcmp(ya.data(), yb.data(), 4 * (2 * len + 2)), 0);
        std::vector<float> d1(dl, 7.0f), d2(dl, 7.0f), e1(dl, 7.0f), e2(dl, 7.0f);
        ASSERT_EQ(WYQ_FN(wyqsWTInvGetDlyLine_32f)(a.inv(), d1.data(), e1.data()), StatusOk);
        ASSERT_EQ(WYQ_FN(wyqsWTInvGetDlyLine_32f)(b.inv(), d2.data(), e2.data()), StatusOk);
        EXPECT_EQ(d1, d2);
        EXPECT_EQ(e1, e2);
      }
    }
  }
}

}  // namespace
