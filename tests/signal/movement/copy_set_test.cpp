// Exported copy, move, set and zero of every element type: bytes against a plain reference at every tail
// length and destination offset, argument checks in order, bit images of set values, and agreement of
// every signal build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

template <class T>
struct Family {
  StatusCode (*copy)(const T*, T*, int32_t);
  StatusCode (*move)(const T*, T*, int32_t);
  StatusCode (*set)(T, T*, int32_t);
  StatusCode (*zero)(T*, int32_t);
  const char* copyName;
};

#define WYQ_FAMILY(T) \
  Family<Wyq##T> { wyqsCopy_##T, wyqsMove_##T, wyqsSet_##T, wyqsZero_##T, "wyqsCopy_" #T }

template <class T>
class CopySet : public ::testing::Test {};

struct Types {
  template <class T>
  static Family<T> get();
};
template <> Family<Wyq8u> Types::get() { return WYQ_FAMILY(8u); }
template <> Family<Wyq16s> Types::get() { return WYQ_FAMILY(16s); }
template <> Family<Wyq16sc> Types::get() { return WYQ_FAMILY(16sc); }
template <> Family<Wyq32f> Types::get() { return WYQ_FAMILY(32f); }
template <> Family<Wyq32s> Types::get() { return WYQ_FAMILY(32s); }
template <> Family<Wyq32fc> Types::get() { return WYQ_FAMILY(32fc); }
template <> Family<Wyq32sc> Types::get() { return WYQ_FAMILY(32sc); }
template <> Family<Wyq64f> Types::get() { return WYQ_FAMILY(64f); }
template <> Family<Wyq64s> Types::get() { return WYQ_FAMILY(64s); }
template <> Family<Wyq64fc> Types::get() { return WYQ_FAMILY(64fc); }
template <> Family<Wyq64sc> Types::get() { return WYQ_FAMILY(64sc); }

using AllTypes = ::testing::Types<Wyq8u, Wyq16s, Wyq16sc, Wyq32f, Wyq32s, Wyq32fc, Wyq32sc, Wyq64f, Wyq64s,
                                  Wyq64fc, Wyq64sc>;
TYPED_TEST_SUITE(CopySet, AllTypes);

// A set value whose every byte differs, with a NaN bit image in floating types.
template <class T>
T probeValue() {
  T v;
  unsigned char b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(0xF1 - 3 * i);
  memcpy(&v, b, sizeof(T));
  return v;
}

TYPED_TEST(CopySet, EveryLengthAndOffset) {
  using T = TypeParam;
  const auto f = Types::get<T>();
  const T val = probeValue<T>();
  for (int len : lengths())
    for (size_t off = 0; off < 64; off += (len > 200 ? 13 : 1)) {
      const size_t bytes = static_cast<size_t>(len) * sizeof(T);
      GuardedBuffer<T> src(len, Guard::After);  // reads stop at the last element
      // Raw bytes, so that floating elements carry every bit image (signalling NaNs included).
      fillRandom(reinterpret_cast<Wyq8u*>(src.data()), bytes, static_cast<uint64_t>(len) * 64 + off);
      SentinelBuffer<T> dst(len, off);
      const auto* dstBytes = reinterpret_cast<const uint8_t*>(dst.data());
      ASSERT_EQ(f.copy(src.data(), dst.data(), len), StatusOk);
      ASSERT_EQ(memcmp(dst.data(), src.data(), bytes), 0) << "copy len " << len << " off " << off;
      ASSERT_EQ(f.zero(dst.data(), len), StatusOk);
      for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(dstBytes[i], 0) << "zero len " << len;
      ASSERT_EQ(f.move(src.data(), dst.data(), len), StatusOk);
      ASSERT_EQ(memcmp(dst.data(), src.data(), bytes), 0) << "move len " << len << " off " << off;
      ASSERT_EQ(f.set(val, dst.data(), len), StatusOk);
      for (int i = 0; i < len; ++i)
        ASSERT_EQ(memcmp(dstBytes + i * sizeof(T), &val, sizeof(T)), 0) << "set len " << len << " off " << off;
      ASSERT_TRUE(dst.intact()) << "len " << len << " off " << off;
    }
}

// Move within one buffer by -3 … +3 elements: the result of copying through a temporary.
TYPED_TEST(CopySet, MoveOverlapping) {
  using T = TypeParam;
  const auto f = Types::get<T>();
  for (int len : {1, 2, 5, 17, 64, 131, 1031})
    for (int k = -3; k <= 3; ++k) {
      const size_t n = static_cast<size_t>(len) + 8;
      std::vector<T> buf(n), expect(n);
      fillRandom(reinterpret_cast<Wyq8u*>(buf.data()), n * sizeof(T), static_cast<uint64_t>(len * 7 + k));
      expect = buf;
      std::vector<T> tmp(buf.begin() + 4, buf.begin() + 4 + len);
      memcpy(expect.data() + 4 + k, tmp.data(), tmp.size() * sizeof(T));
      ASSERT_EQ(f.move(buf.data() + 4, buf.data() + 4 + k, len), StatusOk);
      ASSERT_EQ(memcmp(buf.data(), expect.data(), n * sizeof(T)), 0) << "len " << len << " shift " << k;
    }
}

