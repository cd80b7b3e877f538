// String hashes through every string build: the documented values, the stop at a zero element, the
// last-32-elements property of the shift-xor hash, random strings of every length against the step rules
// with every string against a no-access page, 16-bit strings of byte values against the 8-bit form,
// argument checks, agreement of the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "string/guarded.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

template <class T>
using Hash = StatusCode (*)(const T*, int32_t, Wyq32u*);

template <class T>
uint32_t stepShiftXor(const std::vector<T>& s) {
  uint32_t h = 0;
  for (T c : s) h = (h << 1) ^ c;
  return h;
}
template <class T>
uint32_t stepMul33(const std::vector<T>& s) {
  uint32_t h = 5381;
  for (T c : s) {
    if (c == 0) break;
    h = h * 33 ^ c;
  }
  return h;
}
template <class T>
uint32_t stepMul31(const std::vector<T>& s) {
  uint32_t h = 0;
  for (T c : s) h = h * 31 + c;
  return h;
}

template <class T>
struct Forms {
  Hash<T> shiftXor, mul33, mul31;
};
const Forms<Wyq8u> k8{wyqsHash_8u32u, wyqsHashMSCS_8u32u, wyqsHashSJ2_8u32u};
const Forms<Wyq16u> k16{wyqsHash_16u32u, wyqsHashMSCS_16u32u, wyqsHashSJ2_16u32u};

template <class T>
uint32_t run(Hash<T> f, const T* p, size_t n) {
  Wyq32u h = 0xDEAD;
  EXPECT_EQ(f(p, static_cast<int32_t>(n), &h), StatusOk);
  return h;
}
template <class T>
uint32_t run(Hash<T> f, const std::vector<T>& s) {
  std::vector<T> storage(s.size() + 1);  // one spare element: not null when s is empty
  std::copy(s.begin(), s.end(), storage.begin());
  return run(f, storage.data(), s.size());
}

TEST(Hash, DocumentedValues) {
  const std::vector<Wyq8u> abc = {'a', 'b', 'c'};
  const std::vector<Wyq16u> abc16 = {'a', 'b', 'c'};
  EXPECT_EQ(run(k8.shiftXor, abc), 291u);
  EXPECT_EQ(run(k8.mul33, abc), 193409669u);
  EXPECT_EQ(run(k8.mul31, abc), 96354u);
  EXPECT_EQ(run(k16.shiftXor, abc16), 291u);
  EXPECT_EQ(run(k16.mul33, abc16), 193409669u);
  EXPECT_EQ(run(k16.mul31, abc16), 96354u);
  EXPECT_EQ(run(k16.shiftXor, std::vector<Wyq16u>{0x1234, 0xFFFF}), 0xDB97u);
  // Empty strings.
  EXPECT_EQ(run(k8.shiftXor, std::vector<Wyq8u>{}), 0u);
  EXPECT_EQ(run(k8.mul33, std::vector<Wyq8u>{}), 5381u);
  EXPECT_EQ(run(k8.mul31, std::vector<Wyq8u>{}), 0u);
  // The multiply-by-33 hash stops before a zero; the others hash it.
  const std::vector<Wyq8u> ab = {'a', 'b'}, ab0c = {'a', 'b', 0, 'c'}, zc = {0, 'c'};
  EXPECT_EQ(run(k8.mul33, ab0c), run(k8.mul33, ab));
  EXPECT_EQ(run(k8.mul33, zc), 5381u);
  EXPECT_EQ(run(k8.mul31, ab), 3105u);
  EXPECT_NE(run(k8.mul31, ab0c), 3105u);
  EXPECT_EQ(run(k16.mul33, std::vector<Wyq16u>{'a', 'b', 0, 'c'}), run(k16.mul33, std::vector<Wyq16u>{'a', 'b'}));
}

