// The inside rule's runs of the cubic affine warp of 64f one-channel data in the x86-64 SSE4.2 and AVX2
// builds (cubicLaneRun64): apart from the members, whose code keeps its placement and its operand orders.
#include "image/warp/affine_rows.h"

#if WYQ_WARP_CUBIC_LANES64
WYQ_NS_BEGIN
namespace image {
namespace warp {
namespace rows {

namespace {

#if defined(__AVX2__)
constexpr int kLanes = 4;
using VD = simd::Vec<double, 32>;
inline VD loadD(const double* p) { return VD(_mm256_loadu_pd(p)); }
inline VD splatD(double v) { return VD(_mm256_set1_pd(v)); }
inline VD gtD(VD a, VD b) { return VD(_mm256_cmp_pd(a, b, _CMP_GT_OQ)); }
inline VD ltD(VD a, VD b) { return VD(_mm256_cmp_pd(a, b, _CMP_LT_OQ)); }
inline VD andD(VD a, VD b) { return VD(_mm256_and_pd(a, b)); }
// m's lanes set: a's lane, else b's.
inline VD pickD(VD m, VD a, VD b) { return VD(_mm256_blendv_pd(b, a, m)); }
inline VD minD(VD a, VD b) { return VD(_mm256_min_pd(a, b)); }
inline VD absD(VD a) { return VD(_mm256_andnot_pd(_mm256_set1_pd(-0.0), a)); }
inline __m128i truncD(VD a) { return _mm256_cvttpd_epi32(a); }
inline VD fromI(__m128i a) { return VD(_mm256_cvtepi32_pd(a)); }
inline void storeD(double* p, VD a) { _mm256_storeu_pd(p, a); }
#else
constexpr int kLanes = 2;
using VD = simd::Vec<double, 16>;
inline VD loadD(const double* p) { return VD(_mm_loadu_pd(p)); }
inline VD splatD(double v) { return VD(_mm_set1_pd(v)); }
inline VD gtD(VD a, VD b) { return VD(_mm_cmpgt_pd(a, b)); }
inline VD ltD(VD a, VD b) { return VD(_mm_cmplt_pd(a, b)); }
inline VD andD(VD a, VD b) { return VD(_mm_and_pd(a, b)); }
inline VD pickD(VD m, VD a, VD b) { return VD(_mm_blendv_pd(b, a, m)); }
inline VD minD(VD a, VD b) { return VD(_mm_min_pd(a, b)); }
inline VD absD(VD a) { return VD(_mm_andnot_pd(_mm_set1_pd(-0.0), a)); }
inline __m128i truncD(VD a) { return _mm_cvttpd_epi32(a); }
inline VD fromI(__m128i a) { return VD(_mm_cvtepi32_pd(a)); }
inline void storeD(double* p, VD a) { _mm_storeu_pd(p, a); }
#endif

// a + b and a * b, a's NaN kept where both are NaN.
inline VD add(VD a, VD b) { return simd::addKeepingFirstNaN(a, b); }
inline VD mul(VD a, VD b) { return simd::mulKeepingFirstNaN(a, b); }

// The four tap rows' taps of kLanes pixels whose tap rows start at p[0 …] (four adjacent elements each),
// one tap a register, pixel k in lane k: two elements a load, the pixels' pairs interleaved.
inline void taps(const double* const* p, VD (&v)[4]) {
#if defined(__AVX2__)
  const __m256d a = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[0])), _mm_loadu_pd(p[2]), 1);
  const __m256d b = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[1])), _mm_loadu_pd(p[3]), 1);
  const __m256d c = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[0] + 2)), _mm_loadu_pd(p[2] + 2), 1);
  const __m256d e = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p[1] + 2)), _mm_loadu_pd(p[3] + 2), 1);
  v[0] = VD(_mm256_unpacklo_pd(a, b)), v[1] = VD(_mm256_unpackhi_pd(a, b));
  v[2] = VD(_mm256_unpacklo_pd(c, e)), v[3] = VD(_mm256_unpackhi_pd(c, e));
