// Nearest resize: the index tables against the exact rule (also where a double product loses its bias),
// whole images and tiles of every type and layout against a reference copy, negative steps, NaN and -0
// moved bit for bit, the work buffer inside its reported size, the tile checks in order, and agreement of
// every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "image/resize/resize_ref.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::resize;

namespace {

std::vector<uint8_t> nearestSpec(Size2D src, Size2D dst, bool longForm = false) {
  int32_t size = 0, init = 0;
  EXPECT_EQ(wyqiResizeGetSize_8u(src, dst, ResizeNearest, 0, &size, &init), StatusOk);
  std::vector<uint8_t> s(size);
  if (longForm)
    EXPECT_EQ(wyqiResizeNearestInit_L({src.width, src.height}, {dst.width, dst.height}, Elem16s,
                                      reinterpret_cast<ResizeSpec*>(s.data())),
              StatusOk);
  else
    EXPECT_EQ(wyqiResizeNearestInit_16u(src, dst, reinterpret_cast<ResizeSpec*>(s.data())), StatusOk);
  return s;
}

TEST(ResizeNearest, IndexTablesFollowTheExactRule) {
  for (int src = 1; src <= 40; ++src)
    for (int dst = 1; dst <= 40; ++dst) {
      std::vector<uint8_t> s = nearestSpec({src, 3}, {dst, 2});
      const int32_t* cols = table(s.data(), kAxisX);
      const double q = static_cast<double>(src) / dst;
      for (int i = 0; i < dst; ++i) {
        ASSERT_EQ(cols[i], nearestRef(i, src, dst)) << src << " -> " << dst << " at " << i;
        // Where the double form has the precision, it gives the same entry.
        ASSERT_EQ(cols[i], static_cast<int32_t>((i + 0.5) * q - 1e-10));
      }
    }
  // The rows table, directly after the header, with its own lengths.
  std::vector<uint8_t> s = nearestSpec({3, 8}, {5, 2});
  EXPECT_EQ(reinterpret_cast<uintptr_t>(table(s.data(), kAxisY)),
            reinterpret_cast<uintptr_t>(headerOf(s.data())) + kHeaderBytes);
  EXPECT_EQ(table(s.data(), kAxisY)[0], 1);  // 4:1 → 4i + 1
  EXPECT_EQ(table(s.data(), kAxisY)[1], 5);
  // One destination pixel: the lower middle one.
  for (int src : {1, 2, 3, 4, 7, 100, 101}) {
    std::vector<uint8_t> t = nearestSpec({src, 1}, {1, 1});
    EXPECT_EQ(table(t.data(), kAxisX)[0], src % 2 ? (src - 1) / 2 : src / 2 - 1) << src;
  }
}

// Past 2^20 a double (i + 0.5) * r - 1e-10 no longer carries the bias: 2:1 would take the upper pixel of
// each pair. The tables stay exact there.
TEST(ResizeNearest, LongAxesKeepTheExactRule) {
  struct Case {
    int src, dst;
  } cases[] = {{2 * ((1 << 19) + 1), (1 << 19) + 1}, {2 * ((1 << 21) + 7), (1 << 21) + 7}, {3 * 1000003, 1000003},
               {(1 << 22) + 1, 3 * 1000003}};
  for (const Case& c : cases) {
    std::vector<uint8_t> s = nearestSpec({c.src, 1}, {c.dst, 1});
    const int32_t* cols = table(s.data(), kAxisX);
    for (int i = 0; i < c.dst; ++i) ASSERT_EQ(cols[i], nearestRef(i, c.src, c.dst)) << c.src << " at " << i;
    if (c.src == 2 * c.dst) EXPECT_EQ(cols[c.dst - 1], 2 * (c.dst - 1));
  }
}

template <class T>
using NearestFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, const ResizeSpec*, Wyq8u*);

// Source rows `step` bytes apart (any sign) over a block of random elements.
template <class T>
struct Source {
  std::vector<uint8_t> mem;
  const uint8_t* origin;
  intptr_t step;
  Source(int w, int h, int c, bool negative, uint64_t seed) {
    const intptr_t row = static_cast<intptr_t>(w) * c * sizeof(T) + 3 * sizeof(T);
    mem.resize(static_cast<size_t>(row) * h);
    fillRandom(mem.data(), mem.size(), seed);
    step = negative ? -row : row;
    origin = negative ? mem.data() + (h - 1) * row : mem.data();
  }
  SrcView<T> view(int w, int h, int c) const { return {origin, step, w, h, c}; }
};

struct Sizes {
  Size2D src, dst;
};
const std::vector<Sizes> kShapes = {{{1, 1}, {1, 1}}, {{5, 3}, {13, 7}}, {{67, 9}, {3, 5}}, {{40, 17}, {131, 2}},
                                    {{131, 4}, {65, 9}}, {{7, 7}, {1, 1}}};

