// The 32s cascades with double-precision coefficients (the transposed biquad kind and the direct-form-I
// kind with its integer history) against long-double references, and the multi-channel entries against
// one-channel calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <xmmintrin.h>

#include "signal/filter/iir/iir_reference.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

struct State {
  std::vector<Wyq8u> mem;
  IirState* st = nullptr;
};

enum Kind { kAr, kBq, kDf1 };

State make(Kind k, const std::vector<Wyq64f>& taps, int count, const Wyq32s* hist = nullptr) {
  State s;
  int32_t size = 0;
  if (k == kAr) EXPECT_EQ(wyqsIIRGetStateSize64f_32s(count, &size), StatusOk);
  if (k == kBq) EXPECT_EQ(wyqsIIRGetStateSize64f_BiQuad_32s(count, &size), StatusOk);
  if (k == kDf1) EXPECT_EQ(wyqsIIRGetStateSize64f_BiQuad_DF1_32s(count, &size), StatusOk);
  s.mem.assign(size, 0x5A);
  if (k == kAr) EXPECT_EQ(wyqsIIRInit64f_32s(&s.st, taps.data(), count, nullptr, s.mem.data()), StatusOk);
  if (k == kBq) EXPECT_EQ(wyqsIIRInit64f_BiQuad_32s(&s.st, taps.data(), count, nullptr, s.mem.data()), StatusOk);
  if (k == kDf1) EXPECT_EQ(wyqsIIRInit64f_BiQuad_DF1_32s(&s.st, taps.data(), count, hist, s.mem.data()), StatusOk);
  return s;
}

// The direct form I of a cascade in long double: per section x(n-2), x(n-1), y(n-2), y(n-1).
struct Df1Ref {
  struct Sec {
    LD b0, b1, b2, a1, a2;
    LD h[4];
  };
  std::vector<Sec> s;
  Df1Ref(const std::vector<Wyq64f>& t, int n, const Wyq32s* hist) {
    for (int k = 0; k < n; ++k) {
      const Wyq64f* q = t.data() + 6 * k;
      const LD a0 = q[3];
      Sec e{q[0] / a0, q[1] / a0, q[2] / a0, q[4] / a0, q[5] / a0, {0, 0, 0, 0}};
      for (int i = 0; i < 4 && hist; ++i) e.h[i] = hist[4 * k + i];
      s.push_back(e);
    }
  }
  LD step(LD x) {
    for (Sec& e : s) {
      const LD y = e.b0 * x + e.b1 * e.h[1] + e.b2 * e.h[0] - e.a1 * e.h[3] - e.a2 * e.h[2];
      e.h[0] = e.h[1], e.h[1] = x, e.h[2] = e.h[3], e.h[3] = y;
      x = y;
    }
    return x;
  }
};

Wyq32s expect32(LD y, int sf) { return static_cast<Wyq32s>(expectPart<Wyq32s>(y, sf)); }

::testing::AssertionResult within1(const std::vector<Wyq32s>& got, const std::vector<Wyq32s>& want) {
  for (size_t i = 0; i < got.size(); ++i)
    if (std::llabs(static_cast<long long>(got[i]) - want[i]) > 1)
      return ::testing::AssertionFailure() << "sample " << i << ": " << got[i] << ", want " << want[i];
  return ::testing::AssertionSuccess();
}

// The transposed cascade runs each section sample by sample over a block, so pieces of any length give
// exactly the result of one call; both equal the reference up to one unit.
TEST(Iir32s, BiquadCascadeMatchesReference) {
  for (const int nb : {1, 2, 4}) {
    SCOPED_TRACE(nb);
    const auto taps = bqTaps<Wyq64f>(nb, 21 + nb);
    const std::vector<Wyq32s> x = signal<Wyq32s>(5000, 2, 2e6);
    RefFilter<LD> ref(taps, nb, true);
    std::vector<Wyq32s> want(x.size());
    for (size_t i = 0; i < x.size(); ++i) want[i] = expect32(ref.step(x[i]), 3);
    State one = make(kBq, taps, nb), pieces = make(kBq, taps, nb), inPlace = make(kBq, taps, nb);
    std::vector<Wyq32s> y1(x.size()), y2(x.size()), y3 = x;
    ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data(), y1.data(), 5000, one.st, 3), StatusOk);
    for (size_t pos = 0; pos < x.size(); pos += 1000)
      ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data() + pos, y2.data() + pos, 1000, pieces.st, 3), StatusOk);
    ASSERT_EQ(wyqsIIR64f_32s_ISfs(y3.data(), 5000, inPlace.st, 3), StatusOk);
    EXPECT_TRUE(within1(y1, want));
    EXPECT_EQ(y1, y2);
    EXPECT_EQ(y1, y3);
    std::vector<Wyq64f> d1(2 * nb), d2(2 * nb);
    ASSERT_EQ(wyqsIIRGetDlyLine64f_32s(one.st, d1.data()), StatusOk);
    ASSERT_EQ(wyqsIIRGetDlyLine64f_32s(pieces.st, d2.data()), StatusOk);
    EXPECT_EQ(d1, d2);
  }
}

