// Packed 4:2:2 tiled resize: the queries and initialisations with their checks in order and the spec
// tables against their definitions; linear and nearest tiles against scalar models written from the
// definitions (single-precision blends rounded to nearest even, taps outside the image from the nearest
// row, pixel or complete pair), border BorderRepl equal to BorderAllInMem on a source padded by its edges,
// every even tiling equal to the one-tile image, specs and work buffers of exactly the queried sizes
// against guard pages, refused specs of the other method, and agreement of every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/sparse.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// A spec of exactly the queried size, the block's last byte against a guard page.
struct Spec {
  GuardPageBlock* block = nullptr;
  ResizeYUV422Spec* p = nullptr;
  StatusCode status = StatusOk;
  Spec(Size2D src, Size2D dst, bool linear) {
    int32_t size = 0, init = 0;
    const StatusCode q = wyqiResizeYUV422GetSize(src, dst, linear ? ResizeLinear : ResizeNearest, 0, &size, &init);
    EXPECT_TRUE(q == StatusOk || q == WarnCropped) << q;
    EXPECT_EQ(init, 64);
    block = new GuardPageBlock(static_cast<size_t>(size), Guard::After);
    p = reinterpret_cast<ResizeYUV422Spec*>(block->data());
    status = linear ? wyqiResizeYUV422LinearInit(src, dst, p) : wyqiResizeYUV422NearestInit(src, dst, p);
  }
  ~Spec() { delete block; }
  Spec(const Spec&) = delete;
};

