// The cubic affine warp's inner blocks of 16u and 16s one-channel pixels (cubicQuadBlock1) and the
// inside and in-memory runs of 32f one-channel pixels (cubicQuadRun32f) in the x86-64 SSE4.2 build:
// apart from the members, whose code keeps its placement.
#include "image/warp/affine_rows.h"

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

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
