// Sample standard deviations (divisor n - 1) by the one-pass formula V = (n Q - S S) / (n (n - 1)) over the
// sum S and the sum of squares Q, alone or with the mean S / n. Groupings follow the element index only.
#include <stddef.h>

#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"
#include "simd/simd.h"

WYQ_NS_BEGIN

namespace {

// The x87 square root and round-to-integer, under the caller's x87 precision and rounding settings.
inline long double sqrtExt(long double v) {
  __asm__("fsqrt" : "+t"(v));
  return v;
}
inline long double roundExt(long double v) {
  __asm__("frndint" : "+t"(v));
  return v;
}

// V in extended precision, in the documented order; its square root, or 0 when V rounded to double has
// its sign bit set (cancellation, or the negative invalid result an infinite element produces).
long double deviationExt(long double s, long double q, int32_t len) {
  const long double n = len;
  const long double ss = s * s, nq = q * n, nn = n * (n - 1);
  const long double v = (nq - ss) / nn;
  return __builtin_signbit(static_cast<double>(v)) ? 0.0L : sqrtExt(v);
}

struct Sums {
  long double s = 0, q = 0;
};

// Accurate: elements 0 and 2 of each group of four to one partial sum, 1 and 3 to another (squares, exact
// in extended precision, likewise); the remaining elements to the totals in order.
Sums accurate32f(const float* x, size_t n) {
  long double s0 = 0, s1 = 0, q0 = 0, q1 = 0;
  const size_t whole = n / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) {
    const long double a = x[i], b = x[i + 1], c = x[i + 2], d = x[i + 3];
    s0 += a;
    s0 += c;
    s1 += b;
    s1 += d;
    q0 += a * a;
    q0 += c * c;
    q1 += b * b;
    q1 += d * d;
  }
  Sums t{s0 + s1, q0 + q1};
  for (size_t i = whole; i < n; ++i) {
    const long double a = x[i];
    t.s += a;
    t.q += a * a;
  }
  return t;
}

// Fast: blocks of 1024 in four float sum lanes and four float square lanes; per sixteen elements the four
// groups of four go to the sum lanes one after another and their squares as (g0^2 + g1^2), then
// (g2^2 + g3^2); the last block ends with groups of four, a pair and a single element. Each block folds to
// (lane1 + lane3) + (lane0 + lane2) in float and is added to the extended totals.
Sums fast32f(const float* x, size_t n) {
  Sums t;
  if (n <= 8) {
    for (size_t i = 0; i < n; ++i) {
      const long double a = x[i];
      t.s += a;
      t.q += a * a;
    }
    return t;
  }
  for (size_t start = 0; start < n; start += 1024) {
    const size_t m = n - start < 1024 ? n - start : 1024;
    const float* p = x + start;
    float l[4] = {}, q[4] = {};
    size_t i = 0;
    for (; i + 16 <= m; i += 16) {
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k) l[k] += p[i + 4 * g + k];
      for (int h = 0; h < 2; ++h)
        for (int k = 0; k < 4; ++k) {
          const float a = p[i + 8 * h + k], b = p[i + 8 * h + 4 + k];
          q[k] += a * a + b * b;
        }
    }
    for (; i + 4 <= m; i += 4)
      for (int k = 0; k < 4; ++k) {
        l[k] += p[i + k];
        q[k] += p[i + k] * p[i + k];
      }
    // A pair into lanes 0 and 1, then a single element into lane 0.
    if (m - i >= 2) {
      for (int k = 0; k < 2; ++k) {
        l[k] += p[i + k];
        q[k] += p[i + k] * p[i + k];
      }
      i += 2;
    }
    if (i < m) {
      l[0] += p[i];
      q[0] += p[i] * p[i];
    }
    t.s += (l[1] + l[3]) + (l[0] + l[2]);
    t.q += (q[1] + q[3]) + (q[0] + q[2]);
  }
  return t;
}

