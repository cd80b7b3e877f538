// Sums of 16-bit, 32-bit, single- and double-precision real and complex arrays: the kernels the means and
// the image statistics share, and the nine sum entries.
//
// Groupings follow the element index only (no alignment prefix): the same data gives the same bits at any
// address and in every build. The lane arrays below are the lanes of 16-byte registers; the compiler
// carries them in whatever register width the build has without changing any addition.
#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"

#include <stddef.h>

#include "frame/fpenv.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace {

constexpr size_t kInt16Block = 65536;  // 65,536 int16 values cannot overflow a 32-bit total
constexpr size_t kFastBlock = 32768;   // floats per single-precision block of the fast sums

// Exact total of int16 values: 32-bit partial totals per block carried into 64 bits.
inline int64_t sumInt16(const Wyq16s* p, size_t n, size_t step) {
  int64_t total = 0;
  for (size_t start = 0; start < n; start += kInt16Block) {
    const size_t end = n - start < kInt16Block ? n : start + kInt16Block;
    int32_t block = 0;
    for (size_t i = start; i < end; ++i) block += p[i * step];
    total += block;
  }
  return total;
}

// One block of the fast float sum: sixteen partial sums (element k of each group of sixteen to partial
// k), combined lane-wise as (A0 + A2) + (A1 + A3); the remaining groups of four lane-wise, a pair into
// lanes 0 and 1, a single element into lane 0; folded to lane0 + lane2 and lane1 + lane3.
inline void fastBlock(const float* p, size_t m, float out[2]) {
  float acc[16] = {};
  const size_t groups = m / 16;
  for (size_t g = 0; g < groups; ++g)
    for (int k = 0; k < 16; ++k) acc[k] += p[16 * g + k];
  float l[4];
  for (int k = 0; k < 4; ++k) l[k] = (acc[k] + acc[8 + k]) + (acc[4 + k] + acc[12 + k]);
  p += 16 * groups;
  size_t r = m - 16 * groups;
  for (; r >= 4; r -= 4, p += 4)
    for (int k = 0; k < 4; ++k) l[k] += p[k];
  if (r >= 2) {
    l[0] += p[0];
    l[1] += p[1];
    p += 2;
    r -= 2;
  }
  if (r) l[0] += p[0];
  out[0] = l[0] + l[2];
  out[1] = l[1] + l[3];
}

// The fast sum over n floats: full blocks, then the final (possibly empty) block; each block's two floats
// go, in order, to the totals t0 and t1 (the same total for a real sum; re and im for a complex one,
// since every block starts at an even float index).
inline void fastTotals(const float* p, size_t n, long double& t0, long double& t1) {
  size_t start = 0;
  for (;;) {
    const size_t m = n - start < kFastBlock ? n - start : kFastBlock;
    float two[2];
    fastBlock(p + start, m, two);
    t0 += two[0];
    t1 += two[1];
    start += m;
    if (m < kFastBlock) break;
  }
}

}  // namespace

double scaleByPow2(double v, int32_t scaleFactor) {
  const int32_t e = scaleFactor > 200 ? -200 : scaleFactor < -200 ? 200 : -scaleFactor;
  const uint64_t bits = static_cast<uint64_t>(1023 + e) << 52;
  double f;
  __builtin_memcpy(&f, &bits, sizeof f);
  return v * f;
}

int32_t roundSaturate32(double v) {
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
  // 1.5 * 2^52 + v has no fraction bits left for |v| < 2^51: the addition rounds v to an integer in the
  // current SSE rounding mode, and the subtraction is exact.
  volatile double shifted = v + 6755399441055744.0;
  return static_cast<int32_t>(shifted - 6755399441055744.0);
}

double ownwyqsSum_16s64f(const Wyq16s* src, int32_t len) {
  return static_cast<double>(sumInt16(src, static_cast<size_t>(len), 1));
}

void ownwyqsSum_16sc64fc(const Wyq16sc* src, int32_t len, double sum[2]) {
  const Wyq16s* p = &src->re;
  sum[0] = static_cast<double>(sumInt16(p, static_cast<size_t>(len), 2));
  sum[1] = static_cast<double>(sumInt16(p + 1, static_cast<size_t>(len), 2));
}

int32_t ownwyqsSum_16s32s_ASM(double sum, int32_t scaleFactor) {
  return roundSaturate32(scaleByPow2(sum, scaleFactor));
}

void ownwyqsSum_16sc32sc_ASM(const double sum[2], Wyq32sc* dst, int32_t scaleFactor) {
  dst->re = ownwyqsSum_16s32s_ASM(sum[0], scaleFactor);
  dst->im = ownwyqsSum_16s32s_ASM(sum[1], scaleFactor);
}

