// The cubic affine warp's inner blocks of 16u and 16s one-channel pixels (cubicQuadBlock1) and the
// inside and in-memory runs of 32f one-channel pixels (cubicQuadRun32f) in the x86-64 SSE4.2 build, and
// the inside and in-memory runs' blocks of 16u and 16s one-channel pixels (cubicOctBlocks1) and the
// inside runs of 32f one-channel pixels (cubicOctRun32f) in the x86-64 AVX2 build; in both builds the
// inside runs of 32f three-channel pixels (cubicRun32f3): apart from the members, whose code keeps its
// placement.
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_QUAD_LANES || WYQ_WARP_CUBIC_OCT_LANES
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {
namespace {

// The next G points of a run of n from qx, qy, one addition at a time (qx, qy left after the last of
// them); past the run's last point that point again (the limited base keeps any point's taps inside).
// Returns how many of the G belong to the run.
template <int G>
inline int runPoints(double& qx, double& qy, double sx, double sy, int64_t n, double (&x)[G], double (&y)[G]) {
  const int m = n < G ? static_cast<int>(n) : G;
  for (int k = 0; k < m; ++k) {
    x[k] = qx, y[k] = qy;
    qx += sx, qy += sy;
  }
  for (int k = m; k < G; ++k) x[k] = x[m - 1], y[k] = y[m - 1];
  return m;
}

}  // namespace
}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif

#if WYQ_WARP_AFFINE_QUAD_LANES
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

namespace {

// One pixel's tap row: its four adjacent samples widened and converted to four float lanes (exact).
template <class T>
inline __m128 tapRow(const T* p) {
  const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return _mm_cvtepi32_ps(std::is_same_v<T, uint16_t> ? _mm_cvtepu16_epi32(w) : _mm_cvtepi16_epi32(w));
}

// cubicWeights on four fractions, lane by lane, as cubicBlock forms them (a NaN fraction fails every
// test and becomes 0).
template <class T>
inline void laneWeights(const CubicCoeffs<T>& M, __m128 u, __m128 (&w)[4]) {
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  u = _mm_and_ps(_mm_cmpgt_ps(_mm_and_ps(u, absMask), _mm_set1_ps(1e-16f)), u);
  const __m128 at = _mm_and_ps(u, absMask), uu = _mm_mul_ps(u, u);
  const __m128 u2 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_set1_ps(1e-8f)), uu);
  const __m128 u3 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_set1_ps(4.6416e-6f)), _mm_mul_ps(uu, u));
  for (int j = 0; j < 4; ++j)
    w[j] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_set1_ps(M.m[0][j]), _mm_mul_ps(_mm_set1_ps(M.m[1][j]), u)),
                                 _mm_mul_ps(_mm_set1_ps(M.m[2][j]), u2)),
                      _mm_mul_ps(_mm_set1_ps(M.m[3][j]), u3));
}

// limitedBase on two points: below lo, NaN and 2^31 or beyond give lo; then lowered to hi (the minimum
// keeps its first operand unless that is below the second); the truncation is exact on the result.
inline __m128i limitedBases(__m128d v, __m128d lo, __m128d hi, __m128d top) {
  const __m128d in = _mm_and_pd(_mm_cmpgt_pd(v, lo), _mm_cmplt_pd(v, top));
  return _mm_cvttpd_epi32(_mm_min_pd(_mm_blendv_pd(lo, v, in), hi));
}

// The two points' fractions v - i in double, narrowed in the current mode.
inline __m128 fractions(__m128d v, __m128i i) {
  return _mm_cvtpd_ps(_mm_sub_pd(v, _mm_cvtepi32_pd(i)));
}

// The clamps of limitedBase for a block: lo and hi of each axis, and 2^31.
struct QuadClamps {
  __m128d top, loX, hiX, loY, hiY;
  explicit QuadClamps(const CubicFrame& cf)
      : top(_mm_set1_pd(2147483648.0)),
        loX(_mm_set1_pd(static_cast<double>(cf.minX + 1))),
        hiX(_mm_set1_pd(static_cast<double>(cf.maxX - 2))),
        loY(_mm_set1_pd(static_cast<double>(cf.minY + 1))),
        hiY(_mm_set1_pd(static_cast<double>(cf.maxY - 2))) {}
};

