// The two methods the inverse hyperbolic sine and cosine kernels share.
//
//   - The float high-accuracy method: for arguments from 4 on, a float logarithm of y = sqrt(x^2 +- 1) + x
//     (significand reduced to [0.707, 1.414), q = f/(2 + f) from the reciprocal estimate and one Newton
//     step, a cubic in q^2); below 4, y in double and ln y = e ln 2 + a cubic in the significand from the
//     256-row table, rounded once to float. Above 10^19 y = x and ln 2 is added (x^2 would overflow).
//   - The extended-precision method of the double high-accuracy kernels: y in x87 extended precision
//     (64-bit significands, under the kernel's control word; no overflow of x^2 there), ln y from the
//     256-row table of ln(1 + j/256) in hi and lo parts and a degree-5 polynomial, rounded once to double.
#ifndef WYQ_VECMATH_HYPER_ASINH_METHODS_H
#define WYQ_VECMATH_HYPER_ASINH_METHODS_H

#include <stdint.h>

#include "simd/simd.h"
#include "vecmath/hyper/asinh_tables.h"
#include "vecmath/hyper/sinh_exp.h"

WYQ_NS_BEGIN
namespace vm {
namespace hyper {

using namespace simd;

constexpr float kLn2F = F32(0x3F317218);
constexpr double kLn2D = D64(0x3FE62E42FEFA39EF);

// Signed 64-bit integer lanes (|e| < 2^51) as doubles, through the shifter 1.5 2^52.
template <class V>
inline V toDoubleLanes(Vec<int64_t, sizeof(V)> e) {
  return reinterpret_cast<V>(e + static_cast<int64_t>(bitsOf(kShift52))) - kShift52;
}

// ln(sqrt(a^2 + Sign) + a) in float, a >= 4 finite (Sign +1 for the sine, -1 for the cosine).
template <int Sign, class V>
inline V floatLogHA(V a) {
  using U = Vec<uint32_t, sizeof(V)>;
  using I = Vec<int32_t, sizeof(V)>;
  const auto huge = reinterpret_cast<I>(a) > static_cast<int32_t>(0x5F0AC723);
  const V y = select(huge, a, sqrtOf(a * a + static_cast<float>(Sign)) + a);
  const V L = select(huge, splat<V>(kLn2F), splat<V>(0.0f));
  const U Y = reinterpret_cast<U>(y);
  I e = reinterpret_cast<I>(Y - 0x3F800000u) >> 23;
  const U g = Y & 0x7FFFFFu;
  const auto up = reinterpret_cast<I>(g + 0x4AFB10u) >= static_cast<int32_t>(0x800000);
  e = e - up;  // the mask is -1 where the significand is halved
  const V m = reinterpret_cast<V>(select(up, g | 0x3F000000u, g | 0x3F800000u));
  const V f = m - 1.0f;
  const V d = f + 2.0f;
  const V r0 = rcpEstimate(d);
  const V q = (r0 * f) * (2.0f - d * r0);
  const V z = q * q;
  const V R = z * (F32(0x3F2AAABD) + F32(0x3E98F06F) * (z * z)) + F32(0x3ECCAF68) * (z * z);
  const V ef = toFloat(e);
  return ((((q * (R - f)) + ef * F32(0x3AE42FF0)) + f) + ef * F32(0x3F310000)) + L;
}

// ln(sqrt(t^2 + Sign) + t) for a float t from 2^-27 (sine) or 1 (cosine) up to 4, from the cubic table.
template <int Sign>
inline float cubicLogHA(float x) {
  const double t = x;
  const double y = sqrtOf(t * t + static_cast<double>(Sign)) + t;
  const uint64_t b = bitsOf(y);
  const int e = static_cast<int>(b >> 52) - 1023;
  const double m = doubleOf((b & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const double* c = kLnCubicHA[(b >> 44) & 255];
  const double p = ((c[3] * m + c[2]) * m + c[1]) * m + c[0];
  return static_cast<float>(e * kLn2D + p);
}

// The same on double lanes, operation for operation (t from the widened floats; every lane's row index is
// in 0..255 whatever t is, so lanes that take another method read inside the table).
template <int Sign, class W>
inline W cubicLogLanes(W t) {
  using Q = Vec<uint64_t, sizeof(W)>;
  using L = Vec<int64_t, sizeof(W)>;
  constexpr int kL = Lanes<W>::kN;
  const W y = sqrtOf(t * t + static_cast<double>(Sign)) + t;
  const Q b = reinterpret_cast<Q>(y);
  const W e = toDoubleLanes<W>(reinterpret_cast<L>(b >> 52) - 1023);
  const W m = reinterpret_cast<W>((b & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u);
  const Q row = ((b >> 44) & 255u) << 2;
  W c[4];
  for (int k = 0; k < 4; k += kL) {
    W part[kL];
    gatherRowBlock(&kLnCubicHA[0][k], row, part);
    for (int j = 0; j < kL; ++j) c[k + j] = part[j];
  }
  const W p = ((c[3] * m + c[2]) * m + c[1]) * m + c[0];
  return e * kLn2D + p;
}

// ---- the extended-precision method ---------------------------------------------------------------------

// ln 2 to 64 bits, the value the x87 unit's own constant has under rounding to nearest.
constexpr long double kLn2X = 0xb.17217f7d1cf79acp-4L;

// The bits of an x87 extended value: the 64-bit significand (explicit integer bit) and sign and exponent.
struct Extended {
  uint64_t mant;
  uint16_t se;
};
inline Extended partsOf(long double v) {
  Extended p;
  __builtin_memcpy(&p.mant, &v, 8);
  __builtin_memcpy(&p.se, reinterpret_cast<const char*>(&v) + 8, 2);
  return p;
}

// *p onto the x87 stack by a load of the caller's element itself. Read as a plain conversion, the element
// the lane's tests have already read into a vector register goes from there to a stack slot and is loaded
// back, a store-to-load forwarding at the head of every lane's long chain. The same value either way.
inline long double extendedOf(const double* p) {
  long double x;
  __asm__("fldl %1" : "=t"(x) : "m"(*p));
  return x;
}

// ln y for a finite y >= 1 in extended precision, rounded once to double: e and the row j from the top
// eight fraction bits, r = m' - 1 exact on [0, 2^-8), u = r / (1 + j/256), ln = (e ln 2 + Hi) + Lo + u Q(u).
inline double extendedLogOf(int e, unsigned j, long double r) {
  const double* row = kLn256HA[j];
  const long double u = r * static_cast<long double>(row[2]);
  const long double H = (static_cast<long double>(e) * kLn2X + row[0]) + row[1];
  long double Q = D64(0xBFC51ED447A1B8C5);
  Q = u * Q + D64(0x3FC9995C6A12E46A);
  Q = u * Q + D64(0xBFCFFFFFE04ECEF7);
  Q = u * Q + D64(0x3FD5555555519F2A);
  Q = u * Q + D64(0xBFDFFFFFFFFFFFAF);
  Q = u * Q + 1.0L;
  return static_cast<double>(H + u * Q);
}

// e, j and r from the bits of y itself: r = m' - 1 with m' = 1.f and the top eight fraction bits cleared,
// the 55 low fraction bits as an integer times 2^-63, both steps exact (an integer load, not a rebuilt
// 80-bit value).
inline double extendedLogByParts(long double y) {
  const Extended p = partsOf(y);
  const int e = (p.se & 0x7FFF) - 16383;
  const unsigned j = static_cast<unsigned>(p.mant >> 55) & 255u;
  const long double r =
      static_cast<long double>(static_cast<int64_t>(p.mant & ((uint64_t{1} << 55) - 1))) * 0x1p-63L;
  return extendedLogOf(e, j, r);
}

// The same e, j and r without storing the 80-bit value and reading its pattern back (a slow store, and a
// load of part of it waits for it to retire). y rounded to double has y's exponent and top eight fraction
// bits unless the rounding carried into them, and a carry leaves the 44 fraction bits below them zero;
// where any of those is set, base = 2^e (1 + j/256) is the rounded value with them cleared, y - base is
// exact (base <= y, one binade) and r = (y - base) 2^-e exactly. The others, and y from 2^1022 on (where
// 2^-e would not be a normal double), take e, j and r from y's bits.
// slow() gives extendedLogByParts of the same y, recomputed from the caller's argument out of line, so that
// y itself need not be kept for it.
template <class Slow>
inline double extendedLog(long double y, Slow slow) {
  const uint64_t b = bitsOf(static_cast<double>(y));
  const uint64_t eb = b >> 52;
  if ((b & 0x00000FFFFFFFFFFFu) != 0 && eb < 0x3FF + 1022) {
    const long double r =
        (y - doubleOf(b & 0xFFFFF00000000000u)) * static_cast<long double>(doubleOf((0x7FEu - eb) << 52));
    return extendedLogOf(static_cast<int>(eb) - 1023, static_cast<unsigned>(b >> 44) & 255u, r);
  }
  return slow();
}

// extendedLogOf for two values side by side, step by step, so that their two long dependent chains overlap.
inline void extendedLogOf2(const int (&e)[2], const unsigned (&j)[2], const long double (&r)[2], double (&o)[2]) {
  const double* row[2] = {kLn256HA[j[0]], kLn256HA[j[1]]};
  long double u[2], H[2], Q[2];
  for (int k = 0; k < 2; ++k) u[k] = r[k] * static_cast<long double>(row[k][2]);
  for (int k = 0; k < 2; ++k) Q[k] = D64(0xBFC51ED447A1B8C5);
  for (int k = 0; k < 2; ++k) Q[k] = u[k] * Q[k] + D64(0x3FC9995C6A12E46A);
  for (int k = 0; k < 2; ++k) Q[k] = u[k] * Q[k] + D64(0xBFCFFFFFE04ECEF7);
  for (int k = 0; k < 2; ++k) Q[k] = u[k] * Q[k] + D64(0x3FD5555555519F2A);
  for (int k = 0; k < 2; ++k) Q[k] = u[k] * Q[k] + D64(0xBFDFFFFFFFFFFFAF);
  for (int k = 0; k < 2; ++k) Q[k] = u[k] * Q[k] + 1.0L;
  for (int k = 0; k < 2; ++k) H[k] = (static_cast<long double>(e[k]) * kLn2X + row[k][0]) + row[k][1];
  for (int k = 0; k < 2; ++k) o[k] = static_cast<double>(H[k] + u[k] * Q[k]);
}

// extendedLog of y0 and y1 side by side into o: the parts of both found as extendedLog finds them (r is
// formed on both before either is tested), then the two logarithms together, and slow() in place of the
// result of a lane whose rounded value cannot give the parts.
template <class Slow0, class Slow1>
inline void extendedLog2(long double y0, long double y1, Slow0 slow0, Slow1 slow1, double (&o)[2]) {
  const uint64_t b[2] = {bitsOf(static_cast<double>(y0)), bitsOf(static_cast<double>(y1))};
  const uint64_t eb[2] = {b[0] >> 52, b[1] >> 52};
  const long double r[2] = {
      (y0 - doubleOf(b[0] & 0xFFFFF00000000000u)) * static_cast<long double>(doubleOf((0x7FEu - eb[0]) << 52)),
      (y1 - doubleOf(b[1] & 0xFFFFF00000000000u)) * static_cast<long double>(doubleOf((0x7FEu - eb[1]) << 52))};
  const int e[2] = {static_cast<int>(eb[0]) - 1023, static_cast<int>(eb[1]) - 1023};
  const unsigned j[2] = {static_cast<unsigned>(b[0] >> 44) & 255u, static_cast<unsigned>(b[1] >> 44) & 255u};
  const bool fast0 = (b[0] & 0x00000FFFFFFFFFFFu) != 0 && eb[0] < 0x3FF + 1022;
  const bool fast1 = (b[1] & 0x00000FFFFFFFFFFFu) != 0 && eb[1] < 0x3FF + 1022;
  // Both logarithms from the parts first, slow() after in place of a lane's: the common case is one path
  // rather than the pair path beside two single-lane ones (a few per cent faster), each lane's operations
  // the same. A lane whose parts come from slow() drops its logarithm from these (its row index is in the
  // table whatever its bits; the x87 flags its r may raise are cleared on the kernel's exit).
  extendedLogOf2(e, j, r, o);
  if (!fast0) o[0] = slow0();
  if (!fast1) o[1] = slow1();
}

// A masked-loop kernel (runMasked) whose lanes F computes in extended precision, two at a time
// (F::element2), so that the long chains of two lanes overlap. Every lane is loaded into the x87 unit
// straight from the array it stands in and its result stored to the loop's buffer, instead of being moved
// out of a vector register through a stack slot (the x87 unit has no register path to the vector unit).
//   F: using T = double; kBlock, kAlignedHead, kFiller as LaneKernel asks;
//   static void element2(const double* x, double* r): r[0] and r[1] from x[0] and x[1];
//   template <class V> static Mask special(V x, V); static int32_t rare(const double* x, double* slot).
template <class F>
struct X87LaneKernel {
  using T = double;
  using V = Vec<double, kFloatBytes>;
  static constexpr int kN = Lanes<V>::kN;
  static constexpr int kBlock = F::kBlock < kN ? kN : F::kBlock;
  static constexpr int kInputs = 1;
  static constexpr bool kAlignedHead = F::kAlignedHead;
  static constexpr double kFiller = F::kFiller;
  static uint32_t computeMasked(const double* a, const double*, double* out) {
    static_assert(kBlock % 2 == 0, "pairs of lanes");
    for (int j = 0; j < kBlock; j += 2) F::element2(a + j, out + j);
    uint32_t m = 0;
    for (int g = 0; g < kBlock / kN; ++g) m |= signBits(F::special(load<V>(a + g * kN), V{})) << (g * kN);
    return m;
  }
  static int32_t rare(const double* a, const double*, double* slot) { return F::rare(a, slot); }
};

}  // namespace hyper
}  // namespace vm
WYQ_NS_END

#endif
