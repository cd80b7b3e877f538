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
std::vector<T> argumentsWith(T lo, T hi, const std::vector<T>& hard, size_t n = 1 << 15) {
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

}  // namespace wyq::test::vm

#endif
