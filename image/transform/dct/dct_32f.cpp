// The 8x8 DCT pair in single precision: a scaled fast factorisation with five multiplications per 8-point
// pass, rows first and then columns, and one post-scale (forward) or pre-scale (inverse) multiplication per
// coefficient. Every step is one single-precision operation rounded to nearest in a fixed order (the build
// never contracts to fused multiply-adds), so every build gives the same bits. The whole block is read into
// a local array before anything is written, so source and destination may be the same block, and the
// alignment of either pointer changes no value.
//
// The vector body runs the same flows on four lanes at a time: the block as 16 quads (row r, half h),
// transposed so that the row pass works on columns of quads, transposed back for the column pass. Each lane
// takes the scalar body's operations in its order, so both bodies give the same bits.
#include <math.h>

#include "image/image.h"
#include "simd/simd.h"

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
  float q[64], p[64], pt[64];  // pt: p transposed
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
      t.pt[8 * v + u] = t.p[8 * u + v];
    }
  return t;
}
alignas(16) constexpr Tables kTables = makeTables();

// Forward 8-point flow on x[0..7], in place; T is float or a vector of floats (lane by lane).
template <class T>
WYQ_SIMD_INLINE void fwdFlow(T* x) {
  const T x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
  const T s0 = x0 + x7, d0 = x0 - x7, s1 = x1 + x6, d1 = x1 - x6;
  const T s2 = x2 + x5, d2 = x2 - x5, s3 = x3 + x4, d3 = x3 - x4;
  const T a0 = s0 + s3, a3 = s0 - s3, a1 = s1 + s2, a2 = s1 - s2;
  const T z = (a2 + a3) * K1;
  const T b0 = d3 + d2, b1 = d2 + d1, b2 = d1 + d0;
  const T m1 = b1 * K4, m2 = d0 * K6;
  const T c1 = m1 + m2, c2 = m2 - m1;
  const T k2b0 = K2 * b0, k2b2 = K2 * b2;
  const T c3 = k2b0 + b2, c4 = b0 - k2b2;
  x[0] = a0 + a1;
  x[4] = a0 - a1;
  x[2] = a3 + z;
  x[6] = a3 - z;
  x[1] = c3 + c1;
  x[7] = c1 - c3;
  x[5] = c4 + c2;
  x[3] = c2 - c4;
}

// Inverse 8-point flow on X[0..7], in place; ev1 and ev2 given by the caller (the row pass scales them
// after the sum and difference of X0 and X4).
template <class T>
WYQ_SIMD_INLINE void invFlow(T* X, T ev1, T ev2) {
  const T X1 = X[1], X2 = X[2], X3 = X[3], X5 = X[5], X6 = X[6], X7 = X[7];
  const T o1 = X3 - X5, o2 = X3 + X5, o3 = X1 + X7, o4 = X1 - X7;
  const T o5 = o2 + o3, o6 = o3 - o2;
  const T k2o1 = K2 * o1, k2o4 = K2 * o4;
  const T o7 = k2o1 + o4, o8 = k2o4 - o1;
  const T o9 = o5 * K5, o10 = o6 * K4;
  const T o11 = o7 - o9, o12 = o10 - o11, o13 = o8 - o12;
  const T ev3 = X2 + X6, ev4 = (X2 - X6) * K3;
  const T ev5 = ev1 + ev3, ev6 = ev1 - ev3, ev7 = ev4 - ev3;
  const T ev8 = ev2 + ev7, ev9 = ev2 - ev7;
  X[0] = ev5 + o9;
  X[7] = ev5 - o9;
  X[1] = ev8 + o11;
  X[6] = ev8 - o11;
  X[2] = ev9 + o12;
  X[5] = ev9 - o12;
  X[3] = ev6 + o13;
  X[4] = ev6 - o13;
}

// ---- scalar body ----

