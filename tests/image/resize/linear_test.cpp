// Linear resize through the exported entries: every type and layout, both 8u paths and both table
// precisions, against a reference from the definitions (their order of operations, replicated edges on
// the sides that are not in memory, memory beyond the sides that are), whole images and random tilings,
// the documented values, the exact 2 x 2 means of the 16-bit types in every rounding mode, the border
// words, the checks in order, reads that stay one pixel beyond the source, tiles that read nothing outside
// the image, and agreement of every build.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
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

template <class T>
using LinFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Point2D, Size2D, BorderWord, const T*, const ResizeSpec*,
                             Wyq8u*);
template <class T>
using LinFnL = StatusCode (*)(const T*, intptr_t, T*, intptr_t, Point2D_L, Size2D_L, BorderWord, const T*,
                              const ResizeSpec*, Wyq8u*);

// Which initialisation builds the spec.
enum class Make { Q14, F32, F64, LongQ14, LongF32, LongF64, Long8uAccurate };

std::vector<uint8_t> makeSpec(Make m, Size2D src, Size2D dst) {
  const Size2D_L sl{src.width, src.height}, dl{dst.width, dst.height};
  intptr_t size = 0, init = 0;
  const ElemType t = (m == Make::F64 || m == Make::LongF64) ? Elem64f : Elem8u;
  EXPECT_EQ(wyqiResizeGetSize_L(sl, dl, t, ResizeLinear, 0, &size, &init), StatusOk);
  std::vector<uint8_t> s(size);
  auto* p = reinterpret_cast<ResizeSpec*>(s.data());
  StatusCode st = ErrFailed;
  switch (m) {
    case Make::Q14: st = wyqiResizeLinearInit_8u(src, dst, p); break;
    case Make::F32: st = wyqiResizeLinearInit_32f(src, dst, p); break;
    case Make::F64: st = wyqiResizeLinearInit_64f(src, dst, p); break;
    case Make::LongQ14: st = wyqiResizeLinearInit_L(sl, dl, Elem8u, p); break;
    case Make::LongF32: st = wyqiResizeLinearInit_L(sl, dl, Elem16s, p); break;
    case Make::LongF64: st = wyqiResizeLinearInit_L(sl, dl, Elem64f, p); break;
    case Make::Long8uAccurate: st = wyqiResizeLinearInit_8u_L(sl, dl, HintAccurate, p); break;
  }
  EXPECT_EQ(st, StatusOk);
  return s;
}
bool isLong(Make m) { return m >= Make::LongQ14; }

// A source with two readable pixels of random data around it on every side.
template <class T>
struct Source {
  static constexpr int kMargin = 2;
  std::vector<uint8_t> mem;
  SrcView<T> view;
  Source(int w, int h, int c, bool negative, uint64_t seed) {
    const intptr_t row = static_cast<intptr_t>(w + 2 * kMargin + 1) * c * sizeof(T) + 3 * sizeof(T);
    const int rows = h + 2 * kMargin;
    mem.resize(static_cast<size_t>(row) * rows);
    if constexpr (std::is_floating_point_v<T>) {
      std::vector<T> v(mem.size() / sizeof(T));
      fillUniform(v.data(), v.size(), seed, T(-1000), T(1000));
      std::memcpy(mem.data(), v.data(), v.size() * sizeof(T));
    } else {
      fillRandom(mem.data(), mem.size(), seed);
    }
    const intptr_t step = negative ? -row : row;
    const uint8_t* first = negative ? mem.data() + (rows - 1) * row : mem.data();
    view = {first + kMargin * step + static_cast<intptr_t>(kMargin) * c * sizeof(T), step, w, h, c};
  }
};

template <class T>
T expected(const SrcView<T>& s, int dw, int dh, int j, int i, int c, int border, bool q14) {
  constexpr bool k16 = sizeof(T) == 2;
  if (k16 && s.width == 2 * dw && s.height == 2 * dh) return meanRef(s, j, i, c);
  return linearRef(s, dw, dh, j, i, c, border, q14);
}

// One entry over sizes at scales 2, 3/2, 1/3, 7/5 up and down and a 2 x 2 source, every border word kind,
// whole images and random tilings, with the work buffer at any offset inside its reported size.
template <class T, int C, class F>
void checkLinear(F fn, Make make, bool q14, uint64_t seed) {
  const Size2D sizes[][2] = {
      {{20, 10}, {40, 20}}, {{40, 20}, {20, 10}}, {{12, 8}, {18, 12}}, {{18, 12}, {12, 8}}, {{7, 9}, {21, 27}},
      {{63, 27}, {21, 9}},  {{10, 15}, {14, 21}}, {{14, 21}, {10, 15}}, {{2, 2}, {4, 4}},  {{2, 2}, {131, 3}},
      {{131, 5}, {2, 67}},  {{33, 3}, {33, 3}},
  };
  const int borders[] = {0x01, 0xF0, 0x51, 0xA1, 0x31, 0xC1, 0xF1};
  for (const auto& sz : sizes) {
    const Size2D src = sz[0], dst = sz[1];
    std::vector<uint8_t> spec = makeSpec(make, src, dst);
    auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
    for (int border : borders) {
      const bool negative = (seed & 3) == 1;
      Source<T> s(src.width, src.height, C, negative, seed++);
      std::mt19937 rng(static_cast<uint32_t>(seed));
      std::vector<Rect2D> tiles;
      for (int y = 0; y < dst.height;) {
        const int h = 1 + static_cast<int>(rng() % std::min(5, dst.height));
        for (int x = 0; x < dst.width;) {
          const int w = 1 + static_cast<int>(rng() % std::min(37, dst.width));
          tiles.push_back({x, y, w, h});
          x += w;
        }
        y += h;
      }
      for (int pass = 0; pass < 2; ++pass) {
        SentinelImage<T> out(dst.width * C, dst.height, 24, static_cast<size_t>((seed * 13) % 64));
        const std::vector<Rect2D> use = pass == 0 ? std::vector<Rect2D>{{0, 0, dst.width, dst.height}} : tiles;
        for (const Rect2D& t : use) {
          StatusCode st;
          Point2D o;
          EXPECT_EQ(wyqiResizeGetSrcOffset_8u(sp, {t.x, t.y}, &o), isLong(make) ? ErrSpecMismatch : StatusOk);
          Point2D_L oL;
          EXPECT_EQ(wyqiResizeGetSrcOffset_L(sp, {t.x, t.y}, &oL), isLong(make) ? StatusOk : ErrSpecMismatch);
          if (isLong(make)) o = {static_cast<int32_t>(oL.x), static_cast<int32_t>(oL.y)};
          int32_t bufSize = 0;
          intptr_t bufL = 0;
          if (isLong(make)) {
            ASSERT_EQ(wyqiResizeGetBufferSize_L(sp, {t.width, t.height}, C, &bufL), StatusOk);
            bufSize = static_cast<int32_t>(bufL);
          } else if (make == Make::F64) {
            ASSERT_EQ(wyqiResizeGetBufferSize_64f(sp, {t.width, t.height}, C, &bufSize), StatusOk);
          } else {
            ASSERT_EQ(wyqiResizeGetBufferSize_8u(sp, {t.width, t.height}, C, &bufSize), StatusOk);
          }
          SentinelBuffer<uint8_t> buf(bufSize, static_cast<size_t>((t.x * 5 + t.y * 3 + border) % 64));
          const T* pSrc = reinterpret_cast<const T*>(s.view.origin + o.y * s.view.step +
                                                     static_cast<intptr_t>(o.x) * C * sizeof(T));
          T* pDst = out.row(t.y) + t.x * C;
          if constexpr (std::is_same_v<F, LinFn<T>>)
            st = fn(pSrc, static_cast<int32_t>(s.view.step), pDst, out.step(), {t.x, t.y}, {t.width, t.height}, border,
                    nullptr, sp, buf.data());
          else
            st = fn(pSrc, s.view.step, pDst, out.step(), {t.x, t.y}, {t.width, t.height}, border, nullptr, sp,
                    buf.data());
          ASSERT_EQ(st, StatusOk);
          ASSERT_TRUE(buf.intact()) << "work buffer, tile " << t.x << "," << t.y;
        }
        ASSERT_TRUE(out.intact());
        for (int i = 0; i < dst.height; ++i)
          for (int j = 0; j < dst.width; ++j)
            for (int c = 0; c < C; ++c) {
              const T want = expected(s.view, dst.width, dst.height, j, i, c, border, q14);
              ASSERT_EQ(std::memcmp(&out.row(i)[j * C + c], &want, sizeof(T)), 0)
                  << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " border 0x"
                  << std::hex << border << std::dec << " pixel " << j << "," << i << " channel " << c << " got "
                  << double(out.row(i)[j * C + c]) << " want " << double(want) << (pass ? " (tiles)" : "");
            }
      }
    }
  }
}

