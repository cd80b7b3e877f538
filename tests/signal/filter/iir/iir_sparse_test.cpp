// Sparse IIR filtering against the equivalent dense recurrence in long double, signals cut into calls of
// every kind of length, delay lines, the size formula and its bound, the block fitting the size at every
// misalignment, and the checks.
#include <gtest/gtest.h>

#include <cstring>

#include "signal/filter/iir/iir_reference.h"
#include "support/buffers.h"

using namespace wyq::test;
using namespace wyq::test::iir;

namespace {

struct Sparse {
  std::vector<float> taps;
  std::vector<int32_t> pos;
  int f, b;
  int32_t of() const { return pos[f - 1]; }
  int32_t ob() const { return pos[f + b - 1]; }
};

// The definition over a whole signal, with the history before it (x(-1).., then y(-1)..) given.
std::vector<LD> dense(const Sparse& s, const std::vector<float>& x, const std::vector<float>& dly) {
  const int of = s.of(), ob = s.ob();
  auto xi = [&](int64_t n) -> LD { return n >= 0 ? x[n] : (dly.empty() ? 0 : dly[-n - 1]); };
  std::vector<LD> y(x.size());
  auto yi = [&](int64_t n) -> LD { return n >= 0 ? y[n] : (dly.empty() ? 0 : dly[of - n - 1]); };
  for (size_t n = 0; n < x.size(); ++n) {
    LD v = 0;
    for (int k = 0; k < s.f; ++k) v += s.taps[k] * xi(static_cast<int64_t>(n) - s.pos[k]);
    for (int k = 0; k < s.b; ++k) v += s.taps[s.f + k] * yi(static_cast<int64_t>(n) - s.pos[s.f + k]);
    y[n] = v;
  }
  (void)ob;
  return y;
}

int32_t expectedSize(int64_t f, int64_t b, int64_t of, int64_t ob) {
  auto r = [](int64_t v) { return (v + 15) / 16 * 16; };
  return static_cast<int32_t>(2 * r(4 * f) + 2 * r(4 * b) + (8 * (of + ob) + 23) / 16 * 16 + 64);
}

const Sparse kFilters[] = {
    {{0.5f, 0.25f, -0.125f, 0.6f, -0.2f}, {0, 3, 17, 1, 9}, 3, 2},
    {{1.0f, 0.9f}, {0, 1}, 1, 1},                                    // no input history
    {{0.3f, 0.3f, 0.2f, -0.3f, 0.1f, 0.05f}, {2, 5, 40, 7, 30, 64}, 3, 3},  // large delays
};

TEST(IirSparse, AgainstDenseInCalls) {
  for (const Sparse& s : kFilters)
    for (const bool withDly : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "O_F " << s.of() << " O_B " << s.ob() << " dly " << withDly);
      int32_t size = 0;
      ASSERT_EQ(wyqsIIRSparseGetStateSize_32f(s.f, s.b, s.of(), s.ob(), &size), StatusOk);
      EXPECT_EQ(size, expectedSize(s.f, s.b, s.of(), s.ob()));
      std::vector<float> dly;
      if (withDly) dly = signal<float>(s.of() + s.ob(), 3);
      const std::vector<float> x = signal<float>(900, 4);
      const std::vector<LD> want = dense(s, x, dly);
      std::vector<Wyq8u> m1(size), m2(size);
      IirSparseState32f *one = nullptr, *cut = nullptr;
      const float* d = withDly ? dly.data() : nullptr;
      ASSERT_EQ(wyqsIIRSparseInit_32f(&one, s.taps.data(), s.pos.data(), s.f, s.b, d, m1.data()), StatusOk);
      ASSERT_EQ(wyqsIIRSparseInit_32f(&cut, s.taps.data(), s.pos.data(), s.f, s.b, d, m2.data()), StatusOk);
      std::vector<float> y1(900), y2(900);
      ASSERT_EQ(wyqsIIRSparse_32f(x.data(), y1.data(), 900, one), StatusOk);
      for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y1[i], want[i], 1e-5 * (1 + std::fabs(want[i]))) << i;
      // Lengths 1, O_B, O_B + 1, O_F, below and above, in sequence, give the bits of one call.
      const int32_t ob = s.ob(), of = s.of();
      const int32_t lens[] = {1, ob, ob + 1, of > 0 ? of : 1, 2, of + 3, 1, ob > 1 ? ob - 1 : 1, 100};
      size_t pos = 0;
      for (int r = 0; pos < x.size(); ++r) {
        const int32_t n = std::min<int32_t>(lens[r % 9], static_cast<int32_t>(x.size() - pos));
        ASSERT_EQ(wyqsIIRSparse_32f(x.data() + pos, y2.data() + pos, n, cut), StatusOk);
        pos += n;
      }
      EXPECT_EQ(std::memcmp(y1.data(), y2.data(), sizeof(float) * 900), 0);
    }
}

