// What the tests of the two-array and the scalar-exponent powers share: the special-value rules as one
// table (result bits and code), and pairs spread over the whole result range.
#ifndef WYQ_TESTS_VECMATH_POW_POW_RULES_H
#define WYQ_TESTS_VECMATH_POW_POW_RULES_H

#include <cmath>
#include <limits>
#include <vector>

#include "support/random.h"
#include "vecmath/binary_check.h"

namespace wyq::test::vm {

template <class T>
struct PowRule {
  T x, y, want;
  StatusCode code;
};

template <class T>
T defaultNaNOf() {
  return sizeof(T) == 4 ? static_cast<T>(f32(0xFFC00000u)) : static_cast<T>(f64(0xFFF8000000000000ull));
}

// Every rule of x^y before the general evaluation. The exponents avoid the patterns the scalar-exponent
// kernels hand to other functions (0.5, 1/3, ...), so every power kernel must give these rows.
template <class T>
std::vector<PowRule<T>> powRules() {
  using L = std::numeric_limits<T>;
  const T inf = L::infinity(), nan = L::quiet_NaN(), dn = defaultNaNOf<T>();
  const T big = T(0x1p60);  // an even integer
  return {
      {T(1), nan, T(1), StatusOk},       {T(1), inf, T(1), StatusOk},       {T(1), -T(2.5), T(1), StatusOk},
      {nan, T(0), T(1), StatusOk},       {nan, -T(0), T(1), StatusOk},      {inf, T(0), T(1), StatusOk},
      {nan, T(2.5), nan, StatusOk},      {T(2), nan, nan, StatusOk},        {-T(0), nan, nan, StatusOk},
      {T(0), -T(2), inf, WarnDomain},    {-T(0), -T(3), -inf, WarnDomain},  {T(0), -T(3), inf, WarnDomain},
      {-T(0), -T(2), inf, WarnDomain},   {-T(0), -T(2.5), inf, WarnDomain}, {T(0), -inf, inf, WarnDomain},
      {-T(0), -inf, inf, WarnDomain},    {-T(0), T(3), -T(0), StatusOk},    {-T(0), T(2), T(0), StatusOk},
      {-T(0), T(2.5), T(0), StatusOk},   {T(0), inf, T(0), StatusOk},       {T(0), T(7), T(0), StatusOk},
      {-T(1), inf, T(1), StatusOk},      {-T(1), -inf, T(1), StatusOk},     {-T(1), T(3), -T(1), StatusOk},
      {-T(1), big, T(1), StatusOk},      {-T(1), -T(5), -T(1), StatusOk},   {-T(1), T(2.5), dn, WarnDomain},
      {-inf, T(3), -inf, StatusOk},      {-inf, -T(3), -T(0), StatusOk},    {-inf, T(2), inf, StatusOk},
      {-inf, T(2.5), inf, StatusOk},     {inf, -T(1), T(0), StatusOk},      {inf, T(2.5), inf, StatusOk},
      {inf, -inf, T(0), StatusOk},       {T(0.5), inf, T(0), StatusOk},     {T(0.5), -inf, inf, StatusOk},
      {-T(0.5), inf, T(0), StatusOk},    {-T(0.5), -inf, inf, StatusOk},    {T(2), -inf, T(0), StatusOk},
      {T(2), inf, inf, StatusOk},        {-T(3), inf, inf, StatusOk},       {-T(8), T(2.5), dn, WarnDomain},
      {-T(2), T(0.25), dn, WarnDomain},  {-L::denorm_min(), T(1.25), dn, WarnDomain},
      {-T(2), T(3), -T(8), StatusOk},    {-T(2), T(2), T(4), StatusOk},
  };
}

// Pairs over the result range: positive x with y such that |y ln x| runs past both ends of the finite
// results, negative x with integer y, |y| next to the even-integer threshold, x next to 1 with large y,
// subnormal x, and y ln x next to the edges of the normal and the subnormal results.
template <class T>
Pairs<T> powPairs(uint64_t seed) {
  using L = std::numeric_limits<T>;
  Rng r(seed);
  Pairs<T> v;
  const double lnMax = std::log(static_cast<double>(L::max())), lnTiny = std::log(static_cast<double>(L::denorm_min()));
  auto anyX = [&] { return std::ldexp(static_cast<T>(1 + r.unit()), static_cast<int>(r.below(L::max_exponent - L::min_exponent)) + L::min_exponent - 1); };
  for (int i = 0; i < 30000; ++i) {
    const T x = anyX();
    const double w = lnTiny * 1.02 + r.unit() * (lnMax * 1.02 - lnTiny * 1.02);
    const T y = static_cast<T>(w / std::log(static_cast<double>(x)));
    if (std::isfinite(y) && y != 0) v.push_back({x, y});
  }
  for (int i = 0; i < 3000; ++i) {
    const T x = -static_cast<T>(std::exp(r.unit() * 8 - 4));
    const T n = static_cast<T>(static_cast<int>(r.below(120)) - 60);
    if (n != 0) v.push_back({x, n});
  }
  const T two = std::ldexp(T(1), L::digits);
  for (T y : {two, -two, two - 1, two - 2, two + 2, -(two - 1), T(two / 2 + 1)})
    for (T x : {T(-1) + L::epsilon(), T(-1) - L::epsilon(), T(1) + L::epsilon(), T(1) - L::epsilon() / 2})
      v.push_back({x, y});
  for (int i = 0; i < 2000; ++i) {
    const int k = static_cast<int>(r.below(L::digits - 2)) + 1;
    const T x = T(1) + std::ldexp(static_cast<T>(r.unit() * 2 - 1), -k);
    const double w = lnTiny * 1.01 + r.unit() * (lnMax * 1.01 - lnTiny * 1.01);
    const T y = static_cast<T>(w / std::log(static_cast<double>(x)));
    if (std::isfinite(y) && y != 0) v.push_back({x, y});
  }
  for (int i = 0; i < 2000; ++i) {
    const T x = std::ldexp(static_cast<T>(1 + r.unit()), L::min_exponent - 2 - static_cast<int>(r.below(L::digits - 1)));
    v.push_back({x, static_cast<T>(r.unit() * 1.5 - 0.25)});
  }
  // Results next to the largest finite value, the smallest normal and the smallest subnormal.
  for (double edge : {lnMax, std::log(static_cast<double>(L::min())), lnTiny, lnTiny + 0.7})
    for (int i = 0; i < 300; ++i) {
      const T x = static_cast<T>(1.5 + r.unit() * 30);
      const T y = static_cast<T>((edge + (r.unit() - 0.5) * 0.02) / std::log(static_cast<double>(x)));
      v.push_back({x, y});
    }
  v.push_back({L::max(), T(0.5)});
  v.push_back({L::max(), T(-1.5)});
  return v;
}

}  // namespace wyq::test::vm

#endif
