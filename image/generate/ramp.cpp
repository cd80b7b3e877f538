// Ramp images: every channel of a pixel (AC4: channels 0 to 2) gets offset + slope * q, q the column x
// (RampAlongX), the row y (RampAlongY) or the product x * y (RampAlongXY), in single precision.
//
// Along x the values are the slope generator's (its accumulation, rounding and saturation); the row is
// drawn once and copied. AC4 rows, which must keep their alpha, get the generator's values written straight
// into their colour channels, so every layout stores the same value at the same x.
// Along y and x * y each value is converted by the ramp's own rule: 8u and 16u round halves up, 16s halves
// away from zero, all three saturate, and a NaN stores 0. The product x * y is formed exactly in 64 bits
// (it reaches 2^62) and rounded to single once, so large images keep non-negative values.
// Row y starts y * pitch bytes after pDst, the pitch being dstStep rounded down to the element size.
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "signal/generate/slope.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"

WYQ_DECLARE_ENTRY(wyqsVectorSlope_8u)
WYQ_DECLARE_ENTRY(wyqsVectorSlope_16u)
WYQ_DECLARE_ENTRY(wyqsVectorSlope_16s)
WYQ_DECLARE_ENTRY(wyqsVectorSlope_32f)
WYQ_DECLARE_ENTRY(wyqiCopy_8u_AC4R)
WYQ_DECLARE_ENTRY(wyqiCopy_16u_AC4R)
WYQ_DECLARE_ENTRY(wyqiCopy_16s_AC4R)
WYQ_DECLARE_ENTRY(wyqiCopy_32f_AC4R)

