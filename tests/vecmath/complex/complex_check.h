// Shared pieces of the complex vector-math tests: a __float128 oracle's error measure, complex inputs
// with hard cases, and the sweep that checks an entry's results do not depend on length, offset or
// aliasing (each element equal to the same element computed alone, sentinels intact, status the last
// element's code; NaN parts of products and quotients compared as NaN).
#ifndef WYQ_TESTS_VECMATH_COMPLEX_CHECK_H
#define WYQ_TESTS_VECMATH_COMPLEX_CHECK_H

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/random.h"
#include "support/crossbuild.h"
#include "support/sweeps.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::vm {

using Q = __float128;

template <class C>
struct RealOf;
template <>
struct RealOf<Wyq32fc> {
  using R = Wyq32f;
};
template <>
struct RealOf<Wyq64fc> {
  using R = Wyq64f;
};

inline Q qabs(Q x) { return x < 0 ? -x : x; }

// re + i im as the oracle's complex value.
inline __complex128 cq(double re, double im) {
  __complex128 z;
  __real__ z = re;
  __imag__ z = im;
  return z;
}

// |got - exact| in units of the last place of R at the exact value (subnormal spacing below the normal
// range). exact must be finite.
template <class R>
double ulpErr(R got, Q exact) {
  const int mant = std::numeric_limits<R>::digits;
  const int minExp = std::numeric_limits<R>::min_exponent - 1;  // of the smallest normal, as 2^minExp
  Q a = qabs(exact);
  int e = minExp;
  if (a > 0) {
    // exponent of a by scaling (no libquadmath call needed)
    double d = static_cast<double>(a);
    int de;
    std::frexp(d, &de);
    e = de - 1;
    if (e < minExp) e = minExp;
  }
  const Q ulp = std::ldexp(1.0, e - (mant - 1));  // at least the smallest subnormal of R
  if (!std::isfinite(got)) return std::numeric_limits<double>::infinity();
  return static_cast<double>(qabs(static_cast<Q>(got) - exact) / ulp);
}

// A value of magnitude 2^[lo, hi] with a random significand and sign.
template <class R>
R randomPart(Rng& r, int lo, int hi) {
  const R m = static_cast<R>(1 + r.unit());
  const R v = std::ldexp(m, lo + static_cast<int>(r.below(static_cast<uint64_t>(hi - lo + 1))));
  return r.below(2) ? -v : v;
}

// Finite complex inputs of moderate size (exponents within ±span).
template <class C>
std::vector<C> randomComplex(size_t n, uint64_t seed, int span) {
  using R = typename RealOf<C>::R;
  Rng r(seed);
  std::vector<C> v(n);
  for (C& c : v) c = C{randomPart<R>(r, -span, span), randomPart<R>(r, -span, span)};
  return v;
}

// Edge parts: zeros of both signs, infinities, NaNs, the extremes of the type, subnormals, ordinary values.
template <class R>
std::vector<R> edgeParts() {
  using L = std::numeric_limits<R>;
  return {R(0),          -R(0),     L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
          L::max(),      -L::max(), L::min(),      L::denorm_min(), R(1.5),        R(-0.75), R(3)};
}

// Every pair of edge parts as complex values.
template <class C>
std::vector<C> edgeComplex() {
  using R = typename RealOf<C>::R;
  std::vector<C> v;
  for (R a : edgeParts<R>())
    for (R b : edgeParts<R>()) v.push_back(C{a, b});
  return v;
}

// Value comparison of one real result: NaN matches NaN, otherwise equal values with equal signs of zero.
template <class R>
bool sameValue(R a, R b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}
inline bool sameValue(const Wyq32fc& a, const Wyq32fc& b) { return sameValue(a.re, b.re) && sameValue(a.im, b.im); }
inline bool sameValue(const Wyq64fc& a, const Wyq64fc& b) { return sameValue(a.re, b.re) && sameValue(a.im, b.im); }