// Four points from x and y: each one's first tap (row and column 0 of its 4 x 4 window) in p and the
// weights of its fractions in lanes, the bases clamped and truncated two points a register.
template <class T, class U>
inline void quadPoints(const Frame& f, const QuadClamps& c, const CubicCoeffs<U>& M, const double* x, const double* y,
                       __m128 (&wx)[4], __m128 (&wy)[4], const T* (&p)[4]) {
  const __m128d x0 = _mm_loadu_pd(x), x1 = _mm_loadu_pd(x + 2), y0 = _mm_loadu_pd(y), y1 = _mm_loadu_pd(y + 2);
  const __m128i ix0 = limitedBases(x0, c.loX, c.hiX, c.top), ix1 = limitedBases(x1, c.loX, c.hiX, c.top);
  const __m128i iy0 = limitedBases(y0, c.loY, c.hiY, c.top), iy1 = limitedBases(y1, c.loY, c.hiY, c.top);
  laneWeights(M, _mm_movelh_ps(fractions(x0, ix0), fractions(x1, ix1)), wx);
  laneWeights(M, _mm_movelh_ps(fractions(y0, iy0), fractions(y1, iy1)), wy);
  p[0] = srcPx<T, 1>(f, _mm_cvtsi128_si32(ix0) - 1, _mm_cvtsi128_si32(iy0) - 1);
  p[1] = srcPx<T, 1>(f, _mm_extract_epi32(ix0, 1) - 1, _mm_extract_epi32(iy0, 1) - 1);
  p[2] = srcPx<T, 1>(f, _mm_cvtsi128_si32(ix1) - 1, _mm_cvtsi128_si32(iy1) - 1);
  p[3] = srcPx<T, 1>(f, _mm_extract_epi32(ix1, 1) - 1, _mm_extract_epi32(iy1, 1) - 1);
}

}  // namespace

// cubicBlock for kInnerBlock 16-bit one-channel pixels, four pixels a register: limitedBase's clamps and
// truncation on the points two a register, the fractions v - i in double narrowed in the current mode,
// the weights in lanes, then per tap row each pixel's four taps loaded as one register, widened and
// converted, the four pixels' registers transposed into one register per tap, blended in blend16's
// association (the operands' order cannot matter: no sample is NaN) and stored by storeBlock. The
// blocks before moved each pixel's taps through the stack by scalar copies and conversions, most of
// their time.
template <class T>
void cubicQuadBlock1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, const double* px, const double* py,
                     T* d) {
  using VF = BlockVec<T>;
  static_assert(sizeof(VF) == 16 && kInnerBlock % 4 == 0, "four pixels a register");
  constexpr int G = kInnerBlock / 4;
  const QuadClamps c(cf);
  simd::Pack<VF, G> q;
  for (int g = 0; g < G; ++g) {
    __m128 wx[4], wy[4];
    const T* p[4];
    quadPoints(f, c, M, px + 4 * g, py + 4 * g, wx, wy, p);
    __m128 h[4];
    for (int r = 0; r < 4; ++r) {
      __m128 v0 = tapRow(p[0]), v1 = tapRow(p[1]), v2 = tapRow(p[2]), v3 = tapRow(p[3]);
      _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
      for (int k = 0; k < 4; ++k) p[k] = advance(p[k], f.srcStep);
      h[r] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(v0, wx[0]), _mm_mul_ps(v1, wx[1])), _mm_mul_ps(v2, wx[2])),
                        _mm_mul_ps(v3, wx[3]));
    }
    q.v[g] = VF(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(h[0], wy[0]), _mm_mul_ps(h[1], wy[1])), _mm_mul_ps(h[2], wy[2])),
                           _mm_mul_ps(h[3], wy[3])));
  }
  storeBlock<T>(q, d);
}

template void cubicQuadBlock1<uint16_t>(const Frame&, const CubicFrame&, CubicCoeffs<uint16_t>, const double*,
                                        const double*, uint16_t*);
template void cubicQuadBlock1<int16_t>(const Frame&, const CubicFrame&, CubicCoeffs<int16_t>, const double*,
                                       const double*, int16_t*);

// ---- 32f one channel: the inside and in-memory runs ----

// The orders below are those of the runs' objects before (the inside runs' blocks and pixels, the
// in-memory rows' blocks and pixels: four forms). Each addition and product is pinned; only where both
// operands are NaN does the order show, in which NaN the result keeps.

// cubicWeights of one fraction as the in-memory rows' pixels formed them: their code saw that
// m[1][2] = -m[1][0], m[3][2] = -m[3][1] and m[3][3] = -m[3][0], and subtracted those products, which
// rounds otherwise in a directed mode.
inline void directPixelWeights(const CubicCoeffs<float>& M, float t, float w[4]) {
  const float a = t < 0 ? -t : t;
  if (!(a > 1e-16f)) t = 0;
  const float at = t < 0 ? -t : t;
  const float t2 = at > 1e-8f ? t * t : 0.0f;
  const float t3 = at > 4.6416e-6f ? (t * t) * t : 0.0f;
  const float b1 = M.m[1][0] * t, c1 = M.m[3][1] * t3, c0 = M.m[3][0] * t3;
  w[0] = ((M.m[0][0] + b1) + M.m[2][0] * t2) + c0;
  w[1] = ((M.m[0][1] + M.m[1][1] * t) + M.m[2][1] * t2) + c1;
  w[2] = ((M.m[0][2] - b1) + M.m[2][2] * t2) - c1;
  w[3] = ((M.m[0][3] + M.m[1][3] * t) + M.m[2][3] * t2) - c0;
}

