// Norms of single-precision images. Two paths with fixed groupings, the same at every address and in every
// build:
//
// Kernel path (Inf always; L1 and L2 unless the hint is HintAccurate): values in single precision (|x|,
// |a - b| and x * x, (a - b) * (a - b), each operation rounded), combined into four-lane partials kept
// through the whole image, then folded in single precision and widened:
//   C1  column k of a row to lane k mod 4 below 4 floor(w / 4); of the rest, two columns to lanes 0 and 1
//       and an odd last one to lane 0; sums fold (q0 + q1) + (q2 + q3), maxima M(M(q0, q2), M(q1, q3));
//   C3  per channel, pixel p to partial p mod 4 with the same rest rule; sums (q0 + q2) + (q1 + q3), maxima
//       M(M(q0, q2), M(q1, q3)) for channel 0 and M(M(q0, q2), M(q3, q1)) for channels 1 and 2;
//   C4  one partial per channel, pixel after pixel.
// M(q, v) keeps q when q > v or q is NaN, else takes v: a NaN anywhere in a channel makes its maximum NaN,
// as it makes its sums NaN.
//
// Accurate path (HintAccurate): values widened to double (|x|, |fl(a - b)|, x^2 and (a - b)^2 in double),
// every addition in double, in the groupings written beside each function below.
//
// Relative norms divide by the single-precision rule (norms.h); their C3 forms (and, with HintAccurate,
// the C4 L1 and L2 forms) divide the Norm of the second image by the NormDiff, each by its own path.
#include <math.h>

