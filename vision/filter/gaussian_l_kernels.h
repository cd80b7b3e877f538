// Gaussian smoothing, L form: the column kernels over the ring of float rows and the conversion of the
// result rows to the integer types, scalar and vector bodies with the same bits (see gaussian_l.cpp for
// the ring and the order of the sums).
#ifndef WYQ_VISION_FILTER_GAUSSIAN_L_KERNELS_H
#define WYQ_VISION_FILTER_GAUSSIAN_L_KERNELS_H

#include <math.h>
#include <stdint.h>

#include <type_traits>

#include "simd/add_on_mul_add.h"
#include "simd/simd.h"
#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace gaussl {

using namespace pipeline;

// ---- in-memory row kernels -----------------------------------------------------------------------------

// The pair of two elements: integer elements widened and added exactly (|sum| <= 2^17), then converted.
template <class T>
inline float pairOf(T a, T b) {
  if constexpr (std::is_same_v<T, float>)
    return a + b;
  else
    return static_cast<float>(static_cast<int32_t>(a) + static_cast<int32_t>(b));
}

// n pixels of Ch interleaved channels from x (reading r whole pixels before and after) into d.
// R = 1, 2, 3: unrolled; R = 0: the run-time radius in passes over the run, the running sums kept in d.
template <class T, int Ch, int R>
void rowMem(const T* __restrict x, float* __restrict d, intptr_t n, const float* __restrict t, int32_t k) {
  if (n <= 0) return;
  const intptr_t m = n * Ch;
  if constexpr (R > 0) {
    for (intptr_t j = 0; j < m; ++j) {
      float a = pairOf(x[j - R * Ch], x[j + R * Ch]) * t[0];
      for (int i = 1; i < R; ++i) a = a + pairOf(x[j - (R - i) * Ch], x[j + (R - i) * Ch]) * t[i];
      d[j] = a + static_cast<float>(x[j]) * t[R];
    }
  } else {
    const int32_t r = k >> 1;
    const intptr_t o0 = static_cast<intptr_t>(r) * Ch;
    const float t0 = t[0];
    for (intptr_t j = 0; j < m; ++j) d[j] = pairOf(x[j - o0], x[j + o0]) * t0;
    for (int32_t i = 1; i < r; ++i) {
      const intptr_t o = static_cast<intptr_t>(r - i) * Ch;
      const float ti = t[i];
      for (intptr_t j = 0; j < m; ++j) d[j] = d[j] + pairOf(x[j - o], x[j + o]) * ti;
    }
    const float tr = t[r];
    for (intptr_t j = 0; j < m; ++j) d[j] = d[j] + static_cast<float>(x[j]) * tr;
  }
}

