// The Laplace, high-pass and sharpen filters with border against the exact correlation of fixed_ref.h:
// every entry over a table of regions, masks and border words, work buffers of exactly the queried size
// against a guard page, destinations between sentinels (AC4: the fourth channel kept); then the worked
// values, the 32f groupings (the same in every layout and column, no slide), steps, the checks and the
// size queries, and the builds' agreement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fixed_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using fixed_ref::Framed;

namespace {

// The border value comes by value here, since one channel needs one number; the multi-channel form
// below takes a pointer. The last argument is the work buffer, and both steps are in bytes.
template <class T>
using Fn1 = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, T, Wyq8u*);
template <class T>
using FnN = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, MaskCode, BorderWord, const T*, Wyq8u*);
using Query = StatusCode (*)(Size2D, MaskCode, ElemType, ElemType, int32_t, int32_t*);

// The enumerators index kQueries and, times four, the entry tables, so a change of order must be
// made in all of them together.
enum Family { Laplace, Hipass, Sharpen };
const Query kQueries[] = {wyqiFilterLaplaceBorderGetBufferSize, wyqiFilterHipassBorderGetBufferSize,
                          wyqiFilterSharpenBorderGetBufferSize};

// One entry point under test. ch is the number of elements per pixel in memory and nf how many of
// them are filtered, so AC4 has 4 and 3. Exactly one of c1 and cn is set, and call() picks by
// that.
template <class T>
struct Entry {
  Family fam;
  int ch, nf;
  Fn1<T> c1;
  FnN<T> cn;
};

// Expands to the four layouts of one family, in the order C1, C3, C4, AC4. Tests index the tables
// by position: family f starts at 4 * f, so k16s[5] is the high-pass C3 and k32f[9] the sharpen
// C3.
#define ROW(F, T)                                                                      \
  Entry<Wyq##T>{F, 1, 1, wyqiFilter##F##Border_##T##_C1R, nullptr},                     \
      Entry<Wyq##T>{F, 3, 3, nullptr, wyqiFilter##F##Border_##T##_C3R},                 \
      Entry<Wyq##T>{F, 4, 4, nullptr, wyqiFilter##F##Border_##T##_C4R},                 \
      Entry<Wyq##T>{F, 4, 3, nullptr, wyqiFilter##F##Border_##T##_AC4R}
const Entry<Wyq8u> k8u[] = {ROW(Laplace, 8u), ROW(Hipass, 8u), ROW(Sharpen, 8u)};
const Entry<Wyq16s> k16s[] = {ROW(Laplace, 16s), ROW(Hipass, 16s), ROW(Sharpen, 16s)};
const Entry<Wyq32f> k32f[] = {ROW(Laplace, 32f), ROW(Hipass, 32f), ROW(Sharpen, 32f)};
#undef ROW

// Chosen by element size alone, which is enough for the three types tabled here; another type of
// 1, 2 or 4 bytes would be taken for one of them.
template <class T>
constexpr ElemType elemOf() {
  if constexpr (sizeof(T) == 1) return Elem8u;
  else if constexpr (sizeof(T) == 2) return Elem16s;
  else return Elem32f;
}

// Gives both signatures one form. A null v becomes 0 for a C1 entry but is handed on as null to
// the others, so a caller may pass null only with a border word that needs no value.
template <class T>
StatusCode call(const Entry<T>& e, const T* s, int ss, T* d, int ds, Size2D roi, int mask, int border, const T* v,
                Wyq8u* buf) {
  return e.c1 ? e.c1(s, ss, d, ds, roi, mask, border, v ? v[0] : T(0), buf) : e.cn(s, ss, d, ds, roi, mask, border, v, buf);
}

// The sharpen is tested first because it has a single mask; its kernel is scaled by 8, which
// finish() undoes. At 33 the high-pass and the Laplace share one kernel.
fixed_ref::Kernel kernelOf(Family f, int mask) {
  if (f == Sharpen) return fixed_ref::sharpenTimes8();
  if (mask == 33) return fixed_ref::laplace3();
  return f == Laplace ? fixed_ref::laplace5() : fixed_ref::hipass5();
}

// The value of a destination element from the exact correlation S.
template <class T>
long double finish(Family f, long double S) {
  // For floats S stays exact: the largest sum of absolute weights is 88 and draw() gives at most
  // 16 in magnitude, so no sum passes 1408. Dividing by 8 is exact as well, and the comparison can
  // be bit for bit.
  if constexpr (sizeof(T) == 4) {
    return f == Sharpen ? S / 8 : S;
  } else {
    long long v = static_cast<long long>(S);
    if (f == Sharpen) {  // v / 8 to nearest, ties to even
      // Division truncates toward zero, so a negative v leaves a negative remainder, which is
      // moved into 0 to 7 first. For v = -12, q = -1 and rem = -4 become q = -2 and rem = 4; that
      // is a tie with q even, so -2 stands. For v = 12, q = 1 is odd and goes up to 2.
      long long q = v >= 0 ? v / 8 : -((-v) / 8), rem = v - 8 * q;
      if (rem < 0) rem += 8, --q;
      if (rem > 4 || (rem == 4 && (q & 1))) ++q;
      v = q;
    }
    // The clamp follows the rounding, so a value that rounds past the range still lands on its
    // end: 2044 / 8 = 255.5 rounds to 256 and becomes 255 in 8u.
    const long long lo = sizeof(T) == 1 ? 0 : -32768, hi = sizeof(T) == 1 ? 255 : 32767;
    return static_cast<long double>(v < lo ? lo : v > hi ? hi : v);
  }
}

