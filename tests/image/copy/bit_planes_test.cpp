// One-bit images to gray and back against the definition (pixel x is bit (p + x) mod 8 of byte (p + x) / 8,
// p the offset mod 8), bit offsets 0 … 15, widths 1 … 40 and a few wide rows, the packed image's other
// bits kept; thresholds (equal gives 0, NaN gives 0, signed and unsigned comparisons); checks; builds agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/crossbuild.h"
#include "support/image_sweep.h"
#include "support/random.h"
#include "wyq/wyqimage.h"

using namespace wyq::test;
using namespace wyq::test::images;

namespace {

template <class T>
struct BitFns {
  StatusCode (*toGray)(const Wyq8u*, int32_t, int32_t, T*, int32_t, Size2D, T, T);
  StatusCode (*toBin)(const T*, int32_t, Wyq8u*, int32_t, int32_t, Size2D, T);
};
// Pastes the type into both names, so 8u yields wyqiBinToGray_1u8u_C1R and wyqiGrayToBin_8u1u_C1R.
#define WYQ_BIT_FNS(T) BitFns<Wyq##T>{wyqiBinToGray_1u##T##_C1R, wyqiGrayToBin_##T##1u_C1R}

std::vector<int> widths() {
  std::vector<int> v;
  for (int w = 1; w <= 40; ++w) v.push_back(w);
  for (int w : {63, 64, 65, 131, 1031}) v.push_back(w);
  return v;
}

// Gray values: random, with many equal to the threshold or next to it.
template <class T>
void grayValues(T* p, int n, T t, uint64_t seed) {
  // The random fill comes first; about one value in three is then replaced by the threshold, which
  // a later fill would wipe out.
  fillRandom(p, n, seed, 0.1);
  Rng r(seed);
  for (int i = 0; i < n; ++i)
    if (r.below(3) == 0) p[i] = t;
}

template <class T>
void sweepBits(const BitFns<T>& f, T lo, T hi, T threshold) {
  uint64_t seed = 3;
  for (int w : widths())
    for (int off = 0; off < 16; ++off) {
      // The calls below get the raw offset 0 to 15, while the reference works with p, its value
      // mod 8. Heights cycle through 1 to 3.
      const int h = 1 + (w + off) % 3, p = off & 7;
      // Bytes touched by w bits starting at bit p, rounded up: p = 7 and w = 2 give 16 / 8 = 2.
      const size_t packed = static_cast<size_t>(p + w + 7) / 8;
      const Steps steps = (w + off) % 2 ? Steps::Padded : Steps::Packed;
      {  // bits to gray
        SourceImage bits(packed, h, steps, off % 2 ? guardedAfter() : guardedBefore(), seed++);
        DestImage gray(w * sizeof(T), h, steps, (w * 3 + off) % 64, seed++);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // Bits count from the lowest: with p = 6, pixel 2 has p + x = 8, which is bit 0 of
            // byte 1.
            const bool on = (bits.row(y)[(p + x) / 8] >> ((p + x) % 8)) & 1;
            std::memcpy(gray.want(y) + x * sizeof(T), on ? &hi : &lo, sizeof(T));
          }
        ASSERT_EQ(f.toGray(bits.origin(), bits.step(), off, reinterpret_cast<T*>(gray.origin()), gray.step(), {w, h},
                           lo, hi),
                  StatusOk);
        ASSERT_TRUE(gray.matches()) << "to gray, width " << w << " offset " << off;
      }
      {  // gray to bits
        SourceImage gray(w * sizeof(T), h, steps, off % 2 ? guardedBefore() : atOffset(off * 3), seed++);
        for (int y = 0; y < h; ++y) grayValues(reinterpret_cast<T*>(gray.row(y)), w, threshold, seed++);
        DestImage bits(packed, h, steps, (w + off * 5) % 64, seed++);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            T v;
            std::memcpy(&v, gray.row(y) + x * sizeof(T), sizeof v);
            uint8_t& b = bits.want(y)[(p + x) / 8];
            const int k = (p + x) % 8;
            // Only bit k changes, so the bits before p in the first byte and after the last pixel
            // in the last byte stay as want held them. With b = 0xF0, k = 1 and v above the
            // threshold the byte becomes 0xF2.
            b = static_cast<uint8_t>((b & ~(1 << k)) | ((v > threshold ? 1 : 0) << k));
          }
        ASSERT_EQ(f.toBin(reinterpret_cast<const T*>(gray.origin()), gray.step(), bits.origin(), bits.step(), off,
                          {w, h}, threshold),
                  StatusOk);
        ASSERT_TRUE(bits.matches()) << "to bits, width " << w << " offset " << off;
      }
    }
}

