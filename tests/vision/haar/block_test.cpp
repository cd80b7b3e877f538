// The classifier block: feature order and header words, sizes, the tilted geometries and mark, the
// window-size query and the checks in order.
#include <gtest/gtest.h>

#include "vision/haar/haar_support.h"

namespace wyq::test::haar {
namespace {

// Checks how a Haar classifier block is laid out, refused and altered by reading its raw bytes
// through HeaderView and FeatureView. A Stage first fills the caller's arrays; init then sizes the
// buffer and runs the initialiser through call, so the header and features can be read only after
// init. Tests that need exact geometry replace the rectangles between those two steps and keep
// their number, because the counts stay as constructed. Tests of refused or empty operations copy
// the whole buffer beforehand and compare it afterwards.
TEST(HaarBlock, FeatureOrderAndWords) {
  Stage<float> s({3, 2, 4, 2}, 24, 1, true, 1.0f, 1.0f);
  ASSERT_EQ(s.init(), StatusOk);
  HeaderView& h = s.header();
  EXPECT_EQ(h.featureCount, 4);
  EXPECT_EQ(h.rectCount, 11);
  EXPECT_EQ(h.features, s.mem.data() + 8 + sizeof(HeaderView));
  EXPECT_EQ(h.marks, 0);
  EXPECT_EQ(h.w8, 2);   // count2
  EXPECT_EQ(h.w9, 3);   // count23
  EXPECT_EQ(h.w10, 11); // rectTotal
  EXPECT_EQ(h.w11, 1);  // every first weight -1.0
  auto* f = static_cast<FeatureView<float>*>(h.features);
  // The index holds the caller's feature number shifted left by 8. With counts 3, 2, 4, 2 the
  // two-rectangle features 1 and 3 come first (256, 768), then feature 0, then feature 2 (512).
  const int32_t idx[4] = {256, 768, 0, 512}, n[4] = {2, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f[k].index, idx[k]);
    EXPECT_EQ(f[k].n, n[k]);
    const int c = idx[k] >> 8;
    EXPECT_EQ(f[k].threshold, s.thr[c]);
    EXPECT_EQ(f[k].lower, s.lo[c]);
    EXPECT_EQ(f[k].upper, s.hi[c]);
    // Rectangles lie in one flat caller array, so firsts() gives 0, 3, 5, 9 here and feature 2
    // starts at rectangle 5.
    const Rect2D& r = s.rects[s.firsts()[c]];
    const int32_t want[8] = {r.x + r.width, r.y + r.height, r.x, r.y + r.height, r.x + r.width, r.y, r.x, r.y};
    EXPECT_EQ(std::memcmp(f[k].rects[0].c, want, sizeof want), 0) << k;
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f[0].rects), reinterpret_cast<uintptr_t>(f + 4));
  // The work area starts at a 64-byte boundary at or after the last of the 11 rectangle records,
  // with less than 64 bytes of padding between.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(h.work) % 64, 0u);
  EXPECT_GE(reinterpret_cast<uint8_t*>(h.work), reinterpret_cast<uint8_t*>(f[0].rects + 11));
  EXPECT_LT(reinterpret_cast<uint8_t*>(h.work), reinterpret_cast<uint8_t*>(f[0].rects + 11) + 64);

  // The 32s block keeps rectTotal, count2, count23 in words 8, 9, 10.
  Stage<int32_t> i({3, 2, 4, 2}, 24, 1, false, 1, 1);
  ASSERT_EQ(i.init(), StatusOk);
  EXPECT_EQ(i.header().w8, 11);
  EXPECT_EQ(i.header().w9, 2);
  EXPECT_EQ(i.header().w10, 3);
}

TEST(HaarBlock, FirstWeightFlag) {
  Stage<float> s({2, 3, 2}, 20, 2, true, 1.0f, 1.0f);
  ASSERT_EQ(s.init(), StatusOk);
  EXPECT_EQ(s.header().w11, 1);
  // With counts 2, 3, 2 this is weight 2, the first of feature 1. One first weight other than -1
  // is enough to clear the flag when the same block is initialised again.
  s.weights[s.firsts()[1]] = -1.5f;
  ASSERT_EQ(s.call(false), StatusOk);
  EXPECT_EQ(s.header().w11, 0);
}

