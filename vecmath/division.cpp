// Real division dst[i] = src1[i] / src2[i] at three accuracies, single and double precision.
//
// HA: one IEEE division per element. LA and EP: the processor's reciprocal estimate (RCPPS, relative
// error at most 1.5 * 2^-12), refined in the LA kernels, with the exact division for divisors outside the
// range where the estimate is safe. The estimate's last bits are the processor's own, so the LA and EP
// quotients may differ in their last bits between processor models (never between builds on one).
//
// A zero divisor is reported as WarnSingularity: in single precision only when the numerator is not a
// NaN, in double precision always. Every quotient is written; one report per counted element, in index
// order; the status is 18 when any element was counted.
#include <emmintrin.h>
#include <stdint.h>

#include "vecmath/dispatch.h"
#include "vecmath/harness.h"
#include "vecmath/simd.h"

WYQ_NS_BEGIN
namespace vm {
namespace {

constexpr uint32_t kAbs32 = 0x7FFFFFFF;
constexpr uint32_t kInf32 = 0x7F800000;

// ---- single precision ----------------------------------------------------------------------------------

// Whether a zero divisor counts: single precision skips a NaN numerator.
inline bool countsSingle(float n, float d) { return (bitsOf(d) & kAbs32) == 0 && (bitsOf(n) & kAbs32) <= kInf32; }

StatusCode divSingleHA(const ErrorSink& sink, const float* a, const float* b, float* d, int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, "Div 32f HA", a, b, d, d);
  using S = V128<float>;
  const S::I absMask = S::set1i(kAbs32), zero = _mm_setzero_si128(), inf = S::set1i(kInf32);
  int64_t i = 0;
  for (; len - i >= 4; i += 4) {
    const S::V n = S::loadu(a + i), v = S::loadu(b + i);
    S::storeu(d + i, S::div(n, v));
    // Divisor magnitude zero and numerator magnitude not above +inf (a NaN numerator does not count).
    const uint32_t zeroDivisor = S::eqMask(S::andi(S::bits(v), absMask), zero);
    if (zeroDivisor == 0) continue;
    uint32_t m = zeroDivisor & ~S::gtMask(S::andi(S::bits(n), absMask), inf);
    for (; m; m &= m - 1) frame.report(WarnSingularity, i + __builtin_ctz(m));  // ksrsDiv_HA_special
  }
  for (; i < len; ++i) {
    const float n = ld(a + i), v = ld(b + i);
    st(d + i, n / v);
    if (countsSingle(n, v)) frame.report(WarnSingularity, i);
  }
  return frame.status();
}

// A divisor the vector blocks take the estimate for: 2^-126 <= |d| < 2^126, tested as
// ((bits - 0x00800000) AND 0x7FFFFFFF) >= 0x7E000000 (signed) being false. |d| = 2^126 is special here as
// in the per-element routine: its estimate is 0 (RCPPS flushes the subnormal reciprocal), which would
// make every quotient by it zero.
inline uint32_t blockSpecialMask(V128<float>::V v) {
  using S = V128<float>;
  const S::I x = S::andi(S::subi(S::bits(v), S::set1i(0x00800000)), S::set1i(kAbs32));
  return S::gtMask(x, S::set1i(0x7DFFFFFF));
}

// The quotient from the estimate r of 1/d: LA r * (2 - d * r) * n, EP r * n, each operation rounded to
// single precision in that order.
template <bool Refine>
inline V128<float>::V estimateQuotient(V128<float>::V n, V128<float>::V v) {
  using S = V128<float>;
  const S::V r = S::rcp(v);
  if (!Refine) return S::mul(r, n);
  return S::mul(S::mul(r, S::sub(S::set1(2.0f), S::mul(v, r))), n);
}

// The per-element routine of the LA (ksrsDiv_21_scalar) and EP (ksrsDiv_11_scalar) kernels. Here the
// ordinary range is tested as (a - 0x00800000) < 0x7E000000 unsigned, a the magnitude bits: 2^126 takes
// the exact division.
template <bool Refine, class Env>
inline float divSingleScalar(VmFrame<Env>& frame, float n, float v, float* d, int64_t index) {
  const uint32_t mag = bitsOf(v) & kAbs32;
  if (mag - 0x00800000u < 0x7E000000u) return _mm_cvtss_f32(estimateQuotient<Refine>(_mm_set_ss(n), _mm_set_ss(v)));
  float q = n / v;
  if (countsSingle(n, v)) {
    frame.special(WarnSingularity, index, q, d);  // store, report, read back
    frame.merge(WarnSingularity);
  }
  return q;
}

template <bool Refine>
StatusCode divSingleEstimate(const ErrorSink& sink, const char* name, const float* a, const float* b, float* d,
                             int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, a, b, d, d);
  using S = V128<float>;
  int64_t i = 0;
  while (len - i >= 8) {
    // The block's inputs are held until its quotients are stored, so in-place calls see the inputs as
    // they stood before the call.
    const S::V n0 = S::loadu(a + i), n1 = S::loadu(a + i + 4), v0 = S::loadu(b + i), v1 = S::loadu(b + i + 4);
    if ((blockSpecialMask(v0) | blockSpecialMask(v1)) == 0) {
      S::storeu(d + i, estimateQuotient<Refine>(n0, v0));
      S::storeu(d + i + 4, estimateQuotient<Refine>(n1, v1));
      i += 8;
      continue;
    }
    // A special block: element by element from its first element until the count left is a multiple of
    // eight (at least one element, at most the block), then blocks again.
    alignas(16) float nn[8], vv[8];
    S::store(nn, n0), S::store(nn + 4, n1), S::store(vv, v0), S::store(vv + 4, v1);
    const int64_t start = i;
    do {
      st(d + i, divSingleScalar<Refine>(frame, nn[i - start], vv[i - start], d, i));
      ++i;
    } while ((len - i) % 8 != 0);
  }
  for (; i < len; ++i) st(d + i, divSingleScalar<Refine>(frame, ld(a + i), ld(b + i), d, i));
  return frame.status();
}