// Saturation by the sign of the scaled value and the scale-factor classes in both cascade kinds; an
// out-of-range result leaves the invalid-operation flag as it was.
TEST(Iir32s, CascadeScaleAndSaturation) {
  struct Case {
    int32_t sf;
    double g;
    int32_t x, want;
  } cases[] = {{0, 0.5, 5, 2},     {0, 0.5, 7, 4},          {2, 1, 10, 2},     {2, 1, 6, 2},
               {2, 1, 14, 4},      {-1, 1, 3, 6},           {0, 1e3, 3000000, 2147483647},
               {0, 1e3, -3000000, -2147483647 - 1},          {1100, 1, 5, 0},   {-1100, 1, 5, 2147483647},
               {-1100, 1, -5, -2147483647 - 1},              {INT32_MIN, 1, 0, 0}};
  const unsigned saved = _mm_getcsr();
  for (const Kind k : {kBq, kDf1})
    for (const int nb : {1, 2})
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << k << " sections " << nb << " sf " << c.sf << " x " << c.x);
        std::vector<Wyq64f> taps{c.g, 0, 0, 1, 0, 0};
        if (nb == 2) taps.insert(taps.end(), {1, 0, 0, 1, 0, 0});
        for (const int32_t len : {1, 30}) {
          State s = make(k, taps, nb);
          std::vector<Wyq32s> x(len, c.x), y(len);
          _mm_setcsr(saved & ~0x3Fu);
          ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data(), y.data(), len, s.st, c.sf), StatusOk);
          EXPECT_EQ(_mm_getcsr() & 1u, 0u) << "invalid-operation flag";
          _mm_setcsr(saved);
          for (Wyq32s v : y) EXPECT_EQ(v, c.want);
        }
      }
}

// The direct-form-I kind: from a preset history, in one call and in pieces (single samples, 1025), with
// the history read back as integers.
TEST(Iir32s, DirectFormOne) {
  for (const int nb : {1, 3}) {
    SCOPED_TRACE(nb);
    const auto taps = bqTaps<Wyq64f>(nb, 40 + nb);
    std::vector<Wyq32s> hist(4 * nb);
    Rng g(7);
    for (auto& h : hist) h = static_cast<Wyq32s>(g.below(2000)) - 1000;
    const std::vector<Wyq32s> x = signal<Wyq32s>(3000, 5, 1e5);
    Df1Ref ref(taps, nb, hist.data());
    std::vector<Wyq32s> want(x.size());
    for (size_t i = 0; i < x.size(); ++i) want[i] = expect32(ref.step(x[i]), 0);

    State one = make(kDf1, taps, nb, hist.data());
    std::vector<Wyq32s> y1(x.size());
    ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data(), y1.data(), 3000, one.st, 0), StatusOk);
    EXPECT_TRUE(within1(y1, want));
    // The history after the call: every section's last two inputs and outputs.
    std::vector<Wyq32s> h(4 * nb);
    ASSERT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(one.st, h.data()), StatusOk);
    for (int s = 0; s < nb; ++s)
      for (int i = 0; i < 4; ++i) EXPECT_LE(std::fabs(h[4 * s + i] - std::nearbyint(ref.s[s].h[i])), 1) << s << " " << i;

    State pieces = make(kDf1, taps, nb);
    ASSERT_EQ(wyqsIIRSetDlyLine64f_DF1_32s(pieces.st, hist.data()), StatusOk);
    std::vector<Wyq32s> y2(x.size());
    const int lens[] = {1, 1, 1, 1025, 2, 1, 1000, 969};
    size_t pos = 0;
    for (const int len : lens) {
      ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data() + pos, y2.data() + pos, len, pieces.st, 0), StatusOk);
      pos += len;
    }
    ASSERT_EQ(pos, x.size());
    EXPECT_TRUE(within1(y2, want));

    State inPlace = make(kDf1, taps, nb, hist.data());
    std::vector<Wyq32s> y3 = x;
    ASSERT_EQ(wyqsIIR64f_32s_ISfs(y3.data(), 3000, inPlace.st, 0), StatusOk);
    EXPECT_EQ(y3, y1);
  }
}