#else
  const __m128d a = _mm_loadu_pd(p[0]), b = _mm_loadu_pd(p[1]);
  const __m128d c = _mm_loadu_pd(p[0] + 2), e = _mm_loadu_pd(p[1] + 2);
  v[0] = VD(_mm_unpacklo_pd(a, b)), v[1] = VD(_mm_unpackhi_pd(a, b));
  v[2] = VD(_mm_unpacklo_pd(c, e)), v[3] = VD(_mm_unpackhi_pd(c, e));
#endif
}

// cubicPixel's inside rule for kInnerBlock pixels from the point (qx, qy) on by steps (sx, sy), the points
// formed a group at a time beside the blends (the next point left in qx, qy; a partial block stops at n
// points and repeats the last), a pixel a lane (two a register in the SSE4.2 build, four in the AVX2
// build): limitedBase's clamps and truncation, the
// fractions v - i, cubicWeights' flushes and sums, then each tap row's four taps loaded from the source
// (two elements a load, interleaved by pixel) and blended in blend16's order. A sum or product whose
// operands are both NaN gives one of their NaNs; which one the build's pixel loop keeps is fixed by the
// operand order its compiler chose, so each addition and product here is pinned to that operand (read from
// the pixel loop's object: the weights' sums and the horizontal sums differ between the two builds, and
// in the SSE4.2 build from one tap row to another). Every other result is the same either way, so the
// bytes are the pixel loop's.
template <bool Level, bool Whole, bool Fetch = false>
void laneBlock(const Frame& f, const CubicFrame& cf, const CubicCoeffs<double>& M, double& qx, double& qy, double sx,
               double sy, int n, double* d, intptr_t ahead) {
  constexpr int L = kLanes;
  static_assert(kInnerBlock % L == 0, "whole registers");
  const VD top = splatD(2147483648.0), zero = splatD(0.0);
  const VD loX = splatD(static_cast<double>(cf.minX + 1)), hiX = splatD(static_cast<double>(cf.maxX - 2));
  const VD loY = splatD(static_cast<double>(cf.minY + 1)), hiY = splatD(static_cast<double>(cf.maxY - 2));
  const VD th0 = splatD(1e-32), th1 = splatD(1e-16), th2 = splatD(2.1544e-11);
  VD m[4][4];
  for (int p = 0; p < 4; ++p)
    for (int j = 0; j < 4; ++j) m[p][j] = splatD(M.m[p][j]);
  // limitedBase: below lo, NaN and 2^31 or beyond give lo; then lowered to hi; then truncated.
  auto base = [&](VD v, VD lo, VD hi) { return truncD(minD(pickD(andD(gtD(v, lo), ltD(v, top)), v, lo), hi)); };
  // The flushed fraction and its square and cube (each 0 below its threshold; a NaN fails every test).
  auto powers = [&](VD u, VD& u2, VD& u3) {
    u = pickD(gtD(absD(u), th0), u, zero);
    const VD at = absD(u);
    u2 = pickD(gtD(at, th1), u * u, zero);
    u3 = pickD(gtD(at, th2), (u * u) * u, zero);
    return u;
  };
  // The weights: (M1 t + M0, M2 t^2, M3 t^3) at tap j summed. The flushed t and its powers are never NaN,
  // so a product of them holds at most one NaN and its operand order does not matter; the sums' does.
  auto weightsX = [&](VD u, VD u2, VD u3, VD (&w)[4]) {
    for (int j = 0; j < 4; ++j) {
      const VD a = add(m[1][j] * u, m[0][j]);
#if defined(__AVX2__)
      w[j] = add(add(a, m[2][j] * u2), m[3][j] * u3);
#else
      w[j] = j == 0 ? add(add(a, m[2][j] * u2), m[3][j] * u3) : add(add(m[2][j] * u2, a), m[3][j] * u3);
#endif
    }
  };
  auto weightsY = [&](VD v, VD v2, VD v3, VD (&w)[4]) {
    for (int j = 0; j < 4; ++j) {
      const VD a = add(m[1][j] * v, m[0][j]);
#if defined(__AVX2__)
      w[j] = add(add(a, m[2][j] * v2), m[3][j] * v3);
#else
      w[j] = add(add(m[2][j] * v2, a), m[3][j] * v3);
#endif
    }
  };
  // A level row (no y step): every point of the block has the block's first y (or the same value but for
  // the sign of a zero, which gives the same index and fraction), so its y weights and tap row serve all.
  VD wyLevel[4];
  int32_t kyLevel = 0;
  if constexpr (Level) {
    const VD y = splatD(qy);
    const __m128i iy = base(y, loY, hiY);
    VD v2, v3;
    const VD v = powers(y - fromI(iy), v2, v3);
    weightsY(v, v2, v3, wyLevel);
    kyLevel = _mm_cvtsi128_si32(iy);
  }
  for (int g = 0; g < kInnerBlock; g += L) {
    // The group's points, one addition at a time (past the run's n points the point stays).
    double ps[2][L];
    for (int k = 0; k < L; ++k) {
      ps[0][k] = qx, ps[1][k] = qy;
      if (Whole || g + k < n) qx += sx, qy += sy;
    }
#if defined(__AVX2__)
    const VD x = {ps[0][0], ps[0][1], ps[0][2], ps[0][3]};
#else
    const VD x = {ps[0][0], ps[0][1]};
#endif
    const __m128i ix = base(x, loX, hiX);
    VD u2, u3;
    const VD u = powers(x - fromI(ix), u2, u3);
    VD wx[4], wy[4];
    weightsX(u, u2, u3, wx);
    __m128i iy = _mm_setzero_si128();
    if constexpr (Level) {
      for (int j = 0; j < 4; ++j) wy[j] = wyLevel[j];
    } else {
#if defined(__AVX2__)
      const VD y = {ps[1][0], ps[1][1], ps[1][2], ps[1][3]};
#else
      const VD y = {ps[1][0], ps[1][1]};
#endif
      iy = base(y, loY, hiY);
      VD v2, v3;
      const VD v = powers(y - fromI(iy), v2, v3);
      weightsY(v, v2, v3, wy);
    }
    const double* t[L];
    for (int k = 0; k < L; ++k) {
      int32_t kx, ky;
      switch (k) {
        case 0: kx = _mm_cvtsi128_si32(ix), ky = _mm_cvtsi128_si32(iy); break;
        case 1: kx = _mm_extract_epi32(ix, 1), ky = _mm_extract_epi32(iy, 1); break;
        case 2: kx = _mm_extract_epi32(ix, 2), ky = _mm_extract_epi32(iy, 2); break;
        default: kx = _mm_extract_epi32(ix, 3), ky = _mm_extract_epi32(iy, 3); break;
      }
      if constexpr (Level) ky = kyLevel;
      t[k] = srcPx<double, 1>(f, kx - 1, ky - 1);
    }
    if constexpr (Fetch) {
      // The tap rows of the pixel two blocks ahead, roughly (their lines, not their values).
      const uintptr_t at = reinterpret_cast<uintptr_t>(t[0]) + static_cast<uintptr_t>(ahead);
      for (int r = 0; r < 4; ++r)
        _mm_prefetch(reinterpret_cast<const char*>(at + static_cast<uintptr_t>(r * f.srcStep)), _MM_HINT_T0);
    }
    VD h[4];
    for (int r = 0; r < 4; ++r) {
      VD s[4];
      taps(t, s);
      for (int k = 0; k < L; ++k) t[k] = advance(t[k], f.srcStep);
#if defined(__AVX2__)
      // Weight first in every product; the sums left to right.
      h[r] = add(add(add(mul(wx[0], s[0]), mul(wx[1], s[1])), mul(wx[2], s[2])), mul(wx[3], s[3]));
#else
      // Tap first in every product but the last row's second; the sums as the rows' objects took them.
      const VD p0 = mul(s[0], wx[0]), p2 = mul(s[2], wx[2]), p3 = mul(s[3], wx[3]);
      const VD p1 = r == 3 ? mul(wx[1], s[1]) : mul(s[1], wx[1]);
      if (r == 0) h[r] = add(p3, add(p2, add(p0, p1)));
      else if (r == 3) h[r] = add(p3, add(p2, add(p1, p0)));
      else h[r] = add(add(p2, add(p1, p0)), p3);
#endif
    }
    storeD(d + g, add(add(add(mul(h[0], wy[0]), mul(h[1], wy[1])), mul(h[2], wy[2])), mul(h[3], wy[3])));
  }
}

}  // namespace

