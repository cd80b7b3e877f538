// Absolute value of real data (32f, 64f) and the modulus |re + i im| of complex data (32fc, 64fc).
//
// Real: x * s with s = (x AND sign) OR 1.0, so -0 becomes +0, -inf +inf, a NaN comes out quiet with its
// sign bit kept; the kernels keep the caller's rounding, flush-to-zero and denormals-are-zero modes
// (only the exception masks are forced), so a subnormal input gives +0 under denormals-are-zero.
//
// Complex: the squared modulus S is formed in the element precision and its square root taken from the
// processor's estimate of 1/sqrt(S) (relative error at most 1.5 * 2^-12), refined:
//   LA  one coupled Newton step for sqrt and 1/sqrt (32fc), or a degree-4 Taylor correction (64fc);
//   HA  S formed from split parts as hi + lo, so that the refinement sees the rounding error of S;
//   EP  the bare estimate (32fc) or a degree-2 correction (64fc).
// Elements whose S is outside the range where that arithmetic is safe (zero, tiny, huge, infinite or NaN
// parts) go to the fallback, which scales the parts by a power of two, forms S exactly enough from
// split parts and takes the root from a table seed with three coupled Newton steps and a correction.
// The estimate's last bits belong to the processor, so the LA, HA and EP results may differ in their
// last bits between processor models, never between builds on one. No warning is ever returned.
#include <immintrin.h>
#include <stdint.h>

#include <type_traits>

#include "vecmath/dispatch.h"
#include "vecmath/exact.h"
#include "vecmath/harness.h"
#include "vecmath/simd.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

// ---- real absolute value -------------------------------------------------------------------------------

template <class R>
inline R absLane(R x) {
  const R s = withBits<R>((bitsOf(x) & Bits<R>::kSign) | bitsOf(R(1)));  // ±1 with the sign of x
  return x * s;
}

template <class R>
StatusCode absReal(const ErrorSink& sink, const char* name, const R* s, R* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvMasksOnly> frame(sink, name, s, s, d, d);
  for (int64_t i = 0; i < len; ++i) st(d + i, absLane(ld(s + i)));
  return frame.status();
}

// ---- the fallback (vcabs_cout_rare, vzabs_cout_rare) ----------------------------------------------------

// Seeds 1/sqrt(2^p (1 + k/256)) for p in {0, 1}, k in 0..255, each to the nearest multiple of 2^-11.
struct HypotSeeds {
  double t[512];
  constexpr HypotSeeds() : t() {
    for (int i = 0; i < 512; ++i) {
      const double v = (i < 256 ? 1.0 : 2.0) * (1.0 + (i & 255) / 256.0);
      double y = 0.7;
      for (int n = 0; n < 60; ++n) y = y * (1.5 - 0.5 * v * y * y);
      const double scaled = y * 2048.0 + 0.5;
      t[i] = static_cast<double>(static_cast<int64_t>(scaled)) / 2048.0;
    }
  }
};
constexpr HypotSeeds kHypotSeeds{};
static_assert(kHypotSeeds.t[0] == 1.0 && kHypotSeeds.t[1] == 0.998046875 && kHypotSeeds.t[256] == 0.70703125 &&
                  kHypotSeeds.t[511] == 0.50048828125,
              "hypot seed table");

// ---- the build's own vectors ----------------------------------------------------------------------------

// The complex kernels work in the register width of the build: four doubles or eight floats with AVX2,
// two or four with SSE2, so that every comparison, select and lane mask is a single instruction in every
// build. A block is a pack of a few such vectors whose operations are issued piece by piece, so that the
// pieces' long dependency chains (the fallback's especially) overlap. Each arithmetic operation is the
// IEEE operation per lane, so neither the width nor the packing changes a result.
#if defined(__AVX2__)
constexpr int kLanesD = 4, kPieces = 2;
typedef __m256d NativeD;
typedef __m256 NativeF;
#else
constexpr int kLanesD = 2, kPieces = 4;
typedef __m128d NativeD;
typedef __m128 NativeF;
#endif
constexpr int kLanesF = 2 * kLanesD;
typedef double VD __attribute__((vector_size(8 * kLanesD)));
typedef uint64_t VQ __attribute__((vector_size(8 * kLanesD)));
typedef int64_t VL __attribute__((vector_size(8 * kLanesD)));
typedef float VF __attribute__((vector_size(8 * kLanesD)));
typedef uint32_t VU __attribute__((vector_size(8 * kLanesD)));
typedef int32_t VI __attribute__((vector_size(8 * kLanesD)));

