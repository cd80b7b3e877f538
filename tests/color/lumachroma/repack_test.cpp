// The repacking conversions against the reference of repack_cases.cpp: every byte of every destination
// plane at widths 2–33 (to 195 for the filtering forms, the slices, the packed and paired movers and the
// luma of packed rows; every multiple of 4 to 392 for the resamplers, to 780 for the 4:1:1 changes), 1920
// and 1921 and heights around each minimum, planes at varying offsets and row gaps in sentinel images (the
// rounded-off columns and rows and the rows around a slice keep their bytes), sources against guard pages
// after and before them with chroma planes of exactly their stated size; sizes on both sides of the
// cache-bypassing thresholds; the check orders with nothing written on an error; the worked values; round
// trips exact by the rules; and agreement of the builds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "repacks.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"

using namespace lcr;
using wyq::test::Guard;
using wyq::test::GuardedImage;
using wyq::test::SentinelImage;

namespace {

uint8_t* rowAtTest(uint8_t* p, int32_t step, int r) { return p + ptrdiff_t(r) * step; }

void fill(Img& img, uint64_t seed) {
  wyq::test::Rng rng(seed);
  for (Plane& p : img)
    for (uint8_t& b : p.b) b = uint8_t(rng.next() >> 24);
}

// Sentinels: every plane in a sentinel image with row gaps. Guarded: sources with rows back to back against
// a no-access page after or before them. Contiguous: destinations too, so that every side's rows follow
// each other and the movers may take them as one run.
enum class Mode { Sentinels, GuardedAfter, GuardedBefore, ContiguousAfter, ContiguousBefore };
bool afterGuard(Mode m) { return m == Mode::GuardedAfter || m == Mode::ContiguousAfter; }
bool contiguous(Mode m) { return m == Mode::ContiguousAfter || m == Mode::ContiguousBefore; }

// Runs one case on a w x h region (layout for the slices) and compares every destination byte with the
// reference; `offset` moves the planes within their 64-byte lines.
::testing::AssertionResult runCase(const Case& c, int w, int h, int32_t layout, Mode mode, size_t offset, uint64_t seed) {
  Img src = sourcePlanes(c, w, h), dst = destinationPlanes(c, w, h);
  fill(src, seed);
  fill(dst, seed ^ 0x5A5A);
  Img want = dst;
  reference(c, src, want, w, h, layout);

  Io io;
  std::vector<std::unique_ptr<SentinelImage<uint8_t>>> sIn, sOut;
  std::vector<std::unique_ptr<GuardedImage<uint8_t>>> gIn;
  for (size_t i = 0; i < src.size(); ++i) {
    const Plane& p = src[i];
    const int rows = p.rows + p.above, bytes = p.bytes > 0 ? p.bytes : 1;
    uint8_t* base;
    int step;
    if (mode != Mode::Sentinels) {
      gIn.emplace_back(new GuardedImage<uint8_t>(bytes, rows > 0 ? rows : 1, bytes, afterGuard(mode) ? Guard::After : Guard::Before));
      base = gIn.back()->data(), step = bytes;
    } else {
      sIn.emplace_back(new SentinelImage<uint8_t>(bytes, rows > 0 ? rows : 1, 3 + 5 * i, (offset + 3 * i) % 64));
      base = sIn.back()->data(), step = sIn.back()->step();
    }
    for (int r = 0; r < rows; ++r) std::memcpy(base + size_t(r) * step, p.b.data() + size_t(r) * p.bytes, size_t(p.bytes));
    io.sp[i] = base + size_t(p.above) * step, io.ss[i] = step;
  }
  for (size_t i = 0; i < dst.size(); ++i) {
    const Plane& p = dst[i];
    const int rows = p.rows + p.above, bytes = p.bytes > 0 ? p.bytes : 1;
    uint8_t* base;
    int step;
    if (contiguous(mode)) {
      gIn.emplace_back(new GuardedImage<uint8_t>(bytes, rows > 0 ? rows : 1, bytes, afterGuard(mode) ? Guard::After : Guard::Before));
      base = gIn.back()->data(), step = bytes;
    } else {
      sOut.emplace_back(new SentinelImage<uint8_t>(bytes, rows > 0 ? rows : 1, 7 + 2 * i, (offset + 5 * i + 1) % 64));
      base = sOut.back()->data(), step = sOut.back()->step();
    }
    for (int r = 0; r < rows; ++r) std::memcpy(base + size_t(r) * step, p.b.data() + size_t(r) * p.bytes, size_t(p.bytes));
    io.dp[i] = base + size_t(p.above) * step, io.ds[i] = step;
  }
  int W, H;
  rounded(c, w, h, W, H);
  const bool warn = (c.order == Order::WarnOddWidth && (w & 1)) || (c.kind == Kind::Int && ((w & 1) || (h & 3)));
  const StatusCode st = c.call(io, Size2D{w, h}, layout);
  if (st != (warn ? WarnOddSize : StatusOk)) return ::testing::AssertionFailure() << c.name << " status " << st;
  for (size_t i = 0; i < dst.size(); ++i) {
    const Plane& p = want[i];
    for (int r = -p.above; r < p.rows; ++r)
      for (int x = 0; x < p.bytes; ++x) {
        const uint8_t got = rowAtTest(io.dp[i], io.ds[i], r)[x];
        if (got != p.at(r, x))
          return ::testing::AssertionFailure() << c.name << " " << w << "x" << h << " layout " << layout << " plane " << i
                                               << " row " << r << " byte " << x << ": " << int(got) << ", want "
                                               << int(p.at(r, x));
      }
    if (i < sOut.size())
      if (::testing::AssertionResult ok = sOut[i]->intact(); !ok) return ok << " " << c.name << " plane " << i;
  }
  return ::testing::AssertionSuccess();
}

std::vector<int32_t> layoutsOf(const Case& c) { return c.kind == Kind::Slice ? std::vector<int32_t>{1, 4, 16, 21, 23} : std::vector<int32_t>{21}; }

// The sizes of the sweep: widths 2–33 at heights around the case's minimum, and two wide rows; to 195 at
// one odd height where chroma moves in registers.
std::vector<Size2D> sweepSizes(const Case& c) {
  std::vector<Size2D> s;
  if (c.kind == Kind::Res) {
    const bool to411 = c.dsub == Sub::S411;
    for (int w : {4, 8, 12, 16, 28, 32, 64, 72, 132, 1920})
      for (int h : to411 ? std::vector<int>{2, 4, 6, 8} : std::vector<int>{4, 8, 12})
        s.push_back(Size2D{w, h});
    // Rows in registers: every length of the 4:1:1 or 1620 side up to three 32-byte registers and two more
    // (the forms that widen read one sample ahead), at a height with a last row.
    for (int w = 4; w <= 4 * (3 * 32 + 2); w += 4) s.push_back(Size2D{w, 8});
    return s;
  }
  const int m = c.minH == kAny ? 1 : c.minH;
  std::vector<int> hs = {m, m + 1, m + 2, m + 3, 2 * m + 1};
  if (c.kind == Kind::Int) hs = {4, 5, 7, 8, 12};
  if (c.kind == Kind::Up) hs = {8, 9, 16, 23};
  if (c.kind == Kind::Slice) hs = {2, 3, 4, 6, 9};
  for (int w = c.minW; w <= 33; ++w)
    for (int h : hs) s.push_back(Size2D{w, h});
  // The filtering forms take whole rows of chroma in vector registers: every chroma length up to three
  // 32-byte registers and one more, at an odd height.
  // The same for the movers that interleave or part packed 4:2:2 and two-plane pairs in registers, and
  // for the luma of packed rows.
  const auto pairs = [](L l) { return l == L::C2Y || l == L::C2U || l == L::C2R || l == L::P2 || l == L::P2r; };
  // The slices take luma and pair rows in registers too, at a height with rows between the edge rows.
  const bool wide = c.kind == Kind::Int || c.kind == Kind::Up || c.kind == Kind::Slice || c.kind == Kind::Gray ||
                    (c.kind == Kind::Move && (pairs(c.src) || pairs(c.dst)));
  if (wide)
    for (int w = 34; w <= 2 * (3 * 32 + 1) + 1; ++w) s.push_back(Size2D{w, c.kind == Kind::Slice ? hs[4] : hs[1]});
  // The 4:1:1 changes pick, repeat or alternate chroma a register at a time from rows of w/2, w/4 or
  // w/8 samples: each of those lengths to three 32-byte registers and one more (w a multiple of 4 past
  // the widths above).
  if (c.kind == Kind::Move && (c.ssub == Sub::S411 || c.dsub == Sub::S411) && c.ssub != c.dsub)
    for (int w = wide ? 196 : 34; w <= 8 * (3 * 32 + 1) + 4; w += w < 196 ? 1 : 4) s.push_back(Size2D{w, hs[1]});
  s.push_back(Size2D{1920, hs[0]});
  s.push_back(Size2D{1921, hs[2]});
  return s;
}

TEST(LumaChromaRepack, EveryByteAgainstTheReference) {
  uint64_t seed = 1;
  for (const Case& c : cases())
    for (const Size2D& z : sweepSizes(c))
      for (int32_t layout : layoutsOf(c)) {
        ASSERT_TRUE(runCase(c, z.width, z.height, layout, Mode::Sentinels, size_t(z.width * 7 + z.height) % 16, ++seed));
      }
}

TEST(LumaChromaRepack, SourcesReadOnlyInsideTheirPlanes) {
  for (const Case& c : cases())
    // 391: chroma rows of 4:1:1 long enough to take whole 32-byte registers.
    for (const Size2D& z : {Size2D{c.minW + 3, 9}, Size2D{37, 12}, Size2D{64, 16}, Size2D{66, 2}, Size2D{391, 5}}) {
      if (z.height < c.minH) continue;  // height 2: a first slice of two rows reads its two rows and one chroma row
      Size2D s = z;
      if (c.kind == Kind::Res) s = Size2D{s.width & ~3, 8};
      for (int32_t layout : layoutsOf(c))
        for (Mode m : {Mode::GuardedAfter, Mode::GuardedBefore}) ASSERT_TRUE(runCase(c, s.width, s.height, layout, m, 0, 99));
    }
}

// The movers between planes and two-plane pairs or packed 4:2:2 rows, and the luma of packed rows, on
// images whose rows all follow each other (one run a plane) and, at odd widths, whose rounded rows do not:
// every chroma length to three 32-byte registers and one more, odd heights, against guard pages on both
// sides of every plane.
TEST(LumaChromaRepack, ContiguousRowsAgainstGuardPages) {
  const auto interleaved = [](L l) { return l == L::P2 || l == L::P2r || l == L::C2Y || l == L::C2U || l == L::C2R; };
  const auto planes = [](L l) { return l == L::P3 || l == L::P3x; };
  uint64_t seed = 7;
  for (const Case& c : cases()) {
    const bool mover = c.kind == Kind::Move && ((interleaved(c.src) && planes(c.dst)) || (planes(c.src) && interleaved(c.dst)));
    if (!mover && c.kind != Kind::Gray) continue;
    for (int w = c.minW; w <= 2 * (3 * 32 + 1) + 1; ++w)
      for (int h : {3, 5, 9})
        for (Mode m : {Mode::ContiguousAfter, Mode::ContiguousBefore})
          if (h >= (c.minH == kAny ? 1 : c.minH)) ASSERT_TRUE(runCase(c, w, h, 21, m, 0, ++seed));
  }
}

// Some conversions stream their luma copies above w·h of 348,602 or 524,288, and some packed writers above
// a byte count; the bytes are the same on both sides of each, at several offsets. Large images: one build
// of each word size.
TEST(LumaChromaRepack, SameBytesAroundTheStreamingThresholds) {
  const std::string code = WYQ_TEST_CODE;
  // The packed rows parted into 4:2:0 pairs bypass the cache with 16-byte registers too: those entries
  // also run in the SSE4.2 builds.
  const bool all = code == "j8" || code == "r8", pairsOnly = code == "j5" || code == "r5";
  if (!all && !pairsOnly) GTEST_SKIP() << "large images run in the AVX2 and SSE4.2 builds only";
  struct Around {
    const char* name;
    Size2D below, above;
  };
  const Around cases[] = {
      {"wyqiYCbCr422ToYCbCr420_8u_P3R", {588, 592}, {592, 590}},
      {"wyqiYCbCr411ToYCbCr420_8u_P3P2R", {588, 592}, {592, 590}},
      {"wyqiYCbCr411ToYCbCr422_8u_P2P3R", {588, 592}, {592, 590}},
      {"wyqiYCbCr411_8u_P3P2R", {588, 592}, {592, 590}},
      {"wyqiYCbCr422ToYCbCr411_8u_P3R", {1024, 512}, {1024, 514}},
      {"wyqiYCbCr422ToYCbCr411_8u_C2P2R", {1024, 436}, {1024, 440}},
      {"wyqiYCbCr422ToYCbCr420_8u_C2P3R", {1024, 512}, {1024, 514}},
      {"wyqiCbYCr422ToYCrCb420_8u_C2P3R", {1024, 512}, {1024, 514}},
      {"wyqiYCbCr411ToYCbCr422_8u_P2C2R", {256, 500}, {256, 520}},
      {"wyqiYCbCr411ToYCbCr422_8u_P3C2R", {256, 500}, {256, 520}},
      {"wyqiYCbCr411ToYCrCb422_8u_P3C2R", {256, 500}, {256, 520}},
      {"wyqiYCbCr422ToCbYCr422_8u_C2R", {256, 500}, {256, 520}},
      {"wyqiYCbCr422ToYCrCb422_8u_C2R", {256, 500}, {256, 520}},
      {"wyqiYCbCr422ToYCrCb422_8u_P3C2R", {256, 500}, {256, 520}},
      {"wyqiYCrCb420ToCbYCr422_8u_P3C2R", {256, 500}, {256, 520}},
  };
  if (all)
    for (const Around& a : cases)
      for (const Size2D& z : {a.below, a.above})
        for (size_t off : {size_t(0), size_t(5)})
          ASSERT_TRUE(runCase(byName(a.name), z.width, z.height, 21, Mode::Sentinels, off, 3));
  // Above 4,194,304 pixels the 4:2:0 luma copies and the packed 4:2:2 writers bypass the cache from each
  // run's first register-aligned group on: every run start within a 32-byte line (row gaps and offsets of
  // the sentinel images; 4-byte aligned starts take a head of 0-7 groups first, others stay cached), whole
  // images as one run against guard pages, and narrow images whose runs end in every tail. Above 2,097,152
  // pixels the packed 4:2:2 rows parted into planes do (a head of 0-15 groups to the luma's line), and the
  // packed rows parted into 4:2:0 pairs do in each row whose luma and chroma start register-aligned.
  const Around frames[] = {
      {"wyqiYCbCr420_8u_P2P3R", {2048, 2048}, {2048, 2050}},
      {"wyqiYCbCr420_8u_P3P2R", {2048, 2048}, {2050, 2048}},
      {"wyqiYCbCr422_8u_P3C2R", {2048, 2048}, {2048, 2049}},
      {"wyqiYCbCr422ToCbYCr422_8u_P3C2R", {2048, 2048}, {2050, 2047}},
      {"wyqiYCrCb420ToYCbCr422_8u_P3C2R", {2048, 2048}, {2046, 2052}},
      {"wyqiYCrCb420ToCbYCr422_8u_P3C2R", {2048, 2048}, {2048, 2050}},
      {"wyqiYCbCr422_8u_P3C2R", {66, 63550}, {66, 63554}},
      {"wyqiYCbCr422_8u_C2P3R", {1448, 1448}, {1450, 1448}},
      {"wyqiCbYCr422ToYCbCr422_8u_C2P3R", {1024, 2048}, {1026, 2048}},
      {"wyqiYCbCr422ToYCbCr420_8u_C2P2R", {1024, 2046}, {1024, 2050}},
      {"wyqiCbYCr422ToYCbCr420_8u_C2P2R", {1448, 1448}, {1450, 1448}},
      {"wyqiYCrCb420ToCbYCr422_8u_P3C2R", {130, 32262}, {130, 32264}},
  };
  for (const Around& a : frames) {
    if (!all && std::string(a.name).find("420_8u_C2P2R") == std::string::npos) continue;
    ASSERT_TRUE(runCase(byName(a.name), a.below.width, a.below.height, 21, Mode::Sentinels, 3, 5));
    for (size_t off : {size_t(3), size_t(22)})
      ASSERT_TRUE(runCase(byName(a.name), a.above.width, a.above.height, 21, Mode::Sentinels, off, 5));
    ASSERT_TRUE(runCase(byName(a.name), a.above.width, a.above.height, 21, Mode::ContiguousAfter, 0, 5));
  }
}

// Every pointer null in turn, sizes below the minimum, both at once: the status of the case's check order,
// and nothing written.
TEST(LumaChromaRepack, CheckOrdersAndMinimumSizes) {
  for (const Case& c : cases()) {
    const int w = 8, h = 8;
    Img src = sourcePlanes(c, w, h), dst = destinationPlanes(c, w, h);
    fill(src, 7);
    Img before = dst;
    auto io0 = [&] {
      Io io;
      for (size_t i = 0; i < src.size(); ++i) io.sp[i] = src[i].b.data() + size_t(src[i].above) * src[i].bytes, io.ss[i] = src[i].bytes;
      for (size_t i = 0; i < dst.size(); ++i) io.dp[i] = dst[i].b.data() + size_t(dst[i].above) * dst[i].bytes, io.ds[i] = dst[i].bytes;
      return io;
    };
    auto untouched = [&] {
      for (size_t i = 0; i < dst.size(); ++i)
        if (dst[i].b != before[i].b) return false;
      return true;
    };
    const bool srcArr = c.src == L::P3 || c.src == L::P3x, dstArr = c.dst == L::P3 || c.dst == L::P3x;
    // Each null pointer, at a valid size and at a width of 0.
    std::vector<std::function<void(Io&)>> nulls;
    for (size_t i = 0; i < src.size(); ++i) nulls.push_back([i](Io& io) { io.sp[i] = nullptr; });
    for (size_t i = 0; i < dst.size(); ++i) nulls.push_back([i](Io& io) { io.dp[i] = nullptr; });
    if (srcArr) nulls.push_back([](Io& io) { io.nullSrcArr = true; });
    if (dstArr) nulls.push_back([](Io& io) { io.nullDstArr = true; });
    for (size_t n = 0; n < nulls.size(); ++n) {
      Io io = io0();
      nulls[n](io);
      EXPECT_EQ(c.call(io, Size2D{w, h}), ErrNullPointer) << c.name << " null " << n;
      // With a bad size too: pointers first, except the destination planes of the split order.
      const bool dstPlane = dstArr && n >= src.size() && n < src.size() + dst.size();
      EXPECT_EQ(c.call(io, Size2D{0, h}), c.order == Order::Split && dstPlane ? ErrSize : ErrNullPointer) << c.name << " null " << n;
      if (c.order == Order::Split && dstPlane) EXPECT_EQ(c.call(io, Size2D{1, 1}), ErrNullPointer) << c.name;
      EXPECT_TRUE(untouched()) << c.name;
    }
    // Sizes below the minimum.
    {
      Io io = io0();
      EXPECT_EQ(c.call(io, Size2D{c.minW - 1, h}), ErrSize) << c.name;
      EXPECT_EQ(c.call(io, Size2D{INT32_MIN, h}), ErrSize) << c.name;
      if (c.minH == kAny) {
        EXPECT_EQ(c.call(io, Size2D{w, 0}), StatusOk) << c.name;
        EXPECT_EQ(c.call(io, Size2D{w, -3}), StatusOk) << c.name;
      } else {
        EXPECT_EQ(c.call(io, Size2D{w, c.minH - 1}), ErrSize) << c.name;
        EXPECT_EQ(c.call(io, Size2D{w, 0}), ErrSize) << c.name;
      }
      if (c.kind == Kind::Res) {
        EXPECT_EQ(c.call(io, Size2D{6, h}), ErrSize) << c.name;
        EXPECT_EQ(c.call(io, Size2D{w, 6}), c.dsub == Sub::S411 ? StatusOk : ErrSize) << c.name;
        if (c.dsub == Sub::S411) EXPECT_EQ(c.call(io, Size2D{w, 5}), ErrSize) << c.name;
        before = dst;
      }
      EXPECT_TRUE(untouched()) << c.name;
    }
    if (c.kind == Kind::Slice) {
      for (int32_t bad : {0, 2, 5, 17, 20, 8}) {
        Io io = io0();
        EXPECT_EQ(c.call(io, Size2D{w, h}, bad), ErrBadArgument) << c.name << " layout " << bad;
        EXPECT_EQ(c.call(io, Size2D{0, h}, bad), ErrSize) << c.name;
      }
      EXPECT_TRUE(untouched()) << c.name;
    }
  }
  // The one entry that tests its destination step array.
  const Case& c = byName("wyqiYCbCr422_8u_C2P3R");
  std::vector<uint8_t> s(64), d(64);
  Io io;
  io.sp[0] = s.data(), io.ss[0] = 16;
  for (int i = 0; i < 3; ++i) io.dp[i] = d.data() + 16 * i;
  io.nullDstSteps = true;
  EXPECT_EQ(c.call(io, Size2D{4, 2}), ErrNullPointer);
}

TEST(LumaChromaRepack, BuildsAgree) {
  const int w = 37, h = 10;
  for (const Case& c : cases()) {
    const int cw = c.kind == Kind::Res ? 36 : w, ch = c.kind == Kind::Res ? 8 : h;
    Img src = sourcePlanes(c, cw, ch), dst = destinationPlanes(c, cw, ch);
    fill(src, 11);
    size_t total = 0;
    for (const Plane& p : dst) total += p.b.size();
    for (int32_t layout : layoutsOf(c)) {
      const ::testing::AssertionResult ok = wyq::test::buildsAgree(
          "wyqcolor", c.name, total, [&](void* fn, uint8_t* out) -> StatusCode {
            Io io;
            for (size_t i = 0; i < src.size(); ++i)
              io.sp[i] = src[i].b.data() + size_t(src[i].above) * src[i].bytes, io.ss[i] = src[i].bytes;
            size_t at = 0;
            for (size_t i = 0; i < dst.size(); ++i) {
              io.dp[i] = out + at + size_t(dst[i].above) * dst[i].bytes, io.ds[i] = dst[i].bytes;
              at += dst[i].b.size();
            }
            return c.via(fn, io, Size2D{cw, ch}, layout);
          },
          [](auto* g, auto* wnt, size_t n) {
            return std::memcmp(g, wnt, n) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "bytes differ";
          });
      EXPECT_TRUE(ok) << c.name << " layout " << layout;
    }
  }
}

}  // namespace
