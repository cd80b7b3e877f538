// The wrap, mirror and replicate border copies against the index rule of each definition (floored modulo,
// reflection without repeating the edge pixel, clamping), for every type, layout and form: border strips
// empty or not, narrower and wider than the region (0 … 2W + 1 for W = 1, 2, 3, 5, and both sides of the
// mirror's direct-path limit), sentinel destinations, sources against guard pages; in-place forms never
// write the region; AC4 replication never writes channel 3; the worked cases; the check orders; builds agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

// Checks the border-copy functions by comparing each result with a slow per-pixel reference. The
// WYQ_B macros wrap typed functions in type-erased entries, which forms() collects in one table
// that the sweep, argument, overflow and build tests walk. For each entry and geometry, sweep()
// builds the expected image through indexOf(), makes the call in one of five ways and compares the
// destination. The remaining tests pin worked rows, the precedence of error codes, sums near the
// integer limits and agreement between builds.
enum class Rule { Wrap, Mirror, Replicate };

// Maps a coordinate counted from the region's first pixel, negative in the left or top border, to
// a source index in 0 to n - 1; n must be at least 1.
int64_t indexOf(Rule rule, int64_t x, int64_t n) {
  switch (rule) {
    case Rule::Wrap:
      // C++ remainders take the sign of the dividend, hence the second step: for x = -7, n = 3, -7
      // % 3 is -1, plus 3 gives index 2.
      return ((x % n) + n) % n;
    case Rule::Mirror: {
      // A single pixel would make the period below 0, and the remainder would divide by zero.
      if (n == 1) return 0;
      // The reflected sequence is even around 0 and repeats every 2n - 2 pixels. With n = 3 the
      // period is 4: x = -7 gives m = 3, which is past the last pixel, so the index is 4 - 3 = 1.
      const int64_t p = 2 * n - 2, m = (x < 0 ? -x : x) % p;
      return m < n ? m : p - m;
    }
    case Rule::Replicate:
      return x < 0 ? 0 : x >= n ? n - 1 : x;
  }
  return 0;
}

// px and moved are byte counts per pixel: the distance between pixels and the part that is copied.
// They differ only for AC4, for example 8 and 6 for 16u. The pointers take void* so that one table
// can hold every pixel type.
struct Forms {
  std::string name;
  Rule rule;
  int px, moved;
  StatusCode (*r)(const void*, int32_t, Size2D, void*, int32_t, Size2D, int32_t, int32_t);
  StatusCode (*ir)(void*, int32_t, Size2D, Size2D, int32_t, int32_t);
  StatusCode (*rl)(const void*, intptr_t, Size2D_L, void*, intptr_t, Size2D_L, intptr_t, intptr_t);
  StatusCode (*irl)(void*, intptr_t, Size2D_L, Size2D_L, intptr_t, intptr_t);
};
// The lambdas capture nothing, so they convert to the plain function pointers of Forms, and their
// casts restore the element type. The stored name stops at the layout, without a form suffix; a
// caller that needs an exported name must append it.
#define WYQ_B(NAME, RULE, T, L, CH, MOVED)                                                                     \
  Forms {                                                                                                      \
    "wyqi" #NAME "_" #T "_" #L, Rule::RULE, int(sizeof(Wyq##T) * CH), int(sizeof(Wyq##T) * MOVED),            \
        [](const void* s, int32_t ss, Size2D sr, void* d, int32_t ds, Size2D dr, int32_t t, int32_t l) {       \
          return wyqi##NAME##_##T##_##L##R(static_cast<const Wyq##T*>(s), ss, sr, static_cast<Wyq##T*>(d), ds, dr, \
                                           t, l);                                                             \
        },                                                                                                     \
        [](void* d, int32_t ds, Size2D sr, Size2D dr, int32_t t, int32_t l) {                                  \
          return wyqi##NAME##_##T##_##L##IR(static_cast<Wyq##T*>(d), ds, sr, dr, t, l);                        \
        },                                                                                                     \
        [](const void* s, intptr_t ss, Size2D_L sr, void* d, intptr_t ds, Size2D_L dr, intptr_t t, intptr_t l) { \
          return wyqi##NAME##_##T##_##L##R_L(static_cast<const Wyq##T*>(s), ss, sr, static_cast<Wyq##T*>(d), ds, \
                                             dr, t, l);                                                       \
        },                                                                                                     \
        [](void* d, intptr_t ds, Size2D_L sr, Size2D_L dr, intptr_t t, intptr_t l) {                           \
          return wyqi##NAME##_##T##_##L##IR_L(static_cast<Wyq##T*>(d), ds, sr, dr, t, l);                      \
        }                                                                                                      \
  }
