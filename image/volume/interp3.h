// Point rules of the volume remap and affine warp, once for both layouts: the closed inside test, nearest,
// trilinear and the four table cubics, over an addressing (plane pointers, or one block with signed steps),
// an element type (8u, 16u, 32f) and a position precision (float for the remap's maps, double for the warp's
// running points).
//
// Rules. Inside: xMin <= x <= xMax (y, z alike) in the position precision; a NaN never is. Nearest: the
// nearest voxel, halves to even, whatever the rounding mode (a position). Trilinear: base trunc(x), lowered
// by one on the upper bound (fraction 1), blended x, then y, then z in single precision, the integer result in
// the caller's mode; a box one voxel thick at index 0 takes that voxel without reading index −1. Cubic:
// weights T[j] + (p − j)·(T[j + 1] − T[j]) at p = 100·min(|t − f|, 2) for the taps t = −1 … 2; taps 0, 0, 1, 2
// at i <= 0 (index 0 of the volume, not of the box), i − 1, i, i + 1, i + 1 at the box's last index − 1,
// i − 1, i, i, i at or past it. Interior (every axis unclamped): pairwise sums, planes (P0 + P2) + (P1 + P3),
// the integer result in the caller's mode, saturated; edge: sums in tap order, integers + 0.5000001 in
// double, truncated and clamped. 32f stores the sum on both paths.
//
// The callers keep every tap inside the source volume: trilinear runs on volumes of at least 2 voxels per
// axis, cubic on at least 4.
#ifndef WYQ_IMAGE_VOLUME_INTERP3_H
#define WYQ_IMAGE_VOLUME_INTERP3_H

#include <stdint.h>

#include <type_traits>

#include "image/image.h"
#include "image/volume/cubic_tables.h"
#include "simd/gather_run.h"
#include "simd/nearest_even.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace interp {

template <class T>
inline T load(const uint8_t* p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void store(uint8_t* p, T v) {
  __builtin_memcpy(p, &v, sizeof v);
}

// The byte distance between source rows: the caller's byte step cut down to a whole number of elements.
template <class T>
inline intptr_t rowBytesOf(int32_t srcStep) {
  constexpr int shift = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : 2;
  return static_cast<intptr_t>(srcStep >> shift) * static_cast<intptr_t>(sizeof(T));
}

// The source row step an entry gives the volume path: cut to whole elements toward zero (rowBytesOf then
// keeps it); a source one plane deep goes to the two-dimensional functions, which take it as given.
template <class T>
inline int32_t volumeRowStep(Size3D v, int32_t srcStep) {
  return v.depth != 1 ? cutToElements<T>(srcStep) : srcStep;
}

// Plane pointers: voxel (x, y, z) is element x of row y of planes[z].
template <class T>
struct PlaneSrc {
  const T* const* planes;
  intptr_t rowBytes;
  const uint8_t* at(int32_t x, int32_t y, int32_t z) const {
    return reinterpret_cast<const uint8_t*>(planes[z]) + y * rowBytes + static_cast<intptr_t>(x) * sizeof(T);
  }
};
// One block: voxel (x, y, z) at base + z·planeBytes + y·rowBytes + x·sizeof(T).
template <class T>
struct BlockSrc {
  const uint8_t* base;
  intptr_t planeBytes, rowBytes;
  const uint8_t* at(int32_t x, int32_t y, int32_t z) const {
    return base + z * planeBytes + y * rowBytes + static_cast<intptr_t>(x) * sizeof(T);
  }
};

struct Box {
  int32_t xMin, xMax, yMin, yMax, zMin, zMax;
};

template <class P>
struct Bounds {
  P x0, x1, y0, y1, z0, z1;
  explicit Bounds(const Box& b)
      : x0(static_cast<P>(b.xMin)), x1(static_cast<P>(b.xMax)), y0(static_cast<P>(b.yMin)),
        y1(static_cast<P>(b.yMax)), z0(static_cast<P>(b.zMin)), z1(static_cast<P>(b.zMax)) {}
  bool inside(P x, P y, P z) const {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
  }
};

// Kinds: 0 nearest, 1 trilinear, 2 … 5 the cubics of tblC0 … tblC3.
template <int Kind>
inline const float* tableOf() {
  return Kind == 2 ? tblC0 : Kind == 3 ? tblC1 : Kind == 4 ? tblC2 : tblC3;
}

// Integer part (truncation) and single-precision fraction of a position: the remap subtracts in float, the
// warp subtracts the float of the double position and the float of its integer part.
template <class P>
inline float fractionOf(P x, int32_t i) {
  if constexpr (std::is_same<P, float>::value)
    return x - static_cast<float>(i);
  else
    return static_cast<float>(x) - static_cast<float>(i);
}

template <class T, class S, class P>
inline void nearestPoint(const S& s, P x, P y, P z, uint8_t* d) {
  __builtin_memcpy(d, s.at(simd::nearestEvenToInt32(x), simd::nearestEvenToInt32(y), simd::nearestEvenToInt32(z)),
                   sizeof(T));
}

template <class T, class S, class P>
inline void linearPoint(const S& s, const Box& b, P x, P y, P z, uint8_t* d) {
  int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y), iz = static_cast<int32_t>(z);
  if (ix == b.xMax) --ix;
  if (iy == b.yMax) --iy;
  if (iz == b.zMax) --iz;
  const float fx = fractionOf(x, ix), fy = fractionOf(y, iy), fz = fractionOf(z, iz);
  const float gx = 1.0f - fx, gy = 1.0f - fy, gz = 1.0f - fz;
  // Index −1 (a box one voxel thick at 0) carries weight 0: its neighbour at 0 is read in its place.
  const int32_t x0 = ix < 0 ? 0 : ix, y0 = iy < 0 ? 0 : iy, z0 = iz < 0 ? 0 : iz;
  const int32_t ys[2] = {y0, iy + 1}, zs[2] = {z0, iz + 1};
  float bz[2];
  for (int c = 0; c < 2; ++c) {
    float by[2];
    for (int r = 0; r < 2; ++r) {
      const float v0 = static_cast<float>(load<T>(s.at(x0, ys[r], zs[c])));
      const float v1 = static_cast<float>(load<T>(s.at(ix + 1, ys[r], zs[c])));
      by[r] = v0 * gx + v1 * fx;
    }
    bz[c] = by[0] * gy + by[1] * fy;
  }
  const float v = bz[0] * gz + bz[1] * fz;
  if constexpr (std::is_same<T, float>::value)
    store<T>(d, v);
  else
    store<T>(d, static_cast<T>(simd::toInt32(v)));
}

