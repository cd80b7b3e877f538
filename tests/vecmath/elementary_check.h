// The checks shared by the exported one-input vector-math functions (reciprocals, roots, exponentials,
// logarithms and the ones to come): a table-driven accuracy runner against a high-precision oracle, a
// table of exact cases (results bit for bit with their status), and the sweep of lengths, offsets and
// aliasing in which every element must equal the same value computed alone.
//
// Oracle: double for 32f (the C library's double functions are far more accurate than any 32f result),
// __float128 through libquadmath for 64f. Errors are measured in ulps of the result type at the exact
// value, subnormal results in units of the smallest subnormal, or as a relative error for the EP levels.
#ifndef WYQ_TESTS_VECMATH_ELEMENTARY_CHECK_H
#define WYQ_TESTS_VECMATH_ELEMENTARY_CHECK_H

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqtypes.h"

namespace wyq::test::vm {

template <class T>
using Unary = StatusCode (*)(const T*, T*, int32_t);

// Floats and doubles from their bit patterns.
inline float f32(uint32_t b) {
  float x;
  std::memcpy(&x, &b, 4);
  return x;
}
inline double f64(uint64_t b) {
  double x;
  std::memcpy(&x, &b, 8);
  return x;
}

// The oracle's type per element type, and an oracle.
template <class T>
using Exact = std::conditional_t<sizeof(T) == 4, double, __float128>;
template <class T>
using Oracle = Exact<T> (*)(Exact<T>);

enum class Measure { Ulps, Relative };

// One accuracy row: an entry, its oracle, the domain of its random arguments, how the error is measured
// and the bound it must keep.
template <class T>
struct AccuracyRow {
  const char* name;
  Unary<T> fn;
  Oracle<T> exact;
  T lo, hi;
  Measure measure;
  double bound;
};

// The error of got against the exact value e.
template <class T>
double errorOf(T got, __float128 e, Measure m) {
  using L = std::numeric_limits<T>;
  if (std::isnan(got) || isnanq(e)) return std::isnan(got) && isnanq(e) ? 0 : HUGE_VAL;
  const __float128 g = got;
  if (fabsq(e) > static_cast<__float128>(L::max())) {
    // Beyond the type's range: the result must be the infinity of e's sign, or the largest finite
    // number when e rounds down to it (an ulp away at most).
    if (std::isinf(got)) return (got > 0) == (e > 0) ? 0 : HUGE_VAL;
  }
  if (m == Measure::Relative) {
    if (e == 0) return g == 0 ? 0 : HUGE_VAL;
    return static_cast<double>(fabsq(g - e) / fabsq(e));
  }
  int ex = 0;
  frexpq(e, &ex);  // |e| in [2^(ex-1), 2^ex)
  const int lowest = L::min_exponent - L::digits;  // exponent of the smallest subnormal
  const int ue = std::max(ex - L::digits, lowest);
  return static_cast<double>(fabsq(g - e) / ldexpq(1, ue));
}

// Ordered integer images of T: adjacent values are adjacent integers, -0 just below +0.
template <class T>
int64_t orderedOf(T x) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  U u;
  std::memcpy(&u, &x, sizeof u);
  const U sign = U(1) << (8 * sizeof(T) - 1);
  return (u & sign) ? -static_cast<int64_t>(u & ~sign) - 1 : static_cast<int64_t>(u);
}
template <class T>
T fromOrdered(int64_t o) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  const U sign = U(1) << (8 * sizeof(T) - 1);
  const U u = o < 0 ? (static_cast<U>(-(o + 1)) | sign) : static_cast<U>(o);
  T x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// n arguments in [lo, hi]: half uniform over the bit patterns between them (log-uniform magnitudes),
// half uniform over the values.
template <class T>
std::vector<T> sweepArguments(T lo, T hi, size_t n, uint64_t seed) {
  Rng r(seed);
  std::vector<T> v(n);
  const int64_t a = orderedOf(lo), b = orderedOf(hi);
  for (size_t i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      // In unsigned arithmetic: the span of two doubles' images can exceed the int64 range.
      const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
      v[i] = fromOrdered<T>(static_cast<int64_t>(static_cast<uint64_t>(a) + r.below(span + 1)));
    } else {
      const long double t = static_cast<long double>(r.unit());
      v[i] = static_cast<T>(static_cast<long double>(lo) + t * (static_cast<long double>(hi) - lo));
    }
  }
  return v;
}

