// Marker labelling against components numbered in raster order of their first pixel, and speckle marking
// against the components of its relation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Component index (0 background) per pixel, components numbered 1, 2, ... in raster order of their first
// pixel; `joins(a, b)` decides whether 4-adjacent (or, with eight, 8-adjacent) pixels a and b connect.
template <class J>
std::vector<int> components(int w, int h, bool eight, J joins, int* count) {
  // Three states share this array: -1 is not yet visited, 0 is background and a positive value is
  // the component index. The scan relies on -1 to find the first pixel of each new component.
  std::vector<int> lab(static_cast<size_t>(w) * h, -1);
  int n = 0;
  for (int i = 0; i < w * h; ++i) {
    if (lab[i] != -1) continue;
    // A pixel asked about itself answers whether it is foreground at all, so every predicate
    // passed in must give a meaningful result for a == b.
    if (!joins(i, i)) {
      lab[i] = 0;
      continue;
    }
    // The outer scan runs in raster order, so the first unvisited foreground pixel is the first
    // pixel of its component, and the increment gives the numbering the tests depend on.
    lab[i] = ++n;
    std::vector<int> q{i};
    // Breadth-first search with the vector as its own queue: the loop indexes instead of using
    // iterators because push_back can reallocate while the loop runs.
    for (size_t k = 0; k < q.size(); ++k) {
      const int x = q[k] % w, y = q[k] / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if ((!dx && !dy) || (!eight && dx && dy)) continue;
          const int u = x + dx, v = y + dy, j = v * w + u;
          // The range tests must come before lab[j]. The u test also stops a step over the row
          // end: with w = 5, x = 4 and dx = 1, j would be the first pixel of the next row, a valid
          // index but no neighbour.
          if (u < 0 || v < 0 || u >= w || v >= h || lab[j] != -1 || !joins(q[k], j)) continue;
          // Marking on entry to the queue, not on removal, keeps a pixel reachable from several
          // neighbours from being queued twice.
          lab[j] = n;
          q.push_back(j);
        }
    }
  }
  *count = n;
  return lab;
}

// Runs one form of the labelling, chosen by T, on the same 8-bit markers and compares image and
// count with the reference. Wyq32s takes the form with a separate destination; the other two types
// work in place on a copy widened to T. The ASSERT macros return from this helper only, so the
// calling test goes on to its next case.
template <class T>
void labelCase(const std::vector<Wyq8u>& src, int w, int h, int minL, int maxL, int norm) {
  int want = 0;
  const std::vector<int> comp =
      components(w, h, norm == NormIdxInf, [&](int a, int b) { return src[a] != 0 && src[b] != 0; }, &want);
  // Labels wrap after maxL: with minL = 3 and maxL = 9 there are 7 labels, so component 7 gets 9
  // and component 8 gets 3 again. Background stays 0 whatever minL is.
  auto labelOf = [&](int c) { return c == 0 ? 0 : minL + (c - 1) % (maxL - minL + 1); };
  // The count starts at -1, a value no labelling can report, so a call that leaves it unwritten
  // fails the comparison at the end.
  int32_t size = 0, got = -1;
  // The 8-bit query sizes the buffer for all three forms.
  ASSERT_EQ(wyqiLabelMarkersGetBufferSize_8u_C1R({w, h}, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size, 5);
  if constexpr (std::is_same_v<T, Wyq32s>) {
    SentinelImage<Wyq32s> dst(w, h, 12);
    ASSERT_EQ(wyqiLabelMarkers_8u32s_C1R(src.data(), w, dst.data(), dst.step(), {w, h}, minL, maxL, norm, &got,
                                         buf.data()),
              StatusOk);
    EXPECT_TRUE(dst.intact());
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(dst.row(i / w)[i % w], labelOf(comp[i])) << i;
  } else {
    SentinelImage<T> img(w, h, 6);
    for (int i = 0; i < w * h; ++i) img.row(i / w)[i % w] = src[i];
    StatusCode st;
    if constexpr (std::is_same_v<T, Wyq8u>)
      st = wyqiLabelMarkers_8u_C1IR(img.data(), img.step(), {w, h}, minL, maxL, norm, &got, buf.data());
    else
      st = wyqiLabelMarkers_16u_C1IR(img.data(), img.step(), {w, h}, minL, maxL, norm, &got, buf.data());
    ASSERT_EQ(st, StatusOk);
    EXPECT_TRUE(img.intact());
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(img.row(i / w)[i % w], labelOf(comp[i])) << i;
  }
  EXPECT_TRUE(buf.intact());
  // The count is the number of components, not of distinct labels, so it may exceed maxL - minL +
  // 1 once labels wrap.
  EXPECT_EQ(got, want);
}

TEST(LabelMarkers, RandomMarkersMatchTheReference) {
  Rng rng(7);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 7}, std::pair{9, 1}, std::pair{31, 17}, std::pair{130, 9}}) {
    std::vector<Wyq8u> src(w * h);
    // Two pixels in five are markers. Setting the low bit keeps a random value from being 0, which
    // would turn the marker into background.
    for (auto& v : src) v = rng.below(5) < 2 ? static_cast<Wyq8u>(rng.next()) | 1 : 0;
    for (int norm : {NormIdxInf, NormIdxL1}) {
      // The wide ranges end at the largest accepted maxL, one below the type's maximum (254,
      // 65534, INT32_MAX - 1); the narrow ones, down to two labels, make the numbering wrap.
      labelCase<Wyq8u>(src, w, h, 1, 254, norm);
      labelCase<Wyq8u>(src, w, h, 3, 9, norm);
      labelCase<Wyq16u>(src, w, h, 2, 65534, norm);
      labelCase<Wyq16u>(src, w, h, 1, 2, norm);
      labelCase<Wyq32s>(src, w, h, 1, INT32_MAX - 1, norm);
      labelCase<Wyq32s>(src, w, h, 5, 6, norm);
    }
  }
}

