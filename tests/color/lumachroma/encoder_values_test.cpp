// Worked values of the encoders (taken from the definitions of the encodings, independent of the family
// references), the mended faults, all 2^24 colours through the 4:4:4 entries and as uniform chroma groups
// of every subsampling, random groups, the round trip through the inverse formulas, sources against guard
// pages, and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "encoders.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace lc;

namespace {

const Case& byName(const char* n) {
  for (const Case& c : cases())
    if (c.name == n) return c;
  static Case none{};
  ADD_FAILURE() << "no case " << n;
  return none;
}

// A uniform BGR or RGB row of w pixels (bpp 3 or 4) through a packed 4:2:2 entry.
std::vector<uint8_t> packedRow(StatusCode (*f)(const Wyq8u*, int32_t, Wyq8u*, int32_t, Size2D), int bpp, bool bgr,
                               Rgb v, int w) {
  std::vector<uint8_t> src(size_t(bpp) * w), dst(size_t(2) * w + 4, 0xEE);
  for (int x = 0; x < w; ++x) {
    uint8_t* q = &src[size_t(bpp) * x];
    q[0] = uint8_t(bgr ? v.b : v.r), q[1] = uint8_t(v.g), q[2] = uint8_t(bgr ? v.r : v.b);
  }
  EXPECT_EQ(f(src.data(), bpp * w, dst.data(), 2 * w, Size2D{w, 1}), StatusOk);
  return dst;
}

TEST(LumaChromaValues, WorkedValuesOfTheFamilies) {
  // Per pixel: (family, colour) -> Y, first and second chroma.
  struct Row { Fam f; Rgb p; int y, c1, c2; };
  const Row rows[] = {
      {Fam::Bt601, {0, 0, 0}, 16, 128, 128},     {Fam::Bt601, {255, 255, 255}, 235, 128, 128},
      {Fam::Bt601, {255, 0, 0}, 82, 90, 240},    {Fam::Bt601, {128, 128, 128}, 126, 128, 128},
      {Fam::Yuv, {0, 0, 0}, 0, 128, 128},        {Fam::Yuv, {255, 255, 255}, 255, 128, 128},
      {Fam::Yuv, {255, 0, 0}, 76, 90, 255},      {Fam::Yuv, {0, 0, 255}, 29, 239, 102},
      {Fam::Yuv, {0, 255, 0}, 150, 54, 0},       {Fam::Csc, {255, 255, 255}, 235, 128, 128},
      {Fam::Csc, {39, 39, 39}, 50, 128, 128},    {Fam::Hdtv, {0, 0, 0}, 1, 128, 128},
      {Fam::Hdtv, {255, 255, 255}, 254, 128, 128}, {Fam::Hdtv, {0, 0, 255}, 18, 254, 116},
  };
  for (const Row& r : rows) {
    int c1, c2;
    chroma(r.f, r.p, 0, c1, c2);
    EXPECT_EQ(luma(r.f, r.p), r.y) << int(r.f);
    EXPECT_EQ(c1, r.c1) << int(r.f);
    EXPECT_EQ(c2, r.c2) << int(r.f);
  }
  // The same through the entries: BT.601 and YUV 4:4:4 of red.
  const uint8_t red[3] = {255, 0, 0};
  uint8_t out[3];
  ASSERT_EQ(wyqiRGBToYCbCr_8u_C3R(red, 3, out, 3, Size2D{1, 1}), StatusOk);
  EXPECT_EQ(out[0] * 65536 + out[1] * 256 + out[2], 82 * 65536 + 90 * 256 + 240);
  ASSERT_EQ(wyqiRGBToYUV_8u_C3R(red, 3, out, 3, Size2D{1, 1}), StatusOk);
  EXPECT_EQ(out[0] * 65536 + out[1] * 256 + out[2], 76 * 65536 + 90 * 256 + 255);
}

// The chroma of a pair and of a block rounds at half a step: a pure green pair gives Cb 54 (a rounding
// term of one eighth gave 53); a uniform 2 x 2 blue block Cb 240 in every form.
TEST(LumaChromaValues, GroupRoundingAtHalfAStep) {
  const std::vector<uint8_t> g = packedRow(wyqiBGRToYCbCr422_8u_C3C2R, 3, true, Rgb{0, 255, 0}, 2);
  EXPECT_EQ(g[1], 54);
  EXPECT_EQ(g[3], 34);
  const uint8_t blue[2][6] = {{255, 0, 0, 255, 0, 0}, {255, 0, 0, 255, 0, 0}};  // BGR
  uint8_t y[4], cb = 0, cr = 0;
  uint8_t* planes[3] = {y, &cb, &cr};
  const int32_t steps[3] = {2, 1, 1};
  ASSERT_EQ(wyqiBGRToYCbCr420_8u_C3P3R(blue[0], 6, planes, steps, Size2D{2, 2}), StatusOk);
  EXPECT_EQ(cb, 240);
  EXPECT_EQ(cr, 110);
}

// The centred filter: a flat row gives one chroma in every group, the first included (the missing left
// neighbour of pair 0 is pixel 0 itself); an odd width ends with the half group Cb, Y.
TEST(LumaChromaValues, CentredFilterFlatRows) {
  struct Flat { Rgb v; int cb, cr, y; };
  for (const Flat& f : {Flat{{0, 0, 255}, 240, 110, 41}, Flat{{255, 0, 0}, 90, 240, 82}}) {
    const std::vector<uint8_t> d = packedRow(wyqiRGBToCbYCr422_8u_C3C2R, 3, false, f.v, 7);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(d[4 * k], f.cb) << k;
      EXPECT_EQ(d[4 * k + 2], f.cr) << k;
      EXPECT_EQ(d[4 * k + 1], f.y);
    }
    EXPECT_EQ(d[12], f.cb);
    EXPECT_EQ(d[13], f.y);
    EXPECT_EQ(d[14], 0xEE);
  }
  // The gamma form: grey 128 maps to 180 and gives Y 171; a flat row one chroma throughout.
  const std::vector<uint8_t> gr = packedRow(wyqiRGBToCbYCr422Gamma_8u_C3C2R, 3, false, Rgb{128, 128, 128}, 6);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(gr[4 * k + 1], 171);
  const std::vector<uint8_t> gb = packedRow(wyqiRGBToCbYCr422Gamma_8u_C3C2R, 3, false, Rgb{0, 0, 255}, 6);
  EXPECT_EQ(gb[0], gb[4]);
  EXPECT_EQ(gb[2], gb[6]);
}

