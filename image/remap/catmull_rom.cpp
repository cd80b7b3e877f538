// Catmull-Rom remap rows (the cubic convolution kernel with a = −0.5) and their border points. A point
// whose 4x4 neighbourhood lies inside the image takes the row's own path in the map's precision, rounding
// in the caller's mode; every other accepted point goes through the border function, which reads clamped
// taps (edge replication), weighs in double and rounds halves up.
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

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

template <class W>
inline void crWeightsRow(W f, W w[4]) {
  const W h = W(0.5) * f, g = f - W(1), f2 = f * f;
  w[0] = -(g * (g * h));
  w[1] = h * (W(3) * f2 - W(5) * f) + W(1);
  w[2] = h * ((W(4) * f - W(3) * f2) + W(1));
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
      crWeightsRow(fx, wx);
      crWeightsRow(fy, wy);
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

// The plain 8u row with the gather instruction: groups of eight points all inside and all on the interior
// path (4x4 neighbourhood inside the image) through a vector body of the same single-precision operations
// lane by lane, every other group and the tail through the point loop. Lanes read four bytes inside the
// image row: C1 the four taps of a row at once, C4 and AC4 one pixel, C3 a pixel from the byte before it
// (from the pixel itself at column 0). Taken when byte offsets from the source origin fit 31 bits.
template <int Lay>
void catmullRom8uRow(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                     int32_t width, const Bounds& b) {
  using K = CatmullRom<uint8_t, Lay>;
  constexpr int E = elemsOf(Lay);
  int32_t j = 0;
  if constexpr (simd::kHasGather) {
    using VF = simd::Vec<float, 32>;
    using VI = simd::Vec<int32_t, 32>;
    constexpr int kN = 8;
    const int64_t span = int64_t{b.yLast} * step + int64_t{E} * (int64_t{b.xLast} + 1);
    if (span <= INT32_MAX) {
      const Limits<float> l(b);
      const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
               y1 = simd::splat<VF>(l.y1), bias = simd::splat<VF>(static_cast<float>(1e-7));
      const VF fhalf = simd::splat<VF>(0.5f), fone = simd::splat<VF>(1.0f), f3 = simd::splat<VF>(3.0f),
               f4 = simd::splat<VF>(4.0f), f5 = simd::splat<VF>(5.0f);
      const VI one = simd::splat<VI>(1), stepV = simd::splat<VI>(step),
               xHi = simd::splat<VI>(b.xLast - 2), yHi = simd::splat<VI>(b.yLast - 2);
      auto weights = [&](VF f, VF w[4]) {
        const VF h = fhalf * f, g = f - fone, f2 = f * f;
        w[0] = -(g * (g * h));
        w[1] = h * (f3 * f2 - f5 * f) + fone;
        w[2] = h * ((f4 * f - f3 * f2) + fone);
        w[3] = (g * h) * f;
      };
      for (; j + kN <= width; j += kN) {
        const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
        const VI ix = simd::truncToInt32(x + bias), iy = simd::truncToInt32(y + bias);
        const auto ok = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) & (ix >= one) &
                        (ix <= xHi) & (iy >= one) & (iy <= yHi);
        if (simd::signBits(ok) != 0xFFu) {
          clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * E, xm + static_cast<intptr_t>(j) * 4,
                            ym + static_cast<intptr_t>(j) * 4, kN, b);
          continue;
        }
        VF wx[4], wy[4];
        weights(x - simd::toFloat(ix), wx);
        weights(y - simd::toFloat(iy), wy);
        tapSumGroup8u<4, Lay>(src, ix - one, iy - one, stepV, wx, wy, dst + static_cast<intptr_t>(j) * E);
      }
    }
  }
  if (j < width)
    clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * E, xm + static_cast<intptr_t>(j) * 4,
                      ym + static_cast<intptr_t>(j) * 4, width - j, b);
}

}  // namespace

