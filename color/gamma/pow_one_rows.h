// wyqsPowOneF over a run of values with one exponent: buf[j] = wyqsPowOneF(buf[j], y). The vector body
// evaluates the main path (log2Of, then exp2Of) for the lanes that take it, in double lanes with the same
// operations in the same order, so each such lane gives the scalar function's bits; every other lane
// (zero, subnormal, negative, infinite or NaN base, or an exponent c outside 0 … 34) is computed by the
// scalar function. Vector = false is the scalar body the tails use.
#ifndef WYQ_COLOR_GAMMA_POW_ONE_ROWS_H
#define WYQ_COLOR_GAMMA_POW_ONE_ROWS_H

#include <stdint.h>
#include <string.h>

#include "color/gamma/pow_one.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace powone {

// The bounds on |e| (e the main path's exponent) for which c = topBit(|e|) + E_y − 97 lies in 0 … 34:
// topBit(a) >= lo  <=>  a >= A, and topBit(a) <= hi  <=>  a < B.
struct MainPathRange {
  int32_t A, B;
  explicit MainPathRange(float y) {
    const int Ey = static_cast<int>((fb(y) >> 23) & 0xFF);
    const int lo = 97 - Ey, hi = 131 - Ey;
    A = lo <= 0 ? 0 : lo > 30 ? INT32_MAX : int32_t(1) << lo;
    B = hi < 0 ? 0 : hi >= 30 ? INT32_MAX : int32_t(1) << (hi + 1);
  }
};

template <bool Vector>
void powOneRow(float* buf, intptr_t n, float y) {
  intptr_t j = 0;
  if constexpr (Vector) {
    using VD = simd::VD;
    using VL = simd::VL;
    using VQ = simd::VQ;
    constexpr int N = simd::Lanes<VD>::kN;
    const MainPathRange range(y);
    const VD Y = simd::splat<VD>(static_cast<double>(y));
    const VD shifter = simd::splat<VD>(211106232532992.0);  // 3·2^46, as in exp2Of
    const VL shifterBits = simd::as<VL>(shifter);
    const VD magic = simd::splat<VD>(6755399441055744.0);    // 1.5·2^52: int64 lanes below 2^51 to double
    const VL magicBits = simd::as<VL>(magic);
    using VX = simd::Vec<uint32_t, 4 * N>;  // the run's float bits, one lane per double lane
    using VY = simd::Vec<float, 4 * N>;
    const VL lowA = simd::splat<VL>(range.A), highB = simd::splat<VL>(range.B), oneBits = simd::splat<VL>(0x3F800000);
    // The main path of bits b (slow lanes hold 1.0), and which lanes are slow.
    auto prepare = [&](VL& b, uint32_t& slow) {
      // range.fast per lane: a positive normal whose |e| lies in [A, B).
      const VL top7 = (b >> 16) & 0x7F;
      const VL e = ((b >> 23) & 0xFF) - 127 - (top7 >= 63);
      const VL a = e < 0 ? -e : e;
      const VL fast = (b >= 0x00800000) & (b < 0x7F800000) & (a >= lowA) & (a < highB);
      b = simd::select(fast, b, oneBits);  // 1.0 in a slow lane, its result replaced below
      slow = ~simd::signBits(fast) & ((1u << N) - 1);
    };
    auto evalMain = [&](VL b) -> VD {
      // log2Of(bits, 0)
      const VD m = simd::as<VD>(((b & 0x007FFFFF) << 29) | static_cast<int64_t>(0x3FF0000000000000ll));
      const VL top7 = (b >> 16) & 0x7F;
      const VL k = (top7 + 1) >> 1;
      const VL e = ((b >> 23) & 0xFF) - 127 - (top7 >= 63);  // a true comparison is −1
      const VD r = simd::gather(kPowOneRcpLog2e, k);
      const VD rHi = simd::as<VD>(simd::as<VQ>(r) & ~((uint64_t(1) << 26) - 1));
      const VD rLo = r - rHi;
      const VD u = m * rLo + (rHi * m - 1.4426950408889634);
      const VD ed = simd::as<VD>(magicBits + e) - magic;
      const VD L = (simd::gather(kPowOneLog2, k) + u) + ed;
      const VD u2 = u * u;
      const VD P = (u2 * u2) * (0.04616701971661669 * u + -0.08325616299723237) +
                   u2 * (0.16015100463940046 * u + -0.34657359027997264);
      // exp2Of(Y, lg, false); n = round(32·YL) with |n| < 2^15, taken as the difference of the patterns
      // of s and the shifter (both in [2^47, 2^48), so one exponent).
      const VD YL = Y * L;
      const VD s = YL + shifter;
      const VL nb = (simd::as<VL>(s) - shifterBits) + (int64_t(1) << 20);  // n + 2^20, non-negative
      const VD kq = s - shifter;
      const VD g = (YL - kq) + Y * P;
      const VD T = simd::gather(kPowOneExp2, nb & 31);
      const VL ex = (simd::as<VL>(simd::as<VQ>(nb) >> 5) - (int64_t(1) << 15) + 1023) << 52;
      const VD S = simd::as<VD>(ex);
      const VD Q = (0.6931471805599453 + 0.2402265069591007 * g) + (g * g) * (0.055504108664821576 + 0.009618129107628477 * g);
      return T * S + Q * ((g * T) * S);
    };
    // A group of N values: fast lanes from the vector path, slow ones from the scalar function.
    auto finish = [&](float* at, VD res, uint32_t slow) {
      float xs[N];
      if (slow) memcpy(xs, at, sizeof xs);
      simd::store(at, __builtin_convertvector(res, VY));
      for (; slow; slow &= slow - 1) {
        const int l = __builtin_ctz(slow);
        at[l] = wyqsPowOneF(xs[l], y);
      }
    };
    // Two groups per step: their independent chains overlap.
    for (; j + 2 * N <= n; j += 2 * N) {
      VL b0 = __builtin_convertvector(simd::load<VX>(buf + j), VL);
      VL b1 = __builtin_convertvector(simd::load<VX>(buf + j + N), VL);
      uint32_t s0, s1;
      prepare(b0, s0);
      prepare(b1, s1);
      const VD r0 = evalMain(b0), r1 = evalMain(b1);
      finish(buf + j, r0, s0);
      finish(buf + j + N, r1, s1);
    }
    for (; j + N <= n; j += N) {
      VL b0 = __builtin_convertvector(simd::load<VX>(buf + j), VL);
      uint32_t s0;
      prepare(b0, s0);
      finish(buf + j, evalMain(b0), s0);
    }
  }
  for (; j < n; ++j) buf[j] = wyqsPowOneF(buf[j], y);
}

}  // namespace powone
}  // namespace color
WYQ_NS_END

#endif