inline VQ bitsV(VD x) { return reinterpret_cast<VQ>(x); }
inline VU bitsV(VF x) { return reinterpret_cast<VU>(x); }
inline VD doublesV(VQ u) { return reinterpret_cast<VD>(u); }
inline VF floatsV(VU u) { return reinterpret_cast<VF>(u); }
inline VQ unsignedV(VL m) { return reinterpret_cast<VQ>(m); }
inline VI signedV(VU u) { return reinterpret_cast<VI>(u); }
inline NativeD nat(VD x) { return reinterpret_cast<NativeD>(x); }
inline NativeF nat(VF x) { return reinterpret_cast<NativeF>(x); }

// m ? a : b per lane, m a comparison result (all ones or zero per lane).
#if defined(__AVX2__)
inline VD selV(VL m, VD a, VD b) { return reinterpret_cast<VD>(_mm256_blendv_pd(nat(b), nat(a), reinterpret_cast<__m256d>(m))); }
inline VF selV(VI m, VF a, VF b) { return reinterpret_cast<VF>(_mm256_blendv_ps(nat(b), nat(a), reinterpret_cast<__m256>(m))); }
#else
inline VD selV(VL m, VD a, VD b) {
  return doublesV((reinterpret_cast<VQ>(m) & bitsV(a)) | (~reinterpret_cast<VQ>(m) & bitsV(b)));
}
inline VF selV(VI m, VF a, VF b) {
  return floatsV((reinterpret_cast<VU>(m) & bitsV(a)) | (~reinterpret_cast<VU>(m) & bitsV(b)));
}
#endif

