// Forward-backward IIR filtering (32f, 64f_32f, 64f) against a long-double reference of the procedure:
// odd reflection by 3N samples at both ends, the forward pass from the steady state times the first
// extended sample, reversal, the backward pass from the steady state, reversal; both lengths paths, in
// place, delay lines, and the checks (a plain state of the same tag is refused).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "signal/filter/iir/iir_reference.h"
#include "support/buffers.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

// The functions of one variant; D the data type, P the taps' type, St the state type.
template <class D, class P, class St>
struct Fb {
  const char* name;
  StatusCode (*size)(int32_t, int32_t*);
  StatusCode (*plainSize)(int32_t, int32_t*);
  StatusCode (*init)(St**, const P*, int32_t, const P*, Wyq8u*);
  StatusCode (*plainInit)(St**, const P*, int32_t, const P*, Wyq8u*);
  StatusCode (*run)(const D*, D*, int32_t, St*);
  StatusCode (*runI)(D*, int32_t, St*);
  StatusCode (*get)(const St*, P*);
  StatusCode (*set)(St*, const P*);
  int perOrder, fixed;  // the bytes behind the plain state
};

const Fb<Wyq32f, Wyq32f, IirState32f> kFb32f{"32f", wyqsIIRIIRGetStateSize_32f, wyqsIIRGetStateSize_32f,
                                             wyqsIIRIIRInit_32f, wyqsIIRInit_32f, wyqsIIRIIR_32f, wyqsIIRIIR_32f_I,
                                             wyqsIIRIIRGetDlyLine_32f, wyqsIIRIIRSetDlyLine_32f, 52, 8192};
const Fb<Wyq32f, Wyq64f, IirState> kFb64f32f{
    "64f_32f", wyqsIIRIIRGetStateSize64f_32f, wyqsIIRGetStateSize64f_32f, wyqsIIRIIRInit64f_32f, wyqsIIRInit64f_32f,
    wyqsIIRIIR64f_32f, wyqsIIRIIR64f_32f_I, wyqsIIRIIRGetDlyLine64f_32f, wyqsIIRIIRSetDlyLine64f_32f, 56, 8192};
const Fb<Wyq64f, Wyq64f, IirState> kFb64f{"64f", wyqsIIRIIRGetStateSize_64f, wyqsIIRGetStateSize_64f,
                                          wyqsIIRIIRInit_64f, wyqsIIRInit_64f, wyqsIIRIIR_64f, wyqsIIRIIR_64f_I,
                                          wyqsIIRIIRGetDlyLine_64f, wyqsIIRIIRSetDlyLine_64f, 104, 16384};

// A stable filter with a0 = 1 (the steady state takes a0 as 1) in the taps' type.
template <class P>
std::vector<P> taps(int n, uint64_t seed) {
  std::vector<Wyq64f> t = arTaps<Wyq64f>(n, seed);
  const double a0 = t[n + 1];
  std::vector<P> r(t.size());
  for (size_t i = 0; i < t.size(); ++i) r[i] = static_cast<P>(t[i] / a0);
  r[n + 1] = 1;
  return r;
}

// The steady-state delay line of a unit step, from the definition: d_i = sum over j > i of b_j - a_j G.
std::vector<LD> steady(const std::vector<LD>& b, const std::vector<LD>& a) {
  const int n = static_cast<int>(b.size()) - 1;
  LD sb = 0, sa = 0;
  for (int k = 0; k <= n; ++k) sb += b[k], sa += a[k];
  const LD g = sb / sa;
  std::vector<LD> d(n, 0);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j <= n; ++j) d[i] += b[j] - a[j] * g;
  return d;
}

