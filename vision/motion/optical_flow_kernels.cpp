// The tracker's patch kernels (see optical_flow.h). Scharr weights divided by 32: 3/32 = 0.09375 and
// 10/32 = 0.3125, both exact in single precision; the evaluation order is fixed so that every build gives
// the same bits.
#include "vision/motion/optical_flow.h"

WYQ_NS_BEGIN
namespace flow {
namespace {

template <class P>
inline const P* rowAt(const P* p, int32_t step, int64_t r) {
  return reinterpret_cast<const P*>(reinterpret_cast<const uint8_t*>(p) + static_cast<intptr_t>(r) * step);
}
template <class P>
inline P* rowAt(P* p, int32_t step, int64_t r) {
  return reinterpret_cast<P*>(reinterpret_cast<uint8_t*>(p) + static_cast<intptr_t>(r) * step);
}

inline void put(float* o, float v) { *o = v; }
inline void put(int16_t* o, float v) { *o = static_cast<int16_t>(roundEvenOf(v)); }

template <class S, class G>
void optConvolution(const S* src, int32_t srcStep, int32_t n, int32_t m, G* gx, int32_t gxStep, G* gy,
                    int32_t gyStep, float* A, float* B) {
  if (m < 3 || n <= 2) return;
  const int64_t w = n - 2;
  // Row pass: the difference along x and the 3-10-3 smoothing across, packed rows of n - 2.
  for (int64_t r = 0; r < m; ++r) {
    const S* p = rowAt(src, srcStep, r);
    float* a = A + r * w;
    float* b = B + r * w;
    for (int64_t j = 0; j < w; ++j) {
      const float p0 = static_cast<float>(p[j]), p1 = static_cast<float>(p[j + 1]), p2 = static_cast<float>(p[j + 2]);
      a[j] = p2 - p0;
      b[j] = (0.3125f * p1 + 0.09375f * p0) + 0.09375f * p2;
    }
  }
  for (int64_t i = 0; i + 2 < m; ++i) {
    const float *a0 = A + i * w, *a1 = a0 + w, *a2 = a1 + w;
    const float *b0 = B + i * w, *b2 = b0 + 2 * w;
    G* ox = rowAt(gx, gxStep, i);
    G* oy = rowAt(gy, gyStep, i);
    for (int64_t j = 0; j < w; ++j) {
      put(ox + j, (0.09375f * a0[j] + 0.3125f * a1[j]) + 0.09375f * a2[j]);
      put(oy + j, b2[j] - b0[j]);
    }
  }
}

}  // namespace

void ownOptConvolution_32f_C1R_R2(const float* src, int32_t srcStep, int32_t n, int32_t m, float* gx, int32_t gxStep,
                                  float* gy, int32_t gyStep, float* tmpA, float* tmpB) {
  optConvolution(src, srcStep, n, m, gx, gxStep, gy, gyStep, tmpA, tmpB);
}

void ownOptConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int32_t n, int32_t m, int16_t* gx,
                                  int32_t gxStep, int16_t* gy, int32_t gyStep, float* tmpA, float* tmpB) {
  optConvolution(src, srcStep, n, m, gx, gxStep, gy, gyStep, tmpA, tmpB);
}

void ownModifiedConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int16_t* dst, int32_t dstStep,
                                       int32_t width, int32_t rows, const float weights[4]) {
  const float w00 = weights[0], w01 = weights[1], w10 = weights[2], w11 = weights[3];
  for (int64_t r = 0; r < rows; ++r) {
    const int16_t* a = rowAt(src, srcStep, r);
    const int16_t* b = rowAt(src, srcStep, r + 1);
    int16_t* o = rowAt(dst, dstStep, r);
    for (int64_t c = 0; c < width; ++c) {
      const float v = ((w00 * static_cast<float>(a[c]) + w01 * static_cast<float>(a[c + 1])) +
                       w10 * static_cast<float>(b[c])) + w11 * static_cast<float>(b[c + 1]);
      o[c] = static_cast<int16_t>(roundEvenOf(v));
    }
  }
}

}  // namespace flow
WYQ_NS_END
