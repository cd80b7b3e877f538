// The separable filter's vector row and column bodies against its scalar ones, bit for bit, at every
// length from 1 to 2·64 + 3 (every tail of a block of the widest registers), for each order of the row
// kernels and each column run split.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <random>
#include <vector>

#include "vision/filter/separable.h"

namespace wyq::WYQ_CODE::separable {
namespace {

constexpr int kMaxLen = 2 * 64 + 3;

uint32_t bitsOf(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}

template <class T>
T randomValue(std::mt19937& g) {
  if constexpr (std::is_same_v<T, float>) {
    // Mixed magnitudes and signs, so that every order rounds differently.
    const float m = static_cast<float>(static_cast<int32_t>(g() % 2001) - 1000);
    return m * (g() % 3 == 0 ? 1.0e-3f : g() % 2 ? 1.0f : 1.0e4f);
  } else if constexpr (std::is_same_v<T, int16_t>) {
    return static_cast<int16_t>(g());
  } else {
    return static_cast<T>(g());
  }
}

// Row values of the type's extremes and random ones; taps of the tap type's extremes and random ones.
template <class S, class Tap, int Ch>
void checkRow(int32_t K, uint32_t seed) {
  std::mt19937 g(seed);
  std::vector<Tap> taps(K);
  for (int32_t k = 0; k < K; ++k) taps[k] = k % 5 == 1 ? static_cast<Tap>(std::is_same_v<Tap, float> ? 1.0e-7f : -32768)
                                                       : randomValue<Tap>(g);
  const Order order = orderOf<S, Ch>(K);
  const float rec = std::is_same_v<Tap, int16_t> ? recip(61) : 1.0f;
  std::vector<float> tapsF(K);
  for (int32_t k = 0; k < K; ++k) tapsF[k] = static_cast<float>(taps[k]);
  // Taps converted at each use, and found in a float copy, as the driver passes them.
  const RowStage<S, Tap, Ch> stage{reinterpret_cast<const uint8_t*>(taps.data()), K, order, floatProducts<S, Ch>(K),
                                   rec, seed % 2 ? tapsF.data() : nullptr};
  for (int m = 1; m <= kMaxLen; ++m) {
    // One element of margin in front, so the row starts at an odd address for 16-bit and 32-bit types.
    std::vector<uint8_t> raw(1 + (m + (K - 1) * Ch) * sizeof(S));
    for (size_t i = 1; i + sizeof(S) <= raw.size(); i += sizeof(S)) {
      S v = randomValue<S>(g);
      if (i % 7 == 1) v = std::numeric_limits<S>::max();
      if (i % 11 == 1) v = std::numeric_limits<S>::lowest();
      memcpy(&raw[i], &v, sizeof v);
    }
    const uint8_t* row = raw.data() + 1;
    // The body may keep a float copy of the windows in the m + (K - 1) Ch floats from d; one sentinel after.
    const size_t room = m + (K - 1) * Ch;
    std::vector<float> out(room + 1, -7.0f);
    const int64_t e = stage(row, reinterpret_cast<uint8_t*>(out.data()), m);
    ASSERT_GE(e, 0);
    ASSERT_LE(e, m);
    for (int64_t i = 0; i < e; ++i)
      ASSERT_EQ(bitsOf(out[i]), bitsOf(stage.one(row + i * sizeof(S))))
          << "K " << K << " m " << m << " element " << i;
    for (int64_t i = e; i < m; ++i) ASSERT_EQ(out[i], -7.0f) << "K " << K << " m " << m << " wrote " << i;
    ASSERT_EQ(out[room], -7.0f) << "K " << K << " m " << m;
  }
}

template <class S, class Tap, int Ch>
void checkRows() {
  // 3 and 5 (the short kernels and the 8u exact sums), 1, 2, 4 and 7 (the simple order), 8 to 17 (blocks
  // of eight with every rest).
  for (int32_t K : {1, 2, 3, 4, 5, 7, 8, 9, 11, 13, 16, 17})
    checkRow<S, Tap, Ch>(K, static_cast<uint32_t>(K * 31 + Ch));
}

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
}  // namespace wyq::WYQ_CODE::separable