// The labelling as a sequence of equal-value fills, the way the numbering is defined: every non-zero pixel
// becomes the type's maximum M, then each pixel still holding M, in raster order, seeds the fill of its
// component with the next label (wrapping after maxL). The run labelling must give the same image and count.
template <class T>
int fillLabels(T* img, int step, int w, int h, int minL, int maxL, bool eight, Wyq8u* buf) {
  // step counts bytes, so the row address is formed on a byte pointer before going back to T.
  auto row = [&](int y) { return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(img) + static_cast<size_t>(y) * step); };
  // M means not yet filled, so maxL must stay below it. A component filled with M would look
  // unvisited and be seeded and counted again.
  const T M = std::numeric_limits<T>::max();
  // Bringing all markers to one value lets an equal-value fill join neighbours whose markers
  // differ, such as 255 next to 3.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) row(y)[x] = row(y)[x] ? M : T{0};
  int label = minL, count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // This skips the background and every pixel an earlier fill has reached, so each component
      // is seeded once, at its first pixel in raster order.
      if (row(y)[x] != M) continue;
      FilledRegion r;
      const T nv = static_cast<T>(label);
      StatusCode st;
      if constexpr (std::is_same_v<T, Wyq8u>)
        st = (eight ? wyqiFloodFill_8Con_8u_C1IR : wyqiFloodFill_4Con_8u_C1IR)(img, step, {w, h}, {x, y}, nv, &r, buf);
      else if constexpr (std::is_same_v<T, Wyq16u>)
        st = (eight ? wyqiFloodFill_8Con_16u_C1IR : wyqiFloodFill_4Con_16u_C1IR)(img, step, {w, h}, {x, y}, nv, &r, buf);
      else
        st = (eight ? wyqiFloodFill_8Con_32s_C1IR : wyqiFloodFill_4Con_32s_C1IR)(img, step, {w, h}, {x, y}, nv, &r, buf);
      EXPECT_EQ(st, StatusOk);
      ++count;
      // Reusing a label is harmless to later fills: they spread over pixels that still hold M, not
      // over components already labelled. Testing before adding also keeps label from passing
      // maxL.
      label = label >= maxL ? minL : label + 1;
    }
  return count;
}

