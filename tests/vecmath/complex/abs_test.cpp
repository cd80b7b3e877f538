// Absolute value (wyqsAbs_32f_A24, wyqsAbs_64f_A53) and complex modulus (wyqsAbs_32fc_A24/A21/A11,
// wyqsAbs_64fc_A53/A50/A26): the real kernels exact under the caller's rounding and flush modes, the
// complex ones within their level's bound of a __float128 oracle, without overflow or underflow of the
// squares, with the special values and worked values, lengths, offsets, environment and builds.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/crossbuild.h"
#include "vecmath/complex/complex_check.h"
#include "vecmath/fp_state.h"
#include "vecmath/vm_check.h"
#include "wyq/wyqvecmath.h"

using namespace wyq::test;
using namespace wyq::test::vm;

namespace {

template <class C>
using AbsC = StatusCode (*)(const C*, typename RealOf<C>::R*, int32_t);

// Bounds: HA one ulp (64fc: a hair more, the fallback rounds S once before its root); LA two;
// EP relative 2^-11 (32fc) and 2^-33 (64fc) on the fast path.
template <class C>
struct Entry {
  const char* name;
  AbsC<C> fn;
  double ulps;  // 0: the EP relative bound
};
const Entry<Wyq32fc> k32[] = {{"wyqsAbs_32fc_A24", wyqsAbs_32fc_A24, 1},
                              {"wyqsAbs_32fc_A21", wyqsAbs_32fc_A21, 2},
                              {"wyqsAbs_32fc_A11", wyqsAbs_32fc_A11, 0}};
const Entry<Wyq64fc> k64[] = {{"wyqsAbs_64fc_A53", wyqsAbs_64fc_A53, 1.05},
                              {"wyqsAbs_64fc_A50", wyqsAbs_64fc_A50, 2},
                              {"wyqsAbs_64fc_A26", wyqsAbs_64fc_A26, 0}};

template <class C>
Q exactModulus(const C& c) {
  return sqrtq(Q(c.re) * Q(c.re) + Q(c.im) * Q(c.im));
}

// Ordinary values, parts far apart, one zero part, parts near the square's overflow and underflow,
// subnormals and the extremes.
template <class C>
std::vector<C> hardInputs(uint64_t seed) {
  using R = typename RealOf<C>::R;
  using L = std::numeric_limits<R>;
  Rng r(seed);
  std::vector<C> v = randomComplex<C>(3000, seed, 40);
  const int maxE = L::max_exponent - 1, minE = L::min_exponent - L::digits;
  for (int i = 0; i < 3000; ++i) {
    const int e = static_cast<int>(r.below(static_cast<uint64_t>(maxE - minE))) + minE;
    const int gap = static_cast<int>(r.below(40));
    v.push_back(C{randomPart<R>(r, e, e), randomPart<R>(r, std::max(minE, e - gap), std::max(minE, e - gap))});
  }
  for (R x : {R(0), L::denorm_min(), L::min(), R(3), L::max()})
    for (R y : {R(0), -L::denorm_min(), L::min() / 3, R(-4), L::max() / 2}) v.push_back(C{x, y});
  return v;
}

template <class C>
void checkAccuracy(const Entry<C>& e) {
  using R = typename RealOf<C>::R;
  SCOPED_TRACE(e.name);
  const std::vector<C> in = hardInputs<C>(sizeof(R));
  std::vector<R> d(in.size());
  ASSERT_EQ(e.fn(in.data(), d.data(), static_cast<int32_t>(in.size())), StatusOk);
  const Q rel = sizeof(R) == 4 ? Q(0x1p-11) : Q(0x1p-33);
  for (size_t i = 0; i < in.size(); ++i) {
    const Q want = exactModulus(in[i]);
    if (want > Q(std::numeric_limits<R>::max())) {
      ASSERT_EQ(d[i], std::numeric_limits<R>::infinity()) << i;
      continue;
    }
    if (e.ulps > 0)
      ASSERT_LE(ulpErr(d[i], want), e.ulps) << i << " " << in[i].re << " " << in[i].im << " got " << d[i] << " want " << double(want);
    else
      ASSERT_LE(qabs(Q(d[i]) - want), rel * want + Q(std::numeric_limits<R>::denorm_min())) << i;
  }
}

TEST(VmAbs, ComplexAccuracy) {
  for (const auto& e : k32) checkAccuracy(e);
  for (const auto& e : k64) checkAccuracy(e);
}

TEST(VmAbs, WorkedValues) {
  const float fi = INFINITY, fn = NAN;
  const Wyq32fc c[] = {{3, 4}, {0, 0}, {fi, fn}, {fn, 1}, {-0.0f, -0.0f}, {1.8e19f, 1.8e19f}, {3e-39f, 4e-39f},
                       {3e38f, 3e38f}};
  for (const auto& e : k32) {
    float d[8];
    ASSERT_EQ(e.fn(c, d, 8), StatusOk);
    if (e.ulps > 0) EXPECT_EQ(d[0], 5.0f) << e.name;
    EXPECT_TRUE(sameValue(d[1], 0.0f));
    EXPECT_EQ(d[2], fi);
    EXPECT_TRUE(std::isnan(d[3]));
    EXPECT_TRUE(sameValue(d[4], 0.0f));
    EXPECT_EQ(d[5], 2.5455845e19f) << e.name;  // squares overflow float: the fallback
    EXPECT_EQ(d[6], 5e-39f) << e.name;         // squares underflow
    EXPECT_EQ(d[7], fi);                       // beyond the range: +inf, no warning
  }
  const double di = INFINITY;
  const Wyq64fc z[] = {{3, 4}, {1e308, 1e308}, {1.5e308, 1.5e308}, {1e-310, 1e-310}, {5, 0}, {di, NAN}};
  for (const auto& e : k64) {
    double d[6];
    ASSERT_EQ(e.fn(z, d, 6), StatusOk);
    if (e.ulps > 0) EXPECT_EQ(d[0], 5.0) << e.name;
    EXPECT_EQ(d[1], 1.4142135623730951e308) << e.name;
    EXPECT_EQ(d[2], di);
    EXPECT_EQ(d[3], 1.4142135623731e-310) << e.name;
    if (e.ulps > 0) EXPECT_EQ(d[4], 5.0) << e.name;
    EXPECT_EQ(d[5], di);
  }
  // A NaN part keeps its sign bit through the square; two NaNs give a NaN.
  const Wyq64fc n2[] = {{-NAN, 1}, {NAN, -NAN}};
  double d[2];
  wyqsAbs_64fc_A53(n2, d, 2);
  EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]));
}