// The flows on x[0], x[s], ..., x[7s].
inline void fwd8(float* x, int s) {
  float v[8];
  for (int i = 0; i < 8; ++i) v[i] = x[i * s];
  fwdFlow(v);
  for (int i = 0; i < 8; ++i) x[i * s] = v[i];
}
inline void inv8(float* x, int s, float ev1, float ev2) {
  float v[8];
  for (int i = 0; i < 8; ++i) v[i] = x[i * s];
  invFlow(v, ev1, ev2);
  for (int i = 0; i < 8; ++i) x[i * s] = v[i];
}

[[maybe_unused]] void fwd32fScalar(const float* src, float* dst) {
  float b[64];
  __builtin_memcpy(b, src, sizeof b);
  for (int r = 0; r < 8; ++r) fwd8(b + 8 * r, 1);
  for (int c = 0; c < 8; ++c) fwd8(b + c, 8);
  for (int i = 0; i < 64; ++i) b[i] = b[i] * kTables.q[i];
  __builtin_memcpy(dst, b, sizeof b);
}

[[maybe_unused]] void inv32fScalar(const float* src, float* dst) {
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

// ---- vector body ----

using V4 = simd::Vec<float, 16>;

// The block as quads q[r][h] = elements 4h .. 4h + 3 of row r.
struct Quads {
  V4 q[8][2];
};
WYQ_SIMD_INLINE Quads loadBlock(const float* p) {
  Quads b;
  for (int r = 0; r < 8; ++r)
    for (int h = 0; h < 2; ++h) b.q[r][h] = simd::load<V4>(p + 8 * r + 4 * h);
  return b;
}
// The transpose: quad [k][h] of the result holds column k's rows 4h .. 4h + 3.
WYQ_SIMD_INLINE Quads transpose(const Quads& a) {
  Quads t;
  for (int R = 0; R < 2; ++R)
    for (int C = 0; C < 2; ++C) {
      V4 x0 = a.q[4 * R][C], x1 = a.q[4 * R + 1][C], x2 = a.q[4 * R + 2][C], x3 = a.q[4 * R + 3][C];
      simd::transposeLanes(x0, x1, x2, x3);
      t.q[4 * C][R] = x0, t.q[4 * C + 1][R] = x1, t.q[4 * C + 2][R] = x2, t.q[4 * C + 3][R] = x3;
    }
  return t;
}
// The flow over quads [0..7][h] (lane by lane).
template <class F>
WYQ_SIMD_INLINE void eachHalf(Quads& b, F flow) {
  for (int h = 0; h < 2; ++h) {
    V4 x[8];
    for (int k = 0; k < 8; ++k) x[k] = b.q[k][h];
    flow(x, h);
    for (int k = 0; k < 8; ++k) b.q[k][h] = x[k];
  }
}

void fwd32f(const float* src, float* dst) {
  Quads b = transpose(loadBlock(src));
  eachHalf(b, [](V4* x, int) { fwdFlow(x); });  // rows (as columns of the transpose)
  b = transpose(b);
  eachHalf(b, [](V4* x, int) { fwdFlow(x); });  // columns
  for (int r = 0; r < 8; ++r)
    for (int h = 0; h < 2; ++h)
      simd::store(dst + 8 * r + 4 * h, b.q[r][h] * simd::load<V4>(kTables.q + 8 * r + 4 * h));
}

void inv32f(const float* src, float* dst) {
  Quads b = transpose(loadBlock(src));
  // Rows: in the transpose quad [v][h] holds element v of rows 4h .. 4h + 3, scaled by pt's row v.
  eachHalf(b, [](V4* x, int h) {
    const V4 p0 = simd::load<V4>(kTables.pt + 4 * h);
    const V4 ev1 = (x[0] + x[4]) * p0, ev2 = (x[0] - x[4]) * p0;
    for (int v = 1; v < 8; ++v)
      if (v != 4) x[v] = x[v] * simd::load<V4>(kTables.pt + 8 * v + 4 * h);
    invFlow(x, ev1, ev2);
  });
  b = transpose(b);
  eachHalf(b, [](V4* x, int) { invFlow(x, x[0] + x[4], x[0] - x[4]); });  // columns
  for (int r = 0; r < 8; ++r)
    for (int h = 0; h < 2; ++h) simd::store(dst + 8 * r + 4 * h, b.q[r][h]);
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