// A packed image: width pixels of 2 bytes per row.
struct Image {
  int width, height;
  std::vector<uint8_t> px;
  uint8_t luma(int x, int y) const { return px[static_cast<size_t>(y) * 2 * width + 2 * x]; }
  // Chroma byte ch (1 Cb, 3 Cr) of pair p.
  uint8_t chroma(int p, int y, int ch) const { return px[static_cast<size_t>(y) * 2 * width + 4 * p + ch]; }
};
Image randomImage(int w, int h, uint32_t seed) {
  Image m{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 2)};
  std::mt19937 rng(seed);
  for (auto& v : m.px) v = static_cast<uint8_t>(rng());
  return m;
}
uint8_t rne(float v) {
  const float r = std::nearbyint(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}
int clampTo(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

struct Pos {
  int n;
  float f;
};
Pos linearPos(int i, int S, int D) {
  const double c = (i + 0.5) * (static_cast<double>(S) / D) - 0.5;
  const double n = std::floor(c);
  return {static_cast<int>(n), static_cast<float>(c - n)};
}
int nearestPos(int i, int S, int D) { return static_cast<int>((i + 0.5) * (static_cast<double>(S) / D) - 1e-10); }

// Linear destination byte (2j + (ch & 1 ? ...)): b is the byte index within the destination row.
uint8_t linearModel(const Image& s, int dw, int dh, int j2, int i) {
  const Pos py = linearPos(i, s.height, dh);
  const int r0 = clampTo(py.n, s.height - 1), r1 = clampTo(py.n + 1, s.height - 1);
  const int px = j2 / 2, ch = j2 & 3;
  float p, q;
  if ((ch & 1) == 0) {
    const Pos x = linearPos(px, s.width, dw);
    const int a = clampTo(x.n, s.width - 1), b = clampTo(x.n + 1, s.width - 1);
    auto h = [&](int r) { return s.luma(a, r) + x.f * (static_cast<float>(s.luma(b, r)) - s.luma(a, r)); };
    p = h(r0);
    q = h(r1);
  } else {
    const Pos x = linearPos(j2 / 4, s.width, dw);  // pair coordinate = luma position of the pair index
    const int last = s.width / 2 - 1;
    const int a = clampTo(x.n, last), b = clampTo(x.n + 1, last);
    auto h = [&](int r) {
      return s.chroma(a, r, ch) + x.f * (static_cast<float>(s.chroma(b, r, ch)) - s.chroma(a, r, ch));
    };
    p = h(r0);
    q = h(r1);
  }
  return rne(p + py.f * (q - p));
}
uint8_t nearestModel(const Image& s, int dw, int dh, int j2, int i) {
  const int r = nearestPos(i, s.height, dh), ch = j2 & 3;
  if ((ch & 1) == 0) return s.luma(nearestPos(j2 / 2, s.width, dw), r);
  const int p = std::min(nearestPos(j2 / 4, s.width, dw), s.width / 2 - 1);
  return s.chroma(p, r, ch);
}

// Runs the whole destination (dw x dh; its odd last column stays 0) in tiles of tw x th (tw even) from a
// source whose pixel (0, 0) is pixel (pad, pad) of `mem`, the memory image that ends at a guard page.
std::vector<uint8_t> runTiles(const Spec& spec, bool linear, const Image& mem, int pad, int dw, int dh, int tw, int th,
                              int border = BorderRepl, Guard side = Guard::After) {
  const int step = 2 * mem.width + 6;
  GuardedImage<uint8_t> in(2 * mem.width, mem.height, step, side);
  for (int y = 0; y < mem.height; ++y)
    std::memcpy(in.row(y), mem.px.data() + static_cast<size_t>(y) * 2 * mem.width, 2 * mem.width);
  const uint8_t* origin = in.row(pad) + 2 * pad;
  SentinelImage<uint8_t> out(2 * dw, dh);
  for (int y = 0; y < dh; y += th)
    for (int x = 0; x < dw; x += tw) {
      Point2D so{};
      EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(spec.p, {x, y}, &so), StatusOk);
      const Size2D tile{std::min(tw, dw - x), std::min(th, dh - y)};
      if (tile.width < 2) continue;  // an odd destination's last column
      int32_t bytes = 0;
      wyqiResizeYUV422GetBufSize(spec.p, tile, &bytes);
      GuardedBuffer<uint8_t> buf(static_cast<size_t>(bytes), Guard::After);
      const uint8_t* ps = origin + static_cast<ptrdiff_t>(so.y) * step + 2 * so.x;
      uint8_t* pd = out.row(y) + 2 * x;
      const StatusCode st =
          linear ? wyqiResizeYUV422Linear_8u_C2R(ps, step, pd, out.step(), {x, y}, tile, border, nullptr, spec.p,
                                                 buf.data())
                 : wyqiResizeYUV422Nearest_8u_C2R(ps, step, pd, out.step(), {x, y}, tile, spec.p, buf.data());
      EXPECT_EQ(st, (tile.width & 1) ? WarnCropped : StatusOk) << x << "," << y;
    }
  EXPECT_TRUE(out.intact());
  std::vector<uint8_t> r(static_cast<size_t>(2 * dw) * dh);
  for (int y = 0; y < dh; ++y) std::memcpy(r.data() + static_cast<size_t>(y) * 2 * dw, out.row(y), 2 * dw);
  return r;
}

// The source with `pad` replicated pixels (pairs for chroma) and rows on every side.
Image padded(const Image& s, int pad) {
  Image p{s.width + 2 * pad, s.height + 2 * pad, {}};
  p.px.resize(static_cast<size_t>(p.width) * p.height * 2);
  for (int y = 0; y < p.height; ++y) {
    const int sy = clampTo(y - pad, s.height - 1);
    for (int x = 0; x < p.width; ++x) {
      const int sx = clampTo(x - pad, s.width - 1);
      uint8_t* d = &p.px[(static_cast<size_t>(y) * p.width + x) * 2];
      d[0] = s.luma(sx, sy);
      const int pair = clampTo((x - pad) >> 1, s.width / 2 - 1);
      d[1] = s.chroma(pair, sy, (x & 1) ? 3 : 1);
    }
  }
  return p;
}

TEST(ResizeYUV422, QueriesAndInitialisationsCheckInOrder) {
  int32_t a = 0, b = 0;
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {4, 4}, ResizeLinear, 0, nullptr, &b), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV422GetSize({0, 8}, {1, 4}, 3, 0, &a, &b), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV422GetSize({1, 8}, {4, 4}, 3, 0, &a, &b), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {4, 4}, 3, 0, &a, &b), ErrInterpolation);
  for (int code : {0, 6, 8, 16}) EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {4, 4}, code, 0, &a, &b), ErrMode) << code;
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {4, 4}, ResizeLinear, 1, &a, &b), ErrMode);
  EXPECT_EQ(wyqiResizeYUV422GetSize({3, 8}, {4, 4}, ResizeLinear, 0, &a, &b), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetSize({4, 1}, {4, 4}, ResizeLinear, 0, &a, &b), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetSize({3, 1}, {4, 4}, ResizeNearest, 0, &a, &b), WarnCropped);
  a = b = 0;
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {4, 4}, ResizeNearest, 1, &a, &b), WarnAntialiasIgnored);
  EXPECT_GT(a, 0);
  // T = A(320) + A(240) + A(320) / 2 = 736; nearest 4T + 168, linear 8T + 168, each + 64.
  EXPECT_EQ(wyqiResizeYUV422GetSize({640, 480}, {320, 240}, ResizeNearest, 0, &a, &b), StatusOk);
  EXPECT_EQ(a, 4 * 736 + 168 + 64);
  EXPECT_EQ(wyqiResizeYUV422GetSize({640, 480}, {320, 241}, ResizeLinear, 0, &a, &b), StatusOk);
  EXPECT_EQ(a, 8 * (320 + 256 + 160) + 168 + 64);
  EXPECT_EQ(wyqiResizeYUV422GetSize({640, 480}, {321, 240}, ResizeLinear, 0, &a, &b), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {0x7FFFFF00, 4}, ResizeNearest, 0, &a, &b), ErrSizeOverflow);
  EXPECT_EQ(wyqiResizeYUV422GetSize({8, 8}, {200000000, 4}, ResizeLinear, 0, &a, &b), ErrSizeOverflow);

  std::vector<uint8_t> mem(4096, 0xEE);
  auto* p = reinterpret_cast<ResizeYUV422Spec*>(mem.data());
  EXPECT_EQ(wyqiResizeYUV422LinearInit({8, 8}, {4, 4}, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV422LinearInit({8, 0}, {4, 4}, p), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV422LinearInit({3, 8}, {4, 4}, p), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422LinearInit({8, 1}, {4, 4}, p), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422NearestInit({8, 8}, {1, 4}, p), ErrSize);
  for (uint8_t v : mem) ASSERT_EQ(v, 0xEE);
  EXPECT_EQ(wyqiResizeYUV422NearestInit({3, 1}, {4, 4}, p), WarnCropped);
  // Odd heights are accepted without a warning, odd widths are not; specs of exactly the queried size.
  EXPECT_EQ(Spec({640, 480}, {320, 241}, true).status, StatusOk);
  EXPECT_EQ(Spec({640, 480}, {321, 240}, true).status, WarnCropped);
  EXPECT_EQ(Spec({641, 480}, {320, 240}, false).status, WarnCropped);
}

