// Jaehne test images: value a * sin(p) + b with the phase p = ((x - cx)^2 + (y - cy)^2) * pi / (2H),
// cx = (W - 1) / 2, cy = (H - 1) / 2, in single precision; 8u 128 s + 128, 16u 32768 s + 32768 (both
// rounded to nearest even and saturated), 16s 16384 s, 32f 0.5 s + 0.5.
//
// Only the top-left quadrant (ceil(W/2) x ceil(H/2) pixels, the centre column and row included) is
// computed; the right half of each of its rows is its left half reversed, and the bottom rows are copies of
// the top ones in reverse order, so the image is exactly symmetric about both centre lines on any
// processor. AC4 images keep the fourth channel of every pixel.
//
// Columns go in runs of at most 256 from column 0. In a run of n, the first 4 * floor(n / 4) columns divide
// by multiplying with q = (r + r) - (D r) r, r the processor's reciprocal estimate of D = 2H (one
// Newton-Raphson step), the rest by dividing: assigned by the column index, whatever the row's address.
// The FMA builds fuse the sum (x - cx)^2 + dy2, the Newton-Raphson step and a s + b into one rounding each.
// The sines are the vector-math sine of the run in place.
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "image/image.h"
#include "simd/simd.h"
#include "wyq/wyqsignal.h"
#include "wyq/wyqvecmath.h"

WYQ_DECLARE_ENTRY(wyqsSin_32f_A21)
WYQ_DECLARE_ENTRY(wyqsConvert_32f8u_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16s_Sfs)
WYQ_DECLARE_ENTRY(wyqsConvert_32f16u_Sfs)

