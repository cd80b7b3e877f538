// Multi-rate FIR filters through the exports: every tap/data form against a long-double evaluation of
// the up-sample, filter, down-sample rule over a table of factors and phases, streams split into calls
// with the delay lines carried, in place in several blocks, the 16-bit forms, the hand-over to the
// single-rate spec, the sizes, the check order (31-bit bounds included) and the cross-build check.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

using LC = std::complex<long double>;

struct Rate {
  int L, U, D, pu, pd;
};
const Rate kRates[] = {{8, 2, 3, 0, 0},  {8, 2, 3, 1, 2}, {9, 2, 7, 1, 3},  {2, 5, 3, 4, 2},  {31, 1, 4, 0, 3},
                       {32, 3, 1, 2, 0}, {5, 4, 4, 3, 1}, {64, 7, 5, 6, 4}, {1, 3, 2, 0, 1},  {100, 2, 1, 1, 0}};

// y[m] = sum_j h[j] w[mD + pd - j], w[kU + pu] = x[k] (k counted over the whole stream, zeros before it).
std::vector<LC> reference(const std::vector<LC>& h, const Rate& r, const std::vector<LC>& x, long outs) {
  std::vector<LC> y(outs);
  for (long m = 0; m < outs; ++m) {
    LC s = 0;
    for (int j = 0; j < r.L; ++j) {
      const long t = m * r.D + r.pd - j - r.pu;
      if (t < 0 || t % r.U) continue;
      s += h[j] * x[t / r.U];
    }
    y[m] = s;
  }
  return y;
}

// Per form: the data and tap types and the entries.
template <class D, class T>
struct Form;
#define WYQ_MR_FORM(D, T, init, run, size)                                                                \
  template <>                                                                                            \
  struct Form<D, T> {                                                                                    \
    static StatusCode sizes(int L, int U, int Dn, int32_t* s, int32_t* b) { return size; }             \
    static constexpr auto initF = init;                                                                  \
    static constexpr auto runF = run;                                                                    \
  };
WYQ_MR_FORM(Wyq32f, Wyq32f, wyqsFIRMRInit_32f, wyqsFIRMR_32f, wyqsFIRMRGetSize(L, U, Dn, Elem32f, s, b))
WYQ_MR_FORM(Wyq64f, Wyq64f, wyqsFIRMRInit_64f, wyqsFIRMR_64f, wyqsFIRMRGetSize(L, U, Dn, Elem64f, s, b))
WYQ_MR_FORM(Wyq32fc, Wyq32fc, wyqsFIRMRInit_32fc, wyqsFIRMR_32fc, wyqsFIRMRGetSize(L, U, Dn, Elem32fc, s, b))
WYQ_MR_FORM(Wyq64fc, Wyq64fc, wyqsFIRMRInit_64fc, wyqsFIRMR_64fc, wyqsFIRMRGetSize(L, U, Dn, Elem64fc, s, b))
WYQ_MR_FORM(Wyq32fc, Wyq32f, wyqsFIRMRInit32f_32fc, wyqsFIRMR32f_32fc, wyqsFIRMRGetSize32f_32fc(L, U, Dn, s, b))
#undef WYQ_MR_FORM

template <class V>
constexpr bool kCx = sizeof(V) == 8 && !std::is_same_v<V, double>;
template <class V>
LC toL(const V& v) {
  if constexpr (std::is_same_v<V, Wyq32fc> || std::is_same_v<V, Wyq64fc>) return LC(v.re, v.im);
  else return LC(v, 0);
}
template <class V>
V fromD(double re, double im) {
  if constexpr (std::is_same_v<V, Wyq32fc>) return V{float(re), float(im)};
  else if constexpr (std::is_same_v<V, Wyq64fc>) return V{re, im};
  else return V(re);
}
template <class V>
std::vector<V> randoms(size_t n, uint64_t seed) {
  Rng g(seed);
  std::vector<V> v(n);
  for (auto& e : v) e = fromD<V>((g.next() % 20001) / 10000.0 - 1, (g.next() % 20001) / 10000.0 - 1);
  return v;
}
template <class V>
constexpr double kTol = std::is_same_v<V, double> || std::is_same_v<V, Wyq64fc> ? 1e-13 : 3e-5;

