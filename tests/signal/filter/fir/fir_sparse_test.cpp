// Sparse FIR against the equivalent dense sum in long double, a signal cut into calls shorter and longer
// than the largest delay (same bits as one call), delay lines in and out, the size formula and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/buffers.h"
#include "support/random.h"
#include "wyq/wyqsignal.h"

using namespace wyq::test;

namespace {

// Tap j weights the input pos[j] samples back, so the first filter below computes y[n] = x[n] +
// 0.5 x[n-3] + 0.25 x[n-7]. Positions ascend, which lets the code take pos.back() as the largest
// delay and as the delay line's length.
struct Filter {
  std::vector<float> taps;
  std::vector<int32_t> pos;
};

const Filter kFilters[] = {
    {{1.0f, 0.5f, 0.25f}, {0, 3, 7}},
    {{0.75f}, {0}},  // no history
    {{0.3f, -0.2f, 0.1f, 0.05f, -0.4f}, {1, 2, 40, 41, 100}},
};

// Holds the caller-supplied memory together with the state pointer Init sets up from it, so a
// State must outlive every use of st. Building one also checks the size formula; the checks are
// EXPECT because a constructor cannot use gtest's ASSERT.
struct State {
  std::vector<Wyq8u> mem;
  FirSparseState_32f* st = nullptr;
  State(const Filter& f, const float* dly, int misalign) {
    int32_t size = 0;
    // The size query refuses an order of 0, so the filter with its only tap at 0 asks for 1.
    const int32_t order = std::max(1, f.pos.back());
    EXPECT_EQ(wyqsFIRSparseGetStateSize_32f(static_cast<int32_t>(f.taps.size()), order, &size), StatusOk);
    const int64_t hdr = sizeof(void*) == 4 ? 32 : 48;
    auto r16 = [](int64_t v) { return (v + 15) / 16 * 16; };
    const int64_t n = static_cast<int64_t>(f.taps.size());
    // For taps at 0, 3 and 7 on a 64-bit build: 48 + 2 * 16 + 64 + 48 + 16 = 208 bytes.
    EXPECT_EQ(size, 16 * n + 2 * r16(4 * n) + r16(8 * order) + hdr + 16);
    // The non-zero fill keeps a state field that Init leaves unset from passing as a zero.
    mem.assign(size + misalign + 16, 0xEE);
    EXPECT_EQ(wyqsFIRSparseInit_32f(&st, f.taps.data(), f.pos.data(), static_cast<int32_t>(n), dly,
                                    mem.data() + misalign),
              StatusOk);
  }
};

TEST(FirSparse, AgainstDenseInCalls) {
  for (const Filter& f : kFilters)
    for (const bool withDly : {false, true}) {
      // Not raised to 1 here: for the filter without history the delay line is empty.
      const int32_t order = f.pos.back();
      SCOPED_TRACE(::testing::Message() << "order " << order << " dly " << withDly);
      std::vector<float> dly(order);
      fillUniform(dly.data(), dly.size(), 5, -1.0f, 1.0f);
      std::vector<float> x(700);
      fillUniform(x.data(), x.size(), 6, -1.0f, 1.0f);
      // x[n] for negative n from the delay line (most recent first).
      auto xi = [&](int64_t n) -> long double {
        if (n >= 0) return x[n];
        // n = -1 reads dly[0]. The furthest reach is the last tap at n = 0, index -order, which
        // reads dly[order - 1].
        return withDly ? dly[-n - 1] : 0;
      };
      // Set by the aligned pass, then the bit reference for the misaligned state, the pieces and
      // the restart.
      std::vector<float> whole(x.size());
      for (int misalign : {0, 5}) {
        State s(f, withDly ? dly.data() : nullptr, misalign);
        std::vector<float> got(dly.size() + 1);  // one spare: never null, and must stay untouched
        got.back() = 42.0f;
        ASSERT_EQ(wyqsFIRSparseGetDlyLine_32f(s.st, got.data()), StatusOk);
        EXPECT_EQ(got.back(), 42.0f);
        got.pop_back();
        // Without a delay line the contents are not compared here; the outputs below show that the
        // history counts as zeros.
        if (withDly) EXPECT_EQ(got, dly);
        std::vector<float> y(x.size() + 1, 99.0f);
        ASSERT_EQ(wyqsFIRSparse_32f(x.data(), y.data(), static_cast<int32_t>(x.size()), s.st), StatusOk);
        EXPECT_EQ(y.back(), 99.0f);
        y.pop_back();
        for (size_t n = 0; n < x.size(); ++n) {
          long double want = 0, mag = 0;
          for (size_t j = 0; j < f.taps.size(); ++j) {
            want += f.taps[j] * xi(static_cast<int64_t>(n) - f.pos[j]);
            // The error bound scales with the sum of the terms' magnitudes, not with the result,
            // since terms of opposite sign can cancel to nearly nothing. 2^-22 is two float
            // epsilons.
            mag += std::fabs(f.taps[j] * xi(static_cast<int64_t>(n) - f.pos[j]));
          }
          ASSERT_LE(std::fabs(y[n] - want), 0x1p-22L * mag) << n;
        }
        if (misalign == 0) whole = y;
        else EXPECT_EQ(y, whole);
        got.push_back(0);
        ASSERT_EQ(wyqsFIRSparseGetDlyLine_32f(s.st, got.data()), StatusOk);
        got.pop_back();
        // The signal is longer than any order here, so nothing of the old delay line is left:
        // order 7 gives x[699] down to x[693].
        EXPECT_EQ(got, std::vector<float>(x.rbegin(), x.rbegin() + order)) << "last inputs, newest first";
      }
      // Pieces shorter and longer than the largest delay give the one-call bits.
      State s(f, withDly ? dly.data() : nullptr, 3);
      std::vector<float> y(x.size());
      // Against order 100 the first five pieces are each shorter than the history, so older
      // samples must be kept across calls; 400 and 172 replace it whole.
      const int32_t pieces[] = {5, 20, 1, 99, 3, 400, 172};
      int32_t at = 0;
      for (const int32_t n : pieces) {
        ASSERT_EQ(wyqsFIRSparse_32f(x.data() + at, y.data() + at, n, s.st), StatusOk);
        at += n;
      }
      ASSERT_EQ(at, 700);
      EXPECT_EQ(y, whole);
      // Setting the delay line again restarts from it; null clears it.
      ASSERT_EQ(wyqsFIRSparseSetDlyLine_32f(s.st, withDly ? dly.data() : nullptr), StatusOk);
      // The state has just run the whole signal, so history left over from it would change the
      // first outputs.
      ASSERT_EQ(wyqsFIRSparse_32f(x.data(), y.data(), 700, s.st), StatusOk);
      EXPECT_EQ(y, whole);
    }
}

TEST(FirSparse, Checks) {
  int32_t size = 0;
  EXPECT_EQ(wyqsFIRSparseGetStateSize_32f(0, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparseGetStateSize_32f(0, 5, &size), ErrTapsLength);
  EXPECT_EQ(wyqsFIRSparseGetStateSize_32f(3, 0, &size), ErrTapsLength);
  // Eight bytes per unit of order alone pass 31 bits here; the size is refused rather than
  // wrapped.
  EXPECT_EQ(wyqsFIRSparseGetStateSize_32f(INT32_MAX / 8, INT32_MAX / 2, &size), ErrTapsLength);
  std::vector<Wyq8u> mem(512, 0x11);
  const float taps[3] = {1, 2, 3};
  FirSparseState_32f* st = nullptr;
  // A null flag is paired with n = 0, so those cases also show that the pointer checks come before
  // the tap count.
  struct Case {
    std::vector<int32_t> pos;
    int32_t n;
    bool nullPp, nullTaps, nullPos, nullBuf;
    StatusCode want;
  };
  // Positions must be non-negative and strictly ascending: a repeat, a descent and a negative one
  // are each refused.
  const Case cases[] = {
      {{0, 1, 2}, 0, true, false, false, false, ErrNullPointer}, {{0, 1, 2}, 0, false, true, false, false, ErrNullPointer},
      {{0, 1, 2}, 0, false, false, true, false, ErrNullPointer}, {{0, 1, 2}, 0, false, false, false, true, ErrNullPointer},
      {{0, 1, 2}, 0, false, false, false, false, ErrTapsLength}, {{2, 2}, 2, false, false, false, false, ErrSparseTaps},
      {{3, 1}, 2, false, false, false, false, ErrSparseTaps},    {{-1, 4}, 2, false, false, false, false, ErrSparseTaps},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wyqsFIRSparseInit_32f(c.nullPp ? nullptr : &st, c.nullTaps ? nullptr : taps,
                                    c.nullPos ? nullptr : c.pos.data(), c.n, nullptr, c.nullBuf ? nullptr : mem.data()),
              c.want);
    // A refused Init must leave the caller's memory untouched.
    EXPECT_EQ(mem, std::vector<Wyq8u>(512, 0x11));
  }
  const int32_t pos[2] = {0, 4};
  // A valid state first, so that each call below has a single bad argument.
  ASSERT_EQ(wyqsFIRSparseInit_32f(&st, taps, pos, 2, nullptr, mem.data()), StatusOk);
  float x[4] = {1, 2, 3, 4}, y[4] = {};
  EXPECT_EQ(wyqsFIRSparse_32f(x, y, 4, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparse_32f(nullptr, y, 4, st), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparse_32f(x, nullptr, 4, st), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparse_32f(x, y, 0, st), ErrSize);
  EXPECT_EQ(wyqsFIRSparseGetDlyLine_32f(st, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparseGetDlyLine_32f(nullptr, y), ErrNullPointer);
  EXPECT_EQ(wyqsFIRSparseSetDlyLine_32f(nullptr, y), ErrNullPointer);
}

// Init reverses the taps and positions into the state and reads the delay line: each caller array flush
// against a no-access page at both ends, every tap count 1 .. 70, with the same output as a state built
// from ordinary arrays.
TEST(FirSparse, InitReadsOnlyTheArrays) {
  for (Guard g : {Guard::After, Guard::Before}) {
    // One arena per array, so all three lie against a guard page during the same Init call.
    GuardedArena tapsSide, posSide, dlySide;
    for (int32_t n = 1; n <= 70; ++n) {
      Filter f;
      f.taps.resize(n);
      fillUniform(f.taps.data(), f.taps.size(), 30 + n, -1.0f, 1.0f);
      // Odd counts start at 1 and even ones at 0, in steps of 2. The largest delay is thus never
      // 0: one tap gives 1, 70 taps give 138.
      for (int32_t k = 0; k < n; ++k) f.pos.push_back(2 * k + n % 2);
      std::vector<float> dly(f.pos.back());
      fillUniform(dly.data(), dly.size(), 40 + n, -1.0f, 1.0f);
      guardNote("sparse FIR Init, %d taps, %s", n,
                g == Guard::After ? "arrays ending at a page" : "arrays starting after a page");
      State plain(f, dly.data(), 0);
      int32_t size = 0;
      ASSERT_EQ(wyqsFIRSparseGetStateSize_32f(n, f.pos.back(), &size), StatusOk);
      // Exactly the reported size, without the slack State adds.
      std::vector<Wyq8u> mem(size);
      FirSparseState_32f* st = nullptr;
      ASSERT_EQ(wyqsFIRSparseInit_32f(&st, tapsSide.place(f.taps, g), posSide.place(f.pos, g), n, dlySide.place(dly, g),
                                      mem.data()),
                StatusOk);
      float x[16], y[2][16];
      fillUniform(x, 16, 50 + n, -1.0f, 1.0f);
      ASSERT_EQ(wyqsFIRSparse_32f(x, y[0], 16, st), StatusOk);
      ASSERT_EQ(wyqsFIRSparse_32f(x, y[1], 16, plain.st), StatusOk);
      // Sixteen samples suffice: taps further back than 15 read the delay line alone, so a wrongly
      // copied tap, position or history entry shows in the bits.
      EXPECT_EQ(memcmp(y[0], y[1], sizeof y[0]), 0) << n << " taps";
    }
  }
}

}  // namespace
