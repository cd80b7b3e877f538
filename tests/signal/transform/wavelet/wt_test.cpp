// Forward and inverse wavelet transforms through the exports: a per-channel reference of the filter-bank
// rules in double, streams split into calls of random lengths, the delay lines (zeros after Init, the last
// samples of the stream, set-then-get, set-then-transform), the integer forms, the size examples, the
// 31-bit size bounds, the check order and the cross-build check.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

std::vector<float> uniform(size_t n, uint64_t seed, float lo = -1.0f, float hi = 1.0f) {
  std::vector<float> v(n);
  // An empty vector may have a null data(), so nothing is filled when n is 0.
  if (n) fillUniform(v.data(), n, seed, lo, hi);
  return v;
}

// y[k] = sum_m h[m] x[2k - O - m]; x[i] for i < 0 is prefix[prefix.size() + i] (zero beyond it).
std::vector<double> fwdReference(const std::vector<float>& h, int o, const std::vector<float>& x,
                                 const std::vector<float>& prefix, std::vector<double>* mag = nullptr) {
  // The prefix is aligned at its end: its last element is x[-1]. With O = 1 the first output's
  // newest term is i = -1, which reads prefix[np - 1]; with O = -1 it is x[1], the second sample
  // of the pair.
  const int l = static_cast<int>(h.size());
  const int np = static_cast<int>(prefix.size());
  std::vector<double> y(x.size() / 2);
  // mag collects the sum of the absolute products, a scale for error bounds that does not shrink
  // when the terms cancel.
  if (mag) mag->assign(y.size(), 0.0);
  for (size_t k = 0; k < y.size(); ++k) {
    double s = 0;
    for (int m = 0; m < l; ++m) {
      const long i = 2 * long(k) - o - m;
      // Three cases: a sample of the stream, one from the prefix, or zero when i reaches back
      // beyond the prefix.
      const double v = i >= 0 ? x[i] : (np + i >= 0 ? prefix[np + i] : 0.0);
      s += double(h[m]) * v;
      if (mag) (*mag)[k] += std::fabs(double(h[m]) * v);
    }
    y[k] = s;
  }
  return y;
}

// Up-sampled band u[2q + p] = s[q - K] filtered: out[n] += sum_j h[j] u[n - j]; s[q] for q < 0 from prefix.
void invReference(const std::vector<float>& h, int o, const std::vector<float>& b, const std::vector<float>& prefix,
                  std::vector<double>& out) {
  // The offset splits into a phase p and a whole delay K of band samples: O = 3 gives p = 1 and K
  // = 1. Division truncates toward zero, so O = -1 gives p = 1 and K = 0, the same as O = 1.
  const int l = static_cast<int>(h.size()), p = o & 1, kd = o / 2;
  const long np = static_cast<long>(prefix.size());
  for (size_t n = 0; n < out.size(); ++n) {
    double s = 0;
    for (int j = 0; j < l; ++j) {
      const long m = long(n) - j - p;
      // Odd positions of the up-sampled band are the inserted zeros and add nothing. Past this
      // point m is even, so halving it is exact for negative m as well: m = -4 gives -2 before K
      // is taken off.
      if (m & 1) continue;
      const long q = (m >= 0 ? m / 2 : -((-m) / 2)) - kd;
      const double v = q >= 0 ? b[q] : (np + q >= 0 ? prefix[np + q] : 0.0);
      s += double(h[j]) * v;
    }
    // Adds to what out holds, so a caller starts from zeros and calls once per band to get the sum
    // of both.
    out[n] += s;
  }
}

// Tap count and offset of the low channel, then of the high channel, in the order the size queries
// and Inits take them.
struct Shape {
  int ll, ol, lh, oh;
};
// The shapes cover single taps, offset -1, unequal channels and, in the last one, offsets far
// larger than the tap counts, where the delay line is mostly plain delay (43 samples for 4 taps at
// offset 40).
const Shape kShapes[] = {{1, 0, 1, 0},  {1, -1, 2, -1}, {2, 0, 2, 1},  {3, -1, 3, 0},  {4, 0, 4, 2},
                         {5, 3, 7, 1},  {8, -1, 9, 4},  {9, 3, 7, 1},  {16, 0, 12, 5}, {31, 2, 6, -1},
                         {4, 40, 3, 17}};

// Call lengths that sum to `total`, random in 1 .. maxLen.
std::vector<int> splits(int total, int maxLen, uint64_t seed) {
  Rng r(seed);
  std::vector<int> s;
  while (total > 0) {
    // Lengths start at 1 because a transform call of length 0 is refused. The last one is cut to
    // what remains, so the sum is exact; maxLen equal to total may still give several calls.
    int n = 1 + static_cast<int>(r.next() % maxLen);
    if (n > total) n = total;
    s.push_back(n);
    total -= n;
  }
  return s;
}

