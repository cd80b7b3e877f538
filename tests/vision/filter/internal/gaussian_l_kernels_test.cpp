// The L-form Gaussian's vector conversion and fused column-and-conversion bodies against the scalar
// conversion of the scalar column sums, at every length from 1 to 2·64 + 3.
#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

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

// The fused form against colSum into a work row and the scalar conversion, for every top slot.
template <class T, int R>
void checkFused() {
  constexpr int k = 2 * R + 1;
  std::mt19937 g(R);
  std::uniform_real_distribution<float> u(-400.0f, 66000.0f);
  const float taps[4] = {0.0702f, 0.1311f, 0.1907f, 0.2161f};
  const intptr_t ringStep = (kMaxLen + 16) * 4;
  std::vector<float> ring(k * (kMaxLen + 16));
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = i % 17 == 0 ? kSpecials[(i / 17) % (sizeof kSpecials / 4)] : u(g);
  std::vector<float> work(kMaxLen), sums(kMaxLen);
  for (int32_t top = 0; top < k; ++top)
    for (int m = 1; m <= kMaxLen; ++m) {
      colSum<R>(ring.data(), ringStep, top, k, sums.data(), m, taps);
      std::vector<T> out(m + 1, static_cast<T>(55));
      colSumConvert<T, R>(ring.data(), ringStep, top, k, out.data(), m, taps, work.data());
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

}  // namespace
}  // namespace wyq::WYQ_CODE::gaussl
