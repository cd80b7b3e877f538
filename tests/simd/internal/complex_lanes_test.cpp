// The vector layer's operations for interleaved complex data and table-seeded kernels: the complex
// deinterleave, the table gather, the scalar reciprocal estimate, the floating-domain bit operations, the
// bit-exact broadcast and the pack forms of register operations. Each at every width the build has,
// against a scalar definition, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "simd/simd.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

template <class T>
auto bits(T x) {
  return bitsOf(x);
}

// Random bit patterns, a quarter of them special values (NaNs with payloads, infinities, signed zeros,
// subnormals).
template <class T>
T randomValue(Rng& r) {
  using U = decltype(bitsOf(T{}));
  const U u = static_cast<U>(r.next());
  if (r.below(4) != 0) return __builtin_bit_cast(T, u);
  static const U specials[] = {
      bitsOf(T(0)),        bitsOf(-T(0)),
      bitsOf(std::numeric_limits<T>::infinity()), bitsOf(-std::numeric_limits<T>::infinity()),
      bitsOf(std::numeric_limits<T>::quiet_NaN()), bitsOf(std::numeric_limits<T>::signaling_NaN()),
      bitsOf(std::numeric_limits<T>::denorm_min()), bitsOf(-std::numeric_limits<T>::min())};
  return __builtin_bit_cast(T, specials[r.below(8)] | (u & 1));
}

// Runs check(V{}) for float and double registers of every width the build has.
template <class F>
void forFloatWidths(F check) {
  check(Vec<float, 16>{});
  check(Vec<double, 16>{});
  if constexpr (kFloatBytes == 32) {
    check(Vec<float, 32>{});
    check(Vec<double, 32>{});
  }
}

// ---- deinterleave --------------------------------------------------------------------------------------

// The parts of one register, and of a pack of three, from interleaved elements placed against a guard
// page on either side (so a read past the elements of the register faults), and at every float-sized
// offset of a larger buffer.
template <class V>
void checkDeinterleave() {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  constexpr int K = 3;
  Rng r(kN * 7 + sizeof(T));
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedBuffer<T> one(2 * kN, g), pack(2 * kN * K, g);
    for (int i = 0; i < 2 * kN; ++i) one[i] = randomValue<T>(r);
    for (int i = 0; i < 2 * kN * K; ++i) pack[i] = randomValue<T>(r);
    V re, im;
    deinterleave(one.data(), re, im);
    for (int j = 0; j < kN; ++j) {
      ASSERT_EQ(bits(re[j]), bits(one[2 * j])) << "lane " << j;
      ASSERT_EQ(bits(im[j]), bits(one[2 * j + 1])) << "lane " << j;
    }
    Pack<V, K> pr, pi;
    deinterleave(pack.data(), pr, pi);
    for (int k = 0; k < K; ++k)
      for (int j = 0; j < kN; ++j) {
        ASSERT_EQ(bits(pr.v[k][j]), bits(pack[2 * (k * kN + j)])) << "register " << k << " lane " << j;
        ASSERT_EQ(bits(pi.v[k][j]), bits(pack[2 * (k * kN + j) + 1])) << "register " << k << " lane " << j;
      }
  }
  // Any address: element arrays starting 4 bytes apart (a double array may start 4 bytes past its own
  // alignment).
  alignas(64) unsigned char raw[2 * kN * sizeof(T) + 64];
  for (size_t i = 0; i < sizeof raw; ++i) raw[i] = static_cast<unsigned char>(r.next());
  for (size_t off = 0; off + 2 * kN * sizeof(T) <= sizeof raw; off += 4) {
    const T* p = reinterpret_cast<const T*>(raw + off);
    V re, im;
    deinterleave(p, re, im);
    for (int j = 0; j < kN; ++j) {
      T want;
      std::memcpy(&want, raw + off + 2 * j * sizeof(T), sizeof want);
      ASSERT_EQ(bits(re[j]), bits(want)) << "offset " << off;
      std::memcpy(&want, raw + off + (2 * j + 1) * sizeof(T), sizeof want);
      ASSERT_EQ(bits(im[j]), bits(want)) << "offset " << off;
    }
  }
}

TEST(SimdComplexLanes, DeinterleaveSplitsThePartsInElementOrder) {
  forFloatWidths([](auto v) { checkDeinterleave<decltype(v)>(); });
}

// ---- gather --------------------------------------------------------------------------------------------

template <class I>
void checkGather() {
  constexpr int kN = Lanes<I>::kN;
  using E = typename Lanes<I>::T;
  constexpr int kSize = 512;
  static double table[kSize];
  Rng r(kN * 11);
  for (double& t : table) t = randomValue<double>(r);
  for (int trial = 0; trial < 2000; ++trial) {
    I index;
    for (int j = 0; j < kN; ++j) index[j] = static_cast<E>(trial < 2 ? trial * (kSize - 1) : r.below(kSize));
    const auto v = gather(table, index);
    static_assert(sizeof(v) == sizeof(I), "double lanes of the index width");
    for (int j = 0; j < kN; ++j) ASSERT_EQ(bits(v[j]), bits(table[index[j]])) << "lane " << j;
    Pack<I, 2> pi{{index, index}};
    pi.v[1] = (kSize - 1) - pi.v[1];
    const auto pv = gather(table, pi);
    for (int j = 0; j < kN; ++j) ASSERT_EQ(bits(pv.v[1][j]), bits(table[kSize - 1 - index[j]])) << "lane " << j;
  }
}

