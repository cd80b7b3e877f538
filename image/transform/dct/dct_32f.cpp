// The 8x8 DCT pair in single precision: a scaled fast factorisation with five multiplications per 8-point
// pass, rows first and then columns, and one post-scale (forward) or pre-scale (inverse) multiplication per
// coefficient. Every step is one single-precision operation rounded to nearest in a fixed order (the build
// never contracts to fused multiply-adds), so every build gives the same bits. The whole block is read into
// a local array before anything is written, so source and destination may be the same block, and the
// alignment of either pointer changes no value.
#include <math.h>

#include "image/image.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

namespace {

constexpr float K1 = 0.707106769f;  // cos(pi/4)
constexpr float K2 = 0.414213568f;  // tan(pi/8)
constexpr float K3 = 1.41421354f;   // sqrt(2)
constexpr float K4 = 0.765366852f;  // 2 sin(pi/8)
constexpr float K5 = 0.541196108f;  // sqrt(2) cos(3 pi/8)
constexpr float K6 = 1.08239222f;   // 1 / cos(pi/8)

struct Tables {
  float q[64], p[64];
};

// Q removes the gains of the forward flow and applies the orthonormal scale; P applies the matching
// factor before the inverse flow. Products formed in double and rounded once to single.
constexpr Tables makeTables() {
  Tables t{};
  const double pi = 3.14159265358979323846;
  double q[8] = {}, p[8] = {};
  const double c8 = __builtin_cos(pi / 8), c38 = __builtin_cos(3 * pi / 8);
  for (int k = 0; k < 8; ++k) {
    const double ck = __builtin_cos(k * pi / 16);
    if (k == 0) {
      q[k] = 1 / (2 * __builtin_sqrt(2.0));
    } else if (k % 2 == 0) {
      q[k] = 1 / (4 * ck);
    } else {
      q[k] = c8 / (4 * ck);
    }
    if (k % 2 == 0) {
      p[k] = (k == 0 ? 1 / __builtin_sqrt(2.0) : 1.0) * ck / 2;
    } else {
      p[k] = ck / (2 * __builtin_sqrt(2.0) * c38);
    }
  }
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      t.q[8 * u + v] = static_cast<float>(q[u] * q[v]);
      t.p[8 * u + v] = static_cast<float>(p[u] * p[v]);
    }
  return t;
}
alignas(16) constexpr Tables kTables = makeTables();

// Forward 8-point flow on x[0], x[s], ..., x[7s], in place.
inline void fwd8(float* x, int s) {
  const float x0 = x[0], x1 = x[s], x2 = x[2 * s], x3 = x[3 * s], x4 = x[4 * s], x5 = x[5 * s], x6 = x[6 * s],
              x7 = x[7 * s];
  const float s0 = x0 + x7, d0 = x0 - x7, s1 = x1 + x6, d1 = x1 - x6;
  const float s2 = x2 + x5, d2 = x2 - x5, s3 = x3 + x4, d3 = x3 - x4;
  const float a0 = s0 + s3, a3 = s0 - s3, a1 = s1 + s2, a2 = s1 - s2;
  const float z = (a2 + a3) * K1;
  const float b0 = d3 + d2, b1 = d2 + d1, b2 = d1 + d0;
  const float m1 = b1 * K4, m2 = d0 * K6;
  const float c1 = m1 + m2, c2 = m2 - m1;
  const float k2b0 = K2 * b0, k2b2 = K2 * b2;
  const float c3 = k2b0 + b2, c4 = b0 - k2b2;
  x[0] = a0 + a1;
  x[4 * s] = a0 - a1;
  x[2 * s] = a3 + z;
  x[6 * s] = a3 - z;
  x[s] = c3 + c1;
  x[7 * s] = c1 - c3;
  x[5 * s] = c4 + c2;
  x[3 * s] = c2 - c4;
}

// Inverse 8-point flow on X[0], X[s], ..., X[7s], in place; ev1 and ev2 given by the caller (the row pass
// scales them after the sum and difference of X0 and X4).
inline void inv8(float* X, int s, float ev1, float ev2) {
  const float X1 = X[s], X2 = X[2 * s], X3 = X[3 * s], X5 = X[5 * s], X6 = X[6 * s], X7 = X[7 * s];
  const float o1 = X3 - X5, o2 = X3 + X5, o3 = X1 + X7, o4 = X1 - X7;
  const float o5 = o2 + o3, o6 = o3 - o2;
  const float k2o1 = K2 * o1, k2o4 = K2 * o4;
  const float o7 = k2o1 + o4, o8 = k2o4 - o1;
  const float o9 = o5 * K5, o10 = o6 * K4;
  const float o11 = o7 - o9, o12 = o10 - o11, o13 = o8 - o12;
  const float ev3 = X2 + X6, ev4 = (X2 - X6) * K3;
  const float ev5 = ev1 + ev3, ev6 = ev1 - ev3, ev7 = ev4 - ev3;
  const float ev8 = ev2 + ev7, ev9 = ev2 - ev7;
  X[0] = ev5 + o9;
  X[7 * s] = ev5 - o9;
  X[s] = ev8 + o11;
  X[6 * s] = ev8 - o11;
  X[2 * s] = ev9 + o12;
  X[5 * s] = ev9 - o12;
  X[3 * s] = ev6 + o13;
  X[4 * s] = ev6 - o13;
}

void fwd32f(const float* src, float* dst) {
  float b[64];
  __builtin_memcpy(b, src, sizeof b);
  for (int r = 0; r < 8; ++r) fwd8(b + 8 * r, 1);
  for (int c = 0; c < 8; ++c) fwd8(b + c, 8);
  for (int i = 0; i < 64; ++i) b[i] = b[i] * kTables.q[i];
  __builtin_memcpy(dst, b, sizeof b);
}

void inv32f(const float* src, float* dst) {
  float b[64];
  __builtin_memcpy(b, src, sizeof b);
  for (int u = 0; u < 8; ++u) {
    float* row = b + 8 * u;
    const float* pr = kTables.p + 8 * u;
    const float ev1 = (row[0] + row[4]) * pr[0], ev2 = (row[0] - row[4]) * pr[0];
    for (int v = 1; v < 8; ++v)
      if (v != 4) row[v] = row[v] * pr[v];
    inv8(row, 1, ev1, ev2);
  }
  for (int c = 0; c < 8; ++c) inv8(b + c, 8, b[c] + b[c + 32], b[c] - b[c + 32]);
  __builtin_memcpy(dst, b, sizeof b);
}

}  // namespace

}  // namespace dct
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct;

extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_32f_C1)(const Wyq32f* pSrc, Wyq32f* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  fwd32f(pSrc, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_32f_C1);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_32f_C1I)(Wyq32f* pSrcDst) {
  if (!pSrcDst) return ErrNullPointer;
  fwd32f(pSrcDst, pSrcDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_32f_C1I);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Inv_32f_C1)(const Wyq32f* pSrc, Wyq32f* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  inv32f(pSrc, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Inv_32f_C1);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Inv_32f_C1I)(Wyq32f* pSrcDst) {
  if (!pSrcDst) return ErrNullPointer;
  inv32f(pSrcDst, pSrcDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Inv_32f_C1I);
