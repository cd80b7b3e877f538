// The rounding instruction of the layer (builds with SSE4.1) against the C library's rounding of each
// lane, at every width the build has: the four directions on edge values (signed zeros, halves, values
// just off integers, 2^23 and 2^52 neighbours, infinities, subnormals) and random values, the result's
// bits, quiet NaNs for signalling ones, and the precision flag raised exactly where a lane changes.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "simd/simd.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

template <class T>
std::vector<T> cases() {
  using L = std::numeric_limits<T>;
  const T big = sizeof(T) == 4 ? T(8388608.0f) : T(4503599627370496.0);
  std::vector<T> v = {T(0), -T(0), T(0.5), T(-0.5), T(1.5), T(-1.5), T(2.5), T(-2.5), T(0.49999997), T(-0.99999994),
                      big, -big, big - T(0.5), -(big - T(0.5)), big * 2 + 2, L::infinity(), -L::infinity(),
                      L::denorm_min(), -L::denorm_min(), L::min(), L::max(), -L::max(), T(3), T(-7)};
  std::mt19937_64 g(5);
  for (int i = 0; i < 200; ++i) {
    const T r = std::ldexp(T(g() % 100000) / T(1000), int(g() % 40) - 20);
    v.push_back(g() & 1 ? -r : r);
  }
  return v;
}

template <class V, RoundDir D>
void checkDirection(int mode) {
  using T = typename Lanes<V>::T;
  constexpr int N = Lanes<V>::kN;
  const std::vector<T> in = cases<T>();
  const unsigned saved = _mm_getcsr();
  for (size_t i = 0; i < in.size(); ++i) {
    V x{};
    for (int l = 0; l < N; ++l) x[l] = in[(i + l) % in.size()];
    std::fesetround(mode);
    const unsigned csr = _mm_getcsr();
    _mm_setcsr(csr & ~0x3Fu);
    const V r = roundInstruction<D>(x);
    const bool inexact = _mm_getcsr() & 0x20;
    std::fesetround(FE_TONEAREST);
    bool changed = false;
    for (int l = 0; l < N; ++l) {
      std::fesetround(mode);
      const T want = std::nearbyint(x[l]);
      std::fesetround(FE_TONEAREST);
      changed |= want != x[l];
      ASSERT_EQ(std::memcmp(&r[l], &want, sizeof(T)), 0) << x[l] << " mode " << mode << " width " << sizeof(V);
    }
    EXPECT_EQ(inexact, changed) << x[0] << " mode " << mode;
  }
  // A signalling NaN comes back quiet, its payload kept.
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  // (Built from its bits: a float value may pass through a conversion that quiets it.)
  const U snan = sizeof(T) == 4 ? U(0x7FA00001u) : U(0x7FF4000000000001ull);
  U lanes[N];
  for (U& l : lanes) l = snan;
  V s;
  std::memcpy(&s, lanes, sizeof s);
  const V r = roundInstruction<D>(s);
  U got;
  std::memcpy(&got, &r[0], sizeof got);
  EXPECT_EQ(got, snan | (U{1} << (sizeof(T) == 4 ? 22 : 51))) << "width " << sizeof(V);
  _mm_setcsr(saved);
}

template <class V>
void checkAll() {
  checkDirection<V, RoundDir::Down>(FE_DOWNWARD);
  checkDirection<V, RoundDir::Up>(FE_UPWARD);
  checkDirection<V, RoundDir::TowardZero>(FE_TOWARDZERO);
  const struct {
    int mode;
    double want;  // -2.5 rounded
  } current[] = {{FE_TONEAREST, -2}, {FE_DOWNWARD, -3}, {FE_UPWARD, -2}, {FE_TOWARDZERO, -2}};
  for (const auto& [mode, want] : current) {
    // Current: the MXCSR direction the caller set.
    const unsigned saved = _mm_getcsr();
    std::fesetround(mode);
    using T = typename Lanes<V>::T;
    V x = V{} + T(-2.5);
    __asm__ volatile("" : "+x"(x));  // a run-time value, which the compiler cannot round in advance
    const V r = roundInstruction<RoundDir::Current>(x);
    std::fesetround(FE_TONEAREST);
    _mm_setcsr(saved);
    EXPECT_EQ(r[0], T(want)) << mode;
  }
}

TEST(RoundInstruction, EveryDirectionAndWidth) {
  if constexpr (kHasRoundInstruction) {
    checkAll<Vec<float, 16>>();
    checkAll<Vec<double, 16>>();
    checkAll<VF>();
    checkAll<VD>();
  } else {
    GTEST_SKIP() << "no rounding instruction in this build";
  }
}

}  // namespace
