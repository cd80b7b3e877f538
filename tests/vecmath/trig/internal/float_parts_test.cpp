// The float trigonometric kernels' table reads: the sector reduction with each lane's row of 1/pi read
// whole gives the gathered reduction's k, hi and lo bit for bit, at every exponent and in both sign
// modes, one register alone or in packs; the row reads put each lane's entries in its own lane.
#include <gtest/gtest.h>

#include <cstring>

#include "support/random.h"
#include "vecmath/trig/float_parts.h"
#include "vecmath/trig/reduce.h"

using namespace wyq::WYQ_CODE;

namespace {

using V = simd::VF;
using U = vm::UOf<V>;
constexpr int kN = simd::Lanes<V>::kN;

uint32_t bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}

TEST(VmTrigFloatParts, SectorsMatchTheGatheredReduction) {
  wyq::test::Rng rng(0x5EC7);
  for (uint32_t e = 0; e < 256; ++e)
    for (int rep = 0; rep < 8; ++rep) {
      // Lanes of exponent e (plus one lane each of its neighbours), both signs.
      alignas(32) uint32_t xb[2 * kN];
      for (int j = 0; j < 2 * kN; ++j) {
        const uint32_t ej = j == 1 ? (e + 1) & 255u : j == 2 ? (e + 255) & 255u : e;
        xb[j] = (static_cast<uint32_t>(rng.next()) & 0x807FFFFFu) | (ej << 23);
      }
      for (bool signedReduction : {false, true}) {
        simd::Pack<V, 2> x;
        simd::loadPack(xb, x);
        const simd::Pack<U, 2> s = signedReduction ? simd::as<U>(x) & 0x80000000u : simd::Pack<U, 2>{};
        const vm::SectorsPackF<V, 2> p = vm::sectorsF(x, s);
        for (int r = 0; r < 2; ++r) {
          const vm::SectorsF<V> want = vm::reducePio128f(x.v[r], s.v[r]);
          const vm::SectorsF<V> one = vm::sectorsF(x.v[r], s.v[r]);
          for (int j = 0; j < kN; ++j) {
            SCOPED_TRACE(testing::Message() << std::hex << xb[r * kN + j] << " signed " << signedReduction);
            if ((xb[r * kN + j] & 0x7F800000u) == 0x7F800000u) continue;  // finite x only
            EXPECT_EQ(p.k.v[r][j], want.k[j]);
            EXPECT_EQ(bits(p.hi.v[r][j]), bits(want.hi[j]));
            EXPECT_EQ(bits(p.lo.v[r][j]), bits(want.lo[j]));
            EXPECT_EQ(one.k[j], want.k[j]);
            EXPECT_EQ(bits(one.hi[j]), bits(want.hi[j]));
            EXPECT_EQ(bits(one.lo[j]), bits(want.lo[j]));
          }
        }
      }
    }
}

TEST(VmTrigFloatParts, RowReadsKeepLanesApart) {
  alignas(32) float table[64];
  for (int i = 0; i < 64; ++i) table[i] = static_cast<float>(i);
  alignas(32) uint32_t at[kN];
  for (int j = 0; j < kN; ++j) at[j] = static_cast<uint32_t>((j * 7 + 3) % 40);
  V f[3][4];
  vm::rowsOf4FAt(table, simd::load<U>(at), {0, 4, 6}, f);
  const int off[3] = {0, 4, 6};
  for (int n = 0; n < 3; ++n)
    for (int m = 0; m < 4; ++m)
      for (int j = 0; j < kN; ++j) EXPECT_EQ(f[n][m][j], static_cast<float>(at[j] + off[n] + m)) << n << m << j;
}

}  // namespace
