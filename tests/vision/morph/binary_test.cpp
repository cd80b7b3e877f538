// Bit-packed dilation and erosion against a per-pixel model over bits: the members in mask order over the
// extended source (the region; beyond a side not in memory the constant or the clamped coordinate; beyond
// an in-memory side the real pixel), at every pair of source and destination bit offsets and every tail of
// the widest register. Destination bits outside the region must keep their values; buffers of exactly the
// queried size lie against a guard page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "support/random.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

constexpr int kRowsAround = 4, kBytesAround = 4;

struct BitImage {
  int w, h, off, step;
  std::vector<uint8_t> mem;
  BitImage(int w_, int h_, int off_, uint64_t seed) : w(w_), h(h_), off(off_) {
    step = (off + w + 7) / 8 + 2 * kBytesAround + 1;
    mem.resize(static_cast<size_t>(step) * (h + 2 * kRowsAround));
    Rng rng(seed);
    for (auto& b : mem) b = static_cast<uint8_t>(rng.next());
  }
  uint8_t* roi() { return mem.data() + kRowsAround * step + kBytesAround; }
  int bit(int x, int y) {
    const long pos = off + x;
    const uint8_t* row = roi() + static_cast<long>(y) * step;
    return (row[pos >> 3] >> (pos & 7)) & 1;
  }
};

struct BinMask {
  int w, h;
  std::vector<uint8_t> m;
};

std::vector<int> model(BitImage& s, const BinMask& k, uint32_t border, int value, bool dil) {
  const int ax = (k.w - 1) >> 1, ay = (k.h - 1) >> 1;
  const bool all = border == 0xF0;
  const uint32_t kind = border & 0xF;
  const bool isConst = kind == 5 || kind == 6;
  const int c = kind == 5 ? (dil ? 0 : 1) : value != 0;
  const bool top = all || (border & 0x10), bottom = all || (border & 0x20), left = all || (border & 0x40),
             right = all || (border & 0x80);
  auto ext = [&](int u, int v) {
    const bool bl = u < 0 && !left, br = u >= s.w && !right, bt = v < 0 && !top, bb = v >= s.h && !bottom;
    if ((bl || br || bt || bb) && isConst) return c;
    if (bl) u = 0;
    if (br) u = s.w - 1;
    if (bt) v = 0;
    if (bb) v = s.h - 1;
    return s.bit(u, v);
  };
  std::vector<int> out(static_cast<size_t>(s.w) * s.h);
  const bool none = std::all_of(k.m.begin(), k.m.end(), [](uint8_t b) { return b == 0; });
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      int r = dil ? 0 : 1;
      if (none) {
        r = s.bit(x, y);
      } else {
        for (int i = 0; i < k.h; ++i)
          for (int j = 0; j < k.w; ++j)
            if (k.m[i * k.w + j]) {
              const int b = ext(x + j - ax, y + i - ay);
              if (dil && b) r = 1;
              if (!dil && !b) r = 0;
            }
      }
      out[y * s.w + x] = r;
    }
  return out;
}

struct Prepared {
  std::vector<uint8_t> spec;
  std::unique_ptr<GuardedBuffer<Wyq8u>> buf;
  void* p;
};
Prepared prepare(int gen, const BinMask& k, Size2D roi, size_t offset) {
  Prepared r;
  int32_t specSize = 0, bufSize = 0;
  if (gen == 0) {
    EXPECT_EQ(wyqiMorphologyBorderGetSize_1u_C1R(roi, {k.w, k.h}, &specSize, &bufSize), StatusOk);
  } else {
    intptr_t s = 0, b = 0;
    EXPECT_EQ(wyqiDilateGetSpecSize_L({roi.width, roi.height}, {k.w, k.h}, &s), StatusOk);
    EXPECT_EQ(wyqiErodeGetBufferSize_L({roi.width, roi.height}, {k.w, k.h}, 0, 1, &b), StatusOk);
    specSize = static_cast<int32_t>(s);
    bufSize = static_cast<int32_t>(b);
  }
  r.spec.assign(specSize + offset, 0);
  r.p = r.spec.data() + offset;
  r.buf = std::make_unique<GuardedBuffer<Wyq8u>>(bufSize, Guard::After);
  if (gen == 0)
    EXPECT_EQ(wyqiMorphologyBorderInit_1u_C1R(roi, k.m.data(), {k.w, k.h}, static_cast<MorphBinarySpec*>(r.p), r.buf->data()), StatusOk);
  else
    EXPECT_EQ(wyqiDilateInit_L({roi.width, roi.height}, k.m.data(), {k.w, k.h}, static_cast<MorphSpecL*>(r.p)), StatusOk);
  return r;
}