// Four float lanes: the cubics' taps of one axis, or of one row.
using Lane4 = simd::Vec<float, 16>;

// Weights of one axis from the fraction f, the four taps in the lanes of one register: tap k at distance
// |−f + (k − 1)| held to 2, table index trunc(100·d) (0 … 200; the table holds entry 201).
inline void cubicWeights(const float* tbl, float f, float w[4]) {
  using Int4 = simd::Vec<int32_t, 16>;
  const Lane4 offs = {-1.0f, 0.0f, 1.0f, 2.0f}, two = simd::splat<Lane4>(2.0f);
  Lane4 dd = -f + offs;
  dd = simd::select(dd < Lane4{}, -dd, dd);
  dd = simd::select(dd > two, two, dd);
  const Lane4 p = 100.0f * dd;
  const Int4 j = simd::truncToInt32(p);
  const Lane4 t0 = {tbl[j[0]], tbl[j[1]], tbl[j[2]], tbl[j[3]]};
  const Lane4 t1 = {tbl[j[0] + 1], tbl[j[1] + 1], tbl[j[2] + 1], tbl[j[3] + 1]};
  simd::store(w, t0 + (p - simd::toFloat(j)) * (t1 - t0));
}

// The interior sum in four-lane registers: one register per tap row (its four taps), per plane (its four
// row sums) and for the planes. Lane k of a weight register is w[k]; every product and pairwise sum is the
// scalar one, so the bits are those of the point loop. hsum4 gives lane q = (q0 + q1) + (q2 + q3) of its
// q-th argument.
inline Lane4 hsum4(Lane4 a, Lane4 b, Lane4 c, Lane4 d) {
  const Lane4 ab = __builtin_shufflevector(a, b, 0, 2, 4, 6) + __builtin_shufflevector(a, b, 1, 3, 5, 7);
  const Lane4 cd = __builtin_shufflevector(c, d, 0, 2, 4, 6) + __builtin_shufflevector(c, d, 1, 3, 5, 7);
  return __builtin_shufflevector(ab, cd, 0, 2, 4, 6) + __builtin_shufflevector(ab, cd, 1, 3, 5, 7);
}
// The four consecutive elements at p as floats (exact for 8u and 16u).
template <class T>
inline Lane4 taps4(const uint8_t* p) {
  if constexpr (std::is_same<T, float>::value) {
    return simd::load<Lane4>(p);
  } else {
    T e[4];
    __builtin_memcpy(e, p, sizeof e);
    const simd::Vec<int32_t, 16> i = {e[0], e[1], e[2], e[3]};
    return __builtin_convertvector(i, Lane4);
  }
}
template <class T, class S>
inline float cubicInterior(const S& s, int32_t ix, const int32_t ty[4], const int32_t tz[4], const float wx[4],
                           const float wy[4], const float wz[4]) {
  const Lane4 vx = {wx[0], wx[1], wx[2], wx[3]}, vy = {wy[0], wy[1], wy[2], wy[3]};
  Lane4 pl[4];
  for (int c = 0; c < 4; ++c) {
    Lane4 r[4];
    for (int q = 0; q < 4; ++q) r[q] = taps4<T>(s.at(ix - 1, ty[q], tz[c])) * vx;
    pl[c] = hsum4(r[0], r[1], r[2], r[3]) * vy;
  }
  const Lane4 pz = hsum4(pl[0], pl[1], pl[2], pl[3]);
  return (pz[0] * wz[0] + pz[2] * wz[2]) + (pz[1] * wz[1] + pz[3] * wz[3]);
}

