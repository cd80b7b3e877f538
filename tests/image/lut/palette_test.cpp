// Palettes: every form over region shapes against dst channel c = palette c [src & mask] (24u: the
// entry's three bytes in order), bit sizes at and beyond each range, index masking, the minimum steps
// exactly and one byte short, AC4 keeping the destination's alpha, the check order, agreement of builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "support/buffers.h"
#include "support/crossbuild.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;

namespace {

// A form on bytes: source sample bytes, entry bytes, samples per pixel, samples mapped.
struct Form {
  const char* name;
  // N is the samples per pixel in both images and C how many of them go through a palette. The AC4
  // forms have N = 4 and C = 3, which is how the tests know that the fourth sample must stay as it
  // was.
  int sBytes, eBytes, N, C, maxBits;
  // Takes source and step, destination and step, size, palette list and bit size. Steps are in
  // bytes, and the list is an array of pointers even for forms with a single palette.
  std::function<StatusCode(const void*, int, void*, int, Size2D, const void* const*, int)> call;
};

// Entry bytes are given apart from D because a 24u entry is three Wyq8u values. A null list
// becomes a null palette, so the null check can be tested through the same call.
#define WYQ_P1(fn, S, D, sb, eb, mb)                                                                     \
  Form{#fn, sb, eb, 1, 1, mb, [](const void* s, int ss, void* d, int ds, Size2D r, const void* const* t, int b) { \
         return fn(static_cast<const S*>(s), ss, static_cast<D*>(d), ds, r, static_cast<const D*>(t ? t[0] : nullptr), b); }}
// Source and entries share one type here, so sb fills both byte fields. The list itself is passed
// on, null included.
#define WYQ_PN(fn, S, sb, N, C, mb)                                                                      \
  Form{#fn, sb, sb, N, C, mb, [](const void* s, int ss, void* d, int ds, Size2D r, const void* const* t, int b) { \
         return fn(static_cast<const S*>(s), ss, static_cast<S*>(d), ds, r, reinterpret_cast<const S* const*>(t), b); }}

const std::vector<Form>& forms() {
  static const std::vector<Form> f = {
      WYQ_P1(wyqiLUTPalette_8u_C1R, Wyq8u, Wyq8u, 1, 1, 8),
      WYQ_P1(wyqiLUTPalette_8u24u_C1R, Wyq8u, Wyq8u, 1, 3, 8),
      WYQ_P1(wyqiLUTPalette_8u32u_C1R, Wyq8u, Wyq32u, 1, 4, 8),
      WYQ_P1(wyqiLUTPalette_16u_C1R, Wyq16u, Wyq16u, 2, 2, 16),
      WYQ_P1(wyqiLUTPalette_16u8u_C1R, Wyq16u, Wyq8u, 2, 1, 16),
      WYQ_P1(wyqiLUTPalette_16u24u_C1R, Wyq16u, Wyq8u, 2, 3, 16),
      WYQ_P1(wyqiLUTPalette_16u32u_C1R, Wyq16u, Wyq32u, 2, 4, 16),
      WYQ_PN(wyqiLUTPalette_8u_C3R, Wyq8u, 1, 3, 3, 8),
      WYQ_PN(wyqiLUTPalette_8u_C4R, Wyq8u, 1, 4, 4, 8),
      WYQ_PN(wyqiLUTPalette_8u_AC4R, Wyq8u, 1, 4, 3, 8),
      WYQ_PN(wyqiLUTPalette_16u_C3R, Wyq16u, 2, 3, 3, 16),
      WYQ_PN(wyqiLUTPalette_16u_C4R, Wyq16u, 2, 4, 4, 16),
      WYQ_PN(wyqiLUTPalette_16u_AC4R, Wyq16u, 2, 4, 3, 16),
  };
  return f;
}

// Clearing v first makes the unread high bytes zero. Copying into its low bytes gives the sample's
// value on a little-endian host; bytes must not exceed 4.
uint32_t sampleAt(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  std::memcpy(&v, p, bytes);
  return v;
}

