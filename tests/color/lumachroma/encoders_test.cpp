// The RGB/BGR to YCbCr and YUV encoders against references written from the family formulas: every entry
// at widths 1–33, 1920 and 1921 and heights 1–5, sources and planes at every offset mod 16, in sentinel
// images (row gaps, the bytes after a C2 row, after the chroma rows, after the last chroma row), with the
// untouched positions of odd sizes kept; the entries without steps on both sides of the whole-image
// threshold; the check orders and minimum sizes with nothing written on an error; the fourth source byte
// without effect; guard pages; all 2^24 colours through the 4:4:4 entries; the worked values of the mended
// faults; and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "encoders.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace lc;
using wyq::test::SentinelImage;

namespace {

struct Geometry {
  int bytes, rows;
};

std::vector<Geometry> planesOf(Dst d, int w, int h) {
  switch (d) {
    case Dst::Packed3: return {{3 * w, h}};
    case Dst::Packed4: return {{4 * w, h}};
    case Dst::Planes3: return {{w, h}, {w, h}, {w, h}};
    case Dst::Planes4: return {{w, h}, {w, h}, {w, h}, {w, h}};
    case Dst::C2: return {{2 * w, h}};
    case Dst::Planes422Luma: return {{w, h}, {w / 2, h}, {w / 2, h}};
    case Dst::Planes422Own: return {{w, h}, {(w + 1) / 2, h}, {(w + 1) / 2, h}};
    case Dst::Planes420: return {{w, h}, {w / 2, h / 2}, {w / 2, h / 2}};
    case Dst::TwoPlane420: return {{w, h}, {2 * (w / 2), h / 2}};
    case Dst::Planes411:
    case Dst::Planes411Luma: return {{w, h}, {w / 4, h}, {w / 4, h}};
  }
  return {};
}
bool packedDst(Dst d) { return d == Dst::Packed3 || d == Dst::Packed4 || d == Dst::C2; }

// An image of colours with its fourth bytes, and the reference's view of it.
struct Picture {
  int w, h;
  std::vector<Rgb> px;
  std::vector<uint8_t> alpha;
  Rgb at(int x, int y) const { return px[size_t(y) * w + x]; }
};
Picture randomPicture(int w, int h, uint64_t seed) {
  Picture p{w, h, std::vector<Rgb>(size_t(w) * h), std::vector<uint8_t>(size_t(w) * h)};
  wyq::test::Rng rng(seed);
  for (size_t i = 0; i < p.px.size(); ++i) {
    const uint64_t v = rng.next();
    // A share of extreme channels, where the clamps and limits act.
    auto ch = [&](int sh) { const int c = int(v >> sh) & 0xFF; return (v >> (40 + sh / 8)) % 8 == 0 ? (c & 1) * 255 : c; };
    p.px[i] = Rgb{ch(0), ch(8), ch(16)};
    p.alpha[i] = uint8_t(v >> 56);
  }
  return p;
}

// The BT.709 transfer characteristic on 8-bit values, from its definition: 255·V(i/255) rounded to
// nearest, ties to even.
std::vector<int> transfer() {
  std::vector<int> t(256);
  for (int i = 0; i < 256; ++i) {
    const double l = i / 255.0, v = l < 0.018 ? 4.5 * l : 1.099 * std::pow(l, 0.45) - 0.099;
    t[i] = int(std::nearbyint(255.0 * v));
  }
  return t;
}

// The expected planes: the prefilled destination with the writes of the family formulas applied.
void expect(const Case& c, const Picture& p, std::vector<std::vector<uint8_t>>& e, const std::vector<Geometry>& g) {
  const int w = p.w, h = p.h;
  auto put = [&](int plane, int y, int x, int v) { e[plane][size_t(y) * std::max(1, g[plane].bytes) + x] = uint8_t(v); };
  static const std::vector<int> table = transfer();
  for (int y = 0; y < h; ++y) {
    switch (c.dst) {
      case Dst::Packed3:
      case Dst::Packed4:
      case Dst::Planes3:
      case Dst::Planes4:
        for (int x = 0; x < w; ++x) {
          int c1, c2;
          chroma(c.fam, p.at(x, y), 0, c1, c2);
          const int yy = luma(c.fam, p.at(x, y));
          if (c.dst == Dst::Packed3 || c.dst == Dst::Packed4) {
            const int bpp = c.dst == Dst::Packed3 ? 3 : 4;
            put(0, y, bpp * x, yy), put(0, y, bpp * x + 1, c1), put(0, y, bpp * x + 2, c2);
          } else {
            put(0, y, x, yy), put(1, y, x, c1), put(2, y, x, c2);
            if (c.dst == Dst::Planes4) put(3, y, x, p.alpha[size_t(y) * w + x]);
          }
        }
        break;
      case Dst::C2: {
        for (int k = 0; k < w / 2; ++k) {
          const Rgb a = p.at(2 * k, y), b = p.at(2 * k + 1, y);
          int c1, c2, y0, y1;
          if (c.fam == Fam::Centred || c.fam == Fam::Gamma) {
            // Pixel 0 stands in for the missing left neighbour of pair 0.
            Rgb l = p.at(k ? 2 * k - 1 : 0, y), m = a, r = b;
            if (c.fam == Fam::Centred) {
              auto qb = [](Rgb q) { return 28770 * q.b - 9699 * q.r - 19071 * q.g; };
              auto qr = [](Rgb q) { return 28770 * q.r - 24117 * q.g - 4653 * q.b; };
              c1 = ((qb(l) >> 2) + (qb(m) >> 1) + (qb(r) >> 2) + 8421375) >> 16;
              c2 = ((qr(l) >> 2) + (qr(m) >> 1) + (qr(r) >> 2) + 8421375) >> 16;
              y0 = luma(Fam::Bt601, m), y1 = luma(Fam::Bt601, r);
            } else {
              auto t = [&](Rgb q) { return Rgb{table[q.r], table[q.g], table[q.b]}; };
              l = t(l), m = t(m), r = t(r);
              c1 = (7193 * m.b - 4769 * m.g - 2426 * m.r + 3596 * (r.b + l.b) - 2385 * (r.g + l.g) - 1213 * (r.r + l.r) + 4210687) >> 15;
              c2 = (7193 * m.r - 6030 * m.g - 1164 * m.b + 3596 * (r.r + l.r) - 3015 * (r.g + l.g) - 582 * (r.b + l.b) + 4210687) >> 15;
              auto yq = [](Rgb q) { return (8422 * q.r + 16515 * q.g + 3212 * q.b + 540672) >> 15; };
              y0 = yq(m), y1 = yq(r);
            }
          } else {
            chroma(c.fam, Rgb{a.r + b.r, a.g + b.g, a.b + b.b}, 1, c1, c2);
            y0 = luma(c.fam, a), y1 = luma(c.fam, b);
          }
          put(0, y, 4 * k + c.c2y0, y0), put(0, y, 4 * k + c.c2y1, y1), put(0, y, 4 * k + c.c2c1, c1),
              put(0, y, 4 * k + c.c2c2, c2);
        }
        if (w & 1) {
          Rgb a = p.at(w - 1, y);
          int c1, c2, yy;
          if (c.fam == Fam::Gamma) {
            a = Rgb{table[a.r], table[a.g], table[a.b]};
            c1 = (28770 * a.b - 19071 * a.g - 9699 * a.r + 8421376) >> 16, c2 = -1;
            yy = luma(Fam::Bt601, a);
          } else {
            chroma(c.fam, a, 0, c1, c2);
            yy = luma(c.fam, a);
          }
          const int base = 4 * (w / 2);
          put(0, y, base + c.c2y0, yy);
          if (c.c2c1 < 2) put(0, y, base + c.c2c1, c1);
          if (c.c2c2 < 2) put(0, y, base + c.c2c2, c2);
        }
        break;
      }
      case Dst::Planes422Luma:
      case Dst::Planes422Own:
        for (int k = 0; k < w / 2; ++k) {
          const Rgb a = p.at(2 * k, y), b = p.at(2 * k + 1, y);
          int c1, c2;
          chroma(c.fam, Rgb{a.r + b.r, a.g + b.g, a.b + b.b}, 1, c1, c2);
          put(0, y, 2 * k, luma(c.fam, a)), put(0, y, 2 * k + 1, luma(c.fam, b)), put(1, y, k, c1), put(2, y, k, c2);
        }
        if (w & 1) {
          const Rgb a = p.at(w - 1, y);
          put(0, y, w - 1, luma(c.fam, a));
          if (c.dst == Dst::Planes422Own) {
            int c1, c2;
            chroma(c.fam, a, 0, c1, c2);
            put(1, y, w / 2, c1), put(2, y, w / 2, c2);
          }
        }
        break;
      case Dst::Planes420:
      case Dst::TwoPlane420:
        if (y % 2 == 1 || y + 1 >= h) break;
        for (int k = 0; k < w / 2; ++k) {
          const Rgb q[4] = {p.at(2 * k, y), p.at(2 * k + 1, y), p.at(2 * k, y + 1), p.at(2 * k + 1, y + 1)};
          Rgb s{0, 0, 0};
          for (const Rgb& v : q) s = Rgb{s.r + v.r, s.g + v.g, s.b + v.b};
          int c1, c2;
          chroma(c.fam, s, 2, c1, c2);
          put(0, y, 2 * k, luma(c.fam, q[0])), put(0, y, 2 * k + 1, luma(c.fam, q[1]));
          put(0, y + 1, 2 * k, luma(c.fam, q[2])), put(0, y + 1, 2 * k + 1, luma(c.fam, q[3]));
          if (c.dst == Dst::TwoPlane420) {
            put(1, y / 2, 2 * k, c1), put(1, y / 2, 2 * k + 1, c2);
          } else {
            put(c.exchanged ? 2 : 1, y / 2, k, c1), put(c.exchanged ? 1 : 2, y / 2, k, c2);
          }
        }
        break;
      case Dst::Planes411:
      case Dst::Planes411Luma:
        for (int k = 0; k < w / 4; ++k) {
          Rgb s{0, 0, 0};
          for (int i = 0; i < 4; ++i) {
            const Rgb v = p.at(4 * k + i, y);
            s = Rgb{s.r + v.r, s.g + v.g, s.b + v.b};
            put(0, y, 4 * k + i, luma(c.fam, v));
          }
          int c1, c2;
          chroma(c.fam, s, 2, c1, c2);
          put(1, y, k, c1), put(2, y, k, c2);
        }
        if (c.dst == Dst::Planes411Luma)
          for (int x = w / 4 * 4; x < w; ++x) put(0, y, x, luma(c.fam, p.at(x, y)));
        break;
    }
  }
}

StatusCode expectedStatus(const Case& c, int w, int h) {
  switch (c.warn) {
    case Warn::Never: return StatusOk;
    case Warn::Odd: return (w | h) & 1 ? WarnOddSize : StatusOk;
    case Warn::Width4: return w & 3 ? WarnOddSize : StatusOk;
    case Warn::OddWidth: return w & 1 ? WarnOddSize : StatusOk;
  }
  return StatusOk;
}

// The buffers of one call: the source (interleaved or planes) and the destination planes, each a sentinel
// image with row gaps (none for the entries without steps) at its own offset.
struct Buffers {
  std::vector<std::unique_ptr<SentinelImage<uint8_t>>> src, dst;
  std::vector<Geometry> geo;
  Io io;