// maxV and minV follow the instructions' rule: the second operand unless the first is larger (smaller),
// NaNs included. So maxV(x, y) and minV(y, x) are big and small chosen by x >= y, NaNs and all.
#if defined(__AVX2__)
inline uint32_t laneMask(VL m) { return static_cast<uint32_t>(_mm256_movemask_pd(reinterpret_cast<__m256d>(m))); }
inline uint32_t laneMask(VI m) { return static_cast<uint32_t>(_mm256_movemask_ps(reinterpret_cast<__m256>(m))); }
inline VD maxV(VD a, VD b) { return reinterpret_cast<VD>(_mm256_max_pd(nat(a), nat(b))); }
inline VD minV(VD a, VD b) { return reinterpret_cast<VD>(_mm256_min_pd(nat(a), nat(b))); }
inline VF rsqrtV(VF x) { return reinterpret_cast<VF>(_mm256_rsqrt_ps(nat(x))); }
// The single-precision estimate of 1/sqrt(S): S rounded to float, estimated, widened back.
inline VD rsqrtViaFloat(VD S) { return reinterpret_cast<VD>(_mm256_cvtps_pd(_mm_rsqrt_ps(_mm256_cvtpd_ps(nat(S))))); }
inline void widenV(VF x, VD& lo, VD& hi) {
  lo = reinterpret_cast<VD>(_mm256_cvtps_pd(_mm256_castps256_ps128(nat(x))));
  hi = reinterpret_cast<VD>(_mm256_cvtps_pd(_mm256_extractf128_ps(nat(x), 1)));
}
inline VF narrowV(VD lo, VD hi) {
  return reinterpret_cast<VF>(
      _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(nat(lo))), _mm256_cvtpd_ps(nat(hi)), 1));
}
// Real and imaginary parts of one vector's elements, in element order: the 128-bit halves are loaded so
// that one in-lane unpack or shuffle separates them.
inline void loadParts(const Wyq64fc* c, VD& re, VD& im) {
  const double* p = &c->re;
  const __m256d a = _mm256_loadu2_m128d(p + 4, p), b = _mm256_loadu2_m128d(p + 6, p + 2);  // [c0|c2], [c1|c3]
  re = reinterpret_cast<VD>(_mm256_unpacklo_pd(a, b));
  im = reinterpret_cast<VD>(_mm256_unpackhi_pd(a, b));
}
inline void loadParts(const Wyq32fc* c, VF& re, VF& im) {
  const float* p = &c->re;
  const __m256 a = _mm256_loadu2_m128(p + 8, p), b = _mm256_loadu2_m128(p + 12, p + 4);  // [c0 c1|c4 c5], [c2 c3|c6 c7]
  re = reinterpret_cast<VF>(_mm256_shuffle_ps(a, b, 0x88));
  im = reinterpret_cast<VF>(_mm256_shuffle_ps(a, b, 0xDD));
}
// Seeds of the table for indices below 512.
inline VD seedsV(VQ index) {
  return reinterpret_cast<VD>(_mm256_i64gather_pd(kHypotSeeds.t, reinterpret_cast<__m256i>(index), 8));
}
#else
inline uint32_t laneMask(VL m) { return static_cast<uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(m))); }
inline uint32_t laneMask(VI m) { return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m))); }
inline VD maxV(VD a, VD b) { return reinterpret_cast<VD>(_mm_max_pd(nat(a), nat(b))); }
inline VD minV(VD a, VD b) { return reinterpret_cast<VD>(_mm_min_pd(nat(a), nat(b))); }
inline VF rsqrtV(VF x) { return reinterpret_cast<VF>(_mm_rsqrt_ps(nat(x))); }
inline VD rsqrtViaFloat(VD S) { return reinterpret_cast<VD>(_mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(nat(S))))); }
inline void widenV(VF x, VD& lo, VD& hi) {
  lo = reinterpret_cast<VD>(_mm_cvtps_pd(nat(x)));
  hi = reinterpret_cast<VD>(_mm_cvtps_pd(_mm_movehl_ps(nat(x), nat(x))));
}
inline VF narrowV(VD lo, VD hi) {
  return reinterpret_cast<VF>(_mm_movelh_ps(_mm_cvtpd_ps(nat(lo)), _mm_cvtpd_ps(nat(hi))));
}
inline void loadParts(const Wyq64fc* c, VD& re, VD& im) {
  const double* p = &c->re;
  const __m128d a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
  re = reinterpret_cast<VD>(_mm_unpacklo_pd(a, b));
  im = reinterpret_cast<VD>(_mm_unpackhi_pd(a, b));
}
inline void loadParts(const Wyq32fc* c, VF& re, VF& im) {
  const float* p = &c->re;
  const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
  re = reinterpret_cast<VF>(_mm_shuffle_ps(a, b, 0x88));
  im = reinterpret_cast<VF>(_mm_shuffle_ps(a, b, 0xDD));
}
inline VD seedsV(VQ index) {
  const __m128i i = reinterpret_cast<__m128i>(index);
  const int i0 = _mm_cvtsi128_si32(i), i1 = _mm_cvtsi128_si32(_mm_unpackhi_epi64(i, i));
  return reinterpret_cast<VD>(_mm_loadh_pd(_mm_load_sd(&kHypotSeeds.t[i0]), &kHypotSeeds.t[i1]));
}
#endif

// ---- packs of native vectors ----------------------------------------------------------------------------

template <class V, int M>
struct Pk {
  V v[M];
};

template <class F, class V, int M, class... Rest>
inline auto each(F f, const Pk<V, M>& a, const Rest&... rest) {
  Pk<decltype(f(a.v[0], rest.v[0]...)), M> r;
  for (int m = 0; m < M; ++m) r.v[m] = f(a.v[m], rest.v[m]...);
  return r;
}

