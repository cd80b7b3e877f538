// Integer exponent with a scale factor: e^x 2^-sf rounded half up, saturated to 0..32767 (16s) or
// 0..2147483647 (32s).
//
// For |sf| <= 16 (16s) or 31 (32s) every result comes from a table per sf, each entry
// min(max, floor(e^k 2^-sf + 0.5)) evaluated by the compiler in extended precision: for sf >= 0 over
// k = 0..24 (0..44), for sf < 0 over k = -12..12 (-22..22). These ranges hold every x whose result is neither
// 0 nor the maximum for any sf of the row (e^-23 2^31 < 0.5, e^23 2 > 2^31, e^45 2^-31 > 2^31; e^-13 2^16 <
// 0.5, e^13 2 > 2^15, e^25 2^-16 > 2^15), so x below a range gives 0 and above it the maximum. Larger |sf|
// take v = e^x 2^-sf in double per element: the maximum when v reaches it, else the integer part of v + 0.5;
// where e^x or 2^-sf leaves the double range, x is first reduced by a multiple of ln 2 (Cody and Waite,
// three-part ln 2) so that v is formed without intermediate overflow.
#include "signal/elementwise.h"
#include "signal/math/scalar_math.h"
#include "signal/math/vector_math.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

constexpr int32_t kMax16 = 32767, kMax32 = 2147483647;

// Rows of the tables: [0] for x below the index range, [1 .. N] for the range, [N + 1] for x above it.
template <int N, int Sf>
struct ExpTables {
  int32_t row[2 * Sf + 1][N + 2];
  static constexpr int kLoNeg = -(N - 1) / 2;
};

template <int N, int Sf>
constexpr ExpTables<N, Sf> makeExpTables(int32_t max) {
  ExpTables<N, Sf> t{};
  for (int sf = -Sf; sf <= Sf; ++sf) {
    int32_t* r = t.row[sf + Sf];
    const int lo = sf >= 0 ? 0 : ExpTables<N, Sf>::kLoNeg;
    long double scale = 1.0L;
    for (int i = 0; i < (sf >= 0 ? sf : -sf); ++i) scale = sf >= 0 ? scale * 0.5L : scale * 2.0L;
    r[0] = 0;
    for (int i = 0; i < N; ++i) {
      const long double v = __builtin_floorl(__builtin_expl(static_cast<long double>(lo + i)) * scale + 0.5L);
      r[i + 1] = v >= static_cast<long double>(max) ? max : static_cast<int32_t>(v);
    }
    r[N + 1] = max;
  }
  return t;
}

constexpr ExpTables<25, 16> kExp16 = makeExpTables<25, 16>(kMax16);
constexpr ExpTables<45, 31> kExp32 = makeExpTables<45, 31>(kMax32);

template <int N, int Sf, class T>
inline void tableRow(const ExpTables<N, Sf>& t, const T* src, T* dst, int32_t len, int32_t sf) {
  const int32_t* r = t.row[sf + Sf];
  const int32_t lo = sf >= 0 ? 0 : ExpTables<N, Sf>::kLoNeg;
  for (int32_t i = 0; i < len; ++i) {
    int32_t k = static_cast<int32_t>(src[i]) > lo + N ? N + 1 : static_cast<int32_t>(src[i]) - lo + 1;
    k = k < 0 ? 0 : k;
    dst[i] = static_cast<T>(r[k]);
  }
}

// 2^n for -1022 <= n <= 1023.
inline double pow2(int64_t n) { return doubleOf(static_cast<uint64_t>(n + 1023) << 52); }

// e^x 2^-sf in double; 0 or +inf where the value is far below 0.5 or far above 2^31.
inline double expScaled(int64_t x, int64_t sf) {
  if (x >= -708 && x <= 708 && sf >= -1000 && sf <= 1000) return wyqsExpOne(static_cast<double>(x)) * pow2(-sf);
  const double t = static_cast<double>(x) - static_cast<double>(sf) * 0.6931471805599453;
  if (t < -4.0) return 0.0;
  if (t > 40.0) return __builtin_inf();
  // x = m ln 2 + r with |r| <= ln 2 / 2 (up to rounding): m H is exact (H has 15 significant bits and
  // |m| < 2^32) and so is x - m H (a multiple of 2^-15 below 2^13); m M is exact (M has 21 bits).
  const double xd = static_cast<double>(x);
  const double m = __builtin_floor(xd * 1.4426950408889634 + 0.5);
  const double r = ((xd - m * 0x1.62e4p-1) - m * 0x1.7f7d1p-20) - m * 0x1.9ef35793c7673p-41;
  return wyqsExpOne(r) * pow2(static_cast<int64_t>(m) - sf);
}

template <class T>
inline void computedRow(const T* src, T* dst, int32_t len, int32_t sf, int32_t max) {
  for (int32_t i = 0; i < len; ++i) {
    const double v = expScaled(src[i], sf);
    dst[i] = static_cast<T>(v >= static_cast<double>(max) ? max : static_cast<int32_t>(v + 0.5));
  }
}

template <class T, class Kernel>
inline StatusCode expForm(const T* src, T* dst, int32_t len, int32_t sf, Kernel kernel) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  kernel(src, dst, len, sf);
  return StatusOk;
}

}  // namespace

void ownsExp_16s(const Wyq16s* src, Wyq16s* dst, int32_t len, int32_t sf) {
  if (sf >= -16 && sf <= 16) tableRow(kExp16, src, dst, len, sf);
  else computedRow(src, dst, len, sf, kMax16);
}
void ownsExp_32s(const Wyq32s* src, Wyq32s* dst, int32_t len, int32_t sf) {
  if (sf >= -31 && sf <= 31) tableRow(kExp32, src, dst, len, sf);
  else computedRow(src, dst, len, sf, kMax32);
}

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_EXP_INT(t, T)                                                                          \
  extern "C" StatusCode WYQ_FN(wyqsExp_##t##_Sfs)(const T* src, T* dst, int32_t len, int32_t scaleFactor) { \
    return expForm(src, dst, len, scaleFactor, ownsExp_##t);                                       \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsExp_##t##_Sfs);                                                          \
  extern "C" StatusCode WYQ_FN(wyqsExp_##t##_ISfs)(T* srcDst, int32_t len, int32_t scaleFactor) {  \
    return expForm(static_cast<const T*>(srcDst), srcDst, len, scaleFactor, ownsExp_##t);          \
  }                                                                                                \
  WYQ_CHECK_SIGNATURE(wyqsExp_##t##_ISfs);

WYQ_EXP_INT(16s, Wyq16s)
WYQ_EXP_INT(32s, Wyq32s)
