// A model of layer-down processing from its definitions: the mirrored separable filter with the integer
// horizontal sums and the single-precision vertical sums of each kernel size (rounded to nearest even),
// the small-image arithmetic with per-product shifts, the two rate-2 one-channel 8u forms, decimation,
// the bilinear order and the conversions. Plain loops over whole images; no windows, no rings.
#ifndef WYQ_TESTS_VISION_PYRAMID_LAYER_DOWN_MODEL_H
#define WYQ_TESTS_VISION_PYRAMID_LAYER_DOWN_MODEL_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wyq/wyqvision.h"

namespace wyq::test::pyr {

// Builds expected pixels by direct evaluation. layerDownModel either sums the one-channel 8u
// rate-2 forms straight from the source or has filterModel make a full-size intermediate, which it
// decimates or interpolates and passes to convertModel. Integer intermediates carry a factor of 8
// when the taps sum to 8192 (8u) or 4096 (16u), and only convertModel removes it; doubles hold
// int32 and float values exactly. Filter reads outside the image go through this mirror, which
// doesn't repeat the edge pixel: for n = 5, -1 gives 1 and 5 gives 3. n = 1 returns early because
// its period would be 0.
inline int mirrorNoRepeat(int i, int n) {
  if (n == 1) return 0;
  const int p = 2 * (n - 1);
  int j = i % p;
  if (j < 0) j += p;
  return j < n ? j : p - j;
}

inline int32_t nearestEven(float v) {
  // The limits are tested before the cast because converting an out-of-range float to int32 is
  // undefined. 2^31 is exact in single precision and the next float below it fits, so >= leaves no
  // gap.
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(v));  // the tests run in round-to-nearest
}

// A 32f value whose + and * keep the left operand's NaN (quieted) where both are NaN, else a NaN in the
// right one, else the IEEE result: the written order of every single-precision step.
struct Ordered {
  float v;
};
inline float quieted(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  // Sets the top mantissa bit, which marks a NaN as quiet, and leaves its sign and the other
  // payload bits alone, so a test can tell which operand's NaN came through.
  u |= 0x400000u;
  std::memcpy(&x, &u, sizeof u);
  return x;
}
inline Ordered operator+(Ordered a, Ordered b) {
  return {std::isnan(a.v) ? quieted(a.v) : std::isnan(b.v) ? quieted(b.v) : a.v + b.v};
}
inline Ordered operator*(Ordered a, Ordered b) {
  return {std::isnan(a.v) ? quieted(a.v) : std::isnan(b.v) ? quieted(b.v) : a.v * b.v};
}

