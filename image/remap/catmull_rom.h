// The Catmull-Rom kind of the remap rows (see catmull_rom.cpp), shared with the source of the one-channel
// 64f two-lane groups (catmull_rom_64f.cpp): the groups are compiled apart from the rows, so that the rows'
// compiled code (which of two NaN taps a sum passes on) stays what it is without them. The helpers have
// internal linkage: each source compiles its own copy.
#ifndef WYQ_IMAGE_REMAP_CATMULL_ROM_H
#define WYQ_IMAGE_REMAP_CATMULL_ROM_H

#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

// The one-channel 64f groups of two-lane builds (catmull_rom_64f.cpp): from the first point of the row on,
// the groups whose points are all inside and on the interior path and those the plain (smooth: the smooth)
// point loop leaves alone, up to the first other group; returns the points done (a multiple of the group).
int32_t catmullRomGroups64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                           int32_t width, const Bounds& b, bool smooth);

namespace {

// i = trunc(x + 1e-7) without an undefined conversion: a NaN or a position beyond int32 takes 0 or the
// nearest end (the taps are clamped to the image afterwards either way).
inline int64_t biasedTrunc(double x) {
  const double d = x + 1e-7;
  if (!(d > -2147483648.0)) return d < 0 ? -2147483648LL : 0;
  if (d >= 2147483648.0) return 2147483647LL;
  return static_cast<int32_t>(d);
}

template <int N>
inline void clampedTaps(double x, int32_t n, int32_t* out) {
  const int64_t i = biasedTrunc(x);
  for (int k = 0; k < N; ++k) {
    int64_t p = i - (N / 2 - 1) + k;
    p = p < 0 ? 0 : p;
    p = p > n - 1 ? n - 1 : p;
    out[k] = static_cast<int32_t>(p);
  }
}

// Border results: halves up; 32f magnitudes below the smallest normal as +0.
template <class T>
inline T borderResult(double v) {
  if constexpr (std::is_same<T, double>::value) {
    return v;
  } else if constexpr (std::is_same<T, float>::value) {
    return (v < 0 ? -v : v) < 1.1754943508222875e-38 ? 0.0f : static_cast<float>(v);
  } else if constexpr (std::is_signed<T>::value) {
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    if (v != v) return 0;
    const double t = v + 0.5;
    int32_t i = static_cast<int32_t>(t);
    if (static_cast<double>(i) > t) --i;  // floor
    return static_cast<T>(i);
  } else {
    constexpr double hi = std::is_same<T, uint8_t>::value ? 255.0 : 65535.0;
    if (v > hi) return static_cast<T>(hi);
    if (v < 0) return 0;
    if (v != v) return 0;
    return static_cast<T>(static_cast<int32_t>(v + 0.5));
  }
}

// The row weights at fraction f in S's precision; W is S or a vector of S lanes (the same operations lane
// by lane). On lanes the subtracted products and the negated weight pass the barrier: GCC otherwise folds
// the sign into the products (−5·f, −3·f²) or carries it into the sums that use the weight ((−w)·t as −(w·t)),
// which rounds otherwise in the directed modes (the scalar form as it was, see lagrangeWeights).
template <class S, class W>
inline void crWeightsRow(W f, W* w) {
  const S half = S(0.5), one = S(1), three = S(3), four = S(4), five = S(5);
  const W h = half * f, g = f - one, f2 = f * f;
  if constexpr (std::is_arithmetic<W>::value) {
    w[0] = -(g * (g * h));
    w[1] = h * (three * f2 - five * f) + one;
    w[2] = h * ((four * f - three * f2) + one);
  } else {
    w[0] = simd::unfused(-(g * (g * h)));
    w[1] = h * (three * f2 - simd::unfused(five * f)) + one;
    w[2] = h * ((four * f - simd::unfused(three * f2)) + one);
  }
  w[3] = (g * h) * f;
}

inline void crWeightsPoint(double f, double w[4]) {
  const double f2 = f * f, f3 = f2 * f;
  w[0] = (-0.5 * f3 + f2) - 0.5 * f;
  w[1] = (1.5 * f3 - 2.5 * f2) + 1.0;
  w[2] = (-1.5 * f3 + 2.0 * f2) + 0.5 * f;
  w[3] = 0.5 * f3 - 0.5 * f2;
}

template <class T, int Lay>
struct CatmullRom : KindBase<T, Lay> {
  using M = MapOf<T>;
  static void inside(const void* src, int32_t step, M x, M y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    // Integer parts in the map's precision (the fraction's), on the integer indices from here on.
    const int32_t ix = static_cast<int32_t>(x + static_cast<M>(1e-7));
    const int32_t iy = static_cast<int32_t>(y + static_cast<M>(1e-7));
    const M fx = x - static_cast<M>(ix), fy = y - static_cast<M>(iy);
    if (ix >= 1 && ix <= b.xLast - 2 && iy >= 1 && iy <= b.yLast - 2) {
      M wx[4], wy[4];
      crWeightsRow<M>(fx, wx);
      crWeightsRow<M>(fy, wy);
      const uint8_t* p0 = pixelAt<T, E>(src, step, ix - 1, iy - 1);
      for (int c = 0; c < C; ++c) {
        const uint8_t* p = p0 + c * sizeof(T);
        M v{};
        for (int r = 0; r < 4; ++r, p = advance(p, step)) {
          M row = wx[0] * static_cast<M>(ld<T>(p));
          for (int k = 1; k < 4; ++k) row = row + wx[k] * static_cast<M>(ld<T>(p + k * E * sizeof(T)));
          v = r == 0 ? wy[0] * row : v + wy[r] * row;
        }
        st<T>(dst + c * sizeof(T), toElem<T>(v));
      }
      return;
    }
    int32_t X[4], Y[4];
    setIndexCR(static_cast<double>(ix), b.xLast + 1, X);
    setIndexCR(static_cast<double>(iy), b.yLast + 1, Y);
    const int32_t xo[4] = {0, X[1] - X[0], X[2] - X[0], X[3] - X[0]};
    const int32_t ys[4] = {Y[3] - Y[0], Y[1] - Y[0], Y[2] - Y[1], Y[3] - Y[2]};
    ownpi_dInterPoint_CR_PixelB<T>(reinterpret_cast<const T*>(pixelAt<T, E>(src, step, X[0], Y[0])), step, E,
                                   reinterpret_cast<T*>(dst), C, fx, fy, xo, ys);
  }
};

// The group weights: crWeightsRow lane by lane.
struct CrWeights {
  static void weights(GroupF f, GroupF (&w)[4]) { crWeightsRow<float>(f, w); }
  static void weights64(Group64 f, Group64 (&w)[4]) { crWeightsRow<double>(f, w); }
  static int32_t groups64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                          int32_t width, const Bounds& b, bool smooth) {
    return catmullRomGroups64(src, step, dst, xm, ym, width, b, smooth);
  }
};
using CrTaps = InteriorTaps<4, CrWeights>;

}  // namespace

}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