#define WYQ_ABS_PACK_OP(op)                                                                  \
  template <class A, class B, int M>                                                         \
  inline auto operator op(const Pk<A, M>& a, const Pk<B, M>& b) {                            \
    return each([](A x, B y) { return x op y; }, a, b);                                      \
  }                                                                                          \
  template <class A, class S, int M, class = std::enable_if_t<std::is_arithmetic<S>::value>> \
  inline auto operator op(const Pk<A, M>& a, S s) {                                          \
    return each([s](A x) { return x op s; }, a);                                             \
  }                                                                                          \
  template <class A, class S, int M, class = std::enable_if_t<std::is_arithmetic<S>::value>> \
  inline auto operator op(S s, const Pk<A, M>& a) {                                          \
    return each([s](A x) { return s op x; }, a);                                             \
  }
WYQ_ABS_PACK_OP(+)
WYQ_ABS_PACK_OP(-)
WYQ_ABS_PACK_OP(*)
WYQ_ABS_PACK_OP(&)
WYQ_ABS_PACK_OP(|)
WYQ_ABS_PACK_OP(^)
WYQ_ABS_PACK_OP(>>)
WYQ_ABS_PACK_OP(<<)
WYQ_ABS_PACK_OP(<)
WYQ_ABS_PACK_OP(<=)
WYQ_ABS_PACK_OP(>)
WYQ_ABS_PACK_OP(>=)
WYQ_ABS_PACK_OP(==)
WYQ_ABS_PACK_OP(!=)
#undef WYQ_ABS_PACK_OP
template <class A, int M>
inline Pk<A, M> operator~(const Pk<A, M>& a) {
  return each([](A x) { return ~x; }, a);
}

#define WYQ_ABS_PACK_FN(fn)                                       \
  template <class A, int M, class... Rest>                        \
  inline auto fn(const Pk<A, M>& a, const Rest&... rest) {        \
    return each([](A x, auto... y) { return fn(x, y...); }, a, rest...); \
  }
WYQ_ABS_PACK_FN(bitsV)
WYQ_ABS_PACK_FN(doublesV)
WYQ_ABS_PACK_FN(floatsV)
WYQ_ABS_PACK_FN(unsignedV)
WYQ_ABS_PACK_FN(signedV)
WYQ_ABS_PACK_FN(selV)
WYQ_ABS_PACK_FN(maxV)
WYQ_ABS_PACK_FN(minV)
WYQ_ABS_PACK_FN(rsqrtV)
WYQ_ABS_PACK_FN(rsqrtViaFloat)
WYQ_ABS_PACK_FN(seedsV)
#undef WYQ_ABS_PACK_FN

// Bit j of the result: lane j of the pack, the pieces in element order.
template <class A, int M>
inline uint32_t laneMask(const Pk<A, M>& a) {
  constexpr int lanes = static_cast<int>(sizeof(A) / sizeof(a.v[0][0]));
  uint32_t r = 0;
  for (int m = 0; m < M; ++m) r |= laneMask(a.v[m]) << (m * lanes);
  return r;
}
template <class C, class A, int M>
inline void loadParts(const C* c, Pk<A, M>& re, Pk<A, M>& im) {
  constexpr int lanes = static_cast<int>(sizeof(A) / sizeof(re.v[0][0]));
  for (int m = 0; m < M; ++m) loadParts(c + m * lanes, re.v[m], im.v[m]);
}
template <int M>
inline Pk<VD, 2 * M> widenV(const Pk<VF, M>& x) {
  Pk<VD, 2 * M> r;
  for (int m = 0; m < M; ++m) widenV(x.v[m], r.v[2 * m], r.v[2 * m + 1]);
  return r;
}
template <int M>
inline Pk<VF, M / 2> narrowV(const Pk<VD, M>& x) {
  Pk<VF, M / 2> r;
  for (int m = 0; m < M / 2; ++m) r.v[m] = narrowV(x.v[2 * m], x.v[2 * m + 1]);
  return r;
}

