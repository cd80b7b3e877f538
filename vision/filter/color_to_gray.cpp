// Colour-to-gray gradient: one output value per three-channel pixel, the maximum, L1 or L2 norm of its
// channel values (c0, c1, c2 in memory order; s = c0 + c1 + c2).
//
// Integer types keep the input's range: L1 is s / 3 rounded to nearest ((s·1365 + 2048) >> 12 for 8u,
// exact for s <= 765; (s + 1) div 3 for 16u, exact for every s <= 196605), L2 the root of the exact sum of
// squares converted to single and divided by 3.0f, rooted and converted (ties to even, saturating) in
// blocks of 256 pixels through the signal services. The 32f form takes absolute values for the maximum and
// L1 (not divided) and writes ((c0·c0 + c1·c1) + c2·c2) / 3.0f before rooting the row in place. Every
// operation is a single IEEE step in the stated order, so all builds agree to the bit. Source and
// destination are distinct images (restrict lets the row loops vectorise).
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvision.h"

WYQ_DECLARE_ENTRY(wyqsSqrt_32f_I)
WYQ_DECLARE_ENTRY(wyqsConvert_32f8u_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16u_Sfs)

WYQ_NS_BEGIN
namespace colortogray {
namespace {

constexpr int32_t kBlock = 256;

inline float absOf(float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  u &= 0x7FFFFFFFu;
  memcpy(&v, &u, 4);
  return v;
}

// Integer rows.
template <class T>
void rowInf(const T* __restrict s, T* __restrict d, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    T m = s[3 * x] > s[3 * x + 1] ? s[3 * x] : s[3 * x + 1];
    d[x] = m > s[3 * x + 2] ? m : s[3 * x + 2];
  }
}
#if defined(__x86_64__)
// The byte shuffles of sixteen three-byte pixels (48 bytes, blocks 0-2) into 16-bit lanes of eight pixels
// each (half h: pixels 8h ... 8h + 7, bytes 24h ... 24h + 23, within blocks h and h + 1): pair[h][j] gives
// lane i the bytes (c0, c1) of pixel 8h + i from block h + j, third[h][j] the byte c2 beside a zero; a
// byte of the other block is zero (a set top bit).
struct GrayL1Shuffles {
  uint8_t pair[2][2][16], third[2][2][16];
  constexpr GrayL1Shuffles() : pair(), third() {
    for (int h = 0; h < 2; ++h)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 8; ++i)
          for (int c = 0; c < 2; ++c) {
            const int t = 3 * (8 * h + i) + c, u = 3 * (8 * h + i) + 2;
            pair[h][j][2 * i + c] = static_cast<uint8_t>(t / 16 == h + j ? t % 16 : 0x80);
            third[h][j][2 * i + c] = static_cast<uint8_t>(c == 0 && u / 16 == h + j ? u % 16 : 0x80);
          }
  }
};
constexpr GrayL1Shuffles kGrayL1{};

// Sixteen pixels a step in 16-byte registers: c0 + c1 of each pixel by a byte multiply-add against ones,
// plus c2 and the 1 of the rounding in 16-bit lanes, then the formula below on the lanes (the same
// integers). Returns the pixels done; reads only the step's own 48 bytes.
inline int32_t rowL1Blocks(const uint8_t* s, uint8_t* d, int32_t w) {
  using VB = simd::Vec<uint8_t, 16>;
  using VS = simd::Vec<int8_t, 16>;
  using VU = simd::Vec<uint16_t, 16>;
  const VS ones = simd::splat<VS>(1);
  const VU one = simd::splat<VU>(1), recip3 = simd::splat<VU>(43691);
  int32_t x = 0;
  for (; x + 16 <= w; x += 16) {
    const uint8_t* p = s + 3 * static_cast<int64_t>(x);
    const VB b[3] = {simd::load<VB>(p), simd::load<VB>(p + 16), simd::load<VB>(p + 32)};
    VU q[2];
    for (int h = 0; h < 2; ++h) {
      const VB pr = simd::shuffleBytes(b[h], kGrayL1.pair[h][0]) | simd::shuffleBytes(b[h + 1], kGrayL1.pair[h][1]);
      const VB c2 = simd::shuffleBytes(b[h], kGrayL1.third[h][0]) | simd::shuffleBytes(b[h + 1], kGrayL1.third[h][1]);
      const VU t = simd::as<VU>(simd::mulAddBytes(pr, ones)) + simd::as<VU>(c2) + one;
      q[h] = simd::mulHighUnsigned(t, recip3) >> 1;
    }
    using VW = simd::Vec<int16_t, 16>;
    simd::store(d + x, simd::packSat<uint8_t>(simd::as<VW>(q[0]), simd::as<VW>(q[1])));
  }
  return x;
}
#endif
void rowL1(const uint8_t* __restrict s, uint8_t* __restrict d, int32_t w) {
  int32_t x = 0;
#if defined(__x86_64__)
  x = rowL1Blocks(s, d, w);
#endif
  for (; x < w; ++x) {
    // (s·1365 + 2048) >> 12 equals (s + 1) div 3 for every s <= 765; the latter as a 16-bit multiply-high
    // ((t·43691) >> 17, exact for t <= 766) keeps the lanes 16 bits wide.
    const uint16_t t = static_cast<uint16_t>(s[3 * x] + s[3 * x + 1] + s[3 * x + 2] + 1);
    d[x] = static_cast<uint8_t>(static_cast<uint16_t>((uint32_t(t) * 43691u) >> 16) >> 1);
  }
}
void rowL1(const uint16_t* __restrict s, uint16_t* __restrict d, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    const uint32_t sum = uint32_t(s[3 * x]) + s[3 * x + 1] + s[3 * x + 2];
    d[x] = static_cast<uint16_t>((sum + 1u) / 3u);
  }
}
inline void convertBlock(const float* v, uint8_t* d, int32_t n) { WYQ_FN(wyqsConvert_32f8u_Sfs)(v, d, n, RoundNear, 0); }
inline void convertBlock(const float* v, uint16_t* d, int32_t n) { WYQ_FN(wyqsConvert_32f16u_Sfs)(v, d, n, RoundNear, 0); }

