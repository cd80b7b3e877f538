// Moves, interleaving, narrowing packs, 24-bit sample shuffles and the conversions of the vector layer,
// at every width the build has, against lane-by-lane definitions (the conversions in every rounding mode).
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "simd/simd.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::simd;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

// Fills the register byte by byte, so one definition serves every lane type and any bit pattern
// can occur.
template <class V>
V randomVec(Rng& rng) {
  V v;
  unsigned char b[sizeof(V)];
  for (auto& c : b) c = static_cast<unsigned char>(rng.next());
  std::memcpy(&v, b, sizeof v);
  return v;
}

// Compares with ==, which suits the integer lanes it is used for here; a NaN lane would never
// match. A failed ASSERT returns from this helper only, so the caller carries on with its next
// check.
template <class V>
void expectLanes(V got, const std::vector<typename Lanes<V>::T>& want, const char* what) {
  for (int i = 0; i < Lanes<V>::kN; ++i) ASSERT_EQ(got[i], want[i]) << what << " width " << sizeof(V) << " lane " << i;
}

constexpr int kRounds = 200;
const int kModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

// Runs f<Bytes>() for 16 bytes and, when the build's integer registers are wider, for those too.
template <template <int> class F>
void atIntWidths() {
  // The first parentheses build the functor and the second call it. The cases are class templates
  // because a function template cannot be passed as a template template argument.
  F<16>()();
  if constexpr (kIntBytes > 16) F<kIntBytes>()();
}
// Kept apart from the integer widths because the two can differ: an AVX build without AVX2 has
// 32-byte floating registers but 16-byte integer ones.
template <template <int> class F>
void atFloatWidths() {
  F<16>()();
  if constexpr (kFloatBytes > 16) F<kFloatBytes>()();
}

// ---- moves ----

template <int B>
struct MovesAt {
  void operator()() {
    using V = Vec<uint8_t, B>;
    Rng rng(1);
    const Vec<uint8_t, 16> x = randomVec<Vec<uint8_t, 16>>(rng);
    const V b = broadcast16<V>(x);
    for (int i = 0; i < B; ++i) ASSERT_EQ(b[i], x[i % 16]) << "broadcast16 width " << B;
    // 32-byte alignment satisfies the aligned store at both widths.
    alignas(32) uint8_t out[B];
    storeAligned(out, b);
    ASSERT_EQ(std::memcmp(out, &b, B), 0);
  }
};
// splat keeps every bit of a floating value: -0 stays -0 and a signalling NaN keeps its payload.
template <int B>
struct SplatAt {
  void operator()() {
    // The comparison is on bits because == cannot do it: -0 equals 0 and a NaN equals nothing. An
    // operation that quiets 0x7F800001 would turn it into 0x7FC00001. The last value is the
    // smallest subnormal, which would be lost if flushed to zero.
    for (uint32_t u : {0x80000000u, 0x7F800001u, 0xFFA12345u, 0x00000001u}) {
      const auto v = splat<Vec<float, B>>(floatOf(u));
      for (int i = 0; i < B / 4; ++i) ASSERT_EQ(bitsOf(v[i]), u) << "width " << B;
    }
    for (uint64_t u : {0x8000000000000000ull, 0x7FF0000000000001ull, 0xFFF4123456789ABCull}) {
      const auto v = splat<Vec<double, B>>(doubleOf(u));
      for (int i = 0; i < B / 8; ++i) ASSERT_EQ(bitsOf(v[i]), u) << "width " << B;
    }
  }
};
TEST(SimdMoves, SplatKeepsFloatingBits) { atFloatWidths<SplatAt>(); }

TEST(SimdMoves, BroadcastAndAlignedStore) {
  // The lanes are bytes, yet the widths are the floating ones, because register moves follow
  // kFloatBytes, as the assertion below pins down.
  atFloatWidths<MovesAt>();
  static_assert(kMoveBytes == kFloatBytes && sizeof(VMove) == kMoveBytes, "moves have the float width");
}

