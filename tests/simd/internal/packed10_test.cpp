// The vector layer's split of packed 10-bit 4:2:2 rows (three samples to a 32-bit word, six pixels to four
// words) into int32 lanes of Y, Cb and Cr, and its pick of the Y alone into 16-bit lanes, at every width the
// build has, against the fields of the words themselves: rows of every length 0 .. 3 units + 1 pixels
// (a unit: the pixels of one call, three registers' worth), whole units by the operation, at every byte
// alignment 0 .. 63, the row's words against a no-access page at either end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "simd/packed10.h"
#include "simd_check.h"
#include "support/buffers.h"

namespace {

using namespace wyq::test::simd_check;
using wyq::test::Guard;
using wyq::test::GuardedBuffer;
using wyq::test::Rng;

// The words a row of n pixels occupies: whole groups of four, and of the last group the words up to its
// last pixel's samples (colour) or its last Y (luma alone).
size_t rowWords(size_t n, bool luma) {
  static const size_t colour[6] = {0, 1, 2, 3, 3, 4}, y[6] = {0, 1, 2, 2, 3, 4};
  const size_t r = n % 6;
  return 4 * (n / 6) + (luma ? y[r] : colour[r]);
}

// Channel c (0 Y, 1 Cb, 2 Cr) of pixel x: Y is sample 2x + 1, Cb and Cr of the pair samples 4(x/2) and
// 4(x/2) + 2; sample s is bits 10(s mod 3) .. 10(s mod 3) + 9 of word s / 3.
uint32_t channelOf(const std::vector<uint32_t>& words, int c, size_t x) {
  const size_t s = c == 0 ? 2 * x + 1 : 4 * (x / 2) + 2 * static_cast<size_t>(c - 1);
  return (words[s / 3] >> (10 * (s % 3))) & 1023u;
}

// Every length and alignment: `f(p, n, words)` gets the row of n pixels at p, its words copied there byte
// by byte (random, bits 30 and 31 included).
template <class F>
void eachPlacement(size_t maxPixels, bool luma, F&& f) {
  for (size_t n = 0; n <= maxPixels; ++n)
    for (size_t a = 0; a < 64; ++a) {
      Rng rng(977 * n + a);
      std::vector<uint32_t> words(rowWords(n, luma));
      for (uint32_t& w : words) w = static_cast<uint32_t>(rng.next());
      const size_t bytes = 4 * words.size();
      for (Guard g : {Guard::After, Guard::Before}) {
        GuardedBuffer<uint8_t> buf(bytes + a, g);
        uint8_t* p = g == Guard::After ? buf.data() + a : buf.data();
        if (bytes != 0) std::memcpy(p, words.data(), bytes);
        f(p, n, words);
      }
    }
}

template <class V>
void checkSplit() {
  constexpr size_t L = Lanes<V>::kN, unit = 3 * L;
  eachPlacement(3 * unit + 1, false, [](const uint8_t* p, size_t n, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i + unit <= n; i += unit) {
      V c[3][3];
      split422Packed10(p + 16 * (i / 6), c);
      for (int ch = 0; ch < 3; ++ch)
        for (size_t j = 0; j < unit; ++j)
          ASSERT_EQ(static_cast<uint32_t>(c[ch][j / L][j % L]), channelOf(words, ch, i + j))
              << sizeof(V) << "-byte registers, channel " << ch << " pixel " << i + j << " of " << n;
    }
  });
}

template <class V>
void checkLuma() {
  constexpr size_t L = Lanes<V>::kN, unit = 3 * L;
  eachPlacement(3 * unit + 1, true, [](const uint8_t* p, size_t n, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i + unit <= n; i += unit) {
      V y[3];
      pickLuma422Packed10(p + 16 * (i / 6), y);
      for (size_t j = 0; j < unit; ++j)
        ASSERT_EQ(static_cast<uint32_t>(y[j / L][j % L]), channelOf(words, 0, i + j))
            << sizeof(V) << "-byte registers, pixel " << i + j << " of " << n;
    }
  });
}

TEST(Packed10, SplitColourAndPickLuma) {
  forWidths<int32_t>([](auto tag) { checkSplit<typename decltype(tag)::type>(); });
  forWidths<uint16_t>([](auto tag) { checkLuma<typename decltype(tag)::type>(); });
}

}  // namespace
