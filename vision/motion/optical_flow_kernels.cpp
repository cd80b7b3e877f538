// The tracker's patch kernels (see optical_flow.h). Scharr weights divided by 32: 3/32 = 0.09375 and
// 10/32 = 0.3125, both exact in single precision; the evaluation order is fixed so that every build gives
// the same bits.
#include "simd/simd.h"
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

namespace {

using simd::VF;
using simd::VI;
constexpr int kN = simd::Lanes<VF>::kN;
using VH = simd::Vec<int16_t, kN * 2>;  // one int16 per float lane

// kN (or the first n) int16 lanes from p as floats; exactly those lanes' bytes are read.
inline VF loadH(const int16_t* p, int n) {
  const VH h = n == kN ? simd::load<VH>(p) : simd::loadPartial<VH>(p, n);
  return __builtin_convertvector(__builtin_convertvector(h, VI), VF);
}

// roundEvenOf lane by lane.
inline VI roundEvenLanes(VF v) {
  const VI t = simd::truncToInt32(v);
  const VF r = v - __builtin_convertvector(t, VF);
  const VI odd = -(t & 1);  // all ones at odd integers
  const VI up = (r > 0.5f) | ((r == 0.5f) & odd);
  const VI down = (r < -0.5f) | ((r == -0.5f) & odd);
  return t - up + down;  // the masks are -1 where they hold
}

}  // namespace

void ownModifiedConvolution_16s_C1R_R2(const int16_t* src, int32_t srcStep, int16_t* dst, int32_t dstStep,
                                       int32_t width, int32_t rows, const float weights[4]) {
  const float w00 = weights[0], w01 = weights[1], w10 = weights[2], w11 = weights[3];
  const VF v00 = simd::splat<VF>(w00), v01 = simd::splat<VF>(w01), v10 = simd::splat<VF>(w10),
           v11 = simd::splat<VF>(w11);
  for (int64_t r = 0; r < rows; ++r) {
    const int16_t* a = rowAt(src, srcStep, r);
    const int16_t* b = rowAt(src, srcStep, r + 1);
    int16_t* o = rowAt(dst, dstStep, r);
    // Every lane is the scalar expression: the same products and sums in the same order. A row of at least
    // one register ends with a register that overlaps the one before (it rewrites the same values).
    auto chunk = [&](int64_t c, int n) {
      const VF v = ((v00 * loadH(a + c, n) + v01 * loadH(a + c + 1, n)) + v10 * loadH(b + c, n)) +
                   v11 * loadH(b + c + 1, n);
      const VH h = __builtin_convertvector(roundEvenLanes(v), VH);
      if (n == kN)
        simd::store(o + c, h);
      else
        simd::storePartial(o + c, h, n);
    };
    if (width < kN) {
      chunk(0, width);
      continue;
    }
    int64_t c = 0;
    for (; c + kN <= width; c += kN) chunk(c, kN);
    if (c < width) chunk(width - kN, kN);
  }
}

}  // namespace flow
WYQ_NS_END