// Floats are whole numbers from -16 to 16, so that any order of additions gives the same exact
// sum. Integer types take the low bits of the generator and cover their full range, which brings
// saturation into play.
template <class T>
T draw(Rng& rng) {
  if constexpr (sizeof(T) == 4) return static_cast<float>(static_cast<int>(rng.below(33)) - 16);
  else return static_cast<T>(rng.next());
}

// Runs one entry on one random image and compares each element with the reference. The result
// depends only on the arguments, so a failing case can be repeated from its seed.
template <class T>
::testing::AssertionResult check(const Entry<T>& e, int w, int h, int mask, unsigned border, uint64_t seed) {
  Rng rng(seed);
  // The frame of 3 is wider than the largest reach of 2 and is filled with random values too. A
  // side wrongly read from memory, or wrongly extended, therefore tends to change the result.
  Framed<T> src(w, h, e.ch, 3);
  for (auto& v : src.data) v = draw<T>(rng);
  // Braced initialisers are evaluated left to right, so the draws keep a fixed order and the seed
  // gives the same values each time.
  T value[4] = {draw<T>(rng), draw<T>(rng), draw<T>(rng), draw<T>(rng)};
  if (e.nf == 3 && e.ch == 4) value[3] = 0;  // AC4 passes three values
  int32_t size = 0;
  if (kQueries[e.fam]({w, h}, mask, elemOf<T>(), elemOf<T>(), e.ch, &size) != StatusOk)
    return ::testing::AssertionFailure() << "query";
  GuardedBuffer<uint8_t> buf(size_t(size), Guard::After);
  SentinelImage<T> dst(w * e.ch, h, 8, static_cast<size_t>(seed % 4) * sizeof(T));
  // The known pattern is what the AC4 fourth channel must still hold afterwards; the expected
  // value below repeats the same formula, so the two must change together.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * e.ch; ++x) dst.row(y)[x] = static_cast<T>(x + 3 * y);
  // The source pointer is the region's first pixel, inside the frame, so negative offsets stay in
  // the image. stride() counts elements and is turned into bytes, while dst.step() is passed as it
  // is.
  const StatusCode st = call(e, &src.at(0, 0, 0), src.stride() * int(sizeof(T)), dst.data(), dst.step(), {w, h}, mask,
                             static_cast<int>(border), value, buf.data());
  if (st != StatusOk) return ::testing::AssertionFailure() << "status " << st;
  if (auto kept = dst.intact(); !kept) return kept;
  // The reference is asked for e.ch channels rather than e.nf, which gives it the destination's
  // layout. For AC4 the fourth channel is computed and then ignored, and that is why value[3] must
  // be set.
  const auto ref = fixed_ref::correlate(src, kernelOf(e.fam, mask), border, value, e.ch);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < e.ch; ++c) {
        const T got = dst.row(y)[x * e.ch + c];
        const T want = c < e.nf ? static_cast<T>(finish<T>(e.fam, ref[(size_t(y) * w + x) * e.ch + c]))
                                : static_cast<T>(x * e.ch + c + 3 * y);
        // Compares bits, so +0 and -0 differ for floats. The reference sum starts from +0, and a
        // sum that cancels stays +0. The unary plus in the message prints 8u values as numbers,
        // not characters.
        if (std::memcmp(&got, &want, sizeof(T)) != 0)
          return ::testing::AssertionFailure() << "family " << e.fam << " ch " << e.ch << "/" << e.nf << " " << w << "x"
                                               << h << " mask " << mask << " border " << border << " at (" << x
                                               << ", " << y << ", " << c << "): " << +got << ", want " << +want;
      }
  return ::testing::AssertionSuccess();
}

struct Region {
  int w, h;
};
// W or H up to the kernel (the whole bordered copy), k + 1 (four strips and a 2 x 2 inner block), wider.
const Region kRegions[] = {{1, 1}, {1, 7}, {7, 1}, {3, 3}, {4, 4}, {3, 9}, {5, 5}, {6, 6}, {9, 4}, {17, 9}, {8, 17}};

