// Masked 16u sums in the x86-64 AVX2 build: acc + s where the mask byte is not 0, the accumulator's own
// bits elsewhere, each sum one single-precision addition of the exactly converted source. In a source of
// its own so that the other accumulator kernels compile as they did (their inlining, and with it which
// of two NaNs a sum keeps, follows the size of the code around them).
#include "vision/accum/accum.h"

#if defined(__x86_64__) && defined(__AVX2__)

WYQ_NS_BEGIN
namespace accum {
namespace {

// One row. Sixteen pixels a step: one compare of the sixteen mask bytes, its halves sign-extended to the
// two blends' lane masks (set where the mask byte is 0, so those lanes keep the accumulator's bits), the
// sources widened from memory: fewer operations a pixel than a mask widened and compared per register.
// Then one register of eight, then single pixels, each pixel the same addition.
WYQ_SIMD_INLINE void row(const uint16_t* s, const uint8_t* m, float* a, int32_t w) {
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) {
    const __m128i off = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + x)), _mm_setzero_si128());
    const __m256 o0 = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(off));
    const __m256 o1 = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(_mm_srli_si128(off, 8)));
    const __m256 s0 = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x))));
    const __m256 s1 =
        _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 8))));
    const __m256 a0 = _mm256_loadu_ps(a + x), a1 = _mm256_loadu_ps(a + x + 8);
    _mm256_storeu_ps(a + x, _mm256_blendv_ps(_mm256_add_ps(a0, s0), a0, o0));
    _mm256_storeu_ps(a + x + 8, _mm256_blendv_ps(_mm256_add_ps(a1, s1), a1, o1));
  }
  if (x + 8 <= w) {
    const __m256 o = _mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + x))),
                           _mm256_setzero_si256()));
    const __m256 sv = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x))));
    const __m256 av = _mm256_loadu_ps(a + x);
    _mm256_storeu_ps(a + x, _mm256_blendv_ps(_mm256_add_ps(av, sv), av, o));
    x += 8;
  }
  for (; x < w; ++x)
    if (m[x]) a[x] = a[x] + static_cast<float>(s[x]);
}

}  // namespace

bool maskedAdd16u(const uint16_t* s, int32_t sStep, const uint8_t* m, int32_t mStep, float* acc, int32_t accStep,
                  Size2D roi) {
  // Each step reads both registers' operands before it stores either: where the source's or the mask's
  // bytes meet the accumulator's, the caller's register-by-register kernel keeps its order of reads and
  // writes.
  auto span = [&roi](const void* p, int32_t step, int64_t rowBytes) {
    const uintptr_t b = reinterpret_cast<uintptr_t>(p);
    return std::pair<uintptr_t, uintptr_t>{
        b, b + static_cast<uintptr_t>(static_cast<int64_t>(step) * (roi.height - 1) + rowBytes)};
  };
  const auto a = span(acc, accStep, 4 * static_cast<int64_t>(roi.width));
  const auto sv = span(s, sStep, 2 * static_cast<int64_t>(roi.width));
  const auto mv = span(m, mStep, roi.width);
  if ((sv.first < a.second && a.first < sv.second) || (mv.first < a.second && a.first < mv.second)) return false;
  for (int32_t y = 0; y < roi.height; ++y) row(rowAt(s, sStep, y), rowAt(m, mStep, y), rowAt(acc, accStep, y), roi.width);
  return true;
}

}  // namespace accum
WYQ_NS_END

#endif
