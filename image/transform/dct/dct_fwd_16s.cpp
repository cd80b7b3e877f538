// Forward 8x8 DCT in fixed point: a column pass in saturating 16-bit arithmetic with a tangent-based
// factorisation (and its four |1 corrections), then a row pass of 32-bit multiply-accumulates against
// weights that also remove the column pass's per-row gain, rounded by 2^19 and shifted right by 20.
// On samples in -256 ... 255 nothing saturates or wraps; outside it the same saturating adds, wrapping
// shifts and wrapping 32-bit sums run unchanged. The three fetch variants gather the samples into a
// local block first, so the arithmetic is one body and the destination may be the source.
#include "image/transform/dct/dct8x8.h"

WYQ_NS_BEGIN
namespace image {
namespace dct {

namespace {

constexpr int16_t T1 = 13036, T2 = 27146, T3 = -21746, C4 = 23170;

struct RowWeights {
  int16_t w[8][8][4];  // [u][v][j]
};
// W_u[v][j] = 2^14 K_u beta_v cos((2j+1) v pi/16), rounded to nearest.
constexpr RowWeights makeWeights() {
  RowWeights t{};
  const double pi = 3.14159265358979323846, r2 = __builtin_sqrt(2.0);
  const double k[8] = {1,
                       r2 * __builtin_cos(pi / 16),
                       r2 * __builtin_cos(pi / 8),
                       r2 * __builtin_cos(3 * pi / 16),
                       1,
                       r2 * __builtin_cos(3 * pi / 16),
                       r2 * __builtin_cos(pi / 8),
                       r2 * __builtin_cos(pi / 16)};
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v)
      for (int j = 0; j < 4; ++j)
        t.w[u][v][j] = static_cast<int16_t>(
            __builtin_round(16384.0 * k[u] * (v ? r2 : 1.0) * __builtin_cos((2 * j + 1) * v * pi / 16)));
  return t;
}
constexpr RowWeights kWeights = makeWeights();

void columnPass(const int16_t* f, int16_t* y) {
  for (int x = 0; x < 8; ++x) {
    int16_t r[8];
    for (int i = 0; i < 8; ++i) r[i] = f[8 * i + x];
    const int16_t t0 = adds(r[0], r[7]), t1 = adds(r[1], r[6]), t2 = adds(r[2], r[5]), t3 = adds(r[3], r[4]);
    const int16_t d0 = subs(r[0], r[7]), d1 = subs(r[1], r[6]), d2 = subs(r[2], r[5]), d3 = subs(r[3], r[4]);
    const int16_t a1 = shl(t1, 3), a2 = shl(t2, 3);
    const int16_t m12 = subs(a1, a2), p12 = adds(a1, a2);
    const int16_t m03 = shl(subs(t0, t3), 3), p03 = shl(adds(t0, t3), 3);
    y[0 + x] = adds(p03, p12);
    y[32 + x] = subs(p03, p12);
    y[16 + x] = or1(adds(mulhi(m12, T2), m03));
    y[48 + x] = or1(subs(mulhi(m03, T2), m12));
    const int16_t b1 = shl(d1, 4), b2 = shl(d2, 4), b0 = shl(d0, 3), b3 = shl(d3, 3);
    const int16_t p = or1(mulhi(adds(b1, b2), C4)), q = mulhi(subs(b1, b2), C4);
    const int16_t e1 = adds(b3, q), e2 = subs(b3, q), f1 = adds(b0, p), f2 = subs(b0, p);
    y[8 + x] = or1(adds(mulhi(e1, T1), f1));
    y[56 + x] = subs(mulhi(f1, T1), e1);
    y[24 + x] = subs(f2, adds(mulhi(e2, T3), e2));
    y[40 + x] = adds(adds(mulhi(f2, T3), f2), e2);
  }
}

void rowPass(const int16_t* y, int16_t* out) {
  for (int u = 0; u < 8; ++u) {
    const int16_t* z = y + 8 * u;
    int16_t s[4], d[4];
    for (int j = 0; j < 4; ++j) {
      s[j] = adds(z[j], z[7 - j]);
      d[j] = subs(z[j], z[7 - j]);
    }
    for (int v = 0; v < 8; ++v) {
      const int16_t* in = v % 2 ? d : s;
      uint32_t S = 1u << 19;  // wraps modulo 2^32
      for (int j = 0; j < 4; ++j) S += static_cast<uint32_t>(int32_t{kWeights.w[u][v][j]} * in[j]);
      out[8 * u + v] = sat16(static_cast<int32_t>(S) >> 20);
    }
  }
}

}  // namespace

void fwd16s(const int16_t* src, int16_t* dst) {
  int16_t y[64];
  columnPass(src, y);
  rowPass(y, dst);
}

}  // namespace dct
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::dct;

extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_16s_C1)(const Wyq16s* pSrc, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  fwd16s(pSrc, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_16s_C1);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_16s_C1I)(Wyq16s* pSrcDst) {
  if (!pSrcDst) return ErrNullPointer;
  fwd16s(pSrcDst, pSrcDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_16s_C1I);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_16s_C1R)(const Wyq16s* pSrc, int32_t srcStep, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep <= 0) return ErrStep;
  int16_t b[64];
  for (int y = 0; y < 8; ++y)
    __builtin_memcpy(b + 8 * y, reinterpret_cast<const uint8_t*>(pSrc) + static_cast<intptr_t>(y) * srcStep, 16);
  fwd16s(b, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_16s_C1R);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8Fwd_8u16s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep <= 0) return ErrStep;
  int16_t b[64];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b[8 * y + x] = pSrc[static_cast<intptr_t>(y) * srcStep + x];
  fwd16s(b, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8Fwd_8u16s_C1R);
extern "C" StatusCode WYQ_FN(wyqiDCT8x8FwdLS_8u16s_C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq16s* pDst,
                                                        Wyq16s addVal) {
  if (!pSrc || !pDst) return ErrNullPointer;
  if (srcStep <= 0) return ErrStep;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pDst[8 * y + x] = wrapAdd(pSrc[static_cast<intptr_t>(y) * srcStep + x], addVal);
  fwd16s(pDst, pDst);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDCT8x8FwdLS_8u16s_C1R);