// Taps of one axis; true when unclamped.
inline bool cubicTaps(int32_t i, int32_t m, int32_t t[4]) {
  if (i <= 0) {
    t[0] = 0, t[1] = 0, t[2] = 1, t[3] = 2;
    return false;
  }
  if (i == m - 1) {
    t[0] = i - 1, t[1] = i, t[2] = i + 1, t[3] = i + 1;
    return false;
  }
  if (i >= m) {
    t[0] = i - 1, t[1] = i, t[2] = i, t[3] = i;
    return false;
  }
  t[0] = i - 1, t[1] = i, t[2] = i + 1, t[3] = i + 2;
  return true;
}

template <class T>
constexpr double kMaxOf = std::is_same<T, uint8_t>::value ? 255.0 : 65535.0;

// The edge path's integer result: the sum widened, 0.5000001 added, truncated and clamped.
template <class T>
inline T edgeInteger(float sum) {
  const double t = static_cast<double>(sum) + 0.5000001;
  // Compared before the conversion, so no out-of-range value reaches it; truncation toward zero.
  const int32_t v = t <= 0.0 ? 0 : t >= kMaxOf<T> + 1.0 ? static_cast<int32_t>(kMaxOf<T>) : static_cast<int32_t>(t);
  return static_cast<T>(v > kMaxOf<T> ? kMaxOf<T> : v);
}

template <class T, int Kind, class S, class P>
inline void cubicPoint(const S& s, const Box& b, P x, P y, P z, uint8_t* d) {
  const float* tbl = tableOf<Kind>();
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y), iz = static_cast<int32_t>(z);
  float wx[4], wy[4], wz[4];
  cubicWeights(tbl, fractionOf(x, ix), wx);
  cubicWeights(tbl, fractionOf(y, iy), wy);
  cubicWeights(tbl, fractionOf(z, iz), wz);
  int32_t tx[4], ty[4], tz[4];
  const bool inner = cubicTaps(ix, b.xMax, tx) & cubicTaps(iy, b.yMax, ty) & cubicTaps(iz, b.zMax, tz);
  float sum = 0.0f;  // every path below assigns it before use
  if (inner) {
    // Rows (e0·wx0 + e1·wx1) + (e2·wx2 + e3·wx3), planes likewise over the rows, then
    // (P0·wz0 + P2·wz2) + (P1·wz1 + P3·wz3).
    sum = cubicInterior<T>(s, ix, ty, tz, wx, wy, wz);
    if constexpr (std::is_same<T, float>::value) {
      store<T>(d, sum);
    } else {
      const float lo = 0.0f, hi = static_cast<float>(kMaxOf<T>);
      const float v = sum < lo ? lo : sum > hi ? hi : sum;
      store<T>(d, static_cast<T>(simd::toInt32(v)));
    }
    return;
  }
  for (int c = 0; c < 4; ++c) {
    float pc = 0;
    for (int q = 0; q < 4; ++q) {
      float r = 0;
      for (int k = 0; k < 4; ++k) {
        const float term = static_cast<float>(load<T>(s.at(tx[k], ty[q], tz[c]))) * wx[k];
        r = k == 0 ? term : r + term;
      }
      const float term = r * wy[q];
      pc = q == 0 ? term : pc + term;
    }
    const float term = pc * wz[c];
    sum = c == 0 ? term : sum + term;
  }
  if constexpr (std::is_same<T, float>::value)
    store<T>(d, sum);
  else
    store<T>(d, edgeInteger<T>(sum));
}

