// Norms of an array and of the difference of two arrays: infinity, L1, L2 and (16-bit) squared L2. Each
// kernel is one template over a source view: the elements themselves, or the element-wise difference
// formed in the element precision. Integer norms are exact before scaling and scale by truncation;
// floating ones follow index-based groupings (the same bits at any address and in every build).
#include <stddef.h>

#include "signal/math/scalar_math.h"
#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace {

// The elements of one array, or x(i) - y(i) of two (complex views give component differences).
template <class T, bool Diff>
struct View {
  const T* x;
  const T* y;
  T operator()(size_t i) const {
    if constexpr (Diff) return static_cast<T>(x[i] - y[i]);
    else return x[i];
  }
};

template <bool Diff>
struct View16 {
  const Wyq16s* x;
  const Wyq16s* y;
  int32_t operator()(size_t i) const { return Diff ? int32_t{x[i]} - y[i] : int32_t{x[i]}; }
};

inline uint32_t magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

// ---- exact integer quantities ----

template <class V>
uint32_t maxAbs16(V v, size_t n) {
  uint32_t m = 0;
  for (size_t i = 0; i < n; ++i) m = m > magnitude(v(i)) ? m : magnitude(v(i));
  return m;
}

// Sum of magnitudes: 32-bit stretches of 65,536 elements (at most 65,536 * 65,535) carried into 64 bits.
template <class V>
uint64_t sumAbs16(V v, size_t n) {
  uint64_t total = 0;
  for (size_t start = 0; start < n; start += 65536) {
    const size_t end = n - start < 65536 ? n : start + 65536;
    uint32_t s = 0;
    for (size_t i = start; i < end; ++i) s += magnitude(v(i));
    total += s;
  }
  return total;
}

// Sum of squares: below 2^62 (norms) or 2^63 (differences) for any int32 length.
template <class V>
uint64_t sumSq16(V v, size_t n) {
  uint64_t total = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t m = magnitude(v(i));
    total += uint64_t{m} * m;
  }
  return total;
}

int bitLength(uint64_t v) { return v ? 64 - __builtin_clzll(v) : 0; }

// Truncating scale factors: V / 2^sf dropped to an integer, or V * 2^-sf, saturated.
int32_t scaleTo32(uint64_t v, int32_t sf) {
  if (sf > 0) v = sf >= 64 ? 0 : v >> sf;
  else if (sf < 0 && v) v = (sf <= -31 || v > (uint64_t{2147483647} >> -sf)) ? 2147483647 : v << -sf;
  return v > 2147483647 ? 2147483647 : static_cast<int32_t>(v);
}

int64_t scaleTo64(uint64_t v, int32_t sf) {
  const uint64_t kMax = 9223372036854775807ull;
  if (sf > 0) v = sf >= 64 ? 0 : v >> sf;
  else if (sf < 0 && v) v = (sf < -63 || bitLength(v) - sf > 63) ? kMax : v << -sf;
  return static_cast<int64_t>(v > kMax ? kMax : v);
}

// The double square root of Q times 2^-sf, truncated; above 2^31 - 1 saturated.
int32_t scaleRootTo32(uint64_t q, int32_t sf) {
  const double r = scaleByPow2(wyqsSqrtOne(static_cast<double>(static_cast<int64_t>(q))), sf);
  return r > 2147483647.0 ? 2147483647 : static_cast<int32_t>(r);
}

// ---- real floating kernels ----

// The sign bit cleared.
template <class T>
inline T absOf(T v) {
  if constexpr (sizeof(T) == 4) return __builtin_fabsf(v);
  else return __builtin_fabs(v);
}

// a if a > b, else b: an unordered comparison takes b.
template <class T>
inline T keepGreater(T a, T b) {
  return a > b ? a : b;
}

struct OpInf {
  template <class T>
  static T add(T acc, T v) { return keepGreater(acc, absOf(v)); }
  template <class T>
  static T merge(T a, T b) { return keepGreater(a, b); }
};
struct OpL1 {
  template <class T>
  static T add(T acc, T v) { return acc + absOf(v); }
  template <class T>
  static T merge(T a, T b) { return a + b; }
};
struct OpL2 {
  template <class T>
  static T add(T acc, T v) { return acc + v * v; }
  template <class T>
  static T merge(T a, T b) { return a + b; }
};