// ---- interleaving ----

template <class T, int B>
void checkZipPick() {
  using V = Vec<T, B>;
  constexpr int n = Lanes<V>::kN;
  Rng rng(2 + sizeof(T));
  for (int r = 0; r < kRounds; ++r) {
    const V a = randomVec<V>(rng), b = randomVec<V>(rng);
    std::vector<T> lo(n), hi(n);
    // The interleaving runs over the whole register, not within each 128-bit half. With eight
    // lanes, lo is a0 b0 a1 b1 a2 b2 a3 b3; a per-half unpack would put a4 b4 a5 b5 in its upper
    // part.
    for (int i = 0; i < n / 2; ++i) {
      lo[2 * i] = a[i], lo[2 * i + 1] = b[i];
      hi[2 * i] = a[n / 2 + i], hi[2 * i + 1] = b[n / 2 + i];
    }
    expectLanes(zipLo(a, b), lo, "zipLo");
    expectLanes(zipHi(a, b), hi, "zipHi");
    // Lane picks are checked for lanes of two bytes and up; byte lanes are only zipped. With four
    // lanes, even is a0 a2 b0 b2 and odd is a1 a3 b1 b3.
    if constexpr (sizeof(T) >= 2) {
      std::vector<T> even(n), odd(n);
      for (int i = 0; i < n / 2; ++i) {
        even[i] = a[2 * i], even[n / 2 + i] = b[2 * i];
        odd[i] = a[2 * i + 1], odd[n / 2 + i] = b[2 * i + 1];
      }
      expectLanes(evenLanes(a, b), even, "evenLanes");
      expectLanes(oddLanes(a, b), odd, "oddLanes");
      // Picking undoes zipping.
      expectLanes(evenLanes(zipLo(a, b), zipHi(a, b)), std::vector<T>(&a[0], &a[0] + n), "even of zips");
    }
  }
}
template <int B>
struct ZipAt {
  void operator()() {
    checkZipPick<uint8_t, B>();
    checkZipPick<uint16_t, B>();
    checkZipPick<int16_t, B>();
    checkZipPick<uint32_t, B>();
    checkZipPick<uint64_t, B>();
  }
};
TEST(SimdInterleave, ZipsAndLanePicksKeepEveryBitPattern) { atIntWidths<ZipAt>(); }

// ---- packs and widening ----

template <class T>
T saturate(int64_t v) {
  // Clamps in 64 bits, so the limits of T and any int32 input compare without wrapping: 300
  // becomes 127 for int8_t and 255 for uint8_t, and -5 becomes 0 for uint8_t.
  return static_cast<T>(v < std::numeric_limits<T>::min() ? std::numeric_limits<T>::min()
                                                          : (v > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : v));
}

