// Byte tables, byte interleaving and widening loads of the vector layer, at every width the build has,
// against scalar definitions.
#include <gtest/gtest.h>

#include <cstring>

#include "simd/simd.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

template <class V>
V randomBytes(Rng& rng) {
  V v;
  for (int i = 0; i < Lanes<V>::kN; ++i) v[i] = static_cast<uint8_t>(rng.next());
  return v;
}

template <class V>
void checkLookup() {
  Rng rng(sizeof(V));
  for (int trial = 0; trial < 500; ++trial) {
    uint8_t table[16];
    for (auto& t : table) t = static_cast<uint8_t>(rng.next());
    const V t = loadTable16<V>(table);
    for (int i = 0; i < Lanes<V>::kN; ++i) ASSERT_EQ(t[i], table[i % 16]);
    const V idx = randomBytes<V>(rng);
    const V r = lookupBytes(t, idx);
    for (int i = 0; i < Lanes<V>::kN; ++i) ASSERT_EQ(r[i], idx[i] & 0x80 ? 0 : table[idx[i] & 15]) << "lane " << i;
  }
}

template <class V>
void checkZip() {
  Rng rng(3 * sizeof(V));
  constexpr int n = Lanes<V>::kN;
  for (int trial = 0; trial < 100; ++trial) {
    const V a = randomBytes<V>(rng), b = randomBytes<V>(rng);
    const V lo = zipLo(a, b), hi = zipHi(a, b);
    for (int i = 0; i < n / 2; ++i) {
      ASSERT_EQ(lo[2 * i], a[i]);
      ASSERT_EQ(lo[2 * i + 1], b[i]);
      ASSERT_EQ(hi[2 * i], a[n / 2 + i]);
      ASSERT_EQ(hi[2 * i + 1], b[n / 2 + i]);
    }
  }
}

// Reads exactly the lanes' narrow elements: the source ends (and, on the other side, starts) at a guard.
template <class V, class Narrow>
void checkWiden() {
  constexpr int n = Lanes<V>::kN;
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedBuffer<Narrow> src(n, g);
    Rng rng(n * sizeof(Narrow));
    for (int i = 0; i < n; ++i) src[i] = static_cast<Narrow>(rng.next());
    const V v = loadWiden<V, Narrow>(src.data());
    for (int i = 0; i < n; ++i) ASSERT_EQ(v[i], static_cast<typename Lanes<V>::T>(src[i])) << "lane " << i;
  }
}

template <int Bytes>
void checkWidth() {
  using V8 = Vec<uint8_t, Bytes>;
  checkLookup<V8>();
  checkZip<V8>();
  checkWiden<Vec<uint16_t, Bytes>, uint8_t>();
  checkWiden<Vec<uint32_t, Bytes>, uint8_t>();
  checkWiden<Vec<uint64_t, Bytes>, uint8_t>();
  checkWiden<Vec<uint32_t, Bytes>, uint16_t>();
  checkWiden<Vec<uint64_t, Bytes>, uint16_t>();
}

// Equal-any against the first n bytes of the set, every n, the other set bytes ignored (builds with the
// string-comparison instructions).
template <class V>
void checkEqualsAnyOf() {
  Rng rng(11);
  for (int trial = 0; trial < 300; ++trial)
    for (int n = 1; n <= 16; ++n) {
      V set = randomBytes<V>(rng), x = randomBytes<V>(rng);
      for (int i = 0; i < 16; ++i)
        if (rng.below(3) == 0) x[i] = set[rng.below(16)];  // members, some outside the first n
      const auto m = equalsAnyOf(set, n, x);
      for (int i = 0; i < 16; ++i) {
        bool in = false;
        for (int j = 0; j < n; ++j) in |= x[i] == set[j];
        ASSERT_EQ(m[i], in ? -1 : 0) << "n " << n << " lane " << i;
      }
    }
}

TEST(SimdBytes, EqualsAnyOf) {
  if constexpr (kHasStringCompare) checkEqualsAnyOf<Vec<uint8_t, 16>>();
  else GTEST_SKIP() << "no string-comparison instructions in this build";
}

TEST(SimdBytes, TablesInterleavingAndWideningLoads) {
  checkWidth<16>();
  checkWidth<kIntBytes>();  // the build's register width (16 again in the SSE builds)
}

}  // namespace