WYQ_NS_BEGIN
namespace image {
namespace generate {
namespace {

constexpr int32_t kRun = 256;
constexpr float kPi = 3.14159265358979323846f;  // bits 0x40490FDB

template <class T>
struct Mapping;
template <>
struct Mapping<Wyq8u> {
  static constexpr float kA = 128.0f, kB = 128.0f;
};
template <>
struct Mapping<Wyq16u> {
  static constexpr float kA = 32768.0f, kB = 32768.0f;
};
template <>
struct Mapping<Wyq16s> {
  static constexpr float kA = 16384.0f, kB = 0.0f;
};
template <>
struct Mapping<Wyq32f> {
  static constexpr float kA = 0.5f, kB = 0.5f;
};

inline float mulAdd(float a, float b, float c) {
  if constexpr (simd::kHasFma) return simd::fusedMulAdd(a, b, c);
  else return a * b + c;
}

template <class T>
inline float valueOf(float s) {
  using M = Mapping<T>;
  if constexpr (std::is_same_v<T, Wyq16s>) return M::kA * s;
  else return mulAdd(M::kA, s, M::kB);
}

// Phases of columns x0 .. x0 + n - 1 of a row into out.
inline void phases(float* out, int32_t x0, int32_t n, float cx, float dy2, float d) {
  const float r = simd::rcpEstimate(d);
  const float dr = d * r;
  float q;
  if constexpr (simd::kHasFma) q = simd::fusedMulAdd(-dr, r, r + r);
  else q = (r + r) - dr * r;
  const int32_t nv = n & ~3;
  for (int32_t j = 0; j < n; ++j) {
    const float t = static_cast<float>(x0 + j) - cx;
    const float p = mulAdd(t, t, dy2) * kPi;
    out[j] = j < nv ? p * q : p / d;
  }
}

inline void convertRun(const float* v, Wyq8u* d, int32_t n) { WYQ_FN(wyqsConvert_32f8u_Sfs)(v, d, n, RoundNear, 0); }
inline void convertRun(const float* v, Wyq16s* d, int32_t n) { WYQ_FN(wyqsConvert_32f16s_Sfs)(v, d, n, RoundNear, 0); }
inline void convertRun(const float* v, Wyq16u* d, int32_t n) { WYQ_FN(wyqsConvert_32f16u_Sfs)(v, d, n, RoundNear, 0); }

// Layout 1, 3, 4 or 0 (AC4).
template <class T, int Layout>
StatusCode jaehne(T* dst, int32_t dstStep, Size2D roi) {
  if (!dst) return ErrNullPointer;
  if (dstStep < 1) return ErrStep;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  constexpr int kPix = Layout == 0 ? 4 : Layout;
  constexpr int kWrite = Layout == 0 ? 3 : Layout;
  const int32_t w = roi.width, h = roi.height;
  const int32_t wc = (w >> 1) + (w & 1), hc = (h >> 1) + (h & 1), wm = w >> 1, hm = h >> 1;
  const float cx = 0.5f * static_cast<float>(w - 1), cy = 0.5f * static_cast<float>(h - 1);
  const float d = 2.0f * static_cast<float>(h);
  alignas(32) float buf[kRun];
  alignas(32) T narrow[kRun];
  // Rows may lie at any byte address (the step need not be a multiple of the element size): elements are
  // moved with byte-aligned loads and stores.
  auto put = [](T* row, intptr_t i, T v) { simd::st(reinterpret_cast<uint8_t*>(row) + i * sizeof(T), v); };
  auto get = [](const T* row, intptr_t i) { return simd::ld<T>(reinterpret_cast<const uint8_t*>(row) + i * sizeof(T)); };
  for (int32_t y = 0; y < hc; ++y) {
    T* row = rowAt(dst, dstStep, y);
    const float dy = static_cast<float>(y) - cy;
    const float dy2 = dy * dy;
    for (int32_t x0 = 0; x0 < wc; x0 += kRun) {
      const int32_t n = wc - x0 < kRun ? wc - x0 : kRun;
      phases(buf, x0, n, cx, dy2, d);
      WYQ_FN(wyqsSin_32f_A21)(buf, buf, n);
      for (int32_t j = 0; j < n; ++j) buf[j] = valueOf<T>(buf[j]);
      const T* out;
      if constexpr (std::is_same_v<T, Wyq32f>) {
        out = buf;
      } else {
        convertRun(buf, narrow, n);
        out = narrow;
      }
      if constexpr (Layout == 1) {
        memcpy(reinterpret_cast<uint8_t*>(row) + static_cast<size_t>(x0) * sizeof(T), out, static_cast<size_t>(n) * sizeof(T));
      } else {
        for (int32_t j = 0; j < n; ++j)
          for (int c = 0; c < kWrite; ++c) put(row, kPix * static_cast<intptr_t>(x0 + j) + c, out[j]);
      }
    }
    // Right half: pixel wc + j is pixel wm - 1 - j.
    for (int32_t j = 0; j < wm; ++j)
      for (int c = 0; c < kWrite; ++c)
        put(row, kPix * static_cast<intptr_t>(wc + j) + c, get(row, kPix * static_cast<intptr_t>(wm - 1 - j) + c));
  }
  // Bottom half: row hc + i is row hm - 1 - i.
  const size_t rowBytes = static_cast<size_t>(bytesOf(static_cast<uint64_t>(w) * kPix, sizeof(T)));
  for (int32_t i = 0; i < hm; ++i) {
    const T* s = rowAt(dst, dstStep, hm - 1 - i);
    T* t = rowAt(dst, dstStep, hc + i);
    if constexpr (Layout != 0) {
      memcpy(t, s, rowBytes);
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) put(t, 4 * static_cast<intptr_t>(x) + c, get(s, 4 * static_cast<intptr_t>(x) + c));
    }
  }
  return StatusOk;
}

}  // namespace
}  // namespace generate
}  // namespace image
WYQ_NS_END

using namespace wyq::WYQ_CODE;

#define WYQ_JAEHNE(T, L, LAYOUT)                                                                                 \
  extern "C" StatusCode WYQ_FN(wyqiImageJaehne_##T##_##L##R)(Wyq##T * pDst, int32_t dstStep, Size2D roiSize) {    \
    return image::generate::jaehne<Wyq##T, LAYOUT>(pDst, dstStep, roiSize);                                       \
  }                                                                                                               \
  WYQ_CHECK_SIGNATURE(wyqiImageJaehne_##T##_##L##R);
#define WYQ_JAEHNES(T)   \
  WYQ_JAEHNE(T, C1, 1)   \
  WYQ_JAEHNE(T, C3, 3)   \
  WYQ_JAEHNE(T, C4, 4)   \
  WYQ_JAEHNE(T, AC4, 0)

WYQ_JAEHNES(8u)
WYQ_JAEHNES(16s)
WYQ_JAEHNES(16u)
WYQ_JAEHNES(32f)
