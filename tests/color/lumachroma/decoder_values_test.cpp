// Worked values of the decoders (taken from the definitions of the encodings, independent of the family
// references), the mended faults, every (Y, Cb, Cr) triple through every entry, the round trip with the
// encoders, and the 10-bit packed 4:2:2 decoders against their definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "decoders.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "support/test_code.h"

using namespace lcd;

namespace {

// The exhaustive checks run in two builds: the AVX2 build, and the SSE4.2 build for the register forms
// that the builds without AVX choose differently (the 4:2:0 row pairs' chroma halves); the sweeps and
// the cross-build check compare the rest.
bool exhaustiveBuild() {
  if (wyq::test::librarySanitized()) return false;
  return std::string(WYQ_TEST_CODE) == "j8" || std::string(WYQ_TEST_CODE) == "j5";
}

// Converts one uniform image of (Y, Cb, Cr) through an entry and returns the first pixel's colour in R,
// G, B order.
Rgb throughEntry(const Case& c, int y, int cb, int cr, int w = 2, int h = 2) {
  const std::vector<Geometry> g = sourcePlanes(c.src, w, h), dg = destinationPlanes(c.dst, w, h);
  std::vector<std::vector<uint8_t>> src, dst;
  for (const Geometry& p : g) src.emplace_back(size_t(p.bytes) * p.rows);
  for (const Geometry& p : dg) dst.emplace_back(size_t(p.bytes) * p.rows, 0xEE);
  for (int yy = 0; yy < h; ++yy)
    for (int x = 0; x < w; ++x) putSamples(c, src, g, x, yy, Samples{y, cb, cr});
  Io io = packedIo(c, src, g, dst, dg);
  io.alpha = 0x1FF;
  EXPECT_GE(c.call(io, Size2D{w, h}), 0) << c.name;
  if (c.dst == Dst::P3) return Rgb{dst[0][0], dst[1][0], dst[2][0]};
  const uint8_t* q = dst[0].data();
  if (c.dst == Dst::C4) EXPECT_EQ(q[3], 0xFF) << c.name;  // the low byte of alpha 0x1FF
  if (c.dst == Dst::AC4Zero) EXPECT_EQ(q[3], 0) << c.name;
  if (c.dst == Dst::AC4Keep) EXPECT_EQ(q[3], 0xEE) << c.name;
  return c.bgr ? Rgb{q[2], q[1], q[0]} : Rgb{q[0], q[1], q[2]};
}

// Per family, (Y, Cb, Cr) -> R, G, B in every entry of the family, whatever its layout.
TEST(LumaChromaDecoderValues, WorkedValuesInEveryEntry) {
  struct Row { Fam f; int y, cb, cr; Rgb want; };
  const Row rows[] = {
      // BT.601: black and studio white (235 gives 255 in every entry, two-plane YCrCb included).
      {Fam::Bt601, 16, 128, 128, {0, 0, 0}},      {Fam::Bt601, 235, 128, 128, {255, 255, 255}},
      {Fam::Bt601, 144, 128, 128, {149, 149, 149}}, {Fam::Bt601, 128, 128, 128, {130, 130, 130}},
      {Fam::Bt601, 128, 64, 128, {130, 155, 1}},  {Fam::Bt601, 81, 90, 240, {254, 0, 0}},
      // YUV: gray stays gray; Y 100, U 200, V 50 and Y 16, U 240, V 240 rounding every channel.
      {Fam::Yuv, 128, 128, 128, {128, 128, 128}}, {Fam::Yuv, 255, 128, 128, {255, 255, 255}},
      {Fam::Yuv, 100, 200, 50, {11, 117, 246}},   {Fam::Yuv, 16, 240, 240, {144, 0, 244}},
      {Fam::Yuv, 128, 255, 128, {128, 78, 255}},  {Fam::Yuv, 76, 85, 255, {221, 19, 0}},
      // BT.709 studio: one green for three- and four-byte destinations.
      {Fam::Csc, 141, 128, 128, {146, 146, 146}}, {Fam::Csc, 128, 128, 64, {16, 165, 130}},
      {Fam::Csc, 235, 128, 128, {255, 255, 255}},
      // BT.709 full range.
      {Fam::Hdtv, 64, 100, 16, {0, 121, 13}},     {Fam::Hdtv, 128, 128, 128, {128, 128, 128}},
  };
  for (const Case& c : cases())
    for (const Row& r : rows) {
      if (r.f != c.fam) continue;
      const Rgb d = decode(c.fam, r.y, r.cb, r.cr);
      EXPECT_EQ(d.r * 65536 + d.g * 256 + d.b, r.want.r * 65536 + r.want.g * 256 + r.want.b) << c.name << " Y " << r.y;
      const Rgb got = throughEntry(c, r.y, r.cb, r.cr, c.src == Src::P411 ? 4 : 2, 2);
      EXPECT_EQ(got.r * 65536 + got.g * 256 + got.b, r.want.r * 65536 + r.want.g * 256 + r.want.b)
          << c.name << " Y " << r.y << " Cb " << r.cb << " Cr " << r.cr;
    }
}

// The BT.601 planes with chroma rows of floor(w/2) samples: the odd last pixel takes pair floor(w/2) − 1
// and is written; nothing else of the chroma rows exists.
TEST(LumaChromaDecoderValues, OddLastPixelOfHalfWidthChromaPlanes) {
  for (const char* name : {"wyqiYCbCr422ToRGB_8u_P3C3R", "wyqiYCbCr422ToBGR_8u_P3C3R"}) {
    const Case& c = byName(name);
    const uint8_t y[3] = {100, 110, 235}, cb[1] = {90}, cr[1] = {240};
    const uint8_t* planes[3] = {y, cb, cr};
    const int32_t steps[3] = {3, 1, 1};
    uint8_t out[12];
    std::memset(out, 0xEE, sizeof out);
    Io io;
    for (int k = 0; k < 3; ++k) io.srcPl[k] = planes[k], io.srcSteps[k] = steps[k];
    io.dst = out, io.dstStep = 9;
    ASSERT_EQ(c.call(io, Size2D{3, 1}), StatusOk) << name;
    const Rgb want = decode(Fam::Bt601, 235, 90, 240);
    const uint8_t* q = out + 6;
    EXPECT_EQ(c.bgr ? q[2] : q[0], want.r) << name;
    EXPECT_EQ(q[1], want.g) << name;
    EXPECT_EQ(c.bgr ? q[0] : q[2], want.b) << name;
    EXPECT_EQ(out[9], 0xEE) << name;
  }
}

// The filtered form at widths 1, 2, 4 and 18: odd columns take the rounded mean of their pair's chroma and
// the next, the last pair its own; width 1 writes nothing.
TEST(LumaChromaDecoderValues, FilteredChromaAtSmallWidths) {
  const Case& c = byName("wyqiYCrCb420ToBGR_Filter_8u_P3C4R");
  for (int w : {1, 2, 4, 18}) {
    const int n = w / 2;
    std::vector<uint8_t> y(size_t(2) * w, 120), cr(std::max(1, n)), cb(std::max(1, n)), out(size_t(8) * w, 0xEE);
    for (int k = 0; k < n; ++k) cr[k] = uint8_t(60 + 37 * k), cb[k] = uint8_t(200 - 23 * k);
    Io io;
    io.srcPl[0] = y.data(), io.srcPl[1] = cr.data(), io.srcPl[2] = cb.data();
    io.srcSteps[0] = w, io.srcSteps[1] = io.srcSteps[2] = n;
    io.dst = out.data(), io.dstStep = 4 * w, io.alpha = 0x15A;
    ASSERT_EQ(c.call(io, Size2D{w, 2}), w & 1 ? WarnOddSize : StatusOk);
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < w; ++x) {
        const uint8_t* q = &out[size_t(row) * 4 * w + 4 * x];
        if (x >= 2 * n) {
          EXPECT_EQ(q[0], 0xEE);
          continue;
        }
        const int k = x / 2, k1 = x % 2 && k + 1 < n ? k + 1 : k;
        const Rgb v = decode(Fam::Bt601, 120, (cb[k] + cb[k1] + 1) / 2, (cr[k] + cr[k1] + 1) / 2);
        EXPECT_EQ(q[0], v.b) << w << " " << x;
        EXPECT_EQ(q[1], v.g) << w << " " << x;
        EXPECT_EQ(q[2], v.r) << w << " " << x;
        EXPECT_EQ(q[3], 0x5A);
      }
  }
}

