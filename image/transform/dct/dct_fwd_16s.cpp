// Forward 8x8 DCT in fixed point: a column pass in saturating 16-bit arithmetic with a tangent-based
// factorisation (and its four |1 corrections), then a row pass of 32-bit multiply-accumulates against
// weights that also remove the column pass's per-row gain, rounded by 2^19 and shifted right by 20.
// On samples in -256 ... 255 nothing saturates or wraps; outside it the same saturating adds, wrapping
// shifts and wrapping 32-bit sums run unchanged. The three fetch variants gather the samples into a
// local block first, so the arithmetic is one body and the destination may be the source.
//
// The vector body holds a block as eight rows of eight 16-bit lanes: the column pass runs on the rows as
// they are (lane x: column x), the row pass on the transposed block (lane u: row u), whose sums of four
// products PMADDWD forms in pairs (modulo 2^32, as the scalar body's wrapping sum), and the result is
// transposed back. Every lane sees the scalar body's saturating and wrapping steps, so the bits agree.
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

// ---- vector body ----


// The row weights as PMADDWD operands: for output column v, taps (0, 1) and (2, 3) of rows 0 .. 3 and of
// rows 4 .. 7, each lane pair one row's two weights.
struct PairWeights {
  int16_t w[8][4][8];  // [v][(taps 01, rows 0-3), (01, 4-7), (23, 0-3), (23, 4-7)][lane]
};
constexpr PairWeights makePairWeights() {
  PairWeights t{};
  for (int v = 0; v < 8; ++v)
    for (int k = 0; k < 4; ++k)
      for (int l = 0; l < 8; ++l) t.w[v][k][l] = kWeights.w[4 * (k & 1) + l / 2][v][2 * (k >> 1) + (l & 1)];
  return t;
}
constexpr PairWeights kPairWeights = makePairWeights();

WYQ_SIMD_INLINE V16 shlv(V16 a, int n) { return simd::as<V16>(simd::as<U16>(a) << n); }  // wrapping
WYQ_SIMD_INLINE V16 mulhiv(V16 a, int16_t c) { return simd::mulHigh(a, simd::splat<V16>(c)); }
WYQ_SIMD_INLINE V16 or1v(V16 a) { return a | 1; }

void fwd16sVector(const int16_t* src, int16_t* dst) {
  using simd::addSat;
  using simd::subSat;
  V16 r[8], y[8];
  for (int i = 0; i < 8; ++i) r[i] = simd::load<V16>(src + 8 * i);
  {
    const V16 t0 = addSat(r[0], r[7]), t1 = addSat(r[1], r[6]), t2 = addSat(r[2], r[5]), t3 = addSat(r[3], r[4]);
    const V16 d0 = subSat(r[0], r[7]), d1 = subSat(r[1], r[6]), d2 = subSat(r[2], r[5]), d3 = subSat(r[3], r[4]);
    const V16 a1 = shlv(t1, 3), a2 = shlv(t2, 3);
    const V16 m12 = subSat(a1, a2), p12 = addSat(a1, a2);
    const V16 m03 = shlv(subSat(t0, t3), 3), p03 = shlv(addSat(t0, t3), 3);
    y[0] = addSat(p03, p12);
    y[4] = subSat(p03, p12);
    y[2] = or1v(addSat(mulhiv(m12, T2), m03));
    y[6] = or1v(subSat(mulhiv(m03, T2), m12));
    const V16 b1 = shlv(d1, 4), b2 = shlv(d2, 4), b0 = shlv(d0, 3), b3 = shlv(d3, 3);
    const V16 p = or1v(mulhiv(addSat(b1, b2), C4)), q = mulhiv(subSat(b1, b2), C4);
    const V16 e1 = addSat(b3, q), e2 = subSat(b3, q), f1 = addSat(b0, p), f2 = subSat(b0, p);
    y[1] = or1v(addSat(mulhiv(e1, T1), f1));
    y[7] = subSat(mulhiv(f1, T1), e1);
    y[3] = subSat(f2, addSat(mulhiv(e2, T3), e2));
    y[5] = addSat(addSat(mulhiv(f2, T3), f2), e2);
  }
  transpose8(y);  // y[k] lane u: element k of row u
  V16 pairs[2][4];  // [s, d][(taps 01, rows 0-3), (01, 4-7), (23, 0-3), (23, 4-7)]
  for (int k = 0; k < 2; ++k) {
    const V16 s0 = addSat(y[2 * k], y[7 - 2 * k]), s1 = addSat(y[2 * k + 1], y[6 - 2 * k]);
    const V16 d0 = subSat(y[2 * k], y[7 - 2 * k]), d1 = subSat(y[2 * k + 1], y[6 - 2 * k]);
    pairs[0][2 * k] = simd::interleaveLo(s0, s1), pairs[0][2 * k + 1] = simd::interleaveHi(s0, s1);
    pairs[1][2 * k] = simd::interleaveLo(d0, d1), pairs[1][2 * k + 1] = simd::interleaveHi(d0, d1);
  }
  V16 o[8];
  for (int v = 0; v < 8; ++v) {
    const V16* in = pairs[v & 1];
    const auto* w = kPairWeights.w[v];
    U32 h[2];
    for (int g = 0; g < 2; ++g)
      h[g] = simd::as<U32>(simd::mulAddPairs(in[g], simd::load<V16>(w[g]))) +
             simd::as<U32>(simd::mulAddPairs(in[g + 2], simd::load<V16>(w[g + 2]))) + (1u << 19);
    o[v] = simd::packSat<int16_t>(simd::as<V32>(h[0]) >> 20, simd::as<V32>(h[1]) >> 20);
  }
  transpose8(o);
  for (int u = 0; u < 8; ++u) simd::store(dst + 8 * u, o[u]);
}

}  // namespace

template <bool Vector>
void fwd16sBody(const int16_t* src, int16_t* dst) {
  if constexpr (Vector) {
    fwd16sVector(src, dst);
  } else {
    int16_t y[64];
    columnPass(src, y);
    rowPass(y, dst);
  }
}
template void fwd16sBody<false>(const int16_t*, int16_t*);
template void fwd16sBody<true>(const int16_t*, int16_t*);

void fwd16s(const int16_t* src, int16_t* dst) { fwd16sBody<true>(src, dst); }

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