template <int B>
struct PackAt {
  void operator()() {
    using V = Vec<int32_t, B>;
    constexpr int n = Lanes<V>::kN;
    Rng rng(7);
    // Values at and just past the limits of int8, uint8 and int16. The 16-bit ones matter for a
    // pack that narrows in two steps: 65535 must give 255 as uint8, while cutting it to 16 bits
    // first would make it -1 and then 0.
    const int32_t edges[] = {INT32_MIN, -32769, -32768, -129, -128, -1, 0, 1, 127, 128, 255, 256, 32767, 65535, INT32_MAX};
    for (int r = 0; r < kRounds; ++r) {
      V q[4];
      for (auto& v : q)
        for (int i = 0; i < n; ++i) {
          const uint64_t k = rng.next();
          // Bit 0 of k chooses between an edge and a random value. The modulus 15 is the length of
          // edges and must change with it. The random value is the top half of k shifted right
          // arithmetically by 0 to 23, so magnitudes vary; after 23 only -256 to 255 remain.
          v[i] = k & 1 ? edges[(k >> 1) % 15] : static_cast<int32_t>(k >> 32) >> ((k >> 8) % 24);
        }
      std::vector<int8_t> s(4 * n);
      std::vector<uint8_t> u(4 * n);
      // Output lane j comes from lane j % n of register j / n: the four inputs follow one another
      // in argument order, across 128-bit halves too.
      for (int j = 0; j < 4 * n; ++j) s[j] = saturate<int8_t>(q[j / n][j % n]), u[j] = saturate<uint8_t>(q[j / n][j % n]);
      expectLanes(packSat4<int8_t>(q[0], q[1], q[2], q[3]), s, "packSat4 int8");
      expectLanes(packSat4<uint8_t>(q[0], q[1], q[2], q[3]), u, "packSat4 uint8");
    }
    // Widening of 16-byte registers, low half and high half, and the extension of the first lanes.
    for (int r = 0; r < kRounds; ++r) {
      const auto a8 = randomVec<Vec<int8_t, 16>>(rng);
      const auto a16 = randomVec<Vec<uint16_t, 16>>(rng);
      const auto a32 = randomVec<Vec<int32_t, 16>>(rng);
      const auto u32 = randomVec<Vec<uint32_t, 16>>(rng);
      const auto w8 = widenHi<Vec<int16_t, 16>>(a8);
      const auto w16 = widenLo<Vec<uint32_t, 16>>(a16);
      const auto w32 = widenHi<Vec<int64_t, 16>>(a32);
      // Comparing values checks the kind of extension as well as the lane order: byte 0x80 must
      // arrive as -128 from int8 lanes, and 0xFFFF as 65535 from uint16 lanes.
      for (int i = 0; i < 8; ++i) ASSERT_EQ(w8[i], a8[8 + i]);
      for (int i = 0; i < 4; ++i) ASSERT_EQ(w16[i], a16[i]);
      for (int i = 0; i < 2; ++i) ASSERT_EQ(w32[i], a32[2 + i]);
      using W = Vec<uint64_t, B>;
      // The source is a 16-byte register at either width. Two of its lanes are used for B = 16 and
      // all four for B = 32.
      const W e = extendLow<W>(u32);
      for (int i = 0; i < Lanes<W>::kN; ++i) ASSERT_EQ(e[i], u32[i]) << "extendLow width " << B;
      const auto es = extendLow<Vec<int64_t, B>>(a32);
      for (int i = 0; i < Lanes<W>::kN; ++i) ASSERT_EQ(es[i], a32[i]) << "extendLow signed width " << B;
    }
  }
};
TEST(SimdPacks, FourRegistersToBytesAndWideningMatchLaneDefinitions) { atIntWidths<PackAt>(); }

// ---- conversions ----

// The instructions' result for one value in the current mode: the rounded integer when it fits, else
// the integer indefinite.
template <class I>
I instructionResult(double rounded) {
  // The test against 2^63 comes first because INT64_MAX converted to double can round up to 2^63;
  // the last comparison alone would then admit 2^63, whose cast overflows. NaN fails every
  // comparison and so yields the minimum. The argument must already be rounded, since the range
  // check applies to the rounded value.
  return rounded >= -0x1p63 && rounded < 0x1p63 && rounded >= static_cast<double>(std::numeric_limits<I>::min()) &&
                 rounded <= static_cast<double>(std::numeric_limits<I>::max())
             ? static_cast<I>(rounded)
             : std::numeric_limits<I>::min();
}

std::vector<double> conversionInputs() {
  // Some of these fit or not depending on the mode: 2147483647.5 rounds down to INT32_MAX, but to
  // nearest it becomes 2147483648 and the result is INT32_MIN.
  std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.5, -2.5, 2147483647.0, 2147483647.5, 2147483648.0, -2147483648.0,
                           -2147483648.5, -2147483649.0, 0x1p52, 0x1p62, 0x1p63, -0x1p63, 1e300, -1e300,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min()};
  Rng rng(11);
  for (int i = 0; i < 2000; ++i) v.push_back(std::ldexp(rng.unit() * 2 - 1, static_cast<int>(rng.below(40))));
  return v;
}

