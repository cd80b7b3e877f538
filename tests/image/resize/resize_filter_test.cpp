// The prepared resize filter through its exports: the size query and Init checks in order, the block
// untouched on failure, the processing checks (Init's sizes only, the tag), the copy of equal sizes,
// constants kept at every ratio kind, a single column widened, a spec of exactly the queried size and
// a source against guard pages, sizes whose block passes 2^31 - 1 bytes, agreement of every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

ResizeFilterSpec* asSpec(uint8_t* p) { return reinterpret_cast<ResizeFilterSpec*>(p); }

std::vector<uint8_t> initSpec(Size2D src, Size2D dst, int kind) {
  int32_t size = 0;
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R(src, dst, kind, &size), StatusOk);
  std::vector<uint8_t> block(size);
  EXPECT_EQ(wyqiResizeFilterInit_8u_C1R(asSpec(block.data()), src, dst, kind), StatusOk);
  return block;
}

TEST(ResizeFilter, QueryAndInitChecks) {
  int32_t size = -1;
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 8}, FilterHannSinc, &size), StatusOk);
  EXPECT_EQ(size, 2936);
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 8}, FilterLanczos3, &size), StatusOk);
  EXPECT_EQ(size, 2936);
  size = -1;
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({0, 4}, {8, 8}, 2, nullptr), ErrSize);
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 0}, 2, nullptr), ErrSize);
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 8}, 2, nullptr), ErrMode);
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 8}, -1, &size), ErrMode);
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({4, 4}, {8, 8}, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(size, -1);
  // The block's size passes 2^31 - 1 bytes: rejected by the query and by Init, before anything is written.
  EXPECT_EQ(wyqiResizeFilterGetSize_8u_C1R({60000, 60000}, {60000, 60000}, 0, &size), ErrSizeOverflow);
  EXPECT_EQ(size, -1);
  std::vector<uint8_t> block(4096, 0x77);
  EXPECT_EQ(wyqiResizeFilterInit_8u_C1R(asSpec(block.data()), {60000, 60000}, {60000, 60000}, 0),
            ErrSizeOverflow);
  EXPECT_EQ(wyqiResizeFilterInit_8u_C1R(nullptr, {0, 0}, {0, 0}, 2), ErrNullPointer);
  EXPECT_EQ(wyqiResizeFilterInit_8u_C1R(asSpec(block.data()), {4, 0}, {8, 8}, 2), ErrSize);
  EXPECT_EQ(wyqiResizeFilterInit_8u_C1R(asSpec(block.data()), {4, 4}, {8, 8}, 2), ErrMode);
  for (uint8_t v : block) ASSERT_EQ(v, 0x77);
}

TEST(ResizeFilter, ProcessingChecks) {
  std::vector<uint8_t> spec = initSpec({10, 8}, {7, 5}, FilterLanczos3);
  std::vector<uint8_t> src(12 * 10, 9);
  SentinelImage<uint8_t> dst(9, 7);
  const int ds = dst.step();
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 0, {10, 8}, nullptr, ds, {7, 5}, asSpec(spec.data())),
            ErrNullPointer);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(nullptr, 12, {10, 8}, dst.data(), ds, {7, 5}, asSpec(spec.data())),
            ErrNullPointer);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, {10, 8}, dst.data(), ds, {7, 5}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 0, {0, 8}, dst.data(), ds, {7, 5}, asSpec(spec.data())), ErrStep);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, {0, 8}, dst.data(), 0, {7, 5}, asSpec(spec.data())), ErrSize);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, {10, 8}, dst.data(), 0, {0, 5}, asSpec(spec.data())), ErrStep);
  EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, {10, 8}, dst.data(), ds, {7, 0}, asSpec(spec.data())), ErrSize);
  // Sizes other than Init's: the tables and work area do not fit them; nothing is written.
  const Size2D srcs[] = {{11, 8}, {9, 8}, {10, 9}, {10, 7}, {10, 8}, {10, 8}, {10, 8}, {10, 8}};
  const Size2D dsts[] = {{7, 5}, {7, 5}, {7, 5}, {7, 5}, {8, 5}, {6, 5}, {7, 6}, {7, 4}};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, srcs[k], dst.data(), ds, dsts[k], asSpec(spec.data())),
              ErrSize)
        << k;
  EXPECT_TRUE(dst.intact());
  // An overwritten tag, even where the ratios are 1.
  std::vector<uint8_t> same = initSpec({10, 8}, {10, 8}, FilterHannSinc);
  for (std::vector<uint8_t>* s : {&spec, &same}) {
    std::vector<uint8_t> broken = *s;
    const size_t tagAt = sizeof(void*) == 8 ? 144 : 104;
    broken[tagAt] ^= 0x10;
    EXPECT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 12, {10, 8}, dst.data(), ds, {10, 8}, asSpec(broken.data())),
              ErrSpecMismatch);
  }
  EXPECT_TRUE(dst.intact());
}

