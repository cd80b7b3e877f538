// The trilinear affine warp of the block layout. The point and its steps ride in double lanes along each
// row (x, y, z, 0 with 32-byte registers; x, y and a scalar z otherwise), each lane's additions and
// comparisons those of its scalar: the row's twelve loop values take four registers (seven), and the
// point's arithmetic keeps its own in registers (in the one function of every kind they spilled, and the
// loop ran 0.8-0.9 times a plain loop of the same rule). Its own source, so that the function of every
// kind (warp3.cpp) and the remap's point rules keep their compiled code.
#include "image/volume/warp3.h"

#include "simd/first_nan_add.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {
namespace {

using interp::BlockSrc;
using interp::Bounds;

// Bit 2c + r (the blend along x of row r of plane c), 4 + c (along y, plane c) and 6 (along z): set where,
// when both operands are NaN, the second one's passes on. These are the choices the point loop of
// warp3.cpp has in the build (found tap pair by tap pair), so that a 32f result is that loop's to the bit.
constexpr uint32_t kNaNOrder =
#if defined(__x86_64__) && defined(__AVX__)
    0x58;
#elif defined(__x86_64__) && defined(__SSE4_2__)
    0x78;
#elif defined(__x86_64__)
    0x7C;
#elif defined(__AVX__)
    0x7F;
#else
    0x6F;
#endif

template <bool Ordered>
inline float blend(float a, float b, int bit) {
  if constexpr (!Ordered)
    return a + b;
  else
    return kNaNOrder >> bit & 1 ? simd::addKeepingFirstNaN(b, a) : simd::addKeepingFirstNaN(a, b);
}

// interp::linearPoint of the block layout and a double point, the blends in the order above (8u and 16u
// hold no NaN).
template <class T>
inline void linearPoint(const BlockSrc<T>& s, const Box& b, double x, double y, double z, uint8_t* d) {
  constexpr bool kOrdered = std::is_same<T, float>::value;
  int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y), iz = static_cast<int32_t>(z);
  if (ix == b.xMax) --ix;
  if (iy == b.yMax) --iy;
  if (iz == b.zMax) --iz;
  const float fx = interp::fractionOf(x, ix), fy = interp::fractionOf(y, iy), fz = interp::fractionOf(z, iz);
  const float gx = 1.0f - fx, gy = 1.0f - fy, gz = 1.0f - fz;
  // Index −1 (a box one voxel thick at 0) carries weight 0: its neighbour at 0 is read in its place.
  const int32_t x0 = ix < 0 ? 0 : ix, y0 = iy < 0 ? 0 : iy, z0 = iz < 0 ? 0 : iz;
  const int32_t ys[2] = {y0, iy + 1}, zs[2] = {z0, iz + 1};
  float bz[2];
  for (int c = 0; c < 2; ++c) {
    float by[2];
    for (int r = 0; r < 2; ++r) {
      const float v0 = static_cast<float>(interp::load<T>(s.at(x0, ys[r], zs[c])));
      const float v1 = static_cast<float>(interp::load<T>(s.at(ix + 1, ys[r], zs[c])));
      by[r] = blend<kOrdered>(v0 * gx, v1 * fx, 2 * c + r);
    }
    bz[c] = blend<kOrdered>(by[0] * gy, by[1] * fy, 4 + c);
  }
  const float v = blend<kOrdered>(bz[0] * gz, bz[1] * fz, 6);
  if constexpr (std::is_same<T, float>::value)
    interp::store<T>(d, v);
  else
    interp::store<T>(d, static_cast<T>(simd::toInt32(v)));
}

// Columns first … last of a destination row from the point (x, y, z), advanced by (dx, dy, dz) a column.
template <class T>
void linearRow(const BlockSrc<T>& s, const Box& b, uint8_t* dstRow, int32_t first, int32_t last, double x, double y,
               double z, double dx, double dy, double dz) {
  const Bounds<double> bb(b);
  if constexpr (simd::kFloatBytes == 32) {
    using V = simd::Vec<double, 32>;
    const V step = {dx, dy, dz, 0.0}, lo = {bb.x0, bb.y0, bb.z0, 0.0}, hi = {bb.x1, bb.y1, bb.z1, 0.0};
    V p = {x, y, z, 0.0};
    for (int32_t i = first; i <= last; ++i, p += step)
      if (simd::signBits((p >= lo) & (p <= hi)) == 0xFu)
        linearPoint<T>(s, b, p[0], p[1], p[2], dstRow + static_cast<intptr_t>(i) * sizeof(T));
  } else {
    using V = simd::Vec<double, 16>;
    const V step = {dx, dy}, lo = {bb.x0, bb.y0}, hi = {bb.x1, bb.y1};
    V p = {x, y};
    for (int32_t i = first; i <= last; ++i, p += step, z += dz)
      if (simd::signBits((p >= lo) & (p <= hi)) == 3u && z >= bb.z0 && z <= bb.z1)
        linearPoint<T>(s, b, p[0], p[1], z, dstRow + static_cast<intptr_t>(i) * sizeof(T));
  }
}

}  // namespace

template <class T>
bool warpLinearBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                     int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double c[3][4]) {
  Plan p;
  if (!pSrc || !pDst || !c || badSizes(sv, srcVoi, dstVoi) || badCoefficients(c) || sv.depth == 1 ||
      plan(sv, srcVoi, dstVoi, c, 2, &p) != StatusOk || p.kind != 1)
    return false;
  const BlockSrc<T> s{reinterpret_cast<const uint8_t*>(pSrc), srcPlaneStep, interp::rowBytesOf<T>(srcStep)};
  const BlockDst d{reinterpret_cast<uint8_t*>(pDst), dstPlaneStep, dstStep};
  const double(*m)[4] = p.m;
  forEachRow(p, [&](int32_t z, int32_t y, double x0, double y0, double z0) {
    linearRow<T>(s, p.box, d.row(z, y), p.dx0, p.dx1, x0, y0, z0, m[0][0], m[1][0], m[2][0]);
    return true;
  });
  return true;
}

template bool warpLinearBlock<uint8_t>(const uint8_t*, Size3D, int32_t, int32_t, Box3D, uint8_t*, int32_t, int32_t,
                                       Box3D, const double[3][4]);
template bool warpLinearBlock<uint16_t>(const uint16_t*, Size3D, int32_t, int32_t, Box3D, uint16_t*, int32_t,
                                        int32_t, Box3D, const double[3][4]);
template bool warpLinearBlock<float>(const float*, Size3D, int32_t, int32_t, Box3D, float*, int32_t, int32_t, Box3D,
                                     const double[3][4]);

}  // namespace volume
}  // namespace image
WYQ_NS_END
