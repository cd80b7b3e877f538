// Remap through coordinate maps: the shared frame of the nearest, linear, cubic, Catmull-Rom and
// Lanczos-3 kinds. A map element is an absolute source position (an integral value is a pixel centre);
// float maps for 8u, 16u, 16s and 32f, double maps for 64f.
//
// Bounds. Every kernel receives six int32 values: xMin, yMin (the rectangle's origin), xMax, yMax (its
// last column and row after clipping to the image, inclusive) and xLast, yLast (the image's last column and
// row), with 0 <= xMin <= xMax <= xLast and 0 <= yMin <= yMax <= yLast from the entry (the warps pass
// xMin = yMin = -1 and one beyond the last column and row to the cubic rows). The position tests run in
// the map's precision against the bounds converted inward (xMin, yMin rounded up, xMax, yMax down), so a
// float map never accepts a point past xMax above 2^24, where a float cannot hold every integer; path and
// tap choices are made on the integer indices.
//
// Points. A plain kernel writes pixel j only when its point is inside (the bounds themselves inside); a
// smooth-edge kernel also blends the points at most one pixel outside (the band) between the nearest
// rectangle pixel s and the present destination value d: s + (d − s)·f in the working precision, f the
// distance along the one outside axis or 1 − (1 − dx)(1 − dy) in a corner. A NaN position counts as
// outside (nothing read, the pixel kept) except in the Lanczos rows of 8u … 32f, which store 0 (integer
// types) or a NaN (32f) for it.
//
// Results. Integer types round in the caller's rounding mode and saturate (the value is clamped before the
// conversion, which gives the same integer and keeps out-of-range values away from the indefinite); the
// Catmull-Rom and Lanczos border functions round halves up instead. 32f and 64f store the value. AC4
// computes three channels and never stores the fourth element; C3 reads exactly three elements per tap.
//
// Memory. Steps are only known to be positive: map, source and destination rows may sit at any byte, so
// every access is a byte copy; row addresses are formed at pointer width.
#ifndef WYQ_IMAGE_REMAP_REMAP_H
#define WYQ_IMAGE_REMAP_REMAP_H

#include <stdint.h>

#include "image/image.h"
#include "simd/first_nan_add.h"
#include "simd/gather_run.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace remap {

// Whether the group bodies below run: with the gather instruction, and from SSE4.1 on, where each lane's
// taps are read by scalar loads inserted straight into the registers (a lane's operations are the point
// loop's, so the bits are the same either way). SSSE3 would assemble the lanes through memory and keeps
// the point loop.
constexpr bool kGroupBodies = simd::kHasGather || simd::kHasLaneInserts;
// A group is one register of 32-bit lanes: eight with the gather instruction, four in the 16-byte
// integer builds (kAllLanes: the sign bits of a full group).
constexpr int kGroupBytes = simd::kHasGather ? 32 : 16;
constexpr int kGroupN = kGroupBytes / 4;
constexpr uint32_t kAllLanes = (1u << kGroupN) - 1;
using GroupF = simd::Vec<float, kGroupBytes>;
using GroupI = simd::Vec<int32_t, kGroupBytes>;
using GroupU = simd::Vec<uint32_t, kGroupBytes>;

// ---- layouts and element traits -------------------------------------------------------------------------

enum Layout { kC1 = 0, kC3 = 1, kC4 = 2, kAC4 = 3 };
constexpr int elemsOf(int L) { return L == kC1 ? 1 : L == kC3 ? 3 : 4; }
constexpr int chansOf(int L) { return L == kC1 ? 1 : L == kC3 ? 3 : L == kC4 ? 4 : 3; }

// Map element and working precision of an element type: double for 64f, float for the others.
template <class T>
using MapOf = typename std::conditional<std::is_same<T, double>::value, double, float>::type;

