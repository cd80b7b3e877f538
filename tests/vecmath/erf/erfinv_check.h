// The checks of the inverse error-function tests. The reference is Newton's method on __float128 erf and
// erfc (libquadmath). The seed only decides how many steps are needed, never the value reached: each step is
// taken until it falls below 2^-110 of the root (a fixed point of the iteration is the true inverse), so
// a seed may come from anywhere, the kernel under test included.
#ifndef WYQ_TESTS_VECMATH_ERF_ERFINV_CHECK_H
#define WYQ_TESTS_VECMATH_ERF_ERFINV_CHECK_H

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <vector>

#include "vecmath/elementary_check.h"

namespace wyq::test::vm {

inline const __float128 kTwoOverSqrtPiQ = 2 / sqrtq(acosq(static_cast<__float128>(-1)));

// erfinv(x) for |x| <= 0.5: y - (erf y - x) / erf'(y); relative accuracy holds down to subnormal x.
inline __float128 erfinvSmallQ(__float128 x, __float128 y) {
  if (x == 0) return x;
  if (!(fabsq(y) > 0) || !finiteq(y)) y = x / kTwoOverSqrtPiQ;
  for (int i = 0; i < 60; ++i) {
    const __float128 step = (erfq(y) - x) / (kTwoOverSqrtPiQ * expq(-y * y));
    y -= step;
    if (fabsq(step) <= fabsq(y) * static_cast<__float128>(0x1p-110)) break;
  }
  return y;
}

// erfcinv(z) for 0 < z <= 0.5, on log erfc(y) = log z, which keeps relative accuracy far into the tail.
inline __float128 erfcinvSmallQ(__float128 z, __float128 y) {
  const __float128 lz = logq(z);
  if (!(y > 0) || !finiteq(y)) y = sqrtq(-lz);
  for (int i = 0; i < 80; ++i) {
    const __float128 e = erfcq(y);
    const __float128 step = (logq(e) - lz) / (-kTwoOverSqrtPiQ * expq(-y * y) / e);
    y -= step;
    if (y < 0) y = static_cast<__float128>(0x1p-8);
    if (fabsq(step) <= fabsq(y) * static_cast<__float128>(0x1p-110)) break;
  }
  return y;
}

// erfcinv on (0, 2) for a double-exact z, with an optional seed.
inline __float128 erfcinvQ(__float128 z, __float128 seed = 0) {
  if (isnanq(z) || z <= 0 || z >= 2) return nanq("");
  if (z > static_cast<__float128>(1.5)) return -erfcinvSmallQ(2 - z, -seed);
  if (z >= static_cast<__float128>(0.5)) return erfinvSmallQ(1 - z, seed);  // 1 - z exact
  return erfcinvSmallQ(z, seed);
}

inline __float128 erfinvQ(__float128 x, __float128 seed = 0) {
  if (isnanq(x) || fabsq(x) >= 1) return nanq("");
  if (fabsq(x) <= static_cast<__float128>(0.5)) return erfinvSmallQ(x, seed);
  const __float128 y = erfcinvSmallQ(1 - fabsq(x), fabsq(seed));  // 1 - |x| exact
  return x < 0 ? -y : y;
}

inline const __float128 kSqrt2Q = sqrtq(static_cast<__float128>(2));
inline __float128 cdfnorminvQ(__float128 p, __float128 seed = 0) {
  return -kSqrt2Q * erfcinvQ(2 * p, -seed / kSqrt2Q);
}

// One level of a function: its entry, how its error is measured and the bound it must keep.
template <class T>
struct LevelBound {
  const char* name;
  Unary<T> fn;
  Measure measure;
  double bound;
};

// The reference of each x once (seeded by the first level's results), then every level's largest error
// against it; prints the measurements (the note's accuracy table).
template <class T>
void checkLevels(const std::vector<T>& x, __float128 (*exact)(__float128, __float128),
                 std::initializer_list<LevelBound<T>> levels) {
  const int32_t n = static_cast<int32_t>(x.size());
  std::vector<T> y(x.size());
  levels.begin()->fn(x.data(), y.data(), n);
  std::vector<__float128> e(x.size());
  for (size_t i = 0; i < x.size(); ++i) e[i] = exact(x[i], y[i]);
  for (const LevelBound<T>& lv : levels) {
    SCOPED_TRACE(lv.name);
    lv.fn(x.data(), y.data(), n);
    double worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      // A relative bound holds for normal results (a subnormal one is the product rounded to its grid).
      if (lv.measure == Measure::Relative && fabsq(e[i]) < static_cast<__float128>(std::numeric_limits<T>::min())) continue;
      const double err = errorOf(y[i], e[i], lv.measure);
      if (err > worst) worst = err, at = i;
    }
    std::printf("[ accuracy ] %-26s %s %.4g (at %.17g)\n", lv.name, lv.measure == Measure::Ulps ? "ulps" : "rel ", worst,
                static_cast<double>(x[at]));
    EXPECT_LE(worst, lv.bound) << "at " << static_cast<double>(x[at]) << " got " << static_cast<double>(y[at]);
  }
}

