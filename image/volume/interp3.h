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
  if constexpr (std::is_same<T, float>::value) {
    store<T>(d, sum);
  } else {
    const double t = static_cast<double>(sum) + 0.5000001;
    // Compared before the conversion, so no out-of-range value reaches it; truncation toward zero.
    const int32_t v = t <= 0.0 ? 0 : t >= kMaxOf<T> + 1.0 ? static_cast<int32_t>(kMaxOf<T>) : static_cast<int32_t>(t);
    store<T>(d, static_cast<T>(v > kMaxOf<T> ? kMaxOf<T> : v));
  }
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

// Interior cubic points a register at a time (eight with 32-byte integer registers, four otherwise): the
// fractions f[axis][lane] and bases of each point (every tap unclamped). Each lane takes cubicInterior's
// products and sums of its point, the taps of a source row loaded per point and turned to tap-major lanes,
// so every sum is the point's where it is not NaN (see cubicWarpRow). Returns the sums.
template <class T, int V, class S>
WYQ_SIMD_INLINE simd::Vec<float, 4 * V> cubicInteriorLanes(const S& s, const float* tbl, const float (&f)[3][V],
                                                            const int32_t (&ix)[V], const int32_t (&iy)[V],
                                                            const int32_t (&iz)[V]) {
  using VF = simd::Vec<float, 4 * V>;
  VF wx[4], wy[4], wz[4];
  cubicWeightLanes(tbl, simd::load<VF>(f[0]), wx);
  cubicWeightLanes(tbl, simd::load<VF>(f[1]), wy);
  cubicWeightLanes(tbl, simd::load<VF>(f[2]), wz);
  VF pl[4];
  for (int c = 0; c < 4; ++c) {
    // Each point's first tap row in plane c; the others follow a row step apart in both layouts.
    const uint8_t* p0[V];
    for (int k = 0; k < V; ++k) p0[k] = s.at(ix[k] - 1, iy[k] - 1, iz[k] - 1 + c);
    VF rs[4];
    for (int q = 0; q < 4; ++q) {
      Lane4 r[V];
      for (int k = 0; k < V; ++k) r[k] = taps4<T>(p0[k] + q * s.rowBytes);
      VF t[4];
      if constexpr (V == 8) {
        // Points k and k + 4 in the halves of one register, then the 4 x 4 transpose within the halves:
        // t[m] holds tap m of points 0 … 7.
        VF a[4];
        for (int k = 0; k < 4; ++k) a[k] = __builtin_shufflevector(r[k], r[k + 4], 0, 1, 2, 3, 4, 5, 6, 7);
        simd::transposeInHalves(a, t);
      } else {
        static_assert(V == 4, "four or eight points");
        for (int k = 0; k < 4; ++k) t[k] = r[k];
        simd::transposeLanes(t[0], t[1], t[2], t[3]);
      }
      rs[q] = (t[0] * wx[0] + t[1] * wx[1]) + (t[2] * wx[2] + t[3] * wx[3]);
    }
    pl[c] = (rs[0] * wy[0] + rs[1] * wy[1]) + (rs[2] * wy[2] + rs[3] * wy[3]);
  }
  return (pl[0] * wz[0] + pl[2] * wz[2]) + (pl[1] * wz[1] + pl[3] * wz[3]);
}

// The cubic warp row (warpRow's points and results) with the interior points gathered into registers of V
// as they come; points with a clamped tap, and the row's last interior points short of a register, go point
// by point. False as soon as a 32f result is NaN (the row then is unfinished): where two NaNs meet, which one
// survives depends on an operation's operand order, which the point loop's compiled code fixes; with no NaN
// result no NaN met any operation, and every result is the point loop's. For callers whose destination
// shares no byte with the source and who run with every exception masked: the stores and the raised flags
// do not then depend on the order the points are taken in.
template <class T, int Kind, class S>
bool cubicWarpRow(const S& s, const Box& b, uint8_t* dstRow, int32_t first, int32_t last, double x, double y,
                  double z, double dx, double dy, double dz) {
  constexpr int V = simd::kIntBytes / 4;
  constexpr bool kFloat = std::is_same<T, float>::value;
  using VF = simd::Vec<float, 4 * V>;
  const float* tbl = tableOf<Kind>();
  const Bounds<double> bb(b);
  alignas(32) float f[3][V];
  int32_t ix[V], iy[V], iz[V], col[V];
  double px[V], py[V], pz[V];
  int n = 0;
  for (int32_t i = first; i <= last; ++i, x += dx, y += dy, z += dz) {
    if (!bb.inside(x, y, z)) continue;
    uint8_t* d = dstRow + static_cast<intptr_t>(i) * sizeof(T);
    const int32_t jx = static_cast<int32_t>(x), jy = static_cast<int32_t>(y), jz = static_cast<int32_t>(z);
    // cubicTaps' unclamped range on every axis: 1 <= i <= last index - 2.
    if (!(jx > 0 && jx < b.xMax - 1 && jy > 0 && jy < b.yMax - 1 && jz > 0 && jz < b.zMax - 1)) {
      cubicPoint<T, Kind>(s, b, x, y, z, d);
      if (kFloat && load<T>(d) != load<T>(d)) return false;
      continue;
    }
    f[0][n] = fractionOf(x, jx), f[1][n] = fractionOf(y, jy), f[2][n] = fractionOf(z, jz);
    ix[n] = jx, iy[n] = jy, iz[n] = jz, col[n] = i, px[n] = x, py[n] = y, pz[n] = z;
    if (++n < V) continue;
    n = 0;
    const VF sum = cubicInteriorLanes<T, V>(s, tbl, f, ix, iy, iz);
    if constexpr (kFloat) {
      if (simd::signBits(sum != sum) != 0) return false;
      if (col[V - 1] - col[0] == V - 1) {
        simd::store(dstRow + static_cast<intptr_t>(col[0]) * sizeof(T), sum);
      } else {
        for (int k = 0; k < V; ++k) store<T>(dstRow + static_cast<intptr_t>(col[k]) * sizeof(T), sum[k]);
      }
    } else {
      const VF lo = VF{}, hi = simd::splat<VF>(static_cast<float>(kMaxOf<T>));
      const auto v = simd::toInt32(simd::select(sum < lo, lo, simd::select(sum > hi, hi, sum)));
      for (int k = 0; k < V; ++k) store<T>(dstRow + static_cast<intptr_t>(col[k]) * sizeof(T), static_cast<T>(v[k]));
    }
  }
  for (int k = 0; k < n; ++k) {
    uint8_t* d = dstRow + static_cast<intptr_t>(col[k]) * sizeof(T);
    cubicPoint<T, Kind>(s, b, px[k], py[k], pz[k], d);
    if (kFloat && load<T>(d) != load<T>(d)) return false;
  }
  return true;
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