// Double: sum lanes A (elements 0, 1, 4, 5 of each group of eight) and B (2, 3, 6, 7); square lanes QA
// (x0^2 + x2^2, x1^2 + x3^2) and QB (x4^2 + x6^2, x5^2 + x7^2). Tail: a group of four (first pair to A and
// QA, second to B and QB), a pair to A and QA, a single element to lane 0 of A and QA.
void sums64f(const double* x, size_t n, double& s, double& q) {
  double a[2] = {}, b[2] = {}, qa[2] = {}, qb[2] = {};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 2; ++k) {
      a[k] += x[i + k];
      b[k] += x[i + 2 + k];
      a[k] += x[i + 4 + k];
      b[k] += x[i + 6 + k];
      qa[k] += x[i + k] * x[i + k] + x[i + 2 + k] * x[i + 2 + k];
      qb[k] += x[i + 4 + k] * x[i + 4 + k] + x[i + 6 + k] * x[i + 6 + k];
    }
  }
  if (n - i >= 4) {
    for (int k = 0; k < 2; ++k) {
      a[k] += x[i + k];
      b[k] += x[i + 2 + k];
      qa[k] += x[i + k] * x[i + k];
      qb[k] += x[i + 2 + k] * x[i + 2 + k];
    }
    i += 4;
  }
  if (n - i >= 2) {
    for (int k = 0; k < 2; ++k) {
      a[k] += x[i + k];
      qa[k] += x[i + k] * x[i + k];
    }
    i += 2;
  }
  if (i < n) {
    a[0] += x[i];
    qa[0] += x[i] * x[i];
  }
  s = (a[0] + b[0]) + (a[1] + b[1]);
  q = (qa[0] + qb[0]) + (qa[1] + qb[1]);
}

double deviation64f(double s, double q, int32_t len) {
  const double n = len;
  const double ss = s * s, nq = q * n;
  double num = nq - ss;
  if (!(num >= 0)) num = 0;  // negative from cancellation, or NaN from an infinite element
  return simd::sqrtOf(num / (n * (n - 1)));
}

// Exact int16 sums; |S| < 2^47 and Q < 2^61 for any int32 length.
void sums16s(const Wyq16s* x, size_t n, int64_t& s, int64_t& q) {
  s = q = 0;
  for (size_t start = 0; start < n; start += 65536) {
    const size_t end = n - start < 65536 ? n : start + 65536;
    int32_t bs = 0;
    int64_t bq = 0;
    for (size_t i = start; i < end; ++i) {
      bs += x[i];
      bq += static_cast<int32_t>(x[i]) * x[i];
    }
    s += bs;
    q += bq;
  }
}

// Scaled by 2^-sf (|sf| beyond 100 changes no result: a deviation below 2^16 then rounds to 0, a non-zero
// one of at least 2^-31 saturates).
inline long double scaleExt(long double v, int32_t sf) {
  return v * static_cast<long double>(scaleByPow2(1.0, sf > 100 ? 100 : sf < -100 ? -100 : sf));
}

int32_t deviation16s(int64_t s, int64_t q, int32_t len, int32_t sf) {
  const long double d = scaleExt(deviationExt(static_cast<long double>(s), static_cast<long double>(q), len), sf);
  return d >= 2147483647.0L ? 2147483647 : static_cast<int32_t>(roundExt(d));
}

int32_t mean16s(int64_t s, int32_t len, int32_t sf) {
  long double m = scaleExt(static_cast<long double>(s) / static_cast<long double>(len), sf);
  m = m < -2147483648.0L ? -2147483648.0L : m > 2147483647.0L ? 2147483647.0L : m;
  return static_cast<int32_t>(roundExt(m));
}