// HDTV bytes stay within 1..254: blue and yellow rows, either source width, vector and tail lengths alike.
TEST(LumaChromaValues, HdtvLimits) {
  for (int w : {6, 32}) {
    for (int bpp : {3, 4}) {
      auto f = bpp == 3 ? wyqiBGRToCbYCr422_709HDTV_8u_C3C2R : wyqiBGRToCbYCr422_709HDTV_8u_AC4C2R;
      const std::vector<uint8_t> b = packedRow(f, bpp, true, Rgb{0, 0, 255}, w);
      const std::vector<uint8_t> yl = packedRow(f, bpp, true, Rgb{255, 255, 0}, w);
      for (int k = 0; k < w / 2; ++k) {
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 4 * k, b.begin() + 4 * k + 4), (std::vector<uint8_t>{254, 18, 116, 18}));
        EXPECT_EQ(std::vector<uint8_t>(yl.begin() + 4 * k, yl.begin() + 4 * k + 4), (std::vector<uint8_t>{1, 237, 140, 237}));
      }
    }
  }
}

// The pair-average entries with planar destinations give an odd last pixel its Y and warn; packed rows
// get the half group.
TEST(LumaChromaValues, OddWidthOfPairAverages) {
  const uint8_t src[9] = {10, 20, 30, 40, 50, 60, 200, 100, 50};
  uint8_t y[4] = {0xEE, 0xEE, 0xEE, 0xEE}, cb[2] = {0xEE, 0xEE}, cr[2] = {0xEE, 0xEE};
  uint8_t* planes[3] = {y, cb, cr};
  const int32_t steps[3] = {4, 2, 2};
  ASSERT_EQ(wyqiRGBToYCbCr422_8u_C3P3R(src, 9, planes, steps, Size2D{3, 1}), WarnOddSize);
  EXPECT_EQ(y[2], luma(Fam::Bt601, Rgb{200, 100, 50}));
  EXPECT_EQ(y[3], 0xEE);
  EXPECT_EQ(cb[1], 0xEE);
  EXPECT_EQ(cr[1], 0xEE);
  uint8_t d[8];
  std::memset(d, 0xEE, sizeof d);
  ASSERT_EQ(wyqiRGBToYCbCr422_8u_C3C2R(src, 9, d, 6, Size2D{3, 1}), StatusOk);
  int c1, c2;
  chroma(Fam::Bt601, Rgb{200, 100, 50}, 0, c1, c2);
  EXPECT_EQ(d[4], luma(Fam::Bt601, Rgb{200, 100, 50}));
  EXPECT_EQ(d[5], c1);
  EXPECT_EQ(d[6], 0xEE);
  ASSERT_EQ(wyqiRGBToYCbCr422_8u_C3C2R(src, 3, d, 2, Size2D{1, 1}), StatusOk);
  EXPECT_EQ(d[0], luma(Fam::Bt601, Rgb{10, 20, 30}));
}

