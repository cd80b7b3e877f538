// 10-bit packed 4:2:2 (three 10-bit samples in bits 0–9, 10–19, 20–29 of each 32-bit word, bits 30–31
// unused; four words carry the twelve samples Cb0 Y0 Cr0 Y1 Cb1 Y2 Cr1 Y3 Cb2 Y4 Cr2 Y5 of six pixels) to
// BT.709 colour in 16-bit words, or to its 10-bit luma.
//
// Sample s of group g is field s mod 3 of word 4g + s/3: pixel k of a group has Y at s = 2k + 1 and the Cb
// and Cr of its pair m = k/2 at s = 4m and 4m + 2. A pixel reads only the words of its own samples, so a
// row of w pixels reads the words that hold them and nothing after (for w mod 6 = 1..5 the first 1, 2, 3,
// 3, 4 words of the last group; the gray form, luma only, 1, 2, 2, 3, 4).
//
// Colour: single precision, each product and sum rounded in the order written, under the caller's
// rounding mode (the float operations are the same in every build: no contraction). Luma has no offset.
// The components lie in −929..1951 after rounding; below 1 they become 0, and each is held to 0..1023
// and reduced to its field by its top bits (5 for B and R, 6 for G), so the packed word follows the colour
// over the whole 10-bit range.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "color/lumachroma/lumachroma.h"
#include "simd/packed10.h"

WYQ_NS_BEGIN
namespace color {
namespace lumachroma {
namespace {

// floor(x + 0.5) for x >= 0, truncation toward zero for x < 0; x − t is exact in single precision for
// every |x| below 2^23.
inline int32_t ownRound(float x) {
  const int32_t t = static_cast<int32_t>(x);
  return x - static_cast<float>(t) >= 0.5f ? t + 1 : t;
}

inline uint32_t sample(const uint32_t* row, size_t group, unsigned s) {
  return (row[4 * group + s / 3] >> (10 * (s % 3))) & 1023u;
}

// A component of the 10-bit scale in a field of `bits` bits.
inline uint32_t field(int32_t v, int bits) {
  const int32_t c = v < 1 ? 0 : v > 1023 ? 1023 : v;
  return static_cast<uint32_t>(c) >> (10 - bits);
}

template <bool Rgb>
uint16_t colour(uint32_t yS, uint32_t cbS, uint32_t crS) {
  const float cb = static_cast<float>(static_cast<int32_t>(cbS)) - 512.0f;
  const float cr = static_cast<float>(static_cast<int32_t>(crS)) - 512.0f;
  const float y = static_cast<float>(static_cast<int32_t>(yS));
  const float bs = 1.816f * cb;
  const float gs = cb * -0.183f + -0.459f * cr;
  const float rs = cr * 1.54f;
  const uint32_t b = field(ownRound(bs + y), 5), g = field(ownRound(y + gs), 6), r = field(ownRound(y + rs), 5);
  return static_cast<uint16_t>(Rgb ? r + 32 * g + 2048 * b : b + 32 * g + 2048 * r);
}

// The same colour in float lanes: every lane takes the operations of colour() in its order (the layer's
// conversions truncate or are exact here, its products and sums are single IEEE operations), so the words
// are those of the scalar form under every rounding mode, at any register width.
template <bool Rgb, class VI>
VI colourLanes(VI yS, VI cbS, VI crS) {
  using namespace simd;
  typedef Vec<float, sizeof(VI)> VF;
  const VF cb = toFloat(cbS) - splat<VF>(512.0f), cr = toFloat(crS) - splat<VF>(512.0f), y = toFloat(yS);
  const VF bs = splat<VF>(1.816f) * cb;
  const VF gs = cb * splat<VF>(-0.183f) + splat<VF>(-0.459f) * cr;
  const VF rs = cr * splat<VF>(1.54f);
  auto round = [](VF x) {
    const VI t = truncToInt32(x);
    return t - as<VI>(x - toFloat(t) >= splat<VF>(0.5f));
  };
  auto fieldOf = [](VI v, int bits) {
    const VI c = v < 1 ? splat<VI>(0) : v > 1023 ? splat<VI>(1023) : v;
    return c >> (10 - bits);
  };
  const VI b = fieldOf(round(bs + y), 5), g = fieldOf(round(y + gs), 6), r = fieldOf(round(y + rs), 5);
  return Rgb ? r + 32 * g + 2048 * b : b + 32 * g + 2048 * r;
}

constexpr Contract kV210{Check::PointersFirst, 1, 1, Warn::Never};

// A row by blocks of B pixels (whole groups), `block(words, out)` taking the words of one block and
// storing its B words: the whole blocks in place; a rest of at least kPadFrom pixels (in the AVX2 build
// a block costs about what six scalar colour pixels do) through one block of a local copy that holds
// exactly the row's remaining words (`lastWords`: the words of a last group of 0..5 pixels) and zeros
// after them, of whose results the rest's own are copied out. Returns the pixels done; the scalar form
// takes the others.
constexpr size_t kPadFrom = 6;
template <size_t B, class Block>
size_t rowBlocks(const uint32_t* row, uint16_t* d, size_t n, const uint8_t (&lastWords)[6], Block block) {
  static_assert(B % 6 == 0, "whole groups");
  size_t x = 0;
  for (; x + B <= n; x += B) block(row + x / 6 * 4, d + x);
  const size_t rest = n - x;
  if (rest < kPadFrom) return x;
  uint32_t words[B / 6 * 4] = {};
  uint16_t out[B];
  memcpy(words, row + x / 6 * 4, 4 * (4 * (rest / 6) + lastWords[rest % 6]));
  block(words, out);
  memcpy(d + x, out, 2 * rest);
  return n;
}

// The colour forms' blocks: two units of samples split into the integer registers' lanes (AVX: 16 bytes,
// so that the integer steps take no 256-bit emulation), their colours, packed to 16-bit words.
template <bool Rgb>
size_t colourBlocks(const uint32_t* row, uint16_t* d, size_t n) {
  using namespace simd;
  constexpr size_t kN = Lanes<VS32>::kN, kUnit = 3 * kN;
  static constexpr uint8_t kLast[6] = {0, 1, 2, 3, 3, 4};
  return rowBlocks<2 * kUnit>(row, d, n, kLast, [](const uint32_t* w, uint16_t* o) {
    VS32 c[2][3][3], out[6];
    split422Packed10(w, c[0]);
    split422Packed10(w + kUnit / 6 * 4, c[1]);
    for (int u = 0; u < 2; ++u)
      for (int r = 0; r < 3; ++r) out[3 * u + r] = colourLanes<Rgb>(c[u][0][r], c[u][1][r], c[u][2][r]);
    for (int k = 0; k < 3; ++k) store(o + 2 * kN * k, packSat<uint16_t>(out[2 * k], out[2 * k + 1]));
  });
}

// The gray form's blocks: the luma fields alone, straight to 16-bit lanes.
size_t grayBlocks(const uint32_t* row, uint16_t* d, size_t n) {
  using namespace simd;
  constexpr size_t kN = Lanes<VU16>::kN;
  static constexpr uint8_t kLast[6] = {0, 1, 2, 2, 3, 4};
  return rowBlocks<3 * kN>(row, d, n, kLast, [](const uint32_t* w, uint16_t* o) {
    VU16 y[3];
    pickLuma422Packed10(w, y);
    for (int r = 0; r < 3; ++r) store(o + kN * r, y[r]);
  });
}

template <class Pixel>
StatusCode decodeV210(const uint32_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, Size2D roi, Pixel px) {
  if (StatusCode st = check(kV210, {src, dst}, {}, roi)) return st;
  if (srcStep < 1 || dstStep < 1) return ErrSize;
  const size_t n = static_cast<size_t>(roi.width);
  for (int32_t i = 0; i < roi.height; ++i) {
    const uint32_t* s = src + static_cast<intptr_t>(i) * srcStep;
    uint16_t* d = dst + static_cast<intptr_t>(i) * dstStep;
    for (size_t x = px.blocks(s, d, n); x < n; ++x) d[x] = px(s, x / 6, static_cast<unsigned>(x % 6));
  }
  return StatusOk;
}

template <bool Rgb>
struct ColourPixel {
  size_t blocks(const uint32_t* row, uint16_t* d, size_t n) const { return colourBlocks<Rgb>(row, d, n); }
  uint16_t operator()(const uint32_t* row, size_t g, unsigned k) const {
    const unsigned m = k / 2;
    return colour<Rgb>(sample(row, g, 2 * k + 1), sample(row, g, 4 * m), sample(row, g, 4 * m + 2));
  }
};
struct GrayPixel {
  size_t blocks(const uint32_t* row, uint16_t* d, size_t n) const { return grayBlocks(row, d, n); }
  uint16_t operator()(const uint32_t* row, size_t g, unsigned k) const {
    return static_cast<uint16_t>(sample(row, g, 2 * k + 1));
  }
};

}  // namespace
}  // namespace lumachroma
}  // namespace color
WYQ_NS_END

