// Exact integer quotients: R(n * 2^-sf / d) saturated, with R toward zero, to nearest with ties to even
// or to nearest with ties away from zero, for every integer division of the library.
//
// Two engines give the same values:
//   - quotientMag: 64-bit integer arithmetic on magnitudes (n up to 2^63), every scale factor. The floor
//     and the remainder decide the rounding, so no precision question arises.
//   - quotientLanes: single-precision lanes for the 8- and 16-bit rows, on the signed values themselves.
//     N = n * 2^k and D = d * 2^s (k = -sf or s = sf, whichever is positive) are exact floats, and
//     x = N / D lies at least 1/(2D) from every half-integer it is not equal to (2N - (2j+1)D is a
//     non-zero integer), and at least 1/D from every integer it is not equal to. fl(x) differs from x
//     by at most ulp(x) <= |x| 2^-23 = |N| / (D 2^23) in any rounding mode, half that to nearest. So
//     while |N| < 2^23, fl(x) in round-to-nearest sits on the same side of every half-integer as x and
//     equals one only when x does (then exactly: k + 1/2 has 24 bits at most), so converting it to
//     nearest-even gives RNE(x); in any mode it sits on the same side of every integer, so truncating it
//     gives trunc(x). Half away from zero adds one step away from zero to trunc(fl(x)) where the
//     remainder fl(x) - trunc(fl(x)) (exact) reaches 1/2; with |N| < 2^22 that holds in any mode. The
//     nearest rows therefore run their lanes under round-to-nearest: they set that field for the call
//     when the caller's differs and put only the field back. lanesExact() tells the rows which scale
//     factors qualify; the others go through quotientMag.
#ifndef WYQ_SIGNAL_DIV_EXACT_H
#define WYQ_SIGNAL_DIV_EXACT_H

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <type_traits>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "wyq/wyqtypes.h"

WYQ_NS_BEGIN