// A block of kInnerBlock 32f pixels, four a register (as cubicQuadBlock1, the taps as they are).
template <bool Direct>
void quadBlock32f(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, const double* px,
                  const double* py, float* d) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  constexpr int G = kInnerBlock / 4;
  const QuadClamps c(cf);
  for (int g = 0; g < G; ++g) {
    __m128 wx[4], wy[4];
    const float* p[4];
    quadPoints(f, c, M, px + 4 * g, py + 4 * g, wx, wy, p);
    __m128 h[4];
    for (int r = 0; r < 4; ++r) {
      __m128 v[4] = {_mm_loadu_ps(p[0]), _mm_loadu_ps(p[1]), _mm_loadu_ps(p[2]), _mm_loadu_ps(p[3])};
      _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
      for (int k = 0; k < 4; ++k) p[k] = advance(p[k], f.srcStep);
      // The products: tap first, the bottom row's weight first.
      __m128 t[4];
      for (int j = 0; j < 4; ++j) t[j] = r < 3 ? mulKeepingFirstNaN(v[j], wx[j]) : mulKeepingFirstNaN(wx[j], v[j]);
      if (Direct && r == 0) h[r] = addKeepingFirstNaN(addKeepingFirstNaN(t[2], addKeepingFirstNaN(t[1], t[0])), t[3]);
      else if (Direct && r < 3) h[r] = addKeepingFirstNaN(t[3], addKeepingFirstNaN(addKeepingFirstNaN(t[0], t[1]), t[2]));
      else h[r] = addKeepingFirstNaN(addKeepingFirstNaN(addKeepingFirstNaN(t[0], t[1]), t[2]), t[3]);
    }
    __m128 a[4];
    for (int r = 0; r < 4; ++r) a[r] = mulKeepingFirstNaN(h[r], wy[r]);
    const __m128 a01 = addKeepingFirstNaN(a[0], a[1]);
    _mm_storeu_ps(d + 4 * g, addKeepingFirstNaN(Direct ? addKeepingFirstNaN(a[2], a01) : addKeepingFirstNaN(a01, a[2]), a[3]));
  }
}

// One 32f pixel of those runs (their last pixels, fewer than a block): cubicPixel's rule.
template <bool Direct>
inline float quadPixel32f(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double xs, double ys) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const int32_t kx = limitedBase(xs, cf.minX + 1, cf.maxX - 2), ky = limitedBase(ys, cf.minY + 1, cf.maxY - 2);
  float wx[4], wy[4];
  if constexpr (Direct) {
    directPixelWeights(M, static_cast<float>(xs - kx), wx);
    directPixelWeights(M, static_cast<float>(ys - ky), wy);
  } else {
    cubicWeights<float>(M, static_cast<float>(xs - kx), wx);
    cubicWeights<float>(M, static_cast<float>(ys - ky), wy);
  }
  const float* p = srcPx<float, 1>(f, kx - 1, ky - 1);
  float h[4];
  for (int r = 0; r < 4; ++r, p = advance(p, f.srcStep)) {
    float t[4];
    for (int j = 0; j < 4; ++j)
      t[j] = r < 3 || (Direct && j == 0) ? mulKeepingFirstNaN(p[j], wx[j]) : mulKeepingFirstNaN(wx[j], p[j]);
    const float s = Direct && r == 0 ? addKeepingFirstNaN(t[0], t[1]) : addKeepingFirstNaN(t[1], t[0]);
    const float s2 = addKeepingFirstNaN(t[2], s);
    h[r] = r < 3 ? addKeepingFirstNaN(s2, t[3]) : addKeepingFirstNaN(t[3], s2);
  }
  float a[4];
  for (int r = 0; r < 4; ++r) a[r] = mulKeepingFirstNaN(h[r], wy[r]);
  return addKeepingFirstNaN(addKeepingFirstNaN(a[2], addKeepingFirstNaN(a[0], a[1])), a[3]);
}

template <bool Direct>
void cubicQuadRun32f(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double& xs, double& ys,
                     float* d, int64_t n) {
  for (; n >= kInnerBlock; n -= kInnerBlock, d += kInnerBlock) {
    double px[kInnerBlock], py[kInnerBlock];
    for (int k = 0; k < kInnerBlock; ++k) {
      px[k] = xs, py[k] = ys;
      xs += f.c[0], ys += f.c[3];
    }
    quadBlock32f<Direct>(f, cf, M, px, py, d);
  }
  const double sx = f.c[0], sy = f.c[3];
  double qx = xs, qy = ys;
  for (; n > 0; --n, ++d) {
    *d = quadPixel32f<Direct>(f, cf, M, qx, qy);
    qx += sx, qy += sy;
  }
  xs = qx, ys = qy;
}
template void cubicQuadRun32f<false>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                     int64_t);
template void cubicQuadRun32f<true>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                    int64_t);