// Length, offset and aliasing sweep of a two-source entry (Out == C) or a one-source entry. The
// reference of each element is the entry on that element alone; the status must be the code of the
// last element whose own call returned one.
template <class C, class Out, class Fn>
void sweepTwo(Fn fn, const std::vector<C>& pool1, const std::vector<C>& pool2) {
  for (int len : tailLengths())
    for (int off : {0, 8, 24, 40}) {
      std::vector<C> x(len), y(len);
      for (int i = 0; i < len; ++i) x[i] = pool1[(i * 7 + off) % pool1.size()], y[i] = pool2[(i * 5 + len) % pool2.size()];
      std::vector<Out> want(len);
      StatusCode wantSt = StatusOk;
      for (int i = 0; i < len; ++i)
        if (const StatusCode s = fn(&x[i], &y[i], &want[i], 1)) wantSt = s;
      for (int mode = 0; mode < 3; ++mode) {
        SentinelBuffer<C> a(len, off), b(len, (off + 16) % 64), d(len, (off + 32) % 64);
        std::memcpy(a.data(), x.data(), len * sizeof(C));
        std::memcpy(b.data(), y.data(), len * sizeof(C));
        C* dst = mode == 0 ? d.data() : mode == 1 ? a.data() : b.data();
        ASSERT_EQ(fn(a.data(), b.data(), dst, len), wantSt) << "len " << len << " mode " << mode;
        // NaN results are compared as NaN: their sign and payload are free (the plain formulas of the
        // EP kernels give whichever operand's NaN the instruction order picks).
        for (int i = 0; i < len; ++i)
          ASSERT_TRUE(sameValue(dst[i], want[i])) << "len " << len << " offset " << off << " mode " << mode << " at " << i;
        ASSERT_TRUE(a.intact());
        ASSERT_TRUE(b.intact());
        ASSERT_TRUE(d.intact());
      }
    }
}

template <class C, class Out, class Fn>
void sweepOne(Fn fn, const std::vector<C>& pool) {
  for (int len : tailLengths())
    for (int off : {0, 4, 8, 36}) {
      std::vector<C> x(len);
      for (int i = 0; i < len; ++i) x[i] = pool[(i * 7 + off + len) % pool.size()];
      std::vector<Out> want(len);
      for (int i = 0; i < len; ++i) ASSERT_EQ(fn(&x[i], &want[i], 1), StatusOk);
      SentinelBuffer<C> a(len, off);
      SentinelBuffer<Out> d(len, (off + 12) % 64);
      std::memcpy(a.data(), x.data(), len * sizeof(C));
      ASSERT_EQ(fn(a.data(), d.data(), len), StatusOk);
      ASSERT_TRUE(equalBits(d.data(), want.data(), len)) << "len " << len << " offset " << off;
      ASSERT_TRUE(a.intact());
      ASSERT_TRUE(d.intact());
    }
}

// In place: the results written over the start of the source array, as the same call into a separate
// array gives them, over several blocks of the pool's mix of ordinary, fallback and special elements
// (kernels that read a block's parts again for its rare lanes must read them before overwriting them).
template <class C, class Out>
void checkInPlace(StatusCode (*fn)(const C*, Out*, int32_t), const std::vector<C>& pool) {
  for (int len : {1, 37, 300, 1000}) {
    std::vector<C> src(len);
    for (int i = 0; i < len; ++i) src[i] = pool[(i * 11 + 3) % pool.size()];
    std::vector<Out> want(len);
    ASSERT_EQ(fn(src.data(), want.data(), len), StatusOk);
    Out* inPlace = reinterpret_cast<Out*>(src.data());
    ASSERT_EQ(fn(src.data(), inPlace, len), StatusOk);
    ASSERT_TRUE(equalBits(inPlace, want.data(), len)) << "in place, len " << len;
  }
}

// A complex-to-real entry (Abs, Arg) over the pool: every tail length and offset against its own
// one-element results, in place, results independent of the caller's environment (n elements from `at`),
// all builds agreeing, and the argument checks in order.
template <class C, class Out>
void checkComplexToReal(const char* name, StatusCode (*fn)(const C*, Out*, int32_t), const std::vector<C>& pool,
                        int n, size_t at) {
  SCOPED_TRACE(name);
  sweepOne<C, Out>(fn, pool);
  checkInPlace<C, Out>(fn, pool);
  expectEnvironmentIndependent<Out>(n, [&](Out* d) { return fn(pool.data() + at, d, n); });
  const int32_t all = static_cast<int32_t>(pool.size());
  EXPECT_TRUE(buildsAgree("wyqvecmath", name, pool.size(),
                          [&](StatusCode (*f)(const C*, Out*, int32_t), Out* d) { return f(pool.data(), d, all); }));
  EXPECT_EQ(fn(nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(fn(nullptr, nullptr, -1), ErrSize);
  EXPECT_EQ(fn(nullptr, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(fn(pool.data(), nullptr, 1), ErrNullPointer);
}

}  // namespace wyq::test::vm

#endif