TEST(HaarBlock, SizesAndCheckOrder) {
  const int32_t two[2] = {2, 2}, holed[2] = {2, 0};
  int32_t size = -1;
  if (sizeof(void*) == 4) {
    ASSERT_EQ(wyqiHaarClassifierGetSize(13, {1, 1}, two, 2, &size), StatusOk);
    EXPECT_EQ(size, 812);
    ASSERT_EQ(wyqiHaarClassifierGetSize(11, {1, 1}, two, 2, &size), StatusOk);
    EXPECT_EQ(size, 372);
  } else {
    // The natural x86-64 layout: 64-byte header, 32-byte feature records.
    ASSERT_EQ(wyqiHaarClassifierGetSize(13, {1, 1}, two, 2, &size), StatusOk);
    // Two features of two rectangles each give the factors 2 and 4: 840 bytes here, and 400 for
    // type 11 below.
    EXPECT_EQ(size, 64 + 44 * 2 + 60 * 4 + 448);
    ASSERT_EQ(wyqiHaarClassifierGetSize(11, {1, 1}, two, 2, &size), StatusOk);
    EXPECT_EQ(size, 64 + 32 * 2 + 52 * 4 + 64);
  }
  EXPECT_EQ(wyqiHaarClassifierGetSize(12, {1, 1}, two, 2, &size), ErrDataType);
  // Both the type and the second count are bad; ErrSize shows that the counts are checked before
  // the type.
  EXPECT_EQ(wyqiHaarClassifierGetSize(12, {1, 1}, holed, 2, &size), ErrSize);
  EXPECT_EQ(wyqiHaarClassifierGetSize(13, {0, 1}, two, 2, &size), ErrSize);
  EXPECT_EQ(wyqiHaarClassifierGetSize(13, {1, 1}, two, 0, &size), ErrSize);
  EXPECT_EQ(wyqiHaarClassifierGetSize(13, {1, 1}, nullptr, 2, &size), ErrNullPointer);
  EXPECT_EQ(wyqiHaarClassifierGetSize(13, {1, 1}, two, 2, nullptr), ErrNullPointer);

  Stage<float> s({2, 2}, 10, 3, false, 1.0f, 1.0f);
  ASSERT_EQ(s.init(), StatusOk);
  auto* b = s.block;
  const Rect2D* r = s.rects.data();
  const float* w = s.weights.data();
  const int32_t* n = s.counts.data();
  EXPECT_EQ(wyqiHaarClassifierInit_32f(nullptr, r, w, w, w, w, n, 2), ErrNullPointer);
  EXPECT_EQ(wyqiHaarClassifierInit_32f(b, r, w, w, w, nullptr, n, 2), ErrNullPointer);
  EXPECT_EQ(wyqiHaarClassifierInit_32f(b, r, w, w, w, w, nullptr, 2), ErrNullPointer);
  EXPECT_EQ(wyqiHaarClassifierInit_32f(b, r, w, w, w, w, n, 0), ErrSize);
  EXPECT_EQ(wyqiHaarClassifierInit_32f(b, r, w, w, w, w, holed, 2), ErrSize);
}

// A bad rectangle anywhere fails the initialisation before anything is written.
TEST(HaarBlock, BadRectanglesLeaveTheBlockUntouched) {
  struct Case { Rect2D r; bool tilted; };
  // The first rectangle is valid upright but not tilted: its left corner falls at column x - h =
  // -2. TiltedGeometry shows that column -1 is still accepted.
  for (const Case& c : {Case{{0, 0, 2, 2}, true}, Case{{-1, 0, 2, 2}, false}, Case{{0, 0, 0, 2}, false},
                        Case{{0, 0, 2, 0}, false}, Case{{0, -1, 2, 2}, true}}) {
    Stage<int32_t> s({2, 3}, 12, 4, false, 1, 1);
    ASSERT_EQ(s.init(), StatusOk);
    s.rects.back() = c.r;  // the last rectangle of the last feature
    // The copy also covers the 8 bytes ahead of the block and the spare bytes after it, so a write
    // outside the block would show too.
    const std::vector<uint8_t> before = s.mem;
    EXPECT_EQ(s.call(c.tilted), ErrBadArgument);
    EXPECT_EQ(s.mem, before);
  }
}

TEST(HaarBlock, TiltedGeometry) {
  Stage<float> s({1}, 8, 5, false, 1.0f, 1.0f);
  s.rects[0] = {1, 0, 2, 2};
  ASSERT_EQ(s.init(true), StatusOk);
  auto* f = static_cast<FeatureView<float>*>(s.header().features);
  // BR (1, 4), BL (-1, 2), TR (3, 2), TL (1, 0).
  const int32_t want[8] = {1, 4, -1, 2, 3, 2, 1, 0};
  EXPECT_EQ(std::memcmp(f[0].rects[0].c, want, sizeof want), 0);
  EXPECT_EQ(f[0].index, 1);
  EXPECT_EQ(s.header().marks & 1, 1);
  EXPECT_EQ(s.header().w8, 0);
  EXPECT_EQ(s.header().w9, 0);
  const Wyq8u m = 1;
  // The tilted initialisation has already set the mark, and a marked block refuses further
  // tilting.
  EXPECT_EQ(wyqiTiltHaarFeatures_32f(&m, 1, s.block), ErrBadArgument);
}

