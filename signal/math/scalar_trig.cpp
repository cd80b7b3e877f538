// Sine, cosine, tangent and two-argument arctangent of doubles.
//
// The cores work in double precision against tables of j*pi/32 (sine, cosine, tangent) and of atan(c) at
// 5-bit points c (arctangent); the reduction carries pi/32 in three parts, the last one's product and the
// rounding of the first subtraction being kept as a separate correction. Arguments beyond the cores'
// ranges go to the extended-precision paths of trig_reduction.cpp.
#include <stdint.h>

#include "signal/math/scalar_math.h"
#include "signal/math/scalar_math_detail.h"
#include "signal/math/scalar_math_tables.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

using namespace scalar_detail;

namespace {

// |x| < 90112; cosine rows are those of x + pi/2. The reduction and the two polynomials do not depend on
// the row, so the sine and the cosine of one argument share them: each result is the same sequence of
// operations whichever of the two is asked for, alone or with the other.
struct Reduced {
  int32_t n;
  double r, c, r2, r3, ps, pc;
};
inline Reduced reduce(double x) {
  const uint64_t b = bitsOf(x);
  constexpr double k32OverPi = 0x1.45f306dc9c883p+3;
  // pi/32 in three parts; |N| < 2^20 keeps N*P1 and N*P2 exact.
  constexpr double kP1 = 0x1.921fb54400000p-4, kP2 = 0x1.0b4611a600000p-38, kP3 = 0x1.3198a2e037073p-73;
  const double half = (b & kSignBit) ? -0.5 : 0.5;  // halves away from zero
  Reduced q;
  q.n = static_cast<int32_t>(x * k32OverPi + half);
  const double dn = static_cast<double>(q.n);
  const double y = x - dn * kP1;
  q.r = y - dn * kP2;
  q.c = ((y - q.r) - dn * kP2) - dn * kP3;  // x - n*pi/32 = r + c
  const double r = q.r;
  const double r2 = r * r, r3 = r2 * r, r4 = r2 * r2, r5 = r4 * r;
  constexpr double kS1 = -0x1.5555555555555p-3, kS2 = 0x1.1111111111111p-7, kS3 = -0x1.a01a01a01a01ap-13,
                   kS4 = 0x1.71de3a556c734p-19;
  constexpr double kC1 = -0.5, kC2 = 0x1.5555555555555p-5, kC3 = -0x1.6c16c16c16c17p-10,
                   kC4 = 0x1.a01a01a01a01ap-16;
  q.r2 = r2, q.r3 = r3;
  q.ps = ((kS1 + r2 * kS2) + r4 * kS3) + r5 * y * kS4;
  q.pc = ((kC1 + r2 * kC2) + r4 * kC3) + r5 * y * kC4;
  return q;
}
// sin(a + r) = Sh + Cs*r + Cs*r^3*Ps + Sh*r^2*Pc for the table row of a = (n + offset) * pi/32; the head
// Sh + Ch*r + Cl*r with its rounding errors.
inline double fromRow(const Reduced& q, int32_t offset) {
  const auto& row = scalar_tables::kSinCos64[(q.n + offset) & 63];
  const double cs = row.ch + row.cl;
  const double r = q.r;
  double h1, e1, h2, e2;
  twoSum(row.sh, row.ch * r, h1, e1);
  twoSum(h1, row.cl * r, h2, e2);
  const double tail = (((row.sl + q.c * (cs - row.sh * r)) + cs * q.r3 * q.ps) + row.sh * q.r2 * q.pc) + (e1 + e2);
  return h2 + tail;
}
inline bool tiny(double x) { return ((bitsOf(x) >> 52) & 0x7ff) < 0x303; }  // |x| < 2^-252

template <bool kCosine>
double sinCosCore(double x) {
  if (tiny(x)) {
    if (kCosine) return 1.0 - fromBits(bitsOf(x) & ~kSignBit);
    return x;
  }
  return fromRow(reduce(x), kCosine ? 16 : 0);
}

// sinCosCore's steps on every lane of a register, in the same order (so the same bits): all lanes in
// 2^-252 <= |x| < 90112. The reduction and polynomials are shared by the rows asked for (offset 0: sine,
// 16: cosine), as in the scalar pair.
template <class VD, int... kOffsets>
void sinCosCoreLanes(VD x, VD* out) {
  using VQ = typename simd::Lanes<VD>::U;
  constexpr int kW = simd::Lanes<VD>::kN;
  constexpr double k32OverPi = 0x1.45f306dc9c883p+3;
  constexpr double kP1 = 0x1.921fb54400000p-4, kP2 = 0x1.0b4611a600000p-38, kP3 = 0x1.3198a2e037073p-73;
  const VD half = simd::as<VD>((simd::as<VQ>(x) & kSignBit) | bitsOf(0.5));
  const auto n = simd::truncToInt32Low(x * k32OverPi + half);
  const VD dn = simd::toDoubleLow<VD>(n);
  const VD y = x - dn * kP1;
  const VD r = y - dn * kP2;
  const VD c = ((y - r) - dn * kP2) - dn * kP3;
  static_assert(sizeof(scalar_tables::SinCosRow) == 4 * sizeof(double), "rows of four packed doubles");
  static_assert(kW == 2 || kW == 4, "two or four double lanes");
  const VD r2 = r * r, r3 = r2 * r, r4 = r2 * r2, r5 = r4 * r;
  constexpr double kS1 = -0x1.5555555555555p-3, kS2 = 0x1.1111111111111p-7, kS3 = -0x1.a01a01a01a01ap-13,
                   kS4 = 0x1.71de3a556c734p-19;
  constexpr double kC1 = -0.5, kC2 = 0x1.5555555555555p-5, kC3 = -0x1.6c16c16c16c17p-10,
                   kC4 = 0x1.a01a01a01a01ap-16;
  const VD ps = ((kS1 + r2 * kS2) + r4 * kS3) + r5 * y * kS4;
  const VD pc = ((kC1 + r2 * kC2) + r4 * kC3) + r5 * y * kC4;
  const auto twoSumV = [](VD a, VD b, VD& s, VD& e) {
    s = a + b;
    const VD bb = s - a;
    e = (a - (s - bb)) + (b - bb);
  };
  // Sorted or slowly varying arguments (the FFT's sine tables) mostly share one row across a register:
  // then each field is that row's value broadcast, the same lane values as the transpose gives.
  using VI = simd::Vec<int32_t, 16>;
  const bool oneRow = (simd::signBits(n == simd::splat<VI>(n[0])) & ((1u << kW) - 1)) == (1u << kW) - 1;
  const auto fromRows = [&](int offset) {
    // Each lane's row (cl, sh, sl, ch) loaded whole and the rows transposed into one register per field.
    const auto row = [&](int l) {
      return reinterpret_cast<const double*>(&scalar_tables::kSinCos64[(n[l] + offset) & 63]);
    };
    VD vcl, vsh, vsl, vch;
    if (oneRow) {
      const double* r0 = row(0);
      vcl = simd::splat<VD>(r0[0]), vsh = simd::splat<VD>(r0[1]), vsl = simd::splat<VD>(r0[2]);
      vch = simd::splat<VD>(r0[3]);
    } else if constexpr (kW == 4) {
      const VD r0 = simd::load<VD>(row(0)), r1 = simd::load<VD>(row(1)), r2 = simd::load<VD>(row(2)),
               r3 = simd::load<VD>(row(3));
      const VD t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
      const VD t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
      vcl = __builtin_shufflevector(t0, t2, 0, 1, 4, 5), vsl = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
      vsh = __builtin_shufflevector(t1, t3, 0, 1, 4, 5), vch = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    } else {
      const VD a0 = simd::load<VD>(row(0)), b0 = simd::load<VD>(row(0) + 2);
      const VD a1 = simd::load<VD>(row(1)), b1 = simd::load<VD>(row(1) + 2);
      vcl = __builtin_shufflevector(a0, a1, 0, 2), vsh = __builtin_shufflevector(a0, a1, 1, 3);
      vsl = __builtin_shufflevector(b0, b1, 0, 2), vch = __builtin_shufflevector(b0, b1, 1, 3);
    }
    const VD cs = vch + vcl;
    VD h1, e1, h2, e2;
    twoSumV(vsh, vch * r, h1, e1);
    twoSumV(h1, vcl * r, h2, e2);
    const VD tail = (((vsl + c * (cs - vsh * r)) + cs * r3 * ps) + vsh * r2 * pc) + (e1 + e2);
    return h2 + tail;
  };
  int i = 0;
  ((out[i++] = fromRows(kOffsets)), ...);
}

// |x| < 12800.
double tanCore(double x) {
  const uint64_t b = bitsOf(x);
  if (((b >> 52) & 0x7ff) < 0x382) return (0x1p55 * x + x) * 0x1p-55;  // |x| < 2^-125
  const double half = (b & kSignBit) ? -0.5 : 0.5;
  constexpr double k2OverPi = 0x1.45f306dc9c883p-1, k32OverPi = 0x1.45f306dc9c883p+3;
  // pi/32 twice in three parts: for the residual against pi/2 (16*Na*PA1 exact for |Na| < 2^13) and
  // against pi/32 (Nb*PB1, Nb*PB2 exact for |Nb| < 2^18).
  constexpr double kPA1 = 0x1.921fb54444000p-4, kPA2 = -0x1.2e7b967674000p-44, kPA3 = 0x1.8a2e03707344ap-85;
  constexpr double kPB1 = 0x1.921fb54440000p-4, kPB2 = 0x1.68c234c4c0000p-43, kPB3 = 0x1.98a2e03707345p-81;
  const int32_t na = static_cast<int32_t>(x * k2OverPi + half);
  const int32_t nb = static_cast<int32_t>(x * k32OverPi + half);
  const double da = 16.0 * static_cast<double>(na), db = static_cast<double>(nb);
  const double yb = x - db * kPB1;
  const double rb = yb - db * kPB2;
  const double cb = ((yb - rb) - db * kPB2) - db * kPB3;
  const auto& row = scalar_tables::kTan32[nb & 31];
  const double r2 = rb * rb, r4 = r2 * r2, r8 = r4 * r4;
  const double pb =
      r2 * (row.b[2] + rb * (row.b[3] + rb * (row.b[4] + rb * (row.b[5] + rb * (row.b[6] + rb * row.b[7])))));
  const double pa =
      row.a[0] + rb * (row.a[1] + rb * (row.a[2] + rb * (row.a[3] + rb * (row.a[4] + rb * (row.a[5] +
      rb * (row.a[6] + rb * row.a[7]))))));
  double small = (((row.t_lo + row.d_lo * rb) + row.d_hi * cb) + pb) + r8 * pa;
  double p, pe, s, e1;
  twoProd(row.d_hi, rb, p, pe);
  twoSum(row.t_hi, p, s, e1);
  small += pe + e1;
  if (row.pole != 0.0) {
    // Rows near the pole hold tan(x) + 1/(x - pi/2); add -1/ra, ra = x - Na*pi/2 with Na odd here.
    const double ya = x - da * kPA1;
    const double ra = ya - da * kPA2;
    const double ca = ((ya - ra) - da * kPA2) - da * kPA3;
    // The cancellation in ra can leave it with few bits and ca comparatively large: renormalise first,
    // so that the tail is below 2^-34 of the head and the first-order reciprocal below is enough.
    const double rn = ra + ca;
    const double cn = ca - (rn - ra);
    const double head = fromBits(bitsOf(rn) & 0xfffffffffffc0000ull);
    const double tail = (rn - head) + cn;
    const double q = 1.0 / head;
    const double qHi = fromBits(bitsOf(q) & row.mask);  // head*qHi is exact
    double s2, e2;
    twoSum(s, -qHi, s2, e2);
    small += e2 - ((1.0 - head * qHi) - tail * q) * q;
    s = s2;
  }
  return s + small;
}

constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPi2Hi = 0x1.921fb54442d18p+0, kPi2Lo = 0x1.1a62633145c07p-54;
constexpr double kPi4Hi = 0x1.921fb54442d18p-1, kPi4Lo = 0x1.1a62633145c07p-55;
constexpr double k3Pi4Hi = 0x1.2d97c7f3321d2p+1, k3Pi4Lo = 0x1.a79394c9e8a0ap-54;

inline double withSign(double v, uint64_t sign) { return fromBits(bitsOf(v) | sign); }

// atan(u) - u for |u| <= 2^-5 (and the small-ratio path): -u^3/3 + u^5/5 - u^7/7 + u^9/9 in product form.
inline double atanTail(double u) {
  constexpr double kB0 = 0x1.c638f779524c9p-4, kB1 = -0x1.4beb38c93153fp-3, kB2 = 0x1.62d29e534fa10p-3,
                   kB3 = 0x1.0742da8a97a2dp+1;
  const double u2 = u * u;
  return u2 * u * (kB0 * u2 + kB1) * ((u2 * u2 + kB2 * u2) + kB3);
}

// Unbiased exponent of a finite non-zero double, subnormals included.
inline int exponentOf(double v) {
  const uint64_t b = bitsOf(v) & ~kSignBit;
  const int e = static_cast<int>(b >> 52);
  if (e) return e - 1023;
  return -1011 - __builtin_clzll(b);  // 2^-1074 has 63 leading zeros
}

// v*2^k exactly, for results in the normal range.
inline double scaleExact(double v, int k) {
  while (k > 1000) { v *= 0x1p1000; k -= 1000; }
  while (k < -1000) { v *= 0x1p-1000; k += 1000; }
  return v * pow2(k);
}

double ownsAtan2One(double y, double x) {
  const uint64_t by = bitsOf(y), bx = bitsOf(x);
  const uint64_t sy = by & kSignBit, sx = bx & kSignBit;
  const uint64_t ay = by & ~kSignBit, ax = bx & ~kSignBit;
  if (ay > kInfBits) return y + x;
  if (ay == kInfBits) {
    if (ax > kInfBits) return x;
    if (ax == kInfBits) return withSign(sx ? k3Pi4Hi + k3Pi4Lo : kPi4Hi + kPi4Lo, sy);
    return withSign(kPi2Hi + kPi2Lo, sy);
  }
  if (ax > kInfBits) return x;
  if (ax == kInfBits) return withSign(sx ? kPiHi + kPiLo : 0.0, sy);
  if (ay == 0) return sx ? withSign(kPiHi + kPiLo, sy) : y;
  if (ax == 0) return withSign(kPi2Hi + kPi2Lo, sy);

  double fy = fromBits(ay), fx = fromBits(ax);
  const int ey = exponentOf(fy), ex = exponentOf(fx);
  bool extreme = ey - ex > 64 || ex - ey > 64;
  double q0 = 0.0, c = 0.0;
  if (!extreme) {
    if (ex < -120 || ex >= 120 || ey < -120 || ey >= 120) {  // bring x to [1, 2), y by the same factor
      fy = scaleExact(fy, -ex);
      fx = scaleExact(fx, -ex);
    }
    q0 = fy * static_cast<double>(rcpEstimate(static_cast<float>(fx)));
    c = fromBits((bitsOf(q0) + (1ull << 47)) & 0xffff000000000000ull);  // 5 significant bits
    extreme = c < 0x1p-64 || c >= 0x1p65;
  }
  if (extreme) {
    if (ey > ex) return withSign(kPi2Hi + kPi2Lo, sy);
    return sx ? withSign(kPiHi + kPiLo, sy) : y / x;
  }
  double aHi, aMid, aLo;  // angle of (|x|, |y|) = aHi + aMid + aLo
  if (c < 0x1p-5) {
    aHi = 0.0;
    aMid = fy / fx;
    aLo = atanTail(aMid);
  } else {
    int i;
    double u;
    if (c > 32.0) {
      u = -fx / fy;
      i = 163;
    } else {
      double p, pe;
      twoProd(c, fx, p, pe);  // fy - c*fx without rounding error: fy - p is exact (Sterbenz)
      u = ((fy - p) - pe) / (fx + c * fy);
      i = static_cast<int>(bitsOf(c) >> 48) - 0x3f9e;
    }
    aHi = scalar_tables::kAtan164[i].hi;
    aMid = u;
    aLo = scalar_tables::kAtan164[i].lo + atanTail(u);
  }
  // result = offset + s*angle by quadrant.
  double offHi = 0.0, offLo = 0.0, s = 1.0;
  if (sx) {
    offHi = sy ? -kPiHi : kPiHi;
    offLo = sy ? -kPiLo : kPiLo;
    s = sy ? 1.0 : -1.0;
  } else if (sy) {
    s = -1.0;
  }
  double h1, e1, h2, e2;
  twoSum(offHi, s * aHi, h1, e1);
  twoSum(h1, s * aMid, h2, e2);
  return h2 + (((e1 + e2) + offLo) + s * aLo);
}

}  // namespace

