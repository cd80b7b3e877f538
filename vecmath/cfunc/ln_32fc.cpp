// Natural logarithm of 32fc elements: ln z = ln|z| + i arg z, arg z in [-pi, pi].
//
// An element is ordinary when both components lie in [2^-125, 2^123): then s = x^2 + y^2, formed in
// double (each square exact, the sum rounded once), is a normal double in [2^-249, 2^247). Exceptional
// elements (zeros, subnormals, tiny and huge parts, infinities, NaNs) get the scalar double logarithm
// narrowed to nearest single. Ordinary elements take ln s from t = (max(x^2, y^2) - 1) + min(x^2, y^2)
// where |s - 1| <= 0.03 (near one), else from a table (HA, LA) or from the exponent and a quintic (EP).
//   HA (A24)  a 65-row table with 8-bit reciprocals and a quartic in single, a double near-one quartic;
//             the argument from five intervals around atan of 0, 1/2, 1, 2, infinity with the quotient in
//             double from the reciprocal estimate.
//   LA (A21)  the HA table, the near-one quartic in single; the argument from one division, degree 17.
//   EP (A11)  no table; the argument from a refined reciprocal estimate, degree 7.
// The EP argument depends on the processor's reciprocal estimate in its last bits (HA's quotient is
// refined in double far past it). No kernel reports anything; the status is 0 for any data.
#include <stdint.h>

#include "vecmath/cfunc/ln_common.h"
#include "vecmath/dispatch.h"

