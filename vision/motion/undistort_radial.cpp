// Radial undistortion: every destination pixel samples the distorted source at the position given by
// the factor 1 + k1 r^2 + k2 r^4, bilinear, and is written only when that position lies inside
// [0, width - 1) x [0, height - 1) (a NaN position fails the test, so the pixel keeps its value).
//
// Rounding: the per-call constants are formed in round-to-nearest and every per-pixel step rounds toward
// zero, both whatever mode the caller runs in, so integer and float results never depend on the caller;
// the caller's MXCSR is back on return. The constants and the kernels are separate out-of-line functions,
// each setting its own mode first, so no operation can be moved across a switch; the file is compiled
// with -frounding-math so that nothing is folded under an assumed mode.
//
// Groupings: the kernels with and without a buffer associate xx, yy and D differently (see each term
// below); the two can differ by a unit in the last place, so the choice is part of the result. Column and
// row positions are exact integers converted to single precision (exact below 2^24).
#include <stdint.h>

#include "frame/export.h"
#include "frame/fpenv.h"
#include "simd/simd.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace undistort_radial {
namespace {

constexpr uint32_t kTowardZero = 0x6000;

struct Consts {
  float a, b, ncx, ncy, k1, k2, k2x2, wm1, hm1;
};

__attribute__((noinline)) void makeConsts(Consts& c, Size2D roi, float fx, float fy, float cx, float cy, float k1,
                                          float k2) {
  const FpEnvGuard nearest = FpEnvGuard::rounding(0);
  c.a = 1.0f / (fx * fx);
  c.b = 1.0f / (fy * fy);
  c.ncx = -cx;
  c.ncy = -cy;
  c.k1 = k1;
  c.k2 = k2;
  c.k2x2 = k2 + k2;
  c.wm1 = static_cast<float>(roi.width - 1);
  c.hm1 = static_cast<float>(roi.height - 1);
}

template <typename T>
constexpr bool kFloat = static_cast<T>(0.5f) != 0;

template <typename T>
inline T roundHalfUp(float v) {
  return static_cast<T>(static_cast<int32_t>(v + 0.5f));  // v >= 0 and below the largest sample
}

// One pixel at source position (sx, sy), already known valid; C channels channel by channel.
template <typename T, int C>
inline void sample(const uint8_t* src, intptr_t srcStep, float sx, float sy, T* out) {
  const int32_t ix = static_cast<int32_t>(sx), iy = static_cast<int32_t>(sy);
  const float u = sx - static_cast<float>(ix), v = sy - static_cast<float>(iy);
  const float u1 = 1.0f - u, v1 = 1.0f - v;
  const float w00 = u1 * v1, w10 = u * v1, w01 = u1 * v, w11 = u * v;
  const T* r0 = reinterpret_cast<const T*>(src + static_cast<intptr_t>(iy) * srcStep) + static_cast<intptr_t>(ix) * C;
  const T* r1 = reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(r0) + srcStep);
  if constexpr (C == 3) {
    // The three channels in the first three lanes of one register, each lane the operations of the
    // channel loop below in the same order. The four elements from 0 and from 2 are exactly the pixel
    // pair's six; lanes 1 to 3 of the second hold the right pixel's channels.
    using F4 = simd::Vec<float, 16>;
    using I4 = simd::Vec<int32_t, 16>;
    auto four = [](const T* p) {
      if constexpr (kFloat<T>) return simd::load<F4>(p);
      else return __builtin_convertvector((simd::loadWiden<I4, T>(p)), F4);
    };
    auto right = [&](const T* p) {
      const F4 x = four(p + 2);
      return __builtin_shufflevector(x, x, 1, 2, 3, 0);
    };
    const F4 s00 = four(r0), s10 = right(r0), s01 = four(r1), s11 = right(r1);
    auto all = [](float x) { return simd::splat<F4>(x); };
    if constexpr (kFloat<T>) {
      const F4 r = (s00 * all(w00) + s10 * all(w10)) + (s01 * all(w01) + s11 * all(w11));
      simd::storePartial(out, r, 3);
    } else {
      const F4 r = ((s00 * all(w00) + s01 * all(w01)) + (s10 * all(w10) + s11 * all(w11))) + all(0.5f);
      const I4 q = __builtin_convertvector(r, I4);  // truncation, as the scalar conversion
      const T res[3] = {static_cast<T>(q[0]), static_cast<T>(q[1]), static_cast<T>(q[2])};
      for (int ch = 0; ch < 3; ++ch) out[ch] = res[ch];
    }
    return;
  }
  for (int ch = 0; ch < C; ++ch) {
    const float s00 = static_cast<float>(r0[ch]), s10 = static_cast<float>(r0[C + ch]);
    const float s01 = static_cast<float>(r1[ch]), s11 = static_cast<float>(r1[C + ch]);
    if constexpr (kFloat<T>) {
      out[ch] = (s00 * w00 + s10 * w10) + (s01 * w01 + s11 * w11);
    } else {
      out[ch] = roundHalfUp<T>((s00 * w00 + s01 * w01) + (s10 * w10 + s11 * w11));
    }
  }
}