WYQ_NS_BEGIN
namespace image {
namespace generate {
namespace {

template <class T>
inline T convertValue(float v) {
  if constexpr (std::is_same_v<T, Wyq32f>) {
    return v;
  } else if constexpr (std::is_same_v<T, Wyq16s>) {
    if (v >= 32766.5f) return 32767;
    if (v < -32768.0f) return -32768;
    if (v <= 0.0f) return static_cast<T>(static_cast<int32_t>(v - 0.5f));
    if (v > 0.0f) return static_cast<T>(static_cast<int32_t>(v + 0.5f));
    return 0;  // NaN
  } else {
    constexpr float top = std::is_same_v<T, Wyq8u> ? 254.5f : 65534.5f;
    constexpr T hi = std::is_same_v<T, Wyq8u> ? 255 : 65535;
    if (v >= top) return hi;
    if (v < 0.0f) return 0;
    if (v >= 0.0f) return static_cast<T>(static_cast<int32_t>(v + 0.5f));
    return 0;  // NaN
  }
}

// A non-negative 64-bit integer below 2^63 rounded to single once, in the current mode: below 2^53 it is
// an exact double; above, the bits shifted out are folded into a sticky low bit, which keeps the one
// rounding to 24 bits correct (the double then carries more than two bits beyond them).
inline float floatOf(uint64_t k) {
  int shift = 0;
  while ((k >> shift) >= (1ull << 53)) ++shift;
  uint64_t m = k >> shift;
  if (shift != 0 && (k & ((1ull << shift) - 1)) != 0) m |= 1;
  const double hi = static_cast<double>(static_cast<uint32_t>(m >> 32)) * 4294967296.0;
  const double d = (hi + static_cast<double>(static_cast<uint32_t>(m))) * static_cast<double>(1ull << shift);
  return static_cast<float>(d);
}

// The generator's row: all elements (C1), or the colour channels of four-element pixels (AC4).
template <class T>
void slopeRow(T* dst, int32_t len, float offset, float slope) {
  if constexpr (std::is_same_v<T, Wyq8u>) WYQ_FN(wyqsVectorSlope_8u)(dst, len, offset, slope);
  else if constexpr (std::is_same_v<T, Wyq16u>) WYQ_FN(wyqsVectorSlope_16u)(dst, len, offset, slope);
  else if constexpr (std::is_same_v<T, Wyq16s>) WYQ_FN(wyqsVectorSlope_16s)(dst, len, offset, slope);
  else WYQ_FN(wyqsVectorSlope_32f)(dst, len, offset, slope);
}
template <class T>
void slopeColour(T* dst, int32_t len, float offset, float slope) {
  namespace g = ::wyq::WYQ_CODE::generate;
  if constexpr (std::is_same_v<T, Wyq8u>) g::slopeIntoColour8u(dst, len, offset, slope);
  else if constexpr (std::is_same_v<T, Wyq16u>) g::slopeIntoColour16u(dst, len, offset, slope);
  else if constexpr (std::is_same_v<T, Wyq16s>) g::slopeIntoColour16s(dst, len, offset, slope);
  else g::slopeIntoColour32f(dst, len, offset, slope);
}

template <class T>
void copyAlphaRows(const T* src, T* dst, intptr_t pitch, int32_t width, int32_t height) {
  const Size2D size{width, height};
  const int32_t step = static_cast<int32_t>(pitch);
  if constexpr (std::is_same_v<T, Wyq8u>) WYQ_FN(wyqiCopy_8u_AC4R)(src, 0, dst, step, size);
  else if constexpr (std::is_same_v<T, Wyq16u>) WYQ_FN(wyqiCopy_16u_AC4R)(src, 0, dst, step, size);
  else if constexpr (std::is_same_v<T, Wyq16s>) WYQ_FN(wyqiCopy_16s_AC4R)(src, 0, dst, step, size);
  else WYQ_FN(wyqiCopy_32f_AC4R)(src, 0, dst, step, size);
}

// Layout: 1, 3, 4 channels, or 0 for four with alpha.
template <class T, int Layout>
StatusCode ramp(T* dst, int32_t dstStep, Size2D roi, float offset, float slope, int32_t axis) {
  if (!dst) return ErrNullPointer;
  if (dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  if (axis != RampAlongX && axis != RampAlongY && axis != RampAlongXY) return ErrBadArgument;
  constexpr int kPix = Layout == 0 ? 4 : Layout;    // elements per pixel
  constexpr int kWrite = Layout == 0 ? 3 : Layout;  // elements written per pixel
  const intptr_t pitch = dstStep & ~static_cast<int32_t>(sizeof(T) - 1);
  const int32_t w = roi.width, h = roi.height;
  const uint64_t rowBytes = bytesOf(static_cast<uint64_t>(w) * kPix, sizeof(T));
  if (axis == RampAlongY) {
    for (int32_t y = 0; y < h; ++y) {
      const T v = convertValue<T>(static_cast<float>(y) * slope + offset);
      T* row = rowAt(dst, pitch, y);
      if constexpr (Layout == 1) {
        for (int32_t x = 0; x < w; ++x) row[x] = v;
      } else {
        for (int32_t x = 0; x < w; ++x)
          for (int c = 0; c < kWrite; ++c) row[kPix * static_cast<intptr_t>(x) + c] = v;
      }
    }
    return StatusOk;
  }
  if (axis == RampAlongXY) {
    // Products below 2^53 are exact as products of doubles, whose one rounding to single is floatOf's.
    const bool exactInDouble = static_cast<uint64_t>(w - 1) * static_cast<uint64_t>(h - 1) < (1ull << 53);
    for (int32_t y = 0; y < h; ++y) {
      T* row = rowAt(dst, pitch, y);
      const double dy = static_cast<double>(y);
      if (exactInDouble) {
        for (int32_t x = 0; x < w; ++x) {
          const float k = static_cast<float>(static_cast<double>(x) * dy);
          const T v = convertValue<T>(k * slope + offset);
          for (int c = 0; c < kWrite; ++c) row[kPix * static_cast<intptr_t>(x) + c] = v;
        }
      } else {
        for (int32_t x = 0; x < w; ++x) {
          const float k = floatOf(static_cast<uint64_t>(x) * static_cast<uint64_t>(y));
          const T v = convertValue<T>(k * slope + offset);
          for (int c = 0; c < kWrite; ++c) row[kPix * static_cast<intptr_t>(x) + c] = v;
        }
      }
    }
    return StatusOk;
  }
  // Along x: row 0 from the slope generator, then copies of it.
  if constexpr (Layout != 0) {
    slopeRow(dst, w, offset, slope);
    if constexpr (Layout != 1) {
      // Spread backward: pixel x's elements lie at or after element x, which is read before they are written.
      for (int32_t x = w - 1; x >= 0; --x) {
        const T v = dst[x];
        for (int c = 0; c < kPix; ++c) dst[kPix * static_cast<intptr_t>(x) + c] = v;
      }
    }
    for (int32_t y = 1; y < h; ++y) memmove(rowAt(dst, pitch, y), dst, static_cast<size_t>(rowBytes));
  } else {
    slopeColour(dst, w, offset, slope);
    if (h > 1) copyAlphaRows(dst, rowAt(dst, pitch, 1), pitch, w, h - 1);
  }
  return StatusOk;
}

}  // namespace
}  // namespace generate
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_RAMP(T, L, LAYOUT)                                                                                   \
  extern "C" StatusCode WYQ_FN(wyqiImageRamp_##T##_##L##R)(Wyq##T * pDst, int32_t dstStep, Size2D roiSize,        \
                                                           Wyq32f offset, Wyq32f slope, RampAxis axis) {          \
    return image::generate::ramp<Wyq##T, LAYOUT>(pDst, dstStep, roiSize, offset, slope, axis);                    \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiImageRamp_##T##_##L##R);
#define WYQ_RAMPS(T)   \
  WYQ_RAMP(T, C1, 1)   \
  WYQ_RAMP(T, C3, 3)   \
  WYQ_RAMP(T, C4, 4)   \
  WYQ_RAMP(T, AC4, 0)

WYQ_RAMPS(8u)
WYQ_RAMPS(16u)
WYQ_RAMPS(16s)
WYQ_RAMPS(32f)