// Every (Y, Cb, Cr) triple through every entry: the 4:4:4 entries on one 4096 x 4096 image; the
// subsampled ones on images in which every chroma pair meets every luma value (4:2:2: 128 images of
// 512 x 256 pixels, pair k of chroma (k >> 8, k & 255) with luma 2i, 2i + 1; 4:2:0: 64 images of
// 512 x 512 whose 2 x 2 blocks hold four consecutive luma values and whose 256 x 256 chroma planes every
// pair; 4:1:1: 64 images of 1024 x 64). The entries of one layout share its images.
struct Exhaustive {
  int w, h, images;
  enum Kind { K444, K422, K411, K420 } kind;
  Samples at(int img, int x, int y) const {
    switch (kind) {
      case K444: {
        const int i = y * 4096 + x;
        return Samples{i >> 16, (i >> 8) & 255, i & 255};
      }
      case K422: {
        const int k = y * 256 + x / 2;
        return Samples{2 * img + (x & 1), k >> 8, k & 255};
      }
      case K411: {
        const int k = y * 256 + x / 4;
        return Samples{4 * img + (x & 3), k >> 8, k & 255};
      }
      case K420: break;
    }
    const int k = (y / 2) * 256 + x / 2;
    return Samples{4 * img + 2 * (y & 1) + (x & 1), k >> 8, k & 255};
  }
};
Exhaustive exhaustiveOf(Src s) {
  switch (s) {
    case Src::I3: case Src::I4: case Src::P444: return {4096, 4096, 1, Exhaustive::K444};
    case Src::C2: case Src::P422Floor: case Src::P422Ceil: return {512, 256, 128, Exhaustive::K422};
    case Src::P411: return {1024, 64, 64, Exhaustive::K411};
    default: return {512, 512, 64, Exhaustive::K420};
  }
}
// The family formula of every triple, R, G, B at 3·(Y·2^16 + c1·2^8 + c2).
const std::vector<uint8_t>& familyTable(Fam f) {
  static std::vector<uint8_t> t[4];
  std::vector<uint8_t>& v = t[int(f)];
  if (v.empty()) {
    v.resize(size_t(3) << 24);
    for (uint32_t i = 0; i < (1u << 24); ++i) {
      const Rgb c = decode(f, int(i >> 16), int((i >> 8) & 255), int(i & 255));
      v[3 * size_t(i)] = uint8_t(c.r), v[3 * size_t(i) + 1] = uint8_t(c.g), v[3 * size_t(i) + 2] = uint8_t(c.b);
    }
  }
  return v;
}