// The cubics' weights of a register of points along one axis, lane j from the fraction in lane j of f:
// cubicWeights' operations, tap by tap (w[k] the weights of tap k). Entries j and j + 1 of each lane's
// index come as one 8-byte load (the gather instruction, two a lane, measured about 15 cycles each).
template <class VF>
WYQ_SIMD_INLINE void cubicWeightLanes(const float* tbl, VF f, VF w[4]) {
  constexpr int V = simd::Lanes<VF>::kN;
  using H = simd::Vec<float, 16>;
  const VF nf = -f, two = simd::splat<VF>(2.0f), hundred = simd::splat<VF>(100.0f);
  for (int k = 0; k < 4; ++k) {
    VF dd = nf + simd::splat<VF>(static_cast<float>(k - 1));
    dd = simd::select(dd < VF{}, -dd, dd);
    dd = simd::select(dd > two, two, dd);
    const VF p = hundred * dd;
    const auto j = simd::truncToInt32(p);
    alignas(32) int32_t jj[V];
    simd::store(jj, j);
    // [entry j, entry j + 1] of lanes a and b.
    auto pairs = [&](int a, int b) {
      const simd::Vec<double, 16> v = {load<double>(reinterpret_cast<const uint8_t*>(tbl + jj[a])),
                                       load<double>(reinterpret_cast<const uint8_t*>(tbl + jj[b]))};
      return reinterpret_cast<H>(v);
    };
    VF t0, t1;
    if constexpr (V == 8) {
      const VF y0 = __builtin_shufflevector(pairs(0, 1), pairs(4, 5), 0, 1, 2, 3, 4, 5, 6, 7);
      const VF y1 = __builtin_shufflevector(pairs(2, 3), pairs(6, 7), 0, 1, 2, 3, 4, 5, 6, 7);
      t0 = __builtin_shufflevector(y0, y1, 0, 2, 8, 10, 4, 6, 12, 14);
      t1 = __builtin_shufflevector(y0, y1, 1, 3, 9, 11, 5, 7, 13, 15);
    } else {
      const H x0 = pairs(0, 1), x1 = pairs(2, 3);
      t0 = __builtin_shufflevector(x0, x1, 0, 2, 4, 6);
      t1 = __builtin_shufflevector(x0, x1, 1, 3, 5, 7);
    }
    w[k] = t0 + (p - simd::toFloat(j)) * (t1 - t0);
  }
}

// The weights of the three axes of V points from their fractions f[axis][lane]: w[axis][tap].
template <int V>
WYQ_SIMD_INLINE void axisWeightLanes(const float* tbl, const float (&f)[3][V], simd::Vec<float, 4 * V> (&w)[3][4]) {
  for (int a = 0; a < 3; ++a) cubicWeightLanes(tbl, simd::load<simd::Vec<float, 4 * V>>(f[a]), w[a]);
}

// The four taps of a source row of each of V points, one register a point, turned to tap-major lanes: t[m]
// holds tap m of points 0 … V − 1.
template <int V>
WYQ_SIMD_INLINE void tapMajor(const Lane4 (&r)[V], simd::Vec<float, 4 * V> (&t)[4]) {
  if constexpr (V == 8) {
    // Points k and k + 4 in the halves of one register, then the 4 x 4 transpose within the halves.
    simd::Vec<float, 32> a[4];
    for (int k = 0; k < 4; ++k) a[k] = __builtin_shufflevector(r[k], r[k + 4], 0, 1, 2, 3, 4, 5, 6, 7);
    simd::transposeInHalves(a, t);
  } else {
    static_assert(V == 4, "four or eight points");
    for (int k = 0; k < 4; ++k) t[k] = r[k];
    simd::transposeLanes(t[0], t[1], t[2], t[3]);
  }
}

// Lane q of each 128-bit half: (q0 + q1) + (q2 + q3) of the q-th argument's half (hsum4 in each half).
template <class VF>
WYQ_SIMD_INLINE VF hsum4Halves(VF a, VF b, VF c, VF d) {
  if constexpr (sizeof(VF) == 16) {
    return hsum4(a, b, c, d);
  } else {
    const VF ab = __builtin_shufflevector(a, b, 0, 2, 8, 10, 4, 6, 12, 14) +
                  __builtin_shufflevector(a, b, 1, 3, 9, 11, 5, 7, 13, 15);
    const VF cd = __builtin_shufflevector(c, d, 0, 2, 8, 10, 4, 6, 12, 14) +
                  __builtin_shufflevector(c, d, 1, 3, 9, 11, 5, 7, 13, 15);
    return __builtin_shufflevector(ab, cd, 0, 2, 8, 10, 4, 6, 12, 14) +
           __builtin_shufflevector(ab, cd, 1, 3, 9, 11, 5, 7, 13, 15);
  }
}

