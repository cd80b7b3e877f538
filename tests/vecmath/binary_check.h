// The checks of the exported two-input vector-math functions (hypotenuse, powers): accuracy over argument
// pairs against a high-precision oracle, exact cases bit for bit with their status, and the sweep of
// lengths, offsets and aliasing (dst = src1, dst = src2) in which every element must equal the same pair
// computed alone. The one-input forms are in elementary_check.h, whose measures these share.
#ifndef WYQ_TESTS_VECMATH_BINARY_CHECK_H
#define WYQ_TESTS_VECMATH_BINARY_CHECK_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "vecmath/elementary_check.h"

namespace wyq::test::vm {

template <class T>
using Binary = StatusCode (*)(const T*, const T*, T*, int32_t);
template <class T>
using Oracle2 = Exact<T> (*)(Exact<T>, Exact<T>);
template <class T>
using Pairs = std::vector<std::pair<T, T>>;

// The largest error of fn over the pairs; asserts the bound and prints the measurement.
template <class T>
double checkAccuracy2(const char* name, Binary<T> fn, Oracle2<T> exact, const Pairs<T>& xy, Measure m,
                      double bound) {
  SCOPED_TRACE(name);
  const size_t n = xy.size();
  std::vector<T> a(n), b(n), y(n);
  for (size_t i = 0; i < n; ++i) a[i] = xy[i].first, b[i] = xy[i].second;
  fn(a.data(), b.data(), y.data(), static_cast<int32_t>(n));
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    const double e = errorOf(y[i], static_cast<__float128>(exact(a[i], b[i])), m);
    if (e > worst) worst = e, at = i;
  }
  std::printf("[ accuracy ] %-22s %s %.4g (at %.9g, %.9g)\n", name, m == Measure::Ulps ? "ulps" : "rel ", worst,
              static_cast<double>(a[at]), static_cast<double>(b[at]));
  EXPECT_LE(worst, bound) << "at " << static_cast<double>(a[at]) << ", " << static_cast<double>(b[at]) << " got "
                          << static_cast<double>(y[at]);
  return worst;
}

// One exact case of a two-input entry, checked alone, in a short tail and inside a block.
template <class T>
struct ExactCase2 {
  Binary<T> fn;
  const char* name;
  T x, y, want;
  StatusCode code;
};
template <class T>
void checkExactCases2(const std::vector<ExactCase2<T>>& cases) {
  for (const ExactCase2<T>& c : cases)
    for (int len : {1, 5, 19}) {
      std::vector<T> a(len, T(0.75)), b(len, T(1.25)), y(len);
      a[len / 2] = c.x;
      b[len / 2] = c.y;
      EXPECT_EQ(c.fn(a.data(), b.data(), y.data(), len), c.code) << c.name << "(" << c.x << ", " << c.y << ")";
      EXPECT_TRUE(equalBits(&y[len / 2], &c.want, 1))
          << c.name << "(" << c.x << ", " << c.y << ") = " << y[len / 2] << " len " << len;
    }
}

// Lengths 1 to maxLen, src1 offsets 0 to 15 bytes (src2 and dst at others), out of place, dst = src1 and
// dst = src2, with the special pairs mixed in; each element must be the pair computed alone and the status
// the code of the last reporting element.
template <class T>
void checkPositionIndependent2(Binary<T> fn, const char* name, const Pairs<T>& ordinary, const Pairs<T>& special,
                               int maxLen = 67) {
  SCOPED_TRACE(name);
  Rng r(9);
  for (int len = 1; len <= maxLen; ++len)
    for (int off = 0; off < 16; ++off)
      for (int mode = 0; mode < 3; ++mode) {
        std::vector<T> a(len), b(len);
        for (int i = 0; i < len; ++i) std::tie(a[i], b[i]) = ordinary[r.below(ordinary.size())];
        const int nSpecial = (len + off + mode) % 3;
        for (int s = 0; s < nSpecial; ++s) {
          const int at = static_cast<int>(r.below(len));
          std::tie(a[at], b[at]) = special[r.below(special.size())];
        }
        std::vector<T> want(len);
        StatusCode wantSt = StatusOk;
        for (int i = 0; i < len; ++i) {
          const StatusCode st = fn(&a[i], &b[i], &want[i], 1);
          if (st != StatusOk) wantSt = st;
        }
        SentinelBuffer<T> sa(len, off), sb(len, (off * 5 + 4) % 64), dst(len, (off * 3 + 8) % 64);
        std::memcpy(sa.data(), a.data(), len * sizeof(T));
        std::memcpy(sb.data(), b.data(), len * sizeof(T));
        T* out = mode == 0 ? dst.data() : mode == 1 ? sa.data() : sb.data();
        ASSERT_EQ(fn(sa.data(), sb.data(), out, len), wantSt) << "len " << len << " offset " << off << " mode " << mode;
        ASSERT_TRUE(equalBits(out, want.data(), len)) << "len " << len << " offset " << off << " mode " << mode;
        ASSERT_TRUE(sa.intact() && sb.intact() && dst.intact());
      }
}

// len below 1 first (even with null pointers), then src1, src2, dst; nothing written.
template <class T>
void checkArgumentOrder2(Binary<T> fn) {
  T x[2] = {T(1), T(2)}, y[2] = {T(5), T(5)};
  EXPECT_EQ(fn(nullptr, nullptr, nullptr, 0), ErrSize);
  EXPECT_EQ(fn(x, x, y, -1), ErrSize);
  EXPECT_EQ(fn(nullptr, x, y, 1), ErrNullPointer);
  EXPECT_EQ(fn(x, nullptr, y, 1), ErrNullPointer);
  EXPECT_EQ(fn(x, x, nullptr, 1), ErrNullPointer);
  EXPECT_EQ(y[0], T(5));
}

// Position, environment and argument order of every listed entry.
template <class T>
void checkEveryEntry2(std::initializer_list<Binary<T>> fns, const Pairs<T>& ordinary, const Pairs<T>& special,
                      MxRule rule = MxRule::Fixed) {
  Pairs<T> mixed = ordinary;
  mixed.insert(mixed.begin() + 3, special.begin(), special.end());
  std::vector<T> a, b;
  for (const auto& p : mixed) a.push_back(p.first), b.push_back(p.second);
  const int32_t n = static_cast<int32_t>(a.size());
  for (Binary<T> f : fns) {
    checkPositionIndependent2(f, sizeof(T) == 4 ? "32f" : "64f", ordinary, special);
    expectEnvironmentIndependent<T>(a.size(), [&](T* d) { return f(a.data(), b.data(), d, n); }, rule);
    checkArgumentOrder2(f);
  }
}

// Every build gives the same bits and status on the pairs.
template <class T>
void checkBuildsAgree2(const char* name, const Pairs<T>& xy) {
  std::vector<T> a, b;
  for (const auto& p : xy) a.push_back(p.first), b.push_back(p.second);
  const int n = static_cast<int>(a.size());
  EXPECT_TRUE(buildsAgree("wyqvecmath", name, a.size(),
                          [&](Binary<T> f, T* d) { return f(a.data(), b.data(), d, n); }))
      << name;
}

}  // namespace wyq::test::vm

#endif
