// The volume affine warp's checks, inverse and plan, and its destination addressing, shared by the warp
// of every kind (warp3.cpp), the trilinear block warp (warp3_linear.cpp) and the cubic warps with points
// in lanes (warp3_cubic.cpp). The helpers have internal linkage: each source compiles its own copy.
#ifndef WYQ_IMAGE_VOLUME_WARP3_H
#define WYQ_IMAGE_VOLUME_WARP3_H

#include "image/volume/interp3.h"
#include "signal/math/scalar_math.h"
#include "wyq/wyqimage.h"

WYQ_NS_BEGIN
namespace image {
namespace volume {

// The block layout's trilinear warp (interpolation code 2): true when it has warped (the call passes
// every check and plans to the trilinear kind), false with nothing written otherwise.
template <class T>
bool warpLinearBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                     int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double c[3][4]);

// The cubic block warp (codes 4 … 7), interior points a register at a time: true when it has warped, false
// otherwise (then the function of every kind warps, and writes every voxel this one wrote).
template <class T>
bool warpCubicBlock(const T* pSrc, Size3D sv, int32_t srcStep, int32_t srcPlaneStep, Box3D srcVoi, T* pDst,
                    int32_t dstStep, int32_t dstPlaneStep, Box3D dstVoi, const double c[3][4], int32_t code);
// The plane-pointer warp of every kind (warp3.cpp).
StatusCode warpPlanesEvery(const Wyq8u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi,
                           Wyq8u* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4],
                           int32_t interpolation, Wyq8u* pBuffer);
StatusCode warpPlanesEvery(const Wyq16u* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi,
                           Wyq16u* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4],
                           int32_t interpolation, Wyq8u* pBuffer);
StatusCode warpPlanesEvery(const Wyq32f* const pSrc[], Size3D srcVolume, int32_t srcStep, Box3D srcVoi,
                           Wyq32f* const pDst[], int32_t dstStep, Box3D dstVoi, const double coeffs[3][4],
                           int32_t interpolation, Wyq8u* pBuffer);

