// Cubic remap rows over 4x4 neighbourhoods with the four-point Lagrange weights: the 8u rows in Q14 fixed
// point through a weight table and the one 32f row of every layout (both shared with the bilinear warps),
// and the rows that evaluate the polynomials at the position relative to the second tap (16u, 16s, 64f
// plain; every smooth row; the 16u ones also serve the warps). Sums run taps left to right, the
// horizontal pass of every row before the vertical pass, rows top to bottom.
#include "image/remap/cubic_table.h"
#include "image/remap/lagrange.h"
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// First tap of the shared rows: min(trunc(x), last − 2), less 1 when above 0 (last >= 3).
inline int32_t sharedFirstTap(float x, int32_t last) {
  int32_t s = static_cast<int32_t>(x);
  if (s > last - 2) s = last - 2;
  return s > 0 ? s - 1 : s;
}

// 8u: k = t·512 rounded (t = x − sx in 0 … 3), weights T[k].a, T[k].b, T[1536 − k].b, T[1536 − k].a; rows
// (Σ w·p) >> 8, the result (Σ w·r + 2^19) >> 20 clamped to 0 … 255. Positions the warps place before the
// first or past the last tap (t outside 0 … 3) take the table's end rows.
inline void q14Weights(float t, int32_t w[4]) {
  int32_t k = simd::toInt32(t * 512.0f);
  k = k < 0 ? 0 : k > 1536 ? 1536 : k;
  w[0] = tblCubicQ14[k][0], w[1] = tblCubicQ14[k][1], w[2] = tblCubicQ14[1536 - k][1], w[3] = tblCubicQ14[1536 - k][0];
}