// A last section with a'2 = 0 rebuilds y(n-1) from a'1 alone and y(n-2) as 0; the reader rounds to
// nearest even; a null history clears it.
TEST(Iir32s, DirectFormOneHistory) {
  const std::vector<Wyq64f> taps{2, 1, 0.5, 2, -1, 0};
  State s = make(kDf1, taps, 1);
  std::vector<Wyq32s> x{100, 200, 300}, y(3);
  ASSERT_EQ(wyqsIIR64f_32s_Sfs(x.data(), y.data(), 3, s.st, 0), StatusOk);
  Wyq32s h[4];
  ASSERT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(s.st, h), StatusOk);
  EXPECT_EQ(h[0], 200);
  EXPECT_EQ(h[1], 300);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], y[2]);
  // x(n) = 1, 0 through y = 0.5 x + 0.5 x(n-1) + 0.25 x(n-2): outputs 0.5 ... held as doubles, read back
  // rounded to nearest even.
  const std::vector<Wyq64f> half{0.5, 0, 0, 1, 0, 0};
  State e = make(kDf1, half, 1);
  for (const auto& [in, out] : {std::pair<int, int>{5, 2}, {7, 4}}) {
    Wyq32s xi = in, yo;
    ASSERT_EQ(wyqsIIR64f_32s_Sfs(&xi, &yo, 1, e.st, 0), StatusOk);
    ASSERT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(e.st, h), StatusOk);
    EXPECT_EQ(h[3], out);
    EXPECT_EQ(yo, out);
  }
  ASSERT_EQ(wyqsIIRSetDlyLine64f_DF1_32s(e.st, nullptr), StatusOk);
  ASSERT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(e.st, h), StatusOk);
  EXPECT_TRUE(h[0] == 0 && h[1] == 0 && h[2] == 0 && h[3] == 0);
  // Kinds: the direct-form-I pair refuses a transposed state and the transposed pair this one.
  State b = make(kBq, half, 1);
  EXPECT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(b.st, h), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRSetDlyLine64f_DF1_32s(b.st, h), ErrSpecMismatch);
  Wyq64f d[2];
  EXPECT_EQ(wyqsIIRGetDlyLine64f_32s(e.st, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(nullptr, h), ErrNullPointer);
  EXPECT_EQ(wyqsIIRGetDlyLine64f_DF1_32s(e.st, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSetDlyLine64f_DF1_32s(nullptr, h), ErrNullPointer);
}

// Multi-channel calls equal one-channel calls of every channel, in both forms, for channel counts 1, 3
// and 4 and cascades of different lengths in one pair.
TEST(Iir32s, ChannelsEqualSingleCalls) {
  const int sections[] = {3, 1, 2, 2};
  for (const Kind k : {kAr, kBq, kDf1})
    for (const int nch : {1, 3, 4})
      for (const int32_t len : {1, 700, 2100}) {
        SCOPED_TRACE(::testing::Message() << "kind " << k << " channels " << nch << " len " << len);
        std::vector<State> multi, single, inPlace;
        std::vector<std::vector<Wyq32s>> x, y(nch), yi(nch), ys(nch);
        std::vector<IirState*> sm, si;
        std::vector<const Wyq32s*> src;
        std::vector<Wyq32s*> dst, io;
        std::vector<int32_t> sfs;
        for (int c = 0; c < nch; ++c) {
          const int n = sections[c];
          const auto taps = k == kAr ? arTaps<Wyq64f>(n + 1, c) : bqTaps<Wyq64f>(n, c);
          const int count = k == kAr ? n + 1 : n;
          multi.push_back(make(k, taps, count));
          single.push_back(make(k, taps, count));
          inPlace.push_back(make(k, taps, count));
          x.push_back(signal<Wyq32s>(len, 50 + c, 1e6));
          sfs.push_back(c);
        }
        for (int c = 0; c < nch; ++c) {
          y[c].assign(len, 0), ys[c].assign(len, 0), yi[c] = x[c];
          sm.push_back(multi[c].st), si.push_back(inPlace[c].st);
          src.push_back(x[c].data()), dst.push_back(y[c].data()), io.push_back(yi[c].data());
          ASSERT_EQ(wyqsIIR64f_32s_Sfs(x[c].data(), ys[c].data(), len, single[c].st, sfs[c]), StatusOk);
        }
        ASSERT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), len, nch, sm.data(), sfs.data()), StatusOk);
        ASSERT_EQ(wyqsIIR64f_32s_IPSfs(io.data(), len, nch, si.data(), sfs.data()), StatusOk);
        for (int c = 0; c < nch; ++c) {
          EXPECT_EQ(y[c], ys[c]) << "channel " << c;
          EXPECT_EQ(yi[c], ys[c]) << "channel " << c << " in place";
        }
      }
}

