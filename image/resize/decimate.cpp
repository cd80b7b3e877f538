// Fixed-ratio decimation of one axis by 1/2, 3/5, 2/3, 7/10 or 3/4 with fixed polyphase low-pass taps.
//
// Destination pixel p·num + k is Σ w_i · src[p·den + first_k + i] over the taps of phase k, in 32-bit
// integers, then (sum + 128) >> 8 (half up) saturated to 0 … 255. The taps of each phase sum to 256. There
// is no border handling: the caller provides the pixels the first and last periods read outside the ROI
// (4 before and after for 1/2, 4 before for 3/5, otherwise 3). Only whole periods are produced.
#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace decimate {
namespace {

struct Phase {
  int8_t first;  // first source pixel relative to the period's first
  uint8_t count;
  int16_t w[10];
};
struct Fraction {
  int32_t num, den;
  Phase phase[7];
};

constexpr Fraction kHalf = {1, 2, {{-4, 10, {2, -6, -15, 33, 114, 114, 33, -15, -6, 2}}}};
constexpr Fraction kThreeFifths = {3, 5,
                                   {{-4, 9, {1, -2, -18, 49, 151, 92, -10, -9, 2}},
                                    {-2, 9, {2, -9, -10, 92, 151, 49, -18, -2, 1}},
                                    {0, 8, {1, -16, 13, 130, 130, 13, -16, 1}}}};
constexpr Fraction kTwoThirds = {2, 3,
                                 {{-3, 8, {2, -18, 27, 163, 102, -16, -5, 1}},
                                  {-2, 8, {1, -5, -16, 102, 163, 27, -18, 2}}}};
constexpr Fraction kSevenTenths = {7, 10,
                                   {{-3, 8, {3, -17, 25, 171, 94, -20, -1, 1}},
                                    {-2, 8, {1, -5, -15, 119, 160, 7, -13, 2}},
                                    {0, 7, {2, -21, 46, 180, 70, -22, 1}},
                                    {1, 8, {2, -9, -6, 141, 141, -6, -9, 2}},
                                    {3, 7, {1, -22, 70, 180, 46, -21, 2}},
                                    {4, 8, {2, -13, 7, 160, 119, -15, -5, 1}},
                                    {5, 8, {1, -1, -20, 94, 171, 25, -17, 3}}}};
constexpr Fraction kThreeQuarters = {3, 4,
                                     {{-3, 7, {2, -15, 22, 187, 81, -23, 2}},
                                      {-2, 8, {1, -4, -14, 145, 145, -14, -4, 1}},
                                      {0, 7, {2, -23, 81, 187, 22, -15, 2}}}};

// Indexed by the fraction code: 0 1/2, 1 3/5, 2 2/3, 3 7/10, 4 3/4.
constexpr const Fraction* kFractions[5] = {&kHalf, &kThreeFifths, &kTwoThirds, &kSevenTenths, &kThreeQuarters};

inline uint8_t settle(int32_t sum) {
  const int32_t v = (sum + 128) >> 8;
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Rows: every destination pixel of `rows` rows, `dstWidth` = periods · num.
// Periods p0 .. p1 - 1 of the row s into d.
template <const Fraction& F>
inline void periodsH(const uint8_t* s, uint8_t* d, int32_t p0, int32_t p1) {
  for (int32_t p = p0; p < p1; ++p) {
    const uint8_t* r = s + static_cast<intptr_t>(p) * F.den;
    for (int32_t k = 0; k < F.num; ++k) {
      const Phase& ph = F.phase[k];
      int32_t sum = 0;
      for (int i = 0; i < ph.count; ++i) sum += ph.w[i] * r[ph.first + i];
      d[p * F.num + k] = settle(sum);
    }
  }
}
template <const Fraction& F>
void polyphaseH(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t dstWidth,
                int32_t rows) {
  const int32_t periods = dstWidth / F.num;
  for (int32_t y = 0; y < rows; ++y) periodsH<F>(src + y * srcStep, dst + y * dstStep, 0, periods);
}

// The lowest first tap of a fraction's phases, and the end of the highest phase's taps, relative to the
// period's first source pixel.
template <const Fraction& F>
constexpr int kTapsFrom = [] {
  int lo = 0;
  for (int k = 0; k < F.num; ++k) lo = F.phase[k].first < lo ? F.phase[k].first : lo;
  return lo;
}();
template <const Fraction& F>
constexpr int kTapsTo = [] {
  int hi = 0;
  for (int k = 0; k < F.num; ++k) {
    const int end = F.phase[k].first + F.phase[k].count;
    hi = end > hi ? end : hi;
  }
  return hi;
}();

// Rows of the fractions of two or more phases in vector lanes, a period at a time: its 16 source bytes
// from kTapsFrom (every phase's taps among them) widened to 16-bit lanes, each phase's sum one
// multiply-add of them with its taps at their places (zero elsewhere), the phases' lane sums added
// pairwise into one register of the sums, settled and stored 8 bytes at a time. The periods whose 16 bytes
// would reach past the last pixel the taps read, or whose 8 bytes past the row, go through the scalar
// body. The 32-bit sums are exact, so they equal the scalar ones.
template <const Fraction& F, int W = simd::kIntBytes>
void polyphaseHLanes(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t dstWidth,
                     int32_t rows) {
  static_assert(F.num >= 2 && F.num <= 8 && kTapsTo<F> - kTapsFrom<F> <= 16, "the phases' taps in 16 bytes");
  constexpr int kFrom = kTapsFrom<F>;
  const int32_t periods = dstWidth / F.num;
  // Periods in lanes: their 16 loaded bytes end at or before the last pixel the scalar body reads, and
  // their 8 stored bytes inside the row.
  int32_t lanes = periods - (kFrom + 16 - kTapsTo<F> + F.den - 1) / F.den;
  const int32_t byStore = dstWidth >= 8 ? (dstWidth - 8) / F.num + 1 : 0;
  lanes = lanes < byStore ? lanes : byStore;
  if (lanes < 0) lanes = 0;
  using V = simd::Vec<int16_t, W>;
  constexpr int kRegs = W == 32 ? 1 : 2;  // registers of 16-bit lanes a period's bytes fill
  V taps[8][kRegs];
  for (int k = 0; k < 8; ++k) {
    alignas(32) int16_t t[16] = {};
    if (k < F.num)
      for (int i = 0; i < F.phase[k].count; ++i) t[F.phase[k].first - kFrom + i] = F.phase[k].w[i];
    for (int j = 0; j < kRegs; ++j) taps[k][j] = simd::load<V>(t + j * 8);
  }
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* s = src + y * srcStep;
    uint8_t* d = dst + y * dstStep;
    for (int32_t p = 0; p < lanes; ++p) {
      const uint8_t* r = s + static_cast<intptr_t>(p) * F.den + kFrom;
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
      __m128i out;
      if constexpr (W == 32) {
        const __m256i x = _mm256_cvtepu8_epi16(bytes);
        __m256i m[8];
        for (int k = 0; k < 8; ++k)
          m[k] = k < F.num ? _mm256_madd_epi16(x, simd::nat(taps[k][0])) : _mm256_setzero_si256();
        const __m256i a = _mm256_hadd_epi32(_mm256_hadd_epi32(m[0], m[1]), _mm256_hadd_epi32(m[2], m[3]));
        const __m256i b = _mm256_hadd_epi32(_mm256_hadd_epi32(m[4], m[5]), _mm256_hadd_epi32(m[6], m[7]));
        // a: phases 0-3 of the low eight bytes, then of the high eight; b the same for phases 4-7.
        __m256i sum =
            _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31));
        sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(128)), 8);
        const __m128i w = _mm_packs_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
        out = _mm_packus_epi16(w, w);
      } else {
        const __m128i z = _mm_setzero_si128();
        const __m128i x0 = _mm_unpacklo_epi8(bytes, z), x1 = _mm_unpackhi_epi8(bytes, z);
        __m128i m[8];
        for (int k = 0; k < 8; ++k)
          m[k] = k < F.num ? _mm_add_epi32(_mm_madd_epi16(x0, simd::nat(taps[k][0])),
                                           _mm_madd_epi16(x1, simd::nat(taps[k][1])))
                           : z;
        __m128i a = _mm_hadd_epi32(_mm_hadd_epi32(m[0], m[1]), _mm_hadd_epi32(m[2], m[3]));
        __m128i b = _mm_hadd_epi32(_mm_hadd_epi32(m[4], m[5]), _mm_hadd_epi32(m[6], m[7]));
        a = _mm_srai_epi32(_mm_add_epi32(a, _mm_set1_epi32(128)), 8);
        b = _mm_srai_epi32(_mm_add_epi32(b, _mm_set1_epi32(128)), 8);
        const __m128i w = _mm_packs_epi32(a, b);
        out = _mm_packus_epi16(w, w);
      }
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + p * F.num), out);
    }
    periodsH<F>(s, d, lanes, periods);
  }
}