template <int Lay>
struct CubicQ14 : KindBase<uint8_t, Lay> {
  using M = float;
  static void inside(const void* src, int32_t step, float x, float y, const Bounds& b, uint8_t* dst) {
    constexpr int E = elemsOf(Lay), C = chansOf(Lay);
    const int32_t sx = sharedFirstTap(x, b.xLast), sy = sharedFirstTap(y, b.yLast);
    int32_t wx[4], wy[4];
    q14Weights(x - static_cast<float>(sx), wx);
    q14Weights(y - static_cast<float>(sy), wy);
    for (int c = 0; c < C; ++c) {
      int32_t v = 1 << 19;
      for (int r = 0; r < 4; ++r) {
        const uint8_t* p = pixelAt<uint8_t, E>(src, step, sx, sy + r) + c;
        const int32_t row = (wx[0] * p[0] + wx[1] * p[E] + wx[2] * p[2 * E] + wx[3] * p[3 * E]) >> 8;
        v += wy[r] * row;
      }
      v >>= 20;
      dst[c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
};

// The 8u shared row where the group bodies run: groups of points all inside through a vector body of
// the same operations lane by lane (first taps, table rows by k = t·512 rounded in the current mode, the row
// sums shifted by 8, the rounding term, the clamp), every other group and the tail through the point loop.
// Taken when the rectangle starts at or after column and row 0 (first taps 0 … last − 3), the image is at
// least four columns and rows wide and byte offsets from the source origin fit 31 bits. Lanes read four
// bytes inside the image row: C1 the four taps of a row at once, C4 and AC4 one pixel, C3 a pixel from the
// byte before it (from the pixel itself at column 0). A table row is one four-byte lane: a in the low half.
template <int Lay>
void cubic8uRow(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym, int32_t width,
                const Bounds& b) {
  using K = CubicQ14<Lay>;
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  int32_t j = 0;
  if constexpr (kGroupBodies) {
    using VF = GroupF;
    using VI = GroupI;
    constexpr int kN = kGroupN;
    if (b.xMin >= 0 && b.yMin >= 0 && b.xLast >= 3 && b.yLast >= 3 && offsetsFit31(b, step, E)) {
      const Limits<float> l(b);
      const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
               y1 = simd::splat<VF>(l.y1), k512 = simd::splat<VF>(512.0f);
      const VI zero{}, one = simd::splat<VI>(1), four = simd::splat<VI>(4), bytes = simd::splat<VI>(255),
               kMax = simd::splat<VI>(1536), stepV = simd::splat<VI>(step);
      // First tap and the four table weights of one axis.
      auto axis = [&](VF p, int32_t last, VI& first, VI w[4]) {
        VI s0 = simd::truncToInt32(p);
        const VI cap = simd::splat<VI>(last - 2);
        s0 = s0 > cap ? cap : s0;
        s0 = s0 > zero ? s0 - one : s0;
        first = s0;
        VI k = simd::toInt32((p - simd::toFloat(s0)) * k512);
        k = k < zero ? zero : k;
        k = k > kMax ? kMax : k;
        const VI lo = simd::gatherBytes32(tblCubicQ14, k * four), hi = simd::gatherBytes32(tblCubicQ14, (kMax - k) * four);
        w[0] = (lo << 16) >> 16, w[1] = lo >> 16, w[2] = hi >> 16, w[3] = (hi << 16) >> 16;
      };
      for (; j + kN <= width; j += kN) {
        const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
        if (simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) != kAllLanes) {
          clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * E, xm + static_cast<intptr_t>(j) * 4,
                            ym + static_cast<intptr_t>(j) * 4, kN, b);
          continue;
        }
        VI sx, sy, wx[4], wy[4];
        axis(x, b.xLast, sx, wx);
        axis(y, b.yLast, sy, wy);
        // Byte offsets and right shifts of the four taps of a row (C1: the whole row in one lane).
        VI at[4], sh[4];
        tapColumns8u<4, E>(sx, at, sh);
        VI v[4];
        for (int c = 0; c < C; ++c) v[c] = simd::splat<VI>(1 << 19);
        VI rowAt0 = sy * stepV;
        for (int r = 0; r < 4; ++r, rowAt0 += stepV) {
          if constexpr (E == 1) {
            const VI p = simd::gatherBytes32(src, rowAt0 + at[0]);
            const VI row = (wx[0] * (p & bytes) + wx[1] * ((p >> 8) & bytes) + wx[2] * ((p >> 16) & bytes) +
                            wx[3] * ((p >> 24) & bytes)) >> 8;
            v[0] += wy[r] * row;
          } else {
            VI p[4];
            for (int k = 0; k < 4; ++k) p[k] = simd::gatherBytes32(src, rowAt0 + at[k]) >> sh[k];
            for (int c = 0; c < C; ++c) {
              const int q = 8 * c;
              const VI row = (wx[0] * ((p[0] >> q) & bytes) + wx[1] * ((p[1] >> q) & bytes) +
                              wx[2] * ((p[2] >> q) & bytes) + wx[3] * ((p[3] >> q) & bytes)) >> 8;
              v[c] += wy[r] * row;
            }
          }
        }
        uint8_t* d = dst + static_cast<intptr_t>(j) * E;
        for (int c = 0; c < C; ++c) {
          VI t = v[c] >> 20;
          t = t < zero ? zero : t;
          v[c] = t > bytes ? bytes : t;
        }
        storeGroup8u<Lay>(d, v);
      }
    }
  }
  if (j < width)
    clipRow<K, false>(src, step, dst + static_cast<intptr_t>(j) * E, xm + static_cast<intptr_t>(j) * 4,
                      ym + static_cast<intptr_t>(j) * 4, width - j, b);
}

// 32f shared row: s = (x − sx) − 1, each weight c0 + c1·s + c2·s² + c3·s³ in single precision (W is
// float or a vector of float lanes: the same operations lane by lane).
template <class W>
inline void polyWeights(W s, W* w) {
  static constexpr float k[4][4] = {{0.0f, -1.0f / 3, 0.5f, -1.0f / 6},
                                    {1.0f, -0.5f, -1.0f, 0.5f},
                                    {0.0f, 1.0f, 0.5f, -0.5f},
                                    {0.0f, -1.0f / 6, 0.0f, 1.0f / 6}};
  const W s2 = s * s, s3 = s2 * s;
  for (int i = 0; i < 4; ++i) w[i] = ((k[i][0] + k[i][1] * s) + k[i][2] * s2) + k[i][3] * s3;
}

// The one-element 32f shared row where the group bodies run: groups of points all inside through a
// vector body of the same operations lane by lane (first taps, weights, the 4x4 sum of tapSumGroup1), the
// first j points of the row; returns j (a multiple of the group, up to the first group that is not all
// inside). Taken when the rectangle starts at or after column and row 0 (first taps 0 … last − 3), the
// image is at least four columns and rows wide and byte offsets from the source origin fit 31 bits.
// (A template, compiled only where the group builds call it.)
template <class B>
inline int32_t cubic32fGroups(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                              int32_t width, const B& b, const Limits<float>& l) {
  int32_t j = 0;
  if constexpr (kGroupBodies) {
    using VF = GroupF;
    using VI = GroupI;
    constexpr int kN = kGroupN;
    if (!(b.xMin >= 0 && b.yMin >= 0 && b.xLast >= 3 && b.yLast >= 3 && offsetsFit31(b, step, 4))) return 0;
    const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
             y1 = simd::splat<VF>(l.y1);
    const VI zero{}, one = simd::splat<VI>(1), stepV = simd::splat<VI>(step);
    auto firstTap = [&](VF p, int32_t last) {
      VI s0 = simd::truncToInt32(p);
      const VI cap = simd::splat<VI>(last - 2);
      s0 = s0 > cap ? cap : s0;
      return s0 > zero ? s0 - one : s0;
    };
    for (; j + kN <= width; j += kN) {
      const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
      if (simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) != kAllLanes) break;
      const VI sx = firstTap(x, b.xLast), sy = firstTap(y, b.yLast);
      VF wx[4], wy[4];
      polyWeights((x - simd::toFloat(sx)) - 1.0f, wx);
      polyWeights((y - simd::toFloat(sy)) - 1.0f, wy);
      simd::store(dst + static_cast<intptr_t>(j) * 4, tapSumGroup1<float, 4>(src, sx, sy, stepV, wx, wy));
    }
  }
  return j;
}