// The intermediate image (8u: int16 stored in int32, 16u: int32, 32f: float as double-free float) of a
// w × H source of c channels with taps tap[0 … k-1].
template <class T, class Tap>
std::vector<double> filterModel(const std::vector<T>& src, int w, int H, int c, const std::vector<Tap>& tap) {
  // k must be odd so that tap[r] is the centre. The regular branches read only tap[r … k-1] and so
  // assume symmetric taps, while the small-image branches read all k.
  const int k = static_cast<int>(tap.size()), r = k / 2;
  // Both dimensions must exceed k for the regular arithmetic; w == k already counts as small. The
  // choice changes results, not just speed, since the two integer forms shift and round
  // differently.
  const bool small = !(k < w && k < H);
  auto px = [&](int y, int x, int ch) { return src[(static_cast<size_t>(mirrorNoRepeat(y, H)) * w + mirrorNoRepeat(x, w)) * c + ch]; };
  std::vector<double> out(static_cast<size_t>(w) * H * c);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < w; ++x)
      for (int ch = 0; ch < c; ++ch) {
        double res;
        if constexpr (sizeof(T) == 4) {
          using O = Ordered;
          auto T_ = [&](int i) { return O{static_cast<float>(tap[i])}; };
          auto P = [&](int yy, int xx) { return O{static_cast<float>(px(yy, xx, ch))}; };
          if (small) {
            O acc{0.0f};
            for (int i = 0; i < k; ++i) {
              O rv{0.0f};
              // The first product starts the sum instead of being added to 0, since 0.0f + -0.0f
              // would lose the negative sign. The outer sum does the same.
              for (int j = 0; j < k; ++j) rv = j == 0 ? P(y + i - r, x + j - r) * T_(j) : rv + P(y + i - r, x + j - r) * T_(j);
              acc = i == 0 ? rv * T_(i) : acc + rv * T_(i);
            }
            res = acc.v;
          } else {
            auto hrow = [&](int yy) {
              auto s = [&](int d) { return P(yy, x + d); };
              auto p = [&](int d) { return s(-d) + s(d); };
              const O cc = s(0);
              auto t = [&](int d) { return T_(r + d); };
              O v;
              // Single-precision addition isn't associative, so the grouping decides the last bits
              // and which NaN survives. It depends on both k and the channel count and can't be
              // simplified without changing expected values. For k = 9 and one channel the
              // distances are added in the order 1, 0, 3, 2, 4; with more channels it is 1, 2, 0,
              // 4, 3.
              if (k == 3) v = c == 1 ? p(1) * t(1) + cc * t(0) : (s(-1) * t(1) + cc * t(0)) + s(1) * t(1);
              else if (k == 5) v = c == 1 ? (p(1) * t(1) + cc * t(0)) + p(2) * t(2) : (p(2) * t(2) + p(1) * t(1)) + cc * t(0);
              else if (c == 1) {
                v = ((p(1) * t(1) + cc * t(0)) + p(3) * t(3)) + p(2) * t(2);
                for (int d = r; d >= 4; --d) v = v + p(d) * t(d);
              } else {
                v = (p(1) * t(1) + p(2) * t(2)) + cc * t(0);
                for (int d = r; d >= 3; --d) v = v + p(d) * t(d);
              }
              return v;
            };
            auto t = [&](int d) { return T_(r + d); };
            auto q = [&](int d) { return hrow(mirrorNoRepeat(y - d, H)) + hrow(mirrorNoRepeat(y + d, H)); };
            O v;
            if (k == 3) v = hrow(y) * t(0) + q(1) * t(1);
            else if (k == 5) v = (hrow(y) * t(0) + q(1) * t(1)) + q(2) * t(2);
            else {
              // From k = 7 up, the vertical sum starts with distances 2 and 3, then 1, then the
              // centre row, and the outer pairs follow in ascending order, unlike the descending
              // loops of the horizontal sum.
              v = ((q(2) * t(2) + q(3) * t(3)) + q(1) * t(1)) + hrow(y) * t(0);
              for (int d = 4; d <= r; ++d) v = v + q(d) * t(d);
            }
            res = v.v;
          }
        } else {
          const bool u8 = sizeof(T) == 1;
          if (small) {
            const int ps = u8 ? 8 : 10, fs = u8 ? 15 : 11;
            int64_t acc = 0;
            for (int i = 0; i < k; ++i) {
              int64_t rv = 0;
              // Each product is shifted before it is added, so fractions are dropped per tap:
              // three products of 100 with a shift of 8 give 0, whereas shifting their sum of 300
              // would give 1.
              for (int j = 0; j < k; ++j) rv += (int32_t(tap[j]) * int32_t(px(y + i - r, x + j - r, ch))) >> ps;
              acc += int64_t(tap[i]) * rv;
            }
            // Adding half a unit before the shift rounds ties upwards. Taps 2048, 1280, 1280
            // (centre outwards) on a flat 8u image of 4 give 24.5 and so 25 here, but 24 in the
            // regular branch, which rounds ties to even.
            int64_t v = (acc + (int64_t(1) << (fs - 1))) >> fs;
            if (u8) v = v > 32767 ? 32767 : v < -32768 ? -32768 : v;
            res = static_cast<double>(v);
          } else {
            const int hs = u8 ? 8 : 10;
            auto hrow = [&](int yy) {
              int64_t s = int64_t(tap[r]) * px(yy, x, ch);
              for (int d = 1; d <= r; ++d) s += int64_t(tap[r + d]) * (int64_t(px(yy, x - d, ch)) + px(yy, x + d, ch));
              // The whole 64-bit sum is shifted once, and a negative sum rounds towards minus
              // infinity: -1 stays -1.
              return s >> hs;
            };
            auto T_ = [&](int d) { return static_cast<float>(tap[r + d]); };
            // The two mirrored rows are added as integers and converted once; converting each row
            // first could round differently for large 16u sums.
            auto U = [&](int d) { return static_cast<float>(hrow(mirrorNoRepeat(y - d, H)) + hrow(mirrorNoRepeat(y + d, H))); };
            const float M = static_cast<float>(hrow(y));
            float F;
            if (k == 3) F = U(1) * T_(1) + M * T_(0);
            else if (k == 5) F = M * T_(0) + (U(1) * T_(1) + U(2) * T_(2));
            else {
              F = M * T_(0);
              for (int d = 1; d <= r; ++d) F = F + U(d) * T_(d);
            }
            float v = F * std::ldexp(1.0f, u8 ? -15 : -11);
            // The clamp to the int16 range comes before rounding; 16u values saturate to int32
            // inside nearestEven instead.
            if (u8) v = std::fmax(std::fmin(v, 32767.0f), -32768.0f);
            res = nearestEven(v);
          }
        }
        out[(static_cast<size_t>(y) * w + x) * c + ch] = res;
      }
  return out;
}

