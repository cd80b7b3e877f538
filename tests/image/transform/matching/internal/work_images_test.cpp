// Zero-padded work images: after a dirty start every cell holds the converted sample that lands on it or
// +0.0, for every source type and channel count (the fourth channel converted too); the shift form reads
// nothing beyond the clipped block (sources against a guard page) and with shift (0, 0) equals the corner
// form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/transform/matching/work_images.h"
#include "support/buffers.h"
#include "support/random.h"

namespace {

using namespace wyq::WYQ_CODE::image::matching;
using namespace wyq::test;

template <class T>
using Corner = void (*)(const T*, int32_t, int32_t, int32_t, Wyq32f*, int32_t, int32_t);
template <class T>
using Shifted = void (*)(const T*, int32_t, int32_t, int32_t, Wyq32f*, int32_t, int32_t, int32_t, int32_t);

uint32_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// The expected work image: sample (x - sx, y - sy) of the block where it lands, +0 elsewhere.
template <class T>
std::vector<float> expected(const std::vector<T>& src, int srcElems, int K, int w, int h, int dw, int dh, int sx, int sy) {
  std::vector<float> e(static_cast<size_t>(dw) * K * dh, 0.0f);
  for (int y = 0; y < h && y + sy < dh; ++y)
    for (int x = 0; x < w && x + sx < dw; ++x)
      for (int c = 0; c < K; ++c)
        e[(static_cast<size_t>(y + sy) * dw + x + sx) * K + c] = static_cast<float>(src[static_cast<size_t>(y) * srcElems + x * K + c]);
  return e;
}

template <class T>
void checkCorner(Corner<T> fn, int K, uint64_t seed) {
  struct Case {
    int w, h, dw, dh;
  };
  const Case cases[] = {{1, 1, 1, 1}, {3, 2, 8, 4}, {8, 4, 8, 4}, {8, 2, 8, 4}, {5, 4, 8, 4}, {17, 9, 32, 16}, {70, 3, 133, 5}};
  for (const Case& c : cases) {
    const int srcElems = c.w * K + 3;
    std::vector<T> src(static_cast<size_t>(srcElems) * c.h);
    fillRandom(src.data(), src.size(), seed++);
    std::vector<float> dst(static_cast<size_t>(c.dw) * K * c.dh);
    fillRandom(dst.data(), dst.size(), seed++, 0.2);  // a dirty start, NaNs included
    fn(src.data(), srcElems * static_cast<int>(sizeof(T)), c.w, c.h, dst.data(), c.dw, c.dh);
    const std::vector<float> want = expected(src, srcElems, K, c.w, c.h, c.dw, c.dh, 0, 0);
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(bits(dst[i]), bits(want[i])) << c.w << "x" << c.h << " in " << c.dw << "x" << c.dh << " at " << i;
  }
}

TEST(WorkImages, CornerFormsEveryTypeAndLayout) {
  checkCorner<Wyq8u>(owniClipRectZeroTail_8u32f_C1R, 1, 1);
  checkCorner<Wyq8u>(owniClipRectZeroTail_8u32f_C3R, 3, 2);
  checkCorner<Wyq8u>(owniClipRectZeroTail_8u32f_C4R, 4, 3);
  checkCorner<Wyq16u>(owniClipRectZeroTail_16u32f_C1R, 1, 4);
  checkCorner<Wyq16s>(owniClipRectZeroTail_16s32f_C1R, 1, 5);
  checkCorner<Wyq16s>(owniClipRectZeroTail_16s32f_C3R, 3, 6);
  checkCorner<Wyq16s>(owniClipRectZeroTail_16s32f_C4R, 4, 7);
  checkCorner<Wyq32f>(owniClipRectZeroTail_32f_C1R, 1, 8);
  checkCorner<Wyq32f>(owniClipRectZeroTail_32f_C3R, 3, 9);
  checkCorner<Wyq32f>(owniClipRectZeroTail_32f_C4R, 4, 10);
}

template <class T>
void checkShifted(Shifted<T> fn, Corner<T> corner, uint64_t seed) {
  struct Case {
    int w, h, dw, dh, sx, sy;
  };
  const Case cases[] = {{1, 1, 1, 1, 0, 0},   {3, 2, 8, 4, 0, 0},  {3, 2, 8, 4, 2, 1},   {8, 4, 8, 4, 5, 3},
                        {20, 9, 16, 8, 3, 2}, {5, 5, 16, 8, 11, 0}, {40, 3, 64, 9, 30, 7}, {2, 12, 4, 8, 0, 4}};
  for (const Case& c : cases) {
    // Only the clipped block is readable: the source ends at the guard page after its last read sample.
    const int cw = std::min(c.w, c.dw - c.sx), ch = std::min(c.h, c.dh - c.sy);
    const int stepElems = c.w + 5;
    GuardedImage<T> src(cw, ch, stepElems * static_cast<int>(sizeof(T)), Guard::After);
    std::vector<T> dense(static_cast<size_t>(stepElems) * ch);
    fillRandom(dense.data(), dense.size(), seed++);
    for (int y = 0; y < ch; ++y) std::memcpy(src.row(y), &dense[static_cast<size_t>(y) * stepElems], cw * sizeof(T));
    std::vector<float> dst(static_cast<size_t>(c.dw) * c.dh);
    fillRandom(dst.data(), dst.size(), seed++, 0.2);
    fn(src.data(), src.step(), c.w, c.h, dst.data(), c.dw, c.dh, c.sx, c.sy);
    const std::vector<float> want = expected(dense, stepElems, 1, cw, ch, c.dw, c.dh, c.sx, c.sy);
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(bits(dst[i]), bits(want[i])) << c.w << "x" << c.h << " at " << c.sx << "," << c.sy << " cell " << i;
    if (c.sx == 0 && c.sy == 0 && c.w <= c.dw && c.h <= c.dh) {
      std::vector<float> other(dst.size(), -1.0f);
      corner(src.data(), src.step(), c.w, c.h, other.data(), c.dw, c.dh);
      EXPECT_EQ(std::memcmp(other.data(), dst.data(), 4 * dst.size()), 0);
    }
  }
}

TEST(WorkImages, ShiftedFormsClipAndReadOnlyTheBlock) {
  checkShifted<Wyq8u>(owniShiftClipRectZeroTail_8u32f_C1R, owniClipRectZeroTail_8u32f_C1R, 1);
  checkShifted<Wyq16u>(owniShiftClipRectZeroTail_16u32f_C1R, owniClipRectZeroTail_16u32f_C1R, 2);
  checkShifted<Wyq32f>(owniShiftClipRectZeroTail_32f_C1R, owniClipRectZeroTail_32f_C1R, 3);
}

}  // namespace
