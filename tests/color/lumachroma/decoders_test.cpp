// The YCbCr and YUV to RGB decoders against references written from the family formulas and the layouts:
// every entry at widths 1–33, 1920 and 1921 and heights 1–9, every plane at its own offset mod 16, in
// sentinel images (row gaps, the bytes after every row and plane) with the untouched positions of odd
// sizes kept; the entries without steps on both sides of the whole-image threshold; the check orders and
// minimum sizes with nothing written on an error; sources of exactly their stated size against guard
// pages on either side; and agreement of the builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "decoders.h"
#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"

using namespace lcd;
using wyq::test::SentinelImage;

namespace {

bool planarSource(Src s) { return s != Src::I3 && s != Src::I4 && s != Src::C2 && s != Src::Two420; }

// Random bytes with a share of 0, 16, 128, 235, 240 and 255, where the clamps act.
uint8_t randomSample(wyq::test::Rng& rng) {
  const uint64_t v = rng.next();
  static const uint8_t edges[] = {0, 16, 128, 235, 240, 255};
  return (v >> 32) % 6 == 0 ? edges[(v >> 40) % 6] : uint8_t(v);
}

// The buffers of one call, each plane a sentinel image with row gaps (none for the entries without steps)
// at its own offset; `src` and `dst` hold their contents as packed rows.
struct Buffers {
  std::vector<std::unique_ptr<SentinelImage<uint8_t>>> s, d;
  std::vector<Geometry> sg, dg;
  Io io;