// Two accumulators of one 16-byte register (float: 4 lanes, double: 2) fed alternately by consecutive
// groups of a register; the tail into the first in pieces of halving size; the accumulators added lane-
// wise and folded halves first ((lane0 + lane2), (lane1 + lane3), then the two). Maxima start at +0.
template <class Op, class T, class V>
T realNorm(V v, size_t n) {
  constexpr int kL = 16 / sizeof(T);
  T acc[2][kL] = {};
  size_t i = 0;
  for (; n - i >= 2 * kL; i += 2 * kL)
    for (int a = 0; a < 2; ++a)
      for (int k = 0; k < kL; ++k) acc[a][k] = Op::add(acc[a][k], v(i + a * kL + k));
  for (int piece = kL; piece >= 1; piece /= 2)
    if (n - i >= static_cast<size_t>(piece)) {
      for (int k = 0; k < piece; ++k) acc[0][k] = Op::add(acc[0][k], v(i + k));
      i += piece;
    }
  T l[kL];
  for (int k = 0; k < kL; ++k) l[k] = Op::merge(acc[0][k], acc[1][k]);
  if constexpr (kL == 4) return Op::merge(Op::merge(l[0], l[2]), Op::merge(l[1], l[3]));
  else return Op::merge(l[0], l[1]);
}

// Single-precision sum of squares of the L2 norm of an array: fewer than eight elements one by one;
// otherwise steps of eight (four squares to each of two accumulators), folded as above, and the last 0 to
// 7 squares added singly.
template <class V>
float sumSq32f(V v, size_t n) {
  float s = 0;
  size_t i = 0;
  if (n >= 8) {
    float acc[2][4] = {};
    for (; n - i >= 8; i += 8)
      for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 4; ++k) {
          const float e = v(i + 4 * a + k);
          acc[a][k] += e * e;
        }
    float l[4];
    for (int k = 0; k < 4; ++k) l[k] = acc[0][k] + acc[1][k];
    s = (l[0] + l[2]) + (l[1] + l[3]);
  }
  for (; i < n; ++i) {
    const float e = v(i);
    s += e * e;
  }
  return s;
}

// The same for a difference: fewer than sixteen elements one by one; otherwise groups of sixteen over
// four accumulators, (first + second) + (third + fourth), folded; then groups of four in one more
// accumulator that starts from that sum (in lane 0), folded the same way; the rest singly.
template <class V>
float sumSqDiff32f(V v, size_t n) {
  float s = 0;
  size_t i = 0;
  if (n >= 16) {
    float acc[4][4] = {};
    for (; n - i >= 16; i += 16)
      for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 4; ++k) {
          const float e = v(i + 4 * a + k);
          acc[a][k] += e * e;
        }
    float l[4];
    for (int k = 0; k < 4; ++k) l[k] = (acc[0][k] + acc[1][k]) + (acc[2][k] + acc[3][k]);
    float t[4] = {(l[0] + l[2]) + (l[1] + l[3]), 0, 0, 0};
    for (; n - i >= 4; i += 4)
      for (int k = 0; k < 4; ++k) {
        const float e = v(i + k);
        t[k] += e * e;
      }
    s = (t[0] + t[2]) + (t[1] + t[3]);
  }
  for (; i < n; ++i) {
    const float e = v(i);
    s += e * e;
  }
  return s;
}

// ---- complex kernels (views over interleaved components: element i is (v(2i), v(2i + 1))) ----

// Largest squared magnitude (im^2 + re^2) in the element precision: lane i mod L for whole groups, the
// rest into lane 0, folded by maxima.
template <class T, int L, class V>
T maxSqMag(V v, size_t n) {
  T acc[L] = {};
  const size_t whole = n / (L == 4 ? 4 : 8) * (L == 4 ? 4 : 8);
  for (size_t i = 0; i < n; ++i) {
    const T re = v(2 * i), im = v(2 * i + 1);
    T& a = acc[i < whole ? i % L : 0];
    a = keepGreater(a, im * im + re * re);
  }
  if constexpr (L == 4) return keepGreater(keepGreater(acc[0], acc[2]), keepGreater(acc[1], acc[3]));
  else return keepGreater(acc[0], acc[1]);
}

// Sum of float magnitudes, each the correctly rounded root of re^2 + im^2, in four lanes (whole groups of
// four by lane, the rest into lane 0), widened and folded as (lane0 + lane2) + (lane1 + lane3).
template <class V>
double sumMag32fc(V v, size_t n) {
  float acc[4] = {};
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < n; ++i) {
    const float re = v(2 * i), im = v(2 * i + 1);
    acc[i < whole ? i % 4 : 0] += simd::sqrtOf(re * re + im * im);
  }
  return (double{acc[0]} + double{acc[2]}) + (double{acc[1]} + double{acc[3]});
}