TEST(ResizeYUV422, SpecTablesAndTileQueries) {
  const Size2D src{20, 9}, dst{34, 14};
  Spec lin(src, dst, true), nn(src, dst, false);
  ASSERT_EQ(lin.status, StatusOk);
  ASSERT_EQ(nn.status, StatusOk);
  int32_t bs[4];
  EXPECT_EQ(wyqiResizeYUV422GetBorderSize(lin.p, bs), StatusOk);
  EXPECT_EQ(std::vector<int32_t>(bs, bs + 4), (std::vector<int32_t>{2, 1, 2, 1}));
  EXPECT_EQ(wyqiResizeYUV422GetBorderSize(nn.p, bs), StatusOk);
  EXPECT_EQ(std::vector<int32_t>(bs, bs + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(wyqiResizeYUV422GetBorderSize(nn.p, nullptr), ErrNullPointer);

  Point2D o{};
  EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(lin.p, {3, 0}, &o), ErrChromaAlign);
  EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(lin.p, {2, 3}, &o), StatusOk);
  EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(lin.p, {34, 0}, &o), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(lin.p, {0, -1}, &o), ErrOutOfRange);
  for (int x = 0; x < dst.width; x += 2)
    for (int y = 0; y < dst.height; ++y) {
      ASSERT_EQ(wyqiResizeYUV422GetSrcOffset(lin.p, {x, y}, &o), StatusOk);
      EXPECT_EQ(o.x, static_cast<int>(std::floor(x * 20.0 / 34)) & ~1);
      EXPECT_EQ(o.y, static_cast<int>(std::floor(y * 9.0 / 14)));
    }
  Size2D z{};
  for (int x = 0; x < dst.width; x += 2)
    for (int w = 2; x + w <= dst.width + 3; w += 3) {
      const StatusCode st = wyqiResizeYUV422GetSrcRoi(nn.p, {x, 2}, {w, 5}, &o, &z);
      EXPECT_EQ(st, w > dst.width || (w & 1) ? WarnCropped : StatusOk);
      EXPECT_EQ(o.x & 1, 0);
      EXPECT_EQ(z.width & 1, 0);
      const int cw = std::min(w, dst.width - x);
      const int last = nearestPos(x + cw - 1, 20, 34);
      EXPECT_EQ(o.x + z.width, (last + 2) & ~1);
      EXPECT_EQ(o.y + z.height, nearestPos(std::min(6, dst.height - 1), 9, 14) + 1);
    }
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {0, 0}, {1, 4}, &o, &z), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {0, 0}, {4, 0}, &o, &z), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {1, 0}, {4, 4}, &o, &z), ErrChromaAlign);
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {0, 14}, {4, 4}, &o, &z), ErrOutOfRange);
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {0, 0}, {36, 4}, &o, &z), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV422GetSrcRoi(nn.p, {0, 0}, {4, 4}, nullptr, &z), ErrNullPointer);

  int32_t n = 0;
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(nullptr, {4, 4}, &n), ErrNullPointer);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(lin.p, {0, 4}, &n), WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(lin.p, {1, 4}, &n), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(lin.p, {5, 4}, &n), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(lin.p, {4, 15}, &n), WarnCropped);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(nn.p, {34, 14}, &n), StatusOk);
  EXPECT_EQ(n, 4 * (64 + 32 + 32) + 64);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(lin.p, {34, 14}, &n), StatusOk);
  EXPECT_EQ(n, 4 * (64 + 32 + 32) + 4 * ((68 + 63) & ~31) + 8 * ((34 + 63) & ~31) + 64);
  std::vector<uint8_t> other(256, 0);
  EXPECT_EQ(wyqiResizeYUV422GetBufSize(reinterpret_cast<ResizeYUV422Spec*>(other.data()), {4, 4}, &n),
            ErrSpecMismatch);
}

