// Vector bodies of the integer pipelines: one step is kStep consecutive elements, taken as int16 lanes of
// one integer register and widened to two registers of int32 (or float) lanes.
//
// The widening keeps the instructions' in-half order: lo holds elements 0-3 (and 8-11 in the 32-byte
// form), hi elements 4-7 (and 12-15). Every operation here is per lane, and the narrowing packs work
// within 128-bit halves too, so packing (lo, hi) gives the elements back in order with no lane permute.
// Each lane does exactly the scalar body's operations in its order; no lane depends on the width.
#ifndef WYQ_VISION_PIPELINE_VEC_H
#define WYQ_VISION_PIPELINE_VEC_H

#include "simd/simd.h"
#include "vision/pipeline/pipeline.h"

WYQ_NS_BEGIN
namespace pipeline {
namespace vec {

constexpr int kW = simd::kIntBytes;
constexpr int kStep = kW / 2;
typedef simd::Vec<int16_t, kW> V16;
typedef simd::Vec<int32_t, kW> V32;
typedef simd::Vec<float, kW> VF;

struct Wide {
  V32 lo, hi;
};

// The taps of a row pass broadcast once a call (the first kKept; any others at each use), tap j being
// f(j): the stores may alias the caller's taps, which would otherwise be loaded, converted and broadcast
// again at every step.
template <class V, class F>
struct HeldTaps {
  static constexpr int kKept = 64;
  F f;
  V v[kKept];
  HeldTaps(F g, int32_t n) : f(g) {
    for (int32_t j = 0; j < n && j < kKept; ++j) v[j] = simd::splat<V>(f(j));
  }
  WYQ_SIMD_INLINE V operator[](int32_t j) const { return j < kKept ? v[j] : simd::splat<V>(f(j)); }
};
template <class V, class F>
HeldTaps<V, F> heldTaps(F f, int32_t n) {
  return HeldTaps<V, F>(f, n);
}
struct WideF {
  VF lo, hi;
};

// kStep bytes from p, zero-extended to int16 lanes (one widening load where the build has it).
template <class V = V16>
WYQ_SIMD_INLINE V load8u(const uint8_t* p) {
  return simd::loadWiden<V, uint8_t>(p);
}
// kStep int16 elements from p.
WYQ_SIMD_INLINE V16 load16(const uint8_t* p) { return simd::load<V16>(p); }

// The exact int32 products x * k of int16 lanes (k the same in every lane), in the in-half order.
template <class V>
WYQ_SIMD_INLINE Wide mulWide(V x, V k) {
  const auto a = simd::nat(x), b = simd::nat(k);
  if constexpr (sizeof(V) == 32) {
    const __m256i l = _mm256_mullo_epi16(a, b), h = _mm256_mulhi_epi16(a, b);
    return {simd::fromNat<V32>(_mm256_unpacklo_epi16(l, h)), simd::fromNat<V32>(_mm256_unpackhi_epi16(l, h))};
  } else {
    const __m128i l = _mm_mullo_epi16(a, b), h = _mm_mulhi_epi16(a, b);
    return {simd::fromNat<V32>(_mm_unpacklo_epi16(l, h)), simd::fromNat<V32>(_mm_unpackhi_epi16(l, h))};
  }
}
// int16 lanes sign-extended to int32, in the in-half order.
template <class V>
WYQ_SIMD_INLINE Wide widen(V x) {
  const auto a = simd::nat(x);
  if constexpr (sizeof(V) == 32) {
    const __m256i s = _mm256_srai_epi16(a, 15);
    return {simd::fromNat<V32>(_mm256_unpacklo_epi16(a, s)), simd::fromNat<V32>(_mm256_unpackhi_epi16(a, s))};
  } else {
    const __m128i s = _mm_srai_epi16(a, 15);
    return {simd::fromNat<V32>(_mm_unpacklo_epi16(a, s)), simd::fromNat<V32>(_mm_unpackhi_epi16(a, s))};
  }
}
// uint16 lanes zero-extended to int32, in the in-half order.
template <class V>
WYQ_SIMD_INLINE Wide widenU(V x) {
  const auto a = simd::nat(x);
  if constexpr (sizeof(V) == 32) {
    const __m256i z = _mm256_setzero_si256();
    return {simd::fromNat<V32>(_mm256_unpacklo_epi16(a, z)), simd::fromNat<V32>(_mm256_unpackhi_epi16(a, z))};
  } else {
    const __m128i z = _mm_setzero_si128();
    return {simd::fromNat<V32>(_mm_unpacklo_epi16(a, z)), simd::fromNat<V32>(_mm_unpackhi_epi16(a, z))};
  }
}
WYQ_SIMD_INLINE Wide operator+(const Wide& a, const Wide& b) { return {a.lo + b.lo, a.hi + b.hi}; }
WYQ_SIMD_INLINE WideF toFloat(const Wide& a) { return {simd::toFloat(a.lo), simd::toFloat(a.hi)}; }
WYQ_SIMD_INLINE WideF operator+(const WideF& a, const WideF& b) { return {a.lo + b.lo, a.hi + b.hi}; }
WYQ_SIMD_INLINE WideF operator*(const WideF& a, VF b) { return {a.lo * b, a.hi * b}; }

// q clamped to [-32768, 32767] and converted in the caller's rounding mode (roundClamp16s per lane, for
// the finite q of these passes).
WYQ_SIMD_INLINE V32 roundClamp16s(VF q) {
  return simd::toInt32(simd::minOf(simd::maxOf(q, simd::splat<VF>(-32768.0f)), simd::splat<VF>(32767.0f)));
}
WYQ_SIMD_INLINE Wide roundClamp16s(const WideF& q) { return {roundClamp16s(q.lo), roundClamp16s(q.hi)}; }
// A register of sums rounded to int32 lanes for a saturating pack: with narrow weights (pipeline.h) the
// pack clamps them; otherwise clamped first.
template <bool Narrow>
WYQ_SIMD_INLINE V32 roundForPack(VF q) {
  if constexpr (Narrow) return simd::toInt32(q);
  else return roundClamp16s(q);
}

// q clamped to [0, 65535] and truncated (truncClamp16u per lane, for finite q).
WYQ_SIMD_INLINE V32 truncClamp16u(VF q) {
  return simd::truncToInt32(simd::minOf(simd::maxOf(q, simd::zero<VF>()), simd::splat<VF>(65535.0f)));
}
WYQ_SIMD_INLINE Wide truncClamp16u(const WideF& q) { return {truncClamp16u(q.lo), truncClamp16u(q.hi)}; }
// int32 lanes in [0, 65535], in the in-half order, to kStep uint16 elements at p (biased into the signed
// range for the signed pack, which every build has).
template <class W = Wide>
WYQ_SIMD_INLINE void storeU16(uint8_t* p, const W& v) {
  const auto a = simd::nat(v.lo), b = simd::nat(v.hi);
  if constexpr (sizeof(v.lo) == 32) {
    const __m256i bias = _mm256_set1_epi32(32768);
    const __m256i s = _mm256_packs_epi32(_mm256_sub_epi32(a, bias), _mm256_sub_epi32(b, bias));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_xor_si256(s, _mm256_set1_epi16(-32768)));
  } else {
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i s = _mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_xor_si128(s, _mm_set1_epi16(-32768)));
  }
}