TEST(ResizeLinear, EightBitBothPaths) {
  checkLinear<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::Q14, true, 1);
  checkLinear<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::Q14, true, 2);
  checkLinear<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::Q14, true, 3);
  // The 8u entries run a single-precision spec on the floating-point path.
  checkLinear<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::F32, false, 4);
  checkLinear<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::F32, false, 5);
  checkLinear<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::F32, false, 6);
  checkLinear<Wyq8u, 4>(wyqiResizeLinear_8u_C4R_L, Make::Long8uAccurate, false, 7);
  checkLinear<Wyq8u, 3>(wyqiResizeLinear_8u_C3R_L, Make::LongQ14, true, 8);
  checkLinear<Wyq8u, 1>(wyqiResizeLinear_8u_C1R_L, Make::LongF32, false, 9);
}

// One tile at every destination width 1 … 131 (every tail of the row and column passes and of the 2:1
// means), at 2:1, 3:2 and 1:2, replicated sides and all sides in memory.
template <class T, int C>
void checkWidths(LinFn<T> fn, Make make, bool q14, uint64_t seed) {
  for (int dw = 1; dw <= 2 * 64 + 3; ++dw) {
    const Size2D shapes[][2] = {{{2 * dw, 6}, {dw, 3}}, {{std::max(2, (3 * dw + 1) / 2), 5}, {dw, 3}},
                                {{std::max(2, (dw + 1) / 2), 2}, {dw, 3}}};
    for (const auto& sz : shapes) {
      const Size2D src = sz[0], dst = sz[1];
      std::vector<uint8_t> spec = makeSpec(make, src, dst);
      std::vector<uint8_t> buf(1 << 16);
      for (int border : {0x01, 0xF0}) {
        Source<T> s(src.width, src.height, C, false, seed++);
        SentinelImage<T> out(dst.width * C, dst.height, 24, static_cast<size_t>(dw % 64));
        ASSERT_EQ(fn(reinterpret_cast<const T*>(s.view.origin), static_cast<int32_t>(s.view.step), out.row(0),
                     out.step(), {0, 0}, dst, border, nullptr, reinterpret_cast<const ResizeSpec*>(spec.data()),
                     buf.data() + dw % 64),
                  StatusOk);
        ASSERT_TRUE(out.intact());
        for (int i = 0; i < dst.height; ++i)
          for (int j = 0; j < dst.width; ++j)
            for (int c = 0; c < C; ++c) {
              const T want = expected(s.view, dst.width, dst.height, j, i, c, border, q14);
              ASSERT_EQ(std::memcmp(&out.row(i)[j * C + c], &want, sizeof(T)), 0)
                  << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " border 0x"
                  << std::hex << border << std::dec << " pixel " << j << "," << i << " channel " << c << " got "
                  << double(out.row(i)[j * C + c]) << " want " << double(want);
            }
      }
    }
  }
}

TEST(ResizeLinear, EveryWidth) {
  checkWidths<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::Q14, true, 31);
  checkWidths<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::Q14, true, 32);
  checkWidths<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::Q14, true, 33);
  checkWidths<Wyq32f, 1>(wyqiResizeLinear_32f_C1R, Make::F32, false, 34);
  checkWidths<Wyq64f, 1>(wyqiResizeLinear_64f_C1R, Make::F64, false, 35);
  checkWidths<Wyq32f, 3>(wyqiResizeLinear_32f_C3R, Make::F32, false, 36);
  checkWidths<Wyq32f, 4>(wyqiResizeLinear_32f_C4R, Make::F32, false, 37);
  checkWidths<Wyq64f, 3>(wyqiResizeLinear_64f_C3R, Make::F64, false, 38);
  checkWidths<Wyq64f, 4>(wyqiResizeLinear_64f_C4R, Make::F64, false, 39);
  checkWidths<Wyq16s, 1>(wyqiResizeLinear_16s_C1R, Make::F32, false, 40);
  checkWidths<Wyq16u, 1>(wyqiResizeLinear_16u_C1R, Make::F32, false, 41);
}