// Runs the entries over 33 border words: 0xF0, where the kind plays no part because each side is
// in memory, and kinds 1 and 6 with the 16 combinations of sides.
template <class T, size_t N>
void sweep(const Entry<T> (&entries)[N]) {
  std::vector<unsigned> words{0xF0};
  for (unsigned kind : {1u, 6u})
    for (unsigned sides = 0; sides < 16; ++sides) words.push_back(kind | sides << 4);
  for (size_t i = 0; i < N; ++i)
    for (int mask : {33, 55}) {
      // The sharpen entries refuse mask 55, so the pair is skipped here as in the other loops.
      if (mask == 55 && entries[i].fam == Sharpen) continue;
      for (const Region& r : kRegions)
        for (unsigned b : words) {
          // Side combinations on the smallest and largest regions only, the kinds everywhere.
          if ((b & 0xF0) != 0 && (b & 0xF0) != 0xF0 && r.w > 1 && r.w < 17 && (b & 0x30) != 0x10) continue;
          // On regions 2 to 16 wide, a word with only some sides set gets this far only if the top
          // is in memory and the bottom is not: 0x11, 0x51, 0x91 and 0xD1 for kind 1, and the same
          // sides for kind 6. A failed assertion leaves sweep() at once.
          ASSERT_TRUE(check(entries[i], r.w, r.h, mask, b, i * 7919 + r.w * 31 + r.h + b * 3 + mask));
        }
    }
}

TEST(FixedLaplace, Every8uEntryEqualsTheCorrelation) { sweep(k8u); }
TEST(FixedLaplace, Every16sEntryEqualsTheCorrelation) { sweep(k16s); }
TEST(FixedLaplace, Every32fEntryEqualsTheCorrelation) { sweep(k32f); }

TEST(FixedLaplace, EveryWidthUpToTwoVectorsAndThree) {
  // Widths 1 to 131 cover two full vectors of 64 bytes and three elements more in 8u, and hence
  // the tails between. The indices take one entry per type: Laplace C1, high-pass C3 and sharpen
  // C3, the last only valid with mask 33.
  for (int w = 1; w <= 2 * 64 + 3; ++w) {
    ASSERT_TRUE(check(k8u[0], w, 4, 33, 0x01, w));
    ASSERT_TRUE(check(k16s[5], w, 6, 55, 0x06, w));
    ASSERT_TRUE(check(k32f[9], w, 3, 33, 0x01, w));
  }
}

// The three- and four-channel layouts at every tail of the widest vector (up to 33 pixels: 99 to 132
// elements a row, three vectors of 32 and one more), every height 1-9, each border kind, with the source
// (and for the memory border its frame) and the destination flush against a guard page on either side.
template <class T, size_t N>
void channelTails(const Entry<T> (&entries)[N]) {
  // Both arenas serve all cases in turn. The largest framed source is 37 x 13 pixels of four
  // floats, 7696 bytes, and the largest destination 4752; larger loops would need this checked
  // again.
  GuardedArena srcArena(1 << 16), dstArena(1 << 16);
  std::vector<uint8_t> buf;
  for (size_t i = 0; i < N; ++i) {
    const Entry<T>& e = entries[i];
    if (e.ch == 1) continue;
    for (int mask : {33, 55}) {
      if (mask == 55 && e.fam == Sharpen) continue;
      for (unsigned border : {0x01u, 0x06u, 0xF0u})
        for (int h = 1; h <= 9; ++h)
          for (int w = 1; w <= 33; ++w) {
            // The side alternates with the parity of w + h, so over the nine heights each width
            // meets the guard both before and after its data.
            const Guard side = (w + h) % 2 ? Guard::After : Guard::Before;
            // The frame is exactly the reach: 33 / 22 = 1 and 55 / 22 = 2. The other borders get
            // none, so the image's end lies against the guard and reading one element past it on
            // that side faults.
            const int m = border == 0xF0 ? mask / 22 : 0;
            const uint64_t seed = i * 100003 + mask * 1009 + border * 7 + h * 41 + w;
            Rng rng(seed);
            Framed<T> src(w, h, e.ch, m);
            for (auto& v : src.data) v = draw<T>(rng);
            T value[4] = {draw<T>(rng), draw<T>(rng), draw<T>(rng), e.nf == 3 ? T(0) : draw<T>(rng)};
            int32_t size = 0;
            ASSERT_EQ(kQueries[e.fam]({w, h}, mask, elemOf<T>(), elemOf<T>(), e.ch, &size), StatusOk);
            // A plain vector is enough here, since check() already holds the work buffer against a
            // guard page.
            buf.assign(size_t(size), 0);
            // Steps over m rows and then m pixels of the frame to the region's first pixel; with m
            // = 0 this is the start of the placed data.
            const T* s = srcArena.place(src.data, side) + size_t(m) * src.stride() + size_t(m) * e.ch;
            const size_t row = size_t(w) * e.ch;
            // Rows are packed without padding, so the step is the row's own length. A write past
            // the end of a row falls into its neighbour and shows in the comparison, or meets the
            // guard at the block's end.
            T* d = dstArena.room<T>(row * h, side);
            for (size_t k = 0; k < row * h; ++k) d[k] = static_cast<T>(k % 97);
            // Must come before the call: a guard fault strikes inside the filter, before an
            // assertion could print which case was running.
            guardNote("lhs fam %d ch %d/%d mask %d border %#x %dx%d", e.fam, e.ch, e.nf, mask, border, w, h);
            ASSERT_EQ(call(e, s, src.stride() * int(sizeof(T)), d, int(row * sizeof(T)), {w, h}, mask, int(border),
                           value, buf.data()),
                      StatusOk);
            const auto ref = fixed_ref::correlate(src, kernelOf(e.fam, mask), border, value, e.ch);
            // With packed rows and a reference of e.ch channels, k is the same index in both
            // arrays: (y * w + x) * ch + c.
            for (size_t k = 0; k < row * h; ++k) {
              const int c = int(k % e.ch);
              const T want = c < e.nf ? static_cast<T>(finish<T>(e.fam, ref[k])) : static_cast<T>(k % 97);
              ASSERT_EQ(std::memcmp(&d[k], &want, sizeof(T)), 0)
                  << "family " << e.fam << " ch " << e.ch << "/" << e.nf << " mask " << mask << " border " << border
                  << " " << w << "x" << h << " element " << k << ": " << +d[k] << ", want " << +want;
            }
          }
    }
  }
}