// The procedure in long double, from the delay line d0 (times the first extended sample) for the
// forward pass.
template <class D, class P>
std::vector<LD> reference(const std::vector<P>& t, int n, const std::vector<D>& x, const std::vector<LD>& d0) {
  std::vector<LD> b(t.begin(), t.begin() + n + 1), a(t.begin() + n + 1, t.end());
  const std::vector<LD> z = steady(b, a);
  const int p = 3 * n, L = static_cast<int>(x.size());
  std::vector<LD> e;
  for (int i = 0; i < p; ++i) e.push_back(2 * static_cast<LD>(x[0]) - x[p - i]);
  e.insert(e.end(), x.begin(), x.end());
  for (int i = 0; i < p; ++i) e.push_back(2 * static_cast<LD>(x[L - 1]) - x[L - 2 - i]);
  auto pass = [&](std::vector<LD>& v, const std::vector<LD>& d) {
    std::vector<LD> w(t.begin(), t.end());
    Tdf2<LD> f(w.data(), n);
    for (int i = 0; i < n; ++i) f.d[i] = d[i] * v[0];
    for (LD& s : v) s = f.step(s);
    std::reverse(v.begin(), v.end());
  };
  pass(e, d0);
  pass(e, z);
  return std::vector<LD>(e.begin() + p, e.begin() + p + L);
}

template <class D, class P, class St>
void checkVariant(const Fb<D, P, St>& f) {
  SCOPED_TRACE(f.name);
  constexpr bool kFloat = std::is_same_v<D, float>;
  for (const int n : {1, 2, 3, 6}) {
    SCOPED_TRACE(n);
    const std::vector<P> t = taps<P>(n, 70 + n);
    int32_t size = 0, plain = 0;
    ASSERT_EQ(f.size(n, &size), StatusOk);
    ASSERT_EQ(f.plainSize(n, &plain), StatusOk);
    EXPECT_EQ(size, plain + f.perOrder * n + f.fixed);
    std::vector<Wyq8u> mem(size), mem2(size);
    St *st = nullptr, *st2 = nullptr;
    ASSERT_EQ(f.init(&st, t.data(), n, nullptr, mem.data()), StatusOk);
    ASSERT_EQ(f.init(&st2, t.data(), n, nullptr, mem2.data()), StatusOk);
    std::vector<LD> b(t.begin(), t.begin() + n + 1), a(t.begin() + n + 1, t.end());
    const std::vector<LD> z = steady(b, a);
    std::vector<P> got(n);
    ASSERT_EQ(f.get(st, got.data()), StatusOk);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], z[i], kFloat ? 1e-5 : 1e-12) << i;
    for (const int len : {3 * n + 1, 40, 1024, 1025, 2000}) {
      SCOPED_TRACE(len);
      const std::vector<D> x = signal<D>(len, 80 + len);
      const std::vector<LD> want = reference<D, P>(t, n, x, z);
      LD scale = 1;
      for (LD v : want) scale = std::max(scale, std::fabs(v));
      const LD tol = scale * (kFloat ? 2e-5L : 1e-11L);
      std::vector<D> y(len + 1, D(99)), io = x;
      ASSERT_EQ(f.run(x.data(), y.data(), len, st), StatusOk);
      ASSERT_EQ(f.runI(io.data(), len, st2), StatusOk);
      for (int i = 0; i < len; ++i) ASSERT_NEAR(y[i], want[i], tol) << i;
      EXPECT_EQ(y[len], 99);
      EXPECT_EQ(std::memcmp(y.data(), io.data(), len * sizeof(D)), 0);
      // Every call ends in the steady state, so a second call gives the same output.
      std::vector<D> again(len);
      ASSERT_EQ(f.run(x.data(), again.data(), len, st), StatusOk);
      EXPECT_EQ(std::memcmp(y.data(), again.data(), len * sizeof(D)), 0);
    }
    // A delay line set with a vector starts the next forward pass only.
    const std::vector<D> x = signal<D>(300, 5);
    std::vector<P> dl(n);
    for (int i = 0; i < n; ++i) dl[i] = static_cast<P>(0.3 * (i + 1));
    ASSERT_EQ(f.set(st, dl.data()), StatusOk);
    std::vector<D> y1(300), y2(300);
    ASSERT_EQ(f.run(x.data(), y1.data(), 300, st), StatusOk);
    const std::vector<LD> want = reference<D, P>(t, n, x, std::vector<LD>(dl.begin(), dl.end()));
    for (int i = 0; i < 300; ++i) ASSERT_NEAR(y1[i], want[i], kFloat ? 2e-4 : 1e-10) << i;
    ASSERT_EQ(f.get(st, got.data()), StatusOk);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], z[i], kFloat ? 1e-5 : 1e-12);
    // A null vector restores the steady state.
    ASSERT_EQ(f.set(st, dl.data()), StatusOk);
    ASSERT_EQ(f.set(st, nullptr), StatusOk);
    ASSERT_EQ(f.run(x.data(), y2.data(), 300, st), StatusOk);
    ASSERT_EQ(f.run(x.data(), y1.data(), 300, st2), StatusOk);
    EXPECT_EQ(std::memcmp(y1.data(), y2.data(), 300 * sizeof(D)), 0);
    // A delay line given to Init likewise.
    ASSERT_EQ(f.init(&st2, t.data(), n, dl.data(), mem2.data()), StatusOk);
    ASSERT_EQ(f.run(x.data(), y2.data(), 300, st2), StatusOk);
    for (int i = 0; i < 300; ++i) ASSERT_NEAR(y2[i], want[i], kFloat ? 2e-4 : 1e-10) << i;
  }
}