// Component squares in two four-lane float accumulators: elements 0, 1 of each group of four into the
// first (re^2, im^2, re^2, im^2), 2, 3 into the second; a single element's re^2 to lane 0 of the first,
// im^2 to lane 0 of the second. Added, widened and folded.
template <class V>
double sumSq32fc(V v, size_t n) {
  float a[2][4] = {};
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < whole; ++i) {
    const float re = v(2 * i), im = v(2 * i + 1);
    float* s = a[(i % 4) / 2];
    s[2 * (i % 2)] += re * re;
    s[2 * (i % 2) + 1] += im * im;
  }
  for (size_t i = whole; i < n; ++i) {
    const float re = v(2 * i), im = v(2 * i + 1);
    a[0][0] += re * re;
    a[1][0] += im * im;
  }
  double l[4];
  for (int k = 0; k < 4; ++k) l[k] = double{a[0][k] + a[1][k]};
  return (l[0] + l[2]) + (l[1] + l[3]);
}

// A difference's squared magnitudes re^2 + im^2 in one four-lane float accumulator (whole groups of four
// by lane, the rest into lane 0), widened and folded.
template <class V>
double sumSqMag32fc(V v, size_t n) {
  float acc[4] = {};
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < n; ++i) {
    const float re = v(2 * i), im = v(2 * i + 1);
    acc[i < whole ? i % 4 : 0] += re * re + im * im;
  }
  return (double{acc[0]} + double{acc[2]}) + (double{acc[1]} + double{acc[3]});
}

// Double complex: two lanes by element parity, a last odd element into lane 0; lane 1 + lane 0.
template <bool Root, class V>
double sum64fc(V v, size_t n) {
  double acc[2] = {};
  const size_t whole = n / 2 * 2;
  for (size_t i = 0; i < n; ++i) {
    const double re = v(2 * i), im = v(2 * i + 1);
    const double q = re * re + im * im;
    acc[i < whole ? i % 2 : 0] += Root ? simd::sqrtOf(q) : q;
  }
  return acc[1] + acc[0];
}

// The largest exact magnitude of a double complex difference: two lanes and a last single element,
// folded by one more maximum (the root is monotonic, so this is the root of the largest square too).
template <class V>
double maxMag64fc(V v, size_t n) {
  double acc[2] = {};
  const size_t whole = n / 2 * 2;
  for (size_t i = 0; i < n; ++i) {
    const double re = v(2 * i), im = v(2 * i + 1);
    double& a = acc[i < whole ? i % 2 : 0];
    a = keepGreater(a, simd::sqrtOf(re * re + im * im));
  }
  return keepGreater(acc[0], acc[1]);
}


}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

