// The row passes of tone mapping: the source rows at their element offsets, the maximum, the mean's sum and
// the mapping to 8u. Vector = false gives the scalar bodies the tails use; both give the same results.
#ifndef WYQ_COLOR_GAMMA_TONE_ROWS_H
#define WYQ_COLOR_GAMMA_TONE_ROWS_H

#include <string.h>

#include "color/gamma/gamma.h"

WYQ_NS_BEGIN
namespace color {
namespace gamma {
namespace tone {


inline const float* sourceRow(const float* p, int32_t step, int32_t y) {
  const int64_t e = (static_cast<int64_t>(step) * y) >> 2;  // floor
  return p + static_cast<intptr_t>(e);
}

template <class F>
void eachSourceValue(const float* src, int32_t ss, Size2D roi, F&& f) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    for (intptr_t x = 0; x < roi.width; ++x) f(ldAt(s, x));
  }
}

using VF = simd::Vec<float, simd::kIntBytes>;
using VI = simd::Vec<int32_t, simd::kIntBytes>;
constexpr int kN = simd::Lanes<VF>::kN;

// The maximum as the scalar fold mx = x > mx ? x : mx, lane by lane and then over the lanes: NaNs never
// enter, and among equal values only the sign of a zero maximum can differ from the scalar fold, which
// the callers cannot see (they compare it with 0 and with the smallest normal float, or divide by it
// only when it is above that).
template <bool Vector>
float maxOfRows(const float* src, int32_t ss, Size2D roi) {
  float mx = -3.4028235e38f;
  VF mv = simd::splat<VF>(mx);
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    intptr_t x = 0;
    if constexpr (Vector)
      for (; x + kN <= roi.width; x += kN) mv = simd::maxOf(simd::load<VF>(s + x), mv);
    for (; x < roi.width; ++x) {
      const float v = ldAt(s, x);
      mx = v > mx ? v : mx;
    }
  }
  for (int j = 0; j < kN; ++j) mx = mv[j] > mx ? mv[j] : mx;
  return mx;
}

inline void clear(uint8_t* dst, int32_t ds, Size2D roi) {
  for (int32_t y = 0; y < roi.height; ++y) memset(rowAt(dst, ds, y), 0, static_cast<size_t>(roi.width));
}

template <bool Vector>
void mapRows(const float* src, int32_t ss, uint8_t* dst, int32_t ds, Size2D roi, float c) {
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* s = sourceRow(src, ss, y);
    uint8_t* d = rowAt(dst, ds, y);
    intptr_t x = 0;
    if constexpr (Vector) {
          constexpr int K = 16 / kN;
#if defined(__x86_64__)
      // min(255, v) keeps a NaN v (the instruction's rule) and bounds the rest, so the truncation gives
      // 0 … 255 for v in [0, 255] and a negative code for v below 0 (from −1 on), NaN and values below
      // −2^31 (0x80000000); the signed packs take every negative code to 0.
      const VF cv = simd::splat<VF>(c), hi = simd::splat<VF>(255.0f);
      for (; x + 16 <= roi.width; x += 16) {
        simd::Pack<VI, K> o;
        for (int r = 0; r < K; ++r) o.v[r] = simd::truncToInt32(simd::minOf(hi, simd::load<VF>(s + x + r * kN) * cv));
        simd::storeNarrowSat<uint8_t>(d + x, o);
      }
#else
      const VF cv = simd::splat<VF>(c), lo = simd::zero<VF>(), hi = simd::splat<VF>(255.0f);
      const VI zero = simd::zero<VI>(), top = simd::splat<VI>(255);
      for (; x + 16 <= roi.width; x += 16) {
        simd::Pack<VI, K> o;
        for (int r = 0; r < K; ++r) {
          const VF v = simd::load<VF>(s + x + r * kN) * cv;
          const VI k = simd::select(v >= lo, simd::truncToInt32(v), zero);
          o.v[r] = simd::select(v >= hi, top, k);
        }
        simd::storeNarrowSat<uint8_t, true>(d + x, o);
      }
#endif
    }
    for (; x < roi.width; ++x) {
      const float v = ldAt(s, x) * c;
      // The linear form's products stay at or below 255 for every value up to the maximum, so the upper
      // limit only acts in the mean form.
      d[x] = !(v >= 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(static_cast<int32_t>(v));
    }
  }
}