TEST(IirIir, AgainstReference32f) { checkVariant(kFb32f); }
TEST(IirIir, AgainstReference64f32f) { checkVariant(kFb64f32f); }
TEST(IirIir, AgainstReference64f) { checkVariant(kFb64f); }

// A filter of unit gain at zero frequency keeps a constant signal, edges included.
TEST(IirIir, ConstantSignalStays) {
  const int n = 4;
  std::vector<Wyq64f> t = taps<Wyq64f>(n, 9);
  double sb = 0, sa = 0;
  for (int k = 0; k <= n; ++k) sb += t[k], sa += t[n + 1 + k];
  for (int k = 0; k <= n; ++k) t[k] *= sa / sb;
  int32_t size = 0;
  ASSERT_EQ(wyqsIIRIIRGetStateSize_64f(n, &size), StatusOk);
  std::vector<Wyq8u> mem(size);
  IirState* st = nullptr;
  ASSERT_EQ(wyqsIIRIIRInit_64f(&st, t.data(), n, nullptr, mem.data()), StatusOk);
  for (const int len : {20, 1500}) {
    std::vector<Wyq64f> x(len, 2.5), y(len);
    ASSERT_EQ(wyqsIIRIIR_64f(x.data(), y.data(), len, st), StatusOk);
    for (int i = 0; i < len; ++i) ASSERT_NEAR(y[i], 2.5, 1e-12) << i;
  }
}

// The 32f filter against the procedure run through the plain single-precision entries: the signal
// extended by 3N samples at both ends, one forward call from the steady state times the first extended
// sample, a reversed copy, one more forward call from the steady state times its first sample, reversed
// again. Same bits at every length from the shortest allowed over three registers of lanes, around the
// one-block length and beyond it, in place and out, each array against a guard page at either end; and
// the call ends in the steady state.
std::vector<Wyq32f> twoPlainPasses(const std::vector<Wyq32f>& t, int n, const std::vector<Wyq32f>& ss,
                                   const std::vector<Wyq32f>& x) {
  const int p = 3 * n, L = static_cast<int>(x.size()), m = L + 2 * p;
  const Wyq32f two0 = 2 * x[0], twoL = 2 * x[L - 1];
  std::vector<Wyq32f> e(m), f(m);
  for (int i = 0; i < p; ++i) e[i] = two0 - x[p - i], e[p + L + i] = twoL - x[L - 2 - i];
  std::copy(x.begin(), x.end(), e.begin() + p);
  int32_t size = 0;
  EXPECT_EQ(wyqsIIRGetStateSize_32f(n, &size), StatusOk);
  std::vector<Wyq8u> mem(size);
  IirState32f* st = nullptr;
  std::vector<Wyq32f> d(n);
  for (int j = 0; j < n; ++j) d[j] = ss[j] * e[0];
  EXPECT_EQ(wyqsIIRInit_32f(&st, t.data(), n, d.data(), mem.data()), StatusOk);
  EXPECT_EQ(wyqsIIR_32f(e.data(), f.data(), m, st), StatusOk);
  std::reverse(f.begin(), f.end());
  for (int j = 0; j < n; ++j) d[j] = ss[j] * f[0];
  EXPECT_EQ(wyqsIIRSetDlyLine_32f(st, d.data()), StatusOk);
  EXPECT_EQ(wyqsIIR_32f(f.data(), e.data(), m, st), StatusOk);
  std::reverse(e.begin(), e.end());
  return std::vector<Wyq32f>(e.begin() + p, e.begin() + p + L);
}

