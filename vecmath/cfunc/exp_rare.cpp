// The element routines of the complex exponent kernels (see exp_rare.h).
#include "vecmath/cfunc/exp_rare.h"

#include <stdint.h>

#include "frame/fpenv.h"
#include "simd/simd.h"
#include "vecmath/cfunc/cscalar.h"
#include "vecmath/exp/expm1_tables.h"
#include "vecmath/extended/extended.h"
#include "vecmath/trig/cores.h"

WYQ_NS_BEGIN
namespace vm {
namespace cexp {
namespace {

using cs::bitsOf;
using cs::fromBits;
using cs::isFiniteNonZero;
using cs::isInf;
using cs::isNaN;
using cs::isZero;
using cs::signOf;

inline bool fOrdinary(float v) {
  const uint32_t b = bitsOf(v) & 0x7FFFFFFFu;
  return b != 0 && (b >> 23) != 0xFF;
}
inline bool fZero(float v) { return (bitsOf(v) & 0x7FFFFFFFu) == 0; }
inline bool fNaN(float v) { return (bitsOf(v) & 0x7FFFFFFFu) > 0x7F800000u; }
inline bool fInf(float v) { return (bitsOf(v) & 0x7FFFFFFFu) == 0x7F800000u; }

// A register value the compiler cannot fold, for operations kept for their flags (K * K, 0 * y).
template <class T>
inline T opaque(T v) {
  __asm__("" : "+x"(v));
  return v;
}

// The x87 control word with 64-bit precision and rounding to nearest (bits 8-11 = 0011b) for as long as
// the object lives; the caller's word comes back on destruction.
class ExtendedNearest {
 public:
  ExtendedNearest() : cw_(fpenv::readX87Control()) {
    const uint16_t want = static_cast<uint16_t>((cw_ & ~0x0F00u) | 0x0300u);
    if (want != cw_) {
      fpenv::loadX87Control(want);
      changed_ = true;
    }
  }
  ~ExtendedNearest() {
    if (changed_) fpenv::loadX87Control(cw_);
  }
  ExtendedNearest(const ExtendedNearest&) = delete;
  ExtendedNearest& operator=(const ExtendedNearest&) = delete;