// The mean's sum is one chain, s = s + x in double, element by element in row order; the 64-bit builds
// form it to the same bits with most of its elements added in vector lanes (the 32-bit builds add element
// by element). While s lies in a binade
// [2^E, 2^(E+1)), every addition rounds to that binade's grid g = 2^(E-52), and s is on the grid:
// - a run of elements in [0, 2^E), each a multiple of g, whose sum leaves s + Σx below 2^(E+1) adds
//   exactly, in any order: every partial sum is a multiple of g below 2^53·g. Every element at or above
//   2^(E-29) is one (a float's unit is 2^-23 of its binade); any other x is one exactly when
//   (2^E + x) − 2^E == x, in every rounding mode;
// - otherwise, for elements in [0, 2^E), the rounded s + x is s + q with q the grid rounding of x alone in
//   the same mode — which (2^E + x) − 2^E computes — save a tie under round-to-nearest (x − q = ±g/2),
//   which goes by the last bit of s; a run of such elements, none at a tie, whose q leave s + Σq below
//   2^(E+1), adds exactly s + Σq, in any order likewise.
// A run that fails both is added element by element. Nothing in a run is subnormal as a double
// (2^-100 <= s < 2^127), so flush-to-zero cannot act, and a denormal float is widened by the same rule in
// both forms where denormals are taken as zero.
#if defined(__x86_64__)
inline void chainAdd(const float* p, intptr_t n, double& s) {
  for (intptr_t i = 0; i < n; ++i) s += static_cast<double>(ldAt(p, i));
}

using VFw = simd::Vec<float, simd::kFloatBytes>;
using VDw = simd::Vec<double, simd::kFloatBytes>;
using VUw = simd::Vec<uint32_t, simd::kFloatBytes>;
using VSw = simd::Vec<int32_t, simd::kFloatBytes>;
constexpr intptr_t kRunStep = 2 * simd::Lanes<VFw>::kN;
constexpr intptr_t kRunMin = 32, kRunMax = intptr_t{1} << 14;

enum RunResult { RunAdded, RunLeftBinade, RunRejected, RunRounds };

// Half a float register's elements widened, straight from memory (no lane extraction).
template <class W = VDw>
inline W widenAt(const float* p) {
  if constexpr (sizeof(W) == 32) return simd::fromNat<W>(_mm256_cvtps_pd(_mm_loadu_ps(p)));
  else return simd::fromNat<W>(_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))));
}

// The forms a run is tried in, cheapest first: Coarse, the first form above with every element at or
// above 2^(E-29); OnGrid, the first form with each element tested; Rounding, the second form.
enum RunForm { Coarse, OnGrid, Rounding };

// Adds p[0 … n) (n a multiple of kRunStep) to s, lo = 2^E <= s, where the run qualifies in form F; s is
// left as it was otherwise. RunRounds: Coarse found an element below 2^(E-29), OnGrid one off the grid.
// coarse: whether every element is at or above 2^(E-29), in every form (known once the run is read).
template <RunForm F>
inline RunResult gridRun(const float* p, intptr_t n, double lo, double& s, bool& coarse) {
  using simd::splat;
  constexpr intptr_t kH = simd::Lanes<VDw>::kN;
  const VDw m = splat<VDw>(lo), half = splat<VDw>(lo * 0x1p-53), none = simd::zero<VDw>();
  // The elements' bit patterns: for floats from +0 up their unsigned order is the values' order, and
  // negative values, NaNs and infinities all lie above the pattern of 2^E.
  const uint32_t top = simd::bitsOf(static_cast<float>(lo)), fine = simd::bitsOf(static_cast<float>(lo * 0x1p-29));
  VUw lowest = splat<VUw>(top), highest = simd::zero<VUw>();
  VDw a0 = none, a1 = none, a2 = none, a3 = none;
  auto tie = simd::zero<typename simd::Lanes<VDw>::Mask>(), off = tie;
  for (intptr_t i = 0; i < n; i += kRunStep) {
    const VUw x0 = simd::load<VUw>(p + i), x1 = simd::load<VUw>(p + i + kRunStep / 2);
    highest = simd::maxOf(simd::maxOf(highest, x0), x1);
    lowest = simd::minOf(simd::minOf(lowest, x0), x1);
    VDw d0 = widenAt(p + i), d1 = widenAt(p + i + kH), d2 = widenAt(p + i + 2 * kH), d3 = widenAt(p + i + 3 * kH);
    if constexpr (F == OnGrid) {
      off |= (((m + d0) - m) != d0) | (((m + d1) - m) != d1) | (((m + d2) - m) != d2) | (((m + d3) - m) != d3);
    } else if constexpr (F == Rounding) {
      const VDw x[4] = {d0, d1, d2, d3};
      d0 = (m + d0) - m;  // q; x − q below
      d1 = (m + d1) - m;
      d2 = (m + d2) - m;
      d3 = (m + d3) - m;
      const VDw r0 = x[0] - d0, r1 = x[1] - d1, r2 = x[2] - d2, r3 = x[3] - d3;
      tie |= (r0 == half) | (r0 == -half) | (r1 == half) | (r1 == -half) | (r2 == half) | (r2 == -half) |
             (r3 == half) | (r3 == -half);
    }
    a0 += d0;
    a1 += d1;
    a2 += d2;
    a3 += d3;
  }
  constexpr uint32_t kAll = simd::allLanes(simd::Lanes<VUw>::kN);
  // Unsigned comparison by the signed one of patterns with the top bit turned.
  const VSw flip = splat<VSw>(INT32_MIN);
  if (simd::signBits((simd::as<VSw>(highest) ^ flip) < splat<VSw>(static_cast<int32_t>(top ^ 0x80000000u))) != kAll)
    return RunRejected;
  // Every pattern is below top's now, so the signed comparison orders them. A zero element is not coarse.
  coarse = simd::signBits(simd::as<VSw>(lowest) >= splat<VSw>(static_cast<int32_t>(fine))) == kAll;
  if (F == Coarse && !coarse) return RunRounds;
  if (F == OnGrid && simd::signBits(off) != 0) return RunRounds;
  if (F == Rounding && simd::signBits(tie) != 0) return RunRejected;
  // Every term is at least 0, so a total at or above 2^(E+1) is seen as one whatever its roundings; a NaN
  // total is not below it either.
  const VDw a = (a0 + a1) + (a2 + a3);
  double t = 0.0;
  for (int j = 0; j < simd::Lanes<VDw>::kN; ++j) t += a[j];
  const double total = s + t;
  if (total != total) return RunRejected;
  if (!(total < lo + lo)) return RunLeftBinade;
  s = total;
  return RunAdded;
}