// Random arguments over [lo, hi] (log-uniform and uniform halves) followed by the hard ones.
template <class T>
std::vector<T> argumentsWith(T lo, T hi, const std::vector<T>& hard, size_t n = 1 << 14) {
  std::vector<T> x = sweepArguments(lo, hi, n, 11);
  for (T& v : x) v = v < lo ? lo : v > hi ? hi : v;  // the uniform half may round onto a neighbour of an end
  for (T v : hard)
    if (v >= lo && v <= hi) x.push_back(v);
  return x;
}

// v and its two neighbours, for tables of hard arguments.
template <class T>
void withNeighbours(std::vector<T>& out, T v) {
  out.push_back(std::nextafter(v, T(-1e30)));
  out.push_back(v);
  out.push_back(std::nextafter(v, T(1e30)));
}

// Position independence, the caller's environment (for a kernel that sets only the exception masks) and
// the argument order of every level.
template <class T>
void everyEntryMasksOnly(const Levels<T>& lv, const std::vector<T>& ord, const std::vector<T>& spe) {
  std::vector<T> mixed = ord;
  mixed.insert(mixed.end(), spe.begin(), spe.end());
  const int32_t n = static_cast<int32_t>(mixed.size());
  for (Unary<T> f : {lv.la, lv.ha, lv.ep}) {
    checkPositionIndependent(f, sizeof(T) == 4 ? "32f" : "64f", ord, spe);
    expectEnvironmentIndependent<T>(mixed.size(), [&](T* d) { return f(mixed.data(), d, n); }, MxRule::MasksOnly);
    checkArgumentOrder(f);
  }
}

// For the kernels that keep the caller's modes: subnormal arguments and the far tail give the default-mode
// results under flush-to-zero and denormals-are-zero, and the caller's state comes back. Directed rounding
// goes through; only the state is checked.
template <class T>
void callerModes(const Levels<T>& lv, const std::vector<T>& x) {
  const int32_t n = static_cast<int32_t>(x.size());
  for (Unary<T> f : {lv.la, lv.ha, lv.ep}) {
    std::vector<T> want(x.size()), got(x.size());
    ASSERT_EQ(f(x.data(), want.data(), n), StatusOk);
    for (uint32_t mx : {0x9FC0u, 0x1FC0u, 0x9F80u}) {
      const AfterCall a = underState({"ftz/daz", mx, 0x037F}, [&] { EXPECT_EQ(f(x.data(), got.data(), n), StatusOk); });
      EXPECT_EQ(a.mx & 0xFFC0u, mx & 0xFFC0u);
      EXPECT_TRUE(equalBits(got.data(), want.data(), x.size())) << std::hex << mx;
    }
    for (uint32_t mx : {0x3F80u, 0x5F80u, 0x7F80u}) {
      const AfterCall a = underState({"directed", mx, 0x037F}, [&] { f(x.data(), got.data(), n); });
      EXPECT_EQ(a.mx & 0xFFC0u, mx);
    }
  }
}

// A pole at `pole` and the domain error -1 in both orders: the later one decides the status.
template <class T>
void checkPoleDomainOrder(const Levels<T>& lv, T pole) {
  for (Unary<T> f : {lv.la, lv.ha, lv.ep}) {
    T y[2];
    const T a[2] = {T(-1), pole}, b[2] = {pole, T(-1)};
    EXPECT_EQ(f(a, y, 2), WarnSingularity);
    EXPECT_EQ(f(b, y, 2), WarnDomain);
  }
}

}  // namespace wyq::test::vm

#endif