  Buffers(const Case& c, const Picture& p, int offset, uint64_t seed) {
    const int w = p.w, h = p.h;
    const size_t gap = c.implied ? 0 : 5 + offset % 7;
    if (c.src == Src::P3) {
      for (int i = 0; i < 3; ++i) {
        src.emplace_back(new SentinelImage<uint8_t>(w, h, gap, (offset + 5 * i) % 16));
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const Rgb v = p.at(x, y);
            src[i]->row(y)[x] = uint8_t(i == 0 ? v.r : i == 1 ? v.g : v.b);
          }
        io.srcPl[i] = src[i]->data();
      }
      io.srcStep = src[0]->step();
    } else {
      const int bpp = c.src == Src::C3 ? 3 : 4;
      src.emplace_back(new SentinelImage<uint8_t>(bpp * w, h, gap, offset % 16));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Rgb v = p.at(x, y);
          uint8_t* q = src[0]->row(y) + bpp * x;
          q[0] = uint8_t(c.bgr ? v.b : v.r), q[1] = uint8_t(v.g), q[2] = uint8_t(c.bgr ? v.r : v.b);
          if (bpp == 4) q[3] = p.alpha[size_t(y) * w + x];
        }
      io.src = src[0]->data();
      io.srcStep = src[0]->step();
    }
    geo = planesOf(c.dst, w, h);
    wyq::test::Rng rng(seed);
    for (size_t i = 0; i < geo.size(); ++i) {
      // Shared-step planes get the same gap, hence the same step.
      dst.emplace_back(new SentinelImage<uint8_t>(std::max(1, geo[i].bytes), std::max(1, geo[i].rows),
                                                  geo[i].bytes == 0 && c.implied ? 0 : gap, (3 * offset + 7 * i) % 16));
      for (int y = 0; y < std::max(1, geo[i].rows); ++y)
        for (int x = 0; x < std::max(1, geo[i].bytes); ++x) dst[i]->row(y)[x] = uint8_t(rng.next());
      io.dstPl[i] = dst[i]->data();
      io.dstSteps[i] = dst[i]->step();
    }
    io.dst = dst[0]->data();
    io.dstStep = dst[0]->step();
  }
  std::vector<std::vector<uint8_t>> contents() const {
    std::vector<std::vector<uint8_t>> v;
    for (size_t i = 0; i < dst.size(); ++i) {
      const int bw = std::max(1, geo[i].bytes), rows = std::max(1, geo[i].rows);
      v.emplace_back(size_t(bw) * rows);
      for (int y = 0; y < rows; ++y) std::memcpy(v.back().data() + size_t(y) * bw, dst[i]->row(y), bw);
    }
    return v;
  }
  ::testing::AssertionResult intact() const {
    for (auto& s : src)
      if (auto r = s->intact(); !r) return r << " (source)";
    for (size_t i = 0; i < dst.size(); ++i)
      if (auto r = dst[i]->intact(); !r) return r << " (plane " << i << ")";
    return ::testing::AssertionSuccess();
  }
};