// Owns the memory of one forward state: it queries the size, allocates that much and runs the Init
// for the source type. state points into block, so it is valid only as long as this object lives.
struct FwdState {
  FwdState(const Shape& s, const std::vector<float>& hl, const std::vector<float>& hh, ElemType t = Elem32f) {
    int32_t size = 0;
    // The type given here has to be the one whose Init runs below, since the integer kinds need a
    // larger block than the float one.
    EXPECT_EQ(wyqsWTFwdGetSize(t, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
    // 16 bytes past a 64-byte boundary, with exactly the reported size behind it.
    block.reset(new SentinelBuffer<Wyq8u>(size, 16));
    state = reinterpret_cast<WTFwdState*>(block->data());
    StatusCode st = StatusOk;
    switch (t) {
      case Elem8u: st = wyqsWTFwdInit_8u32f(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      case Elem16s: st = wyqsWTFwdInit_16s32f(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      case Elem16u: st = wyqsWTFwdInit_16u32f(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      default: st = wyqsWTFwdInit_32f(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
    }
    // EXPECT records a failed Init but does not stop the constructor, so a test that goes on then
    // uses a state that was not set up.
    EXPECT_EQ(st, StatusOk);
  }
  std::unique_ptr<SentinelBuffer<Wyq8u>> block;
  WTFwdState* state;
};

// The inverse counterpart of FwdState. Its type is that of the destination, so Elem8u selects the
// 32f8u Init.
struct InvState {
  InvState(const Shape& s, const std::vector<float>& hl, const std::vector<float>& hh, ElemType t = Elem32f) {
    int32_t size = 0;
    EXPECT_EQ(wyqsWTInvGetSize(t, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
    block.reset(new SentinelBuffer<Wyq8u>(size, 16));
    state = reinterpret_cast<WTInvState*>(block->data());
    StatusCode st = StatusOk;
    switch (t) {
      case Elem8u: st = wyqsWTInvInit_32f8u(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      case Elem16s: st = wyqsWTInvInit_32f16s(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      case Elem16u: st = wyqsWTInvInit_32f16u(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
      default: st = wyqsWTInvInit_32f(state, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh); break;
    }
    EXPECT_EQ(st, StatusOk);
  }
  std::unique_ptr<SentinelBuffer<Wyq8u>> block;
  WTInvState* state;
};

// The tolerance is absolute near zero and relative for large values. ASSERT in a helper leaves
// only the helper, so the calling test carries on after a mismatch.
void expectNear(const float* got, const std::vector<double>& want, const char* what) {
  for (size_t k = 0; k < want.size(); ++k)
    ASSERT_NEAR(got[k], want[k], 2e-5 * (1 + std::fabs(want[k]))) << what << " k = " << k;
}

// The first output of a call reaches back to x[-O - (L - 1)], so L + O - 1 earlier samples are
// kept. One tap at offset -1 would give -1, hence the clamp to 0.
int fwdDelayLen(int l, int o) { return l + o - 1 > 0 ? l + o - 1 : 0; }
// Counted in band samples, of which one feeds two outputs: the oldest index used is -(L - 1 + p) /
// 2 - K. For L = 4, O = 3 that is 2 + 1 = 3 samples.
int invDelayLen(int l, int o) { return (l + (o & 1) - 1) / 2 + o / 2; }

TEST(WaveletFwd, StreamAgainstReference) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 1 + s.ll), hh = uniform(s.lh, 2 + s.lh);
    const int outs = 2 * 64 + 3;
    const std::vector<float> x = uniform(2 * outs, 3);
    // One reference serves all the splits below, since where the stream is cut into calls must not
    // change a result beyond the tolerance.
    const std::vector<double> yl = fwdReference(hl, s.ol, x, {}), yh = fwdReference(hh, s.oh, x, {});
    for (int maxLen : {outs, 1, 7, 40}) {
      FwdState st(s, hl, hh);
      SentinelBuffer<Wyq32f> lo(outs, 4), hi(outs, 8);
      int done = 0;
      for (int n : splits(outs, maxLen, 9 + maxLen)) {
        // A forward call takes two source samples per output, so the source advances by 2 * done
        // while the bands advance by done.
        ASSERT_EQ(wyqsWTFwd_32f(x.data() + 2 * done, lo.data() + done, hi.data() + done, n, st.state), StatusOk);
        done += n;
      }
      // The state block is checked along with the bands: an Init or transform that writes past the
      // reported size shows up here.
      EXPECT_TRUE(lo.intact() && hi.intact() && st.block->intact());
      expectNear(lo.data(), yl, "low");
      expectNear(hi.data(), yh, "high");
      // The delay line is the last L + O - 1 samples of the stream, oldest first.
      std::vector<float> dl(fwdDelayLen(s.ll, s.ol) + 1, 7.0f), dh(fwdDelayLen(s.lh, s.oh) + 1, 7.0f);
      // The arrays are one element longer than the delay lines; that element must still be 7 after
      // the call, which proves the length written.
      ASSERT_EQ(wyqsWTFwdGetDlyLine_32f(st.state, dl.data(), dh.data()), StatusOk);
      // The 262 samples of the stream exceed the longest line, 43, so no zero from the Init is
      // left in it.
      for (int i = 0; i + 1 < int(dl.size()); ++i) EXPECT_EQ(dl[i], x[x.size() - (dl.size() - 1) + i]) << i;
      for (int i = 0; i + 1 < int(dh.size()); ++i) EXPECT_EQ(dh[i], x[x.size() - (dh.size() - 1) + i]) << i;
      EXPECT_EQ(dl.back(), 7.0f);
      EXPECT_EQ(dh.back(), 7.0f);
    }
  }
}

// Calls short enough that every output comes from the start of a call, where each output is its products
// rounded to single precision, summed in double from the oldest sample on and rounded once: those bits are
// checked exactly, across calls (history and delay line carried over), at tap counts around the 64 at
// which the start switches to a one-output-at-a-time loop.
TEST(WaveletFwd, CallStartOutputsExact) {
  // Tap counts lie on both sides of 64, and both channels of a shape have similar counts because
  // the shorter one limits the call length.
  const Shape shapes[] = {{3, -1, 3, 0}, {9, 3, 7, 2}, {8, -1, 10, 5}, {33, 0, 34, -1}, {63, 4, 64, -1}, {65, 0, 66, 3}};
  auto exact = [](const std::vector<float>& h, int o, const std::vector<float>& x, int k) {
    // volatile: each product and each partial sum rounded to its type even where the arithmetic is wider
    volatile double s = 0.0;
    // From the largest m down, which is the oldest sample first. Double sums also depend on the
    // order, so an exact comparison needs the same one.
    for (int m = int(h.size()) - 1; m >= 0; --m) {
      const int i = 2 * k - o - m;
      // The product is rounded to float before it joins the double sum. Samples before the stream
      // count as 0, matching the zeroed delay line of a new state.
      volatile float p = h[m] * (i >= 0 ? x[i] : 0.0f);
      s = s + double(p);
    }
    return float(s);
  };
  for (const Shape& s : shapes) {
    const std::vector<float> hl = uniform(s.ll, 11 + s.ll), hh = uniform(s.lh, 12 + s.lh);
    // At most L - 1 samples per call stay in the start path (for O = -1 the first call may take L).
    const int lim = (s.ll < s.lh ? s.ll : s.lh) - 1;
    for (int len : {1, 2, lim / 4, lim / 2}) {
      // Skips lengths whose 2 * len samples exceed lim, and the zeros that lim / 4 gives for small
      // filters. Shape {3, -1, 3, 0} has lim 2, so just call length 1 runs.
      if (len < 1 || 2 * len > lim) continue;
      SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh
                                        << " call " << len);
      const int outs = 6 * len + 40;
      const std::vector<float> x = uniform(2 * outs, 13);
      FwdState st(s, hl, hh);
      SentinelBuffer<Wyq32f> lo(outs, 4), hi(outs, 8);
      // Whole calls only: a remainder shorter than len is left out, and the check below stops at
      // the same point. For len 31, outs is 226 and 217 outputs are made and compared.
      for (int done = 0; done + len <= outs; done += len)
        ASSERT_EQ(wyqsWTFwd_32f(x.data() + 2 * done, lo.data() + done, hi.data() + done, len, st.state), StatusOk);
      EXPECT_TRUE(lo.intact() && hi.intact() && st.block->intact());
      for (int k = 0; k < outs / len * len; ++k) {
        ASSERT_EQ(lo.data()[k], exact(hl, s.ol, x, k)) << "low k = " << k;
        ASSERT_EQ(hi.data()[k], exact(hh, s.oh, x, k)) << "high k = " << k;
      }
    }
  }
}

TEST(WaveletFwd, DelayLines) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 5), hh = uniform(s.lh, 6);
    FwdState st(s, hl, hh);
    const int nl = fwdDelayLen(s.ll, s.ol), nh = fwdDelayLen(s.lh, s.oh);
    // Filled with 9, so that the zeros expected from a fresh state must have been written by the
    // call, and the spare last element must keep its 9.
    std::vector<float> zl(nl + 1, 9.0f), zh(nh + 1, 9.0f);
    ASSERT_EQ(wyqsWTFwdGetDlyLine_32f(st.state, zl.data(), zh.data()), StatusOk);
    for (int i = 0; i < nl; ++i) EXPECT_EQ(zl[i], 0.0f);
    for (int i = 0; i < nh; ++i) EXPECT_EQ(zh[i], 0.0f);
    EXPECT_EQ(zl[nl], 9.0f);
    EXPECT_EQ(zh[nh], 9.0f);
    // Set, get back, then transform: the set samples precede the source.
    // One spare element each, so that an empty line still has an address.
    std::vector<float> pl = uniform(nl + 1, 7), ph = uniform(nh + 1, 8);
    ASSERT_EQ(wyqsWTFwdSetDlyLine_32f(st.state, pl.data(), ph.data()), StatusOk);
    std::vector<float> gl(nl + 1), gh(nh + 1);
    ASSERT_EQ(wyqsWTFwdGetDlyLine_32f(st.state, gl.data(), gh.data()), StatusOk);
    // Compares nl elements of 4 bytes; the spare element is not part of the line and differs
    // between the two arrays.
    EXPECT_EQ(0, std::memcmp(gl.data(), pl.data(), nl * 4));
    EXPECT_EQ(0, std::memcmp(gh.data(), ph.data(), nh * 4));
    const std::vector<float> x = uniform(2 * 37, 10);
    std::vector<float> lo(37), hi(37);
    ASSERT_EQ(wyqsWTFwd_32f(x.data(), lo.data(), hi.data(), 37, st.state), StatusOk);
    // The spare element has to go before the reference runs: the last prefix element stands for
    // x[-1], so keeping it would shift the whole history by one sample.
    pl.pop_back();
    ph.pop_back();
    expectNear(lo.data(), fwdReference(hl, s.ol, x, pl), "low");
    expectNear(hi.data(), fwdReference(hh, s.oh, x, ph), "high");
  }
}

// Integer sources are the float stream of their values computed in pieces of 1024 samples (to the bit), and
// near the reference.
TEST(WaveletFwd, IntegerSources) {
  for (const Shape& s : {Shape{9, 3, 7, 1}, Shape{2, 0, 2, 0}, Shape{1, -1, 2, -1}, Shape{4, 40, 3, 17}, Shape{8, -1, 9, 4}}) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 11), hh = uniform(s.lh, 12);
    // Lengths around the piece size of 512 outputs: below it, exactly one and two pieces, one
    // output more, and three full pieces with 11 left over.
    for (int outs : {1, 3, 512, 513, 1024, 1025, 1547}) {
      std::vector<Wyq8u> x8(2 * outs);
      std::vector<Wyq16s> x16s(2 * outs);
      std::vector<Wyq16u> x16u(2 * outs);
      fillRandom(x8.data(), x8.size(), 13);
      fillRandom(x16s.data(), x16s.size(), 14);
      fillRandom(x16u.data(), x16u.size(), 15);
      auto check = [&](auto conv, ElemType t, auto fwd) {
        std::vector<float> xf(2 * outs);
        // 8-bit and 16-bit integers convert to float without rounding, so the float stream has the
        // very same input values.
        for (int i = 0; i < 2 * outs; ++i) xf[i] = float(conv[i]);
        FwdState st(s, hl, hh, t), fst(s, hl, hh);
        SentinelBuffer<Wyq32f> lo(outs, 4), hi(outs, 8);
        ASSERT_EQ(fwd(conv.data(), lo.data(), hi.data(), outs, st.state), StatusOk);
        EXPECT_TRUE(lo.intact() && hi.intact() && st.block->intact());
        std::vector<float> fl(outs), fh(outs);
        // The float calls are cut at the same places as the integer form's pieces, 512 outputs or
        // 1024 samples. Outputs at the start of a call are summed differently from later ones, so
        // other cuts could change the last bits.
        for (int b = 0; b < outs; b += 512) {
          const int n = outs - b < 512 ? outs - b : 512;
          ASSERT_EQ(wyqsWTFwd_32f(xf.data() + 2 * b, fl.data() + b, fh.data() + b, n, fst.state), StatusOk);
        }
        EXPECT_EQ(0, std::memcmp(lo.data(), fl.data(), outs * 4)) << t << " " << outs;
        EXPECT_EQ(0, std::memcmp(hi.data(), fh.data(), outs * 4)) << t << " " << outs;
        // Single-precision sums: within a few units of the largest term's last place.
        std::vector<double> ml, mh;
        // The magnitudes ml and mh scale the tolerance. Products that nearly cancel leave a small
        // sum with the rounding error of large terms, which a bound relative to the sum itself
        // would reject.
        const std::vector<double> yl = fwdReference(hl, s.ol, xf, {}, &ml), yh = fwdReference(hh, s.oh, xf, {}, &mh);
        for (int k = 0; k < outs; ++k) {
          ASSERT_NEAR(lo[k], yl[k], 4e-7 * ml[k] + 1e-30) << t << " " << outs << " " << k;
          ASSERT_NEAR(hi[k], yh[k], 4e-7 * mh[k] + 1e-30) << t << " " << outs << " " << k;
        }
      };
      check(x8, Elem8u, wyqsWTFwd_8u32f);
      check(x16s, Elem16s, wyqsWTFwd_16s32f);
      check(x16u, Elem16u, wyqsWTFwd_16u32f);
    }
  }
}

TEST(WaveletInv, StreamAgainstReference) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 21 + s.ll), hh = uniform(s.lh, 22 + s.lh);
    const int len = 2 * 64 + 3;
    const std::vector<float> bl = uniform(len, 23), bh = uniform(len, 24);
    // Must be zero at first, since the two reference calls add their bands into it one after the
    // other.
    std::vector<double> want(2 * len, 0.0);
    invReference(hl, s.ol, bl, {}, want);
    invReference(hh, s.oh, bh, {}, want);
    for (int maxLen : {len, 1, 7, 40}) {
      InvState st(s, hl, hh);
      SentinelBuffer<Wyq32f> out(2 * len, 4);
      int done = 0;
      for (int n : splits(len, maxLen, 29 + maxLen)) {
        // A band sample yields two outputs, so here the destination is the side that advances by 2
        // * done.
        ASSERT_EQ(wyqsWTInv_32f(bl.data() + done, bh.data() + done, n, out.data() + 2 * done, st.state), StatusOk);
        done += n;
      }
      EXPECT_TRUE(out.intact() && st.block->intact());
      expectNear(out.data(), want, "dst");
      // The delay lines are the last samples of each band.
      const int nl = invDelayLen(s.ll, s.ol), nh = invDelayLen(s.lh, s.oh);
      std::vector<float> dl(nl + 1, 7.0f), dh(nh + 1, 7.0f);
      ASSERT_EQ(wyqsWTInvGetDlyLine_32f(st.state, dl.data(), dh.data()), StatusOk);
      // The line holds band samples, oldest first. At 131 samples the stream is longer than the
      // longest line, 21, so the index into bl stays non-negative.
      for (int i = 0; i < nl; ++i) EXPECT_EQ(dl[i], bl[len - nl + i]) << i;
      for (int i = 0; i < nh; ++i) EXPECT_EQ(dh[i], bh[len - nh + i]) << i;
      EXPECT_EQ(dl[nl], 7.0f);
      EXPECT_EQ(dh[nh], 7.0f);
    }
  }
}