// The four-element 32f shared row (C4, AC4) in groups of four points, a point a lane of 16-byte registers:
// the same operations lane by lane as the point loop (first taps, weights, each channel's 4x4 sum). A tap
// pixel is one load a point, and the four points' pixels transpose to a register a channel. Returns the
// points done, as cubic32fGroups; taken under its conditions but for the offsets (addresses are formed at
// pointer width). AC4 stores three elements a pixel.
inline int32_t cubic32fC4Groups(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                                int32_t width, const Bounds& b, const Limits<float>& l, int32_t channels) {
  using V = simd::Vec<float, 16>;
  using I = simd::Vec<int32_t, 16>;
  if (!(b.xMin >= 0 && b.yMin >= 0 && b.xLast >= 3 && b.yLast >= 3)) return 0;
  const V x0 = simd::splat<V>(l.x0), x1 = simd::splat<V>(l.x1), y0 = simd::splat<V>(l.y0), y1 = simd::splat<V>(l.y1);
  const I zero{}, one = simd::splat<I>(1);
  auto firstTap = [&](V p, int32_t last) {
    I s0 = simd::truncToInt32(p);
    const I cap = simd::splat<I>(last - 2);
    s0 = s0 > cap ? cap : s0;
    return s0 > zero ? s0 - one : s0;
  };
  int32_t j = 0;
  for (; j + 4 <= width; j += 4) {
    const V x = simd::load<V>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<V>(ym + static_cast<intptr_t>(j) * 4);
    if (simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) != 15u) break;
    const I sx = firstTap(x, b.xLast), sy = firstTap(y, b.yLast);
    V wx[4], wy[4];
    polyWeights((x - simd::toFloat(sx)) - 1.0f, wx);
    polyWeights((y - simd::toFloat(sy)) - 1.0f, wy);
    const uint8_t* p[4];
    for (int k = 0; k < 4; ++k) p[k] = pixelAt<float, 4>(src, step, sx[k], sy[k]);
    V v[4];
    for (int r = 0; r < 4; ++r) {
      V row[4];
      for (int k = 0; k < 4; ++k) {
        V t[4];
        for (int q = 0; q < 4; ++q) t[q] = simd::load<V>(p[q] + 16 * k);
        simd::transposeLanes(t[0], t[1], t[2], t[3]);
        for (int c = 0; c < 4; ++c) row[c] = k == 0 ? wx[0] * t[c] : row[c] + wx[k] * t[c];
      }
      for (int c = 0; c < 4; ++c) v[c] = r == 0 ? wy[0] * row[c] : v[c] + wy[r] * row[c];
      for (int q = 0; q < 4; ++q) p[q] = advance(p[q], step);
    }
    simd::transposeLanes(v[0], v[1], v[2], v[3]);
    uint8_t* d = dst + static_cast<intptr_t>(j) * 16;
    for (int q = 0; q < 4; ++q) {
      if (channels == 4) simd::store(d + 16 * q, v[q]);
      else for (int c = 0; c < 3; ++c) st<float>(d + 16 * q + 4 * c, v[q][c]);
    }
  }
  return j;
}

}  // namespace

