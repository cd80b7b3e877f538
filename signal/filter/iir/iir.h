// IIR filters with double-precision coefficients: the state record, its layouts, and the sample
// conversions every filtering path shares.
//
// The record starts at the caller's block rounded up to 32 bytes. Its header is a list of words, pointers
// at the machine's width (so on ia32 every field is one 32-bit word, in the order below); the tables follow
// in the order of their layout, each starting on a 16-byte boundary because every area size is a multiple
// of 16. Real tables hold the coefficients divided by a0: pNormTaps b'0..b'N a'1..a'N (a cascade b'0 b'1 b'2
// a'1 a'2 per section), pTapsRep each b'm twice, pLookAhead the rows F[j][0..3] (the weight of y[t-1-j] in
// y[t..t+3] when the feed-forward sums there are zero) and then T, pOneStep per section b'0 b'0 b'1 b'2 c1
// c2 with cm = -a'm. Complex tables hold every value in the four-double form re, im, im, re; their look-ahead
// rows are four complex entries (16 doubles), of which the filters read the first two (alpha, beta).
//
// Delay line (transposed direct form II): after y[t], d_i = sum over m = i+1..N of b'm x[t+1+i-m] -
// a'm y[t+1+i-m]; d_N stays 0 so that the update of d_(N-1) may read it. A cascade keeps d0 d1 per section.
#ifndef WYQ_SIGNAL_FILTER_IIR_IIR_H
#define WYQ_SIGNAL_FILTER_IIR_IIR_H

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

// The header of every double-coefficient state. Words 10 to 13 of a TagIIR_64f state belong to a wrapper
// that embeds it (the forward-backward filter keeps its ready flag in word 10 and its buffers in 11 to 13);
// nothing here reads them after the initialisation.
struct IirState {
  int32_t tag;
  double* pNormTaps;
  double* pDelay;
  int32_t dlyLen;
  double* pTapsRep;
  double* pLookAhead;
  int32_t numBq;
  double* pOneStep;
  double* pWork1;
  double* pWork2;
  int32_t flag;        // word 10: 0 after every initialisation here
  double* pDelayDF1;   // word 11: the direct-form-I history
  uintptr_t word12, word13;  // cleared by the 64fc reset
  uintptr_t word14, word15;  // cleared by the 64f reset
};

WYQ_NS_BEGIN
namespace iir {

// Status codes of the inversion helper, which no exported function returns.
constexpr StatusCode kErrMatrixStride = -182;
constexpr StatusCode kErrSingularMatrix = -195;

constexpr int32_t kBlock = 1024;

// ---- layouts ------------------------------------------------------------------------------------------

enum class Layout { kReal, kComplex, kRealBq, kComplexBq, kDf1 };

constexpr int64_t round16(int64_t x) { return (x + 15) & ~static_cast<int64_t>(15); }

// Header zones: room for the header words at any pointer width (the direct-form-I kind keeps only words
// 0..11, 48 bytes on ia32).
constexpr int64_t kHeaderReal = 832;
constexpr int64_t kHeaderComplex = 1600;
constexpr int64_t kHeaderDf1 = round16(static_cast<int64_t>(offsetof(IirState, word12)));

// The layout of each tag and whether it reserves the second work area (every kind but the four pure ones).
struct Kind {
  int32_t tag;
  Layout layout;
  bool twoWork;
};

inline bool pureTag(int32_t tag) {
  return tag == TagIIR_64f || tag == TagIIRBiQuad_64f || tag == TagIIR_64fc || tag == TagIIRBiQuad_64fc;
}

// State bytes for a count (order or sections) of at least 1, in 64 bits; the wide-table sizes are those
// of the AVX2 build, which reserves room for further tables of orders 1..8.
int64_t stateBytes(Layout layout, int64_t count, int32_t tag);

// Builds the state in pBuf; count >= 1 and its size fits. ErrDivByZeroConst for a zero a0 (or a
// cascade's b0); the header and the delay line are written then.
StatusCode initState(Layout layout, int32_t tag, IirState** ppState, const double* taps, int32_t count,
                     const void* dly, Wyq8u* pBuf);

// ---- numbers ------------------------------------------------------------------------------------------

struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return Cx{a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return Cx{a.re - b.re, a.im - b.im}; }
// The complex product: four products rounded to double, then the difference and the sum. Each product
// is kept apart (simd::unfused): the vectoriser would otherwise fuse them into alternating sums in the
// AVX2 build even under -ffp-contract=off.
inline double mulu(double a, double b) { return simd::unfused(a * b); }
inline Cx operator*(Cx c, Cx u) {
  return Cx{mulu(c.re, u.re) - mulu(c.im, u.im), mulu(c.im, u.re) + mulu(c.re, u.im)};
}

// Reading a coefficient from its table: a real value, or the first two doubles of a four-double entry.
template <class V>
inline V coefAt(const double* p);
template <>
inline double coefAt<double>(const double* p) {
  return *p;
}
template <>
inline Cx coefAt<Cx>(const double* p) {
  return Cx{p[0], p[1]};
}

// Doubles per value of the normalised list (pNormTaps): 1 real, 2 complex.
template <class V>
constexpr int kNorm = sizeof(V) / sizeof(double);

// ---- sample conversions -------------------------------------------------------------------------------

// y * 2^-sf. 2^-sf is one exact multiplier for -1022 <= sf <= 1022; outside, the value is scaled in steps
// of at most 2^1000 until the factor is used up or the value is 0 or infinite, which is y * 2^-sf rounded
// once for every result that is not tiny: zeros for large positive sf, infinities (and so saturation) of
// non-zero values for large negative sf.
struct Scale {
  double m;
  int64_t k;  // -sf
  bool one;

