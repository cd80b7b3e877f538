// Spec and buffer sizes, and the argument checks of the flat-mask entries in their order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/buffers.h"
#include "wyq/wyqvision.h"

namespace wyq::test {
namespace {

// Each row carries its own query as a function pointer, so a single loop covers several pixel
// types and channel counts against exact byte counts.
TEST(MorphSizes, BorderSpecAndBufferSizes) {
  struct Case {
    Size2D roi, mask;
    StatusCode (*q)(Size2D, Size2D, int32_t*, int32_t*);
    int32_t spec, buf;
  } cases[] = {
      {{640, 480}, {1, 1}, wyqiMorphologyBorderGetSize_8u_C1R, 105, 752},
      {{640, 480}, {3, 3}, wyqiMorphologyBorderGetSize_8u_C1R, 153, 5264},   // room for the narrow and low regions
      {{640, 480}, {4, 2}, wyqiMorphologyBorderGetSize_8u_C1R, 183, 0},
      {{10, 10}, {11, 3}, wyqiMorphologyBorderGetSize_32f_C3R, 273, 3552},
      {{640, 480}, {5, 5}, wyqiMorphologyBorderGetSize_32f_C4R, 241, 0},
  };
  for (const Case& c : cases) {
    int32_t spec = 0, buf = 0;
    ASSERT_EQ(c.q(c.roi, c.mask, &spec, &buf), StatusOk);
    EXPECT_EQ(spec, c.spec);
    // A buf of 0 in the table marks a row whose buffer size is not compared; its query must still
    // return StatusOk and the exact spec size.
    if (c.buf) EXPECT_EQ(buf, c.buf);
  }
  int32_t s, b;
  // The width is 0 here as well, so this holds the null check ahead of the size check; the next
  // call supplies both pointers and gets ErrSize.
  EXPECT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({0, 1}, {3, 3}, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({0, 1}, {3, 3}, &s, &b), ErrSize);
  EXPECT_EQ(wyqiMorphologyBorderGetSize_32f_C4R({40000, 40000}, {40001, 3}, &s, &b), ErrSizeOverflow);
  // The region is tiny, but the mask alone has 70000 * 70000 = 4,900,000,000 elements, more than
  // an int32_t size can express.
  EXPECT_EQ(wyqiMorphologyBorderGetSize_8u_C1R({4, 4}, {70000, 70000}, &s, &b), ErrSizeOverflow);
  const Wyq8u m[9] = {1};
  std::vector<Wyq8u> spec(200);
  EXPECT_EQ(wyqiMorphologyBorderInit_8u_C1R({1, 1}, m, {3, 3}, reinterpret_cast<MorphSpec*>(spec.data()), nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiMorphologyBorderInit_8u_C1R({0, 1}, m, {3, 3}, reinterpret_cast<MorphSpec*>(spec.data()), spec.data()), ErrSize);
}

TEST(MorphSizes, GenerationLQueries) {
  intptr_t n = 0, g = 0;
  ASSERT_EQ(wyqiErodeGetSpecSize_L({640, 480}, {3, 3}, &n), StatusOk);
  int32_t bs = 0, bb = 0;
  ASSERT_EQ(wyqiMorphologyBorderGetSize_1u_C1R({640, 480}, {3, 3}, &bs, &bb), StatusOk);
  // One _L spec serves grey and binary calls: the 153 bytes of the 8u spec for a 3 x 3 mask, the
  // whole binary work buffer (bb, not the binary spec size bs) and two pointers. With 8-byte
  // pointers that is 153 + 15472 + 16 = 15641.
  EXPECT_EQ(n, 153 + bb + 2 * static_cast<intptr_t>(sizeof(void*)));
  ASSERT_EQ(wyqiDilateGetSpecSize_L({640, 480}, {3, 3}, &g), StatusOk);
  EXPECT_EQ(g, n);
  ASSERT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {3, 3}, 1, 1, &n), StatusOk);
  EXPECT_EQ(n, 15472);  // the binary part is the larger
  ASSERT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 5}, 13, 4, &n), StatusOk);
  // Only a lower bound is held here, unlike the exact size above.
  EXPECT_GT(n, 113248);
  ASSERT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 5}, 0, 1, &n), StatusOk);
  // These four calls pile up faults to fix the order: type 9 is reported before the channel count
  // 2, a mask height of 0 before the type, and a null result pointer before everything. Type 7
  // passes the type check, which leaves the channel count to be refused.
  EXPECT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 5}, 9, 2, &n), ErrDataType);
  EXPECT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 5}, 7, 2, &n), ErrChannelCode);
  EXPECT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 0}, 9, 2, &n), ErrSize);
  EXPECT_EQ(wyqiErodeGetBufferSize_L({640, 480}, {5, 0}, 9, 2, nullptr), ErrNullPointer);
  EXPECT_EQ(wyqiDilateGetBufferSize_L({640, 480}, {5, 5}, 9, 1, &n), ErrDataType);
  // A width of 2^40 exists only where intptr_t has 64 bits; in 32 bits the cast would drop it to 0
  // and the call would no longer test overflow.
  if (sizeof(void*) == 8)
    EXPECT_EQ(wyqiErodeGetSpecSize_L({static_cast<intptr_t>(int64_t{1} << 40), 1}, {3, 3}, &n), ErrSizeOverflow);
  EXPECT_EQ(wyqiErodeInit_L({1, 1}, nullptr, {3, 3}, reinterpret_cast<MorphSpecL*>(&n)), ErrNullPointer);
}

