// The separable filter's vector row and column bodies against its scalar ones, bit for bit, at every
// length from 1 to 2·64 + 3 (every tail of a block of the widest registers), for each order of the row
// kernels and each column run split.
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>
#include <xmmintrin.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "separable_stages.h"
#include "vision/filter/separable.h"
#include "vision/filter/separable_32f_fixed.h"

namespace wyq::WYQ_CODE::separable::stages_test {
namespace {

TEST(SeparableStages, RowBodiesAgree) {
  checkRows<Wyq8u, int16_t, 1>();
  checkRows<Wyq8u, int16_t, 3>();
  checkRows<Wyq8u, int16_t, 4>();
  checkRows<Wyq16s, int16_t, 1>();
  checkRows<Wyq16s, int16_t, 3>();
  checkRows<Wyq16s, int16_t, 4>();
  checkRows<Wyq16u, float, 1>();
  checkRows<Wyq16u, float, 3>();
  checkRows<Wyq16u, float, 4>();
  checkRows<float, float, 1>();
  checkRows<float, float, 3>();
  checkRows<float, float, 4>();
}

// Column results from a ring of h rows starting at slot s: the vector blocks (rows of at least one
// block) against the scalar sum and conversion of each element. Ring values include NaN, infinities,
// -0 and values beyond every destination range.
template <class D, class Tap>
void checkColumns() {
  constexpr bool seq = std::is_same_v<D, Wyq16u>;
  std::mt19937 g(7);
  const float specials[] = {NAN, -NAN, INFINITY, -INFINITY, -0.0f, 254.99f, 255.5f, -1.7f, 65535.9f, 40000.0f,
                            -40000.0f, 32767.5f, -32768.9f, 1.0e9f};
  for (int32_t h : {1, 2, 3, 4, 5, 7, 9}) {
    std::vector<Tap> taps(h);
    for (auto& t : taps) t = std::is_same_v<Tap, float> ? static_cast<Tap>(randomValue<float>(g) * 1.0e-3f)
                                                         : static_cast<Tap>(static_cast<int32_t>(g() % 200) - 100);
    const float rec = std::is_same_v<Tap, int16_t> ? recip(37) : 1.0f;
    const intptr_t rowBytes = (kMaxLen + 3) * 4;
    std::vector<float> ring(static_cast<size_t>(h) * (kMaxLen + 3));
    for (size_t i = 0; i < ring.size(); ++i)
      ring[i] = i % 13 == 0 ? specials[(i / 13) % 14]
                            : randomValue<float>(g) * (std::is_same_v<D, float> ? 1.0f : 0.05f);
    const uint8_t* rows = reinterpret_cast<const uint8_t*>(ring.data());
    for (int32_t s = 0; s < h; ++s)
      for (int m = 1; m <= kMaxLen; ++m) {
        std::vector<D> out(m + 1, static_cast<D>(99));
        columnRow<D, Tap>(rows, rowBytes, h, s, reinterpret_cast<const uint8_t*>(taps.data()), rec, out.data(), m);
        for (int i = 0; i < m; ++i) {
          auto p = [&](int32_t k) {
            const int32_t slot = (s + k) % h;
            return static_cast<float>(taps[k]) * ring[static_cast<size_t>(slot) * (kMaxLen + 3) + i];
          };
          const D want = columnValue<D, Tap>(columnSum<float, seq>(h, h - s, p), rec);
          if constexpr (std::is_same_v<D, float>)
            ASSERT_EQ(bitsOf(out[i]), bitsOf(want)) << "h " << h << " s " << s << " m " << m << " i " << i;
          else
            ASSERT_EQ(out[i], want) << "h " << h << " s " << s << " m " << m << " i " << i;
        }
        ASSERT_EQ(out[m], static_cast<D>(99)) << "h " << h << " s " << s << " m " << m;
      }
  }
}

TEST(SeparableStages, ColumnBodiesAgree) {
  checkColumns<Wyq8u, int16_t>();
  checkColumns<Wyq16s, int16_t>();
  checkColumns<Wyq16u, float>();
  checkColumns<float, float>();
}

// The single-precision rows of 7 and 9 taps whose sums leave out additions of +0.0 where nothing is
// flushed (fixed::rowSumLean) against sumOf's defined order, bit for bit, signed zeros included, under
// each rounding: rows mostly of signed zeros and of +-1 (so that products are zeros of either sign and
// sums cancel), taps +-0, +-1 and random ones, every length to 2.64 + 3.
template <int Ch, int K>
void checkLeanRows(uint32_t seed) {
  static_assert(fixed::kRowLeaner<Ch, K>, "a kernel whose lean order leaves something out");
  std::mt19937 g(seed);
  const float pick[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.0f, -0.0f, 3.0e-3f, -7.5f};
  float t[K];
  fixed::VF tv[K];
  for (int k = 0; k < K; ++k) {
    t[k] = g() % 4 == 0 ? randomValue<float>(g) : pick[g() % 4];
    tv[k] = simd::splat<fixed::VF>(t[k]);
  }
  const unsigned saved = _mm_getcsr();
  for (unsigned rc = 0; rc < 4; ++rc) {
    _mm_setcsr((saved & ~0xE040u) | rc << 13);
    for (int m = 1; m <= kMaxLen; ++m) {
      std::vector<float> in(m + (K - 1) * Ch), out(m + 1, 7.0f);
      for (auto& v : in) v = g() % 5 == 0 ? randomValue<float>(g) : pick[g() % 6];
      fixed::rowSumsInline<Ch, K, true>(in.data(), out.data(), m, t, tv);
      for (int e = 0; e < m; ++e) {
        auto p = [&](int32_t k) { return in[e + k * Ch] * t[k]; };
        const float want = sumOf<float>(orderOf<float, Ch>(K), K, p);
        ASSERT_EQ(bitsOf(out[e]), bitsOf(want)) << "Ch " << Ch << " K " << K << " rounding " << rc << " m " << m
                                                << " element " << e;
      }
      ASSERT_EQ(out[m], 7.0f);
    }
  }
  _mm_setcsr(saved);
}

TEST(SeparableStages, LeanRowSumsAsDefined) {
#if FLT_EVAL_METHOD == 0
  checkLeanRows<1, 9>(1);
  checkLeanRows<3, 7>(2);
  checkLeanRows<3, 9>(3);
#else
  GTEST_SKIP() << "excess precision";
#endif
}

}  // namespace
}  // namespace wyq::WYQ_CODE::separable::stages_test