TEST(IirIir, Filter32fIsTwoPlainPasses) {
  GuardedArena src(4096 * sizeof(Wyq32f)), dst(4096 * sizeof(Wyq32f));
  for (const int n : {1, 2, 4, 7, 20, 21}) {
    const std::vector<Wyq32f> t = taps<Wyq32f>(n, 200 + n);
    int32_t size = 0;
    ASSERT_EQ(wyqsIIRIIRGetStateSize_32f(n, &size), StatusOk);
    std::vector<Wyq8u> mem(size);
    IirState32f* st = nullptr;
    ASSERT_EQ(wyqsIIRIIRInit_32f(&st, t.data(), n, nullptr, mem.data()), StatusOk);
    std::vector<Wyq32f> ss(n), after(n);
    ASSERT_EQ(wyqsIIRIIRGetDlyLine_32f(st, ss.data()), StatusOk);
    std::vector<int> lens;
    for (int len = 3 * n + 1; len <= 3 * n + 1 + 3 * 8 + 1; ++len) lens.push_back(len);
    for (const int len : {1023, 1024, 1025, 1024 + 3 * n, 1025 + 6 * n, 3001}) lens.push_back(len);
    for (const int len : lens) {
      const std::vector<Wyq32f> x = signal<Wyq32f>(len, 300 + len);
      const std::vector<Wyq32f> want = twoPlainPasses(t, n, ss, x);
      for (const Guard side : {Guard::After, Guard::Before}) {
        for (const bool inPlace : {false, true}) {
          guardNote("order %d length %d side %d in place %d", n, len, static_cast<int>(side), inPlace);
          SCOPED_TRACE(testing::Message() << "order " << n << " length " << len << " side "
                                          << static_cast<int>(side) << (inPlace ? " in place" : ""));
          Wyq32f* s = src.place(x, side);
          Wyq32f* y = s;
          if (inPlace) {
            ASSERT_EQ(wyqsIIRIIR_32f_I(s, len, st), StatusOk);
          } else {
            y = dst.room<Wyq32f>(len, side);
            ASSERT_EQ(wyqsIIRIIR_32f(s, y, len, st), StatusOk);
            ASSERT_EQ(std::memcmp(s, x.data(), len * sizeof(Wyq32f)), 0);
          }
          ASSERT_EQ(std::memcmp(y, want.data(), len * sizeof(Wyq32f)), 0);
          ASSERT_EQ(wyqsIIRIIRGetDlyLine_32f(st, after.data()), StatusOk);
          ASSERT_EQ(after, ss);
        }
      }
    }
  }
}