// ---- 32f three channels: the inside runs ----

// The orders below are those of this build's inside pixels of three channels before (the constant and
// the clamped rows' runs alike, but for one product). Only where both operands are NaN does an order
// show, in which NaN the result keeps; a fraction is never NaN (a NaN one is flushed to 0).

// cubicWeights on four fractions in the pixels' order: ((m2 t^2) + ((m1 t) + m0)) + m3 t^3.
inline void quadWeights3(const CubicCoeffs<float>& M, __m128 u, __m128 (&w)[4]) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  u = _mm_and_ps(_mm_cmpgt_ps(_mm_and_ps(u, absMask), _mm_set1_ps(1e-16f)), u);
  const __m128 at = _mm_and_ps(u, absMask), uu = _mm_mul_ps(u, u);
  const __m128 u2 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_set1_ps(1e-8f)), uu);
  const __m128 u3 = _mm_and_ps(_mm_cmpgt_ps(at, _mm_set1_ps(4.6416e-6f)), _mm_mul_ps(uu, u));
  for (int j = 0; j < 4; ++j) {
    const __m128 lin = addKeepingFirstNaN(mulKeepingFirstNaN(_mm_set1_ps(M.m[1][j]), u), _mm_set1_ps(M.m[0][j]));
    w[j] = addKeepingFirstNaN(addKeepingFirstNaN(mulKeepingFirstNaN(_mm_set1_ps(M.m[2][j]), u2), lin),
                              mulKeepingFirstNaN(_mm_set1_ps(M.m[3][j]), u3));
  }
}

// Lane K of v in all four lanes.
template <int K>
inline __m128 laneOf(__m128 v) {
  return _mm_shuffle_ps(v, v, K * 0x55);
}

// Pixel K of four (weights in lane K) whose first tap is p, a channel a lane (the fourth lane a
// neighbour's, never stored). Each tap from its own element on, the last from the element before it
// and moved down one lane, so that no read passes the tap row. Products tap first, h = (p2 + (p1 + p0))
// + p3 and ((a0 + a1) + a2) + a3; the third channel took its last row's second product (and in the
// constant rows its first) weight first and summed (a2 + (a0 + a1)) + a3.
template <int K, bool Band>
inline __m128 quadPixel3(const float* p, intptr_t step, const __m128 (&wx)[4], const __m128 (&wy)[4]) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const __m128 g[4] = {laneOf<K>(wx[0]), laneOf<K>(wx[1]), laneOf<K>(wx[2]), laneOf<K>(wx[3])};
  __m128 a[4];
  for (int r = 0; r < 4; ++r, p = advance(p, step)) {
    const __m128 last = _mm_loadu_ps(p + 8);
    const __m128 v[4] = {_mm_loadu_ps(p), _mm_loadu_ps(p + 3), _mm_loadu_ps(p + 6), _mm_shuffle_ps(last, last, 0xF9)};
    __m128 t[4];
    for (int j = 0; j < 4; ++j) t[j] = mulKeepingFirstNaN(v[j], g[j]);
    if (r == 3) {
      t[1] = _mm_blend_ps(t[1], mulKeepingFirstNaN(g[1], v[1]), 4);
      if (Band) t[0] = _mm_blend_ps(t[0], mulKeepingFirstNaN(g[0], v[0]), 4);
    }
    const __m128 h = addKeepingFirstNaN(addKeepingFirstNaN(t[2], addKeepingFirstNaN(t[1], t[0])), t[3]);
    a[r] = mulKeepingFirstNaN(h, laneOf<K>(wy[r]));
  }
  const __m128 a01 = addKeepingFirstNaN(a[0], a[1]);
  const __m128 s = _mm_blend_ps(addKeepingFirstNaN(a01, a[2]), addKeepingFirstNaN(a[2], a01), 4);
  return addKeepingFirstNaN(s, a[3]);
}