// The largest error of a row over 2^16 random arguments and the hard arguments; asserts the bound and
// prints the measurement (the note's accuracy table). Returns the largest error.
template <class T>
double checkAccuracy(const AccuracyRow<T>& row, const std::vector<T>& hard, uint64_t seed = 1) {
  SCOPED_TRACE(row.name);
  std::vector<T> x = sweepArguments(row.lo, row.hi, 1 << 16, seed);
  x.insert(x.end(), hard.begin(), hard.end());
  std::vector<T> y(x.size());
  row.fn(x.data(), y.data(), static_cast<int32_t>(x.size()));
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double e = errorOf(y[i], static_cast<__float128>(row.exact(static_cast<Exact<T>>(x[i]))), row.measure);
    if (e > worst) worst = e, at = i;
  }
  std::printf("[ accuracy ] %-22s %s %.4g (at %.9g)\n", row.name, row.measure == Measure::Ulps ? "ulps" : "rel ",
              worst, static_cast<double>(x[at]));
  EXPECT_LE(worst, row.bound) << "at " << static_cast<double>(x[at]) << " got " << static_cast<double>(y[at]);
  return worst;
}

// Every float of a 32f row's domain whose bit pattern is a multiple of the stride: 4093 in the test runs
// (about a million floats), every one of them with WYQ_LONG_TESTS set (the opt-in run of all 2^32).
template <class T>
void checkAllFloats(const AccuracyRow<T>& row) {
  static_assert(sizeof(T) == 4, "32f rows");
  SCOPED_TRACE(row.name);
  const uint64_t stride = std::getenv("WYQ_LONG_TESTS") ? 1 : 4093;
  constexpr size_t kChunk = 1 << 16;
  std::vector<T> x, y(kChunk);
  x.reserve(kChunk);
  double worst = 0;
  T at = 0;
  auto flush = [&] {
    row.fn(x.data(), y.data(), static_cast<int32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      const double e = errorOf(y[i], static_cast<__float128>(row.exact(x[i])), row.measure);
      if (e > worst) worst = e, at = x[i];
    }
    x.clear();
  };
  for (uint64_t b = 0; b < (uint64_t{1} << 32); b += stride) {
    T v;
    const uint32_t u = static_cast<uint32_t>(b);
    std::memcpy(&v, &u, 4);
    if (!(v >= row.lo && v <= row.hi)) continue;
    x.push_back(v);
    if (x.size() == kChunk) flush();
  }
  if (!x.empty()) flush();
  EXPECT_LE(worst, row.bound) << "at " << static_cast<double>(at);
}

// One exact case: an entry, an input, the result's bits and the status of a call with that element alone.
template <class T>
struct ExactCase {
  Unary<T> fn;
  const char* name;
  T x;
  T want;
  StatusCode code;
};

// `filler` stands beside the case's element; it must be an ordinary argument of every entry given.
template <class T>
void checkExactCases(const std::vector<ExactCase<T>>& cases, T filler = T(0.75)) {
  for (const ExactCase<T>& c : cases) {
    for (int len : {1, 5, 19}) {  // alone, in a short tail, inside a block
      std::vector<T> x(len, filler), y(len);
      x[len / 2] = c.x;
      const StatusCode st = c.fn(x.data(), y.data(), len);
      EXPECT_EQ(st, c.code) << c.name << "(" << c.x << ") len " << len;
      EXPECT_TRUE(equalBits(&y[len / 2], &c.want, 1)) << c.name << "(" << c.x << ") = " << y[len / 2] << " len " << len;
    }
  }
}

