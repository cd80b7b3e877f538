// The far tails of ErfcInv and CdfNormInv: y = -sqrt(a) R(t) with a = -log(x) (-log(2p)), t = 1/sqrt(a),
// R a degree-12 polynomial on the interval of t of width 1/128 (rows k = 4..31: a from 16 to 1024, every
// argument from 2^-1074 up to e^-16). The logarithm is a double-double from a 256-row reduction, t is
// refined by one Newton step on 1 - t^2 a, and the last products keep a head and a tail, so the result
// is within one unit (ErfcInv) or two (CdfNormInv) in the last place. Straight-line code apart from the
// subnormal test; every operation is rounded in the order written (results are reproducible to the bit).
#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/erf/erfinv_common.h"

WYQ_NS_BEGIN
namespace vm {
namespace erfinv {

#include "vecmath/erf/erfinv_tail_tables.h"

namespace {

// v with its low-order bits removed (about 17 significant bits left); v - head(v) is exact.
inline double head(double v) {
  const double a = simd::unfused(v * 103079215105.0);  // 3 2^35 + 1
  const double b = simd::unfused(v * 103079215104.0);  // 3 2^35
  return a - b;
}

// B = 1023 gives log(x), B = 1022 log(2x).
template <int B>
double tail(double x, const double (*rows)[16]) {
  constexpr double kLn2Hi = 0x1.62e42fee00000p-1;  // 0.69314718036912382
  constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;  // 1.9082149292705877e-10
  constexpr double b2 = -0.5, b3 = 0x1.555555554d0dfp-2, b4 = -0x1.ffffffffe169dp-3, b5 = 0x1.999a24cdb6abcp-3,
                   b6 = -0x1.5555f7bd1fcd4p-3;
  uint64_t bx = simd::bitsOf(x);
  int32_t offset = -B;
  if ((bx >> 32) < 0x00100000u) {
    // Subnormal: x 2^1022 exactly, from the pattern (no subnormal operand is ever read).
    bx = simd::bitsOf(simd::doubleOf(bx | 0x3FF0000000000000ull) - 1.0);
    offset = -(B + 1022);
  }
  const uint32_t hx = static_cast<uint32_t>(bx >> 32);
  const double m = simd::doubleOf((bx & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const double e = static_cast<double>(static_cast<int32_t>(hx >> 20) + offset);
  const uint32_t j = (hx >> 12) & 0xFF;
  const uint64_t packed = kErfInvRT[j][0];
  const double r = simd::doubleOf(packed & 0xFFFFFFFF00000000ull);
  const double T = simd::doubleOf(packed << 32);
  const double tau = simd::doubleOf(kErfInvRT[j][1]);

  const double mh = head(m), ml = m - mh;
  const double c = mh * r - 1.0;
  const double b = ml * r;
  const double s = c + b;
  const double H = (T + e * kLn2Hi) + c;
  const double s2 = s * s;
  const double P = ((((b6 * s + b5) * s + b4) * s2) + (b3 * s + b2)) * s2;
  const double L = (tau + e * kLn2Lo) + (b + P);

  const double Hh = head(H);
  const double Hl = (H - Hh) + L;
  const double Ah = -Hh, Al = -Hl;
  const double A = Ah + Al;  // -log x, 16 to 745

  const double t0 = 1.0 / simd::sqrtOf(A);
  const double th = head(t0);
  const int32_t k = static_cast<int32_t>(th * 128.0);  // 4 to 31
  const double Bo = th + static_cast<double>(k) * -0.0078125;
  const double d0 = t0 - th;
  const double tt = th * th;
  const double g = (1.0 - tt * Ah) - (tt * Al + (th * d0 + d0 * t0) * A);
  const double tl = d0 + (g * t0) * 0.5;
  const double Sh = -(th * Ah);
  const double Sl = -(th * Al + tl * A);
  const double S = Sh + Sl;  // -sqrt(a)

  const double* c_ = rows[k - 4];
  const double D = Bo + tl;
  const double E = D * D, E2 = E * E, E4 = E2 * E2;
  const double Q = ((c_[12] * D + c_[11]) * E + (c_[10] * D + c_[9])) * E4 +
                   ((((c_[8] * D + c_[7]) * E + (c_[6] * D + c_[5])) * E2) + ((c_[4] * D + c_[3]) * E + (c_[2] * D + c_[1])));
  const double Rsum = c_[13] + (c_[14] * Bo + (c_[14] * tl + c_[0]));
  const double Rh = head(Rsum);
  const double Rl = (((c_[13] - Rh) + c_[14] * Bo) + (c_[14] * tl + c_[0])) + Q * D;
  return Rh * Sh + (Rh * Sl + Rl * S);
}

}  // namespace

double dErfcInv_Tail(double x) { return tail<1023>(x, dErfcInv_Tail_Table); }
double dCdfNormInv_Tail(double p) { return tail<1022>(p, dCdfNormInv_Tail_Table); }

}  // namespace erfinv
}  // namespace vm
WYQ_NS_END