// ---- the fallback (vcabs_cout_rare, vzabs_cout_rare) ----------------------------------------------------

template <class T>
inline T split27(T z, T& l) {  // Dekker's split with 2^27 + 1: the head, and the tail in l
  const T t = z * 134217729.0;
  const T h = t - (t - z);
  l = z - h;
  return h;
}

// sqrt(x^2 + y^2) per lane for x, y >= 0 finite and not both zero; other lanes give values nobody uses
// (every table index stays below 512 whatever the bits). The exponent arithmetic runs on the exponent
// fields in place (e << 52): non-negative patterns below infinity order as the numbers they encode, so
// its comparisons are comparisons of doubles.
template <class T>
__attribute__((always_inline)) inline T hypotCore(T x, T y) {
  constexpr uint64_t kExp = 0x7FF0000000000000ull, kUnit = 1ull << 52;
  const T big = maxV(x, y), small = minV(y, x);
  const auto eb = bitsV(big) & kExp, es = bitsV(small) & kExp;
  // 2^k with k = 1025 - e, or 1002 - e when e < 25 (big below 2^-998), so that big becomes [4, 8) or
  // stays below 2^-20 and 2^k and 2^-k are both normal.
  const auto tiny = unsignedV(big < 0x1p-998) & (23 * kUnit);
  const T up = doublesV(2048 * kUnit - eb - tiny), down = doublesV(eb - 2 * kUnit + tiny);
  // small is split too when the exponent fields are at most 6 apart.
  const auto nearParts = doublesV(eb - es) <= withBits<double>(6 * kUnit);
  const T b = big * up, s = small * up;
  T bl, sl0;
  const T bh = split27(b, bl), sh0 = split27(s, sl0);
  const T sh = selV(nearParts, sh0, T{}), sl = selV(nearParts, sl0, s);
  const T S = (bh * bh + sh * sh) + ((s + sh) * sl + bl * (b + bh));
  // S = m 2^E (positive, normal), m in [1, 2): x0 = m 2^p in [1, 4) with p the low bit of E, the seed
  // T[p 256 + top eight fraction bits], and 2^q = 2^((E - p) / 2).
  const auto sb = bitsV(S), eS = sb >> 52;
  const auto p = (eS & 1) ^ 1;
  const T x0 = doublesV((sb & 0x000FFFFFFFFFFFFFull) | ((p + 1023) << 52));
  const T twoQ = doublesV(((eS + 1023 - p) >> 1) << 52);
  const T seed = seedsV((p << 8) | ((sb >> 44) & 0xFF));
  T g = x0 * seed, h = seed * 0.5;
  for (int n = 0; n < 3; ++n) {
    const T r = 0.5 - g * h;
    g = g + g * r;
    h = h + h * r;
  }
  T gl;
  const T gh = split27(g, gl);
  // The residual x0 - g^2 = x0 - gh^2 - 2 gh gl - gl^2, each step exact: gh^2 and 2 gh gl have at most
  // 53 bits, and x0 - gh^2 cancels exactly (the two are within a factor of two).
  const T d = ((x0 - gh * gh) - 2.0 * gh * gl) - gl * gl;
  return (g + d * h) * twoQ * down;
}

// The modulus of an element the vector fallback does not take: an infinite or NaN part, or both parts
// zero. The single-precision kernels run it on the widened parts and narrow the result once.
inline double hypotSpecial(double re, double im) {
  if (isInfinite(re) || isInfinite(im)) return positiveInfinity<double>();
  // One NaN part: that part squared (quiet, its sign bit kept). Two: re * im, which is re's NaN made
  // quiet; chosen explicitly, since the compiler may swap the operands of a product.
  if (isNaN(re)) return isNaN(im) ? quieted(re) : re * re;
  if (isNaN(im)) return im * im;
  return 0.0;
}

