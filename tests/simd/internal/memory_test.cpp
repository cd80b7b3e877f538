// Loads and stores of the vector layer at every width the build has: whole registers and packs at every
// byte offset, partial forms that touch exactly the first n lanes' bytes (every n, every offset, and
// against guard pages), and streaming stores to an aligned buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "simd_check.h"
#include "support/buffers.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;
using wyq::test::SentinelBuffer;

template <class V>
void checkPartial() {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  for (int n = 0; n <= kN; ++n) {
    for (Guard g : {Guard::After, Guard::Before}) {
      GuardedBuffer<T> src(n ? n : 1, g), dst(n ? n : 1, g);
      for (int i = 0; i < n; ++i) src.data()[i] = static_cast<T>(i + 1);
      const V v = loadPartial<V>(src.data(), n);
      for (int i = 0; i < kN; ++i) ASSERT_EQ(v[i], i < n ? static_cast<T>(i + 1) : T{}) << "n " << n << " lane " << i;
      storePartial(dst.data(), v, n);
      ASSERT_EQ(std::memcmp(dst.data(), src.data(), n * sizeof(T)), 0) << "n " << n;
    }
  }
}

TEST(SimdMemory, PartialLoadsAndStoresTouchOnlyTheirLanes) {
  checkPartial<Vec<float, 16>>();
  checkPartial<Vec<double, 16>>();
  checkPartial<Vec<uint8_t, 16>>();
  checkPartial<Vec<int16_t, 16>>();
  checkPartial<VF>();
  checkPartial<VD>();
  checkPartial<VU8>();
  checkPartial<VS64>();
}

// At every byte offset 0..63: a register and a pack of three load the bytes there and store them back
// without touching the sentinel bytes around; the partial forms, for every lane count n, read the first
// n lanes (the rest zero) and write exactly those.
template <class T>
void checkAtEveryOffset(uint64_t seed) {
  Rng r(seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kN = Lanes<V>::kN, K = kPackRegs;
    for (int off = 0; off < 64; ++off) {
      SCOPED_TRACE(std::to_string(sizeof(V)) + "-byte registers at offset " + std::to_string(off));
      SentinelBuffer<uint8_t> src(K * sizeof(V), off), dst(K * sizeof(V), off);
      for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(r.next());
      T lanes[K * kN];
      std::memcpy(lanes, src.data(), sizeof lanes);

      const V v = load<V>(src.data());
      for (int j = 0; j < kN; ++j) {
        const T lane = v[j];
        ASSERT_EQ(std::memcmp(&lanes[j], &lane, sizeof(T)), 0) << "load, lane " << j;
      }
      store(dst.data(), v);
      EXPECT_EQ(std::memcmp(dst.data(), src.data(), sizeof(V)), 0) << "store";
      EXPECT_TRUE(dst.intact()) << "store";

      dst.rearm();
      std::memset(dst.data(), 0, dst.size());
      const Pack<V, K> p = packAt<V, K>(src.data());
      storePack(dst.data(), p);
      EXPECT_EQ(std::memcmp(dst.data(), src.data(), dst.size()), 0) << "storePack";
      EXPECT_TRUE(dst.intact()) << "storePack";

      for (int n = 0; n <= kN; ++n) {
        const V part = loadPartial<V>(src.data(), n);
        for (int j = 0; j < kN; ++j) {
          const T want = j < n ? lanes[j] : T{}, lane = part[j];
          ASSERT_EQ(std::memcmp(&want, &lane, sizeof(T)), 0) << "loadPartial of " << n << ", lane " << j;
        }
        std::memset(dst.data(), 0xEE, dst.size());
        storePartial(dst.data(), v, n);
        ASSERT_EQ(std::memcmp(dst.data(), src.data(), n * sizeof(T)), 0) << "storePartial of " << n;
        for (size_t b = n * sizeof(T); b < dst.size(); ++b)
          ASSERT_EQ(dst[b], 0xEE) << "storePartial of " << n << ", byte " << b;
        ASSERT_TRUE(dst.intact()) << "storePartial of " << n;
      }
    }
  });
}

TEST(SimdMemory, EveryByteOffsetEveryTail) {
  checkAtEveryOffset<float>(501);
  checkAtEveryOffset<double>(502);
  checkAtEveryOffset<uint8_t>(503);
  checkAtEveryOffset<int16_t>(504);
  checkAtEveryOffset<int32_t>(505);
  checkAtEveryOffset<int64_t>(506);
}

// Streaming stores of whole registers to a register-aligned buffer, ordered by the fence before the
// buffer is read back.
template <class T>
void checkStream(uint64_t seed) {
  Rng r(seed);
  forWidths<T>([&](auto tag) {
    using V = typename decltype(tag)::type;
    constexpr int kRegs = 9;
    SentinelBuffer<uint8_t> dst(kRegs * sizeof(V), 0);  // 64-byte aligned
    uint8_t src[kRegs * sizeof(V)];
    for (uint8_t& b : src) b = static_cast<uint8_t>(r.next());
    for (int k = 0; k < kRegs; ++k) streamStore(dst.data() + k * sizeof(V), load<V>(src + k * sizeof(V)));
    streamFence();
    EXPECT_EQ(std::memcmp(dst.data(), src, sizeof src), 0) << sizeof(V) << "-byte registers";
    EXPECT_TRUE(dst.intact()) << sizeof(V) << "-byte registers";
  });
}

TEST(SimdMemory, StreamingStoresReachMemoryAfterTheFence) {
  checkStream<float>(511);
  checkStream<double>(512);
  checkStream<uint8_t>(513);
  checkStream<int32_t>(514);
}

}  // namespace