TYPED_TEST(CopySet, ArgumentChecksInOrder) {
  using T = TypeParam;
  const auto f = Types::get<T>();
  T a[2] = {}, b[2] = {};
  const T val = probeValue<T>();
  struct Case {
    const T* src;
    T* dst;
    int32_t len;
    StatusCode expect;
  };
  const Case cases[] = {{nullptr, b, 1, ErrNullPointer}, {a, nullptr, 1, ErrNullPointer},
                        {nullptr, b, 0, ErrNullPointer}, {a, b, 0, ErrSize},
                        {a, b, -1, ErrSize},             {a, b, INT32_MIN, ErrSize}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.copy(c.src, c.dst, c.len), c.expect);
    EXPECT_EQ(f.move(c.src, c.dst, c.len), c.expect);
    if (c.src) {  // set and zero take no source
      EXPECT_EQ(f.set(val, c.dst, c.len), c.expect);
      EXPECT_EQ(f.zero(c.dst, c.len), c.expect);
    }
  }
  const T zero{};
  EXPECT_EQ(memcmp(&b[0], &zero, sizeof(T)), 0) << "an error wrote the destination";
  // A byte count beyond 31 bits is refused before any memory is touched (only wyqsCopy_32s copies it).
  if (sizeof(T) > 1) {
    const int32_t big = static_cast<int32_t>((uint64_t{1} << 31) / sizeof(T) + 1);
    EXPECT_EQ(f.move(a, b, big), ErrSize);
    EXPECT_EQ(f.set(val, b, big), ErrSize);
    EXPECT_EQ(f.zero(b, big), ErrSize);
    if (sizeof(T) != 4 || f.copy != reinterpret_cast<decltype(f.copy)>(wyqsCopy_32s))
      EXPECT_EQ(f.copy(a, b, big), ErrSize);
  }
}

TYPED_TEST(CopySet, BuildsAgree) {
  using T = TypeParam;
  const auto f = Types::get<T>();
  const int len = 1031;
  std::vector<T> src(len);
  fillRandom(reinterpret_cast<Wyq8u*>(src.data()), src.size() * sizeof(T), 5);
  const std::string suffix = std::string(f.copyName).substr(9);
  using Copy = StatusCode (*)(const T*, T*, int32_t);
  using Set = StatusCode (*)(T, T*, int32_t);
  // Outputs compare as bytes, one element past the written ones included; copy and move write to a
  // destination off the element alignment.
  const size_t outBytes = (len + 1) * sizeof(T);
  for (const char* op : {"wyqsCopy_", "wyqsMove_"}) {
    EXPECT_TRUE(buildsAgree("wyqsignal", (op + suffix).c_str(), outBytes, [&](Copy fn, Wyq8u* out) {
      EXPECT_EQ(fn(src.data(), reinterpret_cast<T*>(out + 3 % alignof(T)), len), StatusOk);
    }));
  }
  EXPECT_TRUE(buildsAgree("wyqsignal", ("wyqsSet_" + suffix).c_str(), outBytes, [&](Set fn, Wyq8u* out) {
    EXPECT_EQ(fn(probeValue<T>(), reinterpret_cast<T*>(out), len), StatusOk);
  }));
}

// Bit images survive: -0.0 and NaN payloads, complex halves in order, at a half-element offset.
TEST(CopySetValues, BitImagesOfSetValues) {
  SentinelBuffer<Wyq8u> m(64 * 4 + 4, 2);
  uint32_t bits;
  ASSERT_EQ(wyqsSet_32f(-0.0f, reinterpret_cast<Wyq32f*>(m.data()), 64), StatusOk);
  memcpy(&bits, m.data() + 60, 4);
  EXPECT_EQ(bits, 0x80000000u);
  float nan;
  const uint32_t nanBits = 0x7FA01234u;  // signalling, with a payload
  memcpy(&nan, &nanBits, 4);
  ASSERT_EQ(wyqsSet_32f(nan, reinterpret_cast<Wyq32f*>(m.data()), 64), StatusOk);
  memcpy(&bits, m.data() + 252, 4);
  EXPECT_EQ(bits, nanBits);
  ASSERT_EQ(wyqsSet_16sc(Wyq16sc{1, -1}, reinterpret_cast<Wyq16sc*>(m.data()), 65), StatusOk);
  const uint8_t want[4] = {0x01, 0x00, 0xFF, 0xFF};
  for (int i = 0; i < 65; ++i) ASSERT_EQ(memcmp(m.data() + 4 * i, want, 4), 0);
  double dn;
  const uint64_t dnBits = 0xFFF0000000000001ull;
  memcpy(&dn, &dnBits, 8);
  SentinelBuffer<Wyq8u> c(16 * 9, 8);
  ASSERT_EQ(wyqsSet_64fc(Wyq64fc{dn, -0.0}, reinterpret_cast<Wyq64fc*>(c.data()), 9), StatusOk);
  for (int i = 0; i < 9; ++i) {
    uint64_t re, im;
    memcpy(&re, c.data() + 16 * i, 8);
    memcpy(&im, c.data() + 16 * i + 8, 8);
    ASSERT_EQ(re, dnBits);
    ASSERT_EQ(im, 0x8000000000000000ull);
  }
  EXPECT_TRUE(m.intact());
  EXPECT_TRUE(c.intact());
}

}  // namespace
