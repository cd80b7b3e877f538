// Radix sorts against std::stable_sort on the key maps written from the definition (every float bit
// pattern placed: NaNs by sign and payload, -0 before +0), in place and as stable index sorts over
// positive and negative strides; buffers sized by the queries with sentinels behind them; the stride
// checks, the size queries at the edge of their result range, status codes and build agreement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

namespace {
using namespace wyq::test;

// Ascending order of bit patterns: integers by value; floats with negative patterns reversed.
template <class T>
bool keyLess(T a, T b) {
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U x, y;
    std::memcpy(&x, &a, sizeof(T));
    std::memcpy(&y, &b, sizeof(T));
    // Sign bit of the pattern, bit 31 for float and bit 63 for double.
    const U s = U(1) << (8 * sizeof(T) - 1);
    // Inverting negative patterns reverses their order and clears the top bit; setting that bit in
    // the others puts them above. For float, -0 maps to 0x7FFFFFFF and +0 to 0x80000000, so they
    // are neighbours in that order. Unlike operator< on floats, this also orders NaNs, which
    // std::stable_sort needs for a valid comparison.
    auto rank = [s](U u) { return (u & s) ? U(~u) : U(u | s); };
    return rank(x) < rank(y);
  } else {
    return a < b;
  }
}

template <class T>
std::vector<T> radixCase(int n, uint64_t seed) {
  std::vector<T> v(n);
  Rng r(seed);
  if constexpr (std::is_floating_point_v<T>) {
    // Raw bit patterns, many equal, and the edge values (NaNs of both signs, zeros, infinities).
    fillRandom(v.data(), n, seed, 0.3);
    // Copying random elements over every seventh position makes duplicate keys certain to be
    // tried; n must be at least 1 for the draw.
    for (int i = 0; i < n; i += 7) v[i] = v[r.below(n)];
  } else {
    fillRandom(v.data(), n, seed, 0.2);
    for (int i = 0; i < n; i += 5) v[i] = v[r.below(n)];
  }
  return v;
}

// Asks for the work buffer size, gives the sort exactly that many bytes and compares the result
// with std::stable_sort. The wide flag picks the query that matches the length type L.
template <class T, class L>
void checkInPlace(StatusCode (*up)(T*, L, Wyq8u*), StatusCode (*down)(T*, L, Wyq8u*), ElemType type, bool wide,
                  const char* name) {
  SCOPED_TRACE(name);
  for (int n : {1, 2, 3, 17, 64, 255, 1000, 4099}) {
    intptr_t bytes = 0;
    if (wide) {
      ASSERT_EQ(wyqsSortRadixGetBufferSize_L(n, type, &bytes), StatusOk);
    } else {
      // This query writes an int32_t, so it needs its own variable; passing the wider bytes would
      // not match the pointer type.
      int32_t b32 = 0;
      ASSERT_EQ(wyqsSortRadixGetBufferSize(n, type, &b32), StatusOk);
      bytes = b32;
    }
    for (bool asc : {true, false}) {
      const auto in = radixCase<T>(n, n + asc);
      std::vector<T> want = in;
      // Descending order swaps the arguments instead of negating the result, since a negated
      // comparison would call equal keys less than each other and break the sort's requirements.
      std::stable_sort(want.begin(), want.end(), [&](T a, T b) { return asc ? keyLess(a, b) : keyLess(b, a); });
      SentinelBuffer<T> v(n, 4);
      SentinelBuffer<Wyq8u> buf(bytes, 3);
      std::memcpy(v.data(), in.data(), n * sizeof(T));
      ASSERT_EQ((asc ? up : down)(v.data(), n, buf.data()), StatusOk);
      // Compared as bits because NaN is unequal to itself and -0 equals +0 under ==.
      ASSERT_TRUE(equalBits(v.data(), want.data(), n)) << "n " << n << " asc " << asc;
      // Checks the sentinels around the data and the work buffer, so a write past the queried size
      // is noticed.
      EXPECT_TRUE(v.intact() && buf.intact());
    }
  }
}