struct Palettes {
  std::vector<std::vector<uint8_t>> bytes;
  // Only the first C pointers are set. They point into the heap buffers of bytes, which stay put
  // when the outer vector grows, but a copy of this struct would still point at the original's
  // buffers.
  const void* ptr[4];
  Palettes(const Form& f, int bits, uint64_t seed) {
    std::mt19937_64 g(seed);
    for (int c = 0; c < f.C; ++c) {
      // Holds exactly 2^bits entries, so an index that is not masked can fall outside the palette:
      // 5 bits with 4-byte entries gives 128 bytes.
      bytes.emplace_back((size_t(1) << bits) * f.eBytes);
      for (auto& b : bytes.back()) b = uint8_t(g());
      ptr[c] = bytes.back().data();
    }
  }
};

TEST(ImageLutPalette, EveryFormAndShape) {
  std::mt19937_64 g(1);
  for (const Form& f : forms())
    for (int bits : {1, 5, f.maxBits}) {
      Palettes pal(f, bits, bits * 31 + f.N);
      for (int h = 1; h <= 5; h += 2)
        for (int w = 1; w <= 131; w += (w < 20 ? 1 : 11)) {
          // Rounded down to a multiple of 4, so 32u entries stay aligned: w = 7, h = 3 gives 38,
          // then 36.
          const size_t off = (w * 5 + h) % 64 / 4 * 4;
          // Adds 0, 2 or 4 bytes of slack. An even amount keeps every 16u row aligned.
          const int sStep = w * f.N * f.sBytes + 2 * (w % 3);
          GuardedImage<uint8_t> src(w * f.N * f.sBytes, h, sStep, Guard::After);
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * f.N * f.sBytes; ++i) src.row(y)[i] = uint8_t(g());
          SentinelImage<uint8_t> dst(w * f.N * f.eBytes, h, 4 + off, off);
          // A known pattern by byte position, so that a sample the call must leave alone can be
          // checked afterwards.
          for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * f.N * f.eBytes; ++i) dst.row(y)[i] = uint8_t(i * 13 + y);
          ASSERT_EQ(f.call(src.data(), sStep, dst.data(), dst.step(), {w, h}, pal.ptr, bits), StatusOk) << f.name;
          EXPECT_TRUE(dst.intact()) << f.name;
          const uint32_t mask = (1u << bits) - 1;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              for (int c = 0; c < f.N; ++c) {
                const uint8_t* got = dst.row(y) + (size_t(x) * f.N + c) * f.eBytes;
                const size_t at = (size_t(x) * f.N + c) * f.eBytes;
                for (int k = 0; k < f.eBytes; ++k) {
                  // Starts from the prefilled value, as at + k is the same byte position as i in
                  // the fill. For AC4 this remains the expectation at c = 3.
                  uint8_t want = uint8_t((at + k) * 13 + y);
                  if (c < f.C) {
                    // With 5 bits a source byte 0xE7 selects entry 7, which for 24u is palette
                    // bytes 21 to 23.
                    const uint32_t idx = sampleAt(src.row(y) + (size_t(x) * f.N + c) * f.sBytes, f.sBytes) & mask;
                    want = pal.bytes[c][idx * f.eBytes + k];
                  }
                  ASSERT_EQ(got[k], want) << f.name << " bits " << bits << " w " << w << " h " << h << " x " << x << " c " << c;
                }
              }
        }
    }
}