// Random strings of every length to past several vector steps, against the step rules, placed against
// guard pages; 16-bit strings of byte values hash as the 8-bit strings.
TEST(Hash, EveryLengthAgainstTheStepRules) {
  GuardedArena arena8(1200), arena16(2400);
  for (size_t n = 0; n <= 600; n += (n < 140 ? 1 : 37)) {
    std::vector<Wyq8u> s8(n);
    std::vector<Wyq16u> s16(n), w16(n);
    fillRandom(s8.data(), n, n);
    fillRandom(w16.data(), n, n + 1);
    for (size_t i = 0; i < n; ++i) {
      if (s8[i] % 9 == 0) s8[i] = 0;  // zeros to stop at
      s16[i] = s8[i];
    }
    for (Guard side : kGuardSides) {
      const Wyq8u* p8 = arena8.place(s8, side);
      const Wyq16u* p16 = arena16.place(s16, side);
      ASSERT_EQ(run(k8.shiftXor, p8, n), stepShiftXor(s8)) << n;
      ASSERT_EQ(run(k8.mul33, p8, n), stepMul33(s8)) << n;
      ASSERT_EQ(run(k8.mul31, p8, n), stepMul31(s8)) << n;
      ASSERT_EQ(run(k16.shiftXor, p16, n), stepShiftXor(s8)) << n;
      ASSERT_EQ(run(k16.mul33, p16, n), stepMul33(s8)) << n;
      ASSERT_EQ(run(k16.mul31, p16, n), stepMul31(s8)) << n;
      const Wyq16u* q16 = arena16.place(w16, side);
      ASSERT_EQ(run(k16.shiftXor, q16, n), stepShiftXor(w16)) << n;
      ASSERT_EQ(run(k16.mul33, q16, n), stepMul33(w16)) << n;
      ASSERT_EQ(run(k16.mul31, q16, n), stepMul31(w16)) << n;
    }
  }
}

TEST(Hash, ShiftXorSeesOnlyTheLast32Elements) {
  std::vector<Wyq8u> tail(32);
  fillRandom(tail.data(), 32, 1);
  for (size_t n : {31u, 32u, 33u}) {
    std::vector<Wyq8u> s(tail.end() - std::min<size_t>(n, 32), tail.end());
    if (n == 33) s.insert(s.begin(), 0xFF);
    EXPECT_EQ(run(k8.shiftXor, s), stepShiftXor(s)) << n;
  }
  std::vector<Wyq8u> a(100, 'a'), b(500, 'z');
  a.insert(a.end(), tail.begin(), tail.end());
  b.insert(b.end(), tail.begin(), tail.end());
  EXPECT_EQ(run(k8.shiftXor, a), run(k8.shiftXor, b));
  std::vector<Wyq16u> a16(a.begin(), a.end()), b16(b.begin(), b.end());
  EXPECT_EQ(run(k16.shiftXor, a16), run(k16.shiftXor, b16));
}

TEST(Hash, ArgumentChecks) {
  Wyq8u b[2] = {1, 2};
  Wyq16u u[2] = {1, 2};
  Wyq32u h = 77;
  for (Hash<Wyq8u> f : {k8.shiftXor, k8.mul33, k8.mul31}) {
    EXPECT_EQ(f(nullptr, -1, &h), ErrNullPointer);
    EXPECT_EQ(f(b, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(f(b, -1, &h), ErrNegativeLength);
  }
  for (Hash<Wyq16u> f : {k16.shiftXor, k16.mul33, k16.mul31}) {
    EXPECT_EQ(f(nullptr, -1, &h), ErrNullPointer);
    EXPECT_EQ(f(u, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(f(u, -1, &h), ErrNegativeLength);
  }
  EXPECT_EQ(h, 77u);
}

TEST(Hash, BuildsAgree) {
  std::vector<Wyq8u> s(3000);
  std::vector<Wyq16u> w(3000);
  fillRandom(s.data(), s.size(), 5);
  fillRandom(w.data(), w.size(), 6);
  for (int32_t n : {0, 17, 64, 3000}) {
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsHashSJ2_8u32u", 1, [&](decltype(&wyqsHashSJ2_8u32u) f, Wyq32u* out) {
      return f(s.data(), n, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsHashSJ2_16u32u", 1,
                            [&](decltype(&wyqsHashSJ2_16u32u) f, Wyq32u* out) { return f(w.data(), n, out); }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsHash_8u32u", 1, [&](decltype(&wyqsHash_8u32u) f, Wyq32u* out) {
      return f(s.data(), n, out);
    }));
  }
}

}  // namespace