TEST(SimdComplexLanes, GatherReadsTheIndexedEntries) {
  checkGather<Vec<uint64_t, 16>>();
  checkGather<Vec<int64_t, 16>>();
  if constexpr (kFloatBytes == 32) {
    checkGather<Vec<uint64_t, 32>>();
    checkGather<Vec<int64_t, 32>>();
  }
}

// ---- the scalar reciprocal estimate ----------------------------------------------------------------------

// The scalar estimate is the value the vector estimate gives in a lane, at either width, for every kind
// of input; within 1.5 * 2^-12 of 1/x where x and 1/x are normal.
TEST(SimdComplexLanes, ScalarReciprocalEstimateIsTheLaneEstimate) {
  Rng r(5);
  for (int i = 0; i < 100000; ++i) {
    const float x = i < 4 ? std::ldexp(1.0f, 126 * (i & 1)) * (i & 2 ? -1.0f : 1.0f) : randomValue<float>(r);
    const float e = rcpEstimate(x);
    const Vec<float, 16> v = rcpEstimate(splat<Vec<float, 16>>(x));
    ASSERT_EQ(bits(e), bits(v[0])) << x;
    ASSERT_EQ(bits(e), bits(v[3])) << x;
    if constexpr (kFloatBytes == 32) {
      const Vec<float, 32> w = rcpEstimate(splat<Vec<float, 32>>(x));
      ASSERT_EQ(bits(e), bits(w[7])) << x;
    }
    // (The instruction takes a subnormal x as zero, and flushes an estimate below the normal range.)
    const double want = 1.0 / static_cast<double>(x);
    if (std::isnormal(x) && std::fabs(want) > 0x1p-125 && std::fabs(want) <= std::numeric_limits<float>::max()) {
      ASSERT_LE(std::fabs(e - want), 0x1.8p-12 * std::fabs(want)) << x;
    }
  }
}

// ---- floating-domain bit operations, broadcast -----------------------------------------------------------

template <class V>
void checkBitOps() {
  using T = typename Lanes<V>::T;
  using U = typename Lanes<V>::U;
  constexpr int kN = Lanes<V>::kN;
  Rng r(kN * 13 + sizeof(T));
  for (int trial = 0; trial < 2000; ++trial) {
    V a, b;
    for (int j = 0; j < kN; ++j) a[j] = randomValue<T>(r), b[j] = randomValue<T>(r);
    const V x = bitAnd(a, b), o = bitOr(a, b), e = bitXor(a, b);
    for (int j = 0; j < kN; ++j) {
      ASSERT_EQ(bits(x[j]), bits(a[j]) & bits(b[j]));
      ASSERT_EQ(bits(o[j]), bits(a[j]) | bits(b[j]));
      ASSERT_EQ(bits(e[j]), bits(a[j]) ^ bits(b[j]));
    }
    // Integer lanes take the operators.
    const U ua = as<U>(a), ub = as<U>(b);
    const U ux = bitAnd(ua, ub);
    for (int j = 0; j < kN; ++j) ASSERT_EQ(ux[j], bits(a[j]) & bits(b[j]));
  }
}

template <class V>
void checkSplat() {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  Rng r(kN * 17 + sizeof(T));
  for (int trial = 0; trial < 1000; ++trial) {
    const T x = randomValue<T>(r);
    const V v = splat<V>(x);
    for (int j = 0; j < kN; ++j) ASSERT_EQ(bits(v[j]), bits(x)) << "lane " << j;
  }
}

TEST(SimdComplexLanes, FloatingBitOperationsAndBroadcastKeepEveryBit) {
  forFloatWidths([](auto v) {
    checkBitOps<decltype(v)>();
    checkSplat<decltype(v)>();
  });
  // Integer lanes of the build's integer width.
  const VU32 u = splat<VU32>(0x80000001u);
  for (int j = 0; j < Lanes<VU32>::kN; ++j) ASSERT_EQ(u[j], 0x80000001u);
}

// ---- pack forms ----------------------------------------------------------------------------------------

// A pack operation is the register operation on each register (one, two and three operands).
template <class V>
void checkPackLifts() {
  using T = typename Lanes<V>::T;
  constexpr int kN = Lanes<V>::kN;
  constexpr int K = 3;
  Rng r(kN * 19 + sizeof(T));
  Pack<V, K> a, b, c;
  for (int k = 0; k < K; ++k)
    for (int j = 0; j < kN; ++j) {
      a.v[k][j] = randomValue<T>(r);
      b.v[k][j] = randomValue<T>(r);
      c.v[k][j] = randomValue<T>(r);
    }
  const auto eq = [](V x, V y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const Pack<V, K> mx = maxOf(a, b), ab = absBits(a), sel = selectBySign(a, b, c), bo = bitOr(a, b);
  for (int k = 0; k < K; ++k) {
    EXPECT_TRUE(eq(mx.v[k], maxOf(a.v[k], b.v[k]))) << "register " << k;
    EXPECT_TRUE(eq(ab.v[k], absBits(a.v[k]))) << "register " << k;
    EXPECT_TRUE(eq(sel.v[k], selectBySign(a.v[k], b.v[k], c.v[k]))) << "register " << k;
    EXPECT_TRUE(eq(bo.v[k], bitOr(a.v[k], b.v[k]))) << "register " << k;
  }
  if constexpr (std::is_same_v<T, float>) {
    const Pack<V, K> e = rcpEstimate(a);
    for (int k = 0; k < K; ++k) EXPECT_TRUE(eq(e.v[k], rcpEstimate(a.v[k]))) << "register " << k;
  }
}

TEST(SimdComplexLanes, PackOperationsRunRegisterByRegister) {
  forFloatWidths([](auto v) { checkPackLifts<decltype(v)>(); });
}

}  // namespace