// Interior cubic points a register at a time (eight with 32-byte integer registers, four otherwise): the
// fractions f[axis][lane] and bases of each point (every tap unclamped). Each lane takes cubicInterior's
// products and sums of its point, so every sum is the point's where it is not NaN (see cubicLanesRow): a
// source row's four taps are loaded per point (points k and k + 4 in the halves of one register), weighted
// by the point's x weights and summed pairwise across the register (hsum4Halves), which leaves each row sum
// in its point's lane; the rows and planes then go tap by tap. Returns the sums.
template <class T, int V, class S>
WYQ_SIMD_INLINE simd::Vec<float, 4 * V> cubicInteriorLanes(const S& s, const float* tbl, const float (&f)[3][V],
                                                            const int32_t (&ix)[V], const int32_t (&iy)[V],
                                                            const int32_t (&iz)[V]) {
  using VF = simd::Vec<float, 4 * V>;
  VF w[3][4];
  axisWeightLanes(tbl, f, w);
  const VF(&wy)[4] = w[1], (&wz)[4] = w[2];
  // The x weights point-major, laid out as the taps below: wp[k] holds those of points k and k + 4.
  VF wp[4];
  if constexpr (V == 8) {
    simd::transposeInHalves(w[0], wp);
  } else {
    static_assert(V == 4, "four or eight points");
    for (int k = 0; k < 4; ++k) wp[k] = w[0][k];
    simd::transposeLanes(wp[0], wp[1], wp[2], wp[3]);
  }
  VF pl[4];
  for (int c = 0; c < 4; ++c) {
    // Each point's first tap row in plane c; the others follow a row step apart in both layouts.
    const uint8_t* p0[V];
    for (int k = 0; k < V; ++k) p0[k] = s.at(ix[k] - 1, iy[k] - 1, iz[k] - 1 + c);
    VF rs[4];
    for (int q = 0; q < 4; ++q) {
      VF a[4];
      for (int k = 0; k < 4; ++k) {
        if constexpr (V == 8)
          a[k] = __builtin_shufflevector(taps4<T>(p0[k] + q * s.rowBytes), taps4<T>(p0[k + 4] + q * s.rowBytes), 0,
                                         1, 2, 3, 4, 5, 6, 7);
        else
          a[k] = taps4<T>(p0[k] + q * s.rowBytes);
      }
      rs[q] = hsum4Halves(a[0] * wp[0], a[1] * wp[1], a[2] * wp[2], a[3] * wp[3]);
    }
    pl[c] = (rs[0] * wy[0] + rs[1] * wy[1]) + (rs[2] * wy[2] + rs[3] * wy[3]);
  }
  return (pl[0] * wz[0] + pl[2] * wz[2]) + (pl[1] * wz[1] + pl[3] * wz[3]);
}

// Edge cubic points (a tap clamped on some axis) a register at a time: the fractions f[axis][lane] and the
// taps t[lane][axis][k] of cubicTaps. Each lane takes cubicPoint's edge products and sums of its point, every
// level in tap order; a row's four taps are one load where they are consecutive (x unclamped), four
// otherwise. Returns the sums.
template <class T, int V, class S>
WYQ_SIMD_INLINE simd::Vec<float, 4 * V> cubicEdgeLanes(const S& s, const float* tbl, const float (&f)[3][V],
                                                        const int32_t (&t)[V][3][4]) {
  using VF = simd::Vec<float, 4 * V>;
  VF w[3][4];
  axisWeightLanes(tbl, f, w);
  const VF(&wx)[4] = w[0], (&wy)[4] = w[1], (&wz)[4] = w[2];
  VF pl[4];
  for (int c = 0; c < 4; ++c) {
    VF rs[4];
    for (int q = 0; q < 4; ++q) {
      Lane4 r[V];
      for (int k = 0; k < V; ++k) {
        const int32_t* tx = t[k][0];
        const uint8_t* row = s.at(0, t[k][1][q], t[k][2][c]);
        if (tx[3] - tx[0] == 3) {
          r[k] = taps4<T>(row + static_cast<intptr_t>(tx[0]) * sizeof(T));
        } else {
          r[k] = Lane4{static_cast<float>(load<T>(row + static_cast<intptr_t>(tx[0]) * sizeof(T))),
                       static_cast<float>(load<T>(row + static_cast<intptr_t>(tx[1]) * sizeof(T))),
                       static_cast<float>(load<T>(row + static_cast<intptr_t>(tx[2]) * sizeof(T))),
                       static_cast<float>(load<T>(row + static_cast<intptr_t>(tx[3]) * sizeof(T)))};
        }
      }
      VF e[4];
      tapMajor(r, e);
      rs[q] = ((e[0] * wx[0] + e[1] * wx[1]) + e[2] * wx[2]) + e[3] * wx[3];
    }
    pl[c] = ((rs[0] * wy[0] + rs[1] * wy[1]) + rs[2] * wy[2]) + rs[3] * wy[3];
  }
  return ((pl[0] * wz[0] + pl[1] * wz[1]) + pl[2] * wz[2]) + pl[3] * wz[3];
}

// The bytes [lo, hi) of a block whose corner is at base: n0 steps of s0 and n1 of s1 from it (either step
// signed), bytes a row; and the hull of two such spans.
struct Span {
  int64_t lo, hi;
};
inline Span spanOf(const void* base, int64_t s0, int32_t n0, int64_t s1, int32_t n1, int64_t bytes) {
  const int64_t b = static_cast<int64_t>(reinterpret_cast<uintptr_t>(base)), a = s0 * (n0 - 1), c = s1 * (n1 - 1);
  return {b + (a < 0 ? a : 0) + (c < 0 ? c : 0), b + (a > 0 ? a : 0) + (c > 0 ? c : 0) + bytes};
}
inline void join(Span& h, Span x) { h = {x.lo < h.lo ? x.lo : h.lo, x.hi > h.hi ? x.hi : h.hi}; }
// Whether the cubic rows may take their points out of order (cubicLanesRow): every exception masked, and
// the destination's bytes apart from those of each span read.
template <int N>
inline bool lanesAllowed(Span dst, const Span (&read)[N]) {
  bool apart = (_mm_getcsr() & 0x1F80u) == 0x1F80u;
  for (const Span& r : read) apart = apart && (r.hi <= dst.lo || dst.hi <= r.lo);
  return apart;
}