#include "image/stats/norm_int.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace stats {
namespace {

template <Nk N>
inline float val1(float x) {
  if constexpr (N == Nk::L2) return x * x;
  else return fabsf(x);
}
template <Nk N>
inline float valD(float a, float b) {
  const float d = a - b;
  if constexpr (N == Nk::L2) return d * d;
  else return fabsf(d);
}
inline float maxM(float q, float v) { return (q > v || q != q) ? q : v; }

// The same four lanes at a time: lane j of a vector is partial j of its group.
using F4 = simd::Vec<float, 16>;
template <Nk N>
inline F4 vval1(F4 x) {
  if constexpr (N == Nk::L2) return x * x;
  else return simd::absBits(x);
}
template <Nk N>
inline F4 vvalD(F4 a, F4 b) {
  const F4 d = a - b;
  if constexpr (N == Nk::L2) return d * d;
  else return simd::absBits(d);
}
using I4 = simd::Vec<int32_t, 16>;
// Four partials of one quantity: sums, or maxima by M.
template <Nk N>
struct Partials {
  F4 q = {};
  void add(F4 v) { q += v; }
  void add1(int l, float v) { q[l] += v; }
  F4 value() const { return q; }
};
// M keeps the first NaN that reaches a lane and otherwise the largest value. The two are kept apart, the
// largest non-NaN value and the first NaN with a mark of it, so that the chain of maxima never waits on a
// NaN test; values are never -0, so equal values are equal bits whichever operand is kept.
template <>
struct Partials<Nk::Inf> {
  F4 m = {}, first = {};
  I4 seen = {};
  void add(F4 v) {
    const I4 isNan = v != v;
    first = simd::select(isNan & ~seen, v, first);
    seen |= isNan;
    m = simd::maxOf(v, m);  // v > m ? v : m, so a NaN v keeps m
  }
  void add1(int l, float v) {
    if (v != v) {
      if (!seen[l]) first[l] = v, seen[l] = -1;
    } else if (v > m[l]) {
      m[l] = v;
    }
  }
  F4 value() const { return simd::select(seen, first, m); }
};

// Kind 0: the value of a; 1: of a - b; 2: of a - b into the d lanes and of b into the r lanes.
template <int P, Nk N, int Kind>
void kernel(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* d, double* r) {
  constexpr int L = P == 4 ? 4 : 4 * P;
  constexpr int K = L / 4;
  // The partials stay in vectors through the whole image: partial j is lane j % 4 of vector j / 4.
  Partials<N> vd[K], vr[K];
  auto one = [&](int j, const Wyq32f* pa, const Wyq32f* pb, size_t k) {
    if constexpr (Kind == 0) {
      vd[j / 4].add1(j % 4, val1<N>(pa[k]));
    } else {
      vd[j / 4].add1(j % 4, valD<N>(pa[k], pb[k]));
      if constexpr (Kind == 2) vr[j / 4].add1(j % 4, val1<N>(pb[k]));
    }
  };
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = Kind ? row(b, bs, static_cast<intptr_t>(y)) : nullptr;
    const size_t n = w * P;
    size_t k = 0;
    // Whole groups of four pixels (C4: every pixel). The three-channel maxima take one test of all the
    // step's values for a NaN: until a step holds one, each partial's step is its maximum alone (what add
    // does when no lane is NaN); from that step to the row's end every group takes whole steps. The shared
    // test keeps the three groups in one pass over the image (apart, the compiler gave the third group a
    // second pass of its own).
    if constexpr (N == Nk::Inf && K > 1 && Kind < 2) {
      Partials<N> q[K];  // the row's copy, held in registers through the row
      for (int g = 0; g < K; ++g) q[g] = vd[g];
      for (; k + L <= n; k += L) {
        F4 v[K];
        for (int g = 0; g < K; ++g) {
          const F4 x = simd::load<F4>(pa + k + 4 * g);
          if constexpr (Kind == 0) v[g] = vval1<N>(x);
          else v[g] = vvalD<N>(x, simd::load<F4>(pb + k + 4 * g));
        }
        I4 nan = v[0] != v[0];
        for (int g = 1; g < K; ++g) nan |= v[g] != v[g];
        if (simd::signBits(nan)) break;
        for (int g = 0; g < K; ++g) q[g].m = simd::maxOf(v[g], q[g].m);
      }
      for (int g = 0; g < K; ++g) vd[g] = q[g];
    }
    for (; k + L <= n; k += L)
      for (int g = 0; g < K; ++g) {
        const F4 x = simd::load<F4>(pa + k + 4 * g);
        if constexpr (Kind == 0) {
          vd[g].add(vval1<N>(x));
        } else {
          const F4 y = simd::load<F4>(pb + k + 4 * g);
          vd[g].add(vvalD<N>(x, y));
          if constexpr (Kind == 2) vr[g].add(vval1<N>(y));
        }
      }
    if constexpr (P != 4) {
      // Then a pair into partials 0 and 1, then a last pixel into partial 0.
      if (n - k >= 2 * P) {
        for (int j = 0; j < 2 * P; ++j) one(j, pa, pb, k + j);
        k += 2 * P;
      }
      if (k < n)
        for (int j = 0; j < P; ++j) one(j, pa, pb, k + j);
    }
  }
  float qd[L], qr[L];
  for (int g = 0; g < K; ++g) simd::store(qd + 4 * g, vd[g].value()), simd::store(qr + 4 * g, vr[g].value());
  auto fold = [](const float* q, double* out) {
    if constexpr (P == 4) {
      for (int c = 0; c < 4; ++c) out[c] = q[c];
    } else {
      for (int c = 0; c < P; ++c) {
        const float q0 = q[c], q1 = q[P + c], q2 = q[2 * P + c], q3 = q[3 * P + c];
        if constexpr (N == Nk::Inf) {
          out[c] = (P == 3 && c > 0) ? maxM(maxM(q0, q2), maxM(q3, q1)) : maxM(maxM(q0, q2), maxM(q1, q3));
        } else {
          out[c] = P == 1 ? (q0 + q1) + (q2 + q3) : (q0 + q2) + (q1 + q3);
        }
      }
    }
  };
  fold(qd, d);
  if constexpr (Kind == 2) fold(qr, r);
}

// ---- accurate paths -------------------------------------------------------------------------------------

template <Nk N>
inline double acc1(float x) {
  if constexpr (N == Nk::L2) return static_cast<double>(x) * static_cast<double>(x);
  else return static_cast<double>(fabsf(x));
}
template <Nk N>
inline double accD(float a, float b) {
  if constexpr (N == Nk::L2) {
    const double t = static_cast<double>(a) - static_cast<double>(b);
    return t * t;
  } else {
    return static_cast<double>(fabsf(a - b));
  }
}
// The value of column k: of a (Two false) or of a - b.
template <Nk N, bool Two>
inline double accV(const Wyq32f* a, const Wyq32f* b, size_t k) {
  if constexpr (Two) return accD<N>(a[k], b[k]);
  else return acc1<N>(a[k]);
}