// Saturated narrowing of int32 lanes in the in-half order to kStep elements of D (int16, int8 or uint8)
// stored at p.
template <class D, class W = Wide>
WYQ_SIMD_INLINE void storeSat(uint8_t* p, const W& v) {
  const auto a = simd::nat(v.lo), b = simd::nat(v.hi);
  if constexpr (sizeof(v.lo) == 32) {
    const __m256i s = _mm256_packs_epi32(a, b);
    if constexpr (sizeof(D) == 2) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), s);
    } else {
      const __m128i l = _mm256_castsi256_si128(s), h = _mm256_extracti128_si256(s, 1);
      const __m128i r = std::is_signed_v<D> ? _mm_packs_epi16(l, h) : _mm_packus_epi16(l, h);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), r);
    }
  } else {
    const __m128i s = _mm_packs_epi32(a, b);
    if constexpr (sizeof(D) == 2) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s);
    } else {
      const __m128i r = std::is_signed_v<D> ? _mm_packs_epi16(s, s) : _mm_packus_epi16(s, s);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), r);
    }
  }
}

// fl(a + b) per lane for int32 lanes a and b whose sum may leave 32 bits: the sum is exact in double
// precision, so its one conversion to single precision is the rounding of the exact value.
template <class V>
WYQ_SIMD_INLINE VF sumToFloat(V a, V b) {
  const auto x = simd::nat(a), y = simd::nat(b);
  if constexpr (sizeof(V) == 32) {
    const __m256d l = _mm256_add_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)),
                                    _mm256_cvtepi32_pd(_mm256_castsi256_si128(y)));
    const __m256d h = _mm256_add_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)),
                                    _mm256_cvtepi32_pd(_mm256_extracti128_si256(y, 1)));
    return simd::fromNat<VF>(_mm256_set_m128(_mm256_cvtpd_ps(h), _mm256_cvtpd_ps(l)));
  } else {
    const __m128d l = _mm_add_pd(_mm_cvtepi32_pd(x), _mm_cvtepi32_pd(y));
    const __m128d h = _mm_add_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(x, x)), _mm_cvtepi32_pd(_mm_unpackhi_epi64(y, y)));
    return simd::fromNat<VF>(_mm_movelh_ps(_mm_cvtpd_ps(l), _mm_cvtpd_ps(h)));
  }
}
WYQ_SIMD_INLINE WideF sumToFloat(const Wide& a, const Wide& b) { return {sumToFloat(a.lo, b.lo), sumToFloat(a.hi, b.hi)}; }

