// A model of layer-up processing written from its definition by scattering: every source sample adds its
// weighted value to the destination positions of its footprint, in increasing source index, into cleared
// buffers; then each position is multiplied by the reciprocal of the weight sum that reached it.
#ifndef WYQ_TESTS_VISION_PYRAMID_LAYER_UP_MODEL_H
#define WYQ_TESTS_VISION_PYRAMID_LAYER_UP_MODEL_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "wyq/wyqvision.h"

namespace wyq::test::pyr {

template <class T> struct UpTap { using type = Wyq16s; };
template <> struct UpTap<Wyq32f> { using type = Wyq32f; };

inline int mirror3(int i, int n) {
  if (n == 1) return 0;
  const int p = 2 * (n - 1);
  int j = i % p;
  if (j < 0) j += p;
  return j < n ? j : p - j;
}

// Footprint of source index s: calls f(d, integral, tapIndex, weight).
template <class Tap, class F>
void footprint(int s, float rate, int h, const Tap* taps, F f) {
  const float x = static_cast<float>(s) * rate;
  const int base = static_cast<int>(std::floor(x));
  const float frac = x - static_cast<float>(base);
  if (frac > 1.1754944e-38f) {
    for (int j = 0; j < 2 * h; ++j)
      f(base - h + 1 + j, false, j, static_cast<float>(taps[j]) * frac + (1.0f - frac) * static_cast<float>(taps[j + 1]));
  } else {
    for (int j = 0; j <= 2 * h; ++j) f(base - h + j, true, j, static_cast<float>(taps[j]));
  }
}

// src: H rows of c * w elements, contiguous. Returns Hd rows of c * Wd elements.
template <class T>
std::vector<T> layerUpModel(const std::vector<T>& src, int w, int H, int c, int Wd, int Hd, const typename UpTap<T>::type* taps,
                            int k, float rate) {
  using Tap = typename UpTap<T>::type;
  const bool u8 = sizeof(T) == 1;
  const int h = k / 2, L = std::max(Wd, Hd);
  const int r = static_cast<int>(static_cast<double>(static_cast<float>(h) / rate) + 0.5);
  std::vector<float> tab(L, 0.0f);
  for (int s = -r; s <= L + r - 1; ++s)
    footprint<Tap>(s, rate, h, taps, [&](int d, bool, int, float wt) { if (d >= 0 && d < L) tab[d] += wt; });
  const float N = u8 ? 32768.0f : 1.0f;
  for (auto& t : tab)
    if (std::fabs(t) > 1.1754944e-38f) t = N / t;
  auto px = [&](int y, int x, int ch) { return src[(static_cast<size_t>(mirror3(y, H)) * w + mirror3(x, w)) * c + ch]; };
  // Row pass over bordered rows -h … H + h - 1 (int32 for 8u, float otherwise).
  const int R = H + 2 * h;
  std::vector<int32_t> ri(static_cast<size_t>(R) * Wd * c, 0);
  std::vector<float> rf(ri.size(), 0.0f);
  for (int i = -h; i < H + h; ++i)
    for (int s = -r; s <= w + h - 1; ++s)
      footprint<Tap>(s, rate, h, taps, [&](int d, bool integral, int j, float wt) {
        if (d < 0 || d >= Wd) return;
        for (int ch = 0; ch < c; ++ch) {
          const size_t at = (static_cast<size_t>(i + h) * Wd + d) * c + ch;
          const T p = px(i, s, ch);
          if (u8) ri[at] += integral ? int32_t(p) * int32_t(taps[j]) : static_cast<int32_t>(static_cast<double>(static_cast<float>(p) * wt) + 0.5);
          else rf[at] += static_cast<float>(p) * wt;
        }
      });
  for (int i = 0; i < R; ++i)
    for (int d = 0; d < Wd; ++d)
      for (int ch = 0; ch < c; ++ch) {
        const size_t at = (static_cast<size_t>(i) * Wd + d) * c + ch;
        if (u8) ri[at] = static_cast<int32_t>(static_cast<float>(ri[at]) * tab[d] + 128.0f) >> 8;
        else rf[at] = rf[at] * tab[d];
      }
  std::vector<T> out(static_cast<size_t>(Hd) * Wd * c);
  for (int x = 0; x < Wd * c; ++x) {
    std::vector<int32_t> ai(Hd, 0);
    std::vector<float> af(Hd, 0.0f);
    for (int s = -r; s <= H + h - 1; ++s)
      footprint<Tap>(s, rate, h, taps, [&](int d, bool integral, int j, float wt) {
        if (d < 0 || d >= Hd) return;
        const size_t at = static_cast<size_t>(s + h) * Wd * c + x;
        if (u8) ai[d] += integral ? int32_t(taps[j]) * ri[at] : static_cast<int32_t>(static_cast<float>(ri[at]) * wt);
        else af[d] += wt * rf[at];
      });
    for (int d = 0; d < Hd; ++d) {
      T& o = out[static_cast<size_t>(d) * Wd * c + x];
      if (u8) {
        const int32_t t = static_cast<int32_t>(static_cast<float>(ai[d]) * tab[d] + 2097152.0f) >> 22;
        o = static_cast<T>(t < 0 ? 0 : t > 255 ? 255 : t);
      } else if (sizeof(T) == 2) {
        const float v = std::min(std::max(af[d] * tab[d], 0.0f), 65535.0f);
        o = static_cast<T>(static_cast<int32_t>(v));
      } else {
        o = static_cast<T>(af[d] * tab[d]);
      }
    }
  }
  return out;
}

}  // namespace wyq::test::pyr

#endif