TEST(RadixSort, InPlaceEveryTypeAgainstStableSort) {
  checkInPlace<Wyq8u, int32_t>(wyqsSortRadixAscend_8u_I, wyqsSortRadixDescend_8u_I, Elem8u, false, "8u");
  checkInPlace<Wyq16u, int32_t>(wyqsSortRadixAscend_16u_I, wyqsSortRadixDescend_16u_I, Elem16u, false, "16u");
  checkInPlace<Wyq16s, int32_t>(wyqsSortRadixAscend_16s_I, wyqsSortRadixDescend_16s_I, Elem16s, false, "16s");
  // Type code 9 goes with the Wyq32u sorts here, but the _L in-place query rejects it, as
  // SizeQueries checks.
  checkInPlace<Wyq32u, int32_t>(wyqsSortRadixAscend_32u_I, wyqsSortRadixDescend_32u_I, 9, false, "32u");
  checkInPlace<Wyq32s, int32_t>(wyqsSortRadixAscend_32s_I, wyqsSortRadixDescend_32s_I, Elem32s, false, "32s");
  checkInPlace<Wyq32f, int32_t>(wyqsSortRadixAscend_32f_I, wyqsSortRadixDescend_32f_I, Elem32f, false, "32f");
  checkInPlace<Wyq64f, int32_t>(wyqsSortRadixAscend_64f_I, wyqsSortRadixDescend_64f_I, Elem64f, false, "64f");
  checkInPlace<Wyq32s, intptr_t>(wyqsSortRadixAscend_32s_I_L, wyqsSortRadixDescend_32s_I_L, Elem32s, true, "32s_L");
  checkInPlace<Wyq32f, intptr_t>(wyqsSortRadixAscend_32f_I_L, wyqsSortRadixDescend_32f_I_L, Elem32f, true, "32f_L");
  checkInPlace<Wyq64f, intptr_t>(wyqsSortRadixAscend_64f_I_L, wyqsSortRadixDescend_64f_I_L, Elem64f, true, "64f_L");
  // Codes 17 and 15 go with the signed and unsigned 64-bit sorts and are accepted by the _L
  // queries only.
  checkInPlace<Wyq64s, intptr_t>(wyqsSortRadixAscend_64s_I_L, wyqsSortRadixDescend_64s_I_L, 17, true, "64s_L");
  checkInPlace<Wyq64u, intptr_t>(wyqsSortRadixAscend_64u_I_L, wyqsSortRadixDescend_64u_I_L, 15, true, "64u_L");
}

TEST(RadixSort, FloatOrderOfSpecialValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  Wyq32f v[6] = {nan, 0.0f, -nan, -0.0f, inf, -inf};
  int32_t bytes;
  ASSERT_EQ(wyqsSortRadixGetBufferSize(6, Elem32f, &bytes), StatusOk);
  std::vector<Wyq8u> buf(bytes);
  ASSERT_EQ(wyqsSortRadixAscend_32f_I(v, 6, buf.data()), StatusOk);
  // NaNs land at both ends according to their sign bit, outside the infinities.
  const Wyq32f want[6] = {-nan, -inf, -0.0f, 0.0f, inf, nan};
  EXPECT_TRUE(equalBits(v, want, 6));
  // The input is the ascending result from above. All six patterns differ, so descending order
  // must be its exact reverse.
  ASSERT_EQ(wyqsSortRadixDescend_32f_I(v, 6, buf.data()), StatusOk);
  const Wyq32f back[6] = {nan, inf, 0.0f, -0.0f, -inf, -nan};
  EXPECT_TRUE(equalBits(v, back, 6));
}

