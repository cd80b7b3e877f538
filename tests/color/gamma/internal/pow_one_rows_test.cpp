// The power over a run of values: the vector body gives the scalar function's bits at every run length
// 1 … 2·64 + 3 and several offsets, for exponents whose main path covers every normal base (0.45), only
// part of them (2.2222223, 40, 1e-30) or none (0, infinity, NaN), on bases across the whole exponent
// range mixed with zeros, subnormals, negatives, infinities, NaNs, 1 and the bases next to the table's
// rounding boundaries; and the tabled body of the forward curve's exponent on every base of its range and
// those next to it, rounding to nearest, and on a sample of them under each directed rounding.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "color/gamma/pow_one_rows.h"
#include "support/test_code.h"

namespace {

namespace po = wyq::WYQ_CODE::color::powone;

uint32_t bitsOf(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}
float floatOf(uint32_t u) {
  float x;
  std::memcpy(&x, &u, 4);
  return x;
}

TEST(ColorPowOneRow, VectorEqualsScalarAtEveryTail) {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 8;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, -2.5f, inf, -inf, nan, 0x1p-149f, 0x1p-127f, 0x1.fffffep127f,
                            0x1p-126f, 1.0078125f, 0.99609375f, 0.018f, 0x1.fcp0f, 0x1.fep-1f};
  std::mt19937 rng(141);
  std::vector<float> src(kMaxRun + 2 * kPad);
  for (float y : {0.45f, 2.2222223f, 40.0f, 1e-30f, -0.45f, 3.0f, 0.0f, inf, nan}) {
    for (int fill = 0; fill < 3; ++fill) {
      for (float& v : src) {
        if (fill == 0) v = floatOf(0x00800000u + rng() % 0x7F000000u);  // positive normals, every exponent
        else if (fill == 1) v = rng() % 4 == 0 ? specials[rng() % 17] : floatOf(0x3C000000u + rng() % 0x07000000u);
        else v = floatOf(static_cast<uint32_t>(rng()));                   // any pattern
      }
      for (int n = 1; n <= kMaxRun; ++n)
        for (int off : {0, 1, 3}) {
          std::vector<float> a(src), b(src);
          po::powOneRow<true>(a.data() + off, n, y);
          po::powOneRow<false>(b.data() + off, n, y);
          for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(bitsOf(a[i]), bitsOf(b[i])) << "y " << y << " n " << n << " offset " << off << " at " << i
                                                  << " x " << src[i];
        }
    }
  }
}

// Every base of [2^-7, 2) (all 2^26) and 4,096 patterns either side, in the gamma row's blocks of 384
// values; under the directed roundings every seventh base (and under the sanitizers, whose run looks for
// faults of memory rather than of rounding, every sixteenth of those). The tabled body rounds to nearest
// only where its double is far from a midpoint between two floats (without that test 187 bases of the
// range come out otherwise), and not under a directed rounding, where the floats themselves decide
// (taken there, it gives other bits for 5,174 bases under truncation).
TEST(ColorPowOneRow, TabledExponentEqualsScalarOnEveryBaseOfItsRange) {
  constexpr int kBlock = 384;
  constexpr uint32_t kFirst = 0x3C000000u - 4096, kEnd = 0x40000000u + 4096;
  const uint32_t saved = _mm_getcsr();
  for (const uint32_t rounding : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
    _mm_setcsr((saved & ~0x6000u) | rounding);
    const uint32_t stride = (rounding ? 7 : 1) * (wyq::test::librarySanitized() ? 16 : 1);
    float a[kBlock], b[kBlock];
    long differing = 0;
    uint32_t first = 0;
    for (uint64_t at = kFirst; at < kEnd; at += uint64_t(kBlock) * stride) {
      int n = 0;
      for (uint64_t u = at; u < kEnd && n < kBlock; u += stride) a[n++] = floatOf(static_cast<uint32_t>(u));
      std::memcpy(b, a, sizeof a);
      po::powOneRow<true>(a, n, 0.45f);
      po::powOneRow<false>(b, n, 0.45f);
      for (int i = 0; i < n; ++i)
        if (bitsOf(a[i]) != bitsOf(b[i]) && differing++ == 0) first = static_cast<uint32_t>(at + uint64_t(i) * stride);
    }
    _mm_setcsr(saved);
    EXPECT_EQ(differing, 0) << "rounding field " << rounding << ", first base pattern " << std::hex << first;
  }
}

}  // namespace
