// Absolute differences, accumulators and motion history against per-element references written from the
// rules: every 8u pair, sampled 16u and 32f values with the edge values, the clamped constants, the
// single-precision accumulator steps (no fused multiply-add), masked pixels kept bit for bit, widths
// 1 … 131 at several offsets with sentinel destinations and guarded sources, the check orders and every
// build's agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/compare.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "vision/stats/mstat.h"

namespace wyq::test::mstat {
namespace {

// The reference for the absolute difference. Integers subtract the smaller from the larger, so 3
// and 250 give 247 with no wrap. Floats subtract once and then clear the sign bit, which is what
// the bitwise comparisons in the sweeps rely on.
template <class T>
T absDiffOf(T a, T b) {
  if constexpr (std::is_same_v<T, float>) {
    // Masking bit 31 rather than comparing gives one result for every input: a difference of -0
    // becomes +0, and a NaN loses only its sign, so 0xFFC00123 becomes 0x7FC00123 with its payload
    // kept.
    return __builtin_bit_cast(float, __builtin_bit_cast(uint32_t, a - b) & 0x7FFFFFFFu);
  } else {
    return static_cast<T>(a > b ? a - b : b - a);
  }
}

// Compares pixels as bytes, so equal NaN patterns match and -0 differs from +0. Only the w * C
// elements of each row take part, not the gap up to the next row. Both planes must have the size
// of `a`, because its dimensions drive both sides.
template <class T>
bool sameBits(const Plane<T>& a, const Plane<T>& b) {
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(a.img.row(y), b.img.row(y), sizeof(T) * a.w * a.C) != 0) return false;
  return true;
}

// ---- absolute difference ---------------------------------------------------------------------------------

TEST(AbsDiff, EveryEightBitPair) {
  // The column is the first operand and the row the second, so the 256 x 256 image holds each of
  // the 65536 ordered pairs exactly once and both signs of x - y occur.
  Plane<Wyq8u> a(256, 256, 1), b(256, 256, 1), d(256, 256, 1, 3);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) a.at(x, y) = static_cast<Wyq8u>(x), b.at(x, y) = static_cast<Wyq8u>(y);
  ASSERT_EQ(wyqiAbsDiff_8u_C1R(a.data(), a.step(), b.data(), b.step(), d.data(), d.step(), {256, 256}), StatusOk);
  // The expected value comes from int arithmetic here, not from absDiffOf, so this test also
  // stands apart from the shared reference.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(d.at(x, y), std::abs(x - y)) << x << " " << y;
  EXPECT_TRUE(d.img.intact());
}

// For each width this runs the two-image form and then the constant form on the same planes.
// Height and start offsets follow from the width, so a failure repeats exactly: w = 17 gives h =
// 3, with `a` at offset 1, `b` at 3 and `d` at 5. An ASSERT ends only this type's sweep.
template <class T>
void absDiffSweep() {
  for (int w : sweepWidths()) {
    const int h = 1 + w % 5, off = w % 16;
    for (int C : {1, 3}) {
      // Only the 8-bit type has a three-channel entry. The 16u and 32f branches below ignore C, so
      // letting C = 3 through for them would process just a third of each row.
      if (C == 3 && !std::is_same_v<T, Wyq8u>) continue;
      Plane<T> a(w, h, C, off), b(w, h, C, (off * 3) % 16), d(w, h, C, (off * 5) % 16), want(w, h, C);
      // Different seeds keep the two sources from being equal, which would make every difference
      // zero. The destination is filled as well, so a pixel the call fails to write shows up as a
      // mismatch.
      a.fill(w, 0.2);
      b.fill(w + 1000, 0.2);
      d.fill(7);
      for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * C; ++i) want.img.row(y)[i] = absDiffOf(a.img.row(y)[i], b.img.row(y)[i]);
      StatusCode st;
      if constexpr (std::is_same_v<T, Wyq8u>)
        st = (C == 1 ? wyqiAbsDiff_8u_C1R : wyqiAbsDiff_8u_C3R)(a.data(), a.step(), b.data(), b.step(), d.data(),
                                                               d.step(), {w, h});
      else if constexpr (std::is_same_v<T, Wyq16u>)
        st = wyqiAbsDiff_16u_C1R(a.data(), a.step(), b.data(), b.step(), d.data(), d.step(), {w, h});
      else
        st = wyqiAbsDiff_32f_C1R(a.data(), a.step(), b.data(), b.step(), d.data(), d.step(), {w, h});
      ASSERT_EQ(st, StatusOk);
      ASSERT_TRUE(sameBits(d, want)) << "w " << w << " C" << C;
      ASSERT_TRUE(d.img.intact()) << w;
      // Against a constant.
      const T c = a.at(0, 0);
      // The constant is a pixel of the source, so it already has type T and needs no clamping;
      // constants out of range are tested in WorkedValuesAndClampedConstants. At least pixel (0,
      // 0) is then compared with itself.
      for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * C; ++i) want.img.row(y)[i] = absDiffOf(a.img.row(y)[i], c);
      // The constant entries exist here for one channel only. The destination still holds the
      // two-image result, so the call has to overwrite every pixel to match the new `want`.
      if (C == 1) {
        if constexpr (std::is_same_v<T, Wyq8u>) st = wyqiAbsDiffC_8u_C1R(a.data(), a.step(), d.data(), d.step(), {w, h}, c);
        else if constexpr (std::is_same_v<T, Wyq16u>) st = wyqiAbsDiffC_16u_C1R(a.data(), a.step(), d.data(), d.step(), {w, h}, c);
        else st = wyqiAbsDiffC_32f_C1R(a.data(), a.step(), d.data(), d.step(), {w, h}, c);
        ASSERT_EQ(st, StatusOk);
        ASSERT_TRUE(sameBits(d, want)) << "constant, w " << w;
        ASSERT_TRUE(d.img.intact());
      }
    }
  }
}

TEST(AbsDiff, EveryWidthAgainstReference) {
  absDiffSweep<Wyq8u>();
  absDiffSweep<Wyq16u>();
  absDiffSweep<Wyq32f>();
}

// Packed rows (every step the row's length) run end to end as one: 1 … 9 rows of 1 … 97 elements (runs
// past four registers of every build, every tail), each image against a no-access page with the sides
// alternating, apart and in place on either source, and against a constant, bit for bit.
template <class T>
StatusCode absDiffPacked(int C, const T* a, int as, const T* b, int bs, T* d, int ds, Size2D roi) {
  // C matters only for 8u, where it picks between two entries of the same signature. For the other
  // types the caller must pass 1.
  if constexpr (std::is_same_v<T, Wyq8u>)
    return (C == 1 ? wyqiAbsDiff_8u_C1R : wyqiAbsDiff_8u_C3R)(a, as, b, bs, d, ds, roi);
  else if constexpr (std::is_same_v<T, Wyq16u>) return wyqiAbsDiff_16u_C1R(a, as, b, bs, d, ds, roi);
  else return wyqiAbsDiff_32f_C1R(a, as, b, bs, d, ds, roi);
}
// Source and destination share one step, so this helper serves the packed cases, including the
// in-place one where `a` and `d` are the same pointer.
template <class T>
StatusCode absDiffPackedC(const T* a, T* d, int step, Size2D roi, T c) {
  if constexpr (std::is_same_v<T, Wyq8u>) return wyqiAbsDiffC_8u_C1R(a, step, d, step, roi, c);
  else if constexpr (std::is_same_v<T, Wyq16u>) return wyqiAbsDiffC_16u_C1R(a, step, d, step, roi, c);
  else return wyqiAbsDiffC_32f_C1R(a, step, d, step, roi, c);
}