// Each band's filtered value is rounded on its own and the two are then added: the stream equals, to the
// bit, the sum of the streams of two states that each see one band (the other band's taps zero, which adds
// +0), over call lengths that move where each channel's start outputs end.
TEST(WaveletInv, BandsRoundedSeparately) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 25 + s.ll), hh = uniform(s.lh, 26 + s.lh);
    // Zero taps silence a band while its channel keeps the same shape, so the single-band states
    // have the same start and steady regions as the full one.
    const std::vector<float> zl(s.ll, 0.0f), zh(s.lh, 0.0f);
    const int len = 300;
    const std::vector<float> bl = uniform(len, 27), bh = uniform(len, 28);
    for (int maxLen : {len, 3, 40, 200}) {
      InvState both(s, hl, hh), low(s, hl, zh), high(s, zl, hh);
      std::vector<float> yb(2 * len), yl(2 * len), yh(2 * len);
      int done = 0;
      for (int n : splits(len, maxLen, 30 + maxLen)) {
        // The three states get identical call lengths; otherwise their call starts would fall on
        // different outputs and the exact comparison would not hold.
        ASSERT_EQ(wyqsWTInv_32f(bl.data() + done, bh.data() + done, n, yb.data() + 2 * done, both.state), StatusOk);
        ASSERT_EQ(wyqsWTInv_32f(bl.data() + done, bh.data() + done, n, yl.data() + 2 * done, low.state), StatusOk);
        ASSERT_EQ(wyqsWTInv_32f(bl.data() + done, bh.data() + done, n, yh.data() + 2 * done, high.state), StatusOk);
        done += n;
      }
      // Both streams are already rounded to float here, and the one addition repeats the
      // transform's last step. Rounding the two bands together would differ in the last bit for
      // some outputs.
      for (int i = 0; i < 2 * len; ++i) ASSERT_EQ(yb[i], yl[i] + yh[i]) << maxLen << " " << i;
    }
  }
}

