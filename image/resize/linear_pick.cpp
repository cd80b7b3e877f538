// The 14-bit linear resize of 8u tiles whose weights are all 0 (both axes at odd whole ratios, 1:1, 3:1,
// 5:1 ...): the row value of taps a, b with the pair (16384, 0) is (16384 a + 128) >> 8 = 64 a, the column
// value of rows t0 = 64 a, t1 with weight 0 is (2^20 a + 2^19) >> 20 = a, and a strip value
// (16384 a + 8192) >> 14 = a, so every destination pixel is the source pixel at its first taps, the second
// taps dropping out whatever they hold. A weight of 0 has a fraction below 2^-14, so its index is at least 0
// and at most the source length less 1: the pixel lies in the image, and the strips (which take the edge
// pixel the tables name there) give the same pixel. Nothing outside the first taps is read.
#include "image/resize/resize.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace {

// Sixteen one-channel pixels three bytes apart from p (the first taps p[0], p[3] ... p[45]): three 16-byte
// loads, each one's picks shuffled into place (others to 0) and merged. Reads p[0] ... p[47].
WYQ_SIMD_INLINE void pickThirds16(const uint8_t* p, uint8_t* d) {
  using B = simd::Vec<uint8_t, 16>;
  struct Masks {
    uint8_t m[3][16];
    constexpr Masks() : m() {
      for (int k = 0; k < 3; ++k)
        for (int q = 0; q < 16; ++q) {
          const int at = 3 * q - 16 * k;
          m[k][q] = at >= 0 && at < 16 ? static_cast<uint8_t>(at) : 0x80;
        }
    }
  };
  static constexpr Masks kMasks{};
  const B v = simd::shuffleBytes(simd::load<B>(p), kMasks.m[0]) | simd::shuffleBytes(simd::load<B>(p + 16), kMasks.m[1]) |
              simd::shuffleBytes(simd::load<B>(p + 32), kMasks.m[2]);
  simd::store(d, v);
}

}  // namespace

template <int C>
bool linearPick8u(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, const Tile& t,
                  const ResizeSpec* s) {
  const ResizeAxis &ax = s->axisX, &ay = s->axisY;
  const int16_t* wy = ay.weightsQ14 + t.y;      // one weight a row
  const int16_t* wx = ax.weightsQ14 + 2 * t.x;  // (16384 - w, w) a column
  for (int32_t i = 0; i < t.height; ++i)
    if (wy[i] != 0) return false;
  for (int32_t j = 0; j < t.width; ++j)
    if (wx[2 * j] != 16384 || wx[2 * j + 1] != 0) return false;
  const int32_t x0 = srcOrigin(ax, t.x), y0 = srcOrigin(ay, t.y);
  const int32_t* xi = ax.firstIndex + t.x;
  const int32_t* yi = ay.firstIndex + t.y;
  // A 3:1 axis's indices are 3 j + 1 (x = 3 j + 1 exactly): sixteen columns a step from 48 bytes, while
  // those stay within the row's last tap.
  const bool thirds = C == 1 && axisRatio(ax) == 3.0;
  const bool copy = axisRatio(ax) == 1.0;
  const int32_t first = C * (xi[0] - x0), last = C * (xi[t.width - 1] - x0);
  for (int32_t i = 0; i < t.height; ++i) {
    const uint8_t* row = src + static_cast<intptr_t>(yi[i] - y0) * srcStep;
    uint8_t* d = dst + static_cast<intptr_t>(i) * dstStep;
    if (copy) {
      __builtin_memcpy(d, row + first, static_cast<size_t>(t.width) * C);
      continue;
    }
    int32_t j = 0;
    if (thirds)
      for (; j + 16 <= t.width && first + 3 * j + 47 <= last; j += 16) pickThirds16(row + first + 3 * j, d + j);
    for (; j < t.width; ++j) {
      const uint8_t* p = row + C * (xi[j] - x0);
      for (int c = 0; c < C; ++c) d[C * j + c] = p[c];
    }
  }
  return true;
}

template bool linearPick8u<1>(const uint8_t*, intptr_t, uint8_t*, intptr_t, const Tile&, const ResizeSpec*);
template bool linearPick8u<3>(const uint8_t*, intptr_t, uint8_t*, intptr_t, const Tile&, const ResizeSpec*);
template bool linearPick8u<4>(const uint8_t*, intptr_t, uint8_t*, intptr_t, const Tile&, const ResizeSpec*);

}  // namespace resize
}  // namespace image
WYQ_NS_END
