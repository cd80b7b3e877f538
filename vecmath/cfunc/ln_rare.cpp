// vzlnCoutRare: the exceptional elements of the 64fc LA logarithm, ln|z| in x87 extended precision.
#include "vecmath/cfunc/ln_rare.h"

#include <stdint.h>

#include "frame/fpenv.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/cfunc/cscalar_common.h"
#include "vecmath/complex/atan2_lanes.h"
#include "vecmath/extended/extended.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {
namespace {

#include "vecmath/extended/extended_tables.h"

using LD = long double;

// Near one: ln(1 + t) = t P(t), P = q1 + q2 t + ... + q9 t^8 (q1 = 1 + 2^-63).
constexpr LD kQ[9] = {0x8000000000000001p-63L,  -0xFFFFFFFFFFFEB04Cp-65L, 0xAAAAAAAAAAA7910Ap-65L,
                      -0x800000004BBA21F4p-65L, 0xCCCCCCCDA9224723p-66L,  -0xAAAAA1715F801C1Bp-66L,
                      0x924919F2D4991D50p-66L,  -0x80354062EFDE2951p-66L, 0xE3F8BC84117DE984p-67L};
// Table path: ln(1 + t) - t = p2 t^2 + ... + p7 t^7.
constexpr LD kP2 = -0x8000000000000041p-64L, kP3 = 0xAAAAAAAAAAAAABEAp-65L, kP4 = -0xFFFFFFFFEFE6E52Ep-66L,
             kP5 = 0xCCCCCCCCB4796149p-66L, kP6 = -0xAAAAFBDE6BC3DEDDp-66L, kP7 = 0x92497ECBBF12A224p-66L;
// Low band (0.9375 <= S < 0.97): log1p(v) = v + (B0 - v^2/2) + (third + B1) v^3 + v^4 (B2 + B4 v^2 + ...)
// + v^5 (B3 + B5 v^2 + ...), third = 0.333251953125 (12 bits, so its products with vH^2 are exact).
constexpr LD kB[14] = {-0x9F28EA2D2DF7E646p-138L, 0xAAAAAAAAAAAAADC6p-77L,  -0xFFFFFFFFFFFFFFEAp-66L,
                       0xCCCCCCCCCCCCC236p-66L,   -0xAAAAAAAAAAAB8F55p-66L, 0x9249249249A4A0C4p-66L,
                       -0xFFFFFFFFFF0A3715p-67L,  0xE38E38DDBC1754F0p-67L,  -0xCCCCCC8103D7E06Ep-67L,
                       0xBA2E9A1CE811D305p-67L,   -0xAAAC2BCE12338B18p-67L, 0x9D86222D7A648AC4p-67L,
                       -0x9033450A5189D630p-67L,  0xDA3EB73F2509BDB7p-68L};
constexpr LD kThird = 0xAAA0000000000000p-65L;
constexpr LD kLn2 = 0xB17217F7D1CF79ACp-64L;

// ln S for the finite, non-zero S of two doubles (a normal extended value), away from 1.
LD lnS(LD S) {
  if (S >= 0.9375L && S < 1.0L - 0x1p-16L) {
    const LD v = S - 1.0L;  // exact
    const LD c = 6755399441055744.0L * v;  // 1.5 * 2^52 v: (v + c) - c keeps about 11 bits of v
    const LD vH = (v + c) - c, vL = v - vH;
    const LD vH2 = vH * vH, v2 = v * v;
    LD pe = kB[12], po = kB[13];
    for (int i = 10; i >= 2; i -= 2) pe = pe * v2 + kB[i];
    for (int i = 11; i >= 3; i -= 2) po = po * v2 + kB[i];
    // -v^2/2 = -vH^2/2 - vL (v + vH)/2; third v^3 = third vH^2 vH + third vL (v^2 + v vH + vH^2).
    const LD small = kB[0] + kB[1] * (v2 * v) + kThird * vL * (v2 + v * vH + vH2) - 0.5L * vL * (v + vH) +
                     v2 * v2 * (pe + v * po);
    return ((v - 0.5L * vH2) + (kThird * vH2) * vH) + small;
  }
  const xl::Fields f = xl::fieldsOf(S);
  const int e = static_cast<int>(f.e()) - 16383;
  const LD m = xl::fromFields(0x3FFF, f.m);
  const int w = static_cast<int>((f.m >> 55) & 0xFF);
  const LD c = kRcpTable256[w];
  const LD mH = (m + 6442450944.0L) - 6442450944.0L, mL = m - mH;  // m cut to 31 fraction bits
  const LD A = mH * c - 1.0L, B = mL * c, t = A + B, t2 = t * t;
  const LD poly = (t * (kP3 + t2 * (kP5 + t2 * kP7)) + (kP2 + t2 * (kP4 + t2 * kP6))) * t2;
  return static_cast<LD>(e) * kLn2 +
         (poly + ((B + static_cast<LD>(kLoglTable256[w][1])) + (A + static_cast<LD>(kLoglTable256[w][0]))));
}

// 0.5 ln(x^2 + y^2) of finite x, y, rounded once to double.
double realPart(double x, double y) {
  const LD ax = __builtin_fabsl(x), ay = __builtin_fabsl(y);
  const LD a = ax > ay ? ax : ay, b = ax > ay ? ay : ax;
  const LD sA = a * a, sB = b * b, S = sA + sB;
  if (__builtin_fabsl(S - 1.0L) <= static_cast<LD>(0.03)) {
    // S - 1 with the exact errors of both squares and of their sum (halves of at most 31 and 22 bits).
    const LD K = 8589934593.0L;
    const LD ta = a * K, aH = ta - (ta - a), aL = a - aH;
    const LD tb = b * K, bH = tb - (tb - b), bL = b - bH;
    const LD eA = ((aH * aH - sA) + 2.0L * aH * aL) + aL * aL;
    const LD eB = ((bH * bH - sB) + 2.0L * bH * bL) + bL * bL;
    const LD u = S - sA, e0 = (sA - (S - u)) + (sB - u);
    const LD t = (S - 1.0L) + ((e0 + eA) + eB);
    LD P = kQ[8];
    for (int i = 7; i >= 0; --i) P = P * t + kQ[i];
    return static_cast<double>(t * (0.5L * P));
  }
  if (S == 0.0L) return static_cast<double>(0.5L * xl::pole(true));  // -inf, divide-by-zero raised
  return static_cast<double>(0.5L * lnS(S));
}

}  // namespace

