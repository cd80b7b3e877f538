// Real prime modules of lengths 11 and 13, double and single precision: the innermost step of the real
// prime-factor DFT of odd lengths. Forward: N strided real samples to one contiguous half-spectrum of N
// values; inverse: the reverse, unscaled. Neighbouring modules of a group run side by side in the lanes
// (two for double, four for float), a last odd one alone with the same arithmetic.
#include "signal/transform/dft/butterfly_core.h"
#include "signal/transform/dft/prime_modules.h"

WYQ_NS_BEGIN
namespace dft {

namespace {

using namespace core;

template <class T, int N, bool Inv, int W>
inline void realStep(const T* src, T* dst, ptrdiff_t base, ptrdiff_t st, ptrdiff_t sl, T* block) {
  V<T, W> a[N], y[N];
  if constexpr (!Inv) {
    for (int n = 0; n < N; ++n)
      for (int l = 0; l < W; ++l) a[n].v[l] = src[base + l * st + n * sl];
    realFwd<T, N, W>(a, y);
    for (int l = 0; l < W; ++l)
      for (int n = 0; n < N; ++n) block[l * N + n] = y[n].v[l];
  } else {
    for (int l = 0; l < W; ++l)
      for (int n = 0; n < N; ++n) a[n].v[l] = src[l * N + n];
    realInv<T, N, W>(a, y);
    for (int n = 0; n < N; ++n)
      for (int l = 0; l < W; ++l) dst[base + l * st + n * sl] = y[n].v[l];
  }
}

// Module (i, j) of the strided side starts at offsets[i] + j stride, its samples stride len apart; its
// half-spectrum is the (i len + j)-th run of N values of the contiguous side.
template <class T, int N, bool Inv>
void rPrime(const T* src, int32_t stride, T* dst, int32_t len, int32_t count, const int32_t* offsets) {
  constexpr int W = sizeof(T) == 8 ? 2 : 4;
  const ptrdiff_t st = stride, sl = static_cast<ptrdiff_t>(stride) * len;
  const T* in = src;  // contiguous side of the inverse
  T* out = dst;       // contiguous side of the forward
  for (int32_t i = 0; i < count; ++i) {
    if (sl < 1) continue;
    const ptrdiff_t base = offsets[i];
    int32_t j = 0;
    for (; j + W <= len; j += W) {
      if constexpr (Inv) {
        realStep<T, N, true, W>(in, dst, base + j * st, st, sl, nullptr);
        in += W * N;
      } else {
        realStep<T, N, false, W>(src, nullptr, base + j * st, st, sl, out);
        out += W * N;
      }
    }
    for (; j < len; ++j) {
      if constexpr (Inv) {
        realStep<T, N, true, 1>(in, dst, base + j * st, st, sl, nullptr);
        in += N;
      } else {
        realStep<T, N, false, 1>(src, nullptr, base + j * st, st, sl, out);
        out += N;
      }
    }
  }
}

}  // namespace

void ownsrDftFwd_Prime11_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<double, 11, false>(src, stride, dst, len, count, offsets);
}
void ownsrDftFwd_Prime13_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<double, 13, false>(src, stride, dst, len, count, offsets);
}
void ownsrDftInv_Prime11_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<double, 11, true>(src, stride, dst, len, count, offsets);
}
void ownsrDftInv_Prime13_64f(const double* src, int32_t stride, double* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<double, 13, true>(src, stride, dst, len, count, offsets);
}
void ownsrDftFwd_Prime11_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<float, 11, false>(src, stride, dst, len, count, offsets);
}
void ownsrDftFwd_Prime13_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<float, 13, false>(src, stride, dst, len, count, offsets);
}
void ownsrDftInv_Prime11_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<float, 11, true>(src, stride, dst, len, count, offsets);
}
void ownsrDftInv_Prime13_32f(const float* src, int32_t stride, float* dst, int32_t len, int32_t count,
                             const int32_t* offsets) {
  rPrime<float, 13, true>(src, stride, dst, len, count, offsets);
}

}  // namespace dft
WYQ_NS_END
