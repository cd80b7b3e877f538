// Nearest-neighbour remap: the plain whole-image functions by element size (16u and 16s share the 16-bit
// body; elements move as bit patterns), the smooth-edge ones by type, and the planar members.
#include "image/remap/remap.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {
namespace {

// The nearest index of an inside position: trunc(x + 0.5) in the map's precision (halves up, x >= 0).
// Between 2^23 and 2^24 the float sum rounds an odd x up to x + 1, which can lie past the rectangle: the
// index is held at the rectangle's last column or row.
template <class M>
inline int32_t nearestIndex(M x, int32_t last) {
  const int32_t i = static_cast<int32_t>(x + M(0.5));
  return i > last ? last : i;
}

template <class S, int L>
inline void copyPixel(const uint8_t* s, uint8_t* d) {
  __builtin_memcpy(d, s, chansOf(L) * sizeof(S));
}

// A group is one register of int32 lanes. Before SSE4.1 there is no lane-wise 32-bit multiply for the
// offsets, and those builds take the point loop alone.
#if defined(__SSE4_1__)
constexpr bool kGroups = true;
#else
constexpr bool kGroups = false;
#endif

// Whether nearestGroups (nearestGroups64 for 64f, in the 64-bit builds) runs: a build with groups, a
// rectangle inside the image from column and row 0 on, and byte offsets from the source origin within 31 bits.
constexpr bool kGroups64 = kGroups && sizeof(void*) == 8;
template <class S, int L>
bool groupsUsable(const Bounds& b, int32_t step) {
  return kGroups && (sizeof(S) <= 4 || (kGroups64 && std::is_same<S, double>::value)) && b.xMin >= 0 &&
         b.yMin >= 0 && b.xMax <= b.xLast && b.yMax <= b.yLast &&
         offsetsFit31(b, step, int64_t{elemsOf(L)} * int64_t{sizeof(S)});
}

// The groups of one row (eight points in 256-bit builds, four in 128-bit ones): the first points up to a
// whole number of groups (returns that count). A group whose points are all inside forms its source offsets
// at once (the same float sum, truncation and hold at the last column or row as nearestIndex) and copies
// the pixels lane by lane: on the processor measured, eight scalar copies cost less than one gather of
// four-byte words for every element size and layout, and far less than a gather whose word straddles two
// cache lines, as a byte pixel's word at some columns must (the 8u one-element rows ran at two thirds of
// the speed of the 32f ones that way). In a group that is not all inside, only the lanes inside (plain) or
// in the band (smooth) go through point(x, y, d), one by one: a group wholly outside, as about a third of
// a rotated image is, costs its two loads and compares. The caller has checked groupsUsable.
template <class S, int L, bool Smooth, class Point>
int32_t nearestGroups(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                      int32_t width, const Bounds& b, const Limits<float>& l, const Point& point) {
  constexpr intptr_t kPix = elemsOf(L) * sizeof(S);
  int32_t j = 0;
  if constexpr (kGroups) {
    using VF = simd::Vec<float, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int kN = simd::kIntBytes / 4;
    constexpr uint32_t kAll = (1u << kN) - 1;
    const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
             y1 = simd::splat<VF>(l.y1), half = simd::splat<VF>(0.5f);
    const VF bx0 = simd::splat<VF>(l.bx0), bx1 = simd::splat<VF>(l.bx1), by0 = simd::splat<VF>(l.by0),
             by1 = simd::splat<VF>(l.by1);
    const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), stepV = simd::splat<VI>(step);
    const auto* s = static_cast<const uint8_t*>(src);
    for (; j + kN <= width; j += kN) {
      const uint8_t* xj = xm + static_cast<intptr_t>(j) * 4;
      const uint8_t* yj = ym + static_cast<intptr_t>(j) * 4;
      const VF x = simd::load<VF>(xj), y = simd::load<VF>(yj);
      uint8_t* d = dst + static_cast<intptr_t>(j) * kPix;
      const uint32_t in = simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1));
      if (in == kAll) {
        VI c = simd::truncToInt32(x + half), r = simd::truncToInt32(y + half);
        c = c > xMax ? xMax : c;
        r = r > yMax ? yMax : r;
        const VI at = r * stepV + c * simd::splat<VI>(static_cast<int32_t>(kPix));
        for (int k = 0; k < kN; ++k) copyPixel<S, L>(s + at[k], d + k * kPix);
        continue;
      }
      uint32_t todo = in;
      if constexpr (Smooth) todo = simd::signBits((x >= bx0) & (x <= bx1) & (y >= by0) & (y <= by1));
      for (; todo != 0; todo &= todo - 1) {
        const int k = __builtin_ctz(todo);
        point(xj + 4 * k, yj + 4 * k, d + k * kPix);
      }
    }
  }
  return j;
}