// The run's points one addition at a time, as the pixel loop formed them, kInnerBlock at a time through
// laneBlock; the last block's points past the run repeat the next point and their pixels are dropped (the
// limited base keeps any point's taps inside the readable range). So no pixel of the run goes by a
// scalar form whose operand order this source's compiler would choose. Forming each group's points
// beside its blends, instead of a block's ahead of them, ran at 1.03 to 1.07 times the speed (640 x 480
// rotations, both builds).
void cubicLaneRun64(CubicLaneRun& r) {
  constexpr int P = kInnerBlock;
  const Frame f{r.src, r.srcStep, nullptr, 0, 0, 0, nullptr, 0, 0};
  double* d = r.d;
  const double sx = r.sx, sy = r.sy;
  double qx = r.x, qy = r.y;
  const bool level = sy == 0;
  // Sources of more than 2^20 bytes: the tap lines of the point two blocks ahead prefetched (its byte
  // offset from the steps, held to +-2^20 pixels a side). Without them the 1920 x 1080 rotations at 0.9
  // scale ran at 0.89 of the pixel loop's speed (SSE4.2); with them 1.1 to 1.25 times as fast as without
  // (both builds, 640 x 480 and 1920 x 1080). Small sources keep the form without (with it 64 x 64 ran
  // at 0.97 to 0.99).
  auto span = [](double v) { v = v * 2 * kInnerBlock; return v > 0x1p20 ? 0x1p20 : v < -0x1p20 ? -0x1p20 : v == v ? v : 0.0; };
  const bool far = (r.srcStep < 0 ? -r.srcStep : r.srcStep) * (int64_t{r.cf.maxY} + 1) > (int64_t{1} << 20);
  const intptr_t ahead = level || !far ? 0 : static_cast<intptr_t>(span(sy)) * r.srcStep + static_cast<intptr_t>(span(sx)) * 8;
  int64_t left = r.n;
  for (; left >= P; left -= P, d += P) {
    if (level) laneBlock<true, true>(f, r.cf, r.M, qx, qy, sx, sy, P, d, 0);
    else if (ahead) laneBlock<false, true, true>(f, r.cf, r.M, qx, qy, sx, sy, P, d, ahead);
    else laneBlock<false, true>(f, r.cf, r.M, qx, qy, sx, sy, P, d, 0);
  }
  if (left > 0) {
    alignas(32) double part[P];
    const int n = static_cast<int>(left);
    if (level) laneBlock<true, false>(f, r.cf, r.M, qx, qy, sx, sy, n, part, 0);
    else laneBlock<false, false>(f, r.cf, r.M, qx, qy, sx, sy, n, part, 0);
    __builtin_memcpy(d, part, sizeof(double) * n);
  }
  r.x = qx, r.y = qy;
}

}  // namespace rows
}  // namespace warp
}  // namespace image
WYQ_NS_END
#endif
