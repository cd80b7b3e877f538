// wyqsPowOneF over a run of values with one exponent: buf[j] = wyqsPowOneF(buf[j], y). The vector body
// evaluates the main path (log2Of, then exp2Of) for the lanes that take it, in double lanes with the same
// operations in the same order, so each such lane gives the scalar function's bits; every other lane
// (zero, subnormal, negative, infinite or NaN base, or an exponent c outside 0 … 34) is computed by the
// scalar function. Vector = false is the scalar body the tails use.
//
// The forward curve's exponent y = 0.45f, rounding to nearest, has a cheaper body for the bases t in
// [2^-7, 2) (the curve's power segment, t >= 0.018, up to twice the range). With t = m·2^e, m in [1, 2),
// entry i = 64 (e + 7) + k of the tables (k the top six bits of m) holds R = rho·2^-e, rho = 1/c rounded
// to 24 bits, c the middle of the entry's 1/64 of the binade, and C = (2^e / rho)^y. Then t·R = m·rho has
// at most 48 bits and lies within 2^-7 + 2^-24 of 1, so r = t·R − 1 is exact, t^y = C·(1 + r)^y, and
//   D = C + C·(r·(b1 + r·(b2 + r·(b3 + r·b4))))      (b the binomial coefficients of (1 + r)^y)
// is within 14,688 units in its last place of the main path's double (measured on every base of the
// range; the series alone is truncated below 2^-40 relative). So where D lies more than 2^15 units from
// the midpoint between two floats, both round to the same float; a group with a lane nearer than that
// (about one base in 8,000), a base outside the range or a NaN runs the main path's body instead. Under a
// directed rounding the decisive points are the floats themselves, and the row keeps the main path's body.
#ifndef WYQ_COLOR_GAMMA_POW_ONE_ROWS_H
#define WYQ_COLOR_GAMMA_POW_ONE_ROWS_H

#include <stdint.h>
#include <string.h>

#include <utility>

#include "color/gamma/pow_one.h"
#include "frame/fpenv.h"
#include "simd/even_odd_halves.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace color {
namespace powone {

// The exponent of the tabled body: 0.45f.
constexpr uint32_t kTabledExponent = 0x3EE66666u;

// Lanes H·n … H·n + n − 1 of v, n the indices given (H 0 or 1).
template <int H, class V, size_t... I>
inline auto halfLanes(V v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (H * sizeof...(I) + I)...);
}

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
    auto mainGroup = [&](float* at) {
      VL b = __builtin_convertvector(simd::load<VX>(at), VL);
      uint32_t s;
      prepare(b, s);
      finish(at, evalMain(b), s);
    };
    if (fb(y) == kTabledExponent && (fpenv::readMxcsr() & fpenv::kMxcsrRounding) == 0) {
      using VF = simd::VF;  // 2N floats: one group of double lanes from each half
      using VU = simd::VU;
      using VH = simd::Vec<uint32_t, 4 * N>;  // the entries of one half
      const VD b1 = simd::splat<VD>(kPowOneTabledSeries[0]), b2 = simd::splat<VD>(kPowOneTabledSeries[1]),
               b3 = simd::splat<VD>(kPowOneTabledSeries[2]), b4 = simd::splat<VD>(kPowOneTabledSeries[3]);
      auto eval = [&](VD t, VH i) -> VD {
        const VL il = __builtin_convertvector(i, VL);
        const VD r = t * simd::gather(kPowOneTabledRcp, il) - 1.0;
        const VD C = simd::gather(kPowOneTabledScale, il);
        return C + C * (r * (((b4 * r + b3) * r + b2) * r + b1));
      };
      for (; j + 2 * N <= n; j += 2 * N) {
        const VF x = simd::load<VF>(buf + j);
        const VU i = (simd::as<VU>(x) >> 17) - (0x3C000000u >> 17);  // 2^-7's entry is 0
        const VU ic = i & 511u;
        VD tLo, tHi;
        simd::widen(x, tLo, tHi);
        const VD rLo = eval(tLo, halfLanes<0>(ic, std::make_index_sequence<N>{}));
        const VD rHi = eval(tHi, halfLanes<1>(ic, std::make_index_sequence<N>{}));
        // The low 32 bits of each double (in another order; any lane sends the whole step to the main
        // path): bits 0 … 28 are its place between two floats, 2^28 the midpoint.
        VU low, high;
        simd::evenOddInHalves(simd::as<VU>(rLo), simd::as<VU>(rHi), low, high);
        const auto nearMid = ((low + 0x10008000u) & 0x1FFF0000u) == 0u;
        if (simd::signBits((i > 511u) | nearMid)) {
          mainGroup(buf + j);
          mainGroup(buf + j + N);
        } else {
          simd::store(buf + j, simd::narrow(rLo, rHi));
        }
      }
    }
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
    for (; j + N <= n; j += N) mainGroup(buf + j);
  }
  for (; j < n; ++j) buf[j] = wyqsPowOneF(buf[j], y);
}

}  // namespace powone
}  // namespace color
WYQ_NS_END

#endif