// Random marker images of 1 x 1 to 257 x 131 in four textures (noise of a random density, long runs, random
// rectangles, and a checkerboard with holes, whose diagonal contacts part the two connectivities), every
// form and connectivity, against the fill sequence; every operand flush against a no-access page, after
// its end and before its start in turn, the buffer of exactly the queried size.
TEST(LabelMarkers, RunLabellingMatchesTheFillSequence) {
  Rng rng(138);
  GuardedArena srcArena, dstArena, bufArena;
  for (int it = 0; it < 1000; ++it) {
    // The first two iterations pin the smallest and the largest size; the rest are drawn at
    // random, from 1 up to the same limits.
    const int w = it == 0 ? 1 : it == 1 ? 257 : 1 + static_cast<int>(rng.below(257));
    const int h = it == 0 ? 1 : it == 1 ? 131 : 1 + static_cast<int>(rng.below(131));
    std::vector<Wyq16u> v(static_cast<size_t>(w) * h, 0);
    const int texture = it % 4;
    const uint64_t density = 1 + rng.below(99);
    // One marker in four is 0xFFFF, which is already the 16-bit maximum and becomes 255 in the
    // 8-bit form; the others lie in 1 to 0xFFFE. No marker is 0.
    auto mark = [&] { return static_cast<Wyq16u>(rng.below(4) == 0 ? 0xFFFF : 1 + rng.below(0xFFFE)); };
    if (texture == 0) {
      for (auto& p : v) p = rng.below(100) < density ? mark() : 0;
    } else if (texture == 1) {
      // Runs are laid along the raster without regard to row ends, so one of up to 3w/2 + 1 pixels
      // can continue into the following rows. The length is at least 1, which guarantees progress,
      // as only the inner loop advances i.
      for (size_t i = 0; i < v.size();) {
        const size_t len = 1 + rng.below(3 * w / 2 + 1), on = rng.below(100) < density;
        for (size_t k = 0; k < len && i < v.size(); ++k, ++i) v[i] = on ? mark() : 0;
      }
    } else if (texture == 2) {
      // Up to 11 rectangles are drawn over each other. About one in three writes 0 and so cuts
      // holes or splits into what was drawn before. The corners stay inside the image because x1
      // is at most x0 + (w - x0 - 1).
      for (int n = static_cast<int>(rng.below(12)); n-- > 0;) {
        const int x0 = static_cast<int>(rng.below(w)), y0 = static_cast<int>(rng.below(h));
        const int x1 = x0 + static_cast<int>(rng.below(w - x0)), y1 = y0 + static_cast<int>(rng.below(h - y0));
        const Wyq16u m = rng.below(3) ? mark() : 0;
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x) v[static_cast<size_t>(y) * w + x] = m;
      }
    } else {
      // Only cells with x + y even can be markers, and up to 24 percent of them are left out. No
      // two markers share an edge, so under 4-connectivity each is its own component, while under
      // 8-connectivity they join through corners.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v[static_cast<size_t>(y) * w + x] = (x + y) % 2 == 0 && rng.below(100) >= density / 4 ? mark() : 0;
    }
    const int norm = rng.below(2) ? NormIdxInf : NormIdxL1;
    const bool eight = norm == NormIdxInf;
    // In about one case in three only 1 to 5 labels are available, which forces wrapping. The
    // value 1 << 20 is a flag for the full range of the type, tested where check is called.
    const int span = rng.below(3) == 0 ? 1 + static_cast<int>(rng.below(5)) : 1 << 20;
    const Guard side = it % 2 ? Guard::After : Guard::Before;
    const int pad = static_cast<int>(rng.below(3)) * 5;
    int32_t size = 0;
    ASSERT_EQ(wyqiLabelMarkersGetBufferSize_8u_C1R({w, h}, &size), StatusOk);
    Wyq8u* buf = bufArena.roomBytes(size, side);
    std::vector<Wyq8u> fillBuf(size);
    guardNote("labelling %dx%d texture %d norm %d side %d", w, h, texture, norm, static_cast<int>(side));
    // The argument zero only carries the pixel type; its value is not used.
    auto check = [&](auto zero, int minL, int maxL) {
      using T = decltype(zero);
      // The padding is counted in elements, so the step stays a multiple of the pixel size as the
      // functions require.
      const int step = w * static_cast<int>(sizeof(T)) + pad * static_cast<int>(sizeof(T));
      // The last row has no gap after it, so the operand ends at its last pixel and can touch the
      // guard page. With w = 3, pad = 5, h = 2 and 16-bit pixels the step is 16 and the operand 16
      // + 6 = 22 bytes.
      const size_t bytes = static_cast<size_t>(h - 1) * step + w * sizeof(T);
      std::vector<uint8_t> want(static_cast<size_t>(h) * step, 0xA5);
      for (int i = 0; i < w * h; ++i) {
        // The 8-bit marker takes the high byte and sets the low bit if the low byte is non-zero,
        // so non-zero stays non-zero: 0x0001 gives 1, 0x0300 gives 3 and 0xFFFF gives 255. All
        // three forms thus see the same marker mask.
        const T m = sizeof(T) == 1 ? static_cast<T>(v[i] >> 8 | (v[i] & 0xFF ? 1 : 0)) : static_cast<T>(v[i]);
        std::memcpy(&want[static_cast<size_t>(i / w) * step + (i % w) * sizeof(T)], &m, sizeof(T));
      }
      // The copy is taken before fillLabels overwrites want, as it serves both as input and as the
      // record of the gap bytes.
      const std::vector<uint8_t> in = want;
      const int wantCount = fillLabels<T>(reinterpret_cast<T*>(want.data()), step, w, h, minL, maxL, eight, fillBuf.data());
      int32_t got = -1;
      if constexpr (std::is_same_v<T, Wyq32s>) {
        std::vector<Wyq8u> s8(static_cast<size_t>(h) * w);
        for (int i = 0; i < w * h; ++i) s8[i] = v[i] ? static_cast<Wyq8u>(v[i] >> 8 | 1) : 0;
        // The source has a step of its own, in 8-bit pixels, unlike the 32-bit destination's.
        const int sstep = w + pad;
        uint8_t* sp = srcArena.roomBytes(static_cast<size_t>(h - 1) * sstep + w, side);
        for (int y = 0; y < h; ++y) std::memcpy(sp + static_cast<size_t>(y) * sstep, &s8[static_cast<size_t>(y) * w], w);
        uint8_t* dp = dstArena.roomBytes(bytes, side);
        std::memset(dp, 0x5A, bytes);
        ASSERT_EQ(wyqiLabelMarkers_8u32s_C1R(sp, sstep, reinterpret_cast<Wyq32s*>(dp), step, {w, h}, minL, maxL, norm,
                                             &got, buf),
                  StatusOk);
        // Rows are compared without their gaps, since the gaps hold 0xA5 in want but 0x5A in the
        // destination. The loop after this one checks that the gaps still hold 0x5A.
        for (int y = 0; y < h; ++y)
          ASSERT_EQ(std::memcmp(dp + static_cast<size_t>(y) * step, &want[static_cast<size_t>(y) * step], w * 4), 0)
              << w << "x" << h << " texture " << texture << " norm " << norm << " row " << y;
        for (size_t i = 0; i < bytes; ++i)
          if (i % step >= static_cast<size_t>(w) * 4) ASSERT_EQ(dp[i], 0x5A) << "gap byte " << i;
      } else {
        uint8_t* ip = srcArena.roomBytes(bytes, side);
        std::memcpy(ip, in.data(), bytes);
        StatusCode st;
        if constexpr (std::is_same_v<T, Wyq8u>)
          st = wyqiLabelMarkers_8u_C1IR(ip, step, {w, h}, minL, maxL, norm, &got, buf);
        else
          st = wyqiLabelMarkers_16u_C1IR(reinterpret_cast<Wyq16u*>(ip), step, {w, h}, minL, maxL, norm, &got, buf);
        ASSERT_EQ(st, StatusOk);
        for (int y = 0; y < h; ++y)
          ASSERT_EQ(std::memcmp(ip + static_cast<size_t>(y) * step, &want[static_cast<size_t>(y) * step], w * sizeof(T)), 0)
              << w << "x" << h << " texture " << texture << " norm " << norm << " row " << y << " size " << sizeof(T);
        // The gaps between rows are the caller's.
        for (int y = 0; y + 1 < h; ++y)
          ASSERT_EQ(std::memcmp(ip + static_cast<size_t>(y) * step + w * sizeof(T),
                                &in[static_cast<size_t>(y) * step + w * sizeof(T)], pad * sizeof(T)), 0);
      }
      EXPECT_EQ(got, wantCount) << w << "x" << h << " texture " << texture << " norm " << norm;
    };
    const int lo8 = 1 + static_cast<int>(rng.below(200));
    // With a limited span the range holds exactly span labels: lo8 = 10 and span = 3 give 10 to
    // 12. Starting above 1 shows that wrapping returns to minL and not to 1.
    check(Wyq8u{}, lo8, span == 1 << 20 ? 254 : std::min(254, lo8 + span - 1));
    check(Wyq16u{}, 1, span == 1 << 20 ? 65534 : span);
    check(Wyq32s{}, 3, span == 1 << 20 ? INT32_MAX - 1 : 2 + span);
    // An ASSERT inside check leaves only the lambda, so the loop has to be stopped here, or one
    // failure would be repeated by later iterations.
    if (HasFailure()) return;
  }
}

