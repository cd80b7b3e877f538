// Sums and means of the channels of an image (C1, C3, C4, and the first three channels of AC4 internally).
//
// Integer sums are exact (norms.h) and rounded once. Single-precision sums have two fixed groupings, the
// same at every address and in every build:
//   fast (hint other than HintAccurate): each row in single-precision partial sums, folded per row, the
//     row totals added to x87 extended-precision totals (64-bit significand), rounded to double at the end;
//       C1  16 partials r[j], blocks of 16 from the row start add element j to r[j]; then a block of 8 to
//           r[0..7], of 4 to r[8..11], a pair to r[12], r[13], a last element to r[8]; the row folds as
//           t[i] = (r[i] + r[i+4]) + (r[i+8] + r[i+12]), T = (T + (t0 + t2)) + (t1 + t3);
//       C3  12 partials, each group of 4 pixels adds value j to r[j], a last group of 1 … 3 pixels into
//           r[0] onward; channel totals (r3 + r9) + (r6 + r0), (r7 + r1) + (r10 + r4), (r11 + r5) + (r2 + r8);
//       C4, AC4  even pixels into one four-lane partial, odd ones into another; the channel total is their sum;
//   accurate (HintAccurate): every value widened to double, all additions in double;
//       C1  running E, O across rows; a row's groups of 16 add its even elements to d[0..7] (d[0] from E)
//           and its odd ones alternately to o[0] (from O) and o[1]; then E = ((d0 + d2) + (d4 + d6)) +
//           ((d1 + d3) + (d5 + d7)), O = o0 + o1; remaining pairs to E and O, an odd last element to E;
//           the sum is O + E;
//       C3, AC4 (C4)  per channel f0, f1, S across rows: groups of 8 (2) pixels add the first pixel of each
//           pair to f0 and the second to f1, the rest of a row goes to S; the sum is S + (f0 + f1).
#include "image/stats/norms.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {
namespace {

// ---- single precision, fast ----------------------------------------------------------------------------

// Four partial sums at a time; lane j of a vector is partial j of its group.
using F4 = simd::Vec<float, 16>;

void fastC1(const Wyq32f* src, intptr_t step, size_t w, size_t h, double* out) {
  long double total = 0;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* x = row(src, step, static_cast<intptr_t>(y));
    // Partial j is lane j % 4 of v[j / 4].
    F4 v[4] = {};
    size_t k = 0;
    for (; k + 16 <= w; k += 16)
      for (int g = 0; g < 4; ++g) v[g] += simd::load<F4>(x + k + 4 * g);
    if (w - k >= 8) {
      v[0] += simd::load<F4>(x + k);
      v[1] += simd::load<F4>(x + k + 4);
      k += 8;
    }
    if (w - k >= 4) {
      v[2] += simd::load<F4>(x + k);
      k += 4;
    }
    if (w - k >= 2) {
      v[3][0] += x[k];
      v[3][1] += x[k + 1];
      k += 2;
    }
    if (w - k == 1) v[2][0] += x[k];
    const F4 t = (v[0] + v[1]) + (v[2] + v[3]);
    const float e = t[0] + t[2], o = t[1] + t[3];
    total = (total + e) + o;
  }
  out[0] = static_cast<double>(total);
}

void fastC3(const Wyq32f* src, intptr_t step, size_t w, size_t h, double* out) {
  long double total[3] = {};
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* x = row(src, step, static_cast<intptr_t>(y));
    F4 v[3] = {};
    const size_t n = w * 3;
    size_t k = 0;
    for (; k + 12 <= n; k += 12)
      for (int g = 0; g < 3; ++g) v[g] += simd::load<F4>(x + k + 4 * g);
    for (int j = 0; k < n; ++k, ++j) v[j / 4][j % 4] += x[k];
    float r[12];
    for (int g = 0; g < 3; ++g) simd::store(r + 4 * g, v[g]);
    total[0] += (r[3] + r[9]) + (r[6] + r[0]);
    total[1] += (r[7] + r[1]) + (r[10] + r[4]);
    total[2] += (r[11] + r[5]) + (r[2] + r[8]);
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<double>(total[c]);
}