// Norm and NormDiff L1 C1: running E, O; rows of 8 or more put their blocks of 8 into P0 … P7 (P0 from E,
// P1 from O) and fold E = (P0 + P4) + (P2 + P6), O = (P1 + P5) + (P3 + P7); remaining pairs to E and O, an
// odd last column to E; the sum O + E.
template <bool Two>
double accL1C1(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h) {
  double e = 0, o = 0;
  const size_t blocks = w / 8;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = Two ? row(b, bs, static_cast<intptr_t>(y)) : nullptr;
    size_t k = 0;
    if (blocks) {
      double p[8] = {e, o, 0, 0, 0, 0, 0, 0};
      for (; k < 8 * blocks; k += 8)
        for (int j = 0; j < 8; ++j) p[j] += accV<Nk::L1, Two>(pa, pb, k + j);
      e = (p[0] + p[4]) + (p[2] + p[6]);
      o = (p[1] + p[5]) + (p[3] + p[7]);
    }
    for (; k + 2 <= w; k += 2) {
      e += accV<Nk::L1, Two>(pa, pb, k);
      o += accV<Nk::L1, Two>(pa, pb, k + 1);
    }
    if (k < w) e += accV<Nk::L1, Two>(pa, pb, k);
  }
  return o + e;
}

// Norm L2 C1: as L1, with blocks of 16: even columns to P0, P2, P4, P6 by column mod 8 (P0 from E), odd
// ones to Q1, Q3 by column mod 4 (Q1 from O); E = (P0 + P4) + (P2 + P6), O = Q1 + Q3.
double accL2C1(const Wyq32f* a, intptr_t as, size_t w, size_t h) {
  double e = 0, o = 0;
  const size_t blocks = w / 16;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    size_t k = 0;
    if (blocks) {
      double p[8] = {e, 0, 0, 0, 0, 0, 0, 0}, q[4] = {0, o, 0, 0};
      for (; k < 16 * blocks; k += 8)
        for (int j = 0; j < 8; j += 2) {
          p[j] += acc1<Nk::L2>(pa[k + j]);
          q[(j + 1) & 3] += acc1<Nk::L2>(pa[k + j + 1]);
        }
      e = (p[0] + p[4]) + (p[2] + p[6]);
      o = q[1] + q[3];
    }
    for (; k + 2 <= w; k += 2) {
      e += acc1<Nk::L2>(pa[k]);
      o += acc1<Nk::L2>(pa[k + 1]);
    }
    if (k < w) e += acc1<Nk::L2>(pa[k]);
  }
  return o + e;
}

// NormDiff L2 C1: P0 … P3 and S through the whole image; the first 8 floor(w / 8) columns of a row go to
// P[k mod 4], the others to S; the sum ((P0 + P2) + (P1 + P3)) + S.
double accL2DiffC1(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h) {
  double p[4] = {}, s = 0;
  const size_t whole = w / 8 * 8;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = row(b, bs, static_cast<intptr_t>(y));
    size_t k = 0;
    for (; k < whole; k += 4)
      for (int j = 0; j < 4; ++j) p[j] += accD<Nk::L2>(pa[k + j], pb[k + j]);
    for (; k < w; ++k) s += accD<Nk::L2>(pa[k], pb[k]);
  }
  return ((p[0] + p[2]) + (p[1] + p[3])) + s;
}

// NormRel L1 C1: D, R; rows of 4 or more put the first 4 floor(w / 4) columns into P0 … P3 and Q0 … Q3 by
// column mod 4 from the row start (P0 from D, Q0 from R), folded (P0 + P2) + (P1 + P3); the rest one by one.
void accRelL1C1(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* dr) {
  double dd = 0, rr = 0;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = row(b, bs, static_cast<intptr_t>(y));
    size_t k = 0;
    if (w >= 4) {
      double p[4] = {dd, 0, 0, 0}, q[4] = {rr, 0, 0, 0};
      for (; k + 4 <= w; k += 4)
        for (int j = 0; j < 4; ++j) {
          p[j] += accD<Nk::L1>(pa[k + j], pb[k + j]);
          q[j] += acc1<Nk::L1>(pb[k + j]);
        }
      dd = (p[0] + p[2]) + (p[1] + p[3]);
      rr = (q[0] + q[2]) + (q[1] + q[3]);
    }
    for (; k < w; ++k) {
      dd += accD<Nk::L1>(pa[k], pb[k]);
      rr += acc1<Nk::L1>(pb[k]);
    }
  }
  dr[0] = dd, dr[1] = rr;
}