// Sorts a block's flagged lanes: those whose parts are finite and not both zero go to the vector
// fallback (their bits in `here`); the bits of the others (an infinite or NaN part, or both zero) are
// returned for hypotSpecial.
template <class R, class T, class Mk>
__attribute__((always_inline)) inline uint32_t sortFlagged(T x, T y, Mk flagged, uint32_t& here) {
  const R top = sizeof(R) == 4 ? R(0x1.fffffep127f) : R(0x1.fffffffffffffp1023);
  const uint32_t all = laneMask(flagged);
  here = all ? laneMask(flagged & (x <= top) & (y <= top) & ((x != R(0)) | (y != R(0)))) : 0;
  return all & ~here;
}

// ---- complex kernels ------------------------------------------------------------------------------------

enum class Level { LA, HA, EP };

// 32fc. The fast range of LA and HA: bits of S, signed, in 0x1E300000 (1.375 * 2^-67) to 0x60A00000
// (1.25 * 2^66); EP: exponent field of S neither 0 nor 255.
template <Level L>
struct AbsSingle {
  using C = Wyq32fc;
  using R = float;
  using T = Pk<VF, kPieces>;
  static constexpr int kBlock = kPieces * kLanesF;

  // The fast results of kBlock elements in r and their parts' magnitudes in x and y; the lanes for the
  // vector fallback in `here`; returns the lanes for hypotSpecial.
  __attribute__((always_inline)) static uint32_t block(const C* a, T& r, T& x, T& y, uint32_t& here) {
    T re, im;
    loadParts(a, re, im);
    x = floatsV(bitsV(re) & 0x7FFFFFFFu), y = floatsV(bitsV(im) & 0x7FFFFFFFu);
    T S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // big and small compared as bit patterns (sign bits clear, so signed comparisons serve); five-bit
      // heads, the small one dropped when the parts are more than four binades apart.
      const auto xBig = signedV(bitsV(x)) >= signedV(bitsV(y));
      const T big = selV(xBig, x, y), small = selV(xBig, y, x);
      const T bh = floatsV(bitsV(big) & 0xFFF80000u), bl = big - bh;
      const auto far = signedV(bitsV(big)) - signedV(bitsV(small)) > 0x02000000;
      const T sh = selV(far, T{}, floatsV(bitsV(small) & 0xFFF80000u));
      const T sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (small * sl + bl * (big + bh)) + sh * sl;
      S = hi + lo;
    }
    const T y0 = rsqrtV(S);
    if (L == Level::EP) {
      r = S * y0;
    } else {
      const T s0 = S * y0, h0 = 0.5f * y0;
      const T t = 0.5f - s0 * h0;
      const T s1 = s0 + s0 * t, h1 = h0 + h0 * t;
      if (L == Level::LA) {
        r = s1 - h1 * (s1 * s1 - S);
      } else {
        const T q = floatsV(bitsV(s1) & 0xFFFFE000u), ql = s1 - q;
        const T e = s1 * ql + (q * ql + (q * q - hi));  // s1^2 - hi
        r = s1 - h1 * (e - lo);
      }
    }
    Pk<VI, kPieces> flagged;
    if (L == Level::EP) {
      const auto f = signedV(bitsV(S) >> 23 & 0xFFu);
      flagged = (f == 0) | (f == 0xFF);
    } else {
      const auto sb = signedV(bitsV(S));
      flagged = (sb < 0x1E300000) | (sb > 0x60A00000);
    }
    return sortFlagged<R>(x, y, flagged, here);
  }
  static int32_t rare(const C* a, R* slot) {
    *slot = static_cast<float>(hypotSpecial(a->re, a->im));
    return 0;
  }
};

// 64fc. V: the single-precision estimate of 1/sqrt(S) widened; the refinement uses W = S V^2 - 1 and
// the Taylor coefficients of (1 + W)^(-1/2) - 1. Fast range: upper word of S, signed, in 0x3BC00000
// (2^-67) to 0x44100000 (just above 2^66), that is 2^-67 <= S <= the double with bits 0x44100000FFFFFFFF
// (S is a NaN, or non-negative, or has its sign bit set and lies below the range either way).
template <Level L>
struct AbsDouble {
  using C = Wyq64fc;
  using R = double;
  using T = Pk<VD, kPieces>;
  static constexpr int kBlock = kPieces * kLanesD;