TEST(LabelMarkers, WorkedCases) {
  // Three components with labels 1, 2: 1, 2, 1; with 7, 7: all 7, count 3.
  const std::vector<Wyq8u> three{1, 0, 3, 0, 255};
  labelCase<Wyq8u>(three, 5, 1, 1, 2, NormIdxL1);
  labelCase<Wyq8u>(three, 5, 1, 7, 7, NormIdxL1);
  // Diagonal contact: one component under norm 0, two under norm 1; 255 and 3 in one component.
  const std::vector<Wyq8u> diag{255, 0, 0, 3};
  for (int norm : {NormIdxInf, NormIdxL1}) {
    std::vector<Wyq8u> img(diag);
    int32_t n = 0;
    std::vector<Wyq8u> buf(64);
    ASSERT_EQ(wyqiLabelMarkers_8u_C1IR(img.data(), 2, {2, 2}, 1, 254, norm, &n, buf.data()), StatusOk);
    EXPECT_EQ(n, norm == NormIdxInf ? 1 : 2);
    // Pixel 3 is the lower right corner: it shares label 1 with the upper left one when diagonals
    // connect, and starts component 2 when they do not.
    EXPECT_EQ(img[3], norm == NormIdxInf ? 1 : 2);
  }
  // No marker: all 0, count 0.
  std::vector<Wyq8u> zero(6, 0);
  // The destination starts at 77, so the comparison with 0 proves that background pixels are
  // written and not merely skipped.
  std::vector<Wyq32s> dst(6, 77);
  int32_t n = 9;
  std::vector<Wyq8u> buf(100);
  ASSERT_EQ(wyqiLabelMarkers_8u32s_C1R(zero.data(), 3, dst.data(), 12, {3, 2}, 1, 5, NormIdxL1, &n, buf.data()),
            StatusOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(dst, std::vector<Wyq32s>(6, 0));
}

TEST(LabelMarkers, ChecksInOrderAndTheQueries) {
  Wyq8u m[8] = {};
  Wyq16u m16[8] = {};
  Wyq32s d[8] = {};
  Wyq8u buf[128];
  int32_t n;
  // Most calls here break several rules at once, and the expected status tells which check comes
  // first: null pointer, then size, then step, then labels and norm. This one has a null count,
  // zero width, minL 0 and norm 5, and must report the pointer.
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 2, {0, 2}, 0, 0, 5, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 1, {0, 2}, 0, 0, 5, &n, buf), ErrSize);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 1, {2, 2}, 0, 0, 5, &n, buf), ErrStep);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 2, {2, 2}, 1, 255, 0, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 2, {2, 2}, 0, 5, 0, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 2, {2, 2}, 5, 4, 0, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_8u_C1IR(m, 2, {2, 2}, 1, 254, 2, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_16u_C1IR(m16, 3, {2, 2}, 1, 65535, 2, &n, buf), ErrStep);
  // A row needs 4 bytes. Step 3 is too short and gives ErrStep, while 5 is long enough but odd for
  // 16-bit pixels and gives ErrStepAlign.
  EXPECT_EQ(wyqiLabelMarkers_16u_C1IR(m16, 5, {2, 2}, 1, 65535, 2, &n, buf), ErrStepAlign);
  EXPECT_EQ(wyqiLabelMarkers_16u_C1IR(m16, 4, {2, 2}, 1, 65535, 0, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 2, nullptr, 8, {2, 2}, 1, 2, 0, &n, buf), ErrNullPointer);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 1, d, 8, {2, 2}, 1, 2, 0, &n, buf), ErrStep);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 2, d, 7, {2, 2}, 1, 2, 0, &n, buf), ErrStep);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 2, d, 10, {2, 2}, 1, 2, 0, &n, buf), ErrStepAlign);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 2, d, 8, {2, 2}, 1, INT32_MAX, 0, &n, buf), ErrBadArgument);
  EXPECT_EQ(wyqiLabelMarkers_8u32s_C1R(m, 2, d, 8, {2, 2}, 1, 2, 2, &n, buf), ErrBadArgument);
  for (auto q : {wyqiLabelMarkersGetBufferSize_8u_C1R, wyqiLabelMarkersGetBufferSize_16u_C1R,
                 wyqiLabelMarkersGetBufferSize_8u32s_C1R}) {
    EXPECT_EQ(q({16, 16}, &n), StatusOk);
    // This is 6 bytes per pixel plus 32: 6 * 256 + 32 = 1568. At 20000 x 20000 the same formula
    // gives about 2.4e9, beyond int32_t, hence the overflow status below.
    EXPECT_EQ(n, 1568);
    EXPECT_EQ(q({1, 1}, nullptr), ErrNullPointer);
    EXPECT_EQ(q({1, 0}, &n), ErrSize);
    EXPECT_EQ(q({20000, 20000}, &n), ErrSizeOverflow);
  }
}