// kStep elements of S (8u or 16s) at p as int16 lanes.
template <class S>
WYQ_SIMD_INLINE V16 loadAs16(const uint8_t* p) {
  if constexpr (sizeof(S) == 1) return load8u(p);
  else return load16(p);
}

// Window sums S = sum_j k_j x_j of kStep consecutive outputs, tap j's elements loaded by the caller as
// int16 lanes: adjacent taps are taken in pairs, their elements interleaved and multiplied by the pair
// (k_j, k_j+1) with one multiply-add per 32-bit lane. With mirror-symmetric taps (k_j = k_n-1-j) the two
// elements of each mirrored pair are added first and the sum taken once. Callers guarantee that each
// element (each mirrored sum) fits int16 and that sum_j |k_j| |x_j| < 2^31: then every product and
// partial sum is exact, and any grouping of the terms is S itself. Lanes come in the in-half order.
template <int MaxTaps>
struct PairSum {
  int32_t words[(MaxTaps + 1) / 2];  // (k_2q as the low 16 bits, k_2q+1 or 0 as the high 16 bits)
  int32_t taps, terms, pairs;         // terms: elements after folding (taps, or (taps + 1) / 2)
  bool sym;

  // n <= MaxTaps; fold: mirrored pairs may be added first (their sums fit int16).
  void init(const Wyq16s* k, int32_t n, bool fold = true) {
    taps = n;
    sym = fold;
    for (int32_t j = 0; j < n / 2; ++j) sym = sym && k[j] == k[n - 1 - j];
    terms = sym ? (n + 1) / 2 : n;
    pairs = (terms + 1) / 2;
    for (int32_t q = 0; q < pairs; ++q) {
      const uint32_t hi = 2 * q + 1 < terms ? static_cast<uint16_t>(k[2 * q + 1]) : 0u;
      words[q] = static_cast<int32_t>(static_cast<uint16_t>(k[2 * q]) | hi << 16);
    }
  }
  // at(i) loads the int16 lanes of tap i's elements; fill stands beside a lone last element (an odd
  // number of terms), where its word's high half (0 from init) multiplies it.
  template <bool Sym, int K, class At>
  WYQ_SIMD_INLINE Wide sum(const At& at, V16 fill = simd::zero<V16>()) const {
    const int32_t n = K ? K : taps, m = Sym ? (n + 1) / 2 : n;
    auto term = [&](int32_t i) {
      if (Sym && i < n / 2) return at(i) + at(n - 1 - i);
      return at(i);
    };
    Wide s{};
    for (int32_t q = 0; 2 * q < m; ++q) {
      const V16 a = term(2 * q), b = 2 * q + 1 < m ? term(2 * q + 1) : fill;
      const V16 w = simd::as<V16>(simd::splat<V32>(words[q]));
      const V32 lo = simd::mulAddPairs(simd::interleaveLo(a, b), w);
      const V32 hi = simd::mulAddPairs(simd::interleaveHi(a, b), w);
      s = q == 0 ? Wide{lo, hi} : Wide{s.lo + lo, s.hi + hi};
    }
    return s;
  }
};

// Mirror-symmetric 3-tap sums S = k0 (x0 + x2) + k1 x1 of elements 0 <= x <= bound, divided by 2^s
// (3 <= s <= 22) and rounded: delta > 0 with bound + delta in int16 and C = k1 delta such that 2^23 <= C,
// C's exponent plus s below 255, m = C mod 2^23 a multiple of 2^(s+1) and m + bound (2 k0 + k1) < 2^23,
// the taps nonnegative. Then for every S (0 <= S <= bound (2 k0 + k1)) the bits of S + C, which the
// multiply-add forms with x1 + delta for x1, are the float 2^E (1 + (m + S) 2^-23); adding 1.5 2^(E+s),
// whose ulp is 2^(E-23+s), rounds m + S at 2^s in the caller's mode (the sum is positive, m 2^-s even),
// and the result's bits less those of fl(C) + 1.5 2^(E+s) (exact) are S 2^-s rounded as the conversion
// rounds it. C goes to *c; 0 when there is no such delta.
inline int32_t foldOffset(int32_t k0, int32_t k1, int32_t s, int32_t bound, uint32_t* c) {
  if (k0 < 0 || k1 <= 0 || s < 3 || s > 22 || bound < 0 || bound > 32767) return 0;
  const int64_t smax = int64_t{bound} * (2 * int64_t{k0} + k1);
  const int z = __builtin_ctz(static_cast<uint32_t>(k1));
  const int64_t g = int64_t{1} << (s + 1 > z ? s + 1 - z : 0);
  int64_t delta = ((int64_t{1} << 23) / k1 + g) / g * g;
  for (int tries = 0; tries < 64 && delta <= 32767 - bound; ++tries, delta += g) {
    const int64_t v = k1 * delta, m = v & 0x7FFFFF;
    if (v < (int64_t{1} << 23) || v >= (int64_t{255 - s} << 23)) continue;
    if (m % (int64_t{1} << (s + 1)) != 0 || m + smax >= (int64_t{1} << 23)) continue;
    *c = static_cast<uint32_t>(v);
    return static_cast<int32_t>(delta);
  }
  return 0;
}