template <class T, class L>
void checkIndex(StatusCode (*up)(const T*, int32_t, int32_t*, L, Wyq8u*),
                StatusCode (*down)(const T*, int32_t, int32_t*, L, Wyq8u*), ElemType type, bool wide, const char* name) {
  SCOPED_TRACE(name);
  for (int n : {1, 2, 9, 100, 1031})
    for (int gap : {0, 3})
      for (bool negative : {false, true}) {
        // The product is unsigned, so multiplying by -1 wraps and the cast brings back the
        // negative stride: a 4-byte type with gap 3 gives 7 or -7. Such odd strides also leave
        // elements unaligned.
        const int32_t stride = static_cast<int32_t>((sizeof(T) + gap) * (negative ? -1 : 1));
        intptr_t bytes = 0;
        if (wide) {
          ASSERT_EQ(wyqsSortRadixIndexGetBufferSize_L(n, type, &bytes), StatusOk);
        } else {
          int32_t b32 = 0;
          ASSERT_EQ(wyqsSortRadixIndexGetBufferSize(n, type, &b32), StatusOk);
          bytes = b32;
        }
        const auto in = radixCase<T>(n, 3 * n + gap);
        const size_t span = static_cast<size_t>(n) * (sizeof(T) + gap);
        // The guard is placed on the side toward which the stride walks. With a negative stride,
        // element n - 1 lies at the very start of the buffer.
        GuardedBuffer<Wyq8u> raw(span, negative ? Guard::Before : Guard::After);
        // Element k at k * stride from the base; a negative stride puts the base at the last element.
        Wyq8u* base = negative ? raw.data() + span - sizeof(T) - gap : raw.data();
        // Elements are copied bytewise because a gap of 3 leaves most of them unaligned for T.
        for (int k = 0; k < n; ++k) std::memcpy(base + static_cast<ptrdiff_t>(k) * stride, &in[k], sizeof(T));
        for (bool asc : {true, false}) {
          std::vector<int32_t> want(n);
          std::iota(want.begin(), want.end(), 0);
          // Sorting positions from 0 to n - 1 stably leaves equal keys in rising index order, for
          // descending sorts too. The index results must match this exactly, so an unstable sort
          // fails on the duplicates.
          std::stable_sort(want.begin(), want.end(),
                           [&](int a, int b) { return asc ? keyLess(in[a], in[b]) : keyLess(in[b], in[a]); });
          SentinelBuffer<int32_t> idx(n, 4);
          SentinelBuffer<Wyq8u> buf(bytes, 1);
          ASSERT_EQ((asc ? up : down)(reinterpret_cast<const T*>(base), stride, idx.data(), n, buf.data()), StatusOk);
          ASSERT_TRUE(equalBits(idx.data(), want.data(), n)) << "n " << n << " stride " << stride << " asc " << asc;
          EXPECT_TRUE(idx.intact() && buf.intact());
        }
      }
}

TEST(RadixSort, IndexSortsStableOverStrides) {
  checkIndex<Wyq8u, int32_t>(wyqsSortRadixIndexAscend_8u, wyqsSortRadixIndexDescend_8u, Elem8u, false, "8u");
  checkIndex<Wyq16u, int32_t>(wyqsSortRadixIndexAscend_16u, wyqsSortRadixIndexDescend_16u, Elem16u, false, "16u");
  checkIndex<Wyq16s, int32_t>(wyqsSortRadixIndexAscend_16s, wyqsSortRadixIndexDescend_16s, Elem16s, false, "16s");
  checkIndex<Wyq32u, int32_t>(wyqsSortRadixIndexAscend_32u, wyqsSortRadixIndexDescend_32u, 9, false, "32u");
  checkIndex<Wyq32s, int32_t>(wyqsSortRadixIndexAscend_32s, wyqsSortRadixIndexDescend_32s, Elem32s, false, "32s");
  checkIndex<Wyq32f, int32_t>(wyqsSortRadixIndexAscend_32f, wyqsSortRadixIndexDescend_32f, Elem32f, false, "32f");
  checkIndex<Wyq64s, intptr_t>(wyqsSortRadixIndexAscend_64s_L, wyqsSortRadixIndexDescend_64s_L, 17, true, "64s");
  checkIndex<Wyq64u, intptr_t>(wyqsSortRadixIndexAscend_64u_L, wyqsSortRadixIndexDescend_64u_L, 15, true, "64u");
}