StatusCode call(int gen, bool dil, BitImage& s, uint8_t* d, int dstep, int doff, uint32_t border, Wyq8u value,
                const Prepared& p) {
  const Size2D r{s.w, s.h};
  if (gen == 0)
    return (dil ? wyqiDilateBorder_1u_C1R : wyqiErodeBorder_1u_C1R)(s.roi(), s.step, s.off, d, dstep, doff, r, border, value,
                                                                    static_cast<const MorphBinarySpec*>(p.p), p.buf->data());
  return (dil ? wyqiDilate_1u_C1R_L : wyqiErode_1u_C1R_L)(s.roi(), s.step, s.off, d, dstep, doff, {s.w, s.h}, border, &value,
                                                          static_cast<const MorphSpecL*>(p.p), p.buf->data());
}

void checkCase(int gen, bool dil, const BinMask& k, const Prepared& p, int w, int h, int so, int dof, uint32_t border,
               Wyq8u value, uint64_t seed) {
  BitImage s(w, h, so, seed);
  const int dstep = (dof + w + 7) / 8 + 1;
  std::vector<uint8_t> dst(static_cast<size_t>(dstep) * h), before;
  Rng rng(seed + 1);
  for (auto& b : dst) b = static_cast<uint8_t>(rng.next());
  before = dst;
  ASSERT_EQ(call(gen, dil, s, dst.data(), dstep, dof, border, value, p), StatusOk);
  const std::vector<int> want = model(s, k, border, value, dil);
  for (int y = 0; y < h; ++y)
    for (int pos = 0; pos < dstep * 8; ++pos) {
      const int x = pos - dof;
      const int got = (dst[y * dstep + (pos >> 3)] >> (pos & 7)) & 1;
      const int keep = (before[y * dstep + (pos >> 3)] >> (pos & 7)) & 1;
      const int expect = x >= 0 && x < w ? want[y * w + x] : keep;
      ASSERT_EQ(got, expect) << "gen " << gen << " dil " << dil << " mask " << k.w << "x" << k.h << " roi " << w << "x" << h
                             << " offsets " << so << "," << dof << " border 0x" << std::hex << border << std::dec << " at ("
                             << x << "," << y << ")";
    }
}

