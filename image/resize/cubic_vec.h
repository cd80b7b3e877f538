// Vector bodies of the four- and six-tap row and column passes (cubic.h). Each handles a prefix of the
// row and returns how many outputs (row pass: pixels, column pass: elements) it wrote; the scalar body
// finishes the rest. Every lane adds in the same order as the scalar body and converts with the same
// instruction family, so the results are bit-identical to it in every rounding mode and MXCSR setting.
// 128-bit registers: the kernels are bound by the tap loads, and one width serves every build.
#ifndef WYQ_IMAGE_RESIZE_CUBIC_VEC_H
#define WYQ_IMAGE_RESIZE_CUBIC_VEC_H

#include <stdint.h>

#include <limits>
#include <type_traits>

#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace resize {
namespace vec {

// Four elements of T as floats (exact for every source type).
template <class T>
WYQ_SIMD_INLINE __m128 load4(const T* p) {
  if constexpr (std::is_same_v<T, float>) {
    return _mm_loadu_ps(p);
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    const __m128i z = _mm_setzero_si128();
    const __m128i x = _mm_cvtsi32_si128(simd::ld<int32_t>(p));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(x, z), z));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(p))),
                                              _mm_setzero_si128()));
  } else {
    const __m128i x = _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(p)));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
  }
}

// Two elements of T as floats in lanes 0 and 1, the others zero; reads only those two.
template <class T>
WYQ_SIMD_INLINE __m128 load2(const T* p) {
  if constexpr (std::is_same_v<T, float>) {
    return _mm_castpd_ps(_mm_load_sd(static_cast<const double*>(static_cast<const void*>(p))));
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    const __m128i z = _mm_setzero_si128();
    const __m128i x = _mm_cvtsi32_si128(simd::ld<uint16_t>(p));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(x, z), z));
  } else if constexpr (std::is_same_v<T, uint16_t>) {
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_cvtsi32_si128(simd::ld<int32_t>(p)), _mm_setzero_si128()));
  } else {
    const __m128i x = _mm_cvtsi32_si128(simd::ld<int32_t>(p));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
  }
}

WYQ_SIMD_INLINE __m128 loadWeights2(const float* w) {
  return _mm_castpd_ps(_mm_load_sd(static_cast<const double*>(static_cast<const void*>(w))));
}

// Four float sums to T: saturated by value (maxps gives its second operand for a NaN, so NaN becomes the
// lowest value), then converted in the current rounding mode; bounds are exact in single precision, so
// the packs that follow never saturate again.
template <class T>
WYQ_SIMD_INLINE void store4(T* d, __m128 s) {
  if constexpr (std::is_same_v<T, float>) {
    _mm_storeu_ps(d, s);
  } else {
    const __m128 lo = _mm_set1_ps(static_cast<float>(std::numeric_limits<T>::min()));
    const __m128 hi = _mm_set1_ps(static_cast<float>(std::numeric_limits<T>::max()));
    const __m128i v = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(s, lo), hi));
    if constexpr (std::is_same_v<T, uint8_t>) {
      const __m128i p = _mm_packs_epi32(v, v);
      simd::st<int32_t>(d, _mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
    } else if constexpr (std::is_same_v<T, int16_t>) {
      _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(d)), _mm_packs_epi32(v, v));
    } else {
      // 0 … 65535 shifted into the signed range and back (no unsigned 32-to-16 pack before SSE4.1).
      const __m128i b = _mm_set1_epi32(32768);
      const __m128i p = _mm_packs_epi32(_mm_sub_epi32(v, b), _mm_sub_epi32(v, b));
      _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(d)), _mm_xor_si128(p, _mm_set1_epi16(-32768)));
    }
  }
}

