// Conversions between signed 64-bit integers and double precision.
//
// 64s -> 64f rounds once, under the rounding control of the x87 control word (to nearest with ties to even
// in the default environment). The value is formed as hi * 2^32 + lo from the two 32-bit halves: both
// terms are exact doubles, so their one SSE addition, run with the MXCSR rounding field set to the x87
// field, is the single rounding.
//
// 64f -> 64s times 2^-scaleFactor: RoundHalfAway half away from zero, RoundNear nearest with ties to even,
// every other code toward zero. Magnitudes of 2^63 and more and the infinities saturate by sign; a NaN gives
// MAX or MIN by its sign bit, except half away, where every NaN gives MIN. The product by the power of two
// is exact wherever it decides the result (two factors beyond the double exponent range), so every mode
// rounds the exact value, whatever the caller's rounding fields.
#include <immintrin.h>
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "signal/convert/convert_round.h"
#include "wyq/wyqsignal.h"

WYQ_NS_BEGIN

namespace {

// hi * 2^32 + lo from the 32-bit halves: both terms exact, their sum the one rounding.
#if defined(__AVX2__)
constexpr int kIntLanes = 4;
inline void cvtInt64(const int64_t* s, double* d) {
  const __m256i v = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)),
                                                _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
  const __m128i lo = _mm_xor_si128(_mm256_castsi256_si128(v), _mm_set1_epi32(INT32_MIN));
  const __m256d h = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1)), _mm256_set1_pd(0x1p32));
  const __m256d l = _mm256_add_pd(_mm256_cvtepi32_pd(lo), _mm256_set1_pd(0x1p31));
  _mm256_storeu_pd(d, _mm256_add_pd(h, l));
}
#else
constexpr int kIntLanes = 2;
inline void cvtInt64(const int64_t* s, double* d) {
#if defined(__x86_64__)
  // The scalar conversion rounds once under the same field and is quicker than two lanes here.
  d[0] = static_cast<double>(s[0]);
  d[1] = static_cast<double>(s[1]);
#else
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));  // lo0 hi0 lo1 hi1
  const __m128i lo = _mm_xor_si128(_mm_shuffle_epi32(v, 0x08), _mm_set1_epi32(INT32_MIN));
  const __m128i hi = _mm_shuffle_epi32(v, 0x0D);
  const __m128d h = _mm_mul_pd(_mm_cvtepi32_pd(hi), _mm_set1_pd(0x1p32));
  const __m128d l = _mm_add_pd(_mm_cvtepi32_pd(lo), _mm_set1_pd(0x1p31));
  _mm_storeu_pd(d, _mm_add_pd(h, l));
#endif
}
#endif

using cvtround::Rnd;

// Double to 64-bit integer in vector registers. The magnitude a = |x * 2^-sf| (exact) is split exactly as
// hi * 2^32 + f, hi by a truncating conversion of a * 2^-32 and f = a - hi * 2^32 by subtraction; f is
// rounded by adding 2^52 under the MXCSR rounding field (nearest for nearest, toward zero for the other
// modes; half away adds 0.5 first, which under truncation keeps floor(f + 0.5)) and read from the bits of
// the sum. The sign is applied last. a >= 2^63 and the infinities saturate by sign; a NaN takes the
// family's value by its sign bit.
template <int Bits>
struct Lanes64;

#if defined(__AVX2__)
template <>
struct Lanes64<256> {
  using D = __m256d;
  using I = __m256i;
  static constexpr int N = 4;
  static D load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(int64_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<I*>(p), v); }
  static D set(double v) { return _mm256_set1_pd(v); }
  static I seti(int64_t v) { return _mm256_set1_epi64x(v); }
  static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
  static D add(D a, D b) { return _mm256_add_pd(a, b); }
  static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D unord(D a) { return _mm256_cmp_pd(a, a, _CMP_UNORD_Q); }
  static I pick(I m, I a, I b) { return _mm256_blendv_epi8(b, a, m); }
  static I bits(D a) { return _mm256_castpd_si256(a); }
  static D fromBits(I a) { return _mm256_castsi256_pd(a); }
  static I sign(D a) { return _mm256_srai_epi32(_mm256_shuffle_epi32(bits(a), 0xF5), 31); }
  // Truncated high halves (a < 2^63) as 64-bit lanes, and their value times 2^32 as doubles.
  static I high(D a, D* back) {
    const __m128i h = _mm256_cvttpd_epi32(_mm256_mul_pd(a, set(0x1p-32)));
    *back = _mm256_mul_pd(_mm256_cvtepi32_pd(h), set(0x1p32));
    return _mm256_slli_epi64(_mm256_cvtepu32_epi64(h), 32);
  }
  static I band(I a, I b) { return _mm256_and_si256(a, b); }
  static I bor(I a, I b) { return _mm256_or_si256(a, b); }
  static I bxor(I a, I b) { return _mm256_xor_si256(a, b); }
  static I sub64(I a, I b) { return _mm256_sub_epi64(a, b); }
  static I add64(I a, I b) { return _mm256_add_epi64(a, b); }
  static D notBelow(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NLT_UQ); }
  static bool any(D m) { return _mm256_movemask_pd(m) != 0; }
};
#endif

