// Four outputs of the arbitrary-ratio resampler at once, from factor 1 up (table read at its own
// resolution). Each output keeps its own chain of additions in the scalar order (left wing k = 0, 1, ...,
// then right wing), one output a lane: per output the products of four taps come from contiguous loads
// of the regrouped table and of the samples, and a 4 x 4 transposition turns them into four additions of
// all four chains. A lane whose wing ends inside a group of four taps adds +0 for the missing terms (its
// samples not read), which leaves a sum from +0 as it is in every rounding mode.
#include "signal/filter/resample/polyphase_wide.h"

#if WYQ_RESAMPLE_WIDE
#include <immintrin.h>

#include "signal/math/scalar_math.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace resample {

bool wideTable(const float* taps, int64_t tl, int64_t ns, WideTable* w) {
  const int64_t kmax = (tl + ns - 1) / ns;  // terms of phase 0, the most of any phase
  const int64_t cols = (kmax + 3) & ~int64_t{3}, rows = ns + 2;
  if (ns > WideTable::kEntries || rows * cols > WideTable::kEntries) return false;
  w->tl = tl, w->ns = ns, w->cols = cols;
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t k = 0; k < cols; ++k) {
      const int64_t i = r + k * ns;
      w->v[r * cols + k] = i <= tl ? taps[i] : 0.0f;
    }
  return true;
}

namespace {

struct Lane {
  const float* row;  // row p of the table
  const float* x;    // the sample at or before t
  double a, ca;      // weights of rows p + 1 and p
  int64_t n;         // terms of the wing
};

WYQ_SIMD_INLINE void transposeAdd(__m256d& acc, const __m256d* p) {
  const __m256d t0 = _mm256_unpacklo_pd(p[0], p[1]), t1 = _mm256_unpackhi_pd(p[0], p[1]);
  const __m256d t2 = _mm256_unpacklo_pd(p[2], p[3]), t3 = _mm256_unpackhi_pd(p[2], p[3]);
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t0, t2, 0x20));
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t1, t3, 0x20));
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t0, t2, 0x31));
  acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(t1, t3, 0x31));
}

// Terms k .. k + 3 of one lane's wing, lane j of the result term k + j: x[-k - j] (left) or x[1 + k + j]
// (right) times rows p and p + 1 interpolated. With kMask the terms from the wing's end on are +0 and
// their samples are not read.
template <bool kLeft, bool kMask>
WYQ_SIMD_INLINE __m256d terms(const Lane& l, int64_t cols, int64_t k) {
  const __m256d c0 = _mm256_cvtps_pd(_mm_load_ps(l.row + k));
  const __m256d c1 = _mm256_cvtps_pd(_mm_load_ps(l.row + cols + k));
  const __m256d coef = _mm256_add_pd(_mm256_mul_pd(c0, _mm256_set1_pd(l.ca)), _mm256_mul_pd(c1, _mm256_set1_pd(l.a)));
  const float* at = kLeft ? l.x - k - 3 : l.x + 1 + k;
  __m128 xs;
  if constexpr (kMask) {
    const __m128i left = _mm_set1_epi32(static_cast<int32_t>(l.n - k));
    xs = _mm_maskload_ps(at, _mm_cmpgt_epi32(left, kLeft ? _mm_setr_epi32(3, 2, 1, 0) : _mm_setr_epi32(0, 1, 2, 3)));
  } else {
    xs = _mm_loadu_ps(at);
  }
  __m256d xv = _mm256_cvtps_pd(xs);
  if constexpr (kLeft) xv = _mm256_permute4x64_pd(xv, 0x1B);
  const __m256d p = _mm256_mul_pd(xv, coef);
  if constexpr (!kMask) return p;
  const __m256i live = _mm256_cmpgt_epi64(_mm256_set1_epi64x(l.n - k), _mm256_setr_epi64x(0, 1, 2, 3));
  return _mm256_and_pd(p, _mm256_castsi256_pd(live));
}

template <bool kLeft>
WYQ_SIMD_INLINE void wing(__m256d& acc, const Lane* l, int64_t cols) {
  int64_t lo = l[0].n, hi = l[0].n;
  for (int o = 1; o < 4; ++o) lo = l[o].n < lo ? l[o].n : lo, hi = l[o].n > hi ? l[o].n : hi;
  int64_t k = 0;
  for (; k + 4 <= lo; k += 4) {
    __m256d p[4];
    for (int o = 0; o < 4; ++o) p[o] = terms<kLeft, false>(l[o], cols, k);
    transposeAdd(acc, p);
  }
  for (; k < hi; k += 4) {
    __m256d p[4];
    for (int o = 0; o < 4; ++o) p[o] = terms<kLeft, true>(l[o], cols, k);
    transposeAdd(acc, p);
  }
}

}  // namespace

int64_t wideRun(const WideTable& w, const float* src, float* dst, double* pt, double limit, double d, double ng,
                bool* nan) {
  const double ns = static_cast<double>(w.ns);
  const int64_t tl = w.tl, cols = w.cols;
  const auto termsOf = [&](int64_t p) { return p < tl ? (tl - 1 - p) / w.ns + 1 : 0; };
  double t = *pt;
  int64_t n = 0;
  *nan = false;
  for (;;) {
    double ts[4];
    ts[0] = t, ts[1] = ts[0] + d, ts[2] = ts[1] + d, ts[3] = ts[2] + d;
    if (!(ts[3] < limit)) break;
    Lane left[4], right[4];
    for (int o = 0; o < 4; ++o) {
      const double i = wyqsFloorOne(ts[o]), f = ts[o] - i;
      const float* x = src + static_cast<int64_t>(i);
      const double u = ns * f;
      const int64_t p = static_cast<int64_t>(u + 1e-5);
      const double a = u - static_cast<double>(p);
      left[o] = Lane{w.v + p * cols, x, a, 1 - a, termsOf(p)};
      const double u1 = ns * (1 - f);
      const int64_t p1 = static_cast<int64_t>(u1 + 1e-5);
      const double a1 = u1 - static_cast<double>(p1);
      right[o] = Lane{w.v + p1 * cols, x, a1, 1 - a1, termsOf(p1)};
    }
    __m256d acc = _mm256_setzero_pd();
    wing<true>(acc, left, cols);
    wing<false>(acc, right, cols);
    if (_mm256_movemask_pd(_mm256_cmp_pd(acc, acc, _CMP_UNORD_Q))) {
      *nan = true;
      break;
    }
    _mm_storeu_ps(dst + n, _mm256_cvtpd_ps(_mm256_mul_pd(acc, _mm256_set1_pd(ng))));
    n += 4;
    t = ts[3] + d;
  }
  *pt = t;
  return n;
}

}  // namespace resample
WYQ_NS_END
#endif