// Whether two pixel values differ by at most d.
bool near(double a, double b, double d) { return std::fabs(a - b) <= d; }

// Speckles: the reference marks every component of at most maxSize pixels.
template <class T>
void speckleCase(const std::vector<T>& in, int w, int h, T sv, int maxSize, T maxDiff) {
  auto isSv = [&](T v) { return v == sv; };
  auto joins = [&](int a, int b) {
    // Pixels that already hold the speckle value belong to no component, so they neither count
    // towards a region's size nor link two regions.
    if (isSv(in[a]) || isSv(in[b])) return false;
    // This must come before the difference test, which a pixel can fail against itself: NaN does,
    // and so does any pixel when maxDiff is -1, since 0 <= -1 is false. Such pixels still form
    // regions of one.
    if (a == b) return true;
    if constexpr (std::is_floating_point_v<T>) return std::fabs(in[a] - in[b]) <= maxDiff;
    return std::abs(int(in[a]) - int(in[b])) <= int(maxDiff);
  };
  int count;
  const std::vector<int> comp = components(w, h, false, joins, &count);
  // Entry 0 counts the background. It is never used as a region size, because the expected value
  // tests comp[i] != 0 first.
  std::vector<int> sizes(count + 1, 0);
  for (int c : comp) ++sizes[c];
  int32_t size = 0;
  ElemType et = std::is_same_v<T, Wyq8u> ? 1 : std::is_same_v<T, Wyq16u> ? 5 : std::is_same_v<T, Wyq16s> ? 7 : 13;
  ASSERT_EQ(wyqiMarkSpecklesGetBufferSize({w, h}, et, 1, &size), StatusOk);
  SentinelBuffer<Wyq8u> buf(size, 9);
  SentinelImage<T> img(w, h, 4);
  for (int i = 0; i < w * h; ++i) img.row(i / w)[i % w] = in[i];
  StatusCode st;
  if constexpr (std::is_same_v<T, Wyq8u>)
    st = wyqiMarkSpeckles_8u_C1IR(img.data(), img.step(), {w, h}, sv, maxSize, maxDiff, NormIdxL1, buf.data());
  else if constexpr (std::is_same_v<T, Wyq16u>)
    st = wyqiMarkSpeckles_16u_C1IR(img.data(), img.step(), {w, h}, sv, maxSize, maxDiff, NormIdxL1, buf.data());
  else if constexpr (std::is_same_v<T, Wyq16s>)
    st = wyqiMarkSpeckles_16s_C1IR(img.data(), img.step(), {w, h}, sv, maxSize, maxDiff, NormIdxL1, buf.data());
  else
    st = wyqiMarkSpeckles_32f_C1IR(img.data(), img.step(), {w, h}, sv, maxSize, maxDiff, NormIdxL1, buf.data());
  ASSERT_EQ(st, StatusOk);
  EXPECT_TRUE(img.intact());
  EXPECT_TRUE(buf.intact());
  for (int i = 0; i < w * h; ++i) {
    const T want = comp[i] != 0 && sizes[comp[i]] <= maxSize ? sv : in[i];
    // Comparing bytes lets an expected NaN match the same NaN in the image, which == would reject.
    ASSERT_EQ(std::memcmp(&img.row(i / w)[i % w], &want, sizeof(T)), 0) << w << "x" << h << " at " << i;
  }
}