// Without a buffer: xx = (a dx) dx, yy = (b dy) dy, D = X + ((M xx) + Y).
// With a buffer, 8u/16u: xx = (dx dx) a, yy as without; 32f: xx = (dx dx) a, yy = (dy dy) b,
// D = (xx M) + (X + Y). The buffer holds dx, xx and X per column, from its first 32-byte boundary.
template <typename T, int C, bool Buf>
__attribute__((noinline)) void kernel(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, const Consts& k,
                                      uint8_t* buffer) {
  const FpEnvGuard towardZero = FpEnvGuard::rounding(kTowardZero);
  const Consts c = k;
  const int32_t w = roi.width;
  float *pdx = nullptr, *pxx = nullptr, *pX = nullptr;
  if constexpr (Buf) {
    const size_t w4 = (static_cast<size_t>(w) + 3) & ~size_t(3);
    pdx = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(buffer) + 31) & ~uintptr_t(31));
    pxx = pdx + w4;
    pX = pxx + w4;
    for (int32_t x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) + c.ncx, xx = (dx * dx) * c.a;
      pdx[x] = dx;
      pxx[x] = xx;
      pX[x] = (c.k2 * xx + c.k1) * xx;
    }
  }
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  for (int32_t y = 0; y < roi.height; ++y) {
    T* out = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<intptr_t>(y) * dstStep);
    const float fy = static_cast<float>(y), dy = fy + c.ncy;
    const float yy = (Buf && kFloat<T>) ? (dy * dy) * c.b : (c.b * dy) * dy;
    const float Y = (c.k2 * yy + c.k1) * yy, M = c.k2x2 * yy;
    // Positions a block of columns at a time in a loop free of branches (it runs in vector lanes, the
    // same operations per lane), then the samples of the valid ones.
    constexpr int32_t kBlock = 64;
    float bsx[kBlock], bsy[kBlock];
    for (int32_t x0 = 0; x0 < w; x0 += kBlock) {
      const int32_t m = w - x0 < kBlock ? w - x0 : kBlock;
      for (int32_t j = 0; j < m; ++j) {
        const int32_t x = x0 + j;
        const float fx = static_cast<float>(x);
        float dx, xx, X;
        if constexpr (Buf) {
          dx = pdx[x];
          xx = pxx[x];
          X = pX[x];
        } else {
          dx = fx + c.ncx;
          xx = (c.a * dx) * dx;
          X = (c.k2 * xx + c.k1) * xx;
        }
        const float D = (Buf && kFloat<T>) ? (xx * M) + (X + Y) : X + ((M * xx) + Y);
        bsx[j] = dx * D + fx;
        bsy[j] = dy * D + fy;
      }
      for (int32_t j = 0; j < m; ++j) {
        const float sx = bsx[j], sy = bsy[j];
        if (sx >= 0.0f && sy >= 0.0f && sx < c.wm1 && sy < c.hm1)
          sample<T, C>(s, srcStep, sx, sy, out + static_cast<intptr_t>(x0 + j) * C);
      }
    }
  }
}

template <typename T, int C>
StatusCode run(const T* src, int32_t srcStep, T* dst, int32_t dstStep, Size2D roi, float fx, float fy, float cx, float cy,
               float k1, float k2, uint8_t* buffer) {
  if (!src || !dst) return ErrNullPointer;
  if (roi.width < 1 || roi.height < 1) return ErrSize;
  const int64_t row = int64_t(roi.width) * C * int64_t(sizeof(T));
  if (srcStep < row || dstStep < row) return ErrStep;
  if (srcStep % int32_t(sizeof(T)) != 0 || dstStep % int32_t(sizeof(T)) != 0) return ErrStepAlign;
  if (fx == 0.0f || fy == 0.0f) return ErrBadArgument;
  Consts c;
  makeConsts(c, roi, fx, fy, cx, cy, k1, k2);
  if (buffer)
    kernel<T, C, true>(src, srcStep, dst, dstStep, roi, c, buffer);
  else
    kernel<T, C, false>(src, srcStep, dst, dstStep, roi, c, nullptr);
  return StatusOk;
}

}  // namespace
}  // namespace undistort_radial
WYQ_NS_END

using namespace wyq::WYQ_CODE::undistort_radial;

extern "C" StatusCode WYQ_FN(wyqiUndistortGetSize)(Size2D roiSize, int32_t* pBufferSize) {
  if (!pBufferSize) return ErrNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return ErrSize;
  // Six planes of the width rounded up to 4 columns, plus 32 bytes to reach a 32-byte boundary.
  const int64_t size = (int64_t(roiSize.width) + 3) / 4 * 96 + 32;
  if (size > INT32_MAX) return ErrSizeOverflow;
  *pBufferSize = static_cast<int32_t>(size);
  return StatusOk;
}
WYQ_CHECK_SIGNATURE(wyqiUndistortGetSize);

#define WYQ_UNDISTORT(name, T, C)                                                                                           \
  extern "C" StatusCode WYQ_FN(name)(const T* pSrc, int32_t srcStep, T* pDst, int32_t dstStep, Size2D roiSize, Wyq32f fx,     \
                                     Wyq32f fy, Wyq32f cx, Wyq32f cy, Wyq32f k1, Wyq32f k2, Wyq8u* pBuffer) {               \
    return run<T, C>(pSrc, srcStep, pDst, dstStep, roiSize, fx, fy, cx, cy, k1, k2, pBuffer);                                \
  }                                                                                                                         \
  WYQ_CHECK_SIGNATURE(name);

WYQ_UNDISTORT(wyqiUndistortRadial_8u_C1R, Wyq8u, 1)
WYQ_UNDISTORT(wyqiUndistortRadial_8u_C3R, Wyq8u, 3)
WYQ_UNDISTORT(wyqiUndistortRadial_16u_C1R, Wyq16u, 1)
WYQ_UNDISTORT(wyqiUndistortRadial_16u_C3R, Wyq16u, 3)
WYQ_UNDISTORT(wyqiUndistortRadial_32f_C1R, Wyq32f, 1)
WYQ_UNDISTORT(wyqiUndistortRadial_32f_C3R, Wyq32f, 3)