TEST(ResizeYUV422, TilesAgainstTheModelsBordersAndEveryTiling) {
  struct Case {
    Size2D src, dst;
  };
  const Case cases[] = {
      {{4, 2}, {8, 4}},     {{8, 6}, {32, 24}},   {{20, 12}, {20, 12}}, {{40, 24}, {14, 9}},
      {{22, 10}, {30, 17}}, {{64, 8}, {10, 30}},  {{11, 7}, {18, 9}},   {{18, 9}, {13, 11}},
      {{24, 12}, {12, 6}},  {{28, 10}, {14, 5}},  // halving
  };
  uint32_t seed = 3;
  for (const Case& c : cases) {
    const Image s = randomImage(c.src.width, c.src.height, seed++);
    const int dw = c.dst.width, dh = c.dst.height, ew = dw & ~1;
    SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " -> " << dw << "x" << dh);
    for (bool linear : {false, true}) {
      if (linear && c.src.width < 4) continue;
      Spec spec(c.src, c.dst, linear);
      const std::vector<uint8_t> one = runTiles(spec, linear, s, 0, dw, dh, dw + 1, dh);
      for (int i = 0; i < dh; ++i)
        for (int b = 0; b < 2 * dw; ++b) {
          const uint8_t want = b >= 2 * ew ? 0 : linear ? linearModel(s, dw, dh, b, i) : nearestModel(s, dw, dh, b, i);
          ASSERT_EQ(one[static_cast<size_t>(i) * 2 * dw + b], want)
              << (linear ? "linear" : "nearest") << " row " << i << " byte " << b;
        }
      for (Size2D t : {Size2D{2, 1}, Size2D{4, 3}, Size2D{6, 2}, Size2D{8, 5}})
        EXPECT_TRUE(runTiles(spec, linear, s, 0, dw, dh, t.width, t.height) == one)
            << "tiles " << t.width << "x" << t.height;
      // Edge taps read from memory around a source padded by its edge pixel, pair and row.
      if (linear && !(c.src.width & 1))
        for (Size2D t : {Size2D{dw + 1, dh}, Size2D{4, 3}})
          EXPECT_TRUE(runTiles(spec, true, padded(s, 2), 2, dw, dh, t.width, t.height, BorderAllInMem) == one)
              << "in memory";
    }
  }
}

