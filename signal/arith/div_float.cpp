// Floating division: two real or complex vectors, a vector by a real or complex constant, a constant by a
// real vector. Real quotients are the processor's IEEE quotients (signed zeros and infinities, subnormals
// and NaN propagation as IEEE gives them) on every element and path; only elements with a zero divisor
// where IEEE gives a NaN take the one fixed pattern of their function. Complex quotients are formed in a
// wider precision (double for 32fc, x87 extended for 64fc), where the squared magnitude of a finite
// non-zero divisor neither underflows nor overflows, and rounded once to the element type.
#include <string.h>

#include "frame/fpenv.h"
#include "signal/arith/arith_rows.h"
#include "signal/arith/div.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// Registers of the build's floating width, and their comparison masks seen as 32-bit lanes: GCC lowers
// the logic of 64-bit comparison results lane by lane where SSE4.1's 64-bit integer comparison is missing.
template <class T>
using FV = simd::Vec<T, simd::kFloatBytes>;
using FM = simd::Vec<int32_t, simd::kFloatBytes>;
template <class V>
inline FM maskOf(V m) {
  return simd::as<FM>(m);
}

template <class T>
struct VSrc {
  const T* p;
  FV<T> lanes(size_t i) const { return simd::load<FV<T>>(p + i); }
  T at(size_t i) const { return p[i]; }
};
template <class T>
struct CSrc {
  T c;
  FV<T> v;
  explicit CSrc(T x) : c(x), v(simd::splat<FV<T>>(x)) {}
  FV<T> lanes(size_t) const { return v; }
  T at(size_t) const { return c; }
};

// Zero-divisor rules: counted(d) marks the divisors the indicator reports; among them the elements whose
// IEEE quotient is a NaN (a zero or NaN dividend; for 64f also any NaN divisor) take kPattern, the others
// keep the IEEE infinity. Vector and scalar forms agree; the comparisons are quiet.
struct RuleNone {  // non-zero constant divisors
  static constexpr uint64_t kPattern = 0;
  template <class T>
  static bool counted(T) { return false; }
};
template <uint64_t P>
struct RuleZero {
  static constexpr uint64_t kPattern = P;
  template <class V>
  static FM countedLanes(V d) { return maskOf(d == 0); }
  template <class T>
  static bool counted(T d) { return d == 0; }
};
struct RuleZeroOrNan {
  static constexpr uint64_t kPattern = 0xFFF8000000000000ull;
  template <class V>
  static FM countedLanes(V d) { return maskOf(d == 0) | maskOf(d != d); }
  template <class T>
  static bool counted(T d) { return d == 0 || d != d; }
};

template <class T>
inline void storeBits(T* p, uint64_t b) {
  using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  const U u = static_cast<U>(b);
  memcpy(p, &u, sizeof u);
}

// dst[i] = num[i] / den[i] by the processor's division; returns the indicator. Blocks without a counted
// divisor store the quotients as they are. Stream: the elements before dst's first register-aligned one
// go element by element and the blocks' stores bypass the caches (a streamFence() after the run); every
// element's quotient is the same on either path.
template <class Rule, bool Stream = false, class T, class NS, class DS>
inline int32_t divideRow(const NS& ns, const DS& ds, T* dst, size_t len) {
  using V = FV<T>;
  using L = simd::Lanes<V>;
  constexpr size_t N = L::kN;
  const V pat = simd::as<V>(simd::splat<typename L::U>(static_cast<typename L::UT>(Rule::kPattern)));
  int32_t zero = 0;
  size_t i = 0;
  auto element = [&](size_t k) {
    const T n = ns.at(k), d = ds.at(k);
    const T q = n / d;
    if (Rule::counted(d)) {
      zero = 1;
      if (q != q) {
        storeBits(dst + k, Rule::kPattern);
        return;
      }
    }
    dst[k] = q;
  };
  if constexpr (Stream)
    for (const size_t head = simd::streamHead<sizeof(V)>(dst, sizeof(T), len); i < head; ++i) element(i);
  // k blocks from j: the quotients, then one test of all their divisors.
  auto blocks = [&](size_t j, auto kTag) {
    constexpr size_t K = decltype(kTag)::value;
    V q[K];
    for (size_t b = 0; b < K; ++b) q[b] = ns.lanes(j + b * N) / ds.lanes(j + b * N);
    if constexpr (!std::is_same_v<Rule, RuleNone>) {
      FM z[K], any{};
      for (size_t b = 0; b < K; ++b) any |= z[b] = Rule::countedLanes(ds.lanes(j + b * N));
      if (__builtin_expect(simd::signBits(simd::as<typename L::Mask>(any)) != 0, 0)) {
        zero = 1;
        for (size_t b = 0; b < K; ++b) q[b] = simd::select(z[b] & maskOf(q[b] != q[b]), pat, q[b]);
      }
    }
    for (size_t b = 0; b < K; ++b) {
      if constexpr (Stream) simd::streamStore(dst + j + b * N, q[b]);
      else simd::store(dst + j + b * N, q[b]);
    }
  };
  for (; i + 4 * N <= len; i += 4 * N) blocks(i, std::integral_constant<size_t, 4>{});
  for (; i + N <= len; i += N) blocks(i, std::integral_constant<size_t, 1>{});
  for (; i < len; ++i) element(i);
  return zero;
}