// All 2^24 colours through every 4:4:4 entry on a 4096 x 4096 image, against the family formulas.
TEST(LumaChromaValues, EveryColourThrough444) {
  const int n = 4096;
  std::vector<uint8_t> c3(size_t(3) * n * n), c4(size_t(4) * n * n), pl[3];
  for (auto& p : pl) p.resize(size_t(n) * n);
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    const uint8_t r = uint8_t(i >> 16), g = uint8_t(i >> 8), b = uint8_t(i);
    c3[3 * size_t(i)] = r, c3[3 * size_t(i) + 1] = g, c3[3 * size_t(i) + 2] = b;
    c4[4 * size_t(i)] = r, c4[4 * size_t(i) + 1] = g, c4[4 * size_t(i) + 2] = b, c4[4 * size_t(i) + 3] = uint8_t(i * 7);
    pl[0][i] = r, pl[1][i] = g, pl[2][i] = b;
  }
  std::vector<uint8_t> want[2][3];
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 3; ++k) want[f][k].resize(size_t(n) * n);
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    const Rgb p{int(i >> 16), int((i >> 8) & 255), int(i & 255)};
    for (int f = 0; f < 2; ++f) {
      int c1, c2;
      const Fam fam = f ? Fam::Yuv : Fam::Bt601;
      chroma(fam, p, 0, c1, c2);
      want[f][0][i] = uint8_t(luma(fam, p)), want[f][1][i] = uint8_t(c1), want[f][2][i] = uint8_t(c2);
    }
  }
  std::vector<uint8_t> out[4];
  for (auto& o : out) o.assign(size_t(4) * n * n, 0);
  for (const Case& c : cases()) {
    if (c.dst != Dst::Packed3 && c.dst != Dst::Packed4 && c.dst != Dst::Planes3 && c.dst != Dst::Planes4) continue;
    const int f = c.fam == Fam::Yuv;
    Io io;
    const int bpp = c.src == Src::C3 ? 3 : 4;
    io.src = bpp == 3 ? c3.data() : c4.data();
    io.srcStep = c.src == Src::P3 ? n : bpp * n;
    for (int k = 0; k < 3; ++k) io.srcPl[k] = pl[k].data();
    const bool packed = c.dst == Dst::Packed3 || c.dst == Dst::Packed4;
    const int dbpp = c.dst == Dst::Packed3 ? 3 : 4;
    io.dst = out[0].data();
    io.dstStep = packed ? dbpp * n : n;
    for (int k = 0; k < 4; ++k) io.dstPl[k] = out[k].data(), io.dstSteps[k] = n;
    ASSERT_EQ(c.call(io, Size2D{n, n}), StatusOk) << c.name;
    for (uint32_t i = 0; i < (1u << 24); ++i)
      for (int k = 0; k < 3; ++k) {
        const uint8_t got = packed ? out[0][size_t(dbpp) * i + k] : out[k][i];
        if (got != want[f][k][i]) {
          FAIL() << c.name << " colour " << std::hex << i << " sample " << k << ": " << std::dec << int(got) << ", want "
                 << int(want[f][k][i]);
        }
      }
    if (c.dst == Dst::Planes4)
      for (uint32_t i = 0; i < (1u << 24); ++i) ASSERT_EQ(out[3][i], uint8_t(i * 7));
  }
}

