// A reference of bit reduction written from the definitions: single-precision operations in the stated
// order for every level decision, and the output of level k as the exact k·R / maxLevel rounded half up in
// integers (R the destination maximum), offset by −32768 for 16s, k limited to 0 … maxLevel. NaN sources
// take level 0 with zero error; the channels of an error-diffusion image are independent planes.
#ifndef WYQ_TESTS_COLOR_DITHER_REDUCE_REF_H
#define WYQ_TESTS_COLOR_DITHER_REDUCE_REF_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "wyq/wyqcolor.h"

namespace wyq::test::dither {

// Sources are compared on a non-negative scale: 16s is shifted by 32768, so −32768 becomes 0,
// while 32f keeps its nominal 0 … 1.
template <class S, class D>
struct RefPair {
  static constexpr bool F = std::is_same_v<S, float>;
  static float u(S s) {
    if constexpr (std::is_same_v<S, int16_t>) return float(int32_t(s) + 32768);
    else return float(s);
  }
  static float range() { return F ? 1.0f : sizeof(S) == 1 ? 255.0f : 65535.0f; }
  static int64_t outMax() { return sizeof(D) == 1 ? 255 : 65535; }
  static D out(int64_t k, int64_t m) {
    if (k < 0) k = 0;
    if (k > m) k = m;
    // Adding m before dividing by 2m rounds halves up: k = 1, m = 2 gives (510 + 2) / 4 = 128 for
    // 8u.
    const int64_t v = (2 * k * outMax() + m) / (2 * m);
    return D(v + (std::is_same_v<D, int16_t> ? -32768 : 0));
  }
};

// trunc toward zero as an int64 (NaN handled by the callers).
inline int64_t trunc64(float x) {
  // Casting a float beyond the int64 range is undefined, so huge values become large numbers of
  // the same sign, which the callers limit to 0 or m.
  if (x >= 9.2e18f) return INT64_MAX / 4;
  if (x <= -9.2e18f) return INT64_MIN / 4;
  return int64_t(x);
}

template <class S, class D>
int64_t refNone(S s, int64_t m) {
  using P = RefPair<S, D>;
  float v;
  if constexpr (P::F) v = s;
  else if constexpr (sizeof(S) == 1) v = P::u(s) * (1.0f / 255.0f);
  else v = P::u(s) * (1.0f / 65535.0f);
  if (std::isnan(v)) return 0;
  const float lm = float(m), g = 1.0f / lm, h = 0.5f / lm;
  int64_t k = trunc64(v * lm);
  if (k < 0 || k >= m) return k < 0 ? 0 : m;
  const float L = float(k) * g;
  // The strict comparison keeps a tie at the lower level: with m = 1, v = 0.5 gives L = 0 and h =
  // 0.5, hence level 0.
  return v - L > h ? k + 1 : k;
}

// step is the distance between levels in source units and inv its separately rounded reciprocal;
// 8u with m = 3 has step 85.
template <class S>
void refSteps(int64_t m, float& step, float& inv) {
  const float fm = float(m);
  if (sizeof(S) == 1) step = 255.0f / fm;
  else if (std::is_same_v<S, float>) step = 1.0f / fm;
  else step = 65535.0f / fm;
  inv = std::is_same_v<S, float> ? fm : sizeof(S) == 1 ? fm / 255.0f : fm / 65535.0f;
}

inline float refBayer(int r, int c) {
  static const int idx[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return float(idx[r][c]) / 15.0f;
}

template <class S, class D>
int64_t refOrdered(S s, float t, int64_t m) {
  using P = RefPair<S, D>;
  float step, inv;
  refSteps<S>(m, step, inv);
  const float v = P::u(s);
  if (std::isnan(v)) return 0;
  const int64_t k = trunc64(v * inv);
  if (k < 0 || k >= m) return k < 0 ? 0 : m;
  const float q = float(k) * step;
  // With 8u, m = 1 and source 128, matrix index 7 gives t near 119 and moves up, index 8 gives 136
  // and stays. A source exactly on a level never moves, since t = 0 is not below 0.
  return t < v - q ? k + 1 : k;
}

// The tables of the noise drivers (seed 0), from the generator's definition.
struct RefNoise {
  float thr[1024];
  uint16_t idx[1024];
  RefNoise(float lo, float hi) {
    // Each call restarts the generator, so both tables come from the same 1024 draws.
    auto run = [](auto&& put) {
      uint32_t w0 = 0, w1 = 1013904243u, w2 = w1 * 69069u + 1013904243u, b = 0xFFFFFFFFu, L = 0x436CBAE9u;
      for (int i = 0; i < 1024; ++i) {
        // Subtraction with borrow: b is 0 or −1 modulo 2^32, set by the sign of the previous
        // difference.
        uint32_t t = w1 - w2 + b;
        if (int32_t(t) < 0) t -= 18, b = 0xFFFFFFFFu;
        else b = 0;
        w2 = w1, w1 = w0, w0 = t;
        L = 69069u * L + 1013904243u;
        put(i, int32_t(t + L));
      }
    };
    // Maps the signed draw onto 0 … 1024; the end value 1024 is wrapped by the mask in draw.
    run([&](int i, int32_t r) { idx[i] = uint16_t(int32_t(std::nearbyint(double(r) * (1024 * 0x1p-32) + 512.0))); });
    const double mean = double(float(lo + hi)) * 0.5, scale = double(float(hi - lo)) * 0x1p-32;
    run([&](int i, int32_t r) { thr[i] = float(double(r) * scale + mean); });
  }
  // Adding 2y shifts the lookup by two entries per row, so the pattern repeats after 512 rows.
  float draw(int64_t x, int64_t y) const { return thr[(uint32_t(idx[x & 1023]) + uint32_t(x) + uint32_t(2 * y)) & 1023]; }
};

// A whole image: `ch` channels of `stride`-element pixels, rows `w * stride` elements apart in both.
template <class S, class D>
void refReduce(const S* src, D* dst, int w, int h, int ch, int stride, int noise, int type, int64_t m) {
  using P = RefPair<S, D>;
  float step, inv;
  refSteps<S>(m, step, inv);
  if (type == 0) {
    for (int i = 0; i < w * h; ++i)
      for (int c = 0; c < ch; ++c) dst[i * stride + c] = P::out(refNone<S, D>(src[i * stride + c], m), m);
    return;
  }
  const float fsStep = sizeof(S) == 1 ? (65280.0f / float(m)) * 0.00390625f : step;
  // Ordered noise is a fraction of a step, scaled later with the matrix value; diffusion noise is
  // already in source units, centred on half a step.
  const RefNoise noiseTab = type == 4 ? RefNoise(-float(noise) / 100.0f, float(noise) / 100.0f)
                                      : RefNoise(float(50 - noise) * fsStep / 100.0f, float(50 + noise) * fsStep / 100.0f);
  if (type == 4) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float t = noise ? (noiseTab.draw(x, y) + refBayer(y & 3, x & 3)) * step : refBayer(y & 3, x & 3) * step;
        for (int c = 0; c < ch; ++c) {
          const int i = (y * w + x) * stride + c;
          dst[i] = P::out(refOrdered<S, D>(src[i], t, m), m);
        }
      }
    return;
  }
  const float top = P::F ? 1.0f : P::range();
  const float bottom = type == 1 && P::F ? 1.1920929e-7f : 0.0f;
  // Float addition is not associative, so the order of the terms can change the last bit and with
  // it a level.
  const bool orderB = P::F || (std::is_same_v<S, int16_t> && sizeof(D) == 1);
  for (int c = 0; c < ch; ++c) {
    // Errors with two zero columns on either side and two zero rows above.
    const int W = w + 4;
    std::vector<float> e(size_t(W) * (h + 2), 0.0f);
    auto E = [&](int x, int y) -> float& { return e[size_t(y + 2) * W + (x + 2)]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float v;
        const float u = P::u(src[(y * w + x) * stride + c]);
        auto ex = [&](int dx, int dy) { return (x + dx < 0 || x + dx >= w) ? 0.0f : E(x + dx, y + dy); };
        if (type == 1) {
          const float d = orderB ? ((3.0f * ex(1, -1) + 5.0f * ex(0, -1)) + ex(-1, -1)) + 7.0f * ex(-1, 0)
                                 : ((3.0f * ex(1, -1) + ex(-1, -1)) + 5.0f * ex(0, -1)) + 7.0f * ex(-1, 0);
          v = u + d * 0.0625f;
        } else {
          // Weights are gathered from pixels already visited: two rows up, one row up, then the
          // current row, whose zeros stand for pixels not yet done. They sum to 48 and 42, the
          // divisors below.
          static const float J[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
          static const float St[3][5] = {{1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {4, 8, 0, 0, 0}};
          const float(*k)[5] = type == 2 ? J : St;
          float L[4];
          // Four columns are summed separately and joined in pairs before the fifth is added;
          // regrouping could alter the rounding.
          for (int j = 0; j < 4; ++j) L[j] = k[0][j] * ex(j - 2, -2) + k[1][j] * ex(j - 2, -1);
          for (int j = 0; j < 2; ++j) L[j] = k[2][j] * ex(j - 2, 0) + L[j];
          float s = (L[1] + L[3]) + (L[0] + L[2]);
          s = s + ex(2, -2);
          s = s + k[1][4] * ex(2, -1);
          v = u + s * (type == 2 ? 0.020833334f : 0.023809524f);
        }
        D o;
        float err = 0.0f;
        if (v >= top) o = P::out(m, m);
        else if (!(v >= bottom)) o = P::out(0, m);
        else {
          int64_t k = int64_t(v * inv);
          float L = float(k) * step;
          const float t = noise ? noiseTab.draw(x, y) : 0.5f * step;
          if (t < v - L) L = L + step, ++k;
          // The error is measured from the float level, not the rounded output. For 8u 100 with m
          // = 1, the first pixel gives 0 with error 100; the next has v = 100 + 700 / 16 = 143.75,
          // above 127.5, so it gives 255 with error −111.25.
          err = v - L;
          o = P::out(k, m);
        }
        E(x, y) = err;
        dst[(y * w + x) * stride + c] = o;
      }
  }
}

}  // namespace wyq::test::dither

#endif