void ownwyqsSum_16s32s_Sfs(const Wyq16s* src, int32_t len, Wyq32s* dst, int32_t scaleFactor) {
  *dst = ownwyqsSum_16s32s_ASM(ownwyqsSum_16s64f(src, len), scaleFactor);
}

void ownwyqsSum_16sc32sc_Sfs(const Wyq16sc* src, int32_t len, Wyq32sc* dst, int32_t scaleFactor) {
  double sum[2];
  ownwyqsSum_16sc64fc(src, len, sum);
  ownwyqsSum_16sc32sc_ASM(sum, dst, scaleFactor);
}

int64_t ownsSum_32s64s(const Wyq32s* src, int32_t len) {
  int64_t s = 0;
  for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) s += src[i];
  return s;
}

void ownsSum_32s64s_R2(const Wyq32s* src, int32_t len, Wyq32s* dst, int32_t scaleFactor) {
  // |S| < 2^62 for any length below 2^31, so the rounding term below cannot overflow.
  int64_t s = ownsSum_32s64s(src, len);
  if (scaleFactor > 0) {
    const int n = scaleFactor > 63 ? 63 : scaleFactor;
    s = (s + (int64_t{1} << (n - 1)) - 1 + ((s >> n) & 1)) >> n;
  } else if (scaleFactor < 0) {
    const int n = scaleFactor < -31 ? 31 : -scaleFactor;
    if (s > (int64_t{2147483647} >> n)) s = 2147483647;
    else if (s < (int64_t{-2147483647 - 1} >> n)) s = -2147483647 - 1;
    else s *= int64_t{1} << n;
  }
  *dst = s > 2147483647 ? 2147483647 : s < -2147483647 - 1 ? -2147483647 - 1 : static_cast<int32_t>(s);
}

namespace {

// Element j of group b goes to P((j - b) mod 8), the 0 to 7 remaining ones to P((-B) mod 8). The groups
// run eight at a time so that every partial sum's index is a constant.
double extendedSum(const Wyq32f* src, int32_t len) {
  long double p[8] = {};
  const size_t n = static_cast<size_t>(len), groups = n / 8;
  size_t b = 0;
  for (; b + 8 <= groups; b += 8) {
    const float* q = src + 8 * b;
#pragma GCC unroll 64
    for (int k = 0; k < 64; ++k) p[((k & 7) - (k >> 3)) & 7] += q[k];
  }
  for (; b < groups; ++b)
    for (size_t j = 0; j < 8; ++j) p[(j - b) & 7] += src[8 * b + j];
  long double& rest = p[(0 - groups) & 7];
  for (size_t i = 8 * groups; i < n; ++i) rest += src[i];
  return static_cast<double>(((p[0] + p[4]) + (p[2] + p[6])) + ((p[1] + p[5]) + (p[3] + p[7])));
}

// The extended sum without rounding. Every element is a multiple of u = 2^(e - 150), e the least biased
// exponent of a non-zero element (1 for subnormals), and below 2^(E - 126) in magnitude, E the largest;
// so every sum of a subset of n elements is a multiple of u below n 2^(E - 126). With ceil(log2 n) + E -
// e <= 40 each lies below 2^64 u: every partial sum and every combination of them above is exact in the
// 64-bit significand, whatever the order, and the extended total is the exact total. Blocks whose
// subset sums also lie below 2^53 of their own u (ceil(log2 m) + E - e <= 29) are summed exactly in
// double lanes, the others in extended precision; the block totals are added exactly in extended
// precision. The total's conversion to double is then the one extendedSum makes. Left to extendedSum:
// a non-finite element (the lanes' total is then not finite), a subnormal one (rare; the lanes would
// raise a denormal flag the extended sum does not), DAZ set (the lanes would read subnormals as zeros,
// unseen), a zero total (its sign follows the rounding mode and the order), and an x87 precision control
// below 64 bits (the partial sums would round). The bounds assume every element at the largest magnitude
// in one partial sum, so they hold with room to spare.
constexpr size_t kExactBlock = 2048;    // 2^11 floats
constexpr int kExactBlockSpread = 18;  // 11 + 18 <= 29

inline int ceilLog2(size_t n) {
  int k = 0;
  while ((size_t{1} << k) < n) ++k;
  return k;
}

bool exactTotal(const Wyq32f* src, size_t n, long double& total) {
  using simd::splat;
  using V = simd::VF;
  using D = simd::VD;
  constexpr size_t N = simd::Lanes<V>::kN;
  constexpr double kInfD = __builtin_inf();
  const V zero{}, inf = splat<V>(__builtin_inff());
  float most = 0, least = __builtin_inff();  // largest and least non-zero magnitude so far
  long double t = 0;
  for (size_t start = 0; start < n; start += kExactBlock) {
    const size_t m = n - start < kExactBlock ? n - start : kExactBlock;
    const float* p = src + start;
    D acc[4] = {};
    V big[2] = {zero, zero}, small[2] = {inf, inf};
    auto step = [&](V x, int k) {
      const V a = simd::absBits(x);
      big[k] = simd::maxOf(big[k], a);
      small[k] = simd::minOf(small[k], simd::select(a == zero, inf, a));
      D lo, hi;
      simd::widen(x, lo, hi);
      acc[2 * k] = acc[2 * k] + lo;
      acc[2 * k + 1] = acc[2 * k + 1] + hi;
    };
    size_t i = 0;
    for (; i + 2 * N <= m; i += 2 * N) {
      step(simd::load<V>(p + i), 0);
      step(simd::load<V>(p + i + N), 1);
    }
    for (; i + N <= m; i += N) step(simd::load<V>(p + i), 0);
    if (i < m) step(simd::loadPartial<V>(p + i, static_cast<int>(m - i)), 1);
    const D a4 = (acc[0] + acc[1]) + (acc[2] + acc[3]);
    double blockSum = 0;
    for (size_t j = 0; j < simd::Lanes<D>::kN; ++j) blockSum += a4[j];
    if (!(blockSum < kInfD && blockSum > -kInfD)) return false;  // an infinity or NaN
    const V b = simd::maxOf(big[0], big[1]), s = simd::minOf(small[0], small[1]);
    float bMost = 0, bLeast = __builtin_inff();
    for (size_t j = 0; j < N; ++j) {
      bMost = b[j] > bMost ? b[j] : bMost;
      bLeast = s[j] < bLeast ? s[j] : bLeast;
    }
    if (bLeast == __builtin_inff()) continue;  // all zeros
    const int eMost = static_cast<int>(__builtin_bit_cast(uint32_t, bMost) >> 23);
    const int eLeast = static_cast<int>(__builtin_bit_cast(uint32_t, bLeast) >> 23);
    if (eLeast == 0) return false;  // a subnormal element
    most = bMost > most ? bMost : most;
    least = bLeast < least ? bLeast : least;
    const int spread = static_cast<int>(__builtin_bit_cast(uint32_t, most) >> 23) -
                       static_cast<int>(__builtin_bit_cast(uint32_t, least) >> 23);
    if (ceilLog2(start + m) + spread > 40) return false;
    if (eMost - eLeast <= kExactBlockSpread) {
      t += blockSum;
    } else {
      long double e = 0;
      for (size_t j = 0; j < m; ++j) e += p[j];
      t += e;
    }
  }
  total = t;
  return true;
}

}  // namespace

