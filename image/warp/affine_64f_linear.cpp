// The inner blocks' pixels of the linear affine warp of 64f three- and four-channel data in the x86-64
// builds from SSE4.1 on (innerLanes64): apart from the members, whose code keeps its placement.
#include "image/warp/affine_rows.h"

#if WYQ_WARP_AFFINE_LANES64
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

// Every point's index and fraction first, two points a register (innerBlock's clamps, truncation and
// v - i; three channels: each pixel's tap lines prefetched as its address is known), then the taps loaded
// from the source rows straight into registers of two elements and blended there with blendBlock's
// operations, each addition and product keeping the operand whose NaN that build's blocks kept (the
// difference's, the product's, then the sum's), and stored to the destination. Three channels go two
// pixels (three registers) at a time, the middle register holding the first pixel's last element and the
// second's first, with both pixels' fractions. The block before copied each pixel's taps to the stack,
// spread them by channel and blended from there: against it, 64 x 64 to 1920 x 1080 rotations and 0.75
// scales under every border ran at 1.25 to 1.9 (three channels) and 1.7 to 2.35 (four) times its speed
// in the SSE4.2 build, at 1.2 to 1.45 and 1.4 to 1.9 in the AVX2 build. Without the prefetches three
// channels' 1920 x 1080 rotations ran at 0.71 of it (SSE4.2: the blends waited on the loads); four
// channels ran slower with them (1.4 against 1.9 there), so only three channels take them.
template <int C>
void innerLanes64(const Frame& f, const double* px, const double* py, double* d) {
  using VD = simd::Vec<double, 16>;
  using simd::addKeepingFirstNaN, simd::mulKeepingFirstNaN;
  constexpr int P = kInnerBlock;
  const __m128d hx = _mm_set1_pd(static_cast<double>(f.srcLastX) - 1);
  const __m128d hy = _mm_set1_pd(static_cast<double>(f.srcLastY) - 1);
  const __m128d zero = _mm_setzero_pd(), range = _mm_set1_pd(2147483648.0);
  alignas(16) double fx[P], fy[P];
  const double* t[P];
  auto touch = [&f](const double* a) {
    // The pair's first and last element of both rows (2 C elements: they may span two lines).
    const char* b = reinterpret_cast<const char*>(advance(a, f.srcStep));
    _mm_prefetch(reinterpret_cast<const char*>(a), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(a + 2 * C - 1), _MM_HINT_T0);
    _mm_prefetch(b, _MM_HINT_T0);
    _mm_prefetch(b + (2 * C - 1) * sizeof(double), _MM_HINT_T0);
  };
  for (int k = 0; k < P; k += 2) {
    const __m128d x = _mm_loadu_pd(px + k), y = _mm_loadu_pd(py + k);
    // NaN, 0 and below, 2^31 and beyond to 0; then at most the last column (row) but one.
    const __m128d cx = _mm_min_pd(_mm_and_pd(x, _mm_and_pd(_mm_cmpgt_pd(x, zero), _mm_cmplt_pd(x, range))), hx);
    const __m128d cy = _mm_min_pd(_mm_and_pd(y, _mm_and_pd(_mm_cmpgt_pd(y, zero), _mm_cmplt_pd(y, range))), hy);
    const __m128i ix = _mm_cvttpd_epi32(cx), iy = _mm_cvttpd_epi32(cy);
    _mm_store_pd(fx + k, _mm_sub_pd(x, _mm_cvtepi32_pd(ix)));
    _mm_store_pd(fy + k, _mm_sub_pd(y, _mm_cvtepi32_pd(iy)));
    t[k] = srcPx<double, C>(f, _mm_cvtsi128_si32(ix), _mm_cvtsi128_si32(iy));
    t[k + 1] = srcPx<double, C>(f, _mm_extract_epi32(ix, 1), _mm_extract_epi32(iy, 1));
    if constexpr (C == 3) touch(t[k]), touch(t[k + 1]);
  }
  auto blend = [](VD a, VD b, VD c, VD e, VD gx, VD gy) {
    const VD top = addKeepingFirstNaN(mulKeepingFirstNaN(b - a, gx), a);
    const VD s = addKeepingFirstNaN(mulKeepingFirstNaN(e - c, gx) - top, c);
    return addKeepingFirstNaN(mulKeepingFirstNaN(s, gy), top);
  };
  auto ld = [](const double* p) { return simd::load<VD>(p); };
  auto two = [](const double* p, const double* q) { return VD(_mm_loadh_pd(_mm_load_sd(p), q)); };
  if constexpr (C == 4) {
    for (int k = 0; k < P; ++k) {
      const double* a = t[k];
      const double* b = advance(a, f.srcStep);
      const VD gx = VD(_mm_load1_pd(fx + k)), gy = VD(_mm_load1_pd(fy + k));
      simd::store(d + 4 * k, blend(ld(a), ld(a + 4), ld(b), ld(b + 4), gx, gy));
      simd::store(d + 4 * k + 2, blend(ld(a + 2), ld(a + 6), ld(b + 2), ld(b + 6), gx, gy));
    }
  } else {
    for (int k = 0; k < P; k += 2) {
      const double *p = t[k], *q = t[k + 1];
      const double *pb = advance(p, f.srcStep), *qb = advance(q, f.srcStep);
      const VD gp = VD(_mm_load1_pd(fx + k)), hp = VD(_mm_load1_pd(fy + k));
      const VD gq = VD(_mm_load1_pd(fx + k + 1)), hq = VD(_mm_load1_pd(fy + k + 1));
      const VD gm = simd::load<VD>(fx + k), hm = simd::load<VD>(fy + k);
      simd::store(d + 3 * k, blend(ld(p), ld(p + 3), ld(pb), ld(pb + 3), gp, hp));
      simd::store(d + 3 * k + 2, blend(two(p + 2, q), two(p + 5, q + 3), two(pb + 2, qb), two(pb + 5, qb + 3), gm, hm));
      simd::store(d + 3 * k + 4, blend(ld(q + 1), ld(q + 4), ld(qb + 1), ld(qb + 4), gq, hq));
    }
  }
}
template void innerLanes64<3>(const Frame&, const double*, const double*, double*);
template void innerLanes64<4>(const Frame&, const double*, const double*, double*);

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