void setIndexCR(double x, int32_t n, int32_t out[4]) { clampedTaps<4>(x, n, out); }
void setIndexL3(double x, int32_t n, int32_t out[6]) { clampedTaps<6>(x, n, out); }

template <class T>
void ownpi_dInterPoint_CR_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> fx, MapOf<T> fy, const int32_t xOffsets[4], const int32_t ySteps[4]) {
  double wx[4], wy[4];
  crWeightsPoint(static_cast<double>(fx), wx);
  crWeightsPoint(static_cast<double>(fy), wy);
  const intptr_t pix = static_cast<intptr_t>(pixelElems) * sizeof(T);
  const intptr_t off[4] = {0, xOffsets[1] * pix, xOffsets[2] * pix, xOffsets[3] * pix};
  for (int32_t c = 0; c < channels; ++c) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(pTap0) + c * sizeof(T);
    double v = 0;
    for (int r = 0; r < 4; ++r) {
      if (r > 0) p = advance(p, static_cast<intptr_t>(ySteps[r]) * srcStep);
      double row = wx[0] * static_cast<double>(ld<T>(p + off[0]));
      for (int k = 1; k < 4; ++k) row = row + wx[k] * static_cast<double>(ld<T>(p + off[k]));
      v = r == 0 ? wy[0] * row : v + wy[r] * row;
    }
    st<T>(reinterpret_cast<uint8_t*>(pDst) + c * sizeof(T), borderResult<T>(v));
  }
}

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_CR(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)) {
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  if constexpr (std::is_same<T, uint8_t>::value && !Smooth)
    catmullRom8uRow<L>(pSrc, srcStep, pDst, reinterpret_cast<const uint8_t*>(pxMap),
                       reinterpret_cast<const uint8_t*>(pyMap), width, b);
  else
    clipRow<CatmullRom<T, L>, Smooth>(pSrc, srcStep, pDst, pxMap, pyMap, width, b);
}
template <class T, int L>
void ownpi_Remap_CR(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, uint8_t>::value) {
    if (dstWidth < 1) return;
    const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
    for (int32_t i = 0; i < dstHeight; ++i)
      catmullRom8uRow<L>(pSrc, srcStep, rowAt(static_cast<uint8_t*>(pDst), dstStep, i),
                         rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, i),
                         rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, i), dstWidth, b);
  } else {
    rowDriver<CatmullRom<T, L>, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                       dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
  }
}
template <class T, int L>
void ownpi_RemapS_CR(WYQ_REMAP_ARGS) {
  rowDriver<CatmullRom<T, L>, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth,
                                    dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_CR(T, L)                                                                \
  template void ownpi_Remap_CR<T, L>(WYQ_REMAP_ARGS);                                     \
  template void ownpi_RemapS_CR<T, L>(WYQ_REMAP_ARGS);                                    \
  template void ownpi_dInterVectorClip_CR<T, L, false>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)); \
  template void ownpi_dInterVectorClip_CR<T, L, true>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
#define WYQ_REMAP_CR_TYPE(T)                                                                                 \
  WYQ_REMAP_CR(T, kC1) WYQ_REMAP_CR(T, kC3) WYQ_REMAP_CR(T, kC4) WYQ_REMAP_CR(T, kAC4)                       \
  template void ownpi_dInterPoint_CR_PixelB<T>(const T*, int32_t, int32_t, T*, int32_t, MapOf<T>, MapOf<T>, \
                                               const int32_t[4], const int32_t[4]);
WYQ_REMAP_CR_TYPE(uint8_t)
WYQ_REMAP_CR_TYPE(uint16_t)
WYQ_REMAP_CR_TYPE(int16_t)
WYQ_REMAP_CR_TYPE(float)
WYQ_REMAP_CR_TYPE(double)
#undef WYQ_REMAP_CR_TYPE
#undef WYQ_REMAP_CR

}  // namespace remap
}  // namespace image
WYQ_NS_END