// Odd whole ratios (1:1, 3:1, 5:1 and mixed) give every weight 0 on the 14-bit path, where each pixel is
// its first tap's source pixel: every destination width 1 … 49 (the tails of sixteen-column blocks), as
// one tile and as tiles of every width up to 5, against the reference; whole images flush against a
// no-access page after and before them with the replicate border, and with every side in memory from a
// source with readable margins.
template <int C>
void checkOddWholeRatios(LinFn<Wyq8u> fn, uint64_t seed) {
  const int ratios[][2] = {{1, 1}, {3, 3}, {5, 5}, {3, 1}, {1, 5}, {5, 3}, {7, 1}};
  for (int dw = 1; dw <= 3 * 16 + 1; ++dw)
    for (const auto& k : ratios) {
      const Size2D dst{dw, 3}, src{std::max(2, k[0] * dw), std::max(2, k[1] * 3)};
      if (src.width != k[0] * dw) continue;  // 1:1 needs two source columns
      std::vector<uint8_t> spec = makeSpec(Make::Q14, src, dst);
      auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
      std::vector<uint8_t> buf(1 << 14);
      const int step = src.width * C;
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedImage<Wyq8u> img(step, src.height, step, g);
        fillRandom(img.data(), static_cast<size_t>(step) * src.height, seed++);
        const SrcView<Wyq8u> v{img.data(), step, src.width, src.height, C};
        for (int tw = 0; tw <= 5; ++tw) {
          std::vector<Wyq8u> out(static_cast<size_t>(dw) * C * 3);
          const int w = tw == 0 ? dw : tw;
          for (int x = 0; x < dw; x += w) {
            const Size2D tile{std::min(w, dw - x), 3};
            Point2D o;
            ASSERT_EQ(wyqiResizeGetSrcOffset_8u(sp, {x, 0}, &o), StatusOk);
            ASSERT_EQ(fn(img.data() + static_cast<intptr_t>(o.y) * step + o.x * C, step, out.data() + x * C, dw * C,
                         {x, 0}, tile, BorderRepl, nullptr, sp, buf.data()),
                      StatusOk);
          }
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < dw; ++j)
              for (int c = 0; c < C; ++c)
                ASSERT_EQ(out[(i * dw + j) * C + c], expected(v, dw, 3, j, i, c, BorderRepl, true))
                    << k[0] << ":1 across, " << k[1] << ":1 down, width " << dw << " tiles " << tw << " pixel " << j
                    << "," << i << " channel " << c;
        }
      }
      Source<Wyq8u> s(src.width, src.height, C, (seed & 1) != 0, seed);
      SentinelImage<Wyq8u> out(dw * C, 3, 24, static_cast<size_t>(dw % 64));
      ASSERT_EQ(fn(reinterpret_cast<const Wyq8u*>(s.view.origin), static_cast<int32_t>(s.view.step), out.row(0),
                   out.step(), {0, 0}, dst, 0xF0, nullptr, sp, buf.data()),
                StatusOk);
      ASSERT_TRUE(out.intact());
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < dw; ++j)
          for (int c = 0; c < C; ++c) ASSERT_EQ(out.row(i)[j * C + c], expected(s.view, dw, 3, j, i, c, 0xF0, true));
    }
}

TEST(ResizeLinear, OddWholeRatiosPickTheFirstTaps) {
  checkOddWholeRatios<1>(wyqiResizeLinear_8u_C1R, 41);
  checkOddWholeRatios<3>(wyqiResizeLinear_8u_C3R, 42);
  checkOddWholeRatios<4>(wyqiResizeLinear_8u_C4R, 43);
}

TEST(ResizeLinear, SixteenBit) {
  checkLinear<Wyq16u, 1>(wyqiResizeLinear_16u_C1R, Make::F32, false, 11);
  checkLinear<Wyq16u, 3>(wyqiResizeLinear_16u_C3R, Make::F32, false, 12);
  checkLinear<Wyq16u, 4>(wyqiResizeLinear_16u_C4R, Make::F32, false, 13);
  checkLinear<Wyq16s, 1>(wyqiResizeLinear_16s_C1R, Make::F32, false, 14);
  checkLinear<Wyq16s, 3>(wyqiResizeLinear_16s_C3R, Make::F32, false, 15);
  checkLinear<Wyq16s, 4>(wyqiResizeLinear_16s_C4R, Make::F32, false, 16);
  checkLinear<Wyq16u, 4>(wyqiResizeLinear_16u_C4R_L, Make::LongF32, false, 17);
  checkLinear<Wyq16s, 3>(wyqiResizeLinear_16s_C3R_L, Make::LongF32, false, 18);
}

TEST(ResizeLinear, FloatingPoint) {
  checkLinear<Wyq32f, 1>(wyqiResizeLinear_32f_C1R, Make::F32, false, 21);
  checkLinear<Wyq32f, 3>(wyqiResizeLinear_32f_C3R, Make::F32, false, 22);
  checkLinear<Wyq32f, 4>(wyqiResizeLinear_32f_C4R, Make::F32, false, 23);
  checkLinear<Wyq32f, 1>(wyqiResizeLinear_32f_C1R_L, Make::LongF32, false, 24);
  checkLinear<Wyq64f, 1>(wyqiResizeLinear_64f_C1R, Make::F64, false, 25);
  checkLinear<Wyq64f, 3>(wyqiResizeLinear_64f_C3R, Make::F64, false, 26);
  checkLinear<Wyq64f, 4>(wyqiResizeLinear_64f_C4R, Make::F64, false, 27);
  checkLinear<Wyq64f, 3>(wyqiResizeLinear_64f_C3R_L, Make::LongF64, false, 28);
}

// One-tile resize of a small single-channel image with the given spec; rows of `dst.width` elements.
template <class T>
std::vector<T> resizeOnce(LinFn<T> fn, Make make, Size2D src, Size2D dst, const std::vector<T>& in, int border = 1) {
  std::vector<uint8_t> spec = makeSpec(make, src, dst);
  std::vector<T> out(static_cast<size_t>(dst.width) * dst.height);
  std::vector<uint8_t> buf(1 << 16);
  EXPECT_EQ(fn(in.data(), src.width * sizeof(T), out.data(), dst.width * sizeof(T), {0, 0}, dst, border, nullptr,
               reinterpret_cast<const ResizeSpec*>(spec.data()), buf.data()),
            StatusOk);
  return out;
}
// A source whose rows are constant: row r holds v[r].
template <class T>
std::vector<T> rowsOf(int width, std::initializer_list<T> v) {
  std::vector<T> out;
  for (T x : v) out.insert(out.end(), width, x);
  return out;
}