TEST(ResizeFilter, EqualSizesCopyAndConstantsStay) {
  std::mt19937 rng(7);
  {
    std::vector<uint8_t> spec = initSpec({13, 6}, {13, 6}, FilterHannSinc);
    std::vector<uint8_t> src(20 * 6);
    for (auto& v : src) v = static_cast<uint8_t>(rng());
    SentinelImage<uint8_t> dst(13, 6);
    ASSERT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 20, {13, 6}, dst.data(), dst.step(), {13, 6}, asSpec(spec.data())),
              StatusOk);
    for (int y = 0; y < 6; ++y) EXPECT_EQ(std::memcmp(dst.row(y), &src[y * 20], 13), 0);
    EXPECT_TRUE(dst.intact());
  }
  const Size2D sizes[][2] = {{{40, 30}, {20, 15}}, {{14, 9}, {7, 20}}, {{6, 5}, {7, 5}}, {{9, 100}, {9, 50}},
                             {{31, 7}, {64, 3}},   {{50, 20}, {10, 4}}, {{37, 11}, {36, 12}}};
  for (int kind : {0, 1})
    for (const auto& sz : sizes)
      for (uint8_t v : {0, 1, 128, 255}) {
        std::vector<uint8_t> spec = initSpec(sz[0], sz[1], kind);
        std::vector<uint8_t> src(static_cast<size_t>(sz[0].width + 5) * sz[0].height, v);
        SentinelImage<uint8_t> dst(sz[1].width, sz[1].height);
        ASSERT_EQ(wyqiResizeFilter_8u_C1R(src.data(), sz[0].width + 5, sz[0], dst.data(), dst.step(), sz[1],
                                          asSpec(spec.data())),
                  StatusOk);
        for (int y = 0; y < sz[1].height; ++y)
          for (int x = 0; x < sz[1].width; ++x) ASSERT_EQ(dst.row(y)[x], v) << kind << " " << x << "," << y;
        EXPECT_TRUE(dst.intact());
      }
}

// One column widened to three: the border copy repeats it, so every pixel is its row's pixel.
TEST(ResizeFilter, SingleColumnWidened) {
  for (int kind : {0, 1}) {
    std::vector<uint8_t> spec = initSpec({1, 5}, {3, 5}, kind);
    const uint8_t src[5] = {0, 255, 17, 200, 3};
    uint8_t dst[15];
    ASSERT_EQ(wyqiResizeFilter_8u_C1R(src, 1, {1, 5}, dst, 3, {3, 5}, asSpec(spec.data())), StatusOk);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(dst[y * 3 + x], src[y]);
  }
}

// The spec of exactly the queried size ends at a guard page (and at an odd address), the source's last
// byte too.
TEST(ResizeFilter, ExactBlockAndSourceAgainstGuardPages) {
  const Size2D cases[][2] = {{{40, 30}, {20, 15}}, {{17, 9}, {35, 21}}, {{64, 64}, {128, 128}}, {{23, 40}, {23, 13}},
                             {{30, 11}, {21, 11}}};
  std::mt19937 rng(11);
  for (int kind : {0, 1})
    for (const auto& sz : cases) {
      int32_t size = 0;
      ASSERT_EQ(wyqiResizeFilterGetSize_8u_C1R(sz[0], sz[1], kind, &size), StatusOk);
      GuardedBuffer<uint8_t> block(size + 1, Guard::After);
      ASSERT_EQ(wyqiResizeFilterInit_8u_C1R(asSpec(block.data() + 1), sz[0], sz[1], kind), StatusOk);
      GuardedImage<uint8_t> src(sz[0].width, sz[0].height, sz[0].width + 3, Guard::After);
      for (int y = 0; y < sz[0].height; ++y)
        for (int x = 0; x < sz[0].width; ++x) src.row(y)[x] = static_cast<uint8_t>(rng());
      SentinelImage<uint8_t> dst(sz[1].width, sz[1].height);
      ASSERT_EQ(wyqiResizeFilter_8u_C1R(src.data(), src.step(), sz[0], dst.data(), dst.step(), sz[1],
                                        asSpec(block.data() + 1)),
                StatusOk);
      EXPECT_TRUE(dst.intact());
    }
}

// A 40000 -> 39999 axis (2·S·P past 2^31): the taps stay inside the bordered rows and a constant stays.
TEST(ResizeFilter, WideAxis) {
  std::vector<uint8_t> spec = initSpec({40000, 1}, {39999, 1}, FilterHannSinc);
  GuardedImage<uint8_t> src(40000, 1, 40000, Guard::After);
  std::memset(src.data(), 77, 40000);
  std::vector<uint8_t> dst(39999);
  ASSERT_EQ(wyqiResizeFilter_8u_C1R(src.data(), 40000, {40000, 1}, dst.data(), 39999, {39999, 1},
                                    asSpec(spec.data())),
            StatusOk);
  for (uint8_t v : dst) ASSERT_EQ(v, 77);
}

TEST(ResizeFilter, BuildsAgree) {
  std::mt19937 rng(5);
  std::vector<uint8_t> in(70 * 50);
  for (auto& v : in) v = static_cast<uint8_t>(rng());
  const Size2D cases[][2] = {{{70, 50}, {35, 25}}, {{33, 17}, {50, 29}}, {{48, 50}, {36, 50}}};
  for (int kind : {0, 1})
    for (const auto& sz : cases) {
      std::vector<uint8_t> spec = initSpec(sz[0], sz[1], kind);
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeFilter_8u_C1R",
                              static_cast<size_t>(sz[1].width) * sz[1].height,
                              [&](decltype(&wyqiResizeFilter_8u_C1R) f, Wyq8u* out) {
                                return f(in.data(), 70, sz[0], out, sz[1].width, sz[1], asSpec(spec.data()));
                              }));
    }
}

}  // namespace