template <>
struct Lanes64<128> {
  using D = __m128d;
  using I = __m128i;
  static constexpr int N = 2;
  static D load(const double* p) { return _mm_loadu_pd(p); }
  static void store(int64_t* p, I v) { _mm_storeu_si128(reinterpret_cast<I*>(p), v); }
  static D set(double v) { return _mm_set1_pd(v); }
  static I seti(int64_t v) { return _mm_set1_epi64x(v); }
  static D mul(D a, D b) { return _mm_mul_pd(a, b); }
  static D add(D a, D b) { return _mm_add_pd(a, b); }
  static D sub(D a, D b) { return _mm_sub_pd(a, b); }
  static D unord(D a) { return _mm_cmpunord_pd(a, a); }
  static I pick(I m, I a, I b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
  static I bits(D a) { return _mm_castpd_si128(a); }
  static D fromBits(I a) { return _mm_castsi128_pd(a); }
  static I sign(D a) { return _mm_srai_epi32(_mm_shuffle_epi32(bits(a), 0xF5), 31); }
  static I high(D a, D* back) {
    const __m128i h = _mm_cvttpd_epi32(_mm_mul_pd(a, set(0x1p-32)));
    *back = _mm_mul_pd(_mm_cvtepi32_pd(h), set(0x1p32));
    return _mm_unpacklo_epi32(_mm_setzero_si128(), h);
  }
  static I band(I a, I b) { return _mm_and_si128(a, b); }
  static I bor(I a, I b) { return _mm_or_si128(a, b); }
  static I bxor(I a, I b) { return _mm_xor_si128(a, b); }
  static I sub64(I a, I b) { return _mm_sub_epi64(a, b); }
  static I add64(I a, I b) { return _mm_add_epi64(a, b); }
  static D notBelow(D a, D b) { return _mm_cmpnlt_pd(a, b); }
  static bool any(D m) { return _mm_movemask_pd(m) != 0; }
};

#if defined(__AVX2__)
using L = Lanes64<256>;
#else
using L = Lanes64<128>;
#endif

struct Scale64 {
  double s1, s2;
  int64_t nanPos, nanNeg;
};

template <int Muls>
inline L::D scaled(const double* src, const Scale64& k) {
  L::D p = L::load(src);
  if (Muls >= 1) p = L::mul(p, L::set(k.s1));
  if (Muls >= 2) p = L::mul(p, L::set(k.s2));
  return p;
}

// Every magnitude: a = hi * 2^32 + f exactly (hi < 2^31 while a < 2^63), f rounded through the 2^52 offset
// (a carry into bit 32 is kept by the 64-bit addition).
template <Rnd R>
inline L::I wideBlock(L::D p, L::D a, L::I sign, const Scale64& k) {
  L::D back;
  const L::I hi = L::high(a, &back);
  L::D f = L::sub(a, back);
  if (R == Rnd::Away) f = L::add(f, L::set(0.5));
  const L::I lo = L::sub64(L::bits(L::add(f, L::set(0x1p52))), L::seti(0x4330000000000000));
  L::I r = L::sub64(L::bxor(L::add64(hi, lo), sign), sign);
  const L::D special = L::notBelow(a, L::set(0x1p63));  // a >= 2^63, an infinity or a NaN
  r = L::pick(L::bits(special), L::bxor(L::seti(INT64_MAX), sign), r);
  return L::pick(L::bits(L::unord(p)), L::pick(sign, L::seti(k.nanNeg), L::seti(k.nanPos)), r);
}

// Magnitudes below 2^52 round directly through the offset; a block with any other element takes wideBlock.
template <Rnd R, int Muls>
inline void block64(const double* src, int64_t* dst, const Scale64& k) {
  const L::D p = scaled<Muls>(src, k);
  const L::I sign = L::sign(p);
  const L::D a = L::fromBits(L::band(L::bits(p), L::seti(INT64_MAX)));
  const L::D two52 = L::set(0x1p52);
  if (L::any(L::notBelow(a, two52))) {
    L::store(dst, wideBlock<R>(p, a, sign, k));
    return;
  }
  const L::D t = L::add(R == Rnd::Away ? L::add(a, L::set(0.5)) : a, two52);
  const L::I m = L::sub64(L::bits(t), L::seti(0x4330000000000000));
  L::store(dst, L::sub64(L::bxor(m, sign), sign));
}

#if defined(__x86_64__) && !defined(__AVX2__)
// Two lanes lose to the scalar 64-bit conversion; that converts each element, and the integer indefinite
// (NaN, 2^63 and more, or a legitimate MIN) is resolved from the scaled value.
template <Rnd R, int Muls>
void convertRow64(const double* src, int64_t* dst, int32_t len, const Scale64& k) {
  for (int32_t i = 0; i < len; ++i) {
    __m128d p = _mm_load_sd(src + i);
    if (Muls >= 1) p = _mm_mul_sd(p, _mm_set_sd(k.s1));
    if (Muls >= 2) p = _mm_mul_sd(p, _mm_set_sd(k.s2));
    int64_t r;
    if (R == Rnd::Near) {
      r = _mm_cvtsd_si64(p);
    } else if (R == Rnd::Zero) {
      r = _mm_cvttsd_si64(p);
    } else {
      const __m128d h = _mm_or_pd(_mm_and_pd(p, _mm_set_sd(-0.0)), _mm_set_sd(0.5));
      r = _mm_cvttsd_si64(_mm_add_sd(p, h));
    }
    if (r == INT64_MIN) {
      const double y = _mm_cvtsd_f64(p);
      if (y != y)
        r = _mm_movemask_pd(p) & 1 ? k.nanNeg : k.nanPos;
      else if (y > 0)
        r = INT64_MAX;
    }
    dst[i] = r;
  }
}
#else
template <Rnd R, int Muls>
void convertRow64(const double* src, int64_t* dst, int32_t len, const Scale64& k) {
  int32_t i = 0;
  for (; i + 2 * L::N <= len; i += 2 * L::N) {
    block64<R, Muls>(src + i, dst + i, k);
    block64<R, Muls>(src + i + L::N, dst + i + L::N, k);
  }
  for (; i + L::N <= len; i += L::N) block64<R, Muls>(src + i, dst + i, k);
  if (i < len) {
    double s[L::N] = {};
    int64_t d[L::N];
    for (int32_t j = 0; j < len - i; ++j) s[j] = src[i + j];
    block64<R, Muls>(s, d, k);
    for (int32_t j = 0; j < len - i; ++j) dst[i + j] = d[j];
  }
}
#endif

template <int Muls>
void convert64f64sIn(Rnd r, const double* src, int64_t* dst, int32_t len, const Scale64& k) {
  cvtround::MxcsrScope env(r == Rnd::Near ? 0u : 0x6000u);
  if (r == Rnd::Near)
    convertRow64<Rnd::Near, Muls>(src, dst, len, k);
  else if (r == Rnd::Zero)
    convertRow64<Rnd::Zero, Muls>(src, dst, len, k);
  else
    convertRow64<Rnd::Away, Muls>(src, dst, len, k);
}

void convert64f64s(Rnd r, const double* src, int64_t* dst, int32_t len, int32_t sf, int64_t nanPos,
                   int64_t nanNeg) {
  if (sf == 0) {
    convert64f64sIn<0>(r, src, dst, len, Scale64{1.0, 1.0, nanPos, nanNeg});
  } else if (sf >= -1022 && sf <= 1022) {
    convert64f64sIn<1>(r, src, dst, len, Scale64{cvtround::pow2d(-sf), 1.0, nanPos, nanNeg});
  } else {
    const int32_t c = sf < -1200 ? -1200 : (sf > 1200 ? 1200 : sf), a = c / 2;
    convert64f64sIn<2>(r, src, dst, len, Scale64{cvtround::pow2d(-a), cvtround::pow2d(a - c), nanPos, nanNeg});
  }
}

}  // namespace