// The inside runs of 32f three-channel pixels: four points at a time (quadPoints' clamps, truncations
// and fractions, the weights of quadWeights3), then each pixel in a register; the last group's points
// padded with the run's last one and only its pixels stored (runPoints). The pixels before went one by
// one, a channel at a time in scalar registers.
template <bool Band>
void cubicRun32f3(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double& xs, double& ys,
                  float* d, int64_t n) {
  const QuadClamps c(cf);
  const double sx = f.c[0], sy = f.c[3];
  double qx = xs, qy = ys;
  for (; n > 0; n -= 4, d += 12) {
    double x[4], y[4];
    const int m = runPoints(qx, qy, sx, sy, n, x, y);
    const __m128d x0 = _mm_loadu_pd(x), x1 = _mm_loadu_pd(x + 2), y0 = _mm_loadu_pd(y), y1 = _mm_loadu_pd(y + 2);
    const __m128i ix0 = limitedBases(x0, c.loX, c.hiX, c.top), ix1 = limitedBases(x1, c.loX, c.hiX, c.top);
    const __m128i iy0 = limitedBases(y0, c.loY, c.hiY, c.top), iy1 = limitedBases(y1, c.loY, c.hiY, c.top);
    __m128 wx[4], wy[4];
    quadWeights3(M, _mm_movelh_ps(fractions(x0, ix0), fractions(x1, ix1)), wx);
    quadWeights3(M, _mm_movelh_ps(fractions(y0, iy0), fractions(y1, iy1)), wy);
    const intptr_t step = f.srcStep;
    auto at = [&](int32_t kx, int32_t ky) { return srcPx<float, 3>(f, kx - 1, ky - 1); };
    simd::Vec<float, 16> r[4];
    r[0] = quadPixel3<0, Band>(at(_mm_cvtsi128_si32(ix0), _mm_cvtsi128_si32(iy0)), step, wx, wy);
    r[1] = quadPixel3<1, Band>(at(_mm_extract_epi32(ix0, 1), _mm_extract_epi32(iy0, 1)), step, wx, wy);
    r[2] = quadPixel3<2, Band>(at(_mm_cvtsi128_si32(ix1), _mm_cvtsi128_si32(iy1)), step, wx, wy);
    r[3] = quadPixel3<3, Band>(at(_mm_extract_epi32(ix1, 1), _mm_extract_epi32(iy1, 1)), step, wx, wy);
    if (m == 4) {
      storeQuads3(r, d);
    } else {
      alignas(16) float out[12];
      storeQuads3(r, out);
      __builtin_memcpy(d, out, sizeof(float) * 3 * m);
    }
  }
  xs = qx, ys = qy;
}
template void cubicRun32f3<false>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                  int64_t);
template void cubicRun32f3<true>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                 int64_t);

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif

#if WYQ_WARP_CUBIC_OCT_LANES
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

namespace {

using VF8 = simd::Vec<float, 32>;

// a + b and a * b, a's NaN kept where both are NaN: the order of each operation below is the one the
// AVX2 build's blocks had (cubicBlock, the inside and the in-memory runs alike): in the weights the
// fraction's power before the coefficient and each power's product before the sum so far; in the blend
// the weight before the tap, each row's sum before its y weight, and every sum's left operand first.
inline VF8 add(VF8 a, VF8 b) { return simd::addKeepingFirstNaN(a, b); }
inline VF8 mul(VF8 a, VF8 b) { return simd::mulKeepingFirstNaN(a, b); }
inline VF8 splat8(float v) { return VF8(_mm256_set1_ps(v)); }

// limitedBase on four points: below lo, NaN and 2^31 or beyond give lo; then lowered to hi; then
// truncated (exact on the limited point).
inline __m128i limitedBases4(__m256d v, __m256d lo, __m256d hi, __m256d top) {
  const __m256d in = _mm256_and_pd(_mm256_cmp_pd(v, lo, _CMP_GT_OQ), _mm256_cmp_pd(v, top, _CMP_LT_OQ));
  return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_blendv_pd(lo, v, in), hi));
}

// The four points' fractions v - i in double, narrowed in the current mode.
inline __m128 fractions4(__m256d v, __m128i i) {
  return _mm256_cvtpd_ps(_mm256_sub_pd(v, _mm256_cvtepi32_pd(i)));
}

// cubicWeights on eight fractions, lane by lane (a NaN fraction fails every test and becomes 0).
template <class T>
inline void octWeights(const CubicCoeffs<T>& M, __m256 u, VF8 (&w)[4]) {
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  u = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(u, absMask), _mm256_set1_ps(1e-16f), _CMP_GT_OQ), u);
  const __m256 at = _mm256_and_ps(u, absMask), uu = _mm256_mul_ps(u, u);
  const VF8 t1 = VF8(u);
  const VF8 t2 = VF8(_mm256_and_ps(_mm256_cmp_ps(at, _mm256_set1_ps(1e-8f), _CMP_GT_OQ), uu));
  const VF8 t3 = VF8(_mm256_and_ps(_mm256_cmp_ps(at, _mm256_set1_ps(4.6416e-6f), _CMP_GT_OQ), _mm256_mul_ps(uu, u)));
  for (int j = 0; j < 4; ++j)
    w[j] = add(add(add(mul(t1, splat8(M.m[1][j])), splat8(M.m[0][j])), mul(t2, splat8(M.m[2][j]))),
               mul(t3, splat8(M.m[3][j])));
}

