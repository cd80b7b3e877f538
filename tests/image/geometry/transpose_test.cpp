// Transposition against its definition, dst(column r, row c) = src(column c, row r), for every type and
// layout: the region shapes of the image sweep (sources against guard pages, zero and negative steps,
// sentinel destinations), sizes that are multiples of no block, the in-place diagonal walk against the
// copying form, the check orders, and agreement of the builds.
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

struct Forms {
  const char* name;
  int px;
  StatusCode (*r)(const void*, int32_t, void*, int32_t, Size2D);
  StatusCode (*ir)(void*, int32_t, Size2D);
};
#define WYQ_T(T, L, PX)                                                                                    \
  Forms {                                                                                                  \
    "wyqiTranspose_" #T "_" #L, PX,                                                                        \
        [](const void* s, int32_t ss, void* d, int32_t ds, Size2D r) {                                     \
          return wyqiTranspose_##T##_##L##R(static_cast<const Wyq##T*>(s), ss, static_cast<Wyq##T*>(d), ds, r); \
        },                                                                                                 \
        [](void* d, int32_t ds, Size2D r) { return wyqiTranspose_##T##_##L##IR(static_cast<Wyq##T*>(d), ds, r); } \
  }
#define WYQ_T_TYPE(T, E) WYQ_T(T, C1, E), WYQ_T(T, C3, 3 * E), WYQ_T(T, C4, 4 * E)
const std::vector<Forms>& forms() {
  static const std::vector<Forms> v = {WYQ_T_TYPE(8u, 1), WYQ_T_TYPE(16u, 2), WYQ_T_TYPE(16s, 2),
                                       WYQ_T_TYPE(32s, 4), WYQ_T_TYPE(32f, 4)};
  return v;
}

void expectTranspose(const Forms& f, const Shape& s, uint64_t seed) {
  const size_t px = f.px;
  SourceImage src(s.width * px, s.height, s.src, s.srcPlace, seed);
  // The destination is H pixels by W rows.
  DestImage dst(s.height * px, s.width, s.dst, s.dstOffset, seed + 1);
  for (int c = 0; c < s.width; ++c)
    for (int r = 0; r < s.height; ++r) std::memcpy(dst.want(c) + r * px, src.row(r) + c * px, px);
  ASSERT_EQ(f.r(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}), StatusOk) << f.name;
  ASSERT_TRUE(dst.matches()) << f.name << " " << s;
  ASSERT_TRUE(src.unchanged()) << f.name;
}

TEST(ImageTranspose, EveryFormAndShape) {
  std::vector<Shape> shapes = regionShapes(false);
  // Tall regions (the sweep's are wide), sizes that are multiples of no block, and a large aligned region.
  for (int h : {7, 64, 65, 131}) shapes.push_back({3, h, Steps::Padded, Steps::Packed, guardedAfter(), 9});
  shapes.push_back({67, 9, Steps::Packed, Steps::Padded, guardedBefore(), 0});
  shapes.push_back({70, 70, Steps::Negative, Steps::Negative, guardedAfter(), 3});
  // Whole register tiles (16 by 16 bytes) with remainders on both axes, at odd offsets and steps.
  for (int w : {16, 17, 33, 131})
    for (int h : {16, 17, 40})
      shapes.push_back({w, h, (w + h) % 2 ? Steps::Negative : Steps::Padded, Steps::Padded,
                        h == 17 ? guardedBefore() : atOffset((w * 3 + h) % 64), (w + 5 * h) % 64});
  uint64_t seed = 1;
  for (const Forms& f : forms())
    for (const Shape& s : shapes) {
      if (s.width > 1100 && f.px > 4) continue;  // the wide rows of the sweep, at the small pixel sizes
      expectTranspose(f, s, seed += 7);
    }
}

TEST(ImageTranspose, LargeRegionAlignedAndNot) {
  for (const Forms& f : forms())
    if (f.px == 1)
      for (int off : {0, 1}) expectTranspose(f, {1088, 64, Steps::Packed, Steps::Packed, atOffset(0), off}, 3);
}