template <class D, class T>
struct Mr {
  using Fm = Form<D, T>;
  Mr(const Rate& r, const std::vector<T>& h) : rate(r) {
    int32_t s = 0, b = 0;
    EXPECT_EQ(Fm::sizes(r.L, r.U, r.D, &s, &b), StatusOk);
    spec.assign(s, 0);
    buf.reset(new SentinelBuffer<Wyq8u>(b, 3));
    EXPECT_EQ(Fm::initF(h.data(), r.L, r.U, r.pu, r.D, r.pd, spec.data()), StatusOk);
  }
  Rate rate;
  std::vector<Wyq8u> spec;
  std::unique_ptr<SentinelBuffer<Wyq8u>> buf;
};

template <class D, class T>
void streamCheck(const Rate& r) {
  SCOPED_TRACE(::testing::Message() << "L " << r.L << " U " << r.U << " D " << r.D << " pu " << r.pu << " pd " << r.pd);
  const std::vector<T> h = randoms<T>(r.L, 1 + r.L);
  const int iters = 2 * 64 + 3;
  const std::vector<D> x = randoms<D>(iters * r.D, 2);
  std::vector<LC> hl(r.L), xl(x.size());
  for (int i = 0; i < r.L; ++i) hl[i] = toL(h[i]);
  for (size_t i = 0; i < x.size(); ++i) xl[i] = toL(x[i]);
  const std::vector<LC> want = reference(hl, r, xl, long(iters) * r.U);
  const int M = (r.L + r.U - 1) / r.U;
  Mr<D, T> mr(r, h);
  for (int maxIt : {iters, 1, 5, 37}) {
    SentinelBuffer<D> y(size_t(iters) * r.U, 8), dly(M, 4);
    std::memset(static_cast<void*>(dly.data()), 0, M * sizeof(D));
    Rng g(maxIt);
    int done = 0;
    while (done < iters) {
      int n = 1 + int(g.next() % maxIt);
      if (n > iters - done) n = iters - done;
      using Fm = Form<D, T>;
      ASSERT_EQ(Fm::runF(x.data() + size_t(done) * r.D, y.data() + size_t(done) * r.U, n, mr.spec.data(),
                                 done ? dly.data() : nullptr, dly.data(), mr.buf->data()),
                StatusOk);
      done += n;
    }
    EXPECT_TRUE(y.intact() && dly.intact() && mr.buf->intact());
    for (size_t m = 0; m < want.size(); ++m) {
      const LC g2 = toL(y[m]);
      ASSERT_NEAR(double(g2.real()), double(want[m].real()), kTol<D> * (1 + r.L / 8)) << "m " << m << " calls of " << maxIt;
      ASSERT_NEAR(double(g2.imag()), double(want[m].imag()), kTol<D> * (1 + r.L / 8)) << "m " << m;
    }
    // The delay line holds the last M inputs (element 0 repeats element 1 for a single-rate spec).
    for (int i = (r.U == 1 && r.D == 1) ? 1 : 0; i < M; ++i)
      EXPECT_EQ(0, std::memcmp(&dly[i], &x[x.size() - M + i], sizeof(D))) << i;
  }
}

TEST(FirMr, StreamsAgainstReference) {
  for (const Rate& r : kRates) streamCheck<Wyq32f, Wyq32f>(r);
  for (const Rate& r : kRates) streamCheck<Wyq64f, Wyq64f>(r);
  for (const Rate& r : {kRates[1], kRates[3], kRates[7], kRates[9]}) {
    streamCheck<Wyq32fc, Wyq32fc>(r);
    streamCheck<Wyq64fc, Wyq64fc>(r);
    streamCheck<Wyq32fc, Wyq32f>(r);
  }
  // Factors 1/1 hand the filtering to the single-rate spec.
  for (const Rate& r : {Rate{1, 1, 1, 0, 0}, Rate{33, 1, 1, 0, 0}}) {
    streamCheck<Wyq32f, Wyq32f>(r);
    streamCheck<Wyq64fc, Wyq64fc>(r);
    streamCheck<Wyq32fc, Wyq32f>(r);
  }
}