TEST(ResizeLinear, DocumentedValues) {
  // Column pass with weight 0.5 (4 → 2 rows; 4 → 3 columns keeps the constant rows exact): ties to even.
  std::vector<Wyq8u> r8 = resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {4, 4}, {3, 2}, rowsOf<Wyq8u>(4, {10, 11, 11, 12}));
  EXPECT_EQ(r8[0], 10);
  EXPECT_EQ(r8[3], 12);
  std::vector<Wyq16s> r16 =
      resizeOnce<Wyq16s>(wyqiResizeLinear_16s_C1R, Make::F32, {4, 4}, {3, 2}, rowsOf<Wyq16s>(4, {-3, -2, 0, 1}));
  EXPECT_EQ(r16[0], -2);
  EXPECT_EQ(r16[3], 0);  // 0.5 → 0
  // Row pass over 10 and 20 with weight 0.25 keeps 12.5, and two such rows give 12: 4 → 1 columns read
  // columns 1 and 2 with weight 0.5; 10, 15 → 12.5.
  std::vector<Wyq8u> rp = resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {4, 4}, {1, 2},
                                           {0, 10, 15, 0, 0, 10, 15, 0, 0, 10, 15, 0, 0, 10, 15, 0});
  EXPECT_EQ(rp[0], 12);
  EXPECT_EQ(rp[1], 12);
  // 2 x 2 → 4 x 4 with source row 0 holding 0 and 100: destination row 0 is 0, 25, 75, 100 in every type.
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {2, 2}, {4, 4}, {0, 100, 0, 100}),
            (std::vector<Wyq8u>{0, 25, 75, 100, 0, 25, 75, 100, 0, 25, 75, 100, 0, 25, 75, 100}));
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::Q14, {2, 2}, {4, 4}, {0, 100, 0, 100})[1], 25);
  EXPECT_EQ(resizeOnce<Wyq16u>(wyqiResizeLinear_16u_C1R, Make::F32, {2, 2}, {4, 4}, {0, 100, 0, 100})[2], 75);
  EXPECT_EQ(resizeOnce<Wyq16s>(wyqiResizeLinear_16s_C1R, Make::F32, {2, 2}, {4, 4}, {0, 100, 0, 100})[3], 100);
  EXPECT_EQ(resizeOnce<Wyq32f>(wyqiResizeLinear_32f_C1R, Make::F32, {2, 2}, {4, 4}, {0, 100, 0, 100})[1], 25.0f);
  EXPECT_EQ(resizeOnce<Wyq64f>(wyqiResizeLinear_64f_C1R, Make::F64, {2, 2}, {4, 4}, {0, 100, 0, 100})[2], 75.0);
  // A NaN right pixel at weight 0 still enters the arithmetic (equal lengths: every weight is 0; the
  // last row and column are strips).
  const float nan = std::nanf("");
  std::vector<Wyq32f> n = resizeOnce<Wyq32f>(wyqiResizeLinear_32f_C1R, Make::F32, {3, 3}, {3, 3},
                                            {1, nan, 2, 1, nan, 2, 1, nan, 2});
  EXPECT_TRUE(std::isnan(n[0]));
  EXPECT_TRUE(std::isnan(n[4]));
  // The 14-bit path rounds halves up: pair (8192, 8192) between 0 and 1 gives 1, between 1 and 2 gives 2;
  // the floating-point path gives 0 and 2.
  const std::vector<Wyq8u> ties = {0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2};
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::Q14, {4, 4}, {2, 2}, ties),
            (std::vector<Wyq8u>{1, 2, 1, 2}));
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {4, 4}, {2, 2}, ties),
            (std::vector<Wyq8u>{0, 2, 0, 2}));
  // A 14-bit strip weight of 8191 (3 → 8192 rows: row 2730 lies 8191/16384 past row 0) rounds to the
  // nearer value: rows 1, 2 give 1; rows 2, 3 give 2; rows 0, 1 give 0.
  struct Strip {
    Wyq8u a, b, want;
  } strips[] = {{1, 2, 1}, {2, 3, 2}, {0, 1, 0}, {255, 255, 255}};
  for (const Strip& s : strips) {
    std::vector<Wyq8u> out = resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::Q14, {2, 3}, {4, 8192},
                                               {s.a, s.a, s.b, s.b, s.b, s.b});
    EXPECT_EQ(out[2730 * 4 + 0], s.want) << int(s.a) << "," << int(s.b);  // left strip
    EXPECT_EQ(out[2730 * 4 + 3], s.want);                                 // right strip
  }
}

// The 16-bit 2:1 path forms exact means whatever the rounding mode.
TEST(ResizeLinear, SixteenBitHalvingIgnoresTheRoundingMode) {
  const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  // Blocks (1,1,1,2) → 1, (1,1,2,2) → 2, (2,2,3,3) → 2, (1,2,2,2) → 2 over an 8 x 2 source.
  const std::vector<Wyq16u> in = {1, 1, 1, 1, 2, 2, 1, 2, 1, 2, 2, 2, 3, 3, 2, 2};
  const std::vector<Wyq16s> ins = {-1, 0, -2, -2, -32768, -32768, 1, 1, 0, -1, -1, -1, -32768, -32768, 1, 2};
  const int saved = std::fegetround();
  for (int m : modes) {
    std::fesetround(m);
    EXPECT_EQ(resizeOnce<Wyq16u>(wyqiResizeLinear_16u_C1R, Make::F32, {8, 2}, {4, 1}, in),
              (std::vector<Wyq16u>{1, 2, 2, 2}))
        << m;
    EXPECT_EQ(resizeOnce<Wyq16s>(wyqiResizeLinear_16s_C1R, Make::F32, {8, 2}, {4, 1}, ins),
              (std::vector<Wyq16s>{0, -2, -32768, 1}))
        << m;
    const std::vector<Wyq16u> full(16, 65535);
    EXPECT_EQ(resizeOnce<Wyq16u>(wyqiResizeLinear_16u_C1R, Make::F32, {8, 2}, {4, 1}, full)[3], 65535);
  }
  std::fesetround(saved);
  // The floating-point paths follow the mode: 0.5 downward gives 0.
  std::fesetround(FE_DOWNWARD);
  EXPECT_EQ(resizeOnce<Wyq16s>(wyqiResizeLinear_16s_C1R, Make::F32, {4, 4}, {3, 2}, rowsOf<Wyq16s>(4, {0, 1, 0, 1}))[0], 0);
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {4, 4}, {3, 2}, rowsOf<Wyq8u>(4, {1, 2, 0, 1}))[0], 1);
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(resizeOnce<Wyq8u>(wyqiResizeLinear_8u_C1R, Make::F32, {4, 4}, {3, 2}, rowsOf<Wyq8u>(4, {1, 2, 0, 1}))[0], 2);
  std::fesetround(saved);
}

TEST(ResizeLinear, CallerControlWordUnchanged) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr((saved & ~0x6000u) | 0x2000u | 0x8040u);  // round down, flush to zero, denormals are zero
  const unsigned set = _mm_getcsr() & ~0x3Fu;
  std::vector<Wyq32f> in(12 * 12);
  fillUniform(in.data(), in.size(), 3, -5.0f, 5.0f);
  resizeOnce<Wyq32f>(wyqiResizeLinear_32f_C1R, Make::F32, {12, 12}, {7, 17}, in);
  std::vector<Wyq16u> in16(8 * 8, 3);
  resizeOnce<Wyq16u>(wyqiResizeLinear_16u_C1R, Make::F32, {8, 8}, {4, 4}, in16);
  const unsigned after = _mm_getcsr() & ~0x3Fu;
  _mm_setcsr(saved);
  EXPECT_EQ(after, set);
}

