// The cubic affine warp's inner blocks of 16u and 16s one-channel pixels in the x86-64 SSE4.2 build
// (cubicQuadBlock1): apart from the members, whose code keeps its placement.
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
  const __m128d top = _mm_set1_pd(2147483648.0);
  const __m128d loX = _mm_set1_pd(static_cast<double>(cf.minX + 1)), hiX = _mm_set1_pd(static_cast<double>(cf.maxX - 2));
  const __m128d loY = _mm_set1_pd(static_cast<double>(cf.minY + 1)), hiY = _mm_set1_pd(static_cast<double>(cf.maxY - 2));
  // limitedBase: below lo, NaN and 2^31 or beyond give lo; then lowered to hi (the minimum keeps its
  // first operand unless that is below the second); the truncation is exact on the result.
  auto base = [&](__m128d v, __m128d lo, __m128d hi) {
    const __m128d in = _mm_and_pd(_mm_cmpgt_pd(v, lo), _mm_cmplt_pd(v, top));
    return _mm_cvttpd_epi32(_mm_min_pd(_mm_blendv_pd(lo, v, in), hi));
  };
  auto fraction = [](__m128d v, __m128i i) { return _mm_cvtpd_ps(_mm_sub_pd(v, _mm_cvtepi32_pd(i))); };
  simd::Pack<VF, G> q;
  for (int g = 0; g < G; ++g) {
    const double* x = px + 4 * g;
    const double* y = py + 4 * g;
    const __m128d x0 = _mm_loadu_pd(x), x1 = _mm_loadu_pd(x + 2), y0 = _mm_loadu_pd(y), y1 = _mm_loadu_pd(y + 2);
    const __m128i ix0 = base(x0, loX, hiX), ix1 = base(x1, loX, hiX);
    const __m128i iy0 = base(y0, loY, hiY), iy1 = base(y1, loY, hiY);
    __m128 wx[4], wy[4];
    laneWeights(M, _mm_movelh_ps(fraction(x0, ix0), fraction(x1, ix1)), wx);
    laneWeights(M, _mm_movelh_ps(fraction(y0, iy0), fraction(y1, iy1)), wy);
    const T* p[4] = {srcPx<T, 1>(f, _mm_cvtsi128_si32(ix0) - 1, _mm_cvtsi128_si32(iy0) - 1),
                     srcPx<T, 1>(f, _mm_extract_epi32(ix0, 1) - 1, _mm_extract_epi32(iy0, 1) - 1),
                     srcPx<T, 1>(f, _mm_cvtsi128_si32(ix1) - 1, _mm_cvtsi128_si32(iy1) - 1),
                     srcPx<T, 1>(f, _mm_extract_epi32(ix1, 1) - 1, _mm_extract_epi32(iy1, 1) - 1)};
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

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
