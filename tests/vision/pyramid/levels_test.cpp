// The level-size rule and the pyramid record: the worked level lists, the tiling of the expansion ranges
// (every size reduces to exactly the d whose range holds it), the check orders, the record's placement at
// every block address modulo 8 inside a block of exactly the reported size, and the running-product scales.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

std::vector<Size2D> levelsOf(Size2D s, float rate) {
  std::vector<Size2D> v{s};
  while (s.width > 1 || s.height > 1) {
    Size2D d{};
    EXPECT_EQ(wyqiGetPyramidDownROI(s, &d, rate), StatusOk);
    s = d;
    v.push_back(s);
  }
  return v;
}

void expectList(Size2D base, float rate, const std::vector<Size2D>& want) {
  const auto got = levelsOf(base, rate);
  ASSERT_EQ(got.size(), want.size() + 1) << base.width << "x" << base.height << " at " << rate;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i + 1].width, want[i].width) << "level " << i + 1;
    EXPECT_EQ(got[i + 1].height, want[i].height) << "level " << i + 1;
  }
}

TEST(PyramidLevels, WorkedLevelLists) {
  expectList({640, 480}, 2.0f, {{320, 240}, {160, 120}, {80, 60}, {40, 30}, {20, 15}, {10, 8}, {5, 4}, {3, 2}, {2, 1}, {1, 1}});
  expectList({100, 3}, 1.5f, {{67, 2}, {45, 1}, {30, 1}, {20, 1}, {14, 1}, {10, 1}, {7, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}});
  std::vector<Size2D> ten;
  for (int i = 9; i >= 1; --i) ten.push_back({i, i});
  expectList({10, 10}, 1.01f, ten);
  expectList({1, 1}, 3.0f, {});
}

TEST(PyramidLevels, UpRanges) {
  struct Case { int d; float rate; int lo, hi; } cases[] = {
      {1, 2.0f, 1, 2}, {2, 2.0f, 3, 4}, {3, 2.0f, 5, 6}, {3, 1.5f, 4, 4}, {1, 10.0f, 1, 10}};
  for (const auto& c : cases) {
    Size2D lo{}, hi{};
    ASSERT_EQ(wyqiGetPyramidUpROI({c.d, c.d + 1}, &lo, &hi, c.rate), StatusOk);
    EXPECT_EQ(lo.width, c.lo) << c.d << " at " << c.rate;
    EXPECT_EQ(hi.width, c.hi) << c.d << " at " << c.rate;
    Size2D lo2{}, hi2{};
    ASSERT_EQ(wyqiGetPyramidUpROI({c.d + 1, 1}, &lo2, &hi2, c.rate), StatusOk);
    EXPECT_EQ(lo.height, lo2.width);
    EXPECT_EQ(hi.height, hi2.width);
  }
}

// DownROI(s) = d exactly when s lies in UpROI(d); consecutive ranges meet without gap.
TEST(PyramidLevels, RangesTileAndReductionInvertsThem) {
  for (float rate : {1.01f, 1.5f, 2.0f, 2.00001f, 3.0f, 7.3f, 10.0f}) {
    int next = 1;  // the smallest size not yet covered by a range
    for (int d = 1; next <= 3000; ++d) {
      Size2D lo{}, hi{};
      ASSERT_EQ(wyqiGetPyramidUpROI({d, 1}, &lo, &hi, rate), StatusOk);
      ASSERT_EQ(lo.width, next) << "gap or overlap before d = " << d << " at " << rate;
      ASSERT_GE(hi.width, lo.width);
      for (int s = lo.width; s <= hi.width && s <= 3000; ++s) {
        Size2D r{};
        ASSERT_EQ(wyqiGetPyramidDownROI({s, 3001 - s}, &r, rate), StatusOk);
        ASSERT_EQ(r.width, d) << "size " << s << " at " << rate;
      }
      next = hi.width + 1;
    }
    // The heights take the same rule: check them against the widths.
    for (int s = 1; s <= 3000; s += 7) {
      Size2D a{}, b{};
      ASSERT_EQ(wyqiGetPyramidDownROI({s, 1}, &a, rate), StatusOk);
      ASSERT_EQ(wyqiGetPyramidDownROI({1, s}, &b, rate), StatusOk);
      ASSERT_EQ(a.width, b.height);
    }
  }
}