template <class T>
void speckleSweep(uint64_t seed, T sv, std::initializer_list<T> diffs) {
  Rng rng(seed);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{8, 1}, std::pair{23, 19}, std::pair{70, 6}}) {
    std::vector<T> in(w * h);
    // One pixel in ten is the speckle value; the rest are drawn from -6, -3, 0, 3, 6 and 9,
    // wrapped for unsigned types, so -6 becomes 250 in 8 bits. With a step of 3 between values, a
    // difference of 0 joins equal pixels only and 3 also joins neighbouring values.
    for (auto& v : in) v = rng.below(10) == 0 ? sv : static_cast<T>(static_cast<int>(rng.below(6)) * 3 - 6);
    for (T d : diffs)
      for (int maxSize : {-1, 0, 1, 3, 12}) speckleCase<T>(in, w, h, sv, maxSize, d);
  }
}

TEST(MarkSpeckles, RandomImagesMatchTheReference) {
  speckleSweep<Wyq8u>(1, 0, {0, 3, 255});
  speckleSweep<Wyq16u>(2, 65535, {0, 3, 9});
  speckleSweep<Wyq16s>(3, -32768, {-1, 0, 3});
  speckleSweep<Wyq32f>(4, 100.0f, {0.0f, 3.0f});
  // NaN pixels never join and form regions of one; a NaN speckle value equals no pixel.
  Rng rng(5);
  const int w = 17, h = 11;
  std::vector<Wyq32f> in(w * h);
  for (auto& v : in) v = rng.below(6) == 0 ? NAN : static_cast<float>(rng.below(3));
  speckleCase<Wyq32f>(in, w, h, 1.0f, 2, 1.0f);
  speckleCase<Wyq32f>(in, w, h, NAN, 2, 1.0f);
}