TEST(ResizeLinear, BorderWords) {
  std::vector<uint8_t> spec = makeSpec(Make::Q14, {8, 8}, {5, 5});
  auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
  std::vector<Wyq8u> src(64), dst(25);
  std::vector<uint8_t> buf(4096);
  for (int b : {0xF0, 0x01, 0x11, 0x31, 0xF1})
    EXPECT_EQ(wyqiResizeLinear_8u_C1R(src.data(), 8, dst.data(), 5, {0, 0}, {5, 5}, b, nullptr, sp, buf.data()),
              StatusOk)
        << b;
  for (int b : {0x00, 0x02, 0x06, 0x10, 0xF2, 0x100, 0x101, -1}) {
    EXPECT_EQ(wyqiResizeLinear_8u_C1R(nullptr, 8, dst.data(), 5, {0, 0}, {5, 5}, b, nullptr, sp, buf.data()),
              ErrBorder)
        << b;
    EXPECT_EQ(wyqiResizeLinear_32f_C3R_L(nullptr, 8, nullptr, 5, {0, 0}, {0, 5}, b, nullptr, nullptr, nullptr),
              ErrBorder);
  }
}

TEST(ResizeLinear, TileChecksInOrder) {
  std::vector<uint8_t> f32 = makeSpec(Make::F32, {10, 10}, {8, 8});
  std::vector<uint8_t> q14 = makeSpec(Make::Q14, {10, 10}, {8, 8});
  std::vector<uint8_t> f64 = makeSpec(Make::F64, {10, 10}, {8, 8});
  std::vector<uint8_t> l64 = makeSpec(Make::LongF64, {10, 10}, {8, 8});
  auto P = [](const std::vector<uint8_t>& v) { return reinterpret_cast<const ResizeSpec*>(v.data()); };
  std::vector<Wyq16s> s16(400), d16(400, 7);
  std::vector<Wyq8u> s8(400), d8(400, 7);
  std::vector<Wyq64f> s64(400), d64(400, 7);
  std::vector<uint8_t> buf(8192);
  Wyq8u* B = buf.data();
  auto L16 = [&](int32_t ss, int32_t ds, Point2D o, Size2D z, const ResizeSpec* p) {
    return wyqiResizeLinear_16s_C1R(s16.data(), ss, d16.data(), ds, o, z, 1, nullptr, p, B);
  };
  EXPECT_EQ(wyqiResizeLinear_16s_C1R(nullptr, 20, d16.data(), 16, {0, 0}, {0, 8}, 1, nullptr, P(f32), B), ErrNullPointer);
  EXPECT_EQ(wyqiResizeLinear_16s_C1R(s16.data(), 20, d16.data(), 16, {0, 0}, {8, 8}, 1, nullptr, P(f32), nullptr),
            ErrNullPointer);
  EXPECT_EQ(L16(20, 16, {0, 0}, {0, 8}, P(l64)), WarnNothingDone);  // before the tag
  EXPECT_EQ(L16(20, 16, {0, 0}, {8, 8}, P(l64)), ErrSpecMismatch);
  EXPECT_EQ(L16(20, 16, {0, 0}, {-8, 8}, P(q14)), ErrSpecMismatch);  // the kind before the size
  EXPECT_EQ(L16(20, 16, {0, 0}, {8, 8}, P(f64)), ErrSpecMismatch);
  EXPECT_EQ(L16(20, 16, {0, 0}, {-8, 8}, P(f32)), ErrSize);
  EXPECT_EQ(L16(21, 16, {0, 0}, {8, 8}, P(f32)), ErrStep);
  EXPECT_EQ(L16(20, 16, {8, 0}, {8, 8}, P(f32)), ErrOutOfRange);
  EXPECT_EQ(L16(20, 16, {0, -1}, {8, 8}, P(f32)), ErrOutOfRange);
  std::vector<uint8_t> aa = makeSpec(Make::F32, {10, 10}, {8, 8});
  const_cast<uint8_t*>(headerOf(aa.data()))[20] = 1;
  EXPECT_EQ(L16(20, 16, {0, 0}, {8, 8}, P(aa)), ErrMode);
  int32_t size, init;
  ASSERT_EQ(wyqiResizeGetSize_8u({10, 10}, {8, 8}, ResizeNearest, 0, &size, &init), StatusOk);
  std::vector<uint8_t> near(size);
  ASSERT_EQ(wyqiResizeNearestInit_16s({10, 10}, {8, 8}, reinterpret_cast<ResizeSpec*>(near.data())), StatusOk);
  EXPECT_EQ(L16(20, 16, {0, 0}, {8, 8}, P(near)), ErrSpecMismatch);
  EXPECT_EQ(d16[0], 7);
  // 8u has no step test and takes both kinds; a double spec is refused.
  EXPECT_EQ(wyqiResizeLinear_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {8, 8}, 1, nullptr, P(f32), B), StatusOk);
  EXPECT_EQ(wyqiResizeLinear_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {8, 8}, 1, nullptr, P(q14), B), StatusOk);
  EXPECT_EQ(wyqiResizeLinear_8u_C1R(s8.data(), 11, d8.data(), 9, {0, 0}, {8, 8}, 1, nullptr, P(f64), B), ErrSpecMismatch);
  // Double precision: plain double specs only, steps in multiples of 8 (negative ones too).
  auto D = [&](int32_t ss, Point2D o, Size2D z, const ResizeSpec* p) {
    return wyqiResizeLinear_64f_C1R(s64.data() + 200, ss, d64.data() + 200, 80, o, z, 1, nullptr, p, B);
  };
  EXPECT_EQ(D(12, {0, 0}, {8, 8}, P(f64)), ErrStep);
  EXPECT_EQ(D(-80, {0, 0}, {8, 8}, P(f64)), StatusOk);
  EXPECT_EQ(D(80, {0, 0}, {8, 8}, P(f32)), ErrSpecMismatch);
  EXPECT_EQ(D(80, {0, 0}, {8, 8}, P(l64)), ErrSpecMismatch);
  EXPECT_EQ(D(80, {8, 0}, {8, 8}, P(f64)), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeLinear_64f_C1R_L(s64.data(), 80, d64.data(), 80, {0, 0}, {8, 8}, 1, nullptr, P(l64), B), StatusOk);
  EXPECT_EQ(wyqiResizeLinear_64f_C1R_L(s64.data(), 80, d64.data(), 80, {0, 0}, {8, 8}, 1, nullptr, P(f64), B),
            ErrSpecMismatch);
  // A tile past the edge but not larger than the destination: no warning; a larger one: WarnCropped.
  EXPECT_EQ(D(80, {6, 0}, {8, 8}, P(f64)), StatusOk);
  EXPECT_EQ(D(80, {0, 0}, {9, 8}, P(f64)), WarnCropped);
}

