// The complex logarithm kernels compute a block of elements in vector lanes and the tail one element at a
// time from the same source: each element's bits must not depend on which of the two computed it, nor on
// the lane it fell in. Every kernel is run over pools mixing near-one elements, every arctangent interval,
// every logarithm table row and exceptional elements, whole and at every length and offset, against the
// same elements passed one at a time (the element path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "vecmath/complex/complex_check.h"
#include "vecmath/dispatch.h"
#include "vecmath/recorder.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
std::vector<C> pathPool(uint64_t seed) {
  using R = typename RealOf<C>::R;
  const bool dbl = sizeof(R) == 8;
  Rng r(seed);
  std::vector<C> v;
  const auto sign = [&](R x) { return r.below(2) ? -x : x; };
  const R exceptional[] = {R(0), R(-0.0), std::numeric_limits<R>::infinity(), std::numeric_limits<R>::quiet_NaN(),
                           std::numeric_limits<R>::denorm_min() * 3, R(dbl ? 0x1p-501 : 0x1p-126),
                           R(dbl ? 0x1p500 : 0x1p123), std::numeric_limits<R>::max()};
  for (int i = 0; i < 600; ++i) {
    // near one: |z| within 2^-k of 1 at any angle
    const double t = r.unit() * 6.283185307179586;
    const double s = 1.0 + (r.unit() - 0.5) * std::ldexp(1.0, -static_cast<int>(r.below(30)));
    v.push_back(C{static_cast<R>(s * std::cos(t)), static_cast<R>(s * std::sin(t))});
    // each arctangent interval: |y|/|x| around the breakpoints and far from them
    static const double kRatios[] = {0.1, 0.375, 0.4375, 0.6, 0.6875, 0.72, 1.0, 1.1875, 1.75, 2.4375, 2.6875, 8.0};
    const double q = kRatios[r.below(12)] * (1 + (r.unit() - 0.5) * 0.05);
    const R a = randomPart<R>(r, -6, 6);
    v.push_back(C{sign(a), sign(static_cast<R>(a * q))});
    // each logarithm table row: |z|^2 = 2^e (1 + k/64 + jitter)
    const int k = static_cast<int>(r.below(65)), e = static_cast<int>(r.below(dbl ? 1800 : 400)) - (dbl ? 900 : 200);
    const double m = std::sqrt(1 + (k + (r.unit() - 0.5)) / 64.0) * std::ldexp(1.0, e / 2);
    const double ang = r.unit() * 1.5707963267948966;
    v.push_back(C{sign(static_cast<R>(m * std::cos(ang))), sign(static_cast<R>(m * std::sin(ang)))});
    // an exceptional element now and then
    if (r.below(3) == 0) {
      C z{exceptional[r.below(8)], randomPart<R>(r, -3, 3)};
      if (r.below(2)) std::swap(z.re, z.im);
      v.push_back(z);
    }
  }
  // shuffle, so that blocks mix the paths
  for (size_t i = v.size() - 1; i > 0; --i) std::swap(v[i], v[r.below(i + 1)]);
  return v;
}

template <class C>
void lanesMatchElements(SinkUnary<C> k, const char* name) {
  const std::vector<C> pool = pathPool<C>(0x1a7e5 + sizeof(C));
  const int n = static_cast<int>(pool.size());
  Recorder rec(sizeof(C));
  std::vector<C> one(n);
  for (int i = 0; i < n; ++i) k(rec.sink, &pool[i], &one[i], 1);
  std::vector<C> out(n);
  const auto same = [&](int at, int len, const char* how) {
    for (int i = 0; i < len; ++i)
      if (std::memcmp(&out[i], &one[at + i], sizeof(C)) != 0) {
        ADD_FAILURE() << name << " " << how << ": element " << at + i << " (" << std::hexfloat << pool[at + i].re << ", "
                      << pool[at + i].im << ") gives (" << out[i].re << ", " << out[i].im << "), alone ("
                      << one[at + i].re << ", " << one[at + i].im << ")";
        return false;
      }
    return true;
  };
  k(rec.sink, pool.data(), out.data(), n);
  ASSERT_TRUE(same(0, n, "whole pool"));
  for (int len = 1; len <= 35; ++len)
    for (int at = 0; at + len <= n && at < 24 * len; at += len) {
      k(rec.sink, pool.data() + at, out.data(), len);
      ASSERT_TRUE(same(at, len, "part"));
    }
  EXPECT_TRUE(rec.got.empty()) << name;
}

TEST(VmLnLanes, VectorLanesMatchTheElementPath) {
  using namespace ::wyq::WYQ_CODE;
  lanesMatchElements<Wyq64fc>(own_wyqs_zLn_R4HAynn, "64fc HA");
  lanesMatchElements<Wyq64fc>(own_wyqs_zLn_R2LAynn, "64fc LA");
  lanesMatchElements<Wyq64fc>(own_wyqs_zLn_R2EPnnn, "64fc EP");
  lanesMatchElements<Wyq32fc>(own_wyqs_cLn_R2HAynn, "32fc HA");
  lanesMatchElements<Wyq32fc>(own_wyqs_cLn_R2LAynn, "32fc LA");
  lanesMatchElements<Wyq32fc>(own_wyqs_cLn_R2EPnnn, "32fc EP");
}

}  // namespace