// Every even destination width 2 … 50 (every tail after none to three registers of output bytes, 16 and
// 32 bytes, of the blends and of exact halving), halved, reduced by 2/3 and enlarged, linear and nearest,
// one tile and two-pixel tiles, against the models.
TEST(ResizeYUV422, EveryEvenWidth) {
  for (int dw = 2; dw <= 50; dw += 2)
    for (int sw : {2 * dw, (3 * dw / 2 + 1) & ~1, (dw / 2 + 2) & ~1})
      for (bool linear : {true, false}) {
        if (linear && sw < 4) continue;  // linear sources are at least 4 wide
        const Image s = randomImage(sw, 4, static_cast<uint32_t>(dw + sw));
        SCOPED_TRACE(testing::Message() << (linear ? "linear " : "nearest ") << sw << " -> " << dw);
        Spec spec({sw, 4}, {dw, 3}, linear);
        const std::vector<uint8_t> one = runTiles(spec, linear, s, 0, dw, 3, dw, 3);
        for (int i = 0; i < 3; ++i)
          for (int b = 0; b < 2 * dw; ++b)
            ASSERT_EQ(one[static_cast<size_t>(i) * 2 * dw + b],
                      linear ? linearModel(s, dw, 3, b, i) : nearestModel(s, dw, 3, b, i))
                << "row " << i << " byte " << b;
        EXPECT_TRUE(runTiles(spec, linear, s, 0, dw, 3, 2, 1) == one);
      }
}