// C4 and AC4 (N = 3 keeps the first three totals; the fourth lane is summed and dropped).
template <int N>
void fastC4(const Wyq32f* src, intptr_t step, size_t w, size_t h, double* out) {
  long double total[4] = {};
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* x = row(src, step, static_cast<intptr_t>(y));
    F4 a = {}, b = {};
    size_t p = 0;
    for (; p + 2 <= w; p += 2) a += simd::load<F4>(x + 4 * p), b += simd::load<F4>(x + 4 * p + 4);
    if (p < w) a += simd::load<F4>(x + 4 * p);
    const F4 t = a + b;
    for (int c = 0; c < 4; ++c) total[c] += t[c];
  }
  for (int c = 0; c < N; ++c) out[c] = static_cast<double>(total[c]);
}

// ---- single precision, accurate ---------------------------------------------------------------------------

void accurateC1(const Wyq32f* src, intptr_t step, size_t w, size_t h, double* out) {
  double e = 0, o = 0;
  const size_t pairs = w / 2, groups = pairs / 8;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* x = row(src, step, static_cast<intptr_t>(y));
    if (groups) {
      double d[8] = {e, 0, 0, 0, 0, 0, 0, 0}, od[2] = {o, 0};
      for (size_t g = 0; g < groups; ++g) {
        const Wyq32f* b = x + 16 * g;
        for (int j = 0; j < 8; ++j) d[j] += b[2 * j];
        for (int j = 0; j < 8; ++j) od[j & 1] += b[2 * j + 1];
      }
      e = ((d[0] + d[2]) + (d[4] + d[6])) + ((d[1] + d[3]) + (d[5] + d[7]));
      o = od[0] + od[1];
    }
    for (size_t k = 8 * groups; k < pairs; ++k) {
      e += x[2 * k];
      o += x[2 * k + 1];
    }
    if (w & 1) e += x[w - 1];
  }
  out[0] = o + e;
}

// P elements a pixel, the first N channels summed, pixel groups of G (8 for C3 and AC4, 2 for C4).
template <int P, int N, int G>
void accurateMulti(const Wyq32f* src, intptr_t step, size_t w, size_t h, double* out) {
  double f0[N] = {}, f1[N] = {}, s[N] = {};
  const size_t whole = w / G * G;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* x = row(src, step, static_cast<intptr_t>(y));
    for (size_t p = 0; p < whole; p += 2)
      for (int c = 0; c < N; ++c) {
        f0[c] += x[P * p + c];
        f1[c] += x[P * p + P + c];
      }
    for (size_t p = whole; p < w; ++p)
      for (int c = 0; c < N; ++c) s[c] += x[P * p + c];
  }
  for (int c = 0; c < N; ++c) out[c] = s[c] + (f0[c] + f1[c]);
}

// ---- entries ---------------------------------------------------------------------------------------------

template <class T, int P, int N>
StatusCode sumInt(const T* src, int32_t step, Size2D roi, double* out) {
  if (!src || !out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  uint64_t t[P], unused[P];
  const size_t w = static_cast<size_t>(roi.width), h = static_cast<size_t>(roi.height);
  if constexpr (std::is_signed_v<T>) {
    exactRegion<T, P, Gather::Plain, 0>(src, step, nullptr, 0, w, h, t, unused);
    for (int c = 0; c < N; ++c) out[c] = static_cast<double>(static_cast<int64_t>(t[c]));
  } else {
    exactRegion<T, P, Gather::Sum, 0>(src, step, nullptr, 0, w, h, t, unused);
    for (int c = 0; c < N; ++c) out[c] = nearest(t[c]);
  }
  return StatusOk;
}

template <int P, int N>
StatusCode sumFloat(const Wyq32f* src, int32_t step, Size2D roi, double* out, AlgHint hint) {
  if (!src || !out) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const size_t w = static_cast<size_t>(roi.width), h = static_cast<size_t>(roi.height);
  const bool accurate = hint == HintAccurate;
  if constexpr (P == 1) {
    (accurate ? accurateC1 : fastC1)(src, step, w, h, out);
  } else if constexpr (P == 3) {
    (accurate ? accurateMulti<3, 3, 8> : fastC3)(src, step, w, h, out);
  } else if constexpr (N == 3) {
    (accurate ? accurateMulti<4, 3, 8> : fastC4<3>)(src, step, w, h, out);
  } else {
    (accurate ? accurateMulti<4, 4, 2> : fastC4<4>)(src, step, w, h, out);
  }
  return StatusOk;
}

// Means: C1 divides by the pixel count, the others multiply by its reciprocal (the two differ in the last
// bit for some sums, 5 / 3 among them).
template <int N, class Sum>
StatusCode meanOf(double* mean, Size2D roi, Sum&& sum) {
  if (!mean) return ErrNullPointer;
  double s[4];
  if (StatusCode st = sum(s)) return st;
  const double count = static_cast<double>(static_cast<int64_t>(roi.width) * roi.height);
  if (N == 1) {
    mean[0] = s[0] / count;
  } else {
    const double rcp = 1.0 / count;
    for (int c = 0; c < N; ++c) mean[c] = s[c] * rcp;
  }
  return StatusOk;
}

}  // namespace