template <int B>
struct ConvertAt {
  void operator()() {
    using W = Vec<double, B>;
    constexpr int h = Lanes<W>::kN;
    const std::vector<double> in = conversionInputs();
    for (int mode : kModes) {
      ASSERT_EQ(std::fesetround(mode), 0);
      // Each step takes 2 * h inputs, and the windows overlap because the step of 3 is less than
      // that. The bound keeps the reads of hi inside the vector.
      for (size_t k = 0; k + 2 * h <= in.size(); k += 3) {
        W lo, hi;
        for (int i = 0; i < h; ++i) lo[i] = in[k + i], hi[i] = in[k + h + i];
        const auto r = toInt32(lo, hi), t = truncToInt32(lo, hi);
        const auto low = truncToInt32Low(lo);
        const W back = toDoubleLow<W>(low);
        for (int i = 0; i < 2 * h; ++i) {
          const double x = i < h ? lo[i] : hi[i - h];
          // nearbyint follows the mode set above, so the reference moves with it; trunc in the
          // next check gives the same answer in every mode.
          ASSERT_EQ(r[i], instructionResult<int32_t>(std::nearbyint(x))) << x << " mode " << mode << " width " << B;
          ASSERT_EQ(t[i], instructionResult<int32_t>(std::trunc(x))) << x << " width " << B;
        }
        // The result has four int32 lanes at both widths. For B = 16 only two doubles go in, and
        // lanes 2 and 3 must be zero.
        for (int i = 0; i < 4; ++i) ASSERT_EQ(low[i], i < h ? instructionResult<int32_t>(std::trunc(lo[i])) : 0);
        // Every int32 is exact in a double, so the way back may not depend on the rounding mode.
        for (int i = 0; i < h; ++i) ASSERT_EQ(back[i], static_cast<double>(low[i]));
      }
    }
    // The rounding mode outlives the test body, so it is put back for the tests that follow.
    std::fesetround(FE_TONEAREST);
  }
};
TEST(SimdConvert, DoubleLanesToInt32InEveryMode) { atFloatWidths<ConvertAt>(); }

template <int B>
struct Int64ToDoubleAt {
  void operator()() {
    using V = Vec<int64_t, B>;
    constexpr int n = Lanes<V>::kN;
    Rng rng(13);
    // Several of these sit at or beside a rounding tie. 2^53 + 1 lies midway between two doubles
    // and goes to 2^53 to nearest but to 2^53 + 2 upward. Near 2^62 doubles are 1024 apart, so 511
    // is just short of the tie at 512 and 513 just past it; a conversion that rounds twice can get
    // such values wrong.
    std::vector<int64_t> in = {0, 1, -1, INT64_MIN, INT64_MAX, INT64_MAX - 1, (int64_t{1} << 53) + 1, -(int64_t{1} << 53) - 1,
                               (int64_t{1} << 62) + 511, -(int64_t{1} << 62) - 513, 0x7FFFFFFF, -0x80000000ll, 0xFFFFFFFFll};
    for (int i = 0; i < 4000; ++i) in.push_back(static_cast<int64_t>(rng.next()) >> rng.below(64));
    while (in.size() % n) in.push_back(3);
    for (int mode : kModes) {
      ASSERT_EQ(std::fesetround(mode), 0);
      // The padding above made the size a multiple of n, so the last load stays inside the vector.
      for (size_t k = 0; k < in.size(); k += n) {
        const Vec<double, B> d = toDouble(load<V>(&in[k]));
        for (int i = 0; i < n; ++i) {
          // The reference: the C conversion, correctly rounded in the mode fesetround set (on the x87
          // unit in 32-bit builds, whose extended format holds every int64 exactly).
          volatile int64_t x = in[k + i];
          // Bits are compared so that a zero of the wrong sign fails: input 0 must give +0, while
          // a computed x - x gives -0 when rounding down.
          ASSERT_EQ(bitsOf(d[i]), bitsOf(static_cast<double>(x))) << in[k + i] << " mode " << mode << " width " << B;
        }
      }
    }
    std::fesetround(FE_TONEAREST);
  }
};
TEST(SimdConvert, Int64LanesToDoubleRoundOnceInEveryMode) { atIntWidths<Int64ToDoubleAt>(); }