#define WYQ_MB(T) WYQ_B(CopyMirrorBorder, Mirror, T, C1, 1, 1), WYQ_B(CopyMirrorBorder, Mirror, T, C3, 3, 3), \
                  WYQ_B(CopyMirrorBorder, Mirror, T, C4, 4, 4)
// AC4 passes 4 channels but 3 moved, which makes the expected image leave channel 3 alone.
#define WYQ_RB(T)                                                                                           \
  WYQ_B(CopyReplicateBorder, Replicate, T, C1, 1, 1), WYQ_B(CopyReplicateBorder, Replicate, T, C3, 3, 3),   \
      WYQ_B(CopyReplicateBorder, Replicate, T, C4, 4, 4), WYQ_B(CopyReplicateBorder, Replicate, T, AC4, 4, 3)
// Built on the first call and then shared by reference, so entries can be held across a test.
const std::vector<Forms>& forms() {
  static const std::vector<Forms> v = {
      WYQ_B(CopyWrapBorder, Wrap, 32s, C1, 1, 1), WYQ_B(CopyWrapBorder, Wrap, 32f, C1, 1, 1),
      WYQ_MB(8u), WYQ_MB(16u), WYQ_MB(16s), WYQ_MB(32s), WYQ_MB(32f),
      WYQ_RB(8u), WYQ_RB(16u), WYQ_RB(16s), WYQ_RB(32s), WYQ_RB(32f)};
  return v;
}

// All values are in pixels. The destination is left + w + right wide and top + h + bottom high.
struct Geometry {
  int w, h, top, left, right, bottom;
};
std::vector<Geometry> geometries() {
  std::vector<Geometry> g;
  // b runs far enough for the longer side, and the remainders keep each border within 0 to twice
  // its side plus 1. The factors 3 and 5 stop opposite borders from moving together: w = 2, h = 1,
  // b = 4 gives top 0, left 4, right 1, bottom 2.
  for (int w : {1, 2, 3, 5})
    for (int h : {1, 2, 3, 5})
      for (int b = 0; b <= 2 * (w > h ? w : h) + 1; ++b)
        g.push_back({w, h, b % (2 * h + 2), b % (2 * w + 2), (b * 3 + 1) % (2 * w + 2), (b * 5 + 2) % (2 * h + 2)});
  // Rows long enough for block copies; borders on both sides of the mirror's direct-path limit.
  for (int w : {7, 16, 33, 67, 131})
    for (int l : {0, 1, w - 1, w, w + 3}) g.push_back({w, 2 + w % 3, l % 4, l, (l * 7 + w) % (w + 2), 3 - w % 4});
  // With no border at all, the region is the whole destination, and the in-place forms have
  // nothing to write.
  g.push_back({3, 3, 0, 0, 0, 0});
  // Rows of more than 2 KiB at every pixel size.
  g.push_back({2101, 3, 2, 1, 8, 1});
  return g;
}

// Form 0: R, 1: R_L, 2: IR, 3: IR_L, 4: R with src equal to dst (the in-place call through a copying name).
void sweep(const Forms& f) {
  uint64_t seed = 17;
  for (int form = 0; form < 5; ++form)
    for (const Geometry& g : geometries()) {
      const int W = g.left + g.w + g.right, H = g.top + g.h + g.bottom, px = f.px;
      const bool inPlace = form >= 2;
      // Parities of the geometry choose the step kind and the guard side, so the sweep mixes them
      // without extra loops.
      SourceImage src(g.w * px, g.h, (g.w + g.h) % 2 ? Steps::Padded : Steps::Packed,
                      g.w % 2 ? guardedAfter() : guardedBefore(), seed++);
      DestImage dst(W * px, H, (W + g.top) % 3 ? Steps::Padded : Steps::Packed, (W * 5 + g.left) % 64, seed++);
      // The region's first pixel inside the destination. In-place calls take this address, not the
      // image origin, and write borders at lower addresses too.
      uint8_t* region = dst.row(g.top) + g.left * px;
      // In place, the region is its own source, so its pixels go into the destination before the
      // call. They go into the expected image as well, so that any change to the region shows as a
      // mismatch.
      if (inPlace)
        for (int y = 0; y < g.h; ++y) {
          std::memcpy(dst.row(g.top + y) + g.left * px, src.row(y), g.w * px);
          std::memcpy(dst.want(g.top + y) + g.left * px, src.row(y), g.w * px);
        }
      for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
          const bool body = j >= g.top && j < g.top + g.h && i >= g.left && i < g.left + g.w;
          if (body && inPlace) continue;
          // Each axis is mapped on its own, which also defines the corners. With left = 2, column
          // i = 0 asks for x = -2.
          const int64_t sx = indexOf(f.rule, i - g.left, g.w), sy = indexOf(f.rule, j - g.top, g.h);
          // Copies moved bytes, not px, so for AC4 the expected channel 3 keeps its earlier
          // content and a stray write to it fails the comparison.
          std::memcpy(dst.want(j) + i * px, src.row(static_cast<int>(sy)) + sx * px, f.moved);
        }
      StatusCode st = StatusOk;
      const Size2D sr{g.w, g.h}, dr{W, H};
      switch (form) {
        case 0: st = f.r(src.origin(), src.step(), sr, dst.origin(), dst.step(), dr, g.top, g.left); break;
        case 1: st = f.rl(src.origin(), src.step(), {g.w, g.h}, dst.origin(), dst.step(), {W, H}, g.top, g.left); break;
        case 2: st = f.ir(region, dst.step(), sr, dr, g.top, g.left); break;
        case 3: st = f.irl(region, dst.step(), {g.w, g.h}, {W, H}, g.top, g.left); break;
        // Wrap still checks srcStep when the pointers are equal, so it gets 1, a value that merely
        // passes; the other rules are given 0. The rows really lie dst.step() apart.
        case 4: st = f.r(region, f.rule == Rule::Wrap ? 1 : 0, sr, region, dst.step(), dr, g.top, g.left); break;
      }
      ASSERT_EQ(st, StatusOk) << f.name << " form " << form;
      ASSERT_TRUE(dst.matches()) << f.name << " form " << form << ": w " << g.w << " h " << g.h << " T " << g.top
                                 << " L " << g.left << " R " << g.right << " B " << g.bottom;
      ASSERT_TRUE(src.unchanged());
    }
}