StatusCode sum8uAC4(const Wyq8u* src, int32_t step, Size2D roi, Wyq64f sum[3]) { return sumInt<Wyq8u, 4, 3>(src, step, roi, sum); }
StatusCode sum16uAC4(const Wyq16u* src, int32_t step, Size2D roi, Wyq64f sum[3]) {
  return sumInt<Wyq16u, 4, 3>(src, step, roi, sum);
}
StatusCode sum32fAC4(const Wyq32f* src, int32_t step, Size2D roi, Wyq64f sum[3], AlgHint hint) {
  return sumFloat<4, 3>(src, step, roi, sum, hint);
}
StatusCode mean8uAC4(const Wyq8u* src, int32_t step, Size2D roi, Wyq64f mean[3]) {
  return meanOf<3>(mean, roi, [&](double* s) { return sumInt<Wyq8u, 4, 3>(src, step, roi, s); });
}
StatusCode mean16uAC4(const Wyq16u* src, int32_t step, Size2D roi, Wyq64f mean[3]) {
  return meanOf<3>(mean, roi, [&](double* s) { return sumInt<Wyq16u, 4, 3>(src, step, roi, s); });
}
StatusCode mean32fAC4(const Wyq32f* src, int32_t step, Size2D roi, Wyq64f mean[3], AlgHint hint) {
  return meanOf<3>(mean, roi, [&](double* s) { return sumFloat<4, 3>(src, step, roi, s, hint); });
}

}  // namespace stats
}  // namespace image
WYQ_NS_END

namespace wyq_stats = ::wyq::WYQ_CODE::image::stats;

#define WYQ_SUM_INT(t, L, P)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiSum_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roiSize,   \
                                                     Wyq64f sum[P]) {                                       \
    return wyq_stats::sumInt<Wyq##t, P, P>(src, srcStep, roiSize, sum);                                    \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiSum_##t##_##L##R);                                                                \
  extern "C" StatusCode WYQ_FN(wyqiMean_##t##_##L##R)(const Wyq##t* src, int32_t srcStep, Size2D roiSize,  \
                                                      Wyq64f mean[P]) {                                     \
    return wyq_stats::meanOf<P>(mean, roiSize, [&](double* s) {                                            \
      return wyq_stats::sumInt<Wyq##t, P, P>(src, srcStep, roiSize, s);                                    \
    });                                                                                                     \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiMean_##t##_##L##R);

#define WYQ_SUM_FLOAT(L, P)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiSum_32f_##L##R)(const Wyq32f* src, int32_t srcStep, Size2D roiSize,     \
                                                   Wyq64f sum[P], AlgHint hint) {                           \
    return wyq_stats::sumFloat<P, P>(src, srcStep, roiSize, sum, hint);                                    \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiSum_32f_##L##R);                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiMean_32f_##L##R)(const Wyq32f* src, int32_t srcStep, Size2D roiSize,    \
                                                    Wyq64f mean[P], AlgHint hint) {                         \
    return wyq_stats::meanOf<P>(mean, roiSize, [&](double* s) {                                            \
      return wyq_stats::sumFloat<P, P>(src, srcStep, roiSize, s, hint);                                    \
    });                                                                                                     \
  }                                                                                                         \
  WYQ_CHECK_SIGNATURE(wyqiMean_32f_##L##R);

#define WYQ_SUM_TYPE(t) WYQ_SUM_INT(t, C1, 1) WYQ_SUM_INT(t, C3, 3) WYQ_SUM_INT(t, C4, 4)
WYQ_SUM_TYPE(8u)
WYQ_SUM_TYPE(16s)
WYQ_SUM_TYPE(16u)
WYQ_SUM_FLOAT(C1, 1)
WYQ_SUM_FLOAT(C3, 3)
WYQ_SUM_FLOAT(C4, 4)