// Columns: destination rows p·num + k of `width` pixels, each a weighted sum of whole source rows.
template <const Fraction& F>
void polyphaseV(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t width,
                int32_t dstHeight) {
  const int32_t periods = dstHeight / F.num;
  for (int32_t p = 0; p < periods; ++p) {
    for (int32_t k = 0; k < F.num; ++k) {
      const Phase& ph = F.phase[k];
      const uint8_t* rows[10];
      for (int i = 0; i < ph.count; ++i)
        rows[i] = src + (static_cast<intptr_t>(p) * F.den + ph.first + i) * srcStep;
      uint8_t* d = dst + (static_cast<intptr_t>(p) * F.num + k) * dstStep;
      for (int32_t x = 0; x < width; ++x) {
        int32_t sum = 0;
        for (int i = 0; i < ph.count; ++i) sum += ph.w[i] * rows[i][x];
        d[x] = settle(sum);
      }
    }
  }
}

using Kernel = void (*)(const uint8_t*, intptr_t, uint8_t*, intptr_t, int32_t, int32_t);
constexpr Kernel kRows[5] = {polyphaseH<kHalf>, polyphaseHLanes<kThreeFifths>, polyphaseHLanes<kTwoThirds>,
                             polyphaseHLanes<kSevenTenths>, polyphaseHLanes<kThreeQuarters>};