namespace divx {

enum class Rnd { Zero, Near, HalfAway };

constexpr uint64_t kHuge = ~uint64_t{0};

// Whether a quotient with floor t and a fraction below (c < 0), at (c == 0) or above (c > 0) one half
// rounds up.
template <Rnd R>
inline bool roundsUp(uint64_t t, int c) {
  if constexpr (R == Rnd::Zero) {
    return false;
  } else if constexpr (R == Rnd::Near) {
    return c > 0 || (c == 0 && (t & 1) != 0);
  } else {
    return c >= 0;
  }
}

inline int halfCompare(uint64_t r, uint64_t d) {  // r < d <= 2^63, so 2r does not wrap
  const uint64_t r2 = r << 1;
  return r2 > d ? 1 : (r2 < d ? -1 : 0);
}

inline void floorDiv(uint64_t n, uint64_t d, uint64_t* t, uint64_t* r) {
  if (((n | d) >> 32) == 0) {
    const uint32_t a = static_cast<uint32_t>(n), b = static_cast<uint32_t>(d);
    *t = a / b;
    *r = a % b;
  } else {
    *t = n / d;
    *r = n % d;
  }
}

// R(n * 2^-sf / d) for 1 <= d <= 2^63 and n <= 2^63; kHuge for any value of 2^64 - 1 or more.
template <Rnd R>
inline uint64_t quotientMag(uint64_t n, uint64_t d, int32_t sf) {
  if (n == 0) return 0;
  uint64_t t, r;
  int c;
  if (sf >= 0) {
    floorDiv(n, d, &t, &r);
    if (sf == 0) {
      c = halfCompare(r, d);
    } else if (sf > 64) {
      return 0;  // n / d <= 2^63: the quotient is at most 1/4
    } else {
      // floor(n / (d 2^s)) = floor(t / 2^s); the fraction is (low + r / d) / 2^s.
      const uint64_t low = sf == 64 ? t : t & ((uint64_t{1} << sf) - 1);
      const uint64_t half = uint64_t{1} << (sf - 1);
      t = sf == 64 ? 0 : t >> sf;
      c = low > half ? 1 : (low < half ? -1 : (r != 0 ? 1 : 0));
    }
  } else {
    const uint64_t k = static_cast<uint64_t>(-static_cast<int64_t>(sf));
    if (k < static_cast<uint64_t>(__builtin_clzll(n))) {
      floorDiv(n << k, d, &t, &r);
    } else {
      // One quotient bit per step; t reaches 2^63 within 127 steps, since n >= 1 and d <= 2^63.
      floorDiv(n, d, &t, &r);
      for (uint64_t s = 0; s < k; ++s) {
        if (t >> 63) return kHuge;
        r <<= 1;
        t <<= 1;
        if (r >= d) r -= d, t |= 1;
      }
    }
    c = halfCompare(r, d);
  }
  if (roundsUp<R>(t, c)) {
    if (t == kHuge) return kHuge;
    ++t;
  }
  return t;
}

inline uint64_t magOf(int64_t v) {
  return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// The stored value of n * 2^-sf / d for d != 0.
template <class TO, Rnd R>
inline TO quotientOf(int64_t n, int64_t d, int32_t sf) {
  using L = std::numeric_limits<TO>;
  const uint64_t m = quotientMag<R>(magOf(n), magOf(d), sf);
  if ((n < 0) == (d < 0) || m == 0) return m > static_cast<uint64_t>(L::max()) ? L::max() : static_cast<TO>(m);
  if constexpr (L::is_signed) {
    const uint64_t lim = uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(L::min()));
    return m >= lim ? L::min() : static_cast<TO>(-static_cast<int64_t>(m));
  } else {
    return 0;
  }
}

// The value a zero divisor gives: saturation by the sign of the dividend, 0 for a zero dividend.
template <class TO>
inline TO zeroDivisorValue(int64_t n) {
  using L = std::numeric_limits<TO>;
  return n > 0 ? L::max() : (n < 0 ? L::min() : TO(0));
}

// Entry answers outside a kernel's span, without dividing. Above: 0 for a non-zero divisor. Below:
// saturation by the sign of the quotient (a zero divisor counting as positive), 0 for a zero dividend.
// Both keep the zero-divisor value; returns the indicator.
template <class TD, class TN, class TO>
inline int32_t outsideSpan(const TD* div, const TN* num, TO* dst, int32_t len, bool above) {
  using L = std::numeric_limits<TO>;
  int32_t zero = 0;
  for (int32_t i = 0; i < len; ++i) {
    const int64_t n = num[i], v = div[i];
    zero |= v == 0;
    if (above)
      dst[i] = v == 0 ? zeroDivisorValue<TO>(n) : TO(0);
    else
      dst[i] = n == 0 ? TO(0) : (((n < 0) != (v < 0)) ? L::min() : L::max());
  }
  return zero;
}

// Whether quotientLanes<R> is exact for dividends up to nMax in magnitude at scale factor sf.
template <Rnd R>
inline bool lanesExact(int32_t sf, uint64_t nMax) {
  constexpr uint64_t kLimit = uint64_t{1} << (R == Rnd::HalfAway ? 22 : 23);
  if (sf >= 0) return sf <= 30 && nMax < kLimit;
  if (sf < -22) return false;
  return (nMax << -sf) < kLimit;
}

// ---- single-precision lanes ----
#if defined(__AVX2__)
using VI = __m256i;
using VF = __m256;
constexpr size_t kLanes = 8;
inline VI zeroI() { return _mm256_setzero_si256(); }
inline VI splatI(int32_t v) { return _mm256_set1_epi32(v); }
inline VF splatF(float v) { return _mm256_set1_ps(v); }
inline VI andI(VI a, VI b) { return _mm256_and_si256(a, b); }
inline VI andnotI(VI a, VI b) { return _mm256_andnot_si256(a, b); }
inline VI orI(VI a, VI b) { return _mm256_or_si256(a, b); }
inline VI xorI(VI a, VI b) { return _mm256_xor_si256(a, b); }
inline VI add32(VI a, VI b) { return _mm256_add_epi32(a, b); }
inline VI sub32(VI a, VI b) { return _mm256_sub_epi32(a, b); }
inline VI eq32(VI a, VI b) { return _mm256_cmpeq_epi32(a, b); }
inline VI sra31(VI a) { return _mm256_srai_epi32(a, 31); }
inline VI abs32(VI a) { return _mm256_abs_epi32(a); }
inline VI shl32(VI a, __m128i k) { return _mm256_sll_epi32(a, k); }
inline int anyI(VI a) { return _mm256_movemask_epi8(a); }
inline VF toF(VI a) { return _mm256_cvtepi32_ps(a); }
inline VI truncI(VF a) { return _mm256_cvttps_epi32(a); }
inline VI nearI(VF a) { return _mm256_cvtps_epi32(a); }
inline VI selectI(VI m, VI a, VI b) { return _mm256_blendv_epi8(b, a, m); }  // m ? a : b
inline VI geF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GE_OQ)); }
inline VF absF(VF a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
inline VI asI(VF a) { return _mm256_castps_si256(a); }
inline VF mulF(VF a, VF b) { return _mm256_mul_ps(a, b); }
inline VF divF(VF a, VF b) { return _mm256_div_ps(a, b); }
inline VF addF(VF a, VF b) { return _mm256_add_ps(a, b); }
inline VF subF(VF a, VF b) { return _mm256_sub_ps(a, b); }
inline VF andF(VF a, VF b) { return _mm256_and_ps(a, b); }
inline VI ltF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
inline VI eqF(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_EQ_OQ)); }
inline VF asF(VI a) { return _mm256_castsi256_ps(a); }
#else
using VI = __m128i;
using VF = __m128;
constexpr size_t kLanes = 4;
inline VI zeroI() { return _mm_setzero_si128(); }
inline VI splatI(int32_t v) { return _mm_set1_epi32(v); }
inline VF splatF(float v) { return _mm_set1_ps(v); }
inline VI andI(VI a, VI b) { return _mm_and_si128(a, b); }
inline VI andnotI(VI a, VI b) { return _mm_andnot_si128(a, b); }
inline VI orI(VI a, VI b) { return _mm_or_si128(a, b); }
inline VI xorI(VI a, VI b) { return _mm_xor_si128(a, b); }
inline VI add32(VI a, VI b) { return _mm_add_epi32(a, b); }
inline VI sub32(VI a, VI b) { return _mm_sub_epi32(a, b); }
inline VI eq32(VI a, VI b) { return _mm_cmpeq_epi32(a, b); }
inline VI sra31(VI a) { return _mm_srai_epi32(a, 31); }
inline VI abs32(VI a) { return _mm_abs_epi32(a); }
inline VI shl32(VI a, __m128i k) { return _mm_sll_epi32(a, k); }
inline int anyI(VI a) { return _mm_movemask_epi8(a); }
inline VF toF(VI a) { return _mm_cvtepi32_ps(a); }
inline VI truncI(VF a) { return _mm_cvttps_epi32(a); }
inline VI nearI(VF a) { return _mm_cvtps_epi32(a); }
#if defined(__SSE4_1__)
inline VI selectI(VI m, VI a, VI b) { return _mm_blendv_epi8(b, a, m); }
#else
inline VI selectI(VI m, VI a, VI b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
#endif
inline VI geF(VF a, VF b) { return _mm_castps_si128(_mm_cmpge_ps(a, b)); }
inline VF absF(VF a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
inline VI asI(VF a) { return _mm_castps_si128(a); }
inline VF mulF(VF a, VF b) { return _mm_mul_ps(a, b); }
inline VF divF(VF a, VF b) { return _mm_div_ps(a, b); }
inline VF addF(VF a, VF b) { return _mm_add_ps(a, b); }
inline VF subF(VF a, VF b) { return _mm_sub_ps(a, b); }
inline VF andF(VF a, VF b) { return _mm_and_ps(a, b); }
inline VI ltF(VF a, VF b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
inline VI eqF(VF a, VF b) { return _mm_castps_si128(_mm_cmpeq_ps(a, b)); }
inline VF asF(VI a) { return _mm_castsi128_ps(a); }
#endif

// R(n / (d * scale)) for int32 lanes with d != 0, inside the bounds of lanesExact (scale = 2^sf for
// sf >= 0; the dividend lanes carry 2^-sf otherwise). Near needs round-to-nearest in MXCSR.
template <Rnd R>
inline VI quotientLanes(VI n, VI d, VF scale) {
  const VF q = divF(toF(n), mulF(toF(d), scale));
  if constexpr (R == Rnd::Near) {
    return nearI(q);
  } else if constexpr (R == Rnd::Zero) {
    return truncI(q);
  } else {
    const VI t = truncI(q);
    const VI away = geF(absF(subF(q, toF(t))), splatF(0.5f));
    return add32(t, andI(away, orI(sra31(asI(q)), splatI(1))));
  }
}

// Groups of kCount elements as kVecs int32 lane vectors: loads widen, stores saturate to the type.
// zeroLanes(n): lanes that store as the zero-divisor value of n (0, or the bound by the sign of n).
template <class T>
struct Group;

#if defined(__AVX2__)
inline __m256i packOrdered(VI a, VI b) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8); }
template <>
struct Group<Wyq8u> {
  static constexpr size_t kCount = 16, kVecs = 2;
  static VI zeroLanes(VI n) { return _mm256_slli_epi32(n, 8); }
  static void load(const Wyq8u* p, VI* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    v[0] = _mm256_cvtepu8_epi32(x);
    v[1] = _mm256_cvtepu8_epi32(_mm_srli_si128(x, 8));
  }
  static void store(Wyq8u* p, const VI* v) {
    const __m256i w = packOrdered(v[0], v[1]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1)));
  }
};
template <>
struct Group<Wyq16s> {
  static constexpr size_t kCount = 16, kVecs = 2;
  static VI zeroLanes(VI n) { return _mm256_slli_epi32(n, 16); }
  static void load(const Wyq16s* p, VI* v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    v[0] = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(x));
    v[1] = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(x, 1));
  }
  static void store(Wyq16s* p, const VI* v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), packOrdered(v[0], v[1]));
  }
};
template <>
struct Group<Wyq16u> {
  static constexpr size_t kCount = 16, kVecs = 2;
  static VI zeroLanes(VI n) { return _mm256_andnot_si256(_mm256_cmpeq_epi32(n, zeroI()), splatI(0x7FFFFFFF)); }
  static void load(const Wyq16u* p, VI* v) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    v[0] = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(x));
    v[1] = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(x, 1));
  }
  static void store(Wyq16u* p, const VI* v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(v[0], v[1]), 0xD8));
  }
};
#else
template <>
struct Group<Wyq8u> {
  static constexpr size_t kCount = 16, kVecs = 4;
  static VI zeroLanes(VI n) { return _mm_slli_epi32(n, 8); }
  static void load(const Wyq8u* p, VI* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), z = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(x, z), hi = _mm_unpackhi_epi8(x, z);
    v[0] = _mm_unpacklo_epi16(lo, z), v[1] = _mm_unpackhi_epi16(lo, z);
    v[2] = _mm_unpacklo_epi16(hi, z), v[3] = _mm_unpackhi_epi16(hi, z);
  }
  static void store(Wyq8u* p, const VI* v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3])));
  }
};
template <>
struct Group<Wyq16s> {
  static constexpr size_t kCount = 8, kVecs = 2;
  static VI zeroLanes(VI n) { return _mm_slli_epi32(n, 16); }
  static void load(const Wyq16s* p, VI* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    v[0] = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
    v[1] = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
  }
  static void store(Wyq16s* p, const VI* v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(v[0], v[1]));
  }
};
template <>
struct Group<Wyq16u> {
  static constexpr size_t kCount = 8, kVecs = 2;
  static VI zeroLanes(VI n) { return _mm_andnot_si128(_mm_cmpeq_epi32(n, zeroI()), splatI(0x7FFFFFFF)); }
  static void load(const Wyq16u* p, VI* v) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), z = _mm_setzero_si128();
    v[0] = _mm_unpacklo_epi16(x, z);
    v[1] = _mm_unpackhi_epi16(x, z);
  }
  // Lanes are never negative here. Without SSE4.1: biased by -32768, packed with signed saturation and
  // biased back.
  static void store(Wyq16u* p, const VI* v) {
#if defined(__SSE4_1__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi32(v[0], v[1]));
#else
    const __m128i b = _mm_set1_epi32(32768);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(v[0], b), _mm_sub_epi32(v[1], b)),
                                   _mm_set1_epi16(-32768)));