// Destination widths 1 … 49, every tail after none to three 16-byte blocks of the row copies (eight
// 2-byte pixels a block), each reduced from 5/4 and 3 times the width and enlarged from half of it.
std::vector<Sizes> everyWidth() {
  std::vector<Sizes> v;
  for (int w = 1; w <= 49; ++w)
    for (int src : {w * 5 / 4 + 1, 3 * w, (w + 1) / 2}) v.push_back({{src, 3}, {w, 2}});
  return v;
}

template <class T, int C>
void checkNearest(NearestFn<T> fn, uint64_t seed, const std::vector<Sizes>& shapes = kShapes) {
  for (const Sizes& sz : shapes) {
    const Size2D src = sz.src, dst = sz.dst;
    std::vector<uint8_t> spec = nearestSpec(src, dst);
    auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
    for (bool negative : {false, true}) {
      Source<T> s(src.width, src.height, C, negative, seed++);
      const SrcView<T> v = s.view(src.width, src.height, C);
      // The tiles: the whole image, then a random tiling.
      std::mt19937 rng(static_cast<uint32_t>(seed));
      std::vector<Rect2D> tiles = {{0, 0, dst.width, dst.height}};
      for (int y = 0; y < dst.height;) {
        const int h = 1 + static_cast<int>(rng() % std::min(4, dst.height));
        for (int x = 0; x < dst.width;) {
          const int w = 1 + static_cast<int>(rng() % std::min(40, dst.width));  // may run past the edge
          tiles.push_back({x, y, w, h});
          x += w;
        }
        y += h;
      }
      SentinelImage<T> out(dst.width * C, dst.height, 24, static_cast<size_t>(seed % 64));
      for (const Rect2D& t : tiles) {
        int32_t bufSize = 0;
        ASSERT_EQ(wyqiResizeGetBufferSize_8u(sp, {t.width, t.height}, C, &bufSize), StatusOk);
        SentinelBuffer<uint8_t> buf(bufSize, static_cast<size_t>((t.x * 7 + t.y) % 64));
        Point2D o;
        ASSERT_EQ(wyqiResizeGetSrcOffset_8u(sp, {t.x, t.y}, &o), StatusOk);
        const T* pSrc = reinterpret_cast<const T*>(v.origin + o.y * v.step + static_cast<intptr_t>(o.x) * C * sizeof(T));
        ASSERT_EQ(fn(pSrc, static_cast<int32_t>(s.step), out.row(t.y) + t.x * C, out.step(), {t.x, t.y},
                     {t.width, t.height}, sp, buf.data()),
                  StatusOk);
        ASSERT_TRUE(buf.intact()) << "work buffer";
      }
      ASSERT_TRUE(out.intact());
      for (int i = 0; i < dst.height; ++i)
        for (int j = 0; j < dst.width; ++j)
          for (int c = 0; c < C; ++c) {
            const T want = v.at(nearestRef(j, src.width, dst.width), nearestRef(i, src.height, dst.height), c);
            ASSERT_EQ(std::memcmp(&out.row(i)[j * C + c], &want, sizeof(T)), 0)
                << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " at " << j << ","
                << i;
          }
    }
  }
}

TEST(ResizeNearest, EveryTypeAndLayoutAgainstTheReference) {
  checkNearest<Wyq8u, 1>(wyqiResizeNearest_8u_C1R, 1);
  checkNearest<Wyq8u, 3>(wyqiResizeNearest_8u_C3R, 2);
  checkNearest<Wyq8u, 4>(wyqiResizeNearest_8u_C4R, 3);
  checkNearest<Wyq16u, 1>(wyqiResizeNearest_16u_C1R, 4);
  checkNearest<Wyq16u, 3>(wyqiResizeNearest_16u_C3R, 5);
  checkNearest<Wyq16u, 4>(wyqiResizeNearest_16u_C4R, 6);
  checkNearest<Wyq16s, 1>(wyqiResizeNearest_16s_C1R, 7);
  checkNearest<Wyq16s, 3>(wyqiResizeNearest_16s_C3R, 8);
  checkNearest<Wyq16s, 4>(wyqiResizeNearest_16s_C4R, 9);
  // Random bits make NaNs of every payload and both zeros: moved as they are.
  checkNearest<Wyq32f, 1>(wyqiResizeNearest_32f_C1R, 10);
  checkNearest<Wyq32f, 3>(wyqiResizeNearest_32f_C3R, 11);
  checkNearest<Wyq32f, 4>(wyqiResizeNearest_32f_C4R, 12);
}