  explicit Scale(int32_t sf) : m(0), k(-static_cast<int64_t>(sf)), one(sf >= -1022 && sf <= 1022) {
    if (one) m = pow2(static_cast<int32_t>(k));
  }
  static double pow2(int32_t e) {  // -1022 <= e <= 1023
    const uint64_t bits = static_cast<uint64_t>(1023 + e) << 52;
    double d;
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
  }
  // On the bits, so that an infinity raises no flag.
  static bool finite(double v) {
    uint64_t bits;
    __builtin_memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7FF0000000000000ull) != 0x7FF0000000000000ull;
  }
  double operator()(double v) const {
    if (one) return v * m;
    int64_t k2 = k;
    while (k2 != 0 && v != 0 && finite(v)) {
      const int32_t s = static_cast<int32_t>(k2 > 1000 ? 1000 : (k2 < -1000 ? -1000 : k2));
      v *= pow2(s);
      k2 -= s;
    }
    return v;
  }
};

// Rounding in the caller's mode (MXCSR) of a value already within the int32 range.
inline int32_t roundInRange(double v) { return _mm_cvtsd_si32(_mm_set_sd(v)); }

// Saturating conversions of the arbitrary-order and mixed-precision paths: the upper limit is taken first,
// so a NaN gives it.
inline int32_t clampRound(double v, double lo, double hi) {
  if (!(v <= hi)) v = hi;
  if (v < lo) v = lo;
  return roundInRange(v);
}

// The output conversion of a sample type from the double result.
template <class T>
struct Out;
template <>
struct Out<double> {
  static constexpr bool kScaled = false;
  static double put(double y, const Scale&) { return y; }
};
template <>
struct Out<float> {
  static constexpr bool kScaled = false;
  static float put(double y, const Scale&) { return static_cast<float>(y); }
};
template <>
struct Out<Wyq32s> {
  static constexpr bool kScaled = true;
  static Wyq32s put(double y, const Scale& s) { return clampRound(s(y), -2147483648.0, 2147483647.0); }
};
template <>
struct Out<Wyq16s> {
  static constexpr bool kScaled = true;
  static Wyq16s put(double y, const Scale& s) {
    return static_cast<Wyq16s>(clampRound(s(y), -32768.0, 32767.0));
  }
};

// The 32s section conversion of the cascades: a value beyond the range saturates by its sign, a NaN by
// its sign bit; no comparison here is an ordered one on a NaN, so no invalid-operation flag is raised.
inline Wyq32s sectionRound(double v) {
  if (v != v) return __builtin_signbit(v) ? INT32_MIN : INT32_MAX;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return roundInRange(v);
}

// Sample types: the element, its value in double arithmetic, its result.
template <class T>
struct Sample {
  using V = double;
  static double in(T x) { return static_cast<double>(x); }
  static T out(double y, const Scale& s) { return Out<T>::put(y, s); }
};
template <class T, class P>
struct CplxSample {
  using V = Cx;
  static Cx in(T x) { return Cx{static_cast<double>(x.re), static_cast<double>(x.im)}; }
  static T out(Cx y, const Scale& s) {
    T r;
    r.re = Out<P>::put(y.re, s);
    r.im = Out<P>::put(y.im, s);
    return r;
  }
};
template <>
struct Sample<Wyq64fc> : CplxSample<Wyq64fc, double> {};
template <>
struct Sample<Wyq32fc> : CplxSample<Wyq32fc, float> {};
template <>
struct Sample<Wyq32sc> : CplxSample<Wyq32sc, Wyq32s> {};
template <>
struct Sample<Wyq16sc> : CplxSample<Wyq16sc, Wyq16s> {};

// ---- filtering ----------------------------------------------------------------------------------------

// The arbitrary-order and cascade filters of every sample type but the 32s cascades; checks done. With
// kTapsInner a double signal's feed-forward sums run with the taps as the inner loop (the same sums; where
// two NaNs meet, the product's survives, as in the forward-backward filter's loops before).
template <class T, bool kTapsInner = false>
void filterAr(const T* src, T* dst, int32_t len, IirState* st, int32_t sf);
template <class T>
void filterBq(const T* src, T* dst, int32_t len, IirState* st, int32_t sf);

// The 32s cascades, one channel; the state's tag is the kind's.
StatusCode bq32s(const Wyq32s* src, Wyq32s* dst, int32_t len, IirState* st, int32_t sf);
StatusCode bqDf132s(const Wyq32s* src, Wyq32s* dst, int32_t len, IirState* st, int32_t sf);

// ---- design helpers -----------------------------------------------------------------------------------

// All eigenvalues of the n x n row-major matrix a (destroyed). false when the iteration did not converge
// within its sweep bound; the eigenvalues found until then are written, the others are left.
bool ownEigenVal_64f(double* a, int32_t n, double* re, double* im);
// The inverse of an n x n matrix with byte strides; work holds n*n doubles.
StatusCode ownInvert_Matrx_64f(const double* src, int32_t srcRowStride, int32_t srcElemStride, double* work,
                        double* dst, int32_t dstRowStride, int32_t dstElemStride, int32_t n);

}  // namespace iir
WYQ_NS_END

#endif