TEST(RadixSort, StrideAndPointerChecks) {
  Wyq64u v[4] = {4, 3, 2, 1};
  // Enough for four elements: 40960 bytes of counters plus 32 bytes for the in-place 64-bit keys
  // or 16 for the indexes.
  Wyq8u buf[40960 + 64];
  int32_t idx[4] = {9, 9, 9, 9};
  // Overlapping 64-bit keys (stride 4) would read past the array: rejected.
  EXPECT_EQ(wyqsSortRadixIndexAscend_64u_L(v, 4, idx, 4, buf), ErrSize);
  // The stride is judged by its magnitude, so -7 is as short for an 8-byte key as 7 would be.
  EXPECT_EQ(wyqsSortRadixIndexAscend_64u_L(v, -7, idx, 4, buf), ErrSize);
  EXPECT_EQ(wyqsSortRadixIndexAscend_32s(reinterpret_cast<Wyq32s*>(v), 3, idx, 4, buf), ErrSize);
  EXPECT_EQ(wyqsSortRadixIndexAscend_32s(reinterpret_cast<Wyq32s*>(v), 4, idx, 0, buf), ErrSize);
  // The length is 0 as well, so this shows that the null pointer is reported first.
  EXPECT_EQ(wyqsSortRadixIndexAscend_32s(nullptr, 4, idx, 0, buf), ErrNullPointer);
  EXPECT_EQ(wyqsSortRadixIndexAscend_32s(reinterpret_cast<Wyq32s*>(v), 4, idx, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(idx[0], 9);
  EXPECT_EQ(wyqsSortRadixIndexAscend_64u_L(v, 8, idx, 4, buf), StatusOk);
  // The keys fall from 4 to 1, so the smallest is at index 3 and the largest at index 0.
  EXPECT_TRUE(idx[0] == 3 && idx[3] == 0);
  EXPECT_EQ(wyqsSortRadixAscend_64u_I_L(nullptr, 4, buf), ErrNullPointer);
  EXPECT_EQ(wyqsSortRadixAscend_64u_I_L(v, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsSortRadixAscend_64u_I_L(v, 0, buf), ErrSize);
  // Lengths the 32-bit counters and positions cannot count (only the 64-bit builds can pass them).
  if (sizeof(intptr_t) == 8) {
    // The in-place limit is tested at 2^32 and the index sort at 2^31, the first length whose
    // count does not fit an int32_t. The shifts use int64_t so that they remain valid where
    // intptr_t is 32 bits wide.
    EXPECT_EQ(wyqsSortRadixAscend_64u_I_L(v, static_cast<intptr_t>(int64_t{1} << 32), buf), ErrSize);
    EXPECT_EQ(wyqsSortRadixIndexAscend_64u_L(v, 8, idx, static_cast<intptr_t>(int64_t{1} << 31), buf), ErrSize);
  }
}

TEST(RadixSort, SizeQueries) {
  struct C {
    ElemType type;
    // A buffer is perElem bytes per key plus a fixed block of counters: 1000 keys of Elem8u need
    // 1000 + 1024 = 2024 bytes.
    int64_t perElem, counters;
  };
  int32_t s = 5;
  for (const C& c : {C{Elem8u, 1, 1024}, C{Elem16u, 2, 2048}, C{Elem16s, 2, 2048}, C{9, 4, 20480}, C{Elem32s, 4, 20480},
                     C{Elem32f, 4, 20480}, C{Elem64f, 8, 40960}}) {
    ASSERT_EQ(wyqsSortRadixGetBufferSize(1000, c.type, &s), StatusOk);
    EXPECT_EQ(s, 1000 * c.perElem + c.counters);
    // The largest len that fits and the next: the size is formed in 64 bits, never wrapped.
    const int64_t top = (INT32_MAX - c.counters) / c.perElem;
    // For Elem64f, top is 268430335 and the size 2147483640; one more key makes 2147483648, just
    // past INT32_MAX.
    ASSERT_EQ(wyqsSortRadixGetBufferSize(static_cast<int32_t>(top), c.type, &s), StatusOk);
    EXPECT_EQ(s, top * c.perElem + c.counters);
    if (top < INT32_MAX) {
      // ErrNoSpace leaves the output as it was, so 5 must survive, whereas an unknown type below
      // sets it to 0.
      s = 5;
      EXPECT_EQ(wyqsSortRadixGetBufferSize(static_cast<int32_t>(top + 1), c.type, &s), ErrNoSpace);
      EXPECT_EQ(s, 5);
    }
  }
  for (ElemType bad : {15, 17, 2, 0}) {
    s = 5;
    EXPECT_EQ(wyqsSortRadixGetBufferSize(10, bad, &s), ErrDataType);
    EXPECT_EQ(s, 0);
  }
  EXPECT_EQ(wyqsSortRadixIndexGetBufferSize(10, Elem8u, &s), StatusOk);
  // Index sorts need 4 bytes per element for positions, whatever the key width, so 10 one-byte
  // keys take 40 bytes plus counters.
  EXPECT_EQ(s, 40 + 1024);
  EXPECT_EQ(wyqsSortRadixIndexGetBufferSize(10, Elem64f, &s), ErrDataType);
  // 2^29 positions of 4 bytes are 2^31 bytes, too many for int32 before the counters are added.
  EXPECT_EQ(wyqsSortRadixIndexGetBufferSize(1 << 29, Elem32s, &s), ErrNoSpace);
  intptr_t l = 5;
  // The two _L queries accept different types: the in-place one refuses 9 and the index one
  // refuses Elem32s.
  EXPECT_EQ(wyqsSortRadixGetBufferSize_L(10, 9, &l), ErrDataType);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(wyqsSortRadixIndexGetBufferSize_L(10, Elem32s, &l), ErrDataType);
  EXPECT_EQ(wyqsSortRadixGetBufferSize_L(0, Elem64f, &l), ErrSize);
  EXPECT_EQ(wyqsSortRadixGetBufferSize(10, Elem64f, nullptr), ErrNullPointer);
  // The pointer-width queries: at 2^31 - 1 in the 32-bit builds, at the address range in the 64-bit ones.
  const int64_t limit = sizeof(intptr_t) == 4 ? INT32_MAX : INT64_MAX;
  // Rounding down gives the largest lengths that still fit. In 64-bit builds topIdx is far above
  // the length the index sorts accept, so the query checks only whether the size can be
  // represented.
  const int64_t top = (limit - 40960) / 8, topIdx = (limit - 40960) / 4;
  l = 5;
  ASSERT_EQ(wyqsSortRadixGetBufferSize_L(static_cast<intptr_t>(top), Elem64f, &l), StatusOk);
  EXPECT_EQ(static_cast<int64_t>(l), top * 8 + 40960);
  l = 5;
  EXPECT_EQ(wyqsSortRadixGetBufferSize_L(static_cast<intptr_t>(top + 1), Elem64f, &l), ErrNoSpace);
  EXPECT_EQ(l, 5);
  ASSERT_EQ(wyqsSortRadixIndexGetBufferSize_L(static_cast<intptr_t>(topIdx), 17, &l), StatusOk);
  EXPECT_EQ(static_cast<int64_t>(l), topIdx * 4 + 40960);
  l = 5;
  EXPECT_EQ(wyqsSortRadixIndexGetBufferSize_L(static_cast<intptr_t>(topIdx + 1), 15, &l), ErrNoSpace);
  EXPECT_EQ(l, 5);
}

TEST(RadixSort, BuildsAgree) {
  const int n = 2049;
  const auto f = radixCase<Wyq64f>(n, 8);
  EXPECT_TRUE(buildsAgree("wyqsignal", "wyqsSortRadixDescend_64f_I", n, [&](decltype(&wyqsSortRadixDescend_64f_I) fn, Wyq64f* o) {
    // The sort works in place, so the input is copied into the output on each call and the builds
    // start from the same data.
    std::memcpy(o, f.data(), n * 8);
    // The size follows the formula checked above for Elem64f: 8 bytes per key plus 40960.
    std::vector<Wyq8u> buf(8 * n + 40960);
    return fn(o, n, buf.data());
  }));
}

}  // namespace