// Images are built n = w * C elements wide with a step of exactly n elements. Without gaps, data()
// can be filled, copied and compared as one array of `all` elements, which the memcpy and memcmp
// calls below depend on.
template <class T>
void absDiffPackedSweep() {
  for (int C : {1, 3}) {
    if (C == 3 && !std::is_same_v<T, Wyq8u>) continue;
    for (int w = 1; w <= 97; w += C)
      for (int h = 1; h <= 9; h += (w % 8 == 1 ? 1 : 4)) {
        // With three channels the widths go 1, 4, 7 … 97. Widths that leave 1 on division by 8 run
        // all nine heights; the others run only 1, 5 and 9, which keeps the number of cases down.
        const int n = w * C, step = n * static_cast<int>(sizeof(T));
        const size_t all = static_cast<size_t>(n) * h;
        for (Guard g : {Guard::After, Guard::Before}) {
          // `a` has its no-access page on one side while `b` and `d` have theirs on the other.
          // Both values of g are run, so each image is tested for overruns at its end and for
          // accesses before its start.
          const Guard o = g == Guard::After ? Guard::Before : Guard::After;
          GuardedImage<T> a(n, h, step, g), b(n, h, step, o), d(n, h, step, o);
          fillRandom(a.data(), all, 17 * w + h, 0.2);
          fillRandom(b.data(), all, 29 * w + h + 1000, 0.2);
          // Taken from the middle of the source, so the constant can be any value the fill
          // produces. Both references are computed before any call, since the in-place runs below
          // overwrite `d`.
          const T c = a.data()[all / 2];
          std::vector<T> want(all), wantC(all);
          for (size_t i = 0; i < all; ++i) {
            want[i] = absDiffOf(a.data()[i], b.data()[i]);
            wantC[i] = absDiffOf(a.data()[i], c);
          }
          auto same = [&](const std::vector<T>& v) { return std::memcmp(d.data(), v.data(), all * sizeof(T)) == 0; };
          guardNote("packed abs diff: %zu-byte, C%d, %d x %d", sizeof(T), C, w, h);
          const Size2D roi{w, h};
          ASSERT_EQ(absDiffPacked<T>(C, a.data(), step, b.data(), step, d.data(), step, roi), StatusOk);
          ASSERT_TRUE(same(want)) << "apart, C" << C << " " << w << " x " << h;
          // In place on the first source: `d` receives a copy of `a` and is passed as source and
          // destination. The original `a` stays unchanged, so `want` still holds for the cases
          // that follow.
          std::memcpy(d.data(), a.data(), all * sizeof(T));
          ASSERT_EQ(absDiffPacked<T>(C, d.data(), step, b.data(), step, d.data(), step, roi), StatusOk);
          ASSERT_TRUE(same(want)) << "on the first, C" << C << " " << w << " x " << h;
          std::memcpy(d.data(), b.data(), all * sizeof(T));
          ASSERT_EQ(absDiffPacked<T>(C, a.data(), step, d.data(), step, d.data(), step, roi), StatusOk);
          ASSERT_TRUE(same(want)) << "on the second, C" << C << " " << w << " x " << h;
          // Packed sources into wider destination rows, and the reverse: such rows do not run as one.
          const int wide = step + 8 * static_cast<int>(sizeof(T));
          // The wider step leaves eight elements between rows, so `e` has to be compared row by
          // row over n elements. Treating such an image as one run would write into the gaps and
          // misplace every row after the first.
          GuardedImage<T> e(n, h, wide, g);
          ASSERT_EQ(absDiffPacked<T>(C, a.data(), step, b.data(), step, e.data(), wide, roi), StatusOk);
          for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(e.row(y), want.data() + static_cast<size_t>(y) * n, n * sizeof(T)), 0)
                << "wider destination rows, C" << C << " " << w << " x " << h << " row " << y;
          // `e` now holds the differences from the call above and serves as a source with gaps,
          // first as the left operand and then as the right. The expected value is therefore
          // computed from its rows on the spot rather than taken from `want`.
          for (bool first : {true, false}) {
            ASSERT_EQ(first ? absDiffPacked<T>(C, e.data(), wide, b.data(), step, d.data(), step, roi)
                            : absDiffPacked<T>(C, a.data(), step, e.data(), wide, d.data(), step, roi),
                      StatusOk);
            for (int y = 0; y < h; ++y)
              for (int i = 0; i < n; ++i) {
                const T v = first ? absDiffOf(e.row(y)[i], b.row(y)[i]) : absDiffOf(a.row(y)[i], e.row(y)[i]);
                // Compared as bytes, since a NaN never equals itself and would fail an ordinary
                // comparison even when correct.
                ASSERT_EQ(std::memcmp(d.row(y) + i, &v, sizeof(T)), 0)
                    << "wider " << (first ? "first" : "second") << " source rows " << w << " x " << h;
              }
          }
          // Everything after this point in the body uses the one-channel constant entries, so a
          // three-channel round goes straight on to the other guard side.
          if (C != 1) continue;
          ASSERT_EQ(absDiffPackedC<T>(a.data(), d.data(), step, roi, c), StatusOk);
          ASSERT_TRUE(same(wantC)) << "constant, " << w << " x " << h;
          std::memcpy(d.data(), a.data(), all * sizeof(T));
          ASSERT_EQ(absDiffPackedC<T>(d.data(), d.data(), step, roi, c), StatusOk);
          ASSERT_TRUE(same(wantC)) << "constant in place, " << w << " x " << h;
        }
      }
  }
}

TEST(AbsDiff, PackedRowsGuardedEveryLength) {
  absDiffPackedSweep<Wyq8u>();
  absDiffPackedSweep<Wyq16u>();
  absDiffPackedSweep<Wyq32f>();
}

// Regions whose three images move just over 2 MiB, where the two-image form fetches its rows ahead in
// steps of 64 bytes: 8 rows, widths past a whole number of steps by 0 … 65 elements, packed (one run) and
// with a wider destination (row by row), apart and in place on either source, the destination against a
// no-access page, bit for bit.
template <class T>
void absDiffAheadSweep(int base) {
  // The sources are always packed; only the destination step varies. One reference per width
  // serves all the calls, because the in-place runs work on copies in `d` and leave `a` and `b` as
  // filled.
  for (int t : {0, 1, 7, 15, 31, 47, 63, 65}) {
    const int w = base + t, h = 8, step = w * static_cast<int>(sizeof(T));
    const size_t all = static_cast<size_t>(w) * h;
    GuardedImage<T> a(w, h, step, Guard::Before), b(w, h, step, Guard::After);
    fillRandom(a.data(), all, 11 * t + 3, 0.2);
    fillRandom(b.data(), all, 13 * t + 5, 0.2);
    std::vector<T> want(all);
    for (size_t i = 0; i < all; ++i) want[i] = absDiffOf(a.data()[i], b.data()[i]);
    for (int ds : {step, step + 64}) {
      GuardedImage<T> d(w, h, ds, Guard::After);
      // Works for both destination steps because it addresses rows through d.row(). An ASSERT
      // inside a lambda returns from the lambda alone, so the sweep continues after a mismatch and
      // the test is still reported as failed.
      auto check = [&](const char* what) {
        for (int y = 0; y < h; ++y)
          ASSERT_EQ(std::memcmp(d.row(y), want.data() + static_cast<size_t>(y) * w, w * sizeof(T)), 0)
              << what << ", " << sizeof(T) << "-byte, width " << w << ", destination step " << ds << ", row " << y;
      };
      ASSERT_EQ(absDiffPacked<T>(1, a.data(), step, b.data(), step, d.data(), ds, {w, h}), StatusOk);
      check("apart");
      // The in-place runs need the destination to have the layout of the sources: the memcpy moves
      // `all` elements as one block, and `d` is then passed with the source step. With the 64
      // extra bytes per row neither would hold.
      if (ds != step) continue;
      std::memcpy(d.data(), a.data(), all * sizeof(T));
      ASSERT_EQ(absDiffPacked<T>(1, d.data(), step, b.data(), step, d.data(), step, {w, h}), StatusOk);
      check("on the first");
      std::memcpy(d.data(), b.data(), all * sizeof(T));
      ASSERT_EQ(absDiffPacked<T>(1, a.data(), step, d.data(), step, d.data(), step, {w, h}), StatusOk);
      check("on the second");
    }
  }
}

TEST(AbsDiff, LargeRegionsFetchedAhead) {
  // Each base puts three images of eight rows just over 2 MiB, which is 2097152 bytes: 3 * 8 *
  // 90000 and 3 * 8 * 45000 * 2 are both 2160000, and 3 * 8 * 22000 * 4 is 2112000. A smaller base
  // would stay below the size this test is about.
  absDiffAheadSweep<Wyq8u>(90000);
  absDiffAheadSweep<Wyq16u>(45000);
  absDiffAheadSweep<Wyq32f>(22000);
}