// Row pass, single precision. One channel: four pixels at a time, each pixel's taps and weights (both
// contiguous) multiplied in one register, then transposed so that lanes are pixels and the taps' sums
// follow the scalar order. Three and four channels: one pixel per register, channels in lanes.
template <int K, int C, class T>
uint32_t rowPassFloat(const T* srcRow, uint32_t width, const int32_t* xIndex, const float* xWeights,
                      float* outRow) {
  constexpr int lead = K / 2 - 1;
  uint32_t j = 0;
  if constexpr (C == 1) {
    for (; j + 4 <= width; j += 4) {
      __m128 p[4], q[4];
      for (int k = 0; k < 4; ++k) {
        const T* s = srcRow + xIndex[j + k] - lead;
        const float* w = xWeights + K * (j + k);
        p[k] = _mm_mul_ps(load4(s), _mm_loadu_ps(w));
        if constexpr (K == 6) q[k] = _mm_mul_ps(load2(s + 4), loadWeights2(w + 4));
      }
      _MM_TRANSPOSE4_PS(p[0], p[1], p[2], p[3]);
      __m128 r;
      if constexpr (K == 4) {
        r = _mm_add_ps(_mm_add_ps(p[0], p[1]), _mm_add_ps(p[2], p[3]));
      } else {
        const __m128 a = _mm_unpacklo_ps(q[0], q[1]), b = _mm_unpacklo_ps(q[2], q[3]);
        const __m128 t4 = _mm_movelh_ps(a, b), t5 = _mm_movehl_ps(b, a);
        r = _mm_add_ps(_mm_add_ps(_mm_add_ps(p[0], t4), _mm_add_ps(p[1], t5)), _mm_add_ps(p[2], p[3]));
      }
      _mm_storeu_ps(outRow + j, r);
    }
  } else if constexpr (C == 3 || C == 4) {
    // Three channels: a register reads one element past the pixel and writes one output past it, so only
    // pixels followed by a pixel whose taps lie further right (and by another output) take this body.
    int32_t limit = 0;
    if constexpr (C == 3) {
      if (width == 0) return 0;
      limit = xIndex[0];
      for (uint32_t k = 1; k < width; ++k) limit = xIndex[k] > limit ? xIndex[k] : limit;
    }
    for (; j < width; ++j) {
      if constexpr (C == 3) {
        if (j + 1 >= width || xIndex[j] >= limit) break;
      }
      const T* s = srcRow + xIndex[j] - lead * C;
      const float* w = xWeights + K * j;
      __m128 t[K];
      for (int n = 0; n < K; ++n) t[n] = _mm_mul_ps(_mm_set1_ps(w[n]), load4(s + n * C));
      __m128 r;
      if constexpr (K == 4)
        r = _mm_add_ps(_mm_add_ps(t[1], t[2]), _mm_add_ps(t[3], t[0]));
      else
        r = _mm_add_ps(_mm_add_ps(t[4], t[5]), _mm_add_ps(_mm_add_ps(t[0], t[1]), _mm_add_ps(t[2], t[3])));
      _mm_storeu_ps(outRow + static_cast<uintptr_t>(j) * C, r);
    }
  }
  return j;
}

// Row pass, fixed point (8u source, int16 outputs): tap pairs multiplied and added by pmaddwd, sums in
// wrapping 32-bit arithmetic (associative, so any order agrees), the shifted sum's low 16 bits kept as
// the scalar conversion keeps them. One channel, four taps: two pixels per register. Three and four
// channels: one pixel per register, channels in 32-bit lanes; three channels guarded as in the float pass.
WYQ_SIMD_INLINE __m128i lowHalves(__m128i s) {  // low 16 bits of each 32-bit lane, sign-extended
  return _mm_srai_epi32(_mm_slli_epi32(s, 16), 16);
}

