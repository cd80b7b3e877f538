// The byte slide of the vector layer at every width the build has: lane k of slideUpByte(v, prev) is lane
// k - 1 of v, lane 0 the last lane of prev (across the two halves of a 256-bit register too).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

TEST(SimdByteSlide, UpByOneTakingPrevLastByte) {
  Rng r(431);
  forWidths<uint8_t>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr size_t n = sizeof(V);
    for (int t = 0; t < 100; ++t) {
      uint8_t v[n], prev[n], got[n], want[n];
      for (size_t k = 0; k < n; ++k) {
        v[k] = static_cast<uint8_t>(r.next());
        prev[k] = static_cast<uint8_t>(r.next());
      }
      want[0] = prev[n - 1];
      for (size_t k = 1; k < n; ++k) want[k] = v[k - 1];
      store(got, slideUpByte(load<V>(v), load<V>(prev)));
      ASSERT_EQ(std::memcmp(got, want, n), 0) << n << "-byte register, case " << t;
    }
  });
}

}  // namespace