template <class T>
T convertModel(double v) {
  if constexpr (sizeof(T) == 4) return static_cast<T>(v);
  // Removes the factor of 8 with ties rounded up: 2040 becomes 255, and 20 (2.5) becomes 3.
  // Negative results are clamped to 0 afterwards. 32f has no such factor and is returned above.
  const int64_t q = (static_cast<int64_t>(v) + 4) >> 3;
  const int64_t hi = sizeof(T) == 1 ? 255 : 65535;
  return static_cast<T>(q < 0 ? 0 : q > hi ? hi : q);
}

// Bilinear step: rows then columns, integer values truncated after + 0.5 (8u: kept in int16).
template <class T>
double lerpModel(double a, double b, float f) {
  // The product with b is the left operand, so b's NaN wins when both inputs are NaN.
  if constexpr (sizeof(T) == 4) return (Ordered{static_cast<float>(b)} * Ordered{f} + Ordered{1.0f - f} * Ordered{static_cast<float>(a)}).v;
  // The 0.5 joins the b term before the a term is added, and this order affects single-precision
  // rounding. For a = 10, b = 20, f = 0.25 the sum is 5.5 + 7.5 = 13. Truncation goes towards
  // zero, so -3 with f = 0 becomes -2.5 and then -2.
  float v = (static_cast<float>(b) * f + 0.5f) + static_cast<float>(a) * (1.0f - f);
  double t = std::trunc(v);
  if (sizeof(T) == 1) t = std::fmax(std::fmin(t, 32767.0), -32768.0);
  return t;
}