// The rows are scanned in masks of 64 pixels built from vector compares: every width up to two masks and a
// tail, the image and the buffer (of exactly the queried size) flush against a no-access page after their
// end and before their start, against the components of the reference.
template <class T>
void speckleWidths(uint64_t seed, T sv, T maxDiff) {
  Rng rng(seed);
  GuardedArena imgArena, bufArena;
  const ElemType et = std::is_same_v<T, Wyq8u> ? 1 : std::is_same_v<T, Wyq16u> ? 5 : std::is_same_v<T, Wyq16s> ? 7 : 13;
  for (int w = 1; w <= 2 * 64 + 3; ++w)
    for (Guard side : {Guard::After, Guard::Before}) {
      const int h = 3;
      std::vector<T> in(static_cast<size_t>(w) * h);
      // The values are 1, 3, 5 and 7, so with the difference of 2 used by the callers 1 joins 3
      // but not 5. Regions can still chain from 1 to 7 through the values between.
      for (auto& v : in) v = rng.below(4) == 0 ? sv : static_cast<T>(static_cast<int>(rng.below(4)) * 2 + 1);
      int count = 0;
      const std::vector<int> comp = components(
          w, h, false,
          [&](int a, int b) {
            if (in[a] == sv || in[b] == sv) return false;
            return a == b || near(double(in[a]), double(in[b]), double(maxDiff));
          },
          &count);
      std::vector<int> sizes(count + 1, 0);
      for (int c : comp) ++sizes[c];
      int32_t size = 0;
      ASSERT_EQ(wyqiMarkSpecklesGetBufferSize({w, h}, et, 1, &size), StatusOk);
      // The rows are packed without gaps, so the step passed below is just the width times the
      // pixel size.
      T* img = imgArena.place(in, side);
      Wyq8u* buf = bufArena.roomBytes(size, side);
      guardNote("speckles %dx%d side %d", w, h, static_cast<int>(side));
      StatusCode st;
      if constexpr (std::is_same_v<T, Wyq8u>)
        st = wyqiMarkSpeckles_8u_C1IR(img, w, {w, h}, sv, 3, maxDiff, NormIdxL1, buf);
      else if constexpr (std::is_same_v<T, Wyq16s>)
        st = wyqiMarkSpeckles_16s_C1IR(img, 2 * w, {w, h}, sv, 3, maxDiff, NormIdxL1, buf);
      else
        st = wyqiMarkSpeckles_32f_C1IR(img, 4 * w, {w, h}, sv, 3, maxDiff, NormIdxL1, buf);
      ASSERT_EQ(st, StatusOk);
      for (int i = 0; i < w * h; ++i) {
        const T want = comp[i] != 0 && sizes[comp[i]] <= 3 ? sv : in[i];
        ASSERT_EQ(std::memcmp(&img[i], &want, sizeof(T)), 0) << w << " wide, at " << i;
      }
    }
}

TEST(MarkSpeckles, EveryWidthAgainstGuardPages) {
  speckleWidths<Wyq8u>(6, 0, 2);
  speckleWidths<Wyq16s>(7, -32768, 2);
  speckleWidths<Wyq32f>(8, 100.0f, 2.0f);
}