// The real forms' outputs are grouped dot products of their windows, to the bit: output m of phase r
// (mD + pd - pu = qU + r) pairs inputs x[q - c + 1 .. q] (zeros before the stream) with the taps
// h[r + (c - 1)U], ..., h[r], c the phase's tap count, summed as the exported 32f dot product groups
// them (64f: eight partial sums by index, ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7))). Output
// counts from one (a lone output) to past a block of pairs, the input against a guard page on either side.
double by8(const double* a, const double* b, int n) {
  double s[8] = {};
  for (int i = 0; i < n; ++i) s[i % 8] += a[i] * b[i];
  return ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
}
template <class T>
void groupedOutputs(const Rate& r) {
  const std::vector<T> h = randoms<T>(r.L, 5 + r.L);
  const int M = (r.L + r.U - 1) / r.U;
  GuardedArena arena(1 << 14);
  Mr<T, T> mr(r, h);
  for (int iters = 1; iters <= 13; iters += iters < 6 ? 1 : 7) {
    std::vector<T> xp(M + size_t(iters) * r.D, T(0));
    const std::vector<T> x = randoms<T>(size_t(iters) * r.D, 7 + iters);
    std::copy(x.begin(), x.end(), xp.begin() + M);
    for (Guard side : {Guard::After, Guard::Before}) {
      guardNote("L %d U %d D %d, %d blocks", r.L, r.U, r.D, iters);
      const T* px = arena.place(x, side);
      SentinelBuffer<T> y(size_t(iters) * r.U, 8);
      using Fm = Form<T, T>;
      ASSERT_EQ(Fm::runF(px, y.data(), iters, mr.spec.data(), nullptr, nullptr, mr.buf->data()), StatusOk);
      ASSERT_TRUE(y.intact());
      for (long m = 0; m < long(iters) * r.U; ++m) {
        const long v = m * r.D + r.pd - r.pu;
        const long q = v >= 0 ? v / r.U : -((-v + r.U - 1) / r.U), ph = v - q * r.U;
        int c = 0;
        while (ph + long(c) * r.U < r.L) ++c;
        T want = 0;
        if (c > 0) {
          std::vector<T> taps(c);
          for (int k = 0; k < c; ++k) taps[k] = h[ph + long(c - 1 - k) * r.U];
          const T* w = xp.data() + M + q - c + 1;
          if constexpr (sizeof(T) == 4) ASSERT_EQ(wyqsDotProd_32f(w, taps.data(), c, &want), StatusOk);
          else want = by8(w, taps.data(), c);
        }
        ASSERT_EQ(0, std::memcmp(&y[m], &want, sizeof want)) << "L " << r.L << " U " << r.U << " D " << r.D << ", output " << m << " of " << iters * r.U;
      }
    }
  }
}

TEST(FirMr, OutputsAreGroupedDotProductsOfTheirWindows) {
  for (const Rate& r : kRates) {
    groupedOutputs<Wyq32f>(r);
    groupedOutputs<Wyq64f>(r);
  }
}