TEST(WaveletInv, DelayLines) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << "shape " << s.ll << "," << s.ol << "," << s.lh << "," << s.oh);
    const std::vector<float> hl = uniform(s.ll, 31), hh = uniform(s.lh, 32);
    InvState st(s, hl, hh);
    const int nl = invDelayLen(s.ll, s.ol), nh = invDelayLen(s.lh, s.oh);
    std::vector<float> zl(nl + 1, 9.0f), zh(nh + 1, 9.0f);
    ASSERT_EQ(wyqsWTInvGetDlyLine_32f(st.state, zl.data(), zh.data()), StatusOk);
    for (int i = 0; i < nl; ++i) EXPECT_EQ(zl[i], 0.0f);
    for (int i = 0; i < nh; ++i) EXPECT_EQ(zh[i], 0.0f);
    std::vector<float> pl = uniform(nl + 1, 33), ph = uniform(nh + 1, 34);
    ASSERT_EQ(wyqsWTInvSetDlyLine_32f(st.state, pl.data(), ph.data()), StatusOk);
    std::vector<float> gl(nl + 1), gh(nh + 1);
    ASSERT_EQ(wyqsWTInvGetDlyLine_32f(st.state, gl.data(), gh.data()), StatusOk);
    EXPECT_EQ(0, std::memcmp(gl.data(), pl.data(), nl * 4));
    EXPECT_EQ(0, std::memcmp(gh.data(), ph.data(), nh * 4));
    const int len = 29;
    const std::vector<float> bl = uniform(len, 35), bh = uniform(len, 36);
    std::vector<float> out(2 * len);
    ASSERT_EQ(wyqsWTInv_32f(bl.data(), bh.data(), len, out.data(), st.state), StatusOk);
    // As in the forward test, the spare element is dropped so that the last prefix value is the
    // band sample just before the call.
    pl.pop_back();
    ph.pop_back();
    std::vector<double> want(2 * len, 0.0);
    invReference(hl, s.ol, bl, pl, want);
    invReference(hh, s.oh, bh, ph, want);
    expectNear(out.data(), want, "dst");
  }
}