// ---- double precision ----------------------------------------------------------------------------------

// The lanes whose divisor is special. HA: exponent field zero (±0 or subnormal). LA and EP: outside
// 2^-1021 <= |d| < 2^1022, that is 0x00200000 <= (hi AND 0x7FFFFFFF) < 0x7FD00000 on the upper word.
enum class DMethod { HA, LA, EP };

// Upper 32-bit words of two doubles in lanes 0 and 1 (lanes 2 and 3 repeat them).
inline __m128i upperWords(__m128d v) { return _mm_shuffle_epi32(_mm_castpd_si128(v), _MM_SHUFFLE(3, 1, 3, 1)); }

template <DMethod M>
inline uint32_t doubleSpecialMask(__m128d v) {
  const __m128i hi = upperWords(v);
  if (M == DMethod::HA) {
    const __m128i e = _mm_and_si128(hi, _mm_set1_epi32(0x7FF00000));
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(e, _mm_setzero_si128())))) & 3u;
  }
  // ((hi AND 0x7FFFFFFF) - 0x80200000) > 0xFFAFFFFF, signed: the subtraction maps the ordinary range onto
  // [INT32_MIN, 0xFFAFFFFF], so the comparison is true exactly for special divisors.
  const __m128i x =
      _mm_sub_epi32(_mm_and_si128(hi, _mm_set1_epi32(0x7FFFFFFF)), _mm_set1_epi32(static_cast<int32_t>(0x80200000u)));
  const __m128i special = _mm_cmpgt_epi32(x, _mm_set1_epi32(static_cast<int32_t>(0xFFAFFFFFu)));
  return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(special))) & 3u;
}