// A cubic row (the points and results of warpRow or remapRow) with its points gathered into registers of V
// as they come, the interior points in one group and those with a clamped tap in another; the points of a
// group left short at the row's end go point by point. next(x, y, z) gives the point of each column
// first … last in turn. False as soon as a 32f result is NaN (the row then is unfinished): where two NaNs
// meet, which one survives depends on an operation's operand order, which the point loop's compiled code
// fixes; with no NaN result no NaN met any operation, and every result is the point loop's. For callers
// whose destination shares no byte with what the row reads and who run with every exception masked: the
// stores and the raised flags do not then depend on the order the points are taken in.
template <class T, int Kind, class P, class S, class Next>
WYQ_SIMD_INLINE bool cubicLanesRow(const S& s, const Box& b, uint8_t* dstRow, int32_t first, int32_t last,
                                   Next&& next) {
  constexpr int V = simd::kIntBytes / 4;
  constexpr bool kFloat = std::is_same<T, float>::value;
  using VF = simd::Vec<float, 4 * V>;
  const float* tbl = tableOf<Kind>();
  const Bounds<P> bb(b);
  // Per group (interior, edge): fractions, columns and positions; the interior points' bases, the edge
  // points' taps.
  alignas(32) float f[2][3][V];
  int32_t col[2][V], ix[V], iy[V], iz[V], taps[V][3][4];
  P pos[2][3][V];
  int n[2] = {0, 0};
  // The sums of group g at its columns; false at a NaN.
  const auto put = [&](int g, const VF& sum) {
    const int32_t* c = col[g];
    if constexpr (kFloat) {
      if (simd::signBits(sum != sum) != 0) return false;
      if (c[V - 1] - c[0] == V - 1) {
        simd::store(dstRow + static_cast<intptr_t>(c[0]) * sizeof(T), sum);
      } else {
        for (int k = 0; k < V; ++k) store<T>(dstRow + static_cast<intptr_t>(c[k]) * sizeof(T), sum[k]);
      }
    } else if (g == 0) {
      const VF lo = VF{}, hi = simd::splat<VF>(static_cast<float>(kMaxOf<T>));
      const auto v = simd::toInt32(simd::select(sum < lo, lo, simd::select(sum > hi, hi, sum)));
      for (int k = 0; k < V; ++k) store<T>(dstRow + static_cast<intptr_t>(c[k]) * sizeof(T), static_cast<T>(v[k]));
    } else {
      for (int k = 0; k < V; ++k) store<T>(dstRow + static_cast<intptr_t>(c[k]) * sizeof(T), edgeInteger<T>(sum[k]));
    }
    return true;
  };
  for (int32_t i = first; i <= last; ++i) {
    P x, y, z;
    next(x, y, z);
    if (!bb.inside(x, y, z)) continue;
    const int32_t jx = static_cast<int32_t>(x), jy = static_cast<int32_t>(y), jz = static_cast<int32_t>(z);
    // cubicTaps' unclamped range on every axis: 1 <= i <= last index - 2.
    const bool inner = jx > 0 && jx < b.xMax - 1 && jy > 0 && jy < b.yMax - 1 && jz > 0 && jz < b.zMax - 1;
    // Point k of group g.
    const auto take = [&](int g, int k) {
      f[g][0][k] = fractionOf(x, jx), f[g][1][k] = fractionOf(y, jy), f[g][2][k] = fractionOf(z, jz);
      col[g][k] = i, pos[g][0][k] = x, pos[g][1][k] = y, pos[g][2][k] = z;
    };
    if (inner) {
      take(0, n[0]);
      ix[n[0]] = jx, iy[n[0]] = jy, iz[n[0]] = jz;
      if (++n[0] < V) continue;
      n[0] = 0;
      if (!put(0, cubicInteriorLanes<T, V>(s, tbl, f[0], ix, iy, iz))) return false;
    } else {
      const int k = n[1];
      take(1, k);
      cubicTaps(jx, b.xMax, taps[k][0]), cubicTaps(jy, b.yMax, taps[k][1]), cubicTaps(jz, b.zMax, taps[k][2]);
      if (++n[1] < V) continue;
      n[1] = 0;
      if (!put(1, cubicEdgeLanes<T, V>(s, tbl, f[1], taps))) return false;
    }
  }
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < n[g]; ++k) {
      uint8_t* d = dstRow + static_cast<intptr_t>(col[g][k]) * sizeof(T);
      cubicPoint<T, Kind>(s, b, pos[g][0][k], pos[g][1][k], pos[g][2][k], d);
      if (kFloat && load<T>(d) != load<T>(d)) return false;
    }
  return true;
}