// Integer destinations are the float stream computed in pieces of 512 samples, rounded to nearest even
// and saturated; worked values through taps that copy the low band to both outputs.
TEST(WaveletInv, IntegerDestinations) {
  const Shape s{2, 0, 2, 0};
  // With offset 0 the sample lands on output 0 through the first tap and on output 1 through the
  // second, so both equal the input and the zero high taps add nothing.
  const std::vector<float> one = {1.0f, 1.0f}, zero = {0.0f, 0.0f};
  struct Case {
    ElemType t;
    float in;
    int want;
  };
  // Ties show the even rule: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. 255.6 rounds to 256 first
  // and then saturates to 255.
  const Case cases[] = {{Elem16s, 2.5f, 2},      {Elem16s, 3.5f, 4},   {Elem16s, -2.5f, -2}, {Elem16s, 40000.0f, 32767},
                        {Elem16s, -40000.0f, -32768}, {Elem8u, -3.0f, 0}, {Elem8u, 255.6f, 255}, {Elem8u, 0.5f, 0},
                        {Elem16u, -0.4f, 0},     {Elem16u, 70000.0f, 65535}, {Elem16u, 1.5f, 2}};
  for (const Case& c : cases) {
    InvState st(s, one, zero, c.t);
    const float lo[1] = {c.in}, hi[1] = {0.0f};
    int got0 = 0, got1 = 0;
    if (c.t == Elem16s) {
      Wyq16s d[2];
      ASSERT_EQ(wyqsWTInv_32f16s(lo, hi, 1, d, st.state), StatusOk);
      got0 = d[0], got1 = d[1];
    } else if (c.t == Elem8u) {
      Wyq8u d[2];
      ASSERT_EQ(wyqsWTInv_32f8u(lo, hi, 1, d, st.state), StatusOk);
      got0 = d[0], got1 = d[1];
    } else {
      Wyq16u d[2];
      ASSERT_EQ(wyqsWTInv_32f16u(lo, hi, 1, d, st.state), StatusOk);
      got0 = d[0], got1 = d[1];
    }
    EXPECT_EQ(got0, c.want) << c.t << " " << c.in;
    EXPECT_EQ(got1, c.want) << c.t << " " << c.in;
  }
  const Shape w{9, 4, 7, 2};
  // With bands in -1 .. 1, at most five low and four high taps meet in one output, so it stays
  // within 2700. That is wide enough to saturate 8 bits at both ends and unsigned 16 bits at 0,
  // while signed 16-bit values are merely rounded.
  const std::vector<float> hl = uniform(w.ll, 41, -300, 300), hh = uniform(w.lh, 42, -300, 300);
  for (int len : {1, 512, 513, 1024, 1100}) {
    const std::vector<float> bl = uniform(len, 43), bh = uniform(len, 44);
    InvState ref(w, hl, hh);
    std::vector<float> f(2 * len);
    // The reference float state is fed in the same 512-sample pieces, 1024 outputs each, to make
    // the call starts coincide.
    for (int b = 0; b < len; b += 512) {
      const int n = len - b < 512 ? len - b : 512;
      ASSERT_EQ(wyqsWTInv_32f(bl.data() + b, bh.data() + b, n, f.data() + 2 * b, ref.state), StatusOk);
    }
    InvState s16(w, hl, hh, Elem16s), s8(w, hl, hh, Elem8u), s16u(w, hl, hh, Elem16u);
    SentinelBuffer<Wyq16s> d16(2 * len, 2);
    SentinelBuffer<Wyq8u> d8(2 * len, 1);
    SentinelBuffer<Wyq16u> d16u(2 * len, 6);
    ASSERT_EQ(wyqsWTInv_32f16s(bl.data(), bh.data(), len, d16.data(), s16.state), StatusOk);
    ASSERT_EQ(wyqsWTInv_32f8u(bl.data(), bh.data(), len, d8.data(), s8.state), StatusOk);
    ASSERT_EQ(wyqsWTInv_32f16u(bl.data(), bh.data(), len, d16u.data(), s16u.state), StatusOk);
    EXPECT_TRUE(d16.intact() && d8.intact() && d16u.intact());
    // nearbyint rounds halves to even in the default rounding mode. The clamp follows in double,
    // so a value out of range is not converted to int first.
    auto sat = [](float v, double lo, double hi) {
      const double r = std::nearbyint(double(v));
      return int(r < lo ? lo : r > hi ? hi : r);
    };
    for (int i = 0; i < 2 * len; ++i) {
      ASSERT_EQ(d16[i], sat(f[i], -32768, 32767)) << len << " " << i;
      ASSERT_EQ(d8[i], sat(f[i], 0, 255)) << len << " " << i;
      ASSERT_EQ(d16u[i], sat(f[i], 0, 65535)) << len << " " << i;
    }
  }
}