// A fatal assertion inside sweep() returns from that call only, so the remaining entries still
// run.
TEST(ImageBorders, EveryFormAgainstTheIndexRule) {
  for (const Forms& f : forms()) sweep(f);
}

// The worked rows: wrap W = 3, L = 7, R = 5 and mirror of the same; mirror H = 3, T = 5, B = 5.
TEST(ImageBorders, WorkedRows) {
  const Wyq32s src[3] = {10, 11, 12};
  Wyq32s d[15];
  // Steps are in bytes: 3 * 4 = 12 and 15 * 4 = 60. The right border is not an argument; it
  // follows as 15 - 7 - 3 = 5.
  ASSERT_EQ(wyqiCopyWrapBorder_32s_C1R(src, 12, {3, 1}, d, 60, {15, 1}, 0, 7), StatusOk);
  EXPECT_EQ(std::vector<int>(d, d + 15), (std::vector<int>{12, 10, 11, 12, 10, 11, 12, 10, 11, 12, 10, 11, 12, 10, 11}));
  ASSERT_EQ(wyqiCopyMirrorBorder_32s_C1R(src, 12, {3, 1}, d, 60, {15, 1}, 0, 7), StatusOk);
  EXPECT_EQ(std::vector<int>(d, d + 15), (std::vector<int>{11, 12, 11, 10, 11, 12, 11, 10, 11, 12, 11, 10, 11, 12, 11}));
  const Wyq8u col[3] = {0, 1, 2};
  Wyq8u rows[13];
  // One-byte pixels with step 1 make the column contiguous, so the vertical result reads as an
  // array. Row 0 is y = -5: 5 % 4 = 1, hence the leading 1.
  ASSERT_EQ(wyqiCopyMirrorBorder_8u_C1R(col, 1, {1, 3}, rows, 1, {1, 13}, 5, 0), StatusOk);
  EXPECT_EQ(std::vector<int>(rows, rows + 13), (std::vector<int>{1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1}));
}