// The studio-range families scale their rounding term with the group, so a uniform group of every
// colour gives the chroma of that colour at every subsampling; YUV rounds its colour differences in whole
// units before the group's division and stays within one of it. Through the entries, uniform groups of a
// sample of colours follow the group formula.
TEST(LumaChromaValues, UniformAndRandomGroups) {
  for (Fam f : {Fam::Bt601, Fam::Yuv, Fam::Csc, Fam::Hdtv})
    for (uint32_t i = 0; i < (1u << 24); i += 7) {
      const Rgb p{int(i >> 16), int((i >> 8) & 255), int(i & 255)};
      int a1, a2;
      chroma(f, p, 0, a1, a2);
      for (int s = 1; s <= 2; ++s) {
        int b1, b2;
        chroma(f, Rgb{p.r << s, p.g << s, p.b << s}, s, b1, b2);
        const int tol = f == Fam::Yuv ? 1 : 0;
        ASSERT_LE(std::abs(a1 - b1), tol) << int(f) << " " << i;
        ASSERT_LE(std::abs(a2 - b2), tol) << int(f) << " " << i;
      }
    }
  // Uniform blocks of a sample of colours through every 4:2:0 and 4:1:1 entry, and random 2 x 2 blocks.
  for (const Case& c : cases()) {
    if (c.dst != Dst::Planes420 && c.dst != Dst::TwoPlane420 && c.dst != Dst::Planes411 && c.dst != Dst::Planes411Luma)
      continue;
    const bool b411 = c.dst == Dst::Planes411 || c.dst == Dst::Planes411Luma;
    const int w = b411 ? 4096 : 2048, h = b411 ? 1 : 2, groups = 1024;
    wyq::test::Rng rng(3);
    std::vector<Rgb> colours(groups);
    for (Rgb& v : colours) {
      const uint64_t r = rng.next();
      v = Rgb{int(r & 255), int((r >> 8) & 255), int((r >> 16) & 255)};
    }
    const int bpp = c.src == Src::C3 ? 3 : 4;
    std::vector<uint8_t> src(size_t(bpp) * w * h), pl[3], y(size_t(w) * h), c1(size_t(w) * h), c2(size_t(w) * h);
    for (auto& p : pl) p.resize(size_t(w) * h);
    for (int yy = 0; yy < h; ++yy)
      for (int x = 0; x < w; ++x) {
        const Rgb v = colours[x / (b411 ? 4 : 2)];
        uint8_t* q = &src[size_t(bpp) * (size_t(yy) * w + x)];
        q[0] = uint8_t(c.bgr ? v.b : v.r), q[1] = uint8_t(v.g), q[2] = uint8_t(c.bgr ? v.r : v.b);
        pl[0][size_t(yy) * w + x] = uint8_t(v.r), pl[1][size_t(yy) * w + x] = uint8_t(v.g), pl[2][size_t(yy) * w + x] = uint8_t(v.b);
      }
    Io io;
    io.src = src.data(), io.srcStep = bpp * w;
    for (int k = 0; k < 3; ++k) io.srcPl[k] = pl[k].data();
    io.srcStep = c.src == Src::P3 ? w : bpp * w;
    io.dstPl[0] = y.data(), io.dstSteps[0] = w;
    io.dstPl[1] = c1.data(), io.dstSteps[1] = c.dst == Dst::TwoPlane420 ? w : w / (b411 ? 4 : 2);
    io.dstPl[2] = c2.data(), io.dstSteps[2] = io.dstSteps[1];
    ASSERT_EQ(c.call(io, Size2D{w, h}), StatusOk) << c.name;
    for (int k = 0; k < groups; ++k) {
      int a1, a2;
      const Rgb v = colours[k];
      chroma(c.fam, Rgb{4 * v.r, 4 * v.g, 4 * v.b}, 2, a1, a2);
      int g1, g2;
      if (c.dst == Dst::TwoPlane420) g1 = c1[2 * k], g2 = c1[2 * k + 1];
      else g1 = c1[k], g2 = c2[k];
      if (c.exchanged) std::swap(g1, g2);
      ASSERT_EQ(g1, a1) << c.name << " group " << k;
      ASSERT_EQ(g2, a2) << c.name << " group " << k;
    }
  }
}

