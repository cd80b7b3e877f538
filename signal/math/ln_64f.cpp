// ownsLn_64f: the natural logarithm of doubles for the Gaussian random generators (which call it with
// one element at a time).
//
// x = 2^k m with m in [1, 2); j = the nearest integer to 64 (m - 1), r_j ~ 1/(1 + j/64) a multiple of
// 2^-12, so u = r_j m - 1 is small (|u| < 2^-7) and exact as (r_j m_hi - 1) + r_j m_lo with m_hi the top 32
// bits of m. ln x = k ln2 + (-ln r_j) + ln(1 + u), ln 2 and -ln r_j each as a head and a tail, the tails
// and the polynomial of ln(1 + u) - u summed first; next to 1 (from either side) ln(1 + u) alone, so the
// result is accurate relative to the logarithm there too.
#include <stdint.h>

#include "signal/elementwise.h"
#include "signal/math/vector_math.h"

WYQ_NS_BEGIN

namespace {

struct LnRow {
  double r, head, tail;
};
struct LnTable {
  LnRow row[65];
};

// r_j = round(4096 / (1 + j/64)) / 4096; -ln r_j to 64 bits (evaluated by the compiler), split at double.
constexpr LnTable makeTable() {
  LnTable t{};
  for (int j = 0; j <= 64; ++j) {
    const long double r = static_cast<long double>(static_cast<int>(4096.0L * 64 / (64 + j) + 0.5L)) / 4096;
    const long double l = -__builtin_logl(r);
    const double head = static_cast<double>(l);
    t.row[j] = LnRow{static_cast<double>(r), head, static_cast<double>(l - head)};
  }
  return t;
}
constexpr LnTable kLn = makeTable();

inline double lnOne(double x, int32_t& flag) {
  const uint64_t b = bitsOf(x);
  const int32_t h = static_cast<int32_t>(b >> 32);
  if (h <= 0 || h >= 0x7FF00000) {
    const int32_t f = h < 0 ? 4 : (h == 0 ? 2 : 0);
    if (flag == 0) flag = f;
    if (h < 0) return doubleOf(0xFFF8000000000000ull);
    return h == 0 ? -__builtin_inf() : __builtin_inf();
  }
  const int k = (h >> 20) - 1023;
  const uint64_t frac = b & 0x000FFFFFFFFFFFFFull;
  const int j = static_cast<int>(((frac >> 41) + 16) >> 5);
  const double m = doubleOf(frac | 0x3FF0000000000000ull);
  const double mHi = doubleOf(bitsOf(m) & ~0x1FFFFFull), mLo = m - mHi;
  const LnRow& row = kLn.row[j];
  const double u = (row.r * mHi - 1.0) + row.r * mLo;
  const double u2 = u * u;
  const double p = u2 * (-0.500000000000003 +
                         u * (0.333333333333338 +
                              u * (-0.24999999959276 +
                                   u * (0.199999999499556 + u * (-0.166680014614922 + u * 0.142870907231137)))));
  // Just below 1 (k = -1, j = 64, r_j = 1/2) k ln 2 and -ln r_j cancel exactly: ln x = ln(1 + u), which
  // the sum of the two ln 2 approximations would leave accurate only absolutely (about 1e-19 off, many ulps
  // of a logarithm next to 0).
  if (k == -1 && j == 64) return u + p;
  const double kd = static_cast<double>(k);
  const double lo = (kd * doubleOf(0x3D2EF35793C7672Eull) + row.tail) + p;
  return ((kd * doubleOf(0x3FE62E42FEFA37FDull) + row.head) + u) + lo;
}

}  // namespace

int32_t ownsLn_64f(const double* src, double* dst, int32_t len) {
  int32_t flag = 0;
  for (int32_t i = 0; i < len; ++i) dst[i] = lnOne(src[i], flag);
  return flag;
}

WYQ_NS_END