 private:
  uint16_t cw_;
  bool changed_ = false;
};

inline void put(double out[2], long double re, long double im) {
  out[0] = static_cast<double>(re);
  out[1] = static_cast<double>(im);
}

}  // namespace

// ---- 64fc: x87 extended ------------------------------------------------------------------------------------

int32_t zexpRare(const double in[2], double out[2]) {
  const double x = in[0], y = in[1];
  const bool xo = isFiniteNonZero(x), yo = isFiniteNonZero(y);
  {
    const ExtendedNearest word;
    const long double X = x, Y = y;
    if (yo) {
      long double s, c;
      xl::sincosl(Y, &s, &c);
      if (xo && cs::expOf(x) >= 0x40A) {  // |x| >= 2048: e^x is +inf (overflow) or +0 (underflow)
        const long double K = signOf(x) ? xl::pow2(-16382) : xl::pow2(16383);
        const long double K2 = xl::opaque(K) * xl::opaque(K);
        put(out, c * K2, s * K2);
      } else if (isZero(x)) {
        put(out, c, s);
      } else {  // ordinary, or infinite or NaN: (+-inf, +-inf), (+-0, +-0) or (NaN, NaN)
        const long double E = xl::expl(X);
        put(out, E * c, E * s);
      }
    } else if (isZero(y)) {
      out[0] = isZero(x) ? 1.0 : static_cast<double>(xl::expl(X));
      out[1] = y;
    } else if (!isInf(x) && !isNaN(x)) {  // ordinary or zero x, infinite or NaN y
      const long double nz = xl::opaque(-0.0L);
      put(out, Y * nz, Y * nz);
    } else if (isNaN(x)) {
      put(out, X * X, X * X);
    } else if (signOf(x)) {
      out[0] = 0.0;
      out[1] = (isInf(y) && signOf(y)) ? -0.0 : 0.0;
    } else {
      put(out, X, Y - Y);
    }
  }
  const bool inf = isInf(out[0]) || isInf(out[1]);
  return (xo && yo && inf) ? static_cast<int32_t>(WarnOverflow) : 0;
}

// ---- 32fc: double -----------------------------------------------------------------------------------------

double expScalar(double x) {
  const unsigned e = cs::expOf(x);
  if (e == 0x7FF) {
    if (isNaN(x) || !signOf(x)) return x * x;
    return 0.0;
  }
  if (e <= 0x3CA) return 1.0 + x;
  if (x > 0x1.62e42fefa39efp+9) return opaque(0x1.fffffffffffffp+1023) * opaque(0x1.fffffffffffffp+1023);
  if (x < -0x1.74910d52d3051p+9) return opaque(0x1.0000000000001p-1022) * opaque(0x1.0000000000001p-1022);
  constexpr double kShift = 0x1.8p52;
  const double w = x * 0x1.71547652b82fep+6 + kShift;  // 64/ln 2
  const int32_t N = static_cast<int32_t>(static_cast<uint32_t>(bitsOf(w)));
  const double n = w - kShift;
  const int32_t j = N & 63;
  const int32_t M = (N - j) / 64;
  const double r = (x - n * 0x1.62e42fefa0000p-7) - n * 0x1.cf79abc9e3b3ap-46;
  const double p = r + (((((0x1.6c16a1c2a3ffdp-10 * r + 0x1.111123aaf20d3p-7) * r + 0x1.5555555558fccp-5) * r +
                          0x1.55555555548f8p-3) * r + 0.5) * r) * r;
  const double Thi = kExpm1Rare[j][0], Trel = kExpm1Rare[j][1];
  const double q = (p + Trel) * Thi;
  auto pow2 = [](int32_t k) { return fromBits(static_cast<uint64_t>(k + 1023) << 52); };
  if (x >= -0x1.6232bdd7abcd2p+9) {
    if (M + 1023 > 2046) return ((Thi + q) * pow2(M - 1)) * 2.0;
    return (Thi + q) * pow2(M);
  }
  // The result is subnormal: formed at 2^60 times its size, then scaled down in one rounding, or in two
  // halves when the leading part alone would round twice.
  const double s = pow2(M + 60);
  const double a = q * s, bb = Thi * s;
  if (M + 1083 <= 50) return (a + bb) * 0x1p-60;
  const double h = a + bb;
  const double err = (bb - h) + a;
  const double h1 = (h + h * 0x1.8p32) - h * 0x1.8p32;
  const double h2 = err + (h - h1);
  return h1 * 0x1p-60 + h2 * 0x1p-60;
}

void sincosScalar(double x, double* sinOut, double* cosOut) { core::dSinCos(x, sinOut, cosOut); }

Wyq32fc cexpfScalar(float re, float im) {
  const double x = re, y = im;
  const bool xo = fOrdinary(re), yo = fOrdinary(im);
  auto narrow = [](double a, double b) { return Wyq32fc{static_cast<float>(a), static_cast<float>(b)}; };
  if (yo) {
    double s, c;
    sincosScalar(y, &s, &c);
    if (xo && ((bitsOf(re) >> 23) & 0xFF) >= 0x88) {  // |x| >= 512
      const double K = opaque(signOf(x) ? 0x1p-1022 : 0x1p1023);
      const double K2 = K * K;
      return narrow(K2 * c, K2 * s);
    }
    if (fZero(re)) return narrow(c, s);
    const double E = expScalar(x);
    return narrow(E * c, E * s);
  }
  if (fZero(im)) return Wyq32fc{fZero(re) ? 1.0f : static_cast<float>(expScalar(x)), im};
  // im infinite or NaN
  if (!fInf(re) && !fNaN(re)) {
    const float z = opaque(0.0f);
    return Wyq32fc{z * im, z * im};
  }
  if (fNaN(re)) return Wyq32fc{re * re, (re * re) * re};
  if (signOf(x)) return Wyq32fc{0.0f, (fInf(im) && signOf(y)) ? -0.0f : 0.0f};
  return Wyq32fc{re, im - im};
}

}  // namespace cexp
}  // namespace vm
WYQ_NS_END