// Two pixels' tap rows (four adjacent samples each) as float lanes 0-3 and 4-7 (exact).
template <class T>
inline __m256 tapRows(const T* a, const T* b) {
  if constexpr (std::is_same_v<T, float>) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(a)), _mm_loadu_ps(b), 1);
  } else {
    const __m128i w = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                                    reinterpret_cast<const double*>(b)));
    return _mm256_cvtepi32_ps(std::is_same_v<T, uint16_t> ? _mm256_cvtepu16_epi32(w) : _mm256_cvtepi16_epi32(w));
  }
}

// Eight points x[k], y[k] under the inside or in-memory rule: their bases clamped and truncated four
// points a register (kx, ky) and their fractions' weights in lanes.
template <class T>
inline void octPoints(const CubicFrame& cf, const CubicCoeffs<T>& M, const double* x, const double* y, VF8 (&wx)[4],
                      VF8 (&wy)[4], int32_t (&kx)[8], int32_t (&ky)[8]) {
  const __m256d top = _mm256_set1_pd(2147483648.0);
  const __m256d loX = _mm256_set1_pd(static_cast<double>(cf.minX + 1));
  const __m256d hiX = _mm256_set1_pd(static_cast<double>(cf.maxX - 2));
  const __m256d loY = _mm256_set1_pd(static_cast<double>(cf.minY + 1));
  const __m256d hiY = _mm256_set1_pd(static_cast<double>(cf.maxY - 2));
  const __m256d x0 = _mm256_loadu_pd(x), x1 = _mm256_loadu_pd(x + 4);
  const __m256d y0 = _mm256_loadu_pd(y), y1 = _mm256_loadu_pd(y + 4);
  const __m128i ix0 = limitedBases4(x0, loX, hiX, top), ix1 = limitedBases4(x1, loX, hiX, top);
  const __m128i iy0 = limitedBases4(y0, loY, hiY, top), iy1 = limitedBases4(y1, loY, hiY, top);
  octWeights(M, _mm256_set_m128(fractions4(x1, ix1), fractions4(x0, ix0)), wx);
  octWeights(M, _mm256_set_m128(fractions4(y1, iy1), fractions4(y0, iy0)), wy);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(kx), _mm256_set_m128i(ix1, ix0));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(ky), _mm256_set_m128i(iy1, iy0));
}

// Eight pixels of the inside or in-memory rule from their points x[k], y[k]: the bases clamped and
// truncated four points a register, the fractions' weights in lanes, then per tap row each pixel's four
// taps as four lanes, pixels k and k + 4 in one register, transposed into one register per tap (pixel k
// in lane k), and blended in blend16's association.
// TailSum: the y blend in the order of the inside runs' last pixels before, ((a1 + a0) then a2 + that)
// + a3 (the blocks: ((a0 + a1) + a2) + a3), so that such a pixel keeps the NaN it kept.
template <class T, bool TailSum = false>
inline VF8 octPixels(const Frame& f, const CubicFrame& cf, const CubicCoeffs<T>& M, const double* x, const double* y) {
  VF8 wx[4], wy[4];
  alignas(32) int32_t kx[8], ky[8];
  octPoints(cf, M, x, y, wx, wy, kx, ky);
  const T* p[8];
  for (int k = 0; k < 8; ++k) p[k] = srcPx<T, 1>(f, kx[k] - 1, ky[k] - 1);
  VF8 h[4];
  for (int r = 0; r < 4; ++r) {
    const __m256 a = tapRows(p[0], p[4]), b = tapRows(p[1], p[5]), c = tapRows(p[2], p[6]), e = tapRows(p[3], p[7]);
    const __m256 ab0 = _mm256_unpacklo_ps(a, b), ab1 = _mm256_unpackhi_ps(a, b);
    const __m256 ce0 = _mm256_unpacklo_ps(c, e), ce1 = _mm256_unpackhi_ps(c, e);
    const VF8 v0 = VF8(_mm256_shuffle_ps(ab0, ce0, 0x44)), v1 = VF8(_mm256_shuffle_ps(ab0, ce0, 0xEE));
    const VF8 v2 = VF8(_mm256_shuffle_ps(ab1, ce1, 0x44)), v3 = VF8(_mm256_shuffle_ps(ab1, ce1, 0xEE));
    for (int k = 0; k < 8; ++k) p[k] = advance(p[k], f.srcStep);
    h[r] = add(add(add(mul(wx[0], v0), mul(wx[1], v1)), mul(wx[2], v2)), mul(wx[3], v3));
  }
  VF8 a[4];
  for (int r = 0; r < 4; ++r) a[r] = mul(h[r], wy[r]);
  if constexpr (TailSum) return add(add(a[2], add(a[1], a[0])), a[3]);
  return add(add(add(a[0], a[1]), a[2]), a[3]);
}

}  // namespace