template <class D, class P, class St>
void checkErrors(const Fb<D, P, St>& f) {
  SCOPED_TRACE(f.name);
  const int n = 3;
  const std::vector<P> t = taps<P>(n, 3);
  int32_t size = 0, plain = 0;
  EXPECT_EQ(f.size(1, nullptr), ErrNullPointer);
  EXPECT_EQ(f.size(0, &size), ErrFilterOrder);
  EXPECT_EQ(f.size(INT32_MAX / 8, &size), ErrFilterOrder);
  ASSERT_EQ(f.size(n, &size), StatusOk);
  ASSERT_EQ(f.plainSize(n, &plain), StatusOk);
  std::vector<Wyq8u> mem(size), pmem(plain);
  St* st = nullptr;
  EXPECT_EQ(f.init(&st, nullptr, n, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(f.init(nullptr, t.data(), n, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(f.init(&st, t.data(), n, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(f.init(&st, t.data(), 0, nullptr, mem.data()), ErrFilterOrder);
  std::vector<D> x(40, D(1)), y(40, D(7));
  // a0 = 0: the plain Init's status, and the state is not ready.
  std::vector<P> bad = t;
  bad[n + 1] = 0;
  EXPECT_EQ(f.init(&st, bad.data(), n, nullptr, mem.data()), ErrDivByZeroConst);
  EXPECT_EQ(f.run(x.data(), y.data(), 40, st), ErrSpecMismatch);
  ASSERT_EQ(f.init(&st, t.data(), n, nullptr, mem.data()), StatusOk);
  EXPECT_EQ(f.run(x.data(), y.data(), 40, nullptr), ErrNullPointer);
  EXPECT_EQ(f.run(nullptr, y.data(), 40, st), ErrNullPointer);
  EXPECT_EQ(f.run(x.data(), nullptr, 40, st), ErrNullPointer);
  EXPECT_EQ(f.runI(nullptr, 40, st), ErrNullPointer);
  EXPECT_EQ(f.run(x.data(), y.data(), 3 * n, st), ErrIirIirLength);
  EXPECT_EQ(f.runI(x.data(), 0, st), ErrIirIirLength);
  for (D v : y) EXPECT_EQ(v, 7);
  EXPECT_EQ(f.run(x.data(), y.data(), 3 * n + 1, st), StatusOk);
  P d[n];
  EXPECT_EQ(f.get(nullptr, d), ErrNullPointer);
  EXPECT_EQ(f.get(st, nullptr), ErrNullPointer);
  EXPECT_EQ(f.set(nullptr, d), ErrNullPointer);
  // A state made by the plain Init (same tag, no steady state, no work buffers) is refused by the
  // processing, and a null line set zero-fills its delay line.
  St* ps = nullptr;
  const P ones[n] = {1, 1, 1};
  ASSERT_EQ(f.plainInit(&ps, t.data(), n, ones, pmem.data()), StatusOk);
  EXPECT_EQ(f.run(x.data(), y.data(), 40, ps), ErrSpecMismatch);
  EXPECT_EQ(f.runI(x.data(), 40, ps), ErrSpecMismatch);
  ASSERT_EQ(f.set(ps, nullptr), StatusOk);
  ASSERT_EQ(f.get(ps, d), StatusOk);
  for (P v : d) EXPECT_EQ(v, 0);
}

TEST(IirIir, Checks) {
  checkErrors(kFb32f);
  checkErrors(kFb64f32f);
  checkErrors(kFb64f);
  // Another variant's state is a mismatch.
  int32_t size = 0;
  ASSERT_EQ(wyqsIIRIIRGetStateSize_64f(2, &size), StatusOk);
  std::vector<Wyq8u> mem(size);
  IirState* st = nullptr;
  const std::vector<Wyq64f> t = taps<Wyq64f>(2, 4);
  ASSERT_EQ(wyqsIIRIIRInit_64f(&st, t.data(), 2, nullptr, mem.data()), StatusOk);
  std::vector<Wyq32f> x(40, 1), y(40);
  Wyq64f d[2];
  EXPECT_EQ(wyqsIIRIIR64f_32f(x.data(), y.data(), 40, st), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRIIRGetDlyLine64f_32f(st, d), ErrSpecMismatch);
  EXPECT_EQ(wyqsIIRIIRSetDlyLine64f_32f(st, d), ErrSpecMismatch);
}

}  // namespace
