// The recombination of even real lengths (the half-length spectrum to Perm and back) against a scalar
// reference that runs its operation sequence one value at a time, bit for bit: every half length from 1 to
// 80 (each tail the register loop leaves, and the meeting of the two ends at odd and even n), forward in
// place, inverse in place and out of place, every array flush against a guard page on either side.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "signal/transform/dft/dft.h"
#include "support/buffers.h"
#include "support/random.h"
#include "support/test_code.h"
#include "support/x86_nan.h"

using namespace wyq::WYQ_CODE::dft;
using wyq::test::Guard;
using wyq::test::GuardedArena;
using wyq::test::guardNote;

namespace {

// A product rounded on its own, whatever the compiler would contract.
template <class T>
T prod(T a, T b) {
  volatile T p = a * b;
  return p;
}

// Table entry k (1 <= k) of the layout the spec stores: pairs for float, blocks (t0 t0' t1 t1') for double.
template <class T>
void entry(const std::vector<T>& t, int k, T* t0, T* t1) {
  if (sizeof(T) == 8) {
    const int b = (k - 1) / 2, o = (k - 1) % 2;
    *t0 = t[4 * b + o], *t1 = t[4 * b + 2 + o];
  } else {
    *t0 = t[2 * (k - 1)], *t1 = t[2 * (k - 1) + 1];
  }
}

template <class T>
void refFwd(std::vector<T>& x, int n, const std::vector<T>& t) {
  const T p = x[0], q = x[1];
  x[0] = p + q, x[1] = p - q;
  for (int k = 1; k < n - k; ++k) {
    const T a = x[2 * k], b = x[2 * k + 1], c = x[2 * (n - k)], d = x[2 * (n - k) + 1];
    T t0, t1;
    entry(t, k, &t0, &t1);
    const T U = prod(t0, b + d) + prod(t1, a - c);
    const T V = prod(t1, b + d) - prod(t0, a - c);
    x[2 * k] = c + U, x[2 * k + 1] = V - d;
    x[2 * (n - k)] = a - U, x[2 * (n - k) + 1] = V - b;
  }
  if (n % 2 == 0) x[n + 1] = -x[n + 1];
}

template <class T>
std::vector<T> refInv(const std::vector<T>& s, int n, const std::vector<T>& t) {
  std::vector<T> d(s);
  d[0] = s[0] + s[1], d[1] = s[0] - s[1];
  if (n % 2 == 0) d[n] = 2 * s[n], d[n + 1] = (T(0) - s[n + 1]) * 2;
  for (int k = 1; k < n - k; ++k) {
    const T a = s[2 * k], b = s[2 * k + 1], c = s[2 * (n - k)], e = s[2 * (n - k) + 1];
    T t0, t1;
    entry(t, k, &t0, &t1);
    const T P = prod(t1, b + e) + prod(t0, a - c);
    const T Q = prod(t1, a - c) - prod(t0, b + e);
    d[2 * k] = (a + c) + Q, d[2 * k + 1] = (b - e) + P;
    d[2 * (n - k)] = (a + c) - Q, d[2 * (n - k) + 1] = P - (b - e);
  }
  return d;
}

template <class T>
void sameBits(const T* got, const std::vector<T>& want, const char* what, int n, Guard side) {
  for (size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(0, std::memcmp(&got[i], &want[i], sizeof(T)))
        << what << " n " << n << " value " << i << " guard " << (side == Guard::After ? "after" : "before");
}

template <class T>
void sweep() {
  GuardedArena data(4096), out(4096), table(4096);
  for (int n = 1; n <= 80; ++n) {
    // Entries 1 .. L of the table for the real length 2n, in whole double blocks.
    const int L = (2 * n + 3) / 4;
    const size_t tlen = sizeof(T) == 8 ? 4 * static_cast<size_t>((L + 1) / 2) : 2 * static_cast<size_t>(L);
    std::vector<T> t(tlen), x(2 * static_cast<size_t>(n));
    wyq::test::fillUniform(t.data(), t.size(), 11 + n, T(-1), T(1));
    wyq::test::fillUniform(x.data(), x.size(), 300 + n, T(-4), T(4));
    std::vector<T> fwd(x);
    refFwd(fwd, n, t);
    const std::vector<T> inv = refInv(x, n, t);
    for (Guard side : {Guard::After, Guard::Before}) {
      guardNote("recombine %zu-byte n %d", sizeof(T), n);
      const T* tg = table.place(t, side);
      T* xg = data.place(x, side);
      fwdRecombine<T>(xg, n, tg);
      sameBits(xg, fwd, "forward", n, side);
      T* dg = out.room<T>(x.size(), side);
      xg = data.place(x, side);
      invRecombine<T>(xg, dg, n, tg);
      sameBits(dg, inv, "inverse", n, side);
      invRecombine<T>(xg, xg, n, tg);
      sameBits(xg, inv, "inverse in place", n, side);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(DftRecombine, RegisterLoopEqualsScalarSequence) {
  sweep<double>();
  sweep<float>();
}

#if WYQ_DFT_QUAD_MODULES
// The double forward recombination of the x86-64 SSSE3 build where NaNs meet (two values a pass, each
// lane the operations of its one-value register loop), against a reference of that loop's compiled
// operand orders and signs, bit for bit: every result NaN of the NaN-laden values keeps the payload and
// sign that loop gives it, at every half length from 1 to 80 (the pairs, a lone last value, the meeting of
// the two ends), the data flush against a guard page on either side. The sanitizer build, whose compiler
// orders its sums otherwise, skips it.
double negated(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  b ^= uint64_t{1} << 63;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

void refFwdLanes(std::vector<double>& x, int n, const std::vector<double>& t) {
  using wyq::test::x86::add;
  using wyq::test::x86::sub;
  const double p = x[0], q = x[1];
  x[0] = add(q, p), x[1] = sub(p, q);
  for (int k = 1; k < n - k; ++k) {
    const double a = x[2 * k], b = x[2 * k + 1], c = x[2 * (n - k)], d = x[2 * (n - k) + 1];
    double t0, t1;
    entry(t, k, &t0, &t1);
    const double mr = sub(a, c), mi = add(b, d);
    const double U = add(prod(mr, t1), prod(mi, t0)), V = add(prod(mi, t1), negated(prod(mr, t0)));
    x[2 * k] = add(c, U), x[2 * k + 1] = add(negated(d), V);
    x[2 * (n - k)] = add(a, negated(U)), x[2 * (n - k) + 1] = add(negated(b), V);
  }
  if (n % 2 == 0) x[n + 1] = negated(x[n + 1]);
}

TEST(DftRecombine, ForwardNaNsTakeTheRegisterLoopsWay) {
  if (wyq::test::librarySanitized()) GTEST_SKIP() << "the sanitizer build orders its sums otherwise";
  GuardedArena data(4096), table(4096);
  wyq::test::Rng rng(77);
  for (int n = 1; n <= 80; ++n) {
    const int L = (2 * n + 3) / 4;
    std::vector<double> t(4 * static_cast<size_t>((L + 1) / 2)), x(2 * static_cast<size_t>(n));
    wyq::test::fillUniform(t.data(), t.size(), 11 + n, -1.0, 1.0);
    for (auto& v : x) {
      v = 8 * rng.unit() - 4;
      if (rng.unit() < 0.4) {
        const uint64_t bits = 0x7ff8000000000000ull | (static_cast<uint64_t>(rng.unit() * 0x1p51) + 1) |
                              (rng.unit() < 0.5 ? 0x8000000000000000ull : 0);
        std::memcpy(&v, &bits, sizeof v);
      }
    }
    std::vector<double> want(x);
    refFwdLanes(want, n, t);
    for (Guard side : {Guard::After, Guard::Before}) {
      guardNote("recombine NaNs n %d", n);
      const double* tg = table.place(t, side);
      double* xg = data.place(x, side);
      fwdRecombine<double>(xg, n, tg);
      sameBits(xg, want, "forward, NaNs", n, side);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}
#endif

}  // namespace