// The cubic warp row: columns first … last, the point advanced by one addition per axis and column.
template <class T, int Kind, class S>
bool cubicWarpRow(const S& s, const Box& b, uint8_t* dstRow, int32_t first, int32_t last, double x, double y,
                  double z, double dx, double dy, double dz) {
  return cubicLanesRow<T, Kind, double>(s, b, dstRow, first, last, [&](double& px, double& py, double& pz) {
    px = x, py = y, pz = z;
    x += dx, y += dy, z += dz;
  });
}

// The cubic remap row: positions from three float map rows.
template <class T, int Kind, class S>
bool cubicRemapRow(const S& s, const Box& b, uint8_t* dst, const uint8_t* xs, const uint8_t* ys, const uint8_t* zs,
                   int32_t width) {
  intptr_t o = 0;
  return cubicLanesRow<T, Kind, float>(s, b, dst, 0, width - 1, [&](float& x, float& y, float& z) {
    x = load<float>(xs + o), y = load<float>(ys + o), z = load<float>(zs + o);
    o += 4;
  });
}

// One accepted point by kind.
template <class T, int Kind, class S, class P>
inline void point(const S& s, const Box& b, P x, P y, P z, uint8_t* d) {
  if constexpr (Kind == 0)
    nearestPoint<T>(s, x, y, z, d);
  else if constexpr (Kind == 1)
    linearPoint<T>(s, b, x, y, z, d);
  else
    cubicPoint<T, Kind>(s, b, x, y, z, d);
}

// Nearest points of a remap row a register of positions at a time, the first i returned: the inside
// test and the nearest-even indices in lanes, then each inside lane's voxel copied. Outside lanes (NaN
// among them) are set to 0 before the rounding, so they raise no flag the point loop would not.
template <class T, class S>
inline int32_t nearestLanes(const S& s, const Bounds<float>& bb, uint8_t* dst, const uint8_t* xs, const uint8_t* ys,
                            const uint8_t* zs, int32_t width) {
  using VF = simd::Vec<float, simd::kIntBytes>;
  using VI = simd::Vec<int32_t, simd::kIntBytes>;
  constexpr int kN = simd::Lanes<VF>::kN;
  const VF x0 = simd::splat<VF>(bb.x0), x1 = simd::splat<VF>(bb.x1), y0 = simd::splat<VF>(bb.y0),
           y1 = simd::splat<VF>(bb.y1), z0 = simd::splat<VF>(bb.z0), z1 = simd::splat<VF>(bb.z1);
  int32_t i = 0;
  for (; i + kN <= width; i += kN) {
    const intptr_t o = 4 * static_cast<intptr_t>(i);
    const VF x = simd::load<VF>(xs + o), y = simd::load<VF>(ys + o), z = simd::load<VF>(zs + o);
    const VI in = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1) & (z >= z0) & (z <= z1));
    uint32_t bits = simd::signBits(in);
    if (bits == 0) continue;
    int32_t ix[kN], iy[kN], iz[kN];
    simd::store(ix, simd::nearestEvenToInt32(reinterpret_cast<VF>(reinterpret_cast<VI>(x) & in)));
    simd::store(iy, simd::nearestEvenToInt32(reinterpret_cast<VF>(reinterpret_cast<VI>(y) & in)));
    simd::store(iz, simd::nearestEvenToInt32(reinterpret_cast<VF>(reinterpret_cast<VI>(z) & in)));
    uint8_t* d = dst + static_cast<intptr_t>(i) * sizeof(T);
    for (; bits != 0; bits &= bits - 1) {
      const int k = __builtin_ctz(bits);
      __builtin_memcpy(d + k * sizeof(T), s.at(ix[k], iy[k], iz[k]), sizeof(T));
    }
  }
  return i;
}

