// Bartlett and Hamming image windows (elliptical and separable; 8u, 16u, 32f) against plain loops that form
// the same weights: the elliptical rival evaluates the cone or raised cosine of the inscribed ellipse at
// every pixel (cosf for the cosine), the separable rival forms the row and column windows per call and
// multiplies, (pixel colWin[y]) rowWin[x]. Integer pixels are rounded by the rounding instruction and
// saturated. The weights of the two sides differ in their last bits, and the elliptical loop places its
// right and lower halves otherwise: the check allows the weights' difference (windowCheck).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench_support.h"
#include "checked_image.h"
#include "image/image_bench.h"
#include "wyq/wyqimage.h"

namespace wyq::bench {

namespace {

template <class T>
T toPixel(float p) {
  if constexpr (std::is_same_v<T, float>) {
    return p;
  } else {
    constexpr float top = sizeof(T) == 1 ? 255.0f : 65535.0f;
    const float r = std::nearbyint(p);
    return static_cast<T>(r < 0.0f ? 0.0f : r > top ? top : r);
  }
}

// The one-dimensional window of n points into w.
void window1d(bool hamming, int n, float* w) {
  const float k = 2.0f / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i)
    w[i] = hamming ? 0.54f - 0.46f * std::cos(3.14159265f * k * static_cast<float>(i))
                   : 1.0f - std::fabs(k * static_cast<float>(i) - 1.0f);
}

template <class T>
[[gnu::noinline]] void plainSeparable(bool hamming, const T* __restrict src, int srcStep, T* __restrict dst,
                                      int dstStep, int W, int H, float* rowWin, float* colWin) {
  window1d(hamming, W, rowWin);
  window1d(hamming, H, colWin);
  for (int y = 0; y < H; ++y) {
    const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + static_cast<size_t>(y) * srcStep);
    T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(y) * dstStep);
    const float cw = colWin[y];
    for (int x = 0; x < W; ++x) d[x] = toPixel<T>((static_cast<float>(s[x]) * cw) * rowWin[x]);
  }
}

template <class T>
[[gnu::noinline]] void plainElliptical(bool hamming, const T* __restrict src, int srcStep, T* __restrict dst,
                                       int dstStep, int W, int H) {
  const float cx = static_cast<float>(W) / 2.0f, cy = static_cast<float>(H) / 2.0f;
  const float t = (cx / cy) * (cx / cy), ax = 1.0f / (cx * cx), ay = 1.0f / (cy * cy);
  const float k = hamming ? 6.2831853f / static_cast<float>(W) : 2.0f / static_cast<float>(W);
  for (int y = 0; y < H; ++y) {
    const T* s = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + static_cast<size_t>(y) * srcStep);
    T* d = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(y) * dstStep);
    const float dy = cy - static_cast<float>(y), yy = dy * dy;
    for (int x = 0; x < W; ++x) {
      const float dx = cx - static_cast<float>(x), xx = dx * dx;
      const bool inside = xx * ax + yy * ay < 1.0f;
      const float r = std::sqrt(xx + yy * t);
      const float w = hamming ? 0.54f - 0.46f * std::cos(inside ? (cx - r) * k : 0.0f) : (inside ? 1.0f - r * k : 0.0f);
      d[x] = toPixel<T>(static_cast<float>(s[x]) * w);
    }
  }
}

// The check. Each side's weights lie within 2^-21 of the exact window (the loops' rounded slopes and
// arguments, the cosines' last bits), so within 2^-20 of each other; a pixel meets two weights (one
// elliptical) and its product is rounded twice: 32f pixels 0 ... 255 lie within 255 x 2^-19 + 2^-15, and
// integer pixels, even of 65535, within one step (a product near a half goes either way).
template <class T>
constexpr double kWindowApart = std::is_floating_point_v<T> ? 255 * 0x1p-19 + 0x1p-15 : 1;

// The elliptical loop weighs every pixel by its own distance from the centre, while wyq weighs the four
// mirrored pixels of a quadrant alike by the upper left one's distance (the right and lower pixels one column
// or row nearer the centre than the loop takes them) and the centre cross of odd sides by the
// one-dimensional windows: only the upper left quadrant is defined alike, and the check compares it (the
// rival's other pixels taken as wyq's; the rest of the destinations compared as they are).
template <class T>
Apart upperLeftQuadrant(const uint8_t* wyq, const uint8_t* rival, size_t bytes) {
  std::vector<uint8_t> r(rival, rival + bytes);
  const int w = kCheckShape.width, h = kCheckShape.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (y >= h / 2 || x >= w / 2)
        std::memcpy(&r[static_cast<size_t>(y * w + x) * sizeof(T)], wyq + static_cast<size_t>(y * w + x) * sizeof(T),
                    sizeof(T));
  return maxDifference<T>(wyq, r.data(), bytes);
}

template <class T>
Verify windowCheck(bool separable) {
  Verify v = std::is_floating_point_v<T> ? pixelsApart<T>(kWindowApart<T>) : differentOn<T>(kWindowApart<T>);
  if (separable) return onEachRow(v, imageSpanOf(sizeof(T)));
  v.diff = &upperLeftQuadrant<T>;
  return v;
}

template <class T>
using WinFn = StatusCode (*)(const T*, int32_t, T*, int32_t, Size2D, Wyq8u*);
using QueryFn = StatusCode (*)(ElemType, Size2D, int32_t*);

template <class T>
void windowCase(const std::string& family, bool hamming, bool separable, const char* sfx, ElemType type) {
  const std::string wyqName = "wyqi" + family + "_" + sfx + "_C1R";
  const auto fn = wyqFunction<WinFn<T>>(wyqName.c_str());
  const auto query = wyqFunction<QueryFn>(("wyqi" + family + "GetBufferSize").c_str());
  if (!fn || !query) return;
  constexpr int px = sizeof(T);
  checkedPair(
      family + "_" + sfx + "_C1R", "loop", px,
      [=](const ImageShape& s) {
        int32_t n = 0;
        query(type, {s.width, s.height}, &n);
        auto buf = std::make_shared<std::vector<Wyq8u>>(static_cast<size_t>(n));
        const T* a = reinterpret_cast<const T*>(src(0));
        T* o = reinterpret_cast<T*>(dst());
        return [=] { fn(a, s.step(px), o, s.step(px), {s.width, s.height}, buf->data()); };
      },
      [=](const ImageShape& s) {
        auto win = std::make_shared<std::vector<float>>(static_cast<size_t>(s.width + s.height));
        const T* a = reinterpret_cast<const T*>(src(0));
        T* o = reinterpret_cast<T*>(dst());
        return [=] {
          if (separable)
            plainSeparable(hamming, a, s.step(px), o, s.step(px), s.width, s.height, win->data(), win->data() + s.width);
          else
            plainElliptical(hamming, a, s.step(px), o, s.step(px), s.width, s.height);
        };
      },
      windowCheck<T>(separable));
}

template <class T>
void windowCases(const char* sfx, ElemType type) {
  windowCase<T>("WinBartlett", false, false, sfx, type);
  windowCase<T>("WinHamming", true, false, sfx, type);
  windowCase<T>("WinBartlettSep", false, true, sfx, type);
  windowCase<T>("WinHammingSep", true, true, sfx, type);
}

void registerWindowCases() {
  windowCases<Wyq8u>("8u", Elem8u);
  windowCases<Wyq16u>("16u", Elem16u);
  windowCases<Wyq32f>("32f", Elem32f);
}

}  // namespace

const CaseSource kWindowCases(registerWindowCases);

}  // namespace wyq::bench