// Forward then the inverse formulas of each family (written here from the definitions of the encodings):
// BT.601 4:4:4 within 2 of every colour, YUV within 2 where V is not clamped.
TEST(LumaChromaValues, RoundTripThroughTheInverseFormulas) {
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  int worst601 = 0, worstYuv = 0;
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    const Rgb p{int(i >> 16), int((i >> 8) & 255), int(i & 255)};
    int cb, cr;
    chroma(Fam::Bt601, p, 0, cb, cr);
    const int y0 = luma(Fam::Bt601, p) - 16;
    const int r = clamp((76284 * y0 + 104595 * (cr - 128) + 32768) >> 16);
    const int g = clamp((76284 * y0 - 25690 * (cb - 128) - 53281 * (cr - 128) + 32768) >> 16);
    const int b = clamp((76284 * y0 + 132186 * (cb - 128) + 32768) >> 16);
    worst601 = std::max({worst601, std::abs(r - p.r), std::abs(g - p.g), std::abs(b - p.b)});
    int u, v;
    chroma(Fam::Yuv, p, 0, u, v);
    if (v == 0 || v == 255) continue;
    const int yy = luma(Fam::Yuv, p);
    const int r2 = clamp((65536 * yy + 74711 * (v - 128) + 32768) >> 16);
    const int g2 = clamp((65536 * yy - 25821 * (u - 128) - 38076 * (v - 128) + 32768) >> 16);
    const int b2 = clamp((65536 * yy + 133169 * (u - 128) + 32768) >> 16);
    worstYuv = std::max({worstYuv, std::abs(r2 - p.r), std::abs(g2 - p.g), std::abs(b2 - p.b)});
  }
  EXPECT_LE(worst601, 2);
  EXPECT_LE(worstYuv, 2);
}

// Sources ending at a guard page: no entry reads past the last byte of its last pixel (an odd last column
// or row that an entry does not convert is still inside the image).
TEST(LumaChromaValues, SourcesAgainstGuardPages) {
  for (const Case& c : cases())
    for (int w : {1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65}) {
      for (int h : {1, 2, 3}) {
        if (w < c.minW || h < c.minH) continue;
        const int bpp = c.src == Src::C3 ? 3 : c.src == Src::C4 ? 4 : 1;
        wyq::test::GuardedImage<uint8_t> s0(bpp * w, h, bpp * w, wyq::test::Guard::After);
        wyq::test::GuardedImage<uint8_t> s1(w, h, w, wyq::test::Guard::After), s2(w, h, w, wyq::test::Guard::After);
        std::vector<uint8_t> d[4];
        for (auto& v : d) v.assign(size_t(4) * (w + 1) * (h + 1), 0);
        Io io;
        io.src = s0.data(), io.srcStep = s0.step();
        io.srcPl[0] = s0.data(), io.srcPl[1] = s1.data(), io.srcPl[2] = s2.data();
        io.dst = d[0].data(), io.dstStep = 4 * (w + 1);
        for (int k = 0; k < 4; ++k) io.dstPl[k] = d[k].data(), io.dstSteps[k] = c.dst == Dst::Planes3 || c.dst == Dst::Planes4 || c.implied ? w : 2 * (w + 1);
        if (c.implied) continue;  // packed rows of the implied steps: covered by the sweep's gapless images
        EXPECT_GE(c.call(io, Size2D{w, h}), 0) << c.name;
      }
    }
}

// Every build gives the same bytes and status for every entry.
TEST(LumaChromaValues, BuildsAgree) {
  const int w = 37, h = 5;
  wyq::test::Rng rng(17);
  std::vector<uint8_t> src(size_t(4) * w * h), pl[3];
  for (uint8_t& v : src) v = uint8_t(rng.next());
  for (auto& p : pl) {
    p.resize(size_t(w) * h);
    for (uint8_t& v : p) v = uint8_t(rng.next());
  }
  const size_t planeBytes = size_t(4) * w * h;  // room for every destination layout
  for (const Case& c : cases()) {
    const ::testing::AssertionResult ok = wyq::test::buildsAgree(
        "wyqcolor", c.name.c_str(), 4 * planeBytes, [&](void* fn, uint8_t* out) -> StatusCode {
          Io io;
          io.src = src.data(), io.srcStep = (c.src == Src::C3 ? 3 : 4) * w;
          for (int k = 0; k < 3; ++k) io.srcPl[k] = pl[k].data();
          if (c.src == Src::P3) io.srcStep = w;
          io.dst = out, io.dstStep = 4 * w;
          const bool shared = c.dst == Dst::Planes3 || c.dst == Dst::Planes4 || c.implied;
          for (int k = 0; k < 4; ++k) io.dstPl[k] = out + k * planeBytes, io.dstSteps[k] = shared ? w : 2 * w;
          return c.via(fn, io, Size2D{w, h});
        },
        [](auto* g, auto* wnt, size_t n) { return std::memcmp(g, wnt, n) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "bytes differ"; });
    EXPECT_TRUE(ok) << c.name;
  }
}

}  // namespace