// Perfect reconstruction: the Haar analysis pair and its synthesis pair, offsets chosen so that the
// inverse of the forward is the input delayed by one sample.
TEST(Wavelet, RoundTrip) {
  // Forward at offset -1: lo[k] = (x[2k+1] + x[2k]) / 2 and hi[k] = (x[2k] - x[2k+1]) / 2. Inverse
  // at offset 1: y[2k+1] = lo[k] + hi[k] = x[2k] and y[2k+2] = lo[k] - hi[k] = x[2k+1].
  const std::vector<float> al = {0.5f, 0.5f}, ah = {-0.5f, 0.5f}, sl = {1.0f, 1.0f}, sh = {1.0f, -1.0f};
  const Shape fs{2, -1, 2, -1}, is{2, 1, 2, 1};
  FwdState f(fs, al, ah);
  InvState v(is, sl, sh);
  const int n = 300;
  const std::vector<float> x = uniform(2 * n, 51);
  std::vector<float> lo(n), hi(n), y(2 * n);
  ASSERT_EQ(wyqsWTFwd_32f(x.data(), lo.data(), hi.data(), n, f.state), StatusOk);
  ASSERT_EQ(wyqsWTInv_32f(lo.data(), hi.data(), n, y.data(), v.state), StatusOk);
  // The first output would come from the band sample before the stream, which is 0 in a fresh
  // state. The last input sample does not come out, as it would be output 2n.
  EXPECT_EQ(y[0], 0.0f);
  for (int i = 1; i < 2 * n; ++i) ASSERT_NEAR(y[i], x[i - 1], 1e-6) << i;
}

TEST(Wavelet, SizeExamples) {
  struct Case {
    bool inv;
    ElemType t;
    Shape s;
    int32_t size;
  };
  // The listed sizes are multiples of 64, and an integer type costs 4096 bytes more than float for
  // the same shape: 4544 against 448 for {4, 0, 4, 0}.
  const Case cases[] = {
      {false, Elem32f, {4, 0, 4, 0}, 448},  {false, Elem32f, {4, -1, 4, -1}, 448}, {false, Elem32f, {1, 0, 1, 0}, 384},
      {false, Elem16s, {4, 0, 4, 0}, 4544}, {false, Elem32f, {9, 3, 7, 1}, 832},   {true, Elem32f, {2, 0, 2, 0}, 448},
      {true, Elem32f, {1, 0, 1, 0}, 448},   {true, Elem32f, {4, 0, 4, 0}, 512},    {true, Elem32f, {4, 3, 4, 3}, 576},
      {true, Elem32f, {9, 4, 7, 2}, 896},   {true, Elem32f, {8, 1, 8, -1}, 704},   {true, Elem16s, {2, 0, 2, 0}, 4544},
  };
  for (const Case& c : cases) {
    int32_t size = 0;
    // Both queries have the same signature, so one pointer can stand for either direction.
    auto q = c.inv ? wyqsWTInvGetSize : wyqsWTFwdGetSize;
    ASSERT_EQ(q(c.t, c.s.ll, c.s.ol, c.s.lh, c.s.oh, &size), StatusOk);
    EXPECT_EQ(size, c.size) << c.inv << " " << c.s.ll << "," << c.s.ol << "," << c.s.lh << "," << c.s.oh;
  }
  // Offsets -1 and 0 need no delay storage.
  int32_t a = 0, b = 0;
  ASSERT_EQ(wyqsWTFwdGetSize(Elem32f, 5, -1, 6, -1, &a), StatusOk);
  ASSERT_EQ(wyqsWTFwdGetSize(Elem32f, 5, 0, 6, 0, &b), StatusOk);
  EXPECT_EQ(a, b);
}