inline Wyq16s saturate16(int32_t v) {
  return static_cast<Wyq16s>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

namespace {

// The 16-bit entries: int32 results, or int16 ones saturated; the mean (when asked for) is stored first.
template <class D>
StatusCode stdDev16s(const Wyq16s* src, int32_t len, D* mean, D* stdDev, int32_t sf, bool withMean) {
  if (withMean && !mean) return ErrNullPointer;
  if (StatusCode st = checkedOne(src, len, stdDev, 2)) return st;
  int64_t s, q;
  sums16s(src, static_cast<size_t>(len), s, q);
  auto store = [](int32_t v) { return sizeof(D) == 2 ? static_cast<D>(saturate16(v)) : static_cast<D>(v); };
  if (withMean) *mean = store(mean16s(s, len, sf));
  *stdDev = store(deviation16s(s, q, len, sf));
  return StatusOk;
}

}  // namespace

extern "C" StatusCode WYQ_FN(wyqsStdDev_16s32s_Sfs)(const Wyq16s* src, int32_t len, Wyq32s* stdDev,
                                                    int32_t scaleFactor) {
  return stdDev16s<Wyq32s>(src, len, nullptr, stdDev, scaleFactor, false);
}
WYQ_CHECK_SIGNATURE(wyqsStdDev_16s32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsStdDev_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* stdDev, int32_t scaleFactor) {
  return stdDev16s<Wyq16s>(src, len, nullptr, stdDev, scaleFactor, false);
}
WYQ_CHECK_SIGNATURE(wyqsStdDev_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsMeanStdDev_16s32s_Sfs)(const Wyq16s* src, int32_t len, Wyq32s* mean, Wyq32s* stdDev,
                                                        int32_t scaleFactor) {
  return stdDev16s<Wyq32s>(src, len, mean, stdDev, scaleFactor, true);
}
WYQ_CHECK_SIGNATURE(wyqsMeanStdDev_16s32s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsMeanStdDev_16s_Sfs)(const Wyq16s* src, int32_t len, Wyq16s* mean, Wyq16s* stdDev,
                                                     int32_t scaleFactor) {
  return stdDev16s<Wyq16s>(src, len, mean, stdDev, scaleFactor, true);
}
WYQ_CHECK_SIGNATURE(wyqsMeanStdDev_16s_Sfs);

extern "C" StatusCode WYQ_FN(wyqsStdDev_32f)(const Wyq32f* src, int32_t len, Wyq32f* stdDev, AlgHint hint) {
  if (StatusCode st = checkedOne(src, len, stdDev, 2)) return st;
  const size_t n = static_cast<size_t>(len);
  const Sums t = hint == HintFast ? fast32f(src, n) : accurate32f(src, n);
  *stdDev = static_cast<Wyq32f>(deviationExt(t.s, t.q, len));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsStdDev_32f);

// The hint is accepted and has no effect: the mean and deviation always come from the accurate sums.
extern "C" StatusCode WYQ_FN(wyqsMeanStdDev_32f)(const Wyq32f* src, int32_t len, Wyq32f* mean, Wyq32f* stdDev,
                                                 AlgHint) {
  if (!mean) return ErrNullPointer;
  if (StatusCode st = checkedOne(src, len, stdDev, 2)) return st;
  const Sums t = accurate32f(src, static_cast<size_t>(len));
  *stdDev = static_cast<Wyq32f>(deviationExt(t.s, t.q, len));
  *mean = static_cast<Wyq32f>(t.s / static_cast<long double>(len));
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMeanStdDev_32f);

extern "C" StatusCode WYQ_FN(wyqsStdDev_64f)(const Wyq64f* src, int32_t len, Wyq64f* stdDev) {
  if (StatusCode st = checkedOne(src, len, stdDev, 2)) return st;
  double s, q;
  sums64f(src, static_cast<size_t>(len), s, q);
  *stdDev = deviation64f(s, q, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsStdDev_64f);

extern "C" StatusCode WYQ_FN(wyqsMeanStdDev_64f)(const Wyq64f* src, int32_t len, Wyq64f* mean, Wyq64f* stdDev) {
  if (!mean) return ErrNullPointer;
  if (StatusCode st = checkedOne(src, len, stdDev, 2)) return st;
  double s, q;
  sums64f(src, static_cast<size_t>(len), s, q);
  *stdDev = deviation64f(s, q, len);
  *mean = s / static_cast<double>(len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsMeanStdDev_64f);
