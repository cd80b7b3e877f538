// The tone-mapping row passes: the vector maximum equals the scalar fold and the vector mapping equals the
// scalar one at every width 1 … 2·64 + 3 and several source offsets, on random values with NaN, ±infinity,
// negatives, ±0, values whose product lands on 0 or 255 exactly and values far above 255 (integer
// conversion out of range). The maximum may differ from the fold only in the sign of a zero; nothing past
// a destination row is written. The mean's sum equals the row-order double chain bit for bit in every
// rounding mode, with and without flush-to-zero and denormals-as-zero.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "color/gamma/tone_rows.h"
#include "support/buffers.h"
#include "support/sweeps.h"
#include "support/test_code.h"

namespace {

namespace tn = wyq::WYQ_CODE::color::gamma::tone;

TEST(ColorToneRows, VectorEqualsScalarAtEveryWidth) {
  constexpr int kMaxRun = 2 * 64 + 3, kPad = 16, H = 3;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float specials[] = {nan, inf, -inf, -1.0f, -0.0f, 0.0f, 1.0f, 255.0f, 1e30f, 3e9f, 0.9999999f};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-0.25f, 1.25f);
  std::vector<float> src(static_cast<size_t>(kMaxRun + 2 * kPad) * H);
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < src.size(); ++i) {
      if (pass == 2) src[i] = i % 3 ? -0.0f : 0.0f;  // zeros of both signs only
      else src[i] = rng() % 9 == 0 ? specials[rng() % 11] : u(rng);
    }
    for (int n = 1; n <= kMaxRun; ++n)
      for (int off : {0, 1, 5}) {
        const int32_t ss = static_cast<int32_t>((n + kPad) * sizeof(float));
        const Size2D roi{n, H};
        const float* s = src.data() + off;
        const float mv = tn::maxOfRows<true>(s, ss, roi), ms = tn::maxOfRows<false>(s, ss, roi);
        ASSERT_TRUE(mv == ms || (std::isnan(mv) && std::isnan(ms))) << n << " " << off << " " << mv << " " << ms;
        for (float c : {255.0f, 1.0f, 255.0f / 1.25f, 1e-3f}) {
          const int32_t ds = n + kPad;
          std::vector<uint8_t> a(static_cast<size_t>(ds) * H + kPad, 0xA5), b(a);
          tn::mapRows<true>(s, ss, a.data(), ds, roi, c);
          tn::mapRows<false>(s, ss, b.data(), ds, roi, c);
          ASSERT_EQ(a, b) << "width " << n << " offset " << off << " c " << c;
        }
      }
  }
}

#if defined(__x86_64__)  // the 64-bit builds' grid runs
// Sources that take the sum's grid runs and every way out of them: values over several binades whose
// sums stay exact (the bench's kind of data), values down to 2^-40 that round, a large first value and
// later ones at half the sum's grid (ties under round-to-nearest, where s's last bit decides), a large
// first value and later ones on a grid far below it but coarser than the sum's, a few off it, NaN,
// ±infinity, negatives, −0 and subnormals among positive data (rejected runs), a sum that doubles every
// row (runs leaving the binade), negative and zero images. Widths 1 … 3·64 + 1 and a few long rows, one to
// three rows, row gaps, each source flush against a no-access page after its end and before its start.
TEST(ColorToneRows, MeanSumIsTheRowOrderChain) {
  using wyq::test::Guard;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float specials[] = {nan, -nan, inf, -inf, -1.0f, -0.0f, 0x1p-149f, -0x1p-140f, 0x1p-127f, 3e38f};
  std::mt19937 rng(139);
  wyq::test::GuardedArena arena(1 << 20);
  auto value = [&](int kind, size_t i, int y) -> float {
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    const float r = std::ldexp(1.0f + u01(rng), int(rng() % 7) - 1);  // 0.5 … 128, full mantissas
    switch (kind) {
      case 0: return r;
      case 1: return std::ldexp(u01(rng), -int(rng() % 41));
      case 2: return i == 0 ? 0x1p40f : rng() % 8 ? r : std::ldexp(float(2 * (rng() % 4) + 1), -13);
      case 3: return rng() % 97 ? r : specials[rng() % 10];
      case 4: return std::ldexp(r, 3 * y) * (1.0f + float(i % 5));
      case 5: return -r;
      case 7: return i == 0 ? 0x1p30f : rng() % 61 ? float(rng() % 4096) * 0x1p-10f : std::ldexp(u01(rng), -30);
      default: return 0.0f;
    }
  };
  std::vector<int> widths;
  for (int w = 1; w <= 3 * 64 + 1; ++w) widths.push_back(w);
  for (int w : {257, 1031, 4096 + 35, 20011}) widths.push_back(w);
  const uint32_t words[] = {0x1F80, 0x9F80, 0x1FC0, 0x9FC0};  // plain, flush-to-zero, DAZ, both

  for (int kind = 0; kind < 8; ++kind)
    for (int w : widths)
      for (int h : {1, 2, 3}) {
        if (w > 200 && h == 3) continue;
        const int gap = (w + h + kind) % 4;
        const int32_t ss = int32_t((w + gap) * sizeof(float));
        std::vector<float> img(size_t(h - 1) * (w + gap) + size_t(w), 0.0f);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) img[size_t(y) * (w + gap) + x] = value(kind, size_t(y) * w + x, y);
        for (Guard side : {Guard::After, Guard::Before}) {
          const float* s = arena.place(img, side);
          for (const wyq::test::RoundingMode& rm : wyq::test::kRoundingModes)
            for (uint32_t word : words) {
              const uint32_t saved = _mm_getcsr();
              _mm_setcsr((word & ~0x6000u) | (rm.mode == FE_TONEAREST ? 0u : rm.mode == FE_DOWNWARD ? 0x2000u
                                                                   : rm.mode == FE_UPWARD ? 0x4000u : 0x6000u));
              double want = 0.0;
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) want += static_cast<double>(s[size_t(y) * (w + gap) + x]);
              const double got = tn::sumOfRows(s, ss, {w, h});
              _mm_setcsr(saved);
              if (std::isnan(want) && wyq::test::librarySanitized()) {
                ASSERT_TRUE(std::isnan(got));
                continue;
              }
              uint64_t a, b;
              std::memcpy(&a, &got, 8);
              std::memcpy(&b, &want, 8);
              ASSERT_EQ(a, b) << "kind " << kind << " " << w << "x" << h << " " << rm.name << " MXCSR " << std::hex
                              << word << std::dec << " sum " << got << " chain " << want;
            }
        }
      }
}
#endif

}  // namespace