template <class T>
inline T ld(const void* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void st(void* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// Channel 0 of pixel (col, row) of an image of E-element pixels.
template <class T, int E>
inline const uint8_t* pixelAt(const void* src, int32_t step, intptr_t col, intptr_t row) {
  return rowAt(static_cast<const uint8_t*>(src), step, row) + col * static_cast<intptr_t>(E * sizeof(T));
}

// A value of the working precision to the element type: integer types clamped to their range, then
// converted in the current rounding mode.
template <class T, class W>
inline T toElem(W v) {
  if constexpr (std::is_floating_point<T>::value) {
    return static_cast<T>(v);
  } else {
    constexpr W lo = static_cast<W>(std::is_signed<T>::value ? -(1 << (8 * sizeof(T) - 1)) : 0);
    constexpr W hi = static_cast<W>(std::is_signed<T>::value ? (1 << (8 * sizeof(T) - 1)) - 1
                                                              : (1 << (8 * sizeof(T))) - 1);
    v = v < lo ? lo : v;
    v = v > hi ? hi : v;
    return static_cast<T>(simd::toInt32(v));
  }
}

// ---- bounds ---------------------------------------------------------------------------------------------

// The nearest value of M at or above (up) or at or below (!up) the integer v; exact for |v| <= 2^24 in
// float and always in double.
template <class M>
inline M boundOf(int32_t v, bool up) {
  if constexpr (std::is_same<M, double>::value) {
    return static_cast<double>(v);
  } else {
    float f = static_cast<float>(static_cast<double>(v));
    const double d = static_cast<double>(f);
    uint32_t b;
    __builtin_memcpy(&b, &f, 4);
    // One float step toward the side that holds v (f is never zero when inexact: |v| > 2^24).
    if (up && d < v) b = f > 0 ? b + 1 : b - 1;
    if (!up && d > v) b = f > 0 ? b - 1 : b + 1;
    __builtin_memcpy(&f, &b, 4);
    return f;
  }
}

struct Bounds {
  int32_t xMin, yMin, xMax, yMax, xLast, yLast;
};

// Whether every byte offset from the source origin to the end of the image's last row (pixels of pixBytes
// bytes) fits 31 bits, as the gathers' 32-bit offsets need.
template <class B>
inline bool offsetsFit31(const B& b, int32_t step, int64_t pixBytes) {
  return int64_t{b.yLast} * step + pixBytes * (int64_t{b.xLast} + 1) <= INT32_MAX;
}

// The bounds in the map's precision: the rectangle (inward) and, for the band, one pixel around it.
template <class M>
struct Limits {
  M x0, y0, x1, y1;      // rectangle
  M bx0, by0, bx1, by1;  // band: x0 − 1 … x1 + 1, in the working precision
  explicit Limits(const Bounds& b)
      : x0(boundOf<M>(b.xMin, true)), y0(boundOf<M>(b.yMin, true)), x1(boundOf<M>(b.xMax, false)),
        y1(boundOf<M>(b.yMax, false)), bx0(x0 - M(1)), by0(y0 - M(1)), bx1(x1 + M(1)), by1(y1 + M(1)) {}
  // Written as the positive test, so that a NaN position is never inside.
  bool inside(M x, M y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool inBand(M x, M y) const { return x >= bx0 && x <= bx1 && y >= by0 && y <= by1; }
};

// The band's edge pixel and blend factor of a point inside the band and outside the rectangle. Along an
// axis that is inside, the index is the position truncated (x >= xMin >= 0 there).
template <class M>
struct BandPoint {
  int32_t cx, cy;
  bool ox, oy;
  M dx, dy;
};
template <class M>
inline BandPoint<M> bandPoint(M x, M y, const Limits<M>& l, const Bounds& b) {
  BandPoint<M> p{};
  if (x < l.x0) {
    p.cx = b.xMin, p.dx = l.x0 - x, p.ox = true;
  } else if (x > l.x1) {
    p.cx = b.xMax, p.dx = x - l.x1, p.ox = true;
  } else {
    p.cx = static_cast<int32_t>(x);
  }
  if (y < l.y0) {
    p.cy = b.yMin, p.dy = l.y0 - y, p.oy = true;
  } else if (y > l.y1) {
    p.cy = b.yMax, p.dy = y - l.y1, p.oy = true;
  } else {
    p.cy = static_cast<int32_t>(y);
  }
  return p;
}

// The smooth-edge blend of one band pixel: every written channel s + (d − s)·f.
template <class T, int L, class M>
inline void blendBand(const void* src, int32_t srcStep, uint8_t* dst, const BandPoint<M>& p) {
  constexpr int E = elemsOf(L), C = chansOf(L);
  const M f = p.ox && p.oy ? M(1) - (M(1) - p.dx) * (M(1) - p.dy) : p.ox ? p.dx : p.dy;
  const uint8_t* s = pixelAt<T, E>(src, srcStep, p.cx, p.cy);
  for (int c = 0; c < C; ++c) {
    const M sv = static_cast<M>(ld<T>(s + c * sizeof(T)));
    const M dv = static_cast<M>(ld<T>(dst + c * sizeof(T)));
    st<T>(dst + c * sizeof(T), toElem<T>(sv + (dv - sv) * f));
  }
}

// ---- the row loop shared by every interpolating kind ----------------------------------------------------

// A kind K provides T (element), M (map and working precision), L (layout), kNanStores (whether a NaN
// position is written rather than skipped), inside(src, step, x, y, bounds, dst) for an accepted point,
// and, with kNanStores, nanPoint(dst). Smooth kinds blend the band; K::band may replace the blend.
// Returns the outside mask of the last point that was outside (1 left, 2 above, 4 right, 8 below). With
// Ahead, each point first fetches into the cache the source pixel of the point Ahead further on and the
// one below it, that point's position held to the rectangle (a hint: it reads and writes nothing).
template <class K, bool Smooth, int32_t Ahead = 0>
inline int32_t clipRow(const void* src, int32_t srcStep, void* dstRow, const void* xRow, const void* yRow,
                       int32_t width, const Bounds& b) {
  using M = typename K::M;
  constexpr int E = elemsOf(K::L);
  const Limits<M> l(b);
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* xm = static_cast<const uint8_t*>(xRow);
  const uint8_t* ym = static_cast<const uint8_t*>(yRow);
  int32_t mask = 0;
  for (int32_t j = 0; j < width; ++j, dst += E * sizeof(typename K::T)) {
    if constexpr (Ahead > 0) {
      if (j + Ahead < width) {
        M ax = ld<M>(xm + static_cast<intptr_t>(j + Ahead) * sizeof(M));
        M ay = ld<M>(ym + static_cast<intptr_t>(j + Ahead) * sizeof(M));
        ax = !(ax >= l.x0) ? l.x0 : ax > l.x1 ? l.x1 : ax;  // NaN to the first column
        ay = !(ay >= l.y0) ? l.y0 : ay > l.y1 ? l.y1 : ay;
        const uintptr_t at = reinterpret_cast<uintptr_t>(
            pixelAt<typename K::T, E>(src, srcStep, static_cast<int32_t>(ax), static_cast<int32_t>(ay)));
        __builtin_prefetch(reinterpret_cast<const void*>(at), 0, 3);
        __builtin_prefetch(reinterpret_cast<const void*>(at + static_cast<uintptr_t>(srcStep)), 0, 3);
      }
    }
    const M x = ld<M>(xm + static_cast<intptr_t>(j) * sizeof(M));
    const M y = ld<M>(ym + static_cast<intptr_t>(j) * sizeof(M));
    if constexpr (K::kNanStores) {
      if (x != x || y != y) {
        K::nanPoint(dst);
        continue;
      }
    }
    if (l.inside(x, y)) {
      K::inside(src, srcStep, x, y, b, dst);
      continue;
    }
    mask = (x < l.x0 ? 1 : 0) | (y < l.y0 ? 2 : 0) | (x > l.x1 ? 4 : 0) | (y > l.y1 ? 8 : 0);
    if constexpr (Smooth) {
      if (l.inBand(x, y)) K::band(src, srcStep, bandPoint(x, y, l, b), dst);
    }
  }
  return mask;
}

// The default band step of a kind: the blend of the rule above.
template <class Elem, int Lay>
struct KindBase {
  using T = Elem;
  using M = MapOf<Elem>;
  static constexpr int L = Lay;
  static constexpr bool kNanStores = false;
  static void band(const void* src, int32_t srcStep, const BandPoint<M>& p, uint8_t* dst) {
    blendBand<Elem, Lay, M>(src, srcStep, dst, p);
  }
  static void nanPoint(uint8_t*) {}
};

// ---- whole-image convention -------------------------------------------------------------------------------

// One function per type, layout, kind and edge mode remaps the whole destination region: rows of the
// destination and of both maps begin at their origin plus r times their step. Nothing for a width or
// height below 1.
using RemapFn = void (*)(const void* pSrc, int32_t srcStep, void* pDst, int32_t dstStep, const void* pxMap,
                         int32_t xMapStep, const void* pyMap, int32_t yMapStep, int32_t dstWidth,
                         int32_t dstHeight, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t xLast,
                         int32_t yLast);

#define WYQ_REMAP_ARGS                                                                                    \
  const void *pSrc, int32_t srcStep, void *pDst, int32_t dstStep, const void *pxMap, int32_t xMapStep,  \
      const void *pyMap, int32_t yMapStep, int32_t dstWidth, int32_t dstHeight, int32_t xMin, int32_t yMin, \
      int32_t xMax, int32_t yMax, int32_t xLast, int32_t yLast

// Stores the 8u points of one group (a lane each) from a vector of lane values a channel. Channels
// 0 .. 2 are masked to their byte; the fourth of kC4 goes in as the top byte as it is (callers pass 0 .. 255).
template <int Lay, class VI>
inline void storeGroup8u(uint8_t* d, const VI (&v)[4]) {
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  using VU = typename simd::Lanes<VI>::U;
  if constexpr (Lay == kC4) {
    simd::store(d, (reinterpret_cast<VU>(v[0]) & 255u) | ((reinterpret_cast<VU>(v[1]) & 255u) << 8) |
                       ((reinterpret_cast<VU>(v[2]) & 255u) << 16) | (reinterpret_cast<VU>(v[3]) << 24));
  } else if constexpr (Lay == kC3) {
    // The pixels as four-byte words, the fourth bytes squeezed out of each 16-byte half, 12 bytes a half.
    static constexpr uint8_t kDrop4th[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80};
    const VU w = (reinterpret_cast<VU>(v[0]) & 255u) | ((reinterpret_cast<VU>(v[1]) & 255u) << 8) |
                 ((reinterpret_cast<VU>(v[2]) & 255u) << 16);
    const VU q = simd::shuffleBytes(w, kDrop4th);
    using V64 = simd::Vec<uint64_t, sizeof(VU)>;
    for (int h = 0; h < int(sizeof(VU) / 16); ++h) {
      st<uint64_t>(d + 12 * h, reinterpret_cast<V64>(q)[2 * h]);
      st<uint32_t>(d + 12 * h + 8, q[4 * h + 2]);
    }
  } else if constexpr (E == 1 && std::is_same_v<typename simd::Lanes<VI>::T, int32_t>) {
    // The lanes masked to their byte then packed (0 .. 255 pack exactly), in order at the front.
    const VI m = v[0] & simd::splat<VI>(255);
    const auto bytes = simd::packSat4<uint8_t>(m, m, m, m);
    __builtin_memcpy(d, &bytes, simd::Lanes<VI>::kN);
  } else {
    for (int k = 0; k < simd::Lanes<VI>::kN; ++k)
      for (int c = 0; c < C; ++c) d[E * k + c] = static_cast<uint8_t>(v[c][k]);
  }
}

// Byte offsets in a row and right shifts of N consecutive 8u tap columns from col0 on, each lane's taps
// read as four-byte words inside the row: three channels from the byte before the pixel (the pixel itself
// at column 0, so the shift is 0 there and 8 elsewhere), other layouts from the pixel.
template <int N, int E>
inline void tapColumns8u(GroupI col0, GroupI (&at)[N], GroupI (&sh)[N]) {
  using VI = GroupI;
  const VI one = simd::splat<VI>(1), zero{};
  for (int k = 0; k < N; ++k) {
    const VI col = col0 + simd::splat<VI>(k);
    if constexpr (E == 3) {
      const VI back = reinterpret_cast<VI>(col >= one) & one;
      at[k] = col * simd::splat<VI>(3) - back, sh[k] = back * simd::splat<VI>(8);
    } else {
      at[k] = col * simd::splat<VI>(E), sh[k] = zero;
    }
  }
}

// The separable N × N tap sum (N = 4 or 6) of the 8u points of one group, v[c] per channel:
// col0/row0 are each lane's first tap column and row (all taps inside the image). Each tap row sums its
// columns in order, then the rows are summed in order weighted by wy, in single precision. Lanes read four
// bytes inside the image row: one channel the taps four at a time (the fifth and sixth from the word
// starting at the third), three channels a pixel from the byte before it (from the pixel itself at column
// 0), four channels the pixel.
template <int N, int Lay>
inline void tapSumGroup8u(const void* src, GroupI col0, GroupI row0, GroupI stepV, const GroupF (&wx)[N],
                          const GroupF (&wy)[N], GroupF (&v)[4]) {
  using VF = GroupF;
  using VI = GroupI;
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  const VI bytes = simd::splat<VI>(255);
  VI at[N], sh[N];
  tapColumns8u<N, E>(col0, at, sh);
  VI rowOff = row0 * stepV;
  for (int r = 0; r < N; ++r, rowOff += stepV) {
    VI p[N];
    if constexpr (E == 1) {
      const VI q0 = simd::gatherBytes32(src, rowOff + at[0]);
      for (int k = 0; k < 4; ++k) p[k] = q0 >> (8 * k);
      if constexpr (N > 4) {
        const VI q2 = simd::gatherBytes32(src, rowOff + at[2]);
        for (int k = 4; k < N; ++k) p[k] = q2 >> (8 * (k - 2));
      }
    } else {
      for (int k = 0; k < N; ++k) p[k] = simd::gatherBytes32(src, rowOff + at[k]) >> sh[k];
    }
    for (int c = 0; c < C; ++c) {
      const int q = E == 1 ? 0 : 8 * c;
      VF row = wx[0] * simd::toFloat((p[0] >> q) & bytes);
      for (int k = 1; k < N; ++k) row = row + wx[k] * simd::toFloat((p[k] >> q) & bytes);
      v[c] = r == 0 ? wy[0] * row : v[c] + wy[r] * row;
    }
  }
}

// The W = N·sizeof(T)/4 consecutive four-byte words of each lane's taps in one sample row, at byte
// offsets at: four or two at a time by loads and transposes, an odd last word with the one before it
// (every word read lies inside the lane's taps).
template <int W>
inline void tapWords(const void* src, GroupI at, GroupI (&q)[W]) {
  using VI = GroupI;
  static_assert(W >= 2, "at least two words");
  int m = 0;
  for (; m + 4 <= W; m += 4) {
    VI t[4];
    simd::gatherRunBytes32<4>(src, at + simd::splat<VI>(4 * m), t);
    for (int k = 0; k < 4; ++k) q[m + k] = t[k];
  }
  for (; m + 2 <= W; m += 2) {
    VI t[2];
    simd::gatherRunBytes32<2>(src, at + simd::splat<VI>(4 * m), t);
    q[m] = t[0], q[m + 1] = t[1];
  }
  if (m < W) {
    VI t[2];
    simd::gatherRunBytes32<2>(src, at + simd::splat<VI>(4 * (m - 1)), t);
    q[m] = t[1];
  }
}

// The same sum of a group of one-element 16u, 16s or 32f points, unclamped. A 16-bit word holds the tap pair
// 2m, 2m + 1 of a row (N is even, so the pair lies inside the taps), a 32f word one tap.
template <class T, int N>
inline GroupF tapSumGroup1(const void* src, GroupI col0, GroupI row0, GroupI stepV, const GroupF (&wx)[N],
                           const GroupF (&wy)[N]) {
  using VF = GroupF;
  using VI = GroupI;
  static_assert(N % 2 == 0 && sizeof(T) <= 4 && sizeof(T) != 1, "16-bit or 32f taps");
  constexpr int W = N * int(sizeof(T)) / 4;
  const VI at = col0 * simd::splat<VI>(int32_t{sizeof(T)});
  VI rowOff = row0 * stepV;
  VF v{};
  for (int r = 0; r < N; ++r, rowOff += stepV) {
    VI q[W];
    tapWords<W>(src, rowOff + at, q);
    VF p[N];
    for (int m = 0; m < W; ++m) {
      if constexpr (std::is_same<T, float>::value) {
        p[m] = reinterpret_cast<VF>(q[m]);
      } else if constexpr (std::is_signed<T>::value) {
        p[2 * m] = simd::toFloat((q[m] << 16) >> 16), p[2 * m + 1] = simd::toFloat(q[m] >> 16);
      } else {
        p[2 * m] = simd::toFloat(q[m] & simd::splat<VI>(0xFFFF));
        p[2 * m + 1] = simd::toFloat(reinterpret_cast<VI>(reinterpret_cast<GroupU>(q[m]) >> 16));
      }
    }
    VF row = wx[0] * p[0];
    for (int k = 1; k < N; ++k) row = row + wx[k] * p[k];
    v = r == 0 ? wy[0] * row : v + wy[r] * row;
  }
  return v;
}

// The two horizontally adjacent taps (ix, ix + 1) of a group of points in the rows at byte offsets rowOff, as
// float lanes a channel: a[c] the left, b[c] the right. 8u one-channel lanes read the four bytes from
// column ix − min(ix, 2) (the image at least four columns wide), three channels a pixel from the byte
// before it (from the pixel itself at column 0); four-channel and 32f lanes read the pair as one eight-byte
// run, a 16-bit lane as one word.
template <class T, int Lay>
inline void tapPair(const void* src, GroupI rowOff, GroupI ix, GroupF (&a)[4], GroupF (&b)[4]) {
  using VF = GroupF;
  using VI = GroupI;
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  if constexpr (sizeof(T) == 1) {
    const VI bytes = simd::splat<VI>(255);
    if constexpr (E == 1) {
      const VI two = simd::splat<VI>(2), back = ix < two ? ix : two;
      const VI p = simd::gatherBytes32(src, rowOff + ix - back) >> (back * simd::splat<VI>(8));
      a[0] = simd::toFloat(p & bytes), b[0] = simd::toFloat((p >> 8) & bytes);
    } else {
      VI at[2], sh[2], p[2];
      tapColumns8u<2, E>(ix, at, sh);
      if constexpr (E == 4) {
        simd::gatherRunBytes32<2>(src, rowOff + at[0], p);
      } else {
        p[0] = simd::gatherBytes32(src, rowOff + at[0]) >> sh[0], p[1] = simd::gatherBytes32(src, rowOff + at[1]) >> sh[1];
      }
      const VI p0 = p[0], p1 = p[1];
      for (int c = 0; c < C; ++c)
        a[c] = simd::toFloat((p0 >> (8 * c)) & bytes), b[c] = simd::toFloat((p1 >> (8 * c)) & bytes);
    }
  } else if constexpr (sizeof(T) == 2) {
    const VI q = simd::gatherBytes32(src, rowOff + ix * simd::splat<VI>(2));
    if constexpr (std::is_signed<T>::value) {
      a[0] = simd::toFloat((q << 16) >> 16), b[0] = simd::toFloat(q >> 16);
    } else {
      a[0] = simd::toFloat(q & simd::splat<VI>(0xFFFF));
      b[0] = simd::toFloat(reinterpret_cast<VI>(reinterpret_cast<GroupU>(q) >> 16));
    }
  } else {
    VI p[2];
    simd::gatherRunBytes32<2>(src, rowOff + ix * simd::splat<VI>(4), p);
    a[0] = reinterpret_cast<VF>(p[0]), b[0] = reinterpret_cast<VF>(p[1]);
  }
}

// Stores the lanes of v (a channel each, the working precision) whose bit is set in bits as elements of
// T: integer types clamped to their range and converted in the current rounding mode (toElem lane by
// lane), 32f as they are. C3 and AC4 store three elements a pixel.
template <class T, int Lay>
inline void storeLanes(uint8_t* d, const GroupF (&v)[4], uint32_t bits) {
  using VF = GroupF;
  using VI = GroupI;
  constexpr int E = elemsOf(Lay), C = chansOf(Lay);
  if constexpr (std::is_same<T, float>::value) {
    if (E == 1 && bits == kAllLanes) {
      simd::store(d, v[0]);
      return;
    }
    for (int k = 0; k < kGroupN; ++k)
      if (bits >> k & 1)
        for (int c = 0; c < C; ++c) st<float>(d + 4 * (E * k + c), v[c][k]);
  } else {
    constexpr float lo = std::is_signed<T>::value ? -32768.0f : 0.0f;
    constexpr float hi = std::is_signed<T>::value ? 32767.0f : sizeof(T) == 1 ? 255.0f : 65535.0f;
    VI r[4];
    for (int c = 0; c < C; ++c) {
      VF t = v[c] < simd::splat<VF>(lo) ? simd::splat<VF>(lo) : v[c];
      t = t > simd::splat<VF>(hi) ? simd::splat<VF>(hi) : t;
      r[c] = simd::toInt32(t);
    }
    for (int c = C; c < 4; ++c) r[c] = VI{};
    if constexpr (sizeof(T) == 1) {
      if (bits == kAllLanes) {
        storeGroup8u<Lay>(d, r);
        return;
      }
    }
    for (int k = 0; k < kGroupN; ++k)
      if (bits >> k & 1)
        for (int c = 0; c < C; ++c) st<T>(d + sizeof(T) * (E * k + c), static_cast<T>(r[c][k]));
  }
}

// ---- 64f groups --------------------------------------------------------------------------------------------

// A 64f group is one register of double lanes, a point a lane: four in the 32-byte builds; two in the
// 64-bit 16-byte builds from SSE4.1 on, inlined into the rows for the policies whose kTwoLanes64 asks for
// them and run from the policy's groups64 for the others (the 32-bit builds and the SSSE3 build keep the
// point loop).
using Group64 = simd::VD;
constexpr int kGroup64N = simd::Lanes<Group64>::kN;
constexpr bool kGroup64TwoLanes = kGroup64N == 2 && simd::kHasLaneInserts && sizeof(void*) == 8;

// out[k] holds, in lane l, the k-th of the four consecutive doubles at p[l] (any byte address): with two
// lanes two loads a lane and 2 x 2 transposes, with four a load a lane and a 4 x 4 transpose.
template <class W>
inline void tapRows64(const uint8_t* const (&p)[2], W (&out)[4]) {
  static_assert(simd::Lanes<W>::kN == 2, "two double lanes");
  const W a0 = simd::load<W>(p[0]), a1 = simd::load<W>(p[0] + 16);
  const W b0 = simd::load<W>(p[1]), b1 = simd::load<W>(p[1] + 16);
  out[0] = __builtin_shufflevector(a0, b0, 0, 2), out[1] = __builtin_shufflevector(a0, b0, 1, 3);
  out[2] = __builtin_shufflevector(a1, b1, 0, 2), out[3] = __builtin_shufflevector(a1, b1, 1, 3);
}
template <class W>
inline void tapRows64(const uint8_t* const (&p)[4], W (&out)[4]) {
  static_assert(simd::Lanes<W>::kN == 4, "four double lanes");
  // In-half unpacks, then whole halves: no shuffle crosses a 128-bit half within one instruction but the
  // last two (transposeLanes' order needs lane-crossing shuffles of 64-bit lanes, measured 0.85 of this).
  const W r0 = simd::load<W>(p[0]), r1 = simd::load<W>(p[1]), r2 = simd::load<W>(p[2]), r3 = simd::load<W>(p[3]);
  const W t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
  const W t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
  out[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5), out[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  out[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7), out[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// The look-ahead of the two-lane 64f groups (for the policies whose kLinesAhead asks for it): a group's
// first tap moves along the map about as it moved over the last kSpan groups, so the line of the bottom tap
// row kSpan groups on is asked for now. On a rotation each destination row reads most of the source lines
// the row before it read, and the bottom rows of the windows reach the lines no earlier row did; fetched
// only when summed, they stalled the sums (the Catmull-Rom groups on a 1920 x 1080 rotation took 9.9 ns a
// pixel against 7.7 at 640 x 480; with the look-ahead 7.5 and 7.2). Only a hint: a map that jumps asks for
// a line it never reads, and no result changes.
struct TapLinesAhead {
  static constexpr int kSpan = 12;
  uintptr_t seen[kSpan] = {};
  int slot = 0;
  void ask(const uint8_t* tap0, int32_t step) {
    const uintptr_t now = reinterpret_cast<uintptr_t>(tap0), then = seen[slot] ? seen[slot] : now;
    seen[slot] = now;
    slot = slot + 1 == kSpan ? 0 : slot + 1;
    __builtin_prefetch(reinterpret_cast<const void*>(now + (now - then) + static_cast<uintptr_t>(intptr_t{3} * step)));
  }
};

// The operand orders of a 4x4 sum's additions where two NaN taps meet (the sum passes on the first
// operand's NaN): bit 3r + k − 1 set adds row r's k-th product before the row's sum so far (k = 1 … 3),
// bit 11 + r adds row r's weighted sum before the sum of the rows above (r = 1 … 3), a clear bit the other
// way round. kAnyOrder leaves them to the compiler: the sums keep their plain form there (even a wrapper
// that returns sum + term moves the compiler's choices).
constexpr uint32_t kAnyOrder = 0xFFFFFFFFu;
template <uint32_t Order, class W>
WYQ_SIMD_INLINE W addInOrder(W sum, W term, int bit) {
  static_assert(Order != kAnyOrder, "the plain sum");
  return Order >> bit & 1 ? simd::addKeepingFirstNaN(term, sum) : simd::addKeepingFirstNaN(sum, term);
}
// The order of a point's sum of a kind whose two-lane groups add in Order: the same for the 64f
// one-element points of those builds, so that a point and a lane pass on the same NaN whatever the
// compiler makes of the code around them; the compiler's elsewhere.
template <class M, int E>
constexpr uint32_t pointSumOrder(uint32_t order) {
  return std::is_same<M, double>::value && E == 1 && kGroup64TwoLanes ? order : kAnyOrder;
}

// The one-channel 64f row of a four-tap kind in groups of double lanes: a group whose points are all inside
// and on the interior path (P::point64 gives each point's first taps and the weights' arguments, in scalar
// code) forms its weights by P::weights64 and the 4x4 sum in lanes, the point loop's operations in its
// order (taps left to right, rows top to bottom), so every lane has the single point's bits; other groups
// and the tail go through the point loop. Returns the points done. With Runs, the row passes over groups
// whose points the point loop would leave alone (outside the rectangle, or the band where Smooth) and stops
// before the first other group that is not all inside (the points from there on are the caller's; K unused).
template <class K, bool Smooth, class P, bool Runs = false, class W = Group64>
int32_t tapGroupRow64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                      int32_t width, const Bounds& b) {
  constexpr int kN = simd::Lanes<W>::kN;
  const Limits<double> l(b);
  int32_t j = 0;
  TapLinesAhead ahead;
  for (; j + kN <= width; j += kN) {
    const uint8_t* xj = xm + static_cast<intptr_t>(j) * 8;
    const uint8_t* yj = ym + static_cast<intptr_t>(j) * 8;
    uint8_t* d = dst + static_cast<intptr_t>(j) * 8;
    // The weights' arguments go into their registers lane by lane (stored one by one, a whole-register
    // load could not take them from the store buffer and would wait for the stores to drain).
    W fx{}, fy{};
    const uint8_t* p[kN];
    bool all = true;
    // Unrolled, so that each lane has its own insertion (a loop over the lanes puts them through memory).
#pragma GCC unroll 4
    for (int k = 0; k < kN && all; ++k) {
      const double x = ld<double>(xj + 8 * k), y = ld<double>(yj + 8 * k);
      int32_t i0, j0;
      double tx, ty;
      all = l.inside(x, y) && P::point64(x, y, b, i0, j0, tx, ty);
      if (all) p[k] = pixelAt<double, 1>(src, step, i0, j0), fx[k] = tx, fy[k] = ty;
    }
    if (!all) {
      if constexpr (Runs) {
        bool untouched = true;
        for (int k = 0; k < kN; ++k) {
          const double x = ld<double>(xj + 8 * k), y = ld<double>(yj + 8 * k);
          untouched = untouched && !(Smooth ? l.inBand(x, y) : l.inside(x, y));
        }
        if (untouched) continue;
        break;
      } else {
        clipRow<K, Smooth>(src, step, d, xj, yj, kN, b);
        continue;
      }
    }
    if constexpr (kN == 2 && P::kLinesAhead) ahead.ask(p[0], step);
    W wx[4], wy[4];
    P::weights64(fx, wx);
    P::weights64(fy, wy);
    W v{};
    if constexpr (kN == 2) {
      // The additions in P::kSumOrder64's operand order (the points' too, see pointSumOrder); the
      // four-lane form below stays as it was, the compiler's.
      constexpr uint32_t kOrder = P::kSumOrder64;
      for (int r = 0; r < 4; ++r) {
        W t[4];
        tapRows64(p, t);
        W row = wx[0] * t[0];
        for (int k = 1; k < 4; ++k) row = addInOrder<kOrder>(row, wx[k] * t[k], 3 * r + k - 1);
        v = r == 0 ? wy[0] * row : addInOrder<kOrder>(v, wy[r] * row, 11 + r);
        for (int k = 0; k < kN; ++k) p[k] = advance(p[k], step);
      }
    } else {
      for (int r = 0; r < 4; ++r) {
        W t[4];
        tapRows64(p, t);
        W row = wx[0] * t[0];
        for (int k = 1; k < 4; ++k) row = row + wx[k] * t[k];
        v = r == 0 ? wy[0] * row : v + wy[r] * row;
        for (int k = 0; k < kN; ++k) p[k] = advance(p[k], step);
      }
    }
    simd::store(d, v);
  }
  return j;
}

// A group of a tap kind (kGroupN points): the first tap of every lane on both axes and the weights from the
// points' positions. P, built from the bounds, provides kN (2, 4 or 6), ipart(p, axis) (the integer part i
// of a position on axis 0 (x) or 1 (y), the first tap being i − (kN / 2 − 1)), ok(ix, iy) (the lanes whose
// neighbourhood takes the interior path) and, for 4 and 6 taps, weights(p, i, w) (the weights of a
// position and its integer part). Two taps are the three interpolations of the linear kind.
//
// The group row: groups of points through one vector body when at least one lane is inside and on
// the interior path (the others take the lanes of one that is, for the reads, and then go one by one
// through the point loop), groups with none and the tail through the point loop. The body runs for 8u
// pixels of every layout and one-element 16u, 16s and 32f pixels, when byte offsets from the source origin
// fit 31 bits; one-element 64f rows of four taps take tapGroupRow64 instead (see Group64). A plain and
// a smooth row take interior points alike, so both run it.
template <class K, bool Smooth, class P>
void tapGroupRow(const void* src, int32_t step, void* dstRow, const void* xRow, const void* yRow, int32_t width,
                 const Bounds& b) {
  uint8_t* dst = static_cast<uint8_t*>(dstRow);
  const uint8_t* xm = static_cast<const uint8_t*>(xRow);
  const uint8_t* ym = static_cast<const uint8_t*>(yRow);
  using T = typename K::T;
  constexpr int L = K::L, E = elemsOf(L), N = P::kN;
  constexpr intptr_t kPix = E * sizeof(T);
  int32_t j = 0;
  if constexpr (sizeof(typename K::M) == 8 && L == kC1 && N == 4) {
    if constexpr (kGroup64N == 4 || (kGroup64TwoLanes && P::kTwoLanes64)) {
      j = tapGroupRow64<K, Smooth, P>(src, step, dst, xm, ym, width, b);
    } else if constexpr (kGroup64TwoLanes) {
      // The policy's runs of groups compiled in a source of their own (P::groups64, returning the points
      // done), each group that ends a run through the point loop.
      while (j < width) {
        j += P::groups64(src, step, dst + static_cast<intptr_t>(j) * 8, xm + static_cast<intptr_t>(j) * 8,
                         ym + static_cast<intptr_t>(j) * 8, width - j, b, Smooth);
        const int32_t end = width - j < kGroup64N ? width : j + kGroup64N;
        clipRow<K, Smooth>(src, step, dst + static_cast<intptr_t>(j) * 8, xm + static_cast<intptr_t>(j) * 8,
                           ym + static_cast<intptr_t>(j) * 8, end - j, b);
        j = end;
      }
    }
  }
  if constexpr (kGroupBodies && sizeof(typename K::M) == 4 && (sizeof(T) == 1 || L == kC1)) {
    using VF = GroupF;
    using VI = GroupI;
    constexpr int kN = kGroupN;
    if (offsetsFit31(b, step, kPix)) {
      const Limits<float> l(b);
      const VF x0 = simd::splat<VF>(l.x0), x1 = simd::splat<VF>(l.x1), y0 = simd::splat<VF>(l.y0),
               y1 = simd::splat<VF>(l.y1);
      const VI stepV = simd::splat<VI>(step), back = simd::splat<VI>(N > 2 ? N / 2 - 1 : 0);
      const P p(b);
      for (; j + kN <= width; j += kN) {
        const uint8_t* xj = xm + static_cast<intptr_t>(j) * 4;
        const uint8_t* yj = ym + static_cast<intptr_t>(j) * 4;
        uint8_t* d = dst + static_cast<intptr_t>(j) * kPix;
        VF x = simd::load<VF>(xj), y = simd::load<VF>(yj);
        VI ix = p.ipart(x, 0), iy = p.ipart(y, 1);
        const VI ok = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1)) & p.ok(ix, iy);
        const uint32_t bits = simd::signBits(ok);
        if (bits == 0) {
          clipRow<K, Smooth>(src, step, d, xj, yj, kN, b);
          continue;
        }
        if (bits != kAllLanes) {
          // The other lanes compute on a good lane's point, so every read stays inside the image.
          const int g = __builtin_ctz(bits);
          x = simd::select(ok, x, simd::splat<VF>(x[g])), y = simd::select(ok, y, simd::splat<VF>(y[g]));
          ix = simd::select(ok, ix, simd::splat<VI>(ix[g])), iy = simd::select(ok, iy, simd::splat<VI>(iy[g]));
        }
        VF v[4];
        if constexpr (N == 2) {
          // Three interpolations: top and bottom along x, then along y, each as written.
          const VF fx = x - simd::toFloat(ix), fy = y - simd::toFloat(iy);
          const VI top = iy * stepV;
          VF a[4], bb[4], cc[4], dd[4];
          tapPair<T, L>(src, top, ix, a, bb);
          tapPair<T, L>(src, top + stepV, ix, cc, dd);
          for (int c = 0; c < chansOf(L); ++c) {
            const VF t = a[c] + fx * (bb[c] - a[c]), u = cc[c] + fx * (dd[c] - cc[c]);
            v[c] = t + fy * (u - t);
          }
        } else {
          VF wx[N], wy[N];
          p.weights(x, ix, wx);
          p.weights(y, iy, wy);
          if constexpr (sizeof(T) == 1) tapSumGroup8u<N, L>(src, ix - back, iy - back, stepV, wx, wy, v);
          else v[0] = tapSumGroup1<T, N>(src, ix - back, iy - back, stepV, wx, wy);
        }
        storeLanes<T, L>(d, v, bits);
        // Lanes outside or on the border path, one by one.
        for (uint32_t rest = ~bits & kAllLanes; rest != 0; rest &= rest - 1) {
          const int k = __builtin_ctz(rest);
          clipRow<K, Smooth>(src, step, d + k * kPix, xj + 4 * k, yj + 4 * k, 1, b);
        }
      }
    }
  }
  constexpr intptr_t kMapBytes = sizeof(typename K::M);
  if (j < width)
    clipRow<K, Smooth>(src, step, dst + static_cast<intptr_t>(j) * kPix, xm + static_cast<intptr_t>(j) * kMapBytes,
                       ym + static_cast<intptr_t>(j) * kMapBytes, width - j, b);
}

// The interior path of the Catmull-Rom (N = 4) and Lanczos (N = 6) groups: i = trunc(p + 1e-7) in float,
// the N × N neighbourhood from i − (N / 2 − 1) inside the image (N / 2 − 1 <= i <= last − N / 2), the
// weights W::weights(f, w) of the fraction f = p − i.
template <int N, class W>
struct InteriorTaps {
  using VF = GroupF;
  using VI = GroupI;
  static constexpr int kN = N;
  // The two-lane 64f groups of Catmull-Rom (N = 4) are not inlined into the rows: its source's other rows
  // compile otherwise with the groups' code beside them (the compiler's inlining across the file moves),
  // and their points then pass on other NaNs where two NaN taps meet (the 32f three- and four-channel
  // smooth rows among them). W::groups64 runs them from a source of their own.
  static constexpr bool kTwoLanes64 = false;
  // Whether the two-lane 64f groups ask for the lines ahead (TapLinesAhead).
  static constexpr bool kLinesAhead = false;
  VI xHi, yHi;
  explicit InteriorTaps(const Bounds& b)
      : xHi(simd::splat<VI>(b.xLast - N / 2)), yHi(simd::splat<VI>(b.yLast - N / 2)) {}
  static VI ipart(VF p, int) { return simd::truncToInt32(p + simd::splat<VF>(1e-7f)); }
  VI ok(VI ix, VI iy) const {
    const VI lo = simd::splat<VI>(N / 2 - 1);
    return (ix >= lo) & (ix <= xHi) & (iy >= lo) & (iy <= yHi);
  }
  static void weights(VF p, VI i, VF (&w)[N]) { W::weights(p - simd::toFloat(i), w); }
  // A 64f point (inside the rectangle): i = trunc(p + 1e-7) in double, whether the neighbourhood is
  // interior, the first taps and the fractions p − i.
  static bool point64(double x, double y, const Bounds& b, int32_t& i0, int32_t& j0, double& fx, double& fy) {
    const int32_t ix = static_cast<int32_t>(x + 1e-7), iy = static_cast<int32_t>(y + 1e-7);
    if (!(ix >= N / 2 - 1 && ix <= b.xLast - N / 2 && iy >= N / 2 - 1 && iy <= b.yLast - N / 2)) return false;
    i0 = ix - (N / 2 - 1), j0 = iy - (N / 2 - 1);
    fx = x - static_cast<double>(ix), fy = y - static_cast<double>(iy);
    return true;
  }
  static void weights64(Group64 f, Group64 (&w)[N]) { W::weights64(f, w); }
  static int32_t groups64(const void* src, int32_t step, uint8_t* dst, const uint8_t* xm, const uint8_t* ym,
                          int32_t width, const Bounds& b, bool smooth) {
    return W::groups64(src, step, dst, xm, ym, width, b, smooth);
  }
};

// The frame of the policies whose every accepted point takes the group (the Lagrange cubic and the linear
// rows): one bound per axis (0: x, 1: y) and, for ok, all lanes or none as the image allows.
struct AllLanesTaps {
  using VF = GroupF;
  using VI = GroupI;
  static constexpr bool kLinesAhead = false;
  VI bound[2], all;
  AllLanesTaps(int32_t bx, int32_t by, bool usable)
      : bound{simd::splat<VI>(bx), simd::splat<VI>(by)}, all(simd::splat<VI>(usable ? -1 : 0)) {}
  VI ok(VI, VI) const { return all; }
};

// The whole destination by tapGroupRow, one row at a time.
template <class K, bool Smooth, class P>
void tapGroupImage(WYQ_REMAP_ARGS) {
  if (dstWidth < 1) return;
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  for (int32_t i = 0; i < dstHeight; ++i)
    tapGroupRow<K, Smooth, P>(pSrc, srcStep, rowAt(static_cast<uint8_t*>(pDst), dstStep, i),
                              rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, i),
                              rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, i), dstWidth, b);
}

// The per-row driver of a kind: one row call per destination row. Where the source's rows up to the last
// one a point may read reach half the largest cache (image.h, kFetchAheadRule), each point first fetches
// the source of the point 32 further on (clipRow): 32f four-channel linear rows, a rotation of a 1080p
// source, 2.2-2.4 times as fast in the AVX2 and SSE4.2 builds (8 and 16 points ahead 1.4 and 1.8); at
// 640 x 480, where the rule fetches nothing, the fetches had cost 4-8 %.
template <class K, bool Smooth>
void rowDriver(WYQ_REMAP_ARGS) {
  const Bounds b{xMin, yMin, xMax, yMax, xLast, yLast};
  if (dstWidth < 1) return;
  auto rows = [&](auto ahead) {
    for (int32_t i = 0; i < dstHeight; ++i)
      clipRow<K, Smooth, decltype(ahead)::value>(pSrc, srcStep, rowAt(static_cast<uint8_t*>(pDst), dstStep, i),
                                                 rowAt(static_cast<const uint8_t*>(pxMap), xMapStep, i),
                                                 rowAt(static_cast<const uint8_t*>(pyMap), yMapStep, i), dstWidth, b);
  };
  const uint64_t srcBytes = (static_cast<uint64_t>(yMax) + 2) * static_cast<uint64_t>(srcStep);
  if (streams(Stream::Decide, kFetchAheadRule, srcBytes, 0)) rows(std::integral_constant<int32_t, 32>{});
  else rows(std::integral_constant<int32_t, 0>{});
}

// The whole-image functions of the dispatch tables, by element type T and layout L. Plain nearest takes the
// storage type (uint8_t, uint16_t, uint32_t, double), so 16u and 16s share one body.
template <class S, int L>
void ownpi_Remap_NN(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_RemapS_NN(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_Remap_L(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_RemapS_L(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_Remap_C(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_RemapS_C(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_Remap_CR(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_RemapS_CR(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_Remap_L3(WYQ_REMAP_ARGS);
template <class T, int L>
void ownpi_RemapS_L3(WYQ_REMAP_ARGS);
// The plain one-element 64f Lanczos-3 function of the 64-bit builds with four double lanes
// (kLanczos64Groups), which the table takes in place of ownpi_Remap_L3<double, kC1> there.
constexpr bool kLanczos64Groups = simd::Lanes<simd::VD>::kN == 4 && sizeof(void*) == 8;
void ownpi_Remap_L3_64f_C1(WYQ_REMAP_ARGS);
// The one-element 64f Lagrange cubic functions of the two-lane builds (kGroup64TwoLanes; lagrange_64f.cpp),
// whose groups ask for the lines ahead: the tables take them in place of ownpi_Remap_C<double, kC1> and
// ownpi_RemapS_C<double, kC1> there.
void ownpi_Remap_C_64f_C1(WYQ_REMAP_ARGS);
void ownpi_RemapS_C_64f_C1(WYQ_REMAP_ARGS);
// The plain linear function of 32f four-channel pixels of the SSE4.1 64-bit build (kLinear32fC4Pixels: a
// pixel a register), which the table takes in place of ownpi_Remap_L<float, kC4> there.
constexpr bool kLinear32fC4Pixels = kGroup64TwoLanes;
void ownpi_Remap_L_32f_C4(WYQ_REMAP_ARGS);

// Planar nearest (three or four planes sharing one step): complete kernels that no entry calls.
template <class S, int Planes>
void ownpi_Remap_NN_P(const S* const pSrc[], int32_t srcStep, S* const pDst[], int32_t dstStep, const float* pxMap,
                      int32_t xMapStep, const float* pyMap, int32_t yMapStep, int32_t dstWidth, int32_t dstHeight,
                      int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t xLast, int32_t yLast);

// ---- row kernels (row-kernel convention: source origin, step, destination row, map rows, width, bounds) --

#define WYQ_REMAP_ROW_ARGS(T, M)                                                                       \
  const T *pSrc, int32_t srcStep, T *pDst, const M *pxMap, const M *pyMap, int32_t width, int32_t xMin, \
      int32_t yMin, int32_t xMax, int32_t yMax, int32_t xLast, int32_t yLast

// Linear rows shared with the bilinear warps: 8u in 14-bit fixed point, 16u and 32f as a sum of weighted
// samples (L is the layout).
template <class T, int L>
void ownpi_dInterVectorClip_L(WYQ_REMAP_ROW_ARGS(T, float));
// The bilinear warps' plain 8u linear rows (C1, C3, C4): every point, the pair columns and rows kept in the
// image as warp::ownpi_dInterVector_L does, with its bits.
template <int L>
void ownpi_dInterVectorPlain_L8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, const float* xs,
                                 const float* ys, int32_t width, int32_t xLast, int32_t yLast);
// Linear rows by three interpolations (16s and 64f plain, every smooth row).
template <class T, int L, bool Smooth>
void ownpi_dInterVectorClipLerp(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
// 8u cubic rows in fixed point through the Lagrange table.
template <int L>
void ownpi_dInterVectorClip_C_8u(WYQ_REMAP_ROW_ARGS(uint8_t, float));
// The one 32f cubic row of every layout: pixelElems elements per pixel, channels computed from element 0.
int32_t ownpi_dInterVectorClip_C_32f_C(WYQ_REMAP_ROW_ARGS(float, float), int32_t pixelElems, int32_t channels);
// Cubic rows with the Lagrange polynomials (16u, 16s, 64f plain; every smooth row). The 16u ones also
// serve the warps, whose bounds reach one pixel beyond the sampled region.
template <class T, int L, bool Smooth>
void ownpi_dInterVectorClipLagrange(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
// Catmull-Rom and Lanczos-3 rows (64f Lanczos runs through the whole-image functions only).
template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_CR(WYQ_REMAP_ROW_ARGS(T, MapOf<T>));
template <class T, int L, bool Smooth>
void ownpi_dInterVectorClip_L3(WYQ_REMAP_ROW_ARGS(T, float));

// ---- point functions -------------------------------------------------------------------------------------

// Four clamped positions i − 1 … i + 2 around i = trunc(x + 1e-7), each within 0 … n − 1.
void setIndexCR(double x, int32_t n, int32_t out[4]);
// Six clamped positions i − 2 … i + 3 around i = trunc(x + 1e-7), each within 0 … n − 1.
void setIndexL3(double x, int32_t n, int32_t out[6]);

// Catmull-Rom over a 4x4 neighbourhood given by clamped index lists (xOffsets[1..3] pixel offsets from
// tap 0; ySteps[1..3] successive row steps, ySteps[0] the whole span), weights in double; A is float for
// 8u … 32f and double for 64f.
template <class T>
void ownpi_dInterPoint_CR_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> fx, MapOf<T> fy, const int32_t xOffsets[4], const int32_t ySteps[4]);
// Lanczos-3 over a 6x6 neighbourhood given by clamped index lists; u and v are the distances of the first
// column and row tap from the point.
template <class T>
void ownpi_dInterPoint_L3_PixelB(const T* pTap0, int32_t srcStep, int32_t pixelElems, T* pDst, int32_t channels,
                                 MapOf<T> u, MapOf<T> v, const int32_t xOffsets[6], const int32_t ySteps[6]);
// The same read directly from the pixel at the first tap column and row (64f).
void ownpi_dInterPoint_L3_Pixel_64f(const double* src, int32_t srcStep, int32_t pixelElems, double* dst,
                                    int32_t channels, double u, double v);

// The 8u cubic weight pairs: T[k] = {16384·l0(k/512), 16384·l1(k/512)} rounded, k = 0 … 1536.
extern const int16_t tblCubicQ14[1537][2];

}  // namespace remap
}  // namespace image
WYQ_NS_END

#endif