double wyqsSinOne(double x) {
  const uint32_t h = (highWord(x) >> 16) & 0x7fff;
  if (h <= 0x40f5) return sinCosCore<false>(x);
  if (h >= 0x7ff0) return x * unfused(-0.0);  // NaN; the default NaN (invalid) for an infinity
  double out[2];
  ownsSinCosHuge(x, out, 2);
  return out[1];
}

double wyqsCosOne(double x) {
  const uint32_t h = (highWord(x) >> 16) & 0x7fff;
  if (h <= 0x40f5) return sinCosCore<true>(x);
  if (h >= 0x7ff0) return x * unfused(-0.0);
  double out[2];
  ownsSinCosHuge(x, out, 1);
  return out[0];
}

void wyqsSinCosOne(double x, double* sine, double* cosine) {
  const uint32_t h = (highWord(x) >> 16) & 0x7fff;
  if (h <= 0x40f5 && !tiny(x)) {
    const Reduced q = reduce(x);
    *sine = fromRow(q, 0);
    *cosine = fromRow(q, 16);
    return;
  }
  *sine = wyqsSinOne(x);
  *cosine = wyqsCosOne(x);
}

namespace {

// A register of arguments goes to the lane core when every lane is inside its range (a NaN compares false
// and takes the scalar path too).
template <class VD>
bool coreLanes(VD v) {
  constexpr int kW = simd::Lanes<VD>::kN;
  const VD a = simd::absBits(v);
  const auto in = (a >= 0x1p-252) & (a < fromBits(0x40f6ull << 48));
  return simd::signBits(in) == (1u << kW) - 1;
}

// The rows kOffsets of every argument into out[0], out[1], ...: a register at a time where the lane core
// takes it, one(i) for the others.
template <int... kOffsets, class One>
void sinCosMany(const double* x, double* const* out, int64_t n, One one) {
  using simd::VD;
  constexpr int kW = simd::Lanes<VD>::kN, kOut = sizeof...(kOffsets);
  int64_t i = 0;
  for (; i + kW <= n; i += kW) {
    const VD v = simd::load<VD>(x + i);
    if (coreLanes(v)) {
      VD r[kOut];
      sinCosCoreLanes<VD, kOffsets...>(v, r);
      for (int k = 0; k < kOut; ++k) simd::store(out[k] + i, r[k]);
    } else {
      for (int l = 0; l < kW; ++l) one(i + l);
    }
  }
  for (; i < n; ++i) one(i);
}

}  // namespace

void wyqsSinMany(const double* x, double* y, int64_t n) {
  double* const out[] = {y};
  sinCosMany<0>(x, out, n, [&](int64_t i) { y[i] = wyqsSinOne(x[i]); });
}
void wyqsCosMany(const double* x, double* y, int64_t n) {
  double* const out[] = {y};
  sinCosMany<16>(x, out, n, [&](int64_t i) { y[i] = wyqsCosOne(x[i]); });
}
void wyqsSinCosMany(const double* x, double* sine, double* cosine, int64_t n) {
  double* const out[] = {sine, cosine};
  sinCosMany<0, 16>(x, out, n, [&](int64_t i) { wyqsSinCosOne(x[i], sine + i, cosine + i); });
}

double wyqsTanOne(double x) {
  const uint32_t h = (highWord(x) >> 16) & 0x7fff;
  if (h <= 0x40c8) return tanCore(x);
  if (h >= 0x7ff0) return x - x;  // NaN like the sine and cosine (the default NaN for an infinity)
  double out[2];
  ownsTanCotHuge(x, out, 2);
  return out[0];
}

double wyqsAtan2One(double y, double x) { return ownsAtan2One(y, x); }

WYQ_NS_END