WYQ_NS_BEGIN
namespace vm {
namespace cln {
namespace {

#include "vecmath/cfunc/ln_tables.h"

enum class Level { HA, LA, EP };

constexpr uint32_t kPi2 = 0x3FC90FDBu, kPi = 0x40490FDBu;

inline bool inRange32(float c) {
  const uint32_t a = bitsOf(c) & 0x7FFFFFFFu;
  return a >= 0x01000000u && a < 0x7D000000u;
}

// ---- ln s --------------------------------------------------------------------------------------------------

// HA and LA away from one: s = 2^e m, j = round(64 (m - 1)) from the top seven fraction bits (ties up),
// recip_j short so that A = mHi recip_j - 1 is exact.
inline float lnTable(double s) {
  const uint32_t h = upperWord(s);
  const float e = static_cast<float>(static_cast<int>(h >> 20) - 1023);
  const double m = doubleOf((bitsOf(s) & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const uint32_t j = ((h & 0x000FE000u) + 0x00002000u) >> 14;
  const double mHiD = andBits(m, 0xFFFFF00000000000ull);
  const float mHi = static_cast<float>(mHiD), mLo = static_cast<float>(m - mHiD);
  const float logHi = floatOf(kClnRows[j][0]), logLo = floatOf(kClnRows[j][1]), r = floatOf(kClnRows[j][2]);
  const float A = mHi * r - 1.0f, M = mLo * r, U = A + M, B = A + logHi;
  const float p = (((-0.25f * U) + floatOf(0x3EAAAAABu)) * U + (-0.5f)) * (U * U);
  const float E1 = e * floatOf(0x3F314000u) + B, E2 = e * floatOf(0x3A485FDFu) + logLo;
  return ((p + E2) + M) + E1;
}

// EP away from one: v = 1.f (the top 20 fraction bits), halved with k one up where m >= ~sqrt 2.
inline float lnNoTable(double s) {
  const uint32_t h = upperWord(s), f = h & 0x000FFFFFu;
  const uint32_t b = f + 0x95F61u >= 0x100000u ? 1u : 0u;
  float v = 1.0f + static_cast<float>(f) * 0x1p-20f;  // exact: 21 bits
  if (b) v = v * 0.5f;
  const float u = v - 1.0f;
  const float k = static_cast<float>(static_cast<int>((h >> 20) + b) - 1023);
  const float c1 = floatOf(0x3F7FFD83u), c2 = floatOf(0xBEFFACF8u), c3 = floatOf(0x3EAC4F2Au),
              c4 = floatOf(0xBE8B912Bu), c5 = floatOf(0x3E3623C0u);
  return ((((c5 * u + c4) * u + c3) * u + c2) * u + c1) * u + k * floatOf(0x3F317218u);
}

template <Level L>
inline float lnNearOne(double t) {
  if (L == Level::HA) {
    const uint64_t P[] = {0x3FEFFFFFF513801Bull, 0xBFDFFFFFD7F0886Aull, 0x3FD5584A45EEEF6Full, 0xBFD002F5040E29D7ull};
    return static_cast<float>(hornerBits(P, t) * t);
  }
  const float tau = static_cast<float>(t);
  if (L == Level::LA) {
    const uint32_t P[] = {0x3F800000u, 0xBEFFFFFFu, 0x3EAAC252u, 0xBE8017A8u};
    return hornerBits(P, tau) * tau;
  }
  return (floatOf(0xBF0009DBu) * tau + floatOf(0x3F8004EDu)) * tau;
}

template <Level L>
inline float realPart(float x, float y) {
  const double x2 = static_cast<double>(x) * x, y2 = static_cast<double>(y) * y;
  const double s = x2 + y2;
  if (absOf(s - 1.0) > doubleOf(0x3F9EB851EB851EB8ull)) return 0.5f * (L == Level::EP ? lnNoTable(s) : lnTable(s));
  const double t = ((x2 > y2 ? x2 : y2) - 1.0) + (x2 > y2 ? y2 : x2);
  return 0.5f * lnNearOne<L>(t);
}

// ---- arg z ---------------------------------------------------------------------------------------------------

// HA: interval by single products with |y|; N/D in single, the quotient in double from the estimate.
inline float argHA(float x, float y) {
  const float ax = absOf(x), ay = absOf(y);
  int i;
  if (ay < 0.375f * ax) {
    i = 0;
  } else if (ay < floatOf(0x3F3851ECu) * ax) {
    i = 1;
  } else if (ay < 1.75f * ax) {
    i = 2;
  } else if (ay > 2.6875f * ax) {
    i = 4;
  } else {
    i = 3;
  }
  struct Row {
    float c;
    uint32_t hi, lo;
  };
  static constexpr Row kRows[5] = {{0.0f, 0, 0},
                                   {0.5f, 0x3EED6338u, 0x31AC3768u},
                                   {1.0f, 0x3F490FD8u, 0x34288858u},
                                   {2.0f, 0x3F8DB710u, 0xB4DA2880u},
                                   {0.0f, 0x3FC90FD8u, 0x34A88858u}};
  const Row& row = kRows[i];
  float N, D;
  if (i == 0) {
    N = ay;
    D = ax;
  } else if (i == 4) {
    N = -ax;
    D = ay;
  } else {
    N = ay - row.c * ax;
    D = ax + row.c * ay;
  }
  const double rho = simd::rcpEstimate(D);
  const double t = rho * static_cast<double>(D);
  const double w = (t * t + ((2.0 - t) - t)) * (2.0 - t);
  const double q = (w * rho) * static_cast<double>(N);
  const double qHiD = andBits(q, 0xFFFFFFFFE0000000ull);
  const float qHi = static_cast<float>(qHiD), qLo = static_cast<float>(q - qHiD);
  const float q2 = qHi * qHi, q4 = q2 * q2;
  const float R = ((floatOf(0x3DAE1329u) * q4 + floatOf(0x3E4CAA3Bu)) * q4 +
                   (floatOf(0xBE0F4E4Eu) * q4 + floatOf(0xBEAAAA6Cu)) * q2) * qHi;
  const bool n = x < 0.0f;
  float S = n ? floatOf(0xB5ABBBD3u) : 0.0f;
  if (signSet(x)) S = -S;
  float v = (((S + (floatOf(row.lo) + qLo)) + R) + qHi) + floatOf(row.hi);
  if (signSet(x)) v = orSignOf(v, -1.0f);
  v = v + (n ? floatOf(0x40490FE0u) : 0.0f);
  return orSignOf(v, y);
}

// LA and EP: q = N/D with |q| <= 1 (N = |y|, D = |x| when |y| <= |x|, else N = -|x|, D = |y|).
template <Level L>
inline float argLow(float x, float y) {
  const float ax = absOf(x), ay = absOf(y);
  const bool low = ay <= ax;
  const float N = low ? ay : -ax, D = low ? ax : ay;
  float At;
  if (L == Level::LA) {
    const float q = N / D, q2 = q * q, q4 = q2 * q2;
    const uint32_t ev[] = {0x3F800000u, 0x3E4CB79Fu, 0x3DD96474u, 0x3D2BC384u, 0x3B322CC0u};
    const uint32_t od[] = {0xBEAAAA49u, 0xBE1161F8u, 0xBD987629u, 0xBC7F2631u};
    At = (hornerBits(od, q4) * q2 + hornerBits(ev, q4)) * q;
  } else {
    const float rho = simd::rcpEstimate(D);
    const float q = N * ((2.0f - D * rho) * rho), q2 = q * q, q4 = q2 * q2;
    At = ((floatOf(0xBD324820u) * q4 + floatOf(0xBEA6A8A3u)) * q2 + (floatOf(0x3E1E481Bu) * q4 + floatOf(0x3F7FF145u))) * q;
  }
  float v = At + (low ? 0.0f : floatOf(kPi2));
  if (signSet(x)) v = orSignOf(v, -1.0f);
  v = v + (x <= 0.0f ? floatOf(kPi) : 0.0f);
  return orSignOf(v, y);
}

template <Level L>
struct ClnKernel {
  static bool exceptional(const Wyq32fc& z) { return !(inRange32(z.re) && inRange32(z.im)); }
  static Wyq32fc fast(const Wyq32fc& z) {
    const float im = L == Level::HA ? argHA(z.re, z.im) : argLow<L>(z.re, z.im);
    return {realPart<L>(z.re, z.im), im};
  }
  static void fallback(uint32_t mask, int count, const Wyq32fc* in, Wyq32fc* out) {
    clnScalar(mask, count, in, out);
  }
};

}  // namespace
}  // namespace cln
}  // namespace vm

// x87 64-bit precision and rounding to nearest for the scalar fallback; MXCSR fixed to 0x1F80.
#define WYQ_CLN_KERNEL(name, level, text)                                                                    \
  StatusCode name(const vm::ErrorSink& k, const Wyq32fc* s, Wyq32fc* d, int32_t n) {                          \
    return vm::cln::runLn<vm::cln::ClnKernel<vm::cln::Level::level>, 8, vm::EnvX87Extended>(k, text, s, d, n); \
  }
WYQ_CLN_KERNEL(own_wyqs_cLn_R2HAynn, HA, "Ln 32fc HA")
WYQ_CLN_KERNEL(own_wyqs_cLn_R2LAynn, LA, "Ln 32fc LA")
WYQ_CLN_KERNEL(own_wyqs_cLn_R2EPnnn, EP, "Ln 32fc EP")
#undef WYQ_CLN_KERNEL

WYQ_NS_END

WYQ_VM_EXPORT(cLn)