// Enlargements by exactly 2 on the x axis (the integer path; 2 on the y axis, 1 and 1/2 there too) at every
// source width 4 … 44, odd ones included (every count of pairs before, between and after its blocks of
// four, and every tail of the 16- and 32-byte row blends), against the model: one tile with the source
// against a guard page after it and before it, two-pixel tiles and tiles 6 wide (odd image pairs first),
// and the taps read from memory around a padded source.
TEST(ResizeYUV422, DoublingEveryWidthAndTiling) {
  for (int sw = 4; sw <= 44; ++sw)
    for (int sh : {2, 5})
      for (int dh : {2 * sh, sh, sh / 2}) {
        const int dw = 2 * sw;
        const Image s = randomImage(sw, sh, static_cast<uint32_t>(31 * sw + dh));
        SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << dw << "x" << dh);
        Spec spec({sw, sh}, {dw, dh}, true);
        for (Guard side : {Guard::After, Guard::Before}) {
          const std::vector<uint8_t> one = runTiles(spec, true, s, 0, dw, dh, dw, dh, BorderRepl, side);
          for (int i = 0; i < dh; ++i)
            for (int b = 0; b < 2 * dw; ++b)
              ASSERT_EQ(one[static_cast<size_t>(i) * 2 * dw + b], linearModel(s, dw, dh, b, i))
                  << "row " << i << " byte " << b;
        }
        const std::vector<uint8_t> one = runTiles(spec, true, s, 0, dw, dh, dw, dh);
        for (Size2D t : {Size2D{2, 1}, Size2D{6, 2}})
          EXPECT_TRUE(runTiles(spec, true, s, 0, dw, dh, t.width, t.height) == one) << "tiles " << t.width;
        if (!(sw & 1))
          EXPECT_TRUE(runTiles(spec, true, padded(s, 2), 2, dw, dh, dw, dh, BorderAllInMem) == one) << "in memory";
      }
}

// x86-64: source and destination rows 2^30 + 64 bytes apart, so that rows 2 and 3 lie past 2^31 from the
// first (reservations touched only where rows are written or read): the same bytes as at a tight step.
TEST(ResizeYUV422, RowsBeyondTwoGiB) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "32-bit address space";
  const int32_t step = (1 << 30) + 64;
  const Size2D src{12, 3}, dst{10, 4};
  SparseBlock in(size_t(step) * 2 + 64), out(size_t(step) * 3 + 64);
  if (!in.data() || !out.data()) GTEST_SKIP() << "no reservation";
  const Image s = randomImage(src.width, src.height, 91);
  for (int y = 0; y < src.height; ++y)
    std::memcpy(in.data() + size_t(y) * step, s.px.data() + size_t(y) * 2 * src.width, 2 * src.width);
  for (bool linear : {false, true}) {
    SCOPED_TRACE(linear ? "linear" : "nearest");
    Spec spec(src, dst, linear);
    const std::vector<uint8_t> want = runTiles(spec, linear, s, 0, dst.width, dst.height, dst.width, dst.height);
    int32_t bytes = 0;
    ASSERT_EQ(wyqiResizeYUV422GetBufSize(spec.p, dst, &bytes), StatusOk);
    std::vector<uint8_t> buf(size_t(bytes) + 64);
    const StatusCode st =
        linear ? wyqiResizeYUV422Linear_8u_C2R(in.data(), step, out.data(), step, {0, 0}, dst, BorderRepl, nullptr,
                                               spec.p, buf.data())
               : wyqiResizeYUV422Nearest_8u_C2R(in.data(), step, out.data(), step, {0, 0}, dst, spec.p, buf.data());
    ASSERT_EQ(st, StatusOk);
    for (int y = 0; y < dst.height; ++y)
      EXPECT_EQ(std::memcmp(out.data() + size_t(y) * step, want.data() + size_t(y) * 2 * dst.width, 2 * dst.width), 0)
          << "row " << y;
  }
}

