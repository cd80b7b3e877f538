// The division row kernels of signal/arith/div.h against the definition (signal/arith/div_reference.h): every pair of
// 8-bit operands at every scale factor of the 8u spans; every 16-bit dividend over a table of divisors
// (small values, both sides of each power of two, the extremes, random ones) at the scale factors where
// the single-precision lanes end and begin; every rounding mode. Long rows put almost every element in
// the vector lanes; the exported tests cover the tails and alignments.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "signal/arith/div.h"
#include "signal/arith/div_reference.h"
#include "support/compare.h"
#include "support/random.h"

using namespace wyq::WYQ_CODE;
using namespace wyq::test;
using divref::divOrZero;
using divref::Mode;

namespace {

template <class T>
std::vector<T> divisorTable(uint64_t seed) {
  std::vector<int64_t> v = {0};
  for (int64_t k = 1; k <= 32; ++k) v.push_back(k);
  for (int b = 7; b < 16; ++b)
    for (int64_t d : {int64_t{1} << b, (int64_t{1} << b) - 1, (int64_t{1} << b) + 1}) v.push_back(d);
  for (int64_t d : {122, 255, 3000, 32767, 32768, 65534, 65535}) v.push_back(d);
  Rng r(seed);
  for (int k = 0; k < 8; ++k) v.push_back(static_cast<int64_t>(r.below(65536)));
  std::vector<T> out;
  for (int64_t d : v) {
    for (int64_t s : {d, -d})
      if (s >= std::numeric_limits<T>::min() && s <= std::numeric_limits<T>::max()) out.push_back(static_cast<T>(s));
  }
  return out;
}

const Mode kModes[] = {Mode::Zero, Mode::Near, Mode::HalfAway};

TEST(DivKernels, EveryPair8u) {
  std::vector<Wyq8u> a(65536), b(65536), d(65536), want(65536);
  for (int i = 0; i < 65536; ++i) a[i] = static_cast<Wyq8u>(i >> 8), b[i] = static_cast<Wyq8u>(i);
  for (int32_t sf = -15; sf <= 8; ++sf) {
    for (int i = 0; i < 65536; ++i) want[i] = divOrZero<Wyq8u>(b[i], a[i], sf);
    ASSERT_EQ(ownwyqsDiv_8u(a.data(), b.data(), d.data(), 65536, sf), 1);
    ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "scale factor " << sf;
    for (int m = 0; m < 3; ++m) {
      for (int i = 0; i < 65536; ++i) want[i] = divOrZero<Wyq8u>(b[i], a[i], sf, kModes[m]);
      ASSERT_EQ(ownwyqsDiv_Round_8u(a.data(), b.data(), d.data(), 65536, m, sf), 1);
      ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "mode " << m << " scale factor " << sf;
    }
  }
  // By a constant: all dividends of every constant.
  std::vector<Wyq8u> x(256), dc(256), wc(256);
  for (int i = 0; i < 256; ++i) x[i] = static_cast<Wyq8u>(i);
  for (int32_t sf = -15; sf <= 8; ++sf)
    for (int v = 1; v < 256; ++v) {
      for (int i = 0; i < 256; ++i) wc[i] = divOrZero<Wyq8u>(i, v, sf);
      ownwyqsDivC_8u(x.data(), v, dc.data(), 256, sf);
      ASSERT_TRUE(equalValues(dc.data(), wc.data(), 256)) << "constant " << v << " scale factor " << sf;
    }
}

template <class T, class Kernel, class KernelC, class KernelR>
void every16(Kernel div, KernelC divC, KernelR divRound, std::initializer_list<int32_t> factors) {
  const std::vector<T> table = divisorTable<T>(sizeof(T) * 13 + std::numeric_limits<T>::is_signed);
  std::vector<T> n(65536), a(65536), d(65536), want(65536);
  for (int i = 0; i < 65536; ++i) n[i] = static_cast<T>(i);
  for (int32_t sf : factors)
    for (size_t t = 0; t < table.size(); ++t) {
      const T v = table[t];
      std::fill(a.begin(), a.end(), v);
      for (int i = 0; i < 65536; ++i) want[i] = divOrZero<T>(n[i], v, sf);
      ASSERT_EQ(div(a.data(), n.data(), d.data(), 65536, sf), v == 0 ? 1 : 0);
      ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "divisor " << v << " scale factor " << sf;
      if (v != 0) {
        divC(n.data(), v, d.data(), 65536, sf);
        ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "constant " << v << " scale factor " << sf;
      }
      for (int m = 0; m < 3 && t < 48; m += 2) {  // nearest is the plain kernel's rounding
        for (int i = 0; i < 65536; ++i) want[i] = divOrZero<T>(n[i], v, sf, kModes[m]);
        divRound(a.data(), n.data(), d.data(), 65536, m, sf);
        ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "mode " << m << " divisor " << v << " sf " << sf;
      }
    }
}

TEST(DivKernels, EveryDividend16s) {
  every16<Wyq16s>(ownwyqsDiv_16s, ownwyqsDivC_16s, ownwyqsDiv_Round_16s, {-8, -1, 0, 1, 15});
}
TEST(DivKernels, EveryDividend16u) {
  every16<Wyq16u>(ownps_Div_16u_Sfs, ownps_DivC_16u_Sfs, ownwyqsDiv_Round_16u, {-7, 0, 1, 16});
}

// val / x for every x of every tested constant, half-way quotients included.
TEST(DivKernels, ReverseEvery16u) {
  std::vector<Wyq16u> x(65536), d(65536), want(65536);
  for (int i = 0; i < 65536; ++i) x[i] = static_cast<Wyq16u>(i);
  for (int v : {1, 2, 3, 7, 100, 255, 1000, 32767, 32768, 40000, 65535}) {
    for (int i = 0; i < 65536; ++i) want[i] = i == 0 ? 65535 : divOrZero<Wyq16u>(v, i, 0);
    ASSERT_EQ(ownwyqsDivCRev_16u(x.data(), static_cast<Wyq16u>(v), d.data(), 65536), 1);
    ASSERT_TRUE(equalValues(d.data(), want.data(), 65536)) << "constant " << v;
  }
}

// Wide kernels at their extremes, through the 64-bit engine.
TEST(DivKernels, WideExtremes) {
  const Wyq32s n[] = {7, 5, -7, INT32_MIN, INT32_MIN, INT32_MAX, 1, -1, 9, -9, 0};
  const Wyq32s v[] = {2, 2, 2, -1, 1, -1, INT32_MAX, INT32_MIN, 0, 0, 0};
  Wyq32s d[11];
  for (int32_t sf : {-62, -31, -1, 0, 1, 31, 32}) {
    ASSERT_EQ(ownwyqsDiv_32s(v, n, d, 11, sf), 1);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(d[i], divOrZero<Wyq32s>(n[i], v[i], sf)) << i << " sf " << sf;
  }
  ASSERT_EQ(ownwyqsDiv_32s(v, n, d, 8, 0), 0);
  EXPECT_EQ(d[0], 4);
  EXPECT_EQ(d[3], INT32_MAX);
  EXPECT_EQ(d[5], -INT32_MAX);
  // 32s16s: the example that a paired reciprocal rounds to 3; the exact tie 3.5 is 4.
  const Wyq16s dv[] = {5, 1, 7, 1, 1, 1, 1, 1};
  const Wyq32s nv[] = {35, 0, 0, 0, 0, 0, 0, 0};
  Wyq16s o[8];
  ASSERT_EQ(ownwyqsDiv_32s16s(dv, nv, o, 8, 1), 0);
  EXPECT_EQ(o[0], 4);
  const Wyq64s val = 3;
  Wyq64s big[] = {INT64_MAX, INT64_MIN, 9, -9};
  ownsDivC_64s_ISfs_R4(&val, big, 4, -2);
  EXPECT_EQ(big[0], INT64_MAX);
  EXPECT_EQ(big[1], INT64_MIN);
  EXPECT_EQ(big[2], 12);
  EXPECT_EQ(big[3], -12);
}

}  // namespace