TEST(SimdConvert, ScalarFormsFollowTheInstructions) {
  const std::vector<double> in = conversionInputs();
  for (int mode : kModes) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (double x : in) {
      // This cast rounds in the current mode too. 2147483647.0 becomes 2147483648 to nearest,
      // which does not fit in an int32, but 2147483520 downward, which does.
      const float f = static_cast<float>(x);
      ASSERT_EQ(toInt32(f), instructionResult<int32_t>(std::nearbyint(static_cast<double>(f)))) << f << " mode " << mode;
#if defined(__x86_64__)
      ASSERT_EQ(toInt64(x), instructionResult<int64_t>(std::nearbyint(x))) << x << " mode " << mode;
      ASSERT_EQ(truncToInt64(x), instructionResult<int64_t>(std::trunc(x))) << x;
#endif
      const double s = sqrtOf(x);
      // x != x holds only for NaN. Negative inputs must give NaN as well. -0 is not less than
      // zero, so it takes the other branch, where its root is -0.
      if (x != x || x < 0) {
        ASSERT_TRUE(s != s || (x == 0 && s == 0)) << x;
      } else {
        ASSERT_EQ(s, std::sqrt(x)) << x << " mode " << mode;
      }
      if (f >= 0) {
        ASSERT_EQ(sqrtOf(f), std::sqrt(f)) << f;
      }
      // The scalar estimate is the vector one's lane value.
      const Vec<float, 16> e = rcpEstimate(splat<Vec<float, 16>>(f));
      // The estimate is approximate, so it is held to the vector form rather than to 1 / f, and by
      // bits so that NaN results can match.
      ASSERT_EQ(bitsOf(rcpEstimate(f)), bitsOf(e[0])) << f;
    }
  }
  std::fesetround(FE_TONEAREST);
}

// ---- 24-bit samples ----

template <int B>
struct Samples24At {
  void operator()() {
    using V = Vec<uint32_t, B>;
    // For four lanes the source is 16 bytes and the packed output 12; for eight lanes they are 28
    // and 24.
    constexpr int n = Lanes<V>::kN;
    Rng rng(17);
    for (int r = 0; r < kRounds; ++r) {
      // spread24 reads 3 * n + 4 bytes, the last against a guard page; pack24 writes exactly 3 * n.
      GuardedBuffer<uint8_t> src(3 * n + 4, Guard::After), dst(3 * n, Guard::After);
      for (int i = 0; i < 3 * n + 4; ++i) src.data()[i] = static_cast<uint8_t>(rng.next());
      const V s = spread24<V>(src.data());
      for (int j = 0; j < n; ++j) {
        const uint8_t* p = src.data() + 3 * j;
        // The sample fills the top three bytes of the lane and the low byte is zero: bytes 01 02
        // 03 give 0x03020100.
        ASSERT_EQ(s[j], (uint32_t{p[0]} << 8) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 24)) << "spread24 lane " << j;
      }
      const V v = randomVec<V>(rng);
      // Packing keeps the low 24 bits and drops the top byte: 0x44332211 is stored as 11 22 33.
      pack24(dst.data(), v);
      for (int j = 0; j < n; ++j)
        for (int b = 0; b < 3; ++b) ASSERT_EQ(dst.data()[3 * j + b], static_cast<uint8_t>(v[j] >> (8 * b))) << "pack24 lane " << j;
      // Spreading and packing are inverse on the samples.
      pack24(dst.data(), s >> 8);
      ASSERT_EQ(std::memcmp(dst.data(), src.data(), 3 * n), 0);
    }
  }
};
TEST(SimdSamples24, SpreadAndPackTouchExactlyTheirBytes) { atIntWidths<Samples24At>(); }

}  // namespace