// Constant images stay constant; a 4x enlargement's first rows blend row 0 alone and the first columns
// column 0 and pair 0 alone.
TEST(ResizeYUV422, EdgesOfAnEnlargementAndConstantImages) {
  Image s = randomImage(8, 6, 77);
  Spec spec({8, 6}, {32, 24}, true);
  const std::vector<uint8_t> out = runTiles(spec, true, s, 0, 32, 24, 32, 24);
  auto at = [&](int b, int i) { return out[static_cast<size_t>(i) * 64 + b]; };
  for (int i = 0; i < 2; ++i)
    for (int b = 0; b < 64; ++b) EXPECT_EQ(at(b, i), at(b, 0)) << b;
  for (int i = 2; i < 22; ++i) {
    EXPECT_EQ(at(0, i), at(2, i));  // pixels 0 and 1: column 0
    EXPECT_EQ(at(1, i), at(5, i));  // pairs 0 and 1: pair 0
  }
  Image flat{10, 6, std::vector<uint8_t>(120)};
  for (size_t k = 0; k < flat.px.size(); ++k) flat.px[k] = (k & 1) ? 90 : 200;
  for (bool linear : {true, false}) {
    Spec f({10, 6}, {27, 13}, linear);
    const std::vector<uint8_t> o = runTiles(f, linear, flat, 0, 27, 13, 27, 13);
    for (int i = 0; i < 13; ++i)
      for (int b = 0; b < 52; ++b) ASSERT_EQ(o[static_cast<size_t>(i) * 54 + b], (b & 1) ? 90 : 200);
  }
}

// Nearest enlargements whose destination lies over the source: one tile of the whole image makes its rows
// one after another, each reading the source as the rows before it left it, as one-row tiles do (a repeated
// row is not the row before's copy where either lies over the bytes they read). Destinations that start
// before, inside and after the source's bytes, on steps wider and narrower than the source's.
TEST(ResizeYUV422, NearestRowsOverTheSourceAsRowByRow) {
  struct Case {
    Size2D src, dst;
  };
  const Case cases[] = {{{16, 6}, {32, 12}}, {{10, 8}, {15, 13}}, {{24, 4}, {24, 11}}};
  for (const Case& c : cases) {
    const int sstep = 2 * c.src.width + 4;
    Spec spec(c.src, c.dst, false);
    int32_t bytes = 0;
    wyqiResizeYUV422GetBufSize(spec.p, c.dst, &bytes);  // WarnCropped for an odd width
    std::vector<uint8_t> buf(static_cast<size_t>(bytes));
    const size_t srcAt = 600, srcBytes = static_cast<size_t>(sstep) * c.src.height;
    for (int dstep : {2 * c.dst.width, 2 * c.dst.width + 6})
      for (ptrdiff_t off : {ptrdiff_t{-300}, ptrdiff_t{-40}, ptrdiff_t{0}, ptrdiff_t{2}, ptrdiff_t{36}, ptrdiff_t{130},
                            static_cast<ptrdiff_t>(srcBytes) - 30}) {
        SCOPED_TRACE(testing::Message() << c.src.width << "x" << c.src.height << " -> " << c.dst.width << "x"
                                        << c.dst.height << " step " << dstep << " offset " << off);
        std::vector<uint8_t> arena(4096);
        std::mt19937 rng(static_cast<uint32_t>(off + 7 * dstep));
        for (auto& v : arena) v = static_cast<uint8_t>(rng());
        std::vector<uint8_t> whole = arena, rows = arena;
        auto run = [&](std::vector<uint8_t>& a, int y, int h) {
          const uint8_t* src = a.data() + srcAt;
          uint8_t* dst = a.data() + srcAt + off + static_cast<ptrdiff_t>(y) * dstep;
          Point2D so{};
          EXPECT_EQ(wyqiResizeYUV422GetSrcOffset(spec.p, {0, y}, &so), StatusOk);
          EXPECT_EQ(wyqiResizeYUV422Nearest_8u_C2R(src + static_cast<ptrdiff_t>(so.y) * sstep, sstep, dst, dstep, {0, y},
                                                   {c.dst.width, h}, spec.p, buf.data()),
                    (c.dst.width & 1) ? WarnCropped : StatusOk);
        };
        run(whole, 0, c.dst.height);
        for (int y = 0; y < c.dst.height; ++y) run(rows, y, 1);
        EXPECT_TRUE(whole == rows);
      }
  }
}

