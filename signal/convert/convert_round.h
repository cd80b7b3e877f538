// Floating-point to integer conversions with a rounding mode and a scale factor: the MXCSR scope and the one
// row template that the single- and double-precision families share.
//
// Every element gives sat(round(x * 2^-scaleFactor)) for the exact product, whatever the scale factor and
// whatever the caller's rounding field, flush-to-zero or denormals-are-zero. Only NaN has no such value; the
// families name what a NaN gives (per type and mode, by the sign bit of the source).
//
// A row runs in two passes. The main pass scales (an exact power-of-two product), rounds (cvtps2dq /
// cvtpd2dq under rounding to nearest, the truncating forms for toward zero, 0.5 with y's sign added under
// truncation and then truncated for half away) and narrows with the saturating packs. A NaN or a value past
// the 32-bit range comes out of the conversion as the integer indefinite 0x80000000 and raises the
// invalid-operation flag; only then does the correction pass walk the row again and rewrite those elements
// from their sources. Rows free of such values are read once.
#ifndef WYQ_SIGNAL_CONVERT_ROUND_H
#define WYQ_SIGNAL_CONVERT_ROUND_H

#include <immintrin.h>
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/elementwise.h"

WYQ_NS_BEGIN
namespace cvtround {

enum class Rnd { Near, Zero, Away };

// The dispatch of the 8-, 16- and 32-bit conversions: 1 nearest, 0 toward zero, every other code half away.
inline Rnd rndOf(int32_t mode) { return mode == 1 ? Rnd::Near : (mode == 0 ? Rnd::Zero : Rnd::Away); }

// The MXCSR of one conversion: every exception masked (so a NaN never traps, whatever the caller unmasked),
// flush-to-zero and denormals-are-zero off, the invalid flag clear so that the main pass can report a special
// element, and the rounding field the pass needs (kKeepRounding: the caller's, for the truncating forms,
// which ignore it). The register is loaded only when that word differs from the caller's. On exit every
// control bit and the invalid flag are the caller's again; other flags the conversion raised (inexact,
// denormal) stay raised.
constexpr uint32_t kKeepRounding = 0xFFFFFFFFu;

class MxcsrScope {
 public:
  explicit MxcsrScope(uint32_t rc) : saved_(fpenv::readMxcsr()) {
    const uint32_t field = rc == kKeepRounding ? (saved_ & fpenv::kMxcsrRounding) : rc;
    const uint32_t word = (saved_ & ~(0xE041u | fpenv::kMxcsrRounding)) | 0x1F80u | field;
    if (word != saved_) fpenv::loadMxcsr(word);
  }
  ~MxcsrScope() {
    const uint32_t now = fpenv::readMxcsr();
    if ((now ^ saved_) & ~0x3Eu) fpenv::loadMxcsr(saved_ | (now & 0x3Eu));
  }
  MxcsrScope(const MxcsrScope&) = delete;
  MxcsrScope& operator=(const MxcsrScope&) = delete;
  bool invalidRaised() const { return (fpenv::readMxcsr() & 1u) != 0; }

