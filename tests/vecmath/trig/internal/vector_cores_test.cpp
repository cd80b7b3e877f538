// The double cores on vectors (sine, cosine, the pair, tangent) against the scalar cores, lane by lane
// and bit for bit, at every register width of the build: random arguments over every binade the vector
// form serves (2^-252 up to 2^30, both signs), the edges of its reduction branches (12800, 2^17, 2^23,
// 2^30) and the doubles next to multiples of pi/4, where the remainder and the quadrant are most delicate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simd/simd.h"
#include "support/random.h"
#include "vecmath/trig/cores.h"

using namespace wyq::WYQ_CODE;

namespace {

std::vector<double> arguments() {
  wyq::test::Rng rng(29);
  std::vector<double> xs;
  for (int i = 0; i < 40000; ++i) {
    const double m = 1 + rng.unit();
    const double x = std::ldexp(m, -252 + static_cast<int>(rng.below(282)));
    xs.push_back(rng.below(2) ? -x : x);
  }
  for (int i = 0; i < 20000; ++i) xs.push_back((rng.unit() * 2 - 1) * 2e6);
  for (double b : {0x1p-252, 12800.0, 131072.0, 8388608.0, 1073741824.0})
    for (double y : {std::nextafter(b, 0.0), b, std::nextafter(b, 2 * b)})
      if (y < 0x1p30) xs.push_back(y), xs.push_back(-y);
  const double pio4 = 0.78539816339744830962;
  for (int i = 0; i < 4000; ++i) {
    const double n = std::floor(rng.unit() * 1.3e9);
    const double x = n * pio4;
    for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, 2 * x + 1)})
      if (y < 0x1p30) xs.push_back(y), xs.push_back(-y);
  }
  return xs;
}

template <class V>
void checkWidth() {
  constexpr int kN = simd::Lanes<V>::kN;
  const std::vector<double> xs = arguments();
  int failures = 0;
  for (size_t i = 0; i + kN <= xs.size() && failures < 10; i += kN) {
    V x;
    for (int j = 0; j < kN; ++j) x[j] = xs[i + j];
    const V s = vm::core::dSinOrCosV<false>(x), c = vm::core::dSinOrCosV<true>(x), t = vm::core::dTanV(x);
    V ps, pc;
    vm::core::dSinCosV(x, ps, pc);
    for (int j = 0; j < kN; ++j) {
      double rs, rc;
      vm::core::dSinCos(x[j], &rs, &rc);
      using simd::bitsOf;
      const double x1 = x[j];
      const bool ok = bitsOf(s[j]) == bitsOf(vm::core::dSin(x1)) && bitsOf(c[j]) == bitsOf(vm::core::dCos(x1)) &&
                      bitsOf(ps[j]) == bitsOf(rs) && bitsOf(pc[j]) == bitsOf(rc) &&
                      bitsOf(t[j]) == bitsOf(vm::core::dTan(x1));
      EXPECT_TRUE(ok) << "x = " << x[j] << " (width " << sizeof(V) << ")";
      failures += !ok;
    }
  }
}

TEST(VmTrigVectorCores, EveryLaneIsTheScalarCore) {
  checkWidth<simd::Vec<double, 16>>();
  if constexpr (simd::kFloatBytes == 32) checkWidth<simd::Vec<double, 32>>();
}

}  // namespace