TEST(ImageBitPlanes, EveryTypeWidthAndOffset) {
  // The thresholds expose a comparison of the wrong signedness: 128 in 8u and 40000 in 16u would
  // be negative if read as signed, and -2 in 16s would be a large number if read as unsigned. The
  // 32f pair -0.0 and infinity is compared by its bytes.
  sweepBits(WYQ_BIT_FNS(8u), Wyq8u{3}, Wyq8u{250}, Wyq8u{128});
  sweepBits(WYQ_BIT_FNS(16s), Wyq16s{-7}, Wyq16s{31000}, Wyq16s{-2});
  sweepBits(WYQ_BIT_FNS(16u), Wyq16u{1}, Wyq16u{0xFFFF}, Wyq16u{40000});
  sweepBits(WYQ_BIT_FNS(32f), -0.0f, std::numeric_limits<float>::infinity(), 0.25f);
}

TEST(ImageBitPlanes, EdgeValues) {
  // Width 3 at offset 6: bits 6 and 7 of byte 0, bit 0 of byte 1.
  const Wyq8u src[2] = {0x80, 0x01};
  Wyq8u g[3];
  // Bit 6 of 0x80 is clear and gives 10; bit 7 of it and bit 0 of 0x01 are set and give 20.
  ASSERT_EQ(wyqiBinToGray_1u8u_C1R(src, 2, 6, g, 3, {3, 1}, 10, 20), StatusOk);
  EXPECT_EQ(g[0], 10);
  EXPECT_EQ(g[1], 20);
  EXPECT_EQ(g[2], 20);
  // Offset 8 acts as 0, 11 as 3.
  Wyq8u a[8], b[8];
  // The two bytes differ, so a call that moved on to the second byte for offset 8 would not match
  // the one at offset 0.
  const Wyq8u bits[2] = {0x5C, 0xA3};
  ASSERT_EQ(wyqiBinToGray_1u8u_C1R(bits, 2, 8, a, 8, {8, 1}, 0, 1), StatusOk);
  ASSERT_EQ(wyqiBinToGray_1u8u_C1R(bits, 2, 0, b, 8, {8, 1}, 0, 1), StatusOk);
  EXPECT_EQ(std::memcmp(a, b, 8), 0);
  // A byte of 0xFF, width 1 at offset 3, a pixel at the threshold: 0xF7.
  Wyq8u packed = 0xFF;
  const Wyq8u px = 9;
  ASSERT_EQ(wyqiGrayToBin_8u1u_C1R(&px, 1, &packed, 1, 3, {1, 1}, 9), StatusOk);
  EXPECT_EQ(packed, 0xF7);
  // Comparisons: unsigned, signed, ordered (NaN gives 0).
  const Wyq16u u[2] = {0xFFFF, 5};
  const Wyq16s s[2] = {-1, 6};
  const Wyq32f f[4] = {std::nanf(""), -std::nanf(""), 1.0f, 0.5f};
  Wyq8u out = 0;
  // out is reused by the three calls, each rewriting the bits of its own pixels. 0xFFFF > 5 sets
  // bit 0 as unsigned; as signed, -1 fails and 6 sets bit 1; in 32f only 1.0 is above 0.5, so bit
  // 2 alone is set.
  ASSERT_EQ(wyqiGrayToBin_16u1u_C1R(u, 4, &out, 1, 0, {2, 1}, 5), StatusOk);
  EXPECT_EQ(out, 0x01);
  ASSERT_EQ(wyqiGrayToBin_16s1u_C1R(s, 4, &out, 1, 0, {2, 1}, 5), StatusOk);
  EXPECT_EQ(out, 0x02);
  ASSERT_EQ(wyqiGrayToBin_32f1u_C1R(f, 16, &out, 1, 0, {4, 1}, 0.5f), StatusOk);
  EXPECT_EQ(out, 0x04);
  // A signalling NaN value is written with its bits.
  const uint32_t snan = 0x7F800001u;
  Wyq32f hi, gray[8];
  std::memcpy(&hi, &snan, 4);
  const Wyq8u ones = 0xFF;
  ASSERT_EQ(wyqiBinToGray_1u32f_C1R(&ones, 1, 0, gray, 32, {8, 1}, 0.0f, hi), StatusOk);
  // Compared as bytes, because a NaN is unequal to itself under ==.
  for (const Wyq32f& x : gray) EXPECT_EQ(std::memcmp(&x, &snan, 4), 0);
}

