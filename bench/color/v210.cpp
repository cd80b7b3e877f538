// v210 decoding (10-bit 4:2:2, three samples to a 32-bit word, six pixels to four words) to packed 5-6-5
// BGR and RGB words and to 16-bit gray, against the plain loop of the same single-precision BT.709
// arithmetic compiled with the build's flags, at the 64 x 64 region and the whole 640 x 480 and 1920 x 1080
// images (a case's size is the bytes of its 16-bit destination). Checked to the bit.
#include <cstdint>
#include <string>

#include "checked_image.h"
#include "wyq/wyqcolor.h"

namespace wyq::bench {
namespace {

// Sample s (0 ... 11) of group g of a row: field s mod 3 of word 4g + s / 3.
inline uint32_t sample(const uint32_t* row, int g, int s) { return (row[4 * g + s / 3] >> (10 * (s % 3))) & 1023u; }

// The nearest integer, halves up; negative values truncated.
inline int32_t roundHalfUp(float x) {
  const int32_t t = static_cast<int32_t>(x);
  return x - static_cast<float>(t) >= 0.5f ? t + 1 : t;
}

// A component of the 10-bit scale in a field of `bits` bits: below 1 is 0, held to 1023, its top bits.
inline uint32_t field(int32_t v, int bits) { return static_cast<uint32_t>(v < 1 ? 0 : v > 1023 ? 1023 : v) >> (10 - bits); }

// kind 0 BGR (B in the low bits), 1 RGB, 2 gray.
[[gnu::noinline]] void plainV210(const uint32_t* s, int ss, uint16_t* d, int ds, int w, int h, int kind) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* r = s + static_cast<size_t>(y) * ss;
    uint16_t* o = d + static_cast<size_t>(y) * ds;
    for (int x = 0; x < w; ++x) {
      const int g = x / 6, k = x % 6, m = k / 2;
      const float yy = static_cast<float>(sample(r, g, 2 * k + 1));
      if (kind == 2) {
        o[x] = static_cast<uint16_t>(yy);
        continue;
      }
      const float cb = static_cast<float>(sample(r, g, 4 * m)) - 512.0f;
      const float cr = static_cast<float>(sample(r, g, 4 * m + 2)) - 512.0f;
      const uint32_t b = field(roundHalfUp(1.816f * cb + yy), 5);
      const uint32_t gg = field(roundHalfUp(yy + (cb * -0.183f + -0.459f * cr)), 6);
      const uint32_t rr = field(roundHalfUp(yy + cr * 1.54f), 5);
      o[x] = static_cast<uint16_t>(kind == 0 ? b + 32 * gg + 2048 * rr : rr + 32 * gg + 2048 * b);
    }
  }
}

void registerV210Cases() {
  using Fn = StatusCode (*)(const Wyq32u*, int32_t, Wyq16u*, int32_t, Size2D);
  static const char* const kNames[] = {"wyqiYUV422v210ToBGR_709HDTV_32u16u_C3", "wyqiYUV422v210ToRGB_709HDTV_32u16u_C3",
                                       "wyqiYUV422v210ToGray_709HDTV_32u16u_C3C1"};
  for (int kind = 0; kind < 3; ++kind) {
    const auto f = wyqFunction<Fn>(kNames[kind]);
    if (!f) continue;
    // Steps in elements: the source rows hold the groups of the rows' pixels (the whole 1920-pixel row for
    // the region), the destination rows one word a pixel.
    auto steps = [](const ImageShape& s) {
      const int pixels = s.step(2) / 2;
      return std::pair<int, int>{(pixels + 5) / 6 * 4, pixels};
    };
    checkedPair(
        std::string(kNames[kind]).substr(4), "loop", 2,
        [=](const ImageShape& s) {
          const auto [ss, ds] = steps(s);
          return [=] {
            f(reinterpret_cast<const Wyq32u*>(src()), ss, reinterpret_cast<Wyq16u*>(dst()), ds, {s.width, s.height});
          };
        },
        [=](const ImageShape& s) {
          const auto [ss, ds] = steps(s);
          return [=] {
            plainV210(reinterpret_cast<const uint32_t*>(src()), ss, reinterpret_cast<uint16_t*>(dst()), ds, s.width,
                      s.height, kind);
          };
        },
        exactOn<Wyq32u>());
  }
}

const CaseSource kV210Cases(registerV210Cases);

}  // namespace
}  // namespace wyq::bench