inline double sumOfRows(const float* src, int32_t ss, Size2D roi) {
  double s = 0.0;
  // Run lengths come from the room left in the binade over the mean so far, times a margin that doubles
  // when a run leaves the binade; a rejected run holds the runs off for a while that doubles too.
  int64_t count = 0;
  double margin = 1.25;
  RunForm form = Coarse;
  intptr_t hold = 0, holdNext = kRunMin;
  for (int32_t y = 0; y < roi.height; ++y) {
    const float* p = sourceRow(src, ss, y);
    const intptr_t w = roi.width;
    for (intptr_t x = 0; x < w;) {
      intptr_t n = w - x;
      if (hold > 0) {
        n = n < hold ? n : hold;
        hold -= n;
      } else if (n >= kRunMin && s >= 0x1p-100 && s < 0x1p127) {
        uint64_t bits;
        memcpy(&bits, &s, sizeof bits);
        bits &= 0x7FF0000000000000u;
        double lo;
        memcpy(&lo, &bits, sizeof lo);
        // room / (s / count · margin) elements, the division only where the row does not fit.
        const double room = ((lo + lo) - s) * static_cast<double>(count), need = s * margin;
        intptr_t len = n < kRunMax ? n : kRunMax;
        if (room < static_cast<double>(len) * need) {
          const double fit = room / need;
          len = fit < static_cast<double>(len) ? static_cast<intptr_t>(fit) : len;
        }
        len = len / kRunStep * kRunStep;
        if (len >= kRunMin) {
          // A run starts in the form the last one ended in, or Coarse after a run whose elements all were.
          bool coarse = false;
          RunResult r = form == Coarse   ? gridRun<Coarse>(p + x, len, lo, s, coarse)
                        : form == OnGrid ? gridRun<OnGrid>(p + x, len, lo, s, coarse)
                                         : gridRun<Rounding>(p + x, len, lo, s, coarse);
          if (r == RunRounds && form == Coarse) form = OnGrid, r = gridRun<OnGrid>(p + x, len, lo, s, coarse);
          if (r == RunRounds && form == OnGrid) form = Rounding, r = gridRun<Rounding>(p + x, len, lo, s, coarse);
          if (coarse) form = Coarse;
          if (r == RunAdded) {
            x += len;
            count += len;
            margin = margin > 2.5 ? margin * 0.5 : 1.25;
            holdNext = kRunMin;
            continue;
          }
          if (r == RunLeftBinade) {
            margin += margin;
            continue;
          }
          n = len;
          hold = holdNext;
          holdNext = holdNext < (intptr_t{1} << 20) ? holdNext + holdNext : holdNext;
        } else {
          n = n < 16 ? n : 16;  // over the end of the binade
          margin = margin > 2.5 ? margin * 0.5 : 1.25;
        }
      } else if (count < 1024) {
        n = n < 16 ? n : 16;  // until the sum is positive, early on
      }
      count += n;
      chainAdd(p + x, n, s);
      x += n;
    }
  }
  return s;
}
#endif

}  // namespace tone
}  // namespace gamma
}  // namespace color
WYQ_NS_END

#endif