template <int K, int C>
uint32_t rowPassQ14(const uint8_t* srcRow, uint32_t width, const int32_t* xIndex, const int16_t* xWeights,
                    int16_t* outRow) {
  constexpr int lead = K / 2 - 1;
  const __m128i z = _mm_setzero_si128(), bias = _mm_set1_epi32(128);
  uint32_t j = 0;
  if constexpr (C == 1 && K == 4) {
    auto two = [&](uint32_t a) {  // pixels a and a + 1: [a: t0t1, a: t2t3, a+1: t0t1, a+1: t2t3]
      const __m128i x = _mm_unpacklo_epi32(_mm_cvtsi32_si128(simd::ld<int32_t>(srcRow + xIndex[a] - 1)),
                                           _mm_cvtsi32_si128(simd::ld<int32_t>(srcRow + xIndex[a + 1] - 1)));
      return _mm_madd_epi16(_mm_unpacklo_epi8(x, z),
                            _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(xWeights + 4 * a))));
    };
    for (; j + 4 <= width; j += 4) {
      const __m128 m0 = _mm_castsi128_ps(two(j)), m1 = _mm_castsi128_ps(two(j + 2));
      const __m128i s = _mm_add_epi32(_mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(m0, m1, 0x88)),
                                                    _mm_castps_si128(_mm_shuffle_ps(m0, m1, 0xDD))),
                                      bias);
      const __m128i r = lowHalves(_mm_srai_epi32(s, 8));
      _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(outRow + j)), _mm_packs_epi32(r, r));
    }
  } else if constexpr (C == 3 || C == 4) {
    int32_t limit = 0;
    if constexpr (C == 3) {
      if (width == 0) return 0;
      limit = xIndex[0];
      for (uint32_t k = 1; k < width; ++k) limit = xIndex[k] > limit ? xIndex[k] : limit;
    }
    for (; j < width; ++j) {
      if constexpr (C == 3) {
        if (j + 1 >= width || xIndex[j] >= limit) break;
      }
      const uint8_t* s = srcRow + xIndex[j] - lead * C;
      const int16_t* w = xWeights + K * j;
      __m128i acc = bias;
      for (int n = 0; n < K; n += 2) {
        const __m128i a = _mm_cvtsi32_si128(simd::ld<int32_t>(s + n * C));
        const __m128i b = _mm_cvtsi32_si128(simd::ld<int32_t>(s + (n + 1) * C));
        const __m128i pair = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(w[n])) |
                                                                 (static_cast<uint32_t>(static_cast<uint16_t>(w[n + 1])) << 16)));
        acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), z), pair));
      }
      const __m128i r = lowHalves(_mm_srai_epi32(acc, 8));
      _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(outRow + static_cast<uintptr_t>(j) * C)),
                       _mm_packs_epi32(r, r));
    }
  }
  return j;
}

// Column pass, single precision: four elements at a time.
template <int K, class T>
uint32_t colPassFloat(T* dstRow, uint32_t length, const float* weights, const float* const* rows) {
  __m128 w[K];
  for (int n = 0; n < K; ++n) w[n] = _mm_set1_ps(weights[n]);
  uint32_t i = 0;
  for (; i + 4 <= length; i += 4) {
    __m128 t[K];
    for (int n = 0; n < K; ++n) t[n] = _mm_mul_ps(w[n], _mm_loadu_ps(rows[n] + i));
    __m128 s = _mm_add_ps(_mm_add_ps(t[0], t[1]), _mm_add_ps(t[2], t[3]));
    if constexpr (K == 6) s = _mm_add_ps(_mm_add_ps(t[4], t[5]), s);
    store4(dstRow + i, s);
  }
  return i;
}

// Column pass, fixed point (8u): eight elements at a time, tap pairs multiplied and added by pmaddwd,
// whose one overflow (both pairs −32768 × −32768) wraps as the scalar 32-bit sum does; the sum is
// associative modulo 2^32, so any order agrees. The shifted sum is at most 2^11 in magnitude, so the two
// packs give the clamp to 0 … 255.
template <int K>
uint32_t colPassQ14(uint8_t* dstRow, uint32_t length, const int16_t* weights, const int16_t* const* rows) {
  __m128i w[K / 2];
  for (int n = 0; n < K / 2; ++n)
    w[n] = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(weights[2 * n])) |
                                               (static_cast<uint32_t>(static_cast<uint16_t>(weights[2 * n + 1])) << 16)));
  const __m128i bias = _mm_set1_epi32(1 << 19);
  uint32_t i = 0;
  for (; i + 8 <= length; i += 8) {
    __m128i lo = bias, hi = bias;
    for (int n = 0; n < K / 2; ++n) {
      const __m128i a = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(rows[2 * n] + i)));
      const __m128i b = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(rows[2 * n + 1] + i)));
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w[n]));
      hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w[n]));
    }
    const __m128i p = _mm_packs_epi32(_mm_srai_epi32(lo, 20), _mm_srai_epi32(hi, 20));
    _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(dstRow + i)), _mm_packus_epi16(p, p));
  }
  return i;
}

}  // namespace vec
}  // namespace resize
}  // namespace image
WYQ_NS_END

#endif