TEST(ResizeYUV422, ProcessingChecksInOrderAndTheOtherMethodsSpec) {
  Spec lin({16, 8}, {8, 8}, true), nn({16, 8}, {8, 8}, false);
  std::vector<uint8_t> mem(32 * 12, 7), buf(1 << 12);
  const uint8_t* src = mem.data() + 64;  // rows around the image for BorderAllInMem
  SentinelImage<uint8_t> d(16, 8);
  auto L = [&](const Spec& s, Point2D o, Size2D z, int border) {
    return wyqiResizeYUV422Linear_8u_C2R(src, 32, d.data(), d.step(), o, z, border, nullptr, s.p, buf.data());
  };
  auto N = [&](const Spec& s, Point2D o, Size2D z) {
    return wyqiResizeYUV422Nearest_8u_C2R(src, 32, d.data(), d.step(), o, z, s.p, buf.data());
  };
  EXPECT_EQ(wyqiResizeYUV422Linear_8u_C2R(nullptr, 32, nullptr, 16, {1, 0}, {0, 8}, 7, nullptr, nullptr, nullptr),
            WarnNothingDone);
  EXPECT_EQ(wyqiResizeYUV422Nearest_8u_C2R(nullptr, 32, nullptr, 16, {1, 0}, {1, 8}, nullptr, nullptr), ErrSize);
  EXPECT_EQ(wyqiResizeYUV422Linear_8u_C2R(src, 32, d.data(), 16, {0, 0}, {8, 8}, 1, nullptr, lin.p, nullptr),
            ErrNullPointer);
  EXPECT_EQ(L(nn, {0, 0}, {8, 8}, 1), ErrSpecMismatch);
  EXPECT_EQ(N(lin, {0, 0}, {8, 8}), ErrSpecMismatch);
  EXPECT_EQ(L(lin, {8, 0}, {8, 8}, 1), ErrOutOfRange);
  EXPECT_EQ(N(nn, {0, 8}, {8, 8}), ErrOutOfRange);
  EXPECT_EQ(L(lin, {3, 0}, {8, 8}, 7), ErrChromaAlign);
  for (int b : {0, 2, 0x10, 0x1F0, 0xF1, 0x11, -1}) EXPECT_EQ(L(lin, {0, 0}, {8, 8}, b), ErrBorder) << b;
  EXPECT_TRUE(d.intact());
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 16; ++j) ASSERT_EQ(d.row(i)[j], 0);
  EXPECT_EQ(N(nn, {2, 3}, {4, 5}), StatusOk);
  EXPECT_EQ(L(lin, {0, 0}, {7, 8}, 1), WarnCropped);
  EXPECT_EQ(d.row(0)[11], 7);
  EXPECT_EQ(d.row(0)[12], 0);  // the odd last column is not written
  EXPECT_EQ(L(lin, {2, 0}, {8, 8}, BorderAllInMem), StatusOk);  // clipped by the offset alone
  EXPECT_EQ(N(nn, {0, 0}, {8, 9}), WarnCropped);
  EXPECT_TRUE(d.intact());
}

TEST(ResizeYUV422, BuildsAgree) {
  const Image s = randomImage(44, 30, 9);
  for (bool linear : {true, false}) {
    Spec spec({44, 30}, {26, 41}, linear);
    static uint8_t buf[1 << 15];
    const size_t n = 52 * 41;
    if (linear) {
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeYUV422Linear_8u_C2R", n,
                              [&](decltype(&wyqiResizeYUV422Linear_8u_C2R) f, Wyq8u* out) {
                                return f(s.px.data(), 88, out, 52, {0, 0}, {26, 41}, BorderRepl, nullptr, spec.p, buf);
                              }));
    } else {
      EXPECT_TRUE(buildsAgree("wyqimage", "wyqiResizeYUV422Nearest_8u_C2R", n,
                              [&](decltype(&wyqiResizeYUV422Nearest_8u_C2R) f, Wyq8u* out) {
                                return f(s.px.data(), 88, out, 52, {0, 0}, {26, 41}, spec.p, buf);
                              }));
    }
  }
}

}  // namespace