::testing::AssertionResult samePlanes(const std::vector<std::vector<uint8_t>>& got,
                                      const std::vector<std::vector<uint8_t>>& want, const std::vector<Geometry>& g) {
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t j = 0; j < got[i].size(); ++j)
      if (got[i][j] != want[i][j]) {
        const int bw = std::max(1, g[i].bytes);
        return ::testing::AssertionFailure() << "plane " << i << " row " << j / bw << " byte " << j % bw << ": "
                                             << int(got[i][j]) << ", want " << int(want[i][j]);
      }
  return ::testing::AssertionSuccess();
}

// `guard`: an interleaved source is read from a gapless copy against a guard page on that side instead.
::testing::AssertionResult runOne(const Case& c, int w, int h, int offset, uint64_t seed,
                                  const wyq::test::Guard* guard = nullptr) {
  const Picture p = randomPicture(w, h, seed);
  Buffers s(c, p, offset, seed ^ 0x9E3779B97F4A7C15ull);
  std::vector<std::vector<uint8_t>> want = s.contents();
  expect(c, p, want, s.geo);
  std::unique_ptr<wyq::test::GuardedImage<uint8_t>> guarded;
  if (guard && c.src != Src::P3) {
    const int rowBytes = (c.src == Src::C3 ? 3 : 4) * w;
    guarded.reset(new wyq::test::GuardedImage<uint8_t>(rowBytes, h, rowBytes, *guard));
    for (int y = 0; y < h; ++y) std::memcpy(guarded->row(y), s.src[0]->row(y), size_t(rowBytes));
    s.io.src = guarded->data();
    s.io.srcStep = guarded->step();
    wyq::test::guardNote("%s %dx%d, guard %s", c.name.c_str(), w, h, *guard == wyq::test::Guard::After ? "after" : "before");
  }
  const StatusCode st = c.call(s.io, Size2D{w, h});
  if (st != expectedStatus(c, w, h))
    return ::testing::AssertionFailure() << c.name << " " << w << "x" << h << " returns " << st;
  if (auto r = s.intact(); !r) return r << " " << c.name << " " << w << "x" << h;
  if (auto r = samePlanes(s.contents(), want, s.geo); !r) return r << " " << c.name << " " << w << "x" << h;
  return ::testing::AssertionSuccess();
}

