// The L-form Gaussian's vector conversion and fused column-and-conversion bodies against the scalar
// conversion of the scalar column sums, at every length from 1 to 2·64 + 3.
#include <gtest/gtest.h>

#include <fenv.h>
#include <math.h>

#include <random>
#include <vector>

#include "support/sweeps.h"
#include "vision/filter/gaussian_l_kernels.h"

namespace wyq::WYQ_CODE::gaussl {
namespace {

constexpr int kMaxLen = 2 * 64 + 3;

// Rounding boundaries of every destination type, NaNs of both signs, infinities and signed zeros.
const float kSpecials[] = {NAN,    -NAN,    INFINITY, -INFINITY, 0.0f,     -0.0f,    -0.4f,    0.5f,   1.5f,
                           2.5f,   3.5f,    254.5f,   255.5f,    256.0f,   65534.5f, 65535.5f, 7.0e4f, -32768.5f,
                           -32767.5f, 32766.5f, 32767.5f, -1.0e9f, 1.0e9f, -2.5f};

template <class T>
void checkConvert() {
  std::mt19937 g(3);
  std::uniform_real_distribution<float> u(-70000.0f, 70000.0f);
  for (int m = 1; m <= kMaxLen; ++m) {
    std::vector<float> f(m);
    for (int j = 0; j < m; ++j) f[j] = j % 3 == 0 ? kSpecials[(j / 3 + m) % (sizeof kSpecials / 4)] : u(g);
    std::vector<T> out(m + 1, static_cast<T>(77));
    convertRow(f.data(), out.data(), m);
    for (int j = 0; j < m; ++j) ASSERT_EQ(out[j], convertOne<T>(f[j])) << "m " << m << " j " << j << " q " << f[j];
    ASSERT_EQ(out[m], static_cast<T>(77)) << "m " << m;
  }
}

TEST(GaussianLKernels, ConversionBodiesAgree) {
  checkConvert<Wyq8u>();
  checkConvert<Wyq16u>();
  checkConvert<Wyq16s>();
}

// Finite values whose column sums stay far below 2^22 (the clamp-free bodies' domain): the rounding
// boundaries of every destination type and values beyond each type's range, so the narrowing saturates.
const float kBoundedSpecials[] = {0.0f,      -0.0f,     -0.4f,    0.5f,     1.5f,      2.5f,      254.5f,
                                  255.5f,    256.0f,    65534.5f, 65535.5f, 7.0e4f,    -32768.5f, -32767.5f,
                                  32766.5f,  32767.5f,  -2.5f,    -7.0e4f,  -1.0e6f,   1.0e6f,    -0.5f};

// A ring of values: random ones, every 17th a special (the clamp-free bodies get the bounded specials).
template <bool Bounded>
std::vector<float> ringValues(size_t n, uint32_t seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<float> u(Bounded ? -70000.0f : -400.0f, Bounded ? 140000.0f : 66000.0f);
  std::vector<float> ring(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t s = i / 17;
    ring[i] = i % 17 != 0 ? u(g)
              : Bounded   ? kBoundedSpecials[s % (sizeof kBoundedSpecials / 4)]
                          : kSpecials[s % (sizeof kSpecials / 4)];
  }
  return ring;
}

// The fused form against colSum into a work row and the scalar conversion, for every top slot.
template <class T, int R, bool Bounded = false>
void checkFused() {
  constexpr int k = 2 * R + 1;
  const float taps[4] = {0.0702f, 0.1311f, 0.1907f, 0.2161f};
  const intptr_t ringStep = (kMaxLen + 16) * 4;
  std::vector<float> ring = ringValues<Bounded>(k * (kMaxLen + 16), R);
  std::vector<float> work(kMaxLen), sums(kMaxLen);
  for (int32_t top = 0; top < k; ++top)
    for (int m = 1; m <= kMaxLen; ++m) {
      colSum<R>(ring.data(), ringStep, top, k, sums.data(), m, taps);
      std::vector<T> out(m + 1, static_cast<T>(55));
      colSumConvert<T, R, Bounded>(ring.data(), ringStep, top, k, out.data(), m, taps, work.data());
      for (int j = 0; j < m; ++j) ASSERT_EQ(out[j], convertOne<T>(sums[j])) << "R " << R << " m " << m << " j " << j;
      ASSERT_EQ(out[m], static_cast<T>(55)) << "R " << R << " m " << m;
    }
}

TEST(GaussianLKernels, FusedColumnBodiesAgree) {
  checkFused<Wyq8u, 1>();
  checkFused<Wyq8u, 2>();
  checkFused<Wyq8u, 3>();
  checkFused<Wyq16u, 2>();
  checkFused<Wyq16s, 1>();
  checkFused<Wyq16s, 3>();
}

uint32_t bitsOf(float f) { return __builtin_bit_cast(uint32_t, f); }

template <class T>
T sample(std::mt19937& g) {
  if constexpr (std::is_same_v<T, float>) return std::uniform_real_distribution<float>(-3.0e4f, 3.0e4f)(g);
  else return static_cast<T>(g());
}

// The register form against the unrolled kernels (R 1, 2, 3) and the passes of the run-time radius (R 0),
// for every run length (runs of fewer than four outputs are left to them).
template <class T, int Ch, int R>
void checkRowRegs(int32_t k) {
  const int32_t r = k >> 1;
  std::mt19937 g(k * 7 + Ch);
  float t[16];
  for (int i = 0; i <= r; ++i) t[i] = 0.01f + 0.0173f * static_cast<float>(i * i);
  for (int n = 1; n <= kMaxLen; ++n) {
    std::vector<T> x((n + 2 * r) * Ch);
    for (auto& v : x) v = sample<T>(g);
    std::vector<float> want(n * Ch), got(n * Ch + 1, -5.0f);
    rowMem<T, Ch, R>(x.data() + r * Ch, want.data(), n, t, k);
    if (!rowGeneralBlocks<T, Ch>(x.data() + r * Ch, got.data(), n, t, k)) {
      for (float v : got) ASSERT_EQ(v, -5.0f) << "k " << k << " n " << n;
      continue;
    }
    for (int j = 0; j < n * Ch; ++j)
      ASSERT_EQ(bitsOf(got[j]), bitsOf(want[j])) << "k " << k << " n " << n << " j " << j;
    ASSERT_EQ(got[n * Ch], -5.0f) << "k " << k << " n " << n;
  }
}

template <class T, int Ch>
void checkRowRegsAll() {
  checkRowRegs<T, Ch, 1>(3);
  checkRowRegs<T, Ch, 2>(5);
  checkRowRegs<T, Ch, 3>(7);
  for (int32_t k : {9, 11, 13}) checkRowRegs<T, Ch, 0>(k);
}

TEST(GaussianLKernels, RowBodiesAgree) {
  checkRowRegsAll<Wyq8u, 1>();
  checkRowRegsAll<Wyq8u, 3>();
  checkRowRegsAll<Wyq16u, 1>();
  checkRowRegsAll<Wyq16s, 3>();
  checkRowRegsAll<float, 1>();
  checkRowRegsAll<float, 3>();
}

// The register form of the run-time radius against colSum<0> (which keeps its running sums in the top
// slot, so it runs on a copy of the ring) and the scalar conversion, for every top slot.
template <class T, bool Bounded = false>
void checkColGeneral(int32_t k) {
  const int32_t r = k >> 1;
  std::mt19937 g(k);
  std::uniform_real_distribution<float> u(-400.0f, 66000.0f);
  float t[16];
  for (int i = 0; i <= r; ++i) t[i] = 0.02f + 0.011f * static_cast<float>(i);
  const intptr_t ringStep = (kMaxLen + 16) * 4;
  std::vector<float> ring(k * (kMaxLen + 16));
  if constexpr (Bounded)
    ring = ringValues<true>(ring.size(), k);
  else
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = i % 19 == 0 ? kSpecials[(i / 19) % (sizeof kSpecials / 4)] : u(g);
  for (int32_t top = 0; top < k; ++top)
    for (int m = 1; m <= kMaxLen; ++m) {
      std::vector<float> copy = ring, sums(m);
      colSum<0>(copy.data(), ringStep, top, k, sums.data(), m, t);
      std::vector<T> out(m + 1, static_cast<T>(33));
      std::vector<const float*> rows(k);
      if (!colGeneralBlocks<T, Bounded>(ring.data(), ringStep, top, k, out.data(), m, t, rows.data())) {
        for (const T& v : out) ASSERT_EQ(v, static_cast<T>(33)) << "k " << k << " m " << m;
        continue;
      }
      for (int j = 0; j < m; ++j) {
        if constexpr (std::is_same_v<T, float>)
          ASSERT_EQ(bitsOf(out[j]), bitsOf(sums[j])) << "k " << k << " top " << top << " m " << m << " j " << j;
        else
          ASSERT_EQ(out[j], convertOne<T>(sums[j])) << "k " << k << " top " << top << " m " << m << " j " << j;
      }
      ASSERT_EQ(out[m], static_cast<T>(33)) << "k " << k << " m " << m;
    }
}

TEST(GaussianLKernels, GeneralColumnBodiesAgree) {
  for (int32_t k : {9, 11}) {
    checkColGeneral<Wyq8u>(k);
    checkColGeneral<Wyq16u>(k);
    checkColGeneral<Wyq16s>(k);
    checkColGeneral<float>(k);
  }
}

// The row-addressed column (the fast route's) against colSum<R> and the clamp-free conversion, for every
// radius form, top slot and length: integer results equal (bounded sums), float results equal wherever
// they are not NaN, NaN exactly where colSum's is, and the NaN report true then (and else only where a
// result is infinite).
template <class T, int R>
void checkColRows(int32_t k) {
  const int32_t r = k >> 1;
  float t[16];
  for (int i = 0; i <= r; ++i) t[i] = 0.02f + 0.011f * static_cast<float>(i);
  constexpr bool kFloat = std::is_same_v<T, float>;
  const intptr_t ringStep = (kMaxLen + 16) * 4;
  std::vector<float> ring = ringValues<!kFloat>(k * (kMaxLen + 16), k);
  if constexpr (kFloat)  // a NaN in a few slots and lengths only, so that most rows report none
    for (size_t i = 0; i < ring.size(); ++i)
      if (!(ring[i] == ring[i]) && i % 3 != 0) ring[i] = 1.0f;
  std::vector<const float*> rows(k);
  for (int32_t top = 0; top < k; ++top)
    for (int m = 1; m <= kMaxLen; ++m) {
      std::vector<float> copy = ring, sums(m);
      colSum<R>(copy.data(), ringStep, top, k, sums.data(), m, t);
      std::vector<T> out(m + 1, static_cast<T>(44));
      const bool nan = colRows<T, R>(ring.data(), ringStep, top, k, out.data(), m, t, rows.data());
      bool want = false, infinite = false;
      for (int j = 0; j < m; ++j) {
        if constexpr (kFloat) {
          const bool isNaN = !(sums[j] == sums[j]);
          want |= isNaN;
          infinite |= std::isinf(sums[j]);
          if (isNaN) ASSERT_TRUE(!(out[j] == out[j])) << "k " << k << " top " << top << " m " << m << " j " << j;
          else ASSERT_EQ(bitsOf(out[j]), bitsOf(sums[j])) << "k " << k << " top " << top << " m " << m << " j " << j;
        } else {
          ASSERT_EQ(out[j], convertOne<T>(sums[j])) << "k " << k << " top " << top << " m " << m << " j " << j;
        }
      }
      ASSERT_TRUE(want ? nan : !nan || infinite) << "k " << k << " top " << top << " m " << m << " report " << nan;
      ASSERT_EQ(out[m], static_cast<T>(44)) << "k " << k << " m " << m;
    }
}

template <class T>
void checkColRowsAll() {
  checkColRows<T, 1>(3);
  checkColRows<T, 2>(5);
  checkColRows<T, 3>(7);
  for (int32_t k : {9, 11}) checkColRows<T, 0>(k);
}

TEST(GaussianLKernels, RowAddressedColumnAgrees) {
  const int saved = fegetround();
  for (const auto& mode : wyq::test::kRoundingModes) {
    SCOPED_TRACE(mode.name);
    fesetround(mode.mode);
    checkColRowsAll<Wyq8u>();
    checkColRowsAll<Wyq16u>();
    checkColRowsAll<Wyq16s>();
    checkColRowsAll<float>();
  }
  fesetround(saved);
}

// The clamp-free conversions (sums finite and below 2^22, saturated by the narrowing) against the clamped
// scalar conversion, in every rounding mode: the fused bodies and the run-time radius, every length and
// top slot, with values past each type's range and on its rounding boundaries.
TEST(GaussianLKernels, ClampFreeBodiesAgreeInEveryRoundingMode) {
  const int saved = fegetround();
  for (const auto& mode : wyq::test::kRoundingModes) {
    SCOPED_TRACE(mode.name);
    fesetround(mode.mode);
    checkFused<Wyq8u, 1, true>();
    checkFused<Wyq8u, 3, true>();
    checkFused<Wyq16u, 2, true>();
    checkFused<Wyq16s, 1, true>();
    checkFused<Wyq16s, 3, true>();
    for (int32_t k : {9, 11}) {
      checkColGeneral<Wyq8u, true>(k);
      checkColGeneral<Wyq16u, true>(k);
      checkColGeneral<Wyq16s, true>(k);
    }
  }
  fesetround(saved);
}

// The bound on the taps: the initialisation's weights pass; weights past it, NaN and infinite ones, and
// kernels past 2^16 taps fail.
TEST(GaussianLKernels, BoundedSumsOnlyForBoundedTaps) {
  struct Case {
    std::vector<float> t;
    int32_t k;
    bool want;
  } cases[] = {
      {{0.2741f, 0.4518f}, 3, true},          {{1.0f, 2.0f}, 3, true},   {{1.0f, 2.0001f}, 3, false},
      {{-1.0f, 2.0f}, 3, true},               {{-1.6f, 1.0f}, 3, false}, {{NAN, 0.5f}, 3, false},
      {{0.1f, INFINITY}, 3, false},           {{0.0f, 4.0f}, 3, true},   {{0.0f, 0.0f, 0.0f, 4.5f}, 7, false},
      {std::vector<float>(32769, 0.0f), 65537, false}, {std::vector<float>(32768, 0.0f), 65535, true},
  };
  for (const Case& c : cases) EXPECT_EQ(boundedSums(c.t.data(), c.k), c.want) << "k " << c.k << " t0 " << c.t[0];
}

}  // namespace
}  // namespace wyq::WYQ_CODE::gaussl