// The checks of the grey entries, in order; each case differs from a passing call in one or two places.
TEST(MorphChecks, EntriesRefuseInTheDocumentedOrder) {
  const Wyq8u mask[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<Wyq8u> spec(400), specL(4000), buf(20000);
  // The added 1 puts both specs at odd addresses, so initialisation and every entry must cope with
  // a spec that has no alignment.
  auto* sp = reinterpret_cast<MorphSpec*>(spec.data() + 1);
  auto* sl = reinterpret_cast<MorphSpecL*>(specL.data() + 1);
  ASSERT_EQ(wyqiMorphologyBorderInit_8u_C1R({8, 8}, mask, {3, 3}, sp, buf.data()), StatusOk);
  ASSERT_EQ(wyqiDilateInit_L({8, 8}, mask, {3, 3}, sl), StatusOk);
  // 64 floats hold exactly one 8 x 8 single-channel float image at step 32 (8 * 32 = 256 bytes).
  // The narrower types view the same memory through the casts below.
  Wyq32f s[64] = {}, d[64] = {};
  const Wyq32f v3[3] = {1, 2, 3};
  auto* s16 = reinterpret_cast<Wyq16s*>(s);
  auto* d16 = reinterpret_cast<Wyq16s*>(d);
  auto* s8 = reinterpret_cast<Wyq8u*>(s);
  auto* d8 = reinterpret_cast<Wyq8u*>(d);
  // Three channels: a null value with BorderConst before the size.
  EXPECT_EQ(wyqiDilateBorder_32f_C3R(s, 96, d, 96, {0, 8}, 6, nullptr, sp, buf.data()), ErrNullPointer);
  // Border word 1 needs no constant, so the null value is accepted and the zero width is what gets
  // reported.
  EXPECT_EQ(wyqiDilateBorder_32f_C3R(s, 96, d, 96, {0, 8}, 1, nullptr, sp, buf.data()), ErrSize);
  EXPECT_EQ(wyqiErode_32f_C3R_L(s, 96, d, 96, {2, 2}, 0x16, nullptr, sl, buf.data()), ErrNullPointer);
  // One channel _L: the null value last (a zero width first).
  EXPECT_EQ(wyqiErode_32f_C1R_L(s, 32, d, 32, {0, 8}, 6, nullptr, sl, buf.data()), ErrSize);
  EXPECT_EQ(wyqiErode_32f_C1R_L(s, 32, d, 32, {8, 8}, 6, nullptr, sl, buf.data()), ErrNullPointer);
  // Two faults at once, a shared buffer and a missing value: the in-place check comes first.
  EXPECT_EQ(wyqiErode_32f_C1R_L(s, 32, s, 32, {8, 8}, 6, nullptr, sl, buf.data()), ErrInPlace);
  // Steps, then their alignment by type (8u none).
  EXPECT_EQ(wyqiDilateBorder_32f_C1R(s, 28, d, 32, {8, 8}, 1, 0, sp, buf.data()), ErrStep);
  // A row takes 8 * 4 = 32 bytes, so 28 above is too short, while 34 is long enough but no
  // multiple of 4.
  EXPECT_EQ(wyqiDilateBorder_32f_C1R(s, 34, d, 32, {8, 8}, 1, 0, sp, buf.data()), ErrStepAlign);
  EXPECT_EQ(wyqiDilateBorder_16s_C1R(s16, 17, d16, 16, {8, 8}, 1, 0, sp, buf.data()), ErrStepAlign);
  EXPECT_EQ(wyqiDilateBorder_8u_C1R(s8, 9, d8, 9, {8, 7}, 1, 0, sp, buf.data()), StatusOk);
  // Border words.
  struct W {
    uint32_t word;
    // Expected status per entry: the 8u erosion, the 8u dilation, and the _L dilation, which folds
    // the word before checking it.
    StatusCode border, dilate8uC1, generationL;
  } words[] = {
      {4096, ErrBorder, ErrBorder, ErrBorder},  // _L: bits 12 and up dropped, kind 0 refused
      {0x1001, ErrBorder, ErrBorder, StatusOk},
      {0x101, StatusOk, StatusOk, StatusOk},
      {0xF00, ErrBorder, ErrBorder, StatusOk},
      {0x1F0, ErrBorder, ErrBorder, StatusOk},  // folds to BorderAllInMem
      {0x70, ErrBorder, ErrBorder, ErrBorder},
      {0, ErrBorder, ErrBorder, ErrBorder},
      {2, ErrBorder, ErrBorder, ErrBorder},
      {4, ErrBorder, ErrBorder, ErrBorder},
      {7, ErrBorder, ErrBorder, ErrBorder},
      {0xF0, StatusOk, StatusOk, StatusOk},
  };
  // The _L entry takes the constant by address; a non-null one keeps a missing value from being
  // the reason for a refusal.
  const Wyq8u one = 0;
  for (const W& w : words) {
    // A region with one readable row and column around it, for the in-memory words.
    std::vector<Wyq8u> big(12 * 12, 5), out(64);
    // Row 1, column 1 of the 12 x 12 image. With 0xF0 the 3 x 3 mask reads real pixels one step
    // outside the 8 x 8 region, such as rows 0 and 9.
    const Wyq8u* roi = big.data() + 12 + 1;
    EXPECT_EQ(wyqiErodeBorder_8u_C1R(roi, 12, out.data(), 8, {8, 8}, w.word, 0, sp, buf.data()), w.border) << w.word;
    EXPECT_EQ(wyqiDilateBorder_8u_C1R(roi, 12, out.data(), 8, {8, 8}, w.word, 0, sp, buf.data()), w.dilate8uC1) << w.word;
    EXPECT_EQ(wyqiDilate_8u_C1R_L(roi, 12, out.data(), 8, {8, 8}, w.word, &one, sl, buf.data()), w.generationL) << w.word;
  }
  // No pass works in place.
  EXPECT_EQ(wyqiDilateBorder_8u_C1R(s8, 8, s8, 8, {8, 8}, 1, 0, sp, buf.data()), ErrInPlace);
  EXPECT_EQ(wyqiDilateBorder_32f_C4R(s, 128, s, 128, {2, 2}, 1, v3, sp, buf.data()), ErrInPlace);
  EXPECT_EQ(wyqiErode_16u_C1R_L(reinterpret_cast<Wyq16u*>(s), 16, reinterpret_cast<Wyq16u*>(s), 16, {8, 8}, 1, nullptr,
                                sl, buf.data()), ErrInPlace);
  // The _L guards: a height or width, then a step, of 2147483647 or more, with each entry's code.
  const intptr_t big = INT32_MAX;
  // The code for the same oversized height differs by entry: 32f C1 erosion reports overflow and
  // dilation ErrSize, while for 8u C3 it is the other way round. Sharing one guard between them
  // would break these expectations.
  EXPECT_EQ(wyqiErode_32f_C1R_L(s, 32, d, 32, {8, big}, 1, nullptr, sl, buf.data()), ErrSizeOverflow);
  EXPECT_EQ(wyqiDilate_32f_C1R_L(s, 32, d, 32, {8, big}, 1, nullptr, sl, buf.data()), ErrSize);
  EXPECT_EQ(wyqiDilate_8u_C3R_L(s8, 24, d8, 24, {8, big}, 1, nullptr, sl, buf.data()), ErrSizeOverflow);
  EXPECT_EQ(wyqiErode_8u_C3R_L(s8, 24, d8, 24, {8, big}, 1, nullptr, sl, buf.data()), ErrSize);
  EXPECT_EQ(wyqiErode_8u_C3R_L(s8, big, d8, 24, {8, 8}, 1, nullptr, sl, buf.data()), ErrStep);
  EXPECT_EQ(wyqiDilate_8u_C1R_L(s8, big, d8, 8, {8, 8}, 1, nullptr, sl, buf.data()), ErrStep);
  EXPECT_EQ(wyqiDilate_8u_C4R_L(s8, 32, d8, big, {8, 8}, 1, nullptr, sl, buf.data()), ErrSizeOverflow);
}

// BorderExtreme is BorderConst at the type's extreme, in-memory bits kept.
TEST(MorphChecks, ExtremeBorderIsTheConstantExtreme) {
  const Wyq8u mask[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::vector<Wyq8u> spec(400), buf(20000);
  auto* sp = reinterpret_cast<MorphSpec*>(spec.data());
  ASSERT_EQ(wyqiMorphologyBorderInit_16s_C1R({6, 5}, mask, {3, 3}, sp, buf.data()), StatusOk);
  // The 6 x 5 region plus one pixel on every side, (6 + 2) * (5 + 2), giving a source step of 8 *
  // 2 = 16 bytes.
  std::vector<Wyq16s> src(8 * 7);
  // The subtraction runs in size_t and may wrap, and narrowing to 16 bits brings back the signed
  // value: i = 1 gives 997 - 32768 = -31771. The largest product, 55 * 997 = 54835, stays below
  // 65536, so all pixels differ.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<Wyq16s>(i * 997 % 65536 - 32768);
  // 0x35 adds the in-memory bits for top and bottom, so only the left and right sides take the
  // extreme.
  for (uint32_t word : {5u, 0x35u}) {
    // 30 = 6 * 5 pixels at step 12 leave no padding, so memcmp compares results only.
    Wyq16s a[30], b[30], c[30], e[30];
    const Wyq16s* roi = src.data() + 8 + 1;
    // The 7 must be ignored under this border; if it were used, it would beat the negative pixels
    // along the top edge.
    ASSERT_EQ(wyqiDilateBorder_16s_C1R(roi, 16, a, 12, {6, 5}, word, 7, sp, buf.data()), StatusOk);
    // The same in-memory bits with kind 6 in place of 5, so 0x35 becomes 0x36. -32768 can never
    // win a maximum, just as 32767 below can never win the minimum of an erosion.
    ASSERT_EQ(wyqiDilateBorder_16s_C1R(roi, 16, b, 12, {6, 5}, (word & 0xF0) | 6, -32768, sp, buf.data()), StatusOk);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    ASSERT_EQ(wyqiErodeBorder_16s_C1R(roi, 16, c, 12, {6, 5}, word, 7, sp, buf.data()), StatusOk);
    ASSERT_EQ(wyqiErodeBorder_16s_C1R(roi, 16, e, 12, {6, 5}, (word & 0xF0) | 6, 32767, sp, buf.data()), StatusOk);
    EXPECT_EQ(std::memcmp(c, e, sizeof c), 0);
  }
}

}  // namespace
}  // namespace wyq::test