void everyTriple(bool (*select)(Src)) {
  if (!exhaustiveBuild()) GTEST_SKIP() << "exhaustive in the x86-64 AVX2 and SSE4.2 builds only";
  const std::vector<Case>& all = cases();
  std::vector<bool> done(all.size());
  for (size_t first = 0; first < all.size(); ++first) {
    const Case& lead = all[first];
    if (done[first] || !select(lead.src)) continue;
    // The entries whose sources lay the samples out as this one's.
    std::vector<const Case*> group;
    for (size_t i = first; i < all.size(); ++i) {
      const Case& c = all[i];
      if (!done[i] && c.src == lead.src && c.exchanged == lead.exchanged && c.c2y0 == lead.c2y0 && c.c2c1 == lead.c2c1 &&
          c.c2y1 == lead.c2y1 && c.c2c2 == lead.c2c2)
        group.push_back(&c), done[i] = true;
    }
    const Exhaustive e = exhaustiveOf(lead.src);
    const std::vector<Geometry> g = sourcePlanes(lead.src, e.w, e.h);
    std::vector<std::vector<uint8_t>> src;
    for (const Geometry& p : g) src.emplace_back(size_t(p.bytes) * p.rows);
    const size_t n = size_t(e.w) * e.h;
    // Per family: R, G, B of every pixel of the image, and whether this image's are there; the buffers are
    // kept from image to image.
    std::vector<uint8_t> ref[4];
    bool have[4];
    std::vector<std::vector<uint8_t>> dst(3);
    for (int img = 0; img < e.images; ++img) {
      for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x) putSamples(lead, src, g, x, y, e.at(img, x, y));
      for (bool& h : have) h = false;
      for (const Case* c : group) {
        std::vector<uint8_t>& want = ref[int(c->fam)];
        if (!have[int(c->fam)]) {
          have[int(c->fam)] = true;
          const uint8_t* table = familyTable(c->fam).data();
          want.resize(3 * n);
          uint8_t* wp = want.data();
          const bool filtered = c->src == Src::P420Filter;
          for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x) {
              Samples s = e.at(img, x, y);
              if (filtered && (x & 1) && x + 1 < e.w) {
                const Samples nb = e.at(img, x + 1, y);
                s.c1 = (s.c1 + nb.c1 + 1) >> 1, s.c2 = (s.c2 + nb.c2 + 1) >> 1;
              }
              std::memcpy(wp + 3 * (size_t(y) * e.w + x), table + 3 * ((size_t(s.y) << 16) | (size_t(s.c1) << 8) | size_t(s.c2)), 3);
            }
        }
        const std::vector<Geometry> dg = destinationPlanes(c->dst, e.w, e.h);
        dst.resize(dg.size());
        for (size_t p = 0; p < dg.size(); ++p) dst[p].assign(size_t(dg[p].bytes) * dg[p].rows, 0x33);
        Io io = packedIo(*c, src, g, dst, dg);
        io.alpha = 0x17E;
        ASSERT_EQ(c->call(io, Size2D{e.w, e.h}), StatusOk) << c->name;
        const int bpp = c->dst == Dst::C3 ? 3 : 4, fourth = c->dst == Dst::C4 ? 0x7E : c->dst == Dst::AC4Keep ? 0x33 : 0;
        const int ir = c->bgr ? 2 : 0, ib = c->bgr ? 0 : 2;
        const bool planes = c->dst == Dst::P3;
        const uint8_t *d0 = dst[0].data(), *d1 = planes ? dst[1].data() : d0, *d2 = planes ? dst[2].data() : d0;
        const uint8_t* wp = want.data();
        for (size_t i = 0; i < n; ++i) {
          const uint8_t* w = wp + 3 * i;
          bool ok;
          if (planes) {
            ok = d0[i] == w[0] && d1[i] == w[1] && d2[i] == w[2];
          } else {
            const uint8_t* q = d0 + i * bpp;
            ok = q[ir] == w[0] && q[1] == w[1] && q[ib] == w[2] && (bpp == 3 || q[3] == fourth);
          }
          if (!ok) {
            const int x = int(i % e.w), y = int(i / e.w);
            const Samples s = e.at(img, x, y);
            FAIL() << c->name << " image " << img << " pixel " << x << ", " << y << " (" << s.y << ", " << s.c1 << ", "
                   << s.c2 << "): want " << int(w[0]) << " " << int(w[1]) << " " << int(w[2]);
          }
        }
      }
    }
  }
}

