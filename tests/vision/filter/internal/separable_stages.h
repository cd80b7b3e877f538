// The separable filter stage tests' shared part: values, the row check and its instantiations. The
// row checks of the twelve row kernels are instantiated in two sources of their own
// (separable_rows_int_test.cpp, separable_rows_float_test.cpp), so that no one source of the kernel tests
// holds them all: under the sanitizers that one compile was the longest of the tree.
#ifndef WYQ_TESTS_VISION_FILTER_SEPARABLE_STAGES_H
#define WYQ_TESTS_VISION_FILTER_SEPARABLE_STAGES_H

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <random>
#include <vector>

#include "vision/filter/separable.h"

namespace wyq::WYQ_CODE::separable::stages_test {

inline constexpr int kMaxLen = 2 * 64 + 3;

inline uint32_t bitsOf(float f) {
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

extern template void checkRows<Wyq8u, int16_t, 1>();
extern template void checkRows<Wyq8u, int16_t, 3>();
extern template void checkRows<Wyq8u, int16_t, 4>();
extern template void checkRows<Wyq16s, int16_t, 1>();
extern template void checkRows<Wyq16s, int16_t, 3>();
extern template void checkRows<Wyq16s, int16_t, 4>();
extern template void checkRows<Wyq16u, float, 1>();
extern template void checkRows<Wyq16u, float, 3>();
extern template void checkRows<Wyq16u, float, 4>();
extern template void checkRows<float, float, 1>();
extern template void checkRows<float, float, 3>();
extern template void checkRows<float, float, 4>();

}  // namespace wyq::WYQ_CODE::separable::stages_test

#endif