TEST(ResizeNearest, EveryRowLengthAgainstTheReference) {
  const std::vector<Sizes> shapes = everyWidth();
  checkNearest<Wyq8u, 1>(wyqiResizeNearest_8u_C1R, 21, shapes);
  checkNearest<Wyq8u, 3>(wyqiResizeNearest_8u_C3R, 22, shapes);
  checkNearest<Wyq8u, 4>(wyqiResizeNearest_8u_C4R, 23, shapes);
  checkNearest<Wyq16u, 1>(wyqiResizeNearest_16u_C1R, 24, shapes);
  checkNearest<Wyq16u, 4>(wyqiResizeNearest_16u_C4R, 25, shapes);
  checkNearest<Wyq32f, 1>(wyqiResizeNearest_32f_C1R, 26, shapes);
}

TEST(ResizeNearest, NanAndNegativeZeroBitForBit) {
  const uint32_t bits[4] = {0x7FC00001u, 0x80000000u, 0xFF800000u, 0x7F800001u};
  Wyq32f src[4];
  std::memcpy(src, bits, sizeof src);
  std::vector<uint8_t> spec = nearestSpec({4, 1}, {8, 1});
  Wyq32f dst[8];
  uint8_t buf[256];
  ASSERT_EQ(wyqiResizeNearest_32f_C1R(src, 16, dst, 32, {0, 0}, {8, 1}, reinterpret_cast<ResizeSpec*>(spec.data()), buf),
            StatusOk);
  for (int j = 0; j < 8; ++j) {
    uint32_t got;
    std::memcpy(&got, &dst[j], 4);
    EXPECT_EQ(got, bits[j / 2]) << j;
  }
}

TEST(ResizeNearest, LongFormsTakeTheirOwnSpecs) {
  std::vector<uint8_t> spec = nearestSpec({9, 5}, {4, 3}, true);
  auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
  std::vector<Wyq8u> src(9 * 4 * 5);
  fillRandom(src.data(), src.size(), 77);
  std::vector<Wyq8u> dst(4 * 4 * 3 + 8, 0);
  uint8_t buf[512];
  // A tile of 2^33 columns on x86-64 is clipped to the destination (the _L sizes are pointer-wide).
  const intptr_t wide = kX64 ? static_cast<intptr_t>(int64_t{1} << 33) : 100;
  ASSERT_EQ(wyqiResizeNearest_8u_C4R_L(src.data(), 36, dst.data(), 16, {0, 0}, {wide, 3}, sp, buf), WarnCropped);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      for (int c = 0; c < 4; ++c)
        ASSERT_EQ(dst[i * 16 + j * 4 + c], src[nearestRef(i, 5, 3) * 36 + nearestRef(j, 9, 4) * 4 + c]);
  EXPECT_EQ(dst[48], 0);
  EXPECT_EQ(wyqiResizeNearest_8u_C4R(src.data(), 36, dst.data(), 16, {0, 0}, {4, 3}, sp, buf), ErrSpecMismatch);
  std::vector<uint8_t> plain = nearestSpec({9, 5}, {4, 3});
  EXPECT_EQ(wyqiResizeNearest_8u_C4R_L(src.data(), 36, dst.data(), 16, {0, 0}, {4, 3},
                                       reinterpret_cast<ResizeSpec*>(plain.data()), buf),
            ErrSpecMismatch);
}