TEST(AbsDiff, WorkedValuesAndClampedConstants) {
  // N is a negative quiet NaN with payload 0x123. It appears once as the left and once as the
  // right operand, and both results must be 0x7FC00123: payload kept, sign cleared.
  const float N = __builtin_bit_cast(float, 0xFFC00123u), I = INFINITY;
  const float a[] = {-0.0f, 1.0f, N, 3.0f, -I};
  const float b[] = {0.0f, I, 2.0f, N, -I};
  float d[5];
  ASSERT_EQ(wyqiAbsDiff_32f_C1R(a, 20, b, 20, d, 20, {5, 1}), StatusOk);
  // Compared as bits because -0.0f == 0.0f holds. The subtraction -0 - 0 gives -0, and only the
  // cleared sign bit makes it +0.
  EXPECT_EQ(bitsOf(d[0]), bitsOf(0.0f));
  EXPECT_EQ(d[1], I);
  EXPECT_EQ(bitsOf(d[2]), 0x7FC00123u);
  EXPECT_EQ(bitsOf(d[3]), 0x7FC00123u);
  // Subtracting equal infinities creates a new NaN. Its payload is not checked, only that the sign
  // bit was cleared as for any other result.
  EXPECT_TRUE(std::isnan(d[4]) && !std::signbit(d[4]));
  const Wyq8u s8[3] = {3, 250, 0};
  Wyq8u d8[3];
  // The constant is an int and is clamped to the pixel range: -5 becomes 0 and leaves the source
  // unchanged. Keeping just the low byte would use 251 instead.
  ASSERT_EQ(wyqiAbsDiffC_8u_C1R(s8, 3, d8, 3, {3, 1}, -5), StatusOk);
  EXPECT_EQ(std::vector<int>(d8, d8 + 3), (std::vector<int>{3, 250, 0}));
  // 300 clamps to 255, so 3, 250 and 0 give 252, 5 and 255. The low byte alone would be 44.
  ASSERT_EQ(wyqiAbsDiffC_8u_C1R(s8, 3, d8, 3, {3, 1}, 300), StatusOk);
  EXPECT_EQ(std::vector<int>(d8, d8 + 3), (std::vector<int>{252, 5, 255}));
  const Wyq16u s16[2] = {0, 65535};
  Wyq16u d16[2];
  // The same for 16 bits: 70000 clamps to 65535, which turns 0 into 65535 and 65535 into 0. Below,
  // -1 clamps to 0 and keeps 65535; wrapped to 65535 it would give 0.
  ASSERT_EQ(wyqiAbsDiffC_16u_C1R(s16, 4, d16, 4, {2, 1}, 70000), StatusOk);
  EXPECT_EQ(d16[0], 65535);
  EXPECT_EQ(d16[1], 0);
  ASSERT_EQ(wyqiAbsDiffC_16u_C1R(s16, 4, d16, 4, {2, 1}, -1), StatusOk);
  EXPECT_EQ(d16[1], 65535);
}