// The sum of squares is below 3·65535² < 2^34: exact in 64 bits and in double, so the one rounding to
// single is the conversion's (the same in every build and word size).
template <class T>
void rowL2(const T* s, T* d, int32_t w) {
  float block[kBlock];
  for (int32_t x0 = 0; x0 < w; x0 += kBlock) {
    const int32_t n = w - x0 < kBlock ? w - x0 : kBlock;
    const T* p = s + 3 * static_cast<int64_t>(x0);
    for (int32_t i = 0; i < n; ++i) {
      const uint64_t a = p[3 * i], b = p[3 * i + 1], c = p[3 * i + 2];
      const uint64_t q = a * a + b * b + c * c;
      block[i] = static_cast<float>(static_cast<double>(static_cast<int64_t>(q))) / 3.0f;
    }
    WYQ_FN(wyqsSqrt_32f_I)(block, n);
    convertBlock(block, d + x0, n);
  }
}

// Float rows.
void rowInf(const float* __restrict s, float* __restrict d, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    const float a = absOf(s[3 * x]), b = absOf(s[3 * x + 1]), c = absOf(s[3 * x + 2]);
    const float t = b > a ? b : a;
    d[x] = c > t ? c : t;
  }
}
void rowL1(const float* __restrict s, float* __restrict d, int32_t w) {
  for (int32_t x = 0; x < w; ++x) d[x] = (absOf(s[3 * x]) + absOf(s[3 * x + 1])) + absOf(s[3 * x + 2]);
}
void rowL2(const float* __restrict s, float* __restrict d, int32_t w) {
  for (int32_t x = 0; x < w; ++x) {
    const float a = s[3 * x], b = s[3 * x + 1], c = s[3 * x + 2];
    d[x] = ((a * a + b * b) + c * c) / 3.0f;
  }
  WYQ_FN(wyqsSqrt_32f_I)(d, w);
}

template <class T>
StatusCode gradient(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, int32_t norm) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t esz = sizeof(T);
  if (srcStep < 3 * esz * roi.width || dstStep < esz * roi.width) return ErrStep;
  if (srcStep % esz != 0 || dstStep % esz != 0) return ErrStepAlign;
  if (norm != NormIdxInf && norm != NormIdxL1 && norm != NormIdxL2) return ErrBadArgument;
  using Row = void (*)(const T*, T*, int32_t);
  const Row row = norm == NormIdxInf ? static_cast<Row>(&rowInf) : norm == NormIdxL1 ? static_cast<Row>(&rowL1) : static_cast<Row>(&rowL2);
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  uint8_t* d = reinterpret_cast<uint8_t*>(dst);
  for (int32_t y = 0; y < roi.height; ++y)
    row(reinterpret_cast<const T*>(s + static_cast<int64_t>(srcStep) * y),
        reinterpret_cast<T*>(d + static_cast<int64_t>(dstStep) * y), roi.width);
  return StatusOk;
}

}  // namespace
}  // namespace colortogray
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiGradientColorToGray_8u_C3C1R)(const Wyq8u* pSrc, int32_t srcStep, Wyq8u* pDst,
                                                               int32_t dstStep, Size2D roiSize, NormIndex norm) {
  return colortogray::gradient<uint8_t>(pSrc, srcStep, pDst, dstStep, roiSize, norm);
}
WYQ_CHECK_SIGNATURE(wyqiGradientColorToGray_8u_C3C1R);

extern "C" StatusCode WYQ_FN(wyqiGradientColorToGray_16u_C3C1R)(const Wyq16u* pSrc, int32_t srcStep, Wyq16u* pDst,
                                                                int32_t dstStep, Size2D roiSize, NormIndex norm) {
  return colortogray::gradient<uint16_t>(pSrc, srcStep, pDst, dstStep, roiSize, norm);
}
WYQ_CHECK_SIGNATURE(wyqiGradientColorToGray_16u_C3C1R);

extern "C" StatusCode WYQ_FN(wyqiGradientColorToGray_32f_C3C1R)(const Wyq32f* pSrc, int32_t srcStep, Wyq32f* pDst,
                                                                int32_t dstStep, Size2D roiSize, NormIndex norm) {
  return colortogray::gradient<float>(pSrc, srcStep, pDst, dstStep, roiSize, norm);
}
WYQ_CHECK_SIGNATURE(wyqiGradientColorToGray_32f_C3C1R);