// The lanes pay where a register holds eight floats: with four, their checks and widening cost more
// than the extended sum's one addition per element (measured: about 0.7 of its rate).
constexpr bool kExactLanes = simd::kFloatBytes >= 32;

double ownwyqsSum_32f_Accur(const Wyq32f* src, int32_t len) {
  long double t;
  if (kExactLanes && (fpenv::readX87Control() & fpenv::kX87PrecisionExtended) == fpenv::kX87PrecisionExtended &&
      !(fpenv::readMxcsr() & fpenv::kMxcsrDaz) && exactTotal(src, static_cast<size_t>(len), t) && t != 0)
    return static_cast<double>(t);
  return extendedSum(src, len);
}

double ownwyqsSum_32f_Fast(const Wyq32f* src, int32_t len) {
  long double t = 0;
  fastTotals(src, static_cast<size_t>(len), t, t);
  return static_cast<double>(t);
}

double ownwyqsSum_32f(const Wyq32f* src, int32_t len, AlgHint hint) {
  return hint == HintFast ? ownwyqsSum_32f_Fast(src, len) : ownwyqsSum_32f_Accur(src, len);
}

// Component c of element j of each group of four goes to its own partial sum; after the groups the totals
// are (0 + 2) + (1 + 3) and the remaining 0 to 3 elements follow in order.
void ownwyqsSum_32fc_Accur(const Wyq32fc* src, int32_t len, double sum[2]) {
  const float* p = &src->re;
  const size_t n = static_cast<size_t>(len), groups = n / 4;
  long double r[4] = {}, m[4] = {};
  for (size_t g = 0; g < groups; ++g)
    for (int j = 0; j < 4; ++j) {
      r[j] += p[8 * g + 2 * j];
      m[j] += p[8 * g + 2 * j + 1];
    }
  long double re = (r[0] + r[2]) + (r[1] + r[3]), im = (m[0] + m[2]) + (m[1] + m[3]);
  for (size_t i = 4 * groups; i < n; ++i) {
    re += p[2 * i];
    im += p[2 * i + 1];
  }
  sum[0] = static_cast<double>(re);
  sum[1] = static_cast<double>(im);
}

