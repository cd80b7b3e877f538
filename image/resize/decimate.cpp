// Fixed-ratio decimation of one axis by 1/2, 3/5, 2/3, 7/10 or 3/4 with fixed polyphase low-pass taps.
//
// Destination pixel p·num + k is Σ w_i · src[p·den + first_k + i] over the taps of phase k, in 32-bit
// integers, then (sum + 128) >> 8 (half up) saturated to 0 … 255. The taps of each phase sum to 256. There
// is no border handling: the caller provides the pixels the first and last periods read outside the ROI
// (4 before and after for 1/2, 4 before for 3/5, otherwise 3). Only whole periods are produced.
#include "image/image.h"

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
template <const Fraction& F>
void polyphaseH(const uint8_t* src, intptr_t srcStep, uint8_t* dst, intptr_t dstStep, int32_t dstWidth,
                int32_t rows) {
  const int32_t periods = dstWidth / F.num;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* s = src + y * srcStep;
    uint8_t* d = dst + y * dstStep;
    for (int32_t p = 0; p < periods; ++p) {
      const uint8_t* r = s + static_cast<intptr_t>(p) * F.den;
      for (int32_t k = 0; k < F.num; ++k) {
        const Phase& ph = F.phase[k];
        int32_t sum = 0;
        for (int i = 0; i < ph.count; ++i) sum += ph.w[i] * r[ph.first + i];
        d[p * F.num + k] = settle(sum);
      }
    }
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
constexpr Kernel kRows[5] = {polyphaseH<kHalf>, polyphaseH<kThreeFifths>, polyphaseH<kTwoThirds>,
                             polyphaseH<kSevenTenths>, polyphaseH<kThreeQuarters>};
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