template <int L>
void ownpi_dInterVectorClip_C_8u(WYQ_REMAP_ROW_ARGS(uint8_t, float)) {
  cubic8uRow<L>(pSrc, srcStep, pDst, reinterpret_cast<const uint8_t*>(pxMap), reinterpret_cast<const uint8_t*>(pyMap),
                width, Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

int32_t ownpi_dInterVectorClip_C_32f_C(WYQ_REMAP_ROW_ARGS(float, float), int32_t pixelElems, int32_t channels) {
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<float> l(b);
  int32_t mask = 0;
  uint8_t* dst = reinterpret_cast<uint8_t*>(pDst);
  const uint8_t* xm = reinterpret_cast<const uint8_t*>(pxMap);
  const uint8_t* ym = reinterpret_cast<const uint8_t*>(pyMap);
  const intptr_t pixel = static_cast<intptr_t>(pixelElems) * 4;
  // Points j … end − 1 one at a time.
  auto points = [&](int32_t j, int32_t end) {
    for (; j < end; ++j) {
      const float x = ld<float>(xm + static_cast<intptr_t>(j) * 4), y = ld<float>(ym + static_cast<intptr_t>(j) * 4);
      if (!l.inside(x, y)) {
        mask = (x < l.x0 ? 1 : 0) | (y < l.y0 ? 2 : 0) | (x > l.x1 ? 4 : 0) | (y > l.y1 ? 8 : 0);
        continue;
      }
      const int32_t sx = sharedFirstTap(x, xLast), sy = sharedFirstTap(y, yLast);
      float wx[4], wy[4];
      polyWeights((x - static_cast<float>(sx)) - 1.0f, wx);
      polyWeights((y - static_cast<float>(sy)) - 1.0f, wy);
      const uint8_t* p = rowAt(reinterpret_cast<const uint8_t*>(pSrc), srcStep, sy) + sx * pixel;
      uint8_t* d = dst + j * pixel;
      for (int32_t c = 0; c < channels; ++c) {
        float v = 0;
        const uint8_t* q = p + c * 4;
        for (int r = 0; r < 4; ++r, q = advance(q, srcStep)) {
          float row = wx[0] * ld<float>(q);
          for (int k = 1; k < 4; ++k) row = row + wx[k] * ld<float>(q + k * pixel);
          v = r == 0 ? wy[0] * row : v + wy[r] * row;
        }
        st<float>(d + c * 4, v);
      }
    }
  };
  int32_t j = 0;
  // Vector groups up to a group that is not all inside, that group by the point loop, and on.
  auto groups = [&](auto run, int32_t n) {
    while (j < width) {
      j += run(dst + static_cast<intptr_t>(j) * pixel, xm + static_cast<intptr_t>(j) * 4, ym + static_cast<intptr_t>(j) * 4,
               width - j);
      const int32_t end = j + n < width ? j + n : width;
      points(j, end);
      j = end;
    }
  };
  if constexpr (kGroupBodies) {
    if (pixelElems == 1 && channels == 1)
      groups([&](uint8_t* d, const uint8_t* x, const uint8_t* y, int32_t n) { return cubic32fGroups(pSrc, srcStep, d, x, y, n, b, l); },
             kGroupN);
  }
  if (pixelElems == 4)
    groups([&](uint8_t* d, const uint8_t* x, const uint8_t* y, int32_t n) {
      return cubic32fC4Groups(pSrc, srcStep, d, x, y, n, b, l, channels);
    }, 4);
  points(j, width);
  return mask;
}

template <class T, int L, bool Smooth>
void ownpi_dInterVectorClipLagrange(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)) {
  tapGroupRow<CubicLagrange<T, L>, Smooth, LagrangeTaps>(pSrc, srcStep, pDst, pxMap, pyMap, width,
                                   Bounds{xMin, yMin, xMax, yMax, xLast, yLast});
}

template <class T, int L>
void ownpi_Remap_C(WYQ_REMAP_ARGS) {
  if constexpr (std::is_same<T, uint8_t>::value) {
    if (dstWidth < 1) return;
    const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
    for (int32_t i = 0; i < dstHeight; ++i)
      cubic8uRow<L>(pSrc, srcStep, rowAt(static_cast<uint8_t*>(pDst), dstStep, i),
                    rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, i),
                    rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, i), dstWidth, b);
  } else if constexpr (std::is_same<T, float>::value) {
    if (dstWidth < 1) return;
    for (int32_t i = 0; i < dstHeight; ++i)
      ownpi_dInterVectorClip_C_32f_C(static_cast<const float*>(pSrc), srcStep,
                                     rowAt(static_cast<float*>(pDst), dstStep, i),
                                     rowAt(static_cast<const float*>(pxMap), xMapStep, i),
                                     rowAt(static_cast<const float*>(pyMap), yMapStep, i), dstWidth, xMin, yMin, xMax,
                                     yMax, xLast, yLast, elemsOf(L), chansOf(L));
  } else {
    tapGroupImage<CubicLagrange<T, L>, false, LagrangeTaps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap,
        yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
  }
}
template <class T, int L>
void ownpi_RemapS_C(WYQ_REMAP_ARGS) {
  tapGroupImage<CubicLagrange<T, L>, true, LagrangeTaps>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap,
      yMapStep, dstWidth, dstHeight, xMin, yMin, xMax, yMax, xLast, yLast);
}

