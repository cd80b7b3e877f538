// Comparison, equality, the comparison ignoring Latin case and the case mappings through every string
// build: the documented values, first differences at every position against a plain loop, the mappings of
// all 256 byte values in and out of place, strings against no-access pages, argument checks, agreement of
// the builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "string/guarded.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/sweeps.h"
#include "wyq/wyqstring.h"

using namespace wyq::test;

namespace {

using Bytes = std::vector<uint8_t>;
using Cmp = StatusCode (*)(const Wyq8u*, const Wyq8u*, int32_t, int32_t*);

uint8_t lower(uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<uint8_t>(b + 32) : b; }
uint8_t upper(uint8_t b) { return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b; }

int32_t plainCompare(const uint8_t* a, const uint8_t* b, size_t n, bool fold) {
  for (size_t i = 0; i < n; ++i) {
    const int x = fold ? lower(a[i]) : a[i], y = fold ? lower(b[i]) : b[i];
    if (x != y) return x - y;
  }
  return 0;
}

int32_t run(Cmp f, const Wyq8u* a, const Wyq8u* b, size_t n) {
  int32_t r = -999;
  EXPECT_EQ(f(a, b, static_cast<int32_t>(n), &r), StatusOk);
  return r;
}

TEST(Compare, DocumentedValues) {
  const struct {
    Bytes a, b;
    int32_t exact, folded;
  } cases[] = {
      {{'A'}, {'a'}, -32, 0},       {{0x41}, {0x5B}, -26, 6},      {{0x80}, {0x7F}, 1, 1},
      {{0xFF}, {0x00}, 255, 255},   {{'z'}, {'Z'}, 32, 0},         {{0, 'b'}, {0, 'c'}, -1, -1},
      {{'x', 0, 'B'}, {'x', 0, 'b'}, -32, 0},                      {{0xC0}, {0xE0}, -32, -32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(wyqsCompare_8u, c.a.data(), c.b.data(), c.a.size()), c.exact);
    EXPECT_EQ(run(wyqsCompareIgnoreCaseLatin_8u, c.a.data(), c.b.data(), c.a.size()), c.folded);
    EXPECT_EQ(run(wyqsEqual_8u, c.a.data(), c.b.data(), c.a.size()), c.exact == 0 ? 1 : 0);
  }
  // Only the first difference counts.
  Bytes a(200, 'q'), b(200, 'q');
  a[70] = 'r';
  a[150] = 'a';
  b[150] = 'j';
  EXPECT_EQ(run(wyqsCompare_8u, a.data(), b.data(), 200), 1);
  EXPECT_EQ(run(wyqsCompareIgnoreCaseLatin_8u, a.data(), b.data(), 200), 1);
  EXPECT_EQ(run(wyqsCompare_8u, a.data() + 71, b.data() + 71, 129), -9);
  // Length 0: equal; the result is written.
  EXPECT_EQ(run(wyqsCompare_8u, a.data(), b.data(), 0), 0);
  EXPECT_EQ(run(wyqsCompareIgnoreCaseLatin_8u, a.data(), b.data(), 0), 0);
  EXPECT_EQ(run(wyqsEqual_8u, a.data(), b.data(), 0), 1);
}

// Strings equal but for one byte, at every position of every length up to 300, both against guard pages.
TEST(Compare, FirstDifferenceAtEveryPosition) {
  GuardedArena arenaA(300), arenaB(300);
  for (size_t n = 1; n <= 300; ++n) {
    Bytes a(n), b;
    fillRandom(a.data(), n, n);
    for (size_t k = 0; k <= n; ++k) {  // k == n: no difference
      b = a;
      if (k < n) b[k] = static_cast<uint8_t>(a[k] ^ (1u << (k % 8)));
      if (k + 1 < n) b[n - 1] ^= 0x55;  // a later difference that must not count
      for (Guard side : kGuardSides) {
        const Wyq8u* x = arenaA.place(a, side);
        const Wyq8u* y = arenaB.place(b, side);
        const int32_t want = plainCompare(a.data(), b.data(), n, false);
        ASSERT_EQ(run(wyqsCompare_8u, x, y, n), want) << "n " << n << " k " << k;
        ASSERT_EQ(run(wyqsEqual_8u, x, y, n), want == 0 ? 1 : 0) << n << " " << k;
        ASSERT_EQ(run(wyqsCompareIgnoreCaseLatin_8u, x, y, n), plainCompare(a.data(), b.data(), n, true))
            << "n " << n << " k " << k;
      }
    }
  }
}

// Letters that differ only in case, with a difference (in case or not) after them.
TEST(Compare, IgnoreCaseOnRandomLetters) {
  Rng rng(5);
  for (int trial = 0; trial < 3000; ++trial) {
    const size_t n = rng.below(200);
    Bytes a(n + 1), b(n + 1);  // one spare byte: the storage of an empty string is not null
    for (size_t i = 0; i < n; ++i) {
      a[i] = static_cast<uint8_t>(0x3A + rng.below(0x48));  // 0x3A..0x81: letters, the bytes between them, 0x80
      b[i] = rng.below(2) ? lower(a[i]) : upper(a[i]);
    }
    if (n && rng.below(2)) b[rng.below(n)] = static_cast<uint8_t>(rng.below(256));
    ASSERT_EQ(run(wyqsCompareIgnoreCaseLatin_8u, a.data(), b.data(), n), plainCompare(a.data(), b.data(), n, true));
    ASSERT_EQ(run(wyqsCompare_8u, a.data(), b.data(), n), plainCompare(a.data(), b.data(), n, false));
  }
}

using Map = StatusCode (*)(const Wyq8u*, Wyq8u*, int32_t);
using MapI = StatusCode (*)(Wyq8u*, int32_t);
struct Mapping {
  Map out;
  MapI in;
  uint8_t (*ref)(uint8_t);
  const char* name;
};
const Mapping kMappings[] = {{wyqsUppercaseLatin_8u, wyqsUppercaseLatin_8u_I, upper, "upper"},
                             {wyqsLowercaseLatin_8u, wyqsLowercaseLatin_8u_I, lower, "lower"}};

TEST(CaseMapping, AllByteValues) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (const Mapping& m : kMappings) {
    Bytes out(256), in = all;
    ASSERT_EQ(m.out(all.data(), out.data(), 256), StatusOk);
    ASSERT_EQ(m.in(in.data(), 256), StatusOk);
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(out[i], m.ref(static_cast<uint8_t>(i))) << m.name << " " << i;
      ASSERT_EQ(in[i], out[i]) << m.name << " " << i;
    }
  }
  // The bytes that pass unchanged.
  const uint8_t keepUpper[] = {0x60, 0x7B, 0x40, 0x80, 0xE0, 0xFA, 0xFF};
  const uint8_t keepLower[] = {0x5B, 0x40, 0xC0, 0xDE};
  for (uint8_t b : keepUpper) EXPECT_EQ(upper(b), b);
  for (uint8_t b : keepLower) EXPECT_EQ(lower(b), b);
}