// The inner elements of a row pass whose window sum S = sum_j k_j x_j (x of 8u or 16s, k of 16s) fits
// int32 at every partial sum, kStep at a time: Scale stores roundClamp16s(fl(S) r), otherwise S saturated.
// Element e's tap j is element e + j Ch of the row, so the last step reads no further than the row's end.
//
// 8u rows go through PairSum (an element is at most 255, a mirrored sum at most 510). The step that would
// leave a tail of fewer than kStep elements is taken again over the last kStep elements (each output is a
// function of its window only, so the elements stored twice get the same values). Their
// scaled sums need no clamp: |S| <= 255 * 257 * 2^15 < 2^31 - 2^15, so |fl(S) r| < 2^31 (|r| <= 1), the
// rounded lanes are exact int32, and the saturating pack clamps as roundClamp16s does (clamping to
// integer bounds and rounding commute).
template <class S, int Ch, int K, bool Scale>
struct RowInt {
  const Wyq16s* k;
  int32_t n;
  float r;
  int64_t operator()(const uint8_t* row, uint8_t* d, int64_t m) const {
    if constexpr (sizeof(S) == 1) {
      if (m < kStep) return 0;
      PairSum<K ? K : 257> ps;
      ps.init(k, K ? K : n);
      if (ps.sym) return bytes8u<true>(ps, row, d, m);
      return bytes8u<false>(ps, row, d, m);
    }
    const int32_t taps = K ? K : n;
    // 16s elements: adjacent taps' products summed in pairs by multiply-adds, exact while every partial sum
    // fits int32 (the callers' bound on sum |k_j|); mirrored elements are never added first, their sum
    // leaving int16. Other sizes and callers: one exact product a tap.
    PairSum<K ? K : 1> ps;
    constexpr bool kPairs = sizeof(S) == 2 && K > 0;
    if constexpr (kPairs) ps.init(k, K, false);
    auto step = [&](int64_t e) {
      const uint8_t* p = row + e * sizeof(S);
      Wide s;
      if constexpr (kPairs) {
        s = ps.template sum<false, K>([&](int32_t j) { return load16(p + j * Ch * 2); });
      } else {
        s = mulWide(loadAs16<S>(p), simd::splat<V16>(k[0]));
        for (int32_t j = 1; j < taps; ++j)
          s = s + mulWide(loadAs16<S>(p + j * Ch * sizeof(S)), simd::splat<V16>(k[j]));
      }
      if constexpr (Scale) {
        storeSat<Wyq16s>(d + e * 2, roundClamp16s(toFloat(s) * simd::splat<VF>(r)));
      } else {
        storeSat<Wyq16s>(d + e * 2, s);
      }
    };
    int64_t e = 0;
    for (; e + kStep <= m; e += kStep) step(e);
    if (e < m && m >= kStep) step(m - kStep), e = m;
    return e;
  }

 private:
  // m >= kStep. Out of line, with its own copy of the tap words: the stores may alias anything the caller
  // holds, and the loop keeps the broadcast words in registers only for an object no store can reach.
  template <bool Sym, class P>
  __attribute__((noinline)) int64_t bytes8u(const P& taps, const uint8_t* row, uint8_t* d, int64_t m) const {
    const P ps = taps;
    const VF vr = simd::splat<VF>(r);
    auto step = [&](int64_t e) {
      const uint8_t* p = row + e;
      const Wide s = ps.template sum<Sym, K>([&](int32_t j) { return load8u(p + j * Ch); });
      if constexpr (Scale) {
        const WideF q = toFloat(s) * vr;
        storeSat<Wyq16s>(d + e * 2, Wide{simd::toInt32(q.lo), simd::toInt32(q.hi)});
      } else {
        storeSat<Wyq16s>(d + e * 2, s);
      }
    };
    int64_t e = 0;
    for (; e + kStep <= m; e += kStep) step(e);
    if (e < m) step(m - kStep);
    return m;
  }
};

}  // namespace vec
}  // namespace pipeline
WYQ_NS_END

#endif