BinMask binMask(int w, int h, uint64_t seed, bool full = false) {
  BinMask k{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  Rng rng(seed);
  for (auto& b : k.m) b = full ? 1 : static_cast<uint8_t>(rng.below(3) == 0 ? 0 : 1 + rng.below(255));
  return k;
}

// A mask whose member rows are alike: the given columns of the given rows, other elements 0.
BinMask rowsAlike(int w, int h, std::vector<int> rows, std::vector<int> cols) {
  BinMask k{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (int i : rows)
    for (int j : cols) k.m[i * w + j] = static_cast<uint8_t>(1 + (i * 7 + j) % 200);
  return k;
}

TEST(MorphBinary, OffsetsBordersAndPathsMatchTheModel) {
  const BinMask masks[] = {binMask(3, 3, 0, true), binMask(2, 2, 0, true), binMask(5, 3, 7), binMask(4, 2, 9), binMask(1, 4, 2),
                           binMask(9, 1, 3), binMask(1, 1, 0, true)};
  // Short (h < mask height), narrow (w < mask width, h a multiple of it and not), banded, and long rows.
  const int sizes[][2] = {{1, 1}, {9, 2}, {3, 6}, {3, 7}, {20, 9}, {70, 5}, {130, 3}};
  const uint32_t words[] = {1, 5, 6, 0xF0, 0x16, 0xA1, 0x101, 0xF1};
  uint64_t seed = 1;
  for (int gen = 0; gen < 2; ++gen)
    for (const BinMask& k : masks) {
      const Prepared p = prepare(gen, k, {130, 9}, 1 + seed % 5);
      for (auto& sz : sizes)
        for (uint32_t word : words) {
          const bool dil = (++seed) % 2;
          checkCase(gen, dil, k, p, sz[0], sz[1], static_cast<int>(seed % 8), static_cast<int>((seed / 8) % 8), word,
                    static_cast<Wyq8u>(seed % 3), seed);
        }
    }
}

// Masks whose member rows are all alike take a path of their own: the member rows combined byte-wise, then
// shifted a register of 64-bit words at a time. Every tail of the widest register (256 pixels) up to three
// of them and one more, heights 1 to 9, the border words in turn, each buffer exactly the size queried for
// the region, against a guard page.
TEST(MorphBinary, SeparableMasksAtEveryTail) {
  const BinMask masks[] = {binMask(3, 3, 0, true), binMask(2, 2, 0, true), rowsAlike(5, 3, {0, 2}, {0, 2, 3}),
                           rowsAlike(7, 1, {0}, {1, 2, 3, 4, 5, 6}), rowsAlike(1, 5, {0, 1, 4}, {0}),
                           rowsAlike(65, 2, {1}, {0, 31, 63, 64}), binMask(4, 9, 0, true)};
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (int k = 2; k <= 12; ++k)
    for (int d : {-1, 0, 1}) widths.push_back(64 * k + d);
  widths.push_back(3 * 256 + 1);
  const uint32_t words[] = {1, 5, 6, 0xF0, 0x16, 0xA1, 0x101, 0xF1, 0x46, 0x85};
  uint64_t seed = 900;
  for (const BinMask& k : masks)
    for (int w : widths) {
      const int gen = static_cast<int>(seed % 2);
      const Prepared p = prepare(gen, k, {w, 9}, seed % 3);
      for (int h = 1; h <= 9; ++h) {
        ++seed;
        checkCase(gen, (seed / 3) % 2, k, p, w, h, static_cast<int>(seed % 8), static_cast<int>((seed / 8) % 8),
                  words[seed % 10], static_cast<Wyq8u>(seed % 3), seed);
        if (HasFatalFailure()) return;
      }
    }
}

// With the source at bit offset 0 and no in-memory left or right side, a separable mask's rows are combined
// and shifted in registers, the border columns as whole words beside them: every tail of three of the
// widest registers and one more, heights 1 to 9, members up to 63
// columns either side of the anchor (and one past, which takes the other path), up to eight member rows
// (and nine), constant and clamped borders with the top and bottom in memory or not, both destination
// offsets kinds.
TEST(MorphBinary, RegisterRowsAtEveryTail) {
  const BinMask masks[] = {binMask(3, 3, 0, true),  binMask(5, 5, 0, true), binMask(1, 3, 0, true),
                           binMask(2, 2, 0, true),  binMask(3, 8, 0, true), binMask(3, 9, 0, true),
                           rowsAlike(7, 2, {1}, {0, 3, 6}), rowsAlike(127, 1, {0}, {0, 1, 62, 63, 64, 125, 126}),
                           rowsAlike(129, 2, {0, 1}, {0, 64, 128})};
  // Every width with the first four masks; every height at the registers' edges with all of them.
  std::vector<std::pair<int, int>> every, edges;  // width, height
  for (int w = 1; w <= 3 * 256 + 1; ++w) every.push_back({w, 1 + w % 9});
  for (int w : {1, 2, 7, 8, 9, 63, 64, 65, 127, 128, 129, 255, 256, 257, 383, 384, 385, 511, 512, 513, 3 * 256 + 1})
    for (int h = 1; h <= 9; ++h) edges.push_back({w, h});
  const uint32_t words[] = {1, 5, 6, 0x11, 0x26, 0x35, 0x21, 0x16};
  uint64_t seed = 4100;
  for (const BinMask& k : masks) {
    int last = -1, gen = 0;
    std::unique_ptr<Prepared> p;
    std::vector<std::pair<int, int>> shapes = edges;
    if (&k - masks < 4) shapes.insert(shapes.end(), every.begin(), every.end());
    for (auto [w, h] : shapes) {
      ++seed;
      if (w != last) {
        gen = static_cast<int>((seed / 5) % 2);
        p = std::make_unique<Prepared>(prepare(gen, k, {w, 9}, seed % 3));
        last = w;
      }
      checkCase(gen, seed % 2, k, *p, w, h, 0, seed % 3 == 0 ? static_cast<int>(seed / 3 % 8) : 0, words[seed % 8],
                static_cast<Wyq8u>(seed / 7 % 3), seed);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(MorphBinary, EveryOffsetPair) {
  const BinMask k = binMask(3, 2, 4);
  const Prepared p = prepare(0, k, {19, 4}, 0);
  uint64_t seed = 50;
  for (int so = 0; so < 8; ++so)
    for (int dof = 0; dof < 8; ++dof)
      for (bool dil : {true, false}) checkCase(0, dil, k, p, 19, 4, so, dof, 6, 2, ++seed);
}

TEST(MorphBinary, AMaskWithoutMembersCopies) {
  const BinMask k{3, 3, std::vector<uint8_t>(9, 0)};
  const Prepared p = prepare(1, k, {40, 3}, 0);
  checkCase(1, true, k, p, 40, 3, 3, 6, 1, 0, 7);
  checkCase(1, false, k, p, 40, 3, 5, 0, 6, 1, 8);
  // Even so the checks run: BorderConst without a value.
  BitImage s(8, 2, 0, 1);
  uint8_t d[4];
  EXPECT_EQ(wyqiDilate_1u_C1R_L(s.roi(), s.step, 0, d, 2, 0, {8, 2}, BorderConst, nullptr,
                                static_cast<const MorphSpecL*>(p.p), p.buf->data()), ErrNullPointer);
}

TEST(MorphBinary, SizesAndSpec) {
  int32_t spec = 0, buf = 0;
  const int cases[][6] = {{16, 8, 3, 3, 112, 768}, {640, 480, 3, 3, 112, 15472}, {1, 1, 1, 1, 112, 240}};
  for (auto& c : cases) {
    ASSERT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({c[0], c[1]}, {c[2], c[3]}, &spec, &buf), StatusOk);
    EXPECT_EQ(spec, c[4]);
    EXPECT_EQ(buf, c[5]);
  }
  EXPECT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({0, 0}, {3, 3}, nullptr, &buf), ErrNullPointer);
  EXPECT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({0, 1}, {3, 3}, &spec, &buf), ErrSize);
  EXPECT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({10000, 1}, {500, 500}, &spec, &buf), ErrSizeOverflow);
}

TEST(MorphBinary, ChecksInOrder) {
  const BinMask k = binMask(3, 3, 0, true);
  const Prepared p = prepare(0, k, {8, 4}, 0);
  const Prepared q = prepare(1, k, {8, 4}, 0);
  BitImage s(8, 4, 0, 3);
  uint8_t d[64];
  auto B = [&](bool dil, const uint8_t* src, int ss, int so, uint8_t* dst, int ds, int dof, Size2D r, uint32_t b) {
    return (dil ? wyqiDilateBorder_1u_C1R : wyqiErodeBorder_1u_C1R)(src, ss, so, dst, ds, dof, r, b, 1,
                                                                    static_cast<const MorphBinarySpec*>(p.p), p.buf->data());
  };
  EXPECT_EQ(B(true, nullptr, 1, 0, d, 1, 0, {8, 4}, 1), ErrNullPointer);
  EXPECT_EQ(B(true, s.roi(), 1, -1, d, 1, 0, {8, 4}, 1), ErrSize);
  EXPECT_EQ(B(true, s.roi(), 1, 8, d, 1, 0, {8, 4}, 1), ErrSize);
  EXPECT_EQ(B(true, s.roi(), 1, 0, d, 1, 9, {8, 4}, 1), ErrSize);
  EXPECT_EQ(B(true, s.roi(), -1, 0, d, 1, 0, {8, 4}, 1), ErrStep);
  EXPECT_EQ(B(true, s.roi(), 1, 0, d, 1, 0, {8, 4}, 1), StatusOk);
  for (uint32_t b : {0x1000u, 0x10u, 0x1F0u, 0x13u, 0xF3u, 3u, 0xFFFFFFFFu})
    EXPECT_EQ(B(false, s.roi(), s.step, 0, d, 2, 0, {8, 4}, b), ErrBorder) << b;
  EXPECT_EQ(B(false, s.roi(), s.step, 0, s.roi(), s.step, 0, {8, 4}, 3), ErrBorder);
  EXPECT_EQ(B(false, s.roi(), s.step, 0, s.roi(), s.step, 0, {8, 4}, 1), ErrInPlace);
  const auto* L = static_cast<const MorphSpecL*>(q.p);
  EXPECT_EQ(wyqiDilate_1u_C1R_L(s.roi(), s.step, 0, s.roi(), s.step, 0, {8, 4}, 6, nullptr, L, q.buf->data()), ErrInPlace);
  EXPECT_EQ(wyqiErode_1u_C1R_L(s.roi(), s.step, 0, s.roi(), s.step, 0, {8, 4}, 6, nullptr, L, q.buf->data()), ErrNullPointer);
  // A width beyond what the spec's work rows hold (8 + 3 - 1 > 8 * 16 from width 127) is refused.
  BitImage wide(127, 2, 0, 4);
  std::vector<uint8_t> wd(64);
  EXPECT_EQ(B(true, wide.roi(), wide.step, 0, wd.data(), 16, 0, {127, 2}, 1), ErrSize);
  // A wider call that still fits runs inside the buffer sized for 8 pixels.
  checkCase(0, true, k, p, 126, 2, 0, 0, 1, 0, 5);
}

TEST(MorphBinary, MaskMuchWiderThanTheRegion) {
  BinMask k = binMask(150, 2, 11);
  const Prepared p = prepare(0, k, {3, 2}, 0);
  checkCase(0, true, k, p, 3, 2, 1, 2, 1, 0, 1);
  checkCase(0, false, k, p, 3, 2, 7, 7, 6, 1, 2);
  checkCase(0, true, k, p, 100, 2, 0, 3, 5, 0, 3);
}

TEST(MorphBinary, BuildsAgree) {
  const BinMask k = binMask(5, 3, 21);
  const Prepared p = prepare(1, k, {77, 9}, 3);
  BitImage s(77, 9, 3, 8);
  const Wyq8u v = 1;
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiErode_1u_C1R_L", 11 * 9,
                          [&](decltype(&wyqiErode_1u_C1R_L) f, Wyq8u* out) {
                            return f(s.roi(), s.step, 3, out, 11, 5, {77, 9}, 0x16, &v,
                                     static_cast<const MorphSpecL*>(p.p), p.buf->data());
                          }));
  // A full rectangle: the separable path, over whole registers and a tail.
  const BinMask r = binMask(3, 3, 0, true);
  const Prepared q = prepare(0, r, {300, 9}, 0);
  BitImage t(300, 9, 5, 9);
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiDilateBorder_1u_C1R", 39 * 9,
                          [&](decltype(&wyqiDilateBorder_1u_C1R) f, Wyq8u* out) {
                            return f(t.roi(), t.step, 5, out, 39, 2, {300, 9}, BorderRepl, 0,
                                     static_cast<const MorphBinarySpec*>(q.p), q.buf->data());
                          }));
  // At source offset 0: the 16-byte builds make the rows in registers.
  EXPECT_TRUE(buildsAgree("wyqvision", "wyqiErodeBorder_1u_C1R", 39 * 9,
                          [&](decltype(&wyqiErodeBorder_1u_C1R) f, Wyq8u* out) {
                            return f(t.roi(), t.step, 0, out, 39, 0, {300, 9}, BorderRepl, 0,
                                     static_cast<const MorphBinarySpec*>(q.p), q.buf->data());
                          }));
}

}  // namespace
}  // namespace wyq::test