TEST(LumaChromaEncoders, EveryPositionAgainstTheFamilyFormulas) {
  for (size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    int n = 0;
    for (int w = std::max(1, c.minW); w <= 33; ++w)
      for (int h = c.minH; h <= 5; ++h, ++n) ASSERT_TRUE(runOne(c, w, h, n + int(i), 1000 * i + n));
    for (int w : {1920, 1921})
      for (int h = c.minH; h <= 3; ++h) ASSERT_TRUE(runOne(c, w, h, n++ + int(i), 7 * i + w + h));
  }
}

// Rows that take whole vector steps of every build and each tail after them (widths to three 64-pixel
// steps and one more), heights 1-3 (an even one puts a 4:2:0 row pair's last row at the page), interleaved
// sources ending and starting at a guard page.
TEST(LumaChromaEncoders, WideRowsAgainstGuardPages) {
  using wyq::test::Guard;
  for (size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    if (c.src == Src::P3 || c.implied) continue;
    for (int w = 34; w <= 3 * 64 + 1; ++w)
      for (int h : {1, 2, 3})
        for (Guard side : {Guard::After, Guard::Before})
          if (h >= c.minH) ASSERT_TRUE(runOne(c, w, h, w + h + int(i), 31 * i + 4 * w + h, &side));
  }
}

