// Channel duplication against the definition (every channel of destination pixel x is source byte x, the
// fourth channel too) over every region shape; checks; builds agree.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

using DupFn = StatusCode (*)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D);

TEST(ImageDup, EveryShape) {
  uint64_t seed = 2;
  for (int n : {3, 4}) {
    const DupFn fn = n == 3 ? wyqiDup_8u_C1C3R : wyqiDup_8u_C1C4R;
    for (const Shape& s : regionShapes()) {
      // The running seed gives each source and destination image its own contents, for both
      // channel counts. Only the pixel width counts channels: the source row is width bytes, the
      // destination row width * n.
      SourceImage src(s.width, s.height, s.src, s.srcPlace, seed++);
      DestImage dst(static_cast<size_t>(s.width) * n, s.height, s.dst, s.dstOffset, seed++);
      // One memset per pixel spreads a single source byte over n bytes. With n = 4 and x = 5,
      // source byte 5 fills bytes 20 to 23 of the row.
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) std::memset(dst.want(y) + x * n, src.row(y)[x], n);
      ASSERT_EQ(fn(src.origin(), src.step(), dst.origin(), dst.step(), {s.width, s.height}), StatusOk);
      ASSERT_TRUE(dst.matches()) << "C1C" << n << " " << s;
    }
    Wyq8u b[8];
    std::memset(b, 0x5A, sizeof b);
    // The size {0, 0} is invalid as well, so getting the pointer error shows that pointers are
    // checked before the size.
    EXPECT_EQ(fn(nullptr, 1, b, 4, {0, 0}), ErrNullPointer);
    EXPECT_EQ(fn(b, 1, nullptr, 4, {1, 1}), ErrNullPointer);
    EXPECT_EQ(fn(b, 1, b + 4, 4, {0, 1}), ErrSize);
    EXPECT_EQ(fn(b, 1, b + 4, 4, {1, 0}), ErrSize);
    // The rejected calls must leave the buffer as it was filled.
    for (Wyq8u x : b) ASSERT_EQ(x, 0x5A);
  }
}

TEST(ImageDup, BuildsAgree) {
  // An odd width of 131 leaves a remainder after blocks of any even pixel count; rows are packed,
  // with steps w and w * n.
  const int w = 131, h = 3;
  std::vector<Wyq8u> src(w * h);
  fillRandom(src.data(), src.size(), 12);
  for (int n : {3, 4})
    EXPECT_TRUE(buildsAgree("wyqimage", n == 3 ? "wyqiDup_8u_C1C3R" : "wyqiDup_8u_C1C4R", size_t(w) * n * h,
                            [&](DupFn fn, Wyq8u* out) { return fn(src.data(), w, out, w * n, {w, h}); }));
}

}  // namespace