TEST(AbsDiff, CheckOrder) {
  // One buffer stands in for every image, as only status codes are compared. It has to be large
  // enough for the call that passes its checks and really runs: two rows with steps of at most 9
  // bytes.
  std::vector<uint8_t> buf(512);
  Wyq8u* u8 = buf.data();
  auto u16 = reinterpret_cast<Wyq16u*>(buf.data());
  auto f32 = reinterpret_cast<Wyq32f*>(buf.data());
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  // Most rows break two rules at once and show which is reported. A null pointer wins over a zero
  // width, and a bad size over a short step. Steps 9, 7, 8 for four 16u pixels give ErrStep
  // although 9 is odd, so all lengths are tested before any alignment. The calls run while the
  // array is built.
  const Case cases[] = {
      {"null destination", wyqiAbsDiff_8u_C1R(u8, 4, u8, 4, nullptr, 4, {0, 1}), ErrNullPointer},
      {"size", wyqiAbsDiff_16u_C1R(u16, 1, u16, 1, u16, 1, {1, 0}), ErrSize},
      {"C3 step 3w - 1", wyqiAbsDiff_8u_C3R(u8, 12, u8, 12, u8, 11, {4, 2}), ErrStep},
      {"8u odd steps fine", wyqiAbsDiff_8u_C1R(u8, 5, u8, 7, u8, 9, {4, 2}), StatusOk},
      {"16u step w - 1 before alignment", wyqiAbsDiff_16u_C1R(u16, 9, u16, 7, u16, 8, {4, 2}), ErrStep},
      {"16u step 2w + 1", wyqiAbsDiff_16u_C1R(u16, 8, u16, 9, u16, 8, {4, 2}), ErrStepAlign},
      {"32f destination step", wyqiAbsDiffC_32f_C1R(f32, 16, f32, 18, {4, 2}, 1.0f), ErrStepAlign},
      {"16u constant source", wyqiAbsDiffC_16u_C1R(u16, 6, u16, 8, {4, 2}, 1), ErrStep},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// ---- accumulation ----------------------------------------------------------------------------------------

enum Op { Add, Square, Product, Weighted };

// The per-pixel rule for all four operations: `a` is the accumulator, `s` the first source, `t`
// the second, read by Product alone, and alpha is read by Weighted alone. Weighted moves `a`
// towards `s`: a = 0, s = 4 and alpha = 0.25 give 1.
float accRef(Op op, float a, float s, float t, float alpha) {
  switch (op) {
    case Add: return a + s;
    case Square: return a + s * s;
    case Product: return a + s * t;
    default: {
      // The volatile stores force the difference and the product to be rounded to float before the
      // next step. If the compiler fused the product with the final sum, that sum would round once
      // instead of twice and could differ in the last bit from the entry under test.
      volatile float d = s - a;  // each step rounded on its own
      volatile float p = d * alpha;
      return a + p;
    }
  }
}

template <class S>
struct AccFns {
  StatusCode (*ir[4])(const S*, int32_t, Wyq32f*, int32_t, Size2D);
};

// One call of operation `op` on source type S, masked or not.
template <class S>
StatusCode accCall(Op op, bool masked, const Plane<S>& s1, const Plane<S>& s2, const Plane<uint8_t>& m,
                   Plane<float>& acc, float alpha) {
  // The region comes from the accumulator, so sources and mask must be at least that large. The
  // const_casts only reach data() on const planes; the pointers are held as pointers to const and
  // nothing is written through them.
  const Size2D r{acc.w, acc.h};
  const S* a = const_cast<Plane<S>&>(s1).data();
  const S* b = const_cast<Plane<S>&>(s2).data();
  const Wyq8u* k = const_cast<Plane<uint8_t>&>(m).data();
  const int as = s1.step(), bs = s2.step(), ks = m.step();
  float* d = acc.data();
  const int ds = acc.step();
// Entry names cannot be formed from a template parameter, so the macro pastes the type part in:
// 8u32f with Square and a mask becomes wyqiAddSquare_8u32f_C1IMR. An unmasked Add on float returns
// StatusOk without touching the accumulator, so callers have to skip that combination.
#define WYQ_ACC(t)                                                                                                       \
  switch (op) {                                                                                                          \
    case Add:                                                                                                            \
      if (masked) return wyqiAdd_##t##_C1IMR(a, as, k, ks, d, ds, r);                                                    \
      if constexpr (!std::is_same_v<S, float>) return wyqiAdd_##t##_C1IR(a, as, d, ds, r);                               \
      return StatusOk;                                                                                                   \
    case Square:                                                                                                         \
      return masked ? wyqiAddSquare_##t##_C1IMR(a, as, k, ks, d, ds, r) : wyqiAddSquare_##t##_C1IR(a, as, d, ds, r);     \
    case Product:                                                                                                        \
      return masked ? wyqiAddProduct_##t##_C1IMR(a, as, b, bs, k, ks, d, ds, r)                                          \
                    : wyqiAddProduct_##t##_C1IR(a, as, b, bs, d, ds, r);                                                 \
    default:                                                                                                             \
      return masked ? wyqiAddWeighted_##t##_C1IMR(a, as, k, ks, d, ds, r, alpha)                                         \
                    : wyqiAddWeighted_##t##_C1IR(a, as, d, ds, r, alpha);                                                \
  }
  // The constexpr chain keeps one expansion per source type and discards the others, whose pointer
  // types would not match the entries.
  if constexpr (std::is_same_v<S, Wyq8u>) {
    WYQ_ACC(8u32f)
  } else if constexpr (std::is_same_v<S, Wyq16u>) {
    WYQ_ACC(16u32f)
  } else {
    WYQ_ACC(32f)
  }
#undef WYQ_ACC
}

// Compares every operation, masked and unmasked, with accRef. Sources and mask are made once per
// width and shared, while the accumulator is built afresh for each form because the calls update
// it in place.
template <class S>
void accSweep() {
  for (int w : sweepWidths()) {
    const int h = 1 + w % 5, off = w % 16;
    // The two sources start 7 apart modulo 16, so they never share an alignment, and the
    // accumulator takes a third offset from the same width.
    Plane<S> s1(w, h, 1, off), s2(w, h, 1, (off + 7) % 16);
    s1.fill(w, 0.1);
    s2.fill(w + 77, 0.1);
    Plane<uint8_t> m = makeMask(w, h, w + 5, 0.5, w % 3);
    for (Op op : {Add, Square, Product, Weighted})
      for (bool masked : {false, true}) {
        if (op == Add && !masked && std::is_same_v<S, float>) continue;  // no such form
        Plane<float> acc(w, h, 1, (off * 3) % 16), want(w, h, 1);
        acc.fill(w * 13 + op, 0.1);
        const float alpha = 0.375f + 0.001f * w;
        // The reference has to be complete before the call, which overwrites the accumulator it is
        // computed from. Unselected pixels are copied as bytes, so that even a NaN there has to
        // come back with the same bits.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (!masked || m.at(x, y))
              want.at(x, y) = accRef(op, acc.at(x, y), static_cast<float>(s1.at(x, y)), static_cast<float>(s2.at(x, y)),
                                     alpha);
            else
              std::memcpy(&want.at(x, y), &acc.at(x, y), 4);
        ASSERT_EQ(accCall(op, masked, s1, s2, m, acc, alpha), StatusOk);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const float g = acc.at(x, y), e = want.at(x, y);
            // Where a NaN was computed, any NaN is accepted, since its payload may depend on
            // operand order. At a masked-out pixel nothing was computed, so a NaN there goes on to
            // the bitwise comparison.
            if (std::isnan(e) && (!masked || m.at(x, y))) {
              ASSERT_TRUE(std::isnan(g));
              continue;
            }
            ASSERT_EQ(bitsOf(g), bitsOf(e)) << "op " << op << " masked " << masked << " w " << w << " at " << x << ","
                                            << y;
          }
        ASSERT_TRUE(acc.img.intact());
      }
  }
}

TEST(Accumulate, EveryFormAndWidthAgainstReference) {
  accSweep<Wyq8u>();
  accSweep<Wyq16u>();
  accSweep<Wyq32f>();
}

TEST(Accumulate, WorkedValues) {
  float a[4] = {0, 0, 0, 0};
  const Wyq8u s8[4] = {255, 255, 255, 255};
  ASSERT_EQ(wyqiAddSquare_8u32f_C1IR(s8, 4, a, 16, {4, 1}), StatusOk);
  EXPECT_EQ(a[3], 65025.0f);
  // 65535 squared is 4294836225, which does not fit a signed 32-bit integer. Floats are 256 apart
  // at that size, so the stored result is 4294836224.
  const Wyq16u s16[4] = {65535, 65535, 65535, 65535};
  float b[4] = {0, 0, 0, 0};
  ASSERT_EQ(wyqiAddSquare_16u32f_C1IR(s16, 8, b, 16, {4, 1}), StatusOk);
  EXPECT_EQ(b[0], 4294836224.0f);
  // alpha 1: s - a rounds to -1e8, so 1e8 + (-1e8) is 0.
  float c[5] = {1e8f, 1e8f, 1e8f, 1e8f, 1e8f};
  // Floats just below 1e8 are 8 apart, which is why the 1 is lost in 1 - 1e8. Blending as a * (1 -
  // alpha) + s * alpha would give 1 here, so the result 0 pins down the form of the computation.
  const float one[5] = {1, 1, 1, 1, 1};
  ASSERT_EQ(wyqiAddWeighted_32f_C1IR(one, 20, c, 20, {5, 1}, 1.0f), StatusOk);
  for (float v : c) EXPECT_EQ(v, 0.0f);
  // With alpha 0 the product is zero, so finite accumulators must come back exactly, even 1e30,
  // where the difference to the source is huge.
  float e[3] = {3.5f, -7.25f, 1e30f};
  const float src[3] = {100, 200, 300};
  ASSERT_EQ(wyqiAddWeighted_32f_C1IR(src, 12, e, 12, {3, 1}, 0.0f), StatusOk);
  EXPECT_EQ(std::vector<float>(e, e + 3), (std::vector<float>{3.5f, -7.25f, 1e30f}));
  // The second image plays the accumulator's part: 0 + (4 - 0) * 0.25 is 1. With the two sources
  // exchanged the result would be 4 + (0 - 4) * 0.25, which is 3.
  const float four[6] = {4, 4, 4, 4, 4, 4}, zero[6] = {};
  float out[6];
  ASSERT_EQ(wyqiAddWeighted_32f_C1R(four, 24, zero, 24, out, 24, {6, 1}, 0.25f), StatusOk);
  for (float v : out) EXPECT_EQ(v, 1.0f);
  // The masked forms with 3 pixels per row and mask bytes 1, 128, 255 and 0.
  float acc[6] = {1, 2, 3, 4, 5, 6};
  // Any non-zero byte selects its pixel, not just 255 or bytes with a certain bit set. The first
  // row adds 10 to 1 and 3 and keeps 2; the second adds it to 4 and 6 and keeps 5.
  const Wyq8u m[6] = {1, 0, 128, 255, 0, 7};
  const Wyq8u s[6] = {10, 10, 10, 10, 10, 10};
  ASSERT_EQ(wyqiAdd_8u32f_C1IMR(s, 3, m, 3, acc, 12, {3, 2}), StatusOk);
  EXPECT_EQ(std::vector<float>(acc, acc + 6), (std::vector<float>{11, 2, 13, 14, 5, 16}));
}

// The blend writes a separate destination from two sources, every width.
TEST(Accumulate, TwoSourceBlend) {
  for (int w : sweepWidths()) {
    const int h = 1 + w % 3;
    Plane<float> a(w, h, 1, w % 16), b(w, h, 1, 3), d(w, h, 1, (w * 5) % 16);
    fillModerate(a, w);
    fillModerate(b, w + 9);
    const float alpha = 0.3f;
    ASSERT_EQ(wyqiAddWeighted_32f_C1R(a.data(), a.step(), b.data(), b.step(), d.data(), d.step(), {w, h}, alpha), StatusOk);
    // `b` is passed second and takes the accumulator's place in accRef, so the expected pixel is b
    // + (a - b) * alpha. The arguments of accRef are therefore in the opposite order to those of
    // the call.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(bitsOf(d.at(x, y)), bitsOf(accRef(Weighted, b.at(x, y), a.at(x, y), 0, alpha)));
    ASSERT_TRUE(d.img.intact());
  }
}

TEST(Accumulate, CheckOrder) {
  std::vector<uint8_t> buf(512);
  Wyq8u* u8 = buf.data();
  auto u16 = reinterpret_cast<Wyq16u*>(buf.data());
  auto f32 = reinterpret_cast<Wyq32f*>(buf.data());
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  // The order of the step checks depends on the source type. For 16u, a misaligned source (step 9)
  // is reported before a short accumulator (8 of 16 bytes), and the accumulator's alignment comes
  // last. For 8u and 32f all lengths come first: a 32f source step of 18 with an accumulator step
  // of 12 gives ErrStep. Null pointers are reported even when the width is 0.
  const Case cases[] = {
      {"null mask", wyqiAdd_8u32f_C1IMR(u8, 4, nullptr, 4, f32, 16, {0, 1}), ErrNullPointer},
      {"null accumulator", wyqiAddProduct_32f_C1IR(f32, 16, f32, 16, nullptr, 16, {0, 1}), ErrNullPointer},
      {"size", wyqiAddSquare_16u32f_C1IR(u16, 8, f32, 16, {4, 0}), ErrSize},
      {"16u source alignment before a short accumulator", wyqiAdd_16u32f_C1IR(u16, 9, f32, 8, {4, 2}), ErrStepAlign},
      {"16u source length", wyqiAddProduct_16u32f_C1IMR(u16, 8, u16, 6, u8, 4, f32, 16, {4, 2}), ErrStep},
      {"16u mask after sources", wyqiAddWeighted_16u32f_C1IMR(u16, 8, u8, 3, f32, 18, {4, 2}, 0.5f), ErrStep},
      {"16u accumulator alignment last", wyqiAddSquare_16u32f_C1IMR(u16, 8, u8, 4, f32, 18, {4, 2}), ErrStepAlign},
      {"8u lengths before alignment", wyqiAddWeighted_8u32f_C1IMR(u8, 4, u8, 3, f32, 18, {4, 2}, 0.5f), ErrStep},
      {"8u accumulator alignment", wyqiAdd_8u32f_C1IR(u8, 5, f32, 18, {4, 2}), ErrStepAlign},
      {"32f lengths before alignment", wyqiAddProduct_32f_C1IMR(f32, 18, f32, 16, u8, 4, f32, 12, {4, 2}), ErrStep},
      {"32f source alignment", wyqiAdd_32f_C1IMR(f32, 18, u8, 4, f32, 16, {4, 2}), ErrStepAlign},
      {"blend destination", wyqiAddWeighted_32f_C1R(f32, 16, f32, 16, f32, 15, {4, 2}, 0.5f), ErrStep},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// ---- motion history ----------------------------------------------------------------------------------------

template <class S>
float motionRef(S sil, float mhi, float ts, float dur) {
  // Computed once in single precision; history strictly below it has expired. With time 6 and
  // duration 1.5 the limit is 4.5, so 3 is cleared and 4.5 is kept.
  const float limit = ts - dur;
  // The silhouette wins whatever the history holds. The test is "not equal to zero", so a NaN
  // silhouette counts as set and -0.0 as clear.
  if (sil != 0) return ts;
  // Comparisons with NaN are false, so a NaN in the history or in the limit means the old value is
  // kept, not cleared.
  return mhi < limit ? 0.0f : mhi;
}

TEST(MotionHistory, RulesAndWorkedValues) {
  float mhi[6] = {5, 5, 4.5f, 0, 3, -1};
  const Wyq8u none[6] = {0, 0, 0, 0, 0, 1};
  ASSERT_EQ(wyqiUpdateMotionHistory_8u32f_C1IR(none, 6, mhi, 24, {6, 1}, 6.0f, 1.5f), StatusOk);
  EXPECT_EQ(std::vector<float>(mhi, mhi + 6), (std::vector<float>{5, 5, 4.5f, 0, 0, 6}));  // 4.5 equals the limit
  // This call works on the history left by the first. The limit rises to 5.5, so the value 5 that
  // survived a limit of 4.5 is now cleared.
  ASSERT_EQ(wyqiUpdateMotionHistory_8u32f_C1IR(none, 6, mhi, 24, {6, 1}, 7.0f, 1.5f), StatusOk);
  EXPECT_EQ(mhi[0], 0.0f);
  // One pixel for each kind of silhouette: -0 and 0 leave the decision to the history, where 9 is
  // below 9.5 and is cleared; NaN and the subnormal 1e-40 both set the new time. Treating
  // subnormals as zero would fail on the last one.
  const float sil[4] = {-0.0f, NAN, 0.0f, 1e-40f};
  float h[4] = {9, 9, 9, 9};
  ASSERT_EQ(wyqiUpdateMotionHistory_32f_C1IR(sil, 16, h, 16, {4, 1}, 9.5f, 0.0f), StatusOk);
  EXPECT_EQ(std::vector<float>(h, h + 4), (std::vector<float>{0, 9.5f, 0, 9.5f}));
  float z[2] = {1, 2};
  const Wyq16u s16[2] = {0, 0};
  // A negative duration is refused before anything is written. Otherwise the limit would be 1 +
  // 0.5 = 1.5 and the first history value, 1, would have been cleared.
  EXPECT_EQ(wyqiUpdateMotionHistory_16u32f_C1IR(s16, 4, z, 8, {2, 1}, 1.0f, -0.5f), ErrOutOfRange);
  EXPECT_EQ(z[0], 1.0f);
  // A NaN duration is not reported as out of range. Only the status is checked here.
  EXPECT_EQ(wyqiUpdateMotionHistory_16u32f_C1IR(s16, 4, z, 8, {2, 1}, NAN, NAN), StatusOk);
}

template <class S>
void motionSweep() {
  for (int w : sweepWidths()) {
    const int h = 1 + w % 5;
    Plane<S> s(w, h, 1, w % 16);
    Rng rng(w);
    // About a third of the pixels are set, with values from 1 to 200, which fit every source type.
    // The generator is seeded with the width, so each run sees the same images.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.at(x, y) = rng.below(3) ? S(0) : S(1 + rng.below(200));
    Plane<float> mhi(w, h, 1, (w * 3) % 16);
    // History runs from 0 to 12.375 in exact eighths, around a limit of 10 - 4 = 6. Values fall on
    // both sides, and 48 * 0.125 hits the limit exactly, where the pixel has to be kept.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) mhi.at(x, y) = static_cast<float>(rng.below(100)) * 0.125f;
    // A NaN in the history must survive unless its own silhouette pixel is set. A kernel that
    // clears whatever is not "at or above the limit" would lose it.
    mhi.at(0, 0) = NAN;
    // Copied before the call, because the history is updated in place. The rule is evaluated on
    // the untouched `mhi` and written into the copy.
    Plane<float> want = mhi;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) want.at(x, y) = motionRef(s.at(x, y), mhi.at(x, y), 10.0f, 4.0f);
    StatusCode st;
    if constexpr (std::is_same_v<S, Wyq8u>) st = wyqiUpdateMotionHistory_8u32f_C1IR(s.data(), s.step(), mhi.data(), mhi.step(), {w, h}, 10, 4);
    else if constexpr (std::is_same_v<S, Wyq16u>) st = wyqiUpdateMotionHistory_16u32f_C1IR(s.data(), s.step(), mhi.data(), mhi.step(), {w, h}, 10, 4);
    else st = wyqiUpdateMotionHistory_32f_C1IR(s.data(), s.step(), mhi.data(), mhi.step(), {w, h}, 10, 4);
    ASSERT_EQ(st, StatusOk);
    ASSERT_TRUE(sameBits(mhi, want)) << w;
    ASSERT_TRUE(mhi.img.intact());
  }
}

TEST(MotionHistory, EveryWidthAgainstReference) {
  motionSweep<Wyq8u>();
  motionSweep<Wyq16u>();
  motionSweep<Wyq32f>();
}

TEST(MotionHistory, CheckOrder) {
  std::vector<uint8_t> buf(512);
  Wyq8u* u8 = buf.data();
  auto u16 = reinterpret_cast<Wyq16u*>(buf.data());
  auto f32 = reinterpret_cast<Wyq32f*>(buf.data());
  struct Case {
    const char* what;
    StatusCode got, want;
  };
  // All rows but the last also pass a negative duration or worse and still report their own error,
  // which shows the duration to be tested after pointers, size and steps. The last row has nothing
  // else wrong and gives ErrOutOfRange.
  const Case cases[] = {
      {"null", wyqiUpdateMotionHistory_8u32f_C1IR(u8, 4, nullptr, 16, {0, 1}, 1, -1), ErrNullPointer},
      {"size", wyqiUpdateMotionHistory_8u32f_C1IR(u8, 4, f32, 16, {0, 1}, 1, -1), ErrSize},
      {"history step", wyqiUpdateMotionHistory_8u32f_C1IR(u8, 4, f32, 15, {4, 1}, 1, -1), ErrStep},
      {"16u odd step", wyqiUpdateMotionHistory_16u32f_C1IR(u16, 9, f32, 16, {4, 1}, 1, -1), ErrStepAlign},
      {"32f silhouette step", wyqiUpdateMotionHistory_32f_C1IR(f32, 18, f32, 16, {4, 1}, 1, -1), ErrStepAlign},
      {"duration last", wyqiUpdateMotionHistory_32f_C1IR(f32, 16, f32, 16, {4, 1}, 1, -1), ErrOutOfRange},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Sources and masks against a no-access page: nothing past the region is read.
TEST(Accumulate, GuardedSourcesAndMasks) {
  for (int w : {1, 3, 7, 17, 33, 64, 131})
    for (Guard g : {Guard::After, Guard::Before}) {
      const int h = 3;
      GuardedImage<Wyq16u> s(w, h, w * 2, g);
      GuardedImage<Wyq8u> m(w, h, w, g);
      // For width 131, x * 1000 exceeds 65535 and wraps in the cast. That does no harm, as the
      // expected values are read back from the image. The mask is a checkerboard, so selected and
      // skipped pixels alternate right up to the guarded edge.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = static_cast<Wyq16u>(x * 1000 + y), m.row(y)[x] = (x + y) & 1;
      Plane<float> acc(w, h, 1);
      acc.fillConst(1.0f);
      ASSERT_EQ(wyqiAddProduct_16u32f_C1IMR(s.data(), s.step(), s.data(), s.step(), m.data(), m.step(), acc.data(),
                                             acc.step(), {w, h}),
                StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float v = static_cast<float>(s.row(y)[x]);
          ASSERT_EQ(acc.at(x, y), m.row(y)[x] ? 1.0f + v * v : 1.0f);
        }
      Plane<Wyq16u> d(w, h, 1);
      // Only the status is compared here and in the next call; what matters is that reading right
      // up to the page does not fault. The mask image then serves as the silhouette.
      ASSERT_EQ(wyqiAbsDiff_16u_C1R(s.data(), s.step(), s.data(), s.step(), d.data(), d.step(), {w, h}), StatusOk);
      ASSERT_EQ(wyqiUpdateMotionHistory_8u32f_C1IR(m.data(), m.step(), acc.data(), acc.step(), {w, h}, 1, 0), StatusOk);
    }
}

// The unmasked forms run whole groups of four registers, then single registers, then single pixels: every
// width through two groups and every tail, heights 1 … 9, sources and accumulator against a no-access page
// on either side, bit for bit against the per-pixel rule.
template <class S>
void unmaskedGuardedSweep() {
  // Widths divisible by 7 run all nine heights, the others only 1, 5 and 9. Sources and
  // accumulator lie against the page on the same side, so one pass tests the ends of all the rows'
  // images and the other their starts.
  for (int w = 1; w <= 73; ++w)
    for (int h = 1; h <= 9; h += (w % 7 == 0 ? 1 : 4))
      for (Guard g : {Guard::After, Guard::Before})
        for (Op op : {Add, Square, Product, Weighted}) {
          if (op == Add && std::is_same_v<S, float>) continue;  // no unmasked 32f form
          const int es = static_cast<int>(sizeof(S));
          GuardedImage<S> a(w, h, w * es, g), b(w, h, w * es, g);
          GuardedImage<float> acc(w, h, w * 4, g);
          std::vector<float> want(static_cast<size_t>(w) * h);
          const float alpha = 0.3125f + 0.001f * w;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const int i = y * w + x;
              // The values are finite, so results can be compared bit for bit with no exception
              // for NaN. For 16u the second source stays below 200, which keeps products at or
              // below 65535 * 199 = 13041465, under 2^24 and so exact in a float.
              a.row(y)[x] = std::is_same_v<S, float> ? static_cast<S>((i % 97) * 1.25f - 40.5f)
                                                     : static_cast<S>((i * 7919 + op) % (es == 1 ? 256 : 65536));
              b.row(y)[x] = static_cast<S>((i * 31 + 5) % (es == 1 ? 256 : 200));  // 8u: 255 * 255 reached
              acc.row(y)[x] = static_cast<float>(i % 13) * 0.75f - 3.0f;
              want[i] = accRef(op, acc.row(y)[x], static_cast<float>(a.row(y)[x]), static_cast<float>(b.row(y)[x]), alpha);
            }
          const Size2D r{w, h};
          StatusCode st = StatusOk;
          // Takes the entries as generic parameters because their signatures differ by operation.
          // Every branch has to compile for each source type, so the float case passes a lambda of
          // matching signature as its `add`; the `continue` above keeps it from being called.
          auto run = [&](auto add, auto square, auto product, auto weighted) {
            switch (op) {
              case Add: st = add(a.data(), a.step(), acc.data(), acc.step(), r); break;
              case Square: st = square(a.data(), a.step(), acc.data(), acc.step(), r); break;
              case Product: st = product(a.data(), a.step(), b.data(), b.step(), acc.data(), acc.step(), r); break;
              default: st = weighted(a.data(), a.step(), acc.data(), acc.step(), r, alpha);
            }
          };
          if constexpr (std::is_same_v<S, Wyq8u>)
            run(wyqiAdd_8u32f_C1IR, wyqiAddSquare_8u32f_C1IR, wyqiAddProduct_8u32f_C1IR, wyqiAddWeighted_8u32f_C1IR);
          else if constexpr (std::is_same_v<S, Wyq16u>)
            run(wyqiAdd_16u32f_C1IR, wyqiAddSquare_16u32f_C1IR, wyqiAddProduct_16u32f_C1IR, wyqiAddWeighted_16u32f_C1IR);
          else
            run([](const Wyq32f*, int32_t, Wyq32f*, int32_t, Size2D) { return StatusOk; }, wyqiAddSquare_32f_C1IR,
                wyqiAddProduct_32f_C1IR, wyqiAddWeighted_32f_C1IR);
          ASSERT_EQ(st, StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(bitsOf(acc.row(y)[x]), bitsOf(want[y * w + x]))
                  << "op " << op << " " << es << "-byte source, " << w << "x" << h << " at " << x << "," << y;
        }
}

TEST(Accumulate, UnmaskedRowsGuardedEveryWidth) {
  unmaskedGuardedSweep<Wyq8u>();
  unmaskedGuardedSweep<Wyq16u>();
  unmaskedGuardedSweep<Wyq32f>();
  // The blend into a separate destination, guarded likewise.
  for (int w = 1; w <= 73; ++w)
    for (Guard g : {Guard::After, Guard::Before}) {
      // Heights cycle through 1 … 9 with the width. In the call below s1 is the new value and s2
      // the accumulator's part, hence their exchanged places in accRef.
      const int h = 1 + w % 9;
      GuardedImage<float> s1(w, h, w * 4, g), s2(w, h, w * 4, g), d(w, h, w * 4, g);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s1.row(y)[x] = 0.5f * x - y, s2.row(y)[x] = 3.0f - 0.25f * x * y;
      ASSERT_EQ(wyqiAddWeighted_32f_C1R(s1.data(), s1.step(), s2.data(), s2.step(), d.data(), d.step(), {w, h}, 0.3f),
                StatusOk);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(bitsOf(d.row(y)[x]), bitsOf(accRef(Weighted, s2.row(y)[x], s1.row(y)[x], 0.0f, 0.3f)))
              << w << "x" << h << " at " << x << "," << y;
    }
}

// The masked 8u forms (and the 16u sums in some builds) run sixteen pixels a step in 16-byte registers,
// then single registers, then single pixels, and some builds take 64-pixel blocks decided by their mask
// bytes first: every width through three blocks and every tail, heights 1 … 9, masks with no pixel,
// every pixel, half and all but one in sixteen selected, region-like masks whose blocks are whole,
// empty or clear in any set of sixteen-pixel quarters, and masks of whole rows among which rows 1, 3 and
// 6 have one 0 byte, first, last or in the middle (a row whose mask is all set runs without its mask,
// decided while the row before it runs), against a no-access page on either side. Masked-out pixels
// keep their accumulator bits exactly (−0, quiet and signalling NaNs, infinities, subnormals among them);
// 16u sources cover the whole range, the top bit set among them.
template <class S>
void maskedGuardedSweep() {
  // Accumulator patterns that a blend or a masked store could damage: -0, a signalling NaN, a
  // negative quiet NaN with a payload, infinity, a subnormal, and -10 as an ordinary value.
  const uint32_t kSpecial[] = {0x80000000u, 0x7F800001u, 0xFFC12345u, 0x7F800000u, 0x00000003u, 0xC1200000u};
  const int es = static_cast<int>(sizeof(S));
  for (int w = 1; w <= 3 * 64 + 1; ++w)
    for (int h = 1; h <= 9; h += (w % 8 == 0 ? 1 : 4))
      for (Guard g : {Guard::After, Guard::Before})
        for (int kind = 0; kind < 8; ++kind)
          for (Op op : {Add, Square, Product, Weighted}) {
            GuardedImage<S> a(w, h, w * es, g), b(w, h, w * es, g);
            GuardedImage<Wyq8u> m(w, h, w, g);
            GuardedImage<float> acc(w, h, w * 4, g);
            std::vector<uint32_t> want(static_cast<size_t>(w) * h);
            const float alpha = 0.3125f + 0.001f * w;
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                // A multiplicative hash of the pixel index, wrapped to 32 bits and shifted to 25.
                // Sources and mask take different bits of it. The part used for mask bytes is
                // mapped to 1 … 255, so a pixel meant to be selected never gets a 0 by chance.
                const uint32_t r = static_cast<uint32_t>(i) * 2654435761u >> 7;
                a.row(y)[x] = static_cast<S>(r);
                b.row(y)[x] = static_cast<S>(r >> 9);
                // no pixel, every pixel (mask bytes of any value), about half, all but every sixteenth
                const Wyq8u mv = static_cast<Wyq8u>(1 + (r >> 17) % 255);
                // region-like: each 64-pixel block's sixteen-pixel quarters set or clear by a 4-bit
                // pattern, every one of the 16 among the blocks of 9 rows of three blocks
                const bool cleared = ((13 * (x / 64) + 3 * y) % 16 >> (x / 16 % 4) & 1) != 0;
                // whole rows: the one 0 of rows 1, 3 and 6 at w - 1, 0 or w / 2, rotated by kind
                const int zeroRow = y == 1 ? 0 : y == 3 ? 1 : y == 6 ? 2 : -1;
                // Over kinds 5, 6 and 7 each of the three rows gets its zero at every position.
                // For row 1, kind 5 picks index 2, the middle; kind 6 picks index 0, the last
                // pixel; and kind 7 picks index 1, the first.
                const int at[3] = {w - 1, 0, w / 2};
                const bool hole = zeroRow >= 0 && x == at[(zeroRow + kind) % 3];
                // Kinds 0 to 4 choose the pattern and everything above falls to the last line,
                // where only the hole is clear. The selected bytes take many values rather than
                // just 255, so a kernel must test for non-zero.
                m.row(y)[x] = kind == 0   ? 0
                              : kind == 1 ? mv
                              : kind == 2 ? ((r >> 3) & 1) * mv
                              : kind == 3 ? (i % 16 == 5 ? 0 : mv)
                              : kind == 4 ? (cleared ? 0 : mv)
                                          : (hole ? 0 : mv);
                // Every fifth pixel gets one of the special patterns in turn; the rest lie between
                // -3 and 6. Since 5 shares no factor with 16, the special values move through all
                // positions of a sixteen-pixel step.
                acc.row(y)[x] = i % 5 == 0 ? __builtin_bit_cast(float, kSpecial[i / 5 % 6]) : static_cast<float>(i % 13) * 0.75f - 3.0f;
                const float e = m.row(y)[x] ? accRef(op, acc.row(y)[x], static_cast<float>(a.row(y)[x]),
                                                     static_cast<float>(b.row(y)[x]), alpha)
                                            : acc.row(y)[x];
                // Stored as bits so that masked-out NaNs can be compared exactly. Computed NaNs
                // are compared exactly as well: the sources are integers, so any payload in a
                // result can come only from the accumulator.
                want[i] = bitsOf(e);
              }
            const Size2D rs{w, h};
            StatusCode st = StatusOk;
            auto run = [&](auto add, auto square, auto product, auto weighted) {
              switch (op) {
                case Add: st = add(a.data(), a.step(), m.data(), m.step(), acc.data(), acc.step(), rs); break;
                case Square: st = square(a.data(), a.step(), m.data(), m.step(), acc.data(), acc.step(), rs); break;
                case Product:
                  st = product(a.data(), a.step(), b.data(), b.step(), m.data(), m.step(), acc.data(), acc.step(), rs);
                  break;
                default: st = weighted(a.data(), a.step(), m.data(), m.step(), acc.data(), acc.step(), rs, alpha);
              }
            };
            // There is no branch for float: any type other than 8u goes to the 16u entries, so
            // this sweep can be instantiated for those two types only.
            if constexpr (std::is_same_v<S, Wyq8u>)
              run(wyqiAdd_8u32f_C1IMR, wyqiAddSquare_8u32f_C1IMR, wyqiAddProduct_8u32f_C1IMR, wyqiAddWeighted_8u32f_C1IMR);
            else
              run(wyqiAdd_16u32f_C1IMR, wyqiAddSquare_16u32f_C1IMR, wyqiAddProduct_16u32f_C1IMR,
                  wyqiAddWeighted_16u32f_C1IMR);
            ASSERT_EQ(st, StatusOk);
            for (int y = 0; y < h; ++y)
              for (int x = 0; x < w; ++x)
                ASSERT_EQ(bitsOf(acc.row(y)[x]), want[y * w + x])
                    << "op " << op << " " << es << "-byte source, mask kind " << kind << ", " << w << "x" << h
                    << " at " << x << "," << y;
          }
}

TEST(Accumulate, MaskedEightBitRowsGuardedEveryWidth) { maskedGuardedSweep<Wyq8u>(); }
TEST(Accumulate, MaskedSixteenBitRowsGuardedEveryWidth) { maskedGuardedSweep<Wyq16u>(); }

// A packed region may run as one row (builds differ): whatever the grouping, every element must get the
// bits its own row gives it, NaN choices included (NaN-laden 32f sources and accumulators, a NaN alpha),
// masked-out pixels kept, with a 32f source that is the accumulator itself and the blend written over
// either source. Widths on and off a multiple of sixteen; the region against a no-access page on either
// side. Each form is called once on the whole region and once a row at a time.
template <class S>
void packedRunsSweep() {
  const int es = static_cast<int>(sizeof(S));
  const uint32_t kSpecial[] = {0x80000000u, 0x7F800001u, 0xFFC12345u, 0x7FC00321u, 0x7F800000u, 0x00000003u};
  // Turns a hash into a float: every seventh value is a special pattern, the rest run from -370 to
  // 370. For example r = 14 is divisible by 7, and 14 / 7 % 6 = 2 selects 0xFFC12345.
  auto floatOf = [&](uint32_t r) {
    return r % 7 == 0 ? __builtin_bit_cast(float, kSpecial[r / 7 % 6]) : static_cast<float>(r % 2001) * 0.37f - 370.0f;
  };
  for (int w : {16, 37, 48, 64})
    for (int h : {2, 5})
      for (Guard g : {Guard::After, Guard::Before})
        for (float alpha : {0.3125f, __builtin_bit_cast(float, 0x7FC0ABCDu)})
          for (Op op : {Add, Square, Product, Weighted})
            for (int kind = 0; kind < 3; ++kind) {  // unmasked, masked, unmasked with the 32f source as the accumulator
              const bool masked = kind == 1, alias = kind == 2;
              // The source can be the accumulator itself only when both hold floats.
              if (alias && !std::is_same_v<S, float>) continue;
              // The plain sum on floats is skipped, but the aliased one goes on: it reaches the
              // masked entry through the lambda passed to pick below and adds the accumulator to
              // itself.
              if (op == Add && !masked && std::is_same_v<S, float> && !alias) continue;  // no unmasked 32f sum
              const size_t n = static_cast<size_t>(w) * h;
              GuardedImage<S> a(w, h, w * es, g), b(w, h, w * es, g);
              GuardedImage<Wyq8u> m(w, h, w, g);
              GuardedImage<float> whole(w, h, w * 4, g), rows(w, h, w * 4, g);
              for (size_t i = 0; i < n; ++i) {
                const uint32_t r = static_cast<uint32_t>(i + 131 * w + 7 * op) * 2654435761u >> 5;
                if constexpr (std::is_same_v<S, float>) {
                  a.data()[i] = floatOf(r >> 3), b.data()[i] = floatOf(r >> 5);
                } else {
                  a.data()[i] = static_cast<S>(r), b.data()[i] = static_cast<S>(r >> 11);
                }
                // Even rows are selected entirely and odd rows about half. A kernel that decides
                // for a whole row that its mask is full must decide again for the next one, even
                // when the region runs as a single row.
                m.data()[i] = (i / static_cast<size_t>(w)) % 2 == 0 ? static_cast<Wyq8u>(1 + r % 255) : ((r >> 9) & 1) * 255;
                // Both accumulators start with the same bits, so any later difference comes from
                // how the rows were grouped.
                whole.data()[i] = rows.data()[i] = floatOf(r >> 7);
              }
              // Runs the chosen form on hh rows from row y0 of the given accumulator. All images
              // are packed, so one element offset, y0 * w, positions each of them; the steps stay
              // the same for the whole region and for a single row.
              auto call = [&](float* acc, int y0, int hh) {
                const size_t o = static_cast<size_t>(y0) * w;
                // In the aliased case the source pointer is the accumulator's own row, taken from
                // the `acc` argument, so the whole-region run and the row-by-row run each read
                // their own data.
                const S* s1 = alias ? reinterpret_cast<const S*>(acc + o) : a.data() + o;
                const S* s2 = b.data() + o;
                const Wyq8u* k = m.data() + o;
                float* d = acc + o;
                const Size2D r{w, hh};
                const int ss = w * es;
                auto pick = [&](auto add, auto addM, auto square, auto squareM, auto product, auto productM, auto weighted,
                                auto weightedM) {
                  switch (op) {
                    case Add: return masked ? addM(s1, ss, k, w, d, w * 4, r) : add(s1, ss, d, w * 4, r);
                    case Square: return masked ? squareM(s1, ss, k, w, d, w * 4, r) : square(s1, ss, d, w * 4, r);
                    case Product:
                      return masked ? productM(s1, ss, s2, ss, k, w, d, w * 4, r) : product(s1, ss, s2, ss, d, w * 4, r);
                    default: return masked ? weightedM(s1, ss, k, w, d, w * 4, r, alpha) : weighted(s1, ss, d, w * 4, r, alpha);
                  }
                };
                if constexpr (std::is_same_v<S, Wyq8u>)
                  return pick(wyqiAdd_8u32f_C1IR, wyqiAdd_8u32f_C1IMR, wyqiAddSquare_8u32f_C1IR, wyqiAddSquare_8u32f_C1IMR,
                              wyqiAddProduct_8u32f_C1IR, wyqiAddProduct_8u32f_C1IMR, wyqiAddWeighted_8u32f_C1IR,
                              wyqiAddWeighted_8u32f_C1IMR);
                else if constexpr (std::is_same_v<S, Wyq16u>)
                  return pick(wyqiAdd_16u32f_C1IR, wyqiAdd_16u32f_C1IMR, wyqiAddSquare_16u32f_C1IR,
                              wyqiAddSquare_16u32f_C1IMR, wyqiAddProduct_16u32f_C1IR, wyqiAddProduct_16u32f_C1IMR,
                              wyqiAddWeighted_16u32f_C1IR, wyqiAddWeighted_16u32f_C1IMR);
                else
                  // the unmasked 32f sum: the masked one under a mask of every pixel (set below)
                  return pick([&](const Wyq32f* p, int32_t ps, Wyq32f* q, int32_t qs, Size2D rr) {
                                // The mask is sized for the rows of this one call, so it fits both
                                // the whole region and a single row. Any non-zero byte selects, so
                                // 7 does as well as 255.
                                std::vector<Wyq8u> all(static_cast<size_t>(w) * rr.height, 7);
                                return wyqiAdd_32f_C1IMR(p, ps, all.data(), w, q, qs, rr);
                              },
                              wyqiAdd_32f_C1IMR, wyqiAddSquare_32f_C1IR, wyqiAddSquare_32f_C1IMR, wyqiAddProduct_32f_C1IR,
                              wyqiAddProduct_32f_C1IMR, wyqiAddWeighted_32f_C1IR, wyqiAddWeighted_32f_C1IMR);
              };
              // The expected result is the same entry called a row at a time, not accRef. This
              // checks only that grouping changes nothing, including which NaN is passed on; the
              // other sweeps check the arithmetic.
              ASSERT_EQ(call(whole.data(), 0, h), StatusOk);
              for (int y = 0; y < h; ++y) ASSERT_EQ(call(rows.data(), y, 1), StatusOk);
              ASSERT_TRUE(equalBitsUnlessSanitized(whole.data(), rows.data(), n))
                  << "op " << op << " " << es << "-byte source, kind " << kind << ", " << w << "x" << h << ", alpha "
                  << alpha;
            }
}

// Long in-place 16u product rows (some builds start them with single pixels up to a 16-byte accumulator
// address, then read the accumulator aligned): every accumulator start within 16 bytes and every tail of
// a 32-pixel step, single rows and packed regions, against a no-access page on either side; sources over
// the whole range (products past 2^31), NaN, infinite, signed-zero and subnormal accumulators.
TEST(Accumulate, LongSixteenBitProductRowsEveryStart) {
  const uint32_t kSpecial[] = {0x80000000u, 0x7F800001u, 0xFFC12345u, 0xFF800000u, 0x00000003u};
  for (int w = 1024; w <= 1024 + 35; ++w)
    for (int h : {1, 3})
      for (Guard g : {Guard::After, Guard::Before})
        for (int pad : {0, 4, 8, 12}) {  // accumulator row step beyond its pixels, in bytes
          // With a single row the step beyond its pixels is never used, so the other paddings
          // would only repeat the same case.
          if (h == 1 && pad != 0) continue;
          // Padding also widens the second source by 2 bytes, so padded regions cannot run as one
          // row while pad 0 leaves all three images packed. A padding of 4, 8 or 12 bytes also
          // shifts each row's start within 16 bytes.
          GuardedImage<Wyq16u> a(w, h, w * 2, g), b(w, h, w * 2 + (pad ? 2 : 0), g);
          GuardedImage<float> acc(w, h, w * 4 + pad, g);
          std::vector<float> want(static_cast<size_t>(w) * h);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const uint32_t r = static_cast<uint32_t>(y * w + x + 17 * w) * 2654435761u;
              // The first source takes the top 16 bits of the hash, and the second has its top bit
              // set at every odd x. Products such as 40000 * 60000 = 2400000000 pass 2^31, so code
              // that treats them as signed 32-bit integers gives a negative term.
              a.row(y)[x] = static_cast<Wyq16u>(r >> 16), b.row(y)[x] = static_cast<Wyq16u>(r >> 3 | 0x8000u * (x & 1));
              acc.row(y)[x] = r % 11 == 0 ? __builtin_bit_cast(float, kSpecial[r / 11 % 5])
                                          : static_cast<float>(r % 4099) * 0.37f - 700.0f;
              want[static_cast<size_t>(y) * w + x] =
                  accRef(Product, acc.row(y)[x], static_cast<float>(a.row(y)[x]), static_cast<float>(b.row(y)[x]), 0);
            }
          ASSERT_EQ(wyqiAddProduct_16u32f_C1IR(a.data(), a.step(), b.data(), b.step(), acc.data(), acc.step(), {w, h}),
                    StatusOk);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              ASSERT_EQ(bitsOf(acc.row(y)[x]), bitsOf(want[static_cast<size_t>(y) * w + x]))
                  << w << "x" << h << " pad " << pad << " at " << x << "," << y;
        }
}

TEST(Accumulate, PackedRegionsAsTheirRows) {
  packedRunsSweep<Wyq8u>();
  packedRunsSweep<Wyq16u>();
  packedRunsSweep<Wyq32f>();
  // The blend apart, over its first source and over its second.
  const uint32_t kSpecial[] = {0x80000000u, 0x7F800001u, 0xFFC12345u, 0x7F800000u};
  // `over` selects the destination: 0 a separate image, 1 the first source, 2 the second.
  for (int w : {16, 37, 48})
    for (int over = 0; over < 3; ++over) {
      const int h = 4;
      const size_t n = static_cast<size_t>(w) * h;
      std::vector<float> s1(n), s2(n), d(n);
      for (size_t i = 0; i < n; ++i) {
        const uint32_t r = static_cast<uint32_t>(i + w) * 2654435761u >> 6;
        s1[i] = r % 5 == 0 ? __builtin_bit_cast(float, kSpecial[r % 4]) : static_cast<float>(r % 999) * 0.5f;
        // Flipping bit 8 gives the second source NaN payloads that differ from the first's, for
        // example 0x7F800101 against 0x7F800001. When both operands are NaN, the result then shows
        // which one was passed on.
        s2[i] = r % 3 == 0 ? __builtin_bit_cast(float, kSpecial[r / 3 % 4] ^ 0x00000100u) : static_cast<float>(r % 777) - 300.0f;
      }
      // With a NaN alpha the product is NaN at every pixel, so every output is NaN. The comparison
      // is entirely about which payload each pixel ends up with.
      const float alpha = __builtin_bit_cast(float, 0xFFC0F00Du);
      auto run = [&](std::vector<float>& a, std::vector<float>& b, std::vector<float>& out, int y0, int hh) {
        const size_t o = static_cast<size_t>(y0) * w;
        return wyqiAddWeighted_32f_C1R(a.data() + o, w * 4, b.data() + o, w * 4, out.data() + o, w * 4, {w, hh}, alpha);
      };
      // Two full sets of images, one for the single call and one for the row-by-row calls. Writing
      // over a source destroys it, so the runs must not share data.
      std::vector<float> a1 = s1, b1 = s2, d1 = d, a2 = s1, b2 = s2, d2 = d;
      // References, not copies: for `over` 1 or 2 the output really is the source vector that is
      // also passed as input.
      std::vector<float>& o1 = over == 1 ? a1 : over == 2 ? b1 : d1;
      std::vector<float>& o2 = over == 1 ? a2 : over == 2 ? b2 : d2;
      ASSERT_EQ(run(a1, b1, o1, 0, h), StatusOk);
      for (int y = 0; y < h; ++y) ASSERT_EQ(run(a2, b2, o2, y, 1), StatusOk);
      ASSERT_TRUE(equalBitsUnlessSanitized(o1.data(), o2.data(), n)) << "blend " << w << " over " << over;
    }
}

TEST(Accumulate, BuildsAgree) {
  Plane<float> s(131, 3, 1, 1), acc(131, 3, 1, 2);
  s.fill(1, 0.05);
  acc.fill(2, 0.05);
  Plane<uint8_t> m = makeMask(131, 3, 3);
  const int n = 131 * 3;
  std::vector<float> packed(n);
  // Drops the gaps between the plane's rows, so the accumulator can be loaded into an output
  // buffer whose step is exactly 131 floats.
  for (int y = 0; y < 3; ++y) std::memcpy(&packed[y * 131], acc.img.row(y), 131 * 4);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiAddWeighted_32f_C1IMR", n,
                          [&](decltype(&wyqiAddWeighted_32f_C1IMR) f, float* out) {
                            // The entry updates its destination in place, so the output must be
                            // loaded with the starting accumulator on every invocation. Without
                            // this, builds would start from different contents and could not be
                            // compared.
                            std::memcpy(out, packed.data(), n * 4);
                            return f(s.data(), s.step(), m.data(), m.step(), out, 131 * 4, {131, 3}, 0.3f);
                          }));
  // Here the output is written only, so it needs no loading. The accumulator plane serves simply
  // as a second source.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiAbsDiff_32f_C1R", n, [&](decltype(&wyqiAbsDiff_32f_C1R) f, float* out) {
    return f(s.data(), s.step(), acc.data(), acc.step(), out, 131 * 4, {131, 3});
  }));
}

}  // namespace
}  // namespace wyq::test::mstat