// The entries without steps: below and above the whole-image threshold (w·h >= 256 with w even), the same
// bytes as their stepped forms over packed rows.
TEST(LumaChromaEncoders, ImpliedStepsAroundTheWholeImageThreshold) {
  const Size2D sizes[] = {{18, 15}, {17, 16}, {16, 16}, {16, 15}, {2, 128}, {2, 127}, {255, 1}, {256, 1}, {31, 9}};
  for (const Case& c : cases()) {
    if (!c.implied) continue;
    for (int i = 0; i < int(std::size(sizes)); ++i) ASSERT_TRUE(runOne(c, sizes[i].width, sizes[i].height, i, 77 + i));
  }
}

// A null pointer with a bad size decides by the check order; every null pointer and every size below the
// minimum is an error that writes nothing.
TEST(LumaChromaEncoders, CheckOrdersAndMinimumSizes) {
  for (const Case& c : cases()) {
    const int w = std::max(4, c.minW), h = 4;
    const Picture p = randomPicture(w, h, 5);
    const int planeCount = c.dst == Dst::TwoPlane420 || packedDst(c.dst) ? 0 : int(planesOf(c.dst, w, h).size());
    const int srcPlanes = c.src == Src::P3 ? 3 : 0;
    for (int size = 0; size < 4; ++size) {
      const Size2D bad[] = {{0, h}, {w, 0}, {c.minW - 1, h}, {w, c.minH - 1}};
      Buffers s(c, p, 3, 9);
      const auto before = s.contents();
      EXPECT_EQ(c.call(s.io, bad[size]), ErrSize) << c.name << " size " << size;
      EXPECT_TRUE(samePlanes(s.contents(), before, s.geo)) << c.name;
    }
    // Planes inside arrays.
    for (int i = 0; i < srcPlanes + planeCount; ++i) {
      for (int bad = 0; bad < 2; ++bad) {
        Buffers s(c, p, 1, 3);
        const auto before = s.contents();
        if (i < srcPlanes) s.io.srcPl[i] = nullptr; else s.io.dstPl[i - srcPlanes] = nullptr;
        const StatusCode want = bad && c.order == Order::PlanesAfterSizes ? ErrSize : ErrNullPointer;
        EXPECT_EQ(c.call(s.io, bad ? Size2D{0, h} : Size2D{w, h}), want) << c.name << " plane " << i;
        EXPECT_TRUE(samePlanes(s.contents(), before, s.geo)) << c.name;
      }
    }
    // Image pointers (and, two-plane, the two destination planes): null beats a bad size in every order.
    const bool twoPlane = c.dst == Dst::TwoPlane420;
    for (int i = 0; i < 3; ++i) {
      Buffers s(c, p, 2, 4);
      const auto before = s.contents();
      if (i == 0) {
        if (c.src == Src::P3) continue;  // the array itself cannot be nulled through Io; planes tested above
        s.io.src = nullptr;
      } else if (i == 1) {
        if (!packedDst(c.dst) && !twoPlane) continue;
        if (twoPlane) s.io.dstPl[0] = nullptr; else s.io.dst = nullptr;
      } else {
        if (!twoPlane) continue;
        s.io.dstPl[1] = nullptr;
      }
      EXPECT_EQ(c.call(s.io, Size2D{0, 0}), ErrNullPointer) << c.name << " pointer " << i;
      EXPECT_TRUE(samePlanes(s.contents(), before, s.geo)) << c.name;
    }
  }
}

// The fourth byte of a four-byte source pixel has no effect (and is the alpha plane of the P4 form).
TEST(LumaChromaEncoders, FourthSourceByteWithoutEffect) {
  for (const Case& c : cases()) {
    if (c.src != Src::C4) continue;
    const int w = 37, h = 4;
    Picture p = randomPicture(w, h, 11);
    Buffers a(c, p, 0, 1);
    for (uint8_t& v : p.alpha) v = uint8_t(~v);
    Buffers b(c, p, 0, 1);
    ASSERT_EQ(c.call(a.io, Size2D{w, h}), c.call(b.io, Size2D{w, h}));
    auto ga = a.contents(), gb = b.contents();
    if (c.dst == Dst::Planes4) {
      for (size_t j = 0; j < ga[3].size(); ++j) ASSERT_EQ(uint8_t(~ga[3][j]), gb[3][j]) << c.name;
      ga.pop_back(), gb.pop_back();
    }
    EXPECT_TRUE(samePlanes(ga, gb, a.geo)) << c.name;
  }
}

}  // namespace