// NormRel L2 C1: D, R; the first 2 floor(w / 2) columns of a row by parity (the even partial from D, R),
// folded P0 + P1; an odd last column to D and R.
void accRelL2C1(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* dr) {
  double dd = 0, rr = 0;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = row(b, bs, static_cast<intptr_t>(y));
    size_t k = 0;
    if (w >= 2) {
      double p[2] = {dd, 0}, q[2] = {rr, 0};
      for (; k + 2 <= w; k += 2)
        for (int j = 0; j < 2; ++j) {
          p[j] += accD<Nk::L2>(pa[k + j], pb[k + j]);
          q[j] += acc1<Nk::L2>(pb[k + j]);
        }
      dd = p[0] + p[1];
      rr = q[0] + q[1];
    }
    if (k < w) {
      dd += accD<Nk::L2>(pa[k], pb[k]);
      rr += acc1<Nk::L2>(pb[k]);
    }
  }
  dr[0] = dd, dr[1] = rr;
}

// Multi-channel: per channel V0, V1 (pixel parity) and S through the image; the first G floor(w / G) pixels
// of a row by parity (G = 8 for Norm L1 C3, else 2), the others to S; the sum (V0 + V1) + S.
template <int P, Nk N, bool Two, int G>
void accMulti(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* out) {
  double v[2][P] = {}, s[P] = {};
  const size_t whole = w / G * G;
  for (size_t y = 0; y < h; ++y) {
    const Wyq32f* pa = row(a, as, static_cast<intptr_t>(y));
    const Wyq32f* pb = Two ? row(b, bs, static_cast<intptr_t>(y)) : nullptr;
    size_t p = 0;
    for (; p < whole; ++p)
      for (int c = 0; c < P; ++c) v[p & 1][c] += accV<N, Two>(pa, pb, P * p + c);
    for (; p < w; ++p)
      for (int c = 0; c < P; ++c) s[c] += accV<N, Two>(pa, pb, P * p + c);
  }
  for (int c = 0; c < P; ++c) out[c] = (v[0][c] + v[1][c]) + s[c];
}

// The accurate sums (of squares for L2) of one image or of a difference.
template <int P, Nk N, bool Two>
void accurate(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* out) {
  if constexpr (P == 1) {
    if constexpr (N == Nk::L1) out[0] = accL1C1<Two>(a, as, b, bs, w, h);
    else if constexpr (Two) out[0] = accL2DiffC1(a, as, b, bs, w, h);
    else out[0] = accL2C1(a, as, w, h);
  } else {
    accMulti<P, N, Two, (P == 3 && N == Nk::L1 && !Two) ? 8 : 2>(a, as, b, bs, w, h, out);
  }
}

inline StatusCode checks32f(const void* a, intptr_t as, const void* b, intptr_t bs, bool two, const void* out,
                            Size2D roi) {
  return normChecks(a, as, b, bs, two, out, roi, false);
}

// Norm (Two false) and NormDiff: the sums, maxima or their roots.
template <int P, Nk N, bool Two>
void measure(const Wyq32f* a, intptr_t as, const Wyq32f* b, intptr_t bs, size_t w, size_t h, double* out,
             AlgHint hint) {
  if (N != Nk::Inf && hint == HintAccurate) accurate<P, N == Nk::Inf ? Nk::L1 : N, Two>(a, as, b, bs, w, h, out);
  else kernel<P, N, Two ? 1 : 0>(a, as, b, bs, w, h, out, nullptr);
  if constexpr (N == Nk::L2)
    for (int c = 0; c < P; ++c) out[c] = wyqsSqrtOne(out[c]);
}

template <int P, Nk N, bool Two>
StatusCode norm32f(const Wyq32f* a, int32_t as, const Wyq32f* b, int32_t bs, Size2D roi, double* out, AlgHint hint) {
  if (StatusCode st = checks32f(a, as, b, bs, Two, out, roi)) return st;
  measure<P, N, Two>(a, as, b, bs, static_cast<size_t>(roi.width), static_cast<size_t>(roi.height), out, hint);
  return StatusOk;
}