// In place over several blocks of at most 4096 outputs gives the same bits as out of place.
TEST(FirMr, InPlaceInBlocks) {
  for (const Rate& r : {Rate{40, 3, 2, 1, 1}, Rate{40, 2, 5, 0, 4}, Rate{7, 9, 1, 8, 0}}) {
    const std::vector<float> h = randoms<float>(r.L, 3);
    Mr<Wyq32f, Wyq32f> mr(r, h);
    const int iters = 4096 / r.U * 2 + 77;
    const size_t len = size_t(iters) * (r.U > r.D ? r.U : r.D);
    const std::vector<float> x = randoms<float>(size_t(iters) * r.D, 4);
    const int M = (r.L + r.U - 1) / r.U;
    std::vector<float> dIn = randoms<float>(M, 5), d1(M), d2(M), y(size_t(iters) * r.U), io(len);
    std::copy(x.begin(), x.end(), io.begin());
    ASSERT_EQ(wyqsFIRMR_32f(x.data(), y.data(), iters, mr.spec.data(), dIn.data(), d1.data(), mr.buf->data()), StatusOk);
    ASSERT_EQ(wyqsFIRMR_32f(io.data(), io.data(), iters, mr.spec.data(), dIn.data(), d2.data(), mr.buf->data()), StatusOk);
    EXPECT_EQ(0, std::memcmp(y.data(), io.data(), y.size() * 4)) << r.U << "/" << r.D;
    EXPECT_EQ(d1, d2);
    // A null destination delay line changes nothing else.
    std::vector<float> y2(y.size());
    ASSERT_EQ(wyqsFIRMR_32f(x.data(), y2.data(), iters, mr.spec.data(), dIn.data(), nullptr, mr.buf->data()), StatusOk);
    EXPECT_EQ(y, y2);
  }
}

// One 16-bit call (16s through a 32f spec, 16sc through a 32fc one) against the single-precision filter of
// the converted input, rounded to nearest even and saturated (within 1: blocks may sum in another order
// than one call); the work buffer of exactly the reported size against a guard page.
template <class S>
void sixteenBitAgainstFloat(const Rate& r, int iters, uint64_t seed) {
  SCOPED_TRACE(::testing::Message() << r.L << " " << r.U << "/" << r.D);
  constexpr bool cx = std::is_same_v<S, Wyq16sc>;
  using V = std::conditional_t<cx, Wyq32fc, float>;
  auto sat = [](float f) {
    const double v = std::nearbyint(double(f));
    return v > 32767 ? 32767 : v < -32768 ? -32768 : int(v);
  };
  const std::vector<V> h = randoms<V>(r.L, seed);
  Mr<V, V> mr(r, h);
  std::vector<S> x(size_t(iters) * r.D);
  fillRandom(reinterpret_cast<Wyq16s*>(x.data()), (cx ? 2 : 1) * x.size(), seed + 1);
  std::vector<V> xf(x.size()), yf(size_t(iters) * r.U);
  for (size_t i = 0; i < x.size(); ++i) {
    if constexpr (cx) xf[i] = Wyq32fc{float(x[i].re), float(x[i].im)};
    else xf[i] = float(x[i]);
  }
  int32_t size = 0, bytes = 0;
  ASSERT_EQ((Form<V, V>::sizes(r.L, r.U, r.D, &size, &bytes)), StatusOk);
  GuardedBuffer<Wyq8u> work(size_t(bytes), Guard::After);
  SentinelBuffer<S> y(yf.size(), 8);
  if constexpr (cx) {
    ASSERT_EQ(wyqsFIRMR_32fc(xf.data(), yf.data(), iters, mr.spec.data(), nullptr, nullptr, work.data()), StatusOk);
    ASSERT_EQ(wyqsFIRMR_16sc(x.data(), y.data(), iters, mr.spec.data(), nullptr, nullptr, work.data()), StatusOk);
  } else {
    ASSERT_EQ(wyqsFIRMR_32f(xf.data(), yf.data(), iters, mr.spec.data(), nullptr, nullptr, work.data()), StatusOk);
    ASSERT_EQ(wyqsFIRMR_16s(x.data(), y.data(), iters, mr.spec.data(), nullptr, nullptr, work.data()), StatusOk);
  }
  EXPECT_TRUE(y.intact());
  for (size_t i = 0; i < yf.size(); ++i) {
    if constexpr (cx) {
      ASSERT_NEAR(y[i].re, sat(yf[i].re), 1) << i;
      ASSERT_NEAR(y[i].im, sat(yf[i].im), 1) << i;
    } else {
      ASSERT_NEAR(y[i], sat(yf[i]), 1) << i;
    }
  }
}