TEST(HaarBlock, TiltingChosenFeatures) {
  Stage<int32_t> s({3, 2}, 16, 6, false, 1, 1);
  s.rects = {{4, 1, 3, 2}, {2, 2, 1, 1}, {5, 5, 2, 3}, {6, 0, 4, 5}, {3, 3, 2, 2}};
  ASSERT_EQ(s.init(), StatusOk);
  const std::vector<uint8_t> before = s.mem;
  EXPECT_EQ(wyqiTiltHaarFeatures_32s(nullptr, 1, s.block), ErrNullPointer);
  EXPECT_EQ(wyqiTiltHaarFeatures_32s(nullptr, 1, nullptr), ErrNullPointer);
  // Mask bytes for indices no feature carries change nothing but the mark.
  Wyq8u none[2] = {0, 0};
  // With no mask byte set even the mark stays clear, so the block can still be tilted later.
  ASSERT_EQ(wyqiTiltHaarFeatures_32s(none, 1, s.block), StatusOk);
  EXPECT_EQ(s.mem, before);
  {
    Stage<int32_t> t({2, 2, 2}, 16, 6, false, 1, 1);
    ASSERT_EQ(t.init(), StatusOk);
    HeaderView& h = t.header();
    auto* f = static_cast<FeatureView<int32_t>*>(h.features);
    // Mask byte 0 is set but now matches no feature, so the call sets the mark without changing
    // any corners.
    f[0].index = 7 << 8;  // no feature carries index 0 any more
    const std::vector<uint8_t> b2 = t.mem;
    Wyq8u m[3] = {1, 0, 0};
    ASSERT_EQ(wyqiTiltHaarFeatures_32s(m, 0, t.block), StatusOk);
    EXPECT_EQ(h.marks & 1, 1);
    h.marks = 0;  // only the mark changed
    EXPECT_EQ(t.mem, b2);
  }
  // Tilt feature 1 (two rectangles, first in block order) with flag 1 and feature 0 with flag 0.
  Wyq8u m[2] = {0, 1};
  ASSERT_EQ(wyqiTiltHaarFeatures_32s(m, 1, s.block), StatusOk);
  auto* f = static_cast<FeatureView<int32_t>*>(s.header().features);
  // Tilting replaces the chosen feature's index, 256 before the call, with a plain 1, so the
  // caller's number is no longer in it. The other feature keeps its index, which is 0 for feature
  // 0.
  EXPECT_EQ(f[0].index, 1);
  EXPECT_EQ(f[1].index, 0);
  {  // (6, 0, 4, 5): TL (6, 0), TR (10, 4), BL (1, 5), BR (5, 9)
    const int32_t want[8] = {5, 9, 1, 5, 10, 4, 6, 0};
    EXPECT_EQ(std::memcmp(f[0].rects[0].c, want, sizeof want), 0);
  }
  EXPECT_EQ(wyqiTiltHaarFeatures_32s(m, 1, s.block), ErrBadArgument);

  Stage<float> p({3}, 16, 7, false, 1.0f, 1.0f);
  p.rects = {{4, 1, 3, 2}, {2, 2, 1, 1}, {5, 5, 2, 3}};
  ASSERT_EQ(p.init(), StatusOk);
  Wyq8u one = 1;
  // Flag 0 turns the rectangle about its lower left corner (x, y + h), where flag 1 keeps the top
  // left corner in place. The top corner becomes (x + w - h, y - w), here (5, -2), so a negative
  // row is accepted.
  ASSERT_EQ(wyqiTiltHaarFeatures_32f(&one, 0, p.block), StatusOk);
  auto* g = static_cast<FeatureView<float>*>(p.header().features);
  {  // (4, 1, 3, 2) pivoted about (4, 3): BR (4, 3), BL (2, 1), TR (7, 0), TL (5, -2)
    const int32_t want[8] = {4, 3, 2, 1, 7, 0, 5, -2};
    EXPECT_EQ(std::memcmp(g[0].rects[0].c, want, sizeof want), 0);
  }
  EXPECT_EQ(g[0].index, 1);
  EXPECT_EQ(p.header().marks & 1, 1);
}

TEST(HaarBlock, WindowSize) {
  Stage<float> s({2}, 24, 8, false, 1.0f, 1.0f);
  // The two rectangles reach furthest in different directions: the first sets the width (0 + 24)
  // and the second the height (12 + 12). A query that looked at just one of them would return 12
  // for one side.
  s.rects = {{0, 0, 24, 12}, {6, 12, 12, 12}};
  ASSERT_EQ(s.init(), StatusOk);
  Size2D w{-1, -1};
  ASSERT_EQ(wyqiGetHaarClassifierSize_32f(s.block, &w), StatusOk);
  EXPECT_EQ(w.width, 24);
  EXPECT_EQ(w.height, 24);
  EXPECT_EQ(wyqiGetHaarClassifierSize_32f(s.block, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiGetHaarClassifierSize_32s(nullptr, &w), ErrNullPointer);
}

}  // namespace
}  // namespace wyq::test::haar