// rowMem<T, Ch, R> (every radius) in registers, a block of outputs at a time with the radius loop inside:
// the same operations per output in the same order (pairs exact as integers, or rounded once for floats),
// so the same bits. x is read from r whole pixels before to r after the run; d does not overlap it, so
// the last block may overlap the one before it.
// Pairs16 (16s, two 16-byte registers a block): the block's elements at j - o and j + o are one register
// each, interleaved and multiply-added by (1, 1) into the exact pair sums (|sum| <= 65536) as int32 lanes,
// which saves a widening per pair. It pays from radius 3; below that, and in 32-byte registers (per-half
// unpacks, so a lane swap at the store), it measured slower.
template <class T, int Ch, class F, int U, bool Pairs16 = false, int RC = 0>
WYQ_SIMD_INLINE void rowGeneralBlock(const T* x, float* d, intptr_t j, const float* t, int32_t r) {
  if constexpr (RC > 0) r = RC;
  using I = simd::Vec<int32_t, sizeof(F)>;
  using P = simd::Pack<F, U>;
  constexpr intptr_t N = sizeof(F) / 4;
  auto at = [&](intptr_t i, int u) {
    if constexpr (std::is_same_v<T, float>) return simd::load<F>(x + i + u * N);
    else return simd::loadWiden<I, T>(x + i + u * N);
  };
  // 8u blocks of four 16-byte registers: the pair's 16 bytes on each side interleaved and multiply-added by
  // (1, 1) into their exact sums (at most 510) as 16-bit lanes, then widened: per pair 8 operations where
  // four widening loads and four additions take 12 (SSE4.2, 3 and 5 taps, 640 x 480 and 1080p: 1.04-1.10
  // times as fast; 64 x 64 C3 1.05-1.09, C1 0.93-0.97).
  constexpr bool kPairs8 = std::is_same_v<T, Wyq8u> && U == 4 && sizeof(F) == 16;
  auto pair = [&](intptr_t o) {
    P p;
    if constexpr (kPairs8) {
      using V8 = simd::Vec<uint8_t, 16>;
      using V16 = simd::Vec<int16_t, 16>;
      const V8 a = simd::load<V8>(x + j - o), b = simd::load<V8>(x + j + o);
      const simd::Vec<int8_t, 16> one = simd::splat<simd::Vec<int8_t, 16>>(1);
      const V16 lo = simd::mulAddBytes(simd::interleaveLo(a, b), one);
      const V16 hi = simd::mulAddBytes(simd::interleaveHi(a, b), one);
      const V16 z{};
      p.v[0] = simd::toFloat(simd::as<I>(simd::interleaveLo(lo, z)));
      p.v[1] = simd::toFloat(simd::as<I>(simd::interleaveHi(lo, z)));
      p.v[2] = simd::toFloat(simd::as<I>(simd::interleaveLo(hi, z)));
      p.v[3] = simd::toFloat(simd::as<I>(simd::interleaveHi(hi, z)));
      return p;
    }
    if constexpr (Pairs16) {
      static_assert(std::is_same_v<T, Wyq16s> && U == 2 && sizeof(F) == 16, "a 16s block of two 16-byte registers");
      using V16 = simd::Vec<int16_t, 16>;
      const V16 a = simd::load<V16>(x + j - o), b = simd::load<V16>(x + j + o), one = simd::splat<V16>(1);
      p.v[0] = simd::toFloat(simd::mulAddPairs(simd::interleaveLo(a, b), one));
      p.v[1] = simd::toFloat(simd::mulAddPairs(simd::interleaveHi(a, b), one));
      return p;
    }
    for (int u = 0; u < U; ++u) {
      if constexpr (std::is_same_v<T, float>) p.v[u] = at(j - o, u) + at(j + o, u);
      else p.v[u] = simd::toFloat(at(j - o, u) + at(j + o, u));
    }
    return p;
  };
  P a = pair(static_cast<intptr_t>(r) * Ch) * t[0];
  for (int32_t i = 1; i < r; ++i) a = a + pair(static_cast<intptr_t>(r - i) * Ch) * t[i];
  P c;
  for (int u = 0; u < U; ++u) {
    if constexpr (std::is_same_v<T, float>) c.v[u] = at(j, u);
    else c.v[u] = simd::toFloat(at(j, u));
  }
  simd::storePack(d + j, a + c * t[r]);
}
// Runs of at least one block: blocks of two registers (four for some, below), the last overlapping;
// shorter runs one register at a time (16-byte registers for runs of four to seven outputs in the 32-byte
// builds). Returns false, writing nothing, for runs of fewer than four outputs.
// Whether 16s rows of radius 3 or more take the Pairs16 blocks (16-byte builds); callers pass it as Wide
// for those radii only, so every other type, radius and build keeps the one plain instantiation.
template <class T>
constexpr bool kPairs16 = std::is_same_v<T, Wyq16s> && simd::kIntBytes == 16;
// RC > 0: the radius, a constant.
template <class T, int Ch, bool Wide = false, int RC = 0>
bool rowGeneralBlocks(const T* x, float* d, intptr_t n, const float* t, int32_t k) {
  constexpr int kBytes = std::is_same_v<T, float> ? simd::kFloatBytes : simd::kIntBytes;
  using F = simd::Vec<float, kBytes>;
  using F4 = simd::Vec<float, 16>;
  // 8u rows of 3 and 5 taps: four registers a block (1.01-1.06 times as fast; from 7 taps two ran faster).
  constexpr int U = std::is_same_v<T, Wyq8u> && RC > 0 && RC <= 2 ? 4 : 2;
  constexpr intptr_t N = kBytes / 4, B = U * N;
  const intptr_t m = n * Ch;
  const int32_t r = k >> 1;
  // A constant radius takes its taps into locals: the compiler cannot tell the float stores to d from the
  // taps, and reloaded and splat them every block (six instructions of some seventy a 16-output block).
  float local[RC + 1];
  if constexpr (RC > 0) {
    for (int i = 0; i <= RC; ++i) local[i] = t[i];
    t = local;
  }
  intptr_t j = 0;
  if constexpr (Wide) {
    static_assert(kPairs16<T>, "16s rows in 16-byte registers");
    if (m >= B) {
      for (; j + B <= m; j += B) rowGeneralBlock<T, Ch, F, U, true>(x, d, j, t, r);
      if (j < m) rowGeneralBlock<T, Ch, F, U, true>(x, d, m - B, t, r);
      return true;
    }
  }
  if (m >= B) {
    for (; j + B <= m; j += B) rowGeneralBlock<T, Ch, F, U, false, RC>(x, d, j, t, r);
    if (j < m) rowGeneralBlock<T, Ch, F, U, false, RC>(x, d, m - B, t, r);
  } else if (m >= N) {
    for (; j + N <= m; j += N) rowGeneralBlock<T, Ch, F, 1, false, RC>(x, d, j, t, r);
    if (j < m) rowGeneralBlock<T, Ch, F, 1, false, RC>(x, d, m - N, t, r);
  } else if (m >= 4) {
    for (; j + 4 <= m; j += 4) rowGeneralBlock<T, Ch, F4, 1, false, RC>(x, d, j, t, r);
    if (j < m) rowGeneralBlock<T, Ch, F4, 1, false, RC>(x, d, m - 4, t, r);
  } else {
    return false;
  }
  return true;
}