TEST(ResizeLinear, InitialisationChecksAndKinds) {
  std::vector<uint8_t> mem(1 << 14, 0xAB);
  auto* sp = reinterpret_cast<ResizeSpec*>(mem.data());
  EXPECT_EQ(wyqiResizeLinearInit_8u({0, 100}, {10, 10}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeLinearInit_16u({10, 10}, {0, 10}, sp), WarnNothingDone);
  EXPECT_EQ(mem[64], 0xAB);
  EXPECT_EQ(wyqiResizeLinearInit_16s({1, 100}, {10, 10}, sp), ErrSize);
  EXPECT_EQ(wyqiResizeLinearInit_64f({100, 1}, {10, 10}, sp), ErrSize);
  EXPECT_EQ(wyqiResizeLinearInit_32f({100, 100}, {-1, 10}, sp), ErrSize);
  EXPECT_EQ(wyqiResizeLinearInit_L({10, 10}, {5, 5}, 9, sp), ErrDataType);
  EXPECT_EQ(wyqiResizeLinearInit_L({33554432, 10}, {5, 5}, Elem8u, sp), ErrSizeOverflow);
  EXPECT_EQ(wyqiResizeLinearInit_L({1, 10}, {5, 5}, 9, sp), ErrSize);  // the size before the type
  EXPECT_EQ(wyqiResizeLinearInit_8u_L({10, 10}, {5, 33554432}, HintNone, sp), ErrSizeOverflow);
  EXPECT_EQ(mem[64], 0xAB);
  struct Kind {
    Make make;
    int32_t tag, kind, format;
  } kinds[] = {{Make::Q14, TagResize, 7, 1},      {Make::F32, TagResize, 13, 2},     {Make::F64, TagResize, 19, 2},
               {Make::LongQ14, TagResizeL, 7, 1}, {Make::LongF32, TagResizeL, 13, 2}, {Make::LongF64, TagResizeL, 19, 2},
               {Make::Long8uAccurate, TagResizeL, 13, 2}};
  for (const Kind& k : kinds) {
    std::vector<uint8_t> s = makeSpec(k.make, {10, 7}, {3, 9});
    EXPECT_EQ(word(s.data(), 0), k.tag);
    EXPECT_EQ(word(s.data(), 4), k.kind);
    EXPECT_EQ(word(s.data(), kWeightFormat), k.format);
  }
  // The 16u, 16s and 32f initialisations, the _L ones for 5, 7, 13 and 8u with HintFast or HintNone agree
  // with their counterparts table for table.
  auto tables = [](const std::vector<uint8_t>& s, int axis, int ptr, size_t bytes) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(address(s.data(), axis + axisPtr(ptr)));
    return std::vector<uint8_t>(p, p + bytes);
  };
  std::vector<uint8_t> a(4096), b(4096);
  for (auto init : {wyqiResizeLinearInit_16s, wyqiResizeLinearInit_32f}) {
    ASSERT_EQ(wyqiResizeLinearInit_16u({10, 7}, {3, 9}, reinterpret_cast<ResizeSpec*>(a.data())), StatusOk);
    ASSERT_EQ(init({10, 7}, {3, 9}, reinterpret_cast<ResizeSpec*>(b.data())), StatusOk);
    EXPECT_EQ(tables(a, kAxisX, 1, 12), tables(b, kAxisX, 1, 12));
    EXPECT_EQ(tables(a, kAxisY, 1, 36), tables(b, kAxisY, 1, 36));
  }
  for (AlgHint h : {HintNone, HintFast}) {
    ASSERT_EQ(wyqiResizeLinearInit_L({10, 7}, {3, 9}, Elem8u, reinterpret_cast<ResizeSpec*>(a.data())), StatusOk);
    ASSERT_EQ(wyqiResizeLinearInit_8u_L({10, 7}, {3, 9}, h, reinterpret_cast<ResizeSpec*>(b.data())), StatusOk);
    EXPECT_EQ(word(b.data(), 4), 7);
    EXPECT_EQ(tables(a, kAxisX, 3, 12), tables(b, kAxisX, 3, 12));
    EXPECT_EQ(tables(a, kAxisY, 3, 18), tables(b, kAxisY, 3, 18));
  }
  for (ElemType t : {Elem16u, Elem16s, Elem32f}) {
    ASSERT_EQ(wyqiResizeLinearInit_L({10, 7}, {3, 9}, t, reinterpret_cast<ResizeSpec*>(b.data())), StatusOk);
    ASSERT_EQ(wyqiResizeLinearInit_16u({10, 7}, {3, 9}, reinterpret_cast<ResizeSpec*>(a.data())), StatusOk);
    EXPECT_EQ(tables(a, kAxisX, 1, 12), tables(b, kAxisX, 1, 12));
    EXPECT_EQ(word(b.data(), 4), 13);
  }
}

// With every side in memory the reads reach exactly one pixel past the source on the right and below and
// none before it: the source ends against a no-access page and starts at one.
TEST(ResizeLinear, InMemorySidesReadOnePixelBeyond) {
  const Size2D src{9, 6}, dst{14, 11};
  for (Guard g : {Guard::After, Guard::Before}) {
    // Rows of 10 pixels: the image and one readable column to its right; one readable row below.
    GuardedImage<Wyq32f> img(10, 7, 10 * 4, g);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 10; ++x) img.row(y)[x] = static_cast<float>(x + 10 * y);
    // Upward resizes read one pixel before the image at the first positions: keep them in strips there.
    std::vector<uint8_t> spec = makeSpec(Make::F32, src, dst);
    std::vector<Wyq32f> out(14 * 11);
    std::vector<uint8_t> buf(1 << 14);
    ASSERT_EQ(wyqiResizeLinear_32f_C1R(img.data(), 40, out.data(), 56, {0, 0}, dst, 0xA1, nullptr,
                                       reinterpret_cast<const ResizeSpec*>(spec.data()), buf.data()),
              StatusOk);
    SrcView<Wyq32f> v{reinterpret_cast<const uint8_t*>(img.data()), 40, 9, 6, 1};
    for (int i = 0; i < 11; ++i)
      for (int j = 0; j < 14; ++j) ASSERT_EQ(out[i * 14 + j], linearRef(v, 14, 11, j, i, 0, 0xA1, false));
  }
}

// Sources that end (or start) at a no-access page with the replicate border: the vector row passes read
// nothing beyond the row's taps.
template <class T, int C>
void againstGuard(LinFn<T> fn, Make make, bool q14) {
  const Size2D sizes[][2] = {{{37, 5}, {53, 7}}, {{53, 7}, {37, 5}}, {{40, 4}, {17, 3}}, {{19, 3}, {19, 3}}};
  for (const auto& sz : sizes)
    for (Guard g : {Guard::After, Guard::Before}) {
      const Size2D src = sz[0], dst = sz[1];
      const int step = src.width * C * static_cast<int>(sizeof(T));
      GuardedImage<T> img(src.width * C, src.height, step, g);
      std::vector<T> fill(static_cast<size_t>(src.width) * C * src.height);
      fillRandom(fill.data(), fill.size(), 31);
      std::memcpy(img.data(), fill.data(), fill.size() * sizeof(T));
      std::vector<uint8_t> spec = makeSpec(make, src, dst);
      std::vector<T> out(static_cast<size_t>(dst.width) * C * dst.height);
      std::vector<uint8_t> buf(1 << 14);
      ASSERT_EQ(fn(img.data(), step, out.data(), dst.width * C * sizeof(T), {0, 0}, dst, 1, nullptr,
                   reinterpret_cast<const ResizeSpec*>(spec.data()), buf.data()),
                StatusOk);
      const SrcView<T> v{reinterpret_cast<const uint8_t*>(img.data()), step, src.width, src.height, C};
      for (int i = 0; i < dst.height; ++i)
        for (int j = 0; j < dst.width; ++j)
          for (int c = 0; c < C; ++c)
            ASSERT_EQ(out[(i * dst.width + j) * C + c], expected(v, dst.width, dst.height, j, i, c, 1, q14));
    }
}