// The state fits the reported size wherever the caller's block lies.
TEST(IirSparse, StateFitsItsSize) {
  for (const Sparse& s : kFilters)
    for (size_t mis = 0; mis < 16; ++mis) {
      int32_t size = 0;
      ASSERT_EQ(wyqsIIRSparseGetStateSize_32f(s.f, s.b, s.of(), s.ob(), &size), StatusOk);
      std::vector<Wyq8u> mem(64 + size + 64, 0xA5);
      Wyq8u* buf = mem.data() + 64 + mis - (reinterpret_cast<uintptr_t>(mem.data() + 64) & 15);
      IirSparseState32f* st = nullptr;
      const std::vector<float> dly = signal<float>(s.of() + s.ob(), 3);
      ASSERT_EQ(wyqsIIRSparseInit_32f(&st, s.taps.data(), s.pos.data(), s.f, s.b, dly.data(), buf), StatusOk);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(st) % 16, 0u);
      std::vector<float> x = signal<float>(50, 1), y(50);
      ASSERT_EQ(wyqsIIRSparse_32f(x.data(), y.data(), 50, st), StatusOk);
      for (Wyq8u* p = buf + size; p < mem.data() + mem.size(); ++p) ASSERT_EQ(*p, 0xA5) << mis;
      for (Wyq8u* p = mem.data(); p < buf; ++p) ASSERT_EQ(*p, 0xA5) << mis;
    }
}