#define WYQ_REMAP_C(T, L)                                                                      \
  template void ownpi_Remap_C<T, L>(WYQ_REMAP_ARGS);                                           \
  template void ownpi_RemapS_C<T, L>(WYQ_REMAP_ARGS);                                          \
  template void ownpi_dInterVectorClipLagrange<T, L, false>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>)); \
  template void ownpi_dInterVectorClipLagrange<T, L, true>(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
#define WYQ_REMAP_C_TYPE(T) WYQ_REMAP_C(T, kC1) WYQ_REMAP_C(T, kC3) WYQ_REMAP_C(T, kC4) WYQ_REMAP_C(T, kAC4)
WYQ_REMAP_C_TYPE(uint8_t)
WYQ_REMAP_C_TYPE(uint16_t)
WYQ_REMAP_C_TYPE(int16_t)
WYQ_REMAP_C_TYPE(float)
WYQ_REMAP_C_TYPE(double)
#undef WYQ_REMAP_C_TYPE
#undef WYQ_REMAP_C

template void ownpi_dInterVectorClip_C_8u<kC1>(WYQ_REMAP_ROW_ARGS(uint8_t, float));
template void ownpi_dInterVectorClip_C_8u<kC3>(WYQ_REMAP_ROW_ARGS(uint8_t, float));
template void ownpi_dInterVectorClip_C_8u<kC4>(WYQ_REMAP_ROW_ARGS(uint8_t, float));
template void ownpi_dInterVectorClip_C_8u<kAC4>(WYQ_REMAP_ROW_ARGS(uint8_t, float));

}  // namespace remap
}  // namespace image
WYQ_NS_END
