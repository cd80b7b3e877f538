// Sums of natural logarithms, computed as the logarithm of the product: per block of at most 512
// elements the significands are multiplied in floating lanes and the exponents added, and one logarithm
// is taken per block. The first zero, negative or NaN element in array order decides the result.
//
// Subnormal elements are normalised exactly and +inf makes the sum +inf (status 0), so every positive
// element counts by its true value; a signalling NaN is treated as a NaN.
#include <stddef.h>

#include "signal/math/scalar_math.h"
#include "signal/stats/checks.h"
#include "signal/stats/sum_kernels.h"

WYQ_NS_BEGIN

namespace {

enum Special : int { kNone = 0, kZero = 2, kNegative = 4, kNaN = 8 };
constexpr size_t kBlock = 512;  // keeps every lane's product of significands inside its range

// ln(f * 2^k) = ln f + k ln 2 for a block product P = f * 2^k (f in [1, 2)) and the exponent total E; ln 2
// in two parts so that the large term (E + k) * ln2Hi is exact.
double blockLog(double p, int64_t e) {
  uint64_t bits;
  __builtin_memcpy(&bits, &p, 8);
  const int64_t k = static_cast<int64_t>(bits >> 52) - 1023;
  bits = (bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
  double f;
  __builtin_memcpy(&f, &bits, 8);
  const double t = static_cast<double>(e + k);
  const double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;
  return t * kLn2Hi + (wyqsLogOne(f) + t * kLn2Lo);
}

// A float's class and, for a positive finite one, its significand m in [0.5, 1) and exponent e
// (x = m * 2^e), subnormals normalised exactly.
struct SplitF {
  int special;
  bool inf;
  float m;
  int e;
};
inline SplitF splitFloat(float x) {
  uint32_t b;
  __builtin_memcpy(&b, &x, 4);
  if (b == 0) return {kZero, false, 0, 0};
  if (b >> 31) return {kNegative, false, 0, 0};
  if (b >= 0x7F800000u) return b == 0x7F800000u ? SplitF{kNone, true, 1, 0} : SplitF{kNaN, false, 0, 0};
  int bias = 0;
  if (b < 0x00800000u) {  // subnormal: scaled exactly into the normal range
    const float y = x * 0x1p64f;
    __builtin_memcpy(&b, &y, 4);
    bias = 64;
  }
  const uint32_t mb = (b & 0x807FFFFFu) | 0x3F000000u;
  float m;
  __builtin_memcpy(&m, &mb, 4);
  return {kNone, false, m, static_cast<int>(b >> 23) - 126 - bias};
}

struct SplitD {
  int special;
  bool inf;
  double m;
  int e;
};
// m in [1, 2) for doubles.
inline SplitD splitDouble(double x) {
  uint64_t b;
  __builtin_memcpy(&b, &x, 8);
  if (b == 0) return {kZero, false, 0, 0};
  if (b >> 63) return {kNegative, false, 0, 0};
  if (b >= 0x7FF0000000000000ull)
    return b == 0x7FF0000000000000ull ? SplitD{kNone, true, 1, 0} : SplitD{kNaN, false, 0, 0};
  int bias = 0;
  if (b < 0x0010000000000000ull) {
    const double y = x * 0x1p128;
    __builtin_memcpy(&b, &y, 8);
    bias = 128;
  }
  const uint64_t mb = (b & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull;
  double m;
  __builtin_memcpy(&m, &mb, 8);
  return {kNone, false, m, static_cast<int>(b >> 52) - 1023 - bias};
}

// Block kernels: 0 and *out the block's sum of logarithms, or the code of the first special element.
// Groups (of eight floats, four doubles, sixteen int16) keep the documented lane products; elements after
// the last whole group go one by one into lane 0.

int ownsSumLn_32f(const Wyq32f* src, double* out, int32_t len, bool inf32f64f) {
  const size_t n = static_cast<size_t>(len), whole = n >= 8 ? n / 8 * 8 : 0;
  double lane[2] = {1.0, 1.0};
  int64_t e = 0;
  bool inf = false;
  for (size_t g = 0; g < whole; g += 8) {
    SplitF s[8];
    for (int j = 0; j < 8; ++j) {
      s[j] = splitFloat(src[g + j]);
      if (s[j].special) return s[j].special;
      inf |= s[j].inf;
      e += s[j].e;
    }
    if (!inf32f64f) {  // pairwise float products of elements j and j + 4, then two double lanes
      float p[4];
      for (int j = 0; j < 4; ++j) p[j] = s[j].m * s[j + 4].m;
      lane[0] = (lane[0] * double{p[0]}) * double{p[2]};
      lane[1] = (lane[1] * double{p[1]}) * double{p[3]};
    } else {  // every significand in double: (0 * 2) * (4 * 6) and (1 * 3) * (5 * 7)
      for (int k = 0; k < 2; ++k)
        lane[k] *= (double{s[k].m} * double{s[k + 2].m}) * (double{s[k + 4].m} * double{s[k + 6].m});
    }
  }
  for (size_t i = whole; i < n; ++i) {
    const SplitF s = splitFloat(src[i]);
    if (s.special) return s.special;
    inf |= s.inf;
    e += s.e;
    lane[0] *= double{s.m};
  }
  *out = inf ? __builtin_inf() : blockLog(lane[0] * lane[1], e);
  return kNone;
}

int ownsSumLn_64f(const Wyq64f* src, double* out, int32_t len) {
  const size_t n = static_cast<size_t>(len), whole = n >= 4 ? n / 4 * 4 : 0;
  double lane[2] = {1.0, 1.0};
  int64_t e = 0;
  bool inf = false;
  for (size_t i = 0; i < n; ++i) {
    const SplitD s = splitDouble(src[i]);
    if (s.special) return s.special;
    inf |= s.inf;
    e += s.e;
    if (i >= whole) lane[0] *= s.m;
  }
  for (size_t g = 0; g < whole; g += 4)  // elements 0 and 2 to lane 0, 1 and 3 to lane 1
    for (int k = 0; k < 2; ++k) lane[k] *= splitDouble(src[g + k]).m * splitDouble(src[g + k + 2]).m;
  *out = inf ? __builtin_inf() : blockLog(lane[0] * lane[1], e);
  return kNone;
}

// int16: in each group of sixteen, exact products of elements j and j + 8 converted to float; lane k
// multiplies the float product of pairs 2k and 2k + 1, split into significand and exponent; single
// elements are split and multiplied into the four lanes in turn; the lanes widened and multiplied.
int ownsSumLn_16s32f(const Wyq16s* src, double* out, int32_t len) {
  const size_t n = static_cast<size_t>(len), whole = n >= 16 ? n / 16 * 16 : 0;
  for (size_t i = 0; i < n; ++i)
    if (src[i] < 1) return src[i] == 0 ? kZero : kNegative;
  float lane[4] = {1, 1, 1, 1};
  int64_t e = 0;
  for (size_t g = 0; g < whole; g += 16) {
    float p[8];
    for (int j = 0; j < 8; ++j) p[j] = static_cast<float>(int32_t{src[g + j]} * src[g + j + 8]);
    for (int k = 0; k < 4; ++k) {
      const SplitF s = splitFloat(p[2 * k] * p[2 * k + 1]);
      lane[k] *= s.m;
      e += s.e;
    }
  }
  for (size_t i = whole, k = 0; i < n; ++i, k = (k + 1) & 3) {
    const SplitF s = splitFloat(static_cast<float>(src[i]));
    lane[k] *= s.m;
    e += s.e;
  }
  *out = blockLog(((double{lane[0]} * double{lane[1]}) * double{lane[2]}) * double{lane[3]}, e);
  return kNone;
}

// The driver: blocks of 512 added into a double total in order; the first special element ends the
// computation with +inf (zero), the NaN with the sign bit set (negative) or the positive NaN (NaN).
template <class Kernel>
StatusCode sumLn(Kernel kernel, int32_t len, double* total) {
  double sum = 0.0;
  for (int64_t start = 0; start < len; start += kBlock) {
    const int32_t m = static_cast<int32_t>(len - start < static_cast<int64_t>(kBlock) ? len - start : kBlock);
    double block = 0;
    switch (kernel(static_cast<size_t>(start), &block, m)) {
      case kZero: *total = __builtin_inf(); return WarnLogZero;
      case kNegative: *total = -__builtin_nan(""); return WarnLogNegative;
      case kNaN: *total = __builtin_nan(""); return StatusOk;
      default: sum += block;
    }
  }
  *total = sum;
  return StatusOk;
}


}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsSumLn_32f)(const Wyq32f* src, int32_t len, Wyq32f* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  double total;
  const StatusCode st = sumLn([src](size_t at, double* out, int32_t m) { return ownsSumLn_32f(src + at, out, m, false); },
                              len, &total);
  *sum = static_cast<Wyq32f>(total);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsSumLn_32f);

extern "C" StatusCode WYQ_FN(wyqsSumLn_32f64f)(const Wyq32f* src, int32_t len, Wyq64f* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  return sumLn([src](size_t at, double* out, int32_t m) { return ownsSumLn_32f(src + at, out, m, true); }, len, sum);
}
WYQ_CHECK_SIGNATURE(wyqsSumLn_32f64f);

extern "C" StatusCode WYQ_FN(wyqsSumLn_64f)(const Wyq64f* src, int32_t len, Wyq64f* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  return sumLn([src](size_t at, double* out, int32_t m) { return ownsSumLn_64f(src + at, out, m); }, len, sum);
}
WYQ_CHECK_SIGNATURE(wyqsSumLn_64f);

extern "C" StatusCode WYQ_FN(wyqsSumLn_16s32f)(const Wyq16s* src, int32_t len, Wyq32f* sum) {
  if (StatusCode st = checkedOne(src, len, sum)) return st;
  double total;
  const StatusCode st = sumLn([src](size_t at, double* out, int32_t m) { return ownsSumLn_16s32f(src + at, out, m); },
                              len, &total);
  *sum = static_cast<Wyq32f>(total);
  return st;
}
WYQ_CHECK_SIGNATURE(wyqsSumLn_16s32f);