TEST(FixedLaplace, ChannelLayoutsAtEveryTail8u) { channelTails(k8u); }
TEST(FixedLaplace, ChannelLayoutsAtEveryTail16s) { channelTails(k16s); }
TEST(FixedLaplace, ChannelLayoutsAtEveryTail32f) { channelTails(k32f); }

// One C1 8u or 16s image of a pattern under the filter: the values the definitions give.
TEST(FixedLaplace, WorkedValues) {
  // The status is checked with EXPECT because the ASSERT macros return without a value and cannot
  // be used in a lambda that returns the image.
  auto run8 = [](Fn1<Wyq8u> f, int mask, int w, int h, const std::vector<uint8_t>& src, int border, uint8_t v) {
    std::vector<uint8_t> buf(1 << 16), dst(size_t(w) * h);
    EXPECT_EQ(f(src.data(), w, dst.data(), w, {w, h}, mask, border, v, buf.data()), StatusOk);
    return dst;
  };
  // A lone 255 under the Laplace 3x3: 255 there, 0 around.
  std::vector<uint8_t> lone(25, 0);
  // Index 12 is the centre of the 5 x 5 image. There the sum is 8 x 255 = 2040, cut to 255; a
  // neighbour gets -255, cut to 0.
  lone[12] = 255;
  auto d = run8(wyqiFilterLaplaceBorder_8u_C1R, 33, 5, 5, lone, 1, 0);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(d[i], i == 12 ? 255 : 0) << i;
  // A single 1 under the 5x5: 20 there, 6 where the kernel has 6, 0 elsewhere (negatives saturate).
  std::vector<uint8_t> one(49, 0);
  one[24] = 1;
  d = run8(wyqiFilterLaplaceBorder_8u_C1R, 55, 7, 7, one, 1, 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      // The kernel is symmetric, so the distance from the centre selects the weight: 20 at 0, 6
      // one step away along an axis, 0 on the near diagonals and negative elsewhere.
      const int dx = std::abs(x - 3), dy = std::abs(y - 3);
      const int want = dx == 0 && dy == 0 ? 20 : (dx + dy == 1) ? 6 : 0;
      EXPECT_EQ(d[y * 7 + x], want) << x << "," << y;
    }
  // 10 with a constant border of 0: 50 at the corners, 30 along the edges, 0 inside.
  std::vector<uint8_t> ten(36, 10);
  d = run8(wyqiFilterLaplaceBorder_8u_C1R, 33, 6, 6, ten, 6, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // A corner has three neighbours inside, so 8 x 10 - 3 x 10 = 50; an edge has five, so 80 -
      // 50 = 30; inside, all eight cancel the 80.
      const bool ex = x == 0 || x == 5, ey = y == 0 || y == 5;
      EXPECT_EQ(d[y * 6 + x], ex && ey ? 50 : ex || ey ? 30 : 0) << x << "," << y;
    }
  // High-pass 5x5: a constant 255 gives 0; a lone 255 in zeros gives 255 there and 0 around.
  std::vector<uint8_t> full(49, 255);
  d = run8(wyqiFilterHipassBorder_8u_C1R, 55, 7, 7, full, 1, 0);
  for (uint8_t v : d) EXPECT_EQ(v, 0);
  // The image of the single 1 is reused with 255 at its centre. The sum there is 24 x 255, which
  // saturates, and where another window meets it, -255 gives 0.
  one[24] = 255;
  d = run8(wyqiFilterHipassBorder_8u_C1R, 55, 7, 7, one, 1, 0);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(d[i], i == 24 ? 255 : 0);
  // Sharpen: a constant image is the constant.
  d = run8(wyqiFilterSharpenBorder_8u_C1R, 33, 6, 6, ten, 1, 0);
  // The weights times 8 sum to 16 - 8 = 8, so a flat 10 gives 80 / 8 = 10.
  for (uint8_t v : d) EXPECT_EQ(v, 10);
  // Constant -32768 under the 16s 5x5 Laplace: 0.
  std::vector<int16_t> low(64, -32768), o16(64);
  std::vector<uint8_t> buf(1 << 16);
  // The positive and negative weights sum to 44 and -44 and cancel, but each half reaches 44 x
  // 32768 = 1441792 in magnitude, so intermediate sums do not fit 16 bits.
  ASSERT_EQ(wyqiFilterLaplaceBorder_16s_C1R(low.data(), 16, o16.data(), 16, {8, 8}, 55, 1, 0, buf.data()), StatusOk);
  for (int16_t v : o16) EXPECT_EQ(v, 0);
  // Sharpen ties: windows whose 17c - (sum of the nine) is v.
  struct Tie {
    // v is eight times the unrounded result, and each one lies halfway between two integers: 12 /
    // 8 = 1.5 goes to 2 and 20 / 8 = 2.5 also goes to 2, where rounding halves up would give 3.
    int v, want;
  };
  for (Tie t : {Tie{4, 0}, Tie{12, 2}, Tie{20, 2}, Tie{28, 4}, Tie{-4, 0}, Tie{-12, -2}}) {
    // Centre 100 and the neighbour sum 1600 - v: v = 17 x 100 - (100 + 1600 - v).
    int16_t win[9] = {200, 200, 200, 200, 100, 200, 200, 200, static_cast<int16_t>(200 - t.v)};
    int16_t out = 0;
    // A 1 x 1 region at the window's centre, with 0xF0 so that the eight neighbours are read from
    // win itself; the step of 6 bytes is one row of three.
    ASSERT_EQ(wyqiFilterSharpenBorder_16s_C1R(&win[4], 6, &out, 2, {1, 1}, 33, 0xF0, 0, buf.data()), StatusOk);
    EXPECT_EQ(out, t.want) << "v " << t.v;
    // Only the positive cases are repeated in 8u, because -2 cannot be stored there.
    if (t.v > 0) {
      uint8_t w8[9];
      for (int i = 0; i < 9; ++i) w8[i] = static_cast<uint8_t>(win[i]);
      uint8_t o8 = 0;
      ASSERT_EQ(wyqiFilterSharpenBorder_8u_C1R(&w8[4], 3, &o8, 1, {1, 1}, 33, 0xF0, 0, buf.data()), StatusOk);
      EXPECT_EQ(o8, t.want) << "v " << t.v;
    }
  }
}