// ---- column kernels ------------------------------------------------------------------------------------

// The result row of m elements from the ring rows top ... top + 2r (slots mod k) into out. The general
// form keeps its running sums in the topmost slot, which the driver overwrites next.
template <int R>
void colSum(float* ring, intptr_t ringStep, int32_t top, int32_t k, float* __restrict out, intptr_t m,
            const float* __restrict t) {
  auto slot = [&](int32_t i) {
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(ring) + ((top + i) % k) * ringStep);
  };
  if constexpr (R > 0) {
    const float* s[2 * R + 1];
    for (int i = 0; i <= 2 * R; ++i) s[i] = slot(i);
    for (intptr_t j = 0; j < m; ++j) {
      float a = (s[0][j] + s[2 * R][j]) * t[0];
      for (int i = 1; i < R; ++i) a = a + (s[i][j] + s[2 * R - i][j]) * t[i];
      out[j] = a + s[R][j] * t[R];
    }
  } else {
    const int32_t r = k >> 1;
    float* acc = slot(0);
    {
      const float* b = slot(2 * r);
      const float t0 = t[0];
      for (intptr_t j = 0; j < m; ++j) acc[j] = (acc[j] + b[j]) * t0;
    }
    for (int32_t i = 1; i < r; ++i) {
      const float* __restrict a = slot(i);
      const float* __restrict b = slot(2 * r - i);
      const float ti = t[i];
      for (intptr_t j = 0; j < m; ++j) acc[j] = (a[j] + b[j]) * ti + acc[j];
    }
    const float* c = slot(r);
    const float tr = t[r];
    for (intptr_t j = 0; j < m; ++j) out[j] = c[j] * tr + acc[j];
  }
}