// Each norm is one expression (the last macro argument) over a view `v` of n elements (n = len; complex views hold 2 len
// components); the macros give it the one-array entry and the difference entry.
#define WYQ_NORM_PAIR(suffix, T, View, R, ...)                                                            \
  extern "C" StatusCode WYQ_FN(wyqsNorm_##suffix)(const T* src, int32_t len, R* norm) {               \
    if (StatusCode st = checkedTwo(src, src, len, norm)) return st;                                       \
    constexpr bool kDiff = false;                                                                      \
    const auto v = View<kDiff>{src, src};                                                              \
    const size_t n = static_cast<size_t>(len);                                                         \
    *norm = (__VA_ARGS__);                                                                                     \
    return StatusOk;                                                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsNorm_##suffix);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsNormDiff_##suffix)(const T* src1, const T* src2, int32_t len, R* norm) { \
    if (StatusCode st = checkedTwo(src1, src2, len, norm)) return st;                                     \
    constexpr bool kDiff = true;                                                                       \
    const auto v = View<kDiff>{src1, src2};                                                            \
    const size_t n = static_cast<size_t>(len);                                                         \
    *norm = (__VA_ARGS__);                                                                                     \
    return StatusOk;                                                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsNormDiff_##suffix);

#define WYQ_NORM_PAIR_SFS(suffix, R, ...)                                                                 \
  extern "C" StatusCode WYQ_FN(wyqsNorm_##suffix)(const Wyq16s* src, int32_t len, R* norm, int32_t sf) { \
    if (StatusCode st = checkedTwo(src, src, len, norm)) return st;                                       \
    const auto v = View16<false>{src, src};                                                            \
    const size_t n = static_cast<size_t>(len);                                                         \
    *norm = (__VA_ARGS__);                                                                                     \
    return StatusOk;                                                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsNorm_##suffix);                                                              \
  extern "C" StatusCode WYQ_FN(wyqsNormDiff_##suffix)(const Wyq16s* src1, const Wyq16s* src2, int32_t len, \
                                                      R* norm, int32_t sf) {                           \
    if (StatusCode st = checkedTwo(src1, src2, len, norm)) return st;                                     \
    const auto v = View16<true>{src1, src2};                                                           \
    const size_t n = static_cast<size_t>(len);                                                         \
    *norm = (__VA_ARGS__);                                                                                     \
    return StatusOk;                                                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(wyqsNormDiff_##suffix);

template <bool D>
using View32f = View<float, D>;
template <bool D>
using View64f = View<double, D>;
template <bool D>
struct View32fc : View<float, D> {
  View32fc(const Wyq32fc* a, const Wyq32fc* b) : View<float, D>{&a->re, &b->re} {}
};
template <bool D>
struct View64fc : View<double, D> {
  View64fc(const Wyq64fc* a, const Wyq64fc* b) : View<double, D>{&a->re, &b->re} {}
};

// int16 sources.
WYQ_NORM_PAIR(Inf_16s32f, Wyq16s, View16, Wyq32f, static_cast<float>(maxAbs16(v, n)))
WYQ_NORM_PAIR(L1_16s32f, Wyq16s, View16, Wyq32f, static_cast<float>(static_cast<int64_t>(sumAbs16(v, n))))
WYQ_NORM_PAIR(L2_16s32f, Wyq16s, View16, Wyq32f,
              static_cast<float>(wyqsSqrtOne(static_cast<double>(static_cast<int64_t>(sumSq16(v, n))))))
WYQ_NORM_PAIR_SFS(Inf_16s32s_Sfs, Wyq32s, scaleTo32(maxAbs16(v, n), sf))
WYQ_NORM_PAIR_SFS(L1_16s32s_Sfs, Wyq32s, scaleTo32(sumAbs16(v, n), sf))
WYQ_NORM_PAIR_SFS(L1_16s64s_Sfs, Wyq64s, scaleTo64(sumAbs16(v, n), sf))
WYQ_NORM_PAIR_SFS(L2_16s32s_Sfs, Wyq32s, scaleRootTo32(sumSq16(v, n), sf))
WYQ_NORM_PAIR_SFS(L2Sqr_16s64s_Sfs, Wyq64s, scaleTo64(sumSq16(v, n), sf))

// Real floating sources.
WYQ_NORM_PAIR(Inf_32f, Wyq32f, View32f, Wyq32f, realNorm<OpInf, float>(v, n))
WYQ_NORM_PAIR(Inf_64f, Wyq64f, View64f, Wyq64f, realNorm<OpInf, double>(v, n))
WYQ_NORM_PAIR(L1_32f, Wyq32f, View32f, Wyq32f, realNorm<OpL1, float>(v, n))
WYQ_NORM_PAIR(L1_64f, Wyq64f, View64f, Wyq64f, realNorm<OpL1, double>(v, n))
WYQ_NORM_PAIR(L2_32f, Wyq32f, View32f, Wyq32f, wyqsSqrtOneF(kDiff ? sumSqDiff32f(v, n) : sumSq32f(v, n)))
WYQ_NORM_PAIR(L2_64f, Wyq64f, View64f, Wyq64f, wyqsSqrtOne(realNorm<OpL2, double>(v, n)))

// Complex sources.
WYQ_NORM_PAIR(Inf_32fc32f, Wyq32fc, View32fc, Wyq32f, simd::sqrtOf(maxSqMag<float, 4>(v, n)))
WYQ_NORM_PAIR(Inf_64fc64f, Wyq64fc, View64fc, Wyq64f,
              kDiff ? maxMag64fc(v, n) : wyqsSqrtOne(maxSqMag<double, 2>(v, n)))
WYQ_NORM_PAIR(L1_32fc64f, Wyq32fc, View32fc, Wyq64f, sumMag32fc(v, n))
WYQ_NORM_PAIR(L1_64fc64f, Wyq64fc, View64fc, Wyq64f, sum64fc<true>(v, n))
WYQ_NORM_PAIR(L2_32fc64f, Wyq32fc, View32fc, Wyq64f,
              simd::sqrtOf(kDiff ? sumSqMag32fc(v, n) : sumSq32fc(v, n)))
WYQ_NORM_PAIR(L2_64fc64f, Wyq64fc, View64fc, Wyq64f, wyqsSqrtOne(sum64fc<false>(v, n)))