// cubicBlock for kInnerBlock 16u, 16s or 32f one-channel pixels, eight a register (octPixels), stored as
// storeBlock does. The blocks before copied each pixel's 16 taps through the stack one by one and
// converted them there.
template <class T>
void cubicOctBlock1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, const double* px, const double* py,
                    T* d) {
  static_assert(kInnerBlock % 8 == 0, "eight pixels a register");
  constexpr int G = kInnerBlock / 8;
  simd::Pack<VF8, G> q;
  for (int g = 0; g < G; ++g) q.v[g] = octPixels<T>(f, cf, M, px + 8 * g, py + 8 * g);
  storeBlock<T>(q, d);
}

// The blocks of an inside or in-memory run: the points as the run forms them (one addition at a time,
// from xs, ys, in locals; the point after the last block left there).
template <class T>
void cubicOctBlocks1(const Frame& f, const CubicFrame& cf, CubicCoeffs<T> M, double& xs, double& ys, T* d,
                     int64_t blocks) {
  const double sx = f.c[0], sy = f.c[3];
  double qx = xs, qy = ys;
  for (; blocks > 0; --blocks, d += kInnerBlock) {
    double px[kInnerBlock], py[kInnerBlock];
    for (int k = 0; k < kInnerBlock; ++k) {
      px[k] = qx, py[k] = qy;
      qx += sx, qy += sy;
    }
    cubicOctBlock1<T>(f, cf, M, px, py, d);
  }
  xs = qx, ys = qy;
}

// One 32f pixel of the inside rule in the order of octPixels<float, true>, in scalar registers.
inline float octTailPixel(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double xs, double ys) {
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  const int32_t kx = limitedBase(xs, cf.minX + 1, cf.maxX - 2), ky = limitedBase(ys, cf.minY + 1, cf.maxY - 2);
  float w[2][4];
  const float fr[2] = {static_cast<float>(xs - kx), static_cast<float>(ys - ky)};
  for (int e = 0; e < 2; ++e) {
    float t = fr[e];
    if (!((t < 0 ? -t : t) > 1e-16f)) t = 0;
    const float at = t < 0 ? -t : t;
    const float t2 = at > 1e-8f ? t * t : 0.0f, t3 = at > 4.6416e-6f ? (t * t) * t : 0.0f;
    for (int j = 0; j < 4; ++j)
      w[e][j] = addKeepingFirstNaN(addKeepingFirstNaN(addKeepingFirstNaN(mulKeepingFirstNaN(t, M.m[1][j]), M.m[0][j]),
                                                      mulKeepingFirstNaN(t2, M.m[2][j])),
                                   mulKeepingFirstNaN(t3, M.m[3][j]));
  }
  const float* p = srcPx<float, 1>(f, kx - 1, ky - 1);
  float a[4];
  for (int r = 0; r < 4; ++r, p = advance(p, f.srcStep)) {
    float h = addKeepingFirstNaN(mulKeepingFirstNaN(w[0][0], p[0]), mulKeepingFirstNaN(w[0][1], p[1]));
    h = addKeepingFirstNaN(addKeepingFirstNaN(h, mulKeepingFirstNaN(w[0][2], p[2])), mulKeepingFirstNaN(w[0][3], p[3]));
    a[r] = mulKeepingFirstNaN(h, w[1][r]);
  }
  return addKeepingFirstNaN(addKeepingFirstNaN(a[2], addKeepingFirstNaN(a[1], a[0])), a[3]);
}

// The inside runs of 32f one-channel pixels: the blocks as cubicOctBlocks1, then the last pixels (fewer
// than a block), their points continued one addition at a time: one or two pixels one by one, more in
// lanes too, the points padded with the last one (the limited base keeps any point's taps inside) and
// only the first ones stored. The run was out of line before and its last pixels went one by one.
void cubicOctRun32f(const Frame& f, const CubicFrame& cf, CubicCoeffs<float> M, double& xs, double& ys, float* d,
                    int64_t n) {
  const int64_t blocks = n / kInnerBlock;
  if (blocks > 0) cubicOctBlocks1<float>(f, cf, M, xs, ys, d, blocks);
  const int rest = static_cast<int>(n - blocks * kInnerBlock);
  if (rest == 0) return;
  d += blocks * kInnerBlock;
  const double sx = f.c[0], sy = f.c[3];
  double qx = xs, qy = ys;
  if (rest <= 2) {
    for (int k = 0; k < rest; ++k) {
      d[k] = octTailPixel(f, cf, M, qx, qy);
      qx += sx, qy += sy;
    }
    xs = qx, ys = qy;
    return;
  }
  double px[kInnerBlock], py[kInnerBlock];
  for (int k = 0; k < rest; ++k) {
    px[k] = qx, py[k] = qy;
    qx += sx, qy += sy;
  }
  xs = qx, ys = qy;
  for (int k = rest; k < kInnerBlock; ++k) px[k] = px[rest - 1], py[k] = py[rest - 1];
  alignas(32) float out[kInnerBlock];
  simd::store(out, octPixels<float, true>(f, cf, M, px, py));
  if (rest > 8) simd::store(out + 8, octPixels<float, true>(f, cf, M, px + 8, py + 8));
  __builtin_memcpy(d, out, sizeof(float) * rest);
}