constexpr Kernel kColumns[5] = {polyphaseV<kHalf>, polyphaseV<kThreeFifths>, polyphaseV<kTwoThirds>,
                                polyphaseV<kSevenTenths>, polyphaseV<kThreeQuarters>};

StatusCode front(const void* src, int32_t srcStep, Size2D roi, const void* dst, int32_t dstStep, int32_t fraction) {
  if (!src || !dst) return ErrNullPointer;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (fraction < 0 || fraction > 4) return ErrDecimationFraction;
  return StatusOk;
}

}  // namespace
}  // namespace decimate
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image::decimate;

extern "C" StatusCode WYQ_FN(wyqiDecimateFilterRow_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize,
                                                           Wyq8u* pDst, int32_t dstStep, DecimFraction fraction) {
  if (StatusCode st = front(pSrc, srcStep, srcRoiSize, pDst, dstStep, fraction)) return st;
  const Fraction& f = *kFractions[fraction];
  const int32_t dstWidth = srcRoiSize.width / f.den * f.num;
  if (dstWidth > 0) kRows[fraction](pSrc, srcStep, pDst, dstStep, dstWidth, srcRoiSize.height);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDecimateFilterRow_8u_C1R);

extern "C" StatusCode WYQ_FN(wyqiDecimateFilterColumn_8u_C1R)(const Wyq8u* pSrc, int32_t srcStep, Size2D srcRoiSize,
                                                              Wyq8u* pDst, int32_t dstStep, DecimFraction fraction) {
  if (StatusCode st = front(pSrc, srcStep, srcRoiSize, pDst, dstStep, fraction)) return st;
  const Fraction& f = *kFractions[fraction];
  const int32_t dstHeight = srcRoiSize.height / f.den * f.num;
  if (dstHeight > 0) kColumns[fraction](pSrc, srcStep, pDst, dstStep, srcRoiSize.width, dstHeight);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiDecimateFilterColumn_8u_C1R);