// The 64f groups: as many points as the int32 register has lanes (eight in 256-bit builds, four in 128-bit
// ones), their double positions in two registers of half as many lanes each, tested in double as the point
// loop tests them (a NaN is never inside). A group whose points are all inside truncates x + 0.5 in double
// lanes (exact below 2^31, so the index never passes the last column or row; the hold is kept as the point
// loop has it) and forms its byte offsets in int32 lanes; the others go lane by lane through point(x, y, d)
// as in nearestGroups. The caller has checked groupsUsable.
template <int L, bool Smooth, class Point>
int32_t nearestGroups64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                        int32_t width, const Bounds& b, const Limits<double>& l, const Point& point) {
  constexpr intptr_t kPix = elemsOf(L) * 8;
  int32_t j = 0;
  if constexpr (kGroups64) {
    using VD = simd::Vec<double, simd::kIntBytes>;
    using VI = simd::Vec<int32_t, simd::kIntBytes>;
    constexpr int kH = simd::kIntBytes / 8, kN = 2 * kH;
    constexpr uint32_t kAll = (1u << kN) - 1;
    const VD x0 = simd::splat<VD>(l.x0), x1 = simd::splat<VD>(l.x1), y0 = simd::splat<VD>(l.y0),
             y1 = simd::splat<VD>(l.y1), half = simd::splat<VD>(0.5);
    const VD bx0 = simd::splat<VD>(l.bx0), bx1 = simd::splat<VD>(l.bx1), by0 = simd::splat<VD>(l.by0),
             by1 = simd::splat<VD>(l.by1);
    const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), stepV = simd::splat<VI>(step);
    const auto* s = static_cast<const uint8_t*>(src);
    for (; j + kN <= width; j += kN) {
      const uint8_t* xj = xm + static_cast<intptr_t>(j) * 8;
      const uint8_t* yj = ym + static_cast<intptr_t>(j) * 8;
      const VD xa = simd::load<VD>(xj), xb = simd::load<VD>(xj + 8 * kH);
      const VD ya = simd::load<VD>(yj), yb = simd::load<VD>(yj + 8 * kH);
      uint8_t* d = dst + static_cast<intptr_t>(j) * kPix;
      const uint32_t in = simd::signBits((xa >= x0) & (xa <= x1) & (ya >= y0) & (ya <= y1)) |
                          simd::signBits((xb >= x0) & (xb <= x1) & (yb >= y0) & (yb <= y1)) << kH;
      if (in == kAll) {
        VI c = simd::truncToInt32(xa + half, xb + half), r = simd::truncToInt32(ya + half, yb + half);
        c = c > xMax ? xMax : c;
        r = r > yMax ? yMax : r;
        const VI at = r * stepV + c * simd::splat<VI>(static_cast<int32_t>(kPix));
        for (int k = 0; k < kN; ++k) copyPixel<double, L>(s + at[k], d + k * kPix);
        continue;
      }
      uint32_t todo = in;
      if constexpr (Smooth)
        todo = simd::signBits((xa >= bx0) & (xa <= bx1) & (ya >= by0) & (ya <= by1)) |
               simd::signBits((xb >= bx0) & (xb <= bx1) & (yb >= by0) & (yb <= by1)) << kH;
      for (; todo != 0; todo &= todo - 1) {
        const int k = __builtin_ctz(todo);
        point(xj + 8 * k, yj + 8 * k, d + k * kPix);
      }
    }
  }
  return j;
}

