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

// Whether a pixel of S elements in layout L is copied lane by lane from computed offsets rather than taken
// by the gather itself (16- and 32-bit pixels of several elements).
template <class S, int L>
constexpr bool kLaneCopies = sizeof(S) > 1 && elemsOf(L) > 1;

// Whether nearestGroups runs: the gather instruction, an element size up to four bytes, a rectangle inside
// the image from column and row 0 on, byte offsets from the source origin within 31 bits, and the width
// the reads below need.
template <class S, int L>
bool gatherUsable(const Bounds& b, int32_t step) {
  constexpr int E = elemsOf(L);
  if (sizeof(S) > 4) return false;
  const int32_t minLast = kLaneCopies<S, L> ? 0 : sizeof(S) == 1 ? (E == 1 ? 3 : 1) : sizeof(S) == 2 ? 1 : 0;
  return simd::kHasGather && b.xMin >= 0 && b.yMin >= 0 && b.xMax <= b.xLast && b.yMax <= b.yLast &&
         offsetsFit31(b, step, int64_t{E} * int64_t{sizeof(S)}) && b.xLast >= minLast;
}

// Plain nearest with the gather instruction: the first j points of a row whose groups of eight lie all
// inside, eight at a time (the same float sum, truncation and hold at the last column or row as
// nearestIndex); the row loop takes every other group from there on. A lane reads four bytes that hold the
// pixel and lie in its row: 8u one-element pixels from up to three columns before it (the image at least
// four columns wide), 8u three-element pixels and 16-bit elements from just before the pixel except at
// column 0 (at least two columns), four-byte pixels themselves; 16- and 32-bit pixels of several elements
// are copied from the offsets lane by lane. Returns how many points it did (a multiple
// of eight, up to a group that is not all inside). The caller has checked gatherUsable.
template <class S, int L>
int32_t nearestGroups(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                        int32_t width, const Bounds& b, const Limits<float>& l) {
  constexpr int E = elemsOf(L);
  int32_t j = 0;
  if constexpr (simd::kHasGather) {
    using VF = simd::Vec<float, 32>;
    using VI = simd::Vec<int32_t, 32>;
    constexpr int kN = 8;
    const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
             y1 = simd::splat<VF>(l.y1), half = simd::splat<VF>(0.5f);
    const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), stepV = simd::splat<VI>(step);
    for (; j + kN <= width; j += kN) {
      const VF x = simd::load<VF>(xm + static_cast<intptr_t>(j) * 4), y = simd::load<VF>(ym + static_cast<intptr_t>(j) * 4);
      if (simd::signBits((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) != 0xFFu) break;
      VI c = simd::truncToInt32(x + half), r = simd::truncToInt32(y + half);
      c = c > xMax ? xMax : c;
      r = r > yMax ? yMax : r;
      VI at = r * stepV, shift{};
      if constexpr (kLaneCopies<S, L>) {
        at += c * simd::splat<VI>(int32_t{E * sizeof(S)});
        uint8_t* d = dst + static_cast<intptr_t>(j) * E * sizeof(S);
        for (int k = 0; k < kN; ++k)
          copyPixel<S, L>(static_cast<const uint8_t*>(src) + at[k], d + k * E * sizeof(S));
        continue;
      } else if constexpr (sizeof(S) == 2) {
        const VI back = reinterpret_cast<VI>(c >= simd::splat<VI>(1)) & simd::splat<VI>(2);
        at += c * simd::splat<VI>(2) - back;
        shift = back * simd::splat<VI>(8);
      } else if constexpr (sizeof(S) == 4) {
        at += c * simd::splat<VI>(4);
      } else if constexpr (E == 1) {
        const VI back = c < simd::splat<VI>(3) ? c : simd::splat<VI>(3);
        at += c - back;
        shift = back * simd::splat<VI>(8);
      } else if constexpr (E == 3) {
        const VI back = reinterpret_cast<VI>(c >= simd::splat<VI>(1)) & simd::splat<VI>(1);
        at += c * simd::splat<VI>(3) - back;
        shift = back * simd::splat<VI>(8);
      } else {
        at += c * simd::splat<VI>(4);
      }
      using VU = simd::Vec<uint32_t, 32>;
      const VU p = reinterpret_cast<VU>(simd::gatherBytes32(src, at)) >> reinterpret_cast<VU>(shift);
      uint8_t* d = dst + static_cast<intptr_t>(j) * E * sizeof(S);
      if constexpr (sizeof(S) == 2) {
        for (int k = 0; k < kN; ++k) st<uint16_t>(d + 2 * k, static_cast<uint16_t>(p[k]));
      } else if constexpr (sizeof(S) == 4 || L == kC4) {
        simd::store(d, p);
      } else if constexpr (E == 1) {
        // The eight bytes as one store.
        simd::Pack<VI, 1> b;
        b.v[0] = reinterpret_cast<VI>(p & 255u);
        simd::storeNarrowSat<uint8_t>(d, b);
      } else {
        for (int k = 0; k < kN; ++k) {
          const uint32_t v = p[k];
          for (int ch = 0; ch < chansOf(L); ++ch) d[E * k + ch] = static_cast<uint8_t>(v >> (8 * ch));
        }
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
  const bool fast = gatherUsable<S, L>(b, srcStep);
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
    if constexpr (!std::is_same<S, double>::value) {
      // Groups of eight inside points by the vector body, the first group that is not by the point loop.
      while (fast && j < dstWidth) {
        const int32_t done = nearestGroups<S, L>(pSrc, srcStep, dst, xm + static_cast<intptr_t>(j) * 4,
                                                 ym + static_cast<intptr_t>(j) * 4, dstWidth - j, b, l);
        j += done;
        dst += static_cast<intptr_t>(done) * E * sizeof(S);
        for (const int32_t end = j + 8 < dstWidth ? j + 8 : dstWidth; j < end; ++j, dst += E * sizeof(S))
          point(xm + static_cast<intptr_t>(j) * 4, ym + static_cast<intptr_t>(j) * 4, dst);
      }
    }
    for (; j < dstWidth; ++j, dst += E * sizeof(S))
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