TEST(LumaChromaDecoderValues, EveryTripleThrough444) {
  everyTriple([](Src s) { return s == Src::I3 || s == Src::I4 || s == Src::P444; });
}
TEST(LumaChromaDecoderValues, EveryTripleThrough422) {
  everyTriple([](Src s) { return s == Src::C2 || s == Src::P422Floor || s == Src::P422Ceil; });
}
TEST(LumaChromaDecoderValues, EveryTripleThrough420) {
  everyTriple([](Src s) { return s == Src::P420 || s == Src::P420Filter || s == Src::Two420; });
}
TEST(LumaChromaDecoderValues, EveryTripleThrough411) {
  everyTriple([](Src s) { return s == Src::P411; });
}

// RGB through an encoder and back through the matching decoder: every colour at 4:4:4, uniform groups of a
// sample of colours at 4:2:2, 4:2:0 and 4:1:1; the largest error per channel as measured: 2, and 3 for YUV
// groups, whose encoder rounds the colour differences in whole units before the group's division (YUV
// colours whose V the encoder clamps, and full-range colours whose chroma it limits, are left out).
TEST(LumaChromaDecoderValues, RoundTripWithTheEncoders) {
  if (!exhaustiveBuild()) GTEST_SKIP() << "every colour in the x86-64 AVX2 and SSE4.2 builds only";
  struct Trip {
    const char* name;
    int gw, gh;  // group of pixels with one chroma sample
    bool bgr;
    Fam fam;
    int worst;
    std::function<void(const uint8_t*, int, int, uint8_t*)> run;  // packed three-byte pixels in and out
  };
  auto planes = [](int w, int h, int cw, int ch) {
    return std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(size_t(w) * h), std::vector<uint8_t>(size_t(cw) * ch),
                                             std::vector<uint8_t>(size_t(cw) * ch)};
  };
  // Within 2 per channel, but 3 for the YUV groups: their defined encoders scale a group's chroma sum by a
  // truncating shift (U = ((dU · 32244) >> (16 + S)) + 128, S = 1 for pairs, 2 for quads), so (0, 3, 181)
  // in a pair gets U = 128 + 77 (77.98 truncated) and decodes to blue 178, three below.
  const Trip trips[] = {
      {"BT.601 4:4:4", 1, 1, false, Fam::Bt601, 2, [](const uint8_t* s, int w, int h, uint8_t* d) {
         std::vector<uint8_t> t(size_t(3) * w * h);
         ASSERT_EQ(wyqiRGBToYCbCr_8u_C3R(s, 3 * w, t.data(), 3 * w, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYCbCrToRGB_8u_C3R(t.data(), 3 * w, d, 3 * w, {w, h}), StatusOk);
       }},
      {"YUV 4:4:4", 1, 1, false, Fam::Yuv, 2, [](const uint8_t* s, int w, int h, uint8_t* d) {
         std::vector<uint8_t> t(size_t(3) * w * h);
         ASSERT_EQ(wyqiRGBToYUV_8u_C3R(s, 3 * w, t.data(), 3 * w, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYUVToRGB_8u_C3R(t.data(), 3 * w, d, 3 * w, {w, h}), StatusOk);
       }},
      {"BT.601 4:2:2", 2, 1, false, Fam::Bt601, 2, [](const uint8_t* s, int w, int h, uint8_t* d) {
         std::vector<uint8_t> t(size_t(2) * w * h);
         ASSERT_EQ(wyqiRGBToYCbCr422_8u_C3C2R(s, 3 * w, t.data(), 2 * w, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYCbCr422ToRGB_8u_C2C3R(t.data(), 2 * w, d, 3 * w, {w, h}), StatusOk);
       }},
      {"YUV 4:2:2", 2, 1, false, Fam::Yuv, 3, [](const uint8_t* s, int w, int h, uint8_t* d) {
         std::vector<uint8_t> t(size_t(2) * w * h);
         ASSERT_EQ(wyqiRGBToYUV422_8u_C3C2R(s, 3 * w, t.data(), 2 * w, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYUV422ToRGB_8u_C2C3R(t.data(), 2 * w, d, 3 * w, {w, h}), StatusOk);
       }},
      {"BT.709 full range 4:2:2", 2, 1, true, Fam::Hdtv, 2, [](const uint8_t* s, int w, int h, uint8_t* d) {
         std::vector<uint8_t> t(size_t(2) * w * h);
         ASSERT_EQ(wyqiBGRToCbYCr422_709HDTV_8u_C3C2R(s, 3 * w, t.data(), 2 * w, {w, h}), StatusOk);
         ASSERT_EQ(wyqiCbYCr422ToBGR_709HDTV_8u_C2C3R(t.data(), 2 * w, d, 3 * w, {w, h}), StatusOk);
       }},
      {"BT.601 4:2:0", 2, 2, false, Fam::Bt601, 2, [&](const uint8_t* s, int w, int h, uint8_t* d) {
         auto p = planes(w, h, w / 2, h / 2);
         Wyq8u* pl[3] = {p[0].data(), p[1].data(), p[2].data()};
         const Wyq8u* cp[3] = {pl[0], pl[1], pl[2]};
         const int32_t st[3] = {w, w / 2, w / 2};
         ASSERT_EQ(wyqiRGBToYCbCr420_8u_C3P3R(s, 3 * w, pl, st, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYCbCr420ToRGB_8u_P3C3R(cp, st, d, 3 * w, {w, h}), StatusOk);
       }},
      {"YUV 4:2:0", 2, 2, false, Fam::Yuv, 3, [&](const uint8_t* s, int w, int h, uint8_t* d) {
         auto p = planes(w, h, w / 2, h / 2);
         Wyq8u* pl[3] = {p[0].data(), p[1].data(), p[2].data()};
         const Wyq8u* cp[3] = {pl[0], pl[1], pl[2]};
         const int32_t st[3] = {w, w / 2, w / 2};
         ASSERT_EQ(wyqiRGBToYUV420_8u_C3P3R(s, 3 * w, pl, st, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYUV420ToRGB_8u_P3C3R(cp, st, d, 3 * w, {w, h}), StatusOk);
       }},
      {"BT.709 studio 4:2:0", 2, 2, true, Fam::Csc, 2, [&](const uint8_t* s, int w, int h, uint8_t* d) {
         auto p = planes(w, h, w / 2, h / 2);
         Wyq8u* pl[3] = {p[0].data(), p[1].data(), p[2].data()};
         const Wyq8u* cp[3] = {pl[0], pl[1], pl[2]};
         const int32_t st[3] = {w, w / 2, w / 2};
         ASSERT_EQ(wyqiBGRToYCbCr420_709CSC_8u_C3P3R(s, 3 * w, pl, st, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYCbCr420ToBGR_709CSC_8u_P3C3R(cp, st, d, 3 * w, {w, h}), StatusOk);
       }},
      {"BT.601 4:1:1", 4, 1, true, Fam::Bt601, 2, [&](const uint8_t* s, int w, int h, uint8_t* d) {
         auto p = planes(w, h, w / 4, h);
         Wyq8u* pl[3] = {p[0].data(), p[1].data(), p[2].data()};
         const Wyq8u* cp[3] = {pl[0], pl[1], pl[2]};
         const int32_t st[3] = {w, w / 4, w / 4};
         ASSERT_EQ(wyqiBGRToYCbCr411_8u_C3P3R(s, 3 * w, pl, st, {w, h}), StatusOk);
         ASSERT_EQ(wyqiYCbCr411ToBGR_8u_P3C3R(cp, st, d, 3 * w, {w, h}), StatusOk);
       }},
  };
  for (const Trip& t : trips) {
    // 4:4:4: every colour; groups: every 13th colour, one uniform group each, 4096 groups a row.
    const uint32_t stride = t.gw * t.gh == 1 ? 1 : 13, count = ((1u << 24) + stride - 1) / stride;
    const int groupsPerRow = 4096, w = groupsPerRow * t.gw, rowsOfGroups = int((count + groupsPerRow - 1) / groupsPerRow);
    const int h = rowsOfGroups * t.gh;
    std::vector<uint8_t> s(size_t(3) * w * h), d(s.size());
    auto colourOf = [&](int x, int y) {
      const uint32_t g = uint32_t(y / t.gh) * groupsPerRow + uint32_t(x / t.gw), c = std::min(g, count - 1) * stride;
      return Rgb{int(c >> 16), int((c >> 8) & 255), int(c & 255)};
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb v = colourOf(x, y);
        uint8_t* q = &s[(size_t(y) * w + x) * 3];
        q[0] = uint8_t(t.bgr ? v.b : v.r), q[1] = uint8_t(v.g), q[2] = uint8_t(t.bgr ? v.r : v.b);
      }
    t.run(s.data(), w, h, d.data());
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb v = colourOf(x, y);
        if (t.fam == Fam::Yuv) {
          // V = 0.877 (R − Y) leaves 0..255 by more than the rounding for saturated reds and cyans.
          const double yy = 0.299 * v.r + 0.587 * v.g + 0.114 * v.b, vv = 0.877 * (v.r - yy);
          if (vv > 126 || vv < -127) continue;
        }
        if (t.fam == Fam::Hdtv) {
          // Full-range chroma reaches 0.5 and 255.5 for saturated blues, yellows, reds and cyans, which the
          // encoder limits to 1..254.
          const double cb = 128 + (33489.0 * v.b - 25821.0 * v.g - 7668.0 * v.r) / 65536;
          const double cr = 128 + (33489.0 * v.r - 30409.0 * v.g - 3080.0 * v.b) / 65536;
          if (cb < 1.5 || cb > 253.5 || cr < 1.5 || cr > 253.5) continue;
        }
        const size_t i = (size_t(y) * w + x) * 3;
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(s[i + k]) - int(d[i + k])));
      }
    EXPECT_LE(worst, t.worst) << t.name;

  }
}

// ---- 10-bit packed 4:2:2 --------------------------------------------------------------------------------

typedef StatusCode (*V210Fn)(const Wyq32u*, int32_t, Wyq16u*, int32_t, Size2D);
struct V210Entry {
  const char* name;
  V210Fn fn;
  int form;  // 0 BGR, 1 RGB, 2 gray
};
const V210Entry kV210[] = {{"wyqiYUV422v210ToBGR_709HDTV_32u16u_C3", wyqiYUV422v210ToBGR_709HDTV_32u16u_C3, 0},
                           {"wyqiYUV422v210ToRGB_709HDTV_32u16u_C3", wyqiYUV422v210ToRGB_709HDTV_32u16u_C3, 1},
                           {"wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1", wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1, 2}};

// The definition: single-precision products and sums in the order written, rounded half up for positive
// values and toward zero for negative ones; components below 1 are 0, then held to 0..1023 and reduced
// to their top 5 (B, R) or 6 (G) bits.
int roundHalfUp(float x) {
  const int t = int(x);
  return x - float(t) >= 0.5f ? t + 1 : t;
}
uint16_t v210Ref(int form, int y, int cb, int cr) {
  if (form == 2) return uint16_t(y);
  const volatile float fcb = float(cb) - 512.0f, fcr = float(cr) - 512.0f, fy = float(y);
  const volatile float pb = 1.816f * fcb, pg1 = fcb * -0.183f, pg2 = -0.459f * fcr, pr = fcr * 1.54f;
  const volatile float sb = pb + fy, sg0 = pg1 + pg2, sg = fy + sg0, sr = fy + pr;
  auto field = [](int v, int bits) { return (v < 1 ? 0 : std::min(v, 1023)) >> (10 - bits); };
  const int b = field(roundHalfUp(sb), 5), g = field(roundHalfUp(sg), 6), r = field(roundHalfUp(sr), 5);
  return uint16_t(form == 1 ? r + 32 * g + 2048 * b : b + 32 * g + 2048 * r);
}
// The samples of pixel x of a row: sample s of group g is field s mod 3 of word 4g + s/3.
int v210Sample(const uint32_t* row, int g, int s) { return int((row[4 * g + s / 3] >> (10 * (s % 3))) & 1023); }
// Words a row of w pixels needs.
int v210Words(int w, bool gray) {
  static const int colour[6] = {0, 1, 2, 3, 3, 4}, luma[6] = {0, 1, 2, 2, 3, 4};
  return 4 * (w / 6) + (gray ? luma : colour)[w % 6];
}

TEST(LumaChromaDecoderValues, V210WorkedValues) {
  struct Row { int y, cb, cr; uint16_t bgr, rgb; };
  const Row rows[] = {
      {10, 512, 512, 0, 0},                          // every component 10: below one step of its field
      {100, 612, 512, 8 + 32 * 5 + 2048 * 3, 3 + 32 * 5 + 2048 * 8},  // B 282, G 82, R 100
      {0, 0, 0, 32 * 20, 32 * 20},                   // B −929 and R −788 become 0, G 329
      {1023, 1023, 1023, 31 + 32 * 43 + 2048 * 31, 31 + 32 * 43 + 2048 * 31},  // B 1951, G 695, R 1810
      {1023, 512, 512, 31 + 32 * 63 + 2048 * 31, 31 + 32 * 63 + 2048 * 31},
      {512, 512, 512, 16 + 32 * 32 + 2048 * 16, 16 + 32 * 32 + 2048 * 16},  // mid gray keeps its level
  };
  for (const Row& r : rows) {
    // Bits 30–31 set: they never matter.
    const uint32_t w0 = 0xC0000000u | uint32_t(r.cb) | uint32_t(r.y) << 10 | uint32_t(r.cr) << 20;
    uint16_t out[3] = {0xEEEE, 0xEEEE, 0xEEEE};
    for (const V210Entry& e : kV210) {
      ASSERT_EQ(e.fn(&w0, 1, out, 1, Size2D{1, 1}), StatusOk);
      EXPECT_EQ(out[0], e.form == 0 ? r.bgr : e.form == 1 ? r.rgb : r.y) << e.name << " Y " << r.y;
      EXPECT_EQ(out[1], 0xEEEE);
    }
  }
}

// Rows of widths 1–110 (every width mod 6; every tail of 0–47 pixels behind none and behind one of the
// widest vector blocks, 48 pixels; and past two) and 1920 against the definition, each reading only the words it needs (a guard page
// directly after the last row's), with steps in words larger than the row.
TEST(LumaChromaDecoderValues, V210RowsAgainstTheDefinition) {
  wyq::test::Rng rng(210);
  for (const V210Entry& e : kV210)
    for (int w = 1; w <= 111; ++w)
      for (int h : {1, 2, 3}) {
        const int width = w == 111 ? 1920 : w, words = v210Words(width, e.form == 2);
        const int srcStep = words + int(rng.next() % 3), dstStep = width + int(rng.next() % 3);
        wyq::test::GuardedBuffer<uint32_t> src(size_t(h - 1) * srcStep + words, wyq::test::Guard::After);
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(rng.next());
        wyq::test::SentinelBuffer<uint16_t> dst(size_t(h) * dstStep);
        for (size_t i = 0; i < dst.size(); ++i) dst[i] = 0xEEEE;
        ASSERT_EQ(e.fn(src.data(), srcStep, dst.data(), dstStep, Size2D{width, h}), StatusOk);
        EXPECT_TRUE(dst.intact());
        for (int y = 0; y < h; ++y) {
          const uint32_t* row = src.data() + size_t(y) * srcStep;
          for (int x = 0; x < dstStep; ++x) {
            const uint16_t got = dst[size_t(y) * dstStep + x];
            if (x >= width) {
              ASSERT_EQ(got, 0xEEEE) << e.name;
              continue;
            }
            const int g = x / 6, k = x % 6, m = k / 2;
            const bool gray = e.form == 2;  // reads no chroma word
            const uint16_t want = v210Ref(e.form, v210Sample(row, g, 2 * k + 1), gray ? 0 : v210Sample(row, g, 4 * m),
                                          gray ? 0 : v210Sample(row, g, 4 * m + 2));
            ASSERT_EQ(got, want) << e.name << " width " << width << " row " << y << " pixel " << x;
          }
        }
      }
}

TEST(LumaChromaDecoderValues, V210Checks) {
  uint32_t src[8] = {};
  uint16_t dst[8];
  for (const V210Entry& e : kV210) {
    std::fill(dst, dst + 8, 0xEEEE);
    EXPECT_EQ(e.fn(nullptr, 4, dst, 6, Size2D{0, 1}), ErrNullPointer) << e.name;
    EXPECT_EQ(e.fn(src, 4, nullptr, 6, Size2D{6, 0}), ErrNullPointer) << e.name;
    for (const Size2D s : {Size2D{0, 1}, Size2D{6, 0}, Size2D{-6, 1}})
      EXPECT_EQ(e.fn(src, 4, dst, 6, s), ErrSize) << e.name;
    EXPECT_EQ(e.fn(src, 0, dst, 6, Size2D{6, 1}), ErrSize) << e.name;
    EXPECT_EQ(e.fn(src, 4, dst, 0, Size2D{6, 1}), ErrSize) << e.name;
    EXPECT_EQ(e.fn(src, -4, dst, 6, Size2D{6, 1}), ErrSize) << e.name;
    for (uint16_t v : dst) EXPECT_EQ(v, 0xEEEE) << e.name;
  }
}

TEST(LumaChromaDecoderValues, V210BuildsAgree) {
  const int w = 37, h = 3, step = v210Words(w, false) + 1;
  wyq::test::Rng rng(5);
  std::vector<uint32_t> src(size_t(step) * h);
  for (uint32_t& v : src) v = uint32_t(rng.next());
  for (const V210Entry& e : kV210)
    EXPECT_TRUE(wyq::test::buildsAgree("wyqcolor", e.name, size_t(w) * h, [&](V210Fn fn, uint16_t* out) {
      return fn(src.data(), step, out, w, Size2D{w, h});
    }, [](auto* g, auto* wnt, size_t n) {
      return std::memcmp(g, wnt, n * sizeof(*g)) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "words differ";
    })) << e.name;
}

}  // namespace