  __attribute__((always_inline)) static uint32_t block(const C* a, T& r, T& x, T& y, uint32_t& here) {
    T re, im;
    loadParts(a, re, im);
    x = doublesV(bitsV(re) & 0x7FFFFFFFFFFFFFFFull), y = doublesV(bitsV(im) & 0x7FFFFFFFFFFFFFFFull);
    T S, hi = {}, lo = {};
    if (L != Level::HA) {
      S = y * y + x * x;
    } else {
      // Seven-bit heads; the small one dropped when the upper words of big and small are more than
      // 0x00600000 apart (six binades), tested on the upper words in place as doubles.
      const T big = maxV(x, y), small = minV(y, x);  // chosen by x >= y: a NaN part is small
      const T bh = doublesV(bitsV(big) & 0xFFFFC00000000000ull), bl = big - bh;
      constexpr uint64_t kUpper = 0xFFFFFFFF00000000ull;
      const auto far = doublesV((bitsV(big) & kUpper) - (bitsV(small) & kUpper)) > withBits<double>(0x0060000000000000ull);
      const T sh = selV(far, T{}, doublesV(bitsV(small) & 0xFFFFC00000000000ull));
      const T sl = small - sh;
      hi = bh * bh + sh * sh;
      lo = (bl * (big + bh) + small * sl) + sh * sl;
      S = hi + lo;
    }
    const T V = rsqrtViaFloat(S);
    if (L == Level::LA) {
      const T W = S * (V * V) - 1.0;
      const T p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * 0.2734375)));
      r = S * V + S * (p * V);
    } else if (L == Level::EP) {
      const T W = S * (V * V) - 1.0;
      const T p = W * (0.375 * W - 0.5);
      r = S * V + S * (p * V);
    } else {
      const T v2 = V * V;
      const T W = lo * v2 + (hi * v2 - 1.0);
      const T p = W * (-0.5 + W * (0.375 + W * (-0.3125 + W * (0.2734375 + W * -0.24609375))));
      r = hi * V + (lo * V + S * (V * p));
    }
    const auto flagged = ~((S >= 0x1p-67) & (S <= withBits<double>(0x44100000FFFFFFFFull)));
    return sortFlagged<R>(x, y, flagged, here);
  }
  static int32_t rare(const C* a, R* slot) {
    *slot = hypotSpecial(a->re, a->im);
    return 0;
  }
};