 private:
  uint32_t saved_;
};

// --- vector width ----------------------------------------------------------------------------------------
// AVX2 builds convert 8 elements per vector, the others 4 (SSE2, which every build has). A block is four
// vectors of int32 results.

#if defined(__AVX2__)
using VI = __m256i;
constexpr int kLanes = 8;
inline __m256 vloadPs(const float* p) { return _mm256_loadu_ps(p); }
inline __m256 vmul(__m256 a, float s) { return _mm256_mul_ps(a, _mm256_set1_ps(s)); }
template <Rnd R>
inline VI roundPs(__m256 y) {
  if (R == Rnd::Near) return _mm256_cvtps_epi32(y);
  if (R == Rnd::Zero) return _mm256_cvttps_epi32(y);
  // y + 0.5 with y's sign (picked by the sign bit of y), truncated by the rounding field and then by the
  // conversion.
  const __m256 h = _mm256_blendv_ps(_mm256_set1_ps(0.5f), _mm256_set1_ps(-0.5f), y);
  return _mm256_cvttps_epi32(_mm256_add_ps(y, h));
}
template <Rnd R>
inline __m128i roundPd(__m256d y) {  // 4 results
  if (R == Rnd::Near) return _mm256_cvtpd_epi32(y);
  if (R == Rnd::Zero) return _mm256_cvttpd_epi32(y);
  const __m256d h = _mm256_blendv_pd(_mm256_set1_pd(0.5), _mm256_set1_pd(-0.5), y);
  return _mm256_cvttpd_epi32(_mm256_add_pd(y, h));
}
inline VI join(__m128i lo, __m128i hi) { return _mm256_set_m128i(hi, lo); }
#else
using VI = __m128i;
constexpr int kLanes = 4;
inline __m128 vloadPs(const float* p) { return _mm_loadu_ps(p); }
inline __m128 vmul(__m128 a, float s) { return _mm_mul_ps(a, _mm_set1_ps(s)); }
template <Rnd R>
inline VI roundPs(__m128 y) {
  if (R == Rnd::Near) return _mm_cvtps_epi32(y);
  if (R == Rnd::Zero) return _mm_cvttps_epi32(y);
#if defined(__SSE4_1__)
  const __m128 h = _mm_blendv_ps(_mm_set1_ps(0.5f), _mm_set1_ps(-0.5f), y);
#else
  const __m128 h = _mm_or_ps(_mm_and_ps(y, _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
#endif
  return _mm_cvttps_epi32(_mm_add_ps(y, h));
}
template <Rnd R>
inline __m128i roundPd2(__m128d y) {  // 2 results in the low half
  if (R == Rnd::Near) return _mm_cvtpd_epi32(y);
  if (R == Rnd::Zero) return _mm_cvttpd_epi32(y);
#if defined(__SSE4_1__)
  const __m128d h = _mm_blendv_pd(_mm_set1_pd(0.5), _mm_set1_pd(-0.5), y);
#else
  const __m128d h = _mm_or_pd(_mm_and_pd(y, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
#endif
  return _mm_cvttpd_epi32(_mm_add_pd(y, h));
}
#endif

// --- scaled source values --------------------------------------------------------------------------------
// A source policy loads kLanes elements, forms their scaled values and converts them to int32 by the mode;
// y() gives the scaled value of one element in double precision for the correction pass (every product is
// exact there, and it equals the vector product wherever that is finite).

// Single precision with the scale 2^-sf, -126 <= sf <= 126 (a normal float); Scaled false: sf = 0.
template <bool Scaled>
struct Float32 {
  using S = float;
  float s;
  double sd;
  template <Rnd R>
  VI cvt(const float* p) const {
    return Scaled ? roundPs<R>(vmul(vloadPs(p), s)) : roundPs<R>(vloadPs(p));
  }
  double y(float x) const { return Scaled ? static_cast<double>(x) * sd : static_cast<double>(x); }
};

// Double precision times 2^-sf as Muls exact products: 0 (sf = 0), 1 (|sf| <= 1022, s1 = 2^-sf) or 2
// (s1 * s2 = 2^-sf, each factor normal, sf clamped to -1200..1200). Two factors keep every product exact
// until it is too large for the 32-bit range or too small to round to anything but 0.
template <int Muls>
struct Float64 {
  using S = double;
  double s1, s2;
#if defined(__AVX2__)
  __m256d scale(__m256d x) const {
    if (Muls >= 1) x = _mm256_mul_pd(x, _mm256_set1_pd(s1));
    if (Muls >= 2) x = _mm256_mul_pd(x, _mm256_set1_pd(s2));
    return x;
  }
  template <Rnd R>
  VI cvt(const double* p) const {
    return join(roundPd<R>(scale(_mm256_loadu_pd(p))), roundPd<R>(scale(_mm256_loadu_pd(p + 4))));
  }
#else
  __m128d scale(__m128d x) const {
    if (Muls >= 1) x = _mm_mul_pd(x, _mm_set1_pd(s1));
    if (Muls >= 2) x = _mm_mul_pd(x, _mm_set1_pd(s2));
    return x;
  }
  template <Rnd R>
  VI cvt(const double* p) const {
    return _mm_unpacklo_epi64(roundPd2<R>(scale(_mm_loadu_pd(p))), roundPd2<R>(scale(_mm_loadu_pd(p + 2))));
  }
#endif
  double y(double x) const {
    if (Muls >= 1) x *= s1;
    if (Muls >= 2) x *= s2;
    return x;
  }
};

// Single precision with a scale beyond the float range, applied in double precision (sf clamped to
// -200..200, far enough that every nonzero float saturates or every float rounds to 0 before the clamp).
struct Float32Wide {
  using S = float;
  double s;
  template <Rnd R>
  VI cvt(const float* p) const {
#if defined(__AVX2__)
    const __m256d k = _mm256_set1_pd(s);
    return join(roundPd<R>(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(p)), k)),
                roundPd<R>(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(p + 4)), k)));
#else
    const __m128 x = _mm_loadu_ps(p);
    const __m128d k = _mm_set1_pd(s);
    return _mm_unpacklo_epi64(roundPd2<R>(_mm_mul_pd(_mm_cvtps_pd(x), k)),
                              roundPd2<R>(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), k)));
#endif
  }
  double y(float x) const { return static_cast<double>(x) * s; }
};

