// Byte shuffles of the vector layer at every width the build has: one 16-byte table applied to each
// 128-bit half (an index with its top bit set gives zero), and the reversal of E-byte elements over the
// whole register.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "simd_check.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Rng;

TEST(SimdShuffle, SameTableInEachHalfTopBitGivesZero) {
  Rng r(401);
  forWidths<uint8_t>([&](auto tag) {
    using V = typename decltype(tag)::type;
    for (int t = 0; t < 200; ++t) {
      uint8_t m[16];
      for (uint8_t& b : m) {
        // Indices 0-15, or a byte with the top bit set; the first tables are the identity and all zero.
        const uint8_t x = static_cast<uint8_t>(r.next());
        b = t == 0 ? uint8_t(&b - m) : t == 1 ? uint8_t(0x80 | x) : (x & 0x80) ? x : uint8_t(x & 15);
      }
      uint8_t src[sizeof(V)], got[sizeof(V)], want[sizeof(V)];
      for (uint8_t& b : src) b = static_cast<uint8_t>(r.next());
      for (size_t h = 0; h < sizeof(V); h += 16)
        for (int j = 0; j < 16; ++j) want[h + j] = (m[j] & 0x80) ? 0 : src[h + m[j]];
      store(got, shuffleBytes(load<V>(src), m));
      ASSERT_EQ(std::memcmp(got, want, sizeof(V)), 0) << sizeof(V) << "-byte register, table " << t;
    }
  });
}

// Element k of reverse<E>(v) is element n - 1 - k of v, n = register bytes / E; E = 16 on a 16-byte
// register leaves it as it is.
template <size_t E>
void checkReverse(Rng& r) {
  forWidths<uint8_t>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr size_t n = sizeof(V) / E;
    for (int t = 0; t < 50; ++t) {
      uint8_t src[sizeof(V)], got[sizeof(V)], want[sizeof(V)];
      for (uint8_t& b : src) b = static_cast<uint8_t>(r.next());
      for (size_t k = 0; k < n; ++k) std::memcpy(want + k * E, src + (n - 1 - k) * E, E);
      store(got, reverse<E>(load<V>(src)));
      ASSERT_EQ(std::memcmp(got, want, sizeof(V)), 0) << sizeof(V) << "-byte register, " << E << "-byte elements";
    }
  });
}

TEST(SimdShuffle, ReverseElementsOverTheWholeRegister) {
  Rng r(411);
  checkReverse<1>(r);
  checkReverse<2>(r);
  checkReverse<4>(r);
  checkReverse<8>(r);
  checkReverse<16>(r);
}

}  // namespace