TEST(ImageLutPalette, DocumentedValuesAndChecks) {
  // 0x1234 selects 0x34 with 8 bits and 0x1234 with 16; 24u entry 2 is bytes 6, 7, 8 in order.
  std::vector<Wyq32u> p32(65536);
  for (uint32_t i = 0; i < 65536; ++i) p32[i] = i * 3 + 1;
  const Wyq16u v = 0x1234;
  Wyq32u o = 0;
  ASSERT_EQ(wyqiLUTPalette_16u32u_C1R(&v, 2, &o, 4, {1, 1}, p32.data(), 8), StatusOk);
  EXPECT_EQ(o, 0x34u * 3 + 1);
  ASSERT_EQ(wyqiLUTPalette_16u32u_C1R(&v, 2, &o, 4, {1, 1}, p32.data(), 16), StatusOk);
  EXPECT_EQ(o, 0x1234u * 3 + 1);
  // With 4 bits both samples select entry 3, since 0x13 & 15 = 3.
  const Wyq16u v4[2] = {0x13, 0x03};
  Wyq32u o4[2];
  ASSERT_EQ(wyqiLUTPalette_16u32u_C1R(v4, 4, o4, 8, {2, 1}, p32.data(), 4), StatusOk);
  EXPECT_EQ(o4[0], o4[1]);
  Wyq8u p24[768];
  for (int i = 0; i < 768; ++i) p24[i] = Wyq8u(i);
  const Wyq8u two = 2;
  Wyq8u o3[3];
  ASSERT_EQ(wyqiLUTPalette_8u24u_C1R(&two, 1, o3, 3, {1, 1}, p24, 8), StatusOk);
  EXPECT_EQ(o3[0], 6);
  EXPECT_EQ(o3[1], 7);
  EXPECT_EQ(o3[2], 8);

  // Per form: bit sizes 0 and max + 1 out of range; steps exactly the row and one byte short.
  for (const Form& f : forms()) {
    Palettes pal(f, f.maxBits, 3);
    const int w = 5, h = 2;
    const int sRow = w * f.N * f.sBytes, dRow = w * f.N * f.eBytes;
    // The copy is taken before any call, so comparing with it later shows that no rejected call
    // wrote to the destination.
    std::vector<uint8_t> src(sRow * h + 8), dst(dRow * h + 8, 0xEE), before(dst);
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {w, h}, pal.ptr, 0), ErrOutOfRange) << f.name;
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {w, h}, pal.ptr, f.maxBits + 1), ErrOutOfRange) << f.name;
    EXPECT_EQ(f.call(src.data(), sRow - 1, dst.data(), dRow, {w, h}, pal.ptr, 1), ErrStep) << f.name;
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow - 1, {w, h}, pal.ptr, 1), ErrStep) << f.name;
    EXPECT_EQ(f.call(src.data(), 0, dst.data(), dRow, {w, h}, pal.ptr, 1), ErrStep) << f.name;
    // From here several arguments are bad at once, and the expected code shows which check comes
    // first. A null image wins over an empty size and a bad bit size.
    EXPECT_EQ(f.call(nullptr, sRow, dst.data(), dRow, {0, h}, pal.ptr, 0), ErrNullPointer) << f.name;
    EXPECT_EQ(f.call(src.data(), sRow, nullptr, dRow, {0, h}, pal.ptr, 0), ErrNullPointer) << f.name;
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {w, h}, nullptr, 1), ErrNullPointer) << f.name;
    // Empty size is reported ahead of the zero step and bit size 0.
    EXPECT_EQ(f.call(src.data(), 0, dst.data(), dRow, {w, 0}, pal.ptr, 0), ErrSize) << f.name;
    if (f.C > 1) {
      // Index 2 is a mapped channel in every form with C > 1, so the hole always matters.
      const void* holes[4] = {pal.ptr[0], pal.ptr[1], nullptr, pal.ptr[f.C - 1]};
      // Together these two place the check of the single palette pointers after the size but
      // before the step and bit size.
      EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {0, h}, holes, 1), ErrSize) << f.name;
      EXPECT_EQ(f.call(src.data(), 0, dst.data(), dRow, {w, h}, holes, 0), ErrNullPointer) << f.name;
    }
    EXPECT_EQ(dst, before) << f.name;
    // Valid calls come after the comparison because they do write to dst.
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {w, h}, pal.ptr, f.maxBits), StatusOk) << f.name;
    // 1 bit: entry 0 or 1 by the lowest bit.
    EXPECT_EQ(f.call(src.data(), sRow, dst.data(), dRow, {w, h}, pal.ptr, 1), StatusOk) << f.name;
  }
}

TEST(ImageLutPalette, BuildsAgree) {
  std::vector<Wyq16u> src(3 * 70 * 3);
  std::mt19937_64 g(4);
  for (auto& v : src) v = Wyq16u(g());
  std::vector<Wyq16u> p0(65536), p1(65536), p2(65536);
  // Three different palettes, so that mixing up channels would change the output.
  for (int i = 0; i < 65536; ++i) p0[i] = Wyq16u(i * 7), p1[i] = Wyq16u(i ^ 0x5555), p2[i] = Wyq16u(~i);
  const Wyq16u* t[3] = {p0.data(), p1.data(), p2.data()};
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiLUTPalette_16u_C3R", src.size(), [&](decltype(&wyqiLUTPalette_16u_C3R) f, Wyq16u* out) {
    // 70 pixels of three 2-byte samples make 420 bytes, so rows are packed in both images and the
    // output fills src.size() samples. 13 bits use only the first 8192 entries, so random sources
    // exercise the masking too.
    return f(src.data(), 420, out, 420, {70, 3}, t, 13);
  }));
}

}  // namespace
