// The median networks of the small masks against the k-th smallest key of each window (std::nth_element
// on the keys), element by element: every row length from one register to 2·64 + 3 elements (the last
// register overlapping) and lengths around the column groups of the square masks, heights 1 to 9 for
// 3x3, the source against a guard page; one, three and four
// channels and four with the fourth kept; every network mask; samples with many ties and, for 32f, NaN
// of both signs, infinities and both zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "image/filter/rank/median_net.h"
#include "support/buffers.h"

namespace {

namespace rk = wyq::WYQ_CODE::image::filter::rank;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;

// For 32f, signs: 0 both signs throughout; 1 the sign bit clear everywhere (+0, +Inf and +NaN of any payload
// among positive values: the samples that are their own keys); 2 the same with a few 4 x 4 patches of
// negative samples (the columns of a band holding one take the conversions; windows inside a patch have
// their median among negative keys).
template <class T>
T sampleOf(std::mt19937_64& rng, int signs = 0) {
  const uint64_t r = rng();
  if constexpr (std::is_same_v<T, float>) {
    if (signs) {
      uint32_t b = static_cast<uint32_t>(r >> 32) % 0x7F800000u;
      if ((r & 15) == 0) b = 0;
      else if ((r & 15) == 1) b = 0x7F800000u;
      else if ((r & 15) == 2) b = 0x7F800000u | (1u + static_cast<uint32_t>(r >> 8) % 0x7FFFFFu);
      else if ((r & 15) < 6) b = 0x40000000u + static_cast<uint32_t>(r >> 12) % 4;  // ties
      float v;
      std::memcpy(&v, &b, 4);
      return v;
    }
    const float v[] = {-0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1.5f, -2.0f};
    return (r & 8) ? v[r % 8] : static_cast<float>(static_cast<int>(r >> 8) % 7) - 3.0f;
  } else {
    // A few values around the type's ends and middle, so windows hold ties.
    const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    const int64_t v[] = {lo, lo + 1, hi, hi - 1, 0, 1, (lo + hi) / 2, (lo + hi) / 2 + 1};
    return static_cast<T>(v[r % 8]);
  }
}

template <class T, int CH, bool Alpha, int MW, int MH>
void checkMask(std::mt19937_64& rng, int signs = 0) {
  using KT = typename rk::Key<T>::K;
  using V = wyq::WYQ_CODE::simd::Vec<KT, wyq::WYQ_CODE::simd::kIntBytes>;
  constexpr int N = wyq::WYQ_CODE::simd::Lanes<V>::kN;
  // Every length from one register to 2·64 + 3 elements, then lengths around the groups of eight
  // registers whose columns the square masks sort together.
  std::vector<int> widths;
  for (int w = (N + CH - 1) / CH; w * CH <= 2 * 64 + 3 + CH; ++w) widths.push_back(w);
  for (int e : {8 * N - 1, 8 * N, 8 * N + 1, 9 * N - 1, 9 * N + 1, 16 * N + 3}) widths.push_back((e + CH - 1) / CH);
  // Heights 1 to 9 for 3x3, whose rows go two at a time with a single last one (32f also around its
  // bands of 12 rows); two for the others.
  std::vector<int> heights = MW == 3 && MH == 3 ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} : std::vector<int>{2};
  if (MW == 3 && MH == 3 && std::is_same_v<T, float>)
    for (int h : {11, 12, 13, 14, 25}) heights.push_back(h);
  for (int w : widths)
    for (int h : heights) {
      const int gw = w + MW - 1, gh = h + MH - 1;
      // The source's last row ends against a guard page: no register reads past it.
      GuardedBuffer<T> src(static_cast<size_t>(gw) * CH * gh, Guard::After);
      for (size_t i = 0; i < src.size(); ++i) src[i] = sampleOf<T>(rng, signs);
      if constexpr (std::is_same_v<T, float>)
        if (signs == 2)
          for (int k = 0; k <= gw * gh / 300; ++k) {
            const int px = static_cast<int>(rng() % gw), py = static_cast<int>(rng() % gh);
            for (int j = py; j < std::min(gh, py + 4); ++j)
              for (int i = px * CH; i < std::min(gw, px + 4) * CH; ++i) src[static_cast<size_t>(j) * gw * CH + i] = -src[static_cast<size_t>(j) * gw * CH + i];
          }
      std::vector<T> dst(static_cast<size_t>(w) * CH * h);
      for (auto& v : dst) v = sampleOf<T>(rng);
      const std::vector<T> before = dst;
      const intptr_t ss = static_cast<intptr_t>(gw) * CH * sizeof(T), ds = static_cast<intptr_t>(w) * CH * sizeof(T);
      rk::medianNetRows<T, CH, Alpha, MW, MH>(reinterpret_cast<const uint8_t*>(src.data()), ss,
                                              reinterpret_cast<uint8_t*>(dst.data()), ds, w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < CH; ++c) {
            const size_t o = (static_cast<size_t>(y) * w + x) * CH + c;
            T want = before[o];
            if (!(Alpha && c == 3)) {
              std::vector<KT> keys;
              for (int j = 0; j < MH; ++j)
                for (int i = 0; i < MW; ++i)
                  keys.push_back(rk::Key<T>::of(src[(static_cast<size_t>(y + j) * gw + x + i) * CH + c]));
              std::nth_element(keys.begin(), keys.begin() + keys.size() / 2, keys.end());
              want = rk::Key<T>::back(keys[keys.size() / 2]);
            }
            ASSERT_EQ(0, std::memcmp(&want, &dst[o], sizeof(T)))
                << MW << "x" << MH << " CH " << CH << " alpha " << Alpha << " w " << w << " h " << h << " x " << x
                << " y " << y << " c " << c;
          }
    }
}

template <class T, int CH, bool Alpha>
void checkLayout(std::mt19937_64& rng) {
  checkMask<T, CH, Alpha, 1, 3>(rng);
  checkMask<T, CH, Alpha, 3, 1>(rng);
  checkMask<T, CH, Alpha, 1, 5>(rng);
  checkMask<T, CH, Alpha, 5, 1>(rng);
  checkMask<T, CH, Alpha, 3, 3>(rng);
  checkMask<T, CH, Alpha, 5, 5>(rng);
}

template <class T>
void checkType(uint64_t seed) {
  std::mt19937_64 rng(seed);
  checkLayout<T, 1, false>(rng);
  checkLayout<T, 3, false>(rng);
  checkLayout<T, 4, false>(rng);
  checkLayout<T, 4, true>(rng);
}

TEST(RankMedianNetworks, EqualTheSelectedKey) {
  checkType<uint8_t>(1);
  checkType<int16_t>(2);
  checkType<uint16_t>(3);
  checkType<float>(4);
}

// 32f 3x3 on samples that are their own keys, and on such samples with rare negative ones.
TEST(RankMedianNetworks, Square32fSignBits) {
  std::mt19937_64 rng(5);
  for (int signs : {1, 2}) {
    checkMask<float, 1, false, 3, 3>(rng, signs);
    checkMask<float, 3, false, 3, 3>(rng, signs);
  }
}

}  // namespace
