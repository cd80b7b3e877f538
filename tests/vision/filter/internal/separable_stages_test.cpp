// The separable filter's vector row and column bodies against its scalar ones, bit for bit, at every
// length from 1 to 2·64 + 3 (every tail of a block of the widest registers), for each order of the row
// kernels and each column run split.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "separable_stages.h"
#include "vision/filter/separable.h"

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

}  // namespace
}  // namespace wyq::WYQ_CODE::separable::stages_test