inline float pow2f(int32_t e) { return floatOf(static_cast<uint32_t>(127 + e) << 23); }        // -126..127
inline double pow2d(int32_t e) { return doubleOf(static_cast<uint64_t>(1023 + e) << 52); }     // -1022..1023

// --- narrowing stores ------------------------------------------------------------------------------------
// 4 * kLanes results from four vectors of int32, saturated to the destination type. The 256-bit packs work
// within 128-bit halves; a lane permutation puts the results back in order.

#if defined(__AVX2__)
template <class P>
inline void put(P* d, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v); }
inline void store4(int32_t* d, const VI (&q)[4]) {
  for (int k = 0; k < 4; ++k) put(d + 8 * k, q[k]);
}
inline void store4(int16_t* d, const VI (&q)[4]) {
  put(d, _mm256_permute4x64_epi64(_mm256_packs_epi32(q[0], q[1]), 0xD8));
  put(d + 16, _mm256_permute4x64_epi64(_mm256_packs_epi32(q[2], q[3]), 0xD8));
}
inline void store4(uint16_t* d, const VI (&q)[4]) {
  put(d, _mm256_permute4x64_epi64(_mm256_packus_epi32(q[0], q[1]), 0xD8));
  put(d + 16, _mm256_permute4x64_epi64(_mm256_packus_epi32(q[2], q[3]), 0xD8));
}
inline __m256i order8(__m256i v) { return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)); }
inline void store4(int8_t* d, const VI (&q)[4]) {
  put(d, order8(_mm256_packs_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]))));
}
inline void store4(uint8_t* d, const VI (&q)[4]) {
  put(d, order8(_mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]))));
}
#else
template <class P>
inline void put(P* d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v); }
inline void store4(int32_t* d, const VI (&q)[4]) {
  for (int k = 0; k < 4; ++k) put(d + 4 * k, q[k]);
}
inline void store4(int16_t* d, const VI (&q)[4]) {
  put(d, _mm_packs_epi32(q[0], q[1]));
  put(d + 8, _mm_packs_epi32(q[2], q[3]));
}
inline __m128i packus32(__m128i a, __m128i b) {
#if defined(__SSE4_1__)
  return _mm_packus_epi32(a, b);
#else
  // Negatives to 0, then the signed pack of the values offset by -32768, then the offset back.
  const __m128i off = _mm_set1_epi32(32768);
  a = _mm_sub_epi32(_mm_andnot_si128(_mm_srai_epi32(a, 31), a), off);
  b = _mm_sub_epi32(_mm_andnot_si128(_mm_srai_epi32(b, 31), b), off);
  return _mm_xor_si128(_mm_packs_epi32(a, b), _mm_set1_epi16(static_cast<short>(0x8000)));
#endif
}
inline void store4(uint16_t* d, const VI (&q)[4]) {
  put(d, packus32(q[0], q[1]));
  put(d + 8, packus32(q[2], q[3]));
}
inline void store4(int8_t* d, const VI (&q)[4]) {
  put(d, _mm_packs_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3])));
}
inline void store4(uint8_t* d, const VI (&q)[4]) {
  put(d, _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3])));
}
#endif

template <class T>
struct Bounds;
template <> struct Bounds<int8_t> { static constexpr int8_t lo = -128, hi = 127; };
template <> struct Bounds<uint8_t> { static constexpr uint8_t lo = 0, hi = 255; };
template <> struct Bounds<int16_t> { static constexpr int16_t lo = -32768, hi = 32767; };
template <> struct Bounds<uint16_t> { static constexpr uint16_t lo = 0, hi = 65535; };
template <> struct Bounds<int32_t> { static constexpr int32_t lo = INT32_MIN, hi = INT32_MAX; };