// The smallest images leave the least slack for the buffer's alignment: every offset of a buffer of
// exactly the queried size stays inside it.
TEST(MarkSpeckles, TinyImagesAtEveryBufferOffset) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{3, 1}})
    for (size_t off = 0; off < 64; ++off) {
      int32_t size = 0;
      ASSERT_EQ(wyqiMarkSpecklesGetBufferSize({w, h}, 1, 1, &size), StatusOk);
      SentinelBuffer<Wyq8u> buf(size, off);
      std::vector<Wyq8u> img(static_cast<size_t>(w) * h, 7);
      ASSERT_EQ(wyqiMarkSpeckles_8u_C1IR(img.data(), w, {w, h}, 0, 1, 0, NormIdxL1, buf.data()), StatusOk);
      EXPECT_TRUE(buf.intact()) << w << "x" << h << " at offset " << off;
      // All pixels are 7 and form one region of w * h pixels. With a limit of 1 only the 1 x 1
      // image is small enough to be marked with 0; the others stay as they were.
      EXPECT_EQ(img, std::vector<Wyq8u>(img.size(), w * h == 1 ? 0 : 7));
    }
}

TEST(MarkSpeckles, ChecksAndQuery) {
  Wyq8u img[4] = {};
  Wyq8u buf[200];
  EXPECT_EQ(wyqiMarkSpeckles_8u_C1IR(nullptr, 2, {2, 2}, 0, 1, 0, 1, buf), ErrNullPointer);
  EXPECT_EQ(wyqiMarkSpeckles_8u_C1IR(img, 2, {2, 2}, 0, 1, 0, 1, nullptr), ErrNullPointer);
  // Norm 0 is invalid here too, so this shows that the size is checked before the norm.
  EXPECT_EQ(wyqiMarkSpeckles_8u_C1IR(img, 2, {2, 0}, 0, 1, 0, 0, buf), ErrSize);
  for (int norm : {0, 2}) EXPECT_EQ(wyqiMarkSpeckles_16s_C1IR(reinterpret_cast<Wyq16s*>(img), 4, {1, 2}, 0, 1, 0,
                                                               norm, buf), ErrNorm);
  int32_t n = 0;
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({10, 3}, 13, 1, &n), StatusOk);
  // The buffer takes 13 bytes per pixel plus 64, here 454. The 13 passed in the query is the data
  // type code, not this factor.
  EXPECT_EQ(n, 13 * 30 + 64);
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({1, 1}, 1, 1, nullptr), ErrNullPointer);
  // The next three calls remove one error at a time: the size is reported before the type, and the
  // type before the channel count.
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({0, 1}, 9, 3, &n), ErrSize);
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({1, 1}, 9, 3, &n), ErrDataType);
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({1, 1}, 7, 3, &n), ErrChannels);
  EXPECT_EQ(wyqiMarkSpecklesGetBufferSize({20000, 20000}, 7, 1, &n), ErrSizeOverflow);
}

TEST(LabelMarkers, BuildsAgree) {
  Rng rng(13);
  const int W = 53, H = 29;
  std::vector<Wyq8u> src(W * H);
  for (auto& v : src) v = rng.below(2) ? 7 : 0;
  std::vector<Wyq8u> buf(6 * W * H + 32);
  // The output has one element more than the image. The count is written there, at out + W * H, so
  // it is compared along with the labels.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiLabelMarkers_8u32s_C1R", src.size() + 1,
                          [&](decltype(&wyqiLabelMarkers_8u32s_C1R) f, Wyq32s* out) {
                            return f(src.data(), W, out, W * 4, {W, H}, 1, 3, NormIdxInf, out + W * H, buf.data());
                          }));
  std::vector<Wyq16s> sp(W * H);
  for (auto& v : sp) v = static_cast<Wyq16s>(rng.below(5));
  std::vector<Wyq8u> sb(13 * W * H + 64);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiMarkSpeckles_16s_C1IR", sp.size(),
                          [&](decltype(&wyqiMarkSpeckles_16s_C1IR) f, Wyq16s* out) {
                            // The function works in place, so each call first copies the source
                            // into the output; running on sp itself would change the input of a
                            // later call.
                            std::memcpy(out, sp.data(), sp.size() * 2);
                            // The data lie in 0 to 4, so a speckle value of -1 cannot be mistaken
                            // for an unmarked pixel.
                            return f(out, W * 2, {W, H}, -1, 4, 1, NormIdxL1, sb.data());
                          }));
}

}  // namespace
}  // namespace wyq::test