TEST(IirSparse, Checks) {
  int32_t size = 5;
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(1, 1, 0, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(0, 1, 0, 1, &size), ErrFilterOrder);
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(1, -1, 0, 1, &size), ErrFilterOrder);
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(1, 1, -1, 1, &size), ErrSparseTaps);
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(1, 1, 0, -1, &size), ErrSparseTaps);
  // Sizes formed in 64 bits: too many taps, too long delays.
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(INT32_MAX / 8, 1, 0, 1, &size), ErrFilterOrder);
  EXPECT_EQ(wyqsIIRSparseGetStateSize_32f(1, 1, INT32_MAX / 8, 1, &size), ErrSparseTaps);
  EXPECT_EQ(size, 5);
  // B = 0 passes the query, fails Init.
  ASSERT_EQ(wyqsIIRSparseGetStateSize_32f(1, 0, 0, 0, &size), StatusOk);
  EXPECT_EQ(size, expectedSize(1, 0, 0, 0));

  std::vector<Wyq8u> mem(4096);
  IirSparseState32f* st = nullptr;
  const float t[] = {1, 0.5f, 0.25f};
  struct Case {
    std::vector<int32_t> pos;
    int f, b;
    StatusCode want;
  };
  const Case cases[] = {
      {{0, 1}, 1, 1, StatusOk},           {{0, 0}, 1, 1, ErrSparseTaps},     {{-1, 1}, 1, 1, ErrSparseTaps},
      {{0, 2, 1}, 2, 1, StatusOk},        {{2, 2, 1}, 2, 1, ErrSparseTaps},  {{3, 2, 1}, 2, 1, ErrSparseTaps},
      {{0, 2, 2}, 1, 2, ErrSparseTaps},   {{0, 3, 1}, 1, 2, ErrSparseTaps},  {{0, -1, 2}, 1, 2, ErrSparseTaps},
      {{0, 1}, 1, 0, ErrFilterOrder},     {{0, 1}, 0, 1, ErrFilterOrder},
      {{0, INT32_MAX}, 1, 1, ErrSparseTaps},  // no block of that size can exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pos[0] << " " << c.pos[1] << " f " << c.f << " b " << c.b);
    EXPECT_EQ(wyqsIIRSparseInit_32f(&st, t, c.pos.data(), c.f, c.b, nullptr, mem.data()), c.want);
  }
  const int32_t p[] = {0, 1};
  EXPECT_EQ(wyqsIIRSparseInit_32f(nullptr, t, p, 1, 1, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparseInit_32f(&st, nullptr, p, 1, 1, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparseInit_32f(&st, t, nullptr, 1, 1, nullptr, mem.data()), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparseInit_32f(&st, t, p, 1, 1, nullptr, nullptr), ErrNullPointer);
  ASSERT_EQ(wyqsIIRSparseInit_32f(&st, t, p, 1, 1, nullptr, mem.data()), StatusOk);
  float x[4] = {1, 2, 3, 4}, y[4] = {9, 9, 9, 9};
  EXPECT_EQ(wyqsIIRSparse_32f(x, y, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparse_32f(nullptr, y, 4, st), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparse_32f(x, nullptr, 4, st), ErrNullPointer);
  EXPECT_EQ(wyqsIIRSparse_32f(x, y, 0, st), ErrSize);
  EXPECT_EQ(y[0], 9);
  // A single feed-forward tap at delay 0 and a one-sample accumulator: running sums.
  ASSERT_EQ(wyqsIIRSparse_32f(x, y, 4, st), StatusOk);
  EXPECT_EQ(y[0], 1); EXPECT_EQ(y[1], 2.5f); EXPECT_EQ(y[2], 4.25f); EXPECT_EQ(y[3], 6.125f);
}

// Init reverses both tap groups and their positions into the state and reads the delay line: each
// caller array flush against a no-access page at both ends, every forward count 1 .. 70 (the feedback
// count falling as it rises), with the same output as a state built from ordinary arrays.
TEST(IirSparse, InitReadsOnlyTheArrays) {
  for (Guard g : {Guard::After, Guard::Before}) {
    GuardedArena tapsSide, posSide, dlySide;
    for (int f = 1; f <= 70; ++f) {
      const int b = 71 - f;
      std::vector<float> taps(f + b);
      fillUniform(taps.data(), taps.size(), 60 + f, -0.01f, 0.01f);
      std::vector<int32_t> pos;
      for (int k = 0; k < f; ++k) pos.push_back(2 * k + f % 2);
      for (int k = 0; k < b; ++k) pos.push_back(k + 1);
      const int32_t of = pos[f - 1], ob = pos[f + b - 1];
      std::vector<float> dly(of + ob);
      fillUniform(dly.data(), dly.size(), 70 + f, -1.0f, 1.0f);
      guardNote("sparse IIR Init, %d and %d taps, %s", f, b,
                g == Guard::After ? "arrays ending at a page" : "arrays starting after a page");
      int32_t size = 0;
      ASSERT_EQ(wyqsIIRSparseGetStateSize_32f(f, b, of, ob, &size), StatusOk);
      std::vector<Wyq8u> mem[2] = {std::vector<Wyq8u>(size), std::vector<Wyq8u>(size)};
      IirSparseState32f* st[2] = {nullptr, nullptr};
      ASSERT_EQ(wyqsIIRSparseInit_32f(&st[0], tapsSide.place(taps, g), posSide.place(pos, g), f, b,
                                      dlySide.place(dly, g), mem[0].data()),
                StatusOk);
      ASSERT_EQ(wyqsIIRSparseInit_32f(&st[1], taps.data(), pos.data(), f, b, dly.data(), mem[1].data()), StatusOk);
      float x[16], y[2][16];
      fillUniform(x, 16, 80 + f, -1.0f, 1.0f);
      for (int i = 0; i < 2; ++i) ASSERT_EQ(wyqsIIRSparse_32f(x, y[i], 16, st[i]), StatusOk);
      EXPECT_EQ(memcmp(y[0], y[1], sizeof y[0]), 0) << f << " forward taps";
    }
  }
}

}  // namespace