TEST(ResizeLinear, RowsEndAgainstAGuardPage) {
  againstGuard<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::Q14, true);
  againstGuard<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::Q14, true);
  againstGuard<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::Q14, true);
  againstGuard<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::F32, false);
  againstGuard<Wyq16u, 1>(wyqiResizeLinear_16u_C1R, Make::F32, false);
  againstGuard<Wyq16s, 3>(wyqiResizeLinear_16s_C3R, Make::F32, false);
}

// Tiles at their source offsets read nothing outside the image with the replicate border: the image flush
// against a no-access page after its last byte and before its first, and the bytes around it (row padding,
// two pixels and rows on every side) and the work buffer filled with two different bytes, which must give
// the same, correct, output. Whole images and tilings of 1 x 1, 3 x 2, 7 x 5 and about half the image.
template <class T, int C>
void tilesReadOnlyTheImage(LinFn<T> fn, Make make, bool q14) {
  const Size2D sizes[][2] = {{{37, 5}, {53, 7}},  {{53, 7}, {37, 5}}, {{40, 8}, {20, 4}}, {{20, 4}, {40, 8}},
                             {{19, 3}, {19, 3}},  {{7, 9}, {21, 27}}, {{63, 27}, {21, 9}}, {{2, 2}, {5, 3}},
                             {{41, 6}, {13, 2}}};
  const int pad = 3 * static_cast<int>(sizeof(T));  // bytes past each row's last pixel inside the step
  for (const auto& sz : sizes) {
    const Size2D src = sz[0], dst = sz[1];
    std::vector<uint8_t> spec = makeSpec(make, src, dst);
    auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
    const int rowBytes = src.width * C * static_cast<int>(sizeof(T));
    std::vector<T> pixels(static_cast<size_t>(src.width) * C * src.height);
    fillRandom(pixels.data(), pixels.size(), 77 + src.width);
    const Size2D shapes[] = {dst, {1, 1}, {3, 2}, {7, 5}, {dst.width / 2 + 1, dst.height / 2 + 1}};
    // All tiles of one shape over the destination from the image at `origin`; the work buffer filled with b.
    auto run = [&](const uint8_t* origin, int step, Size2D shape, uint8_t b) {
      std::vector<T> out(static_cast<size_t>(dst.width) * C * dst.height);
      const int dstStep = dst.width * C * static_cast<int>(sizeof(T));
      for (int y = 0; y < dst.height; y += shape.height)
        for (int x = 0; x < dst.width; x += shape.width) {
          const Size2D tile{std::min(shape.width, dst.width - x), std::min(shape.height, dst.height - y)};
          Point2D o;
          int32_t bufSize = 0;
          EXPECT_EQ(wyqiResizeGetSrcOffset_8u(sp, {x, y}, &o), StatusOk);
          EXPECT_EQ(wyqiResizeGetBufferSize_8u(sp, tile, C, &bufSize), StatusOk);
          std::vector<uint8_t> buf(static_cast<size_t>(bufSize), b);
          const T* pSrc = reinterpret_cast<const T*>(origin + static_cast<intptr_t>(o.y) * step +
                                                     static_cast<intptr_t>(o.x) * C * sizeof(T));
          EXPECT_EQ(fn(pSrc, step, out.data() + (static_cast<size_t>(y) * dst.width + x) * C, dstStep, {x, y}, tile,
                       BorderRepl, nullptr, sp, buf.data()),
                    StatusOk);
        }
      return out;
    };
    auto check = [&](const std::vector<T>& out, const SrcView<T>& v, const char* what, Size2D shape) {
      for (int i = 0; i < dst.height; ++i)
        for (int j = 0; j < dst.width; ++j)
          for (int c = 0; c < C; ++c) {
            const T want = expected(v, dst.width, dst.height, j, i, c, BorderRepl, q14);
            ASSERT_EQ(std::memcmp(&out[(static_cast<size_t>(i) * dst.width + j) * C + c], &want, sizeof(T)), 0)
                << src.width << "x" << src.height << " -> " << dst.width << "x" << dst.height << " " << what
                << ", tiles " << shape.width << "x" << shape.height << ", pixel " << j << "," << i << " channel "
                << c;
          }
    };
    for (const int step : {rowBytes, rowBytes + pad}) {
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedImage<T> img(src.width * C, src.height, step, g);
        for (int y = 0; y < src.height; ++y)
          std::memcpy(img.row(y), pixels.data() + static_cast<size_t>(y) * src.width * C, rowBytes);
        const SrcView<T> v{reinterpret_cast<const uint8_t*>(img.data()), step, src.width, src.height, C};
        for (const Size2D& shape : shapes)
          check(run(reinterpret_cast<const uint8_t*>(img.data()), step, shape, 0),
                v, g == Guard::After ? "guard after" : "guard before", shape);
      }
      // Two readable pixels and rows around the image, then the same image in two differently filled frames.
      const int margin = 2 * C * static_cast<int>(sizeof(T));
      const int frameStep = step + 2 * margin;
      for (const Size2D& shape : shapes) {
        std::vector<T> outs[2];
        for (int k = 0; k < 2; ++k) {
          const uint8_t fill = k == 0 ? 0x7F : 0xFF;  // a large value, and NaN or the type's top
          std::vector<uint8_t> frame(static_cast<size_t>(frameStep) * (src.height + 4), fill);
          uint8_t* origin = frame.data() + 2 * frameStep + margin;
          for (int y = 0; y < src.height; ++y)
            std::memcpy(origin + static_cast<size_t>(y) * frameStep,
                        pixels.data() + static_cast<size_t>(y) * src.width * C, rowBytes);
          outs[k] = run(origin, frameStep, shape, fill);
          check(outs[k], {origin, frameStep, src.width, src.height, C}, k == 0 ? "frame 0x7F" : "frame 0xFF", shape);
        }
        ASSERT_EQ(std::memcmp(outs[0].data(), outs[1].data(), outs[0].size() * sizeof(T)), 0);
      }
    }
  }
}