  Buffers(const Case& c, int w, int h, int offset, uint64_t seed) {
    const size_t gap = c.implied ? 0 : 3 + offset % 9;
    wyq::test::Rng rng(seed);
    sg = sourcePlanes(c.src, w, h);
    for (size_t i = 0; i < sg.size(); ++i) {
      // Planes sharing one step get the same width and gap, hence the same step.
      s.emplace_back(new SentinelImage<uint8_t>(std::max(1, sg[i].bytes), std::max(1, sg[i].rows), gap,
                                                (offset + 5 * i) % 16));
      for (int y = 0; y < std::max(1, sg[i].rows); ++y)
        for (int x = 0; x < std::max(1, sg[i].bytes); ++x) s[i]->row(y)[x] = randomSample(rng);
      io.srcPl[i] = s[i]->data();
      io.srcSteps[i] = s[i]->step();
    }
    io.src = s[0]->data(), io.srcStep = s[0]->step();
    if (c.src == Src::Two420) io.chroma = s[1]->data(), io.chromaStep = s[1]->step();
    dg = destinationPlanes(c.dst, w, h);
    for (size_t i = 0; i < dg.size(); ++i) {
      d.emplace_back(new SentinelImage<uint8_t>(dg[i].bytes, dg[i].rows, gap, (3 * offset + 7 * i) % 16));
      for (int y = 0; y < dg[i].rows; ++y)
        for (int x = 0; x < dg[i].bytes; ++x) d[i]->row(y)[x] = uint8_t(rng.next());
      io.dstPl[i] = d[i]->data();
    }
    io.dst = d[0]->data(), io.dstStep = d[0]->step();
    io.alpha = int32_t(rng.next() % 0x10000);  // high bits that must not matter
  }
  static std::vector<std::vector<uint8_t>> contents(const std::vector<std::unique_ptr<SentinelImage<uint8_t>>>& v,
                                                    const std::vector<Geometry>& g) {
    std::vector<std::vector<uint8_t>> out;
    for (size_t i = 0; i < v.size(); ++i) {
      out.emplace_back(size_t(std::max(0, g[i].bytes)) * std::max(0, g[i].rows));
      for (int y = 0; y < g[i].rows; ++y)
        if (g[i].bytes) std::memcpy(out.back().data() + size_t(y) * g[i].bytes, v[i]->row(y), g[i].bytes);
    }
    return out;
  }
  std::vector<std::vector<uint8_t>> source() const { return contents(s, sg); }
  std::vector<std::vector<uint8_t>> destination() const { return contents(d, dg); }
  ::testing::AssertionResult intact() const {
    for (size_t i = 0; i < s.size(); ++i)
      if (auto r = s[i]->intact(); !r) return r << " (source plane " << i << ")";
    for (size_t i = 0; i < d.size(); ++i)
      if (auto r = d[i]->intact(); !r) return r << " (destination plane " << i << ")";
    return ::testing::AssertionSuccess();
  }
};

::testing::AssertionResult samePlanes(const std::vector<std::vector<uint8_t>>& got,
                                      const std::vector<std::vector<uint8_t>>& want, const std::vector<Geometry>& g) {
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t j = 0; j < got[i].size(); ++j)
      if (got[i][j] != want[i][j])
        return ::testing::AssertionFailure() << "plane " << i << " row " << j / g[i].bytes << " byte "
                                             << j % g[i].bytes << ": " << int(got[i][j]) << ", want " << int(want[i][j]);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult runOne(const Case& c, int w, int h, int offset, uint64_t seed) {
  Buffers b(c, w, h, offset, seed);
  std::vector<std::vector<uint8_t>> want = b.destination();
  expected(c, b.source(), w, h, b.io.alpha & 0xFF, want);
  const StatusCode st = c.call(b.io, Size2D{w, h});
  if (st != expectedStatus(c, w, h))
    return ::testing::AssertionFailure() << c.name << " " << w << "x" << h << " returns " << st;
  if (auto r = b.intact(); !r) return r << " " << c.name << " " << w << "x" << h;
  if (auto r = samePlanes(b.destination(), want, b.dg); !r) return r << " " << c.name << " " << w << "x" << h;
  return ::testing::AssertionSuccess();
}

TEST(LumaChromaDecoders, EveryPositionAgainstTheFamilyFormulas) {
  for (size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    int n = 0;
    for (int w = c.minW; w <= 33; ++w)
      for (int h = c.minH; h <= 9; ++h, ++n) ASSERT_TRUE(runOne(c, w, h, n + int(i), 1000 * i + n));
    // Rows of many registers: whole runs of eight only (1920) and a short run after whole ones (255, 290;
    // the row pairs without AVX go row by row in runs of eight registers).
    for (int w : {255, 290, 1920, 1921})
      for (int h = c.minH; h <= 3; ++h) ASSERT_TRUE(runOne(c, w, h, n++ + int(i), 7 * i + w + h));
  }
}

// Every width past one register up to three 32-byte registers and one more, at an odd height: the register
// paths' last whole register and every tail after two and three of them.
TEST(LumaChromaDecoders, EveryWidthToThreeRegisters) {
  for (size_t i = 0; i < cases().size(); ++i) {
    const Case& c = cases()[i];
    for (int w = std::max(34, c.minW); w <= 3 * 32 + 1; ++w) ASSERT_TRUE(runOne(c, w, std::max(3, c.minH), w + int(i), 31 * i + w));
  }
}

// The entries without steps: below and above the whole-image threshold (w·h >= 256 with w even).
TEST(LumaChromaDecoders, ImpliedStepsAroundTheWholeImageThreshold) {
  const Size2D sizes[] = {{18, 15}, {17, 16}, {16, 16}, {16, 15}, {2, 128}, {2, 127}, {255, 1}, {256, 1}, {31, 9}, {5, 3}};
  for (const Case& c : cases()) {
    if (!c.implied) continue;
    for (int i = 0; i < int(std::size(sizes)); ++i) ASSERT_TRUE(runOne(c, sizes[i].width, sizes[i].height, i, 77 + i));
  }
}

// A null pointer with a bad size decides by the check order; every null pointer and every size below the
// minimum is an error that writes nothing.
TEST(LumaChromaDecoders, CheckOrdersAndMinimumSizes) {
  for (const Case& c : cases()) {
    const int w = std::max(4, c.minW), h = 4;
    auto expectError = [&](Buffers& b, Size2D size, StatusCode want, const char* what) {
      const auto before = b.destination();
      EXPECT_EQ(c.call(b.io, size), want) << c.name << ": " << what << " " << size.width << "x" << size.height;
      EXPECT_TRUE(samePlanes(b.destination(), before, b.dg)) << c.name << ": " << what;
    };
    const Size2D bad[] = {{0, h}, {w, 0}, {c.minW - 1, h}, {w, c.minH - 1}, {-1, h}, {w, -5}};
    for (const Size2D& s : bad) {
      Buffers b(c, w, h, 3, 9);
      expectError(b, s, ErrSize, "size");
    }
    const StatusCode afterSize = c.order == Order::PointersFirst ? ErrNullPointer : ErrSize;
    // Planes inside the arrays: tested after the sizes in the second and third orders.
    const int srcPlanes = planarSource(c.src) ? 3 : 0, dstPlanes = c.dst == Dst::P3 ? 3 : 0;
    for (int i = 0; i < srcPlanes + dstPlanes; ++i)
      for (int zeroWidth = 0; zeroWidth < 2; ++zeroWidth) {
        Buffers b(c, w, h, 1, 3);
        if (i < srcPlanes) b.io.srcPl[i] = nullptr; else b.io.dstPl[i - srcPlanes] = nullptr;
        expectError(b, zeroWidth ? Size2D{0, h} : Size2D{w, h}, zeroWidth ? afterSize : ErrNullPointer, "plane");
      }
    // Image pointers and the arrays themselves: before the sizes except in the third order.
    const StatusCode imageAfterSize = c.order == Order::SizesFirst ? ErrSize : ErrNullPointer;
    for (int i = 0; i < 4; ++i)
      for (int zeroWidth = 0; zeroWidth < 2; ++zeroWidth) {
        Buffers b(c, w, h, 2, 4);
        if (i == 0) {
          if (planarSource(c.src)) b.io.nullSrcArray = true; else b.io.src = nullptr;
        } else if (i == 1) {
          if (c.dst == Dst::P3) b.io.nullDstArray = true; else b.io.dst = nullptr;
        } else if (i == 2 && c.src == Src::Two420) {
          b.io.chroma = nullptr;
        } else {
          continue;
        }
        expectError(b, zeroWidth ? Size2D{0, h} : Size2D{w, h}, zeroWidth ? imageAfterSize : ErrNullPointer, "pointer");
      }
  }
}

// Every source plane of exactly its stated size (rows of exactly their bytes, the last row against the
// page) with a guard page after it, then before it: no entry reads past the last chroma sample, chroma
// row, luma byte or packed group, nor before the first (290: rows of whole runs of registers and a short
// one).
TEST(LumaChromaDecoders, SourcesOfTheirStatedSizeAgainstGuardPages) {
  using wyq::test::Guard;
  for (const Case& c : cases())
    for (Guard side : {Guard::After, Guard::Before})
      for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 31, 33, 63, 64, 65, 96, 97, 290}) {
        for (int h : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
          if (w < c.minW || h < c.minH) continue;
          const std::vector<Geometry> g = sourcePlanes(c.src, w, h);
          std::vector<std::unique_ptr<wyq::test::GuardPageBlock>> blocks;
          Io io;
          for (size_t i = 0; i < g.size(); ++i) {
            const size_t bytes = g[i].rows && g[i].bytes ? size_t(g[i].rows - 1) * g[i].bytes + g[i].bytes : 0;
            blocks.emplace_back(new wyq::test::GuardPageBlock(bytes, side));
            std::memset(blocks.back()->data(), 0x5A + 31 * int(i), bytes);
            io.srcPl[i] = blocks.back()->data(), io.srcSteps[i] = g[i].bytes;
          }
          io.src = io.srcPl[0], io.srcStep = io.srcSteps[0];
          io.chroma = io.srcPl[1], io.chromaStep = io.srcSteps[1];
          const std::vector<Geometry> dg = destinationPlanes(c.dst, w, h);
          std::vector<uint8_t> out[3];
          for (size_t i = 0; i < dg.size(); ++i) {
            out[i].assign(size_t(dg[i].bytes) * dg[i].rows, 0);
            io.dstPl[i] = out[i].data();
          }
          io.dst = out[0].data(), io.dstStep = dg[0].bytes;
          EXPECT_EQ(c.call(io, Size2D{w, h}), expectedStatus(c, w, h)) << c.name << " " << w << "x" << h;
        }
      }
}

// Every build gives the same bytes and status for every entry.
TEST(LumaChromaDecoders, BuildsAgree) {
  const int w = 37, h = 5;
  const size_t planeBytes = size_t(4) * w * h;
  for (const Case& c : cases()) {
    Buffers b(c, w, h, 0, 17);
    const ::testing::AssertionResult ok = wyq::test::buildsAgree(
        "wyqcolor", c.name.c_str(), 3 * planeBytes, [&](void* fn, uint8_t* out) -> StatusCode {
          Io io = b.io;
          io.dst = out, io.dstStep = 4 * w;
          for (int k = 0; k < 3; ++k) io.dstPl[k] = out + k * planeBytes;
          return c.via(fn, io, Size2D{w, h});
        },
        [](auto* g, auto* wnt, size_t n) {
          return std::memcmp(g, wnt, n) == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "bytes differ";
        });
    EXPECT_TRUE(ok) << c.name;
  }
}

}  // namespace