// What a NaN source gives, by its sign bit.
template <class T>
struct NanValues {
  T pos, neg;
};

template <class S>
inline bool signSet(S x) {
  unsigned char b[sizeof(S)];
  memcpy(b, &x, sizeof(S));
  return (b[sizeof(S) - 1] & 0x80) != 0;
}

// --- the row ---------------------------------------------------------------------------------------------

constexpr int kBlock = 4 * kLanes;

template <Rnd R, class P, class T>
inline void block(const P& p, const typename P::S* s, T* d) {
  VI q[4];
  for (int k = 0; k < 4; ++k) q[k] = p.template cvt<R>(s + kLanes * k);
  store4(d, q);
}

// Runs under a MxcsrScope set up by the caller for mode R. The last len % kBlock elements go through the
// same block, staged in zero-padded local copies, so every element of a row takes one path.
template <Rnd R, class P, class T>
void convertRow(const P& p, const typename P::S* src, T* dst, int32_t len, const MxcsrScope& env,
                NanValues<T> nan) {
  using S = typename P::S;
  int32_t i = 0;
  for (; i + kBlock <= len; i += kBlock) block<R>(p, src + i, dst + i);
  if (i < len) {
    S s[kBlock] = {};
    T d[kBlock];
    const int32_t n = len - i;
    for (int32_t k = 0; k < n; ++k) s[k] = src[i + k];
    block<R>(p, s, d);
    for (int32_t k = 0; k < n; ++k) dst[i + k] = d[k];
  }
  if (!env.invalidRaised()) return;
  // Correction: NaN by the sign of its source, and every scaled value at or above 2^31 - 1 (which saturates
  // in every mode) to MAX. Scaled values below -2^31 already came out as MIN, and every other element was
  // converted exactly.
  for (int32_t k = 0; k < len; ++k) {
    const S x = src[k];
    const double y = p.y(x);
    if (y != y)
      dst[k] = signSet(x) ? nan.neg : nan.pos;
    else if (y >= 2147483647.0)
      dst[k] = Bounds<T>::hi;
  }
}

inline uint32_t rcFor(Rnd r) { return r == Rnd::Near ? 0u : (r == Rnd::Away ? 0x6000u : kKeepRounding); }

template <class P, class T>
inline void convertRowIn(Rnd r, const P& p, const typename P::S* src, T* dst, int32_t len, NanValues<T> nan) {
  MxcsrScope env(rcFor(r));
  switch (r) {
    case Rnd::Near: convertRow<Rnd::Near>(p, src, dst, len, env, nan); break;
    case Rnd::Zero: convertRow<Rnd::Zero>(p, src, dst, len, env, nan); break;
    case Rnd::Away: convertRow<Rnd::Away>(p, src, dst, len, env, nan); break;
  }
}

// Single precision: the scale picks the source policy.
template <class T>
inline void convert32f(const float* src, T* dst, int32_t len, Rnd r, int32_t sf, NanValues<T> nan) {
  if (sf == 0) {
    convertRowIn(r, Float32<false>{1.0f, 1.0}, src, dst, len, nan);
  } else if (sf >= -126 && sf <= 126) {
    const float s = pow2f(-sf);
    convertRowIn(r, Float32<true>{s, static_cast<double>(s)}, src, dst, len, nan);
  } else {
    const int32_t c = sf < -200 ? -200 : (sf > 200 ? 200 : sf);
    convertRowIn(r, Float32Wide{pow2d(-c)}, src, dst, len, nan);
  }
}

// Double precision.
template <class T>
inline void convert64f(const double* src, T* dst, int32_t len, Rnd r, int32_t sf, NanValues<T> nan) {
  if (sf == 0) {
    convertRowIn(r, Float64<0>{1.0, 1.0}, src, dst, len, nan);
  } else if (sf >= -1022 && sf <= 1022) {
    convertRowIn(r, Float64<1>{pow2d(-sf), 1.0}, src, dst, len, nan);
  } else {
    const int32_t c = sf < -1200 ? -1200 : (sf > 1200 ? 1200 : sf);
    const int32_t a = c / 2;
    convertRowIn(r, Float64<2>{pow2d(-a), pow2d(a - c)}, src, dst, len, nan);
  }
}

}  // namespace cvtround
WYQ_NS_END

#endif