// The initialisations read exactly the taps they are given: both tap arrays (and the state, of its queried
// size) flush against a no-access page, ending at it and starting right after it, for every tap count
// 1 .. 70 of each channel and every source or destination type. The single-precision states then filter
// as states built from ordinary arrays do, to the bit.
TEST(Wavelet, InitsReadOnlyTheTaps) {
  using FwdInit = decltype(&wyqsWTFwdInit_32f);
  using InvInit = decltype(&wyqsWTInvInit_32f);
  const struct {
    ElemType t;
    FwdInit fwd;
    InvInit inv;
  } kinds[] = {{Elem32f, wyqsWTFwdInit_32f, wyqsWTInvInit_32f},
               {Elem8u, wyqsWTFwdInit_8u32f, wyqsWTInvInit_32f8u},
               {Elem16s, wyqsWTFwdInit_16s32f, wyqsWTInvInit_32f16s},
               {Elem16u, wyqsWTFwdInit_16u32f, wyqsWTInvInit_32f16u}};
  const std::vector<float> x = uniform(64, 5), bl = uniform(16, 6), bh = uniform(16, 7);
  for (Guard g : {Guard::After, Guard::Before}) {
    // One arena for each block, so that the low taps, the high taps and the two states all border
    // a no-access page of their own.
    GuardedArena low, high, fwdState, invState;
    for (int l = 1; l <= 70; ++l) {
      // The high channel's count falls as the low one's rises; offsets -1 .. 3.
      const Shape s{l, l % 5 - 1, 71 - l, (3 * l) % 5 - 1};
      const std::vector<float> hl = uniform(s.ll, 100 + l), hh = uniform(s.lh, 200 + l);
      const float* tl = low.place(hl, g);
      const float* th = high.place(hh, g);
      for (const auto& k : kinds) {
        guardNote("wavelet Init, type %d, taps %d (offset %d) and %d (offset %d), %s", int(k.t), s.ll, s.ol, s.lh,
                  s.oh, g == Guard::After ? "taps ending at a page" : "taps starting after a page");
        int32_t size = 0;
        ASSERT_EQ(wyqsWTFwdGetSize(k.t, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
        // The room is exactly the queried size, so an Init that needs more than the query reported
        // runs into the page as well when the guard is after the block.
        auto* fs = reinterpret_cast<WTFwdState*>(fwdState.room<Wyq8u>(size, g));
        ASSERT_EQ(k.fwd(fs, tl, s.ll, s.ol, th, s.lh, s.oh), StatusOk) << l;
        ASSERT_EQ(wyqsWTInvGetSize(k.t, s.ll, s.ol, s.lh, s.oh, &size), StatusOk);
        auto* is = reinterpret_cast<WTInvState*>(invState.room<Wyq8u>(size, g));
        ASSERT_EQ(k.inv(is, tl, s.ll, s.ol, th, s.lh, s.oh), StatusOk) << l;
        // The integer kinds stop after their Inits; the filtering comparison below calls the float
        // transforms, which refuse their states.
        if (k.t != Elem32f) continue;
        FwdState fr(s, hl, hh);
        float lo[2][32], hi[2][32];
        ASSERT_EQ(wyqsWTFwd_32f(x.data(), lo[0], hi[0], 32, fs), StatusOk);
        ASSERT_EQ(wyqsWTFwd_32f(x.data(), lo[1], hi[1], 32, fr.state), StatusOk);
        EXPECT_TRUE(memcmp(lo[0], lo[1], sizeof lo[0]) == 0 && memcmp(hi[0], hi[1], sizeof hi[0]) == 0) << l;
        InvState ir(s, hl, hh);
        float y[2][32];
        ASSERT_EQ(wyqsWTInv_32f(bl.data(), bh.data(), 16, y[0], is), StatusOk);
        ASSERT_EQ(wyqsWTInv_32f(bl.data(), bh.data(), 16, y[1], ir.state), StatusOk);
        EXPECT_TRUE(memcmp(y[0], y[1], sizeof y[0]) == 0) << l;
      }
    }
  }
}

// Size queries and Inits, in check order; sizes beyond 31 bits are refused (tap counts ErrSize, offsets
// ErrWtOffset) instead of wrapping.
TEST(Wavelet, StateChecks) {
  for (bool inv : {false, true}) {
    SCOPED_TRACE(inv ? "inverse" : "forward");
    auto q = inv ? wyqsWTInvGetSize : wyqsWTFwdGetSize;
    // A marker value: null and type errors are found before anything is stored, so it must survive
    // them.
    int32_t size = 123;
    EXPECT_EQ(q(Elem32f, 1, 0, 1, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(q(2, 0, 0, 0, 0, &size), ErrDataType);
    EXPECT_EQ(q(3, 1, 0, 1, 0, &size), ErrDataType);
    EXPECT_EQ(size, 123);
    // The count error wins over the offset error in the same call. The query still stores a size
    // when it refuses: 64 for float, 4160 for the integer types.
    EXPECT_EQ(q(Elem32f, 0, -2, 1, 0, &size), ErrSize);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(q(Elem16u, 1, 0, 0, 0, &size), ErrSize);
    EXPECT_EQ(size, 4160);
    // Cleared so that the 4160 expected next cannot be left over from the query before.
    size = 0;
    EXPECT_EQ(q(Elem8u, 1, -2, 1, 0, &size), ErrWtOffset);
    EXPECT_EQ(size, 4160);
    EXPECT_EQ(q(Elem32f, 1, 0, 1, -2, &size), ErrWtOffset);
    EXPECT_EQ(size, 64);
    EXPECT_EQ(q(Elem32f, 1 << 28, 0, 1, 0, &size), ErrSize);
    EXPECT_EQ(q(Elem32f, 1, 0, INT_MAX, 0, &size), ErrSize);
    EXPECT_EQ(q(Elem32f, 1, 1 << 29, 1, 0, &size), ErrWtOffset);
    EXPECT_EQ(q(Elem32f, 4, 0, 4, INT_MAX, &size), ErrWtOffset);
  }
  // fs and is below are two views of this one block. No Init here succeeds, so it never becomes a
  // usable state of either direction.
  std::vector<Wyq8u> mem(8192, 0);
  const float t[4] = {1, 2, 3, 4};
  auto* fs = reinterpret_cast<WTFwdState*>(mem.data());
  auto* is = reinterpret_cast<WTInvState*>(mem.data());
  EXPECT_EQ(wyqsWTFwdInit_32f(nullptr, t, 4, 0, t, 4, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTFwdInit_16s32f(fs, nullptr, 0, 0, t, 4, 0), ErrNullPointer);
  // Both counts are checked before either offset: the high count of 0 is reported although the low
  // offset of -2 comes earlier in the argument list.
  EXPECT_EQ(wyqsWTFwdInit_8u32f(fs, t, 4, -2, t, 0, 0), ErrSize);
  EXPECT_EQ(wyqsWTFwdInit_32f(fs, t, 4, -2, t, 4, 0), ErrWtOffset);
  EXPECT_EQ(wyqsWTFwdInit_32f(fs, t, 1 << 28, 0, t, 4, 0), ErrSize);  // nothing past the block is written
  EXPECT_EQ(wyqsWTFwdInit_16u32f(fs, t, 4, 0, t, 4, 1 << 29), ErrWtOffset);
  EXPECT_EQ(wyqsWTInvInit_32f(is, t, 4, 0, nullptr, 4, 0), ErrNullPointer);
  EXPECT_EQ(wyqsWTInvInit_32f8u(is, t, 0, -2, t, 4, 0), ErrSize);
  EXPECT_EQ(wyqsWTInvInit_32f16s(is, t, 4, 0, t, 4, -5), ErrWtOffset);
  EXPECT_EQ(wyqsWTInvInit_32f16u(is, t, 4, INT_MAX, t, 4, 0), ErrWtOffset);
  EXPECT_EQ(wyqsWTInvInit_32f(is, t, INT_MAX, 0, t, 4, 0), ErrSize);
  // A block whose Init failed is refused.
  float d[8];
  EXPECT_EQ(wyqsWTInvGetDlyLine_32f(is, d, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTFwdGetDlyLine_32f(fs, d, d), ErrSpecMismatch);
}

TEST(Wavelet, TransformChecks) {
  const std::vector<float> h = {1, 2, 3};
  const Shape s{3, 1, 3, 0};
  FwdState f(s, h, h);
  InvState v(s, h, h);
  FwdState f8(s, h, h, Elem8u);
  InvState v16(s, h, h, Elem16s);
  float x[8] = {0}, lo[4], hi[4], y[8], d[4];
  const Wyq8u x8[8] = {0};
  Wyq16s y16[8];
  // Length 0 is used with the other faults on purpose: it shows that null pointers and state
  // mismatches are reported before the length.
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsWTFwd_32f(nullptr, lo, hi, 0, f.state), ErrNullPointer);
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, nullptr, 0, f.state), ErrNullPointer);
  // A valid state of the other direction is a mismatch, so the check depends on the kind of state
  // and not just on its being initialised.
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 0, reinterpret_cast<WTFwdState*>(v.state)), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 1, f8.state), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTFwd_8u32f(x8, lo, hi, 1, f.state), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 0, f.state), ErrSize);
  EXPECT_EQ(wyqsWTFwd_8u32f(x8, lo, hi, -1, f8.state), ErrSize);
  EXPECT_EQ(wyqsWTInv_32f(x, x, 0, nullptr, v.state), ErrNullPointer);
  EXPECT_EQ(wyqsWTInv_32f(x, nullptr, 0, y, v.state), ErrNullPointer);
  EXPECT_EQ(wyqsWTInv_32f(x, x, 0, y, reinterpret_cast<WTInvState*>(f.state)), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTInv_32f16s(x, x, 1, y16, v.state), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTInv_32f(x, x, 0, y, v.state), ErrSize);
  EXPECT_EQ(wyqsWTInv_32f16s(x, x, 0, y16, v16.state), ErrSize);
  // Delay lines: the state before the arrays.
  EXPECT_EQ(wyqsWTFwdGetDlyLine_32f(nullptr, d, d), ErrNullPointer);
  // The state is of the wrong type and an array is null. The mismatch is the answer, unlike in the
  // transforms, where null arrays come first.
  EXPECT_EQ(wyqsWTFwdGetDlyLine_8u32f(f.state, nullptr, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTFwdSetDlyLine_32f(f.state, d, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsWTInvSetDlyLine_32f(nullptr, d, d), ErrNullPointer);
  EXPECT_EQ(wyqsWTInvGetDlyLine_32f16s(v.state, nullptr, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsWTInvGetDlyLine_32f(v.state, d, nullptr), ErrNullPointer);
  // A damaged state is refused.
  int32_t* words = reinterpret_cast<int32_t*>(f.state);
  const int32_t low = words[1];
  // Clearing the second 32-bit word makes the state invalid. Once it is restored the same call
  // succeeds, so the refusal left the rest of the state usable.
  words[1] = 0;
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 1, f.state), ErrSpecMismatch);
  words[1] = low;
  EXPECT_EQ(wyqsWTFwd_32f(x, lo, hi, 1, f.state), StatusOk);
}