// Rounded to nearest (the caller's mode; nearest is the library's) after clamping to [0, hi] by bit
// pattern (negative values and -0 to 0, NaN to hi): the same as rounding and then saturating.
inline int32_t roundClampU(float q, uint32_t hiBits) {
  const uint32_t b = __builtin_bit_cast(uint32_t, q);
  const uint32_t m = (b & 0x80000000u) ? 0u : b > hiBits ? hiBits : b;
  return static_cast<int32_t>(roundEven(__builtin_bit_cast(float, m)));
}

// One element of the result row converted: 8u and 16u by roundClampU, 16s clamped and rounded by roundEven.
template <class T>
inline T convertOne(float q) {
  if constexpr (std::is_same_v<T, Wyq8u>) return static_cast<T>(roundClampU(q, 0x437F0000u));  // 255.0f
  else if constexpr (std::is_same_v<T, Wyq16u>) return static_cast<T>(roundClampU(q, 0x477FFF00u));  // 65535.0f
  else return static_cast<T>(roundEven(clamp16s(q)));
}

// The result row converted, a block of registers at a time: the clamps compare bit patterns in integer
// lanes as the scalar forms do, the rounding is the same addition and subtraction of 1.5 * 2^23 (so any
// caller's rounding mode gives the scalar bits), and the integral result is truncated exactly. The last
// block overlaps the one before it; rows shorter than a block take the scalar form.
constexpr int kUnroll = 4;
using VI = simd::VS32;
using VF = simd::Vec<float, sizeof(VI)>;
constexpr intptr_t kN = sizeof(VI) / 4, kBlock = kUnroll * kN;

// ByConversion (with Bounded, for calls that byConversion admits): the conversion's own rounding under the
// caller's mode in place of the addition and subtraction, the same integer for sums that are 0 or normal
// and non-negative (see byConversion).
template <class T, bool Bounded = false, bool ByConversion = false>
WYQ_SIMD_INLINE void convertBlock(const simd::Pack<VF, kUnroll>& x, T* d) {
  const VF big = simd::splat<VF>(12582912.0f);
  simd::Pack<VI, kUnroll> q;
  for (int u = 0; u < kUnroll; ++u) {
    if constexpr (Bounded && ByConversion) {
      q.v[u] = simd::toInt32(x.v[u]);
      continue;
    }
    if constexpr (Bounded) {
      q.v[u] = simd::truncToInt32((x.v[u] + big) - big);
      continue;
    }
    const VI b = simd::as<VI>(x.v[u]);
    VI c;
    if constexpr (std::is_same_v<T, Wyq16s>) {
      const VI mag = b & 0x7FFFFFFF;
      const VI lim = simd::select(b < 0, simd::splat<VI>(0x47000000), simd::splat<VI>(0x46FFFE00));
      c = (b & INT32_MIN) | simd::select(mag > lim, lim, mag);
    } else {
      const VI hi = simd::splat<VI>(std::is_same_v<T, Wyq8u> ? 0x437F0000 : 0x477FFF00);
      c = simd::select(b < 0, simd::zero<VI>(), simd::select(b > hi, hi, b));
    }
    q.v[u] = simd::truncToInt32((simd::as<VF>(c) + big) - big);
  }
  simd::storeNarrowSat<T, !std::is_same_v<T, Wyq16s>>(d, q);
}