TEST(ImageBorders, ChecksInOrder) {
  // In-place calls start at d + 200 to leave room for borders before the region: at 16 bytes per
  // pixel, one row up and one pixel left reaches back 64 + 16 = 80 bytes.
  alignas(16) uint8_t s[256] = {}, d[1024];
  for (const Forms& f : forms()) {
    // Refilled for each entry, because the equal-pointer call near the end of the loop succeeds
    // for mirror and replicate and writes borders into d.
    std::memset(d, 0x5A, sizeof d);
    // Several cases carry two faults, and the expected code shows which check comes first: srcStep
    // 0 with width 0 must give ErrStep. In the cases near INT32_MAX, adding the region size to the
    // offset would overflow 32 bits.
    struct Case {
      const char* what;
      const void* src;
      int32_t ss;
      Size2D sr;
      void* dst;
      int32_t ds;
      Size2D dr;
      int32_t top, left;
      StatusCode want;
    } cases[] = {
        {"src null, step 0", nullptr, 0, {2, 2}, d, 64, {4, 4}, 1, 1, ErrNullPointer},
        {"dst null, srcStep 0", s, 0, {2, 2}, nullptr, 64, {4, 4}, 1, 1, ErrNullPointer},
        {"srcStep 0, width 0", s, 0, {0, 2}, d, 64, {4, 4}, 1, 1, ErrStep},
        {"dstStep -1", s, 64, {2, 2}, d, -1, {4, 4}, 1, 1, ErrStep},
        {"width 0", s, 64, {0, 2}, d, 64, {4, 4}, 1, 1, ErrSize},
        {"dst height 0", s, 64, {2, 2}, d, 64, {4, 0}, 0, 0, ErrSize},
        {"top -1", s, 64, {2, 2}, d, 64, {4, 4}, -1, 1, ErrSize},
        {"left -1", s, 64, {2, 2}, d, 64, {4, 4}, 1, -1, ErrSize},
        {"L + W = dstW + 1", s, 64, {2, 2}, d, 64, {4, 4}, 1, 3, ErrSize},
        {"T + H = dstH + 1", s, 64, {2, 2}, d, 64, {4, 4}, 3, 1, ErrSize},
        {"left near the top of the range", s, 64, {2, 2}, d, 64, {4, 4}, 1, INT32_MAX, ErrSize},
        {"top near the top of the range", s, 64, {2, 2}, d, 64, {4, 4}, INT32_MAX - 1, 0, ErrSize},
        {"alias, L + W > dstW", d + 200, 64, {2, 2}, d + 200, 64, {2, 4}, 1, 1, ErrSize},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(f.r(c.src, c.ss, c.sr, c.dst, c.ds, c.dr, c.top, c.left), c.want) << f.name << ": " << c.what;
      EXPECT_EQ(f.rl(c.src, c.ss, {c.sr.width, c.sr.height}, c.dst, c.ds, {c.dr.width, c.dr.height}, c.top, c.left),
                c.want)
          << f.name << " _L: " << c.what;
    }
    // Must stay ahead of the equal-pointer call below, which may legitimately write to d.
    for (size_t i = 0; i < sizeof d; ++i) ASSERT_EQ(d[i], 0x5A) << f.name << ": written after a failed check";
    // In place: the pointer, the step, then the sizes.
    EXPECT_EQ(f.ir(nullptr, 0, {0, 0}, {0, 0}, -1, -1), ErrNullPointer);
    EXPECT_EQ(f.ir(d + 200, 0, {0, 0}, {0, 0}, -1, -1), ErrStep);
    // Only the width is too small here, 2 + 2 > 3; the next call breaks only the height.
    EXPECT_EQ(f.ir(d + 200, 64, {2, 2}, {3, 4}, 1, 2), ErrSize);
    EXPECT_EQ(f.irl(d + 200, 64, {2, 2}, {4, 3}, 2, 1), ErrSize);
    // A copying call with src equal to dst: the mirror and replicate families redirect before their checks
    // (srcStep unused), the wrap family after them.
    EXPECT_EQ(f.r(d + 200, 0, {2, 2}, d + 200, 64, {4, 4}, 1, 1), f.rule == Rule::Wrap ? ErrStep : StatusOk)
        << f.name;
    // Two null pointers are also equal, so the null error must win over both the redirection and
    // the zero srcStep.
    EXPECT_EQ(f.r(nullptr, 0, {2, 2}, nullptr, 64, {4, 4}, 1, 1), ErrNullPointer);
  }
}

// _L sums at pointer width that would wrap if formed: left or top at the top of the range.
TEST(ImageBorders, LongSumsDoNotWrap) {
  uint8_t d[64] = {};
  const intptr_t big = INTPTR_MAX;
  for (const Forms& f : forms()) {
    // INTPTR_MAX + 2 does not fit, and a sum wrapped to a negative value would pass a comparison
    // with 4. ErrSize must come back before any pixel is touched, as the buffer is tiny.
    EXPECT_EQ(f.rl(d, 16, {2, 2}, d + 32, 16, {4, 4}, 0, big), ErrSize) << f.name;
    EXPECT_EQ(f.irl(d + 32, 16, {2, 2}, {4, 4}, big, 0), ErrSize) << f.name;
  }
}

TEST(ImageBorders, BuildsAgree) {
  // Room for 7 x 5 pixels of the largest size, four 32-bit channels; smaller pixels use only the
  // front.
  std::vector<uint8_t> src(7 * 5 * 16);
  fillRandom(src.data(), src.size(), 5);
  for (const Forms& f : forms()) {
    // Left 9 and top 6 exceed the 7 x 5 region, so the wrap and mirror sequences run past one full
    // pass over the source.
    const int px = f.px, W = 7 + 9 + 4, H = 5 + 6 + 2;
    EXPECT_TRUE(buildsAgree("wyqimage", (f.name + "R").c_str(), static_cast<size_t>(W) * H * px,
                            [&](StatusCode (*fn)(const void*, int32_t, Size2D, void*, int32_t, Size2D, int32_t, int32_t),
                                uint8_t* out) { return fn(src.data(), 7 * px, {7, 5}, out, W * px, {W, H}, 6, 9); }));
  }
}

}  // namespace