TEST(Wavelet, BuildsAgree) {
  const Shape s{9, 3, 7, 1};
  const std::vector<float> hl = uniform(s.ll, 61), hh = uniform(s.lh, 62);
  const int n = 300;
  const std::vector<float> x = uniform(2 * n, 63);
  using FSize = decltype(&wyqsWTFwdGetSize);
  using FInit = decltype(&wyqsWTFwdInit_32f);
  using FRun = decltype(&wyqsWTFwd_32f);
  using IInit = decltype(&wyqsWTInvInit_32f);
  using IRun = decltype(&wyqsWTInv_32f);
  std::string error;
  std::vector<std::vector<float>> results;
  // Each build gets its own states through its own exports, because one build's state need not
  // suit another; only the results are compared.
  for (const Build& bld : runnableBuilds("wyqsignal", &error)) {
    auto fsize = reinterpret_cast<FSize>(exportOf(bld, "wyqsWTFwdGetSize", &error));
    auto isize = reinterpret_cast<FSize>(exportOf(bld, "wyqsWTInvGetSize", &error));
    auto finit = reinterpret_cast<FInit>(exportOf(bld, "wyqsWTFwdInit_32f", &error));
    auto frun = reinterpret_cast<FRun>(exportOf(bld, "wyqsWTFwd_32f", &error));
    auto iinit = reinterpret_cast<IInit>(exportOf(bld, "wyqsWTInvInit_32f", &error));
    auto irun = reinterpret_cast<IRun>(exportOf(bld, "wyqsWTInv_32f", &error));
    // Checked before the first call, since a missing export would otherwise be called through a
    // null pointer.
    ASSERT_TRUE(fsize && isize && finit && frun && iinit && irun) << error;
    int32_t a = 0, b = 0;
    ASSERT_EQ(fsize(Elem32f, s.ll, s.ol, s.lh, s.oh, &a), StatusOk);
    ASSERT_EQ(isize(Elem32f, s.ll, s.ol, s.lh, s.oh, &b), StatusOk);
    std::vector<Wyq8u> fm(a), im(b);
    auto* fs = reinterpret_cast<WTFwdState*>(fm.data());
    auto* is = reinterpret_cast<WTInvState*>(im.data());
    ASSERT_EQ(finit(fs, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh), StatusOk);
    ASSERT_EQ(iinit(is, hl.data(), s.ll, s.ol, hh.data(), s.lh, s.oh), StatusOk);
    // One array holds the whole run: low band in the first n elements, high band in the next n,
    // and the 2n inverse outputs in the second half.
    std::vector<float> r(4 * n);
    int done = 0;
    // The lengths add up to n = 300, so the bands are filled completely and history carried
    // between calls is part of the comparison.
    for (int k : {1, 7, 100, 192}) {
      ASSERT_EQ(frun(x.data() + 2 * done, r.data() + done, r.data() + n + done, k, fs), StatusOk);
      done += k;
    }
    ASSERT_EQ(irun(r.data(), r.data() + n, n, r.data() + 2 * n, is), StatusOk);
    results.push_back(r);
  }
  // With no runnable build the loop below would compare nothing and the test would pass, so an
  // empty list is a failure.
  ASSERT_FALSE(results.empty()) << error;
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "build " << i;
}

}  // namespace