constexpr uint32_t kMxcsrInvalid = 0x0001;

// Complex quotients b / a = (b * conj(a)) / |a|^2 in the wide type W, rounded once to T. A divisor
// (0, 0) is counted and takes the pattern; a divisor with a NaN part takes it uncounted.
template <class T, class W>
inline int32_t complexRow(const T* a, const T* b, T* d, size_t len, uint64_t pattern) {
  int32_t zero = 0;
  for (size_t i = 0; i < len; ++i) {
    const W ar = a[2 * i], ai = a[2 * i + 1], br = b[2 * i], bi = b[2 * i + 1];
    const W den = ar * ar + ai * ai;
    if (den != den || (ar == 0 && ai == 0)) {
      zero |= den == den;
      storeBits(d + 2 * i, pattern);
      storeBits(d + 2 * i + 1, pattern);
      continue;
    }
    const W k = W(1) / den;
    // The FMA builds may fuse these sums; for 32fc that changes nothing, every product of two floats being
    // exact in double.
    d[2 * i] = static_cast<T>((br * ar + bi * ai) * k);
    d[2 * i + 1] = static_cast<T>((bi * ar - br * ai) * k);
  }
  return zero;
}

}  // namespace

int32_t ownwyqsDivRow_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) {
  return divideRow<RuleZero<0x7FBFFFFF>>(VSrc<Wyq32f>{s2}, VSrc<Wyq32f>{s1}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDivRowStream_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) {
  return divideRow<RuleZero<0x7FBFFFFF>, true>(VSrc<Wyq32f>{s2}, VSrc<Wyq32f>{s1}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDiv_32f(const Wyq32f* s1, const Wyq32f* s2, Wyq32f* d, int32_t len) {
  const DivRowsState<Wyq32f> state;
  return ownwyqsDivRow_32f(s1, s2, d, len);
}
int32_t ownwyqsDiv_64f(const Wyq64f* s1, const Wyq64f* s2, Wyq64f* d, int32_t len) {
  return divideRow<RuleZeroOrNan>(VSrc<Wyq64f>{s2}, VSrc<Wyq64f>{s1}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDivCRev_32f(const Wyq32f* s, Wyq32f val, Wyq32f* d, int32_t len) {
  return divideRow<RuleZero<0x7FC00000>>(CSrc<Wyq32f>(val), VSrc<Wyq32f>{s}, d, static_cast<size_t>(len));
}
int32_t ownwyqsDiv_32fc(const Wyq32fc* s1, const Wyq32fc* s2, Wyq32fc* d, int32_t len) {
  const uint32_t entry = fpenv::readMxcsr();
  const int32_t z = complexRow<Wyq32f, double>(reinterpret_cast<const Wyq32f*>(s1), reinterpret_cast<const Wyq32f*>(s2),
                                               reinterpret_cast<Wyq32f*>(d), static_cast<size_t>(len), 0x7FBFFFFF);
  if (z && !(entry & kMxcsrInvalid)) {
    const uint32_t now = fpenv::readMxcsr();
    if (now & kMxcsrInvalid) fpenv::loadMxcsr(now & ~kMxcsrInvalid);
  }
  return z;
}
int32_t ownwyqsDiv_64fc(const Wyq64fc* s1, const Wyq64fc* s2, Wyq64fc* d, int32_t len) {
  return complexRow<Wyq64f, long double>(reinterpret_cast<const Wyq64f*>(s1), reinterpret_cast<const Wyq64f*>(s2),
                                         reinterpret_cast<Wyq64f*>(d), static_cast<size_t>(len),
                                         0xFFF8000000000000ull);
}

namespace {

template <class T, class K>
inline StatusCode divVectors(const T* a, const T* b, T* d, int32_t len, K kernel) {
  if (!a || !b || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return kernel(a, b, d, len) ? WarnDivByZero : StatusOk;
}

// Real constants: +-0 is refused; 1 copies bit for bit (in place: writes nothing); any other value,
// subnormals, infinities and NaNs included, divides.
template <class T>
inline StatusCode divRealConst(const T* s, T v, T* d, int32_t len) {
  if (!s || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (v == T(0)) return ErrDivByZeroConst;
  const size_t n = static_cast<size_t>(len);
  if (v == T(1)) return copyOf(s, d, n);
  divideRow<RuleNone>(VSrc<T>{s}, CSrc<T>(v), d, n);
  return StatusOk;
}

// d[i] = s[i] (cr + i ci) for interleaved float parts, in double, each of the four products rounded on its
// own before the one subtraction or addition, then rounded to float. Left to itself, the FMA builds'
// vectoriser pairs the difference and the sum into one fused multiply-add-subtract, and where the two
// products nearly cancel that moves the float result by up to thousands of units in the last place; here
// the products stay apart, in registers of widened elements and in the tail alike. (The builds without
// FMA cannot fuse; the x87 extended products of 64fc neither.) d may equal s: each register is loaded
// before it is stored.
inline void unfusedConstRow(const float* s, double cr, double ci, float* d, size_t n) {
  using F = simd::Vec<float, simd::kFloatBytes>;
  using D = simd::Vec<double, simd::kFloatBytes>;
  constexpr size_t kPerReg = simd::Lanes<F>::kN / 2;  // complex elements a float register holds
  // (cr, ci) and (ci, cr) in every pair of lanes. The operands keep the order of the tail's, so that of
  // two NaN parts the same one propagates.
  D c1, c2;
  for (size_t k = 0; k < simd::Lanes<D>::kN; k += 2) c1[k] = c2[k + 1] = cr, c1[k + 1] = c2[k] = ci;
  auto quotients = [&](D z) {
    D p = simd::dupEven(z) * c1, q = simd::dupOdd(z) * c2;  // (x cr, x ci), (y ci, y cr)
    simd::unfused(p, q);
    return simd::addSub(p, q);
  };
  size_t i = 0;
  for (; i + kPerReg <= n; i += kPerReg) {
    D lo, hi;
    simd::widen(simd::load<F>(s + 2 * i), lo, hi);
    simd::store(d + 2 * i, simd::narrow(quotients(lo), quotients(hi)));
  }
  for (; i < n; ++i) {
    double xr = s[2 * i] * cr, yi = s[2 * i + 1] * ci, xi = s[2 * i] * ci, yr = s[2 * i + 1] * cr;
    simd::unfused(xr, yi, xi, yr);
    d[2 * i] = static_cast<float>(xr - yi);
    d[2 * i + 1] = static_cast<float>(xi + yr);
  }
}

// Complex constants: only (+-0, +-0) is refused. The reciprocal conj(v) / |v|^2 is formed once in W, where
// |v|^2 of a finite non-zero constant is a normal number, and each element is multiplied by it in W.
template <class T, class W>
inline StatusCode divComplexConst(const T* s, const T* v, T* d, int32_t len) {
  if (!s || !d) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (v[0] == 0 && v[1] == 0) return ErrDivByZeroConst;
  const W a = v[0], b = v[1], m = a * a + b * b;
  const W cr = a / m, ci = -b / m;
  if constexpr (simd::kHasFma && std::is_same_v<W, double>) {
    unfusedConstRow(s, cr, ci, d, static_cast<size_t>(len));
  } else {
    for (size_t i = 0, n = static_cast<size_t>(len); i < n; ++i) {
      const W x = s[2 * i], y = s[2 * i + 1];
      d[2 * i] = static_cast<T>(x * cr - y * ci);
      d[2 * i + 1] = static_cast<T>(x * ci + y * cr);
    }
  }
  return StatusOk;
}

}  // namespace

WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_DIV_FLOAT(name, T, kernel)                                                                 \
  extern "C" StatusCode WYQ_FN(name)(const T* src1, const T* src2, T* dst, int32_t len) {             \
    return divVectors(src1, src2, dst, len, kernel);                                                   \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name);                                                                           \
  extern "C" StatusCode WYQ_FN(name##_I)(const T* src, T* srcDst, int32_t len) {                      \
    if (!src || !srcDst) return ErrNullPointer;                                                        \
    if (len < 1) return ErrSize;                                                                       \
    return divVectors(src, static_cast<const T*>(srcDst), srcDst, len, kernel);                        \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name##_I);

WYQ_DIV_FLOAT(wyqsDiv_32f, Wyq32f, ownwyqsDiv_32f)
WYQ_DIV_FLOAT(wyqsDiv_64f, Wyq64f, ownwyqsDiv_64f)
WYQ_DIV_FLOAT(wyqsDiv_32fc, Wyq32fc, ownwyqsDiv_32fc)
WYQ_DIV_FLOAT(wyqsDiv_64fc, Wyq64fc, ownwyqsDiv_64fc)

#define WYQ_DIVC_FLOAT(name, T, body)                                                                  \
  extern "C" StatusCode WYQ_FN(name)(const T* src, T val, T* dst, int32_t len) { return body(src, dst); } \
  WYQ_CHECK_SIGNATURE(name);                                                                           \
  extern "C" StatusCode WYQ_FN(name##_I)(T val, T* srcDst, int32_t len) {                             \
    if (!srcDst) return ErrNullPointer;                                                                \
    if (len < 1) return ErrSize;                                                                       \
    return body(static_cast<const T*>(srcDst), srcDst);                                                \
  }                                                                                                    \
  WYQ_CHECK_SIGNATURE(name##_I);

#define WYQ_REAL_BODY(s, d) divRealConst(s, val, d, len)
#define WYQ_CPLX32_BODY(s, d)                                                                     \
  divComplexConst<Wyq32f, double>(reinterpret_cast<const Wyq32f*>(s), &val.re,                  \
                                  reinterpret_cast<Wyq32f*>(d), len)
#define WYQ_CPLX64_BODY(s, d)                                                                     \
  divComplexConst<Wyq64f, long double>(reinterpret_cast<const Wyq64f*>(s), &val.re,             \
                                       reinterpret_cast<Wyq64f*>(d), len)

WYQ_DIVC_FLOAT(wyqsDivC_32f, Wyq32f, WYQ_REAL_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_64f, Wyq64f, WYQ_REAL_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_32fc, Wyq32fc, WYQ_CPLX32_BODY)
WYQ_DIVC_FLOAT(wyqsDivC_64fc, Wyq64fc, WYQ_CPLX64_BODY)

extern "C" StatusCode WYQ_FN(wyqsDivCRev_32f)(const Wyq32f* src, Wyq32f val, Wyq32f* dst, int32_t len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return ownwyqsDivCRev_32f(src, val, dst, len) ? WarnDivByZero : StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_32f);
extern "C" StatusCode WYQ_FN(wyqsDivCRev_32f_I)(Wyq32f val, Wyq32f* srcDst, int32_t len) {
  if (!srcDst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  return WYQ_FN(wyqsDivCRev_32f)(srcDst, val, srcDst, len);
}
WYQ_CHECK_SIGNATURE(wyqsDivCRev_32f_I);
