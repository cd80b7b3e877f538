// Sums of adjacent lanes within 128-bit blocks at every integer width the build has, 16- and 32-bit
// lanes, against the lane-by-lane definition: block j of the result holds a's pairs of block j, then b's,
// and the sums wrap (values at both ends of the range, so that some pairs overflow).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "simd/add_adjacent.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;

template <class T, int B>
void check() {
  using V = Vec<T, B>;
  using U = std::make_unsigned_t<T>;
  constexpr int n = Lanes<V>::kN, perBlock = 16 / sizeof(T);
  wyq::test::Rng rng(sizeof(T) * 100 + B);
  const T edges[] = {0, 1, -1, std::numeric_limits<T>::max(), std::numeric_limits<T>::min()};
  for (int round = 0; round < 2000; ++round) {
    T a[n], b[n], r[n];
    for (int j = 0; j < n; ++j) {
      const uint64_t v = rng.next();
      a[j] = v % 4 == 0 ? edges[(v >> 8) % 5] : static_cast<T>(v >> 16);
      b[j] = (v >> 2) % 4 == 0 ? edges[(v >> 12) % 5] : static_cast<T>(v >> 40);
    }
    store(r, addAdjacentBlocks(load<V>(a), load<V>(b)));
    for (int j = 0; j < n; ++j) {
      const int block = j / perBlock, k = j % perBlock, half = perBlock / 2;
      const T* src = k < half ? a : b;
      const int i = block * perBlock + 2 * (k % half);
      const T want = static_cast<T>(static_cast<U>(static_cast<U>(src[i]) + static_cast<U>(src[i + 1])));
      ASSERT_EQ(r[j], want) << "lane " << j << " of " << n << ", " << sizeof(T) * 8 << "-bit";
    }
  }
}

TEST(AddAdjacentBlocks, AgainstTheLaneDefinition) {
  check<int16_t, 16>();
  check<int32_t, 16>();
  if constexpr (kIntBytes == 32) {
    check<int16_t, 32>();
    check<int32_t, 32>();
  }
}

}  // namespace