void ownwyqsSum_32fc_Fast(const Wyq32fc* src, int32_t len, double sum[2]) {
  long double re = 0, im = 0;
  fastTotals(&src->re, 2 * static_cast<size_t>(len), re, im);
  sum[0] = static_cast<double>(re);
  sum[1] = static_cast<double>(im);
}

void ownwyqsSum_32fc(const Wyq32fc* src, int32_t len, double sum[2], AlgHint hint) {
  if (hint == HintFast) ownwyqsSum_32fc_Fast(src, len, sum);
  else ownwyqsSum_32fc_Accur(src, len, sum);
}

// Element j of each group of eight to P(j); S0 = (P0 + P2) + (P4 + P6), S1 = (P1 + P3) + (P5 + P7); the
// remaining pairs to S0 and S1, a last element to S0; S1 + S0.
double ownwyqsSum_64f(const Wyq64f* src, int32_t len) {
  const size_t n = static_cast<size_t>(len), groups = n / 8;
  double p[8] = {};
  for (size_t g = 0; g < groups; ++g)
    for (int j = 0; j < 8; ++j) p[j] += src[8 * g + j];
  double s0 = (p[0] + p[2]) + (p[4] + p[6]), s1 = (p[1] + p[3]) + (p[5] + p[7]);
  size_t i = 8 * groups;
  for (; i + 2 <= n; i += 2) {
    s0 += src[i];
    s1 += src[i + 1];
  }
  if (i < n) s0 += src[i];
  return s1 + s0;
}

// Pair j of each group of four to A(j); (A0 + A2) + (A1 + A3); the remaining elements in order.
void ownwyqsSum_64fc(const Wyq64fc* src, int32_t len, double sum[2]) {
  const double* p = &src->re;
  const size_t n = static_cast<size_t>(len), groups = n / 4;
  double a[8] = {};
  for (size_t g = 0; g < groups; ++g)
    for (int k = 0; k < 8; ++k) a[k] += p[8 * g + k];
  double re = (a[0] + a[4]) + (a[2] + a[6]), im = (a[1] + a[5]) + (a[3] + a[7]);
  for (size_t i = 4 * groups; i < n; ++i) {
    re += p[2 * i];
    im += p[2 * i + 1];
  }
  sum[0] = re;
  sum[1] = im;
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

namespace {

inline Wyq16s saturate16(Wyq32s v) {
  return static_cast<Wyq16s>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}


}  // namespace

extern "C" StatusCode WYQ_FN(wyqsSum_16s32s_Sfs)(const Wyq16s* src, int32_t len, Wyq32s* sum, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  ownwyqsSum_16s32s_Sfs(src, len, sum, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_16s32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSum_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* sum, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  Wyq32s wide;
  WYQ_FN(wyqsSum_16s32s_Sfs)(src, len, &wide, scaleFactor);
  *sum = saturate16(wide);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSum_16sc32sc_Sfs)(const Wyq16sc* src, int32_t len, Wyq32sc* sum,
                                                   int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  ownwyqsSum_16sc32sc_Sfs(src, len, sum, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_16sc32sc_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSum_16sc_Sfs)(const Wyq16sc* src, int32_t len, Wyq16sc* sum, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  Wyq32sc wide;
  WYQ_FN(wyqsSum_16sc32sc_Sfs)(src, len, &wide, scaleFactor);
  sum->re = saturate16(wide.re);
  sum->im = saturate16(wide.im);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_16sc_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSum_32s_Sfs)(const Wyq32s* src, int32_t len, Wyq32s* sum, int32_t scaleFactor) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  ownsSum_32s64s_R2(src, len, sum, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsSum_32f)(const Wyq32f* src, int32_t len, Wyq32f* sum, AlgHint hint) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  *sum = static_cast<Wyq32f>(ownwyqsSum_32f(src, len, hint));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_32f);

extern "C" StatusCode WYQ_FN(wyqsSum_32fc)(const Wyq32fc* src, int32_t len, Wyq32fc* sum, AlgHint hint) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  double two[2];
  ownwyqsSum_32fc(src, len, two, hint);
  sum->re = static_cast<Wyq32f>(two[0]);
  sum->im = static_cast<Wyq32f>(two[1]);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_32fc);

extern "C" StatusCode WYQ_FN(wyqsSum_64f)(const Wyq64f* src, int32_t len, Wyq64f* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  *sum = ownwyqsSum_64f(src, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_64f);

extern "C" StatusCode WYQ_FN(wyqsSum_64fc)(const Wyq64fc* src, int32_t len, Wyq64fc* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  double two[2];
  ownwyqsSum_64fc(src, len, two);
  sum->re = two[0];
  sum->im = two[1];
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsSum_64fc);