// ---- 32f three channels: the inside runs ----

// Pixels k and k + 1 of eight (weights in lanes k and k + 1 of wx, wy) whose first taps are a and b, a
// pixel in each 16-byte half, a channel a lane (the fourth lane a neighbour's, never stored). Each tap
// from its own element on, the last from the element before it and moved down one lane, so that no
// read passes the tap row. The inside pixels' orders in this build, every channel alike: products weight
// first, h = ((p0 + p1) + p2) + p3, then ((a0 + a1) + a2) + a3 (the weights as octWeights forms them).
inline VF8 octPair3(const float* a, const float* b, intptr_t step, const VF8 (&wx)[4], const VF8 (&wy)[4], int k) {
  const __m256i spread = _mm256_setr_epi32(k, k, k, k, k + 1, k + 1, k + 1, k + 1);
  VF8 g[4], e[4];
  for (int j = 0; j < 4; ++j) {
    g[j] = VF8(_mm256_permutevar8x32_ps(__m256(wx[j]), spread));
    e[j] = VF8(_mm256_permutevar8x32_ps(__m256(wy[j]), spread));
  }
  VF8 s;
  for (int r = 0; r < 4; ++r, a = advance(a, step), b = advance(b, step)) {
    const VF8 v0 = VF8(tapRows(a, b)), v1 = VF8(tapRows(a + 3, b + 3)), v2 = VF8(tapRows(a + 6, b + 6));
    const VF8 v3 = VF8(_mm256_permute_ps(tapRows(a + 8, b + 8), 0xF9));
    const VF8 h = add(add(add(mul(g[0], v0), mul(g[1], v1)), mul(g[2], v2)), mul(g[3], v3));
    s = r == 0 ? mul(h, e[0]) : add(s, mul(h, e[r]));
  }
  return s;
}

// The inside runs of 32f three-channel pixels: eight points at a time (octPoints), then two pixels a
// register, stored as 24 elements; the last group's points padded with the run's last one and only its
// pixels stored (runPoints). The pixels before went one by one, a channel at a time in scalar registers.
// (Band: the constant rows' runs, whose orders here are those of the clamped rows'.)
template <bool Band>
void cubicRun32f3(const Frame& f, const CubicFrame& cf, const CubicCoeffs<float>& M, double& xs, double& ys,
                  float* d, int64_t n) {
  const double sx = f.c[0], sy = f.c[3];
  double qx = xs, qy = ys;
  for (; n > 0; n -= 8, d += 24) {
    double x[8], y[8];
    const int m = runPoints(qx, qy, sx, sy, n, x, y);
    VF8 wx[4], wy[4];
    alignas(32) int32_t kx[8], ky[8];
    octPoints(cf, M, x, y, wx, wy, kx, ky);
    auto at = [&](int k) { return srcPx<float, 3>(f, kx[k] - 1, ky[k] - 1); };
    VF8 q[4];
    for (int e = 0; e < 4; ++e) q[e] = octPair3(at(2 * e), at(2 * e + 1), f.srcStep, wx, wy, 2 * e);
    float* o = d;
    alignas(32) float out[24];
    if (m < 8) o = out;
    simd::store(o, __builtin_shufflevector(q[0], q[1], 0, 1, 2, 4, 5, 6, 8, 9));
    simd::store(o + 8, __builtin_shufflevector(q[1], q[2], 2, 4, 5, 6, 8, 9, 10, 12));
    simd::store(o + 16, __builtin_shufflevector(q[2], q[3], 5, 6, 8, 9, 10, 12, 13, 14));
    if (m < 8) __builtin_memcpy(d, out, sizeof(float) * 3 * m);
  }
  xs = qx, ys = qy;
}
template void cubicRun32f3<false>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                  int64_t);
template void cubicRun32f3<true>(const Frame&, const CubicFrame&, const CubicCoeffs<float>&, double&, double&, float*,
                                 int64_t);

#define WYQ_OCT_MEMBERS(T)                                                                                          \
  template void cubicOctBlock1<T>(const Frame&, const CubicFrame&, CubicCoeffs<T>, const double*, const double*, T*); \
  template void cubicOctBlocks1<T>(const Frame&, const CubicFrame&, CubicCoeffs<T>, double&, double&, T*, int64_t);
WYQ_OCT_MEMBERS(uint16_t)
WYQ_OCT_MEMBERS(int16_t)
WYQ_OCT_MEMBERS(float)
#undef WYQ_OCT_MEMBERS

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