// The loop of the complex kernels, a chunk of kChunk elements at a time. Each block of the chunk gets
// its fast results, its elements for hypotSpecial are done at once (reading their element before the
// block is stored), and the parts of its elements for the vector fallback are kept (widened to double);
// after the chunk's blocks those run through the fallback together, so that it computes only lanes that
// need it, whole vectors at a time, and their results replace the fast ones. A block is read whole
// before any of it is written and the kept parts are copies, so dst may start where src starts. A
// partial last block is copied with filler elements that stay on the fast path. The codes of
// hypotSpecial go through the frame's report path (they are 0, so none is ever reported).
template <class K>
StatusCode runAbs(const ErrorSink& sink, const char* name, const typename K::C* s, typename K::R* d, int32_t len) {
  using C = typename K::C;
  using R = typename K::R;
  using T = typename K::T;
  using P = Pk<VD, kPieces>;
  constexpr int W = K::kBlock, kChunk = 8 * W, kGroup = kPieces * kLanesD;
  static_assert(sizeof(T) == W * sizeof(R), "block layout");
  if (const StatusCode e = checkArgs(len, s, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, s, s, d, d);
  alignas(32) R out[W], mx[W], my[W];
  alignas(32) double cx[kChunk + kGroup], cy[kChunk + kGroup], res[kGroup];
  int where[kChunk];
  for (int64_t c = 0; c < len; c += kChunk) {
    const int n = len - c < kChunk ? static_cast<int>(len - c) : kChunk;
    R* const dc = d + c;
    int taken = 0;
    for (int b = 0; b < n; b += W) {
      const C* a = s + c + b;
      C in[W];
      const int m = n - b < W ? n - b : W;
      if (m < W) {
        for (int j = 0; j < W; ++j) in[j] = j < m ? a[j] : C{1, 1};
        a = in;
      }
      T r, x, y;
      uint32_t here;
      uint32_t special = K::block(a, r, x, y, here);
      if (__builtin_expect((here | special) != 0, 0)) {
        const uint32_t valid = m == 32 ? ~0u : (1u << m) - 1;
        here &= valid, special &= valid;
        if (here) {
          __builtin_memcpy(mx, &x, sizeof x);
          __builtin_memcpy(my, &y, sizeof y);
          do {
            const int j = __builtin_ctz(here);
            here &= here - 1;
            cx[taken] = mx[j], cy[taken] = my[j], where[taken] = b + j;
            ++taken;
          } while (here);
        }
        if (special) {
          __builtin_memcpy(out, &r, sizeof r);
          do {
            const int j = __builtin_ctz(special);
            special &= special - 1;
            frame.special(K::rare(a + j, out + j), c + b + j, out[j], d);
          } while (special);
          __builtin_memcpy(&r, out, sizeof r);
        }
      }
      if (m == W) {
        __builtin_memcpy(dc + b, &r, sizeof r);
      } else {
        __builtin_memcpy(out, &r, sizeof r);
        for (int j = 0; j < m; ++j) dc[b + j] = out[j];
      }
    }
    if (taken) {
      for (int k = taken; k % kGroup; ++k) cx[k] = cy[k] = 1.0;
      for (int k = 0; k < taken; k += kGroup) {
        P x, y;
        __builtin_memcpy(&x, cx + k, sizeof x);
        __builtin_memcpy(&y, cy + k, sizeof y);
        const P r = hypotCore(x, y);
        __builtin_memcpy(res, &r, sizeof r);
        const int e = taken - k < kGroup ? taken - k : kGroup;
        for (int j = 0; j < e; ++j) dc[where[k + j]] = static_cast<R>(res[j]);
      }
    }
  }
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sAbs_R2HAynn(const vm::ErrorSink& k, const Wyq32f* s, Wyq32f* d, int32_t n) {
  return vm::absReal(k, "Abs 32f HA", s, d, n);
}
StatusCode own_wyqs_dAbs_R2HAynn(const vm::ErrorSink& k, const Wyq64f* s, Wyq64f* d, int32_t n) {
  return vm::absReal(k, "Abs 64f HA", s, d, n);
}

#define WYQ_VM_COMPLEX_ABS(kernel, K, C, R, text)                            \
  StatusCode kernel(const vm::ErrorSink& k, const C* s, R* d, int32_t n) { \
    return vm::runAbs<vm::K>(k, text, s, d, n);                         \
  }
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4LAynn, AbsSingle<vm::Level::LA>, Wyq32fc, Wyq32f, "Abs 32fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4HAynn, AbsSingle<vm::Level::HA>, Wyq32fc, Wyq32f, "Abs 32fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_cAbs_R4EPnnn, AbsSingle<vm::Level::EP>, Wyq32fc, Wyq32f, "Abs 32fc EP")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4LAynn, AbsDouble<vm::Level::LA>, Wyq64fc, Wyq64f, "Abs 64fc LA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4HAynn, AbsDouble<vm::Level::HA>, Wyq64fc, Wyq64f, "Abs 64fc HA")
WYQ_VM_COMPLEX_ABS(own_wyqs_zAbs_R4EPnnn, AbsDouble<vm::Level::EP>, Wyq64fc, Wyq64f, "Abs 64fc EP")
#undef WYQ_VM_COMPLEX_ABS

WYQ_NS_END

WYQ_VM_EXPORT(sAbs)
WYQ_VM_EXPORT(dAbs)
WYQ_VM_EXPORT(cAbs)
WYQ_VM_EXPORT(zAbs)