// The checks of the multi-channel entry in order; a failing channel check stops the call with the
// channels (pairs) before it filtered and the rest untouched.
TEST(Iir32s, ChannelChecks) {
  for (const Kind k : {kAr, kBq}) {
    std::vector<State> st;
    std::vector<IirState*> ps;
    std::vector<std::vector<Wyq32s>> x(4, signal<Wyq32s>(64, 3, 1e4)), y(4, std::vector<Wyq32s>(64, 77));
    std::vector<const Wyq32s*> src;
    std::vector<Wyq32s*> dst;
    const std::vector<int32_t> sfs(4, 0);
    for (int c = 0; c < 4; ++c) {
      st.push_back(make(k, k == kAr ? arTaps<Wyq64f>(2, c) : bqTaps<Wyq64f>(2, c), 2));
      ps.push_back(st[c].st), src.push_back(x[c].data()), dst.push_back(y[c].data());
    }
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 4, nullptr, sfs.data()), ErrNullPointer);
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(nullptr, dst.data(), 0, 4, ps.data(), sfs.data()), ErrNullPointer);
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), nullptr, 64, 4, ps.data(), sfs.data()), ErrNullPointer);
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 4, ps.data(), nullptr), ErrNullPointer);
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 0, 0, ps.data(), sfs.data()), ErrSize);
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 0, ps.data(), sfs.data()), ErrChannelCode);
    EXPECT_EQ(wyqsIIR64f_32s_IPSfs(dst.data(), 64, -1, ps.data(), sfs.data()), ErrChannelCode);
    IirState* first = ps[0];
    ps[0] = nullptr;
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 4, ps.data(), sfs.data()), ErrNullPointer);
    State other = make(kDf1, bqTaps<Wyq64f>(1, 1), 1);
    std::vector<Wyq8u> fmem(20000);
    IirState* f32 = nullptr;
    ASSERT_EQ(wyqsIIRInit64f_32f(&f32, arTaps<Wyq64f>(2, 0).data(), 2, nullptr, fmem.data()), StatusOk);
    ps[0] = f32;
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 4, ps.data(), sfs.data()), ErrSpecMismatch);
    ps[0] = first;
    for (const auto& v : y) EXPECT_EQ(v, std::vector<Wyq32s>(64, 77));
    // Channel 2: a null destination, then a state of another kind; channels 0 and 1 are filtered.
    for (int bad = 0; bad < 2; ++bad) {
      for (auto& v : y) v.assign(64, 77);
      std::vector<Wyq32s*> d2 = dst;
      std::vector<IirState*> p2 = ps;
      if (bad == 0) d2[2] = nullptr;
      else p2[2] = other.st;
      EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), d2.data(), 64, 4, p2.data(), sfs.data()),
                bad == 0 ? ErrNullPointer : ErrSpecMismatch);
      EXPECT_NE(y[0], std::vector<Wyq32s>(64, 77));
      EXPECT_NE(y[1], std::vector<Wyq32s>(64, 77));
      EXPECT_EQ(y[2], std::vector<Wyq32s>(64, 77));
      EXPECT_EQ(y[3], std::vector<Wyq32s>(64, 77));
    }
    // Channel 1's state of another kind: a cascade pair is checked whole, so nothing is filtered.
    for (auto& v : y) v.assign(64, 77);
    std::vector<IirState*> p3 = ps;
    p3[1] = other.st;
    EXPECT_EQ(wyqsIIR64f_32s_PSfs(src.data(), dst.data(), 64, 4, p3.data(), sfs.data()), ErrSpecMismatch);
    EXPECT_EQ(y[0] == std::vector<Wyq32s>(64, 77), k == kBq);
  }
}

}  // namespace
