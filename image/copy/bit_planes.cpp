// One-bit images to gray levels and back. Pixel x of a packed row is bit (p + x) mod 8 of byte (p + x) / 8,
// p the bit offset mod 8, least significant bit first; packed bits outside the region keep their values.
//
// Bit to gray: the bits of whole bytes go four at a time through a 16-entry table of four-pixel patterns
// built per call; the pixels of a partial first or last byte go one by one. Gray to bit: whole bytes of the
// packed row come from vector comparisons of 32 pixels, their sign bits gathered into four bytes; the
// partial bytes at either end are read, the pixels' bits replaced and written back.
#include <string.h>

#include "image/image.h"
#include "simd/simd.h"

WYQ_NS_BEGIN
namespace image {
namespace {

template <class T>
StatusCode checkBits(const void* src, int32_t srcStep, const void* dst, int32_t dstStep, Size2D roi,
                     int32_t bitOffset) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (srcStep < 1 || dstStep < 1) return ErrStep;
  if (bitOffset < 0) return ErrSize;
  return StatusOk;
}

template <class T>
StatusCode binToGray(const Wyq8u* src, int32_t srcStep, int32_t bitOffset, T* dst, int32_t dstStep, Size2D roi,
                     T lo, T hi) {
  if (StatusCode st = checkBits<T>(src, srcStep, dst, dstStep, roi, bitOffset)) return st;
  // The values as bit images, so that no float passes through a floating register (a signalling NaN
  // keeps its bits).
  using B = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
  const B b0 = __builtin_bit_cast(B, lo), b1 = __builtin_bit_cast(B, hi);
  const int p = bitOffset & 7;
  const size_t width = static_cast<size_t>(roi.width);
  // Four pixels per entry: bit k of the nibble gives pixel k.
  B quad[16][4];
  for (int n = 0; n < 16; ++n)
    for (int k = 0; k < 4; ++k) quad[n][k] = (n >> k) & 1 ? b1 : b0;
  const size_t head = p ? (static_cast<size_t>(8 - p) < width ? static_cast<size_t>(8 - p) : width) : 0;
  for (int32_t y = 0; y < roi.height; ++y) {
    const Wyq8u* s = rowAt(src, srcStep, y);
    B* d = reinterpret_cast<B*>(rowAt(dst, dstStep, y));
    for (size_t x = 0; x < head; ++x) simd::st<B>(d + x, (s[0] >> (p + x)) & 1 ? b1 : b0);
    const Wyq8u* bytes = s + (p ? 1 : 0);
    size_t x = head;
    for (; x + 8 <= width; x += 8) {
      const unsigned b = *bytes++;
      memcpy(d + x, quad[b & 15], sizeof quad[0]);
      memcpy(d + x + 4, quad[b >> 4], sizeof quad[0]);
    }
    for (int k = 0; x < width; ++x, ++k) simd::st<B>(d + x, (bytes[0] >> k) & 1 ? b1 : b0);
  }
  return StatusOk;
}

// Bit k of the result: pixel k of the 32 at s is greater than t (unsigned for 8u and 16u, signed for 16s,
// ordered for 32f, so that NaN gives 0).
template <class T>
WYQ_SIMD_INLINE uint32_t above32(const T* s, T t) {
  using V = simd::Vec<T, simd::kIntBytes>;
  constexpr int kLanes = simd::Lanes<V>::kN, kRegs = 32 / kLanes;
  uint32_t bits = 0;
  if constexpr (sizeof(T) == 1) {
    for (int k = 0; k < kRegs; ++k)
      bits |= simd::byteSignBits(simd::load<V>(s + k * kLanes) > t) << (k * kLanes);
  } else if constexpr (sizeof(T) == 2) {
    for (int k = 0; k < kRegs; k += 2) {
      using M = simd::Vec<int16_t, simd::kIntBytes>;
      const M a = simd::as<M>(simd::load<V>(s + k * kLanes) > t), b = simd::as<M>(simd::load<V>(s + (k + 1) * kLanes) > t);
      bits |= simd::byteSignBits(simd::packSat<int8_t>(a, b)) << (k * kLanes);
    }
  } else {
    using F = simd::Vec<float, simd::kFloatBytes>;
    constexpr int kF = simd::Lanes<F>::kN;
    for (int k = 0; k < 32 / kF; ++k) bits |= simd::signBits(simd::load<F>(s + k * kF) > t) << (k * kF);
  }
  return bits;
}

template <class T>
StatusCode grayToBin(const T* src, int32_t srcStep, Wyq8u* dst, int32_t dstStep, int32_t bitOffset, Size2D roi,
                     T threshold) {
  if (StatusCode st = checkBits<T>(src, srcStep, dst, dstStep, roi, bitOffset)) return st;
  const int p = bitOffset & 7;
  const size_t width = static_cast<size_t>(roi.width);
  auto put = [](Wyq8u* byte, int bit, bool on) {
    *byte = static_cast<Wyq8u>((*byte & ~(1u << bit)) | (on ? 1u << bit : 0u));
  };
  const size_t head = p ? (static_cast<size_t>(8 - p) < width ? static_cast<size_t>(8 - p) : width) : 0;
  for (int32_t y = 0; y < roi.height; ++y) {
    const T* s = rowAt(src, srcStep, y);
    Wyq8u* d = rowAt(dst, dstStep, y);
    for (size_t x = 0; x < head; ++x) put(d, p + static_cast<int>(x), s[x] > threshold);
    Wyq8u* bytes = d + (p ? 1 : 0);
    size_t x = head;
    for (; x + 32 <= width; x += 32, bytes += 4) {
      const uint32_t bits = above32(s + x, threshold);
      memcpy(bytes, &bits, 4);
    }
    for (; x + 8 <= width; x += 8, ++bytes) {
      unsigned b = 0;
      for (int k = 0; k < 8; ++k) b |= (s[x + k] > threshold ? 1u : 0u) << k;
      *bytes = static_cast<Wyq8u>(b);
    }
    for (int k = 0; x < width; ++x, ++k) put(bytes, k, s[x] > threshold);
  }
  return StatusOk;
}

}  // namespace
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE::image;

#define WYQ_BIT_PLANES(T)                                                                                      \
  extern "C" StatusCode WYQ_FN(wyqiBinToGray_1u##T##_C1R)(const Wyq8u* src, int32_t srcStep, int32_t srcBitOffset, \
                                                          Wyq##T* dst, int32_t dstStep, Size2D roiSize,        \
                                                          Wyq##T loVal, Wyq##T hiVal) {                        \
    return binToGray<Wyq##T>(src, srcStep, srcBitOffset, dst, dstStep, roiSize, loVal, hiVal);                  \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiBinToGray_1u##T##_C1R);                                                              \
  extern "C" StatusCode WYQ_FN(wyqiGrayToBin_##T##1u_C1R)(const Wyq##T* src, int32_t srcStep, Wyq8u* dst,      \
                                                          int32_t dstStep, int32_t dstBitOffset, Size2D roiSize,\
                                                          Wyq##T threshold) {                                  \
    return grayToBin<Wyq##T>(src, srcStep, dst, dstStep, dstBitOffset, roiSize, threshold);                     \
  }                                                                                                            \
  WYQ_CHECK_SIGNATURE(wyqiGrayToBin_##T##1u_C1R);

WYQ_BIT_PLANES(8u)
WYQ_BIT_PLANES(16s)
WYQ_BIT_PLANES(16u)
WYQ_BIT_PLANES(32f)