// 32f: one grouping in every layout and column, the five-row sums of the high-pass formed afresh.
TEST(FixedLaplace, SinglePrecisionGroupings) {
  Rng rng(31);
  const int w = 13, h = 9, m = 2;
  Framed<float> c1(w, h, 1, m), c3(w, h, 3, m), c4(w, h, 4, m);
  for (int y = -m; y < h + m; ++y)
    for (int x = -m; x < w + m; ++x) {
      // Scales from 2^-10 to 2^19 make the additions round, so a different grouping shows in the
      // low bits. The small integers of draw() would hide it.
      const float v = static_cast<float>((rng.unit() - 0.5) * std::ldexp(1.0, int(rng.below(30)) - 10));
      c1.at(x, y, 0) = v;
      // All channels carry the C1 value, so each channel of the C3 and C4 results must match the
      // C1 result bit for bit.
      for (int c = 0; c < 3; ++c) c3.at(x, y, c) = v;
      for (int c = 0; c < 4; ++c) c4.at(x, y, c) = v;
    }
  std::vector<uint8_t> buf(1 << 16);
  for (int f = 0; f < 3; ++f)
    for (int mask : {33, 55}) {
      if (f == Sharpen && mask == 55) continue;
      std::vector<float> o1(w * h), o3(w * h * 3), o4(w * h * 4);
      // Index 4 * f is the family's C1 entry, with C3 and C4 after it. No value is needed, since
      // 0xF0 reads all sides from memory.
      ASSERT_EQ(call(k32f[4 * f], &c1.at(0, 0, 0), c1.stride() * 4, o1.data(), w * 4, {w, h}, mask, 0xF0, static_cast<const float*>(nullptr), buf.data()), StatusOk);
      ASSERT_EQ(call(k32f[4 * f + 1], &c3.at(0, 0, 0), c3.stride() * 4, o3.data(), w * 12, {w, h}, mask, 0xF0, static_cast<const float*>(nullptr), buf.data()), StatusOk);
      ASSERT_EQ(call(k32f[4 * f + 2], &c4.at(0, 0, 0), c4.stride() * 4, o4.data(), w * 16, {w, h}, mask, 0xF0, static_cast<const float*>(nullptr), buf.data()), StatusOk);
      for (int i = 0; i < w * h; ++i) {
        for (int c = 0; c < 3; ++c) ASSERT_EQ(std::memcmp(&o1[i], &o3[i * 3 + c], 4), 0) << f << " " << mask << " " << i;
        for (int c = 0; c < 4; ++c) ASSERT_EQ(std::memcmp(&o1[i], &o4[i * 4 + c], 4), 0) << f << " " << mask << " " << i;
      }
      // The C1 grouping itself.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The column offset comes first and the row offset second, the reverse of Kernel::at.
          auto s = [&](int j, int i) { return c1.at(x + j, y + i, 0); };
          float want;
          if (mask == 33) {
            float S[3];
            // Each column is summed from top to bottom, then the columns are subtracted from left
            // to right. The centre is inside S[1], hence factors of 17 and 9 rather than 16 and 8.
            // Reassociating these expressions or fusing a multiply with an add could change the
            // last bit.
            for (int j = -1; j <= 1; ++j) S[j + 1] = (s(j, -1) + s(j, 0)) + s(j, 1);
            want = f == Sharpen ? (((s(0, 0) * 17.0f - S[0]) - S[1]) - S[2]) * 0.125f
                                : ((s(0, 0) * 9.0f - S[0]) - S[1]) - S[2];
          } else if (f == Hipass) {
            float S[5];
            for (int j = -2; j <= 2; ++j) S[j + 2] = (((s(j, -2) + s(j, -1)) + s(j, 0)) + s(j, 1)) + s(j, 2);
            // The column sums are paired as (0 + 4) + (1 + 2), and 3 comes last. The factor is 25
            // because the centre is also among the subtracted columns.
            want = s(0, 0) * 25.0f - (((S[0] + S[4]) + (S[1] + S[2])) + S[3]);
          } else {
            // Row terms of the 5x5 Laplace: o for the two outer rows, n for the next two, ce for
            // the middle one. Each is formed for all five rows, and the last sum takes the one
            // that fits.
            float o[5], n[5], ce[5];
            for (int i = -2; i <= 2; ++i) {
              // u holds the negated outer columns, v the inner pair and mm the middle. Subtracting
              // from 0.0f keeps a zero sum at +0, where a plain negation would give -0.
              const float u = 0.0f - (s(-2, i) + s(2, i)), v = s(-1, i) + s(1, i), mm = s(0, i);
              o[i + 2] = (u - v * 3.0f) - mm * 4.0f;
              // The weight 6 is built as 3 + 3, and in the middle row 20 as (4 + 4) + ((3 + 3) +
              // (3 + 3)), because the order of rounding is part of what is compared.
              n[i + 2] = u * 3.0f + (mm * 3.0f + mm * 3.0f);
              ce[i + 2] = (u * 4.0f + (v * 3.0f + v * 3.0f)) +
                          ((mm * 4.0f + mm * 4.0f) + ((mm * 3.0f + mm * 3.0f) + (mm * 3.0f + mm * 3.0f)));
            }
            want = (((o[0] + n[1]) + ce[2]) + n[3]) + o[4];
          }
          ASSERT_EQ(std::memcmp(&o1[y * w + x], &want, 4), 0) << f << " " << mask << " at " << x << "," << y;
        }
    }
  // A pixel of 1e20 above a flat region of ones: once the pixel has left the window, every output is 0.
  std::vector<float> img(12 * 12, 1.0f), out(12 * 12);
  // Adding 1 to 1e20f leaves it unchanged. A running sum that took the pixel in and later
  // subtracted it would have lost the ones, and the rows below would not return to 0.
  img[5] = 1e20f;
  ASSERT_EQ(wyqiFilterHipassBorder_32f_C1R(img.data(), 48, out.data(), 48, {12, 12}, 55, 1, 0, buf.data()), StatusOk);
  // The pixel is in row 0 and the window reaches two rows up, so row 3 is the first whose window,
  // starting at row 1, no longer holds it.
  for (int y = 3; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(out[y * 12 + x], 0.0f) << x << "," << y;
  std::vector<float> img4(12 * 12 * 4, 1.0f), out4(12 * 12 * 4);
  // Element 20 is channel 0 of pixel 5, the same place as in the C1 image.
  img4[20] = 1e20f;
  ASSERT_EQ(wyqiFilterHipassBorder_32f_C4R(img4.data(), 192, out4.data(), 192, {12, 12}, 55, 1, nullptr, buf.data()), StatusOk);
  for (int y = 3; y < 12; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(out4[y * 48 + x], 0.0f) << x << "," << y;
}

// Negative and zero source steps: the image upside down, one row repeated.
TEST(FixedLaplace, NegativeAndZeroSteps) {
  const int w = 9, h = 7, m = 2, W = (w + 2 * m) * 3, H = h + 2 * m;
  Rng rng(4);
  std::vector<int16_t> a(W * H), flipped(W * H), rep(W * H);
  for (auto& v : a) v = static_cast<int16_t>(rng.next());
  for (int y = 0; y < H; ++y) {
    // Row y of flipped is row H - 1 - y of a, and each row of rep is a copy of row m, the region's
    // first. W counts int16 elements, hence the factor of 2 for bytes.
    std::memcpy(&flipped[y * W], &a[(H - 1 - y) * W], W * 2);
    std::memcpy(&rep[y * W], &a[m * W], W * 2);
  }
  const int16_t value[3] = {5, -6, 7};
  std::vector<uint8_t> buf(1 << 16);
  for (int b : {0x01, 0x06, 0x66, 0xF0})
    for (int mask : {33, 55}) {
      std::vector<int16_t> d1(w * h * 3), d2(w * h * 3);
      // Starts at the row m from the end of a and walks up through memory, which meets the same
      // rows as flipped walked downward. The sides read from memory must follow the sign of the
      // step: with 0x66 the bottom side lies at lower addresses.
      ASSERT_EQ(wyqiFilterLaplaceBorder_16s_C3R(&a[(H - 1 - m) * W + m * 3], -W * 2, d1.data(), w * 6, {w, h}, mask, b, value, buf.data()), StatusOk);
      ASSERT_EQ(wyqiFilterLaplaceBorder_16s_C3R(&flipped[m * W + m * 3], W * 2, d2.data(), w * 6, {w, h}, mask, b, value, buf.data()), StatusOk);
      EXPECT_EQ(d1, d2) << b;
      // With a step of 0 each line, and any frame line above or below, is the same row, so the
      // result must equal that of rep.
      ASSERT_EQ(wyqiFilterLaplaceBorder_16s_C3R(&a[m * W + m * 3], 0, d1.data(), w * 6, {w, h}, mask, b, value, buf.data()), StatusOk);
      ASSERT_EQ(wyqiFilterLaplaceBorder_16s_C3R(&rep[m * W + m * 3], W * 2, d2.data(), w * 6, {w, h}, mask, b, value, buf.data()), StatusOk);
      EXPECT_EQ(d1, d2) << b;
    }
}

TEST(FixedLaplace, ChecksInTheirOrder) {
  uint8_t s[256] = {}, d[256], buf[4096];
  const uint8_t v[3] = {1, 2, 3};
  // Each call breaks several rules at once and expects the first to be reported: pointers, then
  // the size, then the mask, then the border word.
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C1R(nullptr, 4, d, 4, {0, 1}, 44, 3, 0, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C1R(s, 4, d, 4, {0, 1}, 44, 3, 0, buf), ErrSize);
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C1R(s, 4, d, 4, {4, 4}, 44, 3, 0, buf), ErrMaskSize);
  EXPECT_EQ(wyqiFilterSharpenBorder_8u_C1R(s, 4, d, 4, {4, 4}, 55, 1, 0, buf), ErrMaskSize);
  // Kinds 2 and 3 are refused, 3 even with all sides in memory; 0x10 has no kind for its three
  // other sides; 0x100 and -1 set bits above the low byte.
  for (int b : {2, 3, 0x10, 0xF3, 0x100, -1})
    EXPECT_EQ(wyqiFilterHipassBorder_8u_C1R(s, 4, d, 4, {4, 4}, 55, b, 0, buf), ErrBorder) << b;
  // The constant kind needs its value as long as a side is extended: four sides for 6, three for
  // 0x16.
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C3R(s, 12, d, 12, {4, 4}, 33, 6, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_AC4R(s, 16, d, 16, {4, 4}, 33, 0x16, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C3R(s, 12, d, 12, {4, 4}, 33, 0xF6, nullptr, buf), StatusOk);
  EXPECT_EQ(wyqiFilterLaplaceBorder_8u_C3R(s, 12, d, 12, {4, 4}, 33, 6, v, buf), StatusOk);
  // 0xF1 and 0xF6 read every side from memory, like 0xF0.
  Rng rng(8);
  // A 10 x 10 region with two pixels of frame on each side, the reach of the 5x5 mask.
  std::vector<uint8_t> src(14 * 14);
  for (auto& x : src) x = static_cast<uint8_t>(rng.next());
  std::vector<uint8_t> want(100), got(100);
  ASSERT_EQ(wyqiFilterLaplaceBorder_8u_C1R(&src[2 * 14 + 2], 14, want.data(), 10, {10, 10}, 55, 0xF0, 0, buf), StatusOk);
  for (int b : {0xF1, 0xF6}) {
    // The border value is 9 here and 0 in the call that made want, so using it at any side would
    // tend to break the equality.
    ASSERT_EQ(wyqiFilterLaplaceBorder_8u_C1R(&src[2 * 14 + 2], 14, got.data(), 10, {10, 10}, 55, b, 9, buf), StatusOk);
    EXPECT_EQ(got, want) << b;
  }
  // The high-pass 3x3 is the Laplace 3x3.
  ASSERT_EQ(wyqiFilterLaplaceBorder_8u_C1R(&src[2 * 14 + 2], 14, want.data(), 10, {10, 10}, 33, 0x06, 9, buf), StatusOk);
  ASSERT_EQ(wyqiFilterHipassBorder_8u_C1R(&src[2 * 14 + 2], 14, got.data(), 10, {10, 10}, 33, 0x06, 9, buf), StatusOk);
  EXPECT_EQ(got, want);
}

TEST(FixedLaplace, SizeQueries) {
  struct Case {
    // The element types are kept as int so that the table can hold 2, which the query must refuse;
    // the cast comes at the call.
    Query q;
    int w, h, mask, src, dst, ch;
    StatusCode st;
    int32_t size;
  };
  const Case cases[] = {
      {wyqiFilterLaplaceBorderGetBufferSize, 100, 100, 33, Elem8u, Elem8u, 1, StatusOk, 576},
      {wyqiFilterHipassBorderGetBufferSize, 100, 100, 33, Elem8u, Elem8u, 1, StatusOk, 576},
      {wyqiFilterSharpenBorderGetBufferSize, 100, 100, 33, Elem8u, Elem8u, 1, StatusOk, 576},
      {wyqiFilterLaplaceBorderGetBufferSize, 100, 100, 55, Elem8u, Elem8u, 1, StatusOk, 3360},
      {wyqiFilterHipassBorderGetBufferSize, 100, 100, 55, Elem8u, Elem8u, 1, StatusOk, 896},
      {wyqiFilterLaplaceBorderGetBufferSize, 3, 3, 33, Elem8u, Elem8u, 1, StatusOk, 96},
      {wyqiFilterLaplaceBorderGetBufferSize, 3, 3, 33, Elem16s, Elem32f, 1, ErrDataType, -1},
      {wyqiFilterLaplaceBorderGetBufferSize, 3, 3, 33, Elem16s, Elem16s, 2, ErrChannels, -1},
      {wyqiFilterLaplaceBorderGetBufferSize, 3, 3, 44, Elem16s, Elem16s, 1, ErrMaskSize, -1},
      {wyqiFilterSharpenBorderGetBufferSize, 3, 3, 55, Elem16s, Elem16s, 1, ErrMaskSize, -1},
      // The high-pass 5x5 query makes the Laplace query's checks.
      {wyqiFilterHipassBorderGetBufferSize, 0, 3, 55, Elem8u, Elem8u, 1, ErrSize, -1},
      {wyqiFilterHipassBorderGetBufferSize, 3, 3, 55, 2, 2, 1, ErrDataType, -1},
      {wyqiFilterHipassBorderGetBufferSize, 3, 3, 55, Elem8u, Elem8u, 2, ErrChannels, -1},
      {wyqiFilterHipassBorderGetBufferSize, 3, 3, 54, Elem8u, Elem8u, 2, ErrMaskSize, -1},
      // Sizes in 64 bits: beyond 2^31 - 1 an overflow with 0 written.
      {wyqiFilterLaplaceBorderGetBufferSize, 0x7FFFFFFF, 1, 33, Elem32f, Elem32f, 4, ErrSizeOverflow, 0},
      {wyqiFilterHipassBorderGetBufferSize, 20000000, 8, 55, Elem32f, Elem32f, 4, ErrSizeOverflow, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that an untouched result, expected for the plain errors, can be told from
    // the 0 written on overflow.
    int32_t size = -1;
    EXPECT_EQ(c.q({c.w, c.h}, c.mask, static_cast<ElemType>(c.src), static_cast<ElemType>(c.dst), c.ch, &size), c.st)
        << c.w << "x" << c.h << " mask " << c.mask;
    EXPECT_EQ(size, c.size) << c.w << "x" << c.h << " mask " << c.mask;
  }
  // The mask is judged before the null result pointer; with a mask that is accepted, the next call
  // reports the pointer.
  EXPECT_EQ(wyqiFilterSharpenBorderGetBufferSize({3, 3}, 55, Elem8u, Elem8u, 1, nullptr), ErrMaskSize);
  EXPECT_EQ(wyqiFilterHipassBorderGetBufferSize({3, 3}, 55, Elem8u, Elem8u, 1, nullptr), ErrNullPointer);
}

TEST(FixedLaplace, BuildsAgree) {
  const int w = 37, h = 9;
  Rng rng(2);
  // Sized for four channels; the C3 run reads only the first three quarters.
  std::vector<float> f(w * h * 4);
  for (auto& v : f) v = static_cast<float>(rng.unit() * 100 - 50);
  std::vector<uint8_t> buf(1 << 16);
  const float value[4] = {1.5f, -2, 3, 4};
  // Both names share the FnN signature that the lambda takes, and the channel count, taken from
  // the name, sets the steps and the number of output elements.
  for (const char* name : {"wyqiFilterLaplaceBorder_32f_C3R", "wyqiFilterHipassBorder_32f_C4R"}) {
    const int ch = std::strstr(name, "C3") ? 3 : 4;
    EXPECT_TRUE(buildsAgree("wyqimage", name, size_t(w) * h * ch, [&](FnN<Wyq32f> fn, float* d) {
      return fn(f.data(), w * ch * 4, d, w * ch * 4, {w, h}, 55, 0x06, value, buf.data());
    }));
  }
}

}  // namespace