TEST(ImageBitPlanes, ChecksInOrder) {
  Wyq8u b[16] = {}, g[16];
  std::memset(g, 0x5A, sizeof g);
  // Several arguments are bad at once, and the code returned shows which check comes first: here a
  // null pointer wins over zero steps, a zero size and a negative offset. Next come size, step and
  // offset.
  EXPECT_EQ(wyqiBinToGray_1u8u_C1R(nullptr, 0, -1, g, 0, {0, 0}, 0, 1), ErrNullPointer);
  EXPECT_EQ(wyqiBinToGray_1u8u_C1R(b, 0, -1, g, 0, {0, 1}, 0, 1), ErrSize);
  EXPECT_EQ(wyqiBinToGray_1u8u_C1R(b, 0, -1, g, 8, {1, 1}, 0, 1), ErrStep) << "steps before the offset";
  EXPECT_EQ(wyqiBinToGray_1u8u_C1R(b, 8, 0, g, -8, {1, 1}, 0, 1), ErrStep);
  // With both steps good, the negative offset is reached, and it reports ErrSize rather than a
  // code of its own.
  EXPECT_EQ(wyqiBinToGray_1u8u_C1R(b, 8, -1, g, 8, {1, 1}, 0, 1), ErrSize);
  EXPECT_EQ(wyqiGrayToBin_8u1u_C1R(g, 8, nullptr, 8, 0, {1, 1}, 0), ErrNullPointer);
  EXPECT_EQ(wyqiGrayToBin_8u1u_C1R(g, 8, b, 8, 0, {1, 0}, 0), ErrSize);
  EXPECT_EQ(wyqiGrayToBin_8u1u_C1R(g, 0, b, 8, -3, {1, 1}, 0), ErrStep);
  EXPECT_EQ(wyqiGrayToBin_8u1u_C1R(g, 8, b, 8, -3, {1, 1}, 0), ErrSize);
  for (Wyq8u x : g) ASSERT_EQ(x, 0x5A);
  for (Wyq8u x : b) ASSERT_EQ(x, 0);
}

TEST(ImageBitPlanes, BuildsAgree) {
  const int w = 133, h = 3;
  // Each packed row has 64 bytes, of which offset 5 and width 133 use (5 + 133 + 7) / 8 = 18.
  std::vector<Wyq8u> bits(64 * h);
  std::vector<Wyq32f> gray(static_cast<size_t>(w) * h);
  fillRandom(bits.data(), bits.size(), 6);
  fillRandom(gray.data(), gray.size(), 7, 0.2);
  using ToGray = StatusCode (*)(const Wyq8u*, int32_t, int32_t, Wyq32f*, int32_t, Size2D, Wyq32f, Wyq32f);
  using ToBin = StatusCode (*)(const Wyq32f*, int32_t, Wyq8u*, int32_t, int32_t, Size2D, Wyq32f);
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiBinToGray_1u32f_C1R", size_t(w) * h, [&](ToGray fn, Wyq32f* out) {
    return fn(bits.data(), 64, 5, out, w * 4, {w, h}, -1.0f, 2.0f);
  }));
  // Offset 3 and width 133 need 17 bytes, so a 20-byte step leaves three bytes in each output row
  // beyond the pixels.
  EXPECT_TRUE(buildsAgree("wyqimage", "wyqiGrayToBin_32f1u_C1R", size_t(20) * h, [&](ToBin fn, Wyq8u* out) {
    return fn(gray.data(), w * 4, out, 20, 3, {w, h}, 0.0f);
  }));
}

}  // namespace