double atan2Scalar(double y, double x) { return angle::argRare(x, y); }

int32_t vzlnCoutRare(const Wyq64fc* element, Wyq64fc* result) {
  // Multiplied by 1 (kept from folding): a signalling NaN comes out quiet.
  const double x = cs::opaque(element->re) * 1.0, y = cs::opaque(element->im) * 1.0;
  const bool xSpecial = cs::expOf(x) == 0x7FF, ySpecial = cs::expOf(y) == 0x7FF;
  if (xSpecial || ySpecial) {
    const bool xNaN = cs::isNaN(x), yNaN = cs::isNaN(y);
    if (xNaN) {
      *result = cs::isInf(y) ? Wyq64fc{y * y, x * x} : Wyq64fc{cs::mulN(y, x), x * x};
    } else if (yNaN) {
      *result = cs::isInf(x) ? Wyq64fc{x * x, y * y} : Wyq64fc{y * y, y * y};
    } else {
      *result = {cs::inf(), atan2Scalar(y, x)};
    }
    return 0;
  }
  // 64-bit precision and rounding to nearest whatever the caller set (the frame masks only the
  // exceptions); the caller's word comes back before the return.
  const uint16_t cw = fpenv::readX87Control();
  const uint16_t want = static_cast<uint16_t>((cw & ~0x0F00u) | 0x0300u);
  if (cw != want) fpenv::loadX87Control(want);
  // The barriers keep the extended arithmetic between the two loads of the control word.
  double xs = x, ys = y;
  __asm__ volatile("" : "+m"(xs), "+m"(ys));
  double re = realPart(xs, ys);
  __asm__ volatile("" : "+m"(re));
  if (cw != want) fpenv::loadX87Control(cw);
  *result = {re, atan2Scalar(y, x)};
  return 0;
}

}  // namespace cln
}  // namespace vm
WYQ_NS_END