// Every tail length and destination offset, out of place against guarded sources and sentinel
// destinations; in place at lengths 1 to 40 and offsets 0 to 15 equal to out of place.
TEST(CaseMapping, EveryLengthAndOffset) {
  GuardedArena arena(70000);
  for (const Mapping& m : kMappings)
    for (int n : lengths()) {
      Bytes s(n);
      fillRandom(s.data(), n, n);
      for (size_t i = 0; i < s.size(); i += 3) s[i] = static_cast<uint8_t>('A' + s[i] % 58);  // many letters
      Bytes want(n);
      for (int i = 0; i < n; ++i) want[i] = m.ref(s[i]);
      for (Guard side : kGuardSides)
        for (size_t off = 0; off < 64; off += (n > 200 ? 17 : 1)) {
          const Wyq8u* src = arena.place(s, side);
          SentinelBuffer<Wyq8u> dst(n, off);
          ASSERT_EQ(m.out(src, dst.data(), n), StatusOk);
          ASSERT_EQ(memcmp(dst.data(), want.data(), n), 0) << m.name << " n " << n << " off " << off;
          ASSERT_TRUE(dst.intact()) << m.name << " n " << n;
          if (off == 0) {
            Wyq8u* p = arena.place(s, side);
            ASSERT_EQ(m.in(p, n), StatusOk);
            ASSERT_EQ(memcmp(p, want.data(), n), 0) << m.name << " in place n " << n;
          }
        }
    }
  for (const Mapping& m : kMappings)
    for (int n = 1; n <= 40; ++n)
      for (size_t off = 0; off < 16; ++off) {
        Bytes s(n);
        fillRandom(s.data(), n, n * 16 + off);
        SentinelBuffer<Wyq8u> out(n, off), in(n, off);
        memcpy(in.data(), s.data(), n);
        ASSERT_EQ(m.out(s.data(), out.data(), n), StatusOk);
        ASSERT_EQ(m.in(in.data(), n), StatusOk);
        ASSERT_EQ(memcmp(in.data(), out.data(), n), 0) << m.name << " n " << n << " off " << off;
        ASSERT_TRUE(in.intact());
        ASSERT_TRUE(out.intact());
        // dst equal to src is an in-place call of the out-of-place form.
        memcpy(in.data(), s.data(), n);
        ASSERT_EQ(m.out(in.data(), in.data(), n), StatusOk);
        ASSERT_EQ(memcmp(in.data(), out.data(), n), 0) << m.name << " dst == src n " << n;
      }
}