// r0 ~ 1/d from a single-precision estimate of 1 plus the leading 20 fraction bits of d, with d's sign
// and exponent carried in by the subtraction on the upper word; then e = 1 - d r0 and
// R = r0 + s r0 with s = e + e^2 + e^3 + e^4 (LA, as ((e e + e) e + e) e + e) or e + e^2 (EP, e e + e).
template <DMethod M>
inline __m128d estimateQuotient(__m128d n, __m128d v) {
  if (M == DMethod::HA) return _mm_div_pd(n, v);
  const __m128i hi = upperWords(v);
  const __m128i y =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi32(hi, 3), _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F800000));
  const __m128i r = _mm_castps_si128(_mm_rcp_ps(_mm_castsi128_ps(y)));
  const __m128i r0hi = _mm_sub_epi32(_mm_add_epi32(_mm_srli_epi32(r, 3), _mm_set1_epi32(0x77F00000)),
                                     _mm_and_si128(hi, _mm_set1_epi32(static_cast<int32_t>(0xFFF00000u))));
  const __m128d r0 = _mm_castsi128_pd(_mm_unpacklo_epi32(_mm_setzero_si128(), r0hi));
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d e = _mm_sub_pd(one, _mm_mul_pd(v, r0));
  __m128d s;
  if (M == DMethod::LA) {
    s = _mm_add_pd(_mm_mul_pd(e, e), e);
    s = _mm_add_pd(_mm_mul_pd(s, e), e);
    s = _mm_add_pd(_mm_mul_pd(s, e), e);
  } else {
    s = _mm_add_pd(_mm_mul_pd(e, e), e);
  }
  const __m128d R = _mm_add_pd(r0, _mm_mul_pd(s, r0));
  return _mm_mul_pd(R, n);
}

// Blocks of B elements (HA 4, LA 16, EP 8), computed into a buffer, their special lanes redone as IEEE
// quotients (a zero divisor stored, reported and read back), then stored: results are stored only after
// the test, so in-place calls are safe. The last elements go as pairs, lanes past the end filled with
// 0.75 over 0.75 and never stored.
template <DMethod M, int B>
StatusCode divDouble(const ErrorSink& sink, const char* name, const double* a, const double* b, double* d,
                     int32_t len) {
  if (const StatusCode e = checkArgs(len, a, b, d)) return e;
  VmFrame<EnvStandard> frame(sink, name, a, b, d, d);
  alignas(16) double nn[B], vv[B], q[B];
  auto run = [&](int64_t at, int count) {
    for (int j = 0; j < B; ++j) {
      nn[j] = j < count ? ld(a + at + j) : 0.75;
      vv[j] = j < count ? ld(b + at + j) : 0.75;
    }
    uint32_t special = 0;
    for (int j = 0; j < B; j += 2) {
      const __m128d n = _mm_load_pd(nn + j), v = _mm_load_pd(vv + j);
      _mm_store_pd(q + j, estimateQuotient<M>(n, v));
      special |= doubleSpecialMask<M>(v) << j;
    }
    special &= count == 32 ? ~0u : (1u << count) - 1u;
    for (; special; special &= special - 1) {
      const int j = __builtin_ctz(special);
      q[j] = nn[j] / vv[j];
      if ((bitsOf(vv[j]) << 1) == 0) frame.special(WarnSingularity, at + j, q[j], d);
    }
    for (int j = 0; j < count; ++j) st(d + at + j, q[j]);
  };
  int64_t i = 0;
  for (; len - i >= B; i += B) run(i, B);
  for (; i < len; i += 2) run(i, len - i >= 2 ? 2 : 1);
  return frame.status();
}

}  // namespace
}  // namespace vm

StatusCode own_wyqs_sDiv_R2HAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divSingleHA(k, a, b, d, n);
}
StatusCode own_wyqs_sDiv_R2LAynn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divSingleEstimate<true>(k, "Div 32f LA", a, b, d, n);
}
StatusCode own_wyqs_sDiv_R2EPnnn(const vm::ErrorSink& k, const Wyq32f* a, const Wyq32f* b, Wyq32f* d, int32_t n) {
  return vm::divSingleEstimate<false>(k, "Div 32f EP", a, b, d, n);
}
StatusCode own_wyqs_dDiv_R2HAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divDouble<vm::DMethod::HA, 4>(k, "Div 64f HA", a, b, d, n);
}
StatusCode own_wyqs_dDiv_R2LAynn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divDouble<vm::DMethod::LA, 16>(k, "Div 64f LA", a, b, d, n);
}
StatusCode own_wyqs_dDiv_R2EPnnn(const vm::ErrorSink& k, const Wyq64f* a, const Wyq64f* b, Wyq64f* d, int32_t n) {
  return vm::divDouble<vm::DMethod::EP, 8>(k, "Div 64f EP", a, b, d, n);
}

WYQ_NS_END

WYQ_VM_EXPORT(sDiv)
WYQ_VM_EXPORT(dDiv)