template <int P, Nk N>
StatusCode rel32f(const Wyq32f* a, int32_t as, const Wyq32f* b, int32_t bs, Size2D roi, double* out, AlgHint hint) {
  if (StatusCode st = checks32f(a, as, b, bs, true, out, roi)) return st;
  const size_t w = static_cast<size_t>(roi.width), h = static_cast<size_t>(roi.height);
  const bool accurateHint = N != Nk::Inf && hint == HintAccurate;
  bool zero = false;
  // The pair: rooted (or plain) norms of the reference and of the difference, their quotient.
  const bool pair = P == 3 || (P == 4 && accurateHint);
  if (pair) {
    double den[P];
    measure<P, N, false>(b, bs, nullptr, 0, w, h, den, hint);
    measure<P, N, true>(a, as, b, bs, w, h, out, hint);
    for (int c = 0; c < P; ++c) zero |= relFloat(out[c], den[c], false, &out[c]);
  } else {
    double d[P], r[P];
    if constexpr (P == 1) {
      if (accurateHint) {
        double dr[2];
        if constexpr (N == Nk::L2) accRelL2C1(a, as, b, bs, w, h, dr);
        else accRelL1C1(a, as, b, bs, w, h, dr);
        d[0] = dr[0], r[0] = dr[1];
      } else {
        kernel<1, N, 2>(a, as, b, bs, w, h, d, r);
      }
    } else {
      kernel<P, N, 2>(a, as, b, bs, w, h, d, r);
    }
    for (int c = 0; c < P; ++c) zero |= relFloat(d[c], r[c], N == Nk::L2, &out[c]);
  }
  return zero ? WarnDivByZero : StatusOk;
}

}  // namespace
}  // namespace stats
}  // namespace image
WYQ_NS_END

#define WYQ_N32_INF(L, P)                                                                                     \
  extern "C" StatusCode WYQ_FN(wyqiNorm_Inf_32f_##L##R)(const Wyq32f* src, int32_t srcStep, Size2D roiSize,   \
                                                        Wyq64f value[P]) {                                    \
    return wyq_stats::norm32f<P, wyq_stats::Nk::Inf, false>(src, srcStep, nullptr, 0, roiSize, value, 0);     \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNorm_Inf_32f_##L##R);                                                               \
  extern "C" StatusCode WYQ_FN(wyqiNormDiff_Inf_32f_##L##R)(const Wyq32f* src1, int32_t src1Step,             \
                                                            const Wyq32f* src2, int32_t src2Step,             \
                                                            Size2D roiSize, Wyq64f value[P]) {                \
    return wyq_stats::norm32f<P, wyq_stats::Nk::Inf, true>(src1, src1Step, src2, src2Step, roiSize, value, 0); \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNormDiff_Inf_32f_##L##R);                                                           \
  extern "C" StatusCode WYQ_FN(wyqiNormRel_Inf_32f_##L##R)(const Wyq32f* src1, int32_t src1Step,              \
                                                           const Wyq32f* src2, int32_t src2Step,              \
                                                           Size2D roiSize, Wyq64f value[P]) {                 \
    return wyq_stats::rel32f<P, wyq_stats::Nk::Inf>(src1, src1Step, src2, src2Step, roiSize, value, 0);       \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNormRel_Inf_32f_##L##R);

#define WYQ_N32_SUM(n, L, P)                                                                                  \
  extern "C" StatusCode WYQ_FN(wyqiNorm_##n##_32f_##L##R)(const Wyq32f* src, int32_t srcStep, Size2D roiSize, \
                                                          Wyq64f value[P], AlgHint hint) {                    \
    return wyq_stats::norm32f<P, wyq_stats::Nk::n, false>(src, srcStep, nullptr, 0, roiSize, value, hint);    \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNorm_##n##_32f_##L##R);                                                             \
  extern "C" StatusCode WYQ_FN(wyqiNormDiff_##n##_32f_##L##R)(const Wyq32f* src1, int32_t src1Step,           \
                                                              const Wyq32f* src2, int32_t src2Step,           \
                                                              Size2D roiSize, Wyq64f value[P], AlgHint hint) { \
    return wyq_stats::norm32f<P, wyq_stats::Nk::n, true>(src1, src1Step, src2, src2Step, roiSize, value, hint); \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNormDiff_##n##_32f_##L##R);                                                         \
  extern "C" StatusCode WYQ_FN(wyqiNormRel_##n##_32f_##L##R)(const Wyq32f* src1, int32_t src1Step,            \
                                                             const Wyq32f* src2, int32_t src2Step,            \
                                                             Size2D roiSize, Wyq64f value[P], AlgHint hint) { \
    return wyq_stats::rel32f<P, wyq_stats::Nk::n>(src1, src1Step, src2, src2Step, roiSize, value, hint);      \
  }                                                                                                           \
  WYQ_CHECK_SIGNATURE(wyqiNormRel_##n##_32f_##L##R);

#define WYQ_N32_LAYOUT(L, P) WYQ_N32_INF(L, P) WYQ_N32_SUM(L1, L, P) WYQ_N32_SUM(L2, L, P)
WYQ_N32_LAYOUT(C1, 1)
WYQ_N32_LAYOUT(C3, 3)
WYQ_N32_LAYOUT(C4, 4)