TEST(PyramidLevels, CheckOrders) {
  Size2D d{}, e{};
  const float nan = std::nanf("");
  EXPECT_EQ(wyqiGetPyramidDownROI({0, 0}, nullptr, 0.5f), ErrNullPointer);
  EXPECT_EQ(wyqiGetPyramidDownROI({1, 0}, &d, 0.5f), ErrSize);
  EXPECT_EQ(wyqiGetPyramidDownROI({0, 1}, &d, 0.5f), ErrSize);
  for (float r : {1.0f, 0.5f, 10.0001f, -2.0f, nan})
    EXPECT_EQ(wyqiGetPyramidDownROI({4, 4}, &d, r), ErrBadArgument) << r;
  EXPECT_EQ(wyqiGetPyramidDownROI({4, 4}, &d, 10.0f), StatusOk);
  EXPECT_EQ(wyqiGetPyramidUpROI({0, 0}, &d, nullptr, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiGetPyramidUpROI({0, 0}, nullptr, &e, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiGetPyramidUpROI({3, 0}, &d, &e, 1.0f), ErrSize);
  EXPECT_EQ(wyqiGetPyramidUpROI({3, 3}, &d, &e, 1.0f), ErrBadArgument);
  EXPECT_EQ(wyqiGetPyramidUpROI({3, 3}, &d, &e, nan), ErrBadArgument);

  int32_t a = -7, b = -7;
  EXPECT_EQ(wyqiPyramidGetSize(nullptr, &b, 0, {0, 0}, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidGetSize(&a, nullptr, 0, {0, 0}, 1.0f), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidGetSize(&a, &b, 0, {0, 5}, 1.0f), ErrSize);
  EXPECT_EQ(wyqiPyramidGetSize(&a, &b, 0, {5, 5}, 2.0f), ErrBadArgument);
  EXPECT_EQ(wyqiPyramidGetSize(&a, &b, 1, {5, 5}, 1.0f), ErrBadArgument);
  // A work buffer of 8 * max(w, h) above 2^31 - 1 bytes is refused, nothing written.
  EXPECT_EQ(wyqiPyramidGetSize(&a, &b, 1, {268435456, 1}, 2.0f), ErrSizeOverflow);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(wyqiPyramidGetSize(&a, &b, 1, {268435455, 1}, 2.0f), StatusOk);
  EXPECT_EQ(b, 2147483640);

  Pyramid* p = nullptr;
  uint8_t blk[256], buf[64];
  EXPECT_EQ(wyqiPyramidInit(nullptr, 1, {2, 2}, 2.0f, blk, buf), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidInit(&p, 1, {2, 2}, 2.0f, nullptr, buf), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidInit(&p, 1, {2, 2}, 2.0f, blk, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiPyramidInit(&p, 0, {2, 0}, 1.0f, blk, buf), ErrSize);
  EXPECT_EQ(wyqiPyramidInit(&p, 0, {2, 2}, 1.0f, blk, buf), ErrBadArgument);  // rate before level
  EXPECT_EQ(wyqiPyramidInit(&p, 0, {2, 2}, 2.0f, blk, buf), ErrBadArgument);
  EXPECT_EQ(p, nullptr);
}

TEST(PyramidLevels, Sizes) {
  struct Case { Size2D s; int level; float rate; int block, buf; } cases[] = {
      {{1, 1}, 5, 2.0f, 112, 8}, {{640, 480}, 3, 2.0f, 244, 5120}, {{640, 480}, 99, 2.0f, 112 + 440, 5120},
      {{100, 3}, 12, 1.5f, 112 + 44 * 12, 800}};
  for (const auto& c : cases) {
    int32_t a = 0, b = 0;
    ASSERT_EQ(wyqiPyramidGetSize(&a, &b, c.level, c.s, c.rate), StatusOk);
    EXPECT_EQ(a, c.block);
    EXPECT_EQ(b, c.buf);
  }
}

// Reads a field of the record by its byte offset (the record may sit at any address).
template <class T>
T field(const uint8_t* rec, size_t off) {
  T v;
  std::memcpy(&v, rec + off, sizeof v);
  return v;
}

TEST(PyramidRecord, PlacementAtEveryAddressInsideTheReportedBlock) {
  const size_t P = sizeof(void*), R = sizeof(void*) == 4 ? 24 : 48;
  ASSERT_EQ(sizeof(Pyramid), R);
  for (const auto& c : std::vector<std::pair<Size2D, int>>{{{640, 480}, 3}, {{640, 480}, 50}, {{1, 1}, 1}, {{100, 3}, 7}}) {
    int32_t blockSize = 0, bufSize = 0;
    ASSERT_EQ(wyqiPyramidGetSize(&blockSize, &bufSize, c.second, c.first, 2.0f), StatusOk);
    const auto levels = levelsOf(c.first, 2.0f);
    const size_t n = std::min<size_t>(c.second, levels.size() - 1);
    for (size_t mis = 0; mis < 8; ++mis) {
      // The block has exactly the reported size; at offset 0 its end is a guard page, at the others the
      // computed end of the last array is checked against it.
      std::vector<uint8_t> mem(static_cast<size_t>(blockSize) + 16);
      GuardPageBlock g(static_cast<size_t>(blockSize), Guard::After);
      uint8_t* block = mem.data() + ((mis - reinterpret_cast<uintptr_t>(mem.data())) & 7);
      if (((reinterpret_cast<uintptr_t>(g.data())) & 7) == mis) block = g.data();
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) & 7, mis);
      std::memset(block, 0x5A, blockSize);
      std::vector<uint8_t> buf(bufSize, 0xEE);
      Pyramid* pyr = nullptr;
      ASSERT_EQ(wyqiPyramidInit(&pyr, c.second, c.first, 2.0f, block, buf.data()), StatusOk);
      ASSERT_EQ(reinterpret_cast<uint8_t*>(pyr), block);
      const uintptr_t B = (reinterpret_cast<uintptr_t>(block) + 7) & ~uintptr_t(7);
      const uintptr_t sizes = B + R, images = sizes + 16 + 8 * n;
      const uintptr_t scales = ((images + P * n + 7) & ~uintptr_t(7)) + 8, steps = scales + 8 * n + 16;
      EXPECT_EQ(field<uintptr_t>(block, 0), images);
      EXPECT_EQ(field<uintptr_t>(block, P), sizes);
      EXPECT_EQ(field<uintptr_t>(block, 2 * P), scales);
      EXPECT_EQ(field<uintptr_t>(block, 3 * P), steps);
      EXPECT_EQ(field<uintptr_t>(block, 4 * P), uintptr_t(0));
      EXPECT_EQ(field<int32_t>(block, 5 * P), static_cast<int32_t>(n));
      EXPECT_LE(steps + 4 * (n + 1), reinterpret_cast<uintptr_t>(block) + blockSize);
      double s = 1.0;
      for (size_t i = 0; i <= n; ++i) {
        EXPECT_EQ(reinterpret_cast<Size2D*>(sizes)[i].width, levels[i].width);
        EXPECT_EQ(reinterpret_cast<Size2D*>(sizes)[i].height, levels[i].height);
        EXPECT_EQ(reinterpret_cast<double*>(scales)[i], s);
        s *= 1.0 / 2.0;
        EXPECT_EQ(reinterpret_cast<void**>(images)[i], nullptr);
        EXPECT_EQ(reinterpret_cast<int32_t*>(steps)[i], 0);
      }
      // Bytes between the arrays stay as they were.
      EXPECT_EQ(*reinterpret_cast<uint8_t*>(sizes + 8 * (n + 1)), 0x5A);
      EXPECT_EQ(*reinterpret_cast<uint8_t*>(scales + 8 * (n + 1)), 0x5A);
      EXPECT_EQ(*reinterpret_cast<uint8_t*>(steps - 1), 0x5A);
      // The work buffer holds the whole list down to 1x1.
      for (size_t i = 0; i < levels.size(); ++i) {
        Size2D e;
        std::memcpy(&e, buf.data() + 8 * i, 8);
        EXPECT_EQ(e.width, levels[i].width);
        EXPECT_EQ(e.height, levels[i].height);
      }
    }
  }
}

TEST(PyramidRecord, ScalesAreARunningProduct) {
  int32_t blockSize = 0, bufSize = 0;
  ASSERT_EQ(wyqiPyramidGetSize(&blockSize, &bufSize, 20, {3000, 2000}, 3.0f), StatusOk);
  std::vector<uint8_t> blk(blockSize), buf(bufSize);
  Pyramid* p = nullptr;
  ASSERT_EQ(wyqiPyramidInit(&p, 20, {3000, 2000}, 3.0f, blk.data(), buf.data()), StatusOk);
  Pyramid rec;
  std::memcpy(&rec, p, sizeof rec);
  ASSERT_GE(rec.topLevel, 7);
  double s = 1.0;
  const double step = 1.0 / 3.0;
  for (int i = 0; i <= rec.topLevel; ++i) {
    EXPECT_EQ(rec.levelScales[i], s) << i;
    s = s * step;
  }
  // A power computed afresh differs from the product somewhere along the way.
  bool differs = false;
  for (int i = 0; i <= rec.topLevel; ++i) differs |= rec.levelScales[i] != std::pow(3.0, -i);
  EXPECT_TRUE(differs);
}

TEST(PyramidRecord, BuildsAgree) {
  // Only the arrays' contents are compared: the addresses are each call's own block.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiPyramidInit", 16 * 64,
      [](decltype(&wyqiPyramidInit) f, uint8_t* o) {
        std::vector<uint8_t> blk(112 + 44 * 64), buf(8 * 700);
        Pyramid* p = nullptr;
        const StatusCode st = f(&p, 60, {700, 333}, 1.37f, blk.data() + 3, buf.data());
        Pyramid r;
        std::memcpy(&r, blk.data() + 3, sizeof r);
        const size_t n = static_cast<size_t>(r.topLevel + 1);
        std::memcpy(o, r.levelSizes, 8 * n);
        std::memcpy(o + 8 * n, r.levelScales, 8 * n);
        return st;
      }));
}

}  // namespace
}  // namespace wyq::test