#endif
  }
};
#endif

// Operand sources of a row: a vector, or one value in every element.
template <class T>
struct VecSrc {
  const T* p;
  void lanes(size_t i, VI* v) const { Group<T>::load(p + i, v); }
  int64_t at(size_t i) const { return p[i]; }
};
template <class T>
struct ConstSrc {
  int64_t c;
  VI v;
  explicit ConstSrc(int64_t value) : c(value), v(splatI(static_cast<int32_t>(value))) {}
  void lanes(size_t, VI* out) const {
    for (size_t k = 0; k < 4; ++k) out[k] = v;
  }
  int64_t at(size_t) const { return c; }
};

// dst[i] = R(n[i] * 2^-sf / d[i]) saturated, zero divisors as zeroDivisorValue; returns the indicator.
// The lanes run only where lanesExact holds for the operand types; every other element, and the tail,
// goes through quotientOf, which gives the same values.
template <Rnd R, class TN, class TD, class TO, class NS, class DS>
inline int32_t divRow(const NS& ns, const DS& ds, TO* dst, size_t len, int32_t sf) {
  using LN = std::numeric_limits<TN>;
  const uint64_t nMax = magOf(LN::min()) > static_cast<uint64_t>(LN::max()) ? magOf(LN::min())
                                                                            : static_cast<uint64_t>(LN::max());
  size_t i = 0;
  int zero = 0;
  if (len >= 16 && lanesExact<R>(sf, nMax)) {
    const __m128i k = _mm_cvtsi32_si128(sf < 0 ? -sf : 0);
    float scalef = 1.0f;
    for (int32_t s = 0; s < sf; ++s) scalef *= 2.0f;
    const VF scale = splatF(scalef);
    const FpEnvGuard rounding = R == Rnd::Near ? FpEnvGuard::roundingMerged(0) : FpEnvGuard::untouched();
    VI zeros = zeroI();
    using G = Group<TO>;
    for (; i + G::kCount <= len; i += G::kCount) {
      VI n[4], d[4], q[4];
      ns.lanes(i, n);
      ds.lanes(i, d);
      for (size_t v = 0; v < G::kVecs; ++v) {
        const VI zd = eq32(d[v], zeroI());
        zeros = orI(zeros, zd);
        // A zero divisor divides by 1; its lane takes the zero-divisor value.
        const VI m = quotientLanes<R>(shl32(n[v], k), sub32(d[v], zd), scale);
        q[v] = selectI(zd, G::zeroLanes(n[v]), m);
      }
      G::store(dst + i, q);
    }
    zero = anyI(zeros);
  }
  for (; i < len; ++i) {
    const int64_t n = ns.at(i), d = ds.at(i);
    if (d == 0) {
      zero = 1;
      dst[i] = zeroDivisorValue<TO>(n);
    } else {
      dst[i] = quotientOf<TO, R>(n, d, sf);
    }
  }
  return zero != 0 ? 1 : 0;
}

}  // namespace divx

WYQ_NS_END

#endif