// Every length from 1 to `maxLen`, source offsets 0 to 15 bytes, out of place and in place, the
// destination inside sentinels; the inputs mix ordinary values with the special ones (which make
// blocks take their per-element paths). Each element must equal the same element computed alone, and
// the status the code of the last reporting element.
template <class T>
void checkPositionIndependent(Unary<T> fn, const char* name, const std::vector<T>& ordinary,
                              const std::vector<T>& special, int maxLen = 67) {
  SCOPED_TRACE(name);
  Rng r(7);
  for (int len = 1; len <= maxLen; ++len)
    for (int off = 0; off < 16; ++off)
      for (int mode = 0; mode < 2; ++mode) {
        std::vector<T> x(len);
        for (int i = 0; i < len; ++i) x[i] = ordinary[r.below(ordinary.size())];
        // No special value in a third of the cases, one or two elsewhere.
        const int nSpecial = (len + off + mode) % 3;
        for (int s = 0; s < nSpecial; ++s) x[r.below(len)] = special[r.below(special.size())];
        std::vector<T> want(len);
        StatusCode wantSt = StatusOk;
        for (int i = 0; i < len; ++i) {
          const StatusCode st = fn(&x[i], &want[i], 1);
          if (st != StatusOk) wantSt = st;
        }
        SentinelBuffer<T> src(len, off), dst(len, (off * 3 + 8) % 64);
        std::memcpy(src.data(), x.data(), len * sizeof(T));
        T* out = mode == 0 ? dst.data() : src.data();
        const StatusCode st = fn(src.data(), out, len);
        ASSERT_EQ(st, wantSt) << "len " << len << " offset " << off << " mode " << mode;
        ASSERT_TRUE(equalBits(out, want.data(), len)) << "len " << len << " offset " << off << " mode " << mode;
        ASSERT_TRUE(src.intact());
        ASSERT_TRUE(dst.intact());
      }
}

// The entries of one function and type, by level.
template <class T>
struct Levels {
  Unary<T> la, ha, ep;
};
// A special value's result and code at every level of a function.
template <class T>
struct Special {
  T x, want;
  StatusCode code;
};
template <class T>
void checkSpecials(const Levels<T>& lv, const char* name, const std::vector<Special<T>>& s, T filler = T(0.75)) {
  std::vector<ExactCase<T>> cases;
  for (Unary<T> f : {lv.la, lv.ha, lv.ep})
    for (const Special<T>& c : s) cases.push_back({f, name, c.x, c.want, c.code});
  checkExactCases(cases, filler);
}

// The result of every call equals the default-state one and the caller's state comes back (vm_check.h).
template <class T>
void checkEnvironment(Unary<T> f, const std::vector<T>& x) {
  const int32_t n = static_cast<int32_t>(x.size());
  expectEnvironmentIndependent<T>(x.size(), [&](T* d) { return f(x.data(), d, n); });
}

// len 0 or negative gives ErrSize before any pointer is looked at, then each null pointer ErrNullPointer;
// nothing is written.
template <class T>
void checkArgumentOrder(Unary<T> fn) {
  T x[2] = {T(1), T(2)}, y[2] = {T(5), T(5)};
  EXPECT_EQ(fn(nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(fn(x, y, -1), ErrSize);
  EXPECT_EQ(fn(nullptr, y, 1), ErrNullPointer);
  EXPECT_EQ(fn(x, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(y[0], T(5));
}

// Every build gives the same bits and status on the inputs.
template <class T>
void checkBuildsAgree(const char* name, const std::vector<T>& x) {
  const int n = static_cast<int>(x.size());
  EXPECT_TRUE(buildsAgree("wyqvecmath", name, x.size(),
                          [&](Unary<T> f, T* d) { return f(x.data(), d, n); }))
      << name;
}

// The checks every entry of a set of functions takes: results independent of position (on `ordinary`
// values mixed with `special` ones), the caller's environment (on both together), the argument order.
template <class T>
void checkEveryEntry(std::initializer_list<const Levels<T>*> functions, const std::vector<T>& ordinary,
                     const std::vector<T>& special) {
  std::vector<T> mixed = ordinary;
  mixed.insert(mixed.begin() + 3, special.begin(), special.end());
  for (const Levels<T>* lv : functions)
    for (Unary<T> f : {lv->la, lv->ha, lv->ep}) {
      checkPositionIndependent(f, sizeof(T) == 4 ? "32f" : "64f", ordinary, special);
      checkEnvironment(f, mixed);
      checkArgumentOrder(f);
    }
}

}  // namespace wyq::test::vm

#endif