TEST(ResizeLinear, TilesReadOnlyTheImage) {
  tilesReadOnlyTheImage<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::Q14, true);
  tilesReadOnlyTheImage<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::Q14, true);
  tilesReadOnlyTheImage<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::Q14, true);
  tilesReadOnlyTheImage<Wyq8u, 1>(wyqiResizeLinear_8u_C1R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq8u, 3>(wyqiResizeLinear_8u_C3R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq8u, 4>(wyqiResizeLinear_8u_C4R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq16u, 1>(wyqiResizeLinear_16u_C1R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq16u, 3>(wyqiResizeLinear_16u_C3R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq16u, 4>(wyqiResizeLinear_16u_C4R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq32f, 1>(wyqiResizeLinear_32f_C1R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq32f, 3>(wyqiResizeLinear_32f_C3R, Make::F32, false);
  tilesReadOnlyTheImage<Wyq32f, 4>(wyqiResizeLinear_32f_C4R, Make::F32, false);
}

// Enlargements by two on both axes and along x only (the top and bottom strips in the rows' vector blocks;
// in the 16-byte builds the rows of one channel in bands of 32 with their side pixels, their blocks from a
// 16-byte boundary of the destination, which the widths move): source widths 2 ... 49 (destination tails
// of 16- and 32-column blocks; odd widths as the tile from column 1) and heights 2 ... 9 (a source needs
// two rows), 20 and 40 (bands of 32 rows and a part; the tall ones as the tile from row 1 and 2, the second
// with a band boundary inside a row pair), the source flush against a no-access page after and before it
// and the destination flush against one after it, with the replicate border; each side in memory from a
// source with readable margins at every seventh width.
template <int C>
void checkTwice(LinFn<Wyq8u> fn, uint64_t seed) {
  std::vector<uint8_t> buf(1 << 14);
  for (int sh : {2, 3, 4, 5, 6, 7, 8, 9, 20, 40})
    for (int sw = 2; sw <= 3 * 16 + 1; ++sw) {
      const Size2D src{sw, sh}, dst{2 * sw, sh % 3 == 0 ? 3 * sh - 1 : 2 * sh};
      std::vector<uint8_t> spec = makeSpec(Make::Q14, src, dst);
      auto* sp = reinterpret_cast<const ResizeSpec*>(spec.data());
      auto run = [&](const Wyq8u* origin, int step, SrcView<Wyq8u> v, int border, int x0, const char* what) {
        const int y0 = sh > 9 ? sh / 20 : 0;
        const Size2D tile{dst.width - x0, dst.height - y0};
        GuardedImage<Wyq8u> out(tile.width * C, tile.height, tile.width * C, Guard::After);
        Point2D o;
        ASSERT_EQ(wyqiResizeGetSrcOffset_8u(sp, {x0, y0}, &o), StatusOk);
        ASSERT_EQ(fn(origin + static_cast<intptr_t>(o.y) * step + o.x * C, step, out.data(), out.step(), {x0, y0},
                     tile, border, nullptr, sp, buf.data()),
                  StatusOk);
        for (int i = 0; i < tile.height; ++i)
          for (int j = 0; j < tile.width; ++j)
            for (int c = 0; c < C; ++c)
              ASSERT_EQ(out.row(i)[j * C + c], expected(v, dst.width, dst.height, x0 + j, y0 + i, c, border, true))
                  << sw << "x" << sh << " -> " << dst.width << "x" << dst.height << ", " << what << ", border 0x"
                  << std::hex << border << std::dec << ", tile from " << x0 << "," << y0 << ", pixel " << x0 + j
                  << "," << y0 + i << " channel " << c;
      };
      const int step = sw * C;
      for (int x0 = 0; x0 <= 1; ++x0) {
        for (Guard g : {Guard::After, Guard::Before}) {
          GuardedImage<Wyq8u> img(step, sh, step, g);
          fillRandom(img.data(), static_cast<size_t>(step) * sh, seed++);
          run(img.data(), step, {img.data(), step, sw, sh, C}, BorderRepl, x0,
              g == Guard::After ? "guard after" : "guard before");
        }
        if (sw % 7 != 0) continue;
        for (int border : {0x51, 0xA1, 0x31, 0xC1, 0xF0}) {
          Source<Wyq8u> s(sw, sh, C, (seed & 1) != 0, seed);
          ++seed;
          run(reinterpret_cast<const Wyq8u*>(s.view.origin), static_cast<int>(s.view.step), s.view, border, x0,
              "margins in memory");
        }
      }
    }
}

TEST(ResizeLinear, TwiceEveryWidthAndHeight) {
  checkTwice<1>(wyqiResizeLinear_8u_C1R, 51);
  checkTwice<4>(wyqiResizeLinear_8u_C4R, 52);
}

TEST(ResizeLinear, BuildsAgree) {
  const Size2D src{37, 11}, dst{53, 17};
  std::vector<Wyq8u> in(37 * 4 * 11);
  fillRandom(in.data(), in.size(), 9);
  for (Make m : {Make::Q14, Make::F32}) {
    std::vector<uint8_t> spec = makeSpec(m, src, dst);
    EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeLinear_8u_C4R", 53 * 4 * 17,
                            [&](decltype(&wyqiResizeLinear_8u_C4R) f, Wyq8u* out) {
                              std::vector<uint8_t> buf(1 << 16);
                              return f(in.data(), 148, out, 212, {0, 0}, {53, 17}, 1, nullptr,
                                       reinterpret_cast<const ResizeSpec*>(spec.data()), buf.data());
                            }));
  }
  // Top and left in memory: a readable row and column around the image.
  std::vector<Wyq32f> fin(39 * 3 * 13);
  fillUniform(fin.data(), fin.size(), 4, -10.0f, 10.0f);
  const Wyq32f* origin = fin.data() + 39 * 3 + 3;
  std::vector<uint8_t> spec = makeSpec(Make::F32, src, dst);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeLinear_32f_C3R", 53 * 3 * 17,
                          [&](decltype(&wyqiResizeLinear_32f_C3R) f, Wyq32f* out) {
                            std::vector<uint8_t> buf(1 << 16);
                            return f(origin, 468, out, 636, {0, 0}, {53, 17}, 0x51, nullptr,
                                     reinterpret_cast<const ResizeSpec*>(spec.data()), buf.data());
                          }));
  std::vector<Wyq16s> sin(40 * 20);
  fillRandom(sin.data(), sin.size(), 6);
  std::vector<uint8_t> half = makeSpec(Make::F32, {40, 20}, {20, 10});
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeLinear_16s_C1R", 20 * 10,
                          [&](decltype(&wyqiResizeLinear_16s_C1R) f, Wyq16s* out) {
                            std::vector<uint8_t> buf(1 << 12);
                            return f(sin.data(), 80, out, 40, {0, 0}, {20, 10}, 1, nullptr,
                                     reinterpret_cast<const ResizeSpec*>(half.data()), buf.data());
                          }));
}

}  // namespace