// Whether every column sum of a call is finite and below 2^22 in magnitude, so that convertBlock may
// round first and leave the clamp to the saturating narrowing (Bounded): clamping to integer bounds and
// a monotone rounding commute, and below 2^22 the addition of 1.5 * 2^23 rounds exactly as on the clamped
// value, in any rounding mode. The elements (and border values) are below 2^16 in magnitude; with
// W = |t[r]| + 2 (|t[0]| + ... + |t[r-1]|) a row sum is at most 2^16 W (1 + 2^-24)^(2k) in magnitude
// (each of its at most 2k roundings grows the bound by that factor; integer pairs are exact) and a column
// sum at most 2^16 W^2 (1 + 2^-24)^(4k): with W <= 4 and k <= 2^16 below 2^20 * 1.02. Taps made by the
// initialisation have W about 1; NaN or infinite taps fail the test.
inline bool boundedSums(const float* t, int32_t k) {
  if (k > 65536) return false;
  const int32_t r = k >> 1;
  double w = fabs(static_cast<double>(t[r]));
  for (int32_t i = 0; i < r; ++i) w += 2.0 * fabs(static_cast<double>(t[i]));
  return w <= 4.0;
}

// Whether the result rows of an 8u or 16u call of bounded sums may round by the conversion instead of
// the addition and subtraction of 1.5 * 2^23 (convertBlock's ByConversion): with every tap at least
// 2^-50 (so none is negative, zero, subnormal or NaN) and the elements non-negative integers, every pair,
// product and sum of both passes is +0 or at least 2^-100, so neither is ever subnormal (FTZ and DAZ change
// nothing) and the sum to convert is non-negative and below 2^22 (boundedSums). There the addition rounds
// the sum to an integer under the caller's mode (its ulp is 1), the subtraction is exact, and the
// conversion rounds the sum to the same integer under the same mode: upward, downward, to nearest, and
// toward zero, which for a non-negative sum is downward in both. (A negative sum toward zero would take
// the floor by the addition and the ceiling by the conversion, so 16s results keep the addition.)
template <class T>
constexpr bool kRoundsByConversion = std::is_same_v<T, Wyq8u> || std::is_same_v<T, Wyq16u>;
inline bool byConversion(const float* t, int32_t k) {
  for (int32_t i = 0; i <= (k >> 1); ++i)
    if (!(t[i] >= 0x1p-50f)) return false;
  return true;
}

// The result row converted, a block of registers at a time (convertBlock: the clamps compare bit patterns
// in integer lanes as the scalar forms do, the rounding is the same addition and subtraction of 1.5 * 2^23,
// so any caller's rounding mode gives the scalar bits, and the integral result is truncated exactly). The
// last block overlaps the one before it; rows shorter than a block take the scalar form.
template <class T>
void convertRow(const float* __restrict f, T* __restrict d, intptr_t m) {
  if (m < kBlock) {
    for (intptr_t j = 0; j < m; ++j) d[j] = convertOne<T>(f[j]);
    return;
  }
  auto block = [&](intptr_t j) {
    simd::Pack<VF, kUnroll> x;
    simd::loadPack(f + j, x);
    convertBlock<T>(x, d + j);
  };
  intptr_t j = 0;
  for (; j + kBlock <= m; j += kBlock) block(j);
  if (j < m) block(m - kBlock);
}

// colSum<R> (R > 0) and convertRow in one pass for integer results: each block's sums are converted in
// registers (Bounded: without the clamps, for calls that boundedSums admits). Rows shorter than a block go
// through the work row.
template <class T, int R, bool Bounded = false>
void colSumConvert(float* ring, intptr_t ringStep, int32_t top, int32_t k, T* dst, intptr_t m, const float* t,
                   float* work) {
  if (m < kBlock) {
    colSum<R>(ring, ringStep, top, k, work, m, t);
    convertRow(work, dst, m);
    return;
  }
  const float* s[2 * R + 1];
  for (int i = 0; i <= 2 * R; ++i)
    s[i] = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(ring) + ((top + i) % k) * ringStep);
  using P = simd::Pack<VF, kUnroll>;
  auto row = [&](int i, intptr_t j) {
    P x;
    simd::loadPack(s[i] + j, x);
    return x;
  };
  auto block = [&](intptr_t j) {
    P a = (row(0, j) + row(2 * R, j)) * t[0];
    for (int i = 1; i < R; ++i) a = a + (row(i, j) + row(2 * R - i, j)) * t[i];
    convertBlock<T, Bounded>(a + row(R, j) * t[R], dst + j);
  };
  intptr_t j = 0;
  for (; j + kBlock <= m; j += kBlock) block(j);
  if (j < m) block(m - kBlock);
}