namespace {

using interp::Box;

bool badSizes(Size3D sv, Box3D s, Box3D d) {
  return sv.width < 1 || sv.height < 1 || sv.depth < 1 || s.x < 0 || s.y < 0 || s.z < 0 || s.width < 1 ||
         s.height < 1 || s.depth < 1 || d.x < 0 || d.y < 0 || d.z < 0 || d.width < 1 || d.height < 1 || d.depth < 1;
}

// Rows 1 and 2 parallel: for the column pairs (1, 2), (0, 2), (0, 1), u = c1j·c2k and v = c1k·c2j measure
// |v| when |u| <= 1e-200, else |(u − v)/u|; parallel when every measure is at most 1e-10. A coefficient that
// is not finite fails too (its NaN measures would pass).
bool badCoefficients(const double c[3][4]) {
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k)
      if (!(c[r][k] - c[r][k] == 0.0)) return true;
  const int pairs[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  for (const auto& jk : pairs) {
    const double u = c[1][jk[0]] * c[2][jk[1]], v = c[1][jk[1]] * c[2][jk[0]];
    const double m = wyqsFabsOne(u) <= 1e-200 ? wyqsFabsOne(v) : wyqsFabsOne((u - v) / u);
    if (!(m <= 1e-10)) return false;
  }
  return true;
}

// The inverse by cofactors; ErrCoefficients when −1e-10 < det < 1e-10 (m not written).
StatusCode ownrGetInverseMatrix(const double c[3][4], double m[3][4]) {
  const double a = c[1][1] * c[2][2] - c[2][1] * c[1][2];
  const double b = c[2][2] * c[1][0] - c[1][2] * c[2][0];
  const double d = c[2][1] * c[1][0] - c[1][1] * c[2][0];
  const double det = c[0][0] * a - c[0][1] * b + c[0][2] * d;
  if (det > -1e-10 && det < 1e-10) return ErrCoefficients;
  const double s = 1.0 / det;
  m[0][0] = a * s, m[1][0] = -b * s, m[2][0] = d * s;
  m[0][1] = -(c[2][2] * c[0][1] - c[2][1] * c[0][2]) * s;
  m[1][1] = (c[2][2] * c[0][0] - c[2][0] * c[0][2]) * s;
  m[2][1] = -(c[2][1] * c[0][0] - c[2][0] * c[0][1]) * s;
  m[0][2] = (c[1][2] * c[0][1] - c[1][1] * c[0][2]) * s;
  m[1][2] = -(c[1][2] * c[0][0] - c[0][2] * c[1][0]) * s;
  m[2][2] = (c[1][1] * c[0][0] - c[1][0] * c[0][1]) * s;
  const double e = c[1][2] * c[2][3] - c[2][2] * c[1][3];
  const double g = c[0][2] * c[2][3] - c[2][2] * c[0][3];
  const double h = c[0][2] * c[1][3] - c[1][2] * c[0][3];
  m[0][3] = -(c[0][1] * e - c[1][1] * g + c[2][1] * h) * s;
  m[1][3] = (e * c[0][0] - g * c[1][0] + h * c[2][0]) * s;
  m[2][3] = -(c[0][0] * (c[1][1] * c[2][3] - c[1][3] * c[2][1]) - c[1][0] * (c[2][3] * c[0][1] - c[2][1] * c[0][3]) +
              c[2][0] * (c[0][1] * c[1][3] - c[1][1] * c[0][3])) *
            s;
  return StatusOk;
}

struct PlaneDst {
  uint8_t* const* arr;
  intptr_t rowStep;
  uint8_t* row(int32_t z, int32_t y) const { return arr[z] + y * rowStep; }
};
struct BlockDst {
  uint8_t* base;
  intptr_t planeStep, rowStep;
  uint8_t* row(int32_t z, int32_t y) const { return base + z * planeStep + y * rowStep; }
};

struct Plan {
  Box box;
  int32_t dx0, dy0, dz0, dx1, dy1, dz1;
  double m[3][4];
  int kind;
};

// Each destination row of the plan with its first point, as the warp of every kind carries them (warp3.cpp's
// warpVolume): plane and row starts by additions, row(z, y, x, y, z) until it returns false. True when every
// row ran.
template <class F>
bool forEachRow(const Plan& p, F&& row) {
  const double(*m)[4] = p.m;
  double bx = (m[0][1] * p.dy0 + m[0][3]) + m[0][2] * p.dz0;
  double by = (m[1][1] * p.dy0 + m[1][3]) + m[1][2] * p.dz0;
  double bz = (m[2][1] * p.dy0 + m[2][3]) + m[2][2] * p.dz0;
  const double ox = m[0][0] * p.dx0, oy = m[1][0] * p.dx0, oz = m[2][0] * p.dx0;
  for (int32_t z = p.dz0; z <= p.dz1; ++z, bx += m[0][2], by += m[1][2], bz += m[2][2]) {
    double rx = bx, ry = by, rz = bz;
    for (int32_t y = p.dy0; y <= p.dy1; ++y, rx += m[0][1], ry += m[1][1], rz += m[2][1])
      if (!row(z, y, rx + ox, ry + oy, rz + oz)) return false;
  }
  return true;
}

// Steps 6 to 9 of both layouts: the source box's start, clipping, small volumes, the inverse.
StatusCode plan(Size3D sv, Box3D s, Box3D d, const double c[3][4], int32_t code, Plan* p) {
  if (s.x >= sv.width || s.y >= sv.height || s.z >= sv.depth) return WarnSrcVoiOutside;
  const auto last = [](int32_t o, int32_t w, int32_t n) { return o + (w < n - o ? w : n - o) - 1; };
  p->box = {s.x, last(s.x, s.width, sv.width), s.y, last(s.y, s.height, sv.height),
            s.z, last(s.z, s.depth, sv.depth)};
  p->dx0 = d.x, p->dy0 = d.y, p->dz0 = d.z;
  p->dx1 = d.x + d.width - 1, p->dy1 = d.y + d.height - 1, p->dz1 = d.z + d.depth - 1;
  p->kind = interp::kindOf(code);
  const int32_t small = sv.width < sv.height ? sv.width : sv.height;
  const int32_t least = small < sv.depth ? small : sv.depth;
  if (least < 4 && p->kind >= 2) p->kind = 1;
  if (least < 2) p->kind = 0;
  return ownrGetInverseMatrix(c, p->m);
}

}  // namespace
}  // namespace volume
}  // namespace image
WYQ_NS_END

#endif