// Trilinear points of a remap row a register of positions at a time, the first i returned: groups whose
// points are all inside take the bases, fractions and the seven blends in lanes (each lane the point
// loop's operations), the eight taps of a lane read by scalar loads; other groups go point by point.
template <class T, class S>
inline int32_t linearLanes(const S& s, const Box& b, const Bounds<float>& bb, uint8_t* dst, const uint8_t* xs,
                           const uint8_t* ys, const uint8_t* zs, int32_t width) {
  using VF = simd::Vec<float, simd::kIntBytes>;
  using VI = simd::Vec<int32_t, simd::kIntBytes>;
  constexpr int kN = simd::Lanes<VF>::kN;
  const VF x0 = simd::splat<VF>(bb.x0), x1 = simd::splat<VF>(bb.x1), y0 = simd::splat<VF>(bb.y0),
           y1 = simd::splat<VF>(bb.y1), z0 = simd::splat<VF>(bb.z0), z1 = simd::splat<VF>(bb.z1),
           one = simd::splat<VF>(1.0f);
  const VI xMax = simd::splat<VI>(b.xMax), yMax = simd::splat<VI>(b.yMax), zMax = simd::splat<VI>(b.zMax);
  int32_t i = 0;
  for (; i + kN <= width; i += kN) {
    const intptr_t o = 4 * static_cast<intptr_t>(i);
    const VF x = simd::load<VF>(xs + o), y = simd::load<VF>(ys + o), z = simd::load<VF>(zs + o);
    uint8_t* d = dst + static_cast<intptr_t>(i) * sizeof(T);
    const VI in = reinterpret_cast<VI>((x >= x0) & (x <= x1) & (y >= y0) & (y <= y1) & (z >= z0) & (z <= z1));
    const uint32_t bits = simd::signBits(in);
    if (bits != simd::allLanes(kN)) {
      for (int k = 0; k < kN; ++k)
        if (bits >> k & 1) linearPoint<T>(s, b, x[k], y[k], z[k], d + k * sizeof(T));
      continue;
    }
    // Bases trunc(p), one less on the upper bound (a true comparison lane is −1).
    VI ix = simd::truncToInt32(x), iy = simd::truncToInt32(y), iz = simd::truncToInt32(z);
    ix += reinterpret_cast<VI>(ix == xMax), iy += reinterpret_cast<VI>(iy == yMax), iz += reinterpret_cast<VI>(iz == zMax);
    const VF fx = x - simd::toFloat(ix), fy = y - simd::toFloat(iy), fz = z - simd::toFloat(iz);
    const VF gx = one - fx, gy = one - fy, gz = one - fz;
    // Index −1 (a box one voxel thick at 0) carries weight 0: its neighbour at 0 is read in its place.
    const VI lo = simd::maxOf(ix, VI{}), ro = simd::maxOf(iy, VI{}), po = simd::maxOf(iz, VI{});
    float e[8][kN];
    for (int k = 0; k < kN; ++k) {
      const int32_t ys2[2] = {ro[k], iy[k] + 1}, zs2[2] = {po[k], iz[k] + 1};
      for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) {
          e[4 * c + 2 * r][k] = static_cast<float>(load<T>(s.at(lo[k], ys2[r], zs2[c])));
          e[4 * c + 2 * r + 1][k] = static_cast<float>(load<T>(s.at(ix[k] + 1, ys2[r], zs2[c])));
        }
    }
    VF t[8];
    for (int q = 0; q < 8; ++q) t[q] = simd::load<VF>(e[q]);
    VF bz[2];
    for (int c = 0; c < 2; ++c) {
      const VF by0 = t[4 * c] * gx + t[4 * c + 1] * fx, by1 = t[4 * c + 2] * gx + t[4 * c + 3] * fx;
      bz[c] = by0 * gy + by1 * fy;
    }
    const VF v = bz[0] * gz + bz[1] * fz;
    if constexpr (std::is_same<T, float>::value) {
      simd::store(d, v);
    } else {
      const VI r = simd::toInt32(v);
      for (int k = 0; k < kN; ++k) store<T>(d + k * sizeof(T), static_cast<T>(r[k]));
    }
  }
  return i;
}

// The remap row: positions from three float map rows.
template <class T, int Kind, class S>
void remapRow(const S& s, const Box& b, uint8_t* dst, const uint8_t* xs, const uint8_t* ys, const uint8_t* zs,
              int32_t width) {
  const Bounds<float> bb(b);
  int32_t i = 0;
  if constexpr (Kind == 0) i = nearestLanes<T>(s, bb, dst, xs, ys, zs, width);
  if constexpr (Kind == 1) i = linearLanes<T>(s, b, bb, dst, xs, ys, zs, width);
  for (; i < width; ++i) {
    const float x = load<float>(xs + 4 * static_cast<intptr_t>(i));
    const float y = load<float>(ys + 4 * static_cast<intptr_t>(i));
    const float z = load<float>(zs + 4 * static_cast<intptr_t>(i));
    if (bb.inside(x, y, z)) point<T, Kind>(s, b, x, y, z, dst + static_cast<intptr_t>(i) * sizeof(T));
  }
}

// The warp row: columns first … last, the point advanced by one addition per axis and column.
template <class T, int Kind, class S>
void warpRow(const S& s, const Box& b, uint8_t* dstRow, int32_t first, int32_t last, double x, double y, double z,
             double dx, double dy, double dz) {
  const Bounds<double> bb(b);
  for (int32_t i = first; i <= last; ++i, x += dx, y += dy, z += dz)
    if (bb.inside(x, y, z)) point<T, Kind>(s, b, x, y, z, dstRow + static_cast<intptr_t>(i) * sizeof(T));
}

// Volume interpolation code (1, 2, 4 … 7) to kind (0 … 5).
inline int kindOf(int32_t code) { return code == 1 ? 0 : code == 2 ? 1 : code - 2; }

}  // namespace interp
}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