// colSum<0> (and for integer results the conversion) in registers, a block at a time with the radius loop
// inside: acc = (S(0) + S(2r)) t0, acc = (S(i) + S(2r - i)) ti + acc, out = S(r) tr + acc, as colSum<0>
// does through its running sums, which this form keeps in registers (the ring is left as it is). For
// integer results the k slot addresses are formed once a row into rows (scratch of k pointers), so a
// block's radius loop only loads them; float results keep their own loop with the addresses formed in
// it: the compiler's operand order there decides which NaN survives a sum, and the
// shared form moved it. Returns false, writing nothing, for rows shorter than a block.
template <class T, bool Bounded = false>
bool colGeneralBlocks(const float* ring, intptr_t ringStep, int32_t top, int32_t k, T* dst, intptr_t m,
                      const float* t, const float** rows) {
  using P = simd::Pack<VF, kUnroll>;
  if (m < kBlock) return false;
  const int32_t r = k >> 1;
  if constexpr (std::is_same_v<T, float>) {
    (void)rows;
    auto row = [&](int32_t i, intptr_t j) {
      const int32_t q = top + i;
      const float* s = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(ring) +
                                                      static_cast<intptr_t>(q >= k ? q - k : q) * ringStep);
      P x;
      simd::loadPack(s + j, x);
      return x;
    };
    auto block = [&](intptr_t j) {
      P acc = (row(0, j) + row(2 * r, j)) * t[0];
      for (int32_t i = 1; i < r; ++i) acc = (row(i, j) + row(2 * r - i, j)) * t[i] + acc;
      simd::storePack(dst + j, row(r, j) * t[r] + acc);
    };
    intptr_t j = 0;
    for (; j + kBlock <= m; j += kBlock) block(j);
    if (j < m) block(m - kBlock);
  } else {
    for (int32_t i = 0; i < k; ++i) {
      const int32_t q = top + i;
      rows[i] = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(ring) +
                                               static_cast<intptr_t>(q >= k ? q - k : q) * ringStep);
    }
    const float* const* s = rows;
    auto run = [&](auto row) {
      auto block = [&](intptr_t j) {
        P acc = (row(0, j) + row(2 * r, j)) * t[0];
        for (int32_t i = 1; i < r; ++i) acc = (row(i, j) + row(2 * r - i, j)) * t[i] + acc;
        convertBlock<T, Bounded>(row(r, j) * t[r] + acc, dst + j);
      };
      intptr_t j = 0;
      for (; j + kBlock <= m; j += kBlock) block(j);
      if (j < m) block(m - kBlock);
    };
    run([s](int32_t i, intptr_t j) {
      P x;
      simd::loadPack(s[i] + j, x);
      return x;
    });
  }
  return true;
}

// ---- the register forms of the driver's fast route --------------------------------------------------

// The forms below make the sums above in the same association; they may put the operands of an addition
// or a product the other way round. Without a NaN both operand orders give the same bits (signed zeros,
// infinities, every rounding mode, FTZ/DAZ), and a NaN operand makes a NaN result. So integer results of
// calls that boundedSums admits (finite sums throughout) are the same bits; a float result that is not a
// NaN had no NaN in its column sum nor in the row sums it took, so it is the same bits too, and the
// driver makes a call whose result holds a NaN again with the forms above, as they compile, so that the
// NaN payloads stay theirs.