TEST(VmAbs, Real) {
  const float nanNeg = -std::numeric_limits<float>::quiet_NaN();
  uint32_t snanBits = 0xFFA00001u;  // signalling, sign bit set
  float snan;
  std::memcpy(&snan, &snanBits, 4);
  const float s[] = {-0.0f, -INFINITY, -1.5f, nanNeg, snan, std::numeric_limits<float>::denorm_min(), 2.5f};
  float d[7];
  ASSERT_EQ(wyqsAbs_32f_A24(s, d, 7), StatusOk);
  EXPECT_TRUE(sameValue(d[0], 0.0f));
  EXPECT_EQ(d[1], INFINITY);
  EXPECT_EQ(d[2], 1.5f);
  EXPECT_TRUE(std::isnan(d[3]) && std::signbit(d[3]));
  uint32_t u;
  std::memcpy(&u, &d[4], 4);
  EXPECT_EQ(u, 0xFFE00001u) << "quiet, sign kept";
  EXPECT_EQ(d[5], std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(d[6], 2.5f);
  const double t[] = {-0.0, -INFINITY, -1e-310, 7};
  double e[4];
  ASSERT_EQ(wyqsAbs_64f_A53(t, e, 4), StatusOk);
  EXPECT_TRUE(sameValue(e[0], 0.0));
  EXPECT_EQ(e[1], INFINITY);
  EXPECT_EQ(e[2], 1e-310);
  EXPECT_EQ(e[3], 7.0);
  // Under the caller's denormals-are-zero a subnormal gives +0; the caller's MXCSR survives.
  setMxcsr(0x9FC0);
  wyqsAbs_64f_A53(t, e, 4);
  wyqsAbs_32f_A24(s, d, 7);
  const uint32_t after = mxcsr();
  setMxcsr(kMxDefault);
  EXPECT_TRUE(sameValue(e[2], 0.0));
  EXPECT_TRUE(sameValue(d[5], 0.0f));
  EXPECT_EQ(after & 0xFFC0u, 0x9FC0u);
  for (int len : tailLengths()) {
    std::vector<float> x = randomVector<float>(len, len, 0.2), y(len);
    wyqsAbs_32f_A24(x.data(), y.data(), len);
    for (int i = 0; i < len; ++i)
      if (!std::isnan(x[i])) ASSERT_TRUE(sameValue(y[i], std::fabs(x[i])));
  }
  std::vector<Wyq32f> r(45);
  for (int i = 0; i < 45; ++i) r[i] = i % 3 ? -i * 0.5f : 1e-40f;
  expectEnvironmentIndependent<Wyq32f>(45, [&](Wyq32f* o) { return wyqsAbs_32f_A24(r.data(), o, 45); }, MxRule::MasksOnly);
}

TEST(VmAbs, LengthsOffsetsEnvironmentBuilds) {
  auto p32 = randomComplex<Wyq32fc>(89, 3, 70);
  auto e32 = edgeComplex<Wyq32fc>();
  p32.insert(p32.end(), e32.begin(), e32.end());
  auto p64 = randomComplex<Wyq64fc>(89, 4, 700);
  auto e64 = edgeComplex<Wyq64fc>();
  p64.insert(p64.end(), e64.begin(), e64.end());
  const int n = 67;
  for (const auto& e : k32) checkComplexToReal(e.name, e.fn, p32, n, 80);
  for (const auto& e : k64) checkComplexToReal(e.name, e.fn, p64, n, 80);
}

}  // namespace