template <class S, int L, bool Smooth>
void nearestImage(WYQ_REMAP_ARGS) {
  using M = MapOf<S>;
  constexpr int E = elemsOf(L);
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<M> l(b);
  // Inside points copy the same pixel in plain and smooth rows, so both take the groups.
  const bool fast = groupsUsable<S, L>(b, srcStep);
  auto point = [&](const uint8_t* xp, const uint8_t* yp, uint8_t* d) {
    const M x = ld<M>(xp), y = ld<M>(yp);
    if (l.inside(x, y)) {
      copyPixel<S, L>(pixelAt<S, E>(pSrc, srcStep, nearestIndex(x, xMax), nearestIndex(y, yMax)), d);
    } else if constexpr (Smooth) {
      if (l.inBand(x, y)) blendBand<S, L, M>(pSrc, srcStep, d, bandPoint(x, y, l, b));
    }
  };
  for (int32_t r = 0; r < dstHeight; ++r) {
    uint8_t* dst = rowAt(static_cast<uint8_t*>(pDst), dstStep, r);
    const uint8_t* xm = rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, r);
    const uint8_t* ym = rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, r);
    int32_t j = 0;
    if constexpr (std::is_same<S, double>::value) {
      if (fast) j = nearestGroups64<L, Smooth>(pSrc, srcStep, dst, xm, ym, dstWidth, b, l, point);
    } else {
      if (fast) j = nearestGroups<S, L, Smooth>(pSrc, srcStep, dst, xm, ym, dstWidth, b, l, point);
    }
    for (dst += static_cast<intptr_t>(j) * E * sizeof(S); j < dstWidth; ++j, dst += E * sizeof(S))
      point(xm + static_cast<intptr_t>(j) * sizeof(M), ym + static_cast<intptr_t>(j) * sizeof(M), dst);
  }
}

}  // namespace

template <class S, int L>
void ownpi_Remap_NN(WYQ_REMAP_ARGS) {
  nearestImage<S, L, false>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight,
                            xMin, yMin, xMax, yMax, xLast, yLast);
}
template <class T, int L>
void ownpi_RemapS_NN(WYQ_REMAP_ARGS) {
  nearestImage<T, L, true>(pSrc, srcStep, pDst, dstStep, pxMap, xMapStep, pyMap, yMapStep, dstWidth, dstHeight,
                           xMin, yMin, xMax, yMax, xLast, yLast);
}

template <class S, int Planes>
void ownpi_Remap_NN_P(const S* const pSrc[], int32_t srcStep, S* const pDst[], int32_t dstStep, const float* pxMap,
                      int32_t xMapStep, const float* pyMap, int32_t yMapStep, int32_t dstWidth, int32_t dstHeight,
                      int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t xLast, int32_t yLast) {
  if (dstWidth < 1 || dstHeight < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  const Limits<float> l(b);
  for (int32_t r = 0; r < dstHeight; ++r) {
    const uint8_t* xm = rowAt(reinterpret_cast<const uint8_t*>(pxMap), xMapStep, r);
    const uint8_t* ym = rowAt(reinterpret_cast<const uint8_t*>(pyMap), yMapStep, r);
    for (int32_t j = 0; j < dstWidth; ++j) {
      const float x = ld<float>(xm + static_cast<intptr_t>(j) * 4), y = ld<float>(ym + static_cast<intptr_t>(j) * 4);
      if (!l.inside(x, y)) continue;
      const int32_t c = nearestIndex(x, xMax), d = nearestIndex(y, yMax);
      for (int p = 0; p < Planes; ++p)
        st<S>(rowAt(reinterpret_cast<uint8_t*>(pDst[p]), dstStep, r) + static_cast<intptr_t>(j) * sizeof(S),
              ld<S>(pixelAt<S, 1>(pSrc[p], srcStep, c, d)));
    }
  }
}

#define WYQ_REMAP_NN_LAYOUTS(S, F) \
  template void F<S, kC1>(WYQ_REMAP_ARGS); \
  template void F<S, kC3>(WYQ_REMAP_ARGS); \
  template void F<S, kC4>(WYQ_REMAP_ARGS); \
  template void F<S, kAC4>(WYQ_REMAP_ARGS);
WYQ_REMAP_NN_LAYOUTS(uint8_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint16_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint32_t, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(double, ownpi_Remap_NN)
WYQ_REMAP_NN_LAYOUTS(uint8_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(uint16_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(int16_t, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(float, ownpi_RemapS_NN)
WYQ_REMAP_NN_LAYOUTS(double, ownpi_RemapS_NN)
#undef WYQ_REMAP_NN_LAYOUTS

#define WYQ_REMAP_NN_PLANES(S)                                                                               \
  template void ownpi_Remap_NN_P<S, 3>(const S* const[], int32_t, S* const[], int32_t, const float*, int32_t, \
                                       const float*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,     \
                                       int32_t, int32_t, int32_t);                                           \
  template void ownpi_Remap_NN_P<S, 4>(const S* const[], int32_t, S* const[], int32_t, const float*, int32_t, \
                                       const float*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,     \
                                       int32_t, int32_t, int32_t);
WYQ_REMAP_NN_PLANES(uint8_t)
WYQ_REMAP_NN_PLANES(uint16_t)
WYQ_REMAP_NN_PLANES(uint32_t)
#undef WYQ_REMAP_NN_PLANES

}  // namespace remap
}  // namespace image
WYQ_NS_END