// 16s and 16sc: the single-precision filter of the converted input, rounded to nearest even and
// saturated, in blocks, in place and with M above 32.
TEST(FirMr, SixteenBit) {
  for (const Rate& r : {Rate{100, 2, 1, 1, 0}, Rate{8, 2, 3, 1, 2}, Rate{9, 1, 2, 0, 1}, Rate{5, 1, 1, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << r.L << " " << r.U << "/" << r.D);
    std::vector<float> h = randoms<float>(r.L, 7);
    for (auto& v : h) v *= 3;  // a gain above 1 saturates
    const int iters = 3000;
    std::vector<Wyq16s> x(size_t(iters) * r.D);
    fillRandom(x.data(), x.size(), 8);
    std::vector<float> xf(x.begin(), x.end());
    const int M = (r.L + r.U - 1) / r.U;
    std::vector<Wyq16s> dIn(M);
    fillRandom(dIn.data(), dIn.size(), 9);
    std::vector<float> dInF(dIn.begin(), dIn.end());
    Mr<Wyq32f, Wyq32f> mr(r, h);
    std::vector<float> yf(size_t(iters) * r.U), dF(M);
    ASSERT_EQ(wyqsFIRMR_32f(xf.data(), yf.data(), iters, mr.spec.data(), dInF.data(), dF.data(), mr.buf->data()), StatusOk);
    std::vector<Wyq16s> y(yf.size()), d(M);
    ASSERT_EQ(wyqsFIRMR_16s(x.data(), y.data(), iters, mr.spec.data(), dIn.data(), d.data(), mr.buf->data()), StatusOk);
    int sat = 0;
    for (size_t i = 0; i < y.size(); ++i) {
      const double v = std::nearbyint(double(yf[i]));
      const int want = v > 32767 ? 32767 : v < -32768 ? -32768 : int(v);
      sat += want == 32767 || want == -32768;
      ASSERT_NEAR(y[i], want, 1) << i;  // blocks may sum in another order than one call
    }
    EXPECT_GT(sat, 0);
    for (int i = (r.U == 1 && r.D == 1) ? 1 : 0; i < M; ++i) EXPECT_EQ(d[i], x[x.size() - M + i]) << i;
    // In place.
    std::vector<Wyq16s> io(size_t(iters) * (r.U > r.D ? r.U : r.D));
    std::copy(x.begin(), x.end(), io.begin());
    ASSERT_EQ(wyqsFIRMR_16s(io.data(), io.data(), iters, mr.spec.data(), dIn.data(), nullptr, mr.buf->data()), StatusOk);
    EXPECT_EQ(0, std::memcmp(io.data(), y.data(), y.size() * 2));
  }
  // 16sc through a 32fc spec.
  sixteenBitAgainstFloat<Wyq16sc>(Rate{12, 3, 2, 2, 1}, 1500, 10);
}

// The 16-bit forms finish their outputs through a block of 16384 bytes (4096 single-precision outputs,
// 2048 complex ones): an up factor above that spreads one input's outputs over several blocks, each
// finished before the next is formed.
TEST(FirMr, SixteenBitFactorsAboveTheOutputBlock) {
  sixteenBitAgainstFloat<Wyq16s>(Rate{24, 4097, 3, 4000, 1}, 5, 21);
  sixteenBitAgainstFloat<Wyq16s>(Rate{9000, 5003, 2, 17, 1}, 5, 22);
  sixteenBitAgainstFloat<Wyq16sc>(Rate{30, 2100, 1, 5, 0}, 3, 23);
}

TEST(FirMr, Sizes) {
  int32_t s = 0, b = 0;
  ASSERT_EQ(wyqsFIRMRGetSize(8, 2, 3, Elem32f, &s, &b), StatusOk);
  EXPECT_EQ(s, sizeof(void*) == 4 ? 17151 : 17151 + 64);
  EXPECT_EQ(b, 66111);
  // 1/1: the single-rate sizes.
  for (ElemType t : {Elem32f, Elem32fc, Elem64f, Elem64fc}) {
    int32_t s1, b1, s2, b2;
    ASSERT_EQ(wyqsFIRMRGetSize(21, 1, 1, t, &s1, &b1), StatusOk);
    ASSERT_EQ(wyqsFIRSRGetSize(21, t, &s2, &b2), StatusOk);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(b1, b2);
  }
  int32_t s1, b1, s2, b2;
  ASSERT_EQ(wyqsFIRMRGetSize32f_32fc(21, 1, 1, &s1, &b1), StatusOk);
  ASSERT_EQ(wyqsFIRSRGetSize32f_32fc(21, &s2, &b2), StatusOk);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(b1, b2);
}

TEST(FirMr, ChecksInOrder) {
  int32_t s = 0, b = 0;
  EXPECT_EQ(wyqsFIRMRGetSize(0, -1, 1, 3, nullptr, &b), ErrTapsLength);
  EXPECT_EQ(wyqsFIRMRGetSize(4, -1, 1, Elem32f, nullptr, &b), ErrFirMrFactor);
  EXPECT_EQ(wyqsFIRMRGetSize(4, 1, 2, Elem32f, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMRGetSize(4, 1, 2, 3, &s, &b), ErrDataType);
  for (ElemType t : {Elem32f, Elem32fc, Elem64f, Elem64fc}) {
    EXPECT_EQ(wyqsFIRMRGetSize(4, 0, 2, t, &s, &b), ErrFirMrFactor);
    EXPECT_EQ(wyqsFIRMRGetSize(4, 3, 0, t, &s, &b), ErrFirMrFactor);
    // Sizes and cycles beyond 31 bits: refused, not wrapped.
    EXPECT_EQ(wyqsFIRMRGetSize(4, 40000, 40000, t, &s, &b), ErrWorkBuffer);
    EXPECT_EQ(wyqsFIRMRGetSize(INT_MAX, 2, 3, t, &s, &b), ErrWorkBuffer);
    EXPECT_EQ(wyqsFIRMRGetSize(4, 2, INT_MAX / 2, t, &s, &b), ErrWorkBuffer);
  }
  EXPECT_EQ(wyqsFIRMRGetSize32f_32fc(0, 1, 1, &s, &b), ErrTapsLength);
  EXPECT_EQ(wyqsFIRMRGetSize32f_32fc(2, 1, 0, &s, &b), ErrFirMrFactor);
  EXPECT_EQ(wyqsFIRMRGetSize32f_32fc(2, 70000, 70000, &s, &b), ErrWorkBuffer);

  std::vector<Wyq8u> spec(1 << 16);
  const float h[4] = {1, 2, 3, 4};
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 0, -1, 0, 1, 0, nullptr), ErrTapsLength);
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 4, 1, 0, -1, 0, nullptr), ErrFirMrFactor);
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 4, 0, 0, 1, 0, nullptr), ErrFirMrPhase);
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 4, 2, 2, 1, 0, nullptr), ErrFirMrPhase);
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 4, 2, 0, 3, -1, nullptr), ErrFirMrPhase);
  EXPECT_EQ(wyqsFIRMRInit_32f(nullptr, 4, 2, 0, 3, 1, spec.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMRInit_32f(h, 4, 2, 0, 3, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMRInit_64fc(nullptr, 4, 2, 0, 0, 0, spec.data()), ErrFirMrPhase);
  EXPECT_EQ(wyqsFIRMRInit_32f(h, 4, 2, 0, INT_MAX / 8, INT_MAX / 8 - 1, spec.data()), ErrWorkBuffer);
  EXPECT_EQ(wyqsFIRMRInit32f_32fc(h, 4, 30000, 1, 20000, 7, spec.data()), ErrWorkBuffer);

  ASSERT_EQ(wyqsFIRMRInit_32f(h, 4, 2, 1, 3, 2, spec.data()), StatusOk);
  float x[6] = {0}, y[4], buf[1];
  std::vector<Wyq8u> work(70000);
  EXPECT_EQ(wyqsFIRMR_32f(x, y, 0, nullptr, nullptr, nullptr, work.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMR_32f(nullptr, y, 1, spec.data(), nullptr, nullptr, work.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMR_32f(x, nullptr, 1, spec.data(), nullptr, nullptr, work.data()), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMR_32f(x, y, 1, spec.data(), nullptr, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRMR_32f(x, y, 0, spec.data(), nullptr, nullptr, work.data()), ErrSize);
  EXPECT_EQ(wyqsFIRMR_16s(nullptr, nullptr, 0, spec.data(), nullptr, nullptr, work.data()), ErrNullPointer);
  (void)buf;
}

// Every build gives the same bits, the complex forms' four products a term each rounded on its own.
template <class D, class T>
void expectBuildsAgree(const char* init, const char* run, ElemType tapsType) {
  SCOPED_TRACE(run);
  const Rate r{64, 7, 5, 6, 4};
  const std::vector<T> h = randoms<T>(r.L, 21);
  const int iters = 300;
  const std::vector<D> x = randoms<D>(size_t(iters) * r.D, 22);
  using Init = std::remove_const_t<decltype(Form<D, T>::initF)>;
  using Run = std::remove_const_t<decltype(Form<D, T>::runF)>;
  std::string error;
  std::vector<std::vector<Wyq8u>> results;
  for (const Build& bld : runnableBuilds("wyqsignal", &error)) {
    auto size = reinterpret_cast<decltype(&wyqsFIRMRGetSize)>(exportOf(bld, "wyqsFIRMRGetSize", &error));
    auto sizeMixed =
        reinterpret_cast<decltype(&wyqsFIRMRGetSize32f_32fc)>(exportOf(bld, "wyqsFIRMRGetSize32f_32fc", &error));
    auto initF = reinterpret_cast<Init>(exportOf(bld, init, &error));
    auto runF = reinterpret_cast<Run>(exportOf(bld, run, &error));
    ASSERT_TRUE(size && sizeMixed && initF && runF) << error;
    int32_t s = 0, b = 0;
    const bool mixed = !std::is_same_v<D, T>;
    ASSERT_EQ(mixed ? sizeMixed(r.L, r.U, r.D, &s, &b) : size(r.L, r.U, r.D, tapsType, &s, &b), StatusOk);
    std::vector<Wyq8u> spec(s), buf(b);
    ASSERT_EQ(initF(h.data(), r.L, r.U, r.pu, r.D, r.pd, spec.data()), StatusOk);
    std::vector<D> y(size_t(iters) * r.U);
    ASSERT_EQ(runF(x.data(), y.data(), iters, spec.data(), nullptr, nullptr, buf.data()), StatusOk);
    const Wyq8u* bytes = reinterpret_cast<const Wyq8u*>(y.data());
    results.emplace_back(bytes, bytes + y.size() * sizeof(D));
  }
  ASSERT_FALSE(results.empty()) << error;
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "build " << i;
}

TEST(FirMr, BuildsAgree) {
  expectBuildsAgree<Wyq32f, Wyq32f>("wyqsFIRMRInit_32f", "wyqsFIRMR_32f", Elem32f);
  expectBuildsAgree<Wyq64f, Wyq64f>("wyqsFIRMRInit_64f", "wyqsFIRMR_64f", Elem64f);
  expectBuildsAgree<Wyq32fc, Wyq32fc>("wyqsFIRMRInit_32fc", "wyqsFIRMR_32fc", Elem32fc);
  expectBuildsAgree<Wyq64fc, Wyq64fc>("wyqsFIRMRInit_64fc", "wyqsFIRMR_64fc", Elem64fc);
  expectBuildsAgree<Wyq32fc, Wyq32f>("wyqsFIRMRInit32f_32fc", "wyqsFIRMR32f_32fc", Elem32f);
}

}  // namespace
