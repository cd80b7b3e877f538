// One-dimensional Sobel kernels: the binomial row of length n - order, differenced order times.
//
// Built in place in the output array, in its own element type: n - 1 - order smoothing passes
// (e[i] += e[i + 1]) and order difference passes (e[i] -= e[i + 1]), each in increasing i, from a
// single 1 in the last element. int16 arithmetic wraps modulo 2^16 (done in unsigned), so kernels from
// length 19 on hold their largest binomials wrapped; the float form is exact while values stay below
// 2^24. Each pass touches only the run that can be non-zero (p + 1 trailing elements after p passes).
#include <stdint.h>
#include <string.h>

#include "frame/export.h"
#include "wyq/wyqvision.h"

WYQ_NS_BEGIN
namespace sobelkernel {
namespace {

inline int16_t addWrap(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b)));
}
inline int16_t subWrap(int16_t a, int16_t b) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b)));
}
inline float addWrap(float a, float b) { return a + b; }
inline float subWrap(float a, float b) { return a - b; }

inline int16_t negate(int16_t v) { return subWrap(0, v); }
inline float negate(float v) {
  uint32_t u;
  memcpy(&u, &v, 4);
  u ^= 0x80000000u;
  memcpy(&v, &u, 4);
  return v;
}

template <class T>
StatusCode generate(T* dst, int32_t n, int32_t order, int32_t sign) {
  if (!dst) return ErrNullPointer;
  if (n < 1 || (n & 1) == 0) return ErrSize;
  if (order < 0 || order >= n) return ErrSize;
  for (int32_t i = 0; i < n - 1; ++i) dst[i] = T(0);
  dst[n - 1] = T(1);
  int32_t live = 1;  // trailing elements that may be non-zero
  for (int32_t p = 0; p < n - 1 - order; ++p) {
    ++live;
    for (int32_t i = n - live; i < n - 1; ++i) dst[i] = addWrap(dst[i], dst[i + 1]);
  }
  for (int32_t p = 0; p < order; ++p) {
    ++live;
    for (int32_t i = n - live; i < n - 1; ++i) dst[i] = subWrap(dst[i], dst[i + 1]);
  }
  if (sign < 0)
    for (int32_t i = 0; i < n; ++i) dst[i] = negate(dst[i]);
  return StatusOk;
}

}  // namespace
}  // namespace sobelkernel
WYQ_NS_END

using namespace wyq::WYQ_CODE;

extern "C" StatusCode WYQ_FN(wyqiGenSobelKernel_16s)(Wyq16s* pDst, int32_t kernelSize, int32_t order, int32_t sign) {
  return sobelkernel::generate<int16_t>(pDst, kernelSize, order, sign);
}
WYQ_CHECK_SIGNATURE(wyqiGenSobelKernel_16s);

extern "C" StatusCode WYQ_FN(wyqiGenSobelKernel_32f)(Wyq32f* pDst, int32_t kernelSize, int32_t order, int32_t sign) {
  return sobelkernel::generate<float>(pDst, kernelSize, order, sign);
}
WYQ_CHECK_SIGNATURE(wyqiGenSobelKernel_32f);