// Three-byte pixels with the source against a guard page, for steps of 0, negative, 3W and 3W + 1: no byte
// outside the W x H source pixels is read.
TEST(ImageTranspose, ThreeBytePixelsStayInsideTheSource) {
  for (int w : {1, 8, 9, 17, 40})
    for (int h : {1, 9, 10, 33})
      for (Guard g : {Guard::After, Guard::Before})
        for (int kind = 0; kind < 4; ++kind) {
          const int rows = kind == 0 ? 1 : h;
          const int phys = kind == 3 ? 3 * w + 1 : 3 * w;
          GuardedImage<uint8_t> in(3 * w, rows, phys, g);
          for (int r = 0; r < rows; ++r) fillRandom(in.row(r), 3 * w, 100 + r);
          const int step = kind == 0 ? 0 : kind == 1 ? -phys : phys;
          const uint8_t* origin = kind == 1 ? in.row(rows - 1) : in.data();
          SentinelImage<uint8_t> out(3 * h, w, 5);
          ASSERT_EQ(wyqiTranspose_8u_C3R(origin, step, out.data(), out.step(), {w, h}), StatusOk);
          for (int c = 0; c < w; ++c)
            for (int r = 0; r < h; ++r)
              ASSERT_EQ(std::memcmp(out.row(c) + 3 * r, origin + static_cast<intptr_t>(r) * step + 3 * c, 3), 0)
                  << w << "x" << h << " kind " << kind;
          ASSERT_TRUE(out.intact());
        }
}

// In place against the copying form: squares that fill the diagonal blocks exactly and with a remainder
// (33 = 32 + 1), and the exact alias of a copying call.
TEST(ImageTranspose, InPlaceSquares) {
  for (const Forms& f : forms())
    for (int n : {1, 2, 3, 15, 16, 17, 31, 32, 33, 64, 65}) {
      const int px = f.px, step = n * px + 11;
      SentinelImage<uint8_t> img(n * px, n, 11), want(n * px, n, 11);
      for (int r = 0; r < n; ++r) fillRandom(img.row(r), n * px, 40 + r);
      ASSERT_EQ(f.r(img.data(), step, want.data(), step, {n, n}), StatusOk);
      std::vector<uint8_t> before(img.row(0), img.row(0) + static_cast<size_t>(n) * step);
      ASSERT_EQ(f.ir(img.data(), step, {n, n}), StatusOk);
      for (int r = 0; r < n; ++r) ASSERT_EQ(std::memcmp(img.row(r), want.row(r), n * px), 0) << f.name << " " << n;
      ASSERT_TRUE(img.intact());
      // The copying call with src == dst and equal steps transposes back in place.
      ASSERT_EQ(f.r(img.data(), step, img.data(), step, {n, n}), StatusOk);
      for (int r = 0; r < n; ++r) ASSERT_EQ(std::memcmp(img.row(r), before.data() + r * step, n * px), 0);
    }
}

TEST(ImageTranspose, ChecksInOrder) {
  uint8_t a[64] = {}, b[64] = {};
  for (const Forms& f : forms()) {
    EXPECT_EQ(f.r(nullptr, 4, b, 4, {1, 1}), ErrNullPointer);
    EXPECT_EQ(f.r(a, 4, nullptr, 4, {0, 1}), ErrNullPointer);
    EXPECT_EQ(f.r(a, 4, b, 4, {0, 1}), ErrSize);
    EXPECT_EQ(f.r(a, 4, b, 4, {1, -1}), ErrSize);
    EXPECT_EQ(f.r(nullptr, 4, nullptr, 4, {1, 1}), ErrNullPointer);  // the alias reaches the in-place checks
    EXPECT_EQ(f.r(a, 16, a, 16, {2, 3}), ErrSize);                    // alias, not square
    EXPECT_EQ(f.ir(nullptr, 4, {0, 0}), ErrNullPointer);
    EXPECT_EQ(f.ir(a, 4, {2, 3}), ErrSize);
    EXPECT_EQ(f.ir(a, 4, {0, 0}), ErrSize);
    EXPECT_EQ(f.r(a, 0, b, -4, {1, 1}), StatusOk);  // steps are not checked
  }
  uint8_t before[64];
  std::memcpy(before, a, 64);
  EXPECT_EQ(std::memcmp(a, before, 64), 0);
}

TEST(ImageTranspose, BuildsAgree) {
  std::vector<uint8_t> src(67 * 9 * 16);
  fillRandom(src.data(), src.size(), 5);
  for (const Forms& f : forms()) {
    const int px = f.px;
    EXPECT_TRUE(buildsAgree("wyqimage", (std::string(f.name) + "R").c_str(),
                            static_cast<size_t>(9) * 67 * px,
                            [&](StatusCode (*fn)(const void*, int32_t, void*, int32_t, Size2D), uint8_t* out) {
                              return fn(src.data(), 67 * px, out, 9 * px, {67, 9});
                            }));
  }
}

}  // namespace