void ownsConvert_64s64f_R4(const Wyq64s* src, Wyq64f* dst, int32_t len) {
  const uint32_t rc = static_cast<uint32_t>(fpenv::readX87Control() & 0x0C00) << 3;
  cvtround::MxcsrScope env(rc);
  int32_t i = 0;
  for (; i + kIntLanes <= len; i += kIntLanes) cvtInt64(src + i, dst + i);
  if (i < len) {
    int64_t s[kIntLanes] = {};
    double d[kIntLanes];
    for (int32_t j = 0; j < len - i; ++j) s[j] = src[i + j];
    cvtInt64(s, d);
    for (int32_t j = 0; j < len - i; ++j) dst[i + j] = d[j];
  }
}

// nearest 1: to nearest with ties to even; 0: toward zero.
void ownsConvert_64f64s_Sfs_R4(const Wyq64f* src, Wyq64s* dst, int32_t len, int32_t nearest, int32_t scaleFactor) {
  convert64f64s(nearest ? Rnd::Near : Rnd::Zero, src, dst, len, scaleFactor, INT64_MAX, INT64_MIN);
}

void ownsConvertFin_64f64s_Sfs(const Wyq64f* src, Wyq64s* dst, int32_t len, int32_t scaleFactor) {
  convert64f64s(Rnd::Away, src, dst, len, scaleFactor, INT64_MIN, INT64_MIN);
}

WYQ_NS_END

namespace k = wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqsConvert_64s64f)(const Wyq64s* src, Wyq64f* dst, int len) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  k::ownsConvert_64s64f_R4(src, dst, len);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64s64f);

extern "C" StatusCode WYQ_FN(wyqsConvert_64f64s_Sfs)(const Wyq64f* src, Wyq64s* dst, int len, RoundMode rndMode,
                                                     int scaleFactor) {
  if (!src || !dst) return ErrNullPointer;
  if (len < 1) return ErrSize;
  if (rndMode == RoundHalfAway)
    k::ownsConvertFin_64f64s_Sfs(src, dst, len, scaleFactor);
  else
    k::ownsConvert_64f64s_Sfs_R4(src, dst, len, rndMode == RoundNear, scaleFactor);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqsConvert_64f64s_Sfs);