using namespace wyq::WYQ_CODE::color::lumachroma;

extern "C" StatusCode WYQ_FN(wyqiYUV422v210ToBGR_709HDTV_32u16u_C3)(const Wyq32u* src, int32_t srcStep, Wyq16u* dst,
                                                                   int32_t dstStep, Size2D roi) {
  return decodeV210(src, srcStep, dst, dstStep, roi, ColourPixel<false>{});
}
WYQ_CHECK_SIGNATURE(wyqiYUV422v210ToBGR_709HDTV_32u16u_C3);
extern "C" StatusCode WYQ_FN(wyqiYUV422v210ToRGB_709HDTV_32u16u_C3)(const Wyq32u* src, int32_t srcStep, Wyq16u* dst,
                                                                   int32_t dstStep, Size2D roi) {
  return decodeV210(src, srcStep, dst, dstStep, roi, ColourPixel<true>{});
}
WYQ_CHECK_SIGNATURE(wyqiYUV422v210ToRGB_709HDTV_32u16u_C3);
extern "C" StatusCode WYQ_FN(wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1)(const Wyq32u* src, int32_t srcStep,
                                                                      Wyq16u* dst, int32_t dstStep, Size2D roi) {
  return decodeV210(src, srcStep, dst, dstStep, roi, GrayPixel{});
}
WYQ_CHECK_SIGNATURE(wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1);