TEST(ResizeNearest, InitialisationChecksInOrder) {
  std::vector<uint8_t> mem(4096, 0xAB);
  auto* sp = reinterpret_cast<ResizeSpec*>(mem.data());
  EXPECT_EQ(wyqiResizeNearestInit_8u({0, 1}, {1, 1}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeNearestInit_8u({10, 10}, {0, 10}, sp), WarnNothingDone);
  EXPECT_EQ(mem[100], 0xAB);  // untouched
  EXPECT_EQ(wyqiResizeNearestInit_32f({10, -10}, {5, 10}, sp), ErrSize);
  EXPECT_EQ(wyqiResizeNearestInit_L({10, 10}, {5, 10}, Elem64f, sp), ErrDataType);
  EXPECT_EQ(wyqiResizeNearestInit_L({33554432, 10}, {5, 10}, 9, sp), ErrDataType);  // the type first
  EXPECT_EQ(wyqiResizeNearestInit_L({33554432, 10}, {5, 10}, Elem8u, sp), ErrSizeOverflow);
  EXPECT_EQ(wyqiResizeNearestInit_L({0, 10}, {5, 10}, 9, sp), WarnNothingDone);
  EXPECT_EQ(mem[100], 0xAB);
  EXPECT_EQ(wyqiResizeNearestInit_L({10, 10}, {5, 10}, Elem32f, sp), StatusOk);
  EXPECT_EQ(word(sp, 0), TagResizeL);
  EXPECT_EQ(word(sp, 4), 13);
}

TEST(ResizeNearest, TileChecksInOrder) {
  std::vector<uint8_t> spec = nearestSpec({10, 10}, {8, 8});
  auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
  std::vector<Wyq16u> src(200), dst(200, 7);
  uint8_t buf[512];
  auto call = [&](const void* s, Wyq16u* d, int32_t sStep, int32_t dStep, Point2D o, Size2D z, const ResizeSpec* p,
                  Wyq8u* b) { return wyqiResizeNearest_16u_C1R(static_cast<const Wyq16u*>(s), sStep, d, dStep, o, z, p, b); };
  EXPECT_EQ(call(nullptr, dst.data(), 20, 16, {0, 0}, {0, 1}, sp, buf), ErrNullPointer);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {8, 8}, sp, nullptr), ErrNullPointer);
  // A zero tile with a spec of the wrong tag.
  std::vector<uint8_t> wrong = nearestSpec({10, 10}, {8, 8});  // copies would move the aligned header
  const_cast<uint8_t*>(headerOf(wrong.data()))[0] ^= 1;
  auto* wp = reinterpret_cast<const ResizeSpec*>(wrong.data());
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {0, 8}, wp, buf), WarnNothingDone);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {8, 8}, wp, buf), ErrSpecMismatch);
  // The fixed-point linear spec is of a kind the 16-bit entries refuse, before the size test.
  int32_t size, init;
  ASSERT_EQ(wyqiResizeGetSize_8u({10, 10}, {8, 8}, ResizeLinear, 0, &size, &init), StatusOk);
  std::vector<uint8_t> q14(size);
  ASSERT_EQ(wyqiResizeLinearInit_8u({10, 10}, {8, 8}, reinterpret_cast<ResizeSpec*>(q14.data())), StatusOk);
  auto* qp = reinterpret_cast<const ResizeSpec*>(q14.data());
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {-1, 8}, qp, buf), ErrSpecMismatch);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {-1, 8}, sp, buf), ErrSize);
  EXPECT_EQ(call(src.data(), dst.data(), 21, 16, {0, 0}, {8, 8}, sp, buf), ErrStep);
  EXPECT_EQ(call(src.data(), dst.data(), 20, -15, {0, 0}, {8, 8}, sp, buf), ErrStep);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {8, 0}, {8, 8}, sp, buf), ErrOutOfRange);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, -1}, {8, 8}, sp, buf), ErrOutOfRange);
  // An antialiasing spec (the word set by hand) and a spec of another interpolation.
  std::vector<uint8_t> aa = nearestSpec({10, 10}, {8, 8});
  const_cast<uint8_t*>(headerOf(aa.data()))[20] = 1;
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {8, 8}, reinterpret_cast<const ResizeSpec*>(aa.data()), buf),
            ErrMode);
  std::vector<uint8_t> lin(size);
  ASSERT_EQ(wyqiResizeLinearInit_16u({10, 10}, {8, 8}, reinterpret_cast<ResizeSpec*>(lin.data())), StatusOk);
  EXPECT_EQ(call(src.data(), dst.data(), 20, 16, {0, 0}, {8, 8}, reinterpret_cast<const ResizeSpec*>(lin.data()), buf),
            ErrSpecMismatch);
  EXPECT_EQ(dst[0], 7);  // nothing written by any of them
  // 8u accepts the fixed-point kind's spec check (then the interpolation differs).
  std::vector<Wyq8u> s8(11 * 10), d8(9 * 8);
  EXPECT_EQ(wyqiResizeNearest_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {8, 8}, qp, buf), ErrSpecMismatch);
  EXPECT_EQ(wyqiResizeNearest_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {8, 8}, sp, buf), StatusOk);
  // Clipping: a tile past the right edge but not larger than the destination gives no warning.
  EXPECT_EQ(wyqiResizeNearest_8u_C1R(s8.data(), 11, d8.data(), 9, {5, 0}, {8, 8}, sp, buf), StatusOk);
  EXPECT_EQ(wyqiResizeNearest_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {9, 8}, sp, buf), WarnCropped);
}

TEST(ResizeNearest, BuildsAgree) {
  const Size2D src{37, 11}, dst{53, 6};
  std::vector<uint8_t> spec = nearestSpec(src, dst);
  std::vector<Wyq8u> in(37 * 3 * 11);
  fillRandom(in.data(), in.size(), 5);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeNearest_8u_C3R", 53 * 3 * 6,
                          [&](decltype(&wyqiResizeNearest_8u_C3R) f, Wyq8u* out) {
                            uint8_t buf[1024];
                            return f(in.data(), 111, out, 159, {0, 0}, {53, 6},
                                     reinterpret_cast<const ResizeSpec*>(spec.data()), buf);
                          }));
}

}  // namespace