TEST(CompareAndCase, ArgumentChecksInOrder) {
  Wyq8u s[4] = {1, 2, 3, 4};
  int32_t r = 55;
  for (Cmp f : {wyqsCompare_8u, wyqsCompareIgnoreCaseLatin_8u, wyqsEqual_8u}) {
    EXPECT_EQ(f(nullptr, s, -1, &r), ErrNullPointer);
    EXPECT_EQ(f(s, nullptr, -1, &r), ErrNullPointer);
    EXPECT_EQ(f(s, s, 0, nullptr), ErrNullPointer);
    EXPECT_EQ(f(s, s, -1, &r), ErrNegativeLength);
  }
  EXPECT_EQ(r, 55);
  for (const Mapping& m : kMappings) {
    EXPECT_EQ(m.out(nullptr, s, -1), ErrNullPointer);
    EXPECT_EQ(m.out(s, nullptr, -1), ErrNullPointer);
    EXPECT_EQ(m.out(s, s, -1), ErrNegativeLength);
    EXPECT_EQ(m.in(nullptr, -1), ErrNullPointer);
    EXPECT_EQ(m.in(s, -1), ErrNegativeLength);
    EXPECT_EQ(m.out(s, s, 0), StatusOk);
    EXPECT_EQ(m.in(s, 0), StatusOk);
  }
  EXPECT_EQ(s[0], 1);
}

TEST(CompareAndCase, BuildsAgree) {
  Bytes a(1000), b;
  fillRandom(a.data(), a.size(), 9);
  b = a;
  b[777] = 'Q';
  for (int32_t n : {0, 7, 31, 200, 1000}) {
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsCompare_8u", 1, [&](decltype(&wyqsCompare_8u) f, int32_t* out) {
      return f(a.data(), b.data(), n, out);
    }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsCompareIgnoreCaseLatin_8u", 1,
                            [&](decltype(&wyqsCompareIgnoreCaseLatin_8u) f, int32_t* out) {
                              return f(a.data(), b.data(), n, out);
                            }));
    EXPECT_TRUE(buildsAgree("wyqstring", "wyqsUppercaseLatin_8u", n ? n : 1,
                            [&](decltype(&wyqsUppercaseLatin_8u) f, Wyq8u* out) { return f(a.data(), out, n); }));
  }
}

}  // namespace