// The whole layer down for the given taps (spec taps), rate, path word and destination size.
template <class T, class Tap>
std::vector<T> layerDownModel(const std::vector<T>& src, int w, int H, int c, const std::vector<Tap>& tap, float rate,
                              int path, int dw, int dh) {
  const int k = static_cast<int>(tap.size());
  std::vector<T> out(static_cast<size_t>(dw) * dh * c);
  const bool regular = k < w && k < H;
  if constexpr (sizeof(T) == 1) {
    // These forms step by two source pixels whatever rate says, and go straight to 8 bits without
    // the intermediate or convertModel. A path of 0, another kernel size or a small image falls
    // through to the general route.
    if (c == 1 && regular && path != 0 && k == 5) {
      auto px = [&](int y, int x) { return int64_t(src[static_cast<size_t>(mirrorNoRepeat(y, H)) * w + mirrorNoRepeat(x, w)]); };
      for (int i = 0; i < dh; ++i)
        for (int j = 0; j < dw; ++j) {
          if (path == 11) {
            static const int b[5] = {1, 4, 6, 4, 1};
            int64_t s = 0;
            for (int a = 0; a < 5; ++a)
              for (int bb = 0; bb < 5; ++bb) s += b[a] * b[bb] * px(2 * i + a - 2, 2 * j + bb - 2);
            // The binomial weights sum to 16 · 16 = 256, hence the shift by 8 with half a unit
            // added; tap is not used on this path.
            out[i * dw + j] = static_cast<T>((s + 128) >> 8);
          } else {
            auto hrow = [&](int y) {
              int64_t s = 0;
              for (int d = -2; d <= 2; ++d) s += int64_t(tap[d + 2]) * px(y, 2 * j + d);
              s >>= 8;
              return s > 32767 ? 32767 : s < -32768 ? -32768 : s;
            };
            int64_t s = 0;
            for (int d = -2; d <= 2; ++d) s += int64_t(tap[d + 2]) * hrow(2 * i + d);
            // With taps summing to 8192 the total gain is 2^26, which the row shift of 8 and this
            // shift of 18 cancel exactly.
            const int64_t v = (s + (1 << 17)) >> 18;
            out[i * dw + j] = static_cast<T>(v < 0 ? 0 : v > 255 ? 255 : v);
          }
        }
      return out;
    }
  }
  std::vector<double> I = filterModel<T, Tap>(src, w, H, c, tap);
  const double rd = rate;
  // Rates within this narrow band count as exactly 2 and pick even pixels without interpolation.
  // The caller's dw and dh must keep 2 · (dw - 1) below w and 2 · (dh - 1) below H.
  if (rd >= 1.99998 && rd <= 2.00002) {
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        for (int ch = 0; ch < c; ++ch) out[(y * dw + x) * c + ch] = convertModel<T>(I[((2 * y) * w + 2 * x) * c + ch]);
    return out;
  }
  std::vector<double> R(static_cast<size_t>(H) * dw * c);
  for (int r = 0; r < H; ++r)
    for (int j = 0; j < dw; ++j) {
      // The position is computed afresh from j in single precision rather than accumulated, so
      // rounding errors don't build up. At rate 1.5, j = 3 gives x = 4.5, i = 4 and f = 0.5.
      const float x = static_cast<float>(j) * rate;
      const int i = static_cast<int>(x);
      const float f = x - static_cast<float>(i);
      for (int ch = 0; ch < c; ++ch) {
        const double a = I[(r * w + i) * c + ch];
        // Only the last column may lack a right neighbour, and it then takes a unchanged, ignoring
        // f. Earlier columns read i + 1 unchecked, so dw must suit the rate and width.
        R[(r * dw + j) * c + ch] = j == dw - 1 && i + 1 >= w ? a : lerpModel<T>(a, I[(r * w + i + 1) * c + ch], f);
      }
    }
  for (int j = 0; j < dw; ++j)
    for (int kk = 0; kk < dh; ++kk) {
      const float y = static_cast<float>(kk) * rate;
      const int i = static_cast<int>(y);
      const float f = y - static_cast<float>(i);
      for (int ch = 0; ch < c; ++ch) {
        const double a = R[(i * dw + j) * c + ch];
        // The vertical step works on row results already truncated for integer types, so swapping
        // the passes would change values. The last row has the same edge rule as the last column.
        const double v = kk == dh - 1 && i + 1 >= H ? a : lerpModel<T>(a, R[((i + 1) * dw + j) * c + ch], f);
        out[(kk * dw + j) * c + ch] = convertModel<T>(v);
      }
    }
  return out;
}

}  // namespace wyq::test::pyr

#endif