// The result row of m elements from the ring rows s[0 .. 2r] (in row order), the column sum and (integer
// results, boundedSums calls only) the conversion in one pass. Returns true where a float result is a NaN
// (and may where one is infinite).
template <class T, int R, bool ByConversion = false>
WYQ_SIMD_INLINE bool colRowsBody(const float* const* s, int32_t r, T* dst, intptr_t m, const float* t) {
  constexpr bool kFloat = std::is_same_v<T, float>;
  using P = simd::Pack<VF, kUnroll>;
  if constexpr (R > 0) r = R;
  if (m < kBlock) {
    bool nan = false;
    for (intptr_t j = 0; j < m; ++j) {
      float a = (s[0][j] + s[2 * r][j]) * t[0];
      for (int32_t i = 1; i < r; ++i) a = a + (s[i][j] + s[2 * r - i][j]) * t[i];
      a = a + s[r][j] * t[r];
      if constexpr (kFloat) dst[j] = a, nan |= a != a;
      else dst[j] = convertOne<T>(a);
    }
    return nan;
  }
  // Float results are summed into `seen`, lane by lane: a NaN result makes its lane NaN for good (an
  // infinity of either sign, or an overflow, may make one too; the plain route then runs for nothing).
  simd::Pack<VF, kUnroll> seen = simd::splatPack<simd::Pack<VF, kUnroll>>(0.0f);
  auto block = [&](intptr_t j) __attribute__((always_inline)) {
    auto row = [&](int32_t i) __attribute__((always_inline)) {
      P x;
      simd::loadPack(s[i] + j, x);
      return x;
    };
    // Integer results add on the multiply-add units (1.03-1.06 times as fast on 8u rows of 640 and 1,920
    // pixels, 3 to 11 taps; the row sums the same way ran slower); float results keep the addition,
    // whose operand order decides which NaN a sum keeps.
    auto add = [](const P& x, const P& y) {
      if constexpr (kFloat) return x + y;
      else return simd::addOnMulAdd(x, y);
    };
    P a = (row(0) + row(2 * r)) * t[0];
    for (int32_t i = 1; i < r; ++i) a = add(a, (row(i) + row(2 * r - i)) * t[i]);
    a = add(a, row(r) * t[r]);
    if constexpr (kFloat) {
      simd::storePack(dst + j, a);
      seen = seen + a;
    } else {
      convertBlock<T, true, ByConversion>(a, dst + j);
    }
  };
  intptr_t j = 0;
  for (; j + kBlock <= m; j += kBlock) block(j);
  if (j < m) block(m - kBlock);
  if constexpr (kFloat) {
    VF all = seen.v[0];
    for (int u = 1; u < kUnroll; ++u) all = all + seen.v[u];
    return simd::signBits(all != all) != 0;
  }
  return false;
}
// The ring rows top ... top + 2r (slots mod k) as addresses, counted without division: in locals for the
// unrolled radii (with the taps, where the stores cannot change them), else in rows (scratch of k).
template <class T, int R, bool ByConversion = false>
bool colRows(const float* ring, intptr_t ringStep, int32_t top, int32_t k, T* dst, intptr_t m, const float* taps,
             const float** rows) {
  auto fill = [&](const float** s, int32_t n) {
    for (int32_t i = 0, q = top; i < n; ++i, q = q + 1 == k ? 0 : q + 1)
      s[i] = reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(ring) + static_cast<intptr_t>(q) * ringStep);
  };
  if constexpr (R > 0) {
    const float* s[2 * R + 1];
    float t[R + 1];
    fill(s, 2 * R + 1);
    for (int i = 0; i <= R; ++i) t[i] = taps[i];
    return colRowsBody<T, R, ByConversion>(s, R, dst, m, t);
  } else {
    fill(rows, k);
    return colRowsBody<T, 0, ByConversion>(rows, k >> 1, dst, m, taps);
  }
}

}  // namespace gaussl
WYQ_NS_END

#endif
